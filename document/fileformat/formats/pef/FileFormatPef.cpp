#include "document/fileformat/formats/pef/FileFormatPef.h"

#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/ChannelSet.h"

#include <QCoreApplication>

#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

bool FileFormatPef::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    bool model = false, makerNote = false;
    try {
        TagsFileStruct tags(device);
        const unsigned short order = tags.ReadFormat();
        if ((order == 0x4949 || order == 0x4D4D) && tags.ReadWord() == 42) {
            const unsigned first = tags.ReadLong();
            if (tags.Seek(first)) {
                const unsigned entries = tags.ReadWord();
                for (unsigned i = 0; i < entries; ++i) {
                    const unsigned tag = tags.ReadWord();
                    if (tag == 0x0110) {
                        tags.Skip(6);
                        const unsigned at = tags.ReadLong();
                        const unsigned long long back = tags.Position();
                        unsigned char name[6];
                        unsigned long long pos = at;
                        model = model || (tags.ReadBuffer(name, 6, pos) == 6 && std::memcmp(name, "PENTAX", 6) == 0);
                        tags.Seek(back);
                    } else if (tag == 0x8769) {
                        tags.Skip(6);
                        const unsigned exif = tags.ReadLong();
                        const unsigned long long back = tags.Position();
                        if (tags.Seek(exif)) {
                            const unsigned count = tags.ReadWord();
                            for (unsigned k = 0; k < count; ++k) {
                                if (tags.ReadWord() == 0x927C) {
                                    makerNote = true;
                                    break;
                                }
                                tags.Skip(10);
                            }
                        }
                        tags.Seek(back);
                    } else {
                        tags.Skip(10);
                    }
                }
            }
        }
    } catch (...) {
        // a read past the end: not a PEF file
        model = makerNote = false;
    }
    device->seek(0);
    if (model && makerNote)
        return true;
    SetBadFileFormat();
    return false;
}

namespace {

// The progress shares of a development, each opened on the way.
class Shares {
public:
    explicit Shares(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->startIsolation();
    }
    ~Shares()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    void next(double share)
    {
        if (m_progress)
            m_progress->setComplexity(share);
    }

private:
    ProgressData* m_progress;
};

PContainerNode takeOrAdd(PContainerNode parent, const char* name) { return parent.TakeContainer(QByteArray(name)); }

void put(PContainerNode container, const char* name, const QVariant& value)
{
    container.AddNode(PDataNode(QByteArray(name), value));
}

// "/TMP/FileHints" "FileFormat" and the five values of "/STD".
void fileHeader(PContainerNode root, const PefFileStruct& pef, unsigned width, unsigned height)
{
    put(takeOrAdd(takeOrAdd(root, "TMP"), "FileHints"), "FileFormat", QStringLiteral("PEF"));
    PContainerNode std = takeOrAdd(root, "STD");
    put(std, "XResolution", pef.XResolution);
    put(std, "YResolution", pef.YResolution);
    put(std, "ResolutionUnit", pef.ResolutionUnit);
    put(std, "Width", width);
    put(std, "Height", height);
}

} // namespace

bool FileFormatPef::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
                              QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        PefFileStruct pef(device);
        PContainerNode root;
        if (!pef.ReadMetaData(root))
            return false;
        pef.SetCodec();
        Shares shares(progress);
        shares.next(0.44);
        pef.ReadImage(plane, progress);
        // Without the float picture kept, only the turn (which moves
        // pixels, whatever their values) lies between the demosaic and the
        // tone curve: one fused pass (the same arithmetic).
        const bool keep = (LoadingCapabilities() & lcRawProcessing) && metadata;
        const bool fused = !keep && CameraSensor::FusedMosaic(plane);
        const bool alpha = plane.hasChannel(DataStorage::chAlpha);
        pef.BuildLinearizationTable();
        shares.next(0.03);
        std::vector<float> tables;
        if (fused)
            tables = pef.LinearTables(plane);
        else
            pef.Linearize(plane, progress);
        pef.SetMatrix();
        pef.PreTransform();
        bool kept = false;
        if (fused) {
            shares.next(0.53);
            pef.DevelopMosaicFinished(tables, plane, progress);
            CameraSensor::Rotate(plane, pef.Orientation);
            if (alpha) {
                plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
                const unsigned short opaque = 65535;
                plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
            }
        } else {
            shares.next(0.03);
            CameraSensor::SetWhiteBalance(plane, pef.WhiteBalance, progress);
            shares.next(0.47);
            CameraSensor::DeMosaic(plane, pef.CFAPattern, progress);
            CameraSensor::Rotate(plane, pef.Orientation);
            CameraSensor::Transform(plane, pef.CameraToPCS);
            if (plane.hasChannel(DataStorage::chAlpha)) {
                const float opaque = 1.0f;
                plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
            }
            if (keep) {
                KeepRawPlane(metadata, plane);
                kept = true;
            }
            shares.next(0.03);
            CameraSensor::SetToneCurve(plane, pef.ToneCurve, progress);
        }
        pef.ActiveWidth = unsigned(plane.width());
        pef.ActiveHeight = unsigned(plane.height());
        fileHeader(root, pef, pef.ActiveWidth, pef.ActiveHeight);
        pef.SetRawMetaData(root, kept);
        ImageInfoStruct info;
        info.colorModel = 2;
        profile = ImageProfile(info);
        if (preview) {
            PixelPlane thumbnail;
            if (pef.LoadThumbnail(root, thumbnail, RawThumbnailSize, nullptr)) {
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

bool FileFormatPef::ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                                ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadRawData", true, [&] {
        PefFileStruct pef(device);
        PContainerNode root;
        if (!pef.ReadMetaData(root))
            return false;
        pef.SetCodec();
        pef.ReadImage(plane, progress);
        pef.BuildLinearizationTable();
        pef.Linearize(plane, progress);
        pef.SetMatrix();
        pef.PreTransform();
        fileHeader(root, pef, pef.ActiveWidth, pef.ActiveHeight);
        pef.SetRawMetaData(root, true);
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatPef::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        PefFileStruct pef(device);
        PContainerNode root;
        if (!pef.ReadMetaData(root))
            return false;
        const bool turned = pef.Orientation >= 5;
        fileHeader(root, pef, turned ? pef.ActiveHeight : pef.ActiveWidth,
                   turned ? pef.ActiveWidth : pef.ActiveHeight);
        pef.SetRawMetaData(root, false);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatPef::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        PefFileStruct pef(device);
        if (!pef.GetImageInfo(info))
            return false;
        info.channelType = DataStorage::ChannelType_u16;
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatPef::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        PefFileStruct pef(device);
        PContainerNode root;
        if (!pef.ReadMetaData(root))
            return false;
        sizes = pef.GetSizesOfImages(root);
        return true;
    });
    return sizes;
}

bool FileFormatPef::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        PefFileStruct pef(device);
        PContainerNode root;
        if (!pef.ReadMetaData(root))
            return false;
        PixelPlane plane;
        if (!pef.LoadThumbnail(root, plane, size, progress))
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
