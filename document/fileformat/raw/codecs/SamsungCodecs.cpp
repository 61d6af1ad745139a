// Samsung's block codecs: rows of groups of 16 samples with variable-length
// differences, predicted from the left or from the rows above. Each row is
// a bit stream of its own, in 32-bit words of the file's byte order.
#include "document/fileformat/raw/codecs/VendorCodecs.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

// An i-bit two's-complement value (i = 0 gives 0).
inline int Signed(std::uint32_t v, int i)
{
    // Without this case the shift by i - 1 below would be a shift by -1, which is undefined.
    if (i == 0)
        return 0;
    // The subtraction runs in 64 bits because i may be 32, and 1 << 32 does not fit an int. For v
    // = 6 and i = 3 the sign bit is set and the result is 6 - 8 = -2.
    return (v >> (i - 1)) & 1 ? int(std::int64_t(v) - (std::int64_t(1) << i)) : int(v);
}

// Where the row's word reader stands after `bits` bits: whole words taken.
inline std::size_t WordsEnd(std::size_t rowStart, std::size_t bits) { return rowStart + 4 * ((bits + 31) / 32); }

// An entry of a row above; outside it (or before two rows exist) the
// nearest sample, or `fallback` for an empty row.
inline int Above(const std::vector<unsigned short>& row, long index, int fallback)
{
    if (row.empty())
        return fallback;
    return row[std::size_t(std::min<long>(std::max<long>(index, 0), long(row.size()) - 1))];
}

} // namespace

bool SamsungCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_data = data;
    m_size = data ? size : 0;
    m_rowStart = 0;
    m_rows = 0;
    m_previous.clear();
    m_older.clear();
    m_failed = false;
    m_error.clear();
    return true;
}

// A refused offset leaves the old row start in place and does not set m_failed, so decoding can
// still go on from there.
bool SamsungCodec::SetRowOffset(std::size_t offset)
{
    if (offset >= m_size) {
        m_error = QStringLiteral("row offset");
        return false;
    }
    m_rowStart = offset;
    return true;
}

// Delivers all n samples or none: damage returns 0 even when earlier groups have already written
// to out, and m_failed then blocks further rows until Reset.
int SamsungCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed || n <= 0)
        return 0;
    m_bits.reset(m_data + m_rowStart, m_size - m_rowStart, m_bigEndian ? BitReader::Plain : BitReader::Words32LE);
    int len[4];
    // The lengths start over on each row and are then only adjusted, so they carry from group to
    // group. Entries 0 and 1 serve the two halves of the even positions, 2 and 3 those of the odd
    // ones.
    std::fill_n(len, 4, m_rows < 2 ? 7 : 4);
    for (int g = 0; g < n; g += 16) {
        const bool up = m_bits.bit() != 0;
        int op[4];
        for (int& o : op)
            o = int(m_bits.bits(2));
        for (int k = 0; k < 4; ++k) {
            if (op[k] == 1)
                ++len[k];
            else if (op[k] == 2)
                --len[k];
            else if (op[k] == 3)
                len[k] = int(m_bits.bits(4));
            // Steps of one can take a length below 0, so this check must come before the length is
            // used as a bit count and a shift.
            if (len[k] < 0 || len[k] > 32) {
                m_error = QStringLiteral("damaged difference length");
                m_failed = true;
                return 0;
            }
        }
        for (int c = 0; c < 16; c += 2) { // even positions
            const int i = len[c < 8 ? 0 : 1];
            // Groups are coded whole, so the bits are taken even for positions past n. With n = 20
            // the second group still uses up 16 differences and stores 4.
            const int d = Signed(m_bits.bits(i), i);
            if (g + c < n) {
                const int pred = up ? Above(m_previous, g + c, 128) : g > 0 ? out[g - 2] : 128;
                out[g + c] = static_cast<unsigned short>(pred + d);
            }
        }
        for (int c = 1; c < 16; c += 2) { // odd positions
            const int i = len[c < 8 ? 2 : 3];
            const int d = Signed(m_bits.bits(i), i);
            if (g + c < n) {
                // Odd positions look two rows up where even ones look one row up. From the left,
                // all eight share the last odd sample of the group before.
                const int pred = up ? Above(m_older, g + c, 128) : g > 0 ? out[g - 1] : 128;
                out[g + c] = static_cast<unsigned short>(pred + d);
            }
        }
        if (m_bits.overrun()) {
            ranOut(QStringLiteral("compressed data ends early"));
            m_failed = true;
            return 0;
        }
    }
    // The swap leaves the oldest row in m_previous, where assign overwrites it. Failed rows return
    // earlier and never enter this history.
    std::swap(m_older, m_previous);
    m_previous.assign(out, out + n);
    ++m_rows;
    // The bit position counts from this row's start: 70 bits take three words, so the next row
    // starts 12 bytes on. The limit keeps m_size - m_rowStart from wrapping.
    m_rowStart = std::min(WordsEnd(m_rowStart, m_bits.bitPosition()), m_size);
    return n;
}

// ---- the second scheme ----

bool SamsungCodec5::Reset(const unsigned char* data, std::size_t size)
{
    m_data = data;
    m_size = data ? size : 0;
    m_rows = 0;
    m_previous.clear();
    m_older.clear();
    m_oldest.clear();
    m_failed = false;
    m_error.clear();
    // Must come before the header bytes are read; the rows start right after these 16 bytes.
    if (m_size < 16) {
        m_error = QStringLiteral("stream header");
        return false;
    }
    m_options = data[9];
    m_initial = m_bigEndian ? data[12] << 8 | data[13] : data[12] | data[13] << 8;
    m_rowStart = 16;
    return true;
}

int SamsungCodec5::DecodeRow(unsigned short* out, int n)
{
    if (m_failed || n <= 0)
        return 0;
    if (m_rowStart >= m_size) {
        ranOut(QStringLiteral("compressed data ends early"));
        m_failed = true;
        return 0;
    }
    m_bits.reset(m_data + m_rowStart, m_size - m_rowStart, m_bigEndian ? BitReader::Plain : BitReader::Words32LE);
    // Column offsets of the two samples averaged in modes 0 to 6. Mode 3 takes the same column
    // twice; mode 7 has no entry and predicts from the left.
    static const int kA[7] = {-4, -2, -2, 0, 0, 2, 4}, kB[7] = {-4, -2, 0, 0, 2, 2, 4};
    int history[3][2];
    const int start = m_rows < 2 ? 7 : 4;
    for (auto& h : history)
        h[0] = h[1] = start;
    int len[4] = {start, start, start, start};
    int mode = 7, scale = 0;
    const int r = m_rows & 1;
    int g = 0;
    // The current row as decoded so far (0 beyond), for the predictions
    // that run past the end of the row above.
    std::vector<unsigned short> current(std::size_t(n), 0);
    // Sample `index` of the row `back` rows up, the rows lying one after
    // the other.
    auto above = [&](int back, long index) -> int {
        // With n = 100, index 102 one row up becomes index 2 of the current row, and index -3
        // becomes index 97 two rows up. Two rows up, a negative index reaches m_oldest, which is
        // kept for this.
        long row = -back;
        while (index >= long(n)) {
            index -= n;
            ++row;
        }
        while (index < 0) {
            index += n;
            --row;
        }
        if (row >= 0)
            return row == 0 ? current[std::size_t(index)] : 0;
        const std::vector<unsigned short>& line = row == -1 ? m_previous : row == -2 ? m_older : m_oldest;
        // The size test gives 0 for rows that do not exist yet and for rows decoded with another
        // n.
        return row >= -3 && line.size() == std::size_t(n) ? line[std::size_t(index)] : 0;
    };
    for (; g + 15 < n; g += 16) {
        // The scale may change only every fourth group: code 3 replaces it with 12 bits, 1 and 2
        // move it by 2, and 0 keeps it.
        if (!(m_options & 4) && g % 64 == 0) {
            const unsigned i = m_bits.bits(2);
            if (i == 3)
                scale = int(m_bits.bits(12));
            else
                scale += i == 1 ? -2 : i == 2 ? 2 : 0;
        }
        // With this option one bit picks mode 7 or 3. Otherwise a 1 bit keeps the last mode and a
        // 0 bit is followed by a new one.
        if (m_options & 2)
            mode = 7 - 4 * int(m_bits.bit());
        else if (!m_bits.bit())
            mode = int(m_bits.bits(3));
        if ((m_options & 1) || !m_bits.bit()) {
            unsigned code[4];
            for (unsigned& c : code)
                c = m_bits.bits(2);
            for (int c = 0; c < 4; ++c) {
                // Slots c and c + 2 share a history of two entries, so entry 0 is the length the
                // same slot had when lengths were last coded.
                const int h = (2 * r + (c & 1)) % 3;
                len[c] = code[c] == 3 ? int(m_bits.bits(4)) : history[h][0] + (code[c] == 1 ? 1 : code[c] == 2 ? -1 : 0);
                history[h][0] = history[h][1];
                history[h][1] = len[c];
                if (len[c] < 0 || len[c] > 32) {
                    m_error = QStringLiteral("damaged difference length");
                    m_failed = true;
                    return 0;
                }
            }
        }
        for (int half = 0; half < 2; ++half) {
            // The positions whose parity equals the row's come first. They are predicted one row
            // up and a column aside, the others two rows up in their own column parity.
            const int s = r ^ half;
            for (int k = 0; k < 8; ++k) {
                const int x = g + s + 2 * k;
                int pred;
                if (mode != 7 && m_rows > 1) {
                    if ((x & 1) == r) {
                        const long o = 1 - 2 * r;
                        pred = (above(1, x + kA[mode] + o) + above(1, x + kB[mode] + o) + 1) >> 1;
                    } else {
                        pred = (above(2, x + kA[mode]) + above(2, x + kB[mode]) + 1) >> 1;
                    }
                } else {
                    pred = g > 0 ? out[g - 2 + (x & 1)] : m_initial;
                }
                const int i = len[2 * half + (k < 4 ? 0 : 1)];
                // With scale 2 a coded 2 becomes 2 * 5 + 2 = 12; with scale 0 the difference is
                // unchanged.
                const std::int64_t d = std::int64_t(Signed(m_bits.bits(i), i)) * (2 * scale + 1) + scale;
                out[x] = static_cast<unsigned short>((pred + d) & 0xFFFF);
                current[std::size_t(x)] = out[x];
            }
        }
        if (m_bits.overrun()) {
            ranOut(QStringLiteral("compressed data ends early"));
            m_failed = true;
            return 0;
        }
    }
    // Rotates the rows by swapping buffers: each moves one place up, and the old m_oldest ends in
    // current and is freed.
    std::swap(m_oldest, m_older);
    std::swap(m_older, m_previous);
    m_previous.swap(current);
    ++m_rows;
    const std::size_t end = WordsEnd(m_rowStart, m_bits.bitPosition());
    // Pads the row to a multiple of 16 bytes from its own start. A row at 16 that used 40 bytes
    // ends at 56; (16 - 56) & 15 is 8, so the next starts at 64.
    m_rowStart = std::min(end + ((m_rowStart - end) & 15), m_size);
    // A last group shorter than 16 is not coded: it is not reported as
    // delivered.
    if (g < n)
        m_error = QStringLiteral("row length not a whole number of groups");
    return g;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
