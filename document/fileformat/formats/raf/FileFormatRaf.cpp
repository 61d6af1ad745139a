#include "document/fileformat/formats/raf/FileFormatRaf.h"

#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/raf/RafFileStruct.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/ChannelSet.h"

#include <QCoreApplication>
#include <QMetaType>

#include <cstring>

Q_DECLARE_METATYPE(Nuvel::DataStorage::PixelPlane)

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// One weighted stage of the development inside the caller's scope (no
// calls without a progress object).
void weight(ProgressData* progress, double share)
{
    if (progress)
        progress->setComplexity(share);
}

// The development's own progress scope, closed on every path.
struct DevelopmentScope {
    explicit DevelopmentScope(ProgressData* p) : progress(p)
    {
        if (progress)
            progress->startIsolation();
    }
    ~DevelopmentScope()
    {
        if (progress)
            progress->endIsolation();
    }
    ProgressData* progress;
};

// Opens the structure: header, then the metadata (false: not a RAF this
// reader can read; nothing reported).
bool open(RafFileStruct& raf, PContainerNode& root)
{
    raf.ReadHeader();
    return raf.ReadMetaData(root);
}

// "/TMP/FileHints", "/STD" and "/TMP/FILTER_Raw" of the tree.
void finishMetadata(RafFileStruct& raf, PContainerNode& root, unsigned width, unsigned height, bool full)
{
    PContainerNode tmp = root.TakeContainer("TMP");
    PContainerNode hints = tmp.TakeContainer("FileHints");
    hints.AddNode(PDataNode(QByteArray("FileFormat"), QString::fromLatin1("RAF")));
    PContainerNode std = root.TakeContainer("STD");
    std.AddNode(PDataNode(QByteArray("XResolution"), raf.XResolution));
    std.AddNode(PDataNode(QByteArray("YResolution"), raf.YResolution));
    std.AddNode(PDataNode(QByteArray("ResolutionUnit"), raf.ResolutionUnit));
    std.AddNode(PDataNode(QByteArray("Width"), width));
    std.AddNode(PDataNode(QByteArray("Height"), height));
    raf.SetRawMetaData(root, full);
}

// The sensor plane as read and linearized, with the camera's matrices
// and white point.
void readLinear(RafFileStruct& raf, PixelPlane& plane, ProgressData* progress, bool weighted)
{
    raf.SetCodec();
    if (weighted)
        weight(progress, 0.44);
    raf.ReadSensor(plane, progress);
    raf.BuildLinearizationTable();
    if (weighted)
        weight(progress, 0.03);
    raf.Linearize(plane, progress);
    raf.SetMatrix();
    raf.PreTransform();
}

} // namespace

bool FileFormatRaf::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    device->seek(0);
    if (device->peek(8) == QByteArray("FUJIFILM", 8))
        return true;
    SetBadFileFormat();
    return false;
}

void FileFormatRaf::DevelopLinear(RafFileStruct& raf, PixelPlane& plane, ProgressData* progress)
{
    readLinear(raf, plane, progress, true);
    weight(progress, 0.03);
    CameraSensor::SetWhiteBalance(plane, raf.WhiteBalance, progress);
    if (raf.Diagonal || raf.DualSample || raf.Pattern6x6) {
        throw FileFormatError(ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Bad File Format"));
    } else {
        weight(progress, 0.47);
        CameraSensor::DeMosaic(plane, raf.CFAPattern, progress);
    }
    CameraSensor::Rotate(plane, raf.Orientation);
    CameraSensor::Transform(plane, raf.CameraToPCS);
    if (!plane.hasChannel(DataStorage::chAlpha))
        plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_float);
    const float opaque = 1.0f;
    plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
}

bool FileFormatRaf::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        RafFileStruct raf(device);
        PContainerNode root;
        if (!open(raf, root))
            return false;
        PixelPlane work;
        {
            DevelopmentScope scope(progress);
            DevelopLinear(raf, work, progress);
            bool stored = false;
            if ((LoadingCapabilities() & lcRawProcessing) && metadata) {
                static const int type =
                    qRegisterMetaType<DataStorage::PixelPlane>("Nuvel::DataStorage::PixelPlane");
                metadata.ExclusiveData();
                shared_ptr<MetaDataSection>& section = metadata->rwGetSection("/TMP/FILTER_Raw");
                section.ExclusiveData();
                section->SetValue("rawData", QVariant(type, &work));
                stored = true;
            }
            weight(progress, 0.03);
            CameraSensor::SetToneCurve(work, raf.ToneCurve, progress);
            finishMetadata(raf, root, unsigned(work.width()), unsigned(work.height()), stored);
            ImageInfoStruct info;
            info.colorModel = 2;
            profile = ImageProfile(info);
            if (preview) {
                // A damaged preview does not cost the developed picture.
                try {
                    PixelPlane small;
                    if (raf.LoadThumbnail(root, small, RawThumbnailSize, nullptr))
                        DataStorage::ThumbnailToQImage(*preview, small, int(RawThumbnailSize));
                } catch (const FileFormatError&) {
                }
            }
            if (metadata)
                NodeContainerToMetaData(metadata, root);
            CheckMonotone(work);
        }
        plane.swap(work);
        return true;
    });
}

bool FileFormatRaf::ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                                ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadRawData", true, [&] {
        RafFileStruct raf(device);
        PContainerNode root;
        if (!open(raf, root))
            return false;
        PixelPlane work;
        readLinear(raf, work, progress, false);
        finishMetadata(raf, root, raf.Width, raf.Height, true);
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        plane.swap(work);
        return true;
    });
}

bool FileFormatRaf::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        RafFileStruct raf(device);
        PContainerNode root;
        if (!open(raf, root))
            return false;
        const Detail::SizeT<int> size = raf.ReportedSize();
        raf.Width = unsigned(size.width);
        raf.Height = unsigned(size.height);
        finishMetadata(raf, root, raf.Width, raf.Height, false);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatRaf::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        RafFileStruct raf(device);
        raf.ReadHeader();
        if (!raf.GetImageInfo(info))
            return false;
        info.channelType = DataStorage::ChannelType_u16;
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatRaf::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        RafFileStruct raf(device);
        PContainerNode root;
        if (!open(raf, root))
            return false;
        sizes = raf.GetSizesOfImages(root);
        return true;
    });
    return sizes;
}

bool FileFormatRaf::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        RafFileStruct raf(device);
        PContainerNode root;
        if (!open(raf, root))
            return false;
        PixelPlane plane;
        if (!raf.LoadThumbnail(root, plane, size, progress))
            return false;
        if (!plane.profile()) {
            ImageInfoStruct info;
            info.colorModel = 2;
            plane.setProfile(ImageProfile(info));
        }
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
