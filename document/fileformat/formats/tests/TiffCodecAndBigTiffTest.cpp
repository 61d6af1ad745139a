// TIFF files that libtiff reads but the program once took for others: a
// compression libtiff has no codec for (tests/data/tiff-no-codec) is said by
// its number, as tiffinfo says it, not taken for a file cut short; BigTIFF
// files of tifffile (tests/data/tiff-big) are read, pixel for pixel as
// ImageMagick reads them, with their resolution, through the reader and
// through corvanta-host --convert.

#include "HostConvert.h"
#include "Tools.h"

#include "datastorage/PixelExchange.h"
#include "document/MetaData.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopedPointer>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

namespace FormatTests {
namespace {
// The file's own helpers, apart from those of the files compiled beside it.
namespace codec_and_bigtiff {

const char* const kTiffinfo = "/usr/bin/tiffinfo"; // libtiff-tools

QString dataFile(const char* folder, const char* name)
{
    return QStringLiteral(CORVANTA_TEST_DATA "/%1/%2").arg(QLatin1String(folder), QLatin1String(name));
}

struct Loaded {
    bool ok = false;
    QString error;
    ErrorKind kind = ErrorKind::Generic;
    PixelPlane plane;
    shared_ptr<MetaData> metadata{new MetaData};
};

Loaded load(const QString& path)
{
    Loaded r;
    FileFormatTiff format;
    QFile file(path);
    ProfilePtr profile;
    r.ok = format.LoadPlane(&file, r.plane, profile, r.metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    r.kind = format.LastErrorKind();
    return r;
}

struct NoCodecCase {
    const char* file;
    int compression;
    const char* unit; // tiffinfo's word: strip or tile
};

const NoCodecCase kNoCodec[] = {
    {"c34712.tif", 34712, "strip"},
    {"c34712-tiled.tif", 34712, "tile"},
    {"c99.tif", 99, "strip"},
    {"c99-tiled.tif", 99, "tile"},
};

TEST(TiffNoCodec, IsSaidByItsNumberAsTiffinfoSaysIt)
{
    if (!toolsPresent({kTiffinfo}))
        return;
    for (const NoCodecCase& c : kNoCodec) {
        SCOPED_TRACE(c.file);
        const QString path = dataFile("tiff-no-codec", c.file);
        // the outside verdict: libtiff has no decoder for the number
        QProcess info;
        info.start(kTiffinfo, {"-D", path});
        ASSERT_TRUE(info.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(info.readAllStandardError());
        EXPECT_TRUE(said.contains(QStringLiteral("Compression scheme %1 %2 decoding is not implemented")
                                      .arg(c.compression)
                                      .arg(QLatin1String(c.unit))))
            << said.toStdString();

        const Loaded r = load(path);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.kind, ErrorKind::Unsupported);
        EXPECT_EQ(r.error, QStringLiteral("Unsupported compression: %1").arg(c.compression));
    }
}

TEST(TiffNoCodec, TheHostSaysTheCompressionWithAndWithoutAcceptPartial)
{
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (const NoCodecCase& c : kNoCodec) {
        for (bool partial : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (partial ? " --accept-partial" : ""));
            const QString path = dataFile("tiff-no-codec", c.file);
            const HostConvert r =
                hostConvert(path, dir->filePath("out.png"), partial ? QStringList{"--accept-partial"} : QStringList{});
            EXPECT_NE(r.status, 0);
            EXPECT_TRUE(r.written.isNull());
            EXPECT_TRUE(r.said.contains(
                QStringLiteral("%1 cannot be read: Unsupported compression: %2").arg(path).arg(c.compression)))
                << r.said.toStdString();
            EXPECT_FALSE(r.said.contains("the file ends")) << r.said.toStdString();
        }
    }
}

// The pictures of make-tiff-big.py: sample (x, y, c) = (x * 11 + y * 7 + c *
// 50) mod 256, times 257 in the 16-bit grey files (channel 0 only).
struct BigCase {
    const char* file;
    bool grey16;
};

const BigCase kBig[] = {
    {"rgb8-le.tif", false},       {"rgb8-be.tif", false},   {"rgb8-tiled.tif", false},
    {"rgb8-deflate.tif", false},  {"grey16-le.tif", true},  {"grey16-be-tiled.tif", true},
};

TEST(TiffBig, IsReadWithItsPixelsAndResolution)
{
    for (const BigCase& c : kBig) {
        SCOPED_TRACE(c.file);
        const Loaded r = load(dataFile("tiff-big", c.file));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.plane.width(), 20);
        ASSERT_EQ(r.plane.height(), 12);
        const int nc = c.grey16 ? 1 : 3;
        std::vector<std::uint16_t> got(std::size_t(20 * 12 * nc));
        if (c.grey16) {
            DataStorage::getData(r.plane, r.plane.rect(), got.data(), 20 * 2, r.plane.pixelFormat(DataStorage::cfColor));
        } else {
            std::vector<std::uint8_t> bytes(got.size());
            DataStorage::getData(r.plane, r.plane.rect(), bytes.data(), 20 * 3, r.plane.pixelFormat(DataStorage::cfColor));
            got.assign(bytes.begin(), bytes.end());
        }
        int wrong = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                for (int k = 0; k < nc; ++k) {
                    const unsigned v = unsigned(x * 11 + y * 7 + k * 50) % 256u;
                    if (got[std::size_t((y * 20 + x) * nc + k)] != (c.grey16 ? v * 257u : v))
                        ++wrong;
                }
        EXPECT_EQ(wrong, 0);
        const shared_ptr<MetaDataSection>& std = r.metadata->GetSection("/STD");
        ASSERT_TRUE(std);
        EXPECT_EQ(std->GetValue("XResolution").toDouble(), 150.0);
        EXPECT_EQ(std->GetValue("YResolution").toDouble(), 150.0);
        EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), 2);
    }
}

TEST(TiffBig, ConvertedByTheHostAsImageMagickReadsIt)
{
    if (!toolsPresent({kConvert}))
        return;
    QScopedPointer<QTemporaryDir> dir(workDir());
    for (const BigCase& c : kBig) {
        SCOPED_TRACE(c.file);
        const QString path = dataFile("tiff-big", c.file);
        const HostConvert r = hostConvert(path, dir->filePath("ours.png"));
        ASSERT_EQ(r.status, 0) << r.said.toStdString();
        ASSERT_FALSE(r.written.isNull());
        QProcess magick;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("MAGICK_THREAD_LIMIT", "1");
        magick.setProcessEnvironment(env);
        magick.start(kConvert, {path, dir->filePath("magick.png")});
        ASSERT_TRUE(magick.waitForFinished(60000));
        ASSERT_EQ(magick.exitCode(), 0) << magick.readAllStandardError().toStdString();
        const QImage theirs(dir->filePath("magick.png"));
        ASSERT_FALSE(theirs.isNull());
        const QImage::Format f = c.grey16 ? QImage::Format_Grayscale16 : QImage::Format_RGB888;
        EXPECT_EQ(r.written.convertToFormat(f), theirs.convertToFormat(f));
    }
}

} // namespace codec_and_bigtiff
} // namespace
} // namespace FormatTests
