#include "document/fileformat/formats/arw/FileFormatArw.h"

#include "document/fileformat/TagsFileStruct.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatArw::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    bool maker = false, makerNote = false;
    try {
        TagsFileStruct tags(device, 0x4949);
        tags.Seek(0);
        const unsigned short order = tags.ReadFormat();
        if ((order == 0x4949 || order == 0x4D4D) && tags.ReadWord() == 42) {
            if (!tags.Seek(tags.ReadLong()))
                throw FileFormatError::seekError();
            const unsigned n = tags.ReadWord();
            for (unsigned i = 0; i < n; ++i) {
                const unsigned tag = tags.ReadWord();
                if (tag == 271) {
                    tags.Skip(6);
                    const unsigned at = tags.ReadLong();
                    const unsigned long long back = tags.Position();
                    if (tags.Seek(at)) {
                        const QByteArray value = tags.Read(4);
                        maker = maker || value == "SONY";
                    }
                    tags.Seek(back);
                } else if (tag == 34665) {
                    tags.Skip(6);
                    const unsigned at = tags.ReadLong();
                    const unsigned long long back = tags.Position();
                    if (tags.Seek(at)) {
                        const unsigned m = tags.ReadWord();
                        for (unsigned k = 0; k < m; ++k) {
                            if (tags.ReadWord() == 37500) {
                                makerNote = true;
                                break;
                            }
                            tags.Skip(10);
                        }
                    }
                    tags.Seek(back);
                } else {
                    tags.Skip(10);
                }
            }
        }
    } catch (...) {
        maker = false;
    }
    device->seek(0);
    if (maker && makerNote)
        return true;
    SetBadFileFormat();
    return false;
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
