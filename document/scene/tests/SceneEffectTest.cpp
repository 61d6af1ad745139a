// Layer effects in the scene graph, with a small effect of the tests' own:
// the layer's alpha moved by an offset and filled with one colour.
#include "SceneFixture.h"

#include "document/LayerEffect.h"
#include "document/effects/DropShadow.h"
#include "datastorage/Transfer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

using DataStorage::chAlpha;
using DataStorage::chBlue;
using DataStorage::chGreen;
using DataStorage::chRed;
using Detail::Region;

// A layer effect whose output can be worked out by hand: output pixel p takes its alpha from p
// minus the shift, and its colour is constant. EvalLayerDirty, ExpandSourceBounds and Apply must
// agree on that shift. If one of them differs, the graph redoes or reads the wrong area and the
// pixel checks below no longer describe this effect.
class ShiftEffect : public LayerEffect {
public:
    // The opacity goes only into the combiner. Apply writes the shifted alpha at full strength,
    // and the graph gets the opacity through ResultCombiner.
    ShiftEffect(ePriority priority, int type, Rgba colour, IPoint shift, float opacity = 1.0f)
        : priority_(priority), type_(type), colour_(colour), shift_(shift), combiner_(makeCombiner(LayerCombiner::Normal, opacity))
    {
    }
    ShiftEffect(const ShiftEffect&) = default;
    // The default copy also takes the combiner_ pointer, the applied count and cancelOnApply, so a
    // clone starts with the state its source had reached.
    Scriptable* Clone() const override { return new ShiftEffect(*this); }
    ePriority Priority() const override { return priority_; }
    int GetLayerEffectType() const override { return type_; }
    void RescaleParameters(float) override {}
    shared_ptr<LayerCombiner> ResultCombiner() const override { return combiner_; }
    shared_ptr<LayerCombiner>& rwResultCombiner() override { return combiner_; }
    bool IsEqualParameters(const LayerEffect* other) const override
    {
        const ShiftEffect* o = dynamic_cast<const ShiftEffect*>(other);
        return o && o->type_ == type_ && o->shift_ == shift_ && o->colour_.r == colour_.r;
    }
    // Rounds halves away from zero, as lround does: a shift of 16 at scale 0.5 gives 8, and a
    // shift of 1 gives 1 rather than 0.
    IPoint scaled(float scale) const
    {
        return IPoint(int(std::lround(shift_.x * scale)), int(std::lround(shift_.y * scale)));
    }
    // Uses the unscaled shift, since no scale is passed in. The union of the dirty channels is
    // moved, clipped and added to what is already dirty, so the original area stays included. With
    // a shift of (300, 0), dirt over x 10..20 also marks x 310..320.
    void EvalLayerDirty(const Rect& clip, const ChannelSet& channels, DataStorage::ChannelsDirty& dirty) const override
    {
        Region reach = dirty.TotalDirty();
        reach.translate(shift_.x, shift_.y);
        reach.ClipTo(clip);
        dirty.Include(channels, reach);
    }
    // Runs the shift backwards, because a pixel at p is read from p - s. The needed area only
    // grows. An empty source leaves it as it was, and an empty needed area is replaced rather than
    // joined, so the coordinates of an empty rectangle never count.
    void ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const override
    {
        const IPoint s = scaled(scale);
        const Rect source = requested.translated(-s.x, -s.y) & levelRect;
        needed = needed.isEmpty() ? source : (source.isEmpty() ? needed : (needed | source));
    }
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out,
        Rect& bounds, const Cancel& cancel, BufferMgr&) const override
    {
        // Counted before the early return below, so a call that finds nothing to draw counts too.
        ++applied;
        const IPoint s = scaled(scale);
        Region reach = dirty.TotalDirty();
        reach.translate(s.x, s.y);
        // Redraws the dirty area where it lies as well as where it lands after the shift, then
        // keeps only what fits in the output plane.
        reach.Include(dirty.TotalDirty());
        reach.ClipTo(out.rect());
        if (reach.isEmpty())
            return;
        DataStorage::copy(*out.channelReadWrite(chAlpha), reach, alpha, s);
        // The colour fills the whole of reach, even where the shifted alpha is 0: the alpha
        // channel alone decides coverage. The alpha member of colour_ is not used.
        const uint8_t values[3] = {colour_.r, colour_.g, colour_.b};
        const DataStorage::Channel ids[3] = {chRed, chGreen, chBlue};
        for (int i = 0; i < 3; ++i)
            for (const IRect& r : reach)
                out.channelReadWrite(ids[i])->fillRect(r, &values[i]);
        // The bounds come in as the source's extent and leave as that extent joined with its
        // shifted copy. Empty bounds stay empty.
        if (!bounds.isEmpty())
            bounds = bounds | bounds.translated(s.x, s.y);
        // Raised after the pixels are written, so the graph gets a filled plane together with a
        // cancelled run and must still not take the result as finished.
        if (cancelOnApply)
            cancelOnApply->store(2);
        (void)cancel;
    }
    // Mutable because Apply is const. Tests compare it before and after a validation to see
    // whether the effect ran again.
    mutable int applied = 0;
    // Borrowed, not owned: the flag it points to must outlive every Apply made while this is set.
    // Null lets Apply run undisturbed.
    Cancel* cancelOnApply = nullptr;

private:
    ePriority priority_;
    int type_;
    Rgba colour_;
    IPoint shift_;
    shared_ptr<LayerCombiner> combiner_;
};

const ISize kEffectDoc(1024, 768);
const Rgba kEffectWhite{255, 255, 255, 255};
const Rgba kEffectRed{255, 0, 0, 255};

// An opaque white ground with a red square over 200..400 on both axes. Its black effect is moved
// by 16 and so covers 216..416, which leaves a strip from 400 to 416 where the shadow is seen.
struct EffectScene {
    shared_ptr<DocumentData> doc = makeDocument(kEffectDoc);
    unsigned square = 0;
    // The layer's shared_ptr owns the effect. This plain pointer lets a test change it in place
    // and is good only while the layer keeps it.
    ShiftEffect* shadow = nullptr;
    EffectScene()
    {
        addOnTop(*doc, makeRaster(kEffectDoc, IRect(0, 0, 1024, 768), kEffectWhite));
        shared_ptr<Layer> l = makeRaster(kEffectDoc, IRect(200, 200, 400, 400), kEffectRed);
        shadow = new ShiftEffect(LayerEffect::eUnder, LayerEffect::tDropShadow, Rgba{0, 0, 0, 255}, IPoint(16, 16));
        l->AddEffect(shared_ptr<LayerEffect>(shadow), -1);
        square = addOnTop(*doc, l);
    }
    Layer* layer() { return doc->GetLayer(square).get(); }
};

// The uint8_t members are promoted to int before the subtraction, so a negative difference does
// not wrap. The default tolerance of 1 absorbs rounding in the blend.
bool isColour(const PixelPlane& p, int x, int y, Rgba c, int tolerance = 1)
{
    const Rgba got = pixel(p, x, y);
    return std::abs(got.r - c.r) <= tolerance && std::abs(got.g - c.g) <= tolerance &&
           std::abs(got.b - c.b) <= tolerance && std::abs(got.a - c.a) <= tolerance;
}

TEST(SceneEffects, UnderEffectGoesBeneathTheLayerAtEachLevel)
{
    EffectScene s;
    TestGraph g;
    g.build(s.doc);
    // The shadow covers 216..416: (410, 410) is past the square but inside the shadow, (420, 300)
    // is past both, and (205, 410) is below the square but left of the shadow's start.
    const PixelPlane& p0 = g.composeLevel(0);
    EXPECT_TRUE(isColour(p0, 300, 300, kEffectRed)) << "the layer covers its own shadow";
    EXPECT_TRUE(isColour(p0, 410, 410, Rgba{0, 0, 0, 255})) << "shadow beyond the layer";
    EXPECT_TRUE(isColour(p0, 420, 300, kEffectWhite)) << "nothing to the right of the shadow";
    EXPECT_TRUE(isColour(p0, 205, 410, kEffectWhite)) << "shadow starts 16 pixels to the right";
    TestGraph g1;
    g1.build(s.doc);
    // All numbers halve: the square covers 100..200 and the shadow 108..208, so 205 is still black
    // and 209 is white. An offset left at 16 would reach 216 and fail the last check.
    const PixelPlane& p1 = g1.composeLevel(1);
    EXPECT_TRUE(isColour(p1, 150, 150, kEffectRed));
    EXPECT_TRUE(isColour(p1, 205, 205, Rgba{0, 0, 0, 255})) << "half the offset at level 1";
    EXPECT_TRUE(isColour(p1, 209, 150, kEffectWhite));
}

TEST(SceneEffects, OverEffectTintsTheLayerOnly)
{
    EffectScene s;
    // With a zero shift the effect's alpha equals the layer's own. The combiner's 0.5 mixes blue
    // into red: 255 * 0.5 = 127.5 in both channels, within the tolerance of 128.
    s.layer()->AddEffect(shared_ptr<LayerEffect>(new ShiftEffect(LayerEffect::eOver, LayerEffect::tColorOverlay,
                             Rgba{0, 0, 255, 255}, IPoint(0, 0), 0.5f)),
        -1);
    TestGraph g;
    g.build(s.doc);
    const PixelPlane& p = g.composeLevel(0);
    EXPECT_TRUE(isColour(p, 300, 300, Rgba{128, 0, 128, 255})) << "half blue over the red layer";
    EXPECT_TRUE(isColour(p, 100, 100, kEffectWhite)) << "the overlay stays within the layer";
}

TEST(SceneEffects, SwitchingEffectsOffAndOn)
{
    EffectScene s;
    TestGraph g;
    g.build(s.doc);
    ASSERT_TRUE(isColour(g.composeLevel(0), 410, 410, Rgba{0, 0, 0, 255}));
    s.shadow->SetDisabled(true);
    // Each switch is followed by an invalidation and an in-place validation before the composite
    // is read, since result.levels[0].plane changes only when the graph composes again.
    g.InvalidateLayerEffects(s.square, 0, rgba());
    g.Validate(false);
    EXPECT_TRUE(isColour(g.result.levels[0].plane, 410, 410, kEffectWhite)) << "disabled";
    EXPECT_FALSE(g.LayerNode(s.square)->effects[0][0]->effect) << "a disabled entry holds no effect";
    s.shadow->SetDisabled(false);
    g.InvalidateLayerEffects(s.square, 0, rgba());
    g.Validate(false);
    EXPECT_TRUE(isColour(g.result.levels[0].plane, 410, 410, Rgba{0, 0, 0, 255})) << "enabled again";
    s.layer()->SetAllEffectsDisabled(true);
    g.InvalidateLayerEffects(s.square, -2, rgba());
    g.Validate(false);
    EXPECT_TRUE(isColour(g.result.levels[0].plane, 410, 410, kEffectWhite)) << "all effects off";
}

TEST(SceneEffects, OnlyOverEffectsWidenTheLayersOwnDirtyArea)
{
    for (LayerEffect::ePriority priority : {LayerEffect::eUnder, LayerEffect::eOver}) {
        auto doc = makeDocument(kEffectDoc);
        shared_ptr<Layer> l = makeRaster(kEffectDoc, IRect(0, 0, 1024, 768), kEffectRed);
        l->AddEffect(shared_ptr<LayerEffect>(new ShiftEffect(priority, LayerEffect::tSatin, kEffectWhite, IPoint(300, 0))), -1);
        const unsigned id = addOnTop(*doc, l);
        TestGraph g;
        g.build(doc);
        // Uses up the dirt left by building the tree, so that what EvalDirty reports afterwards
        // comes from the one small invalidation.
        g.composeLevel(0);
        g.InvalidateLayer(id, rgb(), IRect(10, 10, 20, 20));
        DataStorage::ChannelsDirty dirty;
        g.nodes[0]->EvalDirty(dirty, true, true);
        // The invalidated rectangle spans x 10..20 and the shift is 300, so x 310..320 can be
        // dirty only through the effect. This holds for both priorities; the node's own result,
        // checked next, is widened only for eOver.
        EXPECT_TRUE(dirty[chRed].intersects(IRect(310, 10, 320, 20))) << "the parent recomposes the effect's reach";
        const bool ownWidened = g.nodes[0]->result.levels[0].dirty[chRed].intersects(IRect(310, 10, 320, 20));
        EXPECT_EQ(ownWidened, priority == LayerEffect::eOver) << "priority " << priority;
    }
}

TEST(SceneEffects, SourceBoundsGrowByTheEffectsReach)
{
    EffectScene s;
    TestGraph g;
    g.build(s.doc);
    DataStorage::ChannelsDirty dirty;
    // The same pass over the nodes that composeLevel makes, with the last argument true for the
    // first node only.
    for (size_t i = 0; i < g.nodes.size(); ++i)
        g.nodes[i]->EvalDirty(dirty, true, i == 0);
    IRect out(500, 500, 600, 600);
    g.LayerNode(s.square)->ExpandEffectSourceBounds(0, IRect(500, 500, 600, 600), out);
    // The shift of 16 moves the request back to 484..584, and joining it with the request already
    // in out gives 484..600. At level 1 the shift is 8, so 250 becomes 242.
    EXPECT_EQ(out, IRect(484, 484, 600, 600));
    IRect atOne(250, 250, 300, 300);
    g.LayerNode(s.square)->ExpandEffectSourceBounds(1, IRect(250, 250, 300, 300), atOne);
    EXPECT_EQ(atOne, IRect(242, 242, 300, 300));
}

TEST(SceneEffects, CancelledEffectIsRenderedAgain)
{
    EffectScene s;
    TestGraph g;
    g.build(s.doc);
    s.shadow->cancelOnApply = &g.cancelFlags;
    g.Validate(false);
    const Detail::cEffectNodeSG& entry = *g.LayerNode(s.square)->effects[0][0];
    EXPECT_FALSE(entry.cache.levels[0].dirty.isEmpty()) << "the interrupted rendering stays dirty";
    EXPECT_FALSE(g.result.levels[0].dirty.isEmpty()) << "the composite stays dirty";
    // Must be cleared before the second validation, or Apply would cancel that one too.
    s.shadow->cancelOnApply = nullptr;
    const int before = s.shadow->applied;
    // The corner pixel lies far from the square and its shadow. A correct shadow at (410, 410)
    // afterwards therefore depends on the dirt kept from the cancelled run, not on this rectangle.
    g.InvalidateLayer(s.square, rgb(), IRect(0, 0, 1, 1));
    g.Validate(false);
    EXPECT_GT(s.shadow->applied, before);
    EXPECT_TRUE(isColour(g.result.levels[0].plane, 410, 410, Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(isColour(g.result.levels[0].plane, 300, 300, kEffectRed));
}

TEST(SceneEffects, ExchangedEffectsRebuildTheEntriesAndTheirCachesFollow)
{
    auto doc = makeDocument(kEffectDoc);
    shared_ptr<Layer> l = makeRaster(kEffectDoc, IRect(100, 100, 300, 300), kEffectRed);
    l->AddEffect(shared_ptr<LayerEffect>(new ShiftEffect(LayerEffect::eUnder, LayerEffect::tDropShadow, Rgba{0, 0, 0, 255}, IPoint(8, 8))), -1);
    l->AddEffect(shared_ptr<LayerEffect>(new ShiftEffect(LayerEffect::eUnder, LayerEffect::tOuterGlow, Rgba{0, 255, 0, 255}, IPoint(-8, -8))), -1);
    const unsigned id = addOnTop(*doc, l);
    TestGraph g;
    g.build(doc);
    g.composeLevel(0);
    Detail::cBaseNodeSG* node = g.LayerNode(id);
    ASSERT_EQ(node->effects[0].size(), 2u);
    // Kept as an address: finding the same channel under the moved entry later shows that the
    // cache was handed over and not drawn anew.
    const DataChannel* shadowCache = node->effects[0][0]->cache.levels[0].plane.channelReadOnly(chAlpha);
    EXPECT_TRUE(node->effectsDirty.isEmpty());

    // The next state holds a copy of the layer with the two effects in the
    // other order (the same effect objects).
    shared_ptr<DocumentData> next(new DocumentData(*doc));
    next->rwRoot().ExclusiveData();
    const RasterLayer* before = static_cast<const RasterLayer*>(doc->GetLayer(id).get());
    RasterLayer* copy = new RasterLayer;
    copy->SetPlane(before->Plane());
    copy->SetBlendChannels(before->BlendChannels());
    copy->SetCombiner(before->Combiner());
    // The same id lets the graph and LayerNode find the replacement where the old layer was, which
    // is why the old child is unlinked before this one is added.
    copy->SetId(id);
    copy->AddEffect(before->Effects()[1], -1);
    copy->AddEffect(before->Effects()[0], -1);
    next->rwRoot()->UnlinkChild(id);
    shared_ptr<Layer> replacement(copy);
    next->internalAddLayer(replacement, 0, 0, 0);
    g.BuildTree(next, 0, ActiveLayers(), Detail::bmBuild);
    Detail::cBaseNodeSG* moved = g.LayerNode(id);
    ASSERT_EQ(moved->effects[0].size(), 2u);
    EXPECT_EQ(moved->effects[0][0]->type, LayerEffect::tOuterGlow);
    EXPECT_EQ(moved->effects[0][1]->type, LayerEffect::tDropShadow);
    EXPECT_EQ(moved->effects[0][1]->cache.levels[0].plane.channelReadOnly(chAlpha), shadowCache)
        << "the shadow's cache followed its effect";
    EXPECT_FALSE(moved->effectsDirty.isEmpty()) << "the whole node is redone";
    // The square covers 100..300, the shadow 108..308 and the glow 92..292. So (305, 305) lies in
    // the shadow alone and (95, 95) in the glow alone.
    const PixelPlane& p = g.composeLevel(0);
    EXPECT_TRUE(isColour(p, 305, 305, Rgba{0, 0, 0, 255})) << "the shadow now lies over the glow";
    EXPECT_TRUE(isColour(p, 95, 95, Rgba{0, 255, 0, 255}));
}

TEST(SceneEffects, DropShadowOfTheEffectsLibraryShowsBeneathTheLayer)
{
    auto doc = makeDocument(kEffectDoc);
    addOnTop(*doc, makeRaster(kEffectDoc, IRect(0, 0, 1024, 768), kEffectWhite));
    shared_ptr<Layer> l = makeRaster(kEffectDoc, IRect(300, 300, 500, 500), kEffectRed);
    DropShadow* shadow = new DropShadow;
    shadow->rwParams().distance = 30;
    shadow->rwParams().size = 0;
    l->AddEffect(shared_ptr<LayerEffect>(shadow), -1);
    addOnTop(*doc, l);
    const IPoint offset = DropShadow::Offset(shadow->Params());
    // With no offset the opaque layer would cover the spot sampled below, and the test could not
    // tell a shadow from none.
    ASSERT_TRUE(offset.x != 0 || offset.y != 0);
    for (int level : {0, 1}) {
        TestGraph g;
        g.build(doc);
        const PixelPlane& p = g.composeLevel(level);
        // Positions are worked out in level 0 pixels and divided by k. An offset of 20 gives 500 +
        // 10 = 510 at level 0 and 255 at level 1; an offset of -20 gives 290; a zero offset on one
        // axis uses the layer's middle, 400.
        const int k = 1 << level;
        // Inside the shadow, outside the layer: darker than the white ground.
        const int x = (offset.x > 0 ? 500 + offset.x / 2 : offset.x < 0 ? 300 + offset.x / 2 : 400) / k;
        const int y = (offset.y > 0 ? 500 + offset.y / 2 : offset.y < 0 ? 300 + offset.y / 2 : 400) / k;
        // A loose bound against the ground's 255, because the parameters not set above keep the
        // library's defaults and the exact shade depends on them.
        EXPECT_LT(sample(p, chRed, x, y), 200) << "level " << level << " at " << x << "," << y;
        EXPECT_TRUE(isColour(p, 400 / k, 400 / k, kEffectRed)) << "level " << level;
        EXPECT_TRUE(isColour(p, 50 / k, 50 / k, kEffectWhite)) << "level " << level;
    }
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel
