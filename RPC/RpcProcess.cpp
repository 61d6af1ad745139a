/*
 * Launches and tracks child processes for the master, tests whether the host lives for the child,
 * and picks the log folder and channel paths. On the master side a handle is the address of a heap
 * Task, made after a launch and valid until freeProcessIdMaster(); queries on it go through
 * reap(), which collects the exit status once and caches it. On the child side a handle is the
 * bare pid, so the two kinds must not be mixed. Tasks carry no lock, so calls on one handle must
 * not overlap.
 */
#include "RPC/RpcProcess.h"

#include "RPC/RpcLog.h"
#include "platform/Places.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace Nuvel {
namespace Glue {
// Empty until set, and hostIsRunning() answers false for as long as it is.
RPC::ProcessHandle host_id = RPC::emptyProcessId;
bool hostIsRunning() { return RPC::processIsRunningSlave(host_id); }
}  // namespace Glue

namespace RPC {
namespace {

// A launched child: its pid and, once reaped, its exit status.
struct Task {
  pid_t pid;
  // Once true, pid may belong to an unrelated process and must not be signalled or waited for.
  bool reaped;
  int status;  // exit status, or 128 + signal
  int signal;  // the signal that ended it, 0 for none
};

// Dereferencing the result needs a handle from adoptProcessMaster() that has not been freed; a
// child-side handle would turn a pid into a pointer.
Task* task(const ProcessHandle& h) { return reinterpret_cast<Task*>(static_cast<uintptr_t>(h)); }

// Non-blocking reap; true when the task has ended.
bool reap(Task* t, bool block) {
  // A second waitpid() on a collected pid could fail, or reap a newer child that got the same
  // number.
  if (t->reaped) return true;
  int status = 0;
  pid_t r;
  do {
    r = ::waitpid(t->pid, &status, block ? 0 : WNOHANG);
  } while (r < 0 && errno == EINTR);
  if (r == t->pid) {
    t->reaped = true;
    // exit(3) gives status 3 and signal 0; death by SIGTERM (15) gives status 143 and signal 15.
    // Since exit(143) gives 143 too, only the signal field tells the two apart.
    t->status = WIFEXITED(status) ? WEXITSTATUS(status)
                                  : (WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1);
    t->signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
  }
  if (r < 0 && errno == ECHILD) {  // not our child any more: gone for us
    t->reaped = true;
    t->status = -1;
    t->signal = 0;
    return true;
  }
  return false;
}

}  // namespace

bool processIsRunningMaster(ProcessHandle& h) {
  if (h == emptyProcessId) return false;
  return !reap(task(h), false);
}

void killProcessMaster(ProcessHandle& h) {
  if (h == emptyProcessId) return;
  Task* t = task(h);
  // An ended child that is not yet reaped keeps its pid, so after a false reap() the signal cannot
  // reach a stranger.
  if (!reap(t, false)) ::kill(t->pid, SIGTERM);
}

int processToNumberMaster(const ProcessHandle& h) {
  return h == emptyProcessId ? 0 : static_cast<int>(task(h)->pid);
}

// The handle value is left unchanged and must not be used again. A child still running is neither
// stopped nor waited for, so its status can no longer be asked for here.
void freeProcessIdMaster(ProcessHandle& h) {
  if (h == emptyProcessId) return;
  Task* t = task(h);
  reap(t, false);
  delete t;
}

void processFromNumberMaster(std::uint64_t) {
  assertionFailed(__FILE__, __LINE__, __func__, "false");
}

int processEndSignalMaster(ProcessHandle& h) {
  if (h == emptyProcessId) return 0;
  Task* t = task(h);
  return reap(t, false) ? t->signal : 0;
}

int processExitStatusMaster(ProcessHandle& h) {
  if (h == emptyProcessId) return -1;
  Task* t = task(h);
  // A child killed by signal 9 has status 137 but yields -1 here.
  return reap(t, false) && t->signal == 0 ? t->status : -1;
}

int waitProcessMaster(ProcessHandle& h, unsigned ms) {
  if (h == emptyProcessId) return -1;
  Task* t = task(h);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!reap(t, false)) {
    // Tested after the reap, so a wait of 0 ms still polls once. The result -1 also stands for an
    // empty handle or a child whose status was lost.
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return t->status;
}

ProcessHandle adoptProcessMaster(int pid) {
  // The caller owns the Task. Its address is never 0, so it cannot be confused with
  // emptyProcessId.
  return static_cast<ProcessHandle>(reinterpret_cast<uintptr_t>(new Task{pid, false, 0, 0}));
}

ProcessHandle startProcessMaster(const char* path, int count, const char* const* arguments) {
  writeDebugLog("startProcess:%s with: %d parameters\n", path, count);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path));
  for (int i = 0; i < count; ++i) argv.push_back(const_cast<char*>(arguments[i]));
  // posix_spawn() finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  pid_t pid = 0;
  int err = ::posix_spawn(&pid, path, nullptr, nullptr, argv.data(), environ);
  // The error comes as the return value, not in errno. std::system_error derives from
  // std::runtime_error, so handlers for that catch it.
  if (err != 0)
    throw std::system_error(err, std::generic_category(), std::string("launch of ") + path);
  ProcessHandle h = adoptProcessMaster(pid);
  writeDebugLog("startProcessMaster. process:%p retainCount:%d\n", reinterpret_cast<void*>(h), 1);
  return h;
}

ProcessHandle startProcessMaster(const char* path, const char* argument) {
  writeDebugLog("startProcess:%s args:%s\n", path, argument);
  const char* args[] = {argument};
  std::vector<char*> argv = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};
  pid_t pid = 0;
  int err = ::posix_spawn(&pid, path, nullptr, nullptr, argv.data(), environ);
  (void)args;
  if (err != 0)
    throw std::system_error(err, std::generic_category(), std::string("launch of ") + path);
  ProcessHandle h = adoptProcessMaster(pid);
  writeDebugLog("startProcessMaster. process:%p retainCount:%d\n", reinterpret_cast<void*>(h), 1);
  return h;
}

std::uint64_t processToNumberSlave(const ProcessHandle& h) { return h; }
ProcessHandle processFromNumberSlave(std::uint64_t number) { return number; }

bool processIsRunningSlave(ProcessHandle& h) {
  // pid 0 (and anything that is no pid) never counts: kill(0, 0) would
  // address our own process group.
  if (h == 0 || h > static_cast<std::uint64_t>(INT32_MAX)) return false;
  // Signal 0 delivers nothing and only tests for existence; an ended process that its parent has
  // not reaped still counts as running.
  if (::kill(static_cast<pid_t>(h), 0) == 0) return true;
  // EPERM means the process exists but this user may not signal it.
  return errno == EPERM;
}

bool processIsEmpty(const ProcessHandle& h) { return h == emptyProcessId; }
int currentProcessNumber() { return static_cast<int>(::getpid()); }

void bringProcessToFrontByNumber(unsigned) {}
void bringCurrentProcessToFront() {}
long createWindow() { return 0; }
void deleteWindow(long) {}

std::string UserHomeFolder() { return Places::placePath(Places::PlaceVariable::Home); }

std::string GetLogPath() {
  const std::string data = Places::placePath(Places::PlaceVariable::DataHome);
  // Without the test, an empty data folder would give "/NUVEL/Logs" at the file system's root.
  return data.empty() ? std::string() : data + "/NUVEL/Logs";
}

void CreatePath(const char* path) {
  if (!path || !*path) return;
  std::string p(path);
  // Create each missing component, highest first; errors are ignored.
  for (size_t i = 1; i <= p.size(); ++i) {
    // Starting at 1 skips the leading slash: "/a/b" is handled as "/a" at i = 2 and "/a/b" at i =
    // 4.
    if (i == p.size() || p[i] == '/') {
      std::string part = p.substr(0, i);
      struct stat st;
      if (::stat(part.c_str(), &st) != 0) ::mkdir(part.c_str(), 0700);
    }
  }
}

namespace {
bool privateFolder(const std::string& dir) {
  struct stat st;
  // lstat() does not follow links, so a link to a folder fails the S_ISDIR test below.
  if (::lstat(dir.c_str(), &st) != 0) return false;
  // Mode 0700 passes; 0750 fails, because 0750 & 077 leaves 050.
  return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}
}  // namespace

std::string privateRuntimeFolder() {
  const std::string runtime = Places::placePath(Places::PlaceVariable::RuntimeDir);
  if (!runtime.empty() && privateFolder(runtime)) return runtime;
  std::string dir = "/tmp/nuvel-" + std::to_string(::geteuid());
  const std::string instead =
      " (XDG_RUNTIME_DIR is unset or not a private folder of this user: set it to one, such as /run/user/" +
      std::to_string(::geteuid()) + ")";
  // A folder that already exists is accepted at this point and judged by privateFolder() next,
  // just like a new one.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("no private runtime folder: cannot make " + dir + ": " + std::strerror(errno) + instead);
  if (!privateFolder(dir)) {
    // Someone else's folder, a link or one others may enter could let them
    // see or replace the channel: it is refused, and the user told why.
    struct stat st;
    std::string why;
    if (::lstat(dir.c_str(), &st) != 0) {
      why = std::strerror(errno);
    } else if (S_ISLNK(st.st_mode)) {
      why = "it is a symbolic link";
    } else if (!S_ISDIR(st.st_mode)) {
      why = "it is not a folder";
    } else if (st.st_uid != ::geteuid()) {
      why = "it belongs to user " + std::to_string(st.st_uid);
    } else {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
      why = std::string("others may use it (mode ") + mode + ")";
    }
    throw std::runtime_error("no private runtime folder: " + dir + " is refused for safety, " + why +
                             "; remove it" + instead);
  }
  return dir;
}

unsigned long ipcNamespaceId() {
  struct stat st;
  if (::stat("/proc/self/ns/ipc", &st) != 0) return 0;
  return static_cast<unsigned long>(st.st_ino);
}

// Only builds a name and creates no file. The counter separates calls within one process, the pid
// separates processes, and the random part guards against a reused pid.
std::string makeChannelPath() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  char name[112];
  // The pid and namespace fields let a later cleanup recognise the creator, so their order and
  // format must stay in step with the code that parses them.
  std::snprintf(name, sizeof name, "/nuvel-rpc-%d-%lx-%u-%08x%08x", static_cast<int>(::getpid()),
                ipcNamespaceId(), counter.fetch_add(1), rd(), rd());
  return privateRuntimeFolder() + name;
}

}  // namespace RPC
}  // namespace Nuvel
