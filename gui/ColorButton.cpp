/*
 * Holds one QColor as the button's value and derives from it a second colour that paintEvent
 * shows. After construction the value changes through SetButtonColor alone: the dialog, setColor
 * and the clearing click all end there, so comparison, repaint and valueChanged stay in one place.
 * The timer is both the clock of the selection marker and the flag that paintEvent tests before
 * drawing it.
 */
#include "gui/ColorButton.h"

#include "gui/DisplayColor.h"
#include "gui/NVLProgressBarStyle.h"
#include "style/Skin.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

using Nuvel::Style::Skin::getColor;

colorButton::colorButton(QWidget* parent)
    : QToolButton(parent)
{
    m_color = getColor(Nuvel::Style::Skin::ColorButton1, QColor(192, 220, 192, 255));
    updateDisplayColor();
    // Matches the initial m_dialogMode. setDialogMode returns early when the mode is unchanged, so
    // asking it for ClickOpensDialog on a new button would not make this connection.
    connect(this, &QToolButton::clicked, this, &colorButton::showDialog);

    // Grey 204 where x / 3 and y / 3 differ in parity, else white.
    QImage chequer(6, 6, QImage::Format_RGB32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // For x = 4, y = 1 the parities are 1 and 0, hence grey; for x = 4, y = 4 both are 1,
            // hence white. The four 3-pixel squares repeat without a seam when used as a brush.
            const int v = ((x / 3) % 2 != (y / 3) % 2) ? 204 : 255;
            chequer.setPixel(x, y, qRgb(v, v, v));
        }
    m_chequer = QPixmap::fromImage(chequer);

    m_dashPen.setDashPattern({3, 3});
    m_timer.setInterval(100);
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &colorButton::updateAnimate);
}

colorButton::~colorButton() = default;

void colorButton::updateDisplayColor()
{
    // rgb() gives alpha 255 whatever m_color holds, so the conversion is handed an opaque colour.
    m_displayColor = Nuvel::GUI::widgetDisplayColor(m_color.rgb(), this);
}

void colorButton::SetButtonColor(const QColor& color)
{
    // The comparison includes alpha, so going from opaque black to the empty colour counts as a
    // change.
    if (color == m_color)
        return;
    m_color = color;
    // With alpha 0 paintEvent uses a pattern instead of m_displayColor, so the old display colour
    // can stay.
    if (m_color.alpha() != 0)
        updateDisplayColor();
    update();
    // Sent after the colour is stored, so a slot that calls GetButtonColor reads the new one.
    // Opaque values are negative as int: opaque red, 0xFFFF0000, arrives as -65536.
    if (!signalsBlocked())
        emit valueChanged(int(m_color.rgba()));
}

void colorButton::setSelected(bool selected)
{
    // Also keeps a repeated call from restarting the running timer, which would delay the next
    // step.
    if (selected == m_selected)
        return;
    m_selected = selected;
    if (selected)
        m_timer.start();
    else
        m_timer.stop();
    update();
}

void colorButton::setDialogMode(DialogMode mode)
{
    if (mode == m_dialogMode)
        return;
    m_dialogMode = mode;
    if (mode == ClickOpensDialog)
        connect(this, &QToolButton::clicked, this, &colorButton::showDialog, Qt::UniqueConnection);
    else
        disconnect(this, &QToolButton::clicked, this, &colorButton::showDialog);
}

void colorButton::showDialog()
{
    if (!isEnabled())
        return;
    const QColor chosen =
        QColorDialog::getColor(m_color, this, QCoreApplication::translate("ColorDialog", "Select Color"));
    // A cancelled dialog returns an invalid colour.
    if (chosen.isValid())
        SetButtonColor(chosen);
}

void colorButton::setColor(int argb)
{
    QRgb value = QRgb(argb);
    // Without this a plain 0x00FF0000 would be stored with alpha 0 and painted as empty; it
    // becomes 0xFFFF0000.
    if (!m_emptyAllowed)
        value |= 0xFF000000u;
    SetButtonColor(QColor(qRed(value), qGreen(value), qBlue(value), qAlpha(value)));
}

void colorButton::updateAnimate()
{
    // The dash pattern, 3 on and 3 off, repeats after 6 units, so the step from 5 back to 0
    // continues the movement without a jump.
    m_animationStep = (m_animationStep + 1) % 6;
    update();
}

void colorButton::mousePressEvent(QMouseEvent* event)
{
    // Clearing acts on the press and before the base class sees it, so valueChanged(0) comes ahead
    // of the button's own pressed signal.
    if (m_emptyAllowed &&
        (event->button() == Qt::RightButton ||
         (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier))))
        SetButtonColor(QColor(0, 0, 0, 0));
    QToolButton::mousePressEvent(event);
}

// The base handler is not called: QWidget's forwards a double-click to mousePressEvent, which
// would press the button a second time.
void colorButton::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!signalsBlocked())
        emit mouseDblClickEvent();
    if (m_dialogMode == DoubleClickOpensDialog)
        showDialog();
}

void colorButton::paintEvent(QPaintEvent*)
{
    const QRect r = contentsRect();
    const qreal left = r.left();
    const qreal top = r.top();
    const qreal W = r.width();
    const qreal H = r.height();
    QPainter painter(this);
    if (autoFillBackground())
        painter.fillRect(r, palette().brush(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing, true);

    QBrush fill;
    if (!isEnabled())
        fill = Qt::transparent;
    else if (m_color.alpha() == 0)
        fill = NVLProgressBarStyle::usingNuvelStyle ? QBrush(m_chequer) : QBrush(Qt::gray, Qt::DiagCrossPattern);
    else
        fill = QBrush(m_displayColor);

    if (NVLProgressBarStyle::usingNuvelStyle) {
        using namespace Nuvel::Style::Skin;
        painter.setBrush(fill);
        painter.setPen(getColor(ColorButton2, QColor(217, 217, 217)));
        // The half-pixel offsets centre the 1-pixel pen on whole pixels, which keeps straight
        // edges sharp under antialiasing. This outline lies one pixel inside the frame drawn below
        // at top and bottom and shares its sides.
        painter.drawRoundedRect(QRectF(left + 0.5, top + 1.5, W - 1, H - 3), 4, 4, Qt::AbsoluteSize);

        const QColor mid = getColor(ColorButton4, QColor(185, 185, 185));
        QLinearGradient frame(QPointF(left, top), QPointF(left, r.bottom()));
        frame.setColorAt(0.0, getColor(ColorButton3, QColor(119, 119, 119)));
        // The middle colour spans 4 px from either end. On a button 8 px
        // high or less those stops would meet or cross (4/H >= 1 - 4/H, and
        // past 1 when H < 4, which QGradient ignores with a warning): one
        // stop at the middle instead.
        if (H > 8) {
            // For H = 20 the stops lie at 0.2 and 0.8.
            frame.setColorAt(4.0 / H, mid);
            frame.setColorAt(1.0 - 4.0 / H, mid);
        } else {
            frame.setColorAt(0.5, mid);
        }
        frame.setColorAt(1.0, getColor(ColorButton5, QColor(255, 255, 255)));
        painter.setPen(QPen(QBrush(frame), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(left + 0.5, top + 0.5, W - 1, H - 1), 4, 4, Qt::AbsoluteSize);
    } else {
        const QPen pen(isEnabled() ? QColor(Qt::black) : QColor(Qt::gray));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(left + 0.5, top + 0.5, W - 1, H - 1), 4, 4, Qt::AbsoluteSize);
        painter.setBrush(fill);
        // The outer line fills pixel 0 and this one pixel 2, leaving a one-pixel gap between them.
        painter.drawRoundedRect(QRectF(left + 2.5, top + 2.5, W - 5, H - 5), 4, 4, Qt::AbsoluteSize);
    }

    if (m_timer.isActive()) {
        m_dashPen.setDashOffset(m_animationStep);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setBrush(Qt::NoBrush);
        // drawRect puts the right and bottom lines one pixel beyond the QRect, so right - 3 draws
        // at right - 2, the same margin as on the left; the 3 and 4 do the same vertically.
        const QRect marker(QPoint(r.left() + 2, r.top() + 3), QPoint(r.right() - 3, r.bottom() - 4));
        painter.setPen(QPen(Qt::white));
        // The solid white line goes first and shows through the gaps of the dashes.
        painter.drawRect(marker);
        painter.setPen(m_dashPen);
        painter.drawRect(marker);
    }
}
