#pragma once
// The children of a death test in a temporary folder of their own.
//
// A death test of the "threadsafe" style runs the program again as its
// child, and that child makes its own files in the temporary folder at
// start-up (the process's swap file `Nuvel-<pid>.swap`, the folders of the
// test's fixture). It dies before it can remove them, so the test that
// started it must. While a DeathTestChildren lives, death tests run in the
// "threadsafe" style and TMPDIR names a fresh folder inside the temporary
// folder the test was given; every child started meanwhile inherits it.
// The object's end removes that folder with all the children left in it,
// and gives TMPDIR and the style back, whatever the test's verdict:
//
//   TEST(Tile, WriteOutsideATransactionEnds) {
//       const CorvantaTest::DeathTestChildren children;
//       EXPECT_DEATH(...);
//   }
//
// The child runs the test again up to the death assertion, so it makes a
// DeathTestChildren of its own: a folder inside the parent's, gone with it.
// The process's own swap file was made before main() and stays where it is.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace CorvantaTest {

class DeathTestChildren {
public:
    DeathTestChildren() : style_(GTEST_FLAG_GET(death_test_style))
    {
        const char* given = std::getenv("TMPDIR");
        hadTemp_ = given != nullptr;
        if (given)
            temp_ = given;
        std::string name = (given && *given ? temp_ : std::string("/tmp")) + "/death-test-children-XXXXXX";
        if (::mkdtemp(&name[0])) {
            folder_ = name;
            ::setenv("TMPDIR", folder_.c_str(), 1);
        } else {
            ADD_FAILURE() << "no temporary folder for the children of the death test in " << name;
        }
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }

    ~DeathTestChildren()
    {
        GTEST_FLAG_SET(death_test_style, style_);
        if (hadTemp_)
            ::setenv("TMPDIR", temp_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        if (!folder_.empty()) {
            std::error_code error;
            std::filesystem::remove_all(folder_, error);
        }
    }

    DeathTestChildren(const DeathTestChildren&) = delete;
    DeathTestChildren& operator=(const DeathTestChildren&) = delete;

    // The children's temporary folder (empty when it could not be made).
    const std::string& folder() const { return folder_; }

private:
    std::string style_;   // the death test style before
    bool hadTemp_ = false;
    std::string temp_;    // TMPDIR before
    std::string folder_;
};

} // namespace CorvantaTest
