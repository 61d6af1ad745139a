#pragma once
// Per-model colour-matrix tables of camera RAW readers that take no matrix
// from the file: a pair of 3 x 3 XYZ-to-camera matrices (2850 K, 6500 K),
// in ten-thousandths, found by the camera-model key.

#include "base/MatrixDynamic.h"

#include <cstddef>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

struct MatrixPair {
    short first[9];  // ColorMatrix1, row by row, in 1/10000
    short second[9]; // ColorMatrix2
};

struct ModelMatrixKey {
    unsigned key;        // the model key (CRC-32 of the model name)
    unsigned short pair; // index into the pair table
};

// Shapes both matrices 3 wide and `planes` high (at least 3 rows written)
// and fills them with the pair of `key`, or with `fallback` (in 1/10000)
// twice when the key is not listed.
void SetModelMatrices(unsigned key, unsigned planes, const ModelMatrixKey* keys, std::size_t keyCount,
                      const MatrixPair* pairs, const short* fallback, MatrixDynamic<double>& colorMatrix1,
                      MatrixDynamic<double>& colorMatrix2);

// The fallback of the Panasonic and Samsung tables.
extern const short kDefaultCameraMatrix[9];

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
