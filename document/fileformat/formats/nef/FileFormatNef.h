#pragma once
// Nikon NEF (and NRW) camera RAW files: known by name, not read
// (UnreadRawFormat); only the tone-curve builder of their maker note
// exists (NefFileStruct.h). The registry offers the format only when its
// camera RAW switch is on.

#include "document/fileformat/formats/UnreadRawFormat.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatNef : public UnreadRawFormat {
public:
    const char* Extension() const override { return "nef"; }
    const char* SupportedExtensions() const override { return "Nikon raw format(*.nef *.nrw)"; }
    const char* CameraFormatName() const override { return "Nikon NEF"; }
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftNEF; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
