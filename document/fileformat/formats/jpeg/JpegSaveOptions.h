#pragma once
// The JPEG save options.

#include "document/fileformat/FileFormatBase.h"

class QSettings;

namespace Nuvel {
namespace Document {
namespace FileFormat {

// JPEG save options. Read from the settings when created
// ("FileOptions/Jpeg/" UsedProfile, UsedExif, Quality) and written back when
// destroyed. JPEG writes no alpha. With a panel, the options own a
// SaveOptionsJpeg that edits them.
class FileSaveOptionsJpeg : public FileSaveOptionsBase {
public:
    FileSaveOptionsJpeg(const FileFormatBase* format, ColorSpace cs, ChannelType type, BaseCapsFlags present,
                        LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsJpeg() override;
    // From and to the program's settings store (nothing without one).
    void LoadOptions();
    void SaveOptions() const;
    // From a given store (the keys "FileOptions/Jpeg/..."; null: the
    // defaults); a stored quality above 100 is taken as 100.
    void LoadOptions(QSettings* settings);
    void SaveOptions(QSettings& settings) const;

    unsigned quality = 90;  // 0 to 100
    int jpegColorSpace = 2; // 1 grey, 2 RGB, 4 CMYK
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
