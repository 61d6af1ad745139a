/*
 * Builds a set of rectangles and pies, maps them to the screen and paints them as a clip mask.
 * Building runs from BeginConstruct through SetArea and SetPie to EndConstruct, which computes the
 * local bounds and emits Invalidate. Two stale bits put off the mapping: SetTransform sets them,
 * ScreenBounds clears the one for the bounds and GetDirtyBackground the one for the shapes' screen
 * points. PaintGPU draws those points as they stand, so GetDirtyBackground has to run first after
 * a change.
 */
#include "gpu/ClipperItem.h"

#include "gpu/DecoShapes.h"

#include <cmath>

namespace Nuvel {
namespace GPU {

using Detail::RectT;

namespace {

bool isEmptyD(const RectT<double>& r) { return r.right <= r.left || r.bottom <= r.top; }

FPoint mapRounded(const DAffineTransform& t, double x, double y)
{
    return FPoint(float(std::round(t.mapX(x, y))), float(std::round(t.mapY(x, y))));
}

// The bounding box of the four mapped corners of r.
RectT<double> mapBox(const DAffineTransform& t, const RectT<double>& r)
{
    const double xs[4] = {t.mapX(r.left, r.top), t.mapX(r.right, r.top), t.mapX(r.right, r.bottom),
                          t.mapX(r.left, r.bottom)};
    const double ys[4] = {t.mapY(r.left, r.top), t.mapY(r.right, r.top), t.mapY(r.right, r.bottom),
                          t.mapY(r.left, r.bottom)};
    // All four corners are needed, because a rotation can put the extremes on any of them: the
    // square 0..10 turned by 45 degrees spans about -7.07..7.07 on one axis and 0..14.14 on the
    // other.
    RectT<double> b(xs[0], ys[0], xs[0], ys[0]);
    for (int i = 1; i < 4; ++i) {
        b.left = std::min(b.left, xs[i]);
        b.top = std::min(b.top, ys[i]);
        b.right = std::max(b.right, xs[i]);
        b.bottom = std::max(b.bottom, ys[i]);
    }
    return b;
}

} // namespace

cClipShapeArea::cClipShapeArea(ClipperItem* owner, double x1, double y1, double x2, double y2)
    : cClipShape(owner), rect_(x1, y1, x2 + 1, y2 + 1)
{
}

RectT<double> cClipShapeArea::LocalBounds() const { return isEmptyD(rect_) ? RectT<double>() : rect_; }

void cClipShapeArea::CalcScreenCoord()
{
    if (isEmptyD(rect_))
        return;
    const DAffineTransform& t = owner->Transform();
    screen_[0] = mapRounded(t, rect_.left, rect_.top);
    screen_[1] = mapRounded(t, rect_.right, rect_.top);
    screen_[2] = mapRounded(t, rect_.right, rect_.bottom);
    screen_[3] = mapRounded(t, rect_.left, rect_.bottom);
    screen_[4] = screen_[0];
}

void cClipShapeArea::PaintGPU(FastViewport*, OverlayPrimitives* p)
{
    if (p && !isEmptyD(rect_))
        p->Draw_RectOverlay(screen_, QColor(0, 0, 0));
}

cClipShapePie::cClipShapePie(ClipperItem* owner, const DPoint& centre, double radius, double ratio,
                             double startAngle, double endAngle)
    : cClipShape(owner), centre_(centre), radius_(radius), ratio_(ratio), startAngle_(startAngle),
      endAngle_(endAngle)
{
}

RectT<double> cClipShapePie::LocalBounds() const
{
    // Written as a negated comparison so that a NaN radius also counts as empty.
    if (!(radius_ > 0))
        return RectT<double>();
    const double ry = radius_ * ratio_;
    // This is the box of the whole ellipse whatever the angles, so for a narrow pie it is larger
    // than the painted part.
    return RectT<double>(centre_.x - radius_, centre_.y - ry, centre_.x + radius_, centre_.y + ry);
}

void cClipShapePie::CalcScreenCoord()
{
    count_ = CalcArcPoints(owner->Transform(), centre_, radius_, ratio_, startAngle_, endAngle_, arc_);
    if (count_)
        centreScreen_ = mapRounded(owner->Transform(), centre_.x, centre_.y);
}

void cClipShapePie::PaintGPU(FastViewport*, OverlayPrimitives* p)
{
    if (p && radius_ > 0 && startAngle_ < endAngle_ && count_ > 0)
        p->Draw_PieOverlay(centreScreen_, arc_, count_, QColor(0, 0, 0));
}

ClipperItem::ClipperItem() = default;

ClipperItem::~ClipperItem()
{
    for (cClipShape* s : shapes_)
        delete s;
}

void ClipperItem::BeginConstruct(bool keepInside)
{
    // Both values hold the constructing bit and the two stale bits: 0x0F = 1 + 2 + 4 + 8 includes
    // FlagKeepInside, 0x0E leaves it out.
    flags_ = keepInside ? 0x0F : 0x0E;
    localBounds_ = RectT<double>();
    // Pointers taken from Shapes() before this call become invalid here.
    for (cClipShape* s : shapes_)
        delete s;
    shapes_.clear();
    transform_ = DAffineTransform();
}

void ClipperItem::SetArea(double x1, double y1, double x2, double y2)
{
    shapes_.push_back(new cClipShapeArea(this, x1, y1, x2, y2));
}

void ClipperItem::SetPie(const DPoint& centre, double radius, double ratio, double startAngle, double endAngle)
{
    shapes_.push_back(new cClipShapePie(this, centre, radius, ratio, startAngle, endAngle));
}

void ClipperItem::EndConstruct()
{
    CalcLocalBounds();
    // Cleared before the signal, so that a slot calling SetTransform gets an Invalidate of its
    // own. The stale bits from BeginConstruct stay set, and the first GetDirtyBackground then maps
    // the bounds and the points.
    flags_ &= ~uint32_t(FlagConstructing);
    emit Invalidate();
}

void ClipperItem::SetTransform(const DAffineTransform& transform)
{
    transform_ = transform;
    flags_ |= FlagBoundsStale | FlagCoordsStale;
    if (!(flags_ & FlagConstructing))
        emit Invalidate();
}

void ClipperItem::CalcLocalBounds()
{
    localBounds_ = RectT<double>();
    for (const cClipShape* s : shapes_)
        localBounds_ |= s->LocalBounds();
}

void ClipperItem::setBounds(const RectT<double>& bounds)
{
    localBounds_ = bounds;
    screenBounds_ = bounds;
    flags_ &= ~uint32_t(FlagBoundsStale | FlagCoordsStale);
}

RectT<double> ClipperItem::ScreenBounds() const
{
    if (flags_ & FlagBoundsStale) {
        flags_ &= ~uint32_t(FlagBoundsStale);
        if (!isEmptyD(localBounds_))
            screenBounds_ = mapBox(transform_, localBounds_);
    }
    return screenBounds_;
}

void ClipperItem::GetDirtyBackground(RectT<int>& dirtyRect, const RectT<int>& viewRect)
{
    if (isEmptyD(localBounds_))
        return;
    const RectT<double> b = ScreenBounds();
    if (isEmptyD(b))
        return;
    if (flags_ & FlagCoordsStale) {
        flags_ &= ~uint32_t(FlagCoordsStale);
        for (cClipShape* s : shapes_)
            s->CalcScreenCoord();
    }
    RectT<int> r;
    // Adds at least one pixel of margin and goes out to multiples of 8; & ~7 rounds down for
    // negative values too. For 10.2..20.5 on one axis the left is (10 - 1) & ~7 = 8 and the right
    // (21 + 8) & ~7 = 24. In cut-out mode the whole view is affected, since the decoration shows
    // everywhere but in the shapes.
    if (flags_ & FlagKeepInside)
        r = RectT<int>((int(std::floor(b.left)) - 1) & ~7, (int(std::floor(b.top)) - 1) & ~7,
                       (int(std::ceil(b.right)) + 8) & ~7, (int(std::ceil(b.bottom)) + 8) & ~7);
    else
        r = viewRect;
    dirtyRect = dirtyRect | r;
}

void ClipperItem::PaintGPU(FastViewport* viewport, const Detail::tRegion<int>&)
{
    // The hook may be unset; the shapes then get null and paint nothing.
    OverlayPrimitives* p = viewportHooks().primitives ? viewportHooks().primitives(viewport) : nullptr;
    for (cClipShape* s : shapes_)
        s->PaintGPU(viewport, p);
}

} // namespace GPU
} // namespace Nuvel
