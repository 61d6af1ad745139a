// NuvelStyle's complex controls: sliders (ticks, image groove, the
// extended option's groove fill), spin and combo boxes from the input and
// dropbox images, scroll bars part by part, tool buttons by skin shape
// (with a glow behind text-only buttons) and title bars.
#include "style/ExtendedSliderOption.h"
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"
#include "style/StylePainting.h"

#include <QAbstractButton>
#include <QPainter>
#include <QStyleOption>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Nuvel {
namespace Style {

namespace {

// A null widget and a widget without the property both give an empty string, which is not the same
// as the shape "None": drawToolButton sends the first to the base style and paints the second
// itself.
QString shapeOf(QWidget const* widget)
{
    return widget ? widget->property(nuvelShapeProperty).toString() : QString();
}

// QStyle has no enumerator for this value, so the switch in drawComplexControl recognises it in
// its default branch.
QStyle::ComplexControl const kLevelWedge = QStyle::ComplexControl(QStyle::CC_CustomBase + 1);

// The three-piece field of combo and spin boxes: start cap, middle and end
// part in a band as high as the middle image (centred) or the full height.
void drawField(QPainter* painter, QRect const& rect, QPixmap const& start, QPixmap const& middle,
               QPixmap const& end)
{
    int const H = rect.height();
    int top = rect.top(), height = H;
    // A surplus of one pixel is stretched over rather than centred. With a middle image 20 high, a
    // field of 24 gets a band 20 high starting 2 px down, while a field of 21 is filled to its
    // full height.
    if (H - middle.height() > 1) {
        top = rect.top() + (H - middle.height()) / 2;
        height = middle.height();
    }
    if (!start.isNull())
        painter->drawPixmap(QRect(rect.left(), top, start.width(), height), start);
    // QRect::right() is the last column inside the rectangle, hence the + 1 to make the end part
    // finish flush with the edge.
    if (!end.isNull())
        painter->drawPixmap(QRect(rect.right() + 1 - end.width(), top, end.width(), height), end);
    // A null pixmap has width 0, so the middle also takes the place of a missing cap. In a field
    // 100 wide, caps of 6 and 18 leave 76 px starting at left + 6; caps that use up the whole
    // width leave no middle to draw.
    int const w = rect.width() - start.width() - end.width();
    if (!middle.isNull() && w > 0)
        painter->drawPixmap(QRect(rect.left() + start.width(), top, w, height), middle);
}

} // namespace

// The option must not be null, as its rect and state are read before any cast. An option of the
// wrong type for the control ends the call with nothing drawn by the cases handled here. Sliders
// and the level wedge leave the switch and share the code after it; tool buttons and title bars
// have painters of their own.
void NuvelStyle::drawComplexControl(ComplexControl control, QStyleOptionComplex const* option, QPainter* painter,
                                    QWidget const* widget) const
{
    QRect const rect = option->rect;
    bool const enabled = option->state & State_Enabled;
    switch (control) {
    case CC_ToolButton:
        drawToolButton(option, painter, widget);
        return;
    case CC_TitleBar:
        drawTitleBar(option, painter, widget);
        return;
    case CC_SpinBox: {
        auto const* spin = qstyleoption_cast<QStyleOptionSpinBox const*>(option);
        if (!spin)
            return;
        QStyleOptionFrame frame;
        // Copies the common fields alone (state, rect, palette and the like), so the frame keeps
        // its own type and qstyleoption_cast still accepts it as a QStyleOptionFrame.
        frame.QStyleOption::operator=(*option);
        frame.lineWidth = 1;
        drawPrimitive(PE_FrameLineEdit, &frame, painter, widget);
        // Draws one step button, with the file name assembled from its state; disabled wins over
        // clicked, and clicked over hover. A spin box at its maximum without StepUpEnabled asks
        // for "skin/palette-input-right-plus-disabled.png" even while the mouse is on the button.
        auto button = [&](SubControl sub, QAbstractSpinBox::StepEnabledFlag step, char const* name) {
            if (!(spin->subControls & sub))
                return;
            QRect const r = subControlRect(CC_SpinBox, spin, sub, widget);
            QByteArray file = QByteArray("skin/palette-input-right-") + name;
            // Sunken and MouseOver describe the spin box as a whole; testing the active
            // sub-control keeps the other button from lighting up too.
            bool const active = spin->activeSubControls & sub;
            if (!(spin->stepEnabled & step) || !enabled)
                file += "-disabled";
            else if (active && (spin->state & (State_Sunken | State_On)))
                file += "-clicked";
            else if (active && (spin->state & State_MouseOver))
                file += "-hover";
            // The joined name is a temporary that lives until drawImage returns, which is long
            // enough for the character pointer taken from it.
            drawImage(painter, r, file + ".png");
        };
        button(SC_SpinBoxUp, QAbstractSpinBox::StepUpEnabled, "plus");
        button(SC_SpinBoxDown, QAbstractSpinBox::StepDownEnabled, "minus");
        return;
    }
    case CC_ComboBox: {
        auto const* combo = qstyleoption_cast<QStyleOptionComboBox const*>(option);
        if (!combo)
            return;
        // Editable combos use the input images for the field, the others the dropbox images. A
        // failed getPixmap leaves its pixmap null, and drawField skips that piece.
        bool const e = combo->editable;
        QPixmap start, middle, end;
        getPixmap(e ? "skin/palette-input-left.png"
                    : (enabled ? "skin/palette-dropbox-left.png" : "skin/palette-dropbox-left-disabled.png"),
                  start);
        getPixmap(e ? "skin/palette-input-htint.png"
                    : (enabled ? "skin/palette-dropbox-htint.png" : "skin/palette-dropbox-htint-disabled.png"),
                  middle);
        char const* endName;
        // Without the arrow sub-control the end part is a plain cap that ignores hover and press.
        if (!(combo->subControls & SC_ComboBoxArrow)) {
            endName = e ? "skin/palette-input-right.png"
                        : (enabled ? "skin/palette-dropbox-right.png" : "skin/palette-dropbox-right-disabled.png");
        } else {
            // A combo that is not editable reacts as one big button, so hover or press anywhere on
            // it lights the end part; an editable one reacts only while the arrow is the active
            // sub-control.
            bool const hot = (combo->activeSubControls & SC_ComboBoxArrow) || !e;
            if (!enabled)
                endName = e ? "skin/palette-dropbox-arrow-disabled.png" : "skin/palette-dropbox-right-disabled.png";
            else if (hot && (combo->state & (State_Sunken | State_On)))
                endName = e ? "skin/palette-dropbox-arrow-clicked.png" : "skin/palette-dropbox-right-clicked.png";
            else if (hot && (combo->state & State_MouseOver))
                endName = e ? "skin/palette-dropbox-arrow-hover.png" : "skin/palette-dropbox-right-hover.png";
            else
                endName = e ? "skin/palette-dropbox-arrow.png" : "skin/palette-dropbox-right.png";
        }
        getPixmap(endName, end);
        drawField(painter, rect, start, middle, end);
        return;
    }
    case CC_ScrollBar: {
        auto const* bar = qstyleoption_cast<QStyleOptionSlider const*>(option);
        if (!bar)
            return;
        // Each part is drawn through this copy, with its rect and state rewritten per part; the
        // caller's option stays as it was.
        QStyleOptionSlider copy(*bar);
        // With nothing to scroll, all parts are drawn disabled. This has to happen before the
        // state is saved below, because the loop goes back to that saved state for each part.
        if (bar->minimum == bar->maximum)
            copy.state &= ~State_Enabled;
        State const state = copy.state;
        struct Part {
            SubControl sub;
            ControlElement element;
        } const parts[] = {{SC_ScrollBarSubLine, CE_ScrollBarSubLine}, {SC_ScrollBarAddLine, CE_ScrollBarAddLine},
                           {SC_ScrollBarSubPage, CE_ScrollBarSubPage}, {SC_ScrollBarAddPage, CE_ScrollBarAddPage},
                           {SC_ScrollBarFirst, CE_ScrollBarFirst},     {SC_ScrollBarLast, CE_ScrollBarLast},
                           {SC_ScrollBarSlider, CE_ScrollBarSlider}};
        // The slider stands last in the table so that it is painted over the page areas.
        for (Part const& part : parts) {
            if (!(bar->subControls & part.sub))
                continue;
            // subControlRect works from the rect in the option, so the whole bar is put back
            // first; otherwise each part would be placed inside the previous one. The state is
            // reset likewise, because the flags cleared for one part must not carry over.
            copy.rect = bar->rect;
            copy.state = state;
            copy.rect = subControlRect(CC_ScrollBar, &copy, part.sub, widget);
            // A part without room has an empty rectangle, whose right edge lies left of its left
            // edge or whose bottom lies above its top.
            if (copy.rect.left() > copy.rect.right() || copy.rect.top() > copy.rect.bottom())
                continue;
            // Only the part under the mouse may look hovered or pressed, although the flags arrive
            // for the bar as a whole.
            if (!(bar->activeSubControls & part.sub))
                copy.state &= ~(State_Sunken | State_MouseOver);
            drawControl(part.element, &copy, painter, widget);
        }
        return;
    }
    default:
        // The wedge has to be let through here along with the slider; any other control goes to
        // the base style and is finished.
        if (control != CC_Slider && control != kLevelWedge) {
            NuvelOldStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        break;
    }

    // Slider and the level wedge.
    auto const* slider = qstyleoption_cast<QStyleOptionSlider const*>(option);
    if (!slider)
        return;
    bool const horizontal = slider->orientation == Qt::Horizontal;
    char const* handleName = "skin/palette-slider-button.png";
    bool const handleActive = slider->activeSubControls & SC_SliderHandle;
    // The image is chosen here but drawn at the very end, over the ticks and the groove. Pressed
    // and hover looks need the handle itself to be the active sub-control, so a press on the
    // groove leaves the handle plain.
    if (!enabled)
        handleName = "skin/palette-slider-button-disabled.png";
    else if (handleActive && (slider->state & (State_Sunken | State_On)))
        handleName = "skin/palette-slider-button-clicked.png";
    else if (handleActive && (slider->state & State_MouseOver))
        handleName = "skin/palette-slider-button-hover.png";
    int const T = pixelMetric(PM_SliderTickmarkOffset, option, widget);
    QRect const g = subControlRect(control, option, SC_SliderGroove, widget);

    // Tick marks: growing from a dot at the minimum to T - 2 px at the
    // maximum. A slider without range has no ticks.
    qint64 const range = qint64(slider->maximum) - slider->minimum;
    // The range is computed in 64 bits because maximum - minimum can exceed an int. It must be
    // positive here, as the tick length below divides by it.
    if (T > 0 && (slider->subControls & SC_SliderTickmarks) && range > 0) {
        int const L = pixelMetric(PM_SliderLength, option, widget);
        int const space = pixelMetric(PM_SliderSpaceAvailable, option, widget);
        int interval = slider->tickInterval;
        // Without an explicit interval the ticks follow singleStep, unless two neighbours would be
        // under 3 px apart. For 0..100 over 100 px with a single step of 1 they are 1 px apart, so
        // pageStep is used instead.
        if (interval < 1) {
            interval = slider->singleStep;
            if (sliderPositionFromValue(slider->minimum, slider->maximum, slider->minimum + interval, space, false) -
                    sliderPositionFromValue(slider->minimum, slider->maximum, slider->minimum, space, false) <
                3)
                interval = slider->pageStep;
        }
        // Keeps the loop moving forward when pageStep is 0 as well.
        int const step = std::max(interval, 1);
        QColor const colour = Skin::getColor(Skin::NavigatorTicks, QColor(0xb3, 0xb3, 0xb3));
        painter->save();
        // The first pass draws the tick lines, the second the blended end pixels over them. In a
        // single pass, a later line falling on the same column could cover an earlier tip.
        for (int pass = 0; pass < 2; ++pass) {
            qint64 v = slider->minimum;
            // The value maximum + 1 is a marker for one last tick at the maximum when the step
            // does not land there. With 0..10 and step 4, v runs 0, 4, 8, then 11, which is
            // clamped to 10 and drawn. With step 5 it reaches 10 by itself and the next value, 15,
            // ends the loop.
            while (v <= qint64(slider->maximum) + 1) {
                int const value = int(std::min<qint64>(v, slider->maximum));
                // The number of pixels by which this tick falls short of full length: T - 3 at the
                // minimum, 0 at the maximum. With T = 8, the halfway value gives 2.5, so the line
                // runs from 3 to 6 px outside the groove's edge and the fraction .5 goes into the
                // tip's colour as a weight of 50.
                double const len = double(slider->maximum - value) * (T - 3) / double(range);
                // The position is mapped into the handle's travel, and half the handle length puts
                // the tick under the handle's centre. With a travel of 100 px and a handle 10
                // long, the halfway value lands at 50 + 5 from the groove's start.
                int p = sliderPositionFromValue(slider->minimum, slider->maximum, value, space, false) + L / 2;
                p += horizontal ? g.left() : g.top();
                int const whole = int(std::floor(len));
                QColor const endColour =
                    mixedColor(option->palette.color(QPalette::Window), colour, int((len - whole) * 100));
                auto tick = [&](QPoint a, QPoint b) {
                    if (pass == 0) {
                        painter->setPen(colour);
                        painter->drawLine(a, b);
                    } else {
                        painter->setPen(endColour);
                        painter->drawPoint(b);
                    }
                };
                if (horizontal) {
                    if (slider->tickPosition & QSlider::TicksAbove)
                        tick(QPoint(p, g.top() - 3), QPoint(p, g.top() - T + whole));
                    if (slider->tickPosition & QSlider::TicksBelow)
                        tick(QPoint(p, g.bottom() + 3), QPoint(p, g.bottom() + T - whole));
                } else {
                    if (slider->tickPosition & QSlider::TicksLeft)
                        tick(QPoint(g.left() - 3, p), QPoint(g.left() - T + whole, p));
                    if (slider->tickPosition & QSlider::TicksRight)
                        tick(QPoint(g.right() + 3, p), QPoint(g.right() + T - whole, p));
                }
                // With an interval below 2 the next value would be maximum + 1, which is clamped
                // and would draw the last tick a second time.
                if (v >= slider->maximum && interval < 2)
                    break;
                if (v == qint64(slider->maximum) + 1)
                    break;
                v += step;
                // Applies when this step jumped over the maximum without having touched it. A v
                // already at the maximum runs past instead and ends the loop, so its tick is not
                // repeated.
                if (v > slider->maximum && v - step < slider->maximum)
                    v = qint64(slider->maximum) + 1;
            }
        }
        painter->restore();
    }

    // The two end images keep their own size, and the tint is stretched over what remains between
    // them: across for a horizontal slider, down for a vertical one. If the ends already fill the
    // groove, no tint is drawn.
    if (slider->subControls & SC_SliderGroove) {
        QPixmap start, end, tint;
        getPixmap(horizontal ? "skin/palette-slider-h-left.png" : "skin/palette-slider-v-left.png", start);
        getPixmap(horizontal ? "skin/palette-slider-h-right.png" : "skin/palette-slider-v-right.png", end);
        getPixmap(horizontal ? "skin/palette-slider-h-tint.png" : "skin/palette-slider-v-tint.png", tint);
        if (horizontal) {
            if (!start.isNull())
                painter->drawPixmap(g.left(), g.top(), start);
            if (!end.isNull())
                painter->drawPixmap(g.right() + 1 - end.width(), g.top(), end);
            int const w = g.width() - start.width() - end.width();
            if (!tint.isNull() && w > 0)
                painter->drawPixmap(QRect(g.left() + start.width(), g.top(), w, g.height()), tint);
        } else {
            if (!start.isNull())
                painter->drawPixmap(g.left(), g.top(), start);
            if (!end.isNull())
                painter->drawPixmap(g.left(), g.bottom() + 1 - end.height(), end);
            int const h = g.height() - start.height() - end.height();
            if (!tint.isNull() && h > 0)
                painter->drawPixmap(QRect(g.left(), g.top() + start.height(), g.width(), h), tint);
        }
        // Painted after the images and inset by 2 px on each side, so the groove's outer edge
        // stays visible around the brush. An option for which fromOption gives null keeps the
        // plain image groove.
        if (auto const* extended = ExtendedSliderOption::fromOption(option))
            painter->fillRect(g.adjusted(2, 2, -2, -2), extended->grooveBrush);
    }
    if (slider->subControls & SC_SliderHandle)
        drawImage(painter, subControlRect(control, option, SC_SliderHandle, widget), handleName);
}

// Paints the shapes "ToolType", "ToolButton" and "None" itself; any other shape, including none
// set, goes to the base style. The order for its own shapes is background, then icon and text,
// then the menu arrow on top.
void NuvelStyle::drawToolButton(QStyleOptionComplex const* option, QPainter* painter, QWidget const* widget) const
{
    auto const* tb = qstyleoption_cast<QStyleOptionToolButton const*>(option);
    if (!tb)
        return;
    QString const shape = shapeOf(widget);
    bool const enabled = tb->state & State_Enabled;
    bool const hovered = tb->state & State_MouseOver;
    bool const tool = shape == QLatin1String(nuvelShapeTool) || shape == QLatin1String(nuvelShapeToolBtn);
    if (!tool && shape != QLatin1String(nuvelShapeNone)) {
        QString const parentShape = widget && widget->parentWidget() ? shapeOf(widget->parentWidget()) : QString();
        bool const hasMenu = tb->features & QStyleOptionToolButton::HasMenu;
        // A menu button in a "TopBar" parent gets the recoloured Dark role at all times, one in a
        // "ToolBar" parent only under the mouse. The role is changed on a copy, so the caller's
        // palette is untouched.
        if (hasMenu && ((parentShape == QLatin1String(nuvelShapeToolBar) && hovered) ||
                        parentShape == QLatin1String(nuvelShapeTopBar))) {
            QStyleOptionToolButton copy(*tb);
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                copy.palette.setBrush(group, QPalette::Dark, tb->palette.highlightedText());
            NuvelOldStyle::drawComplexControl(CC_ToolButton, &copy, painter, widget);
        } else {
            NuvelOldStyle::drawComplexControl(CC_ToolButton, tb, painter, widget);
        }
        return;
    }

    QRect const r = tb->rect;
    // The tool shapes have a panel under their contents. "None" has none, and its background is
    // filled only if the widget asks for that with autoFillBackground.
    if (tool)
        drawPrimitive(PE_PanelButtonTool, tb, painter, widget);
    else if (widget && widget->autoFillBackground())
        painter->fillRect(r, widget->palette().window());

    // Text beside the picture: the picture in a square at the start, the
    // text after it (otherwise both are centred on the whole button).
    bool const beside = tb->toolButtonStyle == Qt::ToolButtonTextBesideIcon && !tb->text.isEmpty() &&
                        !tb->icon.isNull();
    // The square is as wide as the button is high, or as wide as a larger icon, but not wider than
    // the button. A button of 100 x 24 with 27 px icons gives the icon 27 px and leaves 73 for the
    // text; visualRect swaps the two sides in right-to-left layouts.
    int const iconSide = std::min(r.width(), std::max(tb->iconSize.width(), r.height()));
    QRect const iconRect = beside ? visualRect(tb->direction, r, QRect(r.left(), r.top(), iconSide, r.height())) : r;
    QRect const textRect =
        beside ? visualRect(tb->direction, r, QRect(r.left() + iconSide, r.top(), r.width() - iconSide, r.height())) : r;
    auto drawText = [&]() {
        if (tb->text.isEmpty())
            return;
        painter->setFont(tb->font);
        int const align = beside ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                 : (tb->toolButtonStyle == Qt::ToolButtonTextUnderIcon ? Qt::AlignBottom : Qt::AlignCenter);
        drawItemText(painter, textRect, align, tb->palette, enabled, tb->text, QPalette::ButtonText);
    };
    if (tb->toolButtonStyle == Qt::ToolButtonTextOnly) {
        // An empty button must not get this far, because a QImage of zero width or height is null
        // and cannot be painted on.
        if (enabled && hovered && !tb->text.isEmpty() && r.width() > 0 && r.height() > 0) {
            // The glow: white, strongest 3 px from the text, gone 6 px out.
            int const W = r.width(), H = r.height();
            QImage mask(W, H, QImage::Format_ARGB32);
            mask.fill(Qt::transparent);
            {
                // The block ends the painter before the mask's pixels are read below. The text is
                // drawn into the mask one pixel lower than the visible text, so the glow sits
                // slightly below it.
                QPainter p(&mask);
                p.setFont(tb->font);
                drawItemText(&p, mask.rect().translated(0, 1), Qt::AlignCenter, tb->palette, true, tb->text,
                             QPalette::ButtonText);
            }
            QImage glow(W, H, QImage::Format_ARGB32);
            glow.fill(Qt::transparent);
            // Indexed by the rounded distance to the nearest text pixel. Entry 0 is not reached,
            // because a pixel's own position is left out of the search.
            static int const alphaByDistance[7] = {0, 50, 100, 200, 100, 50, 25};
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    // Alpha 21 is the limit from which a mask pixel counts as text. Such pixels
                    // get no glow, and fainter antialiased edges are treated as background.
                    if (qAlpha(mask.pixel(x, y)) >= 21)
                        continue;
                    int best = std::numeric_limits<int>::max();
                    // Searches the 11 x 11 square around the pixel, clipped to the image. That is
                    // up to 120 reads per pixel on each hovered paint, so the cost grows with the
                    // button's area.
                    for (int dy = -5; dy <= 5; ++dy) {
                        int const yy = y + dy;
                        if (yy < 0 || yy >= H)
                            continue;
                        // Reading the line as QRgb relies on the mask's ARGB32 format, which
                        // stores one 32-bit value per pixel.
                        QRgb const* row = reinterpret_cast<QRgb const*>(mask.constScanLine(yy));
                        for (int dx = -5; dx <= 5; ++dx) {
                            int const xx = x + dx;
                            if ((dx == 0 && dy == 0) || xx < 0 || xx >= W || qAlpha(row[xx]) < 21)
                                continue;
                            best = std::min(best, dx * dx + dy * dy);
                        }
                    }
                    if (best == std::numeric_limits<int>::max())
                        continue;
                    // Squared distances are compared first, and one root is taken at the end. An
                    // offset of (2, 2) gives 8, root 2.83, rounded to 3 and alpha 200; the far
                    // corner (5, 5) gives 50, rounded to 7, which lies past the table and means no
                    // glow.
                    int const dist = int(std::floor(std::sqrt(double(best)) + 0.5));
                    int const alpha = dist >= 1 && dist <= 6 ? alphaByDistance[dist] : 0;
                    if (alpha)
                        glow.setPixel(x, y, qRgba(255, 255, 255, alpha));
                }
            }
            // The glow goes down before the text, so the letters stay sharp on top of it.
            painter->drawImage(r.topLeft(), glow);
        }
        drawText();
    } else if (!tb->icon.isNull()) {
        QIcon::Mode mode = enabled ? QIcon::Normal : QIcon::Disabled;
        // Hover selects the Active icon. It becomes Selected while a checkable button is held
        // down; with a null widget or one that is no button, the cast gives null and the mode
        // stays Active.
        if (enabled && hovered) {
            mode = QIcon::Active;
            auto const* button = qobject_cast<QAbstractButton const*>(widget);
            if ((tb->state & State_Sunken) && button && button->isCheckable())
                mode = QIcon::Selected;
        }
        tb->icon.paint(painter, iconRect, Qt::AlignCenter, mode, (tb->state & State_On) ? QIcon::On : QIcon::Off);
        if (tb->toolButtonStyle != Qt::ToolButtonIconOnly)
            drawText();
    } else if (tb->toolButtonStyle != Qt::ToolButtonIconOnly) {
        drawText();
    }

    if (tb->features & QStyleOptionToolButton::HasMenu) {
        State state = tb->state;
        // An auto-raise button looks flat until the mouse is over it, so its menu part must not
        // get a raised panel either.
        if ((tb->state & State_AutoRaise) && !hovered)
            state &= ~State_Raised;
        if (tb->activeSubControls & SC_ToolButtonMenu)
            state |= State_Sunken;
        // Without a menu area of its own, the button gets a small arrow in its bottom right
        // corner, except for the shape "None". With an indicator metric of 12 the arrow's
        // rectangle starts at right - 5 and is 6 px wide.
        if (!(tb->subControls & SC_ToolButtonMenu)) {
            if (shape != QLatin1String(nuvelShapeNone)) {
                int const m = pixelMetric(PM_MenuButtonIndicator, tb, widget);
                QStyleOptionToolButton arrow(*tb);
                arrow.rect = QRect(QPoint(r.right() + 7 - m, r.bottom() + 7 - m), r.bottomRight());
                drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
            }
        } else {
            QStyleOption menu;
            menu.palette = tb->palette;
            menu.rect = subControlRect(CC_ToolButton, tb, SC_ToolButtonMenu, widget);
            menu.state = state;
            // The panel behind the arrow appears only when the menu part is pressed, on or raised;
            // otherwise the arrow stands directly on the button.
            if (state & (State_Sunken | State_On | State_Raised))
                drawPrimitive(PE_PanelButtonTool, &menu, painter, widget);
            drawPrimitive(PE_IndicatorArrowDown, &menu, painter, widget);
        }
    }
}

// Paints the frame and gradient first, then the title, then each button whose sub-control is
// requested and whose conditions hold. The button rectangles come from subControlRect, so drawing
// follows the same geometry that other callers of that method get.
void NuvelStyle::drawTitleBar(QStyleOptionComplex const* option, QPainter* painter, QWidget const* widget) const
{
    auto const* title = qstyleoption_cast<QStyleOptionTitleBar const*>(option);
    if (!title)
        return;
    painter->save();
    QRect const r = title->rect;
    int const left = r.left(), top = r.top(), right = r.right(), bottom = r.bottom();
    // titleBarState mixes two sets of flags: the style's State_Active here and Qt's window states
    // further down.
    bool const active = title->titleBarState & State_Active;
    QColor const border(0x393939);
    // The numbers are 0xRRGGBB; QColor made from a QRgb ignores the alpha byte and is opaque.
    QColor const gradientTop(active ? 0x3b508a : 0x6e6e6e), gradientBottom(active ? 0x5d6e9e : 0x818181);
    QColor const innerCorner(active ? 0x4b5e7f : 0x6a6a6a);
    QColor const highlight1(active ? 0x8e98ba : 0xa4a4a4), highlight2(active ? 0x57699b : 0x808080);
    QColor const innerLeft(active ? 0x6f7ea8 : 0x8e8e8e), innerRight(active ? 0x44537d : 0x676767);
    QColor const glyphBody(0x282e40), glyphEdge(0x3f4862);

    // Leaves the outermost column on both sides and the top row to the border, but runs down to
    // the last row, since the bar has no bottom line unless it is minimized.
    drawCachedGradient(painter, QRect(QPoint(left + 1, top + 1), QPoint(right - 1, bottom)), gradientTop,
                       gradientBottom);
    // The lines stop 2 px short of the top corners, and a single point joins them diagonally. The
    // three outermost pixels of each corner stay unpainted, which makes the bar look rounded.
    painter->setPen(border);
    painter->drawLine(left + 2, top, right - 2, top);
    painter->drawLine(left, top + 2, left, bottom);
    painter->drawLine(right, top + 2, right, bottom);
    painter->drawPoint(left + 1, top + 1);
    painter->drawPoint(right - 1, top + 1);
    painter->setPen(innerCorner);
    painter->drawPoint(left + 2, top + 1);
    painter->drawPoint(left + 1, top + 2);
    painter->drawPoint(right - 2, top + 1);
    painter->drawPoint(right - 1, top + 2);
    painter->setPen(highlight1);
    painter->drawLine(left + 3, top + 1, right - 3, top + 1);
    painter->setPen(highlight2);
    painter->drawLine(left + 2, top + 2, right - 2, top + 2);
    painter->setPen(innerLeft);
    painter->drawLine(left + 1, top + 3, left + 1, bottom);
    painter->setPen(innerRight);
    painter->drawLine(right - 1, top + 3, right - 1, bottom);
    bool const minimized = title->titleBarState & Qt::WindowMinimized;
    bool const maximized = title->titleBarState & Qt::WindowMaximized;
    // A minimized window shows nothing below its title bar, so the bar gets a lower edge of its
    // own, shaded at the corners like the upper one.
    if (minimized) {
        painter->setPen(border);
        painter->drawLine(left + 2, bottom, right - 2, bottom);
        painter->drawPoint(left + 1, bottom - 1);
        painter->drawPoint(right - 1, bottom - 1);
        painter->setPen(innerRight);
        painter->drawLine(left + 2, bottom - 1, right - 2, bottom - 1);
        painter->setPen(innerCorner);
        painter->drawPoint(left + 1, bottom - 2);
        painter->drawPoint(left + 2, bottom - 1);
        painter->drawPoint(right - 1, bottom - 2);
        painter->drawPoint(right - 2, bottom - 1);
    }

    QRect const label = subControlRect(CC_TitleBar, title, SC_TitleBarLabel, widget);
    QFont font = painter->font();
    // Set before the text is measured, so that the width test below uses the metrics of the
    // heavier font.
    font.setWeight(75);
    painter->setFont(font);
    // A title that fits is centred. A longer one is aligned left, so that its beginning stays in
    // view and the excess is at the end.
    int const align = QFontMetrics(font).horizontalAdvance(title->text) <= label.width()
                          ? int(Qt::AlignHCenter | Qt::AlignVCenter)
                          : int(Qt::AlignLeft | Qt::AlignVCenter);
    painter->setPen(title->palette.color(QPalette::Text));
    // The first copy, one pixel right and down, is the shadow; the second is drawn over it at the
    // true position.
    painter->drawText(label.translated(1, 1), align, title->text);
    painter->setPen(title->palette.color(QPalette::HighlightedText));
    painter->drawText(label, align, title->text);

    Qt::WindowFlags const flags = title->titleBarFlags;
    // Returns the button's rectangle and writes both flags on every call, so the values left by
    // one button never reach the next. The flags need the button to be the active sub-control,
    // because the state covers the whole bar.
    auto buttonRect = [&](SubControl sub, bool& hover, bool& sunken) {
        bool const activeSub = title->activeSubControls & sub;
        hover = activeSub && (title->state & State_MouseOver);
        sunken = activeSub && (title->state & State_Sunken);
        return subControlRect(CC_TitleBar, title, sub, widget);
    };
    // With a pen one pixel wide, drawRect covers one column and one row more than the QRect, so
    // the right and bottom corner points are moved out by 1. The extra line in the second row
    // thickens the top edge like a small window's title.
    auto outlineWithCorners = [&](QRect const& box, int lineRight) {
        painter->setPen(glyphBody);
        painter->drawRect(box);
        painter->drawLine(box.left() + 1, box.top() + 1, lineRight, box.top() + 1);
        painter->setPen(glyphEdge);
        painter->drawPoint(box.topLeft());
        painter->drawPoint(box.topRight() + QPoint(1, 0));
        painter->drawPoint(box.bottomLeft() + QPoint(0, 1));
        painter->drawPoint(box.bottomRight() + QPoint(1, 1));
    };
    bool hover = false, sunken = false;
    // A minimized window shows the restore button instead, and a maximized one does so in place of
    // its maximize button; the tests here and below exclude each other.
    if ((title->subControls & SC_TitleBarMinButton) && (flags & Qt::WindowMinimizeButtonHint) && !minimized) {
        QRect const br = buttonRect(SC_TitleBarMinButton, hover, sunken);
        drawTitleBarButton(painter, title, br, hover, sunken);
        // The glyph is a bar 6 px wide and 2 high just below the centre, with a lighter column at
        // each end to soften it.
        int const cx = (br.left() + br.right()) / 2, cy = (br.top() + br.bottom()) / 2;
        painter->setPen(glyphBody);
        painter->drawLine(cx - 2, cy + 3, cx + 3, cy + 3);
        painter->drawLine(cx - 2, cy + 4, cx + 3, cy + 4);
        painter->setPen(glyphEdge);
        painter->drawLine(cx - 3, cy + 3, cx - 3, cy + 4);
        painter->drawLine(cx + 4, cy + 3, cx + 4, cy + 4);
    }
    if ((title->subControls & SC_TitleBarMaxButton) && (flags & Qt::WindowMaximizeButtonHint) && !maximized) {
        QRect const br = buttonRect(SC_TitleBarMaxButton, hover, sunken);
        drawTitleBarButton(painter, title, br, hover, sunken);
        // The glyph takes about the middle third. On a button of 18 x 18 the offset is 6 and the
        // width 18 - 1 - 12 = 5; the outline then covers columns 6 to 11 and leaves 6 free on
        // either side.
        int const xo = br.width() / 3, yo = br.height() / 3;
        QRect const box(br.left() + xo, br.top() + yo, br.width() - 1 - 2 * xo, br.height() - 1 - 2 * yo);
        outlineWithCorners(box, box.right());
    }
    if ((title->subControls & SC_TitleBarCloseButton) && (flags & Qt::WindowSystemMenuHint)) {
        QRect const br = buttonRect(SC_TitleBarCloseButton, hover, sunken);
        drawTitleBarButton(painter, title, br, hover, sunken);
        int const xo = br.width() / 3, yo = br.height() / 3;
        int const x0 = br.left() + xo, y0 = br.top() + yo, x1 = br.right() - xo, y1 = br.bottom() - yo;
        // The lighter strokes lie one pixel to either side of each diagonal, with points at the
        // four tips. They come first so that the dark diagonals drawn afterwards stay unbroken
        // where the strokes cross.
        painter->setPen(glyphEdge);
        painter->drawLine(x0 + 1, y0, x1, y1 - 1);
        painter->drawLine(x0, y0 + 1, x1 - 1, y1);
        painter->drawLine(x1 - 1, y0, x0, y1 - 1);
        painter->drawLine(x1, y0 + 1, x0 + 1, y1);
        painter->drawPoint(x0, y0);
        painter->drawPoint(x1, y0);
        painter->drawPoint(x0, y1);
        painter->drawPoint(x1, y1);
        painter->setPen(glyphBody);
        painter->drawLine(x0 + 1, y0 + 1, x1 - 1, y1 - 1);
        painter->drawLine(x0 + 1, y1 - 1, x1 - 1, y0 + 1);
    }
    if ((title->subControls & SC_TitleBarNormalButton) &&
        ((minimized && (flags & Qt::WindowMinimizeButtonHint)) || (maximized && (flags & Qt::WindowMaximizeButtonHint)))) {
        QRect const br = buttonRect(SC_TitleBarNormalButton, hover, sunken);
        drawTitleBarButton(painter, title, br, hover, sunken);
        // The divisor 3.5 gives the two windows more room than a third would: 18 px leave an
        // offset of 5. They are shifted against each other by 3 px, the front one down and to the
        // left.
        int const xo = int(br.width() / 3.5), yo = int(br.height() / 3.5);
        QRect const front(QPoint(br.left() + xo, br.top() + yo + 3), QPoint(br.right() - xo - 3, br.bottom() - yo));
        QRect const back(QPoint(br.left() + xo + 3, br.top() + yo), QPoint(br.right() - xo, br.bottom() - yo - 3));
        painter->save();
        // Keeps the rear window from showing through the front one, whose outline is not filled.
        // The cut-out is one pixel larger because drawRect reaches past the rectangle, and the
        // inner save and restore bring back the earlier clip before the front is drawn.
        painter->setClipRegion(QRegion(br).subtracted(QRegion(front.adjusted(0, 0, 1, 1))));
        outlineWithCorners(back, back.right());
        painter->restore();
        outlineWithCorners(front, front.right());
    }
    if ((title->subControls & SC_TitleBarContextHelpButton) && (flags & Qt::WindowContextHelpButtonHint)) {
        QRect const br = buttonRect(SC_TitleBarContextHelpButton, hover, sunken);
        drawTitleBarButton(painter, title, br, hover, sunken);
        // Read as a QImage on each paint, not through getPixmap, because the colour table is
        // rewritten below to match the state of the bar. If the current skin yields no image, the
        // built-in light one is tried.
        QImage image(StyleManager::realName(QStringLiteral("skin/top-icon-help.png")));
        if (image.isNull())
            image = QImage(QStringLiteral(":/style/skin/top-icon-help.png"));
        // Recolouring needs a palette image; one in another format is drawn with its own colours.
        if (!image.isNull() && image.format() == QImage::Format_Indexed8) {
            bool const lit = hover || sunken;
            QColor start, stop;
            if (title->titleBarState & State_Active) {
                start = QColor(lit ? 0x7d8bb1 : 0x55689a);
                stop = QColor(lit ? 0x939ebe : 0x7381ab);
            } else {
                start = QColor(lit ? 0x9e9e9e : 0x818181);
                stop = QColor(lit ? 0xababab : 0x929292);
            }
            QColor const c = mixedColor(start, stop, 50);
            QVector<QRgb> table = image.colorTable();
            // Entries 1 to 4 are written below, so the table must hold at least five; entry 0
            // keeps what it has.
            if (table.size() < 5)
                table.resize(5);
            // Entry 4 takes the pure glyph colour, while 3, 2 and 1 are blends with the button's
            // middle tone, weighted 30, 70 and 90, so the glyph's soft edges suit the background
            // in each state.
            table[4] = glyphBody.rgba();
            table[3] = mixedColor(c, glyphBody, 30).rgba();
            table[2] = mixedColor(c, glyphBody, 70).rgba();
            table[1] = mixedColor(c, glyphBody, 90).rgba();
            image.setColorTable(table);
        }
        if (!image.isNull())
            painter->drawImage(br, image);
    }
    for (SubControl sub : {SC_TitleBarShadeButton, SC_TitleBarUnshadeButton}) {
        if (!(title->subControls & sub))
            continue;
        QRect const br = buttonRect(sub, hover, sunken);
        drawTitleBarButton(painter, title, br, hover, sunken);
        int const xo = br.width() / 3, yo = br.height() / 3;
        int const x1 = br.left() + xo, x2 = br.right() - xo, y0 = br.top() + yo, yb = br.bottom() - yo;
        // Halves the height of the glyph area. On a button of 18 px at top 0, y0 is 6 and yb is
        // 11, so mid is 8: the shade triangle has its base at 11 and its tip at 8, and the unshade
        // triangle is the reverse.
        int const mid = yb - (yb - y0 + 1) / 2;
        QPolygon triangle;
        if (sub == SC_TitleBarShadeButton)
            triangle << QPoint(x1, yb) << QPoint((x1 + x2) / 2, mid) << QPoint(x2, yb);
        else
            triangle << QPoint(x1, mid) << QPoint((x1 + x2) / 2, yb) << QPoint(x2, mid);
        painter->setPen(glyphEdge);
        painter->setBrush(glyphBody);
        painter->drawPolygon(triangle);
    }
    if ((title->subControls & SC_TitleBarSysMenu) && (flags & Qt::WindowSystemMenuHint)) {
        QRect const br = buttonRect(SC_TitleBarSysMenu, hover, sunken);
        // The window icon normally stands directly on the bar, and the button frame appears only
        // under the mouse.
        if (hover)
            drawTitleBarButton(painter, title, br, hover, sunken);
        if (!title->icon.isNull()) {
            title->icon.paint(painter, br, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
        } else {
            int const extent = pixelMetric(PM_SmallIconSize, title, widget);
            // A window without an icon gets the style's standard menu icon, requested at the small
            // icon size and centred rather than stretched to the button.
            QPixmap const pixmap = standardIcon(SP_TitleBarMenuButton, title, widget).pixmap(extent, extent);
            drawItemPixmap(painter, br, Qt::AlignCenter, pixmap);
        }
    }
    // Undoes the pen, brush and font changes made since the save at the start; an early return
    // added in between would leave them on the caller's painter.
    painter->restore();
}

} // namespace Style
} // namespace Nuvel
