/*
 * Tests the Fourier transforms, the correlation computed through them and the texture synthesis.
 * Expected values come from slower, plainer code kept here: a nested sum for the correlation, a
 * step-by-step transform for the exact bits, and a replay of the blending for a sample of a single
 * block. The block order cases hold whole textures to stored checksums instead. Inputs are drawn
 * from fixed seeds, so a failure repeats on the next run. The block order test also changes the
 * worker count of a thread pool shared by the process, and sets it to 0 at its end.
 */
#include "base/ThreadPool.h"
#include "datastorage/ProgressData.h"
#include "effect/surface/Fft2D.h"
#include "effect/surface/TextureBuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::Surface;

namespace {

// Fills w x h bytes from a linear congruential generator whose state wraps modulo 2^32, so a seed
// gives the same sample on each run. A byte is bits 16 to 23 of the state, because the low bits of
// such a generator repeat after short periods. The stored checksums further down depend on these
// constants and on the shift.
std::vector<std::uint8_t> pattern(int w, int h, unsigned seed)
{
    std::vector<std::uint8_t> v(size_t(w) * h);
    unsigned s = seed;
    for (auto& b : v) {
        s = s * 1103515245u + 12345u;
        b = std::uint8_t((s >> 16) & 0xFF);
    }
    return v;
}

} // namespace

// An image of aw x ah and a template of tw x th, which must fit inside it: the result has aw - tw
// + 1 by ah - th + 1 placements. For 37 x 23 and 9 x 5 that is 29 x 19.
struct CorrCase {
    int aw, ah, tw, th;
};

class FftCorrelation : public ::testing::TestWithParam<CorrCase> {};

TEST_P(FftCorrelation, EqualsBruteForce)
{
    const CorrCase c = GetParam();
    // Both arrays hold whole numbers from 0 to 255, so the products and sums of the reference are
    // exact in double and the tolerance has only the transform's rounding to absorb.
    std::vector<float> a(size_t(c.aw) * c.ah), t(size_t(c.tw) * c.th);
    unsigned s = 7;
    for (auto& v : a) {
        s = s * 1664525u + 1013904223u;
        v = float((s >> 8) % 256);
    }
    for (auto& v : t) {
        s = s * 1664525u + 1013904223u;
        v = float((s >> 8) % 256);
    }
    const int cw = c.aw - c.tw + 1, ch = c.ah - c.th + 1;
    std::vector<double> r(size_t(cw) * ch);
    Surface::correlateFft(a.data(), c.aw, c.ah, t.data(), c.tw, c.th, r.data());
    for (int sy = 0; sy < ch; ++sy)
        for (int sx = 0; sx < cw; ++sx) {
            double ref = 0;
            for (int y = 0; y < c.th; ++y)
                for (int x = 0; x < c.tw; ++x)
                    ref += double(a[size_t(sy + y) * c.aw + sx + x]) * t[size_t(y) * c.tw + x];
            // The tolerance is relative, with a floor of 1e-6 so that a sum near zero need not be
            // matched exactly. A sum of 5,000,000 allows an error of 5.
            ASSERT_NEAR(r[size_t(sy) * cw + sx], ref, 1e-6 * std::max(1.0, ref)) << sx << "," << sy;
        }
}

INSTANTIATE_TEST_SUITE_P(Sizes, FftCorrelation,
                         ::testing::Values(CorrCase{16, 16, 4, 4}, CorrCase{37, 23, 9, 5}, CorrCase{64, 17, 16, 17},
                                           CorrCase{1, 1, 1, 1}, CorrCase{50, 3, 12, 1}));

namespace {

// The transform as first written: the butterflies of each block step the
// stage's root from 1, and the columns go one at a time. The transforms
// must give these bits exactly (the canvas's heights, and so the
// paintings, depend on every rounding).
void referenceFft1d(std::complex<double>* a, int n, int sign)
{
    if (n <= 1)
        return;
    // Puts the elements in bit-reversed order, with j counting upwards from its top bit while i
    // counts normally. For n = 8, i = 1 gives j = 4 and swaps the two; at i = 4, j is 1, and the
    // test i < j keeps the pair from being swapped back. This needs n to be a power of two.
    for (int i = 1, j = 0; i < n; ++i) {
        int bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    const double pi = 3.14159265358979323846;
    for (int len = 2; len <= n; len <<= 1) {
        const double ang = sign * 2.0 * pi / len;
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        const int half = len >> 1;
        for (int i = 0; i < n; i += len) {
            // The factor is multiplied up step by step, so its rounding error builds along the
            // block. Taking each factor straight from cos and sin would be closer to the true
            // value but would give other bits.
            std::complex<double> w(1.0, 0.0);
            for (int k = 0; k < half; ++k) {
                const std::complex<double> u = a[i + k];
                const std::complex<double> v = a[i + k + half] * w;
                a[i + k] = u + v;
                a[i + k + half] = u - v;
                w *= wl;
            }
        }
    }
}

// Transforms the P rows of length Q in place, then copies out each column, transforms it and
// copies it back. Rows must go before columns: the other order is equal in exact arithmetic but
// rounds differently.
void referenceFft2d(std::complex<double>* data, int P, int Q, int sign)
{
    for (int r = 0; r < P; ++r)
        referenceFft1d(data + size_t(r) * Q, Q, sign);
    std::vector<std::complex<double>> column(static_cast<size_t>(P));
    for (int c = 0; c < Q && P > 1; ++c) {
        for (int r = 0; r < P; ++r)
            column[size_t(r)] = data[size_t(r) * Q + c];
        referenceFft1d(column.data(), P, sign);
        for (int r = 0; r < P; ++r)
            data[size_t(r) * Q + c] = column[size_t(r)];
    }
}

// Compares the bytes rather than the values, because == takes 0.0 and -0.0 as equal and would let
// a lost sign through.
bool sameBits(std::vector<std::complex<double>> const& a, std::vector<std::complex<double>> const& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

} // namespace

// Sizes from 1 to 512 each way, rows and columns of other lengths, both
// directions, values like the synthesis's (bytes, their squares, zeros and
// negative zeros) and random ones; transforms of several sizes in turn on
// one thread, as a synthesis alternates its two.
TEST(Fft2D, GivesTheBitsOfTheTransformAsFirstWritten)
{
    struct Case {
        int P, Q;
    };
    const Case cases[] = { { 1, 1 }, { 1, 8 }, { 8, 1 }, { 2, 2 }, { 4, 32 }, { 32, 4 }, { 16, 16 }, { 64, 128 },
        { 128, 64 }, { 256, 256 }, { 512, 8 }, { 8, 512 }, { 2, 512 }, { 512, 512 } };
    // The generator is made once, outside the loops, so the second round meets the same sizes with
    // new data.
    std::mt19937 rng(11);
    for (int round = 0; round < 2; ++round)
        for (Case const& c : cases)
            for (int sign : { +1, -1 }) {
                SCOPED_TRACE(testing::Message() << c.P << " x " << c.Q << " sign " << sign << " round " << round);
                std::vector<std::complex<double>> data(size_t(c.P) * c.Q);
                for (size_t i = 0; i < data.size(); ++i) {
                    switch (rng() % 4) {
                    case 0:
                        data[i] = { double(rng() % 256), 0.0 };
                        break;
                    case 1:
                        data[i] = { double(rng() % 256) * double(rng() % 256), -0.0 };
                        break;
                    case 2:
                        data[i] = { -0.0, 0.0 };
                        break;
                    default:
                        // The real part lies between -2000 and 2096 and the imaginary part between
                        // 0 and 256, with fraction bits that make the sums round.
                        data[i] = { std::ldexp(double(rng()), -20) - 2000.0, std::ldexp(double(rng()), -24) };
                    }
                }
                auto expected = data;
                referenceFft2d(expected.data(), c.P, c.Q, sign);
                std::vector<std::complex<double>> scratch;
                Surface::fft2d(data.data(), c.P, c.Q, sign, scratch);
                ASSERT_TRUE(sameBits(data, expected));

                // One row alone, as the one-dimensional transform.
                std::vector<std::complex<double>> row(data.begin(), data.begin() + c.Q), rowExpected = row;
                referenceFft1d(rowExpected.data(), c.Q, sign);
                Surface::fft1d(row.data(), c.Q, sign);
                ASSERT_TRUE(sameBits(row, rowExpected));
            }
}

TEST(Fft2D, RoundTripScalesByTheSize)
{
    // Neither direction divides by the element count, so going forth and back multiplies each
    // value by 8 x 4 = 32: a real part of 6 returns as about 192.
    std::vector<std::complex<double>> d(8 * 4), orig;
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = {double(i % 7), double(i % 3)};
    orig = d;
    std::vector<std::complex<double>> scratch;
    Surface::fft2d(d.data(), 8, 4, +1, scratch);
    Surface::fft2d(d.data(), 8, 4, -1, scratch);
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_NEAR(d[i].real(), orig[i].real() * 32, 1e-9);
        EXPECT_NEAR(d[i].imag(), orig[i].imag() * 32, 1e-9);
    }
}

TEST(TextureBuild, LargeSampleGivesTheCentredCrop)
{
    const auto src = pattern(300, 200, 1);
    std::vector<std::uint8_t> dst(200 * 100, 0);
    // The sample is larger than the target both ways, so the result is a plain copy from the
    // middle: (300 - 200) / 2 = 50 columns and (200 - 100) / 2 = 50 rows are skipped.
    ASSERT_TRUE(TextureBuild<unsigned char>(nullptr, 300, 200, 200, 100, 64, 64, 16, 16, 2, src.data(), dst.data()));
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ(dst[size_t(y) * 200 + x], src[size_t(50 + y) * 300 + 50 + x]);
}

TEST(TextureBuild, SampleOfOneBlockRepeatsWithLinearBlends)
{
    const auto src = pattern(64, 64, 2);
    std::vector<std::uint8_t> dst(200 * 200, 0);
    ASSERT_TRUE(TextureBuild<unsigned char>(nullptr, 64, 64, 200, 200, 64, 64, 16, 16, 2, src.data(), dst.data()));
    // Replay the blending: every block comes from (0, 0), 48 pixels apart.
    std::vector<std::uint8_t> ref(200 * 200, 0);
    // With a step of 64 - 16 = 48, the last block of a row starts at 4 * 48 = 192 and only its
    // first 8 columns land in the target. Blocks must be replayed in row order, since each blends
    // over what the earlier ones left.
    for (int by = 0; by <= 200 / 48; ++by)
        for (int bx = 0; bx <= 200 / 48; ++bx)
            for (int r = 0; r < 64; ++r)
                for (int c = 0; c < 64; ++c) {
                    const int x = bx * 48 + c, y = by * 48 + r;
                    if (x >= 200 || y >= 200)
                        continue;
                    // The weight of the new block rises from 1/32 to 31/32 across the 16
                    // overlapping pixels. Blocks at the top or left edge have nothing to blend
                    // with there and keep weight 1; in a corner the smaller weight counts.
                    const float wy = (by > 0 && r < 16) ? (r + 0.5f) / 16 : 1.0f;
                    const float wx = (bx > 0 && c < 16) ? (c + 0.5f) / 16 : 1.0f;
                    const float w = std::min(wx, wy);
                    const std::uint8_t v = src[size_t(r) * 64 + c];
                    std::uint8_t& d = ref[size_t(y) * 200 + x];
                    // Adding 0.5 before the cast rounds to nearest. With v = 200, d = 100 and w =
                    // 1/32 the sum is 103.125, stored as 103.
                    d = w >= 1 ? v : std::uint8_t(v * w + d * (1 - w) + 0.5f);
                }
    EXPECT_EQ(dst, ref);
}

struct SynthCase {
    int sw, sh, dw, dh, block, overlap, levels;
};

class TextureSynthesis : public ::testing::TestWithParam<SynthCase> {};

TEST_P(TextureSynthesis, DeterministicAndStartsWithTheTopLeftBlock)
{
    const SynthCase c = GetParam();
    const auto src = pattern(c.sw, c.sh, 3);
    std::vector<std::uint8_t> a(size_t(c.dw) * c.dh, 0), b(a.size(), 0);
    ASSERT_TRUE(TextureBuild<unsigned char>(nullptr, c.sw, c.sh, c.dw, c.dh, c.block, c.block, c.overlap, c.overlap,
                                            c.levels, src.data(), a.data()));
    ASSERT_TRUE(TextureBuild<unsigned char>(nullptr, c.sw, c.sh, c.dw, c.dh, c.block, c.block, c.overlap, c.overlap,
                                            c.levels, src.data(), b.data()));
    EXPECT_EQ(a, b);
    // Only the part of the first block that no neighbour blends into can be compared with the
    // sample, 48 x 48 pixels for a block of 64 and an overlap of 16. The target's size caps it
    // when the target is smaller.
    for (int y = 0; y < std::min(c.block - c.overlap, c.dh); ++y)
        for (int x = 0; x < std::min(c.block - c.overlap, c.dw); ++x)
            ASSERT_EQ(a[size_t(y) * c.dw + x], src[size_t(y) * c.sw + x]);
}

// The third shape is as wide as its block, leaving one horizontal position but three vertical
// ones. The fourth has a target narrower than the sample yet taller.
INSTANTIATE_TEST_SUITE_P(Shapes, TextureSynthesis,
                         ::testing::Values(SynthCase{100, 100, 300, 250, 64, 16, 2},
                                           SynthCase{300, 300, 500, 700, 75, 19, 2},
                                           SynthCase{10, 12, 50, 40, 10, 3, 2},
                                           SynthCase{128, 80, 81, 300, 64, 16, 3}));

struct OrderCase {
    int sw, sh, dw, dh, bw, bh, ow, oh, levels;
    std::uint64_t checksum;
};

class TextureBlockOrder : public ::testing::TestWithParam<OrderCase> {};

// The blocks are laid in waves on several threads; the texture must be the
// one laid block after block in row order, whose checksums (FNV-1a of the
// bytes) are kept here. Overlaps of half a block and more make a window
// reach past its neighbours.
TEST_P(TextureBlockOrder, SameAsLaidOneBlockAfterTheOther)
{
    const OrderCase c = GetParam();
    const auto src = pattern(c.sw, c.sh, 5);
    // Each worker count starts with a cleared target and a new hash, and all three must meet the
    // same checksum, so a result that depends on scheduling shows up as a mismatch.
    for (int workers : {1, 3, 8}) {
        ThreadPool::instance().setWorkerCount(workers);
        std::vector<std::uint8_t> dst(size_t(c.dw) * c.dh, 0);
        ASSERT_TRUE(TextureBuild<unsigned char>(nullptr, c.sw, c.sh, c.dw, c.dh, c.bw, c.bh, c.ow, c.oh, c.levels,
                                                src.data(), dst.data()));
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint8_t b : dst) {
            h ^= b;
            h *= 1099511628211ull;
        }
        EXPECT_EQ(h, c.checksum) << workers << " workers";
    }
    // The pool outlives this test, so a count of 8 would otherwise carry over to the tests that
    // run after it.
    ThreadPool::instance().setWorkerCount(0);
}

// The step between blocks is block minus overlap. In the fourth shape it is 12 - 9 = 3 columns, so
// a block overlaps three earlier ones in its row; in the sixth it is a single pixel both ways.
INSTANTIATE_TEST_SUITE_P(Shapes, TextureBlockOrder,
                         ::testing::Values(OrderCase{100, 100, 300, 250, 64, 64, 16, 16, 2, 0x3c5c50a3124ab81full},
                                           OrderCase{300, 300, 500, 700, 75, 75, 19, 19, 2, 0xb2977f1268354b8eull},
                                           OrderCase{128, 80, 81, 300, 64, 64, 16, 16, 3, 0x3e08c9cbbe4b1e51ull},
                                           OrderCase{40, 30, 150, 120, 12, 8, 9, 2, 1, 0xa30b708c526d485dull},
                                           OrderCase{40, 40, 130, 140, 10, 16, 5, 12, 1, 0x518a7aec60faad1bull},
                                           OrderCase{20, 20, 97, 61, 6, 6, 5, 5, 0, 0x7a7501be7bdea71full},
                                           OrderCase{64, 48, 200, 190, 32, 24, 16, 12, 2, 0x5391f2dab65011edull}));

TEST(TextureBuild, RefusesBrokenPreconditions)
{
    const auto src = pattern(16, 16, 4);
    // The target is filled with 7 so that a refused call can be seen to have written nothing.
    std::vector<std::uint8_t> dst(40 * 40, 7);
    // First a block of 32 that doesn't fit in a sample of 16, then an overlap as large as the
    // block, which would leave a step of 0.
    EXPECT_FALSE(TextureBuild<unsigned char>(nullptr, 16, 16, 40, 40, 32, 32, 4, 4, 1, src.data(), dst.data()));
    EXPECT_FALSE(TextureBuild<unsigned char>(nullptr, 16, 16, 40, 40, 8, 8, 8, 8, 1, src.data(), dst.data()));
    for (auto v : dst)
        ASSERT_EQ(v, 7);
}

// A cancelled build stops between its waves and says so.
TEST(TextureBuild, CancelledBuildStops)
{
    const auto src = pattern(64, 64, 2);
    std::vector<std::uint8_t> dst(200 * 200, 0);
    DataStorage::ProgressData progress;
    progress.setCanceled(true);
    EXPECT_FALSE(TextureBuild<unsigned char>(&progress, 64, 64, 200, 200, 64, 64, 16, 16, 2, src.data(), dst.data()));
    // The same build with a progress object that isn't cancelled must succeed, which ties the
    // failure above to the cancel flag and not to the arguments.
    DataStorage::ProgressData running;
    EXPECT_TRUE(TextureBuild<unsigned char>(&running, 64, 64, 200, 200, 64, 64, 16, 16, 2, src.data(), dst.data()));
}
