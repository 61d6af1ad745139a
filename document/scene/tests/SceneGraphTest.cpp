// The scene graph as the workspace drives it: deferred validation, worker
// jobs with stages, re-validation, in-place validation, virtual layers,
// working channels and overlays.
#include "SceneFixture.h"

#include "document/Selection.h"

#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

using DataStorage::chAlpha;
using DataStorage::chBlue;
using DataStorage::chMask;
using DataStorage::chRed;
using DataStorage::chSelection;
using Detail::Region;

class FakeViewport : public Detail::SceneViewport {
public:
    double zoom = 1.0;
    Nuvel::Detail::RectT<double> view;
    double ImageZoom() const override { return zoom; }
    Nuvel::Detail::RectT<double> ImageViewRect() const override { return view; }
};

// Records the stage reports before handling them.
class ReportingGraph : public TestGraph {
public:
    ~ReportingGraph() override { StopJobContext(); }
    std::vector<int> codes;
    std::vector<bool> withData;
    void SignalFromWorkThread(int code, const void* data) override
    {
        codes.push_back(code);
        withData.push_back(data != nullptr);
        TestGraph::SignalFromWorkThread(code, data);
    }
};

// An invert that takes its time, so that a worker job is still running
// when the test acts.
class SlowInvert : public Adjustment {
public:
    Scriptable* Clone() const override { return new SlowInvert(*this); }
    int Type() const override { return Invert; }
    void Apply(const DataStorage::ChannelsDirty& dirty, PixelPlane& plane, BufferMgr& buffers,
        DataStorage::ProgressData* progress) const override
    {
        QThread::msleep(150);
        invert.Apply(dirty, plane, buffers, progress);
    }
    Adjustment_Invert invert;
};

const ISize kGraphSize(1024, 768);

struct GraphScene {
    shared_ptr<DocumentData> doc = makeDocument(kGraphSize);
    unsigned bg = 0, red = 0, adjust = 0;
    explicit GraphScene(bool slow = false)
    {
        bg = addOnTop(*doc, makeRaster(kGraphSize, IRect(0, 0, 1024, 768), Rgba{30, 60, 90, 255}));
        red = addOnTop(*doc, makeRaster(kGraphSize, IRect(100, 100, 900, 600), Rgba{250, 10, 10, 255}, LayerCombiner::Screen));
        adjust = addOnTop(*doc, makeAdjustment(slow ? static_cast<Adjustment*>(new SlowInvert) : new Adjustment_Invert,
            LayerCombiner::Normal, 0.5f));
    }
};

void expectSamePlanes(const PixelPlane& a, const PixelPlane& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int y = 0; y < a.height(); y += 13)
        for (int x = 0; x < a.width(); x += 13) {
            const Rgba p = pixel(a, x, y), q = pixel(b, x, y);
            ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a) << x << "," << y;
        }
}

PixelPlane reference(const shared_ptr<DocumentData>& doc)
{
    TestGraph g;
    g.build(doc);
    return g.composeLevel(0);
}

TEST(SceneGraphValidate, BurstOfInvalidationsGivesOneDeferredValidation)
{
    GraphScene s;
    ReportingGraph g;
    g.build(s.doc);
    g.Validate(false);
    int deferred = 0, validated = 0;
    QObject::connect(&g, &Detail::cSceneGraph::DeferredValidate, [&] { ++deferred; });
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&] { ++validated; });
    g.InvalidateLayer(s.red, rgb(), IRect(0, 0, 10, 10));
    g.InvalidateLayer(s.bg, rgb(), IRect(500, 500, 510, 510));
    EXPECT_EQ(deferred, 1);
    ASSERT_TRUE(waitFor([&] { return validated == 1; }));
    EXPECT_EQ(g.state, 4);
    EXPECT_EQ(deferred, 1);
}

TEST(SceneGraphValidate, EmptyDocumentHasNothingToValidate)
{
    auto doc = makeDocument(ISize(64, 64));
    TestGraph g;
    g.BuildTree(doc, 0, ActiveLayers(), Detail::bmCaches); // another mode on state 0 builds the tree
    EXPECT_EQ(g.state, 1);
    int validated = 0;
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&] { ++validated; });
    g.Validate(false);
    EXPECT_EQ(validated, 0);
}

TEST(SceneGraphValidate, WorkerComposesTheVisibleAreaFirstInTwoStages)
{
    GraphScene s;
    FakeViewport view;
    ReportingGraph g;
    g.build(s.doc);
    g.SetImageViewport(&view);
    g.Validate(false); // makes the data pyramid compatible
    QCoreApplication::processEvents(); // the validation queued by the tree building finds nothing to do
    ASSERT_EQ(g.state, 4);
    g.codes.clear();
    g.withData.clear();
    view.view = Nuvel::Detail::RectT<double>(10, 10, 300, 200); // far less than half
    int validated = 0;
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&] { ++validated; });
    g.InvalidateLayer(s.red, rgb());
    ASSERT_TRUE(waitFor([&] { return validated == 1; }));
    EXPECT_TRUE(g.asyncJob);
    EXPECT_EQ(g.codes, (std::vector<int>{1, 2}));
    EXPECT_EQ(g.stages, -1);
    EXPECT_TRUE(g.result.levels[0].dirty.isEmpty());
    expectSamePlanes(PixelPlane(g.dataPyramid), reference(s.doc));

    // A view of more than half the image: one stage over the whole level.
    g.codes.clear();
    view.view = Nuvel::Detail::RectT<double>(0, 0, 1024, 700);
    g.InvalidateLayer(s.bg, rgb(), IRect(0, 0, 100, 100));
    ASSERT_TRUE(waitFor([&] { return validated == 2; }));
    EXPECT_EQ(g.codes, (std::vector<int>{1}));
}

TEST(SceneGraphValidate, ChangesDuringAJobAreValidatedAfterIt)
{
    GraphScene s(true);
    FakeViewport view;
    view.view = Nuvel::Detail::RectT<double>(0, 0, 1024, 768);
    ReportingGraph g;
    g.build(s.doc);
    g.SetImageViewport(&view);
    g.Validate(false);
    int validated = 0, deferred = 0;
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&] { ++validated; });
    QObject::connect(&g, &Detail::cSceneGraph::DeferredValidate, [&] { ++deferred; });
    g.InvalidateLayer(s.red, rgb());
    ASSERT_TRUE(waitFor([&] { return g.JobInProcessing() && g.stages != -1; }));
    // The document changes while the worker composes.
    RasterLayer* r = static_cast<RasterLayer*>(s.doc->GetLayer(s.red).get());
    const uint8_t v = 0;
    r->rwPlane().data()->channelReadWrite(chRed)->fillRect(IRect(100, 100, 900, 600), &v);
    g.InvalidateLayer(s.red, rgb());
    EXPECT_GE(g.revalidateCount, 1);
    ASSERT_TRUE(waitFor([&] { return validated >= 1 && !g.JobInProcessing() && !g.deferredPending; }, 60000));
    EXPECT_EQ(validated, 1) << "the re-validation ends the burst, not the first job";
    EXPECT_GE(deferred, 2);
    expectSamePlanes(PixelPlane(g.dataPyramid), reference(s.doc));
}

TEST(SceneGraphValidate, InPlaceValidationStopsTheWorkerAndComposesLevelZero)
{
    GraphScene s(true);
    FakeViewport view;
    view.view = Nuvel::Detail::RectT<double>(0, 0, 1024, 768);
    ReportingGraph g;
    g.build(s.doc);
    g.SetImageViewport(&view);
    g.Validate(false);
    int validated = 0;
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&] { ++validated; });
    g.InvalidateLayer(s.bg, rgb());
    ASSERT_TRUE(waitFor([&] { return g.JobInProcessing() && g.stages != -1; }));
    g.Validate(false);
    EXPECT_FALSE(g.asyncJob);
    EXPECT_GE(validated, 1) << "Validated() comes before Validate(false) returns";
    EXPECT_TRUE(g.result.levels[0].dirty.isEmpty());
    expectSamePlanes(g.result.levels[0].plane, reference(s.doc));
}

TEST(SceneGraphValidate, ZoomingInStartsAFinerLevelZoomingOutNothing)
{
    GraphScene s;
    FakeViewport view;
    view.zoom = 0.5;
    view.view = Nuvel::Detail::RectT<double>(0, 0, 1024, 768);
    ReportingGraph g;
    g.build(s.doc);
    g.SetImageViewport(&view);
    g.Validate(false);
    int validated = 0;
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&] { ++validated; });
    g.InvalidateLayer(s.red, rgb());
    ASSERT_TRUE(waitFor([&] { return validated == 1 && !g.JobInProcessing(); }));
    EXPECT_EQ(g.level, 1);
    EXPECT_EQ(g.dataPyramid.baseLevel, 1);
    g.ViewportZoomed(0.25); // coarser than the data pyramid's base
    EXPECT_FALSE(g.JobInProcessing());
    EXPECT_EQ(g.forcedLevel, -1);
    g.ViewportZoomed(1.0);
    ASSERT_TRUE(waitFor([&] { return validated == 2; }));
    EXPECT_EQ(g.level, 0);
    EXPECT_EQ(g.dataPyramid.baseLevel, 0);
    EXPECT_EQ(g.forcedLevel, -1);
    expectSamePlanes(PixelPlane(g.dataPyramid), reference(s.doc));
}

TEST(SceneGraphLayers, VirtualLayerShowsAboveItsLayerAndGoesAway)
{
    GraphScene s;
    TestGraph g;
    ActiveLayers active;
    active.SetSingleActiveLayer(s.red);
    g.BuildTree(s.doc, 0, active, Detail::bmBuild);
    g.Validate(false);
    ASSERT_EQ(g.activeLayerId, s.red);
    shared_ptr<Layer> preview = makeRaster(kGraphSize, IRect(0, 0, 50, 50), Rgba{0, 0, 255, 255});
    preview->SetId(777);
    const RasterLayer* virtualLayer = static_cast<const RasterLayer*>(preview.get());
    g.PlaceVirtualLayer(s.red, virtualLayer);
    EXPECT_EQ(g.activeLayerId, 777u);
    ASSERT_EQ(g.nodes.size(), 4u);
    EXPECT_EQ(g.nodes[2]->layerId, 777u);
    g.Validate(false);
    // Blue preview under the half-strength invert.
    EXPECT_NEAR(sample(g.result.levels[0].plane, chBlue, 10, 10), 128, 1);
    g.ClearVirtualLayer(virtualLayer);
    EXPECT_EQ(g.activeLayerId, s.red);
    EXPECT_EQ(g.nodes.size(), 3u);
    g.Validate(false);
    expectSamePlanes(g.result.levels[0].plane, reference(s.doc));
}

// ---- working channels and overlays

struct ChannelScene {
    shared_ptr<DocumentData> doc = makeDocument(ISize(256, 192));
    unsigned plain = 0, masked = 0, selection = 0;
    TestGraph g;
    ChannelScene()
    {
        plain = addOnTop(*doc, makeRaster(ISize(256, 192), IRect(0, 0, 256, 192), Rgba{1, 2, 3, 255}));
        shared_ptr<Layer> m = makeRaster(ISize(256, 192), IRect(10, 10, 200, 150), Rgba{9, 9, 9, 255});
        m->SetMask(makeMask(ISize(256, 192), IRect(0, 0, 128, 192), 200));
        masked = addOnTop(*doc, m);
        shared_ptr<Selection> sel(new Selection);
        sel->SetRaster(makeMask(ISize(256, 192), IRect(20, 30, 120, 90)));
        selection = doc->AddSelection(sel, 0, 0);
    }
    void build(unsigned activeId, unsigned selectionId = 0)
    {
        ActiveLayers active;
        active.SetSingleActiveLayer(activeId);
        g.BuildTree(doc, selectionId, active, Detail::bmBuild);
        g.Validate(false);
    }
};

TEST(SceneGraphChannels, WorkingChannelsAndDrawModes)
{
    struct Case {
        const char* name;
        bool maskedActive;
        std::vector<int> request;
        bool accepted;
        int drawMode;
    };
    const Case cases[] = {
        {"red and alpha", false, {chRed, chAlpha}, true, Detail::dmComposite},
        {"mask of a layer with a mask", true, {chMask}, true, Detail::dmLayerChannel},
        {"alpha of a raster layer", false, {chAlpha}, true, Detail::dmLayerChannel},
        {"mask of a layer without one", false, {chMask}, true, Detail::dmComposite},
        {"alpha and mask", true, {chAlpha, chMask}, false, Detail::dmComposite},
        {"L on an RGB document", false, {DataStorage::chL}, false, Detail::dmComposite},
        {"nothing", false, {}, false, Detail::dmComposite},
        {"selection", false, {chSelection}, true, Detail::dmSelection},
    };
    for (const Case& c : cases) {
        ChannelScene s;
        s.build(c.maskedActive ? s.masked : s.plain, s.selection);
        ASSERT_EQ(s.g.workingChannels, rgba()) << c.name;
        ChannelSet request;
        for (int id : c.request)
            request.add(DataStorage::Channel(id));
        const bool changed = s.g.SetWorkingChannels(request);
        if (c.accepted && c.drawMode == Detail::dmComposite && !request.has(chRed))
            EXPECT_FALSE(changed) << c.name << ": falls back to the composite's channels, which it already had";
        else
            EXPECT_EQ(changed, c.accepted) << c.name;
        EXPECT_EQ(s.g.drawMode, c.drawMode) << c.name;
        if (!c.accepted) {
            EXPECT_EQ(s.g.workingChannels, rgba()) << c.name << ": nothing changed";
        }
    }
}

TEST(SceneGraphChannels, ExtraModesApplyOnlyWhileTheirChannelIsEdited)
{
    ChannelScene s;
    s.build(s.masked);
    EXPECT_EQ(s.g.DrawExtraMode(), Detail::dem4);
    EXPECT_FALSE(s.g.SetDrawExtraMode_Mask(Detail::dem0)) << "unchanged value";
    EXPECT_FALSE(s.g.SetDrawExtraMode_Mask(Detail::dem2)) << "stored, but the mask is not edited";
    ASSERT_TRUE(s.g.SetWorkingChannels(ChannelSet(1u, int(chMask))));
    EXPECT_EQ(s.g.DrawExtraMode(), Detail::dem2);
    EXPECT_TRUE(s.g.SetDrawExtraMode_Mask(Detail::dem3));
}

TEST(SceneGraphChannels, MaskOverlayHoldsTheEditedMask)
{
    ChannelScene s;
    s.build(s.masked);
    ASSERT_TRUE(s.g.SetWorkingChannels(ChannelSet(1u, int(chMask))));
    s.g.Validate(false);
    ASSERT_FALSE(s.g.extraPyramid.levels.empty());
    const DataChannel* overlay = s.g.extraPyramid.channelReadOnly(chAlpha);
    uint8_t v = 0;
    DataStorage::getData(*overlay, IRect(50, 50, 51, 51), &v, 1);
    EXPECT_EQ(v, 200);
    DataStorage::getData(*overlay, IRect(200, 50, 201, 51), &v, 1);
    EXPECT_EQ(v, 0);
    EXPECT_EQ(s.g.extraBounds, IRect(0, 0, 128, 192));
}

TEST(SceneGraphChannels, SelectionPyramidFollowsTheSelection)
{
    ChannelScene s;
    s.build(s.plain, s.selection);
    ASSERT_FALSE(s.g.selectionPyramid.levels.empty());
    uint8_t v = 0;
    DataStorage::getData(*s.g.selectionPyramid.channelReadOnly(chSelection), IRect(50, 50, 51, 51), &v, 1);
    EXPECT_EQ(v, 255);
    EXPECT_EQ(s.g.selectionBounds, IRect(20, 30, 120, 90));
    // Shrink the selection: the part of the old bounds it left is cleared.
    Selection* sel = const_cast<Selection*>(s.doc->GetSelection(s.selection, false).get());
    sel->SetRaster(makeMask(ISize(256, 192), IRect(20, 30, 60, 90)));
    s.g.UpdateSelectionPtr(s.selection, sel, true, s.doc, 1);
    s.g.InvalidateSelection(s.selection);
    s.g.InvalidateSelection(999); // not the active selection: ignored
    s.g.Validate(false);
    EXPECT_EQ(s.g.selectionBounds, IRect(20, 30, 60, 90));
    DataStorage::getData(*s.g.selectionPyramid.channelReadOnly(chSelection), IRect(100, 50, 101, 51), &v, 1);
    EXPECT_EQ(v, 0);
}

TEST(SceneGraphChannels, ActiveLayerWithoutMaskFallsBackToTheComposite)
{
    ChannelScene s;
    s.build(s.masked);
    ASSERT_TRUE(s.g.SetWorkingChannels(ChannelSet(1u, int(chMask))));
    const int flags = s.g.SetActiveLayer(s.doc->GetLayer(s.plain).get(), 1);
    EXPECT_EQ(flags, Detail::scWorkingChannels);
    EXPECT_EQ(s.g.drawMode, Detail::dmComposite);
    EXPECT_EQ(s.g.workingChannels, rgba());
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel

namespace Nuvel {
namespace Document {
namespace SceneTesting {
namespace {

TEST(SceneGraphLayers, SameRootTakesTheShortcutAndPointerUpdatesDecideTheNextPath)
{
    GraphScene s;
    TestGraph g;
    g.build(s.doc);
    g.Validate(false);
    QCoreApplication::processEvents();
    Detail::cBaseNodeSG* node = g.LayerNode(s.red);
    ASSERT_EQ(g.rootTag, s.doc->Root().get());
    // Same root, size, type, channels and profile: the tree is not touched.
    ActiveLayers active;
    active.SetSingleActiveLayer(s.red);
    EXPECT_EQ(g.BuildTree(s.doc, 0, active, Detail::bmBuild), 0);
    EXPECT_EQ(g.LayerNode(s.red), node);
    EXPECT_EQ(g.state, 4);

    // A change that keeps the pixels (thumbFlags > 0) keeps the shortcut,
    // with the root tag moved to the new root object.
    shared_ptr<DocumentData> next(new DocumentData(*s.doc));
    next->rwRoot().ExclusiveData();
    shared_ptr<Layer>& layer = next->rwRoot()->rwGetChild(s.red);
    layer.ExclusiveData();
    g.UpdateLayersPtr(s.red, layer.get(), true, next, 1);
    EXPECT_EQ(node->layer.data(), layer.get());
    EXPECT_EQ(g.rootTag, next->Root().get());
    EXPECT_TRUE(g.thumbnailRequests.empty());
    // A pixel change (thumbFlags 0) clears it and asks for the document's thumbnail.
    g.UpdateLayersPtr(s.red, layer.get(), false, next, 0);
    EXPECT_EQ(g.rootTag, nullptr);
    EXPECT_EQ(g.thumbnailRequests, (std::vector<Detail::cSceneGraph::sThumbnailInfo>{{ttLayer, 0}}));
}

TEST(SceneGraphValidate, PanningToADirtyAreaInterruptsTheSecondStage)
{
    GraphScene s(true);
    FakeViewport view;
    view.view = Nuvel::Detail::RectT<double>(0, 0, 200, 200);
    ReportingGraph g;
    g.build(s.doc);
    g.SetImageViewport(&view);
    g.Validate(false);
    QCoreApplication::processEvents();
    int validated = 0;
    QObject::connect(&g, &Detail::cSceneGraph::Validated, [&] { ++validated; });
    g.codes.clear();
    g.InvalidateLayer(s.bg, rgb());
    // Wait for the first stage's report, then pan to the part still dirty.
    ASSERT_TRUE(waitFor([&] { return __atomic_load_n(&g.laterStage, __ATOMIC_ACQUIRE); }));
    view.view = Nuvel::Detail::RectT<double>(700, 500, 900, 700);
    g.ViewportPanned();
    ASSERT_TRUE(waitFor([&] { return validated == 1 && !g.JobInProcessing() && !g.deferredPending; }, 60000));
    EXPECT_GE(g.codes.size(), 3u) << "the interrupted job reports, then a new job follows";
    EXPECT_TRUE(g.result.levels[0].dirty.isEmpty());
    expectSamePlanes(PixelPlane(g.dataPyramid), reference(s.doc));
}

} // namespace
} // namespace SceneTesting
} // namespace Document
} // namespace Nuvel
