#pragma once
// WebSignInView: the page view behind WebEngineSignInBrowser. QtWebEngine
// is large (loading and relocating it took most of the child's start-up),
// so the view lives in a module of its own, CorvantaWebEngine.so, loaded
// beside the program the first time a sign-in page is shown. The module
// knows nothing of the publishers: it reports through the hooks below and
// exports one C function, kWebSignInViewFactory, of type
// WebSignInViewFactory.

#include <QList>
#include <QUrl>

#include <functional>

class QNetworkCookie;
class QWidget;

namespace Nuvel {
namespace Publish {

struct WebSignInHooks {
    // Called for every main-frame navigation; true when it may go ahead.
    std::function<bool(const QUrl&)> navigate;
    std::function<void()> loadStarted;
    std::function<void(bool ok)> loadFinished;
    // A cookie the page set.
    std::function<void(const QNetworkCookie&)> cookieAdded;
};

class WebSignInView {
public:
    virtual ~WebSignInView() = default;
    // The view, a child of the parent given at creation (null once that
    // parent deleted it).
    virtual QWidget* widget() = 0;
    // Loads without asking the navigate hook (the caller has).
    virtual void load(const QUrl& url) = 0;
    virtual void stop() = 0;
    virtual void back() = 0;
    virtual bool canGoBack() const = 0;
    // Empties the page's cookie store and fills it with these.
    virtual void replaceCookies(const QList<QNetworkCookie>& cookies) = 0;
};

using WebSignInViewFactory = WebSignInView* (*)(QWidget* parent, const WebSignInHooks& hooks);

// The module's file name and its one exported function.
constexpr char kWebSignInModule[] = "CorvantaWebEngine.so";
constexpr char kWebSignInViewFactory[] = "CorvantaCreateWebSignInView";

} // namespace Publish
} // namespace Nuvel
