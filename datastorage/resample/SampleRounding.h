#pragma once
// Conversion of the rescalers' single-precision sums to samples.
//
// Integer samples: the value plus 0.5 (minus 0.5 below zero), truncated
// toward zero, then clamped to 0..255 or 0..65535 (NaN gives 0). Float
// samples: unchanged, or, with clampFloat, clamped to [0, 1] by the
// branch-free form a = (v + 0) + |v|, v' = ((a + 2) - |a - 2|) * 0.25, whose
// exact single-precision steps callers' results depend on.

#include "datastorage/FloatToInt.h"

#include <cmath>

namespace Nuvel {
namespace DataStorage {
namespace Detail {

inline float clampUnitBranchFree(float v)
{
    const float a = (v + 0.0f) + std::fabs(v);
    return ((a + 2.0f) - std::fabs(a - 2.0f)) * 0.25f;
}

template <class T>
struct SampleRounding;

template <>
struct SampleRounding<unsigned char> {
    static unsigned char convert(float v, bool)
    {
        const int32_t r = roundToInt32(v);
        return static_cast<unsigned char>(r < 0 ? 0 : r > 255 ? 255 : r);
    }
};

template <>
struct SampleRounding<unsigned short> {
    static unsigned short convert(float v, bool)
    {
        const int32_t r = roundToInt32(v);
        return static_cast<unsigned short>(r < 0 ? 0 : r > 65535 ? 65535 : r);
    }
};

template <>
struct SampleRounding<float> {
    static float convert(float v, bool clampFloat) { return clampFloat ? clampUnitBranchFree(v) : v; }
};

template <class T>
inline T toSample(float v, bool clampFloat)
{
    return SampleRounding<T>::convert(v, clampFloat);
}

} // namespace Detail
} // namespace DataStorage
} // namespace Nuvel
