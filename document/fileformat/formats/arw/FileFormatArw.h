#pragma once
// Sony ARW: a TIFF file whose IFD0 names the maker "SONY" and links an EXIF
// IFD with a maker note. Read only; the loading entries are the camera RAW
// pipeline of CameraRawFormat over ArwFileStruct, which develops while it
// decodes (no sensor plane), with the embedded JPEG preview as the
// 160-pixel preview. The registry offers the format only when its camera
// RAW switch is on.

#include "document/fileformat/formats/arw/ArwFileStruct.h"
#include "document/fileformat/formats/camera/CameraRawFormat.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatArw : public CameraRawFormat<ArwFileStruct> {
public:
    const char* Extension() const override { return "arw"; }
    const char* SupportedExtensions() const override { return "Sony raw format(*.arw)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftARW; }

protected:
    const char* FormatTag() const override { return "ARW"; }
    // The previews of the plain TIFF reading of the file (every kind).
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
