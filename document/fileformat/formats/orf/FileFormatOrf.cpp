#include "document/fileformat/formats/orf/FileFormatOrf.h"

#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/orf/OrfFileStruct.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"

#include <QCoreApplication>

#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// One isolation scope of the caller's progress with the shares of the
// development's stages; closed on every way out.
class ProgressShares {
public:
    explicit ProgressShares(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->startIsolation();
    }
    ~ProgressShares()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    ProgressShares(const ProgressShares&) = delete;
    ProgressShares& operator=(const ProgressShares&) = delete;
    void next(double share)
    {
        if (m_progress)
            m_progress->setComplexity(share);
    }

private:
    ProgressData* m_progress;
};

void put(PContainerNode& c, const char* name, const QVariant& value)
{
    c.AddNode(PDataNode(QByteArray(name), value));
}

// The file hint and the standard values of every delivered tree.
void addStandardValues(PContainerNode& root, const OrfFileStruct& orf, unsigned width, unsigned height)
{
    PContainerNode hints = root.TakeContainer("TMP").TakeContainer("FileHints");
    put(hints, "FileFormat", QStringLiteral("ORF"));
    PContainerNode std = root.TakeContainer("STD");
    put(std, "XResolution", orf.XResolution);
    put(std, "YResolution", orf.YResolution);
    put(std, "ResolutionUnit", orf.ResolutionUnit);
    put(std, "Width", width);
    put(std, "Height", height);
}

void readSensor(OrfFileStruct& orf, PixelPlane& plane, ProgressData* progress)
{
    if (orf.PhotometricInterpretation == 2)
        orf.ReadImage2(plane, progress);
    else
        orf.ReadImage(plane, progress);
}

} // namespace

bool FileFormatOrf::CanLoadFile(QIODevice* device) const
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
    const QByteArray head = device->peek(4);
    for (const char* signature : {"IIRO", "MMOR", "IIRS", "MMSR"})
        if (head.size() == 4 && std::memcmp(head.constData(), signature, 4) == 0)
            return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatOrf::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        OrfFileStruct orf(device);
        PContainerNode root;
        if (!orf.ReadMetaData(root))
            return false;
        orf.SetCodec();
        ProgressShares shares(progress);
        shares.next(0.44);
        readSensor(orf, plane, progress);
        // Without the float picture kept, only the turn (which moves
        // pixels, whatever their values) lies between the demosaic and the
        // tone curve: one fused pass (the same arithmetic).
        const bool keep = LoadingCapabilities().testFlag(lcRawProcessing) && metadata;
        const bool fused = !keep && CameraSensor::FusedMosaic(plane);
        orf.BuildLinearizationTable();
        shares.next(0.03);
        std::vector<float> tables;
        if (fused)
            tables = orf.LinearTables(plane);
        else
            orf.Linearize(plane, progress);
        orf.SetMatrix();
        orf.PreTransform();
        bool kept = false;
        if (fused) {
            // (The sensor plane carries alpha: opaque after the tone curve.)
            shares.next(0.53);
            orf.DevelopMosaicFinished(tables, plane, progress);
            CameraSensor::Rotate(plane, orf.Orientation);
            plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
            const unsigned short opaque = 65535;
            plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
        } else {
            shares.next(0.03);
            CameraSensor::SetWhiteBalance(plane, orf.WhiteBalance, progress);
            shares.next(0.47);
            CameraSensor::DeMosaic(plane, orf.CFAPattern, progress);
            CameraSensor::Rotate(plane, orf.Orientation);
            CameraSensor::Transform(plane, orf.CameraToPCS);
            const float one = 1.0f;
            plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &one);
            kept = keep && KeepRawPlane(metadata, plane);
            shares.next(0.03);
            CameraSensor::SetToneCurve(plane, orf.ToneCurve, progress);
        }
        orf.ActiveWidth = unsigned(plane.width());
        orf.ActiveHeight = unsigned(plane.height());
        addStandardValues(root, orf, orf.ActiveWidth, orf.ActiveHeight);
        orf.SetRawMetaData(root, kept);
        profile = DefaultProfile(DataStorage::csRGB);
        if (preview) {
            PixelPlane small;
            if (orf.LoadThumbnail(root, small, RawThumbnailSize, nullptr))
                DataStorage::ThumbnailToQImage(*preview, small, int(RawThumbnailSize));
        }
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatOrf::ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                                ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadRawData", true, [&] {
        OrfFileStruct orf(device);
        PContainerNode root;
        if (!orf.ReadMetaData(root))
            return false;
        orf.SetCodec();
        readSensor(orf, plane, progress);
        orf.BuildLinearizationTable();
        orf.Linearize(plane, progress);
        orf.SetMatrix();
        orf.PreTransform();
        addStandardValues(root, orf, orf.ActiveWidth, orf.ActiveHeight);
        orf.SetRawMetaData(root, true);
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatOrf::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        OrfFileStruct orf(device);
        PContainerNode root;
        if (!orf.ReadMetaData(root))
            return false;
        if (orf.Orientation >= 5)
            std::swap(orf.ActiveWidth, orf.ActiveHeight);
        addStandardValues(root, orf, orf.ActiveWidth, orf.ActiveHeight);
        orf.SetRawMetaData(root, false);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatOrf::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        OrfFileStruct orf(device);
        return orf.GetImageInfo(info);
    });
}

std::list<Detail::SizeT<int>> FileFormatOrf::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        OrfFileStruct orf(device);
        PContainerNode root;
        if (!orf.ReadMetaData(root))
            return false;
        sizes = orf.GetSizesOfImages(root);
        return true;
    });
    return sizes;
}

bool FileFormatOrf::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        OrfFileStruct orf(device);
        PContainerNode root;
        if (!orf.ReadMetaData(root))
            return false;
        PixelPlane plane;
        if (!orf.LoadThumbnail(root, plane, size, progress))
            return false;
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
