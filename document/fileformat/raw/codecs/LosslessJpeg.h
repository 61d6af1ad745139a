#pragma once
// Lossless JPEG (ITU-T T.81 process 14, SOF3): predictors 1 to 7, one to
// four components (plus the extra luma samples of reduced-size layouts),
// in strips or tiles. DecodeRow hands out the frame's samples in order in
// any portion size, decoding JPEG rows on demand; each Reset starts a new
// frame with its own prediction.
//
// Checked before any row is decoded: SOI, precision 2..16 with the point
// transform below it, width and height >= 1, 1 to 4 frame components (6
// with the luma samples), a scan over all of them with predictor 1..7, a
// Huffman table for every component, a restart interval >= 1 when given.

#include "document/fileformat/raw/codecs/Huffman.h"
#include "document/fileformat/raw/codecs/RawCodec.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

class LosslessJpegCodec : public RawCodec {
public:
    // readCategory16Bits: category 16 is followed by 16 raw bits (DNG
    // 1.0.x files); otherwise it means a difference of -32768.
    explicit LosslessJpegCodec(bool readCategory16Bits) : m_category16Bits(readCategory16Bits) {}
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int components() const { return m_components; }
    int precision() const { return m_precision; }
    int predictor() const { return m_predictor; }

private:
    bool header(const unsigned char* data, std::size_t size);
    bool decodeJpegRow();

    bool m_category16Bits;
    BitReader m_bits;
    std::shared_ptr<HuffmanTable> m_tables[4];
    const HuffmanTable* m_componentTable[6] = {};
    int m_width = 0, m_height = 0, m_components = 0, m_precision = 0, m_predictor = 0, m_sraw = 0;
    int m_restart = 0;
    int m_row = 0; // JPEG rows decoded
    std::vector<unsigned short> m_rows; // current and previous row
    int m_position = 0;                 // next sample of the current row to hand out
    bool m_failed = false;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
