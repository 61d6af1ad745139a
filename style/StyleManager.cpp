/*
 * Turns skin names into styles, resolves skin file names and installs a style for the whole
 * application. File names are resolved against the "ResourcePath" property of the installed style,
 * so realName gives a new answer once applyStyle has run.
 */
#include "style/StyleManager.h"

#include "style/LoadableStyle.h"
#include "style/NuvelStyle.h"

#include <QApplication>
#include <QPixmapCache>
#include <QVariant>

#include <exception>

namespace Nuvel {
namespace Style {

QStringList StyleManager::styleNames()
{
    return QStringList{QStringLiteral("NuvelStyle"), QStringLiteral("DarkStyle")} + LoadableStyle::styleNames() +
           ZipStyle::styleNames();
}

QStyle* StyleManager::createStyle(QString const& name)
{
    try {
        if (name == QLatin1String("NuvelStyle"))
            return new NuvelStyle;
        if (name == QLatin1String("DarkStyle"))
            return new DarkStyle;
        if (name == QLatin1String("NuvelOldStyle"))
            return new NuvelOldStyle;
        // A null result means the name is not of this kind and the next kind is tried. An
        // exception ends the search at once: the zip skins are not asked after a folder skin has
        // thrown.
        if (QStyle* style = LoadableStyle::create(name))
            return style;
        if (QStyle* style = ZipStyle::create(name))
            return style;
    } catch (std::exception const& e) {
        qWarning("skin \"%s\": %s; the default skin is used", qPrintable(name), e.what());
    }
    return new NuvelStyle;
}

bool StyleManager::isAbsoluteName(QString const& name)
{
    if (name.isEmpty())
        return true;
    QChar const first = name.at(0);
    if (first == QLatin1Char('\\') || first == QLatin1Char('/') || first == QLatin1Char(':') ||
        first == QLatin1Char('$'))
        return true;
    // The length is tested first because a one-character name has no second character. "C:/x" is
    // absolute by this test, "ab" is relative.
    return name.size() > 1 && name.at(1) == QLatin1Char(':');
}

QString StyleManager::realName(QString const& name)
{
    if (isAbsoluteName(name))
        return name;
    QStyle const* style = QApplication::style();
    QString const prefix = style ? style->property("ResourcePath").toString() : QString();
    return prefix + name;
}

void StyleManager::applyStyle(QStyle* style)
{
    QApplication::setDesktopSettingsAware(false);
    // Qt 5 polishes only the palette it builds itself, never one set by
    // the program: polish here, as installing a style always did, so that
    // AlternateBase and Shadow follow the style's rule.
    QPalette palette = style->standardPalette();
    // Polishing changes the palette in place, so it must come before setPalette copies it.
    style->polish(palette);
    QApplication::setPalette(palette);
    QPixmapCache::clear();
    QApplication::setStyle(style);
}

} // namespace Style
} // namespace Nuvel
