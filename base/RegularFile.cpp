/*
 * Opens, reads and replaces files by path, with checks made on open descriptors and lstat results.
 * Reading goes through openRegularFile, which readRegularFile builds on; it probes the path with a
 * descriptor of its own before handing it to QFile. Writing goes through a temporary file that
 * takes the target's name only once its bytes are complete and synced. Failures come back as a
 * result code or false, with the reason passed through the optional `why`.
 */
#include "base/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Nuvel {

namespace {

void say(QString* why, QString const& text)
{
    if (why)
        *why = text;
}

// Whole mebibytes are shown as MiB and other limits in bytes, so the text stays exact: 5242880
// gives "5 MiB", 1500000 stays as it is.
QString sizeText(qint64 bytes)
{
    if (bytes >= (1 << 20) && bytes % (1 << 20) == 0)
        return QStringLiteral("larger than %1 MiB").arg(bytes >> 20);
    return QStringLiteral("larger than %1 bytes").arg(bytes);
}

} // namespace

// On Ok `file` is left open for reading at its start, and the caller closes it or lets its
// destructor do so.
RegularFileResult openRegularFile(QFile& file, QString const& path, qint64 maxBytes, QString* why)
{
    if (path.isEmpty()) {
        say(why, QStringLiteral("no file name"));
        return RegularFileResult::Missing;
    }
    // Qt's resource and engine names (":/…", "$/…") are no system files.
    if (path.startsWith(QLatin1Char(':')) || path.startsWith(QLatin1Char('$'))) {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            say(why, file.errorString());
            return file.exists() ? RegularFileResult::Failed : RegularFileResult::Missing;
        }
        if (file.size() > maxBytes) {
            file.close();
            say(why, sizeText(maxBytes));
            return RegularFileResult::TooLarge;
        }
        return RegularFileResult::Ok;
    }
    QByteArray const name = QFile::encodeName(path);
    int const fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since building the message may itself change errno.
        int const error = errno;
        say(why, QString::fromLocal8Bit(std::strerror(error)));
        return error == ENOENT ? RegularFileResult::Missing : RegularFileResult::Failed;
    }
    struct stat st;
    // Asking the descriptor rather than the path ties the type and size to what was really opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        say(why, QStringLiteral("not a regular file"));
        return RegularFileResult::NotRegular;
    }
    if (qint64(st.st_size) > maxBytes) {
        ::close(fd);
        say(why, sizeText(maxBytes));
        return RegularFileResult::TooLarge;
    }
    // The file is opened again by name, so that it keeps its name (readers
    // go by the name's ending), and must be the same file.
    ::close(fd);
    file.setFileName(path);
    struct stat again;
    // Device and inode together identify a file. The order matters: `again` is filled only after
    // the open succeeds, and is compared only after fstat does.
    if (!file.open(QIODevice::ReadOnly) || ::fstat(file.handle(), &again) != 0 || again.st_dev != st.st_dev ||
        again.st_ino != st.st_ino) {
        file.close();
        say(why, QStringLiteral("changed while it was opened"));
        return RegularFileResult::Failed;
    }
    return RegularFileResult::Ok;
}

// `bytes` is assigned only on Ok; on every other result the caller's array keeps its old content.
RegularFileResult readRegularFile(QString const& path, qint64 maxBytes, QByteArray* bytes, QString* why)
{
    QFile file;
    RegularFileResult const opened = openRegularFile(file, path, maxBytes, why);
    if (opened != RegularFileResult::Ok)
        return opened;
    // One byte more than allowed tells a file that grew since it was opened.
    QByteArray data = file.read(maxBytes + 1);
    if (data.size() > maxBytes) {
        say(why, sizeText(maxBytes));
        return RegularFileResult::TooLarge;
    }
    if (file.error() != QFileDevice::NoError) {
        say(why, file.errorString());
        return RegularFileResult::Failed;
    }
    *bytes = data;
    return RegularFileResult::Ok;
}

// A link gives false even when it leads to a regular file, and so does any lstat error other than
// ENOENT, such as a folder that may not be searched.
bool isAbsentOrPlainFile(QString const& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT;
    return S_ISREG(st.st_mode);
}

bool writeFileReplacing(QString const& path, QByteArray const& bytes, QString* why)
{
    QByteArray const target = QFile::encodeName(path);
    struct stat st;
    if (::lstat(target.constData(), &st) == 0 && S_ISDIR(st.st_mode)) {
        say(why, QStringLiteral("a folder stands there"));
        return false;
    }
    // A name of our own beside the target: created exclusively, so that
    // nothing planted there is opened.
    int fd = -1;
    QByteArray temporary;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // For the target "a.conf" and process 42 the first try is "a.conf.tmp42-0". Staying in the
        // target's folder keeps both names on one file system, which rename needs.
        temporary = target + ".tmp" + QByteArray::number(qint64(::getpid())) + "-" + QByteArray::number(attempt);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        // Only a name already taken is worth another number; other errors would just repeat.
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        say(why, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    qint64 written = 0;
    // write may take fewer bytes than asked, so the loop carries on from `written`. Empty input
    // skips it and yields an empty file.
    while (written < bytes.size()) {
        ssize_t const n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    int const writeError = written == bytes.size() ? 0 : errno;
    // Synced before the rename, so that after a crash the target's name does not stand for data
    // that never reached the disk.
    bool const synced = writeError == 0 && ::fsync(fd) == 0;
    bool const closed = ::close(fd) == 0;
    if (!synced || !closed || ::rename(temporary.constData(), target.constData()) != 0) {
        int const error = writeError ? writeError : errno;
        ::unlink(temporary.constData());
        say(why, QString::fromLocal8Bit(std::strerror(error ? error : EIO)));
        return false;
    }
    return true;
}

} // namespace Nuvel
