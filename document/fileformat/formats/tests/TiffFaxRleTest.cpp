// The CCITT RLEW decoder's rows from hand-made Modified Huffman codes (ITU-T
// T.4's tables): rows on 16-bit words, runs of both colours, make-up codes,
// the three faults with the rows kept before them, FillOrder 2. Whole files
// made outside (from libtiff's Group 3 codes, every run length of both
// colours) are read through corvanta-host in host/tests/HostTiffWordsTest.cpp.

#include "document/fileformat/formats/tiff/TiffFaxRle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Nuvel::Document::FileFormat::DecodeFaxRlew;
using Nuvel::Document::FileFormat::FaxRleDecoded;

namespace {

// `bits` ('0'/'1', spaces ignored) as bytes, the last one filled with 0 bits.
std::vector<unsigned char> faxRleBytes(const std::string& bits)
{
    std::vector<unsigned char> out;
    int n = 0;
    for (const char c : bits) {
        if (c != '0' && c != '1')
            continue;
        if (n % 8 == 0)
            out.push_back(0);
        if (c == '1')
            out.back() |= static_cast<unsigned char>(0x80u >> (n % 8));
        ++n;
    }
    return out;
}

struct FaxRleRow {
    const char* name;
    const char* codes;
    std::uint32_t width, rows;
    FaxRleDecoded::Fault fault;
    std::uint32_t whole;          // rows decoded whole
    std::vector<unsigned> pixels; // the rows' bytes (two a row)
};

} // namespace

TEST(TiffFaxRle, RowsOnWordsRunsAndFaults)
{
    using F = FaxRleDecoded::Fault;
    const FaxRleRow rows[] = {
        // white 8: 10011, the row padded to 16 bits
        {"one white row", "10011 00000000000", 8, 1, F::None, 1, {0x00, 0x00}},
        // white 2 (0111), black 6 (0010); the second row from the next word:
        // white 0 (00110101), black 8 (000101)
        {"two rows", "0111 0010 00000000 00110101 000101 00", 8, 2, F::None, 2, {0x3F, 0x00, 0xFF, 0x00}},
        // white 1 (000111), black 1 (010), white 1, black 13 (00000100): 23
        // bits, padded to the second word
        {"padded to the second word", "000111 010 000111 00000100 000000000", 16, 1, F::None, 1, {0x5F, 0xFF}},
        // white 64 (11011) make-up then white 0 (00110101) terminating: 64 white,
        // then black 0 would be needed only if the row went on
        {"make-up and terminating", "11011 00110101 000", 64, 1, F::None, 1, {0, 0}},
        // black 64 (0000001111) make-up then black 0 (0000110111), after white 0
        {"black make-up", "00110101 0000001111 0000110111 000", 64, 1, F::None, 1, {0xFF, 0xFF}},
        // runs past the width: white 8 in a row of 7
        {"one past the width", "10011 00000000000", 7, 1, F::PastWidth, 0, {0, 0}},
        // white 7 (1111), black 1 (010), then a row whose white 9 (10100) is
        // one past: the first row kept
        {"the second row past", "1111 010 000000000 10100 00000000000", 8, 2, F::PastWidth, 1, {0x01, 0x00, 0, 0}},
        // twelve 0 bits then a 1 (an end-of-line code, none of RLE's)
        {"an end-of-line code", "000000000001 0000", 8, 1, F::NoCode, 0, {0, 0}},
        // white 2 and the data ending before the black run
        {"data ending inside a row", "0111 0000", 8, 1, F::DataEnd, 0, {0, 0}},
        // the first row whole, the second missing
        {"data ending before a row", "10011 00000000000", 8, 2, F::DataEnd, 1, {0, 0, 0, 0}},
        // a black run past the width keeps its pixels to the width: white 2,
        // black 7 (00011) in a row of 8
        {"black past the width", "0111 00011 0000000", 8, 1, F::PastWidth, 0, {0x3F, 0x00}},
    };
    for (const FaxRleRow& row : rows) {
        for (const bool lsbFirst : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (lsbFirst ? ", FillOrder 2" : ""));
            std::vector<unsigned char> data = faxRleBytes(row.codes);
            if (lsbFirst)
                for (unsigned char& b : data) {
                    unsigned r = 0;
                    for (int k = 0; k < 8; ++k)
                        r |= ((b >> k) & 1u) << (7 - k);
                    b = static_cast<unsigned char>(r);
                }
            std::vector<unsigned char> out(std::size_t(row.rows) * 2, 0);
            const FaxRleDecoded got = DecodeFaxRlew(data.data(), data.size(), row.width, row.rows, 2, lsbFirst,
                                                    out.data());
            EXPECT_EQ(int(got.fault), int(row.fault));
            EXPECT_EQ(got.rows, row.whole);
            EXPECT_EQ(std::vector<unsigned>(out.begin(), out.end()), row.pixels);
        }
    }
}
