#pragma once
// Mirrored copy and quarter-turn rotation of channels and planes, tile by
// tile, keeping uniform tiles cheap: a uniform source tile is never read
// sample by sample, and a rotated destination tile fed only by uniform source
// tiles of one value becomes a shared uniform tile itself.
//
// Direction flag of the rotations: false turns clockwise as the image is
// displayed (y down), so the top row becomes the right-hand column; true
// turns counter-clockwise (the top row becomes the left-hand column).
//
// Progress: rotations count one step per destination tile (one step in all
// for a wholly uniform source) in an isolated scope and poll the cancel flag
// after each tile. The in-place forms leave the channel or plane exactly as
// it was when cancelled, and leave storage of a type other than the four
// sample types (-1 .. -4) unchanged. No errors are reported. Caller's thread.

#include "base/Point.h"
#include "base/Rect.h"

#include <QFlags>

namespace Nuvel {

enum eFlipMode {
    FlipLeftRight = 1, // mirror along x
    FlipTopBottom = 2, // mirror along y
};
Q_DECLARE_FLAGS(FlipModes, eFlipMode)

namespace DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

// Copies rect of src to dst with its top-left corner at point, mirrored as
// mode says (0: a plain copy, both: a half turn), converting the sample type
// when the channels differ. Both rectangles are clipped to their channels,
// trimming the other by the same amount (on the opposite side along a
// mirrored axis). Destination samples outside the copy keep their values.
void flipCopy(DataChannel& dst, const DataChannel& src, IRect rect, IPoint point, QFlags<eFlipMode> mode);

// Rotates src into dst, which already has the transposed size (width = source
// height) and type T. Instances: unsigned char, unsigned short, float, double.
template <class T>
void rotateChannel90(bool counterClockwise, const DataChannel* src, DataChannel* dst, ProgressData* progress);

// Rotates a channel in place: its width and height swap.
void rotateStorage90(bool counterClockwise, DataChannel& channel, ProgressData* progress);

// Rotates every channel of a plane in place (by the plane's common sample
// type; a plane of mixed types is left alone); palette and profile stay.
template <class Plane>
void rotateStorage90(bool counterClockwise, Plane& plane, ProgressData* progress);

} // namespace DataStorage
} // namespace Nuvel

Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::FlipModes)
