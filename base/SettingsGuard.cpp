#include "base/SettingsGuard.h"

#include "base/RegularFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace Nuvel {

namespace {
// For the rest of the process, and removed with its contents when the
// process ends: a run leaves no settings folder in the temporary folder.
std::unique_ptr<QTemporaryDir> g_private;

// Why the settings file `path` (refused: not absent, not a plain file)
// cannot be used, in the words of the system: what stands at its name, or
// why its folder cannot be made there (a file where a folder of the path
// should be: "Not a directory").
QByteArray settingsFileProblem(QString const& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? QByteArrayLiteral("is not a regular file (a folder stands there)")
                                   : QByteArrayLiteral("is not a regular file (a link, pipe or device stands there)");
    int const error = errno;
    if (error == ENOTDIR) {
        // The nearest part of the path that is there: a file, not a folder.
        QString part = path;
        bool found = false;
        do {
            QString const up = QFileInfo(part).path();
            if (up == part)
                break;
            part = up;
            found = ::lstat(QFile::encodeName(part).constData(), &st) == 0;
        } while (!found);
        if (found && !S_ISDIR(st.st_mode))
            return QByteArray("cannot be made: its folder cannot be made, ")
                .append(QFile::encodeName(part))
                .append(" is a file, not a folder (")
                .append(std::strerror(error))
                .append(')');
    }
    return QByteArray("cannot be used (").append(std::strerror(error)).append(')');
}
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
        qWarning("settings file %s %s: it is neither read nor written, and the settings of this run are not kept",
                 qPrintable(path), settingsFileProblem(path).constData());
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
