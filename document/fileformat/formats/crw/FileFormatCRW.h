#pragma once
// Canon CRW camera RAW files: the CIFF record heap ("HEAPCCDR") and the
// headerless sensor dumps of some PowerShot cameras, known by their exact
// size. Read only. LoadPlane develops the sensor data (RAW core:
// linearization, white point, white balance, Bayer or four-colour
// demosaicing, orientation, colour to sRGB primaries, tone curve) into a
// 16-bit RGB plane with opaque alpha and the default sRGB profile;
// LoadRawData stops after linearization. The registry offers the format
// only when its camera RAW switch is on.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/MetaDataNode.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class CrwFileStruct;

class FileFormatCRW : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "crw"; }
    const char* SupportedExtensions() const override { return "Canon raw format(*.crw)"; }
    // "II" or "MM" followed at byte 6 by "HEAPCCDR", or a file of one of
    // the fourteen sizes of the headerless PowerShot dumps.
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(); }
    eFileType FileFormatType() const override { return ftCRW; }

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

    // The sizes of the headerless dumps, ascending.
    static const std::vector<unsigned long long>& HeaderlessSizes();

protected:
    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    bool ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                     ProgressData* progress) const override;
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;

private:
    // ReadMetaData on a new tree; false with "Damaged file!" when the file
    // cannot be described.
    bool open(CrwFileStruct& crw, PContainerNode& root) const;
    // "TMP/FileHints/FileFormat" and the "STD" values.
    static void writeStd(PContainerNode& root, const CrwFileStruct& crw, unsigned width, unsigned height);
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
