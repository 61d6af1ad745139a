#include "document/fileformat/formats/canon/FileFormatCanon.h"

#include "colorstorage/QImageBridge.h"
#include "datastorage/Channel.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/raw/RawPlaneVariant.h"
#include "document/fileformat/raw/RowBands.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// The progress scope of one development: opened when progress is given,
// closed on every way out.
class ProgressScope {
public:
    explicit ProgressScope(ProgressData* progress) : m_progress(progress)
    {
        if (m_progress)
            m_progress->startIsolation();
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->endIsolation();
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    void stage(double weight) const
    {
        if (m_progress)
            m_progress->setComplexity(weight);
    }

private:
    ProgressData* m_progress;
};

FileFormatError damagedFile()
{
    return FileFormatError(ErrorKind::ReadError, QCoreApplication::translate("FileFormat", "Damaged file!"));
}

// Linearization and white balance of a mosaic, as Linearize and
// SetWhiteBalance compute them on the plane: table value less the colour's
// black (both over the white level), held at 0, times the colour's factor,
// held at 1.
std::vector<float> linearMosaic(const CameraSensor& sensor, const std::vector<std::uint16_t>& mosaic, int w, int h,
                                ProgressData* progress)
{
    if (sensor.WhiteLevel == 0 || sensor.LinearizationTable.empty() || sensor.BlackLevel.size() < 3 || w <= 0 ||
        h <= 0 || mosaic.size() != std::size_t(w) * std::size_t(h) || sensor.CFAPattern.size() < 16)
        throw damagedFile();
    const float* table = sensor.LinearizationTable.data();
    const unsigned last = unsigned(std::min<std::size_t>(sensor.LinearizationTable.size() - 1, 65535));
    float black[3], factor[3];
    for (int k = 0; k < 3; ++k) {
        black[k] = float(sensor.BlackLevel[std::size_t(k)]) / float(sensor.WhiteLevel);
        factor[k] = sensor.WhiteBalance[k];
    }
    const SensorColor colour(sensor.CFAPattern);
    std::vector<float> out(mosaic.size());
    RawDetail::forBands(h, progress, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const std::size_t base = std::size_t(y) * std::size_t(w);
            for (int x = 0; x < w; ++x) {
                const unsigned k = std::min<unsigned>(colour(unsigned(x), unsigned(y)), 2);
                const float v = std::max(0.0f, table[std::min<unsigned>(mosaic[base + std::size_t(x)], last)] - black[k]);
                out[base + std::size_t(x)] = std::min(v * factor[k], 1.0f);
            }
        }
    });
    return out;
}

// The same values for each of the 65536 samples of each colour: three
// tables one after the other (the same checks).
std::vector<float> linearTables(const CameraSensor& sensor, const std::vector<std::uint16_t>& mosaic, int w, int h)
{
    if (sensor.WhiteLevel == 0 || sensor.LinearizationTable.empty() || sensor.BlackLevel.size() < 3 || w <= 0 ||
        h <= 0 || mosaic.size() != std::size_t(w) * std::size_t(h) || sensor.CFAPattern.size() < 16)
        throw damagedFile();
    const float* table = sensor.LinearizationTable.data();
    const unsigned last = unsigned(std::min<std::size_t>(sensor.LinearizationTable.size() - 1, 65535));
    std::vector<float> tables(3 * 65536);
    for (int k = 0; k < 3; ++k) {
        const float black = float(sensor.BlackLevel[std::size_t(k)]) / float(sensor.WhiteLevel);
        const float factor = sensor.WhiteBalance[k];
        float* t = tables.data() + std::size_t(k) * 65536;
        for (unsigned v = 0; v < 65536; ++v) {
            const float value = std::max(0.0f, table[std::min(v, last)] - black);
            t[v] = std::min(value * factor, 1.0f);
        }
    }
    return tables;
}

void addValue(PContainerNode container, const char* name, const QVariant& value)
{
    PDataNode node{QByteArray(name)};
    node.AddValue(value);
    container.AddNode(node);
}

} // namespace

bool FileFormatCanon::OpenDevice(QIODevice* device) const
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            SetError(ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    return true;
}

void FileFormatCanon::writeStd(PContainerNode root, const CanonRawFile& file, unsigned width, unsigned height)
{
    PContainerNode hints = root.TakeContainer("TMP").TakeContainer("FileHints");
    addValue(hints, "FileFormat", QString::fromLatin1(file.FormatName()));
    PContainerNode std = root.TakeContainer("STD");
    addValue(std, "XResolution", file.XResolution());
    addValue(std, "YResolution", file.YResolution());
    addValue(std, "ResolutionUnit", file.ResolutionUnit());
    addValue(std, "Width", width);
    addValue(std, "Height", height);
}

bool FileFormatCanon::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                                shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", LogsLoadPlane(), [&] {
        std::unique_ptr<CanonRawFile> file = MakeFile(device);
        PContainerNode root;
        if (!file->ReadCanonMetaData(root))
            return false;
        file->SetCodec();
        CameraSensor& sensor = file->Sensor();
        bool rawStored = false;
        {
            ProgressScope scope(progress);
            scope.stage(file->FullColour() ? 0.91 : 0.44);
            // Bayer data comes as one sample per site when the structure
            // offers it: linearization and white balance then work on that
            // mosaic, with the results of the steps on a plane.
            std::vector<std::uint16_t> mosaic;
            const bool flat =
                !file->FullColour() && !file->FourColour() && file->ReadSensorMosaic(mosaic, progress);
            if (!flat)
                file->ReadSensorImage(plane, progress);
            sensor.BuildLinearizationTable();
            scope.stage(0.03);
            if (!flat)
                sensor.Linearize(plane, progress);
            file->SetMatrix();
            sensor.PreTransform();
            scope.stage(0.03);
            // Without the linear plane kept, a flat mosaic is finished in
            // the demosaic's pass (colour transform, tone curve on each
            // band): only the turn, which moves pixels whatever their
            // values, lies after it.
            const bool keep = (LoadingCapabilities() & lcRawProcessing) && metadata;
            const bool finished = flat && !keep;
            std::vector<float> linear;
            if (finished) {
                scope.stage(0.5);
                const std::vector<float> tables =
                    linearTables(sensor, mosaic, file->PictureWidth(), file->PictureHeight());
                const float* const lut[3] = {tables.data(), tables.data() + 65536, tables.data() + 2 * 65536};
                PixelPlane rgb =
                    sensor.FinishMosaic(mosaic.data(), lut, file->PictureWidth(), file->PictureHeight(), progress);
                std::vector<std::uint16_t>().swap(mosaic);
                CameraSensor::Rotate(rgb, sensor.Orientation);
                rgb.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
                const unsigned short opaque = 65535;
                rgb.channelWriteOnly(DataStorage::chAlpha)->fillRect(rgb.rect(), &opaque);
                plane.swap(rgb);
            } else if (flat) {
                linear = linearMosaic(sensor, mosaic, file->PictureWidth(), file->PictureHeight(), progress);
            } else {
                CameraSensor::SetWhiteBalance(plane, sensor.WhiteBalance, progress);
            }
            if (file->FourColour()) {
                scope.stage(0.47);
                CameraSensor::GCMYDeMosaic(plane, sensor.CFAPattern, progress);
            } else if (flat && !finished) {
                scope.stage(0.47);
                std::vector<std::uint16_t>().swap(mosaic);
                const DataStorage::Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                                    DataStorage::chAlpha, DataStorage::chEnd};
                PixelPlane rgb(DataStorage::ChannelSet(ids), DataStorage::ChannelType_float,
                               ISize(file->PictureWidth(), file->PictureHeight()), PixelPlane::ProfilePtr());
                DataStorage::DataChannel* channels[3] = {rgb.channelWriteOnly(DataStorage::chRed),
                                                         rgb.channelWriteOnly(DataStorage::chGreen),
                                                         rgb.channelWriteOnly(DataStorage::chBlue)};
                CameraSensor::DeMosaic(linear.data(), file->PictureWidth(), file->PictureHeight(), sensor.CFAPattern,
                                       channels, progress);
                std::vector<float>().swap(linear);
                plane.swap(rgb);
            } else if (!flat && !file->FullColour()) {
                scope.stage(0.47);
                CameraSensor::DeMosaic(plane, sensor.CFAPattern, progress);
            }
            if (!finished) {
                CameraSensor::Rotate(plane, sensor.Orientation);
                CameraSensor::Transform(plane, sensor.CameraToPCS);
                if (!plane.hasChannel(DataStorage::chAlpha))
                    plane.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_float);
                const float opaque = 1.0f;
                plane.channelWriteOnly(DataStorage::chAlpha)->fillRect(plane.rect(), &opaque);
                if (keep) {
                    StoreRawPlane(metadata, plane);
                    rawStored = true;
                }
                scope.stage(0.03);
                CameraSensor::SetToneCurve(plane, sensor.ToneCurve, progress);
            }
        }
        writeStd(root, *file, unsigned(plane.width()), unsigned(plane.height()));
        // Samples decoded beyond their depth (a damaged compressed stream,
        // decoded on): painted as read, and said.
        const Codecs::RawCodec* codec = file->SensorCodec();
        if (codec && codec->CorruptSamples() > 0)
            addValue(root.TakeContainer("TMP").TakeContainer("FileHints"), kCorruptData,
                     QCoreApplication::translate("FileFormat",
                                                 "The image data is corrupt (samples beyond their %1 bits: %2)")
                         .arg(codec->CorruptDepth())
                         .arg(qulonglong(codec->CorruptSamples())));
        sensor.SetRawMetaData(root, rawStored);
        profile = DefaultProfile(ColorSpace(2));
        if (preview) {
            PixelPlane thumbnail;
            if (file->LoadPreview(root, thumbnail) && thumbnail.width() > 0)
                DataStorage::ThumbnailToQImage(*preview, thumbnail, int(RawThumbnailSize));
        }
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        CheckMonotone(plane);
        // Every development input the file holds that could not be used.
        for (const QString& unusable : sensor.UnusableInputs)
            AddLoadWarning(unusable);
        // A picture of one colour from sensor data that varies.
        if (LoadWarnings().isEmpty()) {
            const QString oneColour = sensor.OneColourWarning(plane);
            if (!oneColour.isEmpty())
                AddLoadWarning(oneColour);
        }
        return true;
    });
}

bool FileFormatCanon::ReadRawData(QIODevice* device, PixelPlane& plane, ProfilePtr&, shared_ptr<MetaData>& metadata,
                                  ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadRawData", true, [&] {
        std::unique_ptr<CanonRawFile> file = MakeFile(device);
        PContainerNode root;
        if (!file->ReadCanonMetaData(root))
            return false;
        file->SetCodec();
        CameraSensor& sensor = file->Sensor();
        file->ReadSensorImage(plane, progress);
        sensor.BuildLinearizationTable();
        sensor.Linearize(plane, progress);
        file->SetMatrix();
        sensor.PreTransform();
        writeStd(root, *file, unsigned(file->PictureWidth()), unsigned(file->PictureHeight()));
        sensor.SetRawMetaData(root, true);
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatCanon::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!CanLoadFile(device) || !metadata)
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        std::unique_ptr<CanonRawFile> file = MakeFile(device);
        PContainerNode root;
        if (!file->ReadCanonMetaData(root))
            return false;
        unsigned w = unsigned(file->PictureWidth()), h = unsigned(file->PictureHeight());
        if (file->Sensor().Orientation >= 5)
            std::swap(w, h);
        writeStd(root, *file, w, h);
        file->Sensor().SetRawMetaData(root, false);
        NodeContainerToMetaData(metadata, root);
        return true;
    });
}

bool FileFormatCanon::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        std::unique_ptr<CanonRawFile> file = MakeFile(device);
        return file->ProbeImageInfo(info);
    });
}

std::list<Detail::SizeT<int>> FileFormatCanon::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    const bool ok = RunEntry("GetThumbnailSizes", false, [&] {
        std::unique_ptr<CanonRawFile> file = MakeFile(device);
        PContainerNode root;
        if (!file->ReadCanonMetaData(root))
            return false;
        sizes = file->GetSizesOfImages(root);
        return true;
    });
    if (!ok)
        sizes.clear();
    return sizes;
}

bool FileFormatCanon::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size,
                                    ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        std::unique_ptr<CanonRawFile> file = MakeFile(device);
        PContainerNode root;
        if (!file->ReadCanonMetaData(root))
            return false;
        PixelPlane plane;
        if (!file->LoadThumbnail(root, plane, size, progress))
            return false;
        if (plane.width() <= 0 || plane.height() <= 0)
            return false;
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
