// Rows of the camera development that a one-line slip would change
// unseen: the colour matrices of the four-colour Canon cameras taken row
// for row from the camera table, the rows above a CR2 crop joining the
// measured black only when the black mask starts above the crop, and a CRW
// MeasuredEV record read as the floating-point number it stores (against
// exiftool).

#include "document/fileformat/formats/cr2/FileFormatCr2.h"
#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/CrwTables.h"
#include "document/fileformat/formats/tests/Cr2Writer.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/CameraSensor.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace CameraDevelopRowsTests {

using namespace FormatTests;
using namespace Nuvel::Document::FileFormat;

// Every cell of both matrices a four-colour camera (and a three-colour one
// beside them) develops with is its table entry's cell of the same row:
// row r of the table is the sensor's colour r (green, cyan, magenta,
// yellow), column c the XYZ component. A three-colour sensor meeting a
// four-row entry keeps its first three rows.
TEST(CameraDevelopRows, FourColourMatricesAreTakenRowForRow)
{
    const struct {
        const char* name;
        std::uint32_t key;
        unsigned planes;
    } cameras[] = {
        {"PowerShot Pro90 IS", 0x03010000, 4},
        {"PowerShot G1", 0x04040000, 4},
        {"PowerShot Pro70", ModelKey(QStringLiteral("Canon PowerShot Pro70")), 4},
        {"PowerShot G1 as three colours", 0x04040000, 3},
        {"PowerShot G2", 0x01100000, 3},
    };
    for (const auto& cam : cameras) {
        SCOPED_TRACE(cam.name);
        const Crw::ColourMatrices table = Crw::MatricesOf(cam.key);
        ASSERT_GE(table.rows, int(cam.planes == 4 ? 4 : 3));
        QByteArray heap("II\x1a\0\0\0HEAPCCDR", 14);
        heap.append(QByteArray(20, '\0'));
        QBuffer b(&heap);
        b.open(QIODevice::ReadOnly);
        CrwFileStruct crw(&b);
        crw.ModelId = cam.key;
        crw.ColorPlanes = cam.planes;
        crw.SetMatrix();
        ASSERT_EQ(crw.ColorMatrix1.height, int(cam.planes));
        ASSERT_EQ(crw.ColorMatrix1.width, 3);
        const double* second = table.second ? table.second : table.first;
        for (int r = 0; r < int(cam.planes); ++r)
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(crw.ColorMatrix1(c, r), table.first[3 * r + c]) << "row " << r << " column " << c;
                EXPECT_EQ(crw.ColorMatrix2(c, r), second[3 * r + c]) << "row " << r << " column " << c;
            }
    }
    // The table's rows differ from one another (a row taken for its
    // neighbour changes the matrix).
    for (const std::uint32_t key : {0x03010000u, 0x04040000u}) {
        const Crw::ColourMatrices table = Crw::MatricesOf(key);
        for (int r = 0; r + 1 < table.rows; ++r)
            EXPECT_NE(table.first[3 * r], table.first[3 * (r + 1)]);
    }
}

namespace {

// A 40D CR2 (the writer's 256 x 168 sensor, crop from column 40 and row
// 12, black mask columns 2 to 36) of a black of 1024 with a little noise
// and a gradient in the crop; the rows above the crop hold `above`.
std::vector<unsigned char> cr2WithRowsAbove(unsigned above, int maskTop)
{
    Cr2Testing::Cr2Options o;
    o.maskTop = maskTop;
    // (A model of no border corrections: the crop is SensorInfo's.)
    o.modelId = 0x80000001;
    o.model = "Canon EOS Test";
    std::vector<std::uint16_t> s(std::size_t(o.rawWidth) * std::size_t(o.rawHeight));
    for (int y = 0; y < o.rawHeight; ++y)
        for (int x = 0; x < o.rawWidth; ++x) {
            std::uint16_t v = std::uint16_t(1024 + (x * 7 + y * 3) % 5);
            if (x >= o.leftBorder && y >= o.topBorder)
                v = std::uint16_t(v + 40 * (x - o.leftBorder) + 20 * (y - o.topBorder));
            if (y < o.topBorder)
                v = std::uint16_t(above);
            s[std::size_t(y) * std::size_t(o.rawWidth) + std::size_t(x)] = v;
        }
    return Cr2Testing::Cr2Writer::write(s, o);
}

} // namespace

// The measured black takes the mask's rows: with the mask's top at the
// crop's top (the writer's 12, as 40D files give it), the rows above the
// crop are no part of it, whatever they hold: the picture of bright rows
// there is the picture of black ones. With the mask's top one row higher
// (11) and at 2, those rows join the black: bright ones change the
// picture.
TEST(CameraDevelopRows, Cr2RowsAboveTheCropJoinTheBlackOnlyBelowTheMaskTop)
{
    const struct {
        int maskTop;
        bool rowsJoin;
    } cases[] = {{12, false}, {11, true}, {2, true}, {13, false}, {14, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maskTop);
        QString error;
        const std::vector<std::uint8_t> dark = developedBytes<FileFormatCr2>(cr2WithRowsAbove(1024, c.maskTop), &error);
        ASSERT_FALSE(dark.empty()) << error.toStdString();
        const std::vector<std::uint8_t> bright =
            developedBytes<FileFormatCr2>(cr2WithRowsAbove(9000, c.maskTop), &error);
        ASSERT_FALSE(bright.empty()) << error.toStdString();
        EXPECT_EQ(dark != bright, c.rowsJoin);
    }
}

// The heap record 0x1814 (MeasuredEV) is a 32-bit float: read as one
// (type 11) from the G2's file, its value is exiftool's less the 5 exiftool
// adds to it (its MeasuredEV is "$val + 5" of the float).
TEST(CameraDevelopRows, CrwMeasuredEvIsAFloatAsExiftoolReadsIt)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    EXPECT_EQ(Crw::RecordType(0x1814), 11);
    EXPECT_EQ(Crw::RecordType(0x1814 | 0x4000), 11);
    const QString path = QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW");
    bool ok = false;
    const QString theirs =
        QString::fromUtf8(runTool(kExiftool, {"-n", "-s3", "-CanonRaw:MeasuredEV", path}, &ok)).trimmed();
    ASSERT_TRUE(ok);
    ASSERT_FALSE(theirs.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    CrwFileStruct crw(&f);
    PContainerNode root;
    ASSERT_TRUE(crw.ReadMetaData(root));
    PDataNode found;
    bool seen = false;
    std::function<void(const PContainerNode&)> look = [&](const PContainerNode& c) {
        if (c.HasDataNode("MeasuredEV")) {
            found = c.GetDataNode("MeasuredEV");
            seen = true;
        }
        for (int i = 0; i < c.SubContainerCount(); ++i)
            look(c.GetSubContainer(i));
    };
    look(root);
    ASSERT_TRUE(seen);
    EXPECT_EQ(found.GetAttribute("Type").toInt(), 11);
    EXPECT_DOUBLE_EQ(found.GetDoubleValue(0) + 5.0, theirs.toDouble()) << found.GetValue(0).toString().toStdString();
}

} // namespace CameraDevelopRowsTests
