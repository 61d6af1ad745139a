#pragma once
// Canon CR2: a little-endian TIFF file with "CR", 2, 0 at byte 8, the raw
// sensor data a lossless-JPEG stream in the fourth directory. Read only.
// The development is the Canon pipeline of FileFormatCanon; the previews
// are the embedded JPEG images.

#include "document/fileformat/formats/canon/FileFormatCanon.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatCr2 : public FileFormatCanon {
public:
    const char* Extension() const override { return "cr2"; }
    const char* SupportedExtensions() const override { return "Canon raw format(*.cr2)"; }
    // "II*\0" at 0 and "CR\2\0" at 8; the big-endian form is refused.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftCR2; }

protected:
    std::unique_ptr<CanonRawFile> MakeFile(QIODevice* device) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
