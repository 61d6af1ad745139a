#pragma once
// PackBits run-length row codec (TIFF compression 32773, Photoshop RLE).
// Bytes, 16-bit and float rows are coded as their bytes in the stream's byte
// order; other widths pass through raw. Decoding never writes past the row:
// a run longer than the room left is cut, and the rest of a literal run stays
// unread in the stream.

#include "document/fileformat/codecs/BaseCodec.h"

#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

class PackBitsCodec : public BaseCodec {
public:
    explicit PackBitsCodec(BaseReadWrite* stream) : BaseCodec(stream) {}

    using BaseCodec::DecodeRow;
    using BaseCodec::EncodeRow;
    int DecodeRow(unsigned char* row, int n) override;
    int DecodeRow(unsigned short* row, int n) override;
    int DecodeRow(float* row, int n) override;
    int EncodeRow(const unsigned char* row, int n) override;
    int EncodeRow(const unsigned short* row, int n) override;
    int EncodeRow(const float* row, int n) override;

private:
    std::vector<unsigned short> m_words;
    std::vector<unsigned int> m_longs;
    std::vector<unsigned char> m_out;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
