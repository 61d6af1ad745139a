#pragma once
// Row codecs of DNG raw images stored as baseline (lossy) JPEG, one JPEG
// stream per tile or strip, decoded through the JPEG format's reader:
// 8-bit samples, widened to 16 bits without scaling. Like every row codec
// they never throw; a stream that is damaged or ends inside the image ends
// the row short, with the decoder's message as error().

#include "document/fileformat/raw/codecs/RawCodec.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Jpeg {
class JpegReader;
}
namespace Codecs {

class LossyJpegCodec : public RawCodec {
public:
    LossyJpegCodec();
    ~LossyJpegCodec() override;
    bool Reset(const unsigned char* data, std::size_t size) override;
    int DecodeRow(unsigned short* out, int n) override;

    // The frame a piece must declare: rowSamples samples to a row (width
    // times components) and from minRows to maxRows rows. Reset refuses
    // another one, and a stream whose coefficients would pass the reader
    // limits, before decompression starts. Without it any frame is taken.
    void Expect(std::uint64_t rowSamples, unsigned minRows, unsigned maxRows)
    {
        m_expectRow = rowSamples;
        m_minRows = minRows;
        m_maxRows = maxRows;
    }

    // Of the stream started by Reset.
    int width() const { return m_width; }
    int height() const { return m_height; }
    int components() const { return m_components; }

protected:
    // Ends the decompression once the stream's last row is delivered.
    bool m_finishAtEnd = false;

private:
    void finish();
    QByteArray m_bytes;
    QBuffer m_buffer;
    std::unique_ptr<Jpeg::JpegReader> m_reader;
    std::vector<unsigned char> m_row;
    std::size_t m_rowPos = 0, m_rowFill = 0;
    int m_width = 0, m_height = 0, m_components = 0, m_rowsRead = 0;
    std::uint64_t m_expectRow = 0;
    unsigned m_minRows = 0, m_maxRows = 0;
    bool m_failed = false, m_finished = false;
};

// A tile: decodes scanlines until the tile's rows are read, then finishes.
class TileLossyJpegCodec : public LossyJpegCodec {
public:
    TileLossyJpegCodec() { m_finishAtEnd = true; }
};

// A strip: one scanline per call.
class StripLossyJpegCodec : public LossyJpegCodec {
};

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
