#pragma once
// The draw item of one image pyramid connected to an image viewport.
//
// On every frame the viewport asks the item for its dirty background
// (AddDirtyBackgroundGPU): the item picks the pyramid level for the zoom,
// lays its texture grid over the visible part of that level, lets the grid
// fill dirty nodes within its time budget (asking for another repaint 1 ms
// later while nodes remain), and adds the screen area that still has to be
// painted. PaintGPU then draws the filled nodes that meet the repaint region
// with the pass of the item's draw effect (main plane, protected area,
// overlay, direct copy, three-value map, mask, inverted mask, contrast).
//
// The viewport creates and owns one item per connected pyramid; the pyramid
// is not owned and must be disconnected before it is destroyed. The item owns
// its grid, made through the viewport hooks (ViewportHooks.h); without a
// grid or a viewport interface it takes part in no frame. The main image
// (draw effect 0) has no offset: a non-zero one is refused with the critical
// message "At base image, offset not allowed\n" and reset to (0, 0).
// GUI thread only.
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "gpu/DrawItem.h"
#include "gpu/VirtualImageHost.h"

#include <memory>

namespace Nuvel {
namespace GPU {

class VirtualImage : public DrawItemWO {
public:
    VirtualImage(FastViewport* viewport, DataStorage::DataPyramid* pyramid, const DPoint& offset,
        DataView::DrawEffect effect, float opacity);
    ~VirtualImage() override;

    bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& region, const Detail::RectT<int>& clip,
        bool tickPending, int& antsCount) override;
    bool CanPaintGPU(const Detail::tRegion<int>& region) const override;
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region) override;
    bool IsResourcesGPU() const override;
    void CleanupGPU(FastViewport* viewport) override;

    QObject* Object() const override;
    DPoint BaseOffset() const override { return m_offset; }
    void SetBaseOffset(const DPoint& offset) override;
    DataView::DrawEffect DrawEffect() const override { return m_effect; }
    void SetDrawEffect(DataView::DrawEffect effect) override;
    float Opacity() const override { return m_opacity; }
    void SetOpacity(float opacity) override { m_opacity = opacity; }
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    const DataStorage::ChannelSet& ChannelsFilter() const override { return m_channels; }
    void SetChannelsFilter(const DataStorage::ChannelSet& channels) override { m_channels = channels; }
    bool DirectCopy() const override;
    void MarkFullDirty(int stamp) override;
    void MarkPartialDirty(int stamp) override;

    // The screen area the image covered at the last frame update.
    const Detail::RectT<int>& PaintBounds() const { return m_paintBounds; }
    ImageItemGrid* Grid() const { return m_grid.get(); }

private:
    void ApplyOffsetRule();

    DataStorage::DataPyramid* m_object;
    DataStorage::ChannelSet m_channels;
    DPoint m_offset;
    DataView::DrawEffect m_effect;
    float m_opacity;
    std::unique_ptr<ImageItemGrid> m_grid;
    bool m_visible = true;
    Detail::RectT<int> m_paintBounds;
};

// The screen bounding box of a rectangle under an affine transform: the four
// corners mapped, each coordinate rounded half away from zero, then the
// smallest and largest x and y.
Detail::RectT<int> TransformRect2AABB(const DAffineTransform& transform, const Detail::RectT<double>& rect);

} // namespace GPU
} // namespace Nuvel
