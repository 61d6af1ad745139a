// The image draw item against a recording viewport and texture grid: level
// choice, level rectangle rounding and clamping, node range, filters,
// repaint while nodes remain, paint bounds, the offset rule, the pass of
// each draw effect.
#include "gpu/VirtualImage.h"
#include "gpu/ViewportHooks.h"

#include "datastorage/DataPyramid.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Nuvel {
namespace GPU {

using namespace Nuvel::DataStorage;

namespace {

// Edges run left, top, right, bottom, with right and bottom exclusive: IR(129, 255, 131, 257) is
// two units wide and two high, and equal left and right edges make an empty rectangle.
typedef Detail::RectT<int> IR;
typedef Detail::RectT<double> DR;

// RecordingGrid::UpdateTextures fills this by position from a brace list, so the field order must
// stay the order of that function's parameters.
struct UpdateCall {
    IR nodes;
    int level;
    DPoint scale;
    DAffineTransform transform;
    int minFilter, magFilter;
    bool check;
};

// The item under test owns the grid; tests reach it through g_lastGrid, set the answers in its
// public fields and read back the arguments it was given. No texture work is done.
class RecordingGrid : public ImageItemGrid {
public:
    bool InitCache(const DataPyramid* p, const ChannelSet& c, const CMM::cProfile::ptr_t& s) override
    {
        initPyramid = p;
        initChannels = c;
        initScreen = s;
        return cacheValid;
    }
    // A non-zero result tells the item that nodes are still unfilled, which makes it ask the
    // viewport for another frame.
    int UpdateTextures(const IR& nodes, int level, const DPoint& scale, const DAffineTransform& t, int mn, int mg,
        bool check) override
    {
        updates.push_back({ nodes, level, scale, t, mn, mg, check });
        return remaining;
    }
    void AddDirtyBackground(Detail::tRegion<int>& region, const IR& clip) override
    {
        // A fixed rectangle far from the small areas used in the tests: finding it in the region
        // proves that the item forwarded the call, and an empty region proves that it did not.
        region.Include(IR(1000, 1000, 1010, 1010));
        lastClip = clip;
    }
    void MarkFullDirty(int s) override { log.push_back("full " + std::to_string(s)); }
    void MarkPartialDirty(int s) override { log.push_back("partial " + std::to_string(s)); }
    void CleanupGPU() override { log.push_back("cleanup"); }
    bool IsResourcesGPU() const override { return true; }
    bool DirectCopy() const override { return true; }
    eTexFormat TextureFmt() const override { return TEX_A8; }
    int NodeCount() const override { return int(nodes.size()); }
    // The result points into the vector, so resizing nodes makes pointers taken earlier invalid.
    sGridNode* NodeAt(int i) override { return i < int(nodes.size()) ? &nodes[size_t(i)] : nullptr; }
    // The node is recognised by its address, not its content, so the argument has to be an element
    // of nodes and not a copy.
    bool HasTextureObject(const sGridNode& n) const override { return &n != &nodes[3]; }

    bool cacheValid = true;
    int remaining = 0;
    const DataPyramid* initPyramid = nullptr;
    ChannelSet initChannels;
    CMM::cProfile::ptr_t initScreen;
    std::vector<UpdateCall> updates;
    std::vector<sGridNode> nodes;
    std::vector<std::string> log;
    IR lastClip;
};

// The visible rectangle and the mapping are independent here: seen is returned as set, whatever
// zoom and origin say, so a test has to choose values that suit each other.
class RecordingViewport : public ImageItemViewport {
public:
    DR ImageViewRect(const DataPyramid*, bool clip) const override
    {
        // The item has to ask for the clipped rectangle; a request for the unclipped one fails the
        // running test, although the answer is the same.
        EXPECT_TRUE(clip);
        return seen;
    }
    DPoint ImageScale() const override { return zoom; }
    DPoint Image2Viewport(const DPoint& p, const DataPyramid*) const override
    {
        // Scale first, then shift: with zoom 0.25 and origin (3, 4), image point (10, 20) maps to
        // (5.5, 9).
        return DPoint(p.x * zoom.x + origin.x, p.y * zoom.y + origin.y);
    }
    void Repaint(int ms) override { repaints.push_back(ms); }
    CMM::cProfile::ptr_t ScreenProfile() const override { return screen; }

    bool beg(const std::string& name)
    {
        // Logged before the answer is given, so a refused pass still leaves its begin entry; the
        // last check of PassOfEachEffect relies on that.
        calls.push_back(name + "_Beg");
        return begins;
    }
    // One call adds one entry to each of the four vectors, so equal indices belong to the same
    // node. Of the corners only the first is kept.
    void draw(const std::string& name, const FPoint* c, const FPoint& o, const ISize& e, cTexture2D* t)
    {
        calls.push_back(name);
        drawn.push_back(c[0]);
        origins.push_back(o);
        extents.push_back(e);
        textures.push_back(t);
    }
// Generates the draw and end overrides, with the pass name turned into the log text. The begin
// overrides are written out by hand because their parameters differ from pass to pass.
#define PASS(NAME)                                                                                                 \
    void Draw_##NAME(const FPoint* c, const FPoint& o, const ISize& e, cTexture2D* t) override                     \
    {                                                                                                              \
        draw(#NAME, c, o, e, t);                                                                                   \
    }                                                                                                              \
    void Draw_##NAME##_End() override { calls.push_back(#NAME "_End"); }
    PASS(MainPlane)
    PASS(Protected)
    PASS(Overlay)
    PASS(Direct)
    PASS(Direct3Map)
    PASS(Mask)
    PASS(Contrast)
#undef PASS
    bool Draw_MainPlane_Beg() override { return beg("MainPlane"); }
    bool Draw_Protected_Beg(float opacity) override
    {
        // std::to_string prints six decimals, so 0.5 gives "0.500000" and the first four
        // characters leave "0.50", a text that can be compared exactly.
        calls.push_back("Protected_Beg " + std::to_string(opacity).substr(0, 4));
        return begins;
    }
    bool Draw_Overlay_Beg(float opacity, eTexFormat f) override
    {
        // Opacity and format number both go into the entry: opacity 0.5 with format 0 reads
        // "Overlay_Beg 0.50 0".
        calls.push_back("Overlay_Beg " + std::to_string(opacity).substr(0, 4) + " " + std::to_string(int(f)));
        return begins;
    }
    bool Draw_Direct_Beg() override { return beg("Direct"); }
    bool Draw_Direct3Map_Beg() override { return beg("Direct3Map"); }
    // Only the begin entry tells the two mask modes apart; both then share the "Mask" and
    // "Mask_End" entries.
    bool Draw_Mask_Beg(bool inverted) override { return beg(inverted ? "Mask(inverted)" : "Mask"); }
    bool Draw_Contrast_Beg() override { return beg("Contrast"); }

    // In image pixels, not screen pixels; a default rectangle means that nothing of the image is
    // visible.
    DR seen;
    DPoint zoom { 1, 1 };
    DPoint origin;
    CMM::cProfile::ptr_t screen;
    bool begins = true;
    std::vector<int> repaints;
    std::vector<std::string> calls;
    std::vector<FPoint> drawn, origins;
    std::vector<ISize> extents;
    std::vector<cTexture2D*> textures;
};

// The hook lambdas capture nothing and find the current test's objects through these globals. A
// null viewport here plays a frame whose viewport shows no images.
RecordingViewport* g_viewport = nullptr;
// Not owned, and replaced by each newly built item. It may be used only while the latest item
// lives, since the grid dies with it.
RecordingGrid* g_lastGrid = nullptr;
std::vector<std::string> g_messages;

// Keeps the text and drops type and context. While it is installed, Qt messages land in the list
// instead of the usual output.
void collect(QtMsgType, const QMessageLogContext&, const QString& text) { g_messages.push_back(text.toStdString()); }

class VirtualImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = viewportHooks();
        // Starts from a copy of the current hooks, so those the tests don't replace keep working.
        ViewportHooks h = saved;
        h.imageItemViewport = [](FastViewport*) -> ImageItemViewport* { return g_viewport; };
        h.makeImageItemGrid = []() -> std::unique_ptr<ImageItemGrid> {
            auto g = std::make_unique<RecordingGrid>();
            // The raw pointer has to be taken before the return hands ownership to the item.
            g_lastGrid = g.get();
            return g;
        };
        setViewportHooks(h);
        g_viewport = &view;
        g_messages.clear();
        previous = qInstallMessageHandler(collect);
    }
    // GoogleTest runs this even after a failed ASSERT, so the replaced hooks and message handler
    // don't leak into later tests.
    void TearDown() override
    {
        qInstallMessageHandler(previous);
        setViewportHooks(saved);
        g_viewport = nullptr;
        g_lastGrid = nullptr;
    }
    // A pyramid with a level at each halving: 1024 .. 64.
    DataPyramid pyramid { ChannelSet(4, chRed, chGreen, chBlue, chAlpha), ChannelType_u8, ISize(1024, 768), nullptr };
    RecordingViewport view;
    ViewportHooks saved;
    QtMessageHandler previous = nullptr;
    // Serves only as a handle: the fixture's hook ignores it and returns g_viewport. No
    // FastViewport lives at this address, so code reached with it must not touch FastViewport
    // members.
    FastViewport* const vp = reinterpret_cast<FastViewport*>(&view);
};

struct LevelCase {
    double zoom;
    int smooth;
    int level;
    int minFilter, magFilter;
};

// The level for the zoom, with the residual zoom deciding minification:
// at 25 % the level-2 image needs no more reduction, so point filtering
// even with smoothing on.
TEST_F(VirtualImageTest, LevelAndFilterTable)
{
    // The level is the number of whole halvings in the zoom: 0.3 allows one (0.5) but not two
    // (0.25), hence level 1 with a residual zoom of 0.6. Minification is linear only with
    // smoothing on and a residual below 1; magnification turns linear in the rows with smoothing
    // 3, even where the image is reduced.
    const LevelCase cases[] = {
        { 1.0, 1, 0, TEX_FILTER_POINT, TEX_FILTER_POINT },
        { 0.25, 1, 2, TEX_FILTER_POINT, TEX_FILTER_POINT },
        { 0.3, 1, 1, TEX_FILTER_LINEAR, TEX_FILTER_POINT },
        { 0.3, 0, 1, TEX_FILTER_POINT, TEX_FILTER_POINT },
        { 0.7, 3, 0, TEX_FILTER_LINEAR, TEX_FILTER_LINEAR },
        { 2.0, 3, 0, TEX_FILTER_POINT, TEX_FILTER_LINEAR },
        { 0.05, 1, 4, TEX_FILTER_LINEAR, TEX_FILTER_POINT },
    };
    for (const LevelCase& c : cases) {
        pyramid.setSmooth(c.smooth);
        VirtualImage item(vp, &pyramid, DPoint(), DataView::DrawEffectBase, 1.f);
        view.zoom = DPoint(c.zoom, c.zoom);
        view.seen = DR(0, 0, 1024, 768);
        // Non-zero and different per axis, so a lost shift or swapped axes would show in the
        // transform checks.
        view.origin = DPoint(3, 4);
        Detail::tRegion<int> region;
        int ants = 0;
        ASSERT_TRUE(item.AddDirtyBackgroundGPU(vp, region, IR(), false, ants)) << c.zoom;
        // Guards the index below and also shows that one frame updates the grid once.
        ASSERT_EQ(g_lastGrid->updates.size(), 1u);
        const UpdateCall& u = g_lastGrid->updates[0];
        const double f = double(1 << c.level);
        EXPECT_EQ(u.level, c.level) << c.zoom;
        // The scale is relative to the level's pixels: zoom 0.3 on level 1 gives 0.3 * 2 = 0.6.
        EXPECT_DOUBLE_EQ(u.scale.x, c.zoom * f);
        EXPECT_EQ(u.minFilter, c.minFilter) << c.zoom;
        EXPECT_EQ(u.magFilter, c.magFilter) << c.zoom;
        EXPECT_FALSE(u.check) << "the main image skips the uniform test";
        // Level texel (10, 20) lands where image point (10 f, 20 f) does.
        EXPECT_DOUBLE_EQ(u.transform.mapX(10, 20), 10 * f * c.zoom + 3);
        EXPECT_DOUBLE_EQ(u.transform.mapY(10, 20), 20 * f * c.zoom + 4);
        // Both divisions round up, and a node spans 128 level pixels. Level 4 is 64 x 48 and still
        // needs one node; level 0 is 1024 x 768 and needs 8 x 6.
        const int lw = (1024 + int(f) - 1) / int(f), lh = (768 + int(f) - 1) / int(f);
        EXPECT_EQ(u.nodes, IR(0, 0, (lw + 127) / 128, (lh + 127) / 128)) << c.zoom;
        EXPECT_EQ(g_lastGrid->initPyramid, &pyramid);
        EXPECT_TRUE(region.intersects(IR(1000, 1000, 1001, 1001))) << "the grid's unpainted nodes are added";
    }
}

struct RectCase {
    DR seen;
    double zoom;
    IR nodes; // empty: the item takes no part
};

// Level rectangles are rounded half away from zero, then clamped to the
// level; the node range covers the rounded rectangle.
TEST_F(VirtualImageTest, LevelRectangleRoundingAndNodes)
{
    // First row traced: -10.4 rounds to -10 and is clamped to 0, 3.5 rounds to 4, 300.6 to 301 and
    // 200.2 to 200. Columns 0 to 301 touch three nodes of 128, rows 4 to 200 touch two. In the
    // fourth row 511 / 2 = 255.5 rounds to 256, exactly the start of node 2, so node 1 is left
    // out.
    const RectCase cases[] = {
        { DR(-10.4, 3.5, 300.6, 200.2), 1.0, IR(0, 0, 3, 2) },
        { DR(128.5, 255.4, 129.4, 256.6), 1.0, IR() },           // (129, 255, 129, 257): empty
        { DR(128.5, 255.4, 130.5, 256.6), 1.0, IR(1, 1, 2, 3) }, // (129, 255, 131, 257)
        { DR(511, 0, 1024, 768), 0.5, IR(2, 0, 4, 3) },          // level 1: (256, 0, 512, 384)
        { DR(1200, 0, 1300, 10), 1.0, IR() },                    // outside the level
    };
    for (const RectCase& c : cases) {
        VirtualImage item(vp, &pyramid, DPoint(), DataView::DrawEffectOverlay, 1.f);
        view.zoom = DPoint(c.zoom, c.zoom);
        view.seen = c.seen;
        Detail::tRegion<int> region;
        int ants = 0;
        const bool part = item.AddDirtyBackgroundGPU(vp, region, IR(), false, ants);
        if (c.nodes.isEmpty()) {
            EXPECT_FALSE(part) << c.seen.left;
            // An empty level rectangle ends the frame's work before the grid is asked for
            // textures.
            EXPECT_TRUE(g_lastGrid->updates.empty());
            EXPECT_TRUE(item.PaintBounds().isEmpty());
            continue;
        }
        ASSERT_TRUE(part) << c.seen.left;
        EXPECT_EQ(g_lastGrid->updates[0].nodes, c.nodes) << c.seen.left;
        EXPECT_TRUE(g_lastGrid->updates[0].check) << "other effects ask for the uniform test";
    }
}

// While nodes remain to be filled, every frame asks for a repaint 1 ms
// later; paint bounds are the unrounded level rectangle on screen, clipped.
TEST_F(VirtualImageTest, RepaintWhileNodesRemainAndPaintBounds)
{
    VirtualImage item(vp, &pyramid, DPoint(), DataView::DrawEffectBase, 1.f);
    view.zoom = DPoint(2, 2);
    view.origin = DPoint(-100, -50);
    view.seen = DR(50.2, 25.3, 250.7, 175.6);
    Detail::tRegion<int> region;
    int ants = 0;
    // Can be set only now, because the grid comes into being with the item.
    g_lastGrid->remaining = 3;
    ASSERT_TRUE(item.AddDirtyBackgroundGPU(vp, region, IR(0, 0, 300, 280), false, ants));
    // The same frame a second time: the repaint request has to come again on each frame with nodes
    // left, not just on the first.
    ASSERT_TRUE(item.AddDirtyBackgroundGPU(vp, region, IR(0, 0, 300, 280), false, ants));
    EXPECT_EQ(view.repaints, std::vector<int>({ 1, 1 }));
    g_lastGrid->remaining = 0;
    // An empty clip rectangle means no clipping here, so the full bounds can be checked next.
    ASSERT_TRUE(item.AddDirtyBackgroundGPU(vp, region, IR(), false, ants));
    EXPECT_EQ(view.repaints.size(), 2u);
    // (50.2 * 2 - 100, 25.3 * 2 - 50, 250.7 * 2 - 100, 175.6 * 2 - 50) rounded.
    EXPECT_EQ(item.PaintBounds(), IR(0, 1, 401, 301));
    ASSERT_TRUE(item.AddDirtyBackgroundGPU(vp, region, IR(0, 0, 300, 280), false, ants));
    EXPECT_EQ(item.PaintBounds(), IR(0, 1, 300, 280));
    EXPECT_EQ(g_lastGrid->lastClip, IR(0, 0, 300, 280));
    Detail::tRegion<int> r;
    // Shares just the pixel (299, 279) with the bounds (0, 1, 300, 280) left by the last frame
    // call; that is enough to paint.
    r.Include(IR(299, 279, 310, 290));
    EXPECT_TRUE(item.CanPaintGPU(r));
    Detail::tRegion<int> outside;
    // Begins at the exclusive right edge 300, so it touches the bounds without sharing a pixel.
    outside.Include(IR(300, 0, 310, 10));
    EXPECT_FALSE(item.CanPaintGPU(outside));
}

// A hidden image, an empty view, an invalid cache: no part in the frame,
// no dirty area, nothing painted.
TEST_F(VirtualImageTest, TakesNoPartWhenHiddenOrUnshowable)
{
    view.seen = DR(0, 0, 100, 100);
    // Each round brings in one obstacle: 0 hides the item, 1 empties the view, 2 makes the cache
    // invalid.
    for (int what = 0; what < 3; ++what) {
        VirtualImage item(vp, &pyramid, DPoint(), DataView::DrawEffectBase, 1.f);
        if (what == 0)
            item.SetVisible(false);
        if (what == 1)
            view.seen = DR();
        // The previous round emptied the view, so it is restored here; otherwise the invalid cache
        // would not be the only cause.
        if (what == 2) {
            view.seen = DR(0, 0, 100, 100);
            g_lastGrid->cacheValid = false;
        }
        Detail::tRegion<int> region;
        int ants = 0;
        EXPECT_FALSE(item.AddDirtyBackgroundGPU(vp, region, IR(), false, ants)) << what;
        EXPECT_TRUE(region.BoundsBox().isEmpty()) << what;
        EXPECT_TRUE(g_lastGrid->updates.empty()) << what;
        Detail::tRegion<int> all;
        // Large enough to meet any bounds near the view, so the refusal has to come from the item
        // and not from a region that misses it.
        all.Include(IR(-1000, -1000, 1000, 1000));
        EXPECT_FALSE(item.CanPaintGPU(all)) << what;
    }
}

// An image over a pyramid without levels, over no pyramid, or in a frame
// whose viewport shows no images: no part in the frame, no dirty area, no
// grid update (each condition alone, the others met).
TEST_F(VirtualImageTest, TakesNoPartWithoutLevelsPyramidOrView)
{
    // A visible area that would do for a normal image, so the refusals below can't be put down to
    // an empty view.
    view.seen = DR(0, 0, 100, 100);
    DataPyramid empty;
    ASSERT_TRUE(empty.levels.empty());
    for (int what = 0; what < 3; ++what) {
        VirtualImage item(vp, what == 0 ? &empty : what == 1 ? nullptr : &pyramid, DPoint(),
            DataView::DrawEffectBase, 1.f);
        // Taken away after construction, so the item has to look the viewport up again when the
        // frame is prepared.
        if (what == 2)
            g_viewport = nullptr;
        Detail::tRegion<int> region;
        int ants = 0;
        EXPECT_FALSE(item.AddDirtyBackgroundGPU(vp, region, IR(), false, ants)) << what;
        EXPECT_TRUE(region.BoundsBox().isEmpty()) << what;
        EXPECT_TRUE(g_lastGrid->updates.empty()) << what;
        g_viewport = &view;
    }
}

// The main image has no offset; other effects keep theirs.
TEST_F(VirtualImageTest, OffsetRule)
{
    VirtualImage base(vp, &pyramid, DPoint(5, 0), DataView::DrawEffectBase, 1.f);
    EXPECT_EQ(base.BaseOffset(), DPoint(0, 0));
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0], "At base image, offset not allowed\n");
    // An offset this small counts as none: it is kept as given and adds no message.
    VirtualImage tiny(vp, &pyramid, DPoint(1e-7, 0), DataView::DrawEffectBase, 1.f);
    EXPECT_EQ(tiny.BaseOffset(), DPoint(1e-7, 0));
    EXPECT_EQ(g_messages.size(), 1u);
    VirtualImage overlay(vp, &pyramid, DPoint(5, -3), DataView::DrawEffectOverlay, 0.5f);
    EXPECT_EQ(overlay.BaseOffset(), DPoint(5, -3));
    // The rule holds on every way in: changing the effect drops the stored offset, and so does
    // setting a new one while the effect is the base one. Each adds a message, three with the one
    // from the constructor.
    overlay.SetDrawEffect(DataView::DrawEffectBase);
    EXPECT_EQ(overlay.BaseOffset(), DPoint(0, 0));
    overlay.SetBaseOffset(DPoint(0, 2));
    EXPECT_EQ(overlay.BaseOffset(), DPoint(0, 0));
    EXPECT_EQ(g_messages.size(), 3u);
    // Construction state: visible, the colour and extra channels of level 0.
    EXPECT_TRUE(overlay.IsVisible());
    EXPECT_EQ(overlay.ChannelsFilter(), ChannelSet(4, chRed, chGreen, chBlue, chAlpha));
    EXPECT_EQ(overlay.Object(), &pyramid);
    EXPECT_FLOAT_EQ(overlay.Opacity(), 0.5f);
}

struct PassCase {
    DataView::DrawEffect effect;
    std::vector<std::string> calls; // with one node drawn
};

// Each draw effect paints through its pass; only filled nodes with a
// texture object that meet the region are drawn, and they are marked
// painted.
TEST_F(VirtualImageTest, PassOfEachEffect)
{
    // Numbers rather than names, to cover the whole range: 7 paints like 2, 8 like 6, and 10 has
    // no pass, so not even a begin is expected.
    const PassCase cases[] = {
        { 0, { "MainPlane_Beg", "MainPlane", "MainPlane_End" } },
        { 1, { "Protected_Beg 0.50", "Protected", "Protected_End" } },
        { 2, { "Overlay_Beg 0.50 0", "Overlay", "Overlay_End" } },
        { 3, { "Direct_Beg", "Direct", "Direct_End" } },
        { 4, { "Direct3Map_Beg", "Direct3Map", "Direct3Map_End" } },
        { 5, { "Mask_Beg", "Mask", "Mask_End" } },
        { 6, { "Mask(inverted)_Beg", "Mask", "Mask_End" } },
        { 7, { "Overlay_Beg 0.50 0", "Overlay", "Overlay_End" } },
        { 8, { "Mask(inverted)_Beg", "Mask", "Mask_End" } },
        { 9, { "Contrast_Beg", "Contrast", "Contrast_End" } },
        { 10, {} },
    };
    // The recorder only stores and compares this pointer. No texture lives at the address, so
    // nothing may read through it.
    cTexture2D* const tex = reinterpret_cast<cTexture2D*>(0x1000);
    for (const PassCase& c : cases) {
        view.calls.clear();
        view.drawn.clear();
        view.origins.clear();
        VirtualImage item(vp, &pyramid, DPoint(), c.effect, 0.5f);
        auto& nodes = g_lastGrid->nodes;
        nodes.resize(5);
        // All five nodes start out drawable; the lines after the loop then spoil one condition
        // each for nodes 1, 2 and 4, which leaves node 0 as the only one to be drawn.
        for (int i = 0; i < 5; ++i) {
            nodes[size_t(i)].flags = sGridNode::Filled;
            nodes[size_t(i)].texture = tex;
            nodes[size_t(i)].corners[0] = FPoint(float(i * 100), 7.f);
            nodes[size_t(i)].screenBounds = IR(i * 100, 7, i * 100 + 100, 107);
            nodes[size_t(i)].extent = ISize(128, 100);
        }
        nodes[1].flags = 0;                        // not filled
        // At its first place, 200 to 300, the node would meet the region.
        nodes[2].screenBounds = IR(500, 500, 600, 600); // outside the region
        nodes[4].texture = nullptr;                // no texture
        // nodes[3]: its texture holds no object (RecordingGrid)
        Detail::tRegion<int> region;
        // Reaches to 450 so that node 4, which starts at 400, meets it; its missing texture is
        // then the only reason to skip it.
        region.Include(IR(0, 0, 450, 110));
        // No frame was prepared before this call, so the choice of pass and nodes rests on the
        // effect, the grid and the region alone.
        item.PaintGPU(vp, region);
        EXPECT_EQ(view.calls, c.calls) << "effect " << c.effect;
        if (c.calls.empty())
            continue;
        ASSERT_EQ(view.drawn.size(), 1u);
        EXPECT_EQ(view.drawn[0], FPoint(0, 7));
        EXPECT_EQ(view.origins[0], FPoint(0, 7));
        EXPECT_EQ(view.extents[0], ISize(128, 100));
        EXPECT_EQ(view.textures[0], tex);
        // The painted mark is added to the filled one; a node that lost Filled here would not
        // qualify for the next paint.
        EXPECT_EQ(nodes[0].flags, sGridNode::Filled | sGridNode::Painted);
        for (int i = 1; i < 5; ++i)
            EXPECT_FALSE(nodes[size_t(i)].flags & sGridNode::Painted) << i;
    }
    // A begin that fails draws nothing.
    view.begins = false;
    view.calls.clear();
    VirtualImage item(vp, &pyramid, DPoint(), DataView::DrawEffectBase, 1.f);
    g_lastGrid->nodes.resize(1);
    g_lastGrid->nodes[0].flags = sGridNode::Filled;
    g_lastGrid->nodes[0].texture = tex;
    g_lastGrid->nodes[0].screenBounds = IR(0, 0, 10, 10);
    Detail::tRegion<int> region;
    region.Include(IR(0, 0, 10, 10));
    item.PaintGPU(vp, region);
    // The end entry is missing as well: an end call belongs only to a begin that succeeded.
    EXPECT_EQ(view.calls, std::vector<std::string>({ "MainPlane_Beg" }));
}

// Marks, clean-up and resource questions go to the grid; the grid sees the
// item's channels and the viewport's screen profile.
TEST_F(VirtualImageTest, ForwardsToTheGrid)
{
    // A real profile, so that the comparison at the end can't succeed just because both pointers
    // are null.
    view.screen = CMM::cProfile::ptr_t(new CMM::cProfile);
    VirtualImage item(vp, &pyramid, DPoint(), DataView::DrawEffectBase, 1.f);
    item.MarkFullDirty(4);
    item.MarkPartialDirty(5);
    item.CleanupGPU(vp);
    EXPECT_EQ(g_lastGrid->log, std::vector<std::string>({ "full 4", "partial 5", "cleanup" }));
    EXPECT_TRUE(item.IsResourcesGPU());
    EXPECT_TRUE(item.DirectCopy());
    // Changed after construction, so the check below shows that the grid gets the current filter
    // and not the one the item started with.
    item.SetChannelsFilter(ChannelSet(1, chGreen));
    view.seen = DR(0, 0, 10, 10);
    Detail::tRegion<int> region;
    int ants = 0;
    ASSERT_TRUE(item.AddDirtyBackgroundGPU(vp, region, IR(), false, ants));
    EXPECT_EQ(g_lastGrid->initChannels, ChannelSet(1, chGreen));
    EXPECT_EQ(g_lastGrid->initScreen, view.screen);
}

// The screen bounding box rounds each mapped corner half away from zero.
TEST(TransformRect2AABB, RoundsCornersAwayFromZero)
{
    // The arguments give x' = 2x - 0.5 and y' = 0.5 - y. The negative y scale swaps top and
    // bottom, so the box has to sort the mapped corners again.
    const DAffineTransform t(2, 0, 0, -1, -0.5, 0.5);
    // x: 2 * 0.25 - 0.5 = 0 and 2 * 1.75 - 0.5 = 3; y: 0.5 - 1 = -0.5 -> -1 and 0.5 - 3 = -2.5 -> -3.
    EXPECT_EQ(TransformRect2AABB(t, DR(0.25, 1, 1.75, 3)), IR(0, -3, 3, -1));
    // Maps (x, y) to (-y, x): the 4 x 2 rectangle becomes 2 wide and 4 high, and its corner (4, 2)
    // lands on (-2, 4).
    const DAffineTransform quarterTurn(0, 1, -1, 0, 0, 0);
    EXPECT_EQ(TransformRect2AABB(quarterTurn, DR(0, 0, 4, 2)), IR(-2, 0, 0, 4));
}

} // namespace

} // namespace GPU
} // namespace Nuvel
