// The Google+ photo-album publisher against its fake service over HTTPS on
// 127.0.0.1: OAuth 2 sign-in with state, stored refresh token, album feed,
// default and named albums, the multipart upload, refusals and sign-out.

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "gui/NuvelComboBox.h"
#include "publish/PermaNetworkCookieJar.h"
#include "publish/PicasaPublisher.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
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

using PiState = PicasaPublisher::ePublisherState;

// A uniform 32 x 24 picture without alpha. Having no alpha makes the dialog choose JPEG, which the
// upload checks below rely on.
std::unique_ptr<DataPyramid> picasaPicture()
{
    const ChannelSet rgb(3u, int(chRed), int(chGreen), int(chBlue));
    auto pyramid = std::make_unique<DataPyramid>(rgb, ChannelType(ChannelType_u8), ISize(32, 24),
                                                 DataPyramid::ProfilePtr());
    const quint8 grey = 60;
    for (Channel c : {chRed, chGreen, chBlue})
        pyramid->channelWriteOnly(c)->fillRect(IRect(ISize(32, 24)), &grey);
    return pyramid;
}

// The fake service records bodies as Base64, because its records are JSON and a JPEG is not text.
// A record without a body gives an empty array.
QByteArray picasaBody(const QJsonObject& request)
{
    return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

// A scenario calls start() and then open(), and waits with reaches() before it looks at the
// result. The dialog works through the event loop, so its state is not settled when open()
// returns.
class PicasaScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestAuthority::instance().ok());
        TestAuthority::instance().trust();
        picture = picasaPicture();
    }

    void TearDown() override
    {
        qunsetenv("GOOGLE_FAKE_MODE");
        // The dialog goes before its settings are removed, so that it cannot store anything
        // afterwards.
        dialog.reset();
        PicasaPublisher cleaner;
        // Settings outlive the dialog. A refresh token left behind would let the next scenario
        // sign in without the page.
        cleaner.RemoveSettingValue(QStringLiteral("Google+"), QString());
        qunsetenv("CORVANTA_PUBLISH_ENDPOINTS");
    }

    void start(const char* mode = "")
    {
        // The mode reaches the service through the environment and no other way, so it must be set
        // before the service is made.
        qputenv("GOOGLE_FAKE_MODE", mode);
        service = std::make_unique<FakeService>(QJsonArray(), QStringLiteral(CORVANTA_FAKE_SERVICE_DIR "/google_fake.py"));
        ASSERT_TRUE(service->running());
        const QString ini = service->writeEndpoints(
            QStringLiteral("Google+"), {{QStringLiteral("accounts"), QString()}, {QStringLiteral("api"), QString()},
                                        {QStringLiteral("photos"), QString()}, {QStringLiteral("social"), QString()}});
        // Without a client id the dialog explains the problem and does not start its flow. The
        // values are written out when this object is destroyed at the end of start(), before
        // open() makes the dialog.
        QSettings file(ini, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("Google+"));
        file.setValue(QStringLiteral("clientId"), QStringLiteral("google-client-id"));
        file.setValue(QStringLiteral("clientSecret"), QStringLiteral("google-client-secret"));
    }

    // The new dialog is constructed before the old one is destroyed by the assignment. References
    // from an earlier call are invalid after that.
    PicasaPublisher& open()
    {
        dialog = std::make_unique<PicasaPublisher>();
        // The dialog's own reply time-out: a slow reply is held by the
        // service and expired by the test.
        dialog->SetDataSource(Document::shared_ptr<Document::MetaData>(), *picture);
        // The picture is handed over before the show, because showing the dialog sets off the
        // sign-in. The null metadata gives the upload no name of its own.
        dialog->show();
        return *dialog;
    }

    // It looks at the current dialog, so open() must have been called. The result is false when
    // the state has not come within ms milliseconds.
    bool reaches(PiState state, int ms = 60000)
    {
        return WaitFor([&] { return dialog->state() == state; }, ms);
    }

    // Gives "METHOD /path" for each request in the order recorded. The query is a separate field
    // and left out, as it holds values that change from run to run, such as the state.
    QStringList paths() const
    {
        QStringList list;
        for (const QJsonObject& r : service->requests())
            list.append(r.value(QStringLiteral("method")).toString() + QLatin1Char(' ') +
                        r.value(QStringLiteral("path")).toString());
        return list;
    }

    std::unique_ptr<DataPyramid> picture;
    std::unique_ptr<FakeService> service;
    // Declared last and therefore destroyed first, before the service and the picture it works
    // with.
    std::unique_ptr<PicasaPublisher> dialog;
};

} // namespace

TEST_F(PicasaScenario, FirstUseSignsInListsAlbumsUploadsAndShowsThePage)
{
    start();
    PicasaPublisher& d = open();
    ASSERT_TRUE(reaches(PicasaPublisher::eReady)) << d.error().toStdString();
    // The first POST is the attempt to refresh, made even though no token is stored. When it fails
    // the page is opened, and the second POST trades the code from the page for tokens.
    EXPECT_EQ(paths(), (QStringList{"POST /o/oauth2/token", "GET /o/oauth2/auth", "POST /o/oauth2/token",
                                    "GET /oauth2/v1/userinfo", "GET /data/feed/api/user/u42"}));
    // The sign-in page carried a state, and the callback was never loaded.
    const QUrlQuery auth(service->requests()[1].value(QStringLiteral("query")).toString());
    // 36 characters is the length of a UUID without braces. Index 1 is the GET of the sign-in page
    // in the list above.
    EXPECT_EQ(auth.queryItemValue(QStringLiteral("state")).size(), 36);
    EXPECT_EQ(auth.queryItemValue(QStringLiteral("response_type")), QStringLiteral("code"));

    // Albums with a type are left out; the default album is preselected.
    ASSERT_EQ(d.albumList().size(), 2);
    EXPECT_EQ(d.albumList()[0].title, QStringLiteral("Holidays"));
    EXPECT_EQ(d.form()->comboBox->currentText(), QStringLiteral("NUVEL Software"));
    EXPECT_EQ(d.form()->comboLabel->text(), QStringLiteral("Select album:"));
    EXPECT_EQ(d.form()->usernameLabel->text(), QString::fromUtf8("You've signed in as  Ch\xc3\xa9 K"));
    // The default album is remembered by its id, whereas last_album further down is remembered by
    // its title.
    EXPECT_EQ(d.GetSettingValue(QStringLiteral("Google+"), QStringLiteral("default_album"), QString()),
              QStringLiteral("A7"));

    // Choosing the first entry moves the upload away from the preselected album, so the path with
    // A1 shows that the choice counts.
    d.form()->comboBox->setCurrentIndex(0);
    // The text has "<", ">" and "&", which would break the XML of the upload if they went in
    // unescaped.
    d.form()->textEdit->setPlainText(QStringLiteral("Oil <on> canvas & more"));
    d.form()->btnUpload->click();
    ASSERT_TRUE(reaches(PicasaPublisher::ePublished)) << d.error().toStdString();
    EXPECT_EQ(d.link(), QStringLiteral("https://127.0.0.1:%1/photos/u42/albums/A1/P5").arg(service->port()));
    EXPECT_EQ(d.GetSettingValue(QStringLiteral("Google+"), QStringLiteral("last_album"), QString()),
              QStringLiteral("Holidays"));

    const QJsonObject upload = service->requests().last();
    EXPECT_EQ(upload.value(QStringLiteral("path")).toString(), QStringLiteral("/data/feed/api/user/u42/albumid/A1"));
    const QByteArray body = picasaBody(upload);
    // The declared length has to cover the whole multipart body, with XML, picture and boundaries.
    EXPECT_EQ(upload.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Content-Length")).toString().toInt(),
              body.size());
    EXPECT_TRUE(body.contains("<title>Image.jpeg</title><summary>Oil &lt;on&gt; canvas &amp; more</summary>"));
    // The picture goes in as the very bytes of the encoder, after the empty line that ends the
    // part's headers.
    EXPECT_TRUE(body.contains("Content-Type: image/jpeg\r\n\r\n" + d.encodedBytes() + "\r\n"));

    // The refresh token is kept, but not in the settings file in the clear.
    QSettings* settings = d.GetSettings();
    // QSettings writes with a delay; without sync() the file read below could still lack the
    // token.
    settings->sync();
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("RF-1"));
    EXPECT_EQ(d.GetSettingValue(QStringLiteral("Google+"), QStringLiteral("refresh_token"), QString()),
              QStringLiteral("RF-1"));
}

TEST_F(PicasaScenario, StoredRefreshTokenSignsInWithoutThePage)
{
    start();
    open();
    ASSERT_TRUE(reaches(PicasaPublisher::eReady));
    // The same service keeps recording, so this count separates the second dialog's requests from
    // the first one's.
    const int before = service->requests().size();
    open();
    ASSERT_TRUE(reaches(PicasaPublisher::eReady));
    // No GET of the sign-in page and just one token request: the stored refresh token was enough.
    EXPECT_EQ(paths().mid(before), (QStringList{"POST /o/oauth2/token", "GET /oauth2/v1/userinfo",
                                                "GET /data/feed/api/user/u42"}));
}

TEST_F(PicasaScenario, RefusedRefreshTokenOpensTheSignInPage)
{
    {
        // The block destroys this publisher before the real dialog reads the settings.
        PicasaPublisher seed;
        seed.PutSettingValue(QStringLiteral("Google+"), QStringLiteral("refresh_token"), QStringLiteral("STALE"));
    }
    start();
    PicasaPublisher& d = open();
    ASSERT_TRUE(reaches(PicasaPublisher::eReady)) << d.error().toStdString();
    // The stale token must really have been sent; otherwise this would be no more than a first
    // sign-in.
    EXPECT_TRUE(picasaBody(service->requests()[0]).contains("refresh_token=STALE"));
    EXPECT_EQ(paths()[1], QStringLiteral("GET /o/oauth2/auth"));
}

TEST_F(PicasaScenario, SignInFailures)
{
    struct Case {
        const char* mode;
        const char* error;
    };
    // The first two fail on the page's answer, the third after a complete sign-in. It stands last
    // because a refresh token stored by it would let a later case skip the page.
    const std::vector<Case> cases = {
        {"deny", "authCode is empty"},
        {"wrong_state", "Sign-in state mismatch"},
        {"garbage_feed", "XML Syntax error line 1, column 14:\nunexpected end of file"},
    };
    for (const Case& c : cases) {
        start(c.mode);
        PicasaPublisher& d = open();
        ASSERT_TRUE(reaches(PicasaPublisher::eLoginNeeded)) << c.mode;
        EXPECT_EQ(d.error(), QString::fromLatin1(c.error)) << c.mode;
        // isVisibleTo asks whether the button would show within the dialog, whatever the state of
        // the dialog's own window.
        EXPECT_TRUE(d.form()->btnLogin->isVisibleTo(&d)) << c.mode;
        // One POST is the attempt to refresh. A second would mean that a code was traded despite
        // the refusal or the wrong state. The garbage feed comes after that trade, so it is left
        // out.
        if (QByteArray(c.mode) != "garbage_feed") {
            EXPECT_EQ(paths().count(QStringLiteral("POST /o/oauth2/token")), 1) << c.mode;
        }
    }
}

TEST_F(PicasaScenario, MissingDefaultAlbumIsCreatedAndANamedAlbumReceivesTheUpload)
{
    start("no_default");
    PicasaPublisher& d = open();
    ASSERT_TRUE(reaches(PicasaPublisher::eReady)) << d.error().toStdString();
    ASSERT_EQ(d.albumList().size(), 2);
    // The new album is put at the end of the list, at index 1, and preselected there.
    EXPECT_EQ(d.albumList().last().title, QStringLiteral("NUVEL Software"));
    EXPECT_EQ(d.form()->comboBox->currentIndex(), 1);
    EXPECT_EQ(d.GetSettingValue(QStringLiteral("Google+"), QStringLiteral("default_album"), QString()),
              QStringLiteral("A8"));
    // At this moment the last request is the one that created the default album.
    EXPECT_TRUE(picasaBody(service->requests().last()).contains("<title type='text'>NUVEL Software</title>"));

    // Checking the box makes the chooser editable, which setEditText on the next line needs to
    // have an effect.
    d.form()->albumCheckBox->setChecked(true);
    d.form()->comboBox->setEditText(QStringLiteral("Sea & <Sky>"));
    d.form()->btnUpload->click();
    ASSERT_TRUE(reaches(PicasaPublisher::ePublished)) << d.error().toStdString();
    const QList<QJsonObject> requests = service->requests();
    // Two requests follow the click: the second to last creates the album, with its title escaped,
    // and the last uploads into the id N1 it was given.
    EXPECT_TRUE(picasaBody(requests[requests.size() - 2]).contains("<title type='text'>Sea &amp; &lt;Sky&gt;</title>"));
    EXPECT_EQ(requests.last().value(QStringLiteral("path")).toString(), QStringLiteral("/data/feed/api/user/u42/albumid/N1"));
}

TEST_F(PicasaScenario, RefusedUploadAndSignOut)
{
    start("refuse_upload");
    PicasaPublisher& d = open();
    ASSERT_TRUE(reaches(PicasaPublisher::eReady));
    d.form()->btnUpload->click();
    // A refused upload leads back to the login button instead of leaving the dialog at ready.
    ASSERT_TRUE(reaches(PicasaPublisher::eLoginNeeded));
    EXPECT_EQ(d.error(), QStringLiteral("Can't upload image"));

    d.form()->btnLogin->click();
    ASSERT_TRUE(reaches(PicasaPublisher::eReady));
    QNetworkCookie cookie("SID", "x");
    // The leading dot makes the cookie valid for subdomains, so accounts.google.com would receive
    // it if it survived the sign-out.
    cookie.setDomain(QStringLiteral(".google.com"));
    d.cookieJar()->insertCookie(cookie);
    d.form()->btnSignOut->click();
    // Checked without waiting: signing out is complete when the click returns.
    EXPECT_EQ(d.state(), PicasaPublisher::eLoginNeeded);
    EXPECT_TRUE(d.GetSettingValue(QStringLiteral("Google+"), QStringLiteral("refresh_token"), QString()).isEmpty());
    EXPECT_TRUE(d.cookieJar()->cookiesForUrl(QUrl(QStringLiteral("https://accounts.google.com/"))).isEmpty());
}

TEST_F(PicasaScenario, SlowServiceEndsWithAMessage)
{
    // One held route is enough, because the token request comes first and the flow gets no
    // further. No script is used here.
    service = std::make_unique<FakeService>(QJsonArray{Route("POST", "/o/oauth2/token", 200, "{}", {{"hold", true}})});
    ASSERT_TRUE(service->running());
    {
        // A service signs in with the program's client id.
        QSettings file(service->writeEndpoints(QStringLiteral("Google+"), {{QStringLiteral("accounts"), QString()}}), QSettings::IniFormat);
        file.setValue(QStringLiteral("Google+/clientId"), QStringLiteral("slow-client"));
    }
    PicasaPublisher& d = open();
    // The time-out is brought about for the held request, so the scenario does not have to sit
    // through it.
    ASSERT_TRUE(ExpireHeldReply(d, *service, QStringLiteral("/o/oauth2/token")));
    ASSERT_TRUE(reaches(PicasaPublisher::eLoginNeeded));
    EXPECT_EQ(d.error(), QStringLiteral("The service did not answer in time."));
}
