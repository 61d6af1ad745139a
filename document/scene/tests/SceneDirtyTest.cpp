// Dirty bookkeeping: the level rectangle rounding, the dirty areas that
// layer changes report to the composite, cancelled builds, tree building
// and the take-over of caches between trees.
#include "SceneFixture.h"

#include "document/VectorLayer.h"
#include "document/scene/BuildSceneGraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

using Detail::ScaleRectToLevel;
using DataStorage::chAlpha;
using DataStorage::chMask;
using DataStorage::chRed;
using Detail::Region;
using Detail::Cancel;
using DataStorage::PyramidLevelPP;

// The expected values fix the rounding: left and top go down, right and bottom go up, so a level
// pixel that is even partly touched counts as dirty. Rounding inward would leave stale edges on
// the coarser levels.
TEST(SceneLevelRect, RoundsOutwardPerLevel)
{
    struct Case {
        IRect in;
        int level;
        IRect out;
    };
    // Worked values: at level 2 one pixel spans 4, so 5/4 = 1.25 becomes 1 and 11/4 = 2.75 becomes
    // 3. At level 10, 1023/1024 becomes 1 but 1025/1024 becomes 2. The negative case needs a true
    // floor: -5/2 = -2.5 must give -3, where plain integer division would give -2.
    const Case cases[] = {
        {IRect(5, 5, 11, 11), 2, IRect(1, 1, 3, 3)},
        {IRect(5, 5, 11, 11), 0, IRect(5, 5, 11, 11)},
        {IRect(64, 64, 128, 128), 1, IRect(32, 32, 64, 64)},
        {IRect(63, 63, 65, 65), 1, IRect(31, 31, 33, 33)},
        {IRect(0, 0, 1, 1), 3, IRect(0, 0, 1, 1)},
        {IRect(1, 2, 1023, 1025), 10, IRect(0, 0, 1, 2)},
        {IRect(-5, -5, 3, 3), 1, IRect(-3, -3, 2, 2)},
        {IRect(3, 3, 3, 9), 2, IRect(3, 3, 3, 9)}, // empty: unchanged
    };
    for (const Case& c : cases) {
        const IRect got = ScaleRectToLevel(c.in, c.level);
        // The message spells out input, level and result because the loop runs all cases from one
        // place and the line number alone would not tell which case failed.
        EXPECT_EQ(got, c.out) << c.in.left << "," << c.in.top << "," << c.in.right << "," << c.in.bottom << " at "
                              << c.level << " gave " << got.left << "," << got.top << "," << got.right << ","
                              << got.bottom;
    }
}

// background, group { raster, adjustment }, top raster with Blend If.
struct DirtyScene {
    static constexpr int W = 256, H = 192;
    shared_ptr<DocumentData> doc = makeDocument(ISize(W, H));
    unsigned background = 0, group = 0, raster = 0, adjust = 0, top = 0;
    TestGraph graph;

    // Composing once at the end uses up the dirt that a new tree starts with. After that,
    // collect() reports just what a test changes, which the "nothing" case below depends on.
    DirtyScene()
    {
        background = addOnTop(*doc, makeRaster(ISize(W, H), IRect(0, 0, W, H), Rgba{200, 200, 200, 255}));
        group = addOnTop(*doc, makeGroup());
        raster = addOnTop(*doc, makeRaster(ISize(W, H), IRect(40, 40, 100, 90), Rgba{255, 0, 0, 255}), group);
        adjust = addOnTop(*doc, makeAdjustment(new Adjustment_Invert), group);
        shared_ptr<Layer> t = makeRaster(ISize(W, H), IRect(150, 100, 200, 150), Rgba{0, 0, 255, 255});
        // The Blend If filter makes the top layer's opacity depend on its colour, so a colour edit
        // on it must also be reported as an alpha change. The raster in the group has no such
        // filter and serves as the contrast.
        FilterPtr filter(new LayerCombinerFilter);
        filter.data()->thisLayer.minHigh = 30;
        t->SetCombinerFilter(filter);
        top = addOnTop(*doc, t);
        graph.build(doc);
        graph.composeLevel(0);
    }
    Layer* layer(unsigned id) { return doc->GetLayer(id).get(); }
    Detail::cBaseNodeSG* node(unsigned id) { return graph.LayerNode(id); }
    // Walks the top-level nodes from the bottom up with one shared set, so each node sees what the
    // nodes beneath it have reported. The last argument is true just for the bottom-most node. A
    // call uses up the changes it reports: a second call returns what has changed since.
    DataStorage::ChannelsDirty collect()
    {
        DataStorage::ChannelsDirty dirty;
        for (size_t i = 0; i < graph.nodes.size(); ++i)
            graph.nodes[i]->EvalDirty(dirty, true, i == 0);
        graph.result.InvalidateData(dirty); // as validation does
        return dirty;
    }
};

std::string rectText(const IRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// Colour is checked through the red channel alone, and both channels by bounding box, so a region
// of several pieces would pass as long as its outer bounds match.
TEST(SceneDirty, ChangesReachTheCompositeAsTheseAreas)
{
    struct Case {
        const char* name;
        // Some changes call an Invalidate method, others just set a property on the layer. For the
        // second sort nobody tells the graph, so EvalDirty has to notice the difference by itself.
        std::function<void(DirtyScene&)> change;
        IRect colour; // bounds of the colour region
        IRect alpha;  // bounds of the Alpha region
    };
    const IRect whole(0, 0, DirtyScene::W, DirtyScene::H);
    const IRect rasterBounds(40, 40, 100, 90);
    const IRect topBounds(150, 100, 200, 150);
    const Case cases[] = {
        {"pixels of a raster", [](DirtyScene& s) { s.graph.InvalidateLayer(s.raster, rgb(), IRect(10, 10, 30, 30)); },
            IRect(10, 10, 30, 30), IRect()},
        {"alpha of a raster", [](DirtyScene& s) {
             // The set holds the alpha channel alone, so the colour region has to stay empty.
             s.graph.InvalidateLayer(s.raster, ChannelSet(1u, int(chAlpha)), IRect(50, 50, 60, 60)); },
            IRect(), IRect(50, 50, 60, 60)},
        {"hiding a raster", [](DirtyScene& s) { s.layer(s.raster)->SetCommonVisible(false); },
            rasterBounds, rasterBounds},
        {"hiding the group", [](DirtyScene& s) { s.layer(s.group)->SetCommonVisible(false); }, whole, whole},
        {"blending of colour", [](DirtyScene& s) { s.graph.InvalidateLayerEffects(s.raster, -1, rgb()); },
            rasterBounds, IRect()},
        {"blending with the mask", [](DirtyScene& s) {
             // The mask is no colour channel, yet blending with it affects how much of the layer
             // shows. Colour and alpha are therefore both expected, over the raster's bounds.
             s.graph.InvalidateLayerEffects(s.raster, -1, ChannelSet(1u, int(chMask))); },
            rasterBounds, rasterBounds},
        {"Blend If turns colour into alpha", [](DirtyScene& s) { s.graph.InvalidateLayer(s.top, rgb(), IRect(160, 110, 170, 120)); },
            IRect(160, 110, 170, 120), IRect(160, 110, 170, 120)},
        {"an effect switched", [](DirtyScene& s) { s.graph.InvalidateLayerEffects(s.top, 0, rgba()); }, whole, whole},
        {"all effects disabled", [](DirtyScene& s) { s.layer(s.top)->SetAllEffectsDisabled(true); }, whole, whole},
        {"nothing", [](DirtyScene&) {}, IRect(), IRect()},
    };
    for (const Case& c : cases) {
        // A new scene for each case keeps one change from leaving dirt behind for the next.
        DirtyScene s;
        c.change(s);
        const DataStorage::ChannelsDirty d = s.collect();
        EXPECT_EQ(d[chRed].BoundsBox(), c.colour) << c.name << ": colour " << rectText(d[chRed].BoundsBox());
        EXPECT_EQ(d[chAlpha].BoundsBox(), c.alpha) << c.name << ": alpha " << rectText(d[chAlpha].BoundsBox());
    }
}

// An adjustment computes its output from what lies below, so dirt must travel upwards through the
// stack and never downwards. Both directions are tested, each in its own scene.
TEST(SceneDirty, AdjustmentTakesTheChangesBeneathIt)
{
    DirtyScene s;
    s.graph.InvalidateLayer(s.raster, rgb(), IRect(10, 10, 30, 30));
    s.collect();
    // This reads the node's own cache, not the collected set: the collected set would contain the
    // raster's edit even if the adjustment had ignored it.
    const Region own = s.node(s.adjust)->result.levels[0].dirty[chRed];
    EXPECT_TRUE(own.intersects(IRect(10, 10, 30, 30))) << "the edit beneath re-runs the adjustment";
    // The adjustment is above the change: a change above it does not reach it.
    DirtyScene t;
    // The top raster is evaluated after the group, so its dirt is not yet in the shared set when
    // the adjustment looks at it.
    t.graph.InvalidateLayer(t.top, rgb(), IRect(160, 110, 170, 120));
    t.collect();
    EXPECT_TRUE(t.node(t.adjust)->result.levels[0].dirty.isEmpty());
}

// Hiding is reported once, edits made while hidden are held back, and showing the group again
// reports the whole canvas. That last step covers the edits that were held back, so none of them
// is lost.
TEST(SceneDirty, HiddenGroupReportsItsChildrenOnceThenNothingUntilShown)
{
    DirtyScene s;
    s.layer(s.group)->SetCommonVisible(false);
    s.collect();
    // The raster's own flag was never touched: the node's visible state includes that of the group
    // around it.
    EXPECT_FALSE(s.node(s.raster)->visible);
    s.graph.InvalidateLayer(s.raster, rgb(), IRect(10, 10, 30, 30));
    EXPECT_TRUE(s.collect().isEmpty()) << "changes inside a hidden group";
    s.layer(s.group)->SetCommonVisible(true);
    const DataStorage::ChannelsDirty d = s.collect();
    EXPECT_EQ(d[chRed].BoundsBox(), IRect(0, 0, DirtyScene::W, DirtyScene::H));
    EXPECT_TRUE(s.node(s.raster)->visible);
}

TEST(SceneDirty, ShrinkingOpaqueAreaClearsTheLeftPart)
{
    DirtyScene s;
    RasterLayer* r = static_cast<RasterLayer*>(s.layer(s.raster));
    // The new plane is opaque for x from 40 to 70, where the old one reached 100. The strip from
    // 70 to 100 has to be recomposed although the layer no longer has pixels there.
    r->SetPlane(makeColourPlane(ISize(DirtyScene::W, DirtyScene::H), IRect(40, 40, 70, 90), Rgba{255, 0, 0, 255}));
    // Just the vacated strip is passed on, as the remaining part has the same pixels as before.
    s.graph.InvalidateLayer(s.raster, rgba(), IRect(70, 40, 100, 90));
    const DataStorage::ChannelsDirty d = s.collect();
    // The node's bounds shrink during collect(). The dirty area must still reach beyond them, or
    // the old red would stay in the composite.
    EXPECT_EQ(s.node(s.raster)->dataBounds, IRect(40, 40, 70, 90));
    EXPECT_TRUE(d[chAlpha].intersects(IRect(70, 40, 100, 90)));
    const PixelPlane& p = s.graph.composeLevel(0);
    // At x = 80 the raster is gone and the backdrop's 200 appears. It is 200 and not 255 - 200 =
    // 55, so the inversion inside the group leaves the backdrop alone. At x = 50 the raster's red
    // of 255 is inverted to 0.
    EXPECT_EQ(sample(p, chRed, 80, 50), 200) << "the grey backdrop shows again";
    EXPECT_EQ(sample(p, chRed, 50, 50), 0) << "the inverted red stays";
}

TEST(SceneDirty, DeletingTheMaskMarksAlphaOverTheNode)
{
    DirtyScene s;
    Layer* r = s.layer(s.raster);
    // The mask lets the layer through for x below 64, while the raster spans 40 to 100. Removing
    // the mask therefore reveals pixels outside the mask's own bounds.
    r->SetMask(makeMask(ISize(DirtyScene::W, DirtyScene::H), IRect(0, 0, 64, 192)));
    s.graph.InvalidateLayer(s.raster, ChannelSet(1u, int(chMask)));
    s.collect();
    // Without a filled mask cache at this point, the later check that it has been dropped would
    // prove nothing, hence the ASSERT.
    ASSERT_FALSE(s.node(s.raster)->maskCache.levels.empty());
    EXPECT_EQ(s.node(s.raster)->maskBounds, IRect(0, 0, 64, 192));
    // A null channel pointer takes the mask away. The layer still has to be invalidated for the
    // mask channel, as after setting one.
    r->SetMask(ChannelPtr());
    s.graph.InvalidateLayer(s.raster, ChannelSet(1u, int(chMask)));
    const DataStorage::ChannelsDirty d = s.collect();
    // The area is the whole canvas and not the old mask's 64 columns, since the pixels that change
    // are those the mask had hidden.
    EXPECT_EQ(d[chAlpha].BoundsBox(), IRect(0, 0, DirtyScene::W, DirtyScene::H));
    EXPECT_TRUE(s.node(s.raster)->maskCache.levels.empty());
    EXPECT_EQ(s.node(s.raster)->maskBounds, IRect(0, 0, 0, 0));
}

// A mask that hides everything gets a one-pixel rectangle instead of an empty one. This keeps it
// distinct from a layer without a mask, whose bounds are (0, 0, 0, 0) in the test above.
TEST(SceneDirty, AllZeroMaskHasUnitBounds)
{
    DirtyScene s;
    s.layer(s.raster)->SetMask(makeMask(ISize(DirtyScene::W, DirtyScene::H), IRect()));
    s.graph.InvalidateLayer(s.raster, ChannelSet(1u, int(chMask)));
    s.collect();
    EXPECT_EQ(s.node(s.raster)->maskBounds, IRect(0, 0, 1, 1));
}

// Four inputs that must have no effect: an id not in the tree, an empty channel set, a rectangle
// of zero width (5 to 5) and an empty region. None may mark a node or leave deferredPending set.
TEST(SceneDirty, InvalidationsAreIgnoredForUnknownIdsAndEmptyInput)
{
    DirtyScene s;
    s.graph.InvalidateLayer(999, rgb(), IRect(0, 0, 10, 10));
    s.graph.InvalidateLayer(s.raster, ChannelSet(), IRect(0, 0, 10, 10));
    s.graph.InvalidateLayer(s.raster, rgb(), IRect(5, 5, 5, 9));
    s.graph.InvalidateLayer(s.raster, rgb(), Region());
    EXPECT_FALSE(s.graph.deferredPending);
    EXPECT_TRUE(s.collect().isEmpty());
}

// An adjustment that sets the composition's cancel word while it runs,
// the way the GUI thread ends a job.
class CancellingInvert : public Adjustment {
public:
    // Not owned; points at the graph's cancel word. Null means the adjustment runs as a plain
    // inversion, which lets a test switch the cancelling off again.
    Cancel* word = nullptr;
    // The copy carries the word pointer along, so a clone raises the same cancel word.
    Scriptable* Clone() const override { return new CancellingInvert(*this); }
    int Type() const override { return Invert; }
    // The inversion finishes before the word is raised. The cancel thus arrives with this stage's
    // pixels already written and the layers above still to be done, which is the state the test is
    // after.
    void Apply(const DataStorage::ChannelsDirty& dirty, PixelPlane& plane, BufferMgr& buffers,
        DataStorage::ProgressData* progress) const override
    {
        invert.Apply(dirty, plane, buffers, progress);
        if (word)
            word->store(2);
    }
    Adjustment_Invert invert;
};

// A cancelled run must not count its area as done. The first validation is cancelled halfway, the
// second runs to its end after a tiny edit, and the result is compared with a graph that was never
// cancelled.
TEST(SceneCancel, CancelledValidationLeavesTheDirtySetsIntact)
{
    const ISize size(256, 192);
    auto doc = makeDocument(size);
    const unsigned bg = addOnTop(*doc, makeRaster(size, IRect(0, 0, 256, 192), Rgba{20, 40, 60, 255}));
    addOnTop(*doc, makeRaster(size, IRect(30, 30, 120, 120), Rgba{200, 100, 0, 255}));
    // The raw pointer is kept beside the layer that takes the object over, so that the cancelling
    // can be switched on and off while the document is in use.
    CancellingInvert* adjustment = new CancellingInvert;
    addOnTop(*doc, makeAdjustment(adjustment, LayerCombiner::Normal, 0.5f));
    // This layer above the adjustment gives the cancelled run something left to skip.
    addOnTop(*doc, makeRaster(size, IRect(100, 100, 200, 180), Rgba{0, 200, 100, 255}));
    TestGraph g;
    g.build(doc);
    // Set after build(), before the validation that is to be cancelled.
    adjustment->word = &g.cancelFlags;
    int validated = 0;
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&validated]() { ++validated; });
    g.Validate(false);
    EXPECT_EQ(validated, 1) << "a cancelled job still ends its validation";
    EXPECT_EQ(g.result.levels[0].dirty[chRed].BoundsBox(), IRect(0, 0, 256, 192)) << "the composite stays dirty";
    EXPECT_EQ(g.resultBounds[0], IRect(0, 0, 256, 192)) << "what the cancelled stage wrote is cleared next time";

    // The test does not clear cancelFlags itself, so the next validation must be able to run
    // although the last one ended with the word raised.
    adjustment->word = nullptr;
    // One pixel is enough to give the graph a new change. If the cancelled run had lost its dirty
    // set, just this pixel would be redone and the comparison below would fail.
    g.InvalidateLayer(bg, rgb(), IRect(0, 0, 1, 1));
    g.Validate(false);
    EXPECT_TRUE(g.result.levels[0].dirty.isEmpty());

    TestGraph fresh;
    fresh.build(doc);
    const PixelPlane& want = fresh.composeLevel(0);
    const PixelPlane& got = g.result.levels[0].plane;
    // A step of 7 gives 37 by 28 samples and does not line up with power-of-two tile borders, so
    // different positions within the tiles are hit. ASSERT stops at the first mismatch instead of
    // printing up to 1036.
    for (int y = 0; y < size.height; y += 7)
        for (int x = 0; x < size.width; x += 7) {
            const Rgba a = pixel(got, x, y), b = pixel(want, x, y);
            ASSERT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a) << x << "," << y;
        }
}

// Calls BuildResult on one node with the cancel word already raised. The node must write nothing,
// report empty bounds and keep its dirty set for a later run.
TEST(SceneCancel, RasterBuildStopsAtOnceAndKeepsItsDirtySet)
{
    DirtyScene s;
    s.graph.InvalidateLayer(s.raster, rgb(), IRect(40, 40, 60, 60));
    // Moves the edit into the node's own level 0 dirty set, which the build reads and a finished
    // build would use up.
    DataStorage::ChannelsDirty d = s.collect();
    Detail::cBaseNodeSG* n = s.node(s.raster);
    // A copy, taken before the build, to compare with afterwards.
    const DataStorage::ChannelsDirty before = n->result.levels[0].dirty;
    ASSERT_FALSE(before.isEmpty());
    Cancel cancel{1};
    IRect bounds;
    Scriptable::BufferMgr buffers;
    PyramidLevelPP target = s.graph.result.levels[0];
    n->BuildResult(target, d, true, bounds, cancel, buffers);
    EXPECT_TRUE(bounds.isEmpty());
    EXPECT_EQ(n->result.levels[0].dirty[chRed].BoundsBox(), before[chRed].BoundsBox());
}

// ---- tree building

struct TreeDoc {
    shared_ptr<DocumentData> doc = makeDocument(ISize(64, 64));
    unsigned add(shared_ptr<Layer> l, unsigned parent = 0) { return addOnTop(*doc, l, parent); }
    // Runs the visitor over the document without a graph, so the tests see the bare tree with no
    // caches or validation involved. The visitor fills the vector it was given by reference, and
    // the smart pointers keep the nodes alive for the caller.
    std::vector<SmartPtr<Detail::cBaseNodeSG>> build()
    {
        std::vector<SmartPtr<Detail::cBaseNodeSG>> nodes;
        Detail::BuildSceneGraph visitor(nodes);
        doc->Root()->Accept(&visitor);
        return nodes;
    }
};

shared_ptr<Layer> smallRaster()
{
    return makeRaster(ISize(64, 64), IRect(0, 0, 8, 8), Rgba{1, 2, 3, 255});
}

// Layers are added bottom to top, and the nodes must come out in that order at both levels,
// because dirt and pixels are handed upwards in this sequence.
TEST(SceneTree, NodesRunBottomMostFirstWithTheirParents)
{
    TreeDoc t;
    const unsigned c = t.add(smallRaster());
    const unsigned g = t.add(makeGroup());
    const unsigned inner1 = t.add(smallRaster(), g);
    const unsigned inner2 = t.add(makeAdjustment(new Adjustment_Invert), g);
    const unsigned a = t.add(smallRaster());
    const auto nodes = t.build();
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]->layerId, c);
    EXPECT_EQ(nodes[1]->layerId, g);
    EXPECT_EQ(nodes[2]->layerId, a);
    EXPECT_EQ(nodes[1]->kind, Detail::nkGroup);
    // The children are reachable through the group type alone; the kind check above is what
    // justifies the cast.
    const auto& children = static_cast<Detail::cGroupLayerSG*>(nodes[1].get())->children;
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->layerId, inner1);
    EXPECT_EQ(children[0]->kind, Detail::nkRaster);
    EXPECT_EQ(children[1]->layerId, inner2);
    EXPECT_EQ(children[1]->kind, Detail::nkAdjust);
    EXPECT_EQ(children[0]->parentId, g);
    // A parent id of 0 stands for the root.
    EXPECT_EQ(nodes[0]->parentId, 0u);
    // LayerNode searches a node's own subtree, the node itself included. A sibling such as the top
    // raster is not found and gives null.
    EXPECT_EQ(nodes[1]->LayerNode(inner2), children[1].get());
    EXPECT_EQ(nodes[1]->LayerNode(g), nodes[1].get());
    EXPECT_EQ(nodes[1]->LayerNode(a), nullptr);
}

TEST(SceneTree, GroupsWithoutNodesVanishFromTheInsideOut)
{
    TreeDoc t;
    const unsigned outer = t.add(makeGroup());
    const unsigned inner = t.add(makeGroup(), outer);
    // A vector layer produces no node here, so the inner group ends up empty and is dropped. The
    // outer group is then left with nothing but empty groups and must go as well, which works only
    // if a group is judged after its children.
    t.add(shared_ptr<Layer>(new VectorLayer), inner);
    t.add(makeGroup(), outer);
    EXPECT_TRUE(t.build().empty());
    TreeDoc empty;
    EXPECT_TRUE(empty.build().empty());
}

// ---- taking over caches between trees

TEST(SceneTakeOver, UnchangedLayersKeepTheirCachesAndOnlyChangedTilesAreRedone)
{
    // Rebuilds a tree from an edited copy of the document. Nodes are matched with the old ones and
    // inherit their caches, and just the differences are marked pending.
    const ISize size(256, 192);
    auto doc = makeDocument(size);
    const unsigned bg = addOnTop(*doc, makeRaster(size, IRect(0, 0, 256, 192), Rgba{90, 90, 90, 255}));
    const unsigned red = addOnTop(*doc, makeRaster(size, IRect(20, 20, 200, 150), Rgba{220, 10, 10, 255}));
    TestGraph g;
    g.build(doc);
    g.composeLevel(0);

    // The copy shares its layers with the old document. Root, layer and plane are each made
    // exclusive before the write, so the old state stays intact for the comparison and the
    // untouched background remains the same object in both.
    shared_ptr<DocumentData> next(new DocumentData(*doc));
    next->rwRoot().ExclusiveData();
    // A reference to the slot in the tree, so that ExclusiveData replaces the layer inside the new
    // document and not a local pointer.
    shared_ptr<Layer>& layer = next->rwRoot()->rwGetChild(red);
    layer.ExclusiveData();
    RasterLayer* r = static_cast<RasterLayer*>(layer.get());
    r->rwPlane().exclusiveData();
    const uint8_t blue = 250;
    // The edit from 70 to 80 lies within one tile of 64 pixels: 70/64 rounds down to 1, so the
    // tile runs from 64 to 128. That is the pending area expected below.
    r->rwPlane().data()->channelReadWrite(DataStorage::chBlue)->fillRect(IRect(70, 70, 80, 80), &blue);

    g.BuildTree(next, 0, ActiveLayers(), Detail::bmBuild);
    EXPECT_TRUE(g.result.levels[0].dirty.isEmpty()) << "same ids, kinds and places: no whole invalidation";
    EXPECT_TRUE(g.LayerNode(bg)->pendingDirty.isEmpty()) << "an unchanged layer object marks nothing";
    // Read before composing, which uses the pending area up.
    const Region pending = g.LayerNode(red)->pendingDirty[DataStorage::chBlue];
    EXPECT_EQ(pending.BoundsBox(), IRect(64, 64, 128, 128)) << "only the changed tile";
    const PixelPlane& got = g.composeLevel(0);
    EXPECT_EQ(sample(got, DataStorage::chBlue, 75, 75), 250);
    // This point lies outside the changed tile, so its old value of 10 comes from the cache that
    // was taken over.
    EXPECT_EQ(sample(got, DataStorage::chBlue, 30, 30), 10);

    // Exchanging the two layers moves both: the whole composite is redone.
    shared_ptr<DocumentData> swapped(new DocumentData(*next));
    // Just the order of the children changes, so the root alone needs its own copy.
    swapped->rwRoot().ExclusiveData();
    shared_ptr<Layer> top = swapped->rwRoot()->UnlinkChild(red);
    // Inserting after the background places the layer beneath it, as the last check of this test
    // shows.
    swapped->rwRoot()->AddChild(top, bg, imAfter);
    g.BuildTree(swapped, 0, ActiveLayers(), Detail::bmBuild);
    EXPECT_EQ(g.result.levels[0].dirty[chRed].BoundsBox(), IRect(0, 0, 256, 192));
    EXPECT_EQ(sample(g.composeLevel(0), chRed, 30, 30), 90) << "the grey layer now covers the red one";
}

TEST(SceneTakeOver, RepointingKeepsTheTreeAndComparesWithThePreviousState)
{
    const ISize size(256, 192);
    auto doc = makeDocument(size);
    addOnTop(*doc, makeRaster(size, IRect(0, 0, 256, 192), Rgba{90, 90, 90, 255}));
    const unsigned red = addOnTop(*doc, makeRaster(size, IRect(20, 20, 200, 150), Rgba{220, 10, 10, 255}));
    TestGraph g;
    g.build(doc);
    g.composeLevel(0);
    // Kept to compare identity: re-pointing must leave this very node in the tree.
    Detail::cBaseNodeSG* node = g.LayerNode(red);

    shared_ptr<DocumentData> next(new DocumentData(*doc));
    next->rwRoot().ExclusiveData();
    shared_ptr<Layer>& layer = next->rwRoot()->rwGetChild(red);
    layer.ExclusiveData();
    // The opaque part moves from x 20..200 to 30..210. So x = 25 must fall back to the grey 90,
    // and x = 205, formerly outside, must now show 220.
    layer->SetOffset(IPoint(10, 0));
    g.BuildTree(next, 0, ActiveLayers(), Detail::bmRepoint | Detail::bmResetRoot);
    EXPECT_EQ(g.LayerNode(red), node) << "the same node, re-pointed";
    EXPECT_EQ(node->layer.data(), layer.get());
    EXPECT_EQ(node->pendingDirty[chRed].BoundsBox(), IRect(0, 0, 256, 192)) << "a moved layer is redone whole";
    const PixelPlane& got = g.composeLevel(0);
    EXPECT_EQ(sample(got, chRed, 25, 30), 90) << "the layer left its old place";
    EXPECT_EQ(sample(got, chRed, 205, 30), 220) << "and shows at the new one";
}

// A layer object replaced under an adjustment node that takes over its
// caches: the node is redone whole only when its adjustment differs (or it
// moved), and the composite then equals a fresh graph's.
TEST(SceneTakeOver, AdjustmentNodeIsRedoneWhenItsAdjustmentDiffers)
{
    using Change = std::function<void(DocumentData&, unsigned adjust, unsigned raster)>;
    // The raw pointer passes into a shared_ptr when the change runs, so each change may run once,
    // as the loop below does.
    auto withAdjustment = [](Adjustment* a) -> Change {
        return [a](DocumentData& d, unsigned adjust, unsigned) {
            shared_ptr<Layer>& l = d.rwRoot()->rwGetChild(adjust);
            l.ExclusiveData();
            static_cast<AdjustLayer*>(l.get())->SetAdjustment(shared_ptr<Adjustment>(a));
        };
    };
    struct Case {
        const char* name;
        Change change;
        bool whole;
    };
    // The adjustment is compared by its content: neither a copied layer object nor a new
    // adjustment with equal parameters costs a rebuild. Another kind of adjustment, or another
    // place in the stack, does.
    const Case cases[] = {
        {"layer copied, same adjustment object",
            [](DocumentData& d, unsigned adjust, unsigned) { d.rwRoot()->rwGetChild(adjust).ExclusiveData(); }, false},
        {"a new adjustment with equal parameters", withAdjustment(new Adjustment_Invert), false},
        {"an adjustment of another kind", withAdjustment(new Adjustment_Threshold), true},
        {"moved beneath the raster layer",
            [](DocumentData& d, unsigned adjust, unsigned raster) {
                // The layer now sits between the two rasters, so its input no longer includes the
                // upper one and its cached result is of no use.
                shared_ptr<Layer> a = d.rwRoot()->UnlinkChild(adjust);
                d.rwRoot()->AddChild(a, raster, imAfter);
            },
            true},
    };
    const ISize size(128, 96);
    for (const Case& c : cases) {
        auto doc = makeDocument(size);
        addOnTop(*doc, makeRaster(size, IRect(size), Rgba{40, 100, 220, 255}));
        const unsigned raster = addOnTop(*doc, makeRaster(size, IRect(0, 0, 64, 96), Rgba{200, 50, 10, 255}));
        const unsigned adjust = addOnTop(*doc, makeAdjustment(new Adjustment_Invert));
        TestGraph g;
        g.build(doc);
        g.composeLevel(0);

        shared_ptr<DocumentData> next(new DocumentData(*doc));
        next->rwRoot().ExclusiveData();
        c.change(*next, adjust, raster);
        g.BuildTree(next, 0, ActiveLayers(), Detail::bmBuild);
        // Looked up again after BuildTree, since building may put a new node in place of the old
        // one.
        const Detail::cBaseNodeSG* node = g.LayerNode(adjust);
        ASSERT_NE(node, nullptr) << c.name;
        if (c.whole)
            EXPECT_EQ(node->pendingDirty[chRed].BoundsBox(), IRect(size)) << c.name;
        else
            EXPECT_TRUE(node->pendingDirty.isEmpty()) << c.name;

        // The pending area alone does not prove that the pixels are right, so the updated graph
        // must also match one built from nothing.
        TestGraph fresh;
        fresh.build(next);
        const PixelPlane& want = fresh.composeLevel(0);
        const PixelPlane& got = g.composeLevel(0);
        // The first point lies on the upper raster, the second on the backdrop alone. With the
        // inversion on top, (200, 50, 10) becomes (55, 205, 245) at the first. Once the adjustment
        // is moved beneath, that point keeps its colour while the second is still inverted to
        // (215, 155, 35).
        for (IPoint p : {IPoint(10, 10), IPoint(100, 10)}) {
            const Rgba a = pixel(got, p.x, p.y), b = pixel(want, p.x, p.y);
            EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
                << c.name << " at " << p.x << "," << p.y << ": " << int(a.r) << "," << int(a.g) << "," << int(a.b)
                << " against " << int(b.r) << "," << int(b.g) << "," << int(b.b);
        }
    }
}

// An id alone is not enough to inherit caches: the kind of layer has to match too, or an
// adjustment would start out with a raster's pixels.
TEST(SceneTakeOver, ChangedKindStartsFresh)
{
    const ISize size(64, 64);
    auto doc = makeDocument(size);
    const unsigned id = addOnTop(*doc, makeRaster(size, IRect(0, 0, 64, 64), Rgba{9, 9, 9, 255}));
    TestGraph g;
    g.build(doc);
    g.composeLevel(0);
    Detail::cBaseNodeSG* before = g.LayerNode(id);
    ASSERT_NE(before, nullptr);
    // Same id, now an adjustment layer: no match, fresh caches.
    shared_ptr<DocumentData> next(new DocumentData(*doc));
    next->rwRoot().ExclusiveData();
    next->rwRoot()->UnlinkChild(id);
    shared_ptr<Layer> adj = makeAdjustment(new Adjustment_Invert);
    // Giving the new layer the removed one's id makes the kind the difference that matters.
    adj->SetId(id);
    next->internalAddLayer(adj, 0, 0, 0);
    g.BuildTree(next, 0, ActiveLayers(), Detail::bmBuild);
    Detail::cBaseNodeSG* after = g.LayerNode(id);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->kind, Detail::nkAdjust);
    EXPECT_FALSE(after->pendingDirty.isEmpty()) << "fresh caches are pending dirty";
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel
