// NuvelStyle's control elements: the dispatch and the small elements
// (header sections, size grip, splitter, combo label, tool-box tab, item
// view), progress bars, scroll-bar parts, menus and menu bars, tabs, tool
// bars and dock titles.
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"
#include "style/StylePainting.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMainWindow>
#include <QPainter>
#include <QPixmapCache>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace Nuvel {
namespace Style {

namespace {

// The result is compared with the nuvelShape names. A null widget gives a null string here, and a
// widget that has no such property gives an empty one, because an invalid QVariant converts to an
// empty string.
QString shapeOf(QWidget const* widget)
{
    return widget ? widget->property(nuvelShapeProperty).toString() : QString();
}

// Set by every triangular tab painted: the tab comes after the selected
// one in the current paint pass. Tabs of a bar are painted from the first.
bool tabAfterSelected = false;

// A brush made lighter or darker by `factor`: a colour, every stop of a
// gradient, or every pixel of a texture (the recoloured texture kept in the
// pixmap cache under "qbrushtexture-light-KEY-FACTOR" or "...-dark-...").
QBrush shadedBrush(QBrush const& brush, bool lighter, int factor)
{
    // The factor is a percentage, as QColor takes it. With 105 a light shade multiplies the
    // colour's value by 1.05 and a dark shade divides it by 1.05, so callers pass factors above
    // 100 and choose the direction with `lighter`.
    auto shade = [&](QColor const& c) { return lighter ? c.lighter(factor) : c.darker(factor); };
    // The order of the three cases matters. gradient() is null unless the brush really is a
    // gradient, texture() is null unless it holds an image, and only what is left can be described
    // by its colour alone.
    if (QGradient const* g = brush.gradient()) {
        QGradientStops stops = g->stops();
        for (QGradientStop& stop : stops)
            stop.second = shade(stop.second);
        // Copying through the QGradient base type loses nothing, because Qt keeps the kind of
        // gradient, its coordinates and its spread in the base class. Only the stop colours are
        // replaced; their positions stay as they were.
        QGradient copy = *g;
        copy.setStops(stops);
        return QBrush(copy);
    }
    if (!brush.texture().isNull()) {
        QPixmap const texture = brush.texture();
        // cacheKey() identifies the pixmap's contents and changes when the pixmap is altered, so a
        // changed texture gets a new entry and does not find the old shaded copy. The direction
        // and factor are in the key because both change the result.
        QString const key = QStringLiteral("qbrushtexture-%1-%2-%3")
                                .arg(lighter ? QStringLiteral("light") : QStringLiteral("dark"))
                                .arg(texture.cacheKey())
                                .arg(factor);
        QPixmap shaded;
        if (noPixmapCache || !QPixmapCache::find(key, &shaded)) {
            // The pixels are converted to non-premultiplied ARGB32 first, so that a row can be
            // read as plain QRgb values. In a premultiplied format the colour channels already
            // carry the alpha, and shading them would distort half-transparent pixels.
            QImage image = texture.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    // QColor built from a QRgb ignores its alpha byte and is opaque, so the
                    // pixel's own alpha is put back afterwards. Without that step, transparent
                    // parts of the texture would turn solid.
                    QColor c = shade(QColor(row[x]));
                    c.setAlpha(qAlpha(row[x]));
                    row[x] = c.rgba();
                }
            }
            shaded = QPixmap::fromImage(image);
            if (!noPixmapCache)
                QPixmapCache::insert(key, shaded);
        }
        // Starting from a copy of the brush keeps its transform, so the shaded texture lies at the
        // same offset as the plain one.
        QBrush out = brush;
        out.setTexture(shaded);
        return out;
    }
    // setColor() leaves the brush style alone, so a pattern brush stays a pattern and an empty
    // brush still paints nothing.
    QBrush out = brush;
    out.setColor(shade(brush.color()));
    return out;
}

// A number of this style's own, above CE_CustomBase, so that it cannot collide with Qt's elements.
// It is no enumerator, and drawControl tests for it in the default branch of its switch.
QStyle::ControlElement const kLightFrame = QStyle::ControlElement(QStyle::CE_CustomBase + 1);

// A rounded tab (shapes north, south, west, east): a bevelled outline in
// the palette's Shadow brush at four opacities, drawn in the tab's own
// frame and mapped to its shape. In that frame u runs along the bar from
// the tab's start (its left in a left-to-right north or south bar, its top
// in a west or east bar) to W - 1, and v runs from the outer edge (0) to
// the pane (H - 1). The last `overlap` rows lie over the pane's own edge
// (the tab widget leaves that strip of its frame to the tabs): an
// unselected tab draws the pane's outer and inner edge lines there, a
// raised tab (the selected or only one) opens into the pane through them.
// Inner shading is lighter on the top and left sides, darker on the bottom
// and right, wherever a side lands after the mapping.
void drawRoundedTab(QStyleOptionTab const* tab, QPainter* painter, int overlap)
{
    // Names screen sides, not tab sides. Shading depends on where an edge ends up on the screen,
    // so the mapped shape and direction are turned into one of these before a brush is chosen.
    enum Side { Top, Bottom, Left, Right };
    QRect const r = tab->rect;
    QPalette const& pal = tab->palette;
    bool const vertical = tab->shape == QTabBar::RoundedWest || tab->shape == QTabBar::RoundedEast;
    bool const rtl = !vertical && tab->direction == Qt::RightToLeft;
    // W is the length along the bar and H the depth towards the pane, whichever way the tab
    // stands. A west tab 24 pixels wide and 80 high gets W = 80 and H = 24. All coordinates below
    // use these two, and only `map` knows about the screen.
    int const W = vertical ? r.height() : r.width();
    int const H = vertical ? r.width() : r.height();
    // An empty tab is left before painter->save(), so no restore() is owed on this path.
    if (W <= 0 || H <= 0)
        return;

    bool const selected = tab->state & QStyle::State_Selected;
    bool const enabled = tab->state & QStyle::State_Enabled;
    // The selected tab gets no hover look, and neither does a disabled one.
    bool const hover = enabled && !selected && (tab->state & QStyle::State_MouseOver);
    bool const only = tab->position == QStyleOptionTab::OnlyOneTab;
    bool const first = tab->position == QStyleOptionTab::Beginning || only;
    bool const last = tab->position == QStyleOptionTab::End || only;
    bool const previousSelected = tab->selectedPosition == QStyleOptionTab::PreviousIsSelected;
    bool const nextSelected = tab->selectedPosition == QStyleOptionTab::NextIsSelected;
    bool const leftCornerWidget = tab->cornerWidgets & QStyleOptionTab::LeftCornerWidget;
    bool const raised = selected || only;
    // The first tab of a bar without a left corner widget stands on the
    // pane's corner.
    bool const atPaneCorner = first && !leftCornerWidget;

    // Turns a tab cell into a pixel. For a north tab 100 pixels wide whose left is 10, u = 0 gives
    // x = 10 and u = 99 gives x = 109; in a right-to-left bar the same cells give 109 and 10. For
    // a south tab v = 0 is the bottom row, for an east tab the right column.
    auto map = [&](int u, int v) {
        switch (tab->shape) {
        case QTabBar::RoundedSouth: return QPoint(rtl ? r.right() - u : r.left() + u, r.bottom() - v);
        case QTabBar::RoundedWest: return QPoint(r.left() + v, r.top() + u);
        case QTabBar::RoundedEast: return QPoint(r.right() - v, r.top() + u);
        default: return QPoint(rtl ? r.right() - u : r.left() + u, r.top() + v);
        }
    };
    // The rectangle of tab cells u1..u2 by v1..v2 (inclusive) inside the
    // tab, null when empty.
    auto cells = [&](int u1, int v1, int u2, int v2) {
        // Clamping lets the drawing code below name cells without checking the tab's size first.
        // On a tab with W = 3, the outer line from 2 to W - 3 becomes 2 to 0, which is empty, so
        // `fill` skips it.
        u1 = std::max(u1, 0);
        v1 = std::max(v1, 0);
        u2 = std::min(u2, W - 1);
        v2 = std::min(v2, H - 1);
        if (u1 > u2 || v1 > v2)
            return QRect();
        // Mapping can swap the two corners, as it does for south, east and right-to-left tabs. The
        // smaller and larger coordinates are therefore picked again, so that the QRect has a
        // positive size.
        QPoint const a = map(u1, v1), b = map(u2, v2);
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    };
    auto fill = [&](int u1, int v1, int u2, int v2, QBrush const& brush) {
        QRect const area = cells(u1, v1, u2, v2);
        if (!area.isNull())
            painter->fillRect(area, brush);
    };
    Side const outerSide = tab->shape == QTabBar::RoundedSouth ? Bottom
                           : tab->shape == QTabBar::RoundedWest ? Left
                           : tab->shape == QTabBar::RoundedEast ? Right
                                                                : Top;
    // The start side follows the reading direction only in a horizontal bar. In a vertical bar the
    // tabs run from top to bottom in both directions, which is why `rtl` is false there.
    Side const startSide = vertical ? Top : rtl ? Right : Left;
    Side const endSide = vertical ? Bottom : rtl ? Left : Right;
    // The pane's edge under the tabs faces the same way as their outer edge.
    Side const paneSide = outerSide;

    // Works on a copy of the palette's brush, since the palette is const. The resulting lines are
    // translucent, so they blend with whatever was painted before them, and a cell painted twice
    // comes out darker than its neighbours.
    auto shadow = [&](double alpha) {
        QBrush brush = pal.shadow();
        setBrushAlpha(brush, alpha);
        return brush;
    };
    QBrush const border = shadow(0.4);
    QBrush const innerTopLeft = shadow(0.075);
    QBrush const innerBottomRight = shadow(0.23);
    QBrush const corner = shadow(0.25);
    auto inner = [&](Side side) { return side == Top || side == Left ? innerTopLeft : innerBottomRight; };
    auto shaded = [&](QBrush const& brush, Side side) {
        return shadedBrush(brush, side == Top || side == Left, 105);
    };

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);

    // With H = 30 and an overlap of 2, P is 28 and rows 28 and 29 lie over the pane's edge. A
    // negative overlap counts as 0; then P equals H and `cells` drops whatever is drawn from row P
    // on.
    int const P = H - std::max(0, overlap);  // first row over the pane's edge
    if (raised) {
        if (enabled) {
            // The fill goes down to the last row and so covers the pane's edge lines, which is
            // what makes the tab open into the pane. It must come before the outline, because the
            // outline is translucent and needs this colour beneath it. A disabled tab gets no fill
            // and lets the background show through.
            fill(1, 1, W - 2, H - 1, pal.window());
            // Where the inner side lines reach the pane the tab opens.
            fill(1, P + 1, 1, H - 1, pal.window().color());
            fill(W - 2, P + 1, W - 2, H - 1, pal.window().color());
        }
        // Rounds the corners by opacity. With W = 80, the outer line covers u = 2 to 77, the cells
        // (1, 1) and (78, 1) have the border's strength, the cells next to them are weaker, and
        // (0, 0) and (79, 0) are left unpainted.
        fill(2, 0, W - 3, 0, border);
        fill(2, 1, W - 3, 1, inner(outerSide));
        fill(1, 1, 1, 1, border);
        fill(W - 2, 1, W - 2, 1, border);
        fill(0, 1, 0, 1, corner);
        fill(1, 0, 1, 0, corner);
        fill(W - 1, 1, W - 1, 1, corner);
        fill(W - 2, 0, W - 2, 0, corner);
        // The start side: on the pane's corner it goes on as the pane's
        // side; elsewhere it meets the pane's edge lines.
        int const startTo = atPaneCorner ? H - 1 : P;
        fill(0, 2, 0, startTo, border);
        fill(1, 2, 1, startTo, inner(startSide));
        // Away from the pane's corner, the side line stops at row P, where it meets the pane's
        // outer edge line. The rows after it continue the pane's inner edge shade across this
        // column.
        if (!atPaneCorner)
            fill(0, P + 1, 0, H - 1, inner(paneSide));
        // The end side is treated the same way in each raised tab: its border stops at the pane's
        // outer edge line, and the rest of the column takes the pane's inner shade.
        fill(W - 1, 2, W - 1, P, border);
        fill(W - 2, 2, W - 2, P, inner(endSide));
        fill(W - 1, P + 1, W - 1, H - 1, inner(paneSide));
        // A lone tab that is not selected is raised too, but it is drawn without this bevel.
        if (selected && enabled) {
            // The raised tab's own bevel, in its fill made lighter and darker.
            fill(2, 2, W - 3, 2, shaded(pal.window(), outerSide));
            fill(2, 3, 2, P, shaded(pal.window(), startSide));
            fill(W - 3, 3, W - 3, P, shaded(pal.window(), endSide));
        }
    } else {
        // An unselected tab begins three rows nearer the pane, so the selected one stands out by
        // that much. On a very shallow tab the step shrinks: P = 2 gives v0 = 1, and P = 0 gives
        // v0 = 0, so the edge does not move past the pane's line.
        int const v0 = std::min(3, std::max(0, P - 1));  // outer edge, nearer the pane
        int const s0 = atPaneCorner ? 1 : 0;               // room for the pane's corner
        bool const drawStart = !previousSelected;           // else the selected tab's side stands there
        bool const fullEnd = last;                          // the bar's last tab closes itself
        bool const groove = !last && !nextSelected;         // a line between two unselected tabs
        // The body leaves out the columns that take side lines. With W = 80, a middle tab not next
        // to the selected one fills u = 1 to 79, the bar's last tab fills only up to 78, and a tab
        // following the selected one starts at 0, because it draws no start side.
        int const uFrom = drawStart ? s0 + 1 : 0;
        int const uTo = fullEnd ? W - 2 : W - 1;
        if (enabled) {
            QRect const body = cells(uFrom, v0 + 1, uTo, P - 1);
            if (!body.isNull()) {
                QBrush brush = fitBrushToRect(pal.button(), body);
                // A palette brush with its own gradient or texture is respected. A flat button
                // colour gets a gradient from slightly lighter at the outer edge to darker at the
                // pane; its end points go through `map`, so it runs in the right direction for
                // each shape.
                if (!brush.gradient() && brush.texture().isNull()) {
                    QLinearGradient gradient(map(0, v0 + 1), map(0, P - 1));
                    gradient.setColorAt(0, pal.color(QPalette::Button).lighter(104));
                    gradient.setColorAt(1, pal.color(QPalette::Button).darker(110));
                    brush = QBrush(gradient);
                }
                if (hover)
                    brush = shadedBrush(brush, true, 106);
                painter->fillRect(body, brush);
            }
        }
        // Where a start side is drawn, the outer line begins two cells in to leave room for the
        // rounded corner. Where it is not, the line begins at 0 and meets the side of the selected
        // tab.
        int const edgeFrom = drawStart ? s0 + 2 : 0;
        fill(edgeFrom, v0, fullEnd ? W - 3 : W - 1, v0, border);
        // With a groove the inner line stops at W - 2, because the groove below starts on this
        // same row in column W - 1. Painting that cell with two translucent brushes would leave a
        // dark spot.
        fill(edgeFrom, v0 + 1, fullEnd ? W - 3 : groove ? W - 2 : W - 1, v0 + 1, inner(outerSide));
        // The same rounding as on a raised tab, moved down by v0 and, on the pane's corner, in by
        // one cell (s0 = 1). The straight parts stop at P - 1, above the pane's lines.
        if (drawStart) {
            fill(s0 + 1, v0 + 1, s0 + 1, v0 + 1, border);
            fill(s0, v0 + 1, s0, v0 + 1, corner);
            fill(s0 + 1, v0, s0 + 1, v0, corner);
            fill(s0, v0 + 2, s0, P - 1, border);
            fill(s0 + 1, v0 + 2, s0 + 1, P - 1, inner(startSide));
        }
        if (fullEnd) {
            fill(W - 2, v0 + 1, W - 2, v0 + 1, border);
            fill(W - 1, v0 + 1, W - 1, v0 + 1, corner);
            fill(W - 2, v0, W - 2, v0, corner);
            fill(W - 1, v0 + 2, W - 1, P - 1, border);
            fill(W - 2, v0 + 2, W - 2, P - 1, inner(endSide));
        } else if (groove) {
            fill(W - 1, v0 + 1, W - 1, P - 1, inner(endSide));
        }
        // The pane's outer and inner edge lines under the tab, rounded
        // into the pane's side below the first tab.
        if (atPaneCorner) {
            fill(1, P, 1, P, corner);
            fill(2, P, W - 1, P, border);
            fill(0, P + 1, 0, P + 1, corner);
            fill(1, P + 1, 1, P + 1, border);
            fill(2, P + 1, W - 1, P + 1, inner(paneSide));
        } else {
            fill(0, P, W - 1, P, border);
            fill(0, P + 1, W - 1, P + 1, inner(paneSide));
        }
    }
    painter->restore();
}

} // namespace

// Sorts the elements: tabs, progress bars, menus, scroll bars and tool bars go to their own
// methods, small elements are painted here, and the rest goes to NuvelOldStyle. The null check at
// the top also serves those methods, which use the option and painter without checking them again.
void NuvelStyle::drawControl(ControlElement element, QStyleOption const* option, QPainter* painter,
                             QWidget const* widget) const
{
    // Without an option nothing is painted: every element here, and the base
    // style's too, reads the option's rectangle.
    if (!option || !painter)
        return;
    QRect const rect = option->rect;
    QPalette const& pal = option->palette;
    switch (element) {
    case CE_TabBarTab:
    case CE_TabBarTabShape:
        drawTabPart(element, option, painter, widget);
        return;
    case CE_ProgressBar:
        // The base style's sequence, asked through this style's own
        // sub-element rectangles (Qt 5's common style would use its own):
        // groove, contents and label all cover the whole bar.
        if (auto const* bar = qstyleoption_cast<QStyleOptionProgressBar const*>(option)) {
            // Each part is drawn from this copy, so the caller's option stays as it was. The
            // rectangles are asked with the original `bar` and not with `part`, because
            // `part.rect` has already been narrowed by the step before.
            QStyleOptionProgressBar part(*bar);
            part.rect = subElementRect(SE_ProgressBarGroove, bar, widget);
            drawControl(CE_ProgressBarGroove, &part, painter, widget);
            part.rect = subElementRect(SE_ProgressBarContents, bar, widget);
            drawControl(CE_ProgressBarContents, &part, painter, widget);
            if (bar->textVisible) {
                part.rect = subElementRect(SE_ProgressBarLabel, bar, widget);
                drawControl(CE_ProgressBarLabel, &part, painter, widget);
            }
        }
        return;
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
    case CE_ProgressBarLabel:
        drawProgressBarPart(element, option, painter);
        return;
    case CE_MenuItem:
    case CE_MenuBarItem:
    case CE_MenuBarEmptyArea:
        drawMenuPart(element, option, painter, widget);
        return;
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage:
    case CE_ScrollBarSlider:
        drawScrollBarPart(element, option, painter, widget);
        return;
    case CE_ToolBar:
    case CE_DockWidgetTitle:
        drawToolBarPart(element, option, painter, widget);
        return;
    case CE_HeaderSection:
        if (auto const* header = qstyleoption_cast<QStyleOptionHeader const*>(option)) {
            // The key must hold what the picture depends on. Position and orientation are added to
            // the common key, so sections that differ in either get separate entries, even when
            // their size and state agree.
            QString const key = pixmapCacheKey(QStringLiteral("headersection"), option, rect.size()) +
                                QLatin1Char('-') + QString::number(header->position) + QLatin1Char('-') +
                                QString::number(header->orientation);
            QPixmap pixmap;
            if (noPixmapCache || !QPixmapCache::find(key, &pixmap)) {
                int const w = rect.width(), h = rect.height();
                pixmap = QPixmap(rect.size());
                // A new QPixmap has undefined contents, so it is filled before anything is drawn
                // on it.
                pixmap.fill(Qt::white);
                QPainter p(&pixmap);
                DerivedColors const colors(option, widget);
                // Only an enabled section can look pressed. Its gradient is then darker at the top
                // (114) than at the bottom (106), the reverse of a raised surface, and its inner
                // lines change to match.
                bool const sunken = (option->state & State_Enabled) && (option->state & State_Sunken);
                QColor const window = pal.color(QPalette::Window);
                QColor const gradientTop = sunken ? window.darker(114) : colors.buttonTop;
                QColor const gradientBottom = sunken ? window.darker(106) : colors.buttonBottom;
                QColor const lightLine = sunken ? window.darker(118) : colors.buttonTop;
                QColor const darkLine = sunken ? window.darker(110) : colors.buttonBottom.darker(105);
                drawCachedGradient(&p, pixmap.rect(), gradientTop, gradientBottom);
                p.setPen(colors.frame);
                p.drawRect(0, 0, w - 1, h - 1);
                // The four corner pixels are painted over the finished frame, which makes it look
                // rounded. Drawn before the rectangle, they would be covered by it.
                p.setPen(colors.cornerBlend);
                p.drawPoint(0, 0);
                p.drawPoint(w - 1, 0);
                p.drawPoint(0, h - 1);
                p.drawPoint(w - 1, h - 1);
                p.setPen(lightLine);
                p.drawLine(2, 1, w - 3, 1);
                p.drawLine(1, 2, 1, h - 3);
                p.setPen(darkLine);
                p.drawLine(2, h - 2, w - 3, h - 2);
                p.drawLine(w - 2, h - 3, w - 2, 2);
                // The painter is ended before the pixmap is cached and drawn, since a pixmap
                // should not be copied while a painter is still active on it.
                p.end();
                if (!noPixmapCache)
                    QPixmapCache::insert(key, pixmap);
            }
            painter->drawPixmap(rect.topLeft(), pixmap);
        }
        return;
    case CE_SizeGrip: {
        // The tests run in order of precedence: disabled beats pressed, and pressed beats hover. A
        // disabled grip under the mouse thus keeps its disabled picture.
        char const* name = "skin/statusbar-resizeico.png";
        if (!(option->state & State_Enabled))
            name = "skin/statusbar-resizeico-disabled.png";
        else if (option->state & State_Sunken)
            name = "skin/statusbar-resizeico-clicked.png";
        else if (option->state & State_MouseOver)
            name = "skin/statusbar-resizeico-hover.png";
        QPixmap image;
        if (getPixmap(name, image))
            painter->drawPixmap(rect.left(), rect.top() - 5, image);
        return;
    }
    case CE_Splitter: {
        int const L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
        int const W = rect.width(), H = rect.height();
        // The hover tint goes on before the handle, so the handle stays visible on top of it. If
        // the skin names no colour, half-transparent white is used.
        if ((option->state & State_Enabled) && (option->state & State_MouseOver))
            painter->fillRect(rect, m_extended.getColor(Skin::Splitter1, QColor(255, 255, 255, 128)));
        // The handle is 3 pixels thick, a third of the splitter long, and centred. For a rectangle
        // 7 wide and 300 high at the origin, it is 3 by 100 and starts at x = 2, y = 149 - 50 =
        // 99.
        if (option->state & State_Horizontal)
            drawSimpleToolBarHandle(painter, option, QRect(L + (W - 3) / 2, (T + B) / 2 - H / 6, 3, H / 3),
                                    Qt::Horizontal, widget);
        else
            drawSimpleToolBarHandle(painter, option, QRect((L + R) / 2 - W / 6, T + (H - 3) / 2, W / 3, 3),
                                    Qt::Vertical, widget);
        return;
    }
    case CE_ComboBoxLabel:
        if (auto const* combo = qstyleoption_cast<QStyleOptionComboBox const*>(option)) {
            painter->save();
            // Two ways to paint. A box that is not editable, or has no icon, is left to the base
            // style apart from its focus state. An editable box with an icon gets only the icon
            // here, because its text is shown by the line edit inside it.
            if (!combo->editable || combo->currentIcon.isNull()) {
                painter->setPen(QPen(pal.buttonText(), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                // The base style writes a focused box's text in the
                // highlighted-text colour over a highlight this skin's field
                // does not have (white on light grey): the text keeps its
                // colour whether or not the box has the focus.
                QStyleOptionComboBox unfocused(*combo);
                unfocused.state &= ~State_HasFocus;
                NuvelOldStyle::drawControl(element, &unfocused, painter, widget);
            } else {
                QRect edit = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
                edit.adjust(0, 2, 0, -2);
                if (combo->direction == Qt::RightToLeft)
                    edit.setRight(edit.right() - 2);
                else
                    edit.setLeft(edit.left() + 2);
                painter->save();
                painter->setClipRect(edit);
                QPixmap const pixmap = combo->currentIcon.pixmap(
                    combo->iconSize, (option->state & State_Enabled) ? QIcon::Normal : QIcon::Disabled);
                // The icon's cell is 5 pixels wider than the icon, so a 16-pixel icon sits centred
                // in a cell of 21. The cell is filled with the Base colour first, and the clip set
                // above keeps both inside the edit field.
                QRect const iconRect =
                    alignedRect(QApplication::layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                QSize(combo->iconSize.width() + 5, edit.height()), edit);
                painter->fillRect(iconRect, pal.base());
                drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
                painter->restore();
            }
            painter->restore();
        }
        return;
    case CE_ToolBoxTabShape:
        if (qstyleoption_cast<QStyleOptionToolBox const*>(option)) {
            painter->save();
            int const L = rect.left(), T = rect.top(), R = rect.right(), B = rect.bottom();
            // The tab's outline is a low line, a slope and a high line. Take a left-to-right
            // rectangle of 200 by 22 at the origin: d = 20 and s = 20, so A is (199, 19), Bp (179,
            // 19), C (159, 0) and D (0, 0). The slope is drawn from (178, 19) to (159, 0), exactly
            // 45 degrees.
            int const d = rect.height() - 2, s = rect.width() / 10;
            QPoint A, Bp, C, D, step;
            if (option->direction == Qt::RightToLeft) {
                A = QPoint(L, B - 2), Bp = QPoint(L + s, B - 2), C = QPoint(L + s + d, T), D = QPoint(R, T);
                step = QPoint(1, 0);
            } else {
                A = QPoint(R, B - 2), Bp = QPoint(R - s, B - 2), C = QPoint(R - s - d, T), D = QPoint(L, T);
                // Each following line starts one pixel beyond the joint, so the pixels at Bp and C
                // are not drawn twice.
                step = QPoint(-1, 0);
            }
            // The first pass draws the outline in the frame colour, the second repeats it one row
            // lower in the Base colour. The points lie at B - 2 so that the second pass still fits
            // inside the rectangle.
            for (int pass = 0; pass < 2; ++pass) {
                QPoint const down(0, pass);
                painter->setPen(pass == 0 ? DerivedColors(option, widget).frame : pal.color(QPalette::Base));
                painter->drawLine(A + down, Bp + down);
                painter->drawLine(Bp + step + down, C + down);
                painter->drawLine(C + step + down, D + down);
            }
            painter->restore();
        }
        return;
    case CE_ItemViewItem:
        if (auto const* item = qstyleoption_cast<QStyleOptionViewItem const*>(option)) {
            if (!item->icon.isNull()) {
                QStyleOptionViewItem copy(*item);
                // The icon's normal pictures are registered for the Selected mode as well, so a
                // selected row shows the icon unchanged and Qt does not produce a tinted one. The
                // option and its icon are copies, and the item's own icon is not altered. An icon
                // that reports no sizes is passed on as it is.
                for (QSize const& size : item->icon.availableSizes(QIcon::Normal, QIcon::Off))
                    copy.icon.addPixmap(item->icon.pixmap(size, QIcon::Normal, QIcon::Off), QIcon::Selected,
                                        QIcon::Off);
                NuvelOldStyle::drawControl(element, &copy, painter, widget);
                return;
            }
        }
        NuvelOldStyle::drawControl(element, option, painter, widget);
        return;
    default:
        if (element == kLightFrame) {
            painter->save();
            painter->setClipRect(rect);
            painter->setPen(pal.color(QPalette::Light));
            // A one-pixel pen draws a rectangle's right and bottom lines one pixel beyond its
            // size, hence the -1 on both; without it the clip would cut those lines off.
            painter->drawRect(rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        NuvelOldStyle::drawControl(element, option, painter, widget);
        return;
    }
}

// Draws one of the three parts per call. The geometry is worked out as for a horizontal bar
// running left to right, and a rotation of the painter covers vertical and reversed bars, so one
// set of pictures serves them all. Every path that saves the painter must restore it.
void NuvelStyle::drawProgressBarPart(ControlElement element, QStyleOption const* option, QPainter* painter) const
{
    auto const* bar = qstyleoption_cast<QStyleOptionProgressBar const*>(option);
    if (!bar)
        return;
    bool const vertical = bar->orientation == Qt::Vertical;
    QRect const rect = bar->rect;
    QRect const swapped(rect.topLeft(), QSize(rect.height(), rect.width()));

    if (element == CE_ProgressBarGroove) {
        painter->save();
        QRect r = rect;
        if (vertical) {
            QTransform t;
            // Maps a point (x, y) to (width - y, x). For a vertical bar 20 wide and 100 high at
            // the origin, (0, 0) lands on (20, 0) and (100, 20) on (0, 100), so the swapped 100 by
            // 20 rectangle exactly covers the bar.
            t.translate(rect.width(), 0);
            t.rotate(90);
            painter->setTransform(t, true);
            r = swapped;
        }
        int const y = r.top() + (r.height() - progressBarHeight) / 2;
        // The 4 is a margin of 2 pixels at each end. On a bar too short for both end pieces this
        // becomes 0, and the stretched middle piece is left out.
        int const middle = std::max(0, r.width() - 4 - progressBarLeftWidth - progressBarRightWidth);
        QPixmap image;
        if (getPixmap("skin/palette-progressbar-left.png", image))
            painter->drawPixmap(r.left() + 2, y, image);
        if (getPixmap("skin/palette-progressbar-right.png", image))
            painter->drawPixmap(r.left() + r.width() - 2 - progressBarRightWidth, y, image);
        if (middle > 0 && getPixmap("skin/palette-progressbar-no-bar.png", image))
            painter->drawPixmap(QRect(r.left() + 2 + progressBarLeftWidth, y, middle, progressBarHeight), image);
        painter->restore();
        return;
    }

    // Qt's convention for a bar of unknown length: minimum and maximum both 0. Such a bar shows a
    // moving block and no label.
    bool const busy = bar->minimum == 0 && bar->maximum == 0;
    if (element == CE_ProgressBarContents) {
        if (!busy && bar->progress == -1)
            return;
        bool const horizontal = !vertical;
        // True when the fill must start at the right or at the bottom. A plain left-to-right bar
        // gives true != true, so false; a right-to-left one gives false != true, so true. A plain
        // vertical bar also gives true and fills upwards; inverted appearance flips each result.
        bool const reverse = ((horizontal && bar->direction != Qt::RightToLeft) != !bar->invertedAppearance);
        painter->save();
        QRect r = rect;
        QTransform t;
        if (vertical && reverse) {
            t.translate(0, rect.height());
            t.rotate(-90);
            r = swapped;
        } else if (vertical) {
            t.translate(rect.width(), 0);
            t.rotate(90);
            r = swapped;
        } else if (reverse) {
            t.translate(rect.width(), rect.height());
            t.rotate(180);
        }
        painter->setTransform(t, true);
        int const y0 = r.top() + (r.height() - progressBarHeight) / 2;
        int const available = std::max(0, r.width() - 4 - progressBarLeftWidth - progressBarRightWidth);
        int const x0 = r.left() + progressBarLeftWidth + 2;
        int x = x0, width;
        if (busy) {
            width = 82;
            // The block of 82 pixels enters from outside the bar and leaves at the far end. With
            // 100 pixels available, frame 0 puts it at x0 - 82, frame 181 at x0 + 99, and frame
            // 182 starts again. The divisor is at least 82, so the modulo cannot divide by zero.
            x = x0 + (m_animationFrame % (available + 82)) - 82;
        } else {
            // An empty range (minimum == maximum, not both 0) has no fill.
            qint64 const range = qint64(bar->maximum) - bar->minimum;
            if (range <= 0) {
                painter->restore();
                return;
            }
            // Progress outside the range is clamped to it. The sums are done in 64 bits, since the
            // difference of two ints and the product with the width may not fit in 32. With a
            // range of 0 to 200, progress 50 and 120 pixels available, the fill is 30 pixels wide.
            qint64 const done = std::min<qint64>(std::max<qint64>(qint64(bar->progress) - bar->minimum, 0), range);
            width = int(done * available / range);
            if (width <= 0) {
                painter->restore();
                return;
            }
        }
        QPixmap image;
        if (getPixmap("skin/palette-progressbar-bar.png", image)) {
            QBrush brush(image);
            // Fixes the texture's origin to the start of the fill. Otherwise the pattern would be
            // laid out from the painter's origin, and the moving block would slide over a pattern
            // standing still.
            brush.setTransform(QTransform::fromTranslate(x, y0));
            painter->setBrush(brush);
            painter->setPen(Qt::NoPen);
            // Limits the fill to the space between the end pieces. The busy block needs this, as
            // it starts and finishes partly outside that space.
            painter->setClipRect(QRect(x0, y0, available, progressBarHeight));
            painter->drawRect(QRect(x, y0, width, progressBarHeight));
        }
        painter->restore();
        return;
    }

    // CE_ProgressBarLabel
    if (busy)
        return;
    painter->save();
    QFont font;
    font.setWeight(75);
    painter->setFont(font);
    painter->setPen(bar->palette.color(QPalette::Text));
    QRect r = rect;
    if (vertical) {
        r = swapped;
        QTransform t;
        // The label turns with bottomToTop and not with the fill's direction, so the way the text
        // reads is chosen separately from the side where the fill starts.
        if (bar->bottomToTop) {
            t.translate(0, rect.height());
            t.rotate(-90);
        } else {
            t.translate(rect.width(), 0);
            t.rotate(90);
        }
        painter->setTransform(t, true);
    }
    int const flags = Qt::AlignAbsolute | Qt::AlignHCenter | Qt::AlignVCenter;
    painter->drawText(r, flags, bar->text);
    int const W = r.width();
    // The divisor is at least 1, so an empty range does not divide by zero. Progress below the
    // minimum gives a negative position: -1 in a range of 0 to 100 on a width of 200 gives -2, and
    // the range test on `filled` below deals with such values.
    int const pos = int(double(qint64(bar->progress) - bar->minimum) /
                        std::max(1.0, double(qint64(bar->maximum) - bar->minimum)) * W);
    bool const inverted = bar->invertedAppearance;
    bool const rtl = bar->direction == Qt::RightToLeft;
    bool const flip = (!vertical && ((rtl && !inverted) || (!rtl && inverted))) ||
                      (vertical && ((!inverted && !bar->bottomToTop) || (inverted && bar->bottomToTop)));
    int const filled = flip ? W - pos : pos;
    if (filled >= 0 && filled <= W) {
        painter->setClipRect(QRect(r.left(), r.top(), filled, r.height()), Qt::IntersectClip);
        painter->drawText(r, flags, bar->text);
    }
    painter->restore();
}

// Builds each part from the skin's pictures, whose names are put together from a folder, a base
// name and a state suffix. A button and the page beside it share one picture, so the cropping in
// the two cases has to stay in step.
void NuvelStyle::drawScrollBarPart(ControlElement element, QStyleOption const* option, QPainter* painter,
                                   QWidget const* widget) const
{
    auto const* bar = qstyleoption_cast<QStyleOptionSlider const*>(option);
    if (!bar)
        return;
    QString const shape = shapeOf(widget);
    QByteArray folder = "skin/";
    if (shape == QLatin1String(nuvelShapeScrollMini))
        folder = "skin/mini/";
    else if (shape == QLatin1String(nuvelShapeScrollMidi))
        folder = "skin/midi/";
    bool const horizontal = bar->orientation == Qt::Horizontal;
    bool const enabled = bar->state & State_Enabled;
    bool const sunken = bar->state & State_Sunken;
    // There are two suffixes because the parts react differently. Line buttons and the slider's
    // grip use this one, which also shows disabled and hover; the slider's caps and body use only
    // the pressed suffix. The pages use neither and look the same in every state.
    QByteArray hoverSuffix;
    if (!enabled)
        hoverSuffix = "-disabled";
    else if (bar->state & State_MouseOver)
        hoverSuffix = sunken ? "-clicked" : "-hover";
    QByteArray const pressSuffix = sunken ? "-clicked" : "";
    // The pixmap starts out null and no failure is reported here, so each caller has to test the
    // result or its size before it draws.
    auto image = [&](char const* name, QByteArray const& suffix) {
        QPixmap p;
        getPixmap(folder + name + suffix + ".png", p);
        return p;
    };
    QRect const rect = bar->rect;
    int const capW = scrollBarCapWidth, capH = scrollBarCapHeight;

    switch (element) {
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddLine: {
        // In a right-to-left horizontal bar, the line that adds sits on the left, so the picture
        // is picked from the element together with the direction.
        bool const start = (element == CE_ScrollBarSubLine && bar->direction == Qt::LeftToRight) ||
                           (element == CE_ScrollBarAddLine && bar->direction == Qt::RightToLeft);
        char const* name = horizontal ? (start ? "scrollbars-h-left" : "scrollbars-h-right")
                                      : (start ? "scrollbars-v-up" : "scrollbars-v-down");
        QPixmap const p = image(name, hoverSuffix);
        if (p.isNull())
            return;
        // The picture also holds a cap that belongs to the page next to the button, and that strip
        // is cut off here. With a picture 20 wide and a cap of 3, the button of a left-to-right
        // bar's start shows columns 0 to 16, and the page draws columns 17 to 19.
        QRect source = p.rect();
        bool const sub = element == CE_ScrollBarSubLine;
        if (horizontal) {
            if (sub)
                source.setRight(source.right() - capW);
            else
                source.setLeft(source.left() + capW);
        } else {
            if (sub)
                source.setBottom(source.bottom() - capH);
            else
                source.setTop(source.top() + capH);
        }
        painter->drawPixmap(rect.topLeft(), p, source);
        return;
    }
    case CE_ScrollBarSubPage:
    case CE_ScrollBarAddPage: {
        QPixmap const fill = image(horizontal ? "scrollbars-h-tint" : "scrollbars-v-tint", "");
        if (!fill.isNull()) {
            // The tint is stretched along the bar, but across it no further than the picture's own
            // thickness, so a bar that is too thick keeps a bare strip.
            QRect target = rect;
            if (horizontal && target.height() > fill.height())
                target.setHeight(fill.height());
            if (!horizontal && target.width() > fill.width())
                target.setWidth(fill.width());
            painter->drawPixmap(target, fill);
        }
        bool const sub = element == CE_ScrollBarSubPage;
        QPixmap const end = image(horizontal ? (sub ? "scrollbars-h-left" : "scrollbars-h-right")
                                             : (sub ? "scrollbars-v-up" : "scrollbars-v-down"),
                                  "");
        if (end.isNull())
            return;
        // Draws the cap that the line button left out: for the page before the slider at the
        // page's start, for the one after it flush with the page's end. `rect.right() + 1 - capW`
        // is the first column of that last strip.
        if (horizontal) {
            if (sub)
                painter->drawPixmap(rect.topLeft(), end, QRect(end.width() - capW, 0, capW, end.height()));
            else
                painter->drawPixmap(QPoint(rect.right() + 1 - capW, rect.top()), end, QRect(0, 0, capW, end.height()));
        } else {
            if (sub)
                painter->drawPixmap(rect.topLeft(), end, QRect(0, end.height() - capH, end.width(), capH));
            else
                painter->drawPixmap(QPoint(rect.left(), rect.bottom() + 1 - capH), end, QRect(0, 0, end.width(), capH));
        }
        return;
    }
    case CE_ScrollBarSlider: {
        if (rect.left() > rect.right() || rect.top() > rect.bottom())
            return;
        QPixmap const startCap = image(horizontal ? "scrollbars-h-slidingbar-left" : "scrollbars-v-slidingbar-up",
                                       pressSuffix);
        QPixmap const endCap = image(horizontal ? "scrollbars-h-slidingbar-right" : "scrollbars-v-slidingbar-down",
                                     pressSuffix);
        QPixmap const fill = image(horizontal ? "scrollbars-h-slidingbar-tint" : "scrollbars-v-slidingbar-tint",
                                   pressSuffix);
        QPixmap const grip = image(horizontal ? "scrollbars-h-slidingbar-center" : "scrollbars-v-slidingbar-center",
                                   hoverSuffix);
        // The body's picture sets the slider's thickness and the rectangle its length. If that
        // picture could not be loaded, its size is 0, the buffer is empty, and the slider is not
        // painted at all.
        QSize const bufferSize = horizontal ? QSize(rect.width(), fill.height()) : QSize(fill.width(), rect.height());
        if (bufferSize.isEmpty())
            return;
        QPixmap buffer(bufferSize);
        buffer.fill(Qt::transparent);
        {
            QPainter p(&buffer);
            int const BW = bufferSize.width(), BH = bufferSize.height();
            // The start cap's length stands for both ends: it also places the end cap and sets
            // where the middle stops. The two cap pictures therefore need to be equally long.
            int const s = horizontal ? startCap.width() : startCap.height();
            if (!startCap.isNull())
                p.drawPixmap(0, 0, startCap);
            QRect const middle = horizontal ? QRect(s, 0, BW - 2 * s, BH) : QRect(0, s, BW, BH - 2 * s);
            // On a slider shorter than its two caps the middle has no size and is skipped. With a
            // length of 10 and caps of 6 it would be -2 pixels; the caps then overlap and the end
            // cap, painted last, stays on top.
            if (!fill.isNull() && middle.width() > 0 && middle.height() > 0)
                p.drawPixmap(middle, fill);
            if (!grip.isNull()) {
                if (horizontal)
                    p.drawPixmap((BW - grip.width()) / 2, 0, grip);
                else
                    p.drawPixmap(0, (BH - grip.height()) / 2, grip);
            }
            if (!endCap.isNull())
                p.drawPixmap(horizontal ? QPoint(BW - s, 0) : QPoint(0, BH - s), endCap);
        }
        painter->drawPixmap(rect.topLeft(), buffer);
        return;
    }
    default:
        return;
    }
}

// Covers three elements in turn: the empty part of a menu bar, an item of the bar, and an item of
// a menu. The first two return early; what follows applies to menu items only.
void NuvelStyle::drawMenuPart(ControlElement element, QStyleOption const* option, QPainter* painter,
                              QWidget const* widget) const
{
    QRect const rect = option->rect;
    QPalette const& pal = option->palette;
    DerivedColors const colors(option, widget);

    if (element == CE_MenuBarEmptyArea) {
        // Only a menu bar directly inside a main window gets a background and a dark line along
        // its bottom. The pen is put back by hand, as nothing was saved on the painter.
        if (widget && qobject_cast<QMainWindow const*>(widget->parent())) {
            painter->fillRect(rect, pal.window());
            QPen const old = painter->pen();
            painter->setPen(pal.color(QPalette::Dark));
            painter->drawLine(rect.bottomLeft(), rect.bottomRight());
            painter->setPen(old);
        }
        return;
    }
    if (element == CE_MenuBarItem) {
        bool const enabled = option->state & State_Enabled;
        if ((option->state & State_Selected) && enabled) {
            QString const key = pixmapCacheKey(QStringLiteral("menubaritem"), option, rect.size());
            QPixmap pixmap;
            // The highlighted background is drawn once for each key and then reused. An item that
            // is not highlighted, or is disabled, is a plain fill and does not use the cache.
            if (noPixmapCache || !QPixmapCache::find(key, &pixmap)) {
                int const w = rect.width(), h = rect.height();
                pixmap = QPixmap(rect.size());
                pixmap.fill(Qt::white);
                QPainter p(&pixmap);
                // An open or pressed item counts as down and gets the darker gradient and lines.
                // The gradient leaves a border of one pixel on each side for the frame drawn next.
                bool const down = option->state & (State_Sunken | State_On);
                QColor const button = pal.color(QPalette::Button), window = pal.color(QPalette::Window);
                if (down)
                    drawCachedGradient(&p, QRect(1, 1, w - 2, h - 2), button.darker(114), button.darker(106));
                else
                    drawCachedGradient(&p, QRect(1, 1, w - 2, h - 2), window.lighter(105), window.darker(102));
                p.setPen(colors.frame);
                p.drawRect(0, 0, w - 1, h - 1);
                p.setPen(colors.cornerBlend);
                p.drawPoint(0, 0);
                p.drawPoint(w - 1, 0);
                p.drawPoint(0, h - 1);
                p.drawPoint(w - 1, h - 1);
                p.setPen(down ? button.darker(118) : colors.buttonTop);
                p.drawLine(1, 1, w - 2, 1);
                p.drawLine(1, 2, 1, h - 3);
                p.setPen(down ? button.darker(114) : colors.buttonBottom.darker(102));
                p.drawLine(1, h - 2, w - 2, h - 2);
                p.drawLine(w - 2, 1, w - 2, h - 3);
                p.end();
                if (!noPixmapCache)
                    QPixmapCache::insert(key, pixmap);
            }
            painter->drawPixmap(rect.topLeft(), pixmap);
        } else {
            painter->fillRect(rect, pal.window());
        }
        if (auto const* item = qstyleoption_cast<QStyleOptionMenuItem const*>(option)) {
            // QCommonStyle writes the label in the ButtonText colour. Unless that role was set
            // explicitly in the palette, the copy replaces it by the window's text colour. The
            // call goes past NuvelOldStyle, and QCommonStyle adds only the item's icon or text to
            // the background drawn above.
            QStyleOptionMenuItem copy(*item);
            if (!(pal.resolve() & (1u << QPalette::ButtonText)))
                copy.palette.setBrush(QPalette::ButtonText, pal.windowText());
            QCommonStyle::drawControl(element, &copy, painter, widget);
        }
        return;
    }

    auto const* item = qstyleoption_cast<QStyleOptionMenuItem const*>(option);
    if (!item)
        return;
    painter->save();
    QColor const background = pal.color(QPalette::Window).lighter(103);
    // resolve() has a bit for each role that was set explicitly. An explicit ButtonText wins;
    // otherwise the item uses the window's text colour, as in the menu bar.
    QColor const itemText = (pal.resolve() & (1u << QPalette::ButtonText)) ? pal.color(QPalette::ButtonText)
                                                                            : pal.color(QPalette::WindowText);
    bool const rtl = item->direction == Qt::RightToLeft;
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(rect, background);
        // `w` is the space the caption takes from the line. A caption 40 pixels wide gives 45, so
        // the line runs from left + 50 to right - 5, or in a right-to-left menu ends at right -
        // 50. Without a caption it spans the whole width but for the margins.
        int w = 0;
        if (!item->text.isEmpty()) {
            painter->setFont(item->font);
            drawItemText(painter, rect.adjusted(5, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter, pal,
                         item->state & State_Enabled, item->text, QPalette::Text);
            w = item->fontMetrics.horizontalAdvance(item->text) + 5;
        }
        painter->setPen(colors.cornerBlend);
        int const y = (rect.top() + rect.bottom()) / 2;
        if (rtl)
            painter->drawLine(rect.left() + 5, y, rect.right() - 5 - w, y);
        else
            painter->drawLine(rect.left() + 5 + w, y, rect.right() - 5, y);
        painter->restore();
        return;
    }

    QString const shape = shapeOf(widget);
    bool const toolShaped = shape == QLatin1String(nuvelShapeTool) || shape == QLatin1String(nuvelShapeToolBtn);
    bool const enabled = item->state & State_Enabled;
    // A disabled item that is selected keeps the plain background.
    bool const selected = enabled && (item->state & State_Selected);
    if (selected)
        drawImage(painter, rect, "skin/tools-htint-checked.png");
    else
        painter->fillRect(rect, background);

    bool const checkable = item->checkType != QStyleOptionMenuItem::NotCheckable;
    // A checkable item without an icon gets a check mark in a 13 by 13 square at its start. With
    // an icon, the checked state is shown by a background behind the icon, and the unchecked state
    // by nothing. This has to be painted before the icon.
    if (checkable) {
        if (item->icon.isNull()) {
            QStyleOptionMenuItem check(*item);
            check.rect = visualRect(item->direction, rect,
                                    QRect(rect.left() + 2, rect.center().y() - 6, 13, 13));
            // Passes the highlight on as a hover state, so that the indicator can be drawn to
            // match the highlighted row.
            if (selected)
                check.state |= State_MouseOver;
            drawPrimitive(PE_IndicatorMenuCheckMark, &check, painter, widget);
        } else if (item->checked) {
            if (toolShaped) {
                int const s = std::max(toolIconSize, item->maxIconWidth - 4);
                QRect const r = visualRect(item->direction, rect,
                                           QRect(rect.left(), rect.top() + (rect.height() - s) / 2, s, s));
                QPixmap image;
                if (getPixmap((item->state & State_Selected) ? "skin/tools-hovered-checked-background.png"
                                                            : "skin/tools-checked-background.png",
                              image))
                    painter->drawPixmap(r.topLeft(), image);
            } else {
                int const s = std::max(item->maxIconWidth, 20);
                QStyleOption bevel(*item);
                bevel.rect = visualRect(item->direction, rect,
                                        QRect(rect.left() + 1, rect.top() + (rect.height() - s) / 2 + 1, s, s));
                bevel.state |= State_Sunken;
                drawBevelPanel(painter, &bevel, false, widget);
            }
        }
    }

    // The width of the icon column. It comes from the menu's widest icon and not from this item's
    // own, so the texts line up even where an item has no icon. An item that is not tool-shaped,
    // with a maximum of 24, gets c = 24 and its text starts at 29.
    int const c = toolShaped ? std::max(toolIconSize, item->maxIconWidth - 4) : std::max(item->maxIconWidth, 12);
    QRect const iconCell = visualRect(item->direction, rect, QRect(rect.left(), rect.top(), c, rect.height()));
    if (!item->icon.isNull()) {
        QIcon::Mode const mode =
            !enabled ? QIcon::Disabled : ((item->state & State_Selected) ? QIcon::Active : QIcon::Normal);
        QIcon::State const state = (checkable && item->checked) ? QIcon::On : QIcon::Off;
        int const extent = pixelMetric(PM_SmallIconSize, option, widget);
        QPixmap const pixmap = item->icon.pixmap(QSize(extent, extent), mode, state);
        QPoint at(iconCell.left() + (iconCell.width() - pixmap.width()) / 2,
                  iconCell.top() + (iconCell.height() - pixmap.height()) / 2);
        // The pressed panel behind a checked icon was placed one pixel right and down, and the
        // icon moves with it.
        if (checkable && item->checked && !toolShaped) {
            at += QPoint(1, 1);
            painter->setPen(itemText);
        } else {
            painter->setPen(Qt::NoPen);
            painter->setBrush(Qt::NoBrush);
        }
        painter->drawPixmap(at, pixmap);
    }

    QColor const textColour = (enabled && (item->state & State_Selected)) ? pal.color(QPalette::HighlightedText)
                                                                         : itemText;
    // The text leaves 15 pixels at the end for an arrow, and the tab width for the shortcut. In a
    // left-to-right row 200 wide with c = 24 and a tab width of 40, the text is 117 pixels wide
    // and spans x = 29 to 145; the shortcut's rectangle goes on from 145 to 199.
    QRect const textRect = visualRect(item->direction, rect,
                                      QRect(rect.left() + c + 5, rect.top() + 2,
                                            rect.width() - c - 5 - 15 - item->tabWidth + 1, rect.height() - 4));
    if (!item->text.isEmpty()) {
        int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::TextSingleLine;
        if (!styleHint(SH_UnderlineShortcut, item, widget))
            flags |= Qt::TextHideMnemonic;
        // Disabled text may be etched: a light copy is drawn one pixel right and down, and then
        // the real text over it. The order matters, since the light copy would otherwise cover the
        // text.
        bool const etch = !enabled && !(item->state & State_Selected) && styleHint(SH_EtchDisabledText, item, widget);
        QString label = item->text;
        // Qt puts the shortcut after a tab character in the item's text. It is cut off and drawn
        // first, before the item's font is set on the painter, so the bold of a default item
        // affects the label alone.
        int const tab = label.indexOf(QLatin1Char('\t'));
        if (tab >= 0) {
            QString const shortcut = label.mid(tab + 1);
            label = label.left(tab);
            QRect const shortcutRect = visualRect(
                item->direction, rect, QRect(textRect.topRight(), QPoint(rect.right(), textRect.bottom())));
            if (etch) {
                painter->setPen(pal.color(QPalette::Light));
                painter->drawText(shortcutRect.translated(1, 1), flags, shortcut);
            }
            painter->setPen(textColour);
            painter->drawText(shortcutRect, flags, shortcut);
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setWeight(75);
        painter->setFont(font);
        if (etch) {
            painter->setPen(pal.color(QPalette::Light));
            painter->drawText(textRect.translated(1, 1), flags, label);
        }
        painter->setPen(textColour);
        painter->drawText(textRect, flags, label);
    }

    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow is a square of about half the row's height. In a row 22 pixels high it
        // measures 9, starts 7 pixels below the top, and ends 8 pixels before the row's far edge.
        int const dim = (rect.height() - 4) / 2;
        QStyleOptionMenuItem arrow(*item);
        arrow.rect = visualRect(item->direction, rect,
                                QRect(rect.left() + rect.width() - 8 - dim,
                                      rect.top() + rect.height() / 2 - (rect.height() - 4) / 4, dim, dim));
        drawPrimitive(rtl ? PE_IndicatorArrowLeft : PE_IndicatorArrowRight, &arrow, painter, widget);
    }
    painter->restore();
}

// Handles a whole tab and a tab's shape. The whole tab is split into shape and label, each sent
// back through drawControl, so the shape arrives here again and the label goes to the base style.
// Rounded shapes are passed on to drawRoundedTab; triangular ones are drawn line by line below.
void NuvelStyle::drawTabPart(ControlElement element, QStyleOption const* option, QPainter* painter,
                             QWidget const* widget) const
{
    auto const* tab = qstyleoption_cast<QStyleOptionTab const*>(option);
    if (!tab)
        return;
    // Relies on the order of Qt's enumeration, where the four triangular shapes stand next to each
    // other from north to east.
    bool const triangular = tab->shape >= QTabBar::TriangularNorth && tab->shape <= QTabBar::TriangularEast;
    bool const selected = tab->state & State_Selected;

    if (element == CE_TabBarTab) {
        if (triangular && selected) {
            painter->save();
            QFont bold = painter->font();
            bold.setWeight(75);
            painter->setFont(bold);
            if (auto const* bar = qobject_cast<QTabBar const*>(widget)) {
                // The text in the option was prepared without this bold font, so the full text is
                // taken from the tab bar again and shortened with the bold metrics. As this tab is
                // the selected one, the bar's current index is the right one to ask. Other widgets
                // have no such text, and the option is used as it came.
                QStyleOptionTab copy(*tab);
                QRect const textRect = subElementRect(SE_TabBarTabText, option, widget);
                copy.text = QFontMetrics(bold).elidedText(bar->tabText(bar->currentIndex()), bar->elideMode(),
                                                         textRect.width(), Qt::TextShowMnemonic);
                drawControl(CE_TabBarTabShape, &copy, painter, widget);
                drawControl(CE_TabBarTabLabel, &copy, painter, widget);
            } else {
                drawControl(CE_TabBarTabShape, option, painter, widget);
                drawControl(CE_TabBarTabLabel, option, painter, widget);
            }
            painter->restore();
            return;
        }
        drawControl(CE_TabBarTabShape, option, painter, widget);
        drawControl(CE_TabBarTabLabel, option, painter, widget);
        return;
    }

    QPalette const& pal = tab->palette;
    // Each colour comes from the skin or else from the palette. The default for the shadow is
    // worked out from the line colour just found, so a skin that sets only that one gets a
    // matching shadow.
    QColor const lineHighlight = m_extended.getColor(Skin::TabLineHighlight, pal.color(QPalette::Dark));
    QColor const tabShadow = m_extended.getColor(Skin::TabShadow, lineHighlight.lighter(180));
    QColor const tabBorder = m_extended.getColor(Skin::TabBorder, pal.color(QPalette::Light));

    if (!triangular) {
        drawRoundedTab(tab, painter, pixelMetric(PM_TabBarBaseOverlap, option, widget));
        return;
    }

    bool const first = tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab;
    bool const last = tab->position == QStyleOptionTab::End || tab->position == QStyleOptionTab::OnlyOneTab;
    bool const borderOver =
        widget && widget->parent() &&
        widget->parent()->property(nuvelShapeProperty).toString() == QLatin1String(nuvelShapeBorderOver);
    QRect r = tab->rect;
    QTabWidget const* tabWidget = qobject_cast<QTabWidget const*>(widget);
    if (!tabWidget && widget)
        tabWidget = qobject_cast<QTabWidget const*>(widget->parentWidget());
    if (tabWidget) {
        QMargins const m = tabWidget->contentsMargins();
        r.translate(first ? m.left() : 0, m.top());
    }
    painter->save();
    painter->setClipRect(r);
    painter->setRenderHint(QPainter::Antialiasing, false);
    int L = r.left(), T = r.top(), R = r.right(), B = r.bottom() - 1;
    // The clip was already set from the unmoved rectangle. Shifting L by one therefore puts the
    // line drawn on column L outside the clip, and the light line beside it moves onto the tab's
    // first visible column.
    if (borderOver && first)
        L -= 1;

    // With five tabs and the third selected, the first resets the flag, the fourth sets it because
    // its predecessor is selected, and the fifth finds it still set. The flag is shared by all tab
    // bars, so without the reset one bar would pass its state to the next.
    if (tab->position == QStyleOptionTab::Beginning || tab->position == QStyleOptionTab::OnlyOneTab)
        tabAfterSelected = false;
    if (tab->selectedPosition == QStyleOptionTab::PreviousIsSelected)
        tabAfterSelected = true;
    // For a selected tab both are false. An unselected one has exactly one of them set, and the
    // edges below are chosen by this.
    bool const before = !selected && !tabAfterSelected;
    bool const after = !selected && tabAfterSelected;

    // g0 is on the tab's outer edge and g1 at the pane. The selected tab fades from the border
    // colour into the window colour, so it seems to run into the pane without a seam.
    QRect fillRect;
    QPointF g0, g1;
    switch (tab->shape) {
    case QTabBar::TriangularSouth:
        fillRect = QRect(QPoint(L + 1, T - 1), QPoint(R - 1, B - 2));
        g0 = fillRect.bottomLeft(), g1 = fillRect.topLeft();
        break;
    case QTabBar::TriangularWest:
        fillRect = QRect(QPoint(L + 2, T + 1), QPoint(R + 1, B - 1));
        g0 = fillRect.topLeft(), g1 = fillRect.topRight();
        break;
    case QTabBar::TriangularEast:
        fillRect = QRect(QPoint(L - 1, T + 1), QPoint(R - 2, B - 1));
        g0 = fillRect.topRight(), g1 = fillRect.topLeft();
        break;
    default:
        fillRect = QRect(QPoint(L + 1, T + 2), QPoint(R - 1, B + 1));
        g0 = fillRect.topLeft(), g1 = fillRect.bottomLeft();
        break;
    }
    if (selected) {
        QLinearGradient gradient(g0, g1);
        gradient.setColorAt(0, tabBorder);
        gradient.setColorAt(1, pal.color(QPalette::Window));
        painter->fillRect(fillRect, gradient);
    } else {
        painter->fillRect(fillRect, pal.window());
    }

    QColor const s1 = selected ? lineHighlight : tabShadow;
    // Lines in north coordinates, mapped to the tab's shape. A point
    // (x, y) of the north table is given by its offsets; `map` applies the
    // shape's table.
    struct Line {
        QPoint a, b;
    };
    auto line = [&](QColor const& colour, QPoint a, QPoint b) {
        painter->setPen(colour);
        painter->drawLine(a, b);
    };
    auto point = [&](QColor const& colour, QPoint a) {
        painter->setPen(colour);
        painter->drawPoint(a);
    };
    // In the switches from here on, the default case is TriangularEast, while in the fill switch
    // above it was TriangularNorth. Both hold only because the other shapes have returned before
    // this point.
    int const shape = tab->shape;
    // a: start edge
    if (selected || before) {
        switch (shape) {
        case QTabBar::TriangularNorth: line(s1, {L, B}, {L, T}); line(tabBorder, {L + 1, B}, {L + 1, T + 1}); break;
        case QTabBar::TriangularSouth: line(s1, {L, B}, {L, T}); line(tabBorder, {L - 1, B}, {L - 1, T + 1}); break;
        case QTabBar::TriangularWest: line(s1, {R, B}, {L, B}); line(tabBorder, {R, B - 1}, {L + 1, B - 1}); break;
        default: line(s1, {L, B}, {R, B}); line(tabBorder, {L, B + 1}, {R + 1, B + 1}); break;
        }
    } else if (after) {
        switch (shape) {
        case QTabBar::TriangularNorth: line(tabBorder, {L, B}, {L, T + 1}); break;
        case QTabBar::TriangularSouth: line(tabBorder, {L, B}, {L, T - 1}); break;
        case QTabBar::TriangularWest: line(tabBorder, {R, B}, {L + 1, B}); break;
        default: line(tabBorder, {L, B}, {R - 1, B}); break;
        }
    }
    // b: outer edge
    if (before) {
        switch (shape) {
        case QTabBar::TriangularNorth: line(s1, {L, T}, {R, T}); line(tabBorder, {L + 1, T + 1}, {R, T + 1}); break;
        case QTabBar::TriangularSouth: line(s1, {L, B}, {R, B}); line(tabBorder, {L + 1, B - 1}, {R, B - 1}); break;
        case QTabBar::TriangularWest: line(s1, {L, B}, {L, T}); line(tabBorder, {L + 1, B - 1}, {L + 1, T}); break;
        default: line(s1, {R, T}, {R, B}); line(tabBorder, {R - 1, T + 1}, {R - 1, B}); break;
        }
    } else {
        switch (shape) {
        case QTabBar::TriangularNorth: line(s1, {L, T}, {R - 4, T}); line(tabBorder, {L + 1, T + 1}, {R - 4, T + 1}); break;
        case QTabBar::TriangularSouth: line(s1, {L, B}, {R - 4, B}); line(tabBorder, {L + 1, B - 1}, {R - 4, B - 1}); break;
        case QTabBar::TriangularWest: line(s1, {L, B}, {L, T + 4}); line(tabBorder, {L + 1, B - 1}, {L + 1, T + 4}); break;
        default: line(s1, {R, B}, {R, T + 4}); line(tabBorder, {R - 1, B - 1}, {R - 1, T + 4}); break;
        }
    }
    // c: far edge
    if (before) {
        switch (shape) {
        case QTabBar::TriangularNorth: line(tabBorder, {R, B}, {R, T + 1}); break;
        case QTabBar::TriangularSouth: line(tabBorder, {R, B}, {R, T - 1}); break;
        case QTabBar::TriangularWest: line(tabBorder, {R, T}, {L + 1, T}); break;
        default: line(tabBorder, {L, T}, {R - 1, T}); break;
        }
    } else {
        switch (shape) {
        case QTabBar::TriangularNorth: line(s1, {R, B}, {R, T + 4}); line(tabBorder, {R - 1, B}, {R - 1, T + 4}); break;
        case QTabBar::TriangularSouth: line(s1, {R, B}, {R, T - 4}); line(tabBorder, {R - 1, B}, {R - 1, T - 4}); break;
        case QTabBar::TriangularWest: line(s1, {R, T}, {L + 4, T}); line(tabBorder, {R, T + 1}, {L + 4, T + 1}); break;
        default: line(s1, {L, T}, {R - 4, T}); line(tabBorder, {L, T + 1}, {R - 4, T + 1}); break;
        }
    }
    // d: pane edge
    if (!selected) {
        switch (shape) {
        case QTabBar::TriangularNorth: line(lineHighlight, {L, B}, {R, B}); break;
        case QTabBar::TriangularSouth: line(lineHighlight, {L, T}, {R, T}); break;
        case QTabBar::TriangularWest: line(lineHighlight, {R, T}, {R, B}); break;
        default: line(lineHighlight, {L, T}, {L, B}); break;
        }
    }
    if (!before) {
        // e: the cut corner, in mixes of its colour with the tab border.
        QColor const c = selected ? lineHighlight : tabShadow;
        // Weighs the edge colour against the border colour and rounds to the nearest value. For a
        // channel of 100 against a border of 200, a weight of 0.9 gives 110 and 0.5 gives 150. The
        // two mixes soften the steps of the diagonal, since antialiasing is off.
        auto mixed = [&](float w) {
            return QColor(int(w * c.red() + (1 - w) * tabBorder.red() + 0.5f),
                          int(w * c.green() + (1 - w) * tabBorder.green() + 0.5f),
                          int(w * c.blue() + (1 - w) * tabBorder.blue() + 0.5f), 255);
        };
        QColor const m90 = mixed(0.9f), m50 = mixed(0.5f);
        // Behind the last tab there is no neighbour whose colours could fill the corner outside
        // the cut. Drawing with the transparent colour leaves those pixels as they are.
        QColor const lastBorder = last ? QColor(Qt::transparent) : tabBorder;
        QColor const lastPoint = last ? QColor(Qt::transparent) : tabShadow;
        switch (shape) {
        case QTabBar::TriangularNorth:
            // Four parallel diagonals work outwards from the cut: the main line and the light line
            // inside it, then the softer mix, and then the strip next to the corner pixel. The
            // cases below do the same for their own corner.
            line(m90, {R - 3, T}, {R, T + 3});
            line(tabBorder, {R - 3, T + 1}, {R - 1, T + 3});
            line(m50, {R - 2, T}, {R, T + 2});
            line(lastBorder, {R - 1, T}, {R, T + 1});
            point(lastPoint, {R, T});
            break;
        case QTabBar::TriangularSouth:
            line(m90, {R - 3, B}, {R, B - 3});
            line(tabBorder, {R - 3, B - 1}, {R - 1, B - 3});
            line(m50, {R - 2, B}, {R, B - 2});
            line(lastBorder, {R - 1, B}, {R, B - 1});
            point(lastPoint, {R, B});
            break;
        case QTabBar::TriangularWest:
            line(m90, {L, T + 3}, {L + 3, T});
            line(tabBorder, {L + 1, T + 3}, {L + 3, T + 1});
            line(m50, {L, T + 2}, {L + 2, T});
            line(lastBorder, {L, T + 1}, {L + 1, T});
            point(lastPoint, {L, T});
            break;
        default:
            line(m90, {R, T + 3}, {R - 3, T});
            line(tabBorder, {R - 1, T + 3}, {R - 3, T + 1});
            line(m50, {R, T + 2}, {R - 2, T});
            line(lastBorder, {R, T + 1}, {R - 1, T});
            point(lastPoint, {R, T});
            break;
        }
    }
    painter->restore();
}

// Draws the edges of a tool bar, or the title of a dock widget. The tool-bar branch ends in a
// return on every path, so what follows it handles only the title.
void NuvelStyle::drawToolBarPart(ControlElement element, QStyleOption const* option, QPainter* painter,
                                 QWidget const* widget) const
{
    QPalette const& pal = option->palette;
    if (element == CE_ToolBar) {
        auto const* bar = qstyleoption_cast<QStyleOptionToolBar const*>(option);
        if (!bar)
            return;
        QString const shape = shapeOf(widget);
        // Neither a bar marked as the top bar nor one with a line width of 0 gets any edges.
        if (shape == QLatin1String(nuvelShapeTopBar) || bar->lineWidth == 0)
            return;
        QRect const r = bar->rect;
        int const L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
        if (widget && shape == QLatin1String(nuvelShapeToolBar)) {
            painter->save();
            painter->setClipRect(r);
            // drawRect puts its right and bottom lines one pixel beyond the rectangle, and the
            // clip hides what falls outside. In the left and right areas, the top line is moved
            // out and the bottom line lies outside already, so only the two sides show. In the top
            // area the bottom line shows too, and in the bottom area the top one.
            QRect dark = r;
            switch (bar->toolBarArea) {
            case Qt::LeftToolBarArea:
            case Qt::RightToolBarArea:
                dark.adjust(0, -1, -1, 0);
                break;
            case Qt::TopToolBarArea:
                dark.adjust(0, -1, -1, -1);
                break;
            case Qt::BottomToolBarArea:
                dark.adjust(0, 0, -1, 0);
                break;
            default:
                break;
            }
            painter->setPen(pal.color(QPalette::Dark));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(dark);
            painter->setPen(pal.color(QPalette::Light));
            // Lies one pixel inside the dark rectangle, so its lines run next to the dark ones.
            // Where a dark line was moved out of the clip, the light one falls on the bar's first
            // or last row.
            painter->drawRect(dark.adjusted(1, 1, -1, -1));
            painter->restore();
            return;
        }
        QColor const light = pal.color(QPalette::Window).lighter(104);
        QColor const blend = DerivedColors(option, widget).cornerBlend;
        QPen const old = painter->pen();
        auto row = [&](QColor const& c, int y) {
            painter->setPen(c);
            painter->drawLine(L, y, R, y);
        };
        auto column = [&](QColor const& c, int x) {
            painter->setPen(c);
            painter->drawLine(x, T, x, B);
        };
        auto const pos = bar->positionOfLine;
        bool const end = pos == QStyleOptionToolBar::End;
        bool const only = pos == QStyleOptionToolBar::OnlyOne;
        bool const middleOrEnd = pos == QStyleOptionToolBar::Middle || end;
        switch (bar->toolBarArea) {
        case Qt::TopToolBarArea:
            // The lines depend on the bar's place in the area. With two rows of bars at the top,
            // the first has a light line at T and the blend line at B; the last has light at T,
            // blend at B - 1 and light at B, which closes the area with a double line.
            if (end || only) {
                row(light, B);
                row(blend, B - 1);
            } else {
                row(blend, B);
            }
            row(light, T);
            break;
        case Qt::BottomToolBarArea:
            if (middleOrEnd)
                row(blend, B);
            if (pos == QStyleOptionToolBar::Beginning || only) {
                row(blend, B - 1);
                row(light, B);
            }
            if (end) {
                row(blend, T);
                row(light, T + 1);
            } else {
                row(light, T);
            }
            break;
        case Qt::LeftToolBarArea:
            if (middleOrEnd)
                column(light, L);
            if (end) {
                column(blend, R - 1);
                column(light, R);
            } else {
                column(blend, R);
            }
            break;
        case Qt::RightToolBarArea:
            if (middleOrEnd)
                column(blend, R);
            if (end || only) {
                column(blend, L);
                column(light, L + 1);
            } else {
                column(light, L);
            }
            break;
        default:
            break;
        }
        // The helpers above only change the pen, so restoring it is enough and no save() is
        // needed.
        painter->setPen(old);
        return;
    }

    // CE_DockWidgetTitle
    auto const* dock = qstyleoption_cast<QStyleOptionDockWidget const*>(option);
    if (!dock)
        return;
    painter->save();
    bool const vertical = dock->verticalTitleBar;
    int const textWidth = dock->fontMetrics.horizontalAdvance(dock->title);
    QRect titleRect = subElementRect(SE_DockWidgetTitleBarText, option, widget);
    QRect const rect = dock->rect;
    if (vertical) {
        // A vertical title is laid out as a horizontal one and turned by 90 degrees to the left.
        // For a bar 20 wide and 100 high at the origin, a point (x, y) lands on (y, 100 - x), so
        // the title starts at the bottom and reads upwards. The text rectangle is converted first
        // to match.
        QRect const r(rect.topLeft(), QSize(rect.height(), rect.width()));
        titleRect = QRect(r.left() + rect.bottom() - titleRect.bottom(), r.top() + titleRect.left() - rect.left(),
                          titleRect.height(), titleRect.width());
        painter->translate(r.left(), r.top() + r.width());
        painter->rotate(-90);
        painter->translate(-r.left(), -r.top());
    }
    QString title = dock->title;
    // Shortens the title in the middle, taking characters from both halves in turn until it fits.
    // "Properties" becomes "Prop...ties", then "Prop...ies", then "Pro...ies". If one half runs
    // out before anything fits, the full title is kept.
    if (textWidth > titleRect.width()) {
        QString leftHalf = title.left(title.size() / 2);
        QString rightHalf = title.mid(leftHalf.size() + 1);
        while (!leftHalf.isEmpty() && !rightHalf.isEmpty()) {
            leftHalf.chop(1);
            QString attempt = leftHalf + QStringLiteral("...") + rightHalf;
            if (dock->fontMetrics.horizontalAdvance(attempt) < titleRect.width()) {
                title = attempt;
                break;
            }
            rightHalf.remove(0, 1);
            attempt = leftHalf + QStringLiteral("...") + rightHalf;
            if (dock->fontMetrics.horizontalAdvance(attempt) < titleRect.width()) {
                title = attempt;
                break;
            }
        }
    }
    QColor blend = DerivedColors(option, widget).cornerBlend;
    blend.setAlpha(170);
    QImage const grip = recolouredHandleImage("skin/toolbar-handle.png", blend, pal.color(QPalette::Light));
    int const hw = grip.width(), hh = grip.height();
    // The divisions by the handle's width below need this check. If there is no picture, the title
    // is drawn without handles.
    if (!grip.isNull() && hw > 0) {
        auto drawRow = [&](int x0, int y, int n) {
            for (int i = 0; i < n; ++i)
                painter->drawImage(QPoint(x0 + i * hw, y), grip);
        };
        int const yLeft = (2 * titleRect.top() + titleRect.bottom() - 1) / 2 - hh / 2;
        if (dock->title.isEmpty()) {
            // With no title, one centred row of handles fills the bar. A width of 100 and handles
            // of 8 give 12 - 1 = 11 pieces, which take 88 pixels and start 6 pixels in.
            int const n = titleRect.width() / hw - 1;
            drawRow(titleRect.left() + (titleRect.width() - n * hw) / 2, yLeft, n);
        } else {
            // A title gets a row of handles on each side, 4 pixels away from the text. With a
            // width of 200, a text of 60 and handles of 8, the left side has 66 pixels, room for 8
            // pieces starting 1 pixel in. If the text is wider than the bar, the count is not
            // positive and drawRow draws nothing.
            int const wl = titleRect.width() / 2 - textWidth / 2 - 4;
            int const nl = wl / hw;
            drawRow(titleRect.left() + (wl - nl * hw) / 2, yLeft, nl);
            int const xr = titleRect.left() + titleRect.width() / 2 + textWidth / 2 + 4;
            int const wr = titleRect.right() - xr;
            int const nr = wr / hw;
            drawRow(xr + (wr - nr * hw) / 2, (titleRect.top() + titleRect.bottom()) / 2 - hh / 2, nr);
        }
    }
    QFont font = painter->font();
    // pointSize() is -1 for a font set in pixels, and such a font keeps its size. The title's
    // width was measured with the option's own metrics, before the font is made a point smaller
    // here.
    if (font.pointSize() > 1)
        font.setPointSize(font.pointSize() - 1);
    painter->setFont(font);
    painter->setPen(pal.color(QPalette::WindowText));
    painter->drawText(titleRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextShowMnemonic, title);
    painter->restore();
}

} // namespace Style
} // namespace Nuvel
