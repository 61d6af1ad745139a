// The place variables' rule, over every variable of its own list: unset,
// empty, blank, relative, a file, a folder still to be made and a folder,
// each against the default the variable's kind gives. The programs' runs
// with the same values are app/tests/AppTest.cpp's (PlaceVariables).
#include "platform/Places.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Nuvel::Places;

// Every place variable as it was, put back after each test.
class PlacesRule : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (std::size_t i = 0; i < kPlaceVariableCount; ++i) {
            char const* name = kPlaceVariables[i].name;
            if (char const* v = std::getenv(name))
                saved_[name] = v;
        }
        char const* tmp = std::getenv("TMPDIR");
        folder_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/places-XXXXXX";
        ASSERT_NE(::mkdtemp(&folder_[0]), nullptr);
        home_ = folder_ + "/home";
        ASSERT_EQ(::mkdir(home_.c_str(), 0700), 0);
        file_ = folder_ + "/file";
        std::FILE* f = std::fopen(file_.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    void TearDown() override
    {
        for (std::size_t i = 0; i < kPlaceVariableCount; ++i) {
            char const* name = kPlaceVariables[i].name;
            auto const it = saved_.find(name);
            if (it == saved_.end())
                ::unsetenv(name);
            else
                ::setenv(name, it->second.c_str(), 1);
        }
        ::unlink(file_.c_str());
        ::rmdir(home_.c_str());
        ::rmdir(folder_.c_str());
    }

    // The default of `d` with HOME at home_.
    std::string fallback(PlaceVariableDef const& d) const
    {
        switch (d.kind) {
        case PlaceKind::Home:
            return accountHome();
        case PlaceKind::UnderHome:
            return home_ + "/" + d.fallback;
        case PlaceKind::Runtime:
            return "";
        case PlaceKind::Temporary:
        case PlaceKind::List:
            return d.fallback;
        }
        return "";
    }

    std::map<std::string, std::string> saved_;
    std::string folder_, home_, file_;
};

struct ValueCase {
    char const* name;
    bool unset;
    std::string value;
};

TEST_F(PlacesRule, EveryVariableOfTheListTakesOnlyAnAbsoluteFolder)
{
    ASSERT_GT(kPlaceVariableCount, 0u);
    for (std::size_t i = 0; i < kPlaceVariableCount; ++i) {
        PlaceVariableDef const& d = kPlaceVariables[i];
        EXPECT_EQ(&definition(d.id), &d) << d.name;
        bool const isHome = d.kind == PlaceKind::Home;
        bool const isList = d.kind == PlaceKind::List;
        bool const mayBeMade = d.kind == PlaceKind::Home || d.kind == PlaceKind::UnderHome;
        std::string const missing = folder_ + "/not-yet";
        struct Row {
            char const* what;
            bool unset;
            std::string value;
            PlaceVerdict verdict;
            std::string expected;  // "=": the value itself; else the default
        } const rows[] = {
            {"unset", true, "", PlaceVerdict::Unset, ""},
            {"empty", false, "", PlaceVerdict::Unset, ""},
            {"blank", false, " ", PlaceVerdict::Unset, ""},
            {"blanks", false, " \t ", PlaceVerdict::Unset, ""},
            {"relative", false, "rel/place", isList ? PlaceVerdict::Dropped : PlaceVerdict::Relative, ""},
            {"dot", false, ".", isList ? PlaceVerdict::Dropped : PlaceVerdict::Relative, ""},
            {"leading blank", false, " " + home_, isList ? PlaceVerdict::Dropped : PlaceVerdict::Relative, ""},
            {"a file", false, file_, isList ? PlaceVerdict::Taken : PlaceVerdict::NotAFolder, isList ? "=" : ""},
            {"still to be made", false, missing,
             mayBeMade || isList ? PlaceVerdict::Taken : PlaceVerdict::NotAFolder, mayBeMade || isList ? "=" : ""},
            {"a folder", false, home_, PlaceVerdict::Taken, "="},
        };
        for (Row const& r : rows) {
            // The folders under the home folder follow HOME.
            if (!isHome)
                ::setenv("HOME", home_.c_str(), 1);
            if (r.unset)
                ::unsetenv(d.name);
            else
                ::setenv(d.name, r.value.c_str(), 1);
            Place const p = place(d.id);
            std::string const expected = r.expected == "=" ? r.value : fallback(d);
            EXPECT_EQ(p.verdict, r.verdict) << d.name << " " << r.what;
            EXPECT_EQ(p.value, expected) << d.name << " " << r.what;
            EXPECT_EQ(placePath(d.id), expected) << d.name << " " << r.what;
            EXPECT_EQ(p.said(), r.verdict != PlaceVerdict::Taken && r.verdict != PlaceVerdict::Unset);
            // The environment as the rule has it: Qt's readers and the
            // children then find the same.
            std::vector<Place> const notes = settlePlaceVariables();
            char const* now = std::getenv(d.name);
            if (r.verdict == PlaceVerdict::Taken) {
                ASSERT_NE(now, nullptr) << d.name << " " << r.what;
                EXPECT_EQ(std::string(now), r.value);
            } else if (isHome) {
                ASSERT_NE(now, nullptr) << d.name << " " << r.what;  // never "/" by being unset
                EXPECT_EQ(std::string(now), expected);
            } else if (r.verdict == PlaceVerdict::Unset || expected.empty()) {
                EXPECT_EQ(now, nullptr) << d.name << " " << r.what;
            } else {
                ASSERT_NE(now, nullptr) << d.name << " " << r.what;
                EXPECT_EQ(std::string(now), expected) << d.name << " " << r.what;
            }
            bool noted = false;
            for (Place const& n : notes)
                noted = noted || n.variable == d.id;
            EXPECT_EQ(noted, p.said()) << d.name << " " << r.what;
            // Settled, the value is taken as it stands, or is the default.
            EXPECT_EQ(placePath(d.id), expected) << d.name << " " << r.what;
        }
    }
}

// A list keeps its absolute entries in their order, and takes its default
// only when none is left.
TEST_F(PlacesRule, AListKeepsItsAbsoluteEntries)
{
    for (std::size_t i = 0; i < kPlaceVariableCount; ++i) {
        PlaceVariableDef const& d = kPlaceVariables[i];
        if (d.kind != PlaceKind::List)
            continue;
        struct Row {
            char const* value;
            PlaceVerdict verdict;
            char const* expected;  // nullptr: the default
        } const rows[] = {
            {"/a:/b", PlaceVerdict::Taken, "/a:/b"},
            {"/a:rel:/b", PlaceVerdict::Dropped, "/a:/b"},
            {"rel:/b", PlaceVerdict::Dropped, "/b"},
            {"/a:rel", PlaceVerdict::Dropped, "/a"},
            {"/a::/b:", PlaceVerdict::Taken, "/a:/b"},
            {"rel: :x", PlaceVerdict::Dropped, nullptr},
            {":", PlaceVerdict::Taken, nullptr},
        };
        for (Row const& r : rows) {
            ::setenv(d.name, r.value, 1);
            Place const p = place(d.id);
            EXPECT_EQ(p.verdict, r.verdict) << d.name << "=" << r.value;
            EXPECT_EQ(p.value, r.expected ? std::string(r.expected) : std::string(d.fallback)) << d.name << "=" << r.value;
        }
    }
}

// The defaults are freedesktop.org's XDG Base Directory ones, and TMPDIR's
// the POSIX one: each row of the list against that outside text.
TEST(PlacesList, DefaultsAreTheXdgDocumentsOwn)
{
    std::map<std::string, std::string> const documented = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", ".config"},
        {"XDG_DATA_HOME", ".local/share"},
        {"XDG_STATE_HOME", ".local/state"},
        {"XDG_CACHE_HOME", ".cache"},
        {"XDG_RUNTIME_DIR", ""},
        {"XDG_CONFIG_DIRS", "/etc/xdg"},
        {"XDG_DATA_DIRS", "/usr/local/share/:/usr/share/"},
        {"TMPDIR", "/tmp"},
    };
    EXPECT_EQ(kPlaceVariableCount, documented.size());
    for (std::size_t i = 0; i < kPlaceVariableCount; ++i) {
        auto const it = documented.find(kPlaceVariables[i].name);
        ASSERT_NE(it, documented.end()) << kPlaceVariables[i].name << " has no documented default here";
        EXPECT_EQ(it->second, kPlaceVariables[i].fallback) << kPlaceVariables[i].name;
    }
}

} // namespace

namespace {

// The line a program without translations says, for each verdict.
TEST_F(PlacesRule, TheNoteSaysTheValueGivenAndThePlaceUsed)
{
    struct Case {
        PlaceVariable variable;
        char const* value;  // nullptr: unset
        std::string note;
    };
    std::string const missing = folder_ + "/missing";
    Case const cases[] = {
        {PlaceVariable::TempDir, nullptr, ""},
        {PlaceVariable::TempDir, " ", ""},
        {PlaceVariable::TempDir, folder_.c_str(), ""},
        {PlaceVariable::TempDir, "rel", "TMPDIR=\"rel\" is not an absolute path: /tmp is used instead"},
        {PlaceVariable::TempDir, file_.c_str(), "TMPDIR=\"" + file_ + "\" names no folder: /tmp is used instead"},
        {PlaceVariable::TempDir, missing.c_str(),
         "TMPDIR=\"" + missing + "\" names no folder: /tmp is used instead"},
        {PlaceVariable::RuntimeDir, "rel", "XDG_RUNTIME_DIR=\"rel\" is not an absolute folder: it is not used"},
        {PlaceVariable::ConfigDirs, "/a:b", "XDG_CONFIG_DIRS=\"/a:b\" holds entries that are not absolute paths: /a "
                                            "is used instead"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(definition(c.variable).name) + "=" + (c.value ? c.value : "(unset)"));
        if (c.value)
            ::setenv(definition(c.variable).name, c.value, 1);
        else
            ::unsetenv(definition(c.variable).name);
        EXPECT_EQ(placeNote(place(c.variable)), c.note);
    }
}

// Not a test of its own: run by the next test as a test program started
// with the values tried, it prints the folders its guard gave it.
TEST(DISABLED_TempGuardChild, PrintsItsFolders)
{
    char const* tmp = std::getenv("TMPDIR");
    char const* run = std::getenv("XDG_RUNTIME_DIR");
    std::printf("TMPDIR=%s\nXDG_RUNTIME_DIR=%s\n", tmp ? tmp : "(unset)", run ? run : "(unset)");
}

std::string readAll(std::string const& path)
{
    std::string text;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

// The guard of every test program (cmake/TestTempGuard.cpp) takes TMPDIR and
// XDG_RUNTIME_DIR by the rule: a test program started with each value gets
// its folder in the place the rule gives (TMPDIR's default from the list),
// says the values not taken, and makes nothing in the working folder.
TEST_F(PlacesRule, TheTestProgramsGuardTakesTheTemporaryFolderByTheRule)
{
    char self[4096];
    ssize_t const n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = '\0';
    std::string const fallback = definition(PlaceVariable::TempDir).fallback;
    std::string const cwd = folder_ + "/cwd";
    ASSERT_EQ(::mkdir(cwd.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((cwd + "/rel").c_str(), 0700), 0);
    std::string const given = folder_ + "/given";
    ASSERT_EQ(::mkdir(given.c_str(), 0700), 0);
    struct Case {
        char const* name;
        std::string tmpdir;   // "(unset)": unset
        std::string runtime;  // "(unset)": unset
        std::string base;     // where the program's folder must be
        std::string said;     // "" nothing said
        bool ownRuntime;      // the runtime folder is the program's own
    };
    std::string const prefix = "test program: ";
    Case const cases[] = {
        {"unset", "(unset)", "(unset)", fallback, "", true},
        {"empty", "", "", fallback, "", true},
        {"blank", " ", " \t", fallback, "", true},
        {"relative", "rel", "rel", fallback,
         prefix + "TMPDIR=\"rel\" is not an absolute path: " + fallback + " is used instead", true},
        {"dot", ".", ".", fallback, prefix + "TMPDIR=\".\" is not an absolute path: " + fallback + " is used instead",
         true},
        {"a file", file_, file_, fallback, prefix + "TMPDIR=\"" + file_ + "\" names no folder: " + fallback +
                                               " is used instead", true},
        {"nothing there", folder_ + "/missing", folder_ + "/missing", fallback,
         prefix + "TMPDIR=\"" + folder_ + "/missing\" names no folder: " + fallback + " is used instead", true},
        {"a folder", given, given, given, "", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        auto quoted = [](std::string const& v) { return "'" + v + "'"; };
        std::string command = "cd " + quoted(cwd) + " && env -u CORVANTA_TEST_TEMP_FOLDER";
        command += c.tmpdir == "(unset)" ? " -u TMPDIR" : " TMPDIR=" + quoted(c.tmpdir);
        command += c.runtime == "(unset)" ? " -u XDG_RUNTIME_DIR" : " XDG_RUNTIME_DIR=" + quoted(c.runtime);
        command += " " + quoted(self) + " --gtest_also_run_disabled_tests"
                   " --gtest_filter=DISABLED_TempGuardChild.PrintsItsFolders >" +
                   quoted(folder_ + "/out") + " 2>" + quoted(folder_ + "/err");
        EXPECT_EQ(std::system(command.c_str()), 0) << readAll(folder_ + "/err");
        std::string const out = readAll(folder_ + "/out"), err = readAll(folder_ + "/err");
        std::string const tmpLine = "TMPDIR=" + c.base + "/corvanta-test-";
        EXPECT_NE(out.find(tmpLine), std::string::npos) << out;
        if (c.ownRuntime) {
            EXPECT_NE(out.find("XDG_RUNTIME_DIR=" + c.base + "/corvanta-test-"), std::string::npos) << out;
            EXPECT_NE(out.find("/run\n"), std::string::npos) << out;
        } else {
            EXPECT_NE(out.find("XDG_RUNTIME_DIR=" + c.runtime + "\n"), std::string::npos) << out;
        }
        if (c.said.empty()) {
            EXPECT_EQ(err.find("TMPDIR"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(c.said + "\n"), std::string::npos) << err;
            EXPECT_EQ(err.find("TMPDIR"), err.rfind("TMPDIR")) << "said more than once: " << err;
        }
        // The runtime folder is said where TMPDIR is: the cases give both
        // the same kind of value.
        if (c.said.empty()) {
            EXPECT_EQ(err.find("XDG_RUNTIME_DIR"), std::string::npos) << err;
        } else {
            EXPECT_NE(err.find(prefix + "XDG_RUNTIME_DIR=\"" + c.runtime + "\" names no absolute folder: "),
                      std::string::npos) << err;
        }
        EXPECT_EQ(::rmdir((cwd + "/rel").c_str()), 0) << "something was made in the relative folder";
        ASSERT_EQ(::mkdir((cwd + "/rel").c_str(), 0700), 0);
        EXPECT_EQ(readAll(folder_ + "/missing"), "");
        struct stat st;
        EXPECT_NE(::stat((folder_ + "/missing").c_str(), &st), 0) << "the folder named was made";
        EXPECT_EQ(::rmdir(given.c_str()), 0) << "the program left its folder in " << given;
        ASSERT_EQ(::mkdir(given.c_str(), 0700), 0);
    }
    std::remove((folder_ + "/out").c_str());
    std::remove((folder_ + "/err").c_str());
    EXPECT_EQ(::rmdir((cwd + "/rel").c_str()), 0);
    EXPECT_EQ(::rmdir(cwd.c_str()), 0) << "something was made in the working folder";
    EXPECT_EQ(::rmdir(given.c_str()), 0);
}

} // namespace
