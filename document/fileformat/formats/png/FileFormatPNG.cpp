// PNG: chunk stream (length, type, data, CRC), image data inflated as the
// IDAT chunks arrive, rows unfiltered and expanded to 8 or 16-bit samples.
// Every length from the file is checked against what remains and against
// the reader limits before anything is allocated.

#include "document/fileformat/formats/png/FileFormatPNG.h"

#include "colorstorage/ProfileRegistry.h"
#include "cmm/cProfile.h"
#include "datastorage/DataChannel.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/Software.h"
#include "document/fileformat/formats/panels/SaveOptionsPNG.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QIODevice>
#include <QSettings>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FileFormat", text);
}

const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian, as PNG stores its integers: 00 00 01 2C gives 300. The bytes are widened before the
// shift because a first byte of 0x80 or more would not fit a signed int when shifted by 24.
std::uint32_t be32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Builds the error without throwing it; callers write the throw themselves. The sentence around
// the detail is translated, the detail is not.
FileFormatError corrupt(const char* what)
{
    return FileFormatError(ErrorKind::Generic, tr("Corrupt PNG file: %1").arg(QString::fromLatin1(what)));
}

// Adam7 passes: x start, y start, x step, y step.
const int kPass[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// The IHDR fields as the file gives them. They may be relied on after readHeaderChunks has checked
// them; until then the zeros mean nothing has been read.
struct Header {
    std::uint32_t width = 0, height = 0;
    int depth = 0, colorType = 0, interlace = 0;
    // Samples per pixel as stored in the file, so a palette index counts as one although it
    // expands to three. Zero stands for a colour type that readHeaderChunks refuses.
    int channels() const
    {
        switch (colorType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        }
        return 0;
    }
    // Packed bytes of w pixels without the filter byte, rounded up to a whole byte: 10 pixels of 1
    // bit take (10 + 7) / 8 = 2. The 64-bit arithmetic holds the widest row the header check
    // admits.
    std::uint64_t rowBytes(std::uint64_t w) const { return (w * channels() * depth + 7) / 8; }
};

// Pulls a PNG from the device strictly forwards. readHeaderChunks must run first: it fills the
// public fields and stops with the device on the data of the first IDAT, from where inflateInto
// delivers the image bytes. Failures are thrown. The device is not owned and must outlive the
// reader, and nothing else may move its position in between.
class PngReader {
public:
    explicit PngReader(QIODevice* device) : m_device(device)
    {
        // zlib wants its allocator and input fields set before inflateInit. Zero selects the
        // default allocator, and the zero avail_in makes the first inflateInto call fetch input.
        std::memset(&m_z, 0, sizeof m_z);
    }
    ~PngReader()
    {
        // The inflate state exists from the first inflateInto call on, so a reader used for the
        // header alone has nothing to release.
        if (m_zOpen)
            inflateEnd(&m_z);
    }

    void readSignature()
    {
        // Consumes the eight bytes, so the device must still stand at the start of the PNG.
        unsigned char sig[8];
        if (m_device->read(reinterpret_cast<char*>(sig), 8) != 8 || std::memcmp(sig, kSignature, 8) != 0)
            throw FileFormatError::badFileFormat();
    }

    // Reads the next chunk's header; the data follows.
    bool nextChunk()
    {
        // Length and type; this local array hides the member h inside the method.
        unsigned char h[8];
        const qint64 n = m_device->read(reinterpret_cast<char*>(h), 8);
        if (n != 8)
            throw corrupt("truncated chunk");
        m_length = be32(h);
        std::memcpy(m_type, h + 4, 4);
        m_type[4] = 0;
        // The format caps a chunk length at 2^31 - 1.
        if (m_length > 0x7FFFFFFFu)
            throw corrupt("chunk length");
        // The type must be four ASCII letters. This also catches a reader that has lost its place
        // in the stream before the type ends up in an error message.
        for (int i = 0; i < 4; ++i)
            if (!((m_type[i] >= 'A' && m_type[i] <= 'Z') || (m_type[i] >= 'a' && m_type[i] <= 'z')))
                throw corrupt("chunk type");
        // The CRC of a chunk covers its type and data but not its length, so the sum starts here
        // and is carried on by readData or refill.
        m_crc = crc32(0, reinterpret_cast<const Bytef*>(m_type), 4);
        return true;
    }

    // Compares the chunk header read last, so the answer changes with the next nextChunk call.
    bool is(const char* t) const { return std::memcmp(m_type, t, 4) == 0; }
    // Bit 5 of the first letter, the lower-case bit, marks a chunk a reader may ignore: 'I' (0x49)
    // has it clear and is critical, 't' (0x74) has it set.
    bool critical() const { return (m_type[0] & 0x20) == 0; }

    // The chunk's data, bounded by `limit`, and its CRC checked.
    QByteArray readData(std::uint64_t limit)
    {
        // The length is tested before the read, which would otherwise allocate whatever the file
        // claims.
        if (m_length > limit)
            throw FileFormatError::limitExceeded("PNG chunk length", m_length, limit);
        QByteArray data = m_device->read(qint64(m_length));
        if (std::uint32_t(data.size()) != m_length)
            throw corrupt("truncated chunk");
        m_crc = crc32(m_crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        checkCrc();
        return data;
    }

    // Moves past the data and the CRC without comparing the CRC, in pieces of 64 KB, so that a
    // long chunk takes no memory of its length. It reads instead of seeking, which also works on a
    // sequential device.
    void skipData()
    {
        std::uint32_t left = m_length;
        char buffer[65536];
        while (left) {
            const qint64 n = m_device->read(buffer, std::min<std::uint32_t>(left, sizeof buffer));
            if (n <= 0)
                throw corrupt("truncated chunk");
            left -= std::uint32_t(n);
        }
        unsigned char c[4];
        if (m_device->read(reinterpret_cast<char*>(c), 4) != 4)
            throw corrupt("truncated chunk");
    }

    // Must be called with all the chunk's data read, because it takes the next four bytes as the
    // CRC. These are consumed whatever the outcome, leaving the device on the next chunk header.
    void checkCrc()
    {
        unsigned char c[4];
        if (m_device->read(reinterpret_cast<char*>(c), 4) != 4)
            throw corrupt("truncated chunk");
        // A mismatch is an error in a critical chunk; an ancillary chunk keeps its data.
        if (be32(c) != std::uint32_t(m_crc) && critical())
            throw corrupt("CRC error");
    }

    // Reads the chunks up to the first IDAT.
    void readHeaderChunks()
    {
        readSignature();
        nextChunk();
        // IHDR has to be the first chunk and exactly 13 bytes long, which makes the fixed offsets
        // below valid.
        if (!is("IHDR") || m_length != 13)
            throw FileFormatError::badFileFormat();
        const QByteArray d = readData(13);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(d.constData());
        h.width = be32(p);
        h.height = be32(p + 4);
        h.depth = p[8];
        h.colorType = p[9];
        h.interlace = p[12];
        // The upper bound is that of the format and also lets later code turn both sizes into int.
        if (h.width == 0 || h.height == 0 || h.width > 0x7FFFFFFFu || h.height > 0x7FFFFFFFu)
            throw corrupt("image size");
        bool ok;
        // Which depths go with which colour type. Later code leans on this: only grey and palette
        // images can have fewer than 8 bits, and a palette index never has 16.
        switch (h.colorType) {
        case 0: ok = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16; break;
        case 3: ok = h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8; break;
        case 2: case 4: case 6: ok = h.depth == 8 || h.depth == 16; break;
        default: ok = false;
        }
        // Bytes 10 and 11 are the compression and filter methods, where 0 is the one value
        // accepted. Interlace is 0 for none or 1 for Adam7.
        if (!ok || p[10] != 0 || p[11] != 0 || h.interlace > 1)
            throw corrupt("header");
        // Before any further chunk is read, so that an oversized image is refused at the cost of
        // its header.
        ReaderLimits::current().checkPixels(h.width, h.height, "PNG image size");
        const ReaderLimits& limits = ReaderLimits::current();
        // Runs until the first IDAT or an error. Order matters among the branches: the known
        // critical chunks have to be recognised before the test that refuses the remaining ones,
        // and a second IHDR is refused by that test as well.
        for (;;) {
            nextChunk();
            // Returns with the IDAT header read and its data untouched. m_length and m_crc belong
            // to this chunk now, and inflateInto takes them over. Text or other chunks that follow
            // the image data are therefore not seen.
            if (is("IDAT"))
                return;
            if (is("IEND"))
                throw corrupt("no image data");
            if (is("PLTE")) {
                // At most 256 entries of three bytes. A length that is no multiple of three, or an
                // empty palette, is an error; the entry count is later taken as size / 3.
                const QByteArray d = readData(768);
                if (d.size() % 3 != 0 || d.isEmpty())
                    throw corrupt("palette");
                palette.assign(d.begin(), d.end());
            } else if (is("tRNS")) {
                // For a palette image, one alpha byte for each entry, possibly fewer than there
                // are entries. For grey and RGB, one transparent colour with 16 bits per sample,
                // hence the minimum of 2 and 6 bytes.
                const QByteArray t = readData(256);
                trns.assign(t.begin(), t.end());
                // Chunks too short for the colour type, or given for a type that has its own
                // alpha, are dropped. expandRow indexes these bytes without a check and depends on
                // it.
                if ((h.colorType == 0 && trns.size() < 2) || (h.colorType == 2 && trns.size() < 6) ||
                    h.colorType == 4 || h.colorType == 6)
                    trns.clear();
                hasTrns = !trns.empty();
            } else if (is("iCCP")) {
                const QByteArray c = readData(limits.maxMetadataBytes);
                const int zero = c.indexOf('\0');
                // A profile name of 1 to 79 bytes, its zero byte, then compression method 0
                // (deflate). Anything else leaves the image without an embedded profile instead of
                // refusing it.
                if (zero >= 1 && zero <= 79 && zero + 2 <= c.size() && c[zero + 1] == 0)
                    icc = inflateProfile(c.mid(zero + 2), limits.maxProfileBytes);
            } else if (is("pHYs")) {
                const QByteArray c = readData(64);
                // Unit 1 means pixels per metre. With another unit the numbers are just an aspect
                // ratio, so the resolution stays unset.
                if (c.size() == 9 && c[8] == 1) {
                    const unsigned char* q = reinterpret_cast<const unsigned char*>(c.constData());
                    xPerMetre = be32(q);
                    yPerMetre = be32(q + 4);
                }
            } else if (is("tEXt") && unsigned(texts.size()) >= limits.maxTextEntries) {
                if (textsLeftOut++ == 0)
                    qWarning("PNG: more than %u text chunks, the others are left out", limits.maxTextEntries);
                skipData();
            } else if (is("tEXt")) {
                const QByteArray c = readData(limits.maxMetadataBytes);
                const int zero = c.indexOf('\0');
                // Keyword, zero byte, text. A chunk without the zero byte or with an empty keyword
                // is read but not kept.
                if (zero > 0)
                    texts.append(qMakePair(QString::fromLatin1(c.left(zero)), QString::fromLatin1(c.mid(zero + 1))));
            } else if (critical()) {
                // A critical chunk the reader does not know could change the meaning of the image,
                // so decoding without it is not an option.
                throw FileFormatError(ErrorKind::Unsupported,
                                      tr("Unknown critical PNG chunk %1").arg(QString::fromLatin1(m_type)));
            } else {
                skipData();
            }
        }
    }

    // Inflates the ICC profile of an iCCP chunk: its 128-byte header first,
    // then only the size that header declares, which must lie within
    // `limit`. An empty result (no profile) when the stream is damaged, ends
    // before that size or declares a size out of bounds; inflation never goes
    // past the declared size, so a stream that inflates far beyond it costs
    // no more than the profile.
    static QByteArray inflateProfile(const QByteArray& data, std::uint64_t limit)
    {
        z_stream z;
        std::memset(&z, 0, sizeof z);
        if (inflateInit(&z) != Z_OK)
            return QByteArray();
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = uInt(data.size());
        // Inflates until `out` holds `size` bytes; false when the stream
        // ends or fails first.
        const auto inflateTo = [&z](QByteArray& out, int size) {
            const int start = out.size();
            out.resize(size);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + start);
            z.avail_out = uInt(size - start);
            while (z.avail_out > 0) {
                const int rc = inflate(&z, Z_NO_FLUSH);
                // The end of the stream is a success if it falls exactly on the wanted size.
                if (rc == Z_STREAM_END)
                    return z.avail_out == 0;
                // Includes Z_BUF_ERROR, which here means the input ran out, since all of it was
                // handed over at the start.
                if (rc != Z_OK)
                    return false;
            }
            return true;
        };
        QByteArray out;
        bool ok = inflateTo(out, 128);
        if (ok) {
            // An ICC profile begins with its own total size as a big-endian number. A declared
            // size of exactly 128 makes the second call return at once.
            const std::uint32_t declared = be32(reinterpret_cast<const unsigned char*>(out.constData()));
            ok = declared >= 128 && declared <= limit;
            if (!ok)
                qWarning("PNG: ICC profile of %u bytes left out (at most %llu)", declared,
                         static_cast<unsigned long long>(limit));
            else
                ok = inflateTo(out, int(declared));
        }
        // Reached on every path after inflateInit has succeeded, so the zlib state is released for
        // a damaged profile too.
        inflateEnd(&z);
        return ok ? out : QByteArray();
    }

    // Fills `out` with exactly `size` inflated bytes from the IDAT chunks.
    void inflateInto(unsigned char* out, std::size_t size)
    {
        // The first call starts the stream and takes over the length of the IDAT that
        // readHeaderChunks stopped on. A call before readHeaderChunks would inflate from the wrong
        // place.
        if (!m_zOpen) {
            if (inflateInit(&m_z) != Z_OK)
                throw corrupt("zlib");
            m_zOpen = true;
            m_left = m_length;
        }
        m_z.next_out = out;
        m_z.avail_out = uInt(size);
        // Ends when the output is full, not when the input is used up. Input left in m_in stays
        // there for the next call, so rows need not line up with IDAT chunks or with refills.
        while (m_z.avail_out > 0) {
            if (m_z.avail_in == 0) {
                if (m_streamEnd)
                    throw corrupt("image data too short");
                refill();
            }
            const int rc = inflate(&m_z, Z_NO_FLUSH);
            if (rc == Z_STREAM_END) {
                // Remembered across calls: the stream may end exactly with the last row, and a
                // later request then fails instead of looking for more input.
                m_streamEnd = true;
                if (m_z.avail_out > 0)
                    throw corrupt("image data too short");
            } else if (rc != Z_OK && rc != Z_BUF_ERROR) {
                throw FileFormatError(QString::fromLatin1(m_z.msg ? m_z.msg : "zlib error"));
            }
        }
    }

    void refill()
    {
        // A loop because an IDAT may be empty. The IDAT chunks must follow one another directly;
        // another chunk between them ends the image data.
        while (m_left == 0) {
            // the current IDAT is used up: its CRC, then the next chunk
            finishChunkCrc();
            nextChunk();
            if (!is("IDAT"))
                throw corrupt("image data too short");
            m_left = m_length;
        }
        const qint64 n = m_device->read(reinterpret_cast<char*>(m_in), std::min<std::uint32_t>(m_left, sizeof m_in));
        if (n <= 0)
            throw corrupt("truncated chunk");
        // Summed piece by piece as the data is read, since the chunk is never held as a whole. The
        // sum is compared once m_left has come down to zero.
        m_crc = crc32(m_crc, m_in, uInt(n));
        m_left -= std::uint32_t(n);
        m_z.next_in = m_in;
        m_z.avail_in = uInt(n);
    }

    void finishChunkCrc() { checkCrc(); }

    // Bytes of the device from the current position on; -1 when unknown (a
    // sequential device).
    qint64 bytesLeft() const
    {
        if (m_device->isSequential())
            return -1;
        // Clamped at zero, since -1 is kept for an unknown size.
        return std::max<qint64>(0, m_device->size() - m_device->pos());
    }

    Header h;
    // Raw chunk bytes: the palette as red, green, blue triples, and the transparency in the form
    // that belongs to the colour type.
    std::vector<unsigned char> palette, trns;
    bool hasTrns = false;
    QByteArray icc;
    // Both stay zero unless a pHYs chunk in metres was found; fillMetadata takes zero for unknown.
    std::uint32_t xPerMetre = 0, yPerMetre = 0;
    QList<QPair<QString, QString>> texts;
    unsigned textsLeftOut = 0; // text chunks beyond the reader limit

private:
    QIODevice* m_device;
    std::uint32_t m_length = 0;
    char m_type[5] = {};
    uLong m_crc = 0;
    // Spans all IDAT chunks, whose data forms a single zlib stream.
    z_stream m_z;
    bool m_zOpen = false;
    bool m_streamEnd = false;
    // Bytes of the current IDAT not yet read from the device.
    std::uint32_t m_left = 0;
    unsigned char m_in[65536];
};

// Picks whichever of left, above and upper left lies nearest to left + above - upper left. Ties go
// to left, then above; reading and writing need the same order to restore the bytes. With a = 10,
// b = 20, c = 15 the estimate is 15, so c is returned.
inline int paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return a;
    return pb <= pc ? b : c;
}

// Undoes the filter of one row (`bpp` bytes per complete pixel, at least 1).
void unfilter(int type, unsigned char* row, const unsigned char* prior, std::size_t n, int bpp)
{
    // Works in place from left to right: row[i - bpp] has already been restored when it is used.
    // The prior row must be unfiltered too and belong to the same pass. Sums wrap modulo 256 by
    // the cast.
    switch (type) {
    case 0:
        break;
    case 1:
        // The first pixel has no left neighbour, which counts as zero, so its bytes stay as they
        // are.
        for (std::size_t i = std::size_t(bpp); i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - bpp]);
        break;
    case 2:
        for (std::size_t i = 0; i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + prior[i]);
        break;
    case 3:
        // The two neighbours are added as ints before halving: 200 and 100 give 150, where an
        // 8-bit sum would have wrapped.
        for (std::size_t i = 0; i < n; ++i)
            row[i] = static_cast<unsigned char>(row[i] + ((i >= std::size_t(bpp) ? row[i - bpp] : 0) + prior[i]) / 2);
        break;
    case 4:
        for (std::size_t i = 0; i < n; ++i) {
            const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
            const int c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
            row[i] = static_cast<unsigned char>(row[i] + paeth(a, prior[i], c));
        }
        break;
    default:
        throw corrupt("filter type");
    }
}

// What the plane receives: channels and sample size.
struct Output {
    ColorSpace cs;
    bool alpha;
    int bytes; // 1 or 2
    // The order of the interleaved samples. expandRow writes in it, and the row writer and the
    // preview read in it; alpha, if present, comes last.
    std::vector<DataStorage::Channel> order;
};

// Derived from the header chunks alone, so it gives the same answer before and after decoding.
// Palette images come out as RGB, depths below 8 are widened to 8 bits, and a transparency chunk
// adds an alpha channel.
Output outputOf(const PngReader& r)
{
    Output o;
    const bool gray = r.h.colorType == 0 || r.h.colorType == 4;
    o.cs = gray ? DataStorage::csGray : DataStorage::csRGB;
    o.alpha = r.h.colorType == 4 || r.h.colorType == 6 || r.hasTrns;
    o.bytes = r.h.depth == 16 ? 2 : 1;
    if (gray)
        o.order = {DataStorage::chGray};
    else
        o.order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    if (o.alpha)
        o.order.push_back(DataStorage::chAlpha);
    return o;
}

// Expands `count` pixels of one unfiltered row into output samples.
void expandRow(const PngReader& r, const Output& o, const unsigned char* in, std::uint32_t count, unsigned char* out,
               std::uint32_t outStep /* pixels between written pixels */)
{
    const int d = r.h.depth;
    const std::size_t outPixel = o.order.size() * o.bytes;
    // Distance between two written pixels in bytes. A plain row uses a step of 1; an interlaced
    // pass writes straight to its scattered places in the full image, such as every eighth pixel.
    const std::size_t step = outPixel * outStep;
    if (d < 8) {
        // Stretches the range to 0 to 255: the factor is 255 for 1 bit, 85 for 2 bits and 17 for 4
        // bits, so a 2-bit value of 2 becomes 170. Palette indices are not scaled.
        const int scale = 255 / ((1 << d) - 1);
        const unsigned mask = (1u << d) - 1;
        const std::size_t paletteSize = r.palette.size() / 3;
        for (std::uint32_t x = 0; x < count; ++x, out += step) {
            const std::size_t bit = std::size_t(x) * d;
            // The leftmost pixel sits in the highest bits. With 2 bits, pixel 5 starts at bit 10:
            // byte 1, shifted right by 8 - 2 - 2 = 4.
            const unsigned v = (in[bit >> 3] >> (8 - d - (bit & 7))) & mask;
            if (r.h.colorType == 3) {
                // An index past the end of the palette gives black instead of reading beyond it.
                if (v < paletteSize) {
                    out[0] = r.palette[3 * v];
                    out[1] = r.palette[3 * v + 1];
                    out[2] = r.palette[3 * v + 2];
                } else {
                    out[0] = out[1] = out[2] = 0;
                }
                if (o.alpha)
                    out[3] = v < r.trns.size() ? r.trns[v] : 255;
            } else {
                out[0] = static_cast<unsigned char>(v * scale);
                // The transparent grey is compared with the unscaled value, because the file
                // states it in the image's own depth.
                if (o.alpha)
                    out[1] = (v == ((unsigned(r.trns[0]) << 8 | r.trns[1]) & 0xFFFF)) ? 0 : 255;
            }
        }
        return;
    }
    const int n = r.h.channels();
    if (d == 8) {
        const std::size_t paletteSize = r.palette.size() / 3;
        for (std::uint32_t x = 0; x < count; ++x, out += step, in += n) {
            if (r.h.colorType == 3) {
                const unsigned v = in[0];
                if (v < paletteSize) {
                    out[0] = r.palette[3 * v];
                    out[1] = r.palette[3 * v + 1];
                    out[2] = r.palette[3 * v + 2];
                } else {
                    out[0] = out[1] = out[2] = 0;
                }
                // Entries that the transparency chunk does not reach are opaque.
                if (o.alpha)
                    out[3] = v < r.trns.size() ? r.trns[v] : 255;
                continue;
            }
            std::memcpy(out, in, std::size_t(n));
            // The chunk holds 16 bits per sample even for 8-bit images, so the low byte must match
            // and the high byte must be zero. All samples have to match for the pixel to become
            // transparent.
            if (r.hasTrns) {
                bool match = true;
                for (int c = 0; c < n; ++c)
                    match &= in[c] == r.trns[2 * c + 1] && r.trns[2 * c] == 0;
                out[n] = match ? 0 : 255;
            }
        }
        return;
    }
    // 16 bits: big-endian in the file, native in the plane
    for (std::uint32_t x = 0; x < count; ++x, out += step, in += 2 * n) {
        // Expects out to be aligned for 16-bit samples; the value is put together from two bytes,
        // which makes it right on a machine of either byte order.
        std::uint16_t* o16 = reinterpret_cast<std::uint16_t*>(out);
        bool match = true;
        for (int c = 0; c < n; ++c) {
            o16[c] = std::uint16_t((in[2 * c] << 8) | in[2 * c + 1]);
            if (r.hasTrns)
                match &= in[2 * c] == r.trns[2 * c] && in[2 * c + 1] == r.trns[2 * c + 1];
        }
        if (r.hasTrns)
            o16[n] = match ? 0 : 0xFFFF;
    }
}

// Inflated bytes of the image data: the filter byte and packed samples of
// every row (of every pass when interlaced).
std::uint64_t inflatedSize(const Header& h)
{
    // Each row carries one filter byte on top of its samples. The saturating product keeps a huge
    // image from wrapping to a small size.
    if (h.interlace == 0)
        return mulSaturated(h.height, h.rowBytes(h.width) + 1);
    std::uint64_t total = 0;
    for (const auto& p : kPass) {
        // A pass that starts beyond the image has no rows and no filter bytes in the stream.
        // decodeImage skips the same passes, and the two have to agree.
        if (std::uint32_t(p[0]) >= h.width || std::uint32_t(p[1]) >= h.height)
            continue;
        // Columns the pass covers, rounded up: at width 10 the first pass takes columns 0 and 8,
        // (10 - 0 + 8 - 1) / 8 = 2.
        const std::uint64_t pw = (h.width - p[0] + p[2] - 1) / p[2];
        const std::uint64_t ph = (h.height - p[1] + p[3] - 1) / p[3];
        total += mulSaturated(ph, h.rowBytes(pw) + 1);
    }
    return total;
}

// Needs a reader fresh from readHeaderChunks and consumes its image data. It replaces the plane,
// and a failure halfway may leave that plane partly filled.
void decodeImage(PngReader& r, PixelPlane& plane, ProgressData* progress)
{
    const Output o = outputOf(r);
    const ReaderLimits& limits = ReaderLimits::current();
    const std::uint32_t width = r.h.width, height = r.h.height;
    // Deflate makes at most 1032 bytes of one compressed byte: a file whose
    // remaining bytes cannot inflate to the image data ends in "image data
    // too short", so that is said before anything is allocated or decoded.
    const qint64 left = r.bytesLeft();
    // Example: 1000 x 1000 RGB pixels of 8 bits inflate to 3001000 bytes, and 3001000 / 1032 =
    // 2907, so the file is refused with fewer than 1883 bytes left. The 1024 is slack in favour of
    // the file; a device of unknown size skips the test.
    if (left >= 0 && inflatedSize(r.h) / 1032 > std::uint64_t(left) + 1024)
        throw corrupt("image data too short");
    // Distance to the byte the filters call left: 6 for 16-bit RGB. Pixels smaller than a byte
    // would give 0, and the format uses the previous byte for them.
    const int bpp = std::max(1, r.h.channels() * r.h.depth / 8);
    const std::uint64_t rowBytes = r.h.rowBytes(width);
    limits.checkAllocation(2 * (rowBytes + 1), "PNG row");
    plane = PixelPlane(DataStorage::ChannelSet::standardChannels(o.cs, o.alpha),
                       o.bytes == 2 ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_u8,
                       ISize(int(width), int(height)), ProfilePtr());
    // Both rows have the filter byte in front, so samples start at index 1. The zeros in prior
    // stand for the missing row above the first one.
    std::vector<unsigned char> raw(rowBytes + 1), prior(rowBytes + 1);
    ProgressHelper helper(progress, int(height));
    if (r.h.interlace == 0) {
        PlaneRowWriter writer(plane, o.order, o.bytes);
        for (std::uint32_t y = 0; y < height; ++y) {
            r.inflateInto(raw.data(), rowBytes + 1);
            unfilter(raw[0], raw.data() + 1, prior.data() + 1, rowBytes, bpp);
            expandRow(r, o, raw.data() + 1, width, writer.row(), 1);
            writer.commit();
            // The restored row becomes the one above for the next turn; the old one is overwritten
            // by the next inflateInto call.
            std::swap(raw, prior);
            helper.NextStep();
        }
        return;
    }
    // An interlaced image is gathered in full first, because its passes scatter pixels over all
    // rows while the writer takes the rows one after another.
    const std::uint64_t imageBytes = mulSaturated(mulSaturated(width, height), o.order.size() * o.bytes);
    limits.checkAllocation(imageBytes, "PNG interlaced image");
    std::vector<unsigned char> image(imageBytes);
    const std::size_t outPixel = o.order.size() * o.bytes;
    for (const auto& p : kPass) {
        if (std::uint32_t(p[0]) >= width || std::uint32_t(p[1]) >= height)
            continue;
        const std::uint32_t pw = (width - p[0] + p[2] - 1) / p[2];
        const std::uint32_t ph = (height - p[1] + p[3] - 1) / p[3];
        const std::uint64_t pb = r.h.rowBytes(pw);
        // A pass is filtered like an image of its own, so its first row must not see the last row
        // of the pass before.
        std::fill(prior.begin(), prior.end(), 0);
        for (std::uint32_t py = 0; py < ph; ++py) {
            r.inflateInto(raw.data(), pb + 1);
            unfilter(raw[0], raw.data() + 1, prior.data() + 1, pb, bpp);
            // Row of the full image this pass row belongs to. In the fourth pass, {2, 0, 4, 4},
            // the second row lands on y = 4 and fills x = 2, 6, 10 and so on.
            const std::uint64_t y = p[1] + std::uint64_t(py) * p[3];
            expandRow(r, o, raw.data() + 1, pw, image.data() + (y * width + p[0]) * outPixel, p[2]);
            std::swap(raw, prior);
        }
    }
    PlaneRowWriter writer(plane, o.order, o.bytes);
    for (std::uint32_t y = 0; y < height; ++y) {
        std::memcpy(writer.row(), image.data() + std::size_t(y) * width * outPixel, std::size_t(width) * outPixel);
        writer.commit();
        helper.NextStep();
    }
}

// Opens a closed device for reading and leaves one that is already open and readable as it is,
// position included. A null device gives false.
bool openForReading(QIODevice* device)
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable())
        return device->open(QIODevice::ReadOnly);
    return true;
}

// Uses nothing but what readHeaderChunks collected, so it works without decoding the image.
void fillMetadata(const PngReader& r, shared_ptr<MetaData>& metadata)
{
    PContainerNode tree;
    PContainerNode tmp = tree.TakeContainer("TMP");
    tmp.TakeContainer("FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("PNG")));
    if (!r.texts.isEmpty()) {
        PContainerNode text = tmp.TakeContainer("TEXT");
        // Entries are named by their index and carry the keyword in the value, so repeated
        // keywords stay apart.
        for (int i = 0; i < r.texts.size(); ++i)
            text.AddNode(PDataNode(QByteArray::number(i), r.texts[i].first + QLatin1Char('=') + r.texts[i].second));
    }
    PContainerNode std = tree.TakeContainer("STD");
    double xr = 72, yr = 72;
    {
        QSettings settings;
        xr = yr = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
    }
    // Pixels per metre to pixels per inch: 2835 gives about 72. Both directions must be known, or
    // the screen resolution from the settings (72 if unset) stands for both.
    if (r.xPerMetre > 0 && r.yPerMetre > 0) {
        xr = r.xPerMetre * 0.0254;
        yr = r.yPerMetre * 0.0254;
    }
    std.AddNode(PDataNode("XResolution", xr));
    std.AddNode(PDataNode("YResolution", yr));
    std.AddNode(PDataNode("ResolutionUnit", 2u));
    std.AddNode(PDataNode("Width", unsigned(r.h.width)));
    std.AddNode(PDataNode("Height", unsigned(r.h.height)));
    NodeContainerToMetaData(metadata, tree);
}

// ---- writing

class ChunkWriter {
public:
    // The device is borrowed and must stay open while chunks are written.
    explicit ChunkWriter(QIODevice* device) : m_device(device) {}
    void write(const char* type, const QByteArray& data)
    {
        // Length in big-endian order, followed by the type. The CRC below starts at the type,
        // leaving the length out just as nextChunk does when reading.
        unsigned char h[8] = {static_cast<unsigned char>(data.size() >> 24),
                              static_cast<unsigned char>(data.size() >> 16),
                              static_cast<unsigned char>(data.size() >> 8), static_cast<unsigned char>(data.size())};
        std::memcpy(h + 4, type, 4);
        uLong crc = crc32(0, h + 4, 4);
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
        const unsigned char c[4] = {static_cast<unsigned char>(crc >> 24), static_cast<unsigned char>(crc >> 16),
                                    static_cast<unsigned char>(crc >> 8), static_cast<unsigned char>(crc)};
        if (m_device->write(reinterpret_cast<const char*>(h), 8) != 8 ||
            m_device->write(data) != data.size() || m_device->write(reinterpret_cast<const char*>(c), 4) != 4)
            throw FileFormatError::writeError();
    }

private:
    QIODevice* m_device;
};

void put32(QByteArray& b, std::uint32_t v)
{
    b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Chooses the filter with the smallest sum of absolute differences.
void filterRow(const unsigned char* row, const unsigned char* prior, std::size_t n, int bpp, unsigned char* out)
{
    // Kept between calls to spare an allocation per row, and separate for each thread.
    static thread_local std::vector<unsigned char> trial;
    trial.resize(n);
    std::uint64_t best = ~0ull;
    for (int type = 0; type < 5; ++type) {
        std::uint64_t sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            // Neighbours outside the row count as zero, as they do in unfilter. Row and prior must
            // both be unfiltered, since those are the bytes the reader will have at hand.
            const int a = i >= std::size_t(bpp) ? row[i - bpp] : 0;
            const int b = prior[i];
            const int c = i >= std::size_t(bpp) ? prior[i - bpp] : 0;
            int p;
            switch (type) {
            case 0: p = 0; break;
            case 1: p = a; break;
            case 2: p = b; break;
            case 3: p = (a + b) / 2; break;
            default: p = paeth(a, b, c);
            }
            const unsigned char v = static_cast<unsigned char>(row[i] - p);
            trial[i] = v;
            // Takes the difference as a signed byte: 250 stands for -6 and adds 6. Small sums tend
            // to compress better.
            sum += v < 128 ? v : 256 - v;
        }
        // Strictly smaller, so the lower filter type wins a tie. The first type always beats the
        // initial maximum, so out is filled on every call; it needs n + 1 bytes.
        if (sum < best) {
            best = sum;
            out[0] = static_cast<unsigned char>(type);
            std::memcpy(out + 1, trial.data(), n);
        }
    }
}

} // namespace

FileSaveOptionsPNG::FileSaveOptionsPNG(const FileFormatBase* format, ColorSpace cs, ChannelType type,
                                       BaseCapsFlags present, LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, present, lost), colorSpace(cs)
{
    // Before UpdateColorType, which depends on whether alpha is to be used. The panel comes last
    // and is handed an object whose options are already set.
    LoadOptions();
    bitDepth = type == DataStorage::ChannelType_u16 ? 16 : 8;
    UpdateColorType();
    if (withPanel)
        panel = new SaveOptionsPNG(this);
}

// The choices are stored whenever an options object goes away, whether it had a panel or not, and
// become the defaults of the next one.
FileSaveOptionsPNG::~FileSaveOptionsPNG() { SaveOptions(); }

void FileSaveOptionsPNG::LoadOptions()
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    // Without a settings store, alpha and profile are switched on and the other fields keep their
    // initial values.
    if (!settings) {
        SetUsedAlpha(true);
        SetUsedProfile(true);
        return;
    }
    SetUsedAlpha(settings->value(QStringLiteral("FileOptions/PNG/UsedAlpha"), true).toBool());
    SetUsedProfile(settings->value(QStringLiteral("FileOptions/PNG/UsedProfile"), true).toBool());
    interlaced = settings->value(QStringLiteral("FileOptions/PNG/Interlaced"), false).toBool();
    resolution = settings->value(QStringLiteral("FileOptions/PNG/Resolution"), true).toBool();
    // Limits a stored number to zlib's highest level.
    compressionLevel = std::min(9u, settings->value(QStringLiteral("FileOptions/PNG/Compression"), 6).toUInt());
}

void FileSaveOptionsPNG::SaveOptions() const
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    if (!settings)
        return;
    settings->setValue(QStringLiteral("FileOptions/PNG/UsedAlpha"), bool(usedFeatures & bcAlpha));
    settings->setValue(QStringLiteral("FileOptions/PNG/UsedProfile"), bool(usedFeatures & bcProfile));
    settings->setValue(QStringLiteral("FileOptions/PNG/Interlaced"), interlaced);
    settings->setValue(QStringLiteral("FileOptions/PNG/Resolution"), resolution);
    settings->setValue(QStringLiteral("FileOptions/PNG/Compression"), int(compressionLevel));
}

// Adds 4 for alpha and 2 for colour: grey is 0 or 4, RGB 2 or 6. Alpha counts if the image has it
// and the user keeps it. Save works out its own colour type from the plane and does not read this
// field.
void FileSaveOptionsPNG::UpdateColorType()
{
    const unsigned char a = (presentFeatures & bcAlpha) && (usedFeatures & bcAlpha) ? 4 : 0;
    if (colorSpace == DataStorage::csIndexed)
        colorType = 3;
    else if (colorSpace == DataStorage::csGray)
        colorType = a;
    else
        colorType = a + 2;
}

// Every space other than grey, indexed included, is mapped to RGB.
ColorSpace FileFormatPNG::TrueColorSpace(ColorSpace space) const
{
    return space == DataStorage::csGray ? space : DataStorage::csRGB;
}

// Anything but 8-bit samples is mapped to 16 bits.
ChannelType FileFormatPNG::TrueChannelType(ChannelType type) const
{
    return type == DataStorage::ChannelType_u8 ? type : DataStorage::ChannelType_u16;
}

bool FileFormatPNG::CanLoadFile(QIODevice* device) const
{
    if (!openForReading(device))
        return false;
    // Peeks instead of reading, so the position stays put and the PngReader created afterwards
    // finds the signature again.
    const QByteArray head = device->peek(8);
    if (head.size() == 8 && std::memcmp(head.constData(), kSignature, 8) == 0)
        return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatPNG::LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("FileFormatPNG::LoadPlane()", true, [&] {
        PngReader reader(device);
        // The order is fixed: the header chunks give the palette and sizes that decodeImage needs,
        // and the profile below is chosen for the colour space they lead to.
        reader.readHeaderChunks();
        // Checked here and not in readHeaderChunks, so metadata and image information can still be
        // read from such a file.
        if (reader.h.colorType == 3 && reader.palette.empty())
            throw corrupt("no palette");
        decodeImage(reader, plane, progress);
        const ColorSpace cs = outputOf(reader).cs;
        bool loaded = false;
        if (!reader.icc.isEmpty()) {
            profile = ProfilePtr(new CMM::cProfile());
            loaded = profile->Load(reinterpret_cast<const unsigned char*>(reader.icc.constData()),
                                   static_cast<unsigned long>(reader.icc.size()));
        }
        // An embedded profile that is missing or does not load is replaced by the registry's
        // default for the colour space; without a registry the profile is empty.
        if (loaded) {
            VerificationProfile(profile, cs);
        } else {
            const DataStorage::cManagerCMM_Profile* registry = DataStorage::ManagerCMM_Profile();
            profile = registry ? registry->GetDefault(cs) : ProfilePtr();
        }
        if (metadata)
            fillMetadata(reader, metadata);
        if (preview) {
            const Output o = outputOf(reader);
            const int w = plane.width(), h = plane.height();
            // Takes every step-th pixel before the smooth scaling, to keep the temporary image
            // small. 4000 x 3000 gives a step of 7 and 572 x 429 pixels, which are then scaled to
            // fit 256 x 256.
            const int step = std::max(1, std::max(w, h) / 512);
            QImage image((w + step - 1) / step, (h + step - 1) / step, QImage::Format_ARGB32);
            PlaneRowReader rows(plane, o.order, o.bytes);
            const int n = int(o.order.size());
            for (int y = 0; y < image.height(); ++y) {
                const std::uint8_t* s = rows.row(y * step);
                QRgb* d = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    int v[4];
                    for (int c = 0; c < n; ++c)
                        v[c] = o.bytes == 1 ? s[(x * step) * n + c]
                                            : reinterpret_cast<const std::uint16_t*>(s)[(x * step) * n + c] >> 8;
                    const int a = o.alpha ? v[n - 1] : 255;
                    // What remains without alpha tells grey from RGB: one channel is repeated for
                    // red, green and blue.
                    d[x] = n - o.alpha <= 1 ? qRgba(v[0], v[0], v[0], a) : qRgba(v[0], v[1], v[2], a);
                }
            }
            *preview = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatPNG::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    // The device is tested first, so it may have been opened even when the missing metadata makes
    // this return false.
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("FileFormatPNG::LoadMetaInfo()", false, [&] {
        PngReader reader(device);
        reader.readHeaderChunks();
        fillMetadata(reader, metadata);
        return true;
    });
}

bool FileFormatPNG::GetImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("FileFormatPNG::GetImageInfo()", false, [&] {
        PngReader reader(device);
        reader.readHeaderChunks();
        const Output o = outputOf(reader);
        info.width = int(reader.h.width);
        info.height = int(reader.h.height);
        // The depth is that of the file, while the sample count and channel type describe the
        // decoded plane: a 4-bit palette image without transparency reports 4 bits, 3 samples and
        // 8-bit channels.
        info.bitsPerSample = reader.h.depth;
        info.samplesPerPixel = int(o.order.size());
        info.colorModel = o.cs == DataStorage::csGray ? 1 : 2;
        info.channelType = o.bytes == 2 ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_u8;
        return true;
    });
}

SaveOptionsPtr FileFormatPNG::CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                                      BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPNG(this, space, type, features, lost, false));
}

SaveOptionsPtr FileFormatPNG::CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>&,
                                                BaseCapsFlags features, LostFeaturesFlags lost) const
{
    return SaveOptionsPtr(new FileSaveOptionsPNG(this, space, type, features, lost, true));
}

bool FileFormatPNG::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("FileFormatPNG::Save()", true, [&] {
        if (!options->device)
            throw FileFormatError::writeError();
        const PixelPlane& plane = options->plane;
        if (plane.width() <= 0 || plane.height() <= 0)
            throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported image size!"));
        // The order in which samples are interleaved in the file. Red is looked for first, and a
        // plane with neither red nor grey is refused.
        std::vector<DataStorage::Channel> order;
        ColorSpace cs;
        if (plane.hasChannel(DataStorage::chRed)) {
            order = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
            cs = DataStorage::csRGB;
        } else if (plane.hasChannel(DataStorage::chGray)) {
            order = {DataStorage::chGray};
            cs = DataStorage::csGray;
        } else {
            throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported color space!"));
        }
        // Alpha present in the plane is left out of the file when the user has switched it off.
        const bool alpha = plane.hasChannel(DataStorage::chAlpha) && (options->usedFeatures & bcAlpha);
        if (alpha)
            order.push_back(DataStorage::chAlpha);
        const ChannelType type = plane.channelType(order[0]);
        // One bit depth applies to the whole file, so all written channels must share a sample
        // type. This is settled before the first byte goes to the device.
        for (DataStorage::Channel c : order)
            if (plane.channelType(c) != type ||
                (type != DataStorage::ChannelType_u8 && type != DataStorage::ChannelType_u16))
                throw FileFormatError(ErrorKind::Unsupported, tr("Unsupported sample type!"));
        const int bytes = type == DataStorage::ChannelType_u16 ? 2 : 1;
        const int n = int(order.size());
        const int colorType = cs == DataStorage::csGray ? (alpha ? 4 : 0) : (alpha ? 6 : 2);

        ChunkWriter out(options->device);
        if (options->device->write(reinterpret_cast<const char*>(kSignature), 8) != 8)
            throw FileFormatError::writeError();
        QByteArray ihdr;
        put32(ihdr, std::uint32_t(plane.width()));
        put32(ihdr, std::uint32_t(plane.height()));
        // Options of another class are accepted too: they save without interlacing, at level 6 and
        // with the resolution.
        const FileSaveOptionsPNG* pngOptions = dynamic_cast<const FileSaveOptionsPNG*>(options.get());
        const bool interlaced = pngOptions && pngOptions->interlaced;
        ihdr.append(char(bytes * 8)).append(char(colorType)).append('\0').append('\0').append(char(interlaced ? 1 : 0));
        out.write("IHDR", ihdr);

        if ((options->presentFeatures & bcProfile) && (options->usedFeatures & bcProfile) && plane.profile()) {
            QBuffer buffer;
            buffer.open(QIODevice::ReadWrite);
            if (plane.profile()->Save(buffer)) {
                const QByteArray raw = buffer.data();
                // The worst case for deflate; compress2 sets size to the bytes used, and the array
                // is cut to that before writing.
                uLongf size = compressBound(uLong(raw.size()));
                QByteArray packed(int(size), '\0');
                if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                              reinterpret_cast<const Bytef*>(raw.constData()), uLong(raw.size()), 9) == Z_OK) {
                    packed.truncate(int(size));
                    // Thirteen bytes: the name with its zero byte, then compression method 0. If
                    // saving or packing the profile fails, the image is written without this
                    // chunk.
                    out.write("iCCP", QByteArray("ICC Profile\0\0", 13) + packed);
                }
            }
        }
        if (options->metadata && (!pngOptions || pngOptions->resolution)) {
            auto std = options->metadata->GetSection("/STD");
            if (std) {
                const double x = std->GetValue("XResolution").toDouble(), y = std->GetValue("YResolution").toDouble();
                // Unit 3 is the centimetre; any other value is taken as the inch. 300 per inch
                // becomes 300 / 0.0254 = 11811 per metre after rounding.
                const double perMetre = std->GetValue("ResolutionUnit").toUInt() == 3 ? 100.0 : 1 / 0.0254;
                // The upper bound keeps the rounded value inside 32 bits.
                if (x > 0 && y > 0 && x * perMetre < 4e9 && y * perMetre < 4e9) {
                    QByteArray phys;
                    put32(phys, std::uint32_t(x * perMetre + 0.5));
                    put32(phys, std::uint32_t(y * perMetre + 0.5));
                    phys.append('\1');
                    out.write("pHYs", phys);
                }
            }
        }
        // The length of 9 includes the zero byte that separates keyword and text.
        out.write("tEXt", QByteArray("Software", 9) + QByteArray(NuvelSoftware));

        z_stream z;
        std::memset(&z, 0, sizeof z);
        if (deflateInit(&z, pngOptions ? int(std::min(9u, pngOptions->compressionLevel)) : 6) != Z_OK)
            throw FileFormatError::writeError();
        // Releases the deflate state on every way out, including the errors thrown while chunks
        // are written. It is set up after deflateInit has succeeded.
        struct ZEnd {
            z_stream* z;
            ~ZEnd() { deflateEnd(z); }
        } zEnd{&z};
        const std::size_t rowBytes = std::size_t(plane.width()) * n * bytes;
        std::vector<unsigned char> row(rowBytes), prior(rowBytes, 0), filtered(rowBytes + 1);
        QByteArray idat(65536, '\0');
        z.next_out = reinterpret_cast<Bytef*>(idat.data());
        z.avail_out = uInt(idat.size());
        // Feeds the pending input to deflate and writes an IDAT each time the buffer is full. With
        // Z_NO_FLUSH it returns once the input is taken, so filtered may be reused; with Z_FINISH
        // it goes on until the stream has ended.
        auto pump = [&](int flush) {
            for (;;) {
                const int rc = deflate(&z, flush);
                if (rc == Z_STREAM_ERROR)
                    throw FileFormatError::writeError();
                // A full buffer may mean that deflate holds back more output, so the loop has to
                // call it again even if no input is left.
                if (z.avail_out == 0) {
                    out.write("IDAT", idat);
                    z.next_out = reinterpret_cast<Bytef*>(idat.data());
                    z.avail_out = uInt(idat.size());
                    continue;
                }
                if (flush == Z_FINISH ? rc == Z_STREAM_END : z.avail_in == 0)
                    break;
            }
        };
        // Non-interlaced: one pass over every row and column. Adam7: the seven
        // passes of the PNG standard (start row, start column, row step,
        // column step); each pass starts without a previous row.
        struct Pass {
            int row, column, rowStep, columnStep;
        };
        static const Pass kWhole[] = {{0, 0, 1, 1}};
        // The same passes as kPass but with the row before the column in each pair, so the two
        // tables cannot be exchanged.
        static const Pass kAdam7[] = {{0, 0, 8, 8}, {0, 4, 8, 8}, {4, 0, 8, 4}, {0, 2, 4, 4},
                                      {2, 0, 4, 2}, {0, 1, 2, 2}, {1, 0, 2, 1}};
        const Pass* passes = interlaced ? kAdam7 : kWhole;
        const int passCount = interlaced ? 7 : 1;
        const std::size_t pixelBytes = std::size_t(n) * bytes;
        // Pixels the pass takes in each direction, rounded up. The result is 0 if the pass starts
        // beyond the image: for width 1 and column 4, (1 - 4 + 8 - 1) / 8 = 0.
        auto passSize = [&](const Pass& pass, int& width, int& height) {
            width = (plane.width() - pass.column + pass.columnStep - 1) / pass.columnStep;
            height = (plane.height() - pass.row + pass.rowStep - 1) / pass.rowStep;
        };
        // Progress counts the rows of all passes, and an interlaced image has more of them than
        // the plane: 8 rows give 1 + 1 + 1 + 2 + 2 + 4 + 4 = 15.
        int steps = 0;
        for (int p = 0; p < passCount; ++p) {
            int w, h;
            passSize(passes[p], w, h);
            if (w > 0 && h > 0)
                steps += h;
        }
        ProgressHelper helper(progress, steps);
        PlaneRowReader rows(plane, order, bytes);
        for (int p = 0; p < passCount; ++p) {
            const Pass& pass = passes[p];
            int passWidth, passHeight;
            passSize(pass, passWidth, passHeight);
            if (passWidth <= 0 || passHeight <= 0)
                continue;
            const std::size_t passBytes = std::size_t(passWidth) * pixelBytes;
            // Has to be cleared for each pass, matching the fill in decodeImage; otherwise the
            // first row would be filtered against bytes the reader does not have.
            std::fill(prior.begin(), prior.end(), 0);
            for (int y = pass.row; y < plane.height(); y += pass.rowStep) {
                const std::uint8_t* s = rows.row(y);
                for (int i = 0; i < passWidth; ++i) {
                    const std::uint8_t* pixel = s + std::size_t(pass.column + i * pass.columnStep) * pixelBytes;
                    unsigned char* d = row.data() + std::size_t(i) * pixelBytes;
                    if (bytes == 1) {
                        std::memcpy(d, pixel, pixelBytes);
                    } else {
                        std::uint16_t v;
                        for (int c = 0; c < n; ++c) {
                            // Samples are native in the plane and big-endian in the file. They
                            // must be turned before filtering, because the filters work on the
                            // bytes as stored.
                            std::memcpy(&v, pixel + 2 * c, 2);
                            d[2 * c] = static_cast<unsigned char>(v >> 8);
                            d[2 * c + 1] = static_cast<unsigned char>(v);
                        }
                    }
                }
                filterRow(row.data(), prior.data(), passBytes, n * bytes, filtered.data());
                z.next_in = filtered.data();
                // The filter byte in front is compressed together with the row.
                z.avail_in = uInt(passBytes + 1);
                pump(Z_NO_FLUSH);
                // After filterRow, which needs both rows: the row just written becomes the one
                // above, in its unfiltered form.
                std::swap(row, prior);
                helper.NextStep();
            }
        }
        pump(Z_FINISH);
        const int used = idat.size() - int(z.avail_out);
        // Nothing is left if the end of the stream filled the last chunk exactly, and then no
        // empty IDAT is written.
        if (used > 0)
            out.write("IDAT", idat.left(used));
        out.write("IEND", QByteArray());
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
