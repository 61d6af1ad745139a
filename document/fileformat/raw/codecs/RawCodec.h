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
    // The next n samples; answers how many were delivered.
    virtual int DecodeRow(unsigned short* out, int n) = 0;
    const QString& error() const { return m_error; }

protected:
    QString m_error;
};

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
