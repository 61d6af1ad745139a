#pragma once
// The entry points shared by the Canon RAW formats (CR2, CRW): one
// development pipeline over the file structure of CanonRawFile.h.
//
// LoadPlane: metadata, sensor data (16-bit mosaic or small-raw RGB),
// linearization, colour matrices and white point, white balance,
// demosaicing (Bayer or four-colour), orientation, colour to linear RGB
// with sRGB primaries, opaque alpha, optionally the linear plane kept as
// "rawData" in "/TMP/FILTER_Raw" (loading capability lcRawProcessing),
// tone curve to 16 bits; the "STD" values, the development record and the
// sRGB profile; the embedded preview when asked.
// LoadRawData stops after linearization (matrices and white point known,
// full development record); LoadMetaInfo decodes no pixel.
//
// Read only: every save entry refuses. Each entry builds one structure on
// the caller's device (MakeFile) and destroys it before it returns.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/canon/CanonRawFile.h"

#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatCanon : public FileFormatBase {
public:
    int Priority() const override { return 0; }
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
    // A structure on the device (positioned by CanLoadFile). Throws
    // FileFormatError when it cannot be built.
    virtual std::unique_ptr<CanonRawFile> MakeFile(QIODevice* device) const = 0;
    // Whether the entries log a caught exception (CR2: LoadPlane and
    // LoadRawData; CRW: LoadRawData only).
    virtual bool LogsLoadPlane() const { return true; }

    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                     ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;

    // "Can not open file" when a closed device does not open; true when it
    // is open and readable.
    bool OpenDevice(QIODevice* device) const;

private:
    static void writeStd(PContainerNode root, const CanonRawFile& file, unsigned width, unsigned height);
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
