// The fixed tables of the PEF reader: the Pentax maker-note tag names, the
// lens table, the colour matrices and the per-model margins.
#include "document/fileformat/formats/pef/PefFileStruct.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

// Holds the reader's constant per-model and per-lens data together with the member functions that
// search it. The tag-name and lens lookups are static and depend only on their argument, so they
// need no open file. SetMatrix and applyModelMargins instead match the object's ModelId against
// their tables and write the result into the sensor record, so ModelId must be set before either
// runs. A model can be known by two keys, its maker-note id or the CRC-32 of its name, and both
// tables accept either one. An unknown key is no error: names give null, lenses an empty list,
// matrices the generic set, and margins stay untouched.
struct TagName {
    // The sort key of the table. A new row has to go in at its numeric place, because a binary
    // search over rows out of order can miss tags that are present.
    unsigned tag;
    // Not unique: 0x000B and 0x0033 are both "PictureMode", and 0x000F and 0x003C are both
    // "AFPointsInFocus". A name therefore cannot be turned back into one tag number.
    const char* name;
};

// By tag number (searched by binary search).
const TagName kTagNames[] = {
    {0x0000, "PentaxVersion"},
    {0x0001, "PentaxModelType"},
    {0x0002, "PreviewImageSize"},
    {0x0003, "PreviewImageLength"},
    {0x0004, "PreviewImageStart"},
    {0x0005, "ModelID"},
    {0x0006, "Date"},
    {0x0007, "Time"},
    {0x0008, "Quality"},
    {0x0009, "PentaxImageSize"},
    {0x000B, "PictureMode"},
    {0x000C, "FlashMode"},
    {0x000D, "FocusMode"},
    {0x000E, "AFPointSelected"},
    {0x000F, "AFPointsInFocus"},
    {0x0010, "FocusPosition"},
    {0x0012, "ExposureTime"},
    {0x0013, "FNumber"},
    {0x0014, "ISO"},
    {0x0015, "LightReading"},
    {0x0016, "ExposureCompensation"},
    {0x0017, "MeteringMode"},
    {0x0018, "AutoBracketing"},
    {0x0019, "WhiteBalance"},
    {0x001A, "WhiteBalanceMode"},
    {0x001B, "BlueBalance"},
    {0x001C, "RedBalance"},
    {0x001D, "FocalLength"},
    {0x001E, "DigitalZoom"},
    {0x001F, "Saturation"},
    {0x0020, "Contrast"},
    {0x0021, "Sharpness"},
    {0x0022, "WorldTimeLocation"},
    {0x0023, "HometownCity"},
    {0x0024, "DestinationCity"},
    {0x0025, "HometownDST"},
    {0x0026, "DestinationDST"},
    {0x0027, "DSPFirmwareVersion"},
    {0x0028, "CPUFirmwareVersion"},
    {0x0029, "FrameNumber"},
    {0x002D, "EffectiveLV"},
    {0x0032, "ImageEditing"},
    {0x0033, "PictureMode"},
    {0x0034, "DriveMode"},
    {0x0035, "SensorSize"},
    {0x0037, "ColorSpace"},
    {0x0038, "ImageAreaOffset"},
    {0x0039, "RawImageSize"},
    {0x003C, "AFPointsInFocus"},
    {0x003E, "PreviewImageBorders"},
    {0x003F, "LensType"},
    {0x0040, "SensitivityAdjust"},
    {0x0041, "ImageEditCount"},
    {0x0047, "CameraTemperature"},
    {0x0048, "AELock"},
    {0x0049, "NoiseReduction"},
    {0x004D, "FlashExposureComp"},
    {0x004F, "ImageTone"},
    {0x0050, "ColorTemperature"},
    {0x005C, "ShakeReductionInfo"},
    {0x005D, "ShutterCount"},
    {0x0060, "FaceInfo"},
    {0x0067, "Hue"},
    {0x0068, "AWBInfo"},
    {0x0069, "DynamicRangeExpansion"},
    {0x006B, "TimeInfo"},
    {0x006C, "HighLowKeyAdj"},
    {0x006D, "ContrastHighlight"},
    {0x006E, "ContrastShadow"},
    {0x006F, "ContrastHighlightShadowAdj"},
    {0x0070, "FineSharpness"},
    {0x0071, "HighISONoiseReduction"},
    {0x0072, "AFAdjustment"},
    {0x0073, "MonochromeFilterEffect"},
    {0x0074, "MonochromeToning"},
    {0x0076, "FaceDetect"},
    {0x0077, "FaceDetectFrameSize"},
    {0x0079, "ShadowCompensation"},
    {0x007A, "ISOAutoParameters"},
    {0x007B, "CrossProcess"},
    {0x007D, "LensCorr"},
    {0x007F, "BleachBypassToning"},
    {0x0200, "BlackLevel"},
    {0x0201, "WhitePoint"},
    {0x0203, "ColorMatrixA"},
    {0x0204, "ColorMatrixB"},
    {0x0205, "CameraSettings"},
    {0x0206, "AEInfo"},
    {0x0207, "LensInfo"},
    {0x0208, "FlashInfo"},
    {0x0209, "AEMeteringSegments"},
    {0x020A, "FlashMeteringSegments"},
    {0x020B, "SlaveFlashMeteringSegments"},
    {0x020D, "WB_RGGBLevelsDaylight"},
    {0x020E, "WB_RGGBLevelsShade"},
    {0x020F, "WB_RGGBLevelsCloudy"},
    {0x0210, "WB_RGGBLevelsTungsten"},
    {0x0211, "WB_RGGBLevelsFluorescentD"},
    {0x0212, "WB_RGGBLevelsFluorescentN"},
    {0x0213, "WB_RGGBLevelsFluorescentW"},
    {0x0214, "WB_RGGBLevelsFlash"},
    {0x0215, "CameraInfo"},
    {0x0216, "BatteryInfo"},
    {0x021B, "SaturationInfo"},
    {0x021F, "AFInfo"},
    {0x0220, "HuffmanTable"},
    {0x0222, "ColorInfo"},
    {0x0224, "EVStepInfo"},
    {0x0226, "ShotInfo"},
    {0x0229, "SerialNumber"},
    {0x022A, "FilterInfo"},
    {0x022B, "LevelInfo"},
    {0x022E, "Artist"},
    {0x022F, "Copyright"},
    {0x0230, "FirmwareVersion"},
    {0x0231, "ContrastDetectAFArea"},
    {0x0235, "CrossProcessParams"},
    {0x03FE, "DataDump"},
    {0x03FF, "TempInfoK5"},
    {0x0402, "ToneCurve"},
    {0x0403, "ToneCurves"},
    {0x0E00, "PrintIM"},
};

// One lens per row. A prime lens repeats its focal length and its f-number, so code that reads a
// row needs no special case: 0x0323 is 28 to 28 mm at 2.8 and 2.8, while the zoom 0x0318 is 35 to
// 135 mm at 3.5 and 4.5.
struct LensRow {
    // Bytes 3 and 252 give 3 x 256 + 252 = 1020 = 0x03FC, the 18 to 55 mm row. The rows must stay
    // ascending by this number for GetLensType to find them.
    unsigned id; // byte 0 x 256 + byte 1 of "LensType"
    // The order of these four fields is also the order of the list that GetLensType returns.
    float minFocal, maxFocal, minFocalFNumber, maxFocalFNumber;
};

// Focal range (mm) and largest apertures (f-number at the shortest and the
// longest focal length) as the lenses' names give them; one id that names
// no particular lens carries zeros. By id.
const LensRow kLenses[] = {
    {0x0311, 85.0f, 85.0f, 2.8f, 2.8f},
    {0x0313, 24.0f, 50.0f, 4.0f, 4.0f},
    {0x0314, 35.0f, 80.0f, 4.0f, 5.6f},
    {0x0315, 80.0f, 200.0f, 4.7f, 5.6f},
    {0x0316, 17.0f, 28.0f, 3.5f, 4.5f},
    {0x0317, 100.0f, 300.0f, 4.5f, 5.6f},
    {0x0318, 35.0f, 135.0f, 3.5f, 4.5f},
    {0x0319, 35.0f, 105.0f, 4.0f, 5.6f},
    {0x031A, 250.0f, 600.0f, 5.6f, 5.6f},
    {0x031B, 28.0f, 80.0f, 3.5f, 4.5f},
    {0x031C, 35.0f, 70.0f, 3.5f, 4.5f},
    {0x031D, 28.0f, 80.0f, 3.5f, 4.5f},
    {0x031E, 70.0f, 200.0f, 4.0f, 5.6f},
    {0x031F, 70.0f, 210.0f, 4.0f, 5.6f},
    {0x0320, 50.0f, 50.0f, 1.4f, 1.4f},
    {0x0321, 50.0f, 50.0f, 1.7f, 1.7f},
    {0x0322, 135.0f, 135.0f, 2.8f, 2.8f},
    {0x0323, 28.0f, 28.0f, 2.8f, 2.8f},
    {0x0324, 20.0f, 20.0f, 1.8f, 1.8f},
    {0x0326, 300.0f, 300.0f, 4.5f, 4.5f},
    {0x0327, 600.0f, 600.0f, 4.0f, 4.0f},
    {0x0328, 100.0f, 100.0f, 2.8f, 2.8f},
    {0x0329, 50.0f, 50.0f, 2.8f, 2.8f},
    {0x0332, 28.0f, 70.0f, 4.0f, 4.0f},
    {0x0333, 28.0f, 28.0f, 1.8f, 1.8f},
    {0x0334, 28.0f, 200.0f, 3.8f, 5.6f},
    {0x0335, 28.0f, 80.0f, 3.5f, 5.6f},
    {0x03F7, 10.0f, 17.0f, 3.5f, 4.5f},
    {0x03F8, 12.0f, 24.0f, 4.0f, 4.0f},
    {0x03FA, 50.0f, 200.0f, 4.0f, 5.6f},
    {0x03FB, 40.0f, 40.0f, 2.8f, 2.8f},
    {0x03FC, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x03FD, 14.0f, 14.0f, 2.8f, 2.8f},
    {0x03FE, 16.0f, 45.0f, 4.0f, 4.0f},
    {0x0401, 28.0f, 28.0f, 2.8f, 2.8f},
    {0x0402, 80.0f, 320.0f, 4.5f, 5.6f},
    {0x0403, 43.0f, 43.0f, 1.9f, 1.9f},
    {0x0406, 35.0f, 80.0f, 4.0f, 5.6f},
    {0x040C, 50.0f, 50.0f, 1.4f, 1.4f},
    {0x040F, 28.0f, 105.0f, 4.0f, 5.6f},
    {0x0410, 80.0f, 210.0f, 4.0f, 5.6f},
    {0x0413, 90.0f, 90.0f, 2.8f, 2.8f},
    {0x0414, 28.0f, 80.0f, 3.5f, 5.6f},
    {0x0415, 100.0f, 300.0f, 5.6f, 6.7f},
    {0x0416, 28.0f, 80.0f, 3.5f, 5.6f},
    {0x0417, 20.0f, 35.0f, 4.0f, 4.0f},
    {0x0418, 77.0f, 77.0f, 1.8f, 1.8f},
    {0x0419, 14.0f, 14.0f, 2.8f, 2.8f},
    {0x041A, 100.0f, 100.0f, 3.5f, 3.5f},
    {0x041B, 28.0f, 300.0f, 3.5f, 6.3f},
    {0x041C, 35.0f, 35.0f, 2.0f, 2.0f},
    {0x041D, 28.0f, 200.0f, 3.8f, 5.6f},
    {0x0422, 24.0f, 90.0f, 3.5f, 4.5f},
    {0x0423, 100.0f, 300.0f, 4.7f, 5.8f},
    {0x0424, 70.0f, 300.0f, 4.0f, 5.6f},
    {0x0425, 24.0f, 135.0f, 3.5f, 5.6f},
    {0x0426, 28.0f, 105.0f, 3.2f, 4.5f},
    {0x0427, 31.0f, 31.0f, 1.8f, 1.8f},
    {0x0429, 28.0f, 200.0f, 3.8f, 5.6f},
    {0x042B, 28.0f, 90.0f, 3.5f, 5.6f},
    {0x042C, 75.0f, 300.0f, 4.5f, 5.8f},
    {0x042D, 0.0f, 0.0f, 0.0f, 0.0f},
    {0x042E, 28.0f, 80.0f, 3.5f, 5.6f},
    {0x042F, 18.0f, 35.0f, 4.0f, 5.6f},
    {0x0431, 28.0f, 75.0f, 2.8f, 2.8f},
    {0x0433, 50.0f, 50.0f, 2.8f, 2.8f},
    {0x0434, 100.0f, 100.0f, 2.8f, 2.8f},
    {0x0437, 35.0f, 35.0f, 2.0f, 2.0f},
    {0x0438, 100.0f, 100.0f, 2.8f, 2.8f},
    {0x044B, 70.0f, 200.0f, 2.8f, 2.8f},
    {0x04D6, 35.0f, 35.0f, 2.4f, 2.4f},
    {0x04E5, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x04E6, 17.0f, 50.0f, 2.8f, 2.8f},
    {0x04E7, 18.0f, 250.0f, 3.5f, 6.3f},
    {0x04ED, 10.0f, 17.0f, 3.5f, 4.5f},
    {0x04EF, 12.0f, 24.0f, 4.0f, 4.0f},
    {0x04F2, 16.0f, 50.0f, 2.8f, 2.8f},
    {0x04F3, 70.0f, 70.0f, 2.4f, 2.4f},
    {0x04F4, 21.0f, 21.0f, 3.2f, 3.2f},
    {0x04F5, 50.0f, 200.0f, 4.0f, 5.6f},
    {0x04F6, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x04F7, 10.0f, 17.0f, 3.5f, 4.5f},
    {0x04F8, 12.0f, 24.0f, 4.0f, 4.0f},
    {0x04F9, 18.0f, 200.0f, 3.5f, 6.3f},
    {0x04FA, 50.0f, 200.0f, 4.0f, 5.6f},
    {0x04FB, 40.0f, 40.0f, 2.8f, 2.8f},
    {0x04FC, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x04FD, 14.0f, 14.0f, 2.8f, 2.8f},
    {0x04FE, 16.0f, 45.0f, 4.0f, 4.0f},
    {0x0501, 24.0f, 24.0f, 2.0f, 2.0f},
    {0x0502, 28.0f, 28.0f, 2.8f, 2.8f},
    {0x0503, 50.0f, 50.0f, 1.7f, 1.7f},
    {0x0504, 50.0f, 50.0f, 1.4f, 1.4f},
    {0x0505, 600.0f, 600.0f, 4.0f, 4.0f},
    {0x0506, 300.0f, 300.0f, 4.5f, 4.5f},
    {0x0507, 135.0f, 135.0f, 2.8f, 2.8f},
    {0x0508, 50.0f, 50.0f, 2.8f, 2.8f},
    {0x0509, 100.0f, 100.0f, 2.8f, 2.8f},
    {0x050A, 85.0f, 85.0f, 1.4f, 1.4f},
    {0x050B, 200.0f, 200.0f, 2.8f, 2.8f},
    {0x050C, 28.0f, 80.0f, 3.5f, 4.7f},
    {0x050D, 70.0f, 200.0f, 4.0f, 5.6f},
    {0x050E, 250.0f, 600.0f, 5.6f, 5.6f},
    {0x050F, 28.0f, 105.0f, 4.0f, 5.6f},
    {0x0510, 100.0f, 300.0f, 4.5f, 5.6f},
    {0x0562, 100.0f, 300.0f, 4.5f, 5.6f},
    {0x0601, 85.0f, 85.0f, 1.4f, 1.4f},
    {0x0602, 200.0f, 200.0f, 2.8f, 2.8f},
    {0x0603, 300.0f, 300.0f, 2.8f, 2.8f},
    {0x0604, 28.0f, 70.0f, 2.8f, 2.8f},
    {0x0605, 80.0f, 200.0f, 2.8f, 2.8f},
    {0x0606, 28.0f, 70.0f, 2.8f, 2.8f},
    {0x0607, 80.0f, 200.0f, 2.8f, 2.8f},
    {0x0608, 28.0f, 70.0f, 4.0f, 4.0f},
    {0x0609, 20.0f, 20.0f, 2.8f, 2.8f},
    {0x060A, 400.0f, 400.0f, 5.6f, 5.6f},
    {0x060D, 400.0f, 400.0f, 5.6f, 5.6f},
    {0x060E, 200.0f, 200.0f, 4.0f, 4.0f},
    {0x0700, 21.0f, 21.0f, 3.2f, 3.2f},
    {0x073A, 100.0f, 100.0f, 2.8f, 2.8f},
    {0x074B, 70.0f, 200.0f, 2.8f, 2.8f},
    {0x07CA, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x07CB, 55.0f, 300.0f, 4.0f, 5.8f},
    {0x07CC, 15.0f, 15.0f, 4.0f, 4.0f},
    {0x07CD, 35.0f, 35.0f, 2.8f, 2.8f},
    {0x07CE, 70.0f, 70.0f, 2.4f, 2.4f},
    {0x07CF, 21.0f, 21.0f, 3.2f, 3.2f},
    {0x07D0, 40.0f, 40.0f, 2.8f, 2.8f},
    {0x07D4, 50.0f, 50.0f, 1.8f, 1.8f},
    {0x07D5, 40.0f, 40.0f, 2.8f, 2.8f},
    {0x07D6, 35.0f, 35.0f, 2.4f, 2.4f},
    {0x07D8, 55.0f, 300.0f, 4.0f, 5.8f},
    {0x07D9, 50.0f, 200.0f, 4.0f, 5.6f},
    {0x07DA, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x07DC, 10.0f, 24.0f, 3.5f, 4.5f},
    {0x07DD, 50.0f, 200.0f, 4.0f, 5.6f},
    {0x07DE, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x07DF, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x07E0, 15.0f, 15.0f, 4.0f, 4.0f},
    {0x07E1, 18.0f, 250.0f, 3.5f, 6.3f},
    {0x07E2, 55.0f, 55.0f, 1.4f, 1.4f},
    {0x07E3, 60.0f, 250.0f, 4.0f, 4.0f},
    {0x07E4, 16.0f, 45.0f, 4.0f, 4.0f},
    {0x07E5, 18.0f, 55.0f, 3.5f, 5.6f},
    {0x07E6, 17.0f, 50.0f, 2.8f, 2.8f},
    {0x07E7, 18.0f, 250.0f, 3.5f, 6.3f},
    {0x07E9, 35.0f, 35.0f, 2.8f, 2.8f},
    {0x07EA, 300.0f, 300.0f, 4.0f, 4.0f},
    {0x07EB, 200.0f, 200.0f, 2.8f, 2.8f},
    {0x07EC, 55.0f, 300.0f, 4.0f, 5.8f},
    {0x07EE, 18.0f, 250.0f, 3.5f, 6.3f},
    {0x07F1, 50.0f, 135.0f, 2.8f, 2.8f},
    {0x07F2, 16.0f, 50.0f, 2.8f, 2.8f},
    {0x07F3, 70.0f, 70.0f, 2.4f, 2.4f},
    {0x07F4, 21.0f, 21.0f, 3.2f, 3.2f},
    {0x0803, 18.0f, 125.0f, 3.8f, 5.6f},
    {0x0804, 50.0f, 50.0f, 1.4f, 1.4f},
    {0x0808, 18.0f, 250.0f, 3.5f, 6.3f},
    {0x080B, 10.0f, 20.0f, 3.5f, 3.5f},
    {0x080C, 70.0f, 300.0f, 4.0f, 5.6f},
    {0x080D, 120.0f, 400.0f, 4.5f, 5.6f},
    {0x080E, 17.0f, 70.0f, 2.8f, 4.0f},
    {0x080F, 150.0f, 500.0f, 5.0f, 6.3f},
    {0x0810, 70.0f, 200.0f, 2.8f, 2.8f},
    {0x0811, 50.0f, 500.0f, 4.5f, 6.3f},
    {0x0812, 8.0f, 16.0f, 4.5f, 5.6f},
    {0x0815, 17.0f, 50.0f, 2.8f, 2.8f},
    {0x0816, 85.0f, 85.0f, 1.4f, 1.4f},
    {0x0817, 70.0f, 200.0f, 2.8f, 2.8f},
    {0x0819, 17.0f, 50.0f, 2.8f, 2.8f},
    {0x081B, 18.0f, 200.0f, 3.5f, 6.3f},
    {0x081C, 18.0f, 250.0f, 3.5f, 6.3f},
    {0x081E, 17.0f, 70.0f, 2.8f, 4.0f},
    {0x08D1, 20.0f, 40.0f, 2.8f, 4.0f},
    {0x08D2, 18.0f, 270.0f, 3.5f, 6.3f},
    {0x08D3, 560.0f, 560.0f, 5.6f, 5.6f},
    {0x08D7, 18.0f, 135.0f, 3.5f, 5.6f},
    {0x08E2, 55.0f, 55.0f, 1.4f, 1.4f},
    {0x08E3, 60.0f, 250.0f, 4.0f, 4.0f},
    {0x08E8, 17.0f, 70.0f, 4.0f, 4.0f},
    {0x08EA, 300.0f, 300.0f, 4.0f, 4.0f},
    {0x08EB, 200.0f, 200.0f, 2.8f, 2.8f},
    {0x08F1, 50.0f, 135.0f, 2.8f, 2.8f},
    {0x08F2, 16.0f, 50.0f, 2.8f, 2.8f},
    {0x0B01, 75.0f, 75.0f, 2.8f, 2.8f},
    {0x0B02, 45.0f, 45.0f, 2.8f, 2.8f},
    {0x0B03, 300.0f, 300.0f, 4.0f, 4.0f},
    {0x0B04, 45.0f, 85.0f, 4.5f, 4.5f},
    {0x0B05, 400.0f, 400.0f, 5.6f, 5.6f},
    {0x0B07, 120.0f, 120.0f, 4.0f, 4.0f},
    {0x0B08, 80.0f, 160.0f, 4.5f, 4.5f},
    {0x0B09, 200.0f, 200.0f, 4.0f, 4.0f},
    {0x0B0A, 150.0f, 150.0f, 2.8f, 2.8f},
    {0x0B0B, 35.0f, 35.0f, 3.5f, 3.5f},
    {0x0B0C, 300.0f, 300.0f, 5.6f, 5.6f},
    {0x0B0E, 55.0f, 110.0f, 5.6f, 5.6f},
    {0x0B10, 33.0f, 55.0f, 4.5f, 4.5f},
    {0x0B11, 150.0f, 300.0f, 5.6f, 5.6f},
    {0x0D12, 55.0f, 55.0f, 2.8f, 2.8f},
    {0x0D13, 25.0f, 25.0f, 4.0f, 4.0f},
    {0x0D14, 90.0f, 90.0f, 2.8f, 2.8f},
    {0x1501, 8.5f, 8.5f, 1.9f, 1.9f},
    {0x1502, 5.0f, 15.0f, 2.8f, 4.5f},
    {0x1506, 15.0f, 45.0f, 2.8f, 2.8f},
    {0x1507, 11.5f, 11.5f, 9.0f, 9.0f},
    {0x1508, 3.8f, 5.9f, 3.7f, 4.0f},
    {0x1603, 3.2f, 3.2f, 5.6f, 5.6f},
    {0x1604, 6.3f, 6.3f, 7.1f, 7.1f},
    {0x1605, 18.0f, 18.0f, 8.0f, 8.0f},
};

// One camera model with its pair of colour matrices. It carries two keys because ModelId holds
// whichever of them the file made available.
struct MatrixRow {
    // Written in decimal here but in hexadecimal in kMargins: 77430 is the same model as 0x12E76
    // there.
    unsigned modelId; // the maker note's "ModelID"
    // A CRC-32 uses all 32 bits, and values such as 3862576858 do not fit a signed 32-bit int, so
    // the field and its literals are unsigned.
    unsigned nameKey; // CRC-32 of the model name
    // Stored row by row, three XYZ coefficients for each camera colour: element i * 3 + j belongs
    // to colour i and XYZ component j.
    double matrix1[9], matrix2[9]; // XYZ to camera at 2850 K and 6500 K
};

// SetMatrix scans this table from end to end, so the order of the rows does not matter, but no key
// may occur in two rows. A model that also needs its own margins takes a separate row in kMargins;
// 76180, 76706 and 77860 have matrices here and no margin row.
const MatrixRow kMatrices[] = {
    {76180u, 3862576858u, {1.0642, -0.3032, -0.0652, -0.7626, 1.4962, 0.2899, -0.0724, 0.0794, 1.0732},
     {0.9651, -0.2059, -0.1189, -0.8881, 1.6512, 0.2487, -0.1460, 0.1345, 1.0687}},
    {76450u, 1182854711u, {1.6492, -0.6223, -0.0529, -0.7365, 1.5260, 0.2233, -0.0724, 0.0910, 0.8478},
     {1.0371, -0.2333, -0.1206, -0.8688, 1.6231, 0.2602, -0.1230, 0.1116, 1.1282}},
    {76706u, 2024042599u, {1.2797, -0.4943, -0.0391, -0.7073, 1.4236, 0.3132, -0.0571, 0.0632, 1.1415},
     {1.1095, -0.3157, -0.1324, -0.8377, 1.5834, 0.2720, -0.1108, 0.0947, 1.1688}},
    {76830u, 2831007031u, {1.1035, -0.4356, 0.0057, -0.6099, 1.3804, 0.2517, -0.0438, 0.0588, 0.9539},
     {0.9566, -0.2863, -0.0803, -0.7170, 1.5172, 0.2112, -0.0818, 0.0803, 0.9705}},
    {77010u, 2868577134u, {1.1282, -0.4549, 0.0035, -0.6471, 1.4822, 0.1719, -0.1093, 0.2267, 0.7700},
     {0.9427, -0.2714, -0.0868, -0.7493, 1.6092, 0.1373, -0.2199, 0.3264, 0.7180}},
    {77050u, 1111515562u, {1.0456, -0.4000, -0.0203, -0.7418, 1.4914, 0.2714, -0.0556, 0.0623, 0.8621},
     {0.9186, -0.2678, -0.0907, -0.8693, 1.6517, 0.2260, -0.1129, 0.1094, 0.8524}},
    {77171u, 648372955u, {1.2904, -0.6794, 0.0281, -0.4017, 0.9925, 0.4785, 0.0131, -0.0237, 0.9488},
     {1.1057, -0.3604, -0.1155, -0.5152, 1.3046, 0.2329, -0.0282, 0.0375, 0.8104}},
    {77240u, 2904283697u, {1.1168, -0.4912, 0.0384, -0.7365, 1.5288, 0.2199, -0.1158, 0.1917, 0.8800},
     {0.9142, -0.2947, -0.0678, -0.8648, 1.6967, 0.1663, -0.2224, 0.2898, 0.8615}},
    {77310u, 1266189872u, {1.4322, -0.9156, 0.0657, -0.3959, 1.1421, 0.2904, 0.0023, 0.0507, 0.8207},
     {0.8843, -0.2837, -0.0625, -0.5025, 1.2644, 0.2668, -0.0411, 0.1234, 0.7410}},
    {77420u, 2880270126u, {1.0734, -0.4478, -0.0177, -0.4383, 1.1649, 0.3123, -0.0330, 0.0910, 0.7619},
     {0.9895, -0.3077, -0.0850, -0.5304, 1.3035, 0.2521, -0.0883, 0.1768, 0.6936}},
    {77430u, 1125497629u, {0.9493, -0.4073, -0.0132, -0.3494, 1.0561, 0.3404, -0.0284, 0.0837, 0.6835},
     {0.8713, -0.2833, -0.0743, -0.4342, 1.1900, 0.2772, -0.0722, 0.1543, 0.6247}},
    {77860u, 1245121358u, {0.9742, -0.4712, 0.0010, -0.3919, 1.1440, 0.2836, -0.0380, 0.0833, 0.7092},
     {0.8662, -0.3280, -0.0798, -0.3928, 1.1771, 0.2444, -0.0586, 0.1232, 0.6054}},
};

// Used for a ModelId that matches no row, in the same row-by-row layout as the matrices above. It
// is a single matrix, so both ColorMatrix1 and ColorMatrix2 receive it.
const double kGenericMatrix[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

// One set of margins shared by up to three models, each listed by its id and by the CRC-32 of its
// name.
struct MarginRow {
    // Keys not given in the initializer are filled with zero, so 0 means an empty slot and can
    // never serve as a model key. Both readers of the table have to skip it. A group needing more
    // than six keys must be split into two rows with the same margins.
    unsigned keys[6];
    // Signed so that -1 can be told apart from a real margin; 0 would be a value to apply, not a
    // gap.
    int top, left, right, bottom; // -1: left as it is
};

// Each key stands in one row only, since applyModelMargins stops at the first row that matches.
// The row of 0x12C1E fills all six slots: three ids, then three name keys, which are not in the
// same order as the ids.
const MarginRow kMargins[] = {
    {{0x12AA2, 0x4680EE37}, -1, -1, -1, 2},
    {{0x12C1E, 0x12CFA, 0x12D73, 0x26A562DB, 0x424061AA, 0xA8BDBD37}, -1, -1, 40, 8},
    {{0x12CD2, 0xAAFB036E}, -1, -1, 176, 12},
    {{0x12DB8, 0xAD1BDA31}, 2, -1, 52, 12},
    {{0x12DFE, 0x12E6C, 0x4B788630, 0xABAD6F2E}, -1, -1, 44, -1}, // K-x, K-r: LibRaw and dcraw 43
    {{0x12E76, 0x4315BB1D}, -1, 10, 32, -1},
};

} // namespace

// The returned pointer refers to a string literal, so it stays valid for the whole run and must
// not be freed. Callers have to handle null for a tag that is not listed.
const char* PefFileStruct::MakerNoteTagName(unsigned int tag)
{
    const auto end = std::end(kTagNames);
    // Finds the first row whose tag is not below the one asked for, which is not yet a match: for
    // the unlisted 0x000A it stops at 0x000B.
    const auto it = std::lower_bound(std::begin(kTagNames), end, tag,
                                     [](const TagName& row, unsigned t) { return row.tag < t; });
    // The end test must come first, because a tag above 0x0E00 leaves the iterator past the last
    // row, where it may not be dereferenced. The equality test then turns a mere neighbour into
    // null.
    return it != end && it->tag == tag ? it->name : nullptr;
}

// Callers must tell two results apart: an unknown id gives an empty list, while 0x042D is a known
// id and gives four zeros. Check the size before indexing, and check for zero before using the
// values as a focal length or an aperture.
QList<float> PefFileStruct::GetLensType(unsigned int id)
{
    const auto end = std::end(kLenses);
    const auto it = std::lower_bound(std::begin(kLenses), end, id,
                                     [](const LensRow& row, unsigned i) { return row.id < i; });
    // The unlisted id 0x0325 lands on the row of 0x0326; without the second test it would be
    // reported as that 300 mm lens.
    if (it == end || it->id != id)
        return QList<float>();
    // For id 0x03FC the list is 18, 55, 3.5, 5.6.
    return QList<float>{it->minFocal, it->maxFocal, it->minFocalFNumber, it->maxFocalFNumber};
}

// Fills both colour matrices from ModelId and ColorPlanes, so both must have their final values
// before the call. It has to run again if either one changes.
void PefFileStruct::SetMatrix()
{
    const unsigned colours = ColorPlanes;
    // Both matrices are sized before any element is written, since the loops below assign by index
    // and do not grow them.
    for (MatrixDynamic<double>* m : {&ColorMatrix1, &ColorMatrix2})
        m->resize(3, int(colours)); // 3 columns, a row per colour
    // Staying null is what marks an unknown model further down.
    const MatrixRow* row = nullptr;
    // Either key may match, as ModelId does not say which kind it holds. A ModelId of 0 matches
    // nothing here and so leads to the generic matrix. The scan runs on after a hit, which is
    // harmless while the keys are unique.
    for (const MatrixRow& r : kMatrices)
        if (r.modelId == ModelId || r.nameKey == ModelId)
            row = &r;
    // The tables hold three colour rows, so a larger ColorPlanes must not read past the nine
    // numbers, and a smaller one must not write past the rows just allocated.
    const unsigned rows = std::min(3u, colours);
    for (unsigned i = 0; i < rows; ++i)
        for (unsigned j = 0; j < 3; ++j) {
            // The matrix is addressed as (column, row) while the table is stored row by row, hence
            // the swapped indices. For model 76180 with i = 1 and j = 2, element 5 of matrix1,
            // 0.2899, goes to ColorMatrix1(2, 1).
            ColorMatrix1(int(j), int(i)) = row ? row->matrix1[i * 3 + j] : kGenericMatrix[i * 3 + j];
            if (row)
                ColorMatrix2(int(j), int(i)) = row->matrix2[i * 3 + j];
        }
    // The loop above leaves ColorMatrix2 unwritten for an unknown model, so it takes the finished
    // generic matrix here. The copy has to come after the loop, once ColorMatrix1 is complete.
    if (!row)
        ColorMatrix2 = ColorMatrix1;
}

// Flattens the grouped rows into one entry per key, repeating the margins for each: the first row
// yields two entries, for 0x12AA2 and 0x4680EE37, both with bottom 2 and -1 elsewhere. The -1
// marks are passed on as they are, so a caller must not take them for sizes. Empty key slots are
// left out.
std::vector<PefFileStruct::ModelMargin> PefFileStruct::ModelMargins()
{
    std::vector<ModelMargin> rows;
    for (const MarginRow& row : kMargins)
        for (const unsigned key : row.keys)
            if (key != 0)
                rows.push_back({key, row.top, row.left, row.right, row.bottom});
    return rows;
}

// Overrides only the margins that the model's row specifies, so the values from the file have to
// be in place before the call; set afterwards, they would undo the override. For 0x12DB8 the top
// becomes 2, the right 52 and the bottom 12, while the left keeps its earlier value.
void PefFileStruct::applyModelMargins()
{
    for (const MarginRow& row : kMargins) {
        // The test for 0 is needed because unused key slots hold 0: without it, a ModelId of 0
        // would match the first row with a free slot and set the bottom margin to 2.
        if (std::find(std::begin(row.keys), std::end(row.keys), ModelId) == std::end(row.keys) || ModelId == 0)
            continue;
        // The sign is tested before the cast, since -1 converted to unsigned would become a margin
        // of 4294967295.
        if (row.top >= 0)
            TopMargin = unsigned(row.top);
        if (row.left >= 0)
            LeftMargin = unsigned(row.left);
        if (row.right >= 0)
            RightMargin = unsigned(row.right);
        if (row.bottom >= 0)
            BottomMargin = unsigned(row.bottom);
        // One row settles the model, so the rest are not looked at. When no row matches, the loop
        // simply ends and all four margins keep their values.
        return;
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
