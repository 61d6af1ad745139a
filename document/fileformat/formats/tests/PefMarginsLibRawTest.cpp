// Every row of the PEF model margin table against LibRaw's (0.20, the
// library of libraw-dev, linked into this test program alone): a file of
// each camera the row names, at the raw size of that camera, read by both.
#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/formats/tests/LibRawMargins.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace FormatTests;
using namespace PefTesting;

namespace {

using LibRawMargins::Margins;

bool libRawMargins(std::vector<unsigned char> bytes, Margins& m)
{
    return LibRawMargins::Open(std::move(bytes), [&m](LibRaw& raw) { m = LibRawMargins::OfSizes(raw.imgdata.sizes); });
}

bool ourMargins(const std::vector<unsigned char>& bytes, Margins& m)
{
    return LibRawMargins::Read<PefFileStruct>(bytes, [&m](const PefFileStruct& pef) { m = LibRawMargins::Of(pef); });
}

// The cameras of the table's rows: the model name and ModelID their files
// carry (the pairs of PefReader.ColourMatricesEqualLibRaws) and the raw size
// they store, which LibRaw's own crops are keyed on.
struct Camera {
    const char* model;
    unsigned id;
    int width, height;
};

const Camera kCameras[] = {
    {"PENTAX *ist DS", 76450, 3040, 2024}, {"PENTAX K10D", 76830, 3936, 2624},
    {"PENTAX K200D", 77050, 3936, 2624},   {"PENTAX K-m", 77171, 3936, 2624},
    {"PENTAX K20D", 77010, 4864, 3136},    {"PENTAX K-7", 77240, 4736, 3136},
    {"PENTAX K-x", 77310, 4352, 2868},     {"PENTAX K-r", 77420, 4352, 2868},
    {"PENTAX K-5", 77430, 4992, 3284},
};

// The rows that differ from LibRaw on purpose, each with its reason: the
// K-x and K-r (their ModelIDs and name keys) keep the right margin of 44
// the reader was built to; LibRaw 0.20 and dcraw crop the 4352 stored
// columns to 4309 (43).
struct Deviation {
    unsigned key;
    int right;
};
const Deviation kDeviations[] = {{77310, 44}, {77420, 44}, {0x4B788630, 44}, {0xABAD6F2E, 44}};

std::vector<unsigned char> cameraFile(const Camera& c, bool withId)
{
    PefOptions o;
    o.model = c.model;
    o.modelId = withId ? int(c.id) : -1;
    o.width = c.width;
    o.height = c.height;
    return PefWriter::write(std::vector<std::uint16_t>(std::size_t(c.width) * std::size_t(c.height), 900), o);
}

} // namespace

// Each key of the table (a ModelID, or the CRC-32 of a model name for files
// without one) is a camera's; its file, with the ModelID and without, gets
// from the reader the margins LibRaw gives the camera's file (sides a row
// leaves as the file gives them: 0 here), but for the listed deviations.
TEST(PefMarginsLibRaw, EveryRowOfTheModelTableIsLibRawsCrop)
{
    const std::vector<PefFileStruct::ModelMargin> rows = PefFileStruct::ModelMargins();
    ASSERT_FALSE(rows.empty());
    for (const PefFileStruct::ModelMargin& row : rows) {
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << row.key);
        const Camera* camera = nullptr;
        bool byName = false;
        for (const Camera& c : kCameras) {
            if (c.id == row.key)
                camera = &c;
            else if (ModelKey(QString::fromLatin1(c.model)) == row.key) {
                camera = &c;
                byName = true;
            }
        }
        ASSERT_NE(camera, nullptr) << "a key of no camera this test knows: add the camera";
        Margins lr;
        ASSERT_TRUE(libRawMargins(cameraFile(*camera, true), lr)) << camera->model;
        Margins ours;
        ASSERT_TRUE(ourMargins(cameraFile(*camera, !byName), ours)) << camera->model;
        EXPECT_EQ(ours.top, lr.top) << camera->model;
        EXPECT_EQ(ours.left, lr.left) << camera->model;
        int libRawRight = lr.right;
        for (const Deviation& d : kDeviations)
            if (d.key == row.key) {
                EXPECT_NE(d.right, lr.right) << "LibRaw agrees now: the deviation goes";
                libRawRight = d.right;
            }
        EXPECT_EQ(ours.right, libRawRight) << camera->model;
        EXPECT_EQ(ours.bottom, lr.bottom) << camera->model;
        // The row is what the reader applied.
        EXPECT_EQ(ours.top, std::max(0, row.top));
        EXPECT_EQ(ours.left, std::max(0, row.left));
        EXPECT_EQ(ours.right, std::max(0, row.right));
        EXPECT_EQ(ours.bottom, std::max(0, row.bottom));
    }
    // Every camera's two keys are rows of the table.
    for (const Camera& c : kCameras) {
        int found = 0;
        for (const PefFileStruct::ModelMargin& row : rows)
            found += row.key == c.id || row.key == ModelKey(QString::fromLatin1(c.model));
        EXPECT_EQ(found, 2) << c.model;
    }
}
