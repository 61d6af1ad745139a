#pragma once
// Test-only writers of Panasonic RW2 and Samsung SRW files: a known mosaic
// in the containers and codecs the readers take, in the shapes dcraw and
// LibRaw recognise (makes and models they know, sizes their model tables
// do not crop). Written from the TIFF 6 layout, the cameras' published
// private tags and the test encoders of ../../raw/tests; not part of the
// product.

#include "document/fileformat/raw/tests/VendorEncoders.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CameraRawTesting {

// A TIFF file of directories and byte blocks whose offsets are known only
// when it is laid out: header, the directories in the order added (each
// followed by its values), then the blocks.
class TiffBuilder {
public:
    enum Type { BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, UNDEFINED = 7, SRATIONAL = 10 };
    explicit TiffBuilder(bool bigEndian, unsigned magic = 42) : m_big(bigEndian), m_magic(magic) {}

    int addDirectory()
    {
        m_dirs.emplace_back();
        return int(m_dirs.size()) - 1;
    }
    int addBlock(std::vector<unsigned char> bytes, unsigned align = 2)
    {
        m_blocks.push_back({std::move(bytes), align});
        return int(m_blocks.size()) - 1;
    }
    // Values.
    void shorts(int dir, int tag, std::vector<unsigned> v)
    {
        Entry e{SHORT, std::uint32_t(v.size()), {}, {}};
        for (unsigned x : v)
            put16(e.data, x);
        m_dirs[std::size_t(dir)].entries[tag] = e;
    }
    void longs(int dir, int tag, std::vector<std::uint32_t> v)
    {
        Entry e{LONG, std::uint32_t(v.size()), {}, {}};
        for (std::uint32_t x : v)
            put32(e.data, x);
        m_dirs[std::size_t(dir)].entries[tag] = e;
    }
    void rationals(int dir, int tag, std::vector<std::pair<std::uint32_t, std::uint32_t>> v)
    {
        Entry e{RATIONAL, std::uint32_t(v.size()), {}, {}};
        for (const auto& r : v) {
            put32(e.data, r.first);
            put32(e.data, r.second);
        }
        m_dirs[std::size_t(dir)].entries[tag] = e;
    }
    void bytes(int dir, int tag, int type, std::vector<unsigned char> v)
    {
        m_dirs[std::size_t(dir)].entries[tag] = Entry{type, std::uint32_t(v.size()), std::move(v), {}};
    }
    void text(int dir, int tag, const std::string& s)
    {
        std::vector<unsigned char> v(s.begin(), s.end());
        v.push_back(0);
        bytes(dir, tag, ASCII, v);
    }
    // A LONG entry holding the offsets of blocks (strip offsets, say).
    void blockOffsets(int dir, int tag, std::vector<int> blocks)
    {
        Entry e{LONG, std::uint32_t(blocks.size()), std::vector<unsigned char>(blocks.size() * 4, 0), {}};
        for (int b : blocks)
            e.refs.push_back({false, b});
        m_dirs[std::size_t(dir)].entries[tag] = e;
    }
    // A LONG entry with the offsets of directories (SubIFDs, EXIF).
    void directoryOffsets(int dir, int tag, std::vector<int> dirs)
    {
        Entry e{LONG, std::uint32_t(dirs.size()), std::vector<unsigned char>(dirs.size() * 4, 0), {}};
        for (int d : dirs)
            e.refs.push_back({true, d});
        m_dirs[std::size_t(dir)].entries[tag] = e;
    }
    void chain(int dir, int next) { m_dirs[std::size_t(dir)].next = next; }
    std::vector<unsigned char> build()
    {
        // Pass 1: positions.
        std::vector<std::uint32_t> dirAt(m_dirs.size()), blockAt(m_blocks.size());
        std::uint32_t pos = 8;
        for (std::size_t d = 0; d < m_dirs.size(); ++d) {
            dirAt[d] = pos;
            pos += 2 + 12 * std::uint32_t(m_dirs[d].entries.size()) + 4;
            for (const auto& kv : m_dirs[d].entries)
                if (kv.second.data.size() > 4)
                    pos += std::uint32_t((kv.second.data.size() + 1) & ~std::size_t(1));
        }
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            while (pos % m_blocks[b].align)
                ++pos;
            blockAt[b] = pos;
            pos += std::uint32_t(m_blocks[b].bytes.size());
        }
        // Pass 2: bytes.
        std::vector<unsigned char> out;
        put16(out, m_big ? 0x4D4D : 0x4949);
        if (m_big) { // the mark is the same in both orders
            out[0] = 'M';
            out[1] = 'M';
        }
        put16(out, m_magic);
        put32(out, m_dirs.empty() ? 0 : dirAt[0]);
        for (std::size_t d = 0; d < m_dirs.size(); ++d) {
            std::vector<unsigned char> values;
            const std::uint32_t valuesAt = dirAt[d] + 2 + 12 * std::uint32_t(m_dirs[d].entries.size()) + 4;
            put16(out, unsigned(m_dirs[d].entries.size()));
            for (auto& kv : m_dirs[d].entries) {
                Entry e = kv.second;
                for (std::size_t i = 0; i < e.refs.size(); ++i) {
                    std::vector<unsigned char> v;
                    put32(v, e.refs[i].directory ? dirAt[std::size_t(e.refs[i].index)]
                                                 : blockAt[std::size_t(e.refs[i].index)]);
                    std::copy(v.begin(), v.end(), e.data.begin() + std::ptrdiff_t(4 * i));
                }
                put16(out, unsigned(kv.first));
                put16(out, unsigned(e.type));
                put32(out, e.count);
                if (e.data.size() <= 4) {
                    std::vector<unsigned char> v = e.data;
                    v.resize(4, 0);
                    out.insert(out.end(), v.begin(), v.end());
                } else {
                    put32(out, valuesAt + std::uint32_t(values.size()));
                    values.insert(values.end(), e.data.begin(), e.data.end());
                    if (values.size() & 1)
                        values.push_back(0);
                }
            }
            put32(out, m_dirs[d].next >= 0 ? dirAt[std::size_t(m_dirs[d].next)] : 0);
            out.insert(out.end(), values.begin(), values.end());
        }
        for (std::size_t b = 0; b < m_blocks.size(); ++b) {
            while (out.size() < blockAt[b])
                out.push_back(0);
            out.insert(out.end(), m_blocks[b].bytes.begin(), m_blocks[b].bytes.end());
        }
        return out;
    }

    void put16(std::vector<unsigned char>& b, unsigned v) const
    {
        if (m_big) {
            b.push_back(static_cast<unsigned char>(v >> 8));
            b.push_back(static_cast<unsigned char>(v));
        } else {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        }
    }
    void put32(std::vector<unsigned char>& b, std::uint32_t v) const
    {
        if (m_big) {
            put16(b, v >> 16);
            put16(b, v & 0xFFFF);
        } else {
            put16(b, v & 0xFFFF);
            put16(b, v >> 16);
        }
    }

private:
    struct Ref {
        bool directory;
        int index;
    };
    struct Entry {
        int type;
        std::uint32_t count;
        std::vector<unsigned char> data;
        std::vector<Ref> refs;
    };
    struct Dir {
        std::map<int, Entry> entries;
        int next = -1;
    };
    struct Block {
        std::vector<unsigned char> bytes;
        unsigned align;
    };
    bool m_big;
    unsigned m_magic;
    std::vector<Dir> m_dirs;
    std::vector<Block> m_blocks;
};

// A bare IFD whose value offsets count from its own first byte (the
// Samsung maker note); a zero link follows the entries, as in an IFD.
inline std::vector<unsigned char> BareIfd(bool bigEndian,
                                          const std::map<int, std::pair<int, std::vector<std::uint32_t>>>& entries)
{
    TiffBuilder t(bigEndian);
    std::vector<unsigned char> out, values;
    t.put16(out, unsigned(entries.size()));
    const std::uint32_t valuesAt = 2 + 12 * std::uint32_t(entries.size()) + 4;
    for (const auto& kv : entries) {
        const int type = kv.second.first;
        std::vector<unsigned char> data;
        for (std::uint32_t v : kv.second.second) {
            if (type == TiffBuilder::SHORT)
                t.put16(data, v);
            else
                t.put32(data, v);
        }
        t.put16(out, unsigned(kv.first));
        t.put16(out, unsigned(type));
        t.put32(out, std::uint32_t(kv.second.second.size()));
        if (data.size() <= 4) {
            data.resize(4, 0);
            out.insert(out.end(), data.begin(), data.end());
        } else {
            t.put32(out, valuesAt + std::uint32_t(values.size()));
            values.insert(values.end(), data.begin(), data.end());
        }
    }
    t.put32(out, 0);
    out.insert(out.end(), values.begin(), values.end());
    return out;
}

// ---- Panasonic RW2 ----

struct Rw2Options {
    int width = 448, height = 64; // sensor size; width a multiple of 14 for the block codec
    int compression = 34316;
    int compressionParam = 4; // 4: blocks split at 0x2008, 3: not split, 2: packed; -1: no entry
    int bits = 12;
    int tagBits = -1;           // the depth the entries give (0x0A, 258); -1: bits
    int baselineBits = -1;      // the baseline entry's (258) where it differs; -1: tagBits, -2: no entry
    bool bigEndian = false;
    int filters = 1;            // the colour-filter code (1 RGGB, 2 GRBG, 3 GBRG, 4 BGGR)
    int topBorder = 0, leftBorder = 0, imageWidth = -1, imageHeight = -1; // -1: the sensor size
    std::vector<unsigned> black = {128, 130, 126};
    std::vector<unsigned> wb = {466, 256, 364}; // red, green, blue levels
    int orientation = 1;
    int iso = 200;
    std::string make = "Panasonic", model = "DMC-T1"; // a model without table rows
    std::vector<unsigned char> jpeg; // "JpgFromRaw" when not empty
    bool rawDataOffsetOnly = false;  // the strip in "RawDataOffset", "StripOffsets" -1
    bool sensorWidth = true, sensorHeight = true; // the entries 0x02 and 0x03
    // The EXIF apertures (ApertureValue, MaxApertureValue) beside the
    // exposure time, f-number, speed and focal length.
    bool apertures = false;
};

// Writes the file; `s` (height rows of width samples) becomes what the
// stored data decodes to (the block codec is lossy on sharp edges).
inline std::vector<unsigned char> WriteRw2(std::vector<unsigned short>& s, const Rw2Options& o)
{
    std::vector<unsigned char> data;
    const int code = 10 * o.compression + o.compressionParam;
    if (code == 343164 || code == 343163) {
        data = RawTesting::PanasonicEncoder(code == 343164 ? 0x2008 : 0).encode(s, o.width, o.height);
    } else if (code == 343162) {
        data = RawTesting::EncodePanasonicPacked(s);
    } else {
        // 16-bit words, samples left-aligned (the reader shifts them back).
        TiffBuilder t(o.bigEndian);
        for (unsigned short v : s)
            t.put16(data, unsigned(v) << (16 - o.bits));
    }
    TiffBuilder t(o.bigEndian, 0x55);
    const int ifd0 = t.addDirectory();
    const int exif = t.addDirectory();
    t.bytes(ifd0, 0x01, TiffBuilder::UNDEFINED, {'0', '3', '1', '0'});
    if (o.sensorWidth)
        t.shorts(ifd0, 0x02, {unsigned(o.width)});
    if (o.sensorHeight)
        t.shorts(ifd0, 0x03, {unsigned(o.height)});
    t.shorts(ifd0, 0x04, {unsigned(o.topBorder)});
    t.shorts(ifd0, 0x05, {unsigned(o.leftBorder)});
    t.shorts(ifd0, 0x06, {unsigned(o.imageHeight < 0 ? o.height : o.imageHeight)});
    t.shorts(ifd0, 0x07, {unsigned(o.imageWidth < 0 ? o.width : o.imageWidth)});
    t.shorts(ifd0, 0x09, {unsigned(o.filters)});
    const unsigned depth = unsigned(o.tagBits < 0 ? o.bits : o.tagBits);
    t.shorts(ifd0, 0x0A, {depth});
    t.shorts(ifd0, 0x0B, {unsigned(o.compression)});
    t.shorts(ifd0, 0x17, {unsigned(o.iso)});
    for (int i = 0; i < 3 && i < int(o.black.size()); ++i)
        t.shorts(ifd0, 0x1C + i, {o.black[std::size_t(i)]});
    for (int i = 0; i < 3 && i < int(o.wb.size()); ++i)
        t.shorts(ifd0, 0x24 + i, {o.wb[std::size_t(i)]});
    if (o.compressionParam >= 0)
        t.shorts(ifd0, 0x2D, {unsigned(o.compressionParam)});
    if (!o.jpeg.empty())
        t.bytes(ifd0, 0x2E, TiffBuilder::UNDEFINED, o.jpeg);
    const bool blocks = code == 343164 || code == 343163;
    if (!blocks && code != 343162) {
        // The baseline entries by which other readers take 16-bit rows:
        // uncompressed, of the file's depth.
        t.shorts(ifd0, 256, {unsigned(o.width)});
        t.shorts(ifd0, 257, {unsigned(o.height)});
        if (o.baselineBits != -2)
            t.shorts(ifd0, 258, {o.baselineBits < 0 ? depth : unsigned(o.baselineBits)});
        t.shorts(ifd0, 259, {1});
    }
    t.text(ifd0, 0x10F, o.make);
    t.text(ifd0, 0x110, o.model);
    t.shorts(ifd0, 0x112, {unsigned(o.orientation)});
    t.longs(ifd0, 0x116, {unsigned(o.height)});
    t.longs(ifd0, 0x117, {std::uint32_t(data.size())});
    t.directoryOffsets(ifd0, 0x8769, {exif});
    t.rationals(exif, 0x829A, {{1, 250}});
    t.rationals(exif, 0x829D, {{56, 10}});
    t.shorts(exif, 0x8827, {unsigned(o.iso)});
    t.rationals(exif, 0x920A, {{25, 1}});
    if (o.apertures) {
        t.rationals(exif, 0x9202, {{497, 100}});
        t.rationals(exif, 0x9205, {{297, 100}});
    }
    // The sensor data last (dcraw checks that the rows fill the rest of the file).
    const int raw = t.addBlock(data, 16);
    // Other readers take a LONG "RawDataOffset" for the block codec.
    if (o.rawDataOffsetOnly) {
        t.longs(ifd0, 0x111, {0xFFFFFFFFu});
        t.blockOffsets(ifd0, 0x118, {raw});
    } else {
        t.blockOffsets(ifd0, 0x111, {raw});
        if (blocks)
            t.blockOffsets(ifd0, 0x118, {raw});
    }
    return t.build();
}

// ---- Samsung SRW ----

struct SrwOptions {
    int width = 256, height = 192; // stored size
    int compression = 32770;       // 32769 16-bit, 32770 packed 12-bit, 32771 the same low bits first,
                                   // 32772 Huffman, 32773 block codec 5
    bool rowTable = false;         // per-row offsets (tags 40976, 40977): the block codec of row pairs
    bool zeroTable = false;        // tag 40976 present with value 0
    int bits = 12;
    int tagBits = -1;              // the depth BitsPerSample gives; -1: bits
    bool bigEndian = false;
    std::vector<unsigned char> cfa = {0, 1, 1, 2}; // CFAPattern codes; empty: none
    std::vector<std::uint32_t> wbLevels = {2300, 1024, 1024, 1700}; // WB_RGGBLevelsUncorrected
    std::vector<std::uint32_t> wbBlack = {128, 128, 128, 128};       // WB_RGGBLevelsBlack; empty: none
    int lensType = 2;
    int orientation = 1;
    std::string make = "SAMSUNG", model = "NX100";
    std::vector<unsigned char> preview0, preview1; // JPEGs of IFD0's and IFD1's sub-IFDs
};

// Writes the file; `s` holds height rows of width stored samples (for the
// row-pair codec, in the image's order: the writer interleaves them).
inline std::vector<unsigned char> WriteSrw(const std::vector<unsigned short>& s, const SrwOptions& o)
{
    TiffBuilder t(o.bigEndian);
    std::vector<unsigned char> data;
    std::vector<std::size_t> rowOffsets;
    if (o.rowTable) {
        // Stored row pairs: A holds the even columns (upper, lower), B the odd.
        std::vector<unsigned short> stored(s.size());
        for (int y = 0; y + 1 < o.height; y += 2)
            for (int x = 0; x < o.width; x += 2) {
                const std::size_t a = std::size_t(y) * o.width, b = a + std::size_t(o.width);
                stored[a + x] = s[a + x];
                stored[a + x + 1] = s[b + x];
                stored[b + x] = s[a + x + 1];
                stored[b + x + 1] = s[b + x + 1];
            }
        data = RawTesting::EncodeSamsungRows(stored, o.width, o.height, 7, rowOffsets);
    } else if (o.compression == 32769) {
        for (unsigned short v : s)
            data.push_back(static_cast<unsigned char>(v)), data.push_back(static_cast<unsigned char>(v >> 8));
    } else if (o.compression == 32770) {
        RawTesting::BitWriter w;
        for (unsigned short v : s)
            w.put(v & 0xFFF, 12);
        data = w.finish();
    } else if (o.compression == 32771) {
        // 12-bit pairs, low bits first: A = b0 | (b1 & 15) << 8,
        // B = b1 >> 4 | b2 << 4.
        for (std::size_t i = 0; i < s.size(); i += 2) {
            const unsigned a = s[i] & 0xFFFu, b = i + 1 < s.size() ? s[i + 1] & 0xFFFu : 0u;
            data.push_back(static_cast<unsigned char>(a & 0xFF));
            data.push_back(static_cast<unsigned char>((a >> 8) | ((b & 15) << 4)));
            data.push_back(static_cast<unsigned char>(b >> 4));
        }
    } else if (o.compression == 32772) {
        const unsigned short zero[4] = {0, 0, 0, 0};
        data = RawTesting::EncodeChained(s, o.width, o.height, RawTesting::SamsungCodes(), zero,
                                         [](int y) { return y & 1; });
    } else if (o.compression == 32773) {
        data = RawTesting::EncodeSamsung5(s, o.width, o.height, 0, 512, 9);
    }
    const int ifd0 = t.addDirectory();
    const int preview0 = t.addDirectory();
    const int raw = t.addDirectory();
    const int exif = t.addDirectory();
    const int ifd1 = o.preview1.empty() ? -1 : t.addDirectory();
    const int preview1 = o.preview1.empty() ? -1 : t.addDirectory();
    t.longs(ifd0, 254, {0});
    t.text(ifd0, 271, o.make);
    t.text(ifd0, 272, o.model);
    t.shorts(ifd0, 274, {unsigned(o.orientation)});
    t.rationals(ifd0, 282, {{300, 1}});
    t.rationals(ifd0, 283, {{300, 1}});
    t.shorts(ifd0, 296, {2});
    t.directoryOffsets(ifd0, 330, {preview0, raw});
    t.directoryOffsets(ifd0, 34665, {exif});
    // The first sub-IFD: a JPEG preview (or a small empty one).
    t.longs(preview0, 254, {1});
    t.shorts(preview0, 259, {6});
    if (!o.preview0.empty()) {
        const int jpeg = t.addBlock(o.preview0);
        t.blockOffsets(preview0, 513, {jpeg});
        t.longs(preview0, 514, {std::uint32_t(o.preview0.size())});
    }
    // The sensor data.
    t.longs(raw, 254, {0});
    t.longs(raw, 256, {unsigned(o.width)});
    t.longs(raw, 257, {unsigned(o.height)});
    t.shorts(raw, 258, {unsigned(o.tagBits < 0 ? o.bits : o.tagBits)});
    t.shorts(raw, 259, {unsigned(o.rowTable ? 32770 : o.compression)});
    t.shorts(raw, 262, {32803});
    t.shorts(raw, 277, {1});
    t.longs(raw, 278, {unsigned(o.height)});
    t.longs(raw, 279, {std::uint32_t(data.size())});
    if (!o.cfa.empty()) {
        t.shorts(raw, 33421, {2, 2});
        t.bytes(raw, 33422, TiffBuilder::BYTE, o.cfa);
    }
    const int dataBlock = t.addBlock(data, 4);
    t.blockOffsets(raw, 273, {dataBlock});
    if (o.rowTable) {
        std::vector<unsigned char> table;
        for (std::size_t off : rowOffsets) {
            table.push_back(static_cast<unsigned char>(off));
            table.push_back(static_cast<unsigned char>(off >> 8));
            table.push_back(static_cast<unsigned char>(off >> 16));
            table.push_back(static_cast<unsigned char>(off >> 24));
        }
        const int tableBlock = t.addBlock(table, 4);
        t.blockOffsets(raw, 40976, {tableBlock});
        t.longs(raw, 40977, {std::uint32_t(table.size())});
    } else if (o.zeroTable) {
        t.longs(raw, 40976, {0});
    }
    // EXIF and the maker note.
    t.rationals(exif, 33434, {{1, 125}});
    t.rationals(exif, 33437, {{40, 10}});
    t.shorts(exif, 34855, {400});
    t.rationals(exif, 37386, {{30, 1}});
    std::map<int, std::pair<int, std::vector<std::uint32_t>>> note;
    note[0x0001] = {TiffBuilder::LONG, {100}};
    if (o.lensType >= 0)
        note[0xA003] = {TiffBuilder::SHORT, {unsigned(o.lensType)}};
    // A key of zeros: the levels are stored as they are.
    note[0xA020] = {TiffBuilder::LONG, std::vector<std::uint32_t>(11, 0)};
    if (!o.wbLevels.empty())
        note[0xA021] = {TiffBuilder::LONG, o.wbLevels};
    if (!o.wbBlack.empty())
        note[0xA028] = {TiffBuilder::LONG, o.wbBlack};
    t.bytes(exif, 37500, TiffBuilder::UNDEFINED, BareIfd(o.bigEndian, note));
    if (ifd1 >= 0) {
        t.chain(ifd0, ifd1);
        t.longs(ifd1, 254, {1});
        t.directoryOffsets(ifd1, 330, {preview1});
        t.shorts(preview1, 259, {6});
        const int jpeg = t.addBlock(o.preview1);
        t.blockOffsets(preview1, 513, {jpeg});
        t.longs(preview1, 514, {std::uint32_t(o.preview1.size())});
    }
    return t.build();
}

} // namespace CameraRawTesting
