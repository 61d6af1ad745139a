// Developed RW2 and SRW files against dcraw on the same files: a
// photograph with grey patches seen by a camera of the file's model (the
// reader's daylight matrix of that model, the camera's as-shot white)
// through the file's pattern, written by the tests' generator in each
// codec and loaded through the format manager. The kept linear picture
// against `dcraw -w -q 3 -4 -o 1` after one gain on green: median
// CIEDE2000 of 4 x 4 box averages at most 2, the grey patches neutral and
// within 1 % of full scale of dcraw's, and the demosaicing within 1 dB of
// dcraw's against the scene itself.

#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/rw2/Rw2FileStruct.h"
#include "document/fileformat/formats/srw/SrwFileStruct.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include <QBuffer>

#include <cmath>
#include <cstdio>
#include <memory>

namespace Rw2SrwDevelopTests {

using namespace CameraRawTests;
using CameraRawTesting::Rw2Options;
using CameraRawTesting::SrwOptions;
using CameraRawTesting::WriteRw2;
using CameraRawTesting::WriteSrw;

namespace {

// The stored size of every file: whole blocks of the Panasonic codec
// (rows of 32 groups of 14 samples, 32 rows a block).
const int kWidth = 448, kHeight = 288;

// Grey patches of the scene (linear sRGB level), black first: a black
// patch lets a reader without a stored black level find it. They lie
// inside the active area of every model below (NX3000: left 92, top 38).
struct Patch {
    int x, y, size;
    double grey;
};
const Patch kPatches[] = {{104, 48, 32, 0.0}, {144, 48, 32, 0.05}, {184, 48, 32, 0.18}, {224, 48, 32, 0.45},
                          {264, 48, 32, 0.8}};

// The photograph, cut to the stored size, with the grey patches.
Rgb scene()
{
    Rgb p = cropTo(photo(), kWidth, kHeight);
    for (const Patch& g : kPatches)
        for (int y = g.y; y < g.y + g.size; ++y)
            for (int x = g.x; x < g.x + g.size; ++x)
                for (int c = 0; c < 3; ++c)
                    p.v[(std::size_t(y) * kWidth + x) * 3 + c] = g.grey;
    return p;
}

// A camera with an XYZ-to-camera matrix at D65: what it records of a
// linear sRGB colour, scaled so that white gives 1 in its largest colour.
struct Camera {
    double cm[9];
    double neutral[3]; // of white, largest 1
    double top = 1;
    explicit Camera(const MatrixDynamic<double>& m)
    {
        for (int i = 0; i < 9; ++i)
            cm[i] = m.data[i];
        const double one[3] = {1, 1, 1};
        raw(one, neutral);
        top = std::max({neutral[0], neutral[1], neutral[2]});
        for (double& n : neutral)
            n /= top;
    }
    void raw(const double* rgb, double* out) const
    {
        static const double toXYZ[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
        double xyz[3];
        for (int i = 0; i < 3; ++i)
            xyz[i] = toXYZ[3 * i] * rgb[0] + toXYZ[3 * i + 1] * rgb[1] + toXYZ[3 * i + 2] * rgb[2];
        for (int i = 0; i < 3; ++i)
            out[i] = (cm[3 * i] * xyz[0] + cm[3 * i + 1] * xyz[1] + cm[3 * i + 2] * xyz[2]) / top;
    }
};

// The scene through a 2 x 2 pattern (colour of stored site x, y: pattern[(y
// & 1) * 2 + (x & 1)]): black of the site's colour plus 0.85 of `range` at
// the camera's white.
std::vector<unsigned short> shoot(const Rgb& p, const Camera& cam, const char* pattern, const unsigned* black,
                                  double range)
{
    std::vector<unsigned short> s(std::size_t(p.width) * std::size_t(p.height));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            double c[3];
            cam.raw(&p.v[(std::size_t(y) * p.width + x) * 3], c);
            const int k = pattern[(y & 1) * 2 + (x & 1)] - '0';
            const double v = std::min(std::max(c[k] * 0.85, 0.0), 1.0);
            s[std::size_t(y) * p.width + x] = static_cast<unsigned short>(std::lround(black[k] + v * range));
        }
    return s;
}

// Our development through the format manager: the kept linear picture.
struct Developed {
    bool ok = false;
    Rgb linear;
    QString format;
};

Developed developOurs(const QString& path)
{
    Developed d;
    FileFormatManager manager(false, false, true, true, false);
    manager.SetSilentMode(true);
    manager.SetLoadingCapabilities(LoadCapabilities(lcRawProcessing));
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    if (!manager.LoadPlane(path, plane, metadata, nullptr, nullptr))
        return d;
    const QVariant kept = metadata->GetSection("/TMP/FILTER_Raw")->GetValue("rawData");
    if (!kept.canConvert<PixelPlane>())
        return d;
    d.linear = fromPlane(kept.value<PixelPlane>());
    d.format = metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString();
    d.ok = d.linear.width == plane.width() && d.linear.height == plane.height();
    return d;
}

Rgb cropAt(const Rgb& p, int left, int top, int w, int h)
{
    Rgb r;
    r.width = w;
    r.height = h;
    for (int y = top; y < top + h; ++y)
        for (int x = left * 3; x < (left + w) * 3; ++x)
            r.v.push_back(p.v[std::size_t(y) * p.width * 3 + x]);
    return r;
}

// Mean of each channel over a patch (stored coordinates; the picture's
// origin at left, top), its edges left out.
void patchMean(const Rgb& p, const Patch& g, int left, int top, double* mean)
{
    const int m = 4;
    mean[0] = mean[1] = mean[2] = 0;
    ASSERT_TRUE(g.x - left >= 0 && g.y - top >= 0 && g.x + g.size - left <= p.width &&
                g.y + g.size - top <= p.height);
    int n = 0;
    for (int y = g.y + m - top; y < g.y + g.size - m - top; ++y)
        for (int x = g.x + m - left; x < g.x + g.size - m - left; ++x, ++n)
            for (int c = 0; c < 3; ++c)
                mean[c] += p.at(x, y, c);
    for (int c = 0; c < 3; ++c)
        mean[c] /= n;
}

// Ours against dcraw's development of the same file (`extra`: arguments
// before the file; dcraw's picture starts at the stored origin, ours, the
// active area, at left, top): median CIEDE2000 after a gain on green, the
// grey patches, and the demosaicing against the scene itself.
void compareWithDcraw(const char* name, const char* format, const QString& path, const QStringList& extra,
                      int left, int top)
{
    Developed ours = developOurs(path);
    ASSERT_TRUE(ours.ok) << name;
    EXPECT_EQ(ours.format, QString(format)) << name;
    bool ok = false;
    const QStringList args =
        QStringList{"-w", "-q", "3", "-4", "-o", "1", "-t", "0"} + extra + QStringList{"-c", path};
    const Rgb full = fromPpm(parsePnm(runTool(kDcraw, args, &ok)));
    ASSERT_TRUE(ok) << name;
    ASSERT_LE(left + ours.linear.width, full.width) << name;
    ASSERT_LE(top + ours.linear.height, full.height) << name;
    Rgb theirs = cropAt(full, left, top, ours.linear.width, ours.linear.height);
    fitGreen(ours.linear, theirs);
    const double median = medianDeltaE(ours.linear, theirs);
    EXPECT_LE(median, 2.0) << name;
    double worst = 0;
    for (const Patch& g : kPatches) {
        double a[3], b[3];
        patchMean(ours.linear, g, left, top, a);
        patchMean(theirs, g, left, top, b);
        for (int c = 0; c < 3; ++c) {
            // Within 1 % of full scale of dcraw's.
            EXPECT_NEAR(a[c], b[c], 0.01) << name << ", grey " << g.grey << ", channel " << c;
            // Neutral: each colour within 1 % of green, and within 0.1 % of
            // full scale below a tenth of it (the samples of a uniform patch
            // round alike: a few dozen levels above black, 12-bit rounding
            // alone moves a colour by up to 1 %).
            EXPECT_NEAR(a[c], a[1], 0.01 * std::max(a[1], 0.1))
                << name << ", grey " << g.grey << ", channel " << c;
            worst = std::max(worst, std::fabs(a[c] - b[c]));
        }
    }
    // The demosaicing: within 1 dB of dcraw's AHD against the scene.
    const Rgb truth = cropAt(scene(), left, top, ours.linear.width, ours.linear.height);
    fitGreen(ours.linear, truth);
    fitGreen(theirs, truth);
    const double pOurs = psnr(ours.linear, truth), pDcraw = psnr(theirs, truth);
    EXPECT_GE(pOurs, pDcraw - 1.0) << name;
    std::printf("%s %s: median dE2000 %.3f vs dcraw -w -q 3 -4 -o 1; grey patches within %.4f of dcraw's; "
                "PSNR ours %.2f, dcraw %.2f\n",
                format, name, median, worst, pOurs, pDcraw);
}

// The reader's XYZ-to-camera matrix at D65 for the model of a file, and
// where its active area lies.
struct ModelFacts {
    MatrixDynamic<double> matrix;
    int left = 0, top = 0;
};

template <class Struct>
ModelFacts modelFacts(const std::vector<unsigned char>& file)
{
    ModelFacts m;
    QByteArray bytes = Bytes(file);
    QBuffer buffer(&bytes);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    Struct s(&buffer);
    PContainerNode root;
    EXPECT_TRUE(s.ReadMetaData(root));
    s.SetMatrix();
    m.matrix = s.ColorMatrix2;
    m.left = int(s.LeftMargin);
    m.top = int(s.TopMargin);
    return m;
}

} // namespace

// A G1 and a GM1 (their daylight matrices; black 128, 130, 126 stored,
// the camera's 15 added) through R G / G B, 12-bit samples as 16-bit words
// and in the Panasonic block codec; the white-balance levels are the
// camera's white. The G1's active area is cut by our model table (right
// 42); the GM1 has no model margins, so the file's borders cut it, at odd
// offsets (dcraw takes no borders: its picture starts at the stored
// origin, to ImageWidth + LeftBorder, ImageHeight + 12).
TEST(Rw2Reader, DevelopedLikeDcraw)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const Rgb p = scene();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    struct {
        const char* name;
        const char* model;
        int compression, compressionParam, bits; // dcraw takes 16-bit words only as 16 bits
        int top, left, width, height;            // the borders' entries (-1: the sensor size)
    } cases[] = {{"16-bit words", "DMC-G1", 1, -1, 16, 0, 0, -1, -1},
                 {"blocks split at 0x2008", "DMC-G1", 34316, 4, 12, 0, 0, -1, -1},
                 {"blocks split at 0x2008, borders 3, 1", "DMC-GM1", 34316, 4, 12, 1, 3, 440, 270}};
    int k = 0;
    for (const auto& c : cases) {
        Rw2Options o;
        o.model = c.model;
        o.width = kWidth;
        o.height = kHeight;
        o.compression = c.compression;
        o.compressionParam = c.compressionParam;
        o.bits = c.bits;
        o.topBorder = c.top;
        o.leftBorder = c.left;
        o.imageWidth = c.width;
        o.imageHeight = c.height;
        o.filters = 1;
        o.black = {128, 130, 126};
        std::vector<unsigned short> flat(std::size_t(kWidth) * kHeight, 1000);
        const ModelFacts m = modelFacts<Rw2FileStruct>(WriteRw2(flat, o));
        const Camera cam(m.matrix);
        o.wb = {unsigned(std::lround(256 * cam.neutral[1] / cam.neutral[0])), 256,
                unsigned(std::lround(256 * cam.neutral[1] / cam.neutral[2]))};
        const unsigned black[3] = {128 + 15, 130 + 15, 126 + 15};
        std::vector<unsigned short> s = shoot(p, cam, "0112", black, 4095 - 256);
        const QString path = WriteFile(dir->path(), QString("photo-%1.rw2").arg(++k), WriteRw2(s, o));
        compareWithDcraw(c.name, "RW2", path, {}, m.left, m.top);
    }
}

// Cameras of four models (their daylight matrices) through G R / B G with
// black 128 (not stored: found on the black patch), one codec each; the
// maker note's white-balance levels, less their black, are the camera's
// white.
TEST(SrwReader, DevelopedLikeDcraw)
{
    ASSERT_TRUE(toolsPresent({kDcraw}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const Rgb p = scene();
    struct {
        const char* name;
        const char* model;
        int compression, bits;
        bool rowTable, zeroTable;
    } cases[] = {{"packed 12-bit", "NX100", 32770, 12, false, false},
                 {"block codec with the row table", "NX300", 32770, 12, true, false},
                 {"Huffman codec", "NX3000", 32772, 12, false, true},
                 {"second block codec", "NX1", 32773, 14, false, true}};
    int k = 0;
    for (const auto& c : cases) {
        SrwOptions o;
        o.model = c.model;
        o.width = kWidth;
        o.height = kHeight;
        o.compression = c.compression;
        o.bits = c.bits;
        o.rowTable = c.rowTable;
        o.zeroTable = c.zeroTable;
        o.cfa = {1, 0, 2, 1};
        const std::vector<unsigned short> flat(std::size_t(kWidth) * kHeight, 1000);
        const ModelFacts m = modelFacts<SrwFileStruct>(WriteSrw(flat, o));
        const Camera cam(m.matrix);
        const unsigned b = 128;
        o.wbLevels = {b + unsigned(std::lround(1024 * cam.neutral[1] / cam.neutral[0])), b + 1024, b + 1024,
                      b + unsigned(std::lround(1024 * cam.neutral[1] / cam.neutral[2]))};
        o.wbBlack = {b, b, b, b};
        const unsigned black[3] = {b, b, b};
        const std::vector<unsigned short> s = shoot(p, cam, "1021", black, double((1 << c.bits) - 1 - 2 * b));
        const QString path = WriteFile(dir->path(), QString("photo-%1.srw").arg(++k), WriteSrw(s, o));
        // dcraw takes no black level from these files: it is given the
        // scene's, which ours finds on the black patch.
        compareWithDcraw(c.name, "SRW", path, {"-k", QString::number(b)}, m.left, m.top);
    }
}

} // namespace Rw2SrwDevelopTests
