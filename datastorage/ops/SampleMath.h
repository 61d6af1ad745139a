#pragma once
// Sample arithmetic shared by every per-pixel operation family.
//
// Sample types are named by their ChannelType codes: -1 unsigned 8-bit
// (0..255), -2 unsigned 16-bit (0..65535), -3 32-bit float (0..1 nominal).
// All three scales stand for 0..1. Everything here is constexpr/inline and
// branch-light so that the per-sample loops of the families compile to plain
// straight-line code; nothing allocates and nothing reports errors.
//
// Rounding rules (one for the whole engine):
// - u8 -> u16 multiplies by 257; u16 -> u8 is (v + 127) / 257 (129 gives 0).
// - u8/u16 -> float multiply by the single-precision values nearest 1/255 and
//   1/65535 (never a division).
// - float -> u8/u16 scales by 255 or 65535, rounds half away from zero,
//   truncates to a signed 32-bit integer and keeps the low 8 or 16 bits: no
//   clamping, out-of-range values wrap, NaN and values beyond the 32-bit
//   range give 0 (the shared helpers of FloatToInt.h and SampleConversion.h).

#include "datastorage/FloatToInt.h"
#include "datastorage/SampleConversion.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Nuvel {
namespace DataStorage {
namespace Ops {

// ---------------------------------------------------------------- types

template <int Code>
struct Sample;

template <>
struct Sample<-1> {
    using type = uint8_t;
    static constexpr bool isFloat = false;
    static constexpr uint32_t full = 255;
};
template <>
struct Sample<-2> {
    using type = uint16_t;
    static constexpr bool isFloat = false;
    static constexpr uint32_t full = 65535;
};
template <>
struct Sample<-3> {
    using type = float;
    static constexpr bool isFloat = true;
};

template <int Code>
using SampleT = typename Sample<Code>::type;

// The wider of two sample types: float if either is float, else u16 if either
// is u16, else u8.
constexpr int widerCode(int a, int b)
{
    return (a == -3 || b == -3) ? -3 : (a == -2 || b == -2) ? -2 : -1;
}
constexpr int widerCode(int a, int b, int c) { return widerCode(widerCode(a, b), c); }

constexpr bool isSupportedCode(int code) { return code == -1 || code == -2 || code == -3; }

// Index 0..2 of a supported code (-1 -> 0, -2 -> 1, -3 -> 2) and back.
constexpr int codeIndex(int code) { return -1 - code; }
constexpr int indexCode(int index) { return -1 - index; }

// ---------------------------------------------------------------- constants

// Single-precision values nearest 1/255 and 1/65535.
constexpr float kInv255 = kRecip255f;
constexpr float kInv65535 = kRecip65535f;

template <int Code>
constexpr SampleT<Code> fullValue()
{
    if constexpr (Code == -3)
        return 1.0f;
    else
        return static_cast<SampleT<Code>>(Sample<Code>::full);
}

// ---------------------------------------------------------------- float -> int

using Nuvel::roundToInt32;
using Nuvel::truncToInt32;

inline uint8_t quant8(float v) { return lowBits8(roundToInt32(v * 255.0f)); }
inline uint16_t quant16(float v) { return lowBits16(roundToInt32(v * 65535.0f)); }

// ---------------------------------------------------------------- conversion

// conv<From, To>(v): the one sample conversion of the engine.
template <int From, int To>
inline SampleT<To> conv(SampleT<From> v)
{
    return convertSample<SampleT<To>, SampleT<From>>(v);
}

// ---------------------------------------------------------------- tests

template <int Code>
inline bool isZero(SampleT<Code> v)
{
    return v == SampleT<Code>(0); // float: -0.0 counts, NaN does not
}
template <int Code>
inline bool isFull(SampleT<Code> v)
{
    return v == fullValue<Code>();
}

// Pointer forms used by the hints: a null pointer is "not uniform".
template <int Code>
inline bool zeroAt(const void* p)
{
    return p && isZero<Code>(*static_cast<const SampleT<Code>*>(p));
}
template <int Code>
inline bool fullAt(const void* p)
{
    return p && isFull<Code>(*static_cast<const SampleT<Code>*>(p));
}

// ---------------------------------------------------------------- arithmetic

// Inversion in the sample's own type.
template <int Code>
inline SampleT<Code> invert(SampleT<Code> v)
{
    if constexpr (Code == -3)
        return (1.0f - v) + 0.0f;
    else
        return static_cast<SampleT<Code>>(Sample<Code>::full - v);
}

// Rounded products of two integer samples (unsigned 32-bit intermediates).
inline uint32_t mul8(uint32_t a, uint32_t b) { return (a * b + 127u) / 255u; }
inline uint32_t mul16(uint32_t a, uint32_t b) { return (a * b + 32767u) / 65535u; }

// Product in a sample type: u8 and u16 rounded, float with +0.0 (no -0).
template <int Code>
inline SampleT<Code> mulIn(SampleT<Code> a, SampleT<Code> b)
{
    if constexpr (Code == -1)
        return static_cast<uint8_t>(mul8(a, b));
    else if constexpr (Code == -2)
        return static_cast<uint16_t>(mul16(a, b));
    else
        return a * b + 0.0f;
}

// a + (b - a).w in a sample type, w on that type's scale; rounded to nearest
// for the integer types, the result always between a and b.
template <int T>
inline SampleT<T> lerpIn(SampleT<T> a, SampleT<T> b, SampleT<T> w)
{
    if constexpr (T == -1) {
        return static_cast<uint8_t>((int32_t(a) * 255 + (int32_t(b) - int32_t(a)) * int32_t(w) + 127) / 255);
    } else if constexpr (T == -2) {
        if (b > a)
            return static_cast<uint16_t>(a + mul16(uint32_t(b - a), w));
        return static_cast<uint16_t>(a - mul16(uint32_t(a - b), w));
    } else {
        return (b - a) * w + a;
    }
}

// The branch-free clamp of single precision values to 0..1 used by the
// saturating operations: y = (0 + x) + |x|; ((y + 2) - |y - 2|) * 0.25, each
// step rounded in this order. Negative x gives exactly 0; x in 0..1 comes out
// within 2^-24; from 2^24 upward the form breaks down; inf and NaN give NaN.
inline float clamp01(float x)
{
    const float y = (0.0f + x) + std::fabs(x);
    return ((y + 2.0f) - std::fabs(y + (-2.0f))) * 0.25f;
}

// Coefficient k (nominally 0..1) clamped and held in a sample type: integer
// types take trunc(k * full + 0.5) after clamping (NaN gives 0); float keeps
// the clamped k (NaN stays NaN).
template <int Code>
inline SampleT<Code> clampedCoeff(float k)
{
    if constexpr (Code == -3) {
        if (k < 0.0f)
            return 0.0f;
        return k > 1.0f ? 1.0f : k;
    } else {
        if (k < 0.0f)
            return 0;
        if (k > 1.0f)
            return fullValue<Code>();
        return static_cast<SampleT<Code>>(
            static_cast<uint32_t>(truncToInt32(k * float(Sample<Code>::full) + 0.5f)) & Sample<Code>::full);
    }
}

// Row walking: tiles are 64 samples wide, every buffer advances by 64 samples
// of its own type from one row to the next.
constexpr int kTileSize = 64;

template <class T>
inline T* rowAt(void* p, int row)
{
    return static_cast<T*>(p) + row * kTileSize;
}
template <class T>
inline const T* rowAt(const void* p, int row)
{
    return static_cast<const T*>(p) + row * kTileSize;
}

} // namespace Ops
} // namespace DataStorage
} // namespace Nuvel
