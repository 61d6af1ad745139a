// The stroke-direction line tool driven through a test window with real
// mouse and key events: drawing, continuing and erasing lines, the line
// shape and the cursor, the size popup, undo through the effect document.

#include "imagewindow/tests/TestWindow.h"

#include "effect/DataUtils.h"
#include "gpu/DecoShapes.h"
#include "gui/NuvelParam.h"
#include "painting/LineTool.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;
using Nuvel::Effect::LineList;
using Seg = Nuvel::Effect::LineT<float>;

namespace {

// A 400 x 300 image shown at zoom 1 in a 400 x 300 view (image pixel =
// view pixel), a line list, the owner's line decoration and the tool as the
// window's current tool. Signals are logged as "on", "off0", "off1".
struct LineToolFixture {
    explicit LineToolFixture(ISize image = ISize(400, 300), double zoom = 1.0)
        : window(ISize(400, 300), image, zoom)
    {
        tool.setLines(&lines);
        tool.createLineShape(&lineDeco);
        window.currentTool = &tool;
        tool.OnConnectImageWindow(&window);
        QObject::connect(&tool, &LineTool::drawed_on, [this] { log.push_back("on"); });
        QObject::connect(&tool, &LineTool::drawed_off,
                         [this](bool changed) { log.push_back(changed ? "off1" : "off0"); });
        window.master->widget->setMouseTracking(true); // as the image viewport
        window.show();
    }
    ~LineToolFixture()
    {
        tool.OnDisconnectImageWindow();
        window.currentTool = nullptr;
    }
    QWidget* view() const { return window.master->widget; }

    void press(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(view(), button, mods, at);
    }
    void move(QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(QEvent::MouseMove, to, view()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, mods);
        QApplication::sendEvent(view(), &e);
    }
    void release(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseRelease(view(), Qt::LeftButton, mods, at);
    }
    // The segments of the line shape, in image pixels.
    std::vector<GPU::Decoration::Point> shown() const
    {
        if (auto* s = dynamic_cast<GPU::cShapePoints*>(lineDeco.FindShape(GPU::cDecoShape::KindLines, 1)))
            return s->Points();
        return {};
    }

    TestWindow window;
    LineList lines;
    GPU::Decoration lineDeco;
    LineTool tool;
    std::vector<std::string> log;
};

void expectLineSegments(const LineList& actual, const std::vector<Seg>& expected, float tolerance = 1e-3f)
{
    ASSERT_EQ(actual.size(), expected.size());
    size_t i = 0;
    for (const Seg& s : actual) {
        const Seg& e = expected[i];
        EXPECT_NEAR(s.x1, e.x1, tolerance) << "segment " << i;
        EXPECT_NEAR(s.y1, e.y1, tolerance) << "segment " << i;
        EXPECT_NEAR(s.x2, e.x2, tolerance) << "segment " << i;
        EXPECT_NEAR(s.y2, e.y2, tolerance) << "segment " << i;
        ++i;
    }
}

} // namespace

TEST(LineToolDraw, ClickLeavesAnUnshownZeroLengthSegment)
{
    LineToolFixture f;
    f.press(QPoint(50, 60));
    f.release(QPoint(50, 60));
    expectLineSegments(f.lines, {Seg(50, 60, 50, 60)});
    EXPECT_EQ(f.log, (std::vector<std::string>{"on", "off0"}));
    f.tool.makeLineShape(f.window.master.get(), true, true);
    EXPECT_TRUE(f.shown().empty());
    EXPECT_FALSE(f.tool.IsLineOpen());
}

// A freehand drag adds a vertex once the pointer is 10 image pixels (in the
// larger axis) from the last one; the release moves the last end to the
// release point unless it is where the last move was.
struct LineDragCase {
    const char* name;
    std::vector<QPoint> moves;
    QPoint release;
    std::vector<Seg> expected;
};

class LineToolDrag : public ::testing::TestWithParam<LineDragCase> {};

TEST_P(LineToolDrag, VerticesEveryTenPixels)
{
    const LineDragCase& c = GetParam();
    LineToolFixture f;
    f.press(QPoint(10, 10));
    for (QPoint p : c.moves)
        f.move(p);
    f.release(c.release);
    expectLineSegments(f.lines, c.expected);
    EXPECT_EQ(f.log, (std::vector<std::string>{"on", "off1"}));
    EXPECT_FALSE(f.tool.IsLineOpen());
    EXPECT_FALSE(f.tool.IsPressed());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineToolDrag,
    ::testing::Values(
        // The first vertex replaces the click's end; 5 and 7 pixels make none.
        LineDragCase{"Straight", {{15, 10}, {25, 10}, {30, 10}, {40, 10}}, {43, 10},
                 {Seg(10, 10, 25, 10), Seg(25, 10, 43, 10)}},
        // Released where the last move was, less than 10 past the vertex.
        LineDragCase{"EndsAtLastVertex", {{15, 10}, {25, 10}, {32, 10}}, {32, 10}, {Seg(10, 10, 25, 10)}},
        // Released elsewhere: the last end follows the release point.
        LineDragCase{"EndMovesToRelease", {{15, 10}, {25, 10}, {32, 10}}, {35, 12}, {Seg(10, 10, 35, 12)}},
        // The larger axis counts: 9 across and 12 down is a vertex.
        LineDragCase{"LargerAxis", {{19, 22}, {21, 25}, {21, 33}}, {21, 33}, {Seg(10, 10, 19, 22), Seg(19, 22, 21, 33)}}),
    [](const ::testing::TestParamInfo<LineDragCase>& i) { return std::string(i.param.name); });

TEST(LineToolDraw, ShiftKeepsThePolylineOpenUntilShiftGoesUp)
{
    LineToolFixture f;
    f.press(QPoint(10, 10));
    f.move(QPoint(40, 10));
    f.release(QPoint(40, 10), Qt::ShiftModifier);
    EXPECT_TRUE(f.tool.IsLineOpen());
    // The next press continues with a straight segment from the end.
    f.press(QPoint(40, 50), Qt::ShiftModifier);
    f.release(QPoint(40, 50), Qt::ShiftModifier);
    expectLineSegments(f.lines, {Seg(10, 10, 40, 10), Seg(40, 10, 40, 50)});
    EXPECT_EQ(f.log, (std::vector<std::string>{"on", "off1", "on", "off1"}));
    // Shift released between presses closes it: the next press starts anew.
    QTest::keyRelease(f.view(), Qt::Key_Shift);
    EXPECT_FALSE(f.tool.IsLineOpen());
    f.press(QPoint(100, 100));
    f.release(QPoint(100, 100));
    ASSERT_EQ(f.lines.size(), 3u);
    EXPECT_EQ(f.lines.back(), Seg(100, 100, 100, 100));
}

TEST(LineToolDraw, ShiftDuringADragMakesARubberBand)
{
    LineToolFixture f;
    f.press(QPoint(10, 10));
    f.move(QPoint(50, 10));
    f.move(QPoint(53, 40), Qt::ShiftModifier); // 3 pixels away in x but follows
    f.move(QPoint(60, 42), Qt::ShiftModifier);
    f.release(QPoint(60, 42));
    expectLineSegments(f.lines, {Seg(10, 10, 60, 42)});
}

TEST(LineToolDraw, PressOutsideTheImageDrawsNothing)
{
    // A 200 x 100 image in the 400 x 300 view.
    LineToolFixture f(ISize(200, 100));
    const DPoint v = f.window.master->Image2Viewport(DPoint(250.5, 50.5));
    ASSERT_TRUE(f.view()->rect().contains(QPoint(int(v.x), int(v.y))));
    f.press(QPoint(int(v.x), int(v.y)));
    f.release(QPoint(int(v.x), int(v.y)));
    EXPECT_TRUE(f.lines.empty());
    EXPECT_TRUE(f.log.empty());
}

// Drawing stops at 10,240 segments: a press there consumes the event but
// emits and adds nothing, and moves add no vertex.
TEST(LineToolDraw, TenThousandTwoHundredFortySegmentsAtMost)
{
    LineToolFixture f;
    for (int i = 0; i < LineTool::MaxDrawnSegments; ++i)
        f.lines.push_back(Seg(1, 1, 2, 2));
    bool handled = false;
    f.tool.OnMousePress(LineTool::IPt(30, 30), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, handled, 0, nullptr);
    EXPECT_TRUE(handled);
    f.release(QPoint(30, 30));
    EXPECT_EQ(f.lines.size(), size_t(LineTool::MaxDrawnSegments));
    EXPECT_TRUE(f.log.empty());

    // Two below the cap: the click's segment, one vertex into it, one more
    // appended, then no more.
    f.lines.resize(LineTool::MaxDrawnSegments - 2);
    f.press(QPoint(10, 10));
    f.move(QPoint(30, 10));
    f.move(QPoint(50, 10));
    f.move(QPoint(70, 10));
    f.move(QPoint(90, 10));
    f.release(QPoint(95, 12)); // the release still moves the last end
    EXPECT_EQ(f.lines.size(), size_t(LineTool::MaxDrawnSegments));
    EXPECT_EQ(f.lines.back(), Seg(30, 10, 95, 12));
}

TEST(LineToolDraw, WithoutAListNothingHappens)
{
    LineToolFixture f;
    f.tool.setLines(nullptr);
    f.press(QPoint(10, 10));
    f.move(QPoint(50, 10));
    f.release(QPoint(50, 10));
    EXPECT_TRUE(f.log.empty());
    EXPECT_FALSE(f.tool.IsPressed());
}

// An open polyline whose segments an undo took away starts afresh instead
// of continuing from a segment that is gone.
TEST(LineToolDraw, OpenPolylineEmptiedMeanwhileStartsAfresh)
{
    LineToolFixture f;
    f.press(QPoint(10, 10));
    f.move(QPoint(40, 10));
    f.release(QPoint(40, 10), Qt::ShiftModifier);
    f.lines.clear();
    f.press(QPoint(60, 60), Qt::ShiftModifier);
    f.release(QPoint(60, 60), Qt::ShiftModifier);
    expectLineSegments(f.lines, {Seg(60, 60, 60, 60)});
}

// ---- erasing

struct LineCircleCase {
    const char* name;
    std::vector<Seg> before;
    float cx, cy, r;
    bool changed;
    std::vector<Seg> after;
};

class LineToolErase : public ::testing::TestWithParam<LineCircleCase> {};

TEST_P(LineToolErase, DiscRemovesShortensOrSplits)
{
    const LineCircleCase& c = GetParam();
    LineList lines(c.before.begin(), c.before.end());
    LineTool tool;
    tool.setLines(&lines);
    EXPECT_EQ(tool.MarkCircle(LineTool::FPt(c.cx, c.cy), c.r), c.changed);
    expectLineSegments(lines, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineToolErase,
    ::testing::Values(
        LineCircleCase{"CoversAll", {Seg(100, 100, 120, 100)}, 110, 100, 50, true, {}},
        LineCircleCase{"CoversEnd", {Seg(0, 100, 100, 100)}, 100, 100, 20, true, {Seg(0, 100, 80, 100)}},
        LineCircleCase{"CoversStart", {Seg(100, 100, 0, 100)}, 100, 100, 20, true, {Seg(80, 100, 0, 100)}},
        LineCircleCase{"ShortRestDropped", {Seg(0, 100, 25, 100)}, 25, 100, 20, true, {}},
        // d = 5 from the line, half chord sqrt(375).
        LineCircleCase{"SplitsTheMiddle", {Seg(0, 100, 200, 100)}, 100, 105, 20, true,
                   {Seg(0, 100, 80.635f, 100), Seg(119.365f, 100, 200, 100)}},
        LineCircleCase{"SplitsADiagonal", {Seg(0, 0, 100, 100)}, 60, 40, 20, true,
                   {Seg(0, 0, 40, 40), Seg(60, 60, 100, 100)}},
        LineCircleCase{"SplitsAVertical", {Seg(50, 0, 50, 100)}, 55, 50, 10, true,
                   {Seg(50, 0, 50, 41.3397f), Seg(50, 58.6603f, 50, 100)}},
        LineCircleCase{"KeepsTheLongPieceOnly", {Seg(0, 100, 100, 100)}, 88, 100, 10, true, {Seg(0, 100, 78, 100)}},
        LineCircleCase{"BothPiecesShort", {Seg(0, 100, 30, 100)}, 15, 100, 10, true, {}},
        LineCircleCase{"BeyondTheEnd", {Seg(0, 100, 100, 100)}, 115, 100, 10, false, {Seg(0, 100, 100, 100)}},
        LineCircleCase{"Misses", {Seg(0, 0, 100, 0)}, 50, 30, 20, false, {Seg(0, 0, 100, 0)}},
        // The first segment goes, the walk goes on with the next.
        LineCircleCase{"FirstRemovedNextSplit", {Seg(0, 0, 5, 5), Seg(-40, 3, 40, 3), Seg(300, 300, 310, 300)}, 2, 2, 10,
                   true, {Seg(-40, 3, -7.9499f, 3), Seg(11.9499f, 3, 40, 3), Seg(300, 300, 310, 300)}},
        LineCircleCase{"ZeroLengthInside", {Seg(5, 5, 5, 5)}, 0, 0, 10, true, {}}),
    [](const ::testing::TestParamInfo<LineCircleCase>& i) { return std::string(i.param.name); });

TEST(LineToolErase, EmptyOrMissingListIsUnchanged)
{
    LineTool tool;
    EXPECT_FALSE(tool.MarkCircle(LineTool::FPt(0, 0), 10));
    EXPECT_FALSE(tool.MarkStroke(LineTool::FPt(0, 0), LineTool::FPt(50, 0), 10));
    LineList empty;
    tool.setLines(&empty);
    EXPECT_FALSE(tool.MarkCircle(LineTool::FPt(0, 0), 10));
}

// A drag erases along its path: ten vertical segments cut in the middle.
TEST(LineToolErase, StrokeCutsEverySegmentOnItsPath)
{
    LineList lines;
    for (int x = 20; x <= 200; x += 20)
        lines.push_back(Seg(float(x), 0, float(x), 100));
    LineTool tool;
    tool.setLines(&lines);
    EXPECT_TRUE(tool.MarkStroke(LineTool::FPt(10, 50), LineTool::FPt(210, 50), 5));
    ASSERT_EQ(lines.size(), 20u);
    for (const Seg& s : lines) {
        EXPECT_EQ(s.x1, s.x2);
        EXPECT_TRUE(s.y2 <= 45.5f || s.y1 >= 54.5f) << s.y1 << " " << s.y2;
    }
    // A path that touches nothing.
    EXPECT_FALSE(tool.MarkStroke(LineTool::FPt(10, 150), LineTool::FPt(210, 150), 5));
    // A path of no width erases nothing, and ends.
    const LineList before = lines;
    EXPECT_FALSE(tool.MarkStroke(LineTool::FPt(10, 50), LineTool::FPt(210, 50), 0));
    EXPECT_EQ(lines.size(), before.size());
}

TEST(LineToolErase, MouseErasesAndReportsTheChange)
{
    LineToolFixture f;
    f.lines.push_back(Seg(0, 50, 300, 50));
    f.lines.push_back(Seg(0, 200, 300, 200));
    f.tool.setMode(false);
    f.tool.setBrushSize(20); // radius 10
    f.press(QPoint(100, 50));
    f.move(QPoint(100, 150));
    f.release(QPoint(100, 150));
    expectLineSegments(f.lines, {Seg(0, 50, 90, 50), Seg(110, 50, 300, 50), Seg(0, 200, 300, 200)});
    EXPECT_EQ(f.log, (std::vector<std::string>{"on", "off1"}));
    // The shape shows what is left.
    EXPECT_EQ(f.shown().size(), 6u);
    // A press over nothing reports no change.
    f.log.clear();
    f.press(QPoint(200, 120));
    f.release(QPoint(200, 120));
    EXPECT_EQ(f.log, (std::vector<std::string>{"on", "off0"}));
}

// A release that ends the tool's own press is the tool's, erasing or
// drawing, whether it moved or not: the view does not act on it again.
TEST(LineToolErase, ReleaseEndingThePressIsHandled)
{
    const struct {
        bool draw;
        LineTool::IPt to;
    } cases[] = {{false, LineTool::IPt(100, 120)}, {false, LineTool::IPt(140, 120)},
                 {true, LineTool::IPt(100, 120)}, {true, LineTool::IPt(140, 120)}};
    for (const auto& c : cases) {
        LineToolFixture f;
        f.lines.push_back(Seg(0, 120, 300, 120));
        f.tool.setMode(c.draw);
        f.tool.setBrushSize(20);
        bool handled = false;
        f.tool.OnMousePress(LineTool::IPt(100, 120), Qt::LeftButton, Qt::NoModifier, Qt::LeftButton, handled, 0,
                            nullptr);
        ASSERT_TRUE(handled) << c.draw;
        handled = false;
        f.tool.OnMouseRelease(c.to, Qt::NoButton, Qt::NoModifier, Qt::LeftButton, handled, 0, nullptr);
        EXPECT_TRUE(handled) << (c.draw ? "drawing" : "erasing") << " to " << c.to.x;
    }
}

// ---- the line shape

struct LineClipCase {
    const char* name;
    Seg segment;
    std::vector<GPU::Decoration::Point> shown;
};

class LineToolShape : public ::testing::TestWithParam<LineClipCase> {};

TEST_P(LineToolShape, SegmentsAreClippedToTheImage)
{
    const LineClipCase& c = GetParam();
    LineToolFixture f(ISize(200, 100));
    f.lines.push_back(c.segment);
    f.tool.makeLineShape(f.window.master.get(), true, true);
    const auto shown = f.shown();
    ASSERT_EQ(shown.size(), c.shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_NEAR(shown[i].x, c.shown[i].x, 1e-4) << i;
        EXPECT_NEAR(shown[i].y, c.shown[i].y, 1e-4) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineToolShape,
    ::testing::Values(LineClipCase{"Inside", Seg(10, 10, 50, 60), {{10, 10}, {50, 60}}},
                      LineClipCase{"EndOutside", Seg(100, 50, 300, 50), {{100, 50}, {200, 50}}},
                      LineClipCase{"StartOutside", Seg(-100, 50, 100, 50), {{0, 50}, {100, 50}}},
                      LineClipCase{"Across", Seg(100, -50, 100, 150), {{100, 0}, {100, 100}}},
                      // Crossings in the order y = 0, y = h, x = 0, x = w.
                      LineClipCase{"DiagonalAcross", Seg(-10, 10, 90, 110), {{80, 100}, {0, 20}}},
                      // Through a corner it crosses three borders: not drawn.
                      LineClipCase{"ThroughTheCorner", Seg(-10, -10, 110, 110), {}},
                      LineClipCase{"WhollyOutside", Seg(250, 10, 300, 60), {}},
                      LineClipCase{"ZeroLength", Seg(30, 30, 30, 30), {}}),
    [](const ::testing::TestParamInfo<LineClipCase>& i) { return std::string(i.param.name); });

TEST(LineToolShape, TransformMapsImageToView)
{
    LineToolFixture f(ISize(800, 600), 0.5);
    f.window.master->transform.SetImagePivotZoom(DPoint(300, 200), 2.0, false);
    f.lines.push_back(Seg(10, 10, 20, 20));
    f.tool.makeLineShape(f.window.master.get(), true, false);
    const DAffineTransform& t = f.lineDeco.Transform();
    const DPoint o = f.window.master->Image2Viewport(DPoint(0, 0));
    EXPECT_DOUBLE_EQ(t.m[0], 2.0);
    EXPECT_DOUBLE_EQ(t.m[4], 2.0);
    EXPECT_DOUBLE_EQ(t.m[1], 0.0);
    EXPECT_DOUBLE_EQ(t.m[3], 0.0);
    EXPECT_DOUBLE_EQ(t.m[6], o.x);
    EXPECT_DOUBLE_EQ(t.m[7], o.y);
    // Lines were not asked for: the shape is still empty.
    EXPECT_TRUE(f.shown().empty());
    // An emptied list empties the shape and leaves the transform.
    f.tool.makeLineShape(f.window.master.get(), false, true);
    EXPECT_EQ(f.shown().size(), 2u);
    f.lines.clear();
    f.window.master->transform.SetImagePivotZoom(DPoint(300, 200), 1.0, false);
    f.tool.makeLineShape(f.window.master.get(), true, true);
    EXPECT_TRUE(f.shown().empty());
    EXPECT_DOUBLE_EQ(f.lineDeco.Transform().m[0], 2.0);
}

TEST(LineToolShape, DecorationsUseTheContrastEffectAtCursorPriority)
{
    LineToolFixture f;
    EXPECT_EQ(f.lineDeco.Priority(), GPU::Decoration::PriorityCursor);
    EXPECT_EQ(f.lineDeco.DrawEffect(1), DrawEffectContrast);
    EXPECT_TRUE(f.lineDeco.IsVisible(1));
    const GPU::Decoration& cursor = f.tool.CursorDecoration();
    EXPECT_EQ(cursor.Priority(), GPU::Decoration::PriorityCursor);
    EXPECT_EQ(cursor.DrawEffect(2), DrawEffectContrast);
    EXPECT_EQ(cursor.DrawEffect(3), DrawEffectContrast);
    auto* cross = dynamic_cast<GPU::cShapePoints*>(cursor.FindShape(GPU::cDecoShape::KindLines, 2));
    ASSERT_NE(cross, nullptr);
    const std::vector<GPU::Decoration::Point> expected = {{-4, 0}, {0, 0}, {1, 0}, {5, 0}, {0, -4}, {0, 5}};
    ASSERT_EQ(cross->Points().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(cross->Points()[i].x, expected[i].x);
        EXPECT_EQ(cross->Points()[i].y, expected[i].y);
    }
    EXPECT_TRUE(f.window.master->IsDecorationConnected(&cursor));
    // Taking another decoration keeps its transform.
    GPU::Decoration other;
    other.SetTransform(DAffineTransform(3, 0, 0, 3, 7, 9));
    f.tool.createLineShape(&other);
    EXPECT_EQ(other.Transform().m[0], 3.0);
    EXPECT_EQ(other.Transform().m[7], 9.0);
    EXPECT_NE(other.FindShape(GPU::cDecoShape::KindLines, 1), nullptr);
    f.tool.createLineShape(&f.lineDeco);
}

// ---- the cursor

struct LineCursorCase {
    int brushSize;
    double zoom;
    bool cross;
    bool circle;
    int radius; // view pixels, when the circle shows
};

class LineToolCursor : public ::testing::TestWithParam<LineCursorCase> {};

TEST_P(LineToolCursor, EraserCircleFollowsSizeAndZoom)
{
    const LineCursorCase& c = GetParam();
    LineToolFixture f;
    f.tool.setMode(false);
    f.tool.setBrushSize(c.brushSize);
    f.window.master->transform.SetImagePivotZoom(DPoint(200, 150), c.zoom, false);
    f.tool.OnImageZoom(c.zoom);
    const GPU::Decoration& cursor = f.tool.CursorDecoration();
    EXPECT_EQ(cursor.IsVisible(2), c.cross);
    EXPECT_EQ(cursor.IsVisible(3), c.circle);
    if (c.circle) {
        const auto b = cursor.FindShape(GPU::cDecoShape::KindPie, 3)->LocalBounds();
        EXPECT_NEAR(b.right - b.left, 2.0 * c.radius, 2.0);
    }
    // Drawing shows the cross hair whatever the zoom.
    f.tool.setMode(true);
    EXPECT_TRUE(cursor.IsVisible(2));
    EXPECT_FALSE(cursor.IsVisible(3));
}

INSTANTIATE_TEST_SUITE_P(Cases, LineToolCursor,
                         ::testing::Values(LineCursorCase{100, 1.0, true, true, 50}, LineCursorCase{40, 1.0, false, true, 20},
                                           LineCursorCase{40, 2.0, true, true, 40}, LineCursorCase{20, 0.5, false, true, 5},
                                           LineCursorCase{16, 0.5, true, false, 0}, LineCursorCase{10, 0.25, true, false, 0}));

TEST(LineToolCursor, SizeIsHeldInItsRange)
{
    LineTool tool;
    tool.setBrushSize(3);
    EXPECT_EQ(tool.brushSize, tool.brushSizeMin);
    tool.setBrushSize(5000);
    EXPECT_EQ(tool.brushSize, tool.brushSizeMax);
}

TEST(LineToolCursor, FollowsThePointerAndHidesOnLeave)
{
    LineToolFixture f;
    const GPU::Decoration& cursor = f.tool.CursorDecoration();
    f.tool.OnEnterEvent(LineTool::IPt(5, 5));
    EXPECT_TRUE(cursor.IsVisible());
    EXPECT_EQ(f.view()->cursor().shape(), Qt::BlankCursor);
    QMouseEvent e(QEvent::MouseMove, QPoint(120, 80), f.view()->mapToGlobal(QPoint(120, 80)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.view(), &e);
    EXPECT_EQ(cursor.Transform().m[6], 120.0);
    EXPECT_EQ(cursor.Transform().m[7], 80.0);
    f.tool.OnLeaveEvent(LineTool::IPt(0, 0));
    EXPECT_FALSE(cursor.IsVisible());
    EXPECT_EQ(f.view()->cursor().shape(), Qt::ArrowCursor);
    f.tool.OnDisconnectImageWindow();
    EXPECT_FALSE(f.window.master->IsDecorationConnected(&cursor));
    f.tool.OnConnectImageWindow(&f.window);
}

// ---- the size popup

struct LinePopupCase {
    const char* name;
    int key;
    int expectedSize;
};

class LineToolPopup : public ::testing::TestWithParam<LinePopupCase> {};

TEST_P(LineToolPopup, RightClickOpensTheSizePopup)
{
    const LinePopupCase& c = GetParam();
    LineToolFixture f;
    f.tool.setMode(false);
    f.tool.setBrushSize(60);
    f.press(QPoint(100, 100), Qt::NoModifier, Qt::RightButton);
    QApplication::processEvents(); // the popup opens from a zero timer
    QWidget* popup = f.tool.MakeContextUI();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(oldBrushSize, 60);
    auto* param = popup->findChild<NuvelParam*>();
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->intValue(), 60);
    param->setIntValue(140); // the slider moves: the size follows at once
    EXPECT_EQ(f.tool.brushSize, 140);
    // A picture of the popup to look at, in the linetool/ of the folder
    // CORVANTA_PAINTING_SHOTS names (nothing is written when it is unset).
    const QString shots = qEnvironmentVariable("CORVANTA_PAINTING_SHOTS");
    if (!shots.isEmpty()) {
        const QString dir = QDir(shots).filePath(QStringLiteral("linetool"));
        ASSERT_TRUE(QDir().mkpath(dir)) << dir.toStdString();
        popup->grab().save(dir + QStringLiteral("/size-popup.png"));
    }
    EXPECT_GE(popup->width(), 200);
    QPointer<QWidget> guard(popup);
    QTest::keyClick(popup, Qt::Key(c.key));
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(f.tool.brushSize, c.expectedSize);
    EXPECT_TRUE(guard.isNull()) << "the popup is deleted after its answer";
}

INSTANTIATE_TEST_SUITE_P(Cases, LineToolPopup,
                         ::testing::Values(LinePopupCase{"Accepted", Qt::Key_Return, 140},
                                           LinePopupCase{"Cancelled", Qt::Key_Escape, 60}),
                         [](const ::testing::TestParamInfo<LinePopupCase>& i) { return std::string(i.param.name); });

TEST(LineToolPopup, DrawingModeOpensNothing)
{
    LineToolFixture f;
    bool handled = false;
    f.tool.OnMousePress(LineTool::IPt(50, 50), Qt::RightButton, Qt::NoModifier, Qt::RightButton, handled, 0,
                        nullptr);
    EXPECT_TRUE(handled);
    QApplication::processEvents();
    EXPECT_TRUE(f.window.findChildren<NuvelParam*>().isEmpty());
    // With Control held the press is not the tool's.
    handled = false;
    f.tool.setMode(false);
    f.tool.OnMousePress(LineTool::IPt(50, 50), Qt::RightButton, Qt::ControlModifier, Qt::RightButton, handled, 0,
                        nullptr);
    EXPECT_FALSE(handled);
}

// ---- with the effect document's undo history

TEST(LineToolUndo, DrawnLinesAreUndoneAndRedone)
{
    Effect::DataUtils doc;
    LineToolFixture f;
    f.tool.setLines(&doc.lines());
    QObject::connect(&f.tool, &LineTool::drawed_off, [&doc](bool changed) {
        if (changed)
            doc.pushState();
    });
    f.press(QPoint(10, 10));
    f.move(QPoint(60, 10));
    f.release(QPoint(60, 10));
    f.press(QPoint(10, 100));
    f.move(QPoint(60, 100));
    f.release(QPoint(60, 100));
    ASSERT_EQ(doc.lines().size(), 2u);
    doc.undo();
    f.tool.makeLineShape(f.window.master.get(), true, true);
    expectLineSegments(doc.lines(), {Seg(10, 10, 60, 10)});
    EXPECT_EQ(f.shown().size(), 2u);
    doc.undo();
    f.tool.makeLineShape(f.window.master.get(), true, true);
    EXPECT_TRUE(doc.lines().empty());
    EXPECT_TRUE(f.shown().empty());
    doc.redo();
    doc.redo();
    expectLineSegments(doc.lines(), {Seg(10, 10, 60, 10), Seg(10, 100, 60, 100)});
}
