#pragma once
// Fujifilm RAF camera files ("FUJIFILM" at offset 0): read only. LoadPlane
// develops the sensor data (RAW core: linearization, white point, white
// balance, demosaicing by sensor layout with the 45-degree turn of the
// diagonal layouts, orientation, colour to sRGB primaries, tone curve)
// into a 16-bit RGB plane with opaque alpha and the default sRGB profile;
// LoadRawData stops after linearization and gives the float mosaic with
// the full development parameters. The previews are the embedded JPEG and
// its EXIF thumbnail. The registry offers the format only when its camera
// RAW switch is on.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/MetaDataNode.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class RafFileStruct;

class FileFormatRaf : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "raf"; }
    const char* SupportedExtensions() const override { return "Fujifilm raw format(*.raf)"; }
    // The 8 bytes "FUJIFILM" at offset 0.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftRAF; }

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

    // The development of an opened structure up to (not including) the
    // tone curve: a float RGB plane, upright, alpha 1.0.
    static void DevelopLinear(RafFileStruct& raf, PixelPlane& plane, ProgressData* progress);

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
