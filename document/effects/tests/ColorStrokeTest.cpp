// The colour stroke: its band inside, centred on and outside the contour at
// pyramid levels 0 to 2, and the alpha rule of its combiner.

#include "document/effects/ColorStroke.h"

#include "EffectTestSupport.h"

#include "datastorage/ChannelsDirty.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Document;
using namespace Nuvel::EffectTesting;

namespace {

// The output plane and the dirty area both use this set, so the effect is told that each channel
// it can write needs drawing.
const ChannelSet kRgbaStroke(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha));

// What one run of the effect leaves behind. bounds goes into Apply as the content rectangle and
// comes back widened by the effect, so it has to be kept beside the plane.
struct StrokeRender {
    PixelPlane out;
    IRect bounds;
};

// Runs the effect once over the whole of alpha. scale is the size of the pyramid level, for
// example 0.25 at level 2, and bounds must already be in that level's pixels.
StrokeRender renderStroke(const ColorStroke& effect, const DataChannel& alpha, const IRect& bounds, float scale)
{
    StrokeRender r{PixelPlane(kRgbaStroke, alpha.type(), alpha.size(), PixelPlane::ProfilePtr()), bounds};
    // Red starts at 0.7 so that a test reading 0 there knows that the effect wrote its own colour
    // over it.
    r.out.addChannel(chRed, makeChannel(alpha.width(), alpha.height(), alpha.type(), [](int, int) { return 0.7f; }));
    ChannelsDirty dirty;
    dirty.Include(kRgbaStroke, alpha.rect());
    LayerEffect::BufferMgr buffers;
    // Stays 0 for the whole call, so Apply has no request to stop early.
    std::atomic<int> cancel(0);
    effect.Apply(dirty, alpha, scale, r.out, r.bounds, cancel, buffers);
    return r;
}

TEST(ColorStrokeTest, InnerStrokeOfASquareAtEachLevel)
{
    for (int level : {0, 1, 2})
        for (int type : {-1, -2, -3}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " type " << type);
            const int s = 1 << level;
            // The square shrinks with the level: 64 to 192 at level 0, 16 to 48 at level 2. The
            // right and bottom edges are exclusive.
            const IRect sq(64 / s, 64 / s, 192 / s, 192 / s);
            const DataChannel alpha =
                makeChannel(256 / s, 256 / s, type, [&](int x, int y) { return sq.contains(IPoint(x, y)) ? 1.0f : 0.0f; });
            ColorStroke stroke;
            stroke.rwParams().position = 0;
            // The default size of 10 scaled to the level and rounded: 10, 5, then 2.5, which
            // becomes 3.
            const int size = level == 0 ? 10 : (level == 1 ? 5 : 3);
            const StrokeRender r = renderStroke(stroke, alpha, sq, 1.0f / s);
            const DataChannel& a = *r.out.channelReadOnly(chAlpha);
            // The middle row is far from the top and bottom bands, so only the left edge of the
            // square affects the samples read below.
            const int y = sq.top + sq.height() / 2;
            // The contour lies half a pixel outside the square's edge pixels.
            for (int x = sq.left; x < sq.left + size - 1; ++x)
                ASSERT_EQ(sampleAt(a, x, y), 1.0f) << x;
            // At level 0 columns 64 to 72 are solid and 73 is the partial one. Column 74 is left
            // unchecked, and from 75 on the stroke must be gone.
            EXPECT_GT(sampleAt(a, sq.left + size - 1, y), 0.0f); // the innermost, partly
            EXPECT_EQ(sampleAt(a, sq.left + size + 1, y), 0.0f);
            EXPECT_EQ(sampleAt(a, sq.left - 2, y), 0.0f);
            EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chRed), sq.left + 1, y), 0.0f); // black
            // The bounds grow on all four sides even though the stroke lies inside: at level 0 by
            // 11 pixels, from 64..192 to 53..203.
            EXPECT_EQ(r.bounds, sq.adjusted(-(size + 1), -(size + 1), size + 1, size + 1));
        }
}

TEST(ColorStrokeTest, CentredAndOuterBands)
{
    const IRect sq(64, 64, 192, 192);
    const DataChannel alpha = makeChannel(256, 256, -3, [&](int x, int y) { return sq.contains(IPoint(x, y)) ? 1.0f : 0.0f; });
    const int y = 128;
    // Size 10 centred: 5.5 pixels on each side of the contour, which the
    // 10 % threshold puts at x = 63.1; the spreading reaches 5 pixels from
    // the contour pixel at 64, so the outer side ends at 59.
    ColorStroke centred;
    const StrokeRender c = renderStroke(centred, alpha, sq, 1.0f);
    const DataChannel& a = *c.out.channelReadOnly(chAlpha);
    // One column of the middle row and the alpha expected there; the outer stroke further down
    // uses the same type.
    struct Expect {
        int x;
        float v;
    } centredCases[] = {{57, 0.0f}, {58, 0.0f}, {59, 1.0f}, {63, 1.0f}, {64, 1.0f}, {67, 1.0f}, {68, 0.6f}, {69, 0.0f}};
    // Inside the square the values follow 5.5 minus the distance to 63.1, clamped to 0..1: column
    // 68 is 4.9 away and gets 0.6, column 69 is 5.9 away and gets 0. Column 58 would get 0.4 by
    // that sum, but the spreading does not reach it.
    for (const Expect& e : centredCases)
        EXPECT_NEAR(sampleAt(a, e.x, y), e.v, 1e-5) << e.x;
    // Half of size 10 plus one pixel.
    EXPECT_EQ(ColorStroke::Reach(centred.Params()), 6);

    ColorStroke outer;
    // Position 2 puts the band outside the contour; 0, used above, puts it inside.
    outer.rwParams().position = 2;
    outer.rwParams().size = 4;
    const StrokeRender o = renderStroke(outer, alpha, sq, 1.0f);
    const DataChannel& b = *o.out.channelReadOnly(chAlpha);
    // Size 4 outside the contour at 63.1, and a one-pixel fringe inside.
    Expect outerCases[] = {{58, 0.0f}, {59, 0.0f}, {60, 0.9f}, {61, 1.0f}, {63, 1.0f}, {64, 0.1f}, {65, 0.0f}};
    // Outside, the value is 4 minus the distance to 63.1: column 60 is 3.1 away and gets 0.9.
    // Inside, the fringe is 1 minus the distance: column 64 is 0.9 away and keeps 0.1.
    for (const Expect& e : outerCases)
        EXPECT_NEAR(sampleAt(b, e.x, y), e.v, 1e-5) << e.x;

    ColorStroke odd;
    // A position other than 0, 1 and 2 must draw no band at all, rather than fall back to one of
    // the three.
    odd.rwParams().position = 7;
    const StrokeRender none = renderStroke(odd, alpha, sq, 1.0f);
    for (float v : readChannel(*none.out.channelReadOnly(chAlpha), alpha.rect()))
        ASSERT_EQ(v, 0.0f);
}

TEST(ColorStrokeTest, FullLayerStrokesTheImageBorderExceptOutside)
{
    // Opaque everywhere, so the only possible contour is the border of the image. Positions 0 and
    // 1 treat it as one; position 2 has no room outside it and draws nothing.
    const DataChannel full = makeChannel(128, 128, -1, [](int, int) { return 1.0f; });
    for (int position : {0, 1, 2}) {
        SCOPED_TRACE(position);
        ColorStroke stroke;
        stroke.rwParams().position = position;
        stroke.rwParams().smooth = 2;
        const StrokeRender r = renderStroke(stroke, full, full.rect(), 1.0f);
        const float edge = sampleAt(*r.out.channelReadOnly(chAlpha), 1, 64);
        if (position == 2)
            EXPECT_EQ(edge, 0.0f);
        else
            EXPECT_GT(edge, 0.5f);
        // The centre is 64 pixels from the border, far beyond a stroke of size 10 even with the
        // smoothing.
        EXPECT_EQ(sampleAt(*r.out.channelReadOnly(chAlpha), 64, 64), 0.0f);
    }
}

TEST(ColorStrokeTest, CombinerReplacesAlphaUnderTheStroke)
{
    // Half opacity over a full cover gives 127 whatever the layer's alpha.
    for (bool uniform : {true, false}) {
        SCOPED_TRACE(uniform);
        PixelPlane layer(kRgbaStroke, -1, ISize(128, 64), PixelPlane::ProfilePtr());
        // The uniform run has 200 everywhere. The other alternates 255 in even columns and 200 in
        // odd ones, so the neighbouring columns 10 and 11 read below start from different alphas.
        layer.addChannel(chAlpha, makeChannel(128, 64, -1, [&](int x, int) {
                             return uniform ? 200 / 255.0f : (x % 2 ? 200 / 255.0f : 1.0f);
                         }));
        PixelPlane stroke(kRgbaStroke, -1, ISize(128, 64), PixelPlane::ProfilePtr());
        stroke.addChannel(chRed, makeChannel(128, 64, -1, [](int, int) { return 1.0f; }));
        // Full cover in columns 0 to 63 and none from 64 on, so one call shows both the replaced
        // and the untouched alpha.
        const DataChannel mask = makeChannel(128, 64, -1, [](int x, int) { return x < 64 ? 1.0f : 0.0f; });
        ColorStroke::StrokeCombiner combiner;
        combiner.SetOpacityCoeff(0.5f);
        combiner.Apply(layer, Nuvel::Detail::tRegion<int>(IRect(0, 0, 128, 64)), stroke, IPoint(0, 0), kRgbaStroke,
                       &mask, false);
        EXPECT_EQ(rawSamples<unsigned char>(*layer.channelReadOnly(chAlpha), IRect(10, 10, 11, 11))[0], 127);
        EXPECT_EQ(rawSamples<unsigned char>(*layer.channelReadOnly(chAlpha), IRect(11, 10, 12, 11))[0], 127);
        // Column 100 has no cover and keeps its alpha: 200 in the uniform run, 255 in the other
        // because the column is even.
        EXPECT_EQ(rawSamples<unsigned char>(*layer.channelReadOnly(chAlpha), IRect(100, 10, 101, 11))[0],
                  uniform ? 200 : 255);
        // The colour is blended at full opacity (the blend rounds once).
        EXPECT_GE(rawSamples<unsigned char>(*layer.channelReadOnly(chRed), IRect(10, 10, 11, 11))[0], 254);
        // With constant alpha and constant cover the result of tile 0 is constant too, and the
        // tile must still be reported as such.
        if (uniform) {
            EXPECT_TRUE(layer.channelReadOnly(chAlpha)->isTileMonotone(0));
        }
    }
    // The result lies halfway between 0.2 and 1.0: 0.5 * 0.2 + 0.5 * 1.0 = 0.6.
    EXPECT_FLOAT_EQ(ColorStroke::StrokeCombiner::StrokeAlpha(0.5f, 0.2f, 1.0f), 0.6f);

    // Without a mask only the blend happens; a copy stays a stroke combiner.
    ColorStroke effect;
    // The caller owns what Clone returns, hence the unique_ptr. The cast checks that the copy kept
    // its derived type, without which the alpha rule would be lost.
    std::unique_ptr<Scriptable> clone(effect.ResultCombiner()->Clone());
    EXPECT_TRUE(dynamic_cast<ColorStroke::StrokeCombiner*>(clone.get()));
    std::unique_ptr<ColorStroke> copy(static_cast<ColorStroke*>(effect.Clone()));
    EXPECT_TRUE(dynamic_cast<ColorStroke::StrokeCombiner*>(copy->ResultCombiner().get()));
    // Each effect needs a combiner of its own; with a shared one, an opacity set through one
    // effect would also change the other.
    EXPECT_NE(copy->ResultCombiner().get(), effect.ResultCombiner().get());
    EXPECT_TRUE(copy->IsEqualParameters(&effect));
    // The spare field takes part in the comparison, so a difference in it alone makes two effects
    // unequal.
    copy->rwParams().spare = 1;
    EXPECT_FALSE(copy->IsEqualParameters(&effect));
}

} // namespace
