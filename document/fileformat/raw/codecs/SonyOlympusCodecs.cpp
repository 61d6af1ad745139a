// Olympus and Sony Huffman rows; both trees are walked with a 1 bit taking
// the zero branch (complemented canonical codes).
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <algorithm>
#include <cstdlib>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

OlympusHuffmanCodec::OlympusHuffmanCodec(int width) : m_width(width)
{
    // One code for each length from 1 to 11 and two of length 12, so short codes stand for small
    // high parts. Symbol 12 is the escape handled in DecodeRow.
    const unsigned char counts[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0};
    const unsigned char symbols[13] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    m_tree = HuffmanTable::FromCounts(counts, symbols, 13, true);
}

bool OlympusHuffmanCodec::Reset(const unsigned char* data, std::size_t size)
{
    // Checked before the row buffers are allocated. On failure they stay empty, which makes
    // DecodeRow return 0.
    if (m_width < 2 || m_width > (1 << 20)) {
        m_error = QStringLiteral("image width");
        return false;
    }
    m_bits.reset(data, size, false);
    m_twoUp.assign(std::size_t(m_width), 0);
    m_oneUp.assign(std::size_t(m_width), 0);
    m_failed = false;
    m_error.clear();
    return true;
}

// A failure in an earlier strip persists here; only Reset clears it.
bool OlympusHuffmanCodec::Continue(const unsigned char* data, std::size_t size)
{
    if (m_twoUp.empty())
        return Reset(data, size);
    m_bits.reset(data, size, false);
    return !m_failed;
}

int OlympusHuffmanCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed || m_twoUp.empty())
        return 0;
    // The end of the row writes up[n - 2], so n must be at least 2, and the row buffers hold only
    // m_width samples.
    if (n < 2 || n > m_width) {
        m_error = QStringLiteral("line length");
        m_failed = true;
        return 0;
    }
    // The adaptive state starts over on each row and is kept apart for even and odd columns.
    int magnitude[2] = {0, 0}, average[2] = {0, 0}, smallRun[2] = {0, 0};
    unsigned short* up = m_twoUp.data();
    bool invalid = false;
    for (int col = 0; col < n; ++col) {
        const int p = col & 1;
        const int i = smallRun[p] < 3 ? 2 : 0;
        int nbits = 2 + i;
        // Widens the low part until the last magnitude shifted by nbits + i is 0, up to 16. A
        // magnitude of 100 with i = 2 gives 5 bits, as 100 >> 7 is 0.
        while (nbits < 16 && (unsigned(magnitude[p]) & 0xFFFF) >> (nbits + i))
            ++nbits;
        const unsigned s = m_bits.bits(3);
        const int low = int(s & 3);
        const int sign = (s & 4) ? -1 : 0;
        int high = int(m_tree->Decode(m_bits, invalid));
        // The escape carries the high part as plain bits, the last of which is dropped.
        if (high == 12)
            high = int(m_bits.bits(16 - nbits) >> 1);
        magnitude[p] = (high << nbits) | int(m_bits.bits(nbits));
        if (invalid || m_bits.overrun()) {
            m_error = invalid ? QStringLiteral("damaged Huffman code") : QStringLiteral("compressed data ends early");
        m_endedEarly = m_bits.overrun(); // (a code read into the end is the end)
            m_failed = true;
            return col;
        }
        // A sign of -1 complements the magnitude, so 5 becomes -6; a sign of 0 leaves it.
        const int diff = (magnitude[p] ^ sign) + average[p];
        average[p] = (diff * 3 + average[p]) >> 5;
        smallRun[p] = magnitude[p] <= 16 ? smallRun[p] + 1 : 0;
        int pred;
        if (col < 2) {
            pred = up[col];
        } else {
            const int w = out[col - 2], north = up[col], nw = up[col - 2];
            // If nw lies strictly between its neighbours, the slope is continued when steep and
            // averaged when gentle: w = 100, nw = 110, north = 150 predicts 140, but north = 120
            // predicts 110.
            if ((w < nw && nw < north) || (north < nw && nw < w)) {
                if (std::abs(w - nw) > 32 || std::abs(north - nw) > 32)
                    pred = w + north - nw;
                else
                    pred = (w + north) >> 1;
            } else {
                pred = std::abs(w - nw) > std::abs(north - nw) ? w : north;
            }
            // The row above is overwritten in place, two columns late, because up[col - 2] is
            // still needed as nw until here.
            up[col - 2] = out[col - 2];
        }
        out[col] = static_cast<unsigned short>((diff * 4 + low + pred) & 0xFFFF);
    }
    up[n - 2] = out[n - 2];
    up[n - 1] = out[n - 1];
    // m_twoUp now holds this row. The swap makes it m_oneUp and brings back the row before it,
    // which is two above the next.
    std::swap(m_twoUp, m_oneUp);
    return n;
}

SonyHuffmanCodec::SonyHuffmanCodec()
{
    const unsigned char counts[16] = {0, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 0};
    const unsigned char symbols[18] = {1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    m_tree = HuffmanTable::FromCounts(counts, symbols, 18, true);
    // Matches the shift by 12 in DecodeRow's range test.
    m_corruptDepth = 12;
}

bool SonyHuffmanCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_bits.reset(data, size, false);
    m_sum = 0;
    m_failed = false;
    m_error.clear();
    return true;
}

int SonyHuffmanCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed)
        return 0;
    if (n < 0 || (n & 1)) {
        // The even walk of an odd line would end past it, leaving the odd
        // positions unwritten.
        m_error = QStringLiteral("line length");
        m_failed = true;
        return 0;
    }
    bool invalid = false;
    // Unsigned, so that a damaged stream wraps instead of overflowing a signed int. The sum runs
    // on from the last even position to the first odd one, and through m_sum into the next row.
    std::uint32_t sum = std::uint32_t(m_sum);
    for (int pass = 0; pass < 2; ++pass) {
        for (int x = pass; x < n; x += 2) {
            const int t = int(m_tree->Decode(m_bits, invalid));
            sum += std::uint32_t(ExtendDifference(m_bits.bits(t), t));
            // Tested before the store, so the sample at x is not written. In the first pass only
            // position 0 is gapless; in the second everything below x is filled.
            if (invalid || m_bits.overrun()) {
                m_error =
                    invalid ? QStringLiteral("damaged Huffman code") : QStringLiteral("compressed data ends early");
                m_endedEarly = m_bits.overrun(); // (a code read into the end is the end)
                m_failed = true;
                // The whole leading part: the odd positions come last.
                return pass == 0 ? (x > 0 ? 1 : 0) : x;
            }
            // A sum beyond the 12 bits of the samples (negative ones
            // included): a damaged stream decoded on, counted and kept.
            if ((std::int32_t(sum) >> 12) != 0)
                ++m_corruptSamples;
            out[x] = static_cast<unsigned short>(sum & 0xFFFF);
        }
    }
    m_sum = int(sum);
    return n;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
