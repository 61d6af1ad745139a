#include "document/fileformat/formats/raf/RafFileStruct.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {
[[noreturn]] void notRead()
{
    throw FileFormatError(ErrorKind::BadFileFormat, QCoreApplication::translate("FileFormat", "Bad File Format"));
}
} // namespace

RafFileStruct::RafFileStruct(QIODevice* device) : TagsFileStruct(device, 0x4D4D)
{
    if (!device)
        throw FileFormatError(QCoreApplication::translate("FileFormat", "Can not create RafFileStruct!"));
    Seek(0);
}

RafFileStruct::~RafFileStruct() = default;

bool RafFileStruct::ReadHeader() { notRead(); }
bool RafFileStruct::ReadMetaData(PContainerNode) { notRead(); }
void RafFileStruct::SetCodec() { notRead(); }
void RafFileStruct::ReadSensorPlane(DataStorage::PixelPlane&, DataStorage::ProgressData*) { notRead(); }
void RafFileStruct::SetMatrix() { notRead(); }
void RafFileStruct::DemosaicPlane(DataStorage::PixelPlane&, DataStorage::ProgressData*, const CameraRaw::Weigh&)
{
    notRead();
}
void RafFileStruct::ReportedSize(unsigned&, unsigned&) const { notRead(); }
bool RafFileStruct::GetImageInfo(ImageInfoStruct&) { notRead(); }
std::list<Detail::SizeT<int>> RafFileStruct::GetSizesOfImages(PContainerNode) { notRead(); }
bool RafFileStruct::LoadThumbnail(PContainerNode, DataStorage::PixelPlane&, unsigned int, DataStorage::ProgressData*)
{
    notRead();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
