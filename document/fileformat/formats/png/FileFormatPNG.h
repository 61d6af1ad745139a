#pragma once
// PNG files with our own chunk reader and writer over zlib: every colour
// type, bit depth and interlace read (with thumbnails reduced by 2, 4 or 8,
// the colour description of iCCP, sRGB or cHRM and gAMA, tRNS, bKGD,
// pHYs, tIME and CgBI files); grey and RGB, 8 or 16 bits, with or without
// alpha, plain or Adam7, written with tIME, the software text, pHYs and
// iCCP. The format object's reading entries are in PngReader.cpp, its
// writer in PngWriter.cpp, the file structure in PngFileStruct (chunks,
// scan lines, sample conversion, image data writing), the image data stream
// in PngCodecs and the save options in PngSaveOptions.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/png/PngSaveOptions.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatPNG : public FileFormatWithOptions<FileSaveOptionsPNG> {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "png"; }
    const char* SupportedExtensions() const override { return "Portable Network Graphics (*.png)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcCanSave | bcAlpha | bcProfile); }
    eFileType FileFormatType() const override { return ftPNG; }
    ColorSpace TrueColorSpace(ColorSpace space) const override;
    ChannelType TrueChannelType(ChannelType type) const override;
    ChannelSet TrueChannelSet(const ChannelSet& channels) const override;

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
