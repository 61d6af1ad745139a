#pragma once
// The overlay object of the viewports.
//
// A Decoration owns a list of numbered shapes (dots, lines, polylines,
// areas, pies and images, see DecoShapes.h), the style that new shapes take,
// an affine transform from its local coordinates to viewport pixels
// (row-vector form: x' = m00 x + m10 y + m20), a priority that orders it
// among a viewport's overlays, and optionally a clip item that restricts
// where it is drawn. It never paints on its own: it asks its viewports for
// a repaint (signal Repaint) and is painted in their next frame.
//
// Build it with BeginConstruct, Draw calls and EndConstruct; change it with
// BeginUpdate, Update calls and EndUpdate, which emits one Repaint.
// Repaint requests go out only while connected (SetConnected, called by the
// viewport) and, except for EndUpdate itself, not inside an update bracket.
//
// Shape ids: 0 is anonymous (no lookup finds it); lookups take the first
// shape in creation order with the id; only shapes with a negative id take
// part in hit tests.
//
// Screen bounds and the shapes' screen coordinates are caches, recomputed
// when marked stale. The dirty area reported to the viewport is aligned to
// 8 pixels and covers the old and the new place.
//
// GUI thread only. The clip item belongs to its creator and must be detached
// (SetClipperItem(nullptr)) before it is destroyed: destroying an attached
// clip item ends the program.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "gpu/DrawItem.h"
#include "gpu/DrawTypes.h"

#include <QColor>
#include <QObject>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace DataStorage {
class DataPyramid;
class PixelPlane;
}
namespace GPU {

class cDecoShape;
class OverlayPrimitives;

class Decoration : public QObject, public DrawItemGPU {
    Q_OBJECT
public:
    typedef Detail::PointT<double> Point;
    typedef Detail::RectT<double> DRect;

    // Order among a viewport's overlays (higher is drawn later).
    enum ePriority {
        PriorityShield = 0,  // the transform tool's dimming shield
        PriorityTitle = 1,   // the viewport title and the signature image
        PriorityGuides = 2,  // grid, guides, the preview rectangle
        PriorityHandles = 3, // the transform tool's handles
        PriorityCursor = 4,  // tool cursors, navigator frame, zoom rectangle, dragged lines
    };
    // HitInside asks whether the point lies inside a shape; any other value
    // whether it lies on a shape's outline (only areas and pies differ).
    enum eHitTestType { HitInside = 0, HitOutline = 1 };

    // State bits.
    enum : uint32_t {
        FlagConnected = 0x01,
        FlagConstructing = 0x02,
        FlagUpdating = 0x04,
        FlagVisible = 0x08,
        FlagShown = 0x10,
        FlagBoundsStale = 0x20,
        FlagCoordsStale = 0x40,
    };

    Decoration();
    ~Decoration() override;

    // Construction and style.
    void BeginConstruct(DataView::DrawEffect effect, float opacity, bool visible, ePriority priority);
    void DrawDots(const Point* points, size_t count, bool visible, int id);
    void DrawLine(double x1, double y1, double x2, double y2, bool visible, int id);
    void DrawLines(const Point* points, size_t count, bool visible, int id);
    void DrawPolyline(const Point* points, size_t count, bool visible, int id);
    // The edges given are inclusive: the area covers (x1, y1, x2 + 1, y2 + 1).
    void DrawArea(double x1, double y1, double x2, double y2, bool filled, bool visible, int id);
    // Angles in radians, counter-clockwise on screen; vertical radius radius x ratio.
    void DrawPie(const Point& centre, double radius, double ratio, double startAngle, double endAngle, bool filled,
                 bool visible, int id);
    // The rectangle of the source is shown with the source pixel offset on
    // the local origin.
    void DrawImage(const DataStorage::DataPyramid& source, const Detail::RectT<int>& rect, const Point& offset,
                   bool visible, int id);
    void DrawImage(const DataStorage::PixelPlane& source, const Detail::RectT<int>& rect, const Point& offset,
                   bool visible, int id);
    void EndConstruct();

    // Style of shapes created afterwards.
    void SetDrawEffect(DataView::DrawEffect effect) { drawEffect_ = effect; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    void SetLineStyle(DataView::LineStyle style) { lineStyle_ = style; }
    void SetLineColor(const QColor& colour) { lineColor_ = colour; }
    // A width of 0 or less becomes 1.0.
    void SetLineWidth(double width) { lineWidth_ = width > 0 ? width : 1.0; }
    void SetMagnificationFiltering(bool on) { magFiltering_ = on; }
    bool IsMagnificationFiltering() const { return magFiltering_; }
    // The style new shapes take.
    DataView::DrawEffect CurrentDrawEffect() const { return drawEffect_; }
    float CurrentOpacity() const { return opacity_; }
    const QColor& CurrentLineColor() const { return lineColor_; }
    DataView::LineStyle CurrentLineStyle() const { return lineStyle_; }
    double CurrentLineWidth() const { return lineWidth_; }

    // Changing shapes after construction; a missing id does nothing.
    void UpdateDots(int id, const Point* points, size_t count);
    void UpdateLine(int id, double x1, double y1, double x2, double y2);
    void UpdateLines(int id, const Point* points, size_t count);
    void UpdatePolyline(int id, const Point* points, size_t count);
    void UpdateArea(int id, double x1, double y1, double x2, double y2, bool filled);
    void UpdatePie(int id, const Point& centre, double radius, double ratio, double startAngle, double endAngle,
                   bool filled);
    void UpdateImage(int id, const DataStorage::DataPyramid& source, const Detail::RectT<int>& rect,
                     const Point& offset);
    void UpdateImage(int id, const DataStorage::PixelPlane& source, const Detail::RectT<int>& rect,
                     const Point& offset);
    void UpdateLineWidth(int id, double width);
    void UpdateVisible(int id, bool visible);
    void UpdateLineStyle(int id, DataView::LineStyle style);
    void UpdateOpacity(int id, float opacity);
    void UpdateDrawEffect(int id, DataView::DrawEffect effect);
    void UpdateLineColor(int id, const QColor& colour);

    // Readers; their defaults for id 0 or a missing id.
    double LineWidth(int id) const;
    DataView::LineStyle LineStyle(int id) const;
    float Opacity(int id) const;
    DataView::DrawEffect DrawEffect(int id) const;
    bool IsVisible(int id) const;
    QColor LineColor(int id) const;

    // The first shape with the id and, unless kind is 0, that Type().
    cDecoShape* FindShape(int kind, int id) const;
    // The pixels held by image shape id, or null.
    const DataStorage::DataPyramid* internalGetPyramid(int id) const;

    void BeginUpdate();
    void EndUpdate();
    void SetVisible(bool visible);
    bool IsVisible() const { return flags_ & FlagVisible; }
    void SetClipperItem(GPU::ClipperItem* clipper);
    void SetConnected(bool connected);

    // The local bounds mapped to viewport pixels (cached).
    DRect ScreenBounds() const;
    void CalcLocalBounds();
    void CalcActualVisible();
    // Asks every shape to upload its pixels again (after the monitor profile
    // changed); true when any will.
    bool MarkFullDirty();
    // Ids of the hit shapes (negative ids only), point in viewport pixels.
    std::vector<int> HitTest(const Point& point, eHitTestType type) const;

    // Paints every shape through the primitives (may be null: images only).
    void PaintShapes(FastViewport* viewport, OverlayPrimitives* primitives, const Detail::tRegion<int>& region);

    uint32_t Flags() const { return flags_; }
    ePriority Priority() const { return priority_; }
    const DAffineTransform& Transform() const { return transform_; }
    const DRect& LocalBounds() const { return localBounds_; }
    const Detail::RectT<int>& LastDirtyRect() const { return lastDirty_; }
    const std::vector<cDecoShape*>& Shapes() const { return shapes_; }

    // DrawItemGPU.
    GPU::ClipperItem* ClipperItem() const override { return clipper_; }
    bool AddDirtyBackgroundGPU(FastViewport* viewport, Detail::tRegion<int>& dirty,
                               const Detail::RectT<int>& viewRect, bool tickPending, int& antsCount) override;
    bool CanPaintGPU(const Detail::tRegion<int>& region) const override;
    void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region) override;
    bool IsResourcesGPU() const override;
    void CleanupGPU(FastViewport* viewport) override;

public slots:
    void SetTransform(const DAffineTransform& transform);

signals:
    void Repaint(bool full);

private slots:
    void ClipperDestroyed(QObject* object);
    void ClipperItemUpdated();

private:
    template <class Shape>
    Shape* addShape(Shape* shape);
    template <class Shape>
    Shape* find(int kind, int id) const;
    template <class Source>
    void updateImage(int id, const Source& source, const Detail::RectT<int>& rect, const Point& offset);
    void markStale() { flags_ |= FlagBoundsStale | FlagCoordsStale; }
    bool canEmit() const { return (flags_ & FlagConnected) && !(flags_ & (FlagConstructing | FlagUpdating)); }

    mutable uint32_t flags_ = 0x68;
    ePriority priority_ = PriorityShield;
    DRect localBounds_;
    mutable DRect screenBounds_;
    DAffineTransform transform_;
    std::vector<cDecoShape*> shapes_;
    DataView::DrawEffect drawEffect_ = DataView::DrawEffectOverlay;
    float opacity_ = 1.0f;
    QColor lineColor_ = QColor(0, 0, 0);
    DataView::LineStyle lineStyle_ = DataView::SolidLine;
    double lineWidth_ = 1.0;
    bool magFiltering_ = false;
    Detail::RectT<int> lastDirty_;
    GPU::ClipperItem* clipper_ = nullptr;
};

} // namespace GPU
} // namespace Nuvel
