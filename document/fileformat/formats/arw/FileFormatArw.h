#pragma once
// Sony ARW: a TIFF file whose IFD0 names the maker "SONY" and links an EXIF
// IFD with a maker note. Read only. LoadPlane develops the raw image
// (linearization, the model's colour matrices, white point, white balance,
// Bayer demosaicing, orientation, colour to sRGB primaries, tone curve) into
// a 16-bit RGB plane with opaque alpha and the default sRGB profile, with
// the embedded JPEG preview as the 160-pixel preview; LoadRawData stops
// after linearization. The registry offers the format only when its camera
// RAW switch is on.

#include "document/fileformat/raw/RawPlaneVariant.h"
#include "document/fileformat/FileFormatBase.h"

#include <QMetaType>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatArw : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "arw"; }
    const char* SupportedExtensions() const override { return "Sony raw format(*.arw)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftARW; }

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

