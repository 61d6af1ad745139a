// Two real processes over the real channel: the test process is the master,
// a forked process the child.
#include "RPC/MappedFile.h"
#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "RPC/RpcSemaphore.h"

#include "TestPeer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/sem.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

using namespace Nuvel::RPC;
using Clock = std::chrono::steady_clock;

namespace {

constexpr unsigned MiB = 1024 * 1024;

unsigned char pattern(size_t i) { return static_cast<unsigned char>((i * 131) ^ (i >> 9) ^ (i >> 17)); }

std::vector<unsigned char> patterned(size_t n) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = pattern(i);
  return v;
}

bool isPatterned(const unsigned char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != pattern(i)) return false;
  return true;
}

long elapsedMs(Clock::time_point start) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

// The child's half of the connect exchange.
bool childConnect(const std::string& path) {
  Nuvel::Glue::host_id = emptyProcessId;
  if (!RpcSlaveBroker::initBroker(path.c_str())) return false;
  if (!RpcSlaveBroker::slave_wait(5000)) return false;
  if (RpcSlaveBroker::message_code() != M2S_Init) return false;
  MsgRecord<8> init;
  RpcSlaveBroker::load_message(init);
  MsgRecord<24> inited;
  inited.set<std::uint32_t, 16>(static_cast<std::uint32_t>(::getpid()));
  return RpcSlaveBroker::send_message(S2M_Inited, inited);
}

// Runs `body` in the child after the connect exchange; its result is the
// child's exit status (10 when connecting failed).
int childAfterConnect(const std::string& path, const std::function<int()>& body) {
  return test::forkPeer([path, body] {
    if (!childConnect(path)) return 10;
    return body();
  });
}

class Channel : public ::testing::Test {
protected:
  void SetUp() override {
    setDebugLogEnabled(false);
    path_ = test::testChannelPath();
    ASSERT_TRUE(RpcMasterBroker::initBroker(path_));
    masterSem_ = RpcMasterBroker::master_semaphore_id();
    slaveSem_ = RpcMasterBroker::slave_semaphore_id();
  }
  void TearDown() override {
    RpcMasterBroker::set_child(emptyProcessId);
    if (task_ != emptyProcessId) {
      killProcessMaster(task_);
      waitProcessMaster(task_, 5000);
      freeProcessIdMaster(task_);
    }
    RpcMasterBroker::doneBroker();
    // Nothing of the channel is left behind.
    EXPECT_FALSE(test::fileExists(path_));
    EXPECT_FALSE(test::semaphoreExists(masterSem_));
    EXPECT_FALSE(test::semaphoreExists(slaveSem_));
  }
  // Starts a child running `body` after connecting, and connects to it.
  void startChild(const std::function<int()>& body) {
    int pid = childAfterConnect(path_, body);
    task_ = adoptProcessMaster(pid);
    RpcMasterBroker::set_child(task_);
    ASSERT_TRUE(RpcMasterBroker::connectToChild(0));
  }
  int childStatus(unsigned ms = 20000) { return waitProcessMaster(task_, ms); }

  std::string path_;
  int masterSem_ = -1, slaveSem_ = -1;
  ProcessHandle task_ = emptyProcessId;
};

class StreamSizes : public Channel, public ::testing::WithParamInterface<size_t> {};

}  // namespace

TEST_P(StreamSizes, MasterToChild) {
  const size_t size = GetParam();
  const std::string path = path_;
  startChild([size, path] {
    std::vector<unsigned char> buf(size);
    if (RpcSlaveBroker::message_code() != M2S_DataStream) return 20;
    if (!RpcSlaveBroker::receive_data_block(buf.data(), static_cast<unsigned>(size))) return 21;
    // The last block's number, read from a second view of the channel.
    MappedFile view(path.c_str());
    unsigned lastBlock = static_cast<RpcMsgPad*>(view.data())->get_msg_block();
    MsgRecord<16> reply;
    reply.set<std::uint32_t, 4>(isPatterned(buf.data(), size) ? 1u : 0u);
    reply.set<std::uint32_t, 8>(lastBlock);
    if (!RpcSlaveBroker::send_message(S2M_Return, reply)) return 22;
    return RpcSlaveBroker::message_code() == M2S_Stop ? 0 : 23;
  });
  std::vector<unsigned char> data = patterned(size);
  ASSERT_TRUE(RpcMasterBroker::send_data_block(data.data(), size));
  ASSERT_EQ(S2M_Return, RpcMasterBroker::message_code());
  MsgRecord<16> reply;
  RpcMasterBroker::load_message(reply);
  EXPECT_EQ(1u, (reply.get<std::uint32_t, 4>()));
  EXPECT_EQ((size - 1) / (4 * MiB), (reply.get<std::uint32_t, 8>()));
  RpcMasterBroker::disconnectFromChild();
  EXPECT_EQ(0, childStatus());
}

TEST_P(StreamSizes, ChildToMaster) {
  const size_t size = GetParam();
  startChild([size] {
    if (RpcSlaveBroker::message_code() != M2S_Start) return 20;
    std::vector<unsigned char> data = patterned(size);
    if (!RpcSlaveBroker::send_data_block(data.data(), static_cast<unsigned>(size))) return 21;
    return RpcSlaveBroker::message_code() == M2S_Stop ? 0 : 23;
  });
  ASSERT_TRUE(RpcMasterBroker::send_message(M2S_Start, nullptr, 0));
  ASSERT_EQ(S2M_DataStream, RpcMasterBroker::message_code());
  std::vector<unsigned char> buf(size);
  ASSERT_TRUE(RpcMasterBroker::receive_data_block(buf.data(), size));
  EXPECT_TRUE(isPatterned(buf.data(), size));
  // Blocks are numbered from 0; one clear-to-send between two blocks.
  EXPECT_EQ((size - 1) / (4 * MiB), RpcMasterBroker::pad()->get_msg_block());
  RpcMasterBroker::disconnectFromChild();
  EXPECT_EQ(0, childStatus());
}

// Around one 4 MiB block, and several blocks with a partial last one.
INSTANTIATE_TEST_SUITE_P(BlockEdges, StreamSizes,
                         ::testing::Values(size_t(1), size_t(4 * MiB - 1), size_t(4 * MiB),
                                           size_t(4 * MiB + 1), size_t(12 * MiB + 1)));

TEST_F(Channel, RowFormsSendOnlyTheRows) {
  startChild([] {
    unsigned char plain[15];
    if (!RpcSlaveBroker::receive_data_block(plain, 15)) return 20;
    // Send the rows back with a stride of 7.
    unsigned char strided[5 * 7];
    std::memset(strided, 0xEE, sizeof strided);
    for (int r = 0; r < 5; ++r) std::memcpy(strided + r * 7, plain + r * 3, 3);
    if (!RpcSlaveBroker::send_data_block(strided, 3, 5, 7)) return 21;
    return 0;
  });
  unsigned char rows[5 * 8];
  for (int i = 0; i < 40; ++i) rows[i] = static_cast<unsigned char>(i % 8 < 3 ? i : 0xAA);
  ASSERT_TRUE(RpcMasterBroker::send_data_block(rows, 3, 5, 8));
  ASSERT_EQ(S2M_DataStream, RpcMasterBroker::message_code());
  EXPECT_EQ(15, RpcMasterBroker::message_size());
  unsigned char back[5 * 8];
  std::memset(back, 0x11, sizeof back);
  ASSERT_TRUE(RpcMasterBroker::receive_data_block(back, 3, 5, 8));
  for (int i = 0; i < 40; ++i) EXPECT_EQ(i % 8 < 3 ? i : 0x11, back[i]) << i;
  RpcMasterBroker::disconnectFromChild();
  EXPECT_EQ(0, childStatus());
  // Malformed row requests fail before anything is sent.
  EXPECT_THROW(RpcMasterBroker::send_data_block(rows, 8, 5, 3), protocol_error);
  EXPECT_THROW(RpcMasterBroker::send_data_block(rows, 0x10000, 0x10000, 0x10000), protocol_error);
}

// Rows whose packed form spans three 4 MiB blocks, with rows cut by the
// blocks' edges: each end streams them with its own stride, the padding
// between rows is never written, and the packed bytes are the rows in order.
TEST_F(Channel, RowsAcrossBlockEdgesKeepTheirOrderAndPadding) {
  constexpr unsigned kRow = 1000, kRows = 9000;  // 9 MB packed, 4 MiB is not a multiple of 1000
  constexpr size_t kChildStride = 1003, kMasterStride = 1016;
  startChild([] {
    std::vector<unsigned char> rows(kRows * kChildStride, 0xEE);
    if (!RpcSlaveBroker::receive_data_block(rows.data(), kRow, kRows, kChildStride)) return 20;
    for (size_t r = 0; r < kRows; ++r) {
      for (size_t i = 0; i < kRow; ++i)
        if (rows[r * kChildStride + i] != pattern(r * kRow + i)) return 22;
      for (size_t i = kRow; i < kChildStride; ++i)
        if (rows[r * kChildStride + i] != 0xEE) return 23;
    }
    if (!RpcSlaveBroker::send_data_block(rows.data(), kRow, kRows, kChildStride)) return 24;
    return RpcSlaveBroker::message_code() == M2S_Stop ? 0 : 25;
  });
  std::vector<unsigned char> rows(kRows * kMasterStride, 0x5A);
  for (size_t r = 0; r < kRows; ++r)
    for (size_t i = 0; i < kRow; ++i) rows[r * kMasterStride + i] = pattern(r * kRow + i);
  ASSERT_TRUE(RpcMasterBroker::send_data_block(rows.data(), kRow, kRows, kMasterStride));
  ASSERT_EQ(S2M_DataStream, RpcMasterBroker::message_code());
  // The child's first block carries the first 4 MiB of the packed rows.
  ASSERT_EQ(static_cast<int>(4 * MiB), RpcMasterBroker::message_size());
  unsigned size = 0;
  const unsigned char* first = RpcMasterBroker::message_data(&size);
  EXPECT_TRUE(isPatterned(first, size));
  std::vector<unsigned char> back(kRows * kMasterStride, 0x11);
  ASSERT_TRUE(RpcMasterBroker::receive_data_block(back.data(), kRow, kRows, kMasterStride));
  EXPECT_EQ(2u, RpcMasterBroker::pad()->get_msg_block());
  size_t wrong = 0, padding = 0;
  for (size_t r = 0; r < kRows; ++r) {
    for (size_t i = 0; i < kRow; ++i) wrong += back[r * kMasterStride + i] != pattern(r * kRow + i);
    for (size_t i = kRow; i < kMasterStride; ++i) padding += back[r * kMasterStride + i] != 0x11;
  }
  EXPECT_EQ(0u, wrong);
  EXPECT_EQ(0u, padding);
  RpcMasterBroker::disconnectFromChild();
  EXPECT_EQ(0, childStatus());
}

TEST_F(Channel, IdRangesOfBothEnds) {
  startChild([] {
    // The lowest and highest child ids pass; so do the master's answers 2 and 129.
    if (!RpcSlaveBroker::send_message(257, nullptr, 0)) return 20;
    if (RpcSlaveBroker::message_code() != M2S_Void) return 21;
    if (!RpcSlaveBroker::send_message(319, nullptr, 0)) return 22;
    if (RpcSlaveBroker::message_code() != 2) return 23;
    RpcSlaveBroker::send_message(S2M_Return, nullptr, 0);
    if (RpcSlaveBroker::message_code() != 129) return 24;
    RpcSlaveBroker::send_message(S2M_Return, nullptr, 0);
    return RpcSlaveBroker::message_code() == M2S_Stop ? 0 : 25;
  });
  EXPECT_TRUE(RpcMasterBroker::send_message(M2S_Void, nullptr, 0));
  EXPECT_EQ(257, RpcMasterBroker::message_code());
  EXPECT_TRUE(RpcMasterBroker::send_message(M2S_Void, nullptr, 0));
  EXPECT_EQ(319, RpcMasterBroker::message_code());
  EXPECT_THROW(RpcMasterBroker::send_message(1, nullptr, 0), protocol_error);
  EXPECT_THROW(RpcMasterBroker::send_message(130, nullptr, 0), protocol_error);
  EXPECT_TRUE(RpcMasterBroker::send_message(2, nullptr, 0));
  EXPECT_EQ(S2M_Return, RpcMasterBroker::message_code());
  EXPECT_TRUE(RpcMasterBroker::send_message(129, nullptr, 0));
  EXPECT_EQ(S2M_Return, RpcMasterBroker::message_code());
  RpcMasterBroker::disconnectFromChild();
  EXPECT_EQ(0, childStatus());
}

class ChildBadId : public Channel, public ::testing::WithParamInterface<int> {};

TEST_P(ChildBadId, EndsTheChildWithTheAssertion) {
  const int id = GetParam();
  startChild([id] {
    RpcSlaveBroker::send_message(id, nullptr, 0);
    return 0;
  });
  // The child's answer to this never comes: it ends on its own assertion.
  EXPECT_FALSE(RpcMasterBroker::send_message(M2S_Void, nullptr, 0));
  EXPECT_EQ(128 + SIGABRT, childStatus());
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, ChildBadId, ::testing::Values(256, 320, 4, -1));

TEST_F(Channel, PayloadLimit) {
  startChild([] {
    unsigned size;
    const unsigned char* data = RpcSlaveBroker::message_data(&size);
    bool ok = size == 4 * MiB && data[4 * MiB - 1] == 0x42;
    RpcSlaveBroker::send_message(S2M_Return, nullptr, 0);
    return ok ? 0 : 20;
  });
  std::vector<unsigned char> big(4 * MiB + 1, 0x42);
  EXPECT_THROW(RpcMasterBroker::send_message(M2S_Void, big.data(), 4 * MiB + 1), protocol_error);
  EXPECT_TRUE(RpcMasterBroker::send_message(M2S_Void, big.data(), 4 * MiB));
  RpcMasterBroker::disconnectFromChild();
  EXPECT_EQ(0, childStatus());
}

TEST_F(Channel, StreamLimitsAndEmptyStreams) {
  unsigned char byte = 0;
  EXPECT_TRUE(RpcMasterBroker::send_data_block(&byte, 0));
  EXPECT_FALSE(RpcMasterBroker::send_data_block(nullptr, 10));
  EXPECT_FALSE(RpcMasterBroker::receive_data_block(&byte, 0));
  try {
    RpcMasterBroker::send_data_block(&byte, size_t(0x40000001));
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ("RpcMasterBroker: data size > RpcMsgPad::MaxDataStreamSize", e.what());
  }
  EXPECT_THROW(RpcMasterBroker::receive_data_block(&byte, size_t(0x40000001)), std::runtime_error);
  EXPECT_EQ(2, RpcMasterBroker::message_code());  // nothing was sent
}

TEST_F(Channel, NothingIsSentAfterStop) {
  startChild([] {
    if (RpcSlaveBroker::message_code() != M2S_Stop) return 20;
    try {
      RpcSlaveBroker::send_message(S2M_Return, nullptr, 0);
    } catch (const std::runtime_error& e) {
      return std::string(e.what()) == "send_message: M2S_Stop encountered" ? 0 : 21;
    }
    return 22;
  });
  RpcMasterBroker::disconnectFromChild();
  EXPECT_EQ(0, childStatus());
  EXPECT_EQ(M2S_Stop, RpcMasterBroker::message_code());
}

TEST_F(Channel, ChildGoneEndsTheMastersWait) {
  startChild([] { return 7; });  // gone without answering
  auto start = Clock::now();
  EXPECT_FALSE(RpcMasterBroker::send_message(M2S_Start, nullptr, 0));
  // Far below the 121 s time-out a missed end would wait, far above a busy
  // machine's 100 ms polls.
  EXPECT_LT(elapsedMs(start), 30000);
  EXPECT_EQ(7, childStatus());
  EXPECT_FALSE(RpcMasterBroker::send_data_block("abc", 3));
}

TEST_F(Channel, StopMasterWakesAWaitingMasterWithChildGone) {
  startChild([] {
    ::pause();  // alive, never answers
    return 0;
  });
  std::thread watch([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    RpcMasterBroker::stopMaster();
  });
  EXPECT_TRUE(RpcMasterBroker::send_message(M2S_Start, nullptr, 0));
  watch.join();
  EXPECT_EQ(S2M_ChildGone, RpcMasterBroker::message_code());
  EXPECT_EQ(0, RpcMasterBroker::message_size());
}

TEST_F(Channel, HostGoneEndsTheChildWithStatusOne) {
  // A stand-in host process whose pid the header names.
  int host = test::forkPeer([] {
    ::pause();
    return 0;
  });
  RpcMasterBroker::pad()->master_pid = static_cast<unsigned>(host);
  startChild([] {
    RpcSlaveBroker::send_message(S2M_Return, nullptr, 0);  // never answered
    return 20;
  });
  // The child now waits for an answer; the host goes.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  ::kill(host, SIGKILL);
  auto start = Clock::now();
  EXPECT_EQ(128 + SIGKILL, test::waitPeer(host, 60000));
  EXPECT_EQ(1, childStatus(60000));
  // Far below the 121 s time-out of a child that missed the host's end.
  EXPECT_LT(elapsedMs(start), 30000);
}

// A master that removes the channel while the child waits for its answer
// (a host's signal clean-up removes the sets, then ends the child) ends the
// child at once with status 1, before any exception unwinds through work
// that still runs: the first wait that fails, at once after the child's
// post or later in its wait.
TEST_F(Channel, ChannelRemovedWhileTheChildWaitsEndsItAtOnce) {
  for (const int when : {0, 150}) {
    SCOPED_TRACE(when);
    // Connected, the child waits for the answer to its S2M_Inited, which
    // never comes.
    startChild([] { return 20; });
    std::this_thread::sleep_for(std::chrono::milliseconds(when));
    ASSERT_EQ(0, ::semctl(masterSem_, 0, IPC_RMID));
    ASSERT_EQ(0, ::semctl(slaveSem_, 0, IPC_RMID));
    EXPECT_EQ(1, childStatus(5000));
    RpcMasterBroker::set_child(emptyProcessId);
    freeProcessIdMaster(task_);
    task_ = emptyProcessId;
    RpcMasterBroker::doneBroker();
    ASSERT_TRUE(RpcMasterBroker::initBroker(path_));
    masterSem_ = RpcMasterBroker::master_semaphore_id();
    slaveSem_ = RpcMasterBroker::slave_semaphore_id();
  }
}

TEST_F(Channel, ChildTimesOutUnlessTold) {
  startChild([] {
    RpcSlaveBroker::set_timeout_seconds(1);
    auto start = Clock::now();
    try {
      RpcSlaveBroker::send_message(S2M_Progress, nullptr, 0);
      return 20;
    } catch (const std::runtime_error& e) {
      if (std::string(e.what()) != "RpcSlaveBroker: Timeout") return 21;
    }
    if (elapsedMs(start) < 900) return 22;
    // With ignore_timeout the wait goes on until the answer comes.
    if (!RpcSlaveBroker::send_message(S2M_ColorServicesReq, nullptr, 0, true)) return 23;
    return RpcSlaveBroker::message_code() == M2S_ColorServicesReply ? 0 : 24;
  });
  ASSERT_TRUE(RpcMasterBroker::send_message(M2S_Start, nullptr, 0));
  ASSERT_EQ(S2M_Progress, RpcMasterBroker::message_code());
  // Do not answer; the child gives up and sends the next request.
  auto start = Clock::now();
  while (RpcMasterBroker::message_code() != S2M_ColorServicesReq && elapsedMs(start) < 10000)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The semaphore holds both posts; take them, answer late.
  RpcSemaphore attached(RpcMasterBroker::master_semaphore_id(), RpcSemaphore::Attach);
  while (attached.try_wait()) {
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  RpcMasterBroker::pad()->set_data_size(0);
  RpcMasterBroker::pad()->set_msg_id(M2S_ColorServicesReply);
  RpcSemaphore(RpcMasterBroker::slave_semaphore_id(), RpcSemaphore::Attach).post();
  EXPECT_EQ(0, childStatus());
}

TEST_F(Channel, MasterErrorIsAnErrorInTheChild) {
  startChild([] {
    try {
      RpcSlaveBroker::send_message(S2M_Progress, nullptr, 0);
    } catch (const std::runtime_error& e) {
      return std::string(e.what()) == "Fatal error in host process\nCan't continue" ? 0 : 21;
    }
    return 20;
  });
  ASSERT_TRUE(RpcMasterBroker::send_message(M2S_Start, nullptr, 0));
  RpcMasterBroker::notify_master_error();
  EXPECT_EQ(0, childStatus(3000));
}

// Pages of [begin, begin + bytes) that this process has mapped now (the
// present bit of each page in /proc/self/pagemap); -1 when unreadable.
long presentPagesOf(const void* begin, size_t bytes) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(begin) / page;
  const size_t pages = (reinterpret_cast<std::uintptr_t>(begin) + bytes + page - 1) / page - first;
  std::vector<std::uint64_t> entries(pages);
  const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  const ssize_t got = ::pread(fd, entries.data(), pages * sizeof(std::uint64_t),
                              static_cast<off_t>(first * sizeof(std::uint64_t)));
  ::close(fd);
  if (got != static_cast<ssize_t>(pages * sizeof(std::uint64_t))) return -1;
  long n = 0;
  for (std::uint64_t e : entries) n += static_cast<long>((e >> 63) & 1);
  return n;
}

// The child maps the channel's pages on a thread of its own: the attach
// returns at once, a detach right after it and a new attach are safe, and
// the whole view becomes present without the child touching it. The child
// ends without detaching, as the program does (no thread is left unjoined).
TEST_F(Channel, ChildMapsItsViewAheadOnAThreadOfItsOwn) {
#ifndef MADV_POPULATE_WRITE
  GTEST_SKIP() << "no MADV_POPULATE_WRITE here";
#endif
  RpcMasterBroker::prefaultChannel();
  int pid = test::forkPeer([this] {
    for (int round = 0; round < 3; ++round) {
      if (!RpcSlaveBroker::initBroker(path_.c_str())) return 10;
      if (round < 2) {
        RpcSlaveBroker::doneBroker();
        if (RpcSlaveBroker::attached()) return 11;
        continue;
      }
      unsigned size = 0;
      const unsigned char* payload = RpcSlaveBroker::message_data(&size);
      const unsigned char* view = payload - RpcMsgPad::HeaderSize;
      const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
      const long pages = static_cast<long>((RpcMsgPad::MappedSize + page - 1) / page);
      const auto start = Clock::now();
      long present = presentPagesOf(view, RpcMsgPad::MappedSize);
      while (present >= 0 && present < pages && elapsedMs(start) < 5000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        present = presentPagesOf(view, RpcMsgPad::MappedSize);
      }
      if (present < 0) return 12;
      return present == pages ? 0 : 13;
    }
    return 14;
  });
  EXPECT_EQ(0, test::waitPeer(pid, 60000));
}

TEST_F(Channel, ChildRefusesAnotherVersion) {
  RpcMasterBroker::pad()->version = 5;
  int pid = test::forkPeer([this] {
    try {
      RpcSlaveBroker::initBroker(path_.c_str());
    } catch (const std::runtime_error& e) {
      return std::string(e.what()) == "Incompatible RpcDataVersion 5 [expected:4]" ? 0 : 21;
    }
    return 20;
  });
  EXPECT_EQ(0, test::waitPeer(pid, 60000));
}

TEST_F(Channel, ChildRefusesAHeaderThatClaimsMoreThanTheFile) {
  RpcMasterBroker::pad()->max_data_size = 0x800000;
  int pid = test::forkPeer([this] {
    try {
      RpcSlaveBroker::initBroker(path_.c_str());
    } catch (const protocol_error&) {
      return RpcSlaveBroker::attached() ? 22 : 0;
    }
    return 20;
  });
  EXPECT_EQ(0, test::waitPeer(pid, 60000));
}

// A hostile or broken child writes the header itself.
struct BadBlock {
  const char* name;
  int id;
  int size;
  unsigned block;
  const char* error;
};

class HostileChild : public Channel, public ::testing::WithParamInterface<BadBlock> {};

TEST_P(HostileChild, MasterRejectsTheBlock) {
  const BadBlock bad = GetParam();
  const std::string path = path_;
  int pid = test::forkPeer([path, bad] {
    MappedFile file(path.c_str());
    auto* pad = static_cast<RpcMsgPad*>(file.data());
    RpcSemaphore master(pad->master_sem_id, RpcSemaphore::Attach);
    RpcSemaphore slave(pad->slave_sem_id, RpcSemaphore::Attach);
    slave.wait();
    pad->set_msg_block(bad.block);
    pad->set_data_size(bad.size);
    pad->set_msg_id(bad.id);
    master.post();
    ::pause();
    return 0;
  });
  task_ = adoptProcessMaster(pid);
  RpcMasterBroker::set_child(task_);
  ASSERT_TRUE(RpcMasterBroker::send_message(M2S_Start, nullptr, 0));
  std::vector<unsigned char> buf(100);
  try {
    RpcMasterBroker::receive_data_block(buf.data(), buf.size());
    FAIL() << bad.name;
  } catch (const protocol_error& e) {
    EXPECT_STREQ(bad.error, e.what()) << bad.name;
  }
  if (bad.size < 0 || bad.size > static_cast<int>(RpcMsgPad::MaxDataSize)) {
    MsgRecord<8> rec;
    EXPECT_THROW(RpcMasterBroker::load_message(rec), protocol_error);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, HostileChild,
    ::testing::Values(
        BadBlock{"wrong id", S2M_Return, 10, 0, "message_code() == S2M_DataStream"},
        BadBlock{"empty block", S2M_DataStream, 0, 0, "block_size > 0"},
        BadBlock{"negative size", S2M_DataStream, -5, 0, "block_size > 0"},
        BadBlock{"block too large", S2M_DataStream, 0x400001, 0,
                 "static_cast<unsigned>(block_size) <= RpcMsgPad::MaxDataSize"},
        BadBlock{"out of order", S2M_DataStream, 10, 1, "pad()->get_msg_block() == block_number"},
        BadBlock{"more than expected", S2M_DataStream, 101, 0, "block_size <= size"}));

TEST_F(Channel, ChildRejectsABlockOutOfOrder) {
  startChild([] {
    unsigned char buf[100];
    try {
      RpcSlaveBroker::receive_data_block(buf, sizeof buf);
    } catch (const protocol_error& e) {
      return std::string(e.what()) == "bnum == block_number" ? 0 : 21;
    }
    return 20;
  });
  unsigned char bytes[10] = {};
  RpcMasterBroker::pad()->set_msg_block(1);
  EXPECT_FALSE(RpcMasterBroker::send_message(M2S_DataStream, bytes, sizeof bytes));
  EXPECT_EQ(0, childStatus());
}

struct LoadCase {
  std::uint32_t sizeWord;
  unsigned total;
  const char* error;  // null: loads
};

class SimpleMsgLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SimpleMsgLoad, ChecksTheSizeWord) {
  unsigned char buff[64] = {};
  std::memcpy(buff, &GetParam().sizeWord, 4);
  buff[8] = 0x77;
  MsgRecord<16> rec;
  if (!GetParam().error) {
    rec.load(buff, GetParam().total);
    EXPECT_EQ(0x77, rec.bytes()[8]);
    EXPECT_EQ(16u, rec.size());
    return;
  }
  try {
    rec.load(buff, GetParam().total);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(GetParam().error, e.what());
  }
  EXPECT_EQ(0, rec.bytes()[8]);  // untouched
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SimpleMsgLoad,
    ::testing::Values(LoadCase{16, 16, nullptr}, LoadCase{16, 40, nullptr},
                      LoadCase{17, 16, "SimpleMsgBase::load failed -- small buffer"},
                      LoadCase{12, 12, "SimpleMsgBase::load failed -- invalid size"},
                      LoadCase{0xFFFFFFFF, 16, "SimpleMsgBase::load failed -- small buffer"},
                      LoadCase{16, 3, "SimpleMsgBase::load failed -- small buffer"}));
