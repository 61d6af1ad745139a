#pragma once
// Mamiya/Leaf MOS camera RAW files: known by name, not read
// (UnreadRawFormat). The registry offers the format only when its camera
// RAW switch is on.

#include "document/fileformat/formats/UnreadRawFormat.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatMos : public UnreadRawFormat {
public:
    const char* Extension() const override { return "mos"; }
    const char* SupportedExtensions() const override { return "Mamiya RAW format(*.mos)"; }
    const char* CameraFormatName() const override { return "Mamiya MOS"; }
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftMOS; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
