#pragma once
// Pieces shared by the affine resamplers of channels and of pixel planes:
// Keys' cubic weights, safe position-to-index conversion and the scratch
// block a tile part reads its source samples from.

#include "datastorage/FloatToInt.h"
#include "base/Rect.h"

#include <cmath>
#include <cstdint>

namespace Nuvel {
namespace DataStorage {
namespace Detail {

// Keys' cubic convolution for a = -0.75 in the single-precision forms the
// results depend on: inner for |t| < 1, outer for 1 <= |t| < 2.
inline float cubicInner(float t) { return (((t * 1.25f) + 0.75f) + (-3.0f)) * t * t + 1.0f; }
inline float cubicOuter(float s) { return ((((s + (-5.0f)) * (-0.75f)) * s) + (-6.0f)) * s + 3.0f; }

// The four tap weights of taps i - 1 .. i + 2 for the fraction f.
inline void cubicWeights(float f, float w[4])
{
    w[0] = cubicOuter(f + 1.0f);
    w[1] = cubicInner(f);
    w[2] = cubicInner(1.0f - f);
    w[3] = cubicOuter(2.0f - f);
}

// floor(v) as an int when it lies in [lo, hi]; false otherwise (NaN too).
inline bool floorInRange(double v, int lo, int hi, int& out, double& fl)
{
    fl = std::floor(v);
    if (!(fl >= double(lo) && fl <= double(hi)))
        return false;
    out = int(fl);
    return true;
}

// trunc(v) as a 64-bit value; NaN and huge values land far outside any image.
inline int64_t truncWide(double v) { return int64_t(truncToInt32(v)); }

// A tile part's copy of its source footprint: samples of rectangle `box`,
// rows box.width() apart.
template <class T>
struct ScratchBlock {
    const T* data;
    IRect box;
    int stride;

    bool contains(int64_t x, int64_t y) const
    {
        return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
    }
    // The sample at source position (x, y), which must lie in the box.
    T at(int x, int y) const { return data[size_t(y - box.top) * stride + size_t(x - box.left)]; }
};

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
