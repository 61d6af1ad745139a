#include "document/fileformat/formats/raf/FileFormatRaf.h"

#include "document/fileformat/formats/camera/Signature.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatRaf::CanLoadFile(QIODevice* device) const
{
    return CameraRaw::PeekSignature(*this, device, {QByteArrayLiteral("FUJIFILM")});
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
