/*
 * Turns pointer positions into slider values and tells a running drag from a finished edit. A
 * press sets m_captured, which holds back finalizedValue until the release unless tracking is on;
 * changes outside a drag are passed on by OnValueChanged. Colours are converted into m_colors, and
 * SetBackgroundBrush builds from them the m_background that both paint methods use. Range and
 * brush depend on the size and the indent, so resizeEvent renews both.
 */
#include "gui/GeneralSlider.h"

#include "gui/DisplayColor.h"
#include "gui/ParamMath.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace Nuvel {
namespace GUI {

QColor sliderDisplayColor(QColor const& colour, QWidget const* widget)
{
    // QColor::rgb() reports full alpha, so the comparison below looks at the colour channels only.
    QColor const shown = widgetDisplayColor(colour.rgb(), widget);
    // Without a conversion the colour stays as it is, alpha included.
    if (shown.rgb() == colour.rgb())
        return colour;
    return shown;
}

GeneralSlider::GeneralSlider(QWidget* parent) : QSlider(parent)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    m_indent = style()->pixelMetric(QStyle::PM_SliderLength, &option, this) / 2;
    setMouseTracking(true);
    setTracking(false);
    connect(this, &QSlider::valueChanged, this, &GeneralSlider::OnValueChanged);
}

GeneralSlider::~GeneralSlider() = default;

int GeneralSlider::WorkingWidth() const { return width() - 2 * m_indent; }

int GeneralSlider::WorkingHeight() const { return height() - 2 * m_indent; }

// The cap uses the width in either orientation: at width 40 an indent of 15 becomes 10. Range and
// brush are not renewed here; the next resize does that.
int GeneralSlider::SetIndent(int indent)
{
    m_indent = std::min(indent, width() / 4);
    return m_indent;
}

void GeneralSlider::setColors(QColor const* colours, int count)
{
    m_colors.clear();
    if (colours && count > 0)
        m_colors.assign(colours, colours + count);
    ConvertColors();
    SetBackgroundBrush();
    update();
}

void GeneralSlider::set3Colors(QColor const& c0, QColor const& c1, QColor const& c2)
{
    QColor const colours[3] = {c0, c1, c2};
    setColors(colours, 3);
}

void GeneralSlider::set2Colors(QColor const& c0, QColor const& c1)
{
    QColor const colours[2] = {c0, c1};
    setColors(colours, 2);
}

void GeneralSlider::setColor(QColor const& colour) { setColors(&colour, 1); }

void GeneralSlider::ClearColors()
{
    m_colors.clear();
    SetBackgroundBrush();
    update();
}

// Works in place, so it must run once per fresh list: a second call would convert colours that are
// already converted.
void GeneralSlider::ConvertColors()
{
    for (QColor& c : m_colors)
        c = sliderDisplayColor(c, this);
}

void GeneralSlider::SetBackgroundBrush()
{
    QLinearGradient gradient;
    if (orientation() == Qt::Horizontal) {
        gradient.setStart(m_indent, 0);
        gradient.setFinalStop(width() - 1 - 2 * m_indent, 0);
    } else {
        gradient.setStart(0, m_indent);
        gradient.setFinalStop(0, height() - 1 - 2 * m_indent);
    }
    int const n = int(m_colors.size());
    if (n == 0) {
        m_background = QBrush(Qt::transparent, Qt::SolidPattern);
        return;
    }
    // A single colour needs its own case, as the formula below would divide by n - 1 = 0. Three
    // colours land at 0, 0.5 and 1.
    if (n == 1) {
        gradient.setColorAt(0, m_colors[0]);
        gradient.setColorAt(1, m_colors[0]);
    } else {
        for (int i = 0; i < n; ++i)
            gradient.setColorAt(double(i) / (n - 1), m_colors[size_t(i)]);
    }
    m_background = QBrush(gradient);
}

void GeneralSlider::setValueFromPointer(QPoint pos)
{
    bool const horizontal = orientation() == Qt::Horizontal;
    int const p = horizontal ? pos.x() : pos.y();
    int const length = horizontal ? width() : height();
    int const travel = length - 1 - 2 * m_indent;
    // A track of no travel has one position: the minimum.
    if (travel <= 0) {
        setValue(minimum());
        return;
    }
    // With width 200, indent 5 and range 0 to 189, travel is 189 and x = 100 gives 95 * 189 / 189
    // = 95. The 64-bit product cannot overflow int for a large range, and setValue bounds
    // positions beyond the track's ends.
    double const product = double(qint64(p - m_indent) * (qint64(maximum()) - minimum()));
    setValue(truncToInt(double(minimum()) + product / travel));
}

void GeneralSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Set before the value changes, so that OnValueChanged does not report the press as a finished
    // edit.
    m_captured = true;
    m_hovered = false;
    setValueFromPointer(event->pos());
    update();
    event->accept();
}

void GeneralSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_captured) {
        event->ignore();
        return;
    }
    // The last position is applied while still captured, so the release reports once, below, even
    // if the value did not change. Clearing m_captured first lets receivers see the drag as over.
    setValueFromPointer(event->pos());
    m_captured = false;
    m_hovered = true;
    emit finalizedValue(value());
    update();
    event->accept();
}

void GeneralSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (m_captured) {
        setValueFromPointer(event->pos());
        if (hasTracking())
            emit finalizedValue(value());
        update();
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    bool const over =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).contains(event->pos());
    // Mouse tracking delivers moves without a button down, so a repaint is asked for only when the
    // hover state flips.
    if (over != m_hovered) {
        m_hovered = over;
        update();
    }
}

void GeneralSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GradientSliderOption option;
    initStyleOption(&option);
    option.version = GradientSliderOption::Version;
    option.grooveBrush = m_background;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    // The handle stays highlighted during a drag even when the pointer has left it.
    option.activeSubControls = (m_captured || m_hovered) ? QStyle::SC_SliderHandle : QStyle::SC_None;
    if (m_captured)
        option.state |= QStyle::State_Sunken;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

void GeneralSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    setOrientation(width() < height() ? Qt::Vertical : Qt::Horizontal);
    int const length = orientation() == Qt::Horizontal ? width() : height();
    // A smaller range can pull the value down, which would otherwise be reported as a user's edit:
    // shrinking from width 200 to 100 at indent 5 turns the range 0 to 189 into 0 to 89, and a
    // value of 150 silently becomes 89. A negative maximum leaves 0 as the only value.
    bool const blocked = blockSignals(true);
    setRange(0, length - 1 - 2 * m_indent);
    blockSignals(blocked);
    SetBackgroundBrush();
}

void GeneralSlider::OnValueChanged(int)
{
    if (!m_captured)
        emit finalizedValue(value());
}

ColorSliderNew::ColorSliderNew(QWidget* parent) : GeneralSlider(parent)
{
    m_thumb.load(QStringLiteral(":/png/ColorSliderThumb.png"));
    // Bypasses SetIndent, whose cap would depend on the width the widget happens to have before
    // layout.
    setIndentDirect(4);
}

void ColorSliderNew::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect const r = contentsRect();
    int const in = indent();
    painter.fillRect(QRect(QPoint(r.left() + in, r.top() + 3), QPoint(r.right() - in, r.top() + 7)),
                     backgroundBrush());
    painter.setPen(QColor(Qt::darkGray));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen strokes a rectangle of size (w, h) over w + 1 columns.
    int const x0 = r.left() + in - 1, x1 = r.right() - in;
    // Drawn after the fill because it overlaps it: with contents 100 wide and indent 4 the fill
    // covers columns 4 to 95 and the frame runs from 3 to 95.
    painter.drawRect(QRect(x0, r.top() + 2, x1 - x0, 5));
    // The value serves directly as the x coordinate, which relies on the range of one step per
    // pixel set in resizeEvent.
    if (!m_thumb.isNull())
        painter.drawPixmap(value(), 5, m_thumb);
}

} // namespace GUI
} // namespace Nuvel
