// The colour matrices of the CR2 cameras by Canon model id: XYZ to camera
// for 2850 K (ColorMatrix1) and 6500 K (ColorMatrix2), four decimals, and
// one matrix for every model the table does not hold.

#include "document/fileformat/formats/cr2/Cr2FileStruct.h"

#include <algorithm>
#include <iterator>

namespace Nuvel {
namespace Document {
namespace FileFormat {

namespace {

struct MatrixPair {
    double m1[9];
    double m2[9];
};

struct ModelMatrix {
    unsigned modelId;
    const MatrixPair* pair;
};

const double kFallback[9] = {1.9627, -0.6108, -0.3414, -0.9788, 1.9161, 0.0335, 0.0287, -0.1407, 1.3492};

#include "Cr2MatrixTable.inc"

} // namespace

const double* Cr2ColourMatrixFallback() { return kFallback; }

void Cr2FileStruct::SetMatrix()
{
    ColorMatrix1.resize(3, 3);
    ColorMatrix2.resize(3, 3);
    const auto it = std::lower_bound(std::begin(kModelMatrices), std::end(kModelMatrices), ModelId,
                                     [](const ModelMatrix& row, unsigned id) { return row.modelId < id; });
    if (it != std::end(kModelMatrices) && it->modelId == ModelId) {
        for (int i = 0; i < 9; ++i) {
            ColorMatrix1[std::size_t(i)] = it->pair->m1[i];
            ColorMatrix2[std::size_t(i)] = it->pair->m2[i];
        }
    } else {
        for (int i = 0; i < 9; ++i)
            ColorMatrix1[std::size_t(i)] = kFallback[i];
        ColorMatrix2 = ColorMatrix1;
    }
    ColorMatrix1 = AnalogBalance * ColorMatrix1;
    ColorMatrix2 = AnalogBalance * ColorMatrix2;
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
