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
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

#include <unistd.h>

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
        if (c.finished) {
            EXPECT_FALSE(finished.at(0).at(0).toBool()) << c.url;
        }
    }
}

namespace {

// Sets (or, with null, removes) an environment variable for one scope.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const char* value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~EnvironmentValue()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

// The browser refuses root unless the user switched its sandbox off in the
// environment; it is never switched off by the program.
TEST(SignInModule, RootIsRefusedUnlessTheUserSwitchedTheSandboxOff)
{
    const bool root = ::getuid() == 0 || ::geteuid() == 0;
    struct Case {
        const char* disable;
        const char* flags;
        bool refusedAsRoot;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},
        {"0", nullptr, true},
        {"1", nullptr, false},
        {nullptr, "--disable-gpu --no-sandbox", false},
        {nullptr, "--no-sandboxes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.disable ? c.disable : "-") + " / " + (c.flags ? c.flags : "-"));
        EnvironmentValue disable("QTWEBENGINE_DISABLE_SANDBOX", c.disable);
        EnvironmentValue flags("QTWEBENGINE_CHROMIUM_FLAGS", c.flags);
        EXPECT_EQ(SignInBrowserRefusesRoot(), root && c.refusedAsRoot);
        // The program's own environment is left as it was.
        EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray(c.disable ? c.disable : ""));
        if (root && c.refusedAsRoot) {
            QWidget host;
            std::unique_ptr<SignInBrowser> browser(CreateWebEngineSignInBrowser(&host));
            EXPECT_EQ(browser->widget(), nullptr);
            EXPECT_TRUE(browser->unavailableReason().contains(QLatin1String("needs an ordinary user account")))
                << qPrintable(browser->unavailableReason());
        }
    }
}

// A missing module, a missing check program and a browser that ends its
// check are named; nothing of it reaches this process.
TEST(SignInModule, ABrowserThatCannotStartIsNamed)
{
    EnvironmentValue disable("QTWEBENGINE_DISABLE_SANDBOX", "1"); // past the root check
    {
        QWidget host;
        std::unique_ptr<SignInBrowser> browser(
            CreateWebEngineSignInBrowser(&host, QStringLiteral("/nonexistent/CorvantaWebEngine.so")));
        EXPECT_EQ(browser->unavailableReason(),
                  QStringLiteral("The sign-in browser is not available: its module CorvantaWebEngine.so cannot be loaded."));
    }
    QTemporaryDir dir;
    const auto script = [&](const char* name, const QByteArray& body) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const QString module = moduleBesideProgramSignInModule();
    struct Case {
        const char* what;
        QString program;
        QString answer;
    };
    const Case cases[] = {
        {"missing", dir.filePath(QStringLiteral("corvanta-signin-check")),
         QStringLiteral("the program corvanta-signin-check is missing")},
        {"silent failure", script("silent", "exit 1\n"), QStringLiteral("it ended with status 1")},
        {"what the browser said",
         script("said", "echo 'starting' >&2\n"
                        "echo '[0101/000000.000:ERROR:zygote_host_impl_linux.cc(90)] Running as root without "
                        "--no-sandbox is not supported.' >&2\nexit 1\n"),
         QStringLiteral("starting [0101/000000.000:ERROR:zygote_host_impl_linux.cc(90)] Running as root without "
                        "--no-sandbox is not supported.")},
        {"killed", script("killed", "kill -SEGV $$\n"), QStringLiteral("it crashed")},
        {"loads", script("loads", "exit 0\n"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SignInBrowserStarts(module, c.program), c.answer);
        // Asked once: the answer is kept.
        EXPECT_EQ(SignInBrowserStarts(module, c.program), c.answer);
    }
}
