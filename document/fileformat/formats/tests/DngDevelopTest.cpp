// Developed DNG files against dcraw on the same generated files, and the
// demosaicing against the ground truth of the photograph they were made
// from; damaged and unsupported files are refused with a clear message.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/DevelopCompare.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/HostConvert.h"
#include "document/fileformat/formats/tests/Tools.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include "colorstorage/QImageBridge.h"

#include <algorithm>
#include <cmath>
#include <random>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngWriter;

namespace {

const char* const kDcrawExe = "/usr/bin/dcraw";

// The photograph seen by a camera with the options' colour matrix (D65)
// through an RGGB pattern, 16-bit storage with black 600 and white 15000.
std::vector<std::uint16_t> mosaicOf(const Rgb& p, DngOptions& o)
{
    static const double toXYZ[9] = {0.4124, 0.3576, 0.1805, 0.2126, 0.7152, 0.0722, 0.0193, 0.1192, 0.9505};
    const double* cm = o.colorMatrix1.data();
    auto camera = [&](const double* rgb, double* out) {
        double xyz[3];
        for (int i = 0; i < 3; ++i)
            xyz[i] = toXYZ[3 * i] * rgb[0] + toXYZ[3 * i + 1] * rgb[1] + toXYZ[3 * i + 2] * rgb[2];
        for (int i = 0; i < 3; ++i)
            out[i] = cm[3 * i] * xyz[0] + cm[3 * i + 1] * xyz[1] + cm[3 * i + 2] * xyz[2];
    };
    const double one[3] = {1, 1, 1};
    double neutral[3];
    camera(one, neutral);
    const double top = *std::max_element(neutral, neutral + 3);
    o.asShotNeutral = {neutral[0] / top, neutral[1] / top, neutral[2] / top};
    o.width = p.width & ~1;
    o.height = p.height & ~1;
    o.blackLevel = {600};
    o.whiteLevel = 15000;
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            double c[3];
            camera(&p.v[(std::size_t(y) * p.width + x) * 3], c);
            const int k = (y & 1) * 2 + (x & 1) == 0 ? 0 : ((y & 1) && (x & 1) ? 2 : 1);
            const double v = std::min(std::max(c[k] / top * 0.85, 0.0), 1.0);
            s[std::size_t(y) * o.width + x] = std::uint16_t(std::lround(600 + v * (15000 - 600)));
        }
    return s;
}

// The file's half-size development (16-bit RGB), every sample.
std::vector<unsigned short> developReduced(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    DngFileStruct dng(&f);
    PContainerNode root;
    EXPECT_TRUE(dng.ReadMetaData(root));
    PixelPlane plane;
    dng.DevelopReduced(plane, nullptr);
    return FormatTests::everyChannel16(plane);
}

Rgb developLinear(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    DngFileStruct dng(&f);
    PContainerNode root;
    EXPECT_TRUE(dng.ReadMetaData(root));
    PixelPlane plane;
    FileFormatDng::DevelopLinear(dng, plane, nullptr);
    return fromPlane(plane);
}

} // namespace

TEST(DngDevelop, AgreesWithDcrawAndTheGroundTruth)
{
    ASSERT_TRUE(toolsPresent({kDcrawExe}));
    const Rgb truthFull = photo();
    ASSERT_GT(truthFull.width, 0);
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (bool lossless : {false, true}) {
        DngOptions o;
        if (lossless) {
            o.compression = 7;
            o.bits = 14;
            o.tileWidth = 128;
            o.tileLength = 128;
        }
        const std::vector<std::uint16_t> s = mosaicOf(truthFull, o);
        const Rgb truth = cropTo(truthFull, o.width, o.height);
        const QString path = dir->path() + (lossless ? "/photo-ljpeg.dng" : "/photo.dng");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const std::vector<unsigned char> bytes = DngWriter::write(s, o);
            f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        }
        Rgb ours = developLinear(path);
        ASSERT_EQ(ours.width, o.width);
        bool ok = false;
        Rgb q3 = fromPpm(parsePnm(runTool(kDcrawExe, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
        ASSERT_TRUE(ok);
        Rgb q0 = fromPpm(parsePnm(runTool(kDcrawExe, {"-w", "-q", "0", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
        ASSERT_TRUE(ok);
        ASSERT_EQ(q3.width, ours.width);
        ASSERT_EQ(q3.height, ours.height);

        Rgb fitted = ours;
        fitGreen(fitted, q3);
        const double median = medianDeltaE(fitted, q3);
        EXPECT_LE(median, 2.0) << (lossless ? "lossless JPEG" : "uncompressed");
        // Ground truth: within 1 dB of dcraw's best, never below bilinear.
        fitGreen(ours, truth);
        fitGreen(q3, truth);
        fitGreen(q0, truth);
        const double pOurs = psnr(ours, truth), p3 = psnr(q3, truth), p0 = psnr(q0, truth);
        EXPECT_GE(pOurs, p3 - 1.0) << pOurs << " vs dcraw -q 3 " << p3;
        EXPECT_GE(pOurs, p0) << pOurs << " vs dcraw -q 0 " << p0;
        std::printf("DNG development (%s): median dE2000 %.3f vs dcraw -q 3; PSNR ours %.2f, dcraw -q 3 %.2f, -q 0 %.2f\n",
                    lossless ? "lossless JPEG tiles" : "uncompressed", median, pOurs, p3, p0);
    }
}

namespace {

// The photograph through the options' pattern (o.cfa, 2 x 2) as mosaicOf
// makes it, each site over its own black: `black` holds one value for
// every site, or four for the sites of the repeat, row by row.
std::vector<std::uint16_t> dngSitesMosaic(const Rgb& p, DngOptions& o, const std::vector<int>& black)
{
    DngOptions rggb = o;
    const std::vector<std::uint16_t> plain = mosaicOf(p, rggb); // red, green / green, blue over 600
    o.asShotNeutral = rggb.asShotNeutral;
    o.width = rggb.width;
    o.height = rggb.height;
    o.whiteLevel = 15000;
    o.blackLevel.assign(black.begin(), black.end());
    if (black.size() == 4)
        o.blackRepeatDim = {2, 2};
    // The scene's value of colour k at (x, y), from the RGGB mosaic's
    // neighbours of that colour (the nearest site of it in the 2 x 2 cell).
    std::vector<std::uint16_t> s(plain.size());
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const int site = (y & 1) * 2 + (x & 1);
            const int code = o.cfa[std::size_t(site)];
            const int cy = y & ~1, cx = x & ~1;
            const int at = code == 0 ? 0 : code == 2 ? 3 : ((y & 1) ? 2 : 1);
            const std::uint16_t v = plain[std::size_t(cy + at / 2) * std::size_t(o.width) + std::size_t(cx + at % 2)];
            s[std::size_t(y) * std::size_t(o.width) + std::size_t(x)] =
                std::uint16_t(v - 600 + black[black.size() == 4 ? std::size_t(site) : 0]);
        }
    return s;
}

} // namespace

// A black level for each site of a 2 x 2 repeat (BlackLevelRepeatDim)
// comes off its own sites, whatever the pattern: the scene over four
// blacks develops as over one (to the rounding of the subtractions), and
// near dcraw's development of the file.
TEST(DngDevelop, EachSiteLosesItsOwnBlack)
{
    ASSERT_TRUE(toolsPresent({kDcrawExe}));
    const Rgb truth = photo();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const struct {
        const char* name;
        std::vector<int> cfa, black;
    } cases[] = {
        {"BGGR, 200 on blue", {2, 1, 1, 0}, {200, 0, 0, 0}},
        {"BGGR, 60 64 66 64", {2, 1, 1, 0}, {60, 64, 66, 64}},
        {"RGGB, the greens apart", {0, 1, 1, 2}, {600, 610, 680, 600}},
        {"GRBG, 900 on blue", {1, 0, 2, 1}, {600, 600, 900, 600}},
        {"GBRG, every site its own", {1, 2, 0, 1}, {610, 620, 630, 640}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions one;
        one.cfa = c.cfa;
        const std::vector<std::uint16_t> s1 = dngSitesMosaic(truth, one, {600});
        DngOptions sites;
        sites.cfa = c.cfa;
        const std::vector<std::uint16_t> s4 = dngSitesMosaic(truth, sites, c.black);
        const QString onePath = dir->path() + "/one.dng", sitesPath = dir->path() + "/sites.dng";
        for (const auto& file : {std::make_pair(onePath, DngWriter::write(s1, one)),
                                 std::make_pair(sitesPath, DngWriter::write(s4, sites))}) {
            QFile f(file.first);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(reinterpret_cast<const char*>(file.second.data()), qint64(file.second.size()));
        }
        const Rgb reference = developLinear(onePath);
        Rgb ours = developLinear(sitesPath);
        ASSERT_EQ(ours.v.size(), reference.v.size());
        double apart = 0;
        for (std::size_t i = 0; i < ours.v.size(); ++i)
            apart = std::max(apart, std::fabs(ours.v[i] - reference.v[i]));
        EXPECT_LE(apart, 1e-6);
        // The half-size development likewise (to one step of its tone
        // curve in a few samples).
        const std::vector<unsigned short> halfOne = developReduced(onePath), halfSites = developReduced(sitesPath);
        ASSERT_EQ(halfSites.size(), halfOne.size());
        ASSERT_FALSE(halfOne.empty());
        std::size_t halfApart = 0;
        for (std::size_t i = 0; i < halfOne.size(); ++i)
            if (std::abs(int(halfSites[i]) - int(halfOne[i])) > 1)
                ++halfApart;
        EXPECT_LE(halfApart, halfOne.size() / 1000);
        bool ok = false;
        Rgb q3 = fromPpm(parsePnm(runTool(kDcrawExe, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", sitesPath}, &ok)));
        ASSERT_TRUE(ok);
        ASSERT_EQ(q3.width, ours.width);
        fitGreen(ours, q3);
        const double median = medianDeltaE(ours, q3);
        EXPECT_LE(median, 2.0);
        std::printf("DNG black per site (%s): median dE2000 %.3f vs dcraw -q 3\n", c.name, median);
    }
}

TEST(DngDevelop, NeutralStaysNeutral)
{
    // A grey scene: every site reads the camera's neutral times 0.4; the
    // developed picture is grey within 1 % in its channels, in ours and in
    // dcraw's rendering.
    ASSERT_TRUE(toolsPresent({kDcrawExe}));
    DngOptions o;
    o.width = 64;
    o.height = 64;
    o.asShotNeutral = {0.45, 1.0, 0.62};
    o.blackLevel = {256};
    o.whiteLevel = 16383;
    o.bits = 14;
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const int k = (y & 1) == 0 ? ((x & 1) == 0 ? 0 : 1) : ((x & 1) == 0 ? 1 : 2);
            s[std::size_t(y) * o.width + x] = std::uint16_t(std::lround(256 + 0.4 * o.asShotNeutral[std::size_t(k)] * (16383 - 256)));
        }
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/grey.dng";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::vector<unsigned char> bytes = DngWriter::write(s, o);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    bool ok = false;
    const Rgb theirs = fromPpm(parsePnm(runTool(kDcrawExe, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
    ASSERT_TRUE(ok);
    for (const Rgb& r : {developLinear(path), theirs})
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const double g = r.at(x, y, 1);
                ASSERT_GT(g, 0.1);
                ASSERT_NEAR(r.at(x, y, 0) / g, 1.0, 0.01) << x << "," << y;
                ASSERT_NEAR(r.at(x, y, 2) / g, 1.0, 0.01) << x << "," << y;
            }
}

TEST(DngDevelop, EightBitBlackLevelAgreesWithDcraw)
{
    // 8-bit samples without a linearization table, black level 16: grey
    // bands from just above black to near white. dcraw takes 16 off each
    // sample and scales what is left; ours must be the same picture up to
    // one gain, so the ratio of the two is the same in every band (a black
    // level taken off on another scale leaves the dark bands too bright).
    ASSERT_TRUE(toolsPresent({kDcrawExe}));
    DngOptions o;
    o.width = 64;
    o.height = 80;
    o.bits = 8;
    o.whiteLevel = 255;
    o.blackLevel = {16};
    o.asShotNeutral = {1.0, 1.0, 1.0};
    const int bands = 10, bandRows = 8;
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
            s[std::size_t(y) * o.width + x] = std::uint16_t(16 + std::lround((y / bandRows + 1) * 0.09 * (255 - 16)));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/eight.dng";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::vector<unsigned char> bytes = DngWriter::write(s, o);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    bool ok = false;
    const Rgb theirs = fromPpm(parsePnm(runTool(kDcrawExe, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
    ASSERT_TRUE(ok);
    const Rgb ours = developLinear(path);
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    std::vector<double> ratios;
    for (int b = 0; b < bands; ++b) {
        const int y = b * bandRows + bandRows / 2;
        const double t = theirs.at(o.width / 2, y, 1);
        ASSERT_GT(t, 0.0) << "band " << b;
        ratios.push_back(ours.at(o.width / 2, y, 1) / t);
    }
    for (int b = 0; b < bands; ++b)
        EXPECT_NEAR(ratios[std::size_t(b)] / ratios.back(), 1.0, 0.02) << "band " << b;
}

TEST(DngDevelop, FusedMosaicPathEqualsTheStepsOneByOne)
{
    // The load develops a colour filter array in one fused pass; it must
    // give exactly what the steps give one after the other.
    for (int black : {0, 700}) {
        DngOptions o;
        o.width = 150;
        o.height = 130;
        o.bits = 14;
        o.whiteLevel = 16000;
        if (black)
            o.blackLevel = {double(black)};
        o.linearization = black ? std::vector<int>{} : std::vector<int>();
        o.asShotNeutral = black ? std::vector<double>{} : std::vector<double>{0.6, 1.0, 0.8};
        o.rowsPerStrip = 32;
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
        std::mt19937 g(9);
        std::uniform_int_distribution<int> v(0, 16383);
        for (auto& e : s)
            e = std::uint16_t(v(g) % 9000 + (&e - s.data()) % 5000);
        const std::vector<unsigned char> bytes = DngWriter::write(s, o);
        QByteArray data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        auto open = [&](QBuffer& b) {
            b.setData(data);
            b.open(QIODevice::ReadOnly);
        };
        QBuffer b1, b2;
        open(b1);
        open(b2);
        DngFileStruct steps(&b1), fused(&b2);
        PContainerNode r1, r2;
        ASSERT_TRUE(steps.ReadMetaData(r1));
        ASSERT_TRUE(fused.ReadMetaData(r2));
        PixelPlane a, b;
        steps.ReadImage(a, nullptr);
        steps.Linearize(a, nullptr);
        steps.FindWhiteLevel(a);
        steps.PreTransform();
        CameraSensor::SetWhiteBalance(a, steps.WhiteBalance, nullptr);
        CameraSensor::DeMosaic(a, steps.CFAPattern, nullptr);
        fused.DevelopMosaic(b, nullptr);
        EXPECT_EQ(steps.AutoNeutral, fused.AutoNeutral);
        EXPECT_EQ(steps.Histograms, fused.Histograms);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(steps.WhiteBalance[k], fused.WhiteBalance[k]);
        const Rgb ra = fromPlane(a), rb = fromPlane(b);
        ASSERT_EQ(ra.v.size(), rb.v.size());
        for (std::size_t i = 0; i < ra.v.size(); ++i)
            ASSERT_EQ(ra.v[i], rb.v[i]) << "black " << black << " sample " << i;
    }
}

TEST(DngDevelop, LoadFinishedInTheDemosaicsPassEqualsTheStepsOneByOne)
{
    // The load finishes a colour filter array (colour transform and tone
    // curve) on each band as it leaves the demosaic, and turns the 16-bit
    // result; it must give exactly what the steps give one after the other
    // on float planes, alpha opaque. A profile's hue and saturation map
    // between them keeps the float steps.
    struct Case {
        const char* name;
        int w, h, orientation;
        std::vector<int> cfa;
        double black;
        bool ljpeg, hueSatMap;
        bool finished;
    };
    const Case cases[] = {
        {"RGGB, strips, black 512", 150, 130, 1, {0, 1, 1, 2}, 512, false, false, true},
        {"BGGR, odd sides, turned (6)", 301, 203, 6, {2, 1, 1, 0}, 0, false, false, true},
        {"GRBG, lossless JPEG tiles, turned (3)", 256, 130, 3, {1, 0, 2, 1}, 600, true, false, true},
        {"GBRG, mirrored and turned (8)", 133, 97, 8, {1, 2, 0, 1}, 100, false, false, true},
        {"RGGB with a hue and saturation map", 120, 90, 1, {0, 1, 1, 2}, 512, false, true, false},
    };
    for (const Case& c : cases) {
        DngOptions o;
        o.width = c.w;
        o.height = c.h;
        o.bits = 16;
        o.whiteLevel = 16383;
        o.orientation = c.orientation;
        o.cfa = c.cfa;
        if (c.black)
            o.blackLevel = {c.black};
        if (c.ljpeg) {
            o.compression = 7;
            o.bits = 14;
            o.tileWidth = 64;
            o.tileLength = 64;
        } else {
            o.rowsPerStrip = 32;
        }
        if (c.hueSatMap) {
            o.mainLongs[50937] = {6, 2, 1}; // ProfileHueSatMapDims
            std::vector<float> map;
            for (int i = 0; i < 12; ++i)
                map.insert(map.end(), {float(i) * 3.0f, 1.0f + 0.05f * float(i), 1.0f - 0.02f * float(i)});
            o.mainFloats[50938] = map; // ProfileHueSatMapData1
        }
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        std::mt19937 g(31);
        std::uniform_int_distribution<int> v(0, 16383);
        for (auto& e : s)
            e = std::uint16_t(v(g) % 12000 + (&e - s.data()) % 4000);
        const std::vector<unsigned char> bytes = DngWriter::write(s, o);
        const QByteArray data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));

        QBuffer b1;
        b1.setData(data);
        b1.open(QIODevice::ReadOnly);
        DngFileStruct steps(&b1);
        PContainerNode r1;
        ASSERT_TRUE(steps.ReadMetaData(r1)) << c.name;
        PixelPlane a;
        steps.ReadImage(a, nullptr);
        steps.Linearize(a, nullptr);
        steps.FindWhiteLevel(a);
        steps.PreTransform();
        CameraSensor::SetWhiteBalance(a, steps.WhiteBalance, nullptr);
        CameraSensor::DeMosaic(a, steps.CFAPattern, nullptr);
        CameraSensor::Rotate(a, steps.Orientation);
        steps.Transform(a);
        if (a.hasChannel(DataStorage::chAlpha))
            a.dropChannel(DataStorage::chAlpha);
        CameraSensor::SetToneCurve(a, steps.ToneCurve, nullptr);
        a.addChannel(DataStorage::chAlpha, DataStorage::ChannelType_u16);
        const unsigned short opaque = 65535;
        a.channelWriteOnly(DataStorage::chAlpha)->fillRect(a.rect(), &opaque);

        QBuffer b2;
        b2.setData(data);
        b2.open(QIODevice::ReadOnly);
        FileFormatDng format;
        PixelPlane loaded;
        PixelPlane::ProfilePtr profile;
        Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&b2, loaded, profile, metadata, nullptr, nullptr))
            << c.name << ": " << format.ErrorText().toStdString();
        ASSERT_EQ(loaded.size(), a.size()) << c.name;
        const std::vector<unsigned short> want = everyChannel16(a), got = everyChannel16(loaded);
        ASSERT_EQ(got.size(), want.size()) << c.name;
        for (std::size_t i = 0; i < want.size(); ++i)
            ASSERT_EQ(got[i], want[i]) << c.name << ": sample " << i;

        // Which pass ran: the finished one gives 16-bit colours, the other
        // DevelopMosaic's floats.
        QBuffer b3;
        b3.setData(data);
        b3.open(QIODevice::ReadOnly);
        DngFileStruct fused(&b3);
        PContainerNode r3;
        ASSERT_TRUE(fused.ReadMetaData(r3));
        PixelPlane f;
        EXPECT_EQ(fused.DevelopMosaicFinished(f, nullptr), c.finished) << c.name;
        EXPECT_EQ(f.channelReadOnly(DataStorage::chRed)->type(),
                  c.finished ? DataStorage::ChannelType_u16 : DataStorage::ChannelType_float)
            << c.name;
    }
}

TEST(DngDevelop, ThumbnailsFromThePreviewOrAHalfSizeDevelopment)
{
    const Rgb truthFull = photo();
    DngOptions o;
    const std::vector<std::uint16_t> s = mosaicOf(truthFull, o);
    o.subIfd = true; // a 16 x 16 grey preview in IFD0
    const std::vector<unsigned char> bytes = DngWriter::write(s, o);
    QBuffer buffer;
    buffer.setData(QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
    buffer.open(QIODevice::ReadOnly);
    FileFormatDng format;
    const std::list<Detail::SizeT<int>> sizes = format.GetThumbnailSizes(&buffer);
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes.front().width, o.width / 2); // the half-size development first
    EXPECT_EQ(sizes.front().height, o.height / 2);
    EXPECT_EQ(sizes.back().width, 16);

    // Small enough: the embedded preview (grey 128).
    QImage small;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, small, 16, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(small.width(), 16);
    // (grey 128 of the default grey profile, shown through the colour engine)
    EXPECT_NEAR(qGray(small.pixel(8, 8)), 128, 12);
    EXPECT_EQ(qRed(small.pixel(8, 8)), qBlue(small.pixel(8, 8)));

    // Larger: developed at half size, like the full development at a glance.
    QImage big;
    ASSERT_TRUE(format.LoadThumbnail(&buffer, big, 160, nullptr)) << format.ErrorText().toStdString();
    EXPECT_EQ(std::max(big.width(), big.height()), 160);
    PixelPlane full;
    PixelPlane::ProfilePtr profile;
    Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata;
    ASSERT_TRUE(format.LoadPlane(&buffer, full, profile, metadata, nullptr, nullptr));
    QImage reference;
    ASSERT_TRUE(DataStorage::ThumbnailToQImage(reference, full, 160));
    ASSERT_EQ(reference.size(), big.size());
    double d[3] = {0, 0, 0};
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x) {
            const QRgb a = big.pixel(x, y), b = reference.pixel(x, y);
            d[0] += qRed(a) - qRed(b);
            d[1] += qGreen(a) - qGreen(b);
            d[2] += qBlue(a) - qBlue(b);
        }
    for (double& v : d)
        EXPECT_LT(std::fabs(v / (big.width() * big.height())), 3.0); // mean within 3 of 255
}

TEST(DngDevelop, OrientationAndPixelAspect)
{
    // The developed size follows the orientation and the default scale,
    // and the image information says the same before any plane is read.
    const struct {
        int orientation;
        std::vector<double> scale; // DefaultScale: empty for none
        int width, height;
    } cases[] = {
        {1, {}, 40, 30}, {3, {}, 40, 30}, {6, {}, 30, 40}, {8, {}, 30, 40},
        {1, {0.5, 1.0}, 20, 30}, {6, {1.0, 2.0}, 60, 40},
    };
    for (const auto& c : cases) {
        DngOptions o;
        o.width = 40;
        o.height = 30;
        o.orientation = c.orientation;
        o.defaultScale = c.scale;
        std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t((i % 40) * 1000 + 5000); // brighter to the right
        const std::vector<unsigned char> bytes = DngWriter::write(s, o);
        QByteArray data(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        FileFormatDng format;
        ImageInfoStruct info;
        ASSERT_TRUE(format.GetImageInfo(&buffer, info)) << format.ErrorText().toStdString();
        EXPECT_EQ(info.width, c.width) << c.orientation;
        EXPECT_EQ(info.height, c.height) << c.orientation;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        Nuvel::Document::shared_ptr<Nuvel::Document::MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) << format.ErrorText().toStdString();
        EXPECT_EQ(plane.width(), c.width) << c.orientation;
        EXPECT_EQ(plane.height(), c.height) << c.orientation;
        if (c.orientation == 3) {
            // Turned half round: the bright side is on the left.
            const Rgb r = fromPlaneU16(plane);
            EXPECT_GT(r.at(2, 15, 1), r.at(37, 15, 1));
        }
    }
}

TEST(DngDevelop, FourColourNeutralStaysNeutral)
{
    // A grey scene on a complementary four-colour sensor: white balance
    // makes the four colours equal, the four-colour demosaicing keeps them
    // equal and the colour transform maps them to grey.
    DngOptions o;
    o.width = 48;
    o.height = 40;
    o.cfa = {1, 4, 3, 5};
    o.colorMatrix1 = {0.2, 0.8, 0.1, -0.3, 0.9, 0.6, 0.7, 0.3, 0.5, 0.5, 0.9, -0.2};
    o.whiteLevel = 16383;
    o.bits = 14;
    // The camera's neutral of D65 (a four-colour camera sees only neutrals
    // its matrix can give), in file order: green, magenta, cyan, yellow.
    const double d65[3] = {0.95047, 1.0, 1.08883};
    double file[4], top = 0;
    for (int i = 0; i < 4; ++i) {
        file[i] = 0;
        for (int j = 0; j < 3; ++j)
            file[i] += o.colorMatrix1[std::size_t(3 * i + j)] * d65[j];
        top = std::max(top, file[i]);
    }
    o.asShotNeutral.clear();
    for (double v : file)
        o.asShotNeutral.push_back(v / top);
    // By plane (green, cyan, magenta, yellow).
    const double neutral[4] = {file[0] / top, file[2] / top, file[1] / top, file[3] / top};
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x) {
            const int k = (y & 1) == 0 ? ((x & 1) == 0 ? 0 : 2) : ((x & 1) == 0 ? 1 : 3);
            s[std::size_t(y) * o.width + x] = std::uint16_t(std::lround(0.4 * neutral[k] * 16383));
        }
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->path() + "/gcmy.dng";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::vector<unsigned char> bytes = DngWriter::write(s, o);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    const Rgb r = developLinear(path);
    ASSERT_EQ(r.width, 48);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const double g = r.at(x, y, 1);
            ASSERT_GT(g, 0.1);
            ASSERT_NEAR(r.at(x, y, 0) / g, 1.0, 0.01) << x << "," << y;
            ASSERT_NEAR(r.at(x, y, 2) / g, 1.0, 0.01) << x << "," << y;
        }
}

namespace {

// The photograph (or a grey ramp when `grey`) as linear levels of an
// RGGB mosaic over the black of each site of a 2 x 2 repeat (`black`: four
// values, or one for every site), for make-dng-table-blacks.py.
std::vector<float> tableLevels(const Rgb& p, int w, int h, const std::vector<int>& black, bool grey, int deltaV = 0)
{
    std::vector<float> levels(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int site = (y & 1) * 2 + (x & 1);
            const int colour = site == 0 ? 0 : site == 3 ? 2 : 1;
            const double v = grey ? 0.1 + 0.8 * double(x) / w : p.at(x, y, colour);
            levels[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                float(black[black.size() == 4 ? std::size_t(site) : 0] + (y & 1) * deltaV + v * 0.8 * (16383 - 700));
        }
    return levels;
}

// A DNG of tifffile's with the file's linearization table and these blacks.
QString tableDng(const QString& dir, const QString& name, const std::vector<float>& levels, int w, int h,
                 const std::vector<int>& black, int deltaV = 0)
{
    const QString raw = dir + "/" + name + ".f32", path = dir + "/" + name + ".dng";
    {
        QFile f(raw);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(levels.data()), qint64(levels.size() * sizeof(float)));
    }
    QStringList args{QStringLiteral(CORVANTA_TEST_DATA "/make-dng-table-blacks.py"), path, QString::number(w),
                     QString::number(h), raw};
    for (int b : black)
        args << QString::number(b);
    if (deltaV)
        args << QStringLiteral("dv=%1").arg(deltaV);
    bool ok = false;
    runTool("/usr/bin/python3", args, &ok);
    EXPECT_TRUE(ok) << name.toStdString();
    return path;
}

} // namespace

// Blacks that differ within a colour (the two greens of a 2 x 2 repeat
// apart, each site its own, every other row by BlackLevelDeltaV) in a DNG whose samples go through its
// LinearizationTable are taken off the table's levels, where the black
// is: the scene over them develops as over one black per colour (to the
// table's rounding), near dcraw's development of the same file (median
// dE2000 of 4 x 4 boxes, as with one black), and a grey ramp through
// corvanta-host comes out grey, as dcraw's does. Files made with tifffile.
TEST(DngDevelop, SiteBlacksComeOffAfterTheLinearizationTable)
{
    ASSERT_TRUE(toolsPresent({kDcrawExe, "/usr/bin/python3"}));
    const Rgb truth = photo();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const int w = truth.width & ~1, h = truth.height & ~1;
    const struct {
        const char* name;
        std::vector<int> black;
        int deltaV;
    } cases[] = {
        {"the greens apart", {600, 640, 700, 600}, 0},
        {"the greens far apart", {600, 600, 1600, 600}, 0},
        {"every site its own", {610, 700, 650, 680}, 0},
        {"one black", {600}, 0},
        // (dcraw adds the mean of the deltas to one black: no reference
        // here, the same scene over one black is.)
        {"every odd row 900 above", {600}, 900},
    };
    const QString onePath = tableDng(dir->path(), "one", tableLevels(truth, w, h, {600}, false), w, h, {600});
    const Rgb one = developLinear(onePath);
    ASSERT_EQ(one.width, w);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tableDng(dir->path(), "sites", tableLevels(truth, w, h, c.black, false, c.deltaV), w, h,
                                      c.black, c.deltaV);
        Rgb ours = developLinear(path);
        ASSERT_EQ(ours.v.size(), one.v.size());
        // The same scene over one black: equal to the table's rounding (a
        // level of the square table lies up to 64 levels from its
        // neighbours at the top).
        std::vector<double> apart(ours.v.size());
        for (std::size_t i = 0; i < ours.v.size(); ++i)
            apart[i] = std::fabs(ours.v[i] - one.v[i]);
        std::nth_element(apart.begin(), apart.begin() + std::ptrdiff_t(apart.size() / 2), apart.end());
        EXPECT_LE(apart[apart.size() / 2], 0.002);
        // The half-size development likewise (16-bit samples, after the
        // tone curve).
        const std::vector<unsigned short> half = developReduced(path), halfOne = developReduced(onePath);
        ASSERT_EQ(half.size(), halfOne.size());
        ASSERT_FALSE(half.empty());
        std::vector<int> halfApart(half.size());
        for (std::size_t i = 0; i < half.size(); ++i)
            halfApart[i] = std::abs(int(half[i]) - int(halfOne[i]));
        std::nth_element(halfApart.begin(), halfApart.begin() + std::ptrdiff_t(halfApart.size() / 2), halfApart.end());
        EXPECT_LE(halfApart[halfApart.size() / 2], 131); // 0.2 % of full scale
        if (c.deltaV)
            continue;
        bool ok = false;
        Rgb q3 = fromPpm(parsePnm(runTool(kDcrawExe, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", path}, &ok)));
        ASSERT_TRUE(ok);
        ASSERT_EQ(q3.width, ours.width);
        fitGreen(ours, q3);
        const double median = medianDeltaE(ours, q3);
        EXPECT_LE(median, 2.0);
        std::printf("DNG table and black per site (%s): median dE2000 %.3f vs dcraw -q 3\n", c.name, median);
    }
    // Through the program: a grey ramp over the greens' two blacks comes
    // out grey (each pixel's red and blue within 1 % of its green), as
    // dcraw develops it.
    const std::vector<int> greens = {600, 640, 700, 600};
    const QString greyPath = tableDng(dir->path(), "grey", tableLevels(truth, 64, 48, greens, true), 64, 48, greens);
    const HostConvert r = hostConvert(greyPath, dir->path() + "/grey.png");
    ASSERT_EQ(r.status, 0) << r.said.toStdString();
    EXPECT_EQ(r.said, QString());
    ASSERT_EQ(r.written.size(), QSize(64, 48));
    const QImage grey = r.written.convertToFormat(QImage::Format_RGBA64);
    bool ok = false;
    const Rgb theirs =
        fromPpm(parsePnm(runTool(kDcrawExe, {"-w", "-q", "3", "-4", "-o", "1", "-t", "0", "-c", greyPath}, &ok)));
    ASSERT_TRUE(ok);
    ASSERT_EQ(theirs.width, 64);
    int cast = 0, theirCast = 0;
    for (int y = 4; y < 44; ++y)
        for (int x = 4; x < 60; ++x) {
            const QRgba64 p = grey.pixelColor(x, y).rgba64();
            cast += std::abs(int(p.red()) - int(p.green())) > 655 || std::abs(int(p.blue()) - int(p.green())) > 655;
            const double g = theirs.at(x, y, 1);
            theirCast += std::fabs(theirs.at(x, y, 0) - g) > 0.01 || std::fabs(theirs.at(x, y, 2) - g) > 0.01;
        }
    EXPECT_EQ(cast, 0);
    EXPECT_EQ(theirCast, 0);
}

