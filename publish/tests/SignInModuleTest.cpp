// The sign-in browser's page view lives in CorvantaWebEngine.so, loaded on
// first use: the programs must not map QtWebEngine before that, the module
// must load beside them on its own, and a browser whose module is missing
// must still route navigations and fail its loads instead of crashing.

#include "publish/SignInBrowser.h"
#include "publish/WebSignInView.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QLibrary>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

using namespace Nuvel::Publish;

namespace {

bool webEngineMappedSignInModule()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt5WebEngineCore");
}

QString moduleBesideProgramSignInModule()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kWebSignInModule);
}

} // namespace

TEST(SignInModule, QtWebEngineIsMappedOnlyOnceTheModuleLoads)
{
    if (QLibrary(moduleBesideProgramSignInModule()).isLoaded())
        GTEST_SKIP() << "another test of this run loaded the module already";
    EXPECT_FALSE(webEngineMappedSignInModule()) << "the program links QtWebEngine itself";

    QLibrary module(moduleBesideProgramSignInModule());
    ASSERT_TRUE(module.load()) << qPrintable(module.errorString());
    EXPECT_NE(module.resolve(kWebSignInViewFactory), nullptr);
    EXPECT_TRUE(webEngineMappedSignInModule());
}

TEST(SignInModule, BrowserWithoutItsModuleRoutesNavigationsAndFailsLoads)
{
    QWidget host;
    std::unique_ptr<SignInBrowser> browser(
        CreateWebEngineSignInBrowser(&host, QStringLiteral("/nonexistent/CorvantaWebEngine.so")));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->widget(), nullptr);
    EXPECT_FALSE(browser->canGoBack());
    browser->stop();
    browser->back();
    browser->syncCookies();

    browser->setCallback(QUrl(QStringLiteral("https://app.example/cb")));
    browser->setAllowedHosts({QStringLiteral("auth.example")});
    QSignalSpy callbacks(browser.get(), &SignInBrowser::callbackReached);
    QSignalSpy external(browser.get(), &SignInBrowser::externalLinkRequested);
    QSignalSpy finished(browser.get(), &SignInBrowser::loadFinished);

    struct Case {
        const char* url;
        int callbacks, external, finished;
    };
    const Case cases[] = {
        {"https://auth.example/authorize", 0, 0, 1},  // allowed: the load fails at once
        {"https://app.example/cb?code=C", 1, 0, 0},   // the callback goes to the publisher
        {"https://elsewhere.example/help", 0, 1, 0},  // other hosts go to the user's browser
    };
    for (const Case& c : cases) {
        callbacks.clear();
        external.clear();
        finished.clear();
        browser->load(QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(callbacks.count(), c.callbacks) << c.url;
        EXPECT_EQ(external.count(), c.external) << c.url;
        ASSERT_EQ(finished.count(), c.finished) << c.url;
        if (c.finished)
            EXPECT_FALSE(finished.at(0).at(0).toBool()) << c.url;
    }
}
