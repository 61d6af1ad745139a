#pragma once
// A generator of Fujifilm RAF files for the tests: the big-endian header,
// an embedded JPEG whose EXIF block names the camera (with an EXIF
// thumbnail), the Fuji directory and one or two raw blocks, each a small
// little-endian TIFF structure with a FujiIFD sub-directory in front of
// the samples, or the bare samples. The samples are written 16-bit (in
// the block's byte order) or packed 12-bit (least or most significant bits
// first in 32-bit little-endian words).
//
// The shapes follow the five sensor layouts: Bayer, six by six (with the
// 36-byte pattern), diagonal with row pairs, diagonal single rows and the
// two-frame EXR layout. Test-only code.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace RafTesting {

enum class Layout { Bayer, SixBySix, DiagonalPairs, DiagonalSingle, Exr };

struct RafOptions {
    Layout layout = Layout::Bayer;
    QByteArray make = "FUJIFILM";
    QByteArray model = "FinePix S5200";
    unsigned orientation = 1;
    unsigned rawWidth = 64, rawHeight = 48;     // stored samples per row, rows
    unsigned imageHeight = 40, imageWidth = 56; // the "RawImageSize" record (a, b)
    bool tiffBlock = true;  // raw block as a TIFF structure with a FujiIFD
    bool packed = false;    // 12-bit packed samples (tiffBlock only)
    bool packedMsbFirst = true;
    unsigned bits = 14;     // the FujiIFD's BitsPerSample
    bool exifBigEndian = false;
    QByteArray cfa36;       // the 36-byte pattern record (six by six)
    unsigned short wb[4] = {302, 604, 302, 453}; // green, red, green, blue
    int jpegWidth = 160, jpegHeight = 120;
    int thumbWidth = 80, thumbHeight = 60; // 0: no EXIF thumbnail
    std::vector<unsigned> blackLevel;       // FujiIFD BlackLevel values (LONGs), none when empty
    std::vector<unsigned> fujiWhiteBalance;  // FujiIFD WhiteBalance values, none when empty
    // Directory records written before the usual ones (tag, value bytes).
    std::vector<std::pair<unsigned, QByteArray>> extraRecords;
    bool sizeRecord = true;            // the "RawImageSize" record
    std::vector<std::uint32_t> rawImageSize2; // the "RawImageSize2" record (four values), none when empty
    bool layoutRecord = true;          // the "FujiLayout" record
    QByteArray layoutBytes;            // its bytes when not empty (else by layout)
    QByteArray cfaRecord;              // a "CFAPattern" record for any layout, none when empty
    bool noSamples = false;            // the raw block without its samples (16 bytes of them)
    // Row-pair files with a second directory: each raw row stored as two
    // rows of words whose sums are the samples.
    bool twoWordSums = false;
};

// ---------------------------------------------------------------- bytes

struct Bytes {
    QByteArray d;
    bool big = true;
    void u8(unsigned v) { d.append(char(v & 0xFF)); }
    void u16(unsigned v)
    {
        if (big) {
            u8(v >> 8);
            u8(v);
        } else {
            u8(v);
            u8(v >> 8);
        }
    }
    void u32(std::uint32_t v)
    {
        if (big) {
            u16(v >> 16);
            u16(v & 0xFFFF);
        } else {
            u16(v & 0xFFFF);
            u16(v >> 16);
        }
    }
    void put32(int at, std::uint32_t v)
    {
        Bytes b;
        b.big = big;
        b.u32(v);
        d.replace(at, 4, b.d);
    }
    void align(int n)
    {
        while (d.size() % n)
            u8(0);
    }
};

// A TIFF directory: entries (tag, type, count, value bytes in the order).
struct TiffEntry {
    unsigned tag, type, count;
    QByteArray value; // already in the structure's byte order
};

inline QByteArray tiffValue(bool big, unsigned type, const std::vector<std::uint32_t>& values)
{
    Bytes b;
    b.big = big;
    for (std::uint32_t v : values) {
        if (type == 3)
            b.u16(v);
        else
            b.u32(v);
    }
    return b.d;
}

// Writes the directory at the end of `out` (entries sorted by the caller),
// values after it; `base` is the position of the structure's start in
// `out`. Returns the directory's offset from `base`; the next-IFD link is
// written as `next`.
inline std::uint32_t writeIfd(Bytes& out, int base, const std::vector<TiffEntry>& entries, std::uint32_t next = 0)
{
    out.align(2);
    const std::uint32_t at = std::uint32_t(out.d.size() - base);
    const int dataStart = out.d.size() + 2 + int(entries.size()) * 12 + 4;
    QByteArray data;
    out.u16(unsigned(entries.size()));
    for (const TiffEntry& e : entries) {
        out.u16(e.tag);
        out.u16(e.type);
        out.u32(e.count);
        if (e.value.size() <= 4) {
            QByteArray v = e.value;
            v.append(QByteArray(4 - v.size(), '\0'));
            out.d.append(v);
        } else {
            if (data.size() % 2)
                data.append('\0');
            out.u32(std::uint32_t(dataStart + data.size() - base));
            data.append(e.value);
        }
    }
    out.u32(next);
    out.d.append(data);
    return at;
}

inline TiffEntry ascii(unsigned tag, const QByteArray& text)
{
    QByteArray v = text;
    v.append('\0');
    return TiffEntry{tag, 2, unsigned(v.size()), v};
}

// ---------------------------------------------------------------- JPEG

// A baseline JPEG of a gradient, with `app1` as its first segment (no
// JFIF segment before it).
inline QByteArray makeJpeg(int w, int h, const QByteArray& app1)
{
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    c.write_JFIF_header = FALSE;
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    if (!app1.isEmpty())
        jpeg_write_marker(&c, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(app1.constData()),
                          unsigned(app1.size()));
    std::vector<unsigned char> row(std::size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            row[std::size_t(x) * 3] = static_cast<unsigned char>(x * 255 / std::max(1, w - 1));
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(y * 255 / std::max(1, h - 1));
            row[std::size_t(x) * 3 + 2] = 128;
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&c, &p, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    QByteArray out(reinterpret_cast<const char*>(mem), int(size));
    std::free(mem);
    return out;
}

// The EXIF block: IFD0 (make, model, orientation, resolution, EXIF
// pointer), the EXIF directory (exposure, f-number, ISO, focal length) and
// IFD1 with a JPEG thumbnail.
inline QByteArray makeExif(const RafOptions& o)
{
    Bytes t;
    t.big = o.exifBigEndian;
    t.d = t.big ? QByteArray("MM\0*", 4) : QByteArray("II*\0", 4);
    t.u32(8);
    const bool big = t.big;
    auto rational = [big](std::uint32_t n, std::uint32_t d) { return tiffValue(big, 4, {n, d}); };
    // IFD0 at 8 with a placeholder for the EXIF pointer and IFD1 link.
    std::vector<TiffEntry> ifd0 = {ascii(271, o.make),
                                   ascii(272, o.model),
                                   TiffEntry{274, 3, 1, tiffValue(big, 3, {o.orientation})},
                                   TiffEntry{282, 5, 1, rational(72, 1)},
                                   TiffEntry{283, 5, 1, rational(72, 1)},
                                   TiffEntry{296, 3, 1, tiffValue(big, 3, {2})},
                                   TiffEntry{34665, 4, 1, tiffValue(big, 4, {0})}};
    writeIfd(t, 0, ifd0);
    // The EXIF pointer's value sits in IFD0's last entry: at 8 + 2 + 6 * 12 + 8.
    const int exifPointer = 8 + 2 + 6 * 12 + 8;
    const int ifd0Next = 8 + 2 + 7 * 12;
    t.align(2);
    const std::uint32_t exifAt = writeIfd(t, 0, {TiffEntry{33434, 5, 1, rational(1, 125)},
                                                 TiffEntry{33437, 5, 1, rational(56, 10)},
                                                 TiffEntry{34855, 3, 1, tiffValue(big, 3, {400})},
                                                 TiffEntry{37386, 5, 1, rational(350, 10)}});
    t.put32(exifPointer, exifAt);
    if (o.thumbWidth > 0) {
        const QByteArray thumb = makeJpeg(o.thumbWidth, o.thumbHeight, QByteArray());
        t.align(2);
        const int ifd1 = t.d.size();
        const int thumbAt = ifd1 + 2 + 3 * 12 + 4;
        writeIfd(t, 0, {TiffEntry{259, 3, 1, tiffValue(big, 3, {6})},
                        TiffEntry{513, 4, 1, tiffValue(big, 4, {std::uint32_t(thumbAt)})},
                        TiffEntry{514, 4, 1, tiffValue(big, 4, {std::uint32_t(thumb.size())})}});
        t.d.append(thumb);
        t.put32(ifd0Next, std::uint32_t(ifd1));
    }
    return QByteArray("Exif\0\0", 6) + t.d;
}

// ---------------------------------------------------------------- samples

// Samples of one frame in the file's form: 16-bit words, or 12-bit packed
// into 32-bit little-endian words.
inline QByteArray sampleBytes(const std::vector<std::uint16_t>& s, bool bigEndian, bool packed, bool msbFirst)
{
    Bytes b;
    b.big = bigEndian;
    if (!packed) {
        for (std::uint16_t v : s)
            b.u16(v);
        return b.d;
    }
    b.big = false;
    std::uint64_t acc = 0;
    int n = 0;
    std::uint32_t word = 0;
    int filled = 0;
    if (msbFirst) {
        for (std::uint16_t v : s) {
            acc = (acc << 12) | (v & 0xFFF);
            n += 12;
            while (n >= 32) {
                b.u32(std::uint32_t(acc >> (n - 32)));
                n -= 32;
                acc &= (n ? ((std::uint64_t(1) << n) - 1) : 0);
            }
        }
        if (n > 0)
            b.u32(std::uint32_t(acc << (32 - n)));
    } else {
        for (std::uint16_t v : s) {
            acc |= std::uint64_t(v & 0xFFF) << filled;
            filled += 12;
            while (filled >= 32) {
                word = std::uint32_t(acc & 0xFFFFFFFFu);
                b.u32(word);
                acc >>= 32;
                filled -= 32;
            }
        }
        if (filled > 0)
            b.u32(std::uint32_t(acc));
    }
    return b.d;
}

// ---------------------------------------------------------------- the file

class RafWriter {
public:
    // frames[0] (and frames[1] for the EXR layout): rawHeight x rawWidth
    // samples, row by row.
    static QByteArray write(const std::vector<std::vector<std::uint16_t>>& frames, const RafOptions& o)
    {
        Bytes f;
        f.big = true;
        f.d = QByteArray("FUJIFILMCCD-RAW 0201FF383501", 28);
        QByteArray name = o.model.left(31);
        name.append(QByteArray(32 - name.size(), '\0'));
        f.d.append(name);
        f.d.append(QByteArray(160 - f.d.size(), '\0'));

        const QByteArray jpeg = makeJpeg(o.jpegWidth, o.jpegHeight, makeExif(o));
        const int jpegAt = f.d.size();
        f.d.append(jpeg);
        f.align(4);
        const int dirAt = f.d.size();
        f.d.append(directory(o));
        f.align(16);
        const bool exr = o.layout == Layout::Exr;
        const int rawAt = f.d.size();
        f.d.append(rawBlock(frames[0], o));
        int raw2At = 0;
        if (exr) {
            f.align(16);
            raw2At = f.d.size();
            f.d.append(rawBlock(frames[1], o));
        }
        f.put32(84, std::uint32_t(jpegAt));
        f.put32(88, std::uint32_t(jpeg.size()));
        f.put32(92, std::uint32_t(dirAt));
        f.put32(96, std::uint32_t(directory(o).size()));
        f.put32(100, std::uint32_t(rawAt));
        f.put32(104, std::uint32_t((exr ? raw2At : f.d.size()) - rawAt));
        if (o.twoWordSums)
            f.put32(120, std::uint32_t(dirAt));
        if (exr) {
            f.put32(120, std::uint32_t(dirAt));
            f.put32(124, std::uint32_t(directory(o).size()));
            f.put32(128, std::uint32_t(raw2At));
            f.put32(132, std::uint32_t(f.d.size() - raw2At));
        }
        return f.d;
    }

    // The FujiLayout record's two bytes for a layout.
    static QByteArray layoutBytes(Layout layout)
    {
        switch (layout) {
        case Layout::SixBySix: return QByteArray("\x0C\x08\0\0", 4);
        case Layout::DiagonalPairs: return QByteArray("\x80\0\0\0", 4);
        case Layout::DiagonalSingle: return QByteArray("\0\0\0\0", 4);
        case Layout::Bayer:
        case Layout::Exr:
        default: return QByteArray("\x08\x08\0\0", 4);
        }
    }

    static QByteArray directory(const RafOptions& o)
    {
        Bytes d;
        d.big = true;
        std::vector<std::pair<unsigned, QByteArray>> records = o.extraRecords;
        Bytes v;
        v.u16(o.rawHeight);
        v.u16(o.rawWidth);
        records.push_back({0x100, v.d});
        v.d.clear();
        v.u16(o.imageHeight);
        v.u16(o.imageWidth);
        if (o.sizeRecord)
            records.push_back({0x121, v.d});
        if (o.layoutRecord)
            records.push_back({0x130, o.layoutBytes.isEmpty() ? layoutBytes(o.layout) : o.layoutBytes});
        if (o.layout == Layout::SixBySix && o.cfaRecord.isEmpty())
            records.push_back({0x131, o.cfa36});
        if (!o.cfaRecord.isEmpty())
            records.push_back({0x131, o.cfaRecord});
        if (!o.rawImageSize2.empty()) {
            Bytes le;
            le.big = false;
            for (std::uint32_t x : o.rawImageSize2)
                le.u32(x);
            records.push_back({0xC000, le.d});
        }
        v.d.clear();
        for (unsigned short w : o.wb)
            v.u16(w);
        records.push_back({0x2FF0, v.d});
        d.u32(unsigned(records.size()));
        for (const auto& r : records) {
            d.u16(r.first);
            d.u16(unsigned(r.second.size()));
            d.d.append(r.second);
        }
        return d.d;
    }

    static QByteArray rawBlock(const std::vector<std::uint16_t>& s, const RafOptions& o)
    {
        const bool packed = o.tiffBlock && o.packed;
        QByteArray samples;
        if (o.noSamples)
            samples = QByteArray(16, '\0');
        else if (!o.tiffBlock)
            return sampleBytes(s, o.exifBigEndian, false, false);
        else if (o.twoWordSums) {
            std::vector<std::uint16_t> words;
            words.reserve(s.size() * 2);
            for (std::size_t row = 0; row < o.rawHeight; ++row) {
                for (std::size_t x = 0; x < o.rawWidth; ++x)
                    words.push_back(std::uint16_t(s[row * o.rawWidth + x] / 3 + 40000));
                for (std::size_t x = 0; x < o.rawWidth; ++x)
                    words.push_back(std::uint16_t(s[row * o.rawWidth + x] - (s[row * o.rawWidth + x] / 3 + 40000)));
            }
            samples = sampleBytes(words, false, false, false);
        } else
            samples = sampleBytes(s, false, packed, o.packedMsbFirst);
        Bytes t;
        t.big = false;
        t.d = QByteArray("II*\0", 4);
        t.u32(8);
        // IFD0: the FujiIFD pointer (an IFD entry), at 8; the FujiIFD at 26.
        const std::uint32_t fujiAt = 8 + 2 + 12 + 4;
        writeIfd(t, 0, {TiffEntry{0xF000, 13, 1, tiffValue(false, 4, {fujiAt})}});
        std::vector<TiffEntry> fuji = {TiffEntry{0xF001, 4, 1, tiffValue(false, 4, {o.rawWidth})},
                                       TiffEntry{0xF002, 4, 1, tiffValue(false, 4, {o.rawHeight})},
                                       TiffEntry{0xF003, 4, 1, tiffValue(false, 4, {packed ? 12u : o.bits})}};
        if (packed)
            fuji.push_back(TiffEntry{0xF006, 4, 1, tiffValue(false, 4, {o.packedMsbFirst ? 1u : 0u})});
        const unsigned entries =
            unsigned(fuji.size()) + 2 + (o.blackLevel.empty() ? 0 : 1) + (o.fujiWhiteBalance.empty() ? 0 : 1);
        std::uint32_t blackBytes = (o.blackLevel.size() > 1 ? std::uint32_t(o.blackLevel.size() * 4) : 0) +
                                   (o.fujiWhiteBalance.size() > 1 ? std::uint32_t(o.fujiWhiteBalance.size() * 4) : 0);
        const std::uint32_t imageAt = (fujiAt + 2 + entries * 12 + 4 + blackBytes + 15) / 16 * 16;
        fuji.push_back(TiffEntry{0xF007, 4, 1, tiffValue(false, 4, {imageAt})});
        fuji.push_back(TiffEntry{0xF008, 4, 1, tiffValue(false, 4, {std::uint32_t(samples.size())})});
        if (!o.blackLevel.empty()) {
            std::vector<std::uint32_t> b(o.blackLevel.begin(), o.blackLevel.end());
            fuji.push_back(TiffEntry{0xF00A, 4, unsigned(b.size()), tiffValue(false, 4, b)});
        }
        if (!o.fujiWhiteBalance.empty()) {
            std::vector<std::uint32_t> b(o.fujiWhiteBalance.begin(), o.fujiWhiteBalance.end());
            fuji.push_back(TiffEntry{0xF00E, 4, unsigned(b.size()), tiffValue(false, 4, b)});
        }
        writeIfd(t, 0, fuji);
        while (std::uint32_t(t.d.size()) < imageAt)
            t.u8(0);
        t.d.append(samples);
        return t.d;
    }
};

} // namespace RafTesting
