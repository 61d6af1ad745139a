// NuvelStyle's measurements: pixel metrics, style hints and layout spacing,
// content sizes, sub-element rectangles and tab layout, sub-control
// geometry and hit testing. Most sizes follow the skin's images, so a skin
// with larger images gets larger controls.
#include "style/NuvelStyle.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QStyleOption>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Style {

namespace {

// A null widget and an unset property both come back as an empty QString, so callers can compare
// the result with a shape name without testing the widget first.
QString shapeOf(QWidget const* widget)
{
    return widget ? widget->property(nuvelShapeProperty).toString() : QString();
}

// The range test leans on Qt's order of QTabBar::Shape, where the four rounded shapes come first
// and the four triangular ones follow without a gap.
bool isTriangular(QTabBar::Shape shape)
{
    return shape >= QTabBar::TriangularNorth && shape <= QTabBar::TriangularEast;
}

bool isVerticalTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest ||
           shape == QTabBar::TriangularEast;
}

bool isSouthTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth;
}

bool isWestTab(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest;
}

// The skin's scroll-bar image folder for a widget's shape.
char const* scrollFolder(QString const& shape)
{
    // The folder ends in a slash because joined() adds the file name directly behind it. A shape
    // that is neither mini nor midi, and a widget with no shape at all, gets the plain skin
    // folder.
    if (shape == QLatin1String(nuvelShapeScrollMini))
        return "skin/mini/";
    if (shape == QLatin1String(nuvelShapeScrollMidi))
        return "skin/midi/";
    return "skin/";
}

// Returns an owning byte array. Callers hand the temporary straight to imageSize(), where it lives
// until the end of the full expression; keeping only its char pointer for later would leave that
// pointer dangling.
QByteArray joined(char const* folder, char const* name) { return QByteArray(folder) + name; }

// A control number from Qt's custom range. It shares the slider's option type and geometry, so
// subControlRect() and hitTestComplexControl() test for it beside CC_Slider.
QStyle::ComplexControl const kLevelWedge = QStyle::ComplexControl(QStyle::CC_CustomBase + 1);

} // namespace

// An image that cannot be fetched counts as 0 by 0, not as an error. For the metrics that return
// an image side unchanged, that gives 0, which differs from the -1 marker in pixelMetric() and so
// does not bring in the base style's value.
QSize NuvelStyle::imageSize(char const* name) const
{
    QPixmap p;
    return getPixmap(name, p) ? p.size() : QSize(0, 0);
}

// Cases either return at once or store into value. The marker -1 left in value means no answer
// here, and the call then goes on to NuvelOldStyle. A case that has to report -1 itself must
// therefore return directly.
int NuvelStyle::pixelMetric(PixelMetric metric, QStyleOption const* option, QWidget const* widget) const
{
    int value = -1;
    switch (metric) {
    case PM_ButtonDefaultIndicator:
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarHMargin:
    case PM_TabBarTabShiftVertical:
    case PM_ToolBarItemMargin:
        return 0;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
    case PM_DockWidgetFrameWidth:
    case PM_MenuBarPanelWidth:
        return 1;
    case PM_ProgressBarChunkWidth:
    case PM_MenuPanelWidth:
    case PM_MenuBarVMargin:
    case PM_ToolBarItemSpacing:
    case PM_ToolBarSeparatorExtent:
    case PM_DockWidgetTitleMargin:
        return 2;
    case PM_MenuBarItemSpacing:
    case PM_HeaderMargin:
        return 3;
    case PM_SplitterWidth:
    case PM_MdiSubWindowFrameWidth:
        return 4;
    case PM_DockWidgetSeparatorExtent:
        return 6;
    case PM_ToolBarHandleExtent:
        return 9;
    case PM_ToolBarExtensionExtent:
        return 11;
    case PM_TabBarIconSize:
        return 12;
    case PM_ScrollBarSliderMin:
        return 18;
    case PM_DockWidgetHandleExtent:
        return 20;
    case PM_ToolBarIconSize:
        return 27;
    // These -1 results are real answers and must not reach the fallback below. For the two layout
    // spacings, -1 tells Qt's layouts to ask layoutSpacing() for each pair of controls; for the
    // drag distance, it turns off the slider's jump back when the mouse strays.
    case PM_MaximumDragDistance:
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return -1;
    case PM_DefaultFrameWidth:
        // The cast accepts a null widget and then yields 2. The combo box geometry in
        // subControlRect() relies on this when it asks for the metric with neither option nor
        // widget.
        return qobject_cast<QMenu const*>(widget) ? 1 : 2;
    // The height of the horizontal bar's left image gives the thickness for vertical bars as well,
    // so both orientations of one shape are equally thick.
    case PM_ScrollBarExtent:
        value = imageSize(joined(scrollFolder(shapeOf(widget)), "scrollbars-h-left.png")).height();
        break;
    case PM_SliderThickness:
        value = imageSize("skin/palette-slider-button.png").height();
        break;
    case PM_SliderControlThickness:
        value = imageSize("skin/palette-slider-h-tint.png").height();
        break;
    case PM_SliderLength:
        value = imageSize("skin/palette-slider-button.png").width();
        break;
    // TicksBothSides is the union of the above and below bits, so ticks on either side alone also
    // give 12. The offset is per side: sizeFromContents() adds it once for each side that has
    // ticks.
    case PM_SliderTickmarkOffset:
        if (auto const* slider = qstyleoption_cast<QStyleOptionSlider const*>(option))
            value = (slider->tickPosition & QSlider::TicksBothSides) ? 12 : 0;
        else
            value = 0;
        break;
    // The handle's travel is the length along the slider's axis less the handle. A horizontal
    // slider 200 wide with a handle of 14 leaves 186.
    case PM_SliderSpaceAvailable:
        if (auto const* slider = qstyleoption_cast<QStyleOptionSlider const*>(option)) {
            int const length = pixelMetric(PM_SliderLength, option, widget);
            value = (slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height()) - length;
        } else {
            value = 0;
        }
        break;
    case PM_TabBarTabOverlap:
        if (auto const* tab = qstyleoption_cast<QStyleOptionTab const*>(option))
            value = isTriangular(tab->shape) ? 1 : 2;
        else
            value = 3;
        break;
    case PM_TabBarTabVSpace:
        if (auto const* tab = qstyleoption_cast<QStyleOptionTab const*>(option))
            value = isTriangular(tab->shape) ? 5 : 6;
        else
            value = 2;
        break;
    // The bar is at least 30 high and grows only when the font's line spacing exceeds that. The
    // widget's font wins over the option's; with neither, the result is 30.
    case PM_TitleBarHeight: {
        int spacing = 30;
        if (widget)
            spacing = widget->fontMetrics().lineSpacing();
        else if (option)
            spacing = option->fontMetrics.lineSpacing();
        value = std::max(30, spacing);
        break;
    }
    case PM_IndicatorWidth:
        value = imageSize("skin/checkbox-normal.png").width();
        break;
    case PM_IndicatorHeight:
        value = imageSize("skin/checkbox-normal.png").height();
        break;
    case PM_ExclusiveIndicatorWidth:
        value = imageSize("skin/radiobutton-normal.png").width();
        break;
    case PM_ExclusiveIndicatorHeight:
        value = imageSize("skin/radiobutton-normal.png").height();
        break;
    case PM_ToolBarFrameWidth:
        return shapeOf(widget) == QLatin1String(nuvelShapeTopBar) ? 0 : 2;
    // Only the tool and icon-menu shapes fix an icon size. For other shapes value stays -1 and the
    // base style decides.
    case PM_SmallIconSize: {
        QString const shape = shapeOf(widget);
        if (shape == QLatin1String(nuvelShapeTool) || shape == QLatin1String(nuvelShapeToolBtn))
            return toolIconSize;
        if (shape == QLatin1String(nuvelIconMenu))
            return menuIconSize;
        break;
    }
    // The four layout margins share the size grip's height, so changing the grip image also moves
    // the contents of layouts that use the style's margins. CT_SizeGrip in sizeFromContents()
    // takes off the same 5 pixels and should stay in step.
    case PM_SizeGripSize:
    case PM_LayoutLeftMargin:
    case PM_LayoutTopMargin:
    case PM_LayoutRightMargin:
    case PM_LayoutBottomMargin:
        value = imageSize("skin/statusbar-resizeico.png").height() - 5;
        break;
    default:
        // A custom metric has no enumerator to list as a case, so it is picked out by number here.
        if (metric == PM_CustomBase + 1)
            return 17;
        break;
    }
    if (value != -1)
        return value;
    return NuvelOldStyle::pixelMetric(metric, option, widget);
}

int NuvelStyle::styleHint(StyleHint hint, QStyleOption const* option, QWidget const* widget,
                          QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ScrollBar_MiddleClickAbsolutePosition:
    case SH_TitleBar_NoBorder:
    case SH_ToolBox_SelectedPageTitleBold:
    case SH_TitleBar_AutoRaise:
    case SH_ItemView_ShowDecorationSelected:
    case SH_ItemView_ArrowKeysNavigateIntoChildren:
        return 1;
    case SH_MainWindow_SpaceBelowMenuBar:
    case SH_FormLayoutWrapPolicy:
        return 0;
    // The result is 1 only for a combo box that is not editable. An option of another type, or
    // none, gives 0.
    case SH_ComboBox_Popup:
        if (auto const* combo = qstyleoption_cast<QStyleOptionComboBox const*>(option))
            return combo->editable ? 0 : 1;
        return 0;
    // Goes straight to QCommonStyle and so passes over whatever NuvelOldStyle would answer for
    // this hint.
    case SH_LineEdit_PasswordCharacter:
        return QCommonStyle::styleHint(hint, option, widget, returnData);
    case SH_ToolButton_PopupDelay:
        return 400;
    // Both hints name the left button. QSlider checks the absolute set first, so a left click on
    // the groove moves the handle to the click rather than by a page.
    case SH_Slider_AbsoluteSetButtons:
    case SH_Slider_PageSetButtons:
        return Qt::LeftButton;
    case SH_DialogButtonLayout:
        return 2;
    case SH_MessageBox_TextInteractionFlags:
        return Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
    case SH_FormLayoutFieldGrowthPolicy:
        return 1;
    case SH_FormLayoutFormAlignment:
        return int(Qt::AlignLeft | Qt::AlignTop);
    case SH_FormLayoutLabelAlignment:
        return int(Qt::AlignRight);
    // Cuts the window's corners out of its rectangle. The region is filled in only when both an
    // option and a mask return structure are given, but the answer is 1 either way, so a caller
    // that wants the shape must pass the structure.
    case SH_WindowFrame_Mask: {
        auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(returnData);
        if (option && mask) {
            QRect const r = option->rect;
            // QRect's right() and bottom() are the last pixels inside the rectangle. For a window
            // 100 wide at 0, R is 99, and a strip 2 wide starting at R - 1 covers pixels 98 and
            // 99.
            int const L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
            QRegion region(r);
            region -= QRect(L, T, 2, 1);
            region -= QRect(R - 1, T, 2, 1);
            region -= QRect(L, T + 1, 1, 1);
            region -= QRect(R, T + 1, 1, 1);
            auto const* title = qstyleoption_cast<QStyleOptionTitleBar const*>(option);
            // Each top corner loses three pixels: two in the first row and one in the second. A
            // minimized title bar gets the same cut at the bottom, while any other window loses a
            // single pixel in each bottom corner.
            if (title && (title->titleBarState & Qt::WindowMinimized)) {
                region -= QRect(L, B, 2, 1);
                region -= QRect(R - 1, B, 2, 1);
                region -= QRect(L, B - 1, 1, 1);
                region -= QRect(R, B - 1, 1, 1);
            } else {
                region -= QRect(L, B, 1, 1);
                region -= QRect(R, B, 1, 1);
            }
            mask->region = region;
        }
        return 1;
    }
    default:
        break;
    }
    return NuvelOldStyle::styleHint(hint, option, widget, returnData);
}

// The tests run from specific to general and the first match wins, so their order is part of the
// result. A label followed by a push button gets the button's 10 or 9, not the label's 5, and a
// label followed by a line edit gets 5, not 7.
int NuvelStyle::layoutSpacing(QSizePolicy::ControlType control1, QSizePolicy::ControlType control2,
                              Qt::Orientation orientation, QStyleOption const*, QWidget const*) const
{
    using CT = QSizePolicy;
    // True when either control is of one of the given types; it does not ask for both.
    auto both = [&](QSizePolicy::ControlTypes types) { return (control1 & types) || (control2 & types); };
    // Looks at the second control only. A button box that comes first falls to the next test and
    // gets the push button spacing.
    if (control2 == CT::ButtonBox)
        return 11;
    if (both(CT::PushButton | CT::ButtonBox))
        return orientation == Qt::Horizontal ? 10 : 9;
    // Applies only when the label comes first. A line edit followed by a label passes this test by
    // and ends at 7.
    if (control1 == CT::Label &&
        (control2 & (CT::DefaultType | CT::CheckBox | CT::ComboBox | CT::Label | CT::LineEdit | CT::RadioButton |
                     CT::Slider | CT::SpinBox | CT::ToolButton)))
        return 5;
    // A check box with a radio button counts as a check pair in either order. Stacked vertically,
    // such pairs are 2 apart and two radio buttons are 1 apart; side by side, both kinds use 8.
    bool const pairChecks = (control1 == CT::CheckBox && control2 == CT::CheckBox) ||
                            (control1 == CT::CheckBox && control2 == CT::RadioButton) ||
                            (control1 == CT::RadioButton && control2 == CT::CheckBox);
    bool const pairRadios = control1 == CT::RadioButton && control2 == CT::RadioButton;
    if (pairChecks || pairRadios) {
        if (orientation == Qt::Horizontal)
            return 8;
        if (orientation == Qt::Vertical)
            return pairRadios ? 1 : 2;
    } else if (orientation == Qt::Horizontal && (control2 == CT::CheckBox || control2 == CT::RadioButton)) {
        // Only the second control matters here. A line edit followed by a check box is 8 apart in
        // a row, but a check box followed by a line edit goes on to the later test and gets 7.
        return 8;
    }
    if (both(CT::TabWidget | CT::GroupBox | CT::Frame))
        return 11;
    if (both(CT::SpinBox | CT::Slider | CT::LineEdit | CT::Line | CT::ComboBox))
        return 7;
    return 6;
}

// Push buttons and header sections return early. The other types start from the base style's size,
// and the switch then replaces or corrects the parts that the skin decides.
QSize NuvelStyle::sizeFromContents(ContentsType type, QStyleOption const* option, QSize const& contents,
                                   QWidget const* widget) const
{
    QString const shape = shapeOf(widget);
    if (type == CT_PushButton) {
        // A button shaped left or right gives up the end image on that side and keeps 1 pixel in
        // its place. With end images 9 wide, contents of 50 and some text, a plain button is 9 +
        // 50 + 9 + 10 = 78 wide and a left one is 70.
        int const left =
            shape == QLatin1String(nuvelShapeLeft) ? 1 : imageSize("skin/palette-button-left.png").width();
        int const right =
            shape == QLatin1String(nuvelShapeRight) ? 1 : imageSize("skin/palette-button-right.png").width();
        int width = left + contents.width() + right;
        // The extra 10 pixels are for text only, so an icon-only button stays narrow. A widget
        // that is not a QPushButton does not get them either.
        if (auto const* button = qobject_cast<QPushButton const*>(widget))
            if (!button->text().isEmpty())
                width += 10;
        // The height comes from the tint image alone; the height of the contents is ignored.
        return QSize(width, imageSize("skin/palette-button-tint.png").height());
    }

    QSize base;
    if (type == CT_HeaderSection) {
        // Header sections are sized without their icon.
        if (auto const* header = qstyleoption_cast<QStyleOptionHeader const*>(option)) {
            // The option is const, so the icon is cleared in a copy. The copy must be a full
            // QStyleOptionHeader, because the base style is given it in place of the original.
            QStyleOptionHeader copy(*header);
            copy.icon = QIcon();
            return NuvelOldStyle::sizeFromContents(type, &copy, contents, widget);
        }
    }
    base = NuvelOldStyle::sizeFromContents(type, option, contents, widget);

    switch (type) {
    case CT_ToolButton:
        // With these shapes the icon alone sets the button's size, and text beside an icon adds
        // nothing. A button with text and no icon keeps the base size, and one with neither takes
        // its iconSize().
        if (shape == QLatin1String(nuvelShapeNone) || shape == QLatin1String(nuvelShapeTool) ||
            shape == QLatin1String(nuvelShapeToolBtn)) {
            if (auto const* button = qobject_cast<QAbstractButton const*>(widget)) {
                // Asking for 512 by 512 yields the largest size the icon offers within that limit,
                // whatever the button's own iconSize() says. The Off state is always used, so
                // checking the button does not change its size.
                if (!button->icon().isNull())
                    return button->icon().actualSize(QSize(512, 512), QIcon::Normal, QIcon::Off);
                if (button->text().isEmpty())
                    return button->iconSize();
            }
        }
        return base;
    case CT_ComboBox:
        return QSize(base.width(), imageSize("skin/palette-dropbox-htint.png").height());
    case CT_ProgressBar:
        if (auto const* bar = qstyleoption_cast<QStyleOptionProgressBar const*>(option)) {
            // Thickness applies across the bar: it is the height of a horizontal bar and the width
            // of a vertical one. The length stays with the base style.
            int const thickness = progressBarHeight + 4;
            return bar->orientation == Qt::Vertical ? QSize(thickness, base.height()) : QSize(base.width(), thickness);
        }
        return base;
    case CT_MenuItem:
        if (auto const* item = qstyleoption_cast<QStyleOptionMenuItem const*>(option)) {
            int width = base.width();
            if (shape == QLatin1String(nuvelIconMenu))
                width -= 24;
            int height = base.height();
            // A separator without text is a 2 pixel line. One with text is a heading and needs a
            // full line of its font.
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                height = item->text.isEmpty() ? 2 : item->fontMetrics.lineSpacing();
            return QSize(width, height);
        }
        return base;
    case CT_MenuBarItem:
        return QSize(base.width(), base.height() + 2);
    // Thickness is the handle plus one tick offset for each side that has ticks. With a handle 20
    // thick it is 20 without ticks, 32 with ticks on one side and 44 with both.
    case CT_Slider:
        if (auto const* slider = qstyleoption_cast<QStyleOptionSlider const*>(option)) {
            int thickness = pixelMetric(PM_SliderThickness, option, widget);
            int const ticks = pixelMetric(PM_SliderTickmarkOffset, option, widget);
            if (slider->tickPosition & QSlider::TicksAbove)
                thickness += ticks;
            if (slider->tickPosition & QSlider::TicksBelow)
                thickness += ticks;
            return slider->orientation == Qt::Horizontal ? QSize(base.width(), thickness)
                                                         : QSize(thickness, base.height());
        }
        return base;
    case CT_ScrollBar:
        if (auto const* bar = qstyleoption_cast<QStyleOptionSlider const*>(option)) {
            char const* folder = scrollFolder(shape);
            // The arrow's length is the end image less the cap drawn in the same image.
            // subControlRect() works out its b by the same formula, and the two must agree or the
            // minimum length no longer leaves room for the slider.
            int const arrow = bar->orientation == Qt::Horizontal
                                  ? imageSize(joined(folder, "scrollbars-h-left.png")).width() - scrollBarCapWidth
                                  : imageSize(joined(folder, "scrollbars-v-up.png")).height() - scrollBarCapHeight;
            // The shortest bar holds two arrows and the smallest slider. Arrows of 16 give 18 + 2
            // * 16 = 50.
            int const length = pixelMetric(PM_ScrollBarSliderMin, option, widget) + 2 * arrow;
            int const extent = pixelMetric(PM_ScrollBarExtent, option, widget);
            return bar->orientation == Qt::Horizontal ? QSize(length, extent) : QSize(extent, length);
        }
        return base;
    case CT_SpinBox:
        return QSize(base.width(), imageSize("skin/palette-input-htint.png").height());
    case CT_SizeGrip: {
        QSize const grip = imageSize("skin/statusbar-resizeico.png");
        return QSize(grip.width(), grip.height() - 5);
    }
    default:
        return base;
    }
}

// Splits a tab into icon and text rectangles. Either output pointer may be null. Horizontal tabs
// get mirrored rectangles within option->rect. Vertical tabs are laid out as if lying flat, in a
// rectangle at 0, 0 with width and height swapped, so the caller has to supply the rotation and
// the tab's position.
void NuvelStyle::tabLayout(QStyleOptionTab const* option, QWidget const* widget, QRect* textRect,
                           QRect* iconRect) const
{
    bool const triangular = isTriangular(option->shape);
    bool const vertical = isVerticalTab(option->shape);
    bool const selected = option->state & State_Selected;
    int const vshift = pixelMetric(PM_TabBarTabShiftVertical, option, widget);
    int const hshift = pixelMetric(PM_TabBarTabShiftHorizontal, option, widget);
    int const hpad = pixelMetric(PM_TabBarTabHSpace, option, widget) / 2;
    int const vpad = pixelMetric(PM_TabBarTabVSpace, option, widget) / 2;

    QRect tr = option->rect;
    if (vertical)
        tr = QRect(0, 0, option->rect.height(), option->rect.width());
    int const pad = triangular ? 2 : hpad;
    // Kept from before the vertical shift is applied, so that a selected rounded tab can go back
    // to its unshifted top further down.
    int const topWithoutShift = tr.top() - vpad;
    tr.setLeft(tr.left() + pad);
    // The rectangle reaches past the tab by vpad at both top and bottom, which keeps its middle in
    // place. A rounded tab 24 high at 0 has a vpad of 3 and runs from -3 to 26.
    tr.setTop(tr.top() + (isSouthTab(option->shape) ? -vshift : vshift) - vpad);
    tr.setRight(tr.right() + hshift - pad);
    tr.setBottom(tr.bottom() + vpad);
    // A selected rounded tab drops both shifts: the top is restored and the hshift added to the
    // right edge is taken off again. Triangular tabs keep the shifted rectangle.
    if (selected && !triangular) {
        tr.setTop(topWithoutShift);
        tr.setRight(tr.right() - hshift);
    }
    // On a vertical tab the button's height lies along the text, so that is the side to subtract.
    // The extra 4 is the gap between button and text.
    if (!option->leftButtonSize.isEmpty())
        tr.setLeft(tr.left() + (vertical ? option->leftButtonSize.height() : option->leftButtonSize.width()) + 4);
    // With this property set, the right button lies over the text, and the text gives up no room
    // for it. subElementRect() reads the same property to place the button.
    bool const overlayRight = widget && widget->property("styleOverlayTabButtonRight").toBool();
    if (!option->rightButtonSize.isEmpty() && !overlayRight)
        tr.setRight(tr.right() - (vertical ? option->rightButtonSize.height() : option->rightButtonSize.width()) - 4);

    if (!option->icon.isNull()) {
        QSize request = option->iconSize;
        // An icon size that was not set is negative. The small icon metric then stands in for it,
        // and that depends on the widget's shape.
        if (request.width() < 0 || request.height() < 0) {
            int const extent = pixelMetric(PM_SmallIconSize, option, widget);
            request = QSize(extent, extent);
        }
        QSize const actual = option->icon.actualSize(request, (option->state & State_Enabled) ? QIcon::Normal
                                                                                                : QIcon::Disabled,
                                                     selected ? QIcon::On : QIcon::Off);
        // Centres the icon in the widened rectangle. With a top of -3, a bottom of 26 and an icon
        // 16 high, y is 11 - 8 + 1 = 4, which leaves 4 free rows above and below in a tab 24 high.
        QRect icon(tr.left(), (tr.top() + tr.bottom()) / 2 - actual.height() / 2 + 1, actual.width(),
                   actual.height());
        if (!vertical)
            icon = visualRect(option->direction, option->rect, icon);
        if (iconRect)
            *iconRect = icon;
        // The text starts 2 pixels after the icon. This has to happen while tr is still in
        // left-to-right form, because the mirroring below turns the text over to the other side of
        // the icon.
        tr.setLeft(tr.left() + actual.width() + 2);
    }
    if (!vertical)
        tr = visualRect(option->direction, option->rect, tr);
    if (textRect)
        *textRect = tr;
}

QRect NuvelStyle::subElementRect(SubElement element, QStyleOption const* option, QWidget const* widget) const
{
    QRect r;
    switch (element) {
    case SE_RadioButtonIndicator:
        // visualRect() undoes itself when applied twice. The base rectangle is turned back to
        // left-to-right, grows by a pixel at the right and bottom, and is mirrored again, so in
        // right-to-left layouts the extra column falls on the left.
        r = visualRect(option->direction, option->rect, NuvelOldStyle::subElementRect(element, option, widget));
        r.adjust(0, 0, 1, 1);
        return visualRect(option->direction, option->rect, r);
    case SE_ProgressBarGroove:
    case SE_ProgressBarContents:
    case SE_ProgressBarLabel:
        return option->rect;
    case SE_HeaderLabel:
        r = NuvelOldStyle::subElementRect(element, option, widget);
        r.adjust(1, 0, -1, 0);
        return visualRect(option->direction, option->rect, r);
    case SE_GroupBoxLayoutItem:
        r = option->rect;
        // Only a group box that shows a title or a check box moves its layout edge down by 2; a
        // bare frame keeps its full rectangle.
        if (auto const* box = qstyleoption_cast<QStyleOptionGroupBox const*>(option))
            if (box->subControls & (SC_GroupBoxCheckBox | SC_GroupBoxLabel))
                r.setTop(r.top() + 2);
        return visualRect(option->direction, option->rect, r);
    case SE_TabBarTabLeftButton:
    case SE_TabBarTabRightButton: {
        auto const* tab = qstyleoption_cast<QStyleOptionTab const*>(option);
        if (!tab)
            return visualRect(option->direction, option->rect, r);
        bool const left = element == SE_TabBarTabLeftButton;
        // At least 4 pixels stay free at the end of the tab, even when the base style's horizontal
        // space is smaller.
        int hpadding = std::max(4, pixelMetric(PM_TabBarTabHSpace, option, widget) / 2);
        bool const vertical = isVerticalTab(tab->shape);
        int vshift = pixelMetric(PM_TabBarTabShiftVertical, option, widget);
        if (isSouthTab(tab->shape))
            vshift = -vshift;
        int hshift = pixelMetric(PM_TabBarTabShiftHorizontal, option, widget);
        int horizontalShift = hshift, verticalShift = vshift;
        // On a vertical tab the two shifts trade places, and the sign of the sideways one depends
        // on whether the tab is on the west or east side.
        if (vertical) {
            horizontalShift = -vshift;
            verticalShift = -hshift;
            if (isWestTab(tab->shape))
                horizontalShift = -horizontalShift;
        }
        // A selected tab is not shifted, so its buttons are centred on the plain rectangle.
        if (tab->state & State_Selected)
            horizontalShift = verticalShift = 0;
        QSize const size = left ? tab->leftButtonSize : tab->rightButtonSize;
        int const w = size.width(), h = size.height();
        // Rounds an odd remainder up, while midWidth below truncates. A button 16 high in a tab 25
        // high gets y = 5, not 4.
        int const midHeight =
            static_cast<int>(std::ceil(static_cast<float>(tab->rect.height() + verticalShift - h) / 2.0f));
        int const midWidth = (tab->rect.width() + horizontalShift - w) / 2;
        // An overlaid button keeps the same distance from the tab's right edge as from its top.
        // With midHeight 5, hpadding becomes 4, and since right() is itself the last pixel, 5
        // columns stay free.
        if (!left && widget && widget->property("styleOverlayTabButtonRight").toBool())
            hpadding = std::max(1, midHeight - 1);
        if (!vertical) {
            if (left)
                r = QRect(tab->rect.left() + hpadding, midHeight, w, h);
            else
                r = QRect(tab->rect.right() - w - hpadding, midHeight, w, h);
            return visualRect(tab->direction, tab->rect, r);
        }
        // True puts the button at the lower end of the tab, going by the y computed below. West
        // tabs have their left button there and east tabs their right one.
        bool const atTop = (left && isWestTab(tab->shape)) || (!left && !isWestTab(tab->shape));
        if (atTop)
            return QRect(midWidth, tab->rect.top() + tab->rect.height() - hpadding - h, w, h);
        return QRect(midWidth, tab->rect.top() + hpadding, w, h);
    }
    case SE_TabBarTabText:
        if (auto const* tab = qstyleoption_cast<QStyleOptionTab const*>(option)) {
            QStyleOptionTab copy(*tab);
            QRect text;
            tabLayout(&copy, widget, &text, nullptr);
            return visualRect(option->direction, option->rect, text);
        }
        return visualRect(option->direction, option->rect, r);
    case SE_ToolBarHandle:
        // A real tool bar option is left to the base style. Other options get a strip of handle
        // thickness inside the frame: in a horizontal bar 30 high with a frame of 2, it is 9 wide
        // and 26 high, starting at 2, 2.
        if (qstyleoption_cast<QStyleOptionToolBar const*>(option))
            return NuvelOldStyle::subElementRect(element, option, widget);
        if (option && option->version >= 1) {
            int const m = pixelMetric(PM_ToolBarFrameWidth, option, widget);
            int const e = pixelMetric(PM_ToolBarHandleExtent, option, widget);
            if (option->state & State_Horizontal)
                return QRect(m, m, e, option->rect.height() - 2 * m);
            return QRect(m, m, option->rect.width() - 2 * m, e);
        }
        return option ? visualRect(option->direction, option->rect, r) : r;
    default:
        return NuvelOldStyle::subElementRect(element, option, widget);
    }
}

// Computes the parts that the skin shapes and returns r0, the plain QCommonStyle rectangle, for
// the rest. hitTestComplexControl() uses these same rectangles, so a change here moves the
// clickable areas too.
QRect NuvelStyle::subControlRect(ComplexControl control, QStyleOptionComplex const* option, SubControl sub,
                                 QWidget const* widget) const
{
    // The level wedge is no control Qt knows: its other parts are empty.
    QRect const r0 = control == kLevelWedge ? QRect() : QCommonStyle::subControlRect(control, option, sub, widget);
    QRect const rect = option->rect;
    switch (control) {
    case CC_Slider:
    default:
        // The default label shares this block only so that the level wedge can use the slider's
        // geometry. Any other control leaves here with r0.
        if (control != CC_Slider && control != kLevelWedge)
            break;
        if (auto const* slider = qstyleoption_cast<QStyleOptionSlider const*>(option)) {
            int const T = pixelMetric(PM_SliderTickmarkOffset, option, widget);
            int const c = pixelMetric(PM_SliderControlThickness, option, widget);
            int const k = pixelMetric(PM_SliderThickness, option, widget);
            // The distance that centres a groove of thickness c within a handle of thickness k; 20
            // and 8 give 6.
            int const g0 = (k - c) / 2;
            int left = rect.left(), top = rect.top();
            int const W = rect.width(), H = rect.height();
            QSize const s = sizeFromContents(CT_Slider, option, QSize(W, H), widget);
            bool const horizontal = slider->orientation == Qt::Horizontal;
            // A slider given more room than it needs is centred across its axis. An excess of a
            // single pixel is ignored.
            if (horizontal && H - s.height() > 1)
                top += (H - s.height()) / 2;
            if (!horizontal && W - s.width() > 1)
                left += (W - s.width()) / 2;
            if (sub == SC_SliderGroove) {
                // Groove and handle stay centred on each other with or without ticks. With k = 20,
                // c = 8 and T = 12, the groove starts at 12 and the handle at 12 - 6 = 6; without
                // ticks they start at 6 and 0.
                int const offset = T != 0 ? T : g0;
                return horizontal ? QRect(left, top + offset, W, c) : QRect(left + offset, top, c, H);
            }
            if (sub == SC_SliderHandle) {
                int const L = pixelMetric(PM_SliderLength, option, widget);
                int const span = horizontal ? W : H;
                // The handle's start moves over the span less its own length. For a span of 200, a
                // handle of 14 and a value of 50 in 0 to 100, p is 93. QSlider folds the layout
                // direction into upsideDown, so the result is not mirrored again.
                int const p = sliderPositionFromValue(slider->minimum, slider->maximum, slider->sliderPosition,
                                                      span - L, slider->upsideDown);
                int const offset = T - (T > 0 ? g0 : 0);
                return horizontal ? QRect(left + p, top + offset, L, k) : QRect(left + offset, top + p, k, L);
            }
        }
        break;
    case CC_SpinBox:
        if (auto const* spin = qstyleoption_cast<QStyleOptionSpinBox const*>(option)) {
            QSize const button = imageSize("skin/palette-input-right-plus.png");
            int const bw = button.width(), bh = button.height();
            int const H = rect.height();
            int top = rect.top(), bottom = rect.bottom(), buttonHeight = bh;
            // The two stacked buttons need 2 * bh + 1 rows. For bh = 10 and a box 30 high, the
            // stack is centred from row 4 to row 24. A box 15 high is too low, so each button
            // shrinks to 14 / 2 = 7 rows. At 21 or 22 rows nothing is adjusted.
            if (H - (2 * bh + 1) >= 2) {
                top = rect.top() + (H - (2 * bh + 1)) / 2;
                bottom = top + 2 * bh;
            } else if (H < 2 * bh + 1) {
                buttonHeight = (bottom - top) / 2;
            }
            bool const noButtons = spin->buttonSymbols == QAbstractSpinBox::NoButtons;
            QRect out;
            switch (sub) {
            case SC_SpinBoxEditField:
                // The field ends at the column just before the buttons, which start at right + 1 -
                // bw. Without buttons it keeps a 1 pixel border on the right, as it does on the
                // other sides.
                out = QRect(QPoint(rect.left() + 1, top + 1),
                            QPoint(noButtons ? rect.right() - 1 : rect.right() - bw, bottom - 1));
                break;
            case SC_SpinBoxUp:
                if (noButtons)
                    return QRect();
                out = QRect(QPoint(rect.right() + 1 - bw, top), QPoint(rect.right(), top + buttonHeight - 1));
                break;
            case SC_SpinBoxDown:
                if (noButtons)
                    return QRect();
                out = QRect(QPoint(rect.right() + 1 - bw, top + buttonHeight), QPoint(rect.right(), bottom - 1));
                break;
            default:
                out = QRect(QPoint(rect.left(), top), QPoint(rect.right(), bottom));
                break;
            }
            return visualRect(option->direction, rect, out);
        }
        break;
    case CC_ComboBox:
        if (auto const* combo = qstyleoption_cast<QStyleOptionComboBox const*>(option)) {
            // Editable and fixed combo boxes use different images, so the arrow's width depends on
            // the mode. Edit field and arrow must use the same rw to meet without gap or overlap:
            // with a last column of 99 and an rw of 20, the field ends at 79 and the arrow starts
            // at 80.
            int const rw = imageSize(combo->editable ? "skin/palette-dropbox-arrow.png"
                                                     : "skin/palette-dropbox-right.png")
                               .width();
            if (sub == SC_ComboBoxEditField) {
                int const lw =
                    imageSize(combo->editable ? "skin/palette-input-left.png" : "skin/palette-dropbox-left.png")
                        .width();
                int const f = pixelMetric(PM_DefaultFrameWidth, nullptr, nullptr);
                return visualRect(option->direction, rect,
                                  QRect(QPoint(rect.left() + lw, rect.top() + f),
                                        QPoint(rect.right() - rw, rect.bottom() - f)));
            }
            if (sub == SC_ComboBoxArrow)
                return visualRect(option->direction, rect,
                                  QRect(QPoint(rect.right() + 1 - rw, rect.top()), QPoint(rect.right(), rect.bottom())));
        }
        break;
    case CC_ScrollBar:
        if (auto const* bar = qstyleoption_cast<QStyleOptionSlider const*>(option)) {
            QString const shape = shapeOf(widget);
            char const* folder = scrollFolder(shape);
            // For this shape the end arrow moves one pixel further along, and the page area before
            // it grows by one to stay in contact.
            int const o = shape == QLatin1String(nuvelShapeScrollOver) ? 1 : 0;
            bool const horizontal = bar->orientation == Qt::Horizontal;
            int const b = horizontal ? imageSize(joined(folder, "scrollbars-h-left.png")).width() - scrollBarCapWidth
                                     : imageSize(joined(folder, "scrollbars-v-up.png")).height() - scrollBarCapHeight;
            int const len = horizontal ? rect.width() : rect.height();
            int const a = len - 2 * b;
            int const sliderMin = pixelMetric(PM_ScrollBarSliderMin, option, widget);
            // Computed in 64 bits because the difference between an int maximum and minimum can
            // exceed an int.
            qint64 const range = qint64(bar->maximum) - bar->minimum;
            int sl;
            // Nothing to scroll: the slider fills the whole groove.
            if (range == 0) {
                sl = a;
            } else {
                // The slider's share of the groove is the page's share of the whole document. With
                // a groove of 168, a page of 50 and a range of 50, it is 50 * 168 / 100 = 84. A
                // page of 10 with a range of 90 gives 16, which is raised to the minimum of 18.
                qint64 const q = qint64(bar->pageStep) * a / (qint64(bar->pageStep) + range);
                sl = (q < sliderMin || range > 1073741823) ? sliderMin : int(q);
                // On a short bar the minimum may exceed the groove, so the slider is cut to what
                // is there.
                sl = std::min(sl, a);
            }
            int const ss = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, a - sl,
                                                   bar->upsideDown) +
                           b;
            bool const enabled = bar->state & State_Enabled;
            // The page areas meet at the slider's middle and run underneath it. With b = 16, ss =
            // 58 and sl = 84 in a bar of 200, m is 100: the first page covers 16 to 99 and the
            // second starts at 100. A disabled bar has no slider and splits at half its length.
            int const m = enabled ? ss + sl / 2 : len / 2;
            // Spans along the bar, from its start (inclusive both ends).
            int from = 0, to = -1;
            bool null = false;
            switch (sub) {
            case SC_ScrollBarSubLine:
                from = 0, to = b - 1;
                break;
            case SC_ScrollBarAddLine:
                from = len - b + o, to = len - b + o + b - 1;
                break;
            case SC_ScrollBarSubPage:
                from = b, to = m - 1;
                break;
            case SC_ScrollBarAddPage:
                from = m, to = len - 1 - b + o;
                break;
            case SC_ScrollBarSlider:
                // The null rectangle contains no point, so a disabled bar cannot be grabbed by its
                // slider.
                if (!enabled)
                    null = true;
                from = ss, to = ss + sl - 1;
                break;
            case SC_ScrollBarGroove:
                from = b, to = len - 1 - b;
                break;
            default:
                return r0;
            }
            if (null)
                return QRect();
            QRect out = horizontal ? QRect(QPoint(rect.left() + from, rect.top()), QPoint(rect.left() + to, rect.bottom()))
                                   : QRect(QPoint(rect.left(), rect.top() + from), QPoint(rect.right(), rect.top() + to));
            // Mirroring applies only to spans that hold at least one pixel. An empty one, such as
            // 0 to -1 for an arrow of length 0, is returned as it is and matches no point.
            if (out.left() <= out.right() && out.top() <= out.bottom())
                return visualRect(option->direction, rect, out);
            return out;
        }
        break;
    case CC_TitleBar:
        if (auto const* title = qstyleoption_cast<QStyleOptionTitleBar const*>(option)) {
            int const H = rect.height();
            // The step from one button to the next. Buttons are H - 7 wide, so one free column
            // lies between neighbours: a bar 30 high has buttons of 23 at steps of 24.
            int const w = H - 6;
            Qt::WindowFlags const flags = title->titleBarFlags;
            bool const minimized = title->titleBarState & Qt::WindowMinimized;
            bool const maximized = title->titleBarState & Qt::WindowMaximized;
            // Lists the buttons from the right edge inwards, so the order of the rows is the order
            // on screen. The conditions make shade and unshade exclude each other, and the normal
            // button takes over from minimize or maximize when the window is in that state.
            struct Button {
                SubControl sub;
                bool present;
            } const buttons[] = {
                {SC_TitleBarCloseButton, bool(flags & Qt::WindowSystemMenuHint)},
                {SC_TitleBarUnshadeButton, minimized && (flags & Qt::WindowShadeButtonHint)},
                {SC_TitleBarShadeButton, !minimized && (flags & Qt::WindowShadeButtonHint)},
                {SC_TitleBarMaxButton, !maximized && (flags & Qt::WindowMaximizeButtonHint)},
                {SC_TitleBarNormalButton, (minimized && (flags & Qt::WindowMinimizeButtonHint)) ||
                                              (maximized && (flags & Qt::WindowMaximizeButtonHint))},
                {SC_TitleBarMinButton, !minimized && (flags & Qt::WindowMinimizeButtonHint)},
                {SC_TitleBarContextHelpButton, bool(flags & Qt::WindowContextHelpButtonHint)},
            };
            int offset = 0;
            for (Button const& button : buttons) {
                // Only buttons that are present take up a step, so a missing one leaves no hole.
                // In a bar 300 wide and 30 high with close and maximize, close starts at 299 - 3 -
                // 24 = 272 and maximize at 248.
                if (button.present)
                    offset += w;
                if (button.sub != sub)
                    continue;
                if (!button.present && sub != SC_TitleBarContextHelpButton)
                    return r0;
                return visualRect(option->direction, rect,
                                  QRect(rect.right() - 3 - offset, rect.top() + 4, H - 7, H - 7));
            }
            if (sub == SC_TitleBarSysMenu) {
                if (!(flags & Qt::WindowSystemMenuHint))
                    return r0;
                return visualRect(option->direction, rect, QRect(rect.left() + 4, rect.top() + 4, H - 7, H - 7));
            }
            if (sub == SC_TitleBarLabel) {
                if (!(flags & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint)))
                    return r0;
                QRect label = rect;
                // Makes room for the system menu on the left and the close button on the right,
                // since both depend on this one flag.
                if (flags & Qt::WindowSystemMenuHint)
                    label.adjust(w, 0, -w, 0);
                // Each button flag costs the label one step, whatever the window's state, because
                // a maximized window swaps its maximize button for the normal one. In a bar 300
                // wide and 30 high with system menu, minimize and maximize, the label runs from 24
                // to 299 - 3 * 24 = 227.
                for (Qt::WindowType hint : {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                            Qt::WindowShadeButtonHint, Qt::WindowContextHelpButtonHint})
                    if (flags & hint)
                        label.setRight(label.right() - w);
                return visualRect(option->direction, rect, label);
            }
        }
        break;
    }
    return r0;
}

// Returns the first part whose rectangle holds the point, so the order of each list settles
// overlaps. The rectangles come from subControlRect() already mirrored.
QStyle::SubControl NuvelStyle::hitTestComplexControl(ComplexControl control, QStyleOptionComplex const* option,
                                                     QPoint const& point, QWidget const* widget) const
{
    if (control == CC_ScrollBar && qstyleoption_cast<QStyleOptionSlider const*>(option)) {
        // The slider must come before the page areas, because they extend beneath it up to its
        // middle. Tested later, a press on the slider would count as a page step.
        for (SubControl sub : {SC_ScrollBarSlider, SC_ScrollBarAddLine, SC_ScrollBarSubPage, SC_ScrollBarAddPage,
                               SC_ScrollBarSubLine})
            if (subControlRect(control, option, sub, widget).contains(point))
                return sub;
    } else if ((control == CC_Slider || control == kLevelWedge) &&
               qstyleoption_cast<QStyleOptionSlider const*>(option)) {
        // The handle lies on top of the groove and so is tried first.
        for (SubControl sub : {SC_SliderHandle, SC_SliderGroove}) {
            QRect const r = subControlRect(control, option, sub, widget);
            if (r.isValid() && r.contains(point))
                return sub;
        }
        // The wedge stops here with no hit, so its custom control number is not passed on to the
        // base style. An ordinary slider still gets the base style's test.
        if (control == kLevelWedge)
            return SC_None;
    }
    return NuvelOldStyle::hitTestComplexControl(control, option, point, widget);
}

} // namespace Style
} // namespace Nuvel
