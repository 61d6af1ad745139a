// The EXIF thumbnail of a JPEG at its bounds: it is used only when it has the
// main image's orientation (landscape, portrait, or square with either) and
// is at least as large as asked, it is turned by the main image's EXIF
// orientation, and the sizes on offer follow the same orientation test.

#include "Tools.h"
#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"

#include <QColor>
#include <QFile>
#include <QImage>

using namespace FormatTests;

namespace {

// A main image of `main` (red) whose EXIF thumbnail is `thumb` pixels with a
// green left half and a blue right half, and the EXIF orientation given.
QString photoWithThumbnail(QTemporaryDir& dir, const char* main, const char* thumb, int orientation)
{
    const QString path = dir.filePath(QStringLiteral("photo-%1-%2-%3.jpg").arg(main, thumb).arg(orientation));
    const QString thumbPath = dir.filePath(QStringLiteral("thumb.jpg"));
    runTool(kConvert, { QStringLiteral("-size"), QString::fromLatin1(main), QStringLiteral("xc:red"), path });
    runTool(kConvert,
        { QStringLiteral("-size"), QString::fromLatin1(thumb), QStringLiteral("xc:blue"),
            QStringLiteral("-fill"), QStringLiteral("lime"), QStringLiteral("-draw"),
            QStringLiteral("rectangle 0,0 %1,10000")
                .arg(QString::fromLatin1(thumb).section('x', 0, 0).toInt() / 2 - 1),
            QStringLiteral("-quality"), QStringLiteral("95"), thumbPath });
    runTool(kExiftool,
        { QStringLiteral("-overwrite_original"), QStringLiteral("-ThumbnailImage<=") + thumbPath,
            QStringLiteral("-Orientation#=%1").arg(orientation), path });
    return path;
}

enum class Source { Thumbnail, MainImage };

Source sourceOf(const QImage& image)
{
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    return c.red() > 200 && c.green() < 80 ? Source::MainImage : Source::Thumbnail;
}

} // namespace

struct ThumbnailRow {
    const char* main;
    const char* thumb;
    unsigned size;
    bool thumbnailUsed;
};

class JpegThumbnailRows : public ::testing::TestWithParam<ThumbnailRow>
{
};

TEST_P(JpegThumbnailRows, UsedOnlyWithTheSameOrientationAndLargeEnough)
{
    ASSERT_TRUE(toolsPresent({ kConvert, kExiftool }));
    const ThumbnailRow& r = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = photoWithThumbnail(*dir, r.main, r.thumb, 1);
    FileFormatJpeg format;
    QFile file(path);
    QImage image;
    ASSERT_TRUE(format.LoadThumbnail(&file, image, r.size, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(sourceOf(image) == Source::Thumbnail, r.thumbnailUsed)
        << r.main << " " << r.thumb << " " << r.size;

    QFile again(path);
    const auto sizes = format.GetThumbnailSizes(&again);
    const QStringList mainSides = QString::fromLatin1(r.main).split('x');
    const QStringList thumbSides = QString::fromLatin1(r.thumb).split('x');
    const double mainRatio = mainSides[0].toDouble() / mainSides[1].toDouble();
    const double thumbRatio = thumbSides[0].toDouble() / thumbSides[1].toDouble();
    const bool same = (mainRatio >= 1 && thumbRatio >= 1) || (mainRatio <= 1 && thumbRatio <= 1);
    EXPECT_EQ(sizes.size(), same ? 2u : 1u) << r.main << " " << r.thumb; // no minimum size there
}

INSTANTIATE_TEST_SUITE_P(Rows, JpegThumbnailRows,
    ::testing::Values(ThumbnailRow { "600x400", "120x80", 120, true }, // max side exactly the size
        ThumbnailRow { "600x400", "120x80", 121, false }, // one short
        ThumbnailRow { "600x400", "120x80", 119, true },
        ThumbnailRow { "400x600", "80x120", 120, true }, // portrait, the height decides
        ThumbnailRow { "400x600", "80x120", 121, false },
        ThumbnailRow { "600x400", "80x120", 64, false }, // the other orientation
        ThumbnailRow { "400x600", "120x80", 64, false },
        ThumbnailRow { "600x400", "100x100", 64, true }, // a square matches either
        ThumbnailRow { "400x600", "100x100", 64, true }, ThumbnailRow { "500x500", "120x80", 64, true },
        ThumbnailRow { "500x500", "80x120", 64, true },
        ThumbnailRow { "600x400", "121x120", 64, true }, // just landscape
        ThumbnailRow { "600x400", "120x121", 64, false })); // just portrait

// The thumbnail is turned by the main image's EXIF orientation: 6 turns the
// 120 x 80 thumbnail (green left half) to 80 x 120 with green on top; 1 and a
// value beyond 8 leave it as stored.
TEST(JpegThumbnailOrientation, TheMainImagesOrientationTurnsTheThumbnail)
{
    ASSERT_TRUE(toolsPresent({ kConvert, kExiftool }));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Row {
        int orientation;
        int width, height;
        char topLeft, topRight, bottomLeft; // 'g' green, 'b' blue
    };
    auto is = [](const QColor& c, char which) {
        return which == 'g' ? c.green() > 200 && c.blue() < 80 : c.blue() > 200 && c.green() < 80;
    };
    // 6 turns clockwise (the left half goes to the top), 8 anticlockwise
    // (the left half goes to the bottom).
    for (const Row r : { Row { 1, 120, 80, 'g', 'b', 'g' }, Row { 6, 80, 120, 'g', 'g', 'b' },
             Row { 8, 80, 120, 'b', 'b', 'g' }, Row { 9, 120, 80, 'g', 'b', 'g' } }) {
        // a turned photo's thumbnail has the photo's stored orientation
        const QString path = photoWithThumbnail(*dir, "600x400", "120x80", r.orientation);
        FileFormatJpeg format;
        QFile file(path);
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&file, image, 64, nullptr)) << format.ErrorText().toStdString();
        ASSERT_EQ(sourceOf(image), Source::Thumbnail) << r.orientation;
        EXPECT_EQ(image.width() > image.height(), r.width > r.height)
            << r.orientation; // scaled to the size asked
        EXPECT_TRUE(is(image.pixelColor(2, 2), r.topLeft)) << r.orientation;
        EXPECT_TRUE(is(image.pixelColor(image.width() - 3, 2), r.topRight)) << r.orientation;
        EXPECT_TRUE(is(image.pixelColor(2, image.height() - 3), r.bottomLeft)) << r.orientation;
    }
}
