#pragma once
// How the skins read their files (images, palettes, icons): from Qt's
// resources, a zip skin's "$/" names or a folder skin on disk, never
// waiting on a pipe or device planted at a file's name and never reading
// more than kMaxSkinFileBytes of one file (base/RegularFile.h).

#include <QFile>
#include <QPixmap>
#include <QString>

namespace Nuvel {
namespace Style {

// The largest skin file read: skin images and palettes are far smaller.
constexpr qint64 kMaxSkinFileBytes = 64 * 1024 * 1024;

// Opens a skin file for reading; false (logged) when it is missing, no
// regular file or too large.
bool openSkinFile(QFile& file, QString const& path);

// The image at `path` (format from its contents); false when it cannot be
// opened as above or decoded. `out` is left alone on failure.
bool loadSkinImage(QString const& path, QPixmap& out);

} // namespace Style
} // namespace Nuvel
