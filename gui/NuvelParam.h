#pragma once
// The labelled integer parameter row of the panels: a caption, a spin box
// and a NuvelSlider that always show the same value. GUI thread only.
//
// Signals: sliderChanged(int) reports every interim value at once;
// valueChanged(double), valueChanged(int) and valueChanged(QString), in
// that order, report the settled value when an edit ends: the spin box
// finishes editing, the slider is let go or has rested 500 ms after wheel
// steps, or, with a repeat time of 2 ms or more, that long after the last
// slider move (1 ms: at once). The settled value is rounded to the step
// (halves upward). Values set by program are applied with the inner
// widgets' signals blocked and never emit valueChanged. A disabled or
// signal-blocked row keeps spin box and slider in step but emits nothing.

#include "gui/SkinnedSlider.h"

#include <QFrame>
#include <QTimer>

class QLabel;
class QSpinBox;
class Ui_NuvelParamClass;

class NuvelParam : public QFrame {
    Q_OBJECT
public:
    explicit NuvelParam(QWidget* parent = nullptr);
    ~NuvelParam() override;

    QSpinBox* spinBox() const;
    NuvelSlider* sliderBox() const;
    QLabel* label() const;

    void setPrefix(QString const& prefix);
    void setSuffix(QString const& suffix);
    void setSpinBoxFixedWidth(int width);
    void setLineEditFixedWidth(int width);
    // The caption's font. setFont changes nothing in the row.
    QFont font() const;
    void setFont(QFont const& font);
    QString getText() const;
    void setText(QString const& text);
    // Milliseconds from the last slider move to the end of the edit; 0 (the
    // default) leaves the end to the slider and the spin box.
    void setRepeatTime(int ms);
    int step() const { return m_step; }

    int intValue() const;
    // The value on the double range; 0.0 without one.
    double doubleValue() const;

    // Range of spin box and slider; the value is kept, clamped. The next
    // end of an edit reports even without a change.
    void setIntRange(int min, int max);
    // setIntRange and, unless both are 0.0, the double range.
    void setRange(int min, int max, double dmin, double dmax);
    void setDoubleRange(double dmin, double dmax);

public slots:
    void setIntValue(int value);
    void setDoubleValue(double value);
    void setSteps(int step);
    // The end of an edit: rounds the spin box's value to the step, moves the
    // slider there and reports it unless it was the last value reported.
    void ParamBoxEndEditing();

signals:
    void valueChanged(double value);
    void valueChanged(int value);
    void valueChanged(QString const& value);
    void sliderChanged(int value);

private slots:
    void sliderValueChanged(int value);
    void calculateNowSignal();

private:
    bool enabledAndFree() const { return isEnabled() && !signalsBlocked(); }

    int m_step;
    int m_lastValue;
    QTimer m_repeatTimer;
    Ui_NuvelParamClass* m_ui;
};
