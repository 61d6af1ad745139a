// The colour matrices of the Panasonic cameras, by model key.
#include "document/fileformat/formats/camera/ModelMatrices.h"
#include "document/fileformat/formats/rw2/Rw2FileStruct.h"

#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

using CameraRaw::MatrixPair;
using CameraRaw::ModelMatrixKey;

const MatrixPair kPairs[] = {
    // 0: DMC-LX100
    {{9867, -4849, 39, -4644, 12563, 2321, -614, 1410, 6834},
     {8844, -3538, -768, -3709, 11762, 2200, -698, 1792, 5220}},
    // 1
    {{8239, -3692, 251, -3913, 11077, 3267, -631, 1486, 7468},
     {7610, -2780, -576, -4614, 12195, 2733, -1375, 2393, 6490}},
    // 2
    {{18481, -9335, -326, -1155, 8936, 2639, 1226, 924, 6240},
     {16197, -6146, -1761, -2393, 10765, 1869, 366, 2238, 5248}},
    // 3
    {{9649, -4671, 453, -4460, 11162, 3805, -752, 1529, 6811},
     {7906, -2709, -594, -6231, 13351, 3220, -1922, 2631, 6537}},
};

const ModelMatrixKey kKeys[] = {
    {0x56B2F368, 0}, {0x3BD92B8C, 1}, {0x6CEF2BCA, 1}, {0xB8AE1415, 1}, {0xB60B2342, 2}, {0x0608CA2D, 3},
};

} // namespace

void Rw2FileStruct::SetMatrix()
{
    CameraRaw::SetModelMatrices(ModelId, ColorPlanes, kKeys, std::size(kKeys), kPairs, CameraRaw::kDefaultCameraMatrix,
                                ColorMatrix1, ColorMatrix2);
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
