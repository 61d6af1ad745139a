#pragma once
// SignInBrowser: the one small interface through which the publishers show a
// service's sign-in page.
//
// The publisher loads the service's authorisation address and names its
// callback address. Every navigation, redirects included, passes
// interceptNavigation(): one to the callback (same scheme, host, port and
// path) is never carried out; callbackReached(url) hands it to the publisher
// instead, so a token or code in it never reaches whatever listens on the
// callback address. Navigations to hosts other than the allowed ones open in
// the user's own browser through externalLinkRequested (when hosts are
// named). TLS errors end the load, never are ignored.
//
// WebEngineSignInBrowser (QtWebEngine) is the real one; tests use a fake
// that follows the pages over HTTP. PublishDialog creates its browser
// through a replaceable factory.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace Nuvel {
namespace Publish {

class PermaNetworkCookieJar;

class SignInBrowser : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The widget to put in the dialog, or null (a browser without a view).
    virtual QWidget* widget() = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void stop() = 0;
    virtual void back() = 0;
    // Whether the history holds a page before the current one.
    virtual bool canGoBack() const = 0;
    // Cookies the page sets go to the jar and back; purges in the jar reach
    // the page at the next syncCookies().
    virtual void setCookieJar(PermaNetworkCookieJar* jar) { m_jar = jar; }
    virtual void syncCookies() {}

    void setCallback(const QUrl& callback) { m_callback = callback; }
    const QUrl& callback() const { return m_callback; }
    // Hosts the sign-in may navigate to; empty: any.
    void setAllowedHosts(const QStringList& hosts) { m_hosts = hosts; }

    // Whether `url` is the callback address.
    bool isCallback(const QUrl& url) const;

    // Why this browser cannot show sign-in pages (translated, for the share
    // dialog), or empty when it can.
    const QString& unavailableReason() const { return m_unavailable; }

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void callbackReached(const QUrl& url);
    void externalLinkRequested(const QUrl& url);

protected:
    // Called for every navigation; true when it may go ahead.
    bool interceptNavigation(const QUrl& url);
    PermaNetworkCookieJar* m_jar = nullptr;
    QString m_unavailable;

private:
    QUrl m_callback;
    QStringList m_hosts;
};

// The state parameter of a sign-in: WithState gives the authorisation
// address a fresh random "state" (a braceless UUID) when it has none and
// returns the state in force; StateMatches checks that a callback address
// carries exactly that state, in its query or its fragment. A callback
// without it, or with another, is refused.
QUrl WithState(const QUrl& authorize, QString& state);
bool StateMatches(const QUrl& callback, const QString& state);

// A sign-in browser over QtWebEngine (an off-the-record profile, so the
// only cookies kept are the jar's). Its page view comes from the module
// CorvantaWebEngine.so beside the program, or from modulePath.
//
// The browser is started in this process only once it is known to start:
// not as root (its sandbox refuses root, and it is never switched off here;
// a sandbox the user switched off in the environment, QTWEBENGINE_DISABLE_-
// SANDBOX or --no-sandbox in QTWEBENGINE_CHROMIUM_FLAGS, is the user's
// choice), and only when the module loads and SignInBrowserStarts() said
// yes. Otherwise the browser has no widget, unavailableReason() says why,
// and every load that passes the checks ends at once with
// loadFinished(false).
SignInBrowser* CreateWebEngineSignInBrowser(QWidget* parent);
SignInBrowser* CreateWebEngineSignInBrowser(QWidget* parent, const QString& modulePath);

// Whether the process runs as root with the browser's sandbox on (the
// browser would refuse to start and end the process).
bool SignInBrowserRefusesRoot();

// Starts the page view of the module in the check program
// corvanta-signin-check beside this one (`checkProgram` when given) and
// waits for it without taking user input: empty when it loaded a page, else
// what went wrong. Asked once per module and program in a process.
QString SignInBrowserStarts(const QString& modulePath, const QString& checkProgram = QString());

} // namespace Publish
} // namespace Nuvel
