// Every row of the ARW model margin table against LibRaw's (0.20, the
// library of libraw-dev, linked into this test program alone): a file of
// each camera the row names, at the raw size that camera stores, read by
// both. LibRaw crops Sony files by the stored width and the model.
#include "document/fileformat/formats/arw/ArwFileStruct.h"
#include "document/fileformat/formats/tests/ArwWriter.h"
#include "document/fileformat/formats/tests/LibRawMargins.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

using namespace FormatTests;
using namespace ArwTesting;

namespace {

using LibRawMargins::Margins;

bool libRawMargins(std::vector<unsigned char> bytes, Margins& m)
{
    return LibRawMargins::Open(std::move(bytes), [&m](LibRaw& raw) { m = LibRawMargins::OfSizes(raw.imgdata.sizes); });
}

bool ourMargins(const std::vector<unsigned char>& bytes, Margins& m)
{
    return LibRawMargins::Read<ArwFileStruct>(bytes, [&m](const ArwFileStruct& arw) { m = LibRawMargins::Of(arw); });
}

// The cameras of the table's keys and the raw size each stores.
struct Camera {
    const char* model;
    int width, height;
};
const Camera kCameras[] = {
    {"SLT-A99V", 6048, 4024}, {"DSC-RX1R", 6048, 4024},  {"DSC-RX10", 5504, 3672}, {"DSC-RX1", 6048, 4024},
    {"ILCE-3000", 5504, 3656}, {"ILCE-QX1", 5504, 3656}, {"ILCE-5000", 5504, 3656}, {"ILCE-6000", 6048, 4024},
    {"NEX-7", 6048, 4024},     {"ILCE-5100", 6048, 4024}, {"NEX-5T", 4928, 3280},
};

std::vector<unsigned char> cameraFile(const Camera& c)
{
    ArwOptions o;
    o.model = c.model;
    o.width = c.width;
    o.height = c.height;
    o.rawData.assign(std::size_t(c.width) * std::size_t(c.height) * 3 / 2, 0x40);
    return ArwWriter::write(o);
}

// The rows whose right margin differs from LibRaw's, each with the margin
// the table gives: the table's own values, none a picture plainly wrong
// (columns at the sensor's right edge, kept or cut). LibRaw (as dcraw)
// cuts 30 of the 6,048 columns of the SLT-A99V, DSC-RX1 and DSC-RX1R (the
// table 16), 8 of the DSC-RX10's 5,504 (16), 24 of the ILCE-6000's and
// ILCE-5100's 6,048 (32 and 26), and none of the NEX-5T's 4,928 (10).
struct Deviation {
    unsigned key;
    int right;
};
const Deviation kDeviations[] = {{0x17F00D29, 16}, {0x2AC6FC68, 16}, {0x897AFC1C, 16}, {0xA6BD8C8F, 16},
                                 {0xF1992D6C, 32}, {0xE2EEE8B5, 26}, {0xE498B823, 10}};

// The key whose model text is not known (no Sony model name of the
// ILCE, ILCA, NEX, SLT, DSLR and DSC series gives it): no camera file to
// compare with.
const unsigned kUnnamed[] = {0x3A38D375};

} // namespace

// Each key of the table is a camera's; its file gets from the reader the
// margins LibRaw gives the camera's file, but for the listed deviations.
TEST(ArwMarginsLibRaw, EveryRowOfTheModelTableIsLibRawsCrop)
{
    const std::vector<ArwFileStruct::ModelMargin>& rows = ArwFileStruct::ModelMargins();
    ASSERT_FALSE(rows.empty());
    int compared = 0;
    for (const ArwFileStruct::ModelMargin& row : rows) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << row.key);
        const Camera* camera = nullptr;
        for (const Camera& c : kCameras)
            if (ModelKey(QString::fromLatin1(c.model)) == row.key)
                camera = &c;
        if (!camera) {
            EXPECT_NE(std::find(std::begin(kUnnamed), std::end(kUnnamed), row.key), std::end(kUnnamed))
                << "a key of no camera this test knows: add the camera";
            continue;
        }
        SCOPED_TRACE(camera->model);
        ++compared;
        const std::vector<unsigned char> file = cameraFile(*camera);
        Margins lr, ours;
        ASSERT_TRUE(libRawMargins(file, lr));
        ASSERT_TRUE(ourMargins(file, ours));
        EXPECT_EQ(ours.top, lr.top);
        EXPECT_EQ(ours.left, lr.left);
        EXPECT_EQ(ours.bottom, lr.bottom);
        int right = lr.right;
        for (const Deviation& d : kDeviations)
            if (d.key == row.key) {
                EXPECT_NE(d.right, lr.right) << "LibRaw agrees now: the deviation goes";
                right = d.right;
            }
        EXPECT_EQ(ours.right, right);
        // The row is what the reader applied.
        EXPECT_EQ(unsigned(ours.right), row.right);
    }
    EXPECT_EQ(compared + int(std::size(kUnnamed)), int(rows.size()));
}
