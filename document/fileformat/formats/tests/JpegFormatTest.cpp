// JPEG reading and writing against djpeg, ImageMagick and exiftool on the
// same files, and hand-made damaged files.

#include "document/fileformat/formats/jpeg/FileFormatJpeg.h"
#include "document/fileformat/formats/jpeg/JpegBands.h"
#include "document/fileformat/formats/Software.h"
#include "colorstorage/QImageBridge.h"
#include "Tools.h"

#include "cmm/CIE.h"
#include "cmm/cGammaTable.h"
#include "cmm/cProfile.h"
#include "datastorage/MonotoneCache.h"
#include "datastorage/TileDescriptorPool.h"
#include "base/tests/DeathTestChildren.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

using namespace FormatTests;
using DataStorage::Channel;

namespace {

const std::vector<Channel> kRgb = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
const std::vector<Channel> kCmyk = {DataStorage::chCyan, DataStorage::chMagenta, DataStorage::chYellow,
                                    DataStorage::chBlack};

using Threading = Jpeg::BandWriter::Threading;

// Where the decoded chunks go into the tiles, for one scope.
class ThreadingScope {
public:
    explicit ThreadingScope(Threading t) : m_old(Jpeg::BandWriter::threading()) { Jpeg::BandWriter::setThreading(t); }
    ~ThreadingScope() { Jpeg::BandWriter::setThreading(m_old); }
    ThreadingScope(const ThreadingScope&) = delete;
    ThreadingScope& operator=(const ThreadingScope&) = delete;

private:
    Threading m_old;
};

struct ThreadingCase {
    const char* name;
    Threading threading;
};

// On the decoding thread, and on a mover thread whatever the picture's size.
const std::vector<ThreadingCase> kThreadings = {{"caller", Threading::Caller}, {"mover", Threading::Mover}};

// The threads of this process now (after one thread was started and
// joined once: a runtime may start a helper thread of its own beside the
// first, as ThreadSanitizer does).
int threadCount()
{
    static const bool started = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)started;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Threads:", 0) == 0)
            return std::stoi(line.substr(8));
    return -1;
}

// The threads once the threads already leaving have left the process's
// list (a thread joined just before, by this test or an earlier one, may
// still be counted for a moment): the count once it has held for a few
// milliseconds.
int threadsAtRest()
{
    int n = threadCount();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    for (int held = 0; held < 3 && std::chrono::steady_clock::now() < until;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const int now = threadCount();
        held = now == n ? held + 1 : 0;
        n = now;
    }
    return n;
}

// The threads once a joined thread has left the process's list (the
// kernel takes it off a moment after the join returns); a thread still
// running keeps the count up until the wait gives up.
int threadsSettled(int expected)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    int n = threadCount();
    while (n > expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        n = threadCount();
    }
    return n;
}

bool load(const QString& path, PixelPlane& plane, ProfilePtr& profile, shared_ptr<MetaData>& metadata,
          QString* error = nullptr)
{
    FileFormatJpeg format;
    QFile file(path);
    const bool ok = format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr);
    if (error)
        *error = format.ErrorText();
    return ok;
}

struct DecodeCase {
    const char* name;
    QStringList convertArgs; // after the source image
    int components;          // 1 grey, 3 RGB, 4 CMYK
    int width = 67, height = 45;
};

class JpegDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(JpegDecode, EqualsDjpegBitForBit)
{
    ASSERT_TRUE(toolsPresent({kConvert, kDjpeg}));
    const DecodeCase& c = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("%1.jpg").arg(QLatin1String(c.name)));
    QStringList args = {QStringLiteral("-size"), QStringLiteral("%1x%2").arg(c.width).arg(c.height),
                        QStringLiteral("plasma:fractal"), QStringLiteral("-seed"), QStringLiteral("3")};
    args << c.convertArgs << path;
    runTool(kConvert, args);
    const Pnm reference = parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), path}));
    ASSERT_EQ(reference.width, c.width);

    // each way the chunks can go into the tiles
    std::vector<ThreadingCase> threadings = kThreadings;
    threadings.push_back({"auto", Threading::Auto});
    for (const ThreadingCase& t : threadings) {
        SCOPED_TRACE(t.name);
        const ThreadingScope scope(t.threading);
        const int threads = threadsAtRest();
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
        ASSERT_TRUE(load(path, plane, profile, metadata));
        EXPECT_EQ(threadsSettled(threads), threads) << "the mover is joined";
        ASSERT_EQ(plane.width(), c.width);
        ASSERT_EQ(plane.height(), c.height);
        EXPECT_TRUE(plane.hasChannel(DataStorage::chAlpha));
        unsigned char alpha = 0;
        EXPECT_TRUE(plane.channelReadOnly(DataStorage::chAlpha)->isMonotone(&alpha));
        EXPECT_EQ(alpha, 255);
        EXPECT_EQ(metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("JPEG"));
        if (c.components == 1) {
            ASSERT_TRUE(plane.hasChannel(DataStorage::chGray));
            const auto ours = samples(plane, {DataStorage::chGray}, 1);
            ASSERT_EQ(reference.channels, 1);
            EXPECT_EQ(0, std::memcmp(ours.data(), reference.data.constData(), ours.size()));
        } else if (c.components == 3) {
            const auto ours = samples(plane, kRgb, 1);
            ASSERT_EQ(std::size_t(reference.data.size()), ours.size());
            EXPECT_EQ(0, std::memcmp(ours.data(), reference.data.constData(), ours.size()));
        } else {
            // djpeg writes CMYK as RGB by r = c * k / 255 over the stored
            // (inverted) samples; ours are ink amounts.
            ASSERT_TRUE(plane.hasChannel(DataStorage::chBlack));
            const auto ours = samples(plane, kCmyk, 1);
            ASSERT_EQ(std::size_t(reference.data.size()) / 3, ours.size() / 4);
            int mismatches = 0;
            for (std::size_t i = 0; i < ours.size() / 4; ++i) {
                const double k = 255 - ours[4 * i + 3];
                for (int ch = 0; ch < 3; ++ch) {
                    const int expect = int((255 - ours[4 * i + ch]) * k / 255.0 + 0.5);
                    mismatches += expect != static_cast<unsigned char>(reference.data[int(3 * i + ch)]);
                }
            }
            EXPECT_EQ(mismatches, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, JpegDecode,
    ::testing::Values(DecodeCase{"baseline", {QStringLiteral("-quality"), QStringLiteral("85")}, 3},
                      DecodeCase{"subsampled", {QStringLiteral("-sampling-factor"), QStringLiteral("2x2")}, 3},
                      DecodeCase{"progressive", {QStringLiteral("-interlace"), QStringLiteral("Plane")}, 3},
                      DecodeCase{"grey", {QStringLiteral("-colorspace"), QStringLiteral("Gray")}, 1},
                      DecodeCase{"cmyk", {QStringLiteral("-colorspace"), QStringLiteral("CMYK")}, 4},
                      // several bands of tile rows, with partial tiles at
                      // the right and bottom edges (widths that end inside
                      // a step of 16 pixels) or none
                      DecodeCase{"bands_subsampled",
                                 {QStringLiteral("-sampling-factor"), QStringLiteral("2x2")}, 3, 301, 203},
                      DecodeCase{"bands_progressive",
                                 {QStringLiteral("-sampling-factor"), QStringLiteral("1x1"),
                                  QStringLiteral("-interlace"), QStringLiteral("Plane")}, 3, 130, 257},
                      DecodeCase{"bands_grey_whole_tiles", {QStringLiteral("-colorspace"), QStringLiteral("Gray")},
                                 1, 192, 128},
                      DecodeCase{"bands_cmyk", {QStringLiteral("-colorspace"), QStringLiteral("CMYK")}, 4, 200,
                                 150},
                      // the chunks' hand-over at the picture's edges: one
                      // row, one column, a last tile row of one short chunk
                      // (4:2:0 at odd sizes), of one whole chunk, a height
                      // inside the first tile row, many turns of the ring
                      DecodeCase{"one_row", {QStringLiteral("-sampling-factor"), QStringLiteral("2x2")}, 3, 97, 1},
                      DecodeCase{"one_column", {QStringLiteral("-sampling-factor"), QStringLiteral("2x2")}, 3, 1,
                                 130},
                      DecodeCase{"subsampled_odd_short_last_chunk",
                                 {QStringLiteral("-sampling-factor"), QStringLiteral("2x2")}, 3, 333, 131},
                      DecodeCase{"grey_last_tile_row_one_chunk",
                                 {QStringLiteral("-colorspace"), QStringLiteral("Gray")}, 1, 65, 200},
                      DecodeCase{"cmyk_odd", {QStringLiteral("-colorspace"), QStringLiteral("CMYK")}, 4, 77, 39},
                      DecodeCase{"subsampled_ring_turns",
                                 {QStringLiteral("-sampling-factor"), QStringLiteral("2x2")}, 3, 150, 1100},
                      // large enough for the mover of its own accord
                      DecodeCase{"subsampled_megapixel",
                                 {QStringLiteral("-sampling-factor"), QStringLiteral("2x2")}, 3, 1280, 840}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

PixelPlane testPlane(ColorSpace cs, int w, int h)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(cs, false), DataStorage::ChannelType_u8, ISize(w, h),
                     ProfilePtr());
    std::vector<Channel> order = cs == DataStorage::csGray ? std::vector<Channel>{DataStorage::chGray}
                                 : cs == DataStorage::csCMYK ? kCmyk
                                                              : kRgb;
    PlaneRowWriter writer(plane, order, 1);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* r = writer.row();
        for (int x = 0; x < w; ++x)
            for (std::size_t c = 0; c < order.size(); ++c)
                r[x * order.size() + c] = std::uint8_t((x * 3 + y * 5 + int(c) * 60) & 0xFF);
        writer.commit();
    }
    return plane;
}

struct JpegWriteCase {
    const char* name;
    ColorSpace cs;
    int components;
};

class JpegWrite : public ::testing::TestWithParam<JpegWriteCase> {};

TEST_P(JpegWrite, DjpegDecodesOurFileAndWeReadItBack)
{
    ASSERT_TRUE(toolsPresent({kDjpeg, kExiftool}));
    const JpegWriteCase& c = GetParam();
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("out.jpg"));
    FileFormatJpeg format;
    SaveOptionsPtr options =
        format.CreateNativeSaveOptions(c.cs, DataStorage::ChannelType_u8, Detail::SizeT<int>(90, 70),
                                       BaseCapsFlags(bcProfile | bcExif), LostFeaturesFlags());
    static_cast<FileSaveOptionsJpeg*>(options.get())->quality = 100;
    options->plane = testPlane(c.cs, 90, 70);
    options->metadata = shared_ptr<MetaData>(new MetaData);
    options->metadata->rwGetSection("/STD")->SetValue("XResolution", 300.0);
    options->metadata->rwGetSection("/STD")->SetValue("YResolution", 300.0);
    options->metadata->rwGetSection("/STD")->SetValue("ResolutionUnit", 2u);
    options->metadata->rwGetSection("/XMP")->SetValue("XMP", QByteArray("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
        "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description rdf:about='' "
        "xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:format>image/jpeg</dc:format></rdf:Description>"
        "</rdf:RDF></x:xmpmeta>"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        options->device = &file;
        ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    }
    const Pnm decoded = parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), path}));
    EXPECT_EQ(decoded.width, 90);
    EXPECT_EQ(decoded.height, 70);

    const QString tags = QString::fromUtf8(runTool(
        QStringLiteral("exiftool"), {QStringLiteral("-s"), QStringLiteral("-Software"), QStringLiteral("-XResolution"),
                                     QStringLiteral("-Format"), QStringLiteral("-ProfileClass"), path}));
    EXPECT_TRUE(tags.contains(QStringLiteral("Software                        : ") + QLatin1String(NuvelSoftware)))
        << tags.toStdString();
    EXPECT_TRUE(tags.contains(QStringLiteral("XResolution                     : 300"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QStringLiteral("image/jpeg"))) << tags.toStdString();

    PixelPlane back;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    ASSERT_TRUE(load(path, back, profile, metadata));
    ASSERT_EQ(back.size(), options->plane.size());
    std::vector<Channel> order = c.components == 1 ? std::vector<Channel>{DataStorage::chGray}
                                 : c.components == 4 ? kCmyk
                                                     : kRgb;
    const auto a = samples(options->plane, order, 1), b = samples(back, order, 1);
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
    EXPECT_LE(worst, 12); // quality 100, no subsampling
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("XResolution").toDouble(), 300.0);
    EXPECT_TRUE(metadata->GetSection("/XMP")) << "XMP packet lost";
}

INSTANTIATE_TEST_SUITE_P(Spaces, JpegWrite,
                         ::testing::Values(JpegWriteCase{"rgb", DataStorage::csRGB, 3},
                                           JpegWriteCase{"grey", DataStorage::csGray, 1},
                                           JpegWriteCase{"cmyk", DataStorage::csCMYK, 4}),
                         [](const ::testing::TestParamInfo<JpegWriteCase>& info) { return std::string(info.param.name); });

// The entropy-coded part of a file (from its first quantization table on):
// what the DCT, quantization and Huffman choices decide, without the
// application segments before it.
QByteArray fromFirstTable(const QByteArray& file)
{
    const auto byte = [&](int i) { return static_cast<unsigned char>(file[i]); };
    int pos = 2; // after SOI; every segment up to the tables has a length
    while (pos + 4 <= file.size() && byte(pos) == 0xFF) {
        if (byte(pos + 1) == 0xDB)
            return file.mid(pos);
        pos += 2 + (byte(pos + 2) << 8 | byte(pos + 3));
    }
    return QByteArray();
}

QByteArray jpegFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Our writer's tables and scan are libjpeg's own for our settings (quality,
// no subsampling, optimized Huffman tables): cjpeg with the same settings
// writes the same bytes from the same samples, so that the DCT method and
// the rest stay as the library chooses them.
TEST(JpegFormat, WritesTheSameScanAsCjpeg)
{
    const char* const cjpeg = "/usr/bin/cjpeg";
    ASSERT_TRUE(toolsPresent({kConvert, cjpeg}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    for (const bool grey : {false, true}) {
        SCOPED_TRACE(grey ? "grey" : "rgb");
        const QString pnm = dir->filePath(grey ? QStringLiteral("in.pgm") : QStringLiteral("in.ppm"));
        QStringList args = {QStringLiteral("-size"), QStringLiteral("203x150"), QStringLiteral("-seed"),
                            QStringLiteral("5"), QStringLiteral("plasma:fractal"), QStringLiteral("-depth"),
                            QStringLiteral("8")};
        if (grey)
            args << QStringLiteral("-colorspace") << QStringLiteral("Gray");
        runTool(kConvert, args << pnm);
        const Pnm pixels = parsePnm(jpegFileBytes(pnm));
        ASSERT_EQ(pixels.width, 203);
        ASSERT_EQ(pixels.maxValue, 255);
        const std::vector<Channel> order = grey ? std::vector<Channel>{DataStorage::chGray} : kRgb;
        PixelPlane plane(DataStorage::ChannelSet::standardChannels(grey ? DataStorage::csGray : DataStorage::csRGB,
                                                                   false),
                         DataStorage::ChannelType_u8, ISize(pixels.width, pixels.height), ProfilePtr());
        {
            PlaneRowWriter writer(plane, order, 1);
            const std::size_t rowBytes = std::size_t(pixels.width) * order.size();
            for (int y = 0; y < pixels.height; ++y) {
                std::memcpy(writer.row(), pixels.data.constData() + rowBytes * y, rowBytes);
                writer.commit();
            }
        }
        const QString ours = dir->filePath(QStringLiteral("ours.jpg")), theirs = dir->filePath(QStringLiteral("c.jpg"));
        FileFormatJpeg format;
        SaveOptionsPtr options = format.CreateNativeSaveOptions(
            grey ? DataStorage::csGray : DataStorage::csRGB, DataStorage::ChannelType_u8,
            Detail::SizeT<int>(pixels.width, pixels.height), BaseCapsFlags(), LostFeaturesFlags());
        auto* jo = static_cast<FileSaveOptionsJpeg*>(options.get());
        jo->quality = 90;
        jo->jpegColorSpace = grey ? 1 : 2;
        options->plane = plane;
        {
            QFile file(ours);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            options->device = &file;
            ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
        }
        runTool(cjpeg, {QStringLiteral("-quality"), QStringLiteral("90"), QStringLiteral("-sample"),
                        QStringLiteral("1x1"), QStringLiteral("-optimize"), QStringLiteral("-outfile"), theirs, pnm});
        const QByteArray a = fromFirstTable(jpegFileBytes(ours)), b = fromFirstTable(jpegFileBytes(theirs));
        ASSERT_FALSE(b.isEmpty());
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b);
    }
}

// Progress that asks to cancel once `after` steps were counted, noting
// the process's threads at that step (on the decoding thread, the mover
// running beside it).
class CancelAfter : public DataStorage::ProgressData {
public:
    explicit CancelAfter(int after) : m_left(after) {}
    void incStep() override
    {
        if (--m_left == 0) {
            threadsAtCancel = threadCount();
            setCanceled();
        }
        DataStorage::ProgressData::incStep();
    }
    int threadsAtCancel = -1;

private:
    int m_left;
};

// A decode given up in its first, third or last band, on the decoding
// thread and with the mover: the load fails as cancelled, the mover is
// gone afterwards, and the next load of the file is whole and right.
TEST(JpegFormat, CancelledInsideTheImageStopsCleanly)
{
    ASSERT_TRUE(toolsPresent({kConvert, kDjpeg}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("c.jpg"));
    runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("300x400"), QStringLiteral("plasma:fractal"),
                       QStringLiteral("-seed"), QStringLiteral("9"), path});
    const Pnm reference = parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), path}));
    FileFormatJpeg format;
    for (const ThreadingCase& t : kThreadings) {
        SCOPED_TRACE(t.name);
        const ThreadingScope scope(t.threading);
        const int threads = threadsAtRest();
        for (const int after : {1, 150, 399}) {
            SCOPED_TRACE(after);
            CancelAfter progress(after);
            QFile file(path);
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            EXPECT_FALSE(format.LoadPlane(&file, plane, profile, metadata, nullptr, &progress));
            EXPECT_TRUE(format.ErrorText().contains(QStringLiteral("Cancel"), Qt::CaseInsensitive))
                << format.ErrorText().toStdString();
            EXPECT_EQ(progress.threadsAtCancel, threads + (t.threading == Threading::Mover ? 1 : 0));
            EXPECT_EQ(threadsSettled(threads), threads);
        }
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(load(path, plane, profile, metadata));
        const auto ours = samples(plane, kRgb, 1);
        ASSERT_EQ(std::size_t(reference.data.size()), ours.size());
        EXPECT_EQ(0, std::memcmp(ours.data(), reference.data.constData(), ours.size()));
    }
}

// Gives the tile descriptor pool its default limits back at the end of a
// scope (the plane and the cache's tiles of a load gone first).
struct TileLimitsBack {
    ~TileLimitsBack()
    {
        DataStorage::MonotoneCache::dropUnused();
        EXPECT_TRUE(DataStorage::TileDescriptorPool::instance()->setLimits(
            DataStorage::TileDescriptorPool::DefaultDescriptorsPerChunk,
            DataStorage::TileDescriptorPool::DefaultMaxChunks));
    }
};

// Tile descriptors running out in the fifth or in the last tile row (the
// move's failure: on the mover when there is one, found by a later chunk's
// hand-over or by the wait at the end): the load fails with the same
// message either way, no thread is left, and once the limit is lifted the
// file loads whole.
void tileMemoryRunsOut()
{
    ASSERT_TRUE(toolsPresent({kConvert, kDjpeg}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("t.jpg"));
    runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("300x400"), QStringLiteral("plasma:fractal"),
                       QStringLiteral("-seed"), QStringLiteral("4"), path});
    const Pnm reference = parsePnm(runTool(kDjpeg, {QStringLiteral("-pnm"), path}));
    DataStorage::TileDescriptorPool* pool = DataStorage::TileDescriptorPool::instance();
    struct Limit {
        const char* name;
        unsigned chunks; // of 16 descriptors; a tile row takes 15 (5 tiles across, 3 channels)
    };
    for (const Limit limit : {Limit{"fifth tile row", 4}, Limit{"last tile row", 6}}) {
        SCOPED_TRACE(limit.name);
        std::vector<QString> errors;
        for (const ThreadingCase& t : kThreadings) {
            SCOPED_TRACE(t.name);
            const ThreadingScope scope(t.threading);
            const int threads = threadsAtRest();
            {
                DataStorage::MonotoneCache::dropUnused();
                ASSERT_TRUE(pool->setLimits(16, limit.chunks))
                    << pool->liveCount() << " tiles are alive from elsewhere";
                const TileLimitsBack limitsBack;
                FileFormatJpeg format;
                QFile file(path);
                PixelPlane plane;
                ProfilePtr profile;
                shared_ptr<MetaData> metadata(new MetaData);
                EXPECT_FALSE(format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr));
                EXPECT_FALSE(format.ErrorText().isEmpty());
                errors.push_back(format.ErrorText());
                EXPECT_EQ(threadsSettled(threads), threads);
            }
            EXPECT_EQ(pool->maxChunks(), DataStorage::TileDescriptorPool::DefaultMaxChunks);
            PixelPlane plane;
            ProfilePtr profile;
            shared_ptr<MetaData> metadata(new MetaData);
            ASSERT_TRUE(load(path, plane, profile, metadata));
            const auto ours = samples(plane, kRgb, 1);
            ASSERT_EQ(std::size_t(reference.data.size()), ours.size());
            EXPECT_EQ(0, std::memcmp(ours.data(), reference.data.constData(), ours.size()));
        }
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0], errors[1]);
    }
}

TEST(JpegFormat, TileMemoryRunningOutMidDecodeFailsCleanly)
{
    // In a process of its own: the pool's limits change only while no tile
    // is alive, and earlier tests leave some.
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    // The child's failures go to its standard error, which a failed death
    // test shows.
    struct FailuresToStderr : ::testing::EmptyTestEventListener {
        void OnTestPartResult(const ::testing::TestPartResult& r) override
        {
            if (r.failed())
                std::fprintf(stderr, "%s:%d: %s\n", r.file_name() ? r.file_name() : "", r.line_number(), r.summary());
        }
    };
    EXPECT_EXIT(
        {
            ::testing::UnitTest::GetInstance()->listeners().Append(new FailuresToStderr);
            tileMemoryRunsOut();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(JpegFormat, ExifOrientationSixTurnsThePlane)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("o.jpg"));
    runTool(kConvert, {QStringLiteral("-size"), QStringLiteral("40x20"), QStringLiteral("xc:red"), path});
    runTool(kExiftool, {QStringLiteral("-overwrite_original"), QStringLiteral("-Orientation#=6"),
                                         QStringLiteral("-Artist=Ada"), path});
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    ASSERT_TRUE(load(path, plane, profile, metadata));
    EXPECT_EQ(plane.width(), 20);
    EXPECT_EQ(plane.height(), 40);
    EXPECT_EQ(metadata->GetSection("/STD")->GetValue("Width").toUInt(), 40u);
    FileFormatJpeg format;
    ImageInfoStruct info;
    QFile file(path);
    ASSERT_TRUE(format.GetImageInfo(&file, info));
    EXPECT_EQ(info.width, 20);
    EXPECT_EQ(info.height, 40);
    EXPECT_EQ(info.colorModel, 2);
}

// The header alone tells what the decode will give besides the samples: the
// upright size, colour space, profile and resolution.
TEST(JpegFormat, PlaneHeaderTellsWhatTheDecodeGives)
{
    ASSERT_TRUE(toolsPresent({kConvert, kExiftool}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    struct Case {
        const char* name;
        QStringList convertArgs;
        int orientation;
    };
    for (const Case& c : {Case{"upright", {QStringLiteral("-density"), QStringLiteral("300")}, 1},
                          Case{"turned", {QStringLiteral("-density"), QStringLiteral("118"), QStringLiteral("-units"),
                                          QStringLiteral("PixelsPerCentimeter")}, 6},
                          Case{"grey", {QStringLiteral("-colorspace"), QStringLiteral("Gray")}, 8},
                          Case{"cmyk", {QStringLiteral("-colorspace"), QStringLiteral("CMYK")}, 1},
                          Case{"orientation beyond 8", {}, 9}}) {
        SCOPED_TRACE(c.name);
        const QString path = dir->filePath(QStringLiteral("%1.jpg").arg(QLatin1String(c.name)));
        QStringList args = {QStringLiteral("-size"), QStringLiteral("70x30"), QStringLiteral("plasma:fractal")};
        args << c.convertArgs << path;
        runTool(kConvert, args);
        runTool(kExiftool, {QStringLiteral("-overwrite_original"),
                            QStringLiteral("-Orientation#=%1").arg(c.orientation), path});
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
        ASSERT_TRUE(load(path, plane, profile, metadata));

        FileFormatJpeg format;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ImageInfoStruct info;
        ProfilePtr headerProfile;
        shared_ptr<MetaData> headerMetadata = shared_ptr<MetaData>(new MetaData);
        ASSERT_TRUE(format.ReadPlaneHeader(&file, info, headerProfile, headerMetadata))
            << format.ErrorText().toStdString();
        EXPECT_EQ(info.width, plane.width());
        EXPECT_EQ(info.height, plane.height());
        EXPECT_EQ(ColorSpace(info.colorModel), plane.channelSet(DataStorage::cfColor).colorSpace());
        ASSERT_TRUE(profile);
        ASSERT_TRUE(headerProfile);
        QBuffer a, b;
        ASSERT_TRUE(profile->Save(a));
        ASSERT_TRUE(headerProfile->Save(b));
        EXPECT_EQ(a.data(), b.data());
        for (const char* name : {"XResolution", "YResolution", "ResolutionUnit", "Width", "Height"})
            EXPECT_EQ(headerMetadata->GetSection("/STD")->GetValue(name),
                      metadata->GetSection("/STD")->GetValue(name))
                << name;
    }
}

TEST(JpegFormat, EmbeddedProfileIsLoaded)
{
    ASSERT_TRUE(toolsPresent({kExiftool}));
    // Our own writer embeds the plane's profile; read it back.
    std::unique_ptr<QTemporaryDir> dir(workDir());
    const QString path = dir->filePath(QStringLiteral("p.jpg"));
    FileFormatJpeg format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csGray, DataStorage::ChannelType_u8,
                                                            Detail::SizeT<int>(8, 8), BaseCapsFlags(bcProfile),
                                                            LostFeaturesFlags());
    options->SetUsedProfile(true);
    options->plane = testPlane(DataStorage::csGray, 8, 8);
    CMM::sCIExyY white(0.3457f, 0.3585f, 1.0f);
    CMM::cGammaTable curve;
    const float gamma = 1.8f;
    curve.Build(256, 1, &gamma);
    options->plane.setProfile(CMM::cProfile::CreateGray(&white, &curve));
    ASSERT_TRUE(options->plane.profile());
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        options->device = &file;
        ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    }
    const QString desc = QString::fromUtf8(
        runTool(kExiftool, {QStringLiteral("-s3"), QStringLiteral("-ProfileDescription"), path}));
    EXPECT_EQ(desc.trimmed(), QStringLiteral("Gray D50 virtual profile"));
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    ASSERT_TRUE(load(path, plane, profile, metadata));
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->ColorSpace(), CMM::icSigGrayData);
}

// Without an embedded thumbnail the preview of a load is the image drawn
// through its profile, as every thumbnail of a plane is: a CMYK cyan shows
// as the press profile's cyan, not as the (0, 255, 255) of a formula that
// ignores the profile; decoded at full size and at 1/2.
TEST(JpegFormat, PreviewIsDrawnThroughTheProfile)
{
    struct Case {
        const char* name;
        ColorSpace cs;
        int w, h;
        std::vector<int> value;
    };
    const Case cases[] = {
        {"cmyk at full size", DataStorage::csCMYK, 90, 70, {255, 0, 0, 0}},
        {"cmyk at 1/2", DataStorage::csCMYK, 1200, 900, {255, 0, 0, 0}},
        {"rgb at 1/2", DataStorage::csRGB, 1200, 900, {200, 40, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatJpeg format;
        SaveOptionsPtr options = format.CreateNativeSaveOptions(c.cs, DataStorage::ChannelType_u8,
                                                                Detail::SizeT<int>(c.w, c.h), BaseCapsFlags(),
                                                                LostFeaturesFlags());
        options->plane = PixelPlane(DataStorage::ChannelSet::standardChannels(c.cs, false),
                                    DataStorage::ChannelType_u8, ISize(c.w, c.h), ProfilePtr());
        {
            PlaneRowWriter writer(options->plane, c.cs == DataStorage::csCMYK ? kCmyk : kRgb, 1);
            for (int y = 0; y < c.h; ++y) {
                std::uint8_t* r = writer.row();
                for (int x = 0; x < c.w; ++x)
                    for (std::size_t k = 0; k < c.value.size(); ++k)
                        r[std::size_t(x) * c.value.size() + k] = std::uint8_t(c.value[k]);
                writer.commit();
            }
        }
        QByteArray bytes;
        {
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            options->device = &out;
            ASSERT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
        }
        QBuffer in(&bytes);
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> none;
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&in, plane, profile, none, &preview, nullptr)) << format.ErrorText().toStdString();
        ASSERT_TRUE(profile);
        PixelPlane drawn = plane;
        drawn.setProfile(profile);
        QImage expected;
        DataStorage::ThumbnailToQImage(expected, drawn, 256);
        ASSERT_EQ(preview.size(), expected.size());
        const QRgb got = preview.pixel(preview.width() / 2, preview.height() / 2);
        const QRgb want = expected.pixel(expected.width() / 2, expected.height() / 2);
        EXPECT_NEAR(qRed(got), qRed(want), 2);
        EXPECT_NEAR(qGreen(got), qGreen(want), 2);
        EXPECT_NEAR(qBlue(got), qBlue(want), 2);
        if (c.cs == DataStorage::csCMYK) {
            EXPECT_GT(std::abs(qGreen(want) - 255), 20) << "the profile's cyan is no plain (0, 255, 255)";
        }
    }
}

// Damaged and foreign data: a clear error, never a crash.
struct BadCase {
    const char* name;
    QByteArray bytes;
    bool probe; // CanLoadFile accepts the header
};

QByteArray smallFormatJpeg()
{
    FileFormatJpeg format;
    SaveOptionsPtr options = format.CreateNativeSaveOptions(DataStorage::csRGB, DataStorage::ChannelType_u8,
                                                            Detail::SizeT<int>(16, 16), BaseCapsFlags(), LostFeaturesFlags());
    options->plane = testPlane(DataStorage::csRGB, 16, 16);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr));
    return bytes;
}

QByteArray withSegment(QByteArray jpeg, const QByteArray& segment)
{
    return jpeg.insert(2, segment);
}

TEST(JpegFormat, DamagedFilesFailCleanlyOrLoad)
{
    const QByteArray good = smallFormatJpeg();
    ASSERT_GT(good.size(), 100);
    const int sof = good.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    QByteArray hugeSize = good;
    hugeSize[sof + 5] = char(0xFF); // height 65535+
    hugeSize[sof + 6] = char(0xFF);
    hugeSize[sof + 7] = char(0xFF);
    hugeSize[sof + 8] = char(0xFF);
    QByteArray zeroWidth = good;
    zeroWidth[sof + 7] = 0;
    zeroWidth[sof + 8] = 0;
    const std::vector<BadCase> cases = {
        {"empty", QByteArray(), false},
        {"png", QByteArray("\x89PNG\r\n\x1a\n", 8), false},
        {"soiOnly", QByteArray("\xFF\xD8", 2), false},
        {"truncatedHeader", good.left(sof + 4), false},
        {"zeroWidth", zeroWidth, false},
        {"hugeSize", hugeSize, false}, // beyond the reader limits
        // ICC chunk numbered 0 and above its count, APP13 too short,
        // COM and APP1 of minimal length: skipped, the image still loads.
        {"oddMarkers",
         withSegment(good, QByteArray("\xFF\xE2\x00\x10ICC_PROFILE\0\x00\x01\xFF\xE2\x00\x11ICC_PROFILE\0\x05\x01X"
                                      "\xFF\xED\x00\x08Photo\xFF\xFE\x00\x02\xFF\xE1\x00\x02",
                                      55)),
         true},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        FileFormatJpeg format;
        EXPECT_EQ(format.CanLoadFile(&buffer), c.probe);
        buffer.close();
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
        const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        if (std::string(c.name) == "oddMarkers") {
            EXPECT_TRUE(ok) << format.ErrorText().toStdString();
            EXPECT_EQ(plane.width(), 16);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(format.ErrorText().isEmpty());
        }
    }
}

TEST(JpegFormat, TruncatedDataLoadsWhatIsThere)
{
    const QByteArray good = smallFormatJpeg();
    QByteArray bytes = good.left(good.size() - 10);
    QBuffer buffer(&bytes);
    FileFormatJpeg format;
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    EXPECT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
        << format.ErrorText().toStdString();
    EXPECT_EQ(plane.width(), 16);
}

// A decode whose data ends inside the image says so in "/TMP/FileHints"
// "Damaged" (the pixels still load); a file lacking only its end marker
// lost nothing and is not marked.
TEST(JpegFormat, DataEndingInsideTheImageIsMarkedDamaged)
{
    auto encode = [](bool progressive) {
        QImage image(64, 48, QImage::Format_RGB888);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (y * 53) % 256));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpg");
        writer.setQuality(95);
        writer.setProgressiveScanWrite(progressive);
        EXPECT_TRUE(writer.write(image));
        return bytes;
    };
    const QByteArray baseline = encode(false), progressive = encode(true);
    ASSERT_TRUE(baseline.endsWith(QByteArray("\xFF\xD9", 2)));
    // the scans of the progressive file (entropy data stuff every 0xFF, so
    // FF DA is a scan header) and the tables before the last one
    std::vector<int> scans;
    for (int at = progressive.indexOf(QByteArray("\xFF\xDA", 2)); at >= 0;
         at = progressive.indexOf(QByteArray("\xFF\xDA", 2), at + 2))
        scans.push_back(at);
    ASSERT_GE(scans.size(), 3u);
    const int lastTables = progressive.lastIndexOf(QByteArray("\xFF\xC4", 2), scans.back());
    ASSERT_GT(lastTables, scans[scans.size() - 2]);
    const int lastTablesEnd = lastTables + 2 + ((uchar(progressive[lastTables + 2]) << 8) | uchar(progressive[lastTables + 3]));
    struct Case {
        const char* name;
        QByteArray bytes;
        bool damaged;
        bool corrupt = false; // bytes of the file's own before the end
    };
    const QByteArray stray(16, '\x11');
    const std::vector<Case> cases = {
        {"whole", baseline, false},
        {"without end marker", baseline.left(baseline.size() - 2), false},
        {"cut at 40 %", baseline.left(baseline.size() * 4 / 10), true},
        {"cut before the last rows", baseline.left(baseline.size() - 40), true},
        {"progressive whole", progressive, false},
        {"progressive cut at 60 %", progressive.left(progressive.size() * 6 / 10), true},
        {"progressive without end marker", progressive.left(progressive.size() - 2), false},
        // the data end between two scans or inside a later scan's tables: no
        // scan is cut, later ones are missing (a cut inside a scan header is
        // refused by libjpeg)
        {"progressive cut before its second scan", progressive.left(scans[1]), true},
        {"progressive cut before its last scan", progressive.left(scans.back()), true},
        {"progressive cut inside the tables of its last scan", progressive.left(lastTablesEnd - 1), true},
        // stray bytes after the scan are the file's, with or without an end
        // marker after them
        {"stray bytes, then the end marker", baseline.left(baseline.size() - 2) + stray + QByteArray("\xFF\xD9", 2),
         false, true},
        {"stray bytes without end marker", baseline.left(baseline.size() - 2) + stray, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        FileFormatJpeg format;
        PixelPlane plane;
        ProfilePtr profile;
        shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(plane.width(), 64);
        EXPECT_EQ(plane.height(), 48);
        const QString damage = metadata->GetSection("/TMP/FileHints")->GetValue("Damaged").toString();
        EXPECT_EQ(!damage.isEmpty(), c.damaged) << damage.toStdString();
        // the end of the data is said once, as the cut, not as corrupt data
        const QString corrupt = metadata->GetSection("/TMP/FileHints")->GetValue(kCorruptData).toString();
        EXPECT_EQ(!corrupt.isEmpty(), c.corrupt) << corrupt.toStdString();
        if (c.damaged) {
            EXPECT_TRUE(damage.contains(QLatin1String("48 rows")) || damage.contains(QLatin1String("of 48"))) << damage.toStdString();
        }
    }
}

TEST(JpegFormat, NotAJpegIsBadFileFormat)
{
    QByteArray bytes("GIF89a......", 12);
    QBuffer buffer(&bytes);
    FileFormatJpeg format;
    EXPECT_FALSE(format.CanLoadFile(&buffer));
    EXPECT_EQ(format.LastErrorKind(), ErrorKind::BadFileFormat);
}

} // namespace
