#include "document/fileformat/formats/tiff/TiffResolutions.h"

#include "document/fileformat/FileFormatError.h"

#include <tiffio.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

struct StoredLayout {
    bool little = true;
    bool big = false; // BigTIFF
    std::uint64_t first = 0; // the first directory's offset

    std::uint64_t number(const QByteArray& b, int at, int bytes) const
    {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | std::uint8_t(b[at + (little ? bytes - 1 - i : i)]);
        return v;
    }
    QByteArray bytesOf(std::uint32_t v) const
    {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[little ? i : 3 - i] = char((v >> (8 * i)) & 0xFF);
        return b;
    }
    int entrySize() const { return big ? 20 : 12; }
};

bool storedLayoutOf(QIODevice& device, StoredLayout& layout)
{
    if (!device.seek(0))
        return false;
    const QByteArray head = device.read(16);
    if (head.size() < 8 || (!head.startsWith("II") && !head.startsWith("MM")))
        return false;
    layout.little = head.startsWith("II");
    const std::uint64_t version = layout.number(head, 2, 2);
    layout.big = version == 43;
    if (layout.big && head.size() < 16)
        return false;
    layout.first = layout.big ? layout.number(head, 8, 8) : layout.number(head, 4, 4);
    return true;
}

// Calls `each(tag, type, count, where)` for the entries of the directory at
// `ifd` (`where`: the position of the value's bytes when they lie outside
// the entry, the entry's own value field otherwise); the next directory's
// offset, 0 at the end or when the directory cannot be read.
template <typename Each>
std::uint64_t walkStoredDirectory(QIODevice& device, const StoredLayout& l, std::uint64_t ifd, Each each)
{
    if (ifd == 0 || !device.seek(qint64(ifd)))
        return 0;
    const int countBytes = l.big ? 8 : 2;
    const QByteArray c = device.read(countBytes);
    if (c.size() != countBytes)
        return 0;
    const std::uint64_t count = l.number(c, 0, countBytes);
    if (count > 4096)
        return 0;
    const qint64 first = qint64(ifd) + countBytes;
    const qint64 size = qint64(count) * l.entrySize() + (l.big ? 8 : 4);
    const QByteArray entries = device.read(size);
    if (entries.size() != size)
        return 0;
    const int valueBytes = l.big ? 8 : 4;
    for (std::uint64_t i = 0; i < count; ++i) {
        const int at = int(i) * l.entrySize();
        const std::uint64_t tag = l.number(entries, at, 2), type = l.number(entries, at + 2, 2);
        const std::uint64_t n = l.big ? l.number(entries, at + 4, 8) : l.number(entries, at + 4, 4);
        const int field = at + (l.big ? 12 : 8);
        // an 8-byte rational: out of line in classic TIFF, in the entry's
        // own value field in BigTIFF
        const bool outside = type == TIFF_RATIONAL && n == 1 && !l.big;
        const qint64 where = outside ? qint64(l.number(entries, field, valueBytes)) : first + field;
        each(tag, type, n, where);
    }
    return l.number(entries, int(count) * l.entrySize(), l.big ? 8 : 4);
}

// The resolution entries of a directory: their tags and where their
// rationals lie.
std::vector<std::pair<std::uint64_t, qint64>> resolutionPlaces(QIODevice& device, const StoredLayout& l,
                                                               std::uint64_t& ifd)
{
    std::vector<std::pair<std::uint64_t, qint64>> places;
    ifd = walkStoredDirectory(device, l, ifd, [&](std::uint64_t tag, std::uint64_t type, std::uint64_t n, qint64 where) {
        if ((tag == TIFFTAG_XRESOLUTION || tag == TIFFTAG_YRESOLUTION) && type == TIFF_RATIONAL && n == 1)
            places.emplace_back(tag, where);
    });
    return places;
}

} // namespace

bool ReadStoredResolutions(QIODevice& device, std::uint64_t ifd, URational& x, URational& y)
{
    StoredLayout l;
    if (!storedLayoutOf(device, l))
        return false;
    std::uint64_t at = ifd;
    const auto places = resolutionPlaces(device, l, at);
    bool gotX = false, gotY = false;
    for (const auto& place : places) {
        if (!device.seek(place.second))
            return false;
        const QByteArray b = device.read(8);
        if (b.size() != 8)
            return false;
        const URational r(unsigned(l.number(b, 0, 4)), unsigned(l.number(b, 4, 4)));
        if (place.first == TIFFTAG_XRESOLUTION) {
            x = r;
            gotX = true;
        } else {
            y = r;
            gotY = true;
        }
    }
    return gotX && gotY;
}

void WriteStoredResolutions(QIODevice& device, const URational& x, const URational& y)
{
    StoredLayout l;
    if (!storedLayoutOf(device, l))
        throw FileFormatError::readError();
    std::uint64_t ifd = l.first;
    for (int k = 0; k < 64 && ifd != 0; ++k) {
        const auto places = resolutionPlaces(device, l, ifd);
        for (const auto& place : places) {
            const URational& r = place.first == TIFFTAG_XRESOLUTION ? x : y;
            if (!device.seek(place.second) || device.write(l.bytesOf(r.numerator) + l.bytesOf(r.denominator)) != 8)
                throw FileFormatError::writeError();
        }
    }
}

bool StoredEntryOfNoValues(QIODevice& device, std::uint64_t ifd, unsigned tag)
{
    StoredLayout l;
    if (!storedLayoutOf(device, l))
        return false;
    bool found = false;
    walkStoredDirectory(device, l, ifd, [&](std::uint64_t t, std::uint64_t, std::uint64_t n, qint64) {
        found |= t == tag && n == 0;
    });
    return found;
}

void ReadStoredResolutionTerms(QIODevice& device, std::uint64_t ifd, StoredResolution& x, StoredResolution& y)
{
    x = StoredResolution();
    y = StoredResolution();
    StoredLayout l;
    if (!storedLayoutOf(device, l))
        return;
    std::vector<std::pair<std::pair<std::uint64_t, std::uint64_t>, qint64>> places; // (tag, type), where
    walkStoredDirectory(device, l, ifd, [&](std::uint64_t tag, std::uint64_t type, std::uint64_t n, qint64 where) {
        if ((tag == TIFFTAG_XRESOLUTION || tag == TIFFTAG_YRESOLUTION) && n == 1 &&
            (type == TIFF_RATIONAL || type == TIFF_SRATIONAL)) {
            // an SRATIONAL lies out of line as a RATIONAL does
            const qint64 at = (type == TIFF_SRATIONAL && !l.big) ? -1 : where;
            places.push_back({{tag, type}, at < 0 ? where : at});
        }
    });
    for (const auto& place : places) {
        qint64 at = place.second;
        if (place.first.second == TIFF_SRATIONAL && !l.big) {
            // the entry's value field holds the offset
            if (!device.seek(at))
                continue;
            const QByteArray o = device.read(4);
            if (o.size() != 4)
                continue;
            at = qint64(l.number(o, 0, 4));
        }
        if (!device.seek(at))
            continue;
        const QByteArray b = device.read(8);
        if (b.size() != 8)
            continue;
        StoredResolution r;
        r.present = true;
        r.isSigned = place.first.second == TIFF_SRATIONAL;
        const std::uint64_t n = l.number(b, 0, 4), d = l.number(b, 4, 4);
        r.numerator = r.isSigned ? std::int64_t(std::int32_t(std::uint32_t(n))) : std::int64_t(n);
        r.denominator = r.isSigned ? std::int64_t(std::int32_t(std::uint32_t(d))) : std::int64_t(d);
        (place.first.first == TIFFTAG_XRESOLUTION ? x : y) = r;
    }
}

bool ReadStoredUnsigned(QIODevice& device, std::uint64_t ifd, unsigned tag, std::uint32_t& value)
{
    StoredLayout l;
    if (!storedLayoutOf(device, l))
        return false;
    bool found = false;
    qint64 where = -1;
    std::uint64_t type = 0;
    walkStoredDirectory(device, l, ifd, [&](std::uint64_t t, std::uint64_t ty, std::uint64_t n, qint64 w) {
        if (t == tag && n == 1 && (ty == TIFF_SHORT || ty == TIFF_LONG) && !found) {
            found = true;
            where = w;
            type = ty;
        }
    });
    if (!found || !device.seek(where))
        return false;
    const int bytes = type == TIFF_SHORT ? 2 : 4;
    const QByteArray b = device.read(bytes);
    if (b.size() != bytes)
        return false;
    value = std::uint32_t(l.number(b, 0, bytes));
    return true;
}

bool StoredPointedDirectoryCut(QIODevice& device, std::uint64_t ifd, unsigned tag)
{
    std::uint32_t at = 0;
    StoredLayout l;
    if (!storedLayoutOf(device, l) || l.big)
        return false;
    bool found = false;
    qint64 where = -1;
    walkStoredDirectory(device, l, ifd, [&](std::uint64_t t, std::uint64_t type, std::uint64_t n, qint64 w) {
        if (t == tag && n == 1 && (type == TIFF_LONG || type == TIFF_IFD) && !found) {
            found = true;
            where = w;
        }
    });
    if (!found || !device.seek(where))
        return false;
    const QByteArray b = device.read(4);
    if (b.size() != 4)
        return false;
    at = std::uint32_t(l.number(b, 0, 4));
    const std::uint64_t size = std::uint64_t(std::max<qint64>(device.size(), 0));
    // (one that begins past the end is named as a value past the end)
    if (at < 8 || std::uint64_t(at) + 2 > size || !device.seek(qint64(at)))
        return false;
    const QByteArray c = device.read(2);
    if (c.size() != 2)
        return false;
    return std::uint64_t(at) + 2 + 12 * l.number(c, 0, 2) > size;
}

bool StoredValuePastEnd(QIODevice& device, std::uint64_t ifd, unsigned tag)
{
    StoredLayout l;
    if (!storedLayoutOf(device, l) || l.big)
        return false;
    const std::uint64_t size = std::uint64_t(std::max<qint64>(device.size(), 0));
    static const unsigned char typeSizes[14] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    bool past = false;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> found; // count and type
    walkStoredDirectory(device, l, ifd, [&](std::uint64_t t, std::uint64_t type, std::uint64_t n, qint64 where) {
        if (t == tag && type < sizeof typeSizes && typeSizes[type] != 0)
            found.emplace_back(n * typeSizes[type], std::uint64_t(where));
    });
    for (const auto& entry : found) {
        if (entry.first <= 4)
            continue;
        // the value's offset, in the entry's value field
        if (!device.seek(qint64(entry.second)))
            continue;
        const QByteArray b = device.read(4);
        if (b.size() != 4)
            continue;
        const std::uint64_t at = l.number(b, 0, 4);
        past |= at > size || entry.first > size - at;
    }
    return past;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
