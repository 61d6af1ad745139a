/*
 * Builds the light skin's shared state: process-wide sizes and flags, the property strings widgets
 * use to ask for a look, and the colours of both palettes. The constructor sets the skin root,
 * registers the compiled-in images, measures some of them through getPixmap and then fills the
 * extended palette from the colour table by way of defaultColor. That order matters, because an
 * image can be found only once its root and its resources are in place. Ordinary widget colours
 * come separately, from standardPalette and from polish, which adjusts a palette handed to it.
 */
#include "style/NuvelStyle.h"

#include <QPixmapCache>
#include <QVariant>

#include <cstdlib>

// Registers the skin images and palettes compiled into the program
// (":/style/", ":/OldStyle/", ":/ExtraStyles/").
static void registerBuiltInSkins() { Q_INIT_RESOURCE(skins); }

namespace Nuvel {
namespace Style {

bool builtInResourcesLoaded = false;
bool noPixmapCache = false;
int scrollBarCapWidth = 0;
int scrollBarCapHeight = 0;
int progressBarHeight = 0;
int progressBarLeftWidth = 0;
int progressBarRightWidth = 0;
// Unlike the measured sizes above, this value and the next are fixed numbers that the constructor
// leaves alone.
int toolIconSize = 27;
int menuIconSize = 20;

char const* const nuvelShapeProperty = "nuvelShape";
char const* const nuvelIconProperty = "nuvelIcon";
char const* const nuvelShapeNone = "None";
char const* const nuvelShapeTool = "ToolType";
char const* const nuvelShapeToolBtn = "ToolButton";
char const* const nuvelShapeLeft = "PushLeft";
char const* const nuvelShapeRight = "PushRight";
char const* const nuvelShapeTopBar = "TopBar";
char const* const nuvelShapeToolBar = "ToolBar";
char const* const nuvelShapeScrollOver = "ScrollOver";
char const* const nuvelShapeBorderOver = "BorderOver";
char const* const nuvelShapeScrollMini = "ScrollMini";
// Same text as nuvelShapeScrollMini, so a widget property compared by text matches both names;
// nuvelShapeMiddle pairs with nuvelShapeScrollMidi in the same way.
char const* const nuvelShapeSmall = "ScrollMini";
char const* const nuvelShapeScrollMidi = "ScrollMidi";
char const* const nuvelShapeMiddle = "ScrollMidi";
char const* const nuvelIconMenu = "IconMenu";

namespace {

// The light skin's extended colours, ids 1..56, as (R, G, B, A).
struct Rgba {
    int r, g, b, a;
};
// The position is the key: id n is read from row n - 1, so a row inserted or moved changes the
// colour of the ids after it. A surplus row fails to compile, but a missing one is zero-filled and
// reads as transparent black.
Rgba const kLightColors[Skin::kLastColorId] = {
    {131, 131, 141, 255},  // Button1
    {161, 161, 171, 255},  // Button2
    {255, 255, 255, 128},  // Splitter1
    {0, 0, 0, 255},        // ChartPen
    {187, 187, 187, 255},  // ChartGrid
    {255, 0, 0, 255},      // Layers1
    {255, 255, 255, 255},  // Layers2
    {0, 0, 0, 255},        // Layers3
    {85, 85, 85, 255},     // ColorComponent1
    {135, 131, 126, 255},  // RangeGradientSlider1
    {255, 255, 255, 255},  // RangeGradientSlider2
    {200, 0, 0, 255},      // ColorWidget2Pen
    {0, 0, 0, 100},        // ColorPalette1
    {255, 255, 255, 155},  // ColorPalette2
    {255, 255, 255, 255},  // ColorPaletteDelimiter
    {217, 217, 217, 255},  // ColorPaletteInnerFrame
    {119, 119, 119, 255},  // ColorPaletteGradient0
    {185, 185, 185, 255},  // ColorPaletteGradient1
    {0, 0, 3, 0},          // ColorPaletteGradient2: the packed value 3, fully transparent
    {153, 153, 153, 255},  // ColorBasketDark
    {255, 255, 255, 255},  // ColorBasketLight
    {255, 255, 255, 255},  // ColorBasketSelected
    {0, 0, 0, 0},          // ColorBasketNormal
    {192, 220, 192, 255},  // ColorButton1
    {217, 217, 217, 255},  // ColorButton2
    {119, 119, 119, 255},  // ColorButton3
    {185, 185, 185, 255},  // ColorButton4
    {255, 255, 255, 255},  // ColorButton5
    {162, 162, 162, 255},  // ComponentDark
    {255, 255, 255, 255},  // ComponentLight
    {255, 255, 255, 160},  // ViewportTilteScheme
    {225, 225, 225, 255},  // ZipViewUiBase
    {176, 176, 176, 255},  // ZipViewUiHighlight
    {112, 112, 112, 255},  // ZipViewUiText
    {0, 160, 255, 255},    // OverlayEdge
    {0, 160, 255, 100},    // OverlayTransparent
    {85, 85, 85, 255},     // SwatchesLine
    {255, 255, 255, 255},  // HintText
    {102, 102, 102, 255},  // HintBackground: white text reads at 5.7:1
    {112, 112, 112, 255},  // SepartingLines
    {85, 85, 85, 255},     // TabLineHighlight
    {224, 224, 224, 255},  // TabLineShadow
    {153, 153, 153, 255},  // TabShadow: (85, 85, 85) lighter by 180
    {255, 255, 255, 255},  // TabBorder
    {85, 85, 85, 255},     // WindowTitle
    {255, 255, 255, 255},  // RulersBackground
    {0, 0, 0, 255},        // RulersMarks
    {136, 136, 136, 255},  // RulersMouseMark
    {179, 179, 179, 255},  // NavigatorTicks
    {224, 224, 224, 255},  // RollupHeaderColor0
    {215, 215, 215, 255},  // RollupHeaderColor1
    {200, 200, 200, 255},  // RollupHeaderColor2
    {85, 85, 85, 255},     // IndicatorArrowBase
    {85, 85, 85, 255},     // IndicatorArrowShadow
    {255, 255, 255, 255},  // IndicatorArrowHidhlight
    {200, 200, 200, 255},  // IndicatorArrowDisabled
};

int measuredWidth(NuvelStyle const& style, char const* name)
{
    QPixmap p;
    return style.getPixmap(name, p) ? p.width() : 0;
}

int measuredHeight(NuvelStyle const& style, char const* name)
{
    QPixmap p;
    return style.getPixmap(name, p) ? p.height() : 0;
}

} // namespace

// The sums are formed in int, so two channels of 255 add up to 510 without wrapping; 255 and 0
// give 127.
QColor AverageColor(QColor a, QColor b)
{
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2,
                  (a.alpha() + b.alpha()) / 2);
}

QColor NuvelStyle::defaultColor(Skin::ColorId id)
{
    int const n = static_cast<int>(id);
    // The id may have been cast from an arbitrary int, so it is checked before it becomes an
    // index. Id 1 reads row 0 and id 56 reads row 55; 0 and 57 give an invalid QColor.
    if (n < Skin::kFirstColorId || n > Skin::kLastColorId)
        return QColor();
    Rgba const& c = kLightColors[n - 1];
    return QColor(c.r, c.g, c.b, c.a);
}

// While this constructor runs, virtual calls resolve to NuvelStyle even when a DarkStyle is being
// built, so getPixmap and the two measuring helpers use the version in this class.
NuvelStyle::NuvelStyle()
{
    setObjectName(QStringLiteral("NuvelStyle"));
    // Must come before the first getPixmap below, since image names are resolved against this
    // property.
    setProperty("ResourcePath", QStringLiteral(":/style/"));
    if (!builtInResourcesLoaded) {
        // The call goes to a function at global scope because Q_INIT_RESOURCE cannot be used
        // inside a namespace. The flag limits registration to the first style constructed in the
        // process.
        registerBuiltInSkins();
        builtInResourcesLoaded = true;
    }
    // Loaded only so that the first paint finds it in the cache.
    QPixmap plate;
    getPixmap("skin/top-plate-htint.png", plate);
    // The root is still the light skin's here, whatever the subclass: the
    // measurements always come from the built-in images.
    scrollBarCapWidth = measuredWidth(*this, "skin/scrollbars-h-slidingbar-left-clicked.png");
    scrollBarCapHeight = measuredHeight(*this, "skin/scrollbars-v-slidingbar-up-clicked.png");
    progressBarLeftWidth = measuredWidth(*this, "skin/palette-progressbar-left.png");
    progressBarRightWidth = measuredWidth(*this, "skin/palette-progressbar-right.png");
    progressBarHeight = measuredHeight(*this, "skin/palette-progressbar-no-bar.png");
    // The variable's presence is what counts: getenv returns a non-null pointer even for an empty
    // value or "0", so setting it to 0 also turns the flag on.
    if (std::getenv("QT_STYLE_NO_PIXMAPCACHE"))
        noPixmapCache = true;
    // Gives each id a colour up front, so a palette file read later over these colours may leave
    // some out.
    for (int n = Skin::kFirstColorId; n <= Skin::kLastColorId; ++n) {
        auto const id = static_cast<Skin::ColorId>(n);
        m_extended.setColor(id, defaultColor(id));
    }
}

NuvelStyle::~NuvelStyle() = default;

bool NuvelStyle::getPixmap(char const* name, QPixmap& out) const { return loadPixmap(name, out); }

void NuvelStyle::setExtendedPalette(ExtendedPalette const& palette)
{
    // extendedPalette() hands out a reference to m_extended, so a caller may pass the style's own
    // palette back in.
    if (&palette == &m_extended)
        return;
    m_extended = palette;
}

void NuvelStyle::polish(QPalette& palette)
{
    // The base polish runs first so that any change it makes to Base is already there when the
    // alternate shade is derived from it.
    NuvelOldStyle::polish(palette);
    // color() without a group reads the palette's current group, and that one shade then goes to
    // all groups. darker(110) divides the brightness by 1.1, so white becomes a grey of about 232.
    QBrush const alternate(palette.color(QPalette::Base).darker(110));
    palette.setBrush(QPalette::All, QPalette::AlternateBase, alternate);
    palette.setBrush(QPalette::All, QPalette::Shadow, QBrush(Qt::black));
}

QPalette NuvelStyle::standardPalette() const
{
    // Starts from the application's palette, so roles without a row below, such as ToolTipBase,
    // keep the application's colours.
    QPalette palette;
    struct Row {
        QPalette::ColorRole role;
        QRgb normal;    // Active and Inactive
        QRgb disabled;
    };
    static Row const rows[] = {
        {QPalette::WindowText, qRgb(0, 0, 0), qRgb(128, 128, 128)},
        {QPalette::Window, qRgb(224, 224, 224), qRgb(224, 224, 224)},
        {QPalette::ButtonText, qRgb(0, 0, 0), qRgb(128, 128, 128)},
        {QPalette::Button, qRgb(221, 223, 228), qRgb(221, 223, 228)},
        {QPalette::Text, qRgb(0, 0, 0), qRgb(199, 199, 199)},
        {QPalette::Base, qRgb(255, 255, 255), qRgb(239, 239, 239)},
        {QPalette::HighlightedText, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {QPalette::Highlight, qRgb(103, 141, 178), qRgb(86, 117, 148)},
        {QPalette::BrightText, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {QPalette::Light, qRgb(255, 255, 255), qRgb(255, 255, 255)},
        {QPalette::Midlight, qRgb(238, 238, 238), qRgb(238, 238, 238)},
        {QPalette::Mid, qRgb(199, 199, 199), qRgb(199, 199, 199)},
        {QPalette::Dark, qRgb(85, 85, 85), qRgb(85, 85, 85)},
        {QPalette::Shadow, qRgb(0, 0, 0), qRgb(0, 0, 0)},
        {QPalette::Link, qRgb(0, 0, 238), qRgb(0, 0, 238)},
        {QPalette::LinkVisited, qRgb(82, 24, 139), qRgb(82, 24, 139)},
    };
    for (QPalette::ColorGroup group : {QPalette::Disabled, QPalette::Active, QPalette::Inactive}) {
        for (Row const& row : rows) {
            QColor const c(group == QPalette::Disabled ? row.disabled : row.normal);
            palette.setBrush(group, row.role, QBrush(c));
            // Derived per group, unlike in polish: Base 255 gives about 232 for Active and
            // Inactive, while the disabled 239 gives about 217.
            if (row.role == QPalette::Base)
                palette.setBrush(group, QPalette::AlternateBase, QBrush(c.darker(110)));
        }
    }
    return palette;
}

} // namespace Style
} // namespace Nuvel
