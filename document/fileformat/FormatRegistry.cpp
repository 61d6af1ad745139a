// The build switches and the format classes they enable.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/bmp/FileFormatBMP.h"
#include "document/fileformat/formats/hdr/FileFormatHDR.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/png/FileFormatPNG.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool enabledNuvel() { return false; }
bool enabledPSD() { return false; }
bool enabledRAW() { return false; }
bool enabledImages() { return true; }
bool enabledHDR() { return false; } // the HDR format is built and tested, not offered

// A new object of the format of the given type, or null while that format
// class is not part of the build. Each format class joins here when it lands
// (PNG, BMP, JPEG and TIFF for the image switch).
FileFormatBase* CreateFormat(eFileType type)
{
    switch (type) {
    case ftPNG:
        return new FileFormatPNG;
    case ftJPEG:
        return new FileFormatJpeg;
    case ftBMP:
        return new FileFormatBMP;
    case ftHDR:
        return new FileFormatHDR;
    default:
        return nullptr;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
