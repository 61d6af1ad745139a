#pragma once
// The bounds of the non-zero samples of a channel (opacity bounds of an
// alpha, mask or selection channel).
//
// The channel is read tile by tile; a uniform tile is judged by its single
// value, so large empty or opaque areas cost one test per tile. The search
// runs in four passes that shrink the area: the first tile row with content
// from the top, the last from the bottom, then the strips left and right of
// the bounds found so far. No allocation; read locks one tile at a time.
//
// A sample counts as set when it is non-zero; for float and double -0.0 is
// unset and NaN is set.

#include "base/Rect.h"

namespace Nuvel {
namespace DataStorage {

class DataChannel;

// Bounds of the set samples inside rect (clipped to the channel), in channel
// coordinates. A rectangle empty after clipping gives (0, 0, 0, 0); an area
// without a set sample gives the inside-out rectangle (R.right, R.bottom,
// R.left, R.top) of the clipped rectangle R, which is empty by the usual
// test. A channel of an opaque (untyped) sample type gives R itself.
IRect opacityBounds(const DataChannel& channel, const IRect& rect);

// The same search over an area already non-empty and inside the channel.
// Instances: unsigned char, unsigned short, float, double.
template <class T>
IRect tOpacityBounds(const DataChannel& channel, const IRect& area);

} // namespace DataStorage
} // namespace Nuvel
