#pragma once
// Panasonic RW2 (also with the extension "raw"): a TIFF-like file whose
// identification word is 0x55 ("II" 55 00 or "MM" 00 55 at offset 0). Read
// only; the loading entries are the camera RAW pipeline of CameraRawFormat
// over Rw2FileStruct. The registry offers the format only when its camera
// RAW switch is on.

#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/rw2/Rw2FileStruct.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatRw2 : public CameraRawFormat<Rw2FileStruct> {
public:
    const char* Extension() const override { return "rw2"; }
    const char* SupportedExtensions() const override { return "Panasonic raw format(*.rw2 *.raw)"; }
    // 49 49 55 00 or 4D 4D 00 55 at offset 0.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftRW2; }

protected:
    const char* FormatTag() const override { return "RW2"; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
