/*
 * Implements the shapes a Decoration is made of: dots, lines, polylines, rectangles, pies and
 * images. A shape takes its effect, opacity, colour and line settings from the owner on
 * construction and keeps its geometry in local units, where HitTest works. CalcScreenCoord maps
 * the geometry through the owner's transform and PaintGPU draws the stored result, so the mapping
 * must run after an Update or a transform change and before painting. For images, assign takes
 * over the pixels or their outline, CalcScreenCoord plans the tiles in view, and PaintGPU draws
 * them between a begin and an end call.
 */
#include "gpu/DecoShapes.h"

#include "datastorage/PixelPlane.h"
#include "datastorage/Transfer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace Nuvel {
namespace GPU {

using Detail::RectT;
using Detail::tRegion;
typedef Decoration::Point Point;
typedef Decoration::DRect DRect;

namespace {

// Hit tolerances in local units.
constexpr double kOutlineReach = 2.5;
constexpr double kLineReach = 1.25;

double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance from p to the segment ab; infinite for a segment of zero length.
double segmentDistance(const Point& p, const Point& a, const Point& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Guards the division below. Infinity lies beyond a finite reach, so such a segment is not
    // hit.
    if (len2 == 0)
        return std::numeric_limits<double>::infinity();
    // t is the foot of the perpendicular as a fraction of ab: for a = (0, 0), b = (10, 0) and p =
    // (4, 3) it is 0.4 and the distance is 3. Outside 0..1 the nearer end counts, so p = (13, 4)
    // has t = 1.3 and lies 5 from b.
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    if (t < 0)
        return distance(p, a);
    if (t > 1)
        return distance(p, b);
    return distance(p, Point(a.x + t * dx, a.y + t * dy));
}

bool isEmpty(const DRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// Pulls the mapped corners of an outline onto the last pixel row and column
// inside. A rectangle that stays axis-aligned on screen (any quarter turn or
// mirror) moves the corners on its right edge left and those on its bottom
// edge up. Otherwise the direction of the first edge, in whole degrees,
// picks the corners: k = 0 for 0..89, 1 for 90..179, 2 for -180..-91 and
// 180, 3 for -90..-1; corner k + 1 moves left, k + 2 left and up, k + 3 up.
void pullInside(FPoint* p)
{
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x);
        x1 = std::max(x1, p[i].x);
        y0 = std::min(y0, p[i].y);
        y1 = std::max(y1, p[i].y);
    }
    // Comparing floats exactly works here because the corners arrive rounded to whole pixels.
    bool aligned = true;
    int onRight = 0, onBottom = 0;
    for (int i = 0; i < 4; ++i) {
        aligned = aligned && (p[i].x == x0 || p[i].x == x1) && (p[i].y == y0 || p[i].y == y1);
        onRight += p[i].x == x1;
        onBottom += p[i].y == y1;
    }
    // Two corners on each far edge and a real extent are required; a collapsed outline goes on to
    // the angle rule. The corners (10, 20), (30, 20), (30, 40), (10, 40) become (10, 20), (29,
    // 20), (29, 39), (10, 39).
    if (aligned && onRight == 2 && onBottom == 2 && x1 > x0 && y1 > y0) {
        for (int i = 0; i < 4; ++i) {
            if (p[i].x == x1)
                p[i].x -= 1;
            if (p[i].y == y1)
                p[i].y -= 1;
        }
        return;
    }
    const double dx = double(p[1].x) - p[0].x, dy = double(p[1].y) - p[0].y;
    // A first edge of zero length is taken as 0 degrees. For the corners (0, 0), (10, 10), (0,
    // 20), (-10, 10) the angle is 45, so k = 0 and the last three become (9, 10), (-1, 19), (-10,
    // 9).
    const int a = (dx == 0 && dy == 0) ? 0 : int(std::round(std::atan2(dy, dx) * double(57.29578f)));
    int k;
    if (a >= 0 && a <= 89)
        k = 0;
    else if (a >= 90 && a <= 179)
        k = 1;
    else if (a >= -90 && a <= -1)
        k = 3;
    else
        k = 2;
    // The remainder wraps the corner number: for k = 3 the corners 0, 1 and 2 move and corner 3
    // stays.
    p[(k + 1) % 4].x -= 1;
    p[(k + 2) % 4].x -= 1;
    p[(k + 2) % 4].y -= 1;
    p[(k + 3) % 4].y -= 1;
}

} // namespace

// ------------------------------------------------------------------ common

cDecoShape::cDecoShape(Decoration* owner_, int id_, bool visible_)
    : owner(owner_), id(id_), visible(visible_), drawEffect(owner_->CurrentDrawEffect()),
      opacity(owner_->CurrentOpacity()), lineColor(owner_->CurrentLineColor()),
      lineStyle(owner_->CurrentLineStyle()), lineWidth(owner_->CurrentLineWidth())
{
}

FPoint cDecoShape::mapExact(double x, double y) const
{
    const DAffineTransform& t = owner->Transform();
    return FPoint(float(t.mapX(x, y)), float(t.mapY(x, y)));
}

FPoint cDecoShape::mapRounded(double x, double y) const
{
    const DAffineTransform& t = owner->Transform();
    return FPoint(float(std::round(t.mapX(x, y))), float(std::round(t.mapY(x, y))));
}

QColor cDecoShape::overlayColor() const
{
    QColor c = lineColor;
    // The colour's own alpha and the shape's opacity multiply, so 0.5 and 0.5 give 0.25. The clamp
    // keeps an opacity outside 0..1 from reaching setAlphaF.
    c.setAlphaF(std::clamp(double(c.alphaF()) * double(opacity), 0.0, 1.0));
    return c;
}

// ------------------------------------------------------------------ point lists

cShapePoints::cShapePoints(Decoration* owner, int id, bool visible, const Point* points, size_t count)
    : cDecoShape(owner, id, visible)
{
    Update(points, count);
}

void cShapePoints::Update(const Point* points, size_t count)
{
    // A null pointer or a count of zero empties both lists, and the bounds, mapping and paint
    // methods then do nothing.
    if (!points || count == 0) {
        points_.clear();
        screen_.clear();
        return;
    }
    points_.assign(points, points + count);
    // Both lists keep the same length, which CalcScreenCoord relies on when it writes by index.
    // The entries are not mapped to the new points yet, so it has to run before the next paint.
    screen_.resize(count);
}

DRect cShapePoints::LocalBounds() const
{
    if (!visible || points_.empty())
        return DRect();
    double x0 = points_[0].x, y0 = points_[0].y, x1 = x0, y1 = y0;
    for (const Point& p : points_) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const double h = lineWidth / 2;
    // The + 1 puts the far edges behind the last pixel. Points (10, 10) and (20, 10) with width 2
    // give (9, 9, 22, 12).
    return DRect(x0 - h, y0 - h, x1 + 1 + h, y1 + 1 + h);
}

void cShapePoints::CalcScreenCoord()
{
    if (!visible || points_.empty())
        return;
    for (size_t i = 0; i < points_.size(); ++i)
        screen_[i] = mapRounded(points_[i].x, points_[i].y);
}

bool cShapePoints::segmentHit(const Point& point, const Point& a, const Point& b) const
{
    // Width 1 gives 0.5 + 1.25 = 1.75, so the minimum of 2.5 applies; width 4 gives 3.25. From
    // width 2.5 on the line's own width decides.
    return segmentDistance(point, a, b) <= std::max(lineWidth / 2 + kLineReach, kOutlineReach);
}

// cShapeLines passes connected as false and cShapePolyline as true, matching how their HitTest
// methods step through the points.
void cShapePoints::paintLines(OverlayPrimitives& p, bool connected) const
{
    const int n = int(screen_.size());
    switch (drawEffect) {
    case DataView::DrawEffectOverlay:
    case DataView::DrawEffectOverlayTop:
        p.Draw_LineOverlay(screen_.data(), n, connected, overlayColor(), lineStyle, lineWidth);
        break;
    // Ants take the plain lineColor, so opacity has no influence on them, and the contrast call
    // takes no colour at all.
    case DataView::DrawEffectAnts: p.Draw_LineAnts(screen_.data(), n, connected, lineColor); break;
    case DataView::DrawEffectContrast: p.Draw_LineContrast(screen_.data(), n, connected, lineStyle, lineWidth); break;
    default: break;
    }
}

void cShapeDots::HitTest(const Point& point, Decoration::eHitTestType, std::vector<int>& ids) const
{
    // Half the width is added to the full tolerance here, so width 4 reaches 2 + 2.5 = 4.5. The
    // search ends at the first dot in reach, which adds the id once even where dots crowd
    // together.
    const double reach = lineWidth / 2 + kOutlineReach;
    for (const Point& p : points_)
        if (distance(point, p) <= reach) {
            ids.push_back(id);
            return;
        }
}

void cShapeDots::PaintGPU(FastViewport*, OverlayPrimitives* p, const tRegion<int>&)
{
    if (!p || !visible || screen_.empty())
        return;
    const int n = int(screen_.size());
    if (drawEffect == DataView::DrawEffectOverlay || drawEffect == DataView::DrawEffectOverlayTop)
        p->Draw_DotsOverlay(screen_.data(), n, overlayColor(), lineWidth);
    else if (drawEffect == DataView::DrawEffectContrast)
        p->Draw_DotsContrast(screen_.data(), n, lineWidth);
}

void cShapeLines::HitTest(const Point& point, Decoration::eHitTestType, std::vector<int>& ids) const
{
    // Points 0 and 1 form a segment, 2 and 3 the next. Testing i + 1 < size leaves out an unpaired
    // last point and, unlike size - 1, does not wrap around for an empty list.
    for (size_t i = 0; i + 1 < points_.size(); i += 2)
        if (segmentHit(point, points_[i], points_[i + 1])) {
            ids.push_back(id);
            return;
        }
}

void cShapeLines::PaintGPU(FastViewport*, OverlayPrimitives* p, const tRegion<int>&)
{
    if (p && visible && !screen_.empty())
        paintLines(*p, false);
}

void cShapePolyline::HitTest(const Point& point, Decoration::eHitTestType, std::vector<int>& ids) const
{
    // Each inner point ends one segment and starts the next, so n points give n - 1 segments and a
    // single point cannot be hit.
    for (size_t i = 0; i + 1 < points_.size(); ++i)
        if (segmentHit(point, points_[i], points_[i + 1])) {
            ids.push_back(id);
            return;
        }
}

void cShapePolyline::PaintGPU(FastViewport*, OverlayPrimitives* p, const tRegion<int>&)
{
    if (p && visible && !screen_.empty())
        paintLines(*p, true);
}

// ------------------------------------------------------------------ line

cShapeLine::cShapeLine(Decoration* owner, int id, bool visible, double x1, double y1, double x2, double y2)
    : cDecoShape(owner, id, visible), a_(x1, y1), b_(x2, y2)
{
}

void cShapeLine::Update(double x1, double y1, double x2, double y2)
{
    a_ = Point(x1, y1);
    b_ = Point(x2, y2);
}

DRect cShapeLine::LocalBounds() const
{
    if (!visible)
        return DRect();
    const double h = lineWidth / 2;
    // min and max let the two ends come in either order.
    return DRect(std::min(a_.x, b_.x) - h, std::min(a_.y, b_.y) - h, std::max(a_.x, b_.x) + 1 + h,
                 std::max(a_.y, b_.y) + 1 + h);
}

void cShapeLine::HitTest(const Point& point, Decoration::eHitTestType, std::vector<int>& ids) const
{
    if (segmentDistance(point, a_, b_) <= std::max(lineWidth / 2 + kLineReach, kOutlineReach))
        ids.push_back(id);
}

void cShapeLine::CalcScreenCoord()
{
    if (!visible)
        return;
    if (std::fabs(a_.x - b_.x) <= 0.000001 && std::fabs(a_.y - b_.y) <= 0.000001)
        return;
    screen_[0] = mapRounded(a_.x, a_.y);
    screen_[1] = mapRounded(b_.x, b_.y);
}

void cShapeLine::PaintGPU(FastViewport*, OverlayPrimitives* p, const tRegion<int>&)
{
    if (!p || !visible)
        return;
    switch (drawEffect) {
    case DataView::DrawEffectOverlay:
    case DataView::DrawEffectOverlayTop:
        p->Draw_LineOverlay(screen_, 2, true, overlayColor(), lineStyle, lineWidth);
        break;
    case DataView::DrawEffectAnts: p->Draw_LineAnts(screen_, 2, true, lineColor); break;
    case DataView::DrawEffectContrast: p->Draw_LineContrast(screen_, 2, true, lineStyle, lineWidth); break;
    default: break;
    }
}

// ------------------------------------------------------------------ area

cShapeArea::cShapeArea(Decoration* owner, int id, bool visible, double x1, double y1, double x2, double y2,
                       bool filled)
    : cDecoShape(owner, id, visible), rect_(x1, y1, x2 + 1, y2 + 1), filled_(filled)
{
}

void cShapeArea::Update(double x1, double y1, double x2, double y2, bool filled)
{
    // Turns inclusive edges into exclusive ones: (10, 10, 19, 19) is stored as (10, 10, 20, 20),
    // ten pixels a side.
    rect_ = DRect(x1, y1, x2 + 1, y2 + 1);
    filled_ = filled;
}

DRect cShapeArea::LocalBounds() const
{
    if (!visible || isEmpty(rect_))
        return DRect();
    // No allowance for a line width is needed: the outline is painted with width 1.0 and
    // CalcScreenCoord pulls it inside the rectangle.
    return rect_;
}

void cShapeArea::HitTest(const Point& p, Decoration::eHitTestType type, std::vector<int>& ids) const
{
    if (isEmpty(rect_))
        return;
    if (type == Decoration::HitInside) {
        // The far edges do not belong to the area: with edges 10 and 20, x = 19.9 is inside and x
        // = 20 is not, so two rectangles side by side do not both claim a point.
        if (p.x >= rect_.left && p.x < rect_.right && p.y >= rect_.top && p.y < rect_.bottom)
            ids.push_back(id);
        return;
    }
    // The edges of the inclusive rectangle.
    const Point c[4] = {Point(rect_.left, rect_.top), Point(rect_.right - 1, rect_.top),
                        Point(rect_.right - 1, rect_.bottom - 1), Point(rect_.left, rect_.bottom - 1)};
    // A hit needs a distance of at most 2.5 to an edge, from inside or outside, so the middle of a
    // larger rectangle does not count. The first edge in reach ends the search and the id is added
    // once.
    for (int i = 0; i < 4; ++i) {
        const Point& a = c[i];
        const Point& b = c[(i + 1) % 4];
        // A degenerate edge (one-pixel rectangle) is measured to its point.
        const double d = (a == b) ? distance(p, a) : segmentDistance(p, a, b);
        if (d <= kOutlineReach) {
            ids.push_back(id);
            return;
        }
    }
}

void cShapeArea::CalcScreenCoord()
{
    if (!visible || isEmpty(rect_))
        return;
    FPoint p[4] = {mapRounded(rect_.left, rect_.top), mapRounded(rect_.right, rect_.top),
                   mapRounded(rect_.right, rect_.bottom), mapRounded(rect_.left, rect_.bottom)};
    // A fill keeps the exclusive corners, as it covers the pixels up to them; an outline drawn
    // there would lie one pixel outside.
    if (!filled_)
        pullInside(p);
    for (int i = 0; i < 4; ++i)
        screen_[i] = p[i];
    // The first corner again closes the outline for the five-point line calls in PaintGPU.
    screen_[4] = p[0];
}

void cShapeArea::PaintGPU(FastViewport*, OverlayPrimitives* p, const tRegion<int>&)
{
    if (!p || !visible || isEmpty(rect_))
        return;
    switch (drawEffect) {
    case DataView::DrawEffectOverlay:
    case DataView::DrawEffectOverlayTop:
        if (filled_)
            p->Draw_RectOverlay(screen_, overlayColor());
        else
            p->Draw_LineOverlay(screen_, 5, true, overlayColor(), lineStyle, 1.0);
        break;
    case DataView::DrawEffectAnts: p->Draw_LineAnts(screen_, 5, true, lineColor); break;
    case DataView::DrawEffectContrast: p->Draw_LineContrast(screen_, 5, true, lineStyle, 1.0); break;
    default: break;
    }
}

// ------------------------------------------------------------------ pie

int ArcSegments(const DAffineTransform& t, double radius)
{
    // The length of the mapped x unit vector is the scale along x, and a rotation does not change
    // it. The number of segments grows with the square root of the radius on screen: 150 gives 250
    // * sqrt(0.25) = 125, and from 600 on it stays at 250.
    const double s = std::sqrt(t.m[0] * t.m[0] + t.m[1] * t.m[1]);
    const float sr = std::fabs(float(s * radius));
    const long n = std::lround(250.0 * std::sqrt(double(sr) / 600.0));
    return n > 5 ? int(std::min(n, 250L)) : 6;
}

// Writes the mapped arc to out and returns the number of points, or 0 when there is nothing to
// draw. out needs room for 252 points: up to 250 segments make 251 points, and one more may close
// the outline.
int CalcArcPoints(const DAffineTransform& t, const Point& centre, double radius, double ratio, double startAngle,
                  double endAngle, FPoint* out)
{
    // Both tests are negated comparisons, so a NaN radius or angle ends here too.
    if (!(radius > 0) || !(startAngle < endAngle))
        return 0;
    const int segments = ArcSegments(t, radius);
    const double step = (endAngle - startAngle) / segments;
    for (int i = 0; i <= segments; ++i) {
        const double a = startAngle + i * step;
        // y is subtracted, so a quarter turn from angle 0 leads to the smaller y, at centre.y -
        // radius * ratio. The points stay unrounded, which keeps small arcs from looking stepped.
        const double x = centre.x + radius * std::cos(a), y = centre.y - radius * ratio * std::sin(a);
        out[i] = FPoint(float(t.mapX(x, y)), float(t.mapY(x, y)));
    }
    int count = segments + 1;
    const FPoint& first = out[0];
    const FPoint& last = out[segments];
    // Compared after rounding, because sin and cos can leave the end of a full turn a hair off its
    // start; no extra point is added then. An open arc gets its first point again, which closes it
    // along the chord.
    if (std::round(last.x) != std::round(first.x) || std::round(last.y) != std::round(first.y))
        out[count++] = first;
    return count;
}

cShapePie::cShapePie(Decoration* owner, int id, bool visible, const Point& centre, double radius, double ratio,
                     double startAngle, double endAngle, bool filled)
    : cDecoShape(owner, id, visible), centre_(centre), radius_(radius), ratio_(ratio), startAngle_(startAngle),
      endAngle_(endAngle), filled_(filled)
{
}

void cShapePie::Update(const Point& centre, double radius, double ratio, double startAngle, double endAngle,
                       bool filled)
{
    centre_ = centre;
    radius_ = radius;
    ratio_ = ratio;
    startAngle_ = startAngle;
    endAngle_ = endAngle;
    filled_ = filled;
    // The stored arc belongs to the old geometry. A count of zero makes PaintGPU skip the pie
    // until CalcScreenCoord has run.
    count_ = 0;
}

DRect cShapePie::LocalBounds() const
{
    if (!visible || !hasGeometry())
        return DRect();
    const double ry = radius_ * ratio_;
    // Covers the whole ellipse for every span of angles: radius 10 and ratio 0.5 around (0, 0)
    // give (-10, -5, 10, 5).
    return DRect(centre_.x - radius_, centre_.y - ry, centre_.x + radius_, centre_.y + ry);
}

Point cShapePie::arcPoint(double angle) const
{
    return Point(centre_.x + radius_ * std::cos(angle), centre_.y - radius_ * ratio_ * std::sin(angle));
}

void cShapePie::HitTest(const Point& p, Decoration::eHitTestType type, std::vector<int>& ids) const
{
    if (!hasGeometry() || ratio_ == 0)
        return;
    // Dividing by the ratio stretches the ellipse into a circle, so one distance is enough; a
    // ratio of 0 has been turned away above. With radius 10 and ratio 0.5 a point 4 below the
    // centre counts as 8 away and is inside.
    const double dy = (p.y - centre_.y) / ratio_;
    const double d = std::sqrt((p.x - centre_.x) * (p.x - centre_.x) + dy * dy);
    if (type != Decoration::HitInside) {
        // The tolerance applies in the stretched space: with ratio 0.5 it is 2.5 local units along
        // x but 1.25 along y.
        if (d >= radius_ - kOutlineReach && d <= radius_ + kOutlineReach)
            ids.push_back(id);
        return;
    }
    if (d > radius_)
        return;
    // The angles are in radians and a full turn is about 6.283. A span this close to it counts as
    // the whole ellipse, as its two ends nearly meet and their chord is a poor divider.
    if (endAngle_ - startAngle_ >= 6.233185307179586) {
        ids.push_back(id);
        return;
    }
    // On the arc's side of the chord.
    const Point a = arcPoint(startAngle_), b = arcPoint(endAngle_), m = arcPoint((startAngle_ + endAngle_) / 2);
    // The sign of each cross product tells the side of the chord, for p and for the middle of the
    // arc. For angles 0 to pi/2 and radius 10 around (0, 0), sm is about 41. The point (7, -7)
    // gives sp = 40 and is hit; the centre gives -100 and is not.
    const double sp = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    const double sm = (b.x - a.x) * (m.y - a.y) - (b.y - a.y) * (m.x - a.x);
    if ((sp >= 0 && sm >= 0) || (sp < 0 && sm < 0))
        ids.push_back(id);
}

void cShapePie::CalcScreenCoord()
{
    // Reset first, so that the early return leaves nothing for PaintGPU to draw.
    count_ = 0;
    if (!visible || !hasGeometry())
        return;
    count_ = CalcArcPoints(owner->Transform(), centre_, radius_, ratio_, startAngle_, endAngle_, arc_);
    centreScreen_ = mapRounded(centre_.x, centre_.y);
}

void cShapePie::PaintGPU(FastViewport*, OverlayPrimitives* p, const tRegion<int>&)
{
    if (!p || !visible || count_ == 0)
        return;
    switch (drawEffect) {
    case DataView::DrawEffectOverlay:
    case DataView::DrawEffectOverlayTop:
        if (filled_)
            p->Draw_PieOverlay(centreScreen_, arc_, count_, overlayColor());
        else
            p->Draw_LineOverlay(arc_, count_, true, overlayColor(), lineStyle, 1.0);
        break;
    case DataView::DrawEffectAnts: p->Draw_LineAnts(arc_, count_, true, lineColor); break;
    case DataView::DrawEffectContrast: p->Draw_LineContrast(arc_, count_, true, lineStyle, 1.0); break;
    default: break;
    }
}

// ------------------------------------------------------------------ image

namespace {

using DataStorage::DataPyramid;
using DataStorage::PixelPlane;

// Uniform access to the pixels an image shape is made from.
Detail::SizeT<int> sourceSize(const DataPyramid& s)
{
    return s.levels.empty() ? Detail::SizeT<int>(0, 0) : s.levels[0].size;
}
Detail::SizeT<int> sourceSize(const PixelPlane& s) { return s.size(); }

DataStorage::PixelFormat sourceFormat(const DataPyramid& s)
{
    // Needs at least one level. assign leaves early for an empty size, before copyPart can get
    // here.
    return s.levels[0].pixelFormat(DataStorage::cfColor | DataStorage::cfAlpha);
}
DataStorage::PixelFormat sourceFormat(const PixelPlane& s)
{
    return s.pixelFormat(DataStorage::cfColor | DataStorage::cfAlpha);
}
DataStorage::ChannelSet sourceChannels(const DataPyramid& s)
{
    return s.levels[0].channelSet(DataStorage::cfColor | DataStorage::cfAlpha);
}
DataStorage::ChannelSet sourceChannels(const PixelPlane& s)
{
    return s.channelSet(DataStorage::cfColor | DataStorage::cfAlpha);
}

// A pyramid of the part's size holding the part of the source at (0, 0).
template <class Source>
void copyPart(DataPyramid& to, const Source& source, const RectT<int>& part, bool keepPalette)
{
    const Detail::SizeT<int> size(part.width(), part.height());
    // With keepPalette the copy stays on the source's palette. Otherwise, or when the source has
    // none, it is made in the source's colour and alpha format.
    if (keepPalette && source.palette()) {
        DataPyramid fresh(source.palette(), size, source.profile());
        DataStorage::copy(fresh, source, sourceChannels(source), part, Detail::PointT<int>(0, 0));
        // The copy is built apart and swapped in when complete, so the target keeps its former
        // content until then.
        to.swap(fresh);
        return;
    }
    DataPyramid fresh(sourceFormat(source), size, source.profile());
    DataStorage::copy(fresh, source, sourceChannels(source), part, Detail::PointT<int>(0, 0));
    to.swap(fresh);
}

std::atomic<uint32_t> g_transaction{0};

} // namespace

uint32_t cShapeImage::NextTransactionId()
{
    // Concurrent callers get different numbers from the atomic increment. When the 32-bit counter
    // wraps, 0 is passed over, so 0 is not handed out.
    uint32_t id = ++g_transaction;
    while (id == 0)
        id = ++g_transaction;
    return id;
}

cShapeImage::cShapeImage(Decoration* owner, int id, bool visible, const DataPyramid& source, const RectT<int>& rect,
                         const Point& offset)
    : cDecoShape(owner, id, visible)
{
    assign(source, rect, offset, false);
}

cShapeImage::cShapeImage(Decoration* owner, int id, bool visible, const PixelPlane& source, const RectT<int>& rect,
                         const Point& offset)
    : cDecoShape(owner, id, visible)
{
    assign(source, rect, offset, false);
}

cShapeImage::~cShapeImage() = default;

void cShapeImage::Update(const DataPyramid& source, const RectT<int>& rect, const Point& offset)
{
    assign(source, rect, offset, true);
}

void cShapeImage::Update(const PixelPlane& source, const RectT<int>& rect, const Point& offset)
{
    assign(source, rect, offset, true);
}

void cShapeImage::markPixels()
{
    // Each change of pixels gets a new number. Existing tiles are told here; tiles made later get
    // the number in CalcScreenCoord.
    transaction_ = NextTransactionId();
    if (tiles_)
        tiles_->MarkFullDirty(transaction_);
}

// Takes over the source, or the part that rect selects, and sets bounds_ in local units. With the
// ants effect the pixels go to outline_ and pyramid_ is left empty; with the other effects
// pyramid_ holds them. update is true for an existing shape, whose former pixels and outline have
// to be dropped.
template <class Source>
void cShapeImage::assign(const Source& source, const RectT<int>& rect, const Point& offset, bool update)
{
    const Detail::SizeT<int> size = sourceSize(source);
    const RectT<int> whole(0, 0, size.width, size.height);
    if (update)
        bounds_ = DRect(0, 0, size.width, size.height);
    if (size.width <= 0 || size.height <= 0) {
        if (update) {
            DataPyramid empty;
            pyramid_.swap(empty);
            bounds_ = DRect();
            markPixels();
            outline_.MarkFullDirty();
        }
        return;
    }
    bounds_ = DRect(0, 0, size.width, size.height);
    RectT<int> part = whole;
    if (rect != whole && !rect.isEmpty())
        part = rect.intersected(whole);
    // An empty or outside rectangle shows nothing.
    if (rect != whole && part.isEmpty()) {
        DataPyramid empty;
        pyramid_.swap(empty);
        bounds_ = DRect();
        markPixels();
        outline_.MarkFullDirty();
        return;
    }
    if (drawEffect != DataView::DrawEffectAnts) {
        if (part == whole)
            pyramid_ = source;
        else
            copyPart(pyramid_, source, part, true);
        // copyPart has moved the part to (0, 0), so the bounds start there. A 100 x 80 source with
        // rect (60, 50, 140, 90) leaves the part (60, 50, 100, 80) and bounds of 40 x 30.
        if (part != whole)
            bounds_ = DRect(0, 0, part.width(), part.height());
        markPixels();
    } else {
        // The outline keeps no pixels of its own.
        if (update) {
            DataPyramid empty;
            pyramid_.swap(empty);
            outline_.MarkFullDirty();
        }
        if (part == whole) {
            outline_.Init(&source);
        } else {
            DataPyramid mask;
            copyPart(mask, source, part, false);
            outline_.Init(&mask);
            bounds_ = DRect(0, 0, part.width(), part.height());
        }
    }
    // offset is the image pixel that lands on the local origin: a 40 x 30 image with offset (5, 5)
    // covers (-5, -5, 35, 25).
    bounds_ = DRect(bounds_.left - offset.x, bounds_.top - offset.y, bounds_.right - offset.x,
                    bounds_.bottom - offset.y);
}

DRect cShapeImage::LocalBounds() const
{
    if (!visible || isEmpty(bounds_))
        return DRect();
    return bounds_;
}

void cShapeImage::HitTest(const Point& p, Decoration::eHitTestType, std::vector<int>& ids) const
{
    // The full rectangle counts for every hit type; pixel values and transparency are not looked
    // at.
    if (!isEmpty(bounds_) && p.x >= bounds_.left && p.x < bounds_.right && p.y >= bounds_.top &&
        p.y < bounds_.bottom)
        ids.push_back(id);
}

// Works out which pixels of which pyramid level are in view, keeps that as plan_ and passes it to
// the tiles. Returns what UpdateTextures reports, and false on the other paths. The ants effect
// transforms outline_ instead and adds its area to dirty.
bool cShapeImage::CalcScreenCoord(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& viewRect)
{
    if (!visible)
        return false;
    // Stays true when a step below gives up, and PaintGPU then draws nothing instead of using an
    // outdated plan.
    pending_ = true;
    // T: image pixel to viewport pixel.
    const DAffineTransform T = DAffineTransform::translation(bounds_.left, bounds_.top) * owner->Transform();
    // Zero means that the image collapses to a line or a point; back() would then divide by zero.
    // Infinity and NaN are turned away as well.
    const double det = T.m[0] * T.m[4] - T.m[1] * T.m[3];
    if (det == 0 || !std::isfinite(det))
        return false;
    // The inverse of the affine part, applied to the view's corners.
    auto back = [&](double x, double y) {
        // Solves x' = x * m[0] + y * m[3] + m[6] and y' = x * m[1] + y * m[4] + m[7] for x and y.
        // With scale 2 and shift (10, 0) the viewport point (50, 20) goes back to (20, 10).
        const double dx = x - T.m[6], dy = y - T.m[7];
        return Point((dx * T.m[4] - dy * T.m[3]) / det, (dy * T.m[0] - dx * T.m[1]) / det);
    };
    const Point c[4] = {back(viewRect.left, viewRect.top), back(viewRect.right, viewRect.top),
                        back(viewRect.right, viewRect.bottom), back(viewRect.left, viewRect.bottom)};
    // The box around the four corners in image pixels. Under a rotation it takes in more than the
    // view really shows, but it does not miss a visible pixel.
    DRect vis(c[0].x, c[0].y, c[0].x, c[0].y);
    for (const Point& p : c) {
        vis.left = std::min(vis.left, p.x);
        vis.top = std::min(vis.top, p.y);
        vis.right = std::max(vis.right, p.x);
        vis.bottom = std::max(vis.bottom, p.y);
    }
    double iw, ih;
    // pyramid_ is empty for the ants effect, so the size comes from bounds_ there.
    if (drawEffect != DataView::DrawEffectAnts) {
        const Detail::SizeT<int> s = sourceSize(pyramid_);
        iw = s.width;
        ih = s.height;
    } else {
        iw = bounds_.width();
        ih = bounds_.height();
    }
    if (iw < 1 || ih < 1)
        return false;
    vis = DRect(std::max(vis.left, 0.0), std::max(vis.top, 0.0), std::min(vis.right, iw), std::min(vis.bottom, ih));
    if (isEmpty(vis))
        return false;
    if (drawEffect == DataView::DrawEffectAnts) {
        const RectT<int> whole(int(std::floor(vis.left)), int(std::floor(vis.top)), int(std::ceil(vis.right)),
                               int(std::ceil(vis.bottom)));
        outline_.Transform(whole, viewRect, T);
        outline_.AddDirtyBackground(dirty, viewRect);
        pending_ = false;
        return false;
    }
    std::unique_ptr<ImageTiles>& tiles = tiles_;
    if (!tiles && viewportHooks().makeImageTiles) {
        // Tiles are made on first need. They have missed the earlier markPixels calls, so they are
        // marked with the current transaction at once. Without the hook a plan is still made, but
        // PaintGPU finds no tiles and returns.
        tiles = viewportHooks().makeImageTiles();
        if (tiles)
            tiles->MarkFullDirty(transaction_);
    }
    // On failure pending_ is still true, so nothing is painted in this round.
    if (tiles && !tiles->InitCache(viewport, pyramid_))
        return false;
    const double sx = std::sqrt(T.m[0] * T.m[0] + T.m[1] * T.m[1]);
    const double sy = std::sqrt(T.m[3] * T.m[3] + T.m[4] * T.m[4]);
    // The larger scale picks the level: with 0.5 along x and 0.1 along y it is 0.5, so the axis
    // that shrinks less keeps its detail.
    double zoom = std::max(std::fabs(sx), std::fabs(sy));
    const int L = std::max(0, pyramid_.GetLevelForScale(zoom));
    // Level L is taken as 2^L times smaller than the base. With L = 2, f is 4 and a visible range
    // of 0..1000 becomes 0..250 in pixels of that level.
    const double f = std::ldexp(1.0, L);
    if (L >= 1)
        vis = DRect(vis.left / f, vis.top / f, vis.right / f, vis.bottom / f);
    const Detail::SizeT<int> ls =
        size_t(L) < pyramid_.levels.size() ? pyramid_.levels[size_t(L)].size : sourceSize(pyramid_);
    RectT<int> part(int(std::round(vis.left)), int(std::round(vis.top)), int(std::round(vis.right)),
                    int(std::round(vis.bottom)));
    part &= RectT<int>(0, 0, ls.width, ls.height);
    if (part.isEmpty())
        return false;
    ImageTilePlan plan;
    plan.level = L;
    plan.visible = part;
    // The plan counts in pixels of the level, so they are scaled up to base pixels before T
    // applies. A base scale of 0.25 at level 2 becomes 0.25 * 4 = 1.
    plan.transform = L >= 1 ? DAffineTransform::scaling(f, f) * T : T;
    plan.scale = L >= 1 ? Point(sx * f, sy * f) : Point(sx, sy);
    // Nodes are 128 pixels wide and the far side is exclusive: 100..300 gives 100 / 128 = 0 and
    // (300 + 127) / 128 = 3, so nodes 0, 1 and 2. part has been clipped at 0, so integer division
    // rounds down.
    plan.nodeRange = RectT<int>(part.left / 128, part.top / 128, (part.right + 127) / 128, (part.bottom + 127) / 128);
    const bool smooth = pyramid_.isSmooth() != 0;
    const bool paletteSmooth = !pyramid_.palette() || pyramid_.palette()->flag != 0;
    // Linear filtering for a shrunken image needs a smooth pyramid and, if it has a palette, one
    // whose flag is set. For an enlarged image the owner's setting or bit 0x2 of isSmooth() is
    // enough.
    plan.minFilter = (zoom < 1 && smooth && paletteSmooth) ? TEX_FILTER_LINEAR : TEX_FILTER_POINT;
    plan.magFilter = (owner->IsMagnificationFiltering() || (pyramid_.isSmooth() & 0x2)) ? TEX_FILTER_LINEAR
                                                                                         : TEX_FILTER_POINT;
    plan_ = plan;
    const bool filling = tiles ? tiles->UpdateTextures(plan) : false;
    pending_ = false;
    return filling;
}

void cShapeImage::PaintGPU(FastViewport* viewport, OverlayPrimitives* primitives, const tRegion<int>& region)
{
    if (!visible || pending_)
        return;
    if (drawEffect == DataView::DrawEffectAnts) {
        if (primitives)
            outline_.Paint(*primitives, region);
        return;
    }
    if (!tiles_ || !tiles_->CanPaint())
        return;
    TilePasses* passes = viewportHooks().tilePasses ? viewportHooks().tilePasses(viewport) : nullptr;
    if (!passes)
        return;
    // The switch picks the calls once through these member pointers, and one loop then draws the
    // tiles for every effect. A new pass has to match both signatures.
    typedef void (TilePasses::*TileOp)(const FPoint*, const FPoint&, const ISize&, const cTexture2D*);
    typedef void (TilePasses::*EndOp)();
    TilePasses& p = *passes;
    bool begun;
    TileOp tile;
    EndOp end;
    switch (drawEffect) {
    case DataView::DrawEffectProtected:
        begun = p.Draw_Protected_Beg(opacity);
        tile = &TilePasses::Draw_Protected;
        end = &TilePasses::Draw_Protected_End;
        break;
    case DataView::DrawEffectOverlay:
    case DataView::DrawEffectOverlayTop:
        begun = p.Draw_Overlay_Beg(opacity, tiles_->TextureFormat());
        tile = &TilePasses::Draw_Overlay;
        end = &TilePasses::Draw_Overlay_End;
        break;
    case DataView::DrawEffectDirect:
        begun = p.Draw_Direct_Beg();
        tile = &TilePasses::Draw_Direct;
        end = &TilePasses::Draw_Direct_End;
        break;
    case DataView::DrawEffectMap3:
        begun = p.Draw_Direct3Map_Beg();
        tile = &TilePasses::Draw_Direct3Map;
        end = &TilePasses::Draw_Direct3Map_End;
        break;
    case DataView::DrawEffectMask:
    case DataView::DrawEffectInvMask:
        begun = p.Draw_Mask_Beg(drawEffect == DataView::DrawEffectInvMask);
        tile = &TilePasses::Draw_Mask;
        end = &TilePasses::Draw_Mask_End;
        break;
    case DataView::DrawEffectContrast:
        begun = p.Draw_Contrast_Beg();
        tile = &TilePasses::Draw_Contrast;
        end = &TilePasses::Draw_Contrast_End;
        break;
    default:
        return; // the base effect draws nothing here
    }
    // After a refused begin neither the tiles nor the end call follow.
    if (!begun)
        return;
    std::vector<TileNode> nodes;
    FPoint anchor;
    // Fills nodes with the tiles to paint for region and sets one anchor, which is passed along
    // with each of them.
    tiles_->PaintedNodes(region, nodes, anchor);
    for (const TileNode& n : nodes)
        (p.*tile)(n.quad, anchor, n.used, n.texture);
    (p.*end)();
}

bool cShapeImage::MarkFullDirty()
{
    // Returns false when no new transaction is needed: the ants effect keeps no pixels, and tiles
    // may report DirectCopy. True means that the pixels were marked and the tiles, if there are
    // some, were told.
    if (drawEffect == DataView::DrawEffectAnts || (tiles_ && tiles_->DirectCopy()))
        return false;
    markPixels();
    return true;
}

bool cShapeImage::IsResourcesGPU() const { return tiles_ && tiles_->IsResourcesGPU(); }

void cShapeImage::CleanupGPU(FastViewport* viewport)
{
    // The tiles object itself is kept, so the next CalcScreenCoord that reaches InitCache starts
    // from it again.
    if (tiles_)
        tiles_->CleanupGPU(viewport);
}

} // namespace GPU
} // namespace Nuvel
