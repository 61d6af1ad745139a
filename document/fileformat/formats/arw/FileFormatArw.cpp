#include "document/fileformat/formats/arw/FileFormatArw.h"

#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/camera/Signature.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatArw::CanLoadFile(QIODevice* device) const
{
    return CameraRaw::TiffWithMakerNote(*this, device, 271, QByteArrayLiteral("SONY"), QByteArrayLiteral("SONY DSC "));
}

std::list<Detail::SizeT<int>> FileFormatArw::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        TagsFileStruct tags(device, 0x4949);
        PContainerNode root;
        if (tags.ReadMetaData(root))
            sizes = tags.GetSizesOfImages(root, 3);
        return true;
    });
    return sizes;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
