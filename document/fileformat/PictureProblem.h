#pragma once
// Why a picture file is not taken, in the one form every picture box of the
// program shows: the file's name and a reason in plain words ("cut.jpg is
// damaged: the file ends before the image is complete", "notes.txt is not a
// picture this program reads"). The formats' own texts ("Missing 'IEND'
// chunk!") stay in the logs and on the command line, where they help the
// one who reads them.
//
// The file is named by its name without the folder, or by `shown` where one
// is given (the command line names it as it was typed).
//
// Texts in the context "FileFormat". GUI and worker threads alike.

#include "document/MetaData.h"

#include <QString>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatManager;

// A file that cannot be opened: "does not exist", else "cannot be opened:"
// with `reason`, the system's words.
QString UnopenedPictureText(const QString& path, const QString& reason, const QString& shown = QString());
// A file no reader of the program takes.
QString NotAPictureText(const QString& path, const QString& shown = QString());
// After a failed LoadPlane of `path` through `manager`: why, by the kind of
// the failure (the file is missing or cannot be opened, no format reads it,
// its data end early, it is beyond the readers' limits, or the format's
// own reason).
QString UnreadPictureText(const QString& path, const FileFormatManager& manager, const QString& shown = QString());
// A file whose structure the format does not allow (not cut short).
QString MalformedPictureText(const QString& path, const QString& shown = QString());
// A file whose load succeeded only in part: its data end before the image
// does ("/TMP/FileHints" "Damaged").
QString DamagedPictureText(const QString& path, const QString& shown = QString());
// A file whose load gave wrong pixels: the decoder met corrupt data and read
// on; `reason` is the load's "/TMP/FileHints" "CorruptData" text, with the
// decoder's own words and the number of its warnings.
QString CorruptPictureText(const QString& path, const QString& reason, const QString& shown = QString());
// A file that loaded but holds no picture that can be shown.
QString NoPictureText(const QString& path, const QString& shown = QString());
// After a LoadPlane of `path` that succeeded: DamagedPictureText or
// CorruptPictureText by the load's hints (PictureDamage), empty when the data
// were sound.
QString DamagedPictureText(const QString& path, const shared_ptr<MetaData>& metadata,
                           const QString& shown = QString());

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
