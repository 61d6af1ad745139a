/*
 * Makes the actions, puts them on a menu bar and routes their triggers: help and web pages open
 * through openUrl, while About and Quit go to the parent window. The Run menu's single item is a
 * proxy that acts for Run or Cancel; its target is chosen when the menu opens and checked again on
 * the click. setMenuState saves the managed actions before it disables them and restores them on
 * the way back to idle, so saves and restores have to stay paired.
 */
#include "app/ActionSet.h"

#include "app/AppVars.h"
#include "app/MacMenuStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#ifndef CORVANTA_WEB_SITE
// Has to be a string literal: siteUrl joins the query to it at compile time.
#define CORVANTA_WEB_SITE "https://www.nuvel.com/"
#endif

using Nuvel::MacMenuStrings;

// ---- TCorvantaActionSet ----

TCorvantaActionSet::TCorvantaActionSet(QWidget* parent) : QObject(parent), parentWindow(parent)
{
    applyAct = new TActionWrapper(MacMenuStrings::Apply(), this);
    applyAct->setShortcut(QKeySequence::Save);
    helpAct = new TActionWrapper(MacMenuStrings::Help_item(), this);
    helpAct->setShortcut(QKeySequence::HelpContents);
    siteAct = new TActionWrapper(MacMenuStrings::Site(), this);
    aboutAct = new TActionWrapper(MacMenuStrings::About(), this);
    aboutAct->setMenuRole(QAction::AboutRole);
    optionsAct = new TActionWrapper(MacMenuStrings::Preferences(), this);
    stopAct = new TActionWrapper(MacMenuStrings::Cancel(), this);
    runAct = new TActionWrapper(MacMenuStrings::Run(), this);
    runAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    runAct->setCheckable(true);
    runAct->setChecked(false);
    productAct = new TActionWrapper(MacMenuStrings::ProductWebPage(), this);
    for (QAction* a : {static_cast<QAction*>(applyAct), static_cast<QAction*>(helpAct), static_cast<QAction*>(siteAct),
                       static_cast<QAction*>(aboutAct), static_cast<QAction*>(optionsAct),
                       static_cast<QAction*>(stopAct), static_cast<QAction*>(runAct),
                       static_cast<QAction*>(productAct)})
        a->setIconVisibleInMenu(false);

    // No parent widget, so nothing else deletes the bar; the destructor does, and the menus, being
    // its children, go with it.
    menuBar = new QMenuBar(nullptr);
    runMenu = menuBar->addMenu(MacMenuStrings::Run());
    runMenuItem = runMenu->addAction(MacMenuStrings::Run());
    runMenuItem->setIconVisibleInMenu(false);
    runTarget = runAct;

    helpMenu = menuBar->addMenu(MacMenuStrings::Help_menu());
    helpMenu->addAction(helpAct);
    helpMenu->addAction(siteAct);
    helpMenu->addAction(productAct);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAct);
    quitMenuItem = helpMenu->addAction(MacMenuStrings::Quit());
    quitMenuItem->setMenuRole(QAction::QuitRole);
    quitMenuItem->setIconVisibleInMenu(false);
    QObject::connect(quitMenuItem, SIGNAL(triggered()), this, SLOT(OnQuitTriggered()));
    // An action of its own, not optionsAct: setMenuState does not grey it, so the slot checks
    // optionsAct before passing the trigger on.
    preferencesMenuItem = helpMenu->addAction(optionsAct->text());
    preferencesMenuItem->setMenuRole(QAction::PreferencesRole);
    preferencesMenuItem->setIconVisibleInMenu(false);
    QObject::connect(preferencesMenuItem, SIGNAL(triggered()), this, SLOT(OnShowOptionsTriggered()));

    QObject::connect(helpAct, SIGNAL(triggered()), this, SLOT(showHelp()));
    QObject::connect(siteAct, SIGNAL(triggered()), this, SLOT(visitSite()));
    QObject::connect(aboutAct, SIGNAL(triggered()), this, SLOT(showAbout()));
    QObject::connect(productAct, SIGNAL(triggered(bool)), this, SLOT(openProductWebPage()));
    QObject::connect(runMenu, SIGNAL(aboutToShow()), this, SLOT(OnMenuAboutToShow()));
    QObject::connect(runMenuItem, SIGNAL(triggered(bool)), this, SLOT(OnProxyRunTriggered(bool)));
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // A plain QApplication has no such signal; looking it up by name first keeps connect from
        // warning.
        if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
            QObject::connect(app, SIGNAL(languageChanged(QString)), this, SLOT(OnLanguageChanged(QString)));
    }
}

TCorvantaActionSet::~TCorvantaActionSet() { delete menuBar; }

void TCorvantaActionSet::setMenuState(EMenuState s)
{
    if (s == MenuRunning && state == MenuDisabled) {
        stopAct->saveState();
        stopAct->QAction::setEnabled(false);
        return;
    }
    if (s == MenuDisabled && state == MenuRunning) {
        stopAct->restore();
        return;
    }
    // A repeated request ends here, so saveState does not run again on actions that are already
    // disabled.
    if (s == state)
        return;
    state = s;
    TActionWrapper* const managed[] = {applyAct, stopAct, helpAct, siteAct, aboutAct, optionsAct, productAct};
    if (s == MenuIdle) {
        for (TActionWrapper* a : managed)
            a->restore();
        return;
    }
    // Saved in a loop of its own before the first one is disabled, so the stored states are those
    // from idle. runAct is not among them and keeps its state.
    for (TActionWrapper* a : managed)
        a->saveState();
    // The qualified call goes straight to QAction's setEnabled, even if the wrapper declares one
    // of that name.
    for (TActionWrapper* a : managed)
        if (a != stopAct)
            a->QAction::setEnabled(false);
    stopAct->QAction::setEnabled(s == MenuRunning);
}

// Runs just before the menu opens. Without a sender, as in a direct call, it does nothing.
void TCorvantaActionSet::OnMenuAboutToShow()
{
    if (sender() != runMenu)
        return;
    if (state == MenuRunning) {
        runTarget = stopAct;
        runMenuItem->setEnabled(true);
    } else {
        runTarget = runAct;
        runMenuItem->setEnabled(runAct->isVisible() && runAct->isEnabled());
    }
    runMenuItem->setText(runTarget->text());
}

void TCorvantaActionSet::OnProxyRunTriggered(bool)
{
    bool const stopping = runTarget == stopAct;
    // Drops a click that no longer fits. Opened while idle, the menu targets runAct and stopping
    // is false; if work starts before the click, the state test is true, the two differ and
    // nothing is triggered.
    if ((state == MenuRunning) == stopping)
        runTarget->activate(QAction::Trigger);
}

void TCorvantaActionSet::OnShowOptionsTriggered()
{
    if (optionsAct->isEnabled())
        optionsAct->activate(QAction::Trigger);
}

void TCorvantaActionSet::OnQuitTriggered()
{
    if (parentWindow)
        parentWindow->close();
}

void TCorvantaActionSet::showAbout()
{
    // Called by name, so the window's class needs an invokable OnShowAboutTriggered; without one
    // Qt prints a warning and no window opens.
    if (parentWindow)
        QMetaObject::invokeMethod(parentWindow.data(), "OnShowAboutTriggered");
}

QUrl TCorvantaActionSet::siteUrl() { return QUrl(QStringLiteral(CORVANTA_WEB_SITE "?ref=8bf")); }

QUrl TCorvantaActionSet::helpUrl()
{
#ifdef CORVANTA_HELP_FOLDER
    QString folder = QStringLiteral(CORVANTA_HELP_FOLDER);
#else
    // The program's resources: "Resources" beside the program in the build
    // and the bundle; when installed (the program in PREFIX/lib/corvanta)
    // PREFIX/share/corvanta.
    QString const bin = QCoreApplication::applicationDirPath();
    QString const bundled = QDir(bin).filePath(QStringLiteral("Resources"));
    QString const installed = QDir(bin).filePath(QStringLiteral("../../share/corvanta"));
    // The installed folder is taken only when it exists and the bundled one does not; with neither
    // present the path still points at the bundled one.
    QString folder = QDir::cleanPath(QFileInfo::exists(bundled) || !QFileInfo::exists(installed) ? bundled : installed);
#endif
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return QUrl::fromLocalFile(folder + QStringLiteral("help/index.html"));
}

void TCorvantaActionSet::visitSite() { Nuvel::openUrl(siteUrl()); }

void TCorvantaActionSet::openProductWebPage() { Nuvel::openUrl(QUrl(Nuvel::AppVars::productUrl())); }

void TCorvantaActionSet::showHelp() { Nuvel::openUrl(helpUrl()); }

void TCorvantaActionSet::OnLanguageChanged(QString const&)
{
    helpMenu->setTitle(MacMenuStrings::Help_menu());
    runMenu->setTitle(MacMenuStrings::Run());
    applyAct->setText(MacMenuStrings::Apply());
    stopAct->setText(MacMenuStrings::Cancel());
    runAct->setText(MacMenuStrings::Run());
    // Reset to Run even while Cancel is the target; OnMenuAboutToShow puts the target's text back
    // in before the menu is next shown.
    runMenuItem->setText(MacMenuStrings::Run());
    helpAct->setText(MacMenuStrings::Help_item());
    siteAct->setText(MacMenuStrings::Site());
    aboutAct->setText(MacMenuStrings::About());
    optionsAct->setText(MacMenuStrings::Preferences());
    quitMenuItem->setText(MacMenuStrings::Quit());
    preferencesMenuItem->setText(MacMenuStrings::Preferences());
    productAct->setText(MacMenuStrings::ProductWebPage());
}
