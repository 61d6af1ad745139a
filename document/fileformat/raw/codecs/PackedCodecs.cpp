#include "document/fileformat/raw/codecs/RawCodec.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

bool PackedCodec::Reset(const unsigned char* data, std::size_t size)
{
    if (m_bits < 1 || m_bits > 16) {
        m_error = QStringLiteral("bits per sample");
        return false;
    }
    m_reader.reset(data, size, false);
    m_data = data;
    m_size = data ? size : 0;
    m_pos = 0;
    return true;
}

int PackedCodec::DecodeRow(unsigned short* out, int n)
{
    if (m_bits == 8 || m_bits == 16) {
        const std::size_t step = std::size_t(m_bits / 8);
        const std::size_t whole = std::min<std::size_t>(std::size_t(n), (m_size - m_pos) / step);
        const unsigned char* p = m_data + m_pos;
        if (m_bits == 8)
            for (std::size_t i = 0; i < whole; ++i)
                out[i] = p[i];
        else if (m_bigEndian)
            for (std::size_t i = 0; i < whole; ++i)
                out[i] = static_cast<unsigned short>(p[2 * i] << 8 | p[2 * i + 1]);
        else
            for (std::size_t i = 0; i < whole; ++i)
                out[i] = static_cast<unsigned short>(p[2 * i] | p[2 * i + 1] << 8);
        m_pos += whole * step;
        return int(whole);
    }
    m_reader.alignToByte();
    for (int i = 0; i < n; ++i) {
        const unsigned v = m_reader.bits(m_bits);
        if (m_reader.overrun())
            return i;
        out[i] = static_cast<unsigned short>(v);
    }
    return n;
}

std::vector<unsigned char> PackBitsRawCodec::Unpack(const unsigned char* data, std::size_t size, std::size_t limit)
{
    std::vector<unsigned char> out;
    out.reserve(std::min(limit, size * 4));
    std::size_t i = 0;
    while (i < size && out.size() < limit) {
        const int c = static_cast<signed char>(data[i++]);
        if (c < 0) {
            if (i >= size)
                break;
            const unsigned char b = data[i++];
            const std::size_t run = std::min<std::size_t>(std::size_t(1 - c), limit - out.size());
            out.insert(out.end(), run, b);
        } else {
            const std::size_t run = std::min({std::size_t(c) + 1, size - i, limit - out.size()});
            out.insert(out.end(), data + i, data + i + run);
            i += std::size_t(c) + 1;
        }
    }
    return out;
}

bool PackBitsRawCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_bytes = Unpack(data, size, m_maxBytes);
    const bool ok = m_inner.Reset(m_bytes.data(), m_bytes.size());
    m_error = m_inner.error();
    return ok;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
