#pragma once
// The identification step shared by the camera RAW formats: opens a closed
// (or unreadable) device read-only and peeks at its first bytes.

#include <QByteArray>

class QIODevice;

namespace Nuvel {
namespace Document {
namespace FileFormat {

class FileFormatBase;

namespace CameraRaw {

// True when the device starts with one of the signatures. False with the
// format's error set to "Can not open file" or "Bad File Format"; a null
// device answers false and leaves the error alone.
bool PeekSignature(const FileFormatBase& format, QIODevice* device, std::initializer_list<QByteArray> signatures);
// A TIFF file ("II" or "MM", 42) whose IFD0 entry `tag` has a value that
// begins with `prefix` (read through the entry's offset, whatever its
// count) and that links an EXIF IFD holding a maker note (tag 37500); every
// IFD0 entry is walked, in either order. False as PeekSignature (a short or
// broken structure is "Bad File Format"); the device is put back at 0.
// A damaged file of the format is taken too, for its reader to refuse by
// name: one whose `tag` value begins as `prefix` and whose EXIF pointer
// lies past the end of the file (or the directory it points at runs past
// it), and one whose `tag` value lies past the
// end and whose maker note begins with `noteHeader` (when not empty); and
// one whose `tag` value begins as `prefix` and whose EXIF directory holds no
// entries, when it is a file named as one of the format's (its
// SupportedExtensions; a file of another format of the same maker, named
// otherwise, is not taken); the same for one whose IFD0 holds no EXIF
// pointer.
bool TiffWithMakerNote(const FileFormatBase& format, QIODevice* device, unsigned tag, const QByteArray& prefix,
                       const QByteArray& noteHeader = QByteArray());
// A file named as one of the format's (its SupportedExtensions) that starts
// as a TIFF file whose first directory lies past its end, or runs past it
// (a file of a format whose directories follow the sensor data, cut short
// before or inside them):
// the format's to refuse as a file that ends before its image, where
// nothing else in it can say whose it is. (TiffWithMakerNote takes such a
// file too.)
bool FirstDirectoryPastEnd(const FileFormatBase& format, QIODevice* device);
// Whether the device is a file named as one of the format's own extensions.
bool NamedAsFormat(const FileFormatBase& format, QIODevice* device);
// Opens the device for reading when it is not; false (error set) when that fails.
bool OpenForReading(const FileFormatBase& format, QIODevice* device);

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
