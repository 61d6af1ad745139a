#pragma once
// Radiance RGBE pictures (".hdr"): read into 32-bit float RGB planes mapped
// into 0..1 by an automatic tone curve, with the profile of the file's
// primaries; written as new-style run-length scanlines with the software
// value, from the plane's red, green and blue samples (no alpha, profile or
// metadata).

#include "document/fileformat/FileFormatBase.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

// No options of its own; with a panel asked for, an empty widget.
class FileSaveOptionsHDR : public FileSaveOptionsBase {
public:
    FileSaveOptionsHDR(const FileFormatBase* format, ColorSpace cs, ChannelType type, BaseCapsFlags present,
                       LostFeaturesFlags lost, bool withPanel);
};

class FileFormatHDR : public FileFormatWithOptions<FileSaveOptionsHDR> {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "hdr"; }
    const char* SupportedExtensions() const override { return "High Dynamic Range Image File (*.hdr)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcCanSave); }
    unsigned int MaxImageDimension() const override { return 0x7FFF; }
    eFileType FileFormatType() const override { return ftHDR; }
    // Every plane is written as RGB: Lab and the others are converted first.
    ColorSpace TrueColorSpace(ColorSpace space) const override;
    ChannelType TrueChannelType(ChannelType type) const override;
    ChannelSet TrueChannelSet(const ChannelSet& channels) const override;

    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* thumbnail, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;

    bool Save(const SaveOptionsPtr& options, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
