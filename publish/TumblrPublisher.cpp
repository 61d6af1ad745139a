#include "publish/TumblrPublisher.h"

#include "gui/NuvelComboBox.h"
#include "publish/JsonItem.h"
#include "publish/OAuthTokenReply.h"
#include "publish/SignInBrowser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QRegularExpression>
#include <QUrlQuery>

namespace Nuvel {
namespace Publish {

namespace {

QString tumblrText(const char* text)
{
    return QCoreApplication::translate("Nuvel::Publish", text);
}

const char* const kTumblrCallback = "http://localhost/sign-in-with-tumblr/";

ServiceEndpoints tumblrDefaults()
{
    ServiceEndpoints e;
    e.service = QStringLiteral("Tumblr");
    e.urls.insert(QStringLiteral("api"), QUrl(QStringLiteral("https://api.tumblr.com")));
    e.urls.insert(QStringLiteral("web"), QUrl(QStringLiteral("https://www.tumblr.com")));
    e.hosts = QStringList{QStringLiteral("www.tumblr.com"), QStringLiteral("tumblr.com")};
    e.cookieDomains = QStringList{QStringLiteral("tumblr.com")};
    return e;
}

} // namespace

TumblrPublisher::TumblrPublisher(QWidget* parent) : PublishDialog(parent)
{
    serviceName = QStringLiteral("Tumblr");
    setWindowTitle(tumblrText("%1 Publishing").arg(serviceName));
    m_endpoints = LoadEndpoints(tumblrDefaults());
    m_client = LoadClientCredentials(serviceName);
    authToken = GetSettingValue(serviceName, QStringLiteral("auth_token"), QString());
    authSecret = GetSettingValue(serviceName, QStringLiteral("auth_secret"), QString());
    lastBlog = GetSettingValue(serviceName, QStringLiteral("last_blog"), QString());
    connect(webView, &SignInBrowser::callbackReached, this, &TumblrPublisher::OnCallback);
    SetState(eCheckingLogin);
}

TumblrPublisher::~TumblrPublisher() = default;

QString TumblrPublisher::GetAuthCallback() const
{
    return QString::fromLatin1(kTumblrCallback);
}

QUrl TumblrPublisher::endpoint(const QString& name, const QString& path) const
{
    return AppendPath(m_endpoints.url(name), path);
}

QByteArray TumblrPublisher::GetOAuthHeader(OAuthParams& list, const QString& url, const QString& method,
                                           bool withCallback, bool withToken, const OAuthRequestValues& fixed) const
{
    OAuthClient client;
    client.consumerKey = m_client.id;
    client.consumerSecret = m_client.secret;
    client.callback = GetAuthCallback();
    client.token = authToken.toUtf8();
    client.tokenSecret = authSecret.toUtf8();
    client.encodeKeyTokenTimestamp = true;
    client.headerOnlyOAuthPairs = true;
    return OAuthHeader(client, list, url, method, withCallback, withToken, fixed);
}

void TumblrPublisher::SetState(const ePublisherState& s)
{
    m_state = s;
    PublishForm& f = m_form;
    const bool withBlogs = s == eReady && !blogs.isEmpty();
    f.btnLogin->setVisible(s == eLoginNeeded);
    f.btnUpload->setVisible(s == eReady);
    f.btnEdit->setVisible(s == ePublished && !publishedLink.isEmpty());
    f.btnFinish->setVisible(s == ePublished);
    f.btnCancel->setVisible(s != ePublished);
    f.progressBar->setVisible(s == ePreparing || s == eUploading);
    f.textEdit->setVisible(s == eReady);
    f.textLabel->setVisible(s != eAuthorizing);
    f.pixmapLabel->setVisible(s == eReady);
    f.usernameLabel->setVisible(s == eReady);
    f.btnSignOut->setVisible(s == eReady);
    f.comboLabel->setVisible(withBlogs);
    f.comboBox->setVisible(withBlogs);
    f.albumCheckBox->setVisible(false);
    if (withBlogs) {
        f.comboLabel->setText(tumblrText("Select Blog:"));
        f.comboBox->clear();
        for (const QString& blog : blogs)
            f.comboBox->addItem(blog);
        const int index = blogs.indexOf(lastBlog);
        f.comboBox->setCurrentIndex(index >= 0 ? index : 0);
    }
    if (s == eReady)
        resize(450, 280);
    else if (s == eAuthorizing)
        resize(1024, 700);
    else
        resize(300, 100);
    SetWebView(s == eAuthorizing);

    QString text;
    switch (s) {
    case ePreparing:
        text = tumblrText("Preparing image...");
        break;
    case eLoginNeeded:
        if (errorText.isEmpty()) {
            text = tumblrText("Press 'Login' to log in %1").arg(serviceName);
        } else {
            text = tumblrText("An error occurred!");
            if (!failureText.isEmpty())
                text += QLatin1Char('\n') + failureText;
        }
        break;
    case eReady:
        text = tumblrText("Write something:");
        break;
    case eUploading:
        text = tumblrText("Uploading...");
        break;
    case ePublished:
        text = tumblrText("Image published. Press 'Show' to check it out");
        break;
    default:
        text = tumblrText("Connecting...");
        break;
    }
    f.textLabel->setText(text);
}

void TumblrPublisher::SetError(const QString& text)
{
    errorText = text;
    SetState(eLoginNeeded);
}

void TumblrPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

void TumblrPublisher::SendUserInfo()
{
    const QUrl url = endpoint(QStringLiteral("api"), QStringLiteral("/v2/user/info"));
    QNetworkRequest request(url);
    OAuthParams list;
    request.setRawHeader("Authorization", GetOAuthHeader(list, url.toString(), QStringLiteral("GET"), false, true));
    Send(request, "GET");
}

void TumblrPublisher::OnLoginPressed()
{
    errorText.clear();
    failureText.clear();
    SendUserInfo();
    SetState(eCheckingLogin);
}

void TumblrPublisher::GetAccessToken()
{
    const QByteArray encoded = OAuthEncode(verifier);
    const QUrl url = endpoint(QStringLiteral("web"), QStringLiteral("/oauth/access_token"));
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    OAuthParams list{{QStringLiteral("oauth_verifier"), encoded}};
    request.setRawHeader("Authorization", GetOAuthHeader(list, url.toString(), QStringLiteral("POST"), false, true));
    Send(request, "POST", "oauth_verifier=" + encoded);
    SetState(eGettingAccessToken);
}

bool TumblrPublisher::ReadBlogs(const QString& json, QStringList& list, QString* name)
{
    JsonItem root;
    if (!root.Parse(json))
        return false;
    list.clear();
    const JsonItem* response = root.getMember(QStringLiteral("response"));
    const JsonItem* user = response ? response->getMember(QStringLiteral("user")) : nullptr;
    if (!user)
        return true;
    if (name)
        *name = UnescapeUtf8(user->getMemberValue(QStringLiteral("name")));
    const JsonItem* entries = user->getMember(QStringLiteral("blogs"));
    if (!entries)
        return true;
    const QString slashes = QStringLiteral("\\/\\/");
    for (int i = 0; i < entries->getItemsNumber(); ++i) {
        const JsonItem* entry = entries->getItem(i);
        if (!entry)
            continue;
        QString url = entry->getMemberValue(QStringLiteral("url"));
        const int at = url.indexOf(slashes);
        if (at >= 0)
            url = url.mid(at + slashes.size());
        url.chop(2);
        // A blog is named by its host; anything else would reshape the
        // post's address.
        static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*$"));
        if (host.match(url).hasMatch())
            list.append(url);
    }
    return true;
}

void TumblrPublisher::RetrieveUserdata(const QString& json)
{
    QString name;
    QStringList list;
    if (!ReadBlogs(json, list, &name))
        return;
    blogs = list;
    JsonItem root;
    root.Parse(json);
    const JsonItem* response = root.getMember(QStringLiteral("response"));
    if (response && response->getMember(QStringLiteral("user")))
        m_form.usernameLabel->setText(tumblrText("You've signed in as ") + QLatin1Char(' ') + name);
}

void TumblrPublisher::OnCallback(const QUrl& url)
{
    if (m_state != eAuthorizing)
        return;
    webView->stop();
    verifier.clear();
    QString token;
    const QUrlQuery query(url);
    for (const auto& item : query.queryItems(QUrl::FullyDecoded)) {
        if (item.first == QLatin1String("oauth_token"))
            token = item.second;
        else if (item.first == QLatin1String("oauth_verifier"))
            verifier = item.second;
    }
    // The callback must belong to this sign-in: it names our request token.
    if (verifier.isEmpty() || token.isEmpty() || token != authToken) {
        verifier.clear();
        SetError(QStringLiteral("Can't get token"));
        return;
    }
    GetAccessToken();
}

void TumblrPublisher::OnReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != currentReply)
        return;
    currentReply = nullptr; // deleted soon; a new request replaces it
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray data = reply->readAll();
    const int zero = data.indexOf('\0');
    const QString text = QString::fromLatin1(zero >= 0 ? data.left(zero) : data);

    // A reply that never arrived (timeout, too large, TLS refused, no
    // network, cancelled) ends the step with its reason.
    if (status == 0) {
        if (m_state == eCheckingLogin || m_state == eGettingRequestToken || m_state == eGettingAccessToken ||
            m_state == eGettingUserInfo || m_state == eUploading) {
            const QString failure = ReplyFailure(reply);
            failureText = failure;
            SetError(failure.isEmpty() ? QStringLiteral("No reply") : failure);
        }
        return;
    }

    switch (m_state) {
    case eCheckingLogin:
        if (status == 200) {
            RetrieveUserdata(text);
            if (blogs.isEmpty())
                SetError(QStringLiteral("No blogs aviable"));
            else
                SetState(eReady);
        } else {
            authSecret.clear();
            const QUrl url = endpoint(QStringLiteral("web"), QStringLiteral("/oauth/request_token/"));
            QNetworkRequest request(url);
            request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
            OAuthParams list;
            request.setRawHeader("Authorization",
                                 GetOAuthHeader(list, url.toString(), QStringLiteral("POST"), true, false));
            Send(request, "POST", QByteArray());
            SetState(eGettingRequestToken);
        }
        break;
    case eGettingRequestToken:
        if (status == 200)
            ReadOAuthTokenReply(text, authToken, authSecret);
        if (status != 200 || authToken.isEmpty()) {
            SetError(QStringLiteral("Can't get token"));
        } else {
            QUrl page = endpoint(QStringLiteral("web"), QStringLiteral("/oauth/authorize"));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("oauth_token"), authToken);
            page.setQuery(query);
            webView->setCallback(QUrl(GetAuthCallback()));
            QStringList allowed = m_endpoints.hosts;
            allowed.append(m_endpoints.url(QStringLiteral("web")).host());
            webView->setAllowedHosts(allowed);
            webView->load(page);
            SetState(eAuthorizing);
        }
        break;
    case eGettingAccessToken:
        if (status == 200)
            ReadOAuthTokenReply(text, authToken, authSecret);
        if (status != 200 || authToken.isEmpty() || authSecret.isEmpty()) {
            SetError(QStringLiteral("Can't get auth token"));
        } else {
            PutSettingValue(serviceName, QStringLiteral("auth_token"), authToken);
            PutSettingValue(serviceName, QStringLiteral("auth_secret"), authSecret);
            SendUserInfo();
            SetState(eGettingUserInfo);
        }
        break;
    case eGettingUserInfo:
        RetrieveUserdata(text);
        if (blogs.isEmpty())
            SetError(QStringLiteral("No blogs avilable"));
        else
            SetState(eReady);
        break;
    case eUploading:
        if (status != 201) {
            SetError(QStringLiteral("Can't upload image"));
            break;
        }
        {
            JsonItem root;
            const JsonItem* response = root.Parse(text) ? root.getMember(QStringLiteral("response")) : nullptr;
            if (response) {
                const QString id = response->getMemberValue(QStringLiteral("id"));
                const QString blog = m_form.comboBox->currentText();
                QString link = (m_endpoints.testMode ? QStringLiteral("http://") : QStringLiteral("https://")) + blog +
                               QStringLiteral("/post/") + id;
                link.replace(QLatin1String("\\/"), QLatin1String("/"));
                // Only the chosen blog's own post page is offered.
                ServiceEndpoints blogHosts = m_endpoints;
                blogHosts.hosts = QStringList{blog};
                const QUrl url(link, QUrl::StrictMode);
                if (!blog.isEmpty() && url.path() == QStringLiteral("/post/") + id &&
                    IsOpenableAddress(url, blogHosts))
                    publishedLink = url.toString();
            }
        }
        SetState(ePublished);
        break;
    default:
        break;
    }
}

void TumblrPublisher::OnUploadPressed()
{
    SetState(ePreparing);
    if (!WaitSaving()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    if (blogs.isEmpty()) {
        SetError(QStringLiteral("No blogs available for posting"));
        return;
    }
    const QString blog = m_form.comboBox->currentText();
    PutSettingValue(serviceName, QStringLiteral("last_blog"), blog);
    const QUrl url = endpoint(QStringLiteral("api"), QStringLiteral("/v2/blog/") + blog + QStringLiteral("/post"));
    const QByteArray caption = OAuthEncode(m_form.textEdit->toPlainText());
    const QByteArray type = OAuthEncode(QByteArray("photo"));
    const QByteArray data = OAuthEncode(imageBytes);
    if (data.size() > MaxEncodedData) {
        SetError(QStringLiteral("url-encoded image data is too big"));
        return;
    }
    OAuthParams list{{QStringLiteral("type"), type}, {QStringLiteral("caption"), caption}, {QStringLiteral("data"), data}};
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", GetOAuthHeader(list, url.toString(), QStringLiteral("POST"), false, true));
    request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    const QByteArray body = "type=" + type + "&caption=" + caption + "&data=" + data;
    QNetworkReply* reply = Send(request, "POST", body);
    connect(reply, &QNetworkReply::uploadProgress, this, &TumblrPublisher::OnUploadProgress);
    m_form.progressBar->setValue(0);
    SetState(eUploading);
}

void TumblrPublisher::OnEditPressed()
{
    if (!publishedLink.isEmpty())
        QDesktopServices::openUrl(QUrl(publishedLink));
}

void TumblrPublisher::OnSignOut()
{
    authToken.clear();
    authSecret.clear();
    verifier.clear();
    RemoveSettingValue(serviceName, QString());
    for (const QString& domain : m_endpoints.cookieDomains)
        PurgeCookiesForDomain(domain);
    SetState(eLoginNeeded);
}

} // namespace Publish
} // namespace Nuvel
