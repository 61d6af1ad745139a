// Affine resampling of channels: bounds of mapped rectangles, the tile walk
// and the nearest, bilinear and bicubic kernels, against worked numbers and
// OpenCV's warpAffine.

#include "datastorage/resample/AffineResample.h"

#include "OutsideReference.h"
#include "ProgressRecorder.h"
#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;
using Affine = tAffineTransform<double>;

namespace {

// Factors apply from left to right. The constructor's first two numbers say where (1, 0) goes and
// the next two where (0, 1) goes, so 90 degrees about the origin takes (1, 0) to (0, 1). The
// centre stays fixed: the first translation takes it to (0, 0) and the last brings it back.
Affine rotation(double degrees, double cx, double cy)
{
    const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
    // About (cx, cy): translate to the origin, rotate, translate back.
    return Affine::translation(-cx, -cy) * Affine(c, s, -s, c, 0, 0) * Affine::translation(cx, cy);
}

} // namespace

struct BoundsCase {
    IRect rect;
    Affine M;
    IRect expect;
};

class AffineBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(AffineBounds, WorkedRectangles)
{
    const BoundsCase c = GetParam();
    EXPECT_EQ(transformedBounds(c.rect, c.M), c.expect);
}

// Minima are truncated; maxima are truncated and gain one, so the identity turns 64 into 65 and a
// right edge of 7.5 becomes 8. In the last row 4e300 becomes 2^30 + 1: large corners are limited
// before they turn into integers.
INSTANTIATE_TEST_SUITE_P(
    Cases, AffineBounds,
    ::testing::Values(
        BoundsCase{IRect(0, 0, 64, 64), Affine(), IRect(0, 0, 65, 65)},
        // Truncation toward zero: a corner at -2.5 gives -2, not -3.
        BoundsCase{IRect(0, 0, 10, 10), Affine::translation(-2.5, 0), IRect(-2, 0, 8, 11)},
        // A maximum of 4.999995 from the top-right corner gains 1e-5: 6.
        BoundsCase{IRect(0, 0, 1, 1), Affine(4.999995, 0, 0, 1, 0, 0), IRect(0, 0, 6, 2)},
        // From the bottom-right corner it does not: 5.
        BoundsCase{IRect(0, 0, 1, 1), Affine(2.4999975, 0, 2.4999975, 1, 0, 0), IRect(0, 0, 5, 2)},
        // Non-finite corners: empty.
        BoundsCase{IRect(0, 0, 4, 4), Affine(std::numeric_limits<double>::quiet_NaN(), 0, 0, 1, 0, 0), IRect()},
        BoundsCase{IRect(0, 0, 4, 4), Affine(1e300, 0, 0, 1e300, 0, 0), IRect(0, 0, (1 << 30) + 1, (1 << 30) + 1)}));

TEST(AffineBounds, QuarterTurnSquareCoversEveryCorner)
{
    const IRect r(0, 0, 64, 64);
    const Affine M = rotation(45, 32, 32) * Affine::translation(50, 50);
    const IRect b = transformedBounds(r, M);
    const double xs[2] = {0, 64};
    for (double x : xs)
        for (double y : xs) {
            // Left and top may touch a corner, while right and bottom must lie beyond it, because
            // the rectangle is half-open.
            EXPECT_LE(b.left, M.mapX(x, y));
            EXPECT_GT(b.right, M.mapX(x, y));
            EXPECT_LE(b.top, M.mapY(x, y));
            EXPECT_GT(b.bottom, M.mapY(x, y));
        }
    // 64 sqrt(2) = 90.5 wide, widened to whole pixels.
    EXPECT_GE(b.height(), 91);
    // The corners lie 45.25 from the centre at 82, so y runs from 36.75 to 127.25. Truncation and
    // the added one give 36 to 128, a height of 92.
    EXPECT_LE(b.height(), 92);
}

class AffineChannel : public Testing::StorageTest {};

template <class T>
class AffineChannelTyped : public Testing::StorageTest {};
using SampleTypes = ::testing::Types<unsigned char, unsigned short, float>;
// typeOf gives the channel type code for T. The untyped tests write the codes as literals: -1 for
// unsigned char, -2 for unsigned short, -3 for float.
TYPED_TEST_SUITE(AffineChannelTyped, SampleTypes);

// Exact equality is possible even for the blending kernels: the centre x + 0.5 maps to itself, so
// U is the whole number x and column x has weight 1. Neighbours have weight 0, so no background
// leaks in at the borders.
TYPED_TEST(AffineChannelTyped, IdentityCopiesExactlyWithEveryKernel)
{
    using T = TypeParam;
    const int w = 150, h = 70;
    const std::vector<T> src = picture<T>(w, h);
    auto s = makeChannel(w, h, src);
    for (int method = 0; method < 3; ++method) {
        DataChannel d(ISize(w, h), typeOf<T>());
        bool ok = method == 0   ? nearestTransform<T>(*s, d, d.rect(), Affine(), nullptr, T(0))
                  : method == 1 ? bilinearTransform<T>(*s, d, d.rect(), Affine(), nullptr, T(0))
                                : bicubicTransform<T>(*s, d, d.rect(), Affine(), nullptr, T(0), false);
        EXPECT_TRUE(ok);
        EXPECT_EQ(readChannel<T>(d), src) << "method " << method;
    }
}

TYPED_TEST(AffineChannelTyped, WhollyOutsideGivesTheBackground)
{
    using T = TypeParam;
    auto s = makeChannel(20, 20, picture<T>(20, 20));
    DataChannel d(ISize(30, 30), typeOf<T>());
    // The background differs from 0, the value a new channel holds, so filled pixels can be told
    // from those left alone.
    const T bg = typeOf<T>() == -3 ? T(0.5) : T(99);
    EXPECT_TRUE(bilinearTransform<T>(*s, d, IRect(5, 5, 25, 25), Affine::translation(500, 0), nullptr, bg));
    const std::vector<T> out = readChannel<T>(d);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            EXPECT_EQ(out[size_t(y) * 30 + x], IRect(5, 5, 25, 25).contains(IPoint(x, y)) ? bg : T(0));
}

// Destination x samples U = x + 0.5, halfway between two columns: 10.5 becomes 11 and 15.5 becomes
// 16. V is exactly 0, so the row below the single source row has no weight.
TEST_F(AffineChannel, HalfPixelShiftAveragesNeighboursHalfUp)
{
    auto s = makeChannel<unsigned char>(4, 1, {10, 11, 20, 40});
    DataChannel d(ISize(3, 1), -1);
    EXPECT_TRUE(bilinearTransform<unsigned char>(*s, d, d.rect(), Affine::translation(0.5, 0), nullptr, 0));
    EXPECT_EQ(readChannel<unsigned char>(d), (std::vector<unsigned char>{11, 16, 30}));
}

// Truncation, unlike floor, sends positions between -1 and 0 to index 0. The first row and column
// therefore also serve a band of nearly one pixel outside the source, which a test for outside
// pixels has to let through.
TEST_F(AffineChannel, NearestTruncatesTowardZero)
{
    auto s = makeChannel<unsigned char>(3, 1, {10, 20, 30});
    DataChannel d(ISize(1, 1), -1);
    // Centre 0.5 maps to -0.3: column 0.
    EXPECT_TRUE(nearestTransform<unsigned char>(*s, d, d.rect(), Affine::translation(-0.8, 0), nullptr, 77));
    EXPECT_EQ(readChannel<unsigned char>(d)[0], 10);
    // To -1.2: background.
    EXPECT_TRUE(nearestTransform<unsigned char>(*s, d, d.rect(), Affine::translation(-1.7, 0), nullptr, 77));
    EXPECT_EQ(readChannel<unsigned char>(d)[0], 77);
}

TEST_F(AffineChannel, BilinearBlendsIntoTheBackgroundWithinOnePixel)
{
    const int w = 8, h = 8;
    auto s = makeChannel(w, h, std::vector<unsigned char>(size_t(w) * h, 200));
    // A null value writes 0. A uniform source would fill the rectangle with its value instead of
    // blending at the edges (see UniformSourceFillsWithOneStep).
    s->fillRect(IRect(0, 0, 1, 1), nullptr); // not uniform
    DataChannel d(ISize(12, 8), -1);
    // Shift by 2.25 columns: destination x maps to x - 2.25.
    EXPECT_TRUE(bilinearTransform<unsigned char>(*s, d, d.rect(), Affine::translation(-2.25, 0), nullptr, 0));
    const auto out = readChannel<unsigned char>(d);
    const int row = 4;
    // Destination x samples U = x + 0.5 - 2.25 - 0.5 = x - 2.25.
    EXPECT_EQ(out[row * 12 + 1], 0);   // U = -1.25: floor -2, skipped
    EXPECT_EQ(out[row * 12 + 2], 150); // U = -0.25: 0.75 of column 0, 0.25 of the background
    EXPECT_EQ(out[row * 12 + 3], 200); // U = 0.75: columns 0 and 1
    EXPECT_EQ(out[row * 12 + 9], 200);
    EXPECT_EQ(out[row * 12 + 10], 50); // U = 7.75: 0.25 of column 7
    EXPECT_EQ(out[row * 12 + 11], 0);  // floor 8 = width: skipped
}

// Next to the step between columns 7 and 8 the negative outer weights of the cubic kernel push
// results below 0 and above 1. dfOff and dfOn differ in the last argument alone: false keeps such
// values, true limits them to 0..1.
TEST_F(AffineChannel, BicubicOvershootIsClamped)
{
    const int w = 16, h = 4;
    std::vector<unsigned char> u8(size_t(w) * h);
    std::vector<float> f(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            u8[size_t(y) * w + x] = x < 8 ? 0 : 255;
            f[size_t(y) * w + x] = x < 8 ? 0.0f : 1.0f;
        }
    auto su = makeChannel(w, h, u8);
    auto sf = makeChannel(w, h, f);
    const Affine M = Affine::scaling(0.25, 1); // 4x enlargement across the edge
    DataChannel du(ISize(64, h), -1), dfOff(ISize(64, h), -3), dfOn(ISize(64, h), -3);
    EXPECT_TRUE(bicubicTransform<unsigned char>(*su, du, du.rect(), M, nullptr, 0, false));
    EXPECT_TRUE(bicubicTransform<float>(*sf, dfOff, dfOff.rect(), M, nullptr, 0.0f, false));
    EXPECT_TRUE(bicubicTransform<float>(*sf, dfOn, dfOn.rect(), M, nullptr, 0.0f, true));
    const auto ou = readChannel<unsigned char>(du);
    const auto off = readChannel<float>(dfOff);
    const auto on = readChannel<float>(dfOn);
    float lo = 0, hi = 1;
    // Offset 64 selects row 1, whose four kernel rows 0 to 3 exist. Column 8 samples U = 8.5 / 4 -
    // 0.5 = 1.625 and column 55 samples 13.375, so the taps stay within columns 0 to 15 and no
    // background enters.
    for (int x = 8; x < 56; ++x) { // away from the channel's own edges
        lo = std::min(lo, off[size_t(64 + x)]);
        hi = std::max(hi, off[size_t(64 + x)]);
        EXPECT_GE(on[size_t(64 + x)], 0.0f);
        EXPECT_LE(on[size_t(64 + x)], 1.0f);
    }
    EXPECT_LT(lo, 0.0f);
    EXPECT_GT(hi, 1.0f);
    EXPECT_EQ(*std::min_element(ou.begin() + 64 + 8, ou.begin() + 64 + 56), 0);
    EXPECT_EQ(*std::max_element(ou.begin() + 64 + 8, ou.begin() + 64 + 56), 255);
}

// The choice goes by floor(U), not by which taps exist. Floor -2 would use columns -3 to 0 and
// floor 4 uses columns 3 to 6; each set touches one real column, yet the first is skipped and the
// second computed.
TEST_F(AffineChannel, BicubicReachesOneColumnPastTheEdge)
{
    // floor(X) = -2 keeps the background although column 0 is within reach;
    // floor(X) = W still blends column W - 1 with the background.
    auto s = makeChannel<float>(4, 1, {1.0f, 1.0f, 1.0f, 0.9f});
    // The last source sample is 0.9 and not 1, which keeps the source from being uniform.
    DataChannel d(ISize(8, 1), -3);
    // Destination x samples U = x + 0.5 + t - 0.5 = x - 2.75.
    EXPECT_TRUE(bicubicTransform<float>(*s, d, d.rect(), Affine::translation(-2.75, 0), nullptr, 0.5f, false));
    const auto out = readChannel<float>(d);
    EXPECT_EQ(out[1], 0.5f); // U = -1.75: floor -2, skipped
    EXPECT_NE(out[2], 0.5f); // U = -0.75: floor -1
    EXPECT_NE(out[7], 0.5f); // U = 4.25: floor 4 = width, column 3 still reached
}

TEST_F(AffineChannel, UniformSourceFillsWithOneStep)
{
    auto s = makeChannel(100, 100, std::vector<unsigned short>(100 * 100, 1234));
    DataChannel d(ISize(128, 128), -2);
    for (int method = 0; method < 3; ++method) {
        ProgressRecorder progress;
        // The uniform shortcut ignores the outline of the source: the centre of pixel (20, 20)
        // maps to y = -0.3, above the first row, where bilinear blending would mix in the
        // background 0, yet all of R must read 1234.
        const Affine M = rotation(30, 50, 50) * Affine::translation(-10, -10);
        const IRect R(20, 20, 60, 60);
        bool ok = method == 0   ? nearestTransform<unsigned short>(*s, d, R, M, &progress, 0)
                  : method == 1 ? bilinearTransform<unsigned short>(*s, d, R, M, &progress, 0)
                                : bicubicTransform<unsigned short>(*s, d, R, M, &progress, 0, true);
        EXPECT_TRUE(ok);
        EXPECT_EQ(progress.counted, 1);
        EXPECT_EQ(progress.lastEstimate, 1);
        unsigned short v = 0;
        EXPECT_TRUE(d.isMonotone(R, &v));
        EXPECT_EQ(v, 1234);
    }
}

TEST_F(AffineChannel, UniformFootprintMakesASharedUniformTile)
{
    // Columns 0..191 uniform 50, the rest varying.
    const int w = 256, h = 256;
    std::vector<unsigned char> px = picture<unsigned char>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < 192; ++x)
            px[size_t(y) * w + x] = 50;
    auto s = makeChannel(w, h, px);
    DataChannel d(ISize(w, h), -1);
    ProgressRecorder progress;
    EXPECT_TRUE(bilinearTransform<unsigned char>(*s, d, d.rect(), Affine(), &progress, 0));
    // Tiles (1, 1) and (1, 2) have footprints grown by one pixel inside the
    // uniform area: both become the one shared uniform tile of 50.
    EXPECT_TRUE(d.isTileMonotone(d.tileIndex(1, 1)));
    // Equal pointers show that both tiles share one block of storage, which equal pixel values
    // would not.
    EXPECT_EQ(d.pointer_by_number(d.tileIndex(1, 1)), d.pointer_by_number(d.tileIndex(1, 2)));
    EXPECT_EQ(readChannel<unsigned char>(d), px);
    // Progress counts pixels here, so tiles that take the shortcut must still report their area
    // for the count to reach the estimate of 65536.
    EXPECT_EQ(progress.counted, w * h);
    EXPECT_EQ(progress.lastEstimate, w * h);
}

TEST_F(AffineChannel, RectangleOutsideTheDestinationTouchesNothing)
{
    auto s = makeChannel(20, 20, picture<unsigned char>(20, 20));
    DataChannel d(ISize(20, 20), -1);
    ProgressRecorder nearest, bilinear;
    // The first rectangle lies beyond the destination and the second has no width. Both count as
    // success, without a single progress call.
    EXPECT_TRUE(nearestTransform<unsigned char>(*s, d, IRect(30, 30, 40, 40), Affine(), &nearest, 9));
    EXPECT_TRUE(bilinearTransform<unsigned char>(*s, d, IRect(5, 5, 5, 9), Affine(), &bilinear, 9));
    EXPECT_EQ(nearest.calls, 0);
    EXPECT_EQ(bilinear.calls, 0);
    EXPECT_TRUE(d.isMonotone(nullptr));
}

TEST_F(AffineChannel, CancelStopsAfterTheFirstComputedTile)
{
    const int w = 200, h = 200;
    auto s = makeChannel(w, h, picture<float>(w, h));
    DataChannel d(ISize(w, h), -3);
    ProgressRecorder progress;
    progress.cancelAfter(0);
    // False does not mean an untouched destination: the tile in hand is finished before the cancel
    // takes effect, and it stays. Pixel (40, 40) maps to about (51.7, 31.1), inside the source, so
    // it holds a computed value.
    EXPECT_FALSE(bicubicTransform<float>(*s, d, d.rect(), rotation(10, 100, 100), &progress, 0.25f, false));
    EXPECT_EQ(progress.counted, 0);
    const auto out = readChannel<float>(d);
    EXPECT_NE(out[size_t(40) * w + 40], 0.25f) << "the first tile was computed";
    EXPECT_EQ(out[size_t(199) * w + 199], 0.25f) << "the last tile kept the background";
    // Without a progress object nothing can cancel.
    EXPECT_TRUE(bicubicTransform<float>(*s, d, d.rect(), rotation(10, 100, 100), nullptr, 0.25f, false));
}

TEST_F(AffineChannel, NearSingularMatricesAreHarmless)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    // These collapse the pixels onto nearly one point, throw them far beyond the int range, or
    // give NaN and infinity. The last maps (40, 40) to itself but moves 3e9 per pixel, more than a
    // signed 32-bit integer holds. Results are not compared; each call has to finish and return
    // true.
    const Affine cases[] = {Affine(1e-300, 0, 0, 1e-300, 0, 0),      Affine(1e300, 0, 0, 1e300, 0, 0),
                            Affine(1e12, 3e11, -7e11, 1e12, 5, 5),    Affine(nan, 0, 0, 1, 0, 0),
                            Affine(inf, 0, 0, -inf, 0, 0),            Affine(1, 0, 0, 1, 1e15, -1e15),
                            Affine(3e9, 1, 1, 3e9, -3e9 * 40, -3e9 * 40)};
    auto s = makeChannel(100, 100, picture<unsigned char>(100, 100));
    for (const Affine& M : cases) {
        DataChannel d(ISize(100, 100), -1);
        EXPECT_TRUE(nearestTransform<unsigned char>(*s, d, d.rect(), M, nullptr, 3));
        EXPECT_TRUE(bilinearTransform<unsigned char>(*s, d, d.rect(), M, nullptr, 3));
        EXPECT_TRUE(bicubicTransform<unsigned char>(*s, d, d.rect(), M, nullptr, 3, true));
    }
}

TEST_F(AffineChannel, MatchesOpenCvWarpAffine)
{
    // OpenCV's warpAffine with WARP_INVERSE_MAP samples the source at M [x y 1]
    // with pixel centres on integers; ours at M (x + 0.5, y + 0.5) - 0.5, so
    // its translation is ours plus 0.5 (m0 + m3) - 0.5 (and likewise in y).
    // Tolerance 2 levels: OpenCV quantises positions to 1/32 pixel and its
    // 8-bit weights to fixed point. Interior pixels only.
    const int w = 180, h = 140;
    std::vector<unsigned char> px(size_t(w) * h);
    // Values run from 128 - 100 = 28 to 128 + 100 + 6 = 234, so the cast to unsigned char cannot
    // overflow.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = (unsigned char)(128 + 100 * std::sin(x / 9.0) * std::cos(y / 7.0) + (x * y) % 7);
    auto s = makeChannel(w, h, px);
    const Affine M = rotation(17, 90, 70) * Affine(0.8, 0.05, -0.1, 0.9, 12, -4);
    // The matrix is applied as x' = m[0] x + m[3] y + m[6] and y' = m[1] x + m[4] y + m[7]. For
    // the identity c is 0.5 - 0.5 = 0, so both conventions agree there.
    const double c = 0.5 * (M.m[0] + M.m[3]) + M.m[6] - 0.5, f = 0.5 * (M.m[1] + M.m[4]) + M.m[7] - 0.5;
    const std::string dir = OutsideReference::workFolder();
    OutsideReference::writeFile(dir + "/src.raw", px.data(), px.size());
    char matrix[256];
    // OpenCV takes the 2 by 3 matrix row by row, hence the order 0, 3, c and 1, 4, f. Seventeen
    // significant digits carry a double through text unchanged.
    snprintf(matrix, sizeof matrix, "%.17g %.17g %.17g %.17g %.17g %.17g", M.m[0], M.m[3], c, M.m[1], M.m[4], f);
    // The script reads src.raw, so that file has to be written first. Its literals 140 and 180
    // repeat h and w and must change with them.
    ASSERT_TRUE(OutsideReference::runPython(
        dir,
        "import sys, numpy as np, cv2\n"
        "d = sys.argv[1]\n"
        "m = np.array([float(v) for v in sys.argv[2:8]]).reshape(2, 3)\n"
        "a = np.fromfile(d + '/src.raw', np.uint8).reshape(140, 180)\n"
        "fl = cv2.WARP_INVERSE_MAP\n"
        "cv2.warpAffine(a, m, (180, 140), flags=cv2.INTER_LINEAR | fl, borderValue=0).tofile(d + '/lin.raw')\n"
        "cv2.warpAffine(a, m, (180, 140), flags=cv2.INTER_CUBIC | fl, borderValue=0).tofile(d + '/cub.raw')\n",
        dir + " " + matrix));
    for (int method = 1; method <= 2; ++method) {
        const auto ref = OutsideReference::readFile(dir + (method == 1 ? "/lin.raw" : "/cub.raw"));
        ASSERT_EQ(ref.size(), px.size());
        DataChannel d(ISize(w, h), -1);
        if (method == 1)
            bilinearTransform<unsigned char>(*s, d, d.rect(), M, nullptr, 0);
        else
            bicubicTransform<unsigned char>(*s, d, d.rect(), M, nullptr, 0, true);
        const auto out = readChannel<unsigned char>(d);
        // Compare where the whole kernel lies inside the source.
        long compared = 0, over = 0;
        int maxDiff = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double X = M.mapX(x + 0.5, y + 0.5), Y = M.mapY(x + 0.5, y + 0.5);
                // X and Y still include the half pixel. At X = 3 the sample position is 2.5 with
                // cubic taps in columns 1 to 4; at X = 177 it is 176.5 with taps 175 to 178, below
                // 180. Border handling therefore cannot affect the comparison.
                if (X < 3 || Y < 3 || X > w - 3 || Y > h - 3)
                    continue;
                const int diff = std::abs(int(out[size_t(y) * w + x]) - int(ref[size_t(y) * w + x]));
                maxDiff = std::max(maxDiff, diff);
                over += diff > 2;
                ++compared;
            }
        // More than 8400 of the 25200 pixels must pass the position test; otherwise a zero count
        // of differences would prove little.
        EXPECT_GT(compared, w * h / 3);
        EXPECT_EQ(over, 0) << "method " << method << " max diff " << maxDiff;
    }
}
