/*
 * Settles which addresses and client registration a service uses, and checks or builds single
 * addresses. An override is all or nothing: one endpoint or host off loopback brings the defaults
 * back whole. An accepted override sets testMode, which IsOpenableAddress later reads to admit
 * plain http. The path helpers encode each piece before joining, so their callers pass raw text.
 */
#include "publish/ServiceEndpoints.h"

#include <QHostAddress>
#include <QSettings>
#include <QtDebug>

namespace Nuvel {
namespace Publish {

namespace {

QString overrideFile()
{
    return qEnvironmentVariable("CORVANTA_PUBLISH_ENDPOINTS");
}

} // namespace

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

ServiceEndpoints LoadEndpoints(const ServiceEndpoints& defaults)
{
    const QString path = overrideFile();
    if (path.isEmpty())
        return defaults;

    QSettings file(path, QSettings::IniFormat);
    if (!file.childGroups().contains(defaults.service))
        return defaults;
    file.beginGroup(defaults.service);
    ServiceEndpoints result = defaults;
    result.testMode = true;
    for (const QString& key : file.childKeys()) {
        if (key == QLatin1String("hosts")) {
            result.hosts = file.value(key).toStringList();
        } else if (key == QLatin1String("cookieDomains")) {
            result.cookieDomains = file.value(key).toStringList();
        } else if (key != QLatin1String("clientId") && key != QLatin1String("clientSecret")) {
            // Any other key counts as an endpoint, and its scheme must be written out:
            // "localhost:8080/api" parses as scheme "localhost" with no host, so it turns down the
            // whole group.
            const QUrl url(file.value(key).toString());
            if (!url.isValid() || !IsLoopbackHost(url.host())) {
                qWarning("publish: endpoint override for %s ignored: not on loopback",
                         qPrintable(defaults.service));
                return defaults;
            }
            result.urls.insert(key, url);
        }
    }
    // Checks the hosts in force, not just those in the file: a group that names no hosts keeps the
    // defaults, and one public host among them rejects the override.
    for (const QString& host : result.hosts) {
        if (!IsLoopbackHost(host)) {
            qWarning("publish: endpoint override for %s ignored: not on loopback", qPrintable(defaults.service));
            return defaults;
        }
    }
    return result;
}

ClientCredentials LoadClientCredentials(const QString& service)
{
    const QString path = overrideFile();
    if (!path.isEmpty()) {
        QSettings file(path, QSettings::IniFormat);
        file.beginGroup(service);
        // The presence of clientId decides the source for both values. A missing clientSecret then
        // reads as empty and is not taken from the user settings, so the two are never mixed.
        if (file.contains(QStringLiteral("clientId")))
            return {file.value(QStringLiteral("clientId")).toString().toUtf8(),
                    file.value(QStringLiteral("clientSecret")).toString().toUtf8()};
    }
    QSettings settings(QSettings::UserScope, QStringLiteral("NUVEL"), QStringLiteral("PublishClients"));
    settings.beginGroup(service);
    return {settings.value(QStringLiteral("clientId")).toString().toUtf8(),
            settings.value(QStringLiteral("clientSecret")).toString().toUtf8()};
}

bool IsOpenableAddress(const QUrl& url, const ServiceEndpoints& endpoints)
{
    // Text before an @ can look like the host while the address leads elsewhere, so any user info
    // refuses it.
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    const bool loopbackTest = endpoints.testMode && IsLoopbackHost(url.host());
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && loopbackTest))
        return false;
    // Loopback addresses must be listed too. Names match whole, so a subdomain needs its own
    // entry, and an empty list opens nothing.
    for (const QString& host : endpoints.hosts) {
        if (url.host().compare(host, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString EncodePathSegments(const QString& path)
{
    const QStringList segments = path.split(QLatin1Char('/'));
    QStringList encoded;
    encoded.reserve(segments.size());
    // "a b/c?d" becomes "a%20b/c%3Fd". Text that is already encoded would be encoded twice, "%20"
    // becoming "%2520".
    for (const QString& segment : segments)
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    return encoded.join(QLatin1Char('/'));
}

QUrl AppendPath(const QUrl& base, const QString& path)
{
    QUrl url = base;
    QString joined = base.path(QUrl::FullyEncoded);
    const QString tail = EncodePathSegments(path);
    // Leaves one slash at the joint: "/api/" with "/x" and "/api" with "x" both give "/api/x". An
    // empty path adds nothing.
    if (joined.endsWith(QLatin1Char('/')) && tail.startsWith(QLatin1Char('/')))
        joined.chop(1);
    else if (!joined.endsWith(QLatin1Char('/')) && !tail.startsWith(QLatin1Char('/')) && !tail.isEmpty())
        joined += QLatin1Char('/');
    // Both parts are already encoded; TolerantMode keeps their escapes, where DecodedMode would
    // encode each percent sign again.
    url.setPath(joined + tail, QUrl::TolerantMode);
    return url;
}

} // namespace Publish
} // namespace Nuvel
