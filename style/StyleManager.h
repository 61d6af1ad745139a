#pragma once
// The one entry point through which the program makes and installs skins.
// No state: every operation is static. GUI thread only.

#include <QString>
#include <QStringList>

class QStyle;

namespace Nuvel {
namespace Style {

class StyleManager
{
public:
    // The skins the user can choose: "NuvelStyle", "DarkStyle", then the
    // folder skins and the zip skins of the "Styles" folder (duplicates
    // kept). "NuvelOldStyle" can be created but is not listed.
    static QStringList styleNames();
    // A new style for the skin name (owned by the caller until installed),
    // never none: "NuvelStyle", "DarkStyle" and "NuvelOldStyle" by their
    // exact names; any other name is tried as a folder skin, then as a zip
    // skin; an unknown name, and a skin that fails to build, gives the
    // default NuvelStyle (the failure is logged).
    static QStyle* createStyle(QString const& name);
    // Installs `style`: desktop colours and fonts ignored, the application
    // palette set to the style's standard palette polished by the style,
    // the pixmap cache cleared (it holds the previous skin's images under
    // their bare names), then the style made the application's; the
    // application owns it and deletes the previous one.
    static void applyStyle(QStyle* style);
    // The file name under which a skin file is found: `name` unchanged
    // when it is absolute (isAbsoluteName), else the application style's
    // "ResourcePath" followed by `name` (no prefix without the property).
    static QString realName(QString const& name);
    // Empty, or beginning with '\', '/', ':' or '$', or with ':' as its
    // second character: a path, a resource or an archive entry already.
    static bool isAbsoluteName(QString const& name);
};

} // namespace Style
} // namespace Nuvel
