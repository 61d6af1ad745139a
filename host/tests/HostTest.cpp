// End-to-end tests through real processes: corvanta-host loads
// CorvantaPlugin.so, which starts the test child over the channel.
#include "host/HostDocument.h"
#include "cmm/cProfile.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/RegisterFormats.h"
#include "RPC/tests/FreshIpcNamespace.h"
#include "plugin/tests/ChildDeathWatch.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <signal.h>
#include <tiffio.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

const QString kBin = QStringLiteral(CORVANTA_BIN_DIR);

struct RunResult {
  int status = -1;
  QString err;
  qint64 ms = 0;
};

class HostRun : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    // Each test in a fresh IPC namespace: its first channel gets set id 0.
    std::string why;
    if (!CorvantaTest::enterFreshIpcNamespace(&why))
      std::printf("[ note ] no fresh IPC namespace (%s): the shared one is used\n", why.c_str());
    runtime_ = dir_.filePath("run");
    QDir().mkpath(runtime_);
    ::chmod(runtime_.toLocal8Bit().constData(), 0700);
  }

  QProcessEnvironment environment(const QString& childMode = QString()) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir_.filePath("data"));
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("XDG_RUNTIME_DIR", runtime_);
    env.insert("CORVANTA_CHILD_EXECUTABLE", kBin + "/corvanta-test-child");
    env.remove("CORVANTA_TEST_CHILD");
    env.remove("CORVANTA_TEST_CHILD_AMOUNT");
    if (!childMode.isEmpty()) env.insert("CORVANTA_TEST_CHILD", childMode);
    return env;
  }

  RunResult run(const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 30000) {
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(kBin + "/corvanta-host", args);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(timeoutMs));
    RunResult r;
    r.ms = t.elapsed();
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
  }

  // What the channel leaves in the runtime folder (must be nothing after a call).
  QStringList leftovers() const { return QDir(runtime_).entryList(QDir::Files | QDir::NoDotAndDotDot); }

  QString path(const char* name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
  QString runtime_;
};

// A test image with distinct samples in every plane.
QImage makeImage(bool grey, bool deep, int w = 70, int h = 150) {
  QImage img(w, h, grey ? (deep ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8)
                        : (deep ? QImage::Format_RGBX64 : QImage::Format_RGB888));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (grey && deep) reinterpret_cast<quint16*>(img.scanLine(y))[x] = quint16((x * 977 + y * 131) % 65536);
      else if (grey) img.scanLine(y)[x] = uchar((x * 7 + y * 3) % 256);
      else if (deep) {
        quint16* p = reinterpret_cast<quint16*>(img.scanLine(y)) + 4 * x;
        p[0] = quint16((x * 977) % 65536), p[1] = quint16((y * 431) % 65536), p[2] = quint16((x * y * 13) % 65536),
        p[3] = 65535;
      } else {
        uchar* p = img.scanLine(y) + 3 * x;
        p[0] = uchar(x * 3), p[1] = uchar(y), p[2] = uchar((x + y) * 5);
      }
    }
  return img;
}

// Largest difference between `out` and `amount`% of the inversion of `in`,
// in the file's own sample range.
int maxError(const QImage& in, const QImage& out, int amount) {
  if (in.size() != out.size()) return 1 << 30;
  const bool deep = in.depth() > 32 || in.format() == QImage::Format_Grayscale16;
  QImage a = in.convertToFormat(deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
  QImage b = out.convertToFormat(deep ? QImage::Format_RGBX64 : QImage::Format_RGB888);
  int worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      for (int c = 0; c < 3; ++c) {
        int va, vb, maxV;
        if (deep) {
          va = reinterpret_cast<const quint16*>(a.constScanLine(y))[4 * x + c];
          vb = reinterpret_cast<const quint16*>(b.constScanLine(y))[4 * x + c];
          maxV = 65535;
        } else {
          va = a.constScanLine(y)[3 * x + c];
          vb = b.constScanLine(y)[3 * x + c];
          maxV = 255;
        }
        const int expect = va + (maxV - 2 * va) * amount / 100;
        worst = std::max(worst, std::abs(expect - vb));
      }
  return worst;
}

struct InvertCase {
  const char* name;
  bool grey, deep, ports;
};

void PrintTo(const InvertCase& c, std::ostream* os) { *os << c.name; }

class InvertTest : public HostRun, public ::testing::WithParamInterface<InvertCase> {};

TEST_P(InvertTest, ReturnsTheInvertedImage) {
  const InvertCase c = GetParam();
  const QImage in = makeImage(c.grey, c.deep);
  ASSERT_TRUE(in.save(path("in.png")));
  QStringList args;
  if (c.ports) args << "--channel-ports";
  args << path("in.png") << path("out.png");
  const RunResult r = run(args, environment());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  QImage out(path("out.png"));
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(out.format() == QImage::Format_Grayscale8 || out.format() == QImage::Format_Grayscale16, c.grey);
  // 8 bits: exact. 16 bits: the host keeps 0..32768, one step of its range
  // is two of the file's, so the round trip may be off by 2.
  EXPECT_LE(maxError(in, out, 100), c.deep ? 2 : 0);
  EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(",").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Modes, InvertTest,
                         ::testing::Values(InvertCase{"rgb8", false, false, false}, InvertCase{"rgb16", false, true, false},
                                           InvertCase{"grey8", true, false, false}, InvertCase{"grey16", true, true, false},
                                           InvertCase{"rgb8ports", false, false, true},
                                           InvertCase{"rgb16ports", false, true, true},
                                           InvertCase{"grey8ports", true, false, true},
                                           InvertCase{"grey16ports", true, true, true}),
                         [](const ::testing::TestParamInfo<InvertCase>& i) { return std::string(i.param.name); });

TEST_F(HostRun, RepeatAndReplayUseTheKeptSettingsAcrossRuns) {
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  QProcessEnvironment env = environment();
  env.insert("CORVANTA_TEST_CHILD_AMOUNT", "40");
  RunResult r = run({"--state", path("state"), path("in.png"), path("out1.png")}, env);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(maxError(QImage(path("in.png")), QImage(path("out1.png")), 40), 0);
  EXPECT_TRUE(QFile::exists(path("state/parameters.bin")));
  EXPECT_TRUE(QFile::exists(path("state/descriptor.bin")));

  // Later runs have no dialog: the amount comes from the kept files.
  const QImage other = makeImage(false, false, 33, 20);
  ASSERT_TRUE(other.save(path("in2.png")));
  r = run({"--state", path("state"), "--repeat", path("in2.png"), path("out2.png")}, environment());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(maxError(other, QImage(path("out2.png")), 40), 0);

  QFile::remove(path("state/parameters.bin"));
  r = run({"--state", path("state"), "--replay", path("in2.png"), path("out3.png")}, environment());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(maxError(other, QImage(path("out3.png")), 40), 0);
}

// Without CORVANTA_CHILD_EXECUTABLE the program is found as the plug-in
// finds it: a plug-in outside any bundle (a build tree) gets the program
// beside it, for a painting, a replay and the dialog call alike.
TEST_F(HostRun, APluginOutsideABundleStartsTheProgramBesideIt) {
  const QString tree = path("tree");
  QDir().mkpath(tree);
  ASSERT_TRUE(QFile::copy(kBin + "/CorvantaPlugin.so", tree + "/CorvantaPlugin.so"));
  ASSERT_TRUE(QFile::link(kBin + "/corvanta-test-child", tree + "/Corvanta"));
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  QProcessEnvironment env = environment();
  env.remove("CORVANTA_CHILD_EXECUTABLE");
  env.insert("CORVANTA_TEST_CHILD_AMOUNT", "40");
  const QStringList plugin{"--plugin", tree + "/CorvantaPlugin.so", "--state", path("state")};
  RunResult r = run(plugin + QStringList{path("in.png"), path("out1.png")}, env);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(maxError(QImage(path("in.png")), QImage(path("out1.png")), 40), 0);
  env.remove("CORVANTA_TEST_CHILD_AMOUNT");
  r = run(plugin + QStringList{"--replay", path("in.png"), path("out2.png")}, env);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(maxError(QImage(path("in.png")), QImage(path("out2.png")), 40), 0);
  // The program beside the plug-in wins over the real one beside the host:
  // one that fails fails the replay.
  QFile::remove(tree + "/Corvanta");
  QFile failing(tree + "/Corvanta");
  ASSERT_TRUE(failing.open(QIODevice::WriteOnly));
  failing.write("#!/bin/sh\nexit 3\n");
  failing.close();
  failing.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  r = run(plugin + QStringList{"--replay", path("in.png"), path("out3.png")}, env);
  EXPECT_EQ(r.status, 5) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("out3.png")));
}

// The README's command as it stands in a build tree: `corvanta-host --replay
// photo again` with neither --plugin nor CORVANTA_CHILD_EXECUTABLE runs the
// real Corvanta beside it, and paints what the same recorded action paints
// when the program is named.
TEST_F(HostRun, ReplayFromTheBuildTreeFindsTheApplication) {
  ASSERT_TRUE(makeImage(false, false, 64, 48).save(path("in.png")));
  std::vector<CorvantaHost::DescriptorEntry> entries;
  std::string why;
  ASSERT_TRUE(
      CorvantaHost::parseDescriptorText("kOLn long 30\nkOTh long 4\nkFap bool 0\nkSap bool 0\n", &entries, &why))
      << why;
  QDir().mkpath(path("state"));
  QFile kept(path("state/descriptor.bin"));
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  const std::string bytes = CorvantaHost::serializeDescriptor(entries);
  kept.write(bytes.data(), static_cast<qint64>(bytes.size()));
  kept.close();
  QProcessEnvironment env = environment();
  env.remove("CORVANTA_CHILD_EXECUTABLE");
  env.insert("QT_QPA_PLATFORM", "offscreen");
  RunResult r = run({"--state", path("state"), "--replay", path("in.png"), path("again.png")}, env, 120000);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("Main module")) << r.err.toStdString();
  env.insert("CORVANTA_CHILD_EXECUTABLE", kBin + "/Corvanta");
  r = run({"--descriptor", path("state/descriptor.bin"), path("in.png"), path("named.png")}, env, 120000);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QImage again = QImage(path("again.png")).convertToFormat(QImage::Format_RGB888);
  ASSERT_EQ(again.size(), QSize(64, 48));
  EXPECT_EQ(again, QImage(path("named.png")).convertToFormat(QImage::Format_RGB888));
  EXPECT_NE(again, QImage(path("in.png")).convertToFormat(QImage::Format_RGB888));
}

struct FailureCase {
  const char* name;
  int status;
  const char* message;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class FailureTest : public HostRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureTest, EndsWithAClearMessageAndStatus) {
  const FailureCase c = GetParam();
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  QProcessEnvironment env = environment();
  QStringList args{path("in.png"), path("out.png")};
  const std::string name = c.name;
  if (name == "unreadable") {
    QFile f(path("bad.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an image");
    f.close();
    args = QStringList{path("bad.png"), path("out.png")};
  } else if (name == "missing") {
    args = QStringList{path("missing.jpg"), path("out.png")};
  } else if (name == "truncated" || name == "truncated_noplugin" || name == "damaged_inside") {
    // A JPEG whose data ends inside the image. Cut short, it is refused
    // before the filter starts. Ending with an end-of-image marker all the
    // same, it is decoded while the filter starts, and the damage the
    // decode finds ends the run the same way.
    ASSERT_TRUE(makeImage(false, false, 300, 200).save(path("whole.jpg"), "JPG", 90));
    QFile whole(path("whole.jpg"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    QByteArray bytes = whole.readAll().left(whole.size() / 2);
    if (name == "damaged_inside") bytes += QByteArray("\xFF\xD9", 2);
    QFile cut(path("cut.jpg"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes);
    cut.close();
    args = QStringList{path("cut.jpg"), path("out.png")};
    if (name == "truncated_noplugin") args = QStringList{"--plugin", path("missing.so")} + args;
  } else if (name == "bomb_qimage") {
    // A format only Qt reads (PBM), 20000 x 20000 pixels in a few bytes:
    // the size gate refuses it from its header.
    QFile f(path("bomb.pbm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("P4\n20000 20000\n");
    f.write(QByteArray(64, '\0'));
    f.close();
    args = QStringList{path("bomb.pbm"), path("out.png")};
  } else if (name == "noplugin") {
    args.prepend(path("missing.so"));
    args.prepend("--plugin");
  } else if (name == "nochild") {
    env.insert("CORVANTA_CHILD_EXECUTABLE", path("no-such-child"));
  } else if (name == "cancel") {
    args.prepend("--cancel");
  } else if (name == "noreplay") {
    args.prepend(path("empty-state"));
    args.prepend("--state");
    args.prepend("--replay");
  }
  const RunResult r = run(args, env);
  EXPECT_EQ(r.status, c.status) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
  if (c.status == 3) {
    // The photo's refusal is the host's one line.
    EXPECT_EQ(r.err.count("corvanta-host: "), 1) << r.err.toStdString();
    if (name != "damaged_inside") {
      EXPECT_EQ(r.err.trimmed().count('\n'), 0) << r.err.toStdString();
    }
    EXPECT_TRUE(r.err.trimmed().section('\n', -1).startsWith("corvanta-host: ")) << r.err.toStdString();
  }
  EXPECT_FALSE(QFile::exists(path("out.png")));
  EXPECT_TRUE(leftovers().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailureTest,
    ::testing::Values(FailureCase{"unreadable", 3, "bad.png is not a picture this program reads"},
                      FailureCase{"missing", 3, "missing.jpg does not exist"},
                      FailureCase{"truncated", 3, "cut.jpg is damaged: the file ends before the image is complete"},
                      FailureCase{"truncated_noplugin", 3, "is damaged"},
                      FailureCase{"damaged_inside", 3,
                                  "cut.jpg is damaged: the file ends before the image is complete"},
                      FailureCase{"bomb_qimage", 3, "The image is too large"},
                      FailureCase{"noplugin", 4, "Cannot load the plug-in"},
                      FailureCase{"nochild", 5, "Main module '"},
                      FailureCase{"cancel", 6, "cancelled"},
                      FailureCase{"noreplay", 8, "no recorded action"}),
    [](const ::testing::TestParamInfo<FailureCase>& i) { return std::string(i.param.name); });

TEST_F(HostRun, AboutRunsAChildAndEndsIt) {
  const RunResult r = run({"--about"}, environment());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(leftovers().isEmpty());
}

// The child checks every answer and reports each check on stderr.
class RequestsTest : public HostRun, public ::testing::WithParamInterface<std::tuple<const char*, bool>> {};

TEST_P(RequestsTest, EveryHostServiceAnswers) {
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  QStringList args;
  if (std::get<1>(GetParam())) args << "--channel-ports";
  args << path("in.png") << path("out.png");
  const RunResult r = run(args, environment(std::get<0>(GetParam())));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("FAILED")) << r.err.toStdString();
  EXPECT_GE(r.err.count("CHECK "), 20) << r.err.toStdString();
  // Every served rectangle leaves the record's rectangles cleared.
  EXPECT_FALSE(r.err.contains("rectangles were left set")) << r.err.toStdString();
  EXPECT_EQ(maxError(QImage(path("in.png")), QImage(path("out.png")), 100), 0);
}

// With debug lines on, the request server names each message it serves,
// exactly as the message is called.
TEST_F(HostRun, DebugLogNamesEveryServedRequest) {
  struct Case {
    const char* mode;
    std::vector<const char*> served;
  };
  const Case cases[] = {
      {"requests",
       {"S2M_Progress", "S2M_TestAbort", "S2M_NewPIHandle", "S2M_GetPIHandleSize", "S2M_LoadHandleMemory",
        "S2M_StoreHandleMemory", "S2M_ColorServicesReq", "S2M_GetProperty", "S2M_GetRectData", "S2M_SetRectData",
        "S2M_Return"}},
      {"suites",
       {"S2M_AcquireOrReleaseSuite", "S2M_ActionDescriptorProcs_Make", "S2M_ActionDescriptorProcs_PutInteger",
        "S2M_ActionDescriptorProcs_GetString", "S2M_ActionReferenceProcs_PutIndex", "S2M_ActionControlProcs_Play",
        "S2M_ActionDescriptorProcs_PutBoolean"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    QDir(path("data")).removeRecursively();
    ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
    QProcessEnvironment env = environment(c.mode);
    env.insert("NUVEL_RPC_LOG", "1");
    const RunResult r = run({path("in.png"), path("out.png")}, env);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString logs = path("data") + "/NUVEL/Logs";
    const QStringList names = QDir(logs).entryList({"NuvelRPC_*.log"});
    ASSERT_EQ(names.size(), 1);
    QFile f(logs + "/" + names[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLocal8Bit(f.readAll());
    for (const char* name : c.served)
      EXPECT_TRUE(log.contains(QString("[M]: processSelector() : %1\n").arg(name))) << name;
    // Every message served here has its name: none is logged by number.
    EXPECT_FALSE(log.contains(QRegularExpression("processSelector\\(\\) : [^S]"))) << log.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, RequestsTest,
                         ::testing::Combine(::testing::Values("requests", "suites"), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, bool>>& i) {
                           return std::string(std::get<0>(i.param)) + (std::get<1>(i.param) ? "_ports" : "_advance");
                         });

TEST_F(HostRun, AnOlderEditorWithFewServicesIsServedAsFarAsItCan) {
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  const RunResult r = run({"--minimal-host", path("in.png"), path("out.png")}, environment("minimal"));
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("FAILED")) << r.err.toStdString();
  EXPECT_EQ(r.err.count("CHECK "), 13) << r.err.toStdString();
  EXPECT_EQ(maxError(QImage(path("in.png")), QImage(path("out.png")), 100), 0);
}

struct RefusalCase {
  const char* kind;
  const char* message;       // shown with advanceState
  const char* portsMessage;  // shown with channel ports (null: the same)
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.kind; }

class RefusalTest : public HostRun, public ::testing::WithParamInterface<std::tuple<RefusalCase, bool>> {};

TEST_P(RefusalTest, EndsTheCallWithAnErrorAndLeavesNothing) {
  const RefusalCase c = std::get<0>(GetParam());
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  QStringList args;
  if (std::get<1>(GetParam())) args << "--channel-ports";
  args << path("in.png") << path("out.png");
  const RunResult r = run(args, environment(QString("badrect:") + c.kind));
  EXPECT_EQ(r.status, 5) << r.err.toStdString();
  const bool ports = std::get<1>(GetParam());
  EXPECT_TRUE(r.err.contains(ports && c.portsMessage ? c.portsMessage : c.message)) << r.err.toStdString();
  // the call's result is the log's, not the user's
  EXPECT_FALSE(r.err.contains("returned")) << r.err.toStdString();
  EXPECT_LT(r.ms, 10000);
  EXPECT_TRUE(leftovers().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RefusalTest,
    ::testing::Combine(::testing::Values(RefusalCase{"reversed", "Bad rectangle request", nullptr},
                                         RefusalCase{"outside", "S2M_GetRectData refused", nullptr},
                                         RefusalCase{"negative", "S2M_GetRectData refused", nullptr},
                                         RefusalCase{"planes", "S2M_GetRectData refused", nullptr},
                                         RefusalCase{"empty", "S2M_GetRectData refused", nullptr},
                                         RefusalCase{"huge", "S2M_GetRectData refused", nullptr},
                                         RefusalCase{"rectnumber", "Unexpected rect number 7",
                                                     "S2M_GetRectData failed (rNum: 7, plane: 0)"},
                                         RefusalCase{"setinput", "S2M_SetRectData: unexpected rect # 0", nullptr},
                                         RefusalCase{"setoutside", "S2M_SetRectData refused", nullptr},
                                         RefusalCase{"writeparams", "S2M_WriteParameters of", nullptr},
                                         RefusalCase{"suite", "", nullptr}),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<RefusalCase, bool>>& i) {
      return std::string(std::get<0>(i.param).kind) + (std::get<1>(i.param) ? "_ports" : "_advance");
    });

TEST_F(HostRun, UnknownMessageIdEndsTheCall) {
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  const RunResult r = run({path("in.png"), path("out.png")}, environment("badid"));
  EXPECT_EQ(r.status, 5);
  EXPECT_TRUE(r.err.contains("Unexpected message ID = 280")) << r.err.toStdString();
  EXPECT_TRUE(leftovers().isEmpty());
}

// An error the request server has shown ends the call with an exception that
// names the place it was thrown; the thunk log keeps that place.
TEST_F(HostRun, ShownErrorsNameWhereTheyWereRaisedInTheLog) {
  struct Case {
    const char* mode;
    const char* shown;
  };
  const Case cases[] = {{"badid", "Unexpected message ID = 280"},
                        {"badrect:rectnumber", "Unexpected rect number 7"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    QDir(path("data")).removeRecursively();
    ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
    QProcessEnvironment env = environment(c.mode);
    env.insert("NUVEL_RPC_LOG", "1");
    const RunResult r = run({path("in.png"), path("out.png")}, env);
    EXPECT_EQ(r.status, 5);
    // With the log's debug lines asked for, the host's line of the failed
    // call comes too (it keeps no log of its own: on the standard error).
    EXPECT_TRUE(r.err.contains("corvanta-host: Start returned -30100")) << r.err.toStdString();
    const QString logs = path("data") + "/NUVEL/Logs";
    const QStringList names = QDir(logs).entryList({"NuvelRPC_*.log"});
    ASSERT_EQ(names.size(), 1) << r.err.toStdString();
    QFile f(logs + "/" + names[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString log = QString::fromLocal8Bit(f.readAll());
    EXPECT_TRUE(log.contains(c.shown)) << log.toStdString();
    const QRegularExpression where("silent_exception: EXCEPTION: at \\S*ThunkSelectors\\.cpp, [1-9][0-9]*\\n");
    EXPECT_TRUE(log.contains(where)) << log.toStdString();
  }
}

TEST_F(HostRun, RefusedHandleSizeIsAnsweredAndTheCallGoesOn) {
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  const RunResult r = run({path("in.png"), path("out.png")}, environment("badrect:handlesize"));
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("CHECK handlesize ok")) << r.err.toStdString();
}

TEST_F(HostRun, ChildThatCrashesEndsTheCallAndTheNextRunWorks) {
  ASSERT_TRUE(makeImage(false, false, 40, 300).save(path("in.png")));
  RunResult r = run({path("in.png"), path("out.png")}, environment("crash"));
  EXPECT_EQ(r.status, 5) << r.err.toStdString();
  // The filter's program that a signal ended is said, and nothing else.
  EXPECT_EQ(r.err, "corvanta-host: The filter failed: The filter's program ended by signal 9 (Killed); nothing was "
                   "written\n");
  EXPECT_LT(r.ms, 30000);  // far below the channel's 121 s time-out
  EXPECT_TRUE(leftovers().isEmpty());
  r = run({path("in.png"), path("out.png")}, environment());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

// A filter's program that ends with an exit status of its own, in the
// middle of the work or before it answers at all, is said by that status
// and nothing else (no channel error block, no result code). Status 0 is
// how a program ends after a good run too: it is never said as the
// failure (the call fails all the same).
TEST_F(HostRun, ChildThatExitsOnItsOwnIsSaidByItsStatus) {
  ASSERT_TRUE(makeImage(false, false, 40, 300).save(path("in.png")));
  struct Case {
    const char* mode;    // the test child's mode, or a program's exit status
    bool program;        // a shell program that exits at once
    const char* said;    // the host's whole standard error, or words it must lack
    bool whole;
  };
  const Case cases[] = {
      {"exit:1", false, "corvanta-host: The filter failed: The filter's program ended with exit status 1; nothing was "
                        "written\n", true},
      {"exit:3", false, "corvanta-host: The filter failed: The filter's program ended with exit status 3; nothing was "
                        "written\n", true},
      {"exit:255", false, "corvanta-host: The filter failed: The filter's program ended with exit status 255; nothing "
                          "was written\n", true},
      {"7", true, "corvanta-host: The filter failed: The filter's program ended with exit status 7; nothing was "
                  "written\n", true},
      {"0", true, "exit status", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    QProcessEnvironment env = environment(c.program ? QString() : QString::fromLatin1(c.mode));
    if (c.program) {
      const QString program = path("exits.sh");
      QFile f(program);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(QByteArray("#!/bin/sh\nexit ") + c.mode + "\n");
      f.close();
      ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
      env.insert("CORVANTA_CHILD_EXECUTABLE", program);
    }
    QFile::remove(path("out.png"));
    const RunResult r = run({path("in.png"), path("out.png")}, env);
    EXPECT_EQ(r.status, 5) << r.err.toStdString();
    if (c.whole) EXPECT_EQ(r.err, QString::fromLatin1(c.said));
    else EXPECT_FALSE(r.err.contains(QLatin1String(c.said))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("out.png")));
    EXPECT_TRUE(leftovers().isEmpty());
  }
  // The next run, with a program that works, is not said as the last one.
  const RunResult r = run({path("in.png"), path("out.png")}, environment());
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(r.err, QString());
}

TEST_F(HostRun, ChildKilledWhileItWorksEndsTheCallWithinTwoSeconds) {
  ASSERT_TRUE(makeImage(false, false, 40, 300).save(path("in.png")));
  QProcessEnvironment env = environment("hang");
  const QString pidFile = path("child.pid");
  env.insert("CORVANTA_TEST_CHILD_PIDFILE", pidFile);
  // A child ended by SIGKILL cannot remove its swap file: it goes into this
  // test's folder, not the program's temporary folder, which must stay empty.
  ASSERT_TRUE(QDir().mkpath(path("tmp")));
  env.insert("TMPDIR", path("tmp"));
  QProcess host;
  host.setProcessEnvironment(env);
  host.start(kBin + "/corvanta-host", {path("in.png"), path("out.png")});
  ASSERT_TRUE(host.waitForStarted());
  QElapsedTimer wait;
  wait.start();
  while (!QFile::exists(pidFile) && wait.elapsed() < 20000) QThread::msleep(10);
  ASSERT_TRUE(QFile::exists(pidFile));
  int pid = 0;
  std::ifstream(pidFile.toStdString()) >> pid;
  ASSERT_GT(pid, 0);
  QElapsedTimer t;
  t.start();
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  ASSERT_TRUE(host.waitForFinished(120000));
  EXPECT_LT(t.elapsed(), 30000);  // far below the channel's 121 s time-out
  EXPECT_EQ(host.exitCode(), 5);
  EXPECT_EQ(QString::fromLocal8Bit(host.readAllStandardError()),
            "corvanta-host: The filter failed: The filter's program ended by signal 9 (Killed); nothing was written\n");
  EXPECT_TRUE(leftovers().isEmpty());
}

// CMYK TIFF files written and read with libtiff directly.
bool writeCmyk(const QString& file, int w, int h, int bits, int samples = 4, const QByteArray& icc = QByteArray()) {
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "w");
  if (!tif) return false;
  if (!icc.isEmpty()) TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(icc.size()), icc.constData());
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(w));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(h));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(bits));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(samples));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
  std::vector<quint16> row16(size_t(w) * samples);
  std::vector<uchar> row8(size_t(w) * samples);
  for (int y = 0; y < h; ++y) {
    for (int i = 0; i < w * samples; ++i) {
      row16[size_t(i)] = quint16((i * 1031 + y * 577) % 65536);
      row8[size_t(i)] = uchar((i * 13 + y * 7) % 256);
    }
    void* data = bits == 16 ? static_cast<void*>(row16.data()) : static_cast<void*>(row8.data());
    if (TIFFWriteScanline(tif, data, uint32_t(y), 0) != 1) {
      TIFFClose(tif);
      return false;
    }
  }
  TIFFClose(tif);
  return true;
}

std::vector<int> readCmyk(const QString& file, int* bits) {
  std::vector<int> v;
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "r");
  if (!tif) return v;
  uint32_t w = 0, h = 0;
  uint16_t bps = 0, spp = 0, photometric = 0;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
  *bits = bps;
  if (spp == 4 && photometric == PHOTOMETRIC_SEPARATED) {
    std::vector<uchar> row(size_t(TIFFScanlineSize(tif)));
    for (uint32_t y = 0; y < h; ++y) {
      TIFFReadScanline(tif, row.data(), y, 0);
      for (uint32_t i = 0; i < w * 4; ++i)
        v.push_back(bps == 16 ? reinterpret_cast<const quint16*>(row.data())[i] : row[i]);
    }
  }
  TIFFClose(tif);
  return v;
}

class CmykTest : public HostRun, public ::testing::WithParamInterface<std::tuple<int, bool>> {};

TEST_P(CmykTest, InvertsTheInk) {
  const int bits = std::get<0>(GetParam());
  ASSERT_TRUE(writeCmyk(path("in.tif"), 37, 90, bits));
  QStringList args;
  if (std::get<1>(GetParam())) args << "--channel-ports";
  args << path("in.tif") << path("out.tif");
  const RunResult r = run(args, environment());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  int inBits = 0, outBits = 0;
  const std::vector<int> in = readCmyk(path("in.tif"), &inBits), out = readCmyk(path("out.tif"), &outBits);
  ASSERT_EQ(outBits, bits);
  ASSERT_EQ(in.size(), out.size());
  ASSERT_EQ(in.size(), size_t(37 * 90 * 4));
  const int maxV = bits == 16 ? 65535 : 255;
  int worst = 0;
  for (size_t i = 0; i < in.size(); ++i) worst = std::max(worst, std::abs(maxV - in[i] - out[i]));
  EXPECT_LE(worst, bits == 16 ? 2 : 0);  // 16 bits: the host's range, as above
}

INSTANTIATE_TEST_SUITE_P(Depths, CmykTest, ::testing::Combine(::testing::Values(8, 16), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& i) {
                           return std::to_string(std::get<0>(i.param)) + (std::get<1>(i.param) ? "_ports" : "_advance");
                         });

// The ICC profile of a TIFF file (empty without one).
QByteArray tiffProfile(const QString& file) {
  QByteArray icc;
  TIFF* tif = TIFFOpen(QFile::encodeName(file).constData(), "r");
  if (!tif) return icc;
  uint32_t size = 0;
  void* data = nullptr;
  if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &size, &data) && data)
    icc = QByteArray(static_cast<const char*>(data), int(size));
  TIFFClose(tif);
  return icc;
}

// A CMYK profile of its own: the default one with another creation date,
// so that it cannot be taken for the default a writer falls back to.
QByteArray ownCmykProfile() {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  const auto profile = Nuvel::Document::FileFormat::DefaultProfile(Nuvel::DataStorage::csCMYK);
  if (!profile || !profile->Save(buffer)) return QByteArray();
  QByteArray icc = buffer.data();
  if (icc.size() < 128) return QByteArray();
  const unsigned char date[12] = {0x07, 0xD1, 0, 3, 0, 14, 0, 9, 0, 26, 0, 53};  // 2001-03-14 09:26:53
  std::memcpy(icc.data() + 24, date, sizeof date);
  return icc;
}

// A CMYK TIFF photo: its profile goes to the filter (the record's profile)
// and into the CMYK painting; with --to-srgb the painting is RGB in the
// default profile, in any format, light where the filter took the ink away.
TEST_F(HostRun, CmykTiffKeepsItsProfileAndWithToSrgbPaintsRgb) {
  const QByteArray icc = ownCmykProfile();
  ASSERT_FALSE(icc.isEmpty());
  ASSERT_TRUE(writeCmyk(path("in.tif"), 37, 90, 8, 4, icc));
  ASSERT_EQ(tiffProfile(path("in.tif")), icc);
  RunResult r = run({path("in.tif"), path("out.tif")}, environment());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  // The photo's own profile (its header, date included, and its size; the
  // values of its 8-bit tables are the colour engine's to write back).
  const QByteArray kept = tiffProfile(path("out.tif"));
  EXPECT_EQ(kept.size(), icc.size()) << "the photo's profile was not kept";
  EXPECT_EQ(kept.left(128), icc.left(128)) << "the photo's profile was not kept";
  int bits = 0;
  EXPECT_EQ(readCmyk(path("out.tif"), &bits).size(), size_t(37 * 90 * 4));

  // The record offers the filter the photo's own profile too.
  CorvantaHost::HostDocument photo;
  QString error;
  ASSERT_TRUE(photo.load(path("in.tif"), &error)) << error.toStdString();
  photo.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  const FilterRecord* record = photo.record();
  ASSERT_EQ(record->iCCprofileSize, icc.size());
  ASSERT_TRUE(record->iCCprofileData);
  EXPECT_EQ(QByteArray::fromStdString(photo.handleBytes(record->iCCprofileData)).left(128), icc.left(128));
  EXPECT_EQ(record->imageMode, plugInModeCMYKColor);

  // The test child inverts: no ink (0) becomes full ink, full ink none.
  TIFF* tif = TIFFOpen(QFile::encodeName(path("inks.tif")).constData(), "w");
  ASSERT_TRUE(tif);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(2));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(1));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(4));
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_SEPARATED));
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  const uchar inks[8] = {0, 0, 0, 0, 255, 255, 255, 255};
  ASSERT_EQ(TIFFWriteScanline(tif, const_cast<uchar*>(inks), 0, 0), 1);
  TIFFClose(tif);
  for (const char* name : {"rgb.png", "rgb.jpg"}) {
    r = run({"--to-srgb", path("inks.tif"), path(name)}, environment());
    ASSERT_EQ(r.status, 0) << name << ": " << r.err.toStdString();
    const QImage rgb(path(name));
    ASSERT_EQ(rgb.size(), QSize(2, 1)) << name;
    EXPECT_LT(qGray(rgb.pixel(0, 0)), 90) << name << ": no ink became full ink, dark";
    EXPECT_GT(qGray(rgb.pixel(1, 0)), 230) << name << ": full ink became none, white";
  }
  // Without --to-srgb a CMYK painting is TIFF: another format is refused,
  // naming the way out, and nothing is written.
  // It is refused before the filter runs: the filter keeps its parameters
  // in the state folder when it has run, as the TIFF painting's run shows.
  r = run({"--state", path("state-refused"), path("inks.tif"), path("cmyk.png")}, environment());
  EXPECT_EQ(r.status, 7);
  EXPECT_TRUE(r.err.contains("--to-srgb")) << r.err.toStdString();
  EXPECT_FALSE(QFile::exists(path("cmyk.png")));
  EXPECT_FALSE(QFile::exists(path("state-refused/parameters.bin"))) << "the filter ran before the refusal";
  r = run({"--state", path("state-painted"), path("inks.tif"), path("cmyk.tif")}, environment());
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(QFile::exists(path("state-painted/parameters.bin")));
}

TEST_F(HostRun, UnsupportedCmykTiffIsRefusedClearly) {
  ASSERT_TRUE(writeCmyk(path("three.tif"), 8, 8, 8, 3));
  const RunResult r = run({path("three.tif"), path("out.tif")}, environment());
  EXPECT_EQ(r.status, 3);
  EXPECT_TRUE(r.err.contains("Cannot read the CMYK image")) << r.err.toStdString();
}

void writeText(const QString& file, const QByteArray& text) {
  QDir().mkpath(QFileInfo(file).absolutePath());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

QByteArray plist(const QByteArray& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + entries +
         "</dict>\n</plist>\n";
}

// An installed layout: the plug-in bundle inside the application bundle. The
// plug-in finds the application three folders above its own bundle, and its
// Info.plist switches the image dump on.
TEST_F(HostRun, PluginFindsTheApplicationThreeLevelsUpAndDumpsTheImage) {
  const QString app = path("Corvanta");
  const QString bundle = app + "/Contents/PlugIns/CorvantaPlugin.plugin";
  writeText(app + "/Contents/Info.plist",
            plist("<key>CFBundleExecutable</key><string>Corvanta</string>\n"));
  writeText(bundle + "/Contents/Info.plist",
            plist("<key>CFBundleExecutable</key><string>CorvantaPlugin</string>\n"
                  "<key>DumpImage</key><string>YES</string>\n"));
  QDir().mkpath(bundle + "/Contents/MacOS");
  QDir().mkpath(app + "/Contents/MacOS");
  ASSERT_TRUE(QFile::copy(kBin + "/CorvantaPlugin.so", bundle + "/Contents/MacOS/CorvantaPlugin.so"));
  ASSERT_TRUE(QFile::link(kBin + "/corvanta-test-child", app + "/Contents/MacOS/Corvanta"));
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  QProcessEnvironment env = environment();
  env.remove("CORVANTA_CHILD_EXECUTABLE");
  const RunResult r =
      run({"--plugin", bundle + "/Contents/MacOS/CorvantaPlugin.so", path("in.png"), path("out.png")}, env);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(maxError(QImage(path("in.png")), QImage(path("out.png")), 100), 0);
  const QStringList dumps =
      QDir(path("data/NUVEL/Logs")).entryList({"ImageDump-*.tiff"}, QDir::Files, QDir::Name);
  ASSERT_EQ(dumps.size(), 2) << dumps.join(",").toStdString();
  EXPECT_TRUE(dumps[0].endsWith("-in.tiff"));
  EXPECT_TRUE(dumps[1].endsWith("-out.tiff"));
  EXPECT_EQ(dumps[0].section('-', 1, 1), dumps[1].section('-', 1, 1));
  // Without the application beside it the child is missing.
  QFile::remove(app + "/Contents/MacOS/Corvanta");
  const RunResult missing =
      run({"--plugin", bundle + "/Contents/MacOS/CorvantaPlugin.so", path("in.png"), path("out2.png")}, env);
  EXPECT_EQ(missing.status, 5);
  EXPECT_TRUE(missing.err.contains("Main module '" + app + "/Contents/MacOS/Corvanta' not found!"))
      << missing.err.toStdString();
}

// The application as it is installed, without CORVANTA_CHILD_EXECUTABLE:
// its executable named by its Info.plist (a name that would leave the
// folder is not taken), in Contents/MacOS or Contents/Linux, and the
// MacOS path named when neither holds it.
TEST_F(HostRun, PluginFindsTheInstalledApplicationByItsBundle) {
  struct Case {
    const char* name;
    const char* executable;  // CFBundleExecutable of the application, or null: none
    const char* folder;      // where the program is
    const char* file;        // under this name
    const char* missing;     // null: the run paints; else the path said missing
  };
  const Case cases[] = {
      {"named, in MacOS", "Painter", "MacOS", "Painter", nullptr},
      {"named, in Linux", "Painter", "Linux", "Painter", nullptr},
      {"unnamed, in Linux", nullptr, "Linux", "Corvanta", nullptr},
      {"a name with a slash", "../Painter", "MacOS", "Corvanta", nullptr},
      {"a name of dots", "..", "Linux", "Corvanta", nullptr},
      {"only in a third folder", "Painter", "Resources", "Painter", "/Contents/MacOS/Painter"},
      {"named, the file named otherwise", "Painter", "Linux", "Corvanta", "/Contents/MacOS/Painter"},
  };
  ASSERT_TRUE(makeImage(false, false).save(path("in.png")));
  QProcessEnvironment env = environment();
  env.remove("CORVANTA_CHILD_EXECUTABLE");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString app = path(qPrintable(QString("App%1/Corvanta").arg(n++)));
    const QString bundle = app + "/Contents/PlugIns/CorvantaPlugin.plugin";
    writeText(app + "/Contents/Info.plist",
              c.executable ? plist(QByteArray("<key>CFBundleExecutable</key><string>") + c.executable +
                                   "</string>\n")
                           : plist(""));
    writeText(bundle + "/Contents/Info.plist",
              plist("<key>CFBundleExecutable</key><string>CorvantaPlugin</string>\n"));
    QDir().mkpath(bundle + "/Contents/MacOS");
    QDir().mkpath(app + "/Contents/" + c.folder);
    ASSERT_TRUE(QFile::copy(kBin + "/CorvantaPlugin.so", bundle + "/Contents/MacOS/CorvantaPlugin.so"));
    ASSERT_TRUE(QFile::link(kBin + "/corvanta-test-child", app + "/Contents/" + c.folder + "/" + c.file));
    const QString out = path(qPrintable(QString("out%1.png").arg(n)));
    const RunResult r = run({"--plugin", bundle + "/Contents/MacOS/CorvantaPlugin.so", path("in.png"), out}, env);
    if (!c.missing) {
      ASSERT_EQ(r.status, 0) << r.err.toStdString();
      EXPECT_EQ(maxError(QImage(path("in.png")), QImage(out), 100), 0);
    } else {
      EXPECT_EQ(r.status, 5);
      EXPECT_TRUE(r.err.contains("Main module '" + app + c.missing + "' not found!")) << r.err.toStdString();
    }
  }
}

struct TextCase {
  const char* text;
  bool ok;
  std::vector<CorvantaHost::DescriptorEntry> entries;
};

std::string le32(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

class DescriptorText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DescriptorText, ReadsRecordsOrRefusesTheLine) {
  std::vector<CorvantaHost::DescriptorEntry> entries;
  std::string error;
  const bool ok = CorvantaHost::parseDescriptorText(GetParam().text, &entries, &error);
  ASSERT_EQ(ok, GetParam().ok) << error;
  if (!ok) {
    EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
    EXPECT_TRUE(entries.empty());
    return;
  }
  ASSERT_EQ(entries.size(), GetParam().entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, GetParam().entries[i].key);
    EXPECT_EQ(entries[i].type, GetParam().entries[i].type);
    EXPECT_EQ(entries[i].value, GetParam().entries[i].value);
  }
  // The binary form carries the same records.
  std::vector<CorvantaHost::DescriptorEntry> back;
  ASSERT_TRUE(CorvantaHost::parseDescriptor(CorvantaHost::serializeDescriptor(entries), &back));
  EXPECT_EQ(back.size(), entries.size());
}

constexpr std::uint32_t kORg = 0x6B4F5267, kSTB = 0x6B535442, kSap = 0x6B536170;
constexpr std::uint32_t kLong = 0x6C6F6E67, kText = 0x54455854, kBool = 0x626F6F6C;

INSTANTIATE_TEST_SUITE_P(
    Lines, DescriptorText,
    ::testing::Values(
        TextCase{"kORg long 3\n", true, {{kORg, kLong, le32(3)}}},
        TextCase{"# a comment\n\n0x6B4F5267 0x6C6F6E67 -2147483648\r\n", true, {{kORg, kLong, le32(INT32_MIN)}}},
        TextCase{"kSap bool 1\nkSTB TEXT  J. Doe \\\\ a\\nb", true,
                 {{kSap, kBool, std::string(1, '\1')}, {kSTB, kText, " J. Doe \\ a\nb"}}},
        TextCase{"kSTB TEXT \n", true, {{kSTB, kText, ""}}},
        TextCase{"kORg long 2147483648\n", false, {}},
        TextCase{"kORg long 3x\n", false, {}},
        TextCase{"kORg long\n", false, {}},
        TextCase{"kSap bool 2\n", false, {}},
        TextCase{"kORgg long 3\n", false, {}},
        TextCase{"kORg doub 1.5\n", false, {}},
        TextCase{"kSTB TEXT a\\\n", false, {}},
        TextCase{"kSTB TEXT a\\q\n", false, {}},
        TextCase{"0x00000000 long 1\n", false, {}},
        // Blank lines (spaces and tabs too) and comments hold no record.
        TextCase{"", true, {}},
        TextCase{" \t\n\n   \r\n# only a comment\n", true, {}},
        TextCase{"  \n\tkORg long 3\n", false, {}},
        TextCase{"\t \nkORg long 3\n \n", true, {{kORg, kLong, le32(3)}}}));

TEST_F(HostRun, RecordedActionThatCannotBeHadEndsBeforeThePlugIn) {
  ASSERT_TRUE(makeImage(false, false, 8, 8).save(path("in.png")));
  const QProcessEnvironment env = environment();
  {
    std::ofstream bad(path("bad.txt").toStdString());
    bad << "kORg long 3\nkOSa long many\n";
  }
  const RunResult text = run({"--descriptor", path("bad.txt"), path("in.png"), path("out.png")}, env);
  EXPECT_EQ(text.status, 8);
  EXPECT_TRUE(text.err.contains("line 2")) << text.err.toStdString();
  {
    std::ofstream damaged(path("bad.bin").toStdString(), std::ios::binary);
    damaged << "CVDS" << std::string("\x01\x00\x00\x00\x02\x00", 6);
  }
  EXPECT_EQ(run({"--descriptor", path("bad.bin"), path("in.png"), path("out.png")}, env).status, 8);
  EXPECT_EQ(run({"--descriptor", path("missing.txt"), path("in.png"), path("out.png")}, env).status, 8);
  EXPECT_EQ(run({"--descriptor", path("bad.txt"), "--replay", path("in.png"), path("out.png")}, env).status, 2);
  EXPECT_FALSE(QFile::exists(path("out.png")));
}

// A record the filter has no option for (a misspelt code) is refused with
// its name and line as a usage error, as an unknown option is, before the
// plug-in is loaded; in the binary form too. Every code of the filter's
// options is taken.
TEST_F(HostRun, UnknownRecordIsRefusedByName) {
  ASSERT_TRUE(makeImage(false, false, 8, 8).save(path("in.png")));
  const QProcessEnvironment env = environment();
  struct Case {
    const char* text;
    const char* told;  // null: taken
  };
  const Case cases[] = {
      {"kOLn long 25\n# a comment\nkOLw long 99\n", "holds an unknown record kOLw (line 3)"},
      {"kolN long 25\n", "holds an unknown record kolN (line 1)"},
      {"0x00000001 long 1\n", "holds an unknown record 0x00000001 (line 1)"},
      {"Amnt long 50\n", "holds an unknown record Amnt (line 1)"},
      {"kORg long 3\nkSIF TEXT sign.png\nkSUI bool 0\nkFds long 0\nkVDr long 1\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    {
      std::ofstream action(path("action.txt").toStdString());
      action << c.text;
    }
    const RunResult r = run({"--descriptor", path("action.txt"), path("in.png"), path("out.png")}, env);
    if (!c.told) {
      EXPECT_EQ(r.status, 0) << r.err.toStdString();
      QFile::remove(path("out.png"));
      continue;
    }
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_EQ(r.err, "corvanta-host: The recorded action " + path("action.txt") + " " + c.told + "\n");
    EXPECT_FALSE(QFile::exists(path("out.png")));
  }
  // The binary form names the code alone.
  std::vector<CorvantaHost::DescriptorEntry> entries;
  std::string why;
  ASSERT_TRUE(CorvantaHost::parseDescriptorText("kOLn long 25\nkXyz bool 1\n", &entries, &why)) << why;
  {
    std::ofstream action(path("action.bin").toStdString(), std::ios::binary);
    action << CorvantaHost::serializeDescriptor(entries);
  }
  const RunResult r = run({"--descriptor", path("action.bin"), path("in.png"), path("out.png")}, env);
  EXPECT_EQ(r.status, 2) << r.err.toStdString();
  EXPECT_EQ(r.err, "corvanta-host: The recorded action " + path("action.bin") + " holds an unknown record kXyz\n");
  EXPECT_FALSE(QFile::exists(path("out.png")));
}

// A recorded action of no records names no action (played, it would ask
// for the window as a plain call does): a file of none, in either form, is
// refused as a usage error, as one with an unknown record is, before the
// plug-in is loaded; so are a kept action and a preset of none.
TEST_F(HostRun, RecordedActionOfNoRecordsIsRefused) {
  ASSERT_TRUE(makeImage(false, false, 8, 8).save(path("in.png")));
  QProcessEnvironment env = environment();
  for (const char* text : {"", "\n\n\n", " \t\n  \r\n", "# a comment\n\n", "CVDS"}) {
    SCOPED_TRACE(text);
    {
      std::ofstream action(path("action.txt").toStdString(), std::ios::binary);
      action << text;
    }
    const RunResult r = run({"--descriptor", path("action.txt"), path("in.png"), path("out.png")}, env);
    EXPECT_EQ(r.status, 2) << r.err.toStdString();
    EXPECT_EQ(r.err, "corvanta-host: The recorded action " + path("action.txt") + " holds no records\n");
    EXPECT_FALSE(QFile::exists(path("out.png")));
  }
  // The kept action of --replay.
  QDir().mkpath(path("state"));
  {
    std::ofstream kept(path("state/descriptor.bin").toStdString(), std::ios::binary);
    kept << "CVDS";
  }
  RunResult r = run({"--state", path("state"), "--replay", path("in.png"), path("out.png")}, env);
  EXPECT_EQ(r.status, 8) << r.err.toStdString();
  EXPECT_EQ(r.err, "corvanta-host: The recorded action " + path("state/descriptor.bin") + " holds no records\n");
  EXPECT_FALSE(QFile::exists(path("out.png")));
  // A preset the filter's program gives no records for.
  {
    std::ofstream program(path("blank-presets").toStdString());
    program << "#!/bin/sh\nprintf '\\n# none\\n'\n";
  }
  ASSERT_TRUE(QFile::setPermissions(path("blank-presets"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  env.insert("CORVANTA_CHILD_EXECUTABLE", path("blank-presets"));
  r = run({"--preset", "Classic", path("in.png"), path("out.png")}, env);
  EXPECT_EQ(r.status, 8) << r.err.toStdString();
  EXPECT_EQ(r.err, "corvanta-host: The preset \"Classic\" holds no records\n");
  EXPECT_FALSE(QFile::exists(path("out.png")));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // As corvanta-host does at start (the photo tests read in this process).
  Nuvel::Document::FileFormat::RegisterImageFormats();
  ::testing::InitGoogleTest(&argc, argv);
  // A test whose test child crashed fails, whatever it checks itself.
  CorvantaTest::ChildDeathWatch::install();
  return RUN_ALL_TESTS();
}
