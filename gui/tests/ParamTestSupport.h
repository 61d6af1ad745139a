#pragma once
// Helpers of the parameter-control tests: mouse events with an explicit
// button state (QTest's mouseMove carries none), a wheel step, a skin
// installed for the length of a scope, and signal logs that keep the order
// of emissions across several signals.

#include "style/StyleManager.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace ParamTestSupport {

// The handle's centre of a slider.
inline QPoint handleCentre(QSlider* s)
{
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = option.sliderValue = s->value();
    option.singleStep = s->singleStep();
    option.pageStep = s->pageStep();
    return s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s).center();
}


inline void mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Qt::MouseButtons buttons = Qt::NoButton;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)
        buttons = button;
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)),
                      type == QEvent::MouseMove ? Qt::NoButton : button, buttons, modifiers);
    QApplication::sendEvent(w, &event);
}

inline void press(QWidget* w, QPoint pos, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    mouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, m);
}
inline void move(QWidget* w, QPoint pos, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    mouse(w, QEvent::MouseMove, pos, Qt::LeftButton, m);
}
inline void release(QWidget* w, QPoint pos, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    mouse(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, m);
}

// One notch of the wheel (120 eighths of a degree), upward.
inline void wheel(QWidget* w, QPoint pos, int notches = 1)
{
    QWheelEvent event(QPointF(pos), QPointF(w->mapToGlobal(pos)), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &event);
}

// Installs a skin ("NuvelStyle", "DarkStyle") for the scope's length.
struct SkinScope {
    explicit SkinScope(char const* name)
    {
        Nuvel::Style::StyleManager::applyStyle(Nuvel::Style::StyleManager::createStyle(QLatin1String(name)));
    }
};

// A log of emissions in their order, as "name:value".
struct Log {
    std::vector<std::string> entries;
    void add(std::string const& name, std::string const& value = std::string())
    {
        entries.push_back(value.empty() ? name : name + ":" + value);
    }
};

} // namespace ParamTestSupport
