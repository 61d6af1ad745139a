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
// row in bytes. The decoders never write past it: run pixels and absolute
// bytes that reach beyond the row are cut there, and the runs that follow a
// full row (or a delta that left the column past the row's end) up to its
// end-of-line escape are read and left out (RowsOverrun counts such rows).
// Data that ends inside a row throws FileFormatError "Read error!"; an
// end-of-bitmap escape makes DecodeRow return the count of bytes that hold
// the pixels decoded so far (RLE4: a byte holding only a high half counts),
// fewer than n, and 0 for every later row.

#include "document/fileformat/BaseReadWrite.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

// The state both run-length decoders keep between rows. A position is a
// column and a row, as the codes move it: a delta moves both (dx columns
// right, dy rows down, never wrapping into the next row), and the codes
// after a column past the row's end (a full row, or a delta that left it
// there) are that row's up to its end-of-line, left out.
class RunLengthDecoder : public BaseCodec {
public:
    // Rows whose codes ran past the row's end (a run or absolute run cut
    // there, or codes after the row was full and before its end-of-line):
    // their pixels are left out, as other readers leave them.
    std::uint64_t RowsOverrun() const { return m_rowsOverrun; }
    // Whether the end-of-bitmap escape was met, and the rows given up to it
    // in decoding order (its own row counts when it starts past the row's
    // first column): every later row is blank (DecodeRow gives 0).
    bool Ended() const { return m_ended; }
    std::uint64_t EndedInRow() const { return m_endedInRow; }

protected:
    explicit RunLengthDecoder(BaseReadWrite* stream) : BaseCodec(stream) {}
    // Starts a row of `length` positions: reads the last row's codes past
    // its end (up to its end-of-line) and takes a pending delta. False when
    // the row has no codes of its own (blank: passed over by a delta, or
    // after the end of the bitmap; or its column starts past its end);
    // else `pos` is its starting column. `bytesOf` gives the stored bytes of
    // an absolute run of e pixels (its pad included).
    bool startRow(std::int64_t length, std::int64_t& pos, int (*bytesOf)(int));
    // A delta escape's dx and dy read at `pos`: a move along the row, or a
    // pending move to a later row (m_pending) at the column pos + dx.
    void delta(std::int64_t& pos);
    // The end-of-bitmap escape met in the current row at column `pos` (a
    // row left at its first column counts as not given).
    void ended(std::int64_t pos);
    // Notes that the current row's codes ran past its end.
    void overran();

    // The last row's column ended past its end: the codes up to its
    // end-of-line still belong to it.
    bool m_outside = false;
    // A delta to a later row is pending (the rest of the current row blank).
    bool m_pending = false;
    bool m_ended = false;

private:
    // Reads the codes past a row's end up to the escape that ends them: 0
    // end of line, 1 end of bitmap, 2 a delta to a later row (its dy in
    // `dy`); deltas along the row stay past its end.
    int closeOutside(std::int64_t& dy, int (*bytesOf)(int));

    // A pending delta: the blank rows before its row, then its column.
    std::int64_t m_rowsAhead = 0;
    std::int64_t m_targetX = 0;
    std::uint64_t m_endedInRow = 0;
    std::uint64_t m_rows = 0;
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
