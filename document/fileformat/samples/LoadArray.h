#pragma once
// The sample accessors of the image readers: each type is the raw buffer of
// one scanline, row or tile, as a decoder delivered it, together with the
// rule that turns its i-th stored sample into a plane sample.
//
// Contract shared by every type:
// - Made from a byte count n, the buffer owns at least n bytes plus one spare
//   storage unit, all zero. A decoder writes at most n bytes from Data() on;
//   the spare unit stays zero and keeps the reads of the packed layouts (which
//   always fetch the byte or word after a sample's first one) inside the
//   buffer at the end of a row or tile.
// - operator[](i): the stored sample i, never scaled, inverted or offset (the
//   form in which palette indices are read).
// - Value(i, channel): sample i as a sample of the plane type `Sample`
//   (unsigned char for ChannelType -1, unsigned short for -2, float for -3):
//   scaled to the plane's full range, inverted in the `Inv` forms (data whose
//   smallest value is white), offset in the `Lab` forms and, by half the
//   range, in the `Signed` forms (two's complement samples, the smallest
//   black). `channel` is the
//   sample's position within its pixel (or the plane number of planar data);
//   only the 8- and 16-bit `Inv` and `Lab` forms look at it.
// - PaletteIndex(i): the stored sample as a 16-bit colour-map index. The
//   caller bounds it by the size of its colour map.
// - Sample i of a packed layout of b bits occupies bits b*i .. b*i+b-1 of the
//   buffer read as one bit string, most significant bit of byte 0 first.
//   Samples of 16, 24, 32 and 64 bits are in the machine's byte order; 24-bit
//   samples are assembled least significant byte first.
// No read fails, allocates or keeps state; the caller sees to it that every
// index lies within the n bytes it filled. Not thread-safe for writing; reads
// of a filled buffer may run on any number of threads.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace SampleDetail {

// The owning, zero-filled buffer of `Unit` storage units behind every accessor.
template <class Unit>
class UnitBuffer {
public:
    explicit UnitBuffer(std::size_t bytes)
        : m_units((bytes + sizeof(Unit) - 1) / sizeof(Unit) + 1, Unit(0))
    {
    }

    // The first unit; a decoder writes the row or tile here.
    Unit* Data() { return m_units.data(); }
    const Unit* Data() const { return m_units.data(); }
    // Bytes the buffer holds, the spare unit included.
    std::size_t ByteSize() const { return m_units.size() * sizeof(Unit); }

protected:
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(m_units.data()); }

    template <class V>
    V Load(std::size_t byteOffset) const
    {
        V v;
        std::memcpy(&v, Bytes() + byteOffset, sizeof(V));
        return v;
    }

private:
    std::vector<Unit> m_units;
};

// Truncating scale of a b-bit value to the full range of an 8- or 16-bit sample.
template <unsigned Bits, unsigned Max>
constexpr unsigned Scale(unsigned v)
{
    return v * Max / ((1u << Bits) - 1u);
}

// Float values of the 16- and 24-bit float patterns, with no special
// patterns: the exponent field is rebiased and the mantissa widened, so an
// exponent field of 0 reads as a normal number and the largest one as a large
// finite number.
inline float HalfPatternValue(std::uint32_t h)
{
    const std::uint32_t bits = ((h & 0x8000u) << 16) | ((((h >> 10) & 0x1Fu) + 112u) << 23) | ((h & 0x3FFu) << 13);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

inline float Float24PatternValue(std::uint32_t p)
{
    const std::uint32_t bits = ((p & 0x800000u) << 8) | ((((p >> 16) & 0x7Fu) + 64u) << 23) | ((p & 0xFFFFu) << 7);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// A floating index truncated toward zero to 32 bits (NaN and values outside
// the signed 32-bit range give -2^31), of which the low 16 bits are kept.
inline unsigned short FloatIndex(double d)
{
    std::int32_t t = std::numeric_limits<std::int32_t>::min();
    if (d > -2147483649.0 && d < 2147483648.0)
        t = static_cast<std::int32_t>(d);
    return static_cast<unsigned short>(static_cast<std::uint32_t>(t) & 0xFFFFu);
}

} // namespace SampleDetail

// ---- Layouts into 8-bit planes (ChannelType -1) ----

// 8-bit samples. Inv: 255 - v at channel positions 0..3, v from 4 on.
// Lab: positions 1 and 2 (a*, b*) read as signed and offset by 128.
// Signed: two's complement samples offset by 128 at every position (-128
// black, 127 white); SignedInv: 255 minus that at positions 0..3.
enum class Byte8 { Plain, Inv, Lab, Signed, SignedInv };

template <Byte8 Kind>
class LoadArray8Base : public SampleDetail::UnitBuffer<unsigned char> {
public:
    using Sample = unsigned char;
    static constexpr int channelType = -1;
    static constexpr unsigned bits = 8;
    using UnitBuffer::UnitBuffer;

    unsigned char operator[](unsigned i) const { return Data()[i]; }
    unsigned short PaletteIndex(unsigned i) const { return Data()[i]; }
    unsigned char Value(unsigned i, unsigned channel) const
    {
        const unsigned char v = Data()[i];
        if (Kind == Byte8::Inv)
            return channel < 4 ? static_cast<unsigned char>(255 - v) : v;
        if (Kind == Byte8::Lab)
            return (channel == 1 || channel == 2) ? static_cast<unsigned char>(v ^ 0x80) : v;
        if (Kind == Byte8::Signed)
            return static_cast<unsigned char>(v ^ 0x80);
        if (Kind == Byte8::SignedInv)
            return channel < 4 ? static_cast<unsigned char>(255 - (v ^ 0x80)) : static_cast<unsigned char>(v ^ 0x80);
        return v;
    }
};

using LoadArray8 = LoadArray8Base<Byte8::Plain>;
using LoadArray8Inv = LoadArray8Base<Byte8::Inv>;
using LoadArray8Lab = LoadArray8Base<Byte8::Lab>;
using LoadArray8Signed = LoadArray8Base<Byte8::Signed>;
using LoadArray8SignedInv = LoadArray8Base<Byte8::SignedInv>;

// Packed samples of 1 to 6 bits, scaled by floor(v * 255 / (2^b - 1)); the
// Inv forms give 255 minus the scaled value at every channel position.
// Layouts whose samples can cross a byte boundary (3, 5 and 6 bits) always
// load the byte after a sample's first byte (the spare byte at the end).
template <unsigned Bits, bool Inv>
class LoadArrayPacked8 : public SampleDetail::UnitBuffer<unsigned char> {
    static_assert(Bits >= 1 && Bits <= 6 && Bits != 8, "packed layouts of 1 to 6 bits");

public:
    using Sample = unsigned char;
    static constexpr int channelType = -1;
    static constexpr unsigned bits = Bits;
    using UnitBuffer::UnitBuffer;

    unsigned char operator[](unsigned i) const
    {
        const std::size_t bit = std::size_t(i) * Bits;
        const unsigned char* p = Data() + (bit >> 3);
        const unsigned o = unsigned(bit & 7);
        if (8 % Bits == 0) // 1, 2 and 4 bits: never across a byte
            return static_cast<unsigned char>((p[0] >> (8 - o - Bits)) & ((1u << Bits) - 1));
        const unsigned w = (unsigned(p[0]) << 8) | p[1];
        return static_cast<unsigned char>((w >> (16 - o - Bits)) & ((1u << Bits) - 1));
    }
    unsigned short PaletteIndex(unsigned i) const { return (*this)[i]; }
    unsigned char Value(unsigned i, unsigned /*channel*/) const
    {
        const unsigned s = SampleDetail::Scale<Bits, 255>((*this)[i]);
        return static_cast<unsigned char>(Inv ? 255 - s : s);
    }
};

using LoadArray6pixel = LoadArrayPacked8<6, false>;
using LoadArray6pixelInv = LoadArrayPacked8<6, true>;
using LoadArray5pixel = LoadArrayPacked8<5, false>;
using LoadArray5pixelInv = LoadArrayPacked8<5, true>;
using LoadArray4pixel = LoadArrayPacked8<4, false>;
using LoadArray4pixelInv = LoadArrayPacked8<4, true>;
using LoadArray3pixel = LoadArrayPacked8<3, false>;
using LoadArray3pixelInv = LoadArrayPacked8<3, true>;
using LoadArray2pixel = LoadArrayPacked8<2, false>;
using LoadArray2pixelInv = LoadArrayPacked8<2, true>;
using LoadArray1pixel = LoadArrayPacked8<1, false>;
using LoadArray1pixelInv = LoadArrayPacked8<1, true>;

// ---- Layouts into 16-bit planes (ChannelType -2) ----

// 16-bit samples. Inv: 65535 - v at channel positions 0..3, v from 4 on.
// Lab: positions 1 and 2 (a*, b*) read as signed 1/256 units and turned
// into the planes' 16-bit Lab, 257 codes a unit with a* 0 at 0x8080
// (v = (a* + 128) * 257, rounded; a* above 127 is the planes' 65535).
// IccLab: ICC's 16-bit Lab (version 2): L* 0..65280 for 0..100 (257/256 of
// it, rounded, the planes' L*; above 100 the planes' top), a* and b*
// unsigned with an offset of 32768 (256 codes a unit), turned into the
// planes' Lab as Lab's are.
// Signed: two's complement samples offset by 32768 at every position;
// SignedInv: 65535 minus that at positions 0..3.
enum class Word16 { Plain, Inv, Lab, IccLab, Signed, SignedInv };

namespace SampleDetail {
// A file's signed 16-bit a* or b* (1/256 units) as the planes hold it.
inline unsigned short LabWordToPlane(unsigned short v)
{
    const int s = static_cast<short>(v);
    const int p = (s * 257 + 8421504) / 256; // 8421504 = 32896 * 256 + 128
    return static_cast<unsigned short>(p > 65535 ? 65535 : p);
}
} // namespace SampleDetail

template <Word16 Kind>
class LoadArray16Base : public SampleDetail::UnitBuffer<unsigned short> {
public:
    using Sample = unsigned short;
    static constexpr int channelType = -2;
    static constexpr unsigned bits = 16;
    using UnitBuffer::UnitBuffer;

    unsigned short operator[](unsigned i) const { return Data()[i]; }
    unsigned short PaletteIndex(unsigned i) const { return Data()[i]; }
    unsigned short Value(unsigned i, unsigned channel) const
    {
        const unsigned short v = Data()[i];
        if (Kind == Word16::Inv)
            return channel < 4 ? static_cast<unsigned short>(65535 - v) : v;
        if (Kind == Word16::Lab)
            return (channel == 1 || channel == 2) ? SampleDetail::LabWordToPlane(v) : v;
        if (Kind == Word16::IccLab) // L*, a* and b* alike: round(v * 257 / 256), at most 65535
            return channel < 3 ? SampleDetail::LabWordToPlane(static_cast<unsigned short>(v ^ 0x8000)) : v;
        if (Kind == Word16::Signed)
            return static_cast<unsigned short>(v ^ 0x8000);
        if (Kind == Word16::SignedInv)
            return channel < 4 ? static_cast<unsigned short>(65535 - (v ^ 0x8000))
                               : static_cast<unsigned short>(v ^ 0x8000);
        return v;
    }
};

using LoadArray16 = LoadArray16Base<Word16::Plain>;
using LoadArray16Inv = LoadArray16Base<Word16::Inv>;
using LoadArray16Lab = LoadArray16Base<Word16::Lab>;
using LoadArray16IccLab = LoadArray16Base<Word16::IccLab>;
using LoadArray16Signed = LoadArray16Base<Word16::Signed>;
using LoadArray16SignedInv = LoadArray16Base<Word16::SignedInv>;

// Packed samples of 10, 12 and 14 bits, scaled by floor(v * 65535 / (2^b - 1));
// the Inv forms give 65535 minus the scaled value at every channel position.
// Sample i is read from the two words that begin at byte 2k, k = floor(b*i/16),
// joined first byte most significant (the second one may be the spare word).
template <unsigned Bits, bool Inv>
class LoadArrayPacked16 : public SampleDetail::UnitBuffer<unsigned short> {
    static_assert(Bits == 10 || Bits == 12 || Bits == 14, "packed layouts of 10, 12 and 14 bits");

public:
    using Sample = unsigned short;
    static constexpr int channelType = -2;
    static constexpr unsigned bits = Bits;
    using UnitBuffer::UnitBuffer;

    unsigned short operator[](unsigned i) const
    {
        const std::size_t bit = std::size_t(i) * Bits;
        const unsigned char* p = Bytes() + ((bit >> 4) << 1);
        const std::uint32_t w = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
        const unsigned o = unsigned(bit & 15);
        return static_cast<unsigned short>((w >> (32 - o - Bits)) & ((1u << Bits) - 1));
    }
    unsigned short PaletteIndex(unsigned i) const { return (*this)[i]; }
    unsigned short Value(unsigned i, unsigned /*channel*/) const
    {
        const unsigned s = SampleDetail::Scale<Bits, 65535>((*this)[i]);
        return static_cast<unsigned short>(Inv ? 65535 - s : s);
    }
};

using LoadArray14pixel = LoadArrayPacked16<14, false>;
using LoadArray14pixelInv = LoadArrayPacked16<14, true>;
using LoadArray12pixel = LoadArrayPacked16<12, false>;
using LoadArray12pixelInv = LoadArrayPacked16<12, true>;
using LoadArray10pixel = LoadArrayPacked16<10, false>;
using LoadArray10pixelInv = LoadArrayPacked16<10, true>;

// ---- Layouts into float planes (ChannelType -3, samples in 0..1) ----
//
// Every channel, alpha included, is converted alike; the Inv forms give
// 1 - r of the plain result r (in double precision for doubles, else in
// single precision). Integers are scaled to 0..1, floats clamped to 0..1
// (a NaN passes through the 32- and 64-bit float forms).

enum class Wide {
    Double,   // IEEE double, clamped
    UInt64,   // float(n) / 2^64
    Float,    // IEEE single, clamped
    UInt32,   // float(n) / 2^32
    Int32,    // float(n + 2^31) / 2^32 of the two's complement n
    Float24,  // 24-bit float pattern, clamped on the pattern, minus 2^-63
    UInt24,   // n / (2^24 - 1)
    Float16,  // half pattern, clamped on the pattern, minus 2^-15
};

template <Wide Kind>
struct WideTraits;
template <> struct WideTraits<Wide::Double> { using Unit = double; static constexpr unsigned bytes = 8; };
template <> struct WideTraits<Wide::UInt64> { using Unit = std::uint64_t; static constexpr unsigned bytes = 8; };
template <> struct WideTraits<Wide::Float> { using Unit = float; static constexpr unsigned bytes = 4; };
template <> struct WideTraits<Wide::UInt32> { using Unit = std::uint32_t; static constexpr unsigned bytes = 4; };
template <> struct WideTraits<Wide::Int32> { using Unit = std::uint32_t; static constexpr unsigned bytes = 4; };
template <> struct WideTraits<Wide::Float24> { using Unit = float; static constexpr unsigned bytes = 3; };
template <> struct WideTraits<Wide::UInt24> { using Unit = std::uint32_t; static constexpr unsigned bytes = 3; };
template <> struct WideTraits<Wide::Float16> { using Unit = float; static constexpr unsigned bytes = 2; };

template <Wide Kind, bool Inv>
class LoadArrayWide : public SampleDetail::UnitBuffer<typename WideTraits<Kind>::Unit> {
    using Base = SampleDetail::UnitBuffer<typename WideTraits<Kind>::Unit>;
    static constexpr unsigned W = WideTraits<Kind>::bytes;

public:
    using Sample = float;
    static constexpr int channelType = -3;
    static constexpr unsigned bits = W * 8;
    using Base::Base;

    // The stored sample: the integer, the float or double, or the value of
    // the 16- or 24-bit float pattern (without clamp or offset).
    auto operator[](unsigned i) const
    {
        const std::size_t at = std::size_t(i) * W;
        if constexpr (Kind == Wide::Double)
            return this->template Load<double>(at);
        else if constexpr (Kind == Wide::UInt64)
            return this->template Load<std::uint64_t>(at);
        else if constexpr (Kind == Wide::Float)
            return this->template Load<float>(at);
        else if constexpr (Kind == Wide::UInt32)
            return this->template Load<std::uint32_t>(at);
        else if constexpr (Kind == Wide::Int32)
            return this->template Load<std::int32_t>(at);
        else if constexpr (Kind == Wide::Float24)
            return SampleDetail::Float24PatternValue(Pattern24(at));
        else if constexpr (Kind == Wide::UInt24)
            return Pattern24(at);
        else
            return SampleDetail::HalfPatternValue(this->template Load<std::uint16_t>(at));
    }

    // Floats truncated toward zero, integers by their low 16 bits.
    unsigned short PaletteIndex(unsigned i) const
    {
        const auto raw = (*this)[i];
        if constexpr (Kind == Wide::Double || Kind == Wide::Float || Kind == Wide::Float24 || Kind == Wide::Float16)
            return SampleDetail::FloatIndex(static_cast<double>(raw));
        else
            return static_cast<unsigned short>(raw & 0xFFFFu);
    }

    float Value(unsigned i, unsigned /*channel*/) const
    {
        const std::size_t at = std::size_t(i) * W;
        if constexpr (Kind == Wide::Double) {
            double d = this->template Load<double>(at);
            if (d < 0.0)
                d = 0.0;
            else if (1.0 < d)
                d = 1.0;
            d = d / 1.0 + 0.0;
            return static_cast<float>(Inv ? 1.0 - d + 0.0 : d);
        } else {
            float r;
            if constexpr (Kind == Wide::UInt64) {
                r = static_cast<float>(this->template Load<std::uint64_t>(at)) / 18446744073709551616.0f;
            } else if constexpr (Kind == Wide::Float) {
                float x = this->template Load<float>(at);
                if (double(x) < 0.0)
                    x = 0.0f;
                else if (double(x) > 1.0)
                    x = 1.0f;
                r = static_cast<float>(double(x) / 1.0 + 0.0);
            } else if constexpr (Kind == Wide::UInt32) {
                r = static_cast<float>(this->template Load<std::uint32_t>(at)) / 4294967296.0f;
            } else if constexpr (Kind == Wide::Int32) {
                // the sign bit flipped: -2^31 is 0, -1 is 2^31 - 1, 0 is 2^31
                r = static_cast<float>(this->template Load<std::uint32_t>(at) ^ 0x80000000u) / 4294967296.0f;
            } else if constexpr (Kind == Wide::Float24) {
                std::uint32_t p = Pattern24(at);
                const double f = SampleDetail::Float24PatternValue(p);
                if (f < 0.0)
                    p = 0;
                else if (f > 1.0)
                    p = 0x3F0000u;
                r = SampleDetail::Float24PatternValue(p) + (-0x1p-63f);
                r = static_cast<float>(double(r) / 1.0 + 0.0);
            } else if constexpr (Kind == Wide::UInt24) {
                r = static_cast<float>(Pattern24(at)) / 16777215.0f;
            } else {
                std::uint32_t h = this->template Load<std::uint16_t>(at);
                const double f = SampleDetail::HalfPatternValue(h);
                if (f < 0.0)
                    h = 0;
                else if (f > 1.0)
                    h = 0x3C00u;
                r = SampleDetail::HalfPatternValue(h) + (-0x1p-15f);
                r = static_cast<float>(double(r) / 1.0 + 0.0);
            }
            return Inv ? (1.0f - r) + 0.0f : r;
        }
    }

private:
    std::uint32_t Pattern24(std::size_t at) const
    {
        const unsigned char* p = this->Bytes() + at;
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
    }
};

using LoadArrayDbl = LoadArrayWide<Wide::Double, false>;
using LoadArrayDblInv = LoadArrayWide<Wide::Double, true>;
using LoadArray64 = LoadArrayWide<Wide::UInt64, false>;
using LoadArray64Inv = LoadArrayWide<Wide::UInt64, true>;
using LoadArrayFloat = LoadArrayWide<Wide::Float, false>;
using LoadArrayFloatInv = LoadArrayWide<Wide::Float, true>;
using LoadArray32 = LoadArrayWide<Wide::UInt32, false>;
using LoadArray32Inv = LoadArrayWide<Wide::UInt32, true>;
using LoadArray32Signed = LoadArrayWide<Wide::Int32, false>;
using LoadArray32SignedInv = LoadArrayWide<Wide::Int32, true>;
using LoadArrayFloat24 = LoadArrayWide<Wide::Float24, false>;
using LoadArrayFloat24Inv = LoadArrayWide<Wide::Float24, true>;
using LoadArray24 = LoadArrayWide<Wide::UInt24, false>;
using LoadArray24Inv = LoadArrayWide<Wide::UInt24, true>;
using LoadArrayFloat16 = LoadArrayWide<Wide::Float16, false>;
using LoadArrayFloat16Inv = LoadArrayWide<Wide::Float16, true>;

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
