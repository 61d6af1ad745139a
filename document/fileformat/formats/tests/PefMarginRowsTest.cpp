// Every model key of the PEF margin table through the reader: the margins
// its row names, the others kept at 0, and the active area of a 1000 x 800
// raw image from both pairs of margins.

#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>

using namespace FormatTests;
using namespace PefTesting;

namespace {

struct MarginRow {
    unsigned key;
    unsigned top, left, right, bottom;
};

class PefMarginRows : public ::testing::TestWithParam<MarginRow>
{
};

} // namespace

TEST_P(PefMarginRows, MarginsAndActiveArea)
{
    const MarginRow& m = GetParam();
    PefOptions o;
    o.model = "PENTAX TEST";
    o.modelId = int(m.key);
    o.width = 1000;
    o.height = 800;
    o.compression = 1;
    o.bits = 16;
    const std::vector<unsigned char> bytes
        = PefWriter::write(std::vector<std::uint16_t>(std::size_t(o.width) * std::size_t(o.height), 9), o);
    QBuffer buffer;
    buffer.setData(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    buffer.open(QIODevice::ReadOnly);
    PefFileStruct pef(&buffer);
    PContainerNode root;
    ASSERT_TRUE(pef.ReadMetaData(root)) << std::hex << m.key;
    EXPECT_EQ(pef.ModelId, m.key);
    EXPECT_EQ(pef.TopMargin, m.top) << std::hex << m.key;
    EXPECT_EQ(pef.LeftMargin, m.left) << std::hex << m.key;
    EXPECT_EQ(pef.RightMargin, m.right) << std::hex << m.key;
    EXPECT_EQ(pef.BottomMargin, m.bottom) << std::hex << m.key;
    EXPECT_EQ(pef.ActiveWidth, 1000u - m.left - m.right) << std::hex << m.key;
    EXPECT_EQ(pef.ActiveHeight, 800u - m.top - m.bottom) << std::hex << m.key;
}

// The keys below 2^31 (a ModelID entry holds them as written); a key in no
// row, and the neighbours of a row's key, keep every margin at 0.
INSTANTIATE_TEST_SUITE_P(Rows, PefMarginRows,
    ::testing::Values(MarginRow { 0x12AA2, 0, 0, 0, 2 }, MarginRow { 0x4680EE37, 0, 0, 0, 2 },
        MarginRow { 0x12C1E, 0, 0, 40, 8 }, MarginRow { 0x12CFA, 0, 0, 40, 8 },
        MarginRow { 0x12D73, 0, 0, 40, 8 }, MarginRow { 0x26A562DB, 0, 0, 40, 8 },
        MarginRow { 0x424061AA, 0, 0, 40, 8 }, MarginRow { 0x12CD2, 0, 0, 176, 12 },
        MarginRow { 0x12DB8, 2, 0, 52, 12 }, MarginRow { 0x12DFE, 0, 0, 44, 0 },
        MarginRow { 0x12E6C, 0, 0, 44, 0 }, MarginRow { 0x4B788630, 0, 0, 44, 0 },
        MarginRow { 0x12E76, 0, 10, 32, 0 }, MarginRow { 0x4315BB1D, 0, 10, 32, 0 },
        MarginRow { 0x12DB7, 0, 0, 0, 0 }, MarginRow { 0x12DB9, 0, 0, 0, 0 }, MarginRow { 1, 0, 0, 0, 0 }));
