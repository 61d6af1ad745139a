/*
 * Forwards the drawing calls of a proxy to its decoration, builds the mask of a partial redraw and
 * runs a frame's draw list. An item enters through FillDrawItems, which asks for its dirty area,
 * settles its clipper and merges the area into the frame. GivePartialDrawMask can then cover the
 * entries left without a clipper, and PaintDrawItems paints them in list order. The mask needs its
 * Init before it is given out, because its bounding box is copied into the entries at that moment.
 */
#include "gpu/DecorationProxy.h"

#include "gpu/Decoration.h"

namespace Nuvel {
namespace GPU {

using Detail::RectT;
using Detail::tRegion;

// ------------------------------------------------------------------ proxy

DecorationProxyDI::DecorationProxyDI(const Decoration* decoration, DataView::DrawEffect effect)
    : decoration_(const_cast<Decoration*>(decoration))
    , effect_(effect)
{
}

bool DecorationProxyDI::AddDirtyBackgroundGPU(
    FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& viewRect, bool tickPending, int& antsCount)
{
    return decoration_
        && decoration_->AddDirtyBackgroundGPU(viewport, dirty, viewRect, tickPending, antsCount);
}

bool DecorationProxyDI::CanPaintGPU(const tRegion<int>& region) const
{
    return decoration_ && decoration_->CanPaintGPU(region);
}

void DecorationProxyDI::PaintGPU(FastViewport* viewport, const tRegion<int>& region)
{
    if (decoration_)
        decoration_->PaintGPU(viewport, region);
}

bool DecorationProxyDI::IsResourcesGPU() const
{
    return decoration_ && decoration_->IsResourcesGPU();
}

void DecorationProxyDI::CleanupGPU(FastViewport* viewport)
{
    if (decoration_)
        decoration_->CleanupGPU(viewport);
}

ClipperItem* DecorationProxyDI::ClipperItem() const
{
    return decoration_ ? decoration_->ClipperItem() : nullptr;
}

QObject* DecorationProxyDI::Object() const
{
    return decoration_;
}

bool DecorationProxyDI::IsVisible() const
{
    return decoration_ && (decoration_->Flags() & Decoration::FlagShown);
}

// ------------------------------------------------------------------ partial-draw mask

PartialDrawMask::PartialDrawMask()
{
    flags_ = FlagKeepInside | FlagPartialMask;
}

void PartialDrawMask::Init(const tRegion<int>& region)
{
    region_ = region;
    const RectT<int> b = region_.BoundsBox();
    setBounds(RectT<double>(b.left, b.top, b.right, b.bottom));
}

void PartialDrawMask::PaintGPU(FastViewport* viewport, const tRegion<int>&)
{
    if (OverlayPrimitives* p = viewportHooks().primitives ? viewportHooks().primitives(viewport) : nullptr)
        p->Draw_Clipper(region_);
}

// ------------------------------------------------------------------ draw lists

namespace {

bool emptyD(const RectT<double>& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

bool FillDrawItems(std::vector<sDrawItem>& list, DrawItemGPU* item, FastViewport* viewport,
    tRegion<int>& frameDirty, const RectT<int>& viewRect, bool tickPending, int& antsCount)
{
    tRegion<int> local;
    if (!item->AddDirtyBackgroundGPU(viewport, local, viewRect, tickPending, antsCount))
        return false;
    sDrawItem entry;
    entry.item = item;
    ClipperItem* clipper = item->ClipperItem();
    // A clipper with empty local bounds counts as none: the item is kept, its entry has a null
    // clipper, and GivePartialDrawMask can still claim it.
    if (clipper && !emptyD(clipper->LocalBounds())) {
        RectT<int> clip;
        clipper->GetDirtyBackground(clip, viewRect);
        const RectT<int> b = local.BoundsBox();
        if (clipper->IsKeepInside()) {
            // The item is dropped before its area reaches frameDirty, so an item that is clipped
            // away entirely causes no repaint of its own.
            if (clip.isEmpty() || !clip.intersects(b))
                return false;
            entry.clipper = clipper;
            entry.clipRect = clip;
        } else {
            // With a cut-out at (0, 0, 50, 50) and a dirty box of (40, 40, 100, 100), the mask is
            // built only in (40, 40, 50, 50). Without an overlap the entry stays unclipped.
            const RectT<int> meet = clip & b;
            if (!meet.isEmpty()) {
                entry.clipper = clipper;
                entry.clipRect = meet;
            }
        }
    }
    frameDirty.Include(local);
    list.push_back(entry);
    return true;
}

void GivePartialDrawMask(std::vector<sDrawItem>& list, PartialDrawMask& mask)
{
    for (sDrawItem& e : list)
        if (!e.clipper) {
            // Only the address is stored, so the mask must outlive the painting of the list.
            e.clipper = &mask;
            e.clipRect = mask.Region().BoundsBox();
        }
}

void PaintDrawItems(FastViewport* viewport, OverlayPrimitives* primitives, std::vector<sDrawItem>& list,
    const tRegion<int>& region, ClipperItem*& current)
{
    for (sDrawItem& e : list) {
        // This test comes before the clip switch, so a skipped entry neither builds a mask nor
        // changes current.
        if (!e.item->CanPaintGPU(region))
            continue;
        // Neighbouring entries with the same clipper share one mask, built for the first of them.
        if (e.clipper != current) {
            if (primitives) {
                if (!e.clipper) {
                    primitives->Clipper_Stop();
                } else {
                    const bool keep = e.clipper->IsKeepInside();
                    const bool reset = !(current && (current->Flags() & ClipperItem::FlagPartialMask)
                        && (e.clipper->Flags() & ClipperItem::FlagPartialMask));
                    primitives->Draw_Clipper_Beg(reset, keep ? 1.0f : 0.0f);
                    e.clipper->PaintGPU(viewport, tRegion<int>(e.clipRect));
                    primitives->Draw_Clipper_End();
                }
            }
            // The caller's variable is updated, so a following list painted with it continues from
            // the clip state left here.
            current = e.clipper;
        }
        e.item->PaintGPU(viewport, region);
    }
}

} // namespace GPU
} // namespace Nuvel
