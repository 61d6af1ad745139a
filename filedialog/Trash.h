#pragma once

// Moving entries to the trash in the freedesktop.org layout, and deleting
// them for good when their volume has no trash.
//
// An entry on the file system of the user's home trash ($XDG_DATA_HOME/Trash,
// ~/.local/share/Trash when unset) goes there; an entry on another volume (a
// USB stick, a second disk) goes to that volume's own trash at its top
// folder: $topdir/.Trash/$uid when the administrator made a shared .Trash
// (a real folder with the sticky bit), else $topdir/.Trash-$uid, made on
// first use with mode 0700. Each trash has files/ for the entries and
// info/<name>.trashinfo for where each came from (an absolute path in the
// home trash, a path relative to the top folder in a volume's trash). A
// trash folder that is a link, not a folder, or not the user's is never
// used. The top folder of an entry is its mount point in the current mount
// table (MountWatcher.h, VolumeSource), so tests can declare volumes.

#include <QString>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The home trash folder (not created): under $XDG_DATA_HOME by the place
// variables' rule (platform/Places.h); "" with no home folder at all.
QString TrashFolder();

// The folder of the mount that holds `path` (a path that need not exist: its
// nearest existing parent counts): the longest mount point of the current
// mount table that contains it, "/" when the table cannot be read.
QString VolumeTopFolder(const QString& path);

// The trash that takes entries of the volume with top folder `topFolder`
// ($topdir/.Trash/$uid or $topdir/.Trash-$uid), created when missing; empty
// with `error` set when neither may be used or made.
QString VolumeTrashFolder(const QString& topFolder, QString* error = nullptr);

struct TrashOutcome {
    bool moved = false;
    // The entry's volume has no trash that may be used (none can be made
    // there, or the one there is a link or not the user's): the caller may
    // offer to delete for good.
    bool noTrash = false;
    // Where the entry went (moved) or why it stayed (not moved).
    QString trashedAs;
    QString error;
};

// Moves the entry at `path` (file, folder with its contents, or a symbolic
// link itself, never what it points to) into the trash of its volume under a
// free name, in one rename. Nothing changes when it fails.
TrashOutcome TrashEntry(const QString& path);

// TrashEntry's result as a flag.
bool MoveToTrash(const QString& path, QString* trashedAs = nullptr);

// Deletes the entry at `path` for good: a file or a link (never what it
// points to), or a folder with everything in it (links inside are removed,
// not followed). False with `error` set when something could not be removed.
bool DeleteForGood(const QString& path, QString* error = nullptr);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
