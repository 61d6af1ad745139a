#include "base/SettingsGuard.h"

#include "base/RegularFile.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace Nuvel {

namespace {
// For the rest of the process, and removed with its contents when the
// process ends: a run leaves no settings folder in the temporary folder.
std::unique_ptr<QTemporaryDir> g_private;
} // namespace

QStringList guardUserSettings(QStringList const& organizations)
{
    QString const config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QStringList refused;
    if (config.isEmpty())
        return refused;
    for (QString const& org : organizations) {
        if (org.isEmpty())
            continue;
        QStringList candidates{config + QLatin1Char('/') + org + QStringLiteral(".conf")};
        QDir const folder(config + QLatin1Char('/') + org);
        for (QString const& name :
             folder.entryList(QStringList{QStringLiteral("*.conf")}, QDir::AllEntries | QDir::System | QDir::Hidden |
                                                                          QDir::NoDotAndDotDot))
            candidates << folder.filePath(name);
        for (QString const& path : candidates)
            if (!isAbsentOrPlainFile(path))
                refused << path;
    }
    if (refused.isEmpty())
        return refused;
    if (!g_private)
        g_private = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/nuvel-settings-XXXXXX"));
    for (QString const& path : refused)
        qWarning("settings file %s is not a regular file (a link, pipe or device stands there): it is neither read "
                 "nor written, and the settings of this run are not kept",
                 qPrintable(path));
    // Without a private folder, a folder that can never exist (below a
    // device): the settings are then neither read nor kept.
    QString const folder = g_private->isValid() ? g_private->path() : QStringLiteral("/dev/null/nuvel-settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    return refused;
}

QString guardedSettingsFolder() { return g_private && g_private->isValid() ? g_private->path() : QString(); }

void removeGuardedSettingsFolder() { g_private.reset(); }

} // namespace Nuvel
