// What the TIFF fuzz target runs on one input: the readers' shared body
// (whole load without and with a preview, image information, thumbnails)
// and the transparency mask of the image's size.
#pragma once

#include "datastorage/DataChannel.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

#include <QBuffer>

namespace TiffFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel;
    using namespace Nuvel::Document::FileFormat;
    FormatFuzz::runOnce<FileFormatTiff>(data, size);
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatTiff format;
    ImageInfoStruct info;
    {
        QBuffer buffer(&bytes);
        if (!format.GetImageInfo(&buffer, info))
            return;
    }
    // masks of the image's size, kept small
    if (info.width <= 0 || info.height <= 0 || std::int64_t(info.width) * info.height > (1 << 22))
        return;
    QBuffer buffer(&bytes);
    SharedPtr<DataStorage::DataChannel> mask(
        new DataStorage::DataChannel(ISize(info.width, info.height), DataStorage::ChannelType_u8));
    format.LoadMask(&buffer, mask);
}

} // namespace TiffFuzz
