/*
 * Checks the pairing of tablet samples with mouse events, the snapping, cursor and connection
 * behaviour shared by the tools, and the same connection steps for filters. The cache tests pass
 * made-up millisecond times, so they wait for nothing and can hit age limits exactly. The tool
 * tests connect a minimal tool to a TestWindow, whose assistant holds the guides and whose master
 * viewport counts cursor saves and restores. They disconnect the tool before the window goes out
 * of scope.
 */
#include "TestWindow.h"

#include <QMouseEvent>
#include <QTabletEvent>

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::testing;

namespace {

// The smallest concrete tool: it records the cursor modes it is asked for, so a test can compare
// their order.
class CursorTool : public AbstractTool {
public:
    void UpdateCursor(eCursorUpdateMode mode) override { modes.push_back(mode); }
    std::vector<int> modes;
};

// The z value serves as a tag that shows which stored sample came back.
TabletInfo sample(int z)
{
    TabletInfo t;
    t.z = z;
    t.pressure = 0.5f;
    return t;
}

} // namespace

// The limit is exclusive: a press stored at 10000 is found at 10149 but not at 10150.
TEST(TabletCache, PressSampleMatchesOnlyYoungerThan150ms)
{
    struct Case {
        unsigned long age;
        bool found;
    } cases[] = {{0, true}, {149, true}, {150, false}, {1000, false}};
    for (const Case& c : cases) {
        // Each age gets its own cache, because a successful Find uses the sample up and would
        // spoil the next case.
        Tablet2MouseCache cache;
        cache.Store(QEvent::TabletPress, sample(7), 10000);
        const TabletInfo* t = cache.Find(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 10000 + c.age);
        EXPECT_EQ(t != nullptr, c.found) << c.age;
        if (t) {
            EXPECT_EQ(t->z, 7);
        }
    }
}

TEST(TabletCache, SampleIsHandedOutOnce)
{
    Tablet2MouseCache cache;
    cache.Store(QEvent::TabletMove, sample(3), 500);
    ASSERT_NE(cache.Find(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 510), nullptr);
    // One millisecond later the sample is still young enough, so only its earlier use explains the
    // null result.
    EXPECT_EQ(cache.Find(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 511), nullptr);
}

// A double click has no tablet press of its own here, so it may take the sample the first press
// has already used, for less than 60 ms.
TEST(TabletCache, DoubleClickReusesUsedPressWithin60ms)
{
    struct Case {
        unsigned long after;
        bool found;
    } cases[] = {{59, true}, {60, false}};
    for (const Case& c : cases) {
        Tablet2MouseCache cache;
        cache.Store(QEvent::TabletPress, sample(9), 2000);
        // This lookup is part of the setup: it marks the press sample as used, which the double
        // click depends on.
        ASSERT_NE(cache.Find(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 2000), nullptr);
        const TabletInfo* t = cache.Find(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 2000 + c.after);
        EXPECT_EQ(t != nullptr, c.found) << c.after;
    }
    // A fresh (unused) press sample is not reused.
    Tablet2MouseCache cache;
    cache.Store(QEvent::TabletPress, sample(9), 2000);
    EXPECT_EQ(cache.Find(QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::LeftButton, 2001), nullptr);
}

// A release with no sample of its own takes the later of the stored move and press, provided its
// button was recorded as pressed. Used samples qualify, and the 150 ms limit does not apply.
TEST(TabletCache, ReleaseWithoutSampleFallsBackToNewerOfMoveAndPress)
{
    Tablet2MouseCache cache;
    cache.Store(QEvent::TabletMove, sample(1), 100);
    cache.Store(QEvent::TabletPress, sample(2), 120);
    // Finding the press also records the left button as down, which the release lookup needs.
    ASSERT_NE(cache.Find(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 125), nullptr);
    EXPECT_EQ(cache.PressedButtons(), uint32_t(Qt::LeftButton));
    // The press at 120 is newer than the move at 100, so tag 2 comes back although almost five
    // seconds have passed.
    const TabletInfo* t = cache.Find(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 5000);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->z, 2);
    EXPECT_EQ(cache.PressedButtons(), 0u);
    // The button is cleared: a second release gets nothing.
    EXPECT_EQ(cache.Find(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 5001), nullptr);
    // A newer move wins over the press.
    cache.Store(QEvent::TabletPress, sample(2), 6000);
    cache.Store(QEvent::TabletMove, sample(4), 6010);
    // The press is matched again to set the button; the move at 6010 is then newer than the press
    // at 6000, so the release gives 4.
    ASSERT_NE(cache.Find(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 6011), nullptr);
    t = cache.Find(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 9000);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->z, 4);
}

// The overload taking an event must read type and buttons from it and pair them with the separate
// time; a null event gives null.
TEST(TabletCache, FindTakesTheFieldsOfAMouseEvent)
{
    Tablet2MouseCache cache;
    cache.Store(QEvent::TabletRelease, sample(5), 100);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    const TabletInfo* t = cache.Find(&release, 200);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->z, 5);
    EXPECT_EQ(cache.Find(nullptr, 200), nullptr);
}

TEST(MonotonicClock, NeverGoesBack)
{
    unsigned long last = MonotonicMs();
    for (int i = 0; i < 1000; ++i) {
        const unsigned long now = MonotonicMs();
        // Equal readings are allowed, as many calls fall within the same millisecond.
        ASSERT_GE(now, last);
        last = now;
    }
}

// Follows the wheel nudge from a snap on both axes to its limit of 5 either way. The vertical
// guide at 80 catches x and the horizontal one at 50 catches y, so the point (81, 51) shifts by
// (-1, -1).
TEST(AbstractTool, SnapShiftMovesTheCaughtAxisAndStopsAtFive)
{
    TestWindow window(ISize(200, 200), ISize(200, 200));
    window.assistant->SetGuidelinesEnabled(true);
    window.assistant->SetGuidelines({{50.0, Qt::Horizontal}, {80.0, Qt::Vertical}});
    CursorTool tool;
    tool.OnConnectImageWindow(&window);
    // Both axes caught.
    const auto shift = tool.SnapToGuides(Detail::PointT<double>(81, 51));
    EXPECT_EQ(shift, Detail::PointT<double>(-1, -1));
    EXPECT_EQ(tool.SnapAxes(), Detail::PointT<int>(1, 1));

    // A delta of 120 is one unit, so 240 nudges by 2; the flag selects x instead of y when both
    // axes are caught.
    tool.CreateSnapShift(240, false);
    EXPECT_EQ(tool.SnapShift(), Detail::PointT<double>(0, 2));
    tool.CreateSnapShift(240, true);
    EXPECT_EQ(tool.SnapShift(), Detail::PointT<double>(2, 2));
    // Ten more units would take y from 2 to 12, but it stops at 5; below, twenty negative units
    // stop x at -5.
    for (int i = 0; i < 10; ++i)
        tool.CreateSnapShift(120, false);
    EXPECT_EQ(tool.SnapShift().y, 5.0);
    for (int i = 0; i < 20; ++i)
        tool.CreateSnapShift(-120, true);
    EXPECT_EQ(tool.SnapShift().x, -5.0);
    // The nudge is taken off the snap shift.
    const auto nudged = tool.SnapToGuides(Detail::PointT<double>(81, 51));
    // The nudge (-5, 5) is subtracted from the plain shift (-1, -1), which gives (4, -6).
    EXPECT_EQ(nudged, Detail::PointT<double>(-1 + 5, -1 - 5));
    tool.OnDisconnectImageWindow();
}

// With only a horizontal guide, y is the one axis that can be nudged, whichever way the wheel flag
// is set.
TEST(AbstractTool, OnlyTheCaughtAxisKeepsItsNudge)
{
    TestWindow window(ISize(200, 200), ISize(200, 200));
    window.assistant->SetGuidelinesEnabled(true);
    window.assistant->SetGuidelines({{50.0, Qt::Horizontal}});
    CursorTool tool;
    tool.OnConnectImageWindow(&window);
    tool.SnapToGuides(Detail::PointT<double>(120, 52));
    EXPECT_EQ(tool.SnapAxes(), Detail::PointT<int>(0, 1));
    // Only y snapped: the alternate wheel moves y too, never x.
    tool.CreateSnapShift(120, true);
    EXPECT_EQ(tool.SnapShift(), Detail::PointT<double>(0, 1));
    // The guide at 50 pulls 52 by -2 and the nudge of 1 is taken off, giving -3; x stays at 0.
    EXPECT_EQ(tool.SnapToGuides(Detail::PointT<double>(120, 52)), Detail::PointT<double>(0, -3));
    tool.OnDisconnectImageWindow();
}

// A tool must answer these calls before it is connected, with neutral values instead of a crash.
TEST(AbstractTool, WithoutWindowNothingSnaps)
{
    CursorTool tool;
    EXPECT_EQ(tool.SnapToGuides(Detail::PointT<double>(3, 4)), Detail::PointT<double>(0, 0));
    EXPECT_EQ(tool.SnapAxes(), Detail::PointT<int>(0, 0));
    EXPECT_FALSE(tool.CanSnap());
    EXPECT_FALSE(tool.IsToolCursorVisible());
    EXPECT_EQ(tool.ImageWindowMasterViewport(), nullptr);
}

// Every way to snap (a point, a rectangle, a set of points) gives no shift
// without a window, and with a window that has no assistant; ending a snap
// there is harmless too.
TEST(AbstractTool, WithoutWindowOrAssistantNoVariantSnaps)
{
    const Detail::PointT<double> zero(0, 0);
    // The left and top edges lie one unit from the guides at 80 and 50, so the rectangle would
    // snap if it could; the first of the points does the same.
    const Detail::RectT<double> rect(79, 49, 90, 60);
    const std::vector<Detail::PointT<double>> points{{81, 51}, {3, 4}};
    for (bool window : {false, true}) {
        SCOPED_TRACE(window ? "window without assistant" : "no window");
        TestWindow w(ISize(200, 200), ISize(200, 200));
        w.assistant->SetGuidelinesEnabled(true);
        w.assistant->SetGuidelines({{50.0, Qt::Horizontal}, {80.0, Qt::Vertical}});
        CursorTool tool;
        if (window) {
            // These checks prove that the inputs do snap in this setup, so the zeros further down
            // can only come from the lost assistant.
            tool.OnConnectImageWindow(&w);
            // With the assistant every variant snaps...
            EXPECT_NE(tool.SnapToGuides(Detail::PointT<double>(81, 51)), zero);
            EXPECT_NE(tool.SnapToGuides(rect), zero);
            EXPECT_NE(tool.SnapToGuides(points), zero);
            tool.SetSnapPoints(points);
            tool.EndSnapping();
            // ...and without it none does.
            w.assistant.reset();
        }
        EXPECT_EQ(tool.SnapToGuides(Detail::PointT<double>(81, 51)), zero);
        EXPECT_EQ(tool.SnapToGuides(rect), zero);
        EXPECT_EQ(tool.SnapToGuides(points), zero);
        EXPECT_FALSE(tool.CanSnap());
        tool.SetSnapPoints(points);
        tool.EndSnapping();
        if (window)
            tool.OnDisconnectImageWindow();
    }
}

// Neither event needs a window: entering asks for a refresh and leaving for a hide, in that order.
TEST(AbstractTool, EnterAndLeaveUpdateTheCursor)
{
    CursorTool tool;
    tool.OnEnterEvent(Detail::PointT<int>(1, 1));
    tool.OnLeaveEvent(Detail::PointT<int>(1, 1));
    EXPECT_EQ(tool.modes, (std::vector<int>{CursorRefresh, CursorHide}));
}

// The master viewport saves its cursor once on connect and gives it back once on disconnect, after
// which the tool no longer refers to the window.
TEST(AbstractTool, ConnectRemembersAndDisconnectRestoresTheCursor)
{
    TestWindow window(ISize(100, 100), ISize(100, 100));
    CursorTool tool;
    tool.OnConnectImageWindow(&window);
    EXPECT_EQ(window.master->remembered, 1);
    tool.OnDisconnectImageWindow();
    EXPECT_EQ(window.master->restored, 1);
    EXPECT_EQ(tool.Window(), nullptr);
}

// The current tool's cursor needs counter 1 as well as a connection, while the local tool
// disregards that counter and depends on counter 0.
TEST(AbstractTool, CursorVisibilityFollowsTheWindowCounters)
{
    TestWindow window(ISize(100, 100), ISize(100, 100));
    CursorTool current, local;
    window.currentTool = &current;
    current.OnConnectImageWindow(&window);
    EXPECT_TRUE(current.IsToolCursorVisible());
    window.counters[1] = 0;
    EXPECT_FALSE(current.IsToolCursorVisible());
    window.SetGuideTool(&local);
    EXPECT_TRUE(local.IsToolCursorVisible()); // the local tool needs counter 0 only
    window.counters[0] = 0;
    EXPECT_FALSE(local.IsToolCursorVisible());
    // Locals are destroyed in reverse order, so local would go before the window; detaching it
    // keeps the window from holding a dead tool.
    window.SetGuideTool(nullptr);
    current.OnDisconnectImageWindow();
}

// A tool may snap only in ways the assistant's mode also permits. The guide at 50 would move y
// from 52 by -2, so a zero shift shows that guides are out.
TEST(AbstractTool, ToolModeIsLimitedByTheAssistantsMode)
{
    TestWindow window(ISize(200, 200), ISize(200, 200));
    window.assistant->SetGuidelinesEnabled(true);
    window.assistant->SetGuidelines({{50.0, Qt::Horizontal}});
    CursorTool tool;
    tool.OnConnectImageWindow(&window);
    EXPECT_TRUE(tool.CanSnap());
    window.assistant->SetSnapMode(SnapModes(SnapImage));
    // Guides are no longer allowed; the image's top edge is too far.
    EXPECT_EQ(tool.SnapToGuides(Detail::PointT<double>(120, 52)), Detail::PointT<double>(0, 0));
    window.assistant->SetSnapEnabled(false);
    EXPECT_FALSE(tool.CanSnap());
    tool.OnDisconnectImageWindow();
}

// The fields must be stored as float: 0.3 has no exact binary form, so a double kept as it was
// would not equal 0.3f.
TEST(TabletInfo, TakesTheEventsFieldsInSinglePrecision)
{
    QTabletEvent e(QEvent::TabletPress, QPointF(1, 2), QPointF(1, 2), QTabletEvent::Stylus, QTabletEvent::Eraser,
                   0.3, 10, -20, 0.25, 45.5, 7, Qt::NoModifier, 42, Qt::LeftButton, Qt::LeftButton);
    const TabletInfo t = TabletInfo::FromEvent(e);
    EXPECT_EQ(t.z, 7);
    EXPECT_EQ(t.pressure, 0.3f);
    EXPECT_EQ(t.tangentialPressure, 0.25f);
    EXPECT_EQ(t.xTilt, 10);
    EXPECT_EQ(t.yTilt, -20);
    EXPECT_EQ(t.rotation, 45.5f);
    EXPECT_EQ(t.device, int(QTabletEvent::Stylus));
    EXPECT_EQ(t.pointerType, int(QTabletEvent::Eraser));
    Tablet2MouseCache cache;
    // Storing the event itself must pick the slot by its type, here the press slot, and mark the
    // sample as not yet used.
    cache.Store(e, 100);
    EXPECT_EQ(cache.slot(Tablet2MouseCache::SlotPress).state, uint32_t(Tablet2MouseCache::StateFresh));
    EXPECT_EQ(cache.slot(Tablet2MouseCache::SlotPress).info.z, 7);
}

// A filter with no overrides must connect like a tool: it finds the master viewport, and the
// cursor is saved and later restored.
TEST(AbstractFilter, ConnectsAndSeesTheMasterViewport)
{
    struct Filter : AbstractFilter {
    } filter;
    TestWindow window(ISize(100, 100), ISize(100, 100));
    EXPECT_EQ(filter.ImageWindowViewport(), nullptr);
    EXPECT_EQ(filter.SupportedViewports(), 1);
    filter.OnConnectImageWindow(&window);
    EXPECT_EQ(filter.ImageWindowViewport(), window.master.get());
    EXPECT_EQ(window.master->remembered, 1);
    bool handled = false;
    filter.OnKeyPress(Qt::Key_A, Qt::NoModifier, false, handled, 0);
    // The default key handler leaves the flag alone, so an event the filter does not use remains
    // unhandled.
    EXPECT_FALSE(handled);
    filter.OnDisconnectImageWindow();
    EXPECT_EQ(window.master->restored, 1);
    EXPECT_EQ(filter.Window(), nullptr);
}
