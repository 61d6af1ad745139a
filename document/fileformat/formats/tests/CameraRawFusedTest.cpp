// The fused development of the Fujifilm, Panasonic, Samsung, Olympus and
// Pentax formats
// (linearization and white balance read through per-colour tables into the
// demosaic, colour transform and tone curve on each band, the turn on the
// 16-bit result) against the steps one by one on float planes: the same
// samples, bit for bit, on generated files of every format and pattern, in
// the loads that keep the float picture and in those that do not; and the
// shared pass on a hand-made mosaic, with its refusals.

#include "document/fileformat/formats/camera/CameraRawFormat.h"
#include "document/fileformat/formats/orf/FileFormatOrf.h"
#include "document/fileformat/formats/orf/OrfFileStruct.h"
#include "document/fileformat/formats/pef/FileFormatPef.h"
#include "document/fileformat/formats/pef/PefFileStruct.h"
#include "document/fileformat/formats/raf/FileFormatRaf.h"
#include "document/fileformat/formats/raf/RafFileStruct.h"
#include "document/fileformat/formats/rw2/FileFormatRw2.h"
#include "document/fileformat/formats/rw2/Rw2FileStruct.h"
#include "document/fileformat/formats/srw/FileFormatSRW.h"
#include "document/fileformat/formats/srw/SrwFileStruct.h"
#include "document/fileformat/formats/tests/CameraRawTestSupport.h"
#include "document/fileformat/formats/tests/CameraRawWriter.h"
#include "document/fileformat/formats/tests/OrfWriter.h"
#include "document/fileformat/formats/tests/PefWriter.h"
#include "document/fileformat/formats/tests/RafWriter.h"
#include "document/fileformat/raw/RawPlaneVariant.h"

#include <QBuffer>
#include <QCoreApplication>

#include <functional>
#include <memory>
#include <random>

namespace CameraRawFusedTests {

using namespace CameraRawTests;
using CameraRawTesting::Rw2Options;
using CameraRawTesting::SrwOptions;
using CameraRawTesting::WriteRw2;
using CameraRawTesting::WriteSrw;
using RafTesting::Layout;
using RafTesting::RafOptions;
using RafTesting::RafWriter;

namespace {


// The developed load's steps one after the other on planes (the float
// picture, as a load that keeps it), with the plain demosaic for Bayer
// layouts and the structure's own for the others. `plain`: whether the
// load may fuse (the structure's demosaic is the plain one and the sensor
// plane is one the fused pass takes).
template <class Struct>
PixelPlane stepByStep(const QByteArray& data, bool& plain)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    Struct file(&buffer);
    PContainerNode root;
    file.Open();
    EXPECT_TRUE(file.ReadMetaData(root));
    file.SetCodec();
    PixelPlane a;
    file.ReadSensorPlane(a, nullptr);
    file.CheckLevels();
    file.TakeSiteBlacks(a);
    if (a.hasChannel(DataStorage::chAlpha))
        a.dropChannel(DataStorage::chAlpha);
    plain = file.PlainDemosaic() && CameraSensor::FusedMosaic(a);
    file.BuildLinearizationTable();
    file.Linearize(a, nullptr);
    file.SetMatrix();
    file.PreTransform();
    CameraSensor::SetWhiteBalance(a, file.WhiteBalance, nullptr);
    if (file.PlainDemosaic())
        CameraSensor::DeMosaic(a, file.CFAPattern, nullptr);
    else
        file.DemosaicPlane(a, nullptr, [](double) {});
    CameraSensor::Rotate(a, file.Orientation);
    CameraSensor::Transform(a, file.CameraToPCS);
    CameraSensor::SetToneCurve(a, file.ToneCurve, nullptr);
    CameraRaw::AddOpaqueAlpha(a);
    return a;
}

// The format's developed load, with or without the float picture kept.
PixelPlane loaded(FileFormatBase& format, const QByteArray& data, bool keepRaw)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    format.SetLoadingCapabilities(keepRaw ? LoadCapabilities(lcRawProcessing) : LoadCapabilities());
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    if (keepRaw)
        metadata = shared_ptr<MetaData>(new MetaData);
    EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
        << format.ErrorText().toStdString();
    if (keepRaw) {
        const shared_ptr<MetaDataSection>& raw = metadata->GetSection("/TMP/FILTER_Raw");
        EXPECT_TRUE(raw && raw->GetValue("rawData").isValid()) << "the float picture kept";
    }
    return plane;
}

// Both loads of `data`, with and without the float picture kept, give
// `want` sample for sample (and its alpha channel or none, when `alpha`).
void expectLoadsLike(FileFormatBase& format, const QByteArray& data, const PixelPlane& want, bool alpha)
{
    const std::vector<unsigned short> expected = FormatTests::everyChannel16(want);
    for (const bool keepRaw : {false, true}) {
        SCOPED_TRACE(keepRaw ? "the float picture kept" : "developed only");
        const PixelPlane got = loaded(format, data, keepRaw);
        ASSERT_EQ(got.size(), want.size());
        if (alpha) {
            EXPECT_EQ(got.hasChannel(DataStorage::chAlpha), want.hasChannel(DataStorage::chAlpha));
        }
        const std::vector<unsigned short> samples = FormatTests::everyChannel16(got);
        ASSERT_EQ(samples.size(), expected.size());
        std::size_t differ = 0, first = samples.size();
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (samples[i] != expected[i]) {
                ++differ;
                first = std::min(first, i);
            }
        EXPECT_EQ(differ, 0u) << "first at " << first;
    }
}

QByteArray rw2(Rw2Options o, unsigned seed)
{
    std::vector<unsigned short> s = TestMosaic(o.width, o.height, o.bits, seed);
    return Bytes(WriteRw2(s, o));
}

QByteArray srw(const SrwOptions& o, unsigned seed)
{
    return Bytes(WriteSrw(TestMosaic(o.width, o.height, o.bits, seed), o));
}

QByteArray raf(RafOptions o, unsigned seed)
{
    if (o.layout == Layout::SixBySix) {
        // The X-Trans pattern, row by row (0 red, 1 green, 2 blue); the
        // record holds it last byte first.
        const char rows[] = "110112"
                            "112110"
                            "201021"
                            "112110"
                            "110112"
                            "021201";
        o.cfa36 = QByteArray(36, 0);
        for (int i = 0; i < 36; ++i)
            o.cfa36[35 - i] = char(rows[i] - '0');
    }
    const std::vector<unsigned short> s = TestMosaic(int(o.rawWidth), int(o.rawHeight), 14, seed);
    return RafWriter::write({std::vector<std::uint16_t>(s.begin(), s.end())}, o);
}

} // namespace

TEST(CameraRawFused, LoadEqualsTheStepsOneByOne)
{
    // Every developed load gives exactly the samples of the steps one by
    // one, alpha opaque; a Bayer layout of at least 8 rows and 4 columns
    // without the float picture kept takes the fused pass.
    struct Case {
        const char* name;
        std::function<QByteArray()> file;
        std::function<FileFormatBase*()> format;
        std::function<PixelPlane(const QByteArray&, bool&)> steps;
        bool plain;
    };
    auto rw2Case = [](int filters, int orientation, int compression, int param, int bits, int top, int left,
                      int width, int height, int w, int h) {
        Rw2Options o;
        o.filters = filters;
        o.orientation = orientation;
        o.compression = compression;
        o.compressionParam = param;
        o.bits = bits;
        o.topBorder = top;
        o.leftBorder = left;
        o.imageWidth = width;
        o.imageHeight = height;
        o.width = w;
        o.height = h;
        return o;
    };
    const Rw2Options rggb = rw2Case(1, 1, 34316, 4, 12, 0, 0, -1, -1, 448, 64);
    const Rw2Options bggr = rw2Case(4, 6, 1, -1, 12, 1, 3, 301, 61, 308, 64);
    const Rw2Options grbg = rw2Case(2, 8, 34316, 3, 12, 0, 0, -1, -1, 448, 96);
    const Rw2Options gbrg = rw2Case(3, 3, 34316, 2, 12, 0, 0, -1, -1, 140, 40);
    const Rw2Options flat = rw2Case(1, 1, 1, -1, 12, 0, 0, -1, -1, 40, 7); // below the demosaic's 8 rows
    SrwOptions packed;
    packed.cfa = {1, 0, 2, 1};
    packed.orientation = 3;
    SrwOptions blocks;
    blocks.rowTable = true;
    blocks.model = "NX300";
    blocks.cfa = {2, 1, 1, 0};
    blocks.orientation = 5;
    blocks.wbBlack.clear(); // the black found from the histograms
    SrwOptions words;
    words.compression = 32769;
    words.bits = 14;
    words.width = 130;
    words.height = 98;
    words.orientation = 7;
    RafOptions bayer;
    bayer.model = "FinePix E900";
    RafOptions turned;
    turned.orientation = 6;
    turned.rawWidth = 96;
    turned.rawHeight = 72;
    turned.imageWidth = 90;
    turned.imageHeight = 66;
    turned.blackLevel = {512, 512, 512, 512};
    RafOptions xtrans;
    xtrans.layout = Layout::SixBySix;
    xtrans.model = "X-Pro1";
    auto rw2Steps = [](const QByteArray& d, bool& p) { return stepByStep<Rw2FileStruct>(d, p); };
    auto srwSteps = [](const QByteArray& d, bool& p) { return stepByStep<SrwFileStruct>(d, p); };
    auto rafSteps = [](const QByteArray& d, bool& p) { return stepByStep<RafFileStruct>(d, p); };
    auto rw2Format = [] { return static_cast<FileFormatBase*>(new FileFormatRw2); };
    auto srwFormat = [] { return static_cast<FileFormatBase*>(new FileFormatSRW); };
    auto rafFormat = [] { return static_cast<FileFormatBase*>(new FileFormatRaf); };
    const Case cases[] = {
        {"RW2 RGGB, blocks split at 0x2008", [&] { return rw2(rggb, 1); }, rw2Format, rw2Steps, true},
        {"RW2 BGGR, 16-bit words, odd borders, turned (6)", [&] { return rw2(bggr, 2); }, rw2Format, rw2Steps, true},
        {"RW2 GRBG, blocks not split, turned (8)", [&] { return rw2(grbg, 3); }, rw2Format, rw2Steps, true},
        {"RW2 GBRG, packed 12-bit, turned (3)", [&] { return rw2(gbrg, 4); }, rw2Format, rw2Steps, true},
        {"RW2 of 7 rows (no demosaic)", [&] { return rw2(flat, 5); }, rw2Format, rw2Steps, false},
        {"SRW GRBG, packed 12-bit, turned (3)", [&] { return srw(packed, 6); }, srwFormat, srwSteps, true},
        {"SRW BGGR, block codec of row pairs, black found, turned (5)", [&] { return srw(blocks, 7); }, srwFormat,
         srwSteps, true},
        {"SRW 14-bit words, odd sides, turned (7)", [&] { return srw(words, 8); }, srwFormat, srwSteps, true},
        {"RAF Bayer", [&] { return raf(bayer, 9); }, rafFormat, rafSteps, true},
        {"RAF Bayer, black 512, turned (6)", [&] { return raf(turned, 10); }, rafFormat, rafSteps, true},
        {"RAF six by six (its own demosaic)", [&] { return raf(xtrans, 11); }, rafFormat, rafSteps, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data = c.file();
        bool plain = !c.plain;
        const PixelPlane want = c.steps(data, plain);
        EXPECT_EQ(plain, c.plain);
        std::unique_ptr<FileFormatBase> format(c.format());
        expectLoadsLike(*format, data, want, false);
    }
}

namespace {

// The Olympus and Pentax loads' steps one after the other on planes (the
// sensor plane's alpha carried along, opaque); `plain` as above.
template <class Struct>
PixelPlane stepsWithAlpha(const QByteArray& data, const std::function<void(Struct&, PixelPlane&)>& read, bool& plain)
{
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    Struct file(&buffer);
    PContainerNode root;
    EXPECT_TRUE(file.ReadMetaData(root));
    file.SetCodec();
    PixelPlane a;
    read(file, a);
    file.CheckLevels();
    file.TakeSiteBlacks(a);
    plain = CameraSensor::FusedMosaic(a);
    file.BuildLinearizationTable();
    file.Linearize(a, nullptr);
    file.SetMatrix();
    file.PreTransform();
    CameraSensor::SetWhiteBalance(a, file.WhiteBalance, nullptr);
    CameraSensor::DeMosaic(a, file.CFAPattern, nullptr);
    CameraSensor::Rotate(a, file.Orientation);
    CameraSensor::Transform(a, file.CameraToPCS);
    if (a.hasChannel(DataStorage::chAlpha)) {
        const float one = 1.0f;
        a.channelWriteOnly(DataStorage::chAlpha)->fillRect(a.rect(), &one);
    }
    CameraSensor::SetToneCurve(a, file.ToneCurve, nullptr);
    return a;
}

std::vector<std::uint16_t> mosaic16(int w, int h, int bits, unsigned seed)
{
    const std::vector<unsigned short> s = TestMosaic(w, h, bits, seed);
    return std::vector<std::uint16_t>(s.begin(), s.end());
}

} // namespace

TEST(CameraRawFused, OrfAndPefLoadsEqualTheStepsOneByOne)
{
    // As for the formats above: the same samples with and without the
    // float picture kept, the fused pass where the plane allows it.
    using OrfTesting::OrfOptions;
    using OrfTesting::OrfWriter;
    using PefTesting::PefOptions;
    using PefTesting::PefWriter;
    struct Case {
        const char* name;
        QByteArray file;
        std::function<FileFormatBase*()> format;
        std::function<PixelPlane(const QByteArray&, bool&)> steps;
        bool plain;
    };
    auto orfSteps = [](const QByteArray& d, bool& p) {
        return stepsWithAlpha<OrfFileStruct>(d, [](OrfFileStruct& f, PixelPlane& a) {
            if (f.PhotometricInterpretation == 2)
                f.ReadImage2(a, nullptr);
            else
                f.ReadImage(a, nullptr);
        }, p);
    };
    auto pefSteps = [](const QByteArray& d, bool& p) {
        return stepsWithAlpha<PefFileStruct>(d, [](PefFileStruct& f, PixelPlane& a) { f.ReadImage(a, nullptr); },
                                             p);
    };
    auto orfFormat = [] { return static_cast<FileFormatBase*>(new FileFormatOrf); };
    auto pefFormat = [] { return static_cast<FileFormatBase*>(new FileFormatPef); };
    auto orf = [](OrfTesting::Layout layout, int w, int h, std::vector<int> cfa, int orientation, bool twoFields,
                  unsigned seed) {
        OrfOptions o;
        o.layout = layout;
        o.width = w;
        o.height = h;
        o.cfa = cfa;
        o.orientation = orientation;
        o.twoFields = twoFields;
        return Bytes(OrfWriter::write(mosaic16(w, h, 12, seed), o));
    };
    auto pef = [](int compression, int w, int h, std::vector<int> cfa, int orientation, unsigned seed) {
        PefOptions o;
        o.compression = compression;
        o.width = w;
        o.height = h;
        o.cfa = cfa;
        o.orientation = orientation;
        return Bytes(PefWriter::write(mosaic16(w, h, 12, seed), o));
    };
    const Case cases[] = {
        {"ORF RGGB, 12-bit words", orf(OrfTesting::Layout::Words12, 64, 48, {0, 1, 1, 2}, 1, false, 1), orfFormat,
         orfSteps, true},
        {"ORF GRBG, packed triples, turned (6)", orf(OrfTesting::Layout::Triples12, 130, 70, {1, 0, 2, 1}, 6, false, 2),
         orfFormat, orfSteps, true},
        {"ORF BGGR, two fields, turned (8)", orf(OrfTesting::Layout::Words12, 96, 66, {2, 1, 1, 0}, 8, true, 3),
         orfFormat, orfSteps, true},
        {"ORF of 6 rows (no demosaic)", orf(OrfTesting::Layout::Words12, 64, 6, {0, 1, 1, 2}, 1, false, 4), orfFormat,
         orfSteps, false},
        {"PEF RGGB, Huffman", pef(65535, 96, 64, {0, 1, 1, 2}, 1, 5), pefFormat, pefSteps, true},
        {"PEF GBRG, packed 12-bit, turned (3)", pef(32773, 130, 98, {1, 2, 0, 1}, 3, 6), pefFormat, pefSteps, true},
        {"PEF BGGR, 16-bit samples, turned (5)", pef(1, 71, 45, {2, 1, 1, 0}, 5, 7), pefFormat, pefSteps, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool plain = !c.plain;
        const PixelPlane want = c.steps(c.file, plain);
        EXPECT_EQ(plain, c.plain);
        std::unique_ptr<FileFormatBase> format(c.format());
        expectLoadsLike(*format, c.file, want, true);
    }
}

namespace {

// A hand-made sensor: a 16-bit mosaic plane of w x h through `pattern`
// (2 x 2, plane indices), white 4095 with samples beyond it, blacks above
// some samples, white-balance factors that clip, a colour matrix and the
// default tone curve.
struct Sensor {
    CameraSensor s;
    PixelPlane mosaic;
    Sensor(int w, int h, const char* pattern, unsigned seed)
    {
        s.WhiteLevel = 4095;
        s.BlackLevel = {200, 64, 300};
        s.WhiteBalance[0] = 2.4f;
        s.WhiteBalance[1] = 1.0f;
        s.WhiteBalance[2] = 1.7f;
        s.CFAPattern = QByteArray(16, 0);
        for (int i = 0; i < 16; ++i)
            s.CFAPattern[i] = char(pattern[(i / 2 & 1) * 2 + (i & 1)] - '0');
        s.CameraToPCS = MatrixDynamic<double>(3, 3);
        const double m[9] = {0.61, 0.25, 0.11, 0.28, 0.69, 0.03, 0.02, 0.12, 0.71};
        for (int i = 0; i < 9; ++i)
            s.CameraToPCS.data[i] = m[i];
        s.BuildLinearizationTable();
        mosaic = PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                            DataStorage::ChannelType_u16, ISize(w, h), PixelPlane::ProfilePtr());
        std::mt19937 g(seed);
        const SensorColor colour(s.CFAPattern);
        const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
        for (int k = 0; k < 3; ++k) {
            std::vector<unsigned short> v(std::size_t(w) * std::size_t(h), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (colour(unsigned(x), unsigned(y)) == k)
                        v[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                            static_cast<unsigned short>(g() % 9 == 0 ? g() % 65536 : g() % 4400);
            DataStorage::setData(*mosaic.channelWriteOnly(ids[k]), mosaic.rect(), v.data(),
                                 unsigned(w * sizeof(unsigned short)));
        }
    }
};

QString failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const FileFormatError& e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(CameraRawFused, SharedPassEqualsTheStepsOnEveryPattern)
{
    // Values beyond the white level, below the black and clipped by the
    // white balance; bands of 64 rows and runs of 256 columns cut across.
    for (const char* pattern : {"0112", "2110", "1021", "1201"}) {
        for (const ISize size : {ISize(2, 8), ISize(3, 9), ISize(4, 8), ISize(301, 139)}) {
            SCOPED_TRACE(std::string(pattern) + " " + std::to_string(size.width) + " x " +
                         std::to_string(size.height));
            Sensor a(size.width, size.height, pattern, 5);
            PixelPlane steps = a.mosaic;
            ASSERT_TRUE(CameraSensor::FusedMosaic(steps));
            a.s.Linearize(steps, nullptr);
            CameraSensor::SetWhiteBalance(steps, a.s.WhiteBalance, nullptr);
            CameraSensor::DeMosaic(steps, a.s.CFAPattern, nullptr);
            CameraSensor::Transform(steps, a.s.CameraToPCS);
            CameraSensor::SetToneCurve(steps, a.s.ToneCurve, nullptr);

            PixelPlane fused = a.mosaic;
            std::vector<float> tables = a.s.LinearTables(fused);
            a.s.DevelopMosaicFinished(tables, fused, nullptr);
            EXPECT_FALSE(fused.hasChannel(DataStorage::chAlpha));
            ASSERT_EQ(fused.size(), steps.size());
            EXPECT_EQ(FormatTests::everyChannel16(fused), FormatTests::everyChannel16(steps));
        }
    }
}

TEST(CameraRawFused, RefusesWhatTheStepsRefuse)
{
    // The fused pass takes 16-bit red, green and blue of at least 8 rows
    // and 2 columns; it fails where the steps fail, with their message.
    const QString damaged = QCoreApplication::translate("FileFormat", "Damaged file!");
    struct Case {
        const char* name;
        std::function<void(Sensor&)> spoil;
    };
    const Case cases[] = {
        {"two black levels", [](Sensor& a) { a.s.BlackLevel.resize(2); }},
        {"white level 0", [](Sensor& a) { a.s.WhiteLevel = 0; }},
        {"no linearization table", [](Sensor& a) { a.s.LinearizationTable.clear(); }},
        {"a pattern of 4 bytes", [](Sensor& a) { a.s.CFAPattern.resize(4); }},
        {"no tone curve", [](Sensor& a) { a.s.ToneCurve.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sensor a(40, 24, "0112", 3);
        c.spoil(a);
        PixelPlane steps = a.mosaic;
        const QString stepsFailure = failure([&] {
            a.s.Linearize(steps, nullptr);
            CameraSensor::SetWhiteBalance(steps, a.s.WhiteBalance, nullptr);
            CameraSensor::DeMosaic(steps, a.s.CFAPattern, nullptr);
            CameraSensor::Transform(steps, a.s.CameraToPCS);
            CameraSensor::SetToneCurve(steps, a.s.ToneCurve, nullptr);
        });
        EXPECT_EQ(stepsFailure, damaged);
        PixelPlane fused = a.mosaic;
        EXPECT_EQ(failure([&] {
                      std::vector<float> tables = a.s.LinearTables(fused);
                      a.s.DevelopMosaicFinished(tables, fused, nullptr);
                  }),
                  damaged);
    }
    // Planes the fused pass leaves to the steps.
    Sensor small(40, 7, "0112", 4);
    EXPECT_FALSE(CameraSensor::FusedMosaic(small.mosaic));
    Sensor narrow(1, 24, "0112", 4);
    EXPECT_FALSE(CameraSensor::FusedMosaic(narrow.mosaic));
    Sensor floats(40, 24, "0112", 4);
    small.s.Linearize(floats.mosaic, nullptr);
    EXPECT_FALSE(CameraSensor::FusedMosaic(floats.mosaic));
    Sensor grey(40, 24, "0112", 4);
    grey.mosaic.dropChannel(DataStorage::chBlue);
    EXPECT_FALSE(CameraSensor::FusedMosaic(grey.mosaic));
    // A cancelled progress ends the pass.
    Sensor big(64, 256, "0112", 6);
    DataStorage::ProgressData progress;
    progress.setCanceled(true);
    EXPECT_EQ(failure([&] {
                  std::vector<float> tables = big.s.LinearTables(big.mosaic);
                  big.s.DevelopMosaicFinished(tables, big.mosaic, &progress);
              }),
              QCoreApplication::translate("FileFormat", "Canceled by user"));
}

} // namespace CameraRawFusedTests
