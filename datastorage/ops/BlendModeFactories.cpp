// The list of separable blend modes and their factories.

#include "datastorage/ops/BlendModeFactories.h"

namespace Nuvel {
namespace DataStorage {

namespace {

// Maps a blend mode chosen at run time to its factory and its printable name through one constant
// table. Both lookups test the range first and then use the mode's integer value as the index, so
// the table rows must stay in step with the enumerators and their count.
struct ModeEntry {
    SeparableBlendFactory factory;
    const char* name;
};

// In the order of SeparableBlendMode.
constexpr ModeEntry kModes[kSeparableBlendModeCount] = {
    {&GetDataProcessing_difference, "difference"}, {&GetDataProcessing_exclusion, "exclusion"},
    {&GetDataProcessing_subtract, "subtract"},     {&GetDataProcessing_divide, "divide"},
    {&GetDataProcessing_overlay, "overlay"},       {&GetDataProcessing_hard_light, "hard_light"},
    {&GetDataProcessing_soft_light, "soft_light"}, {&GetDataProcessing_darken, "darken"},
    {&GetDataProcessing_multiply, "multiply"},     {&GetDataProcessing_color_burn, "color_burn"},
    {&GetDataProcessing_lighten, "lighten"},       {&GetDataProcessing_screen, "screen"},
    {&GetDataProcessing_color_dodge, "color_dodge"}, {&GetDataProcessing_plus, "plus"},
    {&GetDataProcessing_plus_noclip, "plus_noclip"},
};

// An enum can hold a value cast from any int, so both ends are tested: -1 and 15 are refused.
bool inList(SeparableBlendMode mode)
{
    return int(mode) >= 0 && int(mode) < kSeparableBlendModeCount;
}

} // namespace

SeparableBlendFactory separableBlendFactory(SeparableBlendMode mode)
{
    return inList(mode) ? kModes[int(mode)].factory : nullptr;
}

const char* separableBlendModeName(SeparableBlendMode mode)
{
    // An unknown mode gives empty text, not null.
    return inList(mode) ? kModes[int(mode)].name : "";
}

} // namespace DataStorage
} // namespace Nuvel
