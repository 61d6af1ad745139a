#include "document/fileformat/formats/camera/Signature.h"

#include "document/fileformat/FileFormatBase.h"

#include <QCoreApplication>
#include <QIODevice>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

bool OpenForReading(const FileFormatBase& format, QIODevice* device)
{
    if (device->isOpen() && device->isReadable())
        return true;
    if (device->isOpen())
        device->close();
    if (!device->open(QIODevice::ReadOnly)) {
        format.SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
        return false;
    }
    return true;
}

bool PeekSignature(const FileFormatBase& format, QIODevice* device, std::initializer_list<QByteArray> signatures)
{
    if (!device)
        return false;
    if (!OpenForReading(format, device))
        return false;
    if (device->seek(0)) {
        for (const QByteArray& signature : signatures)
            if (device->peek(signature.size()) == signature)
                return true;
    }
    format.SetBadFileFormat();
    return false;
}

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
