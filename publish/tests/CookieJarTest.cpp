/*
 * Checks which cookies the jar keeps, what it writes to its file and how it copes with a file it
 * cannot use. Each test fills a jar directly or through a hand-written settings file, then
 * compares the sorted cookie names that remain. The saved file is also read back with plain
 * QSettings and QDataStream, which pins the stored format independently of the jar's own loader.
 * Files are made in temporary folders, so the tests share no state.
 */
#include "publish/PermaNetworkCookieJar.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QNetworkCookie>
#include <QSettings>
#include <QTemporaryDir>

using Nuvel::Publish::PermaNetworkCookieJar;

namespace {

// A negative daysToExpiry gives a cookie that has already expired. With session set no expiry date
// is given at all, which is what makes it a session cookie, and the day count is ignored.
QNetworkCookie cookieFor(const char* name, const char* domain, int daysToExpiry, bool session = false)
{
    QNetworkCookie cookie(name, QByteArray("v-") + name);
    cookie.setDomain(QString::fromLatin1(domain));
    cookie.setPath(QStringLiteral("/"));
    if (!session)
        cookie.setExpirationDate(QDateTime::currentDateTime().addDays(daysToExpiry));
    return cookie;
}

// Sorted, so the comparisons do not depend on the order in which the jar holds its cookies.
QStringList namesIn(const PermaNetworkCookieJar& jar)
{
    QStringList names;
    for (const QNetworkCookie& c : jar.allCookies())
        names.append(QString::fromLatin1(c.name()));
    names.sort();
    return names;
}

} // namespace

TEST(CookieJar, PersistentCookiesSurviveSessionAndExpiredOnesDoNot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("web.cookie"));
    {
        PermaNetworkCookieJar jar(nullptr, path);
        jar.setAllCookies({cookieFor("tomorrow", ".example.com", 1), cookieFor("yesterday", ".example.com", -1),
                           cookieFor("session", ".example.com", 0, true)});
        jar.SaveCookies();
        // The session cookie stays usable in this jar; the expired one is gone.
        EXPECT_EQ(namesIn(jar), QStringList({"session", "tomorrow"}));
    }
    // Cookies are sign-in data, so the file may carry no read or write permission for group or
    // others; the mask leaves just those four bits to compare with none.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());

    QSettings file(path, QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("jar_ver")).toUInt(), 1u);
    // Three cookies went in and one is counted: the expired and the session cookie are not
    // written.
    EXPECT_EQ(file.value(QStringLiteral("count")).toInt(), 1);
    // Records: QDataStream byte arrays holding the full Set-Cookie form.
    QDataStream in(file.value(QStringLiteral("data")).toByteArray());
    QByteArray record;
    in >> record;
    EXPECT_TRUE(record.startsWith("tomorrow=v-tomorrow; expires=")) << record.constData();
    EXPECT_TRUE(record.contains("domain=.example.com"));

    // A second jar on the same path stands for the next start of the program.
    PermaNetworkCookieJar next(nullptr, path);
    next.LoadCookies();
    EXPECT_EQ(namesIn(next), QStringList({"tomorrow"}));
}

TEST(CookieJar, PurgeRemovesTheDomainAndItsSubdomainsOnly)
{
    // The path need not exist, because this test neither loads nor saves.
    PermaNetworkCookieJar jar(nullptr, QStringLiteral("/nonexistent/web.cookie"));
    // The last two names guard the match at both ends: "notflickr.com" ends with the purged text
    // but has no dot before it, and "flickr.com.evil.net" merely begins with it.
    jar.setAllCookies({cookieFor("main", ".flickr.com", 5), cookieFor("sub", "login.flickr.com", 5),
                       cookieFor("other", ".dropbox.com", 5), cookieFor("lookalike", "notflickr.com", 5),
                       cookieFor("suffix", "flickr.com.evil.net", 5)});
    jar.purgeCookiesForDomain(QStringLiteral("flickr.com"));
    EXPECT_EQ(namesIn(jar), QStringList({"lookalike", "other", "suffix"}));
}

TEST(CookieJar, OtherVersionsAndDamagedDataLoadNothingHarmful)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("web.cookie"));
    {
        // The inner scope destroys the QSettings, which writes the file out before the jar reads
        // it.
        QSettings file(path, QSettings::IniFormat);
        file.setValue(QStringLiteral("jar_ver"), 2);
        file.setValue(QStringLiteral("count"), 1);
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        // The record itself is valid and not expired, so the version number is the only reason to
        // load nothing.
        out << cookieFor("v2", ".example.com", 3).toRawForm();
        file.setValue(QStringLiteral("data"), data);
    }
    PermaNetworkCookieJar jar(nullptr, path);
    jar.LoadCookies();
    EXPECT_TRUE(jar.allCookies().isEmpty());
    // Saving the empty jar replaces version 2 by 1. The damaged file below relies on this: it does
    // not set the version again, so its records are really read.
    jar.SaveCookies();
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(QStringLiteral("jar_ver")).toUInt(), 1u);

    // A count beyond the records, and a record length beyond the data.
    {
        QSettings file(path, QSettings::IniFormat);
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << cookieFor("one", ".example.com", 3).toRawForm(QNetworkCookie::Full);
        // The length 7fffffff is 2147483647 bytes, but only the five of "short" follow. The reader
        // has to stop there and keep the good record before it, whatever the count of 1000 says.
        data.append(QByteArray::fromHex("7fffffff") + "short");
        file.setValue(QStringLiteral("count"), 1000);
        file.setValue(QStringLiteral("data"), data);
    }
    jar.LoadCookies();
    EXPECT_EQ(namesIn(jar), QStringList({"one"}));
}
