#pragma once
// The host's document in and out of the application: the whole document
// rectangle read into a pixel plane (the host's channels, sample type and
// profile, with a transparency channel) and a finished plane written back.
// The pixels move through the glue's host transfer (advanceState rects).

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "datastorage/Size.h"

namespace Nuvel {

class DataUtils;

// The setting "MaxMegaPixels" (megapixels of 2^20 pixels; 2 when absent or
// not a positive number).
double maxMegaPixels();
// The size the effect works at: the document's, or scaled down to `limit`
// megapixels keeping the aspect.
ISize processingSize(int width, int height, double limit);

// Replaces `plane` with the host's document (scaled down with B-spline
// weights when it exceeds maxMegaPixels()); false when the host's mode is
// not served, the read fails or the progress object was cancelled.
bool loadFromHost(DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress);
// The same into the effect document's source pyramid; the document is left
// alone on failure.
bool loadFromHost(DataUtils& document, DataStorage::ProgressData* progress);
// Writes `result` into the host's document, scaled back to its size with
// Lanczos weights; shows "Error saving image data back to host
// application" and returns false when the host refuses the pixels.
bool saveToHost(DataStorage::PixelPlane const& result);

} // namespace Nuvel
