// The bit reader, the Huffman decoder and the row codecs, against known
// bytes and against a test-only lossless JPEG encoder.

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
