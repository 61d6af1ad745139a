/*
 * Decodes two Huffman-coded, difference-predicted sample streams into 16-bit samples, handed out
 * in rows of whatever length the caller asks for. Each codec is constructed with its tables, then
 * needs Reset to attach the compressed data, then DecodeRow calls in stream order, because
 * predictors and bit position carry over from call to call. DecodeRow copies from an internal
 * buffer, one scanline in the first codec and one block of 64 samples in the second, and refills
 * it when it runs out. A failed refill is remembered, so later calls deliver nothing until the
 * next Reset. Out-of-range samples are only counted and do not stop decoding.
 */
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

// ---- CR2 ----

CanonHuffmanCodec::CanonHuffmanCodec(const std::vector<unsigned char>& dht, int initialPredictor, int width,
                                     int components, int srawCount)
    : m_initial(initialPredictor), m_width(width), m_components(components), m_sraw(srawCount)
{
    // The stream's precision: its first prediction is half its range.
    m_corruptDepth = 1;
    // Finds the smallest depth whose range covers twice the initial predictor. With 8192 the loop
    // stops at 14, since 1 << 14 is 16384. The shift is done in 64 bits so the doubled predictor
    // cannot overflow.
    while (m_corruptDepth < 31 && (std::int64_t(1) << m_corruptDepth) < 2 * std::int64_t(m_initial))
        ++m_corruptDepth;
    // The tables lie back to back, each as one byte that is not looked at, 16 counts, then as many
    // symbols as the counts add up to. Counts summing to 12 thus make a record of 29 bytes.
    std::size_t pos = 0;
    while (pos < dht.size()) {
        if (dht.size() - pos < 17) {
            m_error = QStringLiteral("damaged Huffman table");
            return;
        }
        std::size_t count = 0;
        for (int i = 0; i < 16; ++i)
            count += dht[pos + 1 + std::size_t(i)];
        // The test above guarantees at least 17 bytes here, so the unsigned subtraction cannot
        // wrap.
        if (dht.size() - pos - 17 < count) {
            m_error = QStringLiteral("damaged Huffman table");
            return;
        }
        auto table = HuffmanTable::FromCounts(dht.data() + pos + 1, dht.data() + pos + 17, count);
        if (!table) {
            m_error = QStringLiteral("damaged Huffman table");
            return;
        }
        m_tables.push_back(std::move(table));
        pos += 17 + count;
    }
    // The product is formed in 64 bits, so a huge width is rejected here instead of overflowing;
    // it later becomes the size of the scanline buffer.
    if (m_width < 1 || m_components < 1 || m_components > 6 || m_sraw < 0 || m_sraw > 5 ||
        std::int64_t(m_width) * m_components > (1 << 24)) {
        m_error = QStringLiteral("JPEG frame values");
        return;
    }
    for (int c = 0; c < m_components; ++c) {
        // Components 0 to m_sraw share the first table and the rest use the second. With m_sraw 1
        // and four components, 0 and 1 take the first table, 2 and 3 the second.
        const std::size_t t = c <= m_sraw ? 0 : 1;
        if (t >= m_tables.size()) {
            m_error = QStringLiteral("JPEG component without Huffman table");
            return;
        }
        // A borrowed pointer: m_tables owns the table and must keep it as long as the codec
        // decodes.
        m_componentTable[c] = m_tables[t].get();
    }
    // Reached only when every check above has passed; Reset and DecodeRow refuse to work without
    // it.
    m_valid = true;
}

bool CanonHuffmanCodec::Reset(const unsigned char* data, std::size_t size)
{
    if (!m_valid)
        return false;
    m_corruptSamples = 0;
    m_bits.reset(data, size, true);
    m_last.assign(std::size_t(m_components), 0);
    m_firstColumn.assign(std::size_t(m_components), m_initial);
    m_scanline.assign(std::size_t(m_width) * std::size_t(m_components), 0);
    // Marks the buffer as used up, so the first DecodeRow call decodes a scanline before copying
    // anything.
    m_position = m_scanline.size();
    m_failed = false;
    m_error.clear();
    return true;
}

// Decodes one scanline of m_width groups of m_components samples into m_scanline. On failure
// m_position is left at the end of the buffer, so no part of the broken line is handed out.
bool CanonHuffmanCodec::readScanline()
{
    bool invalid = false;
    int luma = 0;
    const int components = m_components;
    int* last = m_last.data();
    unsigned short* line = m_scanline.data();
    for (std::size_t pos = 0; pos < m_scanline.size(); pos += std::size_t(components)) {
        for (int c = 0; c < components; ++c) {
            const int t = int(m_componentTable[c]->Decode(m_bits, invalid));
            // The decoded symbol is the bit length of the difference that follows; more than 16
            // bits is treated as a damaged code.
            if (t > 16) {
                invalid = true;
                break;
            }
            const int d = ExtendDifference(m_bits.bits(t), t);
            // Picks one of three predictions. With m_sraw above 0, components up to m_sraw follow
            // the luma sample decoded just before, even across groups. Other samples follow the
            // same component of the previous group. The first group has no left neighbour and
            // follows the first column of the line above: from 8192, differences of 5 and then -2
            // on two lines give 8197 and 8195.
            if (m_sraw > 0 && c <= m_sraw && (c > 0 || pos > 0))
                last[c] = luma + d;
            else if (pos > 0)
                last[c] += d;
            else
                last[c] = m_firstColumn[std::size_t(c)] += d;
            // A sample beyond the stream's precision: the data are damaged
            // (counted, and kept as decoded).
            if (last[c] < 0 || last[c] >= 2 * m_initial)
                ++m_corruptSamples;
            line[pos + std::size_t(c)] = static_cast<unsigned short>(last[c] & 0xFFFF);
            // Takes the stored 16-bit value, not the unmasked sum, as the next luma prediction. It
            // is set in component 0 of the first group before anything reads it.
            if (c <= m_sraw)
                luma = line[pos + std::size_t(c)];
        }
        // The inner break leaves only the component loop, so the outer loop has to stop too.
        if (invalid)
            break;
    }
    // Overrun is tested once per line. That is enough because the reader supplies zeros past the
    // end, so the loop above still finishes.
    if (invalid || m_bits.overrun()) {
        m_error = invalid ? QStringLiteral("damaged Huffman code") : QStringLiteral("compressed data ends early");
        m_endedEarly = m_bits.overrun(); // (a code read into the end is the end)
        return false;
    }
    m_position = 0;
    return true;
}

// Returns the number of samples written, which is below n only on failure. Rows need not match
// scanlines: with 400 samples buffered, rows of 300 take 300, then 100 plus 200 from the next
// scanline.
int CanonHuffmanCodec::DecodeRow(unsigned short* out, int n)
{
    if (!m_valid || m_failed)
        return 0;
    int done = 0;
    while (done < n) {
        if (m_position >= m_scanline.size() && !readScanline()) {
            m_failed = true;
            return done;
        }
        const int take = int(std::min<std::size_t>(std::size_t(n - done), m_scanline.size() - m_position));
        std::copy_n(m_scanline.data() + m_position, take, out + done);
        m_position += std::size_t(take);
        done += take;
    }
    return done;
}

// ---- CRW ----

namespace {

// Each count row holds 16 entries that add up to the length of the matching symbol row, 13 here
// and 162 for the second pair. The constructor passes these totals as literals, so the two must
// change together.
const unsigned char kFirstCounts[3][16] = {
    {0, 1, 4, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {0, 2, 2, 3, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 6, 3, 1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}};
const unsigned char kFirstSymbols[3][13] = {
    {0x04, 0x03, 0x05, 0x06, 0x02, 0x07, 0x01, 0x08, 0x09, 0x00, 0x0A, 0x0B, 0xFF},
    {0x03, 0x02, 0x04, 0x01, 0x05, 0x00, 0x06, 0x07, 0x09, 0x08, 0x0A, 0x0B, 0xFF},
    {0x06, 0x05, 0x07, 0x04, 0x08, 0x03, 0x09, 0x02, 0x00, 0x0A, 0x01, 0x0B, 0xFF}};
const unsigned char kSecondCounts[3][16] = {
    {0, 2, 2, 2, 1, 4, 2, 1, 2, 5, 1, 1, 0, 0, 0, 139},
    {0, 2, 2, 1, 4, 1, 4, 1, 3, 3, 1, 0, 0, 0, 0, 140},
    {0, 0, 6, 2, 1, 3, 3, 2, 5, 1, 2, 2, 8, 10, 0, 117}};
const unsigned char kSecondSymbols[3][162] = {
    {0x03, 0x04, 0x02, 0x05, 0x01, 0x06, 0x07, 0x08, 0x12, 0x13, 0x11, 0x14, 0x09, 0x15, 0x22, 0x00, 0x21, 0x16,
     0x0A, 0xF0, 0x23, 0x17, 0x24, 0x31, 0x32, 0x18, 0x19, 0x33, 0x25, 0x41, 0x34, 0x42, 0x35, 0x51, 0x36, 0x37,
     0x38, 0x29, 0x79, 0x26, 0x1A, 0x39, 0x56, 0x57, 0x28, 0x27, 0x52, 0x55, 0x58, 0x43, 0x76, 0x59, 0x77, 0x54,
     0x61, 0xF9, 0x71, 0x78, 0x75, 0x96, 0x97, 0x49, 0xB7, 0x53, 0xD7, 0x74, 0xB6, 0x98, 0x47, 0x48, 0x95, 0x69,
     0x99, 0x91, 0xFA, 0xB8, 0x68, 0xB5, 0xB9, 0xD6, 0xF7, 0xD8, 0x67, 0x46, 0x45, 0x94, 0x89, 0xF8, 0x81, 0xD5,
     0xF6, 0xB4, 0x88, 0xB1, 0x2A, 0x44, 0x72, 0xD9, 0x87, 0x66, 0xD4, 0xF5, 0x3A, 0xA7, 0x73, 0xA9, 0xA8, 0x86,
     0x62, 0xC7, 0x65, 0xC8, 0xC9, 0xA1, 0xF4, 0xD1, 0xE9, 0x5A, 0x92, 0x85, 0xA6, 0xE7, 0x93, 0xE8, 0xC1, 0xC6,
     0x7A, 0x64, 0xE1, 0x4A, 0x6A, 0xE6, 0xB3, 0xF1, 0xD3, 0xA5, 0x8A, 0xB2, 0x9A, 0xBA, 0x84, 0xA4, 0x63, 0xE5,
     0xC5, 0xF3, 0xD2, 0xC4, 0x82, 0xAA, 0xDA, 0xE4, 0xF2, 0xCA, 0x83, 0xA3, 0xA2, 0xC3, 0xEA, 0xC2, 0xE2, 0xE3},
    {0x02, 0x03, 0x01, 0x04, 0x05, 0x12, 0x11, 0x06, 0x13, 0x07, 0x08, 0x14, 0x22, 0x09, 0x21, 0x00, 0x23, 0x15,
     0x31, 0x32, 0x0A, 0x16, 0xF0, 0x24, 0x33, 0x41, 0x42, 0x19, 0x17, 0x25, 0x18, 0x51, 0x34, 0x43, 0x52, 0x29,
     0x35, 0x61, 0x39, 0x71, 0x62, 0x36, 0x53, 0x26, 0x38, 0x1A, 0x37, 0x81, 0x27, 0x91, 0x79, 0x55, 0x45, 0x28,
     0x72, 0x59, 0xA1, 0xB1, 0x44, 0x69, 0x54, 0x58, 0xD1, 0xFA, 0x57, 0xE1, 0xF1, 0xB9, 0x49, 0x47, 0x63, 0x6A,
     0xF9, 0x56, 0x46, 0xA8, 0x2A, 0x4A, 0x78, 0x99, 0x3A, 0x75, 0x74, 0x86, 0x65, 0xC1, 0x76, 0xB6, 0x96, 0xD6,
     0x89, 0x85, 0xC9, 0xF5, 0x95, 0xB4, 0xC7, 0xF7, 0x8A, 0x97, 0xB8, 0x73, 0xB7, 0xD8, 0xD9, 0x87, 0xA7, 0x7A,
     0x48, 0x82, 0x84, 0xEA, 0xF4, 0xA6, 0xC5, 0x5A, 0x94, 0xA4, 0xC6, 0x92, 0xC3, 0x68, 0xB5, 0xC8, 0xE4, 0xE5,
     0xE6, 0xE9, 0xA2, 0xA3, 0xE3, 0xC2, 0x66, 0x67, 0x93, 0xAA, 0xD4, 0xD5, 0xE7, 0xF8, 0x88, 0x9A, 0xD7, 0x77,
     0xC4, 0x64, 0xE2, 0x98, 0xA5, 0xCA, 0xDA, 0xE8, 0xF3, 0xF6, 0xA9, 0xB2, 0xB3, 0xF2, 0xD2, 0x83, 0xBA, 0xD3},
    {0x04, 0x05, 0x03, 0x06, 0x02, 0x07, 0x01, 0x08, 0x09, 0x12, 0x13, 0x14, 0x11, 0x15, 0x0A, 0x16, 0x17, 0xF0,
     0x00, 0x22, 0x21, 0x18, 0x23, 0x19, 0x24, 0x32, 0x31, 0x25, 0x33, 0x38, 0x37, 0x34, 0x35, 0x36, 0x39, 0x79,
     0x57, 0x58, 0x59, 0x28, 0x56, 0x78, 0x27, 0x41, 0x29, 0x77, 0x26, 0x42, 0x76, 0x99, 0x1A, 0x55, 0x98, 0x97,
     0xF9, 0x48, 0x54, 0x96, 0x89, 0x47, 0xB7, 0x49, 0xFA, 0x75, 0x68, 0xB6, 0x67, 0x69, 0xB9, 0xB8, 0xD8, 0x52,
     0xD7, 0x88, 0xB5, 0x74, 0x51, 0x46, 0xD9, 0xF8, 0x3A, 0xD6, 0x87, 0x45, 0x7A, 0x95, 0xD5, 0xF6, 0x86, 0xB4,
     0xA9, 0x94, 0x53, 0x2A, 0xA8, 0x43, 0xF5, 0xF7, 0xD4, 0x66, 0xA7, 0x5A, 0x44, 0x8A, 0xC9, 0xE8, 0xC8, 0xE7,
     0x9A, 0x6A, 0x73, 0x4A, 0x61, 0xC7, 0xF4, 0xC6, 0x65, 0xE9, 0x72, 0xE6, 0x71, 0x91, 0x93, 0xA6, 0xDA, 0x92,
     0x85, 0x62, 0xF3, 0xC5, 0xB2, 0xA4, 0x84, 0xBA, 0x64, 0xA5, 0xB3, 0xD2, 0x81, 0xE5, 0xD3, 0xAA, 0xC4, 0xCA,
     0xF2, 0xB1, 0xE4, 0xD1, 0x83, 0x63, 0xEA, 0xC3, 0xE2, 0x82, 0xF1, 0xA3, 0xC2, 0xA1, 0xC1, 0xE3, 0xA2, 0xE1}};

} // namespace

CrwHuffmanCodec::TableSet CrwHuffmanCodec::Tables(int t)
{
    // Out-of-range numbers are clamped, not refused: -1 selects the first set and 7 the last. The
    // constructor clamps in the same way, so both agree on the set.
    t = std::min(std::max(t, 0), 2);
    return {kFirstCounts[t], kFirstSymbols[t], kSecondCounts[t], kSecondSymbols[t]};
}

CrwHuffmanCodec::CrwHuffmanCodec(int width, int table) : m_width(width)
{
    m_corruptDepth = 10;
    const int t = std::min(std::max(table, 0), 2);
    // Nothing is reported from here if a table cannot be built; DecodeRow checks both pointers,
    // and Reset checks the width.
    m_first = HuffmanTable::FromCounts(kFirstCounts[t], kFirstSymbols[t], 13);
    m_second = HuffmanTable::FromCounts(kSecondCounts[t], kSecondSymbols[t], 162);
}

bool CrwHuffmanCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_corruptSamples = 0;
    if (m_width < 1) {
        m_error = QStringLiteral("image width");
        return false;
    }
    m_bits.reset(data, size, true);
    m_dcCarry = 0;
    m_base[0] = m_base[1] = 512;
    // 64 means the block is used up, which forces decodeBlock on the first DecodeRow call.
    m_blockPosition = 64;
    m_sampleCounter = 0;
    // Reset detaches the low bits, so SetLowBits has to be called after it, not before.
    m_lowBits = nullptr;
    m_lowBitsSize = m_lowBitsPos = 0;
    m_failed = false;
    m_error.clear();
    return true;
}

// Keeps only the pointer, so the caller's buffer must outlive the decoding. With null data the
// samples stay at 10 bits; otherwise each gains two low bits.
void CrwHuffmanCodec::SetLowBits(const unsigned char* data, std::size_t size, bool lowPairFirst)
{
    m_lowPairFirst = lowPairFirst;
    m_lowBits = data;
    m_lowBitsSize = data ? size : 0;
    m_lowBitsPos = 0;
}

// Fills m_block with the next 64 samples: first the sparse differences, then the running sums,
// then the optional low bits. Both inputs are checked before any predictor changes.
bool CrwHuffmanCodec::decodeBlock()
{
    int diff[64] = {};
    bool invalid = false;
    for (int i = 0; i < 64; ++i) {
        const unsigned symbol = (i == 0 ? m_first : m_second)->Decode(m_bits, invalid);
        if (invalid)
            break;
        // After the first position a zero symbol ends the block and the remaining differences stay
        // 0. At position 0 it only means a first difference of 0.
        if (symbol == 0 && i > 0)
            break;
        // This symbol must be caught before it is split below: it reads no extra bits and leaves a
        // single difference at 0.
        if (symbol == 0xFF)
            continue;
        // The high four bits skip positions and the low four give the bit length. Symbol 0x23 at
        // position 1 moves to 3 and reads three bits.
        i += int(symbol >> 4);
        const int length = int(symbol & 15);
        if (length > 0) {
            // The bits are consumed even if the skip went past position 63, which keeps the stream
            // in step; only the store is suppressed.
            const int d = ExtendDifference(m_bits.bits(length), length);
            if (i <= 63)
                diff[i] = d;
        }
    }
    if (invalid || m_bits.overrun()) {
        m_error = invalid ? QStringLiteral("damaged Huffman code") : QStringLiteral("compressed data ends early");
        m_endedEarly = m_bits.overrun(); // (a code read into the end is the end)
        return false;
    }
    // A block needs 16 bytes, 64 samples of two bits each. The position advances only after this
    // test, so the subtraction cannot wrap.
    if (m_lowBits && m_lowBitsSize - m_lowBitsPos < 16) {
        m_error = QStringLiteral("low bits end early");
        return false;
    }
    // The first difference is itself coded relative to that of the previous block: a carry of 5
    // and a decoded -2 give 3. The carry runs on across row starts.
    diff[0] += m_dcCarry;
    m_dcCarry = diff[0];
    const std::uint64_t width = std::uint64_t(m_width);
    for (int k = 0; k < 64; ++k) {
        // Rows may begin in the middle of a block, so samples are counted over the whole stream
        // and both predictors restart at each multiple of the width.
        if (m_sampleCounter++ % width == 0)
            m_base[0] = m_base[1] = 512;
        // Even and odd positions keep separate sums. After a restart, differences 3, -1, 2 give
        // 515, 511, 517.
        m_base[k & 1] += diff[k];
        m_block[k] = static_cast<unsigned short>(m_base[k & 1] & 0xFFFF);
        // The blocks hold 10-bit samples: one beyond is damaged data
        // (counted, and kept as decoded).
        if (m_block[k] >> 10)
            ++m_corruptSamples;
    }
    if (m_lowBits) {
        const unsigned char* low = m_lowBits + m_lowBitsPos;
        for (int k = 0; k < 64; ++k) {
            // Each byte serves four samples. For k = 5 it is byte 1, shifted by 2 when the low
            // pair comes first and by 4 otherwise. A sample of 515 with low bits 2 becomes 2062.
            const int shift = m_lowPairFirst ? 2 * (k & 3) : 6 - 2 * (k & 3);
            m_block[k] = static_cast<unsigned short>((m_block[k] << 2) | ((low[k >> 2] >> shift) & 3));
        }
        m_lowBitsPos += 16;
    }
    m_blockPosition = 0;
    return true;
}

// Same contract as the scanline codec: a short count means failure, and samples already copied
// from earlier blocks remain valid in out.
int CrwHuffmanCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed || !m_first || !m_second)
        return 0;
    int done = 0;
    while (done < n) {
        if (m_blockPosition == 64 && !decodeBlock()) {
            m_failed = true;
            return done;
        }
        const int take = std::min(n - done, 64 - m_blockPosition);
        std::copy_n(m_block + m_blockPosition, take, out + done);
        m_blockPosition += take;
        done += take;
    }
    return done;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
