#pragma once
// Row codecs of Windows bitmap pixel data, installed in the bitmap
// structure's little-endian stream:
//
//   RLE8         8-bit run-length rows (decode and encode)
//   RLE4         4-bit run-length rows (decode; encoding is the plain base)
//   BitFields16  16-bit pixels with channel masks -> blue, green, red, alpha bytes
//   BitFields32  32-bit pixels with channel masks -> blue, green, red, alpha bytes
//
// The row length n that the structure passes is the length of the decoded
// row in bytes. The decoders never write past it: run pixels, absolute bytes
// and skips that reach beyond the row are cut there (a skip carries over to
// the next rows), and the runs that follow a full row up to its end-of-line
// escape are read and left out (RowsOverrun counts such rows). Data that ends inside a row throws FileFormatError "Read
// error!"; an end-of-bitmap escape makes DecodeRow return the count of bytes
// that hold the pixels decoded so far (RLE4: a byte holding only a high half
// counts), fewer than n.

#include "document/fileformat/BaseReadWrite.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

// The state both run-length decoders keep between rows.
class RunLengthDecoder : public BaseCodec {
public:
    // Rows whose codes ran past the row's end (a run or absolute run cut
    // there, or codes after the row was full and before its end-of-line):
    // their pixels are left out, as other readers leave them.
    std::uint64_t RowsOverrun() const { return m_rowsOverrun; }

protected:
    explicit RunLengthDecoder(BaseReadWrite* stream) : BaseCodec(stream) {}
    // Reads the codes that follow a row filled by a run, up to the escape
    // that ends them: 0 end of line, 1 end of bitmap, 2 delta (its dx, dy
    // read). The runs before it are read and left out. `bytesOf` gives the
    // stored bytes of an absolute run of e pixels (its pad included).
    template <typename BytesOf> int closeFullRow(std::int64_t& dx, std::int64_t& dy, BytesOf bytesOf);
    // Notes that the current row's codes ran past its end.
    void overran();

    // Pixels still to skip (left by a delta escape that reached past a row).
    std::int64_t m_skip = 0;
    // The last row was filled by a run: the codes up to its end-of-line
    // still belong to it.
    bool m_full = false;
    bool m_rowOverran = false;
    std::uint64_t m_rowsOverrun = 0;
};

class RLE8 : public RunLengthDecoder {
public:
    explicit RLE8(BaseReadWrite* stream) : RunLengthDecoder(stream) {}
    int DecodeRow(unsigned char* row, int n) override;
    // Runs of up to 255 equal bytes, absolute runs of 3 to 255 bytes (padded
    // to even), single bytes as runs of one, then the end-of-line escape.
    // Returns the bytes written; never writes the end-of-bitmap escape.
    int EncodeRow(const unsigned char* row, int n) override;
    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;

private:
    std::vector<unsigned char> m_out; // one encoded row, reused
};

class RLE4 : public RunLengthDecoder {
public:
    explicit RLE4(BaseReadWrite* stream) : RunLengthDecoder(stream) {}
    // n bytes of two 4-bit indexes each, high half first.
    int DecodeRow(unsigned char* row, int n) override;
    using BaseCodec::DecodeRow;
};

// One channel mask: where its field lies and how it widens to 8 bits.
struct BitField {
    std::uint32_t mask = 0;
    int shift = -8;      // bits up to and including the highest set bit, minus 8
    int low = 0;         // lowest set bit
    int width = 0;       // highest - lowest + 1; 0 for an empty mask
    unsigned char table[128]; // widened values of fields narrower than 8 bits

    void set(std::uint32_t m);
    // The field of `pixel` widened to 8 bits by repeating its bits.
    unsigned char operator()(std::uint32_t pixel) const
    {
        const std::uint32_t v = (pixel & mask) >> low;
        return width >= 8 ? static_cast<unsigned char>(v >> (width - 8)) : table[v];
    }
};

class BitFieldsBase : public BaseCodec {
public:
    std::uint32_t mask(int i) const { return m_fields[i].mask; }
    int shift(int i) const { return m_fields[i].shift; }
    // Refuses masks the format does not take: each mask one run of set bits
    // (or none), within the `bits` of a pixel, no two sharing a bit. Throws
    // FileFormatError (ReadError) naming the mask.
    void checkMasks(unsigned bits) const;

protected:
    // Masks red, green, blue, alpha read from the stream at its position.
    explicit BitFieldsBase(BaseReadWrite* stream);
    BitFieldsBase(BaseReadWrite* stream, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                  std::uint32_t alpha);
    void convert(const std::uint32_t* pixels, int count, unsigned char* out) const;

    BitField m_fields[4]; // red, green, blue, alpha
    std::vector<std::uint32_t> m_pixels; // one row, reused
};

class BitFields16 : public BitFieldsBase {
public:
    explicit BitFields16(BaseReadWrite* stream) : BitFieldsBase(stream) {}
    BitFields16(BaseReadWrite* stream, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                std::uint32_t alpha)
        : BitFieldsBase(stream, red, green, blue, alpha)
    {
    }
    // Reads n / 4 pixels of 16 bits; four bytes per pixel out.
    int DecodeRow(unsigned char* row, int n) override;
    using BaseCodec::DecodeRow;

private:
    std::vector<unsigned short> m_words;
};

class BitFields32 : public BitFieldsBase {
public:
    explicit BitFields32(BaseReadWrite* stream) : BitFieldsBase(stream) {}
    BitFields32(BaseReadWrite* stream, std::uint32_t red, std::uint32_t green, std::uint32_t blue,
                std::uint32_t alpha)
        : BitFieldsBase(stream, red, green, blue, alpha)
    {
    }
    // Reads n / 4 pixels of 32 bits; four bytes per pixel out.
    int DecodeRow(unsigned char* row, int n) override;
    using BaseCodec::DecodeRow;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
