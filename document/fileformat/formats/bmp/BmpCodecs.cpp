#include "document/fileformat/formats/bmp/BmpCodecs.h"

#include "document/fileformat/FileFormatError.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {

// Reads and drops n bytes (absolute run bytes beyond the row, pads).
void drop(BaseReadWrite& s, std::int64_t n)
{
    unsigned char buffer[256];
    while (n > 0) {
        const long long take = std::min<std::int64_t>(n, sizeof buffer);
        if (s.ReadBuffer(buffer, take) != take)
            throw FileFormatError::readError();
        n -= take;
    }
}

} // namespace

// ---------------------------------------------------------------- run-length state

void RunLengthDecoder::overran()
{
    if (!m_rowOverran) {
        m_rowOverran = true;
        ++m_rowsOverrun;
    }
}

int RunLengthDecoder::closeOutside(std::int64_t& dy, int (*bytesOf)(int))
{
    BaseReadWrite& s = readStream();
    for (;;) {
        const unsigned char c = s.GetChar();
        if (c != 0) {
            s.GetChar();
            overran();
            continue;
        }
        const unsigned char e = s.GetChar();
        if (e == 0 || e == 1)
            return e;
        if (e == 2) {
            s.GetChar(); // dx: the column stays past the row's end
            dy = s.GetChar();
            if (dy == 0)
                continue;
            return 2;
        }
        drop(s, bytesOf(e));
        overran();
    }
}

bool RunLengthDecoder::startRow(std::int64_t length, std::int64_t& pos, int (*bytesOfRun)(int))
{
    ++m_rows;
    pos = 0;
    if (m_ended)
        return false;
    if (m_outside) {
        // The codes after the last row's end belong to it, up to its
        // end-of-line; a delta there moves down from past that row's end.
        m_outside = false;
        std::int64_t dy = 0;
        const int e = closeOutside(dy, bytesOfRun);
        if (e == 1) {
            // the end of the bitmap came in the last row's codes
            m_ended = true;
            m_endedInRow = m_rows - 1;
            return false;
        }
        if (e == 2) {
            m_pending = true;
            m_rowsAhead = dy - 1;
            m_targetX = length;
        }
    }
    m_rowOverran = false;
    if (m_pending) {
        if (m_rowsAhead > 0) {
            --m_rowsAhead;
            return false;
        }
        m_pending = false;
        pos = m_targetX;
    }
    if (pos >= length) {
        m_outside = true;
        return false;
    }
    return true;
}

void RunLengthDecoder::delta(std::int64_t& pos)
{
    const std::int64_t dx = readStream().GetChar();
    const std::int64_t dy = readStream().GetChar();
    if (dy == 0) {
        pos += dx;
        return;
    }
    m_pending = true;
    m_rowsAhead = dy - 1;
    m_targetX = pos + dx;
}

void RunLengthDecoder::ended(std::int64_t pos)
{
    m_ended = true;
    m_endedInRow = pos > 0 ? m_rows : m_rows - 1;
}

// ---------------------------------------------------------------- RLE8

namespace {
int rle8AbsoluteBytes(int count)
{
    return count + (count & 1);
}
} // namespace

int RLE8::DecodeRow(unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    BaseReadWrite& s = readStream();
    std::memset(row, 0, std::size_t(n));
    std::int64_t at = 0;
    if (!startRow(n, at, rle8AbsoluteBytes))
        return m_ended ? 0 : n;
    int pos = int(at);
    while (pos < n) {
        const unsigned char c = s.GetChar();
        if (c != 0) {
            const unsigned char value = s.GetChar();
            const int k = std::min(int(c), n - pos);
            if (k < int(c))
                overran();
            std::memset(row + pos, value, std::size_t(k));
            pos += k;
            continue;
        }
        const unsigned char e = s.GetChar();
        if (e == 0)
            return n; // end of line: the rest stays 0
        if (e == 1) {
            ended(pos);
            return pos; // end of bitmap
        }
        if (e == 2) {
            std::int64_t to = pos;
            delta(to);
            if (m_pending)
                return n; // the rest of this row stays 0
            pos = int(std::min<std::int64_t>(to, n));
            continue;
        }
        const int k = std::min(int(e), n - pos);
        if (s.ReadBuffer(row + pos, k) != k)
            throw FileFormatError::readError();
        if (k < int(e))
            overran();
        pos += k;
        drop(s, int(e) - k + (e & 1));
    }
    // The row is full (or a delta left its column past the end): the codes
    // up to its end-of-line are still its own.
    m_outside = true;
    return n;
}

int RLE8::EncodeRow(const unsigned char* row, int n)
{
    BaseReadWrite& s = writeStream();
    std::vector<unsigned char>& out = m_out;
    out.clear();
    out.reserve(std::size_t(std::max(n, 0)) * 2 + 2);
    int pos = 0;
    while (pos < n) {
        if (pos + 1 < n && row[pos + 1] == row[pos]) {
            int count = 2;
            while (count < 255 && pos + count < n && row[pos + count] == row[pos])
                ++count;
            out.push_back(static_cast<unsigned char>(count));
            out.push_back(row[pos]);
            pos += count;
            continue;
        }
        // a literal ends where four equal bytes begin
        int length = 0;
        while (length < 255 && pos + length < n) {
            const int at = pos + length;
            if (at + 3 < n && row[at] == row[at + 1] && row[at] == row[at + 2] && row[at] == row[at + 3])
                break;
            ++length;
        }
        if (length >= 3) {
            out.push_back(0);
            out.push_back(static_cast<unsigned char>(length));
            out.insert(out.end(), row + pos, row + pos + length);
            if (length & 1)
                out.push_back(0);
            pos += length;
        } else {
            out.push_back(1);
            out.push_back(row[pos]);
            ++pos;
        }
    }
    out.push_back(0);
    out.push_back(0);
    if (s.WriteBuffer(out.data(), static_cast<long long>(out.size())) != static_cast<long long>(out.size()))
        throw FileFormatError::writeError();
    return int(out.size());
}

// ---------------------------------------------------------------- RLE4

namespace {
inline void setNibble(unsigned char* row, std::int64_t p, unsigned v)
{
    if (p & 1)
        row[p >> 1] = static_cast<unsigned char>((row[p >> 1] & 0xF0) | (v & 0x0F));
    else
        row[p >> 1] = static_cast<unsigned char>((row[p >> 1] & 0x0F) | ((v & 0x0F) << 4));
}
} // namespace

namespace {
int rle4AbsoluteBytes(int count)
{
    return ((count + 3) & ~3) / 2;
}
} // namespace

int RLE4::DecodeRow(unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    BaseReadWrite& s = readStream();
    std::memset(row, 0, std::size_t(n));
    // positions count pixels (two to a byte)
    const std::int64_t pixels = std::int64_t(n) * 2;
    std::int64_t pos = 0;
    if (!startRow(pixels, pos, rle4AbsoluteBytes))
        return m_ended ? 0 : n;
    while (pos < pixels) {
        const unsigned char c = s.GetChar();
        if (c != 0) {
            const unsigned char value = s.GetChar();
            const std::int64_t k = std::min<std::int64_t>(c, pixels - pos);
            if (k < c)
                overran();
            for (std::int64_t i = 0; i < k; ++i)
                setNibble(row, pos + i, (i & 1) ? value : value >> 4);
            pos += k;
            continue;
        }
        const unsigned char e = s.GetChar();
        if (e == 0)
            return n;
        if (e == 1) {
            ended(pos);
            return int((pos + 1) / 2); // a last odd pixel fills the high half of its byte
        }
        if (e == 2) {
            std::int64_t to = pos;
            delta(to);
            if (m_pending)
                return n;
            pos = std::min(to, pixels);
            continue;
        }
        // absolute run: e nibbles in (e + 1) / 2 bytes, padded to a 16-bit boundary
        const int bytes = rle4AbsoluteBytes(e);
        unsigned char buffer[128];
        if (s.ReadBuffer(buffer, bytes) != bytes)
            throw FileFormatError::readError();
        const std::int64_t k = std::min<std::int64_t>(e, pixels - pos);
        if (k < e)
            overran();
        for (std::int64_t i = 0; i < k; ++i)
            setNibble(row, pos + i, (i & 1) ? buffer[i >> 1] : buffer[i >> 1] >> 4);
        pos += k;
    }
    m_outside = true;
    return n;
}

// ---------------------------------------------------------------- bit fields

void BitField::set(std::uint32_t m)
{
    mask = m;
    std::memset(table, 0, sizeof table);
    if (m == 0) {
        shift = -8;
        low = 0;
        width = 0;
        return;
    }
    const int high = 31 - __builtin_clz(m);
    low = __builtin_ctz(m);
    width = high - low + 1;
    shift = high + 1 - 8;
    if (width >= 8)
        return;
    for (std::uint32_t v = 0; v < (1u << width); ++v) {
        unsigned out = 0;
        for (int s = 8 - width; s > -width; s -= width)
            out |= s >= 0 ? v << s : v >> -s;
        table[v] = static_cast<unsigned char>(out);
    }
}

void BitFieldsBase::checkMasks(unsigned bits) const
{
    // "Damaged file!" and the reason, as the readers say a structure the
    // format does not allow (not a file cut short)
    auto damaged = [](const QString& why) {
        return FileFormatError(ErrorKind::ReadError,
            QCoreApplication::translate("FileFormat", "Damaged file!") + QLatin1Char(' ') + why);
    };
    auto hex = [](std::uint32_t m) { return QString::number(m, 16).toUpper().rightJustified(8, QLatin1Char('0')); };
    const std::uint64_t pixel = (std::uint64_t(1) << bits) - 1;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t m = m_fields[i].mask;
        if (m == 0)
            continue;
        // one run: adding its lowest bit carries through the whole run
        if (((m + (m & (~m + 1))) & m) != 0)
            throw damaged(
                QCoreApplication::translate("FileFormat", "The bit-field mask 0x%1 is not one run of bits.")
                    .arg(hex(m)));
        if (std::uint64_t(m) > pixel)
            throw damaged(QCoreApplication::translate(
                "FileFormat", "The bit-field mask 0x%1 lies beyond the %2 bits of a pixel.")
                              .arg(hex(m))
                              .arg(bits));
        for (int j = 0; j < i; ++j)
            if (m & m_fields[j].mask)
                throw damaged(
                    QCoreApplication::translate("FileFormat", "The bit-field masks 0x%1 and 0x%2 overlap.")
                        .arg(hex(m_fields[j].mask), hex(m)));
    }
}

BitFieldsBase::BitFieldsBase(BaseReadWrite* stream) : BaseCodec(stream)
{
    BaseReadWrite& s = readStream();
    for (BitField& f : m_fields)
        f.set(s.ReadLong());
}

BitFieldsBase::BitFieldsBase(BaseReadWrite* stream, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                             std::uint32_t alpha)
    : BaseCodec(stream)
{
    m_fields[0].set(red);
    m_fields[1].set(green);
    m_fields[2].set(blue);
    m_fields[3].set(alpha);
}

void BitFieldsBase::convert(const std::uint32_t* pixels, int count, unsigned char* out) const
{
    const bool alpha = m_fields[3].mask != 0;
    for (int i = 0; i < count; ++i, out += 4) {
        const std::uint32_t p = pixels[i];
        out[0] = m_fields[2](p);
        out[1] = m_fields[1](p);
        out[2] = m_fields[0](p);
        out[3] = alpha ? m_fields[3](p) : 255;
    }
}

int BitFields16::DecodeRow(unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    const int count = n / 4;
    m_words.resize(std::size_t(count) + 1);
    m_pixels.resize(std::size_t(count) + 1);
    const long long got = std::max<long long>(readStream().ReadBuffer(m_words.data(), count), 0);
    for (long long i = 0; i < got; ++i)
        m_pixels[std::size_t(i)] = m_words[std::size_t(i)];
    convert(m_pixels.data(), int(got), row);
    return int(got) * 4;
}

int BitFields32::DecodeRow(unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    const int count = n / 4;
    m_pixels.resize(std::size_t(count) + 1);
    const long long got = std::max<long long>(readStream().ReadBuffer(m_pixels.data(), count), 0);
    convert(m_pixels.data(), int(got), row);
    return int(got) * 4;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
