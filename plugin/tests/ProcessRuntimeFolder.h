#pragma once
// The runtime folder (XDG_RUNTIME_DIR) and data folder (XDG_DATA_HOME, where
// the logs go) of a plug-in test program: one of each for the whole process.
// The plug-in makes its channel's path once per load, in the runtime folder
// it finds first, and keeps its log files until a selector starts new ones,
// as it does in a host; folders per test would leave every test after the
// first with a channel path in a folder that is gone ("master open failed")
// and logs written nowhere, when the program runs whole.
#include "RPC/tests/TempTemplate.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace PluginTestRuntime {

inline const std::string& processFolder() {
  struct Folder {
    std::string path;
    Folder() {
      std::string tmpl = CorvantaTest::tempTemplate("plugin-process");
      if (const char* made = ::mkdtemp(&tmpl[0])) path = made;  // 0700
      ::mkdir((path + "/run").c_str(), 0700);
      ::mkdir((path + "/data").c_str(), 0700);
    }
    ~Folder() {
      if (!path.empty()) std::system(("rm -rf " + path).c_str());
    }
  };
  static const Folder folder;
  return folder.path;
}

inline std::string processRuntimeFolder() { return processFolder() + "/run"; }
inline std::string processDataFolder() { return processFolder() + "/data"; }

}  // namespace PluginTestRuntime
