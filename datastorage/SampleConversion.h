#pragma once
// Conversion of one sample between the four typed sample types.
//
// Integer samples become floating ones by a multiplication with the
// reciprocal of their maximum (never a division); floating samples become
// integer ones by rounding half away from zero and keeping the low 8 or 16
// bits of the 32-bit result, without clamping: 1.5 gives 127 as u8, -0.3
// gives 179. u16 to u8 is (v + 127) / 257 rounded down, so every u8 value
// survives u8 -> u16 -> u8. NaN and out-of-range floats give 0 (FloatToInt.h).
//
// Inline templates for the inner loops of the storage and the per-pixel
// operations; ConvertMemory.h runs them over rows.

#include "datastorage/Channel.h"
#include "datastorage/FloatToInt.h"

#include <cstdint>

namespace Nuvel {
namespace DataStorage {

// The C++ type of a typed sample code, and back.
template <ChannelType T>
struct SampleOf;
template <>
struct SampleOf<ChannelType_u8> { using type = uint8_t; };
template <>
struct SampleOf<ChannelType_u16> { using type = uint16_t; };
template <>
struct SampleOf<ChannelType_float> { using type = float; };
template <>
struct SampleOf<ChannelType_double> { using type = double; };

template <class S>
struct SampleCode;
template <>
struct SampleCode<uint8_t> { static constexpr ChannelType value = ChannelType_u8; };
template <>
struct SampleCode<uint16_t> { static constexpr ChannelType value = ChannelType_u16; };
template <>
struct SampleCode<float> { static constexpr ChannelType value = ChannelType_float; };
template <>
struct SampleCode<double> { static constexpr ChannelType value = ChannelType_double; };

// Nearest single- and double-precision values to 1/255 and 1/65535
// (division is correctly rounded).
constexpr float kRecip255f = 1.0f / 255.0f;
constexpr float kRecip65535f = 1.0f / 65535.0f;
constexpr double kRecip255d = 1.0 / 255.0;
constexpr double kRecip65535d = 1.0 / 65535.0;

template <class D, class S>
struct SampleConverter;

template <class T>
struct SampleConverter<T, T> {
    static T convert(T v) noexcept { return v; }
};

template <>
struct SampleConverter<uint16_t, uint8_t> {
    static uint16_t convert(uint8_t v) noexcept { return uint16_t(v * 257u); }
};
template <>
struct SampleConverter<float, uint8_t> {
    static float convert(uint8_t v) noexcept { return float(v) * kRecip255f; }
};
template <>
struct SampleConverter<double, uint8_t> {
    static double convert(uint8_t v) noexcept { return double(v) * kRecip255d; }
};

template <>
struct SampleConverter<uint8_t, uint16_t> {
    static uint8_t convert(uint16_t v) noexcept { return uint8_t((uint32_t(v) + 127u) / 257u); }
};
template <>
struct SampleConverter<float, uint16_t> {
    static float convert(uint16_t v) noexcept { return float(v) * kRecip65535f; }
};
template <>
struct SampleConverter<double, uint16_t> {
    static double convert(uint16_t v) noexcept { return double(v) * kRecip65535d; }
};

template <>
struct SampleConverter<uint8_t, float> {
    static uint8_t convert(float v) noexcept { return lowBits8(roundToInt32(v * 255.0f)); }
};
template <>
struct SampleConverter<uint16_t, float> {
    static uint16_t convert(float v) noexcept { return lowBits16(roundToInt32(v * 65535.0f)); }
};
template <>
struct SampleConverter<double, float> {
    static double convert(float v) noexcept { return double(v); }
};

template <>
struct SampleConverter<uint8_t, double> {
    static uint8_t convert(double v) noexcept { return lowBits8(roundToInt32(v * 255.0)); }
};
template <>
struct SampleConverter<uint16_t, double> {
    static uint16_t convert(double v) noexcept { return lowBits16(roundToInt32(v * 65535.0)); }
};
template <>
struct SampleConverter<float, double> {
    // IEEE narrowing: nearest float, infinity beyond the float range.
    static float convert(double v) noexcept { return float(v); }
};

// One sample of type S converted to type D.
template <class D, class S>
inline D convertSample(S v) noexcept
{
    return SampleConverter<D, S>::convert(v);
}

} // namespace DataStorage
} // namespace Nuvel
