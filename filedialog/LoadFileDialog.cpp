/*
 * Asks the user for one or several files to open, with the program's own dialog or the system's,
 * as settled once in the constructor. The constructor also works out the start folder, the
 * proposed file name and the name filters. exec() passes these to the dialog in use and, when it
 * returns true, has left absolute paths in `paths`. Whether `dialog` is set decides which of the
 * two ways exec() takes.
 */
#include "filedialog/LoadFileDialog.h"

#include "document/fileformat/FileFormatManager.h"
#include "filedialog/FileDialogs.h"
#include "filedialog/NuvelFileDialog.h"
#include "gui/GuiUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QToolButton>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// An installed documentsFolder callback goes before the platform's own location. If the folder
// from either source is empty or does not exist, the home folder is used.
QString DocumentsFolder()
{
    const FileDialogSettings& settings = InstalledFileDialogSettings();
    const QString folder = settings.documentsFolder ? settings.documentsFolder()
                                                    : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

namespace {

QString documentsFolder() { return DocumentsFolder(); }

// A folder of the file system: Qt's resources (":/...") are not one.
bool IsFolderOnDisk(const QString& folder)
{
    // QDir also finds folders inside Qt's resources, so exists() alone would accept them.
    return !folder.startsWith(QLatin1Char(':')) && QDir(folder).exists();
}

} // namespace

// For "TIFF (*.tif *.tiff)" and "PNG (*.png)" the result is "Image types (*.tif *.tiff *.png)",
// then both texts unchanged, then "All files (*)".
QStringList LoadFileDialog::NameFilters(const FileFormatManager& manager)
{
    QStringList entries;
    QString patterns;
    for (const FileFormatBase* format : manager.Formats()) {
        const QString text = QString::fromLatin1(format->SupportedExtensions());
        const int open = text.indexOf(QLatin1Char('('));
        // A text without an opening parenthesis has no patterns to offer and gets no entry.
        if (open < 0)
            continue;
        entries << text;
        const int close = text.indexOf(QLatin1Char(')'), open + 1);
        // A length of -1 lets mid() run to the end, so a text without a closing parenthesis still
        // yields its patterns.
        const QString part = text.mid(open + 1, close < 0 ? -1 : close - open - 1);
        if (!patterns.isEmpty())
            patterns += QLatin1Char(' ');
        patterns += part;
    }
    QStringList filters;
    // With a single format the combined entry would only repeat that format's own.
    if (manager.Formats().size() >= 2)
        filters << QCoreApplication::translate("FileFormat", "Image types") + QStringLiteral(" (") + patterns
                + QLatin1Char(')');
    filters << entries;
    filters << QStringLiteral("All files (*)");
    return filters;
}

LoadFileDialog::LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& path,
                               bool singleFile)
    : QObject(nullptr), parentWidget(parent), manager(manager), singleFile(singleFile)
{
    useSystemDialog = UseSystemFileDialog();
    if (!useSystemDialog) {
        dialog = GetFileDialog(parent);
        GUI::fixWindowIcon(dialog);
    }

    if (path.isEmpty()) {
        directory = documentsFolder();
    } else {
        const QFileInfo info(path);
        directory = info.absolutePath();
        // The system dialog takes folder and file as one path, the own dialog takes them apart:
        // "/data/scans/a.tif" stays whole for the first and becomes "/data/scans" and "a.tif" for
        // the second. If the folder is not on disk, the file name is dropped along with it.
        if (path.startsWith(QLatin1Char(':')) || !IsFolderOnDisk(directory))
            directory = documentsFolder();
        else if (useSystemDialog)
            directory = info.absoluteFilePath();
        else
            fileName = info.fileName();
    }

    if (manager)
        nameFilters = NameFilters(*manager);
    // The static QFileDialog functions want one string with ";;" between the filters, while the
    // own dialog takes the list.
    filterText = nameFilters.join(QStringLiteral(";;"));
    if (dialog)
        connect(dialog, &QDialog::finished, this, &LoadFileDialog::OnFinished);
}

bool LoadFileDialog::exec()
{
    // The own dialog may still hold the state of an earlier use, so mode, folder, filters and file
    // name are set again on each call.
    if (dialog) {
        dialog->OnAttention(0);
        dialog->setCaption(QString());
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        if (QToolButton* options = dialog->buttonOptions()) {
            options->hide();
            options->setText(QCoreApplication::translate("FileFormat", "Show Options"));
        }
        // Set before the file is selected, because `fileName` has no folder of its own and refers
        // to this one.
        dialog->setDirectory(directory);
        dialog->setNameFilters(nameFilters);
        // Nothing to propose: no name from the dialog's last use either.
        if (fileName.isEmpty())
            dialog->clearFileName();
        else
            dialog->selectFile(fileName);
        dialog->setFileMode(singleFile ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
        if (dialog->exec() != QDialog::Accepted)
            return false;
        paths = dialog->selectedFiles();
        // A list with one empty name is not a choice; in single-file mode it is handled like a
        // cancelled dialog.
        if (singleFile && (paths.isEmpty() || paths.first().isEmpty())) {
            paths.clear();
            return false;
        }
        if (paths.isEmpty())
            return false;
    } else if (singleFile) {
        const QString chosen = QFileDialog::getOpenFileName(parentWidget,
            QCoreApplication::translate("FileFormat", "Select file to open"), directory, filterText, nullptr);
        paths.clear();
        if (chosen.isEmpty())
            return false;
        paths << chosen;
    } else {
        paths = QFileDialog::getOpenFileNames(parentWidget,
            QCoreApplication::translate("FileFormat", "Select one or more files to open"), directory,
            filterText);
        if (paths.isEmpty())
            return false;
    }
    // Absolute paths stay right even if the working directory changes later.
    for (QString& p : paths)
        p = QFileInfo(p).absoluteFilePath();
    return true;
}

// QDialog::finished is emitted on acceptance and on rejection, so the icon provider's job context
// is switched off either way.
void LoadFileDialog::OnFinished(int)
{
    if (dialog)
        dialog->IconProvider().SetEnableJobContext(false);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
