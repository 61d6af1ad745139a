#pragma once
// FlickrPublisher: the share dialog for Flickr.
//
// Sign-in is the service's frob/token scheme: the REST call
// flickr.auth.getFrob gives a frob, the authorisation page (in the sign-in
// browser) sends the user back to the callback address with it, and
// flickr.auth.getToken exchanges it for the auth token, which is stored as a
// secret. Every REST call and the upload are signed with "api_sig" (MD5 of
// the shared secret and the sorted parameters). The callback is accepted
// only with the frob this dialog asked for, so a page that sends the browser
// to the callback with a frob of its own cannot sign the user in to another
// account.

#include "publish/PublishDialog.h"
#include "publish/ServiceEndpoints.h"

#include <QPair>
#include <QString>
#include <QUrl>
#include <QVector>

namespace Nuvel {
namespace Publish {

class FlickrPublisher : public PublishDialog
{
    Q_OBJECT
public:
    enum ePublisherState {
        ePreparing = 0,
        eLoginNeeded = 1,
        eCheckingToken = 2,
        eGettingFrob = 3,
        eWebAuth = 4,
        eGettingToken = 5,
        eReady = 6,
        eUploading = 7,
        ePublished = 8,
    };

    using Param = QPair<QString, QString>;
    using ParamList = QVector<Param>;

    explicit FlickrPublisher(QWidget* parent = nullptr);
    ~FlickrPublisher() override;

    // The "api_sig" of `params` (sorted in place by name, then value).
    static QString CalcApiSig(ParamList& params, const QString& secret);
    // The signed parameter text: sorted pairs "name=value" joined by "&",
    // with "api_sig" last.
    static QString GetParamStr(ParamList& params, const QString& secret);
    // The multipart body of an upload (the boundary is fixed).
    static QByteArray UploadBody(const QString& title, const QString& description, const QString& apiKey,
        const QString& authToken, const QString& apiSig, const QString& format, const QByteArray& imageBytes);
    static const char* const kBoundary;

    ePublisherState state() const { return m_state; }
    const QString& errorText() const { return m_errorText; }
    const QUrl& showAddress() const { return m_showAddress; }

public slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

protected:
    void SetState(ePublisherState state);
    void SetError(const QString& text);

private:
    void PostRest(ParamList params, ePublisherState next);
    void ExchangeFrob();
    void OnCallback(const QUrl& url);
    void OnExternalLink(const QUrl& url);
    void ShowUserName(const QString& name);

    ServiceEndpoints m_endpoints;
    ClientCredentials m_client;
    ePublisherState m_state = eCheckingToken;
    QString m_authToken;
    QString m_frob;
    QString m_errorText;
    QUrl m_showAddress;
};

} // namespace Publish
} // namespace Nuvel
