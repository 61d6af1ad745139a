/*
 * Turns a mask into polylines, groups them, maps them to screen shapes and draws these as marching
 * ants. SelectionDI drives a pass: AddDirtyBackgroundGPU calls Init, Transform and
 * AddDirtyBackground in that order, then PaintGPU draws the shapes left by the last Transform. Two
 * caches keep a pass cheap: needsInit_ guards the polylines, and the last rectangle, scale and
 * rounded origin guard the shapes. Groups hold indices into the list chosen by detail_, so list,
 * groups and shapes must change together. The screen area of shapes discarded by a mask change
 * collects in dirty_ until a pass reports it.
 */
#include "gpu/SelectionOutline.h"

#include "datastorage/DataChannel.h"
#include "datastorage/DataPyramid.h"
#include "datastorage/PixelPlane.h"
#include "gpu/ViewTransform.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Nuvel {
namespace GPU {

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::DataPyramid;
using DataStorage::PixelPlane;
using DataStorage::Vectorizer;
using Detail::RectT;
using Detail::tRegion;

namespace {

// Mask threshold: a sample above it is selected.
constexpr unsigned char kThreshold = 127;
// Scales (and their change) below this count as equal.
constexpr double kScaleTolerance = 0.000001;
// Points reserved per packed group.
constexpr size_t kPointsPerGroup = 30;

bool emptyD(const RectT<double>& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

int roundi(double v)
{
    return int(std::round(v));
}

} // namespace

void TransformRect2AABB(const DAffineTransform& t, const RectT<int>& r, RectT<int>& out)
{
    // All four corners are mapped because a mirrored or rotated transform changes which corner is
    // smallest. Scale 2 with origin (10, 0) takes (0, 0, 3, 1) to (10, 0, 16, 2).
    const double xs[4] = { double(r.left), double(r.right), double(r.right), double(r.left) };
    const double ys[4] = { double(r.top), double(r.top), double(r.bottom), double(r.bottom) };
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        const int x = roundi(t.mapX(xs[i], ys[i])), y = roundi(t.mapY(xs[i], ys[i]));
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    out = RectT<int>(x0, y0, x1, y1);
}

// ------------------------------------------------------------------ groups and shapes

void cVectorSelection::sGroup::Swap(sGroup& o)
{
    std::swap(first, o.first);
    std::swap(count, o.count);
    std::swap(bounds, o.bounds);
}

void cVectorSelection::sShape::Swap(sShape& o)
{
    std::swap(flags, o.flags);
    std::swap(rect, o.rect);
    segments.swap(o.segments);
    strip.swap(o.strip);
}

// ------------------------------------------------------------------ building the polylines

bool cVectorSelection::Init(const DataPyramid* pyramid)
{
    // Current also covers a mask without a boundary: its build returns false once, and later calls
    // return true with no groups.
    if (!needsInit_)
        return true;
    // A null channel is passed on rather than returning here, so that the old outline is still
    // cleared and the polylines count as current.
    if (!pyramid || pyramid->levels.empty() || pyramid->levels[0].channelCount() == 0)
        return Init(static_cast<const DataChannel*>(nullptr));
    const DataStorage::PyramidLevel& level = pyramid->levels[0];
    // Gray; else the only channel; else the first of two or more alpha or
    // extra channels; else the first colour or alpha channel.
    DataStorage::Channel id = DataStorage::chNone;
    const ChannelSet extra = level.channelSet(DataStorage::cfAlpha);
    if (level.hasChannel(DataStorage::chGray))
        id = DataStorage::chGray;
    else if (level.channelCount() == 1)
        id = level.channelSet(DataStorage::cfAll).front();
    else if (extra.count() >= 2)
        id = extra.front();
    else if (!level.channelSet(DataStorage::cfColor | DataStorage::cfAlpha).isEmpty())
        id = level.channelSet(DataStorage::cfColor | DataStorage::cfAlpha).front();
    if (id == DataStorage::chNone || !level.hasChannel(id))
        return Init(static_cast<const DataChannel*>(nullptr));
    return Init(level.channelReadOnly(level.rect(), id));
}

bool cVectorSelection::Init(const PixelPlane* plane)
{
    if (!needsInit_)
        return true;
    if (!plane)
        return Init(static_cast<const DataChannel*>(nullptr));
    const ChannelSet all = plane->channelSet(DataStorage::cfAll);
    const ChannelSet extra = plane->channelSet(DataStorage::cfAlpha);
    DataStorage::Channel id = DataStorage::chNone;
    if (plane->hasChannel(DataStorage::chGray))
        id = DataStorage::chGray;
    else if (all.count() == 1)
        id = all.front();
    else if (extra.count() >= 2)
        id = extra.front();
    else if (!all.isEmpty())
        id = all.front();
    if (id == DataStorage::chNone || !plane->hasChannel(id))
        return Init(static_cast<const DataChannel*>(nullptr));
    return Init(plane->channelReadOnly(id));
}

bool cVectorSelection::Init(const DataChannel* channel)
{
    if (!needsInit_)
        return true;
    // Clearing first moves the old shapes' area into dirty_, so the early returns below still
    // leave it to be erased.
    ClearPolyGroups();
    needsInit_ = false;
    if (!channel)
        return true;
    std::unique_ptr<DataChannel> converted;
    if (channel->type() != DataStorage::ChannelType_u8) {
        converted = std::make_unique<DataChannel>(*channel, DataStorage::ChannelType_u8);
        channel = converted.get();
    }
    std::vector<Vectorizer::sSegment> segments;
    Vectorizer::Make(*channel, channel->rect(), kThreshold, segments);
    if (segments.empty())
        return false;
    polylineCount_ = Vectorizer::PolylineSegments(segments, polylines_);
    FillGroups(polylines_, polylineCount_);
    return !groups_.empty();
}

// Walks the list from header to header. A header's y is the index of the next header, or the list
// size for the last one: a header at 0 with y 6 gives first 1 and count 5, and the next group
// starts at 6. A malformed header ends the walk and keeps the groups found so far.
void cVectorSelection::FillGroups(const std::vector<sPolyPoint>& list, int count)
{
    groups_.clear();
    shapes_.clear();
    if (count <= 0)
        return;
    groups_.reserve(size_t(count));
    const int size = int(list.size());
    int pos = 0;
    for (int i = 0; i < count && pos < size; ++i) {
        const int next = list[size_t(pos)].y;
        // A header must point forward inside the list.
        if (list[size_t(pos)].x != Vectorizer::HeaderX || next <= pos || next > size)
            break;
        sGroup g;
        g.first = pos + 1;
        g.count = next - pos - 1;
        for (int k = g.first; k < next; ++k) {
            const sPolyPoint& p = list[size_t(k)];
            g.bounds.left = std::min(g.bounds.left, p.x);
            g.bounds.top = std::min(g.bounds.top, p.y);
            // A point names a pixel, so the exclusive edge is one further: points from x 2 to 5
            // give left 2 and right 6. The inverted start bounds let the first point set all four
            // sides.
            g.bounds.right = std::max(g.bounds.right, p.x + 1);
            g.bounds.bottom = std::max(g.bounds.bottom, p.y + 1);
        }
        groups_.push_back(g);
        pos = next;
    }
}

void cVectorSelection::ClearPolyGroups()
{
    for (const sShape& s : shapes_)
        if (!s.rect.isEmpty())
            dirty_.Include(s.rect);
    // An empty rectangle makes the next Transform with a non-empty one rebuild, even at an
    // unchanged scale and origin.
    lastImageRect_ = RectT<int>();
    shapes_.clear();
    groups_.clear();
    detail_ = 0;
    polylineCount_ = 0;
    simplifiedCount_ = 0;
    polylines_.clear();
    simplified_.clear();
}

void cVectorSelection::MarkFullDirty(int)
{
    needsInit_ = true;
    ClearPolyGroups();
}

void cVectorSelection::MarkPartialDirty(int, const DataPyramid*)
{
    // A partial change costs the same as a full one: the whole mask is vectorised again. Repeated
    // marks add nothing to dirty_, because the shapes are already gone.
    needsInit_ = true;
    ClearPolyGroups();
}

RectT<double> cVectorSelection::GroupsBounds() const
{
    RectT<double> out;
    if (needsInit_)
        return out;
    for (const sGroup& g : groups_)
        if (g.count >= 2 && !g.bounds.isEmpty())
            out |= g.bounds;
    return out;
}

// ------------------------------------------------------------------ screen mapping

void cVectorSelection::mapGroup(
    const sGroup& g, const DAffineTransform& t, double d, std::vector<FPoint>& out) const
{
    // An edge's flags sit on its first point, so the previous point's flags also count: both ends
    // of a right or bottom edge move together and the edge stays straight. At scale 4 d is 0.75,
    // and a right edge at x 5 maps to 5.75 * 4 = 23 for origin 0, the last of the screen columns
    // 20 to 23 that pixel 5 covers.
    const std::vector<sPolyPoint>& list = currentList();
    bool prevX = false, prevY = false;
    for (int k = g.first; k < g.first + g.count; ++k) {
        const sPolyPoint& p = list[size_t(k)];
        const uint32_t f = p.flags & 3u;
        // Bit 0: the selected side is above or left; bit 1: horizontal edge.
        const bool curX = f == 1u, curY = f == 3u;
        const double x = p.x + ((curX || prevX) ? d : 0.0);
        const double y = p.y + ((curY || prevY) ? d : 0.0);
        prevX = curX;
        prevY = curY;
        out.emplace_back(float(std::round(t.mapX(x, y))), float(std::round(t.mapY(x, y))));
    }
}

void cVectorSelection::Transform(const RectT<int>& imageRect, const RectT<int>&, const DAffineTransform& t)
{
    const double sx = std::sqrt(t.m[0] * t.m[0] + t.m[1] * t.m[1]);
    const double sy = std::sqrt(t.m[3] * t.m[3] + t.m[4] * t.m[4]);
    // Rounded origins are compared, so a pan from 10.2 to 10.4 reuses the shapes; mapped points
    // are rounded to whole pixels as well.
    const int ox = roundi(t.m[6]), oy = roundi(t.m[7]);
    if (imageRect == lastImageRect_ && std::fabs(sx - lastScaleX_) <= kScaleTolerance
        && std::fabs(sy - lastScaleY_) <= kScaleTolerance && ox == lastOriginX_ && oy == lastOriginY_)
        return;
    lastImageRect_ = imageRect;
    lastScaleX_ = sx;
    lastScaleY_ = sy;
    lastOriginX_ = ox;
    lastOriginY_ = oy;
    ++builds_;

    const double s = std::max(std::fabs(sx), std::fabs(sy));
    // Zero would divide in d below; the negated comparison also catches NaN.
    if (!(s > 0) || !std::isfinite(s)) {
        // A transform that collapses the image shows nothing.
        shapes_.clear();
        return;
    }
    const double d = 1.0 - 1.0 / s;

    const int detail = s >= SimplifyBelow ? 0 : 1;
    // Built when first needed and kept until ClearPolyGroups, so zooming back and forth across the
    // limit reuses it.
    if (detail == 1 && simplified_.empty() && !polylines_.empty()) {
        Vectorizer::Simplify(simplified_, polylines_, polylineCount_);
        // Count what was written: polylines of one point are dropped.
        simplifiedCount_ = 0;
        // Hops from header to header through y, which must grow for the loop to end.
        for (size_t h = 0; h < simplified_.size(); h = size_t(simplified_[h].y))
            ++simplifiedCount_;
    }
    if (detail != detail_) {
        // Set before FillGroups, because currentList() reads it and the groups index into that
        // list. The shapes that FillGroups empties are rebuilt below.
        detail_ = detail;
        FillGroups(currentList(), detail ? simplifiedCount_ : polylineCount_);
    }

    const int G = int(groups_.size());
    // The clipped bounds of a group that takes part; empty when it does not.
    auto part = [&](const sGroup& g) {
        if (g.count < 2)
            return RectT<int>();
        // Only the bounds are clipped. They decide whether the group takes part and size its dirty
        // rectangle, while mapGroup still maps the whole polyline.
        RectT<int> r = g.bounds;
        if (!imageRect.isEmpty())
            r &= imageRect;
        return r;
    };

    if (G < MaxShapes) {
        shapes_.resize(size_t(G));
        for (int i = 0; i < G; ++i) {
            sShape& sh = shapes_[size_t(i)];
            sh.flags = 0;
            sh.rect = RectT<int>();
            sh.segments.clear();
            sh.strip.clear();
            const RectT<int> r = part(groups_[size_t(i)]);
            if (r.isEmpty())
                continue;
            sh.strip.reserve(size_t(groups_[size_t(i)].count));
            mapGroup(groups_[size_t(i)], t, d, sh.strip);
            sh.flags = sShape::HasGeometry;
            TransformRect2AABB(t, r, sh.rect);
        }
        return;
    }

    shapes_.resize(MaxShapes);
    // With 120 groups k is 3: shapes 0 to 39 take three groups each and the last ten stay empty.
    const int k = int(std::ceil(float(G) / float(MaxShapes)));
    std::vector<FPoint> mapped;
    for (int j = 0; j < MaxShapes; ++j) {
        sShape& sh = shapes_[size_t(j)];
        sh.flags = 0;
        sh.rect = RectT<int>();
        sh.segments.clear();
        sh.strip.clear();
        const int g0 = j * k, g1 = std::min((j + 1) * k, G);
        if (g0 < g1)
            sh.segments.reserve(size_t(k) * kPointsPerGroup);
        for (int gi = g0; gi < g1; ++gi) {
            const sGroup& g = groups_[size_t(gi)];
            const RectT<int> r = part(g);
            if (r.isEmpty())
                continue;
            mapped.clear();
            mapGroup(g, t, d, mapped);
            // Inner points are stored twice, so that separate polylines in one shape are not
            // joined: 5 points give 4 segments, 8 entries.
            for (size_t p = 1; p < mapped.size(); ++p) {
                sh.segments.push_back(mapped[p - 1]);
                sh.segments.push_back(mapped[p]);
            }
            RectT<int> box;
            TransformRect2AABB(t, r, box);
            sh.rect = sh.rect.isEmpty() ? box : (sh.rect | box);
        }
        if (!sh.segments.empty())
            sh.flags = sShape::HasGeometry;
    }
}

// ------------------------------------------------------------------ dirty areas and painting

bool cVectorSelection::AddLastDirtyBackground(tRegion<int>& dirty, const RectT<int>& viewRect)
{
    if (dirty_.isEmpty())
        return false;
    // Clips the stored region itself, so area outside the view is forgotten rather than kept for a
    // later pass.
    dirty_.ClipTo(viewRect);
    if (dirty_.isEmpty())
        return false;
    dirty.Include(dirty_);
    dirty_ = tRegion<int>();
    return true;
}

bool cVectorSelection::AddDirtyBackground(tRegion<int>& dirty, const RectT<int>& viewRect, bool)
{
    bool added = AddLastDirtyBackground(dirty, viewRect);
    // The shapes are reported on each call, changed or not, since moving ants need their last
    // position erased.
    for (const sShape& s : shapes_) {
        const RectT<int> r = s.rect & viewRect;
        if (!r.isEmpty()) {
            dirty.Include(r);
            added = true;
        }
    }
    return added;
}

void cVectorSelection::Paint(OverlayPrimitives& p, const tRegion<int>& region) const
{
    const QColor white(255, 255, 255);
    for (const sShape& s : shapes_) {
        // The test is per shape: one that touches the region is drawn whole. Transform fills
        // either segments or strip, not both.
        if (!(s.flags & sShape::HasGeometry) || !region.intersects(s.rect))
            continue;
        if (!s.segments.empty())
            p.Draw_LineAnts(s.segments.data(), int(s.segments.size()), false, white);
        if (!s.strip.empty())
            p.Draw_LineAnts(s.strip.data(), int(s.strip.size()), true, white);
    }
}

// ------------------------------------------------------------------ draw item

SelectionDI::SelectionDI(FastViewport*, DataPyramid* object, const DPoint& baseOffset)
    : object_(object)
    , baseOffset_(baseOffset)
{
    if (object_ && !object_->levels.empty())
        channels_ = object_->levels[0].channelSet(DataStorage::cfColor | DataStorage::cfAlpha);
}

QObject* SelectionDI::Object() const
{
    return object_;
}

bool SelectionDI::hasLevels() const
{
    return object_ && !object_->levels.empty();
}

void SelectionDI::MarkFullDirty(int)
{
    outline_.MarkFullDirty();
}

void SelectionDI::MarkPartialDirty(int)
{
    outline_.MarkPartialDirty();
}

bool SelectionDI::AddDirtyBackgroundGPU(
    FastViewport* viewport, tRegion<int>& dirty, const RectT<int>& viewRect, bool, int& antsCount)
{
    const ViewportHooks& hooks = viewportHooks();
    const ViewTransform* view = hooks.viewTransform ? hooks.viewTransform(viewport) : nullptr;
    if (visible_ && hasLevels()) {
        // Blocks CanPaintGPU until shapes are known to meet the view, so a pass that stops early
        // below cannot paint stale ones.
        rebuilding_ = true;
        const ISize size = object_->levels[0].size;
        if (view) {
            const RectT<double> seen = view->ImageViewRect(baseOffset_, size);
            // The view is tested first, so a mask outside it is not vectorised. A false from Init,
            // no boundary, falls through to the leftover area.
            if (!emptyD(seen) && outline_.Init(object_)) {
                // Rounding can collapse a sliver: 0.1 to 0.4 becomes 0 to 0, and then only the
                // leftover area is reported.
                RectT<int> r(roundi(seen.left), roundi(seen.top), roundi(seen.right), roundi(seen.bottom));
                if (!r.isEmpty())
                    r &= RectT<int>(0, 0, size.width, size.height);
                if (!r.isEmpty()) {
                    const DPoint scale = view->ImageScale();
                    const DPoint origin = view->Image2Viewport(DPoint(0, 0), baseOffset_);
                    outline_.Transform(
                        r, viewRect, DAffineTransform(scale.x, 0, 0, scale.y, origin.x, origin.y));
                    if (outline_.AddDirtyBackground(dirty, viewRect)) {
                        rebuilding_ = false;
                        ++antsCount;
                    }
                    // True means the outline was mapped, even when nothing met viewRect;
                    // rebuilding_ then stays true and nothing is painted.
                    return true;
                }
            }
        }
    }
    // Also reached when the item is hidden, out of view or without a boundary: the area of shapes
    // discarded by a mask change still gets erased.
    return outline_.AddLastDirtyBackground(dirty, viewRect);
}

bool SelectionDI::CanPaintGPU(const tRegion<int>&) const
{
    return visible_ && !rebuilding_ && hasLevels();
}

void SelectionDI::PaintGPU(FastViewport* viewport, const tRegion<int>& region)
{
    const ViewportHooks& hooks = viewportHooks();
    // Draws the shapes as the last dirty pass left them; without primitives nothing is drawn.
    if (OverlayPrimitives* p = hooks.primitives ? hooks.primitives(viewport) : nullptr)
        outline_.Paint(*p, region);
}

} // namespace GPU
} // namespace Nuvel
