/*
 * Keeps a spin box and a slider showing one integer, with the spin box as its holder. A slider
 * move passes through lineChanged and sliderToSbox into the box, a box edit through sboxChanged
 * and sboxToSlider to the slider, and each direction blocks the signals of the control it writes
 * so that the two do not answer each other. Finished edits, slider releases and the repeat timer
 * meet in ParamBoxEndEditing, which uses m_lastValue to report a settled value once.
 */
#include "gui/PowerParam.h"

#include "gui/ParamMath.h"
#include "gui/ParamRowForm.h"

#include <QBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <climits>

class Ui_PowerParamClass : public ParamRowForm<QSlider> {
public:
    void setupUi(QFrame* frame)
    {
        ParamRowForm::setupUi(frame, QStringLiteral("PowerParamClass"), QStringLiteral("PowerParam"), 0);
    }
};

PowerParam::PowerParam(QWidget* parent) : QFrame(parent), m_ui(new Ui_PowerParamClass)
{
    m_ui->setupUi(this);
    QSpinBox* box = m_ui->ParamBox;
    QSlider* slider = m_ui->ParamSlider;
    // An offset of zero or less selects the linear mapping, so this must be set before
    // sboxToSlider runs below.
    m_kneeOffset = -1;
    m_sliderMaximum = box->maximum() - box->minimum();
    m_lastValue = box->value();
    slider->setRange(0, m_sliderMaximum);
    // Set before the signals are connected, so building the row does not run lineChanged.
    slider->setValue(sboxToSlider(box->value()));
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &PowerParam::sboxChanged);
    connect(slider, &QSlider::valueChanged, this, &PowerParam::lineChanged);
    connect(box, &QSpinBox::editingFinished, this, &PowerParam::ParamBoxEndEditing);
    connect(slider, &QSlider::sliderReleased, this, &PowerParam::ParamBoxEndEditing);
    // With an interval below 101 repeat() never starts the timer, so repeating is off until
    // setRepeatTime.
    m_repeatTimer.setInterval(0);
    m_repeatTimer.setSingleShot(true);
    connect(&m_repeatTimer, &QTimer::timeout, this, &PowerParam::ParamBoxEndEditing);
}

PowerParam::~PowerParam()
{
    // Closing the frame takes the focus from the spin box, which would end
    // an edit on a row that is half destroyed.
    m_ui->ParamBox->disconnect(this);
    m_ui->ParamSlider->disconnect(this);
    delete m_ui;
}

QSpinBox* PowerParam::spinBox() const { return m_ui->ParamBox; }

QSlider* PowerParam::sliderBox() const { return m_ui->ParamSlider; }

QLabel* PowerParam::label() const { return m_ui->label; }

int PowerParam::intValue() const { return m_ui->ParamBox->value(); }

void PowerParam::getRange(int& minimum, int& maximum, int& knee) const
{
    minimum = m_ui->ParamBox->minimum();
    maximum = m_ui->ParamBox->maximum();
    knee = m_kneeOffset + minimum;
}

// Works on the distance d from the minimum. With minimum 0, knee 10 and maximum 100, d = 40 ends
// the loop at top 40, sum 17.5 and piece 2.5, which gives position 175.
int PowerParam::sboxToSlider(int value) const
{
    int const min = m_ui->ParamBox->minimum();
    int const K = m_kneeOffset;
    // Subtracted as floats because the integer difference of a very wide range could overflow.
    float const R = float(m_ui->ParamBox->maximum()) - float(min);
    int const d = value - min;
    if (K <= 0)
        return d;
    if (d <= K)
        return 10 * d;
    // Find the doubling (top / 2, top] that holds d; it covers
    // [sum - piece, sum] of the slider in value units.
    float top = float(K), sum = float(K), piece = float(K);
    do {
        top = 2 * top;
        piece = piece / 2;
        sum = sum + piece;
    } while (float(d) > top);
    float const low = sum - piece;
    float const half = top / 2;
    // With K = 10 and R = 100, d = 100 stops at top 160 and low 18.75. Setting sum to 20 and top
    // to 100 puts the maximum exactly at position 200, which is 20K.
    if (top >= R) {
        // The last doubling ends at the maximum and at the slider's end.
        sum = 2.0f * float(K);
        top = R;
    }
    float const position = ((sum - low) * (float(d) - half) / (top - half) + low) * 10.0f;
    return Nuvel::GUI::roundHalfUp(position);
}

// Inverse of sboxToSlider, walking the same doublings but stopping on the slider position instead
// of the value. Several positions share one value: at ten positions per unit, 95 to 104 all give
// minimum + 10.
int PowerParam::sliderToSbox(int position) const
{
    int const min = m_ui->ParamBox->minimum();
    int const K = m_kneeOffset;
    float const R = float(m_ui->ParamBox->maximum()) - float(min);
    if (K <= 0)
        return min + position;
    if (position <= 10 * K)
        return min + (position + 5) / 10;
    float const f = float(position) / 10.0f;
    float top = float(K), sum = float(K), piece = float(K);
    // The loop also stops once top reaches R, so the last segment is the one stretched to the
    // maximum.
    if (f > top && R > top) {
        bool above;
        do {
            piece = piece / 2;
            sum = sum + piece;
            above = f > sum;
            top = 2 * top;
        } while (above && R > top);
    }
    float const low = sum - piece;
    float const half = top / 2;
    if (top >= R) {
        sum = 2.0f * float(K);
        top = R;
    }
    return min + Nuvel::GUI::roundHalfUp((top - half) * (f - low) / (sum - low) + half);
}

QString PowerParam::getText() const { return m_ui->label->text(); }

void PowerParam::setText(QString const& text) { m_ui->label->setText(text); }

void PowerParam::setFont(QFont const& font) { m_ui->label->setFont(font); }

void PowerParam::setRepeatTime(int ms) { m_repeatTimer.setInterval(ms); }

void PowerParam::setSliderQuietly(int position)
{
    QSlider* slider = m_ui->ParamSlider;
    bool const blocked = slider->blockSignals(true);
    slider->setValue(position);
    slider->blockSignals(blocked);
}

void PowerParam::setRange(int minimum, int maximum, int knee)
{
    QSpinBox* box = m_ui->ParamBox;
    int const K = knee - minimum;
    int const v = box->value();
    // Stored before the box gets its range: clamping there emits valueChanged, and sboxChanged
    // then already maps with the new knee.
    m_kneeOffset = K;
    // std::clamp needs ordered bounds, hence the max for a maximum below the minimum.
    int const c = std::clamp(v, minimum, std::max(minimum, maximum));
    m_sliderMaximum = K > 0 ? 20 * K : maximum - minimum;
    box->setRange(minimum, maximum);
    m_ui->ParamSlider->setRange(0, m_sliderMaximum);
    if (v != c) {
        bool const blocked = box->blockSignals(true);
        box->setValue(c);
        box->blockSignals(blocked);
        // A value the box cannot hold makes the next end of edit see a difference and report the
        // clamped value. INT_MAX stands in where subtracting one would overflow.
        m_lastValue = minimum > INT_MIN ? minimum - 1 : INT_MAX;
    }
    // The slider shows the value through the new mapping also when the
    // value needed no clamping.
    setSliderQuietly(sboxToSlider(box->value()));
}

void PowerParam::repeat()
{
    if (m_repeatTimer.interval() >= 101)
        m_repeatTimer.start();
}

void PowerParam::emitValueChanged()
{
    m_repeatTimer.stop();
    emit valueChanged(m_ui->ParamBox->value());
}

void PowerParam::emitSliderChanged()
{
    repeat();
    emit sliderChanged(m_ui->ParamBox->value());
}

void PowerParam::lineChanged(int position)
{
    QSpinBox* box = m_ui->ParamBox;
    // Unblocked, the box would send its rounded value back and pull the slider from under the
    // mouse: in the linear part position 104 becomes 10 units, which maps back to 100.
    bool const blocked = box->blockSignals(true);
    box->setValue(sliderToSbox(position));
    box->blockSignals(blocked);
    if (!enabledAndFree())
        return;
    emitSliderChanged();
    QSlider* slider = m_ui->ParamSlider;
    // The pointer test limits the focus change to moves made with the mouse over the slider; the
    // selected text is then replaced by typing.
    if (isVisible() && !box->hasFocus() && slider->rect().contains(slider->mapFromGlobal(QCursor::pos()))) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
}

void PowerParam::sboxChanged(int value)
{
    setSliderQuietly(sboxToSlider(value));
    if (enabledAndFree())
        emitSliderChanged();
}

void PowerParam::setValue(int value)
{
    QSpinBox* box = m_ui->ParamBox;
    int const c = std::clamp(value, box->minimum(), std::max(box->minimum(), box->maximum()));
    if (box->value() == c)
        return;
    bool const blocked = box->blockSignals(true);
    box->setValue(c);
    box->blockSignals(blocked);
    setSliderQuietly(sboxToSlider(c));
    // Recorded as already reported, so a later end of edit or timeout with this value stays
    // silent.
    m_lastValue = c;
    if (enabledAndFree())
        emitSliderChanged();
}

void PowerParam::ParamBoxEndEditing()
{
    int const v = m_ui->ParamBox->value();
    if (v == m_lastValue)
        return;
    // Stored before emitting, so a nested call, or the focus loss that follows Enter, finds no
    // difference.
    m_lastValue = v;
    if (enabledAndFree())
        emitValueChanged();
}
