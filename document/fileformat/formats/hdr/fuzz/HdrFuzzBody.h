// What the HDR fuzz target runs on one input; the replay test runs the
// committed corpus through the same code.
#pragma once

#include "document/fileformat/formats/hdr/FileFormatHDR.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

namespace HdrFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel;
    using namespace Nuvel::Document;
    using namespace Nuvel::Document::FileFormat;

    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatHDR format;
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        format.LoadPlane(&buffer, plane, profile, metadata, &preview, nullptr);
    }
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        format.GetImageInfo(&buffer, info);
    }
    {
        QBuffer buffer(&bytes);
        QImage thumbnail;
        format.LoadThumbnail(&buffer, thumbnail, 4, nullptr);
    }
}

} // namespace HdrFuzz
