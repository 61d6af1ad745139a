#pragma once
// Adobe Digital Negative: a TIFF file whose first directory carries the
// DNGVersion tag. Read only. LoadPlane develops the raw image (RAW core:
// linearization, white point, white balance, demosaicing, orientation,
// colour to sRGB primaries, tone curve) into a 16-bit RGB plane with
// opaque alpha and the default sRGB profile; LoadRawData stops after
// linearization and gives the linear float samples. The registry offers
// the format only when its camera RAW switch is on.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/MetaDataNode.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class DngFileStruct;

class FileFormatDng : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "dng"; }
    const char* SupportedExtensions() const override { return "Adobe Digital Negative(*.dng)"; }
    // "II" or "MM", 42, and DNGVersion among the entries of IFD0.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcExif); }
    eFileType FileFormatType() const override { return ftDNG; }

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

    // The development up to the tone curve: raw read, linearization, white
    // level, white point, white balance, demosaicing, pixel aspect,
    // orientation, colour to linear RGB with sRGB primaries (float, 0..1
    // white). `dng` has read its tags.
    static void DevelopLinear(DngFileStruct& dng, PixelPlane& plane, ProgressData* progress);

protected:
    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    bool ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                     ProgressData* progress) const override;
    // The embedded previews' sizes and the half-size development's.
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    // The smallest embedded preview whose longer side reaches `size`, else
    // a half-size development of the raw image (2 x 2 sites to a pixel).
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;

    // The bound of the preview a development hands back (longer side).
    static constexpr unsigned RawThumbnailSize = 160;

private:
    // Reads the tags (false with the error set when the file cannot be
    // developed) and the linearized raw plane.
    bool open(DngFileStruct& dng, PContainerNode& root) const;
    // The raw read to the white point; with `shares` each stage first sets
    // its share of the development's progress scope.
    static void readLinear(DngFileStruct& dng, PixelPlane& plane, ProgressData* progress, bool shares);
    // DevelopLinear; with `toneCurve` a colour filter array with nothing
    // between its demosaic and the tone curve (no opcode list, pixel aspect
    // or profile map) is finished in the demosaic's pass, and true says the
    // plane is the 16-bit result of the tone curve.
    static bool develop(DngFileStruct& dng, PixelPlane& plane, bool toneCurve, ProgressData* progress, bool shares);
    // LoadPlane's work, within its progress scope.
    bool developPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                      QImage* preview, ProgressData* progress) const;
    // The file's embedded preview into `preview` (at most RawThumbnailSize
    // on its longer side); nothing when there is none or it cannot be read.
    static void loadPreview(QIODevice* device, QImage& preview);
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
