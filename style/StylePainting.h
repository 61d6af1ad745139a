#pragma once
// The small painting routines the skin's drawing shares, and the colours it
// derives from a style option's palette. Stateless apart from entries in
// the application's QPixmapCache (skipped while noPixmapCache is set, see
// NuvelStyle.h). GUI thread only. Rectangles are QRects with inclusive
// right and bottom edges.

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QString>

class QPainter;
class QRect;
class QRectF;
class QSize;
class QStyleOption;
class QStyleOptionTitleBar;
class QWidget;

namespace Nuvel {
namespace Style {

// The colours the frame, panel and indicator painters derive from the
// option's palette (colour group Current).
struct DerivedColors {
    QColor frame;         // Window darker by 178
    QColor cornerBlend;   // mixedColor(background of the widget or Window, frame, 50)
    QColor buttonTop;     // Button lighter by 104
    QColor buttonBottom;  // Button darker by 105
    QColor baseTop;       // Base darker by 101
    QColor baseBottom;    // Base darker by 106
    QColor textBlend;     // mixedColor(Window, Text, 50)

    DerivedColors(QStyleOption const* option, QWidget const* widget);
};

// A with its red, green and blue each A*f/100 + B*(100-f)/100 (each
// quotient truncated); alpha and colour spec stay A's.
QColor mixedColor(QColor const& a, QColor const& b, int factor);

// "name-state-direction-subcontrols-palettekey-WxH": everything a cached
// rendering of `name` depends on.
QString pixmapCacheKey(QString const& name, QStyleOption const* option, QSize const& size);

// Fills rect with a vertical two-colour gradient, through the pixmap cache
// when caching is on and the painter neither scales nor rotates.
void drawCachedGradient(QPainter* painter, QRect const& rect, QColor const& start, QColor const& stop);

// A row (vertical orientation) or column (horizontal) of grip dots drawn
// from the skin's "skin/toolbar-handle-simple.png".
void drawSimpleToolBarHandle(QPainter* painter, QStyleOption const* option, QRect const& rect,
                             Qt::Orientation orientation, QWidget const* widget);

// The background of one title-bar button; nothing for a null rect.
void drawTitleBarButton(QPainter* painter, QStyleOptionTitleBar const* option, QRect const& rect, bool hover,
                        bool sunken);

// A bevelled panel over the option's rect.
void drawBevelPanel(QPainter* painter, QStyleOption const* option, bool windowBased, QWidget const* widget);

// A gradient brush re-laid vertically over rect; any other brush unchanged.
QBrush fitBrushToRect(QBrush const& brush, QRectF const& rect);

// Multiplies the brush's opacity by alpha (stops, texture pixels or colour).
void setBrushAlpha(QBrush& brush, double alpha);

// The indexed skin image `name` (through StyleManager::realName, else the
// built-in light skin) with colour table entries 1..3 replaced:
// 1 = base, 2 = mixedColor(base, light, 50), 3 = light. A null image when
// neither holds it.
QImage recolouredHandleImage(char const* name, QColor const& base, QColor const& light);

} // namespace Style
} // namespace Nuvel
