#include "publish/TwitterPublisher.h"

#include "publish/MultipartBody.h"

#include "publish/JsonItem.h"
#include "publish/OAuthTokenReply.h"
#include "publish/SignInBrowser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTextEdit>
#include <QUrlQuery>

namespace Nuvel {
namespace Publish {

namespace {

QString twitterText(const char* text)
{
    return QCoreApplication::translate("Nuvel::Publish", text);
}

const char* const kTwitterCallback = "http://localhost/sign-in-with-twitter/";

ServiceEndpoints twitterDefaults()
{
    ServiceEndpoints e;
    e.service = QStringLiteral("Twitter");
    e.urls.insert(QStringLiteral("api"), QUrl(QStringLiteral("https://api.twitter.com")));
    e.hosts = QStringList{QStringLiteral("twitter.com"), QStringLiteral("www.twitter.com")};
    e.cookieDomains = QStringList{QStringLiteral("twitter.com")};
    return e;
}

} // namespace

const char* const TwitterPublisher::Boundary = MultipartBody::kBoundary;

TwitterPublisher::TwitterPublisher(QWidget* parent) : PublishDialog(parent)
{
    serviceName = QStringLiteral("Twitter");
    setWindowTitle(twitterText("%1 Publishing").arg(serviceName));
    m_endpoints = LoadEndpoints(twitterDefaults());
    m_client = LoadClientCredentials(serviceName);

    authToken = GetSettingValue(serviceName, QStringLiteral("auth_token"), QString());
    authSecret = GetSettingValue(serviceName, QStringLiteral("auth_secret"), QString());
    QSettings* settings = GetSettings();
    settings->beginGroup(serviceName);
    charactersReserved = settings->value(QStringLiteral("characters_reserved"), 25).toInt();
    sizeLimit = settings->value(QStringLiteral("size_limit"), QSize(0, 0)).toSize();
    settings->endGroup();

    connect(webView, &SignInBrowser::callbackReached, this, &TwitterPublisher::OnCallback);
    SetState(eCheckingLogin);
}

TwitterPublisher::~TwitterPublisher() = default;

QString TwitterPublisher::GetAuthCallback() const
{
    return QString::fromLatin1(kTwitterCallback);
}

QString TwitterPublisher::apiUrl(const QString& path) const
{
    return AppendPath(m_endpoints.url(QStringLiteral("api")), path).toString();
}

QByteArray TwitterPublisher::GetOAuthHeader(OAuthParams& list, const QString& url, const QString& method,
                                            bool withCallback, bool withToken, const OAuthRequestValues& fixed) const
{
    OAuthClient client;
    client.consumerKey = m_client.id;
    client.consumerSecret = m_client.secret;
    client.callback = GetAuthCallback();
    client.token = authToken.toUtf8();
    client.tokenSecret = authSecret.toUtf8();
    client.encodeKeyTokenTimestamp = false;
    client.headerOnlyOAuthPairs = false;
    return OAuthHeader(client, list, url, method, withCallback, withToken, fixed);
}

void TwitterPublisher::SendSigned(const QString& path, const QByteArray& method, bool withCallback, bool withToken,
                                  const QByteArray& body)
{
    const QString url = apiUrl(path);
    QNetworkRequest request{QUrl(url)};
    if (method == "POST")
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded");
    OAuthParams list;
    request.setRawHeader("Authorization",
                         GetOAuthHeader(list, url, QString::fromLatin1(method), withCallback, withToken));
    Send(request, method, body);
}

void TwitterPublisher::SetState(const ePublisherState& s)
{
    m_state = s;
    PublishForm& f = m_form;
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
    f.comboLabel->setVisible(false);
    f.albumCheckBox->setVisible(false);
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
        text = twitterText("Preparing image...");
        break;
    case eLoginNeeded:
        if (errorText.isEmpty()) {
            text = twitterText("Press 'Login' to log in %1").arg(serviceName);
        } else {
            text = twitterText("An error occurred!");
            if (!failureText.isEmpty())
                text += QLatin1Char('\n') + failureText;
        }
        break;
    case eReady:
        text = twitterText("Write something:");
        break;
    case eUploading:
        text = twitterText("Uploading...");
        break;
    case ePublished:
        text = twitterText("Image published. Press 'Show' to check it out");
        break;
    default:
        text = twitterText("Connecting...");
        break;
    }
    f.textLabel->setText(text);
}

void TwitterPublisher::SetError(const QString& text)
{
    errorText = text;
    SetState(eLoginNeeded);
}

void TwitterPublisher::OnShowBegins()
{
    if (sizeLimit.width() >= 1 && sizeLimit.height() >= 1)
        StartSaving();
    OnLoginPressed();
}

void TwitterPublisher::OnLoginPressed()
{
    errorText.clear();
    failureText.clear();
    SendSigned(QStringLiteral("/1.1/account/verify_credentials.json"), "GET", false, true);
    SetState(eCheckingLogin);
}

void TwitterPublisher::StartSignIn()
{
    authSecret.clear();
    SendSigned(QStringLiteral("/oauth/request_token"), "POST", true, false);
    SetState(eGettingRequestToken);
}

void TwitterPublisher::GetAccessToken()
{
    // The verifier goes in the body only; it is not part of the signature.
    SendSigned(QStringLiteral("/oauth/access_token"), "POST", true, true, "oauth_verifier=" + verifier.toUtf8());
    SetState(eGettingAccessToken);
}

void TwitterPublisher::RetrieveUsername(const QString& json)
{
    JsonItem item;
    if (!item.Parse(json))
        return;
    const JsonItem* name = item.getMember(QStringLiteral("name"));
    if (!name || name->GetType() != JsonItem::String)
        return;
    m_form.usernameLabel->setText(twitterText("You've signed in as ") + QLatin1Char(' ') +
                                  UnescapeUtf8(name->getValue()));
}

void TwitterPublisher::OnCallback(const QUrl& url)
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

void TwitterPublisher::OnReplyFinished(QNetworkReply* reply)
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
    // network, cancelled) ends the step with its reason; only the
    // configuration is not needed to go on (it falls back below).
    if (status == 0 && m_state != eGettingConfiguration) {
        const QString failure = ReplyFailure(reply);
        switch (m_state) {
        case eCheckingLogin:
        case eGettingRequestToken:
        case eGettingAccessToken:
        case eUploading:
            failureText = failure;
            SetError(failure.isEmpty() ? QStringLiteral("No reply") : failure);
            return;
        default:
            return;
        }
    }

    switch (m_state) {
    case eCheckingLogin:
        if (status == 200) {
            RetrieveUsername(text);
            QSettings* settings = GetSettings();
            settings->beginGroup(serviceName);
            const QDate last = settings->value(QStringLiteral("last_update")).toDate();
            settings->endGroup();
            if (last == QDate::currentDate()) {
                SetState(eReady);
            } else {
                SendSigned(QStringLiteral("/1.1/help/configuration.json"), "GET", false, true);
                SetState(eGettingConfiguration);
            }
        } else {
            StartSignIn();
        }
        break;
    case eGettingConfiguration: {
        const bool hadLimit = sizeLimit.width() >= 1 && sizeLimit.height() >= 1;
        JsonItem item;
        if (status == 200 && item.Parse(text)) {
            charactersReserved = item.getMemberValue(QStringLiteral("characters_reserved_per_media")).toInt();
            const JsonItem* sizes = item.getMember(QStringLiteral("photo_sizes"));
            const JsonItem* large = sizes ? sizes->getMember(QStringLiteral("large")) : nullptr;
            if (large)
                sizeLimit = QSize(large->getMemberValue(QStringLiteral("w")).toInt(),
                                  large->getMemberValue(QStringLiteral("h")).toInt());
            if (charactersReserved != 0 && sizeLimit.width() > 0 && sizeLimit.height() > 0) {
                QSettings* settings = GetSettings();
                settings->beginGroup(serviceName);
                settings->setValue(QStringLiteral("characters_reserved"), charactersReserved);
                settings->setValue(QStringLiteral("size_limit"), sizeLimit);
                settings->setValue(QStringLiteral("last_update"), QDate::currentDate());
                settings->endGroup();
            }
        }
        if (!hadLimit) {
            if (sizeLimit.width() < 1 || sizeLimit.height() < 1)
                sizeLimit = QSize(1024, 2048);
            StartSaving();
        }
        SetState(eReady);
        break;
    }
    case eGettingRequestToken:
        if (status == 200)
            ReadOAuthTokenReply(text, authToken, authSecret);
        if (status != 200 || authToken.isEmpty()) {
            SetError(QStringLiteral("Can't get token"));
        } else {
            QUrl page = AppendPath(m_endpoints.url(QStringLiteral("api")), QStringLiteral("/oauth/authenticate"));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("oauth_token"), authToken);
            page.setQuery(query);
            webView->setCallback(QUrl(GetAuthCallback()));
            QStringList allowed = m_endpoints.hosts;
            allowed.append(m_endpoints.url(QStringLiteral("api")).host());
            webView->setAllowedHosts(allowed);
            webView->load(page);
            SetState(eAuthorizing);
        }
        break;
    case eGettingAccessToken:
        if (status == 200)
            ReadOAuthTokenReply(text, authToken, authSecret);
        if (status != 200 || authToken.isEmpty() || authSecret.isEmpty()) {
            SetError(QStringLiteral("Can't get access token"));
        } else {
            PutSettingValue(serviceName, QStringLiteral("auth_token"), authToken);
            PutSettingValue(serviceName, QStringLiteral("auth_secret"), authSecret);
            OnLoginPressed();
        }
        break;
    case eUploading:
        if (status == 200) {
            JsonItem item;
            if (item.Parse(text)) {
                const JsonItem* entities = item.getMember(QStringLiteral("entities"));
                const JsonItem* media = entities ? entities->getMember(QStringLiteral("media")) : nullptr;
                const JsonItem* first = media && media->GetType() == JsonItem::Array ? media->getItem(0) : nullptr;
                const JsonItem* expanded = first ? first->getMember(QStringLiteral("expanded_url")) : nullptr;
                if (expanded) {
                    QString value = expanded->getValue();
                    const int cut = value.indexOf(QLatin1String("\\/photo"));
                    if (cut >= 0)
                        value.truncate(cut);
                    value.replace(QLatin1String("\\/"), QLatin1String("/"));
                    // Only a page of the service itself is offered; its
                    // pages are served over https.
                    QUrl url(value, QUrl::StrictMode);
                    if (!m_endpoints.testMode && url.scheme() == QLatin1String("http"))
                        url.setScheme(QStringLiteral("https"));
                    if (IsOpenableAddress(url, m_endpoints))
                        publishedLink = url.toString();
                }
            }
            SetState(ePublished);
        } else {
            SetError(QStringLiteral("Can't upload image"));
        }
        break;
    default:
        break;
    }
}

QString TwitterPublisher::FitStatus(const QString& status, int charactersReserved)
{
    const int limit = 140 - charactersReserved;
    if (status.size() <= limit)
        return status;
    return status.left(qMax(0, limit - 3)) + QStringLiteral("...");
}

QByteArray TwitterPublisher::StatusBody(const QString& status, const QString& fileName, const QByteArray& bytes)
{
    MultipartBody body(Boundary);
    body.addField("status", status.toUtf8());
    body.addFile("media[]", fileName, "application/octet-stream", bytes);
    return body.body();
}

void TwitterPublisher::OnUploadPressed()
{
    SetState(ePreparing);
    if (!WaitSaving()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString status = FitStatus(m_form.textEdit->toPlainText(), charactersReserved);
    // The builder keeps the file name's field whole (MultipartBody.h).
    const QString base = fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName;
    const QByteArray body = StatusBody(status, base + QLatin1Char('.') + fileExtension, imageBytes);

    const QString url = apiUrl(QStringLiteral("/1.1/statuses/update_with_media.json"));
    OAuthParams list;
    const QByteArray authorization = GetOAuthHeader(list, url, QStringLiteral("POST"), false, true);
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Content-Type", MultipartBody(Boundary).contentType());
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    request.setRawHeader("Authorization", authorization);
    QNetworkReply* reply = Send(request, "POST", body);
    connect(reply, &QNetworkReply::uploadProgress, this, &TwitterPublisher::OnUploadProgress);
    m_form.progressBar->setValue(0);
    SetState(eUploading);
}

void TwitterPublisher::OnEditPressed()
{
    if (!publishedLink.isEmpty())
        QDesktopServices::openUrl(QUrl(publishedLink));
}

void TwitterPublisher::OnSignOut()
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
