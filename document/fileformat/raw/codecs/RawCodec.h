#pragma once
// The one row-codec interface of the camera formats. A reader hands the
// codec the bytes of one strip or tile (read and bounded against the file
// before), then asks for samples row by row. A codec never writes past the
// n samples asked for, never reads outside the bytes it was given and
// never throws: damaged or missing data ends the row short, and the reader
// turns the short count into its error.

#include "document/fileformat/raw/codecs/BitReader.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

class RawCodec {
public:
    virtual ~RawCodec() = default;
    // Starts a strip or tile; false when its header is unusable (error()).
    virtual bool Reset(const unsigned char* data, std::size_t size) = 0;
    // Goes on with the next strip's bytes as one run with the rows decoded
    // so far: a codec whose rows depend on the rows before keeps them (the
    // next strip starts on a byte boundary). The others start afresh.
    virtual bool Continue(const unsigned char* data, std::size_t size) { return Reset(data, size); }
    // The next n samples; answers how many were delivered.
    virtual int DecodeRow(unsigned short* out, int n) = 0;
    const QString& error() const { return m_error; }
    // Whether the row ended short because the data given ran out (a file
    // cut short), not because it was damaged: readers say the file ends
    // before the image is complete for it.
    bool EndedEarly() const { return m_endedEarly; }
    // A header value the codec cannot take, in words a user reads
    // (translated; empty when there is none): readers say it after
    // "Damaged file!".
    const QString& Reason() const { return m_reason; }
    // Samples decoded so far that came out beyond the depth of the codec's
    // samples (a damaged compressed stream decoded on, where dcraw says
    // "Corrupt data near"); kept as decoded, for the reader to say. Only
    // the codecs that can tell count them (Canon's lossless JPEG and CRW
    // blocks, the lossless JPEG of DNG, Sony's Huffman-coded ARW).
    std::uint64_t CorruptSamples() const { return m_corruptSamples; }
    // The depth that CorruptSamples counts against.
    int CorruptDepth() const { return m_corruptDepth; }

protected:
    // The data ran out: `what` is the error.
    void ranOut(const QString& what)
    {
        m_error = what;
        m_endedEarly = true;
    }
    QString m_error;
    QString m_reason;
    bool m_endedEarly = false;
    std::uint64_t m_corruptSamples = 0;
    int m_corruptDepth = 16;
};

// The reason for a lossless-JPEG precision outside 2 to 16 bits (every
// reader of such streams gives it).
QString LosslessPrecisionReason(int precision);

// Uncompressed samples of 1 to 16 bits, most significant bit first; every
// row starts on a byte boundary. 8 bits: one byte each; 16 bits: two bytes
// in the file's byte order.
class PackedCodec : public RawCodec {
public:
    PackedCodec(int bits, bool bigEndian) : m_bits(bits), m_bigEndian(bigEndian) {}
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

private:
    int m_bits;
    bool m_bigEndian;
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0, m_pos = 0; // 8 and 16 bits: whole bytes, read directly
    BitReader m_reader;
};

// Packed samples of the camera formats whose unpacking state runs on from
// row to row (rows are not aligned):
// - Raw12Bit, Raw12BitR: 12-bit pairs in 3 bytes b0 b1 b2, A = b0 << 4 |
//   b1 >> 4, B = (b1 & 15) << 8 | b2 (R: A = b0 | (b1 & 15) << 8,
//   B = b1 >> 4 | b2 << 4); Nikon12Bit and PackedRaw are the same two with
//   every 16th byte of the stream dropped.
// - Packed12Bit, Packed12BitR: 12-bit samples in 32-bit words of the
//   stream's byte order, least (R: most) significant bits first.
// - Canon10Bit, Canon12Bit: 10-bit (12-bit) samples in 16-bit words, most
//   significant first.
// - Fuji: n words and then n more added to them, per row.
// - PanasonicUnpacked: 16-bit words; a 0 between two neighbours of its
//   colour on each side is their mean; samples shifted right by 16 - bits.
class StreamPackedCodec : public RawCodec {
public:
    enum Layout { Raw12Bit, Raw12BitR, Nikon12Bit, PackedRaw, Packed12Bit, Packed12BitR, Canon10Bit, Fuji,
                  PanasonicUnpacked, Canon12Bit };
    StreamPackedCodec(Layout layout, bool bigEndian, int bits = 16)
        : m_layout(layout), m_bigEndian(bigEndian), m_bits(bits < 0 ? 0 : bits > 16 ? 16 : bits) {}
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

private:
    template <bool Drop, bool Reversed>
    int groups(unsigned short* out, int n);
    bool word16(unsigned& w);
    bool word32(std::uint32_t& w);

    Layout m_layout;
    bool m_bigEndian;
    int m_bits;
    const unsigned char* m_data = nullptr;
    std::size_t m_size = 0, m_pos = 0;
    std::uint32_t m_byteCounter = 0;
    bool m_halfPending = false;
    unsigned m_held = 0;
    std::uint32_t m_buffer = 0;
    int m_count = 0;
};

// PackBits (TIFF compression 32773): the strip or tile is unpacked whole
// (at most `maxBytes`, the bytes its rows can hold) and then read as
// uncompressed samples.
class PackBitsRawCodec : public RawCodec {
public:
    PackBitsRawCodec(int bits, bool bigEndian, std::size_t maxBytes)
        : m_maxBytes(maxBytes), m_inner(bits, bigEndian) {}
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override { return m_inner.DecodeRow(out, n); }

    // Unpacks up to `limit` bytes; a run past the limit is cut there.
    static std::vector<unsigned char> Unpack(const unsigned char* data, std::size_t size, std::size_t limit);

private:
    std::size_t m_maxBytes;
    std::vector<unsigned char> m_bytes;
    PackedCodec m_inner;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
