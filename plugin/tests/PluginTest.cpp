// In-process tests of the plug-in: host checks, channel decision, the child's
// end (reaped, channel removed), the debug dump.
#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "host/HostDocument.h"
#include "plugin/DumpImage.h"
#include "plugin/Entry.h"
#include "plugin/ThunkMachine.h"
#include "plugin/ThunkSelectors.h"
#include "plugin/ThunkState.h"
#include "plugin/ThunkThread.h"
#include "RPC/tests/FreshIpcNamespace.h"
#include "plugin/tests/ChildDeathWatch.h"
#include "plugin/tests/ProcessRuntimeFolder.h"
#include "RPC/tests/TempTemplate.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tiffio.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

namespace {

using namespace Nuvel;

// A test whose child crashed fails, whatever it checks itself.
const bool childDeathsWatched = [] {
  // This runs while namespace-scope objects are initialised, before main, so the watch is in place
  // before a test can start a child.
  CorvantaTest::ChildDeathWatch::install();
  return true;
}();

// Packs four characters with the first in the highest byte: "8BIM" becomes 0x3842494D. The array
// bound of 5 accepts just four-character literals with their terminator, and the step through
// uint8_t keeps a character above 127 from spreading its sign into the higher bytes.
constexpr std::uint32_t code(const char (&c)[5]) {
  return (std::uint32_t(std::uint8_t(c[0])) << 24) | (std::uint32_t(std::uint8_t(c[1])) << 16) |
         (std::uint32_t(std::uint8_t(c[2])) << 8) | std::uint32_t(std::uint8_t(c[3]));
}

// A private temporary folder for logs, and the process's runtime folder for
// the channel file.
class PluginTest : public ::testing::Test {
protected:
  // Runs before each fixture test. A failed ASSERT in here skips the test body, but TearDown still
  // runs.
  void SetUp() override {
    // The process in a fresh IPC namespace, once: the plug-in's state lives
    // across the tests of one process, its channel with it. Run one test a
    // process (as ctest does), each one's first channel gets set id 0.
    static const bool fresh = [] {
      // Holds the reason for the note below. A refused namespace does not fail the test, which
      // then goes on in the shared one.
      std::string why;
      const bool ok = CorvantaTest::enterFreshIpcNamespace(&why);
      if (!ok) std::printf("[ note ] no fresh IPC namespace (%s): the shared one is used\n", why.c_str());
      return ok;
    }();
    (void)fresh;
    // mkdtemp replaces the template's last characters in place, so it needs a writable buffer, and
    // dir_ is taken from it only once the call has succeeded.
    std::string tmpl = CorvantaTest::tempTemplate("plugintest");
    ASSERT_NE(::mkdtemp(&tmpl[0]), nullptr);
    dir_ = tmpl;
    ASSERT_FALSE(PluginTestRuntime::processFolder().empty());
    runtime_ = PluginTestRuntime::processRuntimeFolder();
    data_ = PluginTestRuntime::processDataFolder();
    ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    ::setenv("CORVANTA_CHILD_EXECUTABLE", CORVANTA_BIN_DIR "/corvanta-test-child", 1);
    ::unsetenv("CORVANTA_TEST_CHILD");
    // The plug-in's state is process-wide, so a fatal flag raised by an earlier test would
    // otherwise refuse this test's calls.
    Thunk::resetForTests();
  }
  // Removes just this test's own folder. The runtime and data folders belong to the process and
  // are used again by the next test.
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }

  // Counts what lies in the runtime folder apart from "." and "..". A folder that cannot be opened
  // counts as 0, the same as an empty one.
  int runtimeEntries() const {
    int n = 0;
    if (DIR* d = ::opendir(runtime_.c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) ++n;
      ::closedir(d);
    }
    return n;
  }

  // dir_ is new for each test; runtime_ and data_ are the same for all tests of a process, so
  // leftovers there would show up in later counts.
  std::string dir_, runtime_, data_;
};

TEST(PluginTables, BytesPerChannelAndColourPlanes) {
  // Expected values follow whole division where the depth decides: 31 gives 31 / 8 = 3 bytes, and
  // 15 gives 1 although plugInModeRGB48 alone would give 2. A depth of 7 leaves that to the mode,
  // which gives 2. Duotone and mode 2 have no colour planes in this count.
  struct Case {
    int depth, mode, bytes, colours;
  } cases[] = {{8, plugInModeRGBColor, 1, 3},  {16, plugInModeRGB48, 2, 3},  {0, plugInModeGray16, 2, 1},
               {0, plugInModeGrayScale, 1, 1}, {0, plugInModeCMYK64, 2, 4},  {0, plugInModeRGB96, 4, 3},
               {32, plugInModeGray32, 4, 1},   {7, plugInModeLabColor, 1, 3}, {0, plugInModeDuotone, 1, 0},
               {-7, plugInModeCMYKColor, 1, 4},
               // the depth decides from 8 on and -8 down; below that the mode
               {7, plugInModeRGB48, 2, 3},    {15, plugInModeRGB48, 1, 3},  {-7, plugInModeGray32, 4, 1},
               {0, plugInModeLab48, 2, 3},    {0, plugInModeRGB48, 2, 3},   {0, plugInModeGray32, 4, 1},
               {8, plugInModeGray16, 1, 1},   {31, plugInModeGrayScale, 3, 1}, {0, 2, 1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Thunk::bytesPerChannel(c.depth, c.mode), c.bytes) << c.depth << " " << c.mode;
    EXPECT_EQ(Thunk::colorPlaneCount(c.mode), c.colours) << c.mode;
  }
}

TEST(PluginTables, ChannelModeFollowsWhatTheHostOffers) {
  CorvantaHost::HostDocument doc;
  // The vector holds one value for each sample: 4 x 4 pixels x 3 planes = 48.
  doc.setImage(4, 4, 3, 8, plugInModeRGBColor, std::vector<std::uint16_t>(48, 7));
  // Mode 2 is the answer when channel ports can be used, mode 1 when they cannot. The signature
  // "PSP9" + 3 equals no named code but lies between 0x50535039 and 0x50535041, so this row fails
  // if the check compares with single signatures and not with a range.
  struct Case {
    const char* name;
    bool ports;
    std::uint32_t sig;
    bool newer;
    int mode;
  } cases[] = {{"ports", true, code("8BIM"), true, 2},
               {"no ports", false, code("8BIM"), true, 1},
               {"paint shop", true, code("PSP3"), true, 1},
               {"between PSP9 and PSPA", true, code("PSP9") + 3, true, 1},
               {"old host", true, code("8BIM"), false, 1}};
  for (const Case& c : cases) {
    // The record is prepared anew for each row because the lines below alter it. The port tables
    // further down rely on this too: the last row clears newerHostData, and mode 2 is expected
    // again afterwards.
    doc.prepareRecord(c.ports ? CorvantaHost::HostDocument::Mode::ChannelPorts
                              : CorvantaHost::HostDocument::Mode::Advance);
    doc.record()->hostSig = c.sig;
    if (!c.newer) doc.record()->newerHostData = nullptr;
    EXPECT_EQ(Thunk::decideChannelMode(doc.record()), c.mode) << c.name;
  }
  // A port table with a missing procedure is no offer.
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::ChannelPorts);
  // A copy is changed, so that the document's own table stays whole for the checks that follow.
  // The record then points at this local, which has to live until the decision is made.
  ChannelPortProcs partial = *doc.record()->channelPortProcs;
  partial.readPortForWritePortProc = nullptr;
  doc.record()->channelPortProcs = &partial;
  EXPECT_EQ(Thunk::decideChannelMode(doc.record()), 1);
  // Nor is one of version 0 or with fewer than three procedures; version 1
  // with three is.
  struct Table {
    std::int16_t version;
    std::int16_t procs;
    int mode;
  } tables[] = {{0, 3, 1}, {1, 2, 1}, {1, 3, 2}};
  for (const Table& t : tables) {
    doc.prepareRecord(CorvantaHost::HostDocument::Mode::ChannelPorts);
    // The copy lives for one iteration only. The next prepareRecord gives the record a complete
    // table again before it is read here.
    ChannelPortProcs table = *doc.record()->channelPortProcs;
    table.channelPortProcsVersion = t.version;
    table.numChannelPortProcs = t.procs;
    doc.record()->channelPortProcs = &table;
    EXPECT_EQ(Thunk::decideChannelMode(doc.record()), t.mode) << t.version << " " << t.procs;
  }
}

TEST_F(PluginTest, StartWithoutAdvanceStateIsRefusedWithoutAChild) {
  CorvantaHost::HostDocument doc;
  doc.setImage(4, 4, 3, 8, plugInModeRGBColor, std::vector<std::uint16_t>(48, 7));
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  doc.record()->advanceState = nullptr;
  std::intptr_t data = 5;
  std::int16_t result = 0;
  Thunk::do_entrypoint(filterSelectorStart, doc.record(), &data, &result);
  // This refusal has its own code, apart from the -30100 of a fatal error. The channel mode is
  // already decided when it happens, but no child was started and the fatal flag stays down.
  EXPECT_EQ(result, -30101);
  EXPECT_EQ(Thunk::channelMode, 1);
  EXPECT_EQ(Thunk::getChildPID(), 0);
  EXPECT_FALSE(Thunk::fatalErrorFlag());
  // Prepare neither decides nor checks.
  Thunk::channelMode = 0;
  ::setenv("CORVANTA_CHILD_EXECUTABLE", "/nonexistent/child", 1);
  // channelMode was set to 0 above, a value decideChannelMode is not expected to give, so a
  // decision made during Prepare would show as 1 or 2.
  Thunk::do_entrypoint(filterSelectorPrepare, doc.record(), &data, &result);
  EXPECT_EQ(Thunk::channelMode, 0);
}

TEST_F(PluginTest, MissingChildRaisesTheFatalFlagForEveryLaterCall) {
  ::setenv("CORVANTA_CHILD_EXECUTABLE", (dir_ + "/no-child").c_str(), 1);
  CorvantaHost::HostDocument doc;
  doc.setImage(4, 4, 3, 8, plugInModeRGBColor, std::vector<std::uint16_t>(48, 7));
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  std::intptr_t data = 77;
  std::int16_t result = 0;
  // Prepare already needs the child, so a missing program is noticed here and not first at Start.
  Thunk::do_entrypoint(filterSelectorPrepare, doc.record(), &data, &result);
  EXPECT_EQ(result, -30100);
  EXPECT_TRUE(Thunk::fatalErrorFlag());
  EXPECT_EQ(runtimeEntries(), 0);
  // No reset happens between these calls, so the flag raised by Prepare is still up. Setting
  // result to 0 each time proves that -30100 is written anew, and data staying at 77 proves that
  // the refused call leaves the host's value alone.
  for (std::int16_t s : {filterSelectorAbout, filterSelectorStart, filterSelectorFinish}) {
    result = 0;
    data = 77;
    Thunk::do_entrypoint(s, doc.record(), &data, &result);
    EXPECT_EQ(result, -30100) << s;
    EXPECT_EQ(data, 77) << s;
  }
}

TEST_F(PluginTest, AboutAndParametersStartNewLogFilesPrepareDoesNot) {
  ::setenv("CORVANTA_CHILD_EXECUTABLE", (dir_ + "/no-child").c_str(), 1);
  CorvantaHost::HostDocument doc;
  doc.setImage(4, 4, 3, 8, plugInModeRGBColor, std::vector<std::uint16_t>(48, 7));
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  const std::string logs = data_ + "/NUVEL/Logs";
  // Counts the names that begin with the nine characters "NuvelRPC_". A log folder that does not
  // exist yet counts as 0, which is a valid start for the difference taken below.
  auto count = [&] {
    int n = 0;
    if (DIR* d = ::opendir(logs.c_str())) {
      while (dirent* e = ::readdir(d)) n += std::strncmp(e->d_name, "NuvelRPC_", 9) == 0;
      ::closedir(d);
    }
    return n;
  };
  std::intptr_t data = 0;
  std::int16_t result = 0;
  // The expected numbers are running totals, not new files per step: Parameters brings the total
  // to 1, the second Prepare leaves it there, and About brings it to 2.
  struct Step {
    std::int16_t selector;
    int logs;  // new ones since the test began (earlier tests of the process may have left some)
  } steps[] = {{filterSelectorPrepare, 0}, {filterSelectorParameters, 1}, {filterSelectorPrepare, 1},
               {filterSelectorAbout, 2}};
  const int before = count();
  for (const Step& s : steps) {
    // The child is missing, so a step can raise the fatal flag; without the reset the next step
    // would meet that flag and not run as a first call.
    Thunk::resetForTests();
    Thunk::do_entrypoint(s.selector, doc.record(), &data, &result);
    EXPECT_EQ(count() - before, s.logs) << s.selector;
  }
}

TEST(PluginMachine, OneChannelPathPerLoad) {
  const std::string first = Thunk::sharedName();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(Thunk::sharedName(), first);
  // After clearing, a name must be available again. The test does not ask whether it differs from
  // the first one.
  Thunk::clearSharedName();
  EXPECT_FALSE(Thunk::sharedName().empty());
  EXPECT_EQ(Thunk::processIdText().size(), 8u);
}

TEST(PluginWatch, ProcessAliveSeesEndedChildrenWithoutReapingThem) {
  // Zero needs its own answer: kill(0, 0) addresses the caller's process group and would succeed.
  EXPECT_FALSE(Thunk::processAlive(0));
  // The forked copy only waits for a signal. Should pause return, _exit ends it without running
  // the rest of the tests a second time.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::pause();
    ::_exit(0);
  }
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(Thunk::processAlive(pid));
  ::kill(pid, SIGKILL);
  // Polls for at most 200 x 5 ms = 1 s. The killed child is a zombie until it is reaped, and a
  // plain kill(pid, 0) would still find it, so processAlive has to tell the two states apart.
  for (int i = 0; i < 200 && Thunk::processAlive(pid); ++i) ::usleep(5000);
  EXPECT_FALSE(Thunk::processAlive(pid));
  // Still there to be reaped by its owner.
  int status = 0;
  // With WNOHANG the result is pid only if the child has ended and nobody has reaped it; a running
  // child would give 0 and a reaped one -1.
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), pid);
  EXPECT_FALSE(Thunk::processAlive(pid));
}

TEST_F(PluginTest, UnknownSelectorIsAFatalError) {
  CorvantaHost::HostDocument doc;
  doc.setImage(4, 4, 3, 8, plugInModeRGBColor, std::vector<std::uint16_t>(48, 7));
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  std::intptr_t data = 0;
  std::int16_t result = 0;
  // A selector the plug-in does not know ends like a missing child: same code, and the flag stays
  // up for later calls.
  Thunk::do_entrypoint(6, doc.record(), &data, &result);
  EXPECT_TRUE(Thunk::fatalErrorFlag());
  EXPECT_EQ(result, -30100);
}

// A host without handle procedures: the call ends and leaves nothing; the
// plug-in, which runs in the host, calls no procedure the host does not
// offer.
TEST_F(PluginTest, HostWithoutHandleProceduresAnswersHandleRequestsEmpty) {
  ::setenv("CORVANTA_TEST_CHILD", "requests", 1);
  CorvantaHost::HostDocument doc;
  doc.setImage(20, 10, 3, 8, plugInModeRGBColor, std::vector<std::uint16_t>(20 * 10 * 3, 9));
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  // Cleared after prepareRecord, which would otherwise fill in the record again.
  doc.record()->handleProcs = nullptr;
  std::intptr_t data = 0;
  std::int16_t result = 0;
  Thunk::do_entrypoint(filterSelectorStart, doc.record(), &data, &result);
  ::unsetenv("CORVANTA_TEST_CHILD");
  // Every request was answered (empty) as the child checked, and the call
  // ended as a success.
  EXPECT_EQ(result, 0);
  // The child may still be ending when the call returns. Without this wait the signal and the
  // runtime folder could be read too early.
  Thunk::waitForChildEnd();
  EXPECT_EQ(Thunk::childEndSignal(), 0);
  EXPECT_EQ(Thunk::getChildPID(), 0);
  EXPECT_EQ(runtimeEntries(), 0);
}

TEST_F(PluginTest, PrepareThenStartShareOneChildThatIsReapedAfterwards) {
  CorvantaHost::HostDocument doc;
  std::vector<std::uint16_t> px(20 * 10 * 3);
  // Neighbouring samples differ, so a result taken from the wrong pixel or plane does not pass as
  // the right one.
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint16_t>(i % 256);
  doc.setImage(20, 10, 3, 8, plugInModeRGBColor, px);
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  std::intptr_t data = 0;
  std::int16_t result = 0;
  Thunk::do_entrypoint(filterSelectorPrepare, doc.record(), &data, &result);
  ASSERT_EQ(result, 0);
  // Taken while the child is idle between the two calls, since getChildPID gives 0 once Start has
  // finished.
  const int pid = Thunk::getChildPID();
  ASSERT_GT(pid, 0);
  EXPECT_STREQ(Thunk::currentStateName(), "State_Idle");
  Thunk::do_entrypoint(filterSelectorStart, doc.record(), &data, &result);
  ASSERT_EQ(result, 0);
  doc.commitOutput();
  // Column 3, row 2, plane 1 is sample (2 * 20 + 3) * 3 + 1 = 130, whose value is also 130. The
  // child inverts it, so 125 is expected.
  EXPECT_EQ(doc.sample(3, 2, 1), 255 - px[(2 * 20 + 3) * 3 + 1]);
  EXPECT_EQ(Thunk::getChildPID(), 0);
  EXPECT_STREQ(Thunk::currentStateName(), "");
  // Reaped: no zombie of the child remains in this (host) process.
  Thunk::waitForChildEnd();
  // A zombie keeps its /proc entry, so a missing entry shows that the child was reaped and not
  // merely that it ended.
  EXPECT_NE(::access(("/proc/" + std::to_string(pid)).c_str(), F_OK), 0);
  EXPECT_EQ(runtimeEntries(), 0);
  EXPECT_EQ(RPC::RpcMasterBroker::pad(), nullptr);
  // The host's Continue finds nothing left to do.
  Thunk::do_entrypoint(filterSelectorContinue, doc.record(), &data, &result);
  EXPECT_EQ(doc.record()->outRect.right, 0);
}

// The call returns once the child has answered its last selector; the
// child's end, its status in the log and the channel's removal follow.
TEST_F(PluginTest, ChildThatLingersAfterItsLastAnswerIsReapedAfterTheCall) {
  ::setenv("CORVANTA_TEST_CHILD", "linger", 1);
  // The child stays until this file exists: the call's return does not
  // depend on how fast the child ends on this machine.
  const std::string release = dir_ + "/release";
  ::setenv("CORVANTA_TEST_CHILD_RELEASE", release.c_str(), 1);
  CorvantaHost::HostDocument doc;
  doc.setImage(20, 10, 3, 8, plugInModeRGBColor, std::vector<std::uint16_t>(20 * 10 * 3, 9));
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  std::intptr_t data = 0;
  std::int16_t result = 0;
  Thunk::do_entrypoint(filterSelectorPrepare, doc.record(), &data, &result);
  ASSERT_EQ(result, 0);
  const int pid = Thunk::getChildPID();
  ASSERT_GT(pid, 0);
  const std::string proc = "/proc/" + std::to_string(pid);
  Thunk::do_entrypoint(filterSelectorStart, doc.record(), &data, &result);
  ::unsetenv("CORVANTA_TEST_CHILD");
  ::unsetenv("CORVANTA_TEST_CHILD_RELEASE");
  // The release file does not exist yet, so the child must still be there. This is an EXPECT so
  // that a failure still reaches the next line, which lets the child go.
  EXPECT_EQ(::access(proc.c_str(), F_OK), 0) << "the call waited for the child's end";
  // Creates the file and closes it at the end of the statement. It comes before the ASSERT on
  // result, whose early return would otherwise leave the child waiting.
  std::ofstream(release).put('1');
  ASSERT_EQ(result, 0);
  doc.commitOutput();
  EXPECT_EQ(doc.sample(3, 2, 1), 255 - 9);
  EXPECT_EQ(Thunk::getChildPID(), 0);
  Thunk::waitForChildEnd();
  EXPECT_NE(::access(proc.c_str(), F_OK), 0);
  EXPECT_EQ(runtimeEntries(), 0);
  EXPECT_EQ(RPC::RpcMasterBroker::pad(), nullptr);
  EXPECT_EQ(RPC::RpcMasterBroker::master_semaphore_id(), -1);
  // Read after waitForChildEnd, because the line with the status is written when the child's end
  // is noticed, not when the call returns.
  std::ifstream log(RPC::GetThunkLogPath());
  const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // The child ends with status 7, yet the call gave 0: a status that arrives after the last answer
  // does not turn the finished call into a failure.
  EXPECT_NE(text.find("Child process " + std::to_string(pid) + " ended with status 7"), std::string::npos);
  // The next call starts a fresh child on a fresh channel.
  Thunk::do_entrypoint(filterSelectorStart, doc.record(), &data, &result);
  EXPECT_EQ(result, 0);
  Thunk::waitForChildEnd();
  EXPECT_EQ(runtimeEntries(), 0);
}

TEST_F(PluginTest, KilledChildEndsTheCallQuicklyAndLeavesNothing) {
  ::setenv("CORVANTA_TEST_CHILD", "hang", 1);
  const std::string pidFile = dir_ + "/child.pid";
  ::setenv("CORVANTA_TEST_CHILD_PIDFILE", pidFile.c_str(), 1);
  // A child ended by SIGKILL cannot remove its swap file: it goes into this
  // test's folder (removed after the test), not the program's temporary
  // folder, which must stay empty.
  const char* const given = std::getenv("TMPDIR");
  // Copied into a string because the setenv below may invalidate the pointer from getenv. An unset
  // and an empty TMPDIR both become "", and both are restored as unset.
  const std::string programTemp = given ? given : "";
  ::setenv("TMPDIR", dir_.c_str(), 1);
  // Restoring in a destructor also covers the early returns of the ASSERTs. It is declared before
  // the future, so it is destroyed after it, and the future's destructor waits for the call;
  // TMPDIR therefore stays in place while the call runs.
  struct Restore {
    std::string value;
    ~Restore() {
      if (value.empty()) ::unsetenv("TMPDIR");
      else ::setenv("TMPDIR", value.c_str(), 1);
    }
  } restore{programTemp};
  CorvantaHost::HostDocument doc;
  doc.setImage(20, 200, 3, 8, plugInModeRGBColor, std::vector<std::uint16_t>(20 * 200 * 3, 9));
  doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
  std::intptr_t data = 0;
  std::int16_t result = 0;
  // The call blocks until the child is gone, so it needs its own thread while this one does the
  // killing. It returns its own end time, which keeps delays in this thread out of the
  // measurement.
  auto call = std::async(std::launch::async, [&] {
    Thunk::do_entrypoint(filterSelectorStart, doc.record(), &data, &result);
    return std::chrono::steady_clock::now();
  });
  // Stays 0 while the file is missing or empty. The loop waits up to 2000 x 10 ms = 20 s for the
  // child to write its number, which also shows that it is running before it is killed.
  int pid = 0;
  for (int i = 0; i < 2000 && !pid; ++i) {
    std::ifstream(pidFile) >> pid;
    if (!pid) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_GT(pid, 0);
  const auto killed = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  // The limit is below the time-out named next, so a call that ends only through that time-out
  // fails here.
  ASSERT_EQ(call.wait_for(std::chrono::seconds(120)), std::future_status::ready);
  // Far below the channel's 121 s time-out, far above a busy machine's end.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(call.get() - killed).count(), 30000);
  ::unsetenv("CORVANTA_TEST_CHILD");
  // The child that a signal ended is named to the host as the failure.
  EXPECT_EQ(result, errReportString);
  const Str255* said = doc.record()->errorString;
  ASSERT_NE(said, nullptr);
  // The message is a Pascal string: byte 0 holds the length and the text starts at byte 1, so the
  // length is passed along and no terminator is needed.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(*said) + 1, (*said)[0]),
            "The filter's program ended by signal 9 (Killed); nothing was written");
  // Checked without waitForChildEnd: when the child dies during a call, it is already reaped and
  // its channel removed by the time the call returns.
  EXPECT_NE(::access(("/proc/" + std::to_string(pid)).c_str(), F_OK), 0);
  EXPECT_EQ(runtimeEntries(), 0);
  EXPECT_EQ(RPC::RpcMasterBroker::pad(), nullptr);
  EXPECT_EQ(RPC::RpcMasterBroker::master_semaphore_id(), -1);
}

TEST_F(PluginTest, AutomationReloadsAChildAndUnloadEndsIt) {
  Thunk::ActionParameters action{0, 0, nullptr};
  Thunk::AutomationMessage message{0x5350436B, nullptr, nullptr, nullptr, &action};
  // Reload answers 17, sets recordInfo from 0 to 1 and leaves its child running in the loaded
  // state, where Unload later finds it.
  EXPECT_EQ(Thunk::do_automation_entry("corvanta-test", "Reload", &message), 17);
  EXPECT_EQ(action.recordInfo, 1);
  const int pid = Thunk::getChildPID();
  EXPECT_GT(pid, 0);
  EXPECT_STREQ(Thunk::currentStateName(), "State_Auto_Loaded");
  EXPECT_EQ(Thunk::do_automation_entry("corvanta-test", "Unload", &message), 0);
  EXPECT_STREQ(Thunk::currentStateName(), "");
  EXPECT_EQ(Thunk::getChildPID(), 0);
  // Unload ends the child within the call, so nothing has to be waited for here.
  EXPECT_NE(::access(("/proc/" + std::to_string(pid)).c_str(), F_OK), 0);
  EXPECT_EQ(runtimeEntries(), 0);
  EXPECT_FALSE(Thunk::fatalErrorFlag());
}

TEST_F(PluginTest, AutomationRefusesOverlongNames) {
  // Each of the two names is made too long in turn while the other is short, so both checks are
  // needed to pass. Neither refusal may start a child.
  const std::string longName(251, 'x');
  const std::int32_t parm = 0x5061726D;  // 'Parm'
  EXPECT_EQ(Thunk::do_automation_entry(longName.c_str(), "Reload", nullptr), parm);
  EXPECT_EQ(Thunk::do_automation_entry("caller", longName.c_str(), nullptr), parm);
  EXPECT_EQ(Thunk::getChildPID(), 0);
}

// An error already shown ends the call with an exception that names the
// place it was raised, in at most 2047 characters.
TEST(PluginErrors, SilentExceptionNamesWhereItWasRaised) {
  // The prefix "EXCEPTION: at " takes 14 of the 2047 characters, so 2033 of the 3000 are kept and
  // the line number is cut off altogether.
  const std::string longName(3000, 'x');
  struct Case {
    const char* file;
    int line;
    std::string text;
  } const cases[] = {
      {"ThunkSelectors.cpp", 1180, "EXCEPTION: at ThunkSelectors.cpp, 1180"},
      {"", 0, "EXCEPTION: at , 0"},
      {longName.c_str(), 7, ("EXCEPTION: at " + longName).substr(0, 2047)},
  };
  for (const Case& c : cases) {
    try {
      throw Thunk::silent_exception(c.file, c.line);
    } catch (const std::exception& e) {
      // Comparing through std::exception checks the text that a general handler would see.
      EXPECT_EQ(c.text, e.what());
    }
  }
}

TEST(DumpImageTest, SwitchValues) {
  // Only the word "yes" turns the dump on, in upper, lower or mixed case. The match is exact, so a
  // trailing space turns it off, as do "1" and "true".
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"yes", true}, {"YES", true}, {"Yes", true}, {"1", false}, {"true", false}, {"", false}, {"yes ", false}};
  for (const Case& c : cases) EXPECT_EQ(Thunk::dumpImageValueEnabled(c.value), c.on) << c.value;
}

TEST_F(PluginTest, DumpWritesTheImageAndLeavesTheRecordAsItWas) {
  // The Lab row is the refused case: DumpImage returns false and must not leave a file behind.
  struct Case {
    int planes, bits;
    std::int16_t mode;
    bool written;
  } cases[] = {{3, 8, plugInModeRGBColor, true}, {1, 16, plugInModeGray16, true}, {3, 8, plugInModeLabColor, false}};
  int n = 0;
  for (const Case& c : cases) {
    CorvantaHost::HostDocument doc;
    doc.setImage(9, 5, c.planes, c.bits, c.mode, std::vector<std::uint16_t>(9 * 5 * c.planes, 100));
    doc.prepareRecord(CorvantaHost::HostDocument::Mode::Advance);
    // A byte copy of the record's core, so that a field changed during the dump and not put back
    // is found, whichever it is.
    unsigned char before[kFilterRecordCoreSize];
    std::memcpy(before, doc.record(), sizeof before);
    // Each case gets a new name, because a file left by an earlier case would make the dump
    // refuse.
    const std::string path = dir_ + "/dump" + std::to_string(n++) + ".tiff";
    EXPECT_EQ(Thunk::DumpImage(true, doc.record(), path), c.written);
    EXPECT_EQ(std::memcmp(before, doc.record(), sizeof before), 0);
    EXPECT_EQ(::access(path.c_str(), F_OK) == 0, c.written);
    if (!c.written) continue;
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask 077 covers the rights of group and others: the image may be readable by its owner
    // only.
    EXPECT_EQ(st.st_mode & 077, 0u);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    // TIFFGetField takes untyped variable arguments, so these types must match the tags: 32 bits
    // for width and length, 16 bits for the other three. A wrong size would not be noticed by the
    // compiler.
    uint32_t w = 0, h = 0;
    uint16_t bits = 0, comp = 0, spp = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &comp);
    TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    EXPECT_EQ(w, 9u);
    EXPECT_EQ(h, 5u);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(spp, c.planes);
    EXPECT_EQ(comp, COMPRESSION_LZW);
    TIFFClose(tif);
    // An existing file is never overwritten.
    EXPECT_FALSE(Thunk::DumpImage(true, doc.record(), path));
  }
}

}  // namespace
