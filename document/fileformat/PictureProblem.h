#pragma once
// Why a picture file is not taken, in the one form every picture box of the
// program shows: the file's name and a reason in plain words ("cut.jpg is
// damaged: the file ends before the image is complete", "notes.txt is not a
// picture this program reads"). The formats' own texts ("Missing 'IEND'
// chunk!") stay in the logs and on the command line, where they help the
// one who reads them.
//
// Texts in the context "FileFormat". GUI and worker threads alike.

#include "document/MetaData.h"

#include <QString>

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatManager;

// After a failed LoadPlane of `path` through `manager`: why, by the kind of
// the failure (the file is missing or cannot be opened, no format reads it,
// its data end early, it is beyond the readers' limits, or the format's
// own reason).
QString UnreadPictureText(const QString& path, const FileFormatManager& manager);
// A file whose load succeeded only in part: its data end before the image
// does ("/TMP/FileHints" "Damaged", see DamageHint).
QString DamagedPictureText(const QString& path);
// A file that loaded but holds no picture that can be shown.
QString NoPictureText(const QString& path);
// The "/TMP/FileHints" "Damaged" hint of a load (empty when the file was
// whole).
QString DamageHint(const shared_ptr<MetaData>& metadata);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
