#pragma once
// The marching-ants outline of a mask.
//
// cVectorSelection vectorises one 8-bit mask channel (values above 127 are
// selected; other sample types are converted to 8 bits first) into
// polylines along the boundary of the selected pixels, groups them (one
// group per polyline, with its bounds in image pixels), and maps them to
// viewport pixels:
// - level of detail: at a screen scale below 0.5 the polylines are replaced
//   by a simplified copy, built once per mask;
// - edge shift: points on the right and bottom edges of selected pixels
//   move by d = 1 - 1/s image pixels (s the larger screen scale), so that
//   the outline lies on the last screen pixel row and column inside;
// - shapes: fewer than 50 groups give one shape each, drawn as one
//   connected strip; 50 or more are packed into exactly 50 shapes of
//   separate segments, ceil(G / 50) consecutive groups each, so that draw
//   calls and dirty rectangles stay bounded.
// Shapes are rebuilt only when the visible rectangle, the scale or the
// rounded origin changes. Rebuilding the polylines (after the mask changed)
// keeps the old shapes' screen area as dirty, so the next pass erases them.
//
// SelectionDI is the viewport's draw item of a mask source shown with
// marching ants: it builds the outline lazily in the paint path and draws
// it in white with the viewport's animated ants line.
//
// GUI thread only.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "datastorage/resample/Vectorizer.h"
#include "gpu/DrawItem.h"
#include "gpu/DrawTypes.h"
#include "gpu/ViewportHooks.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace DataStorage {
class DataChannel;
class DataPyramid;
class PixelPlane;
} // namespace DataStorage
namespace GPU {

// Maps the four corners of rect, rounds each coordinate to the nearest
// integer (halves away from zero) and sets out to their bounding box
// (minimum and maximum, no + 1).
void TransformRect2AABB(
    const DAffineTransform& transform, const Detail::RectT<int>& rect, Detail::RectT<int>& out);

class cVectorSelection
{
public:
    typedef DataStorage::Vectorizer::sPolyPoint sPolyPoint;

    // Shapes drawn at most; at this many groups they are packed.
    static constexpr int MaxShapes = 50;
    // Screen scale below which the simplified polylines are used.
    static constexpr double SimplifyBelow = 0.5;

    struct sGroup {
        int first = 0; // index of the first point in the current list
        int count = 0; // points
        // Bounds of the points in image pixels, right and bottom exclusive;
        // empty (inverted) for a group without points.
        Detail::RectT<int> bounds { INT_MAX, INT_MAX, -INT_MAX, -INT_MAX };
        void Swap(sGroup& other);
    };

    struct sShape {
        enum : uint32_t { HasGeometry = 0x1 };
        uint32_t flags = 0;
        Detail::RectT<int> rect; // screen rectangle
        std::vector<FPoint> segments; // separate segments, consecutive pairs
        std::vector<FPoint> strip; // one connected strip
        void Swap(sShape& other);
    };

    cVectorSelection() = default;

    // Chooses the mask channel of level 0 and builds the polylines from it
    // (see the .cpp for the choice). Return at once (true) while the
    // polylines are current.
    bool Init(const DataStorage::DataPyramid* pyramid);
    bool Init(const DataStorage::PixelPlane* plane);
    // Builds the polylines; null builds none. False when the mask has no
    // boundary; otherwise whether at least one group exists.
    bool Init(const DataStorage::DataChannel* channel);

    // Maps the groups inside imageRect (image pixels; empty for no clip) to
    // the screen through transform (image pixel to viewport pixel).
    // viewRect is not used.
    void Transform(const Detail::RectT<int>& imageRect, const Detail::RectT<int>& viewRect,
        const DAffineTransform& transform);

    // The leftover dirty region clipped to viewRect, then emptied; true when
    // anything was added.
    bool AddLastDirtyBackground(Detail::tRegion<int>& dirty, const Detail::RectT<int>& viewRect);
    // The same, then every shape's rectangle clipped to viewRect.
    bool AddDirtyBackground(Detail::tRegion<int>& dirty, const Detail::RectT<int>& viewRect, bool = false);

    // The mask changed: the polylines are rebuilt on the next Init.
    void MarkFullDirty(int = 0);
    void MarkPartialDirty(int = 0, const DataStorage::DataPyramid* = nullptr);

    // One group per polyline of the list (count polylines at most); empties
    // the shapes.
    void FillGroups(const std::vector<sPolyPoint>& list, int count);
    // Forgets polylines, groups and shapes; the shapes' screen area becomes
    // dirty.
    void ClearPolyGroups();

    // Union of the bounds of the groups with at least two points, in image
    // pixels; empty while the polylines must be rebuilt.
    Detail::RectT<double> GroupsBounds() const;

    // Draws every shape with geometry that meets the region with the ants
    // line, in white.
    void Paint(OverlayPrimitives& primitives, const Detail::tRegion<int>& region) const;

    std::vector<sShape>::const_iterator begin() const { return shapes_.begin(); }
    std::vector<sShape>::const_iterator end() const { return shapes_.end(); }
    const std::vector<sShape>& Shapes() const { return shapes_; }
    const std::vector<sGroup>& Groups() const { return groups_; }
    bool NeedsInit() const { return needsInit_; }
    // 0: the full polylines are grouped, 1: the simplified ones.
    int LevelOfDetail() const { return detail_; }
    int PolylineCount() const { return polylineCount_; }
    int SimplifiedCount() const { return simplifiedCount_; }
    const std::vector<sPolyPoint>& Polylines() const { return polylines_; }
    const std::vector<sPolyPoint>& SimplifiedPolylines() const { return simplified_; }
    const Detail::tRegion<int>& DirtyRegion() const { return dirty_; }
    // How many times the shapes were built (Transform did work).
    int BuildCount() const { return builds_; }

private:
    const std::vector<sPolyPoint>& currentList() const { return detail_ ? simplified_ : polylines_; }
    // Maps the points of a group with the edge shift d.
    void mapGroup(const sGroup& g, const DAffineTransform& t, double d, std::vector<FPoint>& out) const;

    bool needsInit_ = true;
    Detail::RectT<int> lastImageRect_;
    double lastScaleX_ = -1, lastScaleY_ = -1;
    int lastOriginX_ = 0, lastOriginY_ = 0;
    std::vector<sGroup> groups_;
    std::vector<sShape> shapes_;
    int detail_ = 0;
    int polylineCount_ = 0;
    int simplifiedCount_ = 0;
    std::vector<sPolyPoint> polylines_;
    std::vector<sPolyPoint> simplified_;
    Detail::tRegion<int> dirty_;
    int builds_ = 0;
};

class SelectionDI final : public DrawItemWO
{
public:
    // The viewport is not kept; the pyramid is not owned.
    SelectionDI(FastViewport* viewport, DataStorage::DataPyramid* object, const DPoint& baseOffset);

    // DrawItemGPU. The view comes from the viewport's view transform
    // (ViewportHooks::viewTransform); without one only the leftover dirty
    // area is reported.
    bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty,
        const Detail::RectT<int>& viewRect, bool tickPending, int& antsCount) override;
    bool CanPaintGPU(const Detail::tRegion<int>& region) const override;
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region) override;
    bool IsResourcesGPU() const override { return false; }
    void CleanupGPU(FastViewport*) override { }

    // DrawItemWO.
    QObject* Object() const override;
    DPoint BaseOffset() const override { return baseOffset_; }
    void SetBaseOffset(const DPoint& offset) override { baseOffset_ = offset; }
    DataView::DrawEffect DrawEffect() const override { return DataView::DrawEffectAnts; }
    void SetDrawEffect(DataView::DrawEffect) override { }
    float Opacity() const override { return 1.0f; }
    void SetOpacity(float) override { }
    bool IsVisible() const override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    const DataStorage::ChannelSet& ChannelsFilter() const override { return channels_; }
    void SetChannelsFilter(const DataStorage::ChannelSet& channels) override { channels_ = channels; }
    bool DirectCopy() const override { return true; }
    // Both restart the outline.
    void MarkFullDirty(int stamp) override;
    void MarkPartialDirty(int stamp) override;

    // The outline's group bounds (image pixels).
    Detail::RectT<double> LocalBounds() const { return outline_.GroupsBounds(); }
    const cVectorSelection& Outline() const { return outline_; }
    bool IsRebuilding() const { return rebuilding_; }

private:
    bool hasLevels() const;

    DataStorage::DataPyramid* object_;
    DataStorage::ChannelSet channels_;
    DPoint baseOffset_;
    bool visible_ = true;
    bool rebuilding_ = true;
    cVectorSelection outline_;
};

} // namespace GPU
} // namespace Nuvel
