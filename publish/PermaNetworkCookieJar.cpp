/*
 * Keeps a cookie jar on disk: loading replaces the set in memory with the file's records, and
 * saving writes the persistent cookies while session cookies stay in the jar. The purges take a
 * copy from allCookies(), filter it and hand it back to setAllCookies(). Nothing here loads or
 * saves by itself, so the owner has to call both.
 */
#include "publish/PermaNetworkCookieJar.h"

#include "publish/SecretStore.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QNetworkCookie>
#include <QSettings>

namespace Nuvel {
namespace Publish {

PermaNetworkCookieJar::PermaNetworkCookieJar(QObject* parent, const QString& path)
    : QNetworkCookieJar(parent), m_path(path.isEmpty() ? DefaultPath() : path)
{
}

QString PermaNetworkCookieJar::DefaultPath()
{
    return PrivateDataFolder() + QStringLiteral("/web.cookie");
}

void PermaNetworkCookieJar::LoadCookies()
{
    // A missing file gives a "jar_ver" of 0, so it takes the same early return as a file of
    // another version.
    QSettings file(m_path, QSettings::IniFormat);
    if (file.value(QStringLiteral("jar_ver")).toUInt() != 1)
        return;
    const int count = file.value(QStringLiteral("count"), 0).toInt();
    const QByteArray data = file.value(QStringLiteral("data")).toByteArray();

    QList<QNetworkCookie> cookies;
    QDataStream in(data);
    // Either limit may end the loop: a "count" larger than the data stops at its end, and a record
    // cut short stops at the status check with the cookies read so far kept.
    for (int i = 0; i < count && !in.atEnd(); ++i) {
        QByteArray record;
        in >> record;
        if (in.status() != QDataStream::Ok)
            break;
        cookies += QNetworkCookie::parseCookies(record);
    }
    setAllCookies(cookies);
}

void PermaNetworkCookieJar::SaveCookies()
{
    purgeOldCookies();
    QList<QNetworkCookie> cookies = allCookies();
    cookies.erase(std::remove_if(cookies.begin(), cookies.end(),
                                 [](const QNetworkCookie& c) { return c.isSessionCookie(); }),
                  cookies.end());

    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    for (const QNetworkCookie& cookie : cookies)
        out << cookie.toRawForm(QNetworkCookie::Full);

    {
        // The inner block writes and closes the settings before the permissions are set, since the
        // file has to exist by then.
        QSettings file(m_path, QSettings::IniFormat);
        file.clear();
        file.setValue(QStringLiteral("jar_ver"), 1u);
        file.setValue(QStringLiteral("count"), cookies.size());
        file.setValue(QStringLiteral("data"), data);
        file.sync();
    }
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
}

void PermaNetworkCookieJar::purgeOldCookies()
{
    const QDateTime now = QDateTime::currentDateTime();
    QList<QNetworkCookie> cookies = allCookies();
    const int before = cookies.size();
    cookies.erase(std::remove_if(cookies.begin(), cookies.end(),
                                 [&](const QNetworkCookie& c) {
                                     // A session cookie has no expiration date to compare, so it
                                     // is ruled out first.
                                     return !c.isSessionCookie() && c.expirationDate() < now;
                                 }),
                  cookies.end());
    if (cookies.size() != before)
        setAllCookies(cookies);
}

void PermaNetworkCookieJar::purgeCookiesForDomain(const QString& domain)
{
    if (domain.isEmpty())
        return;
    const QString bare = domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain;
    QList<QNetworkCookie> cookies = allCookies();
    const int before = cookies.size();
    cookies.erase(std::remove_if(cookies.begin(), cookies.end(),
                                 [&](const QNetworkCookie& c) {
                                     // With `domain` "google.com", ".google.com" and
                                     // "mail.google.com" go, but "notgoogle.com" stays, because
                                     // the suffix compared includes the dot.
                                     QString d = c.domain();
                                     if (d.startsWith(QLatin1Char('.')))
                                         d.remove(0, 1);
                                     return d.compare(bare, Qt::CaseInsensitive) == 0 ||
                                            d.endsWith(QLatin1Char('.') + bare, Qt::CaseInsensitive);
                                 }),
                  cookies.end());
    if (cookies.size() != before)
        setAllCookies(cookies);
}

} // namespace Publish
} // namespace Nuvel
