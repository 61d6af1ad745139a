#pragma once

// The user's trash in the freedesktop.org layout:
// $XDG_DATA_HOME/Trash (~/.local/share/Trash when unset) with files/ for the
// trashed entries and info/<name>.trashinfo for where each came from.

#include <QString>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The trash folder in use (not created).
QString TrashFolder();

// Moves the entry at `path` (file, folder with its contents, or a symbolic
// link itself, never what it points to) into the trash under a free name,
// which `trashedAs` receives. The move is one rename: an entry on another
// file system than the trash is left where it is. False on failure, with
// nothing changed.
bool MoveToTrash(const QString& path, QString* trashedAs = nullptr);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
