#pragma once
// Where the camera readers' tag declarations differ from exiftool's tag
// tables (`exiftool -listx`), each difference with its reason.
// CameraTagExiftoolTest.cpp finds the differences from the declarations
// themselves and requires each row here, and each row here to be one.
#include <string>
#include <vector>

namespace CameraTagDeviations {

struct Deviation {
    std::string reader, tag, what, reason;
};

// The reasons.
inline const char* const kShortOrLong =
    "a 32-bit value stored as SHORT is the same unsigned number: TIFF 6.0 gives SHORT or LONG for the sizes, rows "
    "and strips, and libtiff reads any 32-bit tag stored as SHORT";
inline const char* const kLongForShort =
    "a 16-bit value stored as LONG is the same unsigned number in another width: libtiff reads a 16-bit tag stored "
    "as LONG where it fits (a row of a range, 0-65535, refuses or says one that does not)";
inline const char* const kRealTypes =
    "FLOAT and DOUBLE hold the same real number as the rational exiftool writes (libtiff converts them for real "
    "tags, dcraw's getreal reads every number type); taken only when normal and finite, and a rational of "
    "denominator 0 is no number (UnfitReason)";
inline const char* const kNoTiffEntry =
    "not a TIFF entry: a CIFF record (judged by CrwTags::DeclaredRecords: kind, size, values, place), a field of "
    "the RAF header, or a field of an MRW block, which exiftool reads as records or bytes, not as tags";
inline const char* const kNoFormat =
    "exiftool's row gives no format ('?': a value it decodes itself, a pointer or a table of offsets): nothing to "
    "compare; the types are those of the format's own document or of the vendor's files as dcraw reads them";
inline const char* const kSubDirectory =
    "exiftool -listx lists no row for it: a pointer to a sub-directory or a block exiftool decodes as a table of "
    "its own (ExifOffset, the maker-note sub-directories, Canon's CameraSettings, ShotInfo, CameraInfo, WBInfo, "
    "SensorInfo and ColorBalance, Sony's MRW and Minolta blocks, the Fuji directory)";
inline const char* const kTextInBytes =
    "text stored as BYTE or UNDEFINED holds the same characters: the tag engine keeps it (SetAsideNotText refuses "
    "only number types), as exiftool and dcraw read it";
inline const char* const kMakerNotePlace =
    "a maker note's value field is its place whatever its type (kAnyType): cameras store it as UNDEFINED, some "
    "as LONG or BYTE, and exiftool and dcraw follow it whatever the type";
inline const char* const kOffsetsAsPlaces =
    "TIFF 6.0: SHORT or LONG; IFD (13) is the type of a place (TIFF Technical Note 1), which libtiff reads for "
    "offsets and byte counts, as the tag engine's own row of them does (TagTables)";
inline const char* const kBytesAlike = "BYTE and UNDEFINED hold the same bytes";
inline const char* const kDngAsShotNeutral = "Adobe DNG 1.4: SHORT or RATIONAL";
inline const char* const kDngBlackLevel = "Adobe DNG 1.4: SHORT, LONG or RATIONAL";
inline const char* const kDngLinearization =
    "Adobe DNG 1.4: SHORT; other number types are taken by value only when every value is a whole level "
    "from 0 to 65535, and said (byValue)";
inline const char* const kDngCrop =
    "Adobe DNG 1.4: SHORT, LONG or RATIONAL (exiftool writes int32u); FLOAT and DOUBLE as for the real "
    "tags, taken only when normal and finite";
inline const char* const kDngDims =
    "Adobe DNG 1.4: SHORT or LONG, 3 values (hue, saturation and value divisions); 2 are read "
    "with 1 value division";
inline const char* const kMinoltaA100 =
    "the Minolta maker note of the DSLR-A100's white balance, which exiftool does not list; the bytes as dcraw "
    "reads them";
inline const char* const kSonyPrivatePointer =
    "Sony stores the place of its private block (DNGPrivateData) as LONG, not as the BYTE of Adobe DNG 1.4: "
    "a pointer, LONG or IFD";
inline const char* const kOurThumbnail =
    "no tag of the file: the name under which the tag engine keeps the thumbnail's bytes it read";
inline const char* const kSonyKey =
    "the SR2 key's four bytes as Sony's files store them (LONG, or the same bytes as BYTE or UNDEFINED, read "
    "big-endian as dcraw's get4), or a SHORT one";
inline const char* const kSonyWbLevels =
    "SHORT beside exiftool's SSHORT: the same 16-bit words, read as dcraw's get2 reads them (LONG, once taken, is "
    "not: another white balance)";
inline const char* const kSamsungBlack =
    "black levels are 0 or more: LONG, as the Samsung files store them (dcraw reads the words whatever the type)";
inline const char* const kSamsungRowTable =
    "the place and length of Samsung's row table (exiftool's SamsungRawPointersOffset and Length, format '?' or "
    "int32u): the place LONG or IFD, the length LONG";
inline const char* const kOlympusLensType =
    "the lens type's bytes (make, unknown, model, sub-model, ...): exiftool reads 6, the reader the first 4 it "
    "looks up (its lens table, checked against exiftool's in OrfLensExiftoolTest)";
inline const char* const kOlympusCounts =
    "Olympus bodies store these with counts of their own (one level or two, three or four black levels): the "
    "reader takes the first values it needs, as dcraw does, and refuses or says fewer";
inline const char* const kPentaxLensType = "Pentax's lens type, which exiftool decodes as a table of its own";
inline const char* const kPentaxBlack =
    "four black levels (one per site), three (red, green, blue) or one for every site, as the reader "
    "spreads them over the sites";
inline const char* const kFujiRecordBytes =
    "a RAF directory record is a tag, a size in bytes and its bytes (no field type): its 16-bit big-endian words "
    "are counted in bytes (exiftool's table counts them in words)";
inline const char* const kFujiRecordUnlisted =
    "a record of the Fuji directory that exiftool does not list (the second raw size, the packing), as dcraw and "
    "LibRaw read it";

inline const std::vector<Deviation> kDeviations = {
    {"DNG", "NewSubfileType", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"DNG", "SubIFDs", "exiftool's format ?, no field type", kNoFormat},
    {"DNG", "Orientation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "AnalogBalance", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "BaselineExposure", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "ShadowScale", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "ColorimetricReference", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "ColorMatrix1", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "ColorMatrix2", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "ForwardMatrix1", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "ForwardMatrix2", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "CalibrationIlluminant1", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "CalibrationIlluminant2", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "CameraCalibration1", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "CameraCalibration2", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "ReductionMatrix1", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "ReductionMatrix2", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "AsShotNeutral", "types SHORT or RATIONAL, exiftool rational64u", kDngAsShotNeutral},
    {"DNG", "AsShotWhiteXY", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "LensInfo", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "ProfileHueSatMapDims", "types SHORT or LONG, exiftool int32u", kDngDims},
    {"DNG", "ProfileHueSatMapDims", "count 2 to 3, exiftool 3", kDngDims},
    {"DNG", "ProfileLookTableDims", "types SHORT or LONG, exiftool int32u", kDngDims},
    {"DNG", "ProfileLookTableDims", "count 2 to 3, exiftool 3", kDngDims},
    {"DNG", "ExposureTime", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "FNumber", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "FocalLength", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "ISOSpeedRatings", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "MaxApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "ApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "ImageWidth", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"DNG", "ImageLength", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"DNG", "BitsPerSample", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "Compression", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "PhotometricInterpretation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "StripOffsets", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"DNG", "SamplesPerPixel", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "RowsPerStrip", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"DNG", "StripByteCounts", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"DNG", "XResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "YResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "PlanarConfiguration", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "ResolutionUnit", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "TileWidth", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"DNG", "TileLength", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"DNG", "TileOffsets", "exiftool's format ?, no field type", kNoFormat},
    {"DNG", "TileByteCounts", "exiftool's format ?, no field type", kNoFormat},
    {"DNG", "SampleFormat", "exiftool's format ?, no field type", kNoFormat},
    {"DNG", "CFARepeatPatternDIM", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "CFALayout", "exiftool's format ?, no field type", kNoFormat},
    {"DNG", "LinearizationTable", "types BYTE, SHORT, LONG, RATIONAL, SBYTE, SSHORT, SLONG, SRATIONAL, FLOAT or DOUBLE, exiftool int16u", kDngLinearization},
    {"DNG", "BlackLevelRepeatDim", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"DNG", "BlackLevel", "types SHORT, LONG or RATIONAL, exiftool rational64u", kDngBlackLevel},
    {"DNG", "BlackLevelDeltaH", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "BlackLevelDeltaV", "types SRATIONAL, FLOAT or DOUBLE, exiftool rational64s", kRealTypes},
    {"DNG", "WhiteLevel", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"DNG", "DefaultScale", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"DNG", "DefaultCropOrigin", "types SHORT, LONG, RATIONAL, FLOAT or DOUBLE, exiftool int32u", kDngCrop},
    {"DNG", "DefaultCropSize", "types SHORT, LONG, RATIONAL, FLOAT or DOUBLE, exiftool int32u", kDngCrop},
    {"DNG", "ActiveArea", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"ARW", "Orientation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ARW", "ResolutionUnit", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ARW", "XResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ARW", "YResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ARW", "ImageWidth", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"ARW", "ImageLength", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"ARW", "StripOffsets", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"ARW", "StripByteCounts", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"ARW", "Compression", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ARW", "BitsPerSample", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ARW", "CFARepeatPatternDIM", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ARW", "CFAPattern", "types BYTE or UNDEFINED, exiftool int8u", kBytesAlike},
    {"ARW", "SonyCurve", "exiftool's format ?, no field type", kNoFormat},
    {"ARW", "ExposureTime", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ARW", "FNumber", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ARW", "FocalLength", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ARW", "ISOSpeedRatings", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ARW", "MaxApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ARW", "ApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ARW", "Gamma", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ARW", "ColorTemperature", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"ARW", "LensType", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"ARW", "WBInfoA100", "no exiftool row", kMinoltaA100},
    {"ARW", "WB_GBRGLevels", "no TIFF entry", kNoTiffEntry},
    {"ARW", "SensorHeight", "no TIFF entry", kNoTiffEntry},
    {"ARW", "SensorWidth", "no TIFF entry", kNoTiffEntry},
    {"ARW", "BitDepth", "no TIFF entry", kNoTiffEntry},
    {"ARW", "StorageMethod", "no TIFF entry", kNoTiffEntry},
    {"ARW", "BayerPattern", "no TIFF entry", kNoTiffEntry},
    {"ARW", "DNGPrivateData", "types LONG or IFD, exiftool undef/int8u", kSonyPrivatePointer},
    {"ARW", "SubIFDs", "exiftool's format ?, no field type", kNoFormat},
    {"ARW", "Exif IFD Pointer", "no exiftool row", kSubDirectory},
    {"ARW", "MakerNote", "types BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT or DOUBLE, exiftool undef", kMakerNotePlace},
    {"ARW", "MinoltaMakerNote", "no exiftool row", kSubDirectory},
    {"ARW", "JPEGInterchangeFormatArray", "no exiftool row", kOurThumbnail},
    {"ARW", "SR2SubIFDOffset", "exiftool's format ?, no field type", kNoFormat},
    {"ARW", "SR2SubIFDLength", "exiftool's format ?, no field type", kNoFormat},
    {"ARW", "SR2SubIFDKey", "types BYTE, SHORT, LONG or UNDEFINED, exiftool int32u", kSonyKey},
    {"ARW", "MRWInfo", "no exiftool row", kSubDirectory},
    {"ARW", "WB_RGGBLevels", "types SHORT or SSHORT, exiftool int16s", kSonyWbLevels},
    {"SRW", "Orientation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"SRW", "Make", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"SRW", "Model", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"SRW", "XResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"SRW", "YResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"SRW", "ResolutionUnit", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"SRW", "Exif IFD Pointer", "no exiftool row", kSubDirectory},
    {"SRW", "SubIFDs", "exiftool's format ?, no field type", kNoFormat},
    {"SRW", "MakerNote", "types BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT or DOUBLE, exiftool undef", kMakerNotePlace},
    {"SRW", "ImageWidth", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"SRW", "ImageLength", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"SRW", "BitsPerSample", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"SRW", "Compression", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"SRW", "StripOffsets", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"SRW", "StripByteCounts", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"SRW", "RowsPerStrip", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"SRW", "Unknown (40976)", "exiftool's format ?, no field type", kSamsungRowTable},
    {"SRW", "Unknown (40977)", "exiftool's format ?, no field type", kSamsungRowTable},
    {"SRW", "ExposureTime", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"SRW", "FNumber", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"SRW", "FocalLength", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"SRW", "ISOSpeedRatings", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"SRW", "MaxApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"SRW", "ApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"SRW", "WB_RGGBLevelsBlack", "types LONG, exiftool int32s", kSamsungBlack},
    {"SRW", "LensType", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"SRW", "JPEGInterchangeFormatArray", "no exiftool row", kOurThumbnail},
    {"RW2", "SensorWidth", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "SensorHeight", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "SensorTopBorder", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "SensorLeftBorder", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "SensorBottomBorder", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "SensorRightBorder", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "CFAPattern", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "BitsPerSample", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "Compression", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "ISO", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "BlackLevelRed", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "BlackLevelGreen", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "BlackLevelBlue", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "WBRedLevel", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "WBGreenLevel", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "WBBlueLevel", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "CompressionParam", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "RawDataOffset", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "Make", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"RW2", "Model", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"RW2", "StripOffsets", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "Orientation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "RowsPerStrip", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "StripByteCounts", "exiftool's format ?, no field type", kNoFormat},
    {"RW2", "Exif IFD Pointer", "no exiftool row", kSubDirectory},
    {"RW2", "ExposureTime", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RW2", "FNumber", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RW2", "FocalLength", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RW2", "ISOSpeedRatings", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RW2", "MaxApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RW2", "ApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ORF", "ImageWidth", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"ORF", "ImageLength", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"ORF", "BitsPerSample", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "Compression", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "PhotometricInterpretation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "Make", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"ORF", "Model", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"ORF", "StripOffsets", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"ORF", "Orientation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "RowsPerStrip", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"ORF", "StripByteCounts", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"ORF", "XResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ORF", "YResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ORF", "ResolutionUnit", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "Exif IFD Pointer", "no exiftool row", kSubDirectory},
    {"ORF", "CFAPattern", "types BYTE or UNDEFINED, exiftool undef", kBytesAlike},
    {"ORF", "MakerNote", "types BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT or DOUBLE, exiftool undef", kMakerNotePlace},
    {"ORF", "ExposureTime", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ORF", "FNumber", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ORF", "FocalLength", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ORF", "ISOSpeedRatings", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "MaxApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ORF", "ApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"ORF", "ThumbnailImage", "types BYTE or UNDEFINED, exiftool undef", kBytesAlike},
    {"ORF", "BlackLevel", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "BlackLevel", "count 3 to 4, exiftool 4", kOlympusCounts},
    {"ORF", "RedBalance", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "RedBalance", "count 1 to 2, exiftool 2", kOlympusCounts},
    {"ORF", "BlueBalance", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "BlueBalance", "count 1 to 2, exiftool 2", kOlympusCounts},
    {"ORF", "ValidBits", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "ValidBits", "count 1 to 2, exiftool 2", kOlympusCounts},
    {"ORF", "EquipmentIFD", "no exiftool row", kSubDirectory},
    {"ORF", "CameraSettingsIFD", "no exiftool row", kSubDirectory},
    {"ORF", "RawDevelopmentIFD", "no exiftool row", kSubDirectory},
    {"ORF", "RawDevelopment2IFD", "no exiftool row", kSubDirectory},
    {"ORF", "ImageProcessingIFD", "no exiftool row", kSubDirectory},
    {"ORF", "FocusInfoIFD", "types LONG, UNDEFINED or IFD, exiftool undef", kSubDirectory},
    {"ORF", "RawInfoIFD", "no exiftool row", kSubDirectory},
    {"ORF", "WB_RBLevels", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "WB_RBLevels", "count 2 to 4, exiftool 2", kOlympusCounts},
    {"ORF", "BlackLevel2", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "BlackLevel2", "count 3 to 4, exiftool 4", kOlympusCounts},
    {"ORF", "ValidBits", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "ValidBits", "count 1 to 2, exiftool 2", kOlympusCounts},
    {"ORF", "WB_RBLevelsUsed", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "WB_RBLevelsUsed", "count 2 to 4, exiftool 2", kOlympusCounts},
    {"ORF", "BlackLevel2", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "BlackLevel2", "count 3 to 4, exiftool 4", kOlympusCounts},
    {"ORF", "ValidPixelDepth", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"ORF", "ValidPixelDepth", "count 1 to 2, exiftool 2", kOlympusCounts},
    {"ORF", "LensType", "types BYTE or UNDEFINED, exiftool int8u", kOlympusLensType},
    {"ORF", "LensType", "count 4 to 6, exiftool 6", kOlympusCounts},
    {"PEF", "ImageWidth", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"PEF", "ImageLength", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"PEF", "BitsPerSample", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"PEF", "Compression", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"PEF", "Make", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"PEF", "Model", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"PEF", "StripOffsets", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"PEF", "Orientation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"PEF", "RowsPerStrip", "types SHORT or LONG, exiftool int32u", kShortOrLong},
    {"PEF", "StripByteCounts", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"PEF", "XResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"PEF", "YResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"PEF", "ResolutionUnit", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"PEF", "Exif IFD Pointer", "no exiftool row", kSubDirectory},
    {"PEF", "CFAPattern", "types BYTE or UNDEFINED, exiftool undef", kBytesAlike},
    {"PEF", "MakerNote", "types BYTE or UNDEFINED, exiftool undef", kMakerNotePlace},
    {"PEF", "ExposureTime", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"PEF", "FNumber", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"PEF", "FocalLength", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"PEF", "ISOSpeedRatings", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"PEF", "MaxApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"PEF", "ApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"PEF", "LensType", "no exiftool row", kPentaxLensType},
    {"PEF", "BlackLevel", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"PEF", "BlackLevel", "count 1 to 4, exiftool 4", kPentaxBlack},
    {"PEF", "WhitePoint", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"PEF", "HuffmanTable", "exiftool's format ?, no field type", kNoFormat},
    {"CR2", "Make", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"CR2", "Model", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"CR2", "Orientation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"CR2", "XResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"CR2", "YResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"CR2", "ResolutionUnit", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"CR2", "Exif IFD Pointer", "no exiftool row", kSubDirectory},
    {"CR2", "MakerNote", "types BYTE, ASCII, SHORT, LONG, RATIONAL, SBYTE, UNDEFINED, SSHORT, SLONG, SRATIONAL, FLOAT or DOUBLE, exiftool undef", kMakerNotePlace},
    {"CR2", "ExposureTime", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"CR2", "FNumber", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"CR2", "FocalLength", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"CR2", "ISOSpeedRatings", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"CR2", "MaxApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"CR2", "ApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"CR2", "CameraSettings", "no exiftool row", kSubDirectory},
    {"CR2", "ShotInfo", "no exiftool row", kSubDirectory},
    {"CR2", "FirmwareVersion", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"CR2", "CameraInfo", "no exiftool row", kSubDirectory},
    {"CR2", "CameraWhiteBalance", "no exiftool row", kSubDirectory},
    {"CR2", "SensorInfo", "no exiftool row", kSubDirectory},
    {"CR2", "ColorBalance", "no exiftool row", kSubDirectory},
    {"CR2", "Compression", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"CR2", "StripOffsets", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"CR2", "StripByteCounts", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"CR2", "RawImageSegmentation", "exiftool's format ?, no field type", kNoFormat},
    {"CR2", "StripByteCounts", "types SHORT, LONG or IFD, exiftool ?/int32u", kOffsetsAsPlaces},
    {"CR2", "JPEGInterchangeFormatLength", "types SHORT or LONG, exiftool int32u/?", kShortOrLong},
    {"RAF", "JpegOffset", "no TIFF entry", kNoTiffEntry},
    {"RAF", "JpegLength", "no TIFF entry", kNoTiffEntry},
    {"RAF", "DirectoryOffset", "no TIFF entry", kNoTiffEntry},
    {"RAF", "DirectoryLength", "no TIFF entry", kNoTiffEntry},
    {"RAF", "CFAOffset", "no TIFF entry", kNoTiffEntry},
    {"RAF", "CFALength", "no TIFF entry", kNoTiffEntry},
    {"RAF", "DirectoryOffset2", "no TIFF entry", kNoTiffEntry},
    {"RAF", "CFAOffset2", "no TIFF entry", kNoTiffEntry},
    {"RAF", "RawImageFullSize", "types UNDEFINED, exiftool int16u", kFujiRecordBytes},
    {"RAF", "RawImageFullSize", "count 4 or more, exiftool 2", kFujiRecordBytes},
    {"RAF", "RawImageSize", "types UNDEFINED, exiftool int16u", kFujiRecordBytes},
    {"RAF", "RawImageSize", "count 4 or more, exiftool 2", kFujiRecordBytes},
    {"RAF", "FujiLayout", "types UNDEFINED, exiftool int8u", kFujiRecordBytes},
    {"RAF", "CFAPattern", "types UNDEFINED, exiftool int8u", kFujiRecordBytes},
    {"RAF", "CFAPattern", "count 1 or more, exiftool 36", kFujiRecordBytes},
    {"RAF", "WB_GRGBLevels", "types UNDEFINED, exiftool int16u", kFujiRecordBytes},
    {"RAF", "WB_GRGBLevels", "count 8 or more, exiftool 4", kFujiRecordBytes},
    {"RAF", "RawImageSize2", "no exiftool row", kFujiRecordUnlisted},
    {"RAF", "FujiIFD", "no exiftool row", kSubDirectory},
    {"RAF", "ImageWidth", "exiftool's format ?, no field type", kNoFormat},
    {"RAF", "ImageHeight", "exiftool's format ?, no field type", kNoFormat},
    {"RAF", "BitsPerSample", "exiftool's format ?, no field type", kNoFormat},
    {"RAF", "Packed", "no exiftool row", kFujiRecordUnlisted},
    {"RAF", "ImageOffset", "exiftool's format ?, no field type", kNoFormat},
    {"RAF", "BlackLevel", "exiftool's format ?, no field type", kNoFormat},
    {"RAF", "WhiteBalance", "exiftool's format ?, no field type", kNoFormat},
    {"RAF", "Make", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"RAF", "Model", "types BYTE, ASCII or UNDEFINED, exiftool string", kTextInBytes},
    {"RAF", "Orientation", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RAF", "XResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RAF", "YResolution", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RAF", "ResolutionUnit", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RAF", "ExposureTime", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RAF", "FNumber", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RAF", "FocalLength", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RAF", "ISOSpeedRatings", "types SHORT or LONG, exiftool int16u", kLongForShort},
    {"RAF", "MaxApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"RAF", "ApertureValue", "types RATIONAL, FLOAT or DOUBLE, exiftool rational64u", kRealTypes},
    {"CRW", "RawData", "no TIFF entry", kNoTiffEntry},
    {"CRW", "JpgFromRaw", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ThumbnailImage", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ImageProps", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ImageInfo", "no TIFF entry", kNoTiffEntry},
    {"CRW", "CameraObject", "no TIFF entry", kNoTiffEntry},
    {"CRW", "EXIF", "no TIFF entry", kNoTiffEntry},
    {"CRW", "RawMakeModel", "no TIFF entry", kNoTiffEntry},
    {"CRW", "CameraSpecification", "no TIFF entry", kNoTiffEntry},
    {"CRW", "BaseISO", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ModelID", "no TIFF entry", kNoTiffEntry},
    {"CRW", "DecoderTable", "no TIFF entry", kNoTiffEntry},
    {"CRW", "SensorInfo", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ColorInfo1", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ColorInfo2", "no TIFF entry", kNoTiffEntry},
    {"CRW", "WhiteBalanceTable", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ShotInfo", "no TIFF entry", kNoTiffEntry},
    {"CRW", "CameraSettings", "no TIFF entry", kNoTiffEntry},
    {"CRW", "FocalLength", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ColorTemperature", "no TIFF entry", kNoTiffEntry},
    {"CRW", "FlashInfo", "no TIFF entry", kNoTiffEntry},
    {"CRW", "ExposureInfo", "no TIFF entry", kNoTiffEntry},
};

} // namespace CameraTagDeviations
