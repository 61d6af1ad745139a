#pragma once
// A labelled integer parameter row (caption, spin box, slider) for values
// that span a wide range but are mostly set near the low end, such as brush
// sizes. GUI thread only.
//
// Mapping: with K = knee - minimum, the slider runs 0..20K. Up to the knee
// it is linear with ten positions per unit (positions 0..10K cover
// minimum..knee); beyond it each doubling of the distance from the minimum
// gets half the slider length of the previous doubling, and the last
// doubling is stretched so that the maximum sits at the slider's end
// (sboxToSlider, sliderToSbox; single-precision arithmetic, halves rounded
// upward). A knee at or below the minimum gives a linear slider with one
// position per unit. Callers give a knee inside the range.
//
// The spin box holds the value. sliderChanged(int) reports every interim
// value (always the spin box's); valueChanged(int) the settled value when
// the spin box finishes editing, the slider is released, or, with a repeat
// time of 101 ms or more, that long after the last change, and only when it
// differs from the last value reported. A disabled or signal-blocked row
// consumes an end of edit without reporting it.

#include <QFrame>
#include <QTimer>

class QLabel;
class QSlider;
class QSpinBox;
class Ui_PowerParamClass;

class PowerParam : public QFrame {
    Q_OBJECT
public:
    explicit PowerParam(QWidget* parent = nullptr);
    ~PowerParam() override;

    QSpinBox* spinBox() const;
    QSlider* sliderBox() const;
    QLabel* label() const;

    int intValue() const;
    // Minimum, maximum and knee value.
    void getRange(int& minimum, int& maximum, int& knee) const;
    int sliderToSbox(int position) const;
    int sboxToSlider(int value) const;
    QString getText() const;
    void setText(QString const& text);
    void setFont(QFont const& font);
    void setRepeatTime(int ms);
    void setRange(int minimum, int maximum, int knee);
    // Stops the repeat timer and reports the spin box's value, unchecked.
    void emitValueChanged();
    // Restarts the repeat timer (101 ms or more) and reports the spin box's
    // value as interim.
    void emitSliderChanged();

public slots:
    // Programmatic value, clamped; never emits valueChanged.
    void setValue(int value);
    void ParamBoxEndEditing();

signals:
    void sliderChanged(int value);
    void valueChanged(int value);

private slots:
    void sboxChanged(int value);
    void lineChanged(int position);

private:
    bool enabledAndFree() const { return isEnabled() && !signalsBlocked(); }
    void repeat();
    void setSliderQuietly(int position);

    Ui_PowerParamClass* m_ui;
    int m_kneeOffset = -1;
    int m_sliderMaximum = 0;
    int m_lastValue = 0;
    QTimer m_repeatTimer;
};
