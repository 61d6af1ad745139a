#include "RPC/RpcBroker.h"

#include "RPC/MappedFile.h"
#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "RPC/RpcSemaphore.h"
#include "RPC/SignalCleanup.h"

#include <sys/sem.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <future>
#include <mutex>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace Nuvel {
namespace RPC {
namespace {

using Clock = std::chrono::steady_clock;

// One end's channel items. `capacity` is the payload room that this process
// really mapped, the bound for every size read from the pad.
struct End {
  MappedFile* file = nullptr;
  RpcSemaphore* master = nullptr;  // the semaphore the master waits on
  RpcSemaphore* slave = nullptr;   // the semaphore the child waits on
  unsigned capacity = 0;
  std::string path;
  // The master's registrations for a signal's clean-up: each goes just
  // before the item it names.
  CleanupRegistration masterSet, slaveSet, channelFile;
  // Ready when the child's thread that maps the channel's pages, beside
  // its own start, has ended: waited for before the view goes. The thread
  // is detached, so that a process that ends without letting go of the
  // channel leaves no thread unjoined.
  std::future<void> prefaulted;

  ~End() { waitForPrefault(); }
  RpcMsgPad* pad() const { return file ? static_cast<RpcMsgPad*>(file->data()) : nullptr; }
  void waitForPrefault() {
    if (!prefaulted.valid()) return;
    prefaulted.wait();
    prefaulted = std::future<void>();
  }
  void release() {
    waitForPrefault();
    masterSet.reset();
    delete master;
    master = nullptr;
    slaveSet.reset();
    delete slave;
    slave = nullptr;
    channelFile.reset();
    delete file;
    file = nullptr;
    capacity = 0;
    path.clear();
  }
};

End g_slave;
End g_master;
// The host's thread tells the master that the child is gone
// (stopMaster) while the worker thread that ends the call may be letting
// the channel go (doneBroker): the two take turns under this lock, so that
// the post never meets a semaphore set or a file being deleted.
std::mutex g_masterEnd;
unsigned g_timeoutSeconds = 121;
ProcessHandle g_child = emptyProcessId;

RpcMsgPad* slavePad() {
  RpcMsgPad* p = g_slave.pad();
  if (!p) throw std::runtime_error("RpcSlaveBroker: channel not attached");
  return p;
}

RpcMsgPad* masterPad() {
  RpcMsgPad* p = g_master.pad();
  if (!p) {
    writeDebugLog("mfile_ == 0\n");
    throw std::runtime_error("RpcMasterBroker: channel not open");
  }
  return p;
}

// The current payload size, checked against what this process mapped.
unsigned checkedSize(const End& end, const RpcMsgPad* p) {
  int size = p->get_data_size();
  RPC_CHECK_MSG(size >= 0 && static_cast<unsigned>(size) <= end.capacity,
                "data_size <= RpcMsgPad::MaxDataSize");
  return static_cast<unsigned>(size);
}

bool childRunning() {
  if (g_child == emptyProcessId) return true;  // nothing to watch
  return processIsRunningMaster(g_child);
}

}  // namespace

// ---------------------------------------------------------------- child end

bool RpcSlaveBroker::initBroker(const char* name) {
  writeDebugLog("RpcSlaveBroker::initBroker(), byte order = %d\n", 1234);
  if (g_slave.file) return true;
  RPC_ASSERT(name);

  std::unique_ptr<MappedFile> file(new MappedFile(name));
  writeDebugLog("RpcSlaveBroker::initBroker(), file mapped\n");
  auto* p = static_cast<RpcMsgPad*>(file->data());
  // Read nothing else of a header whose layout we do not know.
  p->check_version();
  const unsigned mapped = file->size() - RpcMsgPad::HeaderSize;
  const unsigned announced = p->get_max_data_size();
  RPC_CHECK_MSG(announced > 0 && announced <= RpcMsgPad::MaxDataSize && announced <= mapped,
                "max_data_size <= mapped payload");

  std::unique_ptr<RpcSemaphore> master(new RpcSemaphore(p->master_sem_id, RpcSemaphore::Attach));
  std::unique_ptr<RpcSemaphore> slave(new RpcSemaphore(p->slave_sem_id, RpcSemaphore::Attach));
  writeDebugLog("RpcSlaveBroker::initBroker(), semaphores ready\n");

  unsigned pid = p->get_master_pid();
  writeDebugLog("RpcSlaveBroker::InitBroker: master pid = %d\n", static_cast<int>(pid));
  if (processIsEmpty(Glue::host_id)) {
    Glue::host_id = processFromNumberSlave(pid);
    writeDebugLog("RpcSlaveBroker::InitBroker: set host_id to pid = %d\n", static_cast<int>(pid));
  }

  // The master has made the channel's pages (or is making them): they are
  // all mapped on a thread of their own, while this process makes its
  // application object and reads its parameters, rather than one fault at
  // a time in the first transfer. Without a thread they are mapped here.
  try {
    std::promise<void> done;
    g_slave.prefaulted = done.get_future();
    std::thread([view = file.get(), done = std::move(done)]() mutable {
      view->prefault();
      done.set_value();
    }).detach();
  } catch (const std::system_error&) {
    g_slave.prefaulted = std::future<void>();
    file->prefault();
  }

  g_slave.capacity = announced;
  g_slave.path = name;
  g_slave.master = master.release();
  g_slave.slave = slave.release();
  g_slave.file = file.release();
  return true;
}

void RpcSlaveBroker::doneBroker() {
  writeDebugLog("RpcSlaveBroker::doneBroker\n");
  g_slave.release();
}

bool RpcSlaveBroker::attached() { return g_slave.file != nullptr; }
unsigned RpcSlaveBroker::timeout_seconds() { return g_timeoutSeconds; }
void RpcSlaveBroker::set_timeout_seconds(unsigned seconds) { g_timeoutSeconds = seconds; }

namespace {
// The master removed the channel while this process used it: its host is
// ending (a signal's clean-up removes the channel, then ends this process)
// or has given it up. Nothing is left to answer and nothing to tell the
// user: the process ends at once with its own clean-up, before any thread
// unwinds into work that is still running.
[[noreturn]] void slaveChannelGone() {
  writeDebugLog("### Slave: the channel was removed, ending\n");
  exitAfterCleanup(1);
}

bool slaveChannelExists() {
  struct semid_ds status {};
  return g_slave.slave && semaphoreSetStatus(g_slave.slave->get_id(), &status);
}

// The two halves of the child's send: begin names the message (after the
// check that the master has not stopped), finish posts the payload already
// in the pad and waits for the answer.
RpcMsgPad* slaveBegin(int id) {
  RpcMsgPad* p = slavePad();
  if (p->get_msg_id() == M2S_Stop) throw std::runtime_error("send_message: M2S_Stop encountered");
  RPC_ASSERT(S2M_First < id && id < S2M_Last);
  p->set_msg_id(id);
  return p;
}

bool slaveFinishOn(RpcMsgPad* p, unsigned buff_len, bool ignore_timeout) {
  p->set_data_size(static_cast<int>(buff_len));
  g_slave.master->post();
  const auto start = Clock::now();

  for (;;) {
    if (!Glue::hostIsRunning()) {
      // A host that removed its channel as it went ended by a signal.
      if (!slaveChannelExists()) slaveChannelGone();
      writeDebugLog("### Slave: host is not running anymore\n");
      // Clean up first: telling the user may itself end the process (a
      // standard error that was the dead host's pipe).
      cleanupNow();
      showErrorToUser("Slave: host is not running anymore");
      exitAfterCleanup(1);
    }
    if (g_slave.slave->timed_wait(100)) break;
    if (p->master_error()) throw std::runtime_error("Fatal error in host process\nCan't continue");
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start);
    if (waited.count() < static_cast<long>(g_timeoutSeconds)) continue;
    if (!ignore_timeout) throw std::runtime_error("RpcSlaveBroker: Timeout");
    writeDebugLog("... ignoring timeout ...\n");
  }

  int answer = p->get_msg_id();
  if (isSlaveMessage(answer)) {
    writeDebugLog("___ slave sync: yield ___\n");
    if (g_slave.slave->try_wait()) g_slave.slave->post();
    answer = p->get_msg_id();
  }
  writeDebugLog("master msg %d [%d]\n", answer, p->get_data_size());
  if (isMasterMessage(answer)) return true;
  writeDebugLog("M2S_First:%d M2S_Last:%d\n", static_cast<int>(M2S_First), static_cast<int>(M2S_Last));
  throw std::runtime_error("RpcSlaveBroker: Synchronization error");
}

bool slaveFinish(RpcMsgPad* p, unsigned buff_len, bool ignore_timeout) {
  try {
    return slaveFinishOn(p, buff_len, ignore_timeout);
  } catch (const channel_removed&) {
    slaveChannelGone();
  }
}

// Rows of `rowsize` bytes, `rowbytes` apart, seen as one packed run of
// bytes: a stream's blocks are copied straight between the pad and the
// rows, with no packed copy in between. A contiguous buffer is one row.
struct Rows {
  unsigned char* base;
  size_t rowsize;
  size_t rowbytes;

  // Bytes [at, at + n) of the packed run into `dst`.
  void gather(unsigned char* dst, size_t at, size_t n) const {
    size_t r = at / rowsize, off = at % rowsize;
    while (n) {
      const size_t k = std::min(n, rowsize - off);
      std::memcpy(dst, base + r * rowbytes + off, k);
      dst += k;
      n -= k;
      ++r;
      off = 0;
    }
  }
  // `n` bytes from `src` into bytes [at, at + n) of the packed run.
  void scatter(const unsigned char* src, size_t at, size_t n) const {
    size_t r = at / rowsize, off = at % rowsize;
    while (n) {
      const size_t k = std::min(n, rowsize - off);
      std::memcpy(base + r * rowbytes + off, src, k);
      src += k;
      n -= k;
      ++r;
      off = 0;
    }
  }
};

Rows contiguous(const void* buff, size_t size) {
  return Rows{static_cast<unsigned char*>(const_cast<void*>(buff)), size, size};
}
}  // namespace

bool RpcSlaveBroker::send_message(int id, const void* buff, unsigned buff_len, bool ignore_timeout) {
  RpcMsgPad* p = slaveBegin(id);
  if (buff || buff_len) {
    writeDebugLog("RpcSlaveBroker::send_message( %d [%p size:%d] )\n", id, buff,
                  static_cast<int>(buff_len));
    RPC_ASSERT(buff);
    RPC_ASSERT(buff_len <= RpcMsgPad::MaxDataSize);
    RPC_ASSERT_MSG(buff_len <= g_slave.capacity, "buff_len <= pad()->get_max_data_size()");
    std::memcpy(p->payload(), buff, buff_len);
  } else {
    writeDebugLog("RpcSlaveBroker::send_message( %d )\n", id);
  }
  return slaveFinish(p, buff_len, ignore_timeout);
}

bool RpcSlaveBroker::send_message(int id, const SimpleMsgBase& msg, bool ignore_timeout) {
  return send_message(id, msg.bytes(), msg.size(), ignore_timeout);
}

int RpcSlaveBroker::message_code() { return slavePad()->get_msg_id(); }
int RpcSlaveBroker::message_size() { return slavePad()->get_data_size(); }
void RpcSlaveBroker::set_message_code(int id) { slavePad()->set_msg_id(id); }

const unsigned char* RpcSlaveBroker::message_data(unsigned* size) {
  RpcMsgPad* p = slavePad();
  *size = checkedSize(g_slave, p);
  return p->payload();
}

void RpcSlaveBroker::load_message(SimpleMsgBase& msg) {
  unsigned size;
  const unsigned char* data = message_data(&size);
  msg.load(data, size);
}

int RpcSlaveBroker::max_block_size() { return static_cast<int>(slavePad()->get_max_data_size()); }
bool RpcSlaveBroker::pixel_data_swap_needed() { return slavePad()->stream_swap_needed(); }

void RpcSlaveBroker::master_awake() {
  if (g_slave.master) g_slave.master->post();
}

bool RpcSlaveBroker::slave_wait(unsigned ms) {
  if (!g_slave.slave) return false;
  try {
    return g_slave.slave->timed_wait(ms);
  } catch (const channel_removed&) {
    slaveChannelGone();
  }
}

namespace {
bool slaveSendRows(const Rows& rows, unsigned size) {
  if (size > RpcMsgPad::MaxDataStreamSize)
    throw std::runtime_error("RpcSlaveBroker: data size > RpcMsgPad::MaxDataStreamSize");
  writeDebugLog("sending data stream (size:%d)\n", static_cast<int>(size));
  if (size == 0) return true;
  RpcMsgPad* p = slavePad();
  unsigned sent = 0;
  for (unsigned block = 0; sent < size; ++block) {
    const bool first_pass = block == 0;
    RPC_CHECK_MSG(first_pass || p->get_msg_id() == M2S_ClearToSend,
                  "first_pass || message_code() == M2S_ClearToSend");
    p->set_msg_block(block);
    const unsigned n = std::min(size - sent, g_slave.capacity);
    slaveBegin(S2M_DataStream);
    writeDebugLog("RpcSlaveBroker::send_message( %d [size:%d] )\n", static_cast<int>(S2M_DataStream),
                  static_cast<int>(n));
    rows.gather(p->payload(), sent, n);
    if (!slaveFinish(p, n, false)) return false;
    sent += n;
  }
  return true;
}

bool slaveReceiveRows(const Rows& rows, unsigned size) {
  if (size > RpcMsgPad::MaxDataStreamSize)
    throw std::runtime_error("RpcSlaveBroker: data size > RpcMsgPad::MaxDataStreamSize");
  writeDebugLog("receiving data stream (size:%d)\n", static_cast<int>(size));
  RpcMsgPad* p = slavePad();
  unsigned received = 0;
  for (unsigned block_number = 0;; ++block_number) {
    // Read each header field once: the peer could change it under us.
    const int block_size = p->get_data_size();
    const unsigned bnum = p->get_msg_block();
    writeDebugLog("data stream, block # %d, block size %d\n", static_cast<int>(bnum), block_size);
    RPC_CHECK_MSG(p->get_msg_id() == M2S_DataStream, "message_code() == M2S_DataStream");
    RPC_CHECK(block_size > 0);
    RPC_CHECK(static_cast<unsigned>(block_size) <= RpcMsgPad::MaxDataSize);
    RPC_CHECK_MSG(static_cast<unsigned>(block_size) <= g_slave.capacity,
                  "block_size <= pad()->get_max_data_size()");
    RPC_CHECK(bnum == block_number);
    RPC_CHECK_MSG(static_cast<unsigned>(block_size) <= size - received, "block_size <= size");
    rows.scatter(p->payload(), received, static_cast<unsigned>(block_size));
    received += static_cast<unsigned>(block_size);
    if (received == size) return true;
    if (!RpcSlaveBroker::send_message(S2M_ClearToSend, nullptr, 0, false)) return false;
  }
}
}  // namespace

bool RpcSlaveBroker::send_data_block(const void* buff, unsigned size) {
  if (!buff) return false;
  return slaveSendRows(contiguous(buff, size), size);
}

bool RpcSlaveBroker::receive_data_block(void* buff, unsigned size) {
  if (size == 0 || !buff) return false;
  return slaveReceiveRows(contiguous(buff, size), size);
}

namespace {
// Rows of `rowsize` bytes, `rowbytes` apart, as one contiguous size; throws
// when the request is malformed.
size_t rowsTotal(unsigned rowsize, unsigned rows, size_t rowbytes, const char* tooLarge) {
  const unsigned long long size2 = static_cast<unsigned long long>(rows) * rowsize;
  RPC_CHECK_MSG(size2 < std::numeric_limits<unsigned>::max(),
                "size2 < (size_t)std::numeric_limits<unsigned>::max()");
  RPC_CHECK(rowbytes >= rowsize);
  if (size2 > RpcMsgPad::MaxDataStreamSize) throw std::runtime_error(tooLarge);
  return static_cast<size_t>(size2);
}

const char kSlaveTooLarge[] = "RpcSlaveBroker: data size > RpcMsgPad::MaxDataStreamSize";
const char kMasterTooLarge[] = "RpcMasterBroker: data size > RpcMsgPad::MaxDataStreamSize";
}  // namespace

bool RpcSlaveBroker::send_data_block(const void* buff, unsigned rowsize, unsigned rows,
                                     size_t rowbytes) {
  size_t total = rowsTotal(rowsize, rows, rowbytes, kSlaveTooLarge);
  if (rowbytes == rowsize) return send_data_block(buff, static_cast<unsigned>(total));
  if (!buff) return false;
  return slaveSendRows(Rows{static_cast<unsigned char*>(const_cast<void*>(buff)), rowsize, rowbytes},
                       static_cast<unsigned>(total));
}

bool RpcSlaveBroker::receive_data_block(void* buff, unsigned rowsize, unsigned rows,
                                        size_t rowbytes) {
  size_t total = rowsTotal(rowsize, rows, rowbytes, kSlaveTooLarge);
  if (rowbytes == rowsize) return receive_data_block(buff, static_cast<unsigned>(total));
  if (!buff || total == 0) return false;
  return slaveReceiveRows(Rows{static_cast<unsigned char*>(buff), rowsize, rowbytes},
                          static_cast<unsigned>(total));
}

// --------------------------------------------------------------- master end

const std::string& RpcMasterBroker::channel_path() {
  static const std::string path = makeChannelPath();
  return path;
}

void RpcMasterBroker::prefaultChannel() {
  if (g_master.file) g_master.file->prefault();
}

std::string RpcMasterBroker::current_path() { return g_master.path; }

bool RpcMasterBroker::initBroker() { return initBroker(channel_path()); }

bool RpcMasterBroker::initBroker(const std::string& path) {
  writeDebugLog("RpcMasterBrocker::initBroker(), byte order = %d\n", 1234);
  if (g_master.file) return true;
  // What dead masters left beside the new channel goes first.
  const std::string::size_type slash = path.rfind('/');
  if (slash != std::string::npos) removeStaleChannels(slash == 0 ? "/" : path.substr(0, slash));
  std::unique_ptr<MappedFile> file(new MappedFile(path.c_str(), RpcMsgPad::MappedSize));
  g_master.channelFile.reset(addCleanupFile(path.c_str()));
  auto* p = static_cast<RpcMsgPad*>(file->data());
  // No set yet: -1 names none (0 is a valid id).
  p->master_sem_id = -1;
  p->slave_sem_id = -1;
  p->init(static_cast<unsigned>(currentProcessNumber()));
  std::unique_ptr<RpcSemaphore> master;
  std::unique_ptr<RpcSemaphore> slave;
  try {
    master.reset(new RpcSemaphore(0, RpcSemaphore::Create));
    g_master.masterSet.reset(addCleanupSemaphore(master->get_id()));
    p->master_sem_id = master->get_id();
    slave.reset(new RpcSemaphore(0, RpcSemaphore::Create));
    g_master.slaveSet.reset(addCleanupSemaphore(slave->get_id()));
    p->slave_sem_id = slave->get_id();
    writeDebugLog("RpcMasterBroker::initBroker(), semaphore sets %d and %d\n", p->master_sem_id,
                  p->slave_sem_id);
  } catch (...) {
    g_master.masterSet.reset();
    g_master.slaveSet.reset();
    g_master.channelFile.reset();
    throw;
  }
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  std::lock_guard<std::mutex> turn(g_masterEnd);
  g_master.capacity = RpcMsgPad::MaxDataSize;
  g_master.path = path;
  g_master.master = master.release();
  g_master.slave = slave.release();
  g_master.file = file.release();
  return true;
}

void RpcMasterBroker::set_child(ProcessHandle task) { g_child = task; }

bool RpcMasterBroker::connectToChild(int entrypoint) {
  writeDebugLog("RpcMasterBroker::connectToChild() ...\n");
  MsgRecord<8> init;
  init.set<std::int32_t, 4>(entrypoint);
  bool ok = send_message(M2S_Init, init) && message_code() == S2M_Inited;
  if (ok) {
    writeDebugLog("RpcMasterBroker::connectToChild() ... OK\n");
  } else {
    writeDebugLog("RpcMasterBroker::connectToChild() ... failed\n");
    writeDebugLog("*** Received message code: %d wanted: %d \n",
                  g_master.file ? masterPad()->get_msg_id() : 0, static_cast<int>(S2M_Inited));
  }
  return ok;
}

void RpcMasterBroker::disconnectFromChild() {
  writeDebugLog("RpcMasterBroker::disconnectFromChild()...started\n");
  if (RpcMsgPad* p = g_master.pad())
    p->set_msg_id(M2S_Stop);
  else
    writeDebugLog("mfile_ == 0\n");
  if (g_master.slave) g_master.slave->post();
  writeDebugLog("RpcMasterBroker::disconnectFromChild()...finished\n");
}

void RpcMasterBroker::stopMaster() {
  writeDebugLog("Going to stop master...\n");
  std::lock_guard<std::mutex> turn(g_masterEnd);
  RpcMsgPad* p = g_master.pad();
  if (g_master.master && p) {
    p->set_msg_id(S2M_ChildGone);
    p->set_data_size(0);
    g_master.master->post();
  }
}

void RpcMasterBroker::notify_master_error() {
  writeDebugLog("RpcMasterBroker::notify_master_error()\n");
  if (RpcMsgPad* p = g_master.pad()) p->set_master_error_flag();
}

namespace {
// The two halves of the master's send, as the child's.
RpcMsgPad* masterBegin(int id) {
  RpcMsgPad* p = masterPad();
  RPC_CHECK(M2S_First < id && id < M2S_Last);
  p->set_msg_id(id);
  return p;
}

bool masterFinish(RpcMsgPad* p, unsigned buff_len) {
  p->set_data_size(static_cast<int>(buff_len));
  g_master.slave->post();

  for (;;) {
    if (!childRunning()) {
      writeDebugLog("RpcMasterBroker: child is not running anymore\n");
      return false;
    }
    if (g_master.master->timed_wait(100)) break;
  }

  int answer = p->get_msg_id();
  if (isMasterMessage(answer)) {
    writeDebugLog("___ master sync: yield ___\n");
    if (g_master.master->try_wait()) g_master.master->post();
    answer = p->get_msg_id();
  }
  writeDebugLog("slave msg %d [%d]\n", answer, p->get_data_size());
  if (isSlaveMessage(answer)) return true;
  // A child that ends on an error wakes the master without a message; give
  // it a moment to be gone before calling the turn order broken.
  for (int i = 0; i < 50 && g_child != emptyProcessId && childRunning(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!childRunning()) {
    writeDebugLog("RpcMasterBroker: child is not running anymore (disconnected from master)\n");
    return false;
  }
  throw std::runtime_error("RpcMasterBroker: Synchronization error");
}

bool masterSendRows(const Rows& rows, size_t size) {
  if (size > RpcMsgPad::MaxDataStreamSize) throw std::runtime_error(kMasterTooLarge);
  writeDebugLog("sending data stream (size:%d)\n", static_cast<int>(size));
  if (size == 0) return true;
  RpcMsgPad* p = masterPad();
  size_t sent = 0;
  for (unsigned block = 0; sent < size; ++block) {
    const bool first_pass = block == 0;
    if (!first_pass && p->get_msg_id() == S2M_ChildGone) return false;
    RPC_CHECK_MSG(first_pass || p->get_msg_id() == S2M_ClearToSend,
                  "first_pass || message_code() == S2M_ClearToSend");
    p->set_msg_block(block);
    const unsigned n = static_cast<unsigned>(std::min<size_t>(size - sent, g_master.capacity));
    writeDebugLog("data stream : block # %d size %d\n", static_cast<int>(block), static_cast<int>(n));
    masterBegin(M2S_DataStream);
    rows.gather(p->payload(), sent, n);
    if (!masterFinish(p, n)) return false;
    sent += n;
  }
  return true;
}

bool masterReceiveRows(const Rows& rows, size_t size) {
  if (size > RpcMsgPad::MaxDataStreamSize) throw std::runtime_error(kMasterTooLarge);
  writeDebugLog("receiving data stream (size:%d)\n", static_cast<int>(size));
  RpcMsgPad* p = masterPad();
  size_t received = 0;
  for (unsigned block_number = 0;; ++block_number) {
    if (p->get_msg_id() == S2M_ChildGone) return false;
    const int block_size = p->get_data_size();
    const unsigned msg_block = p->get_msg_block();
    RPC_CHECK_MSG(p->get_msg_id() == S2M_DataStream, "message_code() == S2M_DataStream");
    RPC_CHECK(block_size > 0);
    RPC_CHECK(static_cast<unsigned>(block_size) <= RpcMsgPad::MaxDataSize);
    RPC_CHECK_MSG(static_cast<unsigned>(block_size) <= g_master.capacity,
                  "block_size <= pad()->get_max_data_size()");
    RPC_CHECK_MSG(msg_block == block_number, "pad()->get_msg_block() == block_number");
    if (static_cast<size_t>(block_size) > size - received)
      showErrorToUser("receive_data_block: expected %d bytes of %d, block_size %d\n",
                      static_cast<int>(size - received), static_cast<int>(size), block_size);
    RPC_CHECK_MSG(static_cast<size_t>(block_size) <= size - received, "block_size <= size");
    rows.scatter(p->payload(), received, static_cast<unsigned>(block_size));
    received += static_cast<unsigned>(block_size);
    if (received == size) return true;
    if (!RpcMasterBroker::send_message(M2S_ClearToSend, nullptr, 0)) return false;
  }
}
}  // namespace

bool RpcMasterBroker::send_message(int id, const void* buff, unsigned buff_len) {
  RpcMsgPad* p = masterBegin(id);
  if (buff || buff_len) {
    writeDebugLog("RpcMasterBroker::send_message( %d [%p size:%d] )\n", id, buff,
                  static_cast<int>(buff_len));
    RPC_CHECK(buff);
    RPC_CHECK(buff_len <= RpcMsgPad::MaxDataSize);
    RPC_CHECK_MSG(buff_len <= g_master.capacity, "buff_len <= pad()->get_max_data_size()");
    std::memcpy(p->payload(), buff, buff_len);
  } else {
    writeDebugLog("RpcMasterBroker::send_message( %d )\n", id);
  }
  return masterFinish(p, buff_len);
}

bool RpcMasterBroker::send_message(int id, const SimpleMsgBase& msg) {
  return send_message(id, msg.bytes(), msg.size());
}

int RpcMasterBroker::message_code() { return masterPad()->get_msg_id(); }
int RpcMasterBroker::message_size() { return masterPad()->get_data_size(); }

const unsigned char* RpcMasterBroker::message_data(unsigned* size) {
  RpcMsgPad* p = masterPad();
  *size = checkedSize(g_master, p);
  return p->payload();
}

void RpcMasterBroker::load_message(SimpleMsgBase& msg) {
  unsigned size;
  const unsigned char* data = message_data(&size);
  msg.load(data, size);
}

bool RpcMasterBroker::send_data_block(const void* buff, size_t size) {
  if (!buff) return false;
  return masterSendRows(contiguous(buff, size), size);
}

bool RpcMasterBroker::receive_data_block(void* buff, size_t size) {
  if (size == 0 || !buff) return false;
  return masterReceiveRows(contiguous(buff, size), size);
}

bool RpcMasterBroker::send_data_block(const void* buff, unsigned rowsize, unsigned rows,
                                      size_t rowbytes) {
  const unsigned long long size2 = static_cast<unsigned long long>(rows) * rowsize;
  RPC_CHECK(size2 >= rows && size2 >= rowsize);
  size_t total = rowsTotal(rowsize, rows, rowbytes, kMasterTooLarge);
  if (rowbytes == rowsize) return send_data_block(buff, total);
  if (!buff) return false;
  return masterSendRows(Rows{static_cast<unsigned char*>(const_cast<void*>(buff)), rowsize, rowbytes}, total);
}

bool RpcMasterBroker::receive_data_block(void* buff, unsigned rowsize, unsigned rows,
                                         size_t rowbytes) {
  const unsigned long long size2 = static_cast<unsigned long long>(rows) * rowsize;
  RPC_CHECK(size2 >= rows && size2 >= rowsize);
  size_t total = rowsTotal(rowsize, rows, rowbytes, kMasterTooLarge);
  if (rowbytes == rowsize) return receive_data_block(buff, total);
  if (!buff || total == 0) return false;
  return masterReceiveRows(Rows{static_cast<unsigned char*>(buff), rowsize, rowbytes}, total);
}

void RpcMasterBroker::doneBroker() {
  writeDebugLog("doneBroker()\n");
  std::lock_guard<std::mutex> turn(g_masterEnd);
  g_master.release();  // removes both semaphore sets, then deletes the file
}

RpcMsgPad* RpcMasterBroker::pad() {
  RpcMsgPad* p = g_master.pad();
  if (!p) writeDebugLog("mfile_ == 0\n");
  return p;
}

int RpcMasterBroker::master_semaphore_id() { return g_master.master ? g_master.master->get_id() : -1; }
int RpcMasterBroker::slave_semaphore_id() { return g_master.slave ? g_master.slave->get_id() : -1; }

}  // namespace RPC
}  // namespace Nuvel
