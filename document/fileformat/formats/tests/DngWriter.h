/*
 * Builds a complete DNG file in memory from a vector of samples and a set of options, and returns
 * its bytes. DngWriter::write() copies the options into a short-lived writer, whose run() appends
 * to one growing byte vector: the 8-byte header, the image pieces, then the directories. A
 * directory stays a map from tag to encoded values until the offsets it must hold are known, and
 * writeIfd() then turns it into bytes. Offsets are positions in that vector, so finished parts
 * must not move, and the header's pointer to IFD0 is filled in last. Numbers in the file's byte
 * order go through put16() and put32().
 */
#pragma once
// A test-only DNG writer: a known mosaic or linear image into the layouts
// and codecs the reader takes (uncompressed 1-16 bits, PackBits, lossless
// JPEG; strips or tiles; IFD0 or a sub-IFD behind a preview; big or little
// endian; active area, black and white levels, linearization table, colour
// matrices, as-shot neutral, orientation). Written from the TIFF 6 and DNG
// 1.4 documents; not part of the product.

#include "document/fileformat/raw/tests/Lj92Encoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <jpeglib.h>
}
#include <map>
#include <string>
#include <vector>

namespace DngTesting {

// The defaults give a valid 64 x 48 RGGB image of 16 bits in one uncompressed strip, so a test
// sets just the fields it is about. An empty vector or map leaves its tag out, except for `cfa`
// and `cfaDims`, which are written for CFA images whatever they hold.
struct DngOptions {
    int width = 64, height = 48;     // stored image
    int samplesPerPixel = 1;         // 1 CFA (or grey), 2 CFA of two samples (EXR), 3 linear
    // Samples of 16 bits are stored as words in the file's byte order; narrower ones are packed
    // most significant bit first in either byte order.
    int bits = 16;
    int compression = 1;             // 1, 7, 32773, 34892 (baseline JPEG, 8-bit)
    int jpegQuality = 90;
    bool bigEndian = false;
    // tileWidth above 0 alone selects tiles, and rowsPerStrip is then ignored. tileLength must be
    // positive with it, because run() steps down the image by that many rows.
    int tileWidth = 0, tileLength = 0; // 0: strips
    int rowsPerStrip = 0;            // 0: one strip
    bool subIfd = false;             // raw in SubIFD0 behind a preview IFD0
    int previewSide = 16;            // the grey preview's width and height
    int previewHeight = 0;           // its height when not previewSide
    std::vector<int> cfa = {0, 1, 1, 2}; // 2 x 2 codes, row by row (RGGB)
    // The product of the two should equal the number of codes in `cfa`; they go into separate
    // tags, and nothing here compares them, so a test can also make them disagree.
    std::vector<unsigned> cfaDims = {2, 2}; // repeat rows, columns of `cfa`
    int cfaLayout = 1;               // 1 rectangular, 2 staggered sites
    std::vector<unsigned> blackRepeatDim;   // BlackLevelRepeatDim; empty: none
    std::vector<double> blackDeltaH, blackDeltaV; // empty: none
    // Bottom and right are exclusive: {2, 4, 28, 38} is 26 rows of 34 columns.
    std::vector<int> activeArea;     // top, left, bottom, right; empty: whole
    std::vector<double> blackLevel;  // empty: none
    // A white level of 0 is written as a tag; just negative values leave it out.
    int whiteLevel = -1;             // -1: none
    std::vector<int> linearization;  // empty: none
    std::vector<double> colorMatrix1 = {0.6722, -0.0635, -0.0963, -0.4287, 1.2460, 0.2028, -0.0908, 0.2162, 0.5668};
    std::vector<double> colorMatrix2;
    int illuminant1 = 21, illuminant2 = 0;
    std::vector<double> asShotNeutral = {0.5, 1.0, 0.7};
    int orientation = 1;
    unsigned char version[4] = {1, 4, 0, 0};
    // Multiplied by samplesPerPixel for the JPEG frame, whose width shrinks to match: a piece 40
    // samples wide with 2 components becomes 20 columns of 2. It must divide the width of the
    // strip or tile, since the division drops any remainder.
    int ljComponents = 1;            // lossless JPEG: components per frame row
    int ljPredictor = 1;
    // Drops more than the matrices: the illuminants, the as-shot neutral and the CFA tags go too,
    // and a one-sample image is then marked as linear raw (34892) instead of CFA (32803).
    bool noColorMatrix = false;
    std::string make = "Corvanta", model = "Test Camera";
    // Tags of the raw directory replaced by LONG values (damaged files).
    std::map<int, std::vector<std::uint32_t>> overrides;
    // Written even for linear images, which otherwise get no CFA pattern tag.
    std::vector<unsigned char> cfaBytes; // replaces the pattern bytes when set
    std::vector<unsigned char> opcodeList1, opcodeList2, opcodeList3; // blocks as stored
    std::vector<double> defaultScale; // horizontal, vertical; empty: none
    // Extra tags of IFD0: LONG and FLOAT values (colour profile tables).
    std::map<int, std::vector<std::uint32_t>> mainLongs;
    // These and the other extra IFD0 tags are stored after the standard ones, so a tag that is
    // already there is replaced. Behind a preview, the preview's own tags are stored later still
    // and win over them.
    std::map<int, std::vector<float>> mainFloats;
    // Tags stored with a count of 0 (no values), this LONG in the entry's
    // field: of the raw directory, and of IFD0.
    std::map<int, std::uint32_t> noValues, mainNoValues;
    // Extra tags: SHORT, RATIONAL and SRATIONAL values of IFD0 and of the
    // raw directory.
    std::map<int, std::vector<unsigned>> mainShorts, rawShorts;
    // Stored in steps of 1/10000, as rationals() does for every fraction.
    std::map<int, std::vector<double>> mainRationals, mainSRationals, rawRationals;
    // An EXIF directory (IFD0's pointer to it) of RATIONAL and SHORT
    // values; none when both are empty.
    std::map<int, std::vector<double>> exifRationals;
    std::map<int, std::vector<unsigned>> exifShorts;
};

// Single use: write() makes one writer per file, so nothing carries over between calls.
class DngWriter {
public:
    // samples: height rows of width * samplesPerPixel values.
    static std::vector<unsigned char> write(const std::vector<std::uint16_t>& samples, const DngOptions& o)
    {
        // The samples are indexed without a size check, so they must number at least width *
        // height * samplesPerPixel.
        DngWriter w(o);
        return w.run(samples);
    }

private:
    // The TIFF type codes themselves. They are written into the entries as they are and also index
    // the size table in writeIfd(), so a new type needs its size there.
    enum Type { BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, UNDEFINED = 7, SRATIONAL = 10, FLOAT = 11 };
    // `data` is already in the file's byte order. `count` is the number of values, not bytes:
    // three SHORTs have a count of 3 and 6 bytes of data.
    struct Entry {
        int type;
        std::uint32_t count;
        std::vector<unsigned char> data;
    };
    using Ifd = std::map<int, Entry>;

    explicit DngWriter(const DngOptions& o) : m_o(o) {}

    // Keeps the low 16 bits of v; anything above them is dropped.
    void put16(std::vector<unsigned char>& b, unsigned v) const
    {
        if (m_o.bigEndian) {
            b.push_back(static_cast<unsigned char>(v >> 8));
            b.push_back(static_cast<unsigned char>(v));
        } else {
            b.push_back(static_cast<unsigned char>(v));
            b.push_back(static_cast<unsigned char>(v >> 8));
        }
    }
    // Both the order of the halves and, through put16(), the bytes within them follow the file's
    // order: 0x12345678 becomes 12 34 56 78 in big endian and 78 56 34 12 in little endian.
    void put32(std::vector<unsigned char>& b, std::uint32_t v) const
    {
        if (m_o.bigEndian) {
            put16(b, v >> 16);
            put16(b, v & 0xFFFF);
        } else {
            put16(b, v & 0xFFFF);
            put16(b, v >> 16);
        }
    }
    void shorts(Ifd& ifd, int tag, std::vector<unsigned> v) const
    {
        Entry e{SHORT, std::uint32_t(v.size()), {}};
        for (unsigned x : v)
            put16(e.data, x);
        // Assignment replaces an earlier entry of the same tag. The helpers below do the same, and
        // run() relies on it for its overrides, where the last call wins.
        ifd[tag] = e;
    }
    void longs(Ifd& ifd, int tag, std::vector<std::uint32_t> v) const
    {
        Entry e{LONG, std::uint32_t(v.size()), {}};
        for (std::uint32_t x : v)
            put32(e.data, x);
        ifd[tag] = e;
    }
    // Each value becomes a numerator rounded to the nearest 1/10000 over a fixed 10000: -0.0635 is
    // stored as -635 / 10000. Finer digits are lost, and values must stay below about 214748 in
    // size for the numerator to fit 32 bits. `sign` changes just the type code; a negative value
    // needs it to be read back as negative.
    void rationals(Ifd& ifd, int tag, const std::vector<double>& v, bool sign) const
    {
        Entry e{sign ? SRATIONAL : RATIONAL, std::uint32_t(v.size()), {}};
        for (double x : v) {
            put32(e.data, std::uint32_t(std::int32_t(std::lround(x * 10000))));
            put32(e.data, 10000);
        }
        ifd[tag] = e;
    }
    void floats(Ifd& ifd, int tag, const std::vector<float>& v) const
    {
        Entry e{FLOAT, std::uint32_t(v.size()), {}};
        for (float x : v) {
            std::uint32_t bits;
            // The bit pattern is copied into an integer so that put32() can give it the file's
            // byte order.
            std::memcpy(&bits, &x, 4);
            put32(e.data, bits);
        }
        ifd[tag] = e;
    }
    void bytes(Ifd& ifd, int tag, int type, const std::vector<unsigned char>& v) const
    {
        ifd[tag] = Entry{type, std::uint32_t(v.size()), v};
    }
    void text(Ifd& ifd, int tag, const std::string& s) const
    {
        std::vector<unsigned char> v(s.begin(), s.end());
        // The count of an ASCII value includes the closing zero: "Test Camera" has a count of 12.
        v.push_back(0);
        bytes(ifd, tag, ASCII, v);
    }

    // One row of samples, packed most significant bit first, byte aligned.
    std::vector<unsigned char> packRow(const std::uint16_t* s, int n) const
    {
        std::vector<unsigned char> out;
        if (m_o.bits == 16) {
            for (int i = 0; i < n; ++i)
                put16(out, s[i]);
            return out;
        }
        // Just the lowest `count` bits of the accumulator are still to be written; older bits stay
        // above them and are cut off by the casts to a byte. At 12 bits, 0xABC and 0xDEF give AB
        // CD EF.
        std::uint64_t acc = 0;
        int count = 0;
        for (int i = 0; i < n; ++i) {
            acc = (acc << m_o.bits) | (s[i] & ((1u << m_o.bits) - 1));
            count += m_o.bits;
            while (count >= 8) {
                out.push_back(static_cast<unsigned char>(acc >> (count - 8)));
                count -= 8;
            }
        }
        // The last bits of a row move to the top of a byte filled up with zeros, so the next row
        // starts on a byte: a lone 12-bit 0xABC ends as AB C0.
        if (count)
            out.push_back(static_cast<unsigned char>(acc << (8 - count)));
        return out;
    }
    // PackBits with runs of 3 to 128 equal bytes and literals of 1 to 128: 5 5 5 7 8 becomes FE 05
    // 01 07 08. Called once per row, so neither a run nor a literal crosses into the next row.
    static void packBits(std::vector<unsigned char>& out, const std::vector<unsigned char>& in)
    {
        std::size_t i = 0;
        while (i < in.size()) {
            std::size_t run = 1;
            while (i + run < in.size() && run < 128 && in[i + run] == in[i])
                ++run;
            if (run >= 3) {
                // Runs give headers from -2 (3 bytes) to -127 (128 bytes). The value -128, which
                // PackBits readers skip as a no-op, does not occur.
                out.push_back(static_cast<unsigned char>(1 - int(run)));
                out.push_back(in[i]);
                i += run;
                continue;
            }
            std::size_t lit = 0;
            while (i + lit < in.size() && lit < 128) {
                // A literal ends where three equal bytes begin, which the next turn stores as a
                // run. This cannot happen at its first byte, as the run test above would have
                // taken it, so a literal holds at least one byte and `lit - 1` does not wrap.
                if (i + lit + 2 < in.size() && in[i + lit] == in[i + lit + 1] && in[i + lit] == in[i + lit + 2])
                    break;
                ++lit;
            }
            out.push_back(static_cast<unsigned char>(lit - 1));
            out.insert(out.end(), in.begin() + std::ptrdiff_t(i), in.begin() + std::ptrdiff_t(i + lit));
            i += lit;
        }
    }
    // The bytes of the piece at (x0, y0) of pw x ph samples (padded with
    // the last column and row past the image, as writers do).
    std::vector<unsigned char> piece(const std::vector<std::uint16_t>& s, int x0, int y0, int pw, int ph) const
    {
        const int spp = m_o.samplesPerPixel;
        std::vector<std::uint16_t> block(std::size_t(pw) * ph * spp);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                for (int c = 0; c < spp; ++c) {
                    // The clamp matters just for tiles over the right or bottom edge, since run()
                    // already cuts the last strip to the image. With a width of 60 and tiles of
                    // 25, the third tile starts at column 50 and repeats column 59 from its
                    // eleventh column on.
                    const int sx = std::min(x0 + x, m_o.width - 1), sy = std::min(y0 + y, m_o.height - 1);
                    block[(std::size_t(y) * pw + x) * spp + c] = s[(std::size_t(sy) * m_o.width + sx) * spp + c];
                }
        std::vector<unsigned char> out;
        if (m_o.compression == 34892) {
            // Baseline JPEG of 8-bit samples, libjpeg's defaults (three
            // components stored as YCbCr).
            jpeg_compress_struct c;
            jpeg_error_mgr err;
            // libjpeg's standard handler ends the process on a fatal error, so no error path is
            // needed below.
            c.err = jpeg_std_error(&err);
            jpeg_create_compress(&c);
            unsigned char* mem = nullptr;
            unsigned long memSize = 0;
            jpeg_mem_dest(&c, &mem, &memSize);
            c.image_width = JDIMENSION(pw);
            c.image_height = JDIMENSION(ph);
            c.input_components = spp;
            c.in_color_space = spp == 3 ? JCS_RGB : (spp == 1 ? JCS_GRAYSCALE : JCS_CMYK);
            // Takes its settings from the input colour space, so it must come after that is set
            // and before the quality.
            jpeg_set_defaults(&c);
            // TRUE keeps the quantization values within the 8 bits baseline JPEG allows, also at
            // low quality.
            jpeg_set_quality(&c, m_o.jpegQuality, TRUE);
            jpeg_start_compress(&c, TRUE);
            std::vector<unsigned char> line(std::size_t(pw) * spp);
            for (int y = 0; y < ph; ++y) {
                // Keeps the low 8 bits of each sample; values above 255 wrap round instead of
                // being scaled.
                for (std::size_t i = 0; i < line.size(); ++i)
                    line[i] = static_cast<unsigned char>(block[std::size_t(y) * line.size() + i]);
                JSAMPROW row = line.data();
                jpeg_write_scanlines(&c, &row, 1);
            }
            jpeg_finish_compress(&c);
            // The buffer's address and size are final once jpeg_finish_compress() has run, as
            // libjpeg may have moved it to a larger one while compressing. The caller owns it,
            // hence the free() after the copy.
            std::vector<unsigned char> result(mem, mem + memSize);
            jpeg_destroy_compress(&c);
            std::free(mem);
            return result;
        }
        if (m_o.compression == 7) {
            RawTesting::Lj92Options lo;
            // Components times columns stays pw * spp, so the block's samples can be passed on in
            // their order; just their grouping into components changes.
            lo.components = m_o.ljComponents * spp;
            lo.width = pw / m_o.ljComponents;
            lo.height = ph;
            lo.precision = m_o.bits;
            lo.predictor = m_o.ljPredictor;
            return RawTesting::Lj92Encoder::encode(block, lo);
        }
        for (int y = 0; y < ph; ++y) {
            // Packed row by row, because every row starts on a byte boundary and PackBits is
            // applied to single rows.
            const std::vector<unsigned char> row = packRow(block.data() + std::size_t(y) * pw * spp, pw * spp);
            if (m_o.compression == 32773)
                packBits(out, row);
            else
                out.insert(out.end(), row.begin(), row.end());
        }
        return out;
    }

    std::vector<unsigned char> run(const std::vector<std::uint16_t>& s)
    {
        std::vector<unsigned char> file;
        file.push_back(m_o.bigEndian ? 'M' : 'I');
        file.push_back(m_o.bigEndian ? 'M' : 'I');
        put16(file, 42);
        put32(file, 0); // IFD0 offset, patched below

        // Image data.
        std::vector<std::uint32_t> offsets, counts;
        const bool tiled = m_o.tileWidth > 0;
        const int pw = tiled ? m_o.tileWidth : m_o.width;
        const int rows = tiled ? m_o.tileLength : (m_o.rowsPerStrip ? m_o.rowsPerStrip : m_o.height);
        // Pieces go from left to right, then down, the order TIFF expects of tile offsets: 60 x 40
        // in tiles of 25 x 16 gives 3 x 3 pieces. For strips pw is the full width, so the inner
        // loop runs once.
        for (int y0 = 0; y0 < m_o.height; y0 += rows)
            for (int x0 = 0; x0 < m_o.width; x0 += pw) {
                // Tiles are stored at full size, padded by piece(); the last strip is cut short:
                // 48 rows in strips of 10 end with one of 8.
                const int ph = tiled ? rows : std::min(rows, m_o.height - y0);
                const std::vector<unsigned char> b = piece(s, x0, y0, pw, ph);
                offsets.push_back(std::uint32_t(file.size()));
                counts.push_back(std::uint32_t(b.size()));
                file.insert(file.end(), b.begin(), b.end());
                // Keeps the next offset even. The padding byte is not part of the count recorded
                // above.
                if (file.size() & 1)
                    file.push_back(0);
            }

        // From here on the order of the calls matters: the standard tags come first and the test's
        // replacements after them, each storing over the entry before it. For a tag given in
        // several maps, rawShorts wins over `overrides`, rawRationals over both, and noValues over
        // all three.
        Ifd raw;
        longs(raw, 254, {0});
        longs(raw, 256, {std::uint32_t(m_o.width)});
        longs(raw, 257, {std::uint32_t(m_o.height)});
        shorts(raw, 258, std::vector<unsigned>(std::size_t(m_o.samplesPerPixel), unsigned(m_o.bits)));
        shorts(raw, 259, {unsigned(m_o.compression)});
        shorts(raw, 262, {m_o.samplesPerPixel <= 2 && !m_o.noColorMatrix ? 32803u : 34892u});
        shorts(raw, 277, {unsigned(m_o.samplesPerPixel)});
        shorts(raw, 284, {1});
        if (tiled) {
            longs(raw, 322, {std::uint32_t(m_o.tileWidth)});
            longs(raw, 323, {std::uint32_t(m_o.tileLength)});
            longs(raw, 324, offsets);
            longs(raw, 325, counts);
        } else {
            longs(raw, 273, offsets);
            longs(raw, 278, {std::uint32_t(rows)});
            longs(raw, 279, counts);
        }
        if (m_o.samplesPerPixel <= 2 && !m_o.noColorMatrix) {
            shorts(raw, 33421, m_o.cfaDims);
            std::vector<unsigned char> cfa;
            for (int c : m_o.cfa)
                cfa.push_back(static_cast<unsigned char>(c));
            bytes(raw, 33422, BYTE, cfa);
            shorts(raw, 50710 + 1, {unsigned(m_o.cfaLayout)}); // CFALayout
        }
        if (!m_o.linearization.empty())
            shorts(raw, 50712, std::vector<unsigned>(m_o.linearization.begin(), m_o.linearization.end()));
        if (!m_o.blackRepeatDim.empty())
            shorts(raw, 50713, m_o.blackRepeatDim);
        if (!m_o.blackLevel.empty())
            rationals(raw, 50714, m_o.blackLevel, false);
        if (!m_o.blackDeltaH.empty())
            rationals(raw, 50715, m_o.blackDeltaH, true);
        if (!m_o.blackDeltaV.empty())
            rationals(raw, 50716, m_o.blackDeltaV, true);
        if (m_o.whiteLevel >= 0)
            longs(raw, 50717, {std::uint32_t(m_o.whiteLevel)});
        if (!m_o.activeArea.empty())
            longs(raw, 50829, std::vector<std::uint32_t>(m_o.activeArea.begin(), m_o.activeArea.end()));

        if (!m_o.defaultScale.empty())
            rationals(raw, 50718, m_o.defaultScale, false);
        if (!m_o.opcodeList1.empty())
            bytes(raw, 51008, UNDEFINED, m_o.opcodeList1);
        if (!m_o.opcodeList2.empty())
            bytes(raw, 51009, UNDEFINED, m_o.opcodeList2);
        if (!m_o.opcodeList3.empty())
            bytes(raw, 51022, UNDEFINED, m_o.opcodeList3);
        if (!m_o.cfaBytes.empty())
            bytes(raw, 33422, BYTE, m_o.cfaBytes);
        for (const auto& e : m_o.overrides)
            longs(raw, e.first, e.second);
        for (const auto& e : m_o.rawShorts)
            shorts(raw, e.first, e.second);
        for (const auto& e : m_o.rawRationals)
            rationals(raw, e.first, e.second, false);
        for (const auto& e : m_o.noValues) {
            // The entry is made with one LONG and its count is then set to 0. writeIfd() sees no
            // bytes to move out of the entry, so the LONG lands in the value field.
            longs(raw, e.first, {e.second});
            raw[e.first].count = 0;
        }

        Ifd main;
        text(main, 271, m_o.make);
        text(main, 272, m_o.model);
        shorts(main, 274, {unsigned(m_o.orientation)});
        bytes(main, 50706, BYTE, {m_o.version[0], m_o.version[1], m_o.version[2], m_o.version[3]});
        text(main, 50708, m_o.make + " " + m_o.model);
        if (!m_o.noColorMatrix) {
            rationals(main, 50721, m_o.colorMatrix1, true);
            shorts(main, 50778, {unsigned(m_o.illuminant1)});
            if (!m_o.colorMatrix2.empty()) {
                rationals(main, 50722, m_o.colorMatrix2, true);
                shorts(main, 50779, {unsigned(m_o.illuminant2)});
            }
            if (!m_o.asShotNeutral.empty())
                rationals(main, 50728, m_o.asShotNeutral, false);
        }
        for (const auto& e : m_o.mainLongs)
            longs(main, e.first, e.second);
        for (const auto& e : m_o.mainFloats)
            floats(main, e.first, e.second);
        for (const auto& e : m_o.mainShorts)
            shorts(main, e.first, e.second);
        for (const auto& e : m_o.mainRationals)
            rationals(main, e.first, e.second, false);
        for (const auto& e : m_o.mainSRationals)
            rationals(main, e.first, e.second, true);
        for (const auto& e : m_o.mainNoValues) {
            longs(main, e.first, {e.second});
            main[e.first].count = 0;
        }

        if (!m_o.exifRationals.empty() || !m_o.exifShorts.empty()) {
            Ifd exif;
            for (const auto& e : m_o.exifRationals)
                rationals(exif, e.first, e.second, false);
            for (const auto& e : m_o.exifShorts)
                shorts(exif, e.first, e.second);
            // The EXIF directory is appended to the file at once, because its offset has to be in
            // IFD0 before IFD0 itself is written.
            longs(main, 34665, {writeIfd(file, exif)});
        }

        std::uint32_t ifd0;
        if (!m_o.subIfd) {
            // With a single directory the IFD0 tags join the raw ones and replace them where both
            // have a tag, so an entry in mainLongs can also change a tag of the raw image.
            for (auto& e : main)
                raw[e.first] = e.second;
            ifd0 = writeIfd(file, raw);
        } else {
            // Written before IFD0, which needs its offset for the SubIFDs tag (330).
            const std::uint32_t rawAt = writeIfd(file, raw);
            // A grey preview in IFD0 (8-bit, one strip).
            const std::uint32_t side = std::uint32_t(m_o.previewSide);
            const std::uint32_t rows = std::uint32_t(m_o.previewHeight ? m_o.previewHeight : m_o.previewSide);
            std::vector<unsigned char> preview(std::size_t(side) * rows, 128);
            const std::uint32_t at = std::uint32_t(file.size());
            file.insert(file.end(), preview.begin(), preview.end());
            longs(main, 254, {1});
            longs(main, 256, {side});
            longs(main, 257, {rows});
            shorts(main, 258, {8});
            shorts(main, 259, {1});
            shorts(main, 262, {1});
            longs(main, 273, {at});
            shorts(main, 277, {1});
            longs(main, 278, {rows});
            longs(main, 279, {side * rows});
            longs(main, 330, {rawAt});
            ifd0 = writeIfd(file, main);
        }
        // Fills bytes 4 to 7 of the header in the file's byte order: an offset of 0x1234 is 34 12
        // 00 00 in little endian and 00 00 12 34 in big endian.
        for (int i = 0; i < 4; ++i) {
            const unsigned shift = m_o.bigEndian ? unsigned(24 - 8 * i) : unsigned(8 * i);
            file[std::size_t(4 + i)] = static_cast<unsigned char>(ifd0 >> shift);
        }
        return file;
    }

    // Appends the directory and returns the offset of its entry count, which comes after the
    // larger values and not where the file ended before the call. The map hands out tags in
    // ascending order, as TIFF requires of a directory.
    std::uint32_t writeIfd(std::vector<unsigned char>& file, const Ifd& ifd) const
    {
        // Directories and values start at even offsets; a preview with an odd number of pixels
        // would leave the file at an odd length.
        if (file.size() & 1)
            file.push_back(0);
        // Values that do not fit the entry go first.
        std::map<int, std::uint32_t> at;
        // Bytes per value, indexed by TIFF type code from 0 to 12; code 0 is not a type.
        static const int sizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
        for (const auto& e : ifd) {
            // Four bytes still fit the entry: two SHORTs stay in it, while three, or a single
            // RATIONAL of 8 bytes, are moved out and replaced by their offset.
            if (e.second.count * std::uint32_t(sizes[e.second.type]) > 4) {
                at[e.first] = std::uint32_t(file.size());
                file.insert(file.end(), e.second.data.begin(), e.second.data.end());
                if (file.size() & 1)
                    file.push_back(0);
            }
        }
        const std::uint32_t start = std::uint32_t(file.size());
        put16(file, unsigned(ifd.size()));
        for (const auto& e : ifd) {
            put16(file, unsigned(e.first));
            put16(file, unsigned(e.second.type));
            put32(file, e.second.count);
            if (at.count(e.first)) {
                put32(file, at[e.first]);
            } else {
                std::vector<unsigned char> v = e.second.data;
                // Short values stay at the start of the field in both byte orders, with zeros
                // after them: a SHORT of 8 in big endian is 00 08 00 00, not 00 00 00 08.
                v.resize(4, 0);
                file.insert(file.end(), v.begin(), v.end());
            }
        }
        // No next directory follows; the raw and EXIF directories are reached through tags of
        // IFD0.
        put32(file, 0);
        return start;
    }

    // A copy, so the writer does not depend on the caller's options after it is made.
    DngOptions m_o;
};

} // namespace DngTesting
