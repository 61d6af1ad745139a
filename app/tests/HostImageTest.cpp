// The host transfer's progress: the load's stages and their weights, the
// nested scope it runs in, cancellation between stages, and the progress
// object that hands the done fraction to the host's callback.
#include "app/HostImage.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelPlane.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace Nuvel;
using DataStorage::PixelPlane;

// Records the done fraction after every counted step.
class DoneRecorder : public DataStorage::ProgressData {
public:
    void incStep() override
    {
        ProgressData::incStep();
        dones.push_back(done());
    }
    void addStep(int n) override
    {
        ProgressData::addStep(n);
        dones.push_back(done());
    }
    std::vector<double> dones;
};

// A document as a host hands it over: red, green, blue and transparency of
// the given sample type, without a profile, filled with one value.
std::function<bool(PixelPlane&)> document(ISize size, int type, int* reads)
{
    return [size, type, reads](PixelPlane& plane) {
        ++*reads;
        plane = PixelPlane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), type, size,
                           PixelPlane::ProfilePtr());
        std::uint16_t const value = 100;
        for (DataStorage::Channel c : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha})
            plane.channelReadWrite(c)->fillRect(plane.rect(), &value);
        return true;
    };
}

// The working size: the environment's positive number wins over the
// setting, a setting that is not a positive number counts as absent, and 2
// megapixels is the default.
TEST(MaxMegaPixels, EnvironmentThenSettingThenTwo)
{
    struct Case {
        const char* env; // null: unset
        QVariant setting; // invalid: absent
        double expected;
    };
    Case const cases[] = {
        {nullptr, QVariant(), 2.0},
        {nullptr, QVariant(QStringLiteral("6")), 6.0},
        {nullptr, QVariant(0.25), 0.25},
        {nullptr, QVariant(QStringLiteral("0")), 2.0},
        {nullptr, QVariant(QStringLiteral("-3")), 2.0},
        {nullptr, QVariant(QStringLiteral("lots")), 2.0},
        {nullptr, QVariant(QStringLiteral("inf")), 2.0},
        {"12", QVariant(QStringLiteral("6")), 12.0},
        {" 24.5 ", QVariant(), 24.5},
        {"1000000", QVariant(QStringLiteral("6")), 1000000.0},
        {"0", QVariant(QStringLiteral("6")), 6.0},
        {"-1", QVariant(), 2.0},
        {"nan", QVariant(QStringLiteral("3")), 3.0},
        {"", QVariant(QStringLiteral("3")), 3.0},
        {"full", QVariant(), 2.0},
    };
    for (Case const& c : cases)
        EXPECT_DOUBLE_EQ(maxMegaPixels(c.env, c.setting), c.expected)
            << (c.env ? c.env : "-") << " / " << c.setting.toString().toStdString();
}

// A full-size limit leaves every document at its own size; the default
// brings a 12-megapixel photo to about 2 megapixels, keeping its aspect.
TEST(MaxMegaPixels, FullSizeKeepsTheDocumentAndTheDefaultScalesDown)
{
    EXPECT_EQ(processingSize(4000, 3000, 1000000.0), ISize(4000, 3000));
    EXPECT_EQ(processingSize(30000, 30000, 1000000.0), ISize(30000, 30000));
    ISize const small = processingSize(4000, 3000, 2.0);
    EXPECT_EQ(small, ISize(1672, 1254));
    EXPECT_LE(static_cast<double>(small.width) * small.height, 2.0 * 1048576 * 1.001);
}

TEST(LoadWeights, AreTheStagesSharesOfTheirSum)
{
    LoadWeights const scaled = loadWeights(true);
    EXPECT_DOUBLE_EQ(scaled.read, 0.4);
    EXPECT_DOUBLE_EQ(scaled.scale, 0.3);
    EXPECT_DOUBLE_EQ(scaled.convert, 0.3);
    LoadWeights const kept = loadWeights(false);
    EXPECT_DOUBLE_EQ(kept.read, 0.4 / 0.7);
    EXPECT_DOUBLE_EQ(kept.scale, 0.0);
    EXPECT_DOUBLE_EQ(kept.convert, 0.3 / 0.7);
}

struct LoadStageCase {
    const char* name;
    int type;
    double limit;       // megapixels
    bool scaled;
    bool converted;
};

class LoadStages : public ::testing::TestWithParam<LoadStageCase> {};

// 200 x 100 pixels are 0.019 megapixels: a limit of 0.005 scales them down.
TEST_P(LoadStages, CountTheirWeightsInTheCallersStage)
{
    LoadStageCase const& c = GetParam();
    DoneRecorder progress;
    int reads = 0;
    PixelPlane plane;
    ASSERT_TRUE(loadDocument(ISize(200, 100), document(ISize(200, 100), c.type, &reads), c.limit, plane, &progress));
    EXPECT_EQ(reads, 1);
    ASSERT_FALSE(progress.dones.empty());
    LoadWeights const w = loadWeights(c.scaled);
    // Reading is one step of its weight.
    EXPECT_NEAR(progress.dones.front(), w.read, 1e-9);
    // Every step moves forward and never past the whole.
    for (size_t i = 1; i < progress.dones.size(); ++i)
        EXPECT_GE(progress.dones[i], progress.dones[i - 1] - 1e-12);
    // The conversion's step completes the load; without it the load ends
    // within the weights of the stages that ran.
    if (c.converted) {
        EXPECT_NEAR(progress.dones.back(), 1.0, 1e-9);
    } else {
        EXPECT_LE(progress.dones.back(), w.read + w.scale + 1e-9);
    }
    if (!c.scaled) {
        EXPECT_EQ(progress.dones.size(), c.converted ? 2u : 1u);
    }
    // The result: the processing size, the working format.
    EXPECT_EQ(plane.width() < 200, c.scaled);
    EXPECT_EQ(plane.commonType(), int(DataStorage::ChannelType_u8));
    EXPECT_FALSE(needsWorkingConversion(plane));
}

// The conversion into the working format keeps every pixel where it was:
// a 16-bit picture whose rows and columns all differ comes out with each
// sample at its own place (8-bit: the high byte), the alpha made opaque.
TEST(WorkingFormat, ConversionKeepsEveryPixelInPlace)
{
    using namespace DataStorage;
    const int w = 7, h = 5;
    PixelPlane plane(ChannelSet::standardChannels(csRGB, false), ChannelType_u16, ISize(w, h), PixelPlane::ProfilePtr());
    const Channel ids[3] = {chRed, chGreen, chBlue};
    for (int c = 0; c < 3; ++c) {
        std::vector<std::uint16_t> samples(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                samples[size_t(y) * w + x] = std::uint16_t(((y * 40 + x * 5 + c) & 255) * 257);
        setData(*plane.channelWriteOnly(ids[c]), plane.rect(), samples.data(), unsigned(w * 2));
    }
    ASSERT_TRUE(needsWorkingConversion(plane));
    toWorkingFormat(plane);
    ASSERT_EQ(plane.commonType(), int(ChannelType_u8));
    ASSERT_EQ(plane.size(), ISize(w, h));
    std::vector<std::uint8_t> bytes(size_t(w) * h);
    for (int c = 0; c < 3; ++c) {
        getData(*plane.channelReadOnly(ids[c]), plane.rect(), bytes.data(), unsigned(w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(int(bytes[size_t(y) * w + x]), (y * 40 + x * 5 + c) & 255) << c << " " << x << "," << y;
    }
    getData(*plane.channelReadOnly(chAlpha), plane.rect(), bytes.data(), unsigned(w));
    for (std::uint8_t a : bytes)
        ASSERT_EQ(int(a), 255);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LoadStages,
    ::testing::Values(LoadStageCase{"Rgb8Kept", DataStorage::ChannelType_u8, 2.0, false, false},
                      LoadStageCase{"Rgb16Kept", DataStorage::ChannelType_u16, 2.0, false, true},
                      LoadStageCase{"Rgb8Scaled", DataStorage::ChannelType_u8, 0.005, true, false},
                      LoadStageCase{"Rgb16Scaled", DataStorage::ChannelType_u16, 0.005, true, true}),
    [](const ::testing::TestParamInfo<LoadStageCase>& info) { return std::string(info.param.name); });

TEST(LoadStages, RunInANestedScopeOfTheCallersStage)
{
    DoneRecorder progress;
    progress.setComplexity(0.25);
    int reads = 0;
    PixelPlane plane;
    ASSERT_TRUE(loadDocument(ISize(200, 100), document(ISize(200, 100), DataStorage::ChannelType_u16, &reads), 0.005,
                             plane, &progress));
    for (double d : progress.dones)
        EXPECT_LE(d, 0.25 + 1e-9);
    EXPECT_NEAR(progress.dones.back(), 0.25, 1e-6);
    // The scope is closed: the caller's next stage adds to the whole.
    progress.setComplexity(0.75);
    progress.setEstimate(1);
    progress.incStep();
    EXPECT_NEAR(progress.dones.back(), 1.0, 1e-6);
}

TEST(LoadStages, CancellationStopsAfterTheStageThatNoticedIt)
{
    DoneRecorder progress;
    progress.setCanceled();
    int reads = 0;
    PixelPlane plane;
    EXPECT_FALSE(loadDocument(ISize(200, 100), document(ISize(200, 100), DataStorage::ChannelType_u16, &reads), 0.005,
                              plane, &progress));
    EXPECT_EQ(reads, 1);
    // The plane holds the image as read: neither scaled nor converted.
    EXPECT_EQ(plane.width(), 200);
    EXPECT_EQ(plane.commonType(), int(DataStorage::ChannelType_u16));
    // The scope was closed on the way out.
    progress.setCanceled(false);
    progress.setComplexity(1.0);
    progress.setEstimate(1);
    progress.incStep();
    EXPECT_NEAR(progress.dones.back(), 1.0, 1e-6);
}

TEST(LoadStages, FailuresAndEmptyDocuments)
{
    DoneRecorder progress;
    PixelPlane plane;
    int reads = 0;
    EXPECT_FALSE(loadDocument(ISize(0, 10), document(ISize(0, 10), DataStorage::ChannelType_u8, &reads), 2.0, plane,
                              &progress));
    EXPECT_EQ(reads, 0) << "an empty document is not read";
    EXPECT_FALSE(loadDocument(ISize(20, 10), [](PixelPlane&) { return false; }, 2.0, plane, &progress));
    EXPECT_TRUE(progress.dones.empty());
    // Without a progress object the load works the same.
    ASSERT_TRUE(loadDocument(ISize(200, 100), document(ISize(200, 100), DataStorage::ChannelType_u16, &reads), 0.005,
                             plane, nullptr));
    EXPECT_LT(plane.width(), 200);
}

std::vector<std::pair<std::int32_t, std::int32_t>> g_reports;
void hostProgress(std::int32_t done, std::int32_t total) { g_reports.emplace_back(done, total); }

TEST(HostProgress, TellsTheHostEachNewValueOnItsBar)
{
    g_reports.clear();
    HostProgress progress(hostProgress, 10000);
    progress.setBar(0, 1000);
    progress.reportNow();
    progress.setEstimate(8);
    for (int i = 0; i < 8; ++i)
        progress.incStep();
    progress.reportNow(); // unchanged: not told again
    EXPECT_EQ((std::vector<std::pair<std::int32_t, std::int32_t>>{
                  {0, 10000}, {125, 10000}, {250, 10000}, {375, 10000}, {500, 10000},
                  {625, 10000}, {750, 10000}, {875, 10000}, {1000, 10000}}),
              g_reports);
}

TEST(HostProgress, OnlyItsOwnThreadCallsTheHost)
{
    g_reports.clear();
    HostProgress progress(hostProgress, 100);
    progress.setEstimate(2);
    std::thread([&] { progress.incStep(); }).join();
    EXPECT_TRUE(g_reports.empty());
    progress.incStep();
    EXPECT_EQ((std::vector<std::pair<std::int32_t, std::int32_t>>{{100, 100}}), g_reports);
    // Without a callback it is a plain progress object.
    HostProgress silent(nullptr, 100);
    silent.setEstimate(1);
    silent.incStep();
    EXPECT_EQ(silent.progressBarDone(), 100);
}

} // namespace

// The tile-memory cap of the program: the environment variable, then the
// setting, then the storage's default.
#include "app/StartUp.h"
#include "datastorage/TileDataAllocator.h"

#include <QSettings>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdlib>

namespace {

TEST(TileMemorySetting, EnvironmentThenSettingThenDefault)
{
    using Nuvel::DataStorage::TileDataAllocator;
    QTemporaryDir dir;
    const char* savedEnv = std::getenv("CORVANTA_TILE_MEMORY_MB");
    std::string const keep = savedEnv ? savedEnv : "";
    unsigned const before = TileDataAllocator::limit();
    struct Case {
        const char* env;     // null: unset
        const char* setting; // null: absent
        unsigned expected;   // 0: the cap is left as it was
    };
    Case const cases[] = {
        {nullptr, "96", 96},
        {nullptr, " 1024 ", 1024},
        {nullptr, "2048", 1536}, // the highest cap
        {nullptr, nullptr, 0},
        {nullptr, "lots", 0},
        {nullptr, "-1", 0},
        {"64", "96", 0}, // the environment's size was applied at start: kept
        {"junk", "80", 80},
    };
    for (Case const& c : cases) {
        TileDataAllocator::setLimit(before);
        if (c.env)
            ::setenv("CORVANTA_TILE_MEMORY_MB", c.env, 1);
        else
            ::unsetenv("CORVANTA_TILE_MEMORY_MB");
        QSettings settings(dir.filePath(QStringLiteral("Corvanta.conf")), QSettings::IniFormat);
        settings.clear();
        if (c.setting)
            settings.setValue(QStringLiteral("TileMemoryMB"), QString::fromLatin1(c.setting));
        unsigned const cap = Nuvel::StartUp::applyTileMemorySetting(settings);
        EXPECT_EQ(cap, c.expected ? c.expected : before) << (c.env ? c.env : "-") << " " << (c.setting ? c.setting : "-");
        EXPECT_EQ(TileDataAllocator::limit(), cap);
    }
    TileDataAllocator::setLimit(before);
    if (savedEnv)
        ::setenv("CORVANTA_TILE_MEMORY_MB", keep.c_str(), 1);
    else
        ::unsetenv("CORVANTA_TILE_MEMORY_MB");
}

// Blocks of megabytes come from the heap, not from a mapping of their own,
// before any such block was ever freed (each test is a process of its own);
// a block above 32 MiB is still mapped on its own.
TEST(StartUp, LargeBlocksComeFromTheHeap)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator takes the place of the C library's heaps";
#endif
    Nuvel::StartUp::keepLargeBlocksInTheHeap();
    std::size_t const mapped = ::mallinfo2().hblks;
    void* block = std::malloc(std::size_t(16) << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(::mallinfo2().hblks, mapped);
    void* huge = std::malloc(std::size_t(40) << 20);
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(::mallinfo2().hblks, mapped + 1);
    std::free(huge);
    std::free(block);
}

} // namespace

#include <sys/socket.h>
#include <cstdio>
#include <sys/un.h>
#include <unistd.h>

// The Wayland probe answers only where a socket takes a connection: the
// runtime folder's socket (by the place rule) or an absolute one, never a
// socket file nobody listens at, a plain file or a name without a runtime
// folder.
TEST(StartUp, TheWaylandProbeConnectsToTheSocket)
{
    QTemporaryDir run;
    ASSERT_TRUE(run.isValid());
    std::string const folder = run.path().toStdString();
    auto listening = [](std::string const& path, bool listen) {
        int const fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        if (listen) {
            EXPECT_EQ(::listen(fd, 4), 0);
        }
        return fd;
    };
    int const live = listening(folder + "/wayland-live", true);
    int const dead = listening(folder + "/wayland-dead", false);
    std::FILE* plain = std::fopen((folder + "/wayland-file").c_str(), "w");
    ASSERT_NE(plain, nullptr);
    std::fclose(plain);
    struct Row {
        char const* runtime;  // "$": the folder; nullptr: unset
        char const* display;  // "$/...": in the folder, absolute
        bool answers;
    } const rows[] = {
        {"$", "wayland-live", true},   {"$", "$/wayland-live", true}, {nullptr, "$/wayland-live", true},
        {"$", "wayland-dead", false},  {"$", "wayland-file", false},  {"$", "wayland-none", false},
        {"$", nullptr, false},         {"$", " ", false},             {nullptr, "wayland-live", false},
        {" ", "wayland-live", false},  {"rel", "wayland-live", false},
    };
    std::string const savedRuntime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    bool const hadRuntime = std::getenv("XDG_RUNTIME_DIR") != nullptr;
    ::unsetenv("WAYLAND_SOCKET");
    for (Row const& r : rows) {
        auto expand = [&folder](char const* text) {
            std::string value = text;
            if (!value.empty() && value[0] == '$')
                value = folder + value.substr(1);
            return value;
        };
        if (r.runtime)
            ::setenv("XDG_RUNTIME_DIR", expand(r.runtime).c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        if (r.display)
            ::setenv("WAYLAND_DISPLAY", expand(r.display).c_str(), 1);
        else
            ::unsetenv("WAYLAND_DISPLAY");
        std::string where;
        EXPECT_EQ(Nuvel::StartUp::waylandAnswers(&where), r.answers)
            << (r.runtime ? r.runtime : "(unset)") << " " << (r.display ? r.display : "(unset)") << " at " << where;
    }
    ::unsetenv("WAYLAND_DISPLAY");
    if (hadRuntime)
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
    ::close(live);
    ::close(dead);
}

#include <QProcess>
#include <QString>

// Qt is handed the platform by its plugin's name: the probe reads an entry
// of QT_QPA_PLATFORM without the blanks around its name and in any case, as
// the user means it, and Qt, which lowers the case but keeps the blanks,
// must get that same name (" offscreen" and "xcb " passed the probe, and Qt
// then found no such plugin and ended the program; "Offscreen" was not
// unseen, and the child started by hand waited on a box nobody could
// close). Each row on no display, and the X rows on an X server of the
// test's own (Xvfb, which scripts/install-deps.sh installs).
TEST(StartUp, QtIsGivenThePlatformByItsPluginsName)
{
    QProcess xvfb;
    // -displayfd: the server picks a free display and writes its number
    // once it accepts connections. -noreset: each row's probe is the
    // server's only client, and a server that resets when its last client
    // leaves refuses the next row's probe while it resets (a busy machine
    // makes that window wide).
    xvfb.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                        QStringLiteral("tcp"), QStringLiteral("-noreset"), QStringLiteral("-screen"),
                                        QStringLiteral("0"), QStringLiteral("64x64x24")});
    ASSERT_TRUE(xvfb.waitForStarted(30000)) << "Xvfb (scripts/install-deps.sh installs it)";
    QByteArray number;
    while (!number.contains('\n') && xvfb.waitForReadyRead(30000))
        number += xvfb.readAllStandardOutput();
    ASSERT_TRUE(number.contains('\n')) << "Xvfb gave no display: " << xvfb.readAllStandardError().toStdString();
    std::string const live = ":" + number.trimmed().toStdString();

    struct Row {
        char const* display;   // nullptr: unset; "live": the test's X server
        char const* platform;  // QT_QPA_PLATFORM; nullptr: unset
        char const* forQt;     // what Qt is given; nullptr: unset
        bool unseen;
    } const rows[] = {
        {nullptr, " offscreen", "offscreen", true},
        {nullptr, "offscreen ", "offscreen", true},
        {nullptr, "\toffscreen\t", "offscreen", true},
        {nullptr, "Offscreen", "offscreen", true},
        {nullptr, "MINIMAL", "minimal", true},
        {nullptr, "offscreen", "offscreen", true},
        {nullptr, "offscreen:fontengine=freetype", "offscreen:fontengine=freetype", true},
        {nullptr, " Offscreen :fontengine=freetype", "offscreen:fontengine=freetype", true},
        {nullptr, "nosuch; minimal", "minimal", true},
        {nullptr, " xcb;offscreen", "offscreen", true},
        {nullptr, "xcb", "offscreen", true},
        {nullptr, nullptr, "offscreen", true},
        {"live", "xcb", "xcb", false},
        {"live", " xcb", "xcb", false},
        {"live", "xcb ", "xcb", false},
        {"live", "XCB", "xcb", false},
        {"live", " Xcb ;offscreen", "xcb", false},
        {"live", "nosuch;xcb ", "xcb", false},
        {"live", " offscreen", "offscreen", true},
        {"live", nullptr, nullptr, false},
    };
    auto saved = [](char const* name) {
        char const* value = std::getenv(name);
        return std::make_pair(value != nullptr, std::string(value ? value : ""));
    };
    auto const keptDisplay = saved("DISPLAY");
    auto const keptPlatform = saved("QT_QPA_PLATFORM");
    auto const keptWayland = saved("WAYLAND_DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    for (Row const& r : rows) {
        if (r.display)
            ::setenv("DISPLAY", live.c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        if (r.platform)
            ::setenv("QT_QPA_PLATFORM", r.platform, 1);
        else
            ::unsetenv("QT_QPA_PLATFORM");
        Nuvel::StartUp::chooseOffscreenWithoutDisplay();
        char const* given = std::getenv("QT_QPA_PLATFORM");
        std::string const row = std::string(r.display ? "on an X display" : "no display") + ", QT_QPA_PLATFORM=" +
                                (r.platform ? "'" + std::string(r.platform) + "'" : std::string("(unset)"));
        EXPECT_EQ(given ? std::string(given) : std::string("(unset)"), r.forQt ? r.forQt : "(unset)") << row;
        EXPECT_EQ(Nuvel::StartUp::unseen(), r.unseen) << row;
    }
    auto restore = [](char const* name, std::pair<bool, std::string> const& value) {
        if (value.first)
            ::setenv(name, value.second.c_str(), 1);
        else
            ::unsetenv(name);
    };
    restore("DISPLAY", keptDisplay);
    restore("QT_QPA_PLATFORM", keptPlatform);
    restore("WAYLAND_DISPLAY", keptWayland);
    xvfb.terminate();
    EXPECT_TRUE(xvfb.waitForFinished(30000));
}
