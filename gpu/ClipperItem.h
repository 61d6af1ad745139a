#pragma once
// A clip item: restricts where a Decoration is drawn.
//
// It holds clip shapes (rectangles and pies) with their own affine transform
// and keeps a decoration either inside the union of its shapes
// (keep-inside mode) or outside it (cut-out mode). The viewport asks it for
// the screen area it affects (GetDirtyBackground), paints its shapes into
// its clip mask and then paints the decoration through the mask. Every
// completed change emits Invalidate(); a decoration that uses the item then
// asks for a full repaint.
//
// The creator owns the item; it must be detached from its decoration before
// it is destroyed. GUI thread only.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "gpu/DrawTypes.h"
#include "gpu/ViewportHooks.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace Nuvel {
namespace GPU {

class ClipperItem;

class cClipShape {
public:
    explicit cClipShape(ClipperItem* owner_) : owner(owner_) {}
    virtual ~cClipShape() = default;
    virtual int Type() const = 0;
    virtual Detail::RectT<double> LocalBounds() const = 0;
    virtual void CalcScreenCoord() = 0;
    // Paints the shape filled, in black; primitives may be null.
    virtual void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives) = 0;

    ClipperItem* owner;
};

class cClipShapeArea final : public cClipShape {
public:
    // Edges given inclusive; stored (x1, y1, x2 + 1, y2 + 1).
    cClipShapeArea(ClipperItem* owner, double x1, double y1, double x2, double y2);
    int Type() const override { return 0; }
    Detail::RectT<double> LocalBounds() const override;
    void CalcScreenCoord() override;
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives) override;
    // Four corners and the first again.
    const FPoint* ScreenPoints() const { return screen_; }

private:
    Detail::RectT<double> rect_;
    FPoint screen_[5];
};

class cClipShapePie final : public cClipShape {
public:
    cClipShapePie(ClipperItem* owner, const DPoint& centre, double radius, double ratio, double startAngle,
                  double endAngle);
    int Type() const override { return 1; }
    Detail::RectT<double> LocalBounds() const override;
    void CalcScreenCoord() override;
    void PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives) override;
    int ArcCount() const { return count_; }
    const FPoint* ArcPoints() const { return arc_; }
    const FPoint& ScreenCentre() const { return centreScreen_; }

private:
    DPoint centre_;
    double radius_, ratio_, startAngle_, endAngle_;
    FPoint centreScreen_;
    FPoint arc_[252];
    int count_ = 0;
};

class ClipperItem : public QObject {
    Q_OBJECT
public:
    enum : uint32_t {
        FlagKeepInside = 0x01,
        FlagConstructing = 0x02,
        FlagBoundsStale = 0x04,
        FlagCoordsStale = 0x08,
        FlagPartialMask = 0x400,
    };

    ClipperItem();
    ~ClipperItem() override;

    void BeginConstruct(bool keepInside);
    void SetArea(double x1, double y1, double x2, double y2);
    void SetPie(const DPoint& centre, double radius, double ratio, double startAngle, double endAngle);
    void EndConstruct();
    void SetTransform(const DAffineTransform& transform);

    void CalcLocalBounds();
    Detail::RectT<double> ScreenBounds() const;
    const Detail::RectT<double>& LocalBounds() const { return localBounds_; }
    const DAffineTransform& Transform() const { return transform_; }
    bool IsKeepInside() const { return flags_ & FlagKeepInside; }
    uint32_t Flags() const { return flags_; }
    const std::vector<cClipShape*>& Shapes() const { return shapes_; }

    // Unites the affected screen area into dirtyRect.
    virtual void GetDirtyBackground(Detail::RectT<int>& dirtyRect, const Detail::RectT<int>& viewRect);
    // Paints the shapes into the viewport's clip mask.
    virtual void PaintGPU(FastViewport* viewport, const Detail::tRegion<int>& region);

signals:
    void Invalidate();

protected:
    // Sets local and screen bounds at once (for items whose mask is not
    // made of clip shapes); clears the stale bits.
    void setBounds(const Detail::RectT<double>& bounds);

    mutable uint32_t flags_ = 0x0C;

private:
    Detail::RectT<double> localBounds_;
    mutable Detail::RectT<double> screenBounds_;
    DAffineTransform transform_;
    std::vector<cClipShape*> shapes_;
};

} // namespace GPU
} // namespace Nuvel
