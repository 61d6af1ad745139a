#pragma once
// The open and save dialogs of the image file framework: the program's own
// file dialog (one per process, shared by every use) or the system's, by the
// user setting "SystemFileDialog", paired with each format's save-options
// panel. InstallFileDialogs makes the format manager use them
// (document/fileformat/FileDialogHooks.h).

#include <QString>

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

// Installs the dialogs into the format manager.
void InstallFileDialogs(const FileDialogSettings& settings = FileDialogSettings());
const FileDialogSettings& InstalledFileDialogSettings();

// The user's choice of the system dialog over the program's own.
bool UseSystemFileDialog();

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
