#pragma once
// Affine resampling of channels: nearest, bilinear and bicubic.
//
// Each function maps the rectangle `rect` of the destination channel (clipped
// to it) from the source channel through M, the destination-to-source matrix
// (see AffineTransform.h): destination pixel (x, y) is sampled at the image of
// its centre, M(x + 0.5, y + 0.5). Pixel (i, j) covers [i, i+1) x [j, j+1).
// The destination rectangle is first filled with `background`; pixels whose
// image falls outside the source keep it. Bilinear and bicubic treat source
// samples outside the channel as the background value, so edges blend into
// it. Source and destination must be different channels of sample type T.
//
// Kernels (positions in double, weights and sums in float):
//   nearest   the sample at (trunc X, trunc Y), copied;
//   bilinear  the four neighbours of (X - 0.5, Y - 0.5), rounded half away
//             from zero for integer samples;
//   bicubic   the 16 neighbours with Keys' cubic convolution (a = -0.75),
//             rounded and clamped to the type's range; float results are
//             clamped to [0, 1] only when `clamp` is on.
//
// The destination is walked in 64 x 64 tiles: tiles whose footprint misses
// the source keep the background, tiles whose footprint (grown by the
// kernel's reach) is uniform become shared uniform tiles (or a fill), others
// are computed from a per-tile copy of the footprint. A rectangle whose whole
// footprint is uniform is filled at once.
//
// Result: true when finished, false when `progress` was cancelled (checked
// after each computed tile; tiles done keep their values, the rest of the
// rectangle the background). Progress counts destination pixels. Matrices
// that send positions to infinity, NaN or far outside the int range are not
// an error: such pixels and footprints count as outside the source.
// Runs on the caller's thread. Instances: unsigned char, unsigned short, float.

#include "base/Rect.h"
#include "datastorage/resample/AffineTransform.h"

#include <type_traits>

namespace Nuvel {
namespace DataStorage {

class DataChannel;
class ProgressData;

// The integer bounding rectangle of the image of rect under M: the four
// corners are mapped as they stand; top-right and bottom-left count 1e-5
// wider; edges are truncated toward zero and right and bottom gain one.
// A non-finite corner gives the empty rectangle (0, 0, 0, 0); coordinates are
// limited to +-2^30.
IRect transformedBounds(const IRect& rect, const tAffineTransform<double>& M);

template <class T>
bool nearestTransform(const DataChannel& source, DataChannel& destination, const IRect& rect,
                      const tAffineTransform<double>& M, ProgressData* progress, T background);

template <class T>
bool bilinearTransform(const DataChannel& source, DataChannel& destination, const IRect& rect,
                       const tAffineTransform<double>& M, ProgressData* progress, T background);

template <class T>
bool bicubicTransform(const DataChannel& source, DataChannel& destination, const IRect& rect,
                      const tAffineTransform<double>& M, ProgressData* progress, T background, bool clamp);

} // namespace DataStorage
} // namespace Nuvel

// ---- Pixel planes ----
//
// The same three methods over whole planes: every colour channel of the
// source (ids 1..12, ascending; position k in that order) together with its
// alpha (13). A source alpha that is not uniformly full makes the
// interpolation alpha-weighted. A destination with alpha receives the
// coverage of each pixel (colours un-premultiplied); one without alpha gets
// the result laid over background[k] (null: the full value, white). The
// rectangle is first cleared (destination alpha to 0, or colours to the
// background); pixels mapping outside the source keep that. Integer results
// are rounded half away from zero; bicubic clamps to the type's range (float:
// [0, 1]). Channels 14..24 are neither read nor written.
//
// The destination must hold every colour channel of the source, and colour
// and alpha channels of both planes must have samples of T: otherwise
// nothing is written (true). Result and progress as for channels; the
// cancel flag is read after each computed tile part.
namespace Nuvel {
namespace DataStorage {

class PixelPlane;

// Plane instances only: a channel call never resolves to these.
template <class Source>
using PlaneResult = typename std::enable_if<!std::is_same<Source, DataChannel>::value, bool>::type;

template <class T, class Source, class Destination>
PlaneResult<Source> nearestTransform(const Source& source, Destination& destination, const IRect& rect,
                      const tAffineTransform<double>& M, ProgressData* progress, const T* background);
template <class T, class Source, class Destination>
PlaneResult<Source> bilinearTransform(const Source& source, Destination& destination, const IRect& rect,
                       const tAffineTransform<double>& M, ProgressData* progress, const T* background);
template <class T, class Source, class Destination>
PlaneResult<Source> bicubicTransform(const Source& source, Destination& destination, const IRect& rect,
                      const tAffineTransform<double>& M, ProgressData* progress, const T* background);

} // namespace DataStorage
} // namespace Nuvel
