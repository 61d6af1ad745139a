#pragma once
// One System V semaphore (a set of one), private to the user.
//
// Mode Create makes a new set (IPC_CREAT|IPC_EXCL, mode 0600) with value 0
// and removes it on destruction, which wakes every waiter with an error.
// Its key is a channel key (channelSemaphoreKey: the creator's pid and a
// slot), so that a set whose channel file is gone can still be told ours
// and its creator dead (removeStaleChannels); when all four slots of the
// pid are taken the set is made with IPC_PRIVATE. Mode Attach uses an existing id (checked to belong to this user)
// and leaves the set alone; every id the kernel hands out is valid, 0 too
// (the first set of a fresh IPC namespace), and -1 is the "no set" value.
// Failures throw std::runtime_error with fixed texts.

struct semid_ds;

namespace Nuvel {
namespace RPC {

// IPC_STAT of a semaphore set; false when there is no such set for us.
bool semaphoreSetStatus(int id, struct semid_ds* status);

// The key of a channel's semaphore set: 'N' in the top byte, then the
// creator's pid (22 bits, the kernel's largest pid_max) and a slot 0..3.
int channelSemaphoreKey(long pid, int slot);
// The creator pid a channel key names; false for any other key.
bool channelSemaphorePid(int key, long* pid);

class RpcSemaphore {
public:
  enum Mode { Create = 0, Attach = 1 };

  RpcSemaphore(long id_or_name, int mode);
  ~RpcSemaphore();
  RpcSemaphore(const RpcSemaphore&) = delete;
  RpcSemaphore& operator=(const RpcSemaphore&) = delete;

  // Each throws std::runtime_error when the operation fails, channel_removed
  // (RpcError.h) when the set no longer exists; while a signal ends the
  // process (SignalCleanup.h) the thread first waits for that end.
  void wait();
  bool try_wait();
  bool timed_wait(unsigned milliseconds);
  void post();
  int get_id() const { return id_; }

private:
  int id_ = -1;
  Mode mode_;
};

}  // namespace RPC
}  // namespace Nuvel
