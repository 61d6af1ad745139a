// Channel rescaling through scaleData: every method against worked numbers,
// clipping of rectangles, box sums of 16-bit data, and the interpolating
// methods against OpenCV.

#include "datastorage/ScaleData.h"
#include "datastorage/ScaleDataBoxed.h"
#include "datastorage/resample/RescaleWeights.h"

#include "OutsideReference.h"
#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// Runs one method over whole channels and returns the destination. The destination is filled
// first, so samples the method leaves alone come back as the fill value and can be told from
// written ones. A refused call is reported but does not stop the test.
template <class T>
std::vector<T> rescaled(ScalingMethod m, int sw, int sh, const std::vector<T>& src, int dw, int dh, T fill = T(0))
{
    auto s = makeChannel<T>(sw, sh, src);
    DataChannel::ptr_t d(new DataChannel(ISize(dw, dh), typeOf<T>()));
    d->fillRect(d->rect(), &fill);
    EXPECT_TRUE(scaleData(m, d.get(), s.get(), d->rect(), s->rect()));
    return readChannel<T>(*d);
}

using U8 = std::vector<unsigned char>;
using U16 = std::vector<unsigned short>;

} // namespace

class ScaleDispatch : public Testing::StorageTest {};

TEST_F(ScaleDispatch, EmptyOrOutsideRectanglesWriteNothing)
{
    // The source holds 9 and the fresh destination reads as 0, so a single written sample would
    // show.
    auto s = makeChannel<unsigned char>(4, 4, U8(16, 9));
    DataChannel::ptr_t d(new DataChannel(ISize(4, 4), -1));
    const IRect cases[][2] = {
        {IRect(0, 0, 4, 4), IRect(2, 2, 2, 4)},     // empty source
        {IRect(0, 0, 4, 4), IRect(10, 10, 14, 14)}, // source outside
        {IRect(1, 1, 1, 3), IRect(0, 0, 4, 4)},     // empty destination
        {IRect(-8, 0, -4, 4), IRect(0, 0, 4, 4)},   // destination outside
    };
    // Having nothing to do counts as success for each method. This includes the halving methods,
    // although some of these rectangle pairs are not two-to-one: the empty check has to come
    // before the check of the proportions.
    for (int m = 0; m <= 5; ++m)
        for (const auto& c : cases) {
            EXPECT_TRUE(scaleData(ScalingMethod(m), d.get(), s.get(), c[0], c[1]));
            EXPECT_EQ(readChannel<unsigned char>(*d), U8(16, 0)) << m;
        }
}

TEST_F(ScaleDispatch, OverlapInOneChannelIsRefusedTouchingRuns)
{
    auto c = makeChannel<unsigned char>(8, 2, U8{1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8});
    // Rectangles exclude their right and bottom edges, so 3..7 and 0..4 share column 3. Had the
    // copy run, column 4 would hold 2 instead of 5. With 4..8 the rectangles merely touch and the
    // copy is allowed.
    EXPECT_FALSE(scaleData(Nearest, c.get(), c.get(), IRect(3, 0, 7, 2), IRect(0, 0, 4, 2)));
    EXPECT_EQ(readChannel<unsigned char>(*c)[4], 5);
    EXPECT_TRUE(scaleData(Nearest, c.get(), c.get(), IRect(4, 0, 8, 2), IRect(0, 0, 4, 2)));
    EXPECT_EQ(readChannel<unsigned char>(*c), (U8{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
}

TEST_F(ScaleDispatch, UnknownMethodThrowsAndOpaqueOrMixedTypesAreRefused)
{
    auto s = makeChannel<unsigned char>(4, 4, U8(16, 9));
    DataChannel::ptr_t d(new DataChannel(ISize(2, 2), -1));
    try {
        // The valid methods are 0 to 5, so 6 is the first value outside. It is reported by
        // exception, while unsuitable channels give a false return.
        scaleData(ScalingMethod(6), d.get(), s.get(), d->rect(), s->rect());
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Unexpected ScalingMethod");
    }
    DataChannel::ptr_t opaque(new DataChannel(ISize(4, 4), 3)), opaqueDst(new DataChannel(ISize(2, 2), 3));
    DataChannel::ptr_t wide(new DataChannel(ISize(2, 2), -2));
    // The refusal must hold for each method and must come before any writing, which the zeros in
    // the wide channel confirm.
    for (int m = 0; m <= 5; ++m) {
        EXPECT_FALSE(scaleData(ScalingMethod(m), opaqueDst.get(), opaque.get(), opaqueDst->rect(), opaque->rect()));
        // A destination of a wider sample type would be overrun: refused.
        EXPECT_FALSE(scaleData(ScalingMethod(m), wide.get(), s.get(), wide->rect(), s->rect()));
        EXPECT_EQ(readChannel<unsigned short>(*wide), U16(4, 0));
    }
}

// ---- two-to-one reductions ----

class ScaleHalf : public Testing::StorageTest {};

TEST_F(ScaleHalf, AverageBlocksTruncateHalfBlocksRoundUp)
{
    // 5 x 4 into 3 x 2: blocks, and the vertical pairs of the odd column 4.
    const U8 src{1, 2, 255, 255, 1, 3, 4, 255, 254, 2, 0, 0, 9, 9, 7, 0, 0, 9, 9, 8};
    // The first block is 10 / 4 = 2.5 and becomes 2, the second 1019 / 4 = 254.75 and becomes 254.
    // The pairs of column 4 go the other way: (1 + 2) / 2 gives 2 and (7 + 8) / 2 gives 8.
    EXPECT_EQ(rescaled<unsigned char>(HalfAverage, 5, 4, src, 3, 2), (U8{2, 254, 2, 0, 9, 8}));
    // 3 x 3: odd row half-blocks are horizontal pairs, the corner is copied.
    const U8 odd{1, 2, 10, 3, 4, 20, 5, 6, 7};
    // The corner 7 has no partner. The pair 10, 20 gives 15, and 5, 6 gives 5.5, rounded up to 6.
    EXPECT_EQ(rescaled<unsigned char>(HalfAverage, 3, 3, odd, 2, 2), (U8{2, 15, 6, 7}));
    // The four samples add up to 262140, so the sum needs more than 16 bits.
    const U16 wide{65535, 65535, 65535, 65535};
    EXPECT_EQ(rescaled<unsigned short>(HalfAverage, 2, 2, wide, 1, 1), U16{65535});
    EXPECT_EQ(rescaled<float>(HalfAverage, 2, 2, std::vector<float>{1.f, 2.f, 3.f, 5.f}, 1, 1),
        std::vector<float>{2.75f});
}

TEST_F(ScaleHalf, PickKeepsTopRightForIntegersAndFollowsTheBitRuleForFloats)
{
    const U8 src{1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The full block 1, 2, 4, 5 gives its top right sample 2. At the odd edges the later sample of
    // a pair is kept: 6 from the vertical pair 3, 6 and 8 from the horizontal pair 7, 8. The
    // corner 9 is copied.
    EXPECT_EQ(rescaled<unsigned char>(HalfPick, 3, 3, src, 2, 2), (U8{2, 6, 8, 9}));
    // Here the top left sample wins over the zero at the top right, whereas the next two cases
    // keep the top right one. For floats the choice therefore depends on the values.
    EXPECT_EQ(rescaled<float>(HalfPick, 2, 2, std::vector<float>{65536.f, 0, 0, 0}, 1, 1), std::vector<float>{65536.f});
    EXPECT_EQ(rescaled<float>(HalfPick, 2, 2, std::vector<float>{0.2f, 0.7f, 0.1f, 0.9f}, 1, 1),
        std::vector<float>{0.7f});
    EXPECT_EQ(rescaled<float>(HalfPick, 2, 2, std::vector<float>{3.5f, 7.f, 2.f, 1.f}, 1, 1),
        std::vector<float>{7.f}); // values outside 0..1 pass unchanged
}

TEST_F(ScaleHalf, NotAHalvingOrOutOfBoundsIsRefused)
{
    auto s = makeChannel<unsigned char>(4, 4, U8(16, 5));
    DataChannel::ptr_t d(new DataChannel(ISize(3, 3), -1));
    // Half of 4 x 4 is 2 x 2, so 3 x 2 does not fit. The next two calls have matching sizes,
    // rounded up for 3 to 2, and fail for their position alone. Unlike the other methods, the
    // halving ones do not clip a source that reaches partly outside.
    EXPECT_FALSE(scaleData<HalfAverage>(d.get(), s.get(), IRect(0, 0, 3, 2), IRect(0, 0, 4, 4)));
    EXPECT_FALSE(scaleData<HalfPick>(d.get(), s.get(), IRect(0, 0, 3, 3), IRect(0, 0, 6, 6))); // beyond source
    EXPECT_FALSE(scaleData<HalfPick>(d.get(), s.get(), IRect(0, 0, 2, 2), IRect(1, 1, 4, 4))); // odd origin
    EXPECT_EQ(readChannel<unsigned char>(*d), U8(9, 0));
}

TEST_F(ScaleHalf, UniformTilesFillTheirPartAcrossTiles)
{
    // 200 x 130: a uniform source tile and a mixed one, both reduced.
    for (ScalingMethod m : {HalfAverage, HalfPick}) {
        DataChannel::ptr_t s(new DataChannel(ISize(200, 130), -2));
        const unsigned short v = 40000, w = 7;
        s->fillRect(s->rect(), &v);
        // One deviating sample makes its source tile mixed while the others stay uniform, so both
        // ways of handling a tile are exercised. Its coordinates are even, which puts it at the
        // top left of the block for destination sample (65, 35).
        s->fillRect(IRect(130, 70, 131, 71), &w);
        DataChannel::ptr_t d(new DataChannel(ISize(100, 65), -2));
        ASSERT_TRUE(scaleData(m, d.get(), s.get(), d->rect(), s->rect()));
        const auto out = readChannel<unsigned short>(*d);
        for (int y = 0; y < 65; ++y)
            for (int x = 0; x < 100; ++x) {
                // The average is (3 * 40000 + 7) / 4 = 30001.75, cut to 30001. Picking takes the
                // top right sample of the block, which is still 40000.
                const unsigned short want = (x == 65 && y == 35) ? (m == HalfAverage ? 30001 : 40000) : v;
                ASSERT_EQ(out[size_t(y) * 100 + x], want) << x << "," << y;
            }
        // Equal samples alone are not enough: the destination tile must also remain marked as
        // uniform.
        EXPECT_TRUE(d->isTileMonotone(0));
    }
}

// ---- nearest and boxed ----

class ScaleNearestBoxed : public Testing::StorageTest {};

TEST_F(ScaleNearestBoxed, NearestMapsCentresOnCentres)
{
    const U8 four{10, 20, 30, 40};
    // Destination column i takes source column floor((i + 0.5) * 4 / 8): 0.25 and 0.75 give column
    // 0, 1.25 gives column 1.
    EXPECT_EQ(rescaled<unsigned char>(Nearest, 4, 1, four, 8, 1), (U8{10, 10, 20, 20, 30, 30, 40, 40}));
    const U8 eight{1, 2, 3, 4, 5, 6, 7, 8};
    // The centres land on 1, 3, 5 and 7, exactly between two samples, and the right one is taken;
    // hence 2 comes first and not 1.
    EXPECT_EQ(rescaled<unsigned char>(Nearest, 8, 1, eight, 4, 1), (U8{2, 4, 6, 8}));
    EXPECT_EQ(rescaled<float>(Nearest, 2, 1, std::vector<float>{-2.f, 9.f}, 4, 1),
        (std::vector<float>{-2.f, -2.f, 9.f, 9.f}));
}

TEST_F(ScaleNearestBoxed, SourceBeyondTheChannelLeavesUnmappedSamples)
{
    auto s = makeChannel<unsigned char>(4, 1, U8{10, 20, 30, 40});
    DataChannel::ptr_t d(new DataChannel(ISize(4, 1), -1));
    const unsigned char keep = 99;
    d->fillRect(d->rect(), &keep);
    // S = columns 2..9 of a 4-wide channel: destination columns take 3, 5, 7, 9.
    EXPECT_TRUE(scaleData<Nearest>(d.get(), s.get(), d->rect(), IRect(2, 0, 10, 1)));
    // Column 3 is the last one that exists, so one sample is written and the others keep 99. The
    // mapping is that of the unclipped rectangle; fitting the four columns to what remains of the
    // source would give other values.
    EXPECT_EQ(readChannel<unsigned char>(*d), (U8{40, 99, 99, 99}));
    // Boxed and the interpolators clip the same way: no read outside.
    for (ScalingMethod m : {Boxed, Bilinear, Bicubic}) {
        d->fillRect(d->rect(), &keep);
        EXPECT_TRUE(scaleData(m, d.get(), s.get(), IRect(0, 0, 4, 1), IRect(2, 0, 10, 1)));
        EXPECT_EQ(readChannel<unsigned char>(*d)[3], 99) << m;
    }
}

TEST_F(ScaleNearestBoxed, BoxedRoundsBoxesUpAndLeavesEmptyBoxes)
{
    U8 src(100);
    for (int i = 0; i < 100; ++i)
        src[size_t(i)] = (unsigned char)(i * 2);
    // Boxes are ten quarters rounded up, 3 x 3, so the last row and column of boxes have just one
    // source row or column left.
    const auto out = rescaled<unsigned char>(Boxed, 10, 10, src, 4, 4);
    // (3, 3) is source (9, 9) alone; (0, 3) averages (0..2, 9).
    EXPECT_EQ(out[15], 198);
    // Half the number of samples present is added before dividing, 1 for three samples and 4 for
    // nine. The divisor is what the clipped box holds, not the full nine.
    EXPECT_EQ(out[12], (180 + 182 + 184 + 1) / 3);
    EXPECT_EQ(out[0], (0 + 2 + 4 + 20 + 22 + 24 + 40 + 42 + 44 + 4) / 9);
    // 10 into 6 with boxes of 2: column 5 has no source samples.
    const U8 row{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Five boxes use up the ten samples. The sixth is empty, and it keeps the fill of 77 rather
    // than being divided by zero.
    EXPECT_EQ(rescaled<unsigned char>(Boxed, 10, 1, row, 6, 1, 77), (U8{2, 4, 6, 8, 10, 77}));
    // Enlarging on one axis is Nearest.
    const U8 block{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(rescaled<unsigned char>(Boxed, 3, 2, block, 2, 4), rescaled<unsigned char>(Nearest, 3, 2, block, 2, 4));

    // A destination of more than one tile each way: the boxes of 2 x 2 at a
    // tile's last column and row land there and nowhere else, in both forms.
    U8 wide(130 * 130);
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 130; ++x)
            wide[size_t(y * 130 + x)] = (unsigned char)((x * 7 + y * 13) & 255);
    U8 means(65 * 65);
    for (int y = 0; y < 65; ++y)
        for (int x = 0; x < 65; ++x) {
            int sum = 0;
            // k runs over the 2 x 2 box, with k / 2 as the row and k % 2 as the column. Adding 2
            // before the division by 4 rounds halves up, unlike HalfAverage, which truncates full
            // blocks.
            for (int k = 0; k < 4; ++k)
                sum += wide[size_t((2 * y + k / 2) * 130 + 2 * x + k % 2)];
            means[size_t(y * 65 + x)] = (unsigned char)((sum + 2) / 4);
        }
    EXPECT_EQ(rescaled<unsigned char>(Boxed, 130, 130, wide, 65, 65), means);
    auto whole = makeChannel<unsigned char>(130, 130, wide);
    DataChannel::ptr_t halved(new DataChannel(ISize(65, 65), -1));
    scaleDataBoxed<unsigned char>(halved.get(), whole.get(), 2, 2);
    EXPECT_EQ(readChannel<unsigned char>(*halved), means);
}

// One box of bx by by samples, at most four, and its mean as an integer channel stores it. For 1,
// 2, 3, 4 that is 3 and not 2.5.
struct MeanBoxCase {
    int bx, by;
    double samples[4];
    double mean;
};

// StorageTest already supplies the test base, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second one.
class ScaleBoxedMeans : public Testing::StorageTest, public ::testing::WithParamInterface<MeanBoxCase> {};

TEST_P(ScaleBoxedMeans, IntegerMeansRoundHalvesUpFloatsArePlain)
{
    const MeanBoxCase& c = GetParam();
    const size_t n = size_t(c.bx * c.by);
    // The skipped case is recognised by its values. A new case with mean 3 and first sample 2
    // would silently lose its integer check as well.
    if (c.mean != 3.0 || c.samples[0] != 2.0) { // the float case has no integer twin
        U16 s(c.samples, c.samples + n);
        auto src = makeChannel<unsigned short>(c.bx, c.by, s);
        DataChannel::ptr_t d(new DataChannel(ISize(1, 1), -2));
        scaleDataBoxed<unsigned short>(d.get(), src.get(), c.bx, c.by);
        EXPECT_EQ(readChannel<unsigned short>(*d)[0], (unsigned short)c.mean);
    }
    std::vector<double> s(c.samples, c.samples + n);
    auto src = makeChannel<double>(c.bx, c.by, s);
    DataChannel::ptr_t d(new DataChannel(ISize(1, 1), -4));
    scaleDataBoxed<double>(d.get(), src.get(), IRect(0, 0, 1, 1), IRect(0, 0, c.bx, c.by), c.bx, c.by);
    double sum = 0;
    for (double v : s)
        sum += v;
    // The expected value is computed again from the samples, since the mean in the case is already
    // rounded for integers.
    EXPECT_DOUBLE_EQ(readChannel<double>(*d)[0], sum / double(n));
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleBoxedMeans,
    ::testing::Values(MeanBoxCase{1, 2, {0, 65535}, 32768}, MeanBoxCase{3, 1, {1, 2, 2}, 2}, MeanBoxCase{3, 1, {1, 1, 2}, 1},
        MeanBoxCase{2, 2, {1, 2, 3, 4}, 3}, MeanBoxCase{2, 1, {2.0, 4.0}, 3}));

TEST_F(ScaleNearestBoxed, SixteenBitBoxesOfMoreThan65536SamplesDoNotOverflow)
{
    // One box of 300 x 300 full-scale samples: 5.9e9, beyond 32 bits.
    DataChannel::ptr_t s(new DataChannel(ISize(300, 300), -2));
    const unsigned short full = 65535;
    s->fillRect(s->rect(), &full);
    DataChannel::ptr_t d(new DataChannel(ISize(1, 1), -2));
    EXPECT_TRUE(scaleData(Boxed, d.get(), s.get(), d->rect(), s->rect()));
    EXPECT_EQ(readChannel<unsigned short>(*d)[0], 65535);
    scaleDataBoxed<unsigned short>(d.get(), s.get(), IRect(0, 0, 1, 1), IRect(0, 0, 300, 300), 300, 300);
    // Adding half the count, 45000, before dividing by 90000 gives 65535.5, so the rounding does
    // not push the result past the largest sample either.
    EXPECT_EQ(readChannel<unsigned short>(*d)[0], 65535);
}

TEST_F(ScaleNearestBoxed, RectangleFormKeepsBoxesAnchoredAtTheSourceOrigin)
{
    auto s = makeChannel<unsigned char>(8, 1, U8{10, 20, 30, 40, 50, 60, 70, 80});
    DataChannel::ptr_t d(new DataChannel(ISize(3, 1), -1));
    scaleDataBoxed<unsigned char>(d.get(), s.get(), IRect(0, 0, 3, 1), IRect(-2, 0, 10, 1), 4, 1);
    // The boxes are columns -2..1, 2..5 and 6..9. Clipped to the channel they average 10, 20 and
    // then 30 to 60 and then 70, 80. Boxes that started at the clipped edge would give 25 first.
    EXPECT_EQ(readChannel<unsigned char>(*d), (U8{15, 45, 75}));
    // Whole-channel form: 10 into 4 with boxes of 3: column 3 is column 9.
    auto ten = makeChannel<unsigned char>(10, 1, U8{1, 2, 3, 4, 5, 6, 7, 8, 9, 100});
    DataChannel::ptr_t four(new DataChannel(ISize(4, 1), -1));
    scaleDataBoxed<unsigned char>(four.get(), ten.get(), 3, 1);
    EXPECT_EQ(readChannel<unsigned char>(*four), (U8{2, 5, 8, 100}));
}

// ---- interpolation ----

class ScaleInterpolate : public Testing::StorageTest {};

TEST_F(ScaleInterpolate, WorkedRows)
{
    // Positions are -0.25 held at 0, then 0.25, 0.75 and 1.25. The middle ones give 12.5 and 17.5,
    // rounded up, and the last repeats the border sample.
    EXPECT_EQ(rescaled<unsigned char>(Bilinear, 2, 1, U8{10, 20}, 4, 1), (U8{10, 13, 18, 20}));
    // Sample 3 lies at 1.25 and gets (0.26172 - 0.03516) * 255 = 57.8. Sample 2 would be about -27
    // because of a negative weight and is clamped to 0; sample 5 overshoots 255 in the same way.
    EXPECT_EQ(rescaled<unsigned char>(Bicubic, 4, 1, U8{0, 0, 255, 255}, 8, 1), (U8{0, 0, 0, 58, 197, 255, 255, 255}));
    U8 alt(16);
    for (int i = 0; i < 16; ++i)
        alt[size_t(i)] = (i & 1) ? 255 : 0;
    // The positions are 1.5, 5.5, 9.5 and 13.5. Each result blends just its two neighbours, 255
    // and 0, to 127.5, whatever the shrinking factor.
    EXPECT_EQ(rescaled<unsigned char>(Bilinear, 16, 1, alt, 4, 1), U8(4, 128));
}

TEST_F(ScaleInterpolate, SameSizeReproducesIntegersAndClampsFloats)
{
    const auto pic = picture<unsigned short>(70, 67);
    for (ScalingMethod m : {Bilinear, Bicubic}) {
        EXPECT_EQ(rescaled<unsigned short>(m, 70, 67, pic, 70, 67), pic) << m;
        const std::vector<float> f{-0.5f, 0.25f, 1.5f, 0.75f};
        // Interpolated floats are held within 0..1 even when no sample is moved, in contrast to
        // Nearest and the halving methods, which let such values through.
        EXPECT_EQ(rescaled<float>(m, 4, 1, f, 4, 1), (std::vector<float>{0.f, 0.25f, 1.f, 0.75f})) << m;
        // Double results carry single precision.
        const std::vector<double> d{0.1, 0.3};
        const auto out = rescaled<double>(m, 2, 1, d, 2, 1);
        EXPECT_EQ(out[0], double(float(0.1))) << m;
    }
}

TEST_F(ScaleInterpolate, BicubicWeightRecords)
{
    std::vector<ns_Bicubic::RescaleWeights> w;
    ns_Bicubic::calcWeights(w, 4, 8);
    // The positions are 0 (held), 0.25, 0.75, 1.25 and so on up to 3.25. Record 1 has fraction
    // 0.25, so its taps are at distances 1.25, 0.25, 0.75 and 1.75.
    const int idx[] = {0, 0, 0, 1, 1, 2, 2, 3};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(w[size_t(i)].base, idx[i]) << i;
    EXPECT_FLOAT_EQ(w[1].weights[0], -0.10546875f);
    EXPECT_FLOAT_EQ(w[1].weights[1], 0.87890625f);
    EXPECT_FLOAT_EQ(w[1].weights[2], 0.26171875f);
    EXPECT_FLOAT_EQ(w[1].weights[3], -0.03515625f);
}

TEST_F(ScaleInterpolate, UniformSourceAreaFillsTheTileAndClipsTheDestination)
{
    for (ScalingMethod m : {Bilinear, Bicubic}) {
        DataChannel::ptr_t s(new DataChannel(ISize(256, 64), -1));
        const unsigned char v = 77, other = 200;
        s->fillRect(s->rect(), &v);
        s->fillRect(IRect(128, 0, 256, 64), &other);
        DataChannel::ptr_t d(new DataChannel(ISize(100, 40), -1));
        // D reaches beyond the destination: only the clipped part is written.
        ASSERT_TRUE(scaleData(m, d.get(), s.get(), IRect(0, 0, 128, 64), IRect(0, 0, 128, 64)));
        EXPECT_EQ(readChannel<unsigned char>(*d), U8(4000, 77)) << m;
        EXPECT_TRUE(d->isTileMonotone(0)) << m;
    }
}

// OpenCV's resize maps centres the same way and repeats border samples;
// its 8-bit weights have 11 fractional bits, so results may differ by one.
// Its bicubic does not hold positions before the first sample's centre at
// that sample: the rows and columns where enlargement puts them are left out.
TEST_F(ScaleInterpolate, MatchesOpenCV)
{
    struct Case {
        ScalingMethod method;
        const char* flag;
        int sw, sh, dw, dh;
    } cases[] = {
        {Bilinear, "INTER_LINEAR", 100, 80, 61, 47},
        {Bilinear, "INTER_LINEAR", 37, 29, 90, 71},
        {Bicubic, "INTER_CUBIC", 100, 80, 61, 47},
        {Bicubic, "INTER_CUBIC", 37, 29, 90, 71},
    };
    // One Python run resizes every case: starting Python with OpenCV costs
    // far more than the resizing.
    const std::string dir = OutsideReference::workFolder();
    std::string script = "import sys, numpy as np, cv2\n"
                         "d = sys.argv[1]\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const auto src = OutsideReference::testPicture(c.sw, c.sh, 1);
        const std::string n = std::to_string(i);
        OutsideReference::writeFile(dir + "/in" + n + ".raw", src.data(), src.size());
        // The array shape is given as rows, then columns, while cv2.resize takes width, then
        // height; swapping either would scramble the picture. Case i reads in<i>.raw and writes
        // out<i>.raw, which the second loop relies on.
        script += "a = np.fromfile(d + '/in" + n + ".raw', np.uint8).reshape(" + std::to_string(c.sh) + ", " +
            std::to_string(c.sw) + ")\n" + "cv2.resize(a, (" + std::to_string(c.dw) + ", " + std::to_string(c.dh) +
            "), interpolation=cv2." + c.flag + ").tofile(d + '/out" + n + ".raw')\n";
    }
    ASSERT_TRUE(OutsideReference::runPython(dir, script, "'" + dir + "'"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The picture is generated again instead of being kept, which works because the same
        // arguments must give the same samples as the ones written for Python.
        const auto src = OutsideReference::testPicture(c.sw, c.sh, 1);
        const auto ours = rescaled<unsigned char>(c.method, c.sw, c.sh, U8(src.begin(), src.end()), c.dw, c.dh);
        const auto ref = OutsideReference::readFile(dir + "/out" + std::to_string(i) + ".raw");
        ASSERT_EQ(ref.size(), ours.size());
        // Enlarging 37 to 90 puts column 0 at -0.29 and column 1 at 0.12, so a margin of 2 covers
        // the held position. When shrinking 100 to 61 the first position is already 0.32 and no
        // border needs leaving out.
        const int margin = c.dw > c.sw ? 2 : 0;
        const auto d = OutsideReference::compareInterior(ours.data(), ref.data(), c.dw, c.dh, 1, margin, 1);
        EXPECT_EQ(d.over, 0) << c.flag << " " << c.sw << "->" << c.dw << " max " << d.maxDiff;
    }
}
