#pragma once
// The one bit reader of the camera row codecs: most significant bit first,
// over a buffer of the caller's (one strip or tile of a file), 64 bits of
// look-ahead. Two byte flavours: plain, and JPEG (an 0xFF 0x00 pair reads
// as 0xFF; 0xFF followed by anything else is a marker and ends the data).
//
// Past the end of the data the reader delivers zeros and remembers it:
// overrun() turns true as soon as a bit beyond the data is consumed (bits
// only looked at do not count), so a codec ends its row short instead of
// reporting made-up samples. It never reads outside the buffer.

#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

class BitReader {
public:
    BitReader() = default;
    BitReader(const unsigned char* data, std::size_t size, bool jpeg) { reset(data, size, jpeg); }

    void reset(const unsigned char* data, std::size_t size, bool jpeg)
    {
        m_data = data;
        m_size = data ? size : 0;
        m_realSize = m_size;
        m_marker = std::size_t(-1);
        m_pos = 0;
        m_jpeg = jpeg;
        m_buffer = 0;
        m_count = 0;
        m_padding = 0;
        m_overrun = false;
    }

    // The next n bits (n <= 32) without consuming them.
    std::uint32_t peek(int n)
    {
        if (m_count < n)
            fill();
        return n == 0 ? 0u : std::uint32_t((m_buffer >> (m_count - n)) & ((std::uint64_t(1) << n) - 1));
    }
    void skip(int n)
    {
        if (m_count < n)
            fill();
        m_count -= n;
        if (m_count < m_padding) {
            m_overrun = true;
            m_padding = m_count;
        }
    }
    std::uint32_t bits(int n)
    {
        const std::uint32_t v = peek(n);
        skip(n);
        return v;
    }
    std::uint32_t bit() { return bits(1); }

    // Drops the bits left of the byte begun (rows of packed samples start on
    // a byte boundary).
    void alignToByte() { skip(m_count & 7); }
    // Whole bytes consumed so far (for codecs that switch to byte reads).
    std::size_t bytePosition() const { return m_pos - std::size_t((m_count - m_padding) / 8); }

    // At a restart: drops the bits left and continues after the marker the
    // data stopped at (false when there is none).
    bool resumeAfterMarker()
    {
        if (m_marker == std::size_t(-1)) {
            // Not reached yet: the next marker after the bytes loaded.
            for (std::size_t i = m_pos; i + 1 < m_realSize; ++i)
                if (m_data[i] == 0xFF && m_data[i + 1] != 0x00 && m_data[i + 1] != 0xFF) {
                    m_marker = i;
                    break;
                }
        }
        if (m_marker == std::size_t(-1) || m_marker + 2 > m_realSize)
            return false;
        m_pos = m_marker + 2;
        m_size = m_realSize;
        m_marker = std::size_t(-1);
        m_buffer = 0;
        m_count = 0;
        m_padding = 0;
        return true;
    }

    bool overrun() const { return m_overrun; }
    bool atEnd() const { return m_pos >= m_size && m_count <= m_padding; }

private:
    void fill()
    {
        while (m_count <= 56) {
            unsigned b = 0;
            if (m_pos < m_size) {
                b = m_data[m_pos++];
                if (m_jpeg && b == 0xFF) {
                    if (m_pos < m_size && m_data[m_pos] == 0x00) {
                        ++m_pos;
                    } else {
                        // A marker: the entropy-coded data ends before it.
                        m_marker = m_pos - 1;
                        m_pos = m_size;
                        b = 0;
                        m_padding += 8;
                    }
                }
            } else {
                m_padding += 8;
            }
            m_buffer = (m_buffer << 8) | b;
            m_count += 8;
        }
        if (m_padding > m_count)
            m_padding = m_count;
    }

    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_realSize = 0;
    std::size_t m_marker = std::size_t(-1); // where a marker ended the data
    std::size_t m_pos = 0;
    bool m_jpeg = false;
    std::uint64_t m_buffer = 0;
    int m_count = 0;   // unread bits at the bottom of m_buffer
    int m_padding = 0; // of those, the zeros added past the end
    bool m_overrun = false;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
