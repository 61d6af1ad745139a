// The Twitter publisher against its fake service over HTTPS on 127.0.0.1:
// sign-in, stored sign-ins, configuration, status with media, refusals,
// broken replies and sign-out.

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "publish/PermaNetworkCookieJar.h"
#include "publish/TwitterPublisher.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QNetworkCookie>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QUrlQuery>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Publish;
using namespace Nuvel::Publish::Testing;

namespace {

using TwState = TwitterPublisher::ePublisherState;

// Builds a flat 8-bit RGB picture of 64 by 48 pixels, well below the size limits met in these
// tests.
std::unique_ptr<DataPyramid> twitterPicture()
{
    const ChannelSet rgb(3u, int(chRed), int(chGreen), int(chBlue));
    auto pyramid = std::make_unique<DataPyramid>(rgb, ChannelType(ChannelType_u8), ISize(64, 48),
                                                 DataPyramid::ProfilePtr());
    // Must be of the channels' own one-byte type, because fillRect gets only its address.
    const quint8 grey = 120;
    for (Channel c : {chRed, chGreen, chBlue})
        pyramid->channelWriteOnly(c)->fillRect(IRect(ISize(64, 48)), &grey);
    return pyramid;
}

QByteArray twitterBody(const QJsonObject& request)
{
    // Undoes the base64 in which the request log keeps bodies; a missing body comes out empty.
    return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

QString twitterAuthorization(const QJsonObject& request)
{
    // Gives an empty string when the request had no such header.
    return request.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Authorization")).toString();
}

// Holds one service and one dialog at a time. A test calls start() to bring up the service and
// write its address and client keys, then open() to show a dialog that begins its sign-in check
// unasked, and reaches() to wait for the outcome. Stored sign-ins pass from one dialog to the next
// within a test and are removed after it.
class TwitterScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Being fatal, this check keeps the test body from running when there is no usable test
        // authority.
        ASSERT_TRUE(TestAuthority::instance().ok());
        TestAuthority::instance().trust();
        picture = twitterPicture();
    }

    void TearDown() override
    {
        qunsetenv("TWITTER_FAKE_MODE");
        // Destroy the dialog before the cleaner removes the group, or a reply still under way
        // could store values for the next test to find.
        dialog.reset();
        TwitterPublisher cleaner;
        cleaner.RemoveSettingValue(QStringLiteral("Twitter"), QString());
        qunsetenv("CORVANTA_PUBLISH_ENDPOINTS");
    }

    // Starts the service in the given mode and, with rogue set, with a certificate the dialog must
    // refuse. A second call replaces the service, which also starts an empty request log.
    void start(const char* mode = "", bool rogue = false)
    {
        // Set before the service is launched, because the script gets its environment at that
        // moment.
        qputenv("TWITTER_FAKE_MODE", mode);
        service = std::make_unique<FakeService>(
            FakeService::Options(QJsonArray(), QStringLiteral(CORVANTA_FAKE_SERVICE_DIR "/twitter_fake.py"), true, rogue));
        ASSERT_TRUE(service->running());
        const QString ini = service->writeEndpoints(QStringLiteral("Twitter"), {{QStringLiteral("api"), QString()}});
        // Goes out of scope at the end of start(), which writes the client keys to disk in time
        // for the dialog.
        QSettings file(ini, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("Twitter"));
        file.setValue(QStringLiteral("clientId"), QStringLiteral("twitter-consumer-key"));
        file.setValue(QStringLiteral("clientSecret"), QStringLiteral("twitter-consumer-secret"));
    }

    // Replaces the dialog, so a reference from an earlier call must not be used afterwards.
    // Settings stored by the earlier dialog stay, which is how tests reach a stored sign-in.
    TwitterPublisher& open()
    {
        dialog = std::make_unique<TwitterPublisher>();
        // The dialog's own reply time-out: a slow reply is held by the
        // service and expired by the test.
        dialog->SetDataSource(Document::shared_ptr<Document::MetaData>(), *picture);
        dialog->show();
        return *dialog;
    }

    // Returns false when the state has not come within ms milliseconds; wait for resting states,
    // as passing ones may go unseen.
    bool reaches(TwState state, int ms = 60000)
    {
        return WaitFor([&] { return dialog->state() == state; }, ms);
    }

    // Covers every request since start(), whichever dialog sent it, so compare from a noted count
    // when a second dialog is opened.
    QStringList paths() const
    {
        QStringList list;
        for (const QJsonObject& r : service->requests())
            list.append(r.value(QStringLiteral("path")).toString());
        return list;
    }

    // The order matters on destruction: the dialog, declared last, goes first, while its picture
    // and service still exist.
    std::unique_ptr<DataPyramid> picture;
    std::unique_ptr<FakeService> service;
    std::unique_ptr<TwitterPublisher> dialog;
};

} // namespace

TEST_F(TwitterScenario, FirstUseSignsInConfiguresPublishesAndShowsTheStatus)
{
    start();
    TwitterPublisher& d = open();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady)) << d.error().toStdString();
    // The credentials are checked twice, first with nothing stored and then with the new token.
    // The configuration is asked for only after the second check has succeeded.
    EXPECT_EQ(paths(), (QStringList{"/1.1/account/verify_credentials.json", "/oauth/request_token",
                                    "/oauth/authenticate", "/oauth/access_token",
                                    "/1.1/account/verify_credentials.json", "/1.1/help/configuration.json"}));
    const QList<QJsonObject> requests = service->requests();
    // No stored token: the first check goes out with an empty token; the
    // request token is asked for with the callback and without a token.
    EXPECT_TRUE(twitterAuthorization(requests[0]).contains(QStringLiteral("oauth_token=\"\"")));
    EXPECT_TRUE(twitterAuthorization(requests[1]).contains(
        QStringLiteral("oauth_callback=\"http%3A%2F%2Flocalhost%2Fsign-in-with-twitter%2F\"")));
    EXPECT_FALSE(twitterAuthorization(requests[1]).contains(QStringLiteral("oauth_token")));
    // The verifier travels in the form body alone; the next line makes sure it is not in the
    // header as well.
    EXPECT_EQ(twitterBody(requests[3]), QByteArray("oauth_verifier=V1"));
    EXPECT_FALSE(twitterAuthorization(requests[3]).contains(QStringLiteral("oauth_verifier")));

    EXPECT_EQ(d.form()->usernameLabel->text(), QString::fromUtf8("You've signed in as  Ann \xc3\x89lise"));
    EXPECT_EQ(d.form()->textLabel->text(), QStringLiteral("Write something:"));
    EXPECT_EQ(d.size(), QSize(450, 280));
    // Both values differ from those used without a configuration, 25 and 1024 by 2048, so they can
    // only have come from the service's reply.
    EXPECT_EQ(d.reservedCharacters(), 23);
    EXPECT_EQ(d.uploadSizeLimit(), QSize(2048, 1536));
    QSettings* settings = d.GetSettings();
    // The group stays open on the object until endGroup(), and an open group would be put before
    // every later key used through it.
    settings->beginGroup(QStringLiteral("Twitter"));
    EXPECT_EQ(settings->value(QStringLiteral("characters_reserved")).toInt(), 23);
    EXPECT_EQ(settings->value(QStringLiteral("size_limit")).toSize(), QSize(2048, 1536));
    EXPECT_EQ(settings->value(QStringLiteral("last_update")).toDate(), QDate::currentDate());
    settings->endGroup();
    // Forces pending values to disk, so that the search for the tokens runs over the complete
    // file.
    settings->sync();
    // The tokens went to the secret store, not into the settings file.
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("AT-1"));
    EXPECT_FALSE(stored.contains("AS-secret"));
    // The token can still be read through the publisher, so its absence from the file does not
    // mean that it was lost.
    EXPECT_EQ(d.GetSettingValue(QStringLiteral("Twitter"), QStringLiteral("auth_token"), QString()),
              QStringLiteral("AT-1"));

    d.form()->textEdit->setPlainText(QStringLiteral("My painting & more"));
    d.form()->btnUpload->click();
    ASSERT_TRUE(reaches(TwitterPublisher::ePublished)) << d.error().toStdString();
    EXPECT_EQ(d.link(), QStringLiteral("http://127.0.0.1:%1/ann/status/5").arg(service->port()));
    EXPECT_TRUE(d.form()->btnEdit->isVisibleTo(&d));
    EXPECT_TRUE(d.form()->btnFinish->isVisibleTo(&d));
    // Once the status is out there is nothing left to cancel, so Finish is offered and Cancel is
    // hidden.
    EXPECT_FALSE(d.form()->btnCancel->isVisibleTo(&d));

    const QJsonObject upload = service->requests().last();
    const QByteArray body = twitterBody(upload);
    const QJsonObject headers = upload.value(QStringLiteral("headers")).toObject();
    // The header must name the very boundary used in the body, or the receiver could not find the
    // parts.
    EXPECT_EQ(headers.value(QStringLiteral("Content-Type")).toString(),
              QStringLiteral("multipart/form-data; boundary=%1").arg(TwitterPublisher::Boundary));
    EXPECT_EQ(headers.value(QStringLiteral("Content-Length")).toString().toInt(), body.size());
    // Multipart values are sent as they are: the ampersand stands unescaped, unlike in a
    // form-encoded body.
    EXPECT_TRUE(body.contains("name=\"status\"\r\n\r\nMy painting & more\r\n"));
    EXPECT_TRUE(body.contains("name=\"media[]\"; filename=\"Image.jpeg\"\r\n"));
    EXPECT_TRUE(body.contains(d.encodedBytes()));
    // The two hyphens after the boundary mark the end of the last part.
    EXPECT_TRUE(body.endsWith(QByteArray("--") + TwitterPublisher::Boundary + "--\r\n"));
}

TEST_F(TwitterScenario, StoredSignInIsAcceptedWithoutTheBrowserOrAnotherConfiguration)
{
    start();
    open();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady));
    // Counted before the second dialog opens, since both dialogs write to the same request log.
    const int before = service->requests().size();
    TwitterPublisher& second = open();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady));
    const QStringList after = paths().mid(before);
    EXPECT_EQ(after, QStringList{"/1.1/account/verify_credentials.json"});
    // The second dialog asked for no configuration, so these values were read from what the first
    // one stored.
    EXPECT_EQ(second.uploadSizeLimit(), QSize(2048, 1536));
    EXPECT_EQ(second.reservedCharacters(), 23);
}

TEST_F(TwitterScenario, RefusedStoredSignInStartsTheSignInAgain)
{
    {
        // Stores a pair that the service does not accept, using a publisher that is destroyed
        // before the tested dialog exists.
        TwitterPublisher seed;
        seed.PutSettingValue(QStringLiteral("Twitter"), QStringLiteral("auth_token"), QStringLiteral("OLD"));
        seed.PutSettingValue(QStringLiteral("Twitter"), QStringLiteral("auth_secret"), QStringLiteral("OLDS"));
    }
    start();
    TwitterPublisher& d = open();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady)) << d.error().toStdString();
    const QList<QJsonObject> requests = service->requests();
    // Shows that the stored token was offered first and that the new sign-in follows from its
    // refusal.
    EXPECT_TRUE(twitterAuthorization(requests[0]).contains(QStringLiteral("oauth_token=\"OLD\"")));
    EXPECT_EQ(paths()[1], QStringLiteral("/oauth/request_token"));
    // The secret must be replaced together with the token, because requests are signed with both.
    EXPECT_EQ(d.GetSettingValue(QStringLiteral("Twitter"), QStringLiteral("auth_secret"), QString()),
              QStringLiteral("AS-secret"));
}

TEST_F(TwitterScenario, SignInFailuresEndWithTheLoginButton)
{
    struct Case {
        const char* mode;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"deny", "Can't get token"},     // the user refused: no verifier
        {"foreign", "Can't get token"},  // a callback of another sign-in
        {"no_token", "Can't get token"}, // the service gave no request token
    };
    for (const Case& c : cases) {
        start(c.mode);
        TwitterPublisher& d = open();
        ASSERT_TRUE(reaches(TwitterPublisher::eLoginNeeded)) << c.mode;
        EXPECT_EQ(d.error(), QString::fromLatin1(c.error)) << c.mode;
        EXPECT_EQ(d.form()->textLabel->text(), QStringLiteral("An error occurred!")) << c.mode;
        EXPECT_TRUE(d.form()->btnLogin->isVisibleTo(&d)) << c.mode;
        // All three cases stop before the exchange, whether for want of a request token, a
        // verifier or a callback of its own.
        EXPECT_FALSE(paths().contains(QStringLiteral("/oauth/access_token"))) << c.mode;
        // Nothing may be stored after a failure; it would also give the next case a sign-in to
        // start from.
        EXPECT_TRUE(d.GetSettingValue(QStringLiteral("Twitter"), QStringLiteral("auth_token"), QString()).isEmpty());
    }
}

TEST_F(TwitterScenario, UploadRefusalAndAReplyWithoutTheLink)
{
    start("refuse_upload");
    TwitterPublisher& d = open();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady));
    d.form()->btnUpload->click();
    // A refused upload leads to the login state, not back to Ready, even though the sign-in itself
    // was accepted.
    ASSERT_TRUE(reaches(TwitterPublisher::eLoginNeeded));
    EXPECT_EQ(d.error(), QStringLiteral("Can't upload image"));
    EXPECT_TRUE(d.form()->btnLogin->isVisibleTo(&d));

    // The tokens stay: Login leads straight back to Ready.
    start("plain_reply");
    // From here on the first dialog is gone and d must not be used.
    TwitterPublisher& again = open();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady));
    again.form()->btnUpload->click();
    ASSERT_TRUE(reaches(TwitterPublisher::ePublished));
    // The status counts as published although the reply names no link; only the button that would
    // show it stays hidden.
    EXPECT_TRUE(again.link().isEmpty());
    EXPECT_FALSE(again.form()->btnEdit->isVisibleTo(&again));
}

TEST_F(TwitterScenario, GarbageConfigurationStillReachesReadyWithTheFallbackLimit)
{
    start("garbage_config");
    TwitterPublisher& d = open();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady));
    // This is the fallback limit, used when the reply holds no usable sizes.
    EXPECT_EQ(d.uploadSizeLimit(), QSize(1024, 2048));
    // The lenient reader takes the page for a value without the member.
    EXPECT_EQ(d.reservedCharacters(), 0);
    QSettings* settings = d.GetSettings();
    settings->beginGroup(QStringLiteral("Twitter"));
    // No date is stored, so the unreadable page does not pass for a configuration fetched today.
    EXPECT_FALSE(settings->contains(QStringLiteral("last_update")));
    settings->endGroup();
}

TEST_F(TwitterScenario, ConfigurationWithoutAReplyStillReachesReadyWithTheFallbackLimit)
{
    // No one expires this reply by hand, so the dialog's own wait has to end within the minute
    // that reaches() allows.
    start("slow_config");
    TwitterPublisher& d = open();
    // The configuration outlasts the dialog's wait for a reply.
    ASSERT_TRUE(reaches(TwitterPublisher::eReady)) << d.error().toStdString();
    // A missing configuration is no error to the user, unlike a missing reply to the credentials
    // check.
    EXPECT_TRUE(d.error().isEmpty());
    EXPECT_EQ(d.uploadSizeLimit(), QSize(1024, 2048));
    // Without any reply the initial 25 stays, while the unreadable page in the test above sets it
    // to 0.
    EXPECT_EQ(d.reservedCharacters(), 25);
    QSettings* settings = d.GetSettings();
    settings->beginGroup(QStringLiteral("Twitter"));
    EXPECT_FALSE(settings->contains(QStringLiteral("last_update")));
    // The fallback is not stored, so it cannot later be taken for a limit given by the service.
    EXPECT_FALSE(settings->contains(QStringLiteral("size_limit")));
    settings->endGroup();
    // The picture is encoded for the fallback limit and goes out.
    d.form()->btnUpload->click();
    ASSERT_TRUE(reaches(TwitterPublisher::ePublished)) << d.error().toStdString();
}

TEST_F(TwitterScenario, SlowAndUntrustedServicesEndWithAMessage)
{
    start("slow");
    TwitterPublisher& d = open();
    ASSERT_TRUE(ExpireHeldReply(d, *service, QStringLiteral("/1.1/account/verify_credentials.json")));
    ASSERT_TRUE(reaches(TwitterPublisher::eLoginNeeded));
    EXPECT_TRUE(d.form()->textLabel->text().startsWith(QStringLiteral("An error occurred!\n")));
    // A time-out is not a refusal: the dialog stops with a message and does not start a new
    // sign-in.
    EXPECT_FALSE(paths().contains(QStringLiteral("/oauth/request_token")));

    // The mode is normal again and only the certificate is wrong, so the failure can have no other
    // cause.
    start("", true);
    TwitterPublisher& rogue = open();
    ASSERT_TRUE(reaches(TwitterPublisher::eLoginNeeded));
    EXPECT_EQ(rogue.error(), QStringLiteral("The service's certificate could not be verified."));
}

TEST_F(TwitterScenario, SignOutForgetsTheAccountAndLoginSignsInAgain)
{
    start();
    TwitterPublisher& d = open();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady));
    QNetworkCookie cookie("session", "s1");
    // With the leading dot the cookie belongs to the domain and its hosts, so the lookup for
    // twitter.com below would find it.
    cookie.setDomain(QStringLiteral(".twitter.com"));
    d.cookieJar()->insertCookie(cookie);
    d.form()->btnSignOut->click();
    // No wait is needed, because the click handler finishes the sign-out before it returns.
    EXPECT_EQ(d.state(), TwitterPublisher::eLoginNeeded);
    EXPECT_EQ(d.form()->textLabel->text(), QStringLiteral("Press 'Login' to log in Twitter"));
    EXPECT_TRUE(d.GetSettingValue(QStringLiteral("Twitter"), QStringLiteral("auth_token"), QString()).isEmpty());
    QSettings* settings = d.GetSettings();
    settings->beginGroup(QStringLiteral("Twitter"));
    // The whole group is emptied, including the date and limits of the configuration, which is why
    // the new sign-in below asks for it again.
    EXPECT_TRUE(settings->childKeys().isEmpty());
    settings->endGroup();
    EXPECT_TRUE(d.cookieJar()->cookiesForUrl(QUrl(QStringLiteral("https://twitter.com/"))).isEmpty());

    const int before = service->requests().size();
    d.form()->btnLogin->click();
    ASSERT_TRUE(reaches(TwitterPublisher::eReady));
    const QStringList after = paths().mid(before);
    EXPECT_TRUE(after.contains(QStringLiteral("/oauth/request_token")));
    EXPECT_TRUE(after.contains(QStringLiteral("/1.1/help/configuration.json")));
}

TEST(TwitterStatus, FitsTheStatusToTheLimit)
{
    struct Case {
        int length;
        int reserved;
        int sentLength;
        bool cut;
    };
    // The limit is 140 less the reserved characters. With 25 reserved, 115 just fits, while 116 is
    // cut to 112 characters plus three dots, 115 again. With none reserved, 141 becomes 137 plus
    // the dots.
    const std::vector<Case> cases = {
        {115, 25, 115, false}, {116, 25, 115, true}, {140, 0, 140, false}, {141, 0, 140, true}, {0, 25, 0, false},
    };
    for (const Case& c : cases) {
        const QString status(c.length, QLatin1Char('a'));
        const QString sent = TwitterPublisher::FitStatus(status, c.reserved);
        EXPECT_EQ(sent.size(), c.sentLength) << c.length;
        EXPECT_EQ(sent.endsWith(QStringLiteral("...")), c.cut) << c.length;
    }
    // Characters outside the Basic Multilingual Plane count twice.
    const QString faces = QString::fromUtf8("\xf0\x9f\x98\x80").repeated(58);
    // 58 faces take 116 UTF-16 units, one too many for 115. The cut keeps 112 units, which is 56
    // whole faces, and adds the dots.
    EXPECT_EQ(TwitterPublisher::FitStatus(faces, 25).size(), 115);
}

TEST(TwitterStatus, MultipartBodyIsExact)
{
    const QByteArray body = TwitterPublisher::StatusBody(QString::fromUtf8("h\xc3\xa9"), QStringLiteral("Pic.png"), "PNG");
    const QByteArray b = TwitterPublisher::Boundary;
    EXPECT_EQ(b.size(), 59);
    // Compared byte by byte, because the format hangs on its line breaks: an empty line parts
    // headers from content, and each boundary begins on a new line after two hyphens. The status
    // goes as UTF-8, two bytes for the accented letter.
    EXPECT_EQ(body, "--" + b + "\r\nContent-Disposition: form-data; name=\"status\"\r\n\r\nh\xc3\xa9\r\n--" + b +
                        "\r\nContent-Disposition: form-data; name=\"media[]\"; filename=\"Pic.png\"\r\n"
                        "Content-Type: application/octet-stream\r\n\r\nPNG\r\n--" +
                        b + "--\r\n");
}
