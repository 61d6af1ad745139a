#include "document/fileformat/formats/pef/FileFormatPef.h"

#include "document/fileformat/formats/camera/Signature.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatPef::CanLoadFile(QIODevice* device) const
{
    return CameraRaw::TiffWithMakerNote(*this, device, 0x0110, QByteArrayLiteral("PENTAX"), QByteArray("AOC\0", 4));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
