#pragma once
// A test-only writer of Sony ARW files: IFD0 with the JPEG preview, Make,
// Model, orientation and resolution, the raw image in SubIFD0 (12-bit pairs,
// two-byte samples, the 8-bit curve blocks or the A100's Huffman columns,
// encoded by the caller), an IFD1 thumbnail, the EXIF IFD with Sony's maker
// note (colour temperature, lens, an optional Minolta maker-note IFD with
// the A100 white balance) and the DNG private data with an SR2 sub-IFD
// enciphered here and an MRW information block. Written from the TIFF 6
// layout and the ARW blocks' layouts; not part of the product.

#include <cstdint>
#include <string>
#include <vector>

namespace ArwTesting {

struct ArwOptions {
    std::string make = "SONY", model = "DSLR-A700";
    int width = 256, height = 64; // SubIFD0 ImageWidth, ImageLength
    int bits = 12;
    int compression = 32767;
    int orientation = 1;
    bool bigEndian = false;
    std::vector<unsigned char> rawData; // the stored samples as encoded
    std::vector<unsigned> sonyCurve;    // tag 0x7010, four values
    std::vector<unsigned char> cfa;     // 2 x 2 CFAPattern codes; empty: none
    std::vector<unsigned char> preview, thumbnail; // JPEG streams; empty: none
    // Maker note
    bool makerNote = true;
    bool makerNoteHeader = true;
    int colorTemperature = 5200;
    int lensType = 14;
    std::vector<unsigned> minoltaLevels; // three levels (WBInfoA100); empty: no Minolta IFD
    // EXIF
    double exposure = 1.0 / 125, fNumber = 5.6, focalLength = 50, aperture = 4.97, maxAperture = 3.0;
    int iso = 200;
    // DNG private data
    bool privateData = true;
    std::vector<unsigned> sr2Levels = {2100, 1024, 1024, 1500}; // WB_RGGBLevels; empty: no SR2
    std::uint32_t sr2Key = 0x1234ABCDu;
    bool sr2KeyEntry = true;
    bool mrw = false; // MRW block with PRD and WBG
    char mrwOrder = 'M';
    unsigned mrwDepth = 12, mrwStorage = 0x52, mrwBayer = 1;
    std::vector<unsigned> mrwLevels = {1024, 800, 600, 1024}; // WB_GBRGLevels
};

// Sony's SR2 cipher (the same operation enciphers and deciphers), from the
// pad recurrence of the layout; whole big-endian words only.
inline void SonyCipher(std::vector<unsigned char>& data, std::uint32_t key)
{
    std::uint32_t pad[128];
    for (int p = 0; p < 4; ++p)
        pad[p] = key = key * 48828125u + 1u;
    pad[3] = pad[3] << 1 | (pad[0] ^ pad[2]) >> 31;
    for (int p = 4; p < 127; ++p)
        pad[p] = (pad[p - 4] ^ pad[p - 2]) << 1 | (pad[p - 3] ^ pad[p - 1]) >> 31;
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
        const std::size_t k = i / 4;
        const std::uint32_t t = pad[k & 127] ^ pad[(k + 64) & 127];
        pad[(k + 127) & 127] = t;
        for (int b = 0; b < 4; ++b)
            data[i + std::size_t(b)] ^= static_cast<unsigned char>(t >> (24 - 8 * b));
    }
}

// Where the writer put the private blocks (0: not written).
struct ArwPositions {
    unsigned makerNote = 0, minolta = 0, privateIfd = 0, sr2 = 0, sr2Length = 0, mrw = 0;
};

class ArwWriter {
public:
    static std::vector<unsigned char> write(const ArwOptions& o, ArwPositions* where = nullptr)
    {
        ArwWriter w(o);
        std::vector<unsigned char> f = w.run();
        if (where) {
            *where = w.m_where;
            // The MRW block is the private IFD's out-of-line entry.
            for (std::size_t i = 0; i + 4 <= f.size() && o.mrw; ++i)
                if (f[i] == 0 && f[i + 1] == 'M' && f[i + 2] == 'R' && (f[i + 3] == 'M' || f[i + 3] == 'I') &&
                    i > w.m_where.privateIfd && w.m_where.privateIfd) {
                    where->mrw = unsigned(i);
                    break;
                }
        }
        return f;
    }

    struct Entry {
        unsigned tag, type;
        unsigned count;
        std::vector<unsigned char> bytes; // the values in the file's order
    };

    // The byte order of the file (values of entries).
    std::vector<unsigned char> u16s(const std::vector<unsigned>& v, bool big) const
    {
        std::vector<unsigned char> b;
        for (unsigned x : v) {
            if (big) {
                b.push_back(static_cast<unsigned char>(x >> 8));
                b.push_back(static_cast<unsigned char>(x));
            } else {
                b.push_back(static_cast<unsigned char>(x));
                b.push_back(static_cast<unsigned char>(x >> 8));
            }
        }
        return b;
    }
    std::vector<unsigned char> u32s(const std::vector<unsigned>& v, bool big) const
    {
        std::vector<unsigned char> b;
        for (unsigned x : v)
            for (int i = 0; i < 4; ++i)
                b.push_back(static_cast<unsigned char>(x >> (big ? 24 - 8 * i : 8 * i)));
        return b;
    }
    Entry shorts(unsigned tag, const std::vector<unsigned>& v) const { return {tag, 3, unsigned(v.size()), u16s(v, m_big)}; }
    Entry longs(unsigned tag, const std::vector<unsigned>& v) const { return {tag, 4, unsigned(v.size()), u32s(v, m_big)}; }
    Entry rational(unsigned tag, double value) const
    {
        const unsigned den = 10000;
        return {tag, 5, 1, u32s({unsigned(value * den + 0.5), den}, m_big)};
    }
    Entry text(unsigned tag, const std::string& s) const
    {
        std::vector<unsigned char> b(s.begin(), s.end());
        b.push_back(0);
        return {tag, 2, unsigned(b.size()), b};
    }
    Entry undefined(unsigned tag, const std::vector<unsigned char>& b) const { return {tag, 7, unsigned(b.size()), b}; }

    // An IFD at the end of the file (data of its entries after it, values
    // of up to four bytes in the entry), in the given byte order; its offset.
    unsigned ifd(const std::vector<Entry>& entries, bool big, unsigned next = 0)
    {
        align();
        const unsigned at = unsigned(m_f.size());
        ifdNoAlign(entries, big, 0, next);
        return at;
    }
    unsigned blob(const std::vector<unsigned char>& b)
    {
        align();
        const unsigned at = unsigned(m_f.size());
        m_f.insert(m_f.end(), b.begin(), b.end());
        return at;
    }
    unsigned end() const { return unsigned(m_f.size()); }
    std::vector<unsigned char>& bytes() { return m_f; }

    explicit ArwWriter(const ArwOptions& o) : m_o(o), m_big(o.bigEndian)
    {
        m_f = {static_cast<unsigned char>(m_big ? 'M' : 'I'), static_cast<unsigned char>(m_big ? 'M' : 'I'), 0, 0,
               0, 0, 0, 0};
        m_f[m_big ? 3 : 2] = 42;
    }

private:
    void align()
    {
        while (m_f.size() & 3)
            m_f.push_back(0);
    }

    std::vector<unsigned char> run()
    {
        const ArwOptions& o = m_o;
        // Raw data and its directory.
        const unsigned rawAt = blob(o.rawData);
        std::vector<Entry> raw = {longs(254, {0}), longs(256, {unsigned(o.width)}), longs(257, {unsigned(o.height)}),
                                  shorts(258, {unsigned(o.bits)}), shorts(259, {unsigned(o.compression)}),
                                  shorts(262, {32803}), longs(273, {rawAt}), shorts(277, {1}),
                                  longs(278, {unsigned(o.height)}), longs(279, {unsigned(o.rawData.size())})};
        if (!o.sonyCurve.empty())
            raw.push_back(shorts(28688, o.sonyCurve));
        if (!o.cfa.empty()) {
            raw.push_back(shorts(33421, {2, 2}));
            raw.push_back({33422, 1, unsigned(o.cfa.size()), o.cfa});
        }
        const unsigned rawIfd = ifd(raw, m_big);

        // Maker note (absolute offsets), with the Minolta IFD before it.
        unsigned makerAt = 0, makerLength = 0;
        if (o.makerNote) {
            unsigned minoltaAt = 0;
            if (!o.minoltaLevels.empty()) {
                std::vector<unsigned char> record(200, 0);
                for (int k = 0; k < 3; ++k) {
                    record[std::size_t(150 + 2 * k)] = static_cast<unsigned char>(o.minoltaLevels[std::size_t(k)] >> 8);
                    record[std::size_t(151 + 2 * k)] = static_cast<unsigned char>(o.minoltaLevels[std::size_t(k)]);
                }
                minoltaAt = m_where.minolta = ifd({undefined(0x0000, {'M', 'L', 'T', '0'}), undefined(0x0020, record),
                                 longs(0x0040, {7})},
                                m_big);
            }
            align();
            makerAt = m_where.makerNote = end();
            if (o.makerNoteHeader) {
                const char header[12] = {'S', 'O', 'N', 'Y', ' ', 'D', 'S', 'C', ' ', 0, 0, 0};
                m_f.insert(m_f.end(), header, header + 12);
            }
            std::vector<Entry> note = {longs(0x0102, {2}), longs(0xB000, {0x02000000}),
                                       longs(0xB021, {unsigned(o.colorTemperature)}), longs(0xB027, {unsigned(o.lensType)})};
            if (minoltaAt)
                note.push_back(longs(0xB028, {minoltaAt}));
            note.push_back(shorts(0xB02A, {1, 2, 3, 4}));
            ifdNoAlign(note, m_big, 0);
            makerLength = end() - makerAt;
        }
        // EXIF
        std::vector<Entry> exif = {rational(33434, o.exposure), rational(33437, o.fNumber), shorts(34855, {unsigned(o.iso)}),
                                   rational(37378, o.aperture), rational(37381, o.maxAperture),
                                   rational(37386, o.focalLength)};
        if (o.makerNote) {
            Entry e{37500, 7, makerLength, u32s({makerAt}, m_big)};
            exif.push_back(e);
        }
        const unsigned exifIfd = ifd(exif, m_big);

        // DNG private data: SR2 block, MRW block, private IFD.
        unsigned privateIfd = 0;
        if (o.privateData) {
            std::vector<Entry> priv;
            if (!o.sr2Levels.empty()) {
                // The block's IFD is little-endian whatever the file; its
                // out-of-line values sit at file positions.
                align();
                const unsigned sr2At = end();
                std::vector<unsigned char> block;
                {
                    ArwWriter inner(o);
                    inner.m_f.clear();
                    inner.m_base = sr2At;
                    inner.ifdBased({{0x7303, 3, 4, u16s({1024, 2000, 1400, 1024}, false)},
                                    {0x7313, 8, 4, u16s(o.sr2Levels, false)},
                                    {0x7310, 3, 4, u16s({512, 512, 512, 512}, false)}});
                    block = inner.m_f;
                }
                while (block.size() & 3)
                    block.push_back(0);
                SonyCipher(block, o.sr2KeyEntry ? o.sr2Key : 0u);
                blob(block);
                m_where.sr2 = sr2At;
                m_where.sr2Length = unsigned(block.size());
                priv.push_back(longs(0x7200, {sr2At}));
                priv.push_back(longs(0x7201, {unsigned(block.size())}));
                if (o.sr2KeyEntry)
                    priv.push_back({0x7221, 1, 4, u32s({o.sr2Key}, m_big)});
            }
            if (o.mrw) {
                const bool big = o.mrwOrder != 'I';
                std::vector<unsigned char> prd = {'V', '1', '0', '0', '0', '0', '0', '0'};
                auto add16 = [&](std::vector<unsigned char>& v, unsigned x) {
                    const auto b = u16s({x}, big);
                    v.insert(v.end(), b.begin(), b.end());
                };
                add16(prd, unsigned(o.width));  // sensor height (the sensor lies turned)
                add16(prd, unsigned(o.height + 8));
                add16(prd, unsigned(o.width));
                add16(prd, unsigned(o.height));
                prd.push_back(12);
                prd.push_back(static_cast<unsigned char>(o.mrwDepth));
                prd.push_back(static_cast<unsigned char>(o.mrwStorage));
                prd.push_back(0);
                prd.push_back(static_cast<unsigned char>(o.mrwBayer));
                prd.push_back(0);
                prd.push_back(0);
                prd.push_back(static_cast<unsigned char>(o.mrwBayer));
                std::vector<unsigned char> wbg = {2, 2, 2, 2};
                for (unsigned l : o.mrwLevels)
                    add16(wbg, l);
                std::vector<unsigned char> list;
                auto block = [&](const char* tag, const std::vector<unsigned char>& body) {
                    list.insert(list.end(), tag, tag + 4);
                    const auto size = u32s({unsigned(body.size())}, big);
                    list.insert(list.end(), size.begin(), size.end());
                    list.insert(list.end(), body.begin(), body.end());
                };
                block(std::string("\0PRD", 4).c_str(), prd);
                block(std::string("\0WBG", 4).c_str(), wbg);
                std::vector<unsigned char> mrw = {0, 'M', 'R', static_cast<unsigned char>(o.mrwOrder)};
                const auto length = u32s({unsigned(list.size())}, big);
                mrw.insert(mrw.end(), length.begin(), length.end());
                mrw.insert(mrw.end(), list.begin(), list.end());
                // Stored as the entry's own bytes: its field holds their position.
                priv.push_back(undefined(0x7250, mrw));
            }
            priv.push_back(longs(0x7240, {0}));
            privateIfd = m_where.privateIfd = ifd(priv, m_big);
        }

        // IFD1: the thumbnail.
        unsigned ifd1 = 0;
        if (!o.thumbnail.empty()) {
            const unsigned at = blob(o.thumbnail);
            ifd1 = ifd({longs(254, {1}), shorts(259, {6}), longs(513, {at}), longs(514, {unsigned(o.thumbnail.size())})},
                       m_big);
        }
        // IFD0
        std::vector<Entry> ifd0 = {longs(254, {1}), shorts(259, {6}), text(271, o.make), text(272, o.model),
                                   shorts(274, {unsigned(o.orientation)}), rational(282, 350), rational(283, 350),
                                   shorts(296, {2})};
        ifd0.push_back(longs(330, {rawIfd}));
        if (!o.preview.empty()) {
            const unsigned at = blob(o.preview);
            ifd0.push_back(longs(513, {at}));
            ifd0.push_back(longs(514, {unsigned(o.preview.size())}));
        }
        ifd0.push_back(longs(34665, {exifIfd}));
        if (privateIfd)
            ifd0.push_back(longs(50740, {privateIfd}));
        const unsigned first = ifd(ifd0, m_big, ifd1);
        const auto b = u32s({first}, m_big);
        std::copy(b.begin(), b.end(), m_f.begin() + 4);
        return m_f;
    }

    // An IFD at the current end, no alignment (the maker note's follows
    // its header); out-of-line values after it, their positions + base.
    void ifdNoAlign(const std::vector<Entry>& entries, bool big, unsigned base, unsigned next = 0)
    {
        const unsigned at = unsigned(m_f.size());
        const unsigned dataAt = at + 2 + 12 * unsigned(entries.size()) + 4;
        std::vector<unsigned char> dir, data;
        auto append = [](std::vector<unsigned char>& v, const std::vector<unsigned char>& b) {
            v.insert(v.end(), b.begin(), b.end());
        };
        append(dir, u16s({unsigned(entries.size())}, big));
        for (const Entry& e : entries) {
            append(dir, u16s({e.tag, e.type}, big));
            append(dir, u32s({e.count}, big));
            if (e.bytes.size() <= 4) {
                std::vector<unsigned char> field = e.bytes;
                field.resize(4, 0);
                append(dir, field);
            } else {
                if (data.size() & 1)
                    data.push_back(0);
                append(dir, u32s({base + dataAt + unsigned(data.size())}, big));
                append(data, e.bytes);
            }
        }
        append(dir, u32s({next}, big));
        append(m_f, dir);
        append(m_f, data);
    }
    // The SR2 block's IFD: little-endian, positions in the file.
    void ifdBased(const std::vector<Entry>& entries) { ifdNoAlign(entries, false, m_base); }

    ArwOptions m_o;
    ArwPositions m_where;
    bool m_big;
    unsigned m_base = 0;
    std::vector<unsigned char> m_f;
};

} // namespace ArwTesting
