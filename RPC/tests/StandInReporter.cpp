// A stand-in crash-reporter library for the loader's tests. Every call is
// appended as one line to the file named by CORVANTA_TEST_REPORTER_LOG:
//     create KEY=VALUE KEY=VALUE ...   (the information dictionary)
//     set KEY=VALUE
//     release
//     unload                           (the library leaves the process)
// Built without STAND_IN_NO_SET_KEY it exports all three entry points; with
// it, BreakpadSetKeyValue is missing.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int g_reporter = 0;

void record(const std::string& line) {
  const char* path = std::getenv("CORVANTA_TEST_REPORTER_LOG");
  if (!path) return;
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

__attribute__((destructor)) void unloaded() { record("unload"); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* BreakpadCreate(const char* const* info) {
  std::string line = "create";
  for (int i = 0; info && info[i] && info[i + 1]; i += 2) line += std::string(" ") + info[i] + "=" + info[i + 1];
  record(line);
  return &g_reporter;
}

#ifndef STAND_IN_NO_SET_KEY
__attribute__((visibility("default"))) void BreakpadSetKeyValue(void* reporter, const char* key, const char* value) {
  record(std::string("set ") + (reporter == &g_reporter ? "" : "[foreign handle] ") + key + "=" + value);
}
#endif

__attribute__((visibility("default"))) void BreakpadRelease(void* reporter) {
  record(reporter == &g_reporter ? "release" : "release [foreign handle]");
}

}  // extern "C"
