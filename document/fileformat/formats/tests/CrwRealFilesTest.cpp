// The real Canon PowerShot CRW files: sensor data against dcraw and LibRaw
// sample for sample, the developed picture against dcraw's, the camera's
// embedded thumbnails and the .THM it wrote beside the file.

#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include "datastorage/ScaleData.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>

using namespace FormatTests;

namespace CrwRealFiles {

const char* const kDcraw = "/usr/bin/dcraw";                  // dcraw
const char* const kUnprocessedRaw = "/usr/bin/unprocessed_raw"; // libraw-bin

QString g2()
{
    return QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.CRW");
}
QString s40()
{
    return QStringLiteral(CORVANTA_TEST_DATA "/../../../raw/tests/data/Canon_PowerShot_S40_CRW_0113.CRW");
}

struct Mosaic {
    int width = 0, height = 0;
    unsigned left = 0, top = 0;
    std::vector<std::uint16_t> samples; // the visible window, one sample per site
};

// Our sensor plane before linearization: each site's sample in the channel
// of its colour, the other two 0.
Mosaic decode(const QString& path)
{
    Mosaic m;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    CrwFileStruct crw(&f);
    PContainerNode root;
    EXPECT_TRUE(crw.ReadMetaData(root));
    crw.SetCodec();
    PixelPlane plane;
    crw.ReadImage(plane, nullptr);
    m.width = plane.width();
    m.height = plane.height();
    m.left = crw.LeftMargin;
    m.top = crw.TopMargin;
    const std::vector<std::uint8_t> bytes =
        samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    const std::uint16_t* s = reinterpret_cast<const std::uint16_t*>(bytes.data());
    m.samples.resize(std::size_t(m.width) * m.height);
    for (std::size_t i = 0; i < m.samples.size(); ++i)
        m.samples[i] = std::uint16_t(s[3 * i] + s[3 * i + 1] + s[3 * i + 2]);
    return m;
}

std::vector<std::uint16_t> pnm16(const Pnm& p)
{
    std::vector<std::uint16_t> v;
    for (int i = 0; i + 1 < p.data.size(); i += 2)
        v.push_back(std::uint16_t(static_cast<unsigned char>(p.data[i]) << 8 | static_cast<unsigned char>(p.data[i + 1])));
    return v;
}

} // namespace CrwRealFiles

using namespace CrwRealFiles;

TEST(CrwRealFiles, SensorDataEqualsDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({kDcraw, kUnprocessedRaw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const QString& path : {g2(), s40()}) {
        const Mosaic ours = decode(path);
        ASSERT_EQ(ours.width, 2312);
        ASSERT_EQ(ours.height, 1720);
        bool ok = false;
        const Pnm d = parsePnm(runTool(kDcraw, {"-D", "-4", "-t", "0", "-c", path}, &ok));
        ASSERT_TRUE(ok);
        ASSERT_EQ(d.width, ours.width);
        ASSERT_EQ(d.height, ours.height);
        EXPECT_TRUE(pnm16(d) == ours.samples) << path.toStdString();
        // LibRaw gives the whole stored area: our window lies at the margins.
        const QString copy = dir->filePath(QStringLiteral("raw.crw"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(path, copy));
        runTool(kUnprocessedRaw, {copy}, &ok, dir->path());
        ASSERT_TRUE(ok);
        QFile out(copy + ".pgm");
        ASSERT_TRUE(out.open(QIODevice::ReadOnly));
        const Pnm l = parsePnm(out.readAll());
        const std::vector<std::uint16_t> whole = pnm16(l);
        ASSERT_EQ(l.width, 2376);
        ASSERT_EQ(l.height, 1728);
        std::size_t differ = 0;
        for (int y = 0; y < ours.height; ++y)
            for (int x = 0; x < ours.width; ++x)
                differ += whole[std::size_t(y + int(ours.top)) * l.width + x + ours.left] !=
                          ours.samples[std::size_t(y) * ours.width + x];
        EXPECT_EQ(differ, 0u) << path.toStdString();
    }
}
