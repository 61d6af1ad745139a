// Decoration state: dirty areas, repaint requests, hit tests and clip items.

#include "gpu/ClipperItem.h"
#include "gpu/DecoShapes.h"
#include "gpu/Decoration.h"

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::GPU;
using DPt = Decoration::Point;
using DRect = Decoration::DRect;
using IRect = Detail::RectT<int>;

namespace {

// Half-open like the dirty rectangles: x = 399 is the last column inside, and areas reported to
// the frame are cut at 400.
const IRect kView(0, 0, 400, 300);

// Records the Repaint requests of a decoration.
struct Repaints {
    // One entry per signal in order of arrival, true for a full repaint and false for a partial
    // one. Tests compare the whole list, so an extra request fails as surely as a missing one.
    std::vector<bool> full;
    // The lambda holds this object's address for as long as the connection lasts, so the recorder
    // must stay where it was built and must not be copied.
    explicit Repaints(Decoration& d)
    {
        QObject::connect(&d, &Decoration::Repaint, [this](bool f) { full.push_back(f); });
    }
};

struct Pass {
    bool paint;
    std::vector<IRect> dirty;
    int ants;
};

// Plays one frame's dirty pass with an empty region and a zero counter. The decoration stores the
// area it reports, so two calls in a row stand for two successive frames and may differ.
Pass pass(Decoration& d, const IRect& view = kView)
{
    Detail::tRegion<int> dirty;
    int ants = 0;
    const bool paint = d.AddDirtyBackgroundGPU(nullptr, dirty, view, false, ants);
    return Pass{paint, dirty.rects(), ants};
}

// An area decoration covering local (x0, y0) .. (x1, y1) exclusive.
void buildArea(Decoration& d, double x0, double y0, double x1, double y1, int id = -1)
{
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // The far corner is inclusive, so 10..20 is passed as 10..19. The default id is negative
    // because hit tests report negative ids only.
    d.DrawArea(x0, y0, x1 - 1, y1 - 1, true, true, id);
    d.EndConstruct();
    // Set last, since BeginConstruct would clear it again and no Repaint would then be sent.
    d.SetConnected(true);
}

} // namespace

// ------------------------------------------------------------------ construction and style

TEST(DecorationState, ConstructionFlagsAndStyleDefaults)
{
    Decoration d;
    EXPECT_EQ(d.Flags(), 0x68u);
    // A width that is not positive falls back to 1 instead of being kept or refused;
    // UpdateLineWidth does the same with 0 below.
    d.SetLineWidth(-3);
    EXPECT_DOUBLE_EQ(d.CurrentLineWidth(), 1.0);
    // Connected beforehand on purpose, so that the flags read after BeginConstruct can show it
    // being cleared.
    d.SetConnected(true);
    d.BeginConstruct(DataView::DrawEffectAnts, 0.5f, false, Decoration::PriorityCursor);
    EXPECT_EQ(d.Flags(), 0x62u); // connected cleared, constructing and stale set
    d.SetLineColor(QColor(1, 2, 3));
    // The shape takes over colour, effect and opacity at the moment it is drawn. That is why the
    // reads for id -4 further down give the first colour and the values passed to BeginConstruct.
    d.DrawLine(0, 0, 5, 5, true, -4);
    d.SetLineColor(QColor(9, 9, 9)); // later style changes leave the shape alone
    d.EndConstruct();
    EXPECT_EQ(d.Flags() & Decoration::FlagConstructing, 0u);
    EXPECT_EQ(d.Flags() & Decoration::FlagShown, 0u); // decoration not visible
    EXPECT_EQ(d.Priority(), Decoration::PriorityCursor);
    EXPECT_EQ(d.DrawEffect(-4), DataView::DrawEffectAnts);
    EXPECT_FLOAT_EQ(d.Opacity(-4), 0.5f);
    EXPECT_EQ(d.LineColor(-4), QColor(1, 2, 3));

    d.UpdateLineWidth(-4, 0);
    EXPECT_DOUBLE_EQ(d.LineWidth(-4), 1.0);
    d.UpdateLineWidth(-4, 4);
    EXPECT_DOUBLE_EQ(d.LineWidth(-4), 4.0);
    // Readers' defaults for id 0 and missing ids.
    for (int id : {0, 7}) {
        // Id 7 was never drawn and id 0 is never looked up, so both get the same answers. Callers
        // therefore cannot tell a missing shape from one that has these values, except that it
        // reads as not visible.
        EXPECT_DOUBLE_EQ(d.LineWidth(id), 1.0);
        EXPECT_EQ(d.LineStyle(id), 0x1FFFFu);
        EXPECT_FLOAT_EQ(d.Opacity(id), 1.0f);
        EXPECT_EQ(d.DrawEffect(id), 2);
        EXPECT_FALSE(d.IsVisible(id));
        EXPECT_EQ(d.LineColor(id), QColor(0, 0, 0));
    }
}

TEST(DecorationState, LookupsTakeTheFirstShapeOfTheIdAndKind)
{
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    d.DrawLine(0, 0, 1, 1, true, -1);
    d.DrawArea(0, 0, 1, 1, true, true, -1);
    d.DrawArea(0, 0, 2, 2, true, true, -1);
    d.DrawArea(0, 0, 3, 3, true, true, 0);
    d.EndConstruct();
    // Kind 0 accepts any kind, so the line drawn first wins. Asking for an area with the same id
    // passes over the line and finds the shape at index 1.
    EXPECT_EQ(d.FindShape(0, -1), d.Shapes()[0]);
    EXPECT_EQ(d.FindShape(cDecoShape::KindArea, -1), d.Shapes()[1]);
    // A shape with id 0 does exist, at index 3, but 0 marks anonymous shapes and finds nothing.
    EXPECT_EQ(d.FindShape(0, 0), nullptr);
    d.UpdateArea(-1, 5, 5, 9, 9, false); // the first area only
    EXPECT_DOUBLE_EQ(static_cast<cShapeArea*>(d.Shapes()[1])->Rect().left, 5);
    EXPECT_DOUBLE_EQ(static_cast<cShapeArea*>(d.Shapes()[2])->Rect().left, 0);
    d.UpdateDots(-1, nullptr, 0); // no dots shape: nothing happens
}

// ------------------------------------------------------------------ dirty areas

struct AlignCase {
    // The bounds the decoration should have before any growing; the test works back from them to
    // the points it has to draw.
    DRect local;
    IRect expected;
};

class DirtyAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(DirtyAlign, AreaIsGrownAndAlignedToEightPixels)
{
    const AlignCase c = GetParam();
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // Inverts the dot bounds, which run from the first point - 0.5 to the last point + 0.5 + 1.
    // For 3.5..20.2 the points are 4 and 18.7, and the bounds come out as 3.5 and 20.2 again.
    const DPt p[2] = {{c.local.left + 0.5, c.local.top + 0.5}, {c.local.right - 1.5, c.local.bottom - 1.5}};
    d.DrawDots(p, 2, true, 0); // dot bounds: points +- 0.5, + 1 on the far side
    d.EndConstruct();
    d.SetConnected(true);
    // This view starts at -100, because the usual one would cut the rows whose aligned area begins
    // at -8.
    const Pass r = pass(d, IRect(-100, -100, 400, 300));
    EXPECT_TRUE(r.paint);
    ASSERT_EQ(r.dirty.size(), 1u);
    EXPECT_EQ(r.dirty[0], c.expected);
    EXPECT_EQ(d.LastDirtyRect(), c.expected);
}

// Bounds grow by a pixel per side, then move outwards to multiples of 8. In the first row 3.5 and
// 20.2 become 2.5 and 21.2, hence 0 and 24. In the second, 0.5 becomes -0.5 and so -8. In the
// third, 7 becomes exactly 8 and stays there.
INSTANTIATE_TEST_SUITE_P(Table, DirtyAlign,
                         ::testing::Values(AlignCase{DRect(3.5, 3.5, 20.2, 20.2), IRect(0, 0, 24, 24)},
                                           AlignCase{DRect(0.5, 0.5, 8, 8), IRect(-8, -8, 16, 16)},
                                           AlignCase{DRect(-1, 8, 7, 16), IRect(-8, 0, 8, 24)},
                                           AlignCase{DRect(16, 16, 17, 17), IRect(8, 8, 24, 24)}));

TEST(DecorationDirty, MovingReportsOldAndNewPlaceAndHidingErasesOnce)
{
    Decoration d;
    buildArea(d, 10, 10, 20, 20);
    Repaints rp(d);
    // This first pass puts the decoration on screen. Without a remembered area the move below
    // would have no old place to erase.
    Pass r = pass(d);
    ASSERT_EQ(r.dirty.size(), 1u);
    EXPECT_EQ(r.dirty[0], IRect(8, 8, 24, 24));

    d.SetTransform(DAffineTransform::translation(100, 0));
    // A move of something already on screen asks for a partial repaint, while hiding it asks for a
    // full one.
    EXPECT_EQ(rp.full, std::vector<bool>{false});
    r = pass(d);
    EXPECT_TRUE(r.paint);
    ASSERT_EQ(r.dirty.size(), 1u);
    EXPECT_EQ(r.dirty[0], IRect(8, 8, 128, 24)); // union of old and new
    // Only the new place is remembered, not the union: 110..120 grows to 109..121 and aligns to
    // 104..128. The next erase must cover just what the last frame drew.
    EXPECT_EQ(d.LastDirtyRect(), IRect(104, 8, 128, 24));

    d.SetVisible(false);
    EXPECT_EQ(rp.full, (std::vector<bool>{false, true}));
    r = pass(d);
    EXPECT_TRUE(r.paint);
    ASSERT_EQ(r.dirty.size(), 1u);
    EXPECT_EQ(r.dirty[0], IRect(104, 8, 128, 24));
    // The erasing pass forgot the remembered area, so a hidden decoration costs nothing from the
    // second frame on.
    r = pass(d);
    EXPECT_FALSE(r.paint);
    EXPECT_TRUE(r.dirty.empty());
}

TEST(DecorationDirty, OutsideTheViewNothingIsReportedAndTheLastAreaIsClipped)
{
    Decoration d;
    buildArea(d, 390, 10, 420, 20);
    Pass r = pass(d);
    ASSERT_EQ(r.dirty.size(), 1u);
    EXPECT_EQ(r.dirty[0], IRect(384, 8, 400, 24)); // clipped to the view
    // 390..420 grows to 389..421 and aligns to 384..424. Clipping applies to the reported area
    // only; the stored one keeps the part beyond x = 400.
    EXPECT_EQ(d.LastDirtyRect(), IRect(384, 8, 424, 24)); // kept unclipped
    d.SetTransform(DAffineTransform::translation(1000, 0));
    r = pass(d);
    EXPECT_TRUE(r.paint); // the old place is still erased
    EXPECT_EQ(r.dirty[0], IRect(384, 8, 400, 24));
    // The old place is erased by now and the new one lies outside the view, so nothing is left to
    // report.
    r = pass(d);
    EXPECT_FALSE(r.paint);
    EXPECT_TRUE(r.dirty.empty());
}

TEST(DecorationDirty, EmptyDecorationIsNeverShownButEndUpdateStillAsks)
{
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    d.EndConstruct();
    d.SetConnected(true);
    Repaints rp(d);
    // Connected and visible are not enough: without shapes there is nothing to show, and both the
    // dirty pass and CanPaintGPU refuse.
    EXPECT_FALSE(pass(d).paint);
    EXPECT_FALSE(d.CanPaintGPU(Detail::tRegion<int>(kView)));
    d.BeginUpdate();
    d.SetVisible(false); // inside the bracket: held
    d.SetVisible(true);
    // Two opposite changes were held back and cancel out, yet closing the bracket sends exactly
    // one request, and a full one because nothing is on screen.
    d.EndUpdate();
    EXPECT_EQ(rp.full, std::vector<bool>{true});
}

TEST(DecorationDirty, AntsShapesKeepTheViewportAnimating)
{
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectAnts, 1.0f, true, Decoration::PriorityGuides);
    d.DrawArea(0, 0, 9, 9, false, true, 0);
    d.DrawLine(0, 0, 9, 9, true, 0);
    // Affects only shapes drawn after it, so the third shape is not counted and the pass returns
    // 2. Anonymous shapes count like others.
    d.SetDrawEffect(DataView::DrawEffectOverlay);
    d.DrawLine(0, 0, 9, 9, true, 0);
    d.EndConstruct();
    EXPECT_EQ(pass(d).ants, 2);
}

TEST(DecorationDirty, RepaintsOnlyWhileConnectedAndOutsideUpdates)
{
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    d.DrawArea(0, 0, 9, 9, true, true, 0);
    // Listening starts in the middle of the construction, so the recorder covers every later
    // phase: constructing, finished but unconnected, inside an update and after it.
    Repaints rp(d);
    d.SetTransform(DAffineTransform::translation(5, 5)); // constructing: not shown yet
    d.EndConstruct();
    d.SetVisible(false);
    d.SetVisible(true); // not connected
    EXPECT_TRUE(rp.full.empty());
    d.SetConnected(true);
    d.BeginUpdate();
    d.SetTransform(DAffineTransform::translation(6, 6));
    d.UpdateArea(0, 0, 0, 19, 19, true); // id 0 is never found
    EXPECT_TRUE(rp.full.empty());
    d.EndUpdate();
    EXPECT_EQ(rp.full, std::vector<bool>{true}); // not on screen yet: full
    // Gives the decoration an area on screen. From here EndUpdate can ask for a partial repaint,
    // and it does so although nothing changed inside the second bracket.
    pass(d);
    d.BeginUpdate();
    d.EndUpdate();
    EXPECT_EQ(rp.full, (std::vector<bool>{true, false}));
}

TEST(DecorationPaint, CanPaintWhenTheRegionMeetsTheGrownBounds)
{
    Decoration d;
    // The bounds 10.5..20 grow to 9.5..21. A region starting at 20 meets them and one starting at
    // 21 does not; one ending at 10 meets them and one ending at 9 does not. No alignment to 8 is
    // applied, or the misses would be hits.
    buildArea(d, 10.5, 10.5, 20, 20);
    EXPECT_TRUE(d.CanPaintGPU(Detail::tRegion<int>(IRect(20, 20, 21, 21)))); // within the grown pixel
    EXPECT_FALSE(d.CanPaintGPU(Detail::tRegion<int>(IRect(21, 0, 40, 40))));
    EXPECT_TRUE(d.CanPaintGPU(Detail::tRegion<int>(IRect(0, 0, 10, 10))));
    EXPECT_FALSE(d.CanPaintGPU(Detail::tRegion<int>(IRect(0, 0, 9, 9))));
}

// ------------------------------------------------------------------ hit tests

struct HitCase {
    const char* name;
    DPt point;
    Decoration::eHitTestType type;
    // Expected ids in the order the shapes were drawn. An id is repeated when several of its
    // shapes are hit.
    std::vector<int> ids;
};

class DecorationHit : public ::testing::TestWithParam<HitCase> {
protected:
    // Runs anew for each row on a fresh decoration. The shapes are spread out so that most rows
    // concern one of them.
    void SetUp() override
    {
        d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
        // The width counts towards the reach: 3 / 2 + 2.5 gives the dots 4 units around their
        // centre. It is put back to 1 before the lines are drawn.
        d.SetLineWidth(3);
        const DPt dots[1] = {{100, 100}};
        d.DrawDots(dots, 1, true, -1);
        d.SetLineWidth(1);
        // Points are taken in pairs, each pair a segment of its own. The third has no partner, so
        // neither a line to it nor the point itself can be hit.
        const DPt seg[3] = {{0, 200}, {100, 200}, {300, 0}}; // last point alone
        d.DrawLines(seg, 3, true, -2);
        d.DrawArea(200, 100, 249, 149, false, true, -3); // covers 200..250 x 100..150
        // The radius is 20 across and, by the factor 0.5, 10 down. The quarter runs from (120, 50)
        // to (100, 40), that is, upwards on the screen.
        d.DrawPie(DPt(100, 50), 20, 0.5, 0, M_PI / 2, false, true, -4);
        d.DrawArea(200, 100, 209, 109, false, true, -5);
        d.DrawArea(200, 100, 209, 109, false, true, -5); // same id twice
        // This area and the next two cover the whole view, so if one of them could be hit its id
        // would turn up in the rows inside that area.
        d.DrawArea(0, 0, 399, 299, false, true, 3);      // positive ids never
        d.DrawArea(0, 0, 399, 299, false, true, 0);      // nor anonymous ones
        d.DrawArea(0, 0, 399, 299, false, false, -9);    // nor hidden ones
        d.DrawLine(300, 250, 300, 250, true, -6);        // degenerate
        d.EndConstruct();
    }
    Decoration d;
};

TEST_P(DecorationHit, Table)
{
    const HitCase& c = GetParam();
    // Comparing whole vectors checks the order and the repeats as well as which ids are found.
    EXPECT_EQ(d.HitTest(c.point, c.type), c.ids);
}

const Decoration::eHitTestType kIn = Decoration::HitInside, kOn = Decoration::HitOutline;

INSTANTIATE_TEST_SUITE_P(
    Cases, DecorationHit,
    ::testing::Values(HitCase{"dotReach", DPt(104, 100), kIn, {-1}},        // w/2 + 2.5 = 4.0
                      HitCase{"dotBeyond", DPt(104.01, 100), kIn, {}},
                      HitCase{"segmentReach", DPt(50, 202.5), kIn, {-2}},   // max(0.5 + 1.25, 2.5)
                      HitCase{"segmentBeyond", DPt(50, 202.6), kIn, {}},
                      HitCase{"segmentEnd", DPt(102, 200), kIn, {-2}},
                      HitCase{"oddPointIgnored", DPt(300, 1), kIn, {}},
                      HitCase{"areaInside", DPt(230, 120), kIn, {-3}},
                      HitCase{"areaRightEdge", DPt(250, 120), kIn, {}},     // exclusive edge
                      HitCase{"areaLastColumn", DPt(249.5, 120), kIn, {-3}},
                      HitCase{"areaOutline", DPt(251.5, 120), kOn, {-3}},   // within 2.5 of x = 249
                      HitCase{"areaNotOutline", DPt(230, 120), kOn, {}},
                      HitCase{"twice", DPt(205, 105), kIn, {-3, -5, -5}},
                      HitCase{"pieOutline", DPt(121, 50), kOn, {-4}},
                      HitCase{"pieOutlineScaledY", DPt(100, 40.5), kOn, {-4}}, // vertical radius 10
                      HitCase{"pieInsideArcSide", DPt(110, 45), kIn, {-4}},
                      HitCase{"pieInsideChordFar", DPt(90, 55), kIn, {}},
                      HitCase{"degenerateLine", DPt(300, 250), kIn, {}}),
    [](const ::testing::TestParamInfo<HitCase>& i) { return std::string(i.param.name); });

// Every edge of what a point hits, each at the value, a hundredth inside
// and outside, on shapes wider than tall so that no edge stands in for the
// other axis's: an area and an image, inside a decoration whose bounds (a
// positive id's area, never hit itself) lie well beyond them, and the
// decoration's own bounds around two dots whose reach passes them.
TEST(DecorationHitBounds, EveryEdgeAtTheValueAndBesideOnEachAxis)
{
    // The edge text goes into the failure message, as one loop tests all the points.
    struct EdgeCase {
        const char* edge;
        DPt point;
        bool hit;
    };
    // Covers [20, 120) x [10, 40).
    const EdgeCase shapeEdges[] = {
        {"left", DPt(20, 25), true},      {"left outside", DPt(19.99, 25), false},
        {"right inside", DPt(119.99, 25), true}, {"right", DPt(120, 25), false},
        {"top", DPt(70, 10), true},       {"top outside", DPt(70, 9.99), false},
        {"bottom inside", DPt(70, 39.99), true}, {"bottom", DPt(70, 40), false},
        {"bottom outside", DPt(70, 40.01), false}, {"right outside", DPt(120.01, 25), false},
    };
    // Its size of 100 x 30 equals that of the area, so one table of edges serves both kinds of
    // shape.
    DataStorage::PixelPlane plane(DataStorage::ChannelSet(3, DataStorage::chRed, DataStorage::chGreen,
                                                          DataStorage::chBlue),
                                  DataStorage::ChannelType_u8, ISize(100, 30), DataStorage::PixelPlane::ProfilePtr());
    for (const bool image : {false, true}) {
        Decoration d;
        d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
        d.DrawArea(0, 0, 399, 299, false, true, 3); // the bounds: a positive id, never hit
        // The image's offset is subtracted: (-20, -10) places its corner at (20, 10). The area
        // reaches the same extent with the inclusive corner (119, 39).
        if (image)
            d.DrawImage(plane, IRect(0, 0, 100, 30), DPt(-20, -10), true, -7);
        else
            d.DrawArea(20, 10, 119, 39, false, true, -7);
        d.EndConstruct();
        for (const EdgeCase& c : shapeEdges)
            EXPECT_EQ(d.HitTest(c.point, Decoration::HitInside), c.hit ? std::vector<int>{-7} : std::vector<int>{})
                << (image ? "image, " : "area, ") << c.edge;
    }

    // Two dots of width 3 bound the decoration to [98.5, 162.5) x [98.5,
    // 102.5); each reaches 4 from its centre, past those bounds.
    Decoration dots;
    dots.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    dots.SetLineWidth(3);
    const DPt centres[2] = {{100, 100}, {160, 100}};
    dots.DrawDots(centres, 2, true, -1);
    dots.EndConstruct();
    // 100 - 1.5 gives 98.5, and 160 + 1.5 + 1 gives 162.5. Checked first because the points of the
    // next table are chosen around exactly these values.
    ASSERT_EQ(dots.ScreenBounds(), DRect(98.5, 98.5, 162.5, 102.5));
    const EdgeCase boundsEdges[] = {
        {"left", DPt(98.5, 100), true},         {"left outside", DPt(98.49, 100), false},
        {"right inside", DPt(162.49, 100), true}, {"right", DPt(162.5, 100), false},
        {"top", DPt(100, 98.5), true},          {"top outside", DPt(100, 98.49), false},
        {"bottom inside", DPt(100, 102.49), true}, {"bottom", DPt(100, 102.5), false},
        {"bottom outside", DPt(100, 102.51), false}, {"right outside", DPt(162.51, 100), false},
    };
    // (98.49, 100) is only 1.51 from a centre and well within the reach of 4, so a miss there can
    // come only from the test against the decoration's bounds, which is made in addition to the
    // test of each shape.
    for (const EdgeCase& c : boundsEdges)
        EXPECT_EQ(dots.HitTest(c.point, Decoration::HitInside), c.hit ? std::vector<int>{-1} : std::vector<int>{})
            << "bounds, " << c.edge;
}

TEST(DecorationHitBounds, HalfOpenScreenBoundsAndTransform)
{
    Decoration d;
    buildArea(d, 0, 0, 10, 10);
    // Doubles and then moves by 50, so the local 0..10 covers 50..70 on screen. Hit points are
    // screen coordinates, hence 69.9 is inside and 70 is not.
    d.SetTransform(DAffineTransform(2, 0, 0, 2, 50, 50));
    EXPECT_EQ(d.HitTest(DPt(69.9, 60), Decoration::HitInside), std::vector<int>{-1});
    EXPECT_TRUE(d.HitTest(DPt(70, 60), Decoration::HitInside).empty()); // right edge of the screen bounds
    d.SetVisible(false);
    EXPECT_TRUE(d.HitTest(DPt(60, 60), Decoration::HitInside).empty());
}

TEST(DecorationHitBounds, ClipItemsRestrictTheHitArea)
{
    Decoration d;
    buildArea(d, 0, 0, 100, 100);
    ClipperItem keep;
    keep.BeginConstruct(true);
    // Covers 0..50, a quarter of the decoration, so (60, 60) is on the decoration but outside what
    // is kept.
    keep.SetArea(0, 0, 49, 49);
    keep.EndConstruct();
    d.SetClipperItem(&keep);
    EXPECT_EQ(d.HitTest(DPt(10, 10), Decoration::HitInside), std::vector<int>{-1});
    EXPECT_TRUE(d.HitTest(DPt(60, 60), Decoration::HitInside).empty());

    ClipperItem cut;
    cut.BeginConstruct(false);
    cut.SetArea(-10, -10, 199, 199); // covers the whole decoration
    cut.EndConstruct();
    d.SetClipperItem(&cut);
    EXPECT_TRUE(d.HitTest(DPt(10, 10), Decoration::HitInside).empty());
    // The clip item is rebuilt while attached, and the next hit test must go by its new shape.
    cut.BeginConstruct(false);
    cut.SetArea(0, 0, 49, 49); // covers a part: no clipping of the bounds
    cut.EndConstruct();
    // The point lies inside the hole and is hit all the same: a cut-out counts only when it covers
    // the decoration's whole bounds.
    EXPECT_EQ(d.HitTest(DPt(10, 10), Decoration::HitInside), std::vector<int>{-1});

    // A cut whose bounds are the decoration's, each edge on it, hides it
    // all; with any one edge a unit inside, the decoration is hit by a point
    // left between that edge and its own.
    struct CutCase {
        const char* name;
        // Inclusive corners as SetArea takes them, so 0 to 99 matches the decoration's 0..100.
        double x1, y1, x2, y2;
        DPt point;
        bool hit;
    };
    // Moving one edge at a time shows that all four take part in the comparison. With x1 = 1 the
    // cut covers 1..100 and leaves the strip 0..1, where x = 0.5 is hit. With x2 = 98 it ends at
    // 99 and leaves the strip with x = 99.5.
    const CutCase cuts[] = {
        {"same bounds", 0, 0, 99, 99, DPt(10, 10), false},
        {"same bounds, last pixel", 0, 0, 99, 99, DPt(99.5, 99.5), false},
        {"left inside", 1, 0, 99, 99, DPt(0.5, 50), true},
        {"top inside", 0, 1, 99, 99, DPt(50, 0.5), true},
        {"right inside", 0, 0, 98, 99, DPt(99.5, 50), true},
        {"bottom inside", 0, 0, 99, 98, DPt(50, 99.5), true},
    };
    for (const CutCase& c : cuts) {
        cut.BeginConstruct(false);
        cut.SetArea(c.x1, c.y1, c.x2, c.y2);
        cut.EndConstruct();
        d.SetClipperItem(&cut);
        if (std::string(c.name) == "same bounds") {
            // The rows are meaningful only if the first cut has exactly the decoration's bounds,
            // so this is asserted before its hit test.
            ASSERT_EQ(cut.ScreenBounds(), d.ScreenBounds());
        }
        EXPECT_EQ(d.HitTest(c.point, Decoration::HitInside), c.hit ? std::vector<int>{-1} : std::vector<int>{})
            << c.name;
    }
    // Both clip items are declared after the decoration and are destroyed before it, so the one
    // still attached must be released here. The other was released when cut took its place.
    d.SetClipperItem(nullptr);
}

// ------------------------------------------------------------------ clip items

TEST(ClipItem, BoundsCornersAndAffectedArea)
{
    ClipperItem c;
    EXPECT_EQ(c.Flags(), 0x0Cu);
    int invalidated = 0;
    QObject::connect(&c, &ClipperItem::Invalidate, [&] { ++invalidated; });
    c.BeginConstruct(true);
    EXPECT_EQ(c.Flags(), 0x0Fu);
    c.SetArea(0, 0, 9, 9);
    c.SetTransform(DAffineTransform()); // during construction: silent
    // Changes made between BeginConstruct and EndConstruct are gathered into the single signal
    // sent at the end.
    EXPECT_EQ(invalidated, 0);
    c.EndConstruct();
    EXPECT_EQ(invalidated, 1);
    EXPECT_EQ(c.LocalBounds(), DRect(0, 0, 10, 10));
    IRect dirty;
    c.GetDirtyBackground(dirty, kView);
    // An empty rectangle adds nothing to the union, so this is the item's own area: 0..10 grows to
    // -1..11 and aligns to -8..16. It is not clipped to the view.
    EXPECT_EQ(dirty, IRect(-8, -8, 16, 16));
    auto* area = static_cast<cClipShapeArea*>(c.Shapes()[0]);
    const FPoint* p = area->ScreenPoints();
    EXPECT_EQ(p[1], FPoint(10, 0));
    // The corners go round from the top left, and the fifth point repeats the first to close the
    // outline.
    EXPECT_EQ(p[2], FPoint(10, 10));
    EXPECT_EQ(p[4], FPoint(0, 0));

    c.BeginConstruct(true);
    // 11.85 - 8.35 is 3.5 and 11.85 + 8.35 is 20.2, the same bounds as in the first alignment row,
    // so decorations and clip items can be seen to align alike.
    c.SetPie(DPt(11.85, 11.85), 8.35, 1.0, 0, 6.2831855); // bounds (3.5, 3.5, 20.2, 20.2)
    c.EndConstruct();
    dirty = IRect(100, 100, 108, 108);
    c.GetDirtyBackground(dirty, kView);
    EXPECT_EQ(dirty, IRect(0, 0, 108, 108)); // (0, 0, 24, 24) united

    c.BeginConstruct(false);
    c.SetArea(0, 0, 9, 9);
    c.EndConstruct();
    dirty = IRect();
    c.GetDirtyBackground(dirty, kView);
    // A cut-out affects everything around its hole, so the whole view is returned and the small
    // area set above plays no part.
    EXPECT_EQ(dirty, kView);
}

TEST(ClipItem, ChangesOfTheClipperRepaintTheDecoration)
{
    Decoration d;
    buildArea(d, 0, 0, 10, 10);
    Repaints rp(d);
    ClipperItem c;
    d.SetClipperItem(&c);
    c.BeginConstruct(true);
    c.SetArea(0, 0, 4, 4);
    c.EndConstruct();
    // One request comes from attaching the clip item and one from the end of its construction.
    // Both are full, since no pass has put the decoration on screen.
    EXPECT_EQ(rp.full, (std::vector<bool>{true, true}));
    d.SetClipperItem(nullptr);
    c.SetTransform(DAffineTransform::translation(1, 1)); // detached: the decoration does not hear it
    // Detaching itself sends the third request; a fourth would mean that the old connection still
    // exists.
    EXPECT_EQ(rp.full.size(), 3u);
}

TEST(ClipItemDeathTest, DestroyingAnAttachedClipperStopsTheProgram)
{
    // The block runs in a child process, so the program's end there leaves the other tests alone.
    // The clip item is created with new so that it can be destroyed while the decoration still
    // refers to it. The text is matched against the child's error output.
    EXPECT_DEATH(
        {
            Decoration d;
            auto* c = new ClipperItem;
            d.SetClipperItem(c);
            delete c;
        },
        "Clipper Item destroyed before disconnect from decoration");
}
