// The development record: node order, presence rules, replacement.

#include "document/fileformat/raw/CameraSensor.h"

#include <gtest/gtest.h>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;

namespace {
// Keeps stored order and duplicates, so comparing the whole vector fails on a missing, extra or
// misplaced node, and a count can reveal a node written twice.
std::vector<std::string> names(const PContainerNode& c)
{
    std::vector<std::string> n;
    for (int i = 0; i < c.DataNodeCount(); ++i)
        n.push_back(c.GetDataNode(i).GetName().toStdString());
    return n;
}
} // namespace

TEST(RawRecord, NodesInOrderAndByRule)
{
    CameraSensor s;
    s.MosaicType = 5;
    s.CFAPattern = QByteArray(16, 1);
    s.CFARepeatRows = 2;
    s.CFARepeatCols = 2;
    s.TintAsShot = -12;
    s.ColorTempAsShot = 50000;
    s.DefaultCropOrigin = {8};          // one entry: left out
    s.DefaultCropSize = {100, 80, 7};   // the first two
    s.CameraToPCS.MakeUnit(3, 3);
    // Set although the brief record must not carry it: its absence from the list below then comes
    // from the false flag, not from an empty matrix.
    s.ColorMatrix1.MakeUnit(3, 3);
    PContainerNode root;
    s.SetRawMetaData(root, false);
    const PContainerNode record = root.FindContainer("TMP/FILTER_Raw");
    // The names left out matter as much as those listed. WhiteBalance3 is expected only in the
    // second record, which sets FourColor, and DefaultCropOrigin drops out for its single entry
    // while DefaultCropSize stays.
    const std::vector<std::string> brief = {
        "Type", "Orientation", "BitsPerSample", "WhiteBalance0", "WhiteBalance1", "WhiteBalance2", "ExposureTime",
        "ColorTempAsShot", "TintAsShot", "ISO", "FocalLength", "ApertureValue", "FNumber", "Make", "Model",
        "DefaultScaleH", "DefaultScaleV", "MosaicType", "CFAPattern", "CFARepeatPatternDIM", "DefaultCropSize",
        "CameraToPCS_Size", "CameraToPCS"};
    EXPECT_EQ(names(record), brief);
    EXPECT_EQ(record.GetDataNode(QByteArray("Type")).GetStringValue(0),
              QStringLiteral("Nuvel::Document::Filters::PostProcessing"));
    EXPECT_EQ(record.GetDataNode(QByteArray("TintAsShot")).GetIntValue(0), -12);
    EXPECT_EQ(record.GetDataNode(QByteArray("ColorTempAsShot")).GetIntValue(0), 50000);
    EXPECT_EQ(record.GetDataNode(QByteArray("CFAPattern")).GetByteArrayValue(0).size(), 16);
    EXPECT_EQ(record.GetDataNode(QByteArray("CFARepeatPatternDIM")).ValueCount(), 2);
    EXPECT_EQ(record.GetDataNode(QByteArray("DefaultCropSize")).GetUIntValue(1), 80u);
    EXPECT_EQ(record.GetDataNode(QByteArray("CameraToPCS")).ValueCount(), 9);
    // Index 4 is the centre of the 3 x 3 matrix (1 * 3 + 1), so it reads 1.0 from a unit matrix
    // whether the values run by rows or by columns.
    EXPECT_EQ(record.GetDataNode(QByteArray("CameraToPCS")).GetDoubleValue(4), 1.0);

    // Full, four colours, linear: the development nodes, no pattern; an
    // empty tone curve is written without values. A second call replaces.
    CameraSensor f;
    f.FourColor = true;
    f.LensInfo = {24.0f, 70.0f, 2.8f, 2.8f};
    f.ShutterCount = 1234;
    f.ColorMatrix1.MakeUnit(3, 3);
    // Writes into the same root as the brief record, so nodes from that earlier call are still
    // present when this one runs.
    f.SetRawMetaData(root, true);
    // Changed between the two calls so that the checks can tell them apart: a count of 1 shows
    // that the node was not appended again, and 800 shows that the later value won.
    f.ISO = 800;
    f.SetRawMetaData(root, true);
    const PContainerNode again = root.FindContainer("TMP/FILTER_Raw");
    const std::vector<std::string> n = names(again);
    EXPECT_EQ(std::count(n.begin(), n.end(), "ISO"), 1);
    EXPECT_EQ(again.GetDataNode(QByteArray("ISO")).GetUIntValue(0), 800u);
    for (const char* name : {"WhiteBalance3", "LensInfo", "ShutterCount", "ToneCurve", "ColorMatrix1", "Temperature1",
                             "Temperature2", "ColorTempAuto", "TintAuto"})
        EXPECT_TRUE(again.HasDataNode(QByteArray(name))) << name;
    EXPECT_EQ(again.GetDataNode(QByteArray("ToneCurve")).ValueCount(), 0);
    EXPECT_EQ(again.GetDataNode(QByteArray("LensInfo")).ValueCount(), 4);
    // ColorMatrix2 was never filled, so even the full record omits it, unlike ToneCurve, which is
    // present with no values.
    EXPECT_FALSE(again.HasDataNode(QByteArray("ColorMatrix2")));
    // The first call's pattern nodes stay (only same-named nodes are replaced).
    EXPECT_TRUE(again.HasDataNode(QByteArray("CFAPattern")));
}
