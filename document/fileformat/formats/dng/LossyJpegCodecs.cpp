#include "document/fileformat/formats/dng/LossyJpegCodecs.h"

#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Codecs {

LossyJpegCodec::LossyJpegCodec() = default;
LossyJpegCodec::~LossyJpegCodec() = default;

bool LossyJpegCodec::Reset(const unsigned char* data, std::size_t size)
{
    m_reader.reset();
    m_buffer.close();
    m_bytes = QByteArray(reinterpret_cast<const char*>(data), int(std::min<std::size_t>(size, 0x7fffffff)));
    m_buffer.setData(m_bytes);
    m_buffer.open(QIODevice::ReadOnly);
    m_rowPos = m_rowFill = 0;
    m_rowsRead = 0;
    m_failed = false;
    m_finished = false;
    try {
        m_reader = std::make_unique<Jpeg::JpegReader>(&m_buffer);
        if (m_reader->readHeader(true, false) != JPEG_HEADER_OK) {
            m_error = QStringLiteral("no JPEG image");
            return false;
        }
        jpeg_decompress_struct& c = m_reader->m_cinfo;
        if (c.data_precision != 8) {
            m_error = QStringLiteral("JPEG samples are not 8-bit");
            return false;
        }
        // libjpeg's own colour conversion (YCbCr streams to RGB), no scaling.
        c.dct_method = JDCT_ISLOW;
        if (m_expectRow) {
            // The declared frame is the piece's before anything is sized by it.
            Jpeg::guarded(m_reader->m_err, [&] { jpeg_calc_output_dimensions(&c); });
            const std::uint64_t row = std::uint64_t(c.output_width) * unsigned(c.output_components);
            if (row != m_expectRow || c.output_height < m_minRows || c.output_height > m_maxRows) {
                m_error = QStringLiteral("JPEG frame does not fit its strip or tile");
                m_reader.reset();
                return false;
            }
            m_reader->checkCoefficientBuffer();
        }
        Jpeg::guarded(m_reader->m_err, [&] { jpeg_start_decompress(&c); });
        m_width = int(c.output_width);
        m_height = int(c.output_height);
        m_components = c.output_components;
        m_row.assign(std::size_t(m_width) * std::size_t(m_components), 0);
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
        m_reader.reset();
        return false;
    }
    return true;
}

int LossyJpegCodec::DecodeRow(unsigned short* out, int n)
{
    if (!m_reader || m_failed)
        return 0;
    int done = 0;
    try {
        jpeg_decompress_struct& c = m_reader->m_cinfo;
        while (done < n) {
            if (m_rowPos == m_rowFill) {
                if (c.output_scanline >= c.output_height)
                    break;
                JSAMPROW row = m_row.data();
                Jpeg::guarded(m_reader->m_err, [&] { jpeg_read_scanlines(&c, &row, 1); });
                // The source inserts an end marker where the data ran out:
                // rows from there on are not the file's.
                if (m_reader->m_source.ended) {
                    ranOut(QStringLiteral("JPEG data ends inside the image"));
                    m_failed = true;
                    break;
                }
                ++m_rowsRead;
                m_rowPos = 0;
                m_rowFill = m_row.size();
            }
            const std::size_t take = std::min<std::size_t>(m_rowFill - m_rowPos, std::size_t(n - done));
            for (std::size_t i = 0; i < take; ++i)
                out[done + int(i)] = m_row[m_rowPos + i];
            m_rowPos += take;
            done += int(take);
        }
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
        m_failed = true;
    }
    if (m_finishAtEnd && !m_failed && m_rowPos == m_rowFill && m_rowsRead == m_height)
        finish();
    return done;
}

void LossyJpegCodec::finish()
{
    if (!m_reader || m_finished)
        return;
    m_finished = true;
    try {
        jpeg_decompress_struct& c = m_reader->m_cinfo;
        if (c.output_scanline >= c.output_height)
            Jpeg::guarded(m_reader->m_err, [&] { jpeg_finish_decompress(&c); });
        else
            jpeg_abort_decompress(&c);
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
    }
}

} // namespace Codecs
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
