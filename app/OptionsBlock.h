#pragma once
// The filter's parameter block: the raw content of the host's parameter
// handle (2656 bytes, native byte order). It holds the three stages' option
// parts in flat form and the two flags that decide whether Start opens the
// editor window. The host keeps the handle between calls.

#include "effect/signature/ArtsignOption.h"
#include "effect/OilstrOption.h"
#include "effect/surface/SurfaceOption.h"
#include "effect/signature/ArtsignPlugin.h"
#include "effect/surface/SurfacePlugin.h"

#include <QString>

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstddef>
#include <cstdint>

namespace Nuvel {

// The option sets of all three stages in one record, each at its own
// defaults (oil strokes, canvas, signature).
struct sPluginOption
{
    Effect::OilstrOption oilstr;
    Surface::SurfaceOption surface;
    Signature::ArtsignOption artsign;
};

struct OptionsBlock
{
    std::int32_t oil[17];          // OilstrOption's seventeen values in field order
    std::uint8_t pad0[4];
    Surface::SurfacePlugin surface;         // flat canvas part (1072 bytes)
    Signature::ArtsignPlugin artsign;         // flat signature part (1504 bytes)
    std::uint8_t wantDialog;       // 1: Start opens the window
    std::uint8_t fromScript;       // 1: the options came from the host's script
    std::uint8_t pad1[6];

    // The contents of a block the entry creates: the oil and canvas parts
    // zero, the signature part zero (its colours invalid), wantDialog 1,
    // fromScript 0.
    void initNew();

    // The oil part's seventeen integers as stored (not held in range).
    Effect::OilstrOption oilOption() const;
    void setOilOption(Effect::OilstrOption const& o);

    // Block to option sets and back. options() is the one way from the
    // host's block to the stages: every value comes out held in its range
    // by its option type's clamped() (a block written by another program
    // version or damaged in the host may hold anything). A never-written
    // canvas or signature part gives that stage's defaults with the stage
    // switched off.
    sPluginOption options() const;
    void setOptions(sPluginOption const& o);
};
static_assert(sizeof(OptionsBlock) == 2656, "the parameter block is 2656 bytes");
static_assert(offsetof(OptionsBlock, surface) == 72, "parameter block layout");
static_assert(offsetof(OptionsBlock, artsign) == 1144, "parameter block layout");
static_assert(offsetof(OptionsBlock, wantDialog) == 2648, "parameter block layout");

// Replaces the block's parts and flags with the host's scripting parameters
// when the host has any; leaves it alone otherwise. True when replaced.
// A recorded action with a whole-number value outside its option's range is
// refused as the command line's options are: the block is left alone, false
// is returned and `refused` (when given) says which value and the range.
bool ReadScriptParameters(OptionsBlock* block, QString* refused = nullptr);
// The first whole-number record of `tree` (a recorded action) whose value
// lies outside its option's range, as a message naming the option, the
// value and the range; empty when every value is within range.
QString outOfRangeRecord(boost::property_tree::ptree const& tree);
// Sends the block's parts to the host as scripting parameters.
void WriteScriptParameters(OptionsBlock const* block);

} // namespace Nuvel
