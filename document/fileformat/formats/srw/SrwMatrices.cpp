// The colour matrices and lens types of the Samsung cameras.
#include "document/fileformat/formats/camera/ModelMatrices.h"
#include "document/fileformat/formats/srw/SrwFileStruct.h"

#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

using CameraRaw::MatrixPair;
using CameraRaw::ModelMatrixKey;

const MatrixPair kPairs[] = {
    // A: WB2000
    {{12389, -4375, -380, -566, 8728, 2203, 308, 1234, 4957},
     {12093, -3557, -1155, -1000, 9534, 1733, -22, 1787, 4576}},
    // B: NX2000, EK-GN120, NX30, NX300
    {{8306, -3396, -291, -4093, 11851, 2540, -400, 1133, 5868},
     {7557, -2522, -739, -4679, 12949, 1894, -840, 1777, 5311}},
    // C: NX1000, NX210, NX200, NX20
    {{7824, -3107, -673, -4586, 12734, 2046, -398, 1084, 6592},
     {6933, -2268, -753, -4921, 13387, 1647, -803, 1641, 6096}},
    // D: EX2F
    {{10403, -4669, 771, -1188, 8362, 3373, 179, 636, 5147},
     {10648, -3897, -1055, -2022, 10573, 1668, -492, 1611, 4742}},
    // E: NX1, NX500
    {{13298, -6099, -296, -5243, 16153, -1235, -508, 1220, 7758},
     {10686, -4042, -1052, -3595, 13238, 276, -464, 1259, 5931}},
    // F: EX1
    {{9379, -3215, -445, -2366, 10377, 2308, -233, 843, 4835},
     {8898, -2498, -994, -3144, 11328, 2066, -760, 1381, 4576}},
    // G: NX11, NX10, NX100
    {{11681, -4928, -648, -5013, 13274, 1891, -444, 1358, 9125},
     {10332, -3234, -1168, -6111, 14639, 1520, -1352, 2647, 8331}},
    // H: NX3000
    {{9174, -4272, -50, -4962, 13161, 1969, -507, 1152, 6086},
     {8060, -2933, -761, -4504, 12890, 1762, -630, 1489, 5227}},
};

const ModelMatrixKey kKeys[] = {
    {0x05AC4120, 0}, {0x0B259D50, 1}, {0x867964A6, 1}, {0xEA92DA86, 1}, {0xF0EA6BEE, 1}, {0x199032BE, 2},
    {0xE8333098, 2}, {0xF12801D9, 2}, {0xF389EBC7, 2}, {0x9DEEB8CF, 3}, {0xA6F9AEBE, 4}, {0xF467175C, 4},
    {0xAAAC415F, 5}, {0xAFA38892, 6}, {0xD8A4B804, 6}, {0xF36EBF80, 6}, {0xB399FA35, 7},
};

struct Lens {
    float shortest, longest, apertureShort, apertureLong;
};

const Lens kLenses[12] = {
    {30, 30, 2.0f, 2.0f},   {18, 55, 3.5f, 5.6f},   {50, 200, 4.0f, 5.6f}, {20, 50, 3.5f, 5.6f},
    {20, 20, 2.8f, 2.8f},   {18, 200, 3.5f, 6.3f},  {60, 60, 2.8f, 2.8f},  {16, 16, 2.4f, 2.4f},
    {85, 85, 1.4f, 1.4f},   {45, 45, 1.8f, 1.8f},   {45, 45, 1.8f, 1.8f},  {12, 24, 4.0f, 5.6f},
};

} // namespace

void SrwFileStruct::SetMatrix()
{
    CameraRaw::SetModelMatrices(ModelId, ColorPlanes, kKeys, std::size(kKeys), kPairs, CameraRaw::kDefaultCameraMatrix,
                                ColorMatrix1, ColorMatrix2);
}

QList<float> SrwFileStruct::GetLensType(unsigned type)
{
    if (type < 1 || type > 12)
        return QList<float>();
    const Lens& lens = kLenses[type - 1];
    return QList<float>{lens.shortest, lens.longest, lens.apertureShort, lens.apertureLong};
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
