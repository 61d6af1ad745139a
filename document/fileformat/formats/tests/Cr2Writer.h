#pragma once
// A test-only Canon CR2 writer: a known sensor mosaic (or small-raw luma
// and chroma units) as a CR2 file in the shape Canon cameras write and
// dcraw, LibRaw and exiftool take: the TIFF header with "CR" 2 0 and the raw
// directory's offset, IFD0 (JPEG preview, Make, Model, EXIF with the maker
// note), IFD1 (JPEG thumbnail), IFD2 (a small uncompressed RGB strip) and
// IFD3 (the lossless-JPEG stream, one DHT segment of two tables, the rows
// cut into vertical slices by tag 0xC640). The maker note holds the camera
// settings (lens), shot information (white-balance setting), firmware,
// camera information (orientation byte), model id, sensor information and
// colour data (ColorBalance of 1337 words, the as-shot levels at word 63).
// Written from TIFF 6, ITU-T T.81 and the public descriptions of the Canon
// maker note; not part of the product.

#include "document/fileformat/raw/tests/Lj92Encoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <random>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <jpeglib.h>

namespace Cr2Testing {

struct Cr2Options {
    int rawWidth = 256, rawHeight = 168; // sensor samples and rows
    int components = 2;                  // lossless-JPEG components (2 or 4)
    int bits = 14;
    std::vector<unsigned> slices;        // (count, width, last width); empty: no tag
    unsigned modelId = 0x80000190;       // EOS 40D
    std::string make = "Canon", model = "Canon EOS 40D";
    std::string firmware = "Firmware Version 1.0.3";
    // SensorInfo: left and top border, right and bottom border (last
    // visible column and row), black mask left, top, right, bottom.
    int leftBorder = 40, topBorder = 12, rightBorder = 251, bottomBorder = 165;
    int maskLeft = 2, maskTop = 12, maskRight = 36, maskBottom = 165;
    int orientation = 1;       // IFD0
    int cameraOrientation = 0; // CameraInfo byte; -1: no CameraInfo entry
    unsigned lensType = 237;   // EF 24-105 f/4
    unsigned whiteBalance = 0; // ShotInfo setting
    unsigned wb[4] = {2011, 1024, 1024, 1583}; // R, G, G, B as shot
    unsigned colorTemp = 5200;
    bool colorBalance = true;
    int colorBalanceWords = 1337; // the as-shot levels at word 63, the temperature at 67
    std::vector<unsigned> colorBalanceValues; // replaces the words when set
    std::vector<std::uint32_t> cameraWhiteBalance; // entry 0x0029 (32-bit words) when set
    int previewWidth = 192, previewHeight = 128; // IFD0 JPEG; 0: none
    int thumbWidth = 160, thumbHeight = 106;     // IFD1 JPEG; 0: none
    // Small raw: units of (2 or 4) luma samples, Cb, Cr; sampling 0x21 or
    // 0x22. The file's sensor size is then the picture's.
    bool sraw = false;
    int srawSampling = 0x21;
    std::uint32_t makerNoteAt = 0; // where the EXIF maker-note entry points; 0: at the note
    std::uint32_t exifNext = 0;    // the EXIF directory's next-directory field (damage when not 0)
    bool apertures = false;        // EXIF ApertureValue and MaxApertureValue too
};

class Cr2Writer {
public:
    // samples: rawHeight rows of rawWidth sensor values; for a small raw,
    // the decoded stream itself (units in slice order).
    static std::vector<unsigned char> write(const std::vector<std::uint16_t>& samples, const Cr2Options& o)
    {
        Cr2Writer w(o);
        return w.run(samples);
    }

    // The lossless-JPEG stream of a Bayer sensor: the slices laid out one
    // after the other, one DHT segment with both tables.
    static std::vector<unsigned char> rawStream(const std::vector<std::uint16_t>& s, const Cr2Options& o)
    {
        std::vector<unsigned> widths = sliceWidths(o);
        std::vector<std::uint16_t> order;
        order.reserve(s.size());
        unsigned c0 = 0;
        for (unsigned w : widths) {
            for (int y = 0; y < o.rawHeight; ++y)
                for (unsigned x = c0; x < c0 + w; ++x)
                    order.push_back(s[std::size_t(y) * unsigned(o.rawWidth) + x]);
            c0 += w;
        }
        RawTesting::Lj92Options lj;
        lj.width = o.rawWidth / o.components;
        lj.height = o.rawHeight;
        lj.components = o.components;
        lj.precision = o.bits;
        lj.predictor = 1;
        return oneDht(RawTesting::Lj92Encoder::encode(order, lj));
    }

    static std::vector<unsigned> sliceWidths(const Cr2Options& o)
    {
        if (o.slices.empty() || o.slices[0] == 0)
            return {unsigned(o.rawWidth)};
        std::vector<unsigned> w(o.slices[0], o.slices[1]);
        w.push_back(o.slices[2]);
        return w;
    }

    // A baseline JPEG of a smooth RGB picture.
    static std::vector<unsigned char> jpeg(int width, int height)
    {
        jpeg_compress_struct c;
        jpeg_error_mgr err;
        c.err = jpeg_std_error(&err);
        jpeg_create_compress(&c);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&c, &buffer, &size);
        c.image_width = JDIMENSION(width);
        c.image_height = JDIMENSION(height);
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_start_compress(&c, TRUE);
        std::vector<unsigned char> row(std::size_t(width) * 3);
        while (c.next_scanline < c.image_height) {
            const int y = int(c.next_scanline);
            for (int x = 0; x < width; ++x) {
                row[std::size_t(x) * 3] = static_cast<unsigned char>(x * 255 / std::max(1, width - 1));
                row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>(y * 255 / std::max(1, height - 1));
                row[std::size_t(x) * 3 + 2] = 128;
            }
            JSAMPROW p = row.data();
            jpeg_write_scanlines(&c, &p, 1);
        }
        jpeg_finish_compress(&c);
        std::vector<unsigned char> out(buffer, buffer + size);
        jpeg_destroy_compress(&c);
        std::free(buffer);
        return out;
    }

private:
    enum Type { BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, UNDEFINED = 7 };
    struct Entry {
        int type;
        std::uint32_t count;
        std::vector<unsigned char> data;
    };
    using Ifd = std::map<int, Entry>;

    explicit Cr2Writer(const Cr2Options& o) : m_o(o) {}

    static void put16(std::vector<unsigned char>& b, unsigned v)
    {
        b.push_back(static_cast<unsigned char>(v));
        b.push_back(static_cast<unsigned char>(v >> 8));
    }
    static void put32(std::vector<unsigned char>& b, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    }
    static void set32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    }
    static void shorts(Ifd& ifd, int tag, const std::vector<unsigned>& v)
    {
        Entry e{SHORT, std::uint32_t(v.size()), {}};
        for (unsigned x : v)
            put16(e.data, x);
        ifd[tag] = e;
    }
    static void longs(Ifd& ifd, int tag, const std::vector<std::uint32_t>& v)
    {
        Entry e{LONG, std::uint32_t(v.size()), {}};
        for (std::uint32_t x : v)
            put32(e.data, x);
        ifd[tag] = e;
    }
    static void rational(Ifd& ifd, int tag, std::uint32_t num, std::uint32_t den)
    {
        Entry e{RATIONAL, 1, {}};
        put32(e.data, num);
        put32(e.data, den);
        ifd[tag] = e;
    }
    static void text(Ifd& ifd, int tag, const std::string& s)
    {
        Entry e{ASCII, std::uint32_t(s.size() + 1), std::vector<unsigned char>(s.begin(), s.end())};
        e.data.push_back(0);
        ifd[tag] = e;
    }
    static void undefined(Ifd& ifd, int tag, const std::vector<unsigned char>& v)
    {
        ifd[tag] = Entry{UNDEFINED, std::uint32_t(v.size()), v};
    }

    // The directory at `at` with its values after it; `next` the link.
    static std::vector<unsigned char> serialize(const Ifd& ifd, std::uint32_t at, std::uint32_t next)
    {
        std::vector<unsigned char> head, tail;
        put16(head, unsigned(ifd.size()));
        const std::uint32_t dataStart = at + 2 + 12 * std::uint32_t(ifd.size()) + 4;
        for (const auto& kv : ifd) {
            const Entry& e = kv.second;
            put16(head, unsigned(kv.first));
            put16(head, unsigned(e.type));
            put32(head, e.count);
            if (e.data.size() <= 4) {
                std::vector<unsigned char> v = e.data;
                v.resize(4, 0);
                head.insert(head.end(), v.begin(), v.end());
            } else {
                put32(head, dataStart + std::uint32_t(tail.size()));
                tail.insert(tail.end(), e.data.begin(), e.data.end());
                if (tail.size() & 1)
                    tail.push_back(0);
            }
        }
        put32(head, next);
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }

    std::uint32_t append(const std::vector<unsigned char>& bytes)
    {
        if (m_file.size() & 1)
            m_file.push_back(0);
        const std::uint32_t at = std::uint32_t(m_file.size());
        m_file.insert(m_file.end(), bytes.begin(), bytes.end());
        return at;
    }

    static std::vector<unsigned char> oneDht(const std::vector<unsigned char>& in)
    {
        // The encoder writes one DHT segment per table; Canon keeps both in
        // one segment.
        std::vector<unsigned char> out(in.begin(), in.begin() + 2), tables;
        std::size_t pos = 2;
        std::vector<unsigned char> rest;
        while (pos + 4 <= in.size() && in[pos] == 0xFF && in[pos + 1] != 0xDA) {
            const std::size_t len = (std::size_t(in[pos + 2]) << 8) | in[pos + 3];
            if (in[pos + 1] == 0xC4)
                tables.insert(tables.end(), in.begin() + std::ptrdiff_t(pos + 4), in.begin() + std::ptrdiff_t(pos + 2 + len));
            else
                rest.insert(rest.end(), in.begin() + std::ptrdiff_t(pos), in.begin() + std::ptrdiff_t(pos + 2 + len));
            pos += 2 + len;
        }
        out.push_back(0xFF);
        out.push_back(0xC4);
        out.push_back(static_cast<unsigned char>((tables.size() + 2) >> 8));
        out.push_back(static_cast<unsigned char>(tables.size() + 2));
        out.insert(out.end(), tables.begin(), tables.end());
        out.insert(out.end(), rest.begin(), rest.end());
        out.insert(out.end(), in.begin() + std::ptrdiff_t(pos), in.end());
        return out;
    }

    std::vector<unsigned char> makerNote(std::uint32_t at) const
    {
        Ifd mn;
        std::vector<unsigned> settings(46, 0);
        settings[0] = 92;
        settings[22] = m_o.lensType;
        shorts(mn, 0x0001, settings);
        std::vector<unsigned> shot(34, 0);
        shot[0] = 68;
        shot[7] = m_o.whiteBalance;
        shorts(mn, 0x0004, shot);
        text(mn, 0x0006, "Canon EOS 40D");
        text(mn, 0x0007, m_o.firmware);
        if (m_o.cameraOrientation >= 0) {
            std::vector<unsigned char> info(1100, 0);
            info[0x30] = static_cast<unsigned char>(m_o.cameraOrientation);
            undefined(mn, 0x000D, info);
        }
        longs(mn, 0x0010, {m_o.modelId});
        std::vector<unsigned> sensor(17, 0);
        sensor[0] = 34;
        sensor[1] = unsigned(m_o.rawWidth);
        sensor[2] = unsigned(m_o.rawHeight);
        sensor[5] = unsigned(m_o.leftBorder) & 0xFFFF;
        sensor[6] = unsigned(m_o.topBorder) & 0xFFFF;
        sensor[7] = unsigned(m_o.rightBorder);
        sensor[8] = unsigned(m_o.bottomBorder);
        sensor[9] = unsigned(m_o.maskLeft);
        sensor[10] = unsigned(m_o.maskTop);
        sensor[11] = unsigned(m_o.maskRight);
        sensor[12] = unsigned(m_o.maskBottom);
        shorts(mn, 0x00E0, sensor);
        if (m_o.colorBalance) {
            std::vector<unsigned> colour(std::size_t(std::max(m_o.colorBalanceWords, 68)), 0);
            colour[0] = 3; // colour data version
            for (int k = 0; k < 4; ++k)
                colour[std::size_t(63 + k)] = m_o.wb[k];
            colour[67] = m_o.colorTemp;
            colour.resize(std::size_t(m_o.colorBalanceWords));
            if (!m_o.colorBalanceValues.empty())
                colour = m_o.colorBalanceValues;
            shorts(mn, 0x4001, colour);
        }
        if (!m_o.cameraWhiteBalance.empty()) {
            std::vector<unsigned char> b;
            for (std::uint32_t v : m_o.cameraWhiteBalance)
                put32(b, v);
            undefined(mn, 0x0029, b);
        }
        std::vector<unsigned char> out = serialize(mn, at, 0);
        return out;
    }

    std::vector<unsigned char> run(const std::vector<std::uint16_t>& samples)
    {
        m_file.assign(16, 0);
        const unsigned char head[16] = {'I', 'I', 42, 0, 0, 0, 0, 0, 'C', 'R', 2, 0, 0, 0, 0, 0};
        std::copy(head, head + 16, m_file.begin());

        std::vector<unsigned char> raw;
        if (m_o.sraw)
            raw = srawStream(samples);
        else
            raw = rawStream(samples, m_o);
        const std::uint32_t rawAt = append(raw);
        std::uint32_t previewAt = 0, previewSize = 0, thumbAt = 0, thumbSize = 0;
        if (m_o.previewWidth > 0) {
            const std::vector<unsigned char> p = jpeg(m_o.previewWidth, m_o.previewHeight);
            previewAt = append(p);
            previewSize = std::uint32_t(p.size());
        }
        if (m_o.thumbWidth > 0) {
            const std::vector<unsigned char> t = jpeg(m_o.thumbWidth, m_o.thumbHeight);
            thumbAt = append(t);
            thumbSize = std::uint32_t(t.size());
        }
        const std::vector<unsigned char> strip(std::size_t(8 * 6 * 3), 100);
        const std::uint32_t stripAt = append(strip);

        if (m_file.size() & 1)
            m_file.push_back(0);
        const std::uint32_t noteAt = std::uint32_t(m_file.size());
        std::vector<unsigned char> note = makerNote(noteAt);
        append(note);

        Ifd exif;
        rational(exif, 0x829A, 1, 125);
        rational(exif, 0x829D, 56, 10);
        shorts(exif, 0x8827, {400});
        rational(exif, 0x920A, 50, 1);
        if (m_o.apertures) {
            rational(exif, 0x9202, 497, 100);
            rational(exif, 0x9205, 4, 1);
        }
        undefined(exif, 0x927C, note);
        // The maker note entry points at the copy placed above: its values
        // hold absolute offsets, so the entry is rewritten below.
        const std::uint32_t exifAt = std::uint32_t(m_file.size() + (m_file.size() & 1));
        std::vector<unsigned char> exifBytes = serialize(exif, exifAt, m_o.exifNext);
        patchEntry(exifBytes, 0x927C, m_o.makerNoteAt ? m_o.makerNoteAt : noteAt);
        append(exifBytes);

        Ifd ifd3;
        shorts(ifd3, 0x0103, {6});
        longs(ifd3, 0x0111, {rawAt});
        longs(ifd3, 0x0117, {std::uint32_t(raw.size())});
        if (!m_o.slices.empty())
            shorts(ifd3, 0xC640, {m_o.slices[0], m_o.slices[1], m_o.slices[2]});
        const std::uint32_t ifd3At = std::uint32_t(m_file.size() + (m_file.size() & 1));
        append(serialize(ifd3, ifd3At, 0));

        Ifd ifd2;
        shorts(ifd2, 0x0100, {8});
        shorts(ifd2, 0x0101, {6});
        shorts(ifd2, 0x0102, {8, 8, 8});
        shorts(ifd2, 0x0103, {1});
        shorts(ifd2, 0x0106, {2});
        longs(ifd2, 0x0111, {stripAt});
        shorts(ifd2, 0x0115, {3});
        shorts(ifd2, 0x0116, {6});
        longs(ifd2, 0x0117, {std::uint32_t(strip.size())});
        const std::uint32_t ifd2At = std::uint32_t(m_file.size() + (m_file.size() & 1));
        append(serialize(ifd2, ifd2At, ifd3At));

        Ifd ifd1;
        shorts(ifd1, 0x0103, {6});
        if (m_o.thumbWidth > 0) {
            longs(ifd1, 0x0201, {thumbAt});
            longs(ifd1, 0x0202, {thumbSize});
        }
        const std::uint32_t ifd1At = std::uint32_t(m_file.size() + (m_file.size() & 1));
        append(serialize(ifd1, ifd1At, ifd2At));

        Ifd ifd0;
        if (m_o.previewWidth > 0) {
            shorts(ifd0, 0x0100, {unsigned(m_o.previewWidth)});
            shorts(ifd0, 0x0101, {unsigned(m_o.previewHeight)});
            shorts(ifd0, 0x0102, {8, 8, 8});
            longs(ifd0, 0x0111, {previewAt});
            longs(ifd0, 0x0117, {previewSize});
        }
        shorts(ifd0, 0x0103, {6});
        text(ifd0, 0x010F, m_o.make);
        text(ifd0, 0x0110, m_o.model);
        shorts(ifd0, 0x0112, {unsigned(m_o.orientation)});
        rational(ifd0, 0x011A, 72, 1);
        rational(ifd0, 0x011B, 72, 1);
        shorts(ifd0, 0x0128, {2});
        longs(ifd0, 0x8769, {exifAt});
        const std::uint32_t ifd0At = std::uint32_t(m_file.size() + (m_file.size() & 1));
        append(serialize(ifd0, ifd0At, ifd1At));

        set32(m_file, 4, ifd0At);
        set32(m_file, 12, ifd3At);
        return m_file;
    }

    // Points the maker-note entry of a serialized directory at `at`.
    static void patchEntry(std::vector<unsigned char>& dir, int tag, std::uint32_t at)
    {
        const unsigned n = unsigned(dir[0]) | (unsigned(dir[1]) << 8);
        for (unsigned i = 0; i < n; ++i) {
            const std::size_t e = 2 + 12 * std::size_t(i);
            if ((unsigned(dir[e]) | (unsigned(dir[e + 1]) << 8)) == unsigned(tag))
                set32(dir, e + 8, at);
        }
    }

    // Small raw: the samples are the decoded units (slice order); the frame
    // has three components, the first sampled 2x1 or 2x2.
    std::vector<unsigned char> srawStream(const std::vector<std::uint16_t>& units) const
    {
        const int lumas = m_o.srawSampling == 0x22 ? 4 : 2;
        const int comps = lumas + 2;
        const int width = int(units.size() / std::size_t(comps) / std::size_t(m_o.rawHeight));
        std::vector<unsigned char> out;
        auto byte = [&out](unsigned b) { out.push_back(static_cast<unsigned char>(b)); };
        auto word = [&](unsigned w) {
            byte(w >> 8);
            byte(w & 0xFF);
        };
        static const unsigned char counts[16] = {0, 0, 6, 3, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0};
        word(0xFFD8);
        word(0xFFC4);
        word(2 + 2 * 34); // both tables in one segment
        for (int t = 0; t < 2; ++t) {
            byte(unsigned(t));
            for (int i = 0; i < 16; ++i)
                byte(counts[i]);
            for (int v = 0; v <= 16; ++v)
                byte(unsigned(v));
        }
        word(0xFFC3);
        word(8 + 3 * 3);
        byte(unsigned(m_o.bits));
        word(unsigned(m_o.rawHeight));
        word(unsigned(width * 2)); // samples per line: halved by the reader at 15 bits
        byte(3);
        byte(1), byte(unsigned(m_o.srawSampling)), byte(0);
        byte(2), byte(0x11), byte(0);
        byte(3), byte(0x11), byte(0);
        word(0xFFDA);
        word(6 + 2 * 3);
        byte(3);
        byte(1), byte(0x00);
        byte(2), byte(0x11);
        byte(3), byte(0x11);
        byte(1), byte(0), byte(0);
        unsigned acc = 0;
        int nacc = 0;
        auto put = [&](unsigned value, int n) {
            for (int i = n - 1; i >= 0; --i) {
                acc = (acc << 1) | ((value >> i) & 1);
                if (++nacc == 8) {
                    byte(acc);
                    if (acc == 0xFF)
                        byte(0);
                    acc = 0;
                    nacc = 0;
                }
            }
        };
        auto code = [&](int category) {
            unsigned c = 0;
            int symbol = 0;
            for (int length = 1; length <= 16; ++length) {
                for (int k = 0; k < counts[length - 1]; ++k, ++symbol, ++c)
                    if (symbol == category) {
                        put(c, length);
                        return;
                    }
                c <<= 1;
            }
        };
        auto diff = [&](int d) {
            d &= 0xFFFF;
            if (d >= 32768)
                d -= 65536;
            int t = 0;
            for (int m = d < 0 ? -d : d; m; m >>= 1)
                ++t;
            code(t);
            if (t)
                put(unsigned(d >= 0 ? d : d + (1 << t) - 1), t);
        };
        // The decoder's prediction: luma from the last luma (the first
        // luma of a row from the row above's first), chroma from the left.
        std::vector<int> first(std::size_t(comps), 1 << (m_o.bits - 1)), last(std::size_t(comps), 0);
        std::size_t i = 0;
        for (int y = 0; y < m_o.rawHeight; ++y) {
            int luma = 0;
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < comps; ++c, ++i) {
                    const int v = units[i];
                    const int srawCount = lumas - 1;
                    int p;
                    if (c <= srawCount && (c > 0 || x > 0))
                        p = luma;
                    else if (x > 0)
                        p = last[std::size_t(c)];
                    else
                        p = first[std::size_t(c)];
                    diff(v - p);
                    if (c > srawCount || (c == 0 && x == 0)) {
                        last[std::size_t(c)] = v;
                        if (x == 0)
                            first[std::size_t(c)] = v;
                    }
                    if (c <= srawCount)
                        luma = v;
                }
        }
        while (nacc != 0)
            put(1, 1);
        word(0xFFD9);
        return out;
    }

    Cr2Options m_o;
    std::vector<unsigned char> m_file;
};

// A sensor mosaic: dark masked columns left of the left border (black near
// 1024), a gradient with structure and scattered wild values elsewhere.
inline std::vector<std::uint16_t> testSensor(const Cr2Options& o, unsigned seed)
{
    std::mt19937 g(seed);
    const int top = (1 << o.bits) - 1;
    std::uniform_int_distribution<int> noise(0, 40);
    std::uniform_int_distribution<int> wild(0, top);
    std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * o.rawHeight);
    for (int y = 0; y < o.rawHeight; ++y)
        for (int x = 0; x < o.rawWidth; ++x) {
            int v;
            if (x < o.leftBorder)
                v = 1024 + noise(g) - 20;
            else if ((x * 7 + y * 3) % 53 == 0)
                v = wild(g);
            else
                v = 1024 + ((x * 37 + y * 23 + (x & 1) * 900 + (y & 1) * 400) * 5) % (top - 1100);
            s[std::size_t(y) * o.rawWidth + x] = std::uint16_t(std::min(v, top));
        }
    return s;
}

inline QString writeFile(const QString& dir, const QString& name, const std::vector<unsigned char>& bytes)
{
    const QString path = dir + "/" + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return path;
}

inline QByteArray bytes(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

} // namespace Cr2Testing
