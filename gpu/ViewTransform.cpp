/*
 * Maps between image and viewport coordinates through a zoom per axis and an origin in viewport
 * pixels, and keeps the pivot, the image point the view is centred on. Zoom changes, fits and the
 * reset run through SetImagePivotScale, which settles the zoom and then calls SetImagePivot, where
 * panOrigin turns the pivot into a limited origin. The observer is told only while a base image is
 * shown. A deferred pivot and scale are held beside the current ones until RefreshImageTransform
 * applies them. The conversions at the end only read this state.
 */
#include "gpu/ViewTransform.h"

#include "gpu/ImageScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Nuvel {
namespace GPU {

// Shared by all views. When set, panOrigin lets the view move half its extent past the image
// edges.
bool ViewTransform::UseOuterBounds = false;

namespace {

constexpr double kMinZoom = 0.000001;  // the smallest zoom a view holds
constexpr double kUnitSnap = 0.000001; // zooms this close to 1 become 1

bool same(double a, double b) { return std::abs(a - b) <= ViewTransform::kTolerance; }
bool same(const DPoint& a, const DPoint& b) { return same(a.x, b.x) && same(a.y, b.y); }

// Conversions to int that stay defined for any double: NaN gives 0, values
// beyond the int range take its ends.
int saturate(double v)
{
    if (!(v == v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    // The lowest int is written as a difference because 2147483648 alone doesn't fit an int
    // literal.
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return int(v);
}
// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int roundHalfAway(double v) { return saturate(std::round(v)); }
int truncate(double v) { return saturate(std::trunc(v)); }

// A zoom rounded half away from zero to 1/1000 within the zoom limits.
double clampedZoom(double c)
{
    // The limits are returned as they are, without rounding to 1/1000. Between them 0.3337 becomes
    // 0.334.
    if (c < ImageScale::MaxZoomOut().zoom())
        return ImageScale::MaxZoomOut().zoom();
    if (c > ImageScale::MaxZoomIn().zoom())
        return ImageScale::MaxZoomIn().zoom();
    return std::round(c * 1000.0) / 1000.0;
}

// A zoom truncated toward zero to 1/1 000 000. A product that misses a whole
// number only by the representation error of the decimal zoom counts as that
// number, so a zoom already on the grid (1.001, 0.000249) keeps its value
// instead of losing a millionth to the truncation.
double truncatedZoom(double c)
{
    const double t = c * 1000000.0;
    const double nearest = std::round(t);
    // The tolerance grows with the product and has a floor for products below 1. For 1.001 the
    // product may fall just short of 1001000 and is taken as that, while 0.3333337 gives 333333.7,
    // far from whole, and is cut to 0.333333.
    if (std::abs(t - nearest) <= 8 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::abs(t)))
        return nearest / 1000000.0;
    return std::trunc(t) / 1000000.0;
}

double fitZoom(double zoom, bool clamp) { return clamp ? clampedZoom(zoom) : truncatedZoom(zoom); }

} // namespace

void ViewTransform::ClearBaseImage()
{
    m_image = ISize();
    m_baseShown = false;
    m_zoom = DPoint(1.0, 1.0);
    m_origin = DPoint();
    m_pivot = DPoint();
    // The last reported pivot is set to (-1, -1), so a first move to (0, 0) of the next image
    // still counts as a change and reaches the observer.
    m_lastPivot = DPoint(-1.0, -1.0);
}

// Works out the origin of one axis, in zoomed pixels. With an extent of 800, zoom 2 and a virtual
// extent of 2000, pivot 100 gives 200 - 400 = -200, limited to 0, and pivot 900 gives 1400,
// limited to 2000 - 800 = 1200. With outer bounds the limits widen to -400 and 1600. A free axis
// has no limits. Without an image the origin is 0.
double ViewTransform::panOrigin(double extent, double zoom, double virtualExtent, double p, bool freeAxis) const
{
    if (std::abs(virtualExtent) <= kTolerance)
        return 0.0;
    const double half = extent / 2.0;
    const double outer = UseOuterBounds ? half : 0.0;
    const double share = UseOuterBounds ? 0.5 : 1.0;
    double origin;
    if (freeAxis) {
        origin = zoom * p - half;
    } else if (extent * share >= virtualExtent) {
        // The origin is negative when the image is smaller than the view: 600 in 800 gives -100, a
        // margin of 100 on each side. With outer bounds this applies only up to half the view's
        // extent.
        origin = virtualExtent / 2.0 - half;  // the image is centred
    } else {
        origin = zoom * p - half;
        if (origin < -outer)
            origin = -outer;
        else
            origin = std::min(origin, virtualExtent - extent + outer);
    }
    // A whole-pixel origin keeps the image from being placed between pixels.
    return std::round(origin);
}

void ViewTransform::SetImagePivot(const DPoint& pivot, bool onlyIfChanged)
{
    const DSize virt = VirtImageSize();
    // A positive special pivot frees the horizontal axis, a negative one the vertical axis; the
    // other axis keeps its limits.
    const DPoint origin(panOrigin(m_view.width, m_zoom.x, virt.width, pivot.x, m_specialPivot > 0),
                        panOrigin(m_view.height, m_zoom.y, virt.height, pivot.y, m_specialPivot < 0));
    // Compares origins, not pivots: a pivot that leads to the same limited origin changes nothing
    // and tells nobody.
    if (onlyIfChanged && same(origin, m_origin))
        return;
    m_origin = origin;
    if (m_specialPivot != 0) {
        m_pivot = pivot;
    } else {
        // The limits may have moved the view away from the requested pivot, so the centre of what
        // is really seen is stored. With the numbers at panOrigin, a request for 100 shows 0 to
        // 400 and stores 200. The origin must be set before this, as the visible rectangle depends
        // on it.
        const DRect seen = ImageViewRect();
        m_pivot = DPoint((seen.left + seen.right) / 2.0, (seen.top + seen.bottom) / 2.0);
    }
    m_deferredPivot = m_pivot;
    if (!m_baseShown)
        return;
    // A move is reported only when the pivot differs from the last one reported, but the repaint
    // below is requested regardless, because the origin may have changed without it.
    if (!same(m_pivot, m_lastPivot)) {
        m_lastPivot = m_pivot;
        if (m_observer)
            m_observer->ViewportMoved(m_pivot);
    }
    if (m_observer)
        m_observer->Repaint(1);
}

void ViewTransform::SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool clamp)
{
    // The requested scale is compared before any rounding; if it equals the current zoom, this is
    // only a pan.
    if (same(m_zoom, scale)) {
        SetImagePivot(pivot, true);
        return;
    }
    const DPoint s = clamp ? DPoint(clampedZoom(scale.x), clampedZoom(scale.y))
                           : DPoint(truncatedZoom(scale.x), truncatedZoom(scale.y));
    m_deferredScale = s;
    auto snap = [](double z) {
        // Truncation can turn a tiny scale such as 0.0000004 into 0. The lower limit keeps the
        // zoom above zero, which the divisions in the viewport-to-image conversions need.
        if (z < kMinZoom)
            return kMinZoom;
        if (z >= 1.0 - kUnitSnap && z <= 1.0 + kUnitSnap)
            return 1.0;
        return z;
    };
    // The zoom must be in place before the pivot is set, since the origin and the visible
    // rectangle are computed from it.
    m_zoom = DPoint(snap(s.x), snap(s.y));
    SetImagePivot(pivot, true);
    // SetImagePivot may have returned early with an unchanged origin, so the zoom requests its own
    // repaint. Only the horizontal zoom is reported.
    if (m_baseShown && m_observer) {
        m_observer->ImageZoomed(m_zoom.x);
        m_observer->Repaint(1);
    }
}

bool ViewTransform::HasDefferedTransform() const
{
    return !same(m_deferredScale, m_zoom) || !same(m_deferredPivot, m_pivot);
}

void ViewTransform::RefreshImageTransform()
{
    // With an equal scale only the pivot is applied. Otherwise the scale is truncated but not held
    // to the zoom limits.
    if (same(m_deferredScale, m_zoom))
        SetImagePivot(m_deferredPivot, true);
    else
        SetImagePivotScale(m_deferredPivot, m_deferredScale, false);
}

// A fit whose divisor is zero has no ratio: such fits do nothing rather than
// set an infinite or undefined zoom.
void ViewTransform::FitHeight2Viewport(bool clamp)
{
    if (std::abs(double(m_view.height)) <= kTolerance || std::abs(double(m_image.height)) <= kTolerance)
        return;
    // Only the height decides, so the image may be wider than the view. A view of 600 and an image
    // of 1800 give 0.333333, or 0.333 when clamped. The zoom is already fitted, so the next call
    // passes false; its second truncation keeps the value.
    const double zoom = fitZoom(double(m_view.height) / m_image.height, clamp);
    SetImagePivotScale(DPoint(m_image.width / 2.0, m_image.height / 2.0), DPoint(zoom, zoom), false);
}

void ViewTransform::FitWidth2Viewport(bool clamp)
{
    if (std::abs(double(m_view.width)) <= kTolerance || std::abs(double(m_image.width)) <= kTolerance)
        return;
    const double zoom = fitZoom(double(m_view.width) / m_image.width, clamp);
    SetImagePivotScale(DPoint(m_image.width / 2.0, m_image.height / 2.0), DPoint(zoom, zoom), false);
}

// Only rectangle extents above zero constrain the fit: an axis without
// extent is left to the other one, and a rectangle without either (empty or
// inverted) fits nothing.
void ViewTransform::FitRect2Viewport(const IRect& rect, bool clamp)
{
    if (m_view.width == 0 && m_view.height == 0)
        return;
    // Subtracting as double avoids int overflow for rectangles with far apart edges.
    const double rw = double(rect.right) - double(rect.left);
    const double rh = double(rect.bottom) - double(rect.top);
    double zoom;
    // The smaller ratio makes the whole rectangle fit: 400 x 200 in a view of 800 x 600 gives
    // min(3, 2) = 2.
    if (rw > 0 && rh > 0)
        zoom = std::min(double(m_view.height) / rh, double(m_view.width) / rw);
    else if (rw > 0)
        zoom = double(m_view.width) / rw;
    else if (rh > 0)
        zoom = double(m_view.height) / rh;
    else
        return;
    zoom = fitZoom(zoom, clamp);
    const DPoint centre((double(rect.left) + rect.right) / 2.0, (double(rect.top) + rect.bottom) / 2.0);
    SetImagePivotScale(centre, DPoint(zoom, zoom), false);
}

void ViewTransform::Reset()
{
    const DPoint centre = m_image.isEmpty() ? DPoint() : DPoint(m_image.width / 2.0, m_image.height / 2.0);
    SetImagePivotScale(centre, DPoint(1.0, 1.0), false);
}

IPoint ViewTransform::Image2Viewport(const IPoint& p, const DPoint& sourceOffset) const
{
    const DPoint v = Image2Viewport(DPoint(p.x, p.y), sourceOffset);
    // Image to viewport rounds to the nearest pixel, while the way back truncates, so a round trip
    // needn't return the same point.
    return IPoint(roundHalfAway(v.x), roundHalfAway(v.y));
}

IPoint ViewTransform::Viewport2Image(const IPoint& v, const DPoint& sourceOffset) const
{
    const DPoint p = Viewport2Image(DPoint(v.x, v.y), sourceOffset);
    // Truncation gives the pixel that a position lies in: 1.75 is still pixel 1. It goes toward
    // zero, so -0.25 also becomes 0.
    return IPoint(truncate(p.x), truncate(p.y));
}

ViewTransform::DRect ViewTransform::Image2Viewport(const DRect& r, const DPoint& sourceOffset) const
{
    const DPoint a = Image2Viewport(DPoint(r.left, r.top), sourceOffset);
    const DPoint b = Image2Viewport(DPoint(r.right, r.bottom), sourceOffset);
    return DRect(a.x, a.y, b.x, b.y);
}

ViewTransform::DRect ViewTransform::Viewport2Image(const DRect& r, const DPoint& sourceOffset) const
{
    const DPoint a = Viewport2Image(DPoint(r.left, r.top), sourceOffset);
    const DPoint b = Viewport2Image(DPoint(r.right, r.bottom), sourceOffset);
    return DRect(a.x, a.y, b.x, b.y);
}

IRect ViewTransform::Image2Viewport(const IRect& r, const DPoint& sourceOffset) const
{
    // Corners are rounded separately, so rectangles that share an edge in the image still share it
    // in the viewport, though equal widths may come out a pixel apart.
    const IPoint a = Image2Viewport(IPoint(r.left, r.top), sourceOffset);
    const IPoint b = Image2Viewport(IPoint(r.right, r.bottom), sourceOffset);
    return IRect(a.x, a.y, b.x, b.y);
}

IRect ViewTransform::Viewport2Image(const IRect& r, const DPoint& sourceOffset) const
{
    const IPoint a = Viewport2Image(IPoint(r.left, r.top), sourceOffset);
    const IPoint b = Viewport2Image(IPoint(r.right, r.bottom), sourceOffset);
    return IRect(a.x, a.y, b.x, b.y);
}

ISize ViewTransform::Image2Viewport(const ISize& s) const
{
    // Only the zoom counts here, not the origin. At zoom 1.5 a width of 3 gives 5, while a
    // rectangle from 1 to 4 at origin 0 runs from 2 to 6 and is 4 wide.
    return ISize(roundHalfAway(s.width * m_zoom.x), roundHalfAway(s.height * m_zoom.y));
}

ISize ViewTransform::Viewport2Image(const ISize& s) const
{
    return ISize(roundHalfAway(s.width / m_zoom.x), roundHalfAway(s.height / m_zoom.y));
}

DAffineTransform ViewTransform::Image2ViewportTransform(const DPoint& sourceOffset) const
{
    // The translation is where the image point (0, 0) lands, which brings in both the origin and
    // the source offset.
    const DPoint t = Image2Viewport(DPoint(), sourceOffset);
    return DAffineTransform(m_zoom.x, 0, 0, m_zoom.y, t.x, t.y);
}

DAffineTransform ViewTransform::Viewport2ImageTransform(const DPoint& sourceOffset) const
{
    const DPoint t = Viewport2Image(DPoint(), sourceOffset);
    return DAffineTransform(1.0 / m_zoom.x, 0, 0, 1.0 / m_zoom.y, t.x, t.y);
}

ViewTransform::DRect ViewTransform::ImageViewRect(const DPoint& sourceOffset) const
{
    // The rectangle isn't clipped to the image: around a centred small image it starts at negative
    // coordinates.
    const DPoint a = Viewport2Image(DPoint(), sourceOffset);
    const DPoint b = Viewport2Image(DPoint(m_view.width, m_view.height), sourceOffset);
    return DRect(a.x, a.y, b.x, b.y);
}

ViewTransform::DRect ViewTransform::ImageViewRect(const DPoint& sourceOffset, const ISize& clipSize) const
{
    DRect r = ImageViewRect(sourceOffset);
    // An empty rectangle is returned as it is, without being clipped.
    if (!r.isEmpty())
        r &= DRect(0, 0, clipSize.width, clipSize.height);
    return r;
}

} // namespace GPU
} // namespace Nuvel
