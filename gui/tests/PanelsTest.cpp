// The common button texts, the context-panel filter, the evaluation strip
// and the buttons gallery page.
#include "base/tests/Settle.h"
#include "colorstorage/ColorExchange.h"
#include "colorstorage/ProfileRegistry.h"
#include "datastorage/ProgressData.h"
#include "gui/ColorButton.h"
#include "gui/ColorWidget.h"
#include "gui/CommonText.h"
#include "gui/ContextUiEvent.h"
#include "gui/DisplayColor.h"
#include "gui/EvalProgressBar.h"
#include "gui/GuiUtils.h"
#include "gui/NVLProgressBarStyle.h"
#include "gui/NuvelComboBox.h"
#include "gui/NuvelStyledPushBTab.h"
#include "gui/NuvelToolButtonStyle.h"
#include "gui/PublishMenu.h"
#include "gui/WarningDlg.h"
#include "gui/tests/GalleryGolden.h"
#include "gui/tools/WidgetGallery.h"
#include "style/Skin.h"
#include "style/StyleManager.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusTipEvent>
#include <QStyleOptionToolButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <functional>
#include <memory>


#include "ButtonsTestSupport.h"

using namespace ButtonsTestSupport;
using Nuvel::DataStorage::ColorExchange;

namespace {

// --------------------------------------------------------------- common text

class EnglishCatalogue {
public:
    // The load is checked with EXPECT because an ASSERT macro contains a return and can't stand in
    // a constructor. A failed load is therefore reported, and the test goes on with the source
    // texts.
    EnglishCatalogue()
    {
        EXPECT_TRUE(m_translator.load(QStringLiteral(":/translate/Translations/nuvellib_en.qm")));
        QCoreApplication::installTranslator(&m_translator);
    }
    // The body runs before the members are destroyed, so the application drops the translator
    // while m_translator still exists.
    ~EnglishCatalogue() { QCoreApplication::removeTranslator(&m_translator); }

private:
    // installTranslator() keeps a pointer and takes no ownership, so the translator has to live as
    // long as it is installed. As a member it does.
    QTranslator m_translator;
};

TEST(CommonText, TableOfTooltipsAndHints)
{
    EnglishCatalogue english;
    // The home-page tooltip in the table contains this name, so it has to be set before the loop
    // fills the buttons. The setting belongs to the whole application and outlasts this test.
    QCoreApplication::setApplicationName(QStringLiteral("Corvanta"));
    struct Case {
        int id;
        const char* tooltip;
        // True when the status tip must hold rich text, false when it must be empty.
        bool hint;
    } const cases[] = {
        {0, "", false},
        {1, "Open Image", true},
        {2, "Save Image As", true},
        {3, "Print", true},
        {4, "Help", true},
        {5, "About the Program", true},
        {6, "Apply", true},
        {7, "Preferences", true},
        {8, "Run", true},
        {9, "Undo", true},
        {10, "Redo", true},
        {11, "Go To Corvanta Home Page", false},
        {12, "Batch Processing", true},
        {13, "Share", true},
        {14, "", false},
        {-1, "", false},
    };
    for (const Case& c : cases) {
        QToolButton button;
        // The three old texts make a skipped write visible: even for ids 0, 14 and -1, which have
        // neither tooltip nor hint, the call has to clear what was there.
        button.setText(QStringLiteral("old"));
        button.setToolTip(QStringLiteral("old"));
        button.setStatusTip(QStringLiteral("old"));
        Nuvel::GUI::setCommonText(&button, Nuvel::GUI::CommonButton(c.id));
        EXPECT_TRUE(button.text().isEmpty()) << c.id;
        EXPECT_EQ(button.toolTip(), QLatin1String(c.tooltip)) << c.id;
        if (c.hint) {
            // The hint is rich text that starts with the name in bold.
            EXPECT_TRUE(button.statusTip().startsWith(
                QStringLiteral("<b><font color=\"#18115A\">%1</font></b><br><br>").arg(QLatin1String(c.tooltip))))
                << c.id << " " << qPrintable(button.statusTip());
            // The markup alone takes 44 characters. For "Print", 5 more make 49, so its tip passes
            // only with at least 12 characters of description behind the name.
            EXPECT_GT(button.statusTip().size(), 60) << c.id;
        } else {
            EXPECT_TRUE(button.statusTip().isEmpty()) << c.id;
        }
    }
    // A null button must be tolerated. No expectation follows, as the check is that the call
    // returns.
    Nuvel::GUI::setCommonText(nullptr, Nuvel::GUI::CB_Run);
}

// Every interface language's catalogue turns each status-tip key into a
// hint in the rich-text form, and names every button.
TEST(CommonText, EveryLanguageTranslatesTheHintKeys)
{
    for (const char* lang : {"en", "de", "fr", "es", "it", "pt", "jp", "ru"}) {
        // Each language gets its own translator, removed again at the end of its round, so that a
        // text missing in one catalogue can't be filled in from another. The ASSERT comes before
        // the installation, so a failed load leaves nothing installed.
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/translate/Translations/nuvellib_%1.qm").arg(QLatin1String(lang))))
            << lang;
        QCoreApplication::installTranslator(&translator);
        // The loop counts through the enum as integers, which relies on the button ids being
        // consecutive from CB_LoadImage to CB_Share.
        for (int id = Nuvel::GUI::CB_LoadImage; id <= Nuvel::GUI::CB_Share; ++id) {
            QToolButton button;
            Nuvel::GUI::setCommonText(&button, Nuvel::GUI::CommonButton(id));
            EXPECT_FALSE(button.toolTip().isEmpty()) << lang << " " << id;
            // This button has a tooltip but no hint, so the rich-text check below doesn't apply to
            // it.
            if (id == Nuvel::GUI::CB_HomePage)
                continue;
            EXPECT_TRUE(button.statusTip().startsWith(QStringLiteral("<b><font color=\"#18115A\">") +
                                                      button.toolTip() + QStringLiteral("</font></b><br><br>")))
                << lang << " " << id << " " << qPrintable(button.statusTip());
        }
        EXPECT_NE(QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"), QString()) << lang;
        QCoreApplication::removeTranslator(&translator);
    }
}

// Depends on no translator being installed, which is why the tests above remove theirs. The
// tooltip's source text is readable English, while the status tip's is only a key that a catalogue
// turns into the hint.
TEST(CommonText, WithoutCatalogueTheSourceTextsShow)
{
    QToolButton button;
    Nuvel::GUI::setCommonText(&button, Nuvel::GUI::CB_LoadImage);
    EXPECT_EQ(button.toolTip(), QLatin1String("Load image from file"));
    EXPECT_EQ(button.statusTip(), QLatin1String("HINT_LoadImage"));
}

// ---------------------------------------------------------- context filter

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int accepted; // -1: not handled, 0: accept(false), 1: accept(true)
};

class ContextKeys : public ::testing::TestWithParam<KeyCase> {};

// Feeds one key press to the filter and checks that three things agree: the event is consumed, the
// filter counts as finished, and accept is emitted once with the right flag. For an unhandled key
// none of them may happen.
TEST_P(ContextKeys, KeysAcceptOrCancel)
{
    const KeyCase c = GetParam();
    QWidget panel;
    Nuvel::GUI::ContextUiEvent filter;
    panel.installEventFilter(&filter);
    QSignalSpy spy(&filter, &Nuvel::GUI::ContextUiEvent::accept);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    // Called directly instead of sending the event, because the return value tells whether the
    // filter consumed the key.
    const bool consumed = filter.eventFilter(&panel, &press);
    EXPECT_EQ(consumed, c.accepted >= 0);
    EXPECT_EQ(filter.finished(), c.accepted >= 0);
    if (c.accepted < 0) {
        EXPECT_EQ(spy.count(), 0);
    } else {
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toBool(), c.accepted == 1);
    }
}

// Modifiers are matched per key. Enter still accepts with the keypad modifier, with or without
// Shift, but Return accepts only without modifiers. Ctrl+Period cancels like Escape, and adding
// Shift makes it an ordinary key again.
INSTANTIATE_TEST_SUITE_P(
    Keys, ContextKeys,
    ::testing::Values(KeyCase{Qt::Key_Escape, Qt::NoModifier, 0}, KeyCase{Qt::Key_Return, Qt::NoModifier, 1},
                      KeyCase{Qt::Key_Enter, Qt::NoModifier, 1}, KeyCase{Qt::Key_Enter, Qt::KeypadModifier, 1},
                      KeyCase{Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, 1},
                      KeyCase{Qt::Key_Return, Qt::ShiftModifier, -1}, KeyCase{Qt::Key_Escape, Qt::ShiftModifier, -1},
                      KeyCase{Qt::Key_Return, Qt::KeypadModifier, -1},
                      KeyCase{Qt::Key_Period, Qt::ControlModifier, 0},
                      KeyCase{Qt::Key_Period, Qt::ControlModifier | Qt::ShiftModifier, -1},
                      KeyCase{Qt::Key_Period, Qt::NoModifier, -1}, KeyCase{Qt::Key_A, Qt::NoModifier, -1}));

// Follows the finished flag through one panel's life. Escape emits accept(false) and sets the
// flag, so the hide after it stays silent and the count remains 1.
TEST(ContextUiEvent, HideAcceptsOnceAndDeactivationAlways)
{
    QWidget panel;
    Nuvel::GUI::ContextUiEvent filter;
    panel.installEventFilter(&filter);
    QSignalSpy spy(&filter, &Nuvel::GUI::ContextUiEvent::accept);
    // The panel has to be shown first: hiding a widget that isn't visible sends it no hide event.
    panel.show();
    QTest::keyClick(&panel, Qt::Key_Escape);
    panel.hide();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    // A deactivation of the visible panel accepts even after Escape.
    panel.show();
    QEvent deactivate(QEvent::WindowDeactivate);
    // The flag is still set from Escape here, as showing the panel again doesn't clear it. The
    // second signal thus proves that deactivation ignores the flag.
    filter.eventFilter(&panel, &deactivate);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(1).at(0).toBool());
    // The owner clears "finished" when it installs the filter again: hiding
    // then accepts.
    filter.setFinished(false);
    panel.hide();
    ASSERT_EQ(spy.count(), 3);
    EXPECT_TRUE(spy.at(2).at(0).toBool());
    // A hidden panel's deactivation is ignored.
    filter.eventFilter(&panel, &deactivate);
    EXPECT_EQ(spy.count(), 3);
}

TEST(ContextUiEvent, PopupOfThePanelItselfDoesNotAccept)
{
    QWidget panel;
    panel.resize(100, 80);
    // Called directly: the platform's own activation events stay out.
    Nuvel::GUI::ContextUiEvent filter;
    QSignalSpy spy(&filter, &Nuvel::GUI::ContextUiEvent::accept);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // Declared after the panel on purpose. Locals are destroyed in reverse order, so the menu
    // leaves its parent before the panel deletes its children; the other way round, the panel
    // would delete an object on the stack.
    QMenu own(&panel);
    own.addAction(QStringLiteral("item"));
    own.popup(panel.mapToGlobal(QPoint(10, 10)));
    // Makes sure the menu really is the active popup, so that the zero count below can't come from
    // a popup that failed to open.
    ASSERT_EQ(QApplication::activePopupWidget(), &own);
    QEvent deactivate(QEvent::WindowDeactivate);
    filter.eventFilter(&panel, &deactivate);
    EXPECT_EQ(spy.count(), 0);
    own.hide();
    // Another window's popup: the panel lost the activation.
    QWidget other;
    // Differs from the first menu in its parent: this one belongs to another window, and the same
    // deactivation now has to accept.
    QMenu foreign(&other);
    foreign.addAction(QStringLiteral("item"));
    foreign.popup(QPoint(300, 300));
    ASSERT_EQ(QApplication::activePopupWidget(), &foreign);
    filter.eventFilter(&panel, &deactivate);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    foreign.hide();
}

TEST(ContextUiEvent, MovablePanelFollowsTheDrag)
{
    for (bool movable : {true, false}) {
        QWidget panel;
        panel.move(100, 100);
        Nuvel::GUI::ContextUiEvent filter;
        filter.setMovable(movable);
        panel.installEventFilter(&filter);
        // The local position stays at (5, 5) and only the global one changes, so the panel can
        // follow only if the filter works with global coordinates. The filter must also let each
        // of these events through.
        auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(5, 5), QPointF(5, 5), QPointF(global), button, buttons, Qt::NoModifier);
            EXPECT_FALSE(filter.eventFilter(&panel, &e));
        };
        send(QEvent::MouseButtonPress, QPoint(200, 200), Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(210, 195), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseMove, QPoint(215, 205), Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, QPoint(215, 205), Qt::LeftButton, Qt::NoButton);
        // A move after the release, with no button held. If the drag were still active, the panel
        // would jump by (100, 100) from its start to (200, 200).
        send(QEvent::MouseMove, QPoint(300, 300), Qt::NoButton, Qt::NoButton);
        // The drag runs from (200, 200) to (215, 205), an offset of (15, 5), which takes the panel
        // from (100, 100) to (115, 105). The step through (210, 195) leaves no trace, so offsets
        // must not add up wrongly.
        EXPECT_EQ(panel.pos(), movable ? QPoint(115, 105) : QPoint(100, 100)) << movable;
    }
}

// Collects the status tips it receives.
class TipSink : public QWidget {
public:
    QStringList tips;

protected:
    // QWidget has no separate handler for status tips, so they are picked out here before the base
    // class gets the event.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::StatusTip)
            tips << static_cast<QStatusTipEvent*>(e)->tip();
        return QWidget::event(e);
    }
};

TEST(ContextUiEvent, StatusTipsGoToTheFiltersParent)
{
    TipSink owner;
    QWidget panel;
    // The filter is a child of the owner, which both receives the tips and deletes the filter.
    auto* filter = new Nuvel::GUI::ContextUiEvent(&owner);
    panel.installEventFilter(filter);
    QStatusTipEvent tip(QStringLiteral("Hint"));
    EXPECT_FALSE(filter->eventFilter(&panel, &tip));
    EXPECT_EQ(owner.tips, QStringList{QStringLiteral("Hint")});
    // Installed on its own parent: passed on nowhere (no endless loop).
    EXPECT_FALSE(filter->eventFilter(&owner, &tip));
    EXPECT_EQ(owner.tips, QStringList{QStringLiteral("Hint")});
    panel.removeEventFilter(filter);
}

// Both widgets have the same size and skin, so a difference between the grabs comes from the
// filter alone.
TEST_F(Skinned, ContextPanelGetsTheMenuFrame)
{
    QWidget plain, framed;
    for (QWidget* w : {&plain, &framed})
        w->resize(40, 30);
    Nuvel::GUI::ContextUiEvent filter;
    framed.installEventFilter(&filter);
    const QImage a = grabbed(plain);
    const QImage b = grabbed(framed);
    EXPECT_NE(a, b);
    // The frame is on the edge; the middle is the panel's own background.
    EXPECT_EQ(a.pixel(20, 15), b.pixel(20, 15));
    framed.removeEventFilter(&filter);
}

// ----------------------------------------------------------- evaluation bar

using Nuvel::Document::EvalProgressBar;

TEST_F(Skinned, EvalBarStartsHiddenWithTheBarsUnits)
{
    Nuvel::DataStorage::ProgressData progress;
    EvalProgressBar strip(&progress);
    EXPECT_TRUE(strip.isHidden());
    EXPECT_EQ(strip.objectName(), QLatin1String("EvalProgressBar"));
    // The strip itself is hidden, so isVisible() would be false for both buttons. isHidden() tells
    // which of them was hidden explicitly.
    EXPECT_TRUE(strip.commitButton()->isHidden());
    EXPECT_FALSE(strip.actionButton()->isHidden());
    EXPECT_EQ(strip.buttonRole(), EvalProgressBar::CancelButton);
    EXPECT_EQ(strip.actionButton()->text(), QLatin1String("Cancel"));
    EXPECT_EQ(strip.commitButton()->text(), QLatin1String("Stop"));
    EXPECT_EQ(strip.progressBar()->minimum(), 0);
    EXPECT_EQ(strip.progressBar()->maximum(), 1000);
    EXPECT_FALSE(strip.progressBar()->isTextVisible());
    EXPECT_EQ(strip.cursor().shape(), Qt::ArrowCursor);
    // The progress data reports in the bar's units.
    progress.setEstimate(8);
    progress.addStep(3);
    // 3 of 8 steps are 0.375 of the bar's 1000 units.
    EXPECT_EQ(progress.progressBarDone(), 375);

    // Frozen progress data keeps its own mapping.
    Nuvel::DataStorage::ProgressData frozen;
    frozen.setEstimate(4);
    frozen.addStep(1);
    // Must come before the strip is built, because its constructor is what would switch the data
    // to the bar's units.
    frozen.setFrozen(true);
    EvalProgressBar other(&frozen);
    // 1 of 4 steps is 25 in the data's own mapping; in units of 1000 it would be 250.
    EXPECT_EQ(frozen.progressBarDone(), 25);
}

// Repeats the condition until it holds or `ms` milliseconds have passed. It is evaluated once more
// for the result, so a success during the last pause still counts.
bool waitFor(std::function<bool()> condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        CorvantaTest::settle(5);
    return condition();
}

TEST_F(Skinned, EvalBarPollsWhileShown)
{
    Nuvel::DataStorage::ProgressData progress;
    progress.setEstimate(10);
    progress.addStep(2);
    EvalProgressBar strip(&progress);
    EXPECT_EQ(strip.progressBar()->value(), 0);
    EXPECT_FALSE(strip.isPolling());
    strip.show();
    // At once on show, then every tick.
    EXPECT_EQ(strip.progressBar()->value(), 200);
    EXPECT_TRUE(strip.isPolling());
    progress.addStep(5);
    // Steps done are now 7 of 10, hence 700. Nothing but the strip's polling can bring that value
    // to the bar.
    EXPECT_TRUE(waitFor([&] { return strip.progressBar()->value() == 700; }));
    strip.hide();
    EXPECT_FALSE(strip.isPolling());
    progress.addStep(1);
    // Gives a timer that was wrongly left running time to fire; the bar would then show 800
    // instead of 700.
    CorvantaTest::settle(120);
    EXPECT_EQ(strip.progressBar()->value(), 700);
    strip.show();
    EXPECT_EQ(strip.progressBar()->value(), 800);
    EXPECT_TRUE(strip.isPolling());
}

TEST_F(Skinned, EvalBarWithoutProgressIsBusyAndDoesNotPoll)
{
    EvalProgressBar strip(nullptr);
    EXPECT_EQ(strip.progressBar()->minimum(), 0);
    // With minimum and maximum both 0, QProgressBar shows its busy indicator instead of a share.
    EXPECT_EQ(strip.progressBar()->maximum(), 0);
    strip.show();
    EXPECT_FALSE(strip.isPolling());
}

TEST_F(Skinned, EvalBarRolesAndSignals)
{
    EvalProgressBar strip(nullptr);
    strip.showCommitBtn(true);
    // The strip has to be shown because the checks below use isVisible(), which is false for
    // children of a hidden window.
    strip.show();
    QSignalSpy cancels(&strip, &EvalProgressBar::Canceled);
    QSignalSpy commits(&strip, &EvalProgressBar::Commited);
    strip.buttonClick();
    EXPECT_EQ(cancels.count(), 1);
    strip.actionButton()->click();
    EXPECT_EQ(cancels.count(), 2);
    strip.commitButton()->click();
    EXPECT_EQ(commits.count(), 1);

    strip.setButtonRole(EvalProgressBar::StopButton);
    EXPECT_EQ(strip.actionButton()->text(), QLatin1String("Stop"));
    EXPECT_TRUE(strip.actionButton()->isVisible());
    strip.setButtonRole(EvalProgressBar::NoButton);
    EXPECT_FALSE(strip.actionButton()->isVisible());
    EXPECT_EQ(strip.actionButton()->text(), QLatin1String("???"));
    // buttonClick() respects the role: with NoButton it emits nothing, so the count stays at 2.
    strip.buttonClick();
    EXPECT_EQ(cancels.count(), 2);
    // A click on the action button emits Canceled whatever the role.
    strip.actionButton()->click();
    EXPECT_EQ(cancels.count(), 3);
    strip.setButtonRole(EvalProgressBar::CancelButton);
    EXPECT_TRUE(strip.actionButton()->isVisible());
    EXPECT_EQ(strip.actionButton()->text(), QLatin1String("Cancel"));
    strip.showCommitBtn(false);
    EXPECT_FALSE(strip.commitButton()->isVisible());
}

TEST_F(Skinned, EvalBarExtraButtons)
{
    EvalProgressBar strip(nullptr);
    // The layout is found by its object name, so renaming it in the strip breaks this test.
    auto* layout = strip.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    ASSERT_NE(layout, nullptr);
    QToolButton* tool = strip.insertToolButton(QStringLiteral("pause"), stateIcon());
    EXPECT_EQ(tool->objectName(), QLatin1String("pause"));
    EXPECT_EQ(layout->indexOf(tool), 1);
    QPushButton* extra = strip.insertExtraButton(QStringLiteral("again"), QStringLiteral("Again"), QIcon());
    EXPECT_EQ(extra->text(), QLatin1String("Again"));
    // New buttons go in directly behind the bar at index 0, so the latest comes first and pushes
    // the earlier one to index 2.
    EXPECT_EQ(layout->indexOf(extra), 1);
    EXPECT_EQ(layout->indexOf(tool), 2);
    EXPECT_EQ(layout->indexOf(strip.progressBar()), 0);

    const int before = layout->count();
    EXPECT_FALSE(strip.removeExtraButton(QStringLiteral("nothing")));
    EXPECT_EQ(layout->count(), before);
    QPointer<QToolButton> watched(tool);
    EXPECT_TRUE(strip.removeExtraButton(QStringLiteral("pause")));
    // The button is hidden at once but deleted later, so the plain pointer is still valid on this
    // line and no longer after the next.
    EXPECT_TRUE(tool->isHidden());
    // Carries out the pending deletion now, without waiting for an event loop. The QPointer then
    // turns null, which proves the button was deleted and not just taken out of the layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_EQ(layout->count(), before - 1);
}

// ------------------------------------------------------------------ gallery

TEST(ButtonsGallery, PageMatchesTheGoldens)
{
    for (GalleryGolden::Case const& c : {GalleryGolden::Case{"buttons", "NuvelStyle", "light"},
                                         GalleryGolden::Case{"buttons", "DarkStyle", "dark"}})
        GalleryGolden::expectPageMatches(c, QStringLiteral(CORVANTA_TEST_DATA));
    // The last case uses DarkStyle, so the skin is set explicitly for whatever runs next in this
    // process.
    applySkin("NuvelStyle");
}

} // namespace
