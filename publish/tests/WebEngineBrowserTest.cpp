// The real sign-in browser (QtWebEngine) against a fake service. Chromium
// needs a display and GL: these run only when CORVANTA_WEBENGINE_TESTS=1,
// under Xvfb (see publish/README.md for the command).

#include "publish/SignInBrowser.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include <unistd.h>

using namespace Nuvel::Publish;
using namespace Nuvel::Publish::Testing;

namespace {

bool webEngineRunsHere()
{
    return qEnvironmentVariable("CORVANTA_WEBENGINE_TESTS") == QLatin1String("1");
}

} // namespace

TEST(WebEngineBrowser, CallbackRedirectIsCaughtAndNeverRequested)
{
    if (!webEngineRunsHere())
        GTEST_SKIP() << "set CORVANTA_WEBENGINE_TESTS=1 and run under Xvfb";
    FakeService callback(QJsonArray{Route("GET", "/cb", 200, "listener")}, QString(), false);
    ASSERT_TRUE(callback.running());
    const QString target = callback.url(QStringLiteral("/cb")).toString() + QStringLiteral("?code=C&state=S");
    FakeService service(QJsonArray{
        Route("GET", "/authorize", 200,
              "<html><body><a id='go' href='/login'>sign in</a>"
              "<script>location.href='/login';</script></body></html>",
              {{"headers", QJsonObject{{"Content-Type", "text/html"}}}}),
        Route("GET", "/login", 302, "", {{"headers", QJsonObject{{"Location", target}}}}),
    }, QString(), false);
    ASSERT_TRUE(service.running());

    QWidget host;
    SignInBrowser* browser = CreateWebEngineSignInBrowser(&host);
    browser->setCallback(callback.url(QStringLiteral("/cb")));
    QUrl caught;
    QObject::connect(browser, &SignInBrowser::callbackReached, [&](const QUrl& url) { caught = url; });
    host.show();
    browser->load(service.url(QStringLiteral("/authorize")));
    ASSERT_TRUE(WaitFor([&] { return caught.isValid(); }));
    EXPECT_EQ(caught.query(), QStringLiteral("code=C&state=S"));
    WaitFor([] { return false; }, 500);
    EXPECT_TRUE(callback.requests().isEmpty());
    delete browser;
}

// The browser is started first in the check program: there it loads a
// page; started as root with its sandbox on, it ends the check (as it
// would end the editor) and the reason comes back as text.
TEST(WebEngineBrowser, TheCheckStartsTheBrowserAndNamesARefusedStart)
{
    if (!webEngineRunsHere())
        GTEST_SKIP() << "set CORVANTA_WEBENGINE_TESTS=1 and run under Xvfb";
    const QString module = QCoreApplication::applicationDirPath() + QStringLiteral("/CorvantaWebEngine.so");
    EXPECT_EQ(SignInBrowserStarts(module), QString());
    if (::getuid() != 0 && ::geteuid() != 0)
        return;
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    const QString refused = SignInBrowserStarts(module);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    EXPECT_FALSE(refused.isEmpty());
    EXPECT_TRUE(refused.contains(QLatin1String("sandbox"), Qt::CaseInsensitive)) << qPrintable(refused);
}
