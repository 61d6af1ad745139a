#pragma once
// Test support of the share feature: a test certificate authority, fake web
// services over HTTPS on 127.0.0.1, and a sign-in browser without a view.
//
// TestAuthority makes (once per test program, with the openssl tool) a
// trusted test authority and a rogue one, each with a server certificate for
// 127.0.0.1/localhost; trust() adds the trusted one to Qt's default TLS
// configuration, so the dialogs' requests verify the fake services and
// refuse the rogue one as they would an unknown server.
//
// FakeService runs tests/fake/fake_service.py: routes from JSON, an optional
// Python module with the service's contract, every request recorded.
//
// FakeSignInBrowser follows pages over HTTP with redirects one by one, so
// that every hop passes the same callback check as the real browser.

#include "publish/SignInBrowser.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace Nuvel {
namespace Publish {
class PublishDialog;
namespace Testing {

class TestAuthority {
public:
    static TestAuthority& instance();
    bool ok() const { return m_ok; }
    // Adds the trusted authority to Qt's default TLS configuration.
    void trust();
    QString certificate(bool rogue = false) const;
    QString key(bool rogue = false) const;
    QString caCertificate() const;

private:
    TestAuthority();
    QTemporaryDir m_dir;
    bool m_ok = false;
};

class FakeService {
public:
    struct Options {
        Options(QJsonArray r = QJsonArray(), QString m = QString(), bool t = true, bool ro = false)
            : routes(std::move(r)), module(std::move(m)), tls(t), rogue(ro)
        {
        }
        QJsonArray routes;
        QString module;     // path of a contract module, or empty
        bool tls = true;
        bool rogue = false; // serve the certificate of the untrusted authority
    };
    explicit FakeService(const Options& options);
    explicit FakeService(QJsonArray routes, QString module = QString(), bool tls = true, bool rogue = false)
        : FakeService(Options(std::move(routes), std::move(module), tls, rogue))
    {
    }
    ~FakeService();
    bool running() const { return m_port > 0; }
    int port() const { return m_port; }
    QUrl url(const QString& pathAndQuery = QString()) const;
    // The requests received so far, oldest first.
    QList<QJsonObject> requests() const;
    // Writes an endpoints override for `service` (all named URLs at this
    // service) and points CORVANTA_PUBLISH_ENDPOINTS at it.
    QString writeEndpoints(const QString& service, const QMap<QString, QString>& paths) const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    bool m_tls;
};

// A route for FakeService's JSON list.
QJsonObject Route(const QString& method, const QString& path, int status, const QByteArray& body,
                  const QJsonObject& extra = QJsonObject());

class FakeSignInBrowser : public SignInBrowser {
    Q_OBJECT
public:
    explicit FakeSignInBrowser(QObject* parent = nullptr);
    QWidget* widget() override { return nullptr; }
    void load(const QUrl& url) override;
    void stop() override;
    void back() override;
    bool canGoBack() const override { return m_history.size() > 1; }

    QList<QUrl> visited() const { return m_visited; }
    QByteArray lastBody() const { return m_lastBody; }
    int stops() const { return m_stops; }
    // When set, pages are not fetched: load() only records and finishes.
    bool offline = false;

private:
    void fetch(const QUrl& url, int hops);
    QNetworkAccessManager m_manager;
    QNetworkReply* m_reply = nullptr;
    QList<QUrl> m_history;
    QList<QUrl> m_visited;
    QByteArray m_lastBody;
    int m_stops = 0;
};

// Makes every PublishDialog use a FakeSignInBrowser.
void InstallFakeBrowser();

// Runs the event loop until `done` holds or `ms` pass; returns `done()`.
// The bound is a safeguard against a hang, far past what a loaded machine
// needs: a test never expects it to pass.
bool WaitFor(const std::function<bool()>& done, int ms = 60000);

// Runs the event loop until a timer of `ms` started now has fired: every
// timer started before it with a shorter interval has fired then too,
// however slowly the machine runs.
void RunTimersDueWithin(int ms);

// A slow reply without a clock: once `service` has received a request to
// `path` (a route with "hold", which it never answers) and `dialog` has that
// reply running, its stall timer is made to fire now, as it would when the
// dialog's reply time-out passed. The dialog's own time-out can stay far
// above what a normal reply takes on a busy machine. False when the request
// or the reply never came.
bool ExpireHeldReply(PublishDialog& dialog, const FakeService& service, const QString& path);

// The route option that makes the service hold a request without answering.
QJsonObject Held();

} // namespace Testing
} // namespace Publish
} // namespace Nuvel
