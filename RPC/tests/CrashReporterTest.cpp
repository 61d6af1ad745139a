// The crash reporter loader against the stand-in reporter libraries
// (tests/StandInReporter.cpp): loading from a bundle, the key with the logs
// folder, one release, one live instance, an absent library, a library
// without an entry point, and the home folder behind the logs folder.
#include "RPC/CrashReporter.h"
#include "RPC/tests/TempTemplate.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Nuvel::CrashReporter;

// The messages of the running test, each with its error flag. It is global because the sink is a
// plain function with no object to write to; SetUp empties it.
std::vector<std::pair<bool, std::string>> g_lines;
void capture(bool error, const char* line) { g_lines.emplace_back(error, line); }

// Restores one environment variable at the end of a test.
class EnvGuard {
public:
  // Reads the old value at once, so the guard has to be declared before the test changes the
  // variable. The value is copied because a later setenv may invalidate what getenv returned. had_
  // tells an unset variable from an empty one.
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) {
      had_ = true;
      value_ = v;
    }
  }
  ~EnvGuard() {
    if (had_)
      ::setenv(name_, value_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

private:
  // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  bool had_ = false;
  std::string value_;
};

class CrashReporterTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::string tmpl = CorvantaTest::tempTemplate("crashreportertest");
    ASSERT_NE(::mkdtemp(&tmpl[0]), nullptr);
    dir_ = tmpl;
    calls_ = dir_ + "/calls.txt";
    ::setenv("CORVANTA_TEST_REPORTER_LOG", calls_.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
    g_lines.clear();
    CrashReporter::setMessageSink(capture);
  }
  void TearDown() override {
    CrashReporter::setMessageSink(nullptr);
    ::unsetenv("CORVANTA_TEST_REPORTER_LOG");
    std::system(("rm -rf " + dir_).c_str());
  }

  // A bundle "<dir>/<name>" with an Info.plist and, when `library` is given,
  // a copy of that stand-in as its crash reporter.
  std::string makeBundle(const std::string& name, const char* library) {
    const std::string bundle = dir_ + "/" + name;
    const std::string frameworks = bundle + "/Contents/Frameworks";
    EXPECT_EQ(0, std::system(("mkdir -p '" + frameworks + "'").c_str()));
    std::ofstream(bundle + "/Contents/Info.plist")
        << "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>\n"
           "<key>CFBundleIdentifier</key><string>com.example.corvanta</string>\n"
           "<key>BreakpadProduct</key><string>Corvanta</string>\n"
           "<key>LSUIElement</key><true/>\n"
           "</dict></plist>\n";
    if (library) {
      // The macro has to be a string literal, since it is joined to "/" at compile time.
      const std::string from = std::string(CORVANTA_BIN_DIR "/") + library;
      EXPECT_EQ(0, std::system(("cp '" + from + "' '" + bundle + "/" + CrashReporter::libraryPath() + "'").c_str()));
    }
    return bundle;
  }

  // Reads the log anew at each call, so two calls give the state at two moments. A log not yet
  // written gives an empty list.
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    std::ifstream in(calls_);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // Joins the captured messages for a failure report, with E before an error and D before the
  // others.
  static std::string text() {
    std::string all;
    for (const auto& l : g_lines) all += (l.first ? "E " : "D ") + l.second;
    return all;
  }

  std::string dir_;
  std::string calls_;
};

TEST_F(CrashReporterTest, LoadsSetsTheLogsFolderAndReleasesOnce) {
  const std::string bundle = makeBundle("Corvanta.app", "corvanta-test-reporter.so");
  {
    CrashReporter reporter(bundle.c_str());
    EXPECT_TRUE(reporter.loaded());
    EXPECT_EQ(1, CrashReporter::instances());
    const std::vector<std::string> during = calls();
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(2u, during.size()) << text();
    // The information dictionary's string values, in key order.
    EXPECT_EQ("create BreakpadProduct=Corvanta CFBundleIdentifier=com.example.corvanta", during[0]);
    EXPECT_EQ("set NuvelLogsPath=" + dir_ + "/data/NUVEL/Logs", during[1]);
  }
  EXPECT_EQ(0, CrashReporter::instances());
  const std::vector<std::string> after = calls();
  ASSERT_EQ(4u, after.size());
  // The release has to come before the unload, since the function it calls lives in the library.
  EXPECT_EQ("release", after[2]);
  EXPECT_EQ("unload", after[3]);

  ASSERT_EQ(2u, g_lines.size());
  EXPECT_EQ(std::make_pair(false, "Loading breakpad from bundle: " + bundle + "\n"), g_lines[0]);
  EXPECT_EQ(std::make_pair(false, std::string("Loading breakpad: OK\n")), g_lines[1]);
}

TEST_F(CrashReporterTest, ASecondLiveObjectOnlyWarns) {
  const std::string bundle = makeBundle("Corvanta.app", "corvanta-test-reporter.so");
  {
    CrashReporter first(bundle.c_str());
    {
      CrashReporter second(bundle.c_str());
      EXPECT_FALSE(second.loaded());
      // The count is of live objects, not of loaded libraries: the second one counts although it
      // loaded nothing.
      EXPECT_EQ(2, CrashReporter::instances());
      EXPECT_EQ(std::make_pair(true, std::string("*** WARNING: attempt to create second Breakpad ***\n")),
                g_lines.back());
    }
    // The second one's end neither released nor unloaded the first's.
    EXPECT_TRUE(first.loaded());
    EXPECT_EQ(2u, calls().size());
  }
  // The first two entries are compared with themselves, so what this checks is that exactly one
  // release and one unload were added.
  EXPECT_EQ((std::vector<std::string>{calls()[0], calls()[1], "release", "unload"}), calls());
  EXPECT_EQ(0, CrashReporter::instances());

  // With every earlier object gone, a new one loads again.
  CrashReporter again(bundle.c_str());
  EXPECT_TRUE(again.loaded());
}

TEST_F(CrashReporterTest, AnAbsentLibraryFailsQuietlyAndIsNotedOnce) {
  const std::string other = makeBundle("Other.app", nullptr);
  // The note of an absent library belongs to the process, so an earlier test may have used it up.
  // Forgetting it makes this test independent of the order.
  CrashReporter::forgetNotedAbsence();
  {
    CrashReporter first(other.c_str());
    EXPECT_FALSE(first.loaded());
  }
  ASSERT_EQ(3u, g_lines.size()) << text();
  // The loader's own error text differs between systems, so the line is cut right after "Error: ",
  // which is 7 characters long.
  EXPECT_EQ(std::make_pair(false, "dlopen(" + other + "/" + CrashReporter::libraryPath() + ", RTLD_NOW). Error: "),
            std::make_pair(g_lines[1].first, g_lines[1].second.substr(0, g_lines[1].second.find("Error: ") + 7)));

  const std::string bundle = makeBundle("Empty.app", nullptr);
  g_lines.clear();
  {
    CrashReporter reporter(bundle.c_str());
    EXPECT_FALSE(reporter.loaded());
  }
  EXPECT_EQ(0, CrashReporter::instances());
  // No error line (nothing reaches the user's terminal) and no second
  // dlopen line in the process.
  EXPECT_EQ((std::vector<std::pair<bool, std::string>>{
                {false, "Loading breakpad from bundle: " + bundle + "\n"},
                {false, "Loading breakpad: FAILED\n"}}),
            g_lines);
  EXPECT_TRUE(calls().empty());
}

TEST_F(CrashReporterTest, ALibraryWithoutAnEntryPointIsNotUsed) {
  const std::string bundle = makeBundle("NoKey.app", "corvanta-test-reporter-nokey.so");
  {
    CrashReporter reporter(bundle.c_str());
    EXPECT_FALSE(reporter.loaded());
  }
  ASSERT_EQ(3u, g_lines.size()) << text();
  EXPECT_TRUE(g_lines[1].first);
  EXPECT_EQ(0u, g_lines[1].second.find("create_function: 0x")) << text();
  // "(nil)" is how glibc prints a null pointer with %p. The line thus shows that the create
  // function was found and the other one was not.
  EXPECT_NE(std::string::npos, g_lines[1].second.find("set_key_function: (nil)\n")) << text();
  EXPECT_EQ(std::make_pair(true, std::string("Loading breakpad: FAILED\n")), g_lines[2]);
  // Nothing was created, so nothing is released; the library is closed.
  EXPECT_EQ(std::vector<std::string>{"unload"}, calls());
}

TEST_F(CrashReporterTest, AnUnloadableFileIsAnError) {
  const std::string bundle = makeBundle("Broken.app", nullptr);
  // The file exists but is no library. Unlike an absent one, which is noted without the error
  // flag, this must be reported as an error.
  std::ofstream(bundle + "/" + CrashReporter::libraryPath()) << "not a shared library\n";
  CrashReporter reporter(bundle.c_str());
  EXPECT_FALSE(reporter.loaded());
  ASSERT_EQ(3u, g_lines.size()) << text();
  EXPECT_TRUE(g_lines[1].first);
  EXPECT_EQ(0u, g_lines[1].second.find("dlopen(")) << text();
}

TEST_F(CrashReporterTest, NoBundleOrTheMainBundle) {
  {
    // An empty path is not the same as null: it names no bundle, while null below asks for the
    // main one.
    CrashReporter none("");
    EXPECT_FALSE(none.loaded());
    ASSERT_FALSE(g_lines.empty());
    EXPECT_EQ("Loading breakpad: FAILED\n", g_lines.back().second);
  }
  g_lines.clear();
  {
    // The test program is in no bundle: its own folder stands for it.
    CrashReporter::forgetNotedAbsence();
    CrashReporter main(nullptr);
    EXPECT_FALSE(main.loaded());
    ASSERT_EQ(3u, g_lines.size()) << text();
    EXPECT_EQ("Loading breakpad from main bundle\n", g_lines[0].second);
    char exe[4096];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    // readlink writes no terminating zero, so the string is built from the returned length.
    // Cutting at the last slash turns /a/bin/test into /a/bin.
    std::string folder(exe, static_cast<size_t>(n));
    folder.erase(folder.rfind('/'));
    EXPECT_EQ(0u, g_lines[1].second.find("dlopen(" + folder + "/" + CrashReporter::libraryPath() + ", RTLD_NOW)"))
        << text();
  }
  EXPECT_EQ(0, CrashReporter::instances());
}

TEST_F(CrashReporterTest, TheLogsFolderFollowsTheDataHomeOrTheHomeFolder) {
  EnvGuard home("HOME");
  // Saves the folder that SetUp put there, not the value the program was started with.
  EnvGuard data("XDG_DATA_HOME");
  passwd* entry = ::getpwuid(::getuid());
  // Copied at once, because a later getpwuid call may overwrite the entry. A missing entry or
  // folder becomes an empty string, and the last row then expects an empty result too.
  const std::string databaseHome = entry && entry->pw_dir ? entry->pw_dir : "";
  struct Case {
    const char* dataHome;  // null: unset
    const char* home;      // null: unset
    std::string expected;
  };
  // An absolute data home wins, a relative one is ignored in favour of HOME, and with both unset
  // the user database gives the home folder.
  const Case cases[] = {
      {"/x/data", "/home/u", "/x/data/NUVEL/Logs"},
      {nullptr, "/home/u", "/home/u/.local/share/NUVEL/Logs"},
      {"relative/data", "/home/u", "/home/u/.local/share/NUVEL/Logs"},
      {nullptr, nullptr, databaseHome.empty() ? "" : databaseHome + "/.local/share/NUVEL/Logs"},
  };
  for (const Case& c : cases) {
    if (c.dataHome) ::setenv("XDG_DATA_HOME", c.dataHome, 1); else ::unsetenv("XDG_DATA_HOME");
    if (c.home) ::setenv("HOME", c.home, 1); else ::unsetenv("HOME");
    EXPECT_EQ(c.expected, CrashReporter::logsFolder()) << (c.dataHome ? c.dataHome : "-") << " "
                                                      << (c.home ? c.home : "-");
  }
  // A value longer than its 4096-byte buffer is not given.
  ::setenv("XDG_DATA_HOME", ("/" + std::string(5000, 'a')).c_str(), 1);
  // The value is 5001 characters long. The answer is an empty string and not a path cut short,
  // which would name a different folder.
  EXPECT_EQ("", CrashReporter::logsFolder());
}

TEST_F(CrashReporterTest, AKeyIsSetWithTheHomeFolderFromTheUserDatabase) {
  EnvGuard home("HOME");
  EnvGuard data("XDG_DATA_HOME");
  ::unsetenv("HOME");
  ::unsetenv("XDG_DATA_HOME");
  passwd* entry = ::getpwuid(::getuid());
  if (!entry || !entry->pw_dir) GTEST_SKIP() << "the user database has no home folder for this user";
  const std::string bundle = makeBundle("Corvanta.app", "corvanta-test-reporter.so");
  CrashReporter reporter(bundle.c_str());
  ASSERT_TRUE(reporter.loaded());
  ASSERT_EQ(2u, calls().size());
  // With both variables unset, the path handed to the library can only have come from the user
  // database.
  EXPECT_EQ("set NuvelLogsPath=" + std::string(entry->pw_dir) + "/.local/share/NUVEL/Logs", calls()[1]);
}

}  // namespace
