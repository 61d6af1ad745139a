// The PNG format object: identity, probe and the reading entries over the
// chunk reader and the row codecs.

#include "document/fileformat/formats/png/FileFormatPNG.h"

#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/png/PngCodecs.h"
#include "document/fileformat/formats/png/PngFileStruct.h"

#include <QIODevice>
#include <QSettings>

#include <algorithm>
#include <cstring>

namespace Nuvel {
namespace Document {
namespace FileFormat {

using namespace Png;

namespace {

bool openForReading(QIODevice* device)
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable())
        return device->open(QIODevice::ReadOnly);
    return true;
}

void fillMetadata(const PngReader& r, shared_ptr<MetaData>& metadata)
{
    PContainerNode tree;
    PContainerNode tmp = tree.TakeContainer("TMP");
    tmp.TakeContainer("FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("PNG")));
    if (!r.texts.isEmpty()) {
        PContainerNode text = tmp.TakeContainer("TEXT");
        for (int i = 0; i < r.texts.size(); ++i)
            text.AddNode(PDataNode(QByteArray::number(i), r.texts[i].first + QLatin1Char('=') + r.texts[i].second));
    }
    PContainerNode std = tree.TakeContainer("STD");
    double xr = 72, yr = 72;
    {
        QSettings settings;
        xr = yr = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
    }
    if (r.xPerMetre > 0 && r.yPerMetre > 0) {
        xr = r.xPerMetre * 0.0254;
        yr = r.yPerMetre * 0.0254;
    }
    std.AddNode(PDataNode("XResolution", xr));
    std.AddNode(PDataNode("YResolution", yr));
    std.AddNode(PDataNode("ResolutionUnit", 2u));
    std.AddNode(PDataNode("Width", unsigned(r.h.width)));
    std.AddNode(PDataNode("Height", unsigned(r.h.height)));
    NodeContainerToMetaData(metadata, tree);
}

// The image information of the header chunks, with the iCCP profile.
ImageInfoStruct imageInfo(const PngReader& reader)
{
    const Output o = outputOf(reader);
    ImageInfoStruct info;
    info.width = int(reader.h.width);
    info.height = int(reader.h.height);
    info.bitsPerSample = reader.h.depth;
    info.samplesPerPixel = int(o.order.size());
    info.colorModel = o.cs == DataStorage::csGray ? 1 : 2;
    info.channelType = o.bytes == 2 ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_u8;
    if (!reader.icc.isEmpty())
        info.iccProfiles.push_back(reader.icc);
    return info;
}

} // namespace

ColorSpace FileFormatPNG::TrueColorSpace(ColorSpace space) const
{
    return space == DataStorage::csGray ? space : DataStorage::csRGB;
}

ChannelType FileFormatPNG::TrueChannelType(ChannelType type) const
{
    return type == DataStorage::ChannelType_u8 ? type : DataStorage::ChannelType_u16;
}

bool FileFormatPNG::CanLoadFile(QIODevice* device) const
{
    if (!openForReading(device))
        return false;
    const QByteArray head = device->peek(8);
    if (head.size() == 8 && std::memcmp(head.constData(), kSignature, 8) == 0)
        return true;
    SetBadFileFormat();
    return false;
}

bool FileFormatPNG::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("FileFormatPNG::ReadPlane()", true, [&] {
        PngReader reader(device);
        reader.readHeaderChunks();
        if (reader.h.colorType == 3 && reader.palette.empty())
            throw corrupt("no palette");
        decodeImage(reader, plane, progress);
        profile = ImageProfile(imageInfo(reader));
        if (metadata)
            fillMetadata(reader, metadata);
        if (preview) {
            const Output o = outputOf(reader);
            const int w = plane.width(), h = plane.height();
            const int step = std::max(1, std::max(w, h) / 512);
            QImage image((w + step - 1) / step, (h + step - 1) / step, QImage::Format_ARGB32);
            PlaneRowReader rows(plane, o.order, o.bytes);
            const int n = int(o.order.size());
            for (int y = 0; y < image.height(); ++y) {
                const std::uint8_t* s = rows.row(y * step);
                QRgb* d = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    int v[4];
                    for (int c = 0; c < n; ++c)
                        v[c] = o.bytes == 1 ? s[(x * step) * n + c]
                                            : reinterpret_cast<const std::uint16_t*>(s)[(x * step) * n + c] >> 8;
                    const int a = o.alpha ? v[n - 1] : 255;
                    d[x] = n - o.alpha <= 1 ? qRgba(v[0], v[0], v[0], a) : qRgba(v[0], v[1], v[2], a);
                }
            }
            *preview = image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        CheckMonotone(plane);
        return true;
    });
}

bool FileFormatPNG::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("FileFormatPNG::ReadMetaInfo()", false, [&] {
        PngReader reader(device);
        reader.readHeaderChunks();
        fillMetadata(reader, metadata);
        return true;
    });
}

bool FileFormatPNG::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("FileFormatPNG::ReadImageInfo()", false, [&] {
        PngReader reader(device);
        reader.readHeaderChunks();
        info = imageInfo(reader);
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
