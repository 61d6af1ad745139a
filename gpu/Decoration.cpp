/*
 * Builds, changes, hit-tests and paints one overlay graphic made of shapes that the Decoration
 * owns by raw pointer. BeginConstruct wipes the old content, the Draw calls append shapes, and
 * EndConstruct derives the shown flag and the local bounds. Later changes find a shape by id, and
 * those that alter geometry mark cached results stale; EndUpdate then refreshes the state and asks
 * for a repaint. In a frame, AddDirtyBackgroundGPU recomputes stale screen coordinates and reports
 * the area to redraw, while CanPaintGPU and PaintGPU test that area and draw into it. The bits in
 * flags_ and the rectangle lastDirty_ tie these steps together.
 */
#include "gpu/Decoration.h"

#include "gpu/ClipperItem.h"
#include "gpu/DecoShapes.h"
#include "gpu/ViewportHooks.h"

#include <QtGlobal>

#include <cmath>

namespace Nuvel {
namespace GPU {

using Detail::RectT;
using Detail::tRegion;
typedef Decoration::DRect DRect;

namespace {

// Zero width or height counts as empty, and so do reversed edges.
bool isEmptyD(const DRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The function-local static is built on first use, so hooks may be set or read during the
// initialisation of other statics. The reference from viewportHooks() points at this one object
// and therefore sees later setViewportHooks calls.
ViewportHooks& hooksStorage()
{
    static ViewportHooks hooks;
    return hooks;
}

} // namespace

const ViewportHooks& viewportHooks() { return hooksStorage(); }
void setViewportHooks(const ViewportHooks& hooks) { hooksStorage() = hooks; }

Decoration::Decoration() = default;

Decoration::~Decoration()
{
    for (cDecoShape* s : shapes_)
        delete s;
}

// ------------------------------------------------------------------ construction

void Decoration::BeginConstruct(DataView::DrawEffect effect, float opacity, bool visible, ePriority priority)
{
    // Replaces the whole flag word, so state bits from an earlier construction do not survive. The
    // two values differ only in bit 0x08.
    flags_ = visible ? 0x6A : 0x62;
    priority_ = priority;
    localBounds_ = DRect();
    drawEffect_ = effect;
    opacity_ = opacity;
    lineColor_ = QColor(0, 0, 0);
    lineStyle_ = DataView::SolidLine;
    lineWidth_ = 1.0;
    // A Decoration can be constructed again, so the shapes of the previous round are freed here.
    // lastDirty_ is left alone on purpose of order: the next dirty pass can still erase where they
    // were drawn.
    for (cDecoShape* s : shapes_)
        delete s;
    shapes_.clear();
    transform_ = DAffineTransform();
}

// Takes ownership of the pointer. The position in shapes_ is also the order of painting, hit
// testing and id lookup.
template <class Shape>
Shape* Decoration::addShape(Shape* shape)
{
    shapes_.push_back(shape);
    return shape;
}

void Decoration::DrawDots(const Point* points, size_t count, bool visible, int id)
{
    addShape(new cShapeDots(this, id, visible, points, count));
}

void Decoration::DrawLine(double x1, double y1, double x2, double y2, bool visible, int id)
{
    addShape(new cShapeLine(this, id, visible, x1, y1, x2, y2));
}

void Decoration::DrawLines(const Point* points, size_t count, bool visible, int id)
{
    addShape(new cShapeLines(this, id, visible, points, count));
}

void Decoration::DrawPolyline(const Point* points, size_t count, bool visible, int id)
{
    addShape(new cShapePolyline(this, id, visible, points, count));
}

void Decoration::DrawArea(double x1, double y1, double x2, double y2, bool filled, bool visible, int id)
{
    addShape(new cShapeArea(this, id, visible, x1, y1, x2, y2, filled));
}

void Decoration::DrawPie(const Point& centre, double radius, double ratio, double startAngle, double endAngle,
                         bool filled, bool visible, int id)
{
    addShape(new cShapePie(this, id, visible, centre, radius, ratio, startAngle, endAngle, filled));
}

void Decoration::DrawImage(const DataStorage::DataPyramid& source, const RectT<int>& rect, const Point& offset,
                           bool visible, int id)
{
    addShape(new cShapeImage(this, id, visible, source, rect, offset));
}

void Decoration::DrawImage(const DataStorage::PixelPlane& source, const RectT<int>& rect, const Point& offset,
                           bool visible, int id)
{
    addShape(new cShapeImage(this, id, visible, source, rect, offset));
}

void Decoration::EndConstruct()
{
    // The shown flag needs the finished shape list, and so do the bounds; a shape appended after
    // this call is in neither until they are calculated again.
    CalcActualVisible();
    CalcLocalBounds();
    flags_ &= ~uint32_t(FlagConstructing);
}

// ------------------------------------------------------------------ lookups and updates

template <class Shape>
Shape* Decoration::find(int kind, int id) const
{
    // The cast holds only when kind is the Type() value of Shape, so callers must pass a matching
    // pair. Kind 0 must not be used here, as it would let a shape of another class through.
    return static_cast<Shape*>(FindShape(kind, id));
}

// Id 0 means "no id" and never matches, so a shape drawn with it cannot be updated later. Kind 0
// accepts every type. With duplicate ids the shape drawn first wins: for two shapes with id 5,
// updates reach only the earlier one of the requested kind.
cDecoShape* Decoration::FindShape(int kind, int id) const
{
    if (id == 0)
        return nullptr;
    for (cDecoShape* s : shapes_)
        if (s->id == id && (kind == 0 || s->Type() == kind))
            return s;
    return nullptr;
}

// The pointer leads into the shape itself and dies with it, at the latest in the next
// BeginConstruct or in the destructor. Null when the id does not belong to an image.
const DataStorage::DataPyramid* Decoration::internalGetPyramid(int id) const
{
    const cShapeImage* s = find<cShapeImage>(cDecoShape::KindImage, id);
    return s ? &s->Pyramid() : nullptr;
}

// An unknown id, or one that belongs to another kind of shape, is ignored without marking anything
// stale. The other geometry updates follow the same pattern.
void Decoration::UpdateDots(int id, const Point* points, size_t count)
{
    if (cShapeDots* s = find<cShapeDots>(cDecoShape::KindDots, id)) {
        s->Update(points, count);
        markStale();
    }
}

void Decoration::UpdateLine(int id, double x1, double y1, double x2, double y2)
{
    if (cShapeLine* s = find<cShapeLine>(cDecoShape::KindLine, id)) {
        s->Update(x1, y1, x2, y2);
        markStale();
    }
}

void Decoration::UpdateLines(int id, const Point* points, size_t count)
{
    if (cShapeLines* s = find<cShapeLines>(cDecoShape::KindLines, id)) {
        s->Update(points, count);
        markStale();
    }
}

void Decoration::UpdatePolyline(int id, const Point* points, size_t count)
{
    if (cShapePolyline* s = find<cShapePolyline>(cDecoShape::KindPolyline, id)) {
        s->Update(points, count);
        markStale();
    }
}

void Decoration::UpdateArea(int id, double x1, double y1, double x2, double y2, bool filled)
{
    if (cShapeArea* s = find<cShapeArea>(cDecoShape::KindArea, id)) {
        s->Update(x1, y1, x2, y2, filled);
        markStale();
    }
}

void Decoration::UpdatePie(int id, const Point& centre, double radius, double ratio, double startAngle,
                           double endAngle, bool filled)
{
    if (cShapePie* s = find<cShapePie>(cDecoShape::KindPie, id)) {
        s->Update(centre, radius, ratio, startAngle, endAngle, filled);
        markStale();
    }
}

// One body for both pixel sources; the source type merely selects the matching Update overload of
// the shape.
template <class Source>
void Decoration::updateImage(int id, const Source& source, const RectT<int>& rect, const Point& offset)
{
    if (cShapeImage* s = find<cShapeImage>(cDecoShape::KindImage, id)) {
        s->Update(source, rect, offset);
        markStale();
    }
}

void Decoration::UpdateImage(int id, const DataStorage::DataPyramid& source, const RectT<int>& rect,
                             const Point& offset)
{
    updateImage(id, source, rect, offset);
}

void Decoration::UpdateImage(int id, const DataStorage::PixelPlane& source, const RectT<int>& rect,
                             const Point& offset)
{
    updateImage(id, source, rect, offset);
}

void Decoration::UpdateLineWidth(int id, double width)
{
    if (cDecoShape* s = FindShape(0, id)) {
        // Keeps the shape's width above zero; NaN fails the comparison too and becomes 1.0. The
        // change test uses the corrected value, so passing 0 to a shape of width 1.0 marks nothing
        // stale.
        const double w = width > 0 ? width : 1.0;
        if (s->lineWidth != w) {
            s->lineWidth = w;
            markStale();
        }
    }
}

// Changes one shape only. Whether the Decoration as a whole is shown is worked out in
// CalcActualVisible, which EndUpdate runs.
void Decoration::UpdateVisible(int id, bool visible)
{
    if (cDecoShape* s = FindShape(0, id)) {
        if (s->visible != visible) {
            s->visible = visible;
            markStale();
        }
    }
}

// Style, opacity, effect and colour are merely stored, with no stale mark and no signal from here.
// Enclosing such calls in BeginUpdate and EndUpdate brings the repaint request when connected.
void Decoration::UpdateLineStyle(int id, DataView::LineStyle style)
{
    if (cDecoShape* s = FindShape(0, id))
        s->lineStyle = style;
}

void Decoration::UpdateOpacity(int id, float opacity)
{
    if (cDecoShape* s = FindShape(0, id))
        s->opacity = opacity;
}

void Decoration::UpdateDrawEffect(int id, DataView::DrawEffect effect)
{
    if (cDecoShape* s = FindShape(0, id))
        s->drawEffect = effect;
}

void Decoration::UpdateLineColor(int id, const QColor& colour)
{
    if (cDecoShape* s = FindShape(0, id))
        s->lineColor = colour;
}

// For an unknown id the style getters return fixed defaults; width, line style and colour equal
// those that BeginConstruct sets.
double Decoration::LineWidth(int id) const
{
    const cDecoShape* s = FindShape(0, id);
    return s ? s->lineWidth : 1.0;
}

DataView::LineStyle Decoration::LineStyle(int id) const
{
    const cDecoShape* s = FindShape(0, id);
    return s ? s->lineStyle : DataView::SolidLine;
}

float Decoration::Opacity(int id) const
{
    const cDecoShape* s = FindShape(0, id);
    return s ? s->opacity : 1.0f;
}

DataView::DrawEffect Decoration::DrawEffect(int id) const
{
    const cDecoShape* s = FindShape(0, id);
    return s ? s->drawEffect : DataView::DrawEffectOverlay;
}

bool Decoration::IsVisible(int id) const
{
    const cDecoShape* s = FindShape(0, id);
    return s ? s->visible : false;
}

QColor Decoration::LineColor(int id) const
{
    const cDecoShape* s = FindShape(0, id);
    return s ? s->lineColor : QColor(0, 0, 0);
}

// ------------------------------------------------------------------ state

void Decoration::BeginUpdate() { flags_ |= FlagUpdating; }

// Updates are a single flag, not a counter, so with nested pairs the first EndUpdate already ends
// the update. The signal goes out even when nothing is shown any more, which lets the next dirty
// pass erase the old place.
void Decoration::EndUpdate()
{
    flags_ &= ~uint32_t(FlagUpdating | FlagShown);
    CalcActualVisible();
    // CalcLocalBounds does not clear the flag, so the next ScreenBounds call still rebuilds the
    // screen box from the new local one.
    if (flags_ & FlagBoundsStale)
        CalcLocalBounds();
    if (flags_ & FlagConnected)
        emit Repaint(lastDirty_.isEmpty());
}

void Decoration::SetVisible(bool visible)
{
    if (bool(flags_ & FlagVisible) == visible)
        return;
    if (visible)
        flags_ |= FlagVisible;
    else
        flags_ &= ~uint32_t(FlagVisible);
    CalcActualVisible();
    flags_ |= FlagBoundsStale;
    // Hiding must signal as well, or the pixels already on screen would stay. During an update the
    // signal is left to EndUpdate.
    if ((flags_ & FlagConnected) && !(flags_ & FlagUpdating))
        emit Repaint(true);
}

void Decoration::SetTransform(const DAffineTransform& transform)
{
    transform_ = transform;
    markStale();
    // A hidden Decoration stores the new transform silently, since moving it changes no pixels.
    if ((flags_ & FlagShown) && (flags_ & FlagConnected) && !(flags_ & FlagUpdating))
        emit Repaint(false);
}

// The clipper is not owned. It must be replaced or set to null here before it is destroyed,
// because ClipperDestroyed ends the process otherwise. Disconnecting the old one first keeps its
// later signals from reaching this object.
void Decoration::SetClipperItem(GPU::ClipperItem* clipper)
{
    if (clipper == clipper_)
        return;
    if (clipper_)
        QObject::disconnect(clipper_, nullptr, this, nullptr);
    clipper_ = clipper;
    if (clipper_) {
        connect(clipper_, &QObject::destroyed, this, &Decoration::ClipperDestroyed);
        connect(clipper_, &ClipperItem::Invalidate, this, &Decoration::ClipperItemUpdated);
    }
    if (canEmit())
        emit Repaint(true);
}

void Decoration::ClipperDestroyed(QObject* object)
{
    // Only the address is compared; when destroyed is emitted the ClipperItem part of the object
    // is already gone, so none of its members may be used here.
    if (object == static_cast<QObject*>(clipper_))
        qFatal("Clipper Item destroyed before disconnect from decoration\n");
}

void Decoration::ClipperItemUpdated()
{
    if (canEmit())
        emit Repaint(true);
}

void Decoration::SetConnected(bool connected)
{
    if (connected)
        flags_ |= FlagConnected;
    else
        flags_ &= ~uint32_t(FlagConnected);
}

// Shown means that the Decoration's own visible flag is set and at least one shape is visible. An
// empty shape list is therefore never shown.
void Decoration::CalcActualVisible()
{
    bool any = false;
    for (const cDecoShape* s : shapes_)
        if (s->visible) {
            any = true;
            break;
        }
    if ((flags_ & FlagVisible) && any)
        flags_ |= FlagShown;
    else
        flags_ &= ~uint32_t(FlagShown);
}

void Decoration::CalcLocalBounds()
{
    localBounds_ = DRect();
    for (const cDecoShape* s : shapes_)
        localBounds_ |= s->LocalBounds();
}

// A cache behind a const method: the box is rebuilt only while the bounds are stale. All four
// corners are mapped because rotation can make any of them an extreme. For example, local (0, 0,
// 10, 4) under x' = -y, y' = x gives the box (-4, 0, 0, 10).
DRect Decoration::ScreenBounds() const
{
    if (flags_ & FlagBoundsStale) {
        flags_ &= ~uint32_t(FlagBoundsStale);
        if (!isEmptyD(localBounds_)) {
            const DAffineTransform& t = transform_;
            const DRect& r = localBounds_;
            const double xs[4] = {t.mapX(r.left, r.top), t.mapX(r.right, r.top), t.mapX(r.right, r.bottom),
                                  t.mapX(r.left, r.bottom)};
            const double ys[4] = {t.mapY(r.left, r.top), t.mapY(r.right, r.top), t.mapY(r.right, r.bottom),
                                  t.mapY(r.left, r.bottom)};
            DRect b(xs[0], ys[0], xs[0], ys[0]);
            for (int i = 1; i < 4; ++i) {
                b.left = std::min(b.left, xs[i]);
                b.top = std::min(b.top, ys[i]);
                b.right = std::max(b.right, xs[i]);
                b.bottom = std::max(b.bottom, ys[i]);
            }
            screenBounds_ = b;
        }
    }
    return screenBounds_;
}

bool Decoration::MarkFullDirty()
{
    bool any = false;
    // The call stands before "|| any" so that short-circuiting cannot skip the remaining shapes
    // once one has returned true.
    for (cDecoShape* s : shapes_)
        any = s->MarkFullDirty() || any;
    if (any)
        markStale();
    return any;
}

// ------------------------------------------------------------------ hit test

std::vector<int> Decoration::HitTest(const Point& point, eHitTestType type) const
{
    std::vector<int> ids;
    // The point is in viewport pixels. Cheap box tests come first, and the shapes are asked only
    // when the point lies in what the clipper leaves of the screen box.
    if (!(flags_ & FlagShown))
        return ids;
    DRect b = ScreenBounds();
    // A clipper with empty local bounds does not limit the test. Keep-inside cuts the box down to
    // the clipper's box; otherwise the box is dropped only when it lies wholly within the
    // clipper's box.
    if (clipper_ && !isEmptyD(clipper_->LocalBounds())) {
        const DRect c = clipper_->ScreenBounds();
        if (clipper_->IsKeepInside()) {
            if (!isEmptyD(b))
                b = b.intersected(c);
        } else if (b.left >= c.left && b.right <= c.right && b.top >= c.top && b.bottom <= c.bottom) {
            b = DRect();
        }
    }
    if (isEmptyD(b) || !(point.x >= b.left && point.x < b.right && point.y >= b.top && point.y < b.bottom))
        return ids;
    // Back to local coordinates through the inverse of the matrix.
    const double* m = transform_.m;
    // A zero determinant means the transform flattens the plane, so there is no local point to go
    // back to. Example with scale 2 and shift (10, 20): pixel (30, 40) gives dx = dy = 20 and det
    // = 4, hence local (10, 10).
    const double det = m[0] * m[4] - m[1] * m[3];
    if (det == 0 || !std::isfinite(det))
        return ids;
    const double dx = point.x - m[6], dy = point.y - m[7];
    const Point local((dx * m[4] - dy * m[3]) / det, (dy * m[0] - dx * m[1]) / det);
    for (const cDecoShape* s : shapes_)
        if (s->id < 0 && s->visible)
            s->HitTest(local, type, ids);
    return ids;
}

// ------------------------------------------------------------------ drawing

bool Decoration::AddDirtyBackgroundGPU(FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& viewRect, bool,
                                       int& antsCount)
{
    const DRect b = ScreenBounds();
    if (!(flags_ & FlagShown) || isEmptyD(b)) {
        // Erase the last place once.
        if (lastDirty_.isEmpty())
            return false;
        // Nothing to show now, so only the previously drawn place matters. Clearing it after
        // reporting makes the next call return false instead of erasing again.
        lastDirty_ &= viewRect;
        if (lastDirty_.isEmpty())
            return false;
        dirty.Include(lastDirty_);
        lastDirty_ = RectT<int>();
        return true;
    }
    if (flags_ & FlagCoordsStale) {
        bool filling = false;
        for (cDecoShape* s : shapes_) {
            if (s->Type() == cDecoShape::KindImage) {
                tRegion<int> scratch;
                // The call comes before "|| filling" so that every image advances its textures in
                // this pass. The scratch region is discarded, as the dirty area is derived from
                // the bounds below.
                filling = static_cast<cShapeImage*>(s)->CalcScreenCoord(viewport, scratch, viewRect) || filling;
            } else {
                s->CalcScreenCoord();
            }
        }
        // While textures are still being filled the stale flag stays set, so the repaint requested
        // here runs the computation again. The flag is cleared once no image reports more work.
        if (filling)
            emit Repaint(true);
        else
            flags_ &= ~uint32_t(FlagCoordsStale);
    }
    const int gx0 = int(std::floor(b.left)) - 1, gy0 = int(std::floor(b.top)) - 1;
    const int gx1 = int(std::ceil(b.right)) + 1, gy1 = int(std::ceil(b.bottom)) + 1;
    RectT<int> n;
    if (!(viewRect.right <= gx0 || viewRect.left >= gx1 || viewRect.bottom <= gy0 || viewRect.top >= gy1)) {
        // Widens the box by a pixel on each side and then out to multiples of 8. With left 10.3
        // and right 20.5, 9 goes down to 8, and 21 + 8 = 29 goes down to 24, the next multiple
        // above 22. Masking also rounds negative values downwards, so -3 becomes -8.
        n = RectT<int>(gx0 & ~7, gy0 & ~7, (int(std::ceil(b.right)) + 8) & ~7, (int(std::ceil(b.bottom)) + 8) & ~7);
        // Old and new place are joined, so a move erases the one and paints the other in a single
        // pass. If the new place is out of view, n stays empty and only the old place is reported.
        lastDirty_ = lastDirty_ | n;
        for (const cDecoShape* s : shapes_)
            if (s->drawEffect == DataView::DrawEffectAnts)
                ++antsCount;
    }
    RectT<int> clipped;
    if (!lastDirty_.isEmpty()) {
        clipped = lastDirty_ & viewRect;
        if (!clipped.isEmpty())
            dirty.Include(clipped);
    }
    const bool result = !clipped.isEmpty() || !n.isEmpty();
    // Remembers only the new place, unclipped, for the next pass; keeping the union would make the
    // dirty area grow with each move.
    lastDirty_ = n;
    return result;
}

bool Decoration::CanPaintGPU(const tRegion<int>& region) const
{
    if (!(flags_ & FlagShown))
        return false;
    const DRect b = ScreenBounds();
    if (isEmptyD(b))
        return false;
    // Uses the same one-pixel margin as AddDirtyBackgroundGPU but without the rounding to 8, so
    // this box lies within the rectangle reported there.
    return region.intersects(RectT<int>(int(std::floor(b.left)) - 1, int(std::floor(b.top)) - 1,
                                        int(std::ceil(b.right)) + 1, int(std::ceil(b.bottom)) + 1));
}

void Decoration::PaintShapes(FastViewport* viewport, OverlayPrimitives* primitives, const tRegion<int>& region)
{
    for (cDecoShape* s : shapes_)
        s->PaintGPU(viewport, primitives, region);
}

void Decoration::PaintGPU(FastViewport* viewport, const tRegion<int>& region)
{
    const ViewportHooks& h = viewportHooks();
    // Without a primitives hook, null is passed on and images can still paint through the
    // viewport.
    PaintShapes(viewport, h.primitives ? h.primitives(viewport) : nullptr, region);
}

bool Decoration::IsResourcesGPU() const
{
    for (const cDecoShape* s : shapes_)
        if (s->IsResourcesGPU())
            return true;
    return false;
}

void Decoration::CleanupGPU(FastViewport* viewport)
{
    for (cDecoShape* s : shapes_)
        s->CleanupGPU(viewport);
}

} // namespace GPU
} // namespace Nuvel
