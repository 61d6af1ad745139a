// The Dropbox publisher against its fake service over HTTPS on 127.0.0.1:
// sign-in, account check, folder walk with the hash cache, folder creation,
// chunked upload, commit, share link and sign-out.

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "publish/DropboxPublisher.h"
#include "publish/PermaNetworkCookieJar.h"
#include "publish/PublisherFactory.h"
#include "publish/tests/PublishTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkCookie>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrlQuery>

#include <memory>

using namespace Nuvel;
using namespace Nuvel::Publish;
using namespace Nuvel::Publish::Testing;
using namespace Nuvel::DataStorage;

namespace {

using State = DropboxPublisher::ePublisherState;

// A picture of 40 by 30 pixels in one flat colour, small enough to encode quickly. The order of
// the values follows the channel loop: red 30, green 140, blue 220.
std::unique_ptr<DataPyramid> dropboxPicture()
{
    const ChannelSet rgb(3u, int(chRed), int(chGreen), int(chBlue));
    auto pyramid = std::make_unique<DataPyramid>(rgb, ChannelType(ChannelType_u8), ISize(40, 30),
                                                 DataPyramid::ProfilePtr());
    const quint8 values[3] = {30, 140, 220};
    int i = 0;
    for (Channel c : {chRed, chGreen, chBlue})
        pyramid->channelWriteOnly(c)->fillRect(IRect(ISize(40, 30)), &values[i++]);
    return pyramid;
}

// An account with one folder, for cases that need no deeper walk.
QJsonObject flatAccount()
{
    // The single folder is the one the dialog chooses by default, so the stored path is found in
    // the tree without any folder being created.
    QJsonObject config;
    config.insert(QStringLiteral("folders"), QJsonArray{"/Nuvel Software"});
    return config;
}

// The service logs request bodies in base64, which lets binary picture data pass through its JSON
// log; this gives the raw bytes back.
QByteArray bodyOfDropbox(const QJsonObject& request)
{
    return QByteArray::fromBase64(request.value(QStringLiteral("body")).toString().toLatin1());
}

// One fake service per test, configured through the contract's settings,
// and a picture to share.
class DropboxScenario : public ::testing::Test {
protected:
    // Starts the service at the first call; later calls replace its
    // configuration and state (the routes stay those of the first call).
    void start(QJsonObject config, const QJsonArray& routes = QJsonArray())
    {
        // Defaults are filled in only for keys the test left out, so an explicitly empty list
        // stays empty. The default folders are five, with one nested in another; together with the
        // root they make six listings.
        if (!config.contains(QStringLiteral("folders")))
            config.insert(QStringLiteral("folders"),
                          QJsonArray{"/Photos", "/Photos/2024", "/Nuvel Software", "/Zeta", "/Alpha"});
        if (!config.contains(QStringLiteral("files")))
            config.insert(QStringLiteral("files"), QJsonArray{"/notes.txt", "/Photos/a.jpg"});
        const QByteArray json = QJsonDocument(config).toJson(QJsonDocument::Compact);
        // A running service is configured anew over HTTP instead of being restarted, which is what
        // lets a test loop over many cases. The routes argument is not used on this way.
        if (service) {
            QNetworkAccessManager manager;
            QNetworkRequest request(service->url(QStringLiteral("/_config")));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            QNetworkReply* reply = manager.post(request, json);
            // The assertions in this function return only from it, not from the test that called
            // it; the test goes on and fails at its next step.
            ASSERT_TRUE(WaitFor([reply] { return reply->isFinished(); }));
            ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
            delete reply;
        } else {
            // Certificate and environment have to be set up first: the service is a child process
            // and takes over the environment as it is when it starts.
            TestAuthority::instance().trust();
            qputenv("DROPBOX_FAKE", json);
            service =
                std::make_unique<FakeService>(routes, QStringLiteral(CORVANTA_FAKE_SERVICE_DIR "/dropbox_fake.py"));
            ASSERT_TRUE(service->running());
        }
        const QString file = service->writeEndpoints(
            QStringLiteral("Dropbox"), {{QStringLiteral("web"), QString()},
                                        {QStringLiteral("api"), QString()},
                                        {QStringLiteral("content"), QString()},
                                        {QStringLiteral("callback"), QStringLiteral("/sign-in-with-dropbox/")}});
        // Added after writeEndpoints() made the file, in the same group. The value is what the
        // authorisation address must carry as its client_id.
        QSettings ini(file, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Dropbox/clientId"), QStringLiteral("abcdefghij12345"));
        // Marks where this case begins in the log, which keeps growing over the cases of one test.
        // requestsTo() skips what lies before the mark.
        firstRequest = service->requests().size();
    }

    // Run by the test framework before each test, and called again by the tests that loop over
    // cases, so that each case begins with a new picture and no stored sign-in.
    void SetUp() override
    {
        image = dropboxPicture();
        // Every test starts signed out, with no stored folder or cache.
        DropboxPublisher cleaner;
        cleaner.RemoveSettingValue(QStringLiteral("Dropbox"), QString());
    }

    // The variable belongs to the process, so it would otherwise still be set for tests that
    // expect the built-in endpoints, such as the factory test at the end.
    void TearDown() override { qunsetenv("CORVANTA_PUBLISH_ENDPOINTS"); }

    // Makes a dialog on the current picture without showing it; sign-in begins with show(). The
    // tests call start() before this, so that the endpoints file exists when the publisher is
    // constructed.
    std::unique_ptr<DropboxPublisher> dialog()
    {
        auto d = std::make_unique<DropboxPublisher>();
        d->SetDataSource(Document::shared_ptr<Document::MetaData>(), *image);
        // The dialog's own reply time-out (30 s) stays: a slow reply is one
        // the service holds and the test expires (ExpireHeldReply).
        return d;
    }

    // Waits until the state is seen, for at most a minute by default, and returns false when the
    // time is up. A state that is passed through quickly can be missed, so the tests wait for
    // states in which the dialog rests.
    static bool reach(DropboxPublisher& d, State state, int ms = 60000)
    {
        return WaitFor([&] { return d.state() == state; }, ms);
    }

    // Matches by the beginning of the path: "/1/metadata/dropbox" returns the listing of the root
    // and those of the folders below it, in the order they arrived.
    QList<QJsonObject> requestsTo(const QString& prefix) const
    {
        QList<QJsonObject> list;
        for (const QJsonObject& r : service->requests().mid(firstRequest)) {
            if (r.value(QStringLiteral("path")).toString().startsWith(prefix))
                list.append(r);
        }
        return list;
    }

    // The cast is unchecked and holds only while the test support's browser factory is installed.
    static FakeSignInBrowser* browserOf(DropboxPublisher& d) { return static_cast<FakeSignInBrowser*>(d.browser()); }

    // Signs in from scratch and waits for the folder chooser.
    void signIn(DropboxPublisher& d)
    {
        // Showing the dialog starts the sign-in; the fake browser and the fake service do the
        // rest. On failure the assertion leaves this helper only, having printed the state and the
        // dialog's error text.
        d.show();
        ASSERT_TRUE(reach(d, DropboxPublisher::eChoosingFolder)) << d.state() << " " << qPrintable(d.errorText());
    }

    // Accepts null and returns an empty list, so it can be chained to childNamed(), which returns
    // null for a name it does not find.
    QStringList childTexts(QTreeWidgetItem* item) const
    {
        QStringList texts;
        for (int i = 0; item && i < item->childCount(); ++i)
            texts.append(item->child(i)->text(0));
        return texts;
    }

    // Looks at direct children only and returns the first with that name. A folder of the same
    // name deeper in the tree is not found, which the test with two Photos folders depends on.
    QTreeWidgetItem* childNamed(QTreeWidgetItem* item, const QString& name) const
    {
        for (int i = 0; item && i < item->childCount(); ++i) {
            if (item->child(i)->text(0) == name)
                return item->child(i);
        }
        return nullptr;
    }

    std::unique_ptr<DataPyramid> image;
    std::unique_ptr<FakeService> service;
    int firstRequest = 0;
};

} // namespace

// The whole way through a first share, checked against the service's log at each stage: sign-in,
// folder walk, upload, commit and link.
TEST_F(DropboxScenario, FirstUseSignsInWalksUploadsAndShows)
{
    start(QJsonObject());
    auto d = dialog();
    // The state before show(): nothing has been sent yet.
    EXPECT_EQ(d->state(), DropboxPublisher::eGettingFolders);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Dropbox Publishing"));
    signIn(*d);

    // The authorisation address: exactly these items, in this order.
    const QList<QJsonObject> auth = requestsTo(QStringLiteral("/1/oauth2/authorize"));
    ASSERT_EQ(auth.size(), 1);
    const QStringList items = auth[0].value(QStringLiteral("query")).toString().split(QLatin1Char('&'));
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], QStringLiteral("response_type=token"));
    EXPECT_EQ(items[1], QStringLiteral("client_id=abcdefghij12345"));
    EXPECT_EQ(items[2], QStringLiteral("redirect_uri=") + d->GetAuthCallback());
    // Six characters for "state=" and 36 for the value, which the callback has to repeat.
    EXPECT_EQ(items[3].size(), 6 + 36);
    // The token is kept in the store, and the state has moved on.
    EXPECT_EQ(d->GetSettingValue(QStringLiteral("Dropbox"), QStringLiteral("auth_token"), QString()),
              QStringLiteral("T1"));
    // The 36 characters that were sent have been replaced by a value of 38, so a second redirect
    // with the old state no longer matches.
    EXPECT_EQ(d->signInState().size(), 38);
    EXPECT_EQ(d->form()->usernameLabel->text(), QStringLiteral("You've signed in as  Ann Example"));
    EXPECT_EQ(d->form()->textLabel->text(), QStringLiteral("Upload Directory"));
    EXPECT_TRUE(d->folderTree()->isVisible());
    EXPECT_TRUE(d->form()->btnUpload->isVisible());
    EXPECT_FALSE(d->form()->btnLogin->isVisible());

    // The tree: folders only (no files, no deleted entries), nested.
    QTreeWidgetItem* root = d->folderTree()->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("/"));
    // On a first walk the order of the items is not part of the contract, so they are sorted
    // before the comparison. When the tree is rebuilt from the cache the order is fixed, as the
    // next test checks.
    QStringList top = childTexts(root);
    top.sort();
    EXPECT_EQ(top, QStringList({"Alpha", "Nuvel Software", "Photos", "Zeta"}));
    QTreeWidgetItem* photos = childNamed(root, QStringLiteral("Photos"));
    ASSERT_NE(photos, nullptr);
    // An item shows only the last part of the name; its full path, which the upload needs, is kept
    // in the user data.
    EXPECT_EQ(photos->data(0, Qt::UserRole).toString(), QStringLiteral("/Photos"));
    EXPECT_EQ(childTexts(photos), QStringList{"2024"});
    EXPECT_EQ(photos->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("/Photos/2024"));

    // First walk: no hashes sent; one cached node per folder afterwards.
    const QList<QJsonObject> walk = requestsTo(QStringLiteral("/1/metadata/dropbox"));
    // One listing for the root and one for each of the five folders. None may carry a hash, as
    // there is no cached listing yet that the service could call unchanged.
    EXPECT_EQ(walk.size(), 6);
    for (const QJsonObject& r : walk)
        EXPECT_FALSE(r.value(QStringLiteral("query")).toString().contains(QStringLiteral("hash="))) << r.value("path").toString().toStdString();
    EXPECT_FALSE(DropboxFolderHash(d->folderCache(), QString()).isEmpty());
    EXPECT_FALSE(DropboxFolderHash(d->folderCache(), QStringLiteral("/Photos/2024")).isEmpty());
    EXPECT_EQ(d->pendingFolders(), 0);

    // The stored folder is selected and its path is in the field.
    ASSERT_EQ(d->folderTree()->selectedItems().size(), 1);
    EXPECT_EQ(d->folderTree()->selectedItems().first()->text(0), QStringLiteral("Nuvel Software"));
    EXPECT_EQ(d->pathField()->text(), QStringLiteral("/Nuvel Software"));

    // The slot is called directly in place of a click on the button.
    d->OnUploadPressed();
    ASSERT_TRUE(reach(*d, DropboxPublisher::ePublished)) << d->state() << " " << qPrintable(d->errorText());
    const QList<QJsonObject> chunks = requestsTo(QStringLiteral("/1/chunked_upload"));
    // The small picture fits into one chunk, so a single PUT carries exactly the encoded bytes.
    ASSERT_EQ(chunks.size(), 1);
    EXPECT_EQ(chunks[0].value(QStringLiteral("method")).toString(), QStringLiteral("PUT"));
    EXPECT_EQ(bodyOfDropbox(chunks[0]), d->encodedBytes());
    EXPECT_FALSE(d->encodedBytes().isEmpty());
    const QList<QJsonObject> commits = requestsTo(QStringLiteral("/1/commit_chunked_upload/dropbox"));
    ASSERT_EQ(commits.size(), 1);
    // The space in the folder name is encoded as %20 while the slashes between the parts stay as
    // they are.
    EXPECT_EQ(commits[0].value(QStringLiteral("path")).toString(),
              QStringLiteral("/1/commit_chunked_upload/dropbox/Nuvel%20Software/Image.jpeg"));
    // U1 is the id the service gave in its answer to the chunk. The commit has to pass it on,
    // since it is all that links the commit to the uploaded bytes.
    EXPECT_EQ(bodyOfDropbox(commits[0]), QByteArray("access_token=T1&upload_id=U1"));
    const QList<QJsonObject> shares = requestsTo(QStringLiteral("/1/shares/dropbox"));
    ASSERT_EQ(shares.size(), 1);
    EXPECT_EQ(bodyOfDropbox(shares[0]), QByteArray("access_token=T1&short_url=false"));
    EXPECT_EQ(d->shareLink(), service->url(QStringLiteral("/s/abc/Nuvel%20Software/Image.jpeg")).toString());
    EXPECT_TRUE(d->form()->btnEdit->isVisible());
    EXPECT_TRUE(d->form()->btnFinish->isVisible());
    EXPECT_FALSE(d->form()->btnCancel->isVisible());
    EXPECT_EQ(d->form()->textLabel->text(), QStringLiteral("Image published. Press 'Show' to check it out"));

    // The folder is remembered for the next dialog.
    auto next = dialog();
    EXPECT_EQ(next->pathField()->text(), QStringLiteral("/Nuvel Software"));
    EXPECT_EQ(next->accessToken(), QStringLiteral("T1"));
}

TEST_F(DropboxScenario, StoredSignInIsCheckedAndUnchangedFoldersComeFromTheCache)
{
    start(QJsonObject());
    {
        // This first dialog fills the token store and the folder cache, and is destroyed before
        // the second is made.
        auto first = dialog();
        signIn(*first);
    }
    // Counted here so that the requests of the first sign-in are left out of the checks below.
    const int before = service->requests().size();
    auto d = dialog();
    signIn(*d);
    const QList<QJsonObject> all = service->requests().mid(before);
    // The stored token must be enough: neither the service nor the browser may see an
    // authorisation page.
    for (const QJsonObject& r : all)
        EXPECT_NE(r.value(QStringLiteral("path")).toString(), QStringLiteral("/1/oauth2/authorize"));
    EXPECT_TRUE(browserOf(*d)->visited().isEmpty());
    int withHash = 0;
    for (const QJsonObject& r : all) {
        if (r.value(QStringLiteral("path")).toString().startsWith(QStringLiteral("/1/metadata/dropbox")))
            withHash += r.value(QStringLiteral("query")).toString().contains(QStringLiteral("&hash=")) ? 1 : 0;
    }
    // Each of the six listings now sends the cached hash. The service can answer that nothing
    // changed, and the subfolders must then come from the cache.
    EXPECT_EQ(withHash, 6);
    // Rebuilt from the cache: subfolders in ascending order of their names.
    EXPECT_EQ(childTexts(d->folderTree()->topLevelItem(0)), QStringList({"Alpha", "Nuvel Software", "Photos", "Zeta"}));
    EXPECT_EQ(childTexts(childNamed(d->folderTree()->topLevelItem(0), QStringLiteral("Photos"))), QStringList{"2024"});
}

TEST_F(DropboxScenario, FoldersOfOneNameInTwoPlacesKeepTheirOwnChildren)
{
    // /Archive/Photos is listed before /Photos: each one's subfolders hang
    // under it, on the first walk and when the tree is rebuilt from the
    // cache.
    QJsonObject config;
    // The two folders named Photos have different children, so a lookup by name instead of by full
    // path would hang a subfolder under the wrong one.
    config.insert(QStringLiteral("folders"),
                  QJsonArray{"/Archive", "/Archive/Photos", "/Archive/Photos/Old", "/Photos", "/Photos/2024"});
    config.insert(QStringLiteral("files"), QJsonArray{});
    start(config);
    // The first round walks the account with an empty cache; the second finds a stored sign-in and
    // a filled cache, and so rebuilds the tree from it.
    for (int round = 0; round < 2; ++round) {
        auto d = dialog();
        signIn(*d);
        ASSERT_EQ(d->pendingFolders(), 0);
        QTreeWidgetItem* root = d->folderTree()->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        QStringList top = childTexts(root);
        top.sort();
        EXPECT_EQ(top, QStringList({"Archive", "Photos"})) << round;
        QTreeWidgetItem* photos = childNamed(root, QStringLiteral("Photos"));
        QTreeWidgetItem* archive = childNamed(root, QStringLiteral("Archive"));
        ASSERT_NE(photos, nullptr);
        ASSERT_NE(archive, nullptr);
        EXPECT_EQ(childTexts(photos), QStringList{"2024"}) << round;
        QTreeWidgetItem* archived = childNamed(archive, QStringLiteral("Photos"));
        ASSERT_NE(archived, nullptr);
        EXPECT_EQ(childTexts(archived), QStringList{"Old"}) << round;
        // The stored path must be the long one too, since an upload goes by this path and not by
        // the item's place in the tree.
        EXPECT_EQ(archived->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("/Archive/Photos/Old"));
    }
}

// A stored token the service no longer accepts. With status 401 the share stops with an error;
// with status 200 and an error in the answer, the dialog goes on to a new sign-in page by itself.
TEST_F(DropboxScenario, RefusedStoredSignIn)
{
    struct Case {
        int refuseStatus;
        State expected;
    };
    for (const Case& c : {Case{401, DropboxPublisher::eLoginNeeded}, Case{200, DropboxPublisher::eWebAuth}}) {
        SetUp();
        QJsonObject config;
        config.insert(QStringLiteral("refuse_status"), c.refuseStatus);
        config.insert(QStringLiteral("auth"), QStringLiteral("error"));
        start(config);
        auto d = dialog();
        // Written only after this dialog was constructed, so it has no part in the case. The
        // second dialog, made afterwards, is the one that reads the stale token.
        d->PutSettingValue(QStringLiteral("Dropbox"), QStringLiteral("auth_token"), QStringLiteral("stale"));
        auto stored = dialog();
        // Offline, the browser does not follow the page it is given, so the dialog stays in the
        // web sign-in state long enough to be seen there.
        browserOf(*stored)->offline = true;
        stored->show();
        ASSERT_TRUE(reach(*stored, c.expected)) << c.refuseStatus;
        if (c.expected == DropboxPublisher::eLoginNeeded) {
            EXPECT_EQ(stored->errorText(), QStringLiteral("Can't get account info"));
            EXPECT_EQ(stored->form()->textLabel->text(), QStringLiteral("An error occurred!"));
            EXPECT_TRUE(stored->form()->btnLogin->isVisible());
        } else {
            ASSERT_EQ(browserOf(*stored)->visited().size(), 1);
            EXPECT_EQ(browserOf(*stored)->visited()[0].path(), QStringLiteral("/1/oauth2/authorize"));
        }
        // The stored token stays until a new sign-in replaces it.
        EXPECT_EQ(stored->GetSettingValue(QStringLiteral("Dropbox"), QStringLiteral("auth_token"), QString()),
                  QStringLiteral("stale"));
    }
}

// Answers to the authorisation page that must not sign anyone in: a wrong state, no state, and two
// forms of refusal by the service.
TEST_F(DropboxScenario, RefusedCallbacksKeepNoToken)
{
    struct Case {
        const char* mode;
        const char* error;
    };
    // An error_description is shown to the user as it is; a bare error has no text to show and
    // becomes "Unknown error".
    const std::vector<Case> cases = {
        {"wrong_state", "Invalid state"},
        {"no_state", "Invalid state"},
        {"error", "Unknown error"},
        {"error_description", "Denied"},
    };
    for (const Case& c : cases) {
        SetUp();
        QJsonObject config;
        config.insert(QStringLiteral("auth"), QString::fromLatin1(c.mode));
        start(config);
        auto d = dialog();
        d->show();
        ASSERT_TRUE(reach(*d, DropboxPublisher::eLoginNeeded)) << c.mode;
        EXPECT_EQ(d->errorText(), QString::fromLatin1(c.error)) << c.mode;
        EXPECT_TRUE(d->accessToken().isEmpty()) << c.mode;
        // Read with a default of "none": getting that back proves the key is absent and not merely
        // stored with an empty value.
        EXPECT_EQ(d->GetSettingValue(QStringLiteral("Dropbox"), QStringLiteral("auth_token"), QStringLiteral("none")),
                  QStringLiteral("none"))
            << c.mode;
        // No account request may follow, because the token of a refused callback must not be used
        // even once.
        EXPECT_TRUE(requestsTo(QStringLiteral("/1/account/info")).isEmpty()) << c.mode;
        EXPECT_GE(browserOf(*d)->stops(), 1) << c.mode;
    }
}

TEST_F(DropboxScenario, LateRedirectWithTheEarlierStateIsRefused)
{
    start(QJsonObject());
    auto d = dialog();
    // With the browser offline the test sends the redirects itself and so decides when each of
    // them arrives.
    browserOf(*d)->offline = true;
    d->show();
    ASSERT_TRUE(reach(*d, DropboxPublisher::eWebAuth));
    const QString earlier = d->signInState();
    ASSERT_EQ(earlier.size(), 36);
    // The callback as the service would build it: token and state stand in the fragment, after the
    // address the publisher expects.
    const QUrl callback(d->GetAuthCallback() + QStringLiteral("#access_token=T1&state=") + earlier);
    // A redirect elsewhere, or with the callback only further on, is ignored.
    emit browserOf(*d)->callbackReached(QUrl(QStringLiteral("https://127.0.0.1:1/other?u=") + callback.toString()));
    EXPECT_EQ(d->state(), DropboxPublisher::eWebAuth);
    // The state still matches here, so this redirect signs in normally. The very same address is
    // then used twice more and must not count again.
    emit browserOf(*d)->callbackReached(callback);
    ASSERT_TRUE(reach(*d, DropboxPublisher::eChoosingFolder));
    // The sign-in is over: the same redirect again changes nothing.
    emit browserOf(*d)->callbackReached(callback);
    EXPECT_EQ(d->state(), DropboxPublisher::eChoosingFolder);
    // After a new authorisation page, the earlier state no longer counts.
    d->OnLoginPressed();
    emit browserOf(*d)->callbackReached(callback);
    EXPECT_EQ(d->state(), DropboxPublisher::eLoginNeeded);
    EXPECT_EQ(d->errorText(), QStringLiteral("Invalid state"));
}

// The path field takes free text. The publisher adds a missing leading slash, asks for the folder
// to be created and uploads into it; a folder that already exists, like Photos here, is used as it
// is.
TEST_F(DropboxScenario, TypedFolderIsCreatedOrReusedAndEncoded)
{
    struct Case {
        const char* typed;
        const char* body;       // the create-folder form's path
        const char* commitPath; // where the file went
    };
    // In the form body the slash is encoded too, so "Photos" becomes "%2FPhotos"; in the commit
    // path slashes separate the parts and stay. The two bytes c3 a4 of one letter become "%C3%A4",
    // and the question mark becomes "%3F".
    const std::vector<Case> cases = {
        {"Photos", "%2FPhotos", "/1/commit_chunked_upload/dropbox/Photos/Image.jpeg"},
        {"/New dir \xc3\xa4?x", "%2FNew%20dir%20%C3%A4%3Fx", "/1/commit_chunked_upload/dropbox/New%20dir%20%C3%A4%3Fx/Image.jpeg"},
    };
    for (const Case& c : cases) {
        SetUp();
        start(QJsonObject());
        auto d = dialog();
        signIn(*d);
        d->pathField()->setText(QString::fromUtf8(c.typed));
        // Text that matches a folder's path selects it in the tree. Clearing the selection leaves
        // the typed text as the only thing that says where the upload goes.
        d->folderTree()->clearSelection();
        d->OnUploadPressed();
        ASSERT_TRUE(reach(*d, DropboxPublisher::ePublished)) << c.typed << " " << qPrintable(d->errorText());
        const QList<QJsonObject> creates = requestsTo(QStringLiteral("/1/fileops/create_folder"));
        ASSERT_EQ(creates.size(), 1);
        EXPECT_EQ(bodyOfDropbox(creates[0]), QByteArray("access_token=T1&root=dropbox&path=") + c.body);
        EXPECT_EQ(creates[0].value(QStringLiteral("headers")).toObject().value(QStringLiteral("Content-Type")).toString(),
                  QStringLiteral("application/x-www-form-urlencoded"));
        const QList<QJsonObject> commits = requestsTo(QStringLiteral("/1/commit_chunked_upload"));
        ASSERT_EQ(commits.size(), 1);
        EXPECT_EQ(commits[0].value(QStringLiteral("path")).toString(), QString::fromLatin1(c.commitPath));
        // An unencoded question mark in the folder name would end the path and start a query, so
        // the query has to be empty.
        EXPECT_EQ(commits[0].value(QStringLiteral("query")).toString(), QString());
    }
}

TEST_F(DropboxScenario, CreateFolderRefusal)
{
    QJsonObject config = flatAccount();
    // Makes the service answer folder creation with 401. The typed name is not in this account, so
    // the upload cannot go round that step.
    config.insert(QStringLiteral("create_status"), 401);
    start(config);
    auto d = dialog();
    signIn(*d);
    d->pathField()->setText(QStringLiteral("Elsewhere"));
    d->OnUploadPressed();
    ASSERT_TRUE(reach(*d, DropboxPublisher::eLoginNeeded));
    EXPECT_EQ(d->errorText(), QStringLiteral("Can't create folder"));
    // The folder comes first: after the refusal not one byte of the picture may have been sent.
    EXPECT_TRUE(requestsTo(QStringLiteral("/1/chunked_upload")).isEmpty());
}

// The boundary between one chunk and two. A chunk size equal to the picture's gives one PUT; one
// byte less gives a first chunk of size - 1 and a second with the single last byte.
TEST_F(DropboxScenario, UploadIntoTheRootInOneOrTwoChunks)
{
    struct Case {
        int less; // chunk size = encoded size - less
        int chunks;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 2}}) {
        SetUp();
        start(flatAccount());
        auto d = dialog();
        signIn(*d);
        // The picture is encoded apart from the sign-in, so its size is known only after this
        // wait. The chunk size is derived from it and must be set before the upload starts.
        ASSERT_TRUE(d->WaitSaving());
        const QByteArray bytes = d->encodedBytes();
        d->setChunkSize(bytes.size() - c.less);
        d->folderTree()->setCurrentItem(d->folderTree()->topLevelItem(0));
        EXPECT_EQ(d->pathField()->text(), QStringLiteral("/"));
        d->OnUploadPressed();
        ASSERT_TRUE(reach(*d, DropboxPublisher::ePublished)) << c.chunks << " " << qPrintable(d->errorText());
        const QList<QJsonObject> chunks = requestsTo(QStringLiteral("/1/chunked_upload"));
        ASSERT_EQ(chunks.size(), c.chunks);
        // The first chunk has no upload id or offset, because the service gives out the id only in
        // its answer to it.
        EXPECT_EQ(chunks[0].value(QStringLiteral("query")).toString(), QStringLiteral("access_token=T1"));
        EXPECT_EQ(chunks[0].value(QStringLiteral("headers")).toObject().value(QStringLiteral("Content-Length")).toString(),
                  QString::number(bytes.size() - c.less));
        if (c.chunks == 2) {
            // The second chunk names the upload and says where it continues. For a picture of 1000
            // bytes the offset would be 999.
            EXPECT_EQ(chunks[1].value(QStringLiteral("query")).toString(),
                      QStringLiteral("access_token=T1&upload_id=U1&offset=%1").arg(bytes.size() - 1));
            EXPECT_EQ(bodyOfDropbox(chunks[1]).size(), 1);
        }
        // Joined in the order they arrived, the chunks must give the encoded picture byte for
        // byte, with nothing repeated or left out at the seam.
        QByteArray joined;
        for (const QJsonObject& r : chunks)
            joined += bodyOfDropbox(r);
        EXPECT_EQ(joined, bytes);
        const QList<QJsonObject> commits = requestsTo(QStringLiteral("/1/commit_chunked_upload"));
        ASSERT_EQ(commits.size(), 1);
        EXPECT_EQ(commits[0].value(QStringLiteral("path")).toString(),
                  QStringLiteral("/1/commit_chunked_upload/dropbox/Image.jpeg"));
        // The root is remembered as "/" and not as an empty text, so the next dialog can tell it
        // from no stored folder.
        QSettings* settings = d->GetSettings();
        EXPECT_EQ(settings->value(QStringLiteral("Dropbox/lastPath")).toString(), QStringLiteral("/"));
    }
}

// Answers that are no use during sign-in or the folder walk. Whatever is wrong with them, the
// dialog has to end in the same state, with one error text and the Login button to try again.
TEST_F(DropboxScenario, GarbageSlowAndRefusedRepliesEndTheShare)
{
    struct Case {
        const char* name;
        const char* path;
        int status;          // answered with this status and body, or
        const char* body;
        bool fromRoute;      // by the slow or truncated route of that path
        const char* error;
        bool held = false;   // the route holds it: the test expires it
    };
    // "ok" is no JSON at all, and the answer without a name is valid JSON that lacks what is
    // needed; both must count as failures. Only an error text given by the service itself is
    // passed on to the user.
    const std::vector<Case> cases = {
        {"account garbage", "/1/account/info", 200, "<html>", false, "Can't get account info"},
        {"account bare word", "/1/account/info", 200, "ok", false, "Can't get account info"},
        {"account slow", "/1/account/info", 0, "", true, "Can't get account info", true},
        {"account refused", "/1/account/info", 403, "{\"error\":\"no\"}", false, "Can't get account info"},
        {"account without name", "/1/account/info", 200, "{\"uid\":1}", false, "Can't get account info"},
        {"root listing garbage", "/1/metadata/dropbox/", 200, "\x01\x02", false, "Error during folder tree construction"},
        {"root listing error", "/1/metadata/dropbox/", 200, "{\"error\":\"Forbidden\"}", false,
         "GettingFolderTree Error: Forbidden"},
        {"root listing truncated", "/1/metadata/dropbox/", 0, "", true, "Error during folder tree construction"},
        {"root listing refused", "/1/metadata/dropbox/", 401, "{}", false, "Error during folder tree construction"},
    };
    const QJsonObject slow = Held();
    QJsonObject cut;
    cut.insert(QStringLiteral("truncate"), 100);
    // Both routes are given at the first start, since later calls of start() do not change them.
    // Until a case lists a path under "passthrough", the service answers it in its own way.
    const QJsonArray routes{Route(QStringLiteral("GET"), QStringLiteral("/1/account/info"), 200, "{\"display_name\":\"A\"}", slow),
                            Route(QStringLiteral("GET"), QStringLiteral("/1/metadata/dropbox/"), 200, "{\"path\":\"/\"", cut)};
    for (const Case& c : cases) {
        SetUp();
        QJsonObject config = flatAccount();
        if (c.fromRoute) {
            config.insert(QStringLiteral("passthrough"), QJsonArray{QString::fromLatin1(c.path)});
        } else {
            QJsonObject answer;
            answer.insert(QStringLiteral("status"), c.status);
            answer.insert(QStringLiteral("body"), QString::fromLatin1(c.body));
            QJsonObject answers;
            // Prepared answers are keyed by method and path with a space between them, exactly as
            // the request line has them.
            answers.insert(QStringLiteral("GET ") + QString::fromLatin1(c.path), answer);
            config.insert(QStringLiteral("answers"), answers);
        }
        start(config, routes);
        auto d = dialog();
        d->show();
        // Expiring the held reply by hand spares the test the dialog's real time-out of 30
        // seconds.
        if (c.held) {
            ASSERT_TRUE(ExpireHeldReply(*d, *service, QString::fromLatin1(c.path))) << c.name;
        }
        ASSERT_TRUE(reach(*d, DropboxPublisher::eLoginNeeded)) << c.name << " " << d->state();
        EXPECT_EQ(d->errorText(), QString::fromLatin1(c.error)) << c.name;
        EXPECT_EQ(d->form()->textLabel->text(), QStringLiteral("An error occurred!")) << c.name;
        EXPECT_TRUE(d->form()->btnLogin->isVisible()) << c.name;
        // Listings still outstanding when the walk fails must be forgotten, or a later sign-in
        // would wait for answers that never come.
        EXPECT_EQ(d->pendingFolders(), 0) << c.name;
    }
}

// The same for the upload: a bad answer to a chunk or to the commit ends the share before a link
// is asked for.
TEST_F(DropboxScenario, BadUploadAnswersEndTheShare)
{
    struct Case {
        const char* name;
        const char* method;
        const char* path;
        int status;
        const char* body;
        const char* error;
    };
    // An answer with status 200 can still be a failure: it may carry an error, lack the upload id,
    // or be no JSON. The commit cases name the exact path, so the upload must go to the root for
    // their answers to be used.
    const std::vector<Case> cases = {
        {"chunk refused", "PUT", "/1/chunked_upload", 507, "{\"error\":\"full\"}", "Can't upload image"},
        {"chunk error", "PUT", "/1/chunked_upload", 200, "{\"error\":\"Quota\"}", "Uploading Error: Quota"},
        {"chunk without id", "PUT", "/1/chunked_upload", 200, "{\"offset\":5}", "Can't upload image"},
        {"chunk garbage", "PUT", "/1/chunked_upload", 200, "not json", "Can't upload image"},
        {"commit garbage", "POST", "/1/commit_chunked_upload/dropbox/Image.jpeg", 200, "][", "Can't upload image"},
        {"commit error", "POST", "/1/commit_chunked_upload/dropbox/Image.jpeg", 200, "{\"error\":\"Conflict\"}",
         "Uploading Error: Conflict"},
    };
    for (const Case& c : cases) {
        SetUp();
        QJsonObject answer;
        answer.insert(QStringLiteral("status"), c.status);
        answer.insert(QStringLiteral("body"), QString::fromLatin1(c.body));
        QJsonObject answers;
        answers.insert(QString::fromLatin1(c.method) + QLatin1Char(' ') + QString::fromLatin1(c.path), answer);
        QJsonObject config = flatAccount();
        config.insert(QStringLiteral("answers"), answers);
        start(config);
        auto d = dialog();
        signIn(*d);
        // With no folder given the picture goes into the root, so no folder is created and the
        // commit path is the bare file name the cases expect.
        d->pathField()->setText(QString());
        d->OnUploadPressed();
        ASSERT_TRUE(reach(*d, DropboxPublisher::eLoginNeeded)) << c.name << " " << d->state();
        EXPECT_EQ(d->errorText(), QString::fromLatin1(c.error)) << c.name;
        EXPECT_TRUE(requestsTo(QStringLiteral("/1/shares")).isEmpty()) << c.name;
    }
}

// The picture is already stored when the link is asked for, so a useless link is no reason to
// report a failure. The share counts as published, only without a Show button.
TEST_F(DropboxScenario, ShareAnswerWithoutAnOpenableAddressStillPublishes)
{
    struct Case {
        const char* name;
        QJsonObject config = flatAccount();
    };
    // An address on a host that is not the service's. It must be dropped, because the Show button
    // would otherwise open whatever the answer named.
    QJsonObject foreign = flatAccount();
    foreign.insert(QStringLiteral("share_url"), QStringLiteral("http://evil.example/x"));
    QJsonObject garbage = flatAccount();
    QJsonObject garbageAnswer;
    garbageAnswer.insert(QStringLiteral("body"), QStringLiteral("garbage"));
    QJsonObject garbageAnswers;
    garbageAnswers.insert(QStringLiteral("POST /1/shares/dropbox/Image.jpeg"), garbageAnswer);
    garbage.insert(QStringLiteral("answers"), garbageAnswers);
    for (const Case& c : {Case{"foreign", foreign}, Case{"garbage", garbage}}) {
        SetUp();
        start(c.config);
        auto d = dialog();
        signIn(*d);
        d->pathField()->setText(QString());
        d->OnUploadPressed();
        ASSERT_TRUE(reach(*d, DropboxPublisher::ePublished)) << c.name;
        // Both cases end alike: no link is kept, Show stays hidden and Finish is still there to
        // close the dialog.
        EXPECT_TRUE(d->shareLink().isEmpty()) << c.name;
        EXPECT_FALSE(d->form()->btnEdit->isVisible()) << c.name;
        EXPECT_TRUE(d->form()->btnFinish->isVisible()) << c.name;
    }
}

TEST_F(DropboxScenario, PathFieldAndTreeFollowEachOther)
{
    start(QJsonObject());
    auto d = dialog();
    signIn(*d);
    struct Case {
        const char* typed;
        const char* selected; // null: nothing selected
    };
    // The comparison is by full path and respects case, so "/photos" selects nothing although
    // "/Photos" exists. The cases run on one dialog: each nullptr case follows one that selected a
    // folder, and so also shows that the old selection is cleared.
    for (const Case& c : {Case{"/Photos", "Photos"}, Case{"/photos", nullptr}, Case{"/Photos/2024", "2024"},
                          Case{"", nullptr}}) {
        d->pathField()->setText(QString::fromLatin1(c.typed));
        const QList<QTreeWidgetItem*> selected = d->folderTree()->selectedItems();
        if (c.selected) {
            ASSERT_EQ(selected.size(), 1) << c.typed;
            EXPECT_EQ(selected.first()->text(0), QString::fromLatin1(c.selected));
        } else {
            EXPECT_TRUE(selected.isEmpty()) << c.typed;
        }
    }
    // The other direction: choosing an item writes its full path into the field. The last case
    // above left nothing selected, so this is a real change.
    d->folderTree()->setCurrentItem(childNamed(d->folderTree()->topLevelItem(0), QStringLiteral("Zeta")));
    EXPECT_EQ(d->pathField()->text(), QStringLiteral("/Zeta"));
}

TEST_F(DropboxScenario, SignOutForgetsTokenFolderAndCache)
{
    start(QJsonObject());
    {
        auto d = dialog();
        signIn(*d);
        // A cookie such as the sign-in page would leave. Without its removal the browser could
        // sign the same user in again without asking.
        d->cookieJar()->setCookiesFromUrl({QNetworkCookie("sid", "x")}, QUrl(QStringLiteral("https://www.dropbox.com/")));
        d->OnSignOut();
        EXPECT_EQ(d->state(), DropboxPublisher::eLoginNeeded);
        EXPECT_EQ(d->form()->textLabel->text(), QStringLiteral("Press 'Login' to log in Dropbox"));
        EXPECT_TRUE(d->accessToken().isEmpty());
        EXPECT_EQ(d->folderTree()->topLevelItem(0)->childCount(), 0);
        EXPECT_TRUE(d->cookieJar()->cookiesForUrl(QUrl(QStringLiteral("https://www.dropbox.com/"))).isEmpty());
        // The settings are read directly as well, so a key left behind in the group is noticed
        // even if the dialog itself no longer uses it.
        QSettings* settings = d->GetSettings();
        settings->beginGroup(QStringLiteral("Dropbox"));
        EXPECT_TRUE(settings->childKeys().isEmpty());
        settings->endGroup();
    }
    auto next = dialog();
    EXPECT_TRUE(next->accessToken().isEmpty());
    // With nothing stored the dialog falls back to its default folder. That is why the field is
    // filled although everything was forgotten.
    EXPECT_EQ(next->pathField()->text(), QStringLiteral("/Nuvel Software"));
    EXPECT_TRUE(next->folderCache().isEmpty());
    EXPECT_EQ(next->GetSettingValue(QStringLiteral("Dropbox"), QStringLiteral("auth_token"), QStringLiteral("none")),
              QStringLiteral("none"));
}

// The cache is a tree of nested maps: a folder's name leads to its map, and its hash lies in that
// map under "/hash". No folder name can contain a slash, so this key cannot collide with a
// subfolder.
TEST(DropboxFolderCache, HashesAndNamesByPath)
{
    QVariantMap cache;
    EXPECT_TRUE(DropboxFolderHash(cache, QString()).isNull());
    SetDropboxFolderHash(cache, QString(), QStringLiteral("root"));
    // The subfolder is set before its parent on purpose: the parent's map must be made on the way,
    // and setting the parent's hash afterwards must not throw the child away.
    SetDropboxFolderHash(cache, QStringLiteral("/Photos/2024"), QStringLiteral("h2"));
    SetDropboxFolderHash(cache, QStringLiteral("/Photos"), QStringLiteral("h1"));
    SetDropboxFolderHash(cache, QStringLiteral("/B"), QStringLiteral("hb"));
    SetDropboxFolderHash(cache, QStringLiteral("/a"), QStringLiteral("ha"));
    struct Case {
        const char* path;
        const char* hash;
    };
    // An unknown path and one that differs only in case give an empty hash, which means that the
    // folder has to be listed in full.
    for (const Case& c : {Case{"", "root"}, Case{"/Photos", "h1"}, Case{"/Photos/2024", "h2"}, Case{"/B", "hb"},
                          Case{"/photos", ""}, Case{"/Photos/2025", ""}})
        EXPECT_EQ(DropboxFolderHash(cache, QString::fromLatin1(c.path)), QString::fromLatin1(c.hash)) << c.path;
    EXPECT_EQ(cache.value(QStringLiteral("/hash")).toString(), QStringLiteral("root"));
    EXPECT_EQ(cache.value(QStringLiteral("Photos")).toMap().value(QStringLiteral("/hash")).toString(), QStringLiteral("h1"));
    // Names in ascending code-unit order, without the hash key.
    EXPECT_EQ(DropboxChildFolderNames(cache, QString()), QStringList({"B", "Photos", "a"}));
    EXPECT_EQ(DropboxChildFolderNames(cache, QStringLiteral("/Photos")), QStringList{"2024"});
    EXPECT_TRUE(DropboxChildFolderNames(cache, QStringLiteral("/None")).isEmpty());
}

// The bar shows the position in the whole file, offset plus bytes sent, so it does not start again
// with each chunk. Large sizes are divided by ten, which keeps the values well inside the int of a
// progress bar.
TEST(DropboxFolderCache, ProgressRunsOnceOverAllChunks)
{
    struct Case {
        qint64 size, offset, sent;
        int maximum, value;
    };
    // For 50000000 bytes the maximum is 5000000, and 20971520 + 1000 sent gives 2097252. In the
    // fourth case 41943040 + 20971520 is more than the file, so the value is held at the maximum.
    // The two smaller files are shown byte for byte, undivided.
    const std::vector<Case> cases = {
        {50000000, 0, 0, 5000000, 0},
        {50000000, 20971520, 0, 5000000, 2097152},
        {50000000, 20971520, 1000, 5000000, 2097252},
        {50000000, 41943040, 20971520, 5000000, 5000000},
        {8000000, 0, 7999999, 8000000, 7999999},
        {1234, 0, 1234, 1234, 1234},
    };
    for (const Case& c : cases) {
        const DropboxProgressValue p = DropboxProgress(c.size, c.offset, c.sent);
        EXPECT_EQ(p.maximum, c.maximum) << c.size << " " << c.offset << " " << c.sent;
        EXPECT_EQ(p.value, c.value) << c.size << " " << c.offset << " " << c.sent;
    }
}

// Runs outside the fixture, with no endpoints file, so it sees the publisher's built-in values.
TEST(DropboxFactory, MakesTheDropboxPublisher)
{
    std::unique_ptr<PublishDialog> d(MakePublishDialog(QStringLiteral("Dropbox"), nullptr));
    // The dynamic cast proves the type first; the assertion ends the test otherwise, so the static
    // cast below is reached only for a real DropboxPublisher.
    ASSERT_NE(dynamic_cast<DropboxPublisher*>(d.get()), nullptr);
    auto* dropbox = static_cast<DropboxPublisher*>(d.get());
    EXPECT_EQ(dropbox->GetAuthCallback(), QStringLiteral("http://localhost/sign-in-with-dropbox/"));
    EXPECT_EQ(dropbox->state(), DropboxPublisher::eGettingFolders);
    // This publisher has a folder tree and a path field but no text to enter, so the dialog must
    // not contain a text editor.
    EXPECT_EQ(d->findChild<QTextEdit*>(QStringLiteral("textEdit")), nullptr);
    EXPECT_TRUE(dropbox->folderTree()->isHeaderHidden());
}
