#pragma once
// The one entry point through which the program makes and installs skins.
// No state: every operation is static. GUI thread only.

#include <QString>

class QStyle;

namespace Nuvel {
namespace Style {

class StyleManager
{
public:
    // A new style for the skin name (owned by the caller until installed),
    // never none: "NuvelStyle", "DarkStyle" and "NuvelOldStyle" by their
    // exact names; any other name, and a skin that fails to build, gives
    // the default NuvelStyle.
    static QStyle* createStyle(QString const& name);
    // Installs `style`: desktop colours and fonts ignored, the application
    // palette set to the style's standard palette polished by the style,
    // the pixmap cache cleared (it holds the previous skin's images under
    // their bare names), then the style made the application's; the
    // application owns it and deletes the previous one.
    static void applyStyle(QStyle* style);
};

} // namespace Style
} // namespace Nuvel
