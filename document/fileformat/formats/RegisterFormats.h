#pragma once
// Registration of the image formats of this library (PNG, JPEG, BMP, TIFF,
// Radiance HDR, PSD, PSB, DNG, and the refusing KDC, MOS and NEF) with the
// file framework's registry ("document/fileformat/FormatRegistry.h").
//
// Every program that links this library calls RegisterImageFormats() once
// at start, before it makes a FileFormatManager; calling it again is
// harmless. Whether the manager offers a registered format is still decided
// by the build switches of FileFormatManager.h (HDR, PSD and PSB are
// registered but not offered; DNG, KDC, MOS and NEF only with the camera RAW
// switch).

namespace Nuvel {
namespace Document {
namespace FileFormat {

void RegisterImageFormats();

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
