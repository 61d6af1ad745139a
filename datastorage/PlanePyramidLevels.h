#pragma once
// Level arithmetic shared by the two pyramids of pixel planes (PyramidPP,
// PyramidScaledPP). Internal to their implementations.

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/Rect.h"
#include "datastorage/Size.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataStorage {
namespace PlanePyramid {

constexpr int kSide = 64;

inline ISize halved(const ISize& s) { return ISize(std::max(1, (s.width + 1) / 2), std::max(1, (s.height + 1) / 2)); }

// The number of levels for a level-0 size and a minimum size. A size
// without pixels gives one level and becomes 64 x 64 (the size of blank
// levels). A minimum size above 64 drops the coarsest levels, so that the
// coarsest kept level has about minSize pixels on its larger side.
inline int levelCount(ISize& size, int minSize)
{
    int n = CalcPyramidLevels(size);
    if (n <= 0) {
        size = ISize(kSide, kSide);
        n = 1;
    }
    if (minSize > kSide) {
        const int k = std::max(1, CalcPyramidLevels(ISize(minSize, minSize)));
        n = k >= n ? 1 : n + 1 - k;
    }
    return n;
}

// r widened to whole 64-pixel tiles.
inline IRect tileAligned(const IRect& r)
{
    return IRect(r.left & -kSide, r.top & -kSide, (r.right + kSide - 1) & -kSide, (r.bottom + kSide - 1) & -kSide);
}

// A level-0 rectangle (non-negative coordinates) in level i: left and top
// rounded down, right and bottom rounded up.
inline IRect scaledTo(const IRect& a, int level)
{
    if (level <= 0)
        return a;
    const int d = 1 << std::min(level, 30);
    return IRect(a.left / d, a.top / d, int((int64_t(a.right) + d - 1) / d), int((int64_t(a.bottom) + d - 1) / d));
}

// The coarsest level whose larger side is at least size; 0 when none is.
template <class Levels>
int levelForSize(const Levels& levels, int size)
{
    for (int i = int(levels.size()) - 1; i >= 1; --i) {
        const PixelPlane& p = levels[size_t(i)].plane;
        if (std::max(p.width(), p.height()) >= size)
            return i;
    }
    return 0;
}

// The coarsest of n levels whose scale is not below the zoom (within 1e-6
// in single precision); scale becomes the zoom relative to that level.
inline int levelForScale(int n, double& scale)
{
    const double eps = double(1e-6f);
    auto levelScale = [](int i) { return i < 1 ? 1.0 : 1.0 / std::ldexp(1.0, i); };
    int i = 0;
    while (i < n && scale + eps < levelScale(i))
        ++i;
    if (i == 0)
        return 0;
    if (i == n)
        i = n - 1;
    else if (std::fabs(scale - levelScale(i)) > eps)
        i = i - 1;
    scale = scale / levelScale(i);
    return i;
}

} // namespace PlanePyramid
} // namespace DataStorage
} // namespace Nuvel
