// The application through the real processes: corvanta-host loads
// CorvantaPlugin.so, which starts the Corvanta program over the channel.
#include "app/HostImage.h"
#include "app/OptionsBlock.h"
#include "app/Presets.h"
#include "datastorage/ConvertMemory.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "effect/CorvantaFilter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;

namespace {

QString bin(char const* name) { return QStringLiteral(CORVANTA_BIN_DIR "/") + QLatin1String(name); }
QString fixture(char const* name) { return QStringLiteral(CORVANTA_SOURCE_DIR "/app/tests/data/") + QLatin1String(name); }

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

    void startHost(QProcess& p, QStringList const& options, QString const& input, QString const& output)
    {
        p.setProcessEnvironment(childEnvironment(dir.path()));
        p.start(bin("corvanta-host"),
                QStringList{QStringLiteral("--plugin"), bin("CorvantaPlugin.so"), QStringLiteral("--state"), path("state")}
                    << options << input << output);
        ASSERT_TRUE(p.waitForStarted());
    }

    HostRun host(QStringList const& options, QString const& input, QString const& output)
    {
        QProcess p;
        startHost(p, options, input, output);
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

    QTemporaryDir dir;
};

// The photo painted in this process: the plane the host's pixels make
// (colour channels plus an opaque alpha), painted in place.
QImage paintInProcess(QImage const& photo, OilstrOption const& o)
{
    bool const grey = photo.format() == QImage::Format_Grayscale8;
    QImage const src = grey ? photo : photo.convertToFormat(QImage::Format_RGB888);
    int const w = src.width(), h = src.height();
    PixelPlane plane(ChannelSet::standardChannels(grey ? csGray : csRGB, true), ChannelType_u8, ISize(w, h),
                     PixelPlane::ProfilePtr());
    std::vector<Channel> ids = grey ? std::vector<Channel>{chGray} : std::vector<Channel>{chRed, chGreen, chBlue};
    int const n = static_cast<int>(ids.size());
    std::vector<std::uint8_t> samples(std::size_t(w) * std::size_t(h));
    for (int c = 0; c < n; ++c) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                samples[std::size_t(y) * w + x] = src.constScanLine(y)[x * n + c];
        setData(*plane.channelWriteOnly(ids[c]), plane.rect(), samples.data(), unsigned(w));
    }
    std::fill(samples.begin(), samples.end(), 255);
    setData(*plane.channelWriteOnly(chAlpha), plane.rect(), samples.data(), unsigned(w));

    CorvantaFilter filter;
    EXPECT_TRUE(filter.FilterCore(nullptr, o, plane.rect(), plane, plane, nullptr, nullptr, nullptr));

    QImage out(w, h, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    for (int c = 0; c < n; ++c) {
        getData(*plane.channelReadOnly(ids[c]), plane.rect(), samples.data(), unsigned(w));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                out.scanLine(y)[x * n + c] = samples[std::size_t(y) * w + x];
    }
    return out;
}

QImage normalised(QImage const& image, bool grey)
{
    return image.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
}

int differingBytes(QImage const& a, QImage const& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return -1;
    int n = 0;
    int const rowBytes = a.width() * (a.format() == QImage::Format_Grayscale8 ? 1 : 3);
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < rowBytes; ++x)
            n += a.constScanLine(y)[x] != b.constScanLine(y)[x];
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

TEST_F(Chain, StartWithoutRecordedOptionsAndWithoutWindowIsCancelled)
{
    // Parameters asks for the editor window, which this program does not
    // open: Start ends as a cancelled window does and nothing is written.
    HostRun const r = host({}, fixture("chelsea-120x80.png"), path("out.png"));
    EXPECT_EQ(r.exitCode, 6) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
}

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

    QProcess p;
    startHost(p, {QStringLiteral("--replay")}, path("big.png"), path("out.png"));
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

} // namespace
