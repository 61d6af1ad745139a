// The ORF reader's fixed tables: the names of the Olympus maker-note entries
// (the main directory and its seven sub-directories), the colour matrices by
// camera model and the lens table.
#include "document/fileformat/formats/orf/OrfFileStruct.h"

#include <algorithm>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Turns numeric identifiers read from an Olympus raw file into entry names, colour matrices and
// lens data by way of constant tables. The Set...Description methods each pass a node and one
// directory's table to describe, which finds the node's Id by binary search and writes the name
// back to the node. SetMatrix works on the object's own state: it reads ColorPlanes and ModelId
// and fills ColorMatrix1 and ColorMatrix2, so both inputs must be set before the call. GetLensType
// touches no members and walks the lens table row by row. The name and matrix tables must stay in
// ascending key order, because the binary searches depend on it; the lens table has no such need.
struct TagName {
    // Sort key of every name table. It is compared as unsigned with the node's Id, and it is
    // unique only within one table, since the directories number their entries independently.
    unsigned tag;
    // Points at a string literal, which lives as long as the program, so a row owns nothing.
    // describe copies the text into a QByteArray when it names a node.
    const char* name;
};

// Names need not be unique, only tags: SerialNumber stands at both 0x0404 and 0x101A, and
// PreviewImageStart at both 0x0088 and 0x1036, so a node's name cannot be turned back into its
// tag. Spellings can also differ from the declarations in OrfTags.h: 0x2031 is RawDev2IFD here and
// RawDevelopment2IFD there. Insert a new row at its numeric place; appended out of order it could
// be missed and could hide its neighbours from the search too.
const TagName kMainNames[] = {
    {0x0000, "MakerNoteVersion"},
    {0x0001, "MinoltaCameraSettingsOld"},
    {0x0003, "MinoltaCameraSettings"},
    {0x0040, "CompressedImageSize"},
    {0x0081, "PreviewImageData"},
    {0x0088, "PreviewImageStart"},
    {0x0089, "PreviewImageLength"},
    {0x0100, "ThumbnailImage"},
    {0x0104, "BodyFirmwareVersion"},
    {0x0200, "SpecialMode"},
    {0x0201, "Quality"},
    {0x0202, "Macro"},
    {0x0203, "BWMode"},
    {0x0204, "DigitalZoom"},
    {0x0205, "FocalPlaneDiagonal"},
    {0x0206, "LensDistortionParams"},
    {0x0207, "CameraType"},
    {0x0208, "TextInfo"},
    {0x0209, "CameraID"},
    {0x020B, "EpsonImageWidth"},
    {0x020C, "EpsonImageHeight"},
    {0x020D, "EpsonSoftware"},
    {0x0280, "PreviewImage"},
    {0x0300, "PreCaptureFrames"},
    {0x0301, "WhiteBoard"},
    {0x0302, "OneTouchWB"},
    {0x0303, "WhiteBalanceBracket"},
    {0x0304, "WhiteBalanceBias"},
    {0x0403, "SceneMode"},
    {0x0404, "SerialNumber"},
    {0x0405, "Firmware"},
    {0x0E00, "PrintIM"},
    {0x0F00, "DataDump"},
    {0x0F01, "DataDump2"},
    {0x0F04, "ZoomedPreviewStart"},
    {0x0F05, "ZoomedPreviewLength"},
    {0x0F06, "ZoomedPreviewSize"},
    {0x1000, "ShutterSpeedValue"},
    {0x1001, "ISOValue"},
    {0x1002, "ApertureValue"},
    {0x1003, "BrightnessValue"},
    {0x1004, "FlashMode"},
    {0x1005, "FlashDevice"},
    {0x1006, "ExposureCompensation"},
    {0x1007, "SensorTemperature"},
    {0x1008, "LensTemperature"},
    {0x1009, "LightCondition"},
    {0x100A, "FocusRange"},
    {0x100B, "FocusMode"},
    {0x100C, "ManualFocusDistance"},
    {0x100D, "ZoomStepCount"},
    {0x100E, "FocusStepCount"},
    {0x100F, "Sharpness"},
    {0x1010, "FlashChargeLevel"},
    {0x1011, "ColorMatrix"},
    {0x1012, "BlackLevel"},
    {0x1013, "ColorTemperatureBG"},
    {0x1014, "ColorTemperatureRG"},
    {0x1015, "WBMode"},
    {0x1017, "RedBalance"},
    {0x1018, "BlueBalance"},
    {0x1019, "ColorMatrixNumber"},
    {0x101A, "SerialNumber"},
    {0x101B, "ExternalFlashAE1_0"},
    {0x101C, "ExternalFlashAE2_0"},
    {0x101D, "InternalFlashAE1_0"},
    {0x101E, "InternalFlashAE2_0"},
    {0x101F, "ExternalFlashAE1"},
    {0x1020, "ExternalFlashAE2"},
    {0x1021, "InternalFlashAE1"},
    {0x1022, "InternalFlashAE2"},
    {0x1023, "FlashExposureComp"},
    {0x1024, "InternalFlashTable"},
    {0x1025, "ExternalFlashGValue"},
    {0x1026, "ExternalFlashBounce"},
    {0x1027, "ExternalFlashZoom"},
    {0x1028, "ExternalFlashMode"},
    {0x1029, "Contrast"},
    {0x102A, "SharpnessFactor"},
    {0x102B, "ColorControl"},
    {0x102C, "ValidBits"},
    {0x102D, "CoringFilter"},
    {0x102E, "OlympusImageWidth"},
    {0x102F, "OlympusImageHeight"},
    {0x1030, "SceneDetect"},
    {0x1031, "SceneArea"},
    {0x1033, "SceneDetectData"},
    {0x1034, "CompressionRatio"},
    {0x1035, "PreviewImageValid"},
    {0x1036, "PreviewImageStart"},
    {0x1037, "PreviewImageLength"},
    {0x1038, "AFResult"},
    {0x1039, "CCDScanMode"},
    {0x103A, "NoiseReduction"},
    {0x103B, "FocusStepInfinity"},
    {0x103C, "FocusStepNear"},
    {0x103D, "LightValueCenter"},
    {0x103E, "LightValuePeriphery"},
    {0x103F, "FieldCount"},
    {0x2010, "EquipmentIFD"},
    {0x2020, "CameraSettingsIFD"},
    {0x2030, "RawDevelopmentIFD"},
    {0x2031, "RawDev2IFD"},
    {0x2040, "ImageProcessingIFD"},
    {0x2050, "FocusInfoIFD"},
    {0x2100, "Olympus2100IFD"},
    {0x2200, "Olympus2200IFD"},
    {0x2300, "Olympus2300IFD"},
    {0x2400, "Olympus2400IFD"},
    {0x2500, "Olympus2500IFD"},
    {0x2600, "Olympus2600IFD"},
    {0x2700, "Olympus2700IFD"},
    {0x2800, "Olympus2800IFD"},
    {0x2900, "Olympus2900IFD"},
    {0x3000, "RawInfoIFD"},
    {0x4000, "MainInfoIFD"},
    {0x5000, "UnknownInfoIFD"},
};

// The numbers overlap with the main directory's but mean other things: 0x0201 is LensType here and
// Quality there, 0x1000 is FlashType here and ShutterSpeedValue there. LensType is the entry whose
// bytes supply the arguments of GetLensType.
const TagName kEquipmentNames[] = {
    {0x0000, "EquipmentVersion"},
    {0x0100, "CameraType2"},
    {0x0101, "SerialNumber"},
    {0x0102, "InternalSerialNumber"},
    {0x0103, "FocalPlaneDiagonal"},
    {0x0104, "BodyFirmwareVersion"},
    {0x0201, "LensType"},
    {0x0202, "LensSerialNumber"},
    {0x0203, "LensModel"},
    {0x0204, "LensFirmwareVersion"},
    {0x0205, "MaxApertureAtMinFocal"},
    {0x0206, "MaxApertureAtMaxFocal"},
    {0x0207, "MinFocalLength"},
    {0x0208, "MaxFocalLength"},
    {0x020A, "MaxApertureAtCurrentFocal"},
    {0x020B, "LensProperties"},
    {0x0301, "Extender"},
    {0x0302, "ExtenderSerialNumber"},
    {0x0303, "ExtenderModel"},
    {0x0304, "ExtenderFirmwareVersion"},
    {0x1000, "FlashType"},
    {0x1001, "FlashModel"},
    {0x1002, "FlashFirmwareVersion"},
    {0x1003, "FlashSerialNumber"},
};

// Gaps in the numbering are entries without a name, not a break in the order: 0x0306, 0x0402 and
// 0x0508, for instance, have no row, and a node with such an Id gets the "Unknown" form. A row for
// one of them belongs between its numeric neighbours.
const TagName kCameraSettingsNames[] = {
    {0x0000, "CameraSettingsVersion"},
    {0x0100, "PreviewImageValid"},
    {0x0101, "PreviewImageStart"},
    {0x0102, "PreviewImageLength"},
    {0x0200, "ExposureMode"},
    {0x0201, "AELock"},
    {0x0202, "MeteringMode"},
    {0x0203, "ExposureShift"},
    {0x0300, "MacroMode"},
    {0x0301, "FocusMode"},
    {0x0302, "FocusProcess"},
    {0x0303, "AFSearch"},
    {0x0304, "AFAreas"},
    {0x0305, "AFPointSelected"},
    {0x0307, "AFFineTuneAdj"},
    {0x0400, "FlashMode"},
    {0x0401, "FlashExposureComp"},
    {0x0403, "FlashRemoteControl"},
    {0x0404, "FlashControlMode"},
    {0x0405, "FlashIntensity"},
    {0x0406, "ManualFlashStrength"},
    {0x0500, "WhiteBalance2"},
    {0x0501, "WhiteBalanceTemperature"},
    {0x0502, "WhiteBalanceBracket"},
    {0x0503, "CustomSaturation"},
    {0x0504, "ModifiedSaturation"},
    {0x0505, "ContrastSetting"},
    {0x0506, "SharpnessSetting"},
    {0x0507, "ColorSpace"},
    {0x0509, "SceneMode"},
    {0x050A, "NoiseReduction"},
    {0x050B, "DistortionCorrection"},
    {0x050C, "ShadingCompensation"},
    {0x050D, "CompressionFactor"},
    {0x050F, "Gradation"},
    {0x0520, "PictureMode"},
    {0x0521, "PictureModeSaturation"},
    {0x0522, "PictureModeHue"},
    {0x0523, "PictureModeContrast"},
    {0x0524, "PictureModeSharpness"},
    {0x0525, "PictureModeBWFilter"},
    {0x0526, "PictureModeTone"},
    {0x0527, "NoiseFilter"},
    {0x0529, "ArtFilter"},
    {0x052C, "MagicFilter"},
    {0x0600, "DriveMode"},
    {0x0601, "PanoramaMode"},
    {0x0603, "ImageQuality2"},
    {0x0604, "ImageStabilization"},
    {0x0900, "ManometerPressure"},
    {0x0901, "ManometerReading"},
    {0x0902, "ExtendedWBDetect"},
    {0x0903, "LevelGaugeRoll"},
    {0x0904, "LevelGaugePitch"},
};

// This is the table for directory 0x2030. It resembles the one for 0x2031 below, but the numbers
// are assigned differently, so the two cannot be merged or swapped: 0x0104 is
// RawDevSaturationEmphasis here and RawDevGrayPoint there.
const TagName kRawDevelopmentNames[] = {
    {0x0000, "RawDevVersion"},
    {0x0100, "RawDevExposureBiasValue"},
    {0x0101, "RawDevWhiteBalanceValue"},
    {0x0102, "RawDevWBFineAdjustment"},
    {0x0103, "RawDevGrayPoint"},
    {0x0104, "RawDevSaturationEmphasis"},
    {0x0105, "RawDevMemoryColorEmphasis"},
    {0x0106, "RawDevContrastValue"},
    {0x0107, "RawDevSharpnessValue"},
    {0x0108, "RawDevColorSpace"},
    {0x0109, "RawDevEngine"},
    {0x010A, "RawDevNoiseReduction"},
    {0x010B, "RawDevEditStatus"},
    {0x010C, "RawDevSettings"},
};

// Relative to the table above, RawDevWhiteBalance is inserted at 0x0101 and pushes the next
// entries up by one: RawDevWhiteBalanceValue moves from 0x0101 to 0x0102 and RawDevGrayPoint from
// 0x0103 to 0x0104. Further on the order itself changes, so no fixed offset converts one numbering
// into the other. The tags are hexadecimal, so 0x0119 and 0x0120 are seven apart, not neighbours.
const TagName kRawDevelopment2Names[] = {
    {0x0000, "RawDevVersion"},
    {0x0100, "RawDevExposureBiasValue"},
    {0x0101, "RawDevWhiteBalance"},
    {0x0102, "RawDevWhiteBalanceValue"},
    {0x0103, "RawDevWBFineAdjustment"},
    {0x0104, "RawDevGrayPoint"},
    {0x0105, "RawDevContrastValue"},
    {0x0106, "RawDevSharpnessValue"},
    {0x0107, "RawDevSaturationEmphasis"},
    {0x0108, "RawDevMemoryColorEmphasis"},
    {0x0109, "RawDevColorSpace"},
    {0x010A, "RawDevNoiseReduction"},
    {0x010B, "RawDevEngine"},
    {0x010C, "RawDevPictureMode"},
    {0x010D, "RawDevPMSaturation"},
    {0x010E, "RawDevPMContrast"},
    {0x010F, "RawDevPMSharpness"},
    {0x0110, "RawDevPM_BWFilter"},
    {0x0111, "RawDevPMPictureTone"},
    {0x0112, "RawDevGradation"},
    {0x0113, "RawDevSaturation3"},
    {0x0119, "RawDevAutoGradation"},
    {0x0120, "RawDevPMNoiseFilter"},
};

// The red/blue and green levels for one colour temperature are separate entries whose tags differ
// by 0x11: 3000K has 0x0102 and 0x0113, 7500K has 0x010D and 0x011E. The four CWB entries at
// 0x010E to 0x0111 have no green partner by that rule, and the plain WB_GLevel at 0x011F goes with
// WB_RBLevels at 0x0100.
const TagName kImageProcessingNames[] = {
    {0x0000, "ImageProcessingVersion"},
    {0x0100, "WB_RBLevels"},
    {0x0102, "WB_RBLevels3000K"},
    {0x0103, "WB_RBLevels3300K"},
    {0x0104, "WB_RBLevels3600K"},
    {0x0105, "WB_RBLevels3900K"},
    {0x0106, "WB_RBLevels4000K"},
    {0x0107, "WB_RBLevels4300K"},
    {0x0108, "WB_RBLevels4500K"},
    {0x0109, "WB_RBLevels4800K"},
    {0x010A, "WB_RBLevels5300K"},
    {0x010B, "WB_RBLevels6000K"},
    {0x010C, "WB_RBLevels6600K"},
    {0x010D, "WB_RBLevels7500K"},
    {0x010E, "WB_RBLevelsCWB1"},
    {0x010F, "WB_RBLevelsCWB2"},
    {0x0110, "WB_RBLevelsCWB3"},
    {0x0111, "WB_RBLevelsCWB4"},
    {0x0113, "WB_GLevel3000K"},
    {0x0114, "WB_GLevel3300K"},
    {0x0115, "WB_GLevel3600K"},
    {0x0116, "WB_GLevel3900K"},
    {0x0117, "WB_GLevel4000K"},
    {0x0118, "WB_GLevel4300K"},
    {0x0119, "WB_GLevel4500K"},
    {0x011A, "WB_GLevel4800K"},
    {0x011B, "WB_GLevel5300K"},
    {0x011C, "WB_GLevel6000K"},
    {0x011D, "WB_GLevel6600K"},
    {0x011E, "WB_GLevel7500K"},
    {0x011F, "WB_GLevel"},
    {0x0200, "ColorMatrix"},
    {0x0300, "Enhancer"},
    {0x0301, "EnhancerValues"},
    {0x0310, "CoringFilter"},
    {0x0311, "CoringValues"},
    {0x0600, "BlackLevel2"},
    {0x0610, "GainBase"},
    {0x0611, "ValidBits"},
    {0x0612, "CropLeft"},
    {0x0613, "CropTop"},
    {0x0614, "CropWidth"},
    {0x0615, "CropHeight"},
    {0x1010, "NoiseReduction2"},
    {0x1011, "DistortionCorrection2"},
    {0x1012, "ShadingCompensation2"},
    {0x101C, "MultipleExposureMode"},
    {0x1103, "UnknownBlock"},
    {0x1112, "AspectRatio"},
    {0x1113, "AspectFrame"},
    {0x1200, "FaceDetect"},
    {0x1201, "FaceDetectArea"},
};

// Several names also occur in the main directory under other tags: SceneDetect is 0x0210 here and
// 0x1030 there, SensorTemperature 0x1500 here and 0x1007 there. Code that needs one particular
// entry must therefore go by directory and tag rather than by name.
const TagName kFocusInfoNames[] = {
    {0x0000, "FocusInfoVersion"},
    {0x0209, "AutoFocus"},
    {0x0210, "SceneDetect"},
    {0x0211, "SceneArea"},
    {0x0212, "SceneDetectData"},
    {0x0300, "ZoomStepCount"},
    {0x0301, "FocusStepCount"},
    {0x0303, "FocusStepInfinity"},
    {0x0304, "FocusStepNear"},
    {0x0305, "FocusDistance"},
    {0x0308, "AFPoint"},
    {0x1201, "ExternalFlash"},
    {0x1203, "ExternalFlashGuideNumber"},
    {0x1204, "ExternalFlashBounce"},
    {0x1205, "ExternalFlashZoom"},
    {0x1208, "InternalFlash"},
    {0x1209, "ManualFlash"},
    {0x1500, "SensorTemperature"},
    {0x1600, "ImageStabilization"},
};

// Partly shares its numbering with the image processing table: BlackLevel2 and the four crop
// entries have the same tags in both, while 0x0611 is ValidPixelDepth here and ValidBits there,
// and 0x0200 is ColorMatrix2 here and ColorMatrix there. A change to one table should not be
// carried over to the other unchecked.
const TagName kRawInfoNames[] = {
    {0x0000, "RawInfoVersion"},
    {0x0100, "WB_RBLevelsUsed"},
    {0x0110, "WB_RBLevelsAuto"},
    {0x0120, "WB_RBLevelsShade"},
    {0x0121, "WB_RBLevelsCloudy"},
    {0x0122, "WB_RBLevelsFineWeather"},
    {0x0123, "WB_RBLevelsTungsten"},
    {0x0124, "WB_RBLevelsEveningSunlight"},
    {0x0130, "WB_RBLevelsDaylightFluor"},
    {0x0131, "WB_RBLevelsDayWhiteFluor"},
    {0x0132, "WB_RBLevelsCoolWhiteFluor"},
    {0x0133, "WB_RBLevelsWhiteFluorescent"},
    {0x0200, "ColorMatrix2"},
    {0x0310, "CoringFilter"},
    {0x0311, "CoringValues"},
    {0x0600, "BlackLevel2"},
    {0x0601, "YCbCrCoefficients"},
    {0x0611, "ValidPixelDepth"},
    {0x0612, "CropLeft"},
    {0x0613, "CropTop"},
    {0x0614, "CropWidth"},
    {0x0615, "CropHeight"},
    {0x1000, "LightSource"},
    {0x1001, "WhiteBalanceComp"},
    {0x1010, "SaturationSetting"},
    {0x1011, "HueSetting"},
    {0x1012, "ContrastSetting"},
    {0x1013, "SharpnessSetting"},
    {0x2000, "CMExposureCompensation"},
    {0x2001, "CMWhiteBalance"},
    {0x2002, "CMWhiteBalanceComp"},
    {0x2010, "CMWhiteBalanceGrayPoint"},
    {0x2020, "CMSaturation"},
    {0x2021, "CMHue"},
    {0x2022, "CMContrast"},
    {0x2023, "CMSharpness"},
};

// Colour matrices (CIE XYZ to camera, at 2850 K and 6500 K) by model key,
// sorted by key.
struct MatrixRow {
    // Compared with ModelId for exact equality, so there is no nearest-model match. From
    // 2345212008 on, the keys exceed the largest signed 32-bit value; held as signed they would
    // turn negative and the ascending order would break.
    unsigned key;
    // Nine values in row order, three for each camera colour, the weights of X, Y and Z. For key
    // 4175744236 the first colour is 1.6228 X - 0.9341 Y + 0.1290 Z. This is the 2850 K matrix,
    // which goes to ColorMatrix1.
    double m1[9];
    // Same layout for 6500 K, which goes to ColorMatrix2. Swapping the two members would exchange
    // the temperatures without any compile error, because both have the same type and size.
    double m2[9];
};

// Keys must be unique as well as ascending, because the search stops at the first row that is not
// below the key and a second row with the same key would never be used. Different keys may carry
// the same numbers: 1360214999 and 1655356765 have identical matrices, and each model still needs
// its own row.
const MatrixRow kMatrices[] = {
    {384478656u, {1.1004, -0.4441, -0.0232, -0.6299, 1.4071, 0.2428, -0.0870, 0.1459, 0.7422}, {0.9487, -0.2875, -0.1115, -0.7533, 1.5606, 0.2010, -0.1618, 0.2100, 0.7389}},
    {486513230u, {1.0666, -0.4647, 0.0038, -0.3405, 1.1699, 0.1920, -0.0415, 0.1123, 0.6411}, {0.9422, -0.3258, -0.0711, -0.2655, 1.0898, 0.2015, -0.0512, 0.1354, 0.5512}},
    {835218634u, {1.5562, -0.7367, 0.0115, -0.5055, 1.3040, 0.2223, -0.1051, 0.1559, 0.7700}, {1.3173, -0.4732, -0.1499, -0.5807, 1.4036, 0.1895, -0.2045, 0.2452, 0.7142}},
    {1059195362u, {1.1283, -0.5046, -0.0307, -0.0843, 0.8485, 0.2822, 0.0272, 0.0824, 0.5672}, {1.0901, -0.4095, -0.1074, -0.1141, 0.9208, 0.2293, -0.0062, 0.1417, 0.5158}},
    {1360214999u, {0.9033, -0.3597, 0.0260, -0.2351, 0.9700, 0.3111, -0.0181, 0.0807, 0.5838}, {0.8380, -0.2630, -0.0639, -0.2887, 1.0725, 0.2496, -0.0627, 0.1427, 0.5438}},
    {1451163598u, {0.8873, -0.2728, -0.0574, -0.6505, 1.4211, 0.2498, -0.1065, 0.1726, 0.8029}, {0.8343, -0.2050, -0.1021, -0.7715, 1.5705, 0.2103, -0.1831, 0.2380, 0.8235}},
    {1655356765u, {0.9033, -0.3597, 0.0260, -0.2351, 0.9700, 0.3111, -0.0181, 0.0807, 0.5838}, {0.8380, -0.2630, -0.0639, -0.2887, 1.0725, 0.2496, -0.0627, 0.1427, 0.5438}},
    {1707571524u, {1.2643, -0.6149, -0.0291, -0.3331, 1.0834, 0.2883, -0.0234, 0.1074, 0.7870}, {1.1408, -0.4289, -0.1215, -0.4286, 1.2385, 0.2118, -0.0387, 0.1467, 0.7787}},
    {1854449735u, {1.0759, -0.4534, -0.0363, -0.2229, 1.0227, 0.2329, -0.0039, 0.1035, 0.6008}, {1.0156, -0.3425, -0.1077, -0.2611, 1.1177, 0.1624, -0.0385, 0.1592, 0.5080}},
    {1873409852u, {0.8571, -0.2319, -0.0686, -0.6812, 1.4560, 0.2434, -0.1131, 0.1799, 0.7831}, {0.8144, -0.1861, -0.1111, -0.7763, 1.5894, 0.1929, -0.1865, 0.2542, 0.7607}},
    {1915494303u, {1.1596, -0.5749, 0.0575, -0.3554, 1.0348, 0.3732, -0.0575, 0.1415, 0.6540}, {0.9493, -0.3415, -0.0666, -0.5211, 1.2334, 0.3260, -0.1548, 0.2262, 0.6482}},
    {2094811141u, {0.7726, -0.2728, 0.0476, -0.2861, 0.9864, 0.3509, -0.0782, 0.1950, 0.6453}, {0.7575, -0.2159, -0.0571, -0.3722, 1.1341, 0.2725, -0.1434, 0.2819, 0.6271}},
    {2345212008u, {0.7726, -0.2728, 0.0476, -0.2861, 0.9864, 0.3509, -0.0782, 0.1950, 0.6453}, {0.7575, -0.2159, -0.0571, -0.3722, 1.1341, 0.2725, -0.1434, 0.2819, 0.6271}},
    {2359614577u, {1.0496, -0.4598, 0.0061, -0.3210, 1.1502, 0.1931, -0.0360, 0.1006, 0.6394}, {0.9197, -0.3190, -0.0659, -0.2606, 1.0830, 0.2039, -0.0458, 0.1250, 0.5458}},
    {2628746826u, {0.9033, -0.3597, 0.0260, -0.2351, 0.9700, 0.3111, -0.0181, 0.0807, 0.5838}, {0.8380, -0.2630, -0.0639, -0.2887, 1.0725, 0.2496, -0.0627, 0.1427, 0.5438}},
    {2749622417u, {0.9858, -0.3499, -0.0522, -0.6448, 1.4182, 0.2467, -0.1001, 0.1624, 0.7418}, {0.8745, -0.2425, -0.1095, -0.7594, 1.5613, 0.2073, -0.1780, 0.2309, 0.7416}},
    {2787858520u, {1.0013, -0.4366, 0.0358, -0.2138, 0.9530, 0.3068, -0.0064, 0.0872, 0.5399}, {0.9777, -0.3483, -0.0925, -0.2886, 1.1297, 0.1800, -0.0602, 0.1663, 0.5134}},
    {2836566994u, {1.1528, -0.5742, 0.0118, -0.2453, 1.0205, 0.2619, -0.0751, 0.1890, 0.6539}, {0.7687, -0.1984, -0.0606, -0.4327, 1.1928, 0.2721, -0.1381, 0.2339, 0.6452}},
    {2927581131u, {0.9033, -0.3597, 0.0260, -0.2351, 0.9700, 0.3111, -0.0181, 0.0807, 0.5838}, {0.8380, -0.2630, -0.0639, -0.2887, 1.0725, 0.2496, -0.0627, 0.1427, 0.5438}},
    {3023380851u, {1.3870, -0.6817, 0.0210, -0.5571, 1.2808, 0.3109, -0.0652, 0.0973, 0.7345}, {1.1766, -0.4445, -0.1067, -0.6901, 1.4421, 0.2707, -0.1029, 0.1217, 0.7572}},
    {3094388450u, {0.7726, -0.2728, 0.0476, -0.2861, 0.9864, 0.3509, -0.0782, 0.1950, 0.6453}, {0.7575, -0.2159, -0.0571, -0.3722, 1.1341, 0.2725, -0.1434, 0.2819, 0.6271}},
    {3135274620u, {1.0013, -0.4366, 0.0358, -0.2138, 0.9530, 0.3068, -0.0064, 0.0872, 0.5399}, {0.9777, -0.3483, -0.0925, -0.2886, 1.1297, 0.1800, -0.0602, 0.1663, 0.5134}},
    {3326953378u, {0.9871, -0.3612, -0.0344, -0.6469, 1.4129, 0.2555, -0.1000, 0.1613, 0.7810}, {0.8785, -0.2529, -0.1033, -0.7639, 1.5624, 0.2112, -0.1783, 0.2300, 0.7817}},
    {3348049301u, {1.0091, -0.3864, -0.0358, -0.6375, 1.4090, 0.2493, -0.1032, 0.1728, 0.7556}, {0.8856, -0.2582, -0.1026, -0.7761, 1.5766, 0.2082, -0.2009, 0.2575, 0.7469}},
    {3459763067u, {1.0044, -0.4054, -0.0359, -0.6743, 1.3949, 0.3095, -0.0570, 0.0734, 0.7617}, {0.8606, -0.2509, -0.1014, -0.8238, 1.5714, 0.2703, -0.0942, 0.0979, 0.7760}},
    {3480727156u, {0.8873, -0.2728, -0.0574, -0.6505, 1.4211, 0.2498, -0.1065, 0.1726, 0.8029}, {0.8343, -0.2050, -0.1021, -0.7715, 1.5705, 0.2103, -0.1831, 0.2380, 0.8235}},
    {3495552119u, {1.4712, -0.7732, 0.0410, -0.5421, 1.2836, 0.2897, -0.0564, 0.0859, 0.7189}, {1.2078, -0.4836, -0.1069, -0.6671, 1.4306, 0.2578, -0.0786, 0.0939, 0.7418}},
    {3619471188u, {1.0712, -0.3820, -0.0537, -0.4579, 1.2305, 0.2558, -0.0840, 0.1540, 0.6476}, {1.0508, -0.3124, -0.1273, -0.6079, 1.4294, 0.1901, -0.1653, 0.2306, 0.6237}},
    {3688565329u, {1.0264, -0.4403, 0.0983, -0.4680, 1.2700, 0.2197, -0.1450, 0.3152, 0.7115}, {0.7828, -0.1761, -0.0348, -0.5788, 1.4071, 0.1830, -0.2853, 0.4518, 0.6557}},
    {3746985699u, {1.0858, -0.4915, 0.1151, -0.4314, 1.2356, 0.2188, -0.1239, 0.2964, 0.7051}, {0.8136, -0.1968, -0.0299, -0.5481, 1.3742, 0.1871, -0.2556, 0.4205, 0.6630}},
    {3855948223u, {0.9033, -0.3597, 0.0260, -0.2351, 0.9700, 0.3111, -0.0181, 0.0807, 0.5838}, {0.8380, -0.2630, -0.0639, -0.2887, 1.0725, 0.2496, -0.0627, 0.1427, 0.5438}},
    {3982496865u, {0.9534, -0.3490, -0.0418, -0.6423, 1.4193, 0.2424, -0.0964, 0.1588, 0.7287}, {0.8344, -0.2322, -0.1020, -0.7596, 1.5635, 0.2048, -0.1748, 0.2269, 0.7287}},
    {4012288568u, {0.8857, -0.2800, -0.0553, -0.6587, 1.4222, 0.2581, -0.1089, 0.1743, 0.8170}, {0.8453, -0.2198, -0.1092, -0.7609, 1.5681, 0.2008, -0.1725, 0.2337, 0.7824}},
    {4175744236u, {1.6228, -0.9341, 0.1290, -0.6250, 1.4869, 0.1403, -0.1358, 0.2841, 0.9053}, {1.1846, -0.4767, -0.0945, -0.7027, 1.5878, 0.1089, -0.2699, 0.4122, 0.8311}},
    {4241369342u, {1.5432, -0.6590, -0.1015, -0.3512, 1.1506, 0.2224, -0.0280, 0.1124, 0.7494}, {1.5030, -0.5552, -0.1806, -0.3987, 1.2387, 0.1767, -0.0592, 0.1670, 0.7023}},
    {4287170805u, {1.1449, -0.4730, -0.0612, -0.3883, 1.1437, 0.2796, -0.0342, 0.1156, 0.8050}, {1.1200, -0.3783, -0.1325, -0.4576, 1.2593, 0.2206, -0.0695, 0.1742, 0.7504}},
};
// Stands in for a model that has no row. It is a single matrix in the same row order as m1 and m2,
// so SetMatrix uses it for both temperatures.
const double kGenericMatrix[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

// Lenses by the maker note's lens type: make (byte 0), model (byte 2) and
// sub-model (byte 3): minimum and maximum focal length in millimetres, the
// largest aperture (f-number) at each.
//
// The keys are written in hexadecimal: the cameras store the lens type's
// bytes so that their hexadecimal digits read as the lens number (the
// M.Zuiko group is sub-model byte 0x10, the 12-50mm lens model byte 0x10),
// and exiftool's table lists them the same way ("0 10 10"). Read as
// decimal numbers (sub-model 10, model 10) the keys would miss the files
// the cameras write. OrfLensExiftoolTest checks every row against
// exiftool's table.
struct LensRow {
    // All three bytes must match. The model number repeats across makes and sub-models: model 0x01
    // with sub-model 0x00 is a 50mm lens for make 0 and an 18-50mm one for make 1, while make 0
    // with sub-model 0x10 gives a 14-42mm.
    unsigned char make, model, subModel;
    // A fixed focal length lens repeats its one value in both focal fields and both aperture
    // fields, so readers need no special case for it. The apertures are f-numbers, so the larger
    // number is the smaller opening.
    float minFocal, maxFocal, apertureAtMin, apertureAtMax;
};

// Rows are grouped by make, then sub-model, then model, which is for readers only, as the search
// does not use the order. Models go from 0x09 straight to 0x10 because the digits A to F are not
// used; nothing is left out between them. Different keys may describe the same optics: models 0x06
// and 0x30 of make 0 are both 50-200mm, f/2.8-3.5, so the figures do not identify a lens.
const LensRow kLenses[] = {
    {0, 0x01, 0x00, 50.0f, 50.0f, 2.0f, 2.0f},
    {0, 0x02, 0x00, 150.0f, 150.0f, 2.0f, 2.0f},
    {0, 0x03, 0x00, 300.0f, 300.0f, 2.8f, 2.8f},
    {0, 0x05, 0x00, 14.0f, 54.0f, 2.8f, 3.5f},
    {0, 0x06, 0x00, 50.0f, 200.0f, 2.8f, 3.5f},
    {0, 0x07, 0x00, 11.0f, 22.0f, 2.8f, 3.5f},
    {0, 0x15, 0x00, 7.0f, 14.0f, 4.0f, 4.0f},
    {0, 0x17, 0x00, 35.0f, 100.0f, 2.0f, 2.0f},
    {0, 0x18, 0x00, 14.0f, 45.0f, 3.5f, 5.6f},
    {0, 0x20, 0x00, 35.0f, 35.0f, 3.5f, 3.5f},
    {0, 0x22, 0x00, 17.5f, 45.0f, 3.5f, 5.6f},
    {0, 0x23, 0x00, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 0x24, 0x00, 40.0f, 150.0f, 4.0f, 5.6f},
    {0, 0x30, 0x00, 50.0f, 200.0f, 2.8f, 3.5f},
    {0, 0x31, 0x00, 12.0f, 60.0f, 2.8f, 4.0f},
    {0, 0x32, 0x00, 14.0f, 35.0f, 2.0f, 2.0f},
    {0, 0x33, 0x00, 25.0f, 25.0f, 2.8f, 2.8f},
    {0, 0x34, 0x00, 9.0f, 18.0f, 4.0f, 5.6f},
    {0, 0x35, 0x00, 14.0f, 54.0f, 2.8f, 3.5f},
    {0, 0x01, 0x01, 40.0f, 150.0f, 3.5f, 4.5f},
    {0, 0x05, 0x01, 90.0f, 250.0f, 2.8f, 2.8f},
    {0, 0x06, 0x01, 8.0f, 8.0f, 3.5f, 3.5f},
    {0, 0x07, 0x01, 18.0f, 180.0f, 3.5f, 6.3f},
    {0, 0x08, 0x01, 70.0f, 300.0f, 4.0f, 5.6f},
    {0, 0x10, 0x01, 300.0f, 300.0f, 6.3f, 6.3f},
    {0, 0x01, 0x10, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 0x02, 0x10, 17.0f, 17.0f, 2.8f, 2.8f},
    {0, 0x03, 0x10, 14.0f, 150.0f, 4.0f, 5.6f},
    {0, 0x04, 0x10, 9.0f, 18.0f, 4.0f, 5.6f},
    {0, 0x05, 0x10, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 0x06, 0x10, 40.0f, 150.0f, 4.0f, 5.6f},
    {0, 0x07, 0x10, 12.0f, 12.0f, 2.0f, 2.0f},
    {0, 0x08, 0x10, 75.0f, 300.0f, 4.8f, 6.7f},
    {0, 0x09, 0x10, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 0x10, 0x10, 12.0f, 50.0f, 3.5f, 6.3f},
    {0, 0x11, 0x10, 45.0f, 45.0f, 1.8f, 1.8f},
    {0, 0x12, 0x10, 60.0f, 60.0f, 2.8f, 2.8f},
    {0, 0x13, 0x10, 14.0f, 42.0f, 3.5f, 5.6f},
    {0, 0x14, 0x10, 40.0f, 150.0f, 4.0f, 5.6f},
    {0, 0x15, 0x10, 75.0f, 75.0f, 1.8f, 1.8f},
    {0, 0x16, 0x10, 17.0f, 17.0f, 1.8f, 1.8f},
    {0, 0x18, 0x10, 75.0f, 300.0f, 4.8f, 6.7f},
    {0, 0x19, 0x10, 12.0f, 40.0f, 2.8f, 2.8f},
    {1, 0x01, 0x00, 18.0f, 50.0f, 3.5f, 5.6f},
    {1, 0x02, 0x00, 55.0f, 200.0f, 4.0f, 5.6f},
    {1, 0x03, 0x00, 18.0f, 125.0f, 3.5f, 5.6f},
    {1, 0x04, 0x00, 18.0f, 125.0f, 3.5f, 5.6f},
    {1, 0x05, 0x00, 30.0f, 30.0f, 1.4f, 1.4f},
    {1, 0x06, 0x00, 50.0f, 500.0f, 4.0f, 6.3f},
    {1, 0x07, 0x00, 105.0f, 105.0f, 2.8f, 2.8f},
    {1, 0x08, 0x00, 150.0f, 150.0f, 2.8f, 2.8f},
    {1, 0x09, 0x00, 18.0f, 50.0f, 2.8f, 2.8f},
    {1, 0x10, 0x00, 24.0f, 24.0f, 1.8f, 1.8f},
    {1, 0x11, 0x00, 135.0f, 400.0f, 4.5f, 5.6f},
    {1, 0x12, 0x00, 300.0f, 800.0f, 5.6f, 5.6f},
    {1, 0x13, 0x00, 30.0f, 30.0f, 1.4f, 1.4f},
    {1, 0x14, 0x00, 50.0f, 500.0f, 4.0f, 6.3f},
    {1, 0x15, 0x00, 10.0f, 20.0f, 4.0f, 5.6f},
    {1, 0x16, 0x00, 70.0f, 200.0f, 2.8f, 2.8f},
    {1, 0x17, 0x00, 50.0f, 50.0f, 1.4f, 1.4f},
    {1, 0x01, 0x10, 30.0f, 30.0f, 2.8f, 2.8f},
    {1, 0x02, 0x10, 19.0f, 19.0f, 2.8f, 2.8f},
    {1, 0x03, 0x10, 30.0f, 30.0f, 2.8f, 2.8f},
    {1, 0x04, 0x10, 19.0f, 19.0f, 2.8f, 2.8f},
    {1, 0x05, 0x10, 60.0f, 60.0f, 2.8f, 2.8f},
    {2, 0x01, 0x00, 14.0f, 50.0f, 2.8f, 3.5f},
    {2, 0x02, 0x00, 25.0f, 25.0f, 1.4f, 1.4f},
    {2, 0x03, 0x00, 14.0f, 50.0f, 3.8f, 5.6f},
    {2, 0x04, 0x00, 14.0f, 150.0f, 3.5f, 5.6f},
    {2, 0x03, 0x01, 14.0f, 50.0f, 3.8f, 5.6f},
    {2, 0x01, 0x10, 14.0f, 45.0f, 3.5f, 5.6f},
    {2, 0x02, 0x10, 45.0f, 200.0f, 4.0f, 5.6f},
    {2, 0x03, 0x10, 14.0f, 140.0f, 4.0f, 5.8f},
    {2, 0x04, 0x10, 7.0f, 14.0f, 4.0f, 4.0f},
    {2, 0x05, 0x10, 20.0f, 20.0f, 1.7f, 1.7f},
    {2, 0x06, 0x10, 45.0f, 45.0f, 2.8f, 2.8f},
    {2, 0x07, 0x10, 14.0f, 42.0f, 3.5f, 5.6f},
    {2, 0x08, 0x10, 8.0f, 8.0f, 3.5f, 3.5f},
    {2, 0x09, 0x10, 100.0f, 300.0f, 4.0f, 5.6f},
    {2, 0x10, 0x10, 14.0f, 14.0f, 2.5f, 2.5f},
    {2, 0x11, 0x10, 12.5f, 12.5f, 12.0f, 12.0f},
    {2, 0x12, 0x10, 25.0f, 25.0f, 1.4f, 1.4f},
    {2, 0x13, 0x10, 45.0f, 175.0f, 4.0f, 5.6f},
    {2, 0x14, 0x10, 14.0f, 42.0f, 3.5f, 5.6f},
    {2, 0x15, 0x10, 12.0f, 35.0f, 2.8f, 2.8f},
    {2, 0x16, 0x10, 45.0f, 150.0f, 4.0f, 5.6f},
    {2, 0x17, 0x10, 35.0f, 100.0f, 2.8f, 2.8f},
    {2, 0x18, 0x10, 14.0f, 42.0f, 3.5f, 5.6f},
    {2, 0x19, 0x10, 14.0f, 140.0f, 3.5f, 5.6f},
    {3, 0x01, 0x00, 14.0f, 50.0f, 2.8f, 3.5f},
    {3, 0x02, 0x00, 25.0f, 25.0f, 1.4f, 1.4f},
};

// Taking the table by reference to an array lets the compiler deduce N, so the row count follows
// the table when rows are added. A plain pointer would lose the size and would not compile here.
template <std::size_t N>
void describe(PDataNode node, const TagName (&table)[N])
{
    // The attribute is read as a number for the search; its text form is used again below only
    // when no name is found.
    const unsigned tag = node.GetAttribute("Id").toUInt();
    // One past the last row, which is also what the search returns when the tag is above every
    // entry.
    const TagName* end = table + N;
    // Gives the first row whose tag is not below the one sought, which is not necessarily a match.
    // In the main table 0x1016 has no row, so the search stops at 0x1017.
    const TagName* hit =
        std::lower_bound(table, end, tag, [](const TagName& row, unsigned t) { return row.tag < t; });
    // The end test must come first, because the end pointer must not be dereferenced. The equality
    // test then rejects a mere neighbour: 0x1016 stopped at 0x1017 is not given the name
    // RedBalance. An Id held as the number 4118 (0x1016) becomes "Unknown (4118)", in decimal
    // although the tables are written in hexadecimal.
    if (hit != end && hit->tag == tag)
        node.SetName(QByteArray(hit->name));
    else
        node.SetName("Unknown (" + node.GetAttribute("Id").toString().toLatin1() + ")");
}

} // namespace

// The caller must pick the setter that fits the node's directory, since the node's Id alone does
// not tell: 0x0100 is ThumbnailImage here, CameraType2 in the equipment directory and WB_RBLevels
// in the image processing one. A wrong choice gives a plausible but false name, not an error.
void OrfFileStruct::SetMakerNoteDescription(PDataNode node) { describe(node, kMainNames); }
void OrfFileStruct::SetEquipmentDescription(PDataNode node) { describe(node, kEquipmentNames); }
void OrfFileStruct::SetCameraSettingsDescription(PDataNode node) { describe(node, kCameraSettingsNames); }
// For nodes of directory 0x2030 only. With an Id of 0x010B this gives RawDevEditStatus, while the
// next method gives RawDevEngine.
void OrfFileStruct::SetRawDevelopmentDescription(PDataNode node) { describe(node, kRawDevelopmentNames); }
void OrfFileStruct::SetRawDevelopment2Description(PDataNode node) { describe(node, kRawDevelopment2Names); }
void OrfFileStruct::SetImageProcessingDescription(PDataNode node) { describe(node, kImageProcessingNames); }
void OrfFileStruct::SetFocusInfoDescription(PDataNode node) { describe(node, kFocusInfoNames); }
void OrfFileStruct::SetRawInfoDescription(PDataNode node) { describe(node, kRawInfoNames); }

// Chooses the two XYZ-to-camera matrices for the current model, or the generic one for both when
// the model is not listed. The outcome is not reported to the caller, so code that has to tell a
// known model from an unknown one cannot learn it from this call.
void OrfFileStruct::SetMatrix()
{
    const int colours = int(ColorPlanes);
    // Both matrices are sized before anything is copied, because the copies below write straight
    // into their data and do not grow them. There are three values per colour plane, for X, Y and
    // Z.
    ColorMatrix1.resize(3, colours);
    ColorMatrix2.resize(3, colours);
    // Only the first three rows are known; a sensor of fewer colours keeps
    // what fits.
    const std::size_t n = std::min<std::size_t>(9, std::size_t(3) * std::size_t(colours));
    // Kept for the test after the search: a ModelId above the last key, 4287170805, yields this
    // position.
    const MatrixRow* end = std::end(kMatrices);
    // Binary search over the sorted keys. A ModelId of 500000000 stops at the row for 835218634,
    // which the equality test below then turns down in favour of the generic matrix.
    const MatrixRow* row = std::lower_bound(std::begin(kMatrices), end, ModelId,
                                            [](const MatrixRow& r, unsigned key) { return r.key < key; });
    if (row != end && row->key == ModelId) {
        // n limits the copy to what both sides can hold: one colour takes 3 values, three take all
        // 9, and four still take 9 because a row has no more, which leaves the last 3 of the 12
        // cells as resize left them. The values go in as one run, so the matrix must store each
        // colour's three values side by side.
        std::copy(row->m1, row->m1 + n, ColorMatrix1.data);
        std::copy(row->m2, row->m2 + n, ColorMatrix2.data);
    } else {
        // The same limit n applies, so a sensor of fewer than three colours gets only the leading
        // rows of the generic matrix.
        std::copy(kGenericMatrix, kGenericMatrix + n, ColorMatrix1.data);
        // With both matrices equal, any blend between the two temperatures whose weights add up to
        // one gives the same matrix again, so an unlisted model gets the same colour conversion
        // under every light.
        ColorMatrix2 = ColorMatrix1;
    }
}

// Returns minimum focal length, maximum focal length, aperture at the minimum and aperture at the
// maximum, in that order. Make 0, model 0x10, sub-model 0x10 gives 12, 50, 3.5, 6.3. An unknown
// lens gives an empty list, so callers must check the size before taking an element.
QList<float> OrfFileStruct::GetLensType(unsigned char make, unsigned char model, unsigned char subModel)
{
    QList<float> info;
    // A plain scan, so a new row may go anywhere in the table. The first match ends it, and a
    // second row with the same three bytes would have no effect.
    for (const LensRow& row : kLenses)
        if (row.make == make && row.model == model && row.subModel == subModel) {
            // The order of these four values is the method's only description of them, as the list
            // carries no labels. Changing it would silently mix up focal lengths and apertures for
            // the callers.
            info << row.minFocal << row.maxFocal << row.apertureAtMin << row.apertureAtMax;
            break;
        }
    // Holds either four values or none, never a partly filled set, because the values are added
    // together from a single row.
    return info;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
