// What the reader fuzz targets run on one input: a whole load (pixels,
// profile, metadata), the image information and the thumbnail entries, all
// from the same bytes.
// The replay test runs the committed corpora through the same code.
#pragma once

#include "document/fileformat/FileFormatBase.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace FormatFuzz {

template <class Format>
inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel;
    using namespace Nuvel::Document;
    using namespace Nuvel::Document::FileFormat;

    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    Format format;
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        Nuvel::Document::shared_ptr<MetaData> metadata(new MetaData);
        format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    }
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        format.GetImageInfo(&buffer, info);
    }
    {
        QBuffer buffer(&bytes);
        format.GetThumbnailSizes(&buffer);
    }
    {
        QBuffer buffer(&bytes);
        QImage image;
        format.LoadThumbnail(&buffer, image, 160, nullptr);
    }
}

} // namespace FormatFuzz
