#pragma once
// The application's commands as actions and its menu bar. TActionWrapper is
// the generic action wrapper (NuvelActionWrapper.h) under this set's names.
// TCorvantaActionSet holds Apply, Run, Cancel, Help, the web site, the product page, About and Preferences,
// builds a Run menu and a Help menu on a menu bar of its own, and switches
// the actions between three menu states while the window works. The editor
// window makes one set with itself as parent and connects Apply,
// Preferences, Cancel and Run. GUI thread only.

#include "app/NuvelActionWrapper.h"

#include <QAction>
#include <QPointer>

class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;

class TActionWrapper : public Nuvel::ActionWrapper
{
    Q_OBJECT
public:
    TActionWrapper(QString const& text, QObject* parent) : Nuvel::ActionWrapper(text, parent) {}

    // The generic wrapper's calls under the names this set's users know.
    void saveState() { SaveState(); }
    void restore() { Restore(); }
    // 0: was visible (enabled) when saved; 1: was not; 2: nothing saved.
    int savedVisibleState() const { return savedVisibility(); }
    int savedEnabledState() const { return savedEnabled(); }
};

class TCorvantaActionSet : public QObject
{
    Q_OBJECT
public:
    enum EMenuState { MenuIdle = 0, MenuRunning = 1, MenuDisabled = 2 };

    explicit TCorvantaActionSet(QWidget* parent);
    ~TCorvantaActionSet() override;

    TActionWrapper* fileLoadAction() const { return loadAction; }
    TActionWrapper* fileSaveAction() const { return saveAction; }
    TActionWrapper* printAction() const { return printAct; }
    TActionWrapper* applyAction() const { return applyAct; }
    TActionWrapper* stopAction() const { return stopAct; }
    TActionWrapper* showHelpAction() const { return helpAct; }
    TActionWrapper* visitSiteAction() const { return siteAct; }
    TActionWrapper* showAboutAction() const { return aboutAct; }
    TActionWrapper* showOptionsAction() const { return optionsAct; }
    TActionWrapper* runAction() const { return runAct; }
    TActionWrapper* productWebPageAction() const { return productAct; }
    TActionWrapper* batchProcessingAction() const { return batchAct; }
    EMenuState menuState() const { return state; }

    QMenuBar* menuBarOf() const { return menuBar; }
    QMenu* runMenuOf() const { return runMenu; }
    QMenu* helpMenuOf() const { return helpMenu; }
    QAction* runMenuItemOf() const { return runMenuItem; }
    QAction* quitMenuItemOf() const { return quitMenuItem; }
    QAction* preferencesMenuItemOf() const { return preferencesMenuItem; }

    void setMenuState(EMenuState s);

    // The maker's web site with the query "?ref=8bf"; the help page
    // "help/index.html" in the help folder (build settings).
    static QUrl siteUrl();
    static QUrl helpUrl();

public slots:
    void showHelp();
    void visitSite();
    void openProductWebPage();
    void showAbout();
    void OnLanguageChanged(QString const& language);
    void OnQuitTriggered();
    void OnShowOptionsTriggered();
    void OnMenuAboutToShow();
    void OnProxyRunTriggered(bool checked);

private:
    QPointer<QWidget> parentWindow;
    TActionWrapper* loadAction = nullptr;
    TActionWrapper* saveAction = nullptr;
    TActionWrapper* printAct = nullptr;
    TActionWrapper* applyAct = nullptr;
    TActionWrapper* stopAct = nullptr;
    TActionWrapper* helpAct = nullptr;
    TActionWrapper* siteAct = nullptr;
    TActionWrapper* aboutAct = nullptr;
    TActionWrapper* optionsAct = nullptr;
    TActionWrapper* runAct = nullptr;
    TActionWrapper* productAct = nullptr;
    TActionWrapper* batchAct = nullptr;
    QAction* runTarget = nullptr;
    QAction* runMenuItem = nullptr;
    QAction* quitMenuItem = nullptr;
    QAction* preferencesMenuItem = nullptr;
    QMenuBar* menuBar = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* runMenu = nullptr;
    EMenuState state = MenuIdle;
};
