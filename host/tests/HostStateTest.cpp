// What corvanta-host and the editor application keep and read besides the
// photo: the host's state files, the application's settings file, a
// canvas texture named in the recorded action, and the recorded action
// itself. Planted links, pipes and devices are never written through or
// waited on, and a recorded action of absurd size is refused. Through real
// processes: corvanta-host, the plug-in and the real Corvanta.
#include "params/ParamTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <string>
#include <utility>

namespace {

const QString kStateBin = QStringLiteral(CORVANTA_BIN_DIR);
const QString kStateData = QStringLiteral(CORVANTA_TEST_DATA);

struct StateRun {
  int status = -1;
  QString err;
  qint64 ms = 0;
};

class HostState : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    for (const char* folder : {"run", "config/NUVEL", "state", "data"}) ASSERT_TRUE(QDir().mkpath(path(folder)));
    ::chmod(QFile::encodeName(path("run")).constData(), 0700);
  }

  QString path(const QString& name) const { return dir_.filePath(name); }

  // corvanta-host with the real Corvanta; `testChild` uses the test child
  // (it inverts) where the application itself is not what is tested.
  StateRun host(const QStringList& options, bool testChild = false, int timeoutMs = 180000) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", path("data"));
    env.insert("XDG_CONFIG_HOME", path("config"));
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("HOME", dir_.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("CORVANTA_TEST_CHILD");
    env.insert("CORVANTA_CHILD_EXECUTABLE", kStateBin + (testChild ? "/corvanta-test-child" : "/Corvanta"));
    if (testChild) env.insert("CORVANTA_TEST_CHILD_AMOUNT", "100");
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    p.start(kStateBin + "/corvanta-host",
            QStringList{"--plugin", kStateBin + "/CorvantaPlugin.so", "--state", path("state"), "--quiet"} << options);
    EXPECT_TRUE(p.waitForStarted());
    if (!p.waitForFinished(timeoutMs)) {
      ADD_FAILURE() << "corvanta-host did not end";
      p.kill();
      p.waitForFinished();
    }
    StateRun r;
    r.ms = clock.elapsed();
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

  void put(const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QByteArray contents(const QString& name) const {
    QFile f(path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
  }
  void fifo(const QString& name) { ASSERT_EQ(::mkfifo(QFile::encodeName(path(name)).constData(), 0600), 0); }
  bool isPlainFile(const QString& name, unsigned mode) const {
    struct stat st;
    return ::lstat(QFile::encodeName(path(name)).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           (st.st_mode & 0777) == mode;
  }

  QString photo() const { return kStateData + "/tiny-photo.png"; }

  QTemporaryDir dir_;
};

// Links planted at the state files: the run replaces the links with its
// own files and the files they pointed at stay as they were.
TEST_F(HostState, StateFilesReplaceLinksNeverWriteThroughThem) {
  put("victim-a", "not the host's");
  put("victim-b", "not the host's either");
  ASSERT_TRUE(QFile::link(path("victim-a"), path("state/parameters.bin")));
  ASSERT_TRUE(QFile::link(path("victim-b"), path("state/descriptor.bin")));
  const StateRun r = host({"--preset", "Intense Oil+Canvas", photo(), path("out.png")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(contents("victim-a"), QByteArray("not the host's"));
  EXPECT_EQ(contents("victim-b"), QByteArray("not the host's either"));
  EXPECT_TRUE(isPlainFile("state/parameters.bin", 0600));
  EXPECT_TRUE(isPlainFile("state/descriptor.bin", 0600));
  EXPECT_TRUE(contents("state/descriptor.bin").startsWith("CVDS"));
  // What was kept replays.
  const StateRun again = host({"--replay", photo(), path("again.png")});
  EXPECT_EQ(again.status, 0) << again.err.toStdString();
  EXPECT_EQ(QImage(path("again.png")).size(), QSize(64, 48));
}

// Pipes at the state files: --replay and --repeat say there is nothing to
// replay at once instead of waiting for a writer.
TEST_F(HostState, PipesAtTheStateFilesAreNotWaitedOn) {
  fifo("state/parameters.bin");
  fifo("state/descriptor.bin");
  // No recorded action to replay is status 8, no kept parameters a usage error.
  for (const auto& [mode, status] : {std::make_pair("--replay", 8), std::make_pair("--repeat", 2)}) {
    const StateRun r = host({mode, photo(), path("out.png")}, true, 30000);
    EXPECT_EQ(r.status, status) << mode << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("There is no")) << r.err.toStdString();
  }
}

// The application's settings file planted as a link to another file, then
// as a pipe: the painting is made, the linked file stays as it was, and
// the pipe holds nothing up (the watchdog would end a blocked child).
TEST_F(HostState, PlantedSettingsFileIsNeitherWrittenNorWaitedOn) {
  put("victim", "a device file stand-in");
  ASSERT_TRUE(QFile::link(path("victim"), path("config/NUVEL/Corvanta.conf")));
  StateRun r = host({"--preset", "Intense Oil+Canvas", "--watchdog", "120", photo(), path("linked.png")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(contents("victim"), QByteArray("a device file stand-in"));
  EXPECT_TRUE(QFileInfo(path("config/NUVEL/Corvanta.conf")).isSymLink());

  ASSERT_TRUE(QFile::remove(path("config/NUVEL/Corvanta.conf")));
  fifo("config/NUVEL/Corvanta.conf");
  r = host({"--preset", "Intense Oil+Canvas", "--watchdog", "120", photo(), path("piped.png")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(QImage(path("piped.png")).size(), QSize(64, 48));
  EXPECT_LT(r.ms, 100000);
}

// A canvas texture named in the recorded action that is a pipe: the
// child does not wait on it (it paints without the texture, as for a
// missing one) and the run ends long before the watchdog.
TEST_F(HostState, TexturePipeIsNotWaitedOn) {
  QProcess preset;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("XDG_CONFIG_HOME", path("config"));
  preset.setProcessEnvironment(env);
  preset.start(kStateBin + "/Corvanta", {"--preset-descriptor", "Intense Oil+Canvas"});
  ASSERT_TRUE(preset.waitForFinished(30000));
  QByteArray action = preset.readAllStandardOutput();
  ASSERT_TRUE(action.contains("kFap")) << action.constData();
  fifo("texture.png");
  action += "kFap bool 1\nkFzp bool 0\nkFfn TEXT " + QFile::encodeName(path("texture.png")) + "\n";
  put("action.txt", action);
  const StateRun r = host({"--descriptor", path("action.txt"), "--watchdog", "120", photo(), path("out.png")});
  EXPECT_NE(r.status, 9) << r.err.toStdString();
  EXPECT_NE(r.status, -1) << r.err.toStdString();
  EXPECT_LT(r.ms, 100000);
}

// A recorded action of more records than any filter writes is refused
// before it is read into memory, in the text and the binary form.
TEST_F(HostState, OversizedRecordedActionIsRefused) {
  std::string text;
  for (std::size_t i = 0; i <= Nuvel::kMaxParameterRecords; ++i) text += "kFdf long 25\n";
  put("action.txt", QByteArray::fromStdString(text));
  StateRun r = host({"--descriptor", path("action.txt"), photo(), path("out.png")}, true, 60000);
  EXPECT_EQ(r.status, 8) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("more than " + QString::number(Nuvel::kMaxParameterRecords) + " records"))
      << r.err.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path("out.png")));

  QByteArray binary("CVDS");
  const char record[16] = {'f', 'd', 'F', 'k', 'g', 'n', 'o', 'l', 4, 0, 0, 0, 25, 0, 0, 0};
  for (std::size_t i = 0; i <= Nuvel::kMaxParameterRecords; ++i) binary.append(record, sizeof record);
  put("action.bin", binary);
  r = host({"--descriptor", path("action.bin"), photo(), path("out.png")}, true, 60000);
  EXPECT_EQ(r.status, 8) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("is damaged")) << r.err.toStdString();
  // One record fewer is an ordinary action.
  binary.chop(sizeof record);
  put("action.bin", binary);
  r = host({"--descriptor", path("action.bin"), photo(), path("out.png")}, true, 60000);
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

// The state folder (XDG_CONFIG_HOME's, else HOME's .config, then
// corvanta-host) that cannot be made: the painting is written, and the
// kept files' message names the folder that could not be made and the
// system's reason (it said "No such file or directory" of the kept file).
// A read-only folder is a read-only bind mount in a mount namespace of the
// run's own (`unshare -rm`: permissions do not stop root), so that the
// rows hold unprivileged and as root alike.
TEST_F(HostState, StateFolderThatCannotBeMadeIsSaidWithItsReason) {
  struct UnmadeStateRow {
    const char* name;
    const char* configHome;  // under the test's folder; nullptr: unset
    const char* home;        // under the test's folder
    const char* readOnly;    // the folder mounted read-only, or nullptr
    const char* unmade;      // the folder said
    const char* reason;      // strerror's words in the C locale
  };
  const UnmadeStateRow rows[] = {
      {"read-only XDG_CONFIG_HOME", "ro-config", "home", "ro-config", "ro-config/corvanta-host",
       "Read-only file system"},
      {"read-only HOME", nullptr, "ro-home", "ro-home", "ro-home/.config", "Read-only file system"},
      {"XDG_CONFIG_HOME under a file", "a-file/config", "home", nullptr, "a-file", "Not a directory"},
  };
  put("a-file", "a file, not a folder");
  for (const UnmadeStateRow& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* folder : {"home", "ro-config", "ro-home"}) ASSERT_TRUE(QDir().mkpath(path(folder)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) env.remove(QLatin1String(name));
    env.insert("LANG", "C.UTF-8");
    env.insert("XDG_DATA_HOME", path("data"));
    if (row.configHome)
      env.insert("XDG_CONFIG_HOME", path(row.configHome));
    else
      env.remove("XDG_CONFIG_HOME");
    env.insert("HOME", path(row.home));
    env.insert("XDG_RUNTIME_DIR", path("run"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("CORVANTA_TEST_CHILD");
    env.insert("CORVANTA_CHILD_EXECUTABLE", kStateBin + "/Corvanta");
    env.insert("CORVANTA_TEST_READ_ONLY", row.readOnly ? path(row.readOnly) : QString());
    QProcess p;
    p.setProcessEnvironment(env);
    // No --state: the host's own state folder.
    p.start("unshare", QStringList{"-rm", "sh", "-c",
                                   "if [ -n \"$CORVANTA_TEST_READ_ONLY\" ]; then mount --bind "
                                   "\"$CORVANTA_TEST_READ_ONLY\" \"$CORVANTA_TEST_READ_ONLY\" && mount -o "
                                   "remount,bind,ro \"$CORVANTA_TEST_READ_ONLY\" || exit 99; fi; exec \"$@\"",
                                   "sh", kStateBin + "/corvanta-host", "--plugin", kStateBin + "/CorvantaPlugin.so",
                                   "--quiet", "--preset", "Classic", photo(), path("out.png")});
    ASSERT_TRUE(p.waitForStarted()) << "unshare (util-linux) is missing";
    if (!p.waitForFinished(180000)) {
      ADD_FAILURE() << "corvanta-host did not end";
      p.kill();
      p.waitForFinished();
    }
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    ASSERT_NE(p.exitCode(), 99) << "no read-only bind mount in a namespace of its own: " << err.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_EQ(QImage(path("out.png")).size(), QImage(photo()).size());
    const QString stateDir = row.configHome ? path(row.configHome) + "/corvanta-host"
                                            : path(row.home) + "/.config/corvanta-host";
    const QString said = QString("corvanta-host: cannot keep the parameters in %1/parameters.bin: the folder %2 "
                                 "cannot be made: %3")
                             .arg(stateDir, path(row.unmade), QLatin1String(row.reason));
    EXPECT_TRUE(err.contains(said)) << "wanted: " << said.toStdString() << "\ngot: " << err.toStdString();
    EXPECT_FALSE(err.contains("No such file or directory")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(stateDir));
    QFile::remove(path("out.png"));
  }
}

}  // namespace
