// Every row of the Canon model border table (the CR2 reader's margins)
// against LibRaw's (0.20, the library of libraw-dev, linked into this test
// program alone): a file of each camera the row names, at that camera's
// stored size and with the SensorInfo borders that camera writes, read by
// both. The cameras' sizes and borders are those Canon's cameras store, as
// listed in the CR2 database of lclevy/libcraw2 (docs/cr2_database.txt,
// the sensor size, the lossless-JPEG slices and SensorInfo's left, top,
// right and bottom borders). LibRaw takes its crop from its own table by
// the stored size alone.
#include "document/fileformat/formats/canon/CanonTables.h"
#include "document/fileformat/formats/cr2/Cr2FileStruct.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/LibRawMargins.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace FormatTests;
using Cr2Testing::Cr2Options;
using Cr2Testing::Cr2Writer;

namespace {

// The margins and the colour (0 red, 1 green, 2 blue) of the four sites
// at the picture's corner.
struct Cr2Margins : LibRawMargins::Margins {
    int colour[2][2] = {};
};

bool libRawMargins(std::vector<unsigned char> bytes, Cr2Margins& m)
{
    return LibRawMargins::Open(std::move(bytes), [&m](LibRaw& raw) {
        static_cast<LibRawMargins::Margins&>(m) = LibRawMargins::OfSizes(raw.imgdata.sizes);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const int c = raw.COLOR(y, x);
                m.colour[y][x] = c == 3 ? 1 : c;
            }
    });
}

bool ourMargins(const std::vector<unsigned char>& bytes, Cr2Margins& m)
{
    bool pattern = false;
    return LibRawMargins::Read<Cr2FileStruct>(bytes, [&](const Cr2FileStruct& cr2) {
               static_cast<LibRawMargins::Margins&>(m) = LibRawMargins::Of(cr2);
               pattern = cr2.CFAPattern.size() == 16;
               for (int y = 0; y < 2 && pattern; ++y)
                   for (int x = 0; x < 2; ++x)
                       m.colour[y][x] = cr2.CFAPattern[y * 2 + x];
           }) &&
           pattern;
}

// A camera: its model id and name, the sensor size it stores, its
// lossless-JPEG components, bits and slices (count, width, last width) and
// its SensorInfo borders (left, top, right, bottom: the first and last
// visible column and row).
struct Cr2Camera {
    unsigned id;
    const char* model;
    int width, height, components, bits;
    unsigned slices[3];
    int left, top, right, bottom;
};

// (The 5DS R and 5D Mark IV store four components in rows of two sensor
// rows; the files here hold the same sensor size in two components, which
// LibRaw reads to the same raw size. The EOS 5DS shares the 5DS R's sensor
// and is given its values.)
const Cr2Camera kCameras[] = {
    {0x02230000, "Canon PowerShot G9", 4104, 3048, 2, 12, {1, 2056, 2048}, 64, 24, 4063, 3023},
    {0x02460000, "Canon PowerShot SX1 IS", 4152, 2772, 2, 12, {1, 2168, 1984}, 344, 24, 3991, 2759},
    {0x02490000, "Canon PowerShot G10", 4480, 3348, 2, 12, {1, 2236, 2244}, 20, 17, 4435, 3328},
    {0x02700000, "Canon PowerShot G11", 3744, 2784, 2, 12, {1, 1848, 1896}, 24, 28, 3671, 2763},
    {0x02720000, "Canon PowerShot S90", 3744, 2784, 2, 12, {1, 1848, 1896}, 24, 28, 3671, 2763},
    {0x02920000, "Canon PowerShot G12", 3744, 2784, 2, 12, {1, 1848, 1896}, 72, 24, 3719, 2759},
    {0x02950000, "Canon PowerShot S95", 3744, 2784, 2, 12, {1, 1848, 1896}, 72, 24, 3719, 2759},
    {0x03080000, "Canon PowerShot G1 X", 4496, 3366, 2, 14, {0, 0, 4496}, 108, 76, 4459, 3339},
    {0x03110000, "Canon PowerShot S100", 4160, 3124, 2, 12, {1, 2128, 2032}, 128, 35, 4127, 3034},
    {0x03330000, "Canon PowerShot G15", 4160, 3124, 2, 12, {1, 2128, 2032}, 128, 35, 4127, 3034},
    {0x03340000, "Canon PowerShot SX50 HS", 4176, 3062, 2, 12, {0, 0, 4176}, 132, 40, 4131, 3039},
    {0x03360000, "Canon PowerShot S110", 4160, 3124, 2, 12, {1, 2128, 2032}, 128, 35, 4127, 3034},
    {0x03540000, "Canon PowerShot G16", 4192, 3062, 2, 12, {0, 0, 4192}, 132, 40, 4131, 3039},
    {0x03640000, "Canon PowerShot G1 X Mark II", 4480, 3366, 2, 14, {0, 0, 4480}, 204, 148, 4363, 3267},
    {0x03740000, "Canon EOS M3", 6096, 4056, 2, 14, {0, 0, 6096}, 84, 46, 6083, 4045},
    {0x03750000, "Canon PowerShot SX60 HS", 4768, 3516, 2, 12, {0, 0, 4768}, 124, 38, 4731, 3493},
    {0x03780000, "Canon PowerShot G7 X", 5632, 3710, 2, 12, {0, 0, 5632}, 132, 40, 5603, 3687},
    {0x80000169, "Canon EOS-1D Mark III", 3984, 2622, 2, 14, {1, 1992, 1992}, 88, 25, 3975, 2616},
    {0x80000174, "Canon EOS-1D Mark II", 3596, 2360, 2, 12, {0, 0, 3596}, 84, 19, 3587, 2354},
    {0x80000175, "Canon EOS 20D", 3596, 2360, 2, 12, {0, 0, 3596}, 84, 19, 3587, 2354},
    {0x80000176, "Canon EOS 450D", 4312, 2876, 2, 14, {2, 1440, 1432}, 32, 23, 4303, 2870},
    {0x80000188, "Canon EOS-1Ds Mark II", 5108, 3349, 2, 12, {2, 1680, 1748}, 108, 19, 5099, 3346},
    {0x80000189, "Canon EOS 350D DIGITAL", 3516, 2328, 2, 12, {1, 1758, 1758}, 52, 19, 3507, 2322},
    {0x80000190, "Canon EOS 40D", 3944, 2622, 2, 14, {1, 1952, 1992}, 40, 23, 3927, 2614},
    {0x80000213, "Canon EOS 5D", 4476, 2954, 2, 12, {1, 2238, 2238}, 100, 39, 4467, 2950},
    {0x80000215, "Canon EOS-1Ds Mark III", 5712, 3774, 2, 14, {2, 1920, 1872}, 72, 25, 5687, 3768},
    {0x80000218, "Canon EOS 5D Mark II", 5792, 3804, 4, 14, {2, 1936, 1920}, 168, 56, 5783, 3799},
    {0x80000232, "Canon EOS-1D Mark II N", 3596, 2360, 2, 12, {1, 1798, 1798}, 84, 19, 3587, 2354},
    {0x80000234, "Canon EOS 30D", 3596, 2360, 2, 12, {1, 1798, 1798}, 84, 19, 3587, 2354},
    {0x80000236, "Canon EOS 400D DIGITAL", 3948, 2622, 2, 12, {1, 1974, 1974}, 52, 23, 3939, 2614},
    {0x80000250, "Canon EOS 7D", 5360, 3516, 4, 14, {2, 1728, 1904}, 168, 56, 5351, 3511},
    {0x80000252, "Canon EOS 500D", 4832, 3204, 4, 14, {2, 1616, 1600}, 72, 31, 4823, 3198},
    {0x80000254, "Canon EOS 1000D", 3948, 2622, 2, 12, {1, 1964, 1984}, 52, 23, 3939, 2614},
    {0x80000261, "Canon EOS 50D", 4832, 3228, 4, 14, {2, 1616, 1600}, 72, 56, 4823, 3223},
    {0x80000269, "Canon EOS-1D X", 5344, 3584, 2, 14, {1, 2672, 2672}, 144, 114, 5327, 3569},
    {0x80000270, "Canon EOS 550D", 5344, 3516, 4, 14, {2, 1728, 1888}, 152, 56, 5335, 3511},
    {0x80000281, "Canon EOS-1D Mark IV", 5120, 3318, 4, 14, {2, 1728, 1664}, 152, 50, 5047, 3313},
    {0x80000285, "Canon EOS 5D Mark III", 5920, 3950, 2, 14, {1, 2960, 2960}, 140, 96, 5899, 3935},
    {0x80000286, "Canon EOS 600D", 5344, 3516, 4, 14, {2, 1728, 1888}, 152, 56, 5335, 3511},
    {0x80000287, "Canon EOS 60D", 5344, 3516, 4, 14, {2, 1728, 1888}, 152, 56, 5335, 3511},
    {0x80000288, "Canon EOS 1100D", 4352, 2874, 4, 14, {2, 1440, 1472}, 72, 23, 4343, 2870},
    {0x80000289, "Canon EOS 7D Mark II", 5568, 3708, 2, 14, {1, 2784, 2784}, 84, 50, 5555, 3697},
    {0x80000301, "Canon EOS 650D", 5280, 3528, 2, 14, {1, 2640, 2640}, 84, 64, 5267, 3519},
    {0x80000302, "Canon EOS 6D", 5568, 3708, 2, 14, {1, 2784, 2784}, 84, 50, 5555, 3697},
    {0x80000325, "Canon EOS 70D", 5568, 3708, 2, 14, {1, 2784, 2784}, 84, 50, 5555, 3697},
    {0x80000326, "Canon EOS 700D", 5280, 3528, 2, 14, {1, 2640, 2640}, 84, 64, 5267, 3519},
    {0x80000327, "Canon EOS 1200D", 5344, 3516, 4, 14, {2, 1728, 1888}, 152, 56, 5335, 3511},
    {0x80000331, "Canon EOS M", 5280, 3528, 2, 14, {1, 2640, 2640}, 84, 64, 5267, 3519},
    {0x80000346, "Canon EOS 100D", 5280, 3528, 2, 14, {1, 2640, 2640}, 84, 64, 5267, 3519},
    {0x80000382, "Canon EOS 5DS", 8896, 5920, 2, 14, {1, 4448, 4448}, 196, 102, 8883, 5893},
    {0x80000401, "Canon EOS 5DS R", 8896, 5920, 2, 14, {1, 4448, 4448}, 196, 102, 8883, 5893},
};

std::vector<unsigned char> cameraFile(const Cr2Camera& c)
{
    Cr2Options o;
    o.modelId = c.id;
    o.model = c.model;
    o.rawWidth = c.width;
    o.rawHeight = c.height;
    o.components = c.components;
    o.bits = c.bits;
    if (c.slices[0] != 0)
        o.slices = {c.slices[0], c.slices[1], c.slices[2]};
    o.leftBorder = c.left;
    o.topBorder = c.top;
    o.rightBorder = c.right;
    o.bottomBorder = c.bottom;
    o.maskLeft = o.maskTop = o.maskRight = o.maskBottom = 0;
    return Cr2Writer::write(std::vector<std::uint16_t>(std::size_t(c.width) * std::size_t(c.height), 1024), o);
}


// The sides where the table differs from LibRaw's crop, each the margin
// the table gives (-1: the side agrees). No row shows another colour at a
// sensor site than LibRaw (checked below), and none is a picture plainly
// wrong: the rows follow the margins the reader was built to. By kind
// (dcraw's sizes of the same files beside them):
// - a top one row above LibRaw's (T - 5 of 56 is 51, LibRaw 52; the 1Ds
//   Mark II 13, the S100, G15 and S110 11, the SX50 HS 17, the 1D Mark IV
//   45): dcraw's height is ours, one row more of the picture with the
//   pattern of that row;
// - a bottom of 4 where LibRaw and dcraw have 2 (1D Mark III, 450D, 40D,
//   1Ds Mark III, 400D, 1000D), 2 on the right and bottom of the 5DS and
//   5DS R where they have 0, the SX60 HS's 24 and 10 where they have 0:
//   rows and columns at the sensor's edge cut;
// - rules of another origin than LibRaw's own table (keyed by the stored
//   size alone, so one crop for every camera of a size): the G11, S90 and
//   S95 (LibRaw gives the G11 and S90 one crop, the G12 and S95 another),
//   the G16 (dcraw's size is ours), the G1 X Mark II, the G7 X and the 1D
//   Mark III's left side;
// - the EOS-1D Mark IV's right side 0 (LibRaw and dcraw cut 62 of the 72
//   columns past the last visible column the camera states; no file of
//   that camera shows what they hold).
struct Deviation {
    unsigned id;
    int left, top, right, bottom;
};
const Deviation kDeviations[] = {
    {0x02700000, -1, -1, 64, 17},  // G11
    {0x02720000, 16, 25, 64, 17},  // S90
    {0x02950000, 64, 21, 16, 21},  // S95
    {0x03110000, -1, 11, -1, -1},  // S100
    {0x03330000, -1, 11, -1, -1},  // G15
    {0x03340000, -1, 17, -1, -1},  // SX50 HS
    {0x03360000, -1, 11, -1, -1},  // S110
    {0x03540000, 96, 17, 24, 0},   // G16
    {0x03640000, 176, -1, -1, -1}, // G1 X Mark II
    {0x03750000, -1, -1, 24, 10},  // SX60 HS
    {0x03780000, 120, 28, 16, 10}, // G7 X
    {0x80000169, 78, -1, -1, 4},   // 1D Mark III
    {0x80000176, -1, -1, -1, 4},   // 450D
    {0x80000188, -1, 13, -1, -1},  // 1Ds Mark II
    {0x80000190, -1, -1, -1, 4},   // 40D
    {0x80000215, -1, -1, -1, 4},   // 1Ds Mark III
    {0x80000218, -1, 51, -1, -1},  // 5D Mark II
    {0x80000236, -1, -1, -1, 4},   // 400D
    {0x80000250, -1, 51, -1, -1},  // 7D
    {0x80000254, -1, -1, -1, 4},   // 1000D
    {0x80000261, -1, 51, -1, -1},  // 50D
    {0x80000270, -1, 51, -1, -1},  // 550D
    {0x80000281, -1, 45, 0, -1},   // 1D Mark IV
    {0x80000286, -1, 51, -1, -1},  // 600D
    {0x80000287, -1, 51, -1, -1},  // 60D
    {0x80000327, -1, 51, -1, -1},  // 1200D
    {0x80000382, -1, -1, 2, 2},    // 5DS
    {0x80000401, -1, -1, 2, 2},    // 5DS R
};

// One side: ours equals LibRaw's, or the listed deviation, which must still
// differ from LibRaw's.
void side(const char* name, int ours, int theirs, int listed)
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

// Each model id of the table is a camera's; its file gets from the reader
// the margins LibRaw gives it, but for the listed deviations, and at every
// sensor site of the picture's corner the colour LibRaw gives that site.
TEST(Cr2MarginsLibRaw, EveryRowOfTheModelTableIsLibRawsCrop)
{
    const std::vector<CanonBorders::Row>& rows = CanonBorders::Rows();
    ASSERT_FALSE(rows.empty());
    for (const CanonBorders::Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "model id 0x" << std::hex << row.modelId);
        const Cr2Camera* camera = nullptr;
        for (const Cr2Camera& c : kCameras)
            if (c.id == row.modelId)
                camera = &c;
        ASSERT_NE(camera, nullptr) << "a model id of no camera this test knows: add the camera";
        SCOPED_TRACE(camera->model);
        const std::vector<unsigned char> file = cameraFile(*camera);
        Cr2Margins lr, ours;
        ASSERT_TRUE(libRawMargins(file, lr));
        ASSERT_TRUE(ourMargins(file, ours));
        Deviation d{row.modelId, -1, -1, -1, -1};
        for (const Deviation& listed : kDeviations)
            if (listed.id == row.modelId)
                d = listed;
        side("left", ours.left, lr.left, d.left);
        side("top", ours.top, lr.top, d.top);
        side("right", ours.right, lr.right, d.right);
        side("bottom", ours.bottom, lr.bottom, d.bottom);
        // The same sensor site has the same colour in both pictures.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                const int sy = ours.top + y - lr.top, sx = ours.left + x - lr.left;
                EXPECT_EQ(ours.colour[y][x], lr.colour[((sy % 2) + 2) % 2][((sx % 2) + 2) % 2])
                    << "the colour of the sensor site at row " << ours.top + y << ", column " << ours.left + x;
            }
        // The row is what the reader applied.
        const int r = std::max(0, camera->width - camera->right - 1);
        const int b = std::max(0, camera->height - camera->bottom - 1);
        EXPECT_EQ(unsigned(ours.left), row.left.apply(camera->left));
        EXPECT_EQ(unsigned(ours.top), row.top.apply(camera->top));
        EXPECT_EQ(unsigned(ours.right), row.right.apply(r));
        EXPECT_EQ(unsigned(ours.bottom), row.bottom.apply(b));
    }
    // Every camera and every listed deviation is a row of the table.
    for (const Cr2Camera& c : kCameras)
        EXPECT_NE(CanonBorders::Known(c.id), false) << c.model;
    for (const Deviation& d : kDeviations)
        EXPECT_TRUE(CanonBorders::Known(d.id)) << std::hex << d.id;
}
