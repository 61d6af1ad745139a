// Nikon, Pentax and Samsung Huffman rows: a Huffman-coded difference to the
// last sample of the same colour in the row; the first two samples of a
// row continue a vertical chain per row parity.
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

const unsigned char kNikonCounts[6][16] = {
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0}, {0, 1, 5, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 4, 3, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0},
    {0, 1, 5, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0}, {0, 1, 4, 2, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0}};
// DecodeRow splits each symbol in two: the low four bits are the length of the difference, the
// high four how many of its low bits the stream leaves out. Rows with fewer than 15 symbols are
// filled up with zeros.
const unsigned char kNikonSymbols[6][15] = {
    {5, 4, 3, 6, 2, 7, 1, 0, 8, 9, 11, 10, 12, 0},
    {0x39, 0x5A, 0x38, 0x27, 0x16, 5, 4, 3, 2, 1, 0, 11, 12, 12},
    {5, 4, 6, 3, 7, 2, 8, 1, 9, 0, 10, 11, 12},
    {5, 6, 4, 7, 8, 3, 9, 2, 1, 0, 10, 11, 12, 13, 14},
    {8, 0x5C, 0x4B, 0x3A, 0x29, 7, 6, 5, 4, 3, 2, 1, 0, 13, 14},
    {7, 6, 8, 5, 9, 4, 10, 3, 11, 12, 2, 0, 1, 13, 14}};

} // namespace

// Answers null for a set outside 0 to 5, which Reset turns into its error.
std::shared_ptr<HuffmanTable> NikonHuffmanCodec::Table(int set)
{
    if (set < 0 || set > 5)
        return nullptr;
    // The counts add up to the number of symbols in use, so the zeros that fill up a row stay out:
    // set 2 uses 13 of its 15 entries.
    std::size_t count = 0;
    for (unsigned char c : kNikonCounts[set])
        count += c;
    return HuffmanTable::FromCounts(kNikonCounts[set], kNikonSymbols[set], count);
}

NikonHuffmanCodec::NikonHuffmanCodec(int treeNumber, int splitRow, const unsigned short* initialPredictors,
                                     const std::vector<unsigned short>& curve)
    : m_treeNumber(treeNumber), m_splitRow(splitRow), m_curve(curve)
{
    // An empty curve is replaced by a straight one in steps of 4 (0 to 3996), and the predictors
    // then start at 500 whatever the caller passed. DecodeRow relies on the curve having at least
    // one entry.
    if (m_curve.empty()) {
        m_curve.resize(1000);
        for (int i = 0; i < 1000; ++i)
            m_curve[std::size_t(i)] = static_cast<unsigned short>(4 * i);
        std::fill_n(m_initial, 4, static_cast<unsigned short>(500));
    } else if (initialPredictors) {
        // The caller's array must hold four values; Reset lays them out as two chains of two
        // columns.
        std::copy_n(initialPredictors, 4, m_initial);
    } else {
        std::fill_n(m_initial, 4, static_cast<unsigned short>(0));
    }
}

bool NikonHuffmanCodec::Reset(const unsigned char* data, std::size_t size)
{
    // Looked up again for each strip, because DecodeRow replaces m_tree at the split row.
    m_tree = Table(m_treeNumber);
    // Only sets 0 and 3 have a follower for the split row.
    if (!m_tree || m_splitRow < 0 || (m_splitRow > 0 && m_treeNumber != 0 && m_treeNumber != 3)) {
        m_error = QStringLiteral("Huffman table set");
        return false;
    }
    m_bits.reset(data, size, false);
    m_vertical[0][0] = m_initial[0];
    m_vertical[0][1] = m_initial[1];
    m_vertical[1][0] = m_initial[2];
    m_vertical[1][1] = m_initial[3];
    m_rows = 0;
    m_failed = false;
    m_error.clear();
    return true;
}

// One call is one row: the row counter moves on and the horizontal predictors start again each
// time, so n must be the full row width. After a failure, further calls answer 0 until Reset.
int NikonHuffmanCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed || !m_tree)
        return 0;
    // The split row itself is the first one read with the following set. Reset lets only sets 0
    // and 3 get here, so the lookup gives set 1 or 4.
    if (m_splitRow != 0 && m_rows == m_splitRow)
        m_tree = Table(m_treeNumber + 1);
    ++m_rows;
    const int p = m_rows & 1;
    unsigned short h[2] = {0, 0};
    const int curveMax = int(m_curve.size()) - 1;
    const unsigned short* curve = m_curve.data();
    bool invalid = false;
    for (int col = 0; col < n; ++col) {
        const unsigned s = m_tree->Decode(m_bits, invalid);
        const int len = int(s & 15), shift = int(s >> 4);
        if (invalid || len < shift) {
            invalid = true;
            m_error = QStringLiteral("damaged Huffman code");
            m_endedEarly = m_bits.overrun(); // (a code read into the end is the end)
            m_failed = true;
            return col;
        }
        // A half step is added below the bits read before they are scaled: symbol 0x39 means
        // length 9 and shift 3, so 6 bits are read, and 100000 (32) gives (65 << 3) >> 1 = 260,
        // which is 32 x 8 + 4. With shift 0 the half step drops out again.
        std::uint32_t d = (((m_bits.bits(len - shift) << 1) + 1) << shift) >> 1;
        // A clear top bit means a negative difference: length 3, shift 0 and bits 010 give 2 - 8 +
        // 1 = -5. It wraps as an unsigned value, and the 16-bit sums below bring it back.
        if (len > 0 && (d & (1u << (len - 1))) == 0)
            d = d - (1u << len) + (shift == 0 ? 1u : 0u);
        else if (len == 0)
            d = 0;
        // Checked before the sums, so that a difference read past the end reaches neither the
        // predictors nor the output.
        if (m_bits.overrun()) {
            ranOut(QStringLiteral("compressed data ends early"));
            m_failed = true;
            return col;
        }
        if (col < 2)
            h[col] = m_vertical[p][col] = static_cast<unsigned short>(m_vertical[p][col] + d);
        else
            h[col & 1] = static_cast<unsigned short>(h[col & 1] + d);
        // Taken as signed, a sum that fell below zero (65531 is -5) reads curve entry 0, and one
        // beyond the curve reads its last entry. Only the index is limited; the predictor keeps
        // its value for the differences that follow.
        const int v = static_cast<short>(h[col & 1]);
        out[col] = curve[v < 0 ? 0 : std::min(v, curveMax)];
    }
    return n;
}

// ---- Pentax and Samsung ----

PentaxHuffmanCodec::PentaxHuffmanCodec(const std::vector<unsigned char>& counts,
                                       const std::vector<unsigned char>& symbols)
{
    // Any other number of counts leaves m_tree null, and Reset then refuses the strip.
    if (counts.size() == 16)
        m_tree = HuffmanTable::FromCounts(counts.data(), symbols.data(), symbols.size());
}

bool PentaxHuffmanCodec::Reset(const unsigned char* data, std::size_t size)
{
    if (!m_tree) {
        m_error = QStringLiteral("damaged Huffman table");
        return false;
    }
    m_bits.reset(data, size, false);
    m_vertical[0][0] = m_vertical[0][1] = m_vertical[1][0] = m_vertical[1][1] = 0;
    m_rows = 0;
    m_failed = false;
    m_error.clear();
    return true;
}

int PentaxHuffmanCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed || !m_tree)
        return 0;
    // Rows 0, 2, 4 share one vertical chain and rows 1, 3, 5 the other; m_rows goes up only after
    // a whole row.
    const int p = m_rows & 1;
    unsigned short h[2] = {0, 0};
    bool invalid = false;
    for (int col = 0; col < n; ++col) {
        const int t = int(m_tree->Decode(m_bits, invalid));
        // The symbol is the bit length of the difference, so one above 16 is refused before its
        // bits are asked for.
        if (invalid || t > 16) {
            m_error = QStringLiteral("damaged Huffman code");
            m_endedEarly = m_bits.overrun(); // (a code read into the end is the end)
            m_failed = true;
            return col;
        }
        const int d = ExtendDifference(m_bits.bits(t), t);
        if (m_bits.overrun()) {
            ranOut(QStringLiteral("compressed data ends early"));
            m_failed = true;
            return col;
        }
        if (col < 2)
            h[col] = m_vertical[p][col] = static_cast<unsigned short>(m_vertical[p][col] + d);
        else
            h[col & 1] = static_cast<unsigned short>(h[col & 1] + d);
        out[col] = h[col & 1];
    }
    ++m_rows;
    return n;
}

std::shared_ptr<HuffmanTable> SamsungHuffmanCodec::Table()
{
    return HuffmanTable::FromPairs({6, 0xD000, 5, 0xD800, 4, 0xF000, 4, 0xC000, 3, 0x0000, 2, 0x8000, 2, 0x4000, 3,
                                    0x2000, 4, 0xE000, 7, 0xD400, 8, 0xD600, 9, 0xD700, 10, 0xD780, 10, 0xD7C0});
}

// Passes a finished table to the base, in place of the counts and symbols the other constructor
// takes.
SamsungHuffmanCodec::SamsungHuffmanCodec() : PentaxHuffmanCodec(Table()) {}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
