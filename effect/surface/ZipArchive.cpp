/*
 * Finds a zip archive's directory, indexes the image members by folder and reads single members on
 * demand. open() locates the end record and works out where the directory starts, readDir() turns
 * the directory into folder nodes and item lists, and lookups, extraction and image loading work
 * on that index, so the calls must come in that order. An item keeps just a type and a local
 * header offset; names and bytes are read from the file again for each request. These reads share
 * one file handle and, for member data, the scratch buffer packed_, even in const methods.
 */
#include "effect/surface/ZipArchive.h"

#include "datastorage/PixelPlane.h"
#include "colorstorage/QImageExchange.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include <QBuffer>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Surface {
namespace {

constexpr quint32 kEndSig = 0x06054B50;
constexpr quint32 kDirSig = 0x02014B50;
constexpr quint32 kLocalSig = 0x04034B50;

quint32 u32(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
quint16 u16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }

const char* formatOf(int type)
{
    switch (type) {
    case 2: return "BMP";
    case 3: return "JPG";
    case 4: return "TIFF";
    default: return "PNG";
    }
}

int typeOf(const QString& last)
{
    const int dot = last.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return 0;
    const QString ext = last.mid(dot + 1).toLower();
    if (ext == QLatin1String("png")) return 1;
    if (ext == QLatin1String("bmp")) return 2;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return 3;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff")) return 4;
    return 0;
}

} // namespace

cArchive::cArchive() = default;

cArchive::~cArchive() { close(); }

bool cArchive::open(const QString& path)
{
    if (file_)
        close();
    file_ = new QFile(path);
    if (!file_->open(QIODevice::ReadOnly))
        return false;
    const qint64 S = file_->size();
    if (S < 23)
        return false;
    // The end record has 22 fixed bytes and may be followed by a comment, so the file's tail is
    // searched: 32789 bytes hold the record and up to 32767 bytes after it.
    const qint64 L = std::min<qint64>(S, 32789);
    if (!file_->seek(S - L))
        return false;
    const QByteArray tail = file_->read(L);
    if (tail.size() != L)
        return false;
    const uchar* t = reinterpret_cast<const uchar*>(tail.constData());
    // Backwards from the last position where 22 bytes still fit, so the fixed fields lie inside
    // tail and the match nearest the end of the file wins.
    for (qint64 p = L - 22; p >= 0; --p) {
        if (u32(t + p) != kEndSig)
            continue;
        const qint64 size = u32(t + p + 12);
        const qint64 endPos = S - (L - p);
        // The directory must lie inside the file, before its end record.
        if (size > endPos || size > kMaxDirectorySize)
            return false;
        dirSize_ = size;
        count_ = u16(t + p + 10);
        dirStart_ = endPos - size;
        // The directory is taken to end where the end record starts. With 100 bytes put before the
        // archive, a directory recorded at 5000 is found at 5100, and the bias of 100 corrects
        // each local header offset in the same way.
        bias_ = dirStart_ - qint64(u32(t + p + 16));
        return true;
    }
    return false;
}

void cArchive::freeDir()
{
    // Both go together because cFolder::list is an index into items_. The directory's position is
    // kept, so readDir() can run again on the open file.
    items_.clear();
    folders_.clear();
}

void cArchive::close()
{
    freeDir();
    count_ = 0;
    if (file_) {
        file_->close();
        delete file_;
        file_ = nullptr;
    }
}

// Follows the first count components down from the root and returns a node index, or -1 without a
// tree; a count of 0 gives the root. Of two children with one name the earlier is taken. count
// must not exceed parts.size().
int cArchive::walk(const QStringList& parts, int count) const
{
    if (folders_.empty())
        return -1;
    int node = 0;
    for (int i = 0; i < count; ++i) {
        for (int child : folders_[size_t(node)].children) {
            if (folders_[size_t(child)].name == parts[i]) {
                node = child;
                break;
            }
        }
    }
    return node;
}

// Needs a successful open(). The old tree is dropped first, so node indices from an earlier call
// mean nothing afterwards. A damaged entry ends the call with false and leaves the entries before
// it indexed.
bool cArchive::readDir()
{
    freeDir();
    if (!file_ || !file_->seek(dirStart_))
        return false;
    const QByteArray dir = file_->read(dirSize_);
    if (dir.size() != dirSize_)
        return false;
    // The root goes in first, so that walk() has a node to start from. Its list stays -1, which is
    // why node 0 is rejected before items_ is indexed.
    folders_.push_back(cFolder());
    const uchar* d = reinterpret_cast<const uchar*>(dir.constData());
    const qint64 n = dir.size();
    qint64 pos = 0;
    for (int e = 0; e < count_; ++e) {
        if (pos + 46 > n || u32(d + pos) != kDirSig)
            return false;
        const int nameLen = u16(d + pos + 28);
        const int extraLen = u16(d + pos + 30);
        const int commentLen = u16(d + pos + 32);
        // Name, extra field and comment follow the 46 fixed bytes: lengths 17, 36 and 0 put the
        // next entry at pos + 99. The check on next also covers the name read below.
        const qint64 next = pos + 46 + nameLen + extraLen + commentLen;
        if (next > n)
            return false;
        const bool isFolder = (d[pos + 38] & 0x10) != 0;
        const qint64 local = qint64(u32(d + pos + 42)) + bias_;
        const QString name = QString::fromLocal8Bit(reinterpret_cast<const char*>(d + pos + 46), nameLen);
        const QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        pos = next;
        if (parts.isEmpty())
            continue; // a name without any component names nothing
        const int parent = walk(parts, parts.size() - 1);
        if (isFolder) {
            cFolder f;
            f.name = parts.last();
            f.path = name;
            // The index the new list gets when it is appended below; the two steps must stay
            // paired, or later folders point at wrong lists.
            f.list = items_.size();
            folders_.push_back(f);
            // The parent is looked up by index after push_back, since growing the vector may move
            // its nodes and would invalidate a reference taken earlier.
            folders_[size_t(parent)].children.push_back(int(folders_.size()) - 1);
            items_.append(QList<s_item>());
            continue;
        }
        const int type = typeOf(parts.last());
        if (!type)
            continue;
        // Members at the root, or whose folders are not known yet, have no
        // list of their own: they are not indexed.
        if (parent <= 0 || local < 0)
            continue;
        items_[folders_[size_t(parent)].list].append(s_item{type, local});
    }
    return true;
}

int cArchive::getTreeIndexByName(const QString& memberPath) const
{
    const QStringList parts = memberPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return -1;
    // Leaves out the last component, the member's own name: 3-Surface/001.jpg looks up 3-Surface,
    // and a name without a folder ends at the root and gives -1.
    const int node = walk(parts, parts.size() - 1);
    return node > 0 ? node : -1;
}

int cArchive::getTreeIndexByPath(const QString& folderPath) const
{
    const QStringList parts = folderPath.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return -1;
    const int node = walk(parts, parts.size());
    return node > 0 ? node : -1;
}

QStringList cArchive::memberNames(int folder) const
{
    QStringList out;
    if (folder <= 0 || size_t(folder) >= folders_.size())
        return out;
    for (const s_item& it : items_[folders_[size_t(folder)].list]) {
        QString name;
        if (loadFName(it.offset, name))
            out << name;
    }
    return out;
}

bool cArchive::loadFName(qint64 offset, QString& name) const
{
    if (!file_ || offset < 0 || !file_->seek(offset))
        return false;
    const QByteArray h = file_->read(30);
    if (h.size() != 30)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(h.constData());
    if (u32(p) != kLocalSig)
        return false;
    const int len = u16(p + 26);
    const QByteArray raw = file_->read(len);
    if (raw.size() != len)
        return false;
    name = QString::fromLocal8Bit(raw);
    return true;
}

bool cArchive::loadData(qint64 offset, QByteArray& data) const
{
    if (!file_ || offset < 0 || !file_->seek(offset))
        return false;
    const QByteArray h = file_->read(30);
    if (h.size() != 30)
        return false;
    const uchar* p = reinterpret_cast<const uchar*>(h.constData());
    if (u32(p) != kLocalSig)
        return false;
    const int flags = u16(p + 6);
    const int method = u16(p + 8);
    const quint32 crc = u32(p + 14);
    const qint64 packedSize = u32(p + 18);
    const qint64 size = u32(p + 22);
    // The local header has its own name and extra lengths, which may differ from the directory's,
    // so the data position is worked out from these. An offset of 100 with lengths 17 and 0 gives
    // 147.
    const qint64 dataPos = offset + 30 + u16(p + 26) + u16(p + 28);
    if (method == 0) {
        if (packedSize != size)
            return false;
    } else if (method != 8) {
        return false;
    }
    if (flags & 1)
        return false; // encrypted members are never decoded
    // Sizes come from the archive: capped by the file and a fixed limit
    // before any buffer is made.
    const qint64 fileSize = file_->size();
    // If dataPos is past the end of the file the difference is negative and even a size of 0 is
    // refused. The fixed limit of 256 MiB also keeps both sizes within int and uInt for the casts
    // below.
    if (packedSize > fileSize - dataPos || packedSize > kMaxMemberSize || size > kMaxMemberSize)
        return false;
    if (method == 8 && size > 0 && packedSize == 0)
        return false;
    if (!file_->seek(dataPos))
        return false;
    packed_.resize(int(packedSize));
    if (file_->read(packed_.data(), packedSize) != packedSize)
        return false;
    if (method == 0) {
        data = packed_;
        return true;
    }
    data.resize(int(size));
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    // Negative window bits select raw deflate without a zlib header, which is how zip stores it.
    // The zeroed structure makes zlib use its own allocators.
    if (inflateInit2(&zs, -15) != Z_OK)
        return false;
    zs.next_in = reinterpret_cast<Bytef*>(packed_.data());
    zs.avail_in = uInt(packedSize);
    zs.next_out = reinterpret_cast<Bytef*>(data.data());
    zs.avail_out = uInt(size);
    // One call gets the whole input and the whole output buffer, so a result other than
    // Z_STREAM_END means a damaged, cut or longer stream. A stream that ends early is caught by
    // produced.
    const int rc = inflate(&zs, Z_SYNC_FLUSH);
    const qint64 produced = qint64(zs.total_out);
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || produced != size)
        return false;
    // A mismatch returns false with data already filled, so callers may use data only after true.
    const uLong sum = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(size));
    return quint32(sum) == crc;
}

bool cArchive::findItem(const QString& memberPath, s_item& item) const
{
    if (memberPath.isEmpty())
        return false;
    const int folder = getTreeIndexByName(memberPath);
    if (folder <= 0)
        return false;
    for (const s_item& it : items_[folders_[size_t(folder)].list]) {
        QString name;
        // The folder alone is not enough: the stored name must equal the path, case and slashes
        // included. For a member stored as 3-Surface/001.jpg, the path /3-Surface/001.jpg finds
        // the folder but no member.
        if (loadFName(it.offset, name) && name == memberPath) {
            item = it;
            return true;
        }
    }
    return false;
}

bool cArchive::extract(const QString& memberPath, QByteArray& data) const
{
    s_item it;
    return findItem(memberPath, it) && loadData(it.offset, data);
}

bool cArchive::loadImage(const QString& memberPath, QImage& image) const
{
    s_item it;
    QByteArray data;
    if (!findItem(memberPath, it) || !loadData(it.offset, data))
        return false;
    QImage img;
    if (it.type == 4) {
        // TIFF members through the program's own reader (every layout).
        QBuffer buffer(&data);
        Document::FileFormat::FileFormatTiff tiff;
        DataStorage::PixelPlane plane;
        Document::FileFormat::ProfilePtr profile;
        Document::shared_ptr<Document::MetaData> metadata;
        if (!tiff.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr) ||
            !DataStorage::DataStorage2QImage(img, plane, false))
            return false;
    } else {
        // Qt's readers, behind the size gate of the program's own: a member
        // whose size cannot be read, or that is beyond the reader limits,
        // is not decoded.
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, formatOf(it.type));
        const QSize size = reader.size();
        if (!size.isValid() || size.width() < 1 || size.height() < 1 ||
            Document::FileFormat::mulSaturated(std::uint64_t(size.width()), std::uint64_t(size.height())) >
                Document::FileFormat::ReaderLimits::current().maxPixels)
            return false;
        if (!reader.read(&img))
            return false;
    }
    if (img.width() < 1 || img.height() < 1)
        return false;
    // Assigned last, so a failure leaves the caller's image as it was.
    image = img;
    return true;
}

bool cArchive::loadImage(const QString& memberPath, DataStorage::PixelPlane& plane) const
{
    QImage img;
    if (!loadImage(memberPath, img))
        return false;
    return DataStorage::QImage2DataStorage(plane, img, false, false);
}

QString defaultLibraryPath(const QString& programFolder)
{
    // "Resources" beside the program in the build and the bundle; when
    // installed (the program in PREFIX/lib/corvanta) PREFIX/share/corvanta.
    const QString name = QStringLiteral("CorvantaTextureLibrary.zip");
    const QString a = QDir(programFolder).filePath(QStringLiteral("Resources/") + name);
    const QString b = QDir(programFolder).filePath(QStringLiteral("../../share/corvanta/") + name);
    if (QFileInfo::exists(a) || !QFileInfo::exists(b))
        return QDir::cleanPath(a);
    // cleanPath works on the text alone: PREFIX/lib/corvanta/../../share/corvanta becomes
    // PREFIX/share/corvanta.
    return QDir::cleanPath(b);
}

QString defaultLibraryPath()
{
    return defaultLibraryPath(QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                           : QDir::currentPath());
}

} // namespace Surface
} // namespace Nuvel
