/*
 * Signs the user in, lists the photo albums and uploads the picture, as a state machine with one
 * request in flight. Each step calls Send() and sets m_state, and OnReplyFinished() uses that
 * state to decide how to read the answer and what to start next. The usual path is refresh token,
 * user info, albums, ready, upload, published; without a usable refresh token it detours through
 * the web page and OnCallback(). Failures go through SetError() back to the login prompt. The
 * access token and user id have to be known before an album address is built.
 */
#include "publish/PicasaPublisher.h"

#include "publish/MultipartBody.h"

#include "gui/NuvelComboBox.h"
#include "publish/JsonItem.h"
#include "publish/OAuth1.h"
#include "publish/SignInBrowser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDomDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QUrlQuery>

namespace Nuvel {
namespace Publish {

namespace {

QString picasaText(const char* text)
{
    return QCoreApplication::translate("Nuvel::Publish", text);
}

// The keys "accounts", "api", "photos" and "social" are the names later passed to
// m_endpoints.url(), so they have to match those calls.
ServiceEndpoints picasaDefaults()
{
    ServiceEndpoints e;
    e.service = QStringLiteral("Google+");
    e.urls.insert(QStringLiteral("accounts"), QUrl(QStringLiteral("https://accounts.google.com")));
    e.urls.insert(QStringLiteral("api"), QUrl(QStringLiteral("https://www.googleapis.com")));
    e.urls.insert(QStringLiteral("photos"), QUrl(QStringLiteral("https://picasaweb.google.com")));
    e.urls.insert(QStringLiteral("social"), QUrl(QStringLiteral("https://plus.google.com")));
    e.hosts = QStringList{QStringLiteral("plus.google.com")};
    e.cookieDomains = QStringList{QStringLiteral("picasaweb.google.com"), QStringLiteral("google.com")};
    return e;
}

// Escapes text for element content, where a plain double quote is allowed: a<"b" becomes a&lt;"b".
// The result does not suit an attribute value in double quotes, because the quotes are put back.
QByteArray xmlText(const QString& text)
{
    return text.toHtmlEscaped().replace(QLatin1String("&quot;"), QLatin1String("\"")).toUtf8();
}

// Gives a null element when the child is absent. Calls can be chained on it without checks, since
// a null element has no children and its text is empty.
QDomElement firstChild(const QDomNode& node, const char* name)
{
    return node.firstChildElement(QString::fromLatin1(name));
}

const char* const kAtomNs = "http://www.w3.org/2005/Atom";
const char* const kKindScheme = "http://schemas.google.com/g/2005#kind";

} // namespace

const char* const PicasaPublisher::DefaultAlbumTitle = "NUVEL Software";
const char* const PicasaPublisher::Boundary = MultipartBody::kBoundary;

// The base constructor has already made the form and webView. serviceName is set first because it
// is the group under which the credentials and settings are looked up.
PicasaPublisher::PicasaPublisher(QWidget* parent) : PublishDialog(parent)
{
    serviceName = QStringLiteral("Google+");
    setWindowTitle(picasaText("%1 Publishing").arg(serviceName));
    m_endpoints = LoadEndpoints(picasaDefaults());
    m_client = LoadClientCredentials(serviceName);
    refreshToken = GetSettingValue(serviceName, QStringLiteral("refresh_token"), QString());
    defaultAlbumId = GetSettingValue(serviceName, QStringLiteral("default_album"), QString());
    lastAlbum = GetSettingValue(serviceName, QStringLiteral("last_album"), QString());
    connect(webView, &SignInBrowser::callbackReached, this, &PicasaPublisher::OnCallback);
    SetState(eCheckingLogin);
}

PicasaPublisher::~PicasaPublisher() = default;

QString PicasaPublisher::photoUrl(const QString& path) const
{
    return AppendPath(m_endpoints.url(QStringLiteral("photos")), path).toString();
}

// Needs userId and accessToken, so it is usable once the user info reply has been read. The same
// address serves to list the albums (GET) and to create one (POST).
QUrl PicasaPublisher::albumFeed() const
{
    QUrl url = AppendPath(m_endpoints.url(QStringLiteral("photos")), QStringLiteral("/data/feed/api/user/") + userId);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(OAuthEncode(accessToken)));
    url.setQuery(query);
    return url;
}

bool PicasaPublisher::IsPhotoFeed(const QUrl& url) const
{
    const QUrl photos = m_endpoints.url(QStringLiteral("photos"));
    return url.isValid() && url.userInfo().isEmpty() && url.scheme() == photos.scheme() &&
           url.host().compare(photos.host(), Qt::CaseInsensitive) == 0 && url.port(443) == photos.port(443) &&
           url.path().startsWith(QStringLiteral("/data/feed/api/user/"));
}

// Makes the form match the state: visibility first, then the album list, the size and the text.
// All changes of m_state go through here, so a new state needs its widgets and its text considered
// here.
void PicasaPublisher::SetState(const ePublisherState& s)
{
    m_state = s;
    PublishForm& f = m_form;
    // With an empty album list the chooser stays hidden even in the ready state.
    const bool withAlbums = s == eReady && !albums.isEmpty();
    f.btnLogin->setVisible(s == eLoginNeeded);
    f.btnUpload->setVisible(s == eReady);
    f.btnEdit->setVisible(s == ePublished);
    f.btnFinish->setVisible(s == ePublished);
    f.btnCancel->setVisible(s != ePublished);
    f.progressBar->setVisible(s == ePreparing || s == eUploading);
    f.textEdit->setVisible(s == eReady);
    f.textLabel->setVisible(s != eAuthorizing);
    f.pixmapLabel->setVisible(s == eReady);
    f.usernameLabel->setVisible(s == eReady);
    f.btnSignOut->setVisible(s == eReady);
    f.comboLabel->setVisible(withAlbums);
    f.comboBox->setVisible(withAlbums);
    f.albumCheckBox->setVisible(withAlbums);
    if (withAlbums) {
        f.comboLabel->setText(picasaText("Select album:"));
        // Clearing and refilling changes the current index, which runs OnComboChanged() and so
        // unchecks the new-album box.
        f.comboBox->clear();
        for (const AlbumItem& album : albums)
            f.comboBox->addItem(album.title, album.feedUrl);
        // The preselected album is the one last used, found by title; failing that the default
        // album, found by its feed address; failing that the first entry.
        int index = f.comboBox->findText(lastAlbum, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) {
            // For user 42 and default album 7 this ends in "/data/feed/api/user/42/albumid/7", the
            // form in which ReadAlbumFeed() stores the addresses as item data.
            const QString defaultFeed =
                photoUrl(QStringLiteral("/data/feed/api/user/") + userId + QStringLiteral("/albumid/") + defaultAlbumId);
            index = f.comboBox->findData(defaultFeed);
        }
        f.comboBox->setCurrentIndex(index >= 0 ? index : 0);
    }
    // The size is set before SetWebView(), which centres the window from its current width and
    // height.
    if (s == eReady)
        resize(450, 280);
    else if (s == eAuthorizing)
        resize(1024, 700);
    else
        resize(300, 100);
    SetWebView(s == eAuthorizing);

    switch (s) {
    case ePreparing:
        f.textLabel->setText(picasaText("Preparing image..."));
        break;
    case eLoginNeeded:
        // errorText decides between the prompt and the error message, but its own words are not
        // shown; the user sees failureText, which is filled for network failures.
        if (errorText.isEmpty()) {
            f.textLabel->setText(picasaText("Press 'Login' to log in %1").arg(serviceName));
        } else {
            QString text = picasaText("An error occurred!");
            if (!failureText.isEmpty())
                text += QLatin1Char('\n') + failureText;
            f.textLabel->setText(text);
        }
        break;
    case eAuthorizing:
        break;
    case eReady:
        f.textLabel->setText(picasaText("Write something:"));
        break;
    case eCreatingAlbum:
        f.textLabel->setText(picasaText("Creating new album..."));
        break;
    case eUploading:
        f.textLabel->setText(picasaText("Uploading..."));
        break;
    case ePublished:
        f.textLabel->setText(picasaText("Image published. Press 'Show' to check it out"));
        break;
    // Takes in the states that wait for a reply during sign-in: checking the login, getting the
    // access token, user info or albums, and creating the default album.
    default:
        f.textLabel->setText(picasaText("Connecting..."));
        break;
    }
}

void PicasaPublisher::SetError(const QString& text)
{
    // The text has to be stored first, because SetState() reads it when it draws the login prompt.
    errorText = text;
    SetState(eLoginNeeded);
}

void PicasaPublisher::OnShowBegins()
{
    // The picture is prepared while the sign-in runs; UploadImage() waits for the result with
    // WaitSaving().
    StartSaving();
    OnLoginPressed();
}

void PicasaPublisher::OnLoginPressed()
{
    // Old errors are dropped so that a later login prompt is not drawn as a failure.
    errorText.clear();
    failureText.clear();
    ExchangeRefreshToken();
}

// Sends the request even when no refresh token is stored: the answer then brings no access token,
// and OnReplyFinished() opens the sign-in page. First use and an expired token thus share one
// path.
void PicasaPublisher::ExchangeRefreshToken()
{
    QNetworkRequest request(AppendPath(m_endpoints.url(QStringLiteral("accounts")), QStringLiteral("/o/oauth2/token")));
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    const QByteArray body = "client_id=" + OAuthEncode(QString::fromUtf8(m_client.id)) +
                            "&client_secret=" + OAuthEncode(QString::fromUtf8(m_client.secret)) +
                            "&refresh_token=" + OAuthEncode(refreshToken) + "&grant_type=refresh_token";
    SetState(eCheckingLogin);
    Send(request, "POST", body);
}

// Trades the code from the redirect for tokens. OAuth 2 requires the redirect_uri to equal the one
// given to the sign-in page, so both come from GetAuthCallback().
void PicasaPublisher::ExchangeCode()
{
    QNetworkRequest request(AppendPath(m_endpoints.url(QStringLiteral("accounts")), QStringLiteral("/o/oauth2/token")));
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    const QByteArray body = "code=" + OAuthEncode(authCode) + "&client_id=" + OAuthEncode(QString::fromUtf8(m_client.id)) +
                            "&client_secret=" + OAuthEncode(QString::fromUtf8(m_client.secret)) +
                            "&redirect_uri=" + OAuthEncode(GetAuthCallback()) + "&grant_type=authorization_code";
    SetState(eGettingAccessToken);
    Send(request, "POST", body);
}

void PicasaPublisher::GetUserInfo()
{
    QUrl url = AppendPath(m_endpoints.url(QStringLiteral("api")), QStringLiteral("/oauth2/v1/userinfo"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(OAuthEncode(accessToken)));
    url.setQuery(query);
    SetState(eGettingUserInfo);
    Send(QNetworkRequest(url), "GET");
}

void PicasaPublisher::OnCallback(const QUrl& url)
{
    // A callback counts only while the sign-in page is open, so a second redirect cannot start
    // another exchange.
    if (m_state != eAuthorizing)
        return;
    // Stops the browser from going on to load the local callback address, which serves here just
    // to carry the code.
    webView->stop();
    authCode = QUrlQuery(url).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    // The state has to match the one sent with the page address; otherwise the redirect does not
    // belong to this sign-in, and its code is discarded unused.
    if (!StateMatches(url, signInState)) {
        authCode.clear();
        SetError(QStringLiteral("Sign-in state mismatch"));
        return;
    }
    if (authCode.isEmpty()) {
        SetError(QStringLiteral("authCode is empty"));
        return;
    }
    ExchangeCode();
}

// On false the error has already been shown through SetError(), so callers simply return.
bool PicasaPublisher::ParseXml(const QString& text, QDomDocument& document)
{
    QString message;
    int line = 0;
    int column = 0;
    // Namespace processing is off, which keeps prefixed tag names whole; lookups such as
    // "gphoto:id" depend on that.
    if (document.setContent(text, false, &message, &line, &column))
        return true;
    SetError(QStringLiteral("XML Syntax error line %1, column %2:\n").arg(line).arg(column) + message);
    return false;
}

QByteArray PicasaPublisher::AlbumEntry(const QString& title)
{
    QByteArray entry;
    entry += "<entry xmlns='http://www.w3.org/2005/Atom' xmlns:media='http://search.yahoo.com/mrss/' "
             "xmlns:gphoto='http://schemas.google.com/photos/2007'>";
    entry += "<title type='text'>" + xmlText(title) + "</title>";
    entry += "<gphoto:access>public</gphoto:access>";
    entry += "<media:group><media:keywords>" + xmlText(QCoreApplication::organizationName()) + ", " +
             xmlText(QCoreApplication::applicationName()) + "</media:keywords></media:group>";
    entry += QByteArray("<category scheme=\"") + kKindScheme +
             "\" term=\"http://schemas.google.com/photos/2007#album\"></category>";
    entry += "</entry>";
    return entry;
}

// Builds the two parts of the upload in order, first the Atom entry with name and summary, then
// the picture. `format` becomes the image type, so "png" gives "image/png".
QByteArray PicasaPublisher::UploadBody(const QString& name, const QString& description, const QString& format,
                                       const QByteArray& bytes)
{
    QByteArray entry;
    entry += QByteArray("<entry xmlns='") + kAtomNs + "'>";
    entry += "<title>" + xmlText(name) + "</title>";
    entry += "<summary>" + xmlText(description) + "</summary>";
    entry += QByteArray("<category scheme=\"") + kKindScheme + "\" term=\"http://schemas.google.com/photos/2007#photo\"/>";
    entry += "</entry>";

    MultipartBody body(Boundary);
    body.addPart("application/atom+xml", entry);
    body.addPart("image/" + MultipartBody::headerText(format), bytes);
    return body.body();
}

void PicasaPublisher::CreateAlbum(const QString& title, bool isDefault)
{
    QNetworkRequest request(albumFeed());
    request.setRawHeader("Content-Type", "application/atom+xml");
    Send(request, "POST", AlbumEntry(title));
    // The state picks the handling of the reply: a default album leads to the ready form, while
    // one the user asked for is followed at once by the upload. The reply arrives through the
    // event loop, so setting the state after Send() is early enough.
    SetState(isDefault ? eCreatingDefaultAlbum : eCreatingAlbum);
}

// Rebuilds the album list from the Atom feed and makes sure a default album exists before the form
// becomes ready.
void PicasaPublisher::ReadAlbumFeed(const QString& text)
{
    QDomDocument document;
    if (!ParseXml(text, document))
        return;
    // A second sign-in in the same dialog would otherwise list the albums twice.
    albums.clear();
    const QDomElement feed = firstChild(document, "feed");
    if (feed.isNull()) {
        CreateAlbum(QString::fromLatin1(DefaultAlbumTitle), true);
        return;
    }
    bool found = false;
    for (QDomElement entry = firstChild(feed, "entry"); !entry.isNull(); entry = entry.nextSiblingElement(QStringLiteral("entry"))) {
        // The id of an entry is its ".../data/entry/..." address; pictures are posted to the
        // matching ".../data/feed/..." one, hence the replacement.
        const QString url = firstChild(entry, "id").text().replace(QLatin1String("entry"), QLatin1String("feed"));
        const QString title = firstChild(entry, "title").text();
        // An album that carries a type is left out of the list offered for uploads, though it
        // still counts in the search for the default album.
        const QString type = firstChild(entry, "gphoto:albumType").text();
        const QString id = firstChild(entry, "gphoto:id").text();
        // True once the stored default album turns up in the feed, so an album deleted on the
        // service is noticed and made anew.
        if (!found)
            found = id == defaultAlbumId;
        // An album with the default title also counts as found. If no id is stored yet, its id is
        // adopted, which avoids creating a second album of the same name.
        if (title == QLatin1String(DefaultAlbumTitle)) {
            if (defaultAlbumId.isEmpty()) {
                defaultAlbumId = id;
                PutSettingValue(serviceName, QStringLiteral("default_album"), defaultAlbumId);
            }
            found = true;
        }
        // Pictures go only to the photo service itself.
        if (type.isEmpty() && IsPhotoFeed(QUrl(url)))
            albums.append({title, url});
    }
    // Creating the album does not lose the list read so far: the reply's handler appends the new
    // album and then switches to ready.
    if (found)
        SetState(eReady);
    else
        CreateAlbum(QString::fromLatin1(DefaultAlbumTitle), true);
}

// Central step of the state machine: takes one finished reply and, by the current state, stores
// what it brings and starts the next request or shows an error.
void PicasaPublisher::OnReplyFinished(QNetworkReply* reply)
{
    // Comes before the early return, so that a reply overtaken by a newer request is freed as
    // well.
    reply->deleteLater();
    if (reply != currentReply)
        return;
    currentReply = nullptr; // deleted soon; a new request replaces it
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray data = reply->readAll();
    // The text ends at the first zero byte, if there is one.
    const int zero = data.indexOf('\0');
    // The replies are UTF-8 (JSON and XML).
    const QString text = QString::fromUtf8(zero >= 0 ? data.left(zero) : data);

    // No HTTP status means that no answer came, for example after a timeout or a cancel. The four
    // states listed are not waiting for a reply, so there the failure is passed over and the form
    // stays as it is.
    if (status == 0) {
        if (m_state != eLoginNeeded && m_state != eReady && m_state != ePublished && m_state != eAuthorizing) {
            const QString failure = ReplyFailure(reply);
            failureText = failure;
            SetError(failure.isEmpty() ? QStringLiteral("No reply") : failure);
        }
        return;
    }

    switch (m_state) {
    // The status is not looked at: what matters is whether an access token is present. With one
    // the user info follows, without one the user has to sign in on the web page.
    case eCheckingLogin: {
        JsonItem json;
        if (json.Parse(text))
            accessToken = json.getMemberValue(QStringLiteral("access_token"));
        if (accessToken.isEmpty()) {
            QUrl page = AppendPath(m_endpoints.url(QStringLiteral("accounts")), QStringLiteral("/o/oauth2/auth"));
            const QString scope = photoUrl(QStringLiteral("/data/")) + QLatin1Char(' ') +
                                  AppendPath(m_endpoints.url(QStringLiteral("api")), QStringLiteral("/auth/userinfo.profile")).toString();
            QUrlQuery query;
            // The values are percent-encoded beforehand because the scope holds a space and two
            // full addresses, and QUrlQuery takes its items as already encoded text.
            query.addQueryItem(QStringLiteral("scope"), QString::fromLatin1(QUrl::toPercentEncoding(scope)));
            query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(GetAuthCallback())));
            query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
            query.addQueryItem(QStringLiteral("client_id"), QString::fromLatin1(OAuthEncode(QString::fromUtf8(m_client.id))));
            page.setQuery(query);
            // signInState is emptied and then passed to WithState() with the address; OnCallback()
            // checks the redirect against it.
            signInState.clear();
            page = WithState(page, signInState);
            authCode.clear();
            webView->setCallback(QUrl(GetAuthCallback()));
            // The host of the sign-in page itself is added to the configured ones, because the
            // page loaded below lies there.
            QStringList allowed = m_endpoints.hosts;
            allowed.append(m_endpoints.url(QStringLiteral("accounts")).host());
            webView->setAllowedHosts(allowed);
            webView->load(page);
            SetState(eAuthorizing);
        } else {
            GetUserInfo();
        }
        break;
    }
    // Answer to ExchangeCode(). The refresh token is stored so that the next dialog can sign in
    // without the web page.
    case eGettingAccessToken: {
        JsonItem json;
        // Emptied first, so that a failed exchange cannot pass with a token from earlier.
        accessToken.clear();
        if (status == 200 && json.Parse(text)) {
            accessToken = json.getMemberValue(QStringLiteral("access_token"));
            refreshToken = json.getMemberValue(QStringLiteral("refresh_token"));
        }
        if (accessToken.isEmpty()) {
            SetError(QStringLiteral("Can't exchange code"));
        } else {
            PutSettingValue(serviceName, QStringLiteral("refresh_token"), refreshToken);
            GetUserInfo();
        }
        break;
    }
    case eGettingUserInfo: {
        if (status != 200) {
            SetError(QStringLiteral("Can't get user info"));
            break;
        }
        JsonItem json;
        if (!json.Parse(text)) {
            SetError(QStringLiteral("Error in json structure"));
            break;
        }
        // A reply with status 200 may still carry an "error" member, so this is checked apart from
        // the status.
        if (json.getMember(QStringLiteral("error"))) {
            SetError(QStringLiteral("API returned an error"));
            break;
        }
        // Has to be set before albumFeed() is called below, which puts it into the address.
        userId = json.getMemberValue(QStringLiteral("id"));
        m_form.usernameLabel->setText(picasaText("You've signed in as ") + QLatin1Char(' ') +
                                      json.getMemberValue(QStringLiteral("name")));
        Send(QNetworkRequest(albumFeed()), "GET");
        SetState(eGettingAlbums);
        break;
    }
    case eGettingAlbums:
        if (status != 200)
            SetError(QStringLiteral("Can't get albums"));
        else
            ReadAlbumFeed(text);
        break;
    case eCreatingDefaultAlbum: {
        // 201 is the HTTP status "Created"; album creation and upload both expect it, unlike the
        // 200 of the reads.
        if (status != 201) {
            SetError(QStringLiteral("Can't create default album"));
            break;
        }
        QDomDocument document;
        if (!ParseXml(text, document))
            break;
        const QDomElement entry = firstChild(document, "entry");
        const QString url = firstChild(entry, "id").text().replace(QLatin1String("entry"), QLatin1String("feed"));
        defaultAlbumId = firstChild(entry, "gphoto:id").text();
        PutSettingValue(serviceName, QStringLiteral("default_album"), defaultAlbumId);
        // If the address is not one of the photo service, the album is left out but the form still
        // becomes ready.
        if (IsPhotoFeed(QUrl(url)))
            albums.append({firstChild(entry, "title").text(), url});
        SetState(eReady);
        break;
    }
    case eCreatingAlbum: {
        if (status != 201) {
            SetError(QStringLiteral("Can't create custom album"));
            break;
        }
        QDomDocument document;
        if (!ParseXml(text, document))
            break;
        const QDomElement entry = firstChild(document, "entry");
        const QString url = firstChild(entry, "id").text().replace(QLatin1String("entry"), QLatin1String("feed"));
        // There is no list to fall back on here: the upload needs this very address, so an
        // unusable one ends in an error.
        if (url.isEmpty() || !IsPhotoFeed(QUrl(url))) {
            SetError(QStringLiteral("Can't create an album"));
            break;
        }
        // Stores the title the service returned, which may differ from the one typed, so that the
        // next dialog can preselect it by title.
        PutSettingValue(serviceName, QStringLiteral("last_album"), firstChild(entry, "title").text());
        UploadImage(url);
        break;
    }
    case eUploading: {
        if (status != 201) {
            SetError(QStringLiteral("Can't upload image"));
            break;
        }
        QDomDocument document;
        if (!ParseXml(text, document))
            break;
        // Turns the photo's id into the address of its page. An id ending in
        // "/data/entry/api/user/42/albumid/7/photoid/9" becomes "/photos/42/albums/7/9" on the
        // social host: first the front is exchanged, then "albumid" is renamed and "photoid/"
        // removed.
        const QDomElement id = firstChild(firstChild(document, "entry"), "id");
        if (!id.isNull()) {
            QString link = id.text();
            const QString from = photoUrl(QStringLiteral("/data/entry/api/user/"));
            const QString to = AppendPath(m_endpoints.url(QStringLiteral("social")), QStringLiteral("/photos/")).toString();
            if (link.startsWith(from))
                link = to + link.mid(from.size());
            link.replace(QLatin1String("albumid"), QLatin1String("albums"));
            link.remove(QLatin1String("photoid/"));
            // A copy of the endpoints with the social host as its one allowed host is used for the
            // check. A link that fails it is not kept, yet the state still becomes published, as
            // the upload itself succeeded.
            ServiceEndpoints social = m_endpoints;
            social.hosts = QStringList{m_endpoints.url(QStringLiteral("social")).host()};
            if (IsOpenableAddress(QUrl(link), social))
                publishedLink = link;
        }
        SetState(ePublished);
        break;
    }
    default:
        break;
    }
}

// With the new-album box checked, the combo box is a text field for the name, and the upload
// starts from the reply that creates the album. Otherwise the chosen item's data is the feed
// address to upload to.
void PicasaPublisher::OnUploadPressed()
{
    if (m_form.albumCheckBox->isChecked()) {
        QString name = m_form.comboBox->currentText();
        if (name.isEmpty())
            name = picasaText("New Album");
        CreateAlbum(name, false);
        return;
    }
    const int index = m_form.comboBox->currentIndex();
    // There is no current item when the album list is empty.
    if (index < 0) {
        SetError(QStringLiteral("Can't get albums"));
        return;
    }
    // lastAlbum itself is read in the constructor, so this choice takes effect in the next dialog.
    PutSettingValue(serviceName, QStringLiteral("last_album"), m_form.comboBox->itemText(index));
    UploadImage(m_form.comboBox->itemData(index).toString());
}

void PicasaPublisher::UploadImage(const QString& albumFeedUrl)
{
    // Shows the preparing text before the wait for the encoder; when that fails there is no
    // picture to send.
    SetState(ePreparing);
    if (!WaitSaving()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    QUrl address(albumFeedUrl);
    // The address is checked again right before the token is added, since it reaches this method
    // as plain text from the list or from a reply.
    if (!IsPhotoFeed(address)) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(OAuthEncode(accessToken)));
    // Replaces whatever query the feed address had.
    address.setQuery(query);
    // An empty base name gives "Image", so a PNG is sent as "Image.png".
    const QString name = (fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName) + QLatin1Char('.') + fileExtension;
    const QByteArray body = UploadBody(name, m_form.textEdit->toPlainText(), fileExtension, imageBytes);
    QNetworkRequest request(address);
    // The header has to name the same boundary that UploadBody() put between the parts, or the
    // service could not split the body.
    request.setRawHeader("Content-Type", MultipartBody(Boundary).contentType("related"));
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    QNetworkReply* reply = Send(request, "POST", body);
    connect(reply, &QNetworkReply::uploadProgress, this, &PicasaPublisher::OnUploadProgress);
    m_form.progressBar->setValue(0);
    SetState(eUploading);
}

void PicasaPublisher::OnEditPressed()
{
    // The link is empty when the service returned no usable address, and then the button does
    // nothing.
    if (!publishedLink.isEmpty())
        QDesktopServices::openUrl(QUrl(publishedLink));
}

// Forgets the account in memory, in the stored settings and in the cookies. Cookies left behind
// could let the sign-in page accept the same user again without asking.
void PicasaPublisher::OnSignOut()
{
    // This has to be emptied too, because the login check takes a non-empty access token as a
    // completed sign-in.
    accessToken.clear();
    refreshToken.clear();
    RemoveSettingValue(serviceName, QString());
    for (const QString& domain : m_endpoints.cookieDomains)
        PurgeCookiesForDomain(domain);
    SetState(eLoginNeeded);
}

} // namespace Publish
} // namespace Nuvel
