/*
 * Checks how child processes are started, watched, ended and freed, and how the log and runtime
 * folders are chosen. The process tests use real children, from /bin/sh, /bin/sleep or a fork, and
 * wait for each one before they ask whether it is gone. The folder tests change environment
 * variables that the whole test process shares, so they save the old values first and put them
 * back at the end.
 */
#include "RPC/RpcProcess.h"

#include "TestPeer.h"
#include "RPC/tests/TempTemplate.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

using namespace Nuvel::RPC;

TEST(Process, EmptyHandles) {
  ProcessHandle h = emptyProcessId;
  EXPECT_TRUE(processIsEmpty(emptyProcessId));
  EXPECT_EQ(0, processToNumberMaster(h));
  EXPECT_FALSE(processIsRunningMaster(h));
  EXPECT_EQ(42u, processToNumberSlave(processFromNumberSlave(42)));
}

TEST(Process, SlaveLiveness) {
  ProcessHandle self = processFromNumberSlave(static_cast<std::uint64_t>(::getpid()));
  EXPECT_TRUE(processIsRunningSlave(self));
  ProcessHandle zero = 0;
  EXPECT_FALSE(processIsRunningSlave(zero));  // never our own process group
  // The low 32 bits of this value are zero, so cutting it down to a pid would turn it into 0, the
  // caller's own process group.
  ProcessHandle huge = 0x100000000ull;
  EXPECT_FALSE(processIsRunningSlave(huge));
  // A process that ended and was reaped.
  int pid = test::forkPeer([] { return 0; });
  // The wait matters: a child that ended but wasn't reaped still has its pid and would look alive
  // to a signal check.
  ASSERT_EQ(0, test::waitPeer(pid, 60000));
  ProcessHandle gone = static_cast<ProcessHandle>(pid);
  EXPECT_FALSE(processIsRunningSlave(gone));
}

TEST(Process, StartWithThreeArgumentsInOrderAndReap) {
  std::string tmpl = CorvantaTest::tempTemplate("rpc-proc");
  ASSERT_TRUE(::mkdtemp(&tmpl[0]));
  std::string out = std::string(tmpl) + "/args";
  // After "-c" and the script, sh takes the next argument as $0, so "second" lands there and "$@"
  // is empty. The file then holds "second|", and the exit code 3 must come back from the wait.
  std::string script = "printf '%s|' \"$0\" \"$@\" > '" + out + "'; exit 3";
  const char* args[] = {"-c", script.c_str(), "second"};
  ProcessHandle task = startProcessMaster("/bin/sh", 3, args);
  ASSERT_FALSE(processIsEmpty(task));
  EXPECT_GT(processToNumberMaster(task), 0);
  EXPECT_EQ(3, waitProcessMaster(task, 10000));
  EXPECT_FALSE(processIsRunningMaster(task));
  freeProcessIdMaster(task);
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ("second|", s.str());
  ASSERT_EQ(0, std::system(("rm -rf " + std::string(tmpl)).c_str()));
}

TEST(Process, KillEndsAChild) {
  ProcessHandle task = startProcessMaster("/bin/sleep", "30");
  EXPECT_TRUE(processIsRunningMaster(task));
  killProcessMaster(task);
  // An end by signal is reported as 128 plus its number, as shells do: SIGTERM is 15, which gives
  // 143.
  EXPECT_EQ(128 + 15, waitProcessMaster(task, 10000));
  EXPECT_FALSE(processIsRunningMaster(task));
  freeProcessIdMaster(task);
}

TEST(Process, LaunchFailureThrows) {
  // A program that can't be started has to be reported by the start call itself, not later through
  // an exit code.
  EXPECT_THROW(startProcessMaster("/nonexistent/program", "x"), std::exception);
}

TEST(Process, CreatePathMakesEveryMissingParent) {
  std::string tmpl = CorvantaTest::tempTemplate("rpc-path");
  ASSERT_TRUE(::mkdtemp(&tmpl[0]));
  std::string deep = std::string(tmpl) + "/a/b/c";
  CreatePath(deep.c_str());
  struct stat st;
  ASSERT_EQ(0, ::stat(deep.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  CreatePath(deep.c_str());  // existing: nothing changes
  EXPECT_EQ(0, ::stat(deep.c_str(), &st));
  ASSERT_EQ(0, std::system(("rm -rf " + std::string(tmpl)).c_str()));
}

TEST(Process, LogPathUnderDataHome) {
  std::string old = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  // XDG_DATA_HOME takes precedence; without it, .local/share under HOME is used.
  EXPECT_EQ("/x/data/NUVEL/Logs", GetLogPath());
  ::unsetenv("XDG_DATA_HOME");
  std::string home = getenv("HOME") ? getenv("HOME") : "";
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ("/home/u/.local/share/NUVEL/Logs", GetLogPath());
  ::setenv("HOME", home.c_str(), 1);
  if (!old.empty()) ::setenv("XDG_DATA_HOME", old.c_str(), 1);
}

// Without HOME (or with a relative one) the folder comes from the user
// database, never from the file system's root or the working folder.
TEST(Process, LogPathWithoutHome) {
  const char* oldData = getenv("XDG_DATA_HOME");
  const std::string data = oldData ? oldData : "";
  const char* oldHome = getenv("HOME");
  const std::string home = oldHome ? oldHome : "";
  ::unsetenv("XDG_DATA_HOME");
  // Taken with HOME unset, this is the reference answer for the loop below. It may be empty on a
  // system without an entry for this user.
  const std::string fromDatabase = [] {
    ::unsetenv("HOME");
    return UserHomeFolder();
  }();
  // The cast gives all three items one type, which the list needs. Null stands for an unset HOME.
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    if (value) ::setenv("HOME", value, 1); else ::unsetenv("HOME");
    EXPECT_EQ(fromDatabase, UserHomeFolder()) << (value ? value : "(unset)");
    const std::string path = GetLogPath();
    // Without a home folder the log path must be empty too, not a path that starts at the root.
    if (fromDatabase.empty()) {
      EXPECT_EQ("", path);
    } else {
      EXPECT_EQ(fromDatabase + "/.local/share/NUVEL/Logs", path);
    }
  }
  if (oldHome) ::setenv("HOME", home.c_str(), 1);
  if (oldData) ::setenv("XDG_DATA_HOME", data.c_str(), 1);
}

TEST(Process, RuntimeFolderIsPrivate) {
  std::string old = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
  // A folder open to others is refused in favour of our own private one.
  ::setenv("XDG_RUNTIME_DIR", "/tmp", 1);
  std::string dir = privateRuntimeFolder();
  EXPECT_NE("/tmp", dir);
  struct stat st;
  ASSERT_EQ(0, ::stat(dir.c_str(), &st));
  EXPECT_EQ(0u, st.st_mode & 077);
  EXPECT_EQ(::geteuid(), st.st_uid);
  // Two calls must differ, so that two channels made by one process don't share a path.
  EXPECT_NE(makeChannelPath(), makeChannelPath());
  if (old.empty())
    ::unsetenv("XDG_RUNTIME_DIR");
  else
    ::setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
}

// XDG_RUNTIME_DIR is taken only when it names, by an absolute path, a
// folder of this user that no one else may enter; otherwise our own
// private folder stands in.
TEST(Process, RuntimeFolderTakenOnlyAbsoluteAndPrivate) {
  const std::string old = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
  std::string base = CorvantaTest::tempTemplate("corvanta-runtime");
  ASSERT_NE(nullptr, ::mkdtemp(&base[0]));
  const std::string parent = base;
  const std::string mine = parent + "/mine", open = parent + "/open";
  ASSERT_EQ(0, ::mkdir(mine.c_str(), 0700));
  ASSERT_EQ(0, ::mkdir(open.c_str(), 0700));
  // mkdir's mode is narrowed by the umask, so chmod is needed to be sure that the group really
  // gets access.
  ASSERT_EQ(0, ::chmod(open.c_str(), 0750));
  char cwd[4096];
  ASSERT_NE(nullptr, ::getcwd(cwd, sizeof cwd));
  // From here "mine" and "./mine" name a private folder that exists, so their refusal can come
  // only from the path being relative.
  ASSERT_EQ(0, ::chdir(parent.c_str()));
  struct Case {
    std::string value;
    bool taken;
  } cases[] = {{mine, true}, {"./mine", false}, {"mine", false}, {open, false}, {parent + "/none", false}};
  for (const Case& c : cases) {
    ::setenv("XDG_RUNTIME_DIR", c.value.c_str(), 1);
    const std::string dir = privateRuntimeFolder();
    EXPECT_EQ(c.taken, dir == c.value) << c.value << " gave " << dir;
    if (!c.taken) { EXPECT_EQ("/tmp/nuvel-" + std::to_string(::geteuid()), dir) << c.value; }
  }
  // The working folder is restored before its removal, so later tests don't run in a deleted
  // folder.
  ASSERT_EQ(0, ::chdir(cwd));
  ::rmdir(mine.c_str());
  ::rmdir(open.c_str());
  ::rmdir(parent.c_str());
  if (old.empty())
    ::unsetenv("XDG_RUNTIME_DIR");
  else
    ::setenv("XDG_RUNTIME_DIR", old.c_str(), 1);
}

// Freeing or asking the end signal of no process does nothing.
TEST(Process, NoProcessFreesAndEndsQuietly) {
  ProcessHandle none = emptyProcessId;
  freeProcessIdMaster(none);
  // Zero means that no signal ended it, and it's also the answer when there is no process at all.
  EXPECT_EQ(0, processEndSignalMaster(none));
  EXPECT_EQ(emptyProcessId, none);
}
