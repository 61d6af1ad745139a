/*
 * Hands synthetic input straight to a widget and compares cursors. Mouse helpers funnel into
 * sendMouse, while the wheel and key helpers build their own events. Delivery goes through
 * QApplication::sendEvent, which is synchronous, so a test can check the result as soon as a
 * helper returns. No button state is kept between calls: a press with no matching releaseAt simply
 * leaves the drag open.
 */
#pragma once
// Synthetic input for the view tool tests: mouse events with the buttons
// held, double clicks and keys sent to a viewport widget, and cursor
// comparison.

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

namespace Nuvel {
namespace DataView {
namespace testing {

// Sends one mouse event to w at viewport point p.
inline void sendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}
inline void pressAt(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    // Qt counts the button just pressed among the held ones, so b is passed twice; releaseAt
    // passes none as held.
    sendMouse(w, QEvent::MouseButtonPress, p, b, b, m);
}
inline void moveTo(QWidget* w, QPoint p, Qt::MouseButtons held = Qt::LeftButton,
                   Qt::KeyboardModifiers m = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseMove, p, Qt::NoButton, held, m);
}
inline void releaseAt(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton,
                      Qt::KeyboardModifiers m = Qt::NoModifier)
{
    sendMouse(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton, m);
}
inline void doubleClickAt(QWidget* w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    // Only the double-click event is sent, without the press and release that come before it in
    // real input.
    sendMouse(w, QEvent::MouseButtonDblClick, p, b, b);
}
// The path needs at least one point, since the first is read unchecked. One point gives a press
// and a release in place, with no move.
inline void dragAlong(QWidget* w, std::initializer_list<QPoint> path, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    auto it = path.begin();
    pressAt(w, *it, Qt::LeftButton, m);
    QPoint last = *it;
    for (++it; it != path.end(); ++it) {
        moveTo(w, *it, Qt::LeftButton, m);
        last = *it;
    }
    releaseAt(w, last, Qt::LeftButton, m);
}
inline void wheelAt(QWidget* w, QPoint p, int delta, Qt::MouseButtons held = Qt::NoButton,
                    Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWheelEvent e(QPointF(p), QPointF(w->mapToGlobal(p)), QPoint(), QPoint(0, delta), held, m, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}
inline void keyDown(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent e(QEvent::KeyPress, key, m, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}
inline void keyUp(QWidget* w, Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent e(QEvent::KeyRelease, key, m, QString(), autoRepeat);
    QApplication::sendEvent(w, &e);
}

inline bool sameCursor(const QCursor& a, const QCursor& b)
{
    if (a.shape() != b.shape())
        return false;
    // All bitmap cursors share one shape value, so hot spot and pixels have to decide.
    if (a.shape() != Qt::BitmapCursor)
        return true;
    return a.hotSpot() == b.hotSpot() && a.pixmap().toImage() == b.pixmap().toImage();
}

} // namespace testing
} // namespace DataView
} // namespace Nuvel
