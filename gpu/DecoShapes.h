#pragma once
// The shapes a Decoration owns: dots, a line, separate segments, a
// polyline, a rectangular area, a pie (elliptic arc or sector) and an image.
//
// Each shape keeps its own copy of the style it was created with, maps its
// local geometry to viewport pixels through its decoration's transform
// (CalcScreenCoord; coordinates rounded to the nearest integer, halves away
// from zero, except the pie's arc points), paints through the viewport's
// overlay primitives, and answers hit tests in the decoration's local
// coordinates. Shapes without geometry (no points, empty rectangle, radius
// <= 0, start angle >= end angle, empty image) have empty bounds, paint
// nothing and are never hit.
//
// Created, changed and destroyed only by their decoration; GUI thread only.

#include "datastorage/DataPyramid.h"
#include "gpu/Decoration.h"
#include "gpu/SelectionOutline.h"
#include "gpu/ViewportHooks.h"

#include <QColor>

#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace DataStorage {
class PixelPlane;
}
namespace GPU {

class cDecoShape {
public:
    typedef Decoration::Point Point;
    typedef Decoration::DRect DRect;

    enum Kind { KindDots = 1, KindLine = 2, KindLines = 3, KindPolyline = 4, KindArea = 5, KindPie = 6, KindImage = 7 };

    cDecoShape(Decoration* owner, int id, bool visible);
    virtual ~cDecoShape() = default;
    cDecoShape(const cDecoShape&) = delete;
    cDecoShape& operator=(const cDecoShape&) = delete;

    virtual int Type() const = 0;
    // Empty when hidden or without geometry.
    virtual DRect LocalBounds() const = 0;
    // Appends the id once when the local point hits the shape (the caller
    // offers only visible shapes with a negative id).
    virtual void HitTest(const Point& point, Decoration::eHitTestType type, std::vector<int>& ids) const = 0;
    virtual void CalcScreenCoord() = 0;
    // primitives may be null (no viewport): vector shapes then draw nothing.
    virtual void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives,
                          const Detail::tRegion<int>& region) = 0;
    virtual bool MarkFullDirty() { return false; }
    virtual bool IsResourcesGPU() const { return false; }
    virtual void CleanupGPU(FastViewport*) {}

    // A point through the owner's transform, unrounded and rounded.
    FPoint mapExact(double x, double y) const;
    FPoint mapRounded(double x, double y) const;
    // The line colour with its alpha multiplied by the opacity.
    QColor overlayColor() const;

    Decoration* owner;
    int id;
    bool visible;
    DataView::DrawEffect drawEffect;
    float opacity;
    QColor lineColor;
    DataView::LineStyle lineStyle;
    double lineWidth; // never 0 or less
};

// Dots, separate segments and polylines: a list of local points.
class cShapePoints : public cDecoShape {
public:
    cShapePoints(Decoration* owner, int id, bool visible, const Point* points, size_t count);
    // Replaces the points; null or 0 empties both lists.
    void Update(const Point* points, size_t count);
    DRect LocalBounds() const override;
    void CalcScreenCoord() override;

    const std::vector<Point>& Points() const { return points_; }
    const std::vector<FPoint>& ScreenPoints() const { return screen_; }

protected:
    // Paints the screen points as lines: connected strip or pair segments.
    void paintLines(OverlayPrimitives& p, bool connected) const;
    // Whether a segment between points a and b lies within the line tolerance.
    bool segmentHit(const Point& point, const Point& a, const Point& b) const;

    std::vector<Point> points_;
    std::vector<FPoint> screen_;
};

class cShapeDots final : public cShapePoints {
public:
    using cShapePoints::cShapePoints;
    int Type() const override { return KindDots; }
    void HitTest(const Point& point, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives, const Detail::tRegion<int>& region) override;
};

class cShapeLines final : public cShapePoints {
public:
    using cShapePoints::cShapePoints;
    int Type() const override { return KindLines; }
    void HitTest(const Point& point, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives, const Detail::tRegion<int>& region) override;
};

class cShapePolyline final : public cShapePoints {
public:
    using cShapePoints::cShapePoints;
    int Type() const override { return KindPolyline; }
    void HitTest(const Point& point, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives, const Detail::tRegion<int>& region) override;
};

class cShapeLine final : public cDecoShape {
public:
    cShapeLine(Decoration* owner, int id, bool visible, double x1, double y1, double x2, double y2);
    void Update(double x1, double y1, double x2, double y2);
    int Type() const override { return KindLine; }
    DRect LocalBounds() const override;
    void HitTest(const Point& point, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void CalcScreenCoord() override;
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives, const Detail::tRegion<int>& region) override;

    const FPoint* ScreenPoints() const { return screen_; }

private:
    Point a_, b_;
    FPoint screen_[2];
};

class cShapeArea final : public cDecoShape {
public:
    // Edges given inclusive; stored (x1, y1, x2 + 1, y2 + 1).
    cShapeArea(Decoration* owner, int id, bool visible, double x1, double y1, double x2, double y2, bool filled);
    void Update(double x1, double y1, double x2, double y2, bool filled);
    int Type() const override { return KindArea; }
    DRect LocalBounds() const override;
    void HitTest(const Point& point, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void CalcScreenCoord() override;
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives, const Detail::tRegion<int>& region) override;

    const DRect& Rect() const { return rect_; }
    bool IsFilled() const { return filled_; }
    // Four corners and the first again.
    const FPoint* ScreenPoints() const { return screen_; }

private:
    DRect rect_;
    bool filled_;
    FPoint screen_[5];
};

// Arc points of an elliptic arc through an affine transform, shared with
// the clip items: the segment count follows the arc's size on screen (6 to
// 250); the points are unrounded; the first point is appended again when the
// rounded last point differs from it. Returns the count (0 for no geometry).
int CalcArcPoints(const DAffineTransform& t, const Decoration::Point& centre, double radius, double ratio,
                  double startAngle, double endAngle, FPoint* out /* room for 252 */);
// The segment count of an arc of that radius under the transform.
int ArcSegments(const DAffineTransform& t, double radius);

class cShapePie final : public cDecoShape {
public:
    static constexpr int MaxArcPoints = 252;

    cShapePie(Decoration* owner, int id, bool visible, const Point& centre, double radius, double ratio,
              double startAngle, double endAngle, bool filled);
    // Stores the geometry and empties the screen points.
    void Update(const Point& centre, double radius, double ratio, double startAngle, double endAngle, bool filled);
    int Type() const override { return KindPie; }
    DRect LocalBounds() const override;
    void HitTest(const Point& point, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void CalcScreenCoord() override;
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives, const Detail::tRegion<int>& region) override;

    const FPoint& ScreenCentre() const { return centreScreen_; }
    const FPoint* ArcPoints() const { return arc_; }
    int ArcCount() const { return count_; }

private:
    bool hasGeometry() const { return radius_ > 0 && startAngle_ < endAngle_; }
    Point arcPoint(double angle) const;

    Point centre_;
    double radius_, ratio_, startAngle_, endAngle_;
    bool filled_;
    FPoint centreScreen_;
    FPoint arc_[MaxArcPoints];
    int count_ = 0;
};

// An image: own pixel pyramid (shares the source's channels when the whole
// source is shown), local bounds (0, 0, w, h) moved by minus the offset, and
// the texture side through the viewport hooks. Stays pending, and unpainted,
// until a screen computation succeeds. A rectangle other than the whole
// source is clipped to it; an empty one, or one outside the source, shows
// nothing. The marching-ants form (effect 8) keeps no pixels: its mask is
// vectorised into a selection outline (SelectionOutline.h), drawn in white
// with the ants line.
class cShapeImage final : public cDecoShape {
public:
    cShapeImage(Decoration* owner, int id, bool visible, const DataStorage::DataPyramid& source,
                const Detail::RectT<int>& rect, const Point& offset);
    cShapeImage(Decoration* owner, int id, bool visible, const DataStorage::PixelPlane& source,
                const Detail::RectT<int>& rect, const Point& offset);
    ~cShapeImage() override;

    void Update(const DataStorage::DataPyramid& source, const Detail::RectT<int>& rect, const Point& offset);
    void Update(const DataStorage::PixelPlane& source, const Detail::RectT<int>& rect, const Point& offset);

    int Type() const override { return KindImage; }
    DRect LocalBounds() const override;
    void HitTest(const Point& point, Decoration::eHitTestType type, std::vector<int>& ids) const override;
    void CalcScreenCoord() override {}
    // Returns true when the viewport must paint again because textures are
    // still being filled.
    bool CalcScreenCoord(FastViewport* viewport, Detail::tRegion<int>& dirty, const Detail::RectT<int>& viewRect);
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives, const Detail::tRegion<int>& region) override;
    bool MarkFullDirty() override;
    bool IsResourcesGPU() const override;
    void CleanupGPU(FastViewport* viewport) override;

    const DataStorage::DataPyramid& Pyramid() const { return pyramid_; }
    bool IsPending() const { return pending_; }
    // The plan of the last screen computation that reached the tiles.
    const ImageTilePlan& Plan() const { return plan_; }
    // The transaction under which the pixels were last marked for upload.
    uint32_t Transaction() const { return transaction_; }
    // The outline of the marching-ants form.
    const cVectorSelection& Outline() const { return outline_; }

    // The next value of the process-wide counter, skipping 0.
    static uint32_t NextTransactionId();

private:
    template <class Source>
    void assign(const Source& source, const Detail::RectT<int>& rect, const Point& offset, bool update);
    void markPixels();

    DataStorage::DataPyramid pyramid_;
    bool pending_ = true;
    DRect bounds_;
    std::unique_ptr<ImageTiles> tiles_;
    ImageTilePlan plan_;
    uint32_t transaction_ = 0;
    cVectorSelection outline_;
};

} // namespace GPU
} // namespace Nuvel
