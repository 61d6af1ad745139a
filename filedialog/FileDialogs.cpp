#include "filedialog/FileDialogs.h"

#include "document/fileformat/FileDialogHooks.h"
#include "document/fileformat/FileFormatManager.h"
#include "filedialog/LoadFileDialog.h"
#include "filedialog/NuvelFileDialog.h"
#include "filedialog/SaveFileDialog.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSettings>

#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

FileDialogSettings& installedSettings()
{
    static FileDialogSettings settings;
    return settings;
}

} // namespace

namespace {

QPointer<NuvelFileDialog>& sharedDialog()
{
    static QPointer<NuvelFileDialog> shared;
    return shared;
}

} // namespace

NuvelFileDialog* GetFileDialog(QWidget* parent)
{
    // It lives as a child of the first parent; the guard notices when that
    // parent took it along. Without a parent it goes when the application
    // quits: its model's listing thread must not outlive the program.
    QPointer<NuvelFileDialog>& shared = sharedDialog();
    if (!shared) {
        shared = new NuvelFileDialog(parent, QString(), QString());
        if (!parent && QCoreApplication::instance())
            QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, shared.data(),
                             &QObject::deleteLater);
    }
    return shared.data();
}

void ReleaseFileDialog()
{
    QPointer<NuvelFileDialog>& shared = sharedDialog();
    if (shared && !shared->parent())
        delete shared.data();
}

bool UseSystemFileDialog()
{
    QSettings settings(QSettings::UserScope, installedSettings().company, QString());
    return settings.value(QStringLiteral("SystemFileDialog"), false).toBool();
}

const FileDialogSettings& InstalledFileDialogSettings() { return installedSettings(); }

void InstallFileDialogs(const FileDialogSettings& settings)
{
    installedSettings() = settings;
    FileDialogHooks hooks;
    hooks.open = [](QWidget* parent, const FileFormatManager* manager, const QString& path, bool single,
                    QStringList& paths) {
        std::unique_ptr<LoadFileDialog> dialog(new LoadFileDialog(parent, manager, path, single));
        const bool chosen = dialog->exec();
        paths = chosen ? dialog->paths : QStringList();
        return chosen;
    };
    hooks.save = [](QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                    const QString& folder, const QString& fileName, const PixelPlane& plane,
                    const shared_ptr<MetaData>& metadata, const snapshots_t* snapshots) {
        std::unique_ptr<SaveFileDialog> dialog(
            snapshots ? new SaveFileDialog(parent, manager, format, folder, fileName, *snapshots, plane)
                      : new SaveFileDialog(parent, manager, format, folder, fileName, plane, metadata));
        return dialog->exec() ? dialog->options : SaveOptionsPtr();
    };
    SetFileDialogHooks(hooks);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
