#pragma once
// The open and save dialogs of the image file framework: the program's own
// file dialog (one per process, shared by every use) or the system's, by the
// user setting "SystemFileDialog", paired with each format's save-options
// panel. InstallFileDialogs makes the format manager use them
// (document/fileformat/FileDialogHooks.h).

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class NuvelFileDialog;

// What the dialogs take from the program.
struct FileDialogSettings {
    // The organisation whose user settings hold "SystemFileDialog".
    QString company = QStringLiteral("NUVEL");
    // Where an open dialog without a usable start path begins; the desktop's
    // documents folder when not set.
    std::function<QString()> documentsFolder;
    // Whether the save dialog asks before it overwrites a file; yes when not
    // set.
    std::function<bool()> confirmOverwrite;
};

// The program's own file dialog, made on the first call as a child of
// `parent` (later calls ignore it). When that parent has gone, the next
// call makes a new one.
NuvelFileDialog* GetFileDialog(QWidget* parent);
// Deletes the shared dialog when no parent took it along, so that its
// listing thread ends before the process does. Called when the application
// is about to quit, and by programs that leave main() without its loop.
void ReleaseFileDialog();
// Deletes the shared dialog now when it lives inside `window` (made as a
// child of one of its widgets). A window calls it in its destructor while
// it is still whole: the dialog's listing thread is stopped with events
// flowing, which must not reach a window half taken apart.
void ReleaseFileDialogOf(QWidget* window);

// Installs the dialogs into the format manager.
void InstallFileDialogs(const FileDialogSettings& settings = FileDialogSettings());
const FileDialogSettings& InstalledFileDialogSettings();

// The user's choice of the system dialog over the program's own.
bool UseSystemFileDialog();

// The documents folder of the installed settings (the desktop's when not
// set); the home folder when there is none: where a dialog with nothing
// better to start at opens.
QString DocumentsFolder();

// Files of the program's own kinds (presets, outlines) through the same
// dialog as pictures: the program's own (or the system's, by
// "SystemFileDialog"), titled `caption`, offering `filters` ("Outlines
// (*.direction)"). `start` is a file (its folder is shown with its name
// proposed), a folder, or empty (the documents folder); a start in a folder
// that does not exist starts in the documents folder too. The chosen
// absolute path, or an empty text when the user cancels.
QString GetOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QStringList& filters);
// The same for a file to write: `defaultSuffix` (no dot) is appended to a
// typed name without one; an existing file is asked about first, as the
// installed settings say. `nameOf`, when given, makes the name the caller
// writes of the chosen one (a suffix it adds to any name, say): the
// question is about that file, and it is the path returned.
QString GetSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QStringList& filters,
                        const QString& defaultSuffix,
                        const std::function<QString(const QString&)>& nameOf = std::function<QString(const QString&)>());

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
