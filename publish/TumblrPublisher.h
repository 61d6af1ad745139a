#pragma once
// TumblrPublisher: posts the painting as a photo post to one of the user's
// blogs.
//
// Sign-in is OAuth 1.0a in three legs (request token, the service's page in
// the dialog's browser with its callback caught there, access token); the
// access token and its secret go to the secret store. The user-info reply
// names the user and the blogs; the post sends the picture percent-encoded
// in a signed form body.

#include "publish/OAuth1.h"
#include "publish/PublishDialog.h"
#include "publish/ServiceEndpoints.h"

#include <QStringList>

namespace Nuvel {
namespace Publish {

class TumblrPublisher : public PublishDialog {
    Q_OBJECT
public:
    enum ePublisherState {
        ePreparing = 0,
        eLoginNeeded,
        eCheckingLogin,
        eGettingRequestToken,
        eAuthorizing,
        eGettingAccessToken,
        eGettingUserInfo,
        eReady,
        eUploading,
        ePublished
    };

    // The longest percent-encoded picture a post may carry.
    static constexpr int MaxEncodedData = 10485760;

    explicit TumblrPublisher(QWidget* parent = nullptr);
    ~TumblrPublisher() override;

    QByteArray GetConsumerKey() const { return m_client.id; }
    QByteArray GetConsumerSecret() const { return m_client.secret; }
    QString GetAuthCallback() const;

    ePublisherState state() const { return m_state; }
    const QString& error() const { return errorText; }
    const QString& link() const { return publishedLink; }
    const QStringList& blogList() const { return blogs; }

    // The Authorization value of a request (`list` gains the oauth_ pairs).
    QByteArray GetOAuthHeader(OAuthParams& list, const QString& url, const QString& method, bool withCallback,
                              bool withToken, const OAuthRequestValues& fixed = {}) const;

    // The blogs' host names of a user-info reply; false when it does not
    // parse (the list is then left alone).
    static bool ReadBlogs(const QString& json, QStringList& blogs, QString* name = nullptr);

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
    void RetrieveUserdata(const QString& json);
    void GetAccessToken();
    void OnCallback(const QUrl& url);
    void SendUserInfo();
    QUrl endpoint(const QString& name, const QString& path) const;

    QString errorText;
    QString authToken;
    QString authSecret;
    QString verifier;
    QString publishedLink;
    QString lastBlog;
    QStringList blogs;
    ePublisherState m_state = eLoginNeeded;

    QString failureText; // the network-level reason of the last failure
    ServiceEndpoints m_endpoints;
    ClientCredentials m_client;
};

} // namespace Publish
} // namespace Nuvel
