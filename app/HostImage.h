#pragma once
// The host's document in and out of the application: the whole document
// rectangle read into a pixel plane (the host's channels, sample type and
// profile, with a transparency channel) and a finished plane written back.
// The pixels move through the glue's host transfer (advanceState rects).

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"

namespace Nuvel {

// Replaces `plane` with the host's document; false when the host's mode is
// not served, the read fails or the progress object was cancelled.
bool loadFromHost(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
// Writes `result` (the document's size) into the host's document; shows
// "Error saving image data back to host application" and returns false
// when the sizes differ or the host refuses the pixels.
bool saveToHost(DataStorage::PixelPlane const& result);

} // namespace Nuvel
