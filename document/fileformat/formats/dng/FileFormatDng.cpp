#include "document/fileformat/formats/dng/FileFormatDng.h"

#include "document/fileformat/FileProfile.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {
QString tr(const char* text) { return QCoreApplication::translate("FileFormat", text); }
} // namespace

bool FileFormatDng::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, tr("Can not open file"));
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
        SetError(ErrorKind::ReadError, tr("Damaged file!"));
        return false;
    }
    return true;
}

void FileFormatDng::readLinear(DngFileStruct& dng, PixelPlane& plane, ProgressData* progress)
{
    dng.ReadImage(plane, progress);
    dng.Linearize(plane, progress);
    dng.ApplyOpcodeList(plane, dng.OpcodeList2, dng.MosaicType == 5);
    dng.FindWhiteLevel(plane);
    dng.PreTransform();
}

void FileFormatDng::DevelopLinear(DngFileStruct& dng, PixelPlane& work, ProgressData* progress)
{
    if (dng.MosaicType == 5 && dng.OpcodeList2.empty()) {
        dng.DevelopMosaic(work, progress);
    } else {
        // (An opcode list between linearization and white balance leaves
        // the fused path.)
        readLinear(dng, work, progress);
        if (!dng.NoColorMatrix)
            CameraSensor::SetWhiteBalance(work, dng.WhiteBalance, progress);
        if (dng.MosaicType == 5)
            CameraSensor::DeMosaic(work, dng.CFAPattern, progress);
    }
    if (dng.MosaicType == 5)
        dng.ApplyOpcodeList(work, dng.OpcodeList3, false);
    if (dng.DefaultScaleH != 1.0f || dng.DefaultScaleV != 1.0f)
        CameraSensor::AdjustToScale(work, dng.DefaultScaleH, dng.DefaultScaleV);
    CameraSensor::Rotate(work, dng.Orientation);
    dng.Transform(work);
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
        DevelopLinear(dng, work, progress);
        // Alpha joins after the tone curve, opaque (a float channel of ones
        // before it would only cost memory).
        if (work.hasChannel(DataStorage::chAlpha))
            work.dropChannel(DataStorage::chAlpha);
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
            dng.SetRawMetaData(root, false);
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
