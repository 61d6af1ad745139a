#pragma once
// PicasaPublisher: uploads the painting into one of the user's photo albums
// (the "Google+" service) and opens the picture's page afterwards.
//
// Sign-in is OAuth 2 with an authorisation code caught from the redirect to
// the local callback (with a state checked), and a refresh token kept in the
// secret store. Albums come from the photo service's Atom feed; a default
// album is made when the feed has none; the upload is one multipart/related
// request of an Atom entry and the picture.

#include "publish/PublishDialog.h"
#include "publish/ServiceEndpoints.h"

#include <QVector>

class QDomDocument;

namespace Nuvel {
namespace Publish {

class PicasaPublisher : public PublishDialog {
    Q_OBJECT
public:
    struct AlbumItem {
        QString title;
        QString feedUrl;
    };
    enum ePublisherState {
        ePreparing = 0,
        eLoginNeeded,
        eCheckingLogin,
        eAuthorizing,
        eGettingAccessToken,
        eGettingUserInfo,
        eGettingAlbums,
        eCreatingDefaultAlbum,
        eReady,
        eCreatingAlbum,
        eUploading,
        ePublished
    };
    static const char* const DefaultAlbumTitle;
    static const char* const Boundary;

    explicit PicasaPublisher(QWidget* parent = nullptr);
    ~PicasaPublisher() override;

    QByteArray GetClientId() const { return m_client.id; }
    QByteArray GetClientSecret() const { return m_client.secret; }
    QString GetAuthCallback() const { return QStringLiteral("http://localhost"); }

    ePublisherState state() const { return m_state; }
    const QString& error() const { return errorText; }
    const QString& link() const { return publishedLink; }
    const QVector<AlbumItem>& albumList() const { return albums; }

    // The Atom entry that creates an album, and the multipart body of an
    // upload (title, description and picture).
    static QByteArray AlbumEntry(const QString& title);
    static QByteArray UploadBody(const QString& name, const QString& description, const QString& format,
                                 const QByteArray& bytes);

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
    void ExchangeRefreshToken();
    void ExchangeCode();
    void GetUserInfo();
    void CreateAlbum(const QString& title, bool isDefault);
    void UploadImage(const QString& albumFeedUrl);
    void OnCallback(const QUrl& url);
    void ReadAlbumFeed(const QString& text);
    bool ParseXml(const QString& text, QDomDocument& document);
    QUrl albumFeed() const;
    QString photoUrl(const QString& path) const;
    bool IsPhotoFeed(const QUrl& url) const;

    QString errorText;
    QString authCode;
    QString accessToken;
    QString refreshToken;
    QString defaultAlbumId;
    QString userId;
    QString publishedLink;
    QString lastAlbum;
    ePublisherState m_state = eLoginNeeded;
    QVector<AlbumItem> albums;

    QString signInState; // the state parameter of the running sign-in
    QString failureText;
    ServiceEndpoints m_endpoints;
    ClientCredentials m_client;
};

} // namespace Publish
} // namespace Nuvel
