/*
 * Turns a channel id into a constant string by indexing a table whose order must follow the ids.
 */
#include "datastorage/Channel.h"

namespace Nuvel {
namespace DataStorage {

const char* channelName(Channel c) noexcept
{
    static const char* const names[kChannelCount] = {
        "(None)",       "Gray",         "Red",          "Green",        "Blue",
        "Cyan",         "Magenta",      "Yellow",       "Black",        "L",
        "A",            "B",            "Indexed",      "Alpha",        "Mask",
        "Selection",    "Extra",        "(UserType0)",  "(UserType1)",  "(UserType2)",
        "(UserType3)",  "(UserType4)",  "(UserType5)",  "(UserType6)",  "(UserType7)",
    };
    // The test has to precede the lookup: chEnd is -1 and would read before the table.
    if (c < 0 || c >= kChannelCount)
        return "(wrong channel id)";
    return names[c];
}

} // namespace DataStorage
} // namespace Nuvel
