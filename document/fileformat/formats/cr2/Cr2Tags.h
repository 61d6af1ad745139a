#pragma once
// Every tag the CR2 reader takes, declared once (camera/TagDeclarations.h):
// the reader looks their values up only through these rows, one list per
// directory.
//
// Offset bases: every value of a CR2 file counts from the file's start,
// the Canon maker note's too (its entries' offsets are absolute). The
// maker note's entries are kept as the file stores them in
// "/TMP/MakerNoteEntries" (kMakerNoteEntries), where they are judged; the
// records the reader takes from them (CameraSettings' lens, ShotInfo's
// white-balance setting, CameraInfo's orientation byte, SensorInfo's
// geometry, ColorBalance's as-shot levels) are positions in those entries:
// each row's least count holds the last position read.

#include "document/fileformat/formats/camera/TagDeclarations.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Cr2Tags {

using namespace CameraTags;

// The container of the maker note's entries as stored, under /TMP.
inline constexpr const char kMakerNoteEntries[] = "MakerNoteEntries";

namespace Ifd0 {
// (ExifIFD: where the EXIF directory lies, which holds the maker note; the
// tag engine follows it and keeps no entry, so the reader judges it read
// again.)
#define CORVANTA_CR2_IFD0_TAGS(X, V, N)                                                                            \
    X(Make, 271, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                   \
    X(Model, 272, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                  \
    V(Orientation, 274, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                             \
    X(XResolution, 282, "IFD0", kUReal, 1, 1, Without)                                                             \
    X(YResolution, 283, "IFD0", kUReal, 1, 1, Without)                                                             \
    V(ResolutionUnit, 296, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                          \
    N(ExifIFD, "Exif IFD Pointer", 34665, "IFD0", kPointer, 1, 1, Refuse)
CORVANTA_CR2_IFD0_TAGS(CORVANTA_TAG_ROW, CORVANTA_TAG_BY_VALUE_ROW, CORVANTA_TAG_NAMED_ROW)
inline constexpr const Declaration* kAll[] = {
    CORVANTA_CR2_IFD0_TAGS(CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS)};
} // namespace Ifd0

namespace Exif {
// (MakerNote: where the Canon maker note lies, whatever its type; the
// development needs its sensor record, so one that cannot be used refuses
// the file.)
#define CORVANTA_CR2_EXIF_TAGS(X, V)                                                                               \
    X(MakerNote, 37500, "EXIF", kAnyType, 1, kAnyCount, Refuse)                                                    \
    CORVANTA_EXIF_EXPOSURE_TAGS(X, V)
CORVANTA_DEFINE_TAGS(CORVANTA_CR2_EXIF_TAGS)
} // namespace Exif

namespace MakerNote {
// CameraSettings: the lens type at word 22. ShotInfo: the white-balance
// setting at word 7. FirmwareVersion: the 7D's firmware rule. CameraInfo:
// a block of bytes (or of 32-bit words, taken as their bytes) holding the
// orientation byte at the model's place. ModelID: one 32-bit id.
// CameraWhiteBalance: 32-bit levels per setting, as bytes or words.
// SensorInfo: 16-bit words 1 to 12 (sizes, borders, black mask). The
// colour data: 16-bit words, or one block of them, the as-shot levels at
// word 25, 34, 63 or 71 by its length (at least 132 words).
#define CORVANTA_CR2_MAKERNOTE_TAGS(X, V)                                                                          \
    X(CameraSettings, 0x0001, "MakerNote", kShort, 23, kAnyCount, Without)                                         \
    X(ShotInfo, 0x0004, "MakerNote", kShort, 8, kAnyCount, Without)                                                \
    X(FirmwareVersion, 0x0007, "MakerNote", kAscii | kBytes, 1, kAnyCount, Without)                                \
    X(CameraInfo, 0x000D, "MakerNote", kBytes | kLong, 1, kAnyCount, Without)                                      \
    X(ModelID, 0x0010, "MakerNote", kLong, 1, 1, Without)                                                          \
    X(CameraWhiteBalance, 0x0029, "MakerNote", kBytes | kLong, 1, kAnyCount, Without)                              \
    X(SensorInfo, 0x00E0, "MakerNote", kShort | kSShort, 13, kAnyCount, Refuse)                                    \
    X(ColorBalance, 0x4001, "MakerNote", kShort | kUndefined, 132, kAnyCount, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_CR2_MAKERNOTE_TAGS)
} // namespace MakerNote

namespace Raw {
// The raw directory (IFD3): lossless JPEG (6) at one strip; the slices
// (0xC640): count, width, width of the last.
#define CORVANTA_CR2_RAW_TAGS(X, V)                                                                                \
    X(Compression, 259, "IFD3", kUnsigned, 1, 1, Refuse)                                                           \
    X(StripOffsets, 273, "IFD3", kUnsigned | kIfd, 1, 1, Refuse)                                                          \
    X(StripByteCounts, 279, "IFD3", kUnsigned | kIfd, 1, 1, Without)                                                      \
    X(RawImageSegmentation, 0xC640, "IFD3", kShort, 3, 3, Refuse)
CORVANTA_DEFINE_TAGS(CORVANTA_CR2_RAW_TAGS)
} // namespace Raw

namespace Preview {
// The JPEG previews' lengths (IFD0, IFD1), read for previews only, in
// silence: a preview that cannot be read costs the preview.
#define CORVANTA_CR2_PREVIEW_TAGS(X, V)                                                                            \
    X(StripByteCounts, 279, "IFD0", kUnsigned | kIfd, 1, kAnyCount, Without)                                              \
    X(JPEGInterchangeFormatLength, 514, "IFD1", kUnsigned, 1, 1, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_CR2_PREVIEW_TAGS)
} // namespace Preview

} // namespace Cr2Tags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
