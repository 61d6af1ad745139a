#pragma once
// Photoshop documents (".psd") and large documents (".psb"): recognition,
// image information, thumbnail sizes and thumbnails (the embedded JPEG, else
// the merged image read reduced), the merged image with its profile and
// metadata, the metadata alone, and the layered document built from the
// layer records. Both objects read both versions: the
// file's header decides.
//
// Saving (PsdWriter.cpp) writes the header, the image resources, the layer
// records that FinalizeSaveOptions made from the document and the merged
// image; PSB differs only by the version its options carry.

#include "document/fileformat/FileFormatBase.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatPSD : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "psd"; }
    const char* SupportedExtensions() const override { return "Photoshop Format (*.psd)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(0x2f); }
    unsigned int MaxImageDimension() const override { return 30000; }
    eFileType FileFormatType() const override { return ftPSD; }
    ColorSpace TrueColorSpace(ColorSpace space) const override;
    ChannelType TrueChannelType(ChannelType type) const override;
    ChannelSet TrueChannelSet(const ChannelSet& channels) const override;
    QStringList MetadataLeftOut(const shared_ptr<MetaData>& metadata) const override;

    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                           BaseCapsFlags features, LostFeaturesFlags lost) const override;
    SaveOptionsPtr CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                     BaseCapsFlags features, LostFeaturesFlags lost) const override;
    bool Save(const SaveOptionsPtr& options, ProgressData* progress) const override;

    using FileFormatBase::CollectFeatures;
    void CollectFeatures(const PixelPlane& plane, const ProfilePtr& profile, const shared_ptr<MetaData>& metadata,
                         BaseCapsFlags& features, LostFeaturesFlags& lost) const override;
    // Besides the framework's: adjustments other than Invert and vector
    // layers, which the file keeps only as empty layers (lfLayerContent).
    void CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, BaseCapsFlags& features,
                         LostFeaturesFlags& lost) const override;
    void FinalizeSaveOptions(SaveOptionsPtr& options, const PixelPlane& plane, const ProfilePtr& profile,
                             const shared_ptr<MetaData>& metadata) const override;
    void FinalizeSaveOptions(SaveOptionsPtr& options, const snapshots_t& snapshots,
                             const PixelPlane& plane) const override;

protected:
    // The layered document: groups, raster and invert adjustment layers
    // from the layer records, else the merged image as one background.
    bool ReadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const override;
    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;
};

class FileFormatPSB : public FileFormatPSD {
public:
    const char* Extension() const override { return "psb"; }
    const char* SupportedExtensions() const override { return "Large Document Photoshop Format (*.psb)"; }
    unsigned int MaxImageDimension() const override { return 300000; }
    eFileType FileFormatType() const override { return ftPSB; }

    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                           BaseCapsFlags features, LostFeaturesFlags lost) const override;
    SaveOptionsPtr CreateSaveOptions(ColorSpace space, ChannelType type, const Detail::SizeT<int>& size,
                                     BaseCapsFlags features, LostFeaturesFlags lost) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
