#pragma once
// Every tag the ARW reader takes, declared once (camera/TagDeclarations.h):
// the reader looks their values up only through these rows.

#include "document/fileformat/formats/camera/TagDeclarations.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace ArwTags {

using namespace CameraTags;

// (raw: SubIFD0, the sensor data's directory. The maker note's values are
// at offsets from the file's start; the Minolta directory inside it, the
// MRW block and the enciphered SR2 directory of the private data are read
// by their own walks; a number 0 is a field of the MRW block, not a tag,
// or the preview's stream as the tag engine keeps it. The tag engine takes
// a maker note's value field for its place whatever its type. The Minolta
// white balance record holds its three levels 150 bytes in; MRWInfo is
// the MRW block stored as the entry's bytes, or its place as a LONG. The
// previews: IFD0 and the directories of the images GetListOfImages lists.
// N rows: N(Constant, "name in the tag engine", number, ...).)
#define CORVANTA_ARW_TAGS(X, V, N)                                                                                    \
    V(Orientation, 274, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                                \
    X(Make, 271, "IFD0", kAscii, 1, kAnyCount, Refuse)                                                                \
    X(Model, 272, "IFD0", kAscii, 1, kAnyCount, Without)                                                              \
    V(ResolutionUnit, 296, "IFD0, raw", kUnsigned, 1, 1, Without, 0, 0, 65535)                                        \
    X(XResolution, 282, "IFD0, raw", kUReal, 1, 1, Without)                                                           \
    X(YResolution, 283, "IFD0, raw", kUReal, 1, 1, Without)                                                           \
    V(ImageWidth, 256, "IFD0, raw", kUnsigned, 1, 1, Refuse, 0, 1, 4294967295.0)                                      \
    V(ImageLength, 257, "IFD0, raw", kUnsigned, 1, 1, Refuse, 0, 1, 4294967295.0)                                     \
    V(StripOffsets, 273, "raw", kUnsigned | kIfd, 1, 1, Refuse, 0, 8, 4294967295.0)                                   \
    V(StripByteCounts, 279, "raw", kUnsigned | kIfd, 1, 1, Refuse, 0, 1, 4294967295.0)                                \
    V(Compression, 259, "raw", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                                  \
    V(BitsPerSample, 258, "raw", kUnsigned, 1, 4, Refuse, 0, 0, 65535)                                                \
    V(CFARepeatPatternDIM, 33421, "raw", kUnsigned, 2, 2, Without, 0, 0, 65535)                                       \
    X(CFAPattern, 33422, "raw", kBytes, 4, 4, Without)                                                                \
    V(SonyCurve, 28688, "raw", kShort, 4, 4, Without, 0, 0, 65535)                                                    \
    CORVANTA_EXIF_EXPOSURE_TAGS(X, V)                                                                              \
    X(Gamma, 42240, "EXIF", kUReal, 1, 1, Without)                                                                    \
    V(ColorTemperature, 0xB021, "MakerNote", kUnsigned, 1, 1, Without, 0, 0, 65535)                                   \
    X(LensType, 0xB027, "MakerNote", kUnsigned, 1, 1, Without)                                                        \
    X(WBInfoA100, 0x0020, "MinoltaTags", kBytes, 156, kAnyCount, Without)                                             \
    X(WB_GBRGLevels, 0, "MRWInfo", kUnsigned, 4, 4, Without)                                                          \
    X(SensorHeight, 0, "MRWInfo", kUnsigned, 1, 1, Without)                                                           \
    X(SensorWidth, 0, "MRWInfo", kUnsigned, 1, 1, Without)                                                            \
    X(BitDepth, 0, "MRWInfo", kUnsigned | kByte, 1, 1, Refuse)                                                        \
    X(StorageMethod, 0, "MRWInfo", kUnsigned | kByte, 1, 1, Refuse)                                                   \
    X(BayerPattern, 0, "MRWInfo", kUnsigned | kByte, 1, 1, Without)                                                   \
    X(DNGPrivateData, 50740, "IFD0", kPointer, 1, 1, Without)                                                            \
    X(SubIFDs, 330, "IFD0", kPointer, 1, 1, Refuse)                                                                      \
    N(ExifIFD, "Exif IFD Pointer", 34665, "IFD0", kPointer, 1, 1, Refuse)                                                \
    X(MakerNote, 37500, "EXIF", kAnyType, 1, kAnyCount, Refuse)                                            \
    X(MinoltaMakerNote, 0xB028, "MakerNote", kPointer, 1, 1, Without)                                                    \
    X(JPEGInterchangeFormat, 513, "previews", kLong, 1, 1, Without)                                                   \
    X(JPEGInterchangeFormatLength, 514, "previews", kLong, 1, 1, Without)                                             \
    X(JPEGInterchangeFormatArray, 0, "previews", Type(0), 0, kAnyCount, Without)                                      \
    X(SR2SubIFDOffset, 0x7200, "DNGPrivateData", kUnsigned | kIfd, 1, 1, Without)                                            \
    X(SR2SubIFDLength, 0x7201, "DNGPrivateData", kUnsigned, 1, 1, Without)                                            \
    X(SR2SubIFDKey, 0x7221, "DNGPrivateData", kUnsigned | kBytes, 1, 4, Refuse)                                       \
    X(MRWInfo, 0x7250, "DNGPrivateData", kLong | kBytes, 1, kAnyCount, Without)                                       \
    X(WB_RGGBLevels, 0x7313, "SR2SubIFD", kShort | kSShort, 4, 4, Without)


CORVANTA_ARW_TAGS(CORVANTA_TAG_ROW, CORVANTA_TAG_BY_VALUE_ROW, CORVANTA_TAG_NAMED_ROW)
inline constexpr const Declaration* kAll[] = {
    CORVANTA_ARW_TAGS(CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS, CORVANTA_TAG_ADDRESS)};

} // namespace ArwTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
