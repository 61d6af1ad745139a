/*
 * Moves the oil stage's seventeen integers to and from code-tagged records and compares option
 * sets. Position i ties the parts together: row i of s_oilValues gives the code and range of the
 * integer that value(i) returns, so loops can treat the named fields as a list. Both loaders start
 * from the field defaults, overwrite what the input supplies through oilReader and finish with
 * clamped(), while toRecords goes the other way.
 */
#include "effect/OilstrOption.h"

#include "effect/EffectParams.h"
#include "effect/FourCC.h"

#include <algorithm>

namespace Nuvel {
namespace Effect {

// Row order must match the switch in value(). Rows 0 to 7 are oil and 8 to 16 variation, and the
// loops below rely on those borders.
std::array<OilValueDef, 17> const s_oilValues = {{
    {fourCC("kORg"), 1, 10, 3},
    {fourCC("kOSa"), 0, 100, 15},
    {fourCC("kOLn"), 1, 100, 25},
    {fourCC("kOTh"), 1, 20, 4},
    {fourCC("kOIn"), 0, 50, 15},
    {fourCC("kOCr"), 0, 50, 16},
    {fourCC("kORm"), 1, 10, 3},
    {fourCC("kOSc"), 1, 50, 10},
    {fourCC("kVSh"), 0, 180, 0},
    {fourCC("kVSs"), 0, 100, 0},
    {fourCC("kVSl"), 0, 100, 0},
    {fourCC("kVIh"), -180, 180, 0},
    {fourCC("kVIs"), -100, 100, 0},
    {fourCC("kVIl"), -100, 100, 0},
    {fourCC("kVDa"), 0, 100, 0},
    {fourCC("kVDd"), 2, 25, 12},
    {fourCC("kVDr"), 1, 9999, 1},
}};

int oilValueIndex(unsigned long code)
{
    for (int i = 0; i < 17; ++i)
        if (s_oilValues[std::size_t(i)].code == code)
            return i;
    return -1;
}

int& OilstrOption::value(int i)
{
    switch (i) {
    case 0: return region;
    case 1: return saturation;
    case 2: return strokeLength;
    case 3: return thickness;
    case 4: return intensity;
    case 5: return curvature;
    case 6: return widthMultiplier;
    case 7: return randomLimit;
    case 8: return varying.strokeHue;
    case 9: return varying.strokeSaturation;
    case 10: return varying.strokeLuminance;
    case 11: return varying.imageHue;
    case 12: return varying.imageSaturation;
    case 13: return varying.imageLuminance;
    case 14: return varying.deformAmount;
    case 15: return varying.deformDetail;
    // Taken by 16 and by any number out of range, so callers must keep i within 0..16.
    default: return varying.deformRandom;
    }
}

int OilstrOption::value(int i) const
{
    return const_cast<OilstrOption*>(this)->value(i);
}

OilstrOption OilstrOption::zero()
{
    OilstrOption o;
    for (int i = 0; i < 17; ++i)
        o.value(i) = 0;
    return o;
}

bool OilstrOption::operator==(OilstrOption const& o) const
{
    for (int i = 0; i < 15; ++i) // kORg .. kVDa
        if (value(i) != o.value(i))
            return false;
    // Without a warp, two sets that differ only in kVDd, say 12 and 20, compare equal.
    if (varying.deformAmount == 0)
        return true;
    return varying.deformDetail == o.varying.deformDetail &&
           varying.deformRandom == o.varying.deformRandom;
}

OilstrOption OilstrOption::clamped() const
{
    OilstrOption r = *this;
    for (int i = 0; i < 17; ++i) {
        auto const& def = s_oilValues[std::size_t(i)];
        // A region of 25 becomes 10, and a deformDetail of 0 becomes 2.
        r.value(i) = std::min(std::max(r.value(i), def.minimum), def.maximum);
    }
    return r;
}

namespace {

ParamReader oilReader(OilstrOption& o)
{
    // Holds a reference to o, so the reader must not outlive it. Values go in unclamped, and the
    // loaders clamp once at the end.
    return [&o](std::uint32_t code, ParamValue const& v) {
        int const index = oilValueIndex(code);
        if (index >= 0)
            o.value(index) = v.integer();
    };
}

} // namespace

OilstrOption OilstrOption::fromRecords(boost::property_tree::ptree const& tree)
{
    OilstrOption o;
    readRecords(tree, oilReader(o));
    return o.clamped();
}

OilstrOption OilstrOption::fromPreset(BasePreset const& preset)
{
    OilstrOption o;
    readPreset(preset, oilReader(o));
    return o.clamped();
}

void OilstrOption::toRecords(boost::property_tree::ptree& tree) const
{
    for (int i = 0; i < 8; ++i)
        addIntegerRecord(tree, std::uint32_t(s_oilValues[std::size_t(i)].code), value(i));
    bool variation = false;
    // Stops before kVDd and kVDr: their defaults 12 and 1 are non-zero and would make even a
    // default set count as varied.
    for (int i = 8; i < 15; ++i)
        variation = variation || value(i) != 0;
    if (!variation)
        return;
    for (int i = 8; i < 17; ++i)
        addIntegerRecord(tree, std::uint32_t(s_oilValues[std::size_t(i)].code), value(i));
}

} // namespace Effect
} // namespace Nuvel
