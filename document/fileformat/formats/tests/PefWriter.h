#pragma once
// A test-only PEF writer: a known mosaic into the shapes Pentax cameras
// store (a TIFF file whose IFD0 holds the sensor image, an EXIF directory
// with the CFA pattern and a Pentax maker note in the short "AOC" or the
// long "PENTAX" form), with 16-bit samples, two 12-bit samples in three
// bytes, or the Pentax Huffman scheme whose table the maker note carries
// (entry 0x0220: codes left-aligned in 12 bits, then their lengths).
// Written from the TIFF 6 document and the codec's rules; not part of the
// product.

#include "document/fileformat/raw/tests/VendorEncoders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace PefTesting {

struct PefOptions {
    int width = 96, height = 64;  // stored raw size
    int compression = 65535;      // 65535 Huffman, 32773 packed 12-bit, 1 uncompressed (12-bit packed, else 16-bit samples)
    int bits = 12;                // BitsPerSample (0: no tag)
    bool bigEndian = true;
    bool longHeader = false;      // "PENTAX \0" + order, offsets from the maker note
    bool makerNoteBigEndian = true;
    std::string make = "PENTAX Corporation", model = "PENTAX K10D";
    int modelId = 0x12C1E;        // -1: no ModelID entry
    std::vector<int> cfa = {0, 1, 1, 2};
    std::vector<int> blackLevel = {64, 65, 66, 67};
    std::vector<std::uint32_t> blackLevelLongs;     // when set, the black levels stored as LONGs instead
    std::vector<int> whitePoint = {12000, 8192, 8192, 16000};
    std::vector<unsigned char> lensType = {4, 245}; // empty: none
    int rowsPerStrip = 0;         // 0: one strip
    int orientation = 1;
    bool exif = true, makerNote = true;
    std::vector<unsigned char> preview1, preview2; // JPEG bytes for IFD1 / IFD2 (empty: none)
    std::vector<unsigned char> huffmanTable;       // replaces the table entry's bytes when set
    std::uint32_t firstStripBytes = 0;             // replaces the first strip's byte count when set
    int declaredHeight = 0;                        // replaces ImageLength when set
    double exposure = 0.008, fNumber = 5.6, focal = 35.0;
    double maxAperture = 0, aperture = 0; // APEX values (0: no entry)
    int iso = 200;
};

// The Huffman table of the generated files: symbol k is the category
// (number of difference bits); canonical codes of these lengths.
inline const std::vector<unsigned char>& TableCounts()
{
    static const std::vector<unsigned char> c = {0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    return c;
}
inline const std::vector<unsigned char>& TableSymbols()
{
    static const std::vector<unsigned char> s = {6, 5, 4, 7, 3, 8, 9, 2, 10, 1, 0, 11, 12};
    return s;
}

// The maker-note table entry: word 1 (13 codes), 12 bytes, 13 codes of
// 16 bits (left-aligned in 12 bits, index = category), 13 lengths.
inline std::vector<unsigned char> HuffmanTableEntry(bool bigEndian)
{
    const auto codes = RawTesting::CanonicalCodes(TableCounts().data(), TableSymbols().data());
    std::vector<unsigned char> out;
    auto put16 = [&](unsigned v) {
        if (bigEndian) {
            out.push_back(static_cast<unsigned char>(v >> 8));
            out.push_back(static_cast<unsigned char>(v));
        } else {
            out.push_back(static_cast<unsigned char>(v));
            out.push_back(static_cast<unsigned char>(v >> 8));
        }
    };
    put16(1);
    out.insert(out.end(), 12, 0);
    for (unsigned k = 0; k < 13; ++k) {
        const auto& c = codes.at(k);
        put16(c.first << (12 - c.second));
    }
    for (unsigned k = 0; k < 13; ++k)
        out.push_back(static_cast<unsigned char>(codes.at(k).second));
    return out;
}

// Pentax rows: each sample a Huffman-coded difference to the last sample of
// its colour in the row; the first two of a row to those of the row two
// above (starting at 0).
inline std::vector<unsigned char> EncodePentax(const std::vector<std::uint16_t>& s, int width, int rows)
{
    const auto codes = RawTesting::CanonicalCodes(TableCounts().data(), TableSymbols().data());
    RawTesting::BitWriter w;
    int vertical[2][2] = {{0, 0}, {0, 0}};
    for (int y = 0; y < rows; ++y) {
        int h[2] = {0, 0};
        for (int x = 0; x < width; ++x) {
            const int v = s[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            const int pred = x < 2 ? vertical[y & 1][x] : h[x & 1];
            const int d = v - pred;
            const int t = RawTesting::Category(d);
            RawTesting::PutCode(w, codes, unsigned(t));
            w.put(RawTesting::DifferenceBits(d, t), t);
            if (x < 2)
                vertical[y & 1][x] = v;
            h[x & 1] = v;
        }
    }
    return w.finish();
}

class PefWriter {
public:
    static std::vector<unsigned char> write(const std::vector<std::uint16_t>& samples, const PefOptions& o)
    {
        PefWriter w(o);
        return w.run(samples);
    }

private:
    struct Entry {
        int tag, type;
        std::uint32_t count;
        std::vector<unsigned char> data; // value bytes in the file's order
    };
    explicit PefWriter(const PefOptions& o) : m_o(o) {}

    void put16(std::vector<unsigned char>& b, unsigned v, bool big) const
    {
        if (big) {
            b.push_back(static_cast<unsigned char>(v >> 8));
            b.push_back(static_cast<unsigned char>(v));
        } else {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        }
    }
    void put32(std::vector<unsigned char>& b, std::uint32_t v, bool big) const
    {
        if (big) {
            put16(b, v >> 16, true);
            put16(b, v & 0xFFFF, true);
        } else {
            put16(b, v & 0xFFFF, false);
            put16(b, v >> 16, false);
        }
    }
    Entry shorts(int tag, const std::vector<int>& v, bool big) const
    {
        Entry e{tag, 3, std::uint32_t(v.size()), {}};
        for (int x : v)
            put16(e.data, unsigned(x), big);
        return e;
    }
    Entry longs(int tag, const std::vector<std::uint32_t>& v, bool big) const
    {
        Entry e{tag, 4, std::uint32_t(v.size()), {}};
        for (std::uint32_t x : v)
            put32(e.data, x, big);
        return e;
    }
    Entry rational(int tag, double value, bool big) const
    {
        Entry e{tag, 5, 1, {}};
        put32(e.data, std::uint32_t(value * 10000.0 + 0.5), big);
        put32(e.data, 10000, big);
        return e;
    }
    Entry bytes(int tag, int type, const std::vector<unsigned char>& v) const
    {
        return Entry{tag, type, std::uint32_t(v.size()), v};
    }
    Entry ascii(int tag, const std::string& s) const
    {
        std::vector<unsigned char> v(s.begin(), s.end());
        v.push_back(0);
        return bytes(tag, 2, v);
    }

    // Appends a directory at the end of `file` (word aligned); values of
    // more than four bytes follow it, at positions counted from `base`.
    // Returns the directory's position from `base`; `nextAt` receives the
    // position of its next-directory link.
    std::uint32_t directory(std::vector<unsigned char>& file, std::vector<Entry> entries, bool big, std::size_t base,
                            std::size_t* nextAt = nullptr, std::size_t* patchAt = nullptr, int patchTag = -1) const
    {
        if (file.size() & 1)
            file.push_back(0);
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
        const std::size_t start = file.size();
        std::size_t data = start + 2 + entries.size() * 12 + 4;
        put16(file, unsigned(entries.size()), big);
        std::vector<unsigned char> tail;
        for (const Entry& e : entries) {
            put16(file, unsigned(e.tag), big);
            put16(file, unsigned(e.type), big);
            put32(file, e.count, big);
            if (e.tag == patchTag && patchAt)
                *patchAt = file.size();
            if (e.data.size() <= 4) {
                std::vector<unsigned char> field = e.data;
                field.resize(4, 0);
                file.insert(file.end(), field.begin(), field.end());
            } else {
                put32(file, std::uint32_t(data + tail.size() - base), big);
                tail.insert(tail.end(), e.data.begin(), e.data.end());
                if (tail.size() & 1)
                    tail.push_back(0);
            }
        }
        if (nextAt)
            *nextAt = file.size();
        put32(file, 0, big);
        file.insert(file.end(), tail.begin(), tail.end());
        return std::uint32_t(start - base);
    }
    void patch32(std::vector<unsigned char>& file, std::size_t at, std::uint32_t v, bool big) const
    {
        std::vector<unsigned char> b;
        put32(b, v, big);
        std::copy(b.begin(), b.end(), file.begin() + long(at));
    }

    // TIFF's 12-bit packing: compression 32773, or uncompressed 12-bit rows.
    bool packed() const { return m_o.compression == 32773 || (m_o.compression == 1 && m_o.bits == 12); }

    std::vector<unsigned char> sensorData(const std::vector<std::uint16_t>& s)
    {
        std::vector<unsigned char> out;
        if (m_o.compression == 65535) {
            // One bit stream per strip, each starting afresh.
            const int rps = m_o.rowsPerStrip > 0 ? m_o.rowsPerStrip : m_o.height;
            for (int y = 0; y < m_o.height; y += rps) {
                const int rows = std::min(rps, m_o.height - y);
                const std::vector<std::uint16_t> part(s.begin() + long(std::size_t(y) * std::size_t(m_o.width)),
                                                      s.begin() + long(std::size_t(y + rows) * std::size_t(m_o.width)));
                std::vector<unsigned char> bits = EncodePentax(part, m_o.width, rows);
                m_huffmanStrips.push_back(std::uint32_t(bits.size()));
                out.insert(out.end(), bits.begin(), bits.end());
            }
            return out;
        }
        if (packed()) {
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                out.push_back(static_cast<unsigned char>(s[i] >> 4));
                out.push_back(static_cast<unsigned char>((s[i] & 15) << 4 | s[i + 1] >> 8));
                out.push_back(static_cast<unsigned char>(s[i + 1]));
            }
            return out;
        }
        for (std::uint16_t v : s)
            put16(out, v, m_o.bigEndian);
        return out;
    }

    std::vector<unsigned char> run(const std::vector<std::uint16_t>& s)
    {
        const bool big = m_o.bigEndian;
        const unsigned char mark = big ? 'M' : 'I';
        std::vector<unsigned char> file = {mark, mark};
        put16(file, 42, big);
        put32(file, 8, big);

        // Sensor data first (after the header), then the directories.
        const std::vector<unsigned char> data = sensorData(s);
        const std::uint32_t dataStart = 8;
        file.insert(file.end(), data.begin(), data.end());
        const int rps = m_o.rowsPerStrip > 0 ? m_o.rowsPerStrip : m_o.height;
        std::vector<std::uint32_t> offsets, counts;
        const std::size_t rowBytes = packed() ? std::size_t(m_o.width) * 3 / 2 : std::size_t(m_o.width) * 2;
        if (m_o.compression == 65535) {
            std::uint32_t at = dataStart;
            for (std::uint32_t n : m_huffmanStrips) {
                offsets.push_back(at);
                counts.push_back(n);
                at += n;
            }
        } else {
            for (int y = 0; y < m_o.height; y += rps) {
                offsets.push_back(dataStart + std::uint32_t(std::size_t(y) * rowBytes));
                counts.push_back(std::uint32_t(std::size_t(std::min(rps, m_o.height - y)) * rowBytes));
            }
        }

        if (m_o.firstStripBytes)
            counts[0] = m_o.firstStripBytes;

        // Previews.
        std::uint32_t jpeg1 = 0, jpeg2 = 0;
        if (!m_o.preview1.empty()) {
            if (file.size() & 1)
                file.push_back(0);
            jpeg1 = std::uint32_t(file.size());
            file.insert(file.end(), m_o.preview1.begin(), m_o.preview1.end());
        }
        if (!m_o.preview2.empty()) {
            if (file.size() & 1)
                file.push_back(0);
            jpeg2 = std::uint32_t(file.size());
            file.insert(file.end(), m_o.preview2.begin(), m_o.preview2.end());
        }

        // Maker note (its own block, placed before the EXIF directory).
        std::uint32_t makerNoteAt = 0;
        std::vector<unsigned char> note;
        if (m_o.makerNote) {
            if (file.size() & 1)
                file.push_back(0);
            makerNoteAt = std::uint32_t(file.size());
            const bool mb = m_o.makerNoteBigEndian;
            std::vector<Entry> e;
            if (m_o.modelId >= 0)
                e.push_back(longs(0x0005, {std::uint32_t(m_o.modelId)}, mb));
            if (!m_o.lensType.empty())
                e.push_back(bytes(0x003F, 1, m_o.lensType));
            if (!m_o.blackLevelLongs.empty())
                e.push_back(longs(0x0200, m_o.blackLevelLongs, mb));
            else if (!m_o.blackLevel.empty())
                e.push_back(shorts(0x0200, m_o.blackLevel, mb));
            if (!m_o.whitePoint.empty())
                e.push_back(shorts(0x0201, m_o.whitePoint, mb));
            e.push_back(bytes(0x0220, 7, m_o.huffmanTable.empty() ? HuffmanTableEntry(mb) : m_o.huffmanTable));
            e.push_back(bytes(0x0229, 7, std::vector<unsigned char>{'1', '2', '3', '4', '5', '6', '7', 0}));
            std::vector<unsigned char> block;
            if (m_o.longHeader) {
                const char head[8] = {'P', 'E', 'N', 'T', 'A', 'X', ' ', 0};
                block.insert(block.end(), head, head + 8);
            } else {
                const char head[4] = {'A', 'O', 'C', 0};
                block.insert(block.end(), head, head + 4);
            }
            block.push_back(mb ? 'M' : 'I');
            block.push_back(mb ? 'M' : 'I');
            // The directory's offsets: from the maker note (long form) or
            // from the start of the file (short form).
            std::vector<unsigned char> whole = file;
            whole.insert(whole.end(), block.begin(), block.end());
            const std::size_t base = m_o.longHeader ? makerNoteAt : 0;
            // directory() pads to an even position: the block is even.
            directory(whole, e, mb, base);
            note.assign(whole.begin() + long(makerNoteAt), whole.end());
            file.insert(file.end(), note.begin(), note.end());
        }

        // EXIF directory.
        std::uint32_t exifAt = 0;
        if (m_o.exif) {
            std::vector<Entry> e;
            e.push_back(rational(33434, m_o.exposure, big));
            e.push_back(rational(33437, m_o.fNumber, big));
            e.push_back(shorts(34855, {m_o.iso}, big));
            e.push_back(rational(37386, m_o.focal, big));
            if (m_o.aperture > 0)
                e.push_back(rational(37378, m_o.aperture, big));
            if (m_o.maxAperture > 0)
                e.push_back(rational(37381, m_o.maxAperture, big));
            std::vector<unsigned char> cfa;
            put16(cfa, 2, big);
            put16(cfa, 2, big);
            for (int c : m_o.cfa)
                cfa.push_back(static_cast<unsigned char>(c));
            e.push_back(bytes(41730, 7, cfa));
            if (m_o.makerNote) {
                Entry mn{37500, 7, std::uint32_t(note.size()), {}};
                put32(mn.data, makerNoteAt, big);
                // (placed by value: the offset is the maker note's position)
                e.push_back(mn);
            }
            exifAt = directory(file, e, big, 0);
        }

        // IFD0, then IFD1 and IFD2 with the previews.
        std::vector<Entry> e0;
        e0.push_back(longs(254, {0}, big));
        e0.push_back(longs(256, {std::uint32_t(m_o.width)}, big));
        e0.push_back(longs(257, {std::uint32_t(m_o.declaredHeight ? m_o.declaredHeight : m_o.height)}, big));
        if (m_o.bits > 0)
            e0.push_back(shorts(258, {m_o.bits}, big));
        e0.push_back(shorts(259, {m_o.compression}, big));
        e0.push_back(shorts(262, {32803}, big));
        e0.push_back(ascii(271, m_o.make));
        e0.push_back(ascii(272, m_o.model));
        e0.push_back(longs(273, offsets, big));
        e0.push_back(shorts(274, {m_o.orientation}, big));
        e0.push_back(shorts(277, {1}, big));
        e0.push_back(longs(278, {std::uint32_t(rps)}, big));
        e0.push_back(longs(279, counts, big));
        e0.push_back(rational(282, 300.0, big));
        e0.push_back(rational(283, 300.0, big));
        e0.push_back(shorts(296, {2}, big));
        if (m_o.exif)
            e0.push_back(longs(34665, {exifAt}, big));
        std::size_t next0 = 0;
        const std::uint32_t ifd0 = directory(file, e0, big, 0, &next0);
        patch32(file, 4, ifd0, big);
        std::size_t link = next0;
        for (std::uint32_t jpeg : {jpeg1, jpeg2}) {
            if (!jpeg)
                continue;
            const std::size_t length = jpeg == jpeg1 ? m_o.preview1.size() : m_o.preview2.size();
            std::vector<Entry> e;
            e.push_back(shorts(259, {6}, big));
            e.push_back(longs(513, {jpeg}, big));
            e.push_back(longs(514, {std::uint32_t(length)}, big));
            std::size_t next = 0;
            const std::uint32_t at = directory(file, e, big, 0, &next);
            patch32(file, link, at, big);
            link = next;
        }
        return file;
    }

    PefOptions m_o;
    std::vector<std::uint32_t> m_huffmanStrips; // byte counts
};

} // namespace PefTesting
