/*
 * Paints a push button as a tab and leaves other elements, and calls without a widget, to the
 * application's style. NVLProgressBarStyle::usingNuvelStyle chooses between palette colours and
 * the skin's background image. A checked tab is outlined on three sides and open below; an
 * unchecked one has a line along the bottom.
 */
#include "gui/NuvelStyledPushBTab.h"

#include "gui/NVLProgressBarStyle.h"
#include "style/StyleManager.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

NuvelStyledPushBTab::NuvelStyledPushBTab()
    : NuvelStyledPushBTab(false)
{
}

// The image is looked up and loaded once, here, so a skin chosen later does not reach an existing
// object.
NuvelStyledPushBTab::NuvelStyledPushBTab(bool greyOutline)
    : m_background(Nuvel::Style::StyleManager::realName(QStringLiteral("skin/nuvel_background.png")))
    , m_greyOutline(greyOutline)
{
}

NuvelStyledPushBTab::~NuvelStyledPushBTab() = default;

void NuvelStyledPushBTab::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (element != CE_PushButton || !widget) {
        QApplication::style()->drawControl(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    const int W = r.width();
    const int H = r.height();
    const bool checked = option->state & State_On;
    painter->save();
    // Lines are in the widget's coordinates; cosmetic one-pixel pens.
    if (NVLProgressBarStyle::usingNuvelStyle) {
        painter->fillRect(r, option->palette.color(QPalette::Window));
        const QColor dark = option->palette.color(QPalette::Dark);
        const QColor light = option->palette.color(QPalette::Light);
        if (checked) {
            painter->setPen(QPen(dark, 0));
            // For 80 by 24 this runs (1,23), (1,0), (78,0), (78,23); the two short lines below add
            // feet at x 0..1 and 78..79, reaching both edges of the button.
            const QPoint outer[] = {{1, H - 1}, {1, 0}, {W - 2, 0}, {W - 2, H - 1}};
            painter->drawPolyline(outer, 4);
            painter->drawLine(0, H - 1, 1, H - 1);
            painter->drawLine(W - 2, H - 1, W - 1, H - 1);
            painter->setPen(QPen(light, 0));
            const QPoint inner[] = {{2, H - 1}, {2, 1}, {W - 3, 1}, {W - 3, H - 1}};
            painter->drawPolyline(inner, 4);
        } else {
            if (m_greyOutline) {
                painter->setPen(QPen(QColor(Qt::gray), 0));
                // Begins at y 1, one row lower than a checked tab's outline; the dark line drawn
                // afterwards covers its lower ends.
                const QPoint grey[] = {{1, H - 1}, {1, 1}, {W - 2, 1}, {W - 2, H - 1}};
                painter->drawPolyline(grey, 4);
            }
            painter->setPen(QPen(dark, 0));
            painter->drawLine(0, H - 1, W, H - 1);
        }
    } else {
        painter->fillRect(r, QBrush(m_background));
        painter->setPen(QPen(QColor(Qt::darkGray), 0));
        if (checked) {
            painter->drawLine(1, 0, W - 1, 0);
            painter->drawLine(1, 1, 1, H - 2);
            // This side sits in the last pixel column, so only the left side gets a foot.
            painter->drawLine(W - 1, 1, W - 1, H - 2);
            painter->drawLine(0, H - 2, 1, H - 2);
        } else {
            painter->drawLine(0, H - 2, W, H - 2);
        }
    }
    // Only the text is drawn: an icon in the option is ignored, and a pressed or hovered button
    // looks like a resting one.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option))
        drawItemText(painter, r, Qt::AlignCenter, option->palette, option->state & State_Enabled, button->text,
                     QPalette::ButtonText);
    painter->restore();
}
