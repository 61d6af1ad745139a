/*
 * Translates between colour ids and their names through one table indexed by id, and keeps palette
 * colours as ARGB values in a map. The free getColor starts at the running application's style,
 * takes the extended palette from it and ends in the member lookup. Where a step finds nothing,
 * the caller's default colour comes back.
 */
#include "style/ExtendedPalette.h"

#include "style/NuvelStyle.h"

#include <QApplication>

namespace Nuvel {
namespace Style {

namespace {
// The position in the table is the id, so entries must stay in the order of Skin::ColorId. Names
// are matched letter for letter: respelling "SepartingLines" would make ColorIdByName answer None
// for the present spelling.
char const* const kNames[] = {
    "None",
    "Button1",
    "Button2",
    "Splitter1",
    "ChartPen",
    "ChartGrid",
    "Layers1",
    "Layers2",
    "Layers3",
    "ColorComponent1",
    "RangeGradientSlider1",
    "RangeGradientSlider2",
    "ColorWidget2Pen",
    "ColorPalette1",
    "ColorPalette2",
    "ColorPaletteDelimiter",
    "ColorPaletteInnerFrame",
    "ColorPaletteGradient0",
    "ColorPaletteGradient1",
    "ColorPaletteGradient2",
    "ColorBasketDark",
    "ColorBasketLight",
    "ColorBasketSelected",
    "ColorBasketNormal",
    "ColorButton1",
    "ColorButton2",
    "ColorButton3",
    "ColorButton4",
    "ColorButton5",
    "ComponentDark",
    "ComponentLight",
    "ViewportTilteScheme",
    "ZipViewUiBase",
    "ZipViewUiHighlight",
    "ZipViewUiText",
    "OverlayEdge",
    "OverlayTransparent",
    "SwatchesLine",
    "HintText",
    "HintBackground",
    "SepartingLines",
    "TabLineHighlight",
    "TabLineShadow",
    "TabShadow",
    "TabBorder",
    "WindowTitle",
    "RulersBackground",
    "RulersMarks",
    "RulersMouseMark",
    "NavigatorTicks",
    "RollupHeaderColor0",
    "RollupHeaderColor1",
    "RollupHeaderColor2",
    "IndicatorArrowBase",
    "IndicatorArrowShadow",
    "IndicatorArrowHidhlight",
    "IndicatorArrowDisabled",
};
// Catches a missing or surplus name, but not two names in swapped places.
static_assert(sizeof kNames / sizeof kNames[0] == Skin::kLastColorId + 1, "one name per id");
} // namespace

QString ExtendedPalette::NameByColorId(Skin::ColorId id)
{
    int const n = static_cast<int>(id);
    if (n < 0 || n > Skin::kLastColorId)
        return QString();
    return QLatin1String(kNames[n]);
}

Skin::ColorId ExtendedPalette::ColorIdByName(QString const& name)
{
    // The search starts after "None", yet asking for "None" still gives Skin::None through the
    // final return.
    for (int n = Skin::kFirstColorId; n <= Skin::kLastColorId; ++n)
        if (name == QLatin1String(kNames[n]))
            return static_cast<Skin::ColorId>(n);
    return Skin::None;
}

QColor ExtendedPalette::getColor(Skin::ColorId id, QColor defaultColor) const
{
    // Searching for the entry keeps a stored value of 0, fully transparent black, apart from an id
    // that has no entry.
    auto const it = colors.constFind(id);
    if (it == colors.constEnd())
        return defaultColor;
    // fromRgba keeps the alpha byte; building a QColor straight from the number would make it
    // opaque.
    return QColor::fromRgba(*it);
}

void ExtendedPalette::setColor(Skin::ColorId id, QColor const& color) { colors.insert(id, color.rgba()); }

void ExtendedPalette::setColor(Skin::ColorId id, unsigned argb) { colors.insert(id, argb); }

namespace Skin {
QColor getColor(ColorId id, QColor defaultColor)
{
    // Widget styles need a QApplication. With no application object, or one without widgets, the
    // cast gives null and the default is returned.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return defaultColor;
    auto const* style = qobject_cast<NuvelStyle const*>(QApplication::style());
    if (!style)
        return defaultColor;
    return style->extendedPalette().getColor(id, defaultColor);
}
} // namespace Skin

} // namespace Style
} // namespace Nuvel
