#include "gui/TrueSpinBox.h"

#include <QTimerEvent>

namespace Nuvel {
namespace GUI {

namespace {
constexpr int kButtonPollMs = 300;
}

TrueSpinBox::TrueSpinBox(QWidget* parent) : QSpinBox(parent)
{
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &TrueSpinBox::onValueChanged);
}

void TrueSpinBox::mousePressEvent(QMouseEvent* event)
{
    m_mouseHeld = true;
    if (m_buttonTimer)
        killTimer(m_buttonTimer);
    m_buttonTimer = startTimer(kButtonPollMs);
    QSpinBox::mousePressEvent(event);
}

void TrueSpinBox::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouseHeld = false;
    QSpinBox::mouseReleaseEvent(event);
}

void TrueSpinBox::onValueChanged(int value)
{
    if (!m_mouseHeld)
        emit ButtonReleased(value);
}

void TrueSpinBox::timerEvent(QTimerEvent* event)
{
    if (m_buttonTimer && event->timerId() == m_buttonTimer) {
        killTimer(m_buttonTimer);
        m_buttonTimer = 0;
        if (m_mouseHeld)
            m_buttonTimer = startTimer(kButtonPollMs);
        else
            emit ButtonReleased(value());
    }
    QSpinBox::timerEvent(event);
}

TrueSpinBoxDbl::TrueSpinBoxDbl(QWidget* parent) : QDoubleSpinBox(parent)
{
    connect(this, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &TrueSpinBoxDbl::onValueChanged);
}

void TrueSpinBoxDbl::mousePressEvent(QMouseEvent* event)
{
    m_mouseHeld = true;
    if (m_buttonTimer)
        killTimer(m_buttonTimer);
    m_buttonTimer = startTimer(kButtonPollMs);
    QDoubleSpinBox::mousePressEvent(event);
}

void TrueSpinBoxDbl::mouseReleaseEvent(QMouseEvent* event)
{
    m_mouseHeld = false;
    QDoubleSpinBox::mouseReleaseEvent(event);
}

void TrueSpinBoxDbl::onValueChanged(double value)
{
    if (!m_mouseHeld)
        emit ButtonReleased(value);
}

void TrueSpinBoxDbl::timerEvent(QTimerEvent* event)
{
    if (m_buttonTimer && event->timerId() == m_buttonTimer) {
        killTimer(m_buttonTimer);
        m_buttonTimer = 0;
        if (m_mouseHeld)
            m_buttonTimer = startTimer(kButtonPollMs);
        else
            emit ButtonReleased(value());
    }
    QDoubleSpinBox::timerEvent(event);
}

} // namespace GUI
} // namespace Nuvel
