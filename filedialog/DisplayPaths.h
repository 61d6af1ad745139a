#pragma once

// Paths and names as the dialog shows them. This desktop has no display-name
// service of its own, so an item's display name is its file name; the root
// folder, which has none, shows as "/". The functions keep no state and may
// be called from any thread.

#include <QFileInfo>
#include <QString>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The display name of the item at `path`: the last component of the path
// (trailing separators ignored), "/" for the root folder; a mounted volume
// (MountWatcher.h) with a file system label shows the label. Touches the disk
// only for a volume place (the mount table and the label links).
QString GetDisplayName(const QString& path);
// GetDisplayName of the entry's absolute file path.
QString GetDisplayName(const QFileInfo& info);

// The display names of every folder on the way from the root down to `path`,
// each after a "/" ("/home/anna/Pictures"), as this desktop names folders by
// their paths; the root alone is "/". A relative `path` is taken
// from the current folder. When an item on the way cannot be reached (it does
// not exist or cannot be looked up), `path` comes back unchanged.
QString GetDisplayPath(const QString& path);

// `path` relative to the folder `base`, in display names: for an entry
// directly inside `base` its display name; empty for `base` itself, for an
// entry deeper down and for a path outside `base` (compared with the file
// system's case).
QString GetRelativePath(const QString& base, const QString& path);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
