/*
 * Builds the actions of a menu bar, keeps their texts in the current language and switches them
 * between an idle and a running state. A derived set calls initActions(), which makes the actions
 * and the menu bar first and then calls createMenus() to arrange them. Locking saves the state of
 * the actions before changing it, and unlocking restores it, so what was disabled before a run is
 * disabled after it. Until initActions() has run the action pointers are null, which the state and
 * translation methods allow for.
 */
#include "app/NuvelActionSet.h"

#include "app/AboutWindow.h"
#include "app/ActionSet.h"
#include "app/AppVars.h"
#include "app/MacMenuStrings.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace Nuvel {

// Makes no actions yet: initActions() ends in the pure virtual createMenus(), which cannot be
// called while this base class is under construction. m_parent is a QPointer and becomes null when
// the window is destroyed.
ActionSet::ActionSet(QWidget* parent, bool apply)
    : QObject(nullptr)
    , m_apply(apply)
    , m_parent(parent)
{
    // The signal is looked up by name at run time, so the set also works under an application
    // object that does not have it.
    QCoreApplication* app = QCoreApplication::instance();
    // The editor's application object announces language switches.
    if (app && app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
        QObject::connect(app, SIGNAL(languageChanged(QString)), this, SLOT(OnLanguageChanged(QString)));
}

// The Quit action belongs to the application object, the menus to the
// menu bar.
ActionSet::~ActionSet()
{
    // The bar is created without a parent, so Qt's ownership does not free it. The pointer is null
    // when initActions() never ran.
    delete m_menuBar;
}

// Meant to be called once, since it overwrites every pointer it sets. Depending on m_apply, either
// the Apply action or the three file actions stay null, so their users must test for that.
void ActionSet::initActions()
{
    auto make = [this](QString const& text) {
        auto* action = new ActionWrapper(text, this);
        action->setIconVisibleInMenu(false);
        return action;
    };
    if (m_apply) {
        m_applyAction = make(MacMenuStrings::Apply());
        // Apply can use the Save shortcut because a set with Apply has no Save action.
        m_applyAction->setShortcut(QKeySequence::Save);
    } else {
        m_open = make(MacMenuStrings::Open());
        m_open->setShortcut(QKeySequence::Open);
        m_save = make(MacMenuStrings::Save());
        m_save->setShortcut(QKeySequence::Save);
        m_print = make(MacMenuStrings::Print());
        m_print->setShortcut(QKeySequence::Print);
    }
    m_run = make(MacMenuStrings::Run());
    m_run->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_run->setCheckable(true);
    // Shown only while locked, as setMenuState shows it.
    m_runWhileRunning = make(MacMenuStrings::Run());
    m_runWhileRunning->QAction::setEnabled(false);
    m_runWhileRunning->QAction::setVisible(false);
    m_cancel = make(MacMenuStrings::Cancel());
    m_cancel->QAction::setEnabled(false);
    m_cancel->QAction::setVisible(false);
    m_help = make(MacMenuStrings::Help_item());
    m_help->setShortcut(QKeySequence::HelpContents);
    QObject::connect(m_help, &QAction::triggered, this, &ActionSet::showHelp);
    m_site = make(MacMenuStrings::Site());
    QObject::connect(m_site, &QAction::triggered, this, &ActionSet::visitSite);
    m_about = make(MacMenuStrings::About());
    QObject::connect(m_about, &QAction::triggered, this, &ActionSet::showAbout);
    m_preferences = make(MacMenuStrings::Preferences());
    // The bar and all actions have to exist before createMenus(), as createBaseMenu() puts the
    // actions into a menu of this bar.
    m_menuBar = new QMenuBar(nullptr);
    createMenus();
}

void ActionSet::createBaseMenu()
{
    m_helpMenu = m_menuBar->addMenu(MacMenuStrings::Help_menu());
    m_quit = new QAction(MacMenuStrings::Quit(), QCoreApplication::instance());
    m_quit->setMenuRole(QAction::QuitRole);
    m_quit->setIconVisibleInMenu(false);
    QObject::connect(m_quit, &QAction::triggered, this, &ActionSet::quitTriggered);
    // The menu gets an entry of its own instead of m_preferences, so that a click passes the
    // checks in optionsTriggered() first. The role lets macOS move the entry to the application
    // menu.
    m_preferencesItem = m_helpMenu->addAction(m_preferences->text());
    m_preferencesItem->setShortcut(QKeySequence());
    QObject::connect(m_preferencesItem, &QAction::triggered, this, &ActionSet::optionsTriggered);
    m_preferencesItem->setMenuRole(QAction::PreferencesRole);
    m_preferencesItem->setIconVisibleInMenu(false);
    m_helpMenu->addAction(m_help);
    m_helpMenu->addAction(m_site);
    m_about->setMenuRole(QAction::AboutRole);
    m_helpMenu->addAction(m_about);
}

void ActionSet::saveActionState(ActionWrapper* action)
{
    if (action)
        action->SaveState();
}

void ActionSet::restoreActionState(ActionWrapper* action)
{
    if (action)
        action->Restore();
}

void ActionSet::setMenuState(bool lock, bool)
{
    ActionWrapper* const managed[] = { m_help, m_site, m_about, m_preferences, m_cancel, m_applyAction,
        m_open, m_save, m_print, m_run, m_runWhileRunning };
    // Saving has to come before the changes below. If Print was disabled before the lock, its
    // saved value is 1 and unlocking disables it again instead of enabling everything. Lock and
    // unlock should alternate: a second lock would save the locked states as the ones to restore.
    for (ActionWrapper* action : managed)
        lock ? saveActionState(action) : restoreActionState(action);
    if (lock) {
        // The calls name QAction explicitly because ActionWrapper's own setEnabled() would discard
        // the state just saved. The second Run entry is left out as it is disabled from the start.
        for (ActionWrapper* action :
            { m_help, m_site, m_about, m_preferences, m_applyAction, m_open, m_save, m_print, m_run })
            if (action)
                action->QAction::setEnabled(false);
        if (m_cancel)
            m_cancel->QAction::setEnabled(true);
    }
    // Visibility of these three is set outright after the restore, so it depends on `lock` alone.
    // Unlocking without an earlier lock therefore still shows Run and hides the other two.
    if (m_run)
        m_run->QAction::setVisible(!lock);
    if (m_runWhileRunning)
        m_runWhileRunning->QAction::setVisible(lock);
    if (m_cancel)
        m_cancel->QAction::setVisible(lock);
}

// The null tests matter because the constructor already connects the language signal, so a switch
// can arrive before initActions().
void ActionSet::translateMenu()
{
    if (m_helpMenu)
        m_helpMenu->setTitle(MacMenuStrings::Help_menu());
    if (m_applyAction)
        m_applyAction->setText(MacMenuStrings::Apply());
    if (m_open)
        m_open->setText(MacMenuStrings::Open());
    if (m_save)
        m_save->setText(MacMenuStrings::Save());
    if (m_print)
        m_print->setText(MacMenuStrings::Print());
    for (ActionWrapper* run : { m_run, m_runWhileRunning })
        if (run)
            run->setText(MacMenuStrings::Run());
    if (m_help)
        m_help->setText(MacMenuStrings::Help_item());
    if (m_site)
        m_site->setText(MacMenuStrings::Site());
    if (m_about)
        m_about->setText(MacMenuStrings::About());
    if (m_preferences)
        m_preferences->setText(MacMenuStrings::Preferences());
    if (m_cancel)
        m_cancel->setText(MacMenuStrings::Cancel());
}

bool ActionSet::sheetIsActive()
{
    QWidget const* active = QApplication::activeWindow();
    // Qt::Sheet (5) contains the bit of Qt::Window (1). A plain dialog (3) gives 1 here, so a test
    // for non-zero would take it for a sheet; the whole mask has to match.
    return active && (active->windowFlags() & Qt::Sheet) == Qt::Sheet;
}

void ActionSet::showAbout()
{
    if (sheetIsActive())
        return;
    // The window's event filter is off the application during the call and goes back on
    // afterwards. m_parent is tested a second time because the window may be destroyed in between.
    QCoreApplication* app = QCoreApplication::instance();
    if (m_parent && app)
        app->removeEventFilter(m_parent);
    showAboutWindow(m_parent);
    if (m_parent && app)
        app->installEventFilter(m_parent);
}

void ActionSet::showHelp()
{
    openUrl(TCorvantaActionSet::helpUrl());
}

void ActionSet::visitSite()
{
    openUrl(TCorvantaActionSet::siteUrl());
}

// Asks the windows to close instead of ending the event loop. A window whose closeEvent() refuses
// stays open, and the others are still asked.
void ActionSet::quitTriggered()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isWindow())
            continue;
        // Without this attribute a closed window is hidden but not deleted.
        widget->setAttribute(Qt::WA_DeleteOnClose, false);
        widget->close();
    }
}

void ActionSet::optionsTriggered()
{
    if (sheetIsActive())
        return;
    // The menu entry itself is not disabled by setMenuState(), so this test is what keeps the
    // preferences shut during a run.
    if (m_preferences && m_preferences->isEnabled())
        m_preferences->trigger();
}

void ActionSet::OnLanguageChanged(QString const&)
{
    // The language code is not needed: the application emits the signal after loading the new
    // catalogues, so the lookups already give the new texts.
    translateMenu();
}

} // namespace Nuvel
