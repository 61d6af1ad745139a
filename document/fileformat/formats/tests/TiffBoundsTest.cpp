// The TIFF reader and writer at their edges: every orientation on the
// displayed size, the plane and the preview; the resolution pair with either
// value missing; the save options' bounds on each side of the strip cap and
// the whole-image limit; the JPEG rows-per-strip rounding at its halves; and
// tile sides that differ, at and beside their multiples of 16.

#include "Tools.h"

#include "datastorage/PixelExchange.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"
#include "document/fileformat/formats/tiff/TiffSaveOptions.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <tiffio.h>

#include <functional>
#include <vector>

namespace FormatTests {
namespace {

// A w x h 8-bit grey image whose sample at (x, y) is y * w + x, with the
// tags `tags` sets.
QString writeGrey(const QTemporaryDir& dir, const QString& name, unsigned w, unsigned h,
                  const std::function<void(TIFF*)>& tags)
{
    const QString path = dir.filePath(name);
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    EXPECT_NE(tif, nullptr);
    if (!tif)
        return path;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, h);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    tags(tif);
    std::vector<unsigned char> row(w);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x)
            row[x] = static_cast<unsigned char>(y * w + x);
        EXPECT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
    }
    TIFFClose(tif);
    return path;
}

struct Grey {
    int width = 0, height = 0;
    std::vector<unsigned char> v;
    unsigned char at(int x, int y) const { return v[std::size_t(y * width + x)]; }
};

Grey greyOf(const PixelPlane& plane)
{
    Grey g{plane.width(), plane.height(), {}};
    g.v.assign(std::size_t(g.width) * std::size_t(g.height), 0);
    if (!g.v.empty())
        DataStorage::getData(plane, plane.rect(), g.v.data(), unsigned(g.width),
                             plane.pixelFormat(DataStorage::cfColor));
    return g;
}

// The stored picture as shown under orientation `o`, as TIFF defines them
// (the 0th row and column: 1 top left, 2 top right, 3 bottom right, 4 bottom
// left, 5 left top, 6 right top, 7 right bottom, 8 left bottom).
Grey turned(const Grey& s, unsigned o)
{
    const bool swap = o >= 5;
    Grey d{swap ? s.height : s.width, swap ? s.width : s.height, {}};
    const int W = s.width, H = s.height;
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            int sx = x, sy = y;
            switch (o) {
            case 2: sx = W - 1 - x; break;
            case 3: sx = W - 1 - x; sy = H - 1 - y; break;
            case 4: sy = H - 1 - y; break;
            case 5: sx = y; sy = x; break;
            case 6: sx = y; sy = H - 1 - x; break;
            case 7: sx = W - 1 - y; sy = H - 1 - x; break;
            case 8: sx = W - 1 - y; sy = x; break;
            default: break;
            }
            d.v.push_back(s.at(sx, sy));
        }
    return d;
}

Grey stored(int w, int h, int step = 1)
{
    Grey g{(w + step - 1) / step, (h + step - 1) / step, {}};
    for (int y = 0; y < h; y += step)
        for (int x = 0; x < w; x += step)
            g.v.push_back(static_cast<unsigned char>(y * w + x));
    return g;
}

// Every orientation from 1 to 8: the image facts, the plane, the preview
// (every eighth pixel of the stored picture, turned the same way) and the
// scaled read, whose orientation is the file's when it has one.
TEST(TiffBounds, EveryOrientationTurnsSizePlaneAndPreview)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const int w = 24, h = 8;
    for (unsigned o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        const QString path = writeGrey(*dir, QStringLiteral("o%1.tif").arg(o), w, h,
                                       [&](TIFF* tif) { TIFFSetField(tif, TIFFTAG_ORIENTATION, o); });
        const bool swap = o >= 5;
        {
            FileFormatTiff format;
            QFile file(path);
            ImageInfoStruct info;
            ASSERT_TRUE(format.GetImageInfo(&file, info)) << format.ErrorText().toStdString();
            EXPECT_EQ(info.width, swap ? h : w);
            EXPECT_EQ(info.height, swap ? w : h);
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TiffFileStruct tiff(&file);
        EXPECT_EQ(tiff.Width(), unsigned(swap ? h : w));
        EXPECT_EQ(tiff.Height(), unsigned(swap ? w : h));
        PixelPlane image, preview;
        tiff.ReadImage(image, preview, 1, nullptr);
        const Grey want = turned(stored(w, h), o);
        const Grey got = greyOf(image);
        ASSERT_EQ(got.width, want.width);
        ASSERT_EQ(got.height, want.height);
        EXPECT_EQ(got.v, want.v);
        const Grey wantPreview = turned(stored(w, h, 8), o);
        const Grey gotPreview = greyOf(preview);
        ASSERT_EQ(gotPreview.width, wantPreview.width);
        ASSERT_EQ(gotPreview.height, wantPreview.height);
        EXPECT_EQ(gotPreview.v, wantPreview.v);

        PixelPlane scaled;
        tiff.ReadScaledImage(scaled, 1, 3, nullptr);
        EXPECT_EQ(greyOf(scaled).v, want.v);
    }
    // without the tag the scaled read takes the orientation it is given, the
    // full read none
    const QString plain = writeGrey(*dir, QStringLiteral("none.tif"), w, h, [](TIFF*) {});
    for (unsigned o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TiffFileStruct tiff(&file);
        PixelPlane scaled;
        tiff.ReadScaledImage(scaled, 1, o, nullptr);
        EXPECT_EQ(greyOf(scaled).v, turned(stored(w, h), o).v);
        PixelPlane image, preview;
        tiff.ReadImage(image, preview, 1, nullptr);
        EXPECT_EQ(greyOf(image).v, stored(w, h).v);
    }
}

// The resolution pair is taken only whole: both values above zero in inches
// (also given by no ResolutionUnit) or centimetres; otherwise both are the
// screen's, per inch.
TEST(TiffBounds, ResolutionPairIsTakenOnlyWhole)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const double screen = QSettings().value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
    const std::uint16_t kNoUnit = 0xFFFF; // the tag left out
    const struct {
        std::uint16_t unit;
        float x, y;    // 0: tag left out
        double wantX, wantY;
        int wantUnit;
    } cases[] = {
        {RESUNIT_INCH, 300, 150, 300, 150, 2},
        {RESUNIT_INCH, 150, 300, 150, 300, 2},
        {RESUNIT_CENTIMETER, 118, 59, 118, 59, 3},
        {RESUNIT_INCH, 0.5f, 0.25f, 0.5, 0.25, 2},
        {RESUNIT_INCH, 300, 0, screen, screen, 2},
        {RESUNIT_INCH, 0, 300, screen, screen, 2},
        {RESUNIT_NONE, 300, 150, screen, screen, 2},
        // (no ResolutionUnit: the format's default, inch)
        {kNoUnit, 300, 150, 300, 150, 2},
        {kNoUnit, 300, 0, screen, screen, 2},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(i);
        const QString path = writeGrey(*dir, QStringLiteral("r%1.tif").arg(i++), 4, 2, [&](TIFF* tif) {
            if (c.x > 0)
                TIFFSetField(tif, TIFFTAG_XRESOLUTION, c.x);
            if (c.y > 0)
                TIFFSetField(tif, TIFFTAG_YRESOLUTION, c.y);
            if (c.unit != kNoUnit)
                TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, c.unit);
        });
        FileFormatTiff format;
        QFile file(path);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&file, plane, profile, meta, nullptr, nullptr))
            << format.ErrorText().toStdString();
        const auto& s = meta->GetSection("/STD");
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(float(s->GetValue("XResolution").toDouble()), float(c.wantX));
        EXPECT_FLOAT_EQ(float(s->GetValue("YResolution").toDouble()), float(c.wantY));
        EXPECT_EQ(s->GetValue("ResolutionUnit").toInt(), c.wantUnit);
    }
}

// The whole-image limit (below 5,000,000 pixels) and the strip cap (320
// rows, or 32 MiB over the channels with alpha, the sample bytes and the
// width), each at its bound and on either side.
TEST(TiffBounds, SaveOptionBoundsOnEachSide)
{
    FileFormatTiff format;
    const struct {
        ColorSpace cs;
        ChannelType type;
        int width, height;
        std::uint32_t maxRows;
        ImageDivision division;
    } cases[] = {
        // 4,999,999 / 5,000,000 / 5,000,001 pixels
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 4999999, 1, 1, idWhole},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 5000000, 1, 1, idStrips},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 5000001, 1, 1, idStrips},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 2236, 2236, 320, idWhole}, // 4,999,696
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 2237, 2236, 320, idStrips}, // 5,001,932
        // 8,388,608 / 4 channels: 320 at 26,214, 319 at 26,215, capped at 26,132 (321)
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 26132, 1, 320, idWhole},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 26214, 1, 320, idWhole},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 26215, 1, 319, idWhole},
        // sixteen bits halve it, grey (2 channels) doubles it, CMYK has 5
        {DataStorage::csRGB, DataStorage::ChannelType_u16, 13107, 1, 320, idWhole},
        {DataStorage::csRGB, DataStorage::ChannelType_u16, 13108, 1, 319, idWhole},
        {DataStorage::csGray, DataStorage::ChannelType_u8, 52428, 1, 320, idWhole},
        {DataStorage::csGray, DataStorage::ChannelType_u8, 52429, 1, 319, idWhole},
        {DataStorage::csCMYK, DataStorage::ChannelType_u8, 20972, 1, 319, idWhole},
        {DataStorage::csCMYK, DataStorage::ChannelType_u8, 20971, 1, 320, idWhole},
        // one row of 32 MiB at most: 8,388,608 pixels wide still has one
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 8388608, 1, 1, idStrips},
        {DataStorage::csRGB, DataStorage::ChannelType_u8, 8388609, 1, 0, idTiles},
        {DataStorage::csRGB, DataStorage::ChannelType_float, 2097152, 1, 1, idWhole},
        {DataStorage::csRGB, DataStorage::ChannelType_float, 2097153, 1, 0, idWhole},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cs << " " << c.type << " " << c.width << "x" << c.height);
        SaveOptionsPtr o = format.CreateNativeSaveOptions(c.cs, c.type, ISize(c.width, c.height), {}, {});
        const auto* to = dynamic_cast<const FileSaveOptionsTiff*>(o.get());
        ASSERT_TRUE(to);
        EXPECT_EQ(to->maxRowsPerStrip, c.maxRows);
        EXPECT_EQ(to->stripsAllowed, c.maxRows != 0);
        EXPECT_EQ(to->division, c.division);
    }
}

// JPEG strips take the multiple of 16 nearest to the rows asked for, halves
// up, held between the smallest and largest allowed.
TEST(TiffBounds, JpegRowsRoundToSixteenHalvesUp)
{
    FileFormatTiff format;
    SaveOptionsPtr o = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                      ISize(100, 100), {}, {});
    auto* to = dynamic_cast<FileSaveOptionsTiff*>(o.get());
    ASSERT_TRUE(to);
    const struct {
        std::uint32_t min, max, rows, want;
    } cases[] = {
        {16, 320, 0, 16},    {16, 320, 7, 16},    {16, 320, 8, 16},    {16, 320, 23, 16},
        {16, 320, 24, 32},   {16, 320, 25, 32},   {16, 320, 39, 32},   {16, 320, 40, 48},
        {16, 320, 311, 304}, {16, 320, 312, 320}, {16, 320, 327, 320}, {16, 320, 328, 320},
        {1, 320, 7, 1},      {1, 320, 8, 16},     {16, 100, 88, 96},   {16, 100, 87, 80},
        {16, 96, 88, 96},    {16, 95, 88, 95},    {32, 320, 23, 32},   {32, 320, 40, 48},
    };
    for (const auto& c : cases) {
        to->minRowsPerStrip = c.min;
        to->maxRowsPerStrip = c.max;
        to->rowsPerStrip = c.rows;
        EXPECT_EQ(to->JpegRowsPerStrip(), c.want) << c.min << ".." << c.max << " rows " << c.rows;
    }
}

// Saves `plane` with the options `set` changes; the open file for libtiff.
bool saveWith(const PixelPlane& plane, const QString& path, const std::function<void(FileSaveOptionsTiff&)>& set)
{
    FileFormatTiff format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(
        plane.channelSet(DataStorage::cfColor).colorSpace(), plane.colorChannelType(),
        ISize(plane.width(), plane.height()), {}, {});
    auto* to = dynamic_cast<FileSaveOptionsTiff*>(options.get());
    if (!to)
        return false;
    to->compression = 1;
    to->planar = 1;
    to->format = 0x4949;
    set(*to);
    options->plane = plane;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    options->device = &file;
    const bool ok = format.Save(options, nullptr);
    EXPECT_TRUE(ok) << format.ErrorText().toStdString();
    return ok;
}

PixelPlane greyPlane(int w, int h)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csGray, false),
                     DataStorage::ChannelType_u8, ISize(w, h), DefaultProfile(DataStorage::csGray));
    std::vector<unsigned char> v;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            v.push_back(static_cast<unsigned char>(y * w + x));
    DataStorage::setData(plane, plane.rect(), v.data(), unsigned(w), plane.pixelFormat(DataStorage::cfColor));
    return plane;
}

// Tile sides are each their own, cut down to a multiple of 16 and never
// below 16; the stored tiles hold the picture (read back by libtiff).
TEST(TiffBounds, TileSidesAreEachTheirOwnMultipleOfSixteen)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const int w = 70, h = 50;
    const PixelPlane plane = greyPlane(w, h);
    const struct {
        unsigned width, height, wantWidth, wantHeight;
    } cases[] = {
        {32, 48, 32, 48}, {48, 32, 48, 32}, {16, 64, 16, 64}, {15, 17, 16, 16}, {0, 31, 16, 16},
        {31, 32, 16, 32}, {33, 47, 32, 32}, {64, 15, 64, 16}, {80, 96, 80, 96},
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const QString path = dir->filePath(QStringLiteral("t%1.tif").arg(i++));
        ASSERT_TRUE(saveWith(plane, path, [&](FileSaveOptionsTiff& o) {
            o.division = idTiles;
            o.tileWidth = c.width;
            o.tileHeight = c.height;
        }));
        TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
        ASSERT_NE(tif, nullptr);
        std::uint32_t tw = 0, tl = 0;
        EXPECT_EQ(TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw), 1);
        EXPECT_EQ(TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl), 1);
        EXPECT_EQ(tw, c.wantWidth);
        EXPECT_EQ(tl, c.wantHeight);
        std::vector<std::uint32_t> rgba(std::size_t(w) * h);
        EXPECT_EQ(TIFFReadRGBAImageOriented(tif, w, h, rgba.data(), ORIENTATION_TOPLEFT, 0), 1);
        TIFFClose(tif);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                wrong += TIFFGetR(rgba[std::size_t(y * w + x)]) != std::uint32_t((y * w + x) & 0xFF);
        EXPECT_EQ(wrong, 0);
    }
}

// JPEG strips in the written file: the rounded rows, at least 16.
TEST(TiffBounds, JpegStripsStoreTheRoundedRows)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                     DataStorage::ChannelType_u8, ISize(40, 100), DefaultProfile(DataStorage::csRGB));
    std::vector<unsigned char> v(std::size_t(40) * 100 * 3, 90);
    DataStorage::setData(plane, plane.rect(), v.data(), 40 * 3, plane.pixelFormat(DataStorage::cfColor));
    const struct {
        std::uint32_t min, rows, want;
    } cases[] = {{16, 7, 16}, {16, 23, 16}, {16, 24, 32}, {16, 40, 48}, {16, 41, 48},
                 // without the panel's smallest of 16: never below one block row
                 {1, 7, 16}, {1, 8, 16}, {1, 23, 16}, {1, 24, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << " " << c.rows);
        const QString path = dir->filePath(QStringLiteral("j%1-%2.tif").arg(c.min).arg(c.rows));
        ASSERT_TRUE(saveWith(plane, path, [&](FileSaveOptionsTiff& o) {
            o.compression = 7;
            o.quality = 90;
            o.division = idStrips;
            o.minRowsPerStrip = c.min;
            o.rowsPerStrip = c.rows;
        }));
        TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
        ASSERT_NE(tif, nullptr);
        std::uint32_t rps = 0;
        EXPECT_EQ(TIFFGetField(tif, TIFFTAG_ROWSPERSTRIP, &rps), 1);
        EXPECT_EQ(rps, c.want);
        TIFFClose(tif);
    }
}

} // namespace
} // namespace FormatTests
