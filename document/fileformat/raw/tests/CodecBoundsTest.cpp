// The bit reader and the Huffman decoder at their bounds: reads that end
// exactly at a byte (or word) boundary and one bit past it, a code of the
// longest length and one longer, the difference of the largest category.

#include "document/fileformat/raw/codecs/BitReader.h"
#include "document/fileformat/raw/codecs/Huffman.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel::Document::FileFormat::Codecs;

namespace {

// What one call of bits(n) has to return and the state it has to leave. A read past the end gives
// 0 and sets the overrun, while the position stays at the end of the data.
struct Read {
    int n;
    unsigned value;
    bool overrun;
    std::size_t bitPosition; // bits consumed within the data (not checked for JPEG)
};

} // namespace

TEST(RawBitsBounds, ReadsEndingAtAByteBoundaryAndOneBitPast)
{
    struct Row {
        const char* what;
        std::vector<unsigned char> data;
        BitReader::Flavour flavour;
        // The reads of a row run in order on one reader, each starting where the last one stopped.
        // 0xA5 is 10100101: seven bits give 1010010 = 0x52, the eighth gives 1, and a read of no
        // bits changes nothing. In the little-endian words the bytes 78 56 34 12 form 0x12345678,
        // taken from its top bit, so four bits give 1.
        std::vector<Read> reads;
    } rows[] = {
        {"one byte exactly, then one bit past", {0xA5}, BitReader::Plain, {{8, 0xA5, false, 8}, {1, 0, true, 8}}},
        {"seven bits, then the eighth ends the byte",
         {0xA5},
         BitReader::Plain,
         {{7, 0x52, false, 7}, {1, 1, false, 8}, {0, 0, false, 8}, {1, 0, true, 8}}},
        {"nine bits across the boundary, seven to the end",
         {0xA5, 0x3C},
         BitReader::Plain,
         {{9, 0x14A, false, 9}, {7, 0x3C, false, 16}, {1, 0, true, 16}}},
        {"thirty-two bits exactly", {0x12, 0x34, 0x56, 0x78}, BitReader::Plain,
         {{32, 0x12345678, false, 32}, {1, 0, true, 32}}},
        {"a stuffed 0xFF 0x00 reads as one byte",
         {0xFF, 0x00, 0x80},
         BitReader::Jpeg,
         {{8, 0xFF, false, 2}, {8, 0x80, false, 3}, {1, 0, true, 3}}},
        {"0xFF as the last byte is a marker, no data",
         {0x12, 0xFF},
         BitReader::Jpeg,
         {{8, 0x12, false, 1}, {1, 0, true, 1}}},
        {"one 32-bit little-endian word exactly",
         {0x78, 0x56, 0x34, 0x12},
         BitReader::Words32LE,
         {{4, 0x1, false, 4}, {28, 0x2345678, false, 32}, {1, 0, true, 32}}},
        {"a partial word after the last whole one is no data",
         {0x78, 0x56, 0x34, 0x12, 0x01, 0x02, 0x03},
         BitReader::Words32LE,
         {{32, 0x12345678, false, 32}, {1, 0, true, 32}}},
        {"two words: the second starts at bit 32",
         {0x00, 0x00, 0x00, 0x80, 0x01, 0x00, 0x00, 0x00},
         BitReader::Words32LE,
         {{1, 1, false, 1}, {31, 0, false, 32}, {32, 1, false, 64}, {1, 0, true, 64}}},
    };
    for (const Row& r : rows) {
        BitReader b;
        b.reset(r.data.data(), r.data.size(), r.flavour);
        int k = 0;
        for (const Read& read : r.reads) {
            // The read comes first because the overrun and the position checked after it are its
            // results.
            EXPECT_EQ(b.bits(read.n), read.value) << r.what << ", read " << k;
            EXPECT_EQ(b.overrun(), read.overrun) << r.what << ", read " << k;
            if (r.flavour != BitReader::Jpeg) {
                EXPECT_EQ(b.bitPosition(), read.bitPosition) << r.what << ", read " << k;
            }
            ++k;
        }
    }
}

TEST(RawBitsBounds, AlignToByteOnAndOffTheBoundaryAndPositions)
{
    // Four different bytes, so the byte read after the alignment shows where the reader stands.
    // Alignment rounds up and skips nothing on a boundary: 8 bits read stay at byte 1, 9 go on to
    // byte 2. After 23 bits the last byte is still read whole, without an overrun.
    const unsigned char data[] = {0xF0, 0x0F, 0x5A, 0xC3};
    struct Row {
        int before;            // bits read before the alignment
        unsigned next;         // the next byte read after it
        std::size_t position;  // the byte position after the alignment
    } rows[] = {{0, 0xF0, 0}, {1, 0x0F, 1}, {7, 0x0F, 1}, {8, 0x0F, 1}, {9, 0x5A, 2}, {16, 0x5A, 2}, {23, 0xC3, 3}};
    for (const Row& r : rows) {
        BitReader b(data, sizeof data, false);
        b.bits(r.before);
        EXPECT_EQ(b.bitPosition(), std::size_t(r.before)) << r.before;
        b.alignToByte();
        EXPECT_EQ(b.bytePosition(), r.position) << r.before;
        EXPECT_EQ(b.bitPosition(), r.position * 8) << r.before;
        EXPECT_EQ(b.bits(8), r.next) << r.before;
        EXPECT_FALSE(b.overrun()) << r.before;
    }
    // A peek past the end is no overrun; only consuming is.
    BitReader p(data, 2, false);
    // The reader is told of two bytes only. The missing 16 bits have to be zeros; the bytes that
    // follow in the array would give 0xF00F5AC3.
    EXPECT_EQ(p.peek(32), 0xF00F0000u);
    EXPECT_FALSE(p.overrun());
    // Exactly at the end, atEnd() is true and there is no overrun yet; one more bit makes the
    // difference.
    p.skip(16);
    EXPECT_FALSE(p.overrun());
    EXPECT_TRUE(p.atEnd());
    p.skip(1);
    EXPECT_TRUE(p.overrun());
}

namespace {

// Decodes a single code placed at the start of the data and followed by zeros. The code has to fit
// in its length, 1 to 16: 110 with length 3 becomes 6 << 13 = 0xC000, the bytes C0 00. The reader
// starts at bit 0, so its position afterwards is the number of bits the code took.
unsigned decodeLeftAligned(const HuffmanTable& t, unsigned code, int length, bool& invalid, std::size_t* used = nullptr)
{
    const unsigned left = code << (16 - length);
    const unsigned char bytes[4] = {static_cast<unsigned char>(left >> 8), static_cast<unsigned char>(left & 0xFF),
                                    0, 0};
    BitReader r(bytes, 4, false);
    invalid = false;
    const unsigned s = t.Decode(r, invalid);
    if (used)
        *used = r.bitPosition();
    return s;
}

} // namespace

TEST(RawHuffmanBounds, CodesOfSixteenBitsFillTheTreeOneMoreIsRefused)
{
    // One code of each length 1..15 and two of 16: 0, 10, 110, ...,
    // 111111111111110, 1111111111111110, 1111111111111111; every 16-bit
    // sequence is a code.
    unsigned char counts[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2};
    // The value names the code it belongs to: length L gives 100 + L - 1, and the second code of
    // 16 bits gives 116. None is 0, the result of a failed decode.
    unsigned char values[17];
    for (int i = 0; i < 17; ++i)
        values[i] = static_cast<unsigned char>(100 + i);
    for (bool inverted : {false, true}) {
        const auto t = HuffmanTable::FromCounts(counts, values, 17, inverted);
        ASSERT_TRUE(t) << inverted;
        for (int length = 1; length <= 16; ++length) {
            // The code of length L (L < 16): L - 1 ones and a zero.
            const unsigned ones = (1u << length) - 1;
            // For length 3 this is 7 - 1 = 110 in binary, and 001 in the inverted table. At length
            // 16 it is 0xFFFE, the first of the two longest codes; the all-ones code is tried
            // after the loop.
            const unsigned code = ones - 1;
            const unsigned mask = (1u << length) - 1;
            bool invalid = false;
            std::size_t used = 0;
            EXPECT_EQ(decodeLeftAligned(*t, inverted ? code ^ mask : code, length, invalid, &used),
                      unsigned(100 + length - 1))
                << length << (inverted ? " inverted" : "");
            EXPECT_FALSE(invalid);
            EXPECT_EQ(used, std::size_t(length));
        }
        bool invalid = false;
        std::size_t used = 0;
        EXPECT_EQ(decodeLeftAligned(*t, inverted ? 0u : 0xFFFFu, 16, invalid, &used), 116u);
        EXPECT_FALSE(invalid);
        EXPECT_EQ(used, 16u);
    }
    // A third code of 16 bits does not fit.
    counts[15] = 3;
    // Eighteen values match the new sum of the counts, 15 + 3, so the refusal comes from the
    // codes: lengths 1 to 15 and two of 16 already use up all 16-bit sequences.
    unsigned char more[18] = {0};
    EXPECT_FALSE(HuffmanTable::FromCounts(counts, more, 18));
    // Sixteen bits of a table with no code there: invalid, 16 bits used.
    const unsigned char sparse[16] = {1};
    // The only code is the single bit 0, and a run of ones never meets it. The returned 0 could
    // also be a real symbol, so a caller has to look at the invalid flag.
    const auto s = HuffmanTable::FromCounts(sparse, values, 1);
    ASSERT_TRUE(s);
    bool invalid = false;
    std::size_t used = 0;
    EXPECT_EQ(decodeLeftAligned(*s, 0xFFFF, 16, invalid, &used), 0u);
    EXPECT_TRUE(invalid);
    EXPECT_EQ(used, 16u);
}

TEST(RawHuffmanBounds, PairLengthsAtTheirLimits)
{
    struct Row {
        // A length, then its code at the top of 16 bits: {15, 0xFFFE} is the code 0x7FFF, which is
        // why the decode below shifts it down by 16 - length. The symbol is the pair's place in
        // the list, here 0.
        std::vector<unsigned short> pairs;
        bool accepted;
    } rows[] = {
        {{16, 0xFFFF}, true}, {{16, 0x0001}, true}, {{17, 0x0000}, false}, {{0, 0x0000}, false},
        {{1, 0x8000}, true},  {{15, 0xFFFE}, true},
    };
    for (const Row& r : rows) {
        const auto t = HuffmanTable::FromPairs(r.pairs);
        EXPECT_EQ(bool(t), r.accepted) << r.pairs[0] << " " << r.pairs[1];
        // A refused list gives an empty result, which must not be dereferenced.
        if (t) {
            const int length = r.pairs[0];
            bool invalid = false;
            std::size_t used = 0;
            EXPECT_EQ(decodeLeftAligned(*t, r.pairs[1] >> (16 - length), length, invalid, &used), 0u);
            EXPECT_FALSE(invalid);
            EXPECT_EQ(used, std::size_t(length));
        }
    }
    // Byte pairs: 8 is the longest, 9 is refused.
    const auto eight = HuffmanTable::FromBytePairs({8, 0xFF, 8, 0x01});
    ASSERT_TRUE(eight);
    bool invalid = false;
    std::size_t used = 0;
    // The second pair decodes to 1 and the first, 0xFF, to 0: the symbol follows the order of the
    // list, not the size of the code.
    EXPECT_EQ(decodeLeftAligned(*eight, 0x01, 8, invalid, &used), 1u);
    EXPECT_EQ(used, 8u);
    EXPECT_EQ(decodeLeftAligned(*eight, 0xFF, 8, invalid, &used), 0u);
    EXPECT_FALSE(invalid);
    EXPECT_FALSE(HuffmanTable::FromBytePairs({9, 0xFF}));
}

TEST(RawHuffmanBounds, DifferenceOfEachCategoryAtItsEnds)
{
    struct Row {
        unsigned v;
        // With the top bit of the t bits set, the difference is v itself; otherwise it is v - (2^t
        // - 1). In 15 bits 0x4000 stays 16384, while 0x3FFF gives 16383 - 32767 = -16384. Category
        // 16 reaches 65535 on either side, too far for a 16-bit result.
        int t, d;
    } rows[] = {
        {0, 1, -1},          {1, 1, 1},          {0, 2, -3},          {1, 2, -2},
        {2, 2, 2},           {3, 2, 3},          {0, 15, -32767},     {0x3FFF, 15, -16384},
        {0x4000, 15, 16384}, {0x7FFF, 15, 32767}, {0, 16, -65535},    {0x7FFF, 16, -32768},
        {0x8000, 16, 32768}, {0xFFFF, 16, 65535},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ExtendDifference(r.v, r.t), r.d) << r.v << " in " << r.t;
}
