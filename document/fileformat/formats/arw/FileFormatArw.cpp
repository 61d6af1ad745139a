#include "document/fileformat/formats/arw/FileFormatArw.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/ChannelSet.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagsFileStruct.h"
#include "document/fileformat/formats/arw/ArwFileStruct.h"

#include <QCoreApplication>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// One isolated progress scope over the development steps.
class ArwIsolation {
public:
    explicit ArwIsolation(ProgressData* p) : m_p(p)
    {
        if (m_p)
            m_p->startIsolation();
    }
    ~ArwIsolation()
    {
        if (m_p)
            m_p->endIsolation();
    }
    void weight(double w) const
    {
        if (m_p)
            m_p->setComplexity(w);
    }
    ArwIsolation(const ArwIsolation&) = delete;
    ArwIsolation& operator=(const ArwIsolation&) = delete;

private:
    ProgressData* m_p;
};

PContainerNode formatAttach(PContainerNode parent, const QByteArray& name)
{
    PContainerNode c = parent.GetSubContainer(name);
    if (c.IsEmpty()) {
        c.SetName(name);
        parent.AddNode(c);
    }
    return c;
}

// "TMP"/"FileHints"/"FileFormat" and the "STD" size and resolution.
void arwWriteEntries(PContainerNode root, const ArwFileStruct& arw)
{
    formatAttach(formatAttach(root, "TMP"), "FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("ARW")));
    PContainerNode std = formatAttach(root, "STD");
    std.AddNode(PDataNode("XResolution", arw.xResolution));
    std.AddNode(PDataNode("YResolution", arw.yResolution));
    std.AddNode(PDataNode("ResolutionUnit", arw.resolutionUnit));
    std.AddNode(PDataNode("Width", arw.visibleWidth));
    std.AddNode(PDataNode("Height", arw.visibleHeight));
}

void arwFillAlpha(PixelPlane& plane)
{
    DataStorage::DataChannel* alpha = plane.channelWriteOnly(DataStorage::chAlpha);
    if (!alpha)
        return;
    if (alpha->type() == DataStorage::ChannelType_float) {
        const float one = 1.0f;
        alpha->fillRect(plane.rect(), &one);
    } else {
        const unsigned short opaque = 65535;
        alpha->fillRect(plane.rect(), &opaque);
    }
}

} // namespace

bool FileFormatArw::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    bool maker = false, makerNote = false;
    try {
        TagsFileStruct tags(device, 0x4949);
        tags.Seek(0);
        const unsigned short order = tags.ReadFormat();
        if ((order == 0x4949 || order == 0x4D4D) && tags.ReadWord() == 42) {
            if (!tags.Seek(tags.ReadLong()))
                throw FileFormatError::seekError();
            const unsigned n = tags.ReadWord();
            for (unsigned i = 0; i < n; ++i) {
                const unsigned tag = tags.ReadWord();
                if (tag == 271) {
                    tags.Skip(6);
                    const unsigned at = tags.ReadLong();
                    const unsigned long long back = tags.Position();
                    if (tags.Seek(at)) {
                        const QByteArray value = tags.Read(4);
                        maker = maker || value == "SONY";
                    }
                    tags.Seek(back);
                } else if (tag == 34665) {
                    tags.Skip(6);
                    const unsigned at = tags.ReadLong();
                    const unsigned long long back = tags.Position();
                    if (tags.Seek(at)) {
                        const unsigned m = tags.ReadWord();
                        for (unsigned k = 0; k < m; ++k) {
                            if (tags.ReadWord() == 37500) {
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
    } catch (...) {
        maker = false;
    }
    device->seek(0);
    if (maker && makerNote)
        return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatArw::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        ArwFileStruct arw(device);
        PContainerNode root;
        if (!arw.ReadMetaData(root))
            return false;
        arw.SetCodec();
        ArwIsolation scope(progress);
        bool kept = false;
        const bool keep = (LoadingCapabilities() & lcRawProcessing) && metadata;
        if (!keep) {
            // Reading to the tone curve fused
            // (ArwFileStruct::DevelopMosaicFinished): only the turn, which
            // moves pixels whatever their values, lies after it.
            scope.weight(1.0);
            arw.DevelopMosaicFinished(plane, progress);
            CameraSensor::Rotate(plane, arw.Orientation);
        } else {
            // Reading, linearization, white point, white balance and
            // demosaicing fused (ArwFileStruct::DevelopMosaic), weighted as
            // the steps: 0.44 + 0.03 + 0.03 + 0.47.
            scope.weight(0.97);
            arw.DevelopMosaic(plane, progress);
            CameraSensor::Rotate(plane, arw.Orientation);
            CameraSensor::Transform(plane, arw.CameraToPCS);
            static const int type = qRegisterMetaType<DataStorage::PixelPlane>("Nuvel::DataStorage::PixelPlane");
            (void)type;
            // The developed linear plane with an opaque alpha.
            PixelPlane copy = plane;
            copy.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_float);
            arwFillAlpha(copy);
            metadata->rwGetSection("/TMP/FILTER_Raw")->SetValue("rawData", QVariant::fromValue(copy));
            kept = true;
            scope.weight(0.03);
            CameraSensor::SetToneCurve(plane, arw.ToneCurve, progress);
        }
        // Alpha joins after the tone curve, opaque.
        plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
        arwFillAlpha(plane);
        arw.visibleWidth = unsigned(plane.width());
        arw.visibleHeight = unsigned(plane.height());
        arwWriteEntries(root, arw);
        arw.SetRawMetaData(root, kept);
        ImageInfoStruct info;
        info.colorModel = 2;
        profile = ImageProfile(info);
        if (preview) {
            PixelPlane small;
            if (arw.LoadThumbnail(root, small, RawThumbnailSize, nullptr)) {
                if (!small.profile())
                    small.setProfile(ImageProfile(info));
                DataStorage::ThumbnailToQImage(*preview, small, int(RawThumbnailSize));
            }
        }
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatArw::ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                                ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadRawData", true, [&] {
        ArwFileStruct arw(device);
        PContainerNode root;
        if (!arw.ReadMetaData(root))
            return false;
        arw.SetCodec();
        arw.ReadImage(plane, progress);
        arw.BuildLinearizationTable();
        arw.Linearize(plane, progress);
        arw.SetMatrix();
        arw.PreTransform();
        arwWriteEntries(root, arw);
        arw.SetRawMetaData(root, true);
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatArw::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        ArwFileStruct arw(device);
        PContainerNode root;
        if (!arw.ReadMetaData(root))
            return false;
        if (arw.Orientation >= 5)
            std::swap(arw.visibleWidth, arw.visibleHeight);
        arwWriteEntries(root, arw);
        arw.SetRawMetaData(root, false);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatArw::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        ArwFileStruct arw(device);
        return arw.GetImageInfo(info);
    });
}

std::list<Detail::SizeT<int>> FileFormatArw::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        TagsFileStruct tags(device, 0x4949);
        PContainerNode root;
        if (tags.ReadMetaData(root))
            sizes = tags.GetSizesOfImages(root, 3);
        return true;
    });
    return sizes;
}

bool FileFormatArw::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        ArwFileStruct arw(device);
        PContainerNode root;
        if (!arw.ReadMetaData(root))
            return false;
        PixelPlane plane;
        if (!arw.LoadThumbnail(root, plane, size, progress))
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
