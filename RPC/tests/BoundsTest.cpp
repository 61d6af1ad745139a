// The channel's sizes at their bounds, on both ends: a payload, a stream,
// a row request, the current message's size and the capacity a header
// announces, each exactly at its limit and one on either side.
#include "RPC/MappedFile.h"
#include "RPC/RpcBroker.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"

#include "TestPeer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

using namespace Nuvel::RPC;

namespace {

constexpr unsigned kBoundsMiB = 1024 * 1024;
constexpr size_t GiB = size_t(1) << 30;

const char kMasterTooLarge[] = "RpcMasterBroker: data size > RpcMsgPad::MaxDataStreamSize";
const char kSlaveTooLarge[] = "RpcSlaveBroker: data size > RpcMsgPad::MaxDataStreamSize";

// A readable run of `bytes` zero bytes that costs no memory until read.
struct ZeroPages {
  explicit ZeroPages(size_t bytes) : size(bytes) {
    data = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                  -1, 0);
  }
  ~ZeroPages() {
    if (data != MAP_FAILED) ::munmap(data, size);
  }
  void* data;
  size_t size;
};

// The text an operation fails with; "" when it returned.
template <class F>
std::string failureOf(F f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

class Bounds : public ::testing::Test {
protected:
  void SetUp() override {
    setDebugLogEnabled(false);
    path_ = test::testChannelPath();
    ASSERT_TRUE(RpcMasterBroker::initBroker(path_));
  }
  void TearDown() override {
    RpcMasterBroker::set_child(emptyProcessId);
    if (task_ != emptyProcessId) {
      killProcessMaster(task_);
      waitProcessMaster(task_, 5000);
      freeProcessIdMaster(task_);
    }
    RpcMasterBroker::doneBroker();
  }
  // A child that ends at once: the master's next send finds it gone.
  void goneChild() {
    int pid = test::forkPeer([] { return 0; });
    task_ = adoptProcessMaster(pid);
    RpcMasterBroker::set_child(task_);
    waitProcessMaster(task_, 5000);
  }
  // Runs `body` in a forked process attached to the channel (no connect
  // exchange); its result is the process's exit status.
  int inAttachedChild(const std::function<int()>& body) {
    const std::string path = path_;
    int pid = test::forkPeer([path, body] {
      Nuvel::Glue::host_id = emptyProcessId;
      if (!RpcSlaveBroker::initBroker(path.c_str())) return 10;
      return body();
    });
    return test::waitPeer(pid, 60000);
  }

  std::string path_;
  ProcessHandle task_ = emptyProcessId;
};

}  // namespace

// The size of the current message, read from the header the peer wrote,
// is taken from 0 to the payload's capacity and nothing beyond.
struct SizeWord {
  int dataSize;
  bool taken;
};

class CurrentSize : public Bounds, public ::testing::WithParamInterface<SizeWord> {};

TEST_P(CurrentSize, IsTakenOnlyInsideThePayload) {
  RpcMasterBroker::pad()->set_data_size(GetParam().dataSize);
  unsigned size = 12345;
  const std::string failure = failureOf([&] { RpcMasterBroker::message_data(&size); });
  if (GetParam().taken) {
    EXPECT_EQ("", failure);
    EXPECT_EQ(static_cast<unsigned>(GetParam().dataSize), size);
  } else {
    EXPECT_EQ("data_size <= RpcMsgPad::MaxDataSize", failure);
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, CurrentSize,
                         ::testing::Values(SizeWord{-1, false}, SizeWord{0, true}, SizeWord{1, true},
                                           SizeWord{0x3FFFFF, true}, SizeWord{0x400000, true},
                                           SizeWord{0x400001, false}));

// A stream of exactly 1 GiB is taken on the master's end, one byte more
// is refused with the limit's text before anything is sent. A taken send
// reaches the child (gone here, so false); a taken receive reaches the
// check of the current message, which is no stream.
struct StreamCase {
  size_t size;
  bool send;
  const char* failure;  // "" when it returned false
};

class MasterStreamLimit : public Bounds, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(MasterStreamLimit, RefusesOnlyBeyondOneGiB) {
  const StreamCase c = GetParam();
  ZeroPages pages(c.size);
  ASSERT_NE(MAP_FAILED, pages.data);
  goneChild();
  bool result = true;
  const std::string failure = failureOf([&] {
    result = c.send ? RpcMasterBroker::send_data_block(pages.data, c.size)
                    : RpcMasterBroker::receive_data_block(pages.data, c.size);
  });
  EXPECT_EQ(std::string(c.failure), failure);
  if (failure.empty()) {
    EXPECT_FALSE(result);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MasterStreamLimit,
    ::testing::Values(StreamCase{GiB - 1, true, ""}, StreamCase{GiB, true, ""},
                      StreamCase{GiB + 1, true, kMasterTooLarge},
                      StreamCase{GiB, false, "message_code() == S2M_DataStream"},
                      StreamCase{GiB + 1, false, kMasterTooLarge}));

// Row requests: the packed size must stay below 0xFFFFFFFF and within the
// stream limit, and a row's stride may not be shorter than the row. A
// request that passes reaches the buffer check (null here: false).
struct RowCase {
  const char* name;
  unsigned rowsize;
  unsigned rows;
  size_t rowbytes;
  const char* masterFailure;  // "" when it returned false
  const char* childFailure;
};

const RowCase kRowCases[] = {
    {"packed 0xFFFFFFFF", 65537, 65535, 65537, "size2 < (size_t)std::numeric_limits<unsigned>::max()",
     "size2 < (size_t)std::numeric_limits<unsigned>::max()"},
    {"packed 0xFFFFFFFE", 0x7FFFFFFF, 2, 0x7FFFFFFF, kMasterTooLarge, kSlaveTooLarge},
    {"packed 1 GiB + 1", 42949673, 25, 42949673, kMasterTooLarge, kSlaveTooLarge},
    {"packed 1 GiB", 0x4000, 0x10000, 0x4000, "", ""},
    {"packed 1 GiB strided", 0x4000, 0x10000, 0x4001, "", ""},
    {"stride one short", 100, 3, 99, "rowbytes >= rowsize", "rowbytes >= rowsize"},
    {"stride equal", 100, 3, 100, "", ""},
    {"stride one more", 100, 3, 101, "", ""},
    // One-byte rows: the packed size equals the row count.
    {"one byte rows", 1, 5, 1, "", ""},
    {"one byte rows strided", 1, 5, 2, "", ""},
    {"one row", 7, 1, 8, "", ""},
    // An empty side (rows of no bytes, or no rows) is a malformed request
    // to the host; the child's request just finds nothing to stream.
    {"rows of no bytes", 0, 5, 0, "size2 >= rows && size2 >= rowsize", ""},
    {"no rows", 5, 0, 5, "size2 >= rows && size2 >= rowsize", ""},
    {"nothing", 0, 0, 0, "", ""},
};

class RowRequests : public Bounds, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowRequests, MasterEnd) {
  const RowCase c = GetParam();
  for (bool send : {true, false}) {
    bool result = true;
    const std::string failure = failureOf([&] {
      result = send ? RpcMasterBroker::send_data_block(nullptr, c.rowsize, c.rows, c.rowbytes)
                    : RpcMasterBroker::receive_data_block(nullptr, c.rowsize, c.rows, c.rowbytes);
    });
    EXPECT_EQ(std::string(c.masterFailure), failure) << c.name << (send ? " send" : " receive");
    if (failure.empty()) {
      EXPECT_FALSE(result) << c.name;
    }
  }
  EXPECT_EQ(2, RpcMasterBroker::message_code()) << "nothing was sent";
}

TEST_P(RowRequests, ChildEnd) {
  const RowCase c = GetParam();
  EXPECT_EQ(0, inAttachedChild([c] {
    for (bool send : {true, false}) {
      bool result = true;
      const std::string failure = failureOf([&] {
        result = send ? RpcSlaveBroker::send_data_block(nullptr, c.rowsize, c.rows, c.rowbytes)
                      : RpcSlaveBroker::receive_data_block(nullptr, c.rowsize, c.rows, c.rowbytes);
      });
      if (failure != c.childFailure) {
        std::fprintf(stderr, "%s %s: %s\n", c.name, send ? "send" : "receive", failure.c_str());
        return 20;
      }
      if (failure.empty() && result) return 21;
    }
    return 0;
  })) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Edges, RowRequests, ::testing::ValuesIn(kRowCases),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// The child's stream limit: 1 GiB is taken (the send then waits for a
// master that declared a fatal error; the receive finds no stream), one
// byte more is refused with the child's text.
class ChildStreamLimit : public Bounds, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(ChildStreamLimit, RefusesOnlyBeyondOneGiB) {
  const StreamCase c = GetParam();
  RpcMasterBroker::notify_master_error();
  EXPECT_EQ(0, inAttachedChild([c] {
    ZeroPages pages(c.size);
    if (pages.data == MAP_FAILED) return 19;
    const std::string failure = failureOf([&] {
      c.send ? RpcSlaveBroker::send_data_block(pages.data, static_cast<unsigned>(c.size))
             : RpcSlaveBroker::receive_data_block(pages.data, static_cast<unsigned>(c.size));
    });
    if (failure != c.failure) {
      std::fprintf(stderr, "size %zu: %s\n", c.size, failure.c_str());
      return 20;
    }
    return 0;
  }));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, ChildStreamLimit,
    ::testing::Values(StreamCase{GiB, true, "Fatal error in host process\nCan't continue"},
                      StreamCase{GiB + 1, true, kSlaveTooLarge},
                      StreamCase{GiB, false, "message_code() == M2S_DataStream"},
                      StreamCase{GiB + 1, false, kSlaveTooLarge}));

// The child's payload: 4 MiB goes into the pad (the master then reads all
// of it), one byte more ends the child on its assertion.
class ChildPayload : public Bounds, public ::testing::WithParamInterface<unsigned> {};

TEST_P(ChildPayload, FitsUpToFourMiB) {
  const unsigned size = GetParam();
  const std::string path = path_;
  int pid = test::forkPeer([path, size] {
    Nuvel::Glue::host_id = emptyProcessId;
    if (!RpcSlaveBroker::initBroker(path.c_str())) return 10;
    if (!RpcSlaveBroker::slave_wait(5000)) return 11;
    std::vector<unsigned char> big(size, 0x42);
    big[size - 1] = 0x43;
    RpcSlaveBroker::send_message(S2M_Return, big.data(), size);
    return 0;
  });
  task_ = adoptProcessMaster(pid);
  RpcMasterBroker::set_child(task_);
  const bool answered = RpcMasterBroker::send_message(M2S_Void, nullptr, 0);
  if (size <= 4 * kBoundsMiB) {
    ASSERT_TRUE(answered);
    EXPECT_EQ(S2M_Return, RpcMasterBroker::message_code());
    unsigned got = 0;
    const unsigned char* data = RpcMasterBroker::message_data(&got);
    ASSERT_EQ(size, got);
    EXPECT_EQ(0x43, data[size - 1]);
    EXPECT_EQ(0x42, data[0]);
    RpcMasterBroker::disconnectFromChild();
    EXPECT_EQ(0, waitProcessMaster(task_, 20000));
  } else {
    EXPECT_FALSE(answered);
    EXPECT_EQ(128 + SIGABRT, waitProcessMaster(task_, 20000));
  }
}

INSTANTIATE_TEST_SUITE_P(Edges, ChildPayload, ::testing::Values(4 * kBoundsMiB - 1, 4 * kBoundsMiB, 4 * kBoundsMiB + 1));

// The capacity a header announces: more than one message's room or none
// at all is refused at the attach; up to 4 MiB is taken, and the child's
// stream blocks are cut at the announced size.
struct Announced {
  unsigned maxDataSize;
  bool attaches;
};

class AnnouncedCapacity : public Bounds, public ::testing::WithParamInterface<Announced> {};

TEST_P(AnnouncedCapacity, BoundsTheAttach) {
  RpcMasterBroker::pad()->max_data_size = GetParam().maxDataSize;
  const std::string path = path_;
  int status = test::waitPeer(test::forkPeer([path] {
                                Nuvel::Glue::host_id = emptyProcessId;
                                try {
                                  RpcSlaveBroker::initBroker(path.c_str());
                                } catch (const protocol_error& e) {
                                  if (std::string(e.what()) != "max_data_size <= mapped payload")
                                    return 21;
                                  return RpcSlaveBroker::attached() ? 22 : 30;
                                }
                                if (!RpcSlaveBroker::attached()) return 23;
                                return RpcSlaveBroker::max_block_size() > 0 ? 0 : 24;
                              }),
                              5000);
  EXPECT_EQ(GetParam().attaches ? 0 : 30, status);
}

INSTANTIATE_TEST_SUITE_P(Edges, AnnouncedCapacity,
                         ::testing::Values(Announced{0, false}, Announced{1, true},
                                           Announced{0x3FFFFF, true}, Announced{0x400000, true},
                                           Announced{0x400001, false}));

TEST_F(Bounds, ChildBlocksAreCutAtTheAnnouncedCapacity) {
  constexpr unsigned kCap = 4096;
  RpcMasterBroker::pad()->max_data_size = kCap;
  const std::string path = path_;
  int pid = test::forkPeer([path] {
    Nuvel::Glue::host_id = emptyProcessId;
    if (!RpcSlaveBroker::initBroker(path.c_str())) return 10;
    if (!RpcSlaveBroker::slave_wait(5000)) return 11;
    std::vector<unsigned char> data(2 * kCap + 1);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    if (!RpcSlaveBroker::send_data_block(data.data(), static_cast<unsigned>(data.size()))) return 12;
    return RpcSlaveBroker::message_code() == M2S_Stop ? 0 : 13;
  });
  task_ = adoptProcessMaster(pid);
  RpcMasterBroker::set_child(task_);
  ASSERT_TRUE(RpcMasterBroker::send_message(M2S_Void, nullptr, 0));
  ASSERT_EQ(S2M_DataStream, RpcMasterBroker::message_code());
  EXPECT_EQ(static_cast<int>(kCap), RpcMasterBroker::message_size());
  std::vector<unsigned char> back(2 * kCap + 1);
  ASSERT_TRUE(RpcMasterBroker::receive_data_block(back.data(), back.size()));
  EXPECT_EQ(2u, RpcMasterBroker::pad()->get_msg_block());
  EXPECT_EQ(1, RpcMasterBroker::message_size());
  for (size_t i = 0; i < back.size(); ++i)
    ASSERT_EQ(static_cast<unsigned char>(i * 7), back[i]) << i;
  RpcMasterBroker::disconnectFromChild();
  EXPECT_EQ(0, waitProcessMaster(task_, 20000));
}

// A payload of some bytes needs its buffer: the host refuses a message
// that names a length without one; the child stops (its end of the
// channel cannot go on). A message without bytes needs none.
TEST_F(Bounds, APayloadWithALengthNeedsItsBuffer) {
  EXPECT_EQ("buff", failureOf([] { RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 5); }));
  // The child ends on the failed assertion's abort, not by returning.
  EXPECT_EQ(128 + SIGABRT, inAttachedChild([] {
    ::testing::internal::CaptureStderr();
    RpcSlaveBroker::send_message(S2M_Inited, nullptr, 5, true);
    return 0;
  }));
}

// The semaphore sets' ids exist while the channel does, and are -1
// before and after it.
TEST(ChannelIds, SemaphoreIdsOnlyWhileTheChannelIsUp) {
  setDebugLogEnabled(false);
  EXPECT_EQ(-1, RpcMasterBroker::master_semaphore_id());
  EXPECT_EQ(-1, RpcMasterBroker::slave_semaphore_id());
  ASSERT_TRUE(RpcMasterBroker::initBroker(test::testChannelPath()));
  EXPECT_GE(RpcMasterBroker::master_semaphore_id(), 0);
  EXPECT_GE(RpcMasterBroker::slave_semaphore_id(), 0);
  EXPECT_NE(RpcMasterBroker::master_semaphore_id(), RpcMasterBroker::slave_semaphore_id());
  RpcMasterBroker::doneBroker();
  EXPECT_EQ(-1, RpcMasterBroker::master_semaphore_id());
  EXPECT_EQ(-1, RpcMasterBroker::slave_semaphore_id());
}
