#pragma once
// Bridges from the colour engine to Qt images: the fast approximate
// reduction of 32-bit images used for thumbnails, the conversion of a
// 32-bit image from sRGB into a profile, and cursors from the resources.
// Reentrant; LoadResourceCursor belongs to the GUI thread.

#include "cmm/cProfile.h"

#include <QColor>
#include <QCursor>
#include <QImage>

namespace Nuvel {
namespace DataStorage {

class DataChannel;
class DataPyramid;
class PixelPlane;
class PyramidLevel;

// The image of a pyramid level (or of a pyramid's finest level), colour
// converted into the default profile of the image's colour space ("*sRGB"
// for 32-bit images, "*Gray22" for gray ones): Indexed8 for palette images,
// gray images with no or a uniform alpha and images of one channel, else
// ARGB32 (with alpha) or RGB32; `force32` forbids Indexed8. Samples are
// copied without colour conversion when the engine has none to offer. A level
// of zero size gives a null image. Returns true. The same rendering as
// DataStorage2QImage<PyramidLevel> of datastorage/resample/QImageExchange.h,
// which these call.
bool DataStorage2QImage(QImage& image, const PyramidLevel& level, bool force32);
bool DataStorage2QImage(QImage& image, const DataPyramid& pyramid, bool force32);

// Thumbnail of a plane, longer side `size` at most (never enlarged): a plane
// of one channel as a white ramp; else resampled to about twice the size
// when larger than that, rendered 32-bit, then reduced with
// CheatScaled_FitToSize. Returns true.
bool ThumbnailToQImage(QImage& image, const PixelPlane& plane, int size);

// One channel as a ramp from black to `colour`: Indexed8 with the ramp as
// colour table, or RGB32 with `rgb32`. A channel of zero size gives a null
// image; an unknown sample type leaves `image` unchanged. Returns whether
// `image` was set.
bool DataChannel2QImage(QImage& image, const DataChannel* channel, const QColor& colour, bool rgb32);

// Thumbnail of one channel, longer side `size` at most (never enlarged):
// resampled to about twice the size when larger than that, rendered as a
// tinted RGB32 ramp, then reduced with CheatScaled_FitToSize. Returns true.
bool ThumbnailToQImage(QImage& image, const DataChannel* channel, const QColor& colour, int size);
// The target size of a thumbnail of a w x h source whose longer side exceeds `size`.
QSize ThumbnailSize(int w, int h, int size);

// Approximate resize to exactly width x height (at least 1 x 1): each output
// pixel is the byte-wise average of four quarter-point source pixels.
QImage CheatScaled(const QImage& source, int width, int height);
QImage CheatScaled_ToWidth(const QImage& source, int width);
QImage CheatScaled_ToHeight(const QImage& source, int height);
// The longer side becomes `size`; a shared copy when it already is.
QImage CheatScaled_FitToSize(const QImage& source, int size);

// Converts a 32-bit image in place from "*sRGB" to `profile`; an image in
// another format is first made 32-bit. Unchanged without a conversion.
void ConvertQImage_sRGBtoProfile(QImage& image, const CMM::cProfile::ptr_t& profile);

// A cursor from ":/cursors/<name>" or ":/cursors/Resources/<name>"; the
// arrow cursor (and a critical message) when neither exists.
QCursor LoadResourceCursor(const char* name, int hotX, int hotY);

} // namespace DataStorage
} // namespace Nuvel
