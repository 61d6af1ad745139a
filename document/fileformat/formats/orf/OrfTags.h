#pragma once
// Every tag the ORF reader takes, declared once (camera/TagDeclarations.h):
// the reader looks their values up only through these rows, one list per
// directory (the names repeat across the maker note's sub-directories).
//
// Offset bases: IFD0 and EXIF values count from the file's start; the
// maker note's and its sub-directories' from the maker note's start under
// the "OLYMPUS" header, from the file's start under the older "OLYMP" one.
// The tag engine follows ExifIFD and MakerNote and keeps no entry: the
// reader judges them read again (a maker note's value field is its place
// whatever its type); one they cannot take leaves the EXIF directory, or
// the maker note, unread, said.

#include "document/fileformat/formats/camera/TagDeclarations.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace OrfTags {

using namespace CameraTags;

namespace Ifd0 {
#define CORVANTA_ORF_IFD0_TAGS(X, V, N)                                                                            \
    X(ImageWidth, 256, "IFD0", kUnsigned, 1, 1, Refuse)                                                            \
    X(ImageLength, 257, "IFD0", kUnsigned, 1, 1, Refuse)                                                           \
    V(BitsPerSample, 258, "IFD0", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                            \
    X(Compression, 259, "IFD0", kUnsigned, 1, 1, Refuse)                                              \
    V(PhotometricInterpretation, 262, "IFD0", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                \
    X(Make, 271, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                   \
    X(Model, 272, "IFD0", kAscii | kBytes, 1, kAnyCount, Without)                                                           \
    X(StripOffsets, 273, "IFD0", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                           \
    V(Orientation, 274, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                             \
    X(RowsPerStrip, 278, "IFD0", kUnsigned, 1, 1, Refuse)                                                          \
    X(StripByteCounts, 279, "IFD0", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                        \
    X(XResolution, 282, "IFD0", kUReal, 1, 1, Without)                                                             \
    X(YResolution, 283, "IFD0", kUReal, 1, 1, Without)                                                             \
    V(ResolutionUnit, 296, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                          \
    N(ExifIFD, "Exif IFD Pointer", 34665, "IFD0", kPointer, 1, 1, Without)
CORVANTA_ORF_IFD0_TAGS(CORVANTA_TAG_ROW, CORVANTA_TAG_BY_VALUE_ROW, CORVANTA_TAG_NAMED_ROW)
inline constexpr const Declaration* kAll[] = {
    CORVANTA_ORF_IFD0_TAGS(CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS)};
} // namespace Ifd0

namespace Exif {
// (CFAPattern: two 16-bit repeat sizes and the colours of 2 x 2 sites.)
#define CORVANTA_ORF_EXIF_TAGS(X, V)                                                                               \
    X(CFAPattern, 41730, "EXIF", kBytes, 8, 8, Without)                                                            \
    X(MakerNote, 37500, "EXIF", kAnyType, 1, kAnyCount, Without)                                                  \
    CORVANTA_EXIF_EXPOSURE_TAGS(X, V)
CORVANTA_DEFINE_TAGS(CORVANTA_ORF_EXIF_TAGS)
} // namespace Exif

namespace MakerNote {
// (The sub-directory pointers are followed where the note is read; the
// levels are red, green, green, blue, or red, green, blue, judged against
// the white level as stored: no range here.)
#define CORVANTA_ORF_MAKERNOTE_TAGS(X, V)                                                                          \
    X(ThumbnailImage, 0x0100, "MakerNote", kBytes, 1, kAnyCount, Without)                                          \
    X(BlackLevel, 0x1012, "MakerNote", kUnsigned, 3, 4, Without)                                                   \
    V(RedBalance, 0x1017, "MakerNote", kUnsigned, 1, 2, Without, 0, 0, 65535)                                      \
    V(BlueBalance, 0x1018, "MakerNote", kUnsigned, 1, 2, Without, 0, 0, 65535)                                     \
    V(ValidBits, 0x102C, "MakerNote", kUnsigned, 1, 2, Without, 0, 0, 65535)                                       \
    X(EquipmentIFD, 0x2010, "MakerNote", kPointer | kUndefined, 1, kAnyCount, Without)                                \
    X(CameraSettingsIFD, 0x2020, "MakerNote", kPointer | kUndefined, 1, kAnyCount, Without)                           \
    X(RawDevelopmentIFD, 0x2030, "MakerNote", kPointer | kUndefined, 1, kAnyCount, Without)                           \
    X(RawDevelopment2IFD, 0x2031, "MakerNote", kPointer | kUndefined, 1, kAnyCount, Without)                          \
    X(ImageProcessingIFD, 0x2040, "MakerNote", kPointer | kUndefined, 1, kAnyCount, Without)                          \
    X(FocusInfoIFD, 0x2050, "MakerNote", kPointer | kUndefined, 1, kAnyCount, Without)                                \
    X(RawInfoIFD, 0x3000, "MakerNote", kPointer | kUndefined, 1, kAnyCount, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_ORF_MAKERNOTE_TAGS)
} // namespace MakerNote

namespace ImageProcessing {
// (BlackLevel2: SHORTs as the cameras write them, or LONGs taken as
// stored, as exiftool reads them. SHORTs are read as stored whatever
// bytes they were: LONGs retyped to SHORT are the 16-bit words of their
// first bytes, as exiftool and dcraw both read them.)
#define CORVANTA_ORF_IMAGEPROCESSING_TAGS(X, V)                                                                    \
    V(WB_RBLevels, 0x0100, "ImageProcessing", kUnsigned, 2, 4, Without, 0, 0, 65535)                               \
    X(BlackLevel2, 0x0600, "ImageProcessing", kUnsigned, 3, 4, Without)                               \
    V(ValidBits, 0x0611, "ImageProcessing", kUnsigned, 1, 2, Without, 0, 0, 65535)
CORVANTA_DEFINE_TAGS(CORVANTA_ORF_IMAGEPROCESSING_TAGS)
} // namespace ImageProcessing

namespace RawInfo {
#define CORVANTA_ORF_RAWINFO_TAGS(X, V)                                                                            \
    V(WB_RBLevelsUsed, 0x0100, "RawInfo", kUnsigned, 2, 4, Without, 0, 0, 65535)                                   \
    X(BlackLevel2, 0x0600, "RawInfo", kUnsigned, 3, 4, Without)                                       \
    V(ValidPixelDepth, 0x0611, "RawInfo", kUnsigned, 1, 2, Without, 0, 0, 65535)
CORVANTA_DEFINE_TAGS(CORVANTA_ORF_RAWINFO_TAGS)
} // namespace RawInfo

namespace Equipment {
#define CORVANTA_ORF_EQUIPMENT_TAGS(X, V) X(LensType, 0x0201, "Equipment", kBytes, 4, 6, Without)
CORVANTA_DEFINE_TAGS(CORVANTA_ORF_EQUIPMENT_TAGS)
} // namespace Equipment

} // namespace OrfTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
