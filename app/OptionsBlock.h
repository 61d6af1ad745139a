#pragma once
// The filter's parameter block: the raw content of the host's parameter
// handle (2656 bytes, native byte order). It holds the three stages' option
// parts in flat form and the two flags that decide whether Start opens the
// editor window. The host keeps the handle between calls.

#include "effect/OilstrOption.h"

#include <cstdint>

namespace Nuvel {

struct OptionsBlock
{
    std::int32_t oil[17];          // OilstrOption's seventeen values in field order
    std::uint8_t pad0[4];
    std::uint8_t surface[1072];    // flat canvas part
    std::uint8_t artsign[1504];    // flat signature part
    std::uint8_t wantDialog;       // 1: Start opens the window
    std::uint8_t fromScript;       // 1: the options came from the host's script
    std::uint8_t pad1[6];

    // The contents of a block the entry creates: every part zero,
    // wantDialog 1, fromScript 0.
    void initNew();

    OilstrOption oilOption() const;
    void setOilOption(OilstrOption const& o);
};
static_assert(sizeof(OptionsBlock) == 2656, "the parameter block is 2656 bytes");

// Replaces the block's parts and flags with the host's scripting parameters
// when the host has any; leaves it alone otherwise. True when replaced.
bool ReadScriptParameters(OptionsBlock* block);
// Sends the block's parts to the host as scripting parameters.
void WriteScriptParameters(OptionsBlock const* block);

} // namespace Nuvel
