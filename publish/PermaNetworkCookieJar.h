#pragma once
// PermaNetworkCookieJar: the sign-in pages' cookies, kept between runs.
//
// The file "web.cookie" (INI: "jar_ver" 1, "count", "data" = QDataStream
// byte arrays, each one cookie in full Set-Cookie form) lies in the user-only
// folder of the share feature (PrivateDataFolder, 0700) and is made 0600:
// these cookies keep the user signed in. Session cookies are never written.
// GUI thread only.

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>

namespace Nuvel {
namespace Publish {

class PermaNetworkCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    // `path` empty: the default file.
    explicit PermaNetworkCookieJar(QObject* parent = nullptr, const QString& path = QString());

    static QString DefaultPath();
    const QString& path() const { return m_path; }

    // Replaces the cookies with those of the file (a missing file or one of
    // another version leaves them as they are).
    void LoadCookies();
    // Drops expired cookies, then writes the persistent ones.
    void SaveCookies();
    void purgeOldCookies();
    // Removes the cookies of `domain` and of its subdomains.
    void purgeCookiesForDomain(const QString& domain);

    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::setAllCookies;

private:
    QString m_path;
};

} // namespace Publish
} // namespace Nuvel
