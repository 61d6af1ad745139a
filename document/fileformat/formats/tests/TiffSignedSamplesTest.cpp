// Signed integer samples (SampleFormat 2) in TIFF files written by tifffile
// (tests/data/tiff-signed, made by tests/data/make-tiff-signed.py): 8, 16
// and 32 bits are offset by half their range, the smallest value black, in
// grey, RGB, MinIsWhite, big-endian and tiled files; other widths, signed
// palette indices and complex samples are refused by name. The 16-bit grey
// files are compared with ImageMagick, through the reader and through
// corvanta-host --convert.

#include "HostConvert.h"
#include "Tools.h"

#include "datastorage/PixelExchange.h"
#include "document/fileformat/formats/tiff/FileFormatTiff.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopedPointer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace FormatTests {
namespace {
// The file's own helpers, apart from those of the files compiled beside it.
namespace signed_samples {

QString signedFile(const char* name)
{
    return QStringLiteral(CORVANTA_TEST_DATA "/tiff-signed/") + QLatin1String(name);
}

struct Loaded {
    bool ok = false;
    QString error;
    PixelPlane plane;
};

Loaded load(const QString& path)
{
    Loaded r;
    FileFormatTiff format;
    QFile file(path);
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    r.ok = format.LoadPlane(&file, r.plane, profile, metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    return r;
}

// The colour samples of the plane's first row, pixel after pixel, as
// doubles (8- and 16-bit samples as their integers, floats as they are).
std::vector<double> firstRow(const PixelPlane& plane)
{
    const DataStorage::PixelFormat pf = plane.pixelFormat(DataStorage::cfColor);
    const DataStorage::ChannelSet set = plane.channelSet(DataStorage::cfColor);
    const int nc = set.colorSpace() == DataStorage::csGray ? 1 : 3;
    const IRect row(0, 0, plane.width(), 1);
    const std::size_t n = std::size_t(plane.width()) * nc;
    std::vector<double> out;
    switch (plane.channelType(set.colorSpace() == DataStorage::csGray ? DataStorage::chGray : DataStorage::chRed)) {
    case DataStorage::ChannelType_u8: {
        std::vector<std::uint8_t> v(n);
        DataStorage::getData(plane, row, v.data(), unsigned(n), pf);
        out.assign(v.begin(), v.end());
        break;
    }
    case DataStorage::ChannelType_u16: {
        std::vector<std::uint16_t> v(n);
        DataStorage::getData(plane, row, v.data(), unsigned(n * 2), pf);
        out.assign(v.begin(), v.end());
        break;
    }
    default: {
        std::vector<float> v(n);
        DataStorage::getData(plane, row, v.data(), unsigned(n * 4), pf);
        out.assign(v.begin(), v.end());
        break;
    }
    }
    return out;
}

// The stored rows of the files (as make-tiff-signed.py writes them).
const std::vector<double> kInt8 = {-128, -100, -1, 0, 1, 100, 127};
const std::vector<double> kInt16 = {-32768, -1000, -1, 0, 1, 1000, 32767};
const std::vector<double> kInt32 = {-2147483648.0, -1000, -1, 0, 1, 1000, 2147483647.0};

std::vector<double> offset(const std::vector<double>& stored, double half, bool inverted, double full)
{
    std::vector<double> out;
    for (double v : stored)
        out.push_back(inverted ? full - (v + half) : v + half);
    return out;
}

struct ReadCase {
    const char* file;
    DataStorage::ChannelType type;
    std::vector<double> want;
    double tolerance; // 0: exact; floats: the spacing of a float below 1
};

TEST(TiffSignedSamples, ReadOffsetByHalfTheirRange)
{
    const std::vector<ReadCase> cases = {
        {"int8.tif", DataStorage::ChannelType_u8, offset(kInt8, 128, false, 255), 0},
        {"int16.tif", DataStorage::ChannelType_u16, offset(kInt16, 32768, false, 65535), 0},
        {"int16-be.tif", DataStorage::ChannelType_u16, offset(kInt16, 32768, false, 65535), 0},
        {"int16-tiled.tif", DataStorage::ChannelType_u16, offset(kInt16, 32768, false, 65535), 0},
        // MinIsWhite: the smallest value white
        {"int16-white.tif", DataStorage::ChannelType_u16, offset(kInt16, 32768, true, 65535), 0},
        // (-32768 0 32767) (-1 1 1000)
        {"int16-rgb.tif", DataStorage::ChannelType_u16, {0, 32768, 65535, 32767, 32769, 33768}, 0},
        {"int32.tif", DataStorage::ChannelType_float, {}, 6e-8},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Loaded r = load(signedFile(c.file));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        std::vector<double> want = c.want;
        if (want.empty())
            for (double v : kInt32)
                want.push_back((v + 2147483648.0) / 4294967296.0);
        std::vector<double> got = firstRow(r.plane);
        EXPECT_EQ(r.plane.channelType(r.plane.channelSet(DataStorage::cfColor).colorSpace() == DataStorage::csGray
                                          ? DataStorage::chGray
                                          : DataStorage::chRed),
                  c.type);
        got.resize(std::min(got.size(), want.size()));
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i], want[i], c.tolerance) << "sample " << i;
    }
}

TEST(TiffSignedSamples, ThirtyTwoBitsKeepTheirOrderAroundZero)
{
    const Loaded r = load(signedFile("int32.tif"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const std::vector<double> got = firstRow(r.plane);
    ASSERT_GE(got.size(), 7u);
    EXPECT_EQ(got[0], 0.0);             // -2^31 black
    EXPECT_LT(got[1], got[2]);          // -1000 below -1
    EXPECT_LE(got[2], got[3]);          // -1 not above 0 (a float holds 24 bits)
    EXPECT_LT(got[1], got[3]);          // -1000 below 0
    EXPECT_EQ(got[3], 0.5);             // 0 mid-grey
    EXPECT_LE(got[6], 1.0);             // 2^31 - 1 white
    EXPECT_GT(got[6], 1.0 - 6e-8);
}

struct RefusalCase {
    const char* file;
    const char* reason;
};

TEST(TiffSignedSamples, OtherSignedLayoutsAreRefusedByName)
{
    const RefusalCase cases[] = {
        {"int64.tif", "Unsupported sample type: signed integers of 64 bits"},
        {"int8-palette.tif", "Unsupported sample type: signed palette indices"},
        {"complex16.tif", "Unsupported sample format: 5"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.file);
        const Loaded r = load(signedFile(c.file));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error.toStdString(), c.reason);
    }
    expectInEveryCatalogue({QStringLiteral("Unsupported sample type: signed integers of %1 bits"),
                            QStringLiteral("Unsupported sample type: signed palette indices"),
                            QStringLiteral("Unsupported sample format: %1")});
}

// ImageMagick's 16-bit grey samples of a file (one row of seven).
std::vector<double> magickGrey16(const QString& path)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MAGICK_THREAD_LIMIT", "1");
    p.setProcessEnvironment(env);
    p.start(kConvert, {path, "-crop", "7x1+0+0", "-depth", "16", "gray:-"});
    EXPECT_TRUE(p.waitForFinished(60000));
    const QByteArray bytes = p.readAllStandardOutput();
    std::vector<double> out;
    for (int i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint16_t v;
        std::memcpy(&v, bytes.constData() + i, 2);
        out.push_back(v); // gray:- is in the machine's order here (little-endian)
    }
    return out;
}

TEST(TiffSignedSamples, GreySixteenBitsAsImageMagickReadsThem)
{
    if (!toolsPresent({kConvert}))
        return;
    for (const char* name : {"int16.tif", "int16-be.tif", "int16-tiled.tif"}) {
        SCOPED_TRACE(name);
        const std::vector<double> magick = magickGrey16(signedFile(name));
        ASSERT_EQ(magick.size(), 7u);
        const Loaded r = load(signedFile(name));
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        std::vector<double> got = firstRow(r.plane);
        got.resize(7);
        EXPECT_EQ(got, magick);
    }
}

TEST(TiffSignedSamples, ConvertedByTheHostAsImageMagickReadsThem)
{
    if (!toolsPresent({kConvert}))
        return;
    QScopedPointer<QTemporaryDir> dir(workDir());
    const QString out = dir->filePath("int16.png");
    const HostConvert r = hostConvert(signedFile("int16.tif"), out);
    ASSERT_EQ(r.status, 0) << r.said.toStdString();
    ASSERT_FALSE(r.written.isNull());
    ASSERT_EQ(r.written.format(), QImage::Format_Grayscale16);
    const auto* line = reinterpret_cast<const std::uint16_t*>(r.written.constScanLine(0));
    const std::vector<double> got(line, line + 7);
    EXPECT_EQ(got, magickGrey16(signedFile("int16.tif")));
    EXPECT_EQ(got, offset(kInt16, 32768, false, 65535));

    const HostConvert refused = hostConvert(signedFile("int64.tif"), dir->filePath("int64.png"));
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.said.contains("Unsupported sample type: signed integers of 64 bits"))
        << refused.said.toStdString();
}

} // namespace signed_samples
} // namespace
} // namespace FormatTests
