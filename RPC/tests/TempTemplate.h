#pragma once
// Test helper: a mkdtemp/mkstemp template in the temporary folder (TMPDIR,
// else /tmp), where the test program's own folder is and where what a test
// leaves behind is found (cmake/TestTempGuard.cpp, docs/ci.md). A test
// never names /tmp itself.
#include <cstdlib>
#include <string>

namespace CorvantaTest {

inline std::string tempTemplate(const char* stem) {
  const char* folder = std::getenv("TMPDIR");
  return (folder && *folder ? std::string(folder) : std::string("/tmp")) + "/" + stem + "-XXXXXX";
}

}  // namespace CorvantaTest
