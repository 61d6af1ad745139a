/*
 * Turns the events that end a panel's use into the accept signal, and mouse events into moves of
 * the panel. m_finished records that an outcome was sent, so the Hide that usually follows is not
 * reported as another; a reused panel needs it reset. Only the keys handled here are consumed; for
 * other events the filter returns false and the panel still receives them.
 */
#include "gui/ContextUiEvent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace Nuvel {
namespace GUI {

ContextUiEvent::ContextUiEvent(QObject* parent)
    : QObject(parent)
{
}

ContextUiEvent::~ContextUiEvent() = default;

void ContextUiEvent::finish(bool accepted)
{
    // Set before the signal: a slot that hides the panel re-enters eventFilter with Hide while
    // emit is still running, and after Escape that would otherwise send accept(true) behind
    // accept(false).
    m_finished = true;
    emit accept(accepted);
}

bool ContextUiEvent::eventFilter(QObject* watched, QEvent* event)
{
    // Null when the watched object is not a widget; the cases that use it test for that.
    QWidget* widget = qobject_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::StatusTip: {
        // Passed on, non-spontaneously; never back to the object it came
        // from, which would pass it on again without end.
        QObject* owner = parent();
        if (owner && owner != watched && owner->isWidgetType())
            QCoreApplication::sendEvent(owner, event);
        return false;
    }
    case QEvent::WindowDeactivate: {
        if (!widget || !widget->isVisible())
            return false;
        // Not when the deactivation comes from a popup of the panel itself.
        QWidget* popup = QApplication::activePopupWidget();
        if (popup && popup->nativeParentWidget() == widget)
            return false;
        finish(true);
        return false;
    }
    case QEvent::Hide:
        if (!m_finished)
            finish(true);
        return false;
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_movable && mouse->button() == Qt::LeftButton) {
            m_dragging = true;
            // Global coordinates are used because local ones shift as the panel moves under the
            // pointer.
            m_lastPosition = mouse->globalPos();
        }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_movable && mouse->button() == Qt::LeftButton)
            m_dragging = false;
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (m_movable && m_dragging && widget) {
            const QPoint now = mouse->globalPos();
            // Moves by the step since the last event: from (100, 100) to (107, 98) shifts the
            // panel by (7, -2).
            widget->move(widget->pos() + (now - m_lastPosition));
            m_lastPosition = now;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers();
        // On macOS Qt reports the Command key as ControlModifier, so there this is Command+period.
        if (key->key() == Qt::Key_Period && modifiers == Qt::ControlModifier) {
            finish(false);
            return true;
        }
        const bool plain = modifiers == Qt::NoModifier;
        // Enter on the keypad carries KeypadModifier and so fails the plain test; the second
        // condition admits it, even with Shift held, while Shift+Return passes through.
        if ((plain && (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) ||
            (key->key() == Qt::Key_Enter && (modifiers & Qt::KeypadModifier))) {
            finish(key->key() != Qt::Key_Escape);
            return true;
        }
        return false;
    }
    case QEvent::Paint:
        if (widget) {
            QStyleOptionFrame frame;
            frame.initFrom(widget);
            // Painting on a widget is allowed only during its paint event, and the filter runs
            // inside it. The painter ends with this block, before the panel opens its own.
            QPainter painter(widget);
            QApplication::style()->drawPrimitive(QStyle::PE_FrameMenu, &frame, &painter, widget);
        }
        return false;
    default:
        return false;
    }
}

} // namespace GUI
} // namespace Nuvel
