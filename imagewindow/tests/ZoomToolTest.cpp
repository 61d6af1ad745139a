/*
 * Feeds mouse, key and wheel events to the view of a test window whose current tool is the zoom
 * tool, then checks the view's transform and what the window recorded. Events go in through the
 * helpers, the tool acts on them, and the results show up as the zoom, pivot or origin of the
 * master transform, the fitted rectangles and the deferred updates. Order matters: a key held
 * before the press selects zooming out or panning, while a key pressed after it counts only if it
 * is Escape. Every test builds its own fixture, so no zoom, band or key state carries over.
 */
#include "TestWindow.h"
#include "ViewToolEvents.h"

#include "imagewindow/ZoomTool.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

// A 200 x 200 viewport with the zoom tool current.
struct ZoomFixture {
    explicit ZoomFixture(double zoom = 1.0, ISize image = ISize(1000, 800)) : window(ISize(200, 200), image, zoom)
    {
        // The window is given the address of a member, so a fixture has to stay where it was
        // built.
        window.currentTool = &tool;
        tool.OnConnectImageWindow(&window);
        window.show();
    }
    // A destructor body runs before the members are destroyed, so window and tool both still exist
    // when the tool lets go.
    ~ZoomFixture() { tool.OnDisconnectImageWindow(); }
    QWidget* view() const { return window.master->widget; }
    const GPU::ViewTransform& t() const { return window.master->transform; }

    // Declared before the tool, hence built first and destroyed last; swapping the two would
    // destroy the window while the tool still exists.
    TestWindow window;
    ZoomTool tool;
};

} // namespace

TEST(ZoomTool, ClickZoomsOneStepAboutThePoint)
{
    struct Case {
        Qt::KeyboardModifiers held;
        QPoint at, releaseAt;
        double expected;
    };
    // A drag shorter than 20 pixels both ways is a click about the release.
    const Case cases[] = {{Qt::NoModifier, QPoint(40, 150), QPoint(40, 150), 1.25},
                          {Qt::NoModifier, QPoint(40, 150), QPoint(59, 169), 1.25},
                          {Qt::AltModifier, QPoint(150, 40), QPoint(150, 40), 0.66},
                          {Qt::AltModifier, QPoint(20, 20), QPoint(120, 120), 0.66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ZoomFixture f;
        // Puts the middle of the 1000 x 800 image at the view's centre, so all the points used lie
        // well inside the image.
        f.window.master->transform.SetImagePivot(DPoint(500, 400), false);
        if (c.held & Qt::AltModifier)
            keyDown(f.view(), Qt::Key_Alt);
        // Has to be read before the click changes the transform. For the release at (59, 169) it
        // is 500 + (59 - 100) = 459 and 400 + (169 - 100) = 469.
        const DPoint under = f.t().Viewport2Image(DPoint(c.releaseAt.x(), c.releaseAt.y()));
        dragAlong(f.view(), {c.at, c.releaseAt});
        EXPECT_TRUE(f.window.lastHandled);
        EXPECT_DOUBLE_EQ(f.t().ImageZoom(), c.expected);
        EXPECT_FALSE(f.tool.Band().IsVisible());
        EXPECT_TRUE(f.window.fitted.empty());
        const DPoint now = f.t().Viewport2Image(DPoint(c.releaseAt.x(), c.releaseAt.y()));
        // One viewport pixel of drift is allowed, given in image pixels: 0.8 at zoom 1.25, about
        // 1.5 at 0.66.
        EXPECT_NEAR(now.x, under.x, 1.0 / c.expected);
        EXPECT_NEAR(now.y, under.y, 1.0 / c.expected);
    }
}

TEST(ZoomTool, BandFitsTheBandedPartIntoTheView)
{
    ZoomFixture f;
    pressAt(f.view(), QPoint(20, 30));
    moveTo(f.view(), QPoint(35, 45));
    EXPECT_FALSE(f.tool.Band().IsVisible()) << "shorter than 20 pixels both ways";
    // 50 pixels across is enough although 25 down would be too: either direction alone passes the
    // threshold.
    moveTo(f.view(), QPoint(70, 55));
    ASSERT_TRUE(f.tool.Band().IsVisible());
    EXPECT_EQ(f.tool.BandViewport(), f.window.master.get());
    EXPECT_TRUE(f.window.master->IsDecorationConnected(&f.tool.Band()));
    moveTo(f.view(), QPoint(120, 80));
    const auto b = f.tool.Band().ScreenBounds();
    EXPECT_EQ(b, Detail::RectT<double>(20, 30, 120, 80));
    releaseAt(f.view(), QPoint(120, 80));
    // An assertion, because the next line reads element 0.
    ASSERT_EQ(f.window.fitted.size(), 1u);
    // The view starts with the image corner at its own corner and zoom 1, so viewport and image
    // coordinates are the same numbers here.
    EXPECT_EQ(f.window.fitted[0], IRect(20, 30, 120, 80));
    // 100 x 50 image pixels into 200 x 200: zoom 2 about the band's centre.
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 2.0);
    // The centre is ((20 + 120) / 2, (30 + 80) / 2). The width limits the zoom: 200 / 100 is 2,
    // while 200 / 50 would be 4.
    EXPECT_EQ(f.t().Pivot(), DPoint(70, 55));
    EXPECT_FALSE(f.tool.Band().IsVisible());
    EXPECT_TRUE(f.window.master->IsDecorationConnected(&f.tool.Band())) << "hidden, still connected";
    // Comparing the whole vector checks the count as well: one deferred update for the entire
    // gesture, not one per move.
    EXPECT_EQ(f.window.deferred, std::vector<bool>{false});
}

TEST(ZoomTool, BandUpAndLeftOfTheAnchorSpansTheSameRectangle)
{
    ZoomFixture f;
    // The press point becomes the bottom right corner, so the edges must be put in order before
    // the fit.
    dragAlong(f.view(), {QPoint(150, 120), QPoint(60, 60)});
    ASSERT_EQ(f.window.fitted.size(), 1u);
    EXPECT_EQ(f.window.fitted[0], IRect(60, 60, 150, 120));
}

TEST(ZoomTool, BandPartlyOutsideTheImageFitsOnlyThePartOverIt)
{
    // A 100 x 100 image centred in the 200 x 200 view: it covers 50..150.
    ZoomFixture f(1.0, ISize(100, 100));
    ASSERT_EQ(f.t().Image2Viewport(DPoint(0, 0)), DPoint(50, 50));
    dragAlong(f.view(), {QPoint(10, 20), QPoint(100, 180)});
    ASSERT_EQ(f.window.fitted.size(), 1u);
    // Less the offset of 50 the band spans -40..50 by -30..130 in image pixels; cut to the image,
    // 0..50 by 0..100 remains.
    EXPECT_EQ(f.window.fitted[0], IRect(0, 0, 50, 100));
}

TEST(ZoomTool, BandCornersBetweenImagePixelsRoundToTheNearest)
{
    // At zoom 3 a viewport pixel is a third of an image pixel: the band's
    // corners land between image pixels and go to the nearest one.
    ZoomFixture f(3.0);
    f.window.master->transform.SetImagePivot(DPoint(500, 400), false);
    ASSERT_EQ(f.t().Viewport2Image(DPoint(100, 100)), DPoint(500, 400));
    // Left 20 -> 473.33, top 30 -> 376.67, right 123 -> 507.67, bottom
    // 80 -> 393.33 image pixels.
    dragAlong(f.view(), {QPoint(20, 30), QPoint(123, 80)});
    ASSERT_EQ(f.window.fitted.size(), 1u);
    // Each edge rounds on its own. Rounding outwards would give 376 and 394 for top and bottom
    // instead.
    EXPECT_EQ(f.window.fitted[0], IRect(473, 377, 508, 393));
}

TEST(ZoomTool, BandBesideTheImageFitsNothing)
{
    ZoomFixture f(1.0, ISize(100, 100));
    // The band ends at x 40 and the image begins at 50, so nothing is left after cutting, however
    // tall the band is.
    dragAlong(f.view(), {QPoint(2, 2), QPoint(40, 190)});
    EXPECT_TRUE(f.window.fitted.empty());
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 1.0);
    EXPECT_FALSE(f.tool.Band().IsVisible());
}

TEST(ZoomTool, EscapeDuringABandNeitherZoomsNorFits)
{
    ZoomFixture f;
    pressAt(f.view(), QPoint(20, 20));
    moveTo(f.view(), QPoint(120, 120));
    ASSERT_TRUE(f.tool.Band().IsVisible());
    keyDown(f.view(), Qt::Key_Escape);
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_FALSE(f.tool.Band().IsVisible());
    EXPECT_FALSE(f.tool.IsPressed());
    // Escape has already ended the press, so this release belongs to no gesture: it must be
    // neither handled nor taken for a click.
    releaseAt(f.view(), QPoint(120, 120));
    EXPECT_FALSE(f.window.lastHandled);
    EXPECT_TRUE(f.window.fitted.empty());
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 1.0);
}

TEST(ZoomTool, WhilePressedOnlyEscapeCounts)
{
    ZoomFixture f;
    pressAt(f.view(), QPoint(20, 20));
    // The press comes first here; the same key sent before it would switch the mode.
    keyDown(f.view(), Qt::Key_Alt);
    EXPECT_FALSE(f.window.lastHandled);
    keyDown(f.view(), Qt::Key_Control);
    EXPECT_FALSE(f.window.lastHandled);
    EXPECT_FALSE(f.tool.IsZoomOutMode());
    EXPECT_FALSE(f.tool.IsControlDown());
}

TEST(ZoomTool, AltNeverDrawsABand)
{
    ZoomFixture f;
    keyDown(f.view(), Qt::Key_Alt);
    pressAt(f.view(), QPoint(20, 20));
    moveTo(f.view(), QPoint(150, 150));
    EXPECT_FALSE(f.tool.Band().IsVisible());
    EXPECT_FALSE(f.window.lastHandled);
    releaseAt(f.view(), QPoint(150, 150));
    // With Alt held even a drag of 130 pixels stays a click, and the release zooms out one step.
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 0.66);
}

TEST(ZoomTool, AltAndControlExcludeEachOther)
{
    struct Case {
        Qt::Key first, second;
        bool zoomOut, control;
    };
    const Case cases[] = {{Qt::Key_Alt, Qt::Key_Control, true, false},
                          {Qt::Key_Control, Qt::Key_Alt, false, true}};
    for (const Case& c : cases) {
        ZoomFixture f;
        keyDown(f.view(), c.first);
        EXPECT_TRUE(f.window.lastHandled);
        keyDown(f.view(), c.second);
        EXPECT_FALSE(f.window.lastHandled);
        EXPECT_EQ(f.tool.IsZoomOutMode(), c.zoomOut);
        EXPECT_EQ(f.tool.IsControlDown(), c.control);
        // Holding Control counts as panning even before a button is pressed.
        EXPECT_EQ(f.tool.IsPanning(), c.control);
    }
}

TEST(ZoomTool, ControlPansAndItsReleaseLetsARunningPanGoOn)
{
    ZoomFixture f;
    keyDown(f.view(), Qt::Key_Control);
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.HandOpenCursor()));
    pressAt(f.view(), QPoint(100, 100), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.HandCloseCursor()));
    moveTo(f.view(), QPoint(80, 100), Qt::LeftButton, Qt::ControlModifier);
    // Released in mid-drag: the pan belongs to the button from here on and ends with its release.
    keyUp(f.view(), Qt::Key_Control);
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_TRUE(f.tool.IsPanning());
    moveTo(f.view(), QPoint(60, 90));
    releaseAt(f.view(), QPoint(60, 90));
    // The whole drag counts, before and after the key release: from (100, 100) to (60, 90) moves
    // the origin by 40 and 10.
    EXPECT_EQ(f.t().Origin(), DPoint(40, 10));
    EXPECT_FALSE(f.tool.IsPanning());
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 1.0);
    EXPECT_EQ(f.window.deferred, std::vector<bool>{false});
    EXPECT_TRUE(sameCursor(f.view()->cursor(), f.tool.ZoomInCursor()));
}

TEST(ZoomTool, CursorAtTheLadderEnds)
{
    struct Case {
        double zoom;
        bool alt;
        int expected; // 0 none, 1 in, 2 out
    };
    // 16.0 and 0.05 are the ends of the ladder; a direction with no step left shows the "none"
    // cursor, the opposite one still works.
    const Case cases[] = {{16.0, false, 0}, {16.0, true, 2}, {0.05, true, 0}, {0.05, false, 1}, {1.0, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        ZoomFixture f(c.zoom);
        if (c.alt)
            keyDown(f.view(), Qt::Key_Alt);
        const QCursor& want =
            c.expected == 0 ? f.tool.ZoomNoneCursor() : c.expected == 1 ? f.tool.ZoomInCursor() : f.tool.ZoomOutCursor();
        // Checked ahead of the click, which may change the zoom and with it the cursor.
        EXPECT_TRUE(sameCursor(f.view()->cursor(), want));
        dragAlong(f.view(), {QPoint(100, 100)});
        if (c.expected == 0) {
            EXPECT_DOUBLE_EQ(f.t().ImageZoom(), c.zoom);
        }
    }
}

TEST(ZoomTool, DoubleClickCountsAsANewPress)
{
    ZoomFixture f;
    dragAlong(f.view(), {QPoint(100, 100)});
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 1.25);
    // Leaves the button down, so the second step, from 1.25 to 1.5, comes only with the release
    // below.
    doubleClickAt(f.view(), QPoint(100, 100));
    EXPECT_TRUE(f.tool.IsPressed());
    releaseAt(f.view(), QPoint(100, 100));
    EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 1.5);
}

TEST(ZoomTool, BandCornerSnapsToAGuideAndTheWheelNudgesIt)
{
    ZoomFixture f;
    Assistant& a = *f.window.assistant;
    a.SetGuidelinesEnabled(true);
    a.SetGuidelines({Guideline{100.0, Qt::Vertical}});
    // Guides alone may catch the corner, so the result depends on nothing but the line at 100.
    a.SetSnapMode(SnapModes(SnapGuides));
    a.SetSnapEnabled(true);
    ASSERT_TRUE(f.tool.CanSnap());
    pressAt(f.view(), QPoint(20, 20));
    moveTo(f.view(), QPoint(97, 90));
    EXPECT_EQ(f.tool.Band().ScreenBounds().right, 100) << "caught by the guide at x 100";
    // 240 is two wheel notches of 120, one pixel each: 100 - 2 = 98.
    wheelAt(f.view(), QPoint(97, 90), 240, Qt::LeftButton);
    EXPECT_TRUE(f.window.lastHandled);
    EXPECT_EQ(f.tool.Band().ScreenBounds().right, 98) << "nudged two pixels back";
    keyDown(f.view(), Qt::Key_Escape);
}

TEST(ZoomTool, DisconnectTakesTheBandOffItsViewport)
{
    ZoomFixture f;
    dragAlong(f.view(), {QPoint(20, 20), QPoint(120, 120)});
    ASSERT_TRUE(f.window.master->IsDecorationConnected(&f.tool.Band()));
    keyDown(f.view(), Qt::Key_Control);
    f.tool.OnDisconnectImageWindow();
    EXPECT_FALSE(f.window.master->IsDecorationConnected(&f.tool.Band()));
    EXPECT_EQ(f.tool.BandViewport(), nullptr);
    EXPECT_FALSE(f.tool.IsControlDown());
    // Connected again because the fixture's destructor disconnects once more.
    f.tool.OnConnectImageWindow(&f.window);
}

// The band starts at a drag of 20 pixels in either direction; anything
// shorter both ways is a click that zooms one step.
TEST(ZoomTool, ADragOfTheThresholdDrawsTheBandOneLessClicks)
{
    struct Case {
        int dx, dy;
        bool band;
    };
    const Case cases[] = {{19, 19, false}, {20, 19, true},   {19, 20, true},   {20, 20, true},   {21, 19, true},
                          {19, 21, true},  {-19, -19, false}, {-20, -19, true}, {-19, -20, true}, {-21, 0, true},
                          {0, 21, true},   {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag " << c.dx << ", " << c.dy);
        ZoomFixture f;
        f.window.master->transform.SetImagePivot(DPoint(500, 400), false);
        const QPoint from(100, 100);
        const QPoint to = from + QPoint(c.dx, c.dy);
        pressAt(f.view(), from);
        moveTo(f.view(), to);
        // Looked at between move and release, since the release hides the band in either case.
        EXPECT_EQ(f.tool.Band().IsVisible(), c.band);
        releaseAt(f.view(), to);
        if (c.band) {
            // The band is fitted into the view (a band of no height or
            // width fits nothing); never a step.
            EXPECT_NE(f.t().ImageZoom(), 1.25) << "a band zoomed a step";
            // The drag of (-21, 0) shows a band of no height, so nothing is fitted; (20, 19) has
            // an area and is fitted once.
            EXPECT_EQ(f.window.fitted.size(), (c.dx != 0 && c.dy != 0) ? 1u : 0u);
        } else {
            EXPECT_DOUBLE_EQ(f.t().ImageZoom(), 1.25) << "a click did not zoom a step";
            EXPECT_TRUE(f.window.fitted.empty());
        }
    }
}
