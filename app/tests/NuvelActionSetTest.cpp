// The generic action set of the menu bar and its action wrapper: the
// actions each kind of set makes, their texts, keys and menu places, the
// locked and unlocked menu states with saving and restoring, the language
// switch, the guard against sheets, and the wrapper's saved states and its
// take-over of a tool button.
#include "app/NuvelActionSet.h"
#include "app/MacMenuStrings.h"
#include "app/NuvelApplication.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// The tests need a NuvelApplication to be running already: with another kind of application, or
// none, the cast gives null.
NuvelApplication* menuApp()
{
    return qobject_cast<NuvelApplication*>(QCoreApplication::instance());
}

// A concrete set: a File menu with what the kind has, then the base menus.
class FileMenuSet : public Nuvel::ActionSet
{
public:
    FileMenuSet(QWidget* parent, bool apply)
        : Nuvel::ActionSet(parent, apply)
    {
        // Called here and not left to the base constructor, because createMenus is virtual and the
        // override is only reachable once the base part is complete. The counter below already has
        // its initial 0 by then, since member initialisers run before this body.
        initActions();
    }
    void createMenus() override
    {
        QMenu* file = menuBar()->addMenu(Nuvel::MacMenuStrings::File());
        // The casts give the list one element type. Which pointers are null depends on the kind of
        // set: one with Apply has no Open, Save or Print, and the reverse.
        for (QAction* a : { static_cast<QAction*>(m_open), static_cast<QAction*>(m_save),
                 static_cast<QAction*>(m_print), static_cast<QAction*>(m_applyAction),
                 static_cast<QAction*>(m_run), static_cast<QAction*>(m_cancel) })
            if (a)
                file->addAction(a);
        // Comes after the File menu because menus appear in the bar in the order in which they are
        // added.
        createBaseMenu();
        ++menusMade;
    }
    // Lets a test see that setting up the actions built the menus exactly once.
    int menusMade = 0;
};

// The two flags are compared together, so a vector of these is a snapshot of a whole set.
struct ActionState {
    bool enabled;
    bool visible;
    bool operator==(ActionState const& o) const { return enabled == o.enabled && visible == o.visible; }
};

// The order is fixed and a missing action still takes a place, as disabled and hidden. Each
// snapshot therefore has 11 entries, and two of them can be compared position by position.
std::vector<ActionState> statesOf(Nuvel::ActionSet const& set)
{
    std::vector<ActionState> out;
    for (QAction* a : { static_cast<QAction*>(set.helpAction()), static_cast<QAction*>(set.siteAction()),
             static_cast<QAction*>(set.aboutAction()), static_cast<QAction*>(set.preferencesAction()),
             static_cast<QAction*>(set.cancelAction()), static_cast<QAction*>(set.applyAction()),
             static_cast<QAction*>(set.openAction()), static_cast<QAction*>(set.saveAction()),
             static_cast<QAction*>(set.printAction()), static_cast<QAction*>(set.runAction()),
             static_cast<QAction*>(set.runningRunAction()) })
        out.push_back(a ? ActionState { a->isEnabled(), a->isVisible() } : ActionState { false, false });
    return out;
}

} // namespace

TEST(GenericActionSet, EachKindMakesItsActionsWithTheirTextsAndKeys)
{
    // The application is shared between tests and keeps its language, so the English texts below
    // need this switch first.
    menuApp()->switchLanguage(QStringLiteral("en"));
    QWidget window;
    for (bool apply : { true, false }) {
        SCOPED_TRACE(apply ? "apply" : "open, save, print");
        FileMenuSet set(&window, apply);
        // The window is passed to the constructor but does not become the set's parent, so
        // deleting the window does not delete the set.
        EXPECT_EQ(set.parent(), nullptr);
        EXPECT_EQ(set.menusMade, 1);
        EXPECT_EQ(set.applyAction() != nullptr, apply);
        EXPECT_EQ(set.openAction() != nullptr, !apply);
        EXPECT_EQ(set.saveAction() != nullptr, !apply);
        EXPECT_EQ(set.printAction() != nullptr, !apply);
        struct Row {
            QAction* action;
            char const* text;
            QKeySequence key;
            bool enabled, visible;
        };
        // The seven actions that both kinds have. Run exists twice: the usual one with the key,
        // and a hidden, disabled one without a key that takes its place during a run.
        std::vector<Row> rows = {
            { set.runAction(), "&Run", QKeySequence(Qt::CTRL | Qt::Key_R), true, true },
            { set.runningRunAction(), "&Run", QKeySequence(), false, false },
            { set.cancelAction(), "Cancel", QKeySequence(), false, false },
            { set.helpAction(), "NUVEL Corvanta &Help...", QKeySequence(QKeySequence::HelpContents), true,
                true },
            { set.siteAction(), "NUVEL web-site", QKeySequence(), true, true },
            { set.aboutAction(), "About NUVEL Corvanta...", QKeySequence(), true, true },
            { set.preferencesAction(), "Preferences...", QKeySequence(), true, true },
        };
        // Apply and Save use the same standard key. They never meet in one set, so the key stays
        // unambiguous.
        if (apply)
            rows.push_back({ set.applyAction(), "Apply", QKeySequence(QKeySequence::Save), true, true });
        else {
            rows.push_back({ set.openAction(), "&Open...", QKeySequence(QKeySequence::Open), true, true });
            rows.push_back({ set.saveAction(), "&Save...", QKeySequence(QKeySequence::Save), true, true });
            rows.push_back({ set.printAction(), "&Print...", QKeySequence(QKeySequence::Print), true, true });
        }
        for (Row const& r : rows) {
            SCOPED_TRACE(r.text);
            ASSERT_TRUE(r.action);
            EXPECT_EQ(r.action->text(), QString::fromUtf8(r.text));
            EXPECT_EQ(r.action->shortcut(), r.key);
            EXPECT_EQ(r.action->isEnabled(), r.enabled);
            EXPECT_EQ(r.action->isVisible(), r.visible);
            EXPECT_FALSE(r.action->isIconVisibleInMenu());
            // The set owns its actions, so their pointers are good only while the set lives.
            EXPECT_EQ(r.action->parent(), &set);
        }
        EXPECT_TRUE(set.runAction()->isCheckable());
        // The Help menu: the preferences item, Help, the web site, About.
        ASSERT_TRUE(set.helpMenu());
        EXPECT_EQ(set.helpMenu()->title(), QStringLiteral("&Help"));
        QList<QAction*> const help = set.helpMenu()->actions();
        ASSERT_EQ(help.size(), 4);
        // The menu shows an item of its own for the preferences, separate from preferencesAction.
        EXPECT_EQ(help.at(0), set.preferencesMenuItem());
        EXPECT_EQ(help.at(0)->text(), QStringLiteral("Preferences..."));
        EXPECT_EQ(help.at(0)->menuRole(), QAction::PreferencesRole);
        EXPECT_EQ(help.mid(1), (QList<QAction*> { set.helpAction(), set.siteAction(), set.aboutAction() }));
        EXPECT_EQ(set.aboutAction()->menuRole(), QAction::AboutRole);
        // Quit belongs to the application and sits in no menu of the set.
        ASSERT_TRUE(set.quitAction());
        EXPECT_EQ(set.quitAction()->text(), QStringLiteral("Quit NUVEL Corvanta"));
        EXPECT_EQ(set.quitAction()->parent(), QCoreApplication::instance());
        EXPECT_EQ(set.quitAction()->menuRole(), QAction::QuitRole);
        EXPECT_EQ(set.menuBar()->parent(), nullptr);
    }
}

// Locking saves every state and unlocking gives each back, an action the
// owner had disabled included; both ways of locking give the same states.
TEST(GenericActionSet, RunModeLocksAndGivesEveryStateBack)
{
    QWidget window;
    for (bool apply : { true, false }) {
        SCOPED_TRACE(apply ? "apply" : "open, save, print");
        FileMenuSet set(&window, apply);
        // One action is disabled beforehand; otherwise an unlock that merely enabled everything
        // would pass as well.
        set.siteAction()->setEnabled(false);
        std::vector<ActionState> const before = statesOf(set);

        set.setRunMode(true);
        std::vector<ActionState> const locked = statesOf(set);
        for (QAction* a : { static_cast<QAction*>(set.helpAction()), static_cast<QAction*>(set.aboutAction()),
                 static_cast<QAction*>(set.preferencesAction()), static_cast<QAction*>(set.runAction()) })
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        // While locked, Cancel appears and the second Run action is shown in place of the normal
        // one.
        EXPECT_TRUE(set.cancelAction()->isEnabled());
        EXPECT_TRUE(set.cancelAction()->isVisible());
        EXPECT_TRUE(set.runningRunAction()->isVisible());
        EXPECT_FALSE(set.runAction()->isVisible());

        set.setRunMode(false);
        EXPECT_TRUE(statesOf(set) == before);
        EXPECT_FALSE(set.siteAction()->isEnabled()) << "the owner's choice is kept";
        EXPECT_TRUE(set.runAction()->isVisible());
        EXPECT_FALSE(set.runningRunAction()->isVisible());
        EXPECT_FALSE(set.cancelAction()->isVisible());

        // The flag has the opposite sense to that of setRunMode: false locks. Locking a second
        // time also shows that the first round left no stale saved states behind.
        set.setMenuEnabled(false);
        EXPECT_TRUE(statesOf(set) == locked);
        set.setMenuEnabled(true);
        EXPECT_TRUE(statesOf(set) == before);
    }
}

TEST(GenericActionSet, ALanguageSwitchRetextsTheMenus)
{
    auto* app = menuApp();
    app->switchLanguage(QStringLiteral("en"));
    QWidget window;
    FileMenuSet set(&window, false);
    // The set already exists, so its actions and the menu title must be given new texts in place.
    app->switchLanguage(QStringLiteral("de"));
    EXPECT_EQ(set.helpMenu()->title(), QStringLiteral("&Hilfe"));
    EXPECT_EQ(set.openAction()->text(), QString::fromUtf8("&Öffnen..."));
    EXPECT_EQ(set.runAction()->text(), QString::fromUtf8("&Ausführen"));
    EXPECT_EQ(set.runningRunAction()->text(), QString::fromUtf8("&Ausführen"));
    EXPECT_EQ(set.cancelAction()->text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(set.preferencesAction()->text(), QStringLiteral("Einstellungen..."));
    EXPECT_EQ(set.aboutAction()->text(), QString::fromUtf8("Über NUVEL Corvanta..."));
    // The generic set leaves Quit and the preferences item as made.
    EXPECT_EQ(set.quitAction()->text(), QStringLiteral("Quit NUVEL Corvanta"));
    EXPECT_EQ(set.preferencesMenuItem()->text(), QStringLiteral("Preferences..."));
    // Puts the shared application back to English for later tests and checks that a set can be
    // retexted more than once.
    app->switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(set.openAction()->text(), QStringLiteral("&Open..."));
}

TEST(GenericActionSet, PreferencesOnlyWhenEnabledAndNoSheetIsActive)
{
    QWidget window;
    FileMenuSet set(&window, true);
    QSignalSpy triggered(set.preferencesAction(), &QAction::triggered);
    // The menu item does not open anything itself; triggering it ends in one triggered signal from
    // preferencesAction.
    set.preferencesMenuItem()->trigger();
    EXPECT_EQ(triggered.count(), 1);
    // optionsTriggered is called directly from here on, as a disabled action would hold the signal
    // back on its own and the guard would not be tested.
    set.preferencesAction()->setEnabled(false);
    set.optionsTriggered();
    EXPECT_EQ(triggered.count(), 1);
    set.preferencesAction()->setEnabled(true);
    // The guard looks at the active window, so the sheet must be shown and active before the call;
    // the wait is asserted for that reason.
    QDialog sheet(nullptr, Qt::Sheet);
    sheet.show();
    QApplication::setActiveWindow(&sheet);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    set.optionsTriggered();
    EXPECT_EQ(triggered.count(), 1) << "nothing opens over a sheet";
    sheet.hide();
}

TEST(GenericActionWrapper, SavesRestoresAndForgets)
{
    Nuvel::ActionWrapper action(QStringLiteral("Go"), nullptr);
    // The value 2 stands for "nothing saved". As the rows below show, 0 stands for a flag that was
    // on and 1 for one that was off.
    EXPECT_EQ(action.savedEnabled(), 2);
    EXPECT_EQ(action.savedVisibility(), 2);
    // Without a saved state Restore changes nothing.
    action.QAction::setEnabled(false);
    action.Restore();
    EXPECT_FALSE(action.isEnabled());
    action.QAction::setEnabled(true);

    struct Row {
        bool enabled, visible;
    };
    // For { true, false } the action reads as disabled and hidden, so both saved values are 1.
    // Both flags are then flipped, and Restore has to bring back disabled and hidden and set the
    // saved values to 2 again.
    for (Row const r :
        { Row { true, true }, Row { false, true }, Row { true, false }, Row { false, false } }) {
        // The QAction versions are called by name because the wrapper's own setters also discard
        // the saved state.
        action.QAction::setEnabled(r.enabled);
        action.QAction::setVisible(r.visible);
        // A hidden action reports itself disabled (Qt's rule).
        bool const enabled = action.isEnabled();
        EXPECT_EQ(enabled, r.enabled && r.visible);
        action.SaveState();
        EXPECT_EQ(action.savedEnabled(), enabled ? 0 : 1);
        EXPECT_EQ(action.savedVisibility(), r.visible ? 0 : 1);
        action.QAction::setEnabled(!r.enabled);
        action.QAction::setVisible(!r.visible);
        action.Restore();
        EXPECT_EQ(action.isEnabled(), enabled);
        EXPECT_EQ(action.isVisible(), r.visible);
        EXPECT_EQ(action.savedEnabled(), 2);
        EXPECT_EQ(action.savedVisibility(), 2);
    }
    // Setting a state forgets the saved one.
    action.SaveState();
    action.setEnabled(false);
    action.setVisible(false);
    EXPECT_EQ(action.savedEnabled(), 2);
    EXPECT_EQ(action.savedVisibility(), 2);
    // The setters have dropped what SaveState kept, so Restore must leave the action as it was
    // last set.
    action.Restore();
    EXPECT_FALSE(action.isEnabled());
    EXPECT_FALSE(action.isVisible());
}

TEST(GenericActionWrapper, TakesOverAToolButtonAndKeepsItsLook)
{
    QToolButton button;
    // One solid colour, so that a single pixel is enough to recognise the icon later.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    button.setIcon(QIcon(pixmap));
    button.setToolTip(QStringLiteral("Paint it"));
    button.setStatusTip(QStringLiteral("Paints the photo"));
    // A checkable action serves as the receiver because its toggle slot leaves a visible trace.
    QAction receiver(nullptr);
    receiver.setCheckable(true);
    Nuvel::ActionWrapper action(QStringLiteral("Run"), nullptr);
    // Setting a default action makes a tool button take its icon and tips from that action. The
    // wrapper must therefore copy the button's look first, or the button would lose it; the checks
    // below look at both sides.
    action.connect(&button, &receiver, SLOT(toggle()));
    EXPECT_EQ(button.defaultAction(), &action);
    EXPECT_EQ(action.toolTip(), QStringLiteral("Paint it"));
    EXPECT_EQ(action.statusTip(), QStringLiteral("Paints the photo"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Paint it"));
    EXPECT_EQ(action.icon().pixmap(16).toImage().pixel(4, 4), qRgb(255, 0, 0));
    EXPECT_EQ(button.icon().pixmap(16).toImage().pixel(4, 4), qRgb(255, 0, 0));
    QSignalSpy triggered(&action, &QAction::triggered);
    button.click();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_TRUE(receiver.isChecked()) << "the slot ran";
}

// The menu bar's 21 texts, with the maker's and the application's names
// where they name them, in English and German.
TEST(MenuTexts, EveryTextInTwoLanguages)
{
    using M = Nuvel::MacMenuStrings;
    // The rows hold functions, not strings, so each text is fetched after the language switch. A
    // null German text means that only a difference from the English one is checked, as for
    // OpenRecent.
    struct Row {
        QString (*text)();
        char const* en;
        char const* de;
    };
    Row const rows[] = {
        { &M::File, "File", "Ablage" },
        { &M::Presets, "Presets", "Vorgaben" },
        { &M::Presets_Load, "Load Preset...", "Vorgabe laden..." },
        { &M::Presets_Save, "Save Preset...", "Vorgabe speichern..." },
        { &M::NewImg, "&New...", "&Neu..." },
        { &M::Open, "&Open...", "&Öffnen..." },
        { &M::Save, "&Save...", "&Speichern..." },
        { &M::Print, "&Print...", "&Drucken..." },
        { &M::Apply, "Apply", "Anwenden" },
        { &M::Run, "&Run", "&Ausführen" },
        { &M::Cancel, "Cancel", "Abbrechen" },
        { &M::BatchProcessing, "Batch Processing...", "Stapelverarbeitung..." },
        { &M::ClearRecent, "Clear Recent", "Liste leeren" },
        { &M::OpenRecent, "Recent Files", nullptr },
        { &M::Preferences, "Preferences...", "Einstellungen..." },
        { &M::Help_menu, "&Help", "&Hilfe" },
        { &M::Help_item, "NUVEL Corvanta &Help...", "NUVEL Corvanta &Hilfe..." },
        { &M::Site, "NUVEL web-site", "NUVEL-Website" },
        { &M::ProductWebPage, "Go To NUVEL Corvanta Home Page", "Zur Homepage von NUVEL Corvanta" },
        { &M::About, "About NUVEL Corvanta...", "Über NUVEL Corvanta..." },
        { &M::Quit, "Quit NUVEL Corvanta", "Beenden NUVEL Corvanta" },
    };
    auto* app = menuApp();
    for (char const* lang : { "en", "de" }) {
        app->switchLanguage(QLatin1String(lang));
        for (Row const& r : rows) {
            char const* expected = lang[0] == 'e' ? r.en : r.de;
            QString const text = r.text();
            EXPECT_FALSE(text.isEmpty());
            if (expected)
                EXPECT_EQ(text, QString::fromUtf8(expected)) << lang;
            else
                EXPECT_NE(text, QStringLiteral("Recent Files")) << lang;
        }
    }
    // Later tests share the application and would otherwise find it in German.
    app->switchLanguage(QStringLiteral("en"));
}
