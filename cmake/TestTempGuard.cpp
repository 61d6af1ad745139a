// Linked into every GoogleTest program of the tree (cmake/Corvanta.cmake
// adds it to each executable that links GoogleTest): a test program leaves
// nothing in the temporary folder, whether it runs tests or only lists them
// (ctest runs `--gtest_list_tests` before each run).
//
// Before any other static object of the program is made, the process gets a
// folder of its own, `corvanta-test-<program>-XXXXXX` in the temporary folder
// it was given (TMPDIR by the rule of platform/Places.h: /tmp when it is
// unset, empty or blank, and, said, when it is no absolute folder), and TMPDIR
// names its `tmp`: every temporary file the program and the children it
// starts make through TMPDIR (QDir::tempPath, QTemporaryFile, QTemporaryDir,
// std::filesystem::temp_directory_path, mkstemp on a path built from it)
// goes there. When the process ends, after every other static object and
// exit handler, `tmp` must be empty: what is left is named on the standard
// error, removed with the folder, and the program ends with status 1, so the
// run, or the listing of ctest's discovery, fails.
//
// A process without a runtime folder (XDG_RUNTIME_DIR unset, empty or blank,
// as in CI, or not an absolute folder, said) gets the folder's `run`, private to the user: Qt would otherwise
// make `runtime-<user>` in the temporary folder and leave it, and our
// channel would fall back on a folder in /tmp that outlives the run. What
// is left there is not counted (the tests of the channel look at their own
// runtime folder); it goes with the folder.
//
// A process started from a test program (a child, a death test run again by
// GoogleTest) finds CORVANTA_TEST_TEMP_FOLDER set and makes no folder of its
// own; a fork that calls exit() is not the process that made the folder and
// leaves it alone. A child that is killed or dies cannot remove what it made
// (its swap file `Nuvel-<pid>.swap`): the test that starts it gives it a
// temporary folder of its own and removes it (base/tests/DeathTestChildren.h
// for death tests). A process killed before it ends leaves its folder, which
// scripts/test.sh finds in the folder it gave the whole run.
#include "platform/Places.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::string programName() {
  char buffer[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "program";
  buffer[n] = '\0';
  const char* slash = std::strrchr(buffer, '/');
  return slash ? slash + 1 : buffer;
}

class TempFolderLeftEmpty {
public:
  TempFolderLeftEmpty() {
    if (std::getenv("CORVANTA_TEST_TEMP_FOLDER")) return;  // a child of a test program
    // The temporary folder by the one rule for the variables that name a
    // place (platform/Places.h): empty or blank is unset, a value that is
    // not an absolute folder gives the default, said.
    const Nuvel::Places::Place given = Nuvel::Places::place(Nuvel::Places::PlaceVariable::TempDir);
    if (given.said()) std::fprintf(stderr, "test program: %s\n", Nuvel::Places::placeNote(given).c_str());
    std::string name = given.value + "/corvanta-test-" + programName() + "-XXXXXX";
    if (!::mkdtemp(&name[0])) {
      std::fprintf(stderr, "test program: no temporary folder of its own in %s: %s\n", name.c_str(),
                   std::strerror(errno));
      std::_Exit(1);
    }
    folder_ = name;
    temp_ = folder_ + "/tmp";
    owner_ = ::getpid();
    if (::mkdir(temp_.c_str(), 0700) != 0) {
      std::fprintf(stderr, "test program: cannot make %s: %s\n", temp_.c_str(), std::strerror(errno));
      std::_Exit(1);
    }
    const Nuvel::Places::Place runtime = Nuvel::Places::place(Nuvel::Places::PlaceVariable::RuntimeDir);
    if (runtime.verdict != Nuvel::Places::PlaceVerdict::Taken) {
      const std::string run = folder_ + "/run";
      if (runtime.said())
        std::fprintf(stderr, "test program: XDG_RUNTIME_DIR=\"%s\" names no absolute folder: %s is used instead\n",
                     runtime.given.c_str(), run.c_str());
      if (::mkdir(run.c_str(), 0700) == 0) ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
    }
    ::setenv("TMPDIR", temp_.c_str(), 1);
    ::setenv("CORVANTA_TEST_TEMP_FOLDER", temp_.c_str(), 1);
  }

  ~TempFolderLeftEmpty() {
    if (folder_.empty() || ::getpid() != owner_) return;
    std::error_code error;
    bool left = false;
    for (const auto& entry : std::filesystem::directory_iterator(temp_, error)) {
      if (!left) std::fprintf(stderr, "test program: left in the temporary folder:\n");
      left = true;
      std::fprintf(stderr, "  %s\n", entry.path().filename().c_str());
    }
    std::filesystem::remove_all(folder_, error);
    if (left) {
      std::fflush(stderr);
      std::_Exit(1);
    }
  }

  TempFolderLeftEmpty(const TempFolderLeftEmpty&) = delete;
  TempFolderLeftEmpty& operator=(const TempFolderLeftEmpty&) = delete;

private:
  std::string folder_;  // the process's own
  std::string temp_;    // its tmp, which TMPDIR names
  pid_t owner_ = 0;
};

// Made first and so ended last (GCC's smallest priority for a program).
__attribute__((init_priority(101))) TempFolderLeftEmpty tempFolderLeftEmpty;

}  // namespace
