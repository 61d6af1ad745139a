#pragma once
// Every tag the RW2 reader takes, declared once (camera/TagDeclarations.h):
// the reader looks their values up only through these rows, and names
// Panasonic's private IFD0 entries from them (Rw2FileStruct::SetDescription).

#include "document/fileformat/formats/camera/TagDeclarations.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Rw2Tags {

using namespace CameraTags;

// Rows X and V as camera/TagDeclarations.h has them; N for a tag whose name
// in the tag engine is no identifier: N(Constant, "name", number, ...).
// Panasonic's private entries (numbers below 256, and RawDataOffset) are
// stored as SHORT, one value each (the offset as LONG); a SHORT read as
// LONG takes the next two bytes as its high half, so each 16-bit value has
// the range of 16 bits. The borders are the active area's edges on the
// sensor: top and left, bottom and right (the reader takes the bottom and
// right ones as the active height and width from the top and left edges);
// a border that cannot be used is said and the picture developed without
// it, the sensor's whole extent on that side (dcraw does not read them).
// RawDataOffset is the sensor data's offset where StripOffsets is -1 (or
// missing): where StripOffsets gives the data, one that cannot be used is
// said and the data read from StripOffsets; where it does not, refused.
// Neither offset lies in the file's header (below byte 8). The 16-bit
// words' depth is the baseline BitsPerSample (258) where the file gives
// one (the later entry of that name in a directory in order, as dcraw and
// LibRaw read the words), else the private 0x000A; the block codec's and
// the packed rows' depth is the private one (their samples are 12-bit). StripByteCounts
// is the strips' length: where the strips lie wholly inside the file and
// are shorter than the rows of the codec the file's codes choose (16-bit
// words, or packed rows), the file is refused naming the count (and a
// missing CompressionParam, whose default chose the 16-bit words); one
// that cannot be used is said, the strips then taken to the end of the
// file.
#define CORVANTA_RW2_TAGS(X, V, N)                                                                                  \
    V(SensorWidth, 0x0002, "IFD0", kUnsigned, 1, 1, Refuse, 0, 1, 65535)                                            \
    V(SensorHeight, 0x0003, "IFD0", kUnsigned, 1, 1, Refuse, 0, 1, 65535)                                           \
    V(SensorTopBorder, 0x0004, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                       \
    V(SensorLeftBorder, 0x0005, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                      \
    V(SensorBottomBorder, 0x0006, "IFD0", kUnsigned, 1, 1, Without, 0, 1, 65535)                                    \
    V(SensorRightBorder, 0x0007, "IFD0", kUnsigned, 1, 1, Without, 0, 1, 65535)                                     \
    V(CFAPattern, 0x0009, "IFD0", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                             \
    V(BitsPerSample, 0x000A, "IFD0", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                          \
    V(Compression, 0x000B, "IFD0", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                            \
    V(ISO, 0x0017, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                                   \
    V(BlackLevelRed, 0x001C, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                         \
    V(BlackLevelGreen, 0x001D, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                       \
    V(BlackLevelBlue, 0x001E, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                        \
    V(WBRedLevel, 0x0024, "IFD0", kUnsigned, 1, 1, Without, 0, 1, 65535)                                            \
    V(WBGreenLevel, 0x0025, "IFD0", kUnsigned, 1, 1, Without, 0, 1, 65535)                                          \
    V(WBBlueLevel, 0x0026, "IFD0", kUnsigned, 1, 1, Without, 0, 1, 65535)                                           \
    V(CompressionParam, 0x002D, "IFD0", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                       \
    X(JpgFromRaw, 0x002E, "IFD0", kUndefined, 1, kAnyCount, Without)                                                \
    V(RawDataOffset, 0x0118, "IFD0", kLong, 1, kAnyCount, Without, 0, 8, 4294967295.0)                             \
    N(BaselineBitsPerSample, "BitsPerSample", 258, "IFD0", kShort, 1, kAnyCount, Without)                           \
    X(Make, 271, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                    \
    X(Model, 272, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                   \
    V(StripOffsets, 273, "IFD0", kUnsigned | kIfd, 1, kAnyCount, Refuse, 0, 8, 4294967295.0)                               \
    V(Orientation, 274, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                              \
    X(RowsPerStrip, 278, "IFD0", kUnsigned, 1, 1, Refuse)                                                           \
    V(StripByteCounts, 279, "IFD0", kUnsigned, 1, kAnyCount, Without, 0, 1, 4294967295.0)                      \
    N(ExifIFD, "Exif IFD Pointer", 34665, "IFD0", kPointer, 1, 1, Without)                                             \
    CORVANTA_EXIF_EXPOSURE_TAGS(X, V)

CORVANTA_RW2_TAGS(CORVANTA_TAG_ROW, CORVANTA_TAG_BY_VALUE_ROW, CORVANTA_TAG_NAMED_ROW)
inline constexpr const Declaration* kAll[] = {
    CORVANTA_RW2_TAGS(CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS)};

// Whether a row is one of Panasonic's private IFD0 entries, which the
// reader names itself (the rest keep the general table's names).
constexpr bool Private(const Declaration& d) { return d.number < 0x0100 || d.number == 0x0118; }

} // namespace Rw2Tags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
