#pragma once
// Olympus camera RAW files (".orf"): TIFF-structured files that begin
// "IIRO", "MMOR", "IIRS" or "MMSR". Read only. LoadPlane develops the
// sensor data (RAW core: linearization, white point, white balance,
// demosaicing, orientation, colour to RGB, tone curve) into a 16-bit RGB
// plane with opaque alpha and the default sRGB profile, and keeps the
// linear image in the metadata when the loading capabilities ask for it;
// LoadRawData stops after linearization (each site's sample in the channel
// of its colour). Previews: the maker note's JPEG, else a half-size
// development. The registry offers the format only when its camera RAW
// switch is on.

#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/orf/OrfFileStruct.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatOrf : public CameraRawFormat<OrfFileStruct> {
public:
    const char* Extension() const override { return "orf"; }
    const char* SupportedExtensions() const override { return "Olympus raw format(*.orf)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftORF; }

protected:
    const char* FormatTag() const override { return "ORF"; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
