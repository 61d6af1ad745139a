#pragma once
// Reduction of a channel by integer boxes: each destination sample becomes
// the mean of the source samples in its bx x by box (8/16-bit: rounded to
// nearest, halves up; float/double: plain means, no clamping).
//
// Rectangle form: destination sample (x, y) of D averages source columns
// S.left + (x - D.left) * bx .. + bx - 1 and the rows alike, restricted to S
// clipped to the source. Whole-channel form: D is the whole destination and
// the boxes are anchored at the source's origin. Boxes with no source sample
// leave their destination sample unchanged; a destination tile without any
// source sample is not opened for writing.
//
// T is the sample type of both channels (unsigned char, unsigned short,
// float, double); the caller checks the channels hold it. Sums are 64 bits
// wide for integer samples, so no box size can overflow them. bx or by
// below 1 writes nothing. Always returns true. One accumulator pair of
// 64 x 64 cells per call; source tiles are read once per destination tile.

#include "datastorage/DataChannel.h"
#include "base/Rect.h"

namespace Nuvel {
namespace DataStorage {

template <class T>
bool scaleDataBoxed(DataChannel* destination, const DataChannel* source, IRect D, IRect S, int bx, int by);

template <class T>
bool scaleDataBoxed(DataChannel* destination, const DataChannel* source, int bx, int by);

} // namespace DataStorage
} // namespace Nuvel
