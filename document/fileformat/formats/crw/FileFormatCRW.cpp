#include "document/fileformat/formats/crw/FileFormatCRW.h"

#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/CrwTables.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include "colorstorage/QImageBridge.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

const std::vector<unsigned long long>& FileFormatCRW::HeaderlessSizes()
{
    static const std::vector<unsigned long long> sizes = [] {
        std::vector<unsigned long long> s;
        int n = 0;
        const Crw::PowerShotDump* dumps = Crw::PowerShotDumps(n);
        for (int i = 0; i < n; ++i)
            s.push_back(dumps[i].size);
        return s;
    }();
    return sizes;
}

bool FileFormatCRW::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    if (device->seek(0)) {
        const QByteArray mark = device->peek(2);
        if ((mark == "II" || mark == "MM") && device->seek(6) && device->peek(8) == "HEAPCCDR")
            return true;
    }
    const auto& sizes = HeaderlessSizes();
    if (std::find(sizes.begin(), sizes.end(), (unsigned long long)device->size()) != sizes.end())
        return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatCRW::open(CrwFileStruct& crw, PContainerNode& root) const
{
    if (!crw.ReadMetaData(root)) {
        SetError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
        return false;
    }
    return true;
}

void FileFormatCRW::writeStd(PContainerNode& root, const CrwFileStruct& crw, unsigned width, unsigned height)
{
    PContainerNode tmp = root.TakeContainer("TMP");
    PContainerNode hints = tmp.TakeContainer("FileHints");
    hints.AddNode(PDataNode(QByteArrayLiteral("FileFormat"), QStringLiteral("CRW")));
    PContainerNode std = root.TakeContainer("STD");
    std.AddNode(PDataNode(QByteArrayLiteral("XResolution"), crw.XResolution));
    std.AddNode(PDataNode(QByteArrayLiteral("YResolution"), crw.YResolution));
    std.AddNode(PDataNode(QByteArrayLiteral("ResolutionUnit"), crw.ResolutionUnit));
    std.AddNode(PDataNode(QByteArrayLiteral("Width"), width));
    std.AddNode(PDataNode(QByteArrayLiteral("Height"), height));
}

namespace {

// The progress scope of one load: opened when there is a progress object,
// closed on every way out.
class Scope {
public:
    explicit Scope(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->startIsolation();
    }
    ~Scope()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    void stage(double share)
    {
        if (m_progress)
            m_progress->setComplexity(share);
    }

private:
    ProgressData* m_progress;
};

} // namespace

bool FileFormatCRW::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", false, [&] {
        CrwFileStruct crw(device);
        PContainerNode root;
        if (!open(crw, root))
            return false;
        crw.SetCodec();
        Scope scope(progress);
        scope.stage(0.44);
        if (crw.FourColor)
            crw.ReadGCMYImage(plane, progress);
        else
            crw.ReadImage(plane, progress);
        crw.BuildLinearizationTable();
        scope.stage(0.03);
        crw.Linearize(plane, progress);
        crw.SetMatrix();
        crw.PreTransform();
        scope.stage(0.03);
        CameraSensor::SetWhiteBalance(plane, crw.WhiteBalance, progress);
        scope.stage(0.47);
        if (crw.FourColor)
            CameraSensor::GCMYDeMosaic(plane, crw.CFAPattern, progress);
        else
            CameraSensor::DeMosaic(plane, crw.CFAPattern, progress);
        CameraSensor::Rotate(plane, crw.Orientation);
        CameraSensor::Transform(plane, crw.CameraToPCS);
        if (!plane.hasChannel(DataStorage::chAlpha))
            plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_float);
        const float opaque = 1.0f;
        plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
        const bool keepRaw = (LoadingCapabilities() & lcRawProcessing) && metadata;
        if (keepRaw)
            StoreRawPlane(metadata, plane);
        scope.stage(0.03);
        CameraSensor::SetToneCurve(plane, crw.ToneCurve, progress);
        writeStd(root, crw, unsigned(plane.width()), unsigned(plane.height()));
        crw.SetRawMetaData(root, keepRaw);
        ImageInfoStruct info;
        info.colorModel = 2;
        profile = ImageProfile(info);
        if (preview) {
            PixelPlane thumbnail;
            if (crw.LoadThumbnail(root, thumbnail, RawThumbnailSize, nullptr)) {
                if (!thumbnail.profile())
                    thumbnail.setProfile(profile);
                DataStorage::ThumbnailToQImage(*preview, thumbnail, int(RawThumbnailSize));
            }
        }
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatCRW::ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                                ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadRawData", true, [&] {
        CrwFileStruct crw(device);
        PContainerNode root;
        if (!open(crw, root))
            return false;
        crw.SetCodec();
        if (crw.FourColor)
            crw.ReadGCMYImage(plane, progress);
        else
            crw.ReadImage(plane, progress);
        crw.BuildLinearizationTable();
        crw.Linearize(plane, progress);
        crw.SetMatrix();
        crw.PreTransform();
        writeStd(root, crw, crw.ImageWidth, crw.ImageHeight);
        crw.SetRawMetaData(root, true);
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatCRW::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!metadata || !CanLoadFile(device))
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        CrwFileStruct crw(device);
        PContainerNode root;
        if (!open(crw, root))
            return false;
        unsigned w = crw.ImageWidth, h = crw.ImageHeight;
        if (crw.Orientation >= 5)
            std::swap(w, h);
        writeStd(root, crw, w, h);
        crw.SetRawMetaData(root, false);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatCRW::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        CrwFileStruct crw(device);
        ImageInfoStruct probe;
        if (!crw.GetImageInfo(probe)) {
            SetError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
            return false;
        }
        info.width = probe.width;
        info.height = probe.height;
        info.bitsPerSample = probe.bitsPerSample;
        info.samplesPerPixel = probe.samplesPerPixel;
        info.colorModel = probe.colorModel;
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatCRW::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        CrwFileStruct crw(device);
        PContainerNode root;
        if (!open(crw, root))
            return false;
        sizes = crw.GetSizesOfImages(root);
        return true;
    });
    return sizes;
}

bool FileFormatCRW::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        CrwFileStruct crw(device);
        PContainerNode root;
        if (!open(crw, root))
            return false;
        PixelPlane plane;
        if (!crw.LoadThumbnail(root, plane, size, progress))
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
