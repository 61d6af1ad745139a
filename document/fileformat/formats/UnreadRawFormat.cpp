#include "document/fileformat/formats/UnreadRawFormat.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

QString UnreadRawFormat::NotSupportedText() const
{
    return QCoreApplication::translate("FileFormat", "%1 camera RAW files are not supported")
        .arg(QLatin1String(CameraFormatName()));
}

void UnreadRawFormat::refuse() const { SetError(ErrorKind::BadFileFormat, NotSupportedText()); }

bool UnreadRawFormat::CanLoadFile(QIODevice*) const
{
    refuse();
    return false;
}

bool UnreadRawFormat::ReadData(QIODevice*, snapshots_t&, ProgressData*) const
{
    refuse();
    return false;
}

bool UnreadRawFormat::ReadPlane(QIODevice*, PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&, QImage*,
                                ProgressData*) const
{
    refuse();
    return false;
}

bool UnreadRawFormat::ReadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const
{
    refuse();
    return false;
}

bool UnreadRawFormat::ReadImageInfo(QIODevice*, ImageInfoStruct&) const
{
    refuse();
    return false;
}

bool UnreadRawFormat::ReadRawData(QIODevice*, PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&,
                                  ProgressData*) const
{
    refuse();
    return false;
}

std::list<Detail::SizeT<int>> UnreadRawFormat::ReadThumbnailSizes(QIODevice*) const
{
    refuse();
    return {};
}

bool UnreadRawFormat::ReadThumbnail(QIODevice*, QImage&, unsigned int, ProgressData*) const
{
    refuse();
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
