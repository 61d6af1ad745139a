// The fake-service harness itself, and the base's network guards over real
// HTTPS on 127.0.0.1.

#include "publish/PublishDialog.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include "publish/PermaNetworkCookieJar.h"

using namespace Nuvel::Publish;
using namespace Nuvel::Publish::Testing;

namespace {

// A dialog that records the replies it is handed.
class RecordingDialog : public PublishDialog {
public:
    using PublishDialog::PublishDialog;
    // Notes each reply it is handed, but takes results only from the current one, so a late reply
    // from an earlier request can't overwrite them. done is set last, when the other fields are
    // filled.
    void OnReplyFinished(QNetworkReply* reply) override
    {
        finished.append(reply);
        if (reply == currentReply) {
            status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            failure = ReplyFailure(reply);
            body = reply->readAll();
            done = true;
        }
    }
    // Addresses of the replies, kept without ownership; they must not be used to reach a reply
    // later.
    QList<QNetworkReply*> finished;
    // Stays 0 when no HTTP answer came at all, since the missing attribute converts to 0. That
    // tells a failed connection from an error status such as 404.
    int status = 0;
    QString failure;
    QByteArray body;
    // Nothing resets this automatically. A test that sends again with the same dialog must clear
    // it first, or WaitFor returns at once with the previous result.
    bool done = false;
};

class FakeServiceHarness : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The services use certificates from this authority, so without it and the trust() call
        // the HTTPS requests would be refused.
        ASSERT_TRUE(TestAuthority::instance().ok()) << "openssl could not make the test authority";
        TestAuthority::instance().trust();
    }
};

} // namespace

// Sends one request with a query, a header and a body, then checks both directions: the reply as
// the dialog sees it and the request as the service logged it.
TEST_F(FakeServiceHarness, ServesRoutesOverVerifiedHttpsAndRecordsRequests)
{
    FakeService service(QJsonArray{Route("POST", "/1/account", 200, "{\"uid\":\"42\",\"name\":\"Ann\"}",
                                         {{"headers", QJsonObject{{"Content-Type", "application/json"}}}})});
    ASSERT_TRUE(service.running());
    RecordingDialog dialog;
    QNetworkRequest request(service.url(QStringLiteral("/1/account?x=1")));
    request.setRawHeader("Authorization", "Bearer abc");
    dialog.Send(request, "POST", "form=1");
    ASSERT_TRUE(WaitFor([&] { return dialog.done; }));
    EXPECT_EQ(dialog.status, 200);
    EXPECT_TRUE(dialog.failure.isEmpty()) << qPrintable(dialog.failure);
    EXPECT_EQ(dialog.body, QByteArray("{\"uid\":\"42\",\"name\":\"Ann\"}"));

    const QList<QJsonObject> requests = service.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].value("method").toString(), QStringLiteral("POST"));
    EXPECT_EQ(requests[0].value("path").toString(), QStringLiteral("/1/account"));
    // The log keeps path and query apart, so "/1/account?x=1" is matched to its route by path
    // alone.
    EXPECT_EQ(requests[0].value("query").toString(), QStringLiteral("x=1"));
    EXPECT_EQ(requests[0].value("headers").toObject().value("Authorization").toString(), QStringLiteral("Bearer abc"));
    EXPECT_EQ(QByteArray::fromBase64(requests[0].value("body").toString().toLatin1()), QByteArray("form=1"));

    // No route: 404, a failure at the HTTP level the publisher judges itself.
    dialog.done = false;
    dialog.Send(QNetworkRequest(service.url(QStringLiteral("/nothing"))));
    ASSERT_TRUE(WaitFor([&] { return dialog.done; }));
    EXPECT_EQ(dialog.status, 404);
}

TEST_F(FakeServiceHarness, UntrustedCertificateIsRefused)
{
    FakeService rogue(QJsonArray{Route("GET", "/", 200, "secret page")}, QString(), true, true);
    ASSERT_TRUE(rogue.running());
    RecordingDialog dialog;
    dialog.Send(QNetworkRequest(rogue.url(QStringLiteral("/"))));
    ASSERT_TRUE(WaitFor([&] { return dialog.done; }));
    // The connection fails during the TLS handshake, before any HTTP is exchanged. That is why
    // there is neither a status nor a body, and the page's text never reaches the dialog.
    EXPECT_EQ(dialog.status, 0);
    EXPECT_TRUE(dialog.body.isEmpty());
    EXPECT_EQ(dialog.failure, QStringLiteral("The service's certificate could not be verified."));
}

TEST_F(FakeServiceHarness, SlowHugeAndTruncatedRepliesEndWithAMessage)
{
    // The huge answer is 64 KiB sent 64 times, 4 MiB in all, against the limit of 1 MiB set below.
    // The truncated one breaks off in the middle of its JSON and must count as a network failure,
    // not as a short answer.
    FakeService service(QJsonArray{
        Route("GET", "/slow", 200, "late", {{"hold", true}}),
        Route("GET", "/huge", 200, QByteArray(64 * 1024, 'x'), {{"repeat", 64}}),
        Route("GET", "/truncated", 200, "{\"a\":", {{"truncate", 100}}),
    });
    ASSERT_TRUE(service.running());
    struct Case {
        const char* path;
        QString failure;
    };
    const std::vector<Case> cases = {
        {"/slow", QStringLiteral("The service did not answer in time.")},
        {"/huge", QStringLiteral("The service's answer was too large.")},
        {"/truncated", QStringLiteral("The service could not be reached.")},
    };
    for (const Case& c : cases) {
        // A new dialog per case keeps the short time-out of the first case from applying to the
        // others.
        RecordingDialog dialog;
        // The held reply never comes, so its real time-out passes on any
        // machine; the others keep the dialog's own 30 s, which no normal
        // reply reaches.
        if (QByteArray(c.path) == "/slow")
            dialog.setReplyTimeout(700);
        dialog.setMaxReplyBytes(1024 * 1024);
        dialog.Send(QNetworkRequest(service.url(QString::fromLatin1(c.path))));
        ASSERT_TRUE(WaitFor([&] { return dialog.done; })) << c.path;
        EXPECT_EQ(dialog.failure, c.failure) << c.path;
    }
}

TEST_F(FakeServiceHarness, CancelAbortsARunningUpload)
{
    // The held answer keeps the request open, so it can't finish before the cancel arrives.
    FakeService service(QJsonArray{Route("POST", "/upload", 200, "ok", {{"hold", true}})});
    ASSERT_TRUE(service.running());
    RecordingDialog dialog;
    dialog.Send(QNetworkRequest(service.url(QStringLiteral("/upload"))), "POST", QByteArray(512 * 1024, 'p'));
    // Waits until the service has logged the request; cancelling earlier could hit a request that
    // had not reached it yet.
    ASSERT_TRUE(WaitFor([&] { return !service.requests().isEmpty(); }));
    dialog.OnCancelPressed();
    // An aborted reply still finishes and passes through OnReplyFinished, which is where the
    // cancel message is picked up.
    ASSERT_TRUE(WaitFor([&] { return dialog.done; }));
    EXPECT_EQ(dialog.failure, QStringLiteral("Canceled by user"));
    EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
}

TEST_F(FakeServiceHarness, SignInRedirectToTheCallbackIsCaughtNotFollowed)
{
    // The callback address is a second service: it must never be asked.
    FakeService callback(QJsonArray{Route("GET", "/cb", 200, "listener")}, QString(), false);
    ASSERT_TRUE(callback.running());
    // The token sits in the fragment, which is never sent to a server. It can only be read from
    // the address the browser reports.
    const QString target = callback.url(QStringLiteral("/cb")).toString() + QStringLiteral("#access_token=T&state=S");
    // Two redirects in a row: "/authorize" leads to "/login" by a relative address, and "/login"
    // leads to the callback on the other service while setting a cookie.
    FakeService service(QJsonArray{
        Route("GET", "/authorize", 302, "", {{"headers", QJsonObject{{"Location", "/login"}}}}),
        Route("GET", "/login", 302, "",
              {{"headers", QJsonObject{{"Location", target}, {"Set-Cookie", "sid=1; Max-Age=3600; Path=/"}}}}),
    });
    ASSERT_TRUE(service.running());

    RecordingDialog dialog;
    // The cast is unchecked and relies on the dialog having been given the fake browser in this
    // test program.
    auto* browser = static_cast<FakeSignInBrowser*>(dialog.browser());
    browser->setCallback(callback.url(QStringLiteral("/cb")));
    QUrl caught;
    // The callback address and this connection are set up before load(), so the redirect can't
    // pass unnoticed.
    QObject::connect(browser, &SignInBrowser::callbackReached, [&](const QUrl& url) { caught = url; });
    browser->load(service.url(QStringLiteral("/authorize?client_id=c")));
    ASSERT_TRUE(WaitFor([&] { return caught.isValid(); }));
    EXPECT_EQ(caught.fragment(), QStringLiteral("access_token=T&state=S"));
    EXPECT_TRUE(callback.requests().isEmpty());
    // The two requests are "/authorize" and "/login"; the third address in the chain was caught
    // instead of loaded.
    EXPECT_EQ(service.requests().size(), 2);
    // The page's cookie reached the dialog's persistent jar.
    EXPECT_FALSE(dialog.cookieJar()->cookiesForUrl(service.url(QStringLiteral("/"))).isEmpty());
}

TEST_F(FakeServiceHarness, ContractModuleKeepsStateAndRoutesStillServe)
{
    FakeService service(QJsonArray{Route("GET", "/static", 200, "from the route list")},
                        QStringLiteral(CORVANTA_FAKE_SERVICE_DIR "/example_contract.py"));
    ASSERT_TRUE(service.running());
    struct Step {
        const char* path;
        const char* bearer;
        int status;
        QByteArray bodyPart;
    };
    // The order matters because the module remembers earlier requests. T1 is refused until the
    // good code has been exchanged, and the second "/account" is the fourth request, which gives
    // "calls": 4. A step added before it would change that number.
    const std::vector<Step> steps = {
        {"/account", "T1", 401, "unauthorized"},
        {"/token?code=bad", nullptr, 400, "invalid_grant"},
        {"/token?code=good", nullptr, 200, "\"access_token\": \"T1\""},
        {"/account", "T1", 200, "\"calls\": 4"},
        {"/static", nullptr, 200, "from the route list"},
        {"/missing", nullptr, 404, "no route"},
    };
    RecordingDialog dialog;
    for (const Step& step : steps) {
        QNetworkRequest request(service.url(QString::fromLatin1(step.path)));
        // A null bearer sends no Authorization header at all, which differs from sending an empty
        // one.
        if (step.bearer)
            request.setRawHeader("Authorization", QByteArray("Bearer ") + step.bearer);
        dialog.done = false;
        dialog.Send(request);
        ASSERT_TRUE(WaitFor([&] { return dialog.done; })) << step.path;
        EXPECT_EQ(dialog.status, step.status) << step.path;
        EXPECT_TRUE(dialog.body.contains(step.bodyPart)) << step.path << ": " << dialog.body.constData();
    }
    // Refused and unknown requests are logged too, so the log has one entry per step.
    EXPECT_EQ(service.requests().size(), int(steps.size()));
}

TEST_F(FakeServiceHarness, DialogKeepsSignInCookiesAcrossRunsAndPurgesThem)
{
    FakeService service(QJsonArray{
        Route("GET", "/login", 200, "ok",
              {{"headers", QJsonObject{{"Set-Cookie", "sid=abc; Max-Age=86400; Path=/"}}}}),
        Route("GET", "/session", 200, "ok", {{"headers", QJsonObject{{"Set-Cookie", "tmp=1; Path=/"}}}}),
        Route("GET", "/check", 200, "ok"),
    });
    ASSERT_TRUE(service.running());
    const QUrl site = service.url(QStringLiteral("/"));
    {
        RecordingDialog dialog;
        dialog.cookieJar()->setAllCookies({});
        for (const char* path : {"/login", "/session"}) {
            dialog.done = false;
            dialog.Send(QNetworkRequest(service.url(QString::fromLatin1(path))));
            ASSERT_TRUE(WaitFor([&] { return dialog.done; }));
        }
        // While this dialog lives, the jar holds both cookies: "sid" with its Max-Age and "tmp"
        // without one. Only the first may survive the end of the block.
        EXPECT_EQ(dialog.cookieJar()->cookiesForUrl(site).size(), 2);
    }
    {
        RecordingDialog dialog;
        const auto cookies = dialog.cookieJar()->cookiesForUrl(site);
        ASSERT_EQ(cookies.size(), 1); // the session cookie ended with the last dialog
        EXPECT_EQ(cookies.front().name(), QByteArray("sid"));
        dialog.Send(QNetworkRequest(service.url(QStringLiteral("/check"))));
        ASSERT_TRUE(WaitFor([&] { return dialog.done; }));
        // Checks what was really sent, not just what the jar contains: the stored cookie goes out
        // with the new dialog's request.
        EXPECT_EQ(service.requests().last().value("headers").toObject().value("Cookie").toString(),
                  QStringLiteral("sid=abc"));
        dialog.PurgeCookiesForDomain(QStringLiteral("127.0.0.1"));
        EXPECT_TRUE(dialog.cookieJar()->cookiesForUrl(site).isEmpty());
    }
    // A third dialog loads the jar afresh, which shows that the purge reached the stored cookies
    // and not just the previous dialog's memory.
    RecordingDialog after;
    EXPECT_TRUE(after.cookieJar()->cookiesForUrl(site).isEmpty());
}
