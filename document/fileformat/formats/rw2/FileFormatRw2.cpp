#include "document/fileformat/formats/rw2/FileFormatRw2.h"

#include "document/fileformat/formats/camera/Signature.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatRw2::CanLoadFile(QIODevice* device) const
{
    return CameraRaw::PeekSignature(*this, device,
                                    {QByteArray("II\x55\x00", 4), QByteArray("MM\x00\x55", 4)});
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
