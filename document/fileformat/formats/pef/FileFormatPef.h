#pragma once
// Pentax PEF camera RAW files: TIFF files whose first directory names a
// "PENTAX" model and whose EXIF directory holds a maker note. Read only.
// LoadPlane develops the sensor data (RAW core: linearization, white point,
// white balance, demosaicing, orientation, colour to sRGB primaries, tone
// curve) into a 16-bit RGB plane with opaque alpha and the default sRGB
// profile; LoadRawData stops after linearization and gives the linear float
// mosaic; the thumbnails come from the two embedded JPEG previews only. The
// registry offers the format only when its camera RAW switch is on.

#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/pef/PefFileStruct.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatPef : public CameraRawFormat<PefFileStruct> {
public:
    const char* Extension() const override { return "pef"; }
    const char* SupportedExtensions() const override { return "Pentax raw format(*.pef)"; }
    // "II" or "MM", 42, a "Model" in IFD0 beginning with "PENTAX" and a
    // MakerNote entry in the EXIF directory, in either order.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return ftPEF; }

protected:
    const char* FormatTag() const override { return "PEF"; }
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
