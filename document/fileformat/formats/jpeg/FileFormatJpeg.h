#pragma once
// JPEG files over libjpeg-turbo: 8-bit grey, RGB (YCbCr) and CMYK, with the
// ICC profile (APP2), EXIF (APP1) with its thumbnail, XMP (APP1), IPTC
// (APP13) and comments. The format object's reading entries are in
// JpegReader.cpp, its writer in JpegWriter.cpp, libjpeg's glue and the
// decompression and compression objects in JpegFileStruct, the metadata
// marker payloads in JpegMarkerWriter and the save options in
// JpegSaveOptions.

#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/formats/jpeg/JpegSaveOptions.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatJpeg : public FileFormatWithOptions<FileSaveOptionsJpeg> {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "jpg"; }
    const char* SupportedExtensions() const override { return "Joint Photographic Experts Group (*.jpg *.jpeg)"; }
    bool CanLoadFile(QIODevice* device) const override;
    BaseCapsFlags BaseCaps() const override { return BaseCapsFlags(bcCanSave | bcProfile | bcExif); }
    unsigned int MaxImageDimension() const override { return 65500; }
    eFileType FileFormatType() const override { return ftJPEG; }
    ChannelType TrueChannelType(ChannelType) const override { return DataStorage::ChannelType_u8; }
    ColorSpace TrueColorSpace(ColorSpace space) const override;
    // The colours of TrueColorSpace, without alpha: a Lab plane is
    // converted into RGB before it is written.
    ChannelSet TrueChannelSet(const ChannelSet& channels) const override;
    QStringList MetadataLeftOut(const shared_ptr<MetaData>& metadata) const override;

    bool ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                   QImage* preview, ProgressData* progress) const override;
    bool ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    // What ReadPlane gives besides the samples, from the file's markers
    // alone (nothing is decoded): the upright size, colour space and samples
    // per pixel (`info`), the profile and the metadata (its hints and
    // resolution; not the damage, which only the decode finds).
    bool ReadPlaneHeader(QIODevice* device, ImageInfoStruct& info, ProfilePtr& profile,
                         shared_ptr<MetaData>& metadata) const;
    bool ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const override;
    // The main image's size, then the EXIF thumbnail's when it has the same
    // orientation; empty on failure.
    std::list<Detail::SizeT<int>> ReadThumbnailSizes(QIODevice* device) const override;
    // A thumbnail whose longer side is at most `size`: the EXIF thumbnail
    // when it is large enough and of the same orientation, else the main
    // image decoded at a reduced scale (1/8, 1/4, 1/2 or 1).
    bool ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const override;

    bool Save(const SaveOptionsPtr& options, ProgressData* progress) const override;

    // The thumbnail stored in IFD1 of the EXIF block: a baseline JPEG of the
    // plane reduced to a longer side of at most 256, composited over white,
    // RGB without subsampling, quality 90, 72 dpi, no metadata. Throws
    // FileFormatError on libjpeg errors.
    static QByteArray MakeThumbnail(const PixelPlane& plane);
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
