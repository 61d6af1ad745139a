// The seam to the OpenGL side: drawing primitives and the texture grid of
// image shapes reached through the viewport hooks.

#include "gpu/DecoShapes.h"
#include "gpu/Decoration.h"
#include "gpu/ViewportHooks.h"

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;
using DPt = Decoration::Point;
using IRect = Detail::RectT<int>;

namespace {

// What the fake texture grids were asked, shared by all of them.
struct TileLog {
    std::vector<uint32_t> fullDirty;
    std::vector<ImageTilePlan> plans;
    std::vector<DataView::DrawEffect> painted;
    int cleanups = 0;
    bool refuseCache = false;
    int stillFilling = 0; // UpdateTextures answers true this many times
    bool directCopy = false;
};
// Points at the running test's own log. The fakes read it without a null check, so they may be
// called only between SetUp and TearDown; decorations local to a test body are destroyed before
// TearDown runs.
TileLog* g_log = nullptr;

// Holds no state of its own: each answer that can vary is read from the shared log at call time,
// so a test can change a grid's behaviour after the grid was made.
struct FakeTiles : ImageTiles {
    bool InitCache(FastViewport*, const DataStorage::DataPyramid&) override { return !g_log->refuseCache; }
    bool UpdateTextures(const ImageTilePlan& plan) override
    {
        // The plan is recorded before the answer is chosen, so a call that reports unfinished
        // filling still counts in plans.
        g_log->plans.push_back(plan);
        // Counts down one per call: with stillFilling = 1 the first call answers true, the second
        // false.
        if (g_log->stillFilling > 0) {
            --g_log->stillFilling;
            return true;
        }
        return false;
    }
    void MarkFullDirty(uint32_t t) override { g_log->fullDirty.push_back(t); }
    bool DirectCopy() const override { return g_log->directCopy; }
    bool IsResourcesGPU() const override { return true; }
    void CleanupGPU(FastViewport*) override { ++g_log->cleanups; }
    bool CanPaint() const override { return true; }
    int TextureFormat() const override { return 7; }
    // Leaves the node list and the point as the caller passed them, so no node is ever reported.
    void PaintedNodes(const Detail::tRegion<int>&, std::vector<TileNode>&, FPoint&) override {}
};

// The tile passes: the effect of every pass begun.
struct PassLog : TilePasses {
    bool Draw_MainPlane_Beg() override { return log(DataView::DrawEffectBase); }
    bool Draw_Protected_Beg(float) override { return log(DataView::DrawEffectProtected); }
    bool Draw_Overlay_Beg(float, int) override { return log(DataView::DrawEffectOverlay); }
    bool Draw_Direct_Beg() override { return log(DataView::DrawEffectDirect); }
    bool Draw_Direct3Map_Beg() override { return log(DataView::DrawEffectMap3); }
    bool Draw_Mask_Beg(bool) override { return log(DataView::DrawEffectMask); }
    bool Draw_Ants_Beg() override { return log(DataView::DrawEffectAnts); }
    bool Draw_Contrast_Beg() override { return log(DataView::DrawEffectContrast); }
    void Draw_MainPlane(const FPoint*, const FPoint&, const ISize&, const cTexture2D*) override {}
    void Draw_Protected(const FPoint*, const FPoint&, const ISize&, const cTexture2D*) override {}
    void Draw_Overlay(const FPoint*, const FPoint&, const ISize&, const cTexture2D*) override {}
    void Draw_Direct(const FPoint*, const FPoint&, const ISize&, const cTexture2D*) override {}
    void Draw_Direct3Map(const FPoint*, const FPoint&, const ISize&, const cTexture2D*) override {}
    void Draw_Mask(const FPoint*, const FPoint&, const ISize&, const cTexture2D*) override {}
    void Draw_Ants(const FPoint*, const FPoint&, const ISize&, const cTexture2D*) override {}
    void Draw_Contrast(const FPoint*, const FPoint&, const ISize&, const cTexture2D*) override {}
    void Draw_MainPlane_End() override {}
    void Draw_Protected_End() override {}
    void Draw_Overlay_End() override {}
    void Draw_Direct_End() override {}
    void Draw_Direct3Map_End() override {}
    void Draw_Mask_End() override {}
    void Draw_Ants_End() override {}
    void Draw_Contrast_End() override {}
    // Answers true for each effect, so no pass is refused at its start and the log keeps the order
    // in which passes were begun.
    static bool log(DataView::DrawEffect effect)
    {
        g_log->painted.push_back(effect);
        return true;
    }
};
// One instance can serve all tests because what it records goes to the current test's log, not
// into the object.
PassLog g_passes;

// Only line and rectangle overlays are counted; the other primitives are accepted and leave no
// trace.
struct CountingPrimitives : OverlayPrimitives {
    int lines = 0, rects = 0;
    void Draw_DotsOverlay(const FPoint*, int, const QColor&, double) override {}
    void Draw_DotsContrast(const FPoint*, int, double) override {}
    void Draw_LineOverlay(const FPoint*, int, bool, const QColor&, DataView::LineStyle, double) override { ++lines; }
    void Draw_LineAnts(const FPoint*, int, bool, const QColor&) override {}
    void Draw_LineContrast(const FPoint*, int, bool, DataView::LineStyle, double) override {}
    void Draw_RectOverlay(const FPoint*, const QColor&) override { ++rects; }
    void Draw_PieOverlay(const FPoint&, const FPoint*, int, const QColor&) override {}
    void Draw_Clipper_Beg(bool, float) override {}
    void Draw_Clipper_End() override {}
    void Clipper_Stop() override {}
    void Draw_Clipper(const Detail::tRegion<int>&) override {}
};
CountingPrimitives* g_primitives = nullptr;

class Hooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hooks are global, so the previous set is kept before it is replaced and put back in
        // TearDown; otherwise these fakes would leak into later tests.
        saved_ = viewportHooks();
        g_log = &log;
        g_primitives = &primitives;
        // Starts from a default set, not from the saved one, so nothing but the three hooks below
        // is taken over by this fixture.
        ViewportHooks h;
        h.primitives = [](FastViewport*) -> OverlayPrimitives* { return g_primitives; };
        h.makeImageTiles = []() -> std::unique_ptr<ImageTiles> { return std::make_unique<FakeTiles>(); };
        h.tilePasses = [](FastViewport*) -> TilePasses* { return &g_passes; };
        setViewportHooks(h);
    }
    void TearDown() override
    {
        // The hooks go back first, so the fakes are no longer installed when their pointers become
        // null.
        setViewportHooks(saved_);
        g_log = nullptr;
        g_primitives = nullptr;
    }

    // A decoration with an area and a 200 x 100 image, connected.
    void build(Decoration& d)
    {
        using namespace DataStorage;
        PixelPlane plane(ChannelSet(4, chRed, chGreen, chBlue, chAlpha), ChannelType_u8, ISize(200, 100),
                         PixelPlane::ProfilePtr());
        d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityTitle);
        d.DrawArea(0, 0, 9, 9, true, true, 0);
        // The image carries the number 2, by which the tests find it again through FindShape.
        d.DrawImage(plane, IRect(0, 0, 200, 100), DPt(0, 0), true, 2);
        d.EndConstruct();
        d.SetConnected(true);
    }

    // Runs one background pass over a 400 x 300 view, which holds the whole 200 x 100 image. The
    // dirty region and the ants value are dropped; only the answer is returned. The viewport can
    // be null here because the fakes never use it.
    bool pass(Decoration& d)
    {
        Detail::tRegion<int> dirty;
        int ants = 0;
        return d.AddDirtyBackgroundGPU(nullptr, dirty, IRect(0, 0, 400, 300), false, ants);
    }

    TileLog log;
    CountingPrimitives primitives;

private:
    ViewportHooks saved_;
};

} // namespace

TEST_F(Hooks, FillingTexturesKeepTheCoordinatesStaleAndAskForRepaints)
{
    Decoration d;
    build(d);
    std::vector<bool> repaints;
    QObject::connect(&d, &Decoration::Repaint, [&](bool f) { repaints.push_back(f); });
    // One unfinished update: the first pass must emit Repaint(true) and leave the coordinates
    // stale, the second must emit nothing more and clear the flag.
    log.stillFilling = 1;
    EXPECT_TRUE(pass(d));
    EXPECT_EQ(repaints, std::vector<bool>{true});
    EXPECT_TRUE(d.Flags() & Decoration::FlagCoordsStale);
    EXPECT_TRUE(pass(d));
    EXPECT_EQ(repaints.size(), 1u);
    EXPECT_FALSE(d.Flags() & Decoration::FlagCoordsStale);
    ASSERT_EQ(log.plans.size(), 2u);
    // The 200 x 100 image is covered by two nodes across and one down.
    EXPECT_EQ(log.plans[1].nodeRange, IRect(0, 0, 2, 1));
    // The grid heard the pixels' transaction when it was made.
    auto* img = static_cast<cShapeImage*>(d.FindShape(cDecoShape::KindImage, 2));
    // A single entry after two passes shows that the grid was marked dirty once and not again by
    // the second pass.
    ASSERT_EQ(log.fullDirty.size(), 1u);
    EXPECT_EQ(log.fullDirty[0], img->Transaction());

    d.PaintGPU(nullptr, Detail::tRegion<int>(IRect(0, 0, 400, 300)));
    EXPECT_EQ(primitives.rects, 1);
    // The effect is the one build() gave to BeginConstruct, and the single image begins a single
    // pass.
    EXPECT_EQ(log.painted, std::vector<DataView::DrawEffect>{DataView::DrawEffectOverlay});
    EXPECT_TRUE(d.IsResourcesGPU());
    d.CleanupGPU(nullptr);
    EXPECT_EQ(log.cleanups, 1);
}

TEST_F(Hooks, RefusedCacheLeavesTheImagePendingAndUnpainted)
{
    Decoration d;
    build(d);
    // Setting this after build() is early enough, since the cache is first requested during the
    // pass.
    log.refuseCache = true;
    pass(d);
    auto* img = static_cast<cShapeImage*>(d.FindShape(cDecoShape::KindImage, 2));
    EXPECT_TRUE(img->IsPending());
    d.PaintGPU(nullptr, Detail::tRegion<int>(IRect(0, 0, 400, 300)));
    EXPECT_TRUE(log.painted.empty());
    EXPECT_EQ(primitives.rects, 1); // the vector shape still paints
}

TEST_F(Hooks, DirectCopyGridsIgnoreProfileChanges)
{
    Decoration d;
    build(d);
    // The pass creates the grid, which puts the first entry in fullDirty; without it the calls
    // below would have no grid to ask.
    pass(d);
    log.directCopy = true;
    // With direct copy on, the call answers false and adds no entry, which the final count of 2
    // confirms.
    EXPECT_FALSE(d.MarkFullDirty());
    log.directCopy = false;
    EXPECT_TRUE(d.MarkFullDirty());
    EXPECT_EQ(log.fullDirty.size(), 2u); // creation, then the profile change
}
