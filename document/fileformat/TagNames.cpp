// Names of TIFF, EXIF, GPS and private-directory entries.

#include "document/fileformat/TagsFileStruct.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// One row of a name table that findName searches by halving, so an array of these rows has to stay
// in ascending order of tag. A row put in the wrong place can hide itself or its neighbours from
// the search without any error. The names are string literals and live as long as the program.
struct TagName {
    // Sixteen bits are the width of a tag number in a TIFF directory; 65535, the last row of
    // kTagNames, is the highest that fits.
    unsigned short tag;
    const char* name;
};

// Baseline TIFF and its extensions, registered and vendor tags, EXIF,
// TIFF/EP and DNG; sorted by tag number.
const TagName kTagNames[] = {
    {1, "InteroperabilityIndex"},
    {2, "InteroperabilityVersion"},
    {254, "NewSubfileType"},
    {255, "SubfileType"},
    {256, "ImageWidth"},
    {257, "ImageLength"},
    {258, "BitsPerSample"},
    {259, "Compression"},
    {262, "PhotometricInterpretation"},
    {263, "Thresholding"},
    {264, "CellWidth"},
    {265, "CellLength"},
    {266, "FillOrder"},
    {269, "DocumentName"},
    {270, "ImageDescription"},
    {271, "Make"},
    {272, "Model"},
    {273, "StripOffsets"},
    {274, "Orientation"},
    {277, "SamplesPerPixel"},
    {278, "RowsPerStrip"},
    {279, "StripByteCounts"},
    {280, "MinSampleValue"},
    {281, "MaxSampleValue"},
    {282, "XResolution"},
    {283, "YResolution"},
    {284, "PlanarConfiguration"},
    {285, "PageName"},
    {286, "XPosition"},
    {287, "YPosition"},
    {288, "FreeOffsets"},
    {289, "FreeByteCounts"},
    {290, "GrayResponseUnit"},
    {291, "GrayResponseCurve"},
    {292, "T4Options"},
    {293, "T6Options"},
    {296, "ResolutionUnit"},
    {297, "PageNumber"},
    {300, "ColorResponseUnit"},
    {301, "TransferFunction"},
    {305, "Software"},
    {306, "DateTime"},
    {315, "Artist"},
    {316, "HostComputer"},
    {317, "Predictor"},
    {318, "WhitePoint"},
    {319, "PrimaryChromaticities"},
    {320, "ColorMap"},
    {321, "HalftoneHints"},
    {322, "TileWidth"},
    {323, "TileLength"},
    {324, "TileOffsets"},
    {325, "TileByteCounts"},
    {326, "BadFaxLines"},
    {327, "CleanFaxData"},
    {328, "ConsecutiveBadFaxLines"},
    {330, "SubIFDs"},
    {332, "InkSet"},
    {333, "InkNames"},
    {334, "NumberOfInks"},
    {336, "DotRange"},
    {337, "TargetPrinter"},
    {338, "ExtraSamples"},
    {339, "SampleFormat"},
    {340, "SMinSampleValue"},
    {341, "SMaxSampleValue"},
    {342, "TransferRange"},
    {343, "ClipPath"},
    {344, "XClipPathUnits"},
    {345, "YClipPathUnits"},
    {346, "Indexed"},
    {347, "JPEGTables"},
    {351, "OPIProxy"},
    {400, "GlobalParametersIFD"},
    {401, "ProfileType"},
    {434, "DefaultImageColor"},
    {512, "JPEGProc"},
    {513, "JPEGInterchangeFormat"},
    {514, "JPEGInterchangeFormatLength"},
    {515, "JPEGRestartInterval"},
    {517, "JPEGLosslessPredictors"},
    {518, "JPEGPointTransforms"},
    {519, "JPEGQTables"},
    {520, "JPEGDCTables"},
    {521, "JPEGACTables"},
    {529, "YCbCrCoefficients"},
    {530, "YCbCrSubSampling"},
    {531, "YCbCrPositioning"},
    {532, "ReferenceBlackWhite"},
    {559, "StripRowCounts"},
    {700, "XMLPacket"},
    {4096, "RelatedImageFileFormat"},
    {4097, "RelatedImageWidth"},
    {4098, "RelatedImageLength"},
    {18246, "Rating"},
    {18249, "RatingPercent"},
    {28688, "SonyCurve"},
    {32781, "ImageID"},
    {32953, "RefPts"},
    {32954, "RegionTackPoint"},
    {32955, "RegionWarpCorners"},
    {32956, "RegionAffine"},
    {32995, "Matteing"},
    {32996, "DataType"},
    {32997, "ImageDepth"},
    {32998, "TileDepth"},
    {33300, "ImageFullWidth"},
    {33301, "ImageFullLength"},
    {33302, "TextureFormat"},
    {33303, "WrapModes"},
    {33304, "FovCot"},
    {33305, "WorldToScreen"},
    {33306, "WorldToCamera"},
    {33405, "WriterSerialNumber"},
    {33421, "CFARepeatPatternDIM"},
    {33422, "CFAPattern"},
    {33423, "BatteryLevel"},
    {33424, "KodakDCRPrivateIFD"},
    {33432, "Copyright"},
    {33434, "ExposureTime"},
    {33437, "FNumber"},
    {33723, "IPTCNAA"},
    {34016, "IT8Site"},
    {34017, "IT8ColorSequence"},
    {34018, "IT8Header"},
    {34019, "IT8RasterPading"},
    {34020, "IT8BitsPerRunLength"},
    {34021, "IT8BitsPerExtendedRunLength"},
    {34022, "IT8ColorTable"},
    {34023, "IT8ImageColorIndicator"},
    {34024, "IT8BkgColorIndicator"},
    {34025, "IT8ImageColorValue"},
    {34026, "IT8BkgColorValue"},
    {34027, "IT8PixelIntensityRange"},
    {34028, "IT8TransparencyIndicator"},
    {34029, "IT8ColorCharacterization"},
    {34030, "IT8HCUsage"},
    {34031, "IT8TrapIndicator"},
    {34032, "IT8CMYKEquivalent"},
    {34232, "FrameCount"},
    {34310, "LeafPKTS"},
    {34377, "ImageResources"},
    {34665, "Exif IFD Pointer"},
    {34675, "InterColorProfile"},
    {34732, "ImageLayer"},
    {34750, "JBIGOptions"},
    {34850, "ExposureProgram"},
    {34852, "SpectralSensitivity"},
    {34853, "GPSIFD"},
    {34855, "ISOSpeedRatings"},
    {34856, "OECF"},
    {34857, "Interlace"},
    {34858, "TimeZoneOffset"},
    {34859, "SelfTimerMode"},
    {34864, "SensitivityType"},
    {34865, "StandardOutputSensitivity"},
    {34866, "RecommendedExposureIndex"},
    {34867, "ISOSpeed"},
    {34868, "ISOSpeedLatitudeyyy"},
    {34869, "ISOSpeedLatitudezzz"},
    {34908, "FaxRecvParams"},
    {34909, "FaxSubAddress"},
    {34910, "FaxRecvTime"},
    {34911, "FaxDCS"},
    {34929, "FedexEDR"},
    {36864, "ExifVersion"},
    {36867, "DateTimeOriginal"},
    {36868, "DateTimeDigitized"},
    {37121, "ComponentsConfiguration"},
    {37122, "CompressedBitsPerPixel"},
    {37377, "ShutterSpeedValue"},
    {37378, "ApertureValue"},
    {37379, "BrightnessValue"},
    {37380, "ExposureBiasValue"},
    {37381, "MaxApertureValue"},
    {37382, "SubjectDistance"},
    {37383, "MeteringMode"},
    {37384, "LightSource"},
    {37385, "Flash"},
    {37386, "FocalLength"},
    {37387, "FlashEnergy"},
    {37388, "SpatialFrequencyResponse"},
    {37389, "Noise"},
    {37390, "FocalPlaneXResolution"},
    {37391, "FocalPlaneYResolution"},
    {37392, "FocalPlaneResolutionUnit"},
    {37393, "ImageNumber"},
    {37394, "SecurityClassification"},
    {37395, "ImageHistory"},
    {37396, "SubjectArea"},
    {37397, "ExposureIndex"},
    {37398, "TIFFEPStandardID"},
    {37399, "SensingMethod"},
    {37439, "StoNits"},
    {37500, "MakerNote"},
    {37510, "UserComment"},
    {37520, "SubSecTime"},
    {37521, "SubSecTimeOriginal"},
    {37522, "SubSecTimeDigitized"},
    {37724, "ImageSourceData"},
    {40091, "XPTitle"},
    {40092, "XPComment"},
    {40093, "XPAuthor"},
    {40094, "XPKeywords"},
    {40095, "XPSubject"},
    {40960, "FlashpixVersion"},
    {40961, "ColorSpace"},
    {40962, "PixelXDimension"},
    {40963, "PixelYDimension"},
    {40964, "RelatedSoundFile"},
    {40965, "InteroperabilityIFD"},
    {41483, "FlashEnergy"},
    {41484, "SpatialFrequencyResponse"},
    {41486, "FocalPlaneXResolution"},
    {41487, "FocalPlaneYResolution"},
    {41488, "FocalPlaneResolutionUnit"},
    {41492, "SubjectLocation"},
    {41493, "ExposureIndex"},
    {41495, "SensingMethod"},
    {41728, "FileSource"},
    {41729, "SceneType"},
    {41730, "CFAPattern"},
    {41985, "CustomRendered"},
    {41986, "ExposureMode"},
    {41987, "WhiteBalance"},
    {41988, "DigitalZoomRatio"},
    {41989, "FocalLengthIn35mmFilm"},
    {41990, "SceneCaptureType"},
    {41991, "GainControl"},
    {41992, "Contrast"},
    {41993, "Saturation"},
    {41994, "Sharpness"},
    {41995, "DeviceSettingDescription"},
    {41996, "SubjectDistanceRange"},
    {42016, "ImageUniqueID"},
    {42032, "CameraOwnerName"},
    {42033, "BodySerialNumber"},
    {42034, "LensSpecification"},
    {42035, "LensMake"},
    {42036, "LensModel"},
    {42037, "LensSerialNumber"},
    {42240, "Gamma"},
    {50341, "PrintIM"},
    {50706, "DNGVersion"},
    {50707, "DNGBackwardVersion"},
    {50708, "UniqueCameraModel"},
    {50709, "LocalizedCameraModel"},
    {50710, "CFAPlaneColor"},
    {50711, "CFALayout"},
    {50712, "LinearizationTable"},
    {50713, "BlackLevelRepeatDim"},
    {50714, "BlackLevel"},
    {50715, "BlackLevelDeltaH"},
    {50716, "BlackLevelDeltaV"},
    {50717, "WhiteLevel"},
    {50718, "DefaultScale"},
    {50719, "DefaultCropOrigin"},
    {50720, "DefaultCropSize"},
    {50721, "ColorMatrix1"},
    {50722, "ColorMatrix2"},
    {50723, "CameraCalibration1"},
    {50724, "CameraCalibration2"},
    {50725, "ReductionMatrix1"},
    {50726, "ReductionMatrix2"},
    {50727, "AnalogBalance"},
    {50728, "AsShotNeutral"},
    {50729, "AsShotWhiteXY"},
    {50730, "BaselineExposure"},
    {50731, "BaselineNoise"},
    {50732, "BaselineSharpness"},
    {50733, "BayerGreenSplit"},
    {50734, "LinearResponseLimit"},
    {50735, "CameraSerialNumber"},
    {50736, "LensInfo"},
    {50737, "ChromaBlurRadius"},
    {50738, "AntiAliasStrength"},
    {50739, "ShadowScale"},
    {50740, "DNGPrivateData"},
    {50741, "MakerNoteSafety"},
    {50752, "RawImageSegmentation"},
    {50778, "CalibrationIlluminant1"},
    {50779, "CalibrationIlluminant2"},
    {50780, "BestQualityScale"},
    {50781, "RawDataUniqueID"},
    {50827, "OriginalRawFileName"},
    {50828, "OriginalRawFileData"},
    {50829, "ActiveArea"},
    {50830, "MaskedAreas"},
    {50831, "AsShotICCProfile"},
    {50832, "AsShotPreprofileMatrix"},
    {50833, "CurrentICCProfile"},
    {50834, "CurrentPreProfileMatrix"},
    {50879, "ColorimetricReference"},
    {50931, "CameraCalibrationSignature"},
    {50932, "ProfileCalibrationSignature"},
    {50933, "ExtraCameraProfiles"},
    {50934, "AsShotProfileName"},
    {50935, "NoiseReductionApplied"},
    {50936, "ProfileName"},
    {50937, "ProfileHueSatMapDims"},
    {50938, "ProfileHueSatMapData1"},
    {50939, "ProfileHueSatMapData2"},
    {50940, "ProfileToneCurve"},
    {50941, "ProfileEmbedPolicy"},
    {50942, "ProfileCopyright"},
    {50964, "ForwardMatrix1"},
    {50965, "ForwardMatrix2"},
    {50966, "PreviewApplicationName"},
    {50967, "PreviewApplicationVersion"},
    {50968, "PreviewSettingsName"},
    {50969, "PreviewSettingsDigest"},
    {50970, "PreviewColorSpace"},
    {50971, "PreviewDateTime"},
    {50972, "RawImageDigest"},
    {50973, "OriginalRawFileDigest"},
    {50974, "SubTileBlockSize"},
    {50975, "RowInterleaveFactor"},
    {50981, "ProfileLookTableDims"},
    {50982, "ProfileLookTableData"},
    {51008, "OpcodeList1"},
    {51009, "OpcodeList2"},
    {51022, "OpcodeList3"},
    {51041, "NoiseProfile"},
    {51043, "TimeCodes"},
    {51044, "FrameRate"},
    {51058, "TStop"},
    {51071, "NuvelPrivateDirectory"},
    {51081, "ReelName"},
    {51089, "OriginalDefaultFinalSize"},
    {51090, "OriginalBestQualityFinalSize"},
    {51091, "OriginalDefaultCropSize"},
    {51105, "CameraLabel"},
    {51107, "ProfileHueSatMapEncoding"},
    {51108, "ProfileLookTableEncoding"},
    {51109, "BaselineExposureOffset"},
    {51110, "DefaultBlackRender"},
    {51111, "NewRawImageDigest"},
    {51112, "RawToPreviewGain"},
    {51113, "CacheBlob"},
    {51114, "CacheVersion"},
    {51125, "DefaultUserCrop"},
    {65024, "KodakKDCPrivateIFD"},
    {65535, "DCSHueShiftValues"},
};

// The position in this array is the tag number, since the GPS directory counts its tags from 0
// without a gap: 0 is GPSVersionID, 29 is GPSDateStamp, 31 is GPSHPositioningError. A row inserted
// or removed in the middle would rename every tag after it, so new tags can only be added at the
// end, in the order of their numbers.
const char* const kGpsNames[] = {
    "GPSVersionID",
    "GPSLatitudeRef",
    "GPSLatitude",
    "GPSLongitudeRef",
    "GPSLongitude",
    "GPSAltitudeRef",
    "GPSAltitude",
    "GPSTimeStamp",
    "GPSSatellites",
    "GPSStatus",
    "GPSMeasureMode",
    "GPSDOP",
    "GPSSpeedRef",
    "GPSSpeed",
    "GPSTrackRef",
    "GPSTrack",
    "GPSImgDirectionRef",
    "GPSImgDirection",
    "GPSMapDatum",
    "GPSDestLatitudeRef",
    "GPSDestLatitude",
    "GPSDestLongitudeRef",
    "GPSDestLongitude",
    "GPSDestBearingRef",
    "GPSDestBearing",
    "GPSDestDistanceRef",
    "GPSDestDistance",
    "GPSProcessingMethod",
    "GPSAreaInformation",
    "GPSDateStamp",
    "GPSDifferential",
    "GPSHPositioningError",
};

// Names for the program's private directory, in ascending order as findName needs. They are kept
// apart from kTagNames because such numbers have a meaning only within their own directory: 0xF007
// is LayerLocks here, but ImageOffset in the Fuji raw block. None of these numbers has a row in
// kTagNames, so searching this table first hides no general name.
const TagName kPrivateNames[] = {
    {0xF001, "Description"}, {0xF002, "LayerName"}, {0xF003, "LayerID"}, {0xF004, "LayerOwnerId"},
    {0xF005, "LayerType"}, {0xF006, "LayerState"}, {0xF007, "LayerLocks"}, {0xF008, "LayerBlendModeKey"},
    {0xF009, "LayerBlendChannels"}, {0xF00A, "LayerOpacity"}, {0xF00B, "LayerBlendSourceRange"},
    {0xF00C, "LayerBlendDestinationRange"}, {0xF00D, "LayerSelected"},
    {0xF020, "ArtisticBackType"}, {0xF021, "ArtisticTextureScale"}, {0xF022, "ArtisticTextureRough"},
    {0xF023, "ArtisticColorOpacity"}, {0xF024, "ArtisticColorTrans"}, {0xF025, "ArtisticBackColor1"},
    {0xF026, "ArtisticBackColor2"}, {0xF027, "ArtisticPaintColor"}, {0xF028, "ArtisticPaintBump"},
    {0xF029, "ArtisticPaintDamp"}, {0xF02A, "ArtisticTextureBump"},
};

// Looks a tag number up in the rows from begin up to, but not including, end, and returns the
// literal from the table or null when the number has no row. The caller decides what an unnamed
// tag is called. The same function serves both sorted tables; the GPS names are indexed directly
// instead.
const char* findName(const TagName* begin, const TagName* end, unsigned int tag)
{
    // lower_bound finds the first row whose tag is not below the number sought, which need not be
    // a match: 260 has no row in kTagNames, and the search stops at 262.
    const TagName* it =
        std::lower_bound(begin, end, tag, [](const TagName& row, unsigned int t) { return row.tag < t; });
    // The test against end has to come first, because a number above the last row gives end, which
    // must not be dereferenced. In kPrivateNames that happens for each number above 0xF02A. The
    // comparison of the tags then rejects a mere neighbour, such as 262 found for 260.
    return (it != end && it->tag == tag) ? it->name : nullptr;
}

// Makes a name from the number itself, so that two unnamed tags of one directory can still be told
// apart.
QByteArray unknownName(unsigned int id)
{
    // The number is written in decimal, also for tags that the tables give in hexadecimal: 0xF00E
    // becomes "Unknown (61454)".
    return "Unknown (" + QByteArray::number(id) + ")";
}

// Reads the number by which the methods below choose a name. The "Id" attribute therefore has to
// be set on an entry before it is passed to one of them; the name the entry already has plays no
// part.
unsigned int idOf(const PDataNode& entry)
{
    return entry.GetAttribute("Id").toUInt();
}

} // namespace

// Names an entry of a general TIFF or EXIF directory from kTagNames and, for the three date tags,
// also turns the text value into a QDateTime. It is the fallback of SetNuvelDescription too, so a
// change here also reaches the private directory. Maker note and GPS entries do not come through
// here, because their numbers overlap with those of this table.
void TagsFileStruct::SetDescription(PDataNode entry)
{
    const unsigned int id = idOf(entry);
    const char* name = findName(std::begin(kTagNames), std::end(kTagNames), id);
    // An unnamed tag keeps its value, type and length as they were read. Leaving here skips no
    // date, since 306, 36867 and 36868 all have rows in the table.
    if (!name) {
        entry.SetName(unknownName(id));
        return;
    }
    entry.SetName(name);
    // DateTime, DateTimeOriginal and DateTimeDigitized, the same three tags that IFDtags and
    // EXIFtags mark with the date type 0x4000. A tag added to one side as a date has to be added
    // to the other, or it would be read as text and written as a date. Other tags that hold a
    // time, such as PreviewDateTime, keep the value they were read with.
    if (id == 306 || id == 36867 || id == 36868) {
        // The text has to be taken out before SetValue below replaces it.
        QByteArray text = entry.GetByteArrayValue(0);
        const int zero = text.indexOf('\0');
        // The format string has to match the whole text, so the closing NUL and whatever follows
        // it are cut off: the usual 20 bytes become 19 characters. indexOf gives -1 when there is
        // no NUL, and the text is then used in full.
        if (zero >= 0)
            text.truncate(zero);
        // EXIF separates the parts of the date with colons, not dashes, and counts hours from 00
        // to 23. A text of another form, for instance one filled with blanks because the time is
        // unknown, gives an invalid QDateTime. That invalid value is stored like a valid one, so
        // code that uses the entry can meet it and has to check isValid().
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        // Type and length have to change together with the value. The entry came in as text whose
        // length counts characters, 20 for a complete date; it leaves as one date, so the length
        // becomes 1. With the old attributes the entry would still claim to hold characters.
        entry.SetAttribute("Type", int(TIFF_DATETIME));
        entry.SetAttribute("Length", 1);
        entry.SetValue(when);
    }
}

// Maker notes number their tags as each camera maker likes, so no table is consulted and the name
// only carries the number. A lookup in kTagNames would give wrong names: tag 1 would become
// InteroperabilityIndex, while here it is "Unknown (1)".
void TagsFileStruct::SetMakerNoteDescription(PDataNode entry)
{
    entry.SetName(unknownName(idOf(entry)));
}

// Names by number alone, as for maker notes, and leaves the value as it is. The rows for DNG tags
// in kTagNames, from 50706 on, are used by SetDescription and not from here.
void TagsFileStruct::SetDNGDescription(PDataNode entry)
{
    entry.SetName(unknownName(idOf(entry)));
}

// The GPS directory has its own numbering, so an unknown number must not fall back to
// SetDescription: 1 is GPSLatitudeRef here and 254 is nothing, although kTagNames has rows for
// both.
void TagsFileStruct::SetGPSDescription(PDataNode entry)
{
    const unsigned int id = idOf(entry);
    // The number is unsigned, so this one comparison keeps the index within the array. With 32
    // names, 31 is the last one found and 32 becomes "Unknown (32)".
    if (id < std::size(kGpsNames))
        entry.SetName(kGpsNames[id]);
    else
        entry.SetName(unknownName(id));
}

// Tries the private names first and leaves the rest to SetDescription, because the private
// directory may also hold ordinary tags. So 0xF002 becomes LayerName, 305 becomes Software, 306
// becomes DateTime and has its text converted as well, and 0xF00E, which neither table knows,
// becomes "Unknown (61454)".
void TagsFileStruct::SetNuvelDescription(PDataNode entry)
{
    const char* name = findName(std::begin(kPrivateNames), std::end(kPrivateNames), idOf(entry));
    if (name)
        entry.SetName(name);
    else
        SetDescription(entry);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
