// The CRW reader's sensor borders by model against LibRaw's (0.20, the
// library of libraw-dev, linked into this test program alone): on the real
// camera files of the models the tests hold (the Canon PowerShot G2 and
// S40, CC0), and on a file of each other camera the table names, written
// at the raw size that camera stores. LibRaw takes its crop from its own
// table by the stored size.
#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/CrwTables.h"
#include "document/fileformat/formats/tests/CrwWriter.h"
#include "document/fileformat/formats/tests/LibRawMargins.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <iterator>
#include <vector>

using namespace FormatTests;

namespace {

using LibRawMargins::Margins;

bool ourMargins(const QString& path, Margins& m, std::uint32_t& modelId)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    CrwFileStruct crw(&f);
    PContainerNode root;
    if (!crw.ReadMetaData(root))
        return false;
    m = LibRawMargins::Of(crw);
    modelId = crw.ModelId;
    return true;
}

// The real files, one per model they hold.
const char* const kFiles[] = {
    CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW",
    CORVANTA_TEST_DATA "/../../../raw/tests/data/Canon_PowerShot_S40_CRW_0113.CRW",
};

// The cameras of the other rows, of which no real file is at hand: the
// model id (exiftool's Canon model ids name them), the name the camera
// writes, the raw size it stores (the size LibRaw's and dcraw's Canon table
// keys that camera's crop on: 2144 x 1560 the S30 and G1, 2224 x 1456 the
// D30, 2376 x 1728 the G3 and S45 as the G2 and S40, 2672 x 1968 the G5,
// S50 and S60, 3344 x 2484 the Pro1, 3160 x 2344 the S70 and G6,
// 1944 x 1416 the Pro90 IS) and the SensorInfo frame: the first and last
// column and row of the camera's largest JPEG picture (2048 x 1536 the S30
// and G1, 2160 x 1440 the D30, 2272 x 1704 the G3 and S45, 2592 x 1944 the
// G5, S50 and S60, 3264 x 2448 the Pro1, 3072 x 2304 the S70 and G6,
// 1856 x 1392 the Pro90 IS). The real G2 and S40 files state that frame
// (32 to 2303, 14 to 1717) in the middle of the area LibRaw and dcraw
// develop (12 to 2323, 6 to 1725: 20 columns and 8 rows on each side);
// each file here places its frame in the middle of that area likewise
// (an odd spare row below). Where a camera puts its frame is its own: the
// left and right margins' sum and the bottom hold whatever the placement,
// the sides themselves hold for a frame in the middle.
struct CrwMarginCamera {
    std::uint32_t id;
    const char* model;
    unsigned width, height;
    unsigned left, top, right, bottom;
};
const CrwMarginCamera kCrwMarginCameras[] = {
    {0x01120000, "Canon PowerShot S30", 2144, 1560, 24, 15, 2071, 1550},
    {0x01140000, "Canon EOS D30", 2224, 1456, 56, 10, 2215, 1449},
    {0x01190000, "Canon PowerShot G3", 2376, 1728, 32, 14, 2303, 1717},
    {0x01210000, "Canon PowerShot S45", 2376, 1728, 32, 14, 2303, 1717},
    {0x01290000, "Canon PowerShot G5", 2672, 1968, 24, 14, 2615, 1957},
    {0x01310000, "Canon PowerShot S50", 2672, 1968, 24, 14, 2615, 1957},
    {0x01370000, "Canon PowerShot Pro1", 3344, 2484, 16, 18, 3279, 2465},
    {0x01380000, "Canon PowerShot S70", 3160, 2344, 64, 24, 3135, 2327},
    {0x01390000, "Canon PowerShot S60", 2672, 1968, 24, 14, 2615, 1957},
    {0x01400000, "Canon PowerShot G6", 3160, 2344, 64, 24, 3135, 2327},
    {0x03010000, "Canon PowerShot Pro90 IS", 1944, 1416, 20, 12, 1875, 1403},
    {0x04040000, "Canon PowerShot G1", 2144, 1560, 24, 15, 2071, 1550},
};

// The sides where the table differs from LibRaw's crop on these files,
// each the margin the table gives (-1: the side agrees). None is a picture
// plainly wrong: one edge row more or less, or four edge columns, and every
// sensor site keeps its colour (checked below).
// - the bottom 3 of the G5, S50 and G1 rows, where LibRaw and dcraw cut 2
//   (whatever the frame's place: the row gives the bottom itself): one edge
//   row cut;
// - the S30's top offset 6 (the G1's, of the same size, is 7): with the
//   frame in the middle the top is 9, LibRaw's 8, one row of the picture
//   cut;
// - the D30's top offset 6: with the frame in the middle the top is 4,
//   LibRaw's 6, two rows more kept;
// - the Pro90 IS's offsets 24 on the left and 17 on the right (every other
//   row has one more on the right than on the left): with the frame in the
//   middle of LibRaw's 1896 columns from 0 the right is 52, LibRaw's 48,
//   four edge columns cut.
struct CrwMarginDeviation {
    std::uint32_t id;
    int left, top, right, bottom;
};
const CrwMarginDeviation kCrwMarginDeviations[] = {
    {0x01120000, -1, 9, -1, -1},  // S30
    {0x01140000, -1, 4, -1, -1},  // D30
    {0x01290000, -1, -1, -1, 3},  // G5
    {0x01310000, -1, -1, -1, 3},  // S50
    {0x03010000, -1, -1, 52, -1}, // Pro90 IS
    {0x04040000, -1, -1, -1, 3},  // G1
};

// One side: ours equals LibRaw's, or the listed deviation, which must still
// differ from LibRaw's.
void crwMarginSide(const char* name, int ours, int theirs, int listed)
{
    SCOPED_TRACE(name);
    if (listed < 0) {
        EXPECT_EQ(ours, theirs);
        return;
    }
    EXPECT_NE(listed, theirs) << "LibRaw agrees now: the deviation goes";
    EXPECT_EQ(ours, listed);
}

} // namespace

TEST(CrwMarginsLibRaw, EveryRowWithACameraFileIsLibRawsCrop)
{
    const std::vector<Crw::SensorBorderRow>& rows = Crw::SensorBorderRows();
    std::vector<std::uint32_t> compared;
    for (const char* file : kFiles) {
        const QString path = QString::fromUtf8(file);
        SCOPED_TRACE(path.toStdString());
        Margins lr, ours;
        std::uint32_t id = 0;
        ASSERT_TRUE(LibRawMargins::Open(path, lr));
        ASSERT_TRUE(ourMargins(path, ours, id));
        const auto row = std::find_if(rows.begin(), rows.end(), [id](const Crw::SensorBorderRow& r) { return r.modelId == id; });
        ASSERT_NE(row, rows.end()) << "the file's model has no row: the default is compared";
        compared.push_back(id);
        EXPECT_EQ(ours.left, lr.left);
        EXPECT_EQ(ours.top, lr.top);
        EXPECT_EQ(ours.right, lr.right);
        EXPECT_EQ(ours.bottom, lr.bottom);
        EXPECT_EQ(ours.bottom, row->borders.bottom);
    }
    // Every row is compared on a real file or on a written one below, and
    // not both.
    for (const Crw::SensorBorderRow& row : rows) {
        const bool withFile = std::find(compared.begin(), compared.end(), row.modelId) != compared.end();
        const bool written =
            std::any_of(std::begin(kCrwMarginCameras), std::end(kCrwMarginCameras),
                        [&row](const CrwMarginCamera& c) { return c.id == row.modelId; });
        EXPECT_NE(withFile, written) << std::hex << row.modelId;
    }
}

// Each row without a real file, on a file of its camera: the margins
// LibRaw gives, but for the listed deviations, and at every sensor site of
// the picture's corner the colour LibRaw gives that site.
TEST(CrwMarginsLibRaw, EveryOtherRowIsLibRawsCropOnItsCamerasSize)
{
    const std::vector<Crw::SensorBorderRow>& rows = Crw::SensorBorderRows();
    for (const CrwMarginCamera& c : kCrwMarginCameras) {
        SCOPED_TRACE(c.model);
        const auto row =
            std::find_if(rows.begin(), rows.end(), [&c](const Crw::SensorBorderRow& r) { return r.modelId == c.id; });
        ASSERT_NE(row, rows.end()) << "a camera of no row";
        CrwTesting::Camera camera;
        camera.model = c.model;
        camera.modelId = c.id;
        camera.width = c.width;
        camera.height = c.height;
        camera.leftBorder = c.left;
        camera.topBorder = c.top;
        camera.rightBorder = c.right;
        camera.bottomBorder = c.bottom;
        const std::vector<unsigned char> file =
            CrwTesting::cameraFile(std::vector<unsigned short>(std::size_t(c.width) * c.height, 300), camera);
        Margins lr, ours;
        int lrColour[2][2] = {}, ourColour[2][2] = {};
        bool threeColours = false;
        ASSERT_TRUE(LibRawMargins::Open(file, [&](LibRaw& raw) {
            lr = LibRawMargins::OfSizes(raw.imgdata.sizes);
            threeColours = raw.imgdata.idata.colors == 3;
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) {
                    const int colour = raw.COLOR(y, x);
                    lrColour[y][x] = colour == 3 ? 1 : colour;
                }
        }));
        ASSERT_EQ(lr.left + lr.top + lr.right + lr.bottom > 0, true) << "LibRaw has no crop of this size";
        ASSERT_TRUE(LibRawMargins::Read<CrwFileStruct>(file, [&](const CrwFileStruct& crw) {
            ours = LibRawMargins::Of(crw);
            ASSERT_EQ(crw.CFAPattern.size(), 16);
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x)
                    ourColour[y][x] = crw.CFAPattern[y * 2 + x];
        }));
        CrwMarginDeviation d{c.id, -1, -1, -1, -1};
        for (const CrwMarginDeviation& listed : kCrwMarginDeviations)
            if (listed.id == c.id)
                d = listed;
        crwMarginSide("left", ours.left, lr.left, d.left);
        crwMarginSide("top", ours.top, lr.top, d.top);
        crwMarginSide("right", ours.right, lr.right, d.right);
        crwMarginSide("bottom", ours.bottom, lr.bottom, d.bottom);
        // The row is what the reader applied.
        EXPECT_EQ(ours.left, std::max(0, int(c.left) - row->borders.left));
        EXPECT_EQ(ours.top, std::max(0, int(c.top) - row->borders.top));
        EXPECT_EQ(ours.right, std::max(0, int(c.width) - int(c.right) - row->borders.right));
        EXPECT_EQ(ours.bottom, row->borders.bottom < 0 ? 0 : row->borders.bottom);
        // The same sensor site has the same colour in both pictures (the
        // four-colour Pro90 IS and G1 stand here without their colour
        // records, which our reader takes the four colours from).
        if (threeColours)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) {
                    const int sy = ours.top + y - lr.top, sx = ours.left + x - lr.left;
                    EXPECT_EQ(ourColour[y][x], lrColour[((sy % 2) + 2) % 2][((sx % 2) + 2) % 2])
                        << "the colour of the sensor site at row " << ours.top + y << ", column " << ours.left + x;
                }
    }
    // Every listed deviation is a camera's here.
    for (const CrwMarginDeviation& d : kCrwMarginDeviations)
        EXPECT_TRUE(std::any_of(std::begin(kCrwMarginCameras), std::end(kCrwMarginCameras),
                                [&d](const CrwMarginCamera& c) { return c.id == d.id; }))
            << std::hex << d.id;
}

