/*
 * Exercises the pieces a channel between two processes is built from: a semaphore set reached by
 * its id, a file mapped by both sides, and the header laid over the start of that mapping. The
 * semaphore tests create a set through one object and attach to its id from a thread or a forked
 * process. The mapping tests give the master a size, so that it creates the file, and give the
 * child only the path, so that it opens what is there. The header test needs no file and works on
 * a plain byte array.
 */
#include "RPC/MappedFile.h"
#include "RPC/RpcMsgPad.h"
#include "RPC/RpcSemaphore.h"

#include "TestPeer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

using namespace Nuvel::RPC;
using Clock = std::chrono::steady_clock;

namespace {
// Whole milliseconds on the steady clock, so setting the system time cannot disturb it. The cast
// cuts fractions off: 99.9 ms reads as 99.
long channelElapsedMs(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}
}  // namespace

TEST(Semaphore, TryWaitCountsPosts) {
  RpcSemaphore s(0, RpcSemaphore::Create);
  // The count starts at 0, so the first try fails at once. One post lets one try through, and that
  // success takes the count back to 0.
  EXPECT_FALSE(s.try_wait());
  s.post();
  EXPECT_TRUE(s.try_wait());
  EXPECT_FALSE(s.try_wait());
}

TEST(Semaphore, TimedWaitGivesUpOrWakes) {
  RpcSemaphore s(0, RpcSemaphore::Create);
  auto start = Clock::now();
  EXPECT_FALSE(s.timed_wait(100));
  long waited = channelElapsedMs(start);
  // Five milliseconds below the requested 100, to leave room for the cut-off fraction and timer
  // granularity.
  EXPECT_GE(waited, 95);
  EXPECT_LT(waited, 30000);  // returned at all: a busy machine may be late

  // The delay lets the main thread block first in the usual case. If the post wins the race, the
  // count stays at 1 and the wait still returns true.
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    s.post();
  });
  start = Clock::now();
  // Woken by the post: a time-out far past it would say false.
  EXPECT_TRUE(s.timed_wait(60000));
  // The thread uses s by reference and must be joined before either leaves scope; destroying a
  // joinable std::thread ends the program.
  poster.join();
}

TEST(Semaphore, SecondProcessPostsThroughAttachedHandle) {
  RpcSemaphore s(0, RpcSemaphore::Create);
  int id = s.get_id();
  int pid = test::forkPeer([id] {
    // The attached object lives only inside the peer, so its destructor has run by the time
    // waitPeer has an answer and the set is looked up again.
    RpcSemaphore attached(id, RpcSemaphore::Attach);
    attached.post();
    return 0;
  });
  EXPECT_TRUE(s.timed_wait(5000));
  EXPECT_EQ(0, test::waitPeer(pid, 60000));
  // The attached handle's end left the set in place.
  EXPECT_TRUE(test::semaphoreExists(id));
}

TEST(Semaphore, RemovingTheSetFailsABlockedWaiter) {
  // On the heap, so that the delete below can remove the set at a chosen moment while the waiter
  // still blocks on it.
  auto* owner = new RpcSemaphore(0, RpcSemaphore::Create);
  int id = owner->get_id();
  std::atomic<int> outcome{0};
  // The thread reports by number and leaves the checks to the main thread: 1 if the wait returned,
  // 2 for the expected message, 3 for another runtime_error.
  std::thread waiter([&] {
    RpcSemaphore attached(id, RpcSemaphore::Attach);
    try {
      attached.wait();
      outcome = 1;
    } catch (const std::runtime_error& e) {
      outcome = std::string(e.what()) == "RpcSemaphore::wait() failed" ? 2 : 3;
    }
  });
  // Gives the waiter time to attach and block. The attach stands outside the try block, so it has
  // to be done before the set goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  delete owner;
  waiter.join();
  EXPECT_EQ(2, outcome.load());
  EXPECT_FALSE(test::semaphoreExists(id));
}

TEST(Semaphore, AttachRefusesWhatIsNotOurs) {
  EXPECT_THROW(RpcSemaphore(123456789, RpcSemaphore::Attach), std::runtime_error);
  EXPECT_THROW(RpcSemaphore(-1, RpcSemaphore::Attach), std::runtime_error);
  // 0x80000000 is 2147483648, one more than the largest 32-bit int, so it must be refused rather
  // than narrowed to a negative id. The line below uses a mode that is neither Create nor Attach.
  EXPECT_THROW(RpcSemaphore(0x80000000L, RpcSemaphore::Attach), std::runtime_error);
  EXPECT_THROW(RpcSemaphore(0, 7), std::runtime_error);
}

TEST(MappedFile, MasterAndChildSizesAndPrivacy) {
  std::string path = test::testChannelPath();
  {
    // The inner block ends both views before the file is looked for: the child goes first, then
    // the master.
    MappedFile master(path.c_str(), RpcMsgPad::MappedSize);
    EXPECT_EQ(4194344u, master.size());
    struct stat st;
    ASSERT_EQ(0, ::stat(path.c_str(), &st));
    // The file is one byte longer than the master's view. A child takes its size from the file,
    // which is why its view is 4194345 bytes and not 4194344.
    EXPECT_EQ(4194345, st.st_size);
    EXPECT_EQ(0600u, st.st_mode & 0777);

    MappedFile child(path.c_str());
    EXPECT_EQ(4194345u, child.size());
    // Both views see the same bytes.
    static_cast<unsigned char*>(master.data())[1000] = 0x5A;
    EXPECT_EQ(0x5A, static_cast<unsigned char*>(child.data())[1000]);
    // A new file is all zero.
    EXPECT_EQ(0, static_cast<RpcMsgPad*>(child.data())->get_data_size());
  }
  EXPECT_FALSE(test::fileExists(path));  // the master deleted it
}

// Pages of the view that this process has mapped now (the present bit of
// each page in /proc/self/pagemap).
size_t presentPages(const MappedFile& file) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // Rounds up, so a partly used last page counts: with 4096-byte pages, 4194344 bytes need 1025
  // pages, not 1024.
  const size_t pages = (file.size() + page - 1) / page;
  std::vector<std::uint64_t> entries(pages);
  const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  // The pagemap holds one 8-byte entry for each virtual page, indexed by page number. With
  // 4096-byte pages, address 0x7000 is page 7 and its entry starts at byte 56.
  const off_t at = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(file.data()) / page * sizeof(std::uint64_t));
  const ssize_t got = ::pread(fd, entries.data(), pages * sizeof(std::uint64_t), at);
  ::close(fd);
  if (got != static_cast<ssize_t>(pages * sizeof(std::uint64_t))) return 0;
  size_t n = 0;
  for (std::uint64_t e : entries) n += (e >> 63) & 1;
  return n;
}

TEST(MappedFile, PrefaultMakesEveryPagePresentAndKeepsTheBytes) {
  std::string path = test::testChannelPath();
  {
    MappedFile master(path.c_str(), RpcMsgPad::MappedSize);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t pages = (master.size() + page - 1) / page;
    // With 4096-byte pages this byte lies in the second page. It is written before the prefault,
    // to show later that filling the pages keeps what they hold.
    static_cast<unsigned char*>(master.data())[5000] = 0x3C;
    // A fresh channel has almost no page yet.
    ASSERT_LT(presentPages(master), pages / 2);
#ifdef MADV_POPULATE_WRITE
    // The constant may be known to the headers while the running kernel refuses the call, so one
    // page is tried first. The skip returns from the test, and the master's destructor still runs.
    if (::madvise(master.data(), page, MADV_POPULATE_WRITE) != 0) GTEST_SKIP() << "no MADV_POPULATE_WRITE here";
#else
    GTEST_SKIP() << "no MADV_POPULATE_WRITE here";
#endif
    master.prefault();
    EXPECT_EQ(pages, presentPages(master));
    MappedFile child(path.c_str());
    child.prefault();
    EXPECT_EQ(0x3C, static_cast<unsigned char*>(child.data())[5000]);
    // The last byte of the master's view is still zero, so prefault made the page without leaving
    // a value in it. The next two lines check sharing at that end of the file.
    EXPECT_EQ(0, static_cast<unsigned char*>(child.data())[master.size() - 1]);
    static_cast<unsigned char*>(child.data())[master.size() - 2] = 0x77;
    EXPECT_EQ(0x77, static_cast<unsigned char*>(master.data())[master.size() - 2]);
  }
  EXPECT_FALSE(test::fileExists(path));
}

// The header's page is written through the file before it is mapped: the
// master's first write into the view then finds a page, not a hole (a write
// fault into a hole costs milliseconds on ext4). The rest stays a hole
// until the pages are made ahead.
TEST(MappedFile, TheHeadersPageIsWrittenBeforeTheView) {
  std::string path = test::testChannelPath();
  {
    MappedFile master(path.c_str(), RpcMsgPad::MappedSize);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // Nothing here has written through the view yet, so data found at offset 0 comes from the
    // constructor. The end of a file counts as a hole, so SEEK_HOLE has an answer even for a file
    // without gaps.
    const off_t data = ::lseek(fd, 0, SEEK_DATA);
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    ::close(fd);
    EXPECT_EQ(0, data);
    // A file system that reports no holes says the whole file is data.
    EXPECT_GE(hole, 4096);
    EXPECT_EQ(0, static_cast<RpcMsgPad*>(master.data())->get_data_size());
  }
  EXPECT_FALSE(test::fileExists(path));
}

TEST(MappedFile, ExclusiveCreateNeverTakesAnExistingPath) {
  std::string path = test::testChannelPath();
  // O_EXCL makes sure the file is new, so the unlink further down removes only what this test
  // made.
  int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  try {
    MappedFile m(path.c_str(), RpcMsgPad::MappedSize);
    FAIL() << "created over an existing file";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("master open failed", e.what());
  }
  EXPECT_TRUE(test::fileExists(path));  // somebody else's file is left alone
  ::unlink(path.c_str());

  // A symlink planted at the path is not followed.
  std::string target = path + ".target";
  // The link dangles on purpose. A plain O_CREAT would make the target through it, so the target's
  // absence afterwards shows that the link was not followed.
  ASSERT_EQ(0, ::symlink(target.c_str(), path.c_str()));
  EXPECT_THROW(MappedFile(path.c_str(), RpcMsgPad::MappedSize), std::runtime_error);
  EXPECT_FALSE(test::fileExists(target));
  ::unlink(path.c_str());
}

TEST(MappedFile, FailuresLeaveNothingBehind) {
  try {
    MappedFile m("/nonexistent-folder/x/channel", RpcMsgPad::MappedSize);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("master open failed", e.what());
  }
  try {
    MappedFile m("/nonexistent-folder/x/channel");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("slave open failed", e.what());
  }
}

TEST(MappedFile, ChildRefusesFilesOthersCanOpenOrTooShort) {
  std::string path = test::testChannelPath();
  // The umask can take bits away from this mode, so the chmod below sets 0644 exactly.
  int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(100, ::ftruncate(fd, 100) == 0 ? 100 : -1);
  ::close(fd);
  ::chmod(path.c_str(), 0644);
  EXPECT_THROW(MappedFile(path.c_str()), std::runtime_error);
  ::chmod(path.c_str(), 0600);
  // The mode is right by now, so only the length is left to object to. The message names the mmap
  // step, which shows that the open itself went through.
  ASSERT_EQ(0, ::truncate(path.c_str(), 10));
  try {
    MappedFile m(path.c_str());
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("slave mmap failed", e.what());
  }
  ::unlink(path.c_str());
}

TEST(MsgPad, InitAndVersion) {
  // Zeroed like a new channel file, and aligned because the bytes are used as an RpcMsgPad.
  alignas(8) unsigned char bytes[RpcMsgPad::HeaderSize] = {};
  auto* pad = reinterpret_cast<RpcMsgPad*>(bytes);
  pad->init(4321);
  EXPECT_EQ(2, pad->get_msg_id());
  EXPECT_EQ(0x400000u, pad->get_max_data_size());
  EXPECT_EQ(4321u, pad->get_master_pid());
  EXPECT_FALSE(pad->stream_swap_needed());
  EXPECT_NO_THROW(pad->check_version());
  EXPECT_FALSE(pad->master_error());
  pad->set_master_error_flag();
  EXPECT_TRUE(pad->master_error());
  EXPECT_EQ(-1, pad->master_error_);
  // One version below and one above the expected 4: a newer header is refused just as an older one
  // is.
  for (unsigned v : {3u, 5u}) {
    pad->version = v;
    try {
      pad->check_version();
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_EQ("Incompatible RpcDataVersion " + std::to_string(v) + " [expected:4]",
                std::string(e.what()));
    }
  }
  // 1234 is 0x000004D2, so the mark becomes 0xD2040000, which is how a peer of the opposite byte
  // order would see it.
  pad->bo_mark_ = swapped32(1234);
  EXPECT_TRUE(pad->stream_swap_needed());
  EXPECT_EQ(0x78563412u, swapped32(0x12345678u));
}
