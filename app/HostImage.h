#pragma once
// The host's document in and out of the application: the whole document
// rectangle read into a pixel plane (the host's channels, sample type and
// profile, with a transparency channel) and a finished plane written back.
// The pixels move through the glue's host transfer (advanceState rects).

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"
#include "datastorage/Size.h"

namespace Nuvel {

class ArtSign;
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
// Writes `result` into the host's document: scaled back to its size with
// Lanczos weights, then converted to the host's pixel format and profile.
// Shows "Error saving image data back to host application" and returns
// false when the host refuses the pixels.
bool saveToHost(DataStorage::PixelPlane const& result);
// The effect document's result pyramid into the host's document, with the
// signature drawn into it first (at processing size) when one is given.
bool saveToHost(DataUtils& document, ArtSign const* signature);

// The working format of the stages: 8-bit red, green, blue and alpha with
// the default RGB profile. An 8-bit RGB plane without a profile or with
// that very profile is left as it stands; anything else is converted
// (colours through the colour engine, a missing alpha made opaque).
void toWorkingFormat(DataStorage::PixelPlane& plane);
// `result` converted into a plane of `format`, its size and `profile`.
DataStorage::PixelPlane toHostFormat(DataStorage::PixelPlane const& result, DataStorage::PixelFormat const& format,
                                     DataStorage::PixelPlane::ProfilePtr const& profile);

} // namespace Nuvel
