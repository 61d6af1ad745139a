// DNG files of EXR sensors (two samples per pixel on a diagonal layout)
// and six-by-six mosaics: the sensor data sample for sample against the
// generator's mosaic, the development against the photograph the files
// were made from, and the six-by-six demosaic beside dcraw's on the same
// mosaic. (dcraw 9.28 and LibRaw 0.20.2 take a two-sample DNG for a
// 2 x 2 mosaic of one sample per pixel, so for the sensor data the
// generator's own mosaic is the reference.)

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngWriter;

// Helpers and tests in a namespace of their own: batched builds compile
// this file together with others that have helpers of the same names.
namespace DngExrTests {

const char* const kDcraw = "/usr/bin/dcraw";

double decode8(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double encode(double v)
{
    v = std::min(std::max(v, 0.0), 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

struct Rgb {
    int w = 0, h = 0;
    std::vector<double> v; // linear, interleaved
    double& at(int x, int y, int c) { return v[(std::size_t(y) * w + x) * 3 + c]; }
    double at(int x, int y, int c) const { return v[(std::size_t(y) * w + x) * 3 + c]; }
};

Rgb make(int w, int h)
{
    Rgb r;
    r.w = w;
    r.h = h;
    r.v.assign(std::size_t(w) * h * 3, 0.0);
    return r;
}

// Chelsea the cat (CC0, see data/dng/SOURCES.md), in linear light.
Rgb photo()
{
    QImage image(QStringLiteral(CORVANTA_TEST_DATA "/dng/chelsea.png"));
    image = image.convertToFormat(QImage::Format_RGB888);
    Rgb r = make(image.width(), image.height());
    for (int y = 0; y < r.h; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < r.w * 3; ++x)
            r.v[std::size_t(y) * r.w * 3 + x] = decode8(line[x]);
    }
    return r;
}

double bilinear(const Rgb& p, double x, double y, int c)
{
    const int x0 = std::min(int(x), p.w - 2), y0 = std::min(int(y), p.h - 2);
    const double fx = x - x0, fy = y - y0;
    return (1 - fy) * ((1 - fx) * p.at(x0, y0, c) + fx * p.at(x0 + 1, y0, c)) +
           fy * ((1 - fx) * p.at(x0, y0 + 1, c) + fx * p.at(x0 + 1, y0 + 1, c));
}

// The photograph on a diagonal sensor: site (j, q) at j, 2q + (j mod 2)
// half rows, a half row being the photograph's pixel over sqrt 2.
Rgb diagonalView(const Rgb& p)
{
    const double s = std::sqrt(2.0);
    const int w = (int((p.w - 1) * s) + 1) & ~3, h = int(((p.h - 1) * s - 1) / 2) + 1;
    Rgb r = make(w, h);
    for (int q = 0; q < h; ++q)
        for (int j = 0; j < w; ++j)
            for (int c = 0; c < 3; ++c)
                r.at(j, q, c) = bilinear(p, j / s, (2 * q + (j & 1)) / s, c);
    return r;
}

// Pairs of columns share a colour; green pairs in a checkerboard (2 x 2
// pattern of the file's pixels: G R / B G).
int exrColour(int x, int y)
{
    static const int p[4] = {1, 0, 2, 1};
    return p[(y & 1) * 2 + ((x >> 1) & 1)];
}

const int kBlack = 600, kWhite = 15000;

// Camera colours are the photograph's linear sRGB: the colour matrix takes
// XYZ (D65) to linear sRGB.
const std::vector<double> kSrgbFromXyz = {3.2406, -1.5372, -0.4986, -0.9689, 1.8758, 0.0415, 0.0557, -0.2040, 1.0570};

std::uint16_t quantise(double v)
{
    return std::uint16_t(std::lround(kBlack + std::min(std::max(v * 0.8, 0.0), 1.0) * (kWhite - kBlack)));
}

PixelPlane planeOf(const Rgb& p)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false), DataStorage::ChannelType_float,
                     ISize(p.w, p.h), PixelPlane::ProfilePtr());
    std::vector<float> v(p.v.begin(), p.v.end());
    DataStorage::setData(plane, plane.rect(), v.data(), unsigned(p.w * 3 * sizeof(float)),
                         DataStorage::PixelFormat(DataStorage::ChannelSet(3, DataStorage::chRed, DataStorage::chGreen,
                                                                          DataStorage::chBlue),
                                                  DataStorage::ChannelType_float));
    return plane;
}

Rgb rgbOf(const PixelPlane& plane)
{
    Rgb r = make(plane.width(), plane.height());
    std::vector<float> v(r.v.size());
    DataStorage::getData(plane, plane.rect(), v.data(), unsigned(r.w * 3 * sizeof(float)),
                         DataStorage::PixelFormat(DataStorage::ChannelSet(3, DataStorage::chRed, DataStorage::chGreen,
                                                                          DataStorage::chBlue),
                                                  DataStorage::ChannelType_float));
    r.v.assign(v.begin(), v.end());
    return r;
}

void fitGain(Rgb& a, const Rgb& truth)
{
    double sa = 0, st = 0;
    for (int y = 0; y < std::min(a.h, truth.h); ++y)
        for (int x = 0; x < std::min(a.w, truth.w); ++x)
            for (int c = 0; c < 3; ++c) {
                sa += a.at(x, y, c);
                st += truth.at(x, y, c);
            }
    for (double& v : a.v)
        v *= st / sa;
}

double psnr(const Rgb& a, const Rgb& truth, int b)
{
    double se = 0;
    std::size_t n = 0;
    for (int y = b; y < std::min(a.h, truth.h) - b; ++y)
        for (int x = b; x < std::min(a.w, truth.w) - b; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = encode(a.at(x, y, c)) - encode(truth.at(x, y, c));
                se += d * d;
                ++n;
            }
    return 10 * std::log10(1.0 / (se / double(n)));
}

// An EXR DNG of the diagonal view: file pixel k of a row holds the samples
// of sites 2k and 2k + 1 (the other way round with a black repeat of 1 x 1).
struct ExrFile {
    DngOptions options;
    std::vector<std::uint16_t> sites; // the whole stored area, site by site
    int siteWidth = 0, height = 0;
};

ExrFile exrFile(const Rgb& view, bool swap)
{
    ExrFile f;
    f.siteWidth = view.w;
    f.height = view.h;
    f.sites.resize(std::size_t(view.w) * view.h);
    for (int y = 0; y < view.h; ++y)
        for (int x = 0; x < view.w; ++x)
            f.sites[std::size_t(y) * view.w + x] = quantise(view.at(x, y, exrColour(x, y)));
    DngOptions& o = f.options;
    o.width = view.w / 2;
    o.height = view.h;
    o.samplesPerPixel = 2;
    o.cfa = {1, 0, 2, 1};
    o.blackLevel = {double(kBlack)};
    o.whiteLevel = kWhite;
    o.colorMatrix1 = kSrgbFromXyz;
    o.asShotNeutral = {1, 1, 1};
    if (swap)
        o.blackRepeatDim = {1, 1};
    return f;
}

std::vector<std::uint16_t> stored(const ExrFile& f, bool swap)
{
    std::vector<std::uint16_t> s(f.sites.size());
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.siteWidth; ++x)
            s[std::size_t(y) * f.siteWidth + (swap ? (x ^ 1) : x)] = f.sites[std::size_t(y) * f.siteWidth + x];
    return s;
}

QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}


TEST(DngExr, ReadsPairsOfSamplesSiteBySite)
{
    const Rgb truth = photo();
    ASSERT_GT(truth.w, 0);
    const Rgb view = diagonalView(truth);
    struct Layout {
        const char* name;
        bool swap;
        int tile, compression;
        int top, left, bottom, right; // margins in pixels of the file
    } layouts[] = {{"strips", false, 0, 1, 3, 5, 2, 4},
                   {"strips, pairs swapped", true, 0, 1, 3, 5, 2, 4},
                   {"tiles, pairs swapped", true, 64, 1, 3, 5, 2, 4},
                   // Whole tiles above and left of the active area: read, not kept.
                   {"small tiles, wide margins", true, 16, 1, 37, 21, 5, 3},
                   {"lossless JPEG tiles", false, 64, 7, 3, 5, 2, 4}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.name);
        ExrFile f = exrFile(view, l.swap);
        DngOptions& o = f.options;
        o.tileWidth = o.tileLength = l.tile;
        o.compression = l.compression;
        if (l.compression == 7) {
            o.bits = 14;
        }
        // Margins of whole file pixels, one black delta per file pixel of
        // the active area and per row; some sites fall below black.
        const int top = l.top, left = l.left, bottom = l.bottom, right = l.right;
        o.activeArea = {top, left, o.height - bottom, o.width - right};
        const int activePixels = o.width - left - right, activeRows = o.height - top - bottom;
        for (int k = 0; k < activePixels; ++k)
            o.blackDeltaH.push_back(double((k % 5) - 2));
        for (int y = 0; y < activeRows; ++y)
            o.blackDeltaV.push_back(double(y % 3));
        for (int x = 0; x < 40; ++x)
            f.sites[std::size_t(top + 1) * f.siteWidth + 2 * left + x] = std::uint16_t(x % 4);
        const QByteArray file = bytesOf(DngWriter::write(stored(f, l.swap), o));

        QBuffer device;
        device.setData(file);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        DngFileStruct dng(&device);
        PContainerNode root;
        ASSERT_TRUE(dng.ReadMetaData(root));
        EXPECT_EQ(dng.MosaicType, 3);
        EXPECT_TRUE(dng.DualSample);
        EXPECT_EQ(dng.SwapSamplePairs, l.swap);
        EXPECT_EQ(dng.Width, unsigned(f.siteWidth));
        EXPECT_FLOAT_EQ(dng.DefaultScaleH, 0.70710677f);
        EXPECT_FLOAT_EQ(dng.DefaultScaleV, 1.4142135f);
        ASSERT_EQ(dng.RawWidth, unsigned(2 * activePixels));
        ASSERT_EQ(dng.RawHeight, unsigned(activeRows));
        PixelPlane plane;
        dng.ReadImage(plane, nullptr);
        ASSERT_EQ(plane.width(), 2 * activePixels);
        ASSERT_EQ(plane.height(), activeRows);
        std::vector<unsigned short> channels[3];
        for (int c = 0; c < 3; ++c) {
            channels[c].resize(std::size_t(plane.width()) * plane.height());
            DataStorage::getData(*plane.channelReadOnly(DataStorage::Channel(DataStorage::chRed + c)), plane.rect(),
                                 channels[c].data(), unsigned(plane.width() * 2));
        }
        for (int y = 0; y < plane.height(); ++y)
            for (int x = 0; x < plane.width(); ++x) {
                const int own = exrColour(x, y);
                const int raw = f.sites[std::size_t(top + y) * f.siteWidth + 2 * left + x];
                const int expected = std::max(0, raw - ((x / 2) % 5 - 2) - (y % 3));
                const std::size_t i = std::size_t(y) * plane.width() + x;
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(channels[c][i], c == own ? expected : 0) << x << "," << y << " channel " << c;
            }
    }
}

TEST(DngExr, DevelopsOntoSquarePixels)
{
    const Rgb truth = photo();
    ASSERT_GT(truth.w, 0);
    const Rgb view = diagonalView(truth);
    ExrFile f = exrFile(view, true);
    const QByteArray file = bytesOf(DngWriter::write(stored(f, true), f.options));
    QBuffer device;
    device.setData(file);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    DngFileStruct dng(&device);
    PContainerNode root;
    ASSERT_TRUE(dng.ReadMetaData(root));
    PixelPlane plane;
    FileFormatDng::DevelopLinear(dng, plane, nullptr);
    // The measured neutral of a photograph in camera colours = linear sRGB.
    ASSERT_EQ(dng.AutoNeutral.size(), 3u);
    ASSERT_EQ(dng.Histograms.size(), 3u);
    EXPECT_EQ(plane.width(), int(float(view.w) * 0.70710677f + 0.5f));
    EXPECT_EQ(plane.height(), int(float(view.h) * 1.4142135f + 0.5f));
    Rgb ours = rgbOf(plane);
    fitGain(ours, truth);
    const double p = psnr(ours, truth, 6);
    EXPECT_GT(p, 28.0);
    std::printf("EXR DNG developed: PSNR %.2f dB against the photograph\n", p);

    // The image information and the reduced development keep the aspect.
    FileFormatDng format;
    device.seek(0);
    ImageInfoStruct info;
    ASSERT_TRUE(format.GetImageInfo(&device, info));
    EXPECT_EQ(info.width, plane.width());
    EXPECT_EQ(info.height, plane.height());
    device.seek(0);
    QImage thumb;
    ASSERT_TRUE(format.LoadThumbnail(&device, thumb, 160, nullptr));
    EXPECT_NEAR(double(thumb.width()) / thumb.height(), double(truth.w) / truth.h, 0.05);
}

TEST(DngExr, RefusesWhatItCannotRead)
{
    const Rgb view = diagonalView(photo());
    // Two samples per pixel of a linear image; an unfolded width beyond 65535.
    for (int k = 0; k < 2; ++k) {
        ExrFile f = exrFile(view, false);
        if (k == 0)
            f.options.overrides[262] = {34892};
        else
            f.options.overrides[256] = {40000};
        const QByteArray file = bytesOf(DngWriter::write(stored(f, false), f.options));
        QBuffer device;
        device.setData(file);
        ASSERT_TRUE(device.open(QIODevice::ReadOnly));
        DngFileStruct dng(&device);
        PContainerNode root;
        EXPECT_THROW(dng.ReadMetaData(root), FileFormatError) << k;
    }
}

namespace {

Rgb fromPpm16(const Pnm& p)
{
    Rgb r = make(p.width, p.height);
    for (std::size_t i = 0; i < r.v.size() && int(2 * i + 1) < p.data.size(); ++i)
        r.v[i] = ((static_cast<unsigned char>(p.data[int(2 * i)]) << 8) | static_cast<unsigned char>(p.data[int(2 * i + 1)])) /
                 65535.0;
    return r;
}

} // namespace

TEST(DngExr, SixBySixBesideDcraw)
{
    // The photograph through an X-Trans pattern, stored as a DNG (6 x 6
    // repeat) for dcraw and demosaiced here from the same samples; both
    // against the photograph.
    ASSERT_TRUE(toolsPresent({kDcraw}));
    const Rgb full = photo();
    ASSERT_GT(full.w, 0);
    const int w = full.w / 6 * 6, h = full.h / 6 * 6;
    static const int xtrans[36] = {1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                   1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1};
    Rgb truth = make(w, h);
    std::vector<std::uint16_t> s(std::size_t(w) * h);
    Rgb m = make(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = xtrans[(y % 6) * 6 + x % 6];
            for (int k = 0; k < 3; ++k)
                truth.at(x, y, k) = full.at(x, y, k) * 0.8;
            s[std::size_t(y) * w + x] = quantise(full.at(x, y, c));
            m.at(x, y, c) = double(s[std::size_t(y) * w + x] - kBlack) / double(kWhite - kBlack);
        }
    DngOptions o;
    o.width = w;
    o.height = h;
    o.cfa.assign(xtrans, xtrans + 36);
    o.cfaDims = {6, 6};
    o.blackLevel = {double(kBlack)};
    o.whiteLevel = kWhite;
    o.colorMatrix1 = kSrgbFromXyz;
    o.asShotNeutral = {1, 1, 1};
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/xtrans.dng";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytesOf(DngWriter::write(s, o)));
    }
    double p[2];
    for (int q : {0, 3}) {
        bool ok = false;
        Rgb theirs = fromPpm16(parsePnm(runTool(kDcraw, {"-c", "-4", "-o", "0", "-w", "-q", QString::number(q), "-t", "0", path}, &ok)));
        ASSERT_TRUE(ok);
        ASSERT_EQ(theirs.w, w);
        ASSERT_EQ(theirs.h, h);
        fitGain(theirs, truth);
        p[q ? 1 : 0] = psnr(theirs, truth, 8);
    }
    QByteArray pattern;
    for (int c : xtrans)
        pattern.append(char(c));
    PixelPlane plane = planeOf(m);
    CameraSensor::FujiDeMosaic6x6(plane, pattern, nullptr);
    Rgb ours = rgbOf(plane);
    fitGain(ours, truth);
    const double pOurs = psnr(ours, truth, 8);
    std::printf("six by six: PSNR ours %.2f dB, dcraw -q 3 %.2f, -q 0 %.2f\n", pOurs, p[1], p[0]);
    // Above dcraw's linear interpolation; its three-pass interpolation is
    // about 2.3 dB better than this two-direction method on this picture.
    EXPECT_GT(pOurs, p[0]);
    EXPECT_GT(pOurs, p[1] - 3.0);
}

TEST(DngExr, OpcodeListTwoMapsEverySite)
{
    // A MapPolynomial over the whole image on the file's one CFA plane
    // reaches every site, in the channel of its pair's colour.
    const Rgb view = diagonalView(photo());
    ExrFile f = exrFile(view, false);
    std::vector<unsigned char> list;
    auto u32 = [&](std::uint32_t v) {
        for (int sh = 24; sh >= 0; sh -= 8)
            list.push_back(static_cast<unsigned char>(v >> sh));
    };
    auto f64 = [&](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, 8);
        u32(std::uint32_t(b >> 32));
        u32(std::uint32_t(b));
    };
    u32(1);          // one opcode
    u32(8);          // MapPolynomial
    u32(0x01030000); // DNG 1.3
    u32(0);
    u32(36 + 8 * 2);
    for (std::uint32_t v : {0u, 0u, 65535u, 65535u, 0u, 1u, 1u, 1u})
        u32(v);
    u32(1);
    f64(0.01);
    f64(0.9);
    f.options.opcodeList2 = list;
    const QByteArray file = bytesOf(DngWriter::write(stored(f, false), f.options));
    QBuffer device;
    device.setData(file);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    DngFileStruct dng(&device);
    PContainerNode root;
    ASSERT_TRUE(dng.ReadMetaData(root));
    ASSERT_EQ(dng.OpcodeList2.size(), 1u);
    PixelPlane plane;
    dng.ReadImage(plane, nullptr);
    dng.Linearize(plane, nullptr);
    const Rgb before = rgbOf(plane);
    dng.ApplyOpcodeList(plane, dng.OpcodeList2, true);
    const Rgb after = rgbOf(plane);
    for (int y = 0; y < before.h; ++y)
        for (int x = 0; x < before.w; ++x)
            for (int c = 0; c < 3; ++c) {
                const double expected = c == exrColour(x, y) ? 0.01 + 0.9 * before.at(x, y, c) : before.at(x, y, c);
                ASSERT_NEAR(after.at(x, y, c), expected, 1e-6) << x << "," << y << " channel " << c;
            }
}

} // namespace DngExrTests
