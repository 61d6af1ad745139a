// Emboss, bevel and scarf: the derivative filter, the lit sides of a disc at
// pyramid levels 0 to 2, the border of a full layer and the opacity factors.

#include "document/effects/Emboss.h"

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

const ChannelSet kRgbaEmboss(4, int(chRed), int(chGreen), int(chBlue), int(chAlpha));

// The drawn relief and the bounds as Apply left them, already widened by the effect's reach and
// clipped to the layer.
struct ReliefRender {
    PixelPlane out;
    IRect bounds;
};

// The dirty area and the content bounds are separate arguments because the two have different
// effects: the first decides whether anything is drawn, the second what the returned bounds are
// built from.
ReliefRender renderRelief(const BaseEmboss& effect, const DataChannel& alpha, const IRect& dirtyRect, const IRect& bounds,
                          float scale)
{
    ReliefRender r{PixelPlane(kRgbaEmboss, alpha.type(), alpha.size(), PixelPlane::ProfilePtr()), bounds};
    ChannelsDirty dirty;
    // An empty rectangle leaves dirty without any entry, which is how a test asks for a run with
    // nothing to redraw.
    if (!dirtyRect.isEmpty())
        dirty.Include(kRgbaEmboss, dirtyRect);
    LayerEffect::BufferMgr buffers;
    std::atomic<int> cancel(0);
    effect.Apply(dirty, alpha, scale, r.out, r.bounds, cancel, buffers);
    return r;
}

DataChannel discForRelief(int side, float radius, int type)
{
    const float c = side / 2.0f;
    return makeChannel(side, side, type, [&](int x, int y) {
        const float d = std::sqrt((x - c) * (x - c) + (y - c) * (y - c));
        return std::min(1.0f, std::max(0.0f, radius - d + 0.5f));
    });
}

TEST(EmbossTest, GradientOfARampIsConstantAndProportional)
{
    // The buffers hold just this area, so index 0 is the pixel (10, 20) and a row is 40 samples
    // long.
    const Nuvel::Detail::RectT<int> area(10, 20, 50, 60);
    std::vector<float> field(40 * 40), gx(40 * 40, -1.0f), gy(40 * 40, -1.0f);
    // A plane rising by 3 per column and 5 per row, whose true gradient is the same everywhere.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            field[y * 40 + x] = 3.0f * x + 5.0f * y;
    LayerEffect::BufferMgr buffers;
    for (int n : {2, 5, 15}) {
        SCOPED_TRACE(n);
        // The region is given in the same coordinates as the area: columns 25 to 34 and rows 35 to
        // 44 are columns and rows 15 to 24 of the buffers.
        const int taps = EmbossDetail::MakeGradXY(n, area, field.data(), gx.data(), gy.data(),
                                                  Nuvel::Detail::tRegion<int>(Nuvel::Detail::RectT<int>(25, 35, 35, 45)),
                                                  buffers);
        EXPECT_GE(taps, 2);
        EXPECT_LE(taps, 13);
        // Buffer cell (20, 20) is pixel (30, 40), in the middle of the region.
        const float fx = gx[20 * 40 + 20], fy = gy[20 * 40 + 20];
        EXPECT_GT(fx, 0.0f); // larger to the right: the filter's weights are negative
        // The filter's gain is not fixed by the test, only the ratio of the two directions, which
        // must match the slopes 5 and 3.
        EXPECT_NEAR(fy / fx, 5.0f / 3.0f, 1e-4);
        if (n <= 5) { // the widest filter reaches the area's clamped edge from here
            EXPECT_NEAR(gx[24 * 40 + 16], fx, 1e-3 * fx);
        }
        // The start value -1 cannot be mistaken for a result, as the gradient of this ramp is
        // positive.
        EXPECT_EQ(gx[0], -1.0f); // outside the region: untouched
    }
}

TEST(EmbossTest, LitSidesOfADiscAtEachLevel)
{
    for (int level : {0, 1, 2})
        for (int type : {-1, -3}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " type " << type);
            const int s = 1 << level;
            const int side = 256 / s;
            // 70, 35 and 17.5 pixels: the same disc seen at each level.
            const float radius = 70.0f / s;
            const DataChannel alpha = discForRelief(side, radius, type);
            Bevel bevel;
            // The disc's box with a margin for its soft rim, at level 0 from 57 to 200 with the
            // far edge exclusive.
            const IRect content(int(side / 2 - radius) - 1, int(side / 2 - radius) - 1, int(side / 2 + radius) + 2,
                                int(side / 2 + radius) + 2);
            const ReliefRender r = renderRelief(bevel, alpha, alpha.rect(), content, 1.0f / s);
            // RescaleParameters changes its argument in place, so the lambda scales a default set
            // and hands it on. The reach must come from the scaled values, as the bounds are in
            // the level's pixels.
            const int reach = BaseEmboss::Reach([&] {
                BaseEmboss::EffectParams p;
                BaseEmboss::RescaleParameters(1.0f / s, p);
                return p;
            }());
            EXPECT_EQ(r.bounds, content.adjusted(-reach, -reach, reach, reach) & alpha.rect());
            // The light comes from the upper left (angle 45 points down-right,
            // toward the light's target): the upper-left inner slope is lit.
            const float c = side / 2.0f, d = (radius - 4.0f / s - 1) / std::sqrt(2.0f);
            // Two points on the diagonal a few pixels inside the rim. At level 0 d is 65 / 1.414 =
            // 45.96, giving 82 and 173, about 65 and 64 pixels from the centre where the radius is
            // 70.
            const int ulx = int(c - d), uly = int(c - d), drx = int(c + d), dry = int(c + d);
            const DataChannel& a = *r.out.channelReadOnly(chAlpha);
            const DataChannel& red = *r.out.channelReadOnly(chRed);
            EXPECT_GT(sampleAt(a, ulx, uly), 0.1f);
            EXPECT_GT(sampleAt(a, drx, dry), 0.1f);
            EXPECT_NE(sampleAt(red, ulx, uly), sampleAt(red, drx, dry));
            // One of the two slopes must have full red, the highlight colour; together with the
            // line above, the other then has not.
            EXPECT_EQ(sampleAt(red, drx, dry) == 0.0f ? sampleAt(red, ulx, uly) : sampleAt(red, drx, dry), 1.0f);
            // Far inside, past the band and the smoothing: no relief.
            EXPECT_NEAR(sampleAt(a, int(c), int(c)), 0.0f, 1e-5);
            // Far outside a bevel: nothing either.
            EXPECT_NEAR(sampleAt(a, 1, 1), 0.0f, 1e-5);
        }
}

TEST(EmbossTest, FullLayerGetsABorderReliefUnlessOutside)
{
    const DataChannel full = makeChannel(128, 128, -1, [](int, int) { return 1.0f; });
    Bevel bevel;
    Emboss emboss;
    Scarf scarf;
    EXPECT_EQ(bevel.Params().position, 0);
    EXPECT_EQ(emboss.Params().position, 1);
    EXPECT_EQ(scarf.Params().position, 2);
    // Called through the base class, so the three differ here only in their own defaults, of which
    // the position decides the outcome.
    for (const BaseEmboss* effect : std::initializer_list<const BaseEmboss*>{&bevel, &emboss, &scarf}) {
        SCOPED_TRACE(effect->Params().position);
        const ReliefRender r = renderRelief(*effect, full, full.rect(), full.rect(), 1.0f);
        float border = 0.0f;
        // Takes the strongest alpha along row 2, leaving out the two end columns, so the test does
        // not depend on where exactly the relief peaks.
        for (int x = 1; x < 127; ++x)
            border = std::max(border, sampleAt(*r.out.channelReadOnly(chAlpha), x, 2));
        if (effect == &scarf)
            EXPECT_EQ(border, 0.0f);
        else
            EXPECT_GT(border, 0.1f);
    }
}

TEST(EmbossTest, OtherPositionsAndOpacitiesAndEmptyDirty)
{
    const DataChannel alpha = discForRelief(128, 30.0f, -1);
    Emboss odd;
    // As with the stroke, a position beyond 0 to 2 draws nothing.
    odd.rwParams().position = 5;
    const ReliefRender none = renderRelief(odd, alpha, alpha.rect(), IRect(30, 30, 98, 98), 1.0f);
    for (float v : readChannel(*none.out.channelReadOnly(chAlpha), alpha.rect()))
        ASSERT_EQ(v, 0.0f);

    // Three runs over the same disc: both sides drawn, then one side at a time switched off
    // through its opacity.
    Emboss lit, noHighlight, noShadow;
    noHighlight.rwParams().hlOpacity = 0;
    noShadow.rwParams().shOpacity = 0;
    const ReliefRender a = renderRelief(lit, alpha, alpha.rect(), IRect(30, 30, 98, 98), 1.0f);
    const ReliefRender h = renderRelief(noHighlight, alpha, alpha.rect(), IRect(30, 30, 98, 98), 1.0f);
    const ReliefRender s = renderRelief(noShadow, alpha, alpha.rect(), IRect(30, 30, 98, 98), 1.0f);
    int highlights = 0, shadows = 0;
    for (int y = 0; y < 128; y += 3)
        for (int x = 0; x < 128; x += 3) {
            // Where the full relief is transparent its colour says nothing about the side, so such
            // samples are skipped.
            const float full = sampleAt(*a.out.channelReadOnly(chAlpha), x, y);
            if (full == 0.0f)
                continue;
            const bool isHighlight = sampleAt(*a.out.channelReadOnly(chRed), x, y) == 1.0f;
            (isHighlight ? highlights : shadows)++;
            // Switching off one side must clear exactly its pixels and leave the other side's
            // alpha unchanged to the last bit.
            EXPECT_EQ(sampleAt(*h.out.channelReadOnly(chAlpha), x, y), isHighlight ? 0.0f : full);
            EXPECT_EQ(sampleAt(*s.out.channelReadOnly(chAlpha), x, y), isHighlight ? full : 0.0f);
        }
    // Guards the loop above: if few samples had any relief, its comparisons would pass without
    // proving much.
    EXPECT_GT(highlights, 10);
    EXPECT_GT(shadows, 10);

    const ReliefRender empty = renderRelief(lit, alpha, IRect(), IRect(30, 30, 98, 98), 1.0f);
    const int r = BaseEmboss::Reach(lit.Params());
    // The bounds are widened even when nothing is dirty, so a caller gets the same rectangle
    // whether or not pixels were drawn.
    EXPECT_EQ(empty.bounds, IRect(30 - r, 30 - r, 98 + r, 98 + r) & alpha.rect());
    for (float v : readChannel(*empty.out.channelReadOnly(chAlpha), alpha.rect()))
        ASSERT_EQ(v, 0.0f);
}

TEST(EmbossTest, KindsCompareByFieldsAndScale)
{
    Emboss emboss;
    Bevel bevel;
    // The class itself takes no part in the comparison. The two differ here only by their default
    // positions, 1 and 0, and become equal once those match.
    EXPECT_FALSE(emboss.IsEqualParameters(&bevel));
    bevel.rwParams().position = 1;
    EXPECT_TRUE(emboss.IsEqualParameters(&bevel));
    bevel.rwParams().spare = 3;
    EXPECT_FALSE(emboss.IsEqualParameters(&bevel));
    EXPECT_EQ(Bevel().Name(), QStringLiteral("Bevel"));
    EXPECT_EQ(Scarf().GetLayerEffectType(), 9);
    EXPECT_EQ(emboss.Priority(), LayerEffect::eTop);

    BaseEmboss::EffectParams p;
    p.size = 1;
    p.smooth = 5;
    // Size 1 would scale to 0.25 but is kept at 1, while smooth goes from 5 to 1.25 and is rounded
    // to 1.
    BaseEmboss::RescaleParameters(0.25f, p);
    EXPECT_EQ(p.size, 1);
    EXPECT_EQ(p.smooth, 1);
    EXPECT_EQ(BaseEmboss::Reach(p), 1 + 1 + 4 + 1);
    std::unique_ptr<Scriptable> copy(bevel.Clone());
    // The clone must be a Bevel and not just some emboss effect, as the kinds differ in name and
    // defaults.
    EXPECT_TRUE(qobject_cast<Bevel*>(copy.get()));
}

} // namespace
