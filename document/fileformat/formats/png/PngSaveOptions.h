#pragma once
// The PNG save options.

#include "document/fileformat/FileFormatBase.h"

#include <cstdint>
#include <functional>

class QSettings;

namespace Nuvel {
namespace Document {
namespace FileFormat {

// PNG save options. Read from the settings when created ("FileOptions/PNG/"
// UsedAlpha, UsedProfile, Interlaced, Resolution, Compression) and written
// back when destroyed, so the last values used become the next defaults.
// With a panel, the options own a SaveOptionsPNG that edits them.
class FileSaveOptionsPNG : public FileSaveOptionsBase {
public:
    FileSaveOptionsPNG(const FileFormatBase* format, ColorSpace cs, ChannelType type, BaseCapsFlags present,
                       LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsPNG() override;

    void LoadOptions();
    void SaveOptions() const;
    // The same through a given store (null: none, the defaults).
    void LoadOptions(QSettings* settings);
    void SaveOptions(QSettings& settings) const;
    // Colour type from the colour space and the alpha bits: 3 for indexed,
    // 0 or 4 for grey, 2 or 6 otherwise (4 and 6 when alpha is present and
    // written).
    void UpdateColorType();

    unsigned bitDepth = 8;          // 16 for 16-bit samples, else 8
    unsigned compressionLevel = 6;  // zlib level 0 to 9
    bool interlaced = false;
    bool resolution = true;         // write the physical resolution
    unsigned char colorType = 2;    // PNG colour type 0, 2, 3, 4 or 6
    ColorSpace colorSpace;          // the colour space given at creation
    // When set, the rows written in place of the plane's samples: row y of
    // `rowChannels` interleaved 8-bit samples in the file's order, for a
    // plane without alpha whose data ConvertDataToCaps leaves as it is (the
    // plane still gives the size, colour space and profile). A writer whose
    // file would take other samples refuses the rows.
    std::function<const std::uint8_t*(int y)> rows;
    unsigned rowChannels = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
