// The Flickr publisher against its fake service over HTTPS on 127.0.0.1:
// frob/token sign-in, stored sign-ins, the signed REST calls and upload,
// refused callbacks, bad replies and sign-out.

#include "publish/FlickrPublisher.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "publish/PublisherFactory.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QRegExp>
#include <QSettings>
#include <QTextEdit>
#include <QUrlQuery>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Publish;
using namespace Nuvel::Publish::Testing;

namespace {

using FlickrState = FlickrPublisher::ePublisherState;

// Catches the addresses the dialog hands to the system browser.
class FlickrUrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Addresses in the order they were opened; the tests read its size, its first and its last
    // entry.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name "open" through the meta-object, so the name has
    // to match the one given in SetUp and the class needs Q_OBJECT and the moc include at the end.
    void open(const QUrl& url) { opened.append(url); }
};

// Builds a 24 x 16 picture of three 8-bit channels, all filled with 120, so the JPEG made from it
// stays small and the same in each run.
std::unique_ptr<DataPyramid> flickrPicture()
{
    const ChannelSet rgb(3u, int(chRed), int(chGreen), int(chBlue));
    auto pyramid = std::make_unique<DataPyramid>(
        rgb, ChannelType(ChannelType_u8), ISize(24, 16), DataPyramid::ProfilePtr());
    const unsigned char grey = 120;
    // The channels are filled one by one, so fillRect gets the address of one byte and not of a
    // whole pixel.
    for (Channel c : { chRed, chGreen, chBlue })
        pyramid->channelWriteOnly(c)->fillRect(IRect(ISize(24, 16)), &grey);
    return pyramid;
}

// The file name is the one hint the tests set. The first-use test shows what becomes of it:
// "harbour.tif" gives the title "harbour" and the upload name "harbour.jpeg".
Document::shared_ptr<Document::MetaData> flickrMetadata(const QString& name)
{
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    meta->rwGetSection("/TMP/FileHints")->SetValue("OriginalFilename", name);
    return meta;
}

// The fake records each body as Base64 inside JSON. This decodes it and reads it as a query
// string, which suits the REST calls; a body without a "method" pair gives an empty string.
QString flickrMethodOf(const QJsonObject& request)
{
    const QByteArray body = QByteArray::fromBase64(request.value("body").toString().toLatin1());
    return QUrlQuery(QString::fromUtf8(body)).queryItemValue(QStringLiteral("method"));
}

// The decoded bytes without any text conversion, as a multipart upload holds image data that would
// not survive one.
QByteArray flickrBodyOf(const QJsonObject& request)
{
    return QByteArray::fromBase64(request.value("body").toString().toLatin1());
}

class FlickrPublisherTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without the test
    // authority.
    void SetUp() override
    {
        ASSERT_TRUE(TestAuthority::instance().ok());
        TestAuthority::instance().trust();
        // The handler is registered for the whole process and points at this fixture's catcher, so
        // TearDown has to remove it before the catcher is destroyed.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        picture = flickrPicture();
        // A sign-in left by an earlier run would skip the browser steps that the first-use test
        // expects.
        forgetFlickr();
    }
    // The URL handler, the environment variable and the stored settings all outlive the fixture,
    // so each is undone here and the next test starts from the same state.
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        qunsetenv("CORVANTA_PUBLISH_ENDPOINTS");
        forgetFlickr();
    }
    // Goes through a plain PublishDialog, so the entries are removed by the same settings code
    // that the dialog under test uses.
    static void forgetFlickr()
    {
        PublishDialog store;
        store.RemoveSettingValue(QStringLiteral("Flickr"), QString());
    }

    // Starts the fake (contract plus `routes`) and points the publisher at
    // it; `paths` replaces some of the endpoint paths.
    void startService(const QJsonArray& routes = QJsonArray(), const QMap<QString, QString>& paths = {})
    {
        // The new fake is built before the assignment destroys the previous one, so for a moment
        // both exist when a test calls this again without resetting the pointer.
        service = std::make_unique<FakeService>(
            routes, QStringLiteral(CORVANTA_FAKE_SERVICE_DIR "/flickr_fake.py"));
        // ASSERT_TRUE leaves only this helper and compiles only in a function returning void.
        ASSERT_TRUE(service->running());
        QMap<QString, QString> endpoints = { { "rest", "/services/rest/" }, { "upload", "/services/upload/" },
            { "auth", "/services/auth/" }, { "edit", "/photos/upload/edit/" }, { "callback", "/callback" } };
        // An entry of `paths` overwrites the default of the same name: { "auth",
        // "/services/auth-forged/" } changes the sign-in page and leaves the other four as they
        // are.
        for (auto it = paths.begin(); it != paths.end(); ++it)
            endpoints[it.key()] = it.value();
        const QString file = service->writeEndpoints(QStringLiteral("Flickr"), endpoints);
        // Reopens the endpoints file just written and adds values to the same group. The port is
        // known only from the running service, so the maker address is put together here.
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Flickr"));
        ini.setValue(
            QStringLiteral("maker"), QStringLiteral("https://localhost:%1/maker/").arg(service->port()));
        ini.setValue(QStringLiteral("clientId"), QStringLiteral("test-key"));
        ini.setValue(QStringLiteral("clientSecret"), QStringLiteral("test-secret"));
        ini.endGroup();
        // Writes the values to disk before a test makes its dialog.
        ini.sync();
    }

    // Makes the dialog through the factory, as the program's callers would name it. The token is
    // stored first and the picture set after it, all before the test shows the dialog. The
    // fixture's picture is passed by reference and outlives the dialogs, which are local to the
    // tests. Returns null, with a recorded failure, if the factory gives another type.
    std::unique_ptr<FlickrPublisher> makeDialog(
        const QString& storedToken = QString(), const QString& uploadName = QStringLiteral("harbour.tif"))
    {
        std::unique_ptr<PublishDialog> made(MakePublishDialog(QStringLiteral("Flickr"), nullptr));
        auto* flickr = dynamic_cast<FlickrPublisher*>(made.get());
        EXPECT_NE(flickr, nullptr);
        if (!flickr)
            return nullptr;
        // Ownership moves only after the cast has succeeded; until then `made` deletes the dialog
        // on the early return. Without the release two pointers would own one dialog.
        made.release();
        std::unique_ptr<FlickrPublisher> dialog(flickr);
        // An empty token writes nothing, which leaves the dialog in the first-use case.
        if (!storedToken.isEmpty())
            dialog->PutSettingValue(QStringLiteral("Flickr"), QStringLiteral("auth_token"), storedToken);
        dialog->SetDataSource(flickrMetadata(uploadName), *picture);
        return dialog; // with the dialog's own reply time-out: slow replies are held
    }

    // True once the dialog is in the wanted state, false if `ms` milliseconds pass first. The
    // callers therefore print errorText() to tell why a state was not reached.
    bool reach(FlickrPublisher& dialog, FlickrState state, int ms = 60000)
    {
        return WaitFor([&] { return dialog.state() == state; }, ms);
    }

    // Names of the REST calls in the order the fake received them, leaving out the browser's pages
    // and the upload. The list grows for as long as one service runs, so a second dialog on it
    // adds to the calls of the first.
    QStringList methods() const
    {
        QStringList names;
        for (const QJsonObject& request : service->requests())
            if (request.value("path").toString() == QLatin1String("/services/rest/"))
                names.append(flickrMethodOf(request));
        return names;
    }

    // Reads the token back through the dialog's own settings code, since the file does not hold it
    // in the clear. Empty if none is stored.
    QString storedToken(FlickrPublisher& dialog)
    {
        return dialog.GetSettingValue(QStringLiteral("Flickr"), QStringLiteral("auth_token"), QString());
    }

    // Receives the https addresses between SetUp and TearDown.
    FlickrUrlCatcher catcher;
    std::unique_ptr<DataPyramid> picture;
    // Null until startService; a test that needs a new set of routes or paths calls that again.
    std::unique_ptr<FakeService> service;
};

} // namespace

// With Flickr's scheme the hashed text is the secret followed by each name and value without
// separators. The first list gives "test-secretapi_keytest-keymethodflickr.auth.getFrob".
TEST(FlickrSignature, SignsTheSortedPairsWithTheSecret)
{
    FlickrPublisher::ParamList frob = { { "method", "flickr.auth.getFrob" }, { "api_key", "test-key" } };
    EXPECT_EQ(
        FlickrPublisher::CalcApiSig(frob, "test-secret"), QStringLiteral("11dfcad865deecc62e194ef336a42d4d"));
    // CalcApiSig sorts the caller's list in place: "method" went in first and "api_key" comes out
    // first. Code that sends the list afterwards sends it in the signed order.
    EXPECT_EQ(frob.front().first, QStringLiteral("api_key"));

    // Names sort by code unit, equal names by value; the secret comes first
    // and the text is hashed as UTF-8.
    FlickrPublisher::ParamList upload = { { "title", QString::fromUtf8("\xc3\x85") }, { "description", "" },
        { "auth_token", "T" }, { "api_key", "K" } };
    // The empty description still adds its name, so the hashed text is
    // "sapi_keyKauth_tokenTdescriptiontitle" followed by the two UTF-8 bytes of the title.
    EXPECT_EQ(FlickrPublisher::CalcApiSig(upload, "s"), QStringLiteral("0e3628931d138ec5beadfa5a6374fdfa"));
    QStringList order;
    for (const auto& p : upload)
        order.append(p.first);
    EXPECT_EQ(order, QStringList({ "api_key", "auth_token", "description", "title" }));

    // Capital "B" (0x42) sorts before "a" (0x61), so the order is case-sensitive, and of the two
    // "b" pairs the value "1" comes before "2".
    FlickrPublisher::ParamList same = { { "b", "2" }, { "a", "z" }, { "b", "1" }, { "B", "0" } };
    FlickrPublisher::CalcApiSig(same, "x");
    EXPECT_EQ(same, FlickrPublisher::ParamList({ { "B", "0" }, { "a", "z" }, { "b", "1" }, { "b", "2" } }));

    // The same pairs as in the first check give the same signature, so api_sig is worked out
    // without itself and then added behind the sorted pairs.
    FlickrPublisher::ParamList text = { { "method", "flickr.auth.getFrob" }, { "api_key", "test-key" } };
    EXPECT_EQ(FlickrPublisher::GetParamStr(text, "test-secret"),
        QStringLiteral(
            "api_key=test-key&method=flickr.auth.getFrob&api_sig=11dfcad865deecc62e194ef336a42d4d"));
}

// The title is sent twice in different encodings. As a form field it keeps its UTF-8 bytes; in the
// file name it becomes Latin-1, where U+00E5 is the byte E5 and the character U+65E5, which
// Latin-1 lacks, turns into "?".
TEST(FlickrSignature, UploadBodyKeepsTheTitleInUtf8AndLatin1InTheFileName)
{
    const QString title = QString::fromUtf8("Sm\xc3\xa5 \xe6\x97\xa5");
    // The image bytes contain a zero, so their length of 6 is given; without it the array would
    // end after "PNG".
    const QByteArray body
        = FlickrPublisher::UploadBody(title, QString(), "K", "T", "SIG", "png", QByteArray("\x89PNG\0x", 6));
    const QByteArray start = QByteArray("--") + FlickrPublisher::kBoundary + "\r\n";
    EXPECT_EQ(QByteArray(FlickrPublisher::kBoundary).size(), 59);
    EXPECT_TRUE(body.startsWith(
        start + "Content-Disposition: form-data; name=\"title\"\r\n\r\n" + title.toUtf8() + "\r\n"));
    // Of the three line ends, the first closes the header, the second is the empty line and the
    // third ends the empty value. An empty description is thus sent as a part and not left out.
    EXPECT_TRUE(body.contains(start + "Content-Disposition: form-data; name=\"description\"\r\n\r\n\r\n"));
    EXPECT_TRUE(body.contains("name=\"photo\"; filename=\"Sm\xe5 ?.png\"\r\nContent-Type: image/png\r\n\r\n"
        + QByteArray("\x89PNG\0x", 6) + "\r\n"));
    // The closing delimiter carries two more dashes than the ones between the parts.
    EXPECT_TRUE(body.endsWith(QByteArray("--") + FlickrPublisher::kBoundary + "--\r\n"));
    EXPECT_LT(body.indexOf("name=\"api_key\""), body.indexOf("name=\"auth_token\""));
    EXPECT_LT(body.indexOf("name=\"auth_token\""), body.indexOf("name=\"api_sig\""));
}

// Follows one share from start to end: the token check fails, a frob is fetched, the browser signs
// in, the frob is exchanged for a token, and then the picture is uploaded and its edit page
// opened.
TEST_F(FlickrPublisherTest, FirstUseSignsInUploadsAndShowsThePhoto)
{
    startService();
    auto dialog = makeDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Flickr Publishing"));
    dialog->show();
    ASSERT_TRUE(reach(*dialog, FlickrPublisher::eReady)) << dialog->errorText().toStdString();
    EXPECT_EQ(
        methods(), QStringList({ "flickr.auth.checkToken", "flickr.auth.getFrob", "flickr.auth.getToken" }));
    // The first check goes out with an empty token; every call is signed last.
    const QList<QJsonObject> requests = service->requests();
    EXPECT_TRUE(flickrBodyOf(requests.front()).contains("auth_token=&"));
    for (const QJsonObject& request : requests) {
        // The list also holds the browser's visits to the sign-in page, which carry no signature.
        if (request.value("path").toString() == QLatin1String("/services/rest/")) {
            // exactMatch covers the whole body, so nothing may follow the 32 hex digits.
            EXPECT_TRUE(
                QRegExp("^.*&api_sig=[0-9a-f]{32}$").exactMatch(QString::fromUtf8(flickrBodyOf(request))));
        }
    }
    // The user's name comes from the service's reply; its two non-ASCII letters show that the
    // reply is read as UTF-8.
    EXPECT_TRUE(
        dialog->form()->usernameLabel->text().endsWith(QString::fromUtf8("Ann \xc3\x85str\xc3\xb6m")));
    // The token from getToken is already stored when the dialog becomes ready, before any upload.
    EXPECT_EQ(storedToken(*dialog), QStringLiteral("token-3"));

    // The token never stands in the settings file in the clear.
    dialog->GetSettings()->sync();
    QFile ini(dialog->GetSettings()->fileName());
    if (ini.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(ini.readAll().contains("token-3"));
    }

    // The dash is outside Latin-1, so the body check below would fail if the description were sent
    // in that encoding.
    dialog->form()->textEdit->setPlainText(QString::fromUtf8("Evening \xe2\x80\x94 oil"));
    dialog->form()->btnUpload->click();
    ASSERT_TRUE(reach(*dialog, FlickrPublisher::ePublished)) << dialog->errorText().toStdString();
    // isVisibleTo asks whether the button would show inside the dialog, whatever the state of the
    // window itself. After publishing, Edit is offered and Cancel is gone.
    EXPECT_TRUE(dialog->form()->btnEdit->isVisibleTo(dialog.get()));
    EXPECT_FALSE(dialog->form()->btnCancel->isVisibleTo(dialog.get()));

    // The upload is the last request, as the dialog asks the service for nothing more once it has
    // the photo id.
    const QJsonObject upload = service->requests().last();
    ASSERT_EQ(upload.value("path").toString(), QStringLiteral("/services/upload/"));
    const QByteArray body = flickrBodyOf(upload);
    EXPECT_TRUE(body.contains("name=\"title\"\r\n\r\nharbour\r\n"));
    EXPECT_TRUE(body.contains(QString::fromUtf8("\r\n\r\nEvening \xe2\x80\x94 oil\r\n").toUtf8()));
    // FF D8 are the first two bytes of a JPEG file, so the image data starts right after the empty
    // line. The picture is sent as JPEG although its name ended in .tif.
    EXPECT_TRUE(body.contains("filename=\"harbour.jpeg\"\r\nContent-Type: image/jpeg\r\n\r\n\xff\xd8"));
    // The length counts bytes: each non-ASCII character of the description takes more than one.
    EXPECT_EQ(QJsonObject(upload.value("headers").toObject()).value("Content-Length").toString(),
        QString::number(body.size()));

    // 1001 is the id from the fake's upload reply, placed in the query of the edit page.
    EXPECT_EQ(dialog->showAddress(), service->url("/photos/upload/edit/?ids=1001"));
    dialog->form()->btnEdit->click();
    // Exactly one address in the whole share, so the sign-in page was not sent to the system
    // browser.
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), service->url("/photos/upload/edit/?ids=1001"));
}

// Two dialogs use one service in turn: an accepted token needs a single call, a refused one leads
// into a full sign-in without an error for the user.
TEST_F(FlickrPublisherTest, StoredSignInIsUsedOrReplacedWhenRefused)
{
    startService();
    {
        // The block ends this dialog before the next one stores its own token in the same
        // settings.
        auto dialog = makeDialog(QStringLiteral("stored-good"));
        ASSERT_TRUE(dialog);
        dialog->show();
        ASSERT_TRUE(reach(*dialog, FlickrPublisher::eReady));
        EXPECT_EQ(methods(), QStringList({ "flickr.auth.checkToken" }));
        EXPECT_EQ(storedToken(*dialog), QStringLiteral("stored-good"));
    }
    {
        auto dialog = makeDialog(QStringLiteral("revoked-token"));
        ASSERT_TRUE(dialog);
        dialog->show();
        ASSERT_TRUE(reach(*dialog, FlickrPublisher::eReady)) << dialog->errorText().toStdString();
        // The first checkToken belongs to the dialog above. The second is refused, and getFrob and
        // getToken follow as on first use.
        EXPECT_EQ(methods(),
            QStringList({ "flickr.auth.checkToken", "flickr.auth.checkToken", "flickr.auth.getFrob",
                "flickr.auth.getToken" }));
        // The new token has replaced the refused one, so the next share needs no browser.
        EXPECT_EQ(storedToken(*dialog), QStringLiteral("token-3"));
    }
}

// The sign-in page sends back an answer that must not be accepted. Each case has to stop before
// getToken, since exchanging a frob that was not asked for could sign the user in to someone
// else's account.
TEST_F(FlickrPublisherTest, CallbacksWithoutTheAskedFrobAreRefused)
{
    struct Case {
        // Page of the fake that gives the bad answer; the other endpoints keep their defaults.
        const char* authPath;
        // The complete error text, compared for equality.
        const char* error;
    };
    const std::vector<Case> cases = {
        { "/services/auth-forged/", "The sign-in answer does not belong to this sign-in" },
        { "/services/auth-nofrob/", "authFrob is empty" },
        { "/services/auth-declined/", "Can't get frob" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.authPath);
        startService(QJsonArray(), { { "auth", c.authPath } });
        auto dialog = makeDialog();
        ASSERT_TRUE(dialog);
        dialog->show();
        // The wait ends at the message and the state is compared at once, so the dialog has to be
        // back in eLoginNeeded by the time the message can be read.
        ASSERT_TRUE(WaitFor([&] { return !dialog->errorText().isEmpty(); }));
        EXPECT_EQ(dialog->state(), FlickrPublisher::eLoginNeeded);
        EXPECT_EQ(dialog->errorText(), QString::fromLatin1(c.error));
        EXPECT_EQ(dialog->form()->textLabel->text(), QStringLiteral("An error occurred!"));
        EXPECT_TRUE(dialog->form()->btnLogin->isVisibleTo(dialog.get()));
        EXPECT_FALSE(methods().contains("flickr.auth.getToken"));
        EXPECT_TRUE(storedToken(*dialog).isEmpty());
        // A refused sign-in may open the maker page or nothing at all, and no other address last.
        EXPECT_TRUE(catcher.opened.isEmpty() || catcher.opened.last().path() == QLatin1String("/maker/"));
    }
}

// The token passes the check, so the dialog becomes ready, and the refusal comes only with the
// upload.
TEST_F(FlickrPublisherTest, UploadWithoutWritePermissionFailsAndKeepsTheSignIn)
{
    startService();
    auto dialog = makeDialog(QStringLiteral("read-only"));
    ASSERT_TRUE(dialog);
    dialog->show();
    ASSERT_TRUE(reach(*dialog, FlickrPublisher::eReady));
    dialog->form()->btnUpload->click();
    ASSERT_TRUE(reach(*dialog, FlickrPublisher::eLoginNeeded));
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Can't upload image"));
    // The token is still valid for the account, so a failed upload does not remove it.
    EXPECT_EQ(storedToken(*dialog), QStringLiteral("read-only"));
    EXPECT_TRUE(dialog->showAddress().isEmpty());
}

// Each case sends one endpoint to "/bad" and leaves the other one working, so the reply under test
// is the only cause of the result.
TEST_F(FlickrPublisherTest, BadRepliesEndTheShareWithAMessage)
{
    struct Case {
        // Shown in the trace of a failure, and compared below to choose the expected photo id.
        const char* name;
        bool atUpload; // the bad answer comes to the upload, else to the token check
        QJsonObject route; // answers the bad endpoint "/bad"
        const char* error; // expected error text (prefix)
        FlickrState end;
    };
    // 65536 bytes against the limit of 16384 set on the dialog below.
    const QByteArray huge(64 * 1024, 'x');
    // Three upload cases mark the borders. Status 500 fails although its body says "ok" and holds
    // an id. A good reply without an id counts as published, with an empty "ids" value. The id
    // "7&amp;x=1" is read from the XML as "7&x=1" and has to be encoded as "7%26x%3D1".
    const std::vector<Case> cases = {
        { "garbage check", false, Route("POST", "/bad", 200, "<<<not xml"), "XML Syntax error line 1, column",
            FlickrPublisher::eLoginNeeded },
        { "empty check", false, Route("POST", "/bad", 200, ""), "XML Syntax error line",
            FlickrPublisher::eLoginNeeded },
        { "slow check", false, Route("POST", "/bad", 200, "<rsp stat=\"ok\"/>", { { "hold", true } }),
            "The service did not answer in time.", FlickrPublisher::eLoginNeeded },
        { "huge check", false, Route("POST", "/bad", 200, huge), "The service's answer was too large.",
            FlickrPublisher::eLoginNeeded },
        { "garbage upload", true, Route("POST", "/bad", 200, "\x01\x02garbage"), "XML Syntax error",
            FlickrPublisher::eLoginNeeded },
        { "truncated upload", true,
            Route("POST", "/bad", 200, "<rsp stat=\"ok\"><photoid>12</pho", { { "truncate", 20 } }), "",
            FlickrPublisher::eLoginNeeded },
        { "server error", true, Route("POST", "/bad", 500, "<rsp stat=\"ok\"><photoid>1</photoid></rsp>"),
            "Can't upload image", FlickrPublisher::eLoginNeeded },
        { "failed upload", true, Route("POST", "/bad", 200, "<rsp stat=\"fail\"><err code=\"3\"/></rsp>"),
            "Can't upload image", FlickrPublisher::eLoginNeeded },
        { "slow upload", true, Route("POST", "/bad", 200, "<rsp stat=\"ok\"/>", { { "hold", true } }),
            "The service did not answer in time.", FlickrPublisher::eLoginNeeded },
        { "no photo id", true, Route("POST", "/bad", 200, "<rsp stat=\"ok\"></rsp>"), "",
            FlickrPublisher::ePublished },
        { "photo id with a query", true,
            Route("POST", "/bad", 200, "<rsp stat=\"ok\"><photoid>7&amp;x=1</photoid></rsp>"), "",
            FlickrPublisher::ePublished },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the check cases all REST calls go to "/bad", so the first checkToken meets the bad
        // reply.
        startService(QJsonArray { c.route }, { { c.atUpload ? "upload" : "rest", "/bad" } });
        // With a stored token the upload cases reach eReady after one call and without a browser.
        auto dialog = makeDialog(QStringLiteral("stored-good"));
        ASSERT_TRUE(dialog);
        // Set before the dialog is shown, so that it already covers the reply to the token check.
        dialog->setMaxReplyBytes(16 * 1024);
        dialog->show();
        if (c.atUpload) {
            ASSERT_TRUE(reach(*dialog, FlickrPublisher::eReady));
            dialog->form()->btnUpload->click();
        }
        // A held route gives no reply of its own, so the time-out has to be brought about before
        // the end state can be reached. Routes without "hold" read as false.
        if (c.route.value("hold").toBool()) {
            ASSERT_TRUE(ExpireHeldReply(*dialog, *service, c.route.value("path").toString()));
        }
        ASSERT_TRUE(reach(*dialog, c.end)) << dialog->errorText().toStdString();
        // An expected text of "" accepts any message; the next check still demands that a failure
        // has one.
        EXPECT_TRUE(dialog->errorText().startsWith(QString::fromLatin1(c.error)) || !*c.error)
            << dialog->errorText().toStdString();
        // Both addresses are compared in fully encoded form. An "&" left bare in the id would
        // start a second query parameter, and this comparison tells it from "%26".
        if (c.end == FlickrPublisher::eLoginNeeded)
            EXPECT_FALSE(dialog->errorText().isEmpty());
        else
            EXPECT_EQ(dialog->showAddress().toString(QUrl::FullyEncoded).toStdString(),
                service
                    ->url(QStringLiteral("/photos/upload/edit/?ids=")
                        + (QByteArray(c.name) == "no photo id" ? "" : "7%26x%3D1"))
                    .toString(QUrl::FullyEncoded)
                    .toStdString());
        // The stored sign-in is left as it was.
        EXPECT_EQ(
            storedToken(*dialog), c.atUpload ? QStringLiteral("stored-good") : QStringLiteral("stored-good"));
        // Ends this case's fake before the next one starts.
        service.reset();
    }
}

// The upload's reply is held, so the request is still under way when Cancel is clicked.
TEST_F(FlickrPublisherTest, CancelDuringTheUploadAbortsIt)
{
    startService(QJsonArray { Route("POST", "/bad", 200, "<rsp stat=\"ok\"/>", { { "hold", true } }) },
        { { "upload", "/bad" } });
    auto dialog = makeDialog(QStringLiteral("stored-good"));
    ASSERT_TRUE(dialog);
    dialog->show();
    ASSERT_TRUE(reach(*dialog, FlickrPublisher::eReady));
    dialog->form()->btnUpload->click();
    // Read without waiting: the click itself has to bring the dialog into eUploading, or Cancel
    // would be tested in another state.
    ASSERT_EQ(dialog->state(), FlickrPublisher::eUploading);
    dialog->form()->btnCancel->click();
    // The dialog is rejected within the click, while the end of the aborted upload is waited for
    // below.
    EXPECT_EQ(dialog->result(), int(QDialog::Rejected));
    ASSERT_TRUE(reach(*dialog, FlickrPublisher::eLoginNeeded));
    EXPECT_EQ(dialog->errorText(), QStringLiteral("Canceled by user"));
}

// Signing out works on the stored settings, so its effects are checked right after the click,
// without a wait.
TEST_F(FlickrPublisherTest, SignOutForgetsTheSignIn)
{
    startService();
    auto dialog = makeDialog(QStringLiteral("stored-good"));
    ASSERT_TRUE(dialog);
    dialog->show();
    ASSERT_TRUE(reach(*dialog, FlickrPublisher::eReady));
    ASSERT_TRUE(dialog->form()->btnSignOut->isVisibleTo(dialog.get()));
    dialog->form()->btnSignOut->click();
    EXPECT_EQ(dialog->state(), FlickrPublisher::eLoginNeeded);
    EXPECT_EQ(dialog->form()->textLabel->text(), QStringLiteral("Press 'Login' to log in Flickr"));
    EXPECT_TRUE(storedToken(*dialog).isEmpty());
    // The whole group must be empty, not just the token. These are the dialog's own settings, so
    // endGroup has to follow; otherwise its later reads and writes would land inside the group.
    QSettings* settings = dialog->GetSettings();
    settings->beginGroup(QStringLiteral("Flickr"));
    EXPECT_TRUE(settings->childKeys().isEmpty());
    settings->endGroup();

    // Login then starts over with a sign-in in the browser.
    dialog->form()->btnLogin->click();
    ASSERT_TRUE(reach(*dialog, FlickrPublisher::eReady));
    // mid(1) drops the check of "stored-good" made before signing out. What remains is the
    // sequence of a first use.
    EXPECT_EQ(methods().mid(1),
        QStringList({ "flickr.auth.checkToken", "flickr.auth.getFrob", "flickr.auth.getToken" }));
}

#include "FlickrPublisherTest.moc"
