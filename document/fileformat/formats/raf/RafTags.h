#pragma once
// Every field, record and tag the RAF reader takes, declared once
// (camera/TagDeclarations.h): the reader looks their values up only through
// these rows, one list per place.
//
// - Header: the big-endian header's 32-bit fields; a row's number is the
//   field's byte position in the header (the second set, at 120 and 128,
//   is read when the embedded JPEG begins after it). Offsets count from
//   the file's start.
// - Directory: the records of the Fuji directory (a tag, a 16-bit size
//   and that many bytes). Their type is UNDEFINED and their count the
//   record's size in bytes.
// - RawIfd0, FujiIfd: the raw block's TIFF structure (little- or
//   big-endian); its offsets count from the raw block's start.
// - Ifd0, Exif: the embedded JPEG's EXIF block (its offsets count from the
//   block's TIFF header).

#include "document/fileformat/formats/camera/TagDeclarations.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace RafTags {

using namespace CameraTags;

namespace Header {
#define CORVANTA_RAF_HEADER_TAGS(X, V)                                                                             \
    X(JpegOffset, 84, "header", kLong, 1, 1, Refuse)                                                               \
    X(JpegLength, 88, "header", kLong, 1, 1, Refuse)                                                               \
    X(DirectoryOffset, 92, "header", kLong, 1, 1, Refuse)                                                          \
    X(DirectoryLength, 96, "header", kLong, 1, 1, Refuse)                                                          \
    X(CFAOffset, 100, "header", kLong, 1, 1, Refuse)                                                               \
    X(CFALength, 104, "header", kLong, 1, 1, Without)                                                              \
    X(DirectoryOffset2, 120, "header", kLong, 1, 1, Refuse)                                                        \
    X(CFAOffset2, 128, "header", kLong, 1, 1, Refuse)
CORVANTA_DEFINE_TAGS(CORVANTA_RAF_HEADER_TAGS)
// The header's fields end here, or at kSecondEnd when the second set is
// read (the JPEG begins after kSecondFrom).
constexpr unsigned kFirstEnd = 104, kSecondFrom = 120, kSecondEnd = 132;
} // namespace Header

namespace Directory {
// (Sizes are two 16-bit words, rows then columns; RawImageSize2 four
// little-endian 32-bit words; the white balance four words, green, red,
// green, blue. A record longer than its values is read for its first
// values, as dcraw and exiftool read it.)
#define CORVANTA_RAF_DIRECTORY_TAGS(X, V)                                                                          \
    X(RawImageFullSize, 0x0100, "Fuji directory", kUndefined, 4, kAnyCount, Refuse)                                \
    X(RawImageSize, 0x0121, "Fuji directory", kUndefined, 4, kAnyCount, Refuse)                                    \
    X(FujiLayout, 0x0130, "Fuji directory", kUndefined, 1, kAnyCount, Without)                                     \
    X(CFAPattern, 0x0131, "Fuji directory", kUndefined, 1, kAnyCount, Without)                                     \
    X(WB_GRGBLevels, 0x2FF0, "Fuji directory", kUndefined, 8, kAnyCount, Without)                                  \
    X(RawImageSize2, 0xC000, "Fuji directory", kUndefined, 16, kAnyCount, Refuse)
CORVANTA_DEFINE_TAGS(CORVANTA_RAF_DIRECTORY_TAGS)
} // namespace Directory

namespace RawIfd0 {
#define CORVANTA_RAF_RAWIFD0_TAGS(X, V) X(FujiIFD, 0xF000, "raw IFD0", kPointer, 1, 1, Refuse)
CORVANTA_DEFINE_TAGS(CORVANTA_RAF_RAWIFD0_TAGS)
} // namespace RawIfd0

namespace FujiIfd {
// (The raw size is at most 65535 a side; the samples' offset counts from
// the raw block's start; the black
// levels are one per site of a square block, or per colour; the white
// balance is green, red, blue.)
#define CORVANTA_RAF_FUJIIFD_TAGS(X, V)                                                                            \
    V(ImageWidth, 0xF001, "FujiIFD", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                         \
    V(ImageHeight, 0xF002, "FujiIFD", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                        \
    X(BitsPerSample, 0xF003, "FujiIFD", kUnsigned, 1, 1, Refuse)                                                   \
    X(Packed, 0xF006, "FujiIFD", kUnsigned, 1, 1, Refuse)                                                          \
    X(ImageOffset, 0xF007, "FujiIFD", kPointer, 1, 1, Refuse)                                                      \
    X(BlackLevel, 0xF00A, "FujiIFD", kUnsigned, 1, kAnyCount, Without)                                             \
    X(WhiteBalance, 0xF00E, "FujiIFD", kUnsigned, 3, kAnyCount, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_RAF_FUJIIFD_TAGS)
} // namespace FujiIfd

namespace Ifd0 {
#define CORVANTA_RAF_IFD0_TAGS(X, V)                                                                               \
    X(Make, 271, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                   \
    X(Model, 272, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                  \
    V(Orientation, 274, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                             \
    X(XResolution, 282, "IFD0", kUReal, 1, 1, Without)                                                             \
    X(YResolution, 283, "IFD0", kUReal, 1, 1, Without)                                                             \
    V(ResolutionUnit, 296, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)
CORVANTA_DEFINE_TAGS(CORVANTA_RAF_IFD0_TAGS)
} // namespace Ifd0

namespace Exif {
#define CORVANTA_RAF_EXIF_TAGS(X, V) CORVANTA_EXIF_EXPOSURE_TAGS(X, V)
CORVANTA_DEFINE_TAGS(CORVANTA_RAF_EXIF_TAGS)
} // namespace Exif

} // namespace RafTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
