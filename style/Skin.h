#pragma once
// The names of the extended skin colours and the lookup every skinned
// widget uses. A skin keeps these colours beside its images in
// "Extended.palette" (XmlPaletteReader); the application's style holds the
// loaded set (NuvelStyle::extendedPalette).

#include <QColor>

namespace Nuvel {
namespace Style {
namespace Skin {

// 1..56 name a colour; None (0) names none and is never stored, read or
// written. Each enumerator's name is also its element name in
// "Extended.palette", letter for letter.
enum ColorId {
    None = 0,
    Button1,
    Button2,
    Splitter1,
    ChartPen,
    ChartGrid,
    Layers1,
    Layers2,
    Layers3,
    ColorComponent1,
    RangeGradientSlider1,
    RangeGradientSlider2,
    ColorWidget2Pen,
    ColorPalette1,
    ColorPalette2,
    ColorPaletteDelimiter,
    ColorPaletteInnerFrame,
    ColorPaletteGradient0,
    ColorPaletteGradient1,
    ColorPaletteGradient2,
    ColorBasketDark,
    ColorBasketLight,
    ColorBasketSelected,
    ColorBasketNormal,
    ColorButton1,
    ColorButton2,
    ColorButton3,
    ColorButton4,
    ColorButton5,
    ComponentDark,
    ComponentLight,
    ViewportTilteScheme,
    ZipViewUiBase,
    ZipViewUiHighlight,
    ZipViewUiText,
    OverlayEdge,
    OverlayTransparent,
    SwatchesLine,
    HintText,
    HintBackground,
    SepartingLines,
    TabLineHighlight,
    TabLineShadow,
    TabShadow,
    TabBorder,
    WindowTitle,
    RulersBackground,
    RulersMarks,
    RulersMouseMark,
    NavigatorTicks,
    RollupHeaderColor0,
    RollupHeaderColor1,
    RollupHeaderColor2,
    IndicatorArrowBase,
    IndicatorArrowShadow,
    IndicatorArrowHidhlight,
    IndicatorArrowDisabled,
};

constexpr int kFirstColorId = Button1;
constexpr int kLastColorId = IndicatorArrowDisabled;  // 56

// The colour of `id` in the current application style's extended palette
// when that style is a NuvelStyle (or derives from it); `defaultColor`
// otherwise, and when the id is not set. Never fails. GUI thread only.
QColor getColor(ColorId id, QColor defaultColor);

} // namespace Skin
} // namespace Style
} // namespace Nuvel
