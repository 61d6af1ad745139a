/*
 * Signs a user in to Facebook, lists the albums and pages they can post to, and uploads the
 * picture as a multipart form. Control runs as a state machine: a step sends a request and sets a
 * state, and OnReplyFinished uses that state to choose how to read the answer and what to start
 * next. The usual path is token check, permissions, own albums, pages, page albums, ready, upload,
 * published. The steps share m_pages, whose entry 0 is the signed-in user and whose later entries
 * are pages. SetState alone decides which widgets show, so fields it reads, such as m_errorText
 * and m_showAddress, must be set before it is called.
 */
#include "publish/FacebookPublisher.h"

#include "publish/MultipartBody.h"

#include "gui/NuvelComboBox.h"
#include "publish/JsonItem.h"
#include "publish/SignInBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QUrlQuery>

namespace Nuvel {
namespace Publish {

namespace {

// Looks texts up under one fixed translation context; QCoreApplication::translate hands back the
// source text when no translation is found.
QString facebookText(const char* text)
{
    return QCoreApplication::translate("Nuvel::Publish", text);
}

const QString kFacebook = QStringLiteral("Facebook");
// Name of the dynamic property that carries the requested id on an albums reply. Several such
// requests can be in flight at once, so the answer is matched to its page by this property and not
// by order of arrival.
const char* const kPageIdProperty = "corvantaPageId";

// Starting values that the constructor passes through LoadEndpoints. The keys are looked up by
// name elsewhere: "api" in graph, "dialog" and "callback" in AskLogin, "photo" when the upload is
// answered, so renaming one here means changing its reader too.
ServiceEndpoints facebookDefaults()
{
    ServiceEndpoints defaults;
    defaults.service = kFacebook;
    defaults.urls = {
        { QStringLiteral("api"), QUrl(QStringLiteral("https://graph.facebook.com/v2.0/")) },
        { QStringLiteral("dialog"), QUrl(QStringLiteral("https://www.facebook.com/dialog/oauth")) },
        { QStringLiteral("callback"),
            QUrl(QStringLiteral("https://www.facebook.com/connect/login_success.html")) },
        { QStringLiteral("photo"), QUrl(QStringLiteral("https://www.facebook.com/photo.php")) },
    };
    defaults.hosts = QStringList { QStringLiteral("www.facebook.com"), QStringLiteral("m.facebook.com") };
    defaults.cookieDomains = QStringList { QStringLiteral(".facebook.com") };
    return defaults;
}

struct PermissionName {
    const char* name;
    unsigned int bit;
};
// Maps the permission names in the service's answer to the bits kept in m_permissions. A granted
// permission that is not in this table is ignored by RetrievePermissions.
const PermissionName kPermissionNames[] = { { "public_profile", FacebookPublisher::PublicProfile },
    { "publish_actions", FacebookPublisher::PublishActions },
    { "user_photos", FacebookPublisher::UserPhotos }, { "manage_pages", FacebookPublisher::ManagePages },
    { "publish_pages", FacebookPublisher::PublishPages } };

// Cuts the body at its first zero byte before decoding, so the JSON parser sees only the text in
// front of it. indexOf gives -1 when there is none, and then the whole body is used; a zero byte
// at position 0 gives an empty string.
QString bodyText(const QByteArray& body)
{
    const int zero = body.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? body.left(zero) : body);
}

} // namespace

const char* const FacebookPublisher::kBoundary = MultipartBody::kBoundary;

FacebookPublisher::FacebookPublisher(QWidget* parent)
    : PublishDialog(parent)
{
    serviceName = kFacebook;
    setWindowTitle(facebookText("%1 Publishing").arg(serviceName));
    m_endpoints = LoadEndpoints(facebookDefaults());
    m_client = LoadClientCredentials(serviceName);

    m_pageCombo = new QComboBox(this);
    m_pageCombo->setIconSize(QSize(0, 0));
    // The page list is placed in the row of the form named "usernameLayout"; if the form has no
    // such row, the combo is still created and merely stays outside it.
    if (auto* row = findChild<QHBoxLayout*>(QStringLiteral("usernameLayout")))
        row->insertWidget(1, m_pageCombo, 0);
    m_pageCombo->hide();
    m_form.textEdit->clear();
    // This also fires when code changes the combo, as RetrievePages does with clear, addItem and
    // setCurrentIndex, so OnPageComboChanged has to cope with index -1.
    connect(m_pageCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        [this](int index) { OnPageComboChanged(index); });
    connect(webView, &SignInBrowser::callbackReached, this, &FacebookPublisher::OnCallback);
    m_state = eLoginNeeded;
    SetState(eCheckingToken);
}

FacebookPublisher::~FacebookPublisher() = default;

QString FacebookPublisher::GetAppId() const
{
    return QString::fromUtf8(m_client.id);
}

// Builds the whole request body in memory. The picture goes in as the "source" part, named from
// name and format: "Image" and "png" give the file name "Image.png" and the type "image/png".
QByteArray FacebookPublisher::UploadBody(
    const QString& message, const QString& name, const QString& format, const QByteArray& imageBytes)
{
    MultipartBody body(kBoundary);
    body.addField("message", message.toUtf8());
    body.addField("submit", "Upload");
    body.addFile("source", name + QLatin1Char('.') + format, "image/" + MultipartBody::headerText(format), imageBytes);
    return body.body();
}

// Builds the address of one request, with the token in its query. With a base path of "/v2.0/",
// the id "me", the edge "albums" and the token "t", the result ends in
// "/v2.0/me/albums?access_token=t"; an empty edge leaves out the last segment.
QUrl FacebookPublisher::graph(const QString& id, const QString& edge, const QString& token) const
{
    // The id is one path segment whatever it holds; the edge is ours.
    QUrl url = m_endpoints.url(QStringLiteral("api"));
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += QString::fromLatin1(QUrl::toPercentEncoding(id));
    if (!edge.isEmpty())
        path += QLatin1Char('/') + edge;
    // The path is already percent-encoded here, so it must not be set in the default decoded mode,
    // which would encode the percent signs again: an id "a/b", encoded as "a%2Fb", would turn into
    // "a%252Fb".
    url.setPath(path, QUrl::TolerantMode);
    url.setQuery(QStringLiteral("access_token=") + QString::fromLatin1(QUrl::toPercentEncoding(token)));
    return url;
}

// Entry 0 of m_pages is the user, so a size of 2 means the user plus one page, the smallest case
// in which there is something to choose between.
bool FacebookPublisher::pagesOffered() const
{
    return (m_permissions & PageSet) == PageSet && m_pages.size() >= 2;
}

bool FacebookPublisher::albumsAvailable() const
{
    return !m_pages.isEmpty() && !m_pages.value(currentPage()).albums.isEmpty();
}

// Index into m_pages of the entry to publish as. It falls back to 0, the user, when the page list
// is not offered or the combo has no valid selection; callers that index m_pages with it must
// still make sure the list is not empty.
int FacebookPublisher::currentPage() const
{
    if (!pagesOffered())
        return 0;
    const int index = m_pageCombo->currentIndex();
    return index >= 0 && index < m_pages.size() ? index : 0;
}

// Derives the visibility, size and label text of the dialog from the state and the fields read
// here, so calling it again after those fields change refreshes the dialog. It sends nothing
// itself; the callers start the requests.
void FacebookPublisher::SetState(ePublisherState state)
{
    m_state = state;
    const bool ready = state == eReady;
    m_form.btnLogin->setVisible(state == eLoginNeeded || state == ePermissionsMissing);
    for (QWidget* widget : { static_cast<QWidget*>(m_form.btnUpload), static_cast<QWidget*>(m_form.textEdit),
             static_cast<QWidget*>(m_form.pixmapLabel), static_cast<QWidget*>(m_form.usernameLabel),
             static_cast<QWidget*>(m_form.btnSignOut) })
        widget->setVisible(ready);
    m_pageCombo->setVisible(ready && pagesOffered());
    const bool albums = ready && albumsAvailable();
    m_form.comboLabel->setVisible(albums);
    m_form.comboBox->setVisible(albums);
    m_form.albumCheckBox->setVisible(albums);
    m_form.btnEdit->setVisible(state == ePublished && !m_showAddress.isEmpty());
    m_form.btnFinish->setVisible(state == ePublished);
    m_form.btnCancel->setVisible(state != ePublished);
    m_form.progressBar->setVisible(state == ePreparing || state == eUploading);
    m_form.textLabel->setVisible(state != eWebAuth);

    if (albums) {
        m_form.comboLabel->setText(facebookText("Select album:"));
        // Refilling clears the album combo, so it has to come before the remembered album is
        // searched and selected. It also picks up page albums that arrived after RetrievePages
        // filled the page combo.
        OnPageComboChanged(currentPage());
        int row = 0;
        // The album is remembered by name, not by id. If no row carries that name any more, row 0
        // is selected; if two rows share it, the first one wins.
        if (!m_lastAlbum.isEmpty()) {
            for (int i = 0; i < m_form.comboBox->count(); ++i)
                if (m_form.comboBox->itemText(i) == m_lastAlbum) {
                    row = i;
                    break;
                }
        }
        m_form.comboBox->setCurrentIndex(row);
    }
    // With pages on offer this replaces the "You've signed in as" text set by RetrieveUsername,
    // since the label now introduces the page combo beside it.
    if (pagesOffered())
        m_form.usernameLabel->setText(facebookText("Publish on behalf of "));

    resize(ready ? QSize(450, 280) : state == eWebAuth ? QSize(1024, 700) : QSize(300, 100));
    SetWebView(state == eWebAuth);

    switch (state) {
    case ePreparing:
        m_form.textLabel->setText(facebookText("Preparing image..."));
        break;
    case eLoginNeeded:
        m_form.textLabel->setText(m_errorText.isEmpty()
                ? facebookText("Press 'Login' to log in %1").arg(serviceName)
                : facebookText("An error occurred!"));
        break;
    case eCheckingToken:
    case eCheckingPermissions:
    case eWebAuth:
    case eGettingAlbums:
    case eGettingPages:
        m_form.textLabel->setText(facebookText("Connecting..."));
        break;
    // The label keeps the "Connecting..." set for eGettingPages, the state that comes before this
    // one.
    case eGettingPageAlbums:
        break;
    case eCreatingAlbum:
    case eUploading:
        m_form.textLabel->setText(facebookText("Uploading..."));
        break;
    case eReady:
        m_form.textLabel->setText(facebookText("Write something:"));
        break;
    case ePermissionsMissing:
        m_form.textLabel->setText(facebookText("The Program requires access to your photo albums and publish "
                                               "permission to upload photos on your behalf"));
        break;
    case ePublished:
        m_form.textLabel->setText(facebookText("Image published. Press 'Show' to check it out"));
        break;
    }
}

// Ends the current attempt. The text is stored before SetState because the login page shows its
// error wording only when m_errorText is not empty; the text itself is kept in the field and not
// put in the label.
void FacebookPublisher::SetError(const QString& text)
{
    m_errorText = text;
    webView->stop();
    SetState(eLoginNeeded);
}

// Forgets the results of the last run and reloads the token, the remembered choices and the
// permission bits from the settings. A new token must therefore be written to the settings before
// a login restarts, or this would bring back the old one.
void FacebookPublisher::reset()
{
    PublishDialog::reset();
    m_errorText.clear();
    m_showAddress.clear();
    m_pendingAlbums = 0;
    m_pages.clear();
    m_accessToken = GetSettingValue(serviceName, QStringLiteral("auth_token"), QString());
    m_lastAlbum = GetSettingValue(serviceName, QStringLiteral("last_album"), QString());
    // The default "me" is compared with page names in RetrievePages; when nothing matches, entry
    // 0, the user, is selected.
    m_lastPage = GetSettingValue(serviceName, QStringLiteral("last_page"), QStringLiteral("me"));
    QSettings* settings = GetSettings();
    settings->beginGroup(serviceName);
    m_permissions = settings->value(QStringLiteral("permissions"), 0u).toUInt();
    settings->endGroup();
}

// Saving the image starts together with the sign-in checks, so it may still be running when the
// user presses Upload; UploadImage waits for it.
void FacebookPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

// Normally tries the stored token first, and the sign-in page opens only if the service does not
// accept it. After missing permissions, a token check would lead back to the same point, so the
// sign-in page is opened at once.
void FacebookPublisher::OnLoginPressed()
{
    if (m_rerequest) {
        // AskLogin reads m_rerequest to add "auth_type", so the flag may be cleared only after the
        // call. Once cleared, the OnLoginPressed call that ends OnCallback goes on to check the
        // new token.
        AskLogin();
        m_rerequest = false;
        return;
    }
    reset();
    Send(QNetworkRequest(graph(QStringLiteral("me"), QString(), m_accessToken)));
    SetState(eCheckingToken);
}

void FacebookPublisher::AskLogin()
{
    if (m_client.id.isEmpty()) {
        SetError(QStringLiteral("The Facebook client registration is not set"));
        return;
    }
    const QUrl callback = m_endpoints.url(QStringLiteral("callback"));
    QString scope = QStringLiteral("publish_actions,user_photos");
    // Page permissions are asked for when no permission bits are known or when the full page set
    // was granted before. A user whose stored bits cover only part of PageSet is asked for the two
    // basic permissions alone.
    if (m_permissions == 0 || (m_permissions & PageSet) == PageSet)
        scope += QStringLiteral(",manage_pages,publish_pages");
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), GetAppId());
    // The callback is encoded by hand because QUrlQuery would leave characters such as ':' and '/'
    // as they are; this way "://" travels as "%3A%2F%2F" inside the one value.
    query.addQueryItem(QStringLiteral("redirect_uri"),
        QString::fromLatin1(QUrl::toPercentEncoding(callback.toString(QUrl::FullyEncoded))));
    query.addQueryItem(QStringLiteral("scope"), scope);
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("token"));
    if (m_rerequest)
        query.addQueryItem(QStringLiteral("auth_type"), QStringLiteral("rerequest"));
    QUrl dialog = m_endpoints.url(QStringLiteral("dialog"));
    dialog.setQuery(query);
    // Must follow setQuery, which replaces the whole query. m_signInState is what OnCallback later
    // compares the answer with.
    dialog = WithState(dialog, m_signInState);

    QStringList hosts = m_endpoints.hosts;
    // The hosts of the configured dialog and callback addresses are added, so that both can be
    // loaded even when they are not in the endpoints' own host list. The callback and the hosts
    // are set before load starts the navigation.
    hosts << dialog.host() << callback.host();
    webView->setCallback(callback);
    webView->setAllowedHosts(hosts);
    SetState(eWebAuth);
    webView->load(dialog);
}

// Takes the token from the redirect. The state check at the top makes this work once per sign-in:
// each path below leaves eWebAuth, so a further callback is dropped.
void FacebookPublisher::OnCallback(const QUrl& url)
{
    if (m_state != eWebAuth)
        return;
    webView->stop();
    // Only the answer to this dialog's own sign-in counts.
    if (m_signInState.isEmpty() || !StateMatches(url, m_signInState)) {
        m_signInState.clear();
        SetError(QStringLiteral("The sign-in answer does not belong to this sign-in"));
        return;
    }
    // The value serves for one answer only; AskLogin sets up a new one for the next sign-in.
    m_signInState.clear();
    m_accessToken.clear();
    // The fragment is split while still encoded and each item is decoded afterwards, so a token
    // sent as "a%26b" stays one item and becomes "a&b". The query is read first and the fragment
    // second, so a token in the fragment wins if both carry one.
    const QUrlQuery fragment(url.fragment(QUrl::FullyEncoded));
    const QUrlQuery query(url);
    for (const QUrlQuery* part : { &query, &fragment }) {
        for (const auto& item : part->queryItems(QUrl::FullyDecoded)) {
            if (item.first == QLatin1String("access_token")) {
                m_accessToken = item.second;
                PutSettingValue(serviceName, QStringLiteral("auth_token"), m_accessToken);
            } else if (item.first == QLatin1String("error")
                && item.second == QLatin1String("access_denied")) {
                m_errorText = QStringLiteral("Access denied");
            }
        }
    }
    if (m_accessToken.isEmpty()) {
        SetError(QStringLiteral("Can't get access token"));
        return;
    }
    // Starts again from the token check; its reset reads the token just stored in the settings.
    OnLoginPressed();
}

void FacebookPublisher::GetPermissions()
{
    Send(QNetworkRequest(graph(QStringLiteral("me"), QStringLiteral("permissions"), m_accessToken)));
    SetState(eCheckingPermissions);
}

// Rebuilds the permission bits from the entries whose status is "granted"; a declined permission
// adds no bit. The result is stored because AskLogin uses it in a later run to choose the scope. A
// body that does not parse leaves both the bits and the settings as they were.
void FacebookPublisher::RetrievePermissions(const QByteArray& body)
{
    JsonItem json;
    if (!json.Parse(bodyText(body)))
        return;
    m_permissions = 0;
    if (const JsonItem* data = json.getMember(QStringLiteral("data"))) {
        for (int i = 0; i < data->getItemsNumber(); ++i) {
            const JsonItem* item = data->getItem(i);
            if (!item || item->getMemberValue(QStringLiteral("status")) != QLatin1String("granted"))
                continue;
            const QString name = item->getMemberValue(QStringLiteral("permission"));
            for (const PermissionName& known : kPermissionNames)
                if (name == QLatin1String(known.name))
                    m_permissions |= known.bit;
        }
    }
    QSettings* settings = GetSettings();
    settings->beginGroup(serviceName);
    settings->setValue(QStringLiteral("permissions"), m_permissions);
    settings->endGroup();
}

void FacebookPublisher::RetrieveUsername(const QByteArray& body)
{
    JsonItem json;
    if (!json.Parse(bodyText(body)) || json.GetType() != JsonItem::Object)
        return;
    const QString name = UnescapeUtf8(json.getMemberValue(QStringLiteral("name")));
    m_form.usernameLabel->setText(facebookText("You've signed in as ") + QLatin1Char(' ') + name);
    // Creates entry 0, the user, with the user's own token. If the body could not be read, m_pages
    // stays empty, and the permissions step then ends with "Can't get albums".
    m_pages = { PageItem { name, json.getMemberValue(QStringLiteral("id")), m_accessToken, {} } };
}

// Each call adds one to m_pendingAlbums, and RetrieveAlbums takes one off when the answer is
// handled. The two must stay paired, because the dialog becomes ready when the count is back at 0.
void FacebookPublisher::GetPageAlbumsList(const QString& id, const QString& token)
{
    QNetworkReply* reply = Send(QNetworkRequest(graph(id, QStringLiteral("albums"), token)));
    reply->setProperty(kPageIdProperty, id);
    ++m_pendingAlbums;
}

void FacebookPublisher::GetPagesList()
{
    Send(QNetworkRequest(graph(QStringLiteral("me"), QStringLiteral("accounts"), m_accessToken)));
    SetState(eGettingPages);
}

// Fills the album list of the entry with the given id. An unreadable body or an unknown id leaves
// the lists alone, but the count still goes down, so one bad answer does not keep the dialog
// waiting.
void FacebookPublisher::RetrieveAlbums(const QString& id, const QByteArray& body, bool own)
{
    JsonItem json;
    int found = -1;
    if (json.Parse(bodyText(body))) {
        for (int i = 0; i < m_pages.size() && found < 0; ++i)
            if (m_pages[i].id == id)
                found = i;
    }
    if (found >= 0) {
        PageItem& target = m_pages[own ? 0 : found];
        target.albums.clear();
        // The first row stands for the user or page itself, so choosing it uploads to that id and
        // not to an album.
        target.albums.append({ m_pages[found].name, m_pages[found].id });
        if (const JsonItem* data = json.getMember(QStringLiteral("data"))) {
            for (int i = 0; i < data->getItemsNumber(); ++i) {
                const JsonItem* album = data->getItem(i);
                // Only albums that accept uploads are listed, and those of type "app" are left
                // out.
                if (album && album->getMemberValue(QStringLiteral("can_upload")) == QLatin1String("true")
                    && album->getMemberValue(QStringLiteral("type")) != QLatin1String("app"))
                    target.albums.append({ UnescapeUtf8(album->getMemberValue(QStringLiteral("name"))),
                        album->getMemberValue(QStringLiteral("id")) });
            }
        }
    }
    --m_pendingAlbums;
}

// Adds the pages the user may post to, both as entries of m_pages and as rows at the end of the
// user's own album list, and requests the albums of each. With own rows "Photos" and "Trip" and
// pages P and Q, the user's list becomes Photos, Trip, separator, P, Q.
void FacebookPublisher::RetrievePages(const QByteArray& body)
{
    JsonItem json;
    if (!json.Parse(bodyText(body)) || m_pages.isEmpty())
        return;
    bool separator = !m_pages[0].albums.isEmpty();
    if (const JsonItem* data = json.getMember(QStringLiteral("data"))) {
        for (int i = 0; i < data->getItemsNumber(); ++i) {
            const JsonItem* page = data->getItem(i);
            const JsonItem* perms = page ? page->getMember(QStringLiteral("perms")) : nullptr;
            bool canCreate = false;
            for (int p = 0; perms && p < perms->getItemsNumber(); ++p)
                canCreate = canCreate
                    || (perms->getItem(p)
                        && perms->getItem(p)->getValue() == QLatin1String("CREATE_CONTENT"));
            // A missing page or one without "perms" also ends here, so page is known to be valid
            // below.
            if (!canCreate)
                continue;
            const PageItem entry { UnescapeUtf8(page->getMemberValue(QStringLiteral("name"))),
                page->getMemberValue(QStringLiteral("id")),
                page->getMemberValue(QStringLiteral("access_token")), {} };
            // The entry must be in m_pages before its albums are requested, since RetrieveAlbums
            // looks the page up there by id.
            m_pages.append(entry);
            if (separator) {
                // An album with an empty id marks the separator. It is added once, before the
                // first page, and only when the user has rows of their own to set apart.
                m_pages[0].albums.append({ QString(), QString() });
                separator = false;
            }
            m_pages[0].albums.append({ entry.name, entry.id });
            GetPageAlbumsList(entry.id, entry.accessToken);
        }
    }
    m_pageCombo->clear();
    for (const PageItem& entry : m_pages)
        m_pageCombo->addItem(entry.name, entry.id);
    int index = 0;
    for (int i = 0; i < m_pages.size() && !m_lastPage.isEmpty(); ++i)
        if (m_pages[i].name == m_lastPage) {
            index = i;
            break;
        }
    m_pageCombo->setCurrentIndex(index);
}

// Adds one combo row per album, separators included, so that a row number is also an index into
// the albums list. OnUploadPressed relies on this; leaving a row out would shift the later ones to
// the wrong album.
void FacebookPublisher::OnPageComboChanged(int index)
{
    m_form.comboBox->clear();
    if (index < 0 || index >= m_pages.size())
        return;
    for (const AlbumItem& album : m_pages[index].albums) {
        if (album.id.isEmpty())
            m_form.comboBox->insertSeparator(m_form.comboBox->count());
        else
            m_form.comboBox->addItem(album.name, album.id);
    }
}

// Central step of the state machine: drops replies nobody waits for, handles failures common to
// all steps, then hands the body to the current state's case. The reply is released with
// deleteLater, so it can still be read until this method returns.
void FacebookPublisher::OnReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    // While page albums are loading, several replies are expected and currentReply can stand for
    // only one of them, so in that state the others are let through as well.
    if (reply != currentReply && m_state != eGettingPageAlbums)
        return;
    if (reply == currentReply)
        currentReply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    const QString failure = ReplyFailure(reply);
    const bool netFailure
        = status == 0 || (reply->error() < QNetworkReply::ContentAccessDenied && !failure.isEmpty());

    // In the remaining states no answer is due. A late reply must not change the dialog there, for
    // instance by turning a login page or a finished upload into a network error.
    switch (m_state) {
    case eCheckingToken:
    case eCheckingPermissions:
    case eGettingAlbums:
    case eGettingPageAlbums:
    case eGettingPages:
    case eCreatingAlbum:
    case eUploading:
        break;
    default:
        return;
    }
    if (netFailure) {
        // The user's stored sign-in is not in doubt when the service cannot
        // be reached: end with the reason.
        SetError(failure);
        return;
    }
    // A 403 whose error code is 10 or lies in 200 to 299 leads to the permissions page, and the
    // next press of Login asks again. Code 250 does so; code 190, or a code that is not a number,
    // falls through to the current state's own failure handling.
    if (status == 403) {
        JsonItem json;
        const JsonItem* error
            = json.Parse(bodyText(body)) ? json.getMember(QStringLiteral("error")) : nullptr;
        bool numeric = false;
        const int code = error ? error->getMemberValue(QStringLiteral("code")).toInt(&numeric) : 0;
        if (numeric && (code == 10 || (code >= 200 && code <= 299))) {
            m_rerequest = true;
            SetState(ePermissionsMissing);
            return;
        }
    }
    const bool ok = status == 200;
    switch (m_state) {
    case eCheckingToken:
        if (ok) {
            RetrieveUsername(body);
            GetPermissions();
        } else {
            AskLogin(); // the stored token is not accepted
        }
        break;
    case eCheckingPermissions:
        if (!ok) {
            SetError(QStringLiteral("Can't check permissions"));
        } else {
            RetrievePermissions(body);
            if ((m_permissions & BasicSet) == BasicSet && !m_pages.isEmpty()) {
                m_rerequest = false;
                GetPageAlbumsList(QStringLiteral("me"), m_accessToken);
                SetState(eGettingAlbums);
            } else if ((m_permissions & BasicSet) == BasicSet) {
                SetError(QStringLiteral("Can't get albums"));
            } else {
                SetState(ePermissionsMissing);
                m_rerequest = true;
            }
        }
        break;
    case eGettingAlbums:
        if (!ok) {
            SetError(QStringLiteral("Can't get albums"));
            break;
        }
        // The request was made for "me", and that is what the reply's property holds, so the
        // user's real id from entry 0 is passed instead.
        RetrieveAlbums(m_pages[0].id, body, true);
        if (!m_pages[0].albums.isEmpty())
            m_pages[0].albums[0].name = QStringLiteral("NUVEL Software Photos");
        if ((m_permissions & PageSet) == PageSet)
            GetPagesList();
        else
            SetState(eReady);
        break;
    case eGettingPageAlbums:
        if (!ok) {
            SetError(QStringLiteral("Can't get page albums"));
            break;
        }
        RetrieveAlbums(reply->property(kPageIdProperty).toString(), body, false);
        // The last outstanding answer makes the dialog ready, in whatever order the answers
        // arrive.
        if (m_pendingAlbums <= 0)
            SetState(eReady);
        break;
    case eGettingPages:
        if (!ok) {
            SetError(QStringLiteral("Can't get pages"));
            break;
        }
        RetrievePages(body);
        // The count is still 0 when no page allowed posting; then there is nothing to wait for.
        SetState(m_pendingAlbums > 0 ? eGettingPageAlbums : eReady);
        break;
    case eCreatingAlbum: {
        JsonItem json;
        const QString id
            = ok && json.Parse(bodyText(body)) ? json.getMemberValue(QStringLiteral("id")) : QString();
        if (id.isEmpty()) {
            SetError(QStringLiteral("Can't create custom album"));
            break;
        }
        // The new album and its page are remembered only now that the service has confirmed the
        // album with an id; CreateAlbum set both fields.
        PutSettingValue(serviceName, QStringLiteral("last_album"), m_lastAlbum);
        PutSettingValue(serviceName, QStringLiteral("last_page"), m_lastPage);
        UploadImage(id);
        break;
    }
    case eUploading: {
        if (!ok) {
            SetError(QStringLiteral("Can't upload image"));
            break;
        }
        JsonItem json;
        // An answer without an id still counts as published, but m_showAddress stays empty and
        // SetState then keeps the Show button hidden. An id of "123" gives the query "fbid=123".
        if (json.Parse(bodyText(body)) && json.getMember(QStringLiteral("id"))) {
            QUrl photo = m_endpoints.url(QStringLiteral("photo"));
            photo.setQuery(QStringLiteral("fbid=")
                + QString::fromLatin1(QUrl::toPercentEncoding(json.getMemberValue(QStringLiteral("id")))));
            m_showAddress = photo;
        }
        SetState(ePublished);
        break;
    }
    default:
        break;
    }
}

void FacebookPublisher::OnUploadPressed()
{
    if (m_state != eReady || m_pages.isEmpty())
        return;
    if (m_form.albumCheckBox->isChecked()) {
        const QString name = m_form.comboBox->currentText();
        CreateAlbum(name.isEmpty() ? facebookText("New Album") : name);
        return;
    }
    // "me" remains the target when no row with an id is selected, for example when the album list
    // is empty.
    QString target = QStringLiteral("me");
    const PageItem& page = m_pages[currentPage()];
    const int row = m_form.comboBox->currentIndex();
    if (!page.albums.isEmpty() && row >= 0 && row < page.albums.size() && !page.albums[row].id.isEmpty()) {
        target = page.albums[row].id;
        PutSettingValue(serviceName, QStringLiteral("last_album"), page.albums[row].name);
    }
    PutSettingValue(serviceName, QStringLiteral("last_page"), page.name);
    UploadImage(target);
}

// The form body is sent with the token of the entry chosen by currentPage. The upload follows from
// OnReplyFinished, once the answer brings the new album's id.
void FacebookPublisher::CreateAlbum(const QString& name)
{
    const PageItem& page = m_pages[currentPage()];
    m_lastAlbum = name;
    m_lastPage = page.name;
    QNetworkRequest request(graph(page.id, QStringLiteral("albums"), page.accessToken));
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = "name=" + QUrl::toPercentEncoding(name)
        + "&message=&privacy=" + QUrl::toPercentEncoding(QStringLiteral("{'value':'EVERYONE'}"));
    Send(request, "POST", body);
    SetState(eCreatingAlbum);
}

// Waits for the image, then posts it to the photos edge of an album, a page or the user. The page
// entry is copied, and value gives an empty one if the list has no such index.
void FacebookPublisher::UploadImage(const QString& targetId)
{
    const PageItem page = m_pages.value(currentPage());
    SetState(ePreparing);
    // Must come before the body is built, which copies imageBytes; if saving failed, nothing is
    // sent.
    if (!WaitSaving()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString name = fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName;
    const QByteArray body = UploadBody(m_form.textEdit->toPlainText(), name, fileExtension, imageBytes);
    QNetworkRequest request(graph(targetId, QStringLiteral("photos"), page.accessToken));
    // Has to name the same boundary that UploadBody put between the parts, or the service could
    // not split the body.
    request.setRawHeader("Content-Type", MultipartBody(kBoundary).contentType());
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    QNetworkReply* reply = Send(request, "POST", body);
    connect(
        reply, &QNetworkReply::uploadProgress, this, [this](qint64 s, qint64 t) { OnUploadProgress(s, t); });
    m_form.progressBar->setValue(0);
    SetState(eUploading);
}

void FacebookPublisher::OnEditPressed()
{
    if (IsOpenableAddress(m_showAddress, m_endpoints))
        QDesktopServices::openUrl(m_showAddress);
}

// Drops the token and the stored settings, and the cookies too, since the sign-in browser could
// otherwise still be logged in to the service. The error text is cleared so that the login page
// shows its normal prompt.
void FacebookPublisher::OnSignOut()
{
    m_accessToken.clear();
    RemoveSettingValue(serviceName, QString());
    for (const QString& domain : m_endpoints.cookieDomains)
        PurgeCookiesForDomain(domain);
    m_errorText.clear();
    SetState(eLoginNeeded);
}

} // namespace Publish
} // namespace Nuvel
