#pragma once
// Fujifilm RAF: a big-endian header ("FUJIFILM" at offset 0) with an
// embedded JPEG, the Fuji directory and one or two raw blocks. Read only;
// the loading entries are the camera RAW pipeline of CameraRawFormat over
// RafFileStruct. The registry offers the format only when its camera RAW
// switch is on.

#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/raf/RafFileStruct.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatRaf : public CameraRawFormat<RafFileStruct> {
public:
    const char* Extension() const override { return "raf"; }
    const char* SupportedExtensions() const override { return "Fujifilm raw format(*.raf)"; }
    // The 8 bytes "FUJIFILM" at offset 0.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftRAF; }

protected:
    const char* FormatTag() const override { return "RAF"; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
