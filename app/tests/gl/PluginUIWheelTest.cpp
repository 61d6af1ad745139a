// A switch of a panel clicked right after a wheel step, a key step or typed
// digits in one of the panel's spin boxes: the edit ends when the click
// takes the focus, and its value reaches the panel before the click reaches
// the switch. The click still sets the switch (driven through the window
// system's queue as a user's wheel and mouse are, so that focus follows the
// widgets' focus policies).
#include "EditorTestSupport.h"

#include "app/ArtsignPanelUIForm.h"
#include "app/SurfacePanelUIForm.h"
#include "gui/NuvelParam.h"
#include "gui/PowerParam.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <iterator>

using namespace editortest;

namespace pluginuiwheeltest {

void showPage(PluginUI& w, QWidget* page)
{
    QTabBar* bar = w.ui.tabWidget->tabBar();
    int const index = w.ui.tabWidget->indexOf(page);
    ASSERT_GE(index, 0);
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    settle(50);
}

void deliver()
{
    QWindowSystemInterface::flushWindowSystemEvents();
    QCoreApplication::processEvents();
}

// One notch of a mouse wheel over the middle of `target` (up, or down
// with `up` false).
void wheelNotch(QWidget* target, bool up = true)
{
    QWindow* window = target->window()->windowHandle();
    QPoint const global = target->mapToGlobal(target->rect().center());
    QWindowSystemInterface::handleWheelEvent(window, QPointF(window->mapFromGlobal(global)), QPointF(global), QPoint(),
                                             QPoint(0, up ? 120 : -120));
    deliver();
}

// A left click at `local` of `target`, press and release.
void clickAt(QWidget* target, QPoint local)
{
    QWindow* window = target->window()->windowHandle();
    QPoint const global = target->mapToGlobal(local);
    QPointF const inWindow(window->mapFromGlobal(global));
    QWindowSystemInterface::handleMouseEvent(window, inWindow, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                                             QEvent::MouseButtonPress);
    deliver();
    QWindowSystemInterface::handleMouseEvent(window, inWindow, QPointF(global), Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
    deliver();
}

QPoint checkBoxIndicator(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
}

QPoint groupBoxIndicator(QGroupBox* box)
{
    return groupCheckRect(box).center();
}

// How the spin box's value is changed before the click.
enum class Edit { Wheel, Key, Typed };

char const* editName(Edit e)
{
    return e == Edit::Wheel ? "wheel notch" : e == Edit::Key ? "arrow key" : "typed digits";
}

// Steps up, or down from the maximum; types 20 (30 over a 20).
void editSpinBox(QAbstractSpinBox* spin, Edit e)
{
    auto* box = qobject_cast<QSpinBox*>(spin);
    ASSERT_TRUE(box);
    bool const up = box->value() < box->maximum();
    if (e == Edit::Wheel) {
        wheelNotch(spin, up);
        return;
    }
    // A click into the spin box's text gives it the focus, as a user's does.
    clickAt(spin, QPoint(6, spin->height() / 2));
    if (e == Edit::Key) {
        QTest::keyClick(spin, up ? Qt::Key_Up : Qt::Key_Down);
    } else {
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, box->value() == 20 ? QStringLiteral("30") : QStringLiteral("20"));
    }
    QCoreApplication::processEvents();
}

QAbstractSpinBox* spinOf(QWidget* row)
{
    return row->findChild<QAbstractSpinBox*>();
}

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

} // namespace pluginuiwheeltest

using namespace pluginuiwheeltest;

// "Use Canvas" off, each canvas row edited, then a click on "Use Canvas":
// the click ticks it, and the canvas of the panel has the row's new value.
// Ticked beforehand, the same click unticks it. An edit that another click
// ends (on the panel's frame) switches the canvas on, as any change does.
TEST(PluginUIWheel, CanvasSwitchTakesTheClickAfterAnEditOfItsRows)
{
    short code = 0;
    auto w = activeWindow(&code);
    ASSERT_TRUE(w);
    showPage(*w, w->ui.pageSurface);
    Ui_SurfacePanelUIClass* form = w->ui.surfacePanel->form();
    QCheckBox* const apply = form->faceIsApply;
    struct Row
    {
        char const* name;
        QWidget* row;
    };
    Row const rows[] = {{"scale", form->faceTScale}, {"brightness", form->faceBase}, {"embossment", form->faceDiff},
                        {"distortion", form->faceDistort}};
    for (Row const& row : rows)
        for (Edit edit : {Edit::Wheel, Edit::Key, Edit::Typed})
            for (bool const onBefore : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + ", " + editName(edit) + (onBefore ? ", on before" : ", off before"));
                QAbstractSpinBox* spin = spinOf(row.row);
                ASSERT_TRUE(spin);
                {
                    QSignalBlocker quiet(apply);
                    apply->setChecked(onBefore);
                }
                w->setFocus();
                QCoreApplication::processEvents();
                QString const before = spin->text();
                editSpinBox(spin, edit);
                ASSERT_NE(spin->text(), before) << "the edit changed nothing";
                ASSERT_EQ(QApplication::focusWidget(), spin);
                ASSERT_EQ(apply->isChecked(), onBefore) << "switched before the edit ended";
                clickAt(apply, checkBoxIndicator(apply));
                settle(20);
                EXPECT_EQ(apply->isChecked(), !onBefore) << "the click was lost";
                Nuvel::Surface::SurfaceOption option;
                w->ui.surfacePanel->fromScreenTo(option);
                EXPECT_EQ(option.canvas, !onBefore);
                ASSERT_TRUE(waitForPreview(*w));
            }

    // An edit ended by a click elsewhere (into the next row's spin box)
    // switches the canvas on.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        Row const& row = rows[i];
        SCOPED_TRACE(row.name);
        {
            QSignalBlocker quiet(apply);
            apply->setChecked(false);
        }
        QAbstractSpinBox* spin = spinOf(row.row);
        w->setFocus();
        QCoreApplication::processEvents();
        wheelNotch(spin);
        ASSERT_EQ(QApplication::focusWidget(), spin);
        QAbstractSpinBox* next = spinOf(rows[(i + 1) % std::size(rows)].row);
        clickAt(next, QPoint(6, next->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), next);
        settle(20);
        EXPECT_TRUE(apply->isChecked());
        ASSERT_TRUE(waitForPreview(*w));
    }
    w->hide();
}

// The signature's opacity lies outside its two switches (the text and the
// picture group boxes) and switches the last kind on when it changes: a
// click on the text switch right after an edit of it ticks the text.
TEST(PluginUIWheel, SignatureSwitchesTakeTheClickAfterAnEditOfTheOpacity)
{
    short code = 0;
    auto w = activeWindow(&code);
    ASSERT_TRUE(w);
    showPage(*w, w->ui.pageSign);
    auto* form = w->ui.artsignPanel->findChild<QGroupBox*>(QStringLiteral("signBoxText"));
    ASSERT_TRUE(form);
    QGroupBox* const text = form;
    QGroupBox* const picture = w->ui.artsignPanel->findChild<QGroupBox*>(QStringLiteral("signBoxImage"));
    ASSERT_TRUE(picture);
    QWidget* const opacity = w->ui.artsignPanel->findChild<QWidget*>(QStringLiteral("signOpacity"));
    ASSERT_TRUE(opacity);
    for (Edit edit : {Edit::Wheel, Edit::Key, Edit::Typed}) {
        SCOPED_TRACE(editName(edit));
        if (text->isChecked())
            clickAt(text, groupBoxIndicator(text));
        ASSERT_FALSE(text->isChecked());
        ASSERT_FALSE(picture->isChecked());
        QAbstractSpinBox* spin = spinOf(opacity);
        ASSERT_TRUE(spin);
        w->setFocus();
        QCoreApplication::processEvents();
        QString const before = spin->text();
        editSpinBox(spin, edit);
        ASSERT_NE(spin->text(), before);
        ASSERT_EQ(QApplication::focusWidget(), spin);
        ASSERT_FALSE(text->isChecked()) << "switched before the edit ended";
        clickAt(text, groupBoxIndicator(text));
        settle(20);
        EXPECT_TRUE(text->isChecked()) << "the click was lost";
        EXPECT_FALSE(picture->isChecked());
    }
    w->hide();
}
