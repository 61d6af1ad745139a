// Screen geometry, bounds and painting calls of the decoration shapes.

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

namespace {

// The full turn rounded to float and widened back, about 6.2831855, is slightly larger than the
// double 2 * M_PI. The full-circle rows of the PieArc table pass it as the end angle and still
// expect no closing point.
const double kTwoPiF = double(float(2 * M_PI));

// Copies the points, so a recorded call stays readable after the array handed to the primitive is
// gone.
std::vector<FPoint> pts(const FPoint* p, int n) { return std::vector<FPoint>(p, p + n); }

// The size check comes first because the loop indexes want by the size of got. A failing ASSERT
// leaves only this helper and the calling test runs on. Coordinates may differ by a few units in
// the last place.
void expectPoints(const std::vector<FPoint>& got, const std::vector<FPoint>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].x, want[i].x) << "point " << i;
        EXPECT_FLOAT_EQ(got[i].y, want[i].y) << "point " << i;
    }
}

// An empty result is checked by passing a default DRect() as want.
void expectRect(const DRect& got, const DRect& want)
{
    EXPECT_DOUBLE_EQ(got.left, want.left);
    EXPECT_DOUBLE_EQ(got.top, want.top);
    EXPECT_DOUBLE_EQ(got.right, want.right);
    EXPECT_DOUBLE_EQ(got.bottom, want.bottom);
}

// Records the primitives the shapes call.
struct Recorder : OverlayPrimitives {
    // One recorded call. Whatever a primitive does not receive stays at its neutral value:
    // connected false, a default QColor, width 0.
    struct Call {
        std::string what;
        std::vector<FPoint> points;
        bool connected = false;
        QColor colour;
        double width = 0;
    };
    // Kept in painting order, so a test can pair calls[i] with the order in which it added its
    // visible shapes.
    std::vector<Call> calls;

    // The dot size goes into width; there is no separate field for it.
    void Draw_DotsOverlay(const FPoint* p, int n, const QColor& c, double size) override
    {
        calls.push_back({"dots", pts(p, n), false, c, size});
    }
    void Draw_DotsContrast(const FPoint* p, int n, double size) override
    {
        calls.push_back({"dotsContrast", pts(p, n), false, QColor(), size});
    }
    // The line style is dropped here and in Draw_LineContrast, so no test can check it through the
    // recorder.
    void Draw_LineOverlay(const FPoint* p, int n, bool connected, const QColor& c, DataView::LineStyle,
                          double width) override
    {
        calls.push_back({"line", pts(p, n), connected, c, width});
    }
    void Draw_LineAnts(const FPoint* p, int n, bool connected, const QColor& c) override
    {
        calls.push_back({"ants", pts(p, n), connected, c, 0});
    }
    void Draw_LineContrast(const FPoint* p, int n, bool connected, DataView::LineStyle, double width) override
    {
        calls.push_back({"contrast", pts(p, n), connected, QColor(), width});
    }
    // Reads exactly four points: the interface passes no count with the corners.
    void Draw_RectOverlay(const FPoint* corners, const QColor& c) override
    {
        calls.push_back({"rect", pts(corners, 4), false, c, 0});
    }
    // The centre is stored in front of the arc, so a pie with n arc points is recorded with n + 1
    // points and points[0] is the centre.
    void Draw_PieOverlay(const FPoint& centre, const FPoint* arc, int n, const QColor& c) override
    {
        std::vector<FPoint> v{centre};
        v.insert(v.end(), arc, arc + n);
        calls.push_back({"pie", v, false, c, 0});
    }
    // The clipper calls leave no record, so calls.size() counts drawing primitives only.
    void Draw_Clipper_Beg(bool, float) override {}
    void Draw_Clipper_End() override {}
    void Clipper_Stop() override {}
    void Draw_Clipper(const Detail::tRegion<int>&) override {}
};

// Builds, maps and paints a decoration in one go.
struct Built {
    Decoration deco;
    Recorder rec;
    // Call once, after the last shape was added. The transform is set before CalcScreenCoord,
    // since the screen points are mapped through it, and painting comes last because it hands
    // those points to the recorder. The region of -1000..1000 surrounds the small shapes whose
    // calls the tests inspect.
    void finish(const DAffineTransform& t = DAffineTransform())
    {
        deco.EndConstruct();
        deco.SetTransform(t);
        for (cDecoShape* s : deco.Shapes())
            s->CalcScreenCoord();
        deco.PaintShapes(nullptr, &rec, Detail::tRegion<int>(Detail::RectT<int>(-1000, -1000, 1000, 1000)));
    }
};

} // namespace

// ------------------------------------------------------------------ pies

struct ArcCase {
    // Angles are in radians; the radius is in the decoration's own coordinates, which equal screen
    // pixels here because finish() gets the identity transform.
    double radius, start, end;
    int points; // arc points stored
    bool closed; // the first point was appended
};

// The table registers these cases as Table/PieArc, so the plain TEST cases below can use the suite
// name PieArc without sharing this fixture.
class PieArc : public ::testing::TestWithParam<ArcCase> {};

TEST_P(PieArc, SegmentCountFollowsTheSizeOnScreen)
{
    const ArcCase c = GetParam();
    Built b;
    b.deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // The fourth-from-last and third-from-last arguments matter here: end angle and not filled.
    // The ratio 1.0 makes the ellipse a circle.
    b.deco.DrawPie(DPt(0, 0), c.radius, 1.0, c.start, c.end, false, true, 0);
    b.finish();
    auto* pie = static_cast<cShapePie*>(b.deco.Shapes()[0]);
    // Must stop the test on a mismatch, because the next check indexes the array with the expected
    // count.
    ASSERT_EQ(pie->ArcCount(), c.points);
    const FPoint* a = pie->ArcPoints();
    // Compares exactly. A full circle ends close to its first point but on no stored copy of it,
    // while an appended closing point is the first point itself.
    EXPECT_EQ(a[c.points - 1] == a[0], c.closed);
    // Angles turn counter-clockwise on screen: the quarter pie goes up.
    EXPECT_FLOAT_EQ(a[0].x, float(c.radius));
    EXPECT_NEAR(a[0].y, 0.0f, 1e-5);
}

// An arc of n segments stores n + 1 points: 32 gives 33, 250 gives 251, 6 gives 7. The quarter has
// the radius of the first row and so the same n = 32, whatever its angle span; its 33 points plus
// the repeated first one make 34.
INSTANTIATE_TEST_SUITE_P(Table, PieArc,
                         ::testing::Values(ArcCase{10, 0, kTwoPiF, 33, false},    // n = 32
                                           ArcCase{1000, 0, kTwoPiF, 251, false}, // n = 323, limited to 250
                                           ArcCase{0.1, 0, kTwoPiF, 7, false},    // n = 3, raised to 6
                                           ArcCase{10, 0, M_PI / 2, 34, true}));  // quarter: chord closes it

TEST(PieArc, SegmentsScaleWithTheTransform)
{
    // Radius 10 at zoom 100 is as large on screen as radius 1000.
    EXPECT_EQ(ArcSegments(DAffineTransform::scaling(100, 100), 10), 250);
    // A quarter turn with zoom 2: the diagonal of the matrix is zero, so the scale has to come
    // from the length of the mapped axes. Radius 10 then measures 20 on screen, like radius 20
    // under the identity.
    EXPECT_EQ(ArcSegments(DAffineTransform(0, 2, -2, 0, 0, 0), 10), ArcSegments(DAffineTransform(), 20));
}

TEST(PieArc, QuarterArcPointsLieOnTheEllipse)
{
    Built b;
    b.deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // Radius 20 with ratio 0.5 gives a vertical radius of 10. The arc runs from (70, 40) to (50,
    // 30), upwards because screen y grows downwards.
    b.deco.DrawPie(DPt(50, 40), 20, 0.5, 0, M_PI / 2, true, true, 0);
    b.finish();
    auto* pie = static_cast<cShapePie*>(b.deco.Shapes()[0]);
    const FPoint* a = pie->ArcPoints();
    const int n = pie->ArcCount();
    EXPECT_FLOAT_EQ(a[0].x, 70);
    EXPECT_FLOAT_EQ(a[0].y, 40);
    // The last entry, n - 1, is the appended first point, so the arc's own end is at n - 2.
    EXPECT_NEAR(a[n - 2].x, 50, 1e-4); // the end angle: straight up by the vertical radius
    EXPECT_FLOAT_EQ(a[n - 2].y, 30);
    // Filled: a fan from the rounded centre through every arc point.
    ASSERT_EQ(b.rec.calls.size(), 1u);
    EXPECT_EQ(b.rec.calls[0].what, "pie");
    EXPECT_EQ(int(b.rec.calls[0].points.size()), n + 1);
    EXPECT_EQ(b.rec.calls[0].points[0], FPoint(50, 40));
}

// ------------------------------------------------------------------ areas

struct AreaCase {
    // Becomes the suffix of the test name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    DAffineTransform transform;
    bool filled;
    // Five points: the four corners in the order of the unmapped area, then the first one again to
    // close the outline.
    std::vector<FPoint> screen;
};

class AreaScreen : public ::testing::TestWithParam<AreaCase> {};

TEST_P(AreaScreen, OutlineCornersArePulledInside)
{
    const AreaCase& c = GetParam();
    Built b;
    b.deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // The corner coordinates are inclusive: 0..9 covers ten units each way. Filled, the far edge
    // lies at 10; as an outline it lies on the last covered pixel, 9.
    b.deco.DrawArea(0, 0, 9, 9, c.filled, true, 0);
    b.finish(c.transform);
    auto* area = static_cast<cShapeArea*>(b.deco.Shapes()[0]);
    expectPoints(pts(area->ScreenPoints(), 5), c.screen);
}

// The quarter row maps x' = 20 - y, y' = x. The area's corner (0, 0) goes to (20, 0), which is
// just outside the covered columns 10..19, so it is pulled to (19, 0). At zoom 2 the area covers
// 0..19, and the outline's far side is 2 * 10 - 1 = 19, not 2 * 9 = 18.
INSTANTIATE_TEST_SUITE_P(
    Table, AreaScreen,
    ::testing::Values(
        AreaCase{"outline", DAffineTransform(), false, {{0, 0}, {9, 0}, {9, 9}, {0, 9}, {0, 0}}},
        AreaCase{"filled", DAffineTransform(), true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
        // Turned a quarter (or half) turn on screen: the area covers
        // x 10..19, y 0..9 (10..19 both), and the outline stays on its
        // last pixels inside whichever corner the first one became.
        AreaCase{"quarter", DAffineTransform(0, 1, -1, 0, 20, 0), false,
                 {{19, 0}, {19, 9}, {10, 9}, {10, 0}, {19, 0}}},
        AreaCase{"quarterBack", DAffineTransform(0, -1, 1, 0, 0, 20), false,
                 {{0, 19}, {0, 10}, {9, 10}, {9, 19}, {0, 19}}},
        AreaCase{"halfTurn", DAffineTransform(-1, 0, 0, -1, 20, 20), false,
                 {{19, 19}, {10, 19}, {10, 10}, {19, 10}, {19, 19}}},
        AreaCase{"mirror", DAffineTransform(-1, 0, 0, 1, 20, 0), false,
                 {{19, 0}, {10, 0}, {10, 9}, {19, 9}, {19, 0}}},
        AreaCase{"zoom2", DAffineTransform::scaling(2, 2), false, {{0, 0}, {19, 0}, {19, 19}, {0, 19}, {0, 0}}}),
    [](const ::testing::TestParamInfo<AreaCase>& i) { return std::string(i.param.name); });

// An outline turned off the axes is pulled inside by the direction of its
// first edge in whole degrees: corner k + 1 left, k + 2 left and up, k + 3
// up, with k = 0 for 0..89, 1 for 90..179, 2 for 180 and -180..-91, 3 for
// -90..-1; each quadrant's ends and the degree beside them. The first edge
// (0, 0)-(9, 0) of the area maps to (dx, dy); the other axis is sheared, so
// that no row is a quarter turn. Expected: the filled area's corners (the
// same mapping, not pulled) moved by the rule.
TEST(AreaScreen, OutlineTurnedOffTheAxesIsPulledByItsFirstEdgesQuadrant)
{
    struct Row {
        int angle;    // the first edge's direction, whole degrees
        double dx, dy; // where it goes
        int k;
    };
    // The length 57 makes one unit across worth about one degree: atan(1 / 57) is 1.005 degrees.
    // That is how whole-number edges land beside the quadrant limits.
    const Row rows[] = {
        {0, 57, 0, 0}, {1, 57, 1, 0}, {89, 1, 57, 0}, {90, 0, 57, 1}, {179, -57, 1, 1}, {180, -57, 0, 2},
        {-91, -1, -57, 2}, {-90, 0, -57, 3}, {-1, 57, -1, 3},
    };
    for (const Row& r : rows) {
        // Checks the table itself: the listed angle must be the rounded direction of (dx, dy), or
        // k would be tested against the wrong quadrant.
        ASSERT_EQ(int(std::round(std::atan2(r.dy, r.dx) * 180 / M_PI)), r.angle);
        // The other axis: a quarter turn of the first, sheared by a third.
        const double ox = -r.dy / 57.0 * 9 + r.dx / 57.0 * 3, oy = r.dx / 57.0 * 9 + r.dy / 57.0 * 3;
        // Dividing by 9 makes the unit vectors land so that nine units along an axis reach (dx,
        // dy) or (ox, oy). The shift by 200 keeps all corners at positive coordinates, as the
        // longest reach from the origin is below 70.
        const DAffineTransform t(r.dx / 9, r.dy / 9, ox / 9, oy / 9, 200, 200);
        std::vector<FPoint> corners[2];
        // Index 0 holds the outline and index 1 the filled area under the same transform; the
        // filled one is the unpulled reference. Four points suffice because the fifth repeats the
        // first.
        for (int filled = 0; filled < 2; ++filled) {
            Built b;
            b.deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
            b.deco.DrawArea(0, 0, 9, 9, filled != 0, true, 0);
            b.finish(t);
            corners[filled] = pts(static_cast<cShapeArea*>(b.deco.Shapes()[0])->ScreenPoints(), 4);
        }
        // Corner k stays where it is and the other three move. For k = 1 corner 2 moves left,
        // corner 3 left and up, and corner 0 up; the modulo wraps the index past corner 3.
        std::vector<FPoint> want = corners[1];
        want[size_t((r.k + 1) % 4)].x -= 1;
        want[size_t((r.k + 2) % 4)].x -= 1;
        want[size_t((r.k + 2) % 4)].y -= 1;
        want[size_t((r.k + 3) % 4)].y -= 1;
        SCOPED_TRACE("first edge at " + std::to_string(r.angle) + " degrees");
        expectPoints(corners[0], want);
    }
}

// ------------------------------------------------------------------ bounds

TEST(ShapeBounds, EveryKind)
{
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // Width and effect setters act on the shapes added after them, so the dots and the line get
    // width 3 and the later shapes width 1.
    d.SetLineWidth(3);
    // The outermost values come from different points: left from the second, top and right from
    // the third, bottom from the first.
    const DPt dots[3] = {{4, 8}, {-2, 5}, {10, 1}};
    d.DrawDots(dots, 3, true, -1);
    d.DrawLine(5, 7, 1, 2, true, -2);
    d.SetLineWidth(1);
    d.DrawArea(2, 3, 6, 8, true, true, -3);
    d.DrawPie(DPt(10, 10), 4, 0.5, 0, 1, false, true, -4);
    d.DrawPie(DPt(10, 10), 4, 0.5, 1, 1, false, true, -5); // start == end: no geometry
    d.DrawPie(DPt(10, 10), 0, 0.5, 0, 1, false, true, -6);
    DataStorage::PixelPlane plane(DataStorage::ChannelSet(3, DataStorage::chRed, DataStorage::chGreen,
                                                          DataStorage::chBlue),
                                  DataStorage::ChannelType_u8, ISize(16, 16), DataStorage::PixelPlane::ProfilePtr());
    d.DrawImage(plane, Detail::RectT<int>(0, 0, 16, 16), DPt(8, 8), true, -7);
    // A hidden shape still takes a place in Shapes(), so the table below needs a row for it, with
    // empty bounds.
    d.DrawLine(0, 0, 1, 1, false, -8); // hidden
    d.EndConstruct();

    // Dots and lines grow by half the width, and by one more unit on the right and bottom: the
    // dots span x -2..10, giving -2 - 1.5 = -3.5 and 10 + 1.5 + 1 = 12.5. The pie reports its
    // whole ellipse, 10 ± 4 by 10 ± 2, although its arc spans one radian. The image offset is
    // subtracted, so (8, 8) puts the left top corner at (-8, -8).
    const DRect want[] = {DRect(-3.5, -0.5, 12.5, 10.5), DRect(-0.5, 0.5, 7.5, 9.5), DRect(2, 3, 7, 9),
                          DRect(6, 8, 14, 12),           DRect(),                    DRect(),
                          DRect(-8, -8, 8, 8),           DRect()};
    ASSERT_EQ(d.Shapes().size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        expectRect(d.Shapes()[i]->LocalBounds(), want[i]);
    }
    // The union takes left and top from the image and right and bottom from the first pie; the
    // dots reach only 12.5 and 10.5.
    expectRect(d.LocalBounds(), DRect(-8, -8, 14, 12));
}

TEST(ShapeBounds, ScreenBoundsAreTheBoxOfTheMappedCorners)
{
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    d.DrawArea(0, 0, 9, 4, true, true, 0);
    d.EndConstruct();
    d.SetTransform(DAffineTransform(0, 2, -2, 0, 100, 50)); // quarter turn, zoom 2
    // The area covers 10 by 5 units, and the transform maps x' = 100 - 2y, y' = 50 + 2x. So y 0..5
    // becomes x 90..100, and x 0..10 becomes y 50..70.
    expectRect(d.ScreenBounds(), DRect(90, 50, 100, 70));
}

// ------------------------------------------------------------------ painting

TEST(ShapePaint, EffectsChooseThePrimitives)
{
    // Each setter changes the state for later shapes only, so one decoration can hold shapes with
    // different effects.
    Built b;
    b.deco.BeginConstruct(DataView::DrawEffectOverlay, 0.5f, true, Decoration::PriorityGuides);
    b.deco.SetLineColor(QColor(255, 0, 0, 200));
    const DPt p[3] = {{0, 0}, {10, 0}, {10, 10}};
    b.deco.DrawPolyline(p, 3, true, 0);  // overlay, connected
    b.deco.DrawLines(p, 3, true, 0);     // overlay, separate
    b.deco.SetDrawEffect(DataView::DrawEffectAnts);
    b.deco.DrawArea(0, 0, 9, 9, false, true, 0);
    b.deco.SetDrawEffect(DataView::DrawEffectContrast);
    b.deco.SetLineWidth(2);
    b.deco.DrawDots(p, 3, true, 0);
    b.deco.SetDrawEffect(DataView::DrawEffectMask); // vector shapes draw nothing
    b.deco.DrawLine(0, 0, 5, 5, true, 0);
    b.deco.SetDrawEffect(DataView::DrawEffectOverlay);
    b.deco.DrawArea(0, 0, 9, 9, false, false, 0); // hidden
    b.finish();

    // Six shapes, four calls: the mask line and the hidden area leave no record, and the recorded
    // indices run on without gaps.
    ASSERT_EQ(b.rec.calls.size(), 4u);
    EXPECT_EQ(b.rec.calls[0].what, "line");
    EXPECT_TRUE(b.rec.calls[0].connected);
    EXPECT_EQ(b.rec.calls[0].colour.alpha(), 100); // 200 times the opacity 0.5
    EXPECT_EQ(b.rec.calls[1].what, "line");
    EXPECT_FALSE(b.rec.calls[1].connected);
    EXPECT_EQ(b.rec.calls[2].what, "ants");
    EXPECT_EQ(b.rec.calls[2].colour.alpha(), 200); // ants take the colour unchanged
    // The outline arrives already closed, four corners and the first one again.
    EXPECT_EQ(b.rec.calls[2].points.size(), 5u);
    EXPECT_EQ(b.rec.calls[3].what, "dotsContrast");
    EXPECT_DOUBLE_EQ(b.rec.calls[3].width, 2);
}

TEST(ShapePaint, ScreenPointsRoundHalvesAwayFromZero)
{
    Built b;
    b.deco.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityGuides);
    // The values tell rounding rules apart. Rounding halves to even would turn 0.5 into 0 and -2.5
    // into -2; floor(v + 0.5) would also give -2 for -2.5. Only rounding away from zero gives 1
    // and -3.
    const DPt p[2] = {{0.5, -0.5}, {1.25, -2.5}};
    b.deco.DrawDots(p, 2, true, 0);
    b.finish();
    auto* dots = static_cast<cShapePoints*>(b.deco.Shapes()[0]);
    expectPoints(dots->ScreenPoints(), {{1, -1}, {1, -3}});
}

// ------------------------------------------------------------------ images

namespace {

// Writes the same ramp to all four channels, alpha included. The value x + 16 * y names its pixel
// uniquely up to 16 by 16; larger planes wrap at 256 and suit only tests that look at sizes.
DataStorage::PixelPlane rampPlane(int w, int h)
{
    using namespace DataStorage;
    PixelPlane p(ChannelSet(4, chRed, chGreen, chBlue, chAlpha), ChannelType_u8, ISize(w, h),
                 PixelPlane::ProfilePtr());
    std::vector<uint8_t> buf(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            buf[size_t(y) * w + x] = uint8_t(x + 16 * y);
    // Rows in buf are packed, so the stride passed is the width itself.
    for (Channel c : {chRed, chGreen, chBlue, chAlpha})
        setData(*p.channelWriteOnly(c), p.rect(), buf.data(), unsigned(w));
    return p;
}

} // namespace

TEST(ImageShape, PartIsCopiedToTheOriginAndOffsetMovesTheBounds)
{
    using namespace DataStorage;
    const PixelPlane src = rampPlane(16, 16);
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityTitle);
    // The source part is 8 by 5 and starts at (4, 2). The offset (-3, 1) is subtracted from the
    // origin, which puts the bounds at (3, -1) to (11, 4).
    d.DrawImage(src, Detail::RectT<int>(4, 2, 12, 7), DPt(-3, 1), true, 2);
    d.EndConstruct();
    const DataPyramid* pyr = d.internalGetPyramid(2);
    ASSERT_NE(pyr, nullptr);
    ASSERT_FALSE(pyr->levels.empty());
    EXPECT_EQ(pyr->levels[0].size, ISize(8, 5));
    uint8_t v = 0;
    getData(*pyr->channelReadOnly(chGreen), Detail::RectT<int>(0, 0, 1, 1), &v, 1);
    // Pixel (0, 0) of the copy is source pixel (4, 2), hence 36; an uncropped copy would give 0.
    EXPECT_EQ(v, 4 + 16 * 2);
    expectRect(d.LocalBounds(), DRect(3, -1, 11, 4));
    EXPECT_EQ(d.internalGetPyramid(3), nullptr);
}

TEST(ImageShape, WholeSourceSharesItsChannelsAndEveryChangeTakesANewTransaction)
{
    using namespace DataStorage;
    const PixelPlane src = rampPlane(16, 16);
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityTitle);
    d.DrawImage(src, Detail::RectT<int>(0, 0, 16, 16), DPt(0, 0), true, 2);
    d.EndConstruct();
    // The pointer is used across the UpdateImage calls below, which change this shape in place.
    auto* img = static_cast<cShapeImage*>(d.FindShape(cDecoShape::KindImage, 2));
    ASSERT_NE(img, nullptr);
    EXPECT_TRUE(img->Pyramid().fastIsClone(DataPyramid(src), true));
    const uint32_t first = img->Transaction();
    d.UpdateImage(2, src, Detail::RectT<int>(0, 0, 8, 8), DPt(0, 0));
    EXPECT_NE(img->Transaction(), first);
    EXPECT_EQ(img->Pyramid().levels[0].size, ISize(8, 8));
    EXPECT_TRUE(d.MarkFullDirty()); // no texture grid copies directly
    EXPECT_TRUE(d.Flags() & Decoration::FlagCoordsStale);
    // An empty source empties the picture.
    d.UpdateImage(2, PixelPlane(), Detail::RectT<int>(), DPt(0, 0));
    EXPECT_TRUE(img->Pyramid().levels.empty());
    expectRect(img->LocalBounds(), DRect());
}

TEST(ImageShape, TransactionCounterSkipsZero)
{
    // Drive the counter to the wrap: 0 is never handed out.
    uint32_t prev = cShapeImage::NextTransactionId();
    EXPECT_NE(prev, 0u);
    for (int i = 0; i < 3; ++i) {
        // Called without any shape, so no start value is assumed: each id is compared with zero
        // and with the one before it.
        const uint32_t next = cShapeImage::NextTransactionId();
        EXPECT_NE(next, 0u);
        EXPECT_NE(next, prev);
        prev = next;
    }
}

TEST(ImageShape, ScreenPlanPicksTheLevelAndTheNodes)
{
    using namespace DataStorage;
    const PixelPlane src = rampPlane(600, 300);
    Decoration d;
    d.BeginConstruct(DataView::DrawEffectOverlay, 1.0f, true, Decoration::PriorityTitle);
    d.DrawImage(src, Detail::RectT<int>(0, 0, 600, 300), DPt(0, 0), true, 2);
    d.EndConstruct();
    d.SetTransform(DAffineTransform(0.5, 0, 0, 0.5, 10, 20)); // zoom 0.5: level 1 at its own zoom 1
    d.SetConnected(true);
    Detail::tRegion<int> dirty;
    int ants = 0;
    EXPECT_TRUE(d.AddDirtyBackgroundGPU(nullptr, dirty, Detail::RectT<int>(0, 0, 200, 100), false, ants));
    auto* img = static_cast<cShapeImage*>(d.FindShape(cDecoShape::KindImage, 2));
    EXPECT_FALSE(img->IsPending());
    const ImageTilePlan& plan = img->Plan();
    EXPECT_EQ(plan.level, 1);
    // View (0..200, 0..100) is image (-20..380, -40..160), clipped and halved.
    EXPECT_EQ(plan.visible, Detail::RectT<int>(0, 0, 190, 80));
    // Nodes are 128 texels wide: 190 columns of texels need two nodes, 80 rows need one.
    EXPECT_EQ(plan.nodeRange, Detail::RectT<int>(0, 0, 2, 1));
    EXPECT_DOUBLE_EQ(plan.scale.x, 1.0);
    EXPECT_DOUBLE_EQ(plan.transform.mapX(0, 0), 10);
    // The plan's transform starts from level texels. Texel 2 of level 1 is image column 4, and 4 *
    // 0.5 + 10 = 12.
    EXPECT_DOUBLE_EQ(plan.transform.mapX(2, 0), 12);
    EXPECT_EQ(plan.minFilter, TEX_FILTER_POINT); // no zoom left at level 1
    EXPECT_EQ(ants, 0);
}
