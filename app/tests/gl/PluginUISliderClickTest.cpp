// A switch of a panel clicked right after a wheel notch over one of the
// panel's sliders. The slider reports its value when it has rested after
// the notch, and that report switches the panel on: whichever comes first,
// the report or the click's press or its release, the user's one click
// leaves the switch on (and on a switch that was on, off). Driven through
// the window system's queue as a user's wheel and mouse are; the slider's
// rest is fired by the test at each point of the click, never by the clock.
#include "EditorTestSupport.h"

#include "app/ArtsignPanelUIForm.h"
#include "app/ReportSwitch.h"
#include "app/SurfacePanelUIForm.h"
#include "gui/NuvelParam.h"
#include "gui/PowerParam.h"
#include "gui/SkinnedSlider.h"

#include <QAbstractSlider>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace editortest;

namespace pluginuisliderclicktest {

void deliver()
{
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}

void showPage(PluginUI& w, QWidget* page)
{
    QTabBar* bar = w.ui.tabWidget->tabBar();
    int const index = w.ui.tabWidget->indexOf(page);
    ASSERT_GE(index, 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    settle(50);
}

void mouseAt(QWidget* target, QPoint local, QEvent::Type type)
{
    QWindow* window = target->window()->windowHandle();
    QPoint const global = target->mapToGlobal(local);
    QWindowSystemInterface::handleMouseEvent(window, QPointF(window->mapFromGlobal(global)), QPointF(global),
                                             type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                             Qt::LeftButton, type);
    deliver();
}

// One notch up (down at the maximum) over the middle of `slider`.
void wheelNotch(QAbstractSlider* slider)
{
    QWindow* window = slider->window()->windowHandle();
    QPoint const global = slider->mapToGlobal(slider->rect().center());
    bool const up = slider->value() < slider->maximum();
    QWindowSystemInterface::handleWheelEvent(window, QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(),
                                             QPoint(0, up ? 120 : -120));
    deliver();
}

QPoint checkBoxIndicator(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

bool isOn(QWidget* sw)
{
    if (auto* b = qobject_cast<QAbstractButton*>(sw))
        return b->isChecked();
    return qobject_cast<QGroupBox*>(sw)->isChecked();
}

void setQuietly(QWidget* sw, bool on)
{
    QSignalBlocker quiet(sw);
    if (auto* b = qobject_cast<QAbstractButton*>(sw))
        b->setChecked(on);
    else
        qobject_cast<QGroupBox*>(sw)->setChecked(on);
}

// When the slider's rest ends, against the user's click on the switch.
enum class Rest {
    BeforePress,      // the report ticks the switch, then the click
    BetweenPressAndRelease,
    AfterRelease,
    BeforeGraceEnds,  // the report, the grace ends, then the click
};

char const* restName(Rest r)
{
    switch (r) {
    case Rest::BeforePress:
        return "rest before the press";
    case Rest::BetweenPressAndRelease:
        return "rest between press and release";
    case Rest::AfterRelease:
        return "rest after the release";
    case Rest::BeforeGraceEnds:
        return "rest, then the grace's end, then the click";
    }
    return "";
}

// The slider's rest, fired now (a slider without one reported at the
// notch); its interval is the slider's again afterwards.
void endRest(QTimer* rest, int interval)
{
    if (!rest)
        return;
    rest->start(0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    rest->setInterval(interval);
}

struct Cell
{
    std::string name;
    QWidget* page;
    QAbstractSlider* slider;
    QWidget* sw;
    QPoint onSwitch;
};

std::unique_ptr<PluginUI> activeWindow(short* code)
{
    auto w = freshWindow(code);
    if (!showWithPicture(*w, 200, 150))
        return nullptr;
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    return w;
}

} // namespace pluginuisliderclicktest

// Qualified: the window tests are compiled in batches.
namespace sc = pluginuisliderclicktest;

TEST(PluginUISliderClick, OneClickAfterAWheelNotchOverASliderSetsTheSwitch)
{
    short code = 0;
    auto w = sc::activeWindow(&code);
    ASSERT_TRUE(w);
    Ui_SurfacePanelUIClass* face = w->ui.surfacePanel->form();
    auto* text = w->ui.artsignPanel->findChild<QGroupBox*>(QStringLiteral("signBoxText"));
    auto* picture = w->ui.artsignPanel->findChild<QGroupBox*>(QStringLiteral("signBoxImage"));
    auto* opacity = w->ui.artsignPanel->findChild<NuvelParam*>(QStringLiteral("signOpacity"));
    ASSERT_TRUE(text && picture && opacity);
    std::vector<sc::Cell> const cells = {
        {"brightness", w->ui.pageSurface, face->faceBase->sliderBox(), face->faceIsApply,
         sc::checkBoxIndicator(face->faceIsApply)},
        {"embossment", w->ui.pageSurface, face->faceDiff->sliderBox(), face->faceIsApply,
         sc::checkBoxIndicator(face->faceIsApply)},
        {"distortion", w->ui.pageSurface, face->faceDistort->sliderBox(), face->faceIsApply,
         sc::checkBoxIndicator(face->faceIsApply)},
        // The scale's slider has no rest: its spin box, which takes the
        // focus when the pointer is on the slider, reports when the press
        // on the switch takes the focus.
        {"scale", w->ui.pageSurface, face->faceTScale->sliderBox(), face->faceIsApply,
         sc::checkBoxIndicator(face->faceIsApply)},
        {"signature opacity", w->ui.pageSign, opacity->sliderBox(), text, groupCheckRect(text).center()},
    };
    for (sc::Cell const& cell : cells) {
        sc::showPage(*w, cell.page);
        for (sc::Rest rest : {sc::Rest::BeforePress, sc::Rest::BetweenPressAndRelease, sc::Rest::AfterRelease, sc::Rest::BeforeGraceEnds})
            for (bool const cursorOnSlider : {true, false})
                for (bool const onBefore : {false, true}) {
                    bool const hasRest = cell.slider->findChild<QTimer*>(QStringLiteral("endOfEdit")) != nullptr;
                    if (!hasRest && (!cursorOnSlider || rest != sc::Rest::BetweenPressAndRelease))
                        continue;
                    SCOPED_TRACE(cell.name + ", " + sc::restName(rest) + (cursorOnSlider ? ", pointer on the slider" : "") +
                                 (onBefore ? ", on before" : ", off before"));
                    sc::setQuietly(cell.sw, onBefore);
                    if (cell.sw == text)
                        sc::setQuietly(picture, false);
                    w->setFocus();
                    // The row hands the focus to its spin box when the
                    // pointer is over the slider, as a user's is: then the
                    // press on the switch ends the edit too.
                    QCursor::setPos(cursorOnSlider ? cell.slider->mapToGlobal(cell.slider->rect().center())
                                                   : w->mapToGlobal(QPoint(2, 2)));
                    QCoreApplication::processEvents();
                    int const before = cell.slider->value();
                    sc::wheelNotch(cell.slider);
                    ASSERT_NE(cell.slider->value(), before) << "the notch changed nothing";
                    QTimer* restTimer = cell.slider->findChild<QTimer*>(QStringLiteral("endOfEdit"));
                    int const restInterval = restTimer ? restTimer->interval() : 0;
                    if (restTimer) {
                        ASSERT_TRUE(restTimer->isActive());
                        EXPECT_EQ(restInterval, 500);
                        // Only the test ends the rest.
                        restTimer->start(3600 * 1000);
                        ASSERT_EQ(sc::isOn(cell.sw), onBefore) << "switched before the slider rested";
                    }
                    auto* guard = Nuvel::Panels::ReportSwitch::forSwitch(cell.sw);
                    if (rest == sc::Rest::BeforePress || rest == sc::Rest::BeforeGraceEnds) {
                        sc::endRest(restTimer, restInterval);
                        EXPECT_TRUE(sc::isOn(cell.sw)) << "the report did not switch on";
                        if (rest == sc::Rest::BeforeGraceEnds) {
                            guard->endGrace();
                            ASSERT_FALSE(guard->inGrace());
                        }
                    }
                    sc::mouseAt(cell.sw, cell.onSwitch, QEvent::MouseButtonPress);
                    if (rest == sc::Rest::BetweenPressAndRelease)
                        sc::endRest(restTimer, restInterval);
                    sc::mouseAt(cell.sw, cell.onSwitch, QEvent::MouseButtonRelease);
                    if (rest == sc::Rest::AfterRelease)
                        sc::endRest(restTimer, restInterval);
                    settle(20);
                    // The user saw the switch on before clicking it after
                    // the grace: the click turns it off.
                    bool const expected = rest == sc::Rest::BeforeGraceEnds ? false : !onBefore;
                    EXPECT_EQ(sc::isOn(cell.sw), expected) << "the click was lost";
                    if (cell.page == w->ui.pageSurface) {
                        Nuvel::Surface::SurfaceOption option;
                        w->ui.surfacePanel->fromScreenTo(option);
                        EXPECT_EQ(option.canvas, expected);
                    } else {
                        EXPECT_FALSE(picture->isChecked());
                    }
                    guard->endGrace();
                    ASSERT_TRUE(waitForPreview(*w));
                }
    }
    w->hide();
}

// The grace after a report takes up one click: a second click in a row is
// the user's own and toggles; an edit made after a click switches on.
TEST(PluginUISliderClick, TheGraceTakesUpOneClickOnly)
{
    short code = 0;
    auto w = sc::activeWindow(&code);
    ASSERT_TRUE(w);
    sc::showPage(*w, w->ui.pageSurface);
    Ui_SurfacePanelUIClass* face = w->ui.surfacePanel->form();
    QCheckBox* const apply = face->faceIsApply;
    QAbstractSlider* slider = face->faceBase->sliderBox();
    sc::setQuietly(apply, false);
    QCursor::setPos(w->mapToGlobal(QPoint(2, 2)));
    sc::wheelNotch(slider);
    QTimer* restTimer = slider->findChild<QTimer*>(QStringLiteral("endOfEdit"));
    ASSERT_TRUE(restTimer);
    sc::endRest(restTimer, restTimer->interval());
    ASSERT_TRUE(apply->isChecked());
    auto* guard = Nuvel::Panels::ReportSwitch::forSwitch(apply);
    ASSERT_TRUE(guard->inGrace());
    EXPECT_EQ(guard->graceInterval(), Nuvel::Panels::ReportSwitch::kGraceMs);
    QPoint const at = sc::checkBoxIndicator(apply);
    sc::mouseAt(apply, at, QEvent::MouseButtonPress);
    sc::mouseAt(apply, at, QEvent::MouseButtonRelease);
    EXPECT_TRUE(apply->isChecked()) << "the click meant to switch on turned it off";
    sc::mouseAt(apply, at, QEvent::MouseButtonPress);
    sc::mouseAt(apply, at, QEvent::MouseButtonRelease);
    EXPECT_FALSE(apply->isChecked()) << "a second click was taken up";
    // A new edit after the click is the user's own: its report switches
    // on again, inside the click's grace too.
    ASSERT_TRUE(guard->inGrace());
    sc::wheelNotch(slider);
    sc::endRest(restTimer, restTimer->interval());
    EXPECT_TRUE(apply->isChecked()) << "a new edit did not switch on";
    ASSERT_TRUE(waitForPreview(*w));
    w->hide();
}
