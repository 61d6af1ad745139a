// Panasonic's block codec and Sony's 8-bit curve blocks: no Huffman codes,
// fixed-size blocks read straight from the data.
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {
constexpr std::size_t kPanasonicBlock = 16384;
}

PanasonicCodec::PanasonicCodec(unsigned loadSplit) : m_split(loadSplit), m_block(kPanasonicBlock + 1, 0) {}

bool PanasonicCodec::Reset(const unsigned char* data, std::size_t size)
{
    if (m_split > kPanasonicBlock) {
        m_error = QStringLiteral("block split");
        return false;
    }
    m_data = data;
    m_size = data ? size : 0;
    m_pos = 0;
    m_bitPosition = 0;
    std::fill(m_block.begin(), m_block.end(), 0);
    m_failed = false;
    m_error.clear();
    return true;
}

// A block is read whole: its later part first (to the split), then the
// part before it.
bool PanasonicCodec::loadBlock()
{
    if (m_size - m_pos < kPanasonicBlock)
        return false;
    std::copy_n(m_data + m_pos, kPanasonicBlock - m_split, m_block.data() + m_split);
    std::copy_n(m_data + m_pos + (kPanasonicBlock - m_split), m_split, m_block.data());
    m_pos += kPanasonicBlock;
    return true;
}

// The bits run backwards through the block (bit position falling from the
// top, byte order swapped in 16-byte units); the last byte of the block
// reads the zero byte after it.
inline unsigned PanasonicCodec::bits(unsigned n)
{
    m_bitPosition = (m_bitPosition - n) & 0x1FFFF;
    const unsigned byte = (m_bitPosition >> 3) ^ 0x3FF0;
    return ((m_block[byte] | unsigned(m_block[byte + 1]) << 8) >> (m_bitPosition & 7)) & ((1u << n) - 1);
}

int PanasonicCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed)
        return 0;
    int pred[2] = {0, 0}, nonZero[2] = {0, 0};
    unsigned shift = 0;
    // Every sample takes at most 2 + 8 + 4 bits; a block is loaded when the
    // position has come round to 0 before a sample's reads start.
    for (int i = 0, j = 0; i < n; ++i, ++j) {
        if (j == 14)
            j = 0;
        if (j == 0)
            pred[0] = pred[1] = nonZero[0] = nonZero[1] = 0;
        auto take = [&](unsigned count) -> unsigned {
            if (m_bitPosition == 0 && !loadBlock())
                return ~0u;
            return bits(count);
        };
        if (j % 3 == 2) {
            const unsigned code = take(2);
            if (code == ~0u)
                goto shortData;
            shift = 4u >> (3 - code);
        }
        {
            const int k = j & 1;
            if (nonZero[k]) {
                const unsigned v = take(8);
                if (v == ~0u)
                    goto shortData;
                if (v) {
                    pred[k] -= 0x80 << shift;
                    if (pred[k] < 0 || shift == 4)
                        pred[k] &= (1 << shift) - 1;
                    pred[k] += int(v << shift);
                }
            } else {
                const unsigned lead = take(8);
                if (lead == ~0u)
                    goto shortData;
                nonZero[k] = int(lead);
                if (lead || j > 11) {
                    const unsigned low = take(4);
                    if (low == ~0u)
                        goto shortData;
                    pred[k] = int(lead << 4 | low);
                }
            }
        }
        out[i] = static_cast<unsigned short>(pred[i & 1] & 0xFFFF);
        continue;
    shortData:
        ranOut(QStringLiteral("compressed data ends early"));
        m_failed = true;
        return i;
    }
    return n;
}

// ---- Sony 8-bit ----

Sony8BitCodec::Sony8BitCodec(const std::vector<unsigned>& knots)
{
    if (knots.size() > 5) {
        m_curve.reserve(4096);
        m_curve.push_back(0);
        unsigned a = 0;
        for (int s = 0; s < 5 && m_curve.size() < 4096; ++s) {
            const unsigned from = std::min(knots[std::size_t(s)], 4095u);
            const unsigned to = std::min(knots[std::size_t(s) + 1], 4095u);
            for (unsigned k = from; k < to && m_curve.size() < 4096; ++k) {
                a += 1u << s;
                m_curve.push_back(static_cast<unsigned short>(a));
            }
        }
        // Knots that end below 4095 (or fall): the last value repeats.
        m_curve.resize(4096, m_curve.back());
    } else {
        m_curve.resize(4096);
        for (int i = 0; i < 4096; ++i)
            m_curve[std::size_t(i)] = static_cast<unsigned short>(i);
    }
}

bool Sony8BitCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_data = data;
    m_size = data ? size : 0;
    m_pos = 0;
    m_failed = false;
    m_error.clear();
    return true;
}

int Sony8BitCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed)
        return 0;
    const unsigned short* curve = m_curve.data();
    int col = 0;
    while (col < n - 30) {
        if (m_size - m_pos < 16) {
            ranOut(QStringLiteral("compressed data ends early"));
            m_failed = true;
            return col & ~1;
        }
        // 128 bits, least significant first.
        const unsigned char* b = m_data + m_pos;
        std::uint64_t lo = 0, hi = 0;
        for (int k = 7; k >= 0; --k) {
            lo = lo << 8 | b[k];
            hi = hi << 8 | b[8 + k];
        }
        auto field = [&](int at, int count) -> unsigned {
            const std::uint64_t v = at >= 64 ? hi >> (at - 64)
                                             : (lo >> at) | (at + count > 64 ? hi << (64 - at) : 0);
            return unsigned(v & ((1u << count) - 1));
        };
        const unsigned max = field(0, 11), min = field(11, 11), maxPos = field(22, 4), minPos = field(26, 4);
        if (maxPos == minPos) {
            m_error = QStringLiteral("damaged block");
            m_failed = true;
            return col & ~1;
        }
        int shift = 4;
        const int range = int(max) - int(min);
        for (int s = 0; s < 4; ++s)
            if ((0x80 << s) > range) {
                shift = s;
                break;
            }
        int at = 30;
        for (unsigned i = 0; i < 16; ++i) {
            unsigned index;
            if (i == maxPos)
                index = max * 2;
            else if (i == minPos)
                index = min * 2;
            else {
                index = std::min(((field(at, 7) << shift) + min) * 2, 4095u);
                at += 7;
            }
            out[col + 2 * int(i)] = static_cast<unsigned short>(curve[index] >> 1);
        }
        m_pos += 16;
        col += (col & 1) ? 31 : 1;
    }
    // Blocks cover 32 samples at a time: a rest shorter than that is not
    // coded and is not reported as delivered.
    if (col < n)
        m_error = QStringLiteral("row length not a whole number of blocks");
    return col;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
