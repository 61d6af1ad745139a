/*
 * Decodes lossless JPEG streams into 16-bit samples, in a general form and a Leaf form. Reset()
 * runs header(), which walks the segments up to the scan, collects frame values and Huffman tables
 * and points the bit reader at the coded data. DecodeRow() then calls decodeJpegRow(), which adds
 * each coded difference to a prediction from neighbouring samples. m_rows holds two rows that swap
 * roles by row parity, so rows must be decoded in order. A failure is sticky: DecodeRow() delivers
 * nothing more until a Reset() succeeds.
 */
#include "document/fileformat/raw/codecs/LosslessJpeg.h"

#include <QCoreApplication>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

// Shared by both header() methods. The number is put in after translation, so a translated text
// can place %1 where it likes.
QString LosslessPrecisionReason(int precision)
{
    return QCoreApplication::translate("FileFormat", "The lossless JPEG precision of %1 bits lies outside 2 to 16.")
        .arg(precision);
}

namespace {
// Big-endian 16-bit value; the caller must have checked that two bytes are there.
unsigned word(const unsigned char* p) { return unsigned(p[0]) << 8 | p[1]; }
} // namespace

bool LosslessJpegCodec::header(const unsigned char* data, std::size_t size)
{
    // Tables of an earlier stream must go, or a component whose table is absent from this one
    // would decode with a stale table.
    for (auto& t : m_tables)
        t.reset();
    m_width = m_height = m_components = m_precision = m_predictor = m_sraw = 0;
    m_reason.clear();
    m_restart = 0;
    if (size < 4 || word(data) != 0xFFD8) {
        m_error = QStringLiteral("no JPEG start of image");
        return false;
    }
    std::size_t pos = 2;
    int selectors[6] = {};
    int frameComponents = 0;
    int pointTransform = 0;
    bool frame = false;
    while (true) {
        // Fill bytes (0xFF) may stand before a marker.
        while (pos + 1 < size && data[pos] == 0xFF && data[pos + 1] == 0xFF)
            ++pos;
        if (pos + 4 > size) {
            ranOut(QStringLiteral("JPEG data ends before the scan"));
            return false;
        }
        const unsigned marker = word(data + pos);
        const std::size_t length = word(data + pos + 2);
        // The length counts its own two bytes but not the marker's, so 2 is the smallest valid
        // value and the segment ends at pos + 2 + length.
        if ((marker & 0xFF00) != 0xFF00 || length < 2 || pos + 2 + length > size) {
            m_error = QStringLiteral("damaged JPEG segment");
            return false;
        }
        const unsigned char* p = data + pos + 4;
        const std::size_t payload = length - 2;
        // Moved on before the segment is read: for the scan header, pos is then already the first
        // byte of coded data.
        pos += 2 + length;
        if (marker == 0xFFC3) {
            if (payload < 6) {
                m_error = QStringLiteral("damaged JPEG frame");
                return false;
            }
            m_precision = p[0];
            m_corruptDepth = m_precision;
            m_height = int(word(p + 1));
            m_width = int(word(p + 3));
            frameComponents = p[5];
            // Three bytes per component must follow the six fixed ones; this also covers the read
            // of p[7] below.
            if (frameComponents < 1 || frameComponents > 4 || payload < 6 + 3 * std::size_t(frameComponents)) {
                m_error = QStringLiteral("JPEG component count");
                return false;
            }
            const unsigned t = p[7];
            // The number of extra luma samples per pixel group, (horizontal * vertical - 1) modulo
            // 4, from the first component's sampling byte. 0x11 gives 20 & 3 = 0, 0x21 gives 69 &
            // 3 = 1 and 0x22 gives 71 & 3 = 3.
            m_sraw = int((((t >> 4) * t) + 3) & 3);
            frame = true;
        } else if (marker == 0xFFC4) {
            std::size_t q = 0;
            // One segment may carry several tables, each made of an identifier byte, 16 counts and
            // as many symbols as the counts add up to.
            while (q < payload) {
                if (q + 17 > payload) {
                    m_error = QStringLiteral("damaged Huffman table");
                    return false;
                }
                // Only the low two bits count, which keeps the index within 0 to 3; a later table
                // with the same identifier replaces the earlier one.
                const int id = p[q] & 3;
                const unsigned char* counts = p + q + 1;
                std::size_t total = 0;
                for (int i = 0; i < 16; ++i)
                    total += counts[i];
                if (q + 17 + total > payload || total > 256) {
                    m_error = QStringLiteral("damaged Huffman table");
                    return false;
                }
                m_tables[id] = HuffmanTable::FromCounts(counts, p + q + 17, total);
                if (!m_tables[id]) {
                    m_error = QStringLiteral("damaged Huffman table");
                    return false;
                }
                q += 17 + total;
            }
        } else if (marker == 0xFFDD) {
            if (payload < 2) {
                m_error = QStringLiteral("damaged restart interval");
                return false;
            }
            // An interval of 0 means no restarts.
            m_restart = int(word(p));
        } else if (marker == 0xFFDA) {
            if (!frame || payload < 1) {
                m_error = QStringLiteral("JPEG scan without frame");
                return false;
            }
            const int ns = p[0];
            // The scan header holds the count, two bytes per component and three closing bytes.
            // Since ns equals the frame's count of 1 to 4, the selectors array cannot overflow.
            if (ns != frameComponents || payload < std::size_t(2 * ns + 4)) {
                m_error = QStringLiteral("JPEG scan components");
                return false;
            }
            // The high nibble names the table. Selectors are kept in scan order; the component
            // identifiers are not compared with the frame's.
            for (int c = 0; c < ns; ++c)
                selectors[c] = (p[2 + 2 * c] >> 4) & 3;
            m_predictor = p[1 + 2 * ns];
            pointTransform = p[3 + 2 * ns] & 15;
            m_bits.reset(data + pos, size - pos, true);
            // Other frame types and an end of image before the scan are refused. Segments not
            // handled here, such as application data, are stepped over by their length.
            break;
        } else if (marker == 0xFFD9 || (marker >= 0xFFC0 && marker <= 0xFFCF && marker != 0xFFC4 && marker != 0xFFC8 &&
                                         marker != 0xFFCC)) {
            m_error = QStringLiteral("not a lossless JPEG");
            return false;
        }
    }
    // The point transform lowers the precision the samples are coded in: 14 bits with a transform
    // of 2 predict and come out as 12-bit values, which are not shifted back. The range check has
    // to follow, as the result can even be negative.
    m_precision -= pointTransform;
    if (m_precision < 2 || m_precision > 16 || m_width < 1 || m_height < 1 || m_predictor < 1 || m_predictor > 7) {
        m_error = QStringLiteral("JPEG frame values");
        if (m_precision < 2 || m_precision > 16)
            m_reason = LosslessPrecisionReason(m_precision);
        return false;
    }
    // With extra luma samples a pixel group is wider than the frame says: 3 components and m_sraw
    // 1 give 4 samples, m_sraw 3 gives 6.
    m_components = frameComponents + m_sraw;
    if (m_components > 6) {
        m_error = QStringLiteral("JPEG component count");
        return false;
    }
    for (int c = 0; c < m_components; ++c) {
        // The luma samples of reduced-size layouts decode with the first
        // component's table, the chroma ones with the others'.
        const int frameComponent = m_sraw ? (c <= m_sraw ? 0 : c - m_sraw) : c;
        // A borrowed pointer: m_tables keeps the table alive, so its entries must not be replaced
        // while rows are being decoded.
        m_componentTable[c] = m_tables[selectors[frameComponent]].get();
        if (!m_componentTable[c]) {
            m_error = QStringLiteral("JPEG component without Huffman table");
            return false;
        }
    }
    const std::size_t rowLength = std::size_t(m_width) * std::size_t(m_components);
    // Room for the current and the previous row.
    m_rows.assign(2 * rowLength, 0);
    return true;
}

bool LosslessJpegCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_error.clear();
    m_row = 0;
    m_position = 0;
    m_failed = !header(data, size);
    if (!m_failed)
        m_position = m_width * m_components; // the first request decodes a row
    return !m_failed;
}

// Decodes the next JPEG row into the half of m_rows chosen by the row's parity. It returns false
// at the end of the image, at a restart that cannot be resumed, and for a damaged or short row.
bool LosslessJpegCodec::decodeJpegRow()
{
    if (m_row >= m_height)
        return false;
    const int row = m_row;
    const std::size_t rowLength = std::size_t(m_width) * std::size_t(m_components);
    unsigned short* current = m_rows.data() + (row & 1) * rowLength;
    const unsigned short* previous = m_rows.data() + ((row + 1) & 1) * rowLength;
    // The middle of the sample range, for example 8192 at 14 bits, stands in for the neighbour
    // that the very first sample lacks.
    const int initial = 1 << (m_precision - 1);
    // A restart interval starts a new prediction at every interval of
    // pixels (rows of whole intervals); the markers themselves are skipped.
    const bool restart = m_restart > 0 && row > 0 && (std::int64_t(m_width) * row) % m_restart == 0;
    // The reader has to be past the marker before the first code of the row is read.
    if (restart && !m_bits.resumeAfterMarker())
        return false;
    const bool firstOfInterval = row == 0 || restart;
    bool invalid = false;
    int luma = 0;
    for (int x = 0; x < m_width; ++x) {
        for (int c = 0; c < m_components; ++c) {
            const std::size_t i = std::size_t(x) * std::size_t(m_components) + std::size_t(c);
            // The symbol t is the size of the difference: how many raw bits follow the code.
            const int t = int(m_componentTable[c]->Decode(m_bits, invalid));
            int d;
            // Size 16 normally carries no raw bits and stands for 32768, which equals -32768
            // modulo 2^16. With m_category16Bits set, 16 raw bits are read like for other sizes.
            if (t == 16 && !m_category16Bits)
                d = -32768;
            else if (t > 16) {
                // No valid difference is this long. The loop still finishes the row, but the row
                // is then reported as failed.
                invalid = true;
                d = 0;
            } else
                d = ExtendDifference(m_bits.bits(t), t);
            int p;
            // Luma samples follow the luma sample decoded just before them, across the pixel
            // boundary too. With m_sraw 1 the order is Y Y C C: the second Y follows the first,
            // and the next pixel's first Y follows the second. Chroma follows its own component
            // one pixel back.
            if (m_sraw > 0 && c <= m_sraw && (c > 0 || x > 0))
                p = luma;
            else if (x > 0)
                p = current[i - std::size_t(m_components)];
            else
                p = firstOfInterval ? initial : previous[i];
            // The first row of an interval keeps the left neighbour whatever the predictor, and
            // the first column keeps the sample above.
            if (!firstOfInterval && x > 0) {
                const int rb = previous[i];
                const int rc = previous[i - std::size_t(m_components)];
                // Here p is the left value, rb the one above and rc the one above left. With p =
                // 100, rb = 110 and rc = 104, predictor 4 gives 106, 5 gives 103, 6 gives 108 and
                // 7 gives 105.
                switch (m_predictor) {
                case 1: break;
                case 2: p = rb; break;
                case 3: p = rc; break;
                case 4: p = p + rb - rc; break;
                case 5: p = p + ((rb - rc) >> 1); break;
                case 6: p = rb + ((p - rc) >> 1); break;
                case 7: p = (p + rb) >> 1; break;
                default: p = 0; break;
                }
            }
            // Sums wrap modulo 2^16, which also makes the -32768 above right for both signs.
            const unsigned short v = static_cast<unsigned short>((p + d) & 0xFFFF);
            // A sample beyond the frame's precision (a damaged stream decoded
            // on; a negative one wraps past it): counted, kept as decoded.
            if (m_precision < 16 && (v >> m_precision) != 0)
                ++m_corruptSamples;
            current[i] = v;
            if (c <= m_sraw)
                luma = v;
        }
    }
    // Counted up before the checks, so the row just decoded is m_row - 1 from here on.
    ++m_row;
    if (m_bits.overrun()) // (a code read into the end is the end)
        ranOut(QStringLiteral("compressed data ends early"));
    if (invalid || m_bits.overrun())
        return false;
    return true;
}

// Delivers the samples as one continuous run, so n need not match the JPEG's row length. With JPEG
// rows of 1000 samples, a request for 1500 takes a whole row and half of the next, and the
// following call goes on at position 500. On failure the count covers what was copied from earlier
// good rows; nothing of the failed row is delivered.
int LosslessJpegCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_failed)
        return 0;
    const int rowLength = m_width * m_components;
    int done = 0;
    while (done < n) {
        if (m_position >= rowLength) {
            if (!decodeJpegRow()) {
                m_failed = true;
                return done;
            }
            m_position = 0;
        }
        const unsigned short* current = m_rows.data() + ((m_row - 1) & 1) * std::size_t(rowLength);
        const int take = std::min(n - done, rowLength - m_position);
        std::copy_n(current + m_position, take, out + done);
        m_position += take;
        done += take;
    }
    return done;
}

// ---------------------------------------------------------------- Leaf form

bool LeafJpegCodec::header(const unsigned char* data, std::size_t size)
{
    // Tables are used in their order of arrival here, not by identifier, so leftovers would shift
    // all of them.
    m_tables.clear();
    m_width = m_height = m_components = m_precision = m_predictor = m_sraw = 0;
    m_reason.clear();
    m_restart = 1; // every row, until a DRI segment says otherwise
    if (size < 4 || word(data) != 0xFFD8) {
        m_error = QStringLiteral("no JPEG start of image");
        return false;
    }
    std::size_t pos = 2;
    int frameComponents = 0;
    bool frame = false;
    while (true) {
        if (pos + 4 > size) {
            ranOut(QStringLiteral("JPEG data ends before the scan"));
            return false;
        }
        const unsigned marker = word(data + pos);
        if ((marker & 0xFF00) != 0xFF00) {
            m_error = QStringLiteral("JPEG stream without a scan");
            return false;
        }
        const std::size_t length = word(data + pos + 2);
        if (length < 2 || pos + 2 + length > size) {
            m_error = QStringLiteral("damaged JPEG segment");
            return false;
        }
        const unsigned char* p = data + pos + 4;
        const std::size_t payload = length - 2;
        pos += 2 + length;
        if (marker == 0xFFC3) {
            // precision, height, width, component count, then the first
            // component's identifier and sampling factors
            if (payload < 8) {
                m_error = QStringLiteral("damaged JPEG frame");
                return false;
            }
            m_precision = p[0];
            m_height = int(word(p + 1));
            m_width = int(word(p + 3));
            frameComponents = p[5];
            const unsigned t = p[7];
            m_sraw = int((((t >> 4) * t) + 3) & 3);
            frame = true;
        } else if (marker == 0xFFC4) {
            // One table per segment: class and identifier (not read), 16
            // counts and length - 19 symbols.
            if (length < 20 || length > 83) {
                m_error = QStringLiteral("damaged Huffman table");
                return false;
            }
            // A table that cannot be built is stored as null to keep the order; it is refused
            // below only if a component uses it.
            m_tables.push_back(HuffmanTable::FromCounts(p + 1, p + 17, length - 19));
        } else if (marker == 0xFFDD) {
            if (payload < 2) {
                m_error = QStringLiteral("damaged restart interval");
                return false;
            }
            m_restart = int(word(p));
        } else if (marker == 0xFFDA) {
            // The first test guards the read of p[0] in the second.
            if (payload < 1 || payload < std::size_t(2 * p[0] + 4)) {
                m_error = QStringLiteral("damaged JPEG scan");
                return false;
            }
            const int ns = p[0];
            if (!frame || ns != frameComponents) {
                m_error = QStringLiteral("JPEG scan components");
                return false;
            }
            m_predictor = p[1 + 2 * ns];
            m_precision -= p[3 + 2 * ns] & 15;
            m_bits.reset(data + pos, size - pos, true);
            break;
        }
    }
    if (m_precision < 2 || m_precision > 16 || m_width < 1 || m_height < 1 || m_predictor < 1 || m_predictor > 7) {
        m_error = QStringLiteral("JPEG frame values");
        if (m_precision < 2 || m_precision > 16)
            m_reason = LosslessPrecisionReason(m_precision);
        return false;
    }
    m_components = frameComponents + m_sraw;
    // The frame segment stores its component count untested, so 0 and oversized counts are caught
    // here, before the rows are allocated.
    if (frameComponents < 1 || m_components > 6) {
        m_error = QStringLiteral("JPEG component count");
        return false;
    }
    // Six tables: the last one repeated; with luma samples the first
    // table serves them and the second the chroma.
    if (!m_tables.empty())
        while (m_tables.size() < 6)
            m_tables.push_back(m_tables.back());
    // With tables A and B and m_sraw 1, the filled list A B B B B B becomes A A B B B B. The
    // chroma loop must run first, because the luma loop overwrites entry 1, its source.
    if (m_sraw && m_tables.size() >= 2) {
        for (int c = 2; c < 6; ++c)
            m_tables[std::size_t(c)] = m_tables[1];
        for (int c = 1; c <= m_sraw; ++c)
            m_tables[std::size_t(c)] = m_tables[0];
    }
    // Catches a stream with no tables at all as well as a null one.
    for (int c = 0; c < m_components; ++c)
        if (std::size_t(c) >= m_tables.size() || !m_tables[std::size_t(c)]) {
            m_error = QStringLiteral("JPEG component without Huffman table");
            return false;
        }
    m_rows.assign(2 * std::size_t(m_width) * std::size_t(m_components), 0);
    return true;
}

// There is no read position to set: each DecodeRow() call starts a fresh JPEG row.
bool LeafJpegCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_error.clear();
    m_row = 0;
    m_failed = !header(data, size);
    return !m_failed;
}

// Works like the general form except at the left edge: the first column is predicted from
// m_firstColumn, one running value per component that carries on from row to row until a restart.
bool LeafJpegCodec::decodeJpegRow()
{
    if (m_row >= m_height)
        return false;
    const int row = m_row;
    const std::size_t rowLength = std::size_t(m_width) * std::size_t(m_components);
    unsigned short* current = m_rows.data() + std::size_t(row & 1) * rowLength;
    const unsigned short* previous = m_rows.data() + std::size_t((row + 1) & 1) * rowLength;
    // Row 0 needs the starting values but has no marker before it. The product is taken in 64 bits
    // because width times row can exceed an int.
    if (row == 0 || (m_restart > 0 && (std::int64_t(m_width) * row) % m_restart == 0)) {
        for (int& p : m_firstColumn)
            p = 1 << (m_precision - 1);
        if (row > 0 && !m_bits.resumeAfterRestartMarker())
            return false;
    }
    bool invalid = false;
    int luma = 0;
    for (int x = 0; x < m_width; ++x) {
        for (int c = 0; c < m_components; ++c) {
            const std::size_t i = std::size_t(x) * std::size_t(m_components) + std::size_t(c);
            const int t = int(m_tables[std::size_t(c)]->Decode(m_bits, invalid));
            int d;
            // Size 16 has no raw bits in this form.
            if (t == 16)
                d = -32768;
            else if (t > 16) {
                invalid = true;
                d = 0;
            } else
                d = ExtendDifference(m_bits.bits(t), t);
            int p;
            if (m_sraw > 0 && c <= m_sraw && (c > 0 || x > 0))
                p = luma;
            else if (x > 0)
                p = current[i - std::size_t(m_components)];
            else {
                // The first column follows its own running value (kept
                // modulo 2^16, which is all the samples see of it).
                p = m_firstColumn[c];
                // Reached only at x = 0, by the first luma sample and the chroma ones; further
                // luma samples follow luma instead and leave their entry alone.
                m_firstColumn[c] = (p + d) & 0xFFFF;
            }
            // Only row 0 is held to the left neighbour. After a restart the first column begins
            // anew, but the predictor still uses the row above.
            if (row > 0 && x > 0) {
                const int rb = previous[i];
                const int rc = previous[i - std::size_t(m_components)];
                switch (m_predictor) {
                case 1: break;
                case 2: p = rb; break;
                case 3: p = rc; break;
                case 4: p = p + rb - rc; break;
                case 5: p = p + ((rb - rc) >> 1); break;
                case 6: p = rb + ((p - rc) >> 1); break;
                default: p = (p + rb) >> 1; break; // 7
                }
            }
            const unsigned short v = static_cast<unsigned short>((p + d) & 0xFFFF);
            current[i] = v;
            if (c <= m_sraw)
                luma = v;
        }
    }
    ++m_row;
    if (m_bits.overrun()) // (a code read into the end is the end)
        ranOut(QStringLiteral("compressed data ends early"));
    return !invalid && !m_bits.overrun();
}

// One call consumes exactly one JPEG row. If n is smaller than the row, the rest is dropped, not
// kept for the next call; if it is larger, the returned count is the row length.
int LeafJpegCodec::DecodeRow(unsigned short* out, int n)
{
    // An empty request must return before decoding, or it would use up a row.
    if (m_failed || n <= 0)
        return 0;
    if (!decodeJpegRow()) {
        m_failed = true;
        return 0;
    }
    const int rowLength = m_width * m_components;
    const int count = std::min(n, rowLength);
    // m_row already points to the next row, hence the - 1 to find the half just written.
    std::copy_n(m_rows.data() + std::size_t((m_row - 1) & 1) * std::size_t(rowLength), count, out);
    return count;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
