// The editor window as a user meets it: corvanta-host asks the plug-in for
// the filter with its dialog, the plug-in starts corvanta-session-child (the
// Corvanta program with a scripted user, SessionChild.cpp) on this X
// display, and the script works the real widgets. Apply must hand the host
// a painting whose recorded action, replayed by the real Corvanta without a
// window, gives the same pixels; Cancel, a stopped render and a killed child
// must end the call as their tables say, the host ending normally.
#include "base/Environment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

namespace {

QString bin(char const* name) { return QStringLiteral(CORVANTA_BIN_DIR "/") + QLatin1String(name); }
QString examplePhoto() { return QStringLiteral(CORVANTA_SOURCE_DIR "/resources/examples/chelsea.png"); }

struct HostRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString errors;
};

class Session : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(QString const& name) const { return dir.filePath(name); }

    QProcessEnvironment environment(QString const& script, bool window) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        if (window) {
            env.insert(QStringLiteral("CORVANTA_CHILD_EXECUTABLE"), bin("corvanta-session-child"));
            env.insert(QStringLiteral("CORVANTA_SESSION"), script);
            env.insert(QStringLiteral("CORVANTA_SESSION_REPORT"), path(QStringLiteral("report.txt")));
            env.insert(QStringLiteral("CORVANTA_SESSION_OUTPUT"), sessionOutput);
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        } else {
            env.insert(QStringLiteral("CORVANTA_CHILD_EXECUTABLE"), bin("Corvanta"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        return env;
    }

    void start(QProcess& p, QString const& script, bool window, QStringList const& options, QString const& photo,
               QString const& output) const
    {
        sessionOutput = output;
        p.setProcessEnvironment(environment(script, window));
        p.start(bin("corvanta-host"), QStringList{QStringLiteral("--plugin"), bin("CorvantaPlugin.so"),
                                                  QStringLiteral("--state"), path(QStringLiteral("state")),
                                                  QStringLiteral("--quiet")} +
                                          options + QStringList{photo, output});
    }

    HostRun finish(QProcess& p) const
    {
        bool const ended = p.waitForFinished(300000);
        EXPECT_TRUE(ended) << "the host did not end";
        if (!ended) {
            // A script that hangs: end its child too (the plug-in reaps it).
            p.terminate();
            if (!p.waitForFinished(10000))
                p.kill();
            p.waitForFinished();
        }
        return HostRun{p.exitCode(), p.exitStatus(), QString::fromLocal8Bit(p.readAllStandardError())};
    }

    // The editor window under `script` (with --dialog and `options`).
    HostRun window(QString const& script, QString const& photo, QString const& output,
                   QStringList const& options = {}) const
    {
        QProcess p;
        start(p, script, true, QStringList{QStringLiteral("--dialog")} + options, photo, output);
        EXPECT_TRUE(p.waitForStarted());
        return finish(p);
    }

    HostRun replay(QString const& photo, QString const& output) const
    {
        QProcess p;
        start(p, QString(), false, {QStringLiteral("--replay")}, photo, output);
        EXPECT_TRUE(p.waitForStarted());
        return finish(p);
    }

    // The script's report: the last value of every name.
    QMap<QString, QString> report() const
    {
        QMap<QString, QString> values;
        QFile f(path(QStringLiteral("report.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return values;
        for (QByteArray const& line : f.readAll().split('\n')) {
            int const space = line.indexOf(' ');
            if (space > 0)
                values.insert(QString::fromUtf8(line.left(space)), QString::fromUtf8(line.mid(space + 1)));
        }
        return values;
    }

    QString descriptor() const { return path(QStringLiteral("state/descriptor.bin")); }

    // One window in which the "brushes" script works every painting tool of
    // the tool column: run by the first test that asks, its end and report
    // kept for the others.
    struct ToolRun {
        bool ran = false;
        HostRun run;
        QMap<QString, QString> seen;
    };
    ToolRun const& toolRun() const
    {
        static ToolRun shared;
        if (!shared.ran) {
            shared.ran = true;
            shared.run = window(QStringLiteral("brushes"), examplePhoto(), path(QStringLiteral("out.png")));
            shared.seen = report();
            if (qEnvironmentVariableIsSet("CORVANTA_SESSION_SHOTS")) {
                QFile::remove(qEnvironmentVariable("CORVANTA_SESSION_SHOTS") + QStringLiteral("/report.txt"));
                QFile::copy(path(QStringLiteral("report.txt")),
                            qEnvironmentVariable("CORVANTA_SESSION_SHOTS") + QStringLiteral("/report.txt"));
            }
        }
        return shared;
    }

    QTemporaryDir dir;
    // The painting's path, for the scripts that work on it.
    mutable QString sessionOutput;
};

// The pixels of a painting as 8-bit RGBA.
QImage pixels(QString const& file)
{
    return QImage(file).convertToFormat(QImage::Format_RGBA8888);
}

TEST_F(Session, ScriptedSessionAppliesAndItsRecordedActionReplaysBitForBit)
{
    HostRun const r = window(QStringLiteral("apply"), examplePhoto(), path(QStringLiteral("window.png")));
    QMap<QString, QString> const seen = report();
    ASSERT_EQ(r.exitStatus, QProcess::NormalExit);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("loaded")), QStringLiteral("1"));
    EXPECT_FALSE(seen.value(QStringLiteral("preset")).isEmpty());
    EXPECT_EQ(seen.value(QStringLiteral("length-moved")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("thickness-moved")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("canvas-changed")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("signature")), QStringLiteral("Edrun 2026"));
    EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("mouse-stroke-changed")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("undo-restored")), QStringLiteral("1"));

    QImage const painted = pixels(path(QStringLiteral("window.png")));
    QImage const photo = pixels(examplePhoto());
    ASSERT_EQ(painted.size(), photo.size());
    EXPECT_NE(painted, photo);
    ASSERT_TRUE(QFile::exists(descriptor())) << "Apply recorded no action";

    HostRun const again = replay(examplePhoto(), path(QStringLiteral("replay.png")));
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    QImage const replayed = pixels(path(QStringLiteral("replay.png")));
    ASSERT_EQ(replayed.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differing += painted.pixel(x, y) != replayed.pixel(x, y);
    EXPECT_EQ(differing, 0) << "pixels differ between the window's Apply and the replay";
}

// A run stopped with the progress bar's Stop is no painting, whenever it is
// stopped: the views go back to the last complete painting (or the photo),
// no result is taken, and Apply writes what a complete run of the same
// settings paints (the replay of its recorded action, bit for bit). The
// photo is large enough for the run to be stopped at several moments.
TEST_F(Session, AStoppedRunIsNeverShownOrWrittenAsThePainting)
{
    QString const photo = path(QStringLiteral("photo.png"));
    ASSERT_TRUE(pixels(examplePhoto()).scaled(1600, 1064, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(photo));
    QString const output = path(QStringLiteral("window.png"));
    HostRun const r = window(QStringLiteral("stops"), photo, output);
    QMap<QString, QString> const seen = report();
    ASSERT_EQ(r.exitStatus, QProcess::NormalExit);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    struct Case {
        char const* name;
        char const* ready;  // a result of the current settings after the stop
        char const* before; // the Before view is shown
    };
    Case const cases[] = {{"after", "0", "1"},   {"first-0", "0", "1"}, {"first-1", "0", "1"}, {"first-2", "0", "1"},
                          {"first-3", "0", "1"}, {"again-0", "1", "0"}, {"again-1", "1", "0"}};
    for (Case const& c : cases) {
        auto at = [&](char const* what) { return seen.value(QLatin1String(c.name) + '.' + QLatin1String(what)); };
        SCOPED_TRACE(c.name);
        EXPECT_EQ(at("pressed"), QStringLiteral("1")) << "the run ended before Stop could be pressed";
        EXPECT_EQ(at("taken"), QStringLiteral("0"));
        EXPECT_EQ(at("ready"), QLatin1String(c.ready));
        EXPECT_EQ(at("before"), QLatin1String(c.before));
        EXPECT_EQ(at("unchanged"), QStringLiteral("1")) << "the After image holds strokes of the stopped run";
        EXPECT_EQ(at("enabled"), QStringLiteral("1"));
    }
    EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("painted-shown")), QStringLiteral("1"));

    QImage const painted = pixels(output);
    ASSERT_EQ(painted.size(), QSize(1600, 1064));
    EXPECT_NE(painted, pixels(photo));
    HostRun const again = replay(photo, path(QStringLiteral("replay.png")));
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    QImage const replayed = pixels(path(QStringLiteral("replay.png")));
    ASSERT_EQ(replayed.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differing += painted.pixel(x, y) != replayed.pixel(x, y);
    EXPECT_EQ(differing, 0) << "Apply wrote something else than a complete run of its settings paints";
}

// What a replay reproduces is what the recorded action holds: the options
// of the three stages. The stroke-direction lines drawn in the window and
// the brush retouching are in the window's painting but not in the action
// (its records are option codes only), so the replay paints without them.
TEST_F(Session, AReplayPaintsTheRecordedOptionsWithoutTheLinesAndBrushStrokes)
{
    HostRun const r = window(QStringLiteral("retouch"), examplePhoto(), path(QStringLiteral("window.png")));
    QMap<QString, QString> const seen = report();
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("run-with-lines")), QStringLiteral("1"));
    EXPECT_GT(seen.value(QStringLiteral("lines")).toInt(), 0);
    EXPECT_EQ(seen.value(QStringLiteral("brushed")), QStringLiteral("1"));

    QFile recorded(descriptor());
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    QByteArray const bytes = recorded.readAll();
    // "CVDS", then records: a four-character code, a type and the value's
    // length (32 bits each, native order), the value (host/HostDocument.cpp).
    ASSERT_TRUE(bytes.startsWith("CVDS"));
    int codes = 0, options = 0;
    int pos = 4;
    while (pos + 12 <= bytes.size()) {
        quint32 key = 0, length = 0;
        std::memcpy(&key, bytes.constData() + pos, 4);
        std::memcpy(&length, bytes.constData() + pos + 8, 4);
        pos += 12 + int(length);
        char const first = char(key >> 24), second = char(key >> 16);
        ++codes;
        options += first == 'k' && (second == 'O' || second == 'V' || second == 'F' || second == 'S');
    }
    EXPECT_EQ(pos, bytes.size()) << "the recorded action is damaged";
    EXPECT_GT(codes, 8);
    EXPECT_EQ(options, codes);

    HostRun const again = replay(examplePhoto(), path(QStringLiteral("replay.png")));
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    QImage const painted = pixels(path(QStringLiteral("window.png")));
    QImage const replayed = pixels(path(QStringLiteral("replay.png")));
    ASSERT_EQ(replayed.size(), painted.size());
    EXPECT_NE(replayed, painted) << "the lines or the brush stroke reached the replay";
    EXPECT_NE(replayed, pixels(examplePhoto()));
}

// A retouched painting outlives a change of the stroke settings: a slider
// moved one wheel notch (and back again, or not) leaves the After image and
// its brush work as they were, closing asks, and its Apply writes the
// painting as the After view shows it, brush stroke and all (after a change
// that stays, once the user chose to use the painting as it is).
TEST_F(Session, ARetouchedPaintingIsAskedForAndWrittenAfterTheSettingsChanged)
{
    struct Case {
        char const* script;
        char const* readyAfterChange;
        bool setBack;
    };
    Case const cases[] = {{"kept", "0", true}, {"kept-changed", "0", false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.script);
        QFile::remove(path(QStringLiteral("report.txt")));
        QString const output = path(QStringLiteral("window-%1.png").arg(QLatin1String(c.script)));
        HostRun const r = window(QLatin1String(c.script), examplePhoto(), output);
        QMap<QString, QString> const seen = report();
        ASSERT_EQ(r.exitStatus, QProcess::NormalExit);
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
        EXPECT_EQ(seen.value(QStringLiteral("brushed")), QStringLiteral("1"));
        EXPECT_EQ(seen.value(QStringLiteral("changed")), QStringLiteral("1"));
        EXPECT_EQ(seen.value(QStringLiteral("ready-changed")), QLatin1String(c.readyAfterChange));
        if (c.setBack) {
            EXPECT_EQ(seen.value(QStringLiteral("set-back")), QStringLiteral("1"));
            EXPECT_EQ(seen.value(QStringLiteral("ready-set-back")), QStringLiteral("1"));
        } else {
            EXPECT_EQ(seen.value(QStringLiteral("painting-question")), QStringLiteral("asked"));
        }
        EXPECT_EQ(seen.value(QStringLiteral("kept")), QStringLiteral("1"));
        EXPECT_EQ(seen.value(QStringLiteral("close-question")), QStringLiteral("asked"));
        ASSERT_TRUE(QFile::exists(output)) << "closing wrote nothing";
        QImage const written = pixels(output);
        QImage const shown = pixels(output + QStringLiteral(".shown.png"));
        ASSERT_EQ(written.size(), shown.size());
        int differing = 0;
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x)
                differing += (written.pixel(x, y) & 0xFFFFFFu) != (shown.pixel(x, y) & 0xFFFFFFu);
        EXPECT_EQ(differing, 0) << "the painting written is not the one the After view showed";
        EXPECT_NE(written, pixels(examplePhoto()));
    }
}

struct EndCase {
    char const* script;
    // name -> value the report must hold
    QMap<QString, QString> seen;
};

class SessionEnd : public Session, public ::testing::WithParamInterface<EndCase> {};

// Every way out of the window but Apply: the host is told the filter was
// cancelled, nothing is written and no action is recorded.
TEST_P(SessionEnd, WritesNothingAndRecordsNothing)
{
    QString const photo = QString::fromLatin1(GetParam().script) == QLatin1String("interrupt") ? path("big.png")
                                                                                                 : examplePhoto();
    if (photo == path("big.png")) {
        // Large enough for the run to be busy when the question comes.
        QImage big(2000, 1400, QImage::Format_RGB888);
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                big.setPixel(x, y, qRgb((x * 7 + y) & 255, (x ^ y) & 255, (x * y / 7) & 255));
        ASSERT_TRUE(big.save(photo));
    }
    HostRun const r = window(QString::fromLatin1(GetParam().script), photo, path(QStringLiteral("out.png")));
    EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 6) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(QStringLiteral("was not written"))) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.png"))));
    EXPECT_FALSE(QFile::exists(descriptor()));
    QMap<QString, QString> const seen = report();
    EXPECT_EQ(seen.value(QStringLiteral("loaded")), QStringLiteral("1"));
    for (auto it = GetParam().seen.cbegin(); it != GetParam().seen.cend(); ++it)
        EXPECT_EQ(seen.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SessionEnd,
    ::testing::Values(
        // Closed with nothing rendered: no question.
        EndCase{"close", {{QStringLiteral("question-1"), QString()}}},
        // Closed after a run: the question; Cancel keeps the window open,
        // Don't apply closes it.
        EndCase{"discard",
                {{QStringLiteral("run"), QStringLiteral("1")},
                 {QStringLiteral("question-1"), QStringLiteral("asked")},
                 {QStringLiteral("open-after-cancel"), QStringLiteral("1")},
                 {QStringLiteral("question-2"), QStringLiteral("asked")}}},
        // A whole-image run stopped with Yes to "Interrupt image
        // processing?": no result, the Before view, the window usable.
        EndCase{"interrupt",
                {{QStringLiteral("interrupt-question"), QStringLiteral("asked")},
                 {QStringLiteral("run-taken"), QStringLiteral("0")},
                 {QStringLiteral("result-ready"), QStringLiteral("0")},
                 {QStringLiteral("before-shown"), QStringLiteral("1")},
                 {QStringLiteral("enabled"), QStringLiteral("1")}}}),
    [](::testing::TestParamInfo<EndCase> const& info) { return std::string(info.param.script); });

// Nothing painted in the window is lost. Before the window closes the host
// is asked whether the painting can go where it should: a folder that took
// its name keeps the window open with its result, saying why, and Apply
// writes once the way is free. A write that fails after the window has
// gone saves the painting to a file of its own, which the host names.
TEST_F(Session, AnApplyThatCannotBeWrittenKeepsTheWindowOpenAndSaysWhy)
{
    QString const output = path(QStringLiteral("out.png"));
    HostRun const r = window(QStringLiteral("blocked"), examplePhoto(), output);
    QMap<QString, QString> const seen = report();
    EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("write-problem")), QStringLiteral("asked"));
    EXPECT_TRUE(seen.value(QStringLiteral("write-problem-text")).contains(output + QStringLiteral(" is a folder")))
        << seen.value(QStringLiteral("write-problem-text")).toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("open-after-refusal")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("result-kept")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("close-question")), QStringLiteral("asked"));
    EXPECT_TRUE(seen.value(QStringLiteral("close-write-problem-text")).contains(output + QStringLiteral(" is a folder")));
    EXPECT_EQ(seen.value(QStringLiteral("open-after-closing")), QStringLiteral("1"));
    QImage const painted = pixels(output);
    EXPECT_EQ(painted.size(), pixels(examplePhoto()).size());
    EXPECT_NE(painted, pixels(examplePhoto()));
    EXPECT_TRUE(QFile::exists(descriptor()));
}

// The signature lies whole on the painting: the Text panel starts from the
// size chosen from the photo's shorter side, and the size 32 the user types,
// too large for the bundled 451 x 300 example, is drawn reduced to fit.
// The recorded action holds the size drawn: its replay paints the same
// pixels and has nothing to say about the signature.
TEST_F(Session, TheSignatureStartsFromThePhotosSizeAndIsReducedToFit)
{
    QString const output = path(QStringLiteral("window.png"));
    HostRun const r = window(QStringLiteral("signature"), examplePhoto(), output);
    QMap<QString, QString> const seen = report();
    ASSERT_EQ(r.exitStatus, QProcess::NormalExit);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("start-size")), QStringLiteral("7")); // 300 / 50, at least 7
    EXPECT_EQ(seen.value(QStringLiteral("text-on")), QStringLiteral("1"));
    EXPECT_FALSE(seen.value(QStringLiteral("text")).isEmpty());
    EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("shown-whole")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("closed")), QStringLiteral("1"));

    HostRun const again = replay(examplePhoto(), path(QStringLiteral("replay.png")));
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_FALSE(again.errors.contains(QStringLiteral("does not fit"))) << again.errors.toStdString();
    QImage const painted = pixels(output), replayed = pixels(path(QStringLiteral("replay.png")));
    ASSERT_EQ(painted.size(), QSize(451, 300));
    ASSERT_EQ(replayed.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differing += painted.pixel(x, y) != replayed.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// With --force a painting replaces a read-only file or a symbolic link that
// came while the window was open, and says so in the words it uses for one
// that is there at the start; the link's target is never touched. A file
// left as it was is replaced without a word.
TEST_F(Session, ForcedOverAnOutputMadeALinkOrReadOnlyMeanwhileItSaysItReplacesIt)
{
    struct Case {
        char const* name;
        char const* kind;   // what the script makes of the file
        bool readOnlyFirst; // the file is read-only before the host starts
        char const* said;   // "%1" the output; null: nothing said
    };
    Case const cases[] = {
        {"link", "link", false, "corvanta-host: replacing the symbolic link %1 with the painting (--force)"},
        {"read-only", "read-only", false, "corvanta-host: replacing the read-only file %1 (--force)"},
        {"none", "none", false, nullptr},
        // Read-only from the start and as it was: said once, by the host,
        // when the painting has replaced it (scripts/paint.sh leaves the
        // word of a window's run to the host).
        {"read-only-first", "none", true, "corvanta-host: replacing the read-only file %1 (--force)"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QString const output = path(QStringLiteral("forced-%1.png").arg(QLatin1String(c.name)));
        for (QString const& file : {output, output + QStringLiteral(".target")}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("kept");
        }
        if (c.readOnlyFirst) {
            ASSERT_TRUE(QFile::setPermissions(output, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
        HostRun const r = window(QStringLiteral("forced-%1").arg(QLatin1String(c.kind)), examplePhoto(), output,
                                 {QStringLiteral("--force")});
        QMap<QString, QString> const seen = report();
        EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
        ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
        EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
        EXPECT_EQ(seen.value(QStringLiteral("closed")), QStringLiteral("1"));
        if (c.said)
            EXPECT_EQ(r.errors.count(QString::fromLatin1(c.said).arg(output)), 1) << r.errors.toStdString();
        else
            EXPECT_FALSE(r.errors.contains(QStringLiteral("replacing"))) << r.errors.toStdString();
        EXPECT_FALSE(QFileInfo(output).isSymLink());
        EXPECT_EQ(pixels(output).size(), pixels(examplePhoto()).size());
        QFile target(output + QStringLiteral(".target"));
        ASSERT_TRUE(target.open(QIODevice::ReadOnly));
        EXPECT_EQ(target.readAll(), QByteArray("kept"));
    }
}

// A painting never replaces a read-only file or a symbolic link without
// --force, also when the file became one while the window was open: Apply
// keeps the window open with the painting and says why, and writes once the
// way is free; the link's target is never touched.
TEST_F(Session, AnOutputMadeReadOnlyOrALinkMeanwhileIsNotReplacedAtApply)
{
    QString const output = path(QStringLiteral("out.png"));
    for (QString const& file : {output, output + QStringLiteral(".target")}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    HostRun const r = window(QStringLiteral("protected"), examplePhoto(), output);
    QMap<QString, QString> const seen = report();
    EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("read-only")), QStringLiteral("asked"));
    EXPECT_TRUE(seen.value(QStringLiteral("read-only-text")).contains(output + QStringLiteral(" is read-only")))
        << seen.value(QStringLiteral("read-only-text")).toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("open-after-read-only")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("result-kept")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("link")), QStringLiteral("asked"));
    EXPECT_TRUE(seen.value(QStringLiteral("link-text"))
                    .contains(output + QStringLiteral(" is a symbolic link to ") + output + QStringLiteral(".target")))
        << seen.value(QStringLiteral("link-text")).toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("open-after-link")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("closed")), QStringLiteral("1"));
    QFile target(output + QStringLiteral(".target"));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("kept"));
    EXPECT_FALSE(QFileInfo(output).isSymLink());
    QImage const painted = pixels(output);
    EXPECT_EQ(painted.size(), pixels(examplePhoto()).size());
    EXPECT_NE(painted, pixels(examplePhoto()));
}

TEST_F(Session, AWriteThatFailsOnceTheWindowIsGoneSavesThePaintingElsewhereAndNamesIt)
{
    QString const output = path(QStringLiteral("out.png"));
    HostRun const r = window(QStringLiteral("lost"), examplePhoto(), output);
    EXPECT_EQ(report().value(QStringLiteral("closed")), QStringLiteral("1"));
    EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 7) << r.errors.toStdString();
    EXPECT_TRUE(QFileInfo(output).isDir());
    EXPECT_TRUE(QDir(output).isEmpty());
    // "...; the painting was saved to PATH instead"
    QString const said = QStringLiteral("the painting was saved to ");
    int const at = r.errors.indexOf(said);
    ASSERT_GE(at, 0) << r.errors.toStdString();
    QString const saved = r.errors.mid(at + said.size()).section(QStringLiteral(" instead"), 0, 0);
    EXPECT_TRUE(saved.startsWith(path(QStringLiteral("data/corvanta-host/recovered/out-")))) << saved.toStdString();
    EXPECT_TRUE(saved.endsWith(QStringLiteral(".png"))) << saved.toStdString();
    QImage const painted = pixels(saved);
    EXPECT_EQ(painted.size(), pixels(examplePhoto()).size());
    EXPECT_NE(painted, pixels(examplePhoto()));
}

// A disk that is full when the painting is written after Apply: the host
// says the system's reason ("No space left on device") before it names the
// file the painting was saved to instead. The painting's folder is a small
// tmpfs in a mount namespace of the host's own (which needs the privilege to
// make one: without it the test says so and does nothing).
TEST_F(Session, AFullDiskAtApplySaysTheSystemsReasonAndSavesThePaintingElsewhere)
{
    if (QProcess::execute(QStringLiteral("unshare"),
                          {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                           QStringLiteral("true")}) != 0) {
        std::printf("note: no mount namespace here: the full disk was not tried\n");
        return;
    }
    for (QString const& ext : {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("tif")}) {
        SCOPED_TRACE(ext.toStdString());
        QString const full = path(QStringLiteral("full-") + ext);
        ASSERT_TRUE(QDir().mkpath(full));
        QString const output = full + QStringLiteral("/out.") + ext;
        sessionOutput = output;
        QProcess p;
        p.setProcessEnvironment(environment(QStringLiteral("apply"), true));
        p.start(QStringLiteral("unshare"),
                QStringList{QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                            QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("mount -t tmpfs -o size=16k none \"$0\" && exec \"$@\""), full,
                            bin("corvanta-host"), QStringLiteral("--plugin"), bin("CorvantaPlugin.so"),
                            QStringLiteral("--state"), path(QStringLiteral("state")), QStringLiteral("--quiet"),
                            QStringLiteral("--dialog"), examplePhoto(), output});
        ASSERT_TRUE(p.waitForStarted());
        HostRun const r = finish(p);
        EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(r.exitCode, 7) << r.errors.toStdString();
        QString const said = QStringLiteral("corvanta-host: Cannot write the image ") + output +
                             QStringLiteral(": No space left on device; the painting was saved to ");
        int const at = r.errors.indexOf(said);
        ASSERT_GE(at, 0) << r.errors.toStdString();
        QString const saved = r.errors.mid(at + said.size()).section(QStringLiteral(" instead"), 0, 0);
        EXPECT_TRUE(saved.startsWith(path(QStringLiteral("data/corvanta-host/recovered/out-")))) << saved.toStdString();
        EXPECT_TRUE(saved.endsWith(QStringLiteral(".") + ext)) << saved.toStdString();
        if (ext == QLatin1String("tif")) {
            // (Qt here reads no TIFF: the file's header says what it is)
            QFile tiff(saved);
            ASSERT_TRUE(tiff.open(QIODevice::ReadOnly));
            QByteArray const head = tiff.read(4);
            EXPECT_TRUE(head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4));
            EXPECT_GT(tiff.size(), 16 * 1024);
            continue;
        }
        QImage const painted = pixels(saved);
        EXPECT_EQ(painted.size(), pixels(examplePhoto()).size());
        EXPECT_NE(painted, pixels(examplePhoto()));
    }
}

// A file made read-only after Apply's question, while the window closes, is
// not replaced either: the painting goes to a file of its own.
TEST_F(Session, AnOutputMadeReadOnlyOnceTheWindowIsGoneIsKeptAndThePaintingSavedElsewhere)
{
    QString const output = path(QStringLiteral("out.png"));
    {
        QFile f(output);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    HostRun const r = window(QStringLiteral("lost-read-only"), examplePhoto(), output);
    EXPECT_EQ(report().value(QStringLiteral("closed")), QStringLiteral("1"));
    EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 7) << r.errors.toStdString();
    EXPECT_TRUE(r.errors.contains(output + QStringLiteral(" is read-only"))) << r.errors.toStdString();
    QFile kept(output);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
    QString const said = QStringLiteral("the painting was saved to ");
    int const at = r.errors.indexOf(said);
    ASSERT_GE(at, 0) << r.errors.toStdString();
    QString const saved = r.errors.mid(at + said.size()).section(QStringLiteral(" instead"), 0, 0);
    EXPECT_EQ(pixels(saved).size(), pixels(examplePhoto()).size());
}

TEST_F(Session, ARecordedActionAskedWithItsDialogOpensTheWindowShowingIt)
{
    QFile action(path(QStringLiteral("action.txt")));
    ASSERT_TRUE(action.open(QIODevice::WriteOnly));
    action.write("kOLn long 41\nkOTh long 7\n");
    action.close();
    HostRun const r = window(QStringLiteral("show"), examplePhoto(), path(QStringLiteral("out.png")),
                             {QStringLiteral("--descriptor"), action.fileName()});
    EXPECT_EQ(r.exitCode, 6) << r.errors.toStdString();
    QMap<QString, QString> const seen = report();
    EXPECT_EQ(seen.value(QStringLiteral("length")), QStringLiteral("41"));
    EXPECT_EQ(seen.value(QStringLiteral("thickness")), QStringLiteral("7"));
}

// Apply of a painting of earlier settings with "Use it as it is" (a preset
// painted, another chosen after the run): the action records the strokes
// painted, the replay paints what was written, and the next window opens on
// the same strokes with the box saying they changed from the preset chosen
// last, not on that preset.
TEST_F(Session, AfterUseItAsItIsTheNextWindowAndTheReplayHaveTheSettingsApplied)
{
    HostRun const r = window(QStringLiteral("as-it-is"), examplePhoto(), path(QStringLiteral("window.png")));
    QMap<QString, QString> const seen = report();
    ASSERT_EQ(r.exitStatus, QProcess::NormalExit);
    ASSERT_EQ(r.exitCode, 0) << r.errors.toStdString();
    EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("painting-question")), QStringLiteral("asked"));
    QString const second = seen.value(QStringLiteral("second"));
    ASSERT_FALSE(second.isEmpty());
    ASSERT_NE(second, seen.value(QStringLiteral("first")));
    ASSERT_NE(seen.value(QStringLiteral("second-length")), seen.value(QStringLiteral("painted-length")));

    // The recorded action: its stroke length and thickness records ("CVDS",
    // then code, type and length, 32 bits each in native order, the value).
    QFile recorded(descriptor());
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    QByteArray const bytes = recorded.readAll();
    ASSERT_TRUE(bytes.startsWith("CVDS"));
    QMap<QByteArray, qint32> longs;
    for (int pos = 4; pos + 12 <= bytes.size();) {
        quint32 key = 0, type = 0, length = 0;
        std::memcpy(&key, bytes.constData() + pos, 4);
        std::memcpy(&type, bytes.constData() + pos + 4, 4);
        std::memcpy(&length, bytes.constData() + pos + 8, 4);
        char const text[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
        QByteArray const code(text, 4);
        if (type == 0x6C6F6E67u && length == 4) { // 'long'
            qint32 v = 0;
            std::memcpy(&v, bytes.constData() + pos + 12, 4);
            longs[code] = v;
        }
        pos += 12 + int(length);
    }
    EXPECT_EQ(QString::number(longs.value("kOLn", -1)), seen.value(QStringLiteral("painted-length")));
    EXPECT_EQ(QString::number(longs.value("kOTh", -1)), seen.value(QStringLiteral("painted-thickness")));

    HostRun const again = replay(examplePhoto(), path(QStringLiteral("replay.png")));
    ASSERT_EQ(again.exitCode, 0) << again.errors.toStdString();
    QImage const painted = pixels(path(QStringLiteral("window.png")));
    QImage const replayed = pixels(path(QStringLiteral("replay.png")));
    ASSERT_EQ(replayed.size(), painted.size());
    int differing = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            differing += painted.pixel(x, y) != replayed.pixel(x, y);
    EXPECT_EQ(differing, 0) << "the replay paints other settings than the painting written";

    QFile::remove(path(QStringLiteral("report.txt")));
    HostRun const next = window(QStringLiteral("show"), examplePhoto(), path(QStringLiteral("next.png")));
    EXPECT_EQ(next.exitCode, 6) << next.errors.toStdString();
    QMap<QString, QString> const shown = report();
    EXPECT_EQ(shown.value(QStringLiteral("length")), seen.value(QStringLiteral("painted-length")));
    EXPECT_EQ(shown.value(QStringLiteral("thickness")), seen.value(QStringLiteral("painted-thickness")));
    EXPECT_EQ(shown.value(QStringLiteral("preset-changed")), QStringLiteral("1"));
    EXPECT_EQ(shown.value(QStringLiteral("preset-text")), second + QStringLiteral(" (1)"));
    EXPECT_EQ(shown.value(QStringLiteral("save-enabled")), QStringLiteral("1"));
    EXPECT_EQ(shown.value(QStringLiteral("reset-enabled")), QStringLiteral("1"));
}

TEST_F(Session, AChildKilledWhileTheWindowIsOpenFailsTheFilterAndTheHostEndsNormally)
{
    QProcess p;
    start(p, QStringLiteral("idle"), true, {QStringLiteral("--dialog")}, examplePhoto(), path(QStringLiteral("out.png")));
    ASSERT_TRUE(p.waitForStarted());
    QElapsedTimer t;
    t.start();
    qint64 child = 0;
    while (!child && t.elapsed() < 120000 && p.state() == QProcess::Running) {
        QThread::msleep(50);
        child = report().value(QStringLiteral("ready")).toLongLong();
    }
    ASSERT_GT(child, 0) << "the window never became ready";
    ASSERT_EQ(::kill(pid_t(child), SIGKILL), 0);
    HostRun const r = finish(p);
    EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 5) << r.errors.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.png"))));
    // The next call starts a fresh child and paints.
    QFile action(path(QStringLiteral("action.txt")));
    ASSERT_TRUE(action.open(QIODevice::WriteOnly));
    action.write("kOLn long 20\n");
    action.close();
    QProcess next;
    start(next, QString(), false, {QStringLiteral("--descriptor"), action.fileName()}, examplePhoto(),
          path(QStringLiteral("next.png")));
    ASSERT_TRUE(next.waitForStarted());
    HostRun const n = finish(next);
    EXPECT_EQ(n.exitCode, 0) << n.errors.toStdString();
}

// Brush strokes through the window: one by mouse, one by tablet, each
// undone and redone to the exact pixels.
TEST_F(Session, BrushStrokesByMouseAndTabletUndoAndRedoExactly)
{
    HostRun const& r = toolRun().run;
    EXPECT_EQ(r.exitCode, 6) << r.errors.toStdString();
    QMap<QString, QString> const& seen = toolRun().seen;
    EXPECT_EQ(seen.value(QStringLiteral("run")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("brush-tool")), QStringLiteral("7"));
    for (char const* name : {"mouse-stroke-changed", "undo-enabled", "tablet-stroke-changed", "tablet-undo-restored",
                             "tablet-redo-restored", "undo-restored", "redo-restored", "undo-again-restored"})
        EXPECT_EQ(seen.value(QLatin1String(name)), QStringLiteral("1")) << name;
}

struct ToolCase {
    char const* name;
    // the tool mode its button chooses
    int mode;
    // a brush of the After image (else a line tool of the Before view)
    bool brush;
};

void PrintTo(ToolCase const& c, std::ostream* os) { *os << c.name; }

class SessionTool : public Session, public ::testing::WithParamInterface<ToolCase> {};

// Each painting tool chosen by its button: a stroke by mouse and one by pen
// change the picture along their paths and nowhere farther from them than
// the tool reaches; undo and redo by the buttons and by Ctrl+Z / Ctrl+Y give
// back exactly the state before and after each stroke.
TEST_P(SessionTool, StrokesByMouseAndPenChangeTheirPathOnlyAndUndoAndRedoExactly)
{
    ToolCase const& c = GetParam();
    HostRun const& r = toolRun().run;
    EXPECT_EQ(r.exitStatus, QProcess::NormalExit);
    EXPECT_EQ(r.exitCode, 6) << r.errors.toStdString();
    QMap<QString, QString> const& seen = toolRun().seen;
    auto value = [&](char const* what) {
        return seen.value(QLatin1String(c.name) + QLatin1Char('.') + QLatin1String(what)).toStdString();
    };
    ASSERT_EQ(value("tool"), std::to_string(c.mode)) << "the button chose another tool";
    for (char const* stroke : {"mouse", "tablet"}) {
        QByteArray const s(stroke);
        EXPECT_GT(std::atoi(value(s + "-changed").c_str()), 0) << stroke << " stroke changed nothing";
        EXPECT_EQ(value(s + "-far"), "0") << stroke << " stroke changed things far from its path";
        if (c.brush) {
            EXPECT_EQ(value(s + "-along"), "5") << stroke << " stroke left gaps along its path";
        }
    }
    if (c.brush) {
        // Ctrl+Z with the pen down is not taken: the mouse stroke stays all
        // along its path.
        EXPECT_EQ(value("undo-mid-stroke-ignored"), "1");
        EXPECT_EQ(value("tablet-kept-mouse"), "5");
    }
    for (char const* step : {"key-undo", "key-redo", "button-undo-tablet", "button-undo-mouse", "key-redo-mouse",
                             "key-undo-mouse", "button-redo-mouse", "button-redo-tablet", "redo-at-end"})
        EXPECT_EQ(value(step), "1") << step;
    if (c.brush) {
        EXPECT_EQ(value("undone-to-start"), "1");
    } else {
        EXPECT_EQ(value("button-shown"), "1");
        EXPECT_EQ(value("before-view"), "1");
        EXPECT_EQ(value("pixels-unchanged"), "1") << "the After image changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, SessionTool,
                         ::testing::Values(ToolCase{"oil", 7, true}, ToolCase{"relief", 8, true},
                                           ToolCase{"smudge", 4, true}, ToolCase{"history", 6, true},
                                           ToolCase{"line-pen", 2, false}, ToolCase{"line-eraser", 3, false}),
                         [](::testing::TestParamInfo<ToolCase> const& info) {
                             std::string n(info.param.name);
                             n.erase(std::remove(n.begin(), n.end(), '-'), n.end());
                             return n;
                         });

// The history brush, over oil paint, brings the pixels it touches nearer to
// the host image.
TEST_F(Session, HistoryBrushBringsPaintedPixelsBackTowardsTheHostImage)
{
    QMap<QString, QString> const& seen = toolRun().seen;
    EXPECT_EQ(seen.value(QStringLiteral("history.mouse-nearer-source")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("history.tablet-nearer-source")), QStringLiteral("1"));
}

// The colour button's eyedropper picks the colour the After view shows
// where clicked, once, touching neither the picture nor the undo list.
TEST_F(Session, EyedropperPicksTheShownColourForTheOilBrush)
{
    QMap<QString, QString> const& seen = toolRun().seen;
    EXPECT_EQ(seen.value(QStringLiteral("eyedrop.armed")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("eyedrop.disarmed")), QStringLiteral("1"));
    EXPECT_LE(seen.value(QStringLiteral("eyedrop.distance"), QStringLiteral("255")).toInt(), 1)
        << "picked " << seen.value(QStringLiteral("eyedrop.picked")).toStdString() << ", shown "
        << seen.value(QStringLiteral("eyedrop.shown")).toStdString();
    EXPECT_LE(seen.value(QStringLiteral("eyedrop.button-distance"), QStringLiteral("255")).toInt(), 1);
    EXPECT_EQ(seen.value(QStringLiteral("eyedrop.pixels-unchanged")), QStringLiteral("1"));
    EXPECT_EQ(seen.value(QStringLiteral("eyedrop.undo-unchanged")), QStringLiteral("1"));
}

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!Nuvel::environmentValue("DISPLAY")) {
        std::fprintf(stderr, "app_session_tests: no X display for the editor window: the tests were not run\n");
        return 77;
    }
    // The plain C locale with UTF-8, whatever the machine's: with no
    // language chosen the window speaks the locale's.
    for (char const* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
