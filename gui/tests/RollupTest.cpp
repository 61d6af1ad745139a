// The roll-up box and the roll-up bar: heights, states and their signals,
// the hover popup, outer controls and the header's skin colours.
#include "GuiTestSupport.h"
#include "gui/RollupBar.h"
#include "gui/RollupBox.h"
#include "style/Skin.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using Nuvel::GUI::RollupBar;
using Nuvel::GUI::RollupBox;

// The height is given as a minimum, which is what the box measures. The widget has no parent; the
// box or bar that receives it takes it over. The name matters too, because content called
// "mainNavigator" makes a box expand and collapse without animation.
QWidget* contentOfHeight(int minimumHeight, char const* name = "content")
{
    auto* w = new QWidget;
    w->setObjectName(QLatin1String(name));
    w->setMinimumHeight(minimumHeight);
    return w;
}

// Objects passed to deleteLater() wait for an event loop, and none runs here. Sending the
// DeferredDelete events by hand destroys them now, so that a QPointer can show whether a widget
// was really given up for deletion.
void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Header 18, body margins 3 + 3.
int const kHeader = 18;
// An expanded box is header + content minimum + margins high; with content of 100 that makes 18 +
// 100 + 6 = 124.
int const kMargins = 6;

TEST(RollupBox, StartsCollapsedAtTheHeaderHeight)
{
    RollupBox box;
    EXPECT_FALSE(box.isExpanded());
    EXPECT_TRUE(box.isAnimated());
    EXPECT_EQ(box.min_height(), kHeader);
    EXPECT_EQ(box.max_height(), kHeader);
    // Minimum and maximum are equal, which pins the height so that no surrounding layout can
    // stretch or squeeze the box.
    EXPECT_EQ(box.minimumHeight(), kHeader);
    EXPECT_EQ(box.maximumHeight(), kHeader);
    EXPECT_TRUE(box.expandButton()->isCheckable());
    EXPECT_FALSE(box.expandButton()->isChecked());
    // The box isn't shown in this test, so isVisible() would be false for every child. isHidden()
    // tells whether the button itself was hidden.
    EXPECT_TRUE(box.menuButton()->isHidden());
    EXPECT_EQ(box.header()->objectName(), QLatin1String("__RollupHeader__"));
    EXPECT_EQ(box.animation()->easingCurve().type(), QEasingCurve::InQuint);
    EXPECT_EQ(box.animation()->duration(), 250);
    EXPECT_FALSE(box.expandButton()->icon().isNull());
}

// One call of setExpanded(expand, animate) from a given start state. expectAnimated differs from
// animate where the state doesn't change or where the content is the navigator, since both are
// applied at once.
struct ExpandCase {
    char const* what;
    bool startExpanded;
    bool expand;
    bool animate;
    bool navigator;
    bool expectAnimated;
};

class RollupBoxExpand : public ::testing::TestWithParam<ExpandCase> {};

// Whatever the case, expandChanged comes exactly once, even when the state stays the same, and it
// carries the new state and whether an animation was started. expandClicked stays silent, because
// the change comes from code and not from a click.
TEST_P(RollupBoxExpand, SetsHeightAndReports)
{
    ExpandCase const& c = GetParam();
    RollupBox box;
    box.setContent(contentOfHeight(100, c.navigator ? "mainNavigator" : "content"));
    // The start state is set without animation and before the spies exist, so its own signal isn't
    // counted.
    box.setExpanded(c.startExpanded, false);
    QSignalSpy changed(&box, &RollupBox::expandChanged);
    QSignalSpy clicked(&box, &RollupBox::expandClicked);
    box.setExpanded(c.expand, c.animate);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toBool(), c.expand);
    EXPECT_EQ(changed[0][1].toBool(), c.expectAnimated);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(box.expandButton()->isChecked(), c.expand);
    int const end = c.expand ? kHeader + 100 + kMargins : kHeader;
    if (c.expectAnimated) {
        // The animation runs over the box height: 18 to 124 when expanding and 124 to 18 when
        // collapsing.
        EXPECT_EQ(box.animation()->state(), QAbstractAnimation::Running);
        EXPECT_EQ(box.animation()->startValue().toInt(), c.expand ? kHeader : kHeader + 100 + kMargins);
        EXPECT_EQ(box.animation()->endValue().toInt(), end);
        // The macro returns as soon as the animation stops, normally after about 250 ms. The 60
        // seconds are just an upper limit for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(box.animation()->state(), QAbstractAnimation::Stopped, 60000);
    } else {
        EXPECT_NE(box.animation()->state(), QAbstractAnimation::Running);
    }
    EXPECT_EQ(box.height(), end);
    EXPECT_EQ(box.minimumHeight(), end);
    // The navigator is hidden outright while the box is collapsed, besides being cut off by the
    // height.
    if (c.navigator) {
        EXPECT_EQ(box.content()->isHidden(), !c.expand);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RollupBoxExpand,
    ::testing::Values(ExpandCase{"expand at once", false, true, false, false, false},
                      ExpandCase{"expand animated", false, true, true, false, true},
                      ExpandCase{"collapse animated", true, false, true, false, true},
                      ExpandCase{"same state", true, true, true, false, false},
                      ExpandCase{"same state collapsed", false, false, true, false, false},
                      ExpandCase{"navigator expands at once", false, true, true, true, false},
                      ExpandCase{"navigator collapses at once", true, false, true, true, false}));

// Content that is replaced is taken out of the box at once but destroyed later, unless the second
// argument of setContent() is false. The height follows each new content without another
// setExpanded().
TEST(RollupBox, ReplacingTheContentWhileExpandedResizes)
{
    RollupBox box;
    // The QPointer turns null when the widget is destroyed, so the test can ask about it
    // afterwards without touching freed memory.
    QPointer<QWidget> first = contentOfHeight(50);
    box.setContent(first);
    box.setExpanded(true, false);
    EXPECT_EQ(box.height(), kHeader + 50 + kMargins);
    box.setContent(contentOfHeight(80));
    EXPECT_EQ(box.height(), kHeader + 80 + kMargins);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_TRUE(first->isHidden());
    deleteLaterNow();
    EXPECT_FALSE(first); // deleted later

    QPointer<QWidget> kept = box.content();
    // With false the old content is detached and left to the caller. It survives the deferred
    // deletes, has no parent, and must therefore be deleted here by hand.
    box.setContent(contentOfHeight(20), false);
    deleteLaterNow();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parent(), nullptr);
    delete kept.data();
    EXPECT_EQ(box.height(), kHeader + 20 + kMargins);
    // The content sits on the body's contents rectangle.
    box.setAttribute(Qt::WA_DontShowOnScreen);
    // Showing the box makes the layout settle before the geometry is compared. The attribute set
    // above keeps the window off the screen.
    box.show();
    EXPECT_EQ(box.content()->geometry(), box.body()->contentsRect());
}

TEST(RollupBox, ContentResizedWhileExpandedRefitsTheBox)
{
    RollupBox box;
    QWidget* content = contentOfHeight(40);
    box.setContent(content);
    box.setExpanded(true, false);
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    // The box goes by the content's minimum height, not its actual one: the result is 18 + 70 + 6
    // = 94, although the content is then resized to 71.
    content->setMinimumHeight(70);
    content->resize(content->width(), 71);
    EXPECT_EQ(box.height(), kHeader + 70 + kMargins);
}

TEST(RollupBox, ChildAddedByOtherMeansBecomesTheContent)
{
    RollupBox box;
    QPointer<QWidget> old = contentOfHeight(10);
    box.setContent(old);
    // Giving the box as parent bypasses setContent(). The box hears of the child while QWidget's
    // constructor is still running, before the object is a complete QLabel, so events are
    // processed before the result is checked.
    auto* label = new QLabel(QStringLiteral("added"), &box);
    QCoreApplication::processEvents();
    EXPECT_EQ(box.content(), label);
    // The adopted widget is moved from the box itself into its body, and the previous content is
    // deleted later, just as with setContent().
    EXPECT_EQ(label->parent(), box.body());
    deleteLaterNow();
    EXPECT_FALSE(old);
}

TEST(RollupBox, ExpanderAndHeaderClicksToggle)
{
    RollupBox box;
    // Without animation each click has its full effect on the height before the next line runs.
    box.setAnimated(false);
    box.setContent(contentOfHeight(30));
    box.setAttribute(Qt::WA_DontShowOnScreen);
    box.show();
    QSignalSpy changed(&box, &RollupBox::expandChanged);
    QSignalSpy clicked(&box, &RollupBox::expandClicked);
    box.expandButton()->click();
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_TRUE(clicked[0][0].toBool());
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toBool(), true);
    EXPECT_EQ(changed[0][1].toBool(), false);
    EXPECT_EQ(box.height(), kHeader + 30 + kMargins);

    // A release alone is enough for the header to toggle; no press is sent before it.
    // expandClicked carries the new state, here false, as the click before had expanded the box.
    QTest::mouseRelease(box.header(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 9));
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_FALSE(clicked[1][0].toBool());
    EXPECT_FALSE(box.isExpanded());
    EXPECT_FALSE(box.expandButton()->isChecked());
    EXPECT_EQ(box.height(), kHeader);

    // A disabled header ignores the click, so the count of 2 from the clicks before must not grow.
    box.header()->setEnabled(false);
    QTest::mouseRelease(box.header(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 9));
    EXPECT_EQ(clicked.count(), 2);
    // A right button does nothing either.
    box.header()->setEnabled(true);
    QTest::mouseRelease(box.header(), Qt::RightButton, Qt::NoModifier, QPoint(40, 9));
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_FALSE(box.isExpanded());
}

// The header's gradient from the skin colours 50..52, in both skins.
class RollupBoxSkin : public ::testing::TestWithParam<char const*> {};

TEST_P(RollupBoxSkin, HeaderShowsTheSkinGradient)
{
    using namespace Nuvel::Style::Skin;
    GuiTest::useSkin(GetParam());
    RollupBox box;
    box.setText(QStringLiteral("Box"));
    box.resize(200, kHeader);
    QColor const top = getColor(RollupHeaderColor0, QColor(224, 224, 224));
    QColor const bottom = getColor(RollupHeaderColor2, QColor(200, 200, 200));
    // The style sheet must name the skin's top colour at stop 0.00, which ties the header to the
    // skin before any pixel is compared.
    EXPECT_TRUE(box.header()->styleSheet().contains(
        QStringLiteral("stop: 0.00 rgb(%1,%2,%3)").arg(top.red()).arg(top.green()).arg(top.blue())));
    QImage const image = GuiTest::grabImage(box);
    // Away from the title and the buttons: the first row is the top
    // colour, the last row the bottom colour, within the gradient's step.
    auto near = [](QColor a, QColor b) {
        // Pixel rows fall slightly inside the ends of the gradient. From 224 to 200 over 18 rows a
        // channel changes by about 1.3 a row, so a difference of up to 3 is accepted.
        return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
               std::abs(a.blue() - b.blue()) <= 3;
    };
    EXPECT_TRUE(near(QColor(image.pixel(120, 0)), top)) << QColor(image.pixel(120, 0)).name().toStdString();
    EXPECT_TRUE(near(QColor(image.pixel(120, kHeader - 1)), bottom))
        << QColor(image.pixel(120, kHeader - 1)).name().toStdString();
    // The skin belongs to the application, not to the box, so it is set back for the tests that
    // follow.
    GuiTest::useSkin("NuvelStyle");
}

INSTANTIATE_TEST_SUITE_P(Skins, RollupBoxSkin, ::testing::Values("NuvelStyle", "DarkStyle"));

// The box exists before the skin changes, so it has to rebuild its style sheet on its own. Going
// back to the first skin must give exactly the first text again.
TEST(RollupBox, SkinChangeRebuildsTheHeaderColours)
{
    using namespace Nuvel::Style::Skin;
    GuiTest::useSkin("NuvelStyle");
    RollupBox box;
    QString const light = box.header()->styleSheet();
    GuiTest::useSkin("DarkStyle");
    QColor const dark = getColor(RollupHeaderColor1, QColor(215, 215, 215));
    EXPECT_TRUE(box.header()->styleSheet().contains(
        QStringLiteral("stop: 0.50 rgb(%1,%2,%3)").arg(dark.red()).arg(dark.green()).arg(dark.blue())));
    EXPECT_NE(box.header()->styleSheet(), light);
    GuiTest::useSkin("NuvelStyle");
    EXPECT_EQ(box.header()->styleSheet(), light);
}

// ---- RollupBar ----

// A main window stand-in with a bar of one content widget.
struct BarWindow {
    // The bar is a child of the window and takes over the contents, so destroying the window
    // destroys them all. Bars at the sides are made tall (150 x 200), those at the top and bottom
    // wide (300 x 110).
    explicit BarWindow(Qt::ToolBarArea area)
    {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(400, 300);
        contents = new QWidget;
        // This size comes back in the popup tests, where the popup is 120 wide beside a side bar
        // and 90 high beside a top or bottom bar.
        contents->setMinimumSize(120, 90);
        bar = new RollupBar(&window, area, contents);
        bar->setGeometry(area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea ? QRect(10, 20, 150, 200)
                                                                                        : QRect(10, 20, 300, 110));
        window.show();
        // Hovering starts the popup timer only in an active window, so the tests need this window
        // to be the active one.
        QApplication::setActiveWindow(&window);
    }
    // Sends the event straight to the bar, so hovering can be tested wherever the real pointer is.
    // sendEvent() returns after the bar has handled it, and the timer can be checked right away.
    void enter()
    {
        QEvent e(QEvent::Enter);
        QApplication::sendEvent(bar, &e);
    }
    QWidget window;
    // Valid until the bar is given other contents, which deletes this widget later.
    QWidget* contents;
    RollupBar* bar;
};

// Icons can't be compared with each other, so both sides become images. They are converted to one
// format because images of different formats don't count as equal.
QImage iconImage(QIcon const& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage arrow(char const* side)
{
    return QImage(QStringLiteral(":/png/expand_to_") + QLatin1String(side) + QStringLiteral(".png"))
        .convertToFormat(QImage::Format_ARGB32);
}

// While expanded the arrow points to the edge where the bar is docked, the way it will fold; while
// collapsed it points the opposite way.
struct AreaCase {
    Qt::ToolBarArea area;
    QBoxLayout::Direction direction;
    char const* expandedIcon;
    char const* collapsedIcon;
    QSizePolicy::Policy horizontal;
};

class RollupBarArea : public ::testing::TestWithParam<AreaCase> {};

TEST_P(RollupBarArea, ButtonSitsAtTheDockedEdgeWithItsArrow)
{
    AreaCase const& c = GetParam();
    BarWindow w(c.area);
    auto* layout = qobject_cast<QBoxLayout*>(w.bar->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->direction(), c.direction);
    // The button is the first layout item for every area, and the layout direction alone moves it
    // to the docked edge. RightToLeft, for example, puts item 0 at the right.
    EXPECT_EQ(layout->itemAt(0)->widget(), w.bar->rollupButton());
    EXPECT_EQ(w.bar->rollupButton()->sizePolicy().horizontalPolicy(), c.horizontal);
    EXPECT_EQ(w.bar->rollupButton()->objectName(), QLatin1String("rollupBtn"));
    EXPECT_EQ(iconImage(w.bar->rollupButton()->icon()), arrow(c.expandedIcon));
    w.bar->setExpanded(false);
    EXPECT_EQ(iconImage(w.bar->rollupButton()->icon()), arrow(c.collapsedIcon));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, RollupBarArea,
    ::testing::Values(AreaCase{Qt::LeftToolBarArea, QBoxLayout::LeftToRight, "left", "right", QSizePolicy::Fixed},
                      AreaCase{Qt::RightToolBarArea, QBoxLayout::RightToLeft, "right", "left", QSizePolicy::Fixed},
                      AreaCase{Qt::TopToolBarArea, QBoxLayout::TopToBottom, "top", "bottom",
                               QSizePolicy::Expanding},
                      AreaCase{Qt::BottomToolBarArea, QBoxLayout::BottomToTop, "bottom", "top",
                               QSizePolicy::Expanding}));

// Folding the bar with its own button leaves the pointer over it, and the next enter event would
// pop the contents up again. A skip count, static and so shared between bars, swallows that one
// event.
TEST(RollupBar, CollapseHidesTheContentsAndSkipsOneHover)
{
    BarWindow w(Qt::LeftToolBarArea);
    QSignalSpy changed(w.bar, &RollupBar::expandChanged);
    w.bar->rollupButton()->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FALSE(changed[0][0].toBool());
    EXPECT_TRUE(w.contents->isHidden());
    EXPECT_EQ(RollupBar::hoverSkipCount(), 1);
    w.enter(); // the pointer is still over the bar: no popup
    EXPECT_FALSE(w.bar->showTimer().isActive());
    EXPECT_EQ(RollupBar::hoverSkipCount(), 0);
    w.enter(); // the next hover pops up after 250 ms
    EXPECT_TRUE(w.bar->showTimer().isActive());
    EXPECT_EQ(w.bar->showTimer().interval(), 250);
    QTRY_VERIFY_WITH_TIMEOUT(w.bar->popupFrame()->isVisible(), 60000);
    // The popup borrows the contents: they are moved from the bar into the frame, not copied, and
    // are visible again there.
    EXPECT_EQ(w.contents->parentWidget(), w.bar->popupFrame());
    EXPECT_FALSE(w.contents->isHidden());
}

TEST(RollupBar, HoverInAnInactiveWindowNeverPopsUp)
{
    BarWindow w(Qt::LeftToolBarArea);
    w.bar->setExpanded(false);
    // A second window takes over the activation, so the bar's own window becomes inactive.
    QWidget other;
    other.setAttribute(Qt::WA_DontShowOnScreen);
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_FALSE(w.window.isActiveWindow());
    for (int i = 0; i < 3; ++i)
        w.enter();
    EXPECT_FALSE(w.bar->showTimer().isActive());
    // Enter events in an inactive window are dropped before the skip is used up, so after three of
    // them the skip from the collapse is still there.
    EXPECT_EQ(RollupBar::hoverSkipCount(), 1);
}

// The expected place is a function because the size of the collapsed bar is known only once the
// bar has been laid out. The lambdas capture nothing and so convert to plain function pointers.
struct PopupCase {
    Qt::ToolBarArea area;
    // With an outer control the popup covers the bar's own place instead of lying beside it. For a
    // left bar the popup's x is then 0 rather than W.
    bool outer;
    // Expected rectangle in bar coordinates from the collapsed bar's size
    // (W x H); the contents' size hint is 120 x 90.
    QRect (*expected)(int W, int H);
};

class RollupBarPopup : public ::testing::TestWithParam<PopupCase> {};

TEST_P(RollupBarPopup, PlacesThePopupBesideOrOverTheBar)
{
    PopupCase const& c = GetParam();
    BarWindow w(c.area);
    // Declared after w and so destroyed first. The button leaves its parent before the window
    // deletes its children, which keeps this stack object from being deleted twice.
    QToolButton outer(&w.window);
    if (c.outer)
        w.bar->setOuterControl(&outer, nullptr);
    w.bar->setExpanded(false);
    // The direct call skips the hover and its 250 ms wait, as only the placement matters here.
    w.bar->showPopup();
    ASSERT_TRUE(w.bar->popupFrame()->isVisible());
    // The popup is a window of its own with a global position, so that position is mapped into the
    // bar's coordinates. For a right bar without outer control x is -120, the popup's full width
    // to the left of the bar.
    QRect const got(w.bar->mapFromGlobal(w.bar->popupFrame()->pos()), w.bar->popupFrame()->size());
    EXPECT_EQ(got, c.expected(w.bar->width(), w.bar->height()));
    // Expanding takes the contents back and hides the popup.
    w.bar->setExpanded(true);
    EXPECT_FALSE(w.bar->popupFrame()->isVisible());
    EXPECT_EQ(w.contents->parentWidget(), w.bar);
    EXPECT_FALSE(w.contents->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    Placements, RollupBarPopup,
    ::testing::Values(PopupCase{Qt::LeftToolBarArea, false, [](int W, int H) { return QRect(W, 0, 120, H); }},
                      PopupCase{Qt::LeftToolBarArea, true, [](int, int H) { return QRect(0, 0, 120, H); }},
                      PopupCase{Qt::RightToolBarArea, false, [](int, int H) { return QRect(-120, 0, 120, H); }},
                      PopupCase{Qt::RightToolBarArea, true, [](int W, int H) { return QRect(W - 120, 0, 120, H); }},
                      PopupCase{Qt::TopToolBarArea, false, [](int W, int H) { return QRect(0, H, W, 90); }},
                      PopupCase{Qt::TopToolBarArea, true, [](int W, int) { return QRect(0, 0, W, 90); }},
                      PopupCase{Qt::BottomToolBarArea, false, [](int W, int) { return QRect(0, -90, W, 90); }},
                      PopupCase{Qt::BottomToolBarArea, true, [](int W, int H) { return QRect(0, H - 90, W, 90); }}));

TEST(RollupBar, PopupIsNotShownWhileExpanded)
{
    BarWindow w(Qt::LeftToolBarArea);
    // While expanded the contents are in place in the bar, so the request to show the popup has no
    // effect.
    w.bar->showPopup();
    EXPECT_FALSE(w.bar->popupFrame()->isVisible());
}

TEST(RollupBar, DisablingRollupWhileCollapsedExpands)
{
    BarWindow w(Qt::LeftToolBarArea);
    w.bar->setExpanded(false);
    QSignalSpy changed(w.bar, &RollupBar::expandChanged);
    // The button that would unfold the bar disappears when rolling up is disabled. A collapsed bar
    // is therefore expanded first, and that change is reported like any other.
    w.bar->setEnableRollup(false);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed[0][0].toBool());
    EXPECT_TRUE(w.bar->isExpanded());
    EXPECT_FALSE(w.contents->isHidden());
    EXPECT_TRUE(w.bar->rollupButton()->isHidden());
    w.bar->setEnableRollup(true);
    EXPECT_FALSE(w.bar->rollupButton()->isHidden());
}

TEST(RollupBar, TwoOuterControlsTakeTurns)
{
    BarWindow w(Qt::LeftToolBarArea);
    QToolButton collapse(&w.window), expand(&w.window);
    // The first control folds the bar and the second unfolds it. The one that can act at the
    // moment is shown and the other hidden. The bar's own button is hidden while expanded and
    // comes back when collapsed.
    w.bar->setOuterControl(&collapse, &expand);
    EXPECT_EQ(collapse.property("nuvelShape").toString(), QLatin1String("None"));
    EXPECT_EQ(iconImage(collapse.icon()), arrow("left"));
    EXPECT_EQ(iconImage(expand.icon()), arrow("right"));
    EXPECT_TRUE(w.bar->rollupButton()->isHidden());
    EXPECT_FALSE(collapse.isHidden());
    EXPECT_TRUE(expand.isHidden());
    QSignalSpy changed(w.bar, &RollupBar::expandChanged);
    // The count is static and may be left over from an earlier bar, so it is compared with its
    // value before the click instead of with 0.
    int const skip = RollupBar::hoverSkipCount();
    collapse.click();
    EXPECT_FALSE(w.bar->isExpanded());
    EXPECT_FALSE(w.bar->rollupButton()->isHidden());
    EXPECT_TRUE(collapse.isHidden());
    EXPECT_FALSE(expand.isHidden());
    EXPECT_EQ(RollupBar::hoverSkipCount(), skip); // only bars without outer controls skip
    expand.click();
    EXPECT_TRUE(w.bar->isExpanded());
    EXPECT_EQ(changed.count(), 2);
    // Replaced controls no longer fold the bar.
    w.bar->setOuterControl(nullptr, nullptr);
    // Once the controls are replaced, a click on the old one has to leave the bar expanded.
    collapse.click();
    EXPECT_TRUE(w.bar->isExpanded());
}

TEST(RollupBar, SingleOuterControlCopiesTheButtonIcon)
{
    BarWindow w(Qt::RightToolBarArea);
    QToolButton both(&w.window);
    // With just the second control given, that one button does both jobs. It stays visible in both
    // states and takes over the arrow that fits the state.
    w.bar->setOuterControl(nullptr, &both);
    EXPECT_EQ(iconImage(both.icon()), arrow("right"));
    both.click();
    EXPECT_FALSE(w.bar->isExpanded());
    EXPECT_EQ(iconImage(both.icon()), arrow("left"));
    EXPECT_FALSE(both.isHidden());
}

TEST(RollupBar, ReplacingTheContentsDeletesTheOldLater)
{
    BarWindow w(Qt::LeftToolBarArea);
    QPointer<QWidget> old = w.contents;
    // Setting the current contents again must be recognised; otherwise the bar would schedule the
    // very widget it keeps for deletion.
    w.bar->setContentsWidget(old); // the same widget: nothing happens
    deleteLaterNow();
    ASSERT_TRUE(old);
    w.bar->setExpanded(false);
    auto* next = new QLabel(QStringLiteral("next"));
    w.bar->setContentsWidget(next);
    EXPECT_EQ(next->parentWidget(), w.bar);
    // New contents take on the bar's present state, so a collapsed bar hides them until it is
    // expanded.
    EXPECT_TRUE(next->isHidden()); // collapsed
    deleteLaterNow();
    EXPECT_FALSE(old);
    w.bar->setExpanded(true);
    EXPECT_FALSE(next->isHidden());
}

TEST(RollupBar, BackgroundsFollowTheState)
{
    BarWindow w(Qt::LeftToolBarArea);
    // Two plain colours, so a single pixel of the button's background brush tells which pixmap is
    // in use.
    QPixmap expanded(4, 4), collapsed(4, 4);
    expanded.fill(Qt::red);
    collapsed.fill(Qt::blue);
    w.bar->setBackgrounds(expanded, collapsed);
    EXPECT_TRUE(w.bar->rollupButton()->autoFillBackground());
    EXPECT_EQ(w.bar->rollupButton()->palette().brush(QPalette::Window).texture().toImage().pixelColor(0, 0),
              QColor(Qt::red));
    w.bar->setExpanded(false);
    EXPECT_EQ(w.bar->rollupButton()->palette().brush(QPalette::Window).texture().toImage().pixelColor(0, 0),
              QColor(Qt::blue));
    // Null pixmaps turn the background off again, and the button stops filling itself.
    w.bar->setBackgrounds(QPixmap(), QPixmap());
    EXPECT_FALSE(w.bar->rollupButton()->autoFillBackground());
}

} // namespace

namespace {

// Status tips and context menus of the popped-up controls reach the bar's
// parent; leaving the popup for elsewhere hides it after 350 ms.
struct Recorder : QObject {
    // Notes the two event types of interest in the order they arrive. Returning false lets every
    // event continue to the watched window.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::StatusTip || e->type() == QEvent::ContextMenu)
            seen << e->type();
        return false;
    }
    QList<QEvent::Type> seen;
};

TEST(RollupBar, PopupPassesStatusTipsOnAndHidesAfterLeaving)
{
    BarWindow w(Qt::LeftToolBarArea);
    w.bar->setExpanded(false);
    w.bar->showPopup();
    ASSERT_TRUE(w.bar->popupFrame()->isVisible());
    Recorder recorder;
    w.window.installEventFilter(&recorder);
    QStatusTipEvent tip(QStringLiteral("tip"));
    // The event is sent to the popup frame but expected at the window, the bar's parent. Delivery
    // is immediate, so the recorder holds both types in the order sent.
    QApplication::sendEvent(w.bar->popupFrame(), &tip);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(1, 1));
    QApplication::sendEvent(w.bar->popupFrame(), &menu);
    EXPECT_EQ(recorder.seen, (QList<QEvent::Type>{QEvent::StatusTip, QEvent::ContextMenu}));

    // The second half needs the frame to be the active popup. The forwarding above has been
    // checked by then, even where the rest is skipped.
    if (QApplication::activePopupWidget() != w.bar->popupFrame())
        GTEST_SKIP() << "the platform makes no active popup";
    // Places the pointer near the window's lower right corner, away from the bar and the popup at
    // its left, so that the leave event agrees with where the pointer is.
    QCursor::setPos(w.window.mapToGlobal(QPoint(390, 290)));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.bar->popupFrame(), &leave);
    EXPECT_TRUE(w.bar->hideTimer().isActive());
    EXPECT_EQ(w.bar->hideTimer().interval(), 350);
    // Coming back before the 350 ms are over cancels the hiding. The second leave below starts the
    // timer afresh, and this time it is allowed to run out.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w.bar->popupFrame(), &enter);
    EXPECT_FALSE(w.bar->hideTimer().isActive());
    QApplication::sendEvent(w.bar->popupFrame(), &leave);
    QTRY_VERIFY_WITH_TIMEOUT(!w.bar->popupFrame()->isVisible(), 60000);
}

} // namespace
