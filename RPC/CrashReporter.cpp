/*
 * Loads the optional reporter library from a bundle, creates a reporter with the bundle's strings
 * and gives it the logs folder. The constructor runs the whole sequence and turns each failure
 * into a line through say(), leaving the object without a reporter; the destructor undoes what was
 * reached. A process-wide count lets only the first live object load anything. The message sink
 * and the note that an absent library was already reported are shared by the process as well.
 */
#include "RPC/CrashReporter.h"

#include "RPC/Bundle.h"
#include "RPC/RpcLog.h"
#include "RPC/RpcProcess.h"
#include "platform/Places.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Nuvel {

namespace {

using CreateFunction = void* (*)(const char* const*);
using SetKeyValueFunction = void (*)(void*, const char*, const char*);
using ReleaseFunction = void (*)(void*);

// Counts the objects that stayed empty too, since the destructor subtracts one in each case.
std::atomic<int> g_instances{0};
std::atomic<bool> g_absenceReported{false};
std::atomic<CrashReporter::MessageSink> g_sink{nullptr};

void say(bool error, const char* format, ...) __attribute__((format(printf, 2, 3)));
void say(bool error, const char* format, ...) {
  char line[4096 + 256];
  va_list args;
  va_start(args, format);
  // Cuts a longer line to fit the buffer, terminator included.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // Loads the sink once, so the pointer tested is the one called even if another thread resets it
  // meanwhile.
  if (CrashReporter::MessageSink sink = g_sink.load()) {
    sink(error, line);
  } else if (error) {
    // The finished line goes through "%s" because a path in it may contain percent signs.
    RPC::writeError("%s", line);
  } else {
    RPC::writeDebugLog("%s", line);
  }
}

// The folder of the running executable.
std::string executableFolder() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  std::string path(buffer, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  // Keeps the slash for a program directly under the root: "/app" gives "/", while "/opt/x/app"
  // gives "/opt/x".
  return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool fileExists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

std::string CrashReporter::logsFolder() {
  const std::string base = Places::placePath(Places::PlaceVariable::DataHome);
  if (base.empty()) return std::string();
  // The value is made in a buffer of 4096 bytes: a longer one is not given.
  char value[4096];
  const int n = std::snprintf(value, sizeof value, "%s/NUVEL/Logs", base.c_str());
  // snprintf returns the length the full text needs, so 4096 or more means it was cut; a cut path
  // would name another folder.
  if (n < 0 || static_cast<size_t>(n) >= sizeof value) return std::string();
  return value;
}

int CrashReporter::instances() { return g_instances.load(); }

void CrashReporter::setMessageSink(MessageSink sink) { g_sink.store(sink); }

void CrashReporter::forgetNotedAbsence() { g_absenceReported.store(false); }

CrashReporter::CrashReporter(const char* bundlePath) {
  // fetch_add returns the count before the addition: the first object gets 0 + 1 = 1 and goes on,
  // the second gets 2 and stops with both handles null.
  if (g_instances.fetch_add(1) + 1 >= 2) {
    say(true, "*** WARNING: attempt to create second Breakpad ***\n");
    return;
  }

  // The bundle folder and its information dictionary.
  std::string folder;
  // Owns a bundle opened here until the constructor ends; the main bundle belongs to RPC::Bundle
  // and must not be deleted.
  std::unique_ptr<RPC::Bundle> opened;
  const RPC::Bundle* bundle = nullptr;
  if (bundlePath) {
    say(false, "Loading breakpad from bundle: %s\n", bundlePath);
    folder = bundlePath;
    if (!folder.empty()) {
      opened = RPC::Bundle::at(folder);
      bundle = opened.get();
    }
  } else {
    say(false, "Loading breakpad from main bundle\n");
    bundle = RPC::Bundle::main();
    folder = bundle ? bundle->path() : executableFolder();
  }

  // The library's path, in a buffer of 1024 bytes.
  bool absent = false;
  char path[1024];
  // An empty folder skips the formatting and gives -1, so it ends in the same error branch as a
  // path that does not fit.
  const int length = folder.empty() ? -1 : std::snprintf(path, sizeof path, "%s/%s", folder.c_str(), libraryPath());
  if (length < 0 || static_cast<size_t>(length) >= sizeof path) {
    say(true, "Loading breakpad: no path for the library in \"%s\"\n", folder.c_str());
  } else if (!(library_ = ::dlopen(path, RTLD_NOW | RTLD_LOCAL))) {
    // Read right after dlopen, because a later call of the dl functions would replace or clear the
    // text.
    const char* error = ::dlerror();
    // A library that is not there is the normal case: its line goes to the
    // debug log, once per process; any other failure is an error.
    absent = !fileExists(path);
    // The exchange runs only for an absent library, so other failures neither set the flag nor are
    // silenced by it.
    if (!absent || !g_absenceReported.exchange(true))
      say(!absent, "dlopen(%s, RTLD_NOW). Error: %s\n", path, error ? error : "unknown");
  } else {
    auto create = reinterpret_cast<CreateFunction>(::dlsym(library_, "BreakpadCreate"));
    auto setKeyValue = reinterpret_cast<SetKeyValueFunction>(::dlsym(library_, "BreakpadSetKeyValue"));
    if (!create || !setKeyValue) {
      say(true, "create_function: %p set_key_function: %p\n", reinterpret_cast<void*>(create),
          reinterpret_cast<void*>(setKeyValue));
    } else {
      // Holds borrowed pointers into the bundle's map, which stays alive and unchanged during the
      // create call. Two entries give four strings and the closing null; without a bundle there is
      // just the null.
      std::vector<const char*> info;
      if (bundle) {
        for (const auto& entry : bundle->strings()) {
          info.push_back(entry.first.c_str());
          info.push_back(entry.second.c_str());
        }
      }
      info.push_back(nullptr);
      reporter_ = create(info.data());
      const std::string logs = logsFolder();
      if (reporter_ && !logs.empty()) setKeyValue(reporter_, "NuvelLogsPath", logs.c_str());
    }
  }
  // Success and an absent library go to the debug log; other failures are error lines.
  say(!reporter_ && !absent, "Loading breakpad: %s\n", reporter_ ? "OK" : "FAILED");
}

CrashReporter::~CrashReporter() {
  g_instances.fetch_sub(1);
  if (!library_) return;
  // The release function lies in the library, so it is looked up and called before dlclose unmaps
  // its code.
  auto release = reinterpret_cast<ReleaseFunction>(::dlsym(library_, "BreakpadRelease"));
  if (release && reporter_) {
    release(reporter_);
    reporter_ = nullptr;
  }
  ::dlclose(library_);
  library_ = nullptr;
}

}  // namespace Nuvel
