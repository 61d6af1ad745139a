#include "document/fileformat/codecs/PackBitsCodec.h"

#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/ByteOrder.h"
#include "document/fileformat/FileFormatError.h"

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

int PackBitsCodec::DecodeRow(unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    BaseReadWrite& s = readStream();
    int pos = 0;
    while (pos < n) {
        const unsigned char h = s.GetChar();
        if (h == 128)
            continue; // no operation
        if (h < 128) {
            const int take = std::min(int(h) + 1, n - pos);
            if (s.ReadBuffer(row + pos, take) != take)
                throw FileFormatError::readError();
            pos += take;
        } else {
            const unsigned char v = s.GetChar();
            const int take = std::min(257 - int(h), n - pos); // 1 - (signed)h
            std::memset(row + pos, v, size_t(take));
            pos += take;
        }
    }
    return n;
}

int PackBitsCodec::EncodeRow(const unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    m_out.clear();
    int i = 0;
    while (i < n) {
        if (i == n - 1) {
            m_out.push_back(0);
            m_out.push_back(row[i]);
            ++i;
        } else if (row[i] == row[i + 1]) {
            int len = 2;
            while (len <= 127 && i + len < n && row[i + len] == row[i])
                ++len;
            m_out.push_back(static_cast<unsigned char>(1 - len));
            m_out.push_back(row[i]);
            i += len;
        } else {
            int k = 1;
            int len;
            for (;;) {
                if (i + k + 1 >= n) {
                    len = n - i;
                    break;
                }
                if (row[i + k] == row[i + k + 1]) {
                    len = k;
                    break;
                }
                ++k;
            }
            len = std::min(len, 128);
            m_out.push_back(static_cast<unsigned char>(len - 1));
            m_out.insert(m_out.end(), row + i, row + i + len);
            i += len;
        }
    }
    return int(writeStream().WriteBuffer(m_out.data(), static_cast<long long>(m_out.size())));
}

namespace {

template <typename T>
int decodeWide(PackBitsCodec& codec, BaseReadWrite& s, T* row, int n)
{
    if (n <= 0)
        return 0;
    const long long bytes = static_cast<long long>(n) * static_cast<long long>(sizeof(T));
    if (bytes > 0x7fffffff)
        throw FileFormatError::readError();
    const int r = codec.DecodeRow(reinterpret_cast<unsigned char*>(row), int(bytes));
    const int count = r < 1 ? r : r / int(sizeof(T));
    if (!s.isLittleEndian())
        byteSwapInPlace(row, count);
    return count;
}

} // namespace

int PackBitsCodec::DecodeRow(unsigned short* row, int n) { return decodeWide(*this, readStream(), row, n); }

int PackBitsCodec::DecodeRow(float* row, int n)
{
    if (n <= 0)
        return 0;
    BaseReadWrite& s = readStream();
    const int r = DecodeRow(reinterpret_cast<unsigned char*>(row), int(std::min<long long>(4ll * n, 0x7fffffff)));
    const int count = r < 1 ? r : r / 4;
    if (!s.isLittleEndian())
        byteSwapInPlace(row, count);
    return count;
}

int PackBitsCodec::EncodeRow(const unsigned short* row, int n)
{
    if (n <= 0)
        return 0;
    const unsigned short* src = row;
    if (!writeStream().isLittleEndian()) {
        m_words.assign(row, row + n);
        byteSwapInPlace(m_words.data(), n);
        src = m_words.data();
    }
    if (n > 0x3fffffff)
        throw FileFormatError::writeError();
    return EncodeRow(reinterpret_cast<const unsigned char*>(src), 2 * n);
}

int PackBitsCodec::EncodeRow(const float* row, int n)
{
    if (n <= 0)
        return 0;
    if (n > 0x1fffffff)
        throw FileFormatError::writeError();
    m_longs.resize(size_t(n));
    std::memcpy(m_longs.data(), row, size_t(n) * 4);
    if (!writeStream().isLittleEndian())
        byteSwapInPlace(m_longs.data(), n);
    return EncodeRow(reinterpret_cast<const unsigned char*>(m_longs.data()), 4 * n);
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
