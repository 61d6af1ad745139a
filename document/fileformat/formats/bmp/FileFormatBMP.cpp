// The bitmap format object: probe, reading entry points over BmpFileStruct,
// the save options and the writer.

#include "document/fileformat/formats/bmp/FileFormatBMP.h"

#include "cmm/cProfile.h"
#include "colorstorage/QImageBridge.h"
#include "document/fileformat/CheckMonotone.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/ProgressHelper.h"
#include "document/fileformat/formats/PlaneRows.h"
#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/bmp/BmpCodecs.h"
#include "document/fileformat/formats/bmp/BmpFileStruct.h"
#include "document/fileformat/formats/panels/SaveOptionsBMP.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QIODevice>
#include <QSettings>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Opens the device for reading when needed and looks at the first bytes.
bool probe(const FileFormatBase& format, QIODevice* device)
{
    if (!device)
        return false;
    if (!device->isOpen() || !device->isReadable()) {
        if (!device->open(QIODevice::ReadOnly)) {
            format.SetError(
                ErrorKind::Generic, QCoreApplication::translate("FileFormat", "Can not open file"));
            return false;
        }
    }
    if (!device->isSequential())
        device->seek(0);
    const QByteArray head = device->peek(2);
    if (head.size() == 2 && head[0] == 'B' && head[1] == 'M')
        return true;
    format.SetBadFileFormat();
    return false;
}

void readHeaders(BmpFileStruct& bmp)
{
    bmp.GetFileHeader();
    bmp.GetInfoHeader();
}

void fillMetadata(const BmpFileStruct& bmp, shared_ptr<MetaData>& metadata)
{
    double x = bmp.biXPelsPerMeter / 100.0, y = bmp.biYPelsPerMeter / 100.0;
    unsigned unit = 3;
    if (!(x > 0 && y > 0)) {
        x = y = 72.0;
        unit = 2;
    }
    PContainerNode tree;
    PContainerNode std = tree.TakeContainer("STD");
    std.AddNode(PDataNode("XResolution", x));
    std.AddNode(PDataNode("YResolution", y));
    std.AddNode(PDataNode("ResolutionUnit", unit));
    std.AddNode(PDataNode("Width", bmp.Width()));
    std.AddNode(PDataNode("Height", bmp.Height()));
    tree.TakeContainer("TMP").TakeContainer("FileHints").AddNode(PDataNode("FileFormat", QStringLiteral("BMP")));
    NodeContainerToMetaData(metadata, tree);
}

// The image information of the headers; with `profiles` also what the file
// says of its colours (which reads an embedded profile).
ImageInfoStruct imageInfo(BmpFileStruct& bmp, bool profiles)
{
    ImageInfoStruct info;
    info.width = int(bmp.Width());
    info.height = int(bmp.Height());
    info.colorModel = int(bmp.colorSpace);
    info.channelType = DataStorage::ChannelType_u8;
    switch (bmp.biBitCount) {
    case 1: case 4: case 8:
        info.bitsPerSample = bmp.biBitCount;
        info.samplesPerPixel = 1;
        break;
    case 16:
        info.bitsPerSample = 4;
        info.samplesPerPixel = 4;
        break;
    case 24:
        info.bitsPerSample = 8;
        info.samplesPerPixel = 3;
        break;
    case 32:
        info.bitsPerSample = 8;
        info.samplesPerPixel = 4;
        break;
    }
    if (profiles) {
        info.describedProfile = bmp.DescribedProfile();
        const QByteArray embedded = bmp.EmbeddedProfile(&info.profileLeftOut);
        if (!embedded.isEmpty())
            info.iccProfiles.push_back(embedded);
    }
    return info;
}

// Pixels per metre of a resolution, truncated and kept inside the field
// (1 to 2^31 - 1): a value above 0 is never written as 0, which says no
// resolution. `clamped` says a value the field does not hold.
std::uint32_t perMetre(double resolution, double factor, bool& clamped)
{
    const double v = resolution * factor;
    if (!(v > 0))
        return 0;
    if (v >= 2147483648.0 || v < 1.0)
        clamped = true;
    if (v >= 2147483647.0)
        return 2147483647u;
    return v < 1.0 ? 1u : std::uint32_t(v);
}

} // namespace

// ---------------------------------------------------------------- save options

FileSaveOptionsBMP::FileSaveOptionsBMP(const FileFormatBase* format, ColorSpace cs, ChannelType, BaseCapsFlags present,
                                       LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, present, lost)
{
    LoadOptions();
    switch (cs) {
    case DataStorage::csGray:
        bitsPerPixel = 8;
        compressible = true;
        // the palette's entries are RGB colours: no grey profile fits them
        SetUsedProfile(false);
        break;
    case DataStorage::csRGB:
    case DataStorage::csCMYK:
    case DataStorage::csLab:
    case DataStorage::csIndexed:
        bitsPerPixel = (presentFeatures & bcAlpha) && (usedFeatures & bcAlpha) ? 32 : 24;
        compressible = false;
        compress = false;
        break;
    default:
        bitsPerPixel = 0;
        compressible = false;
        compress = false;
        break;
    }
    if (withPanel)
        panel = new SaveOptionsBMP(this);
}

FileSaveOptionsBMP::~FileSaveOptionsBMP()
{
    SaveOptions();
}

void FileSaveOptionsBMP::LoadOptions()
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    if (!settings) {
        SetUsedAlpha(true);
        SetUsedProfile(true);
        compress = false;
        flipped = false;
        return;
    }
    SetUsedAlpha(settings->value(QStringLiteral("FileOptions/BMP/UsedAlpha"), true).toBool());
    SetUsedProfile(settings->value(QStringLiteral("FileOptions/BMP/UsedProfile"), true).toBool());
    compress = settings->value(QStringLiteral("FileOptions/BMP/Compress"), false).toBool();
    flipped = settings->value(QStringLiteral("FileOptions/BMP/Flipped"), false).toBool();
}

void FileSaveOptionsBMP::SaveOptions() const
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    if (!settings)
        return;
    settings->setValue(QStringLiteral("FileOptions/BMP/UsedAlpha"), bool(usedFeatures & bcAlpha));
    // a grey image's options never write its profile: they keep the choice
    if (!compressible)
        settings->setValue(QStringLiteral("FileOptions/BMP/UsedProfile"), bool(usedFeatures & bcProfile));
    settings->setValue(QStringLiteral("FileOptions/BMP/Compress"), compress);
    settings->setValue(QStringLiteral("FileOptions/BMP/Flipped"), flipped);
}

// ---------------------------------------------------------------- identity

ColorSpace FileFormatBMP::TrueColorSpace(ColorSpace space) const
{
    return space == DataStorage::csGray ? DataStorage::csGray : DataStorage::csRGB;
}

ChannelType FileFormatBMP::TrueChannelType(ChannelType) const
{
    return DataStorage::ChannelType_u8;
}

ChannelSet FileFormatBMP::TrueChannelSet(const ChannelSet& channels) const
{
    if (channels.colorSpace() == DataStorage::csGray)
        return ChannelSet::standardChannels(DataStorage::csGray, false);
    return ChannelSet::standardChannels(DataStorage::csRGB, true);
}

bool FileFormatBMP::CanLoadFile(QIODevice* device) const
{
    return probe(*this, device);
}

// ---------------------------------------------------------------- reading

namespace {

// What the decode met in damaged data, as "/TMP/FileHints": the last row cut
// short ("Damaged": a caller refuses the partial picture or takes it when
// asked to), colour indices beyond the palette and run-length codes past
// the end of their rows ("CorruptData").
void addDamage(const BmpFileStruct& bmp, shared_ptr<MetaData>& metadata)
{
    if (!bmp.lastRowCut && bmp.indicesBeyondPalette == 0 && bmp.rowsOverrun == 0)
        return;
    auto& hints = metadata->rwGetSection("/TMP/FileHints");
    if (!hints)
        hints.reset(new MetaDataSection);
    if (bmp.lastRowCut)
        hints->SetValue(kDamaged,
            QCoreApplication::translate(
                "FileFormat", "The file ends before the image is complete (its last row is cut short)"));
    QStringList corrupt;
    if (bmp.indicesBeyondPalette != 0)
        corrupt << QCoreApplication::translate("FileFormat",
            "The image data is corrupt (colour indices beyond the %1 entries of the palette, up to "
            "%2; pixels: %3)")
                       .arg(bmp.palette.size())
                       .arg(bmp.highestIndexBeyondPalette)
                       .arg(bmp.indicesBeyondPalette);
    if (bmp.rowsOverrun != 0)
        //: %1 is a count of rows.
        corrupt << QCoreApplication::translate("FileFormat",
            "The image data is corrupt (run-length codes past the end of their row, left out; rows: %1)")
                       .arg(bmp.rowsOverrun);
    if (!corrupt.isEmpty())
        hints->SetValue(kCorruptData, corrupt.join(QStringLiteral("; ")));
}

} // namespace

bool FileFormatBMP::ReadPlane(QIODevice* device, PixelPlane& plane, ProfilePtr& profile,
                              shared_ptr<MetaData>& metadata, QImage* preview, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadPlane", true, [&] {
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        if (metadata)
            fillMetadata(bmp, metadata);
        profile = LoadedImageProfile(imageInfo(bmp, true));
        if (!preview) {
            bmp.ReadImage(plane, progress);
        } else {
            PixelPlane previewPlane;
            bmp.ReadImage(plane, previewPlane, TwoMaxThumbnailSize, progress);
            previewPlane.setProfile(profile);
            DataStorage::ThumbnailToQImage(*preview, previewPlane, 256);
        }
        CheckMonotone(plane);
        if (metadata)
            addDamage(bmp, metadata);
        if (bmp.rowsGiven >= 0)
            //: %1 and %2 are counts of rows.
            AddLoadWarning(QCoreApplication::translate("FileFormat",
                "The image data end early by their end-of-bitmap code, after %1 of the %2 rows: the rows not given "
                "were filled with the palette's first colour.")
                               .arg(bmp.rowsGiven)
                               .arg(bmp.Height()));
        return true;
    });
}

bool FileFormatBMP::ReadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    if (!metadata || !CanLoadFile(device))
        return false;
    return RunEntry("LoadMetaInfo", false, [&] {
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        fillMetadata(bmp, metadata);
        return true;
    });
}

bool FileFormatBMP::ReadImageInfo(QIODevice* device, ImageInfoStruct& info) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("GetImageInfo", false, [&] {
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        info = imageInfo(bmp, false);
        return true;
    });
}

std::list<Detail::SizeT<int>> FileFormatBMP::ReadThumbnailSizes(QIODevice* device) const
{
    std::list<Detail::SizeT<int>> sizes;
    if (!CanLoadFile(device))
        return sizes;
    RunEntry("GetThumbnailSizes", false, [&] {
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        sizes.push_back(Detail::SizeT<int>(int(bmp.Width()), int(bmp.Height())));
        return true;
    });
    return sizes;
}

bool FileFormatBMP::ReadThumbnail(QIODevice* device, QImage& image, unsigned int size, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return RunEntry("LoadThumbnail", false, [&] {
        BmpFileStruct bmp(device);
        readHeaders(bmp);
        PixelPlane plane;
        bmp.ReadScaledImage(plane, BmpFileStruct::DecimationFactor(bmp.Width(), bmp.Height(), size), progress);
        ImageInfoStruct info = imageInfo(bmp, true);
        info.colorModel = int(plane.channelSet(DataStorage::cfColor).colorSpace());
        plane.setProfile(ImageProfile(info));
        return DataStorage::ThumbnailToQImage(image, plane, int(size));
    });
}

// ---------------------------------------------------------------- writing

bool FileFormatBMP::Save(const SaveOptionsPtr& options, ProgressData* progress) const
{
    return RunEntry("Save", true, [&] {
        if (!options || !options->device)
            throw FileFormatError::writeError();
        const PixelPlane& plane = options->plane;
        const auto* bmpOptions = dynamic_cast<const FileSaveOptionsBMP*>(options.get());
        const bool gray = !plane.hasChannel(DataStorage::chRed) && plane.hasChannel(DataStorage::chGray);
        const bool rgb = plane.hasChannel(DataStorage::chRed) && plane.hasChannel(DataStorage::chGreen) &&
                         plane.hasChannel(DataStorage::chBlue);
        if (!gray && !rgb) {
            qCritical("FileFormatBMP::Save() : Unsupported color space\n");
            SetError(ErrorKind::Unsupported,
                QCoreApplication::translate("FileFormat", "Unsupported color space!"));
            return false;
        }
        if (plane.width() <= 0 || plane.height() <= 0)
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported image size!"));
        unsigned bits = bmpOptions ? bmpOptions->bitsPerPixel : (gray ? 8u : 24u);
        std::vector<DataStorage::Channel> order;
        if (gray && bits == 8)
            order = {DataStorage::chGray};
        else if (rgb && bits == 24)
            order = {DataStorage::chBlue, DataStorage::chGreen, DataStorage::chRed};
        else if (rgb && bits == 32)
            order = {DataStorage::chBlue, DataStorage::chGreen, DataStorage::chRed, DataStorage::chAlpha};
        else
            throw FileFormatError(
                ErrorKind::Unsupported, QCoreApplication::translate("FileFormat", "Unsupported bit depth!"));
        for (DataStorage::Channel c : order)
            if (plane.hasChannel(c) && plane.channelType(c) != DataStorage::ChannelType_u8)
                throw FileFormatError(ErrorKind::Unsupported,
                    QCoreApplication::translate("FileFormat", "Unsupported sample type!"));
        const bool compress = bmpOptions && bmpOptions->compress && bits == 8;
        const bool flipped = bmpOptions && bmpOptions->flipped;
        // An RGB image's own profile goes into a version 5 header, its bytes
        // after the rows (the header's offset counts from the header).
        QByteArray icc;
        if (rgb && options->presentFeatures.testFlag(bcProfile) && options->usedFeatures.testFlag(bcProfile) &&
            plane.profile()) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            if (plane.profile()->Save(buffer))
                icc = buffer.data();
        }

        // resolution: the metadata's, else the screen resolution per inch
        double x, y, factor = 39.375;
        {
            QSettings settings;
            x = y = settings.value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
        }
        if (options->metadata) {
            const auto std = options->metadata->GetSection("/STD");
            if (std && std->IsExistValue("XResolution") && std->IsExistValue("YResolution") &&
                std->IsExistValue("ResolutionUnit")) {
                x = std->GetValue("XResolution").toDouble();
                y = std->GetValue("YResolution").toDouble();
                factor = std->GetValue("ResolutionUnit").toInt() == 2 ? 39.375 : 100.0;
            }
        }

        BmpFileStruct bmp(options->device);
        bmp.biSize = icc.isEmpty() ? 40 : 124;
        bmp.biWidth = plane.width();
        bmp.biHeight = flipped ? -plane.height() : plane.height();
        bmp.biPlanes = 1;
        bmp.biBitCount = static_cast<std::uint16_t>(bits);
        bmp.biCompression = compress ? 1 : 0;
        bmp.biSizeImage = 0;
        bool clamped = false;
        bmp.biXPelsPerMeter = perMetre(x, factor, clamped);
        bmp.biYPelsPerMeter = perMetre(y, factor, clamped);
        // the header's signed fields run from 1 to 2^31 - 1 pixels per metre
        if (clamped) {
            const double toInch = factor == 100.0 ? 2.54 : 1.0;
            options->saveWarnings << ResolutionNotHeldWarning(
                "BMP header", x * toInch, y * toInch, bmp.biXPelsPerMeter / factor * toInch,
                bmp.biYPelsPerMeter / factor * toInch);
        }
        bmp.biClrUsed = 0;
        bmp.biClrImportant = 0;
        bmp.bfOffBits = 14 + bmp.biSize + (gray ? 1024 : 0);
        bmp.bfSize = bmp.bfOffBits;
        if (!icc.isEmpty()) {
            // 32 bits: the version 5 header's masks say where alpha lies
            // (readers take none from a plain 32-bit layout there)
            if (bits == 32) {
                bmp.biCompression = 3;
                bmp.bV4RedMask = 0x00FF0000;
                bmp.bV4GreenMask = 0x0000FF00;
                bmp.bV4BlueMask = 0x000000FF;
                bmp.bV4AlphaMask = 0xFF000000;
            }
            bmp.bV4CSType = 0x4D424544; // 'MBED'
            bmp.bV5Intent = 4;          // images: perceptual
            bmp.bV5ProfileSize = std::uint32_t(icc.size());
        }
        if (!bmp.Seek(0))
            throw FileFormatError::seekError();
        bmp.WriteHeader();
        if (gray) {
            unsigned char entries[1024];
            for (int i = 0; i < 256; ++i) {
                entries[4 * i] = entries[4 * i + 1] = entries[4 * i + 2] = static_cast<unsigned char>(i);
                entries[4 * i + 3] = 0;
            }
            if (bmp.WriteBuffer(entries, 1024) != 1024)
                throw FileFormatError::writeError();
        }
        if (compress)
            bmp.SetCodec(1, 8);

        const int width = plane.width(), height = plane.height();
        const std::size_t pixelBytes = std::size_t(width) * order.size();
        const std::size_t rowBytes = (pixelBytes + 3) & ~std::size_t(3);
        std::vector<unsigned char> row(rowBytes, 0);
        PlaneRowReader rows(plane, order, 1);
        ProgressHelper helper(progress, height);
        std::uint64_t written = 0;
        for (int i = 0; i < height; ++i) {
            const int y = flipped ? i : height - 1 - i;
            std::memcpy(row.data(), rows.row(y), pixelBytes);
            const unsigned n = compress ? unsigned(width) : unsigned(rowBytes);
            const int put = bmp.WriteEncoded(row.data(), n);
            if (put <= 0 || (!compress && unsigned(put) != n))
                throw FileFormatError::writeError();
            written += unsigned(put);
            helper.NextStep();
        }
        if (!icc.isEmpty()) {
            // The profile starts on a 4-byte boundary after the rows.
            const std::uint64_t rowsEnd = bmp.bfOffBits + written;
            const std::uint64_t start = (rowsEnd + 3) & ~std::uint64_t(3);
            const unsigned char zeros[3] = {0, 0, 0};
            if (start > rowsEnd && bmp.WriteBuffer(zeros, long(start - rowsEnd)) != long(start - rowsEnd))
                throw FileFormatError::writeError();
            if (bmp.WriteBuffer(reinterpret_cast<const unsigned char*>(icc.constData()), icc.size()) != icc.size())
                throw FileFormatError::writeError();
            if (start - 14 > 0xFFFFFFFFu)
                throw FileFormatError(ErrorKind::Unsupported,
                    QCoreApplication::translate("FileFormat", "Unsupported image size!"));
            bmp.bV5ProfileData = std::uint32_t(start - 14);
            written = start + std::uint64_t(icc.size()) - bmp.bfOffBits;
        }
        bmp.bfSize = std::uint32_t(std::min<std::uint64_t>(bmp.bfOffBits + written, 0xFFFFFFFFu));
        if (!bmp.Seek(0))
            throw FileFormatError::seekError();
        bmp.WriteHeader();
        return true;
    });
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
