// The Tumblr publisher against its fake service over HTTPS on 127.0.0.1:
// sign-in, stored sign-ins, blogs, the photo post, refusals, broken replies
// and sign-out.

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "gui/NuvelComboBox.h"
#include "publish/PermaNetworkCookieJar.h"
#include "publish/TumblrPublisher.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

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

using TuState = TumblrPublisher::ePublisherState;

// Builds a flat 8-bit RGB picture of 40 by 30 pixels. Its content does not matter: the upload is
// compared with the bytes the dialog says it encoded.
std::unique_ptr<DataPyramid> tumblrPicture()
{
    const ChannelSet rgb(3u, int(chRed), int(chGreen), int(chBlue));
    auto pyramid = std::make_unique<DataPyramid>(rgb, ChannelType(ChannelType_u8), ISize(40, 30),
                                                 DataPyramid::ProfilePtr());
    // The fill value is passed by address, so its type must match the one-byte channels of the
    // pyramid.
    const quint8 grey = 90;
    for (Channel c : {chRed, chGreen, chBlue})
        pyramid->channelWriteOnly(c)->fillRect(IRect(ISize(40, 30)), &grey);
    return pyramid;
}

QByteArray tumblrBody(const QJsonObject& request)
{
    // The service logs bodies as base64, which lets arbitrary bytes pass through JSON. A request
    // without a body gives an empty array.
    return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

QString tumblrAuthorization(const QJsonObject& request)
{
    // A request without the header gives an empty string, not an error.
    return request.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Authorization")).toString();
}

// Runs one dialog against one fake service. Call start() before open(), because the opened dialog
// sends its first request without a click; reaches() then lets it run to a state and paths() tells
// what it asked for. Both start() and open() may be called again within a test and replace what
// was there.
class TumblrScenario : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, though TearDown still
        // runs.
        ASSERT_TRUE(TestAuthority::instance().ok());
        TestAuthority::instance().trust();
        picture = tumblrPicture();
    }

    void TearDown() override
    {
        qunsetenv("TUMBLR_FAKE_MODE");
        // The dialog goes first, so that nothing it still has under way can store settings again
        // after the cleaner has removed them. Stored sign-ins outlast a dialog; left in place,
        // they would let the next test begin signed in.
        dialog.reset();
        TumblrPublisher cleaner;
        cleaner.RemoveSettingValue(QStringLiteral("Tumblr"), QString());
        qunsetenv("CORVANTA_PUBLISH_ENDPOINTS");
    }

    void start(const char* mode = "")
    {
        // The mode must be in the environment before the service starts, since a process receives
        // its environment at launch. The default empty mode also replaces one set by an earlier
        // start().
        qputenv("TUMBLR_FAKE_MODE", mode);
        service = std::make_unique<FakeService>(QJsonArray(), QStringLiteral(CORVANTA_FAKE_SERVICE_DIR "/tumblr_fake.py"));
        ASSERT_TRUE(service->running());
        const QString ini = service->writeEndpoints(QStringLiteral("Tumblr"),
                                                    {{QStringLiteral("api"), QString()}, {QStringLiteral("web"), QString()}});
        // The destructor of this object writes the file at the end of the function, so the entries
        // are on disk before open() creates a dialog.
        QSettings file(ini, QSettings::IniFormat);
        file.beginGroup(QStringLiteral("Tumblr"));
        file.setValue(QStringLiteral("clientId"), QStringLiteral("tumblr-consumer-key"));
        file.setValue(QStringLiteral("clientSecret"), QStringLiteral("tumblr-consumer-secret"));
    }

    // The returned reference holds only until the next open(), which destroys the previous dialog
    // once the new one is constructed.
    TumblrPublisher& open()
    {
        dialog = std::make_unique<TumblrPublisher>();
        // The dialog's own reply time-out: a slow reply is held by the
        // service and expired by the test.
        dialog->SetDataSource(Document::shared_ptr<Document::MetaData>(), *picture);
        dialog->show();
        return *dialog;
    }

    // Meant for states in which the dialog comes to rest; one it merely passes through could be
    // missed. False means the time, one minute by default, ran out.
    bool reaches(TuState state, int ms = 60000)
    {
        return WaitFor([&] { return dialog->state() == state; }, ms);
    }

    // Lists the requests in the order logged, from all dialogs since start(). Tests that care
    // about a later dialog note the count first and take mid(before).
    QStringList paths() const
    {
        QStringList list;
        for (const QJsonObject& r : service->requests())
            list.append(r.value(QStringLiteral("path")).toString());
        return list;
    }

    // Members are destroyed in reverse order, so the dialog goes before the service it talks to
    // and the picture it was given.
    std::unique_ptr<DataPyramid> picture;
    std::unique_ptr<FakeService> service;
    std::unique_ptr<TumblrPublisher> dialog;
};

} // namespace

TEST_F(TumblrScenario, FirstUseSignsInListsTheBlogsAndPostsThePhoto)
{
    start();
    TumblrPublisher& d = open();
    ASSERT_TRUE(reaches(TumblrPublisher::eReady)) << d.error().toStdString();
    // The stored sign-in is tried even when there is none; its refusal leads to the request token,
    // the pages and the access token. The closing user info request is made with the new token and
    // brings the blogs.
    EXPECT_EQ(paths(), (QStringList{"/v2/user/info", "/oauth/request_token/", "/oauth/authorize", "/oauth/authorize",
                                    "/oauth/access_token", "/v2/user/info"}));
    const QList<QJsonObject> requests = service->requests();
    EXPECT_TRUE(tumblrAuthorization(requests[1]).startsWith(
        QStringLiteral("OAuth oauth_callback=\"http%3A%2F%2Flocalhost%2Fsign-in-with-tumblr%2F\"")));
    // The verifier is signed, stands in the header and is sent in the body.
    EXPECT_TRUE(tumblrAuthorization(requests[4]).contains(QStringLiteral("oauth_verifier=\"TV%2B1\"")));
    // The verifier is "TV+1". Its plus sign has to travel as %2B, because a bare plus in a form
    // body reads as a space.
    EXPECT_EQ(tumblrBody(requests[4]), QByteArray("oauth_verifier=TV%2B1"));

    // A blog entry that is no host name is left out.
    EXPECT_EQ(d.blogList(), (QStringList{"ann.example.org", "127.0.0.1"}));
    EXPECT_TRUE(d.form()->comboBox->isVisibleTo(&d));
    EXPECT_EQ(d.form()->comboLabel->text(), QStringLiteral("Select Blog:"));
    EXPECT_EQ(d.form()->comboBox->count(), 2);
    EXPECT_EQ(d.form()->comboBox->currentIndex(), 0);
    // The literal is split before the last letter because "a" is a hexadecimal digit and would
    // otherwise be read as part of the \xa9 escape.
    EXPECT_EQ(d.form()->usernameLabel->text(), QString::fromUtf8("You've signed in as  B\xc3\xa9" "a"));

    // The second blog is chosen so that the post's path, the link and the stored last_blog prove
    // the selection was used and not just the first entry.
    d.form()->comboBox->setCurrentIndex(1);
    d.form()->textEdit->setPlainText(QString::fromUtf8("A & b \xc3\xa9"));
    d.form()->btnUpload->click();
    ASSERT_TRUE(reaches(TumblrPublisher::ePublished)) << d.error().toStdString();
    EXPECT_EQ(d.link(), QStringLiteral("http://127.0.0.1/post/12345"));
    EXPECT_TRUE(d.form()->btnEdit->isVisibleTo(&d));

    const QJsonObject post = service->requests().last();
    EXPECT_EQ(post.value(QStringLiteral("path")).toString(), QStringLiteral("/v2/blog/127.0.0.1/post"));
    const QByteArray body = tumblrBody(post);
    // Spaces must be %20 and not a plus, the ampersand must be escaped or it would end the
    // caption, and the accented letter goes as its two UTF-8 bytes, C3 and A9.
    EXPECT_TRUE(body.startsWith("type=photo&caption=A%20%26%20b%20%C3%A9&data="));
    // The 6 skips "&data=" itself. The data is the last pair, so everything after it is the
    // encoded picture.
    EXPECT_EQ(body.mid(body.indexOf("&data=") + 6), OAuthEncode(d.encodedBytes()));
    // Only the oauth_ pairs stand in the header.
    EXPECT_FALSE(tumblrAuthorization(post).contains(QStringLiteral("caption")));
    EXPECT_EQ(d.GetSettingValue(QStringLiteral("Tumblr"), QStringLiteral("last_blog"), QString()),
              QStringLiteral("127.0.0.1"));

    // The secrets are not in the settings file in the clear.
    QSettings* settings = d.GetSettings();
    // Without the sync the file could lack values still held in memory, and the two checks for
    // absent secrets would prove nothing.
    settings->sync();
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("TAT-1"));
    EXPECT_FALSE(stored.contains("TAS-secret"));
}

TEST_F(TumblrScenario, StoredSignInIsAcceptedAndTheLastBlogIsChosen)
{
    start();
    TumblrPublisher& first = open();
    ASSERT_TRUE(reaches(TumblrPublisher::eReady));
    first.form()->comboBox->setCurrentIndex(1);
    // The first dialog goes as far as a published post, the point at which the test above finds
    // last_blog stored.
    first.form()->btnUpload->click();
    ASSERT_TRUE(reaches(TumblrPublisher::ePublished));

    const int before = service->requests().size();
    TumblrPublisher& second = open();
    ASSERT_TRUE(reaches(TumblrPublisher::eReady));
    // A single request shows that the stored token was enough: no request token, no page and no
    // second access token.
    EXPECT_EQ(paths().mid(before), QStringList{"/v2/user/info"});
    EXPECT_EQ(second.form()->comboBox->currentText(), QStringLiteral("127.0.0.1"));
}

TEST_F(TumblrScenario, RefusedStoredSignInStartsTheSignInAgain)
{
    {
        // The seeding publisher stores a token pair the service will refuse and is gone before the
        // dialog under test is created.
        TumblrPublisher seed;
        seed.PutSettingValue(QStringLiteral("Tumblr"), QStringLiteral("auth_token"), QStringLiteral("OLD"));
        seed.PutSettingValue(QStringLiteral("Tumblr"), QStringLiteral("auth_secret"), QStringLiteral("OLDS"));
    }
    start();
    TumblrPublisher& d = open();
    ASSERT_TRUE(reaches(TumblrPublisher::eReady)) << d.error().toStdString();
    // The old token must really have been tried first; otherwise the new sign-in would prove
    // nothing about a refusal.
    EXPECT_TRUE(tumblrAuthorization(service->requests()[0]).contains(QStringLiteral("oauth_token=\"OLD\"")));
    EXPECT_EQ(paths()[1], QStringLiteral("/oauth/request_token/"));
    EXPECT_EQ(d.GetSettingValue(QStringLiteral("Tumblr"), QStringLiteral("auth_token"), QString()),
              QStringLiteral("TAT-1"));
}

TEST_F(TumblrScenario, SignInFailuresEndWithTheLoginButton)
{
    struct Case {
        const char* mode;
        const char* error;
        // Tells how far the sign-in got: the first two cases must stop before a token is
        // exchanged, the third fails only once the blogs are read.
        bool accessAsked;
    };
    const std::vector<Case> cases = {
        {"deny", "Can't get token", false},       // callback without a verifier
        {"foreign", "Can't get token", false},    // a callback of another sign-in
        {"no_blogs", "No blogs avilable", true},  // signed in, but nowhere to post
    };
    for (const Case& c : cases) {
        start(c.mode);
        TumblrPublisher& d = open();
        ASSERT_TRUE(reaches(TumblrPublisher::eLoginNeeded)) << c.mode;
        EXPECT_EQ(d.error(), QString::fromLatin1(c.error)) << c.mode;
        // The label shows the general text alone here, while error() holds the reason; after a
        // time-out the label has a second line.
        EXPECT_EQ(d.form()->textLabel->text(), QStringLiteral("An error occurred!")) << c.mode;
        EXPECT_TRUE(d.form()->btnLogin->isVisibleTo(&d)) << c.mode;
        EXPECT_EQ(paths().contains(QStringLiteral("/oauth/access_token")), c.accessAsked) << c.mode;
    }
}

TEST_F(TumblrScenario, PostRepliesOtherThanCreatedFailAndGarbageHidesShow)
{
    struct Case {
        const char* mode;
        TuState state;
    };
    // Success hangs on the status, not the body: a plain 200 counts as a failed upload, whereas an
    // unreadable body with the right status is a published post without a link.
    const std::vector<Case> cases = {
        {"refuse_upload", TumblrPublisher::eLoginNeeded},
        {"ok_200", TumblrPublisher::eLoginNeeded},
        {"garbage", TumblrPublisher::ePublished},
    };
    for (const Case& c : cases) {
        start(c.mode);
        TumblrPublisher& d = open();
        ASSERT_TRUE(reaches(TumblrPublisher::eReady)) << c.mode;
        d.form()->btnUpload->click();
        ASSERT_TRUE(reaches(c.state)) << c.mode;
        if (c.state == TumblrPublisher::eLoginNeeded) {
            EXPECT_EQ(d.error(), QStringLiteral("Can't upload image")) << c.mode;
        } else {
            EXPECT_TRUE(d.link().isEmpty());
            EXPECT_FALSE(d.form()->btnEdit->isVisibleTo(&d));
        }
    }
}

TEST_F(TumblrScenario, SlowServiceEndsWithAMessage)
{
    // This service has a single canned route and no script. Its reply is held back, so the dialog
    // can get past its first request only by a time-out.
    service = std::make_unique<FakeService>(QJsonArray{Route("GET", "/v2/user/info", 200, "{}", {{"hold", true}})});
    ASSERT_TRUE(service->running());
    {
        // A service signs in with the program's client id.
        QSettings file(service->writeEndpoints(QStringLiteral("Tumblr"), {{QStringLiteral("api"), QString()}, {QStringLiteral("web"), QString()}}), QSettings::IniFormat);
        // The slash names the same group and key that start() writes through beginGroup. The end
        // of the block writes the file out before the dialog opens.
        file.setValue(QStringLiteral("Tumblr/clientId"), QStringLiteral("slow-client"));
    }
    TumblrPublisher& d = open();
    // Expiring the wait by hand spares the test the dialog's real time-out.
    ASSERT_TRUE(ExpireHeldReply(d, *service, QStringLiteral("/v2/user/info")));
    ASSERT_TRUE(reaches(TumblrPublisher::eLoginNeeded));
    EXPECT_EQ(d.error(), QStringLiteral("The service did not answer in time."));
    EXPECT_TRUE(d.form()->textLabel->text().startsWith(QStringLiteral("An error occurred!\n")));
}

TEST_F(TumblrScenario, SignOutForgetsTheAccountAndLoginSignsInAgain)
{
    start();
    TumblrPublisher& d = open();
    ASSERT_TRUE(reaches(TumblrPublisher::eReady));
    QNetworkCookie cookie("pfg", "1");
    cookie.setDomain(QStringLiteral(".tumblr.com"));
    d.cookieJar()->insertCookie(cookie);
    d.form()->btnSignOut->click();
    // Checked without waiting: sign-out is complete when the click returns.
    EXPECT_EQ(d.state(), TumblrPublisher::eLoginNeeded);
    EXPECT_EQ(d.form()->textLabel->text(), QStringLiteral("Press 'Login' to log in Tumblr"));
    EXPECT_TRUE(d.GetSettingValue(QStringLiteral("Tumblr"), QStringLiteral("auth_token"), QString()).isEmpty());
    EXPECT_TRUE(d.cookieJar()->cookiesForUrl(QUrl(QStringLiteral("https://www.tumblr.com/"))).isEmpty());
    const int before = service->requests().size();
    d.form()->btnLogin->click();
    ASSERT_TRUE(reaches(TumblrPublisher::eReady));
    // Asking for a request token shows that Login began a new sign-in and did not reuse the old
    // token.
    EXPECT_TRUE(paths().mid(before).contains(QStringLiteral("/oauth/request_token/")));
}

TEST(TumblrBlogs, ReadsHostNamesFromTheUserInfo)
{
    // The list starts filled to tell untouched from emptied: an empty reply returns false and
    // leaves it alone, while a readable reply without blogs returns true and clears it.
    QStringList blogs{QStringLiteral("kept")};
    EXPECT_FALSE(TumblrPublisher::ReadBlogs(QString(), blogs));
    EXPECT_EQ(blogs, QStringList{"kept"});
    QString name;
    ASSERT_TRUE(TumblrPublisher::ReadBlogs(
        QStringLiteral("{\"response\":{\"user\":{\"name\":\"Zo\\u00eb\",\"blogs\":["
                       "{\"url\":\"http:\\/\\/one.example.com\\/\"},{\"url\":\"https:\\/\\/two.example\\/\"},"
                       "{\"url\":\"http:\\/\\/a\\/b\\/c\\/\"},{\"name\":\"no url\"}]}}}"),
        blogs, &name));
    EXPECT_EQ(blogs, (QStringList{"one.example.com", "two.example"}));
    EXPECT_EQ(name, QString::fromUtf8("Zo\xc3\xab"));
    ASSERT_TRUE(TumblrPublisher::ReadBlogs(QStringLiteral("{\"meta\":{}}"), blogs));
    EXPECT_TRUE(blogs.isEmpty());
}
