/*
 * Serves entries of mounted zip archives to Qt as read-only files whose names start with "$".
 * Mounting splits the spec into path and password, opens the archive, test-reads its standard
 * palette and only then puts the handler on a process-wide list. A file lookup walks that list
 * from the newest mount back and makes an engine for the first archive that holds the name.
 * Opening the engine decompresses, decrypts if needed and checks the whole entry, and later reads
 * and seeks touch only that copy in memory. Handler and engines share the archive through a
 * shared_ptr. Locks are taken in one order, list first and archive second, and code holding an
 * archive's mutex must not ask for the list's.
 */
#include "style/ZipEngine.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QtGlobal>

#include <unzip.h>
#include <zlib.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace Nuvel {
namespace Style {

// minizip's "match names without regard to letter case".
static int const kCaseInsensitive = 2;

namespace {

// The traditional PKWARE encryption of zip ("ZipCrypto"), which zip -e
// writes. Debian's minizip is built without it, so encrypted entries are
// read raw and decrypted here.
class ZipCrypto
{
public:
    // The password bytes only stir the keys and give no output. Decryption then depends on every
    // byte decrypted so far, so one object serves one entry, from its first byte on and in order.
    explicit ZipCrypto(std::string const& password)
    {
        for (unsigned char c : password)
            update(c);
    }
    unsigned char decrypt(unsigned char c)
    {
        // The mask keeps temp within 16 bits, so the product below cannot overflow 32-bit
        // unsigned: at most 65535 * 65534 = 4294770690.
        unsigned const temp = (m_keys[2] | 2u) & 0xFFFFu;
        unsigned char const plain = c ^ static_cast<unsigned char>(((temp * (temp ^ 1u)) >> 8) & 0xFFu);
        // The keys advance with the plain byte, not the encrypted one; feeding c here would garble
        // everything after the first byte.
        update(plain);
        return plain;
    }

private:
    // One table step of CRC-32 without the inversion that zlib's crc32() applies before and after,
    // which is why crc32() cannot stand in for it.
    static uLong crc(uLong value, unsigned char byte)
    {
        static z_crc_t const* table = get_crc_table();
        return table[(value ^ byte) & 0xFF] ^ (value >> 8);
    }
    void update(unsigned char c)
    {
        m_keys[0] = crc(m_keys[0], c);
        // uLong has 64 bits on some platforms; the mask cuts the result back to the 32 bits the
        // cipher works with.
        m_keys[1] = ((m_keys[1] + (m_keys[0] & 0xFF)) * 134775813u + 1u) & 0xFFFFFFFFu;
        m_keys[2] = crc(m_keys[2], static_cast<unsigned char>((m_keys[1] >> 24) & 0xFF));
    }
    uLong m_keys[3] = {305419896u, 591751049u, 878082192u};
};

} // namespace

// One open archive with the password for its encrypted entries. The minizip handle has a single
// current entry, so locating an entry and reading it must happen under one hold of the mutex;
// otherwise another thread could move the handle in between.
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

    enum class Result { Ok, Missing, TooLarge, Encrypted, Damaged };

    // Reads the whole entry into `out`, checking its recorded size and
    // checksum. Call with the mutex held. Encrypted entries need the
    // password (Encrypted when it is missing or wrong).
    Result read(QByteArray const& entry, QByteArray& out)
    {
        unz_file_info64 info;
        if (!locate(entry, &info))
            return Result::Missing;
        qint64 const claimed = qint64(info.uncompressed_size);
        qint64 const packed = qint64(info.compressed_size);
        // These limits make the later casts to int and the extra byte of buffer fit: the largest
        // claimed size is 67108864. A recorded size too big for qint64 turns negative and is
        // refused here as well. The 12 bytes are the encryption header, which counts towards the
        // packed size.
        if (claimed < 0 || claimed > ZipEngineHandler::kMaxEntryBytes || packed < 0 ||
            packed > ZipEngineHandler::kMaxEntryBytes + 12)
            return Result::TooLarge;
        // Bit 0 of the flags marks an encrypted entry. Others are read without looking at the
        // password, so a password given for an unencrypted archive does no harm.
        bool const encrypted = info.flag & 1u;
        if (!encrypted)
            return readPlain(claimed, info, out);
        if (password.empty())
            return Result::Encrypted;
        return readEncrypted(claimed, packed, info, out);
    }

private:
    Result readPlain(qint64 claimed, unz_file_info64 const&, QByteArray& out)
    {
        if (unzOpenCurrentFile(handle) != UNZ_OK)
            return Result::Damaged;
        // The recorded size and one byte more: data running past its
        // recorded size, stopping short or failing its checksum is damage.
        QByteArray data(int(claimed) + 1, Qt::Uninitialized);
        qint64 total = 0;
        bool failed = false;
        while (total < data.size()) {
            // Reads at most 1 MiB per call. For a claimed size of 10 the buffer holds 11 bytes: a
            // sound entry stops at 10, while a longer one fills the 11th and fails the comparison
            // below.
            int const chunk = int(std::min<qint64>(data.size() - total, 1 << 20));
            int const got = unzReadCurrentFile(handle, data.data() + total, unsigned(chunk));
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            total += got;
        }
        // minizip compares the checksum when the entry is closed and reports a mismatch only
        // through this return value, so it must not be ignored.
        int const closed = unzCloseCurrentFile(handle);
        if (failed || total != claimed || closed != UNZ_OK)
            return Result::Damaged;
        data.truncate(int(claimed));
        out = data;
        return Result::Ok;
    }

    Result readEncrypted(qint64 claimed, qint64 packed, unz_file_info64 const& info, QByteArray& out)
    {
        int method = 0, level = 0;
        // The last argument asks for raw mode: minizip hands over the stored bytes, neither
        // decrypted nor inflated, and sets method to say how they were packed. Fewer than 12 bytes
        // cannot hold the encryption header.
        if (packed < 12 || unzOpenCurrentFile2(handle, &method, &level, 1) != UNZ_OK)
            return Result::Damaged;
        QByteArray raw(int(packed), Qt::Uninitialized);
        qint64 total = 0;
        while (total < packed) {
            int const got = unzReadCurrentFile(handle, raw.data() + total, unsigned(std::min<qint64>(packed - total, 1 << 20)));
            if (got <= 0)
                break;
            total += got;
        }
        // The result is not needed: in raw mode minizip checks no checksum, and the code does that
        // itself at the end.
        unzCloseCurrentFile(handle);
        if (total != packed)
            return Result::Damaged;
        ZipCrypto keys(password);
        unsigned char header[12];
        // All 12 bytes must go through the keys although only the last is looked at, because the
        // body's first byte depends on the state they leave.
        for (int i = 0; i < 12; ++i)
            header[i] = keys.decrypt(static_cast<unsigned char>(raw[i]));
        // The last header byte checks the password: the checksum's high
        // byte, or the time's when sizes follow the data.
        unsigned char const check = (info.flag & 8u) ? static_cast<unsigned char>((info.dosDate >> 8) & 0xFF)
                                                     : static_cast<unsigned char>((info.crc >> 24) & 0xFF);
        // One byte is a weak test: about one wrong password in 256 passes it. That is why later
        // failures can also mean a wrong password.
        if (header[11] != check)
            return Result::Encrypted;
        QByteArray body(int(packed - 12), Qt::Uninitialized);
        for (int i = 12; i < packed; ++i)
            body[i - 12] = char(keys.decrypt(static_cast<unsigned char>(raw[i])));
        QByteArray data;
        if (method == 0) {
            data = body;
        } else if (method == Z_DEFLATED) {
            // The spare byte lets a stream longer than claimed show up as a wrong size or an
            // unfinished stream, and keeps the output buffer from being empty when the claimed
            // size is 0.
            data.resize(int(claimed) + 1);
            z_stream z{};
            // Negative window bits select bare deflate data, as zip stores it, without the zlib
            // header and trailer.
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
                return Result::Damaged;
            z.next_in = reinterpret_cast<Bytef*>(body.data());
            z.avail_in = uInt(body.size());
            z.next_out = reinterpret_cast<Bytef*>(data.data());
            z.avail_out = uInt(data.size());
            int const rc = inflate(&z, Z_FINISH);
            qint64 const produced = qint64(z.total_out);
            inflateEnd(&z);
            // Data that is not valid deflate most likely comes from a wrong password that passed
            // the one-byte test, so it is reported as Encrypted. A stream that ends early or
            // overruns the buffer counts as Damaged.
            if (rc != Z_STREAM_END)
                return rc == Z_DATA_ERROR ? Result::Encrypted : Result::Damaged;
            data.truncate(int(produced));
        } else {
            return Result::Damaged;
        }
        // The checksum covers the decrypted, unpacked bytes. For stored entries this is the first
        // real test of the content. The caller's buffer is set only after it passes.
        if (data.size() != claimed ||
            crc32(0, reinterpret_cast<Bytef const*>(data.constData()), uInt(data.size())) != info.crc)
            return Result::Encrypted;
        out = data;
        return Result::Ok;
    }
};

// Nobody else can see the archive until the last line, so it is read here without its mutex. Any
// throw on the way releases the shared_ptr, which closes the handle.
Detail::OpenZipArchive::OpenZipArchive(QString const& spec)
{
    auto archive = std::make_shared<ZipArchive>();
    QString path = spec;
    // The first bar splits the spec: "a.zip|x|y" means path "a.zip" and password "x|y". A path can
    // therefore contain no bar, and "a.zip|" counts as having no password.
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
        // This loop only logs warnings. Entries past the first 65536 are not examined but can
        // still be looked up.
        while (rc == UNZ_OK && count < 65536) {
            // The name is read at its recorded length (at most 65,535
            // bytes); minizip ends it with a zero only when the buffer has
            // room to spare.
            unz_file_info64 info;
            QByteArray name;
            // The first call only fetches the name's length; the second fills a buffer of that
            // size plus one.
            bool known = unzGetCurrentFileInfo64(archive->handle, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK;
            if (known) {
                name.resize(int(info.size_filename) + 1);
                known = unzGetCurrentFileInfo64(archive->handle, &info, name.data(), uLong(name.size()), nullptr, 0,
                                                nullptr, 0) == UNZ_OK;
                name.truncate(int(info.size_filename));
                // A zero inside the name ends it, as for the lookup.
                int const zero = name.indexOf('\0');
                if (zero >= 0)
                    name.truncate(zero);
            }
            if (known) {
                QByteArray const folded = name.toLower();
                if (seen.contains(folded))
                    qWarning("zip skin %s: entry \"%s\" differs from another only in letter case; the first is used",
                             qPrintable(path), name.constData());
                seen.insert(folded);
                if (qint64(info.uncompressed_size) > ZipEngineHandler::kMaxEntryBytes)
                    qWarning("zip skin %s: entry \"%s\" claims %llu bytes, more than the %lld allowed; it will not "
                             "be read",
                             qPrintable(path), name.constData(), static_cast<unsigned long long>(info.uncompressed_size),
                             static_cast<long long>(ZipEngineHandler::kMaxEntryBytes));
            }
            ++count;
            rc = unzGoToNextFile(archive->handle);
        }
    }
    // The skin's standard palette must be there and readable: a wrong or
    // missing password shows here.
    QByteArray palette;
    switch (archive->read(QByteArrayLiteral("Standard.palette"), palette)) {
    case ZipArchive::Result::Ok:
        break;
    case ZipArchive::Result::Encrypted:
        throw std::runtime_error("Wrong password!");
    default:
        throw std::runtime_error("Not open zip file!");
    }
    m_archive = std::move(archive);
}

namespace {

// The one handler Qt's file layer knows (see ZipEngine.h).
class Mounts : public QAbstractFileEngineHandler
{
public:
    // A handler without the entry returns null and the next older one is asked, so an older skin
    // can supply files a newer one lacks. Names without "$" leave before the lock, and null sends
    // Qt on to its ordinary file handling.
    QAbstractFileEngine* create(QString const& fileName) const override
    {
        if (fileName.isEmpty() || fileName.at(0) != QLatin1Char('$'))
            return nullptr;
        std::vector<ZipEngineHandler const*> handlers;
        {
            QMutexLocker lock(&mutex);
            handlers.assign(mounted.rbegin(), mounted.rend());
            // Each handler stays alive while it is asked: its destructor
            // waits for this lock, and asking happens under it below.
            for (ZipEngineHandler const* handler : handlers)
                if (QAbstractFileEngine* engine = handler->create(fileName))
                    return engine;
        }
        return nullptr;
    }
    mutable QMutex mutex{QMutex::Recursive};
    std::vector<ZipEngineHandler const*> mounted;
};

// Created on first use and never deleted, so the list and its mutex stay valid for handlers
// destroyed late, while the program exits.
Mounts& mounts()
{
    static Mounts* const all = new Mounts;  // for the whole process
    return *all;
}

// Registered while the program starts, before other threads exist.
bool const g_mountsRegistered = (mounts(), true);

} // namespace

// The base class opens and checks the archive first. If it throws, this body never runs and the
// list never holds a half-made handler.
ZipEngineHandler::ZipEngineHandler(QString const& spec)
    : OpenZipArchive(spec)
{
    Mounts& all = mounts();
    QMutexLocker lock(&all.mutex);
    all.mounted.push_back(this);
}

// The body runs before the base class lets go of m_archive, so no lookup can reach this handler
// once its archive pointer is gone.
ZipEngineHandler::~ZipEngineHandler()
{
    Mounts& all = mounts();
    QMutexLocker lock(&all.mutex);
    all.mounted.erase(std::remove(all.mounted.begin(), all.mounted.end(), this), all.mounted.end());
}

QAbstractFileEngine* ZipEngineHandler::create(QString const& fileName) const
{
    if (fileName.isEmpty() || fileName.at(0) != QLatin1Char('$'))
        return nullptr;
    // The engine's constructor throws for an unknown entry; here that becomes null, which lets the
    // search continue.
    try {
        return new ZipEngine(m_archive, fileName);
    } catch (std::exception const&) {
        return nullptr;
    }
}

ZipEngine::ZipEngine(std::shared_ptr<ZipArchive> archive, QString const& fileName)
    : m_archive(std::move(archive))
{
    // Drops "$/", so "$/skin/x.png" becomes "skin/x.png". A bare "$" leaves an empty name, which
    // locate refuses.
    m_entry = QFile::encodeName(fileName.mid(2));
    if (!locate())
        throw std::runtime_error("File not found!");
}

ZipEngine::~ZipEngine() = default;

// Takes size and time from the archive's directory without reading the data, so QFileInfo can be
// answered without opening the entry.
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
    // minizip counts months from 0 but gives the full year, so only the month is adjusted.
    m_time = QDateTime(QDate(int(t.tm_year), int(t.tm_mon) + 1, int(t.tm_mday)),
                       QTime(int(t.tm_hour), int(t.tm_min), int(t.tm_sec)), Qt::LocalTime);
    return true;
}

bool ZipEngine::open(QIODevice::OpenMode mode)
{
    // ReadWrite contains the WriteOnly bit, so it is refused too.
    if (mode & QIODevice::WriteOnly) {
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    QMutexLocker lock(&m_archive->mutex);
    QByteArray data;
    // Looks the entry up by name again, since other engines may have moved the handle since
    // locate(). On failure the members keep their former values.
    ZipArchive::Result const result = m_archive->read(m_entry, data);
    if (result != ZipArchive::Result::Ok) {
        char const* why = result == ZipArchive::Result::Missing     ? "not found"
                          : result == ZipArchive::Result::TooLarge  ? "larger than allowed"
                          : result == ZipArchive::Result::Encrypted ? "encrypted, password missing or wrong"
                                                                    : "damaged (size or checksum)";
        qWarning("zip skin %s: entry \"%s\" %s; refused", qPrintable(m_archive->path), m_entry.constData(), why);
        setError(QFile::OpenError, QStringLiteral("File not open!"));
        return false;
    }
    m_data = data;
    m_size = data.size();
    m_pos = 0;
    m_open = true;
    return true;
}

// Frees the bytes but keeps m_size, so size() still answers after closing.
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
    // An offset equal to the size is allowed and stands at the end.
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

// Folders cannot be listed; callers must know the entry names they want.
QStringList ZipEngine::entryList(QDir::Filters, QStringList const&) const { return QStringList(); }

QAbstractFileEngine::FileFlags ZipEngine::fileFlags(FileFlags type) const
{
    FileFlags flags = ReadOwnerPerm | ReadUserPerm | ReadGroupPerm | ReadOtherPerm | FileType;
    if (m_exists)
        flags |= ExistsFlag;
    return flags & type;
}

bool ZipEngine::setPermissions(uint) { return false; }

// For "skin/x.png" the default name is "$/skin/x.png", the base name "x.png" and the path
// "$/skin". A top-level entry has the path "$/".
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

// The archive's one recorded time answers for every kind of time asked; it is invalid when the
// entry was not found.
QDateTime ZipEngine::fileTime(FileTime) const { return m_time; }

// Unlike the constructor, this does not throw for an unknown entry: the engine stays usable and
// reports that the file does not exist.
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
    // The count may be shorter than asked: reading 10 bytes in steps of 4 gives 4, 4 and 2.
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
