// What the ORF fuzz target runs on one input: the readers' shared body
// (development with and without preview, image information, thumbnails),
// then the development that keeps the linear image, the raw-data load and
// the metadata load (the maker note and its sub-directories).
#pragma once

#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/fuzz/FormatFuzzBody.h"

namespace OrfFuzz {

inline void runOnce(const std::uint8_t* data, std::size_t size)
{
    using namespace Nuvel;
    using namespace Nuvel::Document;
    using namespace Nuvel::Document::FileFormat;
    FormatFuzz::runOnce<FileFormatOrf>(data, size);
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatOrf format;
    format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    }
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

} // namespace OrfFuzz
