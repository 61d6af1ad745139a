// The application through the real processes: corvanta-host loads
// CorvantaPlugin.so, which starts the Corvanta program over the channel.
#include "RPC/glue/HostDocument.h"
#include "RPC/glue/HostServices.h"
#include "app/FilterEntry.h"
#include "app/HostImage.h"
#include "app/OptionsBlock.h"
#include "app/Presets.h"
#include "base/XDisplay.h"
#include "colorstorage/ProfileRegistry.h"
#include "effect/FourCC.h"
#include "effect/OilstrPlugin.h"
#include "effect/signature/ArtSign.h"
#include "effect/signature/ReadableSign.h"
#include "effect/signature/tests/SignPictureFixtures.h"
#include "effect/surface/SurfaceRelief.h"
#include "effect/surface/ZipArchive.h"
#include "datastorage/ConvertMemory.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "effect/CorvantaFilter.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "platform/Places.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Effect;
using namespace Nuvel::Signature;
using namespace Nuvel::Surface;

namespace {

// As the program does at start (main.cpp): the stages painted in this
// process read texture files through the format manager.
struct RegisterFormatsAtStart {
    RegisterFormatsAtStart() { Document::FileFormat::RegisterImageFormats(); }
} const registerFormatsAtStart;

QString bin(char const* name) { return QStringLiteral(CORVANTA_BIN_DIR "/") + QLatin1String(name); }
QString fixture(char const* name) { return QStringLiteral(CORVANTA_SOURCE_DIR "/app/tests/data/") + QLatin1String(name); }

// The bytes of a photo of the host's tests (host/tests/data): JPEGs whose
// entropy-coded data is corrupt.
QByteArray hostPhoto(char const* name)
{
    QFile f(QStringLiteral(CORVANTA_SOURCE_DIR "/host/tests/data/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

constexpr std::uint32_t kTypeLong = 0x6C6F6E67;  // 'long'

// The recorded action as corvanta-host keeps it: "CVDS", then key, type,
// length and value of every record.
QByteArray descriptorBytes(OilstrOption const& o)
{
    QByteArray bytes("CVDS");
    auto put = [&](std::uint32_t v) { bytes.append(reinterpret_cast<char const*>(&v), 4); };
    for (int i = 0; i < 17; ++i) {
        put(static_cast<std::uint32_t>(s_oilValues[i].code));
        put(kTypeLong);
        put(4);
        put(static_cast<std::uint32_t>(o.value(i)));
    }
    return bytes;
}

// The records of a recorded action in the host's "CVDS" form.
QByteArray descriptorBytes(ParamTree const& records)
{
    QByteArray bytes("CVDS");
    auto put = [&](std::uint32_t v) { bytes.append(reinterpret_cast<char const*>(&v), 4); };
    for (auto const& record : records) {
        std::uint32_t const type = codeFromString(record.second.get<std::string>("t"));
        put(codeFromString(record.second.get<std::string>("n")));
        put(type);
        if (type == typeText) {
            std::string const text = record.second.get<std::string>("v");
            put(static_cast<std::uint32_t>(text.size()));
            bytes.append(text.data(), int(text.size()));
        } else if (type == typeBoolean) {
            put(1);
            bytes.append(char(record.second.get<int>("v") != 0));
        } else {
            put(4);
            put(static_cast<std::uint32_t>(record.second.get<int>("v")));
        }
    }
    return bytes;
}

// The records the three stages write for a block.
ParamTree blockRecords(OptionsBlock const& block)
{
    ParamTree records;
    OilstrPlugin(block.oilOption()).unloadTo(records);
    block.surface.unloadTo(records);
    block.artsign.unloadTo(records);
    return records;
}

// The option sets the child makes of recorded records.
sPluginOption replayedOptions(ParamTree const& records)
{
    OptionsBlock block;
    block.initNew();
    OilstrPlugin oil;
    oil.loadFrom(records);
    block.setOilOption(oil);
    block.surface.loadFrom(records);
    block.artsign.loadFrom(records);
    return block.options();
}

struct HostRun {
    int exitCode = -1;
    QString errors;
};

QProcessEnvironment childEnvironment(QString const& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANTA_CHILD_EXECUTABLE"), bin("Corvanta"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    return env;
}

class Chain : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(char const* name) const { return dir.filePath(QLatin1String(name)); }

    void startHost(QProcess& p, QStringList const& options, QString const& input, QString const& output,
                   QProcessEnvironment const* environment = nullptr)
    {
        p.setProcessEnvironment(environment ? *environment : childEnvironment(dir.path()));
        p.start(bin("corvanta-host"),
                QStringList{QStringLiteral("--plugin"), bin("CorvantaPlugin.so"), QStringLiteral("--state"), path("state")}
                    << options << input << output);
        ASSERT_TRUE(p.waitForStarted());
    }

    HostRun host(QStringList const& options, QString const& input, QString const& output,
                 QProcessEnvironment const* environment = nullptr)
    {
        QProcess p;
        startHost(p, options, input, output, environment);
        EXPECT_TRUE(p.waitForFinished(120000));
        return HostRun{p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    void record(OilstrOption const& o)
    {
        QDir().mkpath(path("state"));
        QFile f(path("state/descriptor.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(descriptorBytes(o));
    }

    // Writes a recorded action into a file of its own; returns its path.
    QString actionFile(ParamTree const& records)
    {
        QFile f(path("action.bin"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(descriptorBytes(records));
        return f.fileName();
    }

    // The application log lines of the child's runs so far.
    QString appLog() const
    {
        QString text;
        QDirIterator it(dir.filePath(QStringLiteral("data")), QStringList{QStringLiteral("*.log")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(f.readAll());
        }
        return text;
    }

    QTemporaryDir dir;
};

// The document profile the host's glue gives a document of this mode
// without an embedded profile.
PixelPlane::ProfilePtr documentProfile(std::int16_t mode)
{
    FilterRecord record{};
    record.imageMode = mode;
    Host::filterRecord = &record;
    Host::resetDocumentProfile();
    PixelPlane::ProfilePtr const profile = Host::DocumentProfile();
    Host::resetDocumentProfile();
    Host::filterRecord = nullptr;
    return profile;
}

// The photo painted in this process as the chain paints it: the plane the
// host's pixels make (colour channels plus an opaque alpha, 16-bit samples
// through the host's 0..32768 range), the working format, the oil strokes,
// the canvas and the signature, then the photo's colour mode at 8 bits.
QImage paintInProcess(QImage const& photo, sPluginOption options)
{
    bool const grey = photo.format() == QImage::Format_Grayscale8 || photo.format() == QImage::Format_Grayscale16;
    bool const deep = photo.depth() == 16 && grey ? true : photo.depth() == 64;
    int const w = photo.width(), h = photo.height();
    int const type = deep ? ChannelType_u16 : ChannelType_u8;
    std::int16_t const mode = grey ? (deep ? plugInModeGray16 : plugInModeGrayScale)
                                   : (deep ? plugInModeRGB48 : plugInModeRGBColor);
    PixelPlane::ProfilePtr const profile = documentProfile(mode);
    PixelPlane plane(ChannelSet::standardChannels(grey ? csGray : csRGB, true), type, ISize(w, h), profile);
    std::vector<Channel> const ids = grey ? std::vector<Channel>{chGray} : std::vector<Channel>{chRed, chGreen, chBlue};
    int const n = static_cast<int>(ids.size());
    QImage const src = grey ? photo : photo.convertToFormat(deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
    std::vector<std::uint16_t> samples(std::size_t(w) * std::size_t(h));
    std::vector<std::uint8_t> bytes(samples.size());
    auto hostSample = [](unsigned v) {
        unsigned const host = (v * 32768u + 32767u) / 65535u;
        return std::uint16_t(host > 32768u ? 65535u : host * 65535u / 32768u);
    };
    for (int c = 0; c < n; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::size_t const i = std::size_t(y) * w + x;
                if (!deep)
                    bytes[i] = src.constScanLine(y)[x * n + c];
                else if (grey)
                    samples[i] = hostSample(reinterpret_cast<std::uint16_t const*>(src.constScanLine(y))[x]);
                else
                    samples[i] = hostSample(reinterpret_cast<std::uint16_t const*>(src.constScanLine(y))[x * 4 + c]);
            }
        if (deep)
            setData(*plane.channelWriteOnly(ids[c]), plane.rect(), samples.data(), unsigned(w * 2));
        else
            setData(*plane.channelWriteOnly(ids[c]), plane.rect(), bytes.data(), unsigned(w));
    }
    if (deep) {
        std::fill(samples.begin(), samples.end(), 65535);
        setData(*plane.channelWriteOnly(chAlpha), plane.rect(), samples.data(), unsigned(w * 2));
    } else {
        std::fill(bytes.begin(), bytes.end(), 255);
        setData(*plane.channelWriteOnly(chAlpha), plane.rect(), bytes.data(), unsigned(w));
    }

    toWorkingFormat(plane);
    CorvantaFilter filter;
    EXPECT_TRUE(filter.FilterCore(nullptr, options.oilstr, plane.rect(), plane, plane, nullptr, nullptr, nullptr));
    if (options.surface.canvas && loadCanvasTexture(options.surface)) {
        EXPECT_TRUE(SurfaceMakeResult(options.surface, plane.rect(), plane.size(), plane, nullptr));
    }
    ArtsignOption& sign = options.artsign;
    sign.text.text = sign.text.text.simplified();
    if (sign.enabled && (sign.useImage ? ArtSign::signLoadImage(sign) : !sign.text.text.isEmpty())) {
        ArtSign signature;
        signature.area = plane.rect();
        Signature::makeReadable(sign, signature, plane);
        signature.signApplyTo(plane);
    }
    PixelPlane const back = toHostFormat(
        plane, PixelFormat(ChannelSet::standardChannels(grey ? csGray : csRGB, true), ChannelType_u8), profile);

    QImage out(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    for (int c = 0; c < n; ++c) {
        getData(*back.channelReadOnly(ids[c]), back.rect(), bytes.data(), unsigned(w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.scanLine(y)[x * n + c] = bytes[std::size_t(y) * w + x];
    }
    return out;
}

QImage paintInProcess(QImage const& photo, OilstrOption const& o)
{
    sPluginOption options;
    options.oilstr = o;
    return paintInProcess(photo, options);
}

QImage normalised(QImage const& image, bool grey)
{
    return image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
}

// Samples that differ by more than `tolerance`; -1 when the images do not
// match in size or format.
int differingBytes(QImage const& a, QImage const& b, int tolerance = 0)
{
    if (a.size() != b.size() || a.format() != b.format())
        return -1;
    int n = 0;
    int const rowBytes = a.width() * (a.format() == QImage::Format_Grayscale8 ? 1 : 3);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < rowBytes; ++x)
            n += std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])) > tolerance;
    return n;
}

struct ReplayCase {
    char const* photo;
    char const* preset;
};

class Replay : public Chain, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(Replay, ChainPaintsWhatTheEffectPaintsInProcess)
{
    OilstrOption o;
    ASSERT_TRUE(builtInPreset(QLatin1String(GetParam().preset), &o));
    record(o);
    QString const input = fixture(GetParam().photo);
    HostRun const r = host({QStringLiteral("--replay")}, input, path("out.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();

    QImage const photo(input);
    bool const grey = photo.format() == QImage::Format_Grayscale8;
    QImage const expected = paintInProcess(photo, o);
    QImage const got = normalised(QImage(path("out.png")), grey);
    EXPECT_EQ(differingBytes(got, expected), 0);
    // And it is a painting, not the photo passed through.
    EXPECT_GT(differingBytes(got, normalised(photo, grey)), got.width() * got.height() / 4);
}

INSTANTIATE_TEST_SUITE_P(Photos, Replay,
                         ::testing::Values(ReplayCase{"chelsea-120x80.png", "Classic"},
                                           ReplayCase{"chelsea-120x80.png", "Fresco"},
                                           ReplayCase{"chelsea-grey.png", "Classic"}));

// Text needs a GUI application in this process (fonts), as in the child.
std::unique_ptr<QApplication> guiApplication()
{
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

bool greyImage(QImage const& image)
{
    return image.format() == QImage::Format_Grayscale8 || image.format() == QImage::Format_Grayscale16;
}

struct StageCase {
    char const* name;
    char const* photo;
    char const* preset;
    char const* canvas;      // "": as the preset; "lib:NAME" library member; "file:NAME" a fixture
    char const* signature;   // "": none; "text:TEXT"; "image:NAME" a fixture
    bool expectCanvas;       // the canvas stage changes the picture
    bool expectSignature;    // a signature is drawn
};

void applyCase(StageCase const& c, sPluginOption& o)
{
    QString const canvas = QString::fromUtf8(c.canvas);
    if (canvas.startsWith(QLatin1String("lib:"))) {
        o.surface.canvas = true;
        o.surface.texture.library = true;
        o.surface.texture.fileName = canvas.mid(4);
    } else if (canvas.startsWith(QLatin1String("file:"))) {
        o.surface.canvas = true;
        o.surface.texture.library = false;
        o.surface.texture.fileName = fixture(c.canvas + 5);
    }
    QString const sign = QString::fromUtf8(c.signature);
    if (sign.startsWith(QLatin1String("text:"))) {
        o.artsign.enabled = true;
        o.artsign.useImage = false;
        o.artsign.text.text = sign.mid(5);
        o.artsign.font.size = 12;
        // The bundled font's family (the child registers it from its file),
        // whatever fonts take over "Arial" on the machine.
        o.artsign.font.family = QStringLiteral("DejaVu Sans");
    } else if (sign.startsWith(QLatin1String("image:"))) {
        o.artsign.enabled = true;
        o.artsign.useImage = true;
        o.artsign.image.fileName = fixture(c.signature + 6);
    }
}

class Stages : public Chain, public ::testing::WithParamInterface<StageCase> {};

TEST_P(Stages, ChainPaintsWhatTheStagesPaintInProcess)
{
    StageCase const& c = GetParam();
    sPluginOption wanted;
    ASSERT_TRUE(builtInPresetOptions(QLatin1String(c.preset), &wanted));
    applyCase(c, wanted);
    OptionsBlock block;
    block.initNew();
    block.setOptions(wanted);
    ParamTree const records = blockRecords(block);

    QString const input = fixture(c.photo);
    HostRun const r = host({QStringLiteral("--descriptor"), actionFile(records)}, input, path("out.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();

    auto app = guiApplication();
    QImage const photo(input);
    bool const grey = greyImage(photo);
    // 16-bit documents come back through the host's 0..32768 range and the
    // 16-bit colour conversion: one level of 8 bits either way.
    int const tolerance = photo.depth() == 8 || photo.depth() == 24 || photo.depth() == 32 ? 0 : 1;
    sPluginOption const options = replayedOptions(records);
    QImage const expected = paintInProcess(photo, options);
    QImage const got = normalised(QImage(path("out.png")), grey);
    EXPECT_EQ(differingBytes(got, expected, tolerance), 0);

    // Each stage asked for shows: without it the picture differs.
    sPluginOption without = options;
    without.surface.canvas = false;
    without.artsign.enabled = false;
    QImage const oilOnly = paintInProcess(photo, without);
    int const changed = differingBytes(got, oilOnly, tolerance);
    if (c.expectCanvas)
        EXPECT_GT(changed, got.width() * got.height() / 4);
    else if (c.expectSignature)
        EXPECT_GT(changed, 10);
    else
        EXPECT_EQ(changed, 0);
    if (c.expectCanvas && c.expectSignature) {
        sPluginOption unsigned_ = options;
        unsigned_.artsign.enabled = false;
        EXPECT_GT(differingBytes(got, paintInProcess(photo, unsigned_), tolerance), 10);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Photos, Stages,
    ::testing::Values(
        StageCase{"LibraryCanvasByBareName", "chelsea-120x80.png", "Classic", "lib:001.jpg", "", true, false},
        StageCase{"PresetCanvasAndText", "chelsea-120x80.png", "Intense Oil+Canvas", "", "text:J. Doe", true, true},
        StageCase{"GreyLibraryCanvas", "chelsea-grey.png", "Classic", "lib:3-Surface/005.jpg", "", true, false},
        StageCase{"Deep", "chelsea-16.png", "Fresco", "lib:002.jpg", "text:Corvanta", true, true},
        StageCase{"DeepGreyText", "chelsea-grey-16.png", "Classic", "", "text:  Ann  Lee ", false, true},
        StageCase{"FileCanvasAndImage", "chelsea-120x80.png", "Classic", "file:texture.png", "image:sign.png", true,
                  true},
        StageCase{"BlankSignatureIsNotDrawn", "chelsea-120x80.png", "Classic", "", "text: \t  ", false, false}),
    [](::testing::TestParamInfo<StageCase> const& info) { return std::string(info.param.name); });

// The child ends at once after the stop: by the time the host has written
// the painting, the child has ended with status 0, its swap file is gone
// and its log holds its last line.
TEST_F(Chain, TheChildEndsWithItsStatusItsLogAndNoSwapFile)
{
    OilstrOption o;
    ASSERT_TRUE(builtInPreset(QStringLiteral("Classic"), &o));
    record(o);
    QDir().mkpath(path("tmp"));
    QFile wrapper(path("child"));
    ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
    wrapper.write(QStringLiteral("#!/bin/bash\n'%1' \"$@\"\necho $? >'%2'\n")
                      .arg(bin("Corvanta"), path("status"))
                      .toUtf8());
    wrapper.close();
    wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = childEnvironment(dir.path());
    env.insert(QStringLiteral("TMPDIR"), path("tmp"));
    env.insert(QStringLiteral("NUVEL_RPC_LOG"), QStringLiteral("1"));
    env.insert(QStringLiteral("CORVANTA_CHILD_EXECUTABLE"), wrapper.fileName());
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(bin("corvanta-host"),
            QStringList{QStringLiteral("--plugin"), bin("CorvantaPlugin.so"), QStringLiteral("--state"), path("state"),
                        QStringLiteral("--replay"), fixture("chelsea-120x80.png"), path("out.png")});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QImage(path("out.png")).size(), QSize(120, 80));
    QFile status(path("status"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    EXPECT_EQ(status.readAll().trimmed(), QByteArray("0"));
    EXPECT_TRUE(QDir(path("tmp")).entryList(QStringList{QStringLiteral("Nuvel-*.swap")}, QDir::Files).isEmpty());
    EXPECT_TRUE(appLog().contains(QStringLiteral("[GlueMain] Finish"))) << appLog().toStdString();
}

TEST_F(Chain, RepeatLastFilterKeepsTheCanvasAndTheSignature)
{
    sPluginOption o;
    ASSERT_TRUE(builtInPresetOptions(QStringLiteral("Intense Oil+Canvas"), &o));
    o.artsign.enabled = true;
    o.artsign.text.text = QStringLiteral("J. Doe");
    o.artsign.font.size = 12;
    OptionsBlock block;
    block.initNew();
    block.setOptions(o);
    QString const input = fixture("chelsea-120x80.png");
    ASSERT_EQ(host({QStringLiteral("--descriptor"), actionFile(blockRecords(block))}, input, path("first.png")).exitCode,
              0);
    // The kept parameter block alone, with no recorded action.
    QFile::remove(path("state/descriptor.bin"));
    HostRun const r = host({QStringLiteral("--repeat")}, input, path("again.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(differingBytes(normalised(QImage(path("again.png")), false), normalised(QImage(path("first.png")), false)),
              0);
    auto app = guiApplication();
    sPluginOption without = o;
    without.artsign.enabled = false;
    EXPECT_GT(differingBytes(normalised(QImage(path("again.png")), false), paintInProcess(QImage(input), without)), 10);
}

// A kept parameter block with values out of every stage's range (another
// program's block, memory damaged in the host) paints what its values held
// in range paint.
TEST_F(Chain, OutOfRangeBlockPaintsAsItsValuesInRange)
{
    sPluginOption o;
    ASSERT_TRUE(builtInPresetOptions(QStringLiteral("Intense Oil+Canvas"), &o));
    o.artsign.enabled = true;
    o.artsign.text.text = QStringLiteral("J. Doe");
    o.artsign.font.size = 12;
    o.artsign.text.glowSize = 3;
    OptionsBlock block;
    block.initNew();
    block.setOptions(o);
    block.wantDialog = 0;
    block.oil[3] = 500;                 // thickness 1..20
    block.oil[15] = 0;                  // warp detail 2..25
    block.surface.embossment = 7.5f;    // 0..1
    block.surface.lightX = -40.0;       // -1..1
    block.artsign.opacity = 900;        // 1..100
    block.artsign.size = 250;           // 4..200
    block.artsign.glowSize = 40;        // 0..10
    QDir().mkpath(path("state"));
    {
        QFile f(path("state/parameters.bin"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<char const*>(&block), sizeof block);
    }
    QString const input = fixture("chelsea-120x80.png");
    HostRun const r = host({QStringLiteral("--repeat")}, input, path("out.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();

    sPluginOption held = o;
    held.oilstr.thickness = 20;
    held.oilstr.varying.deformDetail = 2;
    held.surface.embossment = 1.0f;
    held.surface.lightX = -1.0;
    held.artsign.opacity = 100;
    held.artsign.font.size = 200;
    held.artsign.text.glowSize = 10;
    auto app = guiApplication();
    QImage const got = normalised(QImage(path("out.png")), false);
    EXPECT_EQ(differingBytes(got, paintInProcess(QImage(input), held)), 0);
    // The held values matter: the block's own in-range values paint otherwise.
    EXPECT_GT(differingBytes(got, paintInProcess(QImage(input), o)), got.width() * got.height() / 4);
}

// corvanta-host's headline options reach the three stages as the records
// they stand for, over the action's own values.
TEST_F(Chain, HeadlineOptionsOfTheHostPaintAsTheirRecords)
{
    sPluginOption o;
    ASSERT_TRUE(builtInPresetOptions(QStringLiteral("Intense Oil+Canvas"), &o));
    o.artsign.enabled = true;
    o.artsign.text.text = QStringLiteral("J. Doe");
    OptionsBlock block;
    block.initNew();
    block.setOptions(o);
    ParamTree const records = blockRecords(block);
    QString const input = fixture("chelsea-120x80.png");
    HostRun const r = host({QStringLiteral("--descriptor"), actionFile(records), QStringLiteral("--stroke-length"),
                            QStringLiteral("60"), QStringLiteral("--stroke-width"), QStringLiteral("9"),
                            QStringLiteral("--canvas-strength"), QStringLiteral("80"),
                            QStringLiteral("--signature-size"), QStringLiteral("10"),
                            QStringLiteral("--signature-color"), QStringLiteral("#204080")},
                           input, path("out.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();

    ParamTree withHeadline = records;
    addIntegerRecord(withHeadline, fourCC("kOLn"), 60);
    addIntegerRecord(withHeadline, fourCC("kOTh"), 9);
    addIntegerRecord(withHeadline, fourCC("kFdf"), 80);
    addIntegerRecord(withHeadline, fourCC("kSpS"), 10);
    addTextRecord(withHeadline, fourCC("kSTC"), "RGB(32/64/128)");
    sPluginOption const expectedOptions = replayedOptions(withHeadline);
    EXPECT_EQ(expectedOptions.oilstr.strokeLength, 60);
    EXPECT_EQ(expectedOptions.oilstr.thickness, 9);
    EXPECT_FLOAT_EQ(expectedOptions.surface.embossment, 0.8f);
    EXPECT_EQ(expectedOptions.artsign.font.size, 10);
    EXPECT_EQ(expectedOptions.artsign.text.color, QColor(32, 64, 128));

    auto app = guiApplication();
    QImage const photo(input);
    QImage const got = normalised(QImage(path("out.png")), false);
    EXPECT_EQ(differingBytes(got, paintInProcess(photo, expectedOptions)), 0);
    EXPECT_GT(differingBytes(got, paintInProcess(photo, replayedOptions(records))), got.width() * got.height() / 4);
}

TEST_F(Chain, PresetByNameAndUnknownPreset)
{
    HostRun const r = host({QStringLiteral("--preset"), QStringLiteral("Intense Oil+Canvas")},
                           fixture("chelsea-120x80.png"), path("out.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    auto app = guiApplication();
    sPluginOption o;
    ASSERT_TRUE(builtInPresetOptions(QStringLiteral("Intense Oil+Canvas"), &o));
    EXPECT_TRUE(o.surface.canvas);
    EXPECT_EQ(differingBytes(normalised(QImage(path("out.png")), false),
                             paintInProcess(QImage(fixture("chelsea-120x80.png")), o)),
              0);

    HostRun const unknown = host({QStringLiteral("--preset"), QStringLiteral("No Such Preset")},
                                 fixture("chelsea-120x80.png"), path("none.png"));
    EXPECT_EQ(unknown.exitCode, 8);
    EXPECT_TRUE(unknown.errors.contains(QStringLiteral("Unknown preset")));
    EXPECT_FALSE(QFile::exists(path("none.png")));
}

TEST_F(Chain, UnknownSelectorIsRefusedAndTheHostStaysUp)
{
    OilstrOption o;
    ASSERT_TRUE(builtInPreset(QStringLiteral("Classic"), &o));
    record(o);
    QString const input = fixture("chelsea-120x80.png");
    // The plug-in refuses the selector with an error; it then takes the call
    // as failed, so nothing is written, and the host ends normally.
    HostRun const r = host({QStringLiteral("--replay"), QStringLiteral("--selector"), QStringLiteral("6")}, input,
                           path("out.png"));
    EXPECT_TRUE(r.errors.contains(QStringLiteral("selector 6 returned -"))) << r.errors.toStdString();
    EXPECT_EQ(r.exitCode, 5) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
    // The next call paints as before.
    HostRun const again = host({QStringLiteral("--replay")}, input, path("again.png"));
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_EQ(differingBytes(normalised(QImage(path("again.png")), false), paintInProcess(QImage(input), o)), 0);
}

struct SelectorCase {
    std::int16_t selector;
    std::int16_t expected;
};

class EntrySelector : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(EntrySelector, AnswersWithoutARecordAndClearsTheCurrentRecord)
{
    std::int16_t result = 12345;
    slave_ENTRYPOINT(GetParam().selector, nullptr, nullptr, &result);
    EXPECT_EQ(result, GetParam().expected);
    EXPECT_EQ(Host::filterRecord, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Selectors, EntrySelector,
                         ::testing::Values(SelectorCase{6, kInternalError}, SelectorCase{-1, kInternalError},
                                           SelectorCase{5, 12345}));  // Finish: unchanged

TEST_F(Chain, RepeatLastFilterUsesTheStoredOptionsWithoutAWindow)
{
    OilstrOption o;
    ASSERT_TRUE(builtInPreset(QStringLiteral("Bold Strokes"), &o));
    record(o);
    QString const input = fixture("chelsea-120x80.png");
    ASSERT_EQ(host({QStringLiteral("--replay")}, input, path("first.png")).exitCode, 0);
    // Without the recorded action only the parameter block remains.
    ASSERT_TRUE(QFile::remove(path("state/descriptor.bin")));
    ASSERT_TRUE(QFile::exists(path("state/parameters.bin")));
    HostRun const r = host({QStringLiteral("--repeat")}, input, path("again.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(differingBytes(normalised(QImage(path("again.png")), false), paintInProcess(QImage(input), o)), 0);
}

TEST_F(Chain, TheWindowWithoutADisplayFailsWithItsMessage)
{
    // Parameters asks for the editor window; a child on the offscreen
    // platform has no display to show it on: the filter fails with a
    // message the host shows, nothing is written, no action is recorded.
    for (QStringList const& options : {QStringList{}, QStringList{QStringLiteral("--dialog")}}) {
        HostRun const r = host(options, fixture("chelsea-120x80.png"), path("out.png"));
        EXPECT_EQ(r.exitCode, 5) << r.errors.toStdString();
        EXPECT_TRUE(r.errors.contains(QStringLiteral("The filter failed: The editor window needs a display")))
            << r.errors.toStdString();
        EXPECT_FALSE(QFile::exists(path("out.png")));
        EXPECT_FALSE(QFile::exists(path("state/descriptor.bin")));
    }
}

// A display setting that is unset, empty, blank or stale (a display no X
// server serves, a Wayland socket no compositor holds, a platform Qt has
// no plugin for) never ends the child in Qt's platform start (signal 6,
// "no Qt platform plugin could be initialized"): the platform Qt would
// start is probed first. A painting that needs no window is painted
// unseen; the editor window (--dialog) is refused with a message that
// names the variable to mend; the child started by hand says where it
// belongs. Every row runs the real host, plug-in and child.
struct DisplaySetting {
    char const* name;
    char const* display;  // nullptr: unset; "stale": an X display no server serves
    char const* wayland;
    char const* platform;
    char const* refusal;  // a part of the window's refusal
    char const* refusal2;  // another text that may stand for it where the machine has no such plugin, or nullptr
};

// An X display number that no server on this machine serves.
QString staleXDisplay()
{
    int n = 700;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
        ++n;
    return QStringLiteral(":%1").arg(n);
}

class DisplaySettings : public Chain, public ::testing::WithParamInterface<DisplaySetting> {};

TEST_P(DisplaySettings, PaintUnseenOrRefuseTheWindowByName)
{
    DisplaySetting const& c = GetParam();
    QProcessEnvironment env = childEnvironment(dir.path());
    // A runtime folder of its own, where no Wayland socket is.
    QDir().mkpath(path("run"));
    QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
    QString const stale = staleXDisplay();
    auto put = [&env, &stale](QString const& name, char const* value) {
        if (!value)
            env.remove(name);
        else if (std::strcmp(value, "stale") == 0)
            env.insert(name, stale);
        else
            env.insert(name, QString::fromLatin1(value));
    };
    put(QStringLiteral("DISPLAY"), c.display);
    put(QStringLiteral("WAYLAND_DISPLAY"), c.wayland);
    put(QStringLiteral("QT_QPA_PLATFORM"), c.platform);
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    QString const input = fixture("chelsea-120x80.png");
    HostRun const painted = host({QStringLiteral("--preset"), QStringLiteral("Classic"), QStringLiteral("--quiet")},
                                 input, path("out.png"), &env);
    EXPECT_EQ(painted.exitCode, 0) << painted.errors.toStdString();
    EXPECT_TRUE(QImage(path("out.png")).size() == QImage(input).size());
    EXPECT_FALSE(painted.errors.contains(QStringLiteral("platform plugin"))) << painted.errors.toStdString();

    HostRun const window = host({QStringLiteral("--dialog")}, input, path("window.png"), &env);
    EXPECT_EQ(window.exitCode, 5) << window.errors.toStdString();
    QString const refusal = QStringLiteral("The filter failed: ") + QString::fromLatin1(c.refusal).replace(
                                                                         QLatin1String("$STALE"), stale);
    bool const named = window.errors.contains(refusal) ||
                       (c.refusal2 && window.errors.contains(QString::fromLatin1(c.refusal2)));
    EXPECT_TRUE(named) << "wanted: " << refusal.toStdString() << "\ngot: " << window.errors.toStdString();
    EXPECT_FALSE(window.errors.contains(QStringLiteral("platform plugin"))) << window.errors.toStdString();
    EXPECT_FALSE(window.errors.contains(QStringLiteral("signal"))) << window.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("window.png")));

    // The child started by hand makes its application object on the same
    // platform: it says where it belongs, and ends with -1.
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(bin("Corvanta"), QStringList{});
    ASSERT_TRUE(child.waitForFinished(60000));
    QString const said = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(child.exitCode(), 255) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("Please drag this file"))) << said.toStdString();
}

char const* const kNeedsDisplay = "The editor window needs a display: set DISPLAY to an X display and try again";

INSTANTIATE_TEST_SUITE_P(
    Environments, DisplaySettings,
    ::testing::Values(
        DisplaySetting{"Unset", nullptr, nullptr, nullptr, kNeedsDisplay, nullptr},
        DisplaySetting{"EmptyDisplay", "", nullptr, nullptr, kNeedsDisplay, nullptr},
        DisplaySetting{"BlankDisplay", " ", nullptr, nullptr, kNeedsDisplay, nullptr},
        DisplaySetting{"StaleDisplay", "stale", nullptr, nullptr,
                       "The editor window cannot open the X display $STALE: start an X server there, or set DISPLAY "
                       "to a display that runs",
                       nullptr},
        DisplaySetting{"BothEmpty", "", "", nullptr, kNeedsDisplay, nullptr},
        // Qt here starts the X platform whatever WAYLAND_DISPLAY says.
        DisplaySetting{"EmptyWayland", nullptr, "", nullptr, kNeedsDisplay, nullptr},
        DisplaySetting{"BlankWayland", nullptr, " ", nullptr, kNeedsDisplay, nullptr},
        DisplaySetting{"StaleWayland", nullptr, "wayland-0", nullptr, kNeedsDisplay, nullptr},
        DisplaySetting{"EmptyPlatform", "", nullptr, "", kNeedsDisplay, nullptr},
        DisplaySetting{"BlankPlatform", nullptr, nullptr, " ", kNeedsDisplay, nullptr},
        DisplaySetting{"BlankPlatformStaleDisplay", "stale", nullptr, " \t",
                       "The editor window cannot open the X display $STALE", nullptr},
        DisplaySetting{"XcbWithoutDisplay", nullptr, nullptr, "xcb", kNeedsDisplay, nullptr},
        DisplaySetting{"XcbBlankDisplay", " ", nullptr, "xcb", kNeedsDisplay, nullptr},
        DisplaySetting{"XcbStaleDisplay", "stale", nullptr, "xcb",
                       "The editor window cannot open the X display $STALE", nullptr},
        DisplaySetting{"XcbThenOffscreen", nullptr, nullptr, "xcb;offscreen", kNeedsDisplay, nullptr},
        // Where this Qt has the Wayland plugin its socket is probed, else
        // the platform is named as missing: both name the variable.
        DisplaySetting{"WaylandStaleSocket", nullptr, "wayland-0", "wayland",
                       "The editor window cannot reach the Wayland display", "QT_QPA_PLATFORM names wayland, a "
                                                                             "platform this program does not have"},
        DisplaySetting{"WaylandBlankSocket", nullptr, " ", "wayland",
                       "The editor window cannot reach the Wayland display", "QT_QPA_PLATFORM names wayland, a "
                                                                             "platform this program does not have"},
        DisplaySetting{"NoSuchPlatform", nullptr, nullptr, "nosuch",
                       "The editor window needs a display, and QT_QPA_PLATFORM names nosuch, a platform this "
                       "program does not have",
                       nullptr},
        DisplaySetting{"Offscreen", "stale", nullptr, "offscreen",
                       "The editor window needs a display, and QT_QPA_PLATFORM names offscreen, which draws unseen",
                       nullptr},
        // A platform with its arguments is still that platform (the child
        // started by hand waited on a box nobody could close).
        DisplaySetting{"OffscreenWithArguments", nullptr, nullptr, "offscreen:fontengine=freetype",
                       "The editor window needs a display, and QT_QPA_PLATFORM names offscreen, which draws unseen",
                       nullptr},
        // A name with blanks around it is that platform, and Qt is given its
        // name (" offscreen" passed the probe and Qt, keeping the blanks,
        // ended the program); in another case it is that platform too
        // ("Offscreen" left the child started by hand waiting on a box).
        DisplaySetting{"BlankBeforeThePlatform", nullptr, nullptr, " offscreen",
                       "The editor window needs a display, and QT_QPA_PLATFORM names offscreen, which draws unseen",
                       nullptr},
        DisplaySetting{"BlankAfterThePlatform", "stale", nullptr, "offscreen\t",
                       "The editor window needs a display, and QT_QPA_PLATFORM names offscreen, which draws unseen",
                       nullptr},
        DisplaySetting{"BlanksAroundTheXPlatform", nullptr, nullptr, " xcb ;offscreen", kNeedsDisplay, nullptr},
        DisplaySetting{"PlatformInCapitals", nullptr, nullptr, "Offscreen",
                       "The editor window needs a display, and QT_QPA_PLATFORM names offscreen, which draws unseen",
                       nullptr}),
    [](::testing::TestParamInfo<DisplaySetting> const& info) { return info.param.name; });

// An X server that takes the connection and never answers (a stopped
// server, a hanging `ssh -X` forward): a socket of the test's own at a
// free /tmp/.X11-unix/X<n> that listens and reads nothing. xcb_connect
// waited on it for ever, in the host's screen profile (even for --convert
// and on the offscreen platform), in the child's probe and in Qt's
// offscreen platform, which opens the display for its OpenGL contexts.
// Every run ends: --convert and the painting are made unseen, the editor
// window is refused naming DISPLAY. The limit of each run (120 s) only
// catches a hang.
class HungXServerSocket {
public:
    HungXServerSocket()
    {
        QDir const folder(QStringLiteral("/tmp/.X11-unix"));
        if (!folder.exists()) {
            m_madeFolder = ::mkdir("/tmp/.X11-unix", 01777) == 0;
            ::chmod("/tmp/.X11-unix", 01777);
        }
        for (int n = 700; n < 2000 && m_fd < 0; ++n) {
            std::string const where = "/tmp/.X11-unix/X" + std::to_string(n);
            if (QFileInfo::exists(QString::fromStdString(where)) || QFileInfo(QString::fromStdString(where)).isSymLink())
                continue;
            int const fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::memcpy(address.sun_path, where.c_str(), where.size() + 1);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr const*>(&address), sizeof address) == 0 &&
                ::listen(fd, 64) == 0) {
                m_fd = fd;
                m_path = where;
                m_display = QStringLiteral(":%1").arg(n);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ~HungXServerSocket()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
            ::unlink(m_path.c_str());
        }
        if (m_madeFolder)
            ::rmdir("/tmp/.X11-unix");
    }
    HungXServerSocket(HungXServerSocket const&) = delete;
    HungXServerSocket& operator=(HungXServerSocket const&) = delete;
    bool listening() const { return m_fd >= 0; }
    QString display() const { return m_display; }

private:
    int m_fd = -1;
    std::string m_path;
    QString m_display;
    bool m_madeFolder = false;
};

struct HungDisplayPlatform {
    char const* name;
    char const* platform;  // nullptr: unset (Qt's default, the X platform)
    char const* refusal;   // the window's refusal; $DISPLAY: the fake server's display, $SECONDS: the bound
};

class HungXDisplay : public Chain, public ::testing::WithParamInterface<HungDisplayPlatform> {};

TEST_P(HungXDisplay, EveryRunEndsAndTheWindowIsRefusedByName)
{
    HungDisplayPlatform const& c = GetParam();
    HungXServerSocket server;
    ASSERT_TRUE(server.listening()) << "no free /tmp/.X11-unix/X<n> to listen at";
    QProcessEnvironment env = childEnvironment(dir.path());
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    if (c.platform)
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
    else
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    QString const input = fixture("chelsea-120x80.png");

    // --convert: the host alone, its screen profile the default.
    QProcess convert;
    convert.setProcessEnvironment(env);
    convert.start(bin("corvanta-host"), {QStringLiteral("--convert"), input, path("converted.png")});
    ASSERT_TRUE(convert.waitForStarted());
    EXPECT_TRUE(convert.waitForFinished(120000)) << "--convert hangs on a display that does not answer";
    QString const convertSaid = QString::fromLocal8Bit(convert.readAllStandardError());
    EXPECT_EQ(convert.exitStatus(), QProcess::NormalExit) << convertSaid.toStdString();
    EXPECT_EQ(convert.exitCode(), 0) << convertSaid.toStdString();
    EXPECT_EQ(normalised(QImage(path("converted.png")), false), normalised(QImage(input), false));

    HostRun const painted = host({QStringLiteral("--preset"), QStringLiteral("Classic"), QStringLiteral("--quiet")},
                                 input, path("out.png"), &env);
    EXPECT_EQ(painted.exitCode, 0) << painted.errors.toStdString();
    EXPECT_TRUE(QImage(path("out.png")).size() == QImage(input).size());

    HostRun const window = host({QStringLiteral("--dialog")}, input, path("window.png"), &env);
    EXPECT_EQ(window.exitCode, 5) << window.errors.toStdString();
    QString const refusal = QStringLiteral("The filter failed: ") +
                            QString::fromLatin1(c.refusal)
                                .replace(QLatin1String("$DISPLAY"), server.display())
                                .replace(QLatin1String("$SECONDS"), QString::number(kXDisplayAnswerMs / 1000));
    EXPECT_TRUE(window.errors.contains(refusal)) << "wanted: " << refusal.toStdString()
                                                 << "\ngot: " << window.errors.toStdString();
    for (HostRun const* r : {&painted, &window}) {
        EXPECT_FALSE(r->errors.contains(QStringLiteral("platform plugin"))) << r->errors.toStdString();
        EXPECT_FALSE(r->errors.contains(QStringLiteral("signal"))) << r->errors.toStdString();
    }
    EXPECT_FALSE(QFile::exists(path("window.png")));
}

char const* const kHungDisplayRefusal =
    "The editor window cannot open the X display $DISPLAY: it takes the connection but does not answer within $SECONDS "
    "seconds. Restart the X server there (or the ssh connection that forwards it), or set DISPLAY to a display "
    "that runs";

INSTANTIATE_TEST_SUITE_P(
    Platforms, HungXDisplay,
    ::testing::Values(HungDisplayPlatform{"Unset", nullptr, kHungDisplayRefusal},
                      HungDisplayPlatform{"Xcb", "xcb", kHungDisplayRefusal},
                      HungDisplayPlatform{"XcbThenOffscreen", "xcb;offscreen", kHungDisplayRefusal},
                      HungDisplayPlatform{"Offscreen", "offscreen",
                                          "The editor window needs a display, and QT_QPA_PLATFORM names offscreen, "
                                          "which draws unseen"}),
    [](::testing::TestParamInfo<HungDisplayPlatform> const& info) { return info.param.name; });

// Every variable that names a place (the rule's own list, platform/Places.h)
// set empty, blank and relative, through the real host, plug-in and child
// started from a working folder that holds only the folders "rel" and " "
// those values would name: the run paints, nothing is made in or removed
// from the working folder (a folder " " or "rel", a file in one of them),
// each value not taken is said by name, and what the run keeps goes to the
// default place. The child's
// own reading is tried too: a wrapper gives the child alone the value.
struct PlaceValue {
    char const* kind;
    char const* value;
};

class PlaceVariables : public Chain,
                       public ::testing::WithParamInterface<std::tuple<std::size_t, PlaceValue, bool>> {};

TEST_P(PlaceVariables, EmptyBlankOrRelativeIsNeverAPlaceInTheWorkingFolder)
{
    Places::PlaceVariableDef const& d = Places::kPlaceVariables[std::get<0>(GetParam())];
    PlaceValue const v = std::get<1>(GetParam());
    bool const childOnly = std::get<2>(GetParam());
    QString const name = QString::fromLatin1(d.name);
    QString const home = path("home");
    QDir().mkpath(home);
    QDir().mkpath(path("work"));
    QDir().mkpath(path("tmp"));
    QDir().mkpath(path("run"));
    QFile::setPermissions(path("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Every place in the test's folder, so that no row writes into the
    // user's own (HOME's rows then keep the folders under it here).
    QProcessEnvironment env = childEnvironment(dir.path());
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), path("state-home"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path("cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
    env.insert(QStringLiteral("TMPDIR"), path("tmp"));
    if (d.kind != Places::PlaceKind::Home)
        env.remove(name);  // the folders under HOME: their default, home/...
    // The folders a relative or blank value names are there, each holding
    // the swap file of a gone process: a program that takes such a folder
    // (the swap file is made before main) removes it and makes its own.
    pid_t const gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    QString const goneSwap = QStringLiteral("Nuvel-%1.swap").arg(QString::number(gone, 16));
    QStringList const planted{QStringLiteral("rel/") + goneSwap, QStringLiteral(" /") + goneSwap};
    for (QString const& name : planted) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path("work") + QLatin1Char('/') + name).path()));
        QFile file(path("work") + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    if (childOnly) {
        QFile wrapper(path("child"));
        ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
        wrapper.write(QStringLiteral("#!/bin/bash\nexport %1='%2'\nexec '%3' \"$@\"\n")
                          .arg(name, QString::fromLatin1(v.value), bin("Corvanta"))
                          .toLocal8Bit());
        wrapper.close();
        wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("CORVANTA_CHILD_EXECUTABLE"), wrapper.fileName());
    } else {
        env.insert(name, QString::fromLatin1(v.value));
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(path("work"));
    // No --state: the host keeps its state in its configuration folder.
    p.start(bin("corvanta-host"), QStringList{QStringLiteral("--plugin"), bin("CorvantaPlugin.so"),
                                              QStringLiteral("--preset"), QStringLiteral("Classic"),
                                              QStringLiteral("--quiet"), fixture("chelsea-120x80.png"),
                                              path("out.png")});
    ASSERT_TRUE(p.waitForFinished(120000));
    QString const errors = QString::fromLocal8Bit(p.readAllStandardError());
    std::string const row = std::string(d.name) + "='" + v.value + "'" + (childOnly ? " (the child)" : "");
    EXPECT_EQ(p.exitCode(), 0) << row << "\n" << errors.toStdString();
    EXPECT_EQ(QImage(path("out.png")).size(), QSize(120, 80)) << row;
    QStringList left;
    QDirIterator walk(path("work"), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext())
        left << QDir(path("work")).relativeFilePath(walk.next());
    left.sort();
    QStringList expected = planted + QStringList{QStringLiteral("rel"), QStringLiteral(" ")};
    expected.sort();
    EXPECT_EQ(left, expected) << row << ": made in or removed from the working folder";
    // A relative value is said by the program that read it; empty or blank
    // is unset, unsaid.
    bool const relative = std::strcmp(v.kind, "relative") == 0;
    QString const note = QStringLiteral("%1: %2=\"%3\"")
                             .arg(childOnly ? QStringLiteral("Corvanta") : QStringLiteral("corvanta-host"), name,
                                  QString::fromLatin1(v.value));
    EXPECT_EQ(errors.contains(note), relative) << row << "\n" << errors.toStdString();
    // What the run keeps goes to the default place.
    if (!childOnly && d.id == Places::PlaceVariable::ConfigHome) {
        EXPECT_TRUE(QFileInfo(home + QStringLiteral("/.config/corvanta-host")).isDir()) << row;
    }
    if (d.id == Places::PlaceVariable::DataHome) {
        EXPECT_TRUE(QFileInfo(home + QStringLiteral("/.local/share/NUVEL/Logs")).isDir()) << row;
    }
    // HOME's rows: the folders under it are named, and kept there.
    if (!childOnly && d.kind == Places::PlaceKind::Home) {
        EXPECT_TRUE(QFileInfo(path("config/corvanta-host")).isDir()) << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryVariable, PlaceVariables,
    ::testing::Combine(::testing::Range(std::size_t(0), Places::kPlaceVariableCount),
                       ::testing::Values(PlaceValue{"empty", ""}, PlaceValue{"blank", " "},
                                         PlaceValue{"relative", "rel"}),
                       ::testing::Bool()),
    [](::testing::TestParamInfo<std::tuple<std::size_t, PlaceValue, bool>> const& info) {
        std::string name = Places::kPlaceVariables[std::get<0>(info.param)].name;
        for (char& c : name)
            if (c == '_')
                c = 'x';
        return name + "_" + std::get<1>(info.param).kind + (std::get<2>(info.param) ? "_child" : "_host");
    });

// A signature picture that cannot be had fails the run with its reason, as
// a damaged or oversized photo does, before anything is painted: a JPEG cut
// short (whose fill turned the whole painting grey) and a decompression
// bomb (a 1-bit PNG of 400 megapixels that cost 2.4 GB and 9 s before).
struct RefusedPicture {
    char const* name;
    char const* file;
    std::function<QByteArray()> bytes;
    char const* reason;
    char const* shownAs = nullptr; // how the message names the file, when not as given
};

class RefusedSignature : public Chain, public ::testing::WithParamInterface<RefusedPicture> {};

TEST_P(RefusedSignature, FailsTheRunWithItsReason)
{
    RefusedPicture const& c = GetParam();
    QString const picture = path(c.file);
    QDir().mkpath(path("sub"));
    ASSERT_TRUE(signfixtures::writeFile(picture, c.bytes()));
    sPluginOption wanted;
    ASSERT_TRUE(builtInPresetOptions(QStringLiteral("Classic"), &wanted));
    wanted.artsign.enabled = true;
    wanted.artsign.useImage = true;
    wanted.artsign.image.fileName = picture;
    OptionsBlock block;
    block.initNew();
    block.setOptions(wanted);
    QElapsedTimer clock;
    clock.start();
    HostRun const r = host({QStringLiteral("--descriptor"), actionFile(blockRecords(block))},
                           fixture("chelsea-120x80.png"), path("out.png"));
    EXPECT_EQ(r.exitCode, 5) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("The filter failed: The signature picture ") +
                                  (c.shownAs ? path(c.shownAs) : picture) + QLatin1Char(' ')))
        << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QLatin1String(c.reason))) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
    // Refused from its header: the run costs what a small painting costs.
    EXPECT_LT(clock.elapsed(), 60000);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RefusedSignature,
    ::testing::Values(
        RefusedPicture{"TruncatedJpeg", "sign.jpg", [] { return signfixtures::truncatedJpeg(300, 200, 0.5); },
                       "is damaged"},
        // corrupt data that libjpeg reads on past: wrong pixels, or a stray
        // byte before the end; nothing is lost by choosing another picture
        RefusedPicture{"CorruptJpegData", "sign.jpg", [] { return hostPhoto("corrupt-data.jpg"); },
                       "is damaged: The image data is corrupt (libjpeg: \"Corrupt JPEG data: 47 extraneous bytes "
                       "before marker 0xd9\"; warnings: 1)"},
        RefusedPicture{"StrayByteBeforeTheEnd", "sign.jpg", [] { return hostPhoto("stray-byte.jpg"); },
                       "is damaged: The image data is corrupt (libjpeg: \"Corrupt JPEG data: 1 extraneous bytes "
                       "before marker 0xd9\"; warnings: 1)"},
        // TIFF and PNG pixel data the decoders read on past, refused the same way
        RefusedPicture{"CorruptJpegDataInATiff", "sign.tif", [] { return hostPhoto("tiff-jpeg-corrupt.tif"); },
                       "is damaged: The image data is corrupt (libjpeg: \"Corrupt JPEG data: 183 extraneous bytes "
                       "before marker 0xd9\"; warnings: 1)"},
        RefusedPicture{"PackBitsOverrun", "sign.tif", [] { return hostPhoto("tiff-packbits-overrun.tif"); },
                       "is damaged: The image data is corrupt (libtiff: \"Discarding 38 bytes to avoid buffer "
                       "overrun\"; warnings: 1)"},
        RefusedPicture{"PaletteIndexBeyondThePalette", "sign.png", [] { return hostPhoto("png-palette-beyond.png"); },
                       "is damaged: The image data is corrupt (colour indices beyond the 4 entries of the palette, "
                       "up to 200; pixels: 5)"},
        RefusedPicture{"DecompressionBomb", "bomb.png", [] { return signfixtures::bombPng(20000); },
                       "PNG image size is 400000000, the limit is 268435456"},
        RefusedPicture{"NotAnImage", "sign.png", [] { return QByteArray("no picture here"); }, "cannot be read"},
        // named from the root, without the "../" it was given with
        RefusedPicture{"NamedThroughDotDot", "sub/../sign.png", [] { return QByteArray("no picture here"); },
                       "cannot be read", "sign.png"}),
    [](::testing::TestParamInfo<RefusedPicture> const& info) { return std::string(info.param.name); });

// A canvas texture that cannot be had fails the run with its reason, as a
// signature picture does, and nothing is written: a library member the
// library lacks, a file that is missing, one that holds no picture and a
// decompression bomb (before, each was left out of a painting reported as
// done).
struct RefusedTextureCase {
    char const* name;
    bool library;
    char const* file;                 // library member, or a file in the test folder
    std::function<QByteArray()> bytes; // the file's bytes; null: no file
    char const* reason;
    char const* logLine; // the critical line of the log
    char const* shownAs = nullptr; // how the message names the file, when not as given
};

class RefusedTexture : public Chain, public ::testing::WithParamInterface<RefusedTextureCase> {};

TEST_P(RefusedTexture, FailsTheRunWithItsReason)
{
    RefusedTextureCase const& c = GetParam();
    QString const texture = c.library ? QString::fromUtf8(c.file) : path(c.file);
    QDir().mkpath(path("sub"));
    if (c.bytes) {
        ASSERT_TRUE(signfixtures::writeFile(texture, c.bytes()));
    }
    sPluginOption o;
    ASSERT_TRUE(builtInPresetOptions(QStringLiteral("Classic"), &o));
    o.surface.canvas = true;
    o.surface.texture.library = c.library;
    o.surface.texture.fileName = texture;
    OptionsBlock block;
    block.initNew();
    block.setOptions(o);
    HostRun const r = host({QStringLiteral("--descriptor"), actionFile(blockRecords(block))},
                           fixture("chelsea-120x80.png"), path("out.png"));
    EXPECT_EQ(r.exitCode, 5) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("The filter failed: The canvas texture ") +
                                  (c.shownAs ? path(c.shownAs) : texture) + QStringLiteral(" cannot be read: ")))
        << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QLatin1String(c.reason))) << r.errors.toStdString();
    EXPECT_TRUE(appLog().contains(QLatin1String(c.logLine))) << appLog().toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
}

INSTANTIATE_TEST_SUITE_P(
    Textures, RefusedTexture,
    ::testing::Values(
        RefusedTextureCase{"LibraryMemberMissing", true, "3-Surface/099.jpg", nullptr,
                           "the texture library holds no such texture", "].loadImage('3-Surface/099.jpg') failed"},
        RefusedTextureCase{"BareLibraryNameMissing", true, "099.jpg", nullptr,
                           "the texture library holds no such texture", "].loadImage('099.jpg') failed"},
        RefusedTextureCase{"FileMissing", false, "none.png", nullptr, "none.png", "mgr.LoadPlane('"},
        RefusedTextureCase{"NotAnImage", false, "texture.png", [] { return QByteArray("no picture here"); },
                           "texture.png", "mgr.LoadPlane('"},
        // named from the root, without the "../" it was given with
        RefusedTextureCase{"NamedThroughDotDot", false, "sub/../texture.png",
                           [] { return QByteArray("no picture here"); }, "texture.png", "mgr.LoadPlane('",
                           "texture.png"},
        RefusedTextureCase{"DecompressionBomb", false, "bomb.png", [] { return signfixtures::bombPng(20000); },
                           "PNG image size is 400000000, the limit is 268435456", "mgr.LoadPlane('"},
        RefusedTextureCase{"CorruptJpegData", false, "texture.jpg", [] { return hostPhoto("corrupt-data.jpg"); },
                           "The image data is corrupt (libjpeg: \"Corrupt JPEG data: 47 extraneous bytes before "
                           "marker 0xd9\"; warnings: 1)",
                           "mgr.LoadPlane('"},
        RefusedTextureCase{"StrayByteBeforeTheEnd", false, "texture.jpg", [] { return hostPhoto("stray-byte.jpg"); },
                           "The image data is corrupt (libjpeg: \"Corrupt JPEG data: 1 extraneous bytes before "
                           "marker 0xd9\"; warnings: 1)",
                           "mgr.LoadPlane('"},
        RefusedTextureCase{"CorruptJpegDataInATiff", false, "texture.tif",
                           [] { return hostPhoto("tiff-jpeg-corrupt.tif"); },
                           "The image data is corrupt (libjpeg: \"Corrupt JPEG data: 183 extraneous bytes before "
                           "marker 0xd9\"; warnings: 1)",
                           "mgr.LoadPlane('"},
        RefusedTextureCase{"PackBitsOverrun", false, "texture.tif", [] { return hostPhoto("tiff-packbits-overrun.tif"); },
                           "The image data is corrupt (libtiff: \"Discarding 38 bytes to avoid buffer overrun\"; "
                           "warnings: 1)",
                           "mgr.LoadPlane('"},
        RefusedTextureCase{"PaletteIndexBeyondThePalette", false, "texture.png",
                           [] { return hostPhoto("png-palette-beyond.png"); },
                           "The image data is corrupt (colour indices beyond the 4 entries of the palette, up to 200; "
                           "pixels: 5)",
                           "mgr.LoadPlane('"}),
    [](::testing::TestParamInfo<RefusedTextureCase> const& info) { return std::string(info.param.name); });

// The pid of the Corvanta child of `parent`, or 0.
pid_t childOf(qint64 parent)
{
    for (QString const& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        pid_t const pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        QByteArray const text = stat.readAll();
        int const close = text.lastIndexOf(')');
        int const open = text.indexOf('(');
        if (open < 0 || close < 0)
            continue;
        QByteArray const name = text.mid(open + 1, close - open - 1);
        QList<QByteArray> const fields = text.mid(close + 2).split(' ');
        if (name == "Corvanta" && fields.size() > 1 && fields[1].toLongLong() == parent)
            return pid;
    }
    return 0;
}

TEST_F(Chain, KilledChildFailsTheFilterAndTheHostStaysUp)
{
    // A photo large enough that the child is still painting when killed.
    QImage big(1600, 1200, QImage::Format_RGB888);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y) & 255));
    ASSERT_TRUE(big.save(path("big.png")));
    record(OilstrOption());

    // The killed child cannot remove its swap file: the host and the child
    // get a temporary folder of their own, which goes with the test's.
    ASSERT_TRUE(QDir().mkpath(path("tmp")));
    QProcessEnvironment env = childEnvironment(dir.path());
    env.insert(QStringLiteral("TMPDIR"), path("tmp"));
    QProcess p;
    startHost(p, {QStringLiteral("--replay")}, path("big.png"), path("out.png"), &env);
    pid_t child = 0;
    for (int i = 0; i < 400 && !child && p.state() == QProcess::Running; ++i) {
        QThread::msleep(25);
        child = childOf(p.processId());
    }
    ASSERT_NE(child, 0);
    QThread::msleep(300);
    ::kill(child, SIGKILL);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 5) << p.readAllStandardError().toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
}

struct SizeCase {
    int width, height;
    double limit;
    int expectedWidth, expectedHeight;
};

class ProcessingSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ProcessingSize, ScalesDownOnlyPastTheLimit)
{
    ISize const s = processingSize(GetParam().width, GetParam().height, GetParam().limit);
    EXPECT_EQ(s.width, GetParam().expectedWidth);
    EXPECT_EQ(s.height, GetParam().expectedHeight);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProcessingSize,
                         ::testing::Values(SizeCase{4000, 3000, 2.0, 1672, 1254},
                                           SizeCase{2048, 1024, 2.0, 2048, 1024},  // exactly 2 MP: kept
                                           SizeCase{120, 80, 2.0, 120, 80},
                                           SizeCase{70000, 70000, 2.0, 1448, 1448}));  // past 2^31 pixels

TEST_F(Chain, LargeDocumentIsPaintedAtTheProcessingSizeAndScaledBack)
{
    QDir().mkpath(path("config/NUVEL"));
    {
        QFile conf(path("config/NUVEL/Corvanta.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[General]\nMaxMegaPixels=0.005\n");
    }
    OilstrOption o;
    ASSERT_TRUE(builtInPreset(QStringLiteral("Classic"), &o));
    record(o);
    QString const input = fixture("chelsea-120x80.png");
    HostRun const r = host({QStringLiteral("--replay")}, input, path("out.png"));
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    QImage const got = normalised(QImage(path("out.png")), false);
    ASSERT_EQ(got.size(), QSize(120, 80));
    // Painted at 88 x 59, not at full size, and still a painting.
    EXPECT_GT(differingBytes(got, paintInProcess(QImage(input), o)), 0);
    EXPECT_GT(differingBytes(got, normalised(QImage(input), false)), 120 * 80 / 4);
}

// A document whose tiles pass a 32 MiB cap: the photo at 2400 x 2400,
// painted at that size (MaxMegaPixels 6).
class SwapChain : public Chain {
protected:
    void SetUp() override
    {
        Chain::SetUp();
        QDir().mkpath(path("config/NUVEL"));
        QFile conf(path("config/NUVEL/Corvanta.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[General]\nMaxMegaPixels=6\n");
        conf.close();
        ASSERT_TRUE(QImage(fixture("chelsea-120x80.png"))
                        .scaled(2400, 2400, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .save(path("big.png")));
        OilstrOption o;
        ASSERT_TRUE(builtInPreset(QStringLiteral("Classic"), &o));
        record(o);
        QDir().mkpath(path("tmp"));
    }

    // corvanta-host with the swap file in tmp/ and the tile cap `capMiB`
    // (0: the default). With `fileKiB` the child runs under a file-size
    // limit of that many KiB with SIGXFSZ ignored (through a bash wrapper):
    // its swap file finds the disk full, while the host's channel file and
    // output are not limited.
    HostRun run(int capMiB, int fileKiB, QString const& output)
    {
        QProcessEnvironment env = childEnvironment(dir.path());
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        env.insert(QStringLiteral("NUVEL_RPC_LOG"), QStringLiteral("1"));
        if (capMiB > 0)
            env.insert(QStringLiteral("CORVANTA_TILE_MEMORY_MB"), QString::number(capMiB));
        if (fileKiB > 0) {
            QFile wrapper(path("limited-child"));
            EXPECT_TRUE(wrapper.open(QIODevice::WriteOnly));
            wrapper.write(QStringLiteral("#!/bin/bash\ntrap '' XFSZ\nulimit -f %1\nexec '%2' \"$@\"\n")
                              .arg(fileKiB)
                              .arg(bin("Corvanta"))
                              .toUtf8());
            wrapper.close();
            wrapper.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(QStringLiteral("CORVANTA_CHILD_EXECUTABLE"), wrapper.fileName());
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(bin("corvanta-host"),
                QStringList{QStringLiteral("--plugin"), bin("CorvantaPlugin.so"), QStringLiteral("--state"),
                            path("state"), QStringLiteral("--replay"), path("big.png"), output});
        EXPECT_TRUE(p.waitForStarted());
        EXPECT_TRUE(p.waitForFinished(600000));
        return HostRun{p.exitCode(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // Swap files in tmp/, waiting a moment for a child that is ending.
    QStringList swapFiles() const
    {
        QStringList files;
        for (int i = 0; i < 600; ++i) { // up to a minute: far past a loaded machine's end
            files = QDir(path("tmp")).entryList(QStringList{QStringLiteral("Nuvel-*.swap")}, QDir::Files);
            if (files.isEmpty())
                break;
            QThread::msleep(100);
        }
        return files;
    }
};

TEST_F(SwapChain, ASmallTileCapSwapsAndPaintsTheSame)
{
    HostRun const free = run(0, 0, path("free.png"));
    ASSERT_EQ(free.exitCode, 0) << free.errors.toStdString();
    HostRun const capped = run(32, 0, path("capped.png"));
    ASSERT_EQ(capped.exitCode, 0) << capped.errors.toStdString();
    // The capped run evicted chunks to the swap file.
    QRegularExpressionMatch const m =
        QRegularExpression(QStringLiteral("Tile memory: cap 32 MiB, (\\d+) chunks evicted")).match(appLog());
    ASSERT_TRUE(m.hasMatch()) << appLog().toStdString();
    EXPECT_GT(m.captured(1).toLongLong(), 0);
    QImage const a(path("free.png"));
    QImage const b(path("capped.png"));
    ASSERT_EQ(a.size(), QSize(2400, 2400));
    EXPECT_EQ(differingBytes(normalised(a, false), normalised(b, false)), 0);
    EXPECT_TRUE(swapFiles().isEmpty());
}

TEST_F(SwapChain, AFullDiskFailsTheRunWithItsMessageAndLeavesNoSwapFile)
{
    HostRun const r = run(32, 1024, path("out.png"));
    EXPECT_EQ(r.exitCode, 5) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("The filter failed: Not enough disk space for the swap file")))
        << r.errors.toStdString();
    EXPECT_FALSE(r.errors.contains(QStringLiteral("not running anymore"))) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
    EXPECT_TRUE(swapFiles().isEmpty());
}

} // namespace
