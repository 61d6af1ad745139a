#pragma once
// FacebookPublisher: the share dialog for Facebook.
//
// Sign-in is OAuth 2 of the implicit kind: the service's sign-in dialog runs
// in the sign-in browser and hands the access token back in the fragment of
// the success page's address, which is accepted only with the random state
// this dialog sent. The Graph API then tells which permissions were granted
// (missing ones are asked for again), where the photo may go (the user's
// photos and albums, the pages the user manages and their albums) and takes
// the multipart upload, optionally into a new album.

#include "publish/PublishDialog.h"
#include "publish/ServiceEndpoints.h"

#include <QList>
#include <QString>
#include <QUrl>

class QComboBox;

namespace Nuvel {
namespace Publish {

class FacebookPublisher : public PublishDialog
{
    Q_OBJECT
public:
    enum ePublisherState {
        ePreparing = 0,
        eLoginNeeded = 1,
        eCheckingToken = 2,
        eCheckingPermissions = 3,
        eWebAuth = 4,
        eGettingAlbums = 5,
        eGettingPageAlbums = 6,
        eGettingPages = 7,
        eCreatingAlbum = 8,
        eReady = 9,
        eUploading = 10,
        ePermissionsMissing = 11,
        ePublished = 12,
    };
    enum Permission : unsigned int {
        PublicProfile = 1,
        PublishActions = 2,
        UserPhotos = 4,
        ManagePages = 8,
        PublishPages = 16,
        BasicSet = 7,
        PageSet = 24,
    };

    struct AlbumItem {
        QString name;
        QString id; // empty: a separator row
    };
    struct PageItem {
        QString name;
        QString id;
        QString accessToken;
        QList<AlbumItem> albums;
    };

    explicit FacebookPublisher(QWidget* parent = nullptr);
    ~FacebookPublisher() override;

    QString GetAppId() const;
    // The multipart body of an upload (the boundary is fixed).
    static QByteArray UploadBody(
        const QString& message, const QString& name, const QString& format, const QByteArray& imageBytes);
    static const char* const kBoundary;

    ePublisherState state() const { return m_state; }
    const QString& errorText() const { return m_errorText; }
    const QUrl& showAddress() const { return m_showAddress; }
    unsigned int permissions() const { return m_permissions; }
    const QList<PageItem>& pages() const { return m_pages; }
    QComboBox* pageCombo() const { return m_pageCombo; }
    int currentPage() const;

public slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;
    virtual void OnPageComboChanged(int index);

public:
    void reset() override;

protected:
    void SetState(ePublisherState state);
    void SetError(const QString& text);

private:
    void AskLogin();
    void OnCallback(const QUrl& url);
    void GetPermissions();
    void RetrievePermissions(const QByteArray& body);
    void UploadImage(const QString& targetId);
    void CreateAlbum(const QString& name);
    void RetrieveUsername(const QByteArray& body);
    void GetPagesList();
    void GetPageAlbumsList(const QString& id, const QString& token);
    void RetrievePages(const QByteArray& body);
    void RetrieveAlbums(const QString& id, const QByteArray& body, bool own);
    QUrl graph(const QString& id, const QString& edge, const QString& token) const;
    bool pagesOffered() const;
    bool albumsAvailable() const;

    ServiceEndpoints m_endpoints;
    ClientCredentials m_client;
    ePublisherState m_state = eLoginNeeded;
    QString m_errorText;
    QString m_accessToken;
    QUrl m_showAddress;
    QString m_lastAlbum;
    QString m_lastPage;
    QString m_signInState;
    int m_pendingAlbums = 0;
    unsigned int m_permissions = 0;
    bool m_rerequest = false;
    QList<PageItem> m_pages;
    QComboBox* m_pageCombo = nullptr;
};

} // namespace Publish
} // namespace Nuvel
