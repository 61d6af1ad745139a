// Every row of the RW2 model margin table against LibRaw's (0.20, the
// library of libraw-dev, linked into this test program alone): a file of
// each camera the row names, at the sensor widths the rows name and one
// they do not, with border entries, read by both. LibRaw 0.20 crops a
// Panasonic file by its border entries alone (raw_inset_crop: left
// SensorLeftBorder, top SensorTopBorder, width SensorRightBorder - left,
// height SensorBottomBorder - top), never by the model.
#include "document/fileformat/formats/rw2/Rw2FileStruct.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"

#include <libraw/libraw.h>

#include <QBuffer>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

using namespace FormatTests;
using CameraRawTesting::Rw2Options;
using CameraRawTesting::WriteRw2;

namespace {

struct Margins {
    int top = 0, left = 0, right = 0, bottom = 0;
};

// LibRaw's crop of the file, as margins of the stored sensor size.
bool libRawMargins(std::vector<unsigned char> bytes, Margins& m)
{
    LibRaw raw;
    if (raw.open_buffer(bytes.data(), bytes.size()) != LIBRAW_SUCCESS)
        return false;
    const libraw_image_sizes_t& s = raw.imgdata.sizes;
    const libraw_raw_inset_crop_t& c = s.raw_inset_crop;
    m.top = c.ctop;
    m.left = c.cleft;
    m.right = int(s.raw_width) - int(c.cleft) - int(c.cwidth);
    m.bottom = int(s.raw_height) - int(c.ctop) - int(c.cheight);
    return true;
}

bool ourMargins(const std::vector<unsigned char>& bytes, Margins& m)
{
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    buffer.open(QIODevice::ReadOnly);
    Rw2FileStruct rw2(&buffer);
    PContainerNode root;
    if (!rw2.ReadMetaData(root))
        return false;
    m = {int(rw2.TopMargin), int(rw2.LeftMargin), int(rw2.RightMargin), int(rw2.BottomMargin)};
    return true;
}

// The cameras whose model names key the table's rows (the models of
// Rw2Reader.MatricesEqualLibRawsForEveryModelOfTheTable).
const char* const kModels[] = {
    "DMC-FZ50", "DMC-LX2", "DMC-GH3", "DMC-L1", "DMC-G7", "DMC-G3", "DMC-G10", "DMC-FZ28", "DMC-L10",
    "DMC-G2", "DMC-G6", "DMC-FZ30", "DMC-GF1", "DMC-GH2", "DMC-GF5", "DMC-LX100", "DMC-LF1", "DMC-FZ38",
    "DMC-LX7", "DMC-LX3", "DMC-FZ18", "DMC-FZ1000", "DMC-GX7", "DMC-FZ45", "DMC-GX1", "DMC-LX5", "DMC-GM1",
    "DMC-FZ200", "DMC-CM1", "DMC-GM5", "DMC-FZ100", "DMC-GF7", "DMC-GH4", "DMC-GF3", "DMC-GF2", "DMC-FZ150",
    "DMC-TZ70", "DMC-GH1", "DMC-FZ8", "DMC-GF6", "DMC-G1", "DMC-G5", "DMC-TZ60"};

// The sides where the reader differs from LibRaw on purpose, each with the
// reader's margin and its reason: the model's own margin (the table's,
// each side a row gives other than 0; the LX3's right margin at the three
// sensor widths it names), where LibRaw 0.20 takes the file's borders.
// `width` 0: at every sensor width.
struct Deviation {
    unsigned key;
    int width;
    char side; // L, R, T, B
    int margin;
};
const Deviation kDeviations[] = {
    {0x0608CA2D, 0, 'L', 3}, {0x0608CA2D, 0, 'R', 15}, {0x0608CA2D, 0, 'B', 3},
    {0x10D030A4, 0, 'L', 3}, {0x10D030A4, 0, 'R', 39}, {0x10D030A4, 0, 'B', 2},
    {0x2140FD82, 0, 'R', 182}, {0x314E5772, 0, 'R', 11}, {0x3BD92B8C, 0, 'R', 208},
    {0x3CB4EF95, 0, 'R', 169}, {0x46B46E87, 0, 'R', 42}, {0x4792D4D8, 0, 'R', 57},
    {0x4AE18166, 0, 'R', 28}, {0x4BB3DF03, 0, 'R', 42}, {0x4CDE1B1A, 0, 'R', 192},
    {0x50526DAB, 0, 'R', 17}, {0x51CDB120, 0, 'R', 42}, {0x5647CD14, 0, 'R', 210},
    {0x56A07539, 0, 'R', 128}, {0x56B2F368, 0, 'R', 16}, {0x5D985EC1, 0, 'R', 128},
    {0x5E89E599, 0, 'R', 42}, {0x5E89E599, 0, 'B', 2}, {0x60BAC42B, 0, 'R', 32},
    {0x67D70032, 4060, 'R', 78}, {0x67D70032, 3836, 'R', 42}, {0x67D70032, 3724, 'R', 57},
    {0x6CBF871B, 0, 'L', 9}, {0x6CBF871B, 0, 'R', 31}, {0x6CEF2BCA, 0, 'R', 208},
    {0x6F790FE3, 0, 'R', 56}, {0x6F790FE3, 0, 'B', 6}, {0x858C8EFF, 0, 'R', 152},
    {0xB44D9D1B, 0, 'R', 126}, {0xB44D9D1B, 0, 'B', 3}, {0xB530C037, 0, 'R', 8},
    {0xB554ACF2, 0, 'R', 208}, {0xB60B2342, 0, 'R', 196}, {0xB8AE1415, 0, 'R', 208},
    {0xBF246821, 0, 'R', 192}, {0xBFC3D00C, 0, 'R', 72}, {0xC8C4E09A, 0, 'R', 72},
    {0xCB7CD707, 0, 'R', 128}, {0xCF4E9CAE, 0, 'R', 42}, {0xCFA43EEE, 0, 'L', 4},
    {0xCFA43EEE, 0, 'R', 30}, {0xCFA92483, 0, 'R', 208}, {0xD2BA8EB9, 0, 'R', 42},
    {0xD5D74AA0, 0, 'R', 192}, {0xD73506FA, 0, 'R', 128},
};

// The reader's margin of the listed deviation, or -1.
int deviation(unsigned key, char side, int width)
{
    for (const Deviation& d : kDeviations)
        if (d.key == key && (d.width == 0 || d.width == width) && d.side == side)
            return d.margin;
    return -1;
}

// The camera's file: `width` x 64 sensor samples, the borders at top, left
// and at `right`, `bottom` samples before the far edges.
std::vector<unsigned char> cameraFile(const char* model, int width, int top, int left, int right, int bottom)
{
    const int height = 64;
    Rw2Options o;
    o.model = model;
    o.width = width;
    o.height = height;
    o.topBorder = top;
    o.leftBorder = left;
    o.imageHeight = height - bottom;
    o.imageWidth = width - right;
    std::vector<unsigned short> s = CameraRawTests::TestMosaic(width, height, o.bits, 5);
    return WriteRw2(s, o);
}

// The row's margin of a side at a sensor width; -1 where the row leaves
// the side to the borders.
int rowMargin(const Rw2FileStruct::ModelMargin& row, char side, int width)
{
    switch (side) {
    case 'L':
        return row.left;
    case 'T':
        return row.top;
    case 'B':
        return row.bottom;
    default:
        if (row.right != -2)
            return row.right;
        return width == 4060 ? 78 : width == 3836 ? 42 : width == 3724 ? 57 : -1;
    }
}

} // namespace

// Each key of the table (the CRC-32 of a model name) is a camera's. Its
// file with borders all at the edges: the reader's margins are LibRaw's,
// but for the listed deviations, where they are the row's. Its file with
// borders 4, 2, 6 and 3 samples in (left, top, right, bottom): every side
// the row leaves to the borders is LibRaw's, but the right and bottom ones,
// where the reader takes entries 0x07 and 0x06 as the active width and
// height beside the left and top borders (RawWidth - left - value), and
// LibRaw as the columns of the right and bottom borders: they stay short of
// LibRaw's by the left and top borders; every side the row gives is the
// row's.
TEST(Rw2MarginsLibRaw, EveryRowOfTheModelTableIsLibRawsCrop)
{
    const std::vector<Rw2FileStruct::ModelMargin> rows = Rw2FileStruct::ModelMargins();
    ASSERT_FALSE(rows.empty());
    const char kSides[] = {'L', 'R', 'T', 'B'};
    auto side = [](const Margins& m, char s) {
        return s == 'L' ? m.left : s == 'R' ? m.right : s == 'T' ? m.top : m.bottom;
    };
    for (const Rw2FileStruct::ModelMargin& row : rows) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << row.key);
        const char* model = nullptr;
        for (const char* m : kModels)
            if (ModelKey(QString::fromLatin1(m)) == row.key)
                model = m;
        ASSERT_NE(model, nullptr) << "a key of no camera this test knows: add the camera";
        // 448: a sensor width no row names; the three the LX3's row names.
        for (int width : {448, 4060, 3836, 3724}) {
            SCOPED_TRACE(testing::Message() << model << " at " << width);
            Margins lr, ours;
            const std::vector<unsigned char> edges = cameraFile(model, width, 0, 0, 0, 0);
            ASSERT_TRUE(libRawMargins(edges, lr));
            ASSERT_TRUE(ourMargins(edges, ours));
            for (char s : kSides) {
                SCOPED_TRACE(s);
                const int own = deviation(row.key, s, width);
                if (own >= 0) {
                    EXPECT_NE(side(lr, s), own) << "LibRaw agrees now: the deviation goes";
                    EXPECT_EQ(side(ours, s), own);
                } else {
                    EXPECT_EQ(side(ours, s), side(lr, s));
                }
            }
            const std::vector<unsigned char> inside = cameraFile(model, width, 2, 4, 6, 3);
            ASSERT_TRUE(libRawMargins(inside, lr));
            ASSERT_EQ(lr.left, 4);
            ASSERT_EQ(lr.top, 2);
            ASSERT_EQ(lr.right, 6);
            ASSERT_EQ(lr.bottom, 3);
            ASSERT_TRUE(ourMargins(inside, ours));
            for (char s : kSides) {
                SCOPED_TRACE(s);
                const int given = rowMargin(row, s, width);
                if (given >= 0)
                    EXPECT_EQ(side(ours, s), given);
                else if (s == 'R')
                    EXPECT_EQ(side(ours, s), lr.right - lr.left);
                else if (s == 'B')
                    EXPECT_EQ(side(ours, s), lr.bottom - lr.top);
                else
                    EXPECT_EQ(side(ours, s), side(lr, s));
            }
        }
    }
    // A listed deviation is a row's, once.
    for (const Deviation& d : kDeviations) {
        int found = 0;
        for (const Rw2FileStruct::ModelMargin& row : rows)
            found += row.key == d.key;
        EXPECT_EQ(found, 1) << std::hex << d.key;
    }
}
