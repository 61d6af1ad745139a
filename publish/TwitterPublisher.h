#pragma once
// TwitterPublisher: posts the painting as a status with media.
//
// Sign-in is OAuth 1.0a in three legs: request token, the service's sign-in
// page in the dialog's browser (its redirect to the callback is caught by
// the browser, never loaded), access token. The access token and its secret
// go to the secret store; the service configuration (characters an attached
// picture takes, picture size limit) is fetched once a day.

#include "publish/OAuth1.h"
#include "publish/PublishDialog.h"
#include "publish/ServiceEndpoints.h"

namespace Nuvel {
namespace Publish {

class TwitterPublisher : public PublishDialog {
    Q_OBJECT
public:
    enum ePublisherState {
        ePreparing = 0,
        eLoginNeeded,
        eCheckingLogin,
        eGettingConfiguration,
        eGettingRequestToken,
        eAuthorizing,
        eGettingAccessToken,
        eReady,
        eUploading,
        ePublished
    };

    explicit TwitterPublisher(QWidget* parent = nullptr);
    ~TwitterPublisher() override;

    QByteArray GetConsumerKey() const { return m_client.id; }
    QByteArray GetConsumerSecret() const { return m_client.secret; }
    QString GetAuthCallback() const;

    ePublisherState state() const { return m_state; }
    const QString& error() const { return errorText; }
    const QString& link() const { return publishedLink; }
    int reservedCharacters() const { return charactersReserved; }
    QSize uploadSizeLimit() const { return sizeLimit; }

    // The status as it is sent: at most 140 minus the reserved characters
    // (UTF-16 code units), a longer one cut and ended with "...".
    static QString FitStatus(const QString& status, int charactersReserved);
    // The multipart body of a status with media.
    static QByteArray StatusBody(const QString& status, const QString& fileName, const QByteArray& bytes);
    static const char* const Boundary;

    // The Authorization value of a request (`list` gains the oauth_ pairs).
    QByteArray GetOAuthHeader(OAuthParams& list, const QString& url, const QString& method, bool withCallback,
                              bool withToken, const OAuthRequestValues& fixed = {}) const;

protected slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;

private:
    void SetState(const ePublisherState& state);
    void SetError(const QString& text);
    void RetrieveUsername(const QString& json);
    void GetAccessToken();
    void OnCallback(const QUrl& url);
    void SendSigned(const QString& path, const QByteArray& method, bool withCallback, bool withToken,
                    const QByteArray& body = QByteArray());
    void StartSignIn();
    QString apiUrl(const QString& path) const;

    QString errorText;
    QString authToken;
    QString authSecret;
    QString verifier;
    QString publishedLink;
    int charactersReserved = 25;
    ePublisherState m_state = eLoginNeeded;

    QString failureText; // the network-level reason of the last failure
    ServiceEndpoints m_endpoints;
    ClientCredentials m_client;
};

} // namespace Publish
} // namespace Nuvel
