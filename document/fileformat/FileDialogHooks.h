#pragma once
// The seam through which the format manager asks the user for files.
//
// The framework shows no dialog of its own choosing: the program's file
// dialog library, which sits above it, installs the open and save dialogs
// here when the program starts. Without them the manager falls back to its
// plain Qt dialogs (dialogs/). GUI thread only.

#include "document/fileformat/FileFormatBase.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatManager;

struct FileDialogHooks {
    // Asks for one file (`single`) or several to open, starting at `path`
    // (a file or folder; empty: the user's documents folder). True with the
    // chosen absolute paths in `paths`; false when cancelled.
    std::function<bool(QWidget* parent, const FileFormatManager* manager, const QString& path, bool single,
                       QStringList& paths)>
        open;
    // Asks for a file name, a format and its save options for the plane
    // (with its metadata), or for the snapshots and their plane when
    // `snapshots` is set, starting in `folder` with `fileName` in `format`.
    // The options bound to the chosen absolute path, or null (the reason in
    // the manager's error text).
    std::function<SaveOptionsPtr(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* format,
                                 const QString& folder, const QString& fileName, const PixelPlane& plane,
                                 const shared_ptr<MetaData>& metadata, const snapshots_t* snapshots)>
        save;
};

// Installs the dialogs (empty members: the plain ones again).
void SetFileDialogHooks(const FileDialogHooks& hooks);
const FileDialogHooks& GetFileDialogHooks();

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
