/*
 * Turns stored samples of up to 16 bits into one unsigned short each, with no Huffman decoding.
 * Reset notes the caller's bytes without copying them, so they must stay alive until the last
 * DecodeRow of the strip; the PackBits codec instead keeps its own unpacked buffer and lets a
 * PackedCodec read from that. PackedCodec begins each row on a byte boundary, while
 * StreamPackedCodec carries leftover bits, a half-read pair and the byte count from one row to the
 * next, so its rows must be read in order from Reset on.
 */
#include "document/fileformat/raw/codecs/RawCodec.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

bool PackedCodec::Reset(const unsigned char* data, std::size_t size)
{
    // The output type holds 16 bits, so wider samples are refused here. Both read paths are set up
    // below: m_pos serves 8 and 16 bits, m_reader the other depths.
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
        // Only whole samples count: with 5 bytes left at 16 bits, 2 samples are delivered and the
        // odd byte stays unread. m_pos never passes m_size, so the subtraction cannot wrap; n must
        // not be negative.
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
        if (whole < std::size_t(n))
            ranOut(QStringLiteral("sample data ends early"));
        return int(whole);
    }
    // Skips the padding of the row before: 3 samples of 12 bits take 36 bits, so the last 4 bits
    // of the fifth byte are passed over.
    m_reader.alignToByte();
    for (int i = 0; i < n; ++i) {
        const unsigned v = m_reader.bits(m_bits);
        if (m_reader.overrun()) {
            ranOut(QStringLiteral("sample data ends early"));
            return i;
        }
        out[i] = static_cast<unsigned short>(v);
    }
    return n;
}

bool StreamPackedCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_data = data;
    m_size = data ? size : 0;
    m_pos = 0;
    m_byteCounter = 0;
    m_halfPending = false;
    m_held = 0;
    m_buffer = 0;
    m_count = 0;
    m_error.clear();
    return true;
}

// With fewer than 2 bytes left, neither w nor the position changes.
bool StreamPackedCodec::word16(unsigned& w)
{
    if (m_size - m_pos < 2)
        return false;
    const unsigned char* p = m_data + m_pos;
    w = m_bigEndian ? unsigned(p[0] << 8 | p[1]) : unsigned(p[0] | p[1] << 8);
    m_pos += 2;
    return true;
}

bool StreamPackedCodec::word32(std::uint32_t& w)
{
    if (m_size - m_pos < 4)
        return false;
    const unsigned char* p = m_data + m_pos;
    // Each byte is widened before the shift, since a byte of 128 or more shifted left by 24 does
    // not fit a signed int.
    w = m_bigEndian ? std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]
                    : std::uint32_t(p[3]) << 24 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
    m_pos += 4;
    return true;
}

// Bytes AB CD EF give 0xABC and 0xDEF, or 0xDAB and 0xEFC when Reversed. The middle byte belongs
// to both samples and waits in m_held, so a pair may begin in one row and end in the next.
template <bool Drop, bool Reversed>
int StreamPackedCodec::groups(unsigned short* out, int n)
{
    auto next = [&](unsigned& b) {
        for (;;) {
            if (m_pos >= m_size)
                return false;
            b = m_data[m_pos++];
            // The 16th, 32nd, ... byte of the stream never reaches a sample.
            if (!Drop || ++m_byteCounter % 16 != 0)
                return true;
        }
    };
    for (int i = 0; i < n; ++i) {
        unsigned b0, b1;
        if (!m_halfPending) {
            if (!next(b0) || !next(b1))
                return i;
            m_held = b1;
            m_halfPending = true;
            out[i] = static_cast<unsigned short>(Reversed ? b0 | (b1 & 15) << 8 : b0 << 4 | b1 >> 4);
        } else {
            if (!next(b0))
                return i;
            m_halfPending = false;
            out[i] = static_cast<unsigned short>(Reversed ? m_held >> 4 | b0 << 4 : (m_held & 15) << 8 | b0);
        }
    }
    return n;
}

int StreamPackedCodec::DecodeRow(unsigned short* out, int n)
{
    int done = 0;
    switch (m_layout) {
    case Raw12Bit: done = groups<false, false>(out, n); break;
    case Raw12BitR: done = groups<false, true>(out, n); break;
    case Nikon12Bit: done = groups<true, false>(out, n); break;
    case PackedRaw: done = groups<true, true>(out, n); break;
    case Packed12Bit:
        for (; done < n; ++done) {
            const std::uint32_t v = m_buffer & 0xFFF;
            m_buffer >>= 12;
            m_count -= 12;
            // The buffer holds too few bits, so the k missing ones come from the low end of the
            // next word. With 8 bits left k is 4: the old bits stay lowest, the new ones go in at
            // bit 8, and 28 bits remain.
            if (m_count < 0) {
                const int k = -m_count;
                std::uint32_t w;
                if (!word32(w)) {
                    m_count += 12;
                    break;
                }
                out[done] = static_cast<unsigned short>((v + (w << (12 - k))) & 0xFFF);
                m_buffer = w >> k;
                m_count += 32;
            } else {
                out[done] = static_cast<unsigned short>(v);
            }
        }
        break;
    case Packed12BitR:
        for (; done < n; ++done) {
            if (m_count >= 12) {
                m_count -= 12;
                out[done] = static_cast<unsigned short>((m_buffer >> m_count) & 0xFFF);
            } else {
                // The k missing bits come from the top of the next word. With 8 bits left k is 4:
                // the old bits move up by 4, w >> 28 fills the gap, and the mask removes bits
                // already used.
                const int k = 12 - m_count;
                std::uint32_t w;
                if (!word32(w))
                    break;
                out[done] = static_cast<unsigned short>(((m_buffer << k) + (w >> (32 - k))) & 0xFFF);
                m_buffer = w;
                m_count += 32 - 12;
            }
        }
        break;
    case Canon10Bit:
    case Canon12Bit: {
        const int bits = m_layout == Canon12Bit ? 12 : 10;
        const std::uint32_t mask = (1u << bits) - 1;
        for (; done < n; ++done) {
            // At most 11 bits are left over here, so with the new word no more than 27 are pending
            // and the 32-bit buffer loses none of them.
            if (m_count < bits) {
                unsigned w;
                if (!word16(w))
                    break;
                m_buffer = m_buffer << 16 | w;
                m_count += 16;
            }
            m_count -= bits;
            out[done] = static_cast<unsigned short>((m_buffer >> m_count) & mask);
        }
        break;
    }
    case Fuji: {
        unsigned w;
        for (; done < n && word16(w); ++done)
            out[done] = static_cast<unsigned short>(w);
        if (done < n)
            break;
        // The second n words are added to the first n: with n = 2, words 10 20 3 4 give 13 and 24.
        // So n must be the full row width, or the wrong words are paired.
        for (int i = 0; i < n; ++i) {
            if (!word16(w))
                return i; // the samples from i on lack their second word
            out[i] = static_cast<unsigned short>(out[i] + w);
        }
        break;
    }
    case PanasonicUnpacked: {
        unsigned w;
        for (; done < n && word16(w); ++done)
            out[done] = static_cast<unsigned short>(w);
        // Works in place from left to right, so a filled sample serves the next: 100, 0, 0, 60 in
        // one colour become 100, 50, 55, 60. The first and last two samples keep their zeros for
        // want of a neighbour.
        for (int i = 2; i + 2 < done; ++i)
            if (out[i] == 0)
                out[i] = static_cast<unsigned short>((out[i - 2] + out[i + 2]) >> 1);
        // Shifted only after the filling, so the means are taken at full 16-bit depth. The
        // constructor keeps m_bits within 0 to 16, so the shift is never negative.
        const int shift = 16 - m_bits;
        for (int i = 0; i < done; ++i)
            out[i] = static_cast<unsigned short>(out[i] >> shift);
        break;
    }
    }
    if (done < n)
        ranOut(QStringLiteral("sample data ends early"));
    return done;
}

// A negative count byte c repeats the next byte 1 - c times; otherwise c + 1 bytes are copied. FE
// 41 01 42 43 unpacks to 41 41 41 42 43.
std::vector<unsigned char> PackBitsRawCodec::Unpack(const unsigned char* data, std::size_t size, std::size_t limit)
{
    std::vector<unsigned char> out;
    // Only a first guess, tied to the input size so that a large limit does not reserve memory for
    // a short strip; the vector grows when runs need more.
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
            // Moves on by the full stated length even when the copy was cut; i may then pass size,
            // which ends the loop.
            i += std::size_t(c) + 1;
        }
    }
    return out;
}

bool PackBitsRawCodec::Reset(const unsigned char* data, std::size_t size)
{
    // Unpacking comes first because m_inner keeps a pointer into m_bytes, which must stay
    // unchanged until the next Reset. Input that unpacks to too little is not refused here but
    // shows up as a short row.
    m_bytes = Unpack(data, size, m_maxBytes);
    const bool ok = m_inner.Reset(m_bytes.data(), m_bytes.size());
    m_error = m_inner.error();
    return ok;
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
