#pragma once
// Olympus camera RAW files (".orf"): TIFF-structured files that begin
// "IIRO", "MMOR", "IIRS" or "MMSR". Read only. LoadPlane develops the
// sensor data (RAW core: linearization, white point, white balance,
// demosaicing, orientation, colour to RGB, tone curve) into a 16-bit RGB
// plane with opaque alpha and the default sRGB profile, and keeps the
// linear image in the metadata when the loading capabilities ask for it;
// LoadRawData stops after linearization (each site's sample in the channel
// of its colour). Previews: the maker note's JPEG, else a half-size
// development. The registry offers the format only when its camera RAW
// switch is on.

#include "document/fileformat/FileFormatBase.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatOrf : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "orf"; }
    const char* SupportedExtensions() const override { return "Olympus raw format(*.orf)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftORF; }

    SaveOptionsPtr CreateNativeSaveOptions(ColorSpace, ChannelType, const Detail::SizeT<int>&, BaseCapsFlags,
                                           LostFeaturesFlags) const override
    {
        return SaveOptionsPtr();
    }
    SaveOptionsPtr CreateSaveOptions(ColorSpace, ChannelType, const Detail::SizeT<int>&, BaseCapsFlags,
                                     LostFeaturesFlags) const override
    {
        return SaveOptionsPtr();
    }
    bool Save(const SaveOptionsPtr&, ProgressData*) const override { return false; }

protected:
    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    bool ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                     ProgressData* progress) const override;
    // Half the active size (in display orientation), then the maker note's
    // JPEG preview when it reads.
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
