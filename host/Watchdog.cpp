/*
 * Ends the child processes when no beat has come for the set time. beat() stores the time in one
 * atomic shared by the whole process, while arm() and disarm() switch the checks in run(), a
 * thread of its own. The mutex guards armed_ and stop_; fired_ is atomic, so the host can read it
 * without the lock.
 */
#include "host/Watchdog.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace CorvantaHost {
namespace {

using Clock = std::chrono::steady_clock;

// The last beat, in steady-clock ticks.
std::atomic<Clock::rep> g_lastBeat{0};

// The pids whose parent is this process, from /proc/<pid>/stat (the field
// after the command, which may itself hold spaces and parentheses).
std::vector<pid_t> childProcesses() {
  std::vector<pid_t> children;
  DIR* proc = ::opendir("/proc");
  if (!proc) return children;
  const pid_t self = ::getpid();
  while (dirent* e = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    // Only names that are wholly digits are processes.
    if (pid <= 0 || *end != '\0') continue;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
    FILE* f = std::fopen(path, "r");
    // The process may have ended since the folder was read.
    if (!f) continue;
    char line[1024];
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = '\0';
    const char* close = nullptr;
    for (const char* p = line; *p; ++p)
      if (*p == ')') close = p;
    char state = 0;
    long parent = 0;
    // Parsing starts after the last parenthesis: "42 (a) b) S 7" gives state S and parent 7.
    if (close && std::sscanf(close + 1, " %c %ld", &state, &parent) == 2 && parent == self && state != 'Z')
      children.push_back(static_cast<pid_t>(pid));
  }
  ::closedir(proc);
  return children;
}

// Those of `pids` that still run (zombies do not count).
std::vector<pid_t> stillRunning(const std::vector<pid_t>& pids) {
  std::vector<pid_t> running;
  // Listed afresh, so a pid that has ended and now belongs to a process that is no child is not
  // signalled.
  const std::vector<pid_t> now = childProcesses();
  for (pid_t pid : pids)
    if (std::find(now.begin(), now.end(), pid) != now.end()) running.push_back(pid);
  return running;
}

}  // namespace

Watchdog::Watchdog(unsigned seconds) : seconds_(seconds) {
  // thread_ is the last member, so all that run() uses exists before it starts.
  if (seconds_ > 0) thread_ = std::thread([this] { run(); });
}

Watchdog::~Watchdog() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // The lock is released by now; join() while holding it would deadlock with run().
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void Watchdog::beat() { g_lastBeat.store(Clock::now().time_since_epoch().count()); }

void Watchdog::arm() {
  // Beats before arming, or run() could measure from the previous call's last beat.
  beat();
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = true;
}

void Watchdog::disarm() {
  std::lock_guard<std::mutex> lock(mutex_);
  armed_ = false;
}

void Watchdog::run() {
  const auto limit = std::chrono::seconds(seconds_);
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    wake_.wait_for(lock, std::chrono::milliseconds(100));
    // Fires once at most, even if armed again.
    if (stop_ || !armed_ || fired_.load()) continue;
    const Clock::time_point last{Clock::duration(g_lastBeat.load())};
    if (Clock::now() - last < limit) continue;
    // Set before the children end, so the host finds it set when the failed call returns.
    fired_.store(true);
    // Lets disarm() through while endChildren() waits up to a second.
    lock.unlock();
    std::fprintf(stderr, "corvanta-host: no progress from the filter for %u seconds: ending it\n", seconds_);
    endChildren();
    lock.lock();
  }
}

void Watchdog::endChildren() {
  const std::vector<pid_t> children = childProcesses();
  for (pid_t pid : children) ::kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(1);
  while (!stillRunning(children).empty() && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (pid_t pid : stillRunning(children)) ::kill(pid, SIGKILL);
}

}  // namespace CorvantaHost
