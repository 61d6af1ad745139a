/*
 * Supplies the shared behaviour of the tools and filters over an image window, and matches tablet
 * samples to mouse events. A connected tool keeps its window and asks that window's assistant for
 * snap shifts. The caught axes and the wheel nudge stay in the tool between calls, so a drag
 * resets them with BeginSnapping, calls SnapToGuides as it moves and takes the highlight away with
 * EndSnapping. The tablet cache works apart from this: Store fills one slot per kind of event, and
 * Find looks the sample up when the mouse event arrives.
 */
#include "imagewindow/AbstractTool.h"

#include "imagewindow/Assistant.h"

#include <QMouseEvent>
#include <QTabletEvent>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Nuvel {

TabletInfo TabletInfo::FromEvent(const QTabletEvent& event)
{
    TabletInfo info;
    info.z = event.z();
    info.pressure = float(event.pressure());
    info.tangentialPressure = float(event.tangentialPressure());
    info.xTilt = event.xTilt();
    info.yTilt = event.yTilt();
    info.rotation = float(event.rotation());
    info.device = int32_t(event.deviceType());
    info.pointerType = int32_t(event.pointerType());
    return info;
}

namespace DataView {

unsigned long MonotonicMs()
{
    using namespace std::chrono;
    return (unsigned long)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// ---- AbstractTool

void AbstractTool::OnConnectImageWindow(ImageWindow* window)
{
    // The master viewport's cursor is remembered here and restored in OnDisconnectImageWindow, so
    // an override of either should still call the base to keep the pair balanced.
    m_window = window;
    if (window)
        if (ViewSurface* master = window->Viewport(SplitIndexMaster))
            master->RememberCursor();
}

void AbstractTool::OnDisconnectImageWindow()
{
    if (m_window)
        if (ViewSurface* master = m_window->Viewport(SplitIndexMaster))
            master->RestoreCursor();
    // Cleared last, because restoring the cursor still needs the window.
    m_window = nullptr;
}

bool AbstractTool::IsToolCursorVisible() const
{
    if (!m_window)
        return false;
    // The window's current tool needs both cursor counters at 1 or more; an active local tool
    // needs just counter 0.
    if (m_window->CurrentTool() == this)
        return m_window->CursorCounter(0) >= 1 && m_window->CursorCounter(1) >= 1;
    if (m_window->LocalTool() == this && m_window->IsLocalToolActive())
        return m_window->CursorCounter(0) >= 1;
    return false;
}

ViewSurface* AbstractTool::ImageWindowMasterViewport() const
{
    return m_window ? m_window->Viewport(SplitIndexMaster) : nullptr;
}

ViewSurface* AbstractTool::ImageWindowActiveViewport() const
{
    return m_window ? m_window->ActiveViewport() : nullptr;
}

ViewSurface* AbstractTool::NavigatorViewport() const
{
    return m_navigator ? m_navigator->NavigatorView() : nullptr;
}

bool AbstractTool::CanSnap() const
{
    if (!m_window || !m_window->GetAssistant())
        return false;
    return m_window->GetAssistant()->CanSnap(GetSnapMode(), m_window->Viewport(SplitIndexMaster));
}

// Works on the axes caught by the last SnapToGuides call, so it changes nothing while neither axis
// is snapped. With both caught, alternate chooses x and its absence y; with one caught, that axis
// moves whatever alternate says.
void AbstractTool::CreateSnapShift(int delta, bool alternate)
{
    // Dividing by a double keeps partial notches: a delta of 60 nudges by 0.5.
    const double step = delta / 120.0;
    const bool snappedX = m_snapAxes.x != 0, snappedY = m_snapAxes.y != 0;
    if (snappedY && (!alternate || !snappedX))
        m_snapShift.y = std::clamp(m_snapShift.y + step, -5.0, 5.0);
    if (snappedX && (!snappedY || alternate))
        m_snapShift.x = std::clamp(m_snapShift.x + step, -5.0, 5.0);
}

// Callers must have checked the window and its assistant, which are used here without a test.
SnapModes AbstractTool::combinedMode() const
{
    // Target kinds count when both tool and assistant allow them, while 0x380 (SnapCentres,
    // SnapNoX, SnapNoY) lets the tool alone decide those three. A tool mode of 0xF with an
    // assistant mode of 0x5 gives 0x5.
    return GetSnapMode() & (m_window->GetAssistant()->GetSnapMode() | SnapModes(0x380));
}

AbstractTool::DPt AbstractTool::applyShift(const DPt& shift)
{
    // The assistant has just written 1 or 0 per axis into m_snapAxes, so the product keeps the
    // nudge of a caught axis and wipes that of a released one. With a shift of 3 and a nudge of 2,
    // a caught axis moves by 1.
    m_snapShift.x *= m_snapAxes.x;
    m_snapShift.y *= m_snapAxes.y;
    return DPt(shift.x - m_snapShift.x, shift.y - m_snapShift.y);
}

AbstractTool::DPt AbstractTool::SnapToGuides(const DPt& point)
{
    if (!m_window || !m_window->GetAssistant())
        return DPt(0, 0);
    return applyShift(m_window->GetAssistant()->SnapToGuides(point, m_snapAxes, combinedMode()));
}

AbstractTool::DPt AbstractTool::SnapToGuides(const Detail::RectT<double>& rect)
{
    if (!m_window || !m_window->GetAssistant())
        return DPt(0, 0);
    return applyShift(m_window->GetAssistant()->SnapToGuides(rect, m_snapAxes, combinedMode()));
}

AbstractTool::DPt AbstractTool::SnapToGuides(const std::vector<DPt>& points)
{
    if (!m_window || !m_window->GetAssistant())
        return DPt(0, 0);
    return applyShift(m_window->GetAssistant()->SnapToGuides(points, m_snapAxes, combinedMode()));
}

void AbstractTool::EndSnapping()
{
    if (m_window && m_window->GetAssistant())
        m_window->GetAssistant()->HideSnapHighlight();
}

void AbstractTool::SetSnapPoints(const std::vector<DPt>& points)
{
    if (m_window && m_window->GetAssistant())
        m_window->GetAssistant()->SetSnapPoints(points);
}

void ToolDragPosition(AbstractTool& tool, const Detail::PointT<int>& pos, Qt::KeyboardModifiers modifiers,
                      Detail::PointT<double>& image, Detail::PointT<double>& screen)
{
    const DPoint raw(pos.x, pos.y);
    ViewSurface* vp = tool.ImageWindowMasterViewport();
    // Both outputs are set before the viewport test, so they hold the pointer even on the early
    // return.
    image = screen = raw;
    if (!vp)
        return;
    image = vp->Viewport2Image(raw);
    if (modifiers & Qt::ShiftModifier) {
        // trunc rounds toward zero, so 47 becomes 40 and -47 becomes -40. Shift is tested first
        // and wins when Control is held too.
        image = DPoint(std::trunc(image.x / 10.0) * 10.0, std::trunc(image.y / 10.0) * 10.0);
        screen = vp->Image2Viewport(image);
    } else if (modifiers & Qt::ControlModifier) {
        // This branch exists to bypass snapping: image and screen already describe the bare
        // pointer.
        screen = raw;
    } else if (tool.CanSnap()) {
        const DPoint shift = tool.SnapToGuides(image);
        image = DPoint(image.x + shift.x, image.y + shift.y);
        // Computed back from the shifted image point, so that the drawn position agrees with the
        // snapped one.
        screen = vp->Image2Viewport(image);
    }
}

// ---- AbstractFilter

void AbstractFilter::OnConnectImageWindow(ImageWindow* window)
{
    m_window = window;
    if (window)
        if (ViewSurface* master = window->Viewport(SplitIndexMaster))
            master->RememberCursor();
}

void AbstractFilter::OnDisconnectImageWindow()
{
    if (m_window)
        if (ViewSurface* master = m_window->Viewport(SplitIndexMaster))
            master->RestoreCursor();
    m_window = nullptr;
}

ViewSurface* AbstractFilter::ImageWindowViewport() const
{
    return m_window ? m_window->Viewport(SplitIndexMaster) : nullptr;
}

ViewSurface* AbstractFilter::NavigatorViewport() const
{
    return m_navigator ? m_navigator->NavigatorView() : nullptr;
}

// ---- Tablet2MouseCache

void Tablet2MouseCache::Store(int type, const TabletInfo& info, unsigned long now)
{
    // Any type other than press or release lands in the move slot. A new sample replaces the
    // slot's old one, used or not.
    const int i = type == QEvent::TabletPress ? SlotPress : type == QEvent::TabletRelease ? SlotRelease : SlotMove;
    m_slots[i].time = now;
    m_slots[i].state = StateFresh;
    m_slots[i].info = info;
}

void Tablet2MouseCache::Store(const QTabletEvent& event, unsigned long now)
{
    Store(event.type(), TabletInfo::FromEvent(event), now);
}

const TabletInfo* Tablet2MouseCache::Find(const QMouseEvent* event, unsigned long now)
{
    if (!event)
        return nullptr;
    return Find(event->type(), event->button(), event->buttons(), now);
}

// The returned pointer refers to a slot of the cache, so its contents change with the next Store
// of that kind.
const TabletInfo* Tablet2MouseCache::Find(int type, Qt::MouseButton button, Qt::MouseButtons buttons,
                                          unsigned long now)
{
    // The press sample must already have been handed out, and its state is left alone. A press
    // stored at 1000 serves a double click up to 1059.
    if (type == QEvent::MouseButtonDblClick) {
        const Slot& press = m_slots[SlotPress];
        if (press.state == StateUsed && press.time + 60 > now)
            return &press.info;
        return nullptr;
    }
    const int i = type == QEvent::MouseButtonPress ? SlotPress
                  : type == QEvent::MouseButtonRelease ? SlotRelease
                                                        : SlotMove;
    Slot& slot = m_slots[i];
    // A sample stored at 1000 can be claimed up to 1149, and once: a second mouse move without a
    // new tablet move gets null.
    if (slot.state == StateFresh && slot.time + 150 > now) {
        slot.state = StateUsed;
        if (i == SlotRelease)
            m_pressedButtons &= ~uint32_t(button);
        else if (i == SlotPress)
            m_pressedButtons = uint32_t(buttons);
        return &slot.info;
    }
    // A release without a fresh sample of its own still gets one if its button was recorded at a
    // matched press. It takes the newer of the press and move samples, whatever their age or
    // state, and the move sample on a tie. Clearing the bit stops a repeated release from matching
    // again.
    if (i == SlotRelease && (m_pressedButtons & uint32_t(button))) {
        m_pressedButtons &= ~uint32_t(button);
        return m_slots[SlotPress].time > m_slots[SlotMove].time ? &m_slots[SlotPress].info
                                                                 : &m_slots[SlotMove].info;
    }
    return nullptr;
}

} // namespace DataView
} // namespace Nuvel
