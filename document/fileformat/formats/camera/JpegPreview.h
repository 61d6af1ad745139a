#pragma once
// Embedded JPEG previews of camera RAW files, decoded from their bytes.

#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"

#include <QByteArray>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

// The size from the JPEG header (no image data needed). False when the
// header cannot be read.
bool JpegPreviewSize(const QByteArray& jpeg, unsigned& width, unsigned& height);
// The reduction 8, 4, 2 or 1: the largest at which one side still reaches
// `size` (integer division), 1 when none does.
unsigned JpegReduction(unsigned width, unsigned height, unsigned size);
// Decodes the preview reduced by JpegReduction into an 8-bit plane turned
// to the EXIF orientation. Throws FileFormatError when it cannot.
void DecodeJpegPreview(const QByteArray& jpeg, DataStorage::PixelPlane& plane, unsigned size,
                       unsigned short orientation, DataStorage::ProgressData* progress);

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
