/*
 * Builds a bar with a label, a slider and two step buttons, and keeps one number the same in all
 * of them. The setters and button slots change `value` within the slider's range and then call
 * Update(), which writes it to slider and label. Moves of the slider come back through
 * OnSliderChanged() by a queued connection, so they take effect once the event loop runs. The
 * range is kept in the slider alone, and Clamped() reads it from there.
 */
#include "filedialog/HeaderWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {

void Ui_HeaderWidgetClass::setupUi(QWidget* widget)
{
    widget->setObjectName(QStringLiteral("HeaderWidgetClass"));
    widget->setWindowTitle(QStringLiteral("HeaderWidget"));
    widget->resize(428, 24);
    widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    widget->setMaximumHeight(181);

    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->setContentsMargins(4, 0, 4, 0);
    // The expanding spacer stands first and takes the spare width, which pushes the controls to
    // the far end.
    horizontalLayout->addItem(new QSpacerItem(140, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    QFont font(QStringLiteral("MS Shell Dlg 2"), 8);
    font.setBold(true);

    label = new QLabel(widget);
    label->setObjectName(QStringLiteral("label"));
    label->setFont(font);
    // Stands in until the constructor's Update() writes the number.
    label->setText(QStringLiteral("TextLabel"));
    horizontalLayout->addWidget(label);

    buttonMinus = new QToolButton(widget);
    buttonMinus->setObjectName(QStringLiteral("buttonMinus"));
    buttonMinus->setFixedSize(16, 16);
    buttonMinus->setFont(font);
    buttonMinus->setText(QStringLiteral("-"));
    horizontalLayout->addWidget(buttonMinus);

    slider = new QSlider(Qt::Horizontal, widget);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    slider->setMinimumWidth(150);
    // The minimum equals the starting `value` of 96, so the first Update() does not move the
    // slider.
    slider->setRange(96, 256);
    slider->setSingleStep(1);
    slider->setPageStep(32);
    slider->setTickPosition(QSlider::NoTicks);
    horizontalLayout->addWidget(slider);

    buttonPlus = new QToolButton(widget);
    buttonPlus->setObjectName(QStringLiteral("buttonPlus"));
    buttonPlus->setFixedSize(16, 16);
    buttonPlus->setFont(font);
    buttonPlus->setText(QStringLiteral("+"));
    horizontalLayout->addWidget(buttonPlus);
}

HeaderWidget::HeaderWidget(QWidget* parent) : QWidget(parent), ui(new Ui_HeaderWidgetClass)
{
    ui->setupUi(this);
    // Needs the children made by setupUi(), and runs before the connections so that the starting
    // state is not announced.
    Update();
    connect(ui->buttonPlus, &QToolButton::clicked, this, &HeaderWidget::OnPlus);
    connect(ui->buttonMinus, &QToolButton::clicked, this, &HeaderWidget::OnMinus);
    // Queued ahead of valueChanged, so `value` and the label are current when listeners hear of
    // the move.
    connect(ui->slider, &QSlider::valueChanged, this, &HeaderWidget::OnSliderChanged, Qt::QueuedConnection);
    connect(ui->slider, &QSlider::valueChanged, this, &HeaderWidget::valueChanged, Qt::QueuedConnection);
}

HeaderWidget::~HeaderWidget()
{
    // Frees just the holder of the pointers; the controls are children of this widget, and Qt
    // deletes them with it.
    delete ui;
}

int HeaderWidget::Clamped(int v) const
{
    return std::min(std::max(v, ui->slider->minimum()), ui->slider->maximum());
}

void HeaderWidget::SetValue(int v)
{
    value = Clamped(v);
    Update();
}

void HeaderWidget::OnSliderChanged(int v)
{
    // Update() is left out on purpose: the slider may have moved on since this call was queued,
    // and writing `value` back would undo that move.
    value = Clamped(v);
    ui->label->setText(QString::number(value));
}

void HeaderWidget::OnMinus(bool)
{
    value = std::max(ui->slider->minimum(), value - ui->slider->singleStep());
    Update();
}

void HeaderWidget::OnPlus(bool)
{
    // With `value` 250, a step of 10 and a maximum of 256, the sum 260 is cut to 256.
    value = std::min(ui->slider->maximum(), value + ui->slider->singleStep());
    Update();
}

void HeaderWidget::Update()
{
    ui->slider->setValue(value);
    ui->label->setText(QString::number(value));
}

void HeaderWidget::SetRange(int lo, int hi)
{
    if (hi < lo)
        return;
    ui->slider->setRange(std::max(lo, 0), std::min(hi, 1000));
    // Clamped() reads the slider's bounds, so the new range has to be set first. A `value` of 96
    // becomes 128 after SetRange(128, 512).
    value = Clamped(value);
    Update();
}

void HeaderWidget::SetInterval(int step)
{
    // The range 96 to 256 is 160 wide, so a step of 200 becomes 160.
    ui->slider->setSingleStep(std::min(step, ui->slider->maximum() - ui->slider->minimum()));
}

int HeaderWidget::GetValue() const
{
    // Reads the slider and not `value`; during a drag the slider is ahead until the queued slot
    // has run.
    return ui->slider->value();
}

int HeaderWidget::GetMinimum() const
{
    return ui->slider->minimum();
}

int HeaderWidget::GetMaximum() const
{
    return ui->slider->maximum();
}

QString HeaderWidget::LabelText() const
{
    return ui->label->text();
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
