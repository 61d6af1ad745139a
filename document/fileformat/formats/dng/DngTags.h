/*
 * Holds the DNG tag list as one macro that takes two row macros, X and V, so the same rows can be
 * expanded into whatever form the caller passes in. A row gives the tag's name and number, the
 * directories it belongs to, the accepted value types, the lowest and highest count, and Refuse or
 * Without; a V row carries three further columns. ActiveArea, for example, has 4 and 4 as its
 * counts, while ColorMatrix1 has 3 and 12. The exposure rows join through a nested list macro that
 * receives the same X and V. FileFormatDng::CanLoadFile uses the resulting DNGVersion declaration
 * to recognise a file before a reader is built.
 */
#pragma once
// Every tag the DNG reader takes, declared once (camera/TagDeclarations.h):
// the reader looks their values up only through these rows.

#include "document/fileformat/formats/camera/TagDeclarations.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace DngTags {

using namespace CameraTags;

// (Raw: the directory of the full-resolution image, IFD0 or a SubIFD.
// SubIFDs: the tag engine follows it and keeps no entry; the reader judges
// it read again.)
#define CORVANTA_DNG_TAGS(X, V)                                                                                    \
    X(NewSubfileType, 254, "IFD0, SubIFDs", kUnsigned, 1, 1, Refuse)                                               \
    X(SubIFDs, 330, "IFD0", kPointer, 1, kAnyCount, Refuse)                                                           \
    V(Orientation, 274, "IFD0, raw", kUnsigned, 1, 1, Without, 0, 0, 65535)                                                        \
    X(Make, 271, "IFD0", kAscii, 1, kAnyCount, Without)                                                            \
    X(Model, 272, "IFD0", kAscii, 1, kAnyCount, Without)                                                           \
    X(DNGVersion, 50706, "IFD0", kByte, 4, 4, Refuse)                                                              \
    X(AnalogBalance, 50727, "IFD0", kUReal, 1, 4, Without)                                                      \
    X(BaselineExposure, 50730, "IFD0", kSReal, 1, 1, Without)                                                  \
    X(ShadowScale, 50739, "IFD0", kUReal, 1, 1, Without)                                                        \
    V(ColorimetricReference, 50879, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                                 \
    X(ColorMatrix1, 50721, "IFD0", kSReal, 3, 12, Without)                                                     \
    X(ColorMatrix2, 50722, "IFD0", kSReal, 3, 12, Without)                                                     \
    X(ForwardMatrix1, 50964, "IFD0", kSReal, 3, 12, Without)                                                   \
    X(ForwardMatrix2, 50965, "IFD0", kSReal, 3, 12, Without)                                                   \
    V(CalibrationIlluminant1, 50778, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                                \
    V(CalibrationIlluminant2, 50779, "IFD0", kUnsigned, 1, 1, Without, 0, 0, 65535)                                                \
    X(CameraCalibration1, 50723, "IFD0", kSReal, 1, 16, Without)                                               \
    X(CameraCalibration2, 50724, "IFD0", kSReal, 1, 16, Without)                                               \
    X(ReductionMatrix1, 50725, "IFD0", kSReal, 3, 12, Without)                                                 \
    X(ReductionMatrix2, 50726, "IFD0", kSReal, 3, 12, Without)                                                 \
    X(AsShotNeutral, 50728, "IFD0", kShort | kRational, 1, 4, Without)                                             \
    X(AsShotWhiteXY, 50729, "IFD0", kUReal, 2, 2, Without)                                                      \
    X(LensInfo, 50736, "IFD0", kUReal, 4, 4, Without)                                                           \
    X(ProfileHueSatMapDims, 50937, "IFD0", kUnsigned, 2, 3, Without)                                                   \
    X(ProfileHueSatMapData1, 50938, "IFD0", kFloat, 1, kAnyCount, Without)                                         \
    X(ProfileHueSatMapData2, 50939, "IFD0", kFloat, 1, kAnyCount, Without)                                         \
    X(ProfileLookTableDims, 50981, "IFD0", kUnsigned, 2, 3, Without)                                                   \
    X(ProfileLookTableData, 50982, "IFD0", kFloat, 1, kAnyCount, Without)                                          \
    CORVANTA_EXIF_EXPOSURE_TAGS(X, V)                                                                              \
    X(ImageWidth, 256, "raw", kUnsigned, 1, 1, Refuse)                                                             \
    X(ImageLength, 257, "raw", kUnsigned, 1, 1, Refuse)                                                            \
    V(BitsPerSample, 258, "raw", kUnsigned, 1, 4, Refuse, 0, 1, 65535)                                                             \
    V(Compression, 259, "raw", kUnsigned, 1, 1, Refuse, 0, 1, 65535)                                                               \
    V(PhotometricInterpretation, 262, "raw", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                                 \
    X(StripOffsets, 273, "raw", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                            \
    V(SamplesPerPixel, 277, "raw", kUnsigned, 1, 1, Refuse, 0, 1, 65535)                                                           \
    X(RowsPerStrip, 278, "raw", kUnsigned, 1, 1, Refuse)                                                           \
    X(StripByteCounts, 279, "raw", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                         \
    X(XResolution, 282, "raw", kUReal, 1, 1, Without)                                                           \
    X(YResolution, 283, "raw", kUReal, 1, 1, Without)                                                           \
    V(PlanarConfiguration, 284, "raw", kUnsigned, 1, 1, Refuse, 0, 1, 65535)                                                       \
    V(ResolutionUnit, 296, "raw", kUnsigned, 1, 1, Without, 0, 0, 65535)                                                           \
    X(TileWidth, 322, "raw", kUnsigned, 1, 1, Refuse)                                                              \
    X(TileLength, 323, "raw", kUnsigned, 1, 1, Refuse)                                                             \
    X(TileOffsets, 324, "raw", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                             \
    X(TileByteCounts, 325, "raw", kUnsigned | kIfd, 1, kAnyCount, Refuse)                                          \
    V(SampleFormat, 339, "raw", kUnsigned, 1, 4, Refuse, 0, 1, 65535)                                                              \
    V(CFARepeatPatternDIM, 33421, "raw", kUnsigned, 2, 2, Refuse, 0, 0, 65535)                                                     \
    X(CFAPattern, 33422, "raw", kByte, 1, 36, Refuse)                                                              \
    V(CFALayout, 50711, "raw", kUnsigned, 1, 1, Refuse, 0, 0, 65535)                                                               \
    V(LinearizationTable, 50712, "raw", kUnsigned, 1, kAnyCount, Without, kWhole | kReal, 0, 65535)                    \
    V(BlackLevelRepeatDim, 50713, "raw", kUnsigned, 2, 2, Without, 0, 0, 65535)                                                    \
    X(BlackLevel, 50714, "raw", kUnsigned | kRational, 1, 144, Without)                                            \
    X(BlackLevelDeltaH, 50715, "raw", kSReal, 1, kAnyCount, Without)                                           \
    X(BlackLevelDeltaV, 50716, "raw", kSReal, 1, kAnyCount, Without)                                           \
    X(WhiteLevel, 50717, "raw", kUnsigned, 1, 4, Without)                                                          \
    X(DefaultScale, 50718, "raw", kUReal, 2, 2, Without)                                                        \
    X(DefaultCropOrigin, 50719, "raw", kUnsigned | kUReal, 2, 2, Without)                                       \
    X(DefaultCropSize, 50720, "raw", kUnsigned | kUReal, 2, 2, Without)                                         \
    X(ActiveArea, 50829, "raw", kUnsigned, 4, 4, Refuse)                                                           \
    X(OpcodeList1, 51008, "raw", kUndefined, 1, kAnyCount, Without)                                                \
    X(OpcodeList2, 51009, "raw", kUndefined, 1, kAnyCount, Without)                                                \
    X(OpcodeList3, 51022, "raw", kUndefined, 1, kAnyCount, Without)

// The list is only text until this line expands it, so names such as kUnsigned and Refuse are
// looked up here, which is why the using directive must stand above. The declarations land in
// DngTags: CanLoadFile compares DngTags::DNGVersion.number, 50706 from its row, with the first
// word of each 12-byte directory entry (2 bytes read, 10 skipped), so changing that number changes
// which files are accepted. When adding a row, end each line but the last with a backslash and put
// no // comment inside the list: lines are joined before comments are removed, so it would swallow
// the rows after it.
CORVANTA_DEFINE_TAGS(CORVANTA_DNG_TAGS)

} // namespace DngTags
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
