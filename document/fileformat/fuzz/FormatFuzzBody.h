// What the reader fuzz targets run on one input: a whole load (pixels,
// profile, metadata) without and with a preview, the image information and
// the thumbnail entries, all from the same bytes. The replay tests run the
// committed corpora through the same code.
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
    for (const bool withPreview : {false, true}) {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        format.LoadPlane(&buffer, plane, profile, metadata, withPreview ? &preview : nullptr, nullptr);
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
    for (const unsigned int thumbnailSize : {4u, 160u}) {
        QBuffer buffer(&bytes);
        QImage image;
        format.LoadThumbnail(&buffer, image, thumbnailSize, nullptr);
    }
}

} // namespace FormatFuzz
