// The image window over real viewports: scroll bars, deferred update,
// the local hand tool on Space, wheel routing, key and button masking,
// tablet samples paired with mouse events, split views and the splitter.
#include "base/tests/Settle.h"
#include "WindowFixture.h"

#include "gpu/ImageScale.h"
#include "gpu/NativeWindowWidget.h"
#include "gui/MouseReleaseHook.h"
#include "imagewindow/ImageWindowLayout.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <cstdint>

#include <gtest/gtest.h>

#include <cmath>

using namespace Nuvel;
using namespace Nuvel::DataView;
using namespace Nuvel::DataView::gltest;

namespace {

TEST(ImageWindowGL, BuildsItsPieces)
{
    WindowFixture f;
    ImageWindowWidget& w = *f.window;
    EXPECT_EQ(w.objectName(), QStringLiteral("ImageWindow"));
    EXPECT_EQ(f.multi()->objectName(), QStringLiteral("ImageWindowMuliViewport"));
    EXPECT_EQ(f.master()->objectName(), QStringLiteral("ImageWindowMasterViewport"));
    EXPECT_EQ(w.Layout()->VerticalScrollBar()->objectName(), QStringLiteral("VertScroll"));
    EXPECT_EQ(w.Layout()->HorizontalScrollBar()->objectName(), QStringLiteral("HorzScroll"));
    EXPECT_TRUE(w.Layout()->Joint() != nullptr);
    EXPECT_EQ(w.Viewport(SplitIndexMaster)->Widget(), f.master());
    EXPECT_EQ(w.Viewport(SplitIndexSlave), nullptr);
    EXPECT_EQ(w.Viewport(SplitIndexNone), nullptr);
    // The viewport fills the area left by the scroll bars and the frame.
    const IRect area = w.Layout()->Area();
    EXPECT_EQ(f.master()->geometry(), QRect(area.left, area.top, area.width(), area.height()));
    EXPECT_EQ(f.master()->View().ViewSize().width, area.width());
    EXPECT_LE(area.right, w.Layout()->VerticalScrollBar()->geometry().left());
    EXPECT_TRUE(w.BaseImageExist());
    // 131 pixels plus the scroll bar and the information bar.
    const QSize hint = w.Layout()->sizeHint();
    EXPECT_EQ(hint.width(), w.Layout()->VerticalScrollBar()->sizeHint().width() + 131);
    EXPECT_EQ(hint.height(), w.Layout()->InfoBarLayout()->sizeHint().height() + 131);
}

TEST(ImageWindowGL, ScrollBarsFollowTheViewAndMoveIt)
{
    WindowFixture f;
    ImageWindowWidget& w = *f.window;
    w.SetImagePivotZoom(DPoint(300, 200), 1.0, true);
    WindowFixture::settle();
    QScrollBar* h = w.Layout()->HorizontalScrollBar();
    QScrollBar* v = w.Layout()->VerticalScrollBar();
    const ISize s = f.multi()->size();
    EXPECT_EQ(h->minimum(), 0);
    EXPECT_EQ(h->maximum(), 100 * (800 - s.width));
    EXPECT_EQ(h->pageStep(), 100 * s.width);
    EXPECT_EQ(h->singleStep(), 100);
    const DPoint o = f.multi()->Image2Viewport(DPoint(0, 0), false);
    EXPECT_EQ(h->value(), int(std::lround(-100 * o.x)));
    EXPECT_EQ(v->value(), int(std::lround(-100 * o.y)));

    // Moving the bar pans: the centre of the view in virtual pixels.
    h->setValue(5000);
    WindowFixture::settle();
    EXPECT_NEAR(w.ImagePivot().x, 50 + s.width / 2.0, 0.5);
    EXPECT_TRUE(w.IsDefferedTimerRunning());
    EXPECT_EQ(w.DefferedInterval(), 100);

    // Zoom 2: hundredths of virtual pixels, single step 200.
    w.SetImageZoom(2.0, true);
    WindowFixture::settle();
    EXPECT_EQ(h->maximum(), 100 * (1600 - s.width));
    EXPECT_EQ(h->singleStep(), 200);
}

TEST(ImageWindowGL, WithoutImageTheBarsHaveNoRange)
{
    WindowFixture f;
    f.master()->SetBaseImage(QImage());
    WindowFixture::settle();
    EXPECT_FALSE(f.window->BaseImageExist());
    EXPECT_EQ(f.window->Layout()->HorizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(f.window->Layout()->VerticalScrollBar()->maximum(), 0);
}

TEST(ImageWindowGL, DeferredUpdateOnlyWhenTheViewChanged)
{
    RecordingTool tool;
    WindowFixture f;
    f.window->SetTool(&tool);
    int signals_ = 0;
    QObject::connect(f.window.get(), &ImageWindowWidget::DefferedUpdate, [&] { ++signals_; });
    f.window->SetImageZoom(0.5, true);
    f.window->EmitDefferedUpdate(false);
    EXPECT_EQ(f.window->DefferedInterval(), 30);
    WindowFixture::settle(120);
    EXPECT_EQ(tool.deferred, 1);
    EXPECT_EQ(signals_, 1);

    // Zoom away and back before the timer fires: nothing to tell.
    f.window->SetImageZoom(2.0, true);
    f.window->SetImageZoom(0.5, true);
    f.window->EmitDefferedUpdate(true);
    EXPECT_EQ(f.window->DefferedInterval(), 100);
    WindowFixture::settle(200);
    EXPECT_EQ(tool.deferred, 1);
    EXPECT_EQ(signals_, 1);
    f.window->SetTool(nullptr);
}

TEST(ImageWindowGL, ResizeWaitsLongOnceAndScrollingCutsItShort)
{
    WindowFixture f;
    f.window->resize(600, 450);
    WindowFixture::settle();
    EXPECT_EQ(f.window->DefferedState(), 2);
    EXPECT_EQ(f.window->DefferedInterval(), 500);
    f.window->resize(580, 440); // within the wait: no postponement
    WindowFixture::settle();
    EXPECT_EQ(f.window->DefferedState(), 2);
    f.window->EmitDefferedUpdate(true);
    EXPECT_EQ(f.window->DefferedState(), 0);
    EXPECT_EQ(f.window->DefferedInterval(), 100);
}

TEST(ImageWindowGL, ToolsConnectAndAFilterDetachesTheTool)
{
    RecordingTool a, b;
    WindowFixture f;
    f.window->SetTool(&a);
    f.window->SetTool(&a); // the same again: nothing
    EXPECT_EQ(a.count("connect"), 1);
    f.window->SetTool(&b);
    EXPECT_TRUE(a.has("disconnect"));
    EXPECT_EQ(b.Window(), f.window.get());
    AbstractFilter filter;
    f.window->SetFilter(&filter);
    EXPECT_EQ(f.window->Tool(), nullptr);
    EXPECT_TRUE(b.has("disconnect"));
    EXPECT_EQ(filter.Window(), f.window.get());
    f.window->SetFilter(nullptr);
    EXPECT_EQ(filter.Window(), nullptr);
}

TEST(ImageWindowGL, SpaceGivesTheHandToolAndGivesItBack)
{
    RecordingTool tool, hand(3);
    WindowFixture f;
    f.window->SetTool(&tool);
    f.window->SetHandTool(&hand);
    GPU::FastViewport* vp = f.master();
    vp->setFocus();
    QTest::mouseMove(vp, QPoint(100, 100));
    WindowFixture::settle();
    tool.log.clear();

    // An auto-repeated Space is swallowed and starts nothing.
    {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(" "), true);
        EXPECT_TRUE(f.window->eventFilter(vp, &repeat));
        EXPECT_FALSE(f.window->IsLocalToolActive());
    }
    QTest::keyPress(vp, Qt::Key_Space);
    EXPECT_TRUE(f.window->IsLocalToolActive());
    EXPECT_EQ(f.window->LocalTool(), &hand);
    EXPECT_TRUE(hand.has("connect"));
    EXPECT_TRUE(tool.has("cursor 2")); // the tool's cursor is hidden
    EXPECT_FALSE(f.window->IsToolCursorVisible(&tool));
    EXPECT_TRUE(f.window->IsToolCursorVisible(&hand));

    // Pointer input goes to the hand alone.
    tool.log.clear();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(120, 110));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(130, 115));
    EXPECT_TRUE(hand.has("press 120,110 b1 m0"));
    EXPECT_TRUE(hand.has("release 130,115 b0 m0"));
    EXPECT_EQ(tool.count("press"), 0);
    // Another Space press goes on to the viewport; split changes are refused.
    {
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QString(" "));
        EXPECT_FALSE(f.window->eventFilter(vp, &again));
    }
    f.window->SetSplitMode(SplitModeSideBySide, SplitLeftRight);
    EXPECT_EQ(f.window->SplitMode(), SplitModeSingle);

    QTest::keyRelease(vp, Qt::Key_Space);
    EXPECT_FALSE(f.window->IsLocalToolActive());
    EXPECT_TRUE(hand.has("disconnect"));
    EXPECT_TRUE(tool.has("cursor 1")); // shown again
    EXPECT_TRUE(f.window->IsToolCursorVisible(&tool));
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    EXPECT_TRUE(tool.has("press 50,60 b1 m0"));
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(50, 60));
    f.window->SetTool(nullptr);
}

TEST(ImageWindowGL, SetToolEndsTheLocalTool)
{
    RecordingTool tool, other, hand(3);
    WindowFixture f;
    f.window->SetTool(&tool);
    f.window->SetHandTool(&hand);
    QTest::keyPress(f.master(), Qt::Key_Space);
    ASSERT_TRUE(f.window->IsLocalToolActive());
    f.window->SetTool(&other);
    EXPECT_FALSE(f.window->IsLocalToolActive());
    EXPECT_TRUE(hand.has("disconnect"));
    EXPECT_EQ(f.window->CursorCounter(1), 1);
    f.window->SetTool(nullptr);
}

TEST(ImageWindowGL, SpaceDuringALeftDragNeedsTheToolsConsent)
{
    RecordingTool tool, hand(3);
    WindowFixture f;
    f.window->SetTool(&tool);
    f.window->SetHandTool(&hand);
    GPU::FastViewport* vp = f.master();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    if (!(QApplication::mouseButtons() & Qt::LeftButton)) {
        QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        GTEST_SKIP() << "the platform does not report held buttons";
    }
    QTest::keyPress(vp, Qt::Key_Space);
    EXPECT_FALSE(f.window->IsLocalToolActive());
    tool.canInternal = true;
    QTest::keyPress(vp, Qt::Key_Space);
    EXPECT_TRUE(f.window->IsLocalToolActive());
    // The hand continues the drag as a pan from where it began.
    EXPECT_EQ(hand.count("press"), 1);
    QTest::keyRelease(vp, Qt::Key_Space);
    EXPECT_FALSE(f.window->IsLocalToolActive());
    // The drag is the tool's again: its release is delivered.
    tool.log.clear();
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
    EXPECT_TRUE(tool.has("release 40,40 b0 m0"));
    f.window->SetTool(nullptr);
}

TEST(ImageWindowGL, WheelScrollsZoomsOrGoesToTheTool)
{
    RecordingTool tool;
    WindowFixture f;
    tool.consume = false;
    f.window->SetTool(&tool);
    GPU::FastViewport* vp = f.master();
    f.window->SetImagePivotZoom(DPoint(400, 300), 1.0, true);
    WindowFixture::settle();
    const DPoint c = f.window->ImagePivot();
    auto wheel = [&](int delta, Qt::KeyboardModifiers mods, QPoint at) {
        QWheelEvent e(QPointF(at), QPointF(vp->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        return f.window->eventFilter(vp, &e);
    };
    // Down: 20 viewport pixels down; Control: sideways.
    EXPECT_FALSE(wheel(-120, Qt::NoModifier, QPoint(10, 10)));
    EXPECT_NEAR(f.window->ImagePivot().y, c.y + 20, 0.51);
    EXPECT_TRUE(tool.has("wheel -120"));
    wheel(120, Qt::ControlModifier, QPoint(10, 10));
    EXPECT_NEAR(f.window->ImagePivot().x, c.x - 20, 0.51);
    EXPECT_EQ(f.window->DefferedInterval(), 100);

    // Alt zooms one ladder step about the pointer: the image point under
    // the pointer stays there.
    const QPoint at(200, 150);
    const DPoint before = f.multi()->Viewport2Image(DPoint(at.x(), at.y()), true);
    wheel(120, Qt::AltModifier, at);
    WindowFixture::settle();
    EXPECT_DOUBLE_EQ(f.window->ImageZoom(), Nuvel::ImageScale(1.0).ZoomIn().zoom());
    const DPoint after = f.multi()->Viewport2Image(DPoint(at.x(), at.y()), true);
    EXPECT_NEAR(after.x, before.x, 1.0);
    EXPECT_NEAR(after.y, before.y, 1.0);

    // At the largest step Alt+wheel in does nothing and is passed on.
    f.window->SetImageZoom(16.0, true);
    WindowFixture::settle();
    const DPoint p16 = f.window->ImagePivot();
    EXPECT_FALSE(wheel(120, Qt::AltModifier, at));
    EXPECT_DOUBLE_EQ(f.window->ImageZoom(), 16.0);
    EXPECT_NEAR(f.window->ImagePivot().x, p16.x, 1e-9);

    // A tool that takes the wheel consumes it and nothing moves.
    tool.consumeWheel = true;
    const DPoint p = f.window->ImagePivot();
    EXPECT_TRUE(wheel(-120, Qt::NoModifier, at));
    EXPECT_NEAR(f.window->ImagePivot().y, p.y, 1e-9);
    f.window->SetTool(nullptr);
}

TEST(ImageWindowGL, KeysGoToTheToolThenTheFilter)
{
    struct KeyFilter : AbstractFilter {
        void OnKeyPress(unsigned int key, Qt::KeyboardModifiers, bool, bool& handled, unsigned long) override
        {
            keys.push_back(int(key));
            handled = true;
        }
        std::vector<int> keys;
    } filter;
    RecordingTool tool;
    WindowFixture f;
    f.window->SetFilter(&filter);
    f.window->SetTool(&tool);
    tool.consume = false;
    QTest::keyPress(f.master(), Qt::Key_A);
    EXPECT_TRUE(tool.has("key " + std::to_string(Qt::Key_A) + " m0"));
    ASSERT_EQ(filter.keys.size(), 1u);
    tool.consume = true;
    QTest::keyPress(f.master(), Qt::Key_B);
    EXPECT_EQ(filter.keys.size(), 1u);
    // Ignored keys stay with the focused widget.
    f.window->SetIgnoreKeyEvents(true);
    QTest::keyPress(f.master(), Qt::Key_C);
    EXPECT_FALSE(tool.has("key " + std::to_string(Qt::Key_C) + " m0"));
    f.window->SetTool(nullptr);
    f.window->SetFilter(nullptr);
}

TEST(ImageWindowGL, TabletSamplesReachTheMouseEventsMadeFromThem)
{
    RecordingTool tool;
    WindowFixture f;
    f.window->SetTool(&tool);
    GPU::FastViewport* vp = f.master();
    const QPointF at(60, 70);
    QTabletEvent press(QEvent::TabletPress, at, QPointF(vp->mapToGlobal(at.toPoint())), QTabletEvent::Stylus, QTabletEvent::Pen, 0.75,
                       10, -5, 0.25, 30.0, 3, Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
    press.ignore();
    // The window takes the sample and leaves the event unconsumed, so that
    // Qt still makes the mouse press of it.
    EXPECT_FALSE(f.window->eventFilter(vp, &press));
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(60, 70));
    ASSERT_TRUE(tool.hadTablet);
    EXPECT_FLOAT_EQ(tool.lastTablet.pressure, 0.75f);
    EXPECT_EQ(tool.lastTablet.xTilt, 10);
    EXPECT_EQ(tool.lastTablet.yTilt, -5);
    EXPECT_EQ(tool.lastTablet.z, 3);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(60, 70));
    // A plain mouse press has no sample.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(61, 70));
    EXPECT_FALSE(tool.hadTablet);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(61, 70));
    f.window->SetTool(nullptr);
}

TEST(ImageWindowGL, ViewportsOfAnotherWindowAreLeftAlone)
{
    RecordingTool ta, tb;
    WindowFixture a, b;
    a.window->SetTool(&ta);
    b.window->SetTool(&tb);
    QTest::mousePress(b.master(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(b.master(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(ta.count("press"), 0);
    EXPECT_EQ(tb.count("press"), 1);
    a.window->SetTool(nullptr);
    b.window->SetTool(nullptr);
}

TEST(ImageWindowGL, SideBySideViewsStayInSync)
{
    WindowFixture f;
    ImageWindowWidget& w = *f.window;
    w.SetSplitMode(SplitModeSideBySide, SplitLeftRight);
    WindowFixture::settle();
    GPU::FastViewport* slave = w.SlaveViewport();
    ASSERT_NE(slave, nullptr);
    EXPECT_EQ(slave->objectName(), QStringLiteral("ImageWindowSlaveViewport"));
    EXPECT_TRUE(slave->isVisible());
    // Unswapped the slave stands left of the master, halves fixed.
    EXPECT_LT(slave->geometry().right(), f.master()->geometry().left());
    EXPECT_LE(std::abs(slave->width() - f.master()->width()), 1);
    EXPECT_EQ(w.Layout()->SplitterLine()->geometry().left(), slave->geometry().right() + 1);

    // A slave picture half the master's size: twice the scale, half the pivot.
    slave->SetBaseImage(TestPicture(400, 300));
    WindowFixture::settle();
    int zoomed = 0;
    QObject::connect(f.multi(), &MultiViewport::ImageZoomed, [&](double) { ++zoomed; });
    w.SetImagePivotZoom(DPoint(300, 200), 0.5, true);
    w.SetImagePivotZoom(DPoint(320, 220), 0.75, true);
    EXPECT_EQ(zoomed, 0); // merged until the event loop runs
    WindowFixture::settle();
    EXPECT_EQ(zoomed, 1);
    EXPECT_DOUBLE_EQ(slave->View().ImageZoom(), 1.5);
    EXPECT_NEAR(slave->View().Pivot().x, f.master()->View().Pivot().x / 2, 0.5);
    EXPECT_NEAR(slave->View().Pivot().y, f.master()->View().Pivot().y / 2, 0.5);

    // Back to one view.
    w.SetSplitMode(SplitModeSingle, SplitLeftRight);
    WindowFixture::settle();
    EXPECT_FALSE(slave->isVisible());
    EXPECT_FALSE(w.Layout()->SplitterLine()->isVisible());
}

TEST(ImageWindowGL, SplitViewShowsOneContinuousImageAndTheSplitterDrags)
{
    WindowFixture f;
    ImageWindowWidget& w = *f.window;
    w.SetSplitMode(SplitModeSplit, SplitLeftRight);
    GPU::FastViewport* slave = w.SlaveViewport();
    ASSERT_NE(slave, nullptr);
    slave->SetBaseImage(TestPicture(800, 600));
    WindowFixture::settle();
    w.SetImagePivotZoom(DPoint(400, 300), 1.0, true);
    WindowFixture::settle();
    // The two halves continue each other: the image point at the slave's
    // right edge is the one just left of the master's left edge.
    const double slaveRight = slave->View().Viewport2Image(DPoint(slave->width(), 0)).x;
    const double masterLeft = f.master()->View().Viewport2Image(DPoint(0, 0)).x;
    EXPECT_NEAR(masterLeft - slaveRight, 0.0, 1.0);
    EXPECT_NEAR(w.ImagePivot().x, 400, 1e-9);

    // Drag the splitter with the mouse to a quarter of the area.
    QFrame* line = w.Layout()->SplitterLine();
    ASSERT_TRUE(line->isVisible());
    const IRect area = w.Layout()->Area();
    QTest::mousePress(line, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
    const QPoint target = line->mapFrom(&w, QPoint(area.left + (area.width() - 3) / 4 + 1, 100));
    QMouseEvent move(QEvent::MouseMove, target, line->mapToGlobal(target), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(line, &move);
    // The line has moved with the drag: the same window point, from it.
    QTest::mouseRelease(line, Qt::LeftButton, Qt::NoModifier,
                        line->mapFrom(&w, QPoint(area.left + (area.width() - 3) / 4 + 1, 100)));
    WindowFixture::settle();
    EXPECT_NEAR(f.multi()->DivideFactor(), 0.75, 0.01);
    EXPECT_NEAR(slave->width(), (area.width() - 3) * 0.25, 1.5);
    // Past the edge it stops at a tenth.
    QTest::mousePress(line, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
    const QPoint far = line->mapFrom(&w, QPoint(area.left - 50, 100));
    QTest::mouseRelease(line, Qt::LeftButton, Qt::NoModifier, far);
    EXPECT_NEAR(f.multi()->DivideFactor(), 0.9, 1e-9);
    // A double click sets exactly a half; the same factor again does nothing.
    QTest::mouseDClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(1, 5));
    EXPECT_DOUBLE_EQ(f.multi()->DivideFactor(), 0.5);
    // Swapping turns 0.7 into 0.3 and keeps the divider in place.
    w.Layout()->SetDivideFactor(0.7);
    WindowFixture::settle();
    const int dividerX = line->geometry().left();
    w.SetSplitSwapped(true);
    WindowFixture::settle();
    EXPECT_NEAR(f.multi()->DivideFactor(), 0.3, 1e-9);
    EXPECT_EQ(line->geometry().left(), dividerX);
    // In split mode with the direction across, the zoom reported is the
    // vertical scale.
    EXPECT_DOUBLE_EQ(f.multi()->ImageZoom(), f.master()->View().ImageScale().y);
}

TEST(ImageWindowGL, TabbedModeShowsOneViewAndPressToCompare)
{
    WindowFixture f;
    ImageWindowWidget& w = *f.window;
    w.SetSplitMode(SplitModeTabbed, SplitLeftRight);
    WindowFixture::settle();
    GPU::FastViewport* slave = w.SlaveViewport();
    ASSERT_NE(slave, nullptr);
    slave->SetBaseImage(TestPicture(800, 600));
    EXPECT_TRUE(w.Layout()->TabButton(0)->isVisible());
    EXPECT_TRUE(w.Layout()->TabButton(1)->isVisible());
    // The Before tab (index 1) stands left unless swapped; the bar is the
    // button height plus one.
    EXPECT_LT(w.Layout()->TabButton(1)->geometry().left(), w.Layout()->TabButton(0)->geometry().left());
    EXPECT_EQ(f.master()->geometry().top(), w.Layout()->TabButton(0)->geometry().bottom() + 1 + 1);
    EXPECT_EQ(w.Layout()->TabButton(0)->text(), QStringLiteral("After"));
    EXPECT_EQ(w.Layout()->TabButton(1)->text(), QStringLiteral("Before"));

    int changed = -1;
    QObject::connect(&w, &ImageWindowWidget::SplitTabbedIndexChanged, [&](int i) { changed = i; });
    QTest::mouseClick(w.Layout()->TabButton(1), Qt::LeftButton);
    WindowFixture::settle();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(w.ActiveViewportIndex(), SplitIndexSlave);
    EXPECT_TRUE(slave->isVisible());
    EXPECT_FALSE(f.master()->isVisible());

    // Press-to-compare: a left press shows the other tab until the release.
    w.SetMouseAutoSwitchTabs(true);
    QTest::mousePress(slave, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(w.TabSwitchState(), 1);
    EXPECT_EQ(w.SplitTabbedIndex(), SplitIndexMaster);
    {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::LeftButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        EXPECT_TRUE(w.eventFilter(f.master(), &e)); // the wheel is swallowed meanwhile
    }
    QTest::mouseRelease(f.master(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(w.TabSwitchState(), 0);
    EXPECT_EQ(w.SplitTabbedIndex(), SplitIndexSlave);
}

namespace {

// Hands a left-button release to the application's native event filters
// as the xcb platform does (a core ButtonRelease of button 1); true when
// a filter took it.
bool deliverLeftRelease()
{
    std::uint8_t event[36] = {};
    event[0] = XCB_BUTTON_RELEASE;
    event[1] = 1;
    long result = 0;
    return QAbstractEventDispatcher::instance()->filterNativeEvent("xcb_generic_event_t", event, &result);
}

} // namespace

// A press-to-compare asks to be told of the release even where Qt does not
// deliver it (outside the application, say): the release the catcher takes
// switches the view back; later releases reach Qt; a window that is gone
// before the release is left alone.
TEST(ImageWindowGL, PressToCompareCatchesTheReleaseQtMayNotDeliver)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the catcher takes xcb events";
    {
        WindowFixture f;
        ImageWindowWidget& w = *f.window;
        w.SetSplitMode(SplitModeTabbed, SplitLeftRight);
        WindowFixture::settle();
        GPU::FastViewport* slave = w.SlaveViewport();
        ASSERT_NE(slave, nullptr);
        slave->SetBaseImage(TestPicture(800, 600));
        QTest::mouseClick(w.Layout()->TabButton(1), Qt::LeftButton);
        WindowFixture::settle();
        ASSERT_EQ(w.SplitTabbedIndex(), SplitIndexSlave);
        w.SetMouseAutoSwitchTabs(true);

        // Releases made by QTest do not pass the X server: a catcher left
        // armed by an earlier compare is disarmed by a release first.
        if (Nuvel::GUI::mouse_release_armed())
            deliverLeftRelease();
        ASSERT_FALSE(Nuvel::GUI::mouse_release_armed());
        QTest::mousePress(slave, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        EXPECT_EQ(w.TabSwitchState(), 1);
        EXPECT_EQ(w.SplitTabbedIndex(), SplitIndexMaster);
        EXPECT_TRUE(Nuvel::GUI::mouse_release_armed());
        // The release never reaches Qt: the catcher takes it.
        EXPECT_TRUE(deliverLeftRelease());
        EXPECT_EQ(w.TabSwitchState(), 0);
        EXPECT_EQ(w.SplitTabbedIndex(), SplitIndexSlave);
        EXPECT_FALSE(Nuvel::GUI::mouse_release_armed());
        EXPECT_FALSE(deliverLeftRelease());

        // A double click that starts the compare arms the catcher too.
        CorvantaTest::settle(QApplication::doubleClickInterval() + 50);
        {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(50, 50), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(slave, &dbl);
        }
        EXPECT_EQ(w.TabSwitchState(), 1);
        EXPECT_EQ(w.SplitTabbedIndex(), SplitIndexMaster);
        EXPECT_TRUE(Nuvel::GUI::mouse_release_armed());
        EXPECT_TRUE(deliverLeftRelease());
        EXPECT_EQ(w.TabSwitchState(), 0);
        EXPECT_EQ(w.SplitTabbedIndex(), SplitIndexSlave);
        EXPECT_FALSE(Nuvel::GUI::mouse_release_armed());

        // Armed again (past the double-click time, else the press counts as
        // a double click), then the window goes before the release.
        CorvantaTest::settle(QApplication::doubleClickInterval() + 50);
        QTest::mousePress(slave, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        EXPECT_TRUE(Nuvel::GUI::mouse_release_armed());
    }
    EXPECT_TRUE(deliverLeftRelease());
    EXPECT_FALSE(Nuvel::GUI::mouse_release_armed());
}

} // namespace

namespace {

TEST(ImageWindowGL, PopupMenuHidesTheToolCursorAndClosingShowsIt)
{
    RecordingTool tool;
    WindowFixture f;
    f.window->SetTool(&tool);
    QCursor::setPos(f.master()->mapToGlobal(QPoint(100, 100)));
    WindowFixture::settle();
    tool.log.clear();
    QMenu menu;
    menu.addAction(QStringLiteral("one"));
    menu.popup(f.master()->mapToGlobal(QPoint(300, 300)));
    WindowFixture::settle();
    EXPECT_EQ(f.window->PopupCount(), 1);
    EXPECT_TRUE(tool.has("cursor 2"));
    menu.hide();
    WindowFixture::settle();
    EXPECT_EQ(f.window->PopupCount(), 0);
    if (f.master()->rect().contains(f.master()->mapFromGlobal(QCursor::pos()))) {
        EXPECT_TRUE(tool.has("cursor 1"));
    }
    f.window->SetTool(nullptr);
}

TEST(ImageWindowGL, LeavingDuringALeftDragReportsTheLeaveAfterTheRelease)
{
    RecordingTool tool;
    tool.consume = false;
    WindowFixture f;
    f.window->SetTool(&tool);
    GPU::FastViewport* vp = f.master();
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    tool.log.clear();
    QEvent leave(QEvent::Leave);
    f.window->eventFilter(vp, &leave);
    EXPECT_EQ(tool.count("leave"), 0); // held back during the drag
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(-20, 40), QPointF(vp->mapToGlobal(QPoint(-20, 40))),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    f.window->eventFilter(vp, &release);
    ASSERT_EQ(tool.log.size(), 2u);
    EXPECT_EQ(tool.log[0], "release -20,40 b0 m0");
    EXPECT_EQ(tool.log[1], "leave");
    f.window->SetTool(nullptr);
}

TEST(ImageWindowGL, MiddlePressOnTheSplitterIsSwallowed)
{
    WindowFixture f;
    f.window->SetSplitMode(SplitModeSplit, SplitLeftRight);
    WindowFixture::settle();
    QFrame* line = f.window->Layout()->SplitterLine();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 5), QPointF(line->mapToGlobal(QPoint(1, 5))),
                      Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
    EXPECT_TRUE(f.window->eventFilter(line, &press));
    EXPECT_FALSE(f.window->Layout()->IsDraggingSplitter());
    EXPECT_DOUBLE_EQ(f.multi()->DivideFactor(), 0.5);
    // Outside the split mode the line's events are not the window's.
    f.window->SetSplitMode(SplitModeSideBySide, SplitLeftRight);
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(1, 5), QPointF(line->mapToGlobal(QPoint(1, 5))),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(f.window->eventFilter(line, &left));
}

TEST(ImageWindowGL, ProgressWidgetShowsAfterItsDelayOverTheView)
{
    WindowFixture f;
    QLabel progress(QStringLiteral("Working"));
    f.window->SetProgressWidget(&progress, 50);
    EXPECT_EQ(f.window->ProgressWidget(), &progress);
    EXPECT_FALSE(progress.isVisible());
    WindowFixture::settle(120);
    EXPECT_TRUE(progress.isVisible());
    NativeWindowWidget* holder = f.window->Layout()->ProgressHolder();
    ASSERT_NE(holder, nullptr);
    const IRect area = f.window->Layout()->Area();
    EXPECT_EQ(holder->geometry().topLeft(), QPoint(area.left, area.top));
    EXPECT_EQ(holder->width(), area.width());
    EXPECT_GE(holder->height(), 24);
    f.window->SetProgressWidget(nullptr, 0);
    EXPECT_EQ(f.window->ProgressWidget(), nullptr);
    EXPECT_FALSE(progress.isVisible());

    // A widget that sits in another widget's layout is refused.
    QWidget other;
    auto* layout = new QVBoxLayout(&other);
    auto* inLayout = new QLabel(QStringLiteral("busy"));
    layout->addWidget(inLayout);
    f.window->SetProgressWidget(inLayout, 0);
    EXPECT_EQ(f.window->ProgressWidget(), nullptr);
}

TEST(ImageWindowGL, AddonStripTakesTheBottom)
{
    WindowFixture f;
    auto* addon = new QLabel(QStringLiteral("addon"));
    addon->setFixedHeight(30);
    f.window->SetAddonWidget(addon);
    WindowFixture::settle();
    EXPECT_EQ(addon->parentWidget(), f.window.get());
    EXPECT_TRUE(addon->isVisible());
    EXPECT_EQ(addon->geometry().bottom(), f.window->height() - 1);
    EXPECT_LT(f.window->Layout()->HorizontalScrollBar()->geometry().bottom(), addon->geometry().top());
    EXPECT_EQ(f.window->AddonWidget(), addon);
}

TEST(ImageWindowGL, ColoursGoToBothViewports)
{
    WindowFixture f;
    f.window->SetSplitMode(SplitModeSideBySide, SplitLeftRight);
    f.window->SetBgrColor(QColor(10, 20, 30));
    f.window->SetSchemeMaskColor(QColor(0, 0, 255, 100));
    EXPECT_EQ(f.master()->BackgroundColour(), QColor(10, 20, 30));
    EXPECT_EQ(f.window->SlaveViewport()->BackgroundColour(), QColor(10, 20, 30));
    EXPECT_EQ(f.window->SlaveViewport()->MaskColour(), QColor(0, 0, 255, 100));
    EXPECT_EQ(f.window->BgrColor(), QColor(10, 20, 30));
    EXPECT_EQ(f.window->SchemeMaskColor(), QColor(0, 0, 255, 100));
}

} // namespace

namespace {

TEST(ImageWindowGL, SchemeQueriesReadTheMasterViewport)
{
    WindowFixture f;
    // Before anything is set, the answers are the viewport's own defaults.
    SpecialScheme protect, ants;
    f.window->GetSchemeProtect(protect);
    f.window->GetSchemeAnts(ants);
    SpecialScheme expected;
    f.master()->Schemes().GetSchemeProtect(expected);
    EXPECT_EQ(protect, expected);
    EXPECT_EQ(protect, SpecialScheme(QColor(240, 240, 200), QColor(15, 15, 15), 4));
    f.master()->Schemes().GetSchemeAnts(expected);
    EXPECT_EQ(ants, expected);

    // A scheme set on the master directly is what the window reports.
    const SpecialScheme chess(QColor(1, 2, 3), QColor(4, 5, 6), 12);
    f.master()->SetChessboard(chess.first, chess.second, chess.size);
    SpecialScheme transparent;
    f.window->GetSchemeTransparent(transparent);
    EXPECT_EQ(transparent, chess);

    // And the window's setters reach both viewports.
    f.window->SetSplitMode(SplitModeSideBySide, SplitLeftRight);
    const SpecialScheme stripes(QColor(9, 9, 9), QColor(200, 100, 0), 6);
    f.window->SetSchemeAnts(stripes);
    f.window->GetSchemeAnts(ants);
    EXPECT_EQ(ants, stripes);
    f.window->SlaveViewport()->Schemes().GetSchemeAnts(ants);
    EXPECT_EQ(ants, stripes);
}

} // namespace

// A right click on the splitter offers the divider's five shares; each
// entry, chosen, sets its own share.
TEST(ImageWindowGL, TheDividerMenuOffersEachShare)
{
    WindowFixture f;
    ImageWindowWidget& w = *f.window;
    w.SetSplitMode(SplitModeSplit, SplitLeftRight);
    WindowFixture::settle();
    QFrame* line = w.Layout()->SplitterLine();
    ASSERT_TRUE(line->isVisible());
    const int shares[] = {25, 33, 50, 66, 75};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(shares[i]);
        QStringList texts;
        QList<int> data;
        // The menu runs its own loop: a timer picks the entry once it shows.
        QTimer pick;
        pick.setInterval(10);
        QObject::connect(&pick, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            pick.stop();
            for (QAction* a : menu->actions()) {
                texts << a->text();
                data << a->data().toInt();
            }
            menu->actions().at(i)->trigger();
            menu->close();
        });
        pick.start();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 5), line->mapToGlobal(QPoint(1, 5)), Qt::RightButton,
                          Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(line, &press);
        WindowFixture::settle();
        EXPECT_EQ(texts, QStringList({"25%", "33%", "50%", "66%", "75%"}));
        EXPECT_EQ(data, QList<int>({25, 33, 50, 66, 75}));
        EXPECT_DOUBLE_EQ(f.multi()->DivideFactor(), shares[i] / 100.0);
    }
}

// Each tab shows its own view when clicked: the Before tab the slave, the
// After tab the master again.
TEST(ImageWindowGL, EachTabShowsItsOwnView)
{
    WindowFixture f;
    ImageWindowWidget& w = *f.window;
    w.SetSplitMode(SplitModeTabbed, SplitLeftRight);
    WindowFixture::settle();
    GPU::FastViewport* slave = w.SlaveViewport();
    ASSERT_NE(slave, nullptr);
    slave->SetBaseImage(TestPicture(800, 600));
    int changed = -1;
    QObject::connect(&w, &ImageWindowWidget::SplitTabbedIndexChanged, [&](int i) { changed = i; });
    for (int tab : {1, 0, 1, 0}) {
        SCOPED_TRACE(tab);
        changed = -1;
        QTest::mouseClick(w.Layout()->TabButton(tab), Qt::LeftButton);
        WindowFixture::settle();
        EXPECT_EQ(changed, tab);
        EXPECT_EQ(w.SplitTabbedIndex(), tab == 1 ? SplitIndexSlave : SplitIndexMaster);
        EXPECT_EQ(slave->isVisible(), tab == 1);
        EXPECT_EQ(f.master()->isVisible(), tab == 0);
        // The shown view's tab alone is bold.
        EXPECT_EQ(w.Layout()->TabButton(tab)->font().weight(), QFont::Bold);
        EXPECT_EQ(w.Layout()->TabButton(1 - tab)->font().weight(), QFont::Normal);
    }
}
