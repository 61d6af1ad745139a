#include "TestWindow.h"

#include "gpu/DecoShapes.h"
#include "imagewindow/GuideTool.h"
#include "imagewindow/Rulers.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

// Counts the undo hooks.
class RecordingGuideTool : public GuideTool {
public:
    void BeginTransaction() override { ++begun; }
    void Commit() override { ++committed; }
    void Rollback() override { ++rolledBack; }
    int begun = 0, committed = 0, rolledBack = 0;
};

// A window with rulers, guides and a guide tool; the image fills the
// 300 x 200 viewport at zoom 1.
struct GuideFixture {
    GuideFixture()
        : window(ISize(300, 200), ISize(300, 200))
        , a(*window.assistant)
    {
        a.SetRulersEnabled(true);
        a.SetGuidelinesEnabled(true);
        a.SetGuideTool(&tool);
        window.show();
    }
    QWidget* viewport() const { return window.master->widget; }

    void press(QWidget* ruler, QPoint at = QPoint(100, 5))
    {
        QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    // Moves with the left button held to `to` in viewport pixels, through
    // the ruler that holds the grab.
    void move(QWidget* ruler, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint rel = ruler->mapFromGlobal(viewport()->mapToGlobal(to));
        QMouseEvent e(QEvent::MouseMove, rel, ruler->mapToGlobal(rel), Qt::NoButton, Qt::LeftButton, mods);
        QApplication::sendEvent(ruler, &e);
        QCoreApplication::processEvents();
    }
    void release(QWidget* ruler, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        const QPoint rel = ruler->mapFromGlobal(viewport()->mapToGlobal(to));
        QTest::mouseRelease(ruler, Qt::LeftButton, mods, rel);
        QCoreApplication::processEvents();
    }
    void drag(QWidget* ruler, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        press(ruler);
        move(ruler, to, mods);
        release(ruler, to, mods);
    }

    TestWindow window;
    Assistant& a;
    RecordingGuideTool tool;
};

// The ends of line 1 (bounds less the half line width and the last pixel).
Detail::RectT<double> lineBounds(const GPU::Decoration& d)
{
    const auto b = d.FindShape(0, 1)->LocalBounds();
    return Detail::RectT<double>(b.left + 0.5, b.top + 0.5, b.right - 1.5, b.bottom - 1.5);
}

} // namespace

TEST(GuideTool, DragOutOfTheHorizontalRulerAddsAGuide)
{
    GuideFixture f;
    f.press(f.a.HorizontalRuler());
    EXPECT_EQ(f.window.localTool, &f.tool);
    EXPECT_EQ(f.a.GetGuideOrient(), int(Qt::Horizontal));
    EXPECT_EQ(f.tool.GetSnapMode(), SnapModes(0x1C7));
    f.move(f.a.HorizontalRuler(), QPoint(150, 120));
    EXPECT_TRUE(f.tool.IsDragging());
    // The future guide runs across the view one row above 120.
    const auto b = lineBounds(f.tool.GuideLine());
    EXPECT_EQ(b.top, 119.0);
    EXPECT_EQ(b.bottom, 119.0);
    EXPECT_EQ(b.left, 0.0);
    EXPECT_EQ(b.right, 300.0);
    f.release(f.a.HorizontalRuler(), QPoint(150, 120));
    ASSERT_EQ(f.a.GetGuidelines().size(), 1u);
    EXPECT_EQ(f.a.GetGuidelines()[0], (Guideline{120.0, Qt::Horizontal}));
    EXPECT_EQ(f.tool.begun, 1);
    EXPECT_EQ(f.tool.committed, 1);
    EXPECT_EQ(f.window.localTool, nullptr);
    const auto lines = DecorationLines(f.a.GuideDecoration(0), 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].y, 119.0);
}

TEST(GuideTool, VerticalRulerMakesVerticalGuides)
{
    GuideFixture f;
    f.press(f.a.VerticalRuler(), QPoint(5, 100));
    EXPECT_EQ(f.tool.GetSnapMode(), SnapModes(0x2C7));
    f.move(f.a.VerticalRuler(), QPoint(77, 50));
    f.release(f.a.VerticalRuler(), QPoint(77, 50));
    ASSERT_EQ(f.a.GetGuidelines().size(), 1u);
    EXPECT_EQ(f.a.GetGuidelines()[0], (Guideline{77.0, Qt::Vertical}));
}

TEST(GuideTool, ReleaseOutsideTheViewRollsBack)
{
    GuideFixture f;
    f.press(f.a.HorizontalRuler());
    f.move(f.a.HorizontalRuler(), QPoint(150, 60));
    f.release(f.a.HorizontalRuler(), QPoint(150, -6)); // back on the ruler
    EXPECT_TRUE(f.a.GetGuidelines().empty());
    EXPECT_EQ(f.tool.rolledBack, 1);
    EXPECT_EQ(f.tool.committed, 0);
    EXPECT_EQ(f.window.localTool, nullptr);
}

// A release adds the guide while the pointer is inside the 300 x 200 view:
// on its first and last row and column, and not one pixel beyond, on the
// axis the guide measures and on the other one, from either ruler.
TEST(GuideTool, ReleaseOnTheViewsEdgesAddsOnePixelBeyondRollsBack)
{
    struct Case {
        bool vertical;
        QPoint at;
        bool added;
    } const cases[] = {
        {false, QPoint(150, 0), true},    {false, QPoint(150, -1), false}, {false, QPoint(150, 199), true},
        {false, QPoint(150, 200), false}, {false, QPoint(0, 100), true},   {false, QPoint(-1, 100), false},
        {false, QPoint(299, 100), true},  {false, QPoint(300, 100), false}, {true, QPoint(0, 100), true},
        {true, QPoint(-1, 100), false},   {true, QPoint(299, 100), true},  {true, QPoint(300, 100), false},
        {true, QPoint(150, 0), true},     {true, QPoint(150, -1), false},  {true, QPoint(150, 199), true},
        {true, QPoint(150, 200), false},
    };
    for (const Case& c : cases) {
        GuideFixture f;
        f.a.SetSnapEnabled(false);
        QWidget* ruler = c.vertical ? f.a.VerticalRuler() : f.a.HorizontalRuler();
        f.press(ruler, c.vertical ? QPoint(5, 100) : QPoint(100, 5));
        f.move(ruler, QPoint(150, 100));
        f.release(ruler, c.at);
        const QString what = QStringLiteral("%1 %2,%3").arg(c.vertical).arg(c.at.x()).arg(c.at.y());
        ASSERT_EQ(f.a.GetGuidelines().size(), c.added ? 1u : 0u) << qPrintable(what);
        EXPECT_EQ(f.tool.committed, c.added ? 1 : 0) << qPrintable(what);
        EXPECT_EQ(f.tool.rolledBack, c.added ? 0 : 1) << qPrintable(what);
        if (c.added) {
            EXPECT_EQ(f.a.GetGuidelines()[0],
                      (Guideline{double(c.vertical ? c.at.x() : c.at.y()), c.vertical ? Qt::Vertical : Qt::Horizontal}))
                << qPrintable(what);
        }
    }
}

TEST(GuideTool, EqualGuideIsNotAddedTwiceOtherOrientationIs)
{
    GuideFixture f;
    f.a.SetSnapEnabled(false);
    f.a.SetGuidelines({{40.0, Qt::Horizontal}, {60.0, Qt::Vertical}});
    f.drag(f.a.HorizontalRuler(), QPoint(150, 40));
    EXPECT_EQ(f.a.GetGuidelines().size(), 2u);
    EXPECT_EQ(f.tool.rolledBack, 1);
    f.drag(f.a.HorizontalRuler(), QPoint(150, 60));
    ASSERT_EQ(f.a.GetGuidelines().size(), 3u);
    EXPECT_EQ(f.a.GetGuidelines()[2], (Guideline{60.0, Qt::Horizontal}));
}

TEST(GuideTool, ShiftTruncatesToMultiplesOfTen)
{
    struct Case {
        int y;
        double expected;
    } cases[] = {{127, 120}, {9, 0}, {199, 190}, {120, 120}, {119, 110}, {10, 10}};
    for (const Case& c : cases) {
        GuideFixture f;
        f.drag(f.a.HorizontalRuler(), QPoint(150, c.y), Qt::ShiftModifier);
        ASSERT_EQ(f.a.GetGuidelines().size(), 1u) << c.y;
        EXPECT_EQ(f.a.GetGuidelines()[0].position, c.expected) << c.y;
    }
}

// Shift truncates in both coordinates: a vertical guide's x as a horizontal
// guide's y, on each side of a multiple of ten.
TEST(GuideTool, ShiftTruncatesBothRulersToMultiplesOfTen)
{
    struct Case {
        int at;
        double expected;
    } cases[] = {{99, 90}, {100, 100}, {101, 100}, {120, 120}, {119, 110}, {10, 10}, {9, 0}, {199, 190}};
    for (bool vertical : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(vertical ? "vertical " : "horizontal ") + std::to_string(c.at));
            GuideFixture f;
            QWidget* ruler = vertical ? f.a.VerticalRuler() : f.a.HorizontalRuler();
            const QPoint to = vertical ? QPoint(c.at, 150) : QPoint(150, c.at);
            f.press(ruler, vertical ? QPoint(5, 100) : QPoint(100, 5));
            f.move(ruler, to, Qt::ShiftModifier);
            f.release(ruler, to, Qt::ShiftModifier);
            ASSERT_EQ(f.a.GetGuidelines().size(), 1u);
            EXPECT_EQ(f.a.GetGuidelines()[0], (Guideline{c.expected, vertical ? Qt::Vertical : Qt::Horizontal}));
        }
    }
}

TEST(GuideTool, SnapsToTheGridInYOnly)
{
    GuideFixture f;
    f.a.SetGridEnabled(true); // lines every 100 image pixels
    f.press(f.a.HorizontalRuler());
    f.move(f.a.HorizontalRuler(), QPoint(103, 102));
    // Highlight shows while snapping; x never moves (the line is horizontal).
    EXPECT_TRUE(f.a.SnapHighlight().IsVisible());
    EXPECT_EQ(f.tool.SnapAxes(), Detail::PointT<int>(0, 1));
    f.release(f.a.HorizontalRuler(), QPoint(103, 102));
    ASSERT_EQ(f.a.GetGuidelines().size(), 1u);
    EXPECT_EQ(f.a.GetGuidelines()[0].position, 100.0);
    EXPECT_FALSE(f.a.SnapHighlight().IsVisible());
}

TEST(GuideTool, WheelNudgesTheSnappedGuide)
{
    GuideFixture f;
    f.a.SetGridEnabled(true);
    f.press(f.a.HorizontalRuler());
    f.move(f.a.HorizontalRuler(), QPoint(150, 102));
    for (int i = 0; i < 2; ++i) {
        QWheelEvent wheel(QPointF(150, 102), f.viewport()->mapToGlobal(QPoint(150, 102)), QPoint(), QPoint(0, 120),
                          Qt::LeftButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.viewport(), &wheel);
    }
    f.release(f.a.HorizontalRuler(), QPoint(150, 102));
    ASSERT_EQ(f.a.GetGuidelines().size(), 1u);
    EXPECT_EQ(f.a.GetGuidelines()[0].position, 98.0); // 100 minus the nudge of 2
}

TEST(GuideTool, EscapeCancelsAndIsAlwaysConsumed)
{
    GuideFixture f;
    bool handled = false;
    f.tool.OnKeyPress(Qt::Key_Escape, Qt::NoModifier, false, handled, 0);
    EXPECT_TRUE(handled); // not dragging: consumed, nothing else
    EXPECT_EQ(f.tool.rolledBack, 0);

    f.press(f.a.HorizontalRuler());
    f.move(f.a.HorizontalRuler(), QPoint(150, 80));
    QTest::keyClick(f.a.HorizontalRuler(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.tool.IsDragging());
    EXPECT_EQ(f.tool.rolledBack, 1);
    EXPECT_EQ(f.window.localTool, nullptr);
    const auto b = lineBounds(f.tool.GuideLine());
    EXPECT_EQ(b, Detail::RectT<double>(0, 0, 0, 0));
    f.release(f.a.HorizontalRuler(), QPoint(150, 80));
    EXPECT_TRUE(f.a.GetGuidelines().empty());
}

TEST(GuideTool, RulerIgnoresPressWithoutGuidesOrTool)
{
    GuideFixture f;
    f.a.SetGuidelinesEnabled(false);
    f.press(f.a.HorizontalRuler());
    EXPECT_EQ(f.window.localTool, nullptr);
    f.a.SetGuidelinesEnabled(true);
    f.a.SetGuideTool(nullptr);
    f.press(f.a.HorizontalRuler());
    EXPECT_EQ(f.window.localTool, nullptr);
}

TEST(GuideTool, UnsetToolEndsTheLocalTool)
{
    GuideFixture f;
    f.press(f.a.HorizontalRuler());
    ASSERT_EQ(f.window.localTool, &f.tool);
    f.tool.UnsetTool();
    EXPECT_EQ(f.window.localTool, nullptr);
    EXPECT_FALSE(f.window.master->IsDecorationConnected(&f.tool.GuideLine()));
}

// While dragging, the future guide's line runs across the view one pixel
// before the pointer, on the axis of the ruler it came from: y for the
// horizontal ruler, x for the vertical one, both ends alike.
TEST(GuideTool, TheFutureLineFollowsThePointerOnEitherAxis)
{
    struct Case {
        bool vertical;
        QPoint to;
        Detail::RectT<double> line;
    } cases[] = {
        {false, QPoint(150, 120), Detail::RectT<double>(0, 119, 300, 119)},
        {false, QPoint(40, 60), Detail::RectT<double>(0, 59, 300, 59)},
        {true, QPoint(77, 50), Detail::RectT<double>(76, 0, 76, 200)},
        {true, QPoint(230, 150), Detail::RectT<double>(229, 0, 229, 200)},
        // Near the image's edge the pointer snaps to it.
        {true, QPoint(299, 10), Detail::RectT<double>(299, 0, 299, 200)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vertical ? "vertical " : "horizontal ") + std::to_string(c.to.x()) + ","
                     + std::to_string(c.to.y()));
        GuideFixture f;
        QWidget* ruler = c.vertical ? f.a.VerticalRuler() : f.a.HorizontalRuler();
        f.press(ruler, c.vertical ? QPoint(5, 100) : QPoint(100, 5));
        f.move(ruler, c.to);
        ASSERT_TRUE(f.tool.IsDragging());
        EXPECT_EQ(lineBounds(f.tool.GuideLine()), c.line);
        f.release(ruler, c.to);
    }
}

// A guide tool without a window, or over a window without an assistant,
// snaps like any tool (to everything but guides' orientations) and
// connects without taking a scheme.
TEST(GuideTool, WithoutWindowOrAssistantTheModeIsTheDefault)
{
    RecordingGuideTool lone;
    EXPECT_EQ(lone.GetSnapMode(), SnapModes(0xC7));
    TestWindow window(ISize(100, 100), ISize(100, 100));
    window.assistant.reset();
    RecordingGuideTool tool;
    tool.OnConnectImageWindow(&window);
    EXPECT_EQ(tool.GetSnapMode(), SnapModes(0xC7));
    tool.OnDisconnectImageWindow();
}

// The wheel nudges only a guide being dragged while snapping is on: before
// a drag, or with snapping off, it is left to the window and moves nothing.
TEST(GuideTool, TheWheelNudgesOnlyWhileDraggingWithSnapping)
{
    struct Case {
        bool drag, snap;
    } cases[] = {{false, true}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.drag ? "drag" : "no drag") + (c.snap ? ", snap" : ", no snap"));
        GuideFixture f;
        f.a.SetGridEnabled(true);
        f.a.SetSnapEnabled(c.snap);
        if (c.drag) {
            f.press(f.a.HorizontalRuler());
            f.move(f.a.HorizontalRuler(), QPoint(150, 102));
        }
        bool handled = false;
        f.tool.OnMouseWheel(Detail::PointT<int>(150, 102), Qt::LeftButton, Qt::NoModifier, 240, Qt::Vertical,
                            handled, 0);
        EXPECT_EQ(handled, c.drag && c.snap);
        EXPECT_EQ(f.tool.SnapShift(), Detail::PointT<double>(0, c.drag && c.snap ? 2 : 0));
        if (c.drag)
            f.release(f.a.HorizontalRuler(), QPoint(150, 102));
    }
}
