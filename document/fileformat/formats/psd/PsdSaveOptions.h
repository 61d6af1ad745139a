#pragma once
// The save options of PSD and PSB files: the features written (transparency,
// profile, EXIF/IPTC, layers, kept in the program's settings from one run to
// the next), the file version, and the layer records that the writer stores.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/psd/PsdLayerStruct.h"

#include <cstdint>
#include <set>
#include <vector>

class QSettings;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileSaveOptionsPSD : public FileSaveOptionsBase {
public:
    // version: 1 for PSD, 2 for PSB; withPanel creates the options panel.
    FileSaveOptionsPSD(const FileFormatBase* format, ColorSpace space, ChannelType type, BaseCapsFlags present,
                       LostFeaturesFlags lost, unsigned short version, bool withPanel);
    ~FileSaveOptionsPSD() override;

    void LoadOptions();
    void SaveOptions() const;
    // The same through a given store (null: none, the defaults).
    void LoadOptions(QSettings* settings);
    void SaveOptions(QSettings& settings) const;

    ColorSpace colorSpace;
    unsigned short bitDepth = 8; // 8, 16 or 32
    std::vector<PSDLayerStruct> layerRecords;
    std::set<std::uint32_t> selectedLayerIds;
    unsigned short psdVersion = 1;
    // The first text layer whose raster passes TextLayer::MaxRasterPixels
    // (its name and pixels; 0: none): the save refuses it.
    QString textTooLarge;
    unsigned long long textTooLargePixels = 0;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
