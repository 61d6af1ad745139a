#pragma once
// Spin boxes that report the moment the user lets go of their arrow
// buttons: ButtonReleased follows each press-and-hold once, within 300 ms
// of the release; a change from the keyboard, the wheel or committed typing
// (no mouse button held) reports at once. GUI thread only.

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace Nuvel {
namespace GUI {

class TrueSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit TrueSpinBox(QWidget* parent = nullptr);

signals:
    void ButtonReleased(int value);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void onValueChanged(int value);

private:
    int m_buttonTimer = 0;
    bool m_mouseHeld = false;
};

class TrueSpinBoxDbl : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit TrueSpinBoxDbl(QWidget* parent = nullptr);

signals:
    void ButtonReleased(double value);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private slots:
    void onValueChanged(double value);

private:
    int m_buttonTimer = 0;
    bool m_mouseHeld = false;
};

} // namespace GUI
} // namespace Nuvel
