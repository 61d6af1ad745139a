/*
 * Drives the hand tool with mouse, key and wheel events sent to a viewport widget and checks the
 * pan, the zoom, the cursor and whether the event was taken. The window passes the events to its
 * current or local tool, which changes the transform of the master viewport. The window records
 * the outcome: lastHandled for the last event, pans for pan steps and deferred for the update
 * requests. Control turns a click into zooming in and Alt into zooming out; without them a drag
 * pans. A tool has to be connected to the window before it gets events and disconnected before
 * either goes away.
 */
#include "TestWindow.h"
#include "ViewToolEvents.h"

#include "imagewindow/MoveTool.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

// A 200 x 200 viewport over a 1000 x 800 image with the hand tool current.
struct HandFixture {
    explicit HandFixture(double zoom = 1.0, ISize image = ISize(1000, 800)) : window(ISize(200, 200), image, zoom)
    {
        // Both links are needed: the window must know the tool to pass it events, and the tool
        // must know the window to act on it.
        window.currentTool = &tool;
        tool.OnConnectImageWindow(&window);
        window.show();
    }
    // Runs while both members still exist; afterwards the tool, declared last, is destroyed before
    // the window.
    ~HandFixture() { tool.OnDisconnectImageWindow(); }
    QWidget* view() const { return window.master->widget; }
    const GPU::ViewTransform& t() const { return window.master->transform; }

    TestWindow window;
    MoveTool tool;
};

} // namespace

TEST(MoveTool, DragPansPixelForPixelAtAnyZoom)
{
    for (double zoom : {1.0, 2.0, 0.5, 3.0}) {
        SCOPED_TRACE(zoom);
        HandFixture f(zoom);
        const DPoint before = f.t().Origin();
        // The pointer goes 40 left and 30 up, so the origin grows by (40, 30). The origin counts
        // viewport pixels, which makes the result the same at each zoom.
        dragAlong(f.view(), {QPoint(100, 100), QPoint(80, 90), QPoint(60, 70)});
        EXPECT_TRUE(f.window.lastHandled);
        EXPECT_EQ(f.t().Origin().x - before.x, 40);
        EXPECT_EQ(f.t().Origin().y - before.y, 30);
        // Two moves give a single update request, not one for each move.
        ASSERT_EQ(f.window.deferred.size(), 1u);
        EXPECT_FALSE(f.window.deferred[0]);
        EXPECT_FALSE(f.tool.IsDragging());
    }
}

TEST(MoveTool, PanEndingWhereItStartedAsksForNoUpdate)
{
    HandFixture f;
    const DPoint before = f.t().Origin();
    // The pan goes 40 pixels out and back. What counts is the origin at the end against that at
    // the start, not whether anything moved between.
    dragAlong(f.view(), {QPoint(100, 100), QPoint(60, 100), QPoint(100, 100)});
    EXPECT_EQ(f.t().Origin(), before);
    EXPECT_TRUE(f.window.deferred.empty());
}

TEST(MoveTool, ZoomClickKeepsTheImagePointUnderThePointer)
{
    struct Case {
        Qt::Key key;
        double zoom, expected;
    };
    // Zoom follows a ladder of fixed steps and not a constant factor: up from 1 leads to 1.25, but
    // up from 2 leads to 3.
    const Case cases[] = {{Qt::Key_Control, 1.0, 1.25}, {Qt::Key_Alt, 1.0, 0.66}, {Qt::Key_Control, 2.0, 3.0},
                          {Qt::Key_Alt, 0.5, 0.33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        HandFixture f(c.zoom);
        // Away from the image edges, where the pan would be held back.
        f.window.master->transform.SetImagePivot(DPoint(500, 400), false);
        // Taken at the release position (120, 90), not at the press position (60, 60), because the
        // release is what zooms.
        const DPoint under = f.t().Viewport2Image(DPoint(120, 90));
        keyDown(f.view(), c.key);
        EXPECT_EQ(f.tool.ZoomMode(), c.key == Qt::Key_Alt ? -1 : 1);
        // Press, move and release: the move does not pan, the release zooms
        // about its own position.
        dragAlong(f.view(), {QPoint(60, 60), QPoint(90, 80), QPoint(120, 90)});
        EXPECT_DOUBLE_EQ(f.t().ImageZoom(), c.expected);
        EXPECT_EQ(f.window.pans, 0);
        // One viewport pixel covers 1 / zoom image pixels: 0.8 at zoom 1.25 and about 3 at 0.33.
        // That is the tolerance below.
        const DPoint now = f.t().Viewport2Image(DPoint(120, 90));
        // The origin is whole viewport pixels: within one pixel.
        EXPECT_NEAR(now.x, under.x, 1.0 / c.expected);
        EXPECT_NEAR(now.y, under.y, 1.0 / c.expected);
        ASSERT_EQ(f.window.deferred.size(), 1u);
        keyUp(f.view(), c.key);
        EXPECT_EQ(f.tool.ZoomMode(), 0);
        EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.HandOpenCursor()));
    }
}

TEST(MoveTool, ZoomClickAtTheLadderEndChangesNothingAndShowsTheNoZoomCursor)
{
    struct Case {
        Qt::Key key;
        double zoom;
        bool atEnd;
    };
    // 16 and 0.05 are the ends of the ladder. Only the step beyond an end is refused; the last two
    // cases zoom back from the same ends.
    const Case cases[] = {{Qt::Key_Control, 16.0, true},
                          {Qt::Key_Alt, 0.05, true},
                          {Qt::Key_Control, 0.05, false},
                          {Qt::Key_Alt, 16.0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        HandFixture f(c.zoom);
        keyDown(f.view(), c.key);
        // The cursor already tells on the key press, before any click, whether a step is possible.
        const QCursor& expected = c.atEnd ? f.tool.ZoomNoneCursor()
                                          : c.key == Qt::Key_Alt ? f.tool.ZoomOutCursor() : f.tool.ZoomInCursor();
        EXPECT_TRUE(sameCursor(f.view()->cursor(), expected));
        const DPoint origin = f.t().Origin();
        // A single point makes a click: press and release in one place. At the end of the ladder
        // it must not shift the origin either.
        dragAlong(f.view(), {QPoint(50, 50)});
        if (c.atEnd) {
            EXPECT_DOUBLE_EQ(f.t().ImageZoom(), c.zoom);
            EXPECT_EQ(f.t().Origin(), origin);
            EXPECT_TRUE(f.window.deferred.empty());
        } else {
            EXPECT_NE(f.t().ImageZoom(), c.zoom);
        }
    }
}

TEST(MoveTool, ZoomChangeTurnsTheMagnifierIntoTheNoZoomCursor)
{
    HandFixture f(12.0);
    keyDown(f.view(), Qt::Key_Control);
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.ZoomInCursor()));
    // Control stays down and no further key event comes, so the zoom change itself has to renew
    // the cursor.
    dragAlong(f.view(), {QPoint(50, 50)});
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 16.0);
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.ZoomNoneCursor()));
}

TEST(MoveTool, PressIsTakenOnlyWithTheLeftButtonOverAnImage)
{
    struct Case {
        ISize image;
        Qt::MouseButton button;
        bool taken;
    };
    const Case cases[] = {{ISize(1000, 800), Qt::LeftButton, true},
                          {ISize(1000, 800), Qt::RightButton, false},
                          {ISize(1000, 800), Qt::MiddleButton, false},
                          {ISize(0, 0), Qt::LeftButton, false}};
    for (const Case& c : cases) {
        // A new fixture for each case, since a press that is taken leaves its drag open.
        HandFixture f(1.0, c.image);
        pressAt(f.view(), QPoint(50, 50), c.button);
        EXPECT_EQ(f.window.lastHandled, c.taken);
        EXPECT_EQ(f.tool.IsDragging(), c.taken);
    }
}

TEST(MoveTool, ControlDuringAPanDoesNotSwitchToZooming)
{
    HandFixture f;
    pressAt(f.view(), QPoint(100, 100));
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.HandCloseCursor()));
    // The mode is fixed while a pan runs: the key is left unhandled and the move from 100 to 90
    // still pans by 10.
    keyDown(f.view(), Qt::Key_Control);
    EXPECT_FALSE(f.window.lastHandled);
    EXPECT_EQ(f.tool.ZoomMode(), 0);
    moveTo(f.view(), QPoint(90, 100));
    releaseAt(f.view(), QPoint(90, 100));
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 1.0);
    EXPECT_EQ(f.t().Origin(), DPoint(10, 0));
    // Control was never released, yet the open hand returns, because its press did not start a
    // zoom mode.
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.HandOpenCursor()));
}

TEST(MoveTool, WheelIsSwallowedOnlyWhileTheButtonIsDown)
{
    HandFixture f;
    wheelAt(f.view(), QPoint(50, 50), 120);
    EXPECT_FALSE(f.window.lastHandled);
    pressAt(f.view(), QPoint(50, 50));
    wheelAt(f.view(), QPoint(50, 50), 120, Qt::LeftButton);
    EXPECT_TRUE(f.window.lastHandled);
    releaseAt(f.view(), QPoint(50, 50));
    wheelAt(f.view(), QPoint(50, 50), -120);
    EXPECT_FALSE(f.window.lastHandled);
}

TEST(MoveTool, EscapeEndsZoomModeAndTheDrag)
{
    HandFixture f;
    keyDown(f.view(), Qt::Key_Alt);
    pressAt(f.view(), QPoint(50, 50));
    // Escape ends both states at once, although Alt and the button are still down.
    keyDown(f.view(), Qt::Key_Escape);
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_EQ(f.tool.ZoomMode(), 0);
    EXPECT_FALSE(f.tool.IsDragging());
    // The release of a cancelled click does nothing.
    releaseAt(f.view(), QPoint(50, 50));
    EXPECT_FALSE(f.window.lastHandled);
    // Without the Escape this Alt click would have zoomed out to 0.66.
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 1.0);
    // The release of Escape is taken too, even with no mode or drag left to end.
    keyUp(f.view(), Qt::Key_Escape);
    EXPECT_TRUE(f.window.lastHandled);
}

TEST(MoveTool, EitherKeyEndsEitherZoomModeAndRepeatsAreIgnored)
{
    HandFixture f;
    keyDown(f.view(), Qt::Key_Control, Qt::NoModifier, true);
    EXPECT_EQ(f.tool.ZoomMode(), 0);
    keyDown(f.view(), Qt::Key_Control);
    EXPECT_EQ(f.tool.ZoomMode(), 1);
    // The later key wins while both are held: Control's mode 1 becomes Alt's -1.
    keyDown(f.view(), Qt::Key_Alt);
    EXPECT_EQ(f.tool.ZoomMode(), -1);
    keyUp(f.view(), Qt::Key_Control, Qt::NoModifier, true);
    EXPECT_EQ(f.tool.ZoomMode(), -1);
    // Releasing Control ends the mode that Alt started, although Alt is still down. Alt's own
    // release then finds no mode to end and is not taken.
    keyUp(f.view(), Qt::Key_Control);
    EXPECT_EQ(f.tool.ZoomMode(), 0);
    keyUp(f.view(), Qt::Key_Alt);
    EXPECT_FALSE(f.window.lastHandled);
}

TEST(MoveTool, DoubleClickStartsANewPan)
{
    HandFixture f;
    dragAlong(f.view(), {QPoint(100, 100)});
    // Qt reports the second press of a double click as its own event type in place of a press.
    // Unless the tool treats it as a press, the drag that follows would not pan.
    doubleClickAt(f.view(), QPoint(100, 100));
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_TRUE(f.tool.IsDragging());
    moveTo(f.view(), QPoint(70, 100));
    releaseAt(f.view(), QPoint(70, 100));
    EXPECT_EQ(f.t().Origin(), DPoint(30, 0));
}

TEST(MoveTool, SpaceGivesTheLocalHandAndGivesItBack)
{
    // The window's own hand instance as its local tool over another tool.
    TestWindow window(ISize(200, 200), ISize(1000, 800));
    // Only current is connected by hand. The window looks after local, whose Window() must be null
    // once SetLocalTool(0) has taken it away.
    MoveTool current, local;
    window.currentTool = &current;
    current.OnConnectImageWindow(&window);
    window.show();
    window.SetGuideTool(&local);
    ASSERT_TRUE(window.IsLocalToolActive());
    dragAlong(window.master->widget, {QPoint(100, 100), QPoint(50, 100)});
    EXPECT_EQ(window.master->transform.Origin(), DPoint(50, 0));
    window.SetLocalTool(0);
    EXPECT_FALSE(window.IsLocalToolActive());
    EXPECT_EQ(local.Window(), nullptr);
    // No fixture here, so the test has to disconnect current itself before the tools are
    // destroyed.
    current.OnDisconnectImageWindow();
}

TEST(MoveTool, DisconnectEndsTheGestureAndTheZoomMode)
{
    HandFixture f;
    keyDown(f.view(), Qt::Key_Control);
    pressAt(f.view(), QPoint(50, 50));
    // Neither the key nor the button has been released, and their releases can no longer reach the
    // tool, so disconnecting must reset both states.
    f.tool.OnDisconnectImageWindow();
    EXPECT_EQ(f.tool.ZoomMode(), 0);
    EXPECT_FALSE(f.tool.IsDragging());
    // Connects again because the fixture's destructor disconnects once more.
    f.tool.OnConnectImageWindow(&f.window);
}
