#pragma once
// Options of the oil-stroke stage: eight stroke values followed by nine
// variation values (VaryingOption). Plain values, copied between panels,
// threads, presets and the host's parameter block. Equality decides whether
// a cached render is still valid (the warp's detail and seed do not matter
// while the warp is off).

#include <boost/property_tree/ptree_fwd.hpp>

#include <array>

namespace Nuvel {
namespace Effect {

class BasePreset;

// Code, range and default of one of the seventeen values, in field order.
struct OilValueDef
{
    unsigned long code;
    int minimum;
    int maximum;
    int defaultValue;
};

// The seventeen rows, indexed like OilstrOption::value().
extern std::array<OilValueDef, 17> const s_oilValues;
// Index 0..16 of an oil or variation code, -1 for any other code.
int oilValueIndex(unsigned long code);

struct VaryingOption
{
    int strokeHue = 0;          // kVSh  0..180 degrees
    int strokeSaturation = 0;   // kVSs  0..100
    int strokeLuminance = 0;    // kVSl  0..100
    int imageHue = 0;           // kVIh  -180..180 degrees
    int imageSaturation = 0;    // kVIs  -100..100
    int imageLuminance = 0;     // kVIl  -100..100
    int deformAmount = 0;       // kVDa  0..100, 0 = no warp
    int deformDetail = 12;      // kVDd  2..25
    int deformRandom = 1;       // kVDr  1..9999
};

struct OilstrOption
{
    int region = 3;             // kORg  1..10
    int saturation = 15;        // kOSa  0..100
    int strokeLength = 25;      // kOLn  1..100
    int thickness = 4;          // kOTh  1..20
    int intensity = 15;         // kOIn  0..50
    int curvature = 16;         // kOCr  0..50
    int widthMultiplier = 3;    // kORm  1..10
    int randomLimit = 10;       // kOSc  1..50
    VaryingOption varying;

    // Value number i (0..16) in field order.
    int& value(int i);
    int value(int i) const;
    // All seventeen values 0 (matches no valid option set).
    static OilstrOption zero();

    // Every value held in its code's range (s_oilValues). Options entering
    // from presets, records or the renderer's callers pass through here.
    OilstrOption clamped() const;
    // Defaults, then every record with an oil or variation code (the last
    // readable record of a code wins), clamped. Records that cannot be read
    // are logged and skipped.
    static OilstrOption fromRecords(boost::property_tree::ptree const& tree);
    // Defaults, then every oil or variation value of the preset, clamped.
    static OilstrOption fromPreset(BasePreset const& preset);
    // Appends the eight oil records, then the nine variation records when
    // any of the first seven variation values is non-zero.
    void toRecords(boost::property_tree::ptree& tree) const;

    bool operator==(OilstrOption const& o) const;
    bool operator!=(OilstrOption const& o) const { return !(*this == o); }
};

static_assert(sizeof(OilstrOption) == 17 * sizeof(int), "seventeen packed integers");

// OilstrPlugin (OilstrPlugin.h), the oil part of the parameter block that the
// host keeps between calls, holds the same seventeen integers in this order.

} // namespace Effect
} // namespace Nuvel
