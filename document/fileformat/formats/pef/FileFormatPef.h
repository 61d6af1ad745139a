#pragma once
// Pentax PEF camera RAW files: TIFF files whose first directory names a
// "PENTAX" model and whose EXIF directory holds a maker note. Read only.
// LoadPlane develops the sensor data (RAW core: linearization, white point,
// white balance, demosaicing, orientation, colour to sRGB primaries, tone
// curve) into a 16-bit RGB plane with opaque alpha and the default sRGB
// profile; LoadRawData stops after linearization and gives the linear float
// mosaic; the thumbnails come from the two embedded JPEG previews only. The
// registry offers the format only when its camera RAW switch is on.

#include "document/fileformat/FileFormatBase.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatPef : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "pef"; }
    const char* SupportedExtensions() const override { return "Pentax raw format(*.pef)"; }
    // "II" or "MM", 42, a "Model" in IFD0 beginning with "PENTAX" and a
    // MakerNote entry in the EXIF directory, in either order.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return ftPEF; }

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
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
