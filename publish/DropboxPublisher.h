#pragma once
// DropboxPublisher: the share dialog for Dropbox.
//
// Sign-in is the OAuth 2 implicit grant in the dialog's sign-in browser: the
// service redirects to a loopback callback that the browser catches, and the
// access token is taken from its fragment once its "state" matches. The
// token is checked with the account request; then the account's folders are
// walked (one metadata request per folder, all in flight, unchanged folders
// answered 304 from a hash cache kept in the settings) into a tree in which
// the user picks or types the destination. A typed folder is created first;
// the encoded image goes up in chunks, is committed under the folder and a
// share link is asked for, which Show opens.
//
// Paths in request addresses are percent-encoded segment by segment and the
// share link is opened only on the service's own hosts. A reply that fails
// at the network level, or that is not the JSON the step expects, ends the
// share in the error state (Login offered again).

#include "publish/PublishDialog.h"
#include "publish/ServiceEndpoints.h"

#include <QVariantMap>

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace Nuvel {
namespace Publish {

class DropboxPublisher : public PublishDialog {
    Q_OBJECT
public:
    enum ePublisherState {
        ePreparing = 0,
        eLoginNeeded = 1,
        eGettingAccount = 2,
        eGettingFolders = 3,
        eWebAuth = 4,
        eCreatingFolder = 5,
        eGettingShareLink = 6,
        eChoosingFolder = 7,
        eUploadingChunks = 8,
        eCommitting = 9,
        ePublished = 10,
    };

    // Bytes per upload request.
    static constexpr int kChunkSize = 20 * 1024 * 1024;

    explicit DropboxPublisher(QWidget* parent = nullptr);
    ~DropboxPublisher() override;

    QString GetAppKey() const;
    QString GetAppSecret() const;
    QString GetAuthCallback() const;

    void SetState(const ePublisherState& state);
    void SetError(const QString& text);
    void GetAccountInfo();
    void GetFoldersTree(const QString& path);
    void ResetTree();
    void UploadImage(const QString& folder);
    void GetShareLink(const QString& path);

    // Read access for the dialog's owner and its tests.
    ePublisherState state() const { return m_state; }
    const QString& errorText() const { return m_error; }
    const QString& shareLink() const { return m_shareLink; }
    const QString& signInState() const { return m_signInState; }
    const QString& accessToken() const { return m_token; }
    const QVariantMap& folderCache() const { return m_folderCache; }
    int pendingFolders() const { return m_pendingFolders; }
    QTreeWidget* folderTree() const { return m_tree; }
    QLineEdit* pathField() const { return m_pathField; }
    const ServiceEndpoints& endpoints() const { return m_endpoints; }
    // The chunk size; smaller only in tests, so that chunking shows with
    // small pictures.
    void setChunkSize(int bytes) { m_chunkSize = bytes > 0 ? bytes : kChunkSize; }
    int chunkSize() const { return m_chunkSize; }

public slots:
    void OnShowBegins() override;
    void OnLoginPressed() override;
    void OnUploadPressed() override;
    void OnEditPressed() override;
    void OnReplyFinished(QNetworkReply* reply) override;
    void OnSignOut() override;
    virtual void OnTreeItemActivated();
    virtual void OnLineEditChanged(const QString& text);
    void OnUploadProgress(qint64 sent, qint64 total) override;

private:
    void OnCallback(const QUrl& url);
    void ReadAccount(int status, const QByteArray& body);
    void ReadFolders(QNetworkReply* reply, int status, const QByteArray& body);
    void FolderDone();
    void ReadCreateFolder(int status, const QByteArray& body);
    void ReadChunk(int status, const QByteArray& body);
    void ReadCommit(int status, const QByteArray& body);
    void ReadShare(const QByteArray& body);
    void SendChunk(const QString& uploadId);
    QNetworkRequest FormRequest(const QUrl& url) const;
    QUrl Endpoint(const QString& name, const QString& path, const QString& query) const;

    ServiceEndpoints m_endpoints;
    QString m_error;
    QString m_token;
    QString m_shareLink;
    QString m_signInState;
    QString m_targetPath;
    int m_uploadSize = 0;
    int m_uploadOffset = 0;
    int m_chunkSize = kChunkSize;
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_pathField = nullptr;
    int m_pendingFolders = 0;
    ePublisherState m_state = eGettingFolders;
    QVariantMap m_folderCache;
};

// The folder cache: one map per folder, its subfolders' names mapped to
// their maps and "/hash" to the folder's hash. Paths are "/a/b"; the root
// is the empty path.
QString DropboxFolderHash(const QVariantMap& node, const QString& path);
void SetDropboxFolderHash(QVariantMap& node, const QString& path, const QString& hash);
QStringList DropboxChildFolderNames(const QVariantMap& node, const QString& path);

// The progress bar's maximum and value for an upload of `size` bytes of
// which `offset` went in earlier chunks and `sent` in the running one,
// scaled down by tens below 8,000,000.
struct DropboxProgressValue {
    int maximum;
    int value;
};
DropboxProgressValue DropboxProgress(qint64 size, qint64 offset, qint64 sent);

} // namespace Publish
} // namespace Nuvel
