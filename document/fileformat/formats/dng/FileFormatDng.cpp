#include "document/fileformat/formats/dng/FileFormatDng.h"

#include "document/fileformat/FileProfile.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/ChannelSet.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatDng::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    try {
        TagsFileStruct tags(device);
        tags.Seek(0);
        const unsigned short order = tags.ReadFormat();
        if (order == 0x4949 || order == 0x4D4D) {
            if (tags.ReadWord() == 42) {
                const unsigned offset = tags.ReadLong();
                if (tags.Seek(offset)) {
                    const unsigned n = tags.ReadWord();
                    for (unsigned i = 0; i < n; ++i) {
                        if (tags.ReadWord() == 50706) {
                            tags.Seek(0);
                            return true;
                        }
                        if (!tags.Skip(10))
                            break;
                    }
                }
            }
        }
    } catch (...) {
        // a read past the end: not a DNG
    }
    SetBadFileFormat();
    return false;
}

bool FileFormatDng::open(DngFileStruct& dng, PContainerNode& root) const
{
    if (!dng.ReadMetaData(root)) {
        SetError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
        return false;
    }
    return true;
}

void FileFormatDng::readLinear(DngFileStruct& dng, PixelPlane& plane, ProgressData* progress)
{
    dng.ReadImage(plane, progress);
    dng.Linearize(plane, progress);
    dng.ApplyOpcodeList(plane, dng.OpcodeList2, dng.MosaicType != 0);
    dng.FindWhiteLevel(plane);
    dng.PreTransform();
}

void FileFormatDng::DevelopLinear(DngFileStruct& dng, PixelPlane& work, ProgressData* progress)
{
    develop(dng, work, false, progress);
}

bool FileFormatDng::develop(DngFileStruct& dng, PixelPlane& work, bool toneCurve, ProgressData* progress)
{
    if (dng.MosaicType == 5 && dng.OpcodeList2.empty()) {
        // The colour transform and the tone curve join the demosaic's pass
        // when only the turn lies between (it moves pixels, whatever their
        // values); false from that pass leaves DevelopMosaic's plane.
        if (toneCurve && dng.OpcodeList3.empty() && dng.DefaultScaleH == 1.0f && dng.DefaultScaleV == 1.0f) {
            if (dng.DevelopMosaicFinished(work, progress)) {
                CameraSensor::Rotate(work, dng.Orientation);
                return true;
            }
        } else {
            dng.DevelopMosaic(work, progress);
        }
    } else {
        // (An opcode list between linearization and white balance leaves
        // the fused path.)
        readLinear(dng, work, progress);
        if (!dng.NoColorMatrix)
            CameraSensor::SetWhiteBalance(work, dng.WhiteBalance, progress);
        if (dng.MosaicType == 5)
            CameraSensor::DeMosaic(work, dng.CFAPattern, progress);
        else if (dng.MosaicType == 1)
            CameraSensor::GCMYDeMosaic(work, dng.CFAPattern, progress);
        else if (dng.MosaicType == 2)
            CameraSensor::FujiDeMosaic(work, dng.CFAPattern, progress);
        else if (dng.MosaicType == 3)
            CameraSensor::FujiDeMosaicEXR(work, dng.CFAPattern, progress);
        else if (dng.MosaicType == 4)
            CameraSensor::FujiDeMosaic6x6(work, dng.CFAPattern, progress);
    }
    if (dng.MosaicType != 0)
        dng.ApplyOpcodeList(work, dng.OpcodeList3, false);
    // Staggered sites and two samples per pixel: the diagonal sites turn
    // onto square pixels (the pixel aspect the reader set).
    if (dng.MosaicType == 2 || dng.MosaicType == 3)
        CameraSensor::Turn45(work, progress);
    else if (dng.DefaultScaleH != 1.0f || dng.DefaultScaleV != 1.0f)
        CameraSensor::AdjustToScale(work, dng.DefaultScaleH, dng.DefaultScaleV);
    CameraSensor::Rotate(work, dng.Orientation);
    dng.Transform(work);
    return false;
}

bool FileFormatDng::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                              QImage*, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        PixelPlane work;
        // Asked to keep the linear picture for a later development, the
        // development stops before the tone curve (the fused pass that ends
        // with it holds no linear picture) and a copy (sharing its tiles
        // until the tone curve changes them) with opaque float alpha goes
        // into the metadata.
        const bool keep = LoadingCapabilities().testFlag(lcRawProcessing) && metadata;
        const bool toned = develop(dng, work, !keep, progress);
        bool kept = false;
        if (keep) {
            PixelPlane linear = work;
            if (!linear.hasChannel(DataStorage::chAlpha))
                linear.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_float);
            const float one = 1.0f;
            linear.channelWriteOnly(DataStorage::chAlpha)->fillRect(linear.rect(), &one);
            kept = KeepRawPlane(metadata, linear);
        }
        // Alpha joins after the tone curve, opaque (a float channel of ones
        // before it would only cost memory).
        if (work.hasChannel(DataStorage::chAlpha))
            work.dropChannel(DataStorage::chAlpha);
        if (!toned)
            CameraSensor::SetToneCurve(work, dng.ToneCurve, progress);
        work.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
        const unsigned short opaque = 65535;
        work.channelWriteOnly(DataStorage::chAlpha)->fillRect(work.rect(), &opaque);
        if (metadata) {
            PContainerNode std = root.TakeContainer("STD");
            auto put = [&std](const char* name, const QVariant& value) {
                PDataNode node{QByteArray(name)};
                node.AddValue(value);
                std.AddNode(node);
            };
            put("XResolution", dng.XResolution);
            put("YResolution", dng.YResolution);
            put("ResolutionUnit", int(dng.ResolutionUnit));
            put("Width", unsigned(work.width()));
            put("Height", unsigned(work.height()));
            dng.SetRawMetaData(root, kept);
            NodeContainerToMetaData(metadata, root);
        }
        ImageInfoStruct info;
        info.colorModel = 2;
        profile = ImageProfile(info);
        CheckMonotone(work);
        plane.swap(work);
        return true;
    });
}

bool FileFormatDng::ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                                shared_ptr<MetaData>& metadata, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadRawData", true, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        PixelPlane work;
        readLinear(dng, work, progress);
        if (metadata) {
            dng.SetRawMetaData(root, true);
            NodeContainerToMetaData(metadata, root);
        }
        profile = ProfilePtr();
        plane.swap(work);
        return true;
    });
}

bool FileFormatDng::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!metadata || !CanLoadFile(device))
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

namespace {

// Embedded reduced images (previews) of the tree, with their sizes.
std::list<TagsFileStruct::ImageData_t> previews(TagsFileStruct& tags, PContainerNode& root)
{
    std::list<TagsFileStruct::ImageData_t> list;
    for (const TagsFileStruct::ImageData_t& image : tags.GetImageDataList(root))
        if ((image.subfileType & 1) && image.width > 0 && image.height > 0 && image.width <= 8192 &&
            image.height <= 8192)
            list.push_back(image);
    return list;
}

} // namespace

std::list<Detail::SizeT<int>> FileFormatDng::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        for (const TagsFileStruct::ImageData_t& image : previews(dng, root))
            sizes.push_back(Detail::SizeT<int>(int(image.width), int(image.height)));
        // the reduced development's blocks (four sites across for diagonal layouts)
        const unsigned across = dng.MosaicType == 2 || dng.MosaicType == 3 ? 4 : 2;
        sizes.push_back(Detail::SizeT<int>(int(std::max(1u, dng.RawWidth / across)), int(std::max(1u, dng.RawHeight / 2))));
        return true;
    });
    return sizes;
}

bool FileFormatDng::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        PContainerNode root;
        PixelPlane plane;
        bool embedded = false;
        {
            DngFileStruct dng(device);
            if (!open(dng, root))
                return false;
            for (const TagsFileStruct::ImageData_t& preview : previews(dng, root))
                embedded = embedded || std::max(preview.width, preview.height) >= size;
            if (!embedded) {
                dng.DevelopReduced(plane, progress);
            }
        }
        if (embedded) {
            device->seek(0);
            TiffFileStruct tiff(device);
            PContainerNode tree;
            if (!tiff.ReadMetaData(tree) || !tiff.LoadThumbnail(tree, plane, 1, size, progress))
                return false;
        }
        if (!plane.profile()) {
            ImageInfoStruct info;
            info.colorModel = 2;
            plane.setProfile(ImageProfile(info));
        }
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

bool FileFormatDng::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        DngFileStruct dng(device);
        PContainerNode root;
        if (!open(dng, root))
            return false;
        int w = int(dng.RawWidth), h = int(dng.RawHeight);
        if (dng.DefaultScaleH != 1.0f || dng.DefaultScaleV != 1.0f) {
            w = int(float(w) * dng.DefaultScaleH + 0.5f);
            h = int(float(h) * dng.DefaultScaleV + 0.5f);
        }
        if (dng.Orientation >= 5 && dng.Orientation <= 8)
            std::swap(w, h);
        info.width = w;
        info.height = h;
        info.bitsPerSample = 16;
        info.samplesPerPixel = 4;
        info.colorModel = 2;
        info.channelType = DataStorage::ChannelType_u16;
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
