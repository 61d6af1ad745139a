// The bit reader, the Huffman decoder and the row codecs, against known
// bytes and against a test-only lossless JPEG encoder (both forms: T.81 and
// the Leaf streams).

#include "document/fileformat/raw/codecs/Huffman.h"
#include "document/fileformat/raw/codecs/LosslessJpeg.h"
#include "document/fileformat/raw/codecs/RawCodec.h"
#include "document/fileformat/raw/tests/Lj92Encoder.h"

#include <gtest/gtest.h>

#include <random>

using namespace Nuvel::Document::FileFormat::Codecs;
using RawTesting::Lj92Encoder;
using RawTesting::Lj92Options;

TEST(RawBits, FlavoursAndTheEnd)
{
    const unsigned char jpeg[] = {0xFF, 0x00, 0x41};
    BitReader j(jpeg, 3, true);
    EXPECT_EQ(j.bits(8), 0xFFu);
    EXPECT_EQ(j.bits(8), 0x41u);
    EXPECT_FALSE(j.overrun());
    BitReader plain(jpeg, 3, false);
    EXPECT_EQ(plain.bits(8), 0xFFu);
    EXPECT_EQ(plain.bits(8), 0x00u);

    // Twelve bits keep four for later; a peek past the end is no overrun,
    // a read past it gives zeros and is.
    const unsigned char two[] = {0xAB, 0xCD};
    BitReader r(two, 2, false);
    EXPECT_EQ(r.bits(12), 0xABCu);
    EXPECT_EQ(r.peek(16), 0xD000u);
    EXPECT_FALSE(r.overrun());
    EXPECT_EQ(r.bits(4), 0xDu);
    EXPECT_FALSE(r.overrun());
    EXPECT_EQ(r.bits(3), 0u);
    EXPECT_TRUE(r.overrun());
    // A marker ends the entropy-coded data.
    const unsigned char marker[] = {0x12, 0xFF, 0xD9, 0x34};
    BitReader m(marker, 4, true);
    EXPECT_EQ(m.bits(8), 0x12u);
    EXPECT_EQ(m.bits(8), 0u);
    EXPECT_TRUE(m.overrun());
    BitReader empty(nullptr, 100, false);
    EXPECT_EQ(empty.bits(16), 0u);
    EXPECT_TRUE(empty.overrun());
}

TEST(RawHuffman, CanonicalCodesAndBadTables)
{
    // T.81 Annex C: lengths 2 x1, 3 x5, 4..9 x1, 10 x2.
    const unsigned char counts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0};
    const unsigned char values[14] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
    const auto t = HuffmanTable::FromCounts(counts, values, 14);
    ASSERT_TRUE(t);
    const struct {
        unsigned code;
        int length;
        unsigned symbol;
    } cases[] = {{0b00, 2, 10},     {0b010, 3, 11},   {0b011, 3, 12},          {0b100, 3, 13},
                 {0b101, 3, 14},    {0b110, 3, 15},   {0b1110, 4, 16},         {0b11110, 5, 17},
                 {0b111110, 6, 18}, {0b1111110, 7, 19}, {0b11111110, 8, 20},   {0b111111110, 9, 21},
                 {0b1111111110, 10, 22}, {0b1111111111 - 0, 10, 23}};
    for (const auto& c : cases) {
        const unsigned left = c.code << (16 - c.length);
        const unsigned char bytes[3] = {static_cast<unsigned char>(left >> 8), static_cast<unsigned char>(left & 0xFF),
                                        0};
        BitReader r(bytes, 3, false);
        bool invalid = false;
        // The last code of length 10 is 1111111111: the table allows it.
        EXPECT_EQ(t->Decode(r, invalid), c.symbol) << c.code;
        EXPECT_FALSE(invalid);
    }
    const unsigned char overfull[16] = {2, 1};
    EXPECT_FALSE(HuffmanTable::FromCounts(overfull, values, 14));
    const unsigned char many[16] = {0, 0, 8};
    EXPECT_FALSE(HuffmanTable::FromCounts(many, values, 4)); // more codes than symbols given
    // Pairs: the later pair with the same code wins.
    const auto pairs = HuffmanTable::FromPairs({1, 0x0000, 2, 0x8000, 2, 0xC000, 2, 0x8000});
    ASSERT_TRUE(pairs);
    const unsigned char b[] = {0x80, 0, 0};
    BitReader r(b, 3, false);
    bool invalid = false;
    EXPECT_EQ(pairs->Decode(r, invalid), 3u);
    EXPECT_FALSE(HuffmanTable::FromPairs({1, 0x0000, 2, 0x4000}));   // 0 is a prefix of 01
    EXPECT_FALSE(HuffmanTable::FromPairs({17, 0x0000}));            // too long
    EXPECT_EQ(ExtendDifference(0, 0), 0);
    EXPECT_EQ(ExtendDifference(0b011, 3), -4);
    EXPECT_EQ(ExtendDifference(0b100, 3), 4);
}

TEST(RawHuffman, BytePairs)
{
    // (length, code left-aligned in 8 bits): the same codes as the 16-bit
    // pairs; symbol k for pair k, a later pair with the same code winning.
    const std::vector<unsigned char> bytes = {2, 0x00, 2, 0x40, 3, 0x80, 3, 0xA0, 4, 0xC0, 2, 0x40};
    const std::vector<unsigned short> words = {2, 0x0000, 2, 0x4000, 3, 0x8000, 3, 0xA000, 4, 0xC000, 2, 0x4000};
    const auto narrow = HuffmanTable::FromBytePairs(bytes);
    const auto wide = HuffmanTable::FromPairs(words);
    ASSERT_TRUE(narrow);
    ASSERT_TRUE(wide);
    // A stream of the codes 00 01 100 101 1100 (symbols 0, 5, 2, 3, 4), then
    // 1101, which is no code.
    const unsigned char stream[] = {0b00011001, 0b01110011, 0b01000000, 0, 0};
    const unsigned expected[] = {0, 5, 2, 3, 4};
    BitReader a(stream, sizeof stream, false), b(stream, sizeof stream, false);
    for (unsigned symbol : expected) {
        bool invalid = false;
        EXPECT_EQ(narrow->Decode(a, invalid), symbol);
        EXPECT_EQ(wide->Decode(b, invalid), symbol);
        EXPECT_FALSE(invalid);
    }
    bool invalid = false;
    EXPECT_EQ(narrow->Decode(a, invalid), 0u);
    EXPECT_TRUE(invalid);
    // Refused: lengths 0 and 9 (beyond the byte), a code that another one
    // is a prefix of.
    EXPECT_FALSE(HuffmanTable::FromBytePairs({0, 0x00}));
    EXPECT_FALSE(HuffmanTable::FromBytePairs({9, 0x00}));
    EXPECT_FALSE(HuffmanTable::FromBytePairs({1, 0x00, 2, 0x40})); // 0 is a prefix of 01
    // An odd last byte is no pair.
    EXPECT_TRUE(HuffmanTable::FromBytePairs({1, 0x00, 1, 0x80, 7}));
}

TEST(RawPacked, KnownBytes)
{
    const struct {
        int bits;
        bool big;
        std::vector<unsigned char> bytes;
        int n;
        std::vector<unsigned short> samples;
    } cases[] = {
        {10, true, {0xFF, 0xC0, 0x0F, 0xFC, 0x00}, 4, {1023, 0, 1023, 0}},
        {14, true, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE}, 4, {0x048D, 0x0567, 0x226A, 0x3CDE}},
        {12, true, {0x12, 0x34, 0x56}, 2, {0x123, 0x456}},
        {16, true, {0x01, 0x02}, 1, {0x0102}},
        {16, false, {0x01, 0x02}, 1, {0x0201}},
        {8, true, {7, 250}, 2, {7, 250}},
        {12, true, {0x12, 0x34}, 2, {0x123}}, // ends short
    };
    for (const auto& c : cases) {
        PackedCodec codec(c.bits, c.big);
        ASSERT_TRUE(codec.Reset(c.bytes.data(), c.bytes.size()));
        std::vector<unsigned short> out(std::size_t(c.n) + 1, 0xEEEE);
        const int got = codec.DecodeRow(out.data(), c.n);
        ASSERT_EQ(got, int(c.samples.size())) << c.bits;
        for (std::size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_EQ(out[i], c.samples[i]) << c.bits << " " << i;
        EXPECT_EQ(out[std::size_t(c.n)], 0xEEEE) << "written past the row";
    }
    // Every row starts on a byte boundary: 3 samples of 10 bits per row.
    const unsigned char rows[] = {0xFF, 0xC0, 0x0F, 0xFC, 0xFF, 0xC0, 0x0F, 0xFC};
    PackedCodec codec(10, true);
    codec.Reset(rows, sizeof rows);
    unsigned short a[3], b[3];
    ASSERT_EQ(codec.DecodeRow(a, 3), 3);
    ASSERT_EQ(codec.DecodeRow(b, 3), 3);
    EXPECT_EQ(b[0], 1023);
    EXPECT_EQ(b[2], 1023);
}

TEST(RawPackBits, RunsLiteralsAndLimits)
{
    const struct {
        std::vector<unsigned char> in;
        std::size_t limit;
        std::vector<unsigned char> out;
    } cases[] = {
        {{0xFE, 0x41}, 100, {0x41, 0x41, 0x41}},
        {{0x02, 1, 2, 3}, 100, {1, 2, 3}},
        {{0x80, 0x00}, 1000, std::vector<unsigned char>(129, 0)},
        {{0xF7, 9}, 4, {9, 9, 9, 9}},      // the run is cut at the limit
        {{0x05, 1, 2}, 100, {1, 2}},        // a literal past the data stops there
        {{0xFE}, 100, {}},                  // a run without its byte
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackBitsRawCodec::Unpack(c.in.data(), c.in.size(), c.limit), c.out);
    // 16-bit samples in a big-endian file.
    const unsigned char be[] = {0x01, 0x01, 0x02};
    PackBitsRawCodec codec(16, true, 2);
    ASSERT_TRUE(codec.Reset(be, sizeof be));
    unsigned short v = 0;
    EXPECT_EQ(codec.DecodeRow(&v, 1), 1);
    EXPECT_EQ(v, 0x0102);
}

namespace {
std::vector<std::uint16_t> picture(int w, int h, int comps, int precision, unsigned seed)
{
    std::mt19937 g(seed);
    const int top = (1 << precision) - 1;
    std::uniform_int_distribution<int> noise(-40, 40), wild(0, top);
    std::vector<std::uint16_t> s(std::size_t(w) * h * comps);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < comps; ++c) {
                int v = (x * 37 + y * 11 + c * 500) % (top + 1) + noise(g);
                if ((x + y) % 17 == 0)
                    v = wild(g); // large differences, both ends of the range
                if (x == 3 && y == 2)
                    v = top;
                if (x == 4 && y == 2)
                    v = 0;
                s[(std::size_t(y) * w + x) * comps + c] = std::uint16_t(std::min(std::max(v, 0), top));
            }
    return s;
}
} // namespace

TEST(RawLosslessJpeg, RoundTripsEveryPredictorAndLayout)
{
    const struct {
        int w, h, comps, precision, predictor, restart;
    } cases[] = {
        {17, 5, 1, 16, 1, 0}, {17, 5, 1, 12, 2, 0},  {9, 8, 2, 14, 3, 0},  {9, 8, 2, 16, 4, 0},
        {8, 6, 3, 10, 5, 0},  {8, 6, 4, 16, 6, 0},   {33, 3, 2, 15, 7, 0}, {16, 6, 1, 12, 1, 32},
        {16, 6, 2, 16, 6, 16}, {1, 7, 1, 8, 4, 0},   {64, 1, 4, 2, 7, 0},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint16_t> s = picture(c.w, c.h, c.comps, c.precision, unsigned(c.w * 7 + c.predictor));
        Lj92Options o;
        o.width = c.w;
        o.height = c.h;
        o.components = c.comps;
        o.precision = c.precision;
        o.predictor = c.predictor;
        o.restartInterval = c.restart;
        const std::vector<unsigned char> bytes = Lj92Encoder::encode(s, o);
        LosslessJpegCodec codec(false);
        ASSERT_TRUE(codec.Reset(bytes.data(), bytes.size())) << codec.error().toStdString();
        EXPECT_EQ(codec.predictor(), c.predictor);
        // In portions of three samples, across rows.
        std::vector<unsigned short> out(s.size() + 3, 0xEEEE);
        std::size_t done = 0;
        while (done < s.size()) {
            const int want = int(std::min<std::size_t>(3, s.size() - done));
            ASSERT_EQ(codec.DecodeRow(out.data() + done, want), want) << c.predictor << " at " << done;
            done += std::size_t(want);
        }
        for (std::size_t i = 0; i < s.size(); ++i)
            ASSERT_EQ(out[i], s[i]) << "predictor " << c.predictor << " sample " << i;
        EXPECT_EQ(out[s.size()], 0xEEEE);
        // Past the frame: nothing more, nothing written.
        EXPECT_EQ(codec.DecodeRow(out.data() + s.size(), 3), 0);
        EXPECT_EQ(out[s.size()], 0xEEEE);
        // A second Reset decodes the same again.
        ASSERT_TRUE(codec.Reset(bytes.data(), bytes.size()));
        std::vector<unsigned short> again(s.size());
        ASSERT_EQ(codec.DecodeRow(again.data(), int(s.size())), int(s.size()));
        EXPECT_EQ(std::vector<std::uint16_t>(again.begin(), again.end()), s);
    }
}

TEST(RawLosslessJpeg, DamageEndsShortOrRefuses)
{
    const std::vector<std::uint16_t> s = picture(20, 10, 2, 14, 5);
    Lj92Options o;
    o.width = 20;
    o.height = 10;
    o.components = 2;
    o.precision = 14;
    o.predictor = 1;
    const std::vector<unsigned char> bytes = Lj92Encoder::encode(s, o);
    // Cut in the middle of the scan: fewer samples, never garbage past them.
    for (std::size_t cut : {bytes.size() / 2, bytes.size() - 40, std::size_t(120)}) {
        LosslessJpegCodec codec(false);
        ASSERT_TRUE(codec.Reset(bytes.data(), cut));
        std::vector<unsigned short> out(s.size());
        const int got = codec.DecodeRow(out.data(), int(s.size()));
        EXPECT_LT(got, int(s.size())) << cut;
        for (int i = 0; i < got; ++i)
            ASSERT_EQ(out[std::size_t(i)], s[std::size_t(i)]);
    }
    // Header damage: each refused with an error text.
    auto patched = [&](std::size_t at, unsigned char v) {
        std::vector<unsigned char> b = bytes;
        b[at] = v;
        return b;
    };
    std::size_t sof = 0, sos = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC3 && !sof)
            sof = i;
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA && !sos)
            sos = i;
    }
    const std::vector<std::vector<unsigned char>> bad = {
        patched(0, 0x00),                       // no SOI
        patched(sof + 4, 1),                    // precision 1
        patched(sof + 6, 0),                    // height 0 (10 is 00 0A)
        patched(sof + 8, 0),                    // width 0 (20 is 00 14)
        patched(sof + 9, 0),                    // zero components
        patched(sof + 9, 5),                    // five components
        patched(sos + 4 + 5, 0),                // predictor 0
        patched(sos + 4 + 5, 8),                // predictor 8
        patched(sos + 4 + 1 + 1 + 2, 0x30),     // table 3 does not exist
        std::vector<unsigned char>(bytes.begin(), bytes.begin() + std::ptrdiff_t(sos)), // no scan
    };
    for (std::size_t k = 0; k < bad.size(); ++k) {
        LosslessJpegCodec codec(false);
        EXPECT_FALSE(codec.Reset(bad[k].data(), bad[k].size())) << k;
        EXPECT_FALSE(codec.error().isEmpty()) << k;
        unsigned short v = 0xEEEE;
        EXPECT_EQ(codec.DecodeRow(&v, 1), 0) << k;
        EXPECT_EQ(v, 0xEEEE);
    }
}

TEST(RawLosslessJpeg, CategorySixteen)
{
    // A jump of 32768 between neighbours is category 16.
    std::vector<std::uint16_t> s = {0, 32768, 0, 32768};
    Lj92Options o;
    o.width = 4;
    o.height = 1;
    o.precision = 16;
    const std::vector<unsigned char> bytes = Lj92Encoder::encode(s, o);
    LosslessJpegCodec codec(false);
    ASSERT_TRUE(codec.Reset(bytes.data(), bytes.size()));
    std::vector<unsigned short> out(4);
    ASSERT_EQ(codec.DecodeRow(out.data(), 4), 4);
    EXPECT_EQ(std::vector<std::uint16_t>(out.begin(), out.end()), s);
}

namespace {
// Decodes every row of a Leaf stream, one call per row; false at the first
// short row (the rows before it are in `out`).
bool leafRows(LeafJpegCodec& codec, int rows, int rowLength, std::vector<unsigned short>& out)
{
    out.assign(std::size_t(rows) * std::size_t(rowLength) + 8, 0xEEEE);
    for (int y = 0; y < rows; ++y) {
        // Asking for more than a row gives one row.
        if (codec.DecodeRow(out.data() + std::size_t(y) * std::size_t(rowLength), rowLength + 8) != rowLength)
            return false;
    }
    return true;
}

Lj92Options leafOptions(int w, int h, int comps, int precision, int predictor, int restart)
{
    Lj92Options o;
    o.width = w;
    o.height = h;
    o.components = comps;
    o.precision = precision;
    o.predictor = predictor;
    o.restartInterval = restart;
    o.leaf = true;
    return o;
}
} // namespace

TEST(RawLeafJpeg, RoundTripsEveryPredictorAndRestartRule)
{
    const struct {
        const char* name;
        int w, h, comps, precision, predictor, restart;
        bool dri;
        int extraLuma;
    } cases[] = {
        {"predictor 1, no restarts (DRI 0)", 17, 6, 1, 16, 1, 0, true, 0},
        {"predictor 2, every row", 17, 6, 1, 12, 2, 17, true, 0},
        {"predictor 3, two components, every second row", 9, 8, 2, 14, 3, 18, true, 0},
        {"predictor 4, every row without DRI (interval 1)", 9, 8, 2, 16, 4, 9, false, 0},
        {"predictor 5, three components, every row", 8, 6, 3, 10, 5, 8, true, 0},
        {"predictor 6, four components, interval 2 on rows of 4", 4, 7, 4, 16, 6, 2, true, 0},
        {"predictor 7, every third row", 33, 9, 2, 15, 7, 99, true, 0},
        {"predictor 4, one luma sample more (2 x 1)", 12, 5, 4, 15, 4, 0, true, 1},
        {"predictor 6, three luma samples more (2 x 2), every row", 6, 5, 6, 14, 6, 6, true, 3},
        {"predictor 7, one column", 1, 7, 1, 8, 7, 1, true, 0},
    };
    for (const auto& c : cases) {
        const std::vector<std::uint16_t> s = picture(c.w, c.h, c.comps, c.precision, unsigned(c.w * 5 + c.predictor));
        Lj92Options o = leafOptions(c.w, c.h, c.comps, c.precision, c.predictor, c.restart);
        o.restartSegment = c.dri;
        o.extraLuma = c.extraLuma;
        if (c.restart == 0) {
            // DRI with an interval of 0: no restarts.
            o.restartInterval = 0;
        }
        std::vector<unsigned char> bytes = Lj92Encoder::encode(s, o);
        if (c.restart == 0) {
            // Insert DRI 0 after SOI.
            const unsigned char dri[] = {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x00};
            bytes.insert(bytes.begin() + 2, dri, dri + 6);
        }
        LeafJpegCodec codec;
        ASSERT_TRUE(codec.Reset(bytes.data(), bytes.size())) << c.name << ": " << codec.error().toStdString();
        EXPECT_EQ(codec.predictor(), c.predictor) << c.name;
        EXPECT_EQ(codec.components(), c.comps) << c.name;
        EXPECT_EQ(codec.restartInterval(), c.dri ? c.restart : 1) << c.name;
        const int rowLength = c.w * c.comps;
        std::vector<unsigned short> out;
        ASSERT_TRUE(leafRows(codec, c.h, rowLength, out)) << c.name;
        for (std::size_t i = 0; i < s.size(); ++i)
            ASSERT_EQ(out[i], s[i]) << c.name << " sample " << i;
        EXPECT_EQ(out[s.size()], 0xEEEE) << c.name << ": written past the row";
        // Past the frame: nothing.
        EXPECT_EQ(codec.DecodeRow(out.data(), rowLength), 0) << c.name;
    }
}

TEST(RawLeafJpeg, TablesByOrderAndRestartsDifferFromT81)
{
    // Tables: two DHT segments with different codes, the scan's selectors
    // swapped. The Leaf form takes the tables in their order; a T.81
    // decoder follows the selectors and so reads the other codes.
    const std::vector<std::uint16_t> s = picture(16, 6, 2, 14, 3);
    Lj92Options o = leafOptions(16, 6, 2, 14, 1, 16); // predictor 1: restarts alike in both
    o.secondCodeSet = true;
    o.selectorsSwapped = true;
    std::vector<unsigned char> bytes = Lj92Encoder::encode(s, o);
    {
        LeafJpegCodec leaf;
        ASSERT_TRUE(leaf.Reset(bytes.data(), bytes.size()));
        std::vector<unsigned short> out;
        ASSERT_TRUE(leafRows(leaf, 6, 32, out));
        EXPECT_TRUE(std::equal(s.begin(), s.end(), out.begin()));
        LosslessJpegCodec t81(false);
        ASSERT_TRUE(t81.Reset(bytes.data(), bytes.size()));
        std::vector<unsigned short> other(s.size(), 0);
        t81.DecodeRow(other.data(), int(s.size()));
        EXPECT_FALSE(std::equal(s.begin(), s.end(), other.begin())) << "the selectors were not followed";
    }
    // The identifiers swapped as well: still the order for the Leaf form.
    o.identifiersSwapped = true;
    bytes = Lj92Encoder::encode(s, o);
    {
        LeafJpegCodec leaf;
        ASSERT_TRUE(leaf.Reset(bytes.data(), bytes.size()));
        std::vector<unsigned short> out;
        ASSERT_TRUE(leafRows(leaf, 6, 32, out));
        EXPECT_TRUE(std::equal(s.begin(), s.end(), out.begin()));
    }
    // Restarts: a row after a restart keeps the predictor with the row
    // above in the Leaf form and starts over in T.81; each codec decodes its
    // own form's stream and not the other's.
    for (bool leafForm : {true, false}) {
        Lj92Options r = leafOptions(16, 6, 2, 14, 4, 16);
        r.leaf = leafForm;
        bytes = Lj92Encoder::encode(s, r);
        LeafJpegCodec leaf;
        ASSERT_TRUE(leaf.Reset(bytes.data(), bytes.size()));
        std::vector<unsigned short> a;
        ASSERT_TRUE(leafRows(leaf, 6, 32, a));
        LosslessJpegCodec t81(false);
        ASSERT_TRUE(t81.Reset(bytes.data(), bytes.size()));
        std::vector<unsigned short> b(s.size(), 0);
        ASSERT_EQ(t81.DecodeRow(b.data(), int(s.size())), int(s.size()));
        EXPECT_EQ(std::equal(s.begin(), s.end(), a.begin()), leafForm) << leafForm;
        EXPECT_EQ(std::equal(s.begin(), s.end(), b.begin()), !leafForm) << leafForm;
        // The first row is the same in both.
        EXPECT_TRUE(std::equal(s.begin(), s.begin() + 32, a.begin()));
        EXPECT_TRUE(std::equal(s.begin(), s.begin() + 32, b.begin()));
    }
}

TEST(RawLeafJpeg, DamageEndsTheRowsOrRefuses)
{
    const std::vector<std::uint16_t> s = picture(20, 10, 2, 14, 9);
    const Lj92Options o = leafOptions(20, 10, 2, 14, 6, 20);
    const std::vector<unsigned char> bytes = Lj92Encoder::encode(s, o);
    // Cut in the scan: the whole rows before the cut, then 0 for good.
    for (std::size_t cut : {bytes.size() / 2, bytes.size() - 30, std::size_t(130)}) {
        LeafJpegCodec codec;
        ASSERT_TRUE(codec.Reset(bytes.data(), cut));
        std::vector<unsigned short> out;
        EXPECT_FALSE(leafRows(codec, 10, 40, out)) << cut;
        for (std::size_t i = 0; i < s.size() && out[i] != 0xEEEE; ++i)
            ASSERT_EQ(out[i], s[i]) << cut << " sample " << i;
        EXPECT_EQ(codec.DecodeRow(out.data(), 40), 0);
    }
    // No DRI segment and no markers: every row is a restart, the search for
    // the second row's marker finds only the end of the image, and the
    // rows stop there instead of decoding garbage.
    {
        Lj92Options plain = leafOptions(20, 10, 2, 14, 6, 0);
        const std::vector<unsigned char> b = Lj92Encoder::encode(s, plain);
        LeafJpegCodec codec;
        ASSERT_TRUE(codec.Reset(b.data(), b.size()));
        std::vector<unsigned short> row(40);
        ASSERT_EQ(codec.DecodeRow(row.data(), 40), 40);
        EXPECT_TRUE(std::equal(row.begin(), row.end(), s.begin()));
        EXPECT_EQ(codec.DecodeRow(row.data(), 40), 0);
    }
    // A restart marker lost: the row after it is searched for in vain.
    {
        std::vector<unsigned char> b = bytes;
        std::size_t first = 0;
        for (std::size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i] == 0xFF && b[i + 1] == 0xD0) {
                first = i;
                break;
            }
        ASSERT_GT(first, 0u);
        std::vector<unsigned char> lost(b.begin(), b.begin() + std::ptrdiff_t(first));
        LeafJpegCodec codec;
        ASSERT_TRUE(codec.Reset(lost.data(), lost.size()));
        std::vector<unsigned short> row(40);
        EXPECT_EQ(codec.DecodeRow(row.data(), 40), 40);
        EXPECT_EQ(codec.DecodeRow(row.data(), 40), 0);
    }
    // Header damage: each refused with an error text.
    std::size_t sof = 0, sos = 0, dht = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC3 && !sof)
            sof = i;
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA && !sos)
            sos = i;
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC4 && !dht)
            dht = i;
    }
    auto patched = [&](std::size_t at, unsigned char v) {
        std::vector<unsigned char> b = bytes;
        b[at] = v;
        return b;
    };
    auto withoutTables = [&]() {
        // Both DHT segments (38 bytes each) left out.
        std::vector<unsigned char> b(bytes.begin(), bytes.begin() + std::ptrdiff_t(dht));
        b.insert(b.end(), bytes.begin() + std::ptrdiff_t(dht + 76), bytes.end());
        return b;
    };
    const struct {
        const char* what;
        std::vector<unsigned char> b;
    } bad[] = {
        {"no SOI", patched(0, 0x00)},
        {"precision 1", patched(sof + 4, 1)},
        {"height 0", patched(sof + 6, 0)},
        {"width 0", patched(sof + 8, 0)},
        {"zero components", patched(sof + 9, 0)},
        {"seven components with the luma samples (4 + 3)", [&] {
             // four frame components, the first sampled 2 x 2
             std::vector<unsigned char> b = Lj92Encoder::encode(picture(5, 3, 4, 14, 2), leafOptions(5, 3, 4, 14, 1, 5));
             for (std::size_t i = 0; i + 1 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC3) {
                     b[i + 11] = 0x22;
                     break;
                 }
             return b;
         }()},
        {"the scan over one of two components", patched(sos + 4, 1)},
        {"predictor 0", patched(sos + 4 + 5, 0)},
        {"predictor 8", patched(sos + 4 + 5, 8)},
        {"DHT of 19 bytes", patched(dht + 3, 19)},
        {"DHT of 84 bytes", patched(dht + 3, 84)},
        {"more codes than symbols", patched(dht + 3 + 1 + 1 + 2, 100)},
        {"no tables", withoutTables()},
        {"no scan", std::vector<unsigned char>(bytes.begin(), bytes.begin() + std::ptrdiff_t(sos))},
    };
    for (const auto& c : bad) {
        LeafJpegCodec codec;
        EXPECT_FALSE(codec.Reset(c.b.data(), c.b.size())) << c.what;
        EXPECT_FALSE(codec.error().isEmpty()) << c.what;
        unsigned short v = 0xEEEE;
        EXPECT_EQ(codec.DecodeRow(&v, 1), 0) << c.what;
        EXPECT_EQ(v, 0xEEEE) << c.what;
    }
}

TEST(RawLeafJpeg, CategorySixteenReadsNoBits)
{
    // A jump of 32768 between neighbours is category 16: -32768, no bits
    // follow (the Leaf form has no 16-bit differences).
    const std::vector<std::uint16_t> s = {0, 32768, 0, 32768, 5, 32773, 7, 32775};
    Lj92Options o = leafOptions(4, 2, 1, 16, 1, 0);
    const std::vector<unsigned char> bytes = Lj92Encoder::encode(s, o);
    // (one row only: without DRI every row is a restart)
    LeafJpegCodec codec;
    ASSERT_TRUE(codec.Reset(bytes.data(), bytes.size()));
    std::vector<unsigned short> out(4);
    ASSERT_EQ(codec.DecodeRow(out.data(), 4), 4);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), s.begin()));
}

TEST(RawCodecs, RandomBytesNeverOverrunTheRow)
{
    // What the fuzz target checks, on a fixed sample of inputs: any bytes,
    // any codec, any row length: never a count above the request, never a
    // write past it.
    std::mt19937 g(11);
    std::uniform_int_distribution<int> byte(0, 255), length(1, 300), sizes(0, 600);
    for (int round = 0; round < 3000; ++round) {
        std::vector<unsigned char> data(std::size_t(sizes(g)));
        for (auto& b : data)
            b = static_cast<unsigned char>(byte(g));
        if (round % 3 == 2 && data.size() > 40) {
            // Mostly a valid frame header, then noise.
            Lj92Options o;
            o.width = 1 + round % 17;
            o.height = 1 + round % 5;
            o.components = 1 + round % 4;
            o.precision = 2 + round % 15;
            o.predictor = 1 + round % 7;
            std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * o.components, 1);
            std::vector<unsigned char> frame = Lj92Encoder::encode(s, o);
            const std::size_t keep = std::min({frame.size(), data.size(), std::size_t(40 + round % 60)});
            std::copy_n(frame.begin(), keep, data.begin());
        }
        const int n = length(g);
        std::unique_ptr<RawCodec> codecs[] = {
            std::unique_ptr<RawCodec>(new PackedCodec(1 + round % 16, round & 1)),
            std::unique_ptr<RawCodec>(new PackBitsRawCodec(1 + round % 16, true, std::size_t(n) * 4)),
            std::unique_ptr<RawCodec>(new LosslessJpegCodec(round & 1)),
            std::unique_ptr<RawCodec>(new LeafJpegCodec),
        };
        for (auto& codec : codecs) {
            if (!codec->Reset(data.data(), data.size()))
                continue;
            std::vector<unsigned short> row(std::size_t(n) + 1);
            for (int r = 0; r < 8; ++r) {
                row[std::size_t(n)] = 0xBEEF;
                const int got = codec->DecodeRow(row.data(), n);
                ASSERT_GE(got, 0);
                ASSERT_LE(got, n);
                ASSERT_EQ(row[std::size_t(n)], 0xBEEF);
                if (got < n)
                    break;
            }
        }
    }
}
