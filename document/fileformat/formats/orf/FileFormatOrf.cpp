#include "document/fileformat/formats/orf/FileFormatOrf.h"

#include <QCoreApplication>

#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatOrf::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    device->seek(0);
    const QByteArray head = device->peek(4);
    for (const char* signature : {"IIRO", "MMOR", "IIRS", "MMSR"})
        if (head.size() == 4 && std::memcmp(head.constData(), signature, 4) == 0)
            return true;
    SetBadFileFormat();
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
