#include "RPC/RpcSemaphore.h"

#include "RPC/RpcError.h"
#include "RPC/RpcLog.h"
#include "RPC/SignalCleanup.h"

#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <stdexcept>

namespace Nuvel {
namespace RPC {
namespace {
union semun {
  int val;
  struct semid_ds* buf;
  unsigned short* array;
};

// A failed operation on the set: while a signal ends this process (its
// clean-up has just removed the sets) the thread waits for the end first;
// a set that is gone is the channel removed; anything else is a failure.
[[noreturn]] void failed(const char* what) {
  const int error = errno;
  if (endingBySignal()) awaitSignalEnd();
  if (error == EIDRM || error == EINVAL) throw channel_removed(what);
  throw std::runtime_error(what);
}
}  // namespace

bool semaphoreSetStatus(int id, struct semid_ds* status) {
  semun arg;
  arg.buf = status;
  return id >= 0 && ::semctl(id, 0, IPC_STAT, arg) == 0;
}

namespace {
constexpr unsigned kKeyTag = 0x4Eu;  // 'N'
constexpr unsigned kPidBits = 22;
constexpr unsigned kSlots = 4;
}  // namespace

int channelSemaphoreKey(long pid, int slot) {
  const unsigned key = (kKeyTag << 24) | ((static_cast<unsigned>(pid) & ((1u << kPidBits) - 1)) << 2) |
                       (static_cast<unsigned>(slot) & (kSlots - 1));
  return static_cast<int>(key);
}

bool channelSemaphorePid(int key, long* pid) {
  const unsigned k = static_cast<unsigned>(key);
  if ((k >> 24) != kKeyTag) return false;
  *pid = static_cast<long>((k >> 2) & ((1u << kPidBits) - 1));
  return *pid > 0;
}

RpcSemaphore::RpcSemaphore(long id_or_name, int mode) : mode_(static_cast<Mode>(mode)) {
  if (mode == Attach) {
    // Every id the kernel hands out (0 included: the first set of a fresh
    // system) is valid; only a negative one names no set.
    if (id_or_name < 0 || id_or_name > 0x7fffffff) throw std::runtime_error("RpcSemaphore: attach failed");
    id_ = static_cast<int>(id_or_name);
    // The set must be a one-semaphore set of this user, closed to others.
    struct semid_ds ds {};
    if (!semaphoreSetStatus(id_, &ds) ||
        ds.sem_perm.uid != ::geteuid() || (ds.sem_perm.mode & 077) != 0 || ds.sem_nsems != 1)
      throw std::runtime_error("RpcSemaphore: attach failed");
  } else if (mode == Create) {
    RPC_CHECK(id_or_name == 0);
    const long pid = static_cast<long>(::getpid());
    id_ = -1;
    if (pid < (1L << kPidBits))
      for (int slot = 0; slot < static_cast<int>(kSlots) && id_ < 0; ++slot) {
        id_ = ::semget(static_cast<key_t>(channelSemaphoreKey(pid, slot)), 1, IPC_CREAT | IPC_EXCL | 0600);
        if (id_ < 0 && errno != EEXIST) break;
      }
    if (id_ < 0) id_ = ::semget(IPC_PRIVATE, 1, IPC_CREAT | IPC_EXCL | 0600);
    if (id_ < 0) throw std::runtime_error("RpcSemaphore: semget/create failed");
    unsigned short zero[1] = {0};
    semun arg;
    arg.array = zero;
    if (::semctl(id_, 0, SETALL, arg) != 0) {
      ::semctl(id_, 0, IPC_RMID);
      throw std::runtime_error("RpcSemaphore: SETALL failed");
    }
  } else {
    throw std::runtime_error("RpcSemaphore mode error");
  }
}

RpcSemaphore::~RpcSemaphore() {
  if (mode_ == Create && id_ >= 0) ::semctl(id_, 0, IPC_RMID);
}

void RpcSemaphore::wait() {
  struct sembuf op = {0, -1, 0};
  while (::semop(id_, &op, 1) != 0) {
    if (errno != EINTR) failed("RpcSemaphore::wait() failed");
  }
}

void RpcSemaphore::post() {
  struct sembuf op = {0, 1, 0};
  while (::semop(id_, &op, 1) != 0) {
    if (errno != EINTR) failed("RpcSemaphore::post() failed");
  }
}

bool RpcSemaphore::try_wait() {
  struct sembuf op = {0, -1, IPC_NOWAIT};
  while (::semop(id_, &op, 1) != 0) {
    if (errno == EAGAIN) return false;
    if (errno != EINTR) failed("RpcSemaphore::try_wait() failed");
  }
  return true;
}

bool RpcSemaphore::timed_wait(unsigned milliseconds) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::milliseconds(milliseconds);
  struct sembuf op = {0, -1, 0};
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - clock::now());
    if (left.count() < 0) left = std::chrono::nanoseconds(0);
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(left.count() / 1000000000);
    ts.tv_nsec = static_cast<long>(left.count() % 1000000000);
    if (::semtimedop(id_, &op, 1, &ts) == 0) return true;
    if (errno == EAGAIN) return false;
    if (errno != EINTR) failed("RpcSemaphore::wait() failed");
  }
}

}  // namespace RPC
}  // namespace Nuvel
