#include "document/fileformat/formats/camera/JpegPreview.h"

#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include <QBuffer>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

bool JpegPreviewSize(const QByteArray& jpeg, unsigned& width, unsigned& height)
{
    if (jpeg.isEmpty())
        return false;
    try {
        QBuffer buffer;
        buffer.setData(jpeg);
        buffer.open(QIODevice::ReadOnly);
        Jpeg::JpegReader reader(&buffer);
        reader.readHeader(false, false);
        width = reader.m_cinfo.image_width;
        height = reader.m_cinfo.image_height;
        return width > 0 && height > 0;
    } catch (const FileFormatError&) {
        return false;
    }
}

unsigned JpegReduction(unsigned width, unsigned height, unsigned size)
{
    unsigned s = 8;
    while (s > 1 && width / s < size && height / s < size)
        s /= 2;
    return s;
}

void DecodeJpegPreview(const QByteArray& jpeg, DataStorage::PixelPlane& plane, unsigned size,
                       unsigned short orientation, DataStorage::ProgressData* progress)
{
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    Jpeg::JpegReader reader(&buffer);
    if (reader.readHeader(true, false) != 1)
        throw FileFormatError::badFileFormat();
    const unsigned w = reader.m_cinfo.image_width, h = reader.m_cinfo.image_height;
    const unsigned s = JpegReduction(w, h, size);
    ReaderLimits::current().checkPixels((w + s - 1) / s, (h + s - 1) / s, "JPEG preview size");
    reader.readScaledImage(plane, s, false, orientation, progress);
}

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
