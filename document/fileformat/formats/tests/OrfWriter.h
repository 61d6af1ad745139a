#pragma once
// A test-only writer of Olympus ORF files: a known mosaic in the storage
// layouts the cameras use (12-bit samples in 32-bit words, 12-bit triples,
// padded triples, 16-bit samples, the Olympus Huffman scheme), rows in
// order or in two fields, with the TIFF directories, the EXIF directory
// and the Olympus maker note ("OLYMPUS" header with its own byte order, or
// the older "OLYMP" one) with its image-processing, equipment and RAW
// information sub-directories. Written from the TIFF 6 and EXIF documents
// and the maker-note layout; not part of the product.

#include "document/fileformat/raw/tests/VendorEncoders.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace OrfTesting {

enum class Layout { Words12, Triples12, Padded12, Plain16, Huffman };

struct OrfOptions {
    int width = 64, height = 48;
    Layout layout = Layout::Words12;
    bool bigEndian = false;
    bool roSignature = true;          // "IIRO"/"MMOR", else "IIRS"/"MMSR"
    int bits = -1;                    // BitsPerSample; -1: 12 (16 for Plain16 and Huffman)
    bool twoFields = false;           // photometric 2: even rows, gap, odd rows
    int rowsPerStrip = 0;             // two fields: rows of each strip (0: one strip per field); one
                                      // field of Huffman rows: strips of that many rows (0: one strip)
    int claimedHeight = 0;            // when set, the ImageLength stored instead of the height
    std::uint32_t oddFieldOffset = 0; // two fields: when set, every odd-field strip's stored offset
    std::string make = "OLYMPUS IMAGING CORP.", model = "E-510";
    int orientation = 1;
    std::vector<int> cfa = {0, 1, 1, 2}; // EXIF colour codes, row by row
    bool exif = true;
    // Maker note: 0 none, 1 "OLYMPUS" (own byte order), 2 "OLYMP" (file order, offsets from 0).
    int makerNote = 1;
    bool makerNoteBigEndian = false;
    std::vector<unsigned> wbLevels = {512, 384}; // ImageProcessing WB_RBLevels (empty: none)
    std::vector<unsigned> blackLevel2 = {64, 64, 64, 64};
    bool blackLevel2Longs = false;    // BlackLevel2 stored as LONGs (values beyond 16 bits), else SHORTs
    int validBits = 12;               // ImageProcessing ValidBits (-1: none)
    std::vector<unsigned char> lensType = {0, 0, 0x01, 0x10, 0, 0}; // Equipment LensType (empty: none)
    std::vector<unsigned char> thumbnail; // maker note ThumbnailImage (JPEG bytes)
    bool rawInfoInstead = false;      // RawInfo (0x3000) instead of ImageProcessing
    double exposure = 1.0 / 125, fnumber = 5.6, focal = 25;
    unsigned iso = 200;
};

class OrfWriter {
public:
    // samples: height rows of width values (as the sensor delivers them).
    static std::vector<unsigned char> write(const std::vector<std::uint16_t>& samples, const OrfOptions& o)
    {
        OrfWriter w(o);
        return w.run(samples);
    }

    // The codec's bytes of rows in storage order.
    static std::vector<unsigned char> encode(const std::vector<std::uint16_t>& rows, int width, int count,
                                             const OrfOptions& o)
    {
        std::vector<unsigned char> out;
        switch (o.layout) {
        case Layout::Words12: {
            // One most-significant-first bit stream in 32-bit words of the
            // file's byte order.
            std::vector<std::uint32_t> words;
            std::uint64_t acc = 0;
            int n = 0;
            for (std::size_t i = 0; i < std::size_t(width) * count; ++i) {
                acc = acc << 12 | (rows[i] & 0xFFF);
                n += 12;
                if (n >= 32) {
                    words.push_back(std::uint32_t(acc >> (n - 32)));
                    n -= 32;
                }
            }
            if (n > 0)
                words.push_back(std::uint32_t(acc << (32 - n)));
            for (std::uint32_t w : words)
                for (int k = 0; k < 4; ++k)
                    out.push_back(static_cast<unsigned char>(o.bigEndian ? w >> (24 - 8 * k) : w >> (8 * k)));
            break;
        }
        case Layout::Triples12:
            for (std::size_t i = 0; i + 1 < std::size_t(width) * count; i += 2) {
                const unsigned a = rows[i] & 0xFFF, b = rows[i + 1] & 0xFFF;
                out.push_back(static_cast<unsigned char>(a >> 4));
                out.push_back(static_cast<unsigned char>((a & 15) << 4 | b >> 8));
                out.push_back(static_cast<unsigned char>(b));
            }
            break;
        case Layout::Padded12: {
            // Low bits first, a filler byte after every 15.
            std::vector<unsigned char> plain;
            for (std::size_t i = 0; i + 1 < std::size_t(width) * count; i += 2) {
                const unsigned a = rows[i] & 0xFFF, b = rows[i + 1] & 0xFFF;
                plain.push_back(static_cast<unsigned char>(a));
                plain.push_back(static_cast<unsigned char>(a >> 8 | (b & 15) << 4));
                plain.push_back(static_cast<unsigned char>(b >> 4));
            }
            for (std::size_t i = 0; i < plain.size(); ++i) {
                out.push_back(plain[i]);
                if (i % 15 == 14)
                    out.push_back(0);
            }
            break;
        }
        case Layout::Plain16:
            for (std::size_t i = 0; i < std::size_t(width) * count; ++i) {
                const unsigned v = rows[i];
                out.push_back(static_cast<unsigned char>(o.bigEndian ? v >> 8 : v));
                out.push_back(static_cast<unsigned char>(o.bigEndian ? v : v >> 8));
            }
            break;
        case Layout::Huffman:
            out = std::vector<unsigned char>(7, 0); // the 7 bytes before the rows
            const auto coded = RawTesting::EncodeOlympus(rows, width, count);
            out.insert(out.end(), coded.begin(), coded.end());
            break;
        }
        return out;
    }

private:
    enum Type { BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, UNDEFINED = 7, IFD = 13 };
    struct Dir;
    struct Entry {
        int tag;
        int type;
        std::uint32_t count;
        std::vector<unsigned char> data;                          // values, in the directory's byte order
        std::function<std::vector<unsigned char>(std::uint32_t)> at; // out-of-line bytes made for their position
        std::shared_ptr<Dir> sub;                                  // a sub-directory this entry points to
    };
    struct Dir {
        bool bigEndian = false;
        std::uint32_t base = 0; // what offsets inside count from
        std::vector<Entry> entries;
        void add(Entry e) { entries.push_back(std::move(e)); }
    };

    explicit OrfWriter(const OrfOptions& o) : m_o(o) {}

    static void put16(std::vector<unsigned char>& b, unsigned v, bool be)
    {
        b.push_back(static_cast<unsigned char>(be ? v >> 8 : v));
        b.push_back(static_cast<unsigned char>(be ? v : v >> 8));
    }
    static void put32(std::vector<unsigned char>& b, std::uint32_t v, bool be)
    {
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<unsigned char>(be ? v >> (24 - 8 * k) : v >> (8 * k)));
    }
    static Entry shorts(int tag, const std::vector<unsigned>& v, bool be)
    {
        Entry e{tag, SHORT, std::uint32_t(v.size()), {}, nullptr, nullptr};
        for (unsigned x : v)
            put16(e.data, x, be);
        return e;
    }
    static Entry longs(int tag, const std::vector<std::uint32_t>& v, bool be)
    {
        Entry e{tag, LONG, std::uint32_t(v.size()), {}, nullptr, nullptr};
        for (std::uint32_t x : v)
            put32(e.data, x, be);
        return e;
    }
    static Entry rational(int tag, double v, bool be)
    {
        Entry e{tag, RATIONAL, 1, {}, nullptr, nullptr};
        const std::uint32_t den = 100000;
        put32(e.data, std::uint32_t(v * den + 0.5), be);
        put32(e.data, den, be);
        return e;
    }
    static Entry text(int tag, const std::string& s)
    {
        Entry e{tag, ASCII, std::uint32_t(s.size() + 1), std::vector<unsigned char>(s.begin(), s.end()), nullptr,
                nullptr};
        e.data.push_back(0);
        return e;
    }
    static Entry bytes(int tag, int type, const std::vector<unsigned char>& v)
    {
        return Entry{tag, type, std::uint32_t(v.size()), v, nullptr, nullptr};
    }
    static Entry pointer(int tag, std::shared_ptr<Dir> sub, int type = LONG)
    {
        return Entry{tag, type, 1, {}, nullptr, std::move(sub)};
    }

    // The directory at `pos` (absolute), its out-of-line data and its
    // sub-directories behind it.
    static std::vector<unsigned char> layout(const Dir& d, std::uint32_t pos)
    {
        const bool be = d.bigEndian;
        const std::uint32_t n = std::uint32_t(d.entries.size());
        std::uint32_t cursor = pos + 2 + 12 * n + 4;
        std::vector<unsigned char> tail;
        std::vector<std::uint32_t> field(n, 0);
        std::vector<bool> inlineValue(n, false);
        std::vector<std::vector<unsigned char>> inlineBytes(n);
        auto append = [&](const std::vector<unsigned char>& b) {
            const std::uint32_t at = cursor;
            tail.insert(tail.end(), b.begin(), b.end());
            cursor += std::uint32_t(b.size());
            if (cursor & 1) {
                tail.push_back(0);
                ++cursor;
            }
            return at;
        };
        for (std::uint32_t i = 0; i < n; ++i) {
            const Entry& e = d.entries[i];
            if (e.sub)
                continue;
            if (e.at) {
                field[i] = cursor - d.base;
                const std::vector<unsigned char> b = e.at(cursor);
                append(b);
            } else if (e.data.size() <= 4) {
                inlineValue[i] = true;
                inlineBytes[i] = e.data;
                inlineBytes[i].resize(4, 0);
            } else {
                field[i] = append(e.data) - d.base;
            }
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const Entry& e = d.entries[i];
            if (!e.sub)
                continue;
            const std::uint32_t at = cursor;
            field[i] = at - e.sub->base;
            append(layout(*e.sub, at));
        }
        std::vector<unsigned char> out;
        put16(out, n, be);
        for (std::uint32_t i = 0; i < n; ++i) {
            const Entry& e = d.entries[i];
            put16(out, unsigned(e.tag), be);
            put16(out, unsigned(e.type), be);
            put32(out, e.count, be);
            if (inlineValue[i])
                out.insert(out.end(), inlineBytes[i].begin(), inlineBytes[i].end());
            else
                put32(out, field[i], be);
        }
        put32(out, 0, be);
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    }

    std::shared_ptr<Dir> makerNote(std::uint32_t& headerSize, bool& ownOrder) const
    {
        auto note = std::make_shared<Dir>();
        ownOrder = m_o.makerNote == 1;
        note->bigEndian = ownOrder ? m_o.makerNoteBigEndian : m_o.bigEndian;
        headerSize = ownOrder ? 12 : 8;
        const bool be = note->bigEndian;
        note->add(bytes(0x0000, UNDEFINED, {'0', '1', '0', '0'}));
        if (!m_o.thumbnail.empty())
            note->add(bytes(0x0100, UNDEFINED, m_o.thumbnail));
        auto processing = std::make_shared<Dir>();
        processing->bigEndian = be;
        if (!m_o.wbLevels.empty())
            processing->add(shorts(m_o.rawInfoInstead ? 0x0100 : 0x0100, m_o.wbLevels, be));
        if (!m_o.blackLevel2.empty())
            processing->add(m_o.blackLevel2Longs
                                ? longs(0x0600, std::vector<std::uint32_t>(m_o.blackLevel2.begin(), m_o.blackLevel2.end()), be)
                                : shorts(0x0600, m_o.blackLevel2, be));
        if (m_o.validBits >= 0)
            processing->add(shorts(0x0611, {unsigned(m_o.validBits)}, be));
        auto equipment = std::make_shared<Dir>();
        equipment->bigEndian = be;
        equipment->add(bytes(0x0000, UNDEFINED, {'0', '1', '0', '0'}));
        if (!m_o.lensType.empty())
            equipment->add(bytes(0x0201, BYTE, m_o.lensType));
        note->add(pointer(0x2010, equipment, IFD));
        note->add(pointer(m_o.rawInfoInstead ? 0x3000 : 0x2040, processing, IFD));
        return note;
    }

    std::vector<unsigned char> run(const std::vector<std::uint16_t>& samples)
    {
        const OrfOptions& o = m_o;
        const bool be = o.bigEndian;
        const int bits = o.bits >= 0 ? o.bits : (o.layout == Layout::Plain16 || o.layout == Layout::Huffman ? 16 : 12);
        // Stored rows, and the strips they make.
        std::vector<std::vector<unsigned char>> strips;
        std::vector<std::uint32_t> stripRows;
        const int w = o.width, h = o.height;
        auto rowsOf = [&](int first, int step, int count) {
            std::vector<std::uint16_t> r;
            for (int k = 0; k < count; ++k)
                r.insert(r.end(), samples.begin() + std::ptrdiff_t(first + k * step) * w,
                         samples.begin() + std::ptrdiff_t(first + k * step + 1) * w);
            return r;
        };
        int rowsPerStrip = h;
        // Huffman rows in strips: one run of the codec, each strip starting
        // where its first row's bits do (a byte boundary; otherwise the
        // writer gives up and writes nothing), its stored offset 7 bytes
        // before (as the first strip's 7 bytes before the rows). One stream
        // then, as a reader that ignores strips takes it too.
        std::vector<std::uint32_t> runOffsets;
        if (!o.twoFields && o.layout == Layout::Huffman && o.rowsPerStrip > 0 && o.rowsPerStrip < h) {
            std::vector<std::size_t> ends;
            std::vector<unsigned char> run(7, 0);
            const auto coded = RawTesting::EncodeOlympus(samples, w, h, &ends);
            run.insert(run.end(), coded.begin(), coded.end());
            rowsPerStrip = o.rowsPerStrip;
            runOffsets.push_back(0);
            for (int y = rowsPerStrip; y < h; y += rowsPerStrip) {
                if (ends[std::size_t(y - 1)] % 8 != 0)
                    return {};
                runOffsets.push_back(std::uint32_t(ends[std::size_t(y - 1)] / 8));
            }
            strips.push_back(run);
        } else if (!o.twoFields) {
            strips.push_back(encode(samples, w, h, o));
            stripRows.push_back(std::uint32_t(h));
        } else {
            // Each field in strips of rowsPerStrip rows; the even field's
            // last strip is short, which tells the gap.
            const int even = (h + 1) / 2, odd = h / 2;
            rowsPerStrip = o.rowsPerStrip > 0 ? o.rowsPerStrip : even;
            for (int field = 0; field < 2; ++field) {
                const int count = field ? odd : even;
                for (int r = 0; r < count; r += rowsPerStrip) {
                    const int n = std::min(rowsPerStrip, count - r);
                    strips.push_back(encode(rowsOf(field + 2 * r, 2, n), w, n, o));
                    stripRows.push_back(std::uint32_t(n));
                }
            }
        }
        std::vector<unsigned char> file;
        file.push_back(be ? 'M' : 'I');
        file.push_back(be ? 'M' : 'I');
        put16(file, o.roSignature ? 0x4F52 : 0x5352, be);
        std::vector<std::uint32_t> offsets, counts;
        std::vector<unsigned char> data;
        const std::uint32_t dataStart = 8;
        for (std::size_t i = 0; i < strips.size(); ++i) {
            offsets.push_back(dataStart + std::uint32_t(data.size()));
            counts.push_back(std::uint32_t(strips[i].size()));
            data.insert(data.end(), strips[i].begin(), strips[i].end());
        }
        if (!runOffsets.empty()) {
            offsets.clear();
            counts.clear();
            for (std::size_t k = 0; k < runOffsets.size(); ++k) {
                const std::uint32_t end = k + 1 < runOffsets.size() ? runOffsets[k + 1] : std::uint32_t(data.size());
                offsets.push_back(dataStart + runOffsets[k]);
                counts.push_back(end - runOffsets[k]);
            }
        }
        if (o.twoFields && o.oddFieldOffset)
            for (std::size_t i = (stripRows.size() + 1) / 2; i < offsets.size(); ++i)
                offsets[i] = o.oddFieldOffset;
        if (o.twoFields && o.layout != Layout::Huffman) {
            // Byte counts in whole rows of the full strip's row size.
            const std::uint32_t perRow = counts[0] / stripRows[0];
            for (std::size_t i = 0; i < counts.size(); ++i)
                counts[i] = perRow * stripRows[i];
        }
        if (data.size() & 1)
            data.push_back(0);
        const std::uint32_t ifd0At = dataStart + std::uint32_t(data.size());
        put32(file, ifd0At, be);
        file.insert(file.end(), data.begin(), data.end());

        Dir ifd0;
        ifd0.bigEndian = be;
        ifd0.add(longs(254, {0}, be));
        ifd0.add(longs(256, {std::uint32_t(w)}, be));
        ifd0.add(longs(257, {std::uint32_t(o.claimedHeight ? o.claimedHeight : h)}, be));
        ifd0.add(shorts(258, {unsigned(bits)}, be));
        ifd0.add(shorts(259, {1}, be));
        ifd0.add(shorts(262, {o.twoFields ? 2u : 32803u}, be));
        ifd0.add(text(271, o.make));
        ifd0.add(text(272, o.model));
        ifd0.add(longs(273, offsets, be));
        ifd0.add(shorts(274, {unsigned(o.orientation)}, be));
        ifd0.add(shorts(277, {1}, be));
        ifd0.add(longs(278, {std::uint32_t(rowsPerStrip)}, be));
        ifd0.add(longs(279, counts, be));
        ifd0.add(rational(282, 314, be));
        ifd0.add(rational(283, 314, be));
        ifd0.add(shorts(296, {2}, be));
        if (o.exif) {
            auto exif = std::make_shared<Dir>();
            exif->bigEndian = be;
            exif->add(rational(33434, o.exposure, be));
            exif->add(rational(33437, o.fnumber, be));
            exif->add(shorts(34855, {o.iso}, be));
            exif->add(rational(37386, o.focal, be));
            if (o.makerNote) {
                std::uint32_t headerSize = 0;
                bool ownOrder = false;
                const std::shared_ptr<Dir> note = makerNote(headerSize, ownOrder);
                Entry e{37500, UNDEFINED, 0, {}, nullptr, nullptr};
                // The note's size does not depend on where it lies; its
                // offsets do (from its start, or from the file start).
                auto build = [note, headerSize, ownOrder](std::uint32_t at) {
                    note->base = ownOrder ? at : 0;
                    std::vector<unsigned char> b;
                    if (ownOrder) {
                        const char h[8] = {'O', 'L', 'Y', 'M', 'P', 'U', 'S', 0};
                        b.insert(b.end(), h, h + 8);
                        b.push_back(note->bigEndian ? 'M' : 'I');
                        b.push_back(note->bigEndian ? 'M' : 'I');
                        put16(b, 3, note->bigEndian);
                    } else {
                        const char h[8] = {'O', 'L', 'Y', 'M', 'P', 0, 1, 0};
                        b.insert(b.end(), h, h + 8);
                    }
                    for (const Entry& x : note->entries)
                        if (x.sub)
                            x.sub->base = note->base;
                    const std::vector<unsigned char> d = layout(*note, at + headerSize);
                    b.insert(b.end(), d.begin(), d.end());
                    return b;
                };
                e.count = std::uint32_t(build(0).size());
                e.at = build;
                exif->add(e);
            }
            if (o.cfa.size() == 4) {
                std::vector<unsigned char> cfa;
                put16(cfa, 2, be);
                put16(cfa, 2, be);
                for (int c : o.cfa)
                    cfa.push_back(static_cast<unsigned char>(c));
                exif->add(bytes(41730, UNDEFINED, cfa));
            }
            ifd0.add(pointer(34665, exif));
        }
        const std::vector<unsigned char> dirs = layout(ifd0, ifd0At);
        file.insert(file.end(), dirs.begin(), dirs.end());
        return file;
    }

    OrfOptions m_o;
};

} // namespace OrfTesting
