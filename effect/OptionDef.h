#pragma once
// The parameter vocabulary: every option of the three stages by display
// name, four-character code, value type and option set. Preset files write
// options in this table's order; the first row of each set decides whether a
// set is written at all.

#include <array>

namespace Nuvel {
namespace Effect {

enum OptionSet { OilstrSet = 1, VaryingSet = 2, SurfaceSet = 3, ArtsignSet = 4 };
enum OptionType { IntegerType = 1, BooleanType = 2, TextType = 3 };

struct OptionDef
{
    char const* name;
    unsigned long code;
    int type;           // OptionType
    OptionSet set;
};

extern std::array<OptionDef, 45> const s_optionDef;

// Element name of a set in preset files ("oilstr_option", ...); null for
// a number outside 1..4.
char const* optionSetElement(int set);
// The table row of a code, or null.
OptionDef const* findOption(unsigned long code);

} // namespace Effect
} // namespace Nuvel
