#pragma once
// Every tag the SRW reader takes, declared once (camera/TagDeclarations.h):
// the reader looks their values up only through these rows.

#include "document/fileformat/formats/camera/TagDeclarations.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace SrwTags {

using namespace CameraTags;

// Rows X and V as camera/TagDeclarations.h has them; N for a tag whose name
// in the tag engine is no identifier: N(Constant, "name", number, ...).
// (Raw: the sensor data's sub-IFD, "SubIFD1" of IFD0. MakerNote: the
// Samsung maker note, a bare IFD whose value offsets count from its own
// first byte. The tag engine follows SubIFDs, ExifIFD and MakerNote and
// keeps no entry: the reader judges them read again; a maker note's value
// field is its place whatever its type. The raw image is the second
// SubIFD. A number 0: the preview's stream as the tag engine keeps it.)
#define CORVANTA_SRW_TAGS(X, V, N)                                                                                  \
    V(Orientation, 274, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                             \
    X(Make, 271, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                   \
    X(Model, 272, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                   \
    X(XResolution, 282, "IFD0", kUReal, 1, 1, Without)                                                             \
    X(YResolution, 283, "IFD0", kUReal, 1, 1, Without)                                                             \
    V(ResolutionUnit, 296, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                          \
    N(ExifIFD, "Exif IFD Pointer", 34665, "IFD0", kPointer, 1, 1, Without)                                            \
    X(SubIFDs, 330, "IFD0", kPointer, 2, kAnyCount, Refuse)                                                           \
    X(MakerNote, 37500, "EXIF", kAnyType, 1, kAnyCount, Refuse)                                                    \
    V(ImageWidth, 256, "raw", kUnsigned, 1, 1, Refuse, 0, 1, 4294967295.0)                                        \
    V(ImageLength, 257, "raw", kUnsigned, 1, 1, Refuse, 0, 1, 4294967295.0)                                       \
    V(BitsPerSample, 258, "raw", kUnsigned, 1, 1, Refuse, 0, 1, 65535)                                             \
    V(Compression, 259, "raw", kUnsigned, 1, 1, Refuse, 0, 1, 65535)                                               \
    X(StripOffsets, 273, "raw", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                            \
    X(StripByteCounts, 279, "raw", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                         \
    X(RowsPerStrip, 278, "raw", kUnsigned, 1, 1, Refuse)                                                           \
    X(CFAPattern, 33422, "raw", kByte, 4, 4, Refuse)                                                              \
    N(RowTable, "Unknown (40976)", 40976, "raw", kPointer, 1, 1, Refuse)                                              \
    N(RowTableLength, "Unknown (40977)", 40977, "raw", kLong, 1, 1, Refuse)                                        \
    CORVANTA_EXIF_EXPOSURE_TAGS(X, V)                                                                              \
    X(WB_RGGBLevelsUncorrected, 0xA021, "MakerNote", kLong, 4, 4, Without)                                         \
    X(WB_RGGBLevelsBlack, 0xA028, "MakerNote", kLong, 4, 4, Without)                                               \
    V(LensType, 0xA003, "MakerNote", kUnsigned, 1, 1, Without, 0, 0, 65535)                                       \
    X(JPEGInterchangeFormatArray, 0, "previews", Type(0), 0, kAnyCount, Without)


CORVANTA_SRW_TAGS(CORVANTA_TAG_ROW, CORVANTA_TAG_BY_VALUE_ROW, CORVANTA_TAG_NAMED_ROW)
inline constexpr const Declaration* kAll[] = {
    CORVANTA_SRW_TAGS(CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS)};

} // namespace SrwTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
