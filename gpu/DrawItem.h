#pragma once
// What an image viewport paints: draw items.
//
// DrawItemGPU is the drawable the viewport asks on every paint which screen
// area it dirties, whether it meets the area being repainted, and to paint
// itself. DrawItemWO adds the per-source settings of an item that stands for
// one connected source (an image, the selection outline, a decoration placed
// among the images). Decorations implement DrawItemGPU.
//
// Dirty areas are half-open rectangles in viewport pixels. Items are created,
// used and destroyed in the GUI thread; the owning viewport's OpenGL context
// is current whenever an operation touches OpenGL objects.

#include "datastorage/ChannelSet.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "gpu/DrawTypes.h"

class QObject;

namespace Nuvel {

// Polymorphic base that can be neither copied nor assigned.
class NotCopyable {
public:
    NotCopyable() = default;
    virtual ~NotCopyable() = default;
    NotCopyable(const NotCopyable&) = delete;
    NotCopyable& operator=(const NotCopyable&) = delete;
};

namespace GPU {

class FastViewport;
class ClipperItem;

class DrawItemGPU : public NotCopyable {
public:
    // Adds to dirty every viewport rectangle that must be repainted for this
    // item; returns whether the item has to be painted in this pass.
    // viewRect is the viewport rectangle in pixels; antsCount is raised by
    // one per animated marching-ants element the item will draw. The bool
    // (the viewport's tick-pending flag) is not used by any item.
    virtual bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty,
                                       const Detail::RectT<int>& viewRect, bool tickPending, int& antsCount) = 0;
    // Whether the item meets the region being repainted.
    virtual bool CanPaintGPU(const Detail::tRegion<int>& region) const = 0;
    virtual void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region) = 0;
    // The item holds OpenGL objects.
    virtual bool IsResourcesGPU() const = 0;
    // Releases them; the viewport's context is current.
    virtual void CleanupGPU(FastViewport* viewport) = 0;
    // The clip item that restricts where the item is drawn; none by default.
    virtual GPU::ClipperItem* ClipperItem() const { return nullptr; }
};

class DrawItemWO : public DrawItemGPU {
public:
    // The connected object; the viewport finds items by it.
    virtual QObject* Object() const = 0;
    // Offset against the base image in image pixels.
    virtual DPoint BaseOffset() const = 0;
    virtual void SetBaseOffset(const DPoint& offset) = 0;
    virtual DataView::DrawEffect DrawEffect() const = 0;
    virtual void SetDrawEffect(DataView::DrawEffect effect) = 0;
    virtual float Opacity() const = 0;
    virtual void SetOpacity(float opacity) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // The channels drawn.
    virtual const DataStorage::ChannelSet& ChannelsFilter() const = 0;
    virtual void SetChannelsFilter(const DataStorage::ChannelSet& channels) = 0;
    // The pixels reach the screen without the display colour transform, so a
    // change of monitor profile does not concern the item.
    virtual bool DirectCopy() const = 0;
    // The whole content must be uploaded again; stamp is the change stamp of
    // the pyramid signal that caused it (0 for the viewport's own requests).
    virtual void MarkFullDirty(int stamp) = 0;
    // The changed parts must be uploaded again.
    virtual void MarkPartialDirty(int stamp) = 0;
};

} // namespace GPU
} // namespace Nuvel
