#pragma once
// The XResolution and YResolution rationals of a TIFF file as they are
// stored. libtiff keeps a resolution as a float, which above 2^24 pixels
// per unit is no longer the value (2147483647 reads as 2147483648, and
// 4294967295 is written as 4294967295/0); the RATIONAL field itself holds
// every value up to 4294967295/1.

#include "document/fileformat/TagTables.h"

#include <QIODevice>

#include <cstdint>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The rationals of the directory at `ifd` (classic TIFF or BigTIFF, either
// byte order, from the file's header); false when the directory holds no
// such field (of type RATIONAL, one value) or cannot be read. Leaves the
// device's position elsewhere.
bool ReadStoredResolutions(QIODevice& device, std::uint64_t ifd, URational& x, URational& y);

// Sets the rationals of every directory in the file's chain to `x` and `y`.
// Throws FileFormatError on a failed seek, read or write.
void WriteStoredResolutions(QIODevice& device, const URational& x, const URational& y);

// Whether the directory at `ifd` has an entry of `tag` that counts no
// values (libtiff drops such an entry: "Null count").
bool StoredEntryOfNoValues(QIODevice& device, std::uint64_t ifd, unsigned tag);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
