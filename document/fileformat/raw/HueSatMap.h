#pragma once
// Hue, saturation and value maps of camera colour profiles: grids over hue,
// saturation and (optionally) value whose entries turn the hue and scale
// saturation and value of the colours that fall in their cells. Applied to
// the red, green and blue channels of a float plane in place (linear
// ProPhoto RGB in the DNG development), band by band on all cores.
//
// Grid layout: value outermost, then hue, saturation innermost; saturation
// index 0 is saturation 0 and the last is 1; hue indices split the circle
// evenly from red and wrap; value index 0 is value 0 and the last is 1.

#include "base/Rect.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// One grid entry: hue turn in degrees, factors on saturation and value.
struct HSBModify {
    float HueShift = 0.0f;
    float SatScale = 1.0f;
    float ValScale = 1.0f;
};

class ProcessingHueSatMap {
public:
    // The grid must hold hueDivisions x satDivisions x valDivisions entries
    // (at least 1 hue and 2 saturation divisions) and outlive the step.
    // The two tables are kept and not consulted: maps work on linear values.
    ProcessingHueSatMap(DataStorage::PixelPlane& plane, std::uint32_t hueDivisions, std::uint32_t satDivisions,
                        std::uint32_t valDivisions, const std::vector<HSBModify>& grid,
                        const std::vector<float>& encodeTable, const std::vector<float>& decodeTable);

    // Maps the samples of the rectangle (clipped to the plane).
    void processRect(const IRect& rect, DataStorage::ProgressData* progress = nullptr);

    // One colour, in place.
    void mapColour(float& r, float& g, float& b) const;

    // True when the divisions and the grid's size fit together.
    static bool validGrid(std::uint32_t hueDivisions, std::uint32_t satDivisions, std::uint32_t valDivisions,
                          std::size_t entries);

private:
    DataStorage::PixelPlane& Plane;
    std::uint32_t HueDivisions, SatDivisions, ValDivisions;
    float HueFactor, SatFactor, ValFactor;
    int MaxHueIndex, MaxSatIndex, MaxValIndex;
    std::vector<float> EncodeTable, DecodeTable;
    const HSBModify* Entries;
    int HueStep, ValStep;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
