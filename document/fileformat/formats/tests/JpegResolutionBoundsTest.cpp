// JPEG resolution and orientation at their bounds: the JFIF density is taken
// only with a unit of inches or centimetres and both densities above 0, each
// from its own field; the EXIF resolution overrides it on the same terms;
// the header's sides are exchanged exactly for the orientations 5 to 8.

#include "Tools.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"

#include <QFile>

using namespace FormatTests;

namespace {

QByteArray baseJfif(QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("base.jpg"));
    runTool(kConvert,
        { QStringLiteral("-size"), QStringLiteral("30x20"), QStringLiteral("xc:gray"),
            QStringLiteral("-density"), QStringLiteral("72"), QStringLiteral("-units"),
            QStringLiteral("PixelsPerInch"), path });
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Resolution {
    double x = 0, y = 0;
    unsigned unit = 0;
};

Resolution loadedResolution(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    FileFormatJpeg format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    Resolution r;
    if (!format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) {
        ADD_FAILURE() << format.ErrorText().toStdString();
        return r;
    }
    const auto std = metadata->GetSection("/STD");
    r.x = std->GetValue("XResolution").toDouble();
    r.y = std->GetValue("YResolution").toDouble();
    r.unit = std->GetValue("ResolutionUnit").toUInt();
    return r;
}

} // namespace

TEST(JpegDensityBounds, EachDensityFromItsOwnFieldAndOnlyInAUnit)
{
    ASSERT_TRUE(toolsPresent({ kConvert }));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QByteArray base = baseJfif(*dir);
    ASSERT_EQ(base.mid(6, 5), QByteArray("JFIF\0", 5));
    struct Row {
        int unit, x, y;
        double expectedX, expectedY;
        unsigned expectedUnit;
    };
    for (const Row r : { Row { 1, 300, 150, 300, 150, 2 }, Row { 1, 150, 300, 150, 300, 2 },
             Row { 2, 118, 59, 118, 59, 3 }, Row { 1, 1, 1, 1, 1, 2 }, Row { 1, 0, 150, 72, 72, 2 },
             Row { 1, 300, 0, 72, 72, 2 }, Row { 0, 300, 150, 72, 72, 2 }, Row { 3, 300, 150, 72, 72, 2 },
             Row { 1, 65535, 2, 65535, 2, 2 } }) {
        QByteArray bytes = base;
        bytes[13] = char(r.unit);
        bytes[14] = char(r.x >> 8), bytes[15] = char(r.x & 0xFF);
        bytes[16] = char(r.y >> 8), bytes[17] = char(r.y & 0xFF);
        const Resolution got = loadedResolution(bytes);
        EXPECT_DOUBLE_EQ(got.x, r.expectedX) << r.unit << " " << r.x << " " << r.y;
        EXPECT_DOUBLE_EQ(got.y, r.expectedY) << r.unit << " " << r.x << " " << r.y;
        EXPECT_EQ(got.unit, r.expectedUnit) << r.unit << " " << r.x << " " << r.y;
    }
}

// The EXIF resolution replaces the JFIF density (72 per inch here) only with
// unit 2 or 3 and both values above 0; either one at 0 keeps the density.
TEST(JpegDensityBounds, ExifResolutionNeedsBothValues)
{
    ASSERT_TRUE(toolsPresent({ kConvert, kExiftool }));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QByteArray base = baseJfif(*dir);
    struct Row {
        const char *x, *y, *unit;
        double expectedX, expectedY;
        unsigned expectedUnit;
    };
    int n = 0;
    for (const Row r : { Row { "300", "150", "2", 300, 150, 2 }, Row { "150", "300", "3", 150, 300, 3 },
             Row { "300", "0", "2", 72, 72, 2 }, Row { "0", "300", "2", 72, 72, 2 },
             Row { "300", "150", "1", 72, 72, 2 } }) {
        const QString path = dir->filePath(QStringLiteral("exif%1.jpg").arg(n++));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(base);
        f.close();
        runTool(kExiftool,
            { QStringLiteral("-overwrite_original"), QStringLiteral("-IFD0:XResolution=%1").arg(r.x),
                QStringLiteral("-IFD0:YResolution=%1").arg(r.y),
                QStringLiteral("-IFD0:ResolutionUnit#=%1").arg(r.unit), path });
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const Resolution got = loadedResolution(in.readAll());
        EXPECT_DOUBLE_EQ(got.x, r.expectedX) << r.x << " " << r.y << " " << r.unit;
        EXPECT_DOUBLE_EQ(got.y, r.expectedY) << r.x << " " << r.y << " " << r.unit;
        EXPECT_EQ(got.unit, r.expectedUnit) << r.x << " " << r.y << " " << r.unit;
    }
}

// The header's width and height against the loaded plane for every
// orientation: exchanged from 5 to 8, kept for 1 to 4 and beyond 8.
TEST(JpegOrientationBounds, HeaderSidesForEveryOrientation)
{
    ASSERT_TRUE(toolsPresent({ kConvert, kExiftool }));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QByteArray base = baseJfif(*dir);
    for (int orientation = 1; orientation <= 10; ++orientation) {
        const QString path = dir->filePath(QStringLiteral("o%1.jpg").arg(orientation));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(base);
        f.close();
        runTool(kExiftool,
            { QStringLiteral("-overwrite_original"), QStringLiteral("-Orientation#=%1").arg(orientation),
                path });
        const bool turned = orientation >= 5 && orientation <= 8;
        FileFormatJpeg format;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ImageInfoStruct info;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.ReadPlaneHeader(&file, info, profile, metadata))
            << format.ErrorText().toStdString();
        EXPECT_EQ(info.width, turned ? 20 : 30) << orientation;
        EXPECT_EQ(info.height, turned ? 30 : 20) << orientation;

        QFile again(path);
        PixelPlane plane;
        shared_ptr<MetaData> loaded(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&again, plane, profile, loaded, nullptr, nullptr));
        EXPECT_EQ(plane.width(), info.width) << orientation;
        EXPECT_EQ(plane.height(), info.height) << orientation;
    }
}
