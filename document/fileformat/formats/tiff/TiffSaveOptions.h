#pragma once
// The TIFF save options: compression (with its JPEG quality), byte order,
// interleaved or separate samples, the image written whole, in strips or
// in tiles, and the features written (transparency, profile, EXIF/IPTC).
//
// Read from the settings ("FileOptions/Tiff/...") when made and written back
// when destroyed, so the last choice becomes the next default; outside the
// program (no settings store) the defaults are used and nothing is written.
// The division, tile size and rows per strip always start from the image.
// With a panel, the options own a SaveOptionsTiff that edits them in place.

#include "base/Size.h"
#include "document/fileformat/FileFormatBase.h"

#include <cstdint>

class QSettings;

namespace Nuvel {
namespace Document {
namespace FileFormat {

enum ImageDivision : std::uint32_t { idWhole = 0, idStrips = 1, idTiles = 2 };

class FileSaveOptionsTiff : public FileSaveOptionsBase {
public:
    FileSaveOptionsTiff(const FileFormatBase* format, ColorSpace cs, ChannelType type,
                        const Detail::SizeT<int>& size, BaseCapsFlags present, LostFeaturesFlags lost,
                        bool withPanel);
    ~FileSaveOptionsTiff() override;

    // From and to the program's settings store (nothing without one).
    void LoadOptions();
    void SaveOptions() const;
    // From and to a given store (the keys "FileOptions/Tiff/..."); stored
    // values outside their sets are replaced by the defaults.
    void LoadOptions(QSettings* settings);
    void SaveOptions(QSettings& settings) const;

    // The rows-per-strip value for JPEG (a multiple of 16 within the bounds).
    std::uint32_t JpegRowsPerStrip() const;

    std::uint32_t quality = 100;       // JPEG quality 0..100
    std::uint16_t compression = 1;     // 1 none, 5 LZW, 7 JPEG, 8 Deflate, 32773 PackBits
    std::uint16_t planar = 1;          // 1 interleaved, 2 one plane per channel
    ColorSpace colorSpace;             // of the image, from the constructor
    std::uint16_t format = 0x4949;     // byte order: 0x4949 "II" or 0x4D4D "MM"
    ImageDivision division = idWhole;
    std::uint32_t tileWidth = 64;      // 16..640
    std::uint32_t tileHeight = 64;     // 16..640
    std::uint32_t rowsPerStrip = 20;   // minRowsPerStrip..maxRowsPerStrip
    std::uint8_t compressionMask = 0x0F; // bit 0 none, 1 LZW, 2 PackBits, 3 Deflate, 4 JPEG
    bool wholeAllowed = true;          // below 5,000,000 pixels
    std::uint16_t bitsPerSample = 8;   // 8, 16 or 32
    bool stripsAllowed = true;         // maxRowsPerStrip > 0
    std::uint32_t minRowsPerStrip = 1; // 16 while JPEG is chosen
    std::uint32_t maxRowsPerStrip = 320;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
