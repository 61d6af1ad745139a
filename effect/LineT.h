#pragma once
// A stroke-direction line: a segment from (x1, y1) to (x2, y2), in pixels of
// the whole image.

#include <list>

namespace Nuvel {
namespace Effect {

template <class T>
struct LineT {
    T x1;
    T y1;
    T x2;
    T y2;

    constexpr LineT() noexcept : x1(0), y1(0), x2(0), y2(0) {}
    constexpr LineT(T ax, T ay, T bx, T by) noexcept : x1(ax), y1(ay), x2(bx), y2(by) {}

    constexpr bool operator==(LineT const& o) const noexcept
    {
        return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2;
    }
    constexpr bool operator!=(LineT const& o) const noexcept { return !(*this == o); }
};

using LineList = std::list<LineT<float>>;

} // namespace Effect
} // namespace Nuvel
