/*
 * Keeps a stored colour value and a display colour derived from it, whose alpha alone tells
 * whether the swatch is empty. setColor, which drops also use, and callColorDlg store a value and
 * derive the display colour again, while emptying only zeroes the display alpha, so the value
 * survives. The mouse handlers report a selection, empty the swatch or queue the dialog.
 * paintEvent works from the display colour and the border description.
 */
#include "gui/ColorWidget.h"

#include "gui/DisplayColor.h"
#include "style/Skin.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace Nuvel {
namespace GUI {

using Nuvel::DataStorage::ColorExchange;
using Nuvel::Style::Skin::getColor;

// Shared by all swatches, so a replacement takes effect at the next dialog of each. It must not be
// null, as callColorDlg calls it unchecked.
ColorWidget::ColorDialogFunc ColorWidget::myColorDialogFunc = &ColorWidget::QColorDialogFunc;

ColorExchange ColorWidget::QColorDialogFunc(const ColorExchange& color, QWidget* parent, const QString& title)
{
    const QColor chosen = QColorDialog::getColor(color.GetQColor(CMM::cProfile::ptr_t()), parent, title);
    // A cancel has no return value of its own; callColorDlg recognises it by comparing with this
    // same transparent value.
    if (!chosen.isValid())
        return ColorExchange(QColor(Qt::transparent));
    return ColorExchange(chosen);
}

ColorWidget::ColorWidget(QWidget* parent)
    : QWidget(parent)
{
    // Queued connections need the type registered under the name the signals are declared with,
    // hence the full qualification.
    qRegisterMetaType<ColorExchange>("Nuvel::DataStorage::ColorExchange");
    setMouseTracking(true);
    setAcceptDrops(true);
}

ColorWidget::~ColorWidget() = default;

void ColorWidget::deriveDisplayColor()
{
    // The alpha is dropped by rgb(), so an opacity in the stored value does not reach the display
    // conversion.
    const QColor rgb = m_color.GetQColor(CMM::cProfile::ptr_t());
    m_displayColor = widgetDisplayColor(rgb.rgb(), this);
}

void ColorWidget::emitChanged()
{
    // The id starts at 0, so changed stays silent until setId gives a positive one.
    if (m_id > 0)
        emit changed(m_id);
}

void ColorWidget::setColor(const ColorExchange& color)
{
    // An emptied swatch still holds its old value, so equality alone must not end the call:
    // setting that same value again has to fill the swatch.
    if (!isEmpty() && color.IsEqual(m_color, true))
        return;
    m_color = color;
    deriveDisplayColor();
    update();
    emit colorChanged(m_color);
    emitChanged();
}

void ColorWidget::setEmptyColor()
{
    if (isEmpty())
        return;
    // Only changed(id) reports the emptying; the stored value is the same, and colorChanged is not
    // emitted.
    m_displayColor.setAlpha(0);
    update();
    emitChanged();
}

void ColorWidget::setDefColor(const ColorExchange& color)
{
    // The display colour is not derived, so the swatch stays empty; the value serves as the
    // dialog's initial colour and is what hovering reports.
    if (isEmpty())
        m_color = color;
}

void ColorWidget::setStyleOption(const sBorderDef& border)
{
    m_border = border;
    // This drops a bevelled frame too, although its lines use skin colours. getStyleOption then
    // returns width 0, not the width passed in.
    if (m_border.color.alpha() == 0)
        m_border.width = 0;
    update();
}

void ColorWidget::callColorDlg()
{
    static const ColorExchange noColour{QColor(Qt::transparent)};
    const ColorExchange result =
        myColorDialogFunc(m_color, this, QCoreApplication::translate("ColorDialog", "Select Color"));
    // Opacity counts in this comparison; if it were ignored, a chosen opaque black would pass for
    // a cancel.
    if (result.IsEqual(noColour, false))
        return;
    // Unlike setColor, there is no test for an equal value, so confirming the current colour is
    // reported as well and fills an empty swatch.
    m_color = result;
    deriveDisplayColor();
    update();
    emit colorSelected(m_color);
    emit colorChanged(m_color);
    emitChanged();
}

void ColorWidget::scheduleColorDlg()
{
    // The zero timer lets the mouse handler return before the modal dialog starts its own event
    // loop. With this widget as context, the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, &ColorWidget::callColorDlg);
}

bool ColorWidget::event(QEvent* e)
{
    // The right button clears here, so the context-menu event is consumed before it can reach a
    // parent's menu.
    if (e->type() == QEvent::ContextMenu && isEnabled() && m_clearOnRightClick) {
        e->accept();
        return true;
    }
    return QWidget::event(e);
}

void ColorWidget::mousePressEvent(QMouseEvent* e)
{
    if (isEnabled() && e->button() == Qt::LeftButton && m_clickMode != 0 && !isEmpty())
        emit colorSelected(m_color);
    QWidget::mousePressEvent(e);
}

void ColorWidget::mouseReleaseEvent(QMouseEvent* e)
{
    if (isEnabled()) {
        // The release arrives even when the pointer has left the widget, so dragging off before
        // letting go keeps the colour.
        if (e->button() == Qt::RightButton && m_clearOnRightClick && rect().contains(e->pos())) {
            m_displayColor.setAlpha(0);
            update();
            emitChanged();
        } else if (e->button() == Qt::LeftButton && m_clickMode == 0) {
            scheduleColorDlg();
        }
    }
    QWidget::mouseReleaseEvent(e);
}

void ColorWidget::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (isEnabled() && e->button() == Qt::LeftButton && m_clickMode == 1)
        scheduleColorDlg();
    // QWidget's handler calls mousePressEvent, so the second press of a double-click emits
    // colorSelected again, before the queued dialog opens.
    QWidget::mouseDoubleClickEvent(e);
}

void ColorWidget::enterEvent(QEvent* e)
{
    if (isEnabled())
        emit colorHoverEnter(m_color);
    QWidget::enterEvent(e);
}

void ColorWidget::leaveEvent(QEvent* e)
{
    if (isEnabled())
        emit colorHoverLeave();
    QWidget::leaveEvent(e);
}

void ColorWidget::dragEnterEvent(QDragEnterEvent* e)
{
    // Qt delivers the drop only if the drag was accepted on entry.
    if (isEnabled() && e->mimeData() &&
        e->mimeData()->hasFormat(QLatin1String(Nuvel::DataStorage::DragAndDropColorExchange::MimeType)))
        e->acceptProposedAction();
}

void ColorWidget::dropEvent(QDropEvent* e)
{
    if (!isEnabled())
        return;
    // Data that yields no colour leaves the drop unaccepted. An equal colour is accepted, though
    // setColor then emits nothing.
    if (const ColorExchange* value = Nuvel::DataStorage::cast_to_ColorExchange(e->mimeData())) {
        setColor(*value);
        e->acceptProposedAction();
    }
}

void ColorWidget::paintEvent(QPaintEvent*)
{
    using namespace Nuvel::Style::Skin;
    QColor c = m_displayColor;
    if (!isEnabled()) {
        // The weights add up to 32, so white stays 255, while pure green gives 16 * 255 / 32 =
        // 127. Alpha is carried over below, so a disabled empty swatch still looks empty.
        const int grey = (11 * c.red() + 16 * c.green() + 5 * c.blue()) / 32;
        c = QColor(grey, grey, grey, c.alpha());
    }
    const int w = m_border.width;
    const int radius = m_border.radius;
    QRect r = rect(); // (0, 0) to (width - 1, height - 1)
    QPainter painter(this);

    if (w <= 0) {
        painter.fillRect(r, c);
        return;
    }
    if (radius < 0)
        return;

    if (radius == 0) {
        const int half = w / 2;
        if (!m_border.bevelled) {
            painter.setPen(QPen(m_border.color, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            // With w = 3 and a width of 20, the QRect runs from 1 to 17 and drawRect centres its
            // lines on pixels 1 and 18, so the frame covers 0 to 2 and 17 to 19.
            painter.drawRect(QRect(QPoint(half, half), QPoint(r.right() - half - 1, r.bottom() - half - 1)));
        } else {
            // One-pixel lines on the frame's outer edges: light from the
            // top left, shade to the bottom right.
            const int x0 = r.left(), y0 = r.top(), x1 = r.right(), y1 = r.bottom();
            painter.setPen(QPen(getColor(ColorPalette1, QColor(0, 0, 0, 100)), 0));
            painter.drawLine(x0, y0, x1, y0);
            // The four lines share no pixel: the default colours are translucent and would show a
            // stronger corner where two overlapped.
            painter.drawLine(x0, y0 + 1, x0, y1);
            painter.setPen(QPen(getColor(ColorPalette2, QColor(255, 255, 255, 155)), 0));
            painter.drawLine(x1, y0 + 1, x1, y1);
            painter.drawLine(x0 + 1, y1, x1 - 1, y1);
        }
        // From here r is the area inside the frame. A 6 x 6 widget with w = 3 leaves nothing, and
        // the isValid tests then skip the rest.
        r.adjust(w, w, -w, -w);
        if (m_border.innerFrame && r.isValid()) {
            painter.setPen(QPen(getColor(ColorPaletteDelimiter, QColor(255, 255, 255)), 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r.adjusted(0, 0, -1, -1));
            r.adjust(1, 1, -1, -1);
        }
        if (c.alpha() != 0 && r.isValid())
            painter.fillRect(r, c);
        return;
    }

    painter.setRenderHint(QPainter::Antialiasing, true);
    QBrush frameBrush(m_border.color);
    if (m_border.bevelled) {
        painter.setPen(QPen(getColor(ColorPaletteInnerFrame, QColor(217, 217, 217)), 1));
        // The colour is filled by exactly one of three shapes: this one when bevelled without an
        // inner frame, the frame itself when flat without one, otherwise the delimiter at the end.
        painter.setBrush(m_border.innerFrame ? QBrush(Qt::NoBrush) : QBrush(c));
        const QRectF highlight = QRectF(r).adjusted(w - 0.5, w + 0.5, -(w - 0.5), -(w + 0.5));
        painter.drawRoundedRect(highlight, radius, radius, Qt::AbsoluteSize);
        const qreal h = height();
        QLinearGradient gradient(QPointF(0, 0), QPointF(0, h));
        const QColor mid = getColor(ColorPaletteGradient1, QColor(185, 185, 185));
        gradient.setColorAt(0.0, getColor(ColorPaletteGradient0, QColor(119, 119, 119)));
        // With radius 4, a height of 20 puts the stops at 0.2 and 0.8; at height 8 they would
        // meet, so a single one is used.
        if (2 * radius < h) {
            gradient.setColorAt(radius / h, mid);
            gradient.setColorAt(1.0 - radius / h, mid);
        } else {
            gradient.setColorAt(0.5, mid);
        }
        gradient.setColorAt(1.0, getColor(ColorPaletteGradient2, QColor(255, 255, 255)));
        frameBrush = QBrush(gradient);
    }
    // A stroke is centred on its path, so insetting by half the width keeps it inside the widget:
    // w = 3 gives 1.5 and covers 0 to 3.
    const qreal inset = w / 2.0;
    painter.setPen(QPen(frameBrush, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(!m_border.bevelled && !m_border.innerFrame ? QBrush(c) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(QRectF(r).adjusted(inset, inset, -inset, -inset), radius, radius, Qt::AbsoluteSize);
    r.adjust(w, w, -w, -w);
    // Leaves out the highlight's top and bottom lines, which lie just inside the frame.
    if (m_border.bevelled)
        r.adjust(0, 1, 0, -1);
    if (m_border.innerFrame && r.isValid()) {
        painter.setPen(QPen(getColor(ColorPaletteDelimiter, QColor(255, 255, 255)), 1));
        painter.setBrush(c);
        painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius, Qt::AbsoluteSize);
    }
}

} // namespace GUI
} // namespace Nuvel
