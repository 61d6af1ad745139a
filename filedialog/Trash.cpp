/*
 * Moves files and folders into the desktop trash, or deletes them for good. TrashEntry compares
 * mount points to choose between the home trash and the trash of the entry's own volume, and
 * MoveInto does the work there: it reserves a name with an info file, then renames the entry.
 * Entries are only renamed, never copied, so the trash has to be on the same file system; a rename
 * that fails for that reason sends TrashEntry on to the volume's trash. Paths are compared as text
 * and links are not resolved, so a link is trashed or deleted itself and its target stays.
 */
#include "filedialog/Trash.h"

#include "filedialog/MountWatcher.h"
#include "platform/Places.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

bool Lstat(const QString& path, struct stat* st)
{
    // lstat looks at the link itself, so a link whose target is gone still counts as an entry.
    return ::lstat(QFile::encodeName(path).constData(), st) == 0;
}

bool EntryExists(const QString& path)
{
    struct stat st;
    return Lstat(path, &st);
}

QString SystemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

// A folder of the trash: made with mode 0700 when missing; an existing one
// must be a real folder (not a link) owned by the user.
bool MakePrivateFolder(const QString& path, QString* error)
{
    const QByteArray native = QFile::encodeName(path);
    // Makes one level only, so the parent must exist. A folder that is already there is no error
    // at this point; the check below decides about it.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        *error = QCoreApplication::translate("FileFormat", "The folder %1 cannot be made: %2")
                     .arg(path, SystemError(errno));
        return false;
    }
    struct stat st;
    // Runs for a folder just made as well as for an old one. lstat keeps a link from passing as
    // the folder it points to, which would send the trashed files elsewhere.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        *error = QCoreApplication::translate("FileFormat", "%1 is not a trash folder that may be used")
                     .arg(path);
        return false;
    }
    return true;
}

// The nearest folder at or above `path` that exists.
QString ExistingFolderOf(const QString& path)
{
    QString p = QFileInfo(path).absoluteFilePath();
    // Cuts one component at a time, so a path that does not exist yet can still be placed on a
    // volume. If "/data/new/sub" is missing but "/data" exists, the result is "/data"; the loop
    // ends at "/" at the latest.
    while (!p.isEmpty() && p != QLatin1String("/") && !QFileInfo(p).isDir()) {
        const int slash = p.lastIndexOf(QLatin1Char('/'));
        p = slash <= 0 ? QStringLiteral("/") : p.left(slash);
    }
    return p.isEmpty() ? QStringLiteral("/") : p;
}

bool IsInside(const QString& path, const QString& folder)
{
    // The root is handled apart because adding a slash to it would give "//", which matches no
    // normal path. For other folders the added slash keeps "/mnt/usb2" from counting as inside
    // "/mnt/usb".
    if (folder == QLatin1String("/"))
        return path.startsWith(QLatin1Char('/'));
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// Moves `absolute` into the trash folder `trash` (files/ and info/ made
// there), recording `recorded` as where it came from.
TrashOutcome MoveInto(const QString& absolute, const QString& trash, const QString& recorded, bool* crossDevice)
{
    TrashOutcome out;
    *crossDevice = false;
    const QString files = trash + QStringLiteral("/files");
    const QString infos = trash + QStringLiteral("/info");
    // Both folders are needed, files for the entry and info for its record; if either cannot be
    // used, the trash counts as missing.
    if (!MakePrivateFolder(files, &out.error) || !MakePrivateFolder(infos, &out.error)) {
        out.noTrash = true;
        return out;
    }
    const QFileInfo info(absolute);
    const QString name = info.fileName();
    // Folders and links keep their whole name as the stem. For a file the number goes before the
    // full suffix: a second "report.tar.gz" becomes "report.2.tar.gz", while a second folder
    // "my.data" becomes "my.data.2".
    const QString suffix = info.isDir() || info.isSymLink() ? QString() : info.completeSuffix();
    const QString stem = suffix.isEmpty() ? name : name.left(name.size() - suffix.size() - 1);
    for (int n = 1; n < 10000; ++n) {
        const QString candidate =
            n == 1 ? name
                   : stem + QStringLiteral(".%1").arg(n) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        const QString target = files + QLatin1Char('/') + candidate;
        QFile infoFile(infos + QLatin1Char('/') + candidate + QStringLiteral(".trashinfo"));
        // The info file reserves the name (created exclusively).
        if (EntryExists(target) || !infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue;
        // The path is percent-encoded except for its slashes, so a space becomes %20 and a line
        // break in a name cannot break the record into two lines. The date is local time.
        const QByteArray text = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recorded, "/") + "\nDeletionDate=" +
                                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() +
                                "\n";
        // Flushing brings out a full disk here, while the entry is still in its old place. On
        // failure the record is removed and the entry is left alone.
        const bool written = infoFile.write(text) == text.size() && infoFile.flush();
        infoFile.close();
        if (!written) {
            out.error
                = QCoreApplication::translate("FileFormat", "The trash information cannot be written: %1")
                      .arg(infoFile.errorString());
            infoFile.remove();
            return out;
        }
        // The target was tested above because rename would silently replace an existing file.
        if (::rename(QFile::encodeName(absolute).constData(), QFile::encodeName(target).constData()) != 0) {
            // Saved at once, since removing the info file may change errno. Removing it also frees
            // the reserved name.
            const int code = errno;
            infoFile.remove();
            out.error = SystemError(code);
            // Another file system after all (a bind mount): the caller tries
            // the volume's own trash.
            *crossDevice = code == EXDEV;
            return out;
        }
        out.moved = true;
        out.trashedAs = target;
        return out;
    }
    out.error = QCoreApplication::translate("FileFormat", "The trash holds too many entries of that name");
    return out;
}

} // namespace

QString TrashFolder()
{
    // By the place variables' rule; with no home folder at all, none.
    std::string const data = Places::placePath(Places::PlaceVariable::DataHome);
    // The empty case is kept apart, or the result would be "/Trash" at the root of the file
    // system.
    return data.empty() ? QString() : QString::fromLocal8Bit(data.c_str()) + QStringLiteral("/Trash");
}

QString VolumeTopFolder(const QString& path)
{
    const QString folder = ExistingFolderOf(path);
    QString best;
    // Mount points nest, so the longest one that contains the folder is its volume. With "/",
    // "/mnt" and "/mnt/usb" mounted, a file under "/mnt/usb/docs" belongs to "/mnt/usb".
    for (const QString& point : ReadMountPoints(CurrentVolumeSource().mountTable)) {
        QString p = point;
        // IsInside expects folders without a trailing slash; the root keeps its only one.
        while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
            p.chop(1);
        if (IsInside(folder, p) && p.size() > best.size())
            best = p;
    }
    return best.isEmpty() ? QStringLiteral("/") : best;
}

QString VolumeTrashFolder(const QString& topFolder, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    // Empty for the root, so that the names below start with one slash and not two.
    const QString top = topFolder == QLatin1String("/") ? QString() : topFolder;
    const QString uid = QString::number(::getuid());
    // The administrator's shared trash: a real folder with the sticky bit.
    struct stat st;
    const QString shared = top + QStringLiteral("/.Trash");
    if (Lstat(shared, &st) && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + QLatin1Char('/') + uid;
        // For user 1000 on "/mnt/usb" this is "/mnt/usb/.Trash/1000". If it cannot be used,
        // "/mnt/usb/.Trash-1000" is tried next, so the error text has a meaning only when the
        // returned path is empty.
        if (MakePrivateFolder(mine, &why))
            return mine;
    }
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    if (MakePrivateFolder(own, &why))
        return own;
    return QString();
}

TrashOutcome TrashEntry(const QString& path)
{
    TrashOutcome out;
    const QFileInfo info(path);
    // Not resolved through links: the link itself is what goes.
    const QString absolute = info.absoluteFilePath();
    const QString name = info.fileName();
    // A path without a last component, such as "/" or one ending in a slash, is refused as well.
    if (name.isEmpty() || !EntryExists(absolute)) {
        out.error = QCoreApplication::translate("FileFormat", "%1 does not exist").arg(path);
        return out;
    }
    // The folder that holds the entry is asked, because a rename changes that folder. An entry
    // that is itself a mount point is thus counted to the volume around it.
    const QString entryTop = VolumeTopFolder(info.absolutePath());
    const QString home = TrashFolder();
    // Never trash a trash or anything in it.
    const QString top = entryTop == QLatin1String("/") ? QString() : entryTop;
    // Covers the home trash, the shared one and the user's own on this volume, each including the
    // folder itself.
    if ((!home.isEmpty() && IsInside(absolute, home)) || IsInside(absolute, top + QStringLiteral("/.Trash")) ||
        IsInside(absolute, top + QStringLiteral("/.Trash-") + QString::number(::getuid()))) {
        out.error = QCoreApplication::translate("FileFormat", "%1 is in the trash").arg(path);
        return out;
    }

    bool crossDevice = false;
    // Without a home folder there is no home trash: the volume's, if any.
    if (!home.isEmpty() && VolumeTopFolder(home) == entryTop) {
        // MakePrivateFolder makes only the last level, so the folders above it are made first. If
        // that fails, the next step reports it.
        QDir().mkpath(QFileInfo(home).absolutePath());
        if (!MakePrivateFolder(home, &out.error))
            return out;
        out = MoveInto(absolute, home, absolute, &crossDevice);
        // Only a rename refused for crossing file systems goes on to the volume's trash; other
        // failures are final.
        if (out.moved || !crossDevice)
            return out;
        // On another file system than the home trash after all.
    }
    QString error;
    const QString trash = VolumeTrashFolder(entryTop, &error);
    if (trash.isEmpty()) {
        // Starts afresh, so the result of a failed attempt in the home trash does not show
        // through.
        out = TrashOutcome();
        out.noTrash = true;
        out.error = error;
        return out;
    }
    // A volume's trash records the path from its top folder.
    const QString recorded = entryTop == QLatin1String("/") ? absolute : absolute.mid(entryTop.size() + 1);
    // With the top folder "/mnt/usb", 8 characters long, "/mnt/usb/docs/a.txt" is recorded from
    // position 9 as "docs/a.txt", which stays right when the volume is mounted elsewhere.
    out = MoveInto(absolute, trash, recorded, &crossDevice);
    return out;
}

bool MoveToTrash(const QString& path, QString* trashedAs)
{
    const TrashOutcome outcome = TrashEntry(path);
    // The caller's string is written only on success and may be left out by passing null.
    if (outcome.moved && trashedAs)
        *trashedAs = outcome.trashedAs;
    return outcome.moved;
}

bool DeleteForGood(const QString& path, QString* error)
{
    QString ignored;
    QString& why = error ? *error : ignored;
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    struct stat st;
    if (!Lstat(absolute, &st)) {
        why = QCoreApplication::translate("FileFormat", "%1 does not exist").arg(path);
        return false;
    }
    // The type comes from lstat, so a link to a folder goes to unlink below and the folder's
    // contents are not touched.
    if (S_ISDIR(st.st_mode)) {
        // On failure part of the contents may already be gone; the message says so.
        if (QDir(absolute).removeRecursively())
            return true;
        why = QCoreApplication::translate("FileFormat", "%1 could not be deleted completely").arg(path);
        return false;
    }
    if (::unlink(QFile::encodeName(absolute).constData()) != 0) {
        why = SystemError(errno);
        return false;
    }
    return true;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
