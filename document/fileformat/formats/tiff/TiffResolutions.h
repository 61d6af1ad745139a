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

// A resolution's terms as stored, RATIONAL or SRATIONAL (signed), one value.
struct StoredResolution {
    bool present = false;
    bool isSigned = false;
    std::int64_t numerator = 0;
    std::int64_t denominator = 0;
    bool negative() const { return numerator < 0 || denominator < 0; }
};
// XResolution and YResolution of the directory at `ifd` as stored (either
// rational type); what is not there, or of another type, is not present.
void ReadStoredResolutionTerms(QIODevice& device, std::uint64_t ifd, StoredResolution& x, StoredResolution& y);
// The value of a one-value SHORT or LONG entry of `tag`; false when there is
// none.
bool ReadStoredUnsigned(QIODevice& device, std::uint64_t ifd, unsigned tag, std::uint32_t& value);

// Whether the directory at `ifd` has a one-value entry of `tag` (LONG or
// IFD) pointing inside the file to a directory whose entries run past its
// end (classic TIFF).
bool StoredPointedDirectoryCut(QIODevice& device, std::uint64_t ifd, unsigned tag);

// Whether the directory at `ifd` has an entry of `tag` whose values, held
// outside the entry, run past the end of the file (classic TIFF).
bool StoredValuePastEnd(QIODevice& device, std::uint64_t ifd, unsigned tag);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
