#pragma once
// A point of pixel or sub-pixel coordinates: x, then y.
//
// Plain value, no invariants. Defined for int, float and double.

#include <QMetaType>

namespace Nuvel {
namespace Detail {

template <class T>
struct PointT {
    T x;
    T y;

    constexpr PointT() noexcept : x(0), y(0) {}
    constexpr PointT(T x_, T y_) noexcept : x(x_), y(y_) {}

    constexpr PointT operator+(const PointT& o) const noexcept { return PointT(x + o.x, y + o.y); }
    constexpr PointT operator-(const PointT& o) const noexcept { return PointT(x - o.x, y - o.y); }
    constexpr PointT operator-() const noexcept { return PointT(-x, -y); }
    PointT& operator+=(const PointT& o) noexcept { x += o.x; y += o.y; return *this; }
    PointT& operator-=(const PointT& o) noexcept { x -= o.x; y -= o.y; return *this; }

    constexpr bool operator==(const PointT& o) const noexcept { return x == o.x && y == o.y; }
    constexpr bool operator!=(const PointT& o) const noexcept { return !(*this == o); }
};

} // namespace Detail

using IPoint = Detail::PointT<int>;
using DPoint = Detail::PointT<double>;

} // namespace Nuvel

// Both names appear in queued signal and slot signatures; "Nuvel::IPoint" is
// registered by name when the program starts (see Geometry.h).
Q_DECLARE_METATYPE(Nuvel::IPoint)
Q_DECLARE_METATYPE(Nuvel::DPoint)
