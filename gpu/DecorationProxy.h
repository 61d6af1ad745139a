#pragma once
// A decoration placed among a viewport's image sources, the clip masks of a
// partial redraw, and the per-frame draw lists that carry both.
//
// DecorationProxyDI stands for a Decoration connected like an image source:
// it forwards the drawing operations to the decoration and answers the
// per-source settings with fixed values (offset (0, 0), opacity 1, direct
// copy). It never owns the decoration.
//
// PartialDrawMask is the clip item a viewport puts on every draw-list entry
// without a clipper of its own when a frame redraws only its dirty region:
// a keep-inside mask of exactly the region's rectangles. It carries
// FlagPartialMask, so consecutive masked entries add to one depth mask
// instead of clearing and rebuilding it.
//
// The draw-list functions are the frame steps of the viewport: collecting an
// item (its dirty area, the clip test) and painting a list with the clip
// masks switched between entries. They draw through the viewport's
// primitives (ViewportHooks.h).
//
// GUI thread only.

#include "gpu/ClipperItem.h"
#include "gpu/DrawItem.h"
#include "gpu/ViewportHooks.h"

#include <vector>

namespace Nuvel {
namespace GPU {

class Decoration;

class DecorationProxyDI final : public DrawItemWO
{
public:
    DecorationProxyDI(const Decoration* decoration, DataView::DrawEffect effect);

    Decoration* decoration() const { return decoration_; }

    // DrawItemGPU: forwarded to the decoration.
    bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty,
        const Detail::RectT<int>& viewRect, bool tickPending, int& antsCount) override;
    bool CanPaintGPU(const Detail::tRegion<int>& region) const override;
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region) override;
    bool IsResourcesGPU() const override;
    void CleanupGPU(FastViewport* viewport) override;
    GPU::ClipperItem* ClipperItem() const override;

    // DrawItemWO.
    QObject* Object() const override;
    DPoint BaseOffset() const override { return DPoint(0, 0); }
    void SetBaseOffset(const DPoint&) override { }
    DataView::DrawEffect DrawEffect() const override { return effect_; }
    void SetDrawEffect(DataView::DrawEffect effect) override { effect_ = effect; }
    float Opacity() const override { return 1.0f; }
    void SetOpacity(float) override { }
    // The decoration's shown state (visible with a visible shape).
    bool IsVisible() const override;
    void SetVisible(bool) override { }
    // Always the empty set.
    const DataStorage::ChannelSet& ChannelsFilter() const override { return channels_; }
    void SetChannelsFilter(const DataStorage::ChannelSet&) override { }
    bool DirectCopy() const override { return true; }
    void MarkFullDirty(int) override { }
    void MarkPartialDirty(int) override { }

private:
    Decoration* decoration_;
    DataView::DrawEffect effect_;
    DataStorage::ChannelSet channels_;
};

class PartialDrawMask final : public GPU::ClipperItem
{
public:
    // Keep-inside with FlagPartialMask (flags 0x401), empty region.
    PartialDrawMask();

    // Copies the region; its bounding box becomes the local and the screen
    // bounds.
    void Init(const Detail::tRegion<int>& region);
    const Detail::tRegion<int>& Region() const { return region_; }

    // The mask affects nothing beyond the region it was made from.
    void GetDirtyBackground(Detail::RectT<int>&, const Detail::RectT<int>&) override { }
    // Fills the stored region into the mask; the argument is not used.
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region) override;

private:
    Detail::tRegion<int> region_;
};

// One entry of a frame's draw list.
struct sDrawItem {
    DrawItemGPU* item = nullptr;
    GPU::ClipperItem* clipper = nullptr; // mask applied first; null for none
    Detail::RectT<int> clipRect; // screen area in which the mask is built
};

// Collects one item into a frame: asks it for its dirty area and, when it
// has a clipper with non-empty local bounds, for the clipper's area.
// A keep-inside clipper whose area is empty or misses the item's dirty area
// drops the item; a cut-out clipper is used only where its area meets the
// item's dirty area. A kept item's area is added to frameDirty and its
// entry appended. Returns whether the item was appended.
bool FillDrawItems(std::vector<sDrawItem>& list, DrawItemGPU* item, FastViewport* viewport,
    Detail::tRegion<int>& frameDirty, const Detail::RectT<int>& viewRect, bool tickPending, int& antsCount);

// Puts the mask on every entry of the list without a clipper.
void GivePartialDrawMask(std::vector<sDrawItem>& list, PartialDrawMask& mask);

// Paints a list in order, skipping entries whose item does not meet the
// region. Before an entry whose clipper differs from current, the clip
// state is switched: no clipper stops clipping; a clipper builds its mask
// (depth 1 for keep-inside, 0 for cut-out), cleared first unless both it
// and current are partial-draw masks. current follows the entries.
// primitives may be null (no viewport): masks are then not built, the
// items still paint.
void PaintDrawItems(FastViewport* viewport, OverlayPrimitives* primitives, std::vector<sDrawItem>& list,
    const Detail::tRegion<int>& region, GPU::ClipperItem*& current);

} // namespace GPU
} // namespace Nuvel
