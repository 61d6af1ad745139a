#include "RPC/RpcLog.h"
#include "RPC/SignalCleanup.h"

#include "RPC/Bundle.h"
#include "RPC/RpcError.h"
#include "RPC/RpcProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <set>
#include <string>
#include <utility>

namespace Nuvel {
namespace Thunk {
std::atomic<char> appSym{'S'};
}

namespace RPC {
int openLogForAppend(const char* path) {
  if (!path || !*path) return -1;
  int fd;
  // O_NONBLOCK: a fifo planted at the name must not block the writer.
  do {
    fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  // Only a regular file of this user is a log (never a device or a fifo
  // planted at the name, never another user's file).
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void writeWhole(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

namespace {

// The two log paths; written by SetupLogFiles before the channel exists.
std::string g_thunkLog;
std::string g_slaveLog;
bool g_haveThunkLog = false;
bool g_haveSlaveLog = false;

// -1 unknown, 0 off, 1 on.
std::atomic<int> g_debug{-1};
std::atomic<ShowStringHandler> g_show{nullptr};

// Appends `text` unchanged to the thunk log (one open, write, close).
// Without a log the line is lost quietly, unless debug lines are asked for
// (NUVEL_RPC_LOG): then it goes to the standard error.
void appendToThunkLog(const char* text, size_t len) {
  if (!g_haveThunkLog) {
    if (debugLogEnabled()) {
      size_t ignored = std::fwrite(text, 1, len, stderr);
      (void)ignored;
    }
    return;
  }
  const int fd = openLogForAppend(g_thunkLog.c_str());
  if (fd < 0) return;  // a lost line never fails the caller
  writeWhole(fd, text, len);
  ::close(fd);
}

void writeLine(const char* format, va_list args) {
  char buffer[4096];
  int prefix = std::snprintf(buffer, sizeof buffer, "[%c]: ", Thunk::appSym.load());
  if (prefix < 0) return;
  int n = std::vsnprintf(buffer + prefix, sizeof buffer - prefix, format, args);
  if (n < 0) n = 0;
  size_t len = static_cast<size_t>(prefix) + static_cast<size_t>(n);
  if (len > sizeof buffer - 1) len = sizeof buffer - 1;  // cut a longer text
  appendToThunkLog(buffer, len);
}

void showOnStderr(const char* text) { std::fprintf(stderr, "RPC Error: %s\n", text); }

}  // namespace

bool debugLogEnabled() {
  int v = g_debug.load(std::memory_order_relaxed);
  if (v < 0) {
    v = std::getenv("NUVEL_RPC_LOG") != nullptr ? 1 : 0;
    g_debug.store(v, std::memory_order_relaxed);
  }
  return v == 1;
}

void setDebugLogEnabled(bool on) { g_debug.store(on ? 1 : 0); }

void writeDebugLog(const char* format, ...) {
  if (!debugLogEnabled()) return;
  va_list args;
  va_start(args, format);
  writeLine(format, args);
  va_end(args);
}

void writeError(const char* format, ...) {
  va_list args;
  va_start(args, format);
  writeLine(format, args);
  va_end(args);
}

void setShowStringHandler(ShowStringHandler handler) { g_show.store(handler); }

void showErrorToUser(const char* format, ...) {
  // A failure met while a signal ends the process is the signal's work
  // (its clean-up removed the channel): nothing to tell, the end is near.
  if (endingBySignal()) awaitSignalEnd();
  char buffer[4094];
  std::string version;
  try {
    version = Thunk::GetVersionInfo();
  } catch (...) {
    version = "[no version]\n";
  }
  int head = std::snprintf(buffer, sizeof buffer, "%s\n", version.c_str());
  if (head < 0) head = 0;
  if (head > static_cast<int>(sizeof buffer) - 1) head = sizeof buffer - 1;
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(buffer + head, sizeof buffer - head, format, args);
  va_end(args);
  if (n < 0) n = 0;
  size_t len = static_cast<size_t>(head) + static_cast<size_t>(n);
  if (len > sizeof buffer - 1) len = sizeof buffer - 1;

  std::string line(buffer, len);
  line += '\n';
  appendToThunkLog(line.data(), line.size());

  ShowStringHandler show = g_show.load();
  (show ? show : showOnStderr)(buffer);
}

void SetupLogFiles(const char* thunk_log, const char* app_log) {
  g_haveThunkLog = thunk_log != nullptr;
  g_thunkLog = thunk_log ? thunk_log : "";
  g_haveSlaveLog = app_log != nullptr;
  g_slaveLog = app_log ? app_log : "";
}

const char* GetThunkLogPath() { return g_haveThunkLog ? g_thunkLog.c_str() : nullptr; }
const char* GetSlaveLogPath() { return g_haveSlaveLog ? g_slaveLog.c_str() : nullptr; }

namespace {
const char kThunkPrefix[] = "NuvelRPC_";
const char kAppPrefix[] = "Nuvel_";
const char kLogExt[] = ".log";
// Numbers tried past the highest one found before giving up on a pair.
constexpr int kMaxLogAttempts = 1000;

// The run number of a log name, or false when the name takes no part.
bool logNumber(const char* name, long* number) {
  if (std::strlen(name) < 11) return false;
  const char* digits;
  if (std::strncmp(name, kAppPrefix, 6) == 0)
    digits = name + 6;
  else if (std::strncmp(name, kThunkPrefix, 9) == 0)
    digits = name + 9;
  else
    return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(digits, &end, 10);
  if (end == digits || errno == ERANGE) return false;
  if (std::strlen(end) != 4) return false;  // the extension fills four characters
  *number = v;
  return true;
}
}  // namespace

int SetupLogFilesIn(const std::string& folder) {
  g_haveThunkLog = g_haveSlaveLog = false;
  if (folder.empty()) return -1;  // no folder for logs: the writers lose their lines quietly
  CreatePath(folder.c_str());

  long run = -1;
  if (DIR* dir = ::opendir(folder.c_str())) {
    std::set<std::pair<long, std::string>> logs;
    while (struct dirent* e = ::readdir(dir)) {
      long n;
      if (logNumber(e->d_name, &n)) logs.emplace(n, e->d_name);
    }
    ::closedir(dir);
    while (logs.size() >= 50) {
      std::string name = logs.begin()->second;
      logs.erase(logs.begin());
      std::string path = folder + "/" + name;
      ::remove(path.c_str());
    }
    run = logs.empty() ? 1 : logs.rbegin()->first + 1;
  }

  // Each run owns its pair: both files are created exclusively, and a
  // number another run took meanwhile is passed over.
  char thunk[2048];
  char app[2048];
  for (int attempt = 0;; ++attempt) {
    std::snprintf(thunk, sizeof thunk, "%s/%s%ld%s", folder.c_str(), kThunkPrefix, run, kLogExt);
    std::snprintf(app, sizeof app, "%s/%s%ld%s", folder.c_str(), kAppPrefix, run, kLogExt);
    if (run < 0 || attempt == kMaxLogAttempts) break;  // an unreadable folder: paths only
    const int t = ::open(thunk, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (t >= 0) {
      ::close(t);
      const int a = ::open(app, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (a >= 0) {
        ::close(a);
        break;
      }
      const int error = errno;
      ::unlink(thunk);
      if (error != EEXIST) break;
    } else if (errno != EEXIST) {
      break;  // not writable: the writers lose their lines quietly
    }
    ++run;
  }
  g_thunkLog = thunk;
  g_slaveLog = app;
  g_haveThunkLog = g_haveSlaveLog = true;
  // Where the logs are is a developer's business: the terminal is the user's.
  if (debugLogEnabled())
    std::fprintf(stderr, "\n* * *\nThunk log: %s\nAppLog: %s\n* * *\n", g_thunkLog.c_str(),
                 g_slaveLog.c_str());
  return static_cast<int>(run);
}

void SetupLogFiles() { SetupLogFilesIn(GetLogPath()); }

void assertionFailed(const char* file, int line, const char* function, const char* condition) {
  writeError("ASSERTION FAILED: %s:%d, %s: %s\n", file, line, function, condition);
  std::terminate();
}

void protocolCheckFailed(const char* file, int line, const char* function,
                         const char* condition) {
  writeError("ASSERTION FAILED: %s:%d, %s: %s\n", file, line, function, condition);
  throw protocol_error(condition);
}

}  // namespace RPC

namespace Thunk {

std::string GetVersionInfo() {
  const RPC::Bundle* bundle = RPC::Bundle::own();
  // The plug-in writes as 'M', or as 'A' in its automation entry.
  if (appSym != 'S')
    return "[M] Product: \t" + CopyBundleInfo(bundle, "CFBundleExecutable") + "\nVersion: \t\t" +
           CopyBundleInfo(bundle, "CFBundleVersion") + "\n";
  return "[S] Product: \t" + CopyBundleInfo(RPC::Bundle::main(), "CFBundleName") +
         "\nVersion: \t\t" + CopyBundleInfo(RPC::Bundle::main(), "CFBundleVersion") + "\n";
}

std::string CurrentTime() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  ::localtime_r(&t, &tm);
  long frac = static_cast<long>(duration_cast<microseconds>(now.time_since_epoch()).count() %
                                1000000) / 100;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d.%02d.%02d - %02d:%02d:%04ld", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, frac);
  return buffer;
}

}  // namespace Thunk
}  // namespace Nuvel
