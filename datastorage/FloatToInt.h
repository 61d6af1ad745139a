#pragma once
// Conversions of floating-point values to integers with defined results for
// every input.
//
// A plain C++ cast of a NaN or of a value outside the target's range is
// undefined behaviour. Every float-to-integer conversion of pixel data goes
// through these helpers, which give the x86 "integer indefinite" result for
// those inputs: the most negative value of the target type. Its low 8 or 16
// bits are 0, so a NaN or a huge sample stored into an 8- or 16-bit channel
// becomes 0. In-range values truncate toward zero exactly like a cast.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Nuvel {

// Truncation toward zero to int32; NaN and values outside the int32 range
// give INT32_MIN.
template <class F>
inline int32_t truncToInt32(F v) noexcept
{
    static_assert(std::numeric_limits<F>::is_iec559, "IEEE floating point expected");
    // -2^31 and 2^31 are exact in float and double; NaN fails both tests.
    // A select before the cast (not a branch around it) lets loops of these
    // conversions vectorise.
    const bool inRange = (v >= F(-2147483648.0)) & (v < F(2147483648.0));
    const F safe = inRange ? v : F(-2147483648.0);
    return static_cast<int32_t>(safe);
}

// Truncation toward zero to int64; NaN and values outside the int64 range
// give INT64_MIN.
template <class F>
inline int64_t truncToInt64(F v) noexcept
{
    static_assert(std::numeric_limits<F>::is_iec559, "IEEE floating point expected");
    const bool inRange = (v >= F(-9223372036854775808.0)) & (v < F(9223372036854775808.0));
    const F safe = inRange ? v : F(-9223372036854775808.0);
    return static_cast<int64_t>(safe);
}

// Rounds half away from zero in the value's own precision (0.5 added, or
// subtracted below zero), then truncates to int32 as truncToInt32.
//
// Written as v + copysign(0.5, v): the same integer for every input (only
// -0.0 differs, and both -0.5 and 0.5 truncate to 0), and free of branches,
// so that loops of it vectorise.
template <class F>
inline int32_t roundToInt32(F v) noexcept
{
    return truncToInt32(v + std::copysign(F(0.5), v));
}

// The low 8 / 16 bits of an int32, as stored into an integer sample.
inline uint8_t lowBits8(int32_t v) noexcept { return static_cast<uint8_t>(static_cast<uint32_t>(v)); }
inline uint16_t lowBits16(int32_t v) noexcept { return static_cast<uint16_t>(static_cast<uint32_t>(v)); }

} // namespace Nuvel
