#pragma once
// The parameter vocabulary: every option of the three stages by display
// name, four-character code, value type and option set. Preset files write
// options in this table's order; the first row of each set decides whether a
// set is written at all.
//
// The table also declares the type of each option's scripting records (a
// recorded action). The stages read a record by its value whatever its
// type (EffectParams.h: "kSUI long 1" switches the picture signature on as
// "kSUI bool 1" does); corvanta-host refuses a record whose type is not its
// option's, by name, before the filter runs, so that what it reads of an
// action for itself (the files a run reads, the headline options that
// apply) is what the filter reads (host/RunInputs.h).

#include <array>
#include <cstdint>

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
    // The type of the option's scripting records (params/ParamTree.h:
    // typeInteger 'long', typeBoolean 'bool', typeText 'TEXT'), as the
    // stages write and read them. The same as `type` but for "Text Font
    // Stretch", a number in records and a text in preset files.
    std::uint32_t record;
};

extern std::array<OptionDef, 45> const s_optionDef;

// Element name of a set in preset files ("oilstr_option", ...); null for
// a number outside 1..4.
char const* optionSetElement(int set);
// The table row of a code, or null.
OptionDef const* findOption(unsigned long code);

} // namespace Effect
} // namespace Nuvel
