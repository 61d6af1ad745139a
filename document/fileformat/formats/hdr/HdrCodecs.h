#pragma once
// Row codecs of Radiance RGBE scanlines, installed in the HDR structure's
// big-endian stream. A row in memory is interleaved: pixel i is the bytes
// 4i to 4i + 3 (red, green and blue mantissas, shared exponent).
//
//   NewRleCodec  the new-style run-length scanline: the bytes 2, 2 and the
//                width, then each of the four components run-length coded
//   OldRleCodec  the pass-through base codec (old-style data is not expanded)
//
// DecodeRow never writes past the row: a malformed scanline (a zero code, a
// run longer than what is left, a literal or run crossing its component's
// end) returns fewer bytes than asked. Data that ends inside a scanline
// throws FileFormatError "Read error!".

#include "document/fileformat/BaseReadWrite.h"

#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

class NewRleCodec : public BaseCodec {
public:
    explicit NewRleCodec(BaseReadWrite* stream) : BaseCodec(stream) {}
    // Decodes one scanline of length / 4 pixels; returns length, or fewer on
    // a malformed scanline.
    int DecodeRow(unsigned char* row, int length) override;
    // Writes one scanline: 0x0202, the width, then per component runs of 2 to
    // 127 equal bytes (128 + count, byte) and literals of up to 127 bytes
    // (count, bytes). Returns the bytes written after the 4-byte opening; 0
    // when the device refused them.
    int EncodeRow(const unsigned char* row, int length) override;
    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;

private:
    std::vector<unsigned char> m_in;  // the bytes ahead of the device, reused
    std::vector<unsigned char> m_out; // one encoded scanline, reused
};

class OldRleCodec : public BaseCodec {
public:
    explicit OldRleCodec(BaseReadWrite* stream) : BaseCodec(stream) {}
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
