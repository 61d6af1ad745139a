#pragma once
// Growing a small grey texture sample to any size without visible seams:
// overlapping square blocks, each taken from the sample position whose
// content best matches what is already laid down in its left and upper
// overlaps (least sum of squared differences), blended with linear ramps.
// The best position is searched coarse to fine over a mean pyramid; the
// coarsest level scores every position at once by an FFT cross-correlation.
// Deterministic: no random numbers, the first block is the sample's top-left.

namespace Nuvel {
namespace DataStorage {
class ProgressData;
}
namespace Surface {

// dst (dstW x dstH, zeroed by the caller) receives the texture grown from src
// (srcW x srcH). Preconditions: 1 <= blockW <= srcW, 1 <= blockH <= srcH,
// 0 <= overlapW < blockW, 0 <= overlapH < blockH, levels >= 0; calls that
// break them return false with dst untouched. progress may be null; one step
// per block; a cancelled progress stops the synthesis between waves of
// blocks with false (dst then partly written).
template <class T>
bool TextureBuild(DataStorage::ProgressData* progress, int srcW, int srcH, int dstW, int dstH, int blockW,
                  int blockH, int overlapW, int overlapH, int levels, T const* src, T* dst);

// Plain correlation R(sx, sy) = sum over x < tw, y < th of a(sx + x, sy + y) t(x, y)
// for 0 <= sx <= aw - tw, 0 <= sy <= ah - th, computed by FFT; out has
// (aw - tw + 1) x (ah - th + 1) values, row-major by sy. Exposed for tests.
void correlateFft(const float* a, int aw, int ah, const float* t, int tw, int th, double* out);
} // namespace Surface
} // namespace Nuvel
