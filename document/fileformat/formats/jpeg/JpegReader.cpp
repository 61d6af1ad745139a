// The JPEG format object: identity, probe and the reading entries over the
// decompression object.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"

#include "colorstorage/QImageBridge.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/jpeg/JpegFileStruct.h"

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Jpeg;

namespace {

void addHints(PContainerNode tree, const JpegReader& r)
{
    PContainerNode hints = JpegReader::getOrCreate(JpegReader::getOrCreate(tree, "TMP"), "FileHints");
    hints.AddNode(PDataNode("FileFormat", QStringLiteral("JPEG")));
    PContainerNode std = JpegReader::getOrCreate(tree, "STD");
    std.AddNode(PDataNode("XResolution", r.xResolution));
    std.AddNode(PDataNode("YResolution", r.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", r.resolutionUnit));
    std.AddNode(PDataNode("Width", unsigned(r.m_cinfo.image_width)));
    std.AddNode(PDataNode("Height", unsigned(r.m_cinfo.image_height)));
}

// A decode that ran out of data: "/TMP/FileHints" "Damaged" says so (in the
// file's row order, before any orientation), so that a caller can refuse the
// partial image; libjpeg's fill-in keeps the size.
void addDamage(PContainerNode tree, const JpegReader& r)
{
    PContainerNode hints = JpegReader::getOrCreate(JpegReader::getOrCreate(tree, "TMP"), "FileHints");
    const QString text = r.progressiveCut
        ? QCoreApplication::translate(
            "FileFormat", "The file ends before the image is complete (a scan of its %1 rows is cut short)")
              .arg(r.decodedRows)
        : QCoreApplication::translate(
            "FileFormat", "The file ends before the image is complete (rows %1 to %2 of %2 are missing)")
              .arg(r.truncatedAtRow + 1)
              .arg(r.decodedRows);
    hints.AddNode(PDataNode(kDamaged, text));
}

// A decode that met corrupt data and went on (libjpeg's warnings):
// "/TMP/FileHints" "CorruptData" says so with libjpeg's first warning and
// their count, so that a caller can say it or refuse the picture.
void addCorruptData(PContainerNode tree, const JpegReader& r)
{
    PContainerNode hints = JpegReader::getOrCreate(JpegReader::getOrCreate(tree, "TMP"), "FileHints");
    const QString text = QCoreApplication::translate(
        "FileFormat", "The image data is corrupt (libjpeg: \"%1\"; warnings: %2)")
                             .arg(r.firstDataWarning)
                             .arg(r.dataWarnings);
    hints.AddNode(PDataNode(kCorruptData, text));
}

// The steps of a plane read before the decode: the header (refused when
// it does not read), the resolution and the metadata tree.
void readHeaderAndMetaData(JpegReader& reader, PContainerNode& tree)
{
    if (reader.readHeader(true, true) != JPEG_HEADER_OK)
        throw FileFormatError::badFileFormat();
    reader.getResolution();
    reader.readMetaData(tree);
}

} // namespace

ColorSpace FileFormatJpeg::TrueColorSpace(ColorSpace space) const
{
    if (space == DataStorage::csGray || space == DataStorage::csCMYK)
        return space;
    return DataStorage::csRGB;
}

ChannelSet FileFormatJpeg::TrueChannelSet(const ChannelSet& channels) const
{
    return ChannelSet::standardChannels(TrueColorSpace(channels.colorSpace()), false);
}

bool FileFormatJpeg::CanLoadFile(QIODevice* device) const
{
    if (!openForReading(device))
        return false;
    const qint64 start = device->pos();
    bool ok = false;
    try {
        JpegReader reader(device);
        ok = reader.readHeader(false, false) == JPEG_HEADER_OK;
        if (!ok)
            SetBadFileFormat();
    } catch (const FileFormatError& e) {
        if (e.message().contains(QLatin1String("Not a JPEG file")))
            SetBadFileFormat();
        else
            SetError(e.kind(), e.message());
    } catch (...) {
        // Anything else the probe meets (a refused allocation, say) also
        // reads as "not a JPEG", so that the manager goes on to try the
        // other formats instead of stopping at "Unknown exception".
        SetBadFileFormat();
    }
    device->seek(start);
    return ok;
}

bool FileFormatJpeg::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                               shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        JpegReader reader(device);
        PContainerNode tree;
        readHeaderAndMetaData(reader, tree);
        reader.readScaledImage(plane, 1, true, reader.orientation, progress);
        profile = LoadedImageProfile(reader.imageInfo(tree));
        if (!reader.exifLeftOut.isEmpty())
            AddLoadWarning(reader.exifLeftOut);
        if (!reader.exifResolutionNotTaken.isEmpty())
            AddLoadWarning(reader.exifResolutionNotTaken);
        if (metadata) {
            addHints(tree, reader);
            if (reader.truncated)
                addDamage(tree, reader);
            if (reader.dataWarnings > 0)
                addCorruptData(tree, reader);
            NodeContainerToMetaData(metadata, tree);
        }
        PixelPlane thumbnail;
        if (preview && reader.loadThumbnail(tree, thumbnail, 256, nullptr)) {
            // The file's own thumbnail spares a second decode.
            *preview = QImage();
            DataStorage::ThumbnailToQImage(*preview, thumbnail, 256);
        } else if (preview) {
            // The image decoded again at the largest of 1/8, 1/4 and 1/2
            // that keeps a side of TwoMaxThumbnailSize, else at full size,
            // and drawn through its profile like any thumbnail of a plane.
            *preview = QImage();
            unsigned d = 8;
            while (d > 1 && unsigned(plane.width()) / d < TwoMaxThumbnailSize &&
                   unsigned(plane.height()) / d < TwoMaxThumbnailSize)
                d /= 2;
            PixelPlane small;
            reader.rewind();
            reader.readHeader(true, false);
            reader.readScaledImage(small, d, false, reader.orientation, nullptr);
            small.setProfile(profile);
            DataStorage::ThumbnailToQImage(*preview, small, 256);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatJpeg::ReadPlaneHeader(QIODevice* device, ImageInfoStruct& info, ProfilePtr& profile,
                                     shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlaneHeader", false, [&] {
        // The steps of ReadPlane before and after its decode.
        JpegReader reader(device);
        PContainerNode tree;
        readHeaderAndMetaData(reader, tree);
        info = reader.imageInfo(tree);
        profile = ImageProfile(info);
        if (metadata) {
            addHints(tree, reader);
            NodeContainerToMetaData(metadata, tree);
        }
        return info.width > 0 && info.height > 0;
    });
}

bool FileFormatJpeg::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        JpegReader reader(device);
        if (reader.readHeader(true, true) != JPEG_HEADER_OK)
            return false;
        PContainerNode tree;
        if (!reader.readMetaData(tree))
            return false;
        addHints(tree, reader);
        NodeContainerToMetaData(metadata, tree);
        return true;
    });
}

bool FileFormatJpeg::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        JpegReader reader(device);
        if (reader.readHeader(false, true) != JPEG_HEADER_OK)
            throw FileFormatError::badFileFormat();
        PContainerNode tree;
        reader.readMetaData(tree);
        info = reader.imageInfo(tree);
        return info.width != 0 && info.height != 0;
    });
}

std::list<Detail::SizeT<int>> FileFormatJpeg::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    const bool ok = RunEntry("GetThumbnailSizes", false, [&] {
        JpegReader reader(device);
        if (reader.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError::badFileFormat();
        PContainerNode tree;
        if (reader.readMetaData(tree))
            sizes = reader.getSizesOfImages(tree);
        else
            sizes.emplace_back(int(reader.m_cinfo.image_width), int(reader.m_cinfo.image_height));
        return true;
    });
    if (!ok) {
        sizes.clear();
        if (ErrorText().contains(QLatin1String("Not a JPEG file")))
            SetBadFileFormat();
    }
    return sizes;
}

bool FileFormatJpeg::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        JpegReader reader(device);
        if (reader.readHeader(true, true) != JPEG_HEADER_OK)
            throw FileFormatError::badFileFormat();
        PContainerNode tree;
        PixelPlane plane;
        if (reader.readMetaData(tree) && reader.loadThumbnail(tree, plane, size, progress))
            return DataStorage::ThumbnailToQImage(image, plane, int(size));
        // The main image at the smallest scale whose longer side still
        // reaches `size`.
        unsigned s = 8;
        while (s > 1 && reader.m_cinfo.image_width / s < size && reader.m_cinfo.image_height / s < size)
            s /= 2;
        reader.readScaledImage(plane, s, false, reader.orientation, progress);
        plane.setProfile(ImageProfile(reader.imageInfo(tree)));
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
