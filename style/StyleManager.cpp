#include "style/StyleManager.h"

#include "style/NuvelStyle.h"

#include <QApplication>
#include <QPixmapCache>

namespace Nuvel {
namespace Style {

QStyle* StyleManager::createStyle(QString const& name)
{
    try {
        if (name == QLatin1String("NuvelStyle"))
            return new NuvelStyle;
        if (name == QLatin1String("DarkStyle"))
            return new DarkStyle;
        if (name == QLatin1String("NuvelOldStyle"))
            return new NuvelOldStyle;
    } catch (...) {
        // A damaged skin ends in the default one, silently.
    }
    return new NuvelStyle;
}

void StyleManager::applyStyle(QStyle* style)
{
    QApplication::setDesktopSettingsAware(false);
    // Qt 5 polishes only the palette it builds itself, never one set by
    // the program: polish here, as installing a style always did, so that
    // AlternateBase and Shadow follow the style's rule.
    QPalette palette = style->standardPalette();
    style->polish(palette);
    QApplication::setPalette(palette);
    QPixmapCache::clear();
    QApplication::setStyle(style);
}

} // namespace Style
} // namespace Nuvel
