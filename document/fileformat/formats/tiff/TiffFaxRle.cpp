// CCITT RLEW rows: Modified Huffman codes (ITU-T T.4, tables 2 and 3), each
// row from a 16-bit word of the strip.

#include "document/fileformat/formats/tiff/TiffFaxRle.h"

#include <array>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Decodes rows of black and white run lengths into a packed bitmap with one bit a pixel. The code
// lists, written as text, are expanded once into two direct tables, one a colour, in which the
// next 13 bits of data find their code in a single step. The decoder peeks at those bits, moves on
// by the length of the code found, paints black runs and changes colour after each terminating
// code. A row ends when its runs add up to the width, and decoding stops at the first fault.
struct FaxCode {
    // The code as the characters '0' and '1', in the order its bits are met in the data.
    const char* bits;
    // Pixels in the run: below 64 a terminating code, from 64 up a make-up code, which the decoder
    // tells apart by this number alone.
    int run;
};

// (T.4 table 2: terminating codes 0-63, then make-up codes 64-1728)
const FaxCode kWhiteCodes[] = {
    {"00110101", 0},    {"000111", 1},      {"0111", 2},        {"1000", 3},        {"1011", 4},
    {"1100", 5},        {"1110", 6},        {"1111", 7},        {"10011", 8},       {"10100", 9},
    {"00111", 10},      {"01000", 11},      {"001000", 12},     {"000011", 13},     {"110100", 14},
    {"110101", 15},     {"101010", 16},     {"101011", 17},     {"0100111", 18},    {"0001100", 19},
    {"0001000", 20},    {"0010111", 21},    {"0000011", 22},    {"0000100", 23},    {"0101000", 24},
    {"0101011", 25},    {"0010011", 26},    {"0100100", 27},    {"0011000", 28},    {"00000010", 29},
    {"00000011", 30},   {"00011010", 31},   {"00011011", 32},   {"00010010", 33},   {"00010011", 34},
    {"00010100", 35},   {"00010101", 36},   {"00010110", 37},   {"00010111", 38},   {"00101000", 39},
    {"00101001", 40},   {"00101010", 41},   {"00101011", 42},   {"00101100", 43},   {"00101101", 44},
    {"00000100", 45},   {"00000101", 46},   {"00001010", 47},   {"00001011", 48},   {"01010010", 49},
    {"01010011", 50},   {"01010100", 51},   {"01010101", 52},   {"00100100", 53},   {"00100101", 54},
    {"01011000", 55},   {"01011001", 56},   {"01011010", 57},   {"01011011", 58},   {"01001010", 59},
    {"01001011", 60},   {"00110010", 61},   {"00110011", 62},   {"00110100", 63},   {"11011", 64},
    {"10010", 128},     {"010111", 192},    {"0110111", 256},   {"00110110", 320},  {"00110111", 384},
    {"01100100", 448},  {"01100101", 512},  {"01101000", 576},  {"01100111", 640},  {"011001100", 704},
    {"011001101", 768}, {"011010010", 832}, {"011010011", 896}, {"011010100", 960}, {"011010101", 1024},
    {"011010110", 1088}, {"011010111", 1152}, {"011011000", 1216}, {"011011001", 1280}, {"011011010", 1344},
    {"011011011", 1408}, {"010011000", 1472}, {"010011001", 1536}, {"010011010", 1600}, {"011000", 1664},
    {"010011011", 1728},
};

// (T.4 table 3)
const FaxCode kBlackCodes[] = {
    {"0000110111", 0},     {"010", 1},            {"11", 2},             {"10", 3},
    {"011", 4},            {"0011", 5},           {"0010", 6},           {"00011", 7},
    {"000101", 8},         {"000100", 9},         {"0000100", 10},       {"0000101", 11},
    {"0000111", 12},       {"00000100", 13},      {"00000111", 14},      {"000011000", 15},
    {"0000010111", 16},    {"0000011000", 17},    {"0000001000", 18},    {"00001100111", 19},
    {"00001101000", 20},   {"00001101100", 21},   {"00000110111", 22},   {"00000101000", 23},
    {"00000010111", 24},   {"00000011000", 25},   {"000011001010", 26},  {"000011001011", 27},
    {"000011001100", 28},  {"000011001101", 29},  {"000001101000", 30},  {"000001101001", 31},
    {"000001101010", 32},  {"000001101011", 33},  {"000011010010", 34},  {"000011010011", 35},
    {"000011010100", 36},  {"000011010101", 37},  {"000011010110", 38},  {"000011010111", 39},
    {"000001101100", 40},  {"000001101101", 41},  {"000011011010", 42},  {"000011011011", 43},
    {"000001010100", 44},  {"000001010101", 45},  {"000001010110", 46},  {"000001010111", 47},
    {"000001100100", 48},  {"000001100101", 49},  {"000001010010", 50},  {"000001010011", 51},
    {"000000100100", 52},  {"000000110111", 53},  {"000000111000", 54},  {"000000100111", 55},
    {"000000101000", 56},  {"000001011000", 57},  {"000001011001", 58},  {"000000101011", 59},
    {"000000101100", 60},  {"000001011010", 61},  {"000001100110", 62},  {"000001100111", 63},
    {"0000001111", 64},    {"000011001000", 128}, {"000011001001", 192}, {"000001011011", 256},
    {"000000110011", 320}, {"000000110100", 384}, {"000000110101", 448}, {"0000001101100", 512},
    {"0000001101101", 576}, {"0000001001010", 640}, {"0000001001011", 704}, {"0000001001100", 768},
    {"0000001001101", 832}, {"0000001110010", 896}, {"0000001110011", 960}, {"0000001110100", 1024},
    {"0000001110101", 1088}, {"0000001110110", 1152}, {"0000001110111", 1216}, {"0000001010010", 1280},
    {"0000001010011", 1344}, {"0000001010100", 1408}, {"0000001010101", 1472}, {"0000001011010", 1536},
    {"0000001011011", 1600}, {"0000001100100", 1664}, {"0000001100101", 1728},
};

// (T.4 table 3, the make-up codes of both colours, 1792-2560)
const FaxCode kSharedMakeUpCodes[] = {
    {"00000001000", 1792},  {"00000001100", 1856},  {"00000001101", 1920},  {"000000010010", 1984},
    {"000000010011", 2048}, {"000000010100", 2112}, {"000000010101", 2176}, {"000000010110", 2240},
    {"000000010111", 2304}, {"000000011100", 2368}, {"000000011101", 2432}, {"000000011110", 2496},
    {"000000011111", 2560},
};

// Sizes the tables (8192 entries) and the peek. A longer code in the lists would make the shift in
// add() negative.
constexpr int kLongestCode = 13;

// Every 13-bit prefix's code: its length (0: none) and run.
struct FaxLookup {
    // A length of 0 marks a prefix that begins no code, so it cannot stand for a run of 0, which
    // has a code of its own.
    struct Entry {
        unsigned char length = 0;
        std::uint16_t run = 0;
    };
    std::array<Entry, 1 << kLongestCode> entries{};

    // Can be called for several lists on one table. No code is the beginning of another, so their
    // entries do not overlap; an overlap would be overwritten silently.
    template <std::size_t N>
    void add(const FaxCode (&codes)[N])
    {
        for (const FaxCode& code : codes) {
            const int length = int(std::strlen(code.bits));
            unsigned value = 0;
            for (int i = 0; i < length; ++i)
                value = value << 1 | unsigned(code.bits[i] == '1');
            // A short code owns every index that begins with it, whatever bits follow. White
            // "1011" (run 4) has the value 11, so it fills 11 << 9 = 5632 up to 6143, 512 entries.
            const unsigned first = value << (kLongestCode - length);
            for (unsigned v = first; v < first + (1u << (kLongestCode - length)); ++v)
                entries[v] = Entry{static_cast<unsigned char>(length), static_cast<std::uint16_t>(code.run)};
        }
    }
};

const FaxLookup& lookup(bool black)
{
    // Built on the first call and only read afterwards; the language makes this initialisation
    // safe between threads. White comes first, to match the index in the return.
    static const FaxLookup tables[2] = {
        [] {
            FaxLookup t;
            t.add(kWhiteCodes);
            t.add(kSharedMakeUpCodes);
            return t;
        }(),
        [] {
            FaxLookup t;
            t.add(kBlackCodes);
            t.add(kSharedMakeUpCodes);
            return t;
        }(),
    };
    return tables[black ? 1 : 0];
}

// Sets the bits [from, to) of a row (the first pixel a byte's highest bit).
void setBits(unsigned char* row, std::uint32_t from, std::uint32_t to)
{
    // Bits are only ever turned on, so white pixels rely on the row being zero beforehand. From 6
    // to 10 gives 0x03 in the first byte and 0xC0 in the second; an empty range changes nothing.
    for (std::uint32_t x = from; x < to; ++x)
        row[x >> 3] |= static_cast<unsigned char>(0x80u >> (x & 7));
}

// Mirrors the bit order by swapping halves, then pairs, then neighbours: 0x01 becomes 0x10, 0x40,
// 0x80.
unsigned char reversed(unsigned char b)
{
    b = static_cast<unsigned char>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<unsigned char>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<unsigned char>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

} // namespace

// The caller provides `rows` zeroed rows of `rowBytes` each, wide enough for `width` bits. After a
// fault the rows before it are whole, and the faulty row may be partly painted.
FaxRleDecoded DecodeFaxRlew(const unsigned char* data, std::size_t size, std::uint32_t width, std::uint32_t rows,
                            std::size_t rowBytes, bool lsbFirst, unsigned char* out)
{
    using Fault = FaxRleDecoded::Fault;
    FaxRleDecoded result;
    // Widened before multiplying, so that the bit count does not overflow where size_t has 32
    // bits.
    const std::uint64_t bits = std::uint64_t(size) * 8;
    // Counted from the start of the data, so the 16-bit rounding after a row is relative to `data`
    // and not to memory: 35 becomes 48, and 48 stays.
    std::uint64_t at = 0;  // the next bit
    // The 13 bits from `at`, 0 past the end.
    auto peek = [&]() {
        // Does not move `at`. The zero padding lets a short code at the very end still be looked
        // up.
        unsigned v = 0;
        for (int i = 0; i < kLongestCode; ++i) {
            const std::uint64_t bit = at + std::uint64_t(i);
            unsigned b = 0;
            if (bit < bits) {
                unsigned char byte = data[bit >> 3];
                if (lsbFirst)
                    byte = reversed(byte);
                b = (byte >> (7 - (bit & 7))) & 1u;
            }
            v = v << 1 | b;
        }
        return v;
    };
    for (std::uint32_t row = 0; row < rows; ++row) {
        unsigned char* line = out + std::size_t(row) * rowBytes;
        std::uint32_t x = 0;
        // Each row starts white; one that begins with black pixels has a white run of 0 first.
        bool black = false;
        for (;;) {
            if (at >= bits) {
                result.fault = Fault::DataEnd;
                return result;
            }
            const FaxLookup::Entry code = lookup(black).entries[peek()];
            // With 13 or more bits left the data is wrong; with fewer, the padding may have spoilt
            // a code that was cut off.
            if (code.length == 0) {
                // (fewer bits left than the longest code: the data end)
                result.fault = at + kLongestCode > bits ? Fault::DataEnd : Fault::NoCode;
                return result;
            }
            // The match may have used padding: a final "001" reads as white "001000" (run 12),
            // though three of its six bits are not there.
            if (at + code.length > bits) {
                result.fault = Fault::DataEnd;
                return result;
            }
            at += code.length;
            // x never exceeds width, so the subtraction cannot wrap. At x = 90 of 100, a run of 20
            // is refused because only 10 pixels remain.
            if (code.run > width - x) {
                // The part of a black run that fits is still painted, though the row is not
                // counted.
                if (black)
                    setBits(line, x, width);
                result.fault = Fault::PastWidth;
                return result;
            }
            if (black)
                setBits(line, x, x + code.run);
            x += code.run;
            // Colour stays the same until a terminating code: 200 black pixels are 192 then 8.
            // This comes before the width test because a row filled by a make-up code still has
            // its closing run of 0 to read.
            if (code.run >= 64)
                continue;  // a make-up code: the run goes on
            if (x == width)
                break;
            black = !black;
        }
        // the next row from the next 16-bit word
        at = (at + 15) / 16 * 16;
        // Set only once a row is complete, so after a fault it is the number of whole rows.
        result.rows = row + 1;
    }
    // Data left over after the last row is ignored.
    return result;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
