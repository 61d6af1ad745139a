#pragma once
// The interfaces of everything that reacts to input over an image window:
// tools (pointer, wheel, keys, cursor, snapping) and filters (view and keys
// only), the tablet sample handed to pointer handlers, and the cache that
// pairs tablet samples with the mouse events Qt synthesises from them.
//
// Handlers receive positions in pixels of the viewport widget that got the
// event, times in milliseconds of MonotonicMs(), and a handled flag that is
// false on entry; a handler sets it to consume the event. A tool is
// connected to at most one window at a time and owned by its creator, who
// detaches it before destroying it. GUI thread only.

#include "base/Point.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "gpu/DrawTypes.h"
#include "imagewindow/ImageWindowPort.h"

#include <QFlags>
#include <Qt>

#include <cstdint>
#include <vector>

class QMouseEvent;
class QTabletEvent;

namespace Nuvel {

// One tablet sample.
struct TabletInfo {
    int32_t z = 0;
    float pressure = 0.0f;           // 0..1
    float tangentialPressure = 0.0f; // barrel wheel
    int32_t xTilt = 0;               // degrees
    int32_t yTilt = 0;               // degrees
    float rotation = 0.0f;           // degrees
    int32_t device = 0;              // QTabletEvent::TabletDevice
    int32_t pointerType = 0;         // QTabletEvent::PointerType

    static TabletInfo FromEvent(const QTabletEvent& event);
};

namespace DataView {

// Milliseconds of a clock that never goes backwards (not the wall clock,
// which may jump); the time base of every tool handler and of the tablet
// cache.
unsigned long MonotonicMs();

enum eCursorUpdateMode {
    CursorRefresh = 0, // set the tool's cursor when IsToolCursorVisible()
    CursorShow = 1,    // the tool's cursor becomes visible again
    CursorHide = 2,    // the tool gives up the cursor (plain arrow)
};

// Snap targets; see Assistant::SnapToGuides.
enum eSnapMode {
    SnapImage = 0x1,
    SnapGrid = 0x2,
    SnapSelection = 0x4,
    SnapGuides = 0x8,
    SnapLayers = 0x20,
    SnapPoints = 0x40,
    SnapCentres = 0x80,
    SnapNoX = 0x100,
    SnapNoY = 0x200,
};
Q_DECLARE_FLAGS(SnapModes, eSnapMode)


class AbstractTool {
public:
    typedef Detail::PointT<int> IPt;
    typedef Detail::PointT<double> DPt;

    AbstractTool() = default;
    AbstractTool(const AbstractTool&) = delete;
    AbstractTool& operator=(const AbstractTool&) = delete;
    virtual ~AbstractTool() = default;

    virtual void OnConnectImageWindow(ImageWindow* window);
    virtual void OnDisconnectImageWindow();
    virtual void OnConnectNavigator(Navigator* navigator) { m_navigator = navigator; }
    virtual void OnDisconnectNavigator() { m_navigator = nullptr; }
    // Bit 0 the master viewport, bit 1 the slave.
    virtual int SupportedViewports() const { return 1; }
    // Whether Space may switch to the local hand tool during a left drag.
    virtual bool CanInternalToolInDragging() const { return false; }
    virtual void UpdateCursor(eCursorUpdateMode mode) = 0;
    virtual void OnSplitModeChanged(eSplitMode) {}
    virtual void OnSplitTabbedIndexChanged(eSplitIndex) {}
    virtual void OnViewportDefferedUpdate() {}
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const DPoint&) {}
    virtual void OnViewportSize(const ISize&) {}
    virtual void OnNavigatorSize(const ISize&) {}
    virtual void OnEnterEvent(const IPt&) { UpdateCursor(CursorRefresh); }
    virtual void OnLeaveEvent(const IPt&) { UpdateCursor(CursorHide); }
    virtual void OnMousePress(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool&,
                              unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseRelease(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool&,
                                unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseDblClick(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, Qt::MouseButton, bool&,
                                 unsigned long, const TabletInfo*)
    {
    }
    virtual void OnMouseMove(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, bool&, unsigned long,
                             const TabletInfo*)
    {
    }
    // delta: 120 per notch.
    virtual void OnMouseWheel(const IPt&, Qt::MouseButtons, Qt::KeyboardModifiers, int, Qt::Orientation, bool&,
                              unsigned long)
    {
    }
    virtual void OnKeyPress(unsigned int, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned int, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    // False without a window; else whether the window's assistant has a
    // target for GetSnapMode() in the master viewport.
    virtual bool CanSnap() const;
    // Targets this tool snaps to: image edges, grid, selection, guides.
    virtual SnapModes GetSnapMode() const { return SnapModes(0xF); }

    ImageWindow* Window() const { return m_window; }
    Navigator* GetNavigator() const { return m_navigator; }
    bool IsToolCursorVisible() const;
    ViewSurface* ImageWindowMasterViewport() const;
    ViewSurface* ImageWindowActiveViewport() const;
    ViewSurface* NavigatorViewport() const;

    void ResetSnapShift() { beginSnapping(); }
    void BeginSnapping() { beginSnapping(); }
    // The wheel nudges the snapped position away from the caught target by
    // delta / 120 image pixels, at most 5 either way: y when y snapped and
    // not alternate (or x did not snap), x when x snapped and alternate (or
    // y did not snap).
    void CreateSnapShift(int delta, bool alternate);
    // The shift that moves the shape onto the nearest target within reach,
    // minus the wheel nudge; (0, 0) without a window.
    DPt SnapToGuides(const DPt& point);
    DPt SnapToGuides(const Detail::RectT<double>& rect);
    DPt SnapToGuides(const std::vector<DPt>& points);
    void EndSnapping();
    void SetSnapPoints(const std::vector<DPt>& points);

    DPt SnapShift() const { return m_snapShift; }
    IPt SnapAxes() const { return m_snapAxes; }

private:
    void beginSnapping()
    {
        m_snapShift = DPt(0, 0);
        m_snapAxes = IPt(0, 0);
    }
    SnapModes combinedMode() const;
    DPt applyShift(const DPt& shift);

    Navigator* m_navigator = nullptr;
    ImageWindow* m_window = nullptr;
    DPt m_snapShift{0, 0};
    IPt m_snapAxes{0, 0};
};

// Where a dragging view tool puts its point, from a pointer position in
// master viewport pixels: with Shift the image point under the pointer with
// each coordinate truncated to a multiple of 10; with Control the pointer
// itself; else snapped when the tool can snap; else the pointer. image gets
// the image point, screen its viewport point. Both are the pointer without
// a master viewport.
void ToolDragPosition(AbstractTool& tool, const Detail::PointT<int>& pos, Qt::KeyboardModifiers modifiers,
                      Detail::PointT<double>& image, Detail::PointT<double>& screen);

class AbstractFilter {
public:
    AbstractFilter() = default;
    AbstractFilter(const AbstractFilter&) = delete;
    AbstractFilter& operator=(const AbstractFilter&) = delete;
    virtual ~AbstractFilter() = default;

    virtual void OnConnectImageWindow(ImageWindow* window);
    virtual void OnDisconnectImageWindow();
    virtual void OnConnectNavigator(Navigator* navigator) { m_navigator = navigator; }
    virtual void OnDisconnectNavigator() { m_navigator = nullptr; }
    virtual int SupportedViewports() const { return 1; }
    virtual void OnSplitModeChanged(eSplitMode) {}
    virtual void OnSplitTabbedIndexChanged(eSplitIndex) {}
    virtual void OnViewportDefferedUpdate() {}
    virtual void OnImageZoom(double) {}
    virtual void OnViewportMove(const DPoint&) {}
    virtual void OnViewportSize(const ISize&) {}
    virtual void OnNavigatorSize(const ISize&) {}
    virtual void OnKeyPress(unsigned int, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}
    virtual void OnKeyRelease(unsigned int, Qt::KeyboardModifiers, bool, bool&, unsigned long) {}

    ImageWindow* Window() const { return m_window; }
    Navigator* GetNavigator() const { return m_navigator; }
    ViewSurface* ImageWindowViewport() const;
    ViewSurface* NavigatorViewport() const;

private:
    Navigator* m_navigator = nullptr;
    ImageWindow* m_window = nullptr;
};

// Pairs tablet samples with the mouse events synthesised from them. The
// window stores a sample for each tablet move, press and release; Find
// hands each fresh sample out once to the matching mouse event younger than
// 150 ms (a double click reuses the used press sample within 60 ms).
class Tablet2MouseCache {
public:
    enum { SlotMove = 0, SlotPress = 1, SlotRelease = 2 };
    enum { StateEmpty = 0, StateFresh = 1, StateUsed = 2 };
    struct Slot {
        uint64_t time = 0;
        uint32_t state = StateEmpty;
        TabletInfo info;
    };

    // type: QEvent::TabletPress, TabletRelease or TabletMove.
    void Store(int type, const TabletInfo& info, unsigned long now);
    void Store(const QTabletEvent& event, unsigned long now);
    const TabletInfo* Find(const QMouseEvent* event, unsigned long now);
    // The same with the event's fields: type is the QEvent type.
    const TabletInfo* Find(int type, Qt::MouseButton button, Qt::MouseButtons buttons, unsigned long now);

    const Slot& slot(int i) const { return m_slots[i]; }
    uint32_t PressedButtons() const { return m_pressedButtons; }

private:
    Slot m_slots[3];
    uint32_t m_pressedButtons = 0;
};

} // namespace DataView
} // namespace Nuvel

Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::DataView::SnapModes)
