#include "RPC/SignalCleanup.h"

#include <signal.h>
#include <time.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace Nuvel {
namespace RPC {
namespace {

enum Kind { File, Semaphore, Process };
enum State { Free = 0, Writing = 1, Ready = 2, Running = 3 };

struct Slot {
  std::atomic<int> state{Free};
  Kind kind = File;
  int value = 0;
  pid_t owner = 0;  // the registering process: a forked copy of the table is not its own
  char path[4096] = {};
};

constexpr int kSlots = 16;
Slot g_slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = 3;
struct sigaction g_previous[kSignalCount];
bool g_installed[kSignalCount] = {};
std::mutex g_scopeLock;
int g_depth = 0;
std::atomic<bool> g_ending{false};

int add(Kind kind, int value, const char* path) {
  for (int i = 0; i < kSlots; ++i) {
    int expected = Free;
    if (!g_slots[i].state.compare_exchange_strong(expected, Writing)) continue;
    g_slots[i].kind = kind;
    g_slots[i].value = value;
    g_slots[i].owner = ::getpid();
    g_slots[i].path[0] = '\0';
    if (path) {
      std::strncpy(g_slots[i].path, path, sizeof g_slots[i].path - 1);
      g_slots[i].path[sizeof g_slots[i].path - 1] = '\0';
    }
    g_slots[i].state.store(Ready);
    return i;
  }
  return -1;
}

void onSignal(int sig, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  int index = 0;
  while (index < kSignalCount && kSignals[index] != sig) ++index;
  // Said before the channel goes: the threads that find it gone then wait
  // for the end instead of reporting a broken channel.
  if (index < kSignalCount) g_ending.store(true);
  cleanupNow();
  if (index == kSignalCount) return;
  const struct sigaction& previous = g_previous[index];
  if (previous.sa_flags & SA_SIGINFO) {
    if (previous.sa_sigaction) previous.sa_sigaction(sig, info, context);
  } else if (previous.sa_handler == SIG_DFL) {
    // End as the default action would: the signal stays blocked until this
    // handler returns and is then delivered with the default action.
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);
  } else if (previous.sa_handler != SIG_IGN) {
    previous.sa_handler(sig);
  }
  errno = savedErrno;
}

bool isOurs(const struct sigaction& a) {
  return (a.sa_flags & SA_SIGINFO) && a.sa_sigaction == onSignal;
}

}  // namespace

int addCleanupFile(const char* path) {
  if (!path || !*path || std::strlen(path) >= sizeof g_slots[0].path) return -1;
  return add(File, 0, path);
}

int addCleanupSemaphore(int id) { return id < 0 ? -1 : add(Semaphore, id, nullptr); }

int addCleanupProcess(int pid) { return pid <= 0 ? -1 : add(Process, pid, nullptr); }

void removeCleanup(int slot) {
  if (slot < 0 || slot >= kSlots) return;
  int expected = Ready;
  g_slots[slot].state.compare_exchange_strong(expected, Free);
}

void cleanupNow() {
  const pid_t self = ::getpid();
  for (Slot& s : g_slots) {
    int expected = Ready;
    if (!s.state.compare_exchange_strong(expected, Running)) continue;
    if (s.owner != self) {
      // Registered by the process this one was forked from: not ours.
      s.state.store(Ready);
      continue;
    }
    switch (s.kind) {
      case File:
        ::unlink(s.path);
        break;
      case Semaphore:
        ::semctl(s.value, 0, IPC_RMID);
        break;
      case Process:
        ::kill(s.value, SIGTERM);
        break;
    }
    s.state.store(Free);
  }
}

bool endingBySignal() { return g_ending.load(); }

void awaitSignalEnd() {
  // The handler returns within microseconds and the signal then ends the
  // process; two seconds leave room for a loaded machine.
  for (int i = 0; i < 200 && g_ending.load(); ++i) {
    struct timespec step = {0, 10 * 1000 * 1000};
    ::nanosleep(&step, nullptr);
  }
}

void exitAfterCleanup(int status) {
  cleanupNow();
  ::_exit(status);
}

SignalCleanupScope::SignalCleanupScope() {
  std::lock_guard<std::mutex> lock(g_scopeLock);
  if (g_depth++ > 0) return;
  g_ending.store(false);
  for (int i = 0; i < kSignalCount; ++i) {
    g_installed[i] = false;
    struct sigaction current;
    if (::sigaction(kSignals[i], nullptr, &current) != 0) continue;
    // A signal the process ignores stays ignored.
    if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN) continue;
    g_previous[i] = current;
    struct sigaction ours;
    std::memset(&ours, 0, sizeof ours);
    ours.sa_sigaction = onSignal;
    ours.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&ours.sa_mask);
    for (int s : kSignals) sigaddset(&ours.sa_mask, s);
    g_installed[i] = ::sigaction(kSignals[i], &ours, nullptr) == 0;
  }
}

SignalCleanupScope::~SignalCleanupScope() {
  std::lock_guard<std::mutex> lock(g_scopeLock);
  if (--g_depth > 0) return;
  for (int i = 0; i < kSignalCount; ++i) {
    if (!g_installed[i]) continue;
    g_installed[i] = false;
    struct sigaction current;
    // Another handler installed after ours stays.
    if (::sigaction(kSignals[i], nullptr, &current) == 0 && isOurs(current))
      ::sigaction(kSignals[i], &g_previous[i], nullptr);
  }
}

}  // namespace RPC
}  // namespace Nuvel
