#pragma once
// The generic parameter rows of the widget set: a caption, a spin box that
// holds the value, and a GeneralSlider under them that shows the value
// through a scale (ParamScales.h), linear or non-linear around a middle
// value. Param holds an int, ParamDbl a double with 0 to 16 decimals.
// GUI thread only.
//
// Signals:
// - valueChanged: every change (a slider move, a spin box change that
//   moves the slider; a spin box change that maps to the slider's current
//   position sends nothing);
// - finalizedValue: the end of an edit (slider released, a slider step
//   from keys or the wheel, spin box editing finished, an arrow button of
//   the spin box let go). It always carries the value after the change: the
//   slider's end of edit reaches the row through a queued connection, after
//   the row has followed the slider;
// - defferedValueChanged (when switched on): while the slider is dragged at
//   most once per 4 ticks of a 32 ms timer, after the value has rested that
//   long; at once for a spin box change or the end of a spin box edit.
//
// The slider's range is 0..WorkingWidth() - 1 and is corrected after every
// resize of the row (queued resized()), so the first layout positions it.

#include "gui/GeneralSlider.h"
#include "gui/ParamScales.h"
#include "gui/TrueSpinBox.h"

#include <QWidget>

class QLabel;

namespace Nuvel {
namespace GUI {

class Param : public QWidget {
    Q_OBJECT
public:
    using DrawingScaleBase = ParamScale;

    explicit Param(QWidget* parent = nullptr);
    ~Param() override;

    int value() const;
    int minimum() const;
    int maximum() const;
    void setValue(int value);
    void setText(QString const& text);
    // A linear scale over the range, or a non-linear one around `middle`;
    // then the spin box's range (which clamps the value).
    void setRange(int minimum, int maximum);
    void setRange(int minimum, int maximum, int middle);
    // Passed on to the slider's gradient.
    void setColors(QColor const* colours, int count);
    void set3Colors(QColor c0, QColor c1, QColor c2);
    void set2Colors(QColor c0, QColor c1);
    void setColor(QColor colour);

    bool usedDefferedValueChanged() const { return m_defferedOn; }
    void setUsedDefferedValueChanged(bool on) { m_defferedOn = on; }
    // True while the mouse button is held on the slider.
    bool Captured() const;
    void startDefferedTimer();
    void stopDefferedTimer();

    TrueSpinBox* spinBox() const { return m_spinBox; }
    GeneralSlider* slider() const { return m_slider; }
    QLabel* label() const { return m_label; }
    DrawingScaleBase const& scale() const { return *m_scale; }

signals:
    void valueChanged(int value);
    void finalizedValue(int value);
    void defferedValueChanged(int value);
    void resized();

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnSliderChanged(int position);
    void OnSliderFinalized(int position);
    void OnSpinBoxChanged(int value);
    void OnSpinBoxEditingFinished();
    void OnResized();

private:
    void installScale(DrawingScaleBase* scale, int minimum, int maximum);
    void placeSlider();

    QLabel* m_label;
    TrueSpinBox* m_spinBox;
    GeneralSlider* m_slider;
    int m_defferedTimer = 0;
    int m_tickCount = 0;
    int m_lastDeffered = -777777;
    bool m_defferedOn = false;
    DrawingScaleBase* m_scale;
};

class ParamDbl : public QWidget {
    Q_OBJECT
public:
    using DrawingScaleBase = ParamDblScale;

    explicit ParamDbl(QWidget* parent = nullptr);
    ~ParamDbl() override;

    double value() const;
    double minimum() const;
    double maximum() const;
    void setValue(double value);
    void setText(QString const& text);
    void setRange(double minimum, double maximum);
    void setRange(double minimum, double maximum, double middle);
    // Decimals clamped to 0..16; the single step becomes 10^-decimals.
    void setPrecision(int decimals);
    void setColors(QColor const* colours, int count);
    void set3Colors(QColor c0, QColor c1, QColor c2);
    void set2Colors(QColor c0, QColor c1);
    void setColor(QColor colour);

    bool usedDefferedValueChanged() const { return m_defferedOn; }
    void setUsedDefferedValueChanged(bool on) { m_defferedOn = on; }
    bool Captured() const;
    void startDefferedTimer();
    void stopDefferedTimer();

    TrueSpinBoxDbl* spinBox() const { return m_spinBox; }
    GeneralSlider* slider() const { return m_slider; }
    QLabel* label() const { return m_label; }
    DrawingScaleBase const& scale() const { return *m_scale; }

signals:
    void valueChanged(double value);
    void finalizedValue(double value);
    void defferedValueChanged(double value);
    void resized();

protected:
    void timerEvent(QTimerEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void OnSliderChanged(int position);
    void OnSliderFinalized(int position);
    void OnSpinBoxChanged(double value);
    void OnSpinBoxEditingFinished();
    void OnResized();

private:
    void installScale(DrawingScaleBase* scale, double minimum, double maximum);
    void placeSlider();

    QLabel* m_label;
    TrueSpinBoxDbl* m_spinBox;
    GeneralSlider* m_slider;
    int m_defferedTimer = 0;
    int m_tickCount = 0;
    double m_lastDeffered = -777777.0;
    bool m_defferedOn = false;
    DrawingScaleBase* m_scale;
};

} // namespace GUI
} // namespace Nuvel
