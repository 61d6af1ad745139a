// Composites of small layer trees, probed against values computed from the
// compositing formulas.
#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

// Half the width is 64, which many tests use as the edge between a covered and an uncovered side,
// probing at x 10 and x 100.
const ISize kCompositeDoc(128, 96);
const Rgba kCompositeWhite{255, 255, 255, 255};

// Compares channel by channel, so a failure names the channel and the place. The tolerance is in
// 8-bit steps: 0 where the result must be exact, 1 where blending rounds.
void expectPixel(const PixelPlane& plane, int x, int y, Rgba want, int tolerance, const char* what)
{
    const Rgba got = pixel(plane, x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << what << " red at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << what << " green at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << what << " blue at " << x << "," << y;
    EXPECT_NEAR(got.a, want.a, tolerance) << what << " alpha at " << x << "," << y;
}

// The expected value of a blend: a at k = 0, b at k = 1, rounded to nearest. With a and b in
// 0..255 and k in 0..1 the result fits the byte; mix(200, 0, 128 / 255.0) is 99.6, so 100.
uint8_t mix(double a, double b, double k)
{
    return uint8_t(std::lround(a * (1 - k) + b * k));
}

// Rectangles exclude their right and bottom edges, so the four probes each meet a different stack:
// white alone, red over white, blue over red over white, and at x 80, past red's edge at 64, blue
// over white.
TEST(SceneComposite, NormalLayersStackBottomFirst)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), kCompositeWhite));
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(0, 0, 64, 96), Rgba{200, 0, 0, 255}));
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(32, 0, 96, 48), Rgba{0, 0, 200, 128}));
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    expectPixel(p, 100, 80, kCompositeWhite, 0, "background");
    expectPixel(p, 10, 80, Rgba{200, 0, 0, 255}, 0, "red");
    const double k = 128 / 255.0;
    expectPixel(p, 40, 10, Rgba{mix(200, 0, k), 0, mix(0, 200, k), 255}, 1, "blue over red");
    // With k about 0.502, red and green fall from 255 to 127, while blue becomes 127 + 100.4, so
    // 227. Alpha stays 255 because the backdrop is opaque.
    expectPixel(p, 80, 10, Rgba{mix(255, 0, k), mix(255, 0, k), mix(255, 200, k), 255}, 1, "blue over white");
    EXPECT_EQ(g.state, 4);
}

// Both upper layers are opaque black over the full canvas, so a contribution from either one would
// darken the white probe. One is switched off by visibility, the other by opacity 0.
TEST(SceneComposite, HiddenLayerAndOpacityZeroLeaveTheBackdrop)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), kCompositeWhite));
    shared_ptr<Layer> hidden = makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{0, 0, 0, 255});
    hidden->SetCommonVisible(false);
    addOnTop(*doc, hidden);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{0, 0, 0, 255}, LayerCombiner::Normal, 0.0f));
    TestGraph g;
    g.build(doc);
    expectPixel(g.composeLevel(0), 5, 5, kCompositeWhite, 0, "hidden");
}

TEST(SceneComposite, MaskCutsTheLayer)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), kCompositeWhite));
    shared_ptr<Layer> red = makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{255, 0, 0, 255});
    red->SetMask(makeMask(kCompositeDoc, IRect(0, 0, 64, 96)));
    // A mask takes part only when chMask is among the layer's blend channels; setting the mask
    // alone leaves it without effect, as MaskIgnoredWithoutMaskInTheBlendChannels checks.
    ChannelSet blend = rgba();
    blend.add(DataStorage::chMask);
    red->SetBlendChannels(blend);
    addOnTop(*doc, red);
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    expectPixel(p, 10, 10, Rgba{255, 0, 0, 255}, 0, "inside the mask");
    expectPixel(p, 100, 10, kCompositeWhite, 0, "outside the mask");
}

// A mask is 0 outside its samples above 0: a mask whose white part lies
// wholly off the canvas hides the layer on all of it, and one column or row
// of it on the canvas shows the layer there alone. Each side of the canvas,
// the white part one pixel off (its edge at the canvas's edge), one pixel
// on, and two million pixels off.
TEST(SceneComposite, MaskOffTheCanvasHidesTheLayerOutsideItsWhitePart)
{
    const int W = kCompositeDoc.width, H = kCompositeDoc.height;
    const ISize maskSize(10, 12);
    struct Case {
        const char* name;
        IPoint maskOffset;
        IRect shown; // the canvas pixels the layer shows at (empty: none)
    };
    // The mask is 10 wide and 12 high, so offset -10 puts it on columns -10..-1, all off the
    // canvas, and -9 moves its last column onto column 0, giving IRect(0, 20, 1, 32). On the
    // right, offset 127 leaves column 127. Vertically, -11 leaves row 0 and 95 leaves row 95.
    const Case cases[] = {
        {"left, its edge at 0", IPoint(-10, 20), IRect()},
        {"left, one column on", IPoint(-9, 20), IRect(0, 20, 1, 32)},
        {"left, far off", IPoint(-2000000, 20), IRect()},
        {"right, its edge at the width", IPoint(W, 30), IRect()},
        {"right, one column on", IPoint(W - 1, 30), IRect(W - 1, 30, W, 42)},
        {"right, far off", IPoint(2000000, 30), IRect()},
        {"top, its edge at 0", IPoint(40, -12), IRect()},
        {"top, one row on", IPoint(40, -11), IRect(40, 0, 50, 1)},
        {"top, far off", IPoint(40, -2000000), IRect()},
        {"bottom, its edge at the height", IPoint(50, H), IRect()},
        {"bottom, one row on", IPoint(50, H - 1), IRect(50, H - 1, 60, H)},
        {"bottom, far off", IPoint(50, 2000000), IRect()},
        {"far off on both axes", IPoint(2000000, -2000000), IRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = makeDocument(kCompositeDoc);
        addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), kCompositeWhite));
        shared_ptr<Layer> red = makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{255, 0, 0, 255});
        // The whole mask is white, so the region where red may show is exactly the mask's
        // rectangle after the offset, cut to the canvas. Beyond its samples the mask counts as 0.
        red->SetMask(makeMask(maskSize, IRect(maskSize)));
        red->SetMaskOffset(c.maskOffset);
        ChannelSet blend = rgba();
        blend.add(DataStorage::chMask);
        red->SetBlendChannels(blend);
        addOnTop(*doc, red);
        TestGraph g;
        g.build(doc);
        const PixelPlane& p = g.composeLevel(0);
        int wrong = 0;
        // Each pixel is checked, not a few probes, because a stray visible column or row at an
        // edge is just what a wrong offset would produce.
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                // An empty rectangle contains no point, so for the cases with IRect() the whole
                // canvas is expected to stay white.
                const bool shown = c.shown.contains(IPoint(x, y));
                const Rgba want = shown ? Rgba{255, 0, 0, 255} : kCompositeWhite;
                const Rgba got = pixel(p, x, y);
                if (got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a) {
                    // Counts each wrong pixel but prints the first three, as a fully wrong canvas
                    // would otherwise report 128 * 96 = 12288 failures for one case.
                    if (wrong++ < 3)
                        ADD_FAILURE() << "at " << x << "," << y << " " << (shown ? "red" : "white") << " wanted, "
                                      << int(got.r) << "," << int(got.g) << "," << int(got.b) << " got";
                }
            }
        EXPECT_EQ(wrong, 0);
    }
}

// The same for a layer that is no picture of its own: a group, normal or
// passing through, and an adjustment. The mask's white part lies on the
// canvas by one column or row, at its edge, or far off (2,000,000), on each
// side; where it is off, the layer shows nowhere.
TEST(SceneComposite, MaskOffTheCanvasHidesAGroupOrAnAdjustmentOutsideItsWhitePart)
{
    const int W = kCompositeDoc.width, H = kCompositeDoc.height;
    const ISize maskSize(10, 12);
    struct Offset {
        const char* name;
        IPoint maskOffset;
        IRect shown;
    } const offsets[] = {
        {"left, its edge at 0", IPoint(-10, 20), IRect()},
        {"left, one column on", IPoint(-9, 20), IRect(0, 20, 1, 32)},
        {"left, far off", IPoint(-2000000, 20), IRect()},
        {"right, its edge at the width", IPoint(W, 30), IRect()},
        {"right, one column on", IPoint(W - 1, 30), IRect(W - 1, 30, W, 42)},
        {"right, far off", IPoint(2000000, 30), IRect()},
        {"top, one row on", IPoint(40, -11), IRect(40, 0, 50, 1)},
        {"top, far off", IPoint(40, -2000000), IRect()},
        {"bottom, its edge at the height", IPoint(50, H), IRect()},
        {"bottom, far off", IPoint(50, 2000000), IRect()},
    };
    // The values index kindNames, so both lists must keep the same order.
    enum Kind { NormalGroup, PassThroughGroup, Adjustment };
    const char* const kindNames[] = {"a normal group", "a group passing through", "an adjustment"};
    for (Kind kind : {NormalGroup, PassThroughGroup, Adjustment})
        for (const Offset& o : offsets) {
            SCOPED_TRACE(std::string(kindNames[kind]) + ", " + o.name);
            auto doc = makeDocument(kCompositeDoc);
            // Under an invert, black shows white where the adjustment acts.
            const Rgba below = kind == Adjustment ? Rgba{0, 0, 0, 255} : kCompositeWhite;
            // The shown and hidden colours must differ for the mask to be visible in the result:
            // the adjustment turns black into white, while the groups put red over white.
            const Rgba shownColour = kind == Adjustment ? Rgba{255, 255, 255, 255} : Rgba{255, 0, 0, 255};
            addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), below));
            shared_ptr<Layer> masked = kind == Adjustment ? makeAdjustment(new Adjustment_Invert)
                                                          : makeGroup(kind == NormalGroup ? LayerCombiner::Normal
                                                                                          : LayerCombiner::PassThrough);
            // The mask sits on the group itself, not on its child, so this exercises the group's
            // own mask handling, which differs between normal and passing through.
            masked->SetMask(makeMask(maskSize, IRect(maskSize)));
            masked->SetMaskOffset(o.maskOffset);
            ChannelSet blend = rgba();
            blend.add(DataStorage::chMask);
            masked->SetBlendChannels(blend);
            const unsigned at = addOnTop(*doc, masked);
            // The groups need content to show: a red child filling the canvas, which leaves the
            // mask as the one limit on where red appears. The adjustment has no child and works on
            // the layer beneath it.
            if (kind != Adjustment)
                addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{255, 0, 0, 255}), at);
            TestGraph g;
            g.build(doc);
            const PixelPlane& p = g.composeLevel(0);
            int wrong = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const bool shown = o.shown.contains(IPoint(x, y));
                    const Rgba want = shown ? shownColour : below;
                    const Rgba got = pixel(p, x, y);
                    if (got.r != want.r || got.g != want.g || got.b != want.b || got.a != want.a) {
                        if (wrong++ < 3)
                            ADD_FAILURE() << "at " << x << "," << y << (shown ? " shown" : " hidden") << " wanted, "
                                          << int(got.r) << "," << int(got.g) << "," << int(got.b) << " got";
                    }
                }
            EXPECT_EQ(wrong, 0);
        }
}

// Uses the same mask as MaskCutsTheLayer but leaves the blend channels as the fixture sets them.
// The probe at x 100 lies outside the white part, so red there shows that the mask had no say.
TEST(SceneComposite, MaskIgnoredWithoutMaskInTheBlendChannels)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), kCompositeWhite));
    shared_ptr<Layer> red = makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{255, 0, 0, 255});
    red->SetMask(makeMask(kCompositeDoc, IRect(0, 0, 64, 96)));
    addOnTop(*doc, red);
    TestGraph g;
    g.build(doc);
    expectPixel(g.composeLevel(0), 100, 10, Rgba{255, 0, 0, 255}, 0, "mask not enabled");
}

// The children are composed with each other first and the result is then blended at 0.5. Where
// both lie, blue hides red, giving (128, 128, 255). Applying 0.5 to each child in turn would give
// about (128, 64, 192), so the overlap probe tells the two orders apart.
TEST(SceneComposite, IsolatedGroupAppliesItsOpacityAfterItsChildren)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), kCompositeWhite));
    const unsigned group = addOnTop(*doc, makeGroup(LayerCombiner::Normal, 0.5f));
    // Passing the group's id as the last argument puts the layer inside the group; without it the
    // layer goes to the top level.
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(0, 0, 96, 96), Rgba{255, 0, 0, 255}), group);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(32, 0, 128, 96), Rgba{0, 0, 255, 255}), group);
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    expectPixel(p, 10, 10, Rgba{255, 128, 128, 255}, 1, "red at half strength");
    // The overlapping children do not show each other through.
    expectPixel(p, 60, 10, Rgba{128, 128, 255, 255}, 1, "blue over red at half strength");
}

// Multiplying 100 by 200 gives 78.4, so 78. Were the group's 0.2 applied, the result would stay
// near 96, well outside the tolerance of 1, so the low opacity makes the difference easy to see.
TEST(SceneComposite, PassThroughGroupWithoutMaskActsAsItsChildren)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{100, 100, 100, 255}));
    const unsigned group = addOnTop(*doc, makeGroup(LayerCombiner::PassThrough, 0.2f));
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{200, 200, 200, 255}, LayerCombiner::Multiply), group);
    TestGraph g;
    g.build(doc);
    // Multiply straight onto the backdrop: the group's opacity has no say.
    const uint8_t m = uint8_t(std::lround(100 * 200 / 255.0));
    expectPixel(g.composeLevel(0), 10, 10, Rgba{m, m, m, 255}, 1, "multiply through the group");
}

// With an enabled mask the group's opacity does count, unlike in the test without a mask. In the
// right half the blue child is blended at 0.5 into the white backdrop, (255 + 0) / 2 for red and
// green; in the left half the mask is 0 and the backdrop stays exact.
TEST(SceneComposite, PassThroughGroupWithMaskBlendsThroughTheMask)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), kCompositeWhite));
    shared_ptr<Layer> groupLayer = makeGroup(LayerCombiner::PassThrough, 0.5f);
    groupLayer->SetMask(makeMask(kCompositeDoc, IRect(64, 0, 128, 96)));
    ChannelSet blend = rgba();
    blend.add(DataStorage::chMask);
    groupLayer->SetBlendChannels(blend);
    const unsigned group = addOnTop(*doc, groupLayer);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{0, 0, 255, 255}), group);
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    expectPixel(p, 10, 10, kCompositeWhite, 0, "left half: masked away");
    expectPixel(p, 100, 10, Rgba{128, 128, 255, 255}, 1, "right half: the children at the group's opacity");
}

// The inverse of (40, 100, 220) is (215, 155, 35). At half opacity each channel is the mean of a
// value and its inverse, 127.5 whatever the input, so the expected colour is a middle grey and the
// tolerance of 1 takes either rounding.
TEST(SceneComposite, AdjustmentAtFullAndHalfOpacity)
{
    for (float opacity : {1.0f, 0.5f}) {
        auto doc = makeDocument(kCompositeDoc);
        addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{40, 100, 220, 255}));
        addOnTop(*doc, makeAdjustment(new Adjustment_Invert, LayerCombiner::Normal, opacity));
        TestGraph g;
        g.build(doc);
        // Comparing floats for equality works here because opacity holds exactly one of the two
        // literals of the loop.
        const Rgba want = opacity == 1.0f ? Rgba{215, 155, 35, 255}
                                          : Rgba{mix(40, 215, 0.5), mix(100, 155, 0.5), mix(220, 35, 0.5), 255};
        expectPixel(g.composeLevel(0), 10, 10, want, 1, opacity == 1.0f ? "inverted" : "mean of both");
    }
}

// Two different errors turn a probe white: at x 10 if the adjustment fails to invert the group's
// white child, and at x 100 if it reaches past its group and inverts the black background.
TEST(SceneComposite, AdjustmentChangesOnlyWhatIsBeneathItInItsGroup)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{0, 0, 0, 255}));
    const unsigned group = addOnTop(*doc, makeGroup(LayerCombiner::Normal, 1.0f));
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(0, 0, 64, 96), Rgba{255, 255, 255, 255}), group);
    addOnTop(*doc, makeAdjustment(new Adjustment_Invert), group);
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    expectPixel(p, 10, 10, Rgba{0, 0, 0, 255}, 0, "the group's child inverted");
    // Outside the child the group is empty: nothing beneath the adjustment
    // within the group, so the black background shows.
    expectPixel(p, 100, 10, Rgba{0, 0, 0, 255}, 0, "outside the group's content");
}

// The adjustment covers the whole canvas by nature, so the mask alone limits it. On the right, 255
// minus (10, 20, 30) gives (245, 235, 225) exactly, hence tolerance 0 on both sides.
TEST(SceneComposite, AdjustmentWithMaskOnlyRightHalf)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{10, 20, 30, 255}));
    shared_ptr<Layer> adj = makeAdjustment(new Adjustment_Invert);
    adj->SetMask(makeMask(kCompositeDoc, IRect(64, 0, 128, 96)));
    ChannelSet blend = rgba();
    blend.add(DataStorage::chMask);
    adj->SetBlendChannels(blend);
    addOnTop(*doc, adj);
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    expectPixel(p, 10, 10, Rgba{10, 20, 30, 255}, 0, "left unchanged");
    expectPixel(p, 100, 10, Rgba{245, 235, 225, 255}, 0, "right inverted");
}

// A request whose colour lies outside the mask and whose alpha lies inside:
// cutting the request to the mask empties its colour region, yet the
// composite over what remains (the right half) still takes every channel
// that was asked for.
TEST(SceneComposite, AdjustmentCompositesEveryRequestedChannelOverTheMaskedArea)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{10, 20, 30, 255}));
    shared_ptr<Layer> adj = makeAdjustment(new Adjustment_Invert);
    adj->SetMask(makeMask(kCompositeDoc, IRect(64, 0, 128, 96)));
    ChannelSet blend = rgba();
    blend.add(DataStorage::chMask);
    adj->SetBlendChannels(blend);
    const unsigned id = addOnTop(*doc, adj);
    TestGraph g;
    g.build(doc);
    // The call is made for its side effect: it builds the node's cached result, so the direct
    // BuildResult below starts from a clean right half and the test is about compositing, not
    // rebuilding.
    g.composeLevel(0); // the node's own plane now holds the inverted right half
    // ASSERT_NE ends the test on null, as the lines after it dereference the node.
    Detail::cBaseNodeSG* node = g.LayerNode(id);
    ASSERT_NE(node, nullptr);
    // The masked-away left half is never built; the right half is clean.
    ASSERT_FALSE(node->result.levels[0].dirty.TotalDirty().intersects(IRect(64, 0, 128, 96)));

    DataStorage::PyramidLevelPP target;
    // A target made by hand lets the test pass a request with different areas per channel, which
    // composing through the graph would not give it.
    target.Init(nullptr, 0, kCompositeDoc, DataStorage::PixelFormat(rgba(), -1), DataStorage::PixelPlane::ProfilePtr());
    // fillRect takes the sample by address. Opaque black differs from both the source colour (10,
    // 20, 30) and its inverse, so a pixel the node never touched can be told from one it wrote.
    const uint8_t zero = 0, full = 255;
    for (DataStorage::Channel c : rgb())
        target.plane.channelReadWrite(c)->fillRect(IRect(kCompositeDoc), &zero);
    target.plane.channelReadWrite(DataStorage::chAlpha)->fillRect(IRect(kCompositeDoc), &full);

    DataStorage::ChannelsDirty request;
    // Colour is asked for on the left and alpha on the right. Cut to the mask, the colour part
    // becomes empty and the alpha part stays as the right half, and that remaining area is where
    // colours and alpha are both composited.
    request.Include(rgb(), IRect(0, 0, 64, 96));
    request.Include(DataStorage::chAlpha, IRect(64, 0, 128, 96));
    // Starts as the whole canvas and must come back the same: an adjustment adds no content of its
    // own that could extend the bounds.
    IRect bounds(kCompositeDoc);
    // Zero means not cancelled. Any other value would make BuildResult return early and leave the
    // target black.
    Detail::Cancel cancel{0};
    Scriptable::BufferMgr buffers;
    node->BuildResult(target, request, false, bounds, cancel, buffers);

    // Colour was not requested at this point, only alpha; the inverted value shows that the
    // channels and the area of the request are taken separately.
    expectPixel(target.plane, 100, 10, Rgba{245, 235, 225, 255}, 0, "masked area: colour composited too");
    // Colour was requested here, yet the mask is 0, so the black of the fill must remain.
    expectPixel(target.plane, 10, 10, Rgba{0, 0, 0, 255}, 0, "outside the mask: untouched");
    EXPECT_EQ(bounds, IRect(kCompositeDoc)) << "bounds are only read";
}

// Dissolve turns opacity into a choice per pixel: a pixel is fully there or fully absent, and the
// opacity sets how many are there. With no layer beneath, the composite's alpha shows that choice
// directly.
TEST(SceneComposite, DissolveIsTwoValuedAndRepeatable)
{
    auto doc = makeDocument(kCompositeDoc);
    const unsigned id = addOnTop(*doc, makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{255, 0, 0, 255}, LayerCombiner::Dissolve, 0.5f));
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    int kept = 0;
    // The alphas are copied because composeLevel returns a reference, and the second call may
    // rebuild the very plane that p refers to.
    std::vector<uint8_t> first;
    for (int y = 0; y < kCompositeDoc.height; ++y)
        for (int x = 0; x < kCompositeDoc.width; ++x) {
            const uint8_t a = sample(p, DataStorage::chAlpha, x, y);
            ASSERT_TRUE(a == 0 || a == 255) << x << "," << y;
            kept += a == 255;
            first.push_back(a);
        }
    const double share = double(kept) / (kCompositeDoc.width * kCompositeDoc.height);
    // Of 12288 pixels about half should be kept; the margin of 0.1 accepts roughly 4916 to 7372,
    // which leaves room for an uneven pattern.
    EXPECT_NEAR(share, 0.5, 0.1);
    // Marks the layer as changed so that the second composition has work to do; without it the
    // comparison could be met by the cached result alone.
    g.InvalidateLayer(id, rgba());
    // The second pass walks rows and columns in the same order as the first, since first holds the
    // alphas by position. A pattern that changed between builds would make unchanged layers
    // flicker while editing.
    const PixelPlane& again = g.composeLevel(0);
    size_t i = 0;
    for (int y = 0; y < kCompositeDoc.height; ++y)
        for (int x = 0; x < kCompositeDoc.width; ++x)
            ASSERT_EQ(sample(again, DataStorage::chAlpha, x, y), first[i++]) << x << "," << y;
}

// The top layer is opaque white everywhere but blends just its colours. On the left the black
// becomes white over an alpha that is already there; on the right nothing lies beneath, so alpha
// must stay 0.
TEST(SceneComposite, ColourOnlyBlendChannelsKeepTheTargetAlpha)
{
    auto doc = makeDocument(kCompositeDoc);
    addOnTop(*doc, makeRaster(kCompositeDoc, IRect(0, 0, 64, 96), Rgba{0, 0, 0, 255}));
    shared_ptr<Layer> top = makeRaster(kCompositeDoc, IRect(kCompositeDoc), Rgba{255, 255, 255, 255});
    top->SetBlendChannels(rgb());
    addOnTop(*doc, top);
    TestGraph g;
    g.build(doc);
    const PixelPlane& p = g.composeLevel(0);
    EXPECT_EQ(sample(p, DataStorage::chRed, 10, 10), 255);
    EXPECT_EQ(sample(p, DataStorage::chAlpha, 100, 10), 0) << "alpha not composited";
}

// The usual canvas is already smaller than SceneMinLevelSize (512), so this test takes a larger
// one. Level 1 measures (1100 + 1) / 2 = 550 by (700 + 1) / 2 = 350.
TEST(SceneComposite, LevelOneHalvesTheComposite)
{
    auto doc = makeDocument(ISize(1100, 700));
    addOnTop(*doc, makeRaster(ISize(1100, 700), IRect(0, 0, 1100, 700), kCompositeWhite));
    // Multiplying onto white returns the layer's own colour, so the expected value is the plain
    // (0, 200, 0). The even edges halve without remainder to (50, 50, 300, 150), so no level-1
    // pixel mixes inside and outside.
    addOnTop(*doc, makeRaster(ISize(1100, 700), IRect(100, 100, 600, 300), Rgba{0, 200, 0, 255}, LayerCombiner::Multiply));
    TestGraph g;
    g.build(doc);
    // Must hold before composeLevel(1) is called, so it is an ASSERT that ends the test.
    ASSERT_GE(g.result.levels.size(), 2u);
    const PixelPlane& p = g.composeLevel(1);
    EXPECT_EQ(p.width(), 550);
    EXPECT_EQ(p.height(), 350);
    expectPixel(p, 100, 100, Rgba{0, 200, 0, 255}, 0, "inside at level 1");
    expectPixel(p, 10, 10, kCompositeWhite, 0, "outside at level 1");
    // Probe coordinates are in level-1 pixels. Pixel 49 covers level-0 columns 98 and 99, both
    // outside the layer, and pixel 50 covers 100 and 101, both inside; a shift by one pixel fails
    // one of the two probes.
    expectPixel(p, 49, 49, kCompositeWhite, 0, "just outside the left edge");
    expectPixel(p, 50, 50, Rgba{0, 200, 0, 255}, 0, "first pixel of the layer");
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel
