// The box-filter Gaussian blur: its weights, its result against a slow
// reference of the same filter and against a true Gaussian, the uniform-tile
// shortcuts, the vector loops and the copy and cancel paths.

#include "document/effects/GaussianBlur.h"

#include "EffectTestSupport.h"

#include "datastorage/ProgressData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::EffectTesting;
using Nuvel::DataStorage::ns_cltBlur::TB_AlgData;
using Nuvel::DataStorage::ns_cltBlur::TB_AlgData2D;

namespace {

using Sigma = Nuvel::Detail::PointT<float>;

// Three passes of the extended box along one axis of a w x h image (double
// precision, edge replication).
void referencePassesBlur(std::vector<double>& img, int w, int h, const TB_AlgData& alg, bool alongX)
{
    // The image is handled one row or column at a time: n is the length of such a line and lines
    // their number. Each is copied out, filtered and written back, so both axes share the same
    // loop.
    const int n = alongX ? w : h, lines = alongX ? h : w;
    std::vector<double> line(n), out(n);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i)
            line[i] = alongX ? img[size_t(l) * w + i] : img[size_t(i) * w + l];
        for (int p = 0; p < alg.passes; ++p) {
            for (int i = 0; i < n; ++i) {
                double s = 0;
                for (int j = -alg.radius; j <= alg.radius; ++j) {
                    // Clamps the index to the line, so that index -2 reads sample 0 and index n +
                    // 1 reads sample n - 1.
                    const double v = line[std::min(std::max(i + j, 0), n - 1)];
                    // Two boxes in one sum: the outer weight counts for 2 * radius + 1 samples,
                    // the inner weight for the 2 * radius - 1 in the middle. With radius 1, inner
                    // 1/2 and outer 1/6, the kernel is 1/6, 2/3, 1/6.
                    s += alg.outerWeight * v + (std::abs(j) < alg.radius ? alg.innerWeight * v : 0.0);
                }
                out[i] = s;
            }
            // The output of one pass is the input of the next. After the last swap the result is
            // in line, which is why line is written back and not out.
            line.swap(out);
        }
        for (int i = 0; i < n; ++i)
            (alongX ? img[size_t(l) * w + i] : img[size_t(i) * w + l]) = line[i];
    }
}

std::vector<double> referenceBlur(const std::vector<float>& src, int w, int h, Sigma sigma)
{
    // Takes radius and weights from the code under test, so this reference checks the filtering
    // but not the choice of weights. The BlurWeights test covers those.
    const TB_AlgData2D alg(sigma.x, sigma.y, 3);
    std::vector<double> img(src.begin(), src.end());
    referencePassesBlur(img, w, h, alg.y, false);
    referencePassesBlur(img, w, h, alg.x, true);
    return img;
}

// A true Gaussian (sampled, normalised kernel out to 4 sigma), edge replication.
std::vector<double> trueGaussian(const std::vector<float>& src, int w, int h, float sigma)
{
    // For sigma 2 this gives R = 8 and a kernel of 17 weights. They are divided by their sum
    // below, so that a constant image keeps its value despite the cut-off tails.
    const int R = int(std::ceil(4 * sigma));
    std::vector<double> k(2 * R + 1);
    double sum = 0;
    for (int i = -R; i <= R; ++i)
        sum += k[i + R] = std::exp(-0.5 * i * i / (double(sigma) * sigma));
    for (double& v : k)
        v /= sum;
    std::vector<double> tmp(src.size()), out(src.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -R; i <= R; ++i)
                s += k[i + R] * src[size_t(std::min(std::max(y + i, 0), h - 1)) * w + x];
            // The vertical result goes to a separate buffer, because the horizontal pass must read
            // finished values and not samples it has already replaced.
            tmp[size_t(y) * w + x] = s;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double s = 0;
            for (int i = -R; i <= R; ++i)
                s += k[i + R] * tmp[size_t(y) * w + std::min(std::max(x + i, 0), w - 1)];
            out[size_t(y) * w + x] = s;
        }
    return out;
}

// Blocks of constant tiles with a disc and noise in between: both the
// shortcut and the filtered paths run.
float mixedContent(int x, int y)
{
    // Uses the tile side of 64. Tile (0, 0) is all 0, tiles (1, 0) and (0, 1) are all 1, and tile
    // (1, 1) has the sum 2 and holds most of the disc, with a pattern in steps of 1/16 around it.
    const int tx = x / 64, ty = y / 64;
    if ((tx + ty) % 3 == 0)
        return 0.0f;
    if ((tx + ty) % 3 == 1)
        return 1.0f;
    const float dx = x - 100.0f, dy = y - 90.0f;
    return dx * dx + dy * dy < 900.0f ? 0.8f : float((x * 7 + y * 13) % 17) / 16.0f;
}

// type is the channel type code: -1 for 8-bit, -2 for 16-bit and -3 for float samples. rect is the
// part to be written, with exclusive right and bottom edges.
struct BlurCase {
    const char* name;
    int type;
    Sigma sigma;
    int width, height;
    IRect rect;
};

class BlurAgainstReference : public ::testing::TestWithParam<BlurCase> {};

TEST_P(BlurAgainstReference, MatchesTheSlowFilterInsideRectOnly)
{
    const BlurCase& c = GetParam();
    const DataChannel src = makeChannel(c.width, c.height, c.type, mixedContent);
    const std::vector<float> input = readChannel(src, src.rect());
    // The value 0.25 marks the destination, so that a write outside rect can be told from a sample
    // left alone.
    DataChannel dst = makeChannel(c.width, c.height, c.type, [](int, int) { return 0.25f; });
    const IRect bounds = src.rect();
    BlurChannel(&src, &dst, c.sigma, c.rect, bounds, nullptr, false);

    // The reference blurs the whole image. That fits a smaller rect too, since bounds is the full
    // image and samples beside rect still feed the blur.
    const std::vector<double> expected = referenceBlur(input, c.width, c.height, c.sigma);
    const std::vector<float> actual = readChannel(dst, dst.rect());
    // Integer types: one step of rounding; float: single-precision running sums.
    const double tolerance = c.type == -1 ? 1.0 / 255 + 1e-6 : (c.type == -2 ? 1.0 / 65535 + 1e-6 : 1e-4);
    int outside = 0;
    double worst = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const size_t i = size_t(y) * c.width + x;
            // Outside rect the marker may be slightly off through rounding on storage: in 16 bits
            // 0.25 becomes 16384 / 65535, about 0.250004. The limit of 1e-3 lets this pass.
            if (c.rect.contains(IPoint(x, y)))
                worst = std::max(worst, std::abs(actual[i] - expected[i]));
            else if (actual[i] != 0.25f && std::abs(actual[i] - 0.25f) > 1e-3)
                ++outside;
        }
    EXPECT_LE(worst, tolerance);
    EXPECT_EQ(outside, 0) << "samples outside rect were written";
}

// No width or height is a multiple of 64, so partly filled edge tiles are covered, and the smaller
// rects start or end inside tiles. The vertical-only case has a deviation of 0 in x, where the
// filter must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, BlurAgainstReference,
    ::testing::Values(BlurCase{"u8_small", -1, Sigma(1.0f, 1.0f), 200, 190, IRect(0, 0, 200, 190)},
                      BlurCase{"u8_wide", -1, Sigma(7.5f, 3.0f), 200, 190, IRect(0, 0, 200, 190)},
                      BlurCase{"u16_rect", -2, Sigma(4.0f, 9.0f), 230, 200, IRect(37, 21, 150, 170)},
                      BlurCase{"float_rect", -3, Sigma(12.0f, 12.0f), 260, 200, IRect(70, 64, 200, 131)},
                      BlurCase{"float_vertical_only", -3, Sigma(0.0f, 5.0f), 200, 200, IRect(0, 0, 200, 200)},
                      BlurCase{"float_large", -3, Sigma(30.0f, 30.0f), 300, 280, IRect(10, 10, 290, 270)}),
    [](const ::testing::TestParamInfo<BlurCase>& info) { return std::string(info.param.name); });

TEST(BlurWeights, ExtendedBoxesMeetTheVariance)
{
    TB_AlgData one;
    // With sigma 1 the inner box is 1 sample wide and the outer 3. The weights add up to 1/2 + 3/6
    // = 1, and the variance of a pass is 1/6 * 3 * 8 / 12 = 1/3, so three passes give 1, the
    // square of sigma.
    TB_AlgData2D::MakeValues(1.0f, 3, one);
    EXPECT_EQ(one.radius, 1);
    EXPECT_FLOAT_EQ(one.innerWeight, 0.5f);
    EXPECT_FLOAT_EQ(one.outerWeight, 1.0f / 6.0f);

    TB_AlgData none;
    // A deviation of 0 yields the identity: all weight on an inner box of one sample.
    TB_AlgData2D::MakeValues(0.0f, 3, none);
    EXPECT_EQ(none.radius, 1);
    EXPECT_FLOAT_EQ(none.innerWeight, 1.0f);
    EXPECT_FLOAT_EQ(none.outerWeight, 0.0f);

    for (float sigma : {0.5f, 2.0f, 3.3f, 10.0f, 33.3f, 100.0f}) {
        SCOPED_TRACE(sigma);
        TB_AlgData d;
        TB_AlgData2D::MakeValues(sigma, 3, d);
        const int wl = 2 * d.radius - 1, wu = 2 * d.radius + 1;
        const double weight = double(d.innerWeight) * wl + double(d.outerWeight) * wu;
        // A box of w equal samples has the variance (w * w - 1) / 12. Each box counts with its
        // weight times its width, and variances of successive passes add up, hence the factor 3 in
        // the check below.
        const double variance = double(d.innerWeight) * wl * (wl * wl - 1) / 12.0 +
                                double(d.outerWeight) * wu * (wu * wu - 1) / 12.0;
        EXPECT_NEAR(weight, 1.0, 1e-5);
        EXPECT_NEAR(variance * 3, double(sigma) * sigma, 1e-4 * sigma * sigma + 1e-5);
        EXPECT_GE(d.innerWeight, 0.0f);
        EXPECT_GE(d.outerWeight, 0.0f);
        // Rounds up to whole tiles of 64: radius 64 needs one tile and radius 65 two. The reach
        // covers all three passes, so a radius of 30 spans 90 samples and needs two tiles.
        EXPECT_EQ(d.radiusTiles, (d.radius - 1) / 64 + 1);
        EXPECT_EQ(d.reachTiles, (d.radius * 3 - 1) / 64 + 1);
    }
}

TEST(BlurAgainstGaussian, CloseToATrueGaussian)
{
    // A hard-edged disc and a few bars: the worst case for a box approximation.
    const int w = 256, h = 256;
    const DataChannel src = makeChannel(w, h, -3, [](int x, int y) {
        const float dx = x - 128.0f, dy = y - 128.0f;
        return (dx * dx + dy * dy < 60.0f * 60.0f || (x / 16) % 5 == 0) ? 1.0f : 0.0f;
    });
    const std::vector<float> input = readChannel(src, src.rect());
    for (float sigma : {2.0f, 5.0f, 12.0f}) {
        SCOPED_TRACE(sigma);
        DataChannel dst(ISize(w, h), -3);
        Bluring_CLT<float>(&src, &dst, Sigma(sigma, sigma), src.rect(), src.rect(), nullptr, false);
        const std::vector<double> gauss = trueGaussian(input, w, h, sigma);
        const std::vector<float> actual = readChannel(dst, dst.rect());
        double worst = 0;
        for (size_t i = 0; i < actual.size(); ++i)
            worst = std::max(worst, std::abs(actual[i] - gauss[i]));
        // Three boxes reproduce a Gaussian within a few percent of full scale.
        EXPECT_LE(worst, 0.03);
    }
}

TEST(BlurShortcuts, UniformChannelStaysUniformTiles)
{
    for (int type : {-1, -2, -3}) {
        SCOPED_TRACE(type);
        const DataChannel src = makeChannel(300, 200, type, [](int, int) { return 0.6f; });
        DataChannel dst(ISize(300, 200), type);
        BlurChannel(&src, &dst, Sigma(20.0f, 20.0f), dst.rect(), dst.rect(), nullptr, true);
        for (int i = 0; i < dst.tileCount(); ++i)
            EXPECT_TRUE(dst.isTileMonotone(i)) << "tile " << i;
        // Compared with the stored source sample and not with 0.6, which the integer types cannot
        // hold exactly.
        EXPECT_NEAR(sampleAt(dst, 150, 100), sampleAt(src, 0, 0), 1e-6);
    }
}

TEST(BlurShortcuts, StepBetweenUniformTilesIsFiltered)
{
    // Top tile rows 0, bottom ones 1: the step must come out blurred.
    const int w = 128, h = 256;
    const DataChannel src = makeChannel(w, h, -3, [](int, int y) { return y < 128 ? 0.0f : 1.0f; });
    const std::vector<float> input = readChannel(src, src.rect());
    DataChannel dst(ISize(w, h), -3);
    Bluring_CLT<float>(&src, &dst, Sigma(6.0f, 6.0f), dst.rect(), dst.rect(), nullptr, false);
    const std::vector<double> expected = referenceBlur(input, w, h, Sigma(6.0f, 6.0f));
    const std::vector<float> actual = readChannel(dst, dst.rect());
    for (size_t i = 0; i < actual.size(); ++i)
        ASSERT_NEAR(actual[i], expected[i], 1e-4) << i;
    // Row 128 is the first row of ones, half a sample past the step, so its blurred value is just
    // above one half.
    EXPECT_NEAR(actual[size_t(128) * w + 5], 0.5, 0.05);
    // Tile row 3 starts at row 192. For sigma 6 the radius is 6, so three passes reach 18 rows up
    // to row 174, still far inside the ones; the tile must stay uniform.
    EXPECT_TRUE(dst.isTileMonotone(dst.tileIndex(0, 3)));
}

TEST(BlurShortcuts, RectResultEqualsWholeAreaResult)
{
    const DataChannel src = makeChannel(320, 260, -3, mixedContent);
    DataChannel whole(ISize(320, 260), -3), part(ISize(320, 260), -3);
    Bluring_CLT<float>(&src, &whole, Sigma(9.0f, 4.0f), whole.rect(), whole.rect(), nullptr, false);
    const IRect rect(101, 67, 203, 190);
    // Only rect shrinks while the bounds remain the whole image. Samples around rect must still
    // take part, or its border would differ from the full result.
    Bluring_CLT<float>(&src, &part, Sigma(9.0f, 4.0f), rect, whole.rect(), nullptr, false);
    const std::vector<float> a = readChannel(whole, rect), b = readChannel(part, rect);
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-5) << i;
}

TEST(BlurLoops, VectorAndScalarLoopsGiveIdenticalSamples)
{
    if (!ns_cltBlur::Check_SSEAvailable())
        GTEST_SKIP() << "no SSE on this processor";
    for (int type : {-1, -2, -3}) {
        SCOPED_TRACE(type);
        // A fixed seed gives the same noise on each run, so a failure can be repeated.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        std::vector<float> noise(250 * 170);
        for (float& v : noise)
            v = value(random);
        const DataChannel src = makeChannel(250, 170, type, [&](int x, int y) {
            // One uniform tile among the noise, so that both loop variants also meet a constant
            // area.
            return x < 64 && y < 64 ? 0.5f : noise[size_t(y) * 250 + x];
        });
        DataChannel vector(ISize(250, 170), type), scalar(ISize(250, 170), type);
        ns_cltBlur::SetVectorLoopsAllowed(true);
        ASSERT_TRUE(ns_cltBlur::VectorLoopsUsed());
        BlurChannel(&src, &vector, Sigma(3.7f, 11.2f), IRect(3, 5, 247, 169), src.rect(), nullptr, false);
        ns_cltBlur::SetVectorLoopsAllowed(false);
        ASSERT_FALSE(ns_cltBlur::VectorLoopsUsed());
        BlurChannel(&src, &scalar, Sigma(3.7f, 11.2f), IRect(3, 5, 247, 169), src.rect(), nullptr, false);
        // The switch outlives the call, so it is turned on again for the next sample type and for
        // later tests.
        ns_cltBlur::SetVectorLoopsAllowed(true);
        const std::vector<float> a = readChannel(vector, src.rect()), b = readChannel(scalar, src.rect());
        // Compares bytes without any tolerance: both loops must round alike, down to the last bit.
        // The border outside the blurred rect is included.
        EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    }
}

TEST(BlurEdges, NoSigmaCopiesRectAndInPlaceBlurWorks)
{
    const DataChannel src = makeChannel(100, 100, -1, mixedContent);
    DataChannel dst(ISize(100, 100), -1);
    // Neither deviation is positive, so there is nothing to filter and the samples in rect must
    // arrive unchanged.
    Bluring_CLT<unsigned char>(&src, &dst, Sigma(0.0f, -1.0f), IRect(10, 10, 50, 40), src.rect(), nullptr, false);
    EXPECT_EQ(readChannel(dst, IRect(10, 10, 50, 40)), readChannel(src, IRect(10, 10, 50, 40)));
    EXPECT_EQ(sampleAt(dst, 5, 5), 0.0f);

    DataChannel same = makeChannel(100, 100, -3, mixedContent);
    DataChannel other(ISize(100, 100), -3);
    // Taken before the in-place blur overwrites same. Blurring from this copy into another channel
    // gives the result that the in-place call must match exactly.
    const DataChannel copy(same);
    Bluring_CLT<float>(&copy, &other, Sigma(2.0f, 2.0f), same.rect(), same.rect(), nullptr, false);
    Bluring_CLT<float>(&same, &same, Sigma(2.0f, 2.0f), same.rect(), same.rect(), nullptr, false);
    EXPECT_EQ(readChannel(same, same.rect()), readChannel(other, other.rect()));
}

TEST(BlurEdges, BoundsReplicateTheirEdge)
{
    // Valid data only in bounds: what lies outside must not leak in.
    const DataChannel src = makeChannel(128, 128, -3, [](int x, int) { return x < 64 ? 1.0f : 0.0f; });
    DataChannel dst(ISize(128, 128), -3);
    // The bounds end at column 64, just where the source falls to 0. Column 63 must see its own
    // edge value repeated and stay 1; reading past the bounds would pull it down to about one
    // half.
    Bluring_CLT<float>(&src, &dst, Sigma(5.0f, 5.0f), IRect(0, 0, 64, 128), IRect(0, 0, 64, 128), nullptr, false);
    EXPECT_NEAR(sampleAt(dst, 63, 50), 1.0f, 1e-5);
}

TEST(BlurCancel, CancelledProgressStopsBeforeWriting)
{
    const DataChannel src = makeChannel(200, 200, -3, mixedContent);
    DataChannel dst(ISize(200, 200), -3);
    ProgressData progress;
    // Cancelled before the call, so the blur has to look at the progress before it writes its
    // first tile.
    progress.setCanceled(true);
    Bluring_CLT<float>(&src, &dst, Sigma(4.0f, 4.0f), dst.rect(), dst.rect(), &progress, false);
    for (int i = 0; i < dst.tileCount(); ++i) {
        ASSERT_TRUE(dst.isTileMonotone(i));
        // Starts at a value that cannot be right, so a read that leaves v alone fails the check
        // below.
        float v = -1;
        dst.getTileMonotoneValue(i, &v);
        EXPECT_EQ(v, 0.0f);
    }
}

} // namespace
