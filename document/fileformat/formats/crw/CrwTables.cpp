// The per-camera data of the CRW reader.

#include "document/fileformat/formats/crw/CrwTables.h"

#include <algorithm>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace Crw {

int RecordType(unsigned tagWord)
{
    const unsigned id = tagWord & 0x3FFF;
    switch (id) {
    case 0x1807:
    case 0x1813:
    case 0x1814:
    case 0x1818:
        return 11;
    case 0x1810:
        return 15;
    default:
        break;
    }
    switch (tagWord & 0x3800) {
    case 0x0000: return 1;
    case 0x0800: return 2;
    case 0x1000: return 3;
    case 0x1800: return 4;
    case 0x2000: return 15;
    case 0x2800:
    case 0x3000: return 13;
    default: return 7; // 0x3800
    }
}

namespace {

struct Name {
    unsigned id;
    const char* name;
};

// By identity, ascending.
const Name kNames[] = {
    {0x0000, "NullRecord"},
    {0x0001, "FreeBytes"},
    {0x0032, "ColorInfo1"},
    {0x0805, "UserComment"}, // "FileDescription" for 32 bytes
    {0x080A, "RawMakeModel"},
    {0x080B, "FirmwareVersion"},
    {0x080C, "ComponentVersion"},
    {0x080D, "ROMOperationMode"},
    {0x0810, "OwnerName"},
    {0x0815, "ImageType"},
    {0x0816, "OriginalFileName"},
    {0x0817, "ThumbnailFileName"},
    {0x100A, "TargetImageType"},
    {0x1010, "ShutterReleaseMethod"},
    {0x1011, "ShutterReleaseTiming"},
    {0x1016, "ReleaseSetting"},
    {0x101C, "BaseISO"},
    {0x1028, "FlashInfo"},
    {0x1029, "FocalLength"},
    {0x102A, "ShotInfo"},
    {0x102C, "ColorInfo2"},
    {0x102D, "CameraSettings"},
    {0x1030, "WhiteSample"},
    {0x1031, "SensorInfo"},
    {0x1033, "CustomFunctions"},
    {0x1038, "PictureInfo"},
    {0x1093, "FileInfo"},
    {0x10A9, "WhiteBalanceTable"},
    {0x10AE, "ColorTemperature"},
    {0x10B4, "ColorSpace"},
    {0x10B5, "RawJpgInfo"},
    {0x1803, "ImageFormat"},
    {0x1804, "RecordID"},
    {0x1806, "SelfTimerTime"},
    {0x1807, "TargetDistanceSetting"},
    {0x180B, "SerialNumber"},
    {0x180E, "TimeStamp"},
    {0x1810, "ImageInfo"},
    {0x1813, "FlashInfo"},
    {0x1814, "MeasuredEV"},
    {0x1817, "FileNumber"},
    {0x1818, "ExposureInfo"},
    {0x1834, "ModelID"},
    {0x1835, "DecoderTable"},
    {0x183B, "SerialNumberFormat"},
    {0x2005, "RawData"},
    {0x2007, "JpgFromRaw"},
    {0x2008, "ThumbnailImage"},
    {0x2804, "ImageDescription"},
    {0x2807, "CameraObject"},
    {0x3002, "ShootingRecord"},
    {0x3003, "MeasuredInfo"},
    {0x3004, "CameraSpecification"},
    {0x300A, "ImageProps"},
    {0x300B, "EXIF"},
};

} // namespace

QByteArray RecordName(unsigned tagWord, unsigned length)
{
    const unsigned id = tagWord & 0x3FFF;
    if (id == 0x0805)
        return length == 32 ? QByteArrayLiteral("FileDescription") : QByteArrayLiteral("UserComment");
    const Name* end = std::end(kNames);
    const Name* found = std::lower_bound(std::begin(kNames), end, id,
                                         [](const Name& n, unsigned key) { return n.id < key; });
    if (found != end && found->id == id)
        return QByteArray(found->name);
    return "Unknown (0x" + QByteArray::number(tagWord & 0xFFFF, 16) + ")";
}

namespace {

// Eleven rows hold 10-bit samples (size = width x height x 10 / 8), the
// three SX rows 12-bit ones (x 12 / 8).
const PowerShotDump kDumps[] = {
    {5298000, "Canon PowerShot SD300", 2400, 1766, 12, 12, 44, -1, 0, 0, 10},
    {6553440, "Canon PowerShot A460", 2664, 1968, 4, 4, 44, -1, 0, 0, 10},
    {6573120, "Canon PowerShot A610", 2672, 1968, 8, 12, 44, -1, 1.8f, 1.5f, 10},
    {6653280, "Canon PowerShot A530", 2672, 1992, 6, 10, 42, -1, 0, 0, 10},
    {7710960, "Canon PowerShot S3 IS", 2888, 2136, 8, 44, 4, -1, 1.58f, 1.7186f, 10},
    {9219600, "Canon PowerShot A620", 3152, 2340, 12, 36, 4, -1, 1.5f, 1.9f, 10},
    {9243240, "Canon PowerShot A470", 3152, 2346, 6, 12, 44, -1, 0, 0, 10},
    {10341600, "Canon PowerShot A720", 3336, 2480, 5, 6, 32, 3, 1.9f, 2.0f, 10},
    {10383120, "Canon PowerShot A630", 3344, 2484, 6, 12, 44, -1, 0, 0, 10},
    {12945240, "Canon PowerShot A640", 3736, 2772, 6, 12, 52, 6, 2.3f, 1.5f, 10},
    {15467760, "Canon PowerShot SX110 IS", 3720, 2772, 12, 6, 30, -1, 0, 0, 12},
    {15534576, "Canon PowerShot SX120 IS", 3728, 2778, 18, 16, 48, -1, 0, 0, 12},
    {15636240, "Canon PowerShot A650", 4104, 3048, 12, 48, 24, 12, 1.5f, 2.5f, 10},
    {18653760, "Canon PowerShot SX20 IS", 4080, 3048, 12, 24, 24, -1, 0, 0, 12},
};

} // namespace

const PowerShotDump* FindPowerShotDump(std::uint64_t size)
{
    for (const PowerShotDump& d : kDumps)
        if (d.size == size)
            return &d;
    return nullptr;
}

const PowerShotDump* PowerShotDumps(int& count)
{
    count = int(std::size(kDumps));
    return kDumps;
}

const std::vector<SensorBorderRow>& SensorBorderRows()
{
    static const std::vector<SensorBorderRow> rows = {
        {0x01100000, {21, 20, 8, 2}},  {0x01110000, {21, 20, 8, 2}}, {0x01120000, {21, 20, 6, 2}},
        {0x01140000, {9, 8, 6, 2}},    {0x01190000, {21, 20, 8, 2}}, {0x01210000, {21, 20, 8, 2}},
        {0x01290000, {13, 12, 8, 3}},  {0x01310000, {13, 12, 8, 3}}, {0x01370000, {13, 12, 12, 6}},
        {0x01380000, {21, 20, 12, 4}}, {0x01390000, {13, 12, 8, 2}}, {0x01400000, {21, 20, 12, 4}},
        {0x03010000, {17, 24, 13, -1}}, {0x04040000, {21, 20, 7, 3}},
    };
    return rows;
}

SensorBorders BordersOf(std::uint32_t modelId)
{
    for (const SensorBorderRow& row : SensorBorderRows())
        if (row.modelId == modelId)
            return row.borders;
    return kDefaultBorders;
}

namespace {

// XYZ to camera, four decimals. Where a camera has one matrix it serves
// both illuminants.
const double kFallback[] = {3.1336, -1.6168, -0.4907, -0.9787, 1.9161, 0.0335, 0.0721, -0.2291, 1.4054};

const double kG2A[] = {1.0511, -0.4279, -0.0139, -0.5552, 1.2938, 0.2928, -0.1234, 0.1880, 0.8157};
const double kG2D65[] = {0.9087, -0.2693, -0.1049, -0.6715, 1.4382, 0.2537, -0.2291, 0.2819, 0.7790};
const double kS40[] = {0.8606, -0.2573, -0.0949, -0.8237, 1.5489, 0.2974, -0.2649, 0.3076, 0.9100};
const double kS30[] = {1.0744, -0.3813, -0.1142, -0.7962, 1.5966, 0.2075, -0.2492, 0.2805, 0.7744};
const double kD30[] = {0.9900, -0.2771, -0.1324, -0.7072, 1.4229, 0.3140, -0.2790, 0.3344, 0.8861};
const double kG3[] = {0.9326, -0.2882, -0.1084, -0.7940, 1.5447, 0.2677, -0.2620, 0.3090, 0.7740};
const double kS45[] = {0.8251, -0.2410, -0.0964, -0.8047, 1.5430, 0.2823, -0.2380, 0.2824, 0.8119};
const double kG5[] = {0.9869, -0.2972, -0.0942, -0.7314, 1.5098, 0.2369, -0.1898, 0.2536, 0.7282};
const double kS50[] = {0.8979, -0.2658, -0.0871, -0.7721, 1.5500, 0.2357, -0.1773, 0.2366, 0.6634};
const double kPro1[] = {1.0062, -0.3522, -0.1000, -0.7643, 1.5117, 0.2730, -0.0765, 0.0817, 0.7322};
const double kS70[] = {0.9976, -0.3810, -0.0832, -0.7115, 1.4463, 0.2906, -0.0901, 0.0989, 0.7889};
const double kS60[] = {0.8794, -0.2482, -0.0797, -0.7804, 1.5403, 0.2572, -0.1422, 0.1996, 0.7083};
const double kG6[] = {0.9876, -0.3774, -0.0871, -0.7613, 1.4807, 0.3071, -0.1448, 0.1305, 0.7485};
const double kD60[] = {0.6211, -0.1358, -0.0896, -0.8557, 1.5766, 0.3012, -0.3001, 0.3507, 0.8567};
const double k10D[] = {0.8250, -0.2044, -0.1127, -0.8092, 1.5606, 0.2664, -0.2893, 0.3453, 0.8348};
// Four-colour sensors: rows green, cyan, magenta, yellow.
const double kPro90A[] = {-0.2656, 0.6760, 0.3326, -0.2740, 0.6999, 0.6378, 0.4339, -0.1127, 0.4488,
                          0.0461,  0.7171, 0.2890};
const double kPro90D65[] = {-0.4963, 0.9896, 0.2235, -0.5162, 1.0011, 0.5859, 0.4642, -0.0987, 0.4294,
                            -0.1770, 1.1230, 0.0577};
const double kG1[] = {-0.5686, 1.0300, 0.2223, -0.6128, 1.0783, 0.6163, 0.4725, -0.1157, 0.4383,
                      -0.2688, 1.2093, 0.0604};
const double kPro70A[] = {-0.2389, 0.7480, 0.1754, -0.3481, 0.7804, 0.6729, 0.4139, -0.0366, 0.3781,
                          0.0050,  0.7310, 0.2136};
const double kPro70D65[] = {-0.4155, 0.9818, 0.1529, -0.5521, 0.9870, 0.6610, 0.3939, -0.0025, 0.4522,
                            -0.2238, 1.0873, 0.1342};
// The headerless PowerShots, keyed by their model name.
const double kA610[] = {1.5591, -0.6402, -0.1592, -0.5365, 1.3198, 0.2168, -0.1300, 0.1824, 0.5075};
const double kA620[] = {1.5265, -0.6193, -0.1558, -0.4125, 1.2116, 0.2010, -0.0888, 0.1639, 0.5220};
const double kA640[] = {1.3124, -0.5329, -0.1390, -0.3602, 1.1658, 0.1944, -0.1612, 0.2863, 0.4885};
const double kA650[] = {0.9427, -0.3036, -0.0959, -0.2581, 1.0671, 0.1911, -0.1039, 0.1982, 0.4430};
const double kA720[] = {1.4573, -0.5482, -0.1546, -0.1266, 0.9799, 0.1468, -0.1040, 0.1912, 0.3810};
const double kS3IS[] = {1.4062, -0.5199, -0.1446, -0.4712, 1.2470, 0.2243, -0.1286, 0.2028, 0.4836};

struct MatrixEntry {
    std::uint32_t key;
    ColourMatrices matrices;
};

const MatrixEntry kMatrices[] = {
    {0x01100000, {3, kG2A, kG2D65}},         // PowerShot G2
    {0x01110000, {3, kS40, nullptr}},        // PowerShot S40
    {0x01120000, {3, kS30, nullptr}},        // PowerShot S30
    {0x01140000, {3, kD30, nullptr}},        // EOS D30
    {0x01190000, {3, kG3, nullptr}},         // PowerShot G3
    {0x01210000, {3, kS45, nullptr}},        // PowerShot S45
    {0x01290000, {3, kG5, nullptr}},         // PowerShot G5
    {0x01310000, {3, kS50, nullptr}},        // PowerShot S50
    {0x01370000, {3, kPro1, nullptr}},       // PowerShot Pro1
    {0x01380000, {3, kS70, nullptr}},        // PowerShot S70
    {0x01390000, {3, kS60, nullptr}},        // PowerShot S60
    {0x01400000, {3, kG6, nullptr}},         // PowerShot G6
    {0x01668000, {3, kD60, nullptr}},        // EOS D60
    {0x80000168, {3, k10D, nullptr}},        // EOS 10D
    {0x80000170, {3, k10D, nullptr}},        // EOS 300D
    {0x03010000, {4, kPro90A, kPro90D65}},   // PowerShot Pro90 IS
    {0x04040000, {4, kG1, nullptr}},         // PowerShot G1
    {0x65634619, {4, kPro70A, kPro70D65}},   // "Canon PowerShot Pro70"
    {0xF99F5FD1, {3, kA610, nullptr}},       // "Canon PowerShot A610"
    {0xD2B20C12, {3, kA620, nullptr}},       // "Canon PowerShot A620"
    {0x84E8AB94, {3, kA640, nullptr}},       // "Canon PowerShot A640"
    {0x9DF39AD5, {3, kA650, nullptr}},       // "Canon PowerShot A650"
    {0xD3706625, {3, kA720, nullptr}},       // "Canon PowerShot A720"
    {0x1FAAADF6, {3, kS3IS, nullptr}},       // "Canon PowerShot S3 IS"
};

} // namespace

ColourMatrices MatricesOf(std::uint32_t key)
{
    for (const MatrixEntry& e : kMatrices)
        if (e.key == key)
            return e.matrices;
    return {3, kFallback, nullptr};
}

} // namespace Crw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
