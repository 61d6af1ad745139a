/*
 * Publishes an image to Dropbox as a chain of web requests driven by one state value. Sign-in
 * gives a token, then come the account, a walk over all folders, the user's choice of a
 * destination, the upload in chunks, the commit and the share link. Each step sends its request
 * and sets the state; OnReplyFinished uses that state to pick the method that reads the answer and
 * starts the next step. Failures up to the commit lead back to the login state, while a failed
 * share link still counts as published. The folder cache, kept in the settings, lets unchanged
 * folders be rebuilt without a new listing.
 */
#include "publish/DropboxPublisher.h"

#include "publish/JsonItem.h"
#include "publish/SignInBrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QUuid>
#include <QVBoxLayout>

#include "gui/NuvelComboBox.h"

#include <climits>

namespace Nuvel {
namespace Publish {

namespace {

// One translation context for the free functions and the class alike.
QString dropboxText(const char* text)
{
    return QCoreApplication::translate("Nuvel::Publish", text);
}

// Lives in the same map as the names of child folders. Those come from splitting at slashes and
// can't contain one, so even a folder called "hash" does not collide with this key.
const char* const kHashKey = "/hash";
const char* const kMetadataPath = "/1/metadata/dropbox";

// The names web, api, content and callback are the keys the rest of the class asks for. The hosts
// widen what the sign-in browser may load, and the cookie domains are what OnSignOut purges.
ServiceEndpoints dropboxDefaults()
{
    ServiceEndpoints e;
    e.service = QStringLiteral("Dropbox");
    e.urls.insert(QStringLiteral("web"), QUrl(QStringLiteral("https://www.dropbox.com")));
    e.urls.insert(QStringLiteral("api"), QUrl(QStringLiteral("https://api.dropbox.com")));
    e.urls.insert(QStringLiteral("content"), QUrl(QStringLiteral("https://api-content.dropbox.com")));
    e.urls.insert(QStringLiteral("callback"), QUrl(QStringLiteral("http://localhost/sign-in-with-dropbox/")));
    e.hosts = QStringList{QStringLiteral("www.dropbox.com"), QStringLiteral("dropbox.com"), QStringLiteral("db.tt")};
    e.cookieDomains = QStringList{QStringLiteral(".dropbox.com"), QStringLiteral("www.dropbox.com")};
    return e;
}

// "/a/b" -> first component "a", rest "/b".
void splitPath(const QString& path, QString& first, QString& rest)
{
    // The path must start with a slash: piece 0 is then empty and the first name is piece 1.
    // "/a/b/c" gives "a" and "/b/c"; "/a" gives "a" and an empty rest, which ends the recursions
    // below.
    const QStringList pieces = path.split(QLatin1Char('/'));
    first = pieces.value(1);
    rest = pieces.size() > 2 ? QLatin1Char('/') + pieces.mid(2).join(QLatin1Char('/')) : QString();
}

QString normalized(const QString& text)
{
    // Form C makes an accented letter and its letter-plus-accent spelling equal, so paths can
    // serve as cache keys and be compared with tree data.
    return UnescapeUtf8(text).normalized(QString::NormalizationForm_C);
}

// The body as text, one character per byte, up to its first zero byte.
bool parseBody(const QByteArray& body, JsonItem& item)
{
    // Names beyond ASCII are still separate bytes after this, which is why folder paths go through
    // UnescapeUtf8 before they are shown or stored in the tree.
    const int zero = body.indexOf('\0');
    // Every answer of the service is an object; the lenient reader takes
    // much else (a bare word, an HTML page) for a value.
    return item.Parse(QString::fromLatin1(zero >= 0 ? body.left(zero) : body)) && item.GetType() == JsonItem::Object;
}

// Searches depth first by the full path kept in each item's user data, not by the visible name,
// which may occur in several folders.
QTreeWidgetItem* findItemByDataDropbox(QTreeWidgetItem* item, const QVariant& value)
{
    if (!item)
        return nullptr;
    if (item->data(0, Qt::UserRole) == value)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem* found = findItemByDataDropbox(item->child(i), value))
            return found;
    }
    return nullptr;
}

QTreeWidgetItem* findItemByPathDropbox(QTreeWidget* tree, const QString& path)
{
    QTreeWidgetItem* current = tree->topLevelItem(0);
    if (!current || path.isEmpty() || path == QLatin1String("/"))
        return current;
    const QStringList pieces = path.split(QLatin1Char('/'));
    // Starts at 1, as the piece before the leading slash is empty. For "/a/b" it looks for "a"
    // under the root, then "b" under that item; one missing level gives null.
    for (int i = 1; i < pieces.size(); ++i) {
        const QString name = UnescapeUtf8(pieces[i]);
        // A piece of the path names one of the folder's own children: two
        // folders of one name in different places are never taken for each
        // other.
        QTreeWidgetItem* match = nullptr;
        for (int c = 0; c < current->childCount() && !match; ++c)
            if (current->child(c)->text(0) == name)
                match = current->child(c);
        if (!match)
            return nullptr;
        current = match;
    }
    return current;
}

QString freshState(bool braces)
{
    // toString wraps the id in braces; the other form cuts off the first and last character.
    const QString uuid = QUuid::createUuid().toString();
    return braces ? uuid : uuid.mid(1, uuid.size() - 2);
}

} // namespace

// The cache is a tree of nested maps: the hash of "/a/b" sits in node["a"]["b"] under kHashKey. A
// folder that isn't cached leads to empty maps and a null string, which GetFoldersTree takes as
// having no hash to send.
QString DropboxFolderHash(const QVariantMap& node, const QString& path)
{
    if (path.isEmpty())
        return node.contains(QLatin1String(kHashKey)) ? node.value(QLatin1String(kHashKey)).toString() : QString();
    QString first, rest;
    splitPath(path, first, rest);
    return DropboxFolderHash(node.value(first).toMap(), rest);
}

void SetDropboxFolderHash(QVariantMap& node, const QString& path, const QString& hash)
{
    if (path.isEmpty()) {
        node.insert(QLatin1String(kHashKey), hash);
        return;
    }
    QString first, rest;
    splitPath(path, first, rest);
    // This is a copy, as maps are held by value. It has to be inserted again after the recursion,
    // or the new hash would be lost; levels that don't exist yet are created the same way.
    QVariantMap child = node.value(first).toMap();
    SetDropboxFolderHash(child, rest, hash);
    node.insert(first, child);
}

QStringList DropboxChildFolderNames(const QVariantMap& node, const QString& path)
{
    if (path.isEmpty()) {
        QStringList names = node.keys();
        // The folder's own hash shares the map with its children and must not come back as a
        // folder name.
        names.removeAll(QLatin1String(kHashKey));
        return names;
    }
    QString first, rest;
    splitPath(path, first, rest);
    return DropboxChildFolderNames(node.value(first).toMap(), rest);
}

DropboxPublisher::DropboxPublisher(QWidget* parent)
    : PublishDialog(parent)
{
    serviceName = QStringLiteral("Dropbox");
    setWindowTitle(dropboxText("%1 Publishing").arg(serviceName));
    m_endpoints = LoadEndpoints(dropboxDefaults());
    m_token = GetSettingValue(serviceName, QStringLiteral("auth_token"), QString());

    auto* content = findChild<QVBoxLayout*>(QStringLiteral("contentLayout"));
    // Taken before the delete, which removes the old widget from the layout, so that the path
    // field lands in the same place.
    const int textIndex = content->indexOf(m_form.textEdit);
    delete m_form.textEdit;
    m_form.textEdit = nullptr;
    delete m_form.comboBox;
    m_form.comboBox = nullptr;

    m_pathField = new QLineEdit(this);
    m_pathField->setObjectName(QStringLiteral("pathEdit"));
    content->insertWidget(textIndex, m_pathField);
    connect(m_pathField, &QLineEdit::textChanged, this, [this](const QString& t) { OnLineEditChanged(t); });

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setHeaderHidden(true);
    ResetTree();
    content->addWidget(m_tree);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { OnTreeItemActivated(); });

    webView->setCallback(m_endpoints.url(QStringLiteral("callback")));
    // The web endpoint's host is added by itself so that the sign-in page loads even when that
    // address is not among the listed hosts.
    QStringList allowed{m_endpoints.url(QStringLiteral("web")).host()};
    allowed += m_endpoints.hosts;
    webView->setAllowedHosts(allowed);
    connect(webView, &SignInBrowser::callbackReached, this, [this](const QUrl& url) { OnCallback(url); });

    QSettings* settings = GetSettings();
    settings->beginGroup(serviceName);
    // The tree holds only its root now, so there is nothing for OnLineEditChanged to match.
    // FolderDone looks the saved path up once the folders are in.
    const bool blocked = m_pathField->blockSignals(true);
    m_pathField->setText(settings->value(QStringLiteral("lastPath"), QStringLiteral("/Nuvel Software")).toString());
    m_pathField->blockSignals(blocked);
    m_folderCache = settings->value(QStringLiteral("folderCache"), QVariantMap()).toMap();
    settings->endGroup();

    // Only sets up the look of the dialog; no request goes out before OnShowBegins.
    SetState(eGettingFolders);
}

DropboxPublisher::~DropboxPublisher() = default;

QString DropboxPublisher::GetAppKey() const
{
    return QString::fromUtf8(LoadClientCredentials(serviceName).id);
}

QString DropboxPublisher::GetAppSecret() const
{
    return QString::fromUtf8(LoadClientCredentials(serviceName).secret);
}

QString DropboxPublisher::GetAuthCallback() const
{
    return m_endpoints.url(QStringLiteral("callback")).toString();
}

QUrl DropboxPublisher::Endpoint(const QString& name, const QString& path, const QString& query) const
{
    QUrl url = AppendPath(m_endpoints.url(name), path);
    // Tests for null, not empty: callers pass a default QString when the address is to have no
    // query part.
    if (!query.isNull())
        url.setQuery(query);
    return url;
}

QNetworkRequest DropboxPublisher::FormRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    return request;
}

static QString tokenQuery(const QString& token)
{
    QUrlQuery query;
    // QUrlQuery leaves a plus sign as it is, and a server may read that as a space. Encoding the
    // token first turns "a+b" into "a%2Bb".
    query.addQueryItem(QStringLiteral("access_token"), QString::fromLatin1(QUrl::toPercentEncoding(token)));
    return query.toString(QUrl::FullyEncoded);
}

// Derives what is visible from the state, m_error and m_shareLink, so those two must be set before
// the call, as SetError and ReadShare do. The state also decides who reads the next reply.
void DropboxPublisher::SetState(const ePublisherState& state)
{
    m_state = state;
    const bool choosing = state == eChoosingFolder;
    m_form.btnLogin->setVisible(state == eLoginNeeded);
    m_form.btnUpload->setVisible(choosing);
    m_form.btnEdit->setVisible(state == ePublished && !m_shareLink.isEmpty());
    m_form.btnFinish->setVisible(state == ePublished);
    m_form.btnCancel->setVisible(state != ePublished);
    m_form.progressBar->setVisible(state == ePreparing || state == eUploadingChunks);
    m_form.pixmapLabel->setVisible(choosing);
    m_form.usernameLabel->setVisible(choosing);
    m_form.btnSignOut->setVisible(choosing);
    m_tree->setVisible(choosing);
    m_pathField->setVisible(choosing);
    m_form.textLabel->setVisible(state != eWebAuth);

    switch (state) {
    case ePreparing:
        m_form.textLabel->setText(dropboxText("Preparing image..."));
        break;
    case eLoginNeeded:
        m_form.textLabel->setText(m_error.isEmpty() ? dropboxText("Press 'Login' to log in %1").arg(serviceName)
                                                    : dropboxText("An error occurred!"));
        break;
    case eGettingAccount:
    case eGettingFolders:
    case eWebAuth:
        m_form.textLabel->setText(dropboxText("Connecting..."));
        break;
    case eCreatingFolder:
    case eGettingShareLink:
    case eUploadingChunks:
        m_form.textLabel->setText(dropboxText("Uploading..."));
        break;
    case eChoosingFolder:
        m_form.textLabel->setText(dropboxText("Upload Directory"));
        break;
    // Keeps the text of the upload, which the commit belongs to as far as the user can see.
    case eCommitting:
        break;
    case ePublished:
        m_form.textLabel->setText(dropboxText("Image published. Press 'Show' to check it out"));
        break;
    }
    if (state == eWebAuth)
        resize(1024, 700);
    else if (choosing)
        resize(450, 280);
    else
        resize(300, 100);
    SetWebView(state == eWebAuth);
}

// Goes back to the login state, where the Login button lets the user start over; OnLoginPressed
// clears the error.
void DropboxPublisher::SetError(const QString& text)
{
    m_error = text;
    SetState(eLoginNeeded);
}

void DropboxPublisher::OnShowBegins()
{
    // Begun before any sign-in, so the image can be prepared while the user is busy with it;
    // UploadImage collects the outcome through WaitSaving.
    StartSaving();
    if (!m_token.isEmpty())
        GetAccountInfo();
    else
        OnLoginPressed();
}

void DropboxPublisher::OnLoginPressed()
{
    m_error.clear();
    // A new value for each attempt. OnCallback accepts only a redirect that brings this one back,
    // which ties the token to the request made here.
    m_signInState = freshState(false);
    QUrl url = AppendPath(m_endpoints.url(QStringLiteral("web")), QStringLiteral("/1/oauth2/authorize"));
    // The order the service documents; the callback goes as it is.
    url.setQuery(QStringLiteral("response_type=token&client_id=") +
                     QString::fromLatin1(QUrl::toPercentEncoding(GetAppKey())) + QStringLiteral("&redirect_uri=") +
                     GetAuthCallback() + QStringLiteral("&state=") + m_signInState,
                 QUrl::TolerantMode);
    webView->load(url);
    SetState(eWebAuth);
}

void DropboxPublisher::OnCallback(const QUrl& url)
{
    // A redirect counts only while the browser is showing the sign-in; a repeated one finds the
    // state moved on.
    if (m_state != eWebAuth)
        return;
    const QString full = url.toString(QUrl::FullyEncoded);
    // The answer may sit in the query or in the fragment, so all three separators are cut at. An
    // address ending in "#access_token=T&state=S" gives the callback, "access_token=T" and
    // "state=S".
    const QStringList pieces = full.split(QRegularExpression(QStringLiteral("[?#&]")));
    if (!pieces.value(0).startsWith(GetAuthCallback()))
        return;
    webView->stop();

    QString token, failure;
    bool refused = false, stateSeen = false;
    for (int i = 1; i < pieces.size(); ++i) {
        const QStringList pair = pieces[i].split(QLatin1Char('='));
        // Exactly one equals sign is expected; one inside a value has to arrive percent-encoded,
        // or the whole pair is skipped.
        if (pair.size() != 2)
            continue;
        const QString& name = pair[0];
        if (name == QLatin1String("access_token")) {
            token = QUrl::fromPercentEncoding(pair[1].toLatin1());
        } else if (name == QLatin1String("error")) {
            refused = true;
        } else if (name == QLatin1String("error_description")) {
            // Pluses become spaces before decoding, so that an encoded plus survives: "a+b%2Bc"
            // reads "a b+c".
            failure = QUrl::fromPercentEncoding(QString(pair[1]).replace(QLatin1Char('+'), QLatin1Char(' ')).toLatin1());
        } else if (name == QLatin1String("state")) {
            stateSeen = true;
            // A wrong state refuses the answer whatever else it holds, including a token already
            // read, and replaces the service's own description.
            if (pair[1] != m_signInState) {
                refused = true;
                failure = QStringLiteral("Invalid state");
            }
        }
    }
    // Leaving the state out is refused like a wrong one, but a description from the service is
    // kept for the error.
    if (!stateSeen) {
        refused = true;
        if (failure.isEmpty())
            failure = QStringLiteral("Invalid state");
    }
    if (!refused) {
        if (!token.isEmpty()) {
            m_token = token;
            PutSettingValue(serviceName, QStringLiteral("auth_token"), m_token);
        }
        if (!m_token.isEmpty()) {
            GetAccountInfo();
            return;
        }
    }
    SetError(failure.isEmpty() ? QStringLiteral("Unknown error") : failure);
}

void DropboxPublisher::GetAccountInfo()
{
    m_error.clear();
    // A late redirect carrying the earlier state is refused from now on.
    m_signInState = freshState(true);
    Send(QNetworkRequest(Endpoint(QStringLiteral("web"), QStringLiteral("/1/account/info"), tokenQuery(m_token))));
    SetState(eGettingAccount);
}

void DropboxPublisher::OnReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    // The folder walk has many requests under way at once, and only the last one sent is
    // currentReply. The others are let through in that state alone; elsewhere a reply that isn't
    // current belongs to an abandoned step and is dropped.
    const bool current = reply == currentReply;
    if (!current && m_state != eGettingFolders)
        return;
    if (current)
        currentReply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    // A reply cut short (timeout, size limit, cancel, network or TLS error)
    // counts as a failed one whatever status it carried; HTTP statuses are
    // judged by each step.
    const bool cutShort = reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied;
    // A 200 whose body broke off becomes 0 and fails every status check. Qt reports a 403 as
    // ContentAccessDenied, which is not below the limit, so ReadCreateFolder still gets to see it.
    const int effective = cutShort ? 0 : status;

    switch (m_state) {
    case eGettingAccount:
        ReadAccount(effective, body);
        break;
    case eGettingFolders:
        ReadFolders(reply, effective, body);
        break;
    case eCreatingFolder:
        ReadCreateFolder(effective, body);
        break;
    case eUploadingChunks:
        ReadChunk(effective, body);
        break;
    case eCommitting:
        ReadCommit(effective, body);
        break;
    case eGettingShareLink:
        // ReadShare takes no status, so a broken reply is handed over as an empty body, which is
        // not a JSON object.
        ReadShare(cutShort ? QByteArray() : body);
        break;
    default:
        break;
    }
}

void DropboxPublisher::ReadAccount(int status, const QByteArray& body)
{
    JsonItem answer;
    if (status != 200) {
        SetError(QStringLiteral("Can't get account info"));
        return;
    }
    if (!parseBody(body, answer)) {
        m_pendingFolders = 0;
        SetError(QStringLiteral("Can't get account info"));
        return;
    }
    // An error inside a 200 answer is taken as a token that no longer works, and the user is sent
    // straight to a new sign-in.
    if (answer.getMember(QStringLiteral("error"))) {
        m_pendingFolders = 0;
        OnLoginPressed();
        return;
    }
    if (const JsonItem* name = answer.getMember(QStringLiteral("display_name"))) {
        m_form.usernameLabel->setText(dropboxText("You've signed in as ") + QLatin1Char(' ') + name->getValue());
        GetFoldersTree(QStringLiteral("/"));
        return;
    }
    SetError(QStringLiteral("Can't get account info"));
}

// ---- the folder tree

void DropboxPublisher::ResetTree()
{
    m_tree->clear();
    // The other methods rely on this single top-level item being the root, with "/" as its path.
    auto* root = new QTreeWidgetItem();
    root->setText(0, QStringLiteral("/"));
    root->setData(0, Qt::UserRole, QStringLiteral("/"));
    m_tree->addTopLevelItem(root);
    root->setExpanded(true);
}

// Asks for one folder; ReadFolders calls it again for each subfolder. Every call raises
// m_pendingFolders and every finished folder lowers it through FolderDone, so zero means that the
// walk is over.
void DropboxPublisher::GetFoldersTree(const QString& path)
{
    m_error.clear();
    ++m_pendingFolders;
    // The root's key is empty, not "/", so that adding "/" and a name gives "/a" and not "//a".
    const QString key = path == QLatin1String("/") ? QString() : path;
    QUrlQuery query(tokenQuery(m_token));
    // With the hash of the last listing the service can answer 304 for an unchanged folder instead
    // of listing it again.
    const QString hash = DropboxFolderHash(m_folderCache, key);
    if (!hash.isEmpty())
        query.addQueryItem(QStringLiteral("hash"), QString::fromLatin1(QUrl::toPercentEncoding(hash)));
    QNetworkReply* reply = Send(QNetworkRequest(Endpoint(QStringLiteral("api"), QLatin1String(kMetadataPath) + path,
                                                         query.toString(QUrl::FullyEncoded))));
    // Replies come back in any order and a 304 has no body to name its folder, so the key travels
    // with the reply.
    reply->setProperty("dropboxFolder", key);
    SetState(eGettingFolders);
}

void DropboxPublisher::ReadFolders(QNetworkReply* reply, int status, const QByteArray& body)
{
    const QVariant folder = reply->property("dropboxFolder");
    // Without the property this is not an answer to a folder request, and it must not touch the
    // count.
    if (!folder.isValid())
        return;
    if (status != 200 && status != 304) {
        // One failed folder ends the whole walk. SetError changes the state, so answers still on
        // their way are no longer read as folders.
        m_pendingFolders = 0;
        SetError(QStringLiteral("Error during folder tree construction"));
        return;
    }
    // Unchanged: the children come from the cache, but each is still asked about itself, since it
    // may have changed on its own.
    if (status == 304) {
        const QString path = folder.toString();
        QTreeWidgetItem* parent = findItemByPathDropbox(m_tree, path);
        if (parent) {
            for (const QString& name : DropboxChildFolderNames(m_folderCache, path)) {
                const QString child = path + QLatin1Char('/') + name;
                auto* item = new QTreeWidgetItem();
                item->setText(0, name);
                item->setData(0, Qt::UserRole, child);
                parent->addChild(item);
                GetFoldersTree(child);
            }
        }
        // Comes after the children were requested. With two subfolders the count goes from 1 to 3
        // and then to 2; done earlier, it would reach 0 and end the walk at the root.
        FolderDone();
        return;
    }

    JsonItem answer;
    if (!parseBody(body, answer)) {
        m_pendingFolders = 0;
        SetError(QStringLiteral("Error during folder tree construction"));
        return;
    }
    if (const JsonItem* error = answer.getMember(QStringLiteral("error"))) {
        m_pendingFolders = 0;
        SetError(QStringLiteral("GettingFolderTree Error: ") + error->getValue());
        return;
    }
    if (const JsonItem* pathItem = answer.getMember(QStringLiteral("path"))) {
        QString path = pathItem->getValue();
        QTreeWidgetItem* parent = findItemByPathDropbox(m_tree, path);
        // Done after the lookup, and needed for cutting names out below: "/a" loses 0 + 1
        // characters under the root, and "/a/b" loses 2 + 1 under "/a", leaving "a" and "b".
        if (path == QLatin1String("/"))
            path.clear();
        const QString hash = answer.getMemberValue(QStringLiteral("hash"));
        if (!hash.isEmpty())
            SetDropboxFolderHash(m_folderCache, normalized(path), hash);
        const JsonItem* contents = answer.getMember(QStringLiteral("contents"));
        for (int i = 0; contents && parent && contents->getItem(i); ++i) {
            const JsonItem* entry = contents->getItem(i);
            const QString entryPath = entry->getMemberValue(QStringLiteral("path"));
            // The flags are compared as text. Files and deleted entries are left out, as only
            // folders can be a destination.
            if (entry->getMemberValue(QStringLiteral("is_deleted")) == QLatin1String("true") ||
                entry->getMemberValue(QStringLiteral("is_dir")) != QLatin1String("true") || entryPath.isEmpty())
                continue;
            // Cut first, decoded second: the length of path belongs to the undecoded spelling, and
            // decoding can change lengths.
            const QString name = UnescapeUtf8(entryPath.mid(path.size() + 1));
            if (name.isEmpty())
                continue;
            const QString data = normalized(entryPath);
            auto* item = new QTreeWidgetItem();
            item->setText(0, name);
            item->setData(0, Qt::UserRole, data);
            parent->addChild(item);
            GetFoldersTree(data);
        }
    }
    FolderDone();
}

void DropboxPublisher::FolderDone()
{
    if (--m_pendingFolders > 0)
        return;
    m_pendingFolders = 0;
    // Selects the remembered folder if it still exists; otherwise the typed path stays and nothing
    // is selected.
    if (QTreeWidgetItem* item = findItemByDataDropbox(m_tree->topLevelItem(0), m_pathField->text()))
        m_tree->setCurrentItem(item);
    QSettings* settings = GetSettings();
    settings->beginGroup(serviceName);
    // Stored only when the walk is complete, so a walk that failed leaves the saved cache as it
    // was.
    settings->setValue(QStringLiteral("folderCache"), m_folderCache);
    settings->endGroup();
    SetState(eChoosingFolder);
}

void DropboxPublisher::OnTreeItemActivated()
{
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    // Runs for a deselection too. Returning then keeps the text the user is typing from being
    // overwritten.
    if (selected.size() != 1)
        return;
    // Without the block, OnLineEditChanged would answer by deselecting the item that was just
    // chosen.
    const bool blocked = m_pathField->blockSignals(true);
    m_pathField->setText(selected.first()->data(0, Qt::UserRole).toString());
    m_pathField->blockSignals(blocked);
}

void DropboxPublisher::OnLineEditChanged(const QString& text)
{
    // OnUploadPressed prefers a selected item over the text, so an old selection has to go as soon
    // as the text changes. Going from "/Photos" to "/Photos2" would otherwise still upload to
    // "/Photos".
    if (QTreeWidgetItem* current = m_tree->currentItem())
        m_tree->setCurrentItem(current, 0, QItemSelectionModel::Deselect);
    if (QTreeWidgetItem* item = findItemByDataDropbox(m_tree->topLevelItem(0), text))
        m_tree->setCurrentItem(item);
}

// ---- destination and upload

void DropboxPublisher::OnUploadPressed()
{
    // A selected folder is known to the service and is used directly. A typed path goes through
    // create_folder first, and the upload follows from ReadCreateFolder.
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.size() == 1) {
        UploadImage(selected.first()->data(0, Qt::UserRole).toString());
        return;
    }
    m_targetPath = m_pathField->text();
    if (m_targetPath.isEmpty()) {
        UploadImage(QStringLiteral("/"));
        return;
    }
    if (!m_targetPath.startsWith(QLatin1Char('/')))
        m_targetPath.prepend(QLatin1Char('/'));
    const QByteArray body = "access_token=" + QUrl::toPercentEncoding(m_token) + "&root=dropbox&path=" +
                            QUrl::toPercentEncoding(m_targetPath);
    Send(FormRequest(Endpoint(QStringLiteral("api"), QStringLiteral("/1/fileops/create_folder"), QString())), "POST",
         body);
    SetState(eCreatingFolder);
}

void DropboxPublisher::ReadCreateFolder(int status, const QByteArray& body)
{
    // Taken to mean that the folder is already there, so the upload goes on to the path that was
    // asked for.
    if (status == 403) {
        UploadImage(m_targetPath);
        return;
    }
    if (status != 200) {
        SetError(QStringLiteral("Can't create folder"));
        return;
    }
    JsonItem answer;
    if (!parseBody(body, answer)) {
        m_pendingFolders = 0;
        SetError(QStringLiteral("Can't create folder"));
        return;
    }
    if (const JsonItem* error = answer.getMember(QStringLiteral("error"))) {
        m_pendingFolders = 0;
        SetError(QStringLiteral("CreatingFolder Error: ") + error->getValue());
        return;
    }
    if (const JsonItem* path = answer.getMember(QStringLiteral("path"))) {
        // Uses the path from the answer, which may be spelled differently from the typed one.
        UploadImage(normalized(path->getValue()));
        return;
    }
    SetError(QStringLiteral("Can't create folder"));
}

void DropboxPublisher::UploadImage(const QString& folder)
{
    SetState(ePreparing);
    // The upload needs the size of the finished image, so nothing is sent until the saving begun
    // in OnShowBegins has ended.
    const bool encoded = WaitSaving();
    QSettings* settings = GetSettings();
    settings->beginGroup(serviceName);
    settings->setValue(QStringLiteral("lastPath"), folder);
    settings->endGroup();
    // The offset moves by whole chunks and can end almost one chunk past the size; the limit keeps
    // that sum within an int.
    if (!encoded || imageBytes.size() > INT_MAX - m_chunkSize) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString name =
        (fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName) + QLatin1Char('.') + fileExtension;
    // From here on m_targetPath is the file and no longer the folder: "/a" becomes "/a/Image.png",
    // and "/" becomes "/Image.png" without a second slash.
    m_targetPath = (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + name;
    m_uploadSize = imageBytes.size();
    m_uploadOffset = 0;
    SendChunk(QString());
    m_form.progressBar->setValue(0);
    SetState(eUploadingChunks);
}

// The first chunk goes without an id, and the answer brings the one that ties later chunks
// together. For those the offset tells the service where the piece belongs.
void DropboxPublisher::SendChunk(const QString& uploadId)
{
    QUrlQuery query(tokenQuery(m_token));
    if (!uploadId.isEmpty()) {
        query.addQueryItem(QStringLiteral("upload_id"), QString::fromLatin1(QUrl::toPercentEncoding(uploadId)));
        query.addQueryItem(QStringLiteral("offset"), QString::number(m_uploadOffset));
    }
    // mid stops at the end of the data, so the last piece may be shorter: 10 bytes in chunks of 4
    // go as 4, 4 and 2.
    const QByteArray chunk = imageBytes.mid(m_uploadOffset, m_chunkSize);
    QNetworkRequest request(
        Endpoint(QStringLiteral("content"), QStringLiteral("/1/chunked_upload"), query.toString(QUrl::FullyEncoded)));
    request.setRawHeader("Content-Length", QByteArray::number(chunk.size()));
    QNetworkReply* reply = Send(request, "PUT", chunk);
    connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 s, qint64 t) { OnUploadProgress(s, t); });
}

void DropboxPublisher::ReadChunk(int status, const QByteArray& body)
{
    JsonItem answer;
    if (status != 200 || !parseBody(body, answer)) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    if (const JsonItem* error = answer.getMember(QStringLiteral("error"))) {
        SetError(QStringLiteral("Uploading Error: ") + error->getValue());
        return;
    }
    const QString uploadId = answer.getMemberValue(QStringLiteral("upload_id"));
    if (uploadId.isEmpty()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    // Adds a full chunk even after a short last one, as the sum is only compared from then on:
    // with 10 bytes and chunks of 4 it ends at 12, which starts the commit.
    m_uploadOffset += m_chunkSize;
    if (m_uploadOffset < m_uploadSize) {
        SendChunk(uploadId);
        return;
    }
    // The chunks become a file only through this request, which joins the upload id with the
    // target path.
    const QByteArray form = "access_token=" + QUrl::toPercentEncoding(m_token) +
                            "&upload_id=" + QUrl::toPercentEncoding(uploadId);
    Send(FormRequest(Endpoint(QStringLiteral("content"), QStringLiteral("/1/commit_chunked_upload/dropbox") + m_targetPath,
                              QString())),
         "POST", form);
    SetState(eCommitting);
}

void DropboxPublisher::ReadCommit(int status, const QByteArray& body)
{
    JsonItem answer;
    if (status != 200 || !parseBody(body, answer)) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    if (const JsonItem* error = answer.getMember(QStringLiteral("error"))) {
        SetError(QStringLiteral("Uploading Error: ") + error->getValue());
        return;
    }
    if (const JsonItem* path = answer.getMember(QStringLiteral("path"))) {
        // Goes by the path in the answer, not m_targetPath, so the link fits even if the service
        // stored the file under another name.
        GetShareLink(normalized(path->getValue()));
        return;
    }
    SetError(QStringLiteral("Can't upload image"));
}

void DropboxPublisher::GetShareLink(const QString& path)
{
    const QByteArray form = "access_token=" + QUrl::toPercentEncoding(m_token) + "&short_url=false";
    Send(FormRequest(Endpoint(QStringLiteral("api"), QStringLiteral("/1/shares/dropbox") + path, QString())), "POST",
         form);
    SetState(eGettingShareLink);
}

void DropboxPublisher::ReadShare(const QByteArray& body)
{
    JsonItem answer;
    if (!parseBody(body, answer)) {
        m_pendingFolders = 0;
    } else {
        // The file is up whatever comes back; Show is offered only for an
        // address on the service's own hosts.
        const QUrl url(answer.getMemberValue(QStringLiteral("url")));
        if (answer.getMember(QStringLiteral("url")) && IsOpenableAddress(url, m_endpoints))
            m_shareLink = url.toString();
    }
    // Reached with or without a link; SetState leaves the Show button hidden while m_shareLink is
    // empty.
    SetState(ePublished);
}

// Scales byte counts down to fit the int range of a progress bar. A size of 25000000 with offset
// 12000000 and 4000000 sent is divided once by ten and gives 1600000 of 2500000. The value is
// capped at the maximum.
DropboxProgressValue DropboxProgress(qint64 size, qint64 offset, qint64 sent)
{
    while (size > 8000000) {
        size /= 10;
        offset /= 10;
        sent /= 10;
    }
    return {int(size), int(qMin(size, offset + sent))};
}

void DropboxPublisher::OnUploadProgress(qint64 sent, qint64)
{
    // Qt counts the sent bytes from zero for each request, so the offset of the current chunk is
    // added to get the progress of the whole image.
    const DropboxProgressValue progress = DropboxProgress(m_uploadSize, m_uploadOffset, sent);
    if (m_form.progressBar->maximum() != progress.maximum)
        m_form.progressBar->setMaximum(progress.maximum);
    // Set after the maximum, because QProgressBar ignores a value outside its range.
    m_form.progressBar->setValue(progress.value);
}

void DropboxPublisher::OnEditPressed()
{
    // The address came from an answer, so it is checked again right before it is handed to the
    // desktop.
    if (!m_shareLink.isEmpty() && IsOpenableAddress(QUrl(m_shareLink), m_endpoints))
        QDesktopServices::openUrl(QUrl(m_shareLink));
}

void DropboxPublisher::OnSignOut()
{
    m_token = QString();
    // The next walk adds its folders to the existing root, so those of the old account have to be
    // gone by then.
    ResetTree();
    RemoveSettingValue(serviceName, QString());
    // With its cookies left, the sign-in page could carry on the old session instead of asking who
    // is signing in.
    for (const QString& domain : m_endpoints.cookieDomains)
        PurgeCookiesForDomain(domain);
    m_error.clear();
    SetState(eLoginNeeded);
}

} // namespace Publish
} // namespace Nuvel
