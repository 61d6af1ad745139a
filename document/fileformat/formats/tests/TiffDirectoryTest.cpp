// What the TIFF reader makes of one image directory: the photometric
// interpretation guessed from the samples when the tag is missing, the
// colour space of each interpretation, the displayed size and resolution in
// the image facts and the "STD" metadata, the default profile of a file
// without one, the directories it refuses and the header-only open. The
// files are written here with libtiff, a few pixels each.

#include "Tools.h"

#include "datastorage/PixelExchange.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"
#include "document/fileformat/formats/tiff/TiffFileStruct.h"

#include <QBuffer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <tiffio.h>

#include <cstring>
#include <functional>
#include <vector>

namespace FormatTests {
namespace {

// A 4 x 2 image of `spp` 8-bit samples (or `bits` bits) with the tags that
// `tags` sets; the rows hold the sample value 100.
QString writeTiff(const QTemporaryDir& dir, const QString& name, unsigned spp, unsigned bits,
                  const std::function<void(TIFF*)>& tags)
{
    const QString path = dir.filePath(name);
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    EXPECT_NE(tif, nullptr);
    if (!tif)
        return path;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
    tags(tif);
    std::vector<unsigned char> row(std::size_t(TIFFScanlineSize(tif)), 100);
    for (std::uint32_t y = 0; y < 2; ++y)
        EXPECT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
    TIFFClose(tif);
    return path;
}

bool imageInfo(const QString& path, ImageInfoStruct& info, QString* error = nullptr)
{
    FileFormatTiff format;
    QFile file(path);
    const bool ok = format.GetImageInfo(&file, info);
    if (error)
        *error = format.ErrorText();
    return ok;
}

struct LoadResult {
    bool ok = false;
    QString error;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata{new MetaData};
};

LoadResult load(const QString& path)
{
    LoadResult r;
    FileFormatTiff format;
    QFile file(path);
    r.ok = format.LoadPlane(&file, r.plane, r.profile, r.metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    return r;
}

struct GuessCase {
    unsigned spp;
    bool extra;
    int colorModel;  // of the image facts
    bool loads;      // a pixel must hold the colours and the alpha
    bool alpha;      // the extra sample is read as alpha
};

// Without PhotometricInterpretation the samples decide: 1 grey, 2 grey with
// alpha (with an extra sample) or RGB, 3 RGB, 4 CMYK or RGB with alpha,
// other counts RGB.
TEST(TiffDirectory, MissingPhotometricIsGuessedFromTheSamples)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const GuessCase cases[] = {{1, false, 1, true, false}, {2, false, 2, false, false}, {2, true, 1, true, true},
                               {3, false, 2, true, false}, {4, false, 3, true, false}, {4, true, 2, true, true},
                               {5, false, 2, true, false}};
    for (const GuessCase& c : cases) {
        const QString name = QStringLiteral("guess-%1-%2.tif").arg(c.spp).arg(c.extra);
        const QString path = writeTiff(*dir, name, c.spp, 8, [&](TIFF* tif) {
            if (c.extra) {
                const std::uint16_t kind = EXTRASAMPLE_UNASSALPHA;
                TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
            }
        });
        ImageInfoStruct info;
        ASSERT_TRUE(imageInfo(path, info)) << name.toStdString();
        EXPECT_EQ(info.colorModel, c.colorModel) << name.toStdString();
        EXPECT_EQ(info.samplesPerPixel, int(c.spp)) << name.toStdString();
        const LoadResult r = load(path);
        EXPECT_EQ(r.ok, c.loads) << name.toStdString() << ": " << r.error.toStdString();
        if (!r.ok) {
            EXPECT_EQ(r.error.toStdString(), "Unsupported color space!") << name.toStdString();
            continue;
        }
        EXPECT_EQ(int(r.plane.channelSet(DataStorage::cfColor).colorSpace()), c.colorModel) << name.toStdString();
        // the alpha channel: the file's extra sample, or opaque
        const unsigned char want = c.alpha ? 100 : 255;
        unsigned char a = 0;
        const DataStorage::Channel alphaOnly[] = {DataStorage::chAlpha, DataStorage::Channel(-1)};
        DataStorage::getData(r.plane, IRect(0, 0, 1, 1), &a, 1,
                             DataStorage::PixelFormat(alphaOnly, DataStorage::ChannelType_u8));
        EXPECT_EQ(a, want) << name.toStdString();
    }
}

struct RefusedCase {
    const char* name;
    unsigned spp, bits;
    std::function<void(TIFF*)> tags;
    int colorModel; // of the image facts
    const char* message;
};

// Directories without a colour space the reader can fill, or of a form it
// does not read, are refused with their message; the image facts still
// describe them.
TEST(TiffDirectory, UnreadableDirectoriesAreRefusedWithTheirMessage)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const RefusedCase cases[] = {
        {"ycbcr-lzw.tif", 3, 8,
         [](TIFF* tif) {
             TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
             TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
             TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
         },
         0, "Unsupported color space!"},
        {"lab-half.tif", 3, 16,
         [](TIFF* tif) {
             TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB);
             TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
         },
         4, "Unsupported color space!"},
        {"gray9.tif", 1, 9, [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK); }, 1,
         "Unsupported color space!"},
        {"itulab.tif", 3, 8, [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_ITULAB); }, 0,
         "Unsupported color space: ITULab (photometric 10), pictures this program does not read"},
        {"itulab16.tif", 3, 16, [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_ITULAB); }, 0,
         "Unsupported color space: ITULab (photometric 10), pictures this program does not read"},
        {"icclab-half.tif", 3, 16,
         [](TIFF* tif) {
             TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_ICCLAB);
             TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
         },
         4, "Unsupported color space!"},
        {"icclab4.tif", 3, 4, [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_ICCLAB); }, 4,
         "Unsupported color space!"},
        {"gray7.tif", 1, 7, [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK); }, 1,
         "Unsupported color space!"},
    };
    for (const RefusedCase& c : cases) {
        const QString path = writeTiff(*dir, QString::fromLatin1(c.name), c.spp, c.bits, c.tags);
        ImageInfoStruct info;
        ASSERT_TRUE(imageInfo(path, info)) << c.name;
        EXPECT_EQ(info.colorModel, c.colorModel) << c.name;
        const LoadResult r = load(path);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_EQ(r.error.toStdString(), c.message) << c.name;
    }
}

// Old-style JPEG is refused by name before anything is decoded (the
// Compression entry of a plain file is patched to 6: libtiff writes none).
TEST(TiffDirectory, OldStyleJpegIsRefused)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString path = writeTiff(*dir, "ojpeg.tif", 3, 8,
                                   [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB); });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.left(2), QByteArray("II"));
    quint32 ifd = 0;
    std::memcpy(&ifd, bytes.constData() + 4, 4);
    quint16 count = 0;
    std::memcpy(&count, bytes.constData() + ifd, 2);
    bool patched = false;
    for (quint16 i = 0; i < count; ++i) {
        char* entry = bytes.data() + ifd + 2 + 12 * i;
        quint16 tag = 0;
        std::memcpy(&tag, entry, 2);
        if (tag == TIFFTAG_COMPRESSION) {
            const quint16 ojpeg = COMPRESSION_OJPEG;
            std::memcpy(entry + 8, &ojpeg, 2);
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    f.seek(0);
    f.write(bytes);
    f.close();
    const LoadResult r = load(path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error.toStdString(), "Unsupported compression: COMPRESSION_OJPEG");
}

// Orientations 5 to 8 exchange the sides in the image facts, the plane and
// "STD"; LoadPlane reports the file's resolution, LoadMetaInfo the initial
// 72 per inch; a resolution without an absolute unit gives the screen's.
TEST(TiffDirectory, DisplayedSizeAndResolution)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString turned = writeTiff(*dir, "turned.tif", 1, 8, [](TIFF* tif) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_RIGHTTOP);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, 300.0f);
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, 150.0f);
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_CENTIMETER);
    });
    ImageInfoStruct info;
    ASSERT_TRUE(imageInfo(turned, info));
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(info.height, 4);

    const LoadResult r = load(turned);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.plane.width(), 2);
    EXPECT_EQ(r.plane.height(), 4);
    const auto& std = r.metadata->GetSection("/STD");
    ASSERT_TRUE(std);
    EXPECT_EQ(std->GetValue("XResolution").toDouble(), 300.0);
    EXPECT_EQ(std->GetValue("YResolution").toDouble(), 150.0);
    EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 3);
    EXPECT_EQ(std->GetValue("Width").toUInt(), 2u);
    EXPECT_EQ(std->GetValue("Height").toUInt(), 4u);
    ASSERT_TRUE(r.metadata->GetSection("/TMP/FileHints"));
    EXPECT_EQ(r.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString().toStdString(), "TIFF");

    {
        FileFormatTiff format;
        QFile file(turned);
        shared_ptr<MetaData> meta(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&file, meta));
        const auto& s = meta->GetSection("/STD");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetValue("XResolution").toDouble(), 72.0);
        EXPECT_EQ(s->GetValue("YResolution").toDouble(), 72.0);
        EXPECT_EQ(s->GetValue("ResolutionUnit").toInt(), 2);
        EXPECT_EQ(s->GetValue("Width").toUInt(), 2u);
    }

    const double screen = QSettings().value(QStringLiteral("Units/ScreenResolution"), 72).toInt();
    const struct {
        const char* name;
        std::uint16_t unit;
        float x, y;
    } noUnit[] = {{"nounit.tif", RESUNIT_NONE, 300, 300}, {"zero.tif", RESUNIT_INCH, 0, 300}};
    for (const auto& c : noUnit) {
        const QString path = writeTiff(*dir, QString::fromLatin1(c.name), 1, 8, [&](TIFF* tif) {
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
            TIFFSetField(tif, TIFFTAG_XRESOLUTION, c.x);
            TIFFSetField(tif, TIFFTAG_YRESOLUTION, c.y);
            TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, c.unit);
        });
        const LoadResult l = load(path);
        ASSERT_TRUE(l.ok) << c.name << ": " << l.error.toStdString();
        const auto& s = l.metadata->GetSection("/STD");
        ASSERT_TRUE(s);
        EXPECT_EQ(s->GetValue("XResolution").toDouble(), screen) << c.name;
        EXPECT_EQ(s->GetValue("YResolution").toDouble(), screen) << c.name;
        EXPECT_EQ(s->GetValue("ResolutionUnit").toInt(), 2) << c.name;
    }
}

// A file without a profile loads with the default profile of its colour
// space.
TEST(TiffDirectory, FileWithoutProfileGetsTheDefaultOfItsColourSpace)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    const struct {
        const char* name;
        unsigned spp;
        std::uint16_t photometric;
        ColorSpace cs;
    } cases[] = {{"rgb.tif", 3, PHOTOMETRIC_RGB, DataStorage::csRGB},
                 {"gray.tif", 1, PHOTOMETRIC_MINISWHITE, DataStorage::csGray},
                 {"cmyk.tif", 4, PHOTOMETRIC_SEPARATED, DataStorage::csCMYK},
                 {"lab.tif", 3, PHOTOMETRIC_CIELAB, DataStorage::csLab}};
    for (const auto& c : cases) {
        const QString path = writeTiff(*dir, QString::fromLatin1(c.name), c.spp, 8,
                                       [&](TIFF* tif) { TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.photometric); });
        const LoadResult r = load(path);
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(r.plane.channelSet(DataStorage::cfColor).colorSpace(), c.cs) << c.name;
        ASSERT_TRUE(r.profile) << c.name;
        EXPECT_EQ(r.profile.get(), DefaultProfile(c.cs).get()) << c.name;
    }
}

// A valid header whose first directory cannot be read still opens (header
// only); asking for the image then fails cleanly.
TEST(TiffDirectory, UnreadableFirstDirectoryOpensHeaderOnly)
{
    QByteArray bytes("II*\0\x00\x10\0\0", 8); // IFD0 at 4096, past the end
    bytes.append(QByteArray(24, '\0'));
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    {
        TiffFileStruct tiff(&buffer);
        EXPECT_TRUE(tiff.HeaderOnly());
        EXPECT_THROW(tiff.Width(), FileFormatError);
        PixelPlane plane;
        EXPECT_THROW(tiff.ReadScaledImage(plane, 1, 1, nullptr), FileFormatError);
    }
    FileFormatTiff format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> meta(new MetaData);
    EXPECT_FALSE(format.LoadPlane(&buffer, plane, profile, meta, nullptr, nullptr));
    EXPECT_FALSE(format.ErrorText().isEmpty());
}

} // namespace
} // namespace FormatTests
