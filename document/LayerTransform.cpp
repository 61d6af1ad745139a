// Free transforms of layer, mask and selection rasters: the target receives
// the source's untransformed content resampled through the transform, in a
// raster placed like a moved one. Singular or non-finite transforms are
// refused before anything is resampled.

#include "document/ArtisticLayer.h"
#include "document/RasterLayer.h"
#include "document/RasterPlacement.h"
#include "document/Selection.h"

#include "datastorage/ProgressData.h"

#include <QtGlobal>

namespace Nuvel {
namespace Document {

namespace {

using Matrix = tAffineTransform<double>;

int interpolationOf(XFormStrategy strategy)
{
    if (!(strategy & xsQuick))
        return ipBicubic;
    return (strategy & xsBilinear) ? ipBilinear : ipNearest;
}

// Where the source's content goes: the source-to-document mapping N, the new
// raster's placement and the target-to-source mapping M. False when the
// transform cannot be applied (singular, not finite, out of range).
struct Mapping {
    IRect transformed;
    ISize size;
    IPoint offset;
    IPoint destination;
    Matrix toSource;
    IRect destinationRect() const
    {
        return IRect(destination.x, destination.y, destination.x + transformed.width(),
                     destination.y + transformed.height());
    }
};

bool computeMapping(const sDocXForm& placement, const IRect& bounds, const sDocXForm& xform, bool crop,
                    const ISize& documentSize, Mapping& out)
{
    if (!xform.IsInvertible()) {
        qWarning("A singular or non-finite transform was refused");
        return false;
    }
    const Matrix N = placement.forward *
                     Matrix::translation(-double(xform.contents.left), -double(xform.contents.top)) * xform.forward;
    Matrix inverseN;
    if (!InvertAffine(N, inverseN)) {
        qWarning("A singular or non-finite transform was refused");
        return false;
    }
    out.size = documentSize;
    if (!PlaceTransformedRaster(bounds, N, crop, out.transformed, out.size, out.offset, out.destination))
        return false;
    out.toSource = Matrix::translation(out.offset.x, out.offset.y) * inverseN;
    return true;
}

// Clears rect's complement in channel, widened to whole tiles (the
// destination is written afterwards anyway).
int floorToTile(int v)
{
    const int side = DataChannel::TileSide;
    return v >= 0 ? v / side * side : -((-(long long)v + side - 1) / side * side);
}

void clearOutside(DataChannel& channel, const IRect& keep)
{
    const int side = DataChannel::TileSide;
    // The kept area shrinks to whole tiles, so the cleared area is whole tiles.
    IRect inner(floorToTile(keep.left + side - 1), floorToTile(keep.top + side - 1), floorToTile(keep.right),
                floorToTile(keep.bottom));
    const IRect whole = channel.rect();
    if (inner.isEmpty()) {
        channel.fillRect(whole, nullptr);
        return;
    }
    IRect pieces[4];
    int n = IRect::splitAround(whole, inner.intersected(whole), pieces);
    for (int i = 0; i < n; ++i)
        channel.fillRect(pieces[i], nullptr);
}

bool cancelled(DataStorage::ProgressData* progress) { return progress && progress->canceled(); }

// The channel family (mask, selection): returns the new channel to install
// (same as own when it was reused) or an empty pointer when nothing is to
// be installed.
bool transformChannel(const DataChannel* sourceRaster, const IRect& bounds, const sDocXForm& placement,
                      ChannelPtr& own, const sDocXForm& xform, const ISize& documentSize, XFormStrategy strategy,
                      DataStorage::ProgressData* progress, ChannelPtr& result, IPoint& offset)
{
    if (!sourceRaster)
        return false;
    Mapping map;
    if (!computeMapping(placement, bounds, xform, strategy & xsCrop, documentSize, map))
        return false;
    offset = map.offset;
    if (map.size.width < 1 || map.size.height < 1) {
        result = own;
        return true;
    }
    const bool reuse = own && own->size() == map.size && own->refCount() == 1 && own.get() != sourceRaster;
    if (reuse) {
        result = own;
        clearOutside(*result.data(), map.destinationRect());
    } else {
        result = ChannelPtr(new DataChannel(map.size, -1));
    }
    TransformChannelResampled(*sourceRaster, *result.data(), map.destinationRect(), map.toSource,
                              interpolationOf(strategy), progress);
    return !cancelled(progress);
}

} // namespace

void RasterLayer::Transform(const Layer* source, const sDocXForm& xform, const ISize& documentSize,
                            XFormStrategy strategy, DataStorage::ProgressData* progress)
{
    if (xform.IsEmpty() || !source)
        return;
    const PixelPlane& sourcePlane = source->RasterPlane();
    Mapping map;
    if (!computeMapping(source->GetXForm(true), source->OpacityBounds(), xform, strategy & xsCrop, documentSize,
                        map))
        return;
    if (map.size.width >= 1 && map.size.height >= 1) {
        const bool reuse = m_plane && m_plane->size() == map.size && m_plane->refCount() == 1 &&
                           m_plane.get() != &sourcePlane;
        PlanePtr target;
        if (reuse) {
            target = m_plane;
            DataChannel* alpha = target.data()->channelReadWrite(DataStorage::chAlpha);
            if (alpha)
                clearOutside(*alpha, map.destinationRect());
        } else {
            target = PlanePtr(
                new PixelPlane(sourcePlane.pixelFormat(DataStorage::cfAll), map.size, sourcePlane.profile()));
        }
        TransformPlaneResampled(sourcePlane, *target.data(), map.destinationRect(), map.toSource,
                                interpolationOf(strategy), progress);
        if (cancelled(progress))
            return;
        if (!reuse)
            SetPlane(target);
    }
    SetOffset(map.offset);
}

void ArtisticLayer::Transform(const Layer* source, const sDocXForm& xform, const ISize& documentSize,
                              XFormStrategy strategy, DataStorage::ProgressData* progress)
{
    const ArtisticLayer* from = qobject_cast<const ArtisticLayer*>(source);
    if (xform.IsEmpty() || !from || !from->DataHolder() || !m_holder)
        return;
    const PixelPlane& sourcePlane = from->RasterPlane();
    Mapping map;
    if (!computeMapping(from->GetXForm(true), from->OpacityBounds(), xform, strategy & xsCrop, documentSize, map))
        return;
    if (map.size.width >= 1 && map.size.height >= 1) {
        // Keeps the source's holder alive should this layer share it.
        const HolderPtr sourceHolder = from->DataHolder();
        HolderPtr& holder = rwDataHolder();
        holder.exclusiveData();
        sDataHolder& data = *holder.data();
        PixelPlane made(sourcePlane.pixelFormat(DataStorage::cfAll), map.size, sourcePlane.profile());
        if (!(strategy & xsQuick)) {
            data.UpdateInternal(*sourceHolder, map.size, map.destinationRect(), map.toSource, ipBicubic, progress);
            data.raster.swap(made);
            data.UpdateRasterPlane(data.raster.rect());
        } else {
            TransformPlaneResampled(sourcePlane, made, map.destinationRect(), map.toSource,
                                    interpolationOf(strategy), progress);
            data.raster.swap(made);
        }
    }
    SetOffset(map.offset);
}

void Layer::TransformMask(const Layer* source, const sDocXForm& xform, const ISize& documentSize,
                          XFormStrategy strategy, DataStorage::ProgressData* progress)
{
    if (xform.IsEmpty() || !source || !source->Mask())
        return;
    ChannelPtr result;
    IPoint offset;
    if (!transformChannel(source->Mask().get(), source->MaskOpacityBounds(), source->GetMaskXForm(true), m_mask,
                          xform, documentSize, strategy, progress, result, offset))
        return;
    SetMask(result);
    SetMaskOffset(offset);
}

void Selection::Transform(const Selection* source, const sDocXForm& xform, const ISize& documentSize,
                          XFormStrategy strategy, DataStorage::ProgressData* progress)
{
    if (xform.IsEmpty() || !source || !source->Raster())
        return;
    ChannelPtr result;
    IPoint offset;
    if (!transformChannel(source->Raster().get(), source->OpacityBounds(), source->GetXForm(true), m_raster, xform,
                          documentSize, strategy, progress, result, offset))
        return;
    SetRaster(result);
    SetOffset(offset);
}

} // namespace Document
} // namespace Nuvel
