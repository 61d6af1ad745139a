/*
 * Shared drawing helpers for frames, gradients, grips and brushes. Colours come from the option's
 * palette, mostly through DerivedColors and mixedColor, and the fills of panels and title-bar
 * buttons go through drawCachedGradient. That function keeps rendered gradients in the
 * application-wide pixmap cache, as setBrushAlpha does with faded textures, so cache keys must
 * name everything the pixels depend on. The drawing code that changes the painter's pen puts the
 * old one back before it returns.
 */
#include "style/StylePainting.h"

#include "style/NuvelStyle.h"
#include "style/StyleManager.h"

#include <QGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>
#include <QWidget>

#include <cmath>

namespace Nuvel {
namespace Style {

DerivedColors::DerivedColors(QStyleOption const* option, QWidget const* widget)
{
    QPalette const& p = option->palette;
    frame = p.color(QPalette::Window).darker(178);
    QColor const background = widget ? p.color(widget->backgroundRole()) : p.color(QPalette::Window);
    // Needs frame, so it must come after that assignment. The background follows the widget's own
    // role, which lets the softened corners merge with what lies around them.
    cornerBlend = mixedColor(background, frame, 50);
    buttonTop = p.color(QPalette::Button).lighter(104);
    buttonBottom = p.color(QPalette::Button).darker(105);
    baseTop = p.color(QPalette::Base).darker(101);
    baseBottom = p.color(QPalette::Base).darker(106);
    textBlend = mixedColor(p.color(QPalette::Window), p.color(QPalette::Text), 50);
}

QColor mixedColor(QColor const& a, QColor const& b, int factor)
{
    QColor out = a;
    // The two quotients are truncated separately: 200 and 100 at factor 50 give 100 + 50 = 150,
    // but 255 and 255 give 127 + 127 = 254. A mix of equal colours can thus come out one step
    // darker.
    out.setRed(a.red() * factor / 100 + b.red() * (100 - factor) / 100);
    out.setGreen(a.green() * factor / 100 + b.green() * (100 - factor) / 100);
    out.setBlue(a.blue() * factor / 100 + b.blue() * (100 - factor) / 100);
    return out;
}

QString pixmapCacheKey(QString const& name, QStyleOption const* option, QSize const& size)
{
    // Null for an option that is not complex; its sub-control field is then 0. Name "tab", state
    // 1, direction 0, palette key 77 and size 20 x 10 give "tab-1-0-0-77-20x10".
    auto const* complex = qstyleoption_cast<QStyleOptionComplex const*>(option);
    return QString::asprintf("%s-%d-%d-%d-%lld-%dx%d", name.toLatin1().constData(), int(option->state),
                             int(option->direction), complex ? int(complex->activeSubControls) : 0,
                             static_cast<long long>(option->palette.cacheKey()), size.width(), size.height());
}

namespace {

bool painterAllowsCache(QPainter* painter)
{
    // TxNone means the identity, so a mere translation in the device transform also leads to
    // direct filling.
    if (painter->deviceTransform().type() != QTransform::TxNone)
        return false;
    QTransform const& m = painter->worldTransform();
    qreal const coeff[9] = {m.m11(), m.m12(), m.m13(), m.m21(), m.m22(), m.m23(), m.m31(), m.m32(), m.m33()};
    qreal const identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Compared with a tolerance, since a transform that was changed and undone may differ from the
    // identity by rounding.
    for (int i = 0; i < 9; ++i)
        if (std::abs(coeff[i] - identity[i]) > 1e-12)
            return false;
    return true;
}

void fillGradient(QPainter* painter, QRect const& rect, QColor const& start, QColor const& stop)
{
    // The colour varies only from top to bottom, so cx has no effect on the look. The bottom edge
    // is inclusive: a rect of height 10 at y = 0 runs from 0 to 9.
    int const cx = (rect.left() + rect.right()) / 2;
    QLinearGradient gradient(cx, rect.top(), cx, rect.bottom());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, stop);
    painter->fillRect(rect, gradient);
}

} // namespace

void drawCachedGradient(QPainter* painter, QRect const& rect, QColor const& start, QColor const& stop)
{
    // Panels shrunk by their border can end up without area; there is nothing to fill and no
    // pixmap of such a size to make.
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    if (noPixmapCache || !painterAllowsCache(painter)) {
        fillGradient(painter, rect, start, stop);
        return;
    }
    // The position is left out, so equal gradients at different places share one entry. A 20 x 10
    // fill from opaque red to opaque blue has the key "20x10-ffff0000-ff0000ff"; alpha is part of
    // it.
    QString const key =
        QString::asprintf("%dx%d-%x-%x", rect.width(), rect.height(), unsigned(start.rgba()), unsigned(stop.rgba()));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached)) {
        painter->drawPixmap(rect, cached);
        return;
    }
    QPixmap pixmap(rect.size());
    // A new pixmap has undefined contents, which would show through translucent gradient colours.
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the pixmap is drawn or cached.
        QPainter p(&pixmap);
        fillGradient(&p, QRect(QPoint(0, 0), rect.size()), start, stop);
    }
    // Drawn from the local pixmap, so the result does not depend on the cache accepting the entry.
    painter->drawPixmap(rect, pixmap);
    QPixmapCache::insert(key, pixmap);
}

QImage recolouredHandleImage(char const* name, QColor const& base, QColor const& light)
{
    QImage image(StyleManager::realName(QLatin1String(name)));
    if (image.isNull())
        image = QImage(QStringLiteral(":/style/") + QLatin1String(name));
    if (image.isNull())
        return image;
    // Only an indexed image has a colour table to replace; any other format keeps its own colours.
    if (image.format() != QImage::Format_Indexed8)
        return image;
    QVector<QRgb> table = image.colorTable();
    // A shorter table is extended so that entries 1 to 3 exist. Entry 0 of a table that has one is
    // kept.
    if (table.size() < 4)
        table.resize(4);
    table[1] = base.rgba();
    // mixedColor keeps the alpha of its first argument, so the middle tone is as translucent as
    // base.
    table[2] = mixedColor(base, light, 50).rgba();
    table[3] = light.rgba();
    image.setColorTable(table);
    return image;
}

void drawSimpleToolBarHandle(QPainter* painter, QStyleOption const* option, QRect const& rect,
                             Qt::Orientation orientation, QWidget const* widget)
{
    DerivedColors const colors(option, widget);
    QColor blend = colors.cornerBlend;
    // Through the colour table this makes the base and middle tones of the grip translucent, while
    // the light tone keeps the palette's alpha.
    blend.setAlpha(170);
    QImage const image =
        recolouredHandleImage("skin/toolbar-handle-simple.png", blend, option->palette.color(QPalette::Light));
    if (image.isNull())
        return;
    if (orientation == Qt::Vertical) {
        // Each dot takes its own width plus a gap of 2. A 3-pixel image in a 26-pixel rect gives
        // 26 / 5 = 5 dots, at offsets 0, 5, 10, 15 and 20; a rect narrower than one such step gets
        // none.
        int const n = rect.width() / (image.width() + 2);
        for (int i = 0; i < n; ++i)
            painter->drawImage(QPoint(rect.left() + i * (image.width() + 2), rect.top()), image);
    } else {
        int const n = rect.height() / (image.height() + 2);
        for (int i = 0; i < n; ++i)
            painter->drawImage(QPoint(rect.left(), rect.top() + i * (image.height() + 2)), image);
    }
}

void drawTitleBarButton(QPainter* painter, QStyleOptionTitleBar const* option, QRect const& rect, bool hover,
                        bool sunken)
{
    if (rect.isNull())
        return;
    bool const active = option->titleBarState & QStyle::State_Active;
    // Hovered and pressed buttons look the same.
    bool const lit = hover || sunken;
    QColor start, stop, border;
    if (active) {
        start = QColor(lit ? 0x7d8bb1 : 0x55689a);
        stop = QColor(lit ? 0x939ebe : 0x7381ab);
        border = QColor(lit ? 0x627097 : 0x324577);
    } else {
        start = QColor(lit ? 0x9e9e9e : 0x818181);
        stop = QColor(lit ? 0xababab : 0x929292);
        border = QColor(lit ? 0x838383 : 0x5e5e5e);
    }
    // The fill stays one pixel inside the rect, leaving the outermost pixels to the border.
    drawCachedGradient(painter, rect.adjusted(1, 1, -1, -1), start, stop);
    QPen const old = painter->pen();
    painter->setPen(QPen(border, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    // The edges stop two pixels short of each corner, and the single points below, set one pixel
    // inwards, join them into a rounded outline.
    painter->drawLine(rect.left() + 2, rect.top(), rect.right() - 2, rect.top());
    painter->drawLine(rect.left() + 2, rect.bottom(), rect.right() - 2, rect.bottom());
    painter->drawLine(rect.left(), rect.top() + 2, rect.left(), rect.bottom() - 2);
    painter->drawLine(rect.right(), rect.top() + 2, rect.right(), rect.bottom() - 2);
    painter->drawPoint(rect.left() + 1, rect.top() + 1);
    painter->drawPoint(rect.right() - 1, rect.top() + 1);
    painter->drawPoint(rect.left() + 1, rect.bottom() - 1);
    painter->drawPoint(rect.right() - 1, rect.bottom() - 1);
    painter->setPen(old);
}

void drawBevelPanel(QPainter* painter, QStyleOption const* option, bool windowBased, QWidget const* widget)
{
    QRect const r = option->rect;
    QPalette const& p = option->palette;
    DerivedColors const colors(option, widget);
    // A checked button is drawn like one held down.
    bool const pressed = option->state & (QStyle::State_Sunken | QStyle::State_On);
    QPen const old = painter->pen();
    // A disabled auto-raise button gets no fill, only the outline and bevel lines. windowBased
    // matters for the raised fill alone; a pressed panel uses the Button colour either way.
    if ((option->state & QStyle::State_Enabled) || !(option->state & QStyle::State_AutoRaise)) {
        if (!pressed) {
            if (windowBased)
                drawCachedGradient(painter, r.adjusted(1, 1, -1, -1), p.color(QPalette::Window).lighter(105),
                                   p.color(QPalette::Window).darker(102));
            else
                drawCachedGradient(painter, r.adjusted(1, 1, -1, -1), colors.buttonTop, colors.buttonBottom);
        } else {
            drawCachedGradient(painter, r.adjusted(1, 1, -1, -1), p.color(QPalette::Button).darker(114),
                               p.color(QPalette::Button).darker(106));
        }
    }
    painter->setPen(colors.frame);
    painter->drawLine(r.left() + 2, r.top(), r.right() - 2, r.top());
    painter->drawLine(r.left() + 2, r.bottom(), r.right() - 2, r.bottom());
    painter->drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 2);
    painter->drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 2);
    painter->drawPoint(r.left() + 1, r.top() + 1);
    painter->drawPoint(r.right() - 1, r.top() + 1);
    painter->drawPoint(r.left() + 1, r.bottom() - 1);
    painter->drawPoint(r.right() - 1, r.bottom() - 1);
    // The two pixels beside each corner get a colour between frame and background, which smooths
    // the rounding. The corner pixel itself is left unpainted.
    painter->setPen(colors.cornerBlend);
    QPoint const corners[8] = {{r.left() + 1, r.top()},    {r.right() - 1, r.top()},    {r.left() + 1, r.bottom()},
                               {r.right() - 1, r.bottom()}, {r.left(), r.top() + 1},     {r.right(), r.top() + 1},
                               {r.left(), r.bottom() - 1},  {r.right(), r.bottom() - 1}};
    painter->drawPoints(corners, 8);
    // Inner bevel, top and left first, then bottom and right. Raised, the light line is on top;
    // pressed, the top is the darker side (118 against 110), so the panel looks sunken.
    painter->setPen(pressed ? p.color(QPalette::Button).darker(118) : colors.buttonTop);
    painter->drawLine(r.left() + 2, r.top() + 1, r.right() - 2, r.top() + 1);
    painter->drawLine(r.left() + 1, r.top() + 2, r.left() + 1, r.bottom() - 2);
    painter->setPen(pressed ? p.color(QPalette::Button).darker(110) : colors.buttonBottom.darker(102));
    painter->drawLine(r.left() + 2, r.bottom() - 1, r.right() - 2, r.bottom() - 1);
    painter->drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom() - 2);
    painter->setPen(old);
}

QBrush fitBrushToRect(QBrush const& brush, QRectF const& rect)
{
    QGradient const* g = brush.gradient();
    if (!g)
        return brush;
    // Only the stops are taken over. The old gradient's type, direction and end points are
    // dropped, so a radial gradient becomes a vertical linear one as well.
    QLinearGradient fitted(rect.x() + rect.width() / 2, rect.y(), rect.x() + rect.width() / 2,
                           rect.y() + rect.height());
    fitted.setStops(g->stops());
    return QBrush(fitted);
}

void setBrushAlpha(QBrush& brush, double alpha)
{
    if (QGradient const* g = brush.gradient()) {
        // The brush owns the gradient behind g, so stops and gradient are copied, changed and put
        // into a new brush. A stop of opacity 0.8 with alpha 0.5 becomes 0.4.
        QGradientStops stops = g->stops();
        for (QGradientStop& stop : stops)
            stop.second.setAlphaF(stop.second.alphaF() * alpha);
        QGradient copy = *g;
        copy.setStops(stops);
        brush = QBrush(copy);
        return;
    }
    if (!brush.texture().isNull()) {
        QPixmap const texture = brush.texture();
        // The texture's cache key identifies its contents, so another texture or another alpha
        // gets its own entry.
        QString const key = QStringLiteral("qbrushtexture-alpha-%1-%2").arg(alpha).arg(texture.cacheKey());
        QPixmap faded;
        if (noPixmapCache || !QPixmapCache::find(key, &faded)) {
            // ARGB32 is not premultiplied, so scaling the alpha byte alone is enough; in a
            // premultiplied format red, green and blue would have to change too.
            QImage image = texture.toImage().convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < image.height(); ++y) {
                QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                // Truncated, not rounded: 255 at alpha 0.5 becomes 127.
                for (int x = 0; x < image.width(); ++x)
                    row[x] = qRgba(qRed(row[x]), qGreen(row[x]), qBlue(row[x]), int(qAlpha(row[x]) * alpha));
            }
            faded = QPixmap::fromImage(image);
            if (!noPixmapCache)
                QPixmapCache::insert(key, faded);
        }
        brush.setTexture(faded);
        return;
    }
    // Solid and pattern brushes end here, with their opacity held in the colour alone.
    QColor c = brush.color();
    c.setAlphaF(c.alphaF() * alpha);
    brush.setColor(c);
}

} // namespace Style
} // namespace Nuvel
