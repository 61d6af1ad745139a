// The CRW reader's sensor borders by model against LibRaw's (0.20, the
// library of libraw-dev, linked into this test program alone) on the real
// camera files of the models the tests hold (the Canon PowerShot G2 and
// S40, CC0). LibRaw takes its crop from its own table by the stored size.
#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/CrwTables.h"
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

// The rows of models of which no real file is at hand (the PowerShot S30,
// G3, S45, G5, S50, Pro1, S70, S60, G6, Pro90 IS and G1, the EOS D30, by
// exiftool's names of their model ids): LibRaw keys its
// crop on the stored size and ours works on the borders the file states,
// so no generated file stands for the camera's own.
const std::uint32_t kNoFile[] = {0x01120000, 0x01140000, 0x01190000, 0x01210000, 0x01290000, 0x01310000,
                                 0x01370000, 0x01380000, 0x01390000, 0x01400000, 0x03010000, 0x04040000};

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
    // Every row is compared or listed without a file, and not both.
    for (const Crw::SensorBorderRow& row : rows) {
        const bool withFile = std::find(compared.begin(), compared.end(), row.modelId) != compared.end();
        const bool listed = std::find(std::begin(kNoFile), std::end(kNoFile), row.modelId) != std::end(kNoFile);
        EXPECT_NE(withFile, listed) << std::hex << row.modelId;
    }
}
