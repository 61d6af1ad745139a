#pragma once
// Lossless JPEG (ITU-T T.81 process 14, SOF3): predictors 1 to 7, one to
// four components (plus the extra luma samples of reduced-size layouts),
// in strips or tiles. DecodeRow hands out the frame's samples in order in
// any portion size, decoding JPEG rows on demand; each Reset starts a new
// frame with its own prediction.
//
// Checked before any row is decoded: SOI, precision 2..16 with the point
// transform below it, width and height >= 1, a scan over all frame
// components with predictor 1..7, a Huffman table for every component, at
// most 6 components with the luma samples; in the T.81 form also 1 to 4
// frame components and a restart interval >= 1 when given.
//
// Two forms, which differ from each other where the streams written for
// them do:
//
// LosslessJpegCodec (DNG files) follows ITU-T T.81 for tables and restarts:
// a DHT segment may carry several tables, each component decodes with the
// table its scan selects, and a restart (DRI interval in pixels, a whole
// number of rows) starts the prediction again as at the top of the scan:
// the first row of each interval is predicted from the left neighbour
// alone and its first pixel from 2^(P-1). DNG stores its lossless JPEG as
// T.81 gives it, so a standard encoder's stream decodes as written.
//
// LeafJpegCodec (Leaf and Mamiya MOS files) follows the MOS reader's
// rules, which are not T.81's: each DHT segment carries one table,
// component c decodes with the table of the c-th segment (the table
// identifiers and the scan's selectors are not read); the restart interval
// (in pixels, 1 when the stream has no DRI segment, 0 meaning no restarts)
// is looked at only where a row starts, when (width x row) is a multiple
// of it; there the first column is predicted from 2^(P-1) again and, from
// the second row on, the data continues after the next marker
// 0xFFD0..0xFFDF found from two bytes before where the reader stopped (the
// marker's number is not checked), but the other columns keep the scan's
// predictor with the row above. dcraw and LibRaw, the references for these
// files, decode lossless JPEG so too (the tests check the form against
// both), so a stream they read reads the same here. Exactly one row per
// DecodeRow: the answer is the smaller of n and the row length.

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

class LeafJpegCodec : public RawCodec {
public:
    // The header is read by Reset (the bytes start at the stream's SOI).
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int components() const { return m_components; }
    int precision() const { return m_precision; }
    int predictor() const { return m_predictor; }
    int restartInterval() const { return m_restart; }

private:
    bool header(const unsigned char* data, std::size_t size);
    bool decodeJpegRow();

    BitReader m_bits;
    std::vector<std::shared_ptr<HuffmanTable>> m_tables; // one per DHT segment, then six
    int m_width = 0, m_height = 0, m_components = 0, m_precision = 0, m_predictor = 0, m_sraw = 0;
    int m_restart = 1;
    int m_row = 0; // rows decoded
    int m_firstColumn[6] = {};
    std::vector<unsigned short> m_rows; // current and previous row
    bool m_failed = false;
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
