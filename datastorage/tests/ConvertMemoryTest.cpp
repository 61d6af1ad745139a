/*
 * Checks the routines that convert, interpolate and fill sample memory, along with the rounding
 * and gcd helpers. Conversions are compared with a slow per-sample reference that shares no code
 * with the kernels, over all pairs of typed samples and several strides. Buffers are filled with
 * marker bytes first, so a write into a gap or beyond the requested count shows up. Refused calls
 * are checked for their return value, their log message and an untouched destination.
 */
#include "datastorage/ConvertMemory.h"
#include "datastorage/FillBySample.h"
#include "datastorage/FloatToInt.h"
#include "datastorage/SampleConversion.h"

#include "MessageCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Nuvel::DataStorage;

namespace {

// The order here fixes the order of the generated pairs. Equal source and destination types are
// among them, giving 16 cases.
constexpr ChannelType kTyped[] = {ChannelType_u8, ChannelType_u16, ChannelType_float, ChannelType_double};

// Obvious per-sample reference, written from the rules and independent of
// the kernels: values travel as double and are re-read in the source's own
// precision where the rule says so.
double readSample(const uint8_t* p, ChannelType t)
{
    // Samples are copied out with memcpy because the byte pointer need not be aligned for the
    // type. Every value of the three smaller types fits a double exactly, so nothing is lost.
    switch (t) {
    case ChannelType_u8: return *p;
    case ChannelType_u16: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case ChannelType_float: { float v; std::memcpy(&v, p, 4); return v; }
    default: { double v; std::memcpy(&v, p, 8); return v; }
    }
}

std::vector<uint8_t> referenceSample(const uint8_t* p, ChannelType src, ChannelType dst)
{
    std::vector<uint8_t> out(size_t(sampleSize(dst)));
    // Equal types are copied as bytes, not converted, which keeps the bit pattern of a NaN.
    if (src == dst) {
        std::memcpy(out.data(), p, out.size());
        return out;
    }
    const double v = readSample(p, src);
    auto toInt = [&](double scale) -> int64_t {
        // Product in the source's precision, then half away from zero.
        double prod = src == ChannelType_float ? double(float(v) * float(scale)) : v * scale;
        // The half is added in single precision for float sources. Doing this in double would give
        // other results near ties and for large values.
        prod = src == ChannelType_float ? double(prod < 0 ? float(prod) - 0.5f : float(prod) + 0.5f)
                                        : (prod < 0 ? prod - 0.5 : prod + 0.5);
        // NaN and results that do not fit 32 bits become INT32_MIN. Its low 8 and 16 bits are
        // zero, so such samples end up as 0 in the integer types.
        if (std::isnan(prod) || prod >= 2147483648.0 || prod <= -2147483649.0)
            return INT32_MIN;
        return int64_t(std::trunc(prod));
    };
    switch (dst) {
    case ChannelType_u8: {
        // Values out of range wrap instead of being clamped, because only the low byte is kept:
        // 1.5 gives 383, and 383 - 256 = 127.
        uint8_t r = src == ChannelType_u16 ? uint8_t((int64_t(v) + 127) / 257) : uint8_t(uint64_t(toInt(255.0)) & 0xff);
        out[0] = r;
        break;
    }
    case ChannelType_u16: {
        // Multiplying by 257 maps 0..255 exactly onto 0..65535, as 255 * 257 = 65535.
        uint16_t r = src == ChannelType_u8 ? uint16_t(int64_t(v) * 257) : uint16_t(uint64_t(toInt(65535.0)) & 0xffff);
        std::memcpy(out.data(), &r, 2);
        break;
    }
    case ChannelType_float: {
        // Multiplies by the rounded reciprocal instead of dividing, since the two can differ in
        // the last bit and the results are compared byte by byte.
        float r = src == ChannelType_u8 ? float(v) * (1.0f / 255.0f)
                  : src == ChannelType_u16 ? float(v) * (1.0f / 65535.0f)
                                           : float(v);
        std::memcpy(out.data(), &r, 4);
        break;
    }
    default: {
        double r = src == ChannelType_u8 ? v * (1.0 / 255.0) : src == ChannelType_u16 ? v * (1.0 / 65535.0) : v;
        std::memcpy(out.data(), &r, 8);
        break;
    }
    }
    return out;
}

// Samples that exercise every rule: whole ranges, halves, out of range,
// negatives, NaN and infinities.
std::vector<uint8_t> sampleBuffer(ChannelType t, int n, uint32_t seed)
{
    std::vector<uint8_t> buf(size_t(n) * size_t(sampleSize(t)));
    std::mt19937 rng(seed);
    // These sixteen values lead each float or double buffer, so n must be at least 16 for all of
    // them to be used. For example, 1/510 lands on 0.5 of an 8-bit step, and 1e10 goes past the
    // 32-bit range once scaled.
    const double specials[] = {0.0, 1.0, 0.5, 1.5, -0.3, -0.0, 2.0, 1e10, -1e10, 1.0 / 510, 129.0 / 65535,
                               std::nan(""), INFINITY, -INFINITY, 0.99999, 1e-30};
    for (int i = 0; i < n; ++i) {
        uint8_t* p = buf.data() + size_t(i) * size_t(sampleSize(t));
        if (t == ChannelType_u8) {
            *p = uint8_t(rng());
        } else if (t == ChannelType_u16) {
            uint16_t v = uint16_t(rng());
            std::memcpy(p, &v, 2);
        } else {
            // The range -0.5 to 1.5 puts about half of the random samples outside 0..1, so
            // wrapping is exercised as well.
            double v = i < int(std::size(specials)) ? specials[i] : std::uniform_real_distribution<double>(-0.5, 1.5)(rng);
            if (t == ChannelType_float) {
                float f = float(v);
                std::memcpy(p, &f, 4);
            } else {
                std::memcpy(p, &v, 8);
            }
        }
    }
    return buf;
}

struct Pair {
    // Destination comes first, matching the order of the type arguments of convertMemory.
    ChannelType dst, src;
};

std::vector<Pair> allPairs()
{
    std::vector<Pair> v;
    for (ChannelType d : kTyped)
        for (ChannelType s : kTyped)
            v.push_back({d, s});
    return v;
}

std::string pairName(const ::testing::TestParamInfo<Pair>& info)
{
    // Test names may hold only letters, digits and underscores, so the negative codes are spelled
    // as words. The source is named first, the reverse of the field order.
    auto n = [](ChannelType t) { return std::string(t == -1 ? "u8" : t == -2 ? "u16" : t == -3 ? "float" : "double"); };
    return n(info.param.src) + "_to_" + n(info.param.dst);
}

} // namespace

TEST(FloatToInt, NaNAndOutOfRangeGiveMostNegative)
{
    using Nuvel::truncToInt32;
    using Nuvel::truncToInt64;
    EXPECT_EQ(truncToInt32(2.9f), 2);
    EXPECT_EQ(truncToInt32(-2.9), -2);
    // This value is in range and is also the answer for failures, so a caller cannot tell the two
    // apart from the result.
    EXPECT_EQ(truncToInt32(-2147483648.0f), INT32_MIN);
    // Truncation comes before the range matters: 2147483647.9 still fits, while 2147483648.0 does
    // not.
    EXPECT_EQ(truncToInt32(2147483647.9), 2147483647);
    EXPECT_EQ(truncToInt32(2147483648.0), INT32_MIN);
    EXPECT_EQ(truncToInt32(-2147483648.9), INT32_MIN);
    EXPECT_EQ(truncToInt32(std::nanf("")), INT32_MIN);
    EXPECT_EQ(truncToInt32(INFINITY), INT32_MIN);
    EXPECT_EQ(truncToInt32(-INFINITY), INT32_MIN);
    // 1e19 is above the 64-bit limit of about 9.22e18, whereas -1e18 below is inside it and
    // converts exactly.
    EXPECT_EQ(truncToInt64(1e19), INT64_MIN);
    EXPECT_EQ(truncToInt64(-1e18), int64_t(-1e18));
    EXPECT_EQ(truncToInt64(std::nan("")), INT64_MIN);
    EXPECT_EQ(Nuvel::roundToInt32(-0.5f), -1);
    // 0.5 is added in the value's precision: 0.49999997f + 0.5f rounds to 1.0f.
    EXPECT_EQ(Nuvel::roundToInt32(0.49999997f), 1);
    EXPECT_EQ(Nuvel::roundToInt32(2.5), 3);
}

// The rounding written without branches agrees with its definition: add
// 0.5, or subtract it below zero, then truncate.
TEST(FloatToInt, RoundingMatchesItsDefinition)
{
    auto literal = [](float v) {
        const float r = v < 0.0f ? v - 0.5f : v + 0.5f;
        // The comparison is written as a negated range so that NaN, for which both tests are
        // false, also takes the failure path.
        if (!(r >= -2147483648.0f && r < 2147483648.0f))
            return INT32_MIN;
        return int32_t(r);
    };
    // 2147483520 is the largest float below 2^31, and -2147483904 is the first one under -2^31. At
    // that size adding 0.5 is lost to rounding, so these sit right at the edges of the valid
    // range.
    std::vector<float> values = {0.0f, -0.0f, 0.5f, -0.5f, 1.5f, -1.5f, 2.5f, 0.49999997f, -0.49999997f,
                                 2147483520.0f, -2147483520.0f, 2147483648.0f, -2147483904.0f, 1e30f,
                                 std::nanf(""), -std::nanf(""), INFINITY, -INFINITY};
    std::mt19937 rng(5);
    for (int i = 0; i < 100000; ++i) {
        // Random bit patterns reach all exponents, including tiny numbers, infinities and NaN. The
        // second, uniform draw adds ordinary values around the scaled 16-bit range.
        uint32_t bits = uint32_t(rng());
        float f;
        std::memcpy(&f, &bits, 4);
        values.push_back(f);
        values.push_back(std::uniform_real_distribution<float>(-70000.0f, 70000.0f)(rng));
    }
    for (float v : values)
        ASSERT_EQ(Nuvel::roundToInt32(v), literal(v)) << v;
}

TEST(SampleConversion, DocumentedValues)
{
    EXPECT_EQ(kRecip255f, 0.0039215689f);
    EXPECT_EQ(kRecip65535f, 1.5259022e-05f);
    EXPECT_EQ(kRecip255d, 0.00392156862745098);
    EXPECT_EQ(kRecip65535d, 1.5259021896696422e-05);
    // The pairs sit on both sides of a step: (129 + 127) / 257 truncates to 0 and 257 / 257 is 1;
    // at the top, 65534 / 257 gives 254 and 65535 / 257 gives 255. The inner parentheses keep the
    // template comma from splitting the macro arguments.
    EXPECT_EQ((convertSample<uint8_t, uint16_t>(129)), 0);
    EXPECT_EQ((convertSample<uint8_t, uint16_t>(130)), 1);
    EXPECT_EQ((convertSample<uint8_t, uint16_t>(65407)), 254);
    EXPECT_EQ((convertSample<uint8_t, uint16_t>(65408)), 255);
    EXPECT_EQ((convertSample<uint8_t, float>(1.0f)), 255);
    EXPECT_EQ((convertSample<uint8_t, float>(0.5f)), 128);
    EXPECT_EQ((convertSample<uint8_t, float>(1.5f)), 127);
    // -0.3 * 255 is -76.5, which rounds away from zero to -77 and wraps to 256 - 77 = 179.
    EXPECT_EQ((convertSample<uint8_t, float>(-0.3f)), 179);
    EXPECT_EQ((convertSample<uint8_t, float>(std::nanf(""))), 0);
    EXPECT_EQ((convertSample<uint16_t, double>(1e300)), 0);
    // The scaled value is -1, and its low 16 bits are all ones.
    EXPECT_EQ((convertSample<uint16_t, float>(-1.0f / 65535)), 65535);
}

TEST(SampleConversion, U16ToU8IsFloorOfPlus127Over257)
{
    std::vector<uint16_t> src(65536);
    for (int v = 0; v < 65536; ++v)
        src[size_t(v)] = uint16_t(v);
    std::vector<uint8_t> dst(65536);
    // Runs all 65536 inputs through the bulk routine in one call, so the block code is checked and
    // not just the single-sample function.
    ASSERT_TRUE(convertMemory(dst.data(), src.data(), ChannelType_u8, ChannelType_u16, 65536));
    for (int v = 0; v < 65536; ++v)
        ASSERT_EQ(dst[size_t(v)], (v + 127) / 257) << v;
}

TEST(SampleConversion, EveryU8SurvivesRoundTrips)
{
    std::vector<uint8_t> a(256), back(256);
    for (int v = 0; v < 256; ++v)
        a[size_t(v)] = uint8_t(v);
    for (ChannelType mid : {ChannelType_u16, ChannelType_float, ChannelType_double}) {
        std::vector<uint8_t> m(256 * size_t(sampleSize(mid)));
        ASSERT_TRUE(convertMemory(m.data(), a.data(), mid, ChannelType_u8, 256));
        // The way through 16 bits is exact because (257 * v + 127) / 257 is v again.
        ASSERT_TRUE(convertMemory(back.data(), m.data(), ChannelType_u8, mid, 256));
        EXPECT_EQ(back, a) << "through " << mid;
    }
    // u16 survives float and double.
    std::vector<uint16_t> w(65536), wb(65536);
    for (int v = 0; v < 65536; ++v)
        w[size_t(v)] = uint16_t(v);
    for (ChannelType mid : {ChannelType_float, ChannelType_double}) {
        std::vector<uint8_t> m(65536 * size_t(sampleSize(mid)));
        ASSERT_TRUE(convertMemory(m.data(), w.data(), mid, ChannelType_u16, 65536));
        // A float holds 24 significant bits, so 16-bit samples can pass through it and come back
        // after rounding.
        ASSERT_TRUE(convertMemory(wb.data(), m.data(), ChannelType_u16, mid, 65536));
        EXPECT_EQ(wb, w);
    }
}

class ConvertPair : public ::testing::TestWithParam<Pair> {};

// Every pair and every packing of the strided and 2-D forms against the
// reference, with padding bytes that must stay untouched.
TEST_P(ConvertPair, MatchesReferenceInEveryLayout)
{
    const Pair p = GetParam();
    const int ds = sampleSize(p.dst), ss = sampleSize(p.src);
    constexpr int W = 37, H = 5, N = W * H;
    // The 185 samples cover all the special values. The same packed source and expected bytes
    // serve every layout below, so only the strides differ between checks.
    const auto packedSrc = sampleBuffer(p.src, N, 7);
    std::vector<uint8_t> expected(size_t(N) * size_t(ds));
    for (int i = 0; i < N; ++i) {
        auto r = referenceSample(packedSrc.data() + size_t(i) * size_t(ss), p.src, p.dst);
        std::memcpy(expected.data() + size_t(i) * size_t(ds), r.data(), size_t(ds));
    }

    // Plain form.
    std::vector<uint8_t> out(expected.size());
    ASSERT_TRUE(convertMemory(out.data(), packedSrc.data(), p.dst, p.src, N));
    EXPECT_EQ(out, expected);

    for (int dGap : {0, 3}) {
        for (int sGap : {0, 5}) {
            const int dPix = ds + dGap, sPix = ss + sGap;
            // Destination rows always end in 7 spare bytes. With the odd gaps this also places
            // multi-byte samples at odd offsets, so the kernels may not rely on alignment.
            const int dRow = W * dPix + 7, sRow = W * sPix + (sGap ? 1 : 0);
            // Gaps in the source hold 0xEE, so a kernel stepping by the wrong stride picks up
            // wrong bytes and fails the comparison.
            std::vector<uint8_t> src(size_t(H) * size_t(sRow), 0xEE);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    std::memcpy(&src[size_t(y * sRow + x * sPix)], &packedSrc[size_t((y * W + x) * ss)], size_t(ss));
            std::vector<uint8_t> dst(size_t(H) * size_t(dRow), 0xAB);
            ASSERT_TRUE(convertMemory2D(dst.data(), src.data(), p.dst, p.src, W, H, dPix, sPix, dRow, sRow));
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    ASSERT_EQ(0, std::memcmp(&dst[size_t(y * dRow + x * dPix)], &expected[size_t((y * W + x) * ds)], size_t(ds)))
                        << "x " << x << " y " << y << " gaps " << dGap << "," << sGap;
                    // Checks the bytes between pixels, including those after the last pixel of a
                    // row; the loop after this one checks the row tail.
                    for (int g = 0; g < dGap; ++g)
                        ASSERT_EQ(dst[size_t(y * dRow + x * dPix + ds + g)], 0xAB);
                }
                for (int g = W * dPix; g < dRow; ++g)
                    ASSERT_EQ(dst[size_t(y * dRow + g)], 0xAB);
            }
            // Strided 1-D form over the first row.
            std::vector<uint8_t> row(size_t(dRow), 0xAB);
            // Uses the same pixel strides as the 2-D call but no row strides, and must give the
            // samples of row 0.
            ASSERT_TRUE(convertMemory(row.data(), src.data(), p.dst, p.src, W, dPix, sPix));
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(0, std::memcmp(&row[size_t(x * dPix)], &expected[size_t(x * ds)], size_t(ds)));
        }
    }

    // Contiguous rows are one run.
    std::vector<uint8_t> block(expected.size());
    // Pixel strides equal the sample sizes and row strides equal the packed widths, so the result
    // must match the plain form byte for byte.
    ASSERT_TRUE(convertMemory2D(block.data(), packedSrc.data(), p.dst, p.src, W, H, ds, ss, W * ds, W * ss));
    EXPECT_EQ(block, expected);
}

INSTANTIATE_TEST_SUITE_P(AllTypedPairs, ConvertPair, ::testing::ValuesIn(allPairs()), pairName);

TEST(ConvertMemory, NaNBitsSurviveEqualTypes)
{
    // The pattern is a NaN with its quiet bit clear. It is kept in an integer, since moving it
    // through float code may set that bit on some processors.
    const uint32_t signalling = 0x7f800001u;
    uint32_t out = 0;
    ASSERT_TRUE(convertMemory(&out, &signalling, ChannelType_float, ChannelType_float, 1));
    EXPECT_EQ(out, signalling);
}

struct BadPair {
    // Plain integers, so that codes outside the channel type constants can be tried.
    int dst, src;
};

class ConvertUnsupported : public ::testing::TestWithParam<BadPair> {};

TEST_P(ConvertUnsupported, LogsAndWritesNothing)
{
    const auto c = GetParam();
    ::MessageCapture log;
    uint8_t src[64] = {1, 2, 3, 4, 5, 6, 7, 8};
    uint8_t dst[64];
    std::memset(dst, 0x5A, sizeof dst);
    char msg[128];
    std::snprintf(msg, sizeof msg, "can't convert memory for src type: %d, dst type: %d\n", c.src, c.dst);
    EXPECT_FALSE(convertMemory(dst, src, c.dst, c.src, 4));
    EXPECT_FALSE(convertMemory(dst, src, c.dst, c.src, 2, 8, 8));
    EXPECT_FALSE(convertMemory2D(dst, src, c.dst, c.src, 2, 2, 4, 4, 8, 8));
    // Each call logs once at critical level, and the 2-D form does not repeat the message for its
    // two rows.
    EXPECT_EQ(log.texts(QtCriticalMsg), std::vector<std::string>(3, msg));
    for (uint8_t b : dst)
        ASSERT_EQ(b, 0x5A);
}

// Covers a typed code with a positive one in both directions, two different positive codes, and
// equal codes that are still refused, such as 0 with 0 and -5 with -5.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertUnsupported,
                         ::testing::Values(BadPair{3, -1}, BadPair{-1, 3}, BadPair{3, 4}, BadPair{0, 0},
                                           BadPair{-1, 0}, BadPair{-5, -5}, BadPair{-5, -1}));

TEST(ConvertMemory, OpaqueEqualCodesCopyBytes)
{
    // A positive code is the size of an opaque sample in bytes, and equal codes are copied as they
    // are.
    for (int size : {1, 2, 3, 4, 7, 8, 12}) {
        std::vector<uint8_t> src(size_t(size) * 5);
        // None of the at most 60 bytes is zero under this formula, so a zero in the wide
        // destination can only be an untouched gap.
        for (size_t i = 0; i < src.size(); ++i)
            src[i] = uint8_t(i * 7 + 1);
        std::vector<uint8_t> dst(src.size());
        ASSERT_TRUE(convertMemory(dst.data(), src.data(), size, size, 5));
        EXPECT_EQ(dst, src) << size;
        // Strided: every other sample of a double-width destination.
        std::vector<uint8_t> wide(src.size() * 2, 0);
        ASSERT_TRUE(convertMemory(wide.data(), src.data(), size, size, 5, size * 2, size));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(0, std::memcmp(&wide[size_t(i * size * 2)], &src[size_t(i * size)], size_t(size)));
            for (int g = 0; g < size; ++g)
                EXPECT_EQ(wide[size_t(i * size * 2 + size + g)], 0);
        }
    }
}

TEST(ConvertMemory, EmptyCountsSucceedWithoutWriting)
{
    ::MessageCapture log;
    uint8_t dst[4] = {9, 9, 9, 9};
    const uint8_t src[4] = {1, 2, 3, 4};
    // Zero and negative counts are a success with nothing to do, not an error, so neither a false
    // result nor a message may appear.
    EXPECT_TRUE(convertMemory(dst, src, ChannelType_u8, ChannelType_u8, 0));
    EXPECT_TRUE(convertMemory(dst, src, ChannelType_u8, ChannelType_u8, -3));
    EXPECT_TRUE(convertMemory2D(dst, src, ChannelType_u8, ChannelType_u8, 0, 4, 1, 1, 4, 4));
    EXPECT_TRUE(convertMemory2D(dst, src, ChannelType_u8, ChannelType_u8, 4, -1, 1, 1, 4, 4));
    EXPECT_EQ(dst[0], 9);
    EXPECT_TRUE(log.messages().empty());
}

TEST(InterpolateMemory, GuardsInOrder)
{
    ::MessageCapture log;
    uint8_t d[2] = {10, 20};
    const float s[2] = {1.0f, 1.0f};
    // A factor of zero or less returns true before the types are compared, so even a mismatched
    // pair passes here. With 0.5 the same pair is refused.
    EXPECT_TRUE(Nuvel::DataStorage::interpolateMemory(d, s, ChannelType_u8, ChannelType_float, 0.0f, 2));
    EXPECT_TRUE(Nuvel::DataStorage::interpolateMemory(d, s, ChannelType_u8, ChannelType_float, -1.0f, 2));
    EXPECT_FALSE(Nuvel::DataStorage::interpolateMemory(d, s, ChannelType_u8, ChannelType_float, 0.5f, 2));
    // Equal opaque codes can be copied by convertMemory but not interpolated. Unlike there, a
    // refusal here logs nothing.
    EXPECT_FALSE(Nuvel::DataStorage::interpolateMemory(d, d, 3, 3, 0.5f, 2));
    EXPECT_TRUE(Nuvel::DataStorage::interpolateMemory(d, d, ChannelType_u8, ChannelType_u8, 0.5f, 0));
    EXPECT_EQ(d[0], 10);
    EXPECT_EQ(d[1], 20);
    EXPECT_TRUE(log.messages().empty());
}

TEST(InterpolateMemory, IntegerStepsTruncateTowardDestination)
{
    uint8_t d[4] = {0, 255, 100, 7};
    const uint8_t s[4] = {255, 0, 101, 0};
    // The factor 0.5 becomes 128 on the 8-bit scale, so 0 moves to 128 and 255 moves down by 128
    // to 127.
    ASSERT_TRUE(interpolateMemory(d, s, ChannelType_u8, ChannelType_u8, 0.5f, 4));
    EXPECT_EQ(d[0], 128);
    EXPECT_EQ(d[1], 127);
    EXPECT_EQ(d[2], 100); // (1 * 128) / 255 truncates to 0
    EXPECT_EQ(d[3], 4);   // 7 + trunc(-7 * 128 / 255) = 7 - 3

    uint16_t w[2] = {0, 65535};
    const uint16_t ws[2] = {65535, 0};
    ASSERT_TRUE(interpolateMemory(w, ws, ChannelType_u16, ChannelType_u16, 0.5f, 2));
    // In 16 bits the factor is 32767.5 + 0.5 = 32768, giving 32768 going up and 65535 - 32768 =
    // 32767 going down.
    EXPECT_EQ(w[0], 32768);
    EXPECT_EQ(w[1], 32767);

    // Weighted: W = floor(w * K / 255).
    uint8_t dw[3] = {0, 0, 200};
    const uint8_t sw[3] = {255, 255, 0};
    const uint8_t weights[3] = {255, 128, 0};
    // With a full factor the weight alone decides: 128 gives 255 * 128 / 255 = 128, and a weight
    // of 0 leaves the destination at 200.
    ASSERT_TRUE(interpolateMemory(dw, sw, weights, ChannelType_u8, ChannelType_u8, 1.0f, 3));
    EXPECT_EQ(dw[0], 255);
    EXPECT_EQ(dw[1], 128);
    EXPECT_EQ(dw[2], 200);
}

TEST(InterpolateMemory, FloatingFormulas)
{
    float d[2] = {0.25f, 1.0f};
    const float s[2] = {0.75f, 0.0f};
    const float w[2] = {0.5f, 1.0f};
    ASSERT_TRUE(interpolateMemory(d, s, w, ChannelType_float, ChannelType_float, 0.5f, 2));
    // Weight and factor are multiplied first: 0.5 * 0.25 + 0.25 = 0.375. The order of operations
    // matters because the comparison is exact.
    EXPECT_EQ(d[0], (0.75f - 0.25f) * (0.5f * 0.5f) + 0.25f);
    EXPECT_EQ(d[1], 0.5f);
    double dd[1] = {0.1};
    const double sd[1] = {0.9};
    ASSERT_TRUE(interpolateMemory(dd, sd, ChannelType_double, ChannelType_double, 0.3f, 1));
    // The factor arrives as a float and is widened, so the expected value must use double(0.3f);
    // the double 0.3 is a slightly different number.
    EXPECT_EQ(dd[0], (0.9 - 0.1) * double(0.3f) + 0.1);
}

TEST(FillBySample, EverySizeAndCount)
{
    for (int size : {1, 2, 3, 4, 5, 8, 16}) {
        std::vector<uint8_t> sample(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
            sample[size_t(i)] = uint8_t(0x10 + i);
        // Has room for nine samples while seven are filled, so the last two show an overrun.
        // Sample bytes start at 0x10 and cannot be mistaken for the zero fill.
        std::vector<uint8_t> buf(size_t(size) * 9, 0);
        Nuvel::fillBySample(buf.data(), sample.data(), size, 7);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(0, std::memcmp(&buf[size_t(i * size)], sample.data(), size_t(size))) << size;
        for (size_t i = size_t(size) * 7; i < buf.size(); ++i)
            EXPECT_EQ(buf[i], 0);
        std::vector<uint8_t> untouched(buf.size(), 0);
        Nuvel::fillBySample(untouched.data(), sample.data(), size, 0);
        Nuvel::fillBySample(untouched.data(), sample.data(), size, -2);
        EXPECT_EQ(untouched, std::vector<uint8_t>(buf.size(), 0));
    }
}

TEST(FillBySample, RowStrideLeavesGapsAlone)
{
    const uint16_t v = 0xBEEF;
    // Row stride = width * size: one run of 5 x 3 samples.
    std::vector<uint16_t> packed(15, 0);
    // Strides are in bytes: 5 samples of 2 bytes make a row of 10, leaving no gap between rows.
    Nuvel::fillBySample2D(packed.data(), &v, 2, 5, 3, 10);
    EXPECT_EQ(packed, std::vector<uint16_t>(15, 0xBEEF));
    // Row stride 12: the 2 bytes after each row stay untouched.
    std::vector<uint16_t> gapped(18, 0);
    Nuvel::fillBySample2D(gapped.data(), &v, 2, 5, 3, 12);
    // A stride of 12 bytes is six 16-bit values, so index 5 of each row is the gap.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(gapped[size_t(y * 6 + x)], 0xBEEF);
        EXPECT_EQ(gapped[size_t(y * 6 + 5)], 0);
    }
    // Pixel stride: every third sample of each row.
    const uint8_t rgb[3] = {1, 2, 3};
    std::vector<uint8_t> inter(2 * 20, 0);
    // The last two arguments are the pixel stride and the row stride. Samples of 3 bytes start at
    // offsets 0, 6 and 12 of each 20-byte row.
    Nuvel::fillBySample2D(inter.data(), rgb, 3, 3, 2, 6, 20);
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 20; ++i) {
            // The i < 18 test is needed because bytes 18 and 19 would otherwise pass as the start
            // of a fourth sample: 18 % 6 is 0.
            const bool in = i < 18 && i % 6 < 3;
            EXPECT_EQ(inter[size_t(y * 20 + i)], in ? rgb[i % 6] : 0) << y << "," << i;
        }
    // Pixel stride equal to the size is the row-stride form.
    std::vector<uint16_t> same(18, 0);
    Nuvel::fillBySample2D(same.data(), &v, 2, 5, 3, 2, 12);
    EXPECT_EQ(same, gapped);
    std::vector<uint16_t> none(4, 0);
    // No width, or a negative height, must write nothing in either form.
    Nuvel::fillBySample2D(none.data(), &v, 2, 0, 3, 4);
    Nuvel::fillBySample2D(none.data(), &v, 2, 2, -1, 6, 4);
    EXPECT_EQ(none, std::vector<uint16_t>(4, 0));
}

TEST(Gcd, Euclid)
{
    EXPECT_EQ(Nuvel::gcd(12, 18), 6);
    EXPECT_EQ(Nuvel::gcd(18, 12), 6);
    // Zero is neutral: the other argument is returned, and two zeros give 0, so a caller that
    // divides by the result must rule that case out.
    EXPECT_EQ(Nuvel::gcd(0, 7), 7);
    EXPECT_EQ(Nuvel::gcd(7, 0), 7);
    EXPECT_EQ(Nuvel::gcd(0, 0), 0);
    EXPECT_EQ(Nuvel::gcd(65536, 65536), 65536);
    EXPECT_EQ(Nuvel::gcd(17, 5), 1);
    EXPECT_EQ(Nuvel::gcd(-4, 6), 2); // would cycle forever on signed remainders
}
