#include "document/fileformat/formats/UnreadRawFormat.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool UnreadRawFormat::CanLoadFile(QIODevice*) const
{
    SetBadFileFormat();
    return false;
}

bool UnreadRawFormat::ReadData(QIODevice*, snapshots_t&, ProgressData*) const
{
    SetBadFileFormat();
    return false;
}

bool UnreadRawFormat::ReadPlane(QIODevice*, PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&, QImage*,
                                ProgressData*) const
{
    SetBadFileFormat();
    return false;
}

bool UnreadRawFormat::ReadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const
{
    SetBadFileFormat();
    return false;
}

bool UnreadRawFormat::ReadImageInfo(QIODevice*, ImageInfoStruct&) const
{
    SetBadFileFormat();
    return false;
}

bool UnreadRawFormat::ReadRawData(QIODevice*, PixelPlane&, ProfilePtr&, shared_ptr<MetaData>&,
                                  ProgressData*) const
{
    SetBadFileFormat();
    return false;
}

std::list<Detail::SizeT<int>> UnreadRawFormat::ReadThumbnailSizes(QIODevice*) const
{
    SetBadFileFormat();
    return {};
}

bool UnreadRawFormat::ReadThumbnail(QIODevice*, QImage&, unsigned int, ProgressData*) const
{
    SetBadFileFormat();
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
