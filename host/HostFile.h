#pragma once
// corvanta-host's photo reader and painting writer over the project's file
// framework (PNG, JPEG, BMP and whatever else the format manager knows):
// the document gets the photo upright (EXIF orientation applied), its
// profile, resolution and metadata, and the painting is written with them.

#include "host/HostDocument.h"

#include <QString>
#include <QStringList>

namespace CorvantaHost {

// The host options of reading and writing: "--accept-partial",
// "--to-srgb", "--png-level N" (0..9) and "--jpeg-quality N" (0..100).
// `args[*i]` is looked at; NotFile when it is none of them, Taken when it is
// one (set in `options`, *i moved past its value), Refused with a one-line
// message naming the option and its range when its value is missing or not
// a whole number within the range.
enum class FileOptionParse { NotFile, Taken, Refused };
FileOptionParse fileOption(const QStringList& args, int* i, FileOptions* options, QString* error);
// The usage lines of those options.
const char* fileOptionsUsage();

enum class PhotoRead { Read, Failed, NotOurs };
// Reads `path` into `document`. NotOurs when no format of the manager
// recognises the data (the caller may try another reader); Failed with a
// one-line message in `error` when the file is unreadable, of an unsupported
// kind, or damaged (truncated) without options.acceptPartial. A damaged file
// that is accepted is announced on stderr.
PhotoRead readPhoto(const QString& path, const FileOptions& options, HostDocument& document, QString* error);

enum class PhotoWrite { Written, Failed, NotOurs };
// Writes `document` to `path` in the format of its extension with the
// photo's profile and metadata (options.toSrgb: converted into the default
// RGB or grey profile), keeping depth, grey or colour, and transparency
// where the format stores it (otherwise it is flattened onto white, said on
// stderr). NotOurs when the manager has no writer for the extension.
PhotoWrite writePainting(const QString& path, const FileOptions& options, const HostDocument& document,
                         QString* error);

}  // namespace CorvantaHost
