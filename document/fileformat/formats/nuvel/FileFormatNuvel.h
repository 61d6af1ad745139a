#pragma once
// The layered document format (".nuvel"): recognised by its signature,
// loaded as the full list of snapshots or as the stored composite with the
// current snapshot's profile and metadata, saved with every snapshot, the
// composite and a JPEG thumbnail.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/nuvel/NuvelCodecs.h"
#include "document/fileformat/formats/nuvel/NuvelSnapshot.h"

#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// Save options of a layered document. The user's two choices (profile,
// EXIF/IPTC) are remembered in the settings "FileOptions/Nuvel/UsedProfile"
// and "FileOptions/Nuvel/UsedExif" (both true when absent).
class FileSaveOptionsNuvel : public FileSaveOptionsBase {
public:
    FileSaveOptionsNuvel(const FileFormatBase* format, ColorSpace cs, ChannelType type, BaseCapsFlags present,
                         LostFeaturesFlags lost, bool withPanel);
    ~FileSaveOptionsNuvel() override;

    void LoadOptions();
    void SaveOptions();

    ColorSpace colorSpace;
    unsigned short bitsPerSample = 8;
    std::vector<SnapshotStruct> snapshots;
    unsigned currentSnapshot = 0;
    shared_ptr<MetaData> documentMetadata;
    eCodecType codecType = ctZipPred;
    bool thumbnail = true;
};

class FileFormatNuvel : public FileFormatWithOptions<FileSaveOptionsNuvel> {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "nuvel"; }
    const char* SupportedExtensions() const override { return "NUVEL Document (*.nuvel)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(0x7fffffff); }
    // The side its stored channels take (BlockFileStruct::MaxSide).
    unsigned int MaxImageDimension() const override;
    eFileType FileFormatType() const override { return ftNuvel; }
    // The values no value block holds (NuvelFileStruct::MetaDataValueStored).
    QStringList MetadataLeftOut(const shared_ptr<MetaData>& metadata) const override;

    using FileFormatWithOptions<FileSaveOptionsNuvel>::CollectFeatures;
    // The framework's collection, and vector layers, which the file keeps
    // as empty raster layers (lfLayerContent).
    void CollectFeatures(const snapshots_t& snapshots, const PixelPlane& plane, BaseCapsFlags& features,
                         LostFeaturesFlags& lost) const override;

    // A plane alone is written as a one-layer document.
    void FinalizeSaveOptions(SaveOptionsPtr& options, const PixelPlane& plane, const ProfilePtr& profile,
                             const shared_ptr<MetaData>& metadata) const override;
    void FinalizeSaveOptions(SaveOptionsPtr& options, const snapshots_t& snapshots,
                             const PixelPlane& plane) const override;
    bool Save(const SaveOptionsPtr& options, ProgressData* progress) const override;

    bool ReadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const override;
    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* thumbnail, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
