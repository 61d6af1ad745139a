#pragma once
// Rounding and truncation of the parameter controls' mappings, defined for
// every input: NaN and values beyond the int range give INT32_MIN (as the
// storage's float-to-int helpers do) instead of undefined behaviour.

#include "datastorage/FloatToInt.h"

#include <cstdint>

namespace Nuvel {
namespace GUI {

// Truncation toward zero.
inline int truncToInt(double d) noexcept { return Nuvel::truncToInt32(d); }

// Nearest integer, halves going upward: 2.5 gives 3, -2.5 gives -2. For a
// negative d the integer part of d - t + 0.5 plus t, where t is the integer
// part of d - 1, so that the truncation works on a non-negative number.
inline int roundHalfUp(double d) noexcept
{
    if (d >= 0)
        return truncToInt(d + 0.5);
    int const t = truncToInt(d - 1.0);
    if (t == INT32_MIN)
        return INT32_MIN;
    return truncToInt(d - double(t) + 0.5) + t;
}

} // namespace GUI
} // namespace Nuvel
