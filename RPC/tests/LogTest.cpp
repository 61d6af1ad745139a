/*
 * Exercises the log files, the text and code helpers, the bundle information reader and the time
 * stamp. The log paths, the debug switch and appSym outlive a single test, so the fixture sets or
 * resets them around each of its tests and gives each one a temporary folder of its own. A typical
 * test points the logger at that folder, writes lines, then reads the file back and compares it
 * byte for byte. Tests outside the fixture must put back the shared state they change themselves.
 */
#include "RPC/Bundle.h"
#include "RPC/RpcLog.h"
#include "RPC/TextUtil.h"

#include "TestPeer.h"
#include "RPC/tests/TempTemplate.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Nuvel::RPC;

namespace {

std::string makeTempDir() {
  // mkdtemp overwrites the end of the template in place, so it needs a writable string rather than
  // a literal.
  std::string tmpl = CorvantaTest::tempTemplate("rpc-log-test");
  const char* d = ::mkdtemp(&tmpl[0]);
  return d ? d : "";
}

// A missing file reads as "", the same as an empty one, so a test that expects "" can't tell the
// two apart.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The single byte "x" serves as a marker: a test that finds it unchanged knows that nothing was
// appended to the file or written over it.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

std::set<std::string> listDir(const std::string& dir) {
  std::set<std::string> names;
  // A folder that can't be opened gives an empty set rather than a failure. Names starting with a
  // dot are left out, so the counts in the tests cover visible files.
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.insert(e->d_name);
    ::closedir(d);
  }
  return names;
}

// Gives each test a fresh folder, and the side symbol 'S' that the expected "[S]: " prefixes rely
// on.
class LogFixture : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = makeTempDir();
    ASSERT_FALSE(dir_.empty());
    Nuvel::Thunk::appSym = 'S';
  }
  void TearDown() override {
    // The paths are cleared before the folder goes, so that a later test can't log to a path
    // inside a deleted folder.
    SetupLogFiles(nullptr, nullptr);
    setDebugLogEnabled(false);
    std::string cmd = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(0, std::system(cmd.c_str()));
  }
  std::string dir_;
};

}  // namespace

struct CodeCase {
  unsigned code;
  const char* text;
};

class CodeAsString : public ::testing::TestWithParam<CodeCase> {};

// Runs each row both ways, so a row must have a text form that leads back to exactly the same
// number.
TEST_P(CodeAsString, WritesAndReadsBack) {
  EXPECT_EQ(GetParam().text, code_as_string(GetParam().code));
  EXPECT_EQ(GetParam().code, code_from_string(GetParam().text));
}

// The text takes the bytes from the highest down: 0x54, 0x45, 0x58, 0x54 spell "TEXT". One byte
// outside printable ASCII, such as the 0x80 in 0x41424380 or the 0x1F in 0x1F414243, turns the
// whole code into eight hex digits. The space, 0x20, is the lowest printable byte and still counts
// as text.
INSTANTIATE_TEST_SUITE_P(Codes, CodeAsString,
                         ::testing::Values(CodeCase{0x54455854u, "TEXT"}, CodeCase{1u, "0x00000001"},
                                           CodeCase{0x6C6F6E67u, "long"},
                                           CodeCase{0x41424380u, "0x41424380"},
                                           CodeCase{0x1F414243u, "0x1F414243"},
                                           CodeCase{0x20202020u, "    "}));

TEST(TextUtil, CodeFromStringForms) {
  EXPECT_EQ(31u, code_from_string("0x1F"));
  // Zero is the answer for text that is no code: a prefix without digits, digits that aren't hex,
  // or plain text that isn't four characters long.
  EXPECT_EQ(0u, code_from_string("0x"));
  EXPECT_EQ(0u, code_from_string("0xZZ"));
  EXPECT_EQ(0u, code_from_string("abc"));
  EXPECT_EQ(0u, code_from_string(""));
}

TEST(TextUtil, UnsignedConstant) {
  EXPECT_EQ("'TEXT'", unsigned_constant(0x54455854u));
  EXPECT_EQ("0x7", unsigned_constant(7u));
  EXPECT_EQ("0xFFFFFFFF", unsigned_constant(0xFFFFFFFFu));
  // Eleven bytes hold the longest form, "0xFFFFFFFF", with its closing zero. The quoted form
  // 'TEXT' takes six characters, so its zero lands at index 6.
  char out[11];
  unsigned_constant(out, 0x54455854u);
  EXPECT_EQ(0, out[6]);
}

TEST(TextUtil, MemoryAsHex) {
  unsigned char bytes[200];
  for (int i = 0; i < 200; ++i) bytes[i] = static_cast<unsigned char>(i);
  std::string all = memory_as_hex(bytes, 200, 300);
  // At most 128 bytes are shown, even though 200 are given and the limit passed is 300. Each byte
  // takes two digits, with a space between neighbours: 128 * 3 - 1 = 383 characters.
  EXPECT_EQ(128u * 3 - 1, all.size());
  EXPECT_EQ("00 01 02", memory_as_hex(bytes, 3, 10));
  EXPECT_EQ("00 01", memory_as_hex(bytes, 3, 2));
  EXPECT_EQ("", memory_as_hex(bytes, 0, 10));
  unsigned char ab[] = {0xAB, 0x0F};
  EXPECT_EQ("AB 0F", memory_as_hex(ab, 2, 2));
}

TEST(TextUtil, CopyStr255) {
  // src is a length byte followed by up to 255 characters. dst is larger than the 256 bytes a full
  // string needs, so that the 0xEE filling behind the copy can show whether the copy ran over.
  unsigned char src[256];
  unsigned char dst[258];
  // 3 characters: 4 bytes and a zero fifth.
  std::memset(dst, 0xEE, sizeof dst);
  src[0] = 3;
  std::memcpy(src + 1, "abc", 3);
  copyStr255(dst, src);
  EXPECT_EQ(0, std::memcmp(dst, src, 4));
  EXPECT_EQ(0, dst[4]);
  // The byte after the added zero must keep its filling: the copy goes by the length byte and
  // doesn't move the full 256 bytes.
  EXPECT_EQ(0xEE, dst[5]);
  // 255 characters: 256 bytes and nothing more.
  std::memset(dst, 0xEE, sizeof dst);
  src[0] = 255;
  std::memset(src + 1, 'x', 255);
  copyStr255(dst, src);
  EXPECT_EQ(0, std::memcmp(dst, src, 256));
  // At full length there is no room for the added zero, so a destination of exactly 256 bytes is
  // enough.
  EXPECT_EQ(0xEE, dst[256]);
}

TEST_F(LogFixture, ErrorLinesAlwaysDebugLinesOnlyWhenSwitchedOn) {
  std::string log = dir_ + "/NuvelRPC_1.log";
  SetupLogFiles(log.c_str(), (dir_ + "/Nuvel_1.log").c_str());
  setDebugLogEnabled(false);
  writeDebugLog("hidden %d\n", 1);
  writeError("shown %d%%\n", 2);
  // Changing the symbol between two writes shows that the prefix is chosen for each line, not once
  // when the log is set up.
  Nuvel::Thunk::appSym = 'M';
  // The text goes in as an argument, so its own "%d" must reach the file unformatted.
  writeError("%s\n", "100% literal %d");
  setDebugLogEnabled(true);
  writeDebugLog("debug\n");
  EXPECT_EQ("[S]: shown 2%\n[M]: 100% literal %d\n[M]: debug\n", readFile(log));
}

TEST_F(LogFixture, LongLinesAreCut) {
  std::string log = dir_ + "/NuvelRPC_1.log";
  SetupLogFiles(log.c_str(), nullptr);
  std::string big(10000, 'a');
  writeError("%s", big.c_str());
  // 4095 is the size of the whole file, so whatever prefix the line carries counts towards the
  // limit too.
  EXPECT_EQ(4095u, readFile(log).size());
}

// The standard error is the user's: a line with no log to go to is lost
// quietly, and reaches the standard error only when debug lines are asked for.
TEST_F(LogFixture, WithoutPathALineIsLostQuietlyUnlessDebugLinesAreAsked) {
  SetupLogFiles(nullptr, nullptr);
  ::testing::internal::CaptureStderr();
  writeError("lost line\n");
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  setDebugLogEnabled(true);
  ::testing::internal::CaptureStderr();
  writeError("shown line\n");
  std::string err = ::testing::internal::GetCapturedStderr();
  setDebugLogEnabled(false);
  EXPECT_EQ("[S]: shown line\n", err);
}

TEST_F(LogFixture, ShowErrorToUserLogsVersionAndHandsTextToPresenter) {
  std::string log = dir_ + "/NuvelRPC_1.log";
  SetupLogFiles(log.c_str(), nullptr);
  // Static, so that the handler below can use it without a capture.
  static std::string shown;
  setShowStringHandler([](const char* text) { shown = text; });
  showErrorToUser("Not implemented: %s", "glueX");
  // The handler is removed before the checks, so later errors in this process no longer write to
  // this test's string.
  setShowStringHandler(nullptr);
  EXPECT_NE(std::string::npos, shown.find("[S] Product: \t"));
  // "Not implemented: glueX" is 22 characters long, so this compares the end of the text, after
  // the version header.
  EXPECT_EQ("Not implemented: glueX", shown.substr(shown.size() - 22));
  EXPECT_EQ(shown + "\n", readFile(log));
}

// The header names the application in the child and the plug-in in the
// plug-in, its automation entry ('A') included.
TEST_F(LogFixture, VersionHeaderNamesTheWritingSide) {
  struct Row {
    char sym;
    const char* header;
  } const rows[] = {{'S', "[S] Product: \t"}, {'M', "[M] Product: \t"}, {'A', "[M] Product: \t"}};
  for (const Row& row : rows) {
    Nuvel::Thunk::appSym = row.sym;
    const std::string info = Nuvel::Thunk::GetVersionInfo();
    // Position 0 is required: the header has to open the text, not merely occur in it.
    EXPECT_EQ(0u, info.find(row.header)) << row.sym << ": " << info;
    EXPECT_NE(std::string::npos, info.find("\nVersion: \t\t")) << row.sym;
  }
  // Tests outside the fixture don't set the symbol, so the loop's last value, 'A', must not
  // remain.
  Nuvel::Thunk::appSym = 'S';
}

TEST_F(LogFixture, RotationKeepsFortyNineAndNumbersTheNextRun) {
  for (int i = 1; i <= 30; ++i) {
    touch(dir_ + "/NuvelRPC_" + std::to_string(i) + ".log");
    touch(dir_ + "/Nuvel_" + std::to_string(i) + ".log");
  }
  ::testing::internal::CaptureStderr();
  // Thirty pairs make 60 files. Keeping 49 removes 11: both files of runs 1 to 5, then one of run
  // 6. The highest number found is 30, so the new run is 31.
  EXPECT_EQ(31, SetupLogFilesIn(dir_));
  std::string err = ::testing::internal::GetCapturedStderr();
  // Where the logs are is not the user's business.
  EXPECT_EQ("", err);
  auto left = listDir(dir_);
  // 49 old files and the new run's pair, made at once.
  EXPECT_EQ(51u, left.size());
  EXPECT_EQ(1u, left.count("NuvelRPC_31.log"));
  EXPECT_EQ(1u, left.count("Nuvel_31.log"));
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(0u, left.count("NuvelRPC_" + std::to_string(i) + ".log"));
    EXPECT_EQ(0u, left.count("Nuvel_" + std::to_string(i) + ".log"));
  }
  // The eleventh removal splits a pair: within one run the NuvelRPC file goes before the Nuvel
  // file.
  EXPECT_EQ(0u, left.count("NuvelRPC_6.log"));
  EXPECT_EQ(1u, left.count("Nuvel_6.log"));
  EXPECT_EQ(dir_ + "/NuvelRPC_31.log", GetThunkLogPath());
  EXPECT_EQ(dir_ + "/Nuvel_31.log", GetSlaveLogPath());
}

TEST_F(LogFixture, WithDebugLinesAskedTheNewLogsAreNamedOnStderr) {
  // The counterpart of the silent rotation test: the same setup call names both paths once debug
  // lines are on. TearDown switches them off again.
  setDebugLogEnabled(true);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(1, SetupLogFilesIn(dir_));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, err.find("Thunk log: " + dir_ + "/NuvelRPC_1.log"));
  EXPECT_NE(std::string::npos, err.find("AppLog: " + dir_ + "/Nuvel_1.log"));
}

// One file already in the folder, and the run number that the setup must choose because of it.
struct RotationCase {
  const char* file;
  int next;
};
class LogNames : public ::testing::TestWithParam<RotationCase> {};

// Runs without the fixture, so it makes and removes its own folder and clears the log paths
// itself.
TEST_P(LogNames, OnlyNumberedNamesCount) {
  std::string dir = makeTempDir();
  touch(dir + "/" + GetParam().file);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(GetParam().next, SetupLogFilesIn(dir));
  ::testing::internal::GetCapturedStderr();
  SetupLogFiles(nullptr, nullptr);
  std::string cmd = "rm -rf '" + dir + "'";
  ASSERT_EQ(0, std::system(cmd.c_str()));
}

// A name that counts gives its number plus one, so 12 leads to 13; a name that doesn't leaves the
// folder as good as empty and the run at 1. The ending may be .txt as well as .log, but nothing
// may follow it.
INSTANTIATE_TEST_SUITE_P(Names, LogNames,
                         ::testing::Values(RotationCase{"Nuvel_7.txt", 8},
                                           RotationCase{"Nuvel_7.log.bak", 1},
                                           RotationCase{"Nuvel_ab.log", 1},
                                           RotationCase{"NuvelRPC_12.log", 13},
                                           RotationCase{"other_12.log", 1},
                                           // A number past the range of a long is no number.
                                           RotationCase{"Nuvel_99999999999999999999.log", 1},
                                           RotationCase{"NuvelRPC_99999999999999999999.log", 1}));

TEST_F(LogFixture, EmptyFolderStartsAtOneAndMissingFolderIsCreated) {
  ::testing::internal::CaptureStderr();
  // Neither "a" nor "b" exists yet, so the setup has to make the parent as well.
  EXPECT_EQ(1, SetupLogFilesIn(dir_ + "/a/b"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dir_ + "/a/b/NuvelRPC_1.log", GetThunkLogPath());
}

TEST_F(LogFixture, UnreadableFolderGivesRunMinusOne) {
  // A regular file where the folder should be: it can be neither made nor listed.
  touch(dir_ + "/file");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(-1, SetupLogFilesIn(dir_ + "/file"));
  ::testing::internal::GetCapturedStderr();
  // The paths are still set after the failure, with -1 in the place of the run number, so callers
  // can't take a non-null path as proof of success.
  EXPECT_EQ(dir_ + "/file/NuvelRPC_-1.log", GetThunkLogPath());
}

// No logs folder (no home folder at all): no log files, none at the root.
TEST_F(LogFixture, NoFolderGivesNoLogs) {
  EXPECT_EQ(-1, SetupLogFilesIn(""));
  EXPECT_EQ(nullptr, GetThunkLogPath());
  EXPECT_EQ(nullptr, GetSlaveLogPath());
}

TEST_F(LogFixture, BundleInfoValues) {
  std::string bundle = dir_ + "/Corvanta";
  ASSERT_EQ(0, std::system(("mkdir -p '" + bundle + "/Contents/MacOS'").c_str()));
  // The list holds one trap per rule: an entity to decode, a key inside a comment, a key in a
  // nested dictionary that repeats an outer one, a value that isn't a string, and an empty string
  // element.
  std::ofstream(bundle + "/Contents/Info.plist")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n"
         "<plist version=\"1.0\"><dict>\n"
         "  <key>CFBundleName</key><string>Corvanta &amp; Co</string>\n"
         "  <!-- a comment <key>Hidden</key> -->\n"
         "  <key>Nested</key><dict><key>CFBundleVersion</key><string>9</string></dict>\n"
         "  <key>CFBundleVersion</key><string>1.2.3</string>\n"
         "  <key>Flag</key><true/>\n"
         "  <key>Empty</key><string/>\n"
         "</dict></plist>\n";
  // No file exists at this path, only its folders, so the bundle is found from the path and its
  // Contents folder.
  auto b = Bundle::containing(bundle + "/Contents/MacOS/Corvanta");
  ASSERT_TRUE(b);
  EXPECT_EQ(bundle, b->path());
  EXPECT_EQ("Corvanta & Co", Nuvel::Thunk::CopyBundleInfo(b.get(), "CFBundleName"));
  // The nested dictionary comes first and holds "9" under the same key; the outer value must win.
  EXPECT_EQ("1.2.3", Nuvel::Thunk::CopyBundleInfo(b.get(), "CFBundleVersion"));
  EXPECT_EQ("[not a string]", Nuvel::Thunk::CopyBundleInfo(b.get(), "Flag"));
  // An empty value is "", which differs from the bracketed texts that stand for a missing value,
  // list or bundle.
  EXPECT_EQ("", Nuvel::Thunk::CopyBundleInfo(b.get(), "Empty"));
  EXPECT_EQ("[No value for Hidden]", Nuvel::Thunk::CopyBundleInfo(b.get(), "Hidden"));
  EXPECT_EQ("[no bundle]", Nuvel::Thunk::CopyBundleInfo(nullptr, "CFBundleName"));

  // A Contents folder without an Info.plist still makes a bundle, but one that has no information
  // to give.
  std::string bare = dir_ + "/Bare";
  ASSERT_EQ(0, std::system(("mkdir -p '" + bare + "/Contents'").c_str()));
  auto nb = Bundle::at(bare);
  ASSERT_TRUE(nb);
  EXPECT_EQ("[no info]", Nuvel::Thunk::CopyBundleInfo(nb.get(), "CFBundleName"));
  EXPECT_FALSE(Bundle::containing("/usr/bin/true"));
}

// Only a folder named Contents makes a bundle: a regular file of that name,
// or none at all, does not.
TEST_F(LogFixture, BundleNeedsAContentsFolder) {
  struct Case { const char* name; bool folder; bool file; bool bundle; };
  const Case cases[] = {
      {"Folder", true, false, true},
      {"File", false, true, false},
      {"Nothing", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string b = dir_ + "/" + c.name;
    ASSERT_EQ(0, ::mkdir(b.c_str(), 0700));
    if (c.folder) { ASSERT_EQ(0, ::mkdir((b + "/Contents").c_str(), 0700)); }
    if (c.file) touch(b + "/Contents");
    EXPECT_EQ(c.bundle, Bundle::at(b) != nullptr);
    // Asked from a path below Contents as well: with a regular file or nothing at that name, the
    // search upwards must not settle for this folder.
    EXPECT_EQ(c.bundle, Bundle::containing(b + "/Contents/MacOS/Corvanta") != nullptr);
  }
}

// The information list is read up to its first MiB: a value whose last byte
// is the file's last byte, or the MiB's last byte, is read; one that ends a
// byte past the MiB is not.
TEST_F(LogFixture, BundleInfoIsReadToItsLastByteWithinAMiB) {
  const std::string value = "<key>Last</key><string>v</string>";
  const size_t mib = size_t(1) << 20;
  struct Case { const char* name; size_t size; bool read; };
  const Case cases[] = {
      {"small", 0, true},
      {"one MiB less one", mib - 1, true},
      {"one MiB", mib, true},
      {"one MiB and one", mib + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string head = "<plist><dict>";
    // Padding before the value brings the file to the size of the case.
    std::string text = head;
    // The 7 is the length of the comment marks, "<!--" and "-->". For one MiB, 1048576 - 13 - 33 -
    // 7 = 1048523 spaces fill the gap. Size 0 stands for no padding.
    if (c.size > head.size() + value.size())
      text += "<!--" + std::string(c.size - head.size() - value.size() - 7, ' ') + "-->";
    // The closing tags are left out on purpose, so that the last byte of the value is also the
    // last byte of the file.
    text += value;
    ASSERT_TRUE(c.size == 0 || text.size() == c.size);
    std::string b = dir_ + "/B" + std::to_string(c.size);
    ASSERT_EQ(0, std::system(("mkdir -p '" + b + "/Contents'").c_str()));
    std::ofstream(b + "/Contents/Info.plist", std::ios::binary) << text;
    auto bundle = Bundle::at(b);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->hasInfo());
    // With one byte too many, the final ">" of the value falls outside the part that is read. The
    // value is lost, but hasInfo still holds because the dictionary had opened.
    EXPECT_EQ(c.read ? "v" : "[No value for Last]", Nuvel::Thunk::CopyBundleInfo(bundle.get(), "Last"));
  }
}

// A list cut anywhere after its dictionary opens still counts as one (its
// values so far are kept); cut before, it is none.
TEST(InfoPlist, ACutListIsADictionaryOnceItsDictOpens) {
  const std::string full =
      "<plist><dict><key>A</key><string>x</string><key>B</key><array><string>y</string>"
      "</array><key>C</key><string>z</string></dict></plist>";
  // The tag counts once its ">" is there: a cut at 12 gives false and a cut at 13 gives true.
  const size_t opened = std::strlen("<plist><dict>");
  for (size_t n = 0; n <= full.size(); ++n) {
    SCOPED_TRACE(n);
    std::map<std::string, std::string> strings;
    std::map<std::string, bool> others;
    EXPECT_EQ(n >= opened, parseInfoPlist(full.substr(0, n), &strings, &others));
    // The end of the first closing string tag, at 43. A cut one byte earlier leaves the value of A
    // unfinished, and it must then not be stored at all.
    const size_t a = full.find("</string>") + std::strlen("</string>");
    EXPECT_EQ(n >= a, strings.count("A") == 1);
  }
}

TEST(InfoPlist, TruncatedTextsNeverReadPastTheEnd) {
  const std::string full =
      "<plist><dict><key>A</key><string>x</string><key>B</key><array><string>y</string>"
      "</array><key>C</key><string>z</string></dict></plist>";
  for (size_t n = 0; n <= full.size(); ++n) {
    std::map<std::string, std::string> strings;
    std::map<std::string, bool> others;
    parseInfoPlist(full.substr(0, n), &strings, &others);
    // For the shorter cuts the call just has to return. Values are compared for the whole text
    // alone, where the array under B is recorded in others because it isn't a string.
    if (n == full.size()) {
      EXPECT_EQ("x", strings["A"]);
      EXPECT_EQ("z", strings["C"]);
      EXPECT_TRUE(others.count("B"));
    }
  }
}

TEST(CurrentTime, HasTheLayout) {
  std::string t = Nuvel::Thunk::CurrentTime();
  // The size is asserted first, as the fixed positions below would otherwise reach past a shorter
  // text. The digits themselves are not checked.
  ASSERT_EQ(23u, t.size()) << t;
  EXPECT_EQ('.', t[4]);
  EXPECT_EQ(" - ", t.substr(10, 3));
  EXPECT_EQ(':', t[15]);
  EXPECT_EQ(':', t[18]);
}

namespace {

TEST_F(LogFixture, LogFilesAreNeverWrittenThroughALinkAndArePrivate) {
  const std::string target = dir_ + "/target";
  touch(target);
  const std::string link = dir_ + "/NuvelRPC_1.log";
  ASSERT_EQ(0, ::symlink(target.c_str(), link.c_str()));
  SetupLogFiles(link.c_str(), nullptr);
  writeError("planted\n");
  // The "x" from touch must still be all there is: the line is dropped, not sent through the link
  // to its target.
  EXPECT_EQ("x", readFile(target));
  EXPECT_EQ(-1, openLogForAppend(link.c_str()));

  // A fresh log is 0600 whatever the umask says.
  const mode_t old = ::umask(0);
  const std::string log = dir_ + "/NuvelRPC_2.log";
  SetupLogFiles(log.c_str(), nullptr);
  writeError("line\n");
  ::umask(old);
  struct stat st;
  ASSERT_EQ(0, ::stat(log.c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ("[S]: line\n", readFile(log));
  // Neither a fifo planted at the name.
  const std::string fifo = dir_ + "/fifo.log";
  // A plain write-only open of a fifo without a reader blocks, so the refusal also has to come
  // without waiting for one.
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  EXPECT_EQ(-1, openLogForAppend(fifo.c_str()));
}

TEST_F(LogFixture, RunsStartedTogetherGetTheirOwnNumbers) {
  // Several processes number their runs in one folder at the same time.
  constexpr int kRuns = 8;
  int pipes[2];
  ASSERT_EQ(0, ::pipe(pipes));
  std::vector<int> peers;
  for (int i = 0; i < kRuns; ++i)
    peers.push_back(Nuvel::RPC::test::forkPeer([&] {
      ::close(pipes[0]);
      ::freopen("/dev/null", "w", stderr);
      const int run = SetupLogFilesIn(dir_);
      // A pipe write this small is atomic, so the numbers of the eight children can't mix.
      return ::write(pipes[1], &run, sizeof run) == sizeof run ? 0 : 1;
    }));
  ::close(pipes[1]);
  // Waiting before reading can't block the children: their eight ints fit easily in the pipe. The
  // parent has closed its own write end by now, otherwise the read loop below would never see the
  // end.
  for (int pid : peers) EXPECT_EQ(0, Nuvel::RPC::test::waitPeer(pid, 60000));
  std::set<int> runs;
  int run;
  while (::read(pipes[0], &run, sizeof run) == sizeof run) runs.insert(run);
  ::close(pipes[0]);
  // A set merges equal numbers, so eight entries mean that no two runs shared one.
  EXPECT_EQ(static_cast<size_t>(kRuns), runs.size());
  auto files = listDir(dir_);
  // Eight pairs make 16 files, well under the 49 that rotation keeps, so no run's files may have
  // been removed by another run.
  for (int r : runs) {
    EXPECT_EQ(1u, files.count("NuvelRPC_" + std::to_string(r) + ".log"));
    EXPECT_EQ(1u, files.count("Nuvel_" + std::to_string(r) + ".log"));
  }
}

}  // namespace

// Debug lines switched off stay off while the variable that switches them
// on by default is set; switched on they stay on without it.
TEST(DebugLines, TheSwitchOutweighsTheEnvironment) {
  const char* was = std::getenv("NUVEL_RPC_LOG");
  // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
  const std::string old = was ? was : "";
  ::setenv("NUVEL_RPC_LOG", "1", 1);
  setDebugLogEnabled(false);
  EXPECT_FALSE(debugLogEnabled());
  // Asked twice, so that a first answer which changed the stored state would show up in the
  // second.
  EXPECT_FALSE(debugLogEnabled());
  ::unsetenv("NUVEL_RPC_LOG");
  setDebugLogEnabled(true);
  EXPECT_TRUE(debugLogEnabled());
  EXPECT_TRUE(debugLogEnabled());
  setDebugLogEnabled(false);
  if (was) ::setenv("NUVEL_RPC_LOG", old.c_str(), 1);
}

// Each log path is the one given, or none: the two are set independently.
TEST(LogPaths, EachIsTheOneGivenOrNone) {
  struct Case {
    const char* thunk;
    const char* app;
  } cases[] = {{"/t/a.log", "/t/b.log"}, {"/t/a.log", nullptr}, {nullptr, "/t/b.log"}, {nullptr, nullptr}};
  // The rows run in sequence without a reset, so a path left over from the row before would show
  // up where null was given.
  for (const Case& c : cases) {
    SetupLogFiles(c.thunk, c.app);
    EXPECT_EQ(c.thunk ? std::string(c.thunk) : "(none)",
              GetThunkLogPath() ? std::string(GetThunkLogPath()) : "(none)");
    EXPECT_EQ(c.app ? std::string(c.app) : "(none)", GetSlaveLogPath() ? std::string(GetSlaveLogPath()) : "(none)");
  }
  SetupLogFiles(nullptr, nullptr);
}
