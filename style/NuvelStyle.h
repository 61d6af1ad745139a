#pragma once
// The application's skin: NuvelStyle paints from the built-in light skin
// (":/style/") and colours widgets from its standard palette and its
// extended palette of named colours. DarkStyle (":/ExtraStyles/Styles/
// DarkStyle/") replaces both palettes from its skin files.
//
// So far the skin supplies its palettes, its images and the measurements
// taken from them; everything it does not draw itself is drawn by the
// Windows style underneath.
//
// The creator hands a style to the application (QApplication::setStyle),
// which owns it from then on. GUI thread only; a QApplication must exist.

#include "style/ExtendedPalette.h"
#include "style/NuvelOldStyle.h"

#include <QColor>
#include <QPalette>

namespace Nuvel {
namespace Style {

// Process-wide state of the skins, written only on the GUI thread.
extern bool builtInResourcesLoaded;  // the built-in skin resources are registered
extern bool noPixmapCache;           // QT_STYLE_NO_PIXMAPCACHE is present: draw uncached
// Measured from the built-in light skin by every NuvelStyle constructor;
// 0 stands for a missing image.
extern int scrollBarCapWidth;      // width of "skin/scrollbars-h-slidingbar-left-clicked.png"
extern int scrollBarCapHeight;     // height of "skin/scrollbars-v-slidingbar-up-clicked.png"
extern int progressBarHeight;      // height of "skin/palette-progressbar-no-bar.png"
extern int progressBarLeftWidth;   // width of "skin/palette-progressbar-left.png"
extern int progressBarRightWidth;  // width of "skin/palette-progressbar-right.png"
extern int toolIconSize;           // 27: icons of the tool-button shapes
extern int menuIconSize;           // 20: icons of the "IconMenu" shape

// Widget properties by which a widget asks for a particular look.
extern char const* const nuvelShapeProperty;    // "nuvelShape"
extern char const* const nuvelIconProperty;     // "nuvelIcon"
extern char const* const nuvelShapeNone;        // "None"
extern char const* const nuvelShapeTool;        // "ToolType"
extern char const* const nuvelShapeToolBtn;     // "ToolButton"
extern char const* const nuvelShapeLeft;        // "PushLeft"
extern char const* const nuvelShapeRight;       // "PushRight"
extern char const* const nuvelShapeTopBar;      // "TopBar"
extern char const* const nuvelShapeToolBar;     // "ToolBar"
extern char const* const nuvelShapeScrollOver;  // "ScrollOver"
extern char const* const nuvelShapeBorderOver;  // "BorderOver"
extern char const* const nuvelShapeScrollMini;  // "ScrollMini"
extern char const* const nuvelShapeSmall;       // "ScrollMini"
extern char const* const nuvelShapeScrollMidi;  // "ScrollMidi"
extern char const* const nuvelShapeMiddle;      // "ScrollMidi"
extern char const* const nuvelIconMenu;         // "IconMenu"

// Each of red, green, blue and alpha is (a + b) / 2, truncated.
QColor AverageColor(QColor a, QColor b);

class NuvelStyle : public NuvelOldStyle
{
    Q_OBJECT
public:
    NuvelStyle();
    ~NuvelStyle() override;

    // The base style's polish, then in every group AlternateBase := Base
    // darker by 110 and Shadow := black.
    void polish(QPalette& palette) override;
    using NuvelOldStyle::polish;
    // The light standard palette, built anew from the application's
    // current palette on every call.
    QPalette standardPalette() const override;

    bool getPixmap(char const* name, QPixmap& out) const override;

    ExtendedPalette const& extendedPalette() const { return m_extended; }
    // Replaces the extended palette whole; nothing is repainted.
    void setExtendedPalette(ExtendedPalette const& palette);

    // The light skin's colour of `id` (1..56), RGBA; invalid for other ids.
    static QColor defaultColor(Skin::ColorId id);

private:
    ExtendedPalette m_extended;
};

class DarkStyle : public NuvelStyle
{
    Q_OBJECT
public:
    DarkStyle();
    ~DarkStyle() override;

    QPalette standardPalette() const override { return m_palette; }

    // prefix() + "Standard.palette" read over the current palette. False,
    // palette unchanged, when the file does not open or is no palette.
    bool loadStdPalette();
    // prefix() + "Extended.palette" read over the current extended colours.
    // False when the file does not open; a document that is no palette
    // throws std::runtime_error.
    bool loadExtPalette();

private:
    QPalette m_palette;
};

} // namespace Style
} // namespace Nuvel
