#pragma once
// The widget in which the application shows an image: a frame that owns the
// split-view model (MultiViewport.h) with one or two image viewports, the
// layout that places them with rulers, scroll bars, information bar, tabs,
// splitter and progress widget (ImageWindowLayout.h), and the assistant
// (grid, guides, rulers, snapping). It attaches one current tool, one filter
// and one navigator panel, switches to a temporary local tool (the hand tool
// while Space is held, or a guide dragged from a ruler), forwards the view
// commands, keeps the scroll bars in step with the view and tells tools and
// filter once the view has settled (deferred update).
//
// Input does not come through the widget handlers: the window filters every
// event of the application (eventFilter, ImageWindowInput.cpp) and turns the
// events of its own viewports into calls of the tool interfaces.
//
// The window's own hand tool (MoveTool) is the local tool while Space is
// held; SetHandTool puts another in its place, and null turns Space off.
// GUI thread only; tools, filter and navigator are not owned.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "gpu/DrawTypes.h"
#include "gpu/ViewportScheme.h"
#include "imagewindow/AbstractTool.h"
#include "imagewindow/ImageWindowPort.h"

#include <QCursor>
#include <QFrame>
#include <QPointer>

#include <memory>

class QAction;
class QButtonGroup;
class QHBoxLayout;

namespace Nuvel {
namespace GPU {
class FastViewport;
}
namespace DataView {

class ImageWindowLayout;
class MultiViewport;
class NavigatorPanel;

// One scroll bar's settings, in hundredths of a viewport pixel.
struct ScrollBarAxis {
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    int page = 0;
    int step = 1;
};
struct ScrollBarSetup {
    ScrollBarAxis x;
    ScrollBarAxis y;
};
// The scroll bars for a view of size view showing an image of virt virtual
// pixels whose point (0, 0) lies at origin in the view, at scale; with
// outer bounds an image larger than the view may scroll half a view beyond
// its edges.
ScrollBarSetup ComputeScrollBars(const ISize& view, const Detail::SizeT<double>& virt, const DPoint& origin,
                                 const DPoint& scale, bool outerBounds);

// Makes the window system show the widget's cursor again.
void ForceRepaintCursor(QWidget* widget);

class ImageWindowWidget : public QFrame, public ImageWindow {
    Q_OBJECT

public:
    typedef Detail::PointT<double> DPt;
    typedef Detail::RectT<double> DRect;

    explicit ImageWindowWidget(QWidget* parent = nullptr);
    ~ImageWindowWidget() override;

    // ImageWindow.
    QWidget* WindowWidget() override { return this; }
    ViewSurface* Viewport(eSplitIndex index) const override;
    ViewSurface* ActiveViewport() const override;
    ViewSurface* VisibleViewport() const override;
    eSplitMode SplitMode() const override;
    eSplitDirection SplitDirection() const override;
    bool IsSplitSwapped() const override { return SplitSwapped(); }
    Assistant* GetAssistant() const override { return m_assistant.get(); }
    AbstractTool* CurrentTool() const override { return m_tool; }
    AbstractTool* LocalTool() const override { return m_localTool; }
    bool IsLocalToolActive() const override { return m_localActive; }
    int CursorCounter(int which) const override { return which ? m_localCursorCount : m_cursorCount; }
    void SetGuideTool(AbstractTool* tool) override;
    void SetLocalTool(int state) override;
    void InvalidateLayout() override;

    // Tools, filter, navigator.
    void SetTool(AbstractTool* tool) override;
    AbstractTool* Tool() const { return m_tool; }
    void SetFilter(AbstractFilter* filter) override;
    AbstractFilter* Filter() const { return m_filter; }
    // The window's own hand tool, the local tool while Space is held.
    void SetHandTool(AbstractTool* tool) { m_handTool = tool; }
    AbstractTool* HandTool() const { return m_handTool; }
    void SetNavigator(NavigatorPanel* navigator);
    // The linked navigator when it is visible, else null.
    NavigatorPanel* LinkedNavigator() const;
    Assistant* GetAssistantRW() { return m_assistant.get(); }

    bool IsToolCursorVisible(const AbstractTool* tool) const;
    void SetToolCursorVisible(bool visible, bool local);

    // Viewports and view state.
    MultiViewport* GetMultiViewport() const { return m_multi; }
    ImageWindowLayout* Layout() const { return m_layout; }
    GPU::FastViewport* MasterViewport() const;
    GPU::FastViewport* SlaveViewport() const;
    GPU::FastViewport* VisibleMasterViewport() const;
    GPU::FastViewport* ActiveFastViewport() const;
    eSplitIndex ActiveViewportIndex() const;
    bool BaseImageExist() const override;
    ISize BaseImageSize() const;
    IRect BaseImageRect() const override;
    Detail::SizeT<double> VirtImageSize() const;
    DRect VirtImageRect() const;
    DPt ImageScale() const override;
    double ImageZoom() const override;
    DPt ImagePivot() const override;
    DRect ImageViewRect(bool clip) const override;
    DPt Image2Viewport(const DPt& p, bool flag = true) const;
    DPt Viewport2Image(const DPt& p, bool flag = true) const;
    DPt Image2Viewport(const DPt& p) const override { return Image2Viewport(p, true); }
    DPt Viewport2Image(const DPt& p) const override { return Viewport2Image(p, true); }
    DRect Image2Viewport(const DRect& r, bool flag = true) const;
    DRect Viewport2Image(const DRect& r, bool flag = true) const;
    IPoint Image2Viewport(const IPoint& p, bool flag = true) const;
    IPoint Viewport2Image(const IPoint& p, bool flag = true) const;
    IRect Image2Viewport(const IRect& r, bool flag = true) const;
    IRect Viewport2Image(const IRect& r, bool flag = true) const;
    DPt Viewport2Active(const DPt& p, eSplitIndex index) const;
    DPt Active2Viewport(const DPt& p, eSplitIndex index) const;
    bool ImageLargerViewport() const;
    IPoint CurrentMousePosition() const;
    bool IsCompativeActiveForTool() const;
    bool IsCompativeActiveForFilter() const;

    // Deferred update.
    void EmitDefferedUpdate(bool longer) override;
    bool HasDefferedUpdate() const;
    int DefferedState() const { return m_deferredState; }
    int DefferedInterval() const { return m_deferredInterval; }
    bool IsDefferedTimerRunning() const { return m_deferredTimer != 0; }

    // Schemes and colours of both viewports.
    void SetSchemeTransparent(const SpecialScheme& scheme);
    void SetSchemeProtect(const SpecialScheme& scheme);
    void SetSchemeAnts(const SpecialScheme& scheme);
    void SetSchemeMaskColor(const QColor& colour);
    void SetBgrColor(const QColor& colour);
    void GetSchemeTransparent(SpecialScheme& scheme) const;
    void GetSchemeProtect(SpecialScheme& scheme) const;
    void GetSchemeAnts(SpecialScheme& scheme) const;
    QColor BgrColor() const;
    QColor SchemeMaskColor() const;

    // Split view.
    bool SplitSwapped() const;
    eSplitIndex SplitTabbedIndex() const;
    void SetSplitMode(eSplitMode mode, eSplitDirection direction);
    void SetSplitDirection(eSplitDirection direction);
    void SetSplitSwapped(bool swapped);
    void SetSplitTitles(eSplitIndex index, const QString& title);
    void SetSplitTabbedIndex(eSplitIndex index, bool notify);
    bool IsMouseAutoSwitchTabs() const { return m_autoSwitchTabs; }
    void SetMouseAutoSwitchTabs(bool on) { m_autoSwitchTabs = on; }
    bool IgnoreKeyEvents() const { return m_ignoreKeys; }
    void SetIgnoreKeyEvents(bool on) override { m_ignoreKeys = on; }

    // Layout pieces.
    QWidget* ProgressWidget() const;
    QWidget* AddonWidget() const;
    QHBoxLayout* InfoBarLayout() const;
    void SetAddonWidget(QWidget* widget);
    void SetProgressWidget(QWidget* widget, int delayMs);

    // The key and button states the current tool is kept believing in.
    Qt::KeyboardModifiers ModifiersAdded() const { return m_modsAdded; }
    Qt::KeyboardModifiers ModifiersRemoved() const { return m_modsRemoved; }
    Qt::MouseButtons ButtonsAdded() const { return m_buttonsAdded; }
    Qt::MouseButtons ButtonsRemoved() const { return m_buttonsRemoved; }
    int PopupCount() const { return m_popupCount; }
    int TabSwitchState() const { return m_tabSwitchState; }
    Tablet2MouseCache& TabletCache() { return *m_tablet; }

    bool eventFilter(QObject* object, QEvent* event) override;
    // The callback of the mouse-release catcher armed by a press-to-compare
    // (gui/MouseReleaseHook.h): a left release at (0, 0) handed to
    // eventFilter with the viewport the compare began on, so that the view
    // switches back also when Qt would not deliver the release. `window`
    // is the image window that armed it; nothing happens when it or that
    // viewport is gone.
    static void mouse_release(void* window);

signals:
    void DefferedUpdate();
    void SplitModeChanged(int mode);
    void SplitDirectionChanged(int direction);
    void SplitTabbedIndexChanged(int index);

public slots:
    void Reset();
    void FitRect2Viewport(const IRect& rect, bool clamp = true) override;
    void Fit2Viewport(bool clamp = false);
    void FitWidth2Viewport(bool clamp = false);
    void FitHeight2Viewport(bool clamp = false);
    void FitFilled2Viewport(bool clamp = false);
    void SetImagePivot(const DPoint& pivot, bool onlyIfChanged = true) override;
    void SetImageZoom(double zoom, bool clamp = true);
    void SetImagePivotZoom(const DPoint& pivot, double zoom, bool clamp = true) override;
    void SetImageScale(const DPoint& scale, bool clamp = true);
    void SetImagePivotScale(const DPoint& pivot, const DPoint& scale, bool clamp = true);
    void ShowProgressWidget();
    void onTabClicked(int index, bool notify = true);
    void OnMenuSplitDivider(QAction* action);

private slots:
    void Retranslate();
    void UpdateViewport();
    void UpdateScrolls();
    void BeginDragScrolls() { m_scrollDrag = true; }
    void EndDragScrolls();
    void NavigatorDestoryed(QObject* object);
    void ImageZoomed(double zoom);
    void ViewportMoved(const DPoint& pivot);
    void ViewportSized(const ISize& size);
    void NavigatorSized(const ISize& size);

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    AbstractTool* currentTool() const { return m_localActive ? m_localTool : m_tool; }
    bool supports(int supported) const;
    void startLocalTool(AbstractTool* tool);
    void restartDeferred(int ms);
    void pressToCompare();
    bool viewportEvent(eSplitIndex index, QObject* object, QEvent* event);
    void popupTracking(QObject* object, QEvent* event);
    void openDividerMenu();

    MultiViewport* m_multi = nullptr;
    ImageWindowLayout* m_layout = nullptr;
    AbstractTool* m_tool = nullptr;
    AbstractFilter* m_filter = nullptr;
    QPointer<NavigatorPanel> m_navigator;
    int m_popupCount = 0;
    bool m_pointerOverPopup = false;
    bool m_cursorRefreshPending = false;
    QObject* m_entered = nullptr;
    int m_cursorCount = 1;
    int m_localCursorCount = 1;
    bool m_localActive = false;
    AbstractTool* m_localTool = nullptr;
    std::unique_ptr<AbstractTool> m_ownHandTool;
    AbstractTool* m_handTool = nullptr;
    std::unique_ptr<Assistant> m_assistant;
    Qt::KeyboardModifiers m_modsAdded;
    Qt::KeyboardModifiers m_modsRemoved;
    Qt::MouseButtons m_buttonsAdded;
    Qt::MouseButtons m_buttonsRemoved;
    IPoint m_localStart;
    int m_localEnterBalance = 0;
    std::unique_ptr<Tablet2MouseCache> m_tablet;
    int m_deferredTimer = 0;
    int m_deferredInterval = 0;
    int m_deferredState = 0;
    bool m_scrollDrag = false;
    DPt m_lastScale{0, 0};
    DRect m_lastViewRect;
    GPU::FastViewport* m_lastViewport = nullptr;
    bool m_ignoreKeys = false;
    bool m_autoSwitchTabs = false;
    int m_tabSwitchState = 0;
    unsigned long m_tabSwitchTime = 0;
    bool m_leftDrag = false;
    bool m_cursorSavedOnLeave = false;
    IPoint m_lastDragPos;
    QCursor m_savedCursor;
    QButtonGroup* m_tabGroup = nullptr;
};

} // namespace DataView
} // namespace Nuvel
