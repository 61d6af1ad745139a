// What a process leaves behind when a signal ends it or its master dies:
// the signal clean-up, the sweep of stale channels, semaphore id 0.
#include "RPC/RpcMsgPad.h"
#include "RPC/RpcProcess.h"
#include "RPC/RpcSemaphore.h"
#include "RPC/SignalCleanup.h"

#include "FreshIpcNamespace.h"
#include "TestPeer.h"
#include "RPC/tests/TempTemplate.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Nuvel::RPC;

namespace {

// mkdtemp writes the final name over the template, so it needs the string's own buffer. The result
// is empty if no folder could be made.
std::string makeDir() {
  std::string tmpl = CorvantaTest::tempTemplate("cleanuptest");
  const char* d = ::mkdtemp(&tmpl[0]);
  return d ? d : "";
}

// Sets the mode a second time through fchmod, because open filters it through the umask and
// ignores it for a file that already exists; the 0644 rows depend on the exact bits. A failed
// ASSERT leaves only this helper, not the test that called it.
void writeFile(const std::string& path, const std::string& bytes, mode_t mode = 0600) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::write(fd, bytes.data(), bytes.size()));
  ::fchmod(fd, mode);
  ::close(fd);
}

bool exists(const std::string& path) {
  struct stat st;
  // lstat looks at the link itself, so a symbolic link counts as present whatever it points to.
  // The SymbolicLink row relies on this.
  return ::lstat(path.c_str(), &st) == 0;
}

// A pid that has just ended (forked, exited, reaped).
int deadPid() {
  const int pid = test::forkPeer([] { return 0; });
  // An ended child keeps its pid as a zombie until it is reaped, so this wait is what makes the
  // pid a dead one.
  test::waitPeer(pid, 60000);
  return pid;
}

// --------------------------------------------------------- signal clean-up

void markerHandler(int) {
  // The previous handler of the host: it runs after the clean-up.
  const int fd = ::open(std::getenv("CLEANUP_MARKER"), O_WRONLY | O_CREAT, 0600);
  // The file's existence is the whole message, so nothing is written to it. The exit code 42 then
  // tells this path from a death by signal and from the 7 of an ignored one.
  if (fd >= 0) ::close(fd);
  ::_exit(42);
}

// One row of the signal table: the signal and the handler found before the scope are the input,
// and the last three fields are what the parent expects to see.
struct SignalCase {
  const char* name;
  int signal;
  void (*previous)(int);  // SIG_DFL, SIG_IGN or a handler
  int status;             // waitPeer's answer
  bool removed;           // the registered file is gone
  bool marker;            // the previous handler ran
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class SignalCleanupTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalCleanupTest, RemovesWhatIsRegisteredThenPassesTheSignalOn) {
  const SignalCase c = GetParam();
  const std::string dir = makeDir();
  const std::string file = dir + "/channel";
  const std::string marker = dir + "/marker";
  // The file and the environment variable are set up before the fork, so the child starts with
  // both. The handler gets nothing but a signal number and reads the marker's path from the
  // environment.
  writeFile(file, "x");
  ::setenv("CLEANUP_MARKER", marker.c_str(), 1);
  // The signal is raised in a child so that the test program survives it. The previous handler
  // must be installed before the scope, because the scope passes the signal on to whatever it
  // finds.
  const int pid = test::forkPeer([&] {
    ::signal(c.signal, c.previous);
    SignalCleanupScope scope;
    CleanupRegistration r(addCleanupFile(file.c_str()));
    ::raise(c.signal);
    return 7;  // the signal was ignored
  });
  // A death by signal is reported as 128 plus its number: SIGTERM is 15, so TermDefault expects
  // 143. TermChainsToHandler expects 42 and HupIgnored 7.
  EXPECT_EQ(c.status, test::waitPeer(pid, 60000));
  EXPECT_EQ(!c.removed, exists(file));
  EXPECT_EQ(c.marker, exists(marker));
  std::system(("rm -rf " + dir).c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalCleanupTest,
    ::testing::Values(SignalCase{"TermDefault", SIGTERM, SIG_DFL, 128 + SIGTERM, true, false},
                      SignalCase{"IntDefault", SIGINT, SIG_DFL, 128 + SIGINT, true, false},
                      SignalCase{"HupDefault", SIGHUP, SIG_DFL, 128 + SIGHUP, true, false},
                      SignalCase{"TermChainsToHandler", SIGTERM, markerHandler, 42, true, true},
                      // An ignored signal stays ignored: nothing is removed.
                      SignalCase{"HupIgnored", SIGHUP, SIG_IGN, 7, false, false}),
    [](const ::testing::TestParamInfo<SignalCase>& i) { return std::string(i.param.name); });

TEST(SignalCleanup, ScopeRestoresThePreviousHandlerAndNests) {
  // Runs in a child, so the test program's own signal handling is not touched. The return values 1
  // to 3 tell which check failed.
  const int pid = test::forkPeer([] {
    ::signal(SIGTERM, markerHandler);
    {
      SignalCleanupScope outer;
      struct sigaction now;
      ::sigaction(SIGTERM, nullptr, &now);
      // signal() installs a handler without SA_SIGINFO, so the flag shows that the scope's own
      // handler has taken over.
      if (!(now.sa_flags & SA_SIGINFO)) return 1;
      {
        SignalCleanupScope inner;
      }
      struct sigaction still;
      ::sigaction(SIGTERM, nullptr, &still);
      if (still.sa_sigaction != now.sa_sigaction) return 2;  // the inner scope restored too early
    }
    struct sigaction after;
    ::sigaction(SIGTERM, nullptr, &after);
    // sa_handler and sa_sigaction can share storage, so the pointer alone does not tell which kind
    // of handler is installed; the flag has to be gone as well.
    return after.sa_handler == markerHandler && !(after.sa_flags & SA_SIGINFO) ? 0 : 3;
  });
  EXPECT_EQ(0, test::waitPeer(pid, 60000));
}

TEST(SignalCleanup, RemovedRegistrationsAreLeftAloneAndEachRunsOnce) {
  const std::string dir = makeDir();
  writeFile(dir + "/kept", "x");
  writeFile(dir + "/gone", "x");
  const int set = ::semget(IPC_PRIVATE, 1, IPC_CREAT | IPC_EXCL | 0600);
  ASSERT_GE(set, 0);
  // A process that only waits for a signal, so the status checked below shows that the clean-up
  // sent SIGTERM.
  const int sleeper = test::forkPeer([] {
    ::pause();
    return 0;
  });
  {
    CleanupRegistration kept(addCleanupFile((dir + "/kept").c_str()));
    // Takes the registration back before the clean-up runs, so this file has to survive it.
    kept.reset();
    CleanupRegistration gone(addCleanupFile((dir + "/gone").c_str()));
    CleanupRegistration s(addCleanupSemaphore(set));
    CleanupRegistration p(addCleanupProcess(sleeper));
    cleanupNow();
    // Makes the file anew between the two runs. The second run would delete it if the slot still
    // held the path.
    writeFile(dir + "/gone", "again");
    cleanupNow();  // the slots ran once and are free again
  }
  EXPECT_TRUE(exists(dir + "/kept"));
  EXPECT_TRUE(exists(dir + "/gone"));
  EXPECT_FALSE(test::semaphoreExists(set));
  EXPECT_EQ(128 + SIGTERM, test::waitPeer(sleeper, 60000));
  // Input that names nothing gets -1 and no slot. Process 0 matters most: kill() takes it as the
  // caller's whole process group.
  EXPECT_EQ(-1, addCleanupFile(""));
  EXPECT_EQ(-1, addCleanupSemaphore(-1));
  EXPECT_EQ(-1, addCleanupProcess(0));
  std::system(("rm -rf " + dir).c_str());
}

// Semaphore set 0 is a set like any other (the first of a fresh IPC
// namespace): it takes a slot; -1 alone is no set.
TEST(Cleanup, SemaphoreSetZeroTakesASlot) {
  const int slot = addCleanupSemaphore(0);
  EXPECT_GE(slot, 0);
  // Gives the slot back without running it. Set 0 was not made by this test, so no clean-up may
  // find it registered.
  removeCleanup(slot);
  EXPECT_EQ(-1, addCleanupSemaphore(-1));
}

// ------------------------------------------------------------ semaphore id 0

TEST(Semaphore, IdZeroOfAFreshNamespaceIsAttached) {
  // Entering a namespace changes the calling process, so it happens in a child and the test
  // program stays in its own.
  const int pid = test::forkPeer([] {
    std::string why;
    if (!CorvantaTest::enterFreshIpcNamespace(&why)) {
      std::fprintf(stderr, "no fresh IPC namespace: %s\n", why.c_str());
      // A skip declared in the child would not reach the parent's test result, so 77 carries it
      // across and the parent skips.
      return 77;
    }
    RpcSemaphore made(0, RpcSemaphore::Create);
    // The test is only meaningful if the first set really has id 0. The 0 given with Create above
    // is not an id; the one given with Attach below is.
    if (made.get_id() != 0) return 1;
    RpcSemaphore attached(0, RpcSemaphore::Attach);
    attached.post();
    if (!made.timed_wait(1000)) return 2;
    return 0;
  });
  const int status = test::waitPeer(pid, 60000);
  if (status == 77) GTEST_SKIP() << "the system refuses a fresh IPC namespace (unshare)";
  EXPECT_EQ(0, status);
  EXPECT_THROW(RpcSemaphore(-1, RpcSemaphore::Attach), std::runtime_error);
}

// -------------------------------------------------------------- stale sweep

struct StaleCase {
  const char* name;
  // False puts the test's own pid, which is alive, into the file name.
  bool deadOwner;
  // False puts a namespace id one higher than the real one into the file name.
  bool sameNamespace;
  // False writes pid + 1 into the header while the file name keeps pid.
  bool headerPidMatches;
  mode_t mode;
  bool symlink;
  bool fileRemoved;
  // Kept apart from fileRemoved because the two can differ: with a header of another pid the file
  // goes and the sets stay.
  bool setsRemoved;
};

void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

class StaleChannelTest : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleChannelTest, SweepsOnlyWhatIsOursAndDead) {
  const StaleCase c = GetParam();
  const std::string dir = makeDir();
  // Real sets, so that the sweep's effect on them can be seen. Both are removed again at the end,
  // whatever the row expects; for a set already gone that call merely fails.
  const int master = ::semget(IPC_PRIVATE, 1, IPC_CREAT | IPC_EXCL | 0600);
  const int slave = ::semget(IPC_PRIVATE, 1, IPC_CREAT | IPC_EXCL | 0600);
  ASSERT_GE(master, 0);
  ASSERT_GE(slave, 0);
  const int pid = c.deadOwner ? deadPid() : static_cast<int>(::getpid());
  char name[128];
  // The name carries the owner's pid in decimal and the IPC namespace in hexadecimal. The pid here
  // decides about the file, while the one in the header must agree before the sets are touched.
  std::snprintf(name, sizeof name, "nuvel-rpc-%d-%lx-0-0123456789abcdef", pid,
                c.sameNamespace ? ipcNamespaceId() : ipcNamespaceId() + 1);
  RpcMsgPad pad;
  // The struct is copied to the file byte by byte, so padding and fields not set below must hold a
  // known value.
  std::memset(&pad, 0, sizeof pad);
  pad.init(static_cast<unsigned>(c.headerPidMatches ? pid : pid + 1));
  pad.master_sem_id = master;
  pad.slave_sem_id = slave;
  const std::string path = dir + "/" + name;
  if (c.symlink) {
    // The target holds a header that would pass, in a file of mode 0600, so the link itself is the
    // only reason to leave it. Its own name lacks the channel prefix.
    writeFile(dir + "/target", std::string(reinterpret_cast<const char*>(&pad), sizeof pad));
    ASSERT_EQ(0, ::symlink((dir + "/target").c_str(), path.c_str()));
  } else {
    writeFile(path, std::string(reinterpret_cast<const char*>(&pad), sizeof pad) + std::string(64, '\0'), c.mode);
  }
  // Has the prefix but no pid after it, so it must stay in every row.
  writeFile(dir + "/nuvel-rpc-notours", "x");

  EXPECT_EQ(c.fileRemoved ? 1 : 0, removeStaleChannels(dir));
  EXPECT_EQ(!c.fileRemoved, exists(path));
  EXPECT_EQ(!c.setsRemoved, test::semaphoreExists(master));
  EXPECT_EQ(!c.setsRemoved, test::semaphoreExists(slave));
  EXPECT_TRUE(exists(dir + "/nuvel-rpc-notours"));
  ::semctl(master, 0, IPC_RMID);
  ::semctl(slave, 0, IPC_RMID);
  std::system(("rm -rf " + dir).c_str());
}

// The first row meets every condition for removal. Each later row changes one input, so a
// different result can only come from that input.
INSTANTIATE_TEST_SUITE_P(
    Channels, StaleChannelTest,
    ::testing::Values(StaleCase{"DeadMaster", true, true, true, 0600, false, true, true},
                      StaleCase{"LiveMaster", false, true, true, 0600, false, false, false},
                      StaleCase{"OtherIpcNamespace", true, false, true, 0600, false, false, false},
                      // The header names another process: its ids prove nothing.
                      StaleCase{"HeaderOfAnotherPid", true, true, false, 0600, false, true, false},
                      StaleCase{"OpenToOthers", true, true, true, 0644, false, false, false},
                      StaleCase{"SymbolicLink", true, true, true, 0600, true, false, false}),
    [](const ::testing::TestParamInfo<StaleCase>& i) { return std::string(i.param.name); });

TEST(StaleChannels, ASetNamedByALiveChannelStays) {
  const std::string dir = makeDir();
  const int shared = ::semget(IPC_PRIVATE, 1, IPC_CREAT | IPC_EXCL | 0600);
  ASSERT_GE(shared, 0);
  auto channel = [&](int pid) {
    char name[128];
    std::snprintf(name, sizeof name, "%s/nuvel-rpc-%d-%lx-0-00", dir.c_str(), pid, ipcNamespaceId());
    RpcMsgPad pad;
    std::memset(&pad, 0, sizeof pad);
    pad.init(static_cast<unsigned>(pid));
    // Both files name this one set, in both fields. Removing it for the dead channel would take
    // the semaphore away from the live one.
    pad.master_sem_id = pad.slave_sem_id = shared;
    writeFile(name, std::string(reinterpret_cast<const char*>(&pad), sizeof pad));
    return std::string(name);
  };
  const std::string dead = channel(deadPid());
  const std::string live = channel(static_cast<int>(::getpid()));
  // The result counts removed files: the dead channel's, but not the live one's.
  EXPECT_EQ(1, removeStaleChannels(dir));
  EXPECT_FALSE(exists(dead));
  EXPECT_TRUE(exists(live));
  EXPECT_TRUE(test::semaphoreExists(shared));
  ::semctl(shared, 0, IPC_RMID);
  std::system(("rm -rf " + dir).c_str());
}

// Sets whose channel file is gone (the master died between making its
// sets and its file, or the file was removed): found by their key.
TEST(StaleChannels, SetsOfAnEndedMasterGoWithoutTheirFile) {
  const std::string dir = makeDir();
  // Made before the fork, so that both processes hold it. It brings the set ids to the parent,
  // which could not learn them otherwise.
  int fds[2];
  ASSERT_EQ(0, ::pipe(fds));
  // A master that makes its two sets and ends without removing them.
  const int pid = test::forkPeer([&] {
    auto* a = new RpcSemaphore(0, RpcSemaphore::Create);
    auto* b = new RpcSemaphore(0, RpcSemaphore::Create);
    const int ids[2] = {a->get_id(), b->get_id()};
    // Two ints are far below PIPE_BUF, so they arrive in one piece and the parent's single read
    // gets both.
    if (::write(fds[1], ids, sizeof ids) != static_cast<ssize_t>(sizeof ids)) return 1;
    ::_exit(0);  // as SIGKILL would: no destructor runs
  });
  int ids[2] = {-1, -1};
  ASSERT_EQ(static_cast<ssize_t>(sizeof ids), ::read(fds[0], ids, sizeof ids));
  test::waitPeer(pid, 60000);
  ::close(fds[0]);
  ::close(fds[1]);
  // Checks the ground the sweep stands on: the set has a channel key, and that key leads back to
  // the pid of the ended master. With a private key there would be nothing to find it by.
  struct semid_ds ds {};
  ASSERT_TRUE(semaphoreSetStatus(ids[0], &ds));
  long keyPid = 0;
  ASSERT_TRUE(channelSemaphorePid(static_cast<int>(ds.sem_perm.__key), &keyPid));
  EXPECT_EQ(pid, keyPid);

  // What must stay: this live process's own channel sets, a private set,
  // a set with a channel key of an ended process but open to others.
  RpcSemaphore live(0, RpcSemaphore::Create);
  const int privateSet = ::semget(IPC_PRIVATE, 1, IPC_CREAT | IPC_EXCL | 0600);
  ASSERT_GE(privateSet, 0);
  // The creator is dead and the key is a channel key, so mode 0644 is the only thing that keeps
  // this set.
  const int dead = deadPid();
  const int open = ::semget(static_cast<key_t>(channelSemaphoreKey(dead, 3)), 1, IPC_CREAT | IPC_EXCL | 0644);
  ASSERT_GE(open, 0);

  EXPECT_EQ(0, removeStaleChannels(dir));  // no files: only sets go
  EXPECT_FALSE(test::semaphoreExists(ids[0]));
  EXPECT_FALSE(test::semaphoreExists(ids[1]));
  EXPECT_TRUE(test::semaphoreExists(live.get_id()));
  EXPECT_TRUE(test::semaphoreExists(privateSet));
  EXPECT_TRUE(test::semaphoreExists(open));
  ::semctl(privateSet, 0, IPC_RMID);
  ::semctl(open, 0, IPC_RMID);
  std::system(("rm -rf " + dir).c_str());
}

TEST(Semaphore, ChannelKeysNameTheirCreator) {
  // The last pid is 4194303, the highest that 64-bit Linux can give out, so the key must have room
  // for 22 bits of pid beside the slot.
  struct Row {
    long pid;
    int slot;
  } const rows[] = {{1, 0}, {4242, 3}, {(1L << 22) - 1, 1}};
  for (const Row& row : rows) {
    long pid = 0;
    EXPECT_TRUE(channelSemaphorePid(channelSemaphoreKey(row.pid, row.slot), &pid));
    EXPECT_EQ(row.pid, pid);
  }
  long pid = 0;
  EXPECT_FALSE(channelSemaphorePid(0, &pid));           // IPC_PRIVATE
  EXPECT_FALSE(channelSemaphorePid(0x61020304, &pid));  // another program's key
  // The slot is part of the key, so two sets of one process do not collide.
  EXPECT_NE(channelSemaphoreKey(4242, 0), channelSemaphoreKey(4242, 1));
  // Four sets at once per process, then private ones: all work.
  std::vector<std::unique_ptr<RpcSemaphore>> sets;
  // The vector keeps all six alive together, so no key becomes free again on the way and the last
  // two have to be private.
  for (int i = 0; i < 6; ++i) sets.push_back(std::make_unique<RpcSemaphore>(0, RpcSemaphore::Create));
  for (auto& set : sets) {
    set->post();
    EXPECT_TRUE(set->try_wait());
  }
}

}  // namespace
