// libFuzzer target: the jpeg reader over arbitrary bytes (pixels, profile,
// metadata and the image information).
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

using namespace Nuvel;
using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    FileFormatJpeg format;
    {
        QBuffer buffer(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        std::shared_ptr<MetaData> metadata = std::make_shared<MetaData>();
        format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    }
    {
        QBuffer buffer(&bytes);
        ImageInfoStruct info;
        format.GetImageInfo(&buffer, info);
    }
    return 0;
}
