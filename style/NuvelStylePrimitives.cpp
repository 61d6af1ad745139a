// NuvelStyle's primitives: frames and panels (three-piece skin images,
// outlines in palette colours) and indicators (arrows cached as pixmaps,
// check and radio images, branches, handles, separators).
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"
#include "style/StylePainting.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMainWindow>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace Nuvel {
namespace Style {

namespace {

QString shapeOf(QWidget const* widget)
{
    return widget ? widget->property(nuvelShapeProperty).toString() : QString();
}

QString parentShapeOf(QWidget const* widget)
{
    return widget && widget->parentWidget() ? shapeOf(widget->parentWidget()) : QString();
}

// A one-pixel solid pen from the palette's Shadow brush faded by `alpha`.
QPen shadowPen(QPalette const& palette, double alpha)
{
    QBrush brush = palette.shadow();
    setBrushAlpha(brush, alpha);
    return QPen(brush, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Outline of the rect shrunk by 1 at the right and bottom, so the lines
// cover the rect's outermost pixels.
void outline(QPainter* painter, QRect const& r) { painter->drawRect(r.adjusted(0, 0, -1, -1)); }

} // namespace

// Stretches a skin image over the target. When getPixmap fails or the target is empty nothing is
// painted, so callers may pass widths that came out zero or negative, as the middle piece of a
// very narrow status bar does.
void NuvelStyle::drawImage(QPainter* painter, QRect const& target, char const* name) const
{
    QPixmap image;
    if (getPixmap(name, image) && target.width() > 0 && target.height() > 0)
        painter->drawPixmap(target, image);
}

// Paints frames and panels itself, hands the indicators to drawIndicator and leaves the remaining
// elements to NuvelOldStyle. A case that returns without calling the base class suppresses its
// painting, so a new case has to either draw or delegate. The painter belongs to the caller, so
// branches that change its pen or clip wrap that in save and restore.
void NuvelStyle::drawPrimitive(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                               QWidget const* widget) const
{
    QRect const rect = option->rect;
    // QRect's right and bottom name the last pixel inside the rect: left 0 and width 100 give
    // right 99. A piece 8 wide therefore starts at right + 1 - 8 = 92 to end flush with the edge.
    int const left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    int const W = rect.width(), H = rect.height();
    QPalette const& pal = option->palette;
    bool const enabled = option->state & State_Enabled;

    switch (element) {
    case PE_Frame:
    case PE_FrameMenu:
        painter->save();
        painter->setPen(pal.color(QPalette::Dark));
        outline(painter, rect);
        painter->setPen(pal.color(QPalette::Light));
        // drawRect with a one-pixel pen covers one pixel more than the rect's width and height, so
        // the -2 puts this second outline exactly one pixel inside the first. For a rect from 0 to
        // 99 it runs from 1 to 98.
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
        painter->restore();
        return;
    // Returning here keeps the base style from drawing its default-button frame or focus
    // rectangle, so this method shows neither.
    case PE_FrameDefaultButton:
    case PE_FrameFocusRect:
        return;
    case PE_FrameDockWidget: {
        painter->save();
        // The frame fades inwards, from the outer outline in c0 to the inner one in c1, which is
        // averaged with the window colour. The corner points use further averages to soften the
        // corners: (left + 1, top + 1) is the corner of the inner outline and (left + 2, top + 2)
        // lies just inside it.
        QColor const c0 = pal.color(QPalette::Dark).lighter(150);
        QColor const c1 = AverageColor(c0, pal.color(QPalette::Window));
        painter->setPen(c0);
        outline(painter, rect);
        painter->setPen(c1);
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
        painter->setPen(AverageColor(c0, c1));
        painter->drawPoint(left + 1, top + 1);
        painter->drawPoint(left + 1, bottom - 1);
        painter->drawPoint(right - 1, top + 1);
        painter->drawPoint(right - 1, bottom - 1);
        painter->setPen(AverageColor(c1, pal.color(QPalette::Window)));
        painter->drawPoint(left + 2, top + 2);
        painter->drawPoint(left + 2, bottom - 2);
        painter->drawPoint(right - 2, top + 2);
        painter->drawPoint(right - 2, bottom - 2);
        painter->restore();
        return;
    }
    case PE_FrameGroupBox:
        if (auto const* frame = qstyleoption_cast<QStyleOptionFrame const*>(option)) {
            if (frame->features & QStyleOptionFrame::Flat) {
                painter->save();
                painter->setPen(DerivedColors(option, widget).frame);
                painter->drawLine(left, top, right, top);
                painter->restore();
            } else {
                // A box that is not flat is painted as PE_Frame. That needs a copy of the option,
                // because the one passed in is const and its sunken and focus flags have to be
                // cleared.
                QStyleOptionFrame copy(*frame);
                copy.state &= ~(State_Sunken | State_HasFocus);
                drawPrimitive(PE_Frame, &copy, painter, widget);
            }
        }
        return;
    case PE_FrameLineEdit:
        if (qstyleoption_cast<QStyleOptionFrame const*>(option)) {
            QPixmap l, r, m;
            getPixmap("skin/palette-input-left.png", l);
            getPixmap("skin/palette-input-right.png", r);
            getPixmap("skin/palette-input-htint.png", m);
            // The middle image sets the height of the band. The band is centred when the field is
            // at least 2 pixels taller, and otherwise fills the field. With h = 20, H = 25 gives
            // an offset of 2 and a height of 20, while H = 21 stretches the images to 21.
            int const h = m.height();
            int bandTop = top, bandHeight = H;
            if (H - h > 1) {
                bandTop = top + (H - h) / 2;
                bandHeight = h;
            }
            if (!l.isNull())
                painter->drawPixmap(QRect(left, bandTop, l.width(), bandHeight), l);
            if (!r.isNull())
                painter->drawPixmap(QRect(right + 1 - r.width(), bandTop, r.width(), bandHeight), r);
            int const midWidth = W - l.width() - r.width();
            if (!m.isNull() && midWidth > 0)
                painter->drawPixmap(QRect(left + l.width(), bandTop, midWidth, bandHeight), m);
        }
        return;
    case PE_FrameStatusBarItem: {
        DerivedColors const colors(option, widget);
        painter->save();
        painter->setPen(colors.frame);
        outline(painter, rect);
        painter->setPen(colors.cornerBlend);
        painter->drawPoint(left, top);
        painter->drawPoint(right, top);
        painter->drawPoint(left, bottom);
        painter->drawPoint(right, bottom);
        painter->restore();
        return;
    }
    case PE_FrameWindow: {
        // The side lines start at t, below the title bar, and no top edge is drawn here. An
        // inactive window takes its colours from the Disabled group, which is selected on a copy
        // because the option's palette is const.
        int const t = top + pixelMetric(PM_TitleBarHeight, option, widget);
        QPalette p = pal;
        bool const active = option->state & State_Active;
        if (!active)
            p.setCurrentColorGroup(QPalette::Disabled);
        QColor const highlight = p.color(QPalette::Highlight), window = p.color(QPalette::Window);
        painter->save();
        painter->setPen(mixedColor(highlight, Qt::black, 50));
        painter->drawLine(left + 1, bottom, right - 1, bottom);
        painter->drawLine(left, t, left, bottom - 1);
        painter->drawLine(right, t, right, bottom - 1);
        painter->drawPoint(left + 1, bottom - 1);
        painter->drawPoint(right - 1, bottom - 1);
        painter->setPen(mixedColor(highlight, window, 55));
        painter->drawPoint(left + 2, bottom - 1);
        painter->drawPoint(left + 1, bottom - 2);
        painter->drawPoint(right - 2, bottom - 1);
        painter->drawPoint(right - 1, bottom - 2);
        painter->setPen(active ? mixedColor(highlight, window, 50) : window.darker(120));
        painter->drawLine(left + 1, t, left + 1, bottom - 2);
        painter->setPen(active ? mixedColor(highlight, window, 57) : window.darker(130));
        painter->drawLine(right - 1, t, right - 1, bottom - 2);
        painter->drawLine(left + 1, bottom - 1, right - 1, bottom - 1);
        painter->restore();
        return;
    }
    case PE_FrameTabWidget:
        if (auto const* frame = qstyleoption_cast<QStyleOptionTabWidgetFrame const*>(option)) {
            int const shape = frame->shape;
            // Both range tests rely on the order of QTabBar::Shape, where the four rounded shapes
            // come before the four triangular ones.
            if (shape >= QTabBar::RoundedNorth && shape <= QTabBar::RoundedEast) {
                int const o = pixelMetric(PM_TabBarBaseOverlap, option, widget);
                painter->save();
                painter->fillRect(rect.adjusted(1, 1, -1, -1), pal.window());
                // The strip is where the tab bar overlaps the frame, o pixels deep. It is cut out
                // of the clip so that the border does not run across the tabs. For RoundedSouth
                // with bottom 99 and o = 3 it starts at y = 97 and covers rows 97 to 99.
                QRect strip;
                switch (shape) {
                case QTabBar::RoundedNorth:
                case QTabBar::RoundedSouth: {
                    int const y = shape == QTabBar::RoundedNorth ? top : bottom - o + 1;
                    // In a right-to-left layout the corner widget and the tabs are measured from
                    // the right edge. With right 299, a corner widget 20 wide and tabs 100 wide, x
                    // is 299 - 20 - 100 + 1 = 180, so the strip covers 180 to 279.
                    if (frame->direction == Qt::RightToLeft)
                        strip = QRect(right - frame->leftCornerWidgetSize.width() - frame->tabBarSize.width() + 1, y,
                                      frame->tabBarSize.width(), o);
                    else
                        strip = QRect(left + frame->leftCornerWidgetSize.width(), y, frame->tabBarSize.width(), o);
                    break;
                }
                default: {
                    int const x = shape == QTabBar::RoundedWest ? left : right - o + 1;
                    strip = QRect(x, top + frame->leftCornerWidgetSize.height(), o, frame->tabBarSize.height());
                    break;
                }
                }
                painter->setClipRegion(QRegion(rect).subtracted(strip));
                painter->setPen(shadowPen(pal, 0.4));
                // The straight lines stop two pixels short of each corner. The diagonal points and
                // the fainter edge pixels further down fill part of that gap, which makes the
                // corners look round; the outermost corner pixels get neither border nor fill.
                painter->drawLine(left + 2, top, right - 2, top);
                painter->drawLine(left + 2, bottom, right - 2, bottom);
                painter->drawLine(left, top + 2, left, bottom - 2);
                painter->drawLine(right, top + 2, right, bottom - 2);
                painter->drawPoint(left + 1, top + 1);
                painter->drawPoint(right - 1, top + 1);
                painter->drawPoint(left + 1, bottom - 1);
                painter->drawPoint(right - 1, bottom - 1);
                painter->setPen(shadowPen(pal, 0.075));
                painter->drawLine(left + 2, top + 1, right - 2, top + 1);
                painter->drawLine(left + 1, top + 2, left + 1, bottom - 2);
                painter->setPen(shadowPen(pal, 0.23));
                painter->drawLine(right - 1, top + 2, right - 1, bottom - 2);
                painter->drawLine(left + 2, bottom - 1, right - 2, bottom - 1);
                painter->setPen(shadowPen(pal, 0.25));
                QPoint const edge[8] = {{left, bottom - 1}, {left + 1, bottom}, {right, bottom - 1},
                                        {right - 1, bottom}, {right, top + 1},   {right - 1, top},
                                        {left, top + 1},     {left + 1, top}};
                painter->drawPoints(edge, 8);
                painter->restore();
                return;
            }
            if (shape >= QTabBar::TriangularNorth && shape <= QTabBar::TriangularEast) {
                QRect r = rect;
                if (widget)
                    r = r.marginsRemoved(widget->contentsMargins());
                painter->fillRect(r, pal.window());
                QColor const c1 = m_extended.getColor(Skin::TabLineShadow, pal.color(QPalette::Light));
                QColor const c2 = m_extended.getColor(Skin::TabLineHighlight, pal.color(QPalette::Dark));
                painter->save();
                painter->setPen(c1);
                painter->setRenderHint(QPainter::Antialiasing, false);
                // The clip is set before r is adjusted, and the adjustments count on it to hide
                // sides of the rectangles. Take r as 200 by 100 at the origin: the first branch
                // puts the vertical sides at x = -1 and 200, both clipped, and the horizontal ones
                // at y = 1 and 100, the latter clipped. Moved up by one for the second colour, the
                // horizontals land on 0 and 99, so no vertical sides show.
                painter->setClipRect(r);
                if (shapeOf(widget) == QLatin1String(nuvelShapeBorderOver) && shape == QTabBar::TriangularNorth) {
                    r.setLeft(r.left() - 1);
                    r.setTop(r.top() + 1);
                } else {
                    switch (shape) {
                    case QTabBar::TriangularNorth:
                        r.adjust(0, 1, -1, 0);
                        break;
                    case QTabBar::TriangularSouth:
                        r.adjust(0, 0, -1, -2);
                        break;
                    case QTabBar::TriangularWest:
                        r.adjust(1, 0, -1, -1);
                        break;
                    default:
                        r.adjust(0, 0, -2, -1);
                        break;
                    }
                }
                painter->drawRect(r);
                // Moves the rectangle up by one pixel without resizing it, so along the horizontal
                // edges the two colours lie next to each other, while on the vertical sides the
                // second covers the first.
                r.adjust(0, -1, 0, -1);
                painter->setPen(c2);
                painter->drawRect(r);
                painter->restore();
                return;
            }
        }
        // A tab-widget frame of another shape goes to the base style; an
        // option of another class paints nothing.
        if (qstyleoption_cast<QStyleOptionTabWidgetFrame const*>(option))
            NuvelOldStyle::drawPrimitive(element, option, painter, widget);
        return;
    case PE_FrameTabBarBase:
        if (auto const* base = qstyleoption_cast<QStyleOptionTabBarBase const*>(option)) {
            // Shapes after RoundedEast are the triangular ones, which get no base line.
            if (base->shape > QTabBar::RoundedEast)
                return;
            painter->save();
            // Cutting tabBarRect out of the clip makes the line stop where the tabs are. Two rows
            // are drawn at the bottom of the rect: for RoundedSouth the stronger one is the lower
            // (0.25 above 0.4), otherwise the upper (0.4 above 0.075).
            painter->setClipRegion(QRegion(rect).subtracted(base->tabBarRect));
            bool const south = base->shape == QTabBar::RoundedSouth;
            painter->setPen(shadowPen(pal, south ? 0.25 : 0.4));
            painter->drawLine(left, bottom - 1, right, bottom - 1);
            painter->setPen(shadowPen(pal, south ? 0.4 : 0.075));
            painter->drawLine(left, bottom, right, bottom);
            painter->restore();
        }
        return;
    case PE_PanelButtonCommand:
        if (qstyleoption_cast<QStyleOptionButton const*>(option)) {
            // Disabled wins over pressed or checked, and these win over hover, so a checked button
            // under the pointer keeps the clicked images. The same suffix goes into all three
            // names: a hovered button loads skin/palette-button-left-hover.png and its right and
            // tint partners.
            char const* state = "";
            if (!enabled)
                state = "-disabled";
            else if (option->state & (State_Sunken | State_On))
                state = "-clicked";
            else if (option->state & State_MouseOver)
                state = "-hover";
            QPixmap l, r, m;
            getPixmap(QByteArray("skin/palette-button-left").append(state).append(".png"), l);
            getPixmap(QByteArray("skin/palette-button-right").append(state).append(".png"), r);
            getPixmap(QByteArray("skin/palette-button-tint").append(state).append(".png"), m);
            QColor const separator = enabled ? m_extended.getColor(Skin::Button1, QColor(0x83838d))
                                             : m_extended.getColor(Skin::Button2, QColor(0xa1a1ab));
            // A button taller than the images gets a centred band of their own height, while for a
            // lower one they are squeezed to H with smooth scaling switched on. H = 30 and h = 24
            // give an offset of 3.
            int const h = m.height();
            int bandTop = top, bandHeight = H;
            if (h < H) {
                bandTop = top + (H - h) / 2;
                bandHeight = h;
            }
            painter->save();
            if (bandHeight < h)
                painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
            QString const shape = shapeOf(widget);
            // Both x0 and x1 are inclusive, hence the + 1 in the width. An empty span is skipped,
            // which happens to the middle piece when the caps use up the whole button.
            auto draw = [&](QPixmap const& image, int x0, int x1) {
                if (!image.isNull() && x1 >= x0)
                    painter->drawPixmap(QRect(x0, bandTop, x1 - x0 + 1, bandHeight), image);
            };
            // This shape has no right cap and nuvelShapeRight no left one. In place of the cap
            // there is a one-pixel separator line, and the middle piece is shortened by one pixel
            // to leave that column free.
            if (shape == QLatin1String(nuvelShapeLeft)) {
                draw(l, left, left + l.width() - 1);
                draw(m, left + l.width(), right - 1);
                painter->setPen(separator);
                painter->drawLine(right, bandTop, right, bandTop + bandHeight);
            } else if (shape == QLatin1String(nuvelShapeRight)) {
                painter->setPen(separator);
                painter->drawLine(left, bandTop, left, bandTop + bandHeight);
                draw(m, left + 1, right - r.width());
                draw(r, right + 1 - r.width(), right);
            } else {
                draw(l, left, left + l.width() - 1);
                draw(r, right + 1 - r.width(), right);
                draw(m, left + l.width(), right - r.width());
            }
            painter->restore();
        }
        return;
    case PE_PanelButtonTool:
    case PE_IndicatorButtonDropDown: {
        // The widget's own shape wins, and the parent's is consulted only when there is none. An
        // unmarked button on a bar marked nuvelShapeToolBar thus gets the same hover and checked
        // backgrounds as a nuvelShapeTool button.
        QString shape = shapeOf(widget);
        if (shape.isEmpty())
            shape = parentShapeOf(widget);
        bool const on = option->state & State_On;
        if (shape == QLatin1String(nuvelShapeTool) || shape == QLatin1String(nuvelShapeToolBar)) {
            bool hovered = false;
            if (enabled && (option->state & State_MouseOver)) {
                drawImage(painter, rect, "skin/tools-hovered-background.png");
                hovered = true;
            }
            QPixmap checked;
            if (on && getPixmap("skin/tools-checked-background.png", checked)) {
                qreal const old = painter->opacity();
                // Over the hover background the checked image is drawn at half strength, so that
                // both states can be seen together. No save surrounds this, so the old opacity is
                // put back by hand.
                painter->setOpacity(hovered ? 0.5 : 1.0);
                painter->drawPixmap(left + (W - checked.width()) / 2, top + (H - checked.height()) / 2, checked);
                painter->setOpacity(old);
            }
            return;
        }
        if (shape == QLatin1String(nuvelShapeToolBtn)) {
            // Pressed and checked choose separate parts of the name here, unlike the command
            // button above, where either one gives the clicked look. A checked button that is
            // being pressed uses skin/tool-button-checked-clicked.png.
            char const* name;
            if (!enabled)
                name = on ? "skin/tool-button-checked-disabled.png" : "skin/tool-button-normal-disabled.png";
            else if (option->state & State_Sunken)
                name = on ? "skin/tool-button-checked-clicked.png" : "skin/tool-button-normal-clicked.png";
            else if (option->state & State_MouseOver)
                name = on ? "skin/tool-button-checked-hovered.png" : "skin/tool-button-normal-hovered.png";
            else
                name = on ? "skin/tool-button-checked.png" : "skin/tool-button-normal.png";
            drawImage(painter, rect, name);
            return;
        }
        // A disabled auto-raise button gets no panel at all and so looks flat.
        if (enabled || !(option->state & State_AutoRaise))
            drawBevelPanel(painter, option, true, widget);
        return;
    }
    case PE_PanelMenuBar:
        if (widget && qobject_cast<QMainWindow const*>(widget->parentWidget())) {
            painter->save();
            painter->setPen(DerivedColors(option, widget).cornerBlend);
            painter->drawLine(left, bottom, right, bottom);
            painter->setPen(pal.color(QPalette::Window).lighter(104));
            painter->drawLine(left, top, right, top);
            painter->restore();
        }
        return;
    case PE_PanelLineEdit:
        if (auto const* frame = qstyleoption_cast<QStyleOptionFrame const*>(option)) {
            QWidget const* parent = widget ? widget->parentWidget() : nullptr;
            // An editor directly inside a combo box or spin box is neither filled nor framed, so
            // it does not paint over its owner. Elsewhere the fill keeps clear of the frame: a
            // line width of 2 on a 100 by 20 field fills 96 by 16. A line width of 0 fills the
            // whole rect and draws no frame.
            if (!widget || !(qobject_cast<QComboBox const*>(parent) || qobject_cast<QAbstractSpinBox const*>(parent))) {
                int const lw = frame->lineWidth;
                painter->fillRect(rect.adjusted(lw, lw, -lw, -lw), pal.base());
                if (lw > 0)
                    drawPrimitive(PE_FrameLineEdit, option, painter, widget);
            }
        }
        return;
    case PE_PanelStatusBar: {
        // Without a widget the plate is drawn with its end caps.
        QWidget const* window = widget ? widget->window() : nullptr;
        // In a maximised window the plate runs from edge to edge without end caps. Otherwise the
        // caps keep their own width and the middle is stretched over the rest: two caps of 8 in a
        // bar of 400 leave 384.
        if (window && window->isMaximized()) {
            drawImage(painter, rect, "skin/statusbar-plate-htint.png");
            return;
        }
        QSize const l = imageSize("skin/statusbar-plate-left.png");
        QSize const r = imageSize("skin/statusbar-plate-right.png");
        drawImage(painter, QRect(left, top, l.width(), H), "skin/statusbar-plate-left.png");
        drawImage(painter, QRect(right + 1 - r.width(), top, r.width(), H), "skin/statusbar-plate-right.png");
        drawImage(painter, QRect(left + l.width(), top, W - l.width() - r.width(), H),
                  "skin/statusbar-plate-htint.png");
        return;
    }
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp:
    case PE_IndicatorBranch:
    case PE_IndicatorItemViewItemCheck:
    case PE_IndicatorCheckBox:
    case PE_IndicatorDockWidgetResizeHandle:
    case PE_IndicatorHeaderArrow:
    case PE_IndicatorMenuCheckMark:
    case PE_IndicatorRadioButton:
    case PE_IndicatorToolBarHandle:
    case PE_IndicatorToolBarSeparator:
        drawIndicator(element, option, painter, widget);
        return;
    default:
        NuvelOldStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
}

// Draws the elements that drawPrimitive forwards. Arrows and tool bar handles are painted into a
// pixmap once and then reused, while check boxes and radio buttons are skin images whose names are
// put together from the state. Cases that do not recognise the option mostly fall back to
// NuvelOldStyle.
void NuvelStyle::drawIndicator(PrimitiveElement element, QStyleOption const* option, QPainter* painter,
                               QWidget const* widget) const
{
    QRect const rect = option->rect;
    int const left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    int const W = rect.width(), H = rect.height();
    QPalette const& pal = option->palette;
    bool const enabled = option->state & State_Enabled;

    switch (element) {
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowLeft:
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowUp: {
        // Below 2 pixels the even size d further down would round to 0 and leave an empty image to
        // paint on.
        if (W < 2 || H < 2)
            return;
        int const s = std::min(W, H);
        QString const shape = shapeOf(widget);
        bool const toolish = shape == QLatin1String(nuvelShapeToolBtn) || shape == QLatin1String(nuvelShapeTool);
        bool const toolButton = shape == QLatin1String(nuvelShapeToolBtn);
        bool const inToolBar = parentShapeOf(widget) == QLatin1String(nuvelShapeToolBar);
        // QPixmapCache is shared by the whole application and knows an entry by this text alone,
        // so a new input to the arrow's look has to be added here, or an arrow drawn earlier comes
        // back. The last number packs three flags: a nuvelShapeToolBtn widget outside a marked
        // tool bar gives 4 + 2 + 0 = 6.
        QString const key = QString::asprintf("%s-%s-%d-%d-%d-%lld%d", "$nuvel_ia", metaObject()->className(),
                                              int(option->state), int(element), s,
                                              static_cast<long long>(pal.cacheKey()),
                                              4 * toolish + 2 * toolButton + int(inToolBar));
        QPixmap pixmap;
        if (!QPixmapCache::find(key, &pixmap)) {
            // Rounds the size down to an even number so that c divides it exactly. For s = 11, d
            // is 10, the margin m is 2 and c is 5, which makes the plain down arrow (2, 5), (5,
            // 8), (8, 5).
            int const d = s & ~1;
            QImage image(d, d, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            int const m = s / 5, c = d / 2;
            QPolygon triangle;
            switch (element) {
            case PE_IndicatorArrowDown:
                // The tool shapes get a right-angled triangle with its square corner at the lower
                // right instead of a centred arrow; for s = 11 it is (2, 8), (8, 2), (8, 8). Its
                // first two points form the slanted side, which the shadow line drawn later
                // follows.
                if (toolish)
                    triangle << QPoint(m, d - m) << QPoint(d - m, m) << QPoint(d - m, d - m);
                else
                    triangle << QPoint(m, c) << QPoint(c, d - m) << QPoint(d - m, c);
                break;
            case PE_IndicatorArrowLeft:
                triangle << QPoint(m, c) << QPoint(c, m) << QPoint(c, d - m);
                break;
            case PE_IndicatorArrowRight:
                triangle << QPoint(d - m, c) << QPoint(c, m) << QPoint(c, d - m);
                break;
            default:
                triangle << QPoint(m, c) << QPoint(c, m) << QPoint(d - m, c);
                break;
            }
            QRect const bounds = triangle.boundingRect();
            QColor const base = m_extended.getColor(Skin::IndicatorArrowBase, pal.color(QPalette::Dark));
            QColor const highlight =
                m_extended.getColor(Skin::IndicatorArrowHidhlight, pal.color(QPalette::HighlightedText));
            QColor const disabled =
                m_extended.getColor(Skin::IndicatorArrowDisabled, pal.color(QPalette::HighlightedText));
            QColor const shadow = m_extended.getColor(Skin::IndicatorArrowShadow, pal.color(QPalette::Dark));
            bool const useBase =
                !(option->state & State_Selected) && !(inToolBar && (option->state & State_MouseOver));
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing, false);
            // Centres the triangle by its bounds. The plain down arrow for s = 11 spans 2 to 8
            // across and 5 to 8 down, so it moves by 4 - 5 = -1 and 4 - 6 = -2 and ends up at 1 to
            // 7 across and 3 to 6 down.
            p.translate(c - 1 - (bounds.left() + bounds.right()) / 2, c - 1 - (bounds.top() + bounds.bottom()) / 2);
            auto fill = [&](QPolygon const& poly, QColor const& colour) {
                p.setPen(colour);
                p.setBrush(colour);
                p.drawPolygon(poly, Qt::OddEvenFill);
            };
            // The lighter copy, one pixel to the right and down, has to come first because the
            // arrow is painted over it; together they look etched. nuvelShapeToolBtn goes without
            // the copy.
            if (!enabled) {
                if (!toolButton)
                    fill(triangle.translated(1, 1), disabled.lighter(150));
                fill(triangle, disabled);
            } else {
                fill(triangle, useBase ? base : highlight);
                if (useBase && toolish) {
                    p.setPen(shadow);
                    p.drawLine(triangle.point(0), triangle.point(1));
                }
            }
            p.end();
            pixmap = QPixmap::fromImage(image);
            QPixmapCache::insert(key, pixmap);
        }
        painter->drawPixmap(left + (W - s) / 2, top + (H - s) / 2, pixmap);
        return;
    }
    case PE_IndicatorHeaderArrow: {
        // Antialiasing is switched on for the base style's arrow and switched off again only if it
        // was off before, so the caller gets the painter back with the hint unchanged.
        bool const was = painter->testRenderHint(QPainter::Antialiasing);
        if (!was)
            painter->setRenderHint(QPainter::Antialiasing, true);
        NuvelOldStyle::drawPrimitive(element, option, painter, widget);
        if (!was)
            painter->setRenderHint(QPainter::Antialiasing, false);
        return;
    }
    case PE_IndicatorItemViewItemCheck:
    case PE_IndicatorCheckBox: {
        // The option is not cast to QStyleOptionButton because this case also serves item views,
        // whose options are of another type. The state and the rect are all that the drawing below
        // needs.
        if (option->version < 1) {
            NuvelOldStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        char const* state = "normal";
        if (!enabled)
            state = "disabled";
        else if (option->state & State_Sunken)
            state = "clicked";
        else if (option->state & State_MouseOver)
            state = "hover";
        // State_NoChange is tested before State_On, so a box in the in-between state shows the
        // partial image whatever State_On says. Under the pointer it loads
        // skin/checkbox-hover-partial.png. The image is drawn unscaled from the rect's top left
        // corner.
        char const* kind = "";
        if (option->state & State_NoChange)
            kind = "-partial";
        else if (option->state & State_On)
            kind = "-checked";
        QPixmap image;
        if (getPixmap(QByteArray("skin/checkbox-").append(state).append(kind).append(".png"), image))
            painter->drawPixmap(left, top, image);
        return;
    }
    case PE_IndicatorRadioButton: {
        if (!qstyleoption_cast<QStyleOptionButton const*>(option))
            return;
        char const* state = "normal";
        if (!enabled)
            state = "disabled";
        else if (option->state & State_Sunken)
            state = "clicked";
        else if (option->state & State_MouseOver)
            state = "hover";
        QPixmap image;
        if (getPixmap(QByteArray("skin/radiobutton-")
                          .append(state)
                          .append((option->state & State_On) ? "-checked" : "")
                          .append(".png"),
                      image))
            painter->drawPixmap(left, top + 1, image);
        return;
    }
    case PE_IndicatorMenuCheckMark: {
        auto const* item = qstyleoption_cast<QStyleOptionMenuItem const*>(option);
        if (!item) {
            NuvelOldStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        if (!item->checked)
            return;
        // Combo box lists and exclusive menu items share the point image, centred at its own size,
        // while other checked items get the base style's check mark. Unchecked items have already
        // returned, which leaves their place empty.
        if (qobject_cast<QComboBox const*>(widget) || item->checkType == QStyleOptionMenuItem::Exclusive) {
            QPixmap image;
            if (getPixmap((option->state & State_MouseOver) ? "skin/dropout-point-aktiv.png" : "skin/dropout-point.png",
                          image))
                painter->drawPixmap(left + (W - image.width()) / 2, top + (H - image.height()) / 2, image);
            return;
        }
        NuvelOldStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    case PE_IndicatorBranch: {
        // The dotted lines meet at (cx, cy). The leg towards the item follows the layout
        // direction, the lower half appears only when another sibling follows, and the upper half
        // links to the row above. The rects are built from two points that are both included, so
        // ending at cy - 1 keeps the upper half off the meeting pixel.
        int const cx = left + W / 2, cy = top + H / 2;
        QBrush const dots(pal.color(QPalette::Dark), Qt::Dense4Pattern);
        if (option->state & State_Item) {
            if (option->direction == Qt::RightToLeft)
                painter->fillRect(QRect(QPoint(left, cy), QPoint(cx - 1, cy)), dots);
            else
                painter->fillRect(QRect(QPoint(cx, cy), QPoint(right, cy)), dots);
        }
        if (option->state & State_Sibling)
            painter->fillRect(QRect(QPoint(cx, cy), QPoint(cx, bottom)), dots);
        if (option->state & (State_Open | State_Children | State_Item | State_Sibling))
            painter->fillRect(QRect(QPoint(cx, top), QPoint(cx, cy - 1)), dots);
        if (option->state & State_Children) {
            DerivedColors const colors(option, widget);
            // The expander is a 9 by 9 box reaching 4 pixels from (bx, by) to each side, with
            // blended corner points and a 7 by 7 gradient inside. It is drawn after the dotted
            // lines so that it covers them.
            int const bx = (left + right) / 2, by = (top + bottom) / 2;
            painter->save();
            painter->setPen(colors.frame);
            painter->drawLine(bx - 3, by - 4, bx + 3, by - 4);
            painter->drawLine(bx - 3, by + 4, bx + 3, by + 4);
            painter->drawLine(bx - 4, by - 3, bx - 4, by + 3);
            painter->drawLine(bx + 4, by - 3, bx + 4, by + 3);
            painter->setPen(colors.cornerBlend);
            painter->drawPoint(bx - 4, by - 4);
            painter->drawPoint(bx + 4, by - 4);
            painter->drawPoint(bx - 4, by + 4);
            painter->drawPoint(bx + 4, by + 4);
            drawCachedGradient(painter, QRect(QPoint(bx - 3, by - 3), QPoint(bx + 3, by + 3)), colors.baseTop,
                               colors.baseBottom);
            painter->setPen(colors.textBlend);
            painter->drawLine(bx - 2, by, bx + 2, by);
            // The horizontal stroke alone is the minus of an open branch; this one turns it into
            // the plus of a closed branch.
            if (!(option->state & State_Open))
                painter->drawLine(bx, by - 2, bx, by + 2);
            painter->restore();
        }
        return;
    }
    case PE_IndicatorToolBarHandle: {
        QString const key = pixmapCacheKey(QStringLiteral("toolbarhandle"), option, rect.size());
        QPixmap pixmap;
        // noPixmapCache bypasses both the lookup here and the insert below, so the handle is then
        // painted anew on each call.
        if (noPixmapCache || !QPixmapCache::find(key, &pixmap)) {
            pixmap = QPixmap(rect.size());
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.fillRect(pixmap.rect(), pal.brush(widget ? widget->backgroundRole() : QPalette::Window));
            QColor blend = DerivedColors(option, widget).cornerBlend;
            blend.setAlpha(170);
            QImage const image = recolouredHandleImage("skin/toolbar-handle.png", blend, pal.color(QPalette::Light));
            if (!image.isNull() && image.width() > 0 && image.height() > 0) {
                int const o = shapeOf(widget) == QLatin1String(nuvelShapeToolBar) ? 1 : 3;
                // State_Horizontal describes the tool bar, so the handle of a horizontal bar is
                // tiled downwards and that of a vertical one across. Whole copies are used and the
                // remainder is split between the ends: W = 50 with an image 8 wide gives n = 6 and
                // x0 = (50 - 48) / 2 = 1. If the image is larger than the space, n is 0 and none
                // is drawn.
                if (!(option->state & State_Horizontal)) {
                    int const n = W / image.width();
                    int const x0 = (W - image.width() * n) / 2;
                    for (int i = 0; i < n; ++i)
                        p.drawImage(QPoint(x0 + image.width() * i, o), image);
                } else {
                    int const n = H / image.height();
                    int const y0 = (H - image.height() * n) / 2;
                    for (int i = 0; i < n; ++i)
                        p.drawImage(QPoint(o, y0 + image.height() * i), image);
                }
            }
            p.end();
            if (!noPixmapCache)
                QPixmapCache::insert(key, pixmap);
        }
        painter->drawPixmap(left, top, pixmap);
        return;
    }
    case PE_IndicatorToolBarSeparator: {
        painter->save();
        QColor const blend = DerivedColors(option, widget).cornerBlend;
        // Here too the state describes the bar, so a horizontal bar gets a vertical separator. The
        // two lines lie on opposite edges of the rect; in a rect 2 pixels across they touch and
        // look like a groove.
        if (!(option->state & State_Horizontal)) {
            painter->setPen(blend);
            painter->drawLine(left + 1, top, right - 2, top);
            painter->setPen(pal.color(QPalette::Base));
            painter->drawLine(left + 1, bottom, right - 2, bottom);
        } else {
            painter->setPen(blend);
            painter->drawLine(left, top + 1, left, bottom - 2);
            painter->setPen(pal.color(QPalette::Base));
            painter->drawLine(right, top + 1, right, bottom - 2);
        }
        painter->restore();
        return;
    }
    case PE_IndicatorDockWidgetResizeHandle: {
        if (enabled && (option->state & State_MouseOver))
            painter->fillRect(rect, QColor(255, 255, 255, 128));
        if (!(option->state & State_Horizontal)) {
            int const cy = (top + bottom) / 2;
            // The grip is 3 pixels thick, a third of the rect long and centred in it. With W = 6,
            // H = 90 and left and top at 0, cy is 44 and the grip starts at x = 2, y = 29 and
            // measures 3 by 30.
            drawSimpleToolBarHandle(painter, option, QRect(left + W / 2 - 1, cy - H / 6, 3, H / 3), Qt::Horizontal,
                                    widget);
        } else {
            drawSimpleToolBarHandle(painter, option,
                                    QRect((left + right) / 2 - W / 6, top + H / 2 - 1, W / 3, 3), Qt::Vertical,
                                    widget);
        }
        return;
    }
    default:
        NuvelOldStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
}

} // namespace Style
} // namespace Nuvel
