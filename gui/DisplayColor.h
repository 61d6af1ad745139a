#pragma once
// The colour a widget paints for an RGB value so that it matches the
// colour-managed image views: the value is taken in the default RGB profile
// and converted to the profile of the screen that shows the widget (the
// profile registry's display profile; the primary screen's when the widget
// is not shown). GUI thread only.

#include <QColor>
#include <QRgb>

class QWidget;

namespace Nuvel {
namespace GUI {

// The opaque display colour of `rgb` (its alpha is ignored) for `widget`
// (null: the primary screen). Without a conversion (the screen's profile is
// the default RGB profile, or the engine cannot convert) the RGB value is
// returned unchanged, made opaque.
QColor widgetDisplayColor(QRgb rgb, const QWidget* widget);

} // namespace GUI
} // namespace Nuvel
