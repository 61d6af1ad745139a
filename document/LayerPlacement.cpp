// Moving and fitting the rasters of layers, masks and selections: the
// content keeps its document position while the raster is rebuilt to cover
// the document and the content (origin on the tile grid), or cropped to it.

#include "document/ArtisticLayer.h"
#include "document/DocumentData.h"
#include "document/LayerQueries.h"
#include "document/RasterLayer.h"
#include "document/RasterPlacement.h"
#include "document/Selection.h"

#include "colorstorage/ColorTransfer.h"

namespace Nuvel {
namespace Document {

namespace {

// Copies source's rect to destination (in target coordinates), clipped to
// both rasters.
template <class CopyFn>
void clippedCopy(const IRect& sourceRect, const ISize& sourceSize, const IPoint& destination,
                 const ISize& targetSize, const CopyFn& copy)
{
    // Clips in two steps, and what one side loses at its left or top the other side skips too.
    // With x from -5 to 15 in a source 20 wide and destination x 0, src becomes 0 to 15 and dst
    // moves to 5; a target 12 wide then cuts that to 5 to 12, and src to 0 to 7.
    IRect src = sourceRect.intersected(IRect(sourceSize));
    if (src.isEmpty())
        return;
    IPoint dst(destination.x + (src.left - sourceRect.left), destination.y + (src.top - sourceRect.top));
    IRect dstRect(dst, src.size());
    IRect clipped = dstRect.intersected(IRect(targetSize));
    if (clipped.isEmpty())
        return;
    src = IRect(src.left + (clipped.left - dstRect.left), src.top + (clipped.top - dstRect.top), 0, 0);
    src.right = src.left + clipped.width();
    src.bottom = src.top + clipped.height();
    copy(src, clipped.topLeft());
}

void copyChannel(const DataChannel& source, const IRect& rect, DataChannel& target, const IPoint& destination)
{
    clippedCopy(rect, source.size(), destination, target.size(),
                [&](const IRect& src, const IPoint& dst) { target.copy(source, src, dst); });
}

// Every channel the two planes share, converted to the target's sample types.
void copyPlane(const PixelPlane& source, const IRect& rect, PixelPlane& target, const IPoint& destination)
{
    // No colour conversion happens here, so the planes must agree in colour space and profile.
    // Channels the target lacks are dropped, and those the source lacks stay as the target was
    // created.
    for (DataStorage::Channel id : source.channelSet(DataStorage::cfAll)) {
        const DataChannel* from = source.channelReadOnly(id);
        if (!from || !target.hasChannel(id))
            continue;
        DataChannel* to = target.channelReadWrite(id);
        if (to)
            copyChannel(*from, rect, *to, destination);
    }
}

// Every channel, converted to the target's format: the colour channels
// through the colour engine when the colour formats or profiles differ
// (a missing profile standing for its space's default), the others sample
// for sample.
void copyPlaneColorMatched(const PixelPlane& source, const IRect& rect, PixelPlane& target, const IPoint& destination)
{
    clippedCopy(rect, source.size(), destination, target.size(), [&](const IRect& src, const IPoint& dst) {
        DataStorage::copyColorMatched(target, source, src, dst);
    });
}

// Empty content gives a rectangle of no size at destination, so it still tests as empty after a
// move and keeps none of its old coordinates.
IRect placedBounds(const IPoint& destination, const IRect& bounds)
{
    return bounds.isEmpty() ? IRect(destination.x, destination.y, destination.x, destination.y)
                            : IRect(destination, bounds.size());
}

// A single-channel raster (mask or selection) re-placed by the move rule.
// False when nothing changes or the placement is out of range.
bool replaceChannel(const DataChannel& raster, const IRect& bounds, const IPoint& offset, const IPoint& origin,
                    bool crop, const ISize& documentSize, ChannelPtr& result, IPoint& newOffset, IRect& newBounds)
{
    // size goes in as the document size and comes back as the size the new raster must have.
    ISize size = documentSize;
    IPoint destination;
    if (!PlaceMovedRaster(bounds, raster.size(), origin, crop, size, newOffset, destination))
        return false;
    const IPoint contentOrigin = bounds.isEmpty() ? IPoint(0, 0) : bounds.topLeft();
    // All three must match: the origin lies on the tile grid, so a small move can leave the offset
    // as it was and show up in destination alone. If they do match, a rebuild would give the same
    // raster, so the old one stays.
    if (size == raster.size() && offset == newOffset && destination == contentOrigin)
        return false;
    // Built beside the old raster, which is read and not changed, so other holders of it keep
    // their pixels.
    result = ChannelPtr(new DataChannel(size, -1));
    if (!bounds.isEmpty())
        copyChannel(raster, bounds, *result.data(), destination);
    newBounds = placedBounds(destination, bounds);
    // The bounds must lose what the copy cut off: content 20 wide placed at x 90 in a document 100
    // wide has bounds 90 to 110, which become 90 to 100.
    if (crop && !newBounds.isEmpty())
        newBounds &= IRect(documentSize);
    return true;
}

// Where a layer's visible raster goes when the document's size, format or
// profile changed: false when nothing needs doing (or it cannot be placed).
struct RasterFit {
    // Content bounds in the old raster, kept by value so that they outlive its replacement.
    IRect bounds;
    ISize size;
    IPoint offset, destination;
    bool placementChanged = false;
};

// Places the raster at its present offset without cropping, so content beyond the document's edges
// is kept. fit may be half filled when this returns false and must not be used then.
bool fitRasterToDocument(const IRect& bounds, const PixelPlane& plane, const IPoint& layerOffset,
    const DocumentData& document, RasterFit& fit)
{
    fit.bounds = bounds;
    fit.size = document.Size();
    if (!PlaceMovedRaster(bounds, plane.size(), layerOffset, false, fit.size, fit.offset, fit.destination))
        return false;
    const bool formatMatches = plane.commonType() == document.ChannelType() &&
                               plane.channelSet(DataStorage::cfColor | DataStorage::cfAlpha) ==
                                   document.ChannelSet() &&
                               plane.profile() == document.Profile();
    const IPoint contentOrigin = bounds.isEmpty() ? IPoint(0, 0) : bounds.topLeft();
    fit.placementChanged =
        !(fit.size == plane.size() && layerOffset == fit.offset && fit.destination == contentOrigin);
    // A format change alone is enough: an 8-bit layer in a 16-bit document, with its placement
    // already right, returns true with placementChanged false, and the caller then rebuilds the
    // raster but keeps the offset.
    return fit.placementChanged || !formatMatches;
}

} // namespace

void RasterLayer::Translate(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy)
{
    // The low two bits of strategy choose the method, and xsCrop is tested on its own. The quick
    // method changes the offset alone, so the raster may no longer cover the document afterwards.
    if ((strategy & 3) == xsQuick) {
        SetOffset(Offset() + delta);
        return;
    }
    const bool crop = strategy & xsCrop;
    const IRect bounds = OpacityBounds();
    const PixelPlane& plane = RasterPlane();
    ISize size = documentSize;
    IPoint offset, destination;
    if (!PlaceMovedRaster(bounds, plane.size(), Offset() + delta, crop, size, offset, destination))
        return;
    const IPoint contentOrigin = bounds.isEmpty() ? IPoint(0, 0) : bounds.topLeft();
    if (size == plane.size() && Offset() == offset && destination == contentOrigin)
        return;
    PlanePtr moved(new PixelPlane(plane.pixelFormat(DataStorage::cfAll), size, plane.profile()));
    if (!bounds.isEmpty())
        copyPlane(plane, bounds, *moved.data(), destination);
    // Plane, offset and bounds describe one placement and must change together. The plane
    // reference belongs to the raster being replaced, so nothing may read it from here on.
    SetPlane(moved);
    SetOffset(offset);
    IRect newBounds = placedBounds(destination, bounds);
    if (crop && !newBounds.isEmpty())
        newBounds &= IRect(documentSize);
    SetOpacityBounds(newBounds, true);
}

void ArtisticLayer::Translate(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy)
{
    // Without a holder there is no raster to rebuild, so the offset alone carries the move.
    if ((strategy & 3) == xsQuick || !m_holder) {
        SetOffset(Offset() + delta);
        return;
    }
    const bool crop = strategy & xsCrop;
    const IRect bounds = OpacityBounds();
    const PixelPlane& plane = RasterPlane();
    ISize size = documentSize;
    IPoint offset, destination;
    if (!PlaceMovedRaster(bounds, plane.size(), Offset() + delta, crop, size, offset, destination))
        return;
    const IPoint contentOrigin = bounds.isEmpty() ? IPoint(0, 0) : bounds.topLeft();
    if (size == plane.size() && Offset() == offset && destination == contentOrigin)
        return;
    HolderPtr& holder = rwDataHolder();
    // Detaches the holder from states that share it before it is changed in place. The plane
    // reference above may still point into the former holder, so the code reads data.raster from
    // here on.
    holder.exclusiveData();
    sDataHolder& data = *holder.data();
    // Called with the old bounds and the new place while data.raster still holds the old raster;
    // keep it ahead of the swap.
    data.UpdateInternal(size, bounds, destination);
    PixelPlane moved(data.raster.pixelFormat(DataStorage::cfAll), size, data.raster.profile());
    if (!bounds.isEmpty())
        copyPlane(data.raster, bounds, moved, destination);
    data.raster.swap(moved);
    SetOffset(offset);
    IRect newBounds = placedBounds(destination, bounds);
    if (crop && !newBounds.isEmpty())
        newBounds &= IRect(documentSize);
    SetOpacityBounds(newBounds, true);
}

void Layer::TranslateMask(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy)
{
    if (!m_mask)
        return;
    if ((strategy & 3) == xsQuick) {
        SetMaskOffset(m_maskOffset + delta);
        return;
    }
    ChannelPtr moved;
    IPoint offset;
    IRect bounds;
    const IRect old = MaskOpacityBounds();
    // The mask has its own offset and bounds, so it is placed independently of the layer's raster.
    // If it cannot be placed or nothing changes, all three stay untouched.
    if (!replaceChannel(*m_mask, old, m_maskOffset, m_maskOffset + delta, strategy & xsCrop, documentSize, moved,
                        offset, bounds))
        return;
    SetMask(moved);
    SetMaskOffset(offset);
    SetMaskOpacityBounds(bounds, true);
}

void Selection::Translate(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy)
{
    if ((strategy & 3) == xsQuick) {
        SetOffset(m_offset + delta);
        return;
    }
    // The quick method moves the offset even without a raster; this one leaves such a selection
    // where it is.
    if (!m_raster)
        return;
    ChannelPtr moved;
    IPoint offset;
    IRect bounds;
    const IRect old = OpacityBounds();
    if (!replaceChannel(*m_raster, old, m_offset, m_offset + delta, strategy & xsCrop, documentSize, moved, offset,
                        bounds))
        return;
    SetRaster(moved);
    SetOffset(offset);
    SetOpacityBounds(bounds, true);
}

void Layer::InitValidation(const DocumentData* document) const
{
    // A layer with more than one reference may be in use elsewhere, and the const_cast below would
    // change it there too, so it is left unfitted.
    if (!document || refCount() > 1)
        return;
    // Fitting is part of loading: the layer is owned by the caller alone.
    Layer* self = const_cast<Layer*>(this);

    // The plane may be shared with other layers or states: it is made this
    // layer's own (sharing its tiles) before it takes the profile.
    const PixelPlane& plane = RasterPlane();
    if (plane.count() > 0 && !plane.profile() && &plane != &EmptyPlane())
        if (PixelPlane* own = exclusiveRasterPlane())
            own->setProfile(document->Profile());

    // Remembered here because blend may be replaced below by the document's set, which would lose
    // the mask's state.
    const bool hadMask = m_blendChannels.has(DataStorage::chMask);
    if (m_mask) {
        ChannelPtr moved;
        IPoint offset;
        IRect bounds;
        if (replaceChannel(*m_mask, MaskOpacityBounds(), m_maskOffset, m_maskOffset, false, document->Size(), moved,
                           offset, bounds)) {
            self->SetMask(moved);
            self->SetMaskOffset(offset);
            SetMaskOpacityBounds(bounds, true);
        }
    }

    ChannelSet blend = m_blendChannels;
    const DataStorage::ColorSpace space = blend.incompleteColorSpace();
    // A set of another colour space gives way to the document's: RGB blend channels in a CMYK
    // document become that document's set. A set with nothing beyond alpha and mask has no colour
    // space and is kept, so a layer with its colour channels switched off stays so.
    if (space != document->ChannelSet().incompleteColorSpace()) {
        if (space == DataStorage::csNone) {
            ChannelSet others = blend;
            others.remove(DataStorage::chAlpha);
            others.remove(DataStorage::chMask);
            if (!others.isEmpty())
                blend = document->ChannelSet();
        } else {
            blend = document->ChannelSet();
        }
    }
    // The mask channel stays in the set as long as there is a mask to go with it.
    if (hadMask) {
        if (m_mask)
            blend.add(DataStorage::chMask);
        else
            blend.remove(DataStorage::chMask);
    }
    blend.add(DataStorage::chAlpha);
    self->m_blendChannels = blend;

    for (bool mask : {true, false}) {
        ThumbnailList& list = thumbnails(mask);
        if (!list.IsEmpty() && list.Tag().isEmpty())
            list.SetTag(genThumbnailTag(document, this));
    }
}

void RasterLayer::InitValidation(const DocumentData* document) const
{
    if (!document || refCount() > 1)
        return;
    // Runs first because it gives a plane without a profile the document's one; compared earlier,
    // the missing profile would count as a format mismatch and force a rebuild.
    Layer::InitValidation(document);
    RasterLayer* self = const_cast<RasterLayer*>(this);
    RasterFit fit;
    if (!fitRasterToDocument(OpacityBounds(), RasterPlane(), Offset(), *document, fit))
        return;
    const IRect& bounds = fit.bounds;
    const ISize& size = fit.size;
    const IPoint& offset = fit.offset;
    const IPoint& destination = fit.destination;
    const bool placementChanged = fit.placementChanged;
    PlanePtr fitted(new PixelPlane(document->ChannelSet(), document->ChannelType(), size, document->Profile()));
    if (!bounds.isEmpty())
        copyPlaneColorMatched(RasterPlane(), bounds, *fitted.data(), destination);
    self->SetPlane(fitted);
    if (placementChanged)
        self->SetOffset(offset);
    SetOpacityBounds(placedBounds(destination, bounds), true);
}

void ArtisticLayer::InitValidation(const DocumentData* document) const
{
    if (!document || refCount() > 1)
        return;
    Layer::InitValidation(document);
    if (!m_holder)
        return;
    ArtisticLayer* self = const_cast<ArtisticLayer*>(this);
    RasterFit fit;
    if (!fitRasterToDocument(OpacityBounds(), RasterPlane(), Offset(), *document, fit))
        return;
    const IRect& bounds = fit.bounds;
    const ISize& size = fit.size;
    const IPoint& offset = fit.offset;
    const IPoint& destination = fit.destination;
    const bool placementChanged = fit.placementChanged;
    HolderPtr& holder = self->m_holder;
    holder.exclusiveData();
    sDataHolder& data = *holder.data();
    // A change of format alone leaves size and position as they were, so UpdateInternal is not
    // needed for it.
    if (placementChanged)
        data.UpdateInternal(size, bounds, destination);
    PixelPlane fitted(document->ChannelSet(), document->ChannelType(), size, document->Profile());
    if (!bounds.isEmpty())
        copyPlaneColorMatched(data.raster, bounds, fitted, destination);
    data.raster.swap(fitted);
    if (placementChanged)
        self->SetOffset(offset);
    SetOpacityBounds(placedBounds(destination, bounds), true);
}

void Selection::InitValidation(const DocumentData* document) const
{
    if (!document || refCount() > 1 || !m_raster)
        return;
    Selection* self = const_cast<Selection*>(this);
    ChannelPtr moved;
    IPoint offset;
    IRect bounds;
    // Passing m_offset as both the old and the wanted offset asks for the present position: the
    // raster is refitted to the document while the selected area stays where it is.
    if (!replaceChannel(*m_raster, OpacityBounds(), m_offset, m_offset, false, document->Size(), moved, offset,
                        bounds))
        return;
    self->SetRaster(moved);
    self->SetOffset(offset);
    SetOpacityBounds(bounds, true);
}

} // namespace Document
} // namespace Nuvel
