// What the CR2 fuzz target runs on one input: the readers' shared body
// (development with and without preview, image information, thumbnails),
// then the undeveloped sensor data and the metadata alone.
#pragma once

#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace Cr2Fuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel;
    using namespace Nuvel::Document;
    using namespace Nuvel::Document::FileFormat;
    FormatFuzz::runOnce<FileFormatCr2>(data, size);
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatCr2 format;
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        format.LoadRawData(&buffer, plane, profile, metadata, nullptr);
    }
    {
        QBuffer buffer(&bytes);
        shared_ptr<MetaData> metadata(new MetaData);
        format.LoadMetaInfo(&buffer, metadata);
    }
}

} // namespace Cr2Fuzz
