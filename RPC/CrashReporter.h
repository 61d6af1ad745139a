#pragma once
// The crash reporter loader: loads an optional crash-reporter library from a
// bundle and hands it the folder of our log files, so that a crash report can
// carry them. The same class (library RPC) serves the plug-in (one object around
// each entry call, for the application bundle it launches) and the
// application (one object around its glue loop, for its main bundle).
//
// The reporter library lies at "Contents/Frameworks/libcrashreporter.so"
// inside the bundle folder and is opened with dlopen(RTLD_NOW | RTLD_LOCAL).
// It must export, with C linkage:
//     void* BreakpadCreate(const char* const* info);
//         info: the bundle's information dictionary as a null-terminated
//         array of alternating key and value strings (UTF-8; only the
//         string values); returns the reporter handle, null on failure.
//     void BreakpadSetKeyValue(void* reporter, const char* key, const char* value);
//     void BreakpadRelease(void* reporter);
// The key "NuvelLogsPath" is set to the logs folder ($XDG_DATA_HOME, or the
// home folder's ".local/share", then "/NUVEL/Logs"); the home folder is $HOME
// or, when that is unset, the user database entry of the real user id.
//
// Only one object of a process loads the library at a time: a second one
// while the first lives only warns and stays empty. The destructor releases
// the reporter (once) and closes the library.
//
// Errors never reach the caller: no exception, nothing shown. Every step
// writes its line to the RPC log (see RpcLog.h; failures as error lines).
// A library that is simply not there is the normal case on this platform: it
// is noted in the debug log only, and its dlopen line once per process.
//
// Threading: objects are made and destroyed on one thread at a time (the
// host's calling thread, the application's main thread).

#include <string>

namespace Nuvel {

class CrashReporter {
public:
  // bundlePath: the bundle folder; null means the main bundle of the process
  // (the bundle holding the executable, or the executable's folder when it is
  // in none). An empty path names no bundle: nothing is loaded.
  explicit CrashReporter(const char* bundlePath);
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;

  // Whether this object holds a reporter handle.
  bool loaded() const { return reporter_ != nullptr; }

  // Live objects of the process.
  static int instances();

  // Where the lines go: by default the RPC log. `error` marks failure lines.
  // Null restores the default. For tests.
  using MessageSink = void (*)(bool error, const char* line);
  static void setMessageSink(MessageSink sink);
  // Lets the next absent library's dlopen line be written again. For tests.
  static void forgetNotedAbsence();

  // The library's path relative to a bundle folder.
  static const char* libraryPath() { return "Contents/Frameworks/libcrashreporter.so"; }
  // The value given under "NuvelLogsPath"; empty when no home folder is known.
  static std::string logsFolder();

private:
  void* reporter_ = nullptr;
  void* library_ = nullptr;
};

}  // namespace Nuvel
