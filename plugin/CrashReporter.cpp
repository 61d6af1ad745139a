#include "plugin/CrashReporter.h"

#include "RPC/RpcLog.h"

#include <dlfcn.h>

#include <atomic>

namespace Nuvel {

namespace {
std::atomic<bool> g_reportedAbsent{false};
}

CrashReporter::CrashReporter(const std::string& applicationBundle) {
  if (!applicationBundle.empty()) {
    const std::string path = applicationBundle + "/Contents/Frameworks/libcrashreporter.so";
    library_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  if (!library_ && !g_reportedAbsent.exchange(true))
    RPC::writeDebugLog("CrashReporter: no crash reporter library, going on without one\n");
}

CrashReporter::~CrashReporter() {
  if (library_) ::dlclose(library_);
}

}  // namespace Nuvel
