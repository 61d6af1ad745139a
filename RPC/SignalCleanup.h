#pragma once
// What this process must not leave behind when SIGINT, SIGTERM or SIGHUP ends
// it, or when it ends itself with _exit: files to unlink, System V semaphore
// sets to remove and child processes to send SIGTERM.
//
// The registry is a fixed table (no allocation), so that cleanupNow() may run
// inside a signal handler: it only calls unlink, semctl(IPC_RMID) and kill.
// Registration and removal may come from any thread; a registration holds
// its slot until removeCleanup. A full table refuses (returns -1). A process
// made by fork() inherits the table but runs only its own registrations.
//
// SignalCleanupScope installs the handler for SIGINT, SIGTERM and SIGHUP
// (each signal the process does not ignore) and restores the previous
// handlers when it goes, unless another handler replaced ours meanwhile.
// Scopes nest: the outermost installs and restores. The handler runs the
// clean-up, then passes the signal on: to the previous handler when there
// was one, else it restores the default action and raises the signal again,
// so the process ends as it would have without us. The plug-in keeps a scope
// only while a filter call runs: the host's handlers are never taken for good.
//
// Plain C++ and POSIX (the plug-in links this inside the host's process).

namespace Nuvel {
namespace RPC {

// Each returns the slot to pass to removeCleanup, or -1 (full, bad argument).
int addCleanupFile(const char* path);
int addCleanupSemaphore(int id);
int addCleanupProcess(int pid);
void removeCleanup(int slot);

// Runs the registered clean-up once per registration (async-signal-safe):
// a slot that has run is emptied.
void cleanupNow();

// Runs the clean-up and ends the process with _exit(status).
[[noreturn]] void exitAfterCleanup(int status);

// True from the moment the handler has begun its clean-up (async-signal-
// safe; cleared when the outermost scope is installed again). The clean-up
// removes the channel while other threads still run: a thread that then
// finds its channel gone is looking at the process's end, not at a failure
// to report, and calls awaitSignalEnd() first.
bool endingBySignal();

// Blocks the calling thread while the signal ends the process: returns only
// when the process is still there after two seconds (a handler before ours
// that keeps it running), so that the failure is reported after all.
void awaitSignalEnd();

class SignalCleanupScope {
public:
  SignalCleanupScope();
  ~SignalCleanupScope();
  SignalCleanupScope(const SignalCleanupScope&) = delete;
  SignalCleanupScope& operator=(const SignalCleanupScope&) = delete;
};

// Holds one registration for its lifetime.
class CleanupRegistration {
public:
  CleanupRegistration() = default;
  explicit CleanupRegistration(int slot) : slot_(slot) {}
  ~CleanupRegistration() { reset(); }
  CleanupRegistration(const CleanupRegistration&) = delete;
  CleanupRegistration& operator=(const CleanupRegistration&) = delete;
  void reset(int slot = -1) {
    if (slot_ >= 0) removeCleanup(slot_);
    slot_ = slot;
  }

private:
  int slot_ = -1;
};

}  // namespace RPC
}  // namespace Nuvel
