// The application's actions and menus: the actions' texts, keys and menu
// places, the table of menu states with saving and restoring, the Run
// menu's item that stands for Run or Cancel, the language switch, the
// addresses the help and web commands open, and the wrapper's take-over of
// a tool button.
#include "app/ActionSet.h"
#include "app/AppVars.h"
#include "app/NuvelApplication.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <QDesktopServices>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QUrl>

namespace {

// A window with the About slot the action set calls.
class ActionSetWindow : public QWidget
{
    Q_OBJECT
public:
    int aboutCalls = 0;
public slots:
    void OnShowAboutTriggered() { ++aboutCalls; }
};

// Records the addresses given to the desktop's URL handlers.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
    UrlRecorder()
    {
        for (char const* scheme : {"http", "https", "file"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
    }
    ~UrlRecorder() override
    {
        for (char const* scheme : {"http", "https", "file"})
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    }
public slots:
    void open(QUrl const& url) { opened << url; }
};

NuvelApplication* actionsApp() { return qobject_cast<NuvelApplication*>(QCoreApplication::instance()); }

// Opens the Run menu as the menu bar does before showing it.
void aboutToShowRunMenu(TCorvantaActionSet& set) { emit set.runMenuOf()->aboutToShow(); }

TEST(ActionSet, ActionsMenusAndKeys)
{
    actionsApp()->switchLanguage(QStringLiteral("en"));
    ActionSetWindow window;
    TCorvantaActionSet set(&window);
    EXPECT_EQ(set.parent(), &window);
    EXPECT_EQ(set.menuState(), TCorvantaActionSet::MenuIdle);
    EXPECT_EQ(set.fileLoadAction(), nullptr);
    EXPECT_EQ(set.fileSaveAction(), nullptr);
    EXPECT_EQ(set.printAction(), nullptr);
    EXPECT_EQ(set.batchProcessingAction(), nullptr);

    struct
    {
        QAction* action;
        char const* text;
        QKeySequence key;
    } const table[] = {
        {set.applyAction(), "Apply", QKeySequence(QKeySequence::Save)},
        {set.showHelpAction(), "NUVEL Corvanta &Help...", QKeySequence(QKeySequence::HelpContents)},
        {set.visitSiteAction(), "NUVEL web-site", QKeySequence()},
        {set.showAboutAction(), "About NUVEL Corvanta...", QKeySequence()},
        {set.showOptionsAction(), "Preferences...", QKeySequence()},
        {set.stopAction(), "Cancel", QKeySequence()},
        {set.runAction(), "&Run", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {set.productWebPageAction(), "Go To NUVEL Corvanta Home Page", QKeySequence()},
    };
    for (auto const& row : table) {
        SCOPED_TRACE(row.text);
        ASSERT_NE(row.action, nullptr);
        EXPECT_EQ(row.action->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(row.action->shortcut(), row.key);
        EXPECT_FALSE(row.action->isIconVisibleInMenu());
        EXPECT_EQ(row.action->parent(), &set);
        EXPECT_TRUE(row.action->isEnabled());
    }
    EXPECT_TRUE(set.runAction()->isCheckable());
    EXPECT_FALSE(set.runAction()->isChecked());
    EXPECT_EQ(set.showAboutAction()->menuRole(), QAction::AboutRole);

    // The menu bar has no parent; the Run menu one item, the Help menu the rest.
    QMenuBar* bar = set.menuBarOf();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->parent(), nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&Run"));
    EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("&Help"));
    ASSERT_EQ(set.runMenuOf()->actions().size(), 1);
    EXPECT_EQ(set.runMenuOf()->actions()[0], set.runMenuItemOf());
    QList<QAction*> const help = set.helpMenuOf()->actions();
    ASSERT_EQ(help.size(), 7);
    EXPECT_EQ(help[0], set.showHelpAction());
    EXPECT_EQ(help[1], set.visitSiteAction());
    EXPECT_EQ(help[2], set.productWebPageAction());
    EXPECT_TRUE(help[3]->isSeparator());
    EXPECT_EQ(help[4], set.showAboutAction());
    EXPECT_EQ(help[5], set.quitMenuItemOf());
    EXPECT_EQ(help[6], set.preferencesMenuItemOf());
    EXPECT_EQ(set.quitMenuItemOf()->text(), QStringLiteral("Quit NUVEL Corvanta"));
    EXPECT_EQ(set.quitMenuItemOf()->menuRole(), QAction::QuitRole);
    EXPECT_TRUE(set.quitMenuItemOf()->shortcut().isEmpty());
    EXPECT_EQ(set.preferencesMenuItemOf()->text(), QStringLiteral("Preferences..."));
    EXPECT_EQ(set.preferencesMenuItemOf()->menuRole(), QAction::PreferencesRole);
    EXPECT_TRUE(set.preferencesMenuItemOf()->shortcut().isEmpty());
}

TEST(ActionSet, TheSetDeletesItsMenuBar)
{
    QPointer<QMenuBar> bar;
    {
        ActionSetWindow window;
        auto* set = new TCorvantaActionSet(&window);
        bar = set->menuBarOf();
        ASSERT_FALSE(bar.isNull());
    }
    EXPECT_TRUE(bar.isNull());
}

// Enabled flags of apply, stop, help, site, About, Preferences, product page.
using Flags = std::array<bool, 7>;

Flags enabledOf(TCorvantaActionSet const& set)
{
    return {set.applyAction()->isEnabled(),     set.stopAction()->isEnabled(),
            set.showHelpAction()->isEnabled(),  set.visitSiteAction()->isEnabled(),
            set.showAboutAction()->isEnabled(), set.showOptionsAction()->isEnabled(),
            set.productWebPageAction()->isEnabled()};
}

TEST(ActionSet, MenuStateTable)
{
    using S = TCorvantaActionSet::EMenuState;
    Flags const idle{true, false, true, true, true, true, true}; // Cancel is off while idle
    Flags const running{false, true, false, false, false, false, false};
    Flags const locked{false, false, false, false, false, false, false};
    struct Case
    {
        char const* what;
        std::vector<S> path;
        S state;
        Flags flags;
    };
    Case const cases[] = {
        {"0 to 1", {S::MenuRunning}, S::MenuRunning, running},
        {"0 to 2", {S::MenuDisabled}, S::MenuDisabled, locked},
        {"1 to 0", {S::MenuRunning, S::MenuIdle}, S::MenuIdle, idle},
        {"2 to 0", {S::MenuDisabled, S::MenuIdle}, S::MenuIdle, idle},
        // 1 then 2: the state stays 1, Cancel goes back to its idle state.
        {"1 to 2", {S::MenuRunning, S::MenuDisabled}, S::MenuRunning, locked},
        {"1 to 2 to 0", {S::MenuRunning, S::MenuDisabled, S::MenuIdle}, S::MenuIdle, idle},
        // 2 then 1: the state stays 2, Cancel stays off.
        {"2 to 1", {S::MenuDisabled, S::MenuRunning}, S::MenuDisabled, locked},
        {"2 to 1 to 0", {S::MenuDisabled, S::MenuRunning, S::MenuIdle}, S::MenuIdle, idle},
        {"1 to 1", {S::MenuRunning, S::MenuRunning}, S::MenuRunning, running},
        {"0 to 0", {S::MenuIdle}, S::MenuIdle, idle},
    };
    ActionSetWindow window;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        TCorvantaActionSet set(&window);
        set.stopAction()->setEnabled(false);
        for (S s : c.path)
            set.setMenuState(s);
        EXPECT_EQ(set.menuState(), c.state);
        EXPECT_EQ(enabledOf(set), c.flags);
        EXPECT_TRUE(set.runAction()->isEnabled()) << "Run is not managed by the menu states";
    }
}

TEST(ActionSet, ReturnToIdleRestoresWhatWasBeforeButKeepsLaterChoices)
{
    ActionSetWindow window;
    TCorvantaActionSet set(&window);
    set.stopAction()->setEnabled(false);
    // Changed through QAction before the run: kept over the run.
    set.visitSiteAction()->QAction::setEnabled(false);
    set.productWebPageAction()->QAction::setVisible(false);

    set.setMenuState(TCorvantaActionSet::MenuRunning);
    EXPECT_TRUE(set.stopAction()->isEnabled());
    // A choice made during the run through the wrapper stands.
    set.showOptionsAction()->setEnabled(true);
    set.setMenuState(TCorvantaActionSet::MenuIdle);

    EXPECT_TRUE(set.applyAction()->isEnabled());
    EXPECT_FALSE(set.stopAction()->isEnabled());
    EXPECT_FALSE(set.visitSiteAction()->isEnabled());
    EXPECT_FALSE(set.productWebPageAction()->isVisible());
    EXPECT_TRUE(set.showOptionsAction()->isEnabled());

    // The same when the choice during the run switches the action off.
    set.setMenuState(TCorvantaActionSet::MenuRunning);
    set.applyAction()->setEnabled(false);
    set.setMenuState(TCorvantaActionSet::MenuIdle);
    EXPECT_FALSE(set.applyAction()->isEnabled());
}

TEST(ActionSet, WrapperSavesAndRestoresOnce)
{
    TActionWrapper a(QStringLiteral("a"), nullptr);
    EXPECT_EQ(a.savedEnabledState(), 2);
    EXPECT_EQ(a.savedVisibleState(), 2);
    a.QAction::setEnabled(false);
    a.saveState();
    EXPECT_EQ(a.savedEnabledState(), 1);
    EXPECT_EQ(a.savedVisibleState(), 0);
    a.QAction::setEnabled(true);
    a.QAction::setVisible(false);
    a.restore();
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.isEnabled());
    EXPECT_EQ(a.savedEnabledState(), 2);
    EXPECT_EQ(a.savedVisibleState(), 2);
    // Nothing saved: a second restore changes nothing.
    a.QAction::setEnabled(true);
    a.restore();
    EXPECT_TRUE(a.isEnabled());
    // The wrapper's own setters drop a saved state.
    a.saveState();
    a.setVisible(true);
    EXPECT_EQ(a.savedVisibleState(), 2);
    EXPECT_EQ(a.savedEnabledState(), 0);
    a.setEnabled(false);
    EXPECT_EQ(a.savedEnabledState(), 2);
    a.restore();
    EXPECT_FALSE(a.isEnabled());
}

TEST(ActionSet, WrapperTakesOverAToolButton)
{
    QWidget window;
    QToolButton button(&window);
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    button.setIcon(QIcon(pixmap));
    button.setToolTip(QStringLiteral("Runs the filter"));
    button.setStatusTip(QStringLiteral("Run status"));
    TActionWrapper action(QStringLiteral("&Run"), nullptr);
    ActionSetWindow receiver;
    action.connect(&button, &receiver, SLOT(OnShowAboutTriggered()));

    EXPECT_EQ(button.defaultAction(), &action);
    EXPECT_EQ(action.toolTip(), QStringLiteral("Runs the filter"));
    EXPECT_EQ(action.statusTip(), QStringLiteral("Run status"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Runs the filter"));
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(action.icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    button.click();
    EXPECT_EQ(receiver.aboutCalls, 1);
    action.setEnabled(false);
    EXPECT_FALSE(button.isEnabled()) << "the action drives the button";
}

TEST(ActionSet, RunMenuItemStandsForRunOrCancel)
{
    ActionSetWindow window;
    TCorvantaActionSet set(&window);
    QSignalSpy run(set.runAction(), SIGNAL(triggered(bool)));
    QSignalSpy stop(set.stopAction(), SIGNAL(triggered(bool)));
    QAction* item = set.runMenuItemOf();

    aboutToShowRunMenu(set);
    EXPECT_EQ(item->text(), QStringLiteral("&Run"));
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(run.count(), 1);
    EXPECT_EQ(stop.count(), 0);

    // During a cancellable run the item reads Cancel and stops.
    set.setMenuState(TCorvantaActionSet::MenuRunning);
    aboutToShowRunMenu(set);
    EXPECT_EQ(item->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(run.count(), 1);

    // The run ended while the menu was open: nothing happens.
    aboutToShowRunMenu(set);
    set.setMenuState(TCorvantaActionSet::MenuIdle);
    item->trigger();
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(run.count(), 1);
    // And a run that started while the menu showed Run is not started again.
    aboutToShowRunMenu(set);
    set.setMenuState(TCorvantaActionSet::MenuRunning);
    item->trigger();
    EXPECT_EQ(run.count(), 1);
    set.setMenuState(TCorvantaActionSet::MenuIdle);

    // Run disabled or hidden: a disabled "&Run".
    for (bool hide : {false, true}) {
        if (hide) {
            set.runAction()->setEnabled(true);
            set.runAction()->setVisible(false);
        } else {
            set.runAction()->setEnabled(false);
        }
        aboutToShowRunMenu(set);
        EXPECT_EQ(item->text(), QStringLiteral("&Run"));
        EXPECT_FALSE(item->isEnabled()) << (hide ? "hidden" : "disabled");
    }
}

TEST(ActionSet, QuitPreferencesAndAboutReachTheWindow)
{
    auto* window = new ActionSetWindow;
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    TCorvantaActionSet set(window);
    set.setParent(nullptr); // outlives the window below
    QSignalSpy options(set.showOptionsAction(), SIGNAL(triggered(bool)));

    set.preferencesMenuItemOf()->trigger();
    EXPECT_EQ(options.count(), 1);
    set.showOptionsAction()->setEnabled(false);
    set.preferencesMenuItemOf()->trigger();
    EXPECT_EQ(options.count(), 1) << "a disabled Preferences is not triggered";

    set.showAboutAction()->trigger();
    EXPECT_EQ(window->aboutCalls, 1);

    window->show();
    set.quitMenuItemOf()->trigger();
    EXPECT_FALSE(window->isVisible());
    delete window;
    set.showAboutAction()->trigger(); // no window any more: nothing
}

TEST(ActionSet, HelpSiteAndProductPageOpenTheirAddresses)
{
    UrlRecorder recorder;
    ActionSetWindow window;
    TCorvantaActionSet set(&window);
    set.visitSiteAction()->trigger();
    set.productWebPageAction()->trigger();
    set.showHelpAction()->trigger();
    ASSERT_EQ(recorder.opened.size(), 3);
    EXPECT_EQ(recorder.opened[0].query(), QStringLiteral("ref=8bf"));
    EXPECT_EQ(recorder.opened[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(recorder.opened[1], QUrl(Nuvel::AppVars::productUrl()));
    EXPECT_TRUE(recorder.opened[2].isLocalFile());
    EXPECT_TRUE(recorder.opened[2].toLocalFile().endsWith(QStringLiteral("/help/index.html")))
        << recorder.opened[2].toString().toStdString();
    EXPECT_FALSE(recorder.opened[2].toLocalFile().contains(QStringLiteral("//")));
}

TEST(ActionSet, LanguageSwitchRenamesMenusAndItems)
{
    NuvelApplication* app = actionsApp();
    app->switchLanguage(QStringLiteral("en"));
    ActionSetWindow window;
    TCorvantaActionSet set(&window);
    set.setMenuState(TCorvantaActionSet::MenuRunning);
    aboutToShowRunMenu(set);
    ASSERT_EQ(set.runMenuItemOf()->text(), QStringLiteral("Cancel"));

    app->switchLanguage(QStringLiteral("de"));
    EXPECT_EQ(set.helpMenuOf()->title(), QStringLiteral("&Hilfe"));
    EXPECT_EQ(set.runMenuOf()->title(), QStringLiteral("&Ausführen"));
    EXPECT_EQ(set.runMenuItemOf()->text(), QStringLiteral("&Ausführen")) << "Run until the menu opens again";
    EXPECT_EQ(set.applyAction()->text(), QStringLiteral("Anwenden"));
    EXPECT_EQ(set.stopAction()->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(set.showHelpAction()->text(), QStringLiteral("NUVEL Corvanta &Hilfe..."));
    EXPECT_EQ(set.showAboutAction()->text(), QStringLiteral("Über NUVEL Corvanta..."));
    EXPECT_EQ(set.quitMenuItemOf()->text(), QStringLiteral("Beenden NUVEL Corvanta"));
    EXPECT_EQ(set.preferencesMenuItemOf()->text(), QStringLiteral("Einstellungen..."));
    EXPECT_EQ(set.visitSiteAction()->text(), QStringLiteral("NUVEL-Website"));
    EXPECT_EQ(set.productWebPageAction()->text(), QStringLiteral("Zur Homepage von NUVEL Corvanta"));
    aboutToShowRunMenu(set);
    EXPECT_EQ(set.runMenuItemOf()->text(), QStringLiteral("Abbrechen"));

    // Every text differs from the English one in every other language.
    for (QString const& code : {QStringLiteral("fr"), QStringLiteral("es"), QStringLiteral("it"), QStringLiteral("pt"),
                                QStringLiteral("jp"), QStringLiteral("ru")}) {
        SCOPED_TRACE(code.toStdString());
        app->switchLanguage(code);
        EXPECT_NE(set.applyAction()->text(), QStringLiteral("Apply"));
        EXPECT_NE(set.runAction()->text(), QStringLiteral("&Run"));
        EXPECT_NE(set.helpMenuOf()->title(), QStringLiteral("&Help"));
        EXPECT_NE(set.showOptionsAction()->text(), QStringLiteral("Preferences..."));
        EXPECT_NE(set.showAboutAction()->text(), QStringLiteral("About NUVEL Corvanta..."));
        EXPECT_NE(set.quitMenuItemOf()->text(), QStringLiteral("Quit NUVEL Corvanta"));
        EXPECT_NE(set.visitSiteAction()->text(), QStringLiteral("NUVEL web-site"));
        EXPECT_NE(set.showHelpAction()->text(), QStringLiteral("NUVEL Corvanta &Help..."));
    }
    app->switchLanguage(QStringLiteral("en"));
}

} // namespace

#include "ActionSetTest.moc"
