// The channel's life through real processes (corvanta-host, the plug-in and
// the test child), each test in a fresh IPC namespace where the system
// allows it: the first semaphore set gets id 0; signals, a killed host and
// a child that stops answering leave nothing behind.
#include "RPC/tests/FreshIpcNamespace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

const QString kLifeBin = QStringLiteral(CORVANTA_BIN_DIR);

// Whether the process exists and is not a zombie.
bool processRuns(int pid) {
  if (pid <= 0 || ::kill(pid, 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

// Waits up to `ms` for `done`.
bool within(int ms, const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(10);
  }
  return true;
}

class ChannelLife : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    std::string why;
    fresh_ = CorvantaTest::enterFreshIpcNamespace(&why);
    if (!fresh_) std::printf("[ note ] no fresh IPC namespace (%s): semaphore sets are not counted\n", why.c_str());
    for (const char* sub : {"run", "tmp", "data", "config"}) QDir().mkpath(dir_.filePath(sub));
    ::chmod(QFile::encodeName(dir_.filePath("run")).constData(), 0700);
    ASSERT_TRUE(makeImage(40, 640).save(path("in.png")));
    // A record of the filter's (the test child reads none of them): the
    // host plays the action with no window.
    writeText(path("action.txt"), "kOLn long 50\n");
  }

  static QImage makeImage(int w, int h) {
    QImage image(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 5, y % 256, 77));
    return image;
  }

  static void writeText(const QString& file, const QByteArray& text) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  QString path(const char* name) const { return dir_.filePath(name); }

  QProcessEnvironment environment(const QString& childMode) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("TMPDIR", path("tmp"));  // where the child's swap file goes
    env.insert("CORVANTA_CHILD_EXECUTABLE", kLifeBin + "/corvanta-test-child");
    env.insert("CORVANTA_TEST_CHILD_PIDFILE", path("child.pid"));
    env.remove("CORVANTA_TEST_CHILD_AMOUNT");
    env.remove("NUVEL_RPC_LOG");
    env.insert("CORVANTA_TEST_CHILD", childMode);
    return env;
  }

  void start(QProcess& host, const QStringList& args, const QProcessEnvironment& env) {
    host.setProcessEnvironment(env);
    host.start(kLifeBin + "/corvanta-host", args);
    ASSERT_TRUE(host.waitForStarted());
  }

  // The child's pid once it has written it (0 when it never did).
  int childPid(int ms = 20000) const {
    if (!within(ms, [&] { return QFile::exists(path("child.pid")); })) return 0;
    int pid = 0;
    std::ifstream(path("child.pid").toStdString()) >> pid;
    return pid;
  }

  QStringList entries(const char* sub, const QStringList& filters = {}) const {
    return QDir(path(sub)).entryList(filters, QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  }
  int semaphoreSets() const { return fresh_ ? CorvantaTest::semaphoreSetCount() : 0; }

  // Nothing of the channel, the child or the output is left.
  void expectNothingLeft(int child, const char* when) {
    EXPECT_TRUE(within(3000, [&] { return !processRuns(child); })) << when << ": the child " << child << " still runs";
    EXPECT_TRUE(within(3000, [&] { return entries("run").isEmpty(); }))
        << when << ": " << entries("run").join(' ').toStdString();
    EXPECT_TRUE(within(3000, [&] { return entries("tmp", {"Nuvel-*.swap"}).isEmpty(); }))
        << when << ": " << entries("tmp").join(' ').toStdString();
    EXPECT_TRUE(within(3000, [&] { return semaphoreSets() == 0; })) << when << ": " << semaphoreSets() << " sets";
    EXPECT_FALSE(QFile::exists(path("out.png"))) << when;
  }

  QTemporaryDir dir_;
  bool fresh_ = false;
};

TEST_F(ChannelLife, FirstSemaphoreSetOfAFreshSystemHasIdZeroAndPaints) {
  if (!fresh_) GTEST_SKIP() << "the system refuses a fresh IPC namespace (unshare)";
  ASSERT_EQ(0, CorvantaTest::semaphoreSetCount());
  QProcessEnvironment env = environment("");
  env.insert("NUVEL_RPC_LOG", "1");
  QProcess host;
  env.insert("CORVANTA_TEST_CHILD_AMOUNT", "50");
  // With the Parameters selector first, the log is there before the channel.
  start(host, {path("in.png"), path("out.png")}, env);
  ASSERT_TRUE(host.waitForFinished(30000));
  EXPECT_EQ(0, host.exitCode()) << host.readAllStandardError().toStdString();
  const QImage out(path("out.png"));
  ASSERT_FALSE(out.isNull());
  // Amount 50 of an inversion brings every sample to about the middle.
  EXPECT_NEAR(qRed(out.pixel(30, 100)), 127, 2);
  EXPECT_NEAR(qGreen(out.pixel(0, 0)), 127, 2);
  // The master's own set was the namespace's first: id 0.
  QString log;
  for (const QString& name : QDir(path("data") + "/NUVEL/Logs").entryList({"NuvelRPC_*.log"})) {
    QFile f(path("data") + "/NUVEL/Logs/" + name);
    if (f.open(QIODevice::ReadOnly)) log += QString::fromLocal8Bit(f.readAll());
  }
  EXPECT_TRUE(log.contains("semaphore sets 0 and ")) << log.toStdString();
  EXPECT_FALSE(log.contains("id_or_name"));
  EXPECT_EQ(0, CorvantaTest::semaphoreSetCount());
  EXPECT_TRUE(entries("run").isEmpty());
}

// ------------------------------------------------------------------ signals

struct SignalCase {
  const char* name;
  int signal;
  int moment;  // -1: at once after the host starts; else ms after the child's Start began
  bool group;  // to the whole process group, as Ctrl-C at a terminal sends it
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalTest : public ChannelLife, public ::testing::WithParamInterface<SignalCase> {};

// A host in its own process group, so that a group signal reaches only the
// host and its child.
// Signals the test process ignores (a background job ignores SIGINT) are
// given back their default action, as at an interactive terminal.
class GroupLeader : public QProcess {
protected:
  void setupChildProcess() override {
    ::setpgid(0, 0);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
  }
};

TEST_P(SignalTest, LeavesNoSetChannelSwapOutputOrProcess) {
  const SignalCase c = GetParam();
  GroupLeader host;
  start(host, {"--descriptor", path("action.txt"), path("in.png"), path("out.png")}, environment("slow"));
  const int hostPid = static_cast<int>(host.processId());
  int child = 0;
  if (c.moment >= 0) {
    child = childPid();
    ASSERT_GT(child, 0) << host.readAllStandardError().toStdString();
    QThread::msleep(static_cast<unsigned long>(c.moment));
    ASSERT_TRUE(processRuns(child)) << "the painting ended before the signal";
  }
  ASSERT_EQ(0, ::kill(c.group ? -hostPid : hostPid, c.signal));
  ASSERT_TRUE(host.waitForFinished(60000));
  EXPECT_EQ(QProcess::CrashExit, host.exitStatus()) << "the host must end by the signal, status " << host.exitCode();
  if (child == 0 && QFile::exists(path("child.pid"))) child = childPid(0);
  expectNothingLeft(child, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SignalTest,
    ::testing::Values(SignalCase{"IntAtStart", SIGINT, -1, false}, SignalCase{"TermAtStart", SIGTERM, -1, false},
                      SignalCase{"IntInTransfer", SIGINT, 0, false}, SignalCase{"TermInTransfer", SIGTERM, 0, false},
                      SignalCase{"IntInRender", SIGINT, 400, false}, SignalCase{"TermInRender", SIGTERM, 400, false},
                      SignalCase{"IntNearTheEnd", SIGINT, 850, false}, SignalCase{"TermNearTheEnd", SIGTERM, 850, false},
                      SignalCase{"HupInRender", SIGHUP, 400, false}, SignalCase{"CtrlCToTheGroup", SIGINT, 400, true}),
    [](const ::testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

// ------------------------------------------------- signals, the real chain

// The real filter's program (Corvanta) talks to its host all through a
// painting (the photo's transfer, the progress and abort tests, the
// painting's way back): a signal that ends either process lands at any of
// those moments. The moments are picked by what the run shows (the child
// there, a progress line), and each is taken several times: the clean-up
// removes the channel while the other threads still use it.
struct RealChainCase {
  const char* name;
  int signal;
  bool toChild;  // to the filter's program alone (a kill, the out-of-memory killer)
};

void PrintTo(const RealChainCase& c, std::ostream* os) { *os << c.name; }

class RealChainSignal : public ChannelLife, public ::testing::WithParamInterface<RealChainCase> {
protected:
  // The filter's program the host started, once it runs (0 when none came).
  static int filterProgram(int hostPid) {
    int found = 0;
    within(20000, [&] {
      QDir tasks(QStringLiteral("/proc/%1/task").arg(hostPid));
      for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream children(tasks.filePath(task + "/children").toStdString());
        if (children >> found && found > 0) return true;
      }
      found = 0;
      return !processRuns(hostPid);
    });
    return found;
  }
};

TEST_P(RealChainSignal, EndsBothQuietlyAndWritesNothing) {
  const RealChainCase c = GetParam();
  ASSERT_TRUE(makeImage(1200, 900).save(path("photo.png")));
  writeText(path("strokes.txt"), "kORg long 3\nkFap bool 0\nkSap bool 0\n");
  QProcessEnvironment env = environment("");
  env.insert("CORVANTA_CHILD_EXECUTABLE", kLifeBin + "/Corvanta");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("HOME", dir_.path());
  env.insert("LANG", "C.UTF-8");
  env.remove("LC_ALL");
  // The moments: the program just started (-1), then the first progress
  // line at or past a percentage: 0 (the photo on its way), then the
  // painting's.
  const int moments[] = {-1, 0, 10, 30, 60, 90};
  constexpr int kRounds = 2;
  int signalled = 0;
  for (int round = 0; round < kRounds; ++round)
    for (const int moment : moments) {
      SCOPED_TRACE("at " + std::to_string(moment) + " %, round " + std::to_string(round));
      QFile::remove(path("out.png"));
      QFile::remove(path("err.txt"));
      GroupLeader host;
      // In a file: the filter's program writes there too, also after the host.
      host.setStandardErrorFile(path("err.txt"));
      start(host, {"--descriptor", path("strokes.txt"), path("photo.png"), path("out.png")}, env);
      const int hostPid = static_cast<int>(host.processId());
      const int child = filterProgram(hostPid);
      ASSERT_GT(child, 0) << "no filter's program was started";
      bool reached = moment < 0;
      while (!reached && host.state() != QProcess::NotRunning) {
        if (!host.canReadLine() && !host.waitForReadyRead(50)) continue;
        while (!reached && host.canReadLine()) {
          const QByteArray line = host.readLine().trimmed();
          bool number = false;
          const int percent = line.startsWith("painting ") && line.endsWith('%') ? line.mid(9, line.size() - 10).toInt(&number) : -1;
          reached = number && percent >= moment && percent < 100;
        }
      }
      if (!reached) {
        // The painting ended before this moment: nothing to signal.
        host.waitForFinished(30000);
        continue;
      }
      ++signalled;
      ASSERT_EQ(0, ::kill(c.toChild ? child : hostPid, c.signal));
      ASSERT_TRUE(host.waitForFinished(30000));
      EXPECT_TRUE(within(10000, [&] { return !processRuns(child); })) << "the filter's program still runs";
      QFile err(path("err.txt"));
      ASSERT_TRUE(err.open(QIODevice::ReadOnly));
      const std::string said = err.readAll().toStdString();
      if (c.toChild) {
        EXPECT_EQ(QProcess::NormalExit, host.exitStatus());
        EXPECT_EQ(5, host.exitCode()) << said;
        EXPECT_EQ(said, "corvanta-host: The filter failed: The filter's program ended by signal " +
                            std::to_string(c.signal) + " (" + ::strsignal(c.signal) + "); nothing was written\n");
      } else {
        EXPECT_EQ(QProcess::CrashExit, host.exitStatus()) << "status " << host.exitCode() << ": " << said;
        EXPECT_EQ(said, "") << "the host and its program must end quietly";
      }
      EXPECT_FALSE(QFile::exists(path("out.png")));
      EXPECT_TRUE(within(3000, [&] { return entries("run").isEmpty(); })) << entries("run").join(' ').toStdString();
    }
  // Most moments come before the painting ends.
  EXPECT_GE(signalled, kRounds * 4);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, RealChainSignal,
    ::testing::Values(RealChainCase{"IntToTheHost", SIGINT, false}, RealChainCase{"TermToTheHost", SIGTERM, false},
                      RealChainCase{"HupToTheHost", SIGHUP, false}, RealChainCase{"KillToTheProgram", SIGKILL, true},
                      RealChainCase{"TermToTheProgram", SIGTERM, true}, RealChainCase{"SegvToTheProgram", SIGSEGV, true}),
    [](const ::testing::TestParamInfo<RealChainCase>& i) { return std::string(i.param.name); });

// A signal while the painting is being written: the painting already at
// the target stays as it was, and the half-written temporary file beside it
// goes with the host.
class SignalWhileWriting : public ChannelLife, public ::testing::WithParamInterface<int> {};

TEST_P(SignalWhileWriting, KeepsThePaintingAtTheTargetAndLeavesNoTemporaryFile) {
  // Noise at zlib level 9: the write takes long enough to be caught in it.
  QImage noise(2400, 1600, QImage::Format_RGB888);
  std::uint32_t seed = 12345;
  for (int y = 0; y < noise.height(); ++y) {
    uchar* line = noise.scanLine(y);
    for (int i = 0; i < noise.width() * 3; ++i) {
      seed = seed * 1664525u + 1013904223u;
      line[i] = static_cast<uchar>(seed >> 24);
    }
  }
  ASSERT_TRUE(noise.save(path("noise.png"), "PNG", 100));
  const QByteArray old = "the painting of yesterday";
  writeText(path("out.png"), old);
  GroupLeader host;
  start(host, {"--png-level", "9", "--descriptor", path("action.txt"), path("noise.png"), path("out.png")},
        environment(""));
  QStringList partial;
  QElapsedTimer t;
  t.start();
  while (partial.isEmpty() && host.state() != QProcess::NotRunning && t.elapsed() < 60000) {
    partial = QDir(dir_.path()).entryList({".corvanta-*.tmp"}, QDir::Files | QDir::Hidden);
    if (partial.isEmpty()) QThread::usleep(200);
  }
  ASSERT_FALSE(partial.isEmpty()) << "the painting was never seen being written: "
                                  << host.readAllStandardError().toStdString();
  ASSERT_EQ(0, ::kill(static_cast<pid_t>(host.processId()), GetParam()));
  ASSERT_TRUE(host.waitForFinished(60000));
  EXPECT_EQ(QProcess::CrashExit, host.exitStatus()) << "the write ended before the signal, status " << host.exitCode();
  QFile kept(path("out.png"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the painting at the target was removed";
  EXPECT_EQ(kept.readAll(), old);
  EXPECT_TRUE(QDir(dir_.path()).entryList({"out.png.*", ".corvanta-*"}, QDir::Files | QDir::Hidden).isEmpty())
      << QDir(dir_.path()).entryList({"out.png.*", ".corvanta-*"}, QDir::Files | QDir::Hidden).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileWriting, ::testing::Values(SIGINT, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == SIGINT ? "Int" : "Term");
                         });

// A signal at each moment of the painting's write, sent for real to the
// running host by a library preloaded into it (tests/SignalAtMoment.cpp)
// exactly there: from before the temporary file is made to after its
// rename, the host ends by the signal, no temporary file is left beside the
// painting, and the target holds the old painting (before the rename) or
// the whole new one (after it), never a part.
struct WriteMoment {
  const char* moment;
  int signal;
  bool renamed;  // the new painting is in place
};
class SignalAtWriteMoment : public ChannelLife, public ::testing::WithParamInterface<WriteMoment> {};

TEST_P(SignalAtWriteMoment, LeavesNoTemporaryFileAndAWholePainting) {
  const WriteMoment m = GetParam();
  const QByteArray old = "the painting of yesterday";
  writeText(path("out.png"), old);
  QProcessEnvironment env = environment("");
  env.insert("LD_PRELOAD", kLifeBin + "/corvanta-signal-at.so");
  env.insert("CORVANTA_SIGNAL_AT", QString("%1:%2").arg(m.moment).arg(m.signal));
  // The sanitizer build's run-time comes first in the program itself.
  env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
  QProcess host;
  start(host, {"--quiet", "--descriptor", path("action.txt"), path("in.png"), path("out.png")}, env);
  ASSERT_TRUE(host.waitForFinished(60000));
  const QString said = QString::fromLocal8Bit(host.readAllStandardError());
  EXPECT_EQ(QProcess::CrashExit, host.exitStatus())
      << "the host did not end by the signal, status " << host.exitCode() << ": " << said.toStdString();
  EXPECT_TRUE(QDir(dir_.path()).entryList({".corvanta-*"}, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
      << QDir(dir_.path()).entryList({".corvanta-*"}, QDir::Files | QDir::Hidden).join(' ').toStdString();
  QFile kept(path("out.png"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the painting at the target was removed";
  if (m.renamed) {
    const QImage painted(path("out.png"));
    EXPECT_EQ(painted.size(), QSize(40, 640));
  } else {
    EXPECT_EQ(kept.readAll(), old);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, SignalAtWriteMoment,
    ::testing::Values(WriteMoment{"before-create", SIGINT, false}, WriteMoment{"after-create", SIGINT, false},
                      WriteMoment{"after-fsync", SIGINT, false}, WriteMoment{"before-rename", SIGINT, false},
                      WriteMoment{"after-rename", SIGINT, true}, WriteMoment{"after-create", SIGTERM, false},
                      WriteMoment{"after-create", SIGHUP, false}, WriteMoment{"after-rename", SIGTERM, true}),
    [](const ::testing::TestParamInfo<WriteMoment>& i) {
      std::string name = std::string(i.param.signal == SIGINT ? "Int" : i.param.signal == SIGTERM ? "Term" : "Hup") +
                         "_" + i.param.moment;
      for (char& c : name)
        if (c == '-') c = '_';
      return name;
    });

TEST_F(ChannelLife, KilledHostLeavesChannelAndSetsThatTheNextRunSweeps) {
  QProcess host;
  start(host, {"--descriptor", path("action.txt"), path("in.png"), path("out.png")}, environment("slow"));
  const int child = childPid();
  ASSERT_GT(child, 0);
  ASSERT_EQ(0, ::kill(static_cast<pid_t>(host.processId()), SIGKILL));
  ASSERT_TRUE(host.waitForFinished(60000));
  // The child notices its host is gone and ends, removing its swap file;
  // the host's own swap file (it read the photo into tiled storage) is left.
  EXPECT_TRUE(within(3000, [&] { return !processRuns(child); }));
  EXPECT_TRUE(within(3000, [&] { return entries("tmp", {"Nuvel-*.swap"}).size() <= 1; }))
      << entries("tmp").join(' ').toStdString() << " child " << child << " " << processRuns(child);
  // What SIGKILL cannot clean: the channel file and both sets.
  EXPECT_EQ(1, entries("run").size());
  if (fresh_) {
    EXPECT_EQ(2, CorvantaTest::semaphoreSetCount());
  }

  QFile::remove(path("child.pid"));
  QProcess next;
  start(next, {"--descriptor", path("action.txt"), path("in.png"), path("out.png")}, environment(""));
  ASSERT_TRUE(next.waitForFinished(30000));
  EXPECT_EQ(0, next.exitCode()) << next.readAllStandardError().toStdString();
  EXPECT_TRUE(entries("run").isEmpty()) << entries("run").join(' ').toStdString();
  EXPECT_TRUE(entries("tmp", {"Nuvel-*.swap"}).isEmpty()) << entries("tmp").join(' ').toStdString();
  if (fresh_) {
    EXPECT_EQ(0, CorvantaTest::semaphoreSetCount());
  }
}

// ----------------------------------------------------------------- watchdog

TEST_F(ChannelLife, WatchdogEndsAChildThatStopsAnsweringWithoutAWindow) {
  QProcess host;
  start(host, {"--watchdog", "1", "--descriptor", path("action.txt"), path("in.png"), path("out.png")},
        environment("hang"));
  const int child = childPid();
  ASSERT_GT(child, 0);
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(host.waitForFinished(120000));
  // The watchdog's second, not the channel's 121 s time-out: the bound lies
  // far from both.
  EXPECT_GE(t.elapsed(), 900);
  EXPECT_LT(t.elapsed(), 40000);
  EXPECT_EQ(QProcess::NormalExit, host.exitStatus());
  EXPECT_EQ(9, host.exitCode());
  EXPECT_TRUE(QString::fromLocal8Bit(host.readAllStandardError()).contains("The filter stopped answering"));
  expectNothingLeft(child, "watchdog");
}

// A run with the window is not watched: --watchdog there is refused with
// the reason before anything starts (it was taken and ignored).
TEST_F(ChannelLife, WatchdogIsRefusedWithAWindow) {
  for (const QStringList& options : {QStringList{"--watchdog", "1"}, QStringList{"--watchdog", "1", "--dialog",
                                                                                 "--descriptor", path("action.txt")}}) {
    QFile::remove(path("child.pid"));
    QProcess host;
    start(host, options + QStringList{path("in.png"), path("out.png")}, environment("hang"));
    ASSERT_TRUE(host.waitForFinished(10000));
    EXPECT_EQ(2, host.exitCode());
    EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardError()),
              "corvanta-host: --watchdog does not apply to a run with the filter's window (--dialog, or no action "
              "to replay): the window is not watched\n");
    EXPECT_FALSE(QFile::exists(path("child.pid")));
  }
}

TEST_F(ChannelLife, WatchdogIsOffWhenZero) {
  struct Case {
    const char* name;
    QStringList options;
  } cases[] = {{"zero", {"--watchdog", "0", "--descriptor", path("action.txt")}}};
  for (const Case& c : cases) {
    QFile::remove(path("child.pid"));
    QProcess host;
    start(host, c.options + QStringList{path("in.png"), path("out.png")}, environment("hang"));
    const int child = childPid();
    ASSERT_GT(child, 0) << c.name;
    EXPECT_FALSE(host.waitForFinished(2500)) << c.name << ": the host ended on its own";
    ::kill(child, SIGKILL);
    ASSERT_TRUE(host.waitForFinished(60000)) << c.name;
    EXPECT_EQ(5, host.exitCode()) << c.name;
  }
}

TEST_F(ChannelLife, WatchdogTakesOnlyANumberOfSeconds) {
  for (const char* value : {"abc", "-1", "", "9999999"}) {
    QProcess host;
    start(host, {"--watchdog", value, path("in.png"), path("out.png")}, environment(""));
    ASSERT_TRUE(host.waitForFinished(60000));
    EXPECT_EQ(2, host.exitCode()) << value;
  }
}

}  // namespace
