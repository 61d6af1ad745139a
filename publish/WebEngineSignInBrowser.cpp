// The sign-in browser over QtWebEngine: the publishers' SignInBrowser in
// front of the page view of CorvantaWebEngine.so, which is loaded the first
// time a browser is made (see WebSignInView.h).

#include "publish/PermaNetworkCookieJar.h"
#include "publish/SignInBrowser.h"
#include "publish/WebSignInView.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QNetworkCookie>
#include <QPointer>
#include <QWidget>
#include <QtDebug>

#include <memory>

namespace Nuvel {
namespace Publish {

namespace {

// The module's factory, or null (with a warning once a path) when the
// module cannot be loaded.
WebSignInViewFactory LoadViewFactory(const QString& modulePath)
{
    static QString loadedPath;
    static WebSignInViewFactory loaded = nullptr;
    static QStringList failed;
    if (loaded && loadedPath == modulePath)
        return loaded;
    if (failed.contains(modulePath))
        return nullptr;
    // Never unloaded: the views and their Qt objects live in it.
    QLibrary library(modulePath);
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

class WebEngineSignInBrowser : public SignInBrowser {
public:
    WebEngineSignInBrowser(QWidget* parent, WebSignInViewFactory factory) : SignInBrowser(parent)
    {
        if (!factory)
            return;
        WebSignInHooks hooks;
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
        hooks.cookieAdded = [self](const QNetworkCookie& cookie) {
            if (self && self->m_jar)
                self->m_jar->insertCookie(cookie);
        };
        m_view.reset(factory(parent, hooks));
    }

    QWidget* widget() override { return m_view ? m_view->widget() : nullptr; }
    void load(const QUrl& url) override
    {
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
    std::unique_ptr<WebSignInView> m_view;
};

} // namespace

SignInBrowser* CreateWebEngineSignInBrowser(QWidget* parent, const QString& modulePath)
{
    return new WebEngineSignInBrowser(parent, LoadViewFactory(modulePath));
}

SignInBrowser* CreateWebEngineSignInBrowser(QWidget* parent)
{
    return CreateWebEngineSignInBrowser(
        parent, QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kWebSignInModule));
}

} // namespace Publish
} // namespace Nuvel
