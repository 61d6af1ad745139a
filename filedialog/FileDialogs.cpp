/*
 * Runs the open and save dialogs and connects them to the format manager. GetOpenFileName() and
 * GetSaveFileName() both go through runOwnDialog(), which reads the user setting on each call and
 * then shows either the system's dialog or the shared one. The shared dialog carries its
 * properties from one use to the next, so each run sets what it needs and clears the caption,
 * suffix and name rule afterwards. InstallFileDialogs() stores the settings these functions
 * consult and registers hooks that build a fresh load or save dialog for each request.
 */
#include "filedialog/FileDialogs.h"

#include "document/fileformat/FileDialogHooks.h"
#include "document/fileformat/FileFormatManager.h"
#include "filedialog/LoadFileDialog.h"
#include "filedialog/NuvelFileDialog.h"
#include "filedialog/SaveFileDialog.h"
#include "gui/GuiUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QToolButton>

#include <functional>
#include <memory>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Created on first use, so the default settings apply until InstallFileDialogs() is called. A
// later install assigns into the same object, which keeps references from
// InstalledFileDialogSettings() valid but changes what they show.
FileDialogSettings& installedSettings()
{
    static FileDialogSettings settings;
    return settings;
}

} // namespace

namespace {

// A QPointer turns null when its object is destroyed, so deleting the dialog needs no reset here
// and the next GetFileDialog() makes another.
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
    // A dialog with a parent is left alone, since the parent owns and deletes it.
    if (shared && !shared->parent())
        delete shared.data();
}

void ReleaseFileDialogOf(QWidget* window)
{
    QPointer<NuvelFileDialog>& shared = sharedDialog();
    if (shared && window && window->isAncestorOf(shared.data()))
        delete shared.data();
}

bool UseSystemFileDialog()
{
    // The empty application name selects the settings of the whole organisation. They are read
    // anew on each call, so a changed choice counts from the next dialog on.
    QSettings settings(QSettings::UserScope, installedSettings().company, QString());
    return settings.value(QStringLiteral("SystemFileDialog"), false).toBool();
}

const FileDialogSettings& InstalledFileDialogSettings() { return installedSettings(); }

namespace {

// Where a dialog for `start` opens: the folder and the name to propose.
void startOf(const QString& start, QString& folder, QString& name)
{
    folder = DocumentsFolder();
    name.clear();
    if (start.isEmpty() || start.startsWith(QLatin1Char(':')))
        return;
    const QFileInfo info(start);
    if (info.isDir()) {
        folder = info.absoluteFilePath();
        return;
    }
    if (!QFileInfo(info.absolutePath()).isDir())
        return;
    folder = info.absolutePath();
    name = info.fileName();
}

QString runOwnDialog(QWidget* parent, const QString& caption, const QString& start, const QStringList& filters,
                     bool save, const QString& defaultSuffix,
                     const std::function<QString(const QString&)>& nameOf = std::function<QString(const QString&)>())
{
    QString folder;
    QString name;
    startOf(start, folder, name);
    if (UseSystemFileDialog()) {
        QString at = name.isEmpty() ? folder : QDir(folder).filePath(name);
        const QString filter = filters.join(QStringLiteral(";;"));
        // With a rule for the name written, the system's dialog asks
        // nothing: the file the rule makes is asked about here.
        const bool ruled = save && nameOf;
        for (;;) {
            QString chosen = save ? QFileDialog::getSaveFileName(parent, caption, at, filter, nullptr,
                                                                 ruled ? QFileDialog::DontConfirmOverwrite
                                                                       : QFileDialog::Options())
                                  : QFileDialog::getOpenFileName(parent, caption, at, filter);
            // Completes the name before the rule and the existence test see it: "edge" with the
            // suffix "direction" becomes "edge.direction", while "edge.v2" already has a suffix
            // and stays. A cancelled dialog gives an empty text, which must not gain a suffix here
            // or be made absolute below.
            if (save && !chosen.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
                chosen += QLatin1Char('.') + defaultSuffix;
            if (chosen.isEmpty())
                return chosen;
            chosen = QFileInfo(chosen).absoluteFilePath();
            if (!ruled)
                return chosen;
            // The rule comes before the existence test, so that the question names the file that
            // will be written.
            chosen = nameOf(chosen);
            const FileDialogSettings& settings = InstalledFileDialogSettings();
            const bool confirm = settings.confirmOverwrite ? settings.confirmOverwrite() : true;
            if (!confirm || !QFileInfo::exists(chosen) ||
                QMessageBox::warning(parent, caption,
                                     QCoreApplication::translate("FileFormat",
                                                                 "%1 already exists.\nDo you want to replace it?")
                                         .arg(QFileInfo(chosen).fileName()),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes)
                return chosen;
            // After a No the dialog opens again at the refused name. That name has already been
            // through the rule, so nameOf meets its own result if the user accepts the proposal.
            at = chosen;
        }
    }
    NuvelFileDialog* dialog = GetFileDialog(parent);
    GUI::fixWindowIcon(dialog);
    dialog->OnAttention(0);
    dialog->setCaption(caption);
    if (QToolButton* options = dialog->buttonOptions())
        options->hide();
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (save) {
        const FileDialogSettings& settings = InstalledFileDialogSettings();
        dialog->setConfirmOverwrite(settings.confirmOverwrite ? settings.confirmOverwrite() : true);
    }
    // Set for open dialogs too, with empty values, because a previous save may have used the same
    // dialog.
    dialog->setDefaultSuffix(save ? defaultSuffix : QString());
    dialog->setSaveNameRule(save ? nameOf : NuvelFileDialog::SaveNameRule());
    dialog->setNameFilters(filters);
    // The folder is set before the name, which is given without a path.
    dialog->setDirectory(folder);
    if (name.isEmpty())
        dialog->clearFileName();
    else
        dialog->selectFile(name);
    // Blocks until the user closes the dialog. The clean-up that follows comes before the result
    // is examined, so a cancelled run leaves no caption, suffix or rule behind either.
    const int result = dialog->exec();
    // Cancels a thumbnail load in progress and pauses the icon worker while the dialog is hidden;
    // the provider's OnGetPaths() switches it on again.
    dialog->IconProvider().SetEnableJobContext(false);
    dialog->setCaption(QString());
    dialog->setDefaultSuffix(QString());
    dialog->setSaveNameRule(NuvelFileDialog::SaveNameRule());
    if (result != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty() || chosen.first().isEmpty())
        return QString();
    const QString path = QFileInfo(chosen.first()).absoluteFilePath();
    return save && nameOf ? nameOf(path) : path;
}

} // namespace

QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QStringList& filters)
{
    return runOwnDialog(parent, caption, start, filters, false, QString());
}

QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QStringList& filters,
                        const QString& defaultSuffix, const std::function<QString(const QString&)>& nameOf)
{
    return runOwnDialog(parent, caption, start, filters, true, defaultSuffix, nameOf);
}

void InstallFileDialogs(const FileDialogSettings& settings)
{
    installedSettings() = settings;
    FileDialogHooks hooks;
    hooks.open = [](QWidget* parent, const FileFormatManager* manager, const QString& path, bool single,
                    QStringList& paths) {
        std::unique_ptr<LoadFileDialog> dialog(new LoadFileDialog(parent, manager, path, single));
        const bool chosen = dialog->exec();
        // Cancelling empties the caller's list, so paths from before the call do not pass for a
        // choice.
        paths = chosen ? dialog->paths : QStringList();
        return chosen;
    };
    hooks.save = [](QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                    const QString& folder, const QString& fileName, const PixelPlane& plane,
                    const shared_ptr<MetaData>& metadata, const snapshots_t* snapshots) {
        // Snapshots select a different constructor, and that one is not given the metadata.
        std::unique_ptr<SaveFileDialog> dialog(
            snapshots ? new SaveFileDialog(parent, manager, format, folder, fileName, *snapshots, plane)
                      : new SaveFileDialog(parent, manager, format, folder, fileName, plane, metadata));
        // An empty pointer tells the caller that the user cancelled.
        return dialog->exec() ? dialog->options : SaveOptionsPtr();
    };
    SetFileDialogHooks(hooks);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
