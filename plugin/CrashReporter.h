#pragma once
// The crash reporter for the length of one host call. The reporter library
// is optional: it is loaded by path from the application bundle
// ("Contents/Frameworks/libcrashreporter.so"); when it is absent that is
// logged once and nothing else happens.

#include <string>

namespace Nuvel {

class CrashReporter {
public:
  explicit CrashReporter(const std::string& applicationBundle);
  ~CrashReporter();
  CrashReporter(const CrashReporter&) = delete;
  CrashReporter& operator=(const CrashReporter&) = delete;
  bool loaded() const { return library_ != nullptr; }

private:
  void* library_ = nullptr;
};

}  // namespace Nuvel
