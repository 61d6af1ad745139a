#include "base/Environment.h"

#include <cstdlib>

namespace Nuvel {

char const* environmentValue(char const* name)
{
    char const* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool displayNamed()
{
    return environmentValue("DISPLAY") || environmentValue("WAYLAND_DISPLAY");
}

} // namespace Nuvel
