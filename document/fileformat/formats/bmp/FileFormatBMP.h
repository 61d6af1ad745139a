#pragma once
// Windows bitmap files: 1, 4 and 8-bit palette images (plain, RLE4, RLE8),
// 16 and 32-bit images (plain or bit fields), 24-bit images, bottom-up and
// top-down, info headers of 40, 108 and 124 bytes (sRGB or embedded
// profile) are read into 8-bit grey or RGB planes with alpha; grey (8 bits,
// optionally RLE8) and RGB (24 bits, or 32 with alpha) are written. An RGB
// image's own profile is written embedded in a 124-byte (version 5) header;
// a grey image's palette entries are RGB colours, so its own grey profile is
// not written: its colours are converted into the default grey.

#include "document/fileformat/FileFormatBase.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Save options: read from the program's settings "FileOptions/BMP/..." when
// made and written back when destroyed, so the last choice becomes the next
// default (outside the program: the defaults, nothing written).
class FileSaveOptionsBMP : public FileSaveOptionsBase {
public:
    FileSaveOptionsBMP(const FileFormatBase* format, ColorSpace cs, ChannelType type, BaseCapsFlags present,
                       LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsBMP() override;

    void LoadOptions();
    void SaveOptions() const;

    unsigned bitsPerPixel = 24; // 8, 24 or 32; 0 for a colour space the writer does not take
    bool compress = false;      // 8-bit rows as RLE8
    bool flipped = false;       // rows top-down (negative height)
    bool compressible = false;  // RLE8 is possible (8-bit data)
};

class FileFormatBMP : public FileFormatWithOptions<FileSaveOptionsBMP> {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "bmp"; }
    const char* SupportedExtensions() const override { return "Windows Bitmap (*.bmp)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcCanSave | bcAlpha | bcProfile); }
    unsigned int MaxImageDimension() const override { return 0x7fffffff; }
    eFileType FileFormatType() const override { return ftBMP; }
    ColorSpace TrueColorSpace(ColorSpace space) const override;
    ChannelType TrueChannelType(ChannelType type) const override;
    ChannelSet TrueChannelSet(const ChannelSet& channels) const override;
    // A grey image's profile counts as lost: the format's row of written
    // colours (WrittenColoursTable) holds none for grey.

    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;

    bool Save(const SaveOptionsPtr& options, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
