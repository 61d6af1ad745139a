#pragma once
// Rescaling of a rectangle of one channel into a rectangle of another
// channel of the same sample type, tile by tile.
//
// Rectangles are in their own channel's coordinates, half-open. A method
// writes destination samples only inside D clipped to the destination's
// bounds and only where it found source samples; every other sample keeps
// its value. The destination must exist with its final size.
//
// Methods (ScalingMethod):
//   HalfAverage  exact 2:1 on both axes, mean of each 2 x 2 block (8/16-bit:
//                sum >> 2, no rounding term; half-blocks round halves up)
//   HalfPick     exact 2:1, one sample of each block kept unchanged (the
//                top-right one for integer and normalised float data)
//   Nearest      any ratio, pixel centres onto pixel centres, samples copied
//                bit for bit
//   Bilinear     2 x 2 interpolation, results clamped to the type's range
//   Bicubic      4 x 4 cubic convolution (a = -0.75), results clamped
//   Boxed        mean over integer boxes (ratios rounded up), or Nearest
//                when either axis enlarges
//
// Results: true when the call ran or had nothing to do; false when refused
// (sample type not one of -1..-4, source and destination of different
// sample types, reductions whose rectangles are not an in-bounds halving
// with an even origin, overlapping rectangles in one channel through the
// dispatcher). A refused call writes nothing. The dispatcher throws
// std::logic_error("Unexpected ScalingMethod") for a value outside 0..5.
//
// Source rectangles reaching beyond the source channel are clipped: no
// method reads outside the source. No locks of their own; the caller
// serialises writers of the destination. Exceptions of the tile cursors
// (memory exhaustion) pass through with the cursors released.

#include "datastorage/DataChannel.h"
#include "base/Rect.h"

namespace Nuvel {
namespace DataStorage {

enum ScalingMethod { HalfAverage = 0, HalfPick = 1, Nearest = 2, Bilinear = 3, Bicubic = 4, Boxed = 5 };

// The checked entry: empty or outside rectangles return true at once, one
// channel with overlapping rectangles returns false, then the method runs
// with the rectangles as passed.
bool scaleData(ScalingMethod method, DataChannel* destination, const DataChannel* source, const IRect& D,
    const IRect& S);

// Each method on its own, without the dispatcher's checks.
template <ScalingMethod M>
bool scaleData(DataChannel* destination, const DataChannel* source, const IRect& D, const IRect& S);

template <>
bool scaleData<HalfAverage>(DataChannel*, const DataChannel*, const IRect&, const IRect&);
template <>
bool scaleData<HalfPick>(DataChannel*, const DataChannel*, const IRect&, const IRect&);
template <>
bool scaleData<Nearest>(DataChannel*, const DataChannel*, const IRect&, const IRect&);
template <>
bool scaleData<Bilinear>(DataChannel*, const DataChannel*, const IRect&, const IRect&);
template <>
bool scaleData<Bicubic>(DataChannel*, const DataChannel*, const IRect&, const IRect&);
template <>
bool scaleData<Boxed>(DataChannel*, const DataChannel*, const IRect&, const IRect&);

// Per-axis records of the bilinear method: the first tap (relative to the
// source rectangle's start), the second tap's weight, and whether the
// second tap lies beyond the source rectangle.
namespace ns_Bilinear {
struct RescaleWeights {
    float fraction;
    int index;
    bool edge;
};
// pos = max(0, (i + 0.5) * (srcLen / dstLen) - 0.5) in single precision.
void calcWeights(std::vector<RescaleWeights>& table, int srcLen, int dstLen);
} // namespace ns_Bilinear

} // namespace DataStorage
} // namespace Nuvel
