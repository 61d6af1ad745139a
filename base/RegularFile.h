#pragma once
// Reading and keeping the small files the program owns or is pointed at
// (settings, state files, presets, outlines, skin files, textures) without
// ever blocking on a pipe or device planted at their name, reading one
// without end, or writing through a link planted in their place.
//
// openRegularFile first opens without blocking (O_NONBLOCK, so that opening
// a FIFO returns at once) and checks what it opened: only a regular file of
// at most `maxBytes` is then opened by name in `file` (which so keeps the
// name), and only when that is still the same file. A link to a regular
// file is read as that file: reading through a link changes nothing.
//
// writeFileReplacing writes `bytes` to a new file beside `path`, created
// exclusively and never through a link (O_CREAT|O_EXCL|O_NOFOLLOW, mode
// 0600), and renames it over `path`: whatever stood at `path` (a link, a
// pipe, a regular file) is replaced by the new regular file itself, and
// what a link pointed at is left alone. Refused when `path` is a folder.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Nuvel {

enum class RegularFileResult { Ok, Missing, NotRegular, TooLarge, Failed };

// `why` (when given) receives a short English reason on failure: "not a
// regular file", "larger than N MiB" (or "larger than N bytes"), or the
// system's message.
RegularFileResult openRegularFile(QFile& file, QString const& path, qint64 maxBytes, QString* why = nullptr);

// The whole file in `bytes`, under the same checks.
RegularFileResult readRegularFile(QString const& path, qint64 maxBytes, QByteArray* bytes, QString* why = nullptr);

// True when nothing stands at `path` or a regular file does, reached
// without a link (lstat): what a settings or state file may be.
bool isAbsentOrPlainFile(QString const& path);

bool writeFileReplacing(QString const& path, QByteArray const& bytes, QString* why = nullptr);

} // namespace Nuvel
