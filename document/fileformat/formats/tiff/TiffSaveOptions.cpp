// The TIFF save options: bounds from the image, the settings they are read
// from and written back to.

#include "document/fileformat/formats/tiff/TiffSaveOptions.h"

#include "document/fileformat/formats/SaveOptionsSettings.h"
#include "document/fileformat/formats/panels/SaveOptionsTiff.h"

#include <QSettings>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Bytes one sample takes. A negative type encodes the size as a power of two (-1 gives 1, -2 gives
// 2, -3 gives 4), a positive one is the byte count itself. Type 0 gives 0, which the constructor
// treats as no known sample size.
unsigned sampleBytes(ChannelType type)
{
    if (type < 0)
        return 1u << unsigned(-type - 1);
    return unsigned(type);
}

} // namespace

FileSaveOptionsTiff::FileSaveOptionsTiff(const FileFormatBase* format, ColorSpace cs, ChannelType type,
                                         const Detail::SizeT<int>& size, BaseCapsFlags present,
                                         LostFeaturesFlags lost, bool withPanel)
    : FileSaveOptionsBase(format, present, lost), colorSpace(cs)
{
    // A negative side is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::uint64_t width = std::uint64_t(std::max(size.width, 0));
    const std::uint64_t height = std::uint64_t(std::max(size.height, 0));
    // The product is taken in 64 bits so that large sides cannot wrap. The limit is exclusive:
    // 2500 x 2000 is exactly 5,000,000 and is refused.
    wholeAllowed = width * height < 5000000u;
    minRowsPerStrip = 1;
    // One strip holds at most 32 MiB; a broken precondition (no width, no
    // channels, no sample size) allows no strips.
    const unsigned n = unsigned(DataStorage::ChannelSet::standardChannels(cs, true).count());
    const unsigned s = sampleBytes(type);
    // Testing all three first keeps the divisions from dividing by zero. With 4 channels of 1 byte
    // and a width of 100000, 33554432 / 4 / 1 / 100000 gives 83 rows; at a width of 4000 the 2097
    // rows are cut to 320. A row too wide for the limit gives 0, so strips are refused.
    if (n && s && width)
        maxRowsPerStrip = std::uint32_t(std::min<std::uint64_t>(((33554432u / n) / s) / width, 320));
    else
        maxRowsPerStrip = 0;
    stripsAllowed = maxRowsPerStrip != 0;
    bitsPerSample = std::uint16_t(8 * std::max(1u, s));
    // Must follow the bounds above: loading picks the division and the compression mask from
    // wholeAllowed, stripsAllowed and bitsPerSample.
    LoadOptions();
    if (withPanel)
        panel = new SaveOptionsTiff(this);
}

FileSaveOptionsTiff::~FileSaveOptionsTiff()
{
    SaveOptions();
}

void FileSaveOptionsTiff::LoadOptions()
{
    const std::unique_ptr<QSettings> settings = SaveOptionsSettings();
    LoadOptions(settings.get());
}

void FileSaveOptionsTiff::LoadOptions(QSettings* settings)
{
    // Without a store, only the feature switches are set here; planar, quality, compression and
    // format keep the values they already have.
    if (!settings) {
        SetUsedAlpha(true);
        SetUsedProfile(true);
        SetUsedExif(true);
    } else {
        SetUsedAlpha(settings->value(QStringLiteral("FileOptions/Tiff/UsedAlpha"), true).toBool());
        SetUsedProfile(settings->value(QStringLiteral("FileOptions/Tiff/UsedProfile"), true).toBool());
        SetUsedExif(settings->value(QStringLiteral("FileOptions/Tiff/UsedExif"), true).toBool());
        planar = std::uint16_t(settings->value(QStringLiteral("FileOptions/Tiff/Planar"), 1).toUInt());
        if (planar != 1 && planar != 2)
            planar = 1;
        quality = std::min(100u, settings->value(QStringLiteral("FileOptions/Tiff/Quality"), 100).toUInt());
        compression = std::uint16_t(settings->value(QStringLiteral("FileOptions/Tiff/Compression"), 1).toUInt());
        // 32946 is libtiff's older code for Deflate; it is folded into 8, the one Deflate value
        // kept below.
        if (compression == 32946)
            compression = 8;
        else if (compression != 1 && compression != 5 && compression != 7 && compression != 8 &&
                 compression != 32773)
            compression = 1;
    }
    // Whole is preferred, then strips; tiles remain for an image too large for the first and too
    // wide for the second.
    division = wholeAllowed ? idWhole : (stripsAllowed ? idStrips : idTiles);
    if (settings) {
        format = std::uint16_t(settings->value(QStringLiteral("FileOptions/Tiff/Format"), 0x4949).toUInt());
        if (format != 0x4949 && format != 0x4D4D)
            format = 0x4949;
    }
    tileWidth = 64;
    tileHeight = 64;
    rowsPerStrip = 20;
    // JPEG only for 8-bit samples whose transparency is not written.
    const bool alphaWritten = (presentFeatures & bcAlpha) && (usedFeatures & bcAlpha);
    // Uses usedFeatures, so the feature switches have to be loaded before this point.
    compressionMask = (bitsPerSample == 8 && !alphaWritten) ? 0x1F : 0x0F;
}

void FileSaveOptionsTiff::SaveOptions() const
{
    if (const std::unique_ptr<QSettings> settings = SaveOptionsSettings())
        SaveOptions(*settings);
}

void FileSaveOptionsTiff::SaveOptions(QSettings& settings) const
{
    settings.setValue(QStringLiteral("FileOptions/Tiff/UsedAlpha"), bool(usedFeatures & bcAlpha));
    settings.setValue(QStringLiteral("FileOptions/Tiff/UsedProfile"), bool(usedFeatures & bcProfile));
    settings.setValue(QStringLiteral("FileOptions/Tiff/UsedExif"), bool(usedFeatures & bcExif));
    settings.setValue(QStringLiteral("FileOptions/Tiff/UsedLayers"), bool(usedFeatures & bcLayers));
    settings.setValue(QStringLiteral("FileOptions/Tiff/Planar"), int(planar));
    settings.setValue(QStringLiteral("FileOptions/Tiff/Quality"), unsigned(quality));
    settings.setValue(QStringLiteral("FileOptions/Tiff/Compression"), int(compression));
    settings.setValue(QStringLiteral("FileOptions/Tiff/Division"), int(division));
    settings.setValue(QStringLiteral("FileOptions/Tiff/Format"), int(format));
    settings.setValue(QStringLiteral("FileOptions/Tiff/TileWidth"), unsigned(tileWidth));
    settings.setValue(QStringLiteral("FileOptions/Tiff/TileHeight"), unsigned(tileHeight));
    settings.setValue(QStringLiteral("FileOptions/Tiff/RowsPerStrip"), unsigned(rowsPerStrip));
}

std::uint32_t FileSaveOptionsTiff::JpegRowsPerStrip() const
{
    // Rounds to the nearest multiple of 16, halves upwards: 20 becomes 16, 24 becomes 32, and 7
    // becomes 0, which the lower bound then raises.
    const std::uint32_t r = (rowsPerStrip + 8) & ~std::uint32_t(15);
    if (r < minRowsPerStrip)
        return minRowsPerStrip;
    // The upper bound need not be a multiple of 16: with a maximum of 83, 90 rows round to 96 and
    // return 83, which WriteImage masks down to 80.
    return std::min(r, maxRowsPerStrip);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
