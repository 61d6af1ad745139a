#pragma once
// Every tag the PEF reader takes, declared once (camera/TagDeclarations.h):
// the reader looks their values up only through these rows, one list per
// directory.
//
// Offset bases: IFD0 and EXIF values count from the file's start; the
// Pentax maker note's from the file's start under the short "AOC\0"
// header, from the maker note's start under the long "PENTAX \0" one.

#include "document/fileformat/formats/camera/TagDeclarations.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace PefTags {

using namespace CameraTags;

namespace Ifd0 {
// (The sizes and the rows of a strip take no 0; the depth is judged by the
// white level it gives. The model names the camera, its margins and its
// colours, and is what the file is known by: one that cannot be used
// refuses the file. ExifIFD: where the EXIF directory lies, which holds
// the pattern and the maker note: one that cannot be used refuses the
// file.)
#define CORVANTA_PEF_IFD0_TAGS(X, V, N)                                                                            \
    V(ImageWidth, 256, "IFD0", kUnsigned, 1, 1, Refuse, 0, 1, 4294967295.0)                                        \
    V(ImageLength, 257, "IFD0", kUnsigned, 1, 1, Refuse, 0, 1, 4294967295.0)                                       \
    V(BitsPerSample, 258, "IFD0", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                            \
    V(Compression, 259, "IFD0", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                              \
    X(Make, 271, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                   \
    X(Model, 272, "IFD0", kAscii | kBytes, 1, kAnyCount, Refuse)                                                   \
    X(StripOffsets, 273, "IFD0", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                           \
    V(Orientation, 274, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                             \
    V(RowsPerStrip, 278, "IFD0", kUnsigned, 1, 1, Refuse, 0, 1, 4294967295.0)                                      \
    X(StripByteCounts, 279, "IFD0", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                        \
    X(XResolution, 282, "IFD0", kUReal, 1, 1, Without)                                                             \
    X(YResolution, 283, "IFD0", kUReal, 1, 1, Without)                                                             \
    V(ResolutionUnit, 296, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                          \
    N(ExifIFD, "Exif IFD Pointer", 34665, "IFD0", kPointer, 1, 1, Refuse)

// (N rows: CORVANTA_TAG_NAMED_ROW, a tag whose engine name is no identifier.)
CORVANTA_PEF_IFD0_TAGS(CORVANTA_TAG_ROW, CORVANTA_TAG_BY_VALUE_ROW, CORVANTA_TAG_NAMED_ROW)
inline constexpr const Declaration* kAll[] = {
    CORVANTA_PEF_IFD0_TAGS(CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS)};
} // namespace Ifd0

namespace Exif {
// (CFAPattern: two 16-bit repeat sizes and the colours of 2 x 2 sites.
// MakerNote: where the Pentax maker note lies, its bytes; the file is
// known by it, and one that cannot be used, or where no Pentax note
// begins, refuses the file.)
#define CORVANTA_PEF_EXIF_TAGS(X, V)                                                                               \
    X(CFAPattern, 41730, "EXIF", kBytes, 8, 8, Without)                                                            \
    X(MakerNote, 37500, "EXIF", kBytes, 1, kAnyCount, Refuse)                                                      \
    CORVANTA_EXIF_EXPOSURE_TAGS(X, V)
CORVANTA_DEFINE_TAGS(CORVANTA_PEF_EXIF_TAGS)
} // namespace Exif

namespace MakerNote {
// The Pentax maker note, as exiftool has its entries: PentaxModelID a
// LONG; LensType two to four bytes (the series and the lens); BlackPoint
// (the tag engine's BlackLevel) red, green, green, blue (three: red,
// green, blue; one: every site); WhitePoint four levels of 16 bits; the
// Huffman table of the compressed rows (a first word, 12 bytes, the codes
// and their lengths: needed by the rows of compression 65535 only, which
// refuse the file without it).
#define CORVANTA_PEF_MAKERNOTE_TAGS(X, V)                                                                          \
    X(ModelID, 0x0005, "MakerNote", kLong, 1, 1, Without)                                                          \
    X(LensType, 0x003F, "MakerNote", kBytes, 2, 4, Without)                                                        \
    X(BlackLevel, 0x0200, "MakerNote", kUnsigned, 1, 4, Without)                                                   \
    V(WhitePoint, 0x0201, "MakerNote", kUnsigned, 4, 4, Without, 0, 0, 65535)                                      \
    X(HuffmanTable, 0x0220, "MakerNote", kBytes, 2, kAnyCount, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_PEF_MAKERNOTE_TAGS)
} // namespace MakerNote

} // namespace PefTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
