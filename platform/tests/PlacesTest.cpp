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
