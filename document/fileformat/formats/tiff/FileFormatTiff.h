#pragma once
// Tagged Image File Format over libtiff: every sample layout of 1 to 64
// bits (integers, 16/24/32/64-bit floats, Lab, CMYK, palette, min-is-white,
// interleaved or separate planes, strips or tiles, alpha from the first
// extra sample) is read into 8-bit, 16-bit or float planes with a preview
// from the same pass; thumbnails come from the smallest embedded image that
// is large enough; transparency masks from mask directories. Gray, RGB,
// CMYK and Lab planes of 8, 16 or 32-bit float samples are written with
// the ICC profile, descriptive tags, IPTC, an EXIF directory and a
// 256-pixel RGB preview directory. BigTIFF and old-style JPEG are refused.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/tiff/TiffSaveOptions.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatTiff : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "tif"; }
    const char* SupportedExtensions() const override { return "Tagged Image File Format (*.tif *.tiff)"; }
    // A QFile must be named *tif or *tiff (any case); other devices are
    // recognised by their first four bytes ("II*\0" or "MM\0*").
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcCanSave | bcAlpha | bcProfile | bcExif); }
    eFileType FileFormatType() const override { return ftTIFF; }
    ColorSpace TrueColorSpace(ColorSpace space) const override;
    ChannelType TrueChannelType(ChannelType type) const override;
    ChannelSet TrueChannelSet(const ChannelSet& channels) const override;
    QStringList MetadataLeftOut(const shared_ptr<MetaData>& metadata) const override;

    bool ReadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const override;

    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                           BaseCapsFlags features, LostFeaturesFlags lost) const override;
    SaveOptionsPtr CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                     BaseCapsFlags features, LostFeaturesFlags lost) const override;
    // False on any failure (every libtiff result is checked); the manager
    // then discards its temporary file, leaving the target as it was.
    bool Save(const SaveOptionsPtr& options, ProgressData* progress) const override;

protected:
    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
