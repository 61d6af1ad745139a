// The camera readers' shared row tools at their bounds: the sensor-data
// check at exactly half the samples, the mosaic writer's pattern (two
// columns by eight rows, indexes held at 2, missing ones green), the rows at
// and past the plane's height and the band of 64 rows, and the JPEG
// preview's reduction on each side.

#include "Tools.h"
#include "document/fileformat/FileFormatBase.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/camera/JpegPreview.h"
#include "document/fileformat/formats/camera/RawRows.h"

#include "datastorage/PixelExchange.h"

#include <QFile>

using namespace FormatTests;
namespace CR = Nuvel::Document::FileFormat::CameraRaw;

namespace {

bool refused(std::uint64_t bytes, std::uint64_t samples, double bits)
{
    try {
        CR::CheckSensorData(bytes, samples, bits);
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ReadError);
        // The data the image needs lies past the end: the file ends early.
        EXPECT_EQ(e.message(), FileFormatError::readError().message());
        return true;
    }
    return false;
}

std::vector<std::vector<unsigned>> histograms()
{
    return std::vector<std::vector<unsigned>>(3, std::vector<unsigned>(65536));
}

unsigned short sampleOf(const PixelPlane& plane, DataStorage::Channel c, int x, int y)
{
    unsigned short v = 0;
    DataStorage::getData(*plane.channelReadOnly(c), IRect(x, y, x + 1, y + 1), &v, 2);
    return v;
}

const DataStorage::Channel kRgb[3] = { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue };

} // namespace

// Data of exactly half the samples at the densest coding passes; one byte
// less is refused.
TEST(CameraSensorData, HalfTheSamplesIsTheBound)
{
    struct Row {
        std::uint64_t bytes, samples;
        double bits;
        bool refused;
    };
    for (const Row r : { Row { 12, 16, 12, false }, Row { 11, 16, 12, true }, Row { 13, 16, 12, false },
             Row { 1, 16, 1, false }, Row { 0, 16, 1, true }, Row { 0, 0, 12, false },
             Row { 100, 200, 8, false }, Row { 99, 200, 8, true }, Row { 3, 5, 9.6, false },
             Row { 2, 5, 9.6, true } })
        EXPECT_EQ(refused(r.bytes, r.samples, r.bits), r.refused)
            << r.bytes << " " << r.samples << " " << r.bits;
}

// Every one of the 16 pattern entries: row y uses entries 2 (y mod 8) and
// 2 (y mod 8) + 1 by the column's parity; an index above 2 is 2 (blue) and a
// missing entry is 1 (green). The sample goes to its colour only.
TEST(CameraMosaicWriter, EveryPatternEntry)
{
    // rows 0..7: (0,1) (1,2) (2,0) (1,0) (2,1) (0,2) (7,1) (1,9); the last row has no second entry
    const QByteArray pattern = QByteArray::fromHex("0001"
                                                   "0102"
                                                   "0200"
                                                   "0100"
                                                   "0201"
                                                   "0002"
                                                   "0701"
                                                   "01");
    PixelPlane plane;
    auto h = histograms();
    {
        CR::MosaicWriter writer(plane, 2, 16, pattern);
        for (unsigned y = 0; y < 16; ++y) {
            const unsigned short row[2]
                = { static_cast<unsigned short>(100 + y), static_cast<unsigned short>(200 + y) };
            writer.putRow(y, row, h);
        }
    }
    ASSERT_EQ(plane.width(), 2);
    ASSERT_EQ(plane.height(), 16);
    const int expected[8][2]
        = { { 0, 1 }, { 1, 2 }, { 2, 0 }, { 1, 0 }, { 2, 1 }, { 0, 2 }, { 2, 1 }, { 1, 1 } };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 2; ++x) {
            const int colour = expected[y & 7][x];
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(sampleOf(plane, kRgb[c], x, y), c == colour ? (x ? 200 : 100) + y : 0)
                    << "x " << x << " y " << y << " channel " << c;
            EXPECT_EQ(h[std::size_t(colour)][std::size_t((x ? 200 : 100) + y)], 1u) << x << " " << y;
        }
}

// A row at the plane's height or past it is counted and not written; the
// row just above it is written.
TEST(CameraMosaicWriter, RowsAtAndPastTheHeight)
{
    const QByteArray pattern = QByteArray::fromHex("0101010101010101"
                                                   "0101010101010101");
    PixelPlane plane;
    auto h = histograms();
    {
        CR::MosaicWriter writer(plane, 3, 5, pattern);
        for (unsigned y = 0; y < 7; ++y) {
            const unsigned short row[3] = { static_cast<unsigned short>(10 + y), 7, 7 };
            writer.putRow(y, row, h);
        }
    }
    EXPECT_EQ(plane.height(), 5);
    EXPECT_EQ(sampleOf(plane, DataStorage::chGreen, 0, 4), 14);
    for (unsigned y = 0; y < 7; ++y)
        EXPECT_EQ(h[1][10 + y], 1u) << y; // rows 5 and 6 are counted too
    EXPECT_EQ(h[1][7], 14u);
}

// Rows 63, 64 and 65 on either side of a band's end all arrive, and a row
// put out of order ends the band it does not continue.
TEST(CameraMosaicWriter, AcrossTheBandOf64Rows)
{
    const QByteArray pattern = QByteArray::fromHex("0000000000000000"
                                                   "0000000000000000");
    for (const unsigned height : { 63u, 64u, 65u, 129u }) {
        PixelPlane plane;
        auto h = histograms();
        {
            CR::MosaicWriter writer(plane, 1, height, pattern);
            for (unsigned y = 0; y < height; ++y) {
                if (y == 10)
                    continue; // a gap
                const unsigned short v = static_cast<unsigned short>(1000 + y);
                writer.putRow(y, &v, h);
            }
            const unsigned short late = 5;
            writer.putRow(10, &late, h); // after the rest
        }
        for (unsigned y = 0; y < height; ++y)
            EXPECT_EQ(sampleOf(plane, DataStorage::chRed, 0, int(y)), y == 10 ? 5 : 1000 + y)
                << height << " " << y;
    }
}

// The largest reduction of 8, 4, 2 leaving either side at least `size`.
TEST(CameraJpegPreview, ReductionOnEachSide)
{
    struct Row {
        unsigned w, h, size, s;
    };
    for (const Row r : { Row { 1280, 1, 160, 8 }, Row { 1279, 1, 160, 4 }, Row { 1, 1280, 160, 8 },
             Row { 1, 1279, 160, 4 }, Row { 640, 1, 160, 4 }, Row { 639, 1, 160, 2 }, Row { 1, 639, 160, 2 },
             Row { 320, 1, 160, 2 }, Row { 319, 1, 160, 1 }, Row { 1, 320, 160, 2 }, Row { 1, 319, 160, 1 },
             Row { 6000, 4000, 160, 8 } })
        EXPECT_EQ(CR::JpegReduction(r.w, r.h, r.size), r.s) << r.w << " x " << r.h << " / " << r.size;
}

// A preview's header gives its width and height each from its own field; an
// empty or damaged preview has no size. Decoding at a size reduces it by
// the factor above and turns it by the orientation.
TEST(CameraJpegPreview, SizeAndDecode)
{
    ASSERT_TRUE(toolsPresent({ kConvert }));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("preview.jpg"));
    runTool(kConvert,
        { QStringLiteral("-size"), QStringLiteral("330x170"), QStringLiteral("xc:blue"),
            QStringLiteral("-fill"), QStringLiteral("lime"), QStringLiteral("-draw"),
            QStringLiteral("rectangle 0,0 164,169"), path });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray jpeg = f.readAll();
    unsigned w = 0, h = 0;
    ASSERT_TRUE(CR::JpegPreviewSize(jpeg, w, h));
    EXPECT_EQ(w, 330u);
    EXPECT_EQ(h, 170u);
    EXPECT_FALSE(CR::JpegPreviewSize(QByteArray(), w, h));
    EXPECT_FALSE(CR::JpegPreviewSize(QByteArray("not a jpeg"), w, h));

    struct Row {
        unsigned size;
        unsigned short orientation;
        int width, height;
        bool greenOnTop;
    };
    // 330 x 170 at size 40: 330 / 8 = 41 -> by 8, 42 x 22; at size 42 by 4
    for (const Row r : { Row { 40, 1, 42, 22, false }, Row { 41, 1, 42, 22, false },
             Row { 42, 1, 83, 43, false }, Row { 40, 6, 22, 42, true } }) {
        PixelPlane plane;
        CR::DecodeJpegPreview(jpeg, plane, r.size, r.orientation, nullptr);
        EXPECT_EQ(plane.width(), r.width) << r.size << " " << r.orientation;
        EXPECT_EQ(plane.height(), r.height) << r.size << " " << r.orientation;
        unsigned char topRight[4] = {}, bottomLeft[4] = {};
        const auto at = [&](int x, int y, unsigned char* out) {
            for (int c = 0; c < 3; ++c)
                DataStorage::getData(*plane.channelReadOnly(kRgb[c]), IRect(x, y, x + 1, y + 1), out + c, 1);
        };
        at(plane.width() - 2, 1, topRight);
        at(1, plane.height() - 2, bottomLeft);
        if (r.greenOnTop) {
            EXPECT_GT(topRight[1], 200) << r.orientation; // the left half turned to the top
            EXPECT_GT(bottomLeft[2], 200) << r.orientation;
        } else {
            EXPECT_GT(topRight[2], 200) << r.orientation;
            EXPECT_GT(bottomLeft[1], 200) << r.orientation;
        }
    }
}
