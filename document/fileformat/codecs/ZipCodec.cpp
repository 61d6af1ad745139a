#include "document/fileformat/codecs/ZipCodec.h"

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/ByteOrder.h"
#include "document/fileformat/FileFormatError.h"

#include <QIODevice>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

namespace {
constexpr int kIoSize = 4096;
}

ZipCodec::ZipCodec(BaseReadWrite* stream) : BaseCodec(stream), m_io(kIoSize, 0)
{
    std::memset(&m_z, 0, sizeof(m_z));
}

ZipCodec::~ZipCodec()
{
    try {
        if (stream)
            FlushData();
    } catch (...) {
        // A destructor cannot report; callers that must know flush first.
    }
    if (m_state == State::Deflating)
        deflateEnd(&m_z);
    else if (m_state != State::Fresh)
        inflateEnd(&m_z);
}

void ZipCodec::fail()
{
    const QString text = m_z.msg ? QString::fromLatin1(m_z.msg) : QString();
    throw FileFormatError(ErrorKind::Generic, text);
}

void ZipCodec::giveBackInput()
{
    if (m_z.avail_in == 0 || !stream)
        return;
    QIODevice* device = stream->Device();
    if (device && !device->isSequential()) {
        stream->Seek(stream->Position() - m_z.avail_in);
    } else {
        for (unsigned i = m_z.avail_in; i > 0; --i)
            stream->ungetChar(m_z.next_in[i - 1]);
    }
    m_z.avail_in = 0;
}

int ZipCodec::FlushData()
{
    int written = 0;
    if (m_state == State::Deflating) {
        BaseReadWrite& s = writeStream();
        int ret;
        do {
            m_z.next_in = nullptr;
            m_z.avail_in = 0;
            m_z.next_out = m_io.data();
            m_z.avail_out = kIoSize;
            ret = deflate(&m_z, Z_FINISH);
            if (ret != Z_OK && ret != Z_STREAM_END && ret != Z_BUF_ERROR) {
                const QString text = m_z.msg ? QString::fromLatin1(m_z.msg) : QString();
                deflateEnd(&m_z);
                m_state = State::Fresh;
                throw FileFormatError(ErrorKind::WriteError, text);
            }
            const int used = kIoSize - int(m_z.avail_out);
            if (used > 0) {
                try {
                    written += int(s.WriteBuffer(m_io.data(), used));
                } catch (...) {
                    deflateEnd(&m_z);
                    m_state = State::Fresh;
                    throw;
                }
            }
        } while (ret != Z_STREAM_END);
        deflateEnd(&m_z);
    } else if (m_state != State::Fresh) {
        giveBackInput();
        inflateEnd(&m_z);
    }
    m_state = State::Fresh;
    return written;
}

int ZipCodec::deflateBytes(const unsigned char* row, long long n)
{
    BaseReadWrite& s = writeStream();
    if (m_state != State::Fresh && m_state != State::Deflating)
        throw FileFormatError::writeError(); // decoding in progress: FlushData first
    if (m_state == State::Fresh) {
        std::memset(&m_z, 0, sizeof(m_z));
        if (deflateInit(&m_z, Z_DEFAULT_COMPRESSION) != Z_OK)
            fail();
        m_state = State::Deflating;
    }
    int written = 0;
    for (;;) {
        const long long chunk = std::min<long long>(n, UINT_MAX);
        m_z.next_in = const_cast<unsigned char*>(row);
        m_z.avail_in = static_cast<uInt>(chunk);
        for (;;) {
            m_z.next_out = m_io.data();
            m_z.avail_out = kIoSize;
            const int ret = deflate(&m_z, Z_NO_FLUSH);
            if (ret == Z_BUF_ERROR)
                break; // nothing to do (an empty row)
            if (ret != Z_OK)
                fail();
            const int used = kIoSize - int(m_z.avail_out);
            if (used > 0)
                written += int(s.WriteBuffer(m_io.data(), used));
            if (m_z.avail_out != 0)
                break;
        }
        row += chunk;
        n -= chunk;
        if (n <= 0)
            break;
    }
    return written;
}

int ZipCodec::inflateBytes(unsigned char* row, long long n)
{
    BaseReadWrite& s = readStream();
    if (m_state == State::Ended)
        return 0;
    if (m_state == State::Deflating)
        throw FileFormatError::readError(); // encoding in progress: FlushData first
    if (n <= 0)
        return 0;
    if (n > INT_MAX)
        n = INT_MAX;
    if (m_state == State::Fresh) {
        std::memset(&m_z, 0, sizeof(m_z));
        if (inflateInit(&m_z) != Z_OK)
            fail();
        m_state = State::InflatingIdle;
    }
    m_z.next_out = row;
    m_z.avail_out = static_cast<uInt>(n);
    for (;;) {
        if (m_z.avail_in == 0) {
            const long long got = s.ReadBuffer(m_io.data(), kIoSize);
            if (got < 0)
                fail();
            if (m_state == State::InflatingIdle) {
                if (got == 0)
                    return 0;
                m_state = State::Inflating;
            }
            m_z.next_in = m_io.data();
            m_z.avail_in = static_cast<uInt>(got);
        }
        const int ret = inflate(&m_z, Z_SYNC_FLUSH);
        if (ret == Z_BUF_ERROR)
            return 0;
        if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_NEED_DICT || ret == Z_STREAM_ERROR)
            fail();
        if (m_z.avail_out == 0 || ret == Z_STREAM_END) {
            if (ret == Z_STREAM_END) {
                m_state = State::Ended;
                giveBackInput();
            }
            return int(n - m_z.avail_out);
        }
    }
}

int ZipCodec::deflateWords(const unsigned short* row, int n)
{
    const unsigned short* src = row;
    if (n > 0 && !writeStream().isLittleEndian()) {
        if (row != m_words.data())
            m_words.assign(row, row + n);
        byteSwapInPlace(m_words.data(), n);
        src = m_words.data();
    }
    return deflateBytes(reinterpret_cast<const unsigned char*>(src), 2ll * std::max(n, 0));
}

int ZipCodec::inflateWords(unsigned short* row, int n)
{
    const int r = inflateBytes(reinterpret_cast<unsigned char*>(row), 2ll * std::max(n, 0));
    const int count = r < 1 ? r : r / 2;
    if (!readStream().isLittleEndian())
        byteSwapInPlace(row, count);
    return count;
}

int ZipCodec::EncodeRow(const unsigned char* row, int n) { return deflateBytes(row, std::max(n, 0)); }
int ZipCodec::DecodeRow(unsigned char* row, int n) { return inflateBytes(row, n); }
int ZipCodec::EncodeRow(const unsigned short* row, int n) { return deflateWords(row, n); }
int ZipCodec::DecodeRow(unsigned short* row, int n) { return inflateWords(row, n); }

int ZipCodec::EncodeRow(const float* row, int n)
{
    n = std::max(n, 0);
    m_longs.resize(size_t(n));
    if (n)
        std::memcpy(m_longs.data(), row, size_t(n) * 4);
    if (!writeStream().isLittleEndian())
        byteSwapInPlace(m_longs.data(), n);
    return deflateBytes(reinterpret_cast<const unsigned char*>(m_longs.data()), 4ll * n);
}

int ZipCodec::DecodeRow(float* row, int n)
{
    if (n <= 0)
        return 0;
    m_bytes.resize(size_t(n));
    m_longs.assign(size_t(n), 0u);
    int r = 0;
    for (int plane = 0; plane < 4; ++plane) {
        r = inflateBytes(m_bytes.data(), n);
        for (int j = 0; j < r; ++j)
            m_longs[size_t(j)] = (m_longs[size_t(j)] << 8) + m_bytes[size_t(j)];
    }
    std::memcpy(row, m_longs.data(), size_t(n) * 4);
    return r;
}

// ---------------------------------------------------------------- with predictor

int ZipPredCodec::EncodeRow(const unsigned char* row, int n)
{
    n = std::max(n, 0);
    m_bytes.resize(size_t(n));
    unsigned char prev = 0;
    for (int i = 0; i < n; ++i) {
        m_bytes[size_t(i)] = static_cast<unsigned char>(row[i] - prev);
        prev = row[i];
    }
    return deflateBytes(m_bytes.data(), n);
}

int ZipPredCodec::DecodeRow(unsigned char* row, int n)
{
    const int r = inflateBytes(row, n);
    if (r >= 2 && n != 1)
        for (int i = 1; i < r; ++i)
            row[i] = static_cast<unsigned char>(row[i] + row[i - 1]);
    return r;
}

int ZipPredCodec::EncodeRow(const unsigned short* row, int n)
{
    n = std::max(n, 0);
    m_words.resize(size_t(n));
    unsigned short prev = 0;
    for (int i = 0; i < n; ++i) {
        m_words[size_t(i)] = static_cast<unsigned short>(row[i] - prev);
        prev = row[i];
    }
    return deflateWords(m_words.data(), n);
}

int ZipPredCodec::DecodeRow(unsigned short* row, int n)
{
    const int r = inflateWords(row, n);
    if (r >= 2 && n != 1)
        for (int i = 1; i < r; ++i)
            row[i] = static_cast<unsigned short>(row[i] + row[i - 1]);
    return r;
}

int ZipPredCodec::EncodeRow(const float* row, int n)
{
    n = std::max(n, 0);
    m_bytes.resize(size_t(n) * 4);
    // Byte planes, most significant byte of each value first.
    for (int i = 0; i < n; ++i) {
        unsigned int bits;
        std::memcpy(&bits, row + i, 4);
        for (int p = 0; p < 4; ++p)
            m_bytes[size_t(p) * size_t(n) + size_t(i)] = static_cast<unsigned char>(bits >> (24 - 8 * p));
    }
    // One difference over the whole sequence of 4n bytes.
    for (size_t k = m_bytes.size(); k-- > 1;)
        m_bytes[k] = static_cast<unsigned char>(m_bytes[k] - m_bytes[k - 1]);
    int written = 0;
    for (int p = 0; p < 4; ++p)
        written += deflateBytes(m_bytes.data() + size_t(p) * size_t(n), n);
    return written;
}

int ZipPredCodec::DecodeRow(float* row, int n)
{
    if (n <= 0)
        return 0;
    std::vector<unsigned char>& plane = m_bytes;
    plane.resize(size_t(n));
    m_longs.assign(size_t(n), 0u);
    unsigned char sum = 0;
    int r = 0;
    for (int p = 0; p < 4; ++p) {
        r = inflateBytes(plane.data(), n);
        for (int j = 0; j < r; ++j) {
            sum = static_cast<unsigned char>(sum + plane[size_t(j)]);
            m_longs[size_t(j)] = (m_longs[size_t(j)] << 8) + sum;
        }
    }
    std::memcpy(row, m_longs.data(), size_t(n) * 4);
    return r;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
