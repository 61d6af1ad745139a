#include "style/fuzz/ZipSkinFuzzBody.h"

#include "style/LoadableStyle.h"
#include "style/NuvelStyle.h"
#include "style/StyleManager.h"
#include "style/ZipEngine.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPixmapCache>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <unzip.h>

#include <memory>
#include <stdexcept>

namespace Nuvel {
namespace Style {
namespace Fuzz {

namespace {

// The entry names of the archive as minizip lists them (at most 32, each
// at most 255 bytes: longer ones cannot be looked up by name).
QStringList entryNames(QString const& path)
{
    QStringList names;
    unzFile zip = unzOpen64(QFile::encodeName(path).constData());
    if (!zip)
        return names;
    int rc = unzGoToFirstFile(zip);
    while (rc == UNZ_OK && names.size() < 32) {
        char name[256];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.size_filename < sizeof name - 1) {
            name[info.size_filename] = '\0';
            names << QFile::decodeName(name);
        }
        rc = unzGoToNextFile(zip);
    }
    unzClose(zip);
    return names;
}

void readAll(QString const& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return;
    char buffer[4096];
    while (file.read(buffer, sizeof buffer) > 0) {
    }
    file.seek(0);
    (void)file.readAll();
}

} // namespace

void runZipSkin(QString const& folder, std::uint8_t const* data, std::size_t size)
{
    if (size < 1 || size > (4u << 20))
        return;
    QString const styles = folder + QStringLiteral("/Styles");
    QDir().mkpath(styles);
    QString const archive = styles + QStringLiteral("/Fuzz.zip");
    {
        QFile out(archive);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        out.write(reinterpret_cast<char const*>(data + 1), qint64(size - 1));
    }

    // The engine itself, with or without a password.
    QString spec = archive;
    if (data[0] & 1)
        spec += QStringLiteral("|corvanta");
    try {
        ZipEngineHandler handler(spec);
        for (QString const& name : entryNames(archive))
            readAll(QStringLiteral("$/") + name);
        readAll(QStringLiteral("$/Standard.palette"));
        readAll(QStringLiteral("$/skin/checkbox-normal.png"));
    } catch (std::runtime_error const&) {
        // Not a skin: the loader logs and falls back.
    }

    // The skin loader, as the application installs a skin. Skin images
    // are cached by bare name: each input starts afresh.
    QPixmapCache::clear();
    QSettings settings(QSettings::UserScope, QCoreApplication::organizationName(),
                       QCoreApplication::applicationName());
    QVariant const saved = settings.value(QStringLiteral("ResourcePath"));
    settings.setValue(QStringLiteral("ResourcePath"), folder);
    settings.sync();
    {
        std::unique_ptr<QStyle> style(StyleManager::createStyle(QStringLiteral("Fuzz")));
        if (auto* skin = qobject_cast<NuvelStyle*>(style.get())) {
            QPixmap image;
            for (char const* name : {"skin/checkbox-normal.png", "skin/radiobutton-normal.png", "skin/mini/a.png"})
                skin->getPixmap(name, image);
            (void)skin->standardPalette();
        }
    }
    if (saved.isValid())
        settings.setValue(QStringLiteral("ResourcePath"), saved);
    else
        settings.remove(QStringLiteral("ResourcePath"));
    settings.sync();
}

} // namespace Fuzz
} // namespace Style
} // namespace Nuvel
