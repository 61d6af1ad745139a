// The image window's input: every event of the application passes the
// window's filter, which picks those of its own viewports, its navigator, its
// splitter line and the application's popups, and turns them into calls of
// the tool interfaces.
#include "imagewindow/Assistant.h"
#include "imagewindow/ImageWindowLayout.h"
#include "imagewindow/ImageWindowWidget.h"
#include "imagewindow/MultiViewport.h"
#include "imagewindow/NavigatorPanel.h"

#include "gpu/FastViewport.h"
#include "gpu/ImageScale.h"
#include "gui/MouseReleaseHook.h"
#include "gui/NVLProgressBarStyle.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabletEvent>
#include <QWheelEvent>

namespace Nuvel {
namespace DataView {

namespace {

IPoint ipt(const QPoint& p) { return IPoint(p.x(), p.y()); }

// Qt's window types are compared without the bit of value 2. Popup (0x9) and Tool (0xB) therefore
// both give 9 and match, while ToolTip (0xD) gives 0xD and Dialog (0x3) gives 1.
bool isPopupWindow(QObject* object)
{
    if (!object->isWidgetType())
        return false;
    return (static_cast<QWidget*>(object)->windowType() & 0xD) == 9;
}

// Used to find a key's bit in m_modsAdded and m_modsRemoved. NoModifier means the key is not a
// modifier and needs no such bookkeeping.
Qt::KeyboardModifier modifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_NumLock:
        return Qt::KeypadModifier;
    default:
        return Qt::NoModifier;
    }
}

// The viewport on which the last press-to-compare began, and its window.
QPointer<QWidget> g_compareViewport;
// QPointer turns null when its widget is destroyed, so a release reported late finds nothing to
// act on.
QPointer<ImageWindowWidget> g_compareWindow;

} // namespace

// Callback for the release hook. The raw pointer is only compared with g_compareWindow, not
// dereferenced, so a stale one is harmless here. The made-up left release then takes the normal
// route through eventFilter; its position of 0,0 does not matter while a comparison runs, because
// that branch looks at the button alone.
void ImageWindowWidget::mouse_release(void* window)
{
    if (!window || g_compareWindow.data() != static_cast<ImageWindowWidget*>(window) || !g_compareViewport)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), QPointF(0, 0), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    g_compareWindow->eventFilter(g_compareViewport.data(), &release);
}

void ForceRepaintCursor(QWidget* widget)
{
    // X11 shows a changed cursor only when the pointer moves or the cursor
    // is set again.
    if (widget)
        widget->setCursor(widget->cursor());
}

void ImageWindowWidget::openDividerMenu()
{
    QMenu menu(this);
    for (int n : {25, 33, 50, 66, 75}) {
        QAction* a = menu.addAction(QStringLiteral("%1%").arg(n, 0));
        // The number travels as the action's data, so the handler need not parse the label.
        a->setData(n);
    }
    connect(&menu, &QMenu::triggered, this, &ImageWindowWidget::OnMenuSplitDivider);
    menu.exec(QCursor::pos());
}

// Toggles between the two tabs, so it has to run in pairs: with master showing, the press brings
// up the slave and the release brings master back. m_tabSwitchState keeps the pairs matched.
void ImageWindowWidget::pressToCompare()
{
    const eSplitIndex other = m_layout->SplitTabbedIndex() == SplitIndexMaster ? SplitIndexSlave : SplitIndexMaster;
    m_layout->SetSplitTabbedIndex(other, true);
    if (m_multi->SplitMode() == SplitModeTabbed)
        onTabClicked(other, true);
}

// Returning true swallows the event, false lets it go on to its receiver. The order of the tests
// matters: navigator, splitter line and palette are dealt with first, then the viewports, and
// whatever is left goes to popupTracking, which only watches and does not swallow.
bool ImageWindowWidget::eventFilter(QObject* object, QEvent* event)
{
    if (!m_multi)
        return false;
    const QEvent::Type type = event->type();

    if (m_navigator && object == static_cast<QObject*>(m_navigator.data())) {
        if (type == QEvent::Hide) {
            // The GetNavigator tests keep a repeated Show or Hide from connecting or disconnecting
            // twice. Showing connects the filter before the tool, hiding disconnects the tool
            // before the filter.
            if (m_tool && m_tool->GetNavigator())
                m_tool->OnDisconnectNavigator();
            if (m_filter && m_filter->GetNavigator())
                m_filter->OnDisconnectNavigator();
        } else if (type == QEvent::Show) {
            if (m_filter && !m_filter->GetNavigator())
                m_filter->OnConnectNavigator(m_navigator);
            if (m_tool && !m_tool->GetNavigator())
                m_tool->OnConnectNavigator(m_navigator);
        }
        return false;
    }

    if (object == m_layout->SplitterLine() && m_layout->SplitterCanDrag()) {
        switch (type) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            // buttons() is the whole set held down, so a left press while another button is held
            // starts no drag.
            if (m->buttons() == Qt::LeftButton)
                m_layout->StartDragSplitter(ipt(m->pos()));
            else if (m->buttons() == Qt::RightButton)
                openDividerMenu();
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            // Release and move pass coordinates of this window, because the line itself shifts
            // during the drag. The press above passes the point within the line.
            if (m_layout->IsDraggingSplitter())
                m_layout->StopDragSplitter(ipt(mapFromGlobal(m->globalPos())));
            return true;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m_layout->IsDraggingSplitter())
                m_layout->DragSplitter(ipt(mapFromGlobal(m->globalPos())));
            return true;
        }
        case QEvent::MouseButtonDblClick:
            m_layout->SetDivideFactor(0.5);
            return true;
        default:
            return false;
        }
    }

    if (type == QEvent::ApplicationPaletteChange && NVLProgressBarStyle::usingNuvelStyle) {
        const QPalette app = QApplication::palette();
        // The window's background is kept equal to the application's Light brush. The event can
        // arrive for many objects, and this comparison makes the repeats do nothing once the
        // palette has been taken over.
        if (palette().brush(QPalette::Window) != app.brush(QPalette::Light)) {
            m_layout->TabButton(0)->setPalette(app);
            m_layout->TabButton(1)->setPalette(app);
            QPalette pal = app;
            pal.setBrush(QPalette::All, QPalette::Window, app.brush(QPalette::Light));
            setPalette(pal);
        }
        return false;
    }

    const eSplitIndex index = m_multi->FindIndexByObject(object);
    if (index == SplitIndexNone) {
        popupTracking(object, event);
        return false;
    }
    return viewportEvent(index, object, event);
}

void ImageWindowWidget::popupTracking(QObject* object, QEvent* event)
{
    if (!isVisible())
        return;
    const QEvent::Type type = event->type();
    AbstractTool* tool = currentTool();
    GPU::FastViewport* active = ActiveFastViewport();
    if ((type == QEvent::Show || type == QEvent::Hide) && isPopupWindow(object)) {
        if (type == QEvent::Show) {
            // Only the first popup hides the tool's cursor and only the last one to close restores
            // it. A menu with a submenu counts 0, 1, 2, 1, 0, and the cursor changes at the first
            // and last steps.
            if (m_popupCount++ == 0 && tool && IsToolCursorVisible(tool)) {
                tool->UpdateCursor(CursorHide);
                ForceRepaintCursor(active);
            }
        } else if (--m_popupCount <= 0) {
            m_pointerOverPopup = false;
            if (tool && IsToolCursorVisible(tool) && active &&
                active->rect().contains(active->mapFromGlobal(QCursor::pos()))) {
                // After a menu the cursor returns at once. For other popups the refresh is left
                // pending until the next Enter or press on a viewport.
                if (qobject_cast<QMenu*>(object)) {
                    tool->UpdateCursor(CursorShow);
                    ForceRepaintCursor(active);
                } else {
                    m_cursorRefreshPending = true;
                }
            }
        }
    }
    // An open popup receives the mouse moves even when the pointer is over a viewport.
    // m_pointerOverPopup, set by Enter and cleared by Leave, tells when to pass them on to the
    // tool, translated to the active viewport.
    if (m_pointerOverPopup && type == QEvent::MouseMove && isPopupWindow(object)) {
        auto* m = static_cast<QMouseEvent*>(event);
        const QPoint p = (active ? static_cast<QWidget*>(active) : this)->mapFromGlobal(m->globalPos());
        const unsigned long now = MonotonicMs();
        const TabletInfo* tablet = m_tablet->Find(m, now);
        if (!tool)
            return;
        bool handled = false;
        Qt::MouseButtons buttons = m->buttons();
        Qt::KeyboardModifiers mods = m->modifiers();
        if (!m_localActive) {
            // Added bits are reported as held although the event lacks them, removed bits as
            // released although it has them; a bit in both counts as released. With left held and
            // left in m_buttonsRemoved, the tool sees no button. A local tool gets the real state.
            buttons = (buttons | m_buttonsAdded) & ~m_buttonsRemoved;
            mods = (mods | m_modsAdded) & ~m_modsRemoved;
        }
        tool->OnMouseMove(ipt(p), buttons, mods, handled, now, tablet);
    }
}

// Handles one event of the viewport at index. While a local tool is active, it gets the event's
// own buttons and modifiers; otherwise m_tool mostly gets them corrected by the added and removed
// masks, so that its view of what is held stays consistent across a spell with a local tool.
bool ImageWindowWidget::viewportEvent(eSplitIndex index, QObject* object, QEvent* event)
{
    const unsigned long now = MonotonicMs();
    AbstractTool* tool = currentTool();
    const bool toolSupports = tool && supports(tool->SupportedViewports());
    auto maskButtons = [this](Qt::MouseButtons b) { return (b | m_buttonsAdded) & ~m_buttonsRemoved; };
    auto maskMods = [this](Qt::KeyboardModifiers m) { return (m | m_modsAdded) & ~m_modsRemoved; };
    auto* viewport = static_cast<GPU::FastViewport*>(object);

    switch (event->type()) {
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        // The sample is only stored. The mouse events look it up again with Find and hand it to
        // the tool.
        if (!m_localActive && m_tool && supports(m_tool->SupportedViewports()))
            m_tablet->Store(*static_cast<QTabletEvent*>(event), now);
        return false;

    case QEvent::Wheel: {
        // While the other tab is held up for comparison, the view must not zoom or scroll under
        // the user.
        if (m_tabSwitchState != 0)
            return true;
        GPU::FastViewport* active = ActiveFastViewport();
        if (!active)
            return false;
        auto* w = static_cast<QWheelEvent*>(event);
        const IPoint pos = ipt(w->position().toPoint());
        // The vertical axis wins; the horizontal one counts only when the vertical is zero. An
        // angle of (120, 0) gives delta 120 and Horizontal.
        const int delta = w->angleDelta().y() != 0 ? w->angleDelta().y() : w->angleDelta().x();
        const Qt::Orientation orientation = w->angleDelta().y() != 0 ? Qt::Vertical : Qt::Horizontal;
        Qt::KeyboardModifiers mods = w->modifiers();
        Qt::MouseButtons buttons = w->buttons();
        if (!m_localActive) {
            mods = maskMods(mods);
            buttons = maskButtons(buttons);
        }
        bool handled = false;
        if (toolSupports)
            tool->OnMouseWheel(pos, buttons, mods, delta, orientation, handled, now);
        if (handled)
            return true;
        const ISize img = active->View().BaseImageSize();
        if (img.width <= 0 || img.height <= 0)
            return true;
        if (mods & Qt::AltModifier) {
            const double z = active->View().ImageZoom();
            const Nuvel::ImageScale scale(z);
            // At the end of the scale the next step equals the present zoom, and there is nothing
            // to change.
            const double z2 = delta < 0 ? scale.ZoomOut().zoom() : scale.ZoomIn().zoom();
            if (z2 == z)
                return false;
            const DPt p = m_multi->Viewport2Image(DPt(pos.x, pos.y), true);
            const DPt c = m_multi->ImagePivot();
            // Moves the pivot so that the image point under the pointer stays where it is. With
            // p.x = 100, c.x = 200 and a zoom from 1 to 2, the new pivot is 100 + 100 * 1 / 2 =
            // 150; its distance from p on screen is 100 both before and after.
            m_multi->SetImagePivotZoom(DPt(p.x + (c.x - p.x) * z / z2, p.y + (c.y - p.y) * z / z2), z2, true);
        } else {
            // The step is in screen pixels and is divided by the scale, so it looks equally long
            // at every zoom: at scale 2 the pivot moves by 10 image pixels, at 0.5 by 40. Only the
            // sign of delta counts, not its size.
            const double step = delta >= 0 ? -20.0 : 20.0;
            const DPt c = m_multi->ImagePivot();
            const DPt s = m_multi->ImageScale();
            if (mods & Qt::ControlModifier)
                m_multi->SetImagePivot(DPt(c.x + step / s.x, c.y), true);
            else
                m_multi->SetImagePivot(DPt(c.x, c.y + step / s.y), true);
        }
        restartDeferred(100);
        return false;
    }

    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        bool substitute = false;
        // A left press soon after a tab switch is passed on as a double-click. With an interval of
        // 400 ms and a switch at 1000, a press at 1400 still qualifies and one at 1401 does not.
        // Zeroing the time keeps the next quick press from pairing with the same switch.
        if (m_multi->SplitMode() == SplitModeTabbed && m_autoSwitchTabs && m->buttons() == Qt::LeftButton &&
            m_tabSwitchTime + (unsigned long)QApplication::doubleClickInterval() >= now) {
            m_tabSwitchTime = 0;
            substitute = true;
        }
        if (!tool || toolSupports) {
            const IPoint pos = ipt(m->pos());
            // A press can reach a viewport for which no Enter was handled. The tool is then told
            // of the entry first, and any pending cursor refresh is made up for here.
            if (m_entered != object) {
                if (m_multi->ActiveIndex() != index)
                    m_multi->SetActiveIndex(index);
                if (m_localActive && m_localTool) {
                    m_localTool->OnEnterEvent(pos);
                } else if (m_tool) {
                    m_tool->OnEnterEvent(pos);
                    if (m_cursorRefreshPending && m_popupCount <= 0) {
                        ForceRepaintCursor(ActiveFastViewport());
                        m_cursorRefreshPending = false;
                    }
                }
                m_entered = object;
            }
            const TabletInfo* tablet = m_tablet->Find(m, now);
            bool handled = false;
            if (m_localActive && m_localTool) {
                if (substitute)
                    m_localTool->OnMouseDblClick(pos, m->buttons(), m->modifiers(), m->button(), handled, now, tablet);
                else
                    m_localTool->OnMousePress(pos, m->buttons(), m->modifiers(), m->button(), handled, now, tablet);
            } else if (m_buttonsAdded & m->button()) {
                // The tool already believes this button is down, so the real press only removes
                // the mark and is not reported a second time.
                m_buttonsAdded &= ~Qt::MouseButtons(m->button());
                return false;
            } else if (m_tool) {
                if (substitute) {
                    m_tool->OnMouseDblClick(pos, maskButtons(m->buttons()), maskMods(m->modifiers()), m->button(),
                                            handled, now, tablet);
                } else {
                    // From here until the release, Enter and Leave are withheld from m_tool, so a
                    // drag may cross the viewport's edge without being broken off.
                    if (m->button() == Qt::LeftButton)
                        m_leftDrag = true;
                    m_tool->OnMousePress(pos, maskButtons(m->buttons()), maskMods(m->modifiers()), m->button(),
                                         handled, now, tablet);
                }
            }
            if (substitute || handled)
                return true;
        }
        // A left press the tool did not use shows the other tab until the button is released.
        if (m_multi->SplitMode() == SplitModeTabbed && m_autoSwitchTabs && m->buttons() == Qt::LeftButton) {
            m_tabSwitchState = 1;
            m_tabSwitchTime = now;
            pressToCompare();
            // Told of the release even where Qt would not deliver it.
            g_compareViewport = m_multi->ActiveViewport();
            g_compareWindow = this;
            // Both globals must be set by now, since mouse_release ignores a call whose window is
            // not g_compareWindow.
            GUI::catch_mouse_release(&ImageWindowWidget::mouse_release, this);
            return true;
        }
        return false;
    }

    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m_tabSwitchState != 0) {
            // Only the left button ends the comparison; releases of other buttons are swallowed.
            // The state is 3 during the switch back and returns to 0 only after it.
            if (m->button() == Qt::LeftButton) {
                m_tabSwitchState = 3;
                pressToCompare();
                m_tabSwitchState = 0;
            }
            return true;
        }
        if (tool && !toolSupports)
            return false;
        const IPoint pos = ipt(m->pos());
        const TabletInfo* tablet = m_tablet->Find(m, now);
        bool handled = false;
        if (m_localActive && m_localTool) {
            m_localTool->OnMouseRelease(pos, m->buttons(), m->modifiers(), m->button(), handled, now, tablet);
            return handled;
        }
        // Counterpart of the press: the tool already takes this button for released, so the real
        // release just clears the mark.
        if (m_buttonsRemoved & m->button()) {
            m_buttonsRemoved &= ~Qt::MouseButtons(m->button());
            return false;
        }
        if (m_tool) {
            m_tool->OnMouseRelease(pos, maskButtons(m->buttons()), maskMods(m->modifiers()), m->button(), handled, now,
                                   tablet);
            if (m->button() == Qt::LeftButton && m_leftDrag) {
                m_leftDrag = false;
                m_cursorSavedOnLeave = false;
                if (viewport->rect().contains(m->pos())) {
                    // Setting the same blank cursor again looks idle but makes X11 show it, as in
                    // ForceRepaintCursor.
                    if (viewport->cursor().shape() == Qt::BlankCursor)
                        viewport->setCursor(Qt::BlankCursor);
                } else {
                    // The Leave withheld during the drag is delivered now that the drag has ended
                    // outside.
                    m_tool->OnLeaveEvent(pos);
                }
            }
        }
        return handled;
    }

    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (!tool || toolSupports) {
            const TabletInfo* tablet = m_tablet->Find(m, now);
            bool handled = false;
            if (tool)
                tool->OnMouseDblClick(ipt(m->pos()), m->buttons(), m->modifiers(), m->button(), handled, now, tablet);
            if (handled) {
                m_tabSwitchTime = 0;
                return true;
            }
        }
        // The state test keeps a comparison that is already running from being toggled back by the
        // double-click.
        if (m_multi->SplitMode() == SplitModeTabbed && m_autoSwitchTabs && m_tabSwitchState == 0) {
            m_tabSwitchState = 1;
            m_tabSwitchTime = now;
            pressToCompare();
            // As for a press: told of the release even where Qt would not
            // deliver it.
            g_compareViewport = m_multi->ActiveViewport();
            g_compareWindow = this;
            GUI::catch_mouse_release(&ImageWindowWidget::mouse_release, this);
            return true;
        }
        return false;
    }

    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(event);
        if (m_leftDrag) {
            if (m_cursorSavedOnLeave) {
                auto* w = static_cast<QWidget*>(object);
                // Restores the cursor saved by Leave on the first move that comes back inside. In
                // a viewport 800 wide, a last x of 805 followed by 790 triggers it; later moves
                // inside do not.
                if (!w->rect().contains(QPoint(m_lastDragPos.x, m_lastDragPos.y)) && w->rect().contains(m->pos()))
                    w->setCursor(m_savedCursor);
            }
            m_lastDragPos = ipt(m->pos());
        }
        // Focus follows the pointer, so that key events arrive at the viewport being worked on.
        if (GPU::FastViewport* active = ActiveFastViewport())
            active->setFocus(Qt::MouseFocusReason);
        const TabletInfo* tablet = m_tablet->Find(m, now);
        if (m_assistant)
            m_assistant->SetMouse(ipt(m->globalPos()));
        if (tool && !toolSupports)
            return false;
        if (!tool)
            return false;
        bool handled = false;
        if (m_localActive)
            tool->OnMouseMove(ipt(m->pos()), m->buttons(), m->modifiers(), handled, now, tablet);
        else
            tool->OnMouseMove(ipt(m->pos()), maskButtons(m->buttons()), maskMods(m->modifiers()), handled, now, tablet);
        return handled;
    }

    case QEvent::KeyPress: {
        if (m_ignoreKeys)
            return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Space) {
            if (m_localActive)
                return false;
            // While the left button is down, Space is refused unless the tool allows an internal
            // tool during its drag.
            if (m_tool && !m_tool->CanInternalToolInDragging() && (QApplication::mouseButtons() & Qt::LeftButton))
                return false;
            if (m_multi->ActiveIndex() != SplitIndexMaster && m_multi->ActiveIndex() != SplitIndexSlave)
                return false;
            // Auto-repeat is swallowed, so holding Space starts the local tool just once.
            if (k->isAutoRepeat())
                return true;
            SetLocalTool(1);
            // If left is marked as held after the change, the local tool gets a made-up press at
            // m_localStart and can begin dragging without a new physical press.
            if (m_localActive && m_localTool && (m_buttonsAdded & Qt::LeftButton)) {
                bool handled = false;
                m_localTool->OnMousePress(m_localStart, m_buttonsAdded, m_modsAdded, Qt::LeftButton, handled, now,
                                          nullptr);
            }
            return true;
        }
        bool handled = false;
        if (!m_localActive) {
            const Qt::KeyboardModifier mod = modifierOfKey(k->key());
            // The tool already counts this modifier as held, so its real press only clears the
            // mark.
            if (mod != Qt::NoModifier && (m_modsAdded & mod)) {
                m_modsAdded &= ~Qt::KeyboardModifiers(mod);
                return false;
            }
            if (m_tool && supports(m_tool->SupportedViewports()))
                m_tool->OnKeyPress(k->key(), maskMods(k->modifiers()), k->isAutoRepeat(), handled, now);
            // The filter sees a key only when the tool has not handled it; while a local tool is
            // active it gets none.
            if (!handled && m_filter && supports(m_filter->SupportedViewports()))
                m_filter->OnKeyPress(k->key(), maskMods(k->modifiers()), k->isAutoRepeat(), handled, now);
            return handled;
        }
        if (m_localTool && supports(m_localTool->SupportedViewports()))
            m_localTool->OnKeyPress(k->key(), k->modifiers(), k->isAutoRepeat(), handled, now);
        return handled;
    }

    case QEvent::KeyRelease: {
        if (m_ignoreKeys)
            return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Space) {
            // Space ends only the hand tool. Another local tool stays active when the key is
            // released.
            if (!m_localActive || m_localTool != m_handTool)
                return false;
            if (k->isAutoRepeat())
                return true;
            SetLocalTool(-1);
            return true;
        }
        bool handled = false;
        if (!m_localActive) {
            const Qt::KeyboardModifier mod = modifierOfKey(k->key());
            // As with the buttons, a modifier already reported as released is not reported again.
            if (mod != Qt::NoModifier && (m_modsRemoved & mod)) {
                m_modsRemoved &= ~Qt::KeyboardModifiers(mod);
                return false;
            }
            if (m_tool && supports(m_tool->SupportedViewports()))
                m_tool->OnKeyRelease(k->key(), maskMods(k->modifiers()), k->isAutoRepeat(), handled, now);
            if (!handled && m_filter && supports(m_filter->SupportedViewports()))
                m_filter->OnKeyRelease(k->key(), maskMods(k->modifiers()), k->isAutoRepeat(), handled, now);
            return handled;
        }
        if (m_localTool && supports(m_localTool->SupportedViewports()))
            m_localTool->OnKeyRelease(k->key(), k->modifiers(), k->isAutoRepeat(), handled, now);
        return handled;
    }

    case QEvent::Enter: {
        if (m_multi->ActiveIndex() != index)
            m_multi->SetActiveIndex(index);
        if (m_popupCount > 0)
            m_pointerOverPopup = true;
        if (GPU::FastViewport* active = ActiveFastViewport())
            active->setFocus(Qt::MouseFocusReason);
        // Already announced, for instance by a press that arrived before this event.
        if (m_entered == object)
            return false;
        const IPoint pos = CurrentMousePosition();
        if (m_localActive) {
            // Counts entries against exits while the local tool is active; a Leave followed by an
            // Enter cancels out. m_entered stays as it was, so it does not follow the pointer
            // during that time.
            ++m_localEnterBalance;
            if (m_localTool && supports(m_localTool->SupportedViewports()))
                m_localTool->OnEnterEvent(pos);
            return false;
        }
        if (m_tool && supports(m_tool->SupportedViewports()) && !m_leftDrag)
            m_tool->OnEnterEvent(pos);
        if (m_tool && m_cursorRefreshPending && m_popupCount <= 0)
            ForceRepaintCursor(ActiveFastViewport());
        m_cursorRefreshPending = false;
        m_entered = object;
        return false;
    }

    case QEvent::Leave: {
        if (m_assistant)
            m_assistant->SetMouse(IPoint(0, 0));
        if (m_popupCount > 0)
            m_pointerOverPopup = false;
        const IPoint pos = CurrentMousePosition();
        if (m_localActive) {
            --m_localEnterBalance;
            if (m_localTool && supports(m_localTool->SupportedViewports()))
                m_localTool->OnLeaveEvent(pos);
            return false;
        }
        if (m_tool && supports(m_tool->SupportedViewports())) {
            if (!m_leftDrag) {
                m_tool->OnLeaveEvent(pos);
            } else {
                // The tool is not told that the pointer left in mid-drag. The cursor is saved for
                // MouseMove to restore on return, and a release outside sends the late
                // OnLeaveEvent.
                m_savedCursor = viewport->cursor();
                m_cursorSavedOnLeave = true;
            }
        }
        // Forgetting the viewport lets the next Enter or press announce the entry again.
        m_entered = nullptr;
        return false;
    }

    case QEvent::Resize:
        // Only an idle state is raised to 1, so a resize does not set back deferred work already
        // under way.
        if (m_deferredState == 0 && BaseImageExist())
            m_deferredState = 1;
        if (m_layout->ProgressWidget() && m_layout->ProgressWidget()->isVisible())
            m_layout->RefreshProgressPosition();
        return false;

    default:
        return false;
    }
}

} // namespace DataView
} // namespace Nuvel
