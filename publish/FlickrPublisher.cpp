#include "publish/FlickrPublisher.h"

#include "publish/MultipartBody.h"

#include "publish/SignInBrowser.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QUrlQuery>
#include <QXmlStreamReader>

#include <algorithm>

namespace Nuvel {
namespace Publish {

namespace {

QString flickrText(const char* text)
{
    return QCoreApplication::translate("Nuvel::Publish", text);
}

const QString kService = QStringLiteral("Flickr");

ServiceEndpoints flickrDefaults()
{
    ServiceEndpoints defaults;
    defaults.service = kService;
    defaults.urls = {
        { QStringLiteral("rest"), QUrl(QStringLiteral("https://api.flickr.com/services/rest/")) },
        { QStringLiteral("upload"), QUrl(QStringLiteral("https://up.flickr.com/services/upload/")) },
        { QStringLiteral("auth"), QUrl(QStringLiteral("https://www.flickr.com/services/auth/")) },
        { QStringLiteral("edit"), QUrl(QStringLiteral("https://www.flickr.com/photos/upload/edit/")) },
        { QStringLiteral("callback"), QUrl(QStringLiteral("https://www.nuvel.com/flickr/callback")) },
        { QStringLiteral("maker"), QUrl(QStringLiteral("https://www.nuvel.com/")) },
    };
    defaults.hosts = QStringList { QStringLiteral("www.flickr.com"), QStringLiteral("login.yahoo.com") };
    defaults.cookieDomains = QStringList { QStringLiteral(".yahoo.com"), QStringLiteral(".flickr.com") };
    return defaults;
}

// The parts of a service answer this publisher reads: "rsp"'s status and
// the texts and attributes below it by path ("rsp/auth/token",
// "rsp/auth/user@username"); the first occurrence of each counts.
struct FlickrAnswer {
    bool parsed = false;
    QString error;
    QHash<QString, QString> values;
    bool ok() const { return values.value(QStringLiteral("rsp@stat")) == QLatin1String("ok"); }
    QString value(const char* path) const { return values.value(QLatin1String(path)); }
};

FlickrAnswer readAnswer(const QByteArray& body)
{
    FlickrAnswer answer;
    const int zero = body.indexOf('\0');
    QXmlStreamReader xml(zero >= 0 ? body.left(zero) : body);
    QStringList path;
    bool sawRoot = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (path.size() > 32) {
                xml.raiseError(QStringLiteral("Too deeply nested"));
                break;
            }
            path.append(xml.name().toString());
            const QString where = path.join(QLatin1Char('/'));
            if (path.size() == 1)
                sawRoot = true;
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const QString key = where + QLatin1Char('@') + attribute.name().toString();
                if (!answer.values.contains(key))
                    answer.values.insert(key, attribute.value().toString());
            }
        } else if (token == QXmlStreamReader::Characters && !path.isEmpty()) {
            const QString where = path.join(QLatin1Char('/'));
            answer.values[where] += xml.text().toString();
        } else if (token == QXmlStreamReader::EndElement && !path.isEmpty()) {
            path.removeLast();
        }
    }
    if (!xml.hasError() && !sawRoot)
        xml.raiseError(QStringLiteral("Document is empty"));
    if (xml.hasError()) {
        answer.error = QStringLiteral("XML Syntax error line %1, column %2:\n")
                           .arg(xml.lineNumber())
                           .arg(xml.columnNumber())
            + xml.errorString();
        return answer;
    }
    for (auto it = answer.values.begin(); it != answer.values.end(); ++it)
        if (!it.key().contains(QLatin1Char('@')))
            it.value() = it.value().trimmed();
    answer.parsed = true;
    return answer;
}

int statusOf(QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

const char* const FlickrPublisher::kBoundary = MultipartBody::kBoundary;

FlickrPublisher::FlickrPublisher(QWidget* parent)
    : PublishDialog(parent)
{
    serviceName = kService;
    setWindowTitle(flickrText("%1 Publishing").arg(serviceName));
    m_endpoints = LoadEndpoints(flickrDefaults());
    m_client = LoadClientCredentials(serviceName);
    m_form.copyrightLabel->setText(
        flickrText("This product uses the Flickr API but is not endorsed or certified by Flickr."));
    m_form.copyrightLabel->setWordWrap(true);
    connect(webView, &SignInBrowser::callbackReached, this, &FlickrPublisher::OnCallback);
    connect(webView, &SignInBrowser::externalLinkRequested, this, &FlickrPublisher::OnExternalLink);
    SetState(eCheckingToken);
}

FlickrPublisher::~FlickrPublisher() = default;

QString FlickrPublisher::CalcApiSig(ParamList& params, const QString& secret)
{
    std::sort(params.begin(), params.end(), [](const Param& a, const Param& b) {
        const int names = QString::compare(a.first, b.first, Qt::CaseSensitive);
        return names != 0 ? names < 0 : QString::compare(a.second, b.second, Qt::CaseSensitive) < 0;
    });
    QString text = secret;
    for (const Param& param : params)
        text += param.first + param.second;
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString FlickrPublisher::GetParamStr(ParamList& params, const QString& secret)
{
    const QString signature = CalcApiSig(params, secret);
    params.append({ QStringLiteral("api_sig"), signature });
    QStringList pairs;
    for (const Param& param : params)
        pairs.append(param.first + QLatin1Char('=') + param.second);
    return pairs.join(QLatin1Char('&'));
}

QByteArray FlickrPublisher::UploadBody(const QString& title, const QString& description,
    const QString& apiKey, const QString& authToken, const QString& apiSig, const QString& format,
    const QByteArray& imageBytes)
{
    MultipartBody body(kBoundary);
    body.addField("title", title.toUtf8());
    body.addField("description", description.toUtf8());
    body.addField("api_key", apiKey.toUtf8());
    body.addField("auth_token", authToken.toUtf8());
    body.addField("api_sig", apiSig.toUtf8());
    body.addFile("photo", title + QLatin1Char('.') + format, "image/" + MultipartBody::headerText(format), imageBytes);
    return body.body();
}

void FlickrPublisher::SetState(ePublisherState state)
{
    m_state = state;
    const auto in = [state](std::initializer_list<ePublisherState> states) {
        return std::find(states.begin(), states.end(), state) != states.end();
    };
    m_form.btnLogin->setVisible(state == eLoginNeeded);
    m_form.btnUpload->setVisible(state == eReady);
    m_form.btnEdit->setVisible(state == ePublished);
    m_form.btnFinish->setVisible(state == ePublished);
    m_form.btnCancel->setVisible(state != ePublished);
    m_form.progressBar->setVisible(in({ ePreparing, eUploading }));
    for (QWidget* widget :
        { static_cast<QWidget*>(m_form.textEdit), static_cast<QWidget*>(m_form.pixmapLabel),
            static_cast<QWidget*>(m_form.usernameLabel), static_cast<QWidget*>(m_form.btnSignOut),
            static_cast<QWidget*>(m_form.logoLabel), static_cast<QWidget*>(m_form.copyrightLabel) })
        widget->setVisible(state == eReady);
    m_form.textLabel->setVisible(state != eWebAuth);

    switch (state) {
    case ePreparing:
        m_form.textLabel->setText(flickrText("Preparing image..."));
        break;
    case eLoginNeeded:
        m_form.textLabel->setText(m_errorText.isEmpty()
                ? flickrText("Press 'Login' to log in %1").arg(serviceName)
                : flickrText("An error occurred!"));
        break;
    case eCheckingToken:
    case eGettingFrob:
    case eGettingToken:
        m_form.textLabel->setText(flickrText("Connecting..."));
        break;
    case eWebAuth:
        break;
    case eReady:
        m_form.textLabel->setText(flickrText("Write something:"));
        break;
    case eUploading:
        m_form.textLabel->setText(flickrText("Uploading..."));
        break;
    case ePublished:
        m_form.textLabel->setText(flickrText("Image published. Press 'Show' to check it out"));
        break;
    }
    m_form.textLabel->setToolTip(state == eLoginNeeded ? m_errorText : QString());

    if (state == eWebAuth)
        resize(1024, 700);
    else if (state == eReady)
        resize(450, 310);
    else
        resize(300, 100);
    SetWebView(state == eWebAuth);
}

void FlickrPublisher::SetError(const QString& text)
{
    m_errorText = text;
    webView->stop();
    SetState(eLoginNeeded);
}

void FlickrPublisher::OnShowBegins()
{
    StartSaving();
    OnLoginPressed();
}

void FlickrPublisher::PostRest(ParamList params, ePublisherState next)
{
    QNetworkRequest request(m_endpoints.url(QStringLiteral("rest")));
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    const QString text = GetParamStr(params, QString::fromUtf8(m_client.secret));
    Send(request, "POST", text.toUtf8());
    SetState(next);
}

void FlickrPublisher::OnLoginPressed()
{
    m_errorText.clear();
    if (m_client.id.isEmpty() || m_client.secret.isEmpty()) {
        SetError(QStringLiteral("The Flickr client registration is not set"));
        return;
    }
    m_authToken = GetSettingValue(serviceName, QStringLiteral("auth_token"), QString());
    PostRest({ { QStringLiteral("method"), QStringLiteral("flickr.auth.checkToken") },
                 { QStringLiteral("auth_token"), m_authToken },
                 { QStringLiteral("api_key"), QString::fromUtf8(m_client.id) } },
        eCheckingToken);
}

void FlickrPublisher::ExchangeFrob()
{
    PostRest({ { QStringLiteral("method"), QStringLiteral("flickr.auth.getToken") },
                 { QStringLiteral("api_key"), QString::fromUtf8(m_client.id) },
                 { QStringLiteral("frob"), m_frob } },
        eGettingToken);
}

void FlickrPublisher::ShowUserName(const QString& name)
{
    m_form.usernameLabel->setText(flickrText("You've signed in as ") + QLatin1Char(' ') + name);
}

void FlickrPublisher::OnReplyFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != currentReply)
        return; // a superseded reply
    currentReply = nullptr;
    if (m_state != eCheckingToken && m_state != eGettingFrob && m_state != eGettingToken
        && m_state != eUploading)
        return;

    // A reply that never got an answer, stalled, grew too large or was
    // cancelled ends the share with the reason.
    const int status = statusOf(reply);
    const QString failure = ReplyFailure(reply);
    if (status == 0 || (reply->error() < QNetworkReply::ContentAccessDenied && !failure.isEmpty())) {
        SetError(failure);
        return;
    }
    const QByteArray body = reply->readAll();
    const FlickrAnswer answer = readAnswer(body);

    switch (m_state) {
    case eCheckingToken:
        if (!answer.parsed) {
            SetError(answer.error);
        } else if (answer.ok()) {
            ShowUserName(answer.value("rsp/auth/user@username"));
            SetState(eReady);
        } else {
            // The stored token is not (or no longer) valid: sign in anew.
            RemoveSettingValue(serviceName, QStringLiteral("auth_token"));
            PostRest({ { QStringLiteral("method"), QStringLiteral("flickr.auth.getFrob") },
                         { QStringLiteral("api_key"), QString::fromUtf8(m_client.id) } },
                eGettingFrob);
        }
        break;
    case eGettingFrob: {
        m_frob.clear();
        if (status != 200) {
            SetError(QStringLiteral("Can't get frob"));
            break;
        }
        if (!answer.parsed) {
            SetError(answer.error);
            break;
        }
        if (!answer.ok() || answer.value("rsp/frob").isEmpty()) {
            SetError(QStringLiteral("Can't get frob"));
            break;
        }
        m_frob = answer.value("rsp/frob");
        ParamList params = { { QStringLiteral("api_key"), QString::fromUtf8(m_client.id) },
            { QStringLiteral("perms"), QStringLiteral("write") }, { QStringLiteral("frob"), m_frob } };
        QUrl auth = m_endpoints.url(QStringLiteral("auth"));
        QUrlQuery query;
        const QString signature = CalcApiSig(params, QString::fromUtf8(m_client.secret));
        for (const Param& param : params)
            query.addQueryItem(param.first, QString::fromLatin1(QUrl::toPercentEncoding(param.second)));
        query.addQueryItem(QStringLiteral("api_sig"), signature);
        auth.setQuery(query);
        QStringList hosts = m_endpoints.hosts;
        hosts.append(auth.host());
        hosts.append(m_endpoints.url(QStringLiteral("callback")).host());
        webView->setCallback(m_endpoints.url(QStringLiteral("callback")));
        webView->setAllowedHosts(hosts);
        SetState(eWebAuth);
        webView->load(auth);
        break;
    }
    case eGettingToken: {
        if (status != 200) {
            SetError(QStringLiteral("Can't get token"));
            break;
        }
        m_authToken.clear();
        if (!answer.parsed) {
            SetError(answer.error);
            break;
        }
        if (!answer.ok()) {
            SetError(QStringLiteral("Can't get token"));
            break;
        }
        m_authToken = answer.value("rsp/auth/token");
        const QString user = answer.value("rsp/auth/user@username");
        if (!user.isEmpty())
            ShowUserName(user);
        if (m_authToken.isEmpty()) {
            SetError(QStringLiteral("Can't get token"));
            break;
        }
        m_frob.clear();
        PutSettingValue(serviceName, QStringLiteral("auth_token"), m_authToken);
        SetState(eReady);
        break;
    }
    case eUploading: {
        if (status != 200) {
            SetError(QStringLiteral("Can't upload image"));
            break;
        }
        m_showAddress.clear();
        if (!answer.parsed) {
            SetError(answer.error);
            break;
        }
        if (!answer.ok()) {
            SetError(QStringLiteral("Can't upload image"));
            break;
        }
        QUrl edit = m_endpoints.url(QStringLiteral("edit"));
        // The id is the server's: encoded, so that it cannot add parameters.
        edit.setQuery(QStringLiteral("ids=")
            + QString::fromLatin1(QUrl::toPercentEncoding(answer.value("rsp/photoid"))));
        m_showAddress = edit;
        SetState(ePublished);
        break;
    }
    default:
        break;
    }
}

void FlickrPublisher::OnCallback(const QUrl& url)
{
    if (m_state != eWebAuth)
        return;
    webView->stop();
    QString frob;
    for (const auto& item : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        if (item.first == QLatin1String("frob"))
            frob = item.second;
    if (frob.isEmpty()) {
        m_frob.clear();
        SetError(QStringLiteral("authFrob is empty"));
        return;
    }
    // Only the frob this dialog asked for signs in: another one was put
    // there by some other page.
    if (frob != m_frob) {
        m_frob.clear();
        SetError(QStringLiteral("The sign-in answer does not belong to this sign-in"));
        return;
    }
    ExchangeFrob();
}

void FlickrPublisher::OnExternalLink(const QUrl& url)
{
    // The authorisation page sends a user who declines to the maker's site.
    const QString maker = m_endpoints.url(QStringLiteral("maker")).toString();
    if (m_state == eWebAuth && !maker.isEmpty() && url.toString().startsWith(maker)) {
        m_frob.clear();
        SetError(QStringLiteral("Can't get frob"));
    }
}

void FlickrPublisher::OnUploadPressed()
{
    if (m_state != eReady)
        return;
    SetState(ePreparing);
    if (!WaitSaving()) {
        SetError(QStringLiteral("Can't upload image"));
        return;
    }
    const QString description = m_form.textEdit->toPlainText();
    const QString title = fileBaseName.isEmpty() ? QStringLiteral("Image") : fileBaseName;
    const QString apiKey = QString::fromUtf8(m_client.id);
    ParamList params = { { QStringLiteral("title"), title }, { QStringLiteral("description"), description },
        { QStringLiteral("auth_token"), m_authToken }, { QStringLiteral("api_key"), apiKey } };
    const QString signature = CalcApiSig(params, QString::fromUtf8(m_client.secret));
    const QByteArray body
        = UploadBody(title, description, apiKey, m_authToken, signature, fileExtension, imageBytes);

    QNetworkRequest request(m_endpoints.url(QStringLiteral("upload")));
    request.setRawHeader("Content-Type", MultipartBody(kBoundary).contentType());
    request.setRawHeader("Content-Length", QByteArray::number(body.size()));
    QNetworkReply* reply = Send(request, "POST", body);
    connect(
        reply, &QNetworkReply::uploadProgress, this, [this](qint64 s, qint64 t) { OnUploadProgress(s, t); });
    m_form.progressBar->setValue(0);
    SetState(eUploading);
}

void FlickrPublisher::OnEditPressed()
{
    if (IsOpenableAddress(m_showAddress, m_endpoints))
        QDesktopServices::openUrl(m_showAddress);
}

void FlickrPublisher::OnSignOut()
{
    m_authToken = QString();
    m_frob = QString();
    RemoveSettingValue(serviceName, QString());
    for (const QString& domain : m_endpoints.cookieDomains)
        PurgeCookiesForDomain(domain);
    m_errorText.clear();
    SetState(eLoginNeeded);
}

} // namespace Publish
} // namespace Nuvel
