#include "document/fileformat/formats/pef/FileFormatPef.h"

#include "document/fileformat/TagsFileStruct.h"

#include <QCoreApplication>

#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatPef::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    bool model = false, makerNote = false;
    try {
        TagsFileStruct tags(device);
        const unsigned short order = tags.ReadFormat();
        if ((order == 0x4949 || order == 0x4D4D) && tags.ReadWord() == 42) {
            const unsigned first = tags.ReadLong();
            if (tags.Seek(first)) {
                const unsigned entries = tags.ReadWord();
                for (unsigned i = 0; i < entries; ++i) {
                    const unsigned tag = tags.ReadWord();
                    if (tag == 0x0110) {
                        tags.Skip(6);
                        const unsigned at = tags.ReadLong();
                        const unsigned long long back = tags.Position();
                        unsigned char name[6];
                        unsigned long long pos = at;
                        model = model || (tags.ReadBuffer(name, 6, pos) == 6 && std::memcmp(name, "PENTAX", 6) == 0);
                        tags.Seek(back);
                    } else if (tag == 0x8769) {
                        tags.Skip(6);
                        const unsigned exif = tags.ReadLong();
                        const unsigned long long back = tags.Position();
                        if (tags.Seek(exif)) {
                            const unsigned count = tags.ReadWord();
                            for (unsigned k = 0; k < count; ++k) {
                                if (tags.ReadWord() == 0x927C) {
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
        }
    } catch (...) {
        // a read past the end: not a PEF file
        model = makerNote = false;
    }
    device->seek(0);
    if (model && makerNote)
        return true;
    SetBadFileFormat();
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
