#include "style/ZipEngine.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QtGlobal>

#include <unzip.h>

#include <stdexcept>

namespace Nuvel {
namespace Style {

// minizip's "match names without regard to letter case".
static int const kCaseInsensitive = 2;

class ZipArchive
{
public:
    unzFile handle = nullptr;
    std::string password;
    QString path;
    QMutex mutex;

    ~ZipArchive()
    {
        if (handle)
            unzClose(handle);
    }

    // Locates `entry` as the current entry and reads its information.
    // Call with the mutex held.
    bool locate(QByteArray const& entry, unz_file_info64* info)
    {
        if (entry.isEmpty() || unzLocateFile(handle, entry.constData(), kCaseInsensitive) != UNZ_OK)
            return false;
        return unzGetCurrentFileInfo64(handle, info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
    }

    // Opens the current entry with the password when there is one. Call
    // with the mutex held.
    bool openCurrent()
    {
        int const rc = password.empty() ? unzOpenCurrentFile(handle)
                                        : unzOpenCurrentFilePassword(handle, password.c_str());
        return rc == UNZ_OK;
    }
};

ZipEngineHandler::ZipEngineHandler(QString const& spec)
{
    auto archive = std::make_shared<ZipArchive>();
    QString path = spec;
    int const bar = spec.indexOf(QLatin1Char('|'));
    if (bar >= 0) {
        path = spec.left(bar);
        archive->password = QFile::encodeName(spec.mid(bar + 1)).toStdString();
    }
    archive->path = path;
    archive->handle = unzOpen64(QFile::encodeName(path).constData());
    if (!archive->handle)
        throw std::runtime_error("Not open zip file!");
    // Two entries whose names differ only in letter case cannot both be
    // reached by case-blind lookup: the first one wins. Entries claiming
    // more than the limit will be refused when opened.
    {
        QSet<QByteArray> seen;
        int rc = unzGoToFirstFile(archive->handle);
        int count = 0;
        while (rc == UNZ_OK && count < 65536) {
            char name[1024];
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(archive->handle, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK) {
                QByteArray const folded = QByteArray(name).toLower();
                if (seen.contains(folded))
                    qWarning("zip skin %s: entry \"%s\" differs from another only in letter case; the first is used",
                             qPrintable(path), name);
                seen.insert(folded);
                if (qint64(info.uncompressed_size) > kMaxEntryBytes)
                    qWarning("zip skin %s: entry \"%s\" claims %llu bytes, more than the %lld allowed; it will not "
                             "be read",
                             qPrintable(path), name, static_cast<unsigned long long>(info.uncompressed_size),
                             static_cast<long long>(kMaxEntryBytes));
            }
            ++count;
            rc = unzGoToNextFile(archive->handle);
        }
    }
    unz_file_info64 info;
    if (!archive->locate(QByteArrayLiteral("Standard.palette"), &info) || !archive->openCurrent())
        throw std::runtime_error("Not open zip file!");
    char test[4];
    int const got = unzReadCurrentFile(archive->handle, test, sizeof test);
    unzCloseCurrentFile(archive->handle);
    if (got < 0)
        throw std::runtime_error("Wrong password!");
    m_archive = std::move(archive);
}

ZipEngineHandler::~ZipEngineHandler() = default;

QAbstractFileEngine* ZipEngineHandler::create(QString const& fileName) const
{
    if (fileName.isEmpty() || fileName.at(0) != QLatin1Char('$'))
        return nullptr;
    try {
        return new ZipEngine(m_archive, fileName);
    } catch (std::exception const&) {
        return nullptr;
    }
}

ZipEngine::ZipEngine(std::shared_ptr<ZipArchive> archive, QString const& fileName)
    : m_archive(std::move(archive))
{
    m_entry = QFile::encodeName(fileName.mid(2));
    if (!locate())
        throw std::runtime_error("File not found!");
}

ZipEngine::~ZipEngine() = default;

bool ZipEngine::locate()
{
    QMutexLocker lock(&m_archive->mutex);
    unz_file_info64 info;
    m_exists = m_archive->locate(m_entry, &info);
    if (!m_exists) {
        m_size = 0;
        m_time = QDateTime();
        return false;
    }
    m_size = qint64(info.uncompressed_size);
    tm_unz const& t = info.tmu_date;
    m_time = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                       QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)), Qt::LocalTime);
    return true;
}

bool ZipEngine::open(QIODevice::OpenMode mode)
{
    if (mode & QIODevice::WriteOnly) {
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    QMutexLocker lock(&m_archive->mutex);
    unz_file_info64 info;
    if (!m_archive->locate(m_entry, &info)) {
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    qint64 const claimed = qint64(info.uncompressed_size);
    if (claimed < 0 || claimed > ZipEngineHandler::kMaxEntryBytes) {
        qWarning("zip skin %s: entry \"%s\" claims %llu bytes, more than the %lld allowed; refused",
                 qPrintable(m_archive->path), m_entry.constData(),
                 static_cast<unsigned long long>(info.uncompressed_size),
                 static_cast<long long>(ZipEngineHandler::kMaxEntryBytes));
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    if (!m_archive->openCurrent()) {
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    // Read the recorded size and one byte more: an entry whose data runs
    // past its recorded size, stops short of it, or fails its checksum is
    // damaged.
    QByteArray data(int(claimed) + 1, Qt::Uninitialized);
    qint64 total = 0;
    bool failed = false;
    while (total < data.size()) {
        int const chunk = int(std::min<qint64>(data.size() - total, 1 << 20));
        int const got = unzReadCurrentFile(m_archive->handle, data.data() + total, unsigned(chunk));
        if (got < 0) {
            failed = true;
            break;
        }
        if (got == 0)
            break;
        total += got;
    }
    int const closed = unzCloseCurrentFile(m_archive->handle);
    if (failed || total != claimed || closed != UNZ_OK) {
        qWarning("zip skin %s: entry \"%s\" could not be read whole (%s); refused", qPrintable(m_archive->path),
                 m_entry.constData(),
                 failed ? "read error or wrong password"
                        : (total != claimed ? "size differs from the recorded one" : "checksum mismatch"));
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    data.truncate(int(claimed));
    m_data = data;
    m_size = claimed;
    m_pos = 0;
    m_open = true;
    return true;
}

bool ZipEngine::close()
{
    m_data.clear();
    m_pos = 0;
    m_open = false;
    return true;
}

qint64 ZipEngine::size() const { return m_size; }

qint64 ZipEngine::pos() const { return m_pos; }

bool ZipEngine::seek(qint64 offset)
{
    if (!m_open || offset < 0 || offset > m_data.size())
        return false;
    m_pos = offset;
    return true;
}

bool ZipEngine::isSequential() const { return false; }

bool ZipEngine::remove() { return false; }

bool ZipEngine::rename(QString const&) { return false; }

bool ZipEngine::mkdir(QString const&, bool) const { return false; }

bool ZipEngine::rmdir(QString const&, bool) const { return false; }

bool ZipEngine::setSize(qint64) { return false; }

bool ZipEngine::caseSensitive() const { return true; }

bool ZipEngine::isRelativePath() const { return false; }

QStringList ZipEngine::entryList(QDir::Filters, QStringList const&) const { return QStringList(); }

QAbstractFileEngine::FileFlags ZipEngine::fileFlags(FileFlags type) const
{
    FileFlags flags = ReadOwnerPerm | ReadUserPerm | ReadGroupPerm | ReadOtherPerm | FileType;
    if (m_exists)
        flags |= ExistsFlag;
    return flags & type;
}

bool ZipEngine::setPermissions(uint) { return false; }

QString ZipEngine::fileName(FileName file) const
{
    QString const entry = QFile::decodeName(m_entry);
    int const slash = entry.lastIndexOf(QLatin1Char('/'));
    switch (file) {
    case DefaultName:
    case AbsoluteName:
        return QStringLiteral("$/") + entry;
    case BaseName:
        return slash > 0 ? entry.mid(slash + 1) : entry;
    case PathName:
    case AbsolutePathName:
        return slash > 0 ? QStringLiteral("$/") + entry.left(slash) : QStringLiteral("$/");
    default:
        return entry;
    }
}

uint ZipEngine::ownerId(FileOwner) const { return uint(-2); }

QString ZipEngine::owner(FileOwner) const { return QString(); }

QDateTime ZipEngine::fileTime(FileTime) const { return m_time; }

void ZipEngine::setFileName(QString const& file)
{
    close();
    m_entry = QFile::encodeName(file.mid(2));
    locate();
}

qint64 ZipEngine::read(char* data, qint64 maxlen)
{
    if (!m_open || m_pos >= m_data.size() || maxlen <= 0) {
        setError(QFile::ReadError, QStringLiteral("Read error!"));
        return -1;
    }
    qint64 const n = std::min<qint64>(maxlen, m_data.size() - m_pos);
    memcpy(data, m_data.constData() + m_pos, size_t(n));
    m_pos += n;
    return n;
}

bool ZipEngine::extension(Extension extension, ExtensionOption const*, ExtensionReturn*)
{
    if (extension == AtEndExtension)
        return m_open && m_pos >= m_data.size();
    return false;
}

bool ZipEngine::supportsExtension(Extension extension) const { return extension == AtEndExtension; }

} // namespace Style
} // namespace Nuvel
