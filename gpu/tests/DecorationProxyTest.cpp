// A decoration among the image sources, partial-draw masks and the frame's
// draw lists with their clip masks.

#include "RecordingHooks.h"

#include "gpu/ClipperItem.h"
#include "gpu/Decoration.h"
#include "gpu/DecorationProxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;
using Nuvel::GPU::testing::DrawCall;
using Nuvel::GPU::testing::RecordingHooks;

namespace {

using ProxyIRect = Detail::RectT<int>;
using ProxyRegion = Detail::tRegion<int>;

// Right and bottom are exclusive, so an item whose dirty area begins at x = 500 lies wholly
// outside this view.
const ProxyIRect kProxyView(0, 0, 400, 300);

// A filled-area decoration covering (x0, y0)-(x1, y1) exclusive, connected.
void buildBox(
    Decoration& d, int x0, int y0, int x1, int y1, DataView::DrawEffect effect = DataView::DrawEffectOverlay)
{
    d.BeginConstruct(effect, 1.0f, true, Decoration::PriorityGuides);
    // DrawArea takes the last covered pixel, hence the - 1: a box of (0, 0)-(10, 10) is passed as
    // 0, 0, 9, 9. Id 0 leaves the shape anonymous, so no lookup by id finds it.
    d.DrawArea(x0, y0, x1 - 1, y1 - 1, true, true, 0);
    d.EndConstruct();
    // Has to follow the construction, because BeginConstruct clears the connected flag and an
    // unconnected decoration sends no repaint requests.
    d.SetConnected(true);
}

// A draw item that records what the frame asks of it.
struct StubItem : DrawItemGPU {
    std::vector<ProxyIRect> dirtyRects; // added to the item's dirty area
    bool paint = true; // answer of AddDirtyBackgroundGPU
    // Not owned: the test keeps the clip item alive for as long as the stub is in use.
    GPU::ClipperItem* clip = nullptr;
    int painted = 0;
    bool AddDirtyBackgroundGPU(FastViewport*, ProxyRegion& dirty, const ProxyIRect&, bool, int&) override
    {
        // The areas are added even when paint is false, which lets a test see whether the caller
        // throws away the area of an item it refuses.
        for (const ProxyIRect& r : dirtyRects)
            dirty.Include(r);
        return paint;
    }
    // Agreeing to any region makes the painted counter depend on the draw list alone and not on
    // where the item lies.
    bool CanPaintGPU(const ProxyRegion&) const override { return true; }
    void PaintGPU(FastViewport*, const ProxyRegion&) override { ++painted; }
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override { }
    GPU::ClipperItem* ClipperItem() const override { return clip; }
};

} // namespace

// ------------------------------------------------------------------ proxy

TEST(DecorationProxy, FixedSettingsWhateverIsSet)
{
    Decoration d;
    buildBox(d, 0, 0, 10, 10);
    DecorationProxyDI proxy(&d, DataView::DrawEffectAnts);
    // Each value set here differs from the one expected below, so a setter that took effect would
    // show up. The draw effect is the one setting that can be changed after construction.
    proxy.SetBaseOffset(DPoint(5, 7));
    proxy.SetOpacity(0.25f);
    proxy.SetChannelsFilter(DataStorage::ChannelSet(1, DataStorage::chRed));
    proxy.MarkFullDirty(3);
    proxy.MarkPartialDirty(4);
    EXPECT_EQ(proxy.DrawEffect(), DataView::DrawEffectAnts);
    EXPECT_EQ(proxy.BaseOffset(), DPoint(0, 0));
    EXPECT_FLOAT_EQ(proxy.Opacity(), 1.0f);
    EXPECT_TRUE(proxy.ChannelsFilter().isEmpty());
    EXPECT_TRUE(proxy.DirectCopy()); // a monitor-profile change leaves it alone
    EXPECT_EQ(proxy.Object(), static_cast<QObject*>(&d));
    proxy.SetDrawEffect(DataView::DrawEffectOverlay);
    EXPECT_EQ(proxy.DrawEffect(), DataView::DrawEffectOverlay);
}

TEST(DecorationProxy, VisibleExactlyWhenTheDecorationIsShown)
{
    Decoration d;
    DecorationProxyDI proxy(&d, DataView::DrawEffectAnts);
    EXPECT_FALSE(proxy.IsVisible()); // no shapes
    buildBox(d, 0, 0, 10, 10);
    EXPECT_TRUE(proxy.IsVisible());
    proxy.SetVisible(false); // ignored
    EXPECT_TRUE(proxy.IsVisible());
    d.SetVisible(false);
    EXPECT_FALSE(proxy.IsVisible());
    d.SetVisible(true);
    d.BeginUpdate();
    // The update is bracketed so that a change of a shape's visibility would be settled by
    // EndUpdate before IsVisible is read.
    d.UpdateVisible(0, false); // id 0 is never found: stays shown
    d.EndUpdate();
    EXPECT_TRUE(proxy.IsVisible());
}

TEST(DecorationProxy, ForwardsDirtyAreasPaintingAndClipper)
{
    RecordingHooks hooks;
    // Two equal decorations are needed because a dirty pass changes the state it reads: it stores
    // the area reported last. Asking one decoration twice per step would give a different second
    // answer, for instance after hiding, when the old area is reported only once.
    Decoration viaProxy, direct;
    buildBox(viaProxy, 3, 3, 21, 21);
    buildBox(direct, 3, 3, 21, 21);
    DecorationProxyDI proxy(&viaProxy, DataView::DrawEffectOverlay);

    // The same sequence of passes gives the same answers, areas and counts.
    for (int step = 0; step < 3; ++step) {
        // Adds the step number to a failure message, since the same expectations run three times.
        SCOPED_TRACE(step);
        if (step == 1) {
            viaProxy.SetTransform(DAffineTransform(1, 0, 0, 1, 40, 0));
            direct.SetTransform(DAffineTransform(1, 0, 0, 1, 40, 0));
        }
        if (step == 2) {
            viaProxy.SetVisible(false);
            direct.SetVisible(false);
        }
        // Fresh regions for each step keep earlier areas out of the comparison. The box 3..21
        // grows by a pixel and aligns to 0..24. Moved by 40 it takes 40..64, so step 1 reports x
        // from 0 to 64 and step 2 only 40 to 64.
        ProxyRegion a, b;
        int antsA = 0, antsB = 0;
        const bool pa = proxy.AddDirtyBackgroundGPU(nullptr, a, kProxyView, false, antsA);
        const bool pb = direct.AddDirtyBackgroundGPU(nullptr, b, kProxyView, false, antsB);
        EXPECT_EQ(pa, pb);
        EXPECT_EQ(a.rects(), b.rects());
        EXPECT_EQ(antsA, antsB);
        EXPECT_EQ(proxy.CanPaintGPU(a), direct.CanPaintGPU(b));
    }
    // Step 1 reported old and new place, step 2 the last place once.
    EXPECT_EQ(viaProxy.LastDirtyRect(), ProxyIRect());

    // Hiding has emptied the last area, so the decoration is shown again and given a dirty pass
    // before it is painted. The region from that pass is the one handed to PaintGPU.
    viaProxy.SetVisible(true);
    ProxyRegion r;
    int ants = 0;
    proxy.AddDirtyBackgroundGPU(nullptr, r, kProxyView, false, ants);
    proxy.PaintGPU(nullptr, r);
    EXPECT_EQ(hooks.recorder.names(), std::vector<std::string> { "RectOverlay" });

    EXPECT_EQ(proxy.ClipperItem(), nullptr);
    ClipperItem clip;
    viaProxy.SetClipperItem(&clip);
    EXPECT_EQ(proxy.ClipperItem(), &clip);
    // Detaching is required here: clip is declared after viaProxy and so is destroyed first, and
    // destroying a clip item that is still attached stops the program.
    viaProxy.SetClipperItem(nullptr);
    EXPECT_FALSE(proxy.IsResourcesGPU());

    // With no decoration behind it, the proxy has to answer by itself: no clipper, not visible and
    // nothing to paint.
    DecorationProxyDI none(nullptr, DataView::DrawEffectOverlay);
    EXPECT_EQ(none.ClipperItem(), nullptr);
    EXPECT_FALSE(none.IsVisible());
    EXPECT_FALSE(none.AddDirtyBackgroundGPU(nullptr, r, kProxyView, false, ants));
}

TEST(DecorationProxy, AntsShapesOfTheDecorationKeepTheViewportAnimating)
{
    Decoration d;
    buildBox(d, 0, 0, 10, 10, DataView::DrawEffectAnts);
    DecorationProxyDI proxy(&d, DataView::DrawEffectAnts);
    ProxyRegion r;
    // The counter is passed by reference and raised once per ants shape. The box holds a single
    // shape, so one pass takes it from 0 to 1.
    int ants = 0;
    EXPECT_TRUE(proxy.AddDirtyBackgroundGPU(nullptr, r, kProxyView, false, ants));
    EXPECT_EQ(ants, 1);
}

// ------------------------------------------------------------------ partial-draw masks

TEST(PartialDrawMask, HoldsTheRegionAndDrawsExactlyItsRectangles)
{
    RecordingHooks hooks;
    ProxyRegion dirty;
    dirty.Include(ProxyIRect(0, 0, 16, 8));
    dirty.Include(ProxyIRect(40, 40, 64, 48));
    dirty.Include(ProxyIRect(100, 8, 108, 200));
    // The three rectangles neither overlap nor touch, so the region must keep them apart. Were
    // they merged, the comparison of recorded rectangles below would prove much less.
    ASSERT_EQ(dirty.rects().size(), 3u);

    PartialDrawMask mask;
    EXPECT_EQ(mask.Flags(), 0x401u);
    EXPECT_TRUE(mask.IsKeepInside());
    mask.Init(dirty);
    // The bounds are the box around all three rectangles: left and top come from the first, right
    // 108 and bottom 200 from the third.
    const Detail::RectT<double> lb = mask.LocalBounds(), sb = mask.ScreenBounds();
    EXPECT_EQ(lb.left, 0);
    EXPECT_EQ(lb.top, 0);
    EXPECT_EQ(lb.right, 108);
    EXPECT_EQ(lb.bottom, 200);
    EXPECT_EQ(sb.right, 108);
    EXPECT_EQ(sb.bottom, 200);

    // An ordinary clip item unites its own area with this rectangle; the mask must not, as it is
    // made from the dirty region and would otherwise enlarge it.
    ProxyIRect affected(5, 5, 6, 6);
    mask.GetDirtyBackground(affected, kProxyView);
    EXPECT_EQ(affected, ProxyIRect(5, 5, 6, 6)); // unchanged

    mask.PaintGPU(nullptr, ProxyRegion(ProxyIRect(0, 0, 1, 1))); // argument not used
    // One recorded call carries all three rectangles. The size is asserted first because calls[0]
    // is read next.
    ASSERT_EQ(hooks.recorder.calls.size(), 1u);
    EXPECT_EQ(hooks.recorder.calls[0].what, "Clipper");
    EXPECT_EQ(hooks.recorder.calls[0].rects, dirty.rects());
}

// A partial frame: both lists masked, the masks add up, a clip item of its
// own switches the depth mask and back.
TEST(PartialDrawMask, ConsecutiveMasksAddUpAndOtherClippersReset)
{
    RecordingHooks hooks;
    // Both lists are filled against this one region, so it ends up holding the areas of all four
    // items, and both masks are made from the same total.
    ProxyRegion frameDirty;
    int ants = 0;

    StubItem image1, image2, overlay1, overlay2;
    image1.dirtyRects = { ProxyIRect(0, 0, 32, 32) };
    image2.dirtyRects = { ProxyIRect(64, 0, 96, 32) };
    overlay1.dirtyRects = { ProxyIRect(8, 8, 24, 24) };
    overlay2.dirtyRects = { ProxyIRect(100, 100, 116, 116) };
    ClipperItem cut;
    cut.BeginConstruct(false);
    // Inclusive corners again: the hole covers 10..20 on both axes and lies inside the 8..24 area
    // of overlay1.
    cut.SetArea(10, 10, 19, 19);
    cut.EndConstruct();
    overlay1.clip = &cut;

    std::vector<sDrawItem> images, overlays;
    for (StubItem* s : { &image1, &image2 })
        ASSERT_TRUE(FillDrawItems(images, s, nullptr, frameDirty, kProxyView, false, ants));
    for (StubItem* s : { &overlay1, &overlay2 })
        ASSERT_TRUE(FillDrawItems(overlays, s, nullptr, frameDirty, kProxyView, false, ants));
    // Cut-out: the view rectangle met with the item's own area.
    EXPECT_EQ(overlays[0].clipper, &cut);
    EXPECT_EQ(overlays[0].clipRect, ProxyIRect(8, 8, 24, 24));

    PartialDrawMask first, second;
    // The masks copy the frame's region only now, after both lists are filled. Initialised
    // earlier, the first would lack the areas of the overlays.
    first.Init(frameDirty);
    second.Init(frameDirty);
    // Only entries without a clipper receive the mask, so an item's own clip item takes precedence
    // over it.
    GivePartialDrawMask(images, first);
    GivePartialDrawMask(overlays, second);
    EXPECT_EQ(images[0].clipper, &first);
    EXPECT_EQ(images[1].clipper, &first);
    EXPECT_EQ(overlays[0].clipper, &cut); // keeps its own
    EXPECT_EQ(overlays[1].clipper, &second);

    // Carries the clipper in force from one list to the next. PaintDrawItems compares it with each
    // entry and touches the depth mask only when the two differ.
    ClipperItem* current = nullptr;
    PaintDrawItems(nullptr, &hooks.recorder, images, frameDirty, current);
    EXPECT_EQ(current, &first);
    PaintDrawItems(nullptr, &hooks.recorder, overlays, frameDirty, current);
    EXPECT_EQ(current, &second);

    const std::vector<DrawCall>& c = hooks.recorder.calls;
    // Nine calls for four items: both images share the first mask, which is therefore drawn once.
    // The stubs record nothing themselves. The list is asserted because fixed indices into it
    // follow.
    ASSERT_EQ(hooks.recorder.names(),
        (std::vector<std::string> { "Clipper_Beg", "Clipper", "Clipper_End", // first mask
            "Clipper_Beg", "RectOverlay", "Clipper_End", // the cut-out
            "Clipper_Beg", "Clipper", "Clipper_End" })); // second mask
    EXPECT_TRUE(c[0].reset);
    EXPECT_FLOAT_EQ(c[0].depth, 1.0f);
    EXPECT_EQ(c[1].rects, frameDirty.rects());
    EXPECT_TRUE(c[3].reset); // a cut-out clears to 0
    EXPECT_FLOAT_EQ(c[3].depth, 0.0f);
    EXPECT_TRUE(c[6].reset); // after the cut-out the mask is rebuilt
    EXPECT_FLOAT_EQ(c[6].depth, 1.0f);
    EXPECT_EQ(image1.painted + image2.painted + overlay1.painted + overlay2.painted, 4);

    // Straight from the image list's mask to the overlay list's: added on top.
    hooks.recorder.calls.clear();
    // Without the cut-out both overlays share the second mask, and current is put back to the
    // state the image list leaves behind.
    overlays[0].clipper = &second;
    current = &first;
    PaintDrawItems(nullptr, &hooks.recorder, overlays, frameDirty, current);
    ASSERT_EQ(hooks.recorder.names(), (std::vector<std::string> { "Clipper_Beg", "Clipper", "Clipper_End" }));
    // No reset means that what the first mask wrote stays valid and the second only adds its
    // rectangles.
    EXPECT_FALSE(hooks.recorder.calls[0].reset);

    // An unclipped entry stops clipping.
    hooks.recorder.calls.clear();
    // The first entry still has the second mask, which is already current, so it causes no call.
    // Only the change to no clipper at the second entry is recorded.
    overlays[1].clipper = nullptr;
    PaintDrawItems(nullptr, &hooks.recorder, overlays, frameDirty, current);
    EXPECT_EQ(hooks.recorder.names(), std::vector<std::string> { "Clipper_Stop" });
    EXPECT_EQ(current, nullptr);
}

struct ClipCollectCase {
    const char* name;
    bool keepInside;
    ProxyIRect clipShape; // inclusive edges as SetArea takes them; empty: no shapes
    ProxyIRect itemDirty;
    // Expected both as the return value of FillDrawItems and as the presence of the item in the
    // list.
    bool appended;
    bool clipped;
    // Compared only when clipped is true; the other rows leave it empty.
    ProxyIRect clipRect;
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name and not
// its raw bytes.
std::ostream& operator<<(std::ostream& os, const ClipCollectCase& c)
{
    return os << c.name;
}

class ClipCollect : public ::testing::TestWithParam<ClipCollectCase>
{
};

TEST_P(ClipCollect, Table)
{
    const ClipCollectCase& k = GetParam();
    StubItem item;
    item.dirtyRects = { k.itemDirty };
    ClipperItem clip;
    clip.BeginConstruct(k.keepInside);
    // An empty shape skips SetArea but keeps the construction bracket, which gives a finished clip
    // item without shapes.
    if (!k.clipShape.isEmpty())
        clip.SetArea(k.clipShape.left, k.clipShape.top, k.clipShape.right, k.clipShape.bottom);
    clip.EndConstruct();
    item.clip = &clip;

    std::vector<sDrawItem> list;
    ProxyRegion frameDirty;
    int ants = 0;
    EXPECT_EQ(FillDrawItems(list, &item, nullptr, frameDirty, kProxyView, false, ants), k.appended);
    // Asserted, because list[0] is read below whenever the item was appended.
    ASSERT_EQ(list.size(), k.appended ? 1u : 0u);
    // A dropped item's area is dropped too.
    EXPECT_EQ(frameDirty.isEmpty(), !k.appended);
    if (!k.appended)
        return;
    EXPECT_EQ(list[0].clipper, k.clipped ? &clip : nullptr);
    if (k.clipped) {
        EXPECT_EQ(list[0].clipRect, k.clipRect);
    }
}

// Corners 3..20 cover 3..21, which grows to 2..22 and aligns to 0..24. An item from 16 meets that,
// while one starting at x = 24 only touches the exclusive edge and is dropped. The clip rectangle
// is the whole aligned area, not the overlap. A cut-out never drops an item here: outside the view
// it is appended without a clipper.
INSTANTIATE_TEST_SUITE_P(Table, ClipCollect,
    ::testing::Values(
        // Keep-inside (3..20): the aligned area (0, 0, 24, 24) meets the item.
        ClipCollectCase {
            "KeepInsideMeets", true, { 3, 3, 20, 20 }, { 16, 16, 40, 40 }, true, true, { 0, 0, 24, 24 } },
        ClipCollectCase { "KeepInsideMisses", true, { 3, 3, 20, 20 }, { 24, 0, 40, 40 }, false, false, {} },
        // Cut-out: the view met with the item's area.
        ClipCollectCase {
            "CutOutMeets", false, { 3, 3, 20, 20 }, { 16, 16, 40, 40 }, true, true, { 16, 16, 40, 40 } },
        ClipCollectCase {
            "CutOutItemOutsideView", false, { 3, 3, 20, 20 }, { 500, 0, 510, 10 }, true, false, {} },
        // A clip item without shapes is ignored.
        ClipCollectCase { "EmptyClipperIgnored", true, {}, { 16, 16, 40, 40 }, true, false, {} }),
    [](const ::testing::TestParamInfo<ClipCollectCase>& info) { return std::string(info.param.name); });

TEST(DrawList, ItemsThatNeedNoPaintAreNotCollected)
{
    StubItem item;
    item.dirtyRects = { ProxyIRect(0, 0, 8, 8) };
    item.paint = false;
    std::vector<sDrawItem> list;
    ProxyRegion frameDirty;
    int ants = 0;
    // The stub did add its rectangle, yet the frame's region stays empty, so an item's area may
    // reach that region only once the item is accepted.
    EXPECT_FALSE(FillDrawItems(list, &item, nullptr, frameDirty, kProxyView, false, ants));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(frameDirty.isEmpty());
}
