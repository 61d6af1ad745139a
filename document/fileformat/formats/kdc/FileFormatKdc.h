#pragma once
// Kodak KDC camera RAW files: known by name, not read (UnreadRawFormat).
// The registry offers the format only when its camera RAW switch is on.

#include "document/fileformat/formats/UnreadRawFormat.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatKdc : public UnreadRawFormat {
public:
    const char* Extension() const override { return "kdc"; }
    const char* SupportedExtensions() const override { return "Kodak raw format(*.kdc)"; }
    const char* CameraFormatName() const override { return "Kodak KDC"; }
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return ftKDC; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
