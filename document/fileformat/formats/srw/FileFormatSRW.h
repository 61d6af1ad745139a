#pragma once
// Samsung SRW: a TIFF file whose IFD0 names the maker "SAMSUNG..." and
// whose EXIF IFD holds a maker note. Read only; the loading entries are the
// camera RAW pipeline of CameraRawFormat over SrwFileStruct. The registry
// offers the format only when its camera RAW switch is on.

#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/srw/SrwFileStruct.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatSRW : public CameraRawFormat<SrwFileStruct> {
public:
    const char* Extension() const override { return "srw"; }
    const char* SupportedExtensions() const override { return "Samsung raw format(*.srw)"; }
    // A TIFF header, "Make" beginning with "SAMSUNG" in IFD0 and a maker
    // note in the EXIF IFD.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return ftSRW; }

protected:
    const char* FormatTag() const override { return "SRW"; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
