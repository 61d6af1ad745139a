// The sample accessors against the layouts' worked values, a bit-by-bit
// reference for every packed layout, and the sample stores of the writers.

#include "document/fileformat/samples/LoadArray.h"
#include "document/fileformat/samples/SaveArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Nuvel::Document::FileFormat;

namespace {

// Builds an accessor whose buffer is requested for exactly these bytes, so a packed read past the
// end of the row meets only zero padding. The bytes are copied as they stand, with no swap of byte
// order, which suits the 8-bit and packed layouts; the 16-bit and wider layouts read machine
// order, so their tests copy whole words instead.
template <class A>
A Filled(const std::vector<unsigned char>& bytes)
{
    A a(bytes.size());
    std::memcpy(a.Data(), bytes.data(), bytes.size());
    return a;
}

// The raw values and plane values of every sample of a byte string, read
// through accessor A.
template <class A>
void Read(const std::vector<unsigned char>& bytes, std::size_t count, std::vector<unsigned>& raw, std::vector<unsigned>& value)
{
    // Held as const, so the reads below go through the const operator[] and Value. Both output
    // vectors are emptied first, so a caller may pass used ones.
    const A a = Filled<A>(bytes);
    raw.clear();
    value.clear();
    // The count is the caller's and is not checked against the byte length; it must not exceed
    // bytes * 8 / bits, or the reads leave the filled part of the buffer.
    for (unsigned i = 0; i < count; ++i) {
        raw.push_back(a[i]);
        // Channel 0 stands for every position here, since the packed layouts ignore the channel.
        value.push_back(a.Value(i, 0));
    }
}

// One row of the packed table. The reader is held as a std::function so that cases for different
// accessor types fit in one parameter list. The raw and value lists run in parallel and need the
// same length, because the length of raw decides how many samples are read.
struct PackedCase {
    const char* name;
    std::function<void(const std::vector<unsigned char>&, std::size_t, std::vector<unsigned>&, std::vector<unsigned>&)> read;
    std::vector<unsigned char> bytes;
    std::vector<unsigned> raw;
    std::vector<unsigned> value;
};

// Adds nothing to the fixture base; it exists to bind the parameter type to a suite name that
// TEST_P and the instantiation share.
class PackedLayouts : public ::testing::TestWithParam<PackedCase> {};

TEST_P(PackedLayouts, UnpackScaleAndInvert)
{
    const PackedCase& c = GetParam();
    std::vector<unsigned> raw, value;
    // Asking for as many samples as raw has entries leaves trailing padding bits unread: a 14-bit
    // pixel in two bytes is one sample and two unused bits.
    c.read(c.bytes, c.raw.size(), raw, value);
    // The unpacked samples are compared apart from the scaled ones, so a failure shows whether the
    // bit extraction or the scaling went wrong.
    EXPECT_EQ(raw, c.raw);
    EXPECT_EQ(value, c.value);
}

// Wraps Read<A> in a lambda without captures, giving every accessor type the same call signature.
// The accessor is a template argument, so it has to be written out at each use and cannot be
// stored in the case as data.
#define READER(A) [](const std::vector<unsigned char>& b, std::size_t n, std::vector<unsigned>& r, std::vector<unsigned>& v) { Read<A>(b, n, r, v); }

// The three-bit row shows the method: 05 39 77 is 000 001 010 011 100 101 110 111. Sample 2 starts
// at bit 6 of byte 0, so the accessor joins 0x0539, shifts right by 16 - 6 - 3 = 7 and masks to 2.
// Scaling truncates: 3 * 255 / 7 is 109, and the inverted form gives 255 - 109 = 146, not a
// separately rounded value. The closing lambda turns each case name into a test name, so names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Samples, PackedLayouts,
    ::testing::Values(
        PackedCase{"bits1", READER(LoadArray1pixel), {0xA5}, {1, 0, 1, 0, 0, 1, 0, 1}, {255, 0, 255, 0, 0, 255, 0, 255}},
        PackedCase{"bits1Inv", READER(LoadArray1pixelInv), {0xA5}, {1, 0, 1, 0, 0, 1, 0, 1}, {0, 255, 0, 255, 255, 0, 255, 0}},
        PackedCase{"bits2", READER(LoadArray2pixel), {0x1B}, {0, 1, 2, 3}, {0, 85, 170, 255}},
        PackedCase{"bits2Inv", READER(LoadArray2pixelInv), {0x1B}, {0, 1, 2, 3}, {255, 170, 85, 0}},
        PackedCase{"bits3", READER(LoadArray3pixel), {0x05, 0x39, 0x77}, {0, 1, 2, 3, 4, 5, 6, 7}, {0, 36, 72, 109, 145, 182, 218, 255}},
        PackedCase{"bits3Inv", READER(LoadArray3pixelInv), {0x05, 0x39, 0x77}, {0, 1, 2, 3, 4, 5, 6, 7}, {255, 219, 183, 146, 110, 73, 37, 0}},
        PackedCase{"bits4", READER(LoadArray4pixel), {0x3C}, {3, 12}, {51, 204}},
        PackedCase{"bits4Inv", READER(LoadArray4pixelInv), {0x3C}, {3, 12}, {204, 51}},
        PackedCase{"bits5", READER(LoadArray5pixel), {0x08, 0x86, 0x48, 0x78, 0x1F}, {1, 2, 3, 4, 16, 30, 0, 31}, {8, 16, 24, 32, 131, 246, 0, 255}},
        PackedCase{"bits5Inv", READER(LoadArray5pixelInv), {0x08, 0x86, 0x48, 0x78, 0x1F}, {1, 2, 3, 4, 16, 30, 0, 31}, {247, 239, 231, 223, 124, 9, 255, 0}},
        PackedCase{"bits6", READER(LoadArray6pixel), {0x05, 0x08, 0x3F}, {1, 16, 32, 63}, {4, 64, 129, 255}},
        PackedCase{"bits6Inv", READER(LoadArray6pixelInv), {0x05, 0x08, 0x3F}, {1, 16, 32, 63}, {251, 191, 126, 0}},
        PackedCase{"bits10", READER(LoadArray10pixel), {0xFF, 0xC0, 0x08, 0x00, 0x01}, {1023, 0, 512, 1}, {65535, 0, 32799, 64}},
        PackedCase{"bits10Inv", READER(LoadArray10pixelInv), {0xFF, 0xC0, 0x08, 0x00, 0x01}, {1023, 0, 512, 1}, {0, 65535, 32736, 65471}},
        PackedCase{"bits12", READER(LoadArray12pixel), {0xFF, 0xF8, 0x00, 0x00, 0x10, 0x00}, {4095, 2048, 1, 0}, {65535, 32775, 16, 0}},
        PackedCase{"bits12Inv", READER(LoadArray12pixelInv), {0xFF, 0xF8, 0x00, 0x00, 0x10, 0x00}, {4095, 2048, 1, 0}, {0, 32760, 65519, 65535}},
        PackedCase{"bits14", READER(LoadArray14pixel), {0xFF, 0xFC, 0x00, 0x08, 0x00, 0x00, 0x01}, {16383, 0, 8192, 1}, {65535, 0, 32769, 4}},
        PackedCase{"bits14Inv", READER(LoadArray14pixelInv), {0xFF, 0xFC, 0x00, 0x08, 0x00, 0x00, 0x01}, {16383, 0, 8192, 1}, {0, 65535, 32766, 65531}},
        // A one-pixel 14-bit row of two bytes: the read takes the spare word.
        PackedCase{"bits14OnePixel", READER(LoadArray14pixel), {0xFF, 0xFC}, {16383}, {65535}},
        // Eight 3-bit samples end on the last byte: the read of sample 7 loads the spare byte.
        PackedCase{"bits3LastInSpare", READER(LoadArray3pixel), {0x00, 0x00, 0x07}, {0, 0, 0, 0, 0, 0, 0, 7}, {0, 0, 0, 0, 0, 0, 0, 255}}),
    [](const ::testing::TestParamInfo<PackedCase>& info) { return std::string(info.param.name); });

// Every packed layout against a bit-by-bit reading of random data, over
// buffers whose lengths end at every position within a sample group.
template <class A>
void CheckAgainstBitString(unsigned bits, unsigned maxValue, bool inv)
{
    // The seed depends only on the arguments, so a failing sample comes up again on the next run,
    // while different widths and forms get different data.
    std::mt19937 rng(bits * 7 + inv);
    // Odd lengths matter for the 10- to 14-bit layouts, whose buffers are made of 16-bit units:
    // the last data byte then shares its word with a zero byte.
    for (std::size_t len = 1; len < 40; ++len) {
        std::vector<unsigned char> bytes(len);
        for (auto& b : bytes)
            b = static_cast<unsigned char>(rng());
        const A a = Filled<A>(bytes);
        // Only whole samples are counted. With one byte and 10 bits this is 0, so that length
        // checks nothing beyond building the buffer.
        const std::size_t count = len * 8 / bits;
        for (unsigned i = 0; i < count; ++i) {
            unsigned v = 0;
            for (unsigned k = 0; k < bits; ++k) {
                // The reference gathers one bit at a time and never joins bytes or words, so it
                // shares no shift arithmetic with the accessor. Bit 0 of the string is the top bit
                // of byte 0, hence the 7 - bit % 8.
                const std::size_t bit = std::size_t(i) * bits + k;
                v = (v << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
            }
            // A failed ASSERT leaves only this helper, so the calls for the other layouts still
            // run. It also requires the helper to return void.
            ASSERT_EQ(unsigned(a[i]), v) << bits << " bits, sample " << i << " of " << len << " bytes";
            // Computed in 64 bits to stand clear of overflow. The accessor multiplies in unsigned,
            // which still fits for its widest case: 16383 * 65535 = 1073659905, below 2^32.
            const unsigned scaled = unsigned(std::uint64_t(v) * maxValue / ((1u << bits) - 1));
            // Inversion is applied after the truncating division; dividing maxValue * (full - v)
            // instead would differ by one wherever the scaling leaves a remainder.
            ASSERT_EQ(unsigned(a.Value(i, 0)), inv ? maxValue - scaled : scaled) << bits << " bits, sample " << i;
            // The palette index must be the unscaled sample, in the inverted layouts too.
            ASSERT_EQ(unsigned(a.PaletteIndex(i)), v);
        }
    }
}

TEST(SampleAccessors, PackedLayoutsMatchTheBitString)
{
    // The three arguments restate what the accessor type already fixes: its sample width, the top
    // of its plane (255 up to 6 bits, 65535 from 10 bits on) and whether it inverts. They must be
    // changed together with the type.
    CheckAgainstBitString<LoadArray1pixel>(1, 255, false);
    CheckAgainstBitString<LoadArray2pixelInv>(2, 255, true);
    CheckAgainstBitString<LoadArray3pixel>(3, 255, false);
    CheckAgainstBitString<LoadArray3pixelInv>(3, 255, true);
    CheckAgainstBitString<LoadArray4pixel>(4, 255, false);
    CheckAgainstBitString<LoadArray5pixel>(5, 255, false);
    CheckAgainstBitString<LoadArray5pixelInv>(5, 255, true);
    CheckAgainstBitString<LoadArray6pixel>(6, 255, false);
    CheckAgainstBitString<LoadArray10pixel>(10, 65535, false);
    CheckAgainstBitString<LoadArray12pixelInv>(12, 65535, true);
    CheckAgainstBitString<LoadArray14pixel>(14, 65535, false);
}

TEST(SampleAccessors, BuffersAreZeroWithOneSpareUnit)
{
    // The size is the byte count rounded up to whole units, plus one unit. Five bytes of 8-bit
    // units therefore give six.
    const LoadArray8 a8(5);
    EXPECT_GE(a8.ByteSize(), 6u);
    const LoadArray16 a16(5); // three words for five bytes, plus the spare
    EXPECT_EQ(a16.ByteSize(), 8u);
    // Nine bytes round up to two doubles, and the spare makes three, or 24 bytes.
    const LoadArrayDbl ad(9);
    EXPECT_EQ(ad.ByteSize(), 24u);
    // The 24-bit layout is stored in 32-bit units: six bytes take two of them, and with the spare
    // the buffer has 12 bytes.
    const LoadArray24 a24(6);
    EXPECT_GE(a24.ByteSize(), 10u);
    // The loop runs over ByteSize, so it takes in the spare word as well as the requested ones.
    for (std::size_t i = 0; i < a16.ByteSize() / 2; ++i)
        EXPECT_EQ(a16.Data()[i], 0);
    const LoadArray1pixel none(0); // an empty row still has its spare byte
    EXPECT_EQ(none.ByteSize(), 1u);
}

TEST(SampleAccessors, EightBitInvertsFourChannelsAndLabOffsetsAB)
{
    // The sample index and the channel are passed separately, and the accessor does not derive one
    // from the other. That lets one short row be read at whichever positions the checks need.
    const auto inv = Filled<LoadArray8Inv>({0x00, 0xFF, 0x10, 0x20, 0x30});
    EXPECT_EQ(inv.Value(0, 0), 255);
    EXPECT_EQ(inv.Value(1, 1), 0); // the alpha of a grey pixel is inverted too
    EXPECT_EQ(inv.Value(2, 3), 0xEF);
    EXPECT_EQ(inv.Value(4, 4), 0x30); // position 4 and above: unchanged
    // Indexing bypasses the inversion that Value applies to the same byte.
    EXPECT_EQ(inv[0], 0x00);

    const auto lab = Filled<LoadArray8Lab>({0x64, 0x80, 0x7F, 0x00, 0x00, 0xFF, 0xC8});
    EXPECT_EQ(lab.Value(0, 0), 0x64);
    // The stored byte is signed: 0x80 is -128 and becomes 0 once its top bit is flipped, 0x7F is
    // 127 and becomes 255, and 0xFF is -1 and becomes 127.
    EXPECT_EQ(lab.Value(1, 1), 0);
    EXPECT_EQ(lab.Value(2, 2), 255);
    // The same zero byte gives 0 as L* here and 128 as a* in the next check, so a wrong channel
    // shows up at once.
    EXPECT_EQ(lab.Value(3, 0), 0);
    EXPECT_EQ(lab.Value(4, 1), 128);
    EXPECT_EQ(lab.Value(5, 2), 127);
    EXPECT_EQ(lab.Value(6, 3), 0xC8); // alpha copied
    EXPECT_EQ(lab[1], 0x80);
}

TEST(SampleAccessors, SixteenBitInvertsFourChannelsAndLabOffsetsAB)
{
    // a* and b* in 1/256 units (signed) into 257 codes a unit, 0 at 0x8080:
    // -128 at 0, 0 at 32896, and 127.996 past the planes' top (65535).
    LoadArray16Lab lab(8);
    const unsigned short words[4] = {0xFFFF, 0x8000, 0x0000, 0x7FFF};
    // Copying whole unsigned shorts puts them in the machine's own byte order, which is the order
    // the 16-bit accessors expect, so the expected values hold on either endianness.
    std::memcpy(lab.Data(), words, sizeof words);
    EXPECT_EQ(lab.Value(0, 0), 65535);
    // For -32768 the sum is -8421376 + 8421504 = 128, and 128 / 256 is 0. The numerator never goes
    // negative, so the integer division rounds as intended over the whole signed range.
    EXPECT_EQ(lab.Value(1, 1), 0);
    EXPECT_EQ(lab.Value(2, 2), 32896);
    // 32767 comes to 65791 before the cap. Without the cap the cast to 16 bits would wrap it to
    // 255, turning the strongest a* into nearly the weakest.
    EXPECT_EQ(lab.Value(3, 1), 65535);
    // Position 3 returns the word as stored, although the same word was converted at position 1.
    EXPECT_EQ(lab.Value(3, 3), 0x7FFF);

    LoadArray16Inv inv(10);
    const unsigned short grey[5] = {0, 65535, 1000, 7, 1234};
    std::memcpy(inv.Data(), grey, sizeof grey);
    EXPECT_EQ(inv.Value(0, 0), 65535);
    EXPECT_EQ(inv.Value(1, 1), 0);
    EXPECT_EQ(inv.Value(3, 3), 65528);
    EXPECT_EQ(inv.Value(4, 4), 1234);
    EXPECT_EQ(inv[2], 1000);
}

// ICC's 16-bit Lab (ICCLab): L* 0..65280 for 0..100, a* and b* unsigned
// with an offset of 32768, 256 codes a unit. Every word gives the planes'
// Lab of the same value (257 codes a unit, a* 0 at 32896, L* 100 at 65535),
// the nearest, the planes' top above it; alpha as stored.
TEST(SampleAccessors, SixteenBitIccLabIsIccsVersionTwoLab)
{
    // Runs through every 16-bit word, with four equal samples so that each channel position sees
    // the same input. The counter is wider than 16 bits; an unsigned short would wrap and never
    // end the loop.
    for (unsigned v = 0; v <= 65535; ++v) {
        LoadArray16IccLab lab(8);
        const unsigned short words[4] = {static_cast<unsigned short>(v), static_cast<unsigned short>(v),
                                         static_cast<unsigned short>(v), static_cast<unsigned short>(v)};
        std::memcpy(lab.Data(), words, sizeof words);
        // Both reference formulas reduce to v * 257 / 256 capped at 65535, which is why the
        // accessor can use one conversion for L*, a* and b*.
        const double l = std::min(v * 100.0 / 65280.0 * 65535.0 / 100.0, 65535.0);
        const double a = std::min(((int(v) - 32768) / 256.0 + 128.0) * 257.0, 65535.0);
        // A distance of exactly 0.5 is accepted: words whose low byte is 128 fall halfway between
        // two plane values. The accessor takes the upper one.
        ASSERT_LE(std::fabs(lab.Value(0, 0) - l), 0.5) << v;
        ASSERT_LE(std::fabs(lab.Value(1, 1) - a), 0.5) << v;
        ASSERT_EQ(lab.Value(2, 2), lab.Value(1, 1)) << v;
        ASSERT_EQ(lab.Value(3, 3), v) << v;
        ASSERT_EQ(lab[1], v) << v;
    }
    LoadArray16IccLab lab(10);
    // 0xFF00 is 65280, and 65280 * 257 / 256 is exactly 65535. The next word up, 0xFF01, is the
    // first to need the cap.
    const unsigned short words[5] = {0x0000, 0x8000, 0xFFFF, 0xFF00, 0xFF01};
    std::memcpy(lab.Data(), words, sizeof words);
    EXPECT_EQ(lab.Value(0, 1), 0);     // a* -128
    EXPECT_EQ(lab.Value(1, 2), 32896); // b* 0
    EXPECT_EQ(lab.Value(2, 1), 65535); // a* 127.996, past the planes' top
    EXPECT_EQ(lab.Value(3, 0), 65535); // L* 100
    EXPECT_EQ(lab.Value(4, 0), 65535); // L* above 100
    EXPECT_EQ(lab.Value(0, 0), 0);
}

// Two's complement samples offset by half their range at every position
// (the smallest black), inverted at positions 0..3 in the Inv forms; the
// raw sample and the palette index stay as stored.
TEST(SampleAccessors, SignedSamplesAreOffsetByHalfTheirRange)
{
    // Flipping the top bit adds 128 modulo 256, so 0x9C (-100) becomes 28.
    const auto s8 = Filled<LoadArray8Signed>({0x80, 0xFF, 0x00, 0x01, 0x7F, 0x9C});
    EXPECT_EQ(s8.Value(0, 0), 0);   // -128
    EXPECT_EQ(s8.Value(1, 1), 127); // -1
    EXPECT_EQ(s8.Value(2, 2), 128); // 0
    EXPECT_EQ(s8.Value(3, 3), 129); // 1
    EXPECT_EQ(s8.Value(4, 4), 255); // 127, alpha alike
    EXPECT_EQ(s8.Value(5, 0), 28);  // -100
    // The raw sample comes back as the unsigned byte 0x80, not as -128; the accessor's return type
    // is unsigned.
    EXPECT_EQ(s8[0], 0x80);
    EXPECT_EQ(s8.PaletteIndex(1), 0xFF);
    const auto i8 = Filled<LoadArray8SignedInv>({0x80, 0x7F, 0x00});
    EXPECT_EQ(i8.Value(0, 0), 255);
    EXPECT_EQ(i8.Value(1, 3), 0);
    // A stored 0 is first offset to 128 and then inverted to 127, so zero does not map to the same
    // value in both forms.
    EXPECT_EQ(i8.Value(2, 0), 127);
    EXPECT_EQ(i8.Value(0, 4), 0); // position 4 on: offset, not inverted

    LoadArray16Signed s16(10);
    // The same signed words feed both accessors below, which makes the inverted results directly
    // comparable with the plain ones.
    const std::int16_t words[5] = {-32768, -1, 0, 1000, 32767};
    std::memcpy(s16.Data(), words, sizeof words);
    EXPECT_EQ(s16.Value(0, 0), 0);
    EXPECT_EQ(s16.Value(1, 1), 32767);
    EXPECT_EQ(s16.Value(2, 2), 32768);
    EXPECT_EQ(s16.Value(3, 3), 33768);
    EXPECT_EQ(s16.Value(4, 4), 65535);
    EXPECT_EQ(s16[1], 0xFFFF);
    LoadArray16SignedInv i16(10);
    std::memcpy(i16.Data(), words, sizeof words);
    EXPECT_EQ(i16.Value(0, 0), 65535);
    // -1 is offset to 32767, and 65535 - 32767 = 32768.
    EXPECT_EQ(i16.Value(1, 0), 32768);
    EXPECT_EQ(i16.Value(4, 3), 0);
    EXPECT_EQ(i16.Value(4, 4), 65535);
}

// ---- float planes ----

template <class A, class V>
float ValueOf(V raw)
{
    // The buffer is sized by the type of the argument, not by the accessor, so V must have the
    // width of A's stored sample. A float literal given to the double layout would fill only half
    // of a sample; hence the unsuffixed literals in the double cases and the explicit integer
    // casts in the others. The bits are copied, not converted.
    A a(sizeof(V));
    std::memcpy(a.Data(), &raw, sizeof(V));
    return a.Value(0, 0);
}

template <class A>
float ValueOf24(std::uint32_t pattern)
{
    A a(3);
    // Data() points to floats or 32-bit integers in the 24-bit layouts, but their samples are
    // packed at three-byte steps, so the pattern is written byte by byte, lowest byte first, as
    // the accessor assembles it.
    auto* p = reinterpret_cast<unsigned char*>(a.Data());
    p[0] = pattern & 0xFF;
    p[1] = (pattern >> 8) & 0xFF;
    p[2] = (pattern >> 16) & 0xFF;
    return a.Value(0, 0);
}

// Packs one sign bit, seven exponent bits and sixteen mantissa bits. The exponent bias is 63, so
// F24(0, 63, 0) is 0x3F0000, or 1.0: the accessor adds 64 and gets 127, the single-precision
// exponent of 1. Arguments are not masked, so e must stay within 127 and m within 65535 or they
// spill into the next field.
std::uint32_t F24(unsigned sign, unsigned e, unsigned m) { return (sign << 23) | (e << 16) | m; }

// The value is a callable rather than a number, so the accessor runs inside the test body and not
// while the parameter list is being built.
struct FloatCase {
    const char* name;
    std::function<float()> value;
    float expected; // NaN: a NaN is expected
};

// Carries only the parameter type, as the packed fixture does.
class FloatLayouts : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatLayouts, ExactValue)
{
    const FloatCase& c = GetParam();
    const float v = c.value();
    // NaN compares unequal to everything, itself included, so an equality check could not express
    // this expectation.
    if (std::isnan(c.expected)) {
        EXPECT_TRUE(std::isnan(v)) << v;
    } else {
        // Exact equality pins the rounding. 4294967168 lies halfway between the floats 2^32 - 256
        // and 2^32 and goes to the even one, giving 1; one less rounds down and gives 1 - 2^-24.
        EXPECT_EQ(v, c.expected);
        // Needed besides the equality check, because -0.0f == 0.0f holds. The accessors add 0.0 to
        // turn a negative zero into a positive one.
        EXPECT_FALSE(std::signbit(v)) << "negative zero";
    }
}

// These have namespace scope so that the lambdas in the table can use them without a capture.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The half cases follow from the offset. Pattern 0x0000 reads as 2^-15, and subtracting 2^-15
// gives 0; 0x0400 reads as 2^-14 and gives 2^-15; 0x3C00 gives 1 - 2^-15. Infinity and NaN
// patterns read as large finite numbers, so they are clamped to the pattern of 1 and end at the
// same value. In the 24-bit layout the offset is 2^-63, too small to change 1.0, so its top is
// exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Samples, FloatLayouts,
    ::testing::Values(
        FloatCase{"floatNegative", [] { return ValueOf<LoadArrayFloat>(-0.5f); }, 0.0f},
        FloatCase{"floatMinusInf", [] { return ValueOf<LoadArrayFloat>(-kInf); }, 0.0f},
        FloatCase{"floatAboveOne", [] { return ValueOf<LoadArrayFloat>(1.5f); }, 1.0f},
        FloatCase{"floatPlusInf", [] { return ValueOf<LoadArrayFloat>(kInf); }, 1.0f},
        FloatCase{"floatQuarter", [] { return ValueOf<LoadArrayFloat>(0.25f); }, 0.25f},
        FloatCase{"floatNegZero", [] { return ValueOf<LoadArrayFloat>(-0.0f); }, 0.0f},
        FloatCase{"floatNaN", [] { return ValueOf<LoadArrayFloat>(kNaN); }, kNaN},
        FloatCase{"floatInvQuarter", [] { return ValueOf<LoadArrayFloatInv>(0.25f); }, 0.75f},
        FloatCase{"floatInvAboveOne", [] { return ValueOf<LoadArrayFloatInv>(1.5f); }, 0.0f},
        FloatCase{"floatInvNaN", [] { return ValueOf<LoadArrayFloatInv>(kNaN); }, kNaN},
        FloatCase{"doubleTenth", [] { return ValueOf<LoadArrayDbl>(0.1); }, 0.1f},
        FloatCase{"doubleTwo", [] { return ValueOf<LoadArrayDbl>(2.0); }, 1.0f},
        FloatCase{"doubleHuge", [] { return ValueOf<LoadArrayDbl>(-1e300); }, 0.0f},
        FloatCase{"doubleInvQuarter", [] { return ValueOf<LoadArrayDblInv>(0.25); }, 0.75f},
        FloatCase{"u32Zero", [] { return ValueOf<LoadArray32>(std::uint32_t(0)); }, 0.0f},
        FloatCase{"u32Half", [] { return ValueOf<LoadArray32>(std::uint32_t(2147483648u)); }, 0.5f},
        FloatCase{"u32Max", [] { return ValueOf<LoadArray32>(std::uint32_t(4294967295u)); }, 1.0f},
        FloatCase{"u32RoundsToOne", [] { return ValueOf<LoadArray32>(std::uint32_t(4294967168u)); }, 1.0f},
        FloatCase{"u32BelowOne", [] { return ValueOf<LoadArray32>(std::uint32_t(4294967167u)); }, 0.99999994039535522f},
        FloatCase{"u32InvMax", [] { return ValueOf<LoadArray32Inv>(std::uint32_t(4294967295u)); }, 0.0f},
        FloatCase{"u32SignedMinusOne", [] { return ValueOf<LoadArray32>(std::int32_t(-1)); }, 1.0f},
        FloatCase{"s32Least", [] { return ValueOf<LoadArray32Signed>(std::int32_t(INT32_MIN)); }, 0.0f},
        FloatCase{"s32Zero", [] { return ValueOf<LoadArray32Signed>(std::int32_t(0)); }, 0.5f},
        FloatCase{"s32MinusOne", [] { return ValueOf<LoadArray32Signed>(std::int32_t(-1)); }, 0.5f},
        FloatCase{"s32Below", [] { return ValueOf<LoadArray32Signed>(std::int32_t(-256)); }, 0.49999994039535522f},
        FloatCase{"s32Most", [] { return ValueOf<LoadArray32Signed>(std::int32_t(INT32_MAX)); }, 1.0f},
        FloatCase{"s32InvLeast", [] { return ValueOf<LoadArray32SignedInv>(std::int32_t(INT32_MIN)); }, 1.0f},
        FloatCase{"s32InvMost", [] { return ValueOf<LoadArray32SignedInv>(std::int32_t(INT32_MAX)); }, 0.0f},
        FloatCase{"u64Half", [] { return ValueOf<LoadArray64>(std::uint64_t(1) << 63); }, 0.5f},
        FloatCase{"u64Max", [] { return ValueOf<LoadArray64>(~std::uint64_t(0)); }, 1.0f},
        FloatCase{"u24Max", [] { return ValueOf24<LoadArray24>(0xFFFFFF); }, 1.0f},
        FloatCase{"u24Half", [] { return ValueOf24<LoadArray24>(0x800000); }, 0.50000005960464478f},
        FloatCase{"u24InvZero", [] { return ValueOf24<LoadArray24Inv>(0); }, 1.0f},
        FloatCase{"halfZero", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x0000)); }, 0.0f},
        FloatCase{"halfOne", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x3C00)); }, 0.999969482421875f},
        FloatCase{"halfAboveOne", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x3C01)); }, 0.999969482421875f},
        FloatCase{"halfInf", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x7C00)); }, 0.999969482421875f},
        FloatCase{"halfNaN", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x7E00)); }, 0.999969482421875f},
        FloatCase{"halfNegZero", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x8000)); }, 0.0f},
        FloatCase{"halfMinusOne", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0xBC00)); }, 0.0f},
        FloatCase{"halfMinusInf", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0xFC00)); }, 0.0f},
        FloatCase{"halfSmallestNormal", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x0400)); }, 0x1p-15f},
        FloatCase{"halfSmallestSubnormal", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x0001)); }, 0x1p-25f},
        FloatCase{"halfHalf", [] { return ValueOf<LoadArrayFloat16>(std::uint16_t(0x3800)); }, 0.499969482421875f},
        FloatCase{"halfInvZero", [] { return ValueOf<LoadArrayFloat16Inv>(std::uint16_t(0x0000)); }, 1.0f},
        FloatCase{"halfInvOne", [] { return ValueOf<LoadArrayFloat16Inv>(std::uint16_t(0x3C00)); }, 3.0517578125e-05f},
        FloatCase{"halfInvHalf", [] { return ValueOf<LoadArrayFloat16Inv>(std::uint16_t(0x3800)); }, 0.500030517578125f},
        FloatCase{"f24Zero", [] { return ValueOf24<LoadArrayFloat24>(0); }, 0.0f},
        FloatCase{"f24One", [] { return ValueOf24<LoadArrayFloat24>(F24(0, 63, 0)); }, 1.0f},
        FloatCase{"f24Half", [] { return ValueOf24<LoadArrayFloat24>(F24(0, 62, 0)); }, 0.5f},
        FloatCase{"f24BelowOne", [] { return ValueOf24<LoadArrayFloat24>(F24(0, 62, 65535)); }, 0.9999923706054688f},
        FloatCase{"f24AboveOne", [] { return ValueOf24<LoadArrayFloat24>(F24(0, 63, 1)); }, 1.0f},
        FloatCase{"f24TopExponent", [] { return ValueOf24<LoadArrayFloat24>(F24(0, 127, 0)); }, 1.0f},
        FloatCase{"f24TopPattern", [] { return ValueOf24<LoadArrayFloat24>(F24(0, 127, 65535)); }, 1.0f},
        FloatCase{"f24NegZero", [] { return ValueOf24<LoadArrayFloat24>(F24(1, 0, 0)); }, 0.0f},
        FloatCase{"f24MinusOne", [] { return ValueOf24<LoadArrayFloat24>(F24(1, 63, 0)); }, 0.0f},
        FloatCase{"f24Smallest", [] { return ValueOf24<LoadArrayFloat24>(F24(0, 1, 0)); }, 0x1p-63f},
        FloatCase{"f24InvOne", [] { return ValueOf24<LoadArrayFloat24Inv>(F24(0, 63, 0)); }, 0.0f}),
    [](const ::testing::TestParamInfo<FloatCase>& info) { return std::string(info.param.name); });

TEST(SampleAccessors, WideLayoutsIgnoreTheChannel)
{
    LoadArrayFloatInv a(8);
    const float v[2] = {0.25f, 1.0f};
    std::memcpy(a.Data(), v, sizeof v);
    // Six positions go past 4, where the 8- and 16-bit inverted layouts stop inverting; the float
    // layouts must not.
    for (unsigned c = 0; c < 6; ++c) {
        EXPECT_EQ(a.Value(0, c), 0.75f);
        EXPECT_EQ(a.Value(1, c), 0.0f); // an alpha of 1 in a min-is-white image reads 0
    }
}

TEST(SampleAccessors, PaletteIndexes)
{
    // -1.5 truncates to -1, whose low 16 bits are 65535. 70000.9 truncates to 70000 and leaves
    // 70000 - 65536 = 4464. Values outside the signed 32-bit range, and NaN, become -2^31, whose
    // low 16 bits are 0.
    struct { double value; unsigned short index; } floats[] = {
        {3.7, 3}, {-1.0, 65535}, {-1.5, 65535}, {70000.9, 4464}, {1e12, 0}, {-1e12, 0}, {std::nan(""), 0}};
    for (const auto& f : floats) {
        LoadArrayDbl d(8);
        std::memcpy(d.Data(), &f.value, 8);
        EXPECT_EQ(d.PaletteIndex(0), f.index) << f.value;
        LoadArrayFloat s(4);
        // Each table value keeps its integer part when narrowed to float, so both accessors can
        // share one expected index. A new entry has to keep that property.
        const float fv = static_cast<float>(f.value);
        std::memcpy(s.Data(), &fv, 4);
        EXPECT_EQ(s.PaletteIndex(0), f.index) << fv;
    }
    LoadArrayFloat16 h(4);
    // 0x4500 has exponent field 17 and mantissa 256, so it is 2^2 * 1.25 = 5.
    const std::uint16_t halves[2] = {0xBC00, 0x4500}; // -1.0 and 5.0
    std::memcpy(h.Data(), halves, sizeof halves);
    // The index is taken from the raw value. Value would have clamped -1.0 to 0 first, and the
    // index would be lost.
    EXPECT_EQ(h.PaletteIndex(0), 65535);
    EXPECT_EQ(h.PaletteIndex(1), 5);
    EXPECT_EQ(h[1], 5.0f);

    LoadArray24 i24(3);
    // Lowest byte first, these are 0xAB1234; the index keeps the low 16 bits and drops the top
    // byte.
    std::memcpy(i24.Data(), "\x34\x12\xAB", 3);
    EXPECT_EQ(i24.PaletteIndex(0), 0x1234);
    LoadArray32 i32(4);
    const std::uint32_t w = 0xDEAD0102u;
    std::memcpy(i32.Data(), &w, 4);
    EXPECT_EQ(i32.PaletteIndex(0), 0x0102);
}

// ---- sample stores ----

TEST(SampleStores, LabFlipsAAndBAndRoundTripsThroughTheAccessor)
{
    const unsigned char plane[4] = {100, 128, 128, 200}; // L, a = 0, b = 0, alpha
    unsigned char file[4];
    for (unsigned c = 0; c < 4; ++c)
        file[c] = SaveArray8Lab::Store(plane[c], c);
    // Plane value 128 is the zero of a* and b*, and flipping its top bit gives the file's signed
    // 0. L* and alpha pass through.
    EXPECT_EQ(file[0], 100);
    EXPECT_EQ(file[1], 0);
    EXPECT_EQ(file[2], 0);
    EXPECT_EQ(file[3], 200);
    LoadArray8Lab back(4);
    // The reader flips the same bit, so applying both restores the plane value exactly.
    std::memcpy(back.Data(), file, 4);
    for (unsigned c = 0; c < 4; ++c)
        EXPECT_EQ(back.Value(c, c), plane[c]);

    // Includes both sides of the midpoint 32768, where a sign conversion applied to L* or alpha by
    // mistake would show.
    for (unsigned v : {0u, 1u, 32767u, 32768u, 65535u}) {
        EXPECT_EQ(SaveArray16Lab::Store(static_cast<unsigned short>(v), 0), v);
        EXPECT_EQ(SaveArray16Lab::Store(static_cast<unsigned short>(v), 3), v);
    }
    // Every signed a* a file can hold comes back from the planes unchanged
    // up to 127 (the planes' top); above it, 127. Both ways, each value is
    // the nearest the other scale holds.
    for (int s = -32768; s <= 32767; ++s) {
        // A fresh two-byte buffer holds one sample, which is read as a* although its index is 0,
        // since the channel is given separately.
        LoadArray16Lab lab(2);
        const unsigned short word = static_cast<unsigned short>(static_cast<short>(s));
        std::memcpy(lab.Data(), &word, 2);
        const unsigned short plane = lab.Value(0, 1);
        const double exact = (s / 256.0 + 128.0) * 257.0;
        ASSERT_LE(std::fabs(plane - std::min(exact, 65535.0)), 0.5) << s;
        // Written back at position 2 after being read at position 1; a* and b* are converted alike
        // on both sides. For s = 1 the plane value is 32897, and (256 + 128) / 257 gives 1 again.
        const short back = static_cast<short>(SaveArray16Lab::Store(plane, 2));
        // 32512 is 127 * 256, the last value whose plane sample reaches 65535 without needing the
        // cap. Larger inputs share that sample and so come back as 32512.
        ASSERT_EQ(back, s <= 32512 ? s : 32512) << s;
    }
    // The plain stores must leave positions 1 and 2 alone, which is where the Lab forms differ
    // from them.
    EXPECT_EQ(SaveArray8::Store(77, 2), 77);
    EXPECT_EQ(SaveArray16::Store(40000, 1), 40000);
}

TEST(SampleStores, FloatIsClampedToUnitRange)
{
    EXPECT_EQ(SaveArrayFloat::Store(-0.5f, 0), 0.0f);
    EXPECT_EQ(SaveArrayFloat::Store(1.5f, 0), 1.0f);
    EXPECT_EQ(SaveArrayFloat::Store(kInf, 0), 1.0f);
    EXPECT_EQ(SaveArrayFloat::Store(0.25f, 3), 0.25f);
    // NaN fails both comparisons in Store and falls through to 0, unlike the float readers, which
    // let it pass.
    EXPECT_EQ(SaveArrayFloat::Store(kNaN, 0), 0.0f);
    // -0.0f satisfies v >= 0, so it takes the branch that adds 0.0f, and that addition clears the
    // sign.
    EXPECT_FALSE(std::signbit(SaveArrayFloat::Store(-0.0f, 0)));
}

} // namespace
