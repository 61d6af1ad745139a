// The Facebook publisher against its fake service over HTTPS on 127.0.0.1:
// sign-in with the state check, permissions and their renewed request, the
// user's and pages' albums, album creation, upload, bad replies, sign-out.

#include "publish/FacebookPublisher.h"
#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "gui/NuvelComboBox.h"
#include "publish/PublisherFactory.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QUrlQuery>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Publish;
using namespace Nuvel::Publish::Testing;

namespace {

using FbState = FacebookPublisher::ePublisherState;

// Receives the addresses that QDesktopServices would pass to the desktop. The handler is
// registered by slot name, "open", so the slot needs Q_OBJECT and the moc include at the end of
// the file; renaming it means changing the string in SetUp too.
class FacebookUrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Builds a 20 x 12 picture with three 8-bit channels, filled one at a time with the value 90. The
// fill value is an unsigned char to match the u8 channel type, because it is passed by address.
std::unique_ptr<DataPyramid> facebookPicture()
{
    const ChannelSet rgb(3u, int(chRed), int(chGreen), int(chBlue));
    auto pyramid = std::make_unique<DataPyramid>(
        rgb, ChannelType(ChannelType_u8), ISize(20, 12), DataPyramid::ProfilePtr());
    const unsigned char grey = 90;
    for (Channel c : { chRed, chGreen, chBlue })
        pyramid->channelWriteOnly(c)->fillRect(IRect(ISize(20, 12)), &grey);
    return pyramid;
}

// Supplies the file name the dialog gets with the picture. The first-use test gives "harbour.tif"
// here and finds "harbour.jpeg" in the upload, so the base name is kept and the extension follows
// the format sent.
Document::shared_ptr<Document::MetaData> facebookMetadata(const QString& name)
{
    Document::shared_ptr<Document::MetaData> meta(new Document::MetaData);
    meta->rwGetSection("/TMP/FileHints")->SetValue("OriginalFilename", name);
    return meta;
}

// The fake's request log is JSON, so bodies are stored there as base64. Decoding gives back the
// exact bytes, which matters for comparing JPEG data.
QByteArray facebookBody(const QJsonObject& request)
{
    return QByteArray::fromBase64(request.value("body").toString().toLatin1());
}

QStringList facebookComboTexts(QComboBox* combo)
{
    QStringList texts;
    // A row without item data is written as "--", which is how a separator shows up. An ordinary
    // row that lost its data would read the same way and fail the comparison, so this also checks
    // that entries carry data.
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemData(i).isValid() ? combo->itemText(i) : QStringLiteral("--"));
    return texts;
}

// Shared set-up for the dialog tests. The order is startService, then makeDialog, then show, since
// the dialog needs the service's endpoints and the stored sign-in. Dialogs are locals of a test,
// so they are gone before the picture and the service that the fixture owns.
class FacebookPublisherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed assertion here skips the test body, while TearDown still runs.
        ASSERT_TRUE(TestAuthority::instance().ok());
        TestAuthority::instance().trust();
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        picture = facebookPicture();
        // The settings outlive a dialog, so a token or last album left by an earlier run would
        // change which path the dialog takes. They are cleared before and after a test.
        forgetFacebook();
    }
    void TearDown() override
    {
        // The handler points at a member of the fixture, so it has to be removed before the
        // fixture is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        // The environment belongs to the whole process; clearing the variable keeps one test's
        // endpoints from reaching the next.
        qunsetenv("CORVANTA_PUBLISH_ENDPOINTS");
        forgetFacebook();
    }
    static void forgetFacebook()
    {
        // Settings are shared between dialogs, so a plain PublishDialog is enough to clear the
        // Facebook entries and no publisher has to be built.
        PublishDialog store;
        store.RemoveSettingValue(QStringLiteral("Facebook"), QString());
    }

    // The two path arguments choose the fake's behaviour: another dialog path gives another kind
    // of sign-in answer, and another api prefix takes the requests away from the contract's own
    // "/v2.0/" answers.
    void startService(const QJsonArray& routes = QJsonArray(), const QString& dialogPath = "/dialog/oauth",
        const QString& apiPath = "/v2.0/")
    {
        // A second call replaces the service, and the new one starts with an empty request log.
        // Tests that loop over cases rely on this when they count requests.
        service = std::make_unique<FakeService>(
            routes, QStringLiteral(CORVANTA_FAKE_SERVICE_DIR "/facebook_fake.py"));
        ASSERT_TRUE(service->running());
        const QString file = service->writeEndpoints(QStringLiteral("Facebook"),
            { { "api", apiPath }, { "dialog", dialogPath }, { "callback", "/connect/login_success.html" },
                { "photo", "/photo.php" } });
        // The client id goes into the same file that holds the endpoints. sync() writes it out
        // before a dialog is made.
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Facebook/clientId"), QStringLiteral("123456789012345"));
        ini.sync();
    }

    // Seeds the settings before the dialog is shown. An empty token or zero bits stores nothing,
    // which leaves the state of a first use. The tests use 7 for a sign-in without pages and 31,
    // which is 7 + 24, for one with them.
    std::unique_ptr<FacebookPublisher> makeDialog(
        const QString& storedToken = QString(), unsigned int bits = 0)
    {
        std::unique_ptr<PublishDialog> made(MakePublishDialog(QStringLiteral("Facebook"), nullptr));
        auto* facebook = dynamic_cast<FacebookPublisher*>(made.get());
        // EXPECT is used because the ASSERT macros return void and can't stand in a function with
        // a result; the null return lets the caller assert instead.
        EXPECT_NE(facebook, nullptr);
        if (!facebook)
            return nullptr;
        // Ownership moves only after the cast has succeeded. Until then the base pointer keeps it,
        // so a dialog of the wrong type is still deleted.
        made.release();
        std::unique_ptr<FacebookPublisher> dialog(facebook);
        if (!storedToken.isEmpty())
            dialog->PutSettingValue(QStringLiteral("Facebook"), QStringLiteral("auth_token"), storedToken);
        if (bits) {
            dialog->GetSettings()->setValue(QStringLiteral("Facebook/permissions"), bits);
        }
        dialog->SetDataSource(facebookMetadata(QStringLiteral("harbour.tif")), *picture);
        return dialog; // with the dialog's own reply time-out: slow replies are held
    }

    // The default wait of 60 s is longer than the dialog's own 30 s reply time-out, so a reply
    // that never comes shows up as the dialog's error before this wait gives up.
    bool reach(FacebookPublisher& dialog, FbState state, int ms = 60000)
    {
        return WaitFor([&] { return dialog.state() == state; }, ms);
    }

    // Keeps the order in which the service logged the requests, so a comparison with a list also
    // checks their sequence.
    QStringList paths(const QString& method = QStringLiteral("GET")) const
    {
        QStringList list;
        for (const QJsonObject& request : service->requests())
            if (request.value("method").toString() == method)
                list.append(request.value("path").toString());
        return list;
    }

    // Matches by prefix, so the variants such as "/dialog/oauth-partial" and
    // "/dialog/oauth-forged" are counted as well.
    QList<QUrlQuery> dialogs() const
    {
        QList<QUrlQuery> list;
        for (const QJsonObject& request : service->requests())
            if (request.value("path").toString().startsWith(QLatin1String("/dialog/oauth")))
                list.append(QUrlQuery(request.value("query").toString()));
        return list;
    }

    QString stored(FacebookPublisher& dialog, const char* key, const QString& fallback = QString())
    {
        return dialog.GetSettingValue(QStringLiteral("Facebook"), QLatin1String(key), fallback);
    }

    FacebookUrlCatcher catcher;
    std::unique_ptr<DataPyramid> picture;
    std::unique_ptr<FakeService> service;
};

} // namespace

TEST(FacebookUpload, BodyCarriesMessageSubmitAndSource)
{
    // The name is "Grüß" followed by a character outside Latin-1. In the file name c3 bc becomes
    // fc, c3 9f becomes df, and the last character becomes "?".
    const QByteArray body = FacebookPublisher::UploadBody(QString(),
        QString::fromUtf8("Gr\xc3\xbc\xc3\x9f \xe6\x97\xa5"), "jpeg", QByteArray("\xff\xd8\xff", 3));
    const QByteArray start = QByteArray("--") + FacebookPublisher::kBoundary + "\r\n";
    // Compares the whole body byte for byte. An empty message still gets its own part, a part ends
    // with CRLF before the next boundary, and the last boundary carries a closing "--".
    EXPECT_EQ(body,
        start + "Content-Disposition: form-data; name=\"message\"\r\n\r\n\r\n" + start
            + "Content-Disposition: form-data; name=\"submit\"\r\n\r\nUpload\r\n" + start
            + "Content-Disposition: form-data; name=\"source\"; filename=\"Gr\xfc\xdf ?.jpeg\"\r\n"
              "Content-Type: image/jpeg\r\n\r\n\xff\xd8\xff\r\n"
            + "--" + FacebookPublisher::kBoundary + "--\r\n");
}

// Starts with nothing stored and follows the whole chain: failed token check, sign-in,
// permissions, pages, albums, upload, and opening the published photo.
TEST_F(FacebookPublisherTest, FirstUseSignsInListsPagesAndAlbumsAndUploads)
{
    startService();
    auto dialog = makeDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Facebook Publishing"));
    EXPECT_TRUE(dialog->form()->textEdit->toPlainText().isEmpty());
    dialog->show();
    ASSERT_TRUE(reach(*dialog, FacebookPublisher::eReady)) << dialog->errorText().toStdString();

    // The check with the empty token failed, so the dialog asked for
    // everything, with a state of its own.
    const QList<QUrlQuery> asked = dialogs();
    ASSERT_EQ(asked.size(), 1);
    // Full decoding makes the comparison independent of whether the commas were sent as they are
    // or as %2C.
    EXPECT_EQ(asked[0].queryItemValue("scope", QUrl::FullyDecoded),
        QStringLiteral("publish_actions,user_photos,manage_pages,publish_pages"));
    EXPECT_FALSE(asked[0].queryItemValue("state").isEmpty());
    // auth_type belongs to a renewed request, which MissingPermissionIsAskedForAgain covers; a
    // first sign-in must not carry it.
    EXPECT_FALSE(asked[0].hasQueryItem("auth_type"));
    EXPECT_EQ(service->requests().front().value("query").toString(), QStringLiteral("access_token="));

    EXPECT_EQ(stored(*dialog, "auth_token"), QStringLiteral("tok-full"));
    EXPECT_EQ(dialog->permissions(), 31u);
    EXPECT_EQ(dialog->GetSettings()->value("Facebook/permissions").toUInt(), 31u);

    // The user first, then the page that allows posting; rows per entry.
    ASSERT_EQ(dialog->pages().size(), 2);
    EXPECT_EQ(dialog->pages()[0].name, QString::fromUtf8("Ann \xc3\x85str\xc3\xb6m"));
    EXPECT_EQ(dialog->pages()[1].name, QString::fromUtf8("Gallery \xc3\x89t\xc3\xa9"));
    // isVisibleTo asks whether the widget would show when the dialog does, so the result doesn't
    // depend on the state of the window itself.
    EXPECT_TRUE(dialog->pageCombo()->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->form()->usernameLabel->text(), QStringLiteral("Publish on behalf of "));
    // The sentence reads on: "Publish on behalf of" [page], left to right.
    dialog->layout()->activate();
    EXPECT_GT(dialog->pageCombo()->geometry().left(), dialog->form()->usernameLabel->geometry().right());
    // With the user selected, a separator stands before the last row. Selecting the page replaces
    // the list with one that begins with the page's own name, which puts "Walls" at index 1.
    EXPECT_EQ(facebookComboTexts(dialog->form()->comboBox),
        QStringList(
            { "NUVEL Software Photos", "Holidays", "--", QString::fromUtf8("Gallery \xc3\x89t\xc3\xa9") }));
    dialog->pageCombo()->setCurrentIndex(1);
    EXPECT_EQ(facebookComboTexts(dialog->form()->comboBox),
        QStringList({ QString::fromUtf8("Gallery \xc3\x89t\xc3\xa9"), "Walls" }));

    // Into the page's album "Walls", with the page's token.
    dialog->form()->comboBox->setCurrentIndex(1);
    dialog->form()->textEdit->setPlainText(QString::fromUtf8("Oil \xe2\x80\x94 evening"));
    dialog->form()->btnUpload->click();
    ASSERT_TRUE(reach(*dialog, FacebookPublisher::ePublished)) << dialog->errorText().toStdString();
    const QJsonObject upload = service->requests().last();
    // The album's id is in the path and the token is the page's "ptok1", not the user's "tok-full"
    // stored above. Posting with the user's token would not act for the page.
    EXPECT_EQ(upload.value("path").toString(), QStringLiteral("/v2.0/pa1/photos"));
    EXPECT_EQ(upload.value("query").toString(), QStringLiteral("access_token=ptok1"));
    // The blank line before and the CRLF after the text make this match the complete value of the
    // message part, and show that it is sent as UTF-8.
    EXPECT_TRUE(
        facebookBody(upload).contains(QString::fromUtf8("\r\n\r\nOil \xe2\x80\x94 evening\r\n").toUtf8()));
    // ff d8 is the start of every JPEG stream, so the picture really was encoded and follows
    // directly after the part's headers.
    EXPECT_TRUE(facebookBody(upload).contains(
        "filename=\"harbour.jpeg\"\r\nContent-Type: image/jpeg\r\n\r\n\xff\xd8"));
    // The last choice is remembered by name, not by id: "Walls" rather than "pa1".
    EXPECT_EQ(stored(*dialog, "last_album"), QStringLiteral("Walls"));
    EXPECT_EQ(stored(*dialog, "last_page"), QString::fromUtf8("Gallery \xc3\x89t\xc3\xa9"));

    EXPECT_TRUE(dialog->form()->btnEdit->isVisibleTo(dialog.get()));
    EXPECT_EQ(dialog->showAddress(), service->url("/photo.php?fbid=photo-1"));
    dialog->form()->btnEdit->click();
    // One address in total also shows that the earlier sign-in page did not go through the
    // desktop's handler.
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.front(), service->url("/photo.php?fbid=photo-1"));
}

// Both dialogs use the same service and settings. The first has a token that is accepted, the
// second one that is refused, and the stored bits decide what the second asks for.
TEST_F(FacebookPublisherTest, StoredSignInAndPermissionsChooseWhatIsAskedFor)
{
    startService();
    {
        // Accepted token without page permissions: no page list is read.
        auto dialog = makeDialog(QStringLiteral("tok-basic"), 7);
        ASSERT_TRUE(dialog);
        dialog->show();
        ASSERT_TRUE(reach(*dialog, FacebookPublisher::eReady)) << dialog->errorText().toStdString();
        EXPECT_TRUE(dialogs().isEmpty());
        EXPECT_FALSE(paths().contains("/v2.0/me/accounts"));
        EXPECT_FALSE(dialog->pageCombo()->isVisibleTo(dialog.get()));
        EXPECT_EQ(facebookComboTexts(dialog->form()->comboBox),
            QStringList({ "NUVEL Software Photos", "Holidays" }));
        // The combo box is left alone, so the upload uses the preselected first row. It goes to
        // the user's own id, 100, and not to an album's.
        dialog->form()->btnUpload->click();
        ASSERT_TRUE(reach(*dialog, FacebookPublisher::ePublished));
        EXPECT_EQ(service->requests().last().value("path").toString(), QStringLiteral("/v2.0/100/photos"));
    }
    {
        // Refused token, and the stored bits show declined page
        // permissions: the dialog asks for the basic ones only.
        auto dialog = makeDialog(QStringLiteral("tok-revoked"), 7);
        ASSERT_TRUE(dialog);
        dialog->show();
        ASSERT_TRUE(reach(*dialog, FacebookPublisher::eReady)) << dialog->errorText().toStdString();
        // The log still holds the first dialog's requests, but that one never opened a sign-in, so
        // the single entry belongs to this dialog.
        ASSERT_EQ(dialogs().size(), 1);
        EXPECT_EQ(dialogs()[0].queryItemValue("scope", QUrl::FullyDecoded),
            QStringLiteral("publish_actions,user_photos"));
        // The token from the new sign-in has replaced the refused one in the settings.
        EXPECT_EQ(stored(*dialog, "auth_token"), QStringLiteral("tok-basic"));
    }
}

// The first sign-in leaves out a needed permission. The dialog must stop with an explanation and a
// Login button, then ask again when that button is pressed.
TEST_F(FacebookPublisherTest, MissingPermissionIsAskedForAgain)
{
    startService(QJsonArray(), "/dialog/oauth-partial");
    auto dialog = makeDialog();
    ASSERT_TRUE(dialog);
    dialog->show();
    ASSERT_TRUE(reach(*dialog, FacebookPublisher::ePermissionsMissing));
    EXPECT_TRUE(dialog->form()->btnLogin->isVisibleTo(dialog.get()));
    EXPECT_TRUE(dialog->form()->textLabel->text().startsWith(QStringLiteral("The Program requires access")));
    dialog->form()->btnLogin->click();
    ASSERT_TRUE(reach(*dialog, FacebookPublisher::eReady)) << dialog->errorText().toStdString();
    // The endpoint stays the same for both requests, so what sets the second apart is its query.
    ASSERT_EQ(dialogs().size(), 2);
    EXPECT_EQ(dialogs()[1].queryItemValue("auth_type"), QStringLiteral("rerequest"));
    // Page permissions were granted the first time, so they are asked again.
    EXPECT_TRUE(
        dialogs()[1].queryItemValue("scope", QUrl::FullyDecoded).endsWith(QStringLiteral("publish_pages")));
}

// Covers an answer with the wrong state and one in which the user declined. Neither may leave a
// token behind.
TEST_F(FacebookPublisherTest, ForeignOrRefusedSignInAnswersAreNotTaken)
{
    struct Case {
        const char* dialogPath;
        const char* error;
    };
    const std::vector<Case> cases = {
        { "/dialog/oauth-forged", "The sign-in answer does not belong to this sign-in" },
        { "/dialog/oauth-denied", "Can't get access token" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialogPath);
        startService(QJsonArray(), c.dialogPath);
        auto dialog = makeDialog();
        ASSERT_TRUE(dialog);
        dialog->show();
        // Waits for the error text, because eLoginNeeded is also the state of a dialog that simply
        // waits for a sign-in, as after a sign-out.
        ASSERT_TRUE(WaitFor([&] { return !dialog->errorText().isEmpty(); }));
        EXPECT_EQ(dialog->state(), FacebookPublisher::eLoginNeeded);
        EXPECT_EQ(dialog->errorText(), QString::fromLatin1(c.error));
        EXPECT_EQ(dialog->form()->textLabel->text(), QStringLiteral("An error occurred!"));
        EXPECT_TRUE(stored(*dialog, "auth_token").isEmpty());
        // The one request is the token check made before the sign-in; after a refused answer the
        // profile is not read again. The count compares whole paths, so "/v2.0/me/albums" would
        // not be included.
        EXPECT_EQ(paths().count("/v2.0/me"), 1);
    }
}

TEST_F(FacebookPublisherTest, NewAlbumIsCreatedWithItsNameIntactThenFilled)
{
    startService();
    auto dialog = makeDialog(QStringLiteral("tok-stored"), 31);
    ASSERT_TRUE(dialog);
    dialog->show();
    ASSERT_TRUE(reach(*dialog, FacebookPublisher::eReady));
    ASSERT_TRUE(dialog->form()->albumCheckBox->isVisibleTo(dialog.get()));
    // setEditText has an effect only on an editable combo box, so the check box is ticked before
    // the name is entered.
    dialog->form()->albumCheckBox->setChecked(true);
    // Unescaped, "&" would end the field, "+" would be read as a space and the non-ASCII letter
    // could be garbled, so the name fails the comparison if any of them is sent raw.
    const QString name = QString::fromUtf8("Trips & more=+ \xc3\xa5/x");
    dialog->form()->comboBox->setEditText(name);
    dialog->form()->btnUpload->click();
    ASSERT_TRUE(reach(*dialog, FacebookPublisher::ePublished)) << dialog->errorText().toStdString();
    const QStringList posts = paths("POST");
    // The album must exist before the photo is sent, because the second path uses the id "new1"
    // given for the new album.
    EXPECT_EQ(posts, QStringList({ "/v2.0/100/albums", "/v2.0/new1/photos" }));
    QJsonObject create;
    for (const QJsonObject& r : service->requests())
        if (r.value("path").toString() == QLatin1String("/v2.0/100/albums")
            && r.value("method").toString() == "POST")
            create = r;
    const QUrlQuery form(QString::fromUtf8(facebookBody(create)));
    // In a form a space may be sent as "+", which QUrlQuery leaves alone. It is replaced before
    // percent-decoding; the other way round, a real plus sent as %2B would turn into a space too.
    EXPECT_EQ(
        QUrl::fromPercentEncoding(form.queryItemValue("name", QUrl::FullyEncoded).toUtf8().replace('+', ' ')),
        name);
    EXPECT_EQ(QUrl::fromPercentEncoding(form.queryItemValue("privacy", QUrl::FullyEncoded).toUtf8()),
        QStringLiteral("{'value':'EVERYONE'}"));
    EXPECT_EQ(stored(*dialog, "last_album"), name);
}

// Runs one failing or odd reply per case against a stored sign-in and checks the end state, the
// message and that the token is kept.
TEST_F(FacebookPublisherTest, PermissionRefusalsAndBadRepliesEndTheShare)
{
    struct Case {
        const char* name;
        QJsonObject route; // served under the api prefix "/bad/"
        // True if the reply under test answers the upload, so the dialog must become ready first;
        // false if it already stops the start-up.
        bool atUpload;
        FbState end;
        const char* error;
    };
    // A 403 counts as a missing permission for codes 200 and 10, the latter sent as a string here;
    // code 100 is an ordinary upload error. An unreadable body with status 200 still counts as
    // published.
    const std::vector<Case> cases = {
        { "403 code 200 on upload", Route("POST", "/bad/100/photos", 403, "{\"error\":{\"code\":200}}"), true,
            FacebookPublisher::ePermissionsMissing, "" },
        { "403 code 10 on upload", Route("POST", "/bad/100/photos", 403, "{\"error\":{\"code\":\"10\"}}"),
            true, FacebookPublisher::ePermissionsMissing, "" },
        { "403 other code on upload", Route("POST", "/bad/100/photos", 403, "{\"error\":{\"code\":100}}"),
            true, FacebookPublisher::eLoginNeeded, "Can't upload image" },
        { "garbage upload answer", Route("POST", "/bad/100/photos", 200, "\x01garbage{"), true,
            FacebookPublisher::ePublished, "" },
        { "slow upload", Route("POST", "/bad/100/photos", 200, "{\"id\":\"1\"}", { { "hold", true } }), true,
            FacebookPublisher::eLoginNeeded, "The service did not answer in time." },
        { "garbage profile", Route("GET", "/bad/me", 200, "<html>"), false, FacebookPublisher::eLoginNeeded,
            "Can't get albums" },
        { "refused permissions", Route("GET", "/bad/me/permissions", 500, "{}"), false,
            FacebookPublisher::eLoginNeeded, "Can't check permissions" },
        { "slow profile", Route("GET", "/bad/me", 200, "{}", { { "hold", true } }), false,
            FacebookPublisher::eLoginNeeded, "The service did not answer in time." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake's contract answers "/v2.0/"; under "/bad/" only the route
        // and a few scripted answers are given.
        QJsonArray routes { c.route };
        // Adds a normal answer unless the case scripts that path itself. For "garbage profile" the
        // route for "/bad/me" stays the broken one, while permissions and albums get good answers.
        const auto ok = [&](const char* method, const char* path, const QByteArray& body) {
            if (c.route.value("path").toString() != QLatin1String(path))
                routes.append(Route(method, path, 200, body));
        };
        ok("GET", "/bad/me", "{\"id\":\"100\",\"name\":\"Ann\"}");
        ok("GET", "/bad/me/permissions",
            "{\"data\":[{\"permission\":\"public_profile\",\"status\":\"granted\"},{\"permission\":\"publish_"
            "actions\","
            "\"status\":\"granted\"},{\"permission\":\"user_photos\",\"status\":\"granted\"}]}");
        ok("GET", "/bad/me/albums", "{\"data\":[]}");
        startService(routes, "/dialog/oauth", "/bad/");
        auto dialog = makeDialog(QStringLiteral("tok-stored"), 7);
        ASSERT_TRUE(dialog);
        dialog->show();
        if (c.atUpload) {
            ASSERT_TRUE(reach(*dialog, FacebookPublisher::eReady)) << dialog->errorText().toStdString();
            dialog->form()->btnUpload->click();
        }
        // A held reply never arrives by itself, so it is made to expire here instead of waiting
        // out the dialog's time-out.
        if (c.route.value("hold").toBool()) {
            ASSERT_TRUE(ExpireHeldReply(*dialog, *service, c.route.value("path").toString()));
        }
        ASSERT_TRUE(reach(*dialog, c.end)) << dialog->errorText().toStdString();
        EXPECT_EQ(dialog->errorText(), QString::fromLatin1(c.error));
        EXPECT_EQ(stored(*dialog, "auth_token"), QStringLiteral("tok-stored"));
        // Without a readable answer there is no photo id to build an address from, so the button
        // that opens the photo stays hidden.
        if (c.end == FacebookPublisher::ePublished) {
            EXPECT_FALSE(dialog->form()->btnEdit->isVisibleTo(dialog.get()));
        }
        // Ends this round's service first; otherwise startService would create the next one while
        // this one still runs.
        service.reset();
    }
}

TEST_F(FacebookPublisherTest, SignOutForgetsTheSignIn)
{
    startService();
    auto dialog = makeDialog(QStringLiteral("tok-stored"), 31);
    ASSERT_TRUE(dialog);
    dialog->show();
    ASSERT_TRUE(reach(*dialog, FacebookPublisher::eReady));
    dialog->form()->btnSignOut->click();
    // Checked right after the click without waiting, so signing out has to finish within the click
    // handler.
    EXPECT_EQ(dialog->state(), FacebookPublisher::eLoginNeeded);
    EXPECT_EQ(dialog->form()->textLabel->text(), QStringLiteral("Press 'Login' to log in Facebook"));
    EXPECT_TRUE(stored(*dialog, "auth_token").isEmpty());
    QSettings* settings = dialog->GetSettings();
    // This is the dialog's own settings object, so the group must be closed again or its later
    // reads and writes would land under the wrong prefix.
    settings->beginGroup(QStringLiteral("Facebook"));
    EXPECT_TRUE(settings->childKeys().isEmpty());
    settings->endGroup();
    dialog->form()->btnLogin->click();
    ASSERT_TRUE(reach(*dialog, FacebookPublisher::eReady)) << dialog->errorText().toStdString();
    // The stored token was accepted at the start, so the only sign-in request is the one after
    // Login. With the stored bits gone, it asks for the page permissions again.
    ASSERT_EQ(dialogs().size(), 1);
    EXPECT_TRUE(
        dialogs()[0].queryItemValue("scope", QUrl::FullyDecoded).endsWith(QStringLiteral("publish_pages")));
}

#include "FacebookPublisherTest.moc"
