#include "document/fileformat/formats/camera/ModelMatrices.h"

#include <algorithm>

namespace Nuvel {
namespace Document {
namespace FileFormat {
namespace CameraRaw {

const short kDefaultCameraMatrix[9] = {19627, -6108, -3414, -9788, 19161, 335, 287, -1407, 13492};

namespace {

void shape(MatrixDynamic<double>& m, unsigned planes)
{
    m.resize(3, int(planes));
}

void put(MatrixDynamic<double>& m, const short* values)
{
    const int rows = std::min(m.height, 3);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 3; ++c)
            m(c, r) = double(values[r * 3 + c]) / 10000.0;
}

} // namespace

void SetModelMatrices(unsigned key, unsigned planes, const ModelMatrixKey* keys, std::size_t keyCount,
                      const MatrixPair* pairs, const short* fallback, MatrixDynamic<double>& colorMatrix1,
                      MatrixDynamic<double>& colorMatrix2)
{
    shape(colorMatrix1, planes);
    shape(colorMatrix2, planes);
    for (std::size_t i = 0; i < keyCount; ++i) {
        if (keys[i].key == key) {
            put(colorMatrix1, pairs[keys[i].pair].first);
            put(colorMatrix2, pairs[keys[i].pair].second);
            return;
        }
    }
    put(colorMatrix1, fallback);
    colorMatrix2 = colorMatrix1;
}

} // namespace CameraRaw
} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
