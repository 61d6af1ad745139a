#include "document/fileformat/formats/srw/FileFormatSRW.h"

#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/camera/Signature.h"
#include "document/fileformat/formats/srw/SrwTags.h"

#include <QIODevice>

#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Walks IFD0 for the make and the EXIF IFD for the maker note; a read past
// the end throws. `nameLost`: the make's value lies past the end of the
// file (a file cut after IFD0's entries).
bool samsungWithMakerNote(TagsFileStruct& tags, bool& nameLost, bool& noExifPointer)
{
    tags.Seek(0);
    const unsigned short order = tags.ReadFormat();
    if ((order != 0x4949 && order != 0x4D4D) || tags.ReadWord() != 42)
        return false;
    if (!tags.Seek(tags.ReadLong()))
        return false;
    bool make = false, makerNote = false, exifLost = false, exifPointer = false;
    const unsigned n = tags.ReadWord();
    for (unsigned i = 0; i < n; ++i) {
        const unsigned tag = tags.ReadWord();
        if (tag == SrwTags::Make.number) {
            tags.Skip(2);
            const unsigned count = tags.ReadLong();
            const unsigned offset = tags.ReadLong();
            const unsigned long long back = tags.Position();
            nameLost = count > 4 && std::uint64_t(offset) + count > tags.Size();
            // A value of up to 4 bytes is stored in the entry itself.
            if (!nameLost && tags.Seek(offset) && tags.Read(7) == "SAMSUNG")
                make = true;
            tags.Seek(back);
        } else if (tag == SrwTags::ExifIFD.number) {
            exifPointer = true;
            tags.Skip(6);
            const unsigned offset = tags.ReadLong();
            const unsigned long long back = tags.Position();
            // An EXIF directory past the end of the file (or running past
            // it): a damaged SRW file, refused by name by its reader.
            exifLost = exifLost || std::uint64_t(offset) + 2 > tags.Size();
            if (!exifLost && tags.Seek(offset)) {
                const unsigned m = tags.ReadWord();
                // Its count in the file and its entries past the end: the
                // directory cut, as damaged.
                if (std::uint64_t(offset) + 2 + 12ull * m > tags.Size())
                    exifLost = true;
                for (unsigned k = 0; k < m && !exifLost; ++k) {
                    if (tags.ReadWord() == SrwTags::MakerNote.number) {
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
    noExifPointer = make && !exifPointer;
    return make && (makerNote || exifLost);
}

} // namespace

bool FileFormatSRW::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!CameraRaw::OpenForReading(*this, device))
        return false;
    bool nameLost = false, noExifPointer = false;
    try {
        TagsFileStruct tags(device);
        if (samsungWithMakerNote(tags, nameLost, noExifPointer))
            return true;
    } catch (...) {
        // a read past the end: not an SRW file
    }
    // A file named as an SRW file whose make lies past its end: cut, the
    // reader's to refuse as one that ends before its image; one of
    // Samsung's make whose IFD0 holds no EXIF pointer: the reader's, to
    // develop without the EXIF directory.
    device->seek(0);
    if ((nameLost || noExifPointer) && CameraRaw::NamedAsFormat(*this, device))
        return true;
    if (CameraRaw::FirstDirectoryPastEnd(*this, device))
        return true;
    SetBadFileFormat();
    return false;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
