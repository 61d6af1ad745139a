// The sign-in page view over QtWebEngine, built as the module
// CorvantaWebEngine.so (see WebSignInView.h). It links Qt alone, none of the
// program's libraries.

#include "publish/WebSignInView.h"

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

// The page through which the navigation hook gets its say. It also refuses bad certificates and
// keeps new windows in the same view, so that a sign-in flow cannot leave the one page the hook
// watches.
class SignInPage : public QWebEnginePage {
public:
    SignInPage(QWebEngineProfile* profile, std::function<bool(const QUrl&)> intercept, QObject* parent)
        : QWebEnginePage(profile, parent), m_intercept(std::move(intercept))
    {
    }

protected:
    // Only the main frame is put to the hook; frames inside the page load freely, as does
    // everything when no hook was given. A false answer stops the navigation before it is loaded,
    // which is how a callback address can be caught without a request for it.
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        return !isMainFrame || !m_intercept || m_intercept(url);
    }
    // Never go on over a certificate that does not verify.
    bool certificateError(const QWebEngineCertificateError&) override { return false; }
    // Pages that open windows stay in this one.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }

private:
    std::function<bool(const QUrl&)> m_intercept;
};

// Ties profile, view and page together and passes their signals on to the hooks. The view belongs
// to the parent widget, the page to the view, and the profile to this object.
class WebEngineSignInView : public WebSignInView {
public:
    WebEngineSignInView(QWidget* parent, const WebSignInHooks& hooks) : m_hooks(hooks)
    {
        m_profile = new QWebEngineProfile; // off the record
        m_view = new QWebEngineView(parent);
        // The page is a child of the view, so it goes with the view even when the parent widget
        // deletes that first. The profile has no parent and outlives both until the destructor.
        m_page = new SignInPage(m_profile, m_hooks.navigate, m_view);
        m_view->setPage(m_page);
        // The lambdas use this, so each connection has the view or the profile as its context
        // object. Both are gone by the end of the destructor, and their connections with them.
        QObject::connect(m_view, &QWebEngineView::loadStarted, m_view, [this] {
            if (m_hooks.loadStarted)
                m_hooks.loadStarted();
        });
        QObject::connect(m_view, &QWebEngineView::loadFinished, m_view, [this](bool ok) {
            if (m_hooks.loadFinished)
                m_hooks.loadFinished(ok);
        });
        QObject::connect(m_profile->cookieStore(), &QWebEngineCookieStore::cookieAdded, m_profile,
                         [this](const QNetworkCookie& cookie) {
                             if (m_hooks.cookieAdded)
                                 m_hooks.cookieAdded(cookie);
                         });
    }

    ~WebEngineSignInView() override
    {
        // The page must go before its profile.
        delete m_view.data();
        // When the parent has already deleted the view, the QPointer is null, the first delete
        // does nothing and only the profile is left to free.
        delete m_profile;
    }

    QWidget* widget() override { return m_view; }
    void load(const QUrl& url) override
    {
        if (m_view)
            m_view->load(url);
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
    // Index 0 is the first page of the history, and an empty history gives -1, so both answer
    // false.
    bool canGoBack() const override { return m_view && m_view->history()->currentItemIndex() > 0; }

    void replaceCookies(const QList<QNetworkCookie>& cookies) override
    {
        // The profile, unlike the view, lives as long as this object, so no null check is needed
        // here. The deletion must be asked for before the new cookies are set, or it would take
        // them too.
        QWebEngineCookieStore* store = m_profile->cookieStore();
        store->deleteAllCookies();
        for (const QNetworkCookie& cookie : cookies)
            store->setCookie(cookie);
    }

private:
    WebSignInHooks m_hooks;
    QWebEngineProfile* m_profile = nullptr;
    // A QPointer because the parent widget can delete the view at any time; the methods that use
    // it test it first.
    QPointer<QWebEngineView> m_view;
    SignInPage* m_page = nullptr;
};

} // namespace

} // namespace Publish
} // namespace Nuvel

// C linkage keeps the name unmangled and default visibility keeps it exported, so that resolving
// kWebSignInViewFactory finds it. The name here and that constant must change together. The caller
// owns the returned object.
extern "C" __attribute__((visibility("default"))) Nuvel::Publish::WebSignInView*
CorvantaCreateWebSignInView(QWidget* parent, const Nuvel::Publish::WebSignInHooks& hooks)
{
    return new Nuvel::Publish::WebEngineSignInView(parent, hooks);
}
