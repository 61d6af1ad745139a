/*
 * Holds the values a host call shares with the code that serves it, and finds the child
 * executable. The lookup climbs from the plug-in's own bundle to the application bundle, reads the
 * executable's name there and tries two folders for it. Paths are worked out afresh at every call,
 * so a changed environment variable counts at once, and an unknown path comes back as an empty
 * string.
 */
#include "plugin/ThunkState.h"

#include "RPC/Bundle.h"
#include "RPC/RpcLog.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace Nuvel {
namespace Thunk {

FilterRecord* filterRecord = nullptr;
std::int64_t filterData = 0;
std::int16_t filterResult = 0;
int channelMode = 0;
bool automationMode = false;
std::int32_t automationResult = 0;
int entrypointNumber = 0;
AutomationMessage* automationMessage = nullptr;
char automationCaller[256] = {};
char automationSelector[256] = {};

namespace {
std::atomic<bool> g_fatal{false};

bool isExecutableFile(const std::string& path) {
  struct stat st;
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path with its last component removed ("" when nothing is left).
std::string parentOf(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // "/usr" gives "" and not "/", so a walk upwards stops below the root.
  size_t slash = p.rfind('/');
  if (slash == std::string::npos || slash == 0) return std::string();
  return p.substr(0, slash);
}
}  // namespace

bool fatalErrorFlag() { return g_fatal.load(); }
void setFatalErrorFlag() { g_fatal.store(true); }

// The automation values and entrypointNumber keep what they had.
void resetForTests() {
  g_fatal.store(false);
  channelMode = 0;
  filterRecord = nullptr;
  filterData = 0;
  filterResult = 0;
}

const RPC::Bundle* pluginBundle() { return RPC::Bundle::own(); }

std::string applicationBundlePath() {
  const RPC::Bundle* own = pluginBundle();
  if (!own) return std::string();
  // Three steps up; a step that yields nothing ends the walk early.
  std::string path = own->path();
  // "/Apps/C.app/Contents/PlugIns/N.plugin" ends at "/Apps/C.app"; a shallow "/a/b" ends at "/a".
  for (int i = 0; i < 3; ++i) {
    std::string up = parentOf(path);
    if (up.empty()) break;
    path = up;
  }
  return path;
}

std::string childExecutablePath() {
  if (const char* over = std::getenv("CORVANTA_CHILD_EXECUTABLE")) {
    // Returned without a look at the disk; a relative or empty value is logged and the bundle
    // lookup goes on.
    if (over[0] == '/') return over;
    RPC::writeError("CORVANTA_CHILD_EXECUTABLE must be an absolute path: ignored\n");
  }
  const std::string app = applicationBundlePath();
  if (app.empty()) return std::string();
  std::string name = "Corvanta";
  if (auto bundle = RPC::Bundle::at(app)) {
    std::string value;
    // The name must stay inside the bundle's executable folder.
    if (bundle->value("CFBundleExecutable", &value) == RPC::Bundle::Lookup::String &&
        !value.empty() && value.find('/') == std::string::npos && value != "." && value != "..")
      name = value;
  }
  for (const char* folder : {"/Contents/MacOS/", "/Contents/Linux/"}) {
    std::string candidate = app + folder + name;
    if (isExecutableFile(candidate)) return candidate;
  }
  // Neither candidate is a regular file: a non-empty result does not prove that the child exists.
  return app + "/Contents/MacOS/" + name;
}

bool pluginBundleString(const char* key, std::string* value) {
  const RPC::Bundle* own = pluginBundle();
  if (!own) return false;
  return own->value(key, value) == RPC::Bundle::Lookup::String;
}

}  // namespace Thunk
}  // namespace Nuvel
