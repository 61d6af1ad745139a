/*
 * Finds the user's skins in the "Styles" folder and builds a style from a subfolder or a zip
 * archive. Both constructors check the name against the listing, set the "ResourcePath" property
 * and then load the two palettes, which are looked up under prefix(). The zip skin also mounts its
 * archive before it loads anything. The create functions turn a constructor's exception into a
 * logged null.
 */
#include "style/LoadableStyle.h"

#include "style/SkinFiles.h"
#include "style/XmlPaletteReader.h"
#include "style/ZipEngine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QVariant>

#include <stdexcept>

namespace Nuvel {
namespace Style {

namespace {

QString stylesFolder() { return LoadableStyle::ResourcePath() + QStringLiteral("/Styles"); }

// Reads the standard palette file under `root` over `palette`.
bool readStandard(QString const& root, QPalette& palette)
{
    QFile file;
    if (!openSkinFile(file, root + QStringLiteral("Standard.palette")))
        return false;
    try {
        XmlPaletteReader reader(&file);
        // The assignment happens after the whole file has been read, so an exception from the
        // reader leaves the caller's palette as it was.
        palette = reader.readStdPalette(palette);
        return true;
    } catch (std::exception const& e) {
        qWarning("skin palette %s: %s", qPrintable(root), e.what());
        return false;
    }
}

bool readExtended(QString const& root, NuvelStyle& style)
{
    QFile file;
    if (!openSkinFile(file, root + QStringLiteral("Extended.palette")))
        return false;
    try {
        XmlPaletteReader reader(&file);
        // Reading starts from the colours the style already has, and the result is set in one step
        // once the reader has returned without throwing.
        style.setExtendedPalette(reader.readExtPalette(style.extendedPalette()));
        return true;
    } catch (std::exception const& e) {
        qWarning("skin palette %s: %s", qPrintable(root), e.what());
        return false;
    }
}

} // namespace

QString LoadableStyle::ResourcePath()
{
    QSettings const settings(QSettings::UserScope, QCoreApplication::organizationName(),
                             QCoreApplication::applicationName());
    QString path = settings.value(QStringLiteral("ResourcePath")).toString();
    if (path.isEmpty())
        path = QCoreApplication::applicationDirPath();
    // Callers append "/Styles", so one closing separator is dropped: "/opt/skins/" becomes
    // "/opt/skins". A bare "/" becomes empty, which still yields "/Styles".
    if (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

QStringList LoadableStyle::styleNames()
{
    QDir const dir(stylesFolder());
    if (!dir.exists())
        return QStringList();
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

LoadableStyle* LoadableStyle::create(QString const& name)
{
    try {
        // If the constructor throws, the language frees the memory of the new object, so nothing
        // leaks. Otherwise the caller receives the pointer to a finished skin.
        return new LoadableStyle(name);
    } catch (std::exception const& e) {
        qInfo("folder skin \"%s\": %s", qPrintable(name), e.what());
        return nullptr;
    }
}

LoadableStyle::LoadableStyle(QString const& name)
    : m_palette(QApplication::palette())
{
    setObjectName(name);
    // The comparison is case-sensitive, though the listing is sorted without regard to case:
    // "dark" does not find a folder named "Dark".
    if (!styleNames().contains(name))
        throw std::runtime_error("Style entry not present!");
    setProperty("ResourcePath", stylesFolder() + QLatin1Char('/') + name + QLatin1Char('/'));
    // m_palette began as the application palette, over which the file is read. When that fails,
    // the base class supplies the palette; the qualified call matters, because this class's own
    // standardPalette() would just return m_palette again.
    if (!loadStdPalette())
        m_palette = NuvelStyle::standardPalette();
    // The result is ignored because a skin may lack this file; it then keeps the default extended
    // colours.
    loadExtPalette();
}

LoadableStyle::~LoadableStyle() = default;

bool LoadableStyle::loadStdPalette() { return readStandard(prefix(), m_palette); }

bool LoadableStyle::loadExtPalette() { return readExtended(prefix(), *this); }

QStringList ZipStyle::styleNames()
{
    QDir const dir(stylesFolder());
    if (!dir.exists())
        return QStringList();
    QStringList names;
    // QDir matches name filters without regard to case, so "Dark.ZIP" is listed too and appears as
    // "Dark".
    for (QString const& file : dir.entryList(QStringList() << QStringLiteral("*.zip"), QDir::Files,
                                             QDir::Name | QDir::IgnoreCase)) {
        if (file.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
            names << file.left(file.size() - 4);
        else
            names << file;
    }
    return names;
}

ZipStyle* ZipStyle::create(QString const& name)
{
    try {
        return new ZipStyle(name);
    } catch (std::exception const& e) {
        qWarning("zip skin \"%s\": %s", qPrintable(name), e.what());
        return nullptr;
    }
}

ZipStyle::ZipStyle(QString const& name)
    : m_palette(QApplication::palette())
{
    setObjectName(name);
    if (!styleNames().contains(name))
        throw std::runtime_error("Style entry not present!");
    // The archive's file name in the folder may end in any letter case.
    QDir const dir(stylesFolder());
    // The ending may differ in case but the name before it must match exactly. For "Dark", the
    // entry "Dark.ZIP" is taken, while "dark.zip" passes the first test and fails the second.
    QString file = name + QStringLiteral(".zip");
    for (QString const& entry : dir.entryList(QDir::Files))
        if (entry.compare(file, Qt::CaseInsensitive) == 0 && entry.left(entry.size() - 4) == name)
            file = entry;
    // The archive must be mounted before the palettes are loaded, since their "$/" names resolve
    // through it. Errors from opening it leave the constructor as exceptions.
    m_handler.reset(new ZipEngineHandler(stylesFolder() + QLatin1Char('/') + file));
    setProperty("ResourcePath", QStringLiteral("$/"));
    if (!loadStdPalette())
        m_palette = NuvelStyle::standardPalette();
    loadExtPalette();
}

// The destructor has to be defined where ZipEngineHandler is a complete type, because the header
// merely declares that class and the unique_ptr must delete it.
ZipStyle::~ZipStyle() { m_handler.reset(); }

bool ZipStyle::loadStdPalette() { return readStandard(prefix(), m_palette); }

bool ZipStyle::loadExtPalette() { return readExtended(prefix(), *this); }

} // namespace Style
} // namespace Nuvel
