#pragma once
// A rectangle with exclusive right and bottom edges.
//
// (left, top, right, bottom) covers left <= x < right and top <= y < bottom;
// the rectangle of a whole image of size (w, h) is (0, 0, w, h). A rectangle
// with right <= left or bottom <= top is empty, inverted ones included: every
// test for emptiness in the storage means exactly this.
//
// Plain value, no locking. Defined for int and double.

#include "base/Point.h"
#include "base/Size.h"

#include <algorithm>

namespace Nuvel {
namespace Detail {

template <class T>
struct RectT {
    T left;
    T top;
    T right;
    T bottom;

    constexpr RectT() noexcept : left(0), top(0), right(0), bottom(0) {}
    constexpr RectT(T l, T t, T r, T b) noexcept : left(l), top(t), right(r), bottom(b) {}
    constexpr RectT(const PointT<T>& origin, const SizeT<T>& size) noexcept
        : left(origin.x), top(origin.y), right(origin.x + size.width), bottom(origin.y + size.height)
    {
    }
    // The rectangle (0, 0, w, h) of a whole image.
    constexpr explicit RectT(const SizeT<T>& size) noexcept : left(0), top(0), right(size.width), bottom(size.height) {}

    constexpr bool isEmpty() const noexcept { return right <= left || bottom <= top; }
    constexpr T width() const noexcept { return right - left; }
    constexpr T height() const noexcept { return bottom - top; }
    constexpr SizeT<T> size() const noexcept { return SizeT<T>(right - left, bottom - top); }
    constexpr PointT<T> topLeft() const noexcept { return PointT<T>(left, top); }

    constexpr bool operator==(const RectT& o) const noexcept
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const RectT& o) const noexcept { return !(*this == o); }

    // The common part (max left, max top, min right, min bottom); may be empty.
    constexpr RectT intersected(const RectT& o) const noexcept
    {
        return RectT(std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                     std::min(bottom, o.bottom));
    }
    constexpr RectT operator&(const RectT& o) const noexcept { return intersected(o); }
    RectT& operator&=(const RectT& o) noexcept { return *this = intersected(o); }

    // True when the two share at least one pixel (touching edges do not).
    constexpr bool intersects(const RectT& o) const noexcept
    {
        return o.right > left && o.left < right && o.bottom > top && o.top < bottom;
    }
    constexpr bool contains(const PointT<T>& p) const noexcept
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    // True when every pixel of a non-empty o lies inside this rectangle.
    constexpr bool contains(const RectT& o) const noexcept
    {
        return !o.isEmpty() && o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
    }

    constexpr RectT translated(T dx, T dy) const noexcept { return RectT(left + dx, top + dy, right + dx, bottom + dy); }
    constexpr RectT translated(const PointT<T>& d) const noexcept { return translated(d.x, d.y); }
    RectT& translate(T dx, T dy) noexcept { return *this = translated(dx, dy); }
    // Edges moved by signed amounts (a positive dRight grows the rectangle).
    constexpr RectT adjusted(T dLeft, T dTop, T dRight, T dBottom) const noexcept
    {
        return RectT(left + dLeft, top + dTop, right + dRight, bottom + dBottom);
    }

    // Bounding union. An empty other leaves this rectangle unchanged (even
    // when it is empty too); an empty this gives other.
    constexpr RectT operator|(const RectT& o) const noexcept
    {
        if (o.isEmpty())
            return *this;
        if (isEmpty())
            return o;
        return RectT(std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
                     std::max(bottom, o.bottom));
    }
    // The same rule in place, for a rectangle of any coordinate type.
    template <class U>
    RectT& operator|=(const RectT<U>& o) noexcept
    {
        return *this = *this | RectT(T(o.left), T(o.top), T(o.right), T(o.bottom));
    }

    // Splits outer around an inner rectangle lying within it into up to four
    // pieces, in this order and each only when it has rows or columns: the top
    // band and the bottom band take the full width of outer, the left and the
    // right piece only the rows of inner. Returns the count written to out.
    static int splitAround(const RectT& outer, const RectT& inner, RectT* out) noexcept
    {
        int n = 0;
        if (outer.top != inner.top)
            out[n++] = RectT(outer.left, outer.top, outer.right, inner.top);
        if (outer.left != inner.left)
            out[n++] = RectT(outer.left, inner.top, inner.left, inner.bottom);
        if (outer.right != inner.right)
            out[n++] = RectT(inner.right, inner.top, outer.right, inner.bottom);
        if (outer.bottom != inner.bottom)
            out[n++] = RectT(outer.left, inner.bottom, outer.right, outer.bottom);
        return n;
    }

    // The parts of this rectangle outside other, written to out (room for
    // four), in the order of splitAround. Returns their count, 0 to 4: 0 for
    // an empty or equal rectangle and one lying inside other, 1 (this
    // rectangle) when other is empty or does not overlap.
    int subtract(const RectT& other, RectT* out) const noexcept
    {
        if (isEmpty() || *this == other)
            return 0;
        if (other.isEmpty() || !intersects(other)) {
            out[0] = *this;
            return 1;
        }
        return splitAround(*this, intersected(other), out);
    }
};

} // namespace Detail

using IRect = Detail::RectT<int>;

} // namespace Nuvel
