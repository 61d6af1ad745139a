/*
 * Drives the preview rectangle tool with synthetic mouse events on a small test window and checks
 * where the rectangle ends up, what is reported and what is drawn. A press inside the rectangle
 * hides the preview, moves beyond the drag distance shift the rectangle, and the release reports a
 * changed rectangle once through effectRectChanged and drops the preview image. The fixture
 * connects the tool to the window first and sets the rectangle afterwards; the mask option has to
 * be set before the connection. Tests that scroll or use a small image convert image points to
 * viewport points through the fixture, because the two no longer coincide.
 */
#include "base/tests/Settle.h"
#include "TestWindow.h"
#include "ViewToolEvents.h"

#include "datastorage/DataChannel.h"
#include "imagewindow/PreviewRectTool.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

// The pixel values play no part in these tests; what counts is that the plane is not empty, so
// that the tool has an image to show.
DataStorage::PixelPlane previewPlane(int w, int h)
{
    return DataStorage::PixelPlane(DataStorage::DataPyramid(DataStorage::ChannelType_u8, ISize(w, h)));
}

// A 200 x 200 viewport at zoom 1 over an image; the preview rectangle tool
// is current, its rectangle (50, 50)-(110, 110) unless given.
struct PreviewFixture {
    // The spy is listening before the rectangle is set, so the tests that expect a count of 0 also
    // show that setEffectRect with true as second argument emits nothing.
    explicit PreviewFixture(ISize image = ISize(1000, 800), bool mask = false, IRect rect = IRect(50, 50, 110, 110))
        : window(ISize(200, 200), image), spy(&tool, &PreviewRectTool::effectRectChanged)
    {
        // Must come before OnConnectImageWindow: the mask is handed to the viewport at connection
        // time, and switching it on later has no effect until the next one.
        tool.setMaskEnabled(mask);
        window.currentTool = &tool;
        tool.OnConnectImageWindow(&window);
        // An empty rectangle leaves the tool without one, so a test can move the view first and
        // place the rectangle to suit.
        if (!rect.isEmpty())
            tool.setEffectRect(rect, true);
        window.show();
    }
    // Runs before any member is destroyed, so the tool lets go of the window while both still
    // exist.
    ~PreviewFixture() { tool.OnDisconnectImageWindow(); }
    QWidget* view() const { return window.master->widget; }
    const GPU::ViewTransform& t() const { return window.master->transform; }
    bool previewShown() const { return tool.ViewportDecoration().IsVisible(2); }
    // The viewport point over an image point.
    QPoint at(int x, int y) const
    {
        // The cast cuts off fractions, which costs nothing at zoom 1 with whole offsets. A 150 x
        // 120 image centred in the 200 x 200 view starts at (25, 40), so image point (60, 50)
        // becomes viewport point (85, 90).
        const DPoint v = t().Image2Viewport(DPoint(x, y));
        return QPoint(int(v.x), int(v.y));
    }

    // The order of these members matters: the spy is built on the finished tool, and destruction
    // in reverse order ends the spy, then the tool, then the window.
    TestWindow window;
    PreviewRectTool tool;
    QSignalSpy spy;
};

// Gives the one value that fills r in the mask's alpha channel. 77 comes back when the channel is
// missing or the area is not uniform; it is neither of the values expected in the tests, 0 and
// 255, so both situations fail the comparison.
uint8_t maskValue(const DataStorage::DataPyramid& mask, const IRect& r)
{
    uint8_t v = 77;
    const DataStorage::DataChannel* c = mask.channelReadOnly(DataStorage::chAlpha);
    if (!c || !c->isMonotone(r, &v))
        return 77;
    return v;
}

} // namespace

TEST(PreviewRectTool, DragMovesTheRectangleAndReportsItOnceAtTheRelease)
{
    PreviewFixture f;
    f.tool.setEffectImage(previewPlane(60, 60));
    ASSERT_TRUE(f.previewShown());
    pressAt(f.view(), QPoint(60, 60));
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_FALSE(f.previewShown()) << "the unprocessed image shows while the rectangle is held";
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.MoveCursor()));
    moveTo(f.view(), QPoint(100, 90));
    // The rectangle moves by the pointer's whole way since the press: (100, 90) - (60, 60) = (40,
    // 30), so its top left goes from (50, 50) to (90, 80).
    EXPECT_EQ(f.tool.EffectRect(), IRect(90, 80, 150, 140));
    moveTo(f.view(), QPoint(130, 120));
    EXPECT_EQ(f.spy.count(), 0) << "nothing is reported during the drag";
    releaseAt(f.view(), QPoint(130, 120));
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_EQ(f.tool.EffectRect(), IRect(120, 110, 180, 170));
    ASSERT_EQ(f.spy.count(), 1);
    // QRect takes position and size where IRect takes two corners: edges 120 and 180 become x 120
    // and width 60.
    EXPECT_EQ(f.spy.at(0).at(0).toRect(), QRect(120, 110, 60, 60));
    EXPECT_EQ(f.tool.ReportedRect(), f.tool.EffectRect());
    EXPECT_FALSE(f.tool.HasImage()) << "the stale preview is dropped";
    EXPECT_FALSE(f.previewShown());
    EXPECT_TRUE(sameCursor(f.view()->cursor(), QCursor(Qt::ArrowCursor)));
    // The decoration follows: local (0, 0) on the rectangle's top left.
    EXPECT_EQ(f.tool.ViewportDecoration().ScreenBounds(), Detail::RectT<double>(120, 110, 180, 170));
}

TEST(PreviewRectTool, MovesAreClampedToTheImage)
{
    // A 150 x 120 image centred in the view; the rectangle is 60 x 60 at
    // (40, 30), held at image point (60, 50).
    struct Case {
        IPoint to; // image point the pointer goes to
        IRect expected;
    };
    // Worked from the hold point (60, 50): going to (175, 160) asks for a shift of (115, 110), top
    // left (155, 140), which is cut to 150 - 60 = 90 and 120 - 60 = 60. Going to (190, -20) asks
    // for (170, -40) and ends at (90, 0), so each axis is clamped on its own.
    const Case cases[] = {
        {IPoint(70, 60), IRect(50, 40, 110, 100)},
        {IPoint(-30, -45), IRect(0, 0, 60, 60)},
        {IPoint(175, 160), IRect(90, 60, 150, 120)},
        {IPoint(190, -20), IRect(90, 0, 150, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to.x);
        // A new fixture for each case, so that every drag starts from the same rectangle and an
        // empty spy.
        PreviewFixture f(ISize(150, 120), false, IRect(40, 30, 100, 90));
        dragAlong(f.view(), {f.at(60, 50), f.at(c.to.x, c.to.y)});
        EXPECT_EQ(f.tool.EffectRect(), c.expected);
        EXPECT_EQ(f.spy.count(), c.expected != IRect(40, 30, 100, 90) ? 1 : 0);
    }
}

// With a rectangle wider than the image both edges cannot be kept inside, and the right one wins:
// the drag asks for 20 to 220, the right edge is pulled back to 150, and the left one lands at 150
// - 200 = -50.
TEST(PreviewRectTool, ARectangleWiderThanTheImageKeepsItsRightEdgeOnTheImage)
{
    PreviewFixture f(ISize(150, 120), false, IRect(0, 0, 200, 100));
    dragAlong(f.view(), {f.at(60, 50), f.at(80, 50)});
    EXPECT_EQ(f.tool.EffectRect(), IRect(-50, 0, 150, 100));
}

TEST(PreviewRectTool, SmallMovesAndRoundTripsReportNothing)
{
    const int d = QApplication::startDragDistance();
    struct Case {
        // The lists stay valid as long as the cases array because aggregate initialization extends
        // the life of their backing arrays. Giving Case a constructor that takes the list would
        // end that.
        std::initializer_list<QPoint> path;
    };
    // Two ways to end where the drag began: the first path stops one pixel short of the drag
    // distance, the second really moves the rectangle by (40, 40) and brings it back. The report
    // depends on the final rectangle, not on whether a drag took place, so the preview image is
    // still valid and kept.
    const Case cases[] = {{{QPoint(60, 60), QPoint(60 + d - 1, 60)}},
                          {{QPoint(60, 60), QPoint(100, 100), QPoint(60, 60)}}};
    for (const Case& c : cases) {
        PreviewFixture f;
        f.tool.setEffectImage(previewPlane(60, 60));
        dragAlong(f.view(), c.path);
        EXPECT_EQ(f.tool.EffectRect(), IRect(50, 50, 110, 110));
        EXPECT_EQ(f.spy.count(), 0);
        EXPECT_TRUE(f.window.lastHandled);
        EXPECT_TRUE(f.previewShown()) << "the preview comes back";
        EXPECT_TRUE(f.tool.HasImage());
    }
}

// The drag starts once the pointer has gone the system's drag distance,
// measured as the sum of both axes: exactly the distance moves the
// rectangle, one pixel less does not, whichever axis carries it.
TEST(PreviewRectTool, DragStartsAtTheDragDistanceOfBothAxesTogether)
{
    const int d = QApplication::startDragDistance();
    // The cases use d - 2 as a distance. With d = 1 it would be -1, and the moves expected to be
    // too short would reach the drag distance after all.
    ASSERT_GE(d, 2);
    struct Case {
        int dx, dy;
        bool moves;
    } const cases[] = {
        {d - 1, 0, false}, {0, d - 1, false}, {d - 2, 1, false}, {1, d - 2, false}, {-(d - 1), 0, false},
        {d, 0, true},      {0, d, true},      {d - 1, 1, true},  {1, d - 1, true},  {0, -d, true},
        {-1, -(d - 1), true},
    };
    for (const Case& c : cases) {
        PreviewFixture f;
        f.tool.setEffectImage(previewPlane(60, 60));
        dragAlong(f.view(), {QPoint(80, 80), QPoint(80 + c.dx, 80 + c.dy)});
        // Once the drag starts, the rectangle takes the full way from the press; the threshold is
        // not subtracted. With d = 10 the move (9, 1) puts the top left at (59, 51), while (8, 1)
        // leaves it at (50, 50).
        const IRect expected = c.moves ? IRect(50 + c.dx, 50 + c.dy, 110 + c.dx, 110 + c.dy) : IRect(50, 50, 110, 110);
        EXPECT_EQ(f.tool.EffectRect(), expected) << c.dx << "," << c.dy;
        EXPECT_EQ(f.spy.count(), c.moves ? 1 : 0) << c.dx << "," << c.dy;
    }
}

TEST(PreviewRectTool, RightButtonHidesThePreviewAndNeverMoves)
{
    PreviewFixture f;
    f.tool.setEffectImage(previewPlane(60, 60));
    pressAt(f.view(), QPoint(60, 60), Qt::RightButton);
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_FALSE(f.previewShown());
    // A move event names no button as its cause, so the right button goes in the last argument,
    // the buttons held down.
    sendMouse(f.view(), QEvent::MouseMove, QPoint(150, 150), Qt::NoButton, Qt::RightButton);
    releaseAt(f.view(), QPoint(150, 150), Qt::RightButton);
    EXPECT_EQ(f.tool.EffectRect(), IRect(50, 50, 110, 110));
    EXPECT_TRUE(f.previewShown());
    EXPECT_EQ(f.spy.count(), 0);
}

TEST(PreviewRectTool, PressOutsideOnlyMarksThePressAndTheReleaseShowsThePreview)
{
    PreviewFixture f;
    f.tool.setEffectImage(previewPlane(60, 60));
    pressAt(f.view(), QPoint(150, 150));
    EXPECT_FALSE(f.window.lastHandled);
    // The press is not handled, yet the tool remembers it: IsPressed is set while the drag state
    // stays 0. That lets the release be taken when there is a preview to show.
    EXPECT_TRUE(f.tool.IsPressed());
    EXPECT_EQ(f.tool.DragState(), 0);
    releaseAt(f.view(), QPoint(150, 150));
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_TRUE(f.previewShown());
    // Without a preview the release is left alone.
    PreviewFixture g;
    pressAt(g.view(), QPoint(150, 150));
    releaseAt(g.view(), QPoint(150, 150));
    EXPECT_FALSE(g.window.lastHandled);
}

TEST(PreviewRectTool, AnEmptyRectangleIgnoresTheMouse)
{
    PreviewFixture f(ISize(1000, 800), false, IRect());
    // Zero width is enough to make a rectangle empty, although this one is 30 high.
    f.tool.setEffectRect(IRect(10, 10, 10, 40), true);
    EXPECT_TRUE(f.tool.EffectRect().isEmpty());
    pressAt(f.view(), QPoint(5, 5));
    EXPECT_FALSE(f.tool.IsPressed());
    doubleClickAt(f.view(), QPoint(5, 5));
    EXPECT_FALSE(f.window.lastHandled);
    releaseAt(f.view(), QPoint(5, 5));
    EXPECT_FALSE(f.window.lastHandled);
}

TEST(PreviewRectTool, DoubleClickCentresTheRectangleAsFarAsTheImageAllows)
{
    struct Case {
        IPoint at;
        IRect expected;
        bool reported;
    };
    // The 60 x 60 rectangle is centred by taking 30 off the clicked point: (150, 160) gives (120,
    // 130). For (3, 170) the left edge would be -27 and is raised to 0.
    const Case cases[] = {
        {IPoint(150, 160), IRect(120, 130, 180, 190), true},
        {IPoint(3, 170), IRect(0, 140, 60, 200), true},
        {IPoint(161, 3), IRect(131, 0, 191, 60), true},
        {IPoint(60, 60), IRect(50, 50, 110, 110), false}, // inside: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        PreviewFixture f;
        doubleClickAt(f.view(), f.at(c.at.x, c.at.y));
        // Handled in the last case too: a double click inside the rectangle is taken even though
        // it moves nothing.
        EXPECT_TRUE(f.window.lastHandled);
        EXPECT_EQ(f.tool.EffectRect(), c.expected);
        EXPECT_EQ(f.spy.count(), c.reported ? 1 : 0);
        EXPECT_EQ(f.tool.DragState(), 0);
    }
}

TEST(PreviewRectTool, DoubleClickNearTheImageEndClampsToIt)
{
    PreviewFixture f(ISize(300, 250));
    // Centres the view on (200, 150), so it shows x 100 to 300 and y 50 to 250 and the clicked
    // point is visible. Centred on (295, 240) the rectangle would end at (325, 270); it is pushed
    // back to end at (300, 250).
    f.window.master->transform.SetImagePivot(DPoint(200, 150), false);
    doubleClickAt(f.view(), f.at(295, 240));
    EXPECT_EQ(f.tool.EffectRect(), IRect(240, 190, 300, 250));
}

TEST(PreviewRectTool, DoubleClickOutsideTheImageChangesNothing)
{
    // A 100 x 100 image centred in the view: viewport (10, 10) is outside it.
    PreviewFixture f(ISize(100, 100), false, IRect(20, 20, 60, 60));
    doubleClickAt(f.view(), QPoint(10, 10));
    // The tool takes the double click even when it falls beside the image, unlike one made while
    // the rectangle is empty.
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_EQ(f.tool.EffectRect(), IRect(20, 20, 60, 60));
    EXPECT_EQ(f.spy.count(), 0);
}

TEST(PreviewRectTool, AutoScrollStepsTowardTheHiddenPartOnly)
{
    struct Case {
        DPoint pivot;  // view centre: the view shows pivot -/+ 100
        QPoint to;     // viewport point the pointer is dragged to
        IPoint step;
        bool moves; // the rectangle follows (it is not held at the image edge)
    };
    // A step is at most 6 image pixels per axis and no more than what is still hidden. With the
    // pivot at x 103 the view starts at 3, so only 3 pixels are left to the left and the step is
    // -3. With the pivot at x 900 the view already ends at 1000; the clamped rectangle, 940 to
    // 1000, is fully in view and nothing scrolls.
    const Case cases[] = {
        {DPoint(100, 100), QPoint(230, 60), IPoint(6, 0), true},
        {DPoint(500, 400), QPoint(-20, -20), IPoint(-6, -6), true},
        {DPoint(103, 100), QPoint(-20, 60), IPoint(-3, 0), false},
        {DPoint(900, 100), QPoint(230, 60), IPoint(0, 0), false}, // the image ends there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pivot.x);
        PreviewFixture f(ISize(1000, 800), false, IRect());
        f.window.master->transform.SetImagePivot(c.pivot, false);
        // The view's middle is the pressed point, so the rectangle built around it is held at its
        // centre in every case, whatever the pivot.
        const IPoint centre = f.t().Viewport2Image(IPoint(100, 100));
        f.tool.setEffectRect(IRect(centre.x - 30, centre.y - 30, centre.x + 30, centre.y + 30), true);
        pressAt(f.view(), QPoint(100, 100));
        moveTo(f.view(), c.to);
        EXPECT_EQ(f.tool.ScrollStep(), c.step);
        EXPECT_EQ(f.tool.IsScrolling(), c.step != IPoint(0, 0));
        if (f.tool.IsScrolling()) {
            EXPECT_EQ(f.tool.ScrollInterval(), 25);
        }
        // One tick moves the view by the step and the rectangle with it.
        const DPoint origin = f.t().Origin();
        const IRect rect = f.tool.EffectRect();
        // Called directly, so a single step can be measured without waiting for the timer. The
        // last case makes the call too, with a zero step that must leave the view alone.
        f.tool.defferedScroll();
        EXPECT_EQ(f.t().Origin().x - origin.x, c.step.x);
        EXPECT_EQ(f.t().Origin().y - origin.y, c.step.y);
        // The pointer stays put while the image slides under it, so the image point it holds
        // changes and the rectangle follows. At the image's edge the clamp holds it back.
        if (c.moves) {
            EXPECT_NE(f.tool.EffectRect(), rect);
        }
        releaseAt(f.view(), c.to);
        EXPECT_FALSE(f.tool.IsScrolling());
    }
}

TEST(PreviewRectTool, AutoScrollRunsOnItsTimerAndStopsOnceTheRectangleIsInView)
{
    PreviewFixture f;
    pressAt(f.view(), QPoint(60, 60));
    moveTo(f.view(), QPoint(230, 60));
    ASSERT_TRUE(f.tool.IsScrolling());
    QElapsedTimer clock;
    clock.start();
    // 18 is three steps of 6. The clock ends the wait after 3000 ms if the scrolling never gets
    // that far, and the check after the loop then fails. More steps may have passed by then, which
    // is why only a multiple of 6 is asked for.
    while (f.t().Origin().x < 18 && clock.elapsed() < 3000)
        CorvantaTest::settle(10);
    EXPECT_GE(f.t().Origin().x, 18);
    EXPECT_EQ(int(f.t().Origin().x) % 6, 0) << "whole steps of 6 image pixels";
    EXPECT_EQ(f.spy.count(), 0);
    // Back inside: the rectangle lies in view, the scrolling stops.
    moveTo(f.view(), QPoint(100, 60));
    // The rectangle is held 10 pixels from its left edge, so it now spans 90 to 150 in the
    // 200-pixel view.
    EXPECT_FALSE(f.tool.IsScrolling());
    EXPECT_EQ(f.tool.ScrollStep(), IPoint(0, 0));
    releaseAt(f.view(), QPoint(100, 60));
    EXPECT_EQ(f.spy.count(), 1);
}

TEST(PreviewRectTool, MaskCoversTheViewOutsideTheRectangle)
{
    PreviewFixture f(ISize(300, 200), true, IRect());
    TestViewport& v = *f.window.master;
    // The viewport looks its sources up by the mask's address. The pointer s is used only up to
    // the disconnect, which removes the source.
    const TestViewport::Source* s = v.source(&f.tool.Mask());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->effect, DrawEffectMask);
    EXPECT_FALSE(s->visible);
    EXPECT_EQ(v.maskColor, QColor(Qt::transparent));
    f.tool.setEffectRect(IRect(40, 30, 100, 90), true);
    EXPECT_FALSE(s->visible) << "no preview yet";
    f.tool.setEffectImage(previewPlane(60, 60));
    // The mask needs both a rectangle and a preview image; the rectangle alone did not show it.
    EXPECT_TRUE(s->visible);
    // The mask has the size of the image, not that of the 200 x 200 view.
    EXPECT_EQ(f.tool.Mask().levels[0].size, ISize(300, 200));
    EXPECT_EQ(maskValue(f.tool.Mask(), IRect(40, 30, 100, 90)), 0);
    EXPECT_EQ(maskValue(f.tool.Mask(), IRect(0, 0, 300, 30)), 255);
    EXPECT_EQ(maskValue(f.tool.Mask(), IRect(100, 30, 300, 200)), 255);
    // Held: hidden; dropped after the move; restored on disconnect.
    pressAt(f.view(), f.at(50, 40));
    EXPECT_FALSE(s->visible);
    moveTo(f.view(), f.at(80, 40));
    releaseAt(f.view(), f.at(80, 40));
    EXPECT_FALSE(s->visible);
    f.tool.OnDisconnectImageWindow();
    EXPECT_EQ(v.source(&f.tool.Mask()), nullptr);
    EXPECT_EQ(v.maskColor, QColor(255, 0, 0, 128));
    // Connects again so that the fixture's destructor has a connection to undo.
    f.tool.OnConnectImageWindow(&f.window);
}

TEST(PreviewRectTool, MaskSwitchedOnAfterConnectingWaitsForTheNextConnection)
{
    PreviewFixture f;
    f.tool.setMaskEnabled(true);
    EXPECT_EQ(f.window.master->source(&f.tool.Mask()), nullptr);
    f.tool.OnDisconnectImageWindow();
    f.tool.OnConnectImageWindow(&f.window);
    EXPECT_NE(f.window.master->source(&f.tool.Mask()), nullptr);
}

TEST(PreviewRectTool, EmptyImageWithoutAPreviewChangesNothing)
{
    PreviewFixture f(ISize(300, 200), true);
    // Comparing all the flags at once catches a change to any part of the decoration.
    const uint32_t before = f.tool.ViewportDecoration().Flags();
    f.tool.setEffectImage(DataStorage::PixelPlane());
    EXPECT_FALSE(f.tool.HasImage());
    EXPECT_EQ(f.tool.ViewportDecoration().Flags(), before);
}

TEST(PreviewRectTool, EnablingAndDisabling)
{
    PreviewFixture f;
    EXPECT_TRUE(f.tool.IsEnabled());
    ASSERT_TRUE(f.tool.ViewportDecoration().IsVisible());
    // Enabling a tool that is already enabled keeps its rectangle, even with true as the second
    // argument; the same argument clears the rectangle when disabling.
    f.tool.setEnabled(true, true);
    EXPECT_EQ(f.tool.EffectRect(), IRect(50, 50, 110, 110));
    f.tool.setEnabled(false, false);
    EXPECT_FALSE(f.tool.ViewportDecoration().IsVisible());
    // Disabling hides the decoration but leaves it connected, so enabling again needs no new
    // connection.
    EXPECT_TRUE(f.window.master->IsDecorationConnected(&f.tool.ViewportDecoration()));
    pressAt(f.view(), QPoint(60, 60));
    EXPECT_FALSE(f.window.lastHandled);
    f.tool.setEnabled(true, false);
    EXPECT_TRUE(f.tool.ViewportDecoration().IsVisible());
    f.tool.setEnabled(false, true);
    EXPECT_TRUE(f.tool.EffectRect().isEmpty());
}

TEST(PreviewRectTool, WorksOnTheSlaveViewportWhenAskedTo)
{
    TestWindow window(ISize(200, 200), ISize(1000, 800), 1.0, true);
    PreviewRectTool tool(true);
    EXPECT_EQ(tool.SupportedViewports(), 2);
    tool.OnConnectImageWindow(&window);
    EXPECT_EQ(tool.supportViewport(), window.slaveView.get());
    EXPECT_TRUE(window.slaveView->IsDecorationConnected(&tool.ViewportDecoration()));
    EXPECT_FALSE(window.master->IsDecorationConnected(&tool.ViewportDecoration()));
    // There is no fixture here to do it, so the tool is disconnected by hand before it goes out of
    // scope.
    tool.OnDisconnectImageWindow();
    PreviewRectTool master;
    EXPECT_EQ(master.SupportedViewports(), 1);
}

TEST(PreviewRectTool, NavigatorMirrorsTheRectangleAndItsStripesHalveOnce)
{
    PreviewFixture f;
    TestNavigator nav(&f.window, ISize(100, 80), ISize(500, 400), 0.2, DPoint(2, 2));
    nav.view.widget->show();
    f.tool.OnConnectNavigator(&nav);
    EXPECT_TRUE(nav.view.IsDecorationConnected(&f.tool.NavigatorDecoration()));
    EXPECT_TRUE(f.tool.NavigatorDecoration().IsVisible());
    EXPECT_EQ(nav.view.antsScheme.size, 2);
    // Navigator scale 0.2 / ratio 2 = 0.1: the 60-pixel rectangle is 6 wide.
    EXPECT_EQ(f.tool.NavigatorDecoration().ScreenBounds(), Detail::RectT<double>(5, 5, 11, 11));
    // The navigator connects again on every show: the stripes stay at half.
    f.tool.OnDisconnectNavigator();
    EXPECT_FALSE(nav.view.IsDecorationConnected(&f.tool.NavigatorDecoration()));
    f.tool.OnConnectNavigator(&nav);
    // A second connection without a disconnect in between; halving on each connection would show
    // here as a smaller stripe size.
    f.tool.OnConnectNavigator(&nav);
    EXPECT_EQ(nav.view.antsScheme.size, 2);
    dragAlong(f.view(), {QPoint(60, 60), QPoint(160, 110)});
    // The drag shifts the rectangle by (100, 50) to (150, 100)-(210, 160), and a tenth of that is
    // the navigator's rectangle.
    EXPECT_EQ(f.tool.NavigatorDecoration().ScreenBounds(), Detail::RectT<double>(15, 10, 21, 16));
    // The navigator is declared after the fixture and destroyed before it, so the tool has to let
    // go of it here; the fixture only disconnects the image window.
    f.tool.OnDisconnectNavigator();
}
