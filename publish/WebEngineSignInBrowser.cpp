// The sign-in browser over QtWebEngine: the publishers' SignInBrowser in
// front of the page view of CorvantaWebEngine.so, which is loaded the first
// time a browser is made (see WebSignInView.h).

#include "publish/PermaNetworkCookieJar.h"
#include "publish/SignInBrowser.h"
#include "publish/WebSignInView.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QNetworkCookie>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QtDebug>

#include <memory>

#include <unistd.h>

namespace Nuvel {
namespace Publish {

namespace {

// The module's factory, or null (with a warning once a path) when the
// module cannot be loaded.
WebSignInViewFactory LoadViewFactory(const QString& modulePath)
{
    // The three statics last for the whole process: the one module in use, its factory, and the
    // paths that did not load. A path in the failed list is not tried again, so the warning below
    // appears once for it and a module put in place later is seen only after a restart.
    static QString loadedPath;
    static WebSignInViewFactory loaded = nullptr;
    static QStringList failed;
    if (loaded && loadedPath == modulePath)
        return loaded;
    if (failed.contains(modulePath))
        return nullptr;
    // Never unloaded: the views and their Qt objects live in it.
    QLibrary library(modulePath);
    // resolve() loads the library on demand, so a missing file, a missing dependency and a missing
    // symbol all end in the same null, with errorString() naming the cause. The symbol must keep
    // the exact signature of WebSignInViewFactory, since this cast checks nothing.
    auto factory = reinterpret_cast<WebSignInViewFactory>(library.resolve(kWebSignInViewFactory));
    if (!factory) {
        qWarning("The sign-in browser is not available: %s", qPrintable(library.errorString()));
        failed.append(modulePath);
        return nullptr;
    }
    loadedPath = modulePath;
    loaded = factory;
    return factory;
}

// The last lines of what the check printed, enough to name the cause.
QString lastLines(const QByteArray& output)
{
    // Blank lines are dropped before the last three are kept, so trailing newlines do not use up
    // the places. The joined text is cut at 400 characters plus the dots, because it ends up
    // inside one sentence of the dialog.
    QStringList lines;
    for (const QByteArray& line : output.split('\n')) {
        const QString text = QString::fromLocal8Bit(line).trimmed();
        if (!text.isEmpty())
            lines << text;
    }
    while (lines.size() > 3)
        lines.removeFirst();
    QString text = lines.join(QLatin1Char(' '));
    if (text.size() > 400)
        text = text.left(400) + QStringLiteral("...");
    return text;
}

// With a non-empty reason or no factory this object has no page view: widget() is null,
// canGoBack() is false and load() reports a failed load. Callers can thus use it the same way in
// both cases and read the reason from m_unavailable.
class WebEngineSignInBrowser : public SignInBrowser {
public:
    WebEngineSignInBrowser(QWidget* parent, WebSignInViewFactory factory, const QString& unavailable)
        : SignInBrowser(parent)
    {
        m_unavailable = unavailable;
        if (!factory || !unavailable.isEmpty())
            return;
        WebSignInHooks hooks;
        // The hooks are copied into the view, so they hold a QPointer instead of a bare this: a
        // call arriving once the browser is gone does nothing, and navigate then answers false,
        // which refuses the navigation.
        QPointer<WebEngineSignInBrowser> self(this);
        hooks.navigate = [self](const QUrl& url) { return self && self->interceptNavigation(url); };
        hooks.loadStarted = [self] {
            if (self)
                emit self->loadStarted();
        };
        hooks.loadFinished = [self](bool ok) {
            if (self)
                emit self->loadFinished(ok);
        };
        // Cookies set by the page go into the jar as they arrive, because the jar is what
        // syncCookies() later refills the page's store from. A cookie missed here would be lost at
        // the next load().
        hooks.cookieAdded = [self](const QNetworkCookie& cookie) {
            if (self && self->m_jar)
                self->m_jar->insertCookie(cookie);
        };
        m_view.reset(factory(parent, hooks));
    }

    QWidget* widget() override { return m_view ? m_view->widget() : nullptr; }
    void load(const QUrl& url) override
    {
        // The order matters: the page's store has to match the jar before the first request goes
        // out. The view's load() does not ask the navigate hook, so the address is put to
        // interceptNavigation() here; a false answer means it was handled and no page is loaded.
        syncCookies();
        if (!interceptNavigation(url))
            return;
        if (m_view)
            m_view->load(url);
        else
            emit loadFinished(false); // no page view: the load cannot happen
    }
    void stop() override
    {
        if (m_view)
            m_view->stop();
    }
    void back() override
    {
        if (m_view)
            m_view->back();
    }
    bool canGoBack() const override { return m_view && m_view->canGoBack(); }

    // The jar is the one record: the page's store is refilled from it (the
    // removals this causes are not mirrored back).
    void syncCookies() override
    {
        if (m_jar && m_view)
            m_view->replaceCookies(m_jar->allCookies());
    }

private:
    // Owns the view object made by the module. The widget inside belongs to the parent widget,
    // which may delete it first; widget() is then null although this pointer is still set.
    std::unique_ptr<WebSignInView> m_view;
};

} // namespace

// True when the real or the effective user is root and the environment leaves the sandbox on.
// Chromium ends the process in that case, so this has to be asked before any view is made.
bool SignInBrowserRefusesRoot()
{
    if (::getuid() != 0 && ::geteuid() != 0)
        return false;
    // Unset, empty and "0" all count as leaving the sandbox on; another value, such as "1", counts
    // as switching it off.
    const QByteArray off = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    if (!off.isEmpty() && off != "0")
        return false;
    // The flags are split at spaces and compared as whole words, so "--no-sandbox --lang=en"
    // matches but "--no-sandbox=1" does not.
    return !qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(QLatin1Char(' ')).contains(
        QLatin1String("--no-sandbox"));
}

// Tries the module in a child process first, since a browser engine that fails at start-up would
// take the whole program down with it. Returns an empty text when the check ended normally with
// status 0, otherwise a reason to show to the user.
QString SignInBrowserStarts(const QString& modulePath, const QString& checkProgram)
{
    const QString program = checkProgram.isEmpty()
                                ? QCoreApplication::applicationDirPath() + QLatin1String("/corvanta-signin-check")
                                : checkProgram;
    // Answers are kept for the life of the process, failures included, so the child runs once for
    // each combination of module, program and environment.
    static QHash<QString, QString> answers;
    // The environment decides about the sandbox: part of the question.
    const QString key = modulePath + QLatin1Char('\n') + program + QLatin1Char('\n') +
                        qEnvironmentVariable("QTWEBENGINE_DISABLE_SANDBOX") + QLatin1Char('\n') +
                        qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS");
    const auto known = answers.constFind(key);
    if (known != answers.constEnd())
        return *known;

    QString answer;
    if (!QFileInfo(program).isExecutable()) {
        answer = QCoreApplication::translate("Nuvel::Publish", "the program %1 is missing")
                     .arg(QFileInfo(program).fileName());
    } else {
        QProcess check;
        // Error output is merged into standard output so that readAll() below also returns what
        // the engine wrote to stderr.
        check.setProcessChannelMode(QProcess::MergedChannels);
        QEventLoop loop;
        // Three events can end the wait: the child finished, it had an error, or the time ran out.
        // The loop does not tell which; the state of the process does, afterwards.
        QObject::connect(&check, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                         &QEventLoop::quit);
        QObject::connect(&check, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
        check.start(program, {modulePath});
        // The loop is entered only if the child is still running. A start that failed at once has
        // already sent its signal, and a quit() before exec() has no effect, so the wait would
        // otherwise last the full 45 seconds.
        limit.start(45000);
        // The window goes on drawing, but takes no input meanwhile.
        if (check.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (check.state() != QProcess::NotRunning) {
            // The killed child is waited for, at most 5 seconds, so that it is reaped before the
            // QProcess goes out of scope.
            check.kill();
            check.waitForFinished(5000);
            answer = QCoreApplication::translate("Nuvel::Publish", "it did not start within 45 seconds");
        } else if (check.exitStatus() != QProcess::NormalExit || check.exitCode() != 0) {
            // What the child printed is preferred as the reason; a crash or the bare exit status
            // is named only when it printed nothing.
            const QString said = lastLines(check.readAll());
            if (!said.isEmpty())
                answer = said;
            else if (check.exitStatus() != QProcess::NormalExit)
                answer = QCoreApplication::translate("Nuvel::Publish", "it crashed");
            else
                answer = QCoreApplication::translate("Nuvel::Publish", "it ended with status %1").arg(check.exitCode());
        }
    }
    answers.insert(key, answer);
    return answer;
}

// Returns a browser object in each case, never null. The checks run from cheap to costly: the
// user, then loading the module, then the child process, and the first that fails supplies the
// text of a browser without a view.
SignInBrowser* CreateWebEngineSignInBrowser(QWidget* parent, const QString& modulePath)
{
    // Never started where it would end the process: the reasons are shown
    // by the share dialog instead.
    if (SignInBrowserRefusesRoot())
        return new WebEngineSignInBrowser(
            parent, nullptr,
            QCoreApplication::translate("Nuvel::Publish",
                                        "Signing in to a web service needs an ordinary user account: the sign-in "
                                        "browser does not run as root (the administrator), and its protection is "
                                        "never switched off. Start the program as your own user to share the "
                                        "painting."));
    WebSignInViewFactory factory = LoadViewFactory(modulePath);
    if (!factory)
        return new WebEngineSignInBrowser(
            parent, nullptr,
            QCoreApplication::translate("Nuvel::Publish",
                                        "The sign-in browser is not available: its module %1 cannot be loaded.")
                .arg(QFileInfo(modulePath).fileName()));
    // This may block for up to 45 seconds in a nested event loop the first time. The parent goes
    // on painting but takes no input meanwhile.
    const QString failure = SignInBrowserStarts(modulePath);
    if (!failure.isEmpty())
        return new WebEngineSignInBrowser(
            parent, nullptr,
            QCoreApplication::translate("Nuvel::Publish", "The sign-in browser could not be started (%1).").arg(failure));
    return new WebEngineSignInBrowser(parent, factory, QString());
}

// The module is looked for beside the executable, not on the library search path.
SignInBrowser* CreateWebEngineSignInBrowser(QWidget* parent)
{
    return CreateWebEngineSignInBrowser(
        parent, QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kWebSignInModule));
}

} // namespace Publish
} // namespace Nuvel
