#pragma once
// Fails every test whose test child (corvanta-test-child) died by a fault of
// its own: a test that starts children, in this process or through
// corvanta-host, passes only when none of them crashed, whatever the test
// itself checks. A child that a test ends on purpose (SIGKILL, SIGTERM, the
// "crash" mode's SIGKILL) is not counted: only the fault signals are
// (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS).
//
// How: when the tests start, the watch makes a fresh file in the temporary
// folder (TMPDIR, else /tmp) and names it in CORVANTA_TEST_CHILD_DEATHS,
// which every child started afterwards inherits; the child appends a line
// "PID SIGNAL" to it from its handler of those signals before it ends by the
// signal. After each test the file is read and emptied, and a line in it
// fails the test; the file is removed when the tests end. Listing the tests
// (`--gtest_list_tests`) runs none, and makes no file. Call install() once,
// before the first test (from main or a static initializer).
#include "RPC/tests/TempTemplate.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace CorvantaTest {

class ChildDeathWatch : public ::testing::EmptyTestEventListener {
public:
  static void install() {
    static bool done = false;
    if (done) return;
    done = true;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ChildDeathWatch);
  }

  void OnTestProgramStart(const ::testing::UnitTest&) override {
    std::string name = tempTemplate("corvanta-child-deaths");
    const int fd = ::mkstemp(&name[0]);
    if (fd < 0) return;
    ::close(fd);
    file_ = name;
    ::setenv("CORVANTA_TEST_CHILD_DEATHS", file_.c_str(), 1);
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    if (file_.empty()) return;
    std::ifstream in(file_);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      int pid = 0, signal = 0;
      fields >> pid >> signal;
      const char* name = ::strsignal(signal);
      ADD_FAILURE() << "the test child " << pid << " died by signal " << signal << " (" << (name ? name : "?") << ")";
    }
    in.close();
    std::ofstream(file_, std::ios::trunc).close();
  }
  void OnTestProgramEnd(const ::testing::UnitTest&) override {
    if (file_.empty()) return;
    ::unsetenv("CORVANTA_TEST_CHILD_DEATHS");
    ::unlink(file_.c_str());
    file_.clear();
  }

private:
  ChildDeathWatch() = default;
  std::string file_;
};

}  // namespace CorvantaTest
