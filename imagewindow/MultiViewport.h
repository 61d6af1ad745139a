#pragma once
// The model behind an image window's views: up to two image viewports, the
// master (split index 0, the "After" view) and the slave (index 1, the
// "Before" view), and how they are arranged (single, tabbed, split by a
// divider, side by side). It answers the window's view questions as if the
// window had one view, sends view commands to the right viewport, keeps the
// other viewport showing the same image region at the same on-screen size
// (also for images of different sizes), and merges the viewports' change
// signals into its own, once per pass of the event loop.
//
// The primary viewport is the active one in the tabbed mode and the master
// otherwise. GUI thread only. The viewports are children of the window; the
// model schedules them for deletion when it goes.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "gpu/DrawTypes.h"
#include "imagewindow/ImageWindowPort.h"
#include "imagewindow/ViewportSurface.h"

#include <QFlags>
#include <QObject>
#include <QTimer>

#include <memory>

namespace Nuvel {
namespace GPU {
class FastViewport;
}
namespace DataView {

enum eSyncVpSignals { SyncBaseImage = 1, SyncZoomed = 2, SyncMoved = 4, SyncSized = 8 };
Q_DECLARE_FLAGS(SyncVpSignals, eSyncVpSignals)

class MultiViewport : public QObject {
    Q_OBJECT

public:
    typedef Detail::PointT<double> DPt;
    typedef Detail::SizeT<double> DSz;
    typedef Detail::RectT<double> DRect;

    explicit MultiViewport(QObject* parent = nullptr);
    ~MultiViewport() override;

    void SetViewport(eSplitIndex index, GPU::FastViewport* viewport);
    GPU::FastViewport* Viewport(eSplitIndex index) const;
    // The tools' view of a viewport; null where Viewport() is null.
    ViewportSurface* Surface(eSplitIndex index) const;
    GPU::FastViewport* ActiveViewport() const { return Viewport(m_active); }
    GPU::FastViewport* PrimaryViewport() const;
    eSplitIndex PrimaryIndex() const;
    eSplitIndex FindIndexByObject(const QObject* object) const;

    eSplitMode SplitMode() const { return m_mode; }
    void SetSplitMode(eSplitMode mode) { m_mode = mode; }
    eSplitDirection SplitDirection() const { return m_direction; }
    void SetSplitDirection(eSplitDirection direction) { m_direction = direction; }
    bool SplitSwapped() const { return m_swapped; }
    void SetSplitSwapped(bool swapped) { m_swapped = swapped; }
    eSplitIndex ActiveIndex() const { return m_active; }
    void SetActiveIndex(eSplitIndex index) { m_active = index; }
    eSplitIndex VisibleMasterIndex() const { return m_mode == SplitModeTabbed ? m_active : SplitIndexMaster; }
    // The master's share along the split axis of the current direction.
    double DivideFactor() const { return m_divide[m_direction == SplitTopBottom ? 1 : 0]; }
    void SetDivideFactor(double factor) { m_divide[m_direction == SplitTopBottom ? 1 : 0] = factor; }
    eSplitIndex DrivingIndex() const { return m_driving; }
    DPt UnitPivot() const { return m_unitPivot; }

    void LockSignalPropagation() { ++m_lock; }
    void UnlockSignalPropagation() { --m_lock; }
    int LockCount() const { return m_lock; }

    // View queries.
    ISize BaseImageSize() const;
    IRect BaseImageRect() const;
    DSz VirtImageSize() const;
    DRect VirtImageRect() const;
    DPt ImageScale() const;
    double ImageZoom() const;
    DPt ImagePivot() const;
    DRect ImageViewRect(bool clip) const;
    ISize size() const;
    eSplitIndex ActiveNotEmptyIndex() const;
    bool BaseImageExist() const { return ActiveNotEmptyIndex() != SplitIndexNone; }
    bool hasMouseTracking() const;

    // Coordinates. In the split mode, with flag false or when the active
    // viewport is not the primary one, viewport points are in the primary's
    // combined area.
    DPt Viewport2Image(const DPt& p, bool flag) const;
    DPt Image2Viewport(const DPt& p, bool flag) const;
    DRect Viewport2Image(const DRect& r, bool flag) const;
    DRect Image2Viewport(const DRect& r, bool flag) const;
    DPt Viewport2Active(const DPt& p, eSplitIndex index) const;
    DPt Active2Viewport(const DPt& p, eSplitIndex index) const;
    IRect vmrect(eSplitIndex index) const;
    IRect vmrect(eSplitIndex index, const ISize& own, const ISize& total) const;
    DPt CalcUnitSplitFactor(eSplitIndex index) const;
    static DPt LocalPivot2Unit(const ISize& own, const IRect& area, const DPt& local, const DPt& scale);
    DPt LocalPivot2Unit(eSplitIndex index, const DPt& local, const DPt& scale) const;
    DPt UnitPivot2Local(const ISize& own, const IRect& area, const DPt& unit, const DPt& scale) const;
    // The same for a base image of `image`, the pivot held inside it (by
    // half the area's view of it, without outer bounds).
    static DPt UnitPivot2Local(const ISize& own, const IRect& area, const ISize& image, const DPt& unit,
                               const DPt& scale);
    DPt UnitPivot2Local(eSplitIndex index, const DPt& unit, const DPt& scale) const;

    // Commands.
    void SetImagePivot(const DPt& pivot, bool onlyIfChanged);
    void SetImagePivotScale(const DPt& pivot, const DPt& scale, bool clamp);
    void SetImagePivotZoom(const DPt& pivot, double zoom, bool clamp) { SetImagePivotScale(pivot, DPt(zoom, zoom), clamp); }
    void SetImageScale(const DPt& scale, bool clamp);
    void SetImageZoom(double zoom, bool clamp) { SetImageScale(DPt(zoom, zoom), clamp); }
    void Reset();
    void Fit2Viewport(bool clamp);
    void FitRect2Viewport(const IRect& rect, bool clamp);
    void FitWidth2Viewport(bool clamp);
    void FitHeight2Viewport(bool clamp);
    void FitFilled2Viewport(bool clamp);
    // The zoom of a fit: with clamp limited to the zoom ladder and rounded to
    // 1/1000, else truncated to 1/1 000 000.
    static double FitZoom(double zoom, bool clamp);

    // Synchronisation.
    void SyncViewports(eSplitIndex index);
    void DefferedSyncViewports(eSplitIndex from, eSplitIndex to) { InternalSyncViewports(from, to, true); }
    void InternalSyncViewports(eSplitIndex from, eSplitIndex to, bool deferred);
    void SetUnitPivot(eSplitIndex index);
    void ResetUnitPivot();
    void RefreshFutureUnitPivot(eSplitIndex index, const ISize& own, const IRect& area);
    void RefreshDefferedImageTransform();
    bool SyncViewportsOnSignals(SyncVpSignals flags, QObject* sender);
    void OnSyncSyncViewportsManual();
    bool HasPendingSync() const { return m_pendingSource != SplitIndexNone; }

    void Repaint(int ms);
    void UpdateGPU();
    void setMouseTracking(bool on);
    void emitViewportMoved();
    void emitSetBaseImage();

signals:
    void SetBaseImage();
    void ImageZoomed(double zoom);
    void ViewportMoved(const DPoint& pivot);
    void ViewportSized(const ISize& size);
    void EffectSchemeChanged(int scheme);

public slots:
    void Fit2Viewport() { Fit2Viewport(false); }
    void SetImagePivot(const DPoint& pivot) { SetImagePivot(pivot, true); }
    void SetImageZoom(double zoom) { SetImageZoom(zoom, true); }
    void EmitDefferedUpdate(bool longer);
    void Repaint() { Repaint(0); }
    // A scheme of the master changed (the viewport reports none itself, so
    // the window calls this): 0 background colour, 1 transparency, 2
    // protected area, 3 mask colour, 4 marching ants.
    void OnEffectSchemeChanged(int scheme);

protected slots:
    void OnSetBaseImage();
    void OnImageZoomed(double zoom);
    void OnViewportMoved(const DPoint& pivot);
    void OnViewportSized(const ISize& size, QObject* viewport);
    void OnSyncSyncViewportsTimer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool hasImage(eSplitIndex index) const;
    DPt sizeRatio(eSplitIndex a, eSplitIndex b) const;
    void commandPivotScale(const DPt& pivot, const DPt* scale, bool flag, bool panOnly);

    eSplitMode m_mode = SplitModeSingle;
    eSplitDirection m_direction = SplitLeftRight;
    bool m_swapped = false;
    eSplitIndex m_active = SplitIndexMaster;
    eSplitIndex m_driving = SplitIndexNone;
    int m_lock = 0;
    double m_divide[2] = {0.5, 0.5};
    DPt m_unitPivot{0, 0};
    QTimer m_syncTimer;
    SyncVpSignals m_pending;
    eSplitIndex m_pendingSource = SplitIndexNone;
    GPU::FastViewport* m_viewports[2] = {nullptr, nullptr};
    std::unique_ptr<ViewportSurface> m_surfaces[2];
};

} // namespace DataView
} // namespace Nuvel

Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::DataView::SyncVpSignals)
