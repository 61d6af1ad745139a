#pragma once
// Turning decoded planes upright by their EXIF/TIFF orientation.
//
// CameraSensor is the development state of the camera formats; Rotate needs
// no sensor state and is shared by every reader (JPEG, HDR, TIFF, RAW).
// Orientation 1 leaves the plane alone; 2 to 8 mirror and transpose every
// channel; any other value gives an equal copy. The work goes tile by tile
// with one 64 x 64 buffer; uniform tiles and channels are written as fills.

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

class CameraSensor {
public:
    static void Rotate(DataStorage::PixelPlane& plane, unsigned short orientation);
};

// Writes the whole `destination` (W x H, or H x W when transposing) from the
// W x H `source`: destination (x, y) is source (c, r) with (c, r) = (y, x)
// when transposing, else (x, y), then c = W-1-c when flipColumns and
// r = H-1-r when flipRows. Instances: unsigned char, unsigned short, float,
// double.
template <typename T>
void rotateChannel(bool flipRows, bool flipColumns, bool transpose, const DataStorage::DataChannel* source,
                   DataStorage::DataChannel* destination);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
