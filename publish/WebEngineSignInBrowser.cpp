// The sign-in browser over QtWebEngine.

#include "publish/PermaNetworkCookieJar.h"
#include "publish/SignInBrowser.h"

#include <QNetworkCookie>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace Nuvel {
namespace Publish {

namespace {

class SignInPage : public QWebEnginePage {
public:
    SignInPage(QWebEngineProfile* profile, std::function<bool(const QUrl&)> intercept, QObject* parent)
        : QWebEnginePage(profile, parent), m_intercept(std::move(intercept))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || m_intercept(url);
    }
    // Never go on over a certificate that does not verify.
    bool certificateError(const QWebEngineCertificateError&) override { return false; }
    // Pages that open windows stay in this one.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    std::function<bool(const QUrl&)> m_intercept;
};

class WebEngineSignInBrowser : public SignInBrowser {
public:
    explicit WebEngineSignInBrowser(QWidget* parent) : SignInBrowser(parent)
    {
        m_profile = new QWebEngineProfile(this); // off the record
        m_view = new QWebEngineView(parent);
        m_page = new SignInPage(m_profile, [this](const QUrl& url) { return interceptNavigation(url); }, m_view);
        m_view->setPage(m_page);
        connect(m_view, &QWebEngineView::loadStarted, this, &SignInBrowser::loadStarted);
        connect(m_view, &QWebEngineView::loadFinished, this, &SignInBrowser::loadFinished);
        QWebEngineCookieStore* store = m_profile->cookieStore();
        connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& cookie) {
            if (m_jar)
                m_jar->insertCookie(cookie);
        });
    }

    ~WebEngineSignInBrowser() override
    {
        // The page must go before its profile.
        delete m_view.data();
    }

    QWidget* widget() override { return m_view; }
    void load(const QUrl& url) override
    {
        syncCookies();
        if (interceptNavigation(url))
            m_view->load(url);
    }
    void stop() override { m_view->stop(); }
    void back() override { m_view->back(); }
    bool canGoBack() const override { return m_view->history()->currentItemIndex() > 0; }

    // The jar is the one record: the page's store is refilled from it (the
    // removals this causes are not mirrored back).
    void syncCookies() override
    {
        if (!m_jar)
            return;
        QWebEngineCookieStore* store = m_profile->cookieStore();
        store->deleteAllCookies();
        for (const QNetworkCookie& cookie : m_jar->allCookies())
            store->setCookie(cookie);
    }

private:
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
    SignInPage* m_page = nullptr;
};

} // namespace

SignInBrowser* CreateWebEngineSignInBrowser(QWidget* parent)
{
    return new WebEngineSignInBrowser(parent);
}

} // namespace Publish
} // namespace Nuvel
