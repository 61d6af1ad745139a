#pragma once
// Run by every reader on a freshly loaded plane: asks the storage about every
// tile so that uniform tiles (opaque alpha, flat areas) are recorded as such
// before the plane is used. Shared channels are unshared first.

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

void CheckMonotone(DataStorage::PixelPlane& plane);
void CheckMonotone(DataStorage::DataChannel& channel);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
