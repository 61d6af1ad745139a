// Satin and colour overlay on synthetic alphas at pyramid levels 0 to 2.

#include "document/effects/ColorOverlay.h"
#include "document/effects/GaussianBlur.h"
#include "document/effects/Satin.h"

#include "EffectTestSupport.h"

#include "datastorage/ChannelsDirty.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Document;
using namespace Nuvel::EffectTesting;

namespace {

// Renders satin and colour overlay into small synthetic planes and compares the samples with
// values known beforehand or computed by a slow double-precision blur. A test builds an alpha,
// wraps a rectangle in a dirty record and passes both to renderSatin, which runs Apply once and
// returns the output plane with its bounds. Giving the output alpha a known start value separates
// pixels the effect wrote from pixels it left alone. The slow path builds a one-dimensional kernel
// first and then applies it along both axes.
const ChannelSet kRgbaSatin(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha));

struct SatinRender {
    PixelPlane out;
    IRect bounds;
};

SatinRender renderSatin(const LayerEffect& effect, const DataChannel& alpha, const ChannelsDirty& dirty,
                        const IRect& bounds, float scale, float initialAlpha = 0.0f)
{
    SatinRender r{PixelPlane(kRgbaSatin, alpha.type(), alpha.size(), PixelPlane::ProfilePtr()), bounds};
    // Replaces the alpha channel with a uniform fill before Apply runs. A test that later reads
    // this value knows the pixel was not written.
    if (initialAlpha != 0.0f)
        r.out.addChannel(chAlpha, makeChannel(alpha.width(), alpha.height(), alpha.type(),
                                              [&](int, int) { return initialAlpha; }));
    LayerEffect::BufferMgr buffers;
    std::atomic<int> cancel(0);
    // Apply takes the bounds by reference, so they live in the returned struct, where a test can
    // check whether they changed.
    effect.Apply(dirty, alpha, scale, r.out, r.bounds, cancel, buffers);
    return r;
}

ChannelsDirty dirtySatin(const IRect& r)
{
    ChannelsDirty dirty;
    dirty.Include(kRgbaSatin, r);
    return dirty;
}

TEST(SatinTest, CombineRule)
{
    // The rule is the absolute difference of the two copies, subtracted from full scale unless
    // inverted: 255 - |200 - 50| = 105. The swapped pair 50 and 200 checks that unsigned
    // subtraction does not wrap below zero.
    EXPECT_EQ(Satin::Combine<unsigned char>(200, 50, false), 105);
    EXPECT_EQ(Satin::Combine<unsigned char>(200, 50, true), 150);
    EXPECT_EQ(Satin::Combine<unsigned char>(50, 200, true), 150);
    EXPECT_EQ(Satin::Combine<unsigned short>(1000, 61000, false), 65535 - 60000);
    EXPECT_FLOAT_EQ(Satin::Combine<float>(0.25f, 0.75f, false), 0.5f);
    EXPECT_FLOAT_EQ(Satin::Combine<float>(0.25f, 0.75f, true), 0.5f);
    // Equal inputs give full satin when not inverted, so areas where both copies agree are covered
    // completely.
    EXPECT_FLOAT_EQ(Satin::Combine<float>(0.2f, 0.2f, false), 1.0f);
}

TEST(SatinTest, UnblurredCopiesAtEachLevel)
{
    for (int level : {0, 1, 2})
        for (int type : {-1, -2, -3}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " type " << type);
            const int s = 1 << level;
            const IRect sq(64 / s, 64 / s, 192 / s, 192 / s);
            const DataChannel alpha = makeChannel(256 / s, 256 / s, type,
                                                  [&](int x, int y) { return sq.contains(IPoint(x, y)) ? 1.0f : 0.0f; });
            Satin satin;
            // Size 0 leaves the copies unblurred, so samples are exactly 0 or 1 and can be
            // compared without a tolerance. Angle 0 puts the whole offset on the x axis.
            satin.rwParams().size = 0;
            satin.rwParams().angle = 0;
            const int dx = 10 / s + (level == 2 ? 1 : 0); // 10, 5, 3 (2.5 away from zero)
            const SatinRender r = renderSatin(satin, alpha, dirtySatin(alpha.rect()), sq, 1.0f / s);
            EXPECT_EQ(r.bounds, sq);
            const DataChannel& a = *r.out.channelReadOnly(chAlpha);
            const int y = sq.top + 5;
            // Starts and ends two pixels outside the square to cross its edges. At level 0 the
            // square spans 64 to 192 and dx is 10: at x = 64 one copy reads 74 (inside) and the
            // other 54 (outside), giving 0, while at x = 100 both are inside, giving 1.
            for (int x = sq.left - 2; x < sq.right + 2; ++x) {
                const bool inA = sq.contains(IPoint(x + dx, y)), inB = sq.contains(IPoint(x - dx, y));
                ASSERT_EQ(sampleAt(a, x, y), inA == inB ? 1.0f : 0.0f) << x;
            }
        }
}

// The kernel of the three box passes of a blur, built by convolution.
std::vector<double> satinBlurKernel(float sigma)
{
    // MakeValues derives the box radius and the two weights from sigma for three passes. Taking
    // them from the blur's own code means the reference differs from the effect only in how the
    // sums are done.
    Nuvel::DataStorage::ns_cltBlur::TB_AlgData d;
    Nuvel::DataStorage::ns_cltBlur::TB_AlgData2D::MakeValues(sigma, 3, d);
    std::vector<double> k(1, 1.0);
    for (int p = 0; p < 3; ++p) {
        // Each convolution lengthens the kernel by twice the radius, so it ends with 6 * radius +
        // 1 taps. The two end taps of a box weigh outerWeight alone, the inner ones outerWeight
        // plus innerWeight.
        std::vector<double> next(k.size() + 2 * d.radius, 0.0);
        for (size_t i = 0; i < k.size(); ++i)
            for (int j = -d.radius; j <= d.radius; ++j)
                next[i + j + d.radius] += k[i] * (d.outerWeight + (std::abs(j) < d.radius ? d.innerWeight : 0.0f));
        k.swap(next);
    }
    return k;
}

// The blurred alpha at (x, y), transparent beyond the plane.
double satinBlurredAt(const std::vector<float>& alpha, int w, int h, const std::vector<double>& k, int x, int y)
{
    // The kernel has an odd length, so half of it rounded down is the index of the centre tap.
    const int R = int(k.size() / 2);
    double v = 0;
    for (int j = -R; j <= R; ++j)
        for (int i = -R; i <= R; ++i) {
            const int sx = x + i, sy = y + j;
            if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                v += k[i + R] * k[j + R] * alpha[size_t(sy) * w + sx];
        }
    return v;
}

TEST(SatinTest, DefaultsMatchSlowPipeline)
{
    // A disc and a half-opaque bar, well inside the plane.
    const DataChannel alpha = makeChannel(200, 200, -3, [](int x, int y) {
        const float dx = x - 95.0f, dy = y - 100.0f;
        return dx * dx + dy * dy < 45.0f * 45.0f ? 1.0f : (x > 60 && x < 150 && y > 150 && y < 165 ? 0.5f : 0.0f);
    });
    const std::vector<float> input = readChannel(alpha, alpha.rect());
    Satin satin; // distance 10, angle 45, size 10
    // 10 pixels at 45 degrees is 7.07 on each axis, which becomes 7.
    const IPoint d = Satin::Offset(satin.Params());
    ASSERT_EQ(d, IPoint(7, 7));
    // The blur's sigma is a third of the size parameter.
    const std::vector<double> k = satinBlurKernel(10.0f / 3.0f);
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        satin.rwParams().invert = invert;
        satin.rwParams().color = ColorExchange(QColor(0, 255, 0));
        // Covers part of the disc's lower left edge and the left end of the bar, so full, half and
        // zero alpha all feed the compared pixels.
        const IRect dirtyRect(50, 120, 90, 160);
        const SatinRender r = renderSatin(satin, alpha, dirtySatin(dirtyRect), alpha.rect(), 1.0f, 0.25f);
        const DataChannel& a = *r.out.channelReadOnly(chAlpha);
        EXPECT_EQ(r.bounds, alpha.rect());
        // Every pixel of the dirty area grown by the size is rendered.
        for (int y = dirtyRect.top - 10; y < dirtyRect.bottom + 10; y += 3)
            for (int x = dirtyRect.left - 10; x < dirtyRect.right + 10; x += 2) {
                // One copy is read at +d and the other at -d. The loops skip pixels because each
                // reference value sums the full square of the kernel.
                const double va = satinBlurredAt(input, 200, 200, k, x + d.x, y + d.y);
                const double vb = satinBlurredAt(input, 200, 200, k, x - d.x, y - d.y);
                const double diff = std::fabs(va - vb);
                ASSERT_NEAR(sampleAt(a, x, y), invert ? diff : 1.0 - diff, 1e-4) << x << "," << y;
            }
        EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chGreen), dirtyRect.left, dirtyRect.top), 1.0f);
        EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chRed), dirtyRect.left, dirtyRect.top), 0.0f);
        // Beyond the reach of the three copies nothing is written.
        EXPECT_EQ(sampleAt(a, 150, 40), 0.25f);
        // The dirty area ends at 90; offset 7 and size 10 extend the reach to 107, exclusive.
        // Column 108 must therefore keep the initial 0.25.
        EXPECT_EQ(sampleAt(a, dirtyRect.right + 7 + 11, dirtyRect.top + 20), 0.25f);
    }
}

TEST(SatinTest, DistanceZeroAndInvert)
{
    const DataChannel alpha = makeChannel(128, 128, -1, [](int x, int y) { return (x / 20 + y / 30) % 2 ? 1.0f : 0.3f; });
    for (bool invert : {false, true}) {
        Satin satin;
        // With no distance both copies coincide and their difference is 0 whatever the pattern, so
        // the result is full, or empty when inverted.
        satin.rwParams().distance = 0;
        satin.rwParams().invert = invert;
        const SatinRender r = renderSatin(satin, alpha, dirtySatin(IRect(10, 10, 50, 50)), alpha.rect(), 1.0f);
        // The dirty square from 10 to 50, grown by the default size of 10, is exactly 0 to 60.
        for (float v : readChannel(*r.out.channelReadOnly(chAlpha), IRect(0, 0, 60, 60)))
            ASSERT_EQ(v, invert ? 0.0f : 1.0f);
        EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chAlpha), 100, 100), 0.0f); // outside R: untouched
    }
}

TEST(SatinTest, NoDirtyChannelAndDirtyOfColourOnly)
{
    const DataChannel alpha = makeChannel(64, 64, -1, [](int x, int) { return x < 32 ? 1.0f : 0.0f; });
    Satin satin;
    ChannelsDirty none;
    const SatinRender r = renderSatin(satin, alpha, none, alpha.rect(), 1.0f, 0.5f);
    for (float v : readChannel(*r.out.channelReadOnly(chAlpha), alpha.rect()))
        ASSERT_NEAR(v, 0.5f, 0.003f);

    ChannelsDirty dirty;
    dirty.Include(ChannelSet(1, int(chAlpha)), IRect(20, 20, 30, 30));
    satin.rwParams().size = 2;
    satin.rwParams().angle = 180; // copies at (-10, 0) and (10, 0)
    satin.EvalLayerDirty(IRect(0, 0, 64, 64), kRgbaSatin, dirty);
    EXPECT_TRUE(dirty.channels().has(chRed));
    // Horizontally the area grows by distance 10 plus size 2, from 20..30 to 8..42; vertically by
    // the size alone, to 18..32. The region of the alpha channel, which was the input, stays as it
    // was.
    EXPECT_EQ(dirty[chRed].BoundsBox(), IRect(8, 18, 42, 32));
    EXPECT_EQ(dirty[chAlpha].BoundsBox(), IRect(20, 20, 30, 30));

    Satin other;
    other.rwParams().invert = true;
    EXPECT_FALSE(Satin().IsEqualParameters(&other));
    // Clone hands over a new object that the caller must delete, hence the smart pointer.
    std::unique_ptr<Scriptable> copy(other.Clone());
    EXPECT_TRUE(other.IsEqualParameters(static_cast<LayerEffect*>(copy.get())));
}

TEST(ColorOverlayTest, FillsWholeTilesAroundTheDirtyArea)
{
    const DataChannel alpha(ISize(100, 90), -1);
    ColorOverlay overlay;
    // A single dirty pixel at (70, 10) fills its whole 64 x 64 tile, cut at the plane's width of
    // 100. The samples below test two opposite corners of that area and the neighbours just to its
    // left and below.
    const SatinRender r = renderSatin(overlay, alpha, dirtySatin(IRect(70, 10, 71, 11)), alpha.rect(), 1.0f);
    const DataChannel& a = *r.out.channelReadOnly(chAlpha);
    EXPECT_EQ(sampleAt(a, 64, 0), 1.0f);
    EXPECT_EQ(sampleAt(a, 99, 63), 1.0f);
    EXPECT_EQ(sampleAt(a, 63, 10), 0.0f);
    EXPECT_EQ(sampleAt(a, 70, 64), 0.0f);
    EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chRed), 80, 20), 1.0f);
    EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chGreen), 80, 20), 0.0f);
    EXPECT_EQ(r.bounds, alpha.rect());

    ColorOverlay half;
    half.rwParams().color = ColorExchange(QColor(0, 0, 255, 128));
    const SatinRender h = renderSatin(half, alpha, dirtySatin(IRect(0, 0, 10, 10)), alpha.rect(), 1.0f);
    EXPECT_NEAR(sampleAt(*h.out.channelReadOnly(chAlpha), 5, 5), 128 / 255.0f, 1.0f / 255);
    // A constant colour should leave the tile stored as one uniform value, not as separate pixels.
    EXPECT_TRUE(h.out.channelReadOnly(chAlpha)->isTileMonotone(0));
    EXPECT_FALSE(overlay.IsEqualParameters(&half));

    // Dirty regions without a dirty channel.
    ChannelsDirty regionsOnly;
    regionsOnly.Include(ChannelSet(1, int(chAlpha)), IRect(0, 0, 10, 10));
    // Clearing the channel again leaves nothing marked, so the output alpha has to stay at zero.
    regionsOnly.clear(ChannelSet(1, int(chAlpha)));
    const SatinRender none = renderSatin(overlay, alpha, regionsOnly, alpha.rect(), 1.0f);
    EXPECT_EQ(sampleAt(*none.out.channelReadOnly(chAlpha), 5, 5), 0.0f);
}

} // namespace

// A dirty record whose regions are set but whose set holds no channel (as a
// caller that coarsens the regions in place leaves it) paints nothing.
TEST(ColorOverlayTest, RegionsWithoutADirtyChannelPaintNothing)
{
    const DataChannel alpha(ISize(100, 90), -1);
    ChannelsDirty regionsOnly;
    // Writes the region straight into a group, bypassing Include, which would also mark a channel.
    // The two assertions confirm this mixed state before the effect sees it.
    regionsOnly.group(4) = ChannelsDirty::Region(IRect(0, 0, 10, 10));
    ASSERT_TRUE(regionsOnly.channels().isEmpty());
    ASSERT_FALSE(regionsOnly.TotalDirty().isEmpty());
    const SatinRender r = renderSatin(ColorOverlay(), alpha, regionsOnly, alpha.rect(), 1.0f);
    EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chAlpha), 5, 5), 0.0f);
    EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chRed), 5, 5), 0.0f);
}
