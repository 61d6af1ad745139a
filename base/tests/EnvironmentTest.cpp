// Environment variables set to the empty string or to blanks name nothing,
// as unset ones.
#include "base/Environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Sets (or with nullptr unsets) a variable for one test, restoring it after.
class ScopedVariable {
public:
    ScopedVariable(char const* name, char const* value)
        : name_(name)
    {
        if (char const* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    char const* name_;
    bool had_ = false;
    std::string old_;
};

struct DisplayCase {
    char const* display;  // nullptr: unset
    char const* wayland;
    bool named;
};

class DisplayNamed : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayNamed, TakesAnEmptyValueForNone)
{
    DisplayCase const& c = GetParam();
    ScopedVariable const display("DISPLAY", c.display);
    ScopedVariable const wayland("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(Nuvel::displayNamed(), c.named);
    // The X display alone, as the window's start takes it.
    char const* x = Nuvel::environmentValue("DISPLAY");
    if (c.display && std::string(c.display).find_first_not_of(" \t") != std::string::npos) {
        ASSERT_NE(x, nullptr);
        EXPECT_STREQ(x, c.display);
    } else {
        EXPECT_EQ(x, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, DisplayNamed,
                         ::testing::Values(DisplayCase{nullptr, nullptr, false}, DisplayCase{"", nullptr, false},
                                           DisplayCase{"", "", false}, DisplayCase{nullptr, "", false},
                                           // Blanks alone are none, as Qt would be told.
                                           DisplayCase{" ", nullptr, false}, DisplayCase{nullptr, " ", false},
                                           DisplayCase{"\t ", " ", false}, DisplayCase{" ", "wayland-0", true},
                                           DisplayCase{":99", nullptr, true},
                                           DisplayCase{"", "wayland-0", true},
                                           DisplayCase{nullptr, "wayland-0", true}, DisplayCase{":0", "", true}));

} // namespace
