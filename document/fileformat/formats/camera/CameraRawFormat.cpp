#include "document/fileformat/formats/camera/CameraRawFormat.h"

#include "document/fileformat/raw/RowBands.h"

#include "base/UninitializedAllocator.h"
#include "datastorage/DataChannel.h"

#include <QCoreApplication>

#include <algorithm>
#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

namespace {

// The sub-container `name` of `parent`; one that holds nothing is named and
// (re-)added.
PContainerNode section(PContainerNode& parent, const QByteArray& name)
{
    PContainerNode node = parent.GetSubContainer(name);
    if (node.IsEmpty()) {
        node.SetName(name);
        parent.AddNode(node);
    }
    return node;
}

FileFormatError damaged()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

const DataStorage::Channel kRgb[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

} // namespace

void PutFileHints(PContainerNode& root, const char* tag, double xResolution, double yResolution,
                  unsigned resolutionUnit, unsigned width, unsigned height)
{
    PContainerNode tmp = section(root, "TMP");
    PContainerNode hints = section(tmp, "FileHints");
    hints.AddNode(PDataNode("FileFormat", QString::fromLatin1(tag)));
    PContainerNode std = section(root, "STD");
    std.AddNode(PDataNode("XResolution", xResolution));
    std.AddNode(PDataNode("YResolution", yResolution));
    std.AddNode(PDataNode("ResolutionUnit", resolutionUnit));
    std.AddNode(PDataNode("Width", width));
    std.AddNode(PDataNode("Height", height));
}

void StoreRawData(shared_ptr<MetaData>& metadata, const PixelPlane& plane)
{
    static const int type = qRegisterMetaType<PixelPlane>("Nuvel::DataStorage::PixelPlane");
    (void)type;
    metadata.ExclusiveData();
    shared_ptr<MetaDataSection>& raw = metadata->rwGetSection("/TMP/FILTER_Raw");
    raw.ExclusiveData();
    raw->SetValue("rawData", QVariant::fromValue(plane));
}

void FillAlpha(PixelPlane& plane)
{
    if (!plane.hasChannel(DataStorage::chAlpha))
        return;
    const float one = 1.0f;
    plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &one);
}

void AddOpaqueAlpha(PixelPlane& plane)
{
    plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
    const unsigned short opaque = 65535;
    plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
}

ProfilePtr DefaultRgbProfile() { return DefaultProfile(DataStorage::csRGB); }

bool FusedMosaic(const PixelPlane& plane)
{
    if (plane.width() < 4 || plane.height() < 8)
        return false;
    const std::vector<DataStorage::Channel> ids = RawDetail::colourChannels(plane);
    if (ids.size() != 3)
        return false;
    for (int k = 0; k < 3; ++k) {
        const DataStorage::DataChannel* in = plane.channelReadOnly(ids[std::size_t(k)]);
        if (ids[std::size_t(k)] != kRgb[k] || !in || in->type() != DataStorage::ChannelType_u16)
            return false;
    }
    return true;
}

std::vector<float> LinearTables(const CameraSensor& sensor, const PixelPlane& plane)
{
    const std::vector<DataStorage::Channel> ids = RawDetail::colourChannels(plane);
    if (sensor.WhiteLevel == 0 || sensor.LinearizationTable.empty() || sensor.BlackLevel.size() < ids.size())
        throw damaged();
    if (!FusedMosaic(plane))
        throw damaged();
    // Linearize's value of each sample v of colour k.
    const float* table = sensor.LinearizationTable.data();
    const unsigned last = unsigned(std::min<std::size_t>(sensor.LinearizationTable.size() - 1, 65535));
    std::vector<float> tables(3 * 65536);
    for (int k = 0; k < 3; ++k) {
        const float black = float(sensor.BlackLevel[std::size_t(k)]) / float(sensor.WhiteLevel);
        float* t = tables.data() + std::size_t(k) * 65536;
        for (unsigned v = 0; v < 65536; ++v)
            t[v] = std::max(0.0f, table[std::min(v, last)] - black);
    }
    return tables;
}

void DevelopMosaicFinished(const CameraSensor& sensor, std::vector<float>& tables, PixelPlane& plane,
                           ProgressData* progress)
{
    if (tables.size() != 3 * 65536)
        throw damaged();
    // SetWhiteBalance on every value of the tables.
    for (int k = 0; k < 3; ++k) {
        const float factor = sensor.WhiteBalance[k];
        float* t = tables.data() + std::size_t(k) * 65536;
        for (unsigned v = 0; v < 65536; ++v)
            t[v] = std::min(t[v] * factor, 1.0f);
    }
    if (sensor.CFAPattern.size() < 16)
        throw damaged();
    const RgbFinish finisher(sensor.CameraToPCS, sensor.ToneCurve);
    const int w = plane.width(), h = plane.height();
    const DataStorage::DataChannel* in[3];
    for (int k = 0; k < 3; ++k) {
        in[k] = plane.channelReadOnly(kRgb[k]);
        if (!in[k] || in[k]->type() != DataStorage::ChannelType_u16)
            throw damaged();
    }
    // The sample of each site's own colour, as DeMosaic takes it from the
    // plane; then the plane is done with.
    const SensorColor colour(sensor.CFAPattern);
    std::vector<unsigned short, UninitializedAllocator<unsigned short>> samples(std::size_t(w) * std::size_t(h));
    RawDetail::forBands(h, progress, [&](int y0, int y1) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<unsigned short> rows[3];
        for (int k = 0; k < 3; ++k) {
            rows[k].resize(n);
            RawDetail::readRows(*in[k], w, y0, y1, rows[k].data());
        }
        unsigned short* out = samples.data() + std::size_t(y0) * std::size_t(w);
        for (int y = y0; y < y1; ++y) {
            const std::size_t at = std::size_t(y - y0) * std::size_t(w);
            const unsigned short* pick[2] = {
                rows[std::min<unsigned char>(colour(0, unsigned(y)), 2)].data() + at,
                rows[std::min<unsigned char>(colour(1, unsigned(y)), 2)].data() + at};
            for (int x = 0; x < w; ++x)
                out[at + std::size_t(x)] = pick[x & 1][x];
        }
    });
    {
        PixelPlane none;
        plane.swap(none);
    }
    PixelPlane result(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                      DataStorage::ChannelType_u16, ISize(w, h), PixelPlane::ProfilePtr());
    DataStorage::DataChannel* rgb[3] = {result.channelWriteOnly(DataStorage::chRed),
                                        result.channelWriteOnly(DataStorage::chGreen),
                                        result.channelWriteOnly(DataStorage::chBlue)};
    const float* const lut[3] = {tables.data(), tables.data() + 65536, tables.data() + 2 * 65536};
    CameraSensor::DeMosaic(samples.data(), lut, w, h, sensor.CFAPattern, [&](int y0, int y1, float* const* rows) {
        const std::size_t n = std::size_t(w) * std::size_t(y1 - y0);
        std::vector<unsigned short> out(n * 3);
        unsigned short* const to[3] = {out.data(), out.data() + n, out.data() + 2 * n};
        finisher(rows, to, n);
        for (int k = 0; k < 3; ++k)
            RawDetail::writeRows(*rgb[k], w, y0, y1, to[k]);
    }, progress);
    plane.swap(result);
}

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
