#include "gui/SkinnedSlider.h"

#include "gui/NVLProgressBarStyle.h"
#include "gui/ParamMath.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace Nuvel {
namespace GUI {

SkinnedSlider::SkinnedSlider(QWidget* parent) : QSlider(parent) {}

SkinnedSlider::SkinnedSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

SkinnedSlider::~SkinnedSlider() = default;

double SkinnedSlider::convertIntToDouble(int position) const
{
    int const lo = minimum(), hi = maximum();
    if (lo == hi || !hasDoubleRange())
        return double(position);
    return double(qint64(position) - lo) * (doubleMaximum - doubleMinimum) / double(qint64(hi) - lo) + doubleMinimum;
}

int SkinnedSlider::convertDoubleToInt(double value) const
{
    int const lo = minimum(), hi = maximum();
    if (lo == hi || !hasDoubleRange())
        return roundHalfUp(value);
    return lo + roundHalfUp(double(qint64(hi) - lo) * (value - doubleMinimum) / (doubleMaximum - doubleMinimum));
}

void SkinnedSlider::setValue(int value)
{
    if (value == this->value())
        return;
    QSlider::setValue(value);
    if (hasDoubleRange())
        emit valueDoubleChanged(convertIntToDouble(this->value()));
}

void SkinnedSlider::setDoubleValue(double value)
{
    if (!hasDoubleRange())
        return;
    int const p = convertDoubleToInt(value);
    if (p == this->value())
        return;
    setValue(p);
}

void SkinnedSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change != SliderRangeChange)
        emit valueDoubleChanged(hasDoubleRange() ? convertIntToDouble(value()) : 0.0);
}

} // namespace GUI
} // namespace Nuvel

namespace {
int g_sliderLength = 3;
int g_sliderThickness = 8;
} // namespace

NuvelSlider::NuvelSlider(QWidget* parent) : SkinnedSlider(parent)
{
    setSingleStep(1);
    setPageStep(1);
    // A child of the slider by name, so that a test can find the rest.
    m_endOfEdit.setParent(this);
    m_endOfEdit.setObjectName(QStringLiteral("endOfEdit"));
    m_endOfEdit.setSingleShot(true);
    m_endOfEdit.setInterval(500);
    connect(&m_endOfEdit, &QTimer::timeout, this, &NuvelSlider::calculateNowSignal);
    ensurePolished();
    QStyleOptionSlider option;
    initStyleOption(&option);
    g_sliderLength = style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
    g_sliderThickness = style()->pixelMetric(QStyle::PM_SliderThickness, &option, this);
}

NuvelSlider::~NuvelSlider() = default;

int NuvelSlider::sliderLength() { return g_sliderLength; }

int NuvelSlider::sliderThickness() { return g_sliderThickness; }

QSize NuvelSlider::sizeHint() const
{
    if (NVLProgressBarStyle::usingNuvelStyle)
        return SkinnedSlider::sizeHint();
    return orientation() == Qt::Horizontal ? QSize(100, g_sliderThickness) : QSize(g_sliderThickness, 100);
}

QSize NuvelSlider::minimumSizeHint() const
{
    if (NVLProgressBarStyle::usingNuvelStyle)
        return SkinnedSlider::minimumSizeHint();
    QSize size = sizeHint();
    if (orientation() == Qt::Horizontal)
        size.setWidth(3 * g_sliderLength);
    else
        size.setHeight(3 * g_sliderLength);
    return size;
}

void NuvelSlider::mouseReleaseEvent(QMouseEvent* event)
{
    SkinnedSlider::mouseReleaseEvent(event);
    emit calculateNowSignal();
}

void NuvelSlider::wheelEvent(QWheelEvent* event)
{
    SkinnedSlider::wheelEvent(event);
    m_endOfEdit.start();
}
