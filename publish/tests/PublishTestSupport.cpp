/*
 * Creates throwaway certificates, runs a scripted web service as a child process and steps through
 * sign-in pages with plain network requests, so the dialogs meet real HTTP and TLS without leaving
 * the machine. A service's constructor blocks until the child prints its port, and the URLs and
 * endpoint files are built from that number. Requests come back through a log file in the
 * service's temporary directory, which is read afresh on each call. The waiting helpers poll such
 * state while turning the event loop, so they belong on the thread that owns the dialogs.
 */
#include "publish/tests/PublishTestSupport.h"

#include "publish/PermaNetworkCookieJar.h"
#include "publish/PublishDialog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QSettings>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

namespace Nuvel {
namespace Publish {
namespace Testing {

namespace {

// Succeeds only when the program ends within 60 seconds with exit code 0. A program that cannot be
// started takes the failure path too, since waitForFinished() then returns false.
bool run(const QString& program, const QStringList& args, const QString& dir)
{
    QProcess p;
    p.setWorkingDirectory(dir);
    // Merging the channels puts what the tool writes to stderr into the readAll() of the warning
    // below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), p.readAll().constData());
        return false;
    }
    return true;
}

// Works in three steps: a self-signed authority, a server key with its signing request, and the
// request signed by the authority. Each step reads files of the one before, so the order is fixed
// and && stops at the first failure. File names are relative to dir; the prefix "rogue" gives
// rogue-ca.pem, rogue-server.key and so on.
bool makeAuthority(const QString& dir, const QString& prefix)
{
    const QString ec = QStringLiteral("ec");
    const QStringList curve = {QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1")};
    // The signing step does not take extensions from the request by default, so the address that
    // clients compare with the URL's host is supplied through this file.
    QFile ext(dir + QLatin1Char('/') + prefix + QStringLiteral("-ext.cnf"));
    ext.open(QIODevice::WriteOnly);
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    ext.close();
    const QString openssl = QStringLiteral("openssl");
    // -nodes leaves the keys without a passphrase, so neither openssl nor the service has to
    // prompt for one.
    return run(openssl,
               QStringList{"req", "-x509", "-newkey", ec} + curve +
                   QStringList{"-nodes", "-keyout", prefix + "-ca.key", "-out", prefix + "-ca.pem", "-days", "3",
                               "-subj", "/CN=Corvanta " + prefix + " test authority", "-addext",
                               "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign,cRLSign"},
               dir) &&
           run(openssl,
               QStringList{"req", "-newkey", ec} + curve +
                   QStringList{"-nodes", "-keyout", prefix + "-server.key", "-out", prefix + "-server.csr", "-subj",
                               "/CN=127.0.0.1"},
               dir) &&
           run(openssl,
               {"x509", "-req", "-in", prefix + "-server.csr", "-CA", prefix + "-ca.pem", "-CAkey", prefix + "-ca.key",
                "-CAcreateserial", "-out", prefix + "-server.pem", "-days", "3", "-extfile", prefix + "-ext.cnf"},
               dir);
}

} // namespace

// ---- authority

TestAuthority& TestAuthority::instance()
{
    static TestAuthority authority;
    return authority;
}

TestAuthority::TestAuthority()
{
    // Stays false if the directory or any openssl step failed; FakeService then starts no TLS
    // service.
    m_ok = m_dir.isValid() && makeAuthority(m_dir.path(), QStringLiteral("trusted")) &&
           makeAuthority(m_dir.path(), QStringLiteral("rogue"));
}

// Extends a copy of the current default and sets it back, so the authorities already there remain.
// The change holds for the whole process and must come before the requests that depend on it.
void TestAuthority::trust()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificates(caCertificate());
    QSslConfiguration::setDefaultConfiguration(config);
}

// Use the same flag here and in key(): a certificate only works with its own private key.
QString TestAuthority::certificate(bool rogue) const
{
    return m_dir.filePath(rogue ? QStringLiteral("rogue-server.pem") : QStringLiteral("trusted-server.pem"));
}

QString TestAuthority::key(bool rogue) const
{
    return m_dir.filePath(rogue ? QStringLiteral("rogue-server.key") : QStringLiteral("trusted-server.key"));
}

QString TestAuthority::caCertificate() const
{
    return m_dir.filePath(QStringLiteral("trusted-ca.pem"));
}

// ---- fake service

QJsonObject Route(const QString& method, const QString& path, int status, const QByteArray& body,
                  const QJsonObject& extra)
{
    // The extra fields go in first, so the four set below win over fields of the same name.
    QJsonObject route = extra;
    route.insert(QStringLiteral("method"), method);
    route.insert(QStringLiteral("path"), path);
    route.insert(QStringLiteral("status"), status);
    // Base64 lets a body hold arbitrary bytes, which a JSON string cannot: "ok" becomes "b2s=".
    route.insert(QStringLiteral("body_b64"), QString::fromLatin1(body.toBase64()));
    return route;
}

// Each early return leaves m_port at 0, which running() reports as not running.
FakeService::FakeService(const Options& options) : m_tls(options.tls)
{
    // The routes are written and closed before the start, because the child gets only their path.
    const QString routes = m_dir.filePath(QStringLiteral("routes.json"));
    QFile file(routes);
    file.open(QIODevice::WriteOnly);
    file.write(QJsonDocument(options.routes).toJson());
    file.close();

    QStringList args = {QStringLiteral(CORVANTA_FAKE_SERVICE_DIR "/fake_service.py"), QStringLiteral("--routes"),
                        routes, QStringLiteral("--log"), m_dir.filePath(QStringLiteral("requests.jsonl"))};
    if (!options.module.isEmpty())
        args << QStringLiteral("--module") << options.module;
    if (options.tls) {
        TestAuthority& authority = TestAuthority::instance();
        if (!authority.ok())
            return;
        args << QStringLiteral("--cert") << authority.certificate(options.rogue) << QStringLiteral("--key")
             << authority.key(options.rogue);
    }
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(60000))
        return;
    QElapsedTimer clock;
    clock.start();
    QByteArray line;
    // The line may arrive in pieces, so they are collected until the newline, for at most two
    // minutes.
    while (clock.elapsed() < 120000 && !line.endsWith('\n')) {
        m_process.waitForReadyRead(200);
        line += m_process.readLine();
    }
    // "PORT 40123\n" gives 40123; text that is no number gives 0.
    if (line.startsWith("PORT "))
        m_port = line.mid(5).trimmed().toInt();
}

// Asks the child to end, and kills it if it is still there after 3 seconds. The directory is
// removed only afterwards, as m_dir is declared before m_process.
FakeService::~FakeService()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QUrl FakeService::url(const QString& pathAndQuery) const
{
    // The path is filled in last, so an escape such as %20 in it is not mistaken for a
    // placeholder.
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_port)
                    .arg(pathAndQuery));
}

QList<QJsonObject> FakeService::requests() const
{
    QList<QJsonObject> list;
    QFile file(m_dir.filePath(QStringLiteral("requests.jsonl")));
    // A log that does not exist yet counts as no requests.
    if (!file.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            list.append(QJsonDocument::fromJson(line).object());
    }
    return list;
}

// The file is synced before the variable names it, so a reader finds it complete. It lives in
// m_dir and disappears with this service, while the variable stays set; a later call, on any
// service, replaces it.
QString FakeService::writeEndpoints(const QString& service, const QMap<QString, QString>& paths) const
{
    const QString path = m_dir.filePath(QStringLiteral("endpoints.ini"));
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(service);
    for (auto it = paths.begin(); it != paths.end(); ++it)
        file.setValue(it.key(), url(it.value()).toString());
    file.setValue(QStringLiteral("hosts"), QStringList{QStringLiteral("127.0.0.1")});
    file.endGroup();
    file.sync();
    qputenv("CORVANTA_PUBLISH_ENDPOINTS", path.toLocal8Bit());
    return path;
}

// ---- browser

FakeSignInBrowser::FakeSignInBrowser(QObject* parent) : SignInBrowser(parent)
{
    // If the manager followed redirects itself, the hops would never reach interceptNavigation().
    m_manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void FakeSignInBrowser::load(const QUrl& url)
{
    emit loadStarted();
    // A refused URL is neither fetched nor recorded as visited.
    if (!interceptNavigation(url)) {
        emit loadFinished(false);
        return;
    }
    if (offline) {
        m_visited.append(url);
        m_history.append(url);
        emit loadFinished(true);
        return;
    }
    fetch(url, 0);
}

// hops counts the redirects already followed: load() passes 0, and a redirect answering the
// request with hops 10 is refused, so one load makes at most 11 requests.
void FakeSignInBrowser::fetch(const QUrl& url, int hops)
{
    m_visited.append(url);
    QNetworkRequest request(url);
    if (m_jar) {
        QStringList pairs;
        for (const QNetworkCookie& c : m_jar->cookiesForUrl(url))
            pairs.append(QString::fromLatin1(c.toRawForm(QNetworkCookie::NameAndValueOnly)));
        if (!pairs.isEmpty())
            request.setRawHeader("Cookie", pairs.join(QStringLiteral("; ")).toLatin1());
    }
    m_reply = m_manager.get(request);
    // The reply is captured by value because m_reply may point to a newer one by the time this
    // runs.
    connect(m_reply, &QNetworkReply::finished, this, [this, url, hops, reply = m_reply] {
        reply->deleteLater();
        if (m_reply == reply)
            m_reply = nullptr;
        // Cookies are stored before a redirect is followed, so the next hop already sends them.
        if (m_jar) {
            const auto cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
            if (!cookies.isEmpty())
                m_jar->setCookiesFromUrl(cookies, url);
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (reply->error() == QNetworkReply::NoError && status >= 300 && status < 400 && target.isValid()) {
            const QUrl next = url.resolved(target);
            if (hops >= 10 || !interceptNavigation(next)) {
                emit loadFinished(false);
                return;
            }
            fetch(next, hops + 1);
            return;
        }
        // The body is kept for failed replies too; only a success enters the history, and with the
        // final URL, not the hops.
        m_lastBody = reply->readAll();
        const bool ok = reply->error() == QNetworkReply::NoError;
        if (ok)
            m_history.append(url);
        emit loadFinished(ok);
    });
}

// Counts calls even when nothing is loading. An abort finishes the reply with an error, so the
// handler in fetch() emits loadFinished(false).
void FakeSignInBrowser::stop()
{
    ++m_stops;
    if (m_reply)
        m_reply->abort();
}

void FakeSignInBrowser::back()
{
    // Both entries come off because load() appends the page again: from [A, B] the list goes to
    // [A], then to empty, and back to [A] once A has loaded.
    if (m_history.size() > 1) {
        m_history.removeLast();
        const QUrl previous = m_history.takeLast();
        load(previous);
    }
}

void InstallFakeBrowser()
{
    PublishDialog::SetBrowserFactory([](QWidget* parent) { return new FakeSignInBrowser(parent); });
}

bool ExpireHeldReply(PublishDialog& dialog, const FakeService& service, const QString& path)
{
    const auto received = [&] {
        for (const QJsonObject& r : service.requests()) {
            if (r.value(QStringLiteral("path")).toString() == path)
                return true;
        }
        return false;
    };
    // Looks the replies up anew at each call, since one found earlier may have finished or been
    // deleted.
    const auto held = [&] {
        QList<QNetworkReply*> running;
        for (QNetworkReply* reply : dialog.manager()->findChildren<QNetworkReply*>()) {
            if (reply->isRunning() && reply->url().path() == path)
                running.append(reply);
        }
        return running;
    };
    if (!WaitFor(received) || !WaitFor([&] { return !held().isEmpty(); }))
        return false;
    // The timers fire on a later pass of the event loop, not in this call, so the caller has to
    // keep it running to see the effect.
    for (QNetworkReply* reply : held()) {
        for (QTimer* timer : reply->findChildren<QTimer*>())
            timer->start(0); // a progress signal restarts it at 0 too
    }
    return true;
}

void RunTimersDueWithin(int ms)
{
    bool fired = false;
    QTimer::singleShot(ms, [&fired] { fired = true; });
    // The bound only keeps a broken event loop from hanging the test.
    WaitFor([&fired] { return fired; }, 600000);
}

// Meant as the extra argument of Route().
QJsonObject Held()
{
    QJsonObject o;
    o.insert(QStringLiteral("hold"), true);
    return o;
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    // The events are processed at least once, however long the process
    // was kept from running before the first look.
    QElapsedTimer clock;
    clock.start();
    do {
        // A condition that already holds returns at once, without handling events.
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() returns immediately when nothing is pending; the pause keeps the loop
        // from using a full core.
        QThread::msleep(5);
    } while (clock.elapsed() < ms);
    // Catches a condition met by the last pass of events.
    return done();
}

} // namespace Testing
} // namespace Publish
} // namespace Nuvel
