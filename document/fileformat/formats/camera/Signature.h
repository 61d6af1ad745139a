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
// Opens the device for reading when it is not; false (error set) when that fails.
bool OpenForReading(const FileFormatBase& format, QIODevice* device);

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
