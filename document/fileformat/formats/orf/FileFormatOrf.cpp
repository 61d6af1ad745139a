/*
 * Recognises ORF files by their first four bytes.
 */
#include "document/fileformat/formats/orf/FileFormatOrf.h"

#include "document/fileformat/formats/camera/Signature.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatOrf::CanLoadFile(QIODevice* device) const
{
    // Byte order, then one magic word in that order: "RO" after II and "OR" after MM both read as
    // 0x4F52, "RS" and "SR" as 0x5352.
    return CameraRaw::PeekSignature(*this, device, {QByteArrayLiteral("IIRO"), QByteArrayLiteral("MMOR"),
                                                    QByteArrayLiteral("IIRS"), QByteArrayLiteral("MMSR")});
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
