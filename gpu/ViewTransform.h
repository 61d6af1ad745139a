#pragma once
// The view transform of an image viewport: zoom, view origin and pivot, how
// they are set, clamped and rounded, the deferred view, the fits, and the
// mapping of points, sizes, rectangles, lines and affine transforms between
// image and viewport coordinates.
//
// Coordinates: a viewport point v shows the image point (v + origin) / zoom,
// per axis. The origin holds whole numbers (rounded half away from zero); the
// zoom is viewport pixels per image pixel. The pivot is the image point at the
// centre of the view. Image coordinates of a source are the base image's
// pixel grid shifted by the source's offset: callers pass that offset (zero
// for the base image and for sources drawn as the base image).
//
// The viewport widget owns one and supplies the view extent (its size in
// pixels), the base image size and whether a base image is shown; the
// notifications ViewportMoved, ImageZoomed and Repaint go to an observer and
// are sent only while a base image is shown. Values are stored either way.
//
// Zooms, origins and pivots compare equal when they differ by at most
// kTolerance. Plain value type without Qt objects; GUI thread only, like the
// viewport.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "gpu/DrawTypes.h"

#include <type_traits>
#include <utility>

namespace Nuvel {
namespace GPU {

class ViewTransform {
public:
    using DSize = Detail::SizeT<double>;
    using DRect = Detail::RectT<double>;

    // 1e-6 as a single-precision value.
    static constexpr double kTolerance = double(1e-6f);

    // Receives the view's notifications, in the order they happen.
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void ViewportMoved(const DPoint& pivot) = 0;
        virtual void ImageZoomed(double zoom) = 0;
        virtual void Repaint(int reason) = 0;
    };

    // Class-wide: when set, panning may move the image by half the view
    // beyond its edges and an image is centred only while it takes at most
    // half the view. Off by default.
    static bool UseOuterBounds;

    ViewTransform() = default;

    // Not owned; null sends nothing.
    void SetObserver(Observer* observer) { m_observer = observer; }

    // The view extent in pixels (the widget's size). Nothing is re-laid out:
    // the viewport applies the deferred view after a resize.
    void SetViewSize(const ISize& size) { m_view = size; }
    ISize ViewSize() const { return m_view; }
    // The base image size in pixels and whether it is shown (the view's
    // notifications are sent only then).
    void SetBaseImage(const ISize& size, bool shown)
    {
        m_image = size;
        m_baseShown = shown;
    }
    ISize BaseImageSize() const { return m_image; }
    bool BaseImageShown() const { return m_baseShown; }
    // The base image went away: no image, zoom 1, origin and pivot (0, 0),
    // no pivot reported yet. The deferred view stays.
    void ClearBaseImage();

    // Pan mode: 0 both axes bounded; positive the horizontal axis is free,
    // negative the vertical axis is free.
    void SetSpecialPivot(int mode) { m_specialPivot = mode; }
    int SpecialPivot() const { return m_specialPivot; }

    // Pans so that pivot is at the view centre, as far as the bounds allow.
    // With onlyIfChanged, a pan that leaves the origin where it is does
    // nothing else. The pivot becomes the image point at the view centre
    // afterwards (pivot itself on a free axis mode) and so does the deferred
    // pivot.
    void SetImagePivot(const DPoint& pivot, bool onlyIfChanged);
    void SetImagePivot(const IPoint& pivot, bool onlyIfChanged)
    {
        SetImagePivot(DPoint(pivot.x, pivot.y), onlyIfChanged);
    }
    // Sets zoom and pivot together. With clamp the zoom is limited to the
    // zoom model's limits (0.05..16) and rounded to 1/1000, else truncated
    // to 1/1 000 000; zooms below 1e-6 become 1e-6 and zooms within 1e-6 of
    // 1 become exactly 1. A zoom equal to the current one only pans.
    void SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool clamp);
    void SetImagePivotScale(const IPoint& pivot, const DPoint& scale, bool clamp)
    {
        SetImagePivotScale(DPoint(pivot.x, pivot.y), scale, clamp);
    }
    void SetImagePivotZoom(const DPoint& pivot, double zoom, bool clamp)
    {
        SetImagePivotScale(pivot, DPoint(zoom, zoom), clamp);
    }
    void SetImagePivotZoom(const IPoint& pivot, double zoom, bool clamp)
    {
        SetImagePivotScale(pivot, DPoint(zoom, zoom), clamp);
    }
    void SetImageScale(const DPoint& scale, bool clamp) { SetImagePivotScale(m_pivot, scale, clamp); }
    void SetImageZoom(double zoom, bool clamp) { SetImagePivotScale(m_pivot, DPoint(zoom, zoom), clamp); }

    double ImageZoom() const { return m_zoom.x; }
    DPoint ImageScale() const { return m_zoom; }
    DPoint Origin() const { return m_origin; }
    DPoint Pivot() const { return m_pivot; }
    // The pivot last sent with ViewportMoved; (-1, -1) when none.
    DPoint LastReportedPivot() const { return m_lastPivot; }
    // Base image size times the zoom.
    DSize VirtImageSize() const { return DSize(m_image.width * m_zoom.x, m_image.height * m_zoom.y); }

    // The view to apply once a base image can be shown.
    void SetDefferedImagePivot(const DPoint& pivot) { m_deferredPivot = pivot; }
    void SetDefferedImageScale(const DPoint& scale) { m_deferredScale = scale; }
    void SetDefferedImagePivotScale(const DPoint& pivot, const DPoint& scale)
    {
        m_deferredPivot = pivot;
        m_deferredScale = scale;
    }
    DPoint DefferedImagePivot() const { return m_deferredPivot; }
    DPoint DefferedImageScale() const { return m_deferredScale; }
    bool HasDefferedTransform() const;
    // Applies the deferred view (a pan alone when its scale is the zoom).
    void RefreshImageTransform();

    // Fits: zoom H / h (W / w) about the image centre; a rectangle by the
    // smaller ratio about its centre; the whole image; zoom 1 about the image
    // centre. Fits whose extents give no ratio do nothing (see the .cpp).
    void FitHeight2Viewport(bool clamp);
    void FitWidth2Viewport(bool clamp);
    void FitRect2Viewport(const IRect& rect, bool clamp);
    void Fit2Viewport(bool clamp) { FitRect2Viewport(IRect(0, 0, m_image.width, m_image.height), clamp); }
    void Reset();

    // Points. Integer forms map through the double forms: image to viewport
    // rounds half away from zero, viewport to image truncates toward zero.
    DPoint Image2Viewport(const DPoint& p, const DPoint& sourceOffset = DPoint()) const
    {
        return DPoint((p.x + sourceOffset.x) * m_zoom.x - m_origin.x, (p.y + sourceOffset.y) * m_zoom.y - m_origin.y);
    }
    DPoint Viewport2Image(const DPoint& v, const DPoint& sourceOffset = DPoint()) const
    {
        return DPoint((v.x + m_origin.x) / m_zoom.x - sourceOffset.x, (v.y + m_origin.y) / m_zoom.y - sourceOffset.y);
    }
    IPoint Image2Viewport(const IPoint& p, const DPoint& sourceOffset = DPoint()) const;
    IPoint Viewport2Image(const IPoint& v, const DPoint& sourceOffset = DPoint()) const;

    // Rectangles: both corners mapped on their own, not normalised.
    DRect Image2Viewport(const DRect& r, const DPoint& sourceOffset = DPoint()) const;
    DRect Viewport2Image(const DRect& r, const DPoint& sourceOffset = DPoint()) const;
    IRect Image2Viewport(const IRect& r, const DPoint& sourceOffset = DPoint()) const;
    IRect Viewport2Image(const IRect& r, const DPoint& sourceOffset = DPoint()) const;

    // Lines (any type with ends x1, y1, x2, y2 of int or double): both ends
    // mapped on their own.
    template <class L, class = decltype(std::declval<L>().x2)>
    L Image2Viewport(const L& line, const DPoint& sourceOffset = DPoint()) const
    {
        using P = Detail::PointT<std::decay_t<decltype(line.x1)>>;
        const P a = Image2Viewport(P(line.x1, line.y1), sourceOffset);
        const P b = Image2Viewport(P(line.x2, line.y2), sourceOffset);
        return L(a.x, a.y, b.x, b.y);
    }
    template <class L, class = decltype(std::declval<L>().x2)>
    L Viewport2Image(const L& line, const DPoint& sourceOffset = DPoint()) const
    {
        using P = Detail::PointT<std::decay_t<decltype(line.x1)>>;
        const P a = Viewport2Image(P(line.x1, line.y1), sourceOffset);
        const P b = Viewport2Image(P(line.x2, line.y2), sourceOffset);
        return L(a.x, a.y, b.x, b.y);
    }

    // Sizes: times or divided by the zoom; integer sizes rounded half away
    // from zero both ways.
    DSize Image2Viewport(const DSize& s) const { return DSize(s.width * m_zoom.x, s.height * m_zoom.y); }
    DSize Viewport2Image(const DSize& s) const { return DSize(s.width / m_zoom.x, s.height / m_zoom.y); }
    ISize Image2Viewport(const ISize& s) const;
    ISize Viewport2Image(const ISize& s) const;

    // Image to viewport coordinates of a source as an affine transform, and
    // its inverse.
    DAffineTransform Image2ViewportTransform(const DPoint& sourceOffset = DPoint()) const;
    DAffineTransform Viewport2ImageTransform(const DPoint& sourceOffset = DPoint()) const;

    // The image area seen in the view, from Viewport2Image((0, 0)) to
    // Viewport2Image((W, H)); the clipped form intersects a non-empty area
    // with (0, 0, width, height) of the source's full-resolution size and may
    // come out empty.
    DRect ImageViewRect(const DPoint& sourceOffset = DPoint()) const;
    DRect ImageViewRect(const DPoint& sourceOffset, const ISize& clipSize) const;

private:
    // One axis of a pan: the rounded origin for pivot p.
    double panOrigin(double extent, double zoom, double virtualExtent, double p, bool freeAxis) const;

    Observer* m_observer = nullptr;
    ISize m_view;
    ISize m_image;
    bool m_baseShown = false;
    int m_specialPivot = 0;
    DPoint m_zoom{1.0, 1.0};
    DPoint m_origin;
    DPoint m_pivot;
    DPoint m_lastPivot{-1.0, -1.0};
    DPoint m_deferredPivot;
    DPoint m_deferredScale{1.0, 1.0};
};

} // namespace GPU
} // namespace Nuvel
