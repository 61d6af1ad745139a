// What the RAF fuzz target runs on one input: the readers' shared body.
#pragma once

#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace RafFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel;
    using namespace Nuvel::Document;
    using namespace Nuvel::Document::FileFormat;
    FormatFuzz::runOnce<FileFormatRaf>(data, size);
    // The sensor data and the metadata alone.
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatRaf format;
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

} // namespace RafFuzz
