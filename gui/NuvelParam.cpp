/*
 * Keeps a spin box and a slider on one value and separates interim changes from settled ones. The
 * two widgets are cross-connected, and the exchange stops because setValue with an unchanged value
 * emits nothing. Slider moves reach sliderValueChanged; the spin box, the slider and the repeat
 * timer end an edit through ParamBoxEndEditing, which rounds and hands over to calculateNowSignal.
 * The setters share m_lastValue with these paths, and it decides whether the end of an edit
 * reports.
 */
#include "gui/NuvelParam.h"

#include "gui/ParamMath.h"
#include "gui/ParamRowForm.h"

#include <QBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <climits>

class Ui_NuvelParamClass : public ParamRowForm<NuvelSlider> {
public:
    void setupUi(QFrame* frame)
    {
        ParamRowForm::setupUi(frame, QStringLiteral("NuvelParamClass"), QStringLiteral("NuvelParam"), 1);
    }
};

NuvelParam::NuvelParam(QWidget* parent) : QFrame(parent), m_ui(new Ui_NuvelParamClass)
{
    m_ui->setupUi(this);
    m_step = m_ui->ParamSlider->singleStep();
    m_lastValue = m_ui->ParamSlider->value();
    QSpinBox* box = m_ui->ParamBox;
    NuvelSlider* slider = m_ui->ParamSlider;
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), slider, &NuvelSlider::setValue);
    // Connected before sliderValueChanged, as Qt calls slots in connection order: with a repeat
    // time of 1 that slot ends the edit at once and reads the spin box, which must already hold
    // the new value.
    connect(slider, &QSlider::valueChanged, box, &QSpinBox::setValue);
    connect(box, &QSpinBox::editingFinished, this, &NuvelParam::ParamBoxEndEditing, Qt::DirectConnection);
    connect(slider, &NuvelSlider::calculateNowSignal, this, &NuvelParam::ParamBoxEndEditing);
    connect(slider, &QSlider::valueChanged, this, &NuvelParam::sliderValueChanged);
    m_repeatTimer.setSingleShot(true);
    m_repeatTimer.setInterval(0);
    connect(&m_repeatTimer, &QTimer::timeout, this, &NuvelParam::ParamBoxEndEditing);
}

NuvelParam::~NuvelParam()
{
    // Closing the frame takes the focus from the spin box, which would end
    // an edit on a row that is half destroyed.
    m_ui->ParamBox->disconnect(this);
    m_ui->ParamSlider->disconnect(this);
    delete m_ui;
}

QSpinBox* NuvelParam::spinBox() const { return m_ui->ParamBox; }

NuvelSlider* NuvelParam::sliderBox() const { return m_ui->ParamSlider; }

QLabel* NuvelParam::label() const { return m_ui->label; }

void NuvelParam::setPrefix(QString const& prefix) { m_ui->ParamBox->setPrefix(prefix); }

void NuvelParam::setSuffix(QString const& suffix) { m_ui->ParamBox->setSuffix(suffix); }

void NuvelParam::setSpinBoxFixedWidth(int width) { m_ui->ParamBox->setFixedWidth(width); }

void NuvelParam::setLineEditFixedWidth(int width)
{
    if (auto* edit = m_ui->ParamBox->findChild<QLineEdit*>())
        edit->setFixedWidth(width);
}

QFont NuvelParam::font() const { return m_ui->label->font(); }

void NuvelParam::setFont(QFont const&) {}

QString NuvelParam::getText() const { return m_ui->label->text(); }

void NuvelParam::setText(QString const& text) { m_ui->label->setText(text); }

void NuvelParam::setRepeatTime(int ms) { m_repeatTimer.setInterval(ms); }

int NuvelParam::intValue() const { return m_ui->ParamSlider->value(); }

double NuvelParam::doubleValue() const
{
    NuvelSlider const* slider = m_ui->ParamSlider;
    return slider->hasDoubleRange() ? slider->convertIntToDouble(slider->value()) : 0.0;
}

void NuvelParam::setIntValue(int value)
{
    NuvelSlider* slider = m_ui->ParamSlider;
    value = std::clamp(value, slider->minimum(), std::max(slider->minimum(), slider->maximum()));
    // With its signals on, the box would move the slider itself, and the comparison below would
    // find nothing to announce. The former blocking state is put back, so a caller's own block
    // survives.
    bool const boxBlocked = m_ui->ParamBox->blockSignals(true);
    m_ui->ParamBox->setValue(value);
    m_ui->ParamBox->blockSignals(boxBlocked);
    if (slider->value() != value) {
        bool const sliderBlocked = slider->blockSignals(true);
        slider->setValue(value);
        slider->blockSignals(sliderBlocked);
        m_lastValue = value;
        if (!signalsBlocked())
            emit sliderChanged(value);
    }
}

void NuvelParam::setDoubleValue(double value) { setIntValue(m_ui->ParamSlider->convertDoubleToInt(value)); }

void NuvelParam::setSteps(int step)
{
    m_step = step;
    m_ui->ParamBox->setSingleStep(step);
    m_ui->ParamSlider->setSingleStep(step);
}

namespace {
// A value below every value of the range, so that the next end of an edit
// reports.
int belowRange(int minimum) { return minimum > INT_MIN ? minimum - 1 : INT_MAX; }
} // namespace

void NuvelParam::setIntRange(int min, int max)
{
    NuvelSlider* slider = m_ui->ParamSlider;
    // Read first, because each setRange below clamps its own widget and the box hands a clamped
    // value on to the slider.
    int const remembered = slider->value();
    m_ui->ParamBox->setRange(min, max);
    slider->setRange(min, max);
    setIntValue(std::clamp(remembered, min, std::max(min, max)));
    // Must follow setIntValue, which may store the kept value here. A minimum of 0 gives -1, which
    // the spin box cannot hold, so the next end of an edit finds a difference.
    m_lastValue = belowRange(slider->minimum());
}

void NuvelParam::setRange(int min, int max, double dmin, double dmax)
{
    setIntRange(min, max);
    if (dmin == 0.0 && dmax == 0.0)
        return;
    setDoubleRange(dmin, dmax);
}

void NuvelParam::setDoubleRange(double dmin, double dmax)
{
    m_ui->ParamSlider->doubleMinimum = dmin;
    m_ui->ParamSlider->doubleMaximum = dmax;
    // The integer may stay the same while the double it stands for changes, so the next end of an
    // edit has to report again.
    m_lastValue = belowRange(m_ui->ParamSlider->minimum());
}

void NuvelParam::sliderValueChanged(int value)
{
    if (!enabledAndFree())
        return;
    emit sliderChanged(value);
    // After a drag the user can type a value at once.
    QSpinBox* box = m_ui->ParamBox;
    NuvelSlider* slider = m_ui->ParamSlider;
    if (isVisible() && !box->hasFocus() && slider->rect().contains(slider->mapFromGlobal(QCursor::pos()))) {
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
    }
    // Each move restarts the single-shot timer: with 200 ms, moves at 0, 100 and 250 ms lead to
    // one end of the edit at 450 ms.
    int const interval = m_repeatTimer.interval();
    if (interval >= 2)
        m_repeatTimer.start();
    else if (interval == 1)
        ParamBoxEndEditing();
}

void NuvelParam::ParamBoxEndEditing()
{
    int v = m_ui->ParamBox->value();
    if (v == m_lastValue)
        return;
    if (m_step > 0)
        v = m_step * Nuvel::GUI::roundHalfUp(float(v) / float(m_step));
    // Stored before the slider moves: with a repeat time of 1 the move re-enters this method,
    // which then finds the rounded value equal and returns. With step 4, an entry of 10 gives 2.5,
    // rounds to 3 and is stored as 12.
    m_lastValue = v;
    m_ui->ParamSlider->setValue(v);
    if (signalsBlocked())
        m_ui->ParamBox->setValue(v);
    calculateNowSignal();
}

void NuvelParam::calculateNowSignal()
{
    m_repeatTimer.stop();
    if (!enabledAndFree())
        return;
    // Read once, so a slot of the first signal that moves the slider does not change the int and
    // the text sent after it.
    int const value = m_ui->ParamSlider->value();
    emit valueChanged(doubleValue());
    emit valueChanged(value);
    emit valueChanged(QString::number(value));
}
