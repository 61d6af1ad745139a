/*
 * Paints a tool button as a bare icon, drop-down arrow and text, and passes other complex controls
 * to the application's style. The option's sub-controls decide whether icon and arrow are painted,
 * so a button without a menu part gets no arrow. The arrow uses an adjusted copy of the state
 * flags, while the icon reads the option's own.
 */
#include "gui/NuvelToolButtonStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionToolButton>

#include <algorithm>

NuvelToolButtonStyle::NuvelToolButtonStyle() = default;

NuvelToolButtonStyle::~NuvelToolButtonStyle() = default;

void NuvelToolButtonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ToolButton) {
        QApplication::style()->drawComplexControl(control, option, painter, widget);
        return;
    }
    // Version 1 or more of the tool-button option; any other draws nothing.
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!tool)
        return;

    const QRect button = subControlRect(CC_ToolButton, tool, SC_ToolButton, widget);
    const QRect menuArea = subControlRect(CC_ToolButton, tool, SC_ToolButtonMenu, widget);

    State buttonState = tool->state;
    if ((buttonState & State_AutoRaise) && !(buttonState & (State_MouseOver | State_Enabled)))
        buttonState &= ~State_Raised;
    // Only the arrow looks pressed while the menu part is the active one; the icon is not
    // affected.
    State menuState = buttonState;
    if (tool->activeSubControls & SC_ToolButtonMenu)
        menuState |= State_Sunken;

    if (tool->subControls & SC_ToolButton) {
        // The icon is not requested larger than the button: a 32 pixel icon in a 20 pixel button
        // is asked for at 20.
        const QSize size(std::min(tool->rect.width(), tool->iconSize.width()),
                         std::min(tool->rect.height(), tool->iconSize.height()));
        QIcon::Mode mode = QIcon::Normal;
        if (!(tool->state & State_Enabled))
            mode = QIcon::Disabled;
        else if ((tool->state & State_MouseOver) && (tool->state & State_AutoRaise))
            mode = QIcon::Active;
        // A checked button shows the same icon as one held down.
        const QIcon::State state = (tool->state & (State_Sunken | State_On)) ? QIcon::On : QIcon::Off;
        const QPixmap pixmap = tool->icon.pixmap(size, mode, state);
        if (!pixmap.isNull())
            drawItemPixmap(painter, button, Qt::AlignCenter, pixmap);
    }
    if (tool->subControls & SC_ToolButtonMenu) {
        // A plain option (version 0, type 0) with the option's palette.
        QStyleOption menu(0, 0);
        menu.palette = tool->palette;
        menu.rect = menuArea;
        menu.state = menuState;
        if (menuState & (State_Raised | State_Sunken | State_On))
            drawPrimitive(PE_IndicatorButtonDropDown, &menu, painter, widget);
        drawPrimitive(PE_IndicatorArrowDown, &menu, painter, widget);
    }
    // Centred in the same rectangle as the icon and painted last, so the text lies over the icon
    // when both are set.
    if (!tool->text.isEmpty())
        drawItemText(painter, button, Qt::AlignCenter, tool->palette, tool->state & State_Enabled, tool->text,
                     QPalette::ButtonText);
}
