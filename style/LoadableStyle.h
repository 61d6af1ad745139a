#pragma once
// Skins the user installs in the folder "Styles" of the resource folder:
// a subfolder (LoadableStyle) or a ".zip" archive (ZipStyle), each named
// after the skin. Both are the application style with their own skin root
// ("ResourcePath") and their own palettes; all drawing is NuvelStyle's.
// A skin holds "Standard.palette", "Extended.palette" and its images, none
// required for a folder skin; a zip skin must hold "Standard.palette".
//
// The resource folder is the user setting "ResourcePath" (QSettings of the
// application's organisation and name) when it is a non-empty string,
// else the folder of the executable. GUI thread only.

#include "style/NuvelStyle.h"

#include <QPalette>
#include <QString>
#include <QStringList>

#include <memory>

namespace Nuvel {
namespace Style {

class ZipEngineHandler;

class LoadableStyle : public NuvelStyle
{
    Q_OBJECT
public:
    // Throws std::runtime_error "Style entry not present!" when no
    // subfolder of the "Styles" folder has exactly this name.
    explicit LoadableStyle(QString const& name);
    ~LoadableStyle() override;

    QPalette standardPalette() const override { return m_palette; }

    // The resource folder, without one trailing '/' or '\'.
    static QString ResourcePath();
    // The subfolders of ResourcePath() + "/Styles", by name ignoring case;
    // empty when the folder does not exist.
    static QStringList styleNames();
    // A new skin, or null when its constructor throws (logged).
    static LoadableStyle* create(QString const& name);

    // prefix() + "Standard.palette" over the current palette; false,
    // palette unchanged, when the file is missing or no palette.
    bool loadStdPalette();
    // prefix() + "Extended.palette" over the default colours; false when
    // missing or no palette.
    bool loadExtPalette();

private:
    QPalette m_palette;
};

class ZipStyle : public NuvelStyle
{
    Q_OBJECT
public:
    // Throws std::runtime_error "Style entry not present!" when no archive
    // of that name is listed, and the archive's own errors ("Not open zip
    // file!", "Wrong password!").
    explicit ZipStyle(QString const& name);
    // Unmounts the archive first: "$" names stop resolving.
    ~ZipStyle() override;

    QPalette standardPalette() const override { return m_palette; }

    // The files "*.zip" (any letter case) of ResourcePath() + "/Styles",
    // without the ending; empty when the folder does not exist.
    static QStringList styleNames();
    // A new skin, or null when its constructor throws (logged).
    static ZipStyle* create(QString const& name);

    bool loadStdPalette();
    bool loadExtPalette();

private:
    QPalette m_palette;
    std::unique_ptr<ZipEngineHandler> m_handler;
};

} // namespace Style
} // namespace Nuvel
