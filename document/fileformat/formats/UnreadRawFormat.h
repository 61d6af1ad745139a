#pragma once
// The camera RAW formats this library knows by name but does not read:
// Kodak KDC, Mamiya/Leaf MOS and Nikon NEF. No description of their file
// layouts, maker notes or per-camera tables exists for this library, so
// nothing of such a file is parsed: CanLoadFile answers false and every
// loading entry fails without reading the device, with "<name> camera RAW
// files are not supported" of the kind ErrorKind::BadFileFormat, so that
// the format manager moves on to the next format (and, when none takes the
// file, reports this text for a file of this format's extension). They
// save nothing.
//
// A format object of this kind is a FileFormatBase with no state of its
// own; the identity (extension, filter text, type, capabilities) is the
// derived class's. The demosaic mode and the loading capabilities the
// manager sets are kept by the base and have nothing to act on.

#include "document/fileformat/FileFormatBase.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class UnreadRawFormat : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    // False with the refusal; the device is not read.
    bool CanLoadFile(QIODevice* device) const override;
    // The maker and format the refusal names ("Kodak KDC").
    virtual const char* CameraFormatName() const = 0;
    // "Kodak KDC camera RAW files are not supported" (translated).
    QString NotSupportedText() const;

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
    // Each refuses (the sizes: an empty list).
    bool ReadData(QIODevice* device, snapshots_t& snapshots, ProgressData* progress) const override;
    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    bool ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                     ProgressData* progress) const override;
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;

private:
    void refuse() const;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
