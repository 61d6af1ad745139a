/*
 * Keeps a spin box and a slider in step and reports the edits of both. The spin box holds the
 * value; the slider holds only a position, and m_scale converts between the two. Each side updates
 * the other with signals blocked, so one edit does not come back as a second. Param and ParamDbl
 * run the same logic on int and double, so a change to one usually belongs in the other. After a
 * new range or width, placeSlider brings the slider back in line with the value.
 */
#include "gui/Param.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace GUI {

namespace {

// Four ticks of 32 ms: a dragged value is sent after resting for about 96 to 128 ms, depending on
// where within a tick the last move fell.
constexpr int kDefferedTickMs = 32;
constexpr int kDefferedTicks = 4;

// Keeps the height-for-width flag the widget already had.
void setPolicy(QWidget* w, QSizePolicy::Policy h, QSizePolicy::Policy v)
{
    QSizePolicy policy(h, v);
    policy.setHeightForWidth(w->sizePolicy().hasHeightForWidth());
    w->setSizePolicy(policy);
}

// The form of both rows: caption and spin box in a row, the slider below.
template <class SpinBox>
void setupForm(QWidget* row, char const* name, int width, QLabel*& label, SpinBox*& spinBox, GeneralSlider*& slider)
{
    // The row becomes the parent of label, spin box and slider, so Qt deletes them with it. The
    // references fill the caller's members before its constructor connects anything. A name given
    // earlier is kept.
    if (row->objectName().isEmpty())
        row->setObjectName(QLatin1String(name));
    row->resize(width, 43);
    setPolicy(row, QSizePolicy::Preferred, QSizePolicy::Maximum);
    row->setWindowTitle(QString());
    auto* vertical = new QVBoxLayout(row);
    vertical->setObjectName(QStringLiteral("verticalLayout"));
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSizeConstraint(QLayout::SetMinAndMaxSize);
    auto* horizontal = new QHBoxLayout();
    horizontal->setObjectName(QStringLiteral("horizontalLayout"));
    horizontal->setSpacing(0);
    QMargins const m = horizontal->contentsMargins();
    // Only the side margins are fixed; top and bottom stay as the layout reports them.
    horizontal->setContentsMargins(2, m.top(), 2, m.bottom());
    horizontal->setSizeConstraint(QLayout::SetMinAndMaxSize);
    label = new QLabel(row);
    label->setObjectName(QStringLiteral("label"));
    label->setText(QStringLiteral("TextLabel"));
    horizontal->addWidget(label);
    spinBox = new SpinBox(row);
    spinBox->setObjectName(QStringLiteral("spinBox"));
    setPolicy(spinBox, QSizePolicy::Maximum, QSizePolicy::Fixed);
    spinBox->setMinimumSize(0, 0);
    spinBox->setMaximumSize(16777215, 16777215);
    horizontal->addWidget(spinBox);
    vertical->addLayout(horizontal);
    slider = new GeneralSlider(row);
    slider->setObjectName(QStringLiteral("slider"));
    setPolicy(slider, QSizePolicy::Expanding, QSizePolicy::Maximum);
    slider->setFocusPolicy(Qt::WheelFocus);
    slider->setOrientation(Qt::Horizontal);
    vertical->addWidget(slider);
}

} // namespace

// ---- Param

Param::Param(QWidget* parent) : QWidget(parent), m_scale(new DrawingScaleBase)
{
    setupForm(this, "ParamClass", 260, m_label, m_spinBox, m_slider);
    // With tracking on, typing 120 would report 1, 12 and 120; now the change comes once, on
    // Return or when the focus leaves.
    m_spinBox->setKeyboardTracking(false);
    connect(m_spinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &Param::OnSpinBoxChanged);
    connect(m_spinBox, &TrueSpinBox::ButtonReleased, this, &Param::finalizedValue);
    connect(m_spinBox, &QSpinBox::editingFinished, this, &Param::OnSpinBoxEditingFinished);
    connect(m_slider, &QSlider::valueChanged, this, &Param::OnSliderChanged);
    // Queued: a key or wheel step of the slider ends the edit from within
    // its own valueChanged, before the row has followed the step.
    connect(m_slider, &GeneralSlider::finalizedValue, this, &Param::OnSliderFinalized, Qt::QueuedConnection);
    // Queued, so the slider is placed from the event loop after resizeEvent has returned.
    connect(this, &Param::resized, this, &Param::OnResized, Qt::QueuedConnection);
}

Param::~Param()
{
    // Closing the row takes the focus from the spin box, which would end an
    // edit on a row that is half destroyed.
    m_spinBox->disconnect(this);
    m_slider->disconnect(this);
    stopDefferedTimer();
    // Spin box and slider are still alive here and are deleted later by QWidget; the disconnects
    // above keep their signals from reaching the freed scale.
    delete m_scale;
}

int Param::value() const { return m_spinBox->value(); }

int Param::minimum() const { return m_spinBox->minimum(); }

int Param::maximum() const { return m_spinBox->maximum(); }

// Goes through the spin box, so the value is clamped and a change set by code reaches
// OnSpinBoxChanged like a typed one.
void Param::setValue(int value) { m_spinBox->setValue(value); }

void Param::setText(QString const& text) { m_label->setText(text); }

void Param::installScale(DrawingScaleBase* scale, int minimum, int maximum)
{
    // Takes ownership of the scale. It must be in place before setRange, which may clamp the value
    // and call OnSpinBoxChanged at once: with 80 in the box, a new maximum of 50 makes that slot
    // convert 50 through m_scale.
    delete m_scale;
    m_scale = scale;
    m_spinBox->setRange(minimum, maximum);
    // The slider shows the value on the new scale even when the range did
    // not clamp it.
    placeSlider();
}

void Param::setRange(int minimum, int maximum)
{
    installScale(new DrawingScaleBase(m_slider->WorkingWidth(), minimum, maximum), minimum, maximum);
}

void Param::setRange(int minimum, int maximum, int middle)
{
    installScale(new NonLinear(m_slider->WorkingWidth(), minimum, maximum, middle), minimum, maximum);
}

void Param::setColors(QColor const* colours, int count) { m_slider->setColors(colours, count); }

void Param::set3Colors(QColor c0, QColor c1, QColor c2) { m_slider->set3Colors(c0, c1, c2); }

void Param::set2Colors(QColor c0, QColor c1) { m_slider->set2Colors(c0, c1); }

void Param::setColor(QColor colour) { m_slider->setColor(colour); }

bool Param::Captured() const { return m_slider->isCaptured(); }

void Param::startDefferedTimer()
{
    // Restarts the count but not a running timer, so each further move of a drag puts the deferred
    // signal off again.
    m_tickCount = 0;
    if (!m_defferedTimer)
        m_defferedTimer = startTimer(kDefferedTickMs);
}

void Param::stopDefferedTimer()
{
    if (m_defferedTimer)
        killTimer(m_defferedTimer);
    m_defferedTimer = 0;
}

void Param::OnSpinBoxChanged(int value)
{
    // Several values can share a position: on 0..1000 over 101 positions, 500 and 501 both give
    // 50, and a step between them ends here. OnSpinBoxEditingFinished still delivers the value.
    int const p = m_scale->toSliderValue(value);
    if (m_slider->value() == p)
        return;
    // Unblocked, OnSliderChanged would overwrite the value with that of the position: on the same
    // range 504 gives position 50, which reads back as 500.
    bool const blocked = m_slider->blockSignals(true);
    m_slider->setValue(p);
    m_slider->blockSignals(blocked);
    if (m_slider->isCaptured())
        return;
    emit valueChanged(value);
    if (m_defferedOn) {
        m_tickCount = 0;
        if (value != m_lastDeffered) {
            m_lastDeffered = value;
            emit defferedValueChanged(value);
        }
    }
}

void Param::OnSliderChanged(int position)
{
    // Blocked so that the slider stays where the user put it. On 0..10 over 101 positions,
    // position 14 gives the value 1, and OnSpinBoxChanged would pull the slider back to 10.
    bool const blocked = m_spinBox->blockSignals(true);
    m_spinBox->setValue(m_scale->fromSliderValue(position));
    m_spinBox->blockSignals(blocked);
    if (m_slider->isCaptured() && m_defferedOn)
        startDefferedTimer();
    emit valueChanged(m_spinBox->value());
}

// The position is not used: this call is queued, and the spin box has taken the new value by now.
void Param::OnSliderFinalized(int) { emit finalizedValue(m_spinBox->value()); }

void Param::OnSpinBoxEditingFinished()
{
    // Qt also sends editingFinished when the focus leaves without a change, so finalizedValue may
    // repeat a value; the deferred signal does not, thanks to m_lastDeffered.
    int const v = m_spinBox->value();
    if (m_defferedOn) {
        stopDefferedTimer();
        if (v != m_lastDeffered) {
            m_lastDeffered = v;
            emit defferedValueChanged(v);
        }
    }
    emit finalizedValue(v);
}

void Param::timerEvent(QTimerEvent* event)
{
    if (!m_defferedTimer || event->timerId() != m_defferedTimer) {
        QWidget::timerEvent(event);
        return;
    }
    // The end of a drag does not stop the timer. It runs until stopDefferedTimer, and the test
    // against m_lastDeffered keeps it silent while the value stays the same.
    if (++m_tickCount < kDefferedTicks)
        return;
    m_tickCount = 0;
    int const v = m_spinBox->value();
    if (v != m_lastDeffered) {
        m_lastDeffered = v;
        emit defferedValueChanged(v);
    }
}

void Param::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void Param::placeSlider()
{
    int const width = m_slider->WorkingWidth();
    m_scale->setSliderWidth(width);
    int const p = m_scale->toSliderValue(m_spinBox->value());
    // On 0..100, going from 201 to 101 positions, the value 75 sits at 150 and setRange cuts that
    // to 100; unblocked, OnSliderChanged would turn the value into 100. The range comes first
    // because setValue clamps to it.
    bool const blocked = m_slider->blockSignals(true);
    m_slider->setRange(0, width - 1);
    m_slider->setValue(p);
    m_slider->blockSignals(blocked);
}

void Param::OnResized() { placeSlider(); }

// ---- ParamDbl

ParamDbl::ParamDbl(QWidget* parent) : QWidget(parent), m_scale(new DrawingScaleBase)
{
    setupForm(this, "ParamDblClass", 240, m_label, m_spinBox, m_slider);
    m_spinBox->setKeyboardTracking(false);
    connect(m_spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &ParamDbl::OnSpinBoxChanged);
    connect(m_spinBox, &TrueSpinBoxDbl::ButtonReleased, this, &ParamDbl::finalizedValue);
    connect(m_spinBox, &QDoubleSpinBox::editingFinished, this, &ParamDbl::OnSpinBoxEditingFinished);
    connect(m_slider, &QSlider::valueChanged, this, &ParamDbl::OnSliderChanged);
    connect(m_slider, &GeneralSlider::finalizedValue, this, &ParamDbl::OnSliderFinalized, Qt::QueuedConnection);
    connect(this, &ParamDbl::resized, this, &ParamDbl::OnResized, Qt::QueuedConnection);
}

ParamDbl::~ParamDbl()
{
    // Closing the row takes the focus from the spin box, which would end an
    // edit on a row that is half destroyed.
    m_spinBox->disconnect(this);
    m_slider->disconnect(this);
    stopDefferedTimer();
    delete m_scale;
}

double ParamDbl::value() const { return m_spinBox->value(); }

double ParamDbl::minimum() const { return m_spinBox->minimum(); }

double ParamDbl::maximum() const { return m_spinBox->maximum(); }

// The spin box rounds to its decimals as well as clamping, so value() can differ from the number
// passed in.
void ParamDbl::setValue(double value) { m_spinBox->setValue(value); }

void ParamDbl::setText(QString const& text) { m_label->setText(text); }

void ParamDbl::installScale(DrawingScaleBase* scale, double minimum, double maximum)
{
    // As in Param, the new scale has to be in place before setRange can trigger OnSpinBoxChanged.
    delete m_scale;
    m_scale = scale;
    m_spinBox->setRange(minimum, maximum);
    placeSlider();
}

void ParamDbl::setRange(double minimum, double maximum)
{
    installScale(new DrawingScaleBase(m_slider->WorkingWidth(), minimum, maximum), minimum, maximum);
}

void ParamDbl::setRange(double minimum, double maximum, double middle)
{
    installScale(new NonLinearDbl(m_slider->WorkingWidth(), minimum, maximum, middle), minimum, maximum);
}

void ParamDbl::setPrecision(int decimals)
{
    // Two decimals give a step of 0.01, none a step of 1. Digits already rounded off the value do
    // not return with a higher precision, so set the precision before the value.
    decimals = std::clamp(decimals, 0, 16);
    m_spinBox->setDecimals(decimals);
    m_spinBox->setSingleStep(std::pow(10.0, -decimals));
}

void ParamDbl::setColors(QColor const* colours, int count) { m_slider->setColors(colours, count); }

void ParamDbl::set3Colors(QColor c0, QColor c1, QColor c2) { m_slider->set3Colors(c0, c1, c2); }

void ParamDbl::set2Colors(QColor c0, QColor c1) { m_slider->set2Colors(c0, c1); }

void ParamDbl::setColor(QColor colour) { m_slider->setColor(colour); }

bool ParamDbl::Captured() const { return m_slider->isCaptured(); }

void ParamDbl::startDefferedTimer()
{
    m_tickCount = 0;
    if (!m_defferedTimer)
        m_defferedTimer = startTimer(kDefferedTickMs);
}

void ParamDbl::stopDefferedTimer()
{
    if (m_defferedTimer)
        killTimer(m_defferedTimer);
    m_defferedTimer = 0;
}

void ParamDbl::OnSpinBoxChanged(double value)
{
    // On 0..10 over 101 positions, 5.00 and 5.01 both give 50; so small a step is first reported
    // when the edit ends.
    int const p = m_scale->toSliderValue(value);
    if (m_slider->value() == p)
        return;
    bool const blocked = m_slider->blockSignals(true);
    m_slider->setValue(p);
    m_slider->blockSignals(blocked);
    if (m_slider->isCaptured())
        return;
    emit valueChanged(value);
    if (m_defferedOn) {
        m_tickCount = 0;
        // Both numbers come from the spin box, already rounded to its decimals, so an exact
        // comparison is enough to spot a repeat.
        if (value != m_lastDeffered) {
            m_lastDeffered = value;
            emit defferedValueChanged(value);
        }
    }
}

void ParamDbl::OnSliderChanged(int position)
{
    bool const blocked = m_spinBox->blockSignals(true);
    m_spinBox->setValue(m_scale->fromSliderValue(position));
    m_spinBox->blockSignals(blocked);
    if (m_slider->isCaptured() && m_defferedOn)
        startDefferedTimer();
    // The scale's result is unrounded and the spin box rounds it: on 0..1 with two decimals and
    // 241 positions, position 100 is 0.41666 and is sent as 0.42.
    emit valueChanged(m_spinBox->value());
}

void ParamDbl::OnSliderFinalized(int) { emit finalizedValue(m_spinBox->value()); }

void ParamDbl::OnSpinBoxEditingFinished()
{
    double const v = m_spinBox->value();
    if (m_defferedOn) {
        // Ends a timer left running by a drag; a value it has not sent yet goes out here, before
        // finalizedValue.
        stopDefferedTimer();
        if (v != m_lastDeffered) {
            m_lastDeffered = v;
            emit defferedValueChanged(v);
        }
    }
    emit finalizedValue(v);
}

void ParamDbl::timerEvent(QTimerEvent* event)
{
    if (!m_defferedTimer || event->timerId() != m_defferedTimer) {
        QWidget::timerEvent(event);
        return;
    }
    // OnSliderChanged sets the count back to 0 while a drag moves, so reaching four means the
    // value has rested.
    if (++m_tickCount < kDefferedTicks)
        return;
    m_tickCount = 0;
    double const v = m_spinBox->value();
    if (v != m_lastDeffered) {
        m_lastDeffered = v;
        emit defferedValueChanged(v);
    }
}

void ParamDbl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void ParamDbl::placeSlider()
{
    int const width = m_slider->WorkingWidth();
    m_scale->setSliderWidth(width);
    int const p = m_scale->toSliderValue(m_spinBox->value());
    // Blocked across both calls, since setRange alone can move the slider and OnSliderChanged
    // would then alter a value that was not edited.
    bool const blocked = m_slider->blockSignals(true);
    m_slider->setRange(0, width - 1);
    m_slider->setValue(p);
    m_slider->blockSignals(blocked);
}

void ParamDbl::OnResized() { placeSlider(); }

} // namespace GUI
} // namespace Nuvel
