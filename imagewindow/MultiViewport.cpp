/*
 * Turns view commands and queries on the pair of viewports into calls on their view transforms,
 * and keeps the two transforms in step. A command stores its pivot in m_unitPivot, the point at
 * the centre of the combined area in the master's image pixels, and converts it to the primary
 * viewport's own pivot before applying it. Change signals and resize events from the viewports
 * gather as pending flags, and a zero-length timer then syncs the other viewport and emits the
 * merged signals. In the single and tabbed modes they are passed on at once instead. m_driving
 * names the viewport whose change is being carried out, so that signals the other one raises
 * meanwhile are dropped. Deferred transforms are set first and take part only when the views are
 * refreshed.
 */
#include "imagewindow/MultiViewport.h"

#include "gpu/FastViewport.h"
#include "gpu/ImageScale.h"
#include "imagewindow/ImageWindowWidget.h"

#include <QEvent>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace DataView {

namespace {

// The extents tested against this are integers, so each such test amounts to asking whether the
// extent is zero.
constexpr double kEpsilon = double(1e-6f);

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
double roundHalfAway(double v) { return v < 0 ? std::trunc(v - 0.5) : std::trunc(v + 0.5); }

} // namespace

MultiViewport::MultiViewport(QObject* parent) : QObject(parent)
{
    m_syncTimer.setSingleShot(true);
    connect(&m_syncTimer, &QTimer::timeout, this, &MultiViewport::OnSyncSyncViewportsTimer);
}

// The viewports are held as raw pointers, so they must still exist when the model goes. Each
// surface is dropped before the viewport it was built on is given up.
MultiViewport::~MultiViewport()
{
    if (m_syncTimer.isActive())
        m_syncTimer.stop();
    for (int i = 0; i < 2; ++i) {
        m_surfaces[i].reset();
        if (m_viewports[i]) {
            m_viewports[i]->removeEventFilter(this);
            disconnect(m_viewports[i], nullptr, this, nullptr);
            m_viewports[i]->deleteLater();
        }
    }
}

// Takes over the viewport: a replaced one is disconnected and scheduled for deletion, so the
// caller must not go on using it. Setting the same pointer again changes nothing, which also keeps
// the signals from being connected twice. Null empties the slot.
void MultiViewport::SetViewport(eSplitIndex index, GPU::FastViewport* viewport)
{
    if (index != SplitIndexMaster && index != SplitIndexSlave)
        return;
    if (m_viewports[index] == viewport)
        return;
    if (GPU::FastViewport* old = m_viewports[index]) {
        disconnect(old, nullptr, this, nullptr);
        old->removeEventFilter(this);
        old->deleteLater();
    }
    m_viewports[index] = viewport;
    // The old surface goes here, while the viewport it was built on is still alive, because
    // deleteLater() waits for the event loop.
    m_surfaces[index].reset(viewport ? new ViewportSurface(viewport) : nullptr);
    if (!viewport)
        return;
    connect(viewport, QOverload<>::of(&GPU::FastViewport::SetBaseImage), this, &MultiViewport::OnSetBaseImage);
    connect(viewport, &GPU::FastViewport::ImageZoomed, this, &MultiViewport::OnImageZoomed);
    connect(viewport, &GPU::FastViewport::ViewportMoved, this, &MultiViewport::OnViewportMoved);
    // The viewport reports no resize of its own: its resize events are
    // watched here, and its view takes the new extent before the news goes on.
    viewport->installEventFilter(this);
    // A viewport that already has its size may get no resize event after this, so the view is
    // given the current extent now.
    const QSize s = viewport->size();
    viewport->View().SetViewSize(ISize(s.width(), s.height()));
}

bool MultiViewport::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the viewport does. The view takes the size and refreshes
    // before OnViewportSized, so a sync started from there works with the new extent. The watched
    // object is passed along because sender() does not name it here. Returning false lets the
    // viewport handle the event too.
    if (event->type() == QEvent::Resize) {
        const eSplitIndex index = FindIndexByObject(watched);
        if (index != SplitIndexNone) {
            const QSize s = static_cast<QResizeEvent*>(event)->size();
            GPU::ViewTransform& view = m_viewports[index]->View();
            view.SetViewSize(ISize(s.width(), s.height()));
            view.RefreshImageTransform();
            OnViewportSized(ISize(s.width(), s.height()), watched);
        }
    }
    return false;
}

GPU::FastViewport* MultiViewport::Viewport(eSplitIndex index) const
{
    return index == SplitIndexMaster || index == SplitIndexSlave ? m_viewports[index] : nullptr;
}

ViewportSurface* MultiViewport::Surface(eSplitIndex index) const
{
    return index == SplitIndexMaster || index == SplitIndexSlave ? m_surfaces[index].get() : nullptr;
}

eSplitIndex MultiViewport::PrimaryIndex() const { return m_mode == SplitModeTabbed ? m_active : SplitIndexMaster; }

GPU::FastViewport* MultiViewport::PrimaryViewport() const { return Viewport(PrimaryIndex()); }

eSplitIndex MultiViewport::FindIndexByObject(const QObject* object) const
{
    if (!object)
        return SplitIndexNone;
    if (object == m_viewports[0])
        return SplitIndexMaster;
    if (object == m_viewports[1])
        return SplitIndexSlave;
    return SplitIndexNone;
}

// Takes SplitIndexNone as well and answers false for it, since Viewport() gives null. The other
// methods use this as the guard before sizeRatio().
bool MultiViewport::hasImage(eSplitIndex index) const
{
    GPU::FastViewport* v = Viewport(index);
    if (!v || !v->View().BaseImageShown())
        return false;
    const ISize s = v->View().BaseImageSize();
    return s.width > 0 && s.height > 0;
}

// Size of a's image over b's, per axis. Multiplying a's scale by it, or dividing a's pivot by it,
// gives the values for b. Both viewports must be set. An axis where b's image is empty gives 1,
// which avoids a division by zero.
MultiViewport::DPt MultiViewport::sizeRatio(eSplitIndex a, eSplitIndex b) const
{
    const ISize sa = m_viewports[a]->View().BaseImageSize();
    const ISize sb = m_viewports[b]->View().BaseImageSize();
    return DPt(sb.width ? double(sa.width) / sb.width : 1.0, sb.height ? double(sa.height) / sb.height : 1.0);
}

// ---- queries ---------------------------------------------------------------

ISize MultiViewport::BaseImageSize() const
{
    GPU::FastViewport* v = PrimaryViewport();
    return v ? v->View().BaseImageSize() : ISize(0, 0);
}

IRect MultiViewport::BaseImageRect() const
{
    if (!PrimaryViewport())
        return IRect();
    const ISize s = BaseImageSize();
    return IRect(0, 0, s.width, s.height);
}

MultiViewport::DSz MultiViewport::VirtImageSize() const
{
    GPU::FastViewport* v = PrimaryViewport();
    return v ? v->View().VirtImageSize() : DSz(0, 0);
}

MultiViewport::DRect MultiViewport::VirtImageRect() const
{
    if (!PrimaryViewport())
        return DRect();
    const DSz s = VirtImageSize();
    return DRect(0, 0, s.width, s.height);
}

MultiViewport::DPt MultiViewport::ImageScale() const
{
    GPU::FastViewport* v = PrimaryViewport();
    return v ? v->View().ImageScale() : DPt(1, 1);
}

// Reduces the two-axis scale to one number: the vertical scale when split left and right, the
// horizontal one otherwise. The two differ only when the scale is not uniform.
double MultiViewport::ImageZoom() const
{
    GPU::FastViewport* v = PrimaryViewport();
    if (!v)
        return 1.0;
    const DPt s = v->View().ImageScale();
    return m_mode == SplitModeSplit && m_direction == SplitLeftRight ? s.y : s.x;
}

// In the split mode this is a point of the master's image at the centre of the combined area, not
// the centre of a single viewport.
MultiViewport::DPt MultiViewport::ImagePivot() const
{
    if (m_mode == SplitModeSplit)
        return m_unitPivot;
    GPU::FastViewport* v = PrimaryViewport();
    return v ? v->View().Pivot() : DPt(0, 0);
}

ISize MultiViewport::size() const
{
    if (m_mode == SplitModeTabbed) {
        GPU::FastViewport* v = ActiveViewport();
        return v ? ISize(v->width(), v->height()) : ISize(0, 0);
    }
    if (m_mode != SplitModeSplit) {
        GPU::FastViewport* v = m_viewports[0];
        return v ? ISize(v->width(), v->height()) : ISize(0, 0);
    }
    // Extents add up along the split axis, where the split factor is not zero, and the larger one
    // counts across it. Viewports of 300x600 and 700x600 side by side give 1000x600.
    ISize total(0, 0);
    for (int i = 0; i < 2; ++i) {
        GPU::FastViewport* v = m_viewports[i];
        if (!v)
            continue;
        const DPt f = CalcUnitSplitFactor(eSplitIndex(i));
        total.width = f.x != 0 ? total.width + v->width() : std::max(total.width, v->width());
        total.height = f.y != 0 ? total.height + v->height() : std::max(total.height, v->height());
    }
    return total;
}

// Falls back to the other viewport when the active one has no image, except in the tabbed mode,
// where the active one alone counts.
eSplitIndex MultiViewport::ActiveNotEmptyIndex() const
{
    if (hasImage(m_active))
        return m_active;
    if (m_mode == SplitModeTabbed)
        return SplitIndexNone;
    for (int i = 0; i < 2; ++i)
        if (i != m_active && hasImage(eSplitIndex(i)))
            return eSplitIndex(i);
    return SplitIndexNone;
}

// The master answers for both, as setMouseTracking() sets the two alike.
bool MultiViewport::hasMouseTracking() const { return m_viewports[0] && m_viewports[0]->hasMouseTracking(); }

MultiViewport::DRect MultiViewport::ImageViewRect(bool clip) const
{
    GPU::FastViewport* v = PrimaryViewport();
    if (!v)
        return DRect(0, 0, 0, 0);
    if (m_mode != SplitModeSplit)
        return v->ImageViewRect(nullptr, clip);
    // The combined area reaches beyond the primary viewport, so the result covers the image region
    // that both halves span together. Clipping then cuts it to the image.
    const IRect a = vmrect(PrimaryIndex());
    DRect r = v->View().Viewport2Image(DRect(a.left, a.top, a.right, a.bottom));
    if (clip && !r.isEmpty()) {
        const ISize s = v->View().BaseImageSize();
        r = r.intersected(DRect(0, 0, s.width, s.height));
    }
    return r;
}

// ---- coordinates ------------------------------------------------------------

MultiViewport::DPt MultiViewport::CalcUnitSplitFactor(eSplitIndex index) const
{
    const double s = m_swapped ? 1.0 : -1.0;
    const double f = DivideFactor();
    const double g = index == SplitIndexMaster ? 1.0 - f : f;
    const double c = index == SplitIndexMaster ? s * g : -s * g;
    return m_direction == SplitLeftRight ? DPt(c, 0) : DPt(0, c);
}

// The combined area in the viewport's own coordinates. A viewport at the right end sees it start
// at a negative x: 300 wide in a total of 1000 gives -700 to 300. One at the left end sees 0 to
// 1000.
IRect MultiViewport::vmrect(eSplitIndex index, const ISize& own, const ISize& total) const
{
    const DPt f = CalcUnitSplitFactor(index);
    const int x1 = f.x < 0 ? own.width - total.width : 0;
    const int y1 = f.y < 0 ? own.height - total.height : 0;
    return IRect(x1, y1, x1 + total.width, y1 + total.height);
}

IRect MultiViewport::vmrect(eSplitIndex index) const
{
    GPU::FastViewport* v = Viewport(index);
    if (!v)
        return IRect();
    return vmrect(index, ISize(v->width(), v->height()), size());
}

// Moves a point of a viewport that is not active into the combined area by subtracting the area's
// corner: with the area starting at -700, x = 10 becomes 710. Points of the active viewport come
// back unchanged. Active2Viewport() is the inverse.
MultiViewport::DPt MultiViewport::Viewport2Active(const DPt& p, eSplitIndex index) const
{
    if (!Viewport(index))
        return DPt(0, 0);
    if (m_mode == SplitModeSplit && index != m_active) {
        const IRect a = vmrect(index);
        return DPt(p.x - a.left, p.y - a.top);
    }
    return p;
}

MultiViewport::DPt MultiViewport::Active2Viewport(const DPt& p, eSplitIndex index) const
{
    if (!Viewport(index))
        return DPt(0, 0);
    if (m_mode == SplitModeSplit && index != m_active) {
        const IRect a = vmrect(index);
        return DPt(p.x + a.left, p.y + a.top);
    }
    return p;
}

MultiViewport::DPt MultiViewport::Viewport2Image(const DPt& p, bool flag) const
{
    GPU::FastViewport* v = PrimaryViewport();
    if (!v)
        return DPt(0, 0);
    DPt q = p;
    // Here the point is in the combined area, so it is moved into the primary viewport's own
    // coordinates before its view converts it: 710 with the area starting at -700 becomes 10.
    // Image2Viewport() must use the same condition and the opposite shift, or the two stop being
    // inverses.
    if (m_mode == SplitModeSplit && (!flag || m_active != PrimaryIndex())) {
        const IRect a = vmrect(PrimaryIndex());
        q = DPt(p.x + a.left, p.y + a.top);
    }
    return v->View().Viewport2Image(q);
}

MultiViewport::DPt MultiViewport::Image2Viewport(const DPt& p, bool flag) const
{
    GPU::FastViewport* v = PrimaryViewport();
    if (!v)
        return DPt(0, 0);
    DPt q = v->View().Image2Viewport(p);
    if (m_mode == SplitModeSplit && (!flag || m_active != PrimaryIndex())) {
        const IRect a = vmrect(PrimaryIndex());
        q = DPt(q.x - a.left, q.y - a.top);
    }
    return q;
}

MultiViewport::DRect MultiViewport::Viewport2Image(const DRect& r, bool flag) const
{
    if (!PrimaryViewport())
        return DRect();
    const DPt a = Viewport2Image(DPt(r.left, r.top), flag);
    const DPt b = Viewport2Image(DPt(r.right, r.bottom), flag);
    return DRect(a.x, a.y, b.x, b.y);
}

MultiViewport::DRect MultiViewport::Image2Viewport(const DRect& r, bool flag) const
{
    if (!PrimaryViewport())
        return DRect();
    const DPt a = Image2Viewport(DPt(r.left, r.top), flag);
    const DPt b = Image2Viewport(DPt(r.right, r.bottom), flag);
    return DRect(a.x, a.y, b.x, b.y);
}

// Moves a pivot from the centre of the viewport to the centre of the combined area. The distance
// between the centres is in screen pixels, so it is divided by the scale, which must not be zero.
// Own width 300, area -700 to 300 and scale 2: the centres are at 150 and -200, so a local pivot
// of 500 becomes 500 - 350 / 2 = 325.
MultiViewport::DPt MultiViewport::LocalPivot2Unit(const ISize& own, const IRect& area, const DPt& local,
                                                  const DPt& scale)
{
    const double cx = (area.left + area.right) / 2.0 - own.width / 2.0;
    const double cy = (area.top + area.bottom) / 2.0 - own.height / 2.0;
    return DPt(local.x + cx / scale.x, local.y + cy / scale.y);
}

MultiViewport::DPt MultiViewport::LocalPivot2Unit(eSplitIndex index, const DPt& local, const DPt& scale) const
{
    GPU::FastViewport* v = Viewport(index);
    if (!v)
        return local;
    return LocalPivot2Unit(ISize(v->width(), v->height()), vmrect(index), local, scale);
}

// The limits come from the master's image even for the slave, because the unit pivot is in master
// pixels. Without a master the image counts as 0x0, which holds the unit pivot at 0.
MultiViewport::DPt MultiViewport::UnitPivot2Local(const ISize& own, const IRect& area, const DPt& unit,
                                                  const DPt& scale) const
{
    return UnitPivot2Local(own, area, m_viewports[0] ? m_viewports[0]->View().BaseImageSize() : ISize(0, 0), unit,
                           scale);
}

MultiViewport::DPt MultiViewport::UnitPivot2Local(const ISize& own, const IRect& area, const ISize& img,
                                                  const DPt& unit, const DPt& scale)
{
    const double ox = (area.left + area.right) / 2.0 - own.width / 2.0;
    const double oy = (area.top + area.bottom) / 2.0 - own.height / 2.0;
    DPt low(0, 0), high(img.width, img.height);
    // Keeps the pivot half a visible extent away from the image edges. An area 1000 wide at scale
    // 2 shows 500 pixels, so in an image 800 wide the pivot stays within 250 to 550. An image 400
    // wide fits whole, both limits become 200, and it is centred.
    if (!GPU::ViewTransform::UseOuterBounds) {
        const double ex = area.width() / scale.x, ey = area.height() / scale.y;
        const DPt m(std::min(double(img.width), ex) / 2, std::min(double(img.height), ey) / 2);
        low = m;
        high = DPt(img.width - m.x, img.height - m.y);
    }
    const double ux = low.x > unit.x ? low.x : std::min(high.x, unit.x);
    const double uy = low.y > unit.y ? low.y : std::min(high.y, unit.y);
    // Undoes the shift of LocalPivot2Unit(): a unit pivot of 325 with an offset of -350 at scale 2
    // gives 500 again.
    return DPt(ux - ox / scale.x, uy - oy / scale.y);
}

MultiViewport::DPt MultiViewport::UnitPivot2Local(eSplitIndex index, const DPt& unit, const DPt& scale) const
{
    GPU::FastViewport* v = Viewport(index);
    if (!v)
        return unit;
    return UnitPivot2Local(ISize(v->width(), v->height()), vmrect(index), unit, scale);
}

// ---- commands ---------------------------------------------------------------

void MultiViewport::commandPivotScale(const DPt& pivot, const DPt* scale, bool flag, bool panOnly)
{
    GPU::FastViewport* v = PrimaryViewport();
    if (!v || m_driving != SplitIndexNone)
        return;
    const eSplitIndex primary = PrimaryIndex();
    // Lets signals from the primary viewport through SyncViewportsOnSignals() while the view
    // changes, and shuts out those of the other one.
    m_driving = primary;
    m_unitPivot = pivot;
    GPU::ViewTransform& view = v->View();
    const DPt s = scale ? *scale : view.ImageScale();
    const DPt local = m_mode == SplitModeSplit ? UnitPivot2Local(primary, pivot, s) : pivot;
    if (panOnly)
        view.SetImagePivot(local, flag);
    else
        view.SetImagePivotScale(local, s, flag);
    m_driving = SplitIndexNone;
}

void MultiViewport::SetImagePivotScale(const DPt& pivot, const DPt& scale, bool clamp)
{
    commandPivotScale(pivot, &scale, clamp, false);
}

void MultiViewport::SetImagePivot(const DPt& pivot, bool onlyIfChanged)
{
    commandPivotScale(pivot, nullptr, onlyIfChanged, true);
}

void MultiViewport::SetImageScale(const DPt& scale, bool clamp)
{
    SetImagePivotScale(ImagePivot(), scale, clamp);
}

// The clamped form rounds and may end slightly above the exact fit: 2/3 gives 0.667. The other
// form cuts down to 0.666666, so a fitted area does not outgrow the view.
double MultiViewport::FitZoom(double z, bool clamp)
{
    if (clamp) {
        if (z < Nuvel::ImageScale::MaxZoomOut().zoom())
            return Nuvel::ImageScale::MaxZoomOut().zoom();
        if (z > Nuvel::ImageScale::MaxZoomIn().zoom())
            return Nuvel::ImageScale::MaxZoomIn().zoom();
        return roundHalfAway(z * 1000.0) / 1000.0;
    }
    return std::trunc(z * 1e6) / 1e6;
}

void MultiViewport::FitRect2Viewport(const IRect& r, bool clamp)
{
    const ISize vs = size();
    if (std::fabs(double(vs.width)) < kEpsilon && std::fabs(double(vs.height)) < kEpsilon)
        return;
    if (std::fabs(double(r.width())) < kEpsilon && std::fabs(double(r.height())) < kEpsilon)
        return;
    // The smaller ratio lets the whole rectangle show: 500x200 in a view of 1000x600 gives min(2,
    // 3) = 2. If just one side of the rectangle is zero, its ratio is infinite and the other side
    // decides.
    const double z = FitZoom(std::min(double(vs.width) / r.width(), double(vs.height) / r.height()), clamp);
    SetImagePivotScale(DPt((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0), DPt(z, z), false);
}

void MultiViewport::Fit2Viewport(bool clamp)
{
    const ISize s = BaseImageSize();
    FitRect2Viewport(IRect(0, 0, s.width, s.height), clamp);
}

void MultiViewport::FitWidth2Viewport(bool clamp)
{
    const ISize vs = size(), img = BaseImageSize();
    if (std::fabs(double(vs.width)) < kEpsilon || std::fabs(double(img.width)) < kEpsilon)
        return;
    const double z = FitZoom(double(vs.width) / img.width, clamp);
    SetImagePivotScale(DPt(img.width / 2.0, img.height / 2.0), DPt(z, z), false);
}

void MultiViewport::FitHeight2Viewport(bool clamp)
{
    const ISize vs = size(), img = BaseImageSize();
    if (std::fabs(double(vs.height)) < kEpsilon || std::fabs(double(img.height)) < kEpsilon)
        return;
    const double z = FitZoom(double(vs.height) / img.height, clamp);
    SetImagePivotScale(DPt(img.width / 2.0, img.height / 2.0), DPt(z, z), false);
}

// Covers the view when the image is larger than it in both directions, and otherwise shows the
// image centred at scale 1. The argument is ignored: both fits run without clamping.
void MultiViewport::FitFilled2Viewport(bool)
{
    const ISize vs = size(), img = BaseImageSize();
    if (img.width > vs.width && img.height > vs.height) {
        // Compares the two ratios by cross products and takes the fit with the larger zoom. For a
        // view of 800x600 and an image of 1600x1600, 960000 <= 1280000 picks the width: zoom 0.5
        // makes the image 800x800, which covers the height as well.
        if (int32_t(vs.height) * int32_t(img.width) <= int32_t(vs.width) * int32_t(img.height))
            FitWidth2Viewport(false);
        else
            FitHeight2Viewport(false);
    } else {
        Reset();
    }
}

void MultiViewport::Reset()
{
    DPt pivot(0, 0);
    if (PrimaryViewport() && hasImage(PrimaryIndex())) {
        const ISize s = BaseImageSize();
        pivot = DPt(s.width / 2.0, s.height / 2.0);
    }
    SetImagePivotScale(pivot, DPt(1, 1), false);
}

// ---- synchronisation ----------------------------------------------------------

void MultiViewport::InternalSyncViewports(eSplitIndex from, eSplitIndex to, bool deferred)
{
    if (from == to || !hasImage(from))
        return;
    const GPU::ViewTransform& src = m_viewports[from]->View();
    const DPt srcPivot = deferred ? src.DefferedImagePivot() : src.Pivot();
    const DPt srcScale = deferred ? src.DefferedImageScale() : src.ImageScale();
    for (int t = 0; t < 2; ++t) {
        const eSplitIndex i = eSplitIndex(t);
        if ((to != SplitIndexNone && i != to) || i == from || !hasImage(i))
            continue;
        // From an image 2000 wide to one 1000 wide the ratio is 2: scale 1 becomes 2, so both are
        // 2000 wide on screen, and pivot 1000 becomes 500.
        const DPt r = sizeRatio(from, i);
        DPt scale(srcScale.x * r.x, srcScale.y * r.y);
        DPt pivot;
        GPU::FastViewport* target = m_viewports[i];
        const ISize own(target->width(), target->height());
        // In the split mode the position comes from m_unitPivot and the source's own pivot is not
        // used, so m_unitPivot must be up to date before a sync.
        if (m_mode == SplitModeSplit) {
            if (i == SplitIndexMaster) {
                pivot = UnitPivot2Local(own, vmrect(i), m_unitPivot, scale);
            } else if (m_viewports[0]) {
                const GPU::ViewTransform& mv = m_viewports[0]->View();
                const DPt ms = deferred ? mv.DefferedImageScale() : mv.ImageScale();
                // The pivot is limited and shifted in master pixels at the master's scale first,
                // and only then converted to slave pixels. Converting first would mix the slave's
                // pixels with the master's limits.
                const DPt p = UnitPivot2Local(own, vmrect(i), m_unitPivot, ms);
                const DPt r2 = sizeRatio(SplitIndexMaster, i);
                pivot = DPt(p.x / r2.x, p.y / r2.y);
                scale = DPt(ms.x * r2.x, ms.y * r2.y);
            }
        } else {
            pivot = DPt(srcPivot.x / r.x, srcPivot.y / r.y);
        }
        if (deferred)
            target->View().SetDefferedImagePivotScale(pivot, scale);
        else
            target->View().SetImagePivotScale(pivot, scale, false);
    }
}

// Syncs at once and forgets what was pending, so the signals waiting for the timer are not
// emitted. A timer still running then finds no source and does nothing.
void MultiViewport::SyncViewports(eSplitIndex index)
{
    m_pendingSource = SplitIndexNone;
    m_pending = SyncVpSignals();
    const eSplitIndex saved = m_driving;
    m_driving = index;
    InternalSyncViewports(index, SplitIndexNone, false);
    m_driving = saved;
}

// Takes the viewport's pivot as it stands, without the shift of LocalPivot2Unit(). A slave pivot
// is converted to master pixels: for a slave image 1000 wide and a master image 2000 wide, 250 /
// 0.5 = 500.
void MultiViewport::SetUnitPivot(eSplitIndex index)
{
    GPU::FastViewport* v = Viewport(index);
    if (!v)
        return;
    DPt p = v->View().Pivot();
    if (index == SplitIndexSlave && hasImage(SplitIndexSlave) && hasImage(SplitIndexMaster)) {
        const DPt r = sizeRatio(SplitIndexSlave, SplitIndexMaster);
        p = DPt(p.x / r.x, p.y / r.y);
    }
    m_unitPivot = p;
}

// Hands the unit pivot to both views as their deferred pivot, with no split offset. The slave also
// gets a scale derived from the master's current one.
void MultiViewport::ResetUnitPivot()
{
    for (GPU::FastViewport* v : m_viewports)
        if (v)
            v->View().SetSpecialPivot(0);
    if (m_viewports[0])
        m_viewports[0]->View().SetDefferedImagePivot(m_unitPivot);
    if (m_viewports[1] && hasImage(SplitIndexMaster) && hasImage(SplitIndexSlave)) {
        const DPt r = sizeRatio(SplitIndexMaster, SplitIndexSlave);
        const DPt ms = m_viewports[0]->View().ImageScale();
        m_viewports[1]->View().SetDefferedImagePivotScale(DPt(m_unitPivot.x / r.x, m_unitPivot.y / r.y),
                                                          DPt(ms.x * r.x, ms.y * r.y));
    }
}

// The caller supplies the viewport size and the combined area, so a layout that is not in effect
// yet can be prepared. For the slave the master's deferred scale is read, so the master's has to
// be set before this call.
void MultiViewport::RefreshFutureUnitPivot(eSplitIndex index, const ISize& own, const IRect& area)
{
    GPU::FastViewport* v = Viewport(index);
    if (!v)
        return;
    if (index == SplitIndexSlave && hasImage(SplitIndexSlave) && m_viewports[0] && hasImage(SplitIndexMaster)) {
        const DPt ms = m_viewports[0]->View().DefferedImageScale();
        const DPt p = UnitPivot2Local(own, area, m_unitPivot, ms);
        const DPt r = sizeRatio(SplitIndexMaster, SplitIndexSlave);
        v->View().SetDefferedImagePivotScale(DPt(p.x / r.x, p.y / r.y), DPt(ms.x * r.x, ms.y * r.y));
    } else {
        v->View().SetDefferedImagePivot(UnitPivot2Local(own, area, m_unitPivot, v->View().DefferedImageScale()));
    }
}

void MultiViewport::RefreshDefferedImageTransform()
{
    for (GPU::FastViewport* v : m_viewports)
        if (v && v->View().HasDefferedTransform())
            v->View().RefreshImageTransform();
}

// Returns true when the caller should emit its signal now, and false when the signal is dropped or
// left to the timer.
bool MultiViewport::SyncViewportsOnSignals(SyncVpSignals flags, QObject* sender)
{
    const eSplitIndex index = FindIndexByObject(sender);
    if (m_driving != SplitIndexNone && index != m_driving)
        return false;
    if (m_mode == SplitModeSingle || m_mode == SplitModeTabbed)
        return true;
    // A new image is synced without waiting. It replaces what was pending, since the sync brings
    // the other viewport up to date anyway.
    if (flags == SyncVpSignals(SyncBaseImage)) {
        m_pending = SyncVpSignals();
        m_pendingSource = SplitIndexNone;
        const eSplitIndex saved = m_driving;
        m_driving = index;
        InternalSyncViewports(index, SplitIndexNone, false);
        m_driving = saved;
        return true;
    }
    // Once the master is the source, a later signal of the slave does not replace it; a slave
    // waiting as the source does give way to the master.
    if (m_pendingSource != SplitIndexMaster)
        m_pendingSource = index;
    // A kind of change that is already pending leaves a running timer alone, while a new kind
    // restarts it. Either way one timeout serves them all.
    if (m_pending & flags) {
        m_pending |= flags;
        if (!m_syncTimer.isActive())
            m_syncTimer.start(0);
    } else {
        m_syncTimer.stop();
        m_pending |= flags;
        m_syncTimer.start(0);
    }
    return false;
}

void MultiViewport::OnSyncSyncViewportsTimer()
{
    if (m_pendingSource == SplitIndexNone)
        return;
    const eSplitIndex source = m_pendingSource;
    GPU::FastViewport* v = Viewport(source);
    // The state is copied and cleared before the sync, so changes that come in during it or from
    // the slots below start a new round instead of being lost.
    const SyncVpSignals pending = m_pending;
    m_pending = SyncVpSignals();
    m_pendingSource = SplitIndexNone;
    if (!v)
        return;
    const eSplitIndex saved = m_driving;
    m_driving = source;
    InternalSyncViewports(source, SplitIndexNone, false);
    // m_driving is put back before the signals go out; with it still set, commands from the
    // connected slots would be dropped. The values are read from the source now, so several
    // changes are reported as one final state.
    m_driving = saved;
    if (pending & SyncZoomed)
        emit ImageZoomed(v->View().ImageZoom());
    if (pending & SyncMoved)
        emit ViewportMoved(v->View().Pivot());
    if (pending & SyncSized)
        emit ViewportSized(ISize(v->width(), v->height()));
}

void MultiViewport::OnSyncSyncViewportsManual()
{
    if (m_pendingSource == SplitIndexNone)
        return;
    // Stopped first so that the same round does not run again from the event loop.
    m_syncTimer.stop();
    OnSyncSyncViewportsTimer();
}

// ---- change signals -------------------------------------------------------------

void MultiViewport::OnSetBaseImage()
{
    // While locked, changes are dropped and not kept for later, here and in the three handlers
    // below. Whoever holds the lock has to sync the viewports afterwards if needed.
    if (m_lock > 0)
        return;
    const eSplitIndex index = FindIndexByObject(sender());
    if (m_mode == SplitModeSplit) {
        // A new slave image takes its view from the master, so the position on screen stays. A new
        // master image gets the present pivot and scale applied again, this time clamped, as its
        // size may differ.
        if (index == SplitIndexSlave) {
            m_pending = SyncVpSignals();
            m_pendingSource = SplitIndexNone;
            const eSplitIndex saved = m_driving;
            m_driving = SplitIndexMaster;
            InternalSyncViewports(SplitIndexMaster, SplitIndexNone, false);
            m_driving = saved;
        } else if (index == SplitIndexMaster) {
            SetImagePivotScale(ImagePivot(), ImageScale(), true);
        }
    }
    if (SyncViewportsOnSignals(SyncBaseImage, sender()))
        emit SetBaseImage();
}

void MultiViewport::OnImageZoomed(double zoom)
{
    if (m_lock > 0)
        return;
    if (SyncViewportsOnSignals(SyncZoomed, sender()))
        emit ImageZoomed(zoom);
}

void MultiViewport::OnViewportMoved(const DPoint& pivot)
{
    if (m_lock > 0)
        return;
    if (SyncViewportsOnSignals(SyncMoved, sender()))
        emit ViewportMoved(pivot);
}

void MultiViewport::OnViewportSized(const ISize& s, QObject* viewport)
{
    if (m_lock > 0)
        return;
    if (SyncViewportsOnSignals(SyncSized, viewport))
        emit ViewportSized(s);
}

// Only the background colour is copied to the slave; other schemes are just announced.
void MultiViewport::OnEffectSchemeChanged(int scheme)
{
    if (scheme == 0 && m_viewports[0] && m_viewports[1])
        m_viewports[1]->SetBackgroundColour(m_viewports[0]->BackgroundColour());
    emit EffectSchemeChanged(scheme);
}

// ---- other -----------------------------------------------------------------------

void MultiViewport::Repaint(int ms)
{
    for (GPU::FastViewport* v : m_viewports)
        if (v)
            v->Repaint(ms);
}

void MultiViewport::UpdateGPU()
{
    for (GPU::FastViewport* v : m_viewports)
        if (v && v->isVisible())
            v->UpdateGPU();
}

void MultiViewport::setMouseTracking(bool on)
{
    for (GPU::FastViewport* v : m_viewports)
        if (v)
            v->setMouseTracking(on);
}

// Reaches the window through the master's parent widget, and does nothing when that is not an
// ImageWindowWidget.
void MultiViewport::EmitDefferedUpdate(bool longer)
{
    if (!m_viewports[0])
        return;
    if (auto* window = qobject_cast<ImageWindowWidget*>(m_viewports[0]->parentWidget()))
        window->EmitDefferedUpdate(longer);
}

// Reports the unit pivot in the split mode, whereas the timer reports the source viewport's own
// pivot.
void MultiViewport::emitViewportMoved() { emit ViewportMoved(ImagePivot()); }

void MultiViewport::emitSetBaseImage() { emit SetBaseImage(); }

} // namespace DataView
} // namespace Nuvel
