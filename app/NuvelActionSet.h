#pragma once
// A generic action set for an application's menu bar: the file commands
// (Open, Save and Print, or Apply for a filter), Run and Cancel, the Help
// menu with Help, the maker's web site, About and Preferences, a Quit
// command, and the menu states of a running job. A concrete set derives
// from it, calls initActions() and builds its own menus in createMenus()
// (createBaseMenu() adds the Help menu and Quit). The filter application
// uses TCorvantaActionSet (ActionSet.h), which builds like actions with the
// same texts. GUI thread only.

#include "app/NuvelActionWrapper.h"

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

namespace Nuvel {

class ActionSet : public QObject
{
    Q_OBJECT
public:
    // `parent` is the window the set works for (not owned, not the QObject
    // parent); `apply` chooses Apply over Open, Save and Print.
    ActionSet(QWidget* parent, bool apply);
    ~ActionSet() override;

    bool hasApply() const { return m_apply; }
    ActionWrapper* openAction() const { return m_open; }
    ActionWrapper* saveAction() const { return m_save; }
    ActionWrapper* printAction() const { return m_print; }
    ActionWrapper* applyAction() const { return m_applyAction; }
    ActionWrapper* runAction() const { return m_run; }
    ActionWrapper* cancelAction() const { return m_cancel; }
    ActionWrapper* helpAction() const { return m_help; }
    ActionWrapper* siteAction() const { return m_site; }
    ActionWrapper* aboutAction() const { return m_about; }
    ActionWrapper* preferencesAction() const { return m_preferences; }
    // The slot a concrete set may fill with an action of its own.
    ActionWrapper* extraAction() const { return m_extra; }
    // The second Run entry, shown while a job runs.
    ActionWrapper* runningRunAction() const { return m_runWhileRunning; }
    QMenu* helpMenu() const { return m_helpMenu; }
    QAction* quitAction() const { return m_quit; }
    QAction* preferencesMenuItem() const { return m_preferencesItem; }
    QMenuBar* menuBar() const { return m_menuBar; }

    // Locks the menus (true: Cancel alone stays usable) or unlocks them.
    void setMenuEnabled(bool enabled) { setMenuState(!enabled, true); }
    // The states of the actions are saved before locking and put back on
    // unlocking.
    void saveActionState(ActionWrapper* action);
    void restoreActionState(ActionWrapper* action);

public slots:
    virtual void initActions();
    virtual void createBaseMenu();
    virtual void createMenus() = 0;
    // Lock: saves every managed action's state, disables all but Cancel and
    // shows the second Run entry and Cancel instead of Run. Unlock: puts the
    // saved states back. `menuOff` does not change the outcome.
    virtual void setMenuState(bool lock, bool menuOff);
    virtual void translateMenu();
    virtual void showAbout();
    void setRunMode(bool run) { setMenuState(run, false); }
    void showHelp();
    void quitTriggered();
    void visitSite();
    void optionsTriggered();
    void OnLanguageChanged(QString const& language);

protected:
    // True while the active window is a sheet (then no dialog opens).
    static bool sheetIsActive();

    bool m_apply;
    QPointer<QWidget> m_parent;
    ActionWrapper* m_open = nullptr;
    ActionWrapper* m_save = nullptr;
    ActionWrapper* m_print = nullptr;
    ActionWrapper* m_applyAction = nullptr;
    ActionWrapper* m_run = nullptr;
    ActionWrapper* m_cancel = nullptr;
    ActionWrapper* m_help = nullptr;
    ActionWrapper* m_site = nullptr;
    ActionWrapper* m_about = nullptr;
    ActionWrapper* m_preferences = nullptr;
    ActionWrapper* m_extra = nullptr;
    ActionWrapper* m_runWhileRunning = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_quit = nullptr;
    QAction* m_preferencesItem = nullptr;
    QMenuBar* m_menuBar = nullptr;
};

} // namespace Nuvel
