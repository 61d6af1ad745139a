// Cameras whose converted DNG files keep dark or masked borders inside the
// active area: the margins the reader takes off by model name.

#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngWriter;

TEST(DngMargins, KnownModelsLoseTheirBorders)
{
    struct Case {
        std::string make, model;
        std::vector<int> activeArea; // top, left, bottom, right (empty: whole)
        unsigned top, left, right, bottom;
    };
    const Case cases[] = {
        {"PENTAX", "K10D", {}, 0, 0, 0, 0}, // the model text is the whole "Model" tag
        {"PENTAX", "PENTAX K10D", {}, 0, 0, 40, 8},
        {"PENTAX", "PENTAX K10D", {4, 6, 396, 294}, 4, 6, 40, 8},
        {"PENTAX", "pentax k10d", {}, 0, 0, 0, 0},
        {"RICOH", "RICOH GX200", {2, 0, 400, 300}, 2, 0, 82, 0},
        {"SAMSUNG", "NX3000", {}, 38, 92, 28, 20},
        {"Panasonic", "DMC-LX100", {4, 4, 396, 296}, 0, 0, 16, 0},
        {"Canon", "Canon EOS 5DS R", {}, 64, 160, 2, 2},
        {"Canon", "Canon EOS 5DS", {}, 64, 160, 2, 2},
        {"Canon", "Canon PowerShot G7 X", {}, 28, 120, 16, 10},
    };
    for (const Case& c : cases) {
        DngOptions o;
        o.width = 300;
        o.height = 400;
        o.make = c.make;
        o.model = c.model;
        o.activeArea = c.activeArea;
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height, 1000);
        std::vector<unsigned char> file = DngWriter::write(s, o);
        QBuffer buffer;
        buffer.setData(QByteArray(reinterpret_cast<const char*>(file.data()), int(file.size())));
        buffer.open(QIODevice::ReadOnly);
        DngFileStruct dng(&buffer);
        PContainerNode root;
        ASSERT_TRUE(dng.ReadMetaData(root)) << c.model;
        ASSERT_EQ(dng.Model.toStdString(), c.model);
        EXPECT_EQ(dng.TopMargin, c.top) << c.model;
        EXPECT_EQ(dng.LeftMargin, c.left) << c.model;
        EXPECT_EQ(dng.RightMargin, c.right) << c.model;
        EXPECT_EQ(dng.BottomMargin, c.bottom) << c.model;
        EXPECT_EQ(dng.RawWidth, 300u - c.left - c.right) << c.model;
        EXPECT_EQ(dng.RawHeight, 400u - c.top - c.bottom) << c.model;
    }
}

TEST(DngMargins, MarginsThatEatTheImageLeaveNothingToRead)
{
    // A 150 x 100 picture said to come from a camera whose table margins
    // (92 left, 28 right, 38 top, 20 bottom) leave 30 x 42; at 110 wide
    // nothing is left and the reader says no.
    for (int width : {150, 110, 120}) {
        DngOptions o;
        o.width = width;
        o.height = 100;
        o.make = "SAMSUNG";
        o.model = "NX3000";
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height, 1000);
        std::vector<unsigned char> file = DngWriter::write(s, o);
        QBuffer buffer;
        buffer.setData(QByteArray(reinterpret_cast<const char*>(file.data()), int(file.size())));
        buffer.open(QIODevice::ReadOnly);
        DngFileStruct dng(&buffer);
        PContainerNode root;
        EXPECT_EQ(dng.ReadMetaData(root), width > 120) << width;
    }
}
