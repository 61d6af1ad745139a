/*
 * Recognises a CR2 file by two four-byte marks and makes the Cr2FileStruct that reads it; the
 * loading itself is left to the base class.
 */
#include "document/fileformat/formats/cr2/FileFormatCr2.h"

#include "document/fileformat/formats/cr2/Cr2FileStruct.h"

#include <QIODevice>

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatCr2::CanLoadFile(QIODevice* device) const
{
    if (!OpenDevice(device))
        return false;
    static const char tiff[4] = {'I', 'I', '*', '\0'};
    static const char marker[4] = {'C', 'R', '\x02', '\0'};
    if (device->seek(0)) {
        const QByteArray head = device->peek(4);
        // Near the end of a short file peek returns fewer than four bytes, which compare unequal,
        // so the file is refused.
        if (head == QByteArray(tiff, 4) && device->seek(8) && device->peek(4) == QByteArray(marker, 4))
            return true;
    }
    SetBadFileFormat();
    return false;
}

std::unique_ptr<CanonRawFile> FileFormatCr2::MakeFile(QIODevice* device) const
{
    return std::unique_ptr<CanonRawFile>(new Cr2FileStruct(device));
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
