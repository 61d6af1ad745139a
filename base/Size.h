#pragma once
// A size: width, then height. Defined for int and double.

namespace Nuvel {
namespace Detail {

template <class T>
struct SizeT {
    T width;
    T height;

    constexpr SizeT() noexcept : width(0), height(0) {}
    constexpr SizeT(T w, T h) noexcept : width(w), height(h) {}

    // No area: a width or height of zero or less.
    constexpr bool isEmpty() const noexcept { return width <= 0 || height <= 0; }

    constexpr bool operator==(const SizeT& o) const noexcept { return width == o.width && height == o.height; }
    constexpr bool operator!=(const SizeT& o) const noexcept { return !(*this == o); }
};

} // namespace Detail

using ISize = Detail::SizeT<int>;

} // namespace Nuvel
