#pragma once
// PublishDialog: the share dialog, base of every publisher.
//
// The base owns what the publishers share: the form (buttons, signed-in
// line, album chooser, message, progress bar, thumbnail), the sign-in
// browser (SignInBrowser, created through a replaceable factory), the
// network access manager with its persistent cookie jar, the share settings
// store, and the background encoding of the picture (StartSaving,
// WaitSaving). A publisher adds its sign-in protocol, its requests and
// replies and its state texts.
//
// Network safety the base gives every request sent with Send(): TLS errors
// are never ignored; a reply that stalls longer than replyTimeout() or grows
// beyond maxReplyBytes() is aborted and ReplyFailure() names the reason; the
// current reply is aborted by Cancel. Tokens and replies are never logged.
// Everything runs on the GUI thread except the save thread.

#include "document/MetaData.h"
#include "publish/ShareSettings.h"

#include <QBuffer>
#include <QDialog>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSize>
#include <QSslError>

#include <functional>
#include <memory>

class QCheckBox;
class NuvelComboBox;
class QLabel;
class QNetworkAccessManager;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QFrame;

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
}
namespace Publish {

class PermaNetworkCookieJar;
class SaveThread;
class SignInBrowser;

// The form's widgets (object names as in the designer form "publishui").
struct PublishForm {
    QWidget* webkitWidget = nullptr;
    QLabel* usernameLabel = nullptr;
    QPushButton* btnSignOut = nullptr;
    QLabel* comboLabel = nullptr;
    QCheckBox* albumCheckBox = nullptr;
    NuvelComboBox* comboBox = nullptr;
    QLabel* textLabel = nullptr;
    QTextEdit* textEdit = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* pixmapLabel = nullptr;
    QFrame* line = nullptr;
    QPushButton* btnLogin = nullptr;
    QPushButton* btnUpload = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnFinish = nullptr;
    QLabel* logoLabel = nullptr;
    QLabel* copyrightLabel = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

class PublishDialog : public QDialog {
    Q_OBJECT
public:
    using BrowserFactory = std::function<SignInBrowser*(QWidget* parent)>;
    // The factory of sign-in browsers for dialogs made from now on; an empty
    // function restores the QtWebEngine one.
    static void SetBrowserFactory(BrowserFactory factory);

    explicit PublishDialog(QWidget* parent = nullptr);
    ~PublishDialog() override;

    // The picture to share and its metadata; `image` must outlive exec().
    void SetDataSource(Document::shared_ptr<Document::MetaData> metadata, const DataStorage::DataPyramid& image);
    void SetWebView(bool visible);

    // ---- settings store (secrets go to the keyring or the user-only file)
    QSettings* GetSettings() { return m_settings.settings(); }
    ShareSettings& settingsStore() { return m_settings; }
    QString GetSettingValue(const QString& group, const QString& key, const QString& defaultValue);
    bool PutSettingValue(const QString& group, const QString& key, const QString& value);
    void RemoveSettingValue(const QString& group, const QString& key);

    // ---- encoding
    void StartSaving();
    // Waits for the encoder while processing events; false when the
    // encoding failed or gave no bytes (the publisher then fails its upload).
    bool WaitSaving();

    void PurgeCookiesForDomain(const QString& domain);

    // ---- requests
    // Sends a request through the dialog's manager with the reply guards and
    // makes it the current reply.
    QNetworkReply* Send(const QNetworkRequest& request, const QByteArray& verb = "GET",
                        const QByteArray& body = QByteArray());
    // Empty when the reply succeeded at the network level, else a message
    // for the user (timeout, too large, TLS, cancelled, network error).
    static QString ReplyFailure(QNetworkReply* reply);
    int replyTimeout() const { return m_replyTimeoutMs; }
    void setReplyTimeout(int ms) { m_replyTimeoutMs = ms; }
    qint64 maxReplyBytes() const { return m_maxReplyBytes; }
    void setMaxReplyBytes(qint64 bytes) { m_maxReplyBytes = bytes; }

    PublishForm* form() { return &m_form; }
    const QString& uploadFormat() const { return fileExtension; }
    const QString& uploadFileName() const { return fileBaseName; }
    const QByteArray& encodedBytes() const { return imageBytes; }
    SignInBrowser* browser() { return webView; }
    // Why signing in cannot work here (a service of the fixed list without
    // its client id in the settings, or a sign-in browser that cannot start),
    // or empty. When it is not empty at the first show, the dialog shows it
    // with Close only and no sign-in starts.
    QString SignInProblem() const;
    PermaNetworkCookieJar* cookieJar() { return m_cookieJar; }
    QNetworkAccessManager* manager() { return networkManager; }

public slots:
    virtual void OnShowBegins() {}
    virtual void OnFileSaved() {}
    virtual void OnLoginPressed() {}
    virtual void OnUploadPressed() {}
    virtual void OnCancelPressed();
    virtual void OnFinishPressed();
    virtual void OnEditPressed() {}
    virtual void OnBackPressed();
    virtual void OnReplyFinished(QNetworkReply*) {}
    virtual void OnSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    virtual void OnUploadProgress(qint64 sent, qint64 total);
    virtual void OnSaveProgressUpdate() {}
    virtual void OnSignOut() {}
    virtual void OnNewAlbumChecked(int state);
    virtual void OnComboChanged(int index);
    virtual void OnLoadStarted();
    virtual void OnLoadFinished(bool ok);
    virtual void linkClicked(const QUrl& url);

public:
    virtual void reset() {}

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    PublishForm m_form;
    QString fileExtension;            // "jpeg" or "png"
    QString fileBaseName;             // from the metadata, or empty
    QString serviceName;              // names the settings group
    QNetworkAccessManager* networkManager = nullptr;
    QSize sizeLimit{0, 0};            // 0 by 0: no limit
    SignInBrowser* webView = nullptr;
    QLabel* loader = nullptr;
    QBuffer* imageBuffer = nullptr;
    QByteArray imageBytes;
    SaveThread* saveThread = nullptr;
    const DataStorage::DataPyramid* image = nullptr;
    QNetworkReply* currentReply = nullptr;
    PermaNetworkCookieJar* m_cookieJar = nullptr;
    Document::shared_ptr<Document::MetaData> metadata;
    ShareSettings m_settings;

private:
    void centerLoader();
    void ShowSignInProblem(const QString& text);
    bool m_started = false;
    int m_replyTimeoutMs = 30000;
    qint64 m_maxReplyBytes = 16 * 1024 * 1024;
};

} // namespace Publish
} // namespace Nuvel
