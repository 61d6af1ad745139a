// The real Canon PowerShot CRW files: sensor data against dcraw and LibRaw
// sample for sample, the developed picture against dcraw's, the camera's
// embedded thumbnails and the .THM it wrote beside the file.

#include "document/fileformat/formats/crw/CrwFileStruct.h"
#include "document/fileformat/formats/crw/FileFormatCRW.h"
#include "document/fileformat/formats/tests/Tools.h"
#include "document/fileformat/raw/RawPlaneVariant.h"
#include "datastorage/ScaleData.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace CrwRealFiles {

using namespace FormatTests;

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

// The steps of the load up to the tone curve; with `daylightOnly` the
// daylight matrix stands for both illuminants (dcraw's one matrix), and a
// `black` of 0 or more replaces the measured black levels.
Rgb developLinear(const QString& path, bool daylightOnly, int black)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    CrwFileStruct crw(&f);
    PContainerNode root;
    EXPECT_TRUE(crw.ReadMetaData(root));
    crw.SetCodec();
    PixelPlane plane;
    crw.ReadImage(plane, nullptr);
    if (black >= 0)
        crw.BlackLevel.assign(3, static_cast<unsigned short>(black));
    crw.BuildLinearizationTable();
    crw.Linearize(plane, nullptr);
    crw.SetMatrix();
    if (daylightOnly)
        crw.ColorMatrix1 = crw.ColorMatrix2;
    crw.PreTransform();
    CameraSensor::SetWhiteBalance(plane, crw.WhiteBalance, nullptr);
    CameraSensor::DeMosaic(plane, crw.CFAPattern, nullptr);
    CameraSensor::Rotate(plane, crw.Orientation);
    CameraSensor::Transform(plane, crw.CameraToPCS);
    return fromPlane(plane);
}

TEST(CrwRealFiles, DevelopedPictureAgreesWithDcraw)
{

    ASSERT_TRUE(toolsPresent({kDcraw}));
    for (const QString& path : {g2(), s40()}) {
        FileFormatCRW format;
        format.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
        QFile f(path);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&f, plane, profile, metadata, &preview, nullptr))
            << format.ErrorText().toStdString();
        ASSERT_EQ(plane.width(), 2312);
        ASSERT_EQ(plane.height(), 1720);
        EXPECT_FALSE(preview.isNull());
        EXPECT_EQ(std::max(preview.width(), preview.height()), 160);
        // The linear picture before the tone curve, kept by the load.
        const QVariant raw = metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
        ASSERT_TRUE(raw.canConvert<PixelPlane>());
        bool ok = false;
        const Rgb theirs = fromPpm(parsePnm(runTool(kDcraw, {"-w", "-q", "3", "-4", "-o", "1", "-c", path}, &ok)));
        ASSERT_TRUE(ok);
        // dcraw has one (daylight) matrix per camera and takes its black
        // level from the masked columns; we blend two matrices by the white
        // point's temperature (the G2 has both, the S40 one) and measure
        // the black as the darkest 1/256 of the picture's samples. The
        // like-for-like comparison takes the daylight matrix and dcraw's
        // black ("darkness" in its verbose output).
        QProcess verbose;
        verbose.start(QString::fromLatin1(kDcraw), {"-v", "-w", "-q", "0", "-4", "-c", path});
        ASSERT_TRUE(verbose.waitForFinished(60000));
        const QRegularExpressionMatch dark =
            QRegularExpression(QStringLiteral("darkness (\\d+)")).match(QString::fromLatin1(verbose.readAllStandardError()));
        ASSERT_TRUE(dark.hasMatch());
        Rgb loaded = fromPlane(raw.value<PixelPlane>());
        Rgb daylight = developLinear(path, true, dark.captured(1).toInt());
        for (Rgb* ours : {&loaded, &daylight}) {
            ASSERT_EQ(theirs.width, ours->width);
            ASSERT_EQ(theirs.height, ours->height);
            fitGreen(*ours, theirs);
        }
        const std::vector<double> d = boxDeltaE(daylight, theirs), l = boxDeltaE(loaded, theirs);
        const double median = d[d.size() / 2], blended = l[l.size() / 2];
        std::printf("%s against dcraw -w -q 3: median dE2000 %.3f (90th percentile %.3f) with the daylight matrix, "
                    "%.3f as loaded (measured black, blended matrices)\n",
                    qPrintable(QFileInfo(path).fileName()), median, d[d.size() * 9 / 10], blended);
        EXPECT_LE(median, 2.0) << path.toStdString();
        EXPECT_LE(blended, 4.0) << path.toStdString();
    }
}

// The RGB bytes of a picture.
std::vector<int> rgbOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    std::vector<int> v;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width() * 3; ++x)
            v.push_back(rgb.constScanLine(y)[x]);
    return v;
}

// djpeg's decoding (at 1/scale) of an embedded JPEG record, as exiftool
// extracts it.
QImage referenceJpeg(const QString& crw, const char* record, int scale, QTemporaryDir& dir)
{
    bool ok = false;
    const QByteArray jpeg = runTool(kExiftool, {"-b", QStringLiteral("-") + record, crw}, &ok);
    EXPECT_TRUE(ok && !jpeg.isEmpty()) << record;
    const QString file = dir.filePath(QStringLiteral("%1.jpg").arg(record));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(jpeg);
    out.close();
    const Pnm p = parsePnm(runTool(kDjpeg, {"-scale", QStringLiteral("1/%1").arg(scale), "-pnm", file}, &ok));
    EXPECT_TRUE(ok && p.channels == 3);
    QImage image(p.width, p.height, QImage::Format_RGB888);
    for (int y = 0; y < p.height; ++y)
        std::memcpy(image.scanLine(y), p.data.constData() + std::size_t(y) * p.width * 3, std::size_t(p.width) * 3);
    return image;
}

TEST(CrwRealFiles, EmbeddedThumbnailsAndTheThmBesideTheFile)
{
    ASSERT_TRUE(toolsPresent({kExiftool, kDjpeg}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    FileFormatCRW format;
    {
        QFile f(g2());
        const std::list<Detail::SizeT<int>> sizes = format.GetThumbnailSizes(&f);
        ASSERT_EQ(sizes.size(), 2u);
        EXPECT_EQ(sizes.front(), Detail::SizeT<int>(160, 120)); // ThumbnailImage
        EXPECT_EQ(sizes.back(), Detail::SizeT<int>(640, 480));  // JpgFromRaw
    }
    // 160 pixels: the embedded thumbnail as it is.
    QImage small;
    {
        QFile f(g2());
        ASSERT_TRUE(format.LoadThumbnail(&f, small, 160, nullptr)) << format.ErrorText().toStdString();
        const QImage reference = referenceJpeg(g2(), "ThumbnailImage", 1, *dir);
        ASSERT_EQ(small.size(), reference.size());
        EXPECT_TRUE(rgbOf(small) == rgbOf(reference));
    }
    // 320 pixels: the large JPEG decoded at 1/2 (1/4 would be 160 wide).
    {
        QFile f(g2());
        QImage image;
        ASSERT_TRUE(format.LoadThumbnail(&f, image, 320, nullptr));
        const QImage reference = referenceJpeg(g2(), "JpgFromRaw", 2, *dir);
        ASSERT_EQ(image.size(), QSize(320, 240));
        EXPECT_TRUE(rgbOf(image) == rgbOf(reference));
    }
    // The camera's .THM holds the same 160 x 120 picture.
    const QImage thm(QStringLiteral(CORVANTA_TEST_DATA "/crw/Canon_PowerShot_G2_CRW_0305.THM"));
    ASSERT_EQ(thm.size(), small.size());
    const std::vector<int> a = rgbOf(small), b = rgbOf(thm);
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    std::printf("G2 thumbnail against the .THM: mean difference %.2f of 255\n", sum / double(a.size()));
    EXPECT_EQ(sum, 0.0);
}

} // namespace CrwRealFiles
