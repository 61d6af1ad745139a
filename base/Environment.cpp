/*
 * Reads environment variables, treating a value of whitespace alone as unset, and applies that
 * rule to the display test.
 */
#include "base/Environment.h"

#include <cstdlib>

namespace Nuvel {

char const* environmentValue(char const* name)
{
    char const* value = std::getenv(name);
    if (!value)
        return nullptr;
    // A value with any other character is returned whole, blanks included.
    for (char const* c = value; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\n' && *c != '\r' && *c != '\v' && *c != '\f')
            return value;
    return nullptr;
}

bool displayNamed()
{
    return environmentValue("DISPLAY") || environmentValue("WAYLAND_DISPLAY");
}

} // namespace Nuvel
