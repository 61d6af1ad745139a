#pragma once
// The JPEG save options.

#include "document/fileformat/FileFormatBase.h"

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
    void LoadOptions();
    void SaveOptions() const;

    unsigned quality = 90;  // 0 to 100
    int jpegColorSpace = 2; // 1 grey, 2 RGB, 4 CMYK
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
