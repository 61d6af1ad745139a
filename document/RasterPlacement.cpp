#include "document/RasterPlacement.h"

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/resample/AffineResample.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Nuvel {
namespace Document {

namespace {

struct Rect64 {
    int64_t left, top, right, bottom;
    bool isEmpty() const { return right <= left || bottom <= top; }
};

int64_t floorToTile(int64_t v)
{
    int64_t q = v / PlacementTile;
    if (v % PlacementTile != 0 && v < 0)
        --q;
    return q * PlacementTile;
}

bool fitsInt(int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// Steps shared by both placements once the content's document rectangle M is known.
bool place(const Rect64& M, bool crop, ISize& size, Detail::PointT<int>& offset, Detail::PointT<int>& destination)
{
    int64_t width, height, ox, oy, dx, dy;
    if (crop) {
        width = size.width;
        height = size.height;
        ox = 0;
        oy = 0;
        dx = M.left;
        dy = M.top;
    } else {
        Rect64 R;
        const Rect64 doc{0, 0, size.width, size.height};
        if (M.isEmpty())
            R = doc;
        else if (size.width > 0 && size.height > 0)
            R = Rect64{std::min(doc.left, M.left), std::min(doc.top, M.top), std::max(doc.right, M.right),
                       std::max(doc.bottom, M.bottom)};
        else
            R = M;
        width = R.right - R.left;
        height = R.bottom - R.top;
        ox = R.left;
        oy = R.top;
        dx = M.left - R.left;
        dy = M.top - R.top;
    }
    const int64_t fx = floorToTile(ox), fy = floorToTile(oy);
    width += ox - fx;
    dx += ox - fx;
    height += oy - fy;
    dy += oy - fy;
    ox = fx;
    oy = fy;
    if (width < 0 || height < 0 || width > MaxRasterSide || height > MaxRasterSide)
        return false;
    if (!fitsInt(ox) || !fitsInt(oy) || !fitsInt(dx) || !fitsInt(dy) || !fitsInt(ox + width) ||
        !fitsInt(oy + height))
        return false;
    size = ISize(int(width), int(height));
    offset = Detail::PointT<int>(int(ox), int(oy));
    destination = Detail::PointT<int>(int(dx), int(dy));
    return true;
}

bool finiteMatrix(const tAffineTransform<double>& m)
{
    for (double v : m.m)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

bool PlaceMovedRaster(const IRect& content, const ISize& rasterSize, const Detail::PointT<int>& origin, bool crop,
                      ISize& size, Detail::PointT<int>& offset, Detail::PointT<int>& destination)
{
    Rect64 C{content.left, content.top, content.right, content.bottom};
    if (C.isEmpty())
        C = Rect64{0, 0, rasterSize.width, rasterSize.height};
    const Rect64 M{C.left + origin.x, C.top + origin.y, C.right + origin.x, C.bottom + origin.y};
    return place(M, crop, size, offset, destination);
}

bool PlaceTransformedRaster(const IRect& source, const tAffineTransform<double>& matrix, bool crop,
                            IRect& transformed, ISize& size, Detail::PointT<int>& offset,
                            Detail::PointT<int>& destination)
{
    if (!finiteMatrix(matrix))
        return false;
    const double xs[4] = {double(source.left), double(source.right), double(source.right), double(source.left)};
    const double ys[4] = {double(source.top), double(source.top), double(source.bottom), double(source.bottom)};
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        const double x = matrix.mapX(xs[i], ys[i]), y = matrix.mapY(xs[i], ys[i]);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    minX = std::floor(minX);
    minY = std::floor(minY);
    maxX = std::ceil(maxX);
    maxY = std::ceil(maxY);
    const double limit = double(INT_MAX) / 2;
    if (!(std::fabs(minX) < limit && std::fabs(minY) < limit && std::fabs(maxX) < limit && std::fabs(maxY) < limit))
        return false;
    const Rect64 M{int64_t(minX), int64_t(minY), int64_t(maxX), int64_t(maxY)};
    ISize newSize = size;
    Detail::PointT<int> newOffset, newDestination;
    if (!place(M, crop, newSize, newOffset, newDestination))
        return false;
    transformed = IRect(int(M.left), int(M.top), int(M.right), int(M.bottom));
    size = newSize;
    offset = newOffset;
    destination = newDestination;
    return true;
}

namespace {

template <class T>
bool resampleChannel(const DataStorage::DataChannel& source, DataStorage::DataChannel& target, const IRect& rect,
                     const tAffineTransform<double>& matrix, int interpolation, DataStorage::ProgressData* progress,
                     bool clampFloat)
{
    switch (interpolation) {
    case ipBilinear:
        return DataStorage::bilinearTransform<T>(source, target, rect, matrix, progress, T(0));
    case ipBicubic:
        return DataStorage::bicubicTransform<T>(source, target, rect, matrix, progress, T(0), clampFloat);
    default:
        return DataStorage::nearestTransform<T>(source, target, rect, matrix, progress, T(0));
    }
}

template <class T>
bool resamplePlane(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& target, const IRect& rect,
                   const tAffineTransform<double>& matrix, int interpolation, DataStorage::ProgressData* progress)
{
    const T* background = nullptr;
    switch (interpolation) {
    case ipBilinear:
        return DataStorage::bilinearTransform<T>(source, target, rect, matrix, progress, background);
    case ipBicubic:
        return DataStorage::bicubicTransform<T>(source, target, rect, matrix, progress, background);
    default:
        return DataStorage::nearestTransform<T>(source, target, rect, matrix, progress, background);
    }
}

} // namespace

bool TransformChannelResampled(const DataStorage::DataChannel& source, DataStorage::DataChannel& target,
                               const IRect& rect, const tAffineTransform<double>& matrix, int interpolation,
                               DataStorage::ProgressData* progress, bool clampFloat)
{
    if (!finiteMatrix(matrix) || &source == &target)
        return false;
    switch (source.type()) {
    case -1:
        return resampleChannel<uint8_t>(source, target, rect, matrix, interpolation, progress, clampFloat);
    case -2:
        return resampleChannel<uint16_t>(source, target, rect, matrix, interpolation, progress, clampFloat);
    case -3:
        return resampleChannel<float>(source, target, rect, matrix, interpolation, progress, clampFloat);
    default:
        return false;
    }
}

bool TransformPlaneResampled(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& target,
                             const IRect& rect, const tAffineTransform<double>& matrix, int interpolation,
                             DataStorage::ProgressData* progress)
{
    if (!finiteMatrix(matrix) || &source == &target)
        return false;
    switch (source.commonType()) {
    case -1:
        return resamplePlane<uint8_t>(source, target, rect, matrix, interpolation, progress);
    case -2:
        return resamplePlane<uint16_t>(source, target, rect, matrix, interpolation, progress);
    case -3:
        return resamplePlane<float>(source, target, rect, matrix, interpolation, progress);
    default:
        return false;
    }
}

} // namespace Document
} // namespace Nuvel
