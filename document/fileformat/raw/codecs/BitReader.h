#pragma once
// The one bit reader of the camera row codecs: most significant bit first,
// over a buffer of the caller's (one strip or tile of a file), 64 bits of
// look-ahead. Two byte flavours: plain, and JPEG (an 0xFF 0x00 pair reads
// as 0xFF; 0xFF followed by anything else is a marker and ends the data).
//
// A third flavour reads the bytes as 32-bit little-endian words, each
// word most significant bit first (streams of little-endian files read a
// word at a time).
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

    enum Flavour { Plain, Jpeg, Words32LE };
    void reset(const unsigned char* data, std::size_t size, bool jpeg) { reset(data, size, jpeg ? Jpeg : Plain); }
    void reset(const unsigned char* data, std::size_t size, Flavour flavour)
    {
        m_data = data;
        m_size = data ? size : 0;
        m_realSize = m_size;
        m_marker = std::size_t(-1);
        m_pos = 0;
        m_jpeg = flavour == Jpeg;
        m_words = flavour == Words32LE;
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
    // Bits consumed so far (within the data; plain and word flavours).
    std::size_t bitPosition() const { return m_pos * 8 - std::size_t(m_count - m_padding); }
    // Continues at byte `pos` of the data (plain and word flavours).
    void seek(std::size_t pos)
    {
        m_pos = pos < m_realSize ? pos : m_realSize;
        m_size = m_realSize;
        m_buffer = 0;
        m_count = 0;
        m_padding = 0;
    }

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

    // The restart search of the Leaf lossless JPEG form: from two bytes
    // before where the reader stopped loading (the marker it met, or the
    // next byte not loaded yet), the first byte pair 0xFF 0xD0..0xDF;
    // drops the bits left and continues after it (false when there is
    // none).
    bool resumeAfterRestartMarker()
    {
        const std::size_t stop = m_marker != std::size_t(-1) ? m_marker : m_pos;
        for (std::size_t i = stop >= 2 ? stop - 2 : 0; i + 1 < m_realSize; ++i)
            if (m_data[i] == 0xFF && (m_data[i + 1] & 0xF0) == 0xD0) {
                m_pos = i + 2;
                m_size = m_realSize;
                m_marker = std::size_t(-1);
                m_buffer = 0;
                m_count = 0;
                m_padding = 0;
                return true;
            }
        return false;
    }

    bool overrun() const { return m_overrun; }
    bool atEnd() const { return m_pos >= m_size && m_count <= m_padding; }

private:
    void fill()
    {
        if (m_words) {
            while (m_count <= 32) {
                std::uint32_t w = 0;
                if (m_pos + 4 <= m_size) {
                    const unsigned char* p = m_data + m_pos;
                    w = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24;
                    m_pos += 4;
                } else {
                    // a partial word at the end is no word
                    m_padding += 32;
                }
                m_buffer = (m_buffer << 32) | w;
                m_count += 32;
            }
            if (m_padding > m_count)
                m_padding = m_count;
            return;
        }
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
    bool m_words = false;
    std::uint64_t m_buffer = 0;
    int m_count = 0;   // unread bits at the bottom of m_buffer
    int m_padding = 0; // of those, the zeros added past the end
    bool m_overrun = false;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
