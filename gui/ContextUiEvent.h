#pragma once
// An event filter that makes a small floating panel behave like a context
// dialog: Return or Enter accepts, Escape (or Ctrl+period) cancels, losing
// the activation or being hidden accepts, and, when movable, a left drag
// moves it; the frame of a menu is painted under the panel's own painting.
// The owner installs it on the panel, calls setFinished(false) each time it
// does, and connects accept(bool) (true: accepted, false: cancelled). Status
// tips are passed on to the filter's parent widget. GUI thread only.

#include <QObject>
#include <QPoint>

namespace Nuvel {
namespace GUI {

class ContextUiEvent : public QObject
{
    Q_OBJECT
public:
    explicit ContextUiEvent(QObject* parent = nullptr);
    ~ContextUiEvent() override;

    bool finished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    bool movable() const { return m_movable; }
    void setMovable(bool movable) { m_movable = movable; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void accept(bool accepted);

private:
    void finish(bool accepted);

    bool m_finished = false;
    bool m_dragging = false;
    QPoint m_lastPosition; // global
    bool m_movable = false;
};

} // namespace GUI
} // namespace Nuvel
