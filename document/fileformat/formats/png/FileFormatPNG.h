#pragma once
// PNG files with our own chunk reader and writer over zlib: every colour
// type, bit depth and interlace read; grey and RGB, 8 or 16 bits, with or
// without alpha, written, with the ICC profile, resolution and software.

#include "document/fileformat/FileFormatBase.h"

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
};

class FileFormatPNG : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "png"; }
    const char* SupportedExtensions() const override { return "Portable Network Graphics (*.png)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcCanSave | bcAlpha | bcProfile); }
    eFileType FileFormatType() const override { return ftPNG; }
    ColorSpace TrueColorSpace(ColorSpace space) const override;
    ChannelType TrueChannelType(ChannelType type) const override;

    bool LoadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool GetImageInfo(QIODevice* device, ImageInfoStruct& info) const override;

    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                           BaseCapsFlags features, LostFeaturesFlags lost) const override;
    SaveOptionsPtr CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                     BaseCapsFlags features, LostFeaturesFlags lost) const override;
    bool Save(const SaveOptionsPtr& options, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
