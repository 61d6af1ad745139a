#pragma once
// Float-to-integer conversions of the colour engine. A plain cast of an
// out-of-range or NaN float is undefined behaviour; these define it.

#include <cmath>
#include <cstdint>

namespace Nuvel {
namespace CMM {

// Rounds half away from zero; NaN gives 0, values beyond the int32 range clamp.
inline int32_t RoundHalfAway(double v)
{
    if (!(v == v))
        return 0;
    double r = v >= 0 ? v + 0.5 : v - 0.5;
    if (r >= 2147483647.0)
        return 2147483647;
    if (r <= -2147483648.0)
        return -2147483647 - 1;
    return int32_t(r);
}

// Rounds half away from zero and clamps to 0..65535.
inline uint16_t RoundToWord(double v)
{
    int32_t r = RoundHalfAway(v);
    return uint16_t(r < 0 ? 0 : (r > 65535 ? 65535 : r));
}

// Clamps an integer to 0..65535.
inline uint16_t ClampWord(int64_t v)
{
    return uint16_t(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}

} // namespace CMM
} // namespace Nuvel
