#include "filedialog/Trash.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

bool EntryExists(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool MakePrivateFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

} // namespace

QString TrashFolder()
{
    QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Trash");
}

bool MoveToTrash(const QString& path, QString* trashedAs)
{
    const QFileInfo info(path);
    // Not resolved through links: the link itself is what goes.
    const QString absolute = info.absoluteFilePath();
    const QString name = info.fileName();
    if (name.isEmpty() || !EntryExists(absolute))
        return false;

    const QString trash = TrashFolder();
    const QString files = trash + QStringLiteral("/files");
    const QString infos = trash + QStringLiteral("/info");
    if (!MakePrivateFolder(trash) || !MakePrivateFolder(files) || !MakePrivateFolder(infos))
        return false;
    // Never trash the trash or anything in it.
    if (absolute == trash || absolute.startsWith(trash + QLatin1Char('/')))
        return false;

    const QString suffix = info.isDir() || info.isSymLink() ? QString() : info.completeSuffix();
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    for (int n = 1; n < 10000; ++n) {
        const QString candidate =
            n == 1 ? name : stem + QStringLiteral(".%1").arg(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        const QString target = files + QLatin1Char('/') + candidate;
        QFile infoFile(infos + QLatin1Char('/') + candidate + QStringLiteral(".trashinfo"));
        // The info file reserves the name (created exclusively).
        if (EntryExists(target) || !infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(absolute, "/")
                                + "\nDeletionDate="
                                + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1()
                                + "\n";
        const bool written = infoFile.write(text) == text.size();
        infoFile.close();
        if (!written || ::rename(QFile::encodeName(absolute).constData(), QFile::encodeName(target).constData()) != 0) {
            infoFile.remove();
            return false;
        }
        if (trashedAs)
            *trashedAs = target;
        return true;
    }
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
