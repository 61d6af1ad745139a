#pragma once
// Where a moved or transformed raster goes: the size and document position
// of the new raster (cropped to the document, or covering the document and
// the content, with its origin on the 64-sample tile grid) and where the
// content lands in it; and the affine resampling dispatch by sample type.
//
// Positions and sizes may come from files or user input: every sum is taken
// in 64 bits, and a placement whose result leaves the int range or exceeds
// MaxRasterSide is refused (false, outputs unchanged) instead of wrapping.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "datastorage/resample/AffineTransform.h"

namespace Nuvel {
namespace DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
}
namespace Document {

// The longest side a re-placed raster may have.
constexpr int MaxRasterSide = 300000;
constexpr int PlacementTile = 64;

// content: opacity bounds in raster coordinates (empty: the whole raster);
// origin: the raster's new document position; size: document size in, new
// raster size out; offset: new raster position; destination: where
// content's top-left goes in the new raster.
bool PlaceMovedRaster(const IRect& content, const ISize& rasterSize, const Detail::PointT<int>& origin, bool crop,
                      ISize& size, Detail::PointT<int>& offset, Detail::PointT<int>& destination);

// source: content rectangle in source raster coordinates; matrix: source to
// document. transformed: the document rectangle covering the result. A
// matrix that is not finite is refused.
bool PlaceTransformedRaster(const IRect& source, const tAffineTransform<double>& matrix, bool crop,
                            IRect& transformed, ISize& size, Detail::PointT<int>& offset,
                            Detail::PointT<int>& destination);

// Interpolation codes of the dispatchers.
enum eInterpolation { ipNearest = 0, ipBilinear = 1, ipBicubic = 2 };

// Resamples source into rect of target through matrix (target to source),
// background 0. False when cancelled, or when the sample type (8-bit,
// 16-bit or float) is not one the resampler takes, or the matrix is not finite.
// Bicubic float results are held within [0, 1] when clampFloat is on (masks,
// selections); a height field keeps its range with it off.
bool TransformChannelResampled(const DataStorage::DataChannel& source, DataStorage::DataChannel& target,
                               const IRect& rect, const tAffineTransform<double>& matrix, int interpolation,
                               DataStorage::ProgressData* progress, bool clampFloat = true);
bool TransformPlaneResampled(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& target,
                             const IRect& rect, const tAffineTransform<double>& matrix, int interpolation,
                             DataStorage::ProgressData* progress);

} // namespace Document
} // namespace Nuvel
