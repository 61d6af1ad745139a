#pragma once
// Per-axis weight tables of the separable kernel rescalers.
//
// A rescaler resamples one axis at a time. For each axis it first builds a
// table with one record per destination sample: the source position's integer
// part (`base`), the tap weights, and whether a tap falls outside the source
// (`nearEdge`, then the consumer clamps tap positions into 0 .. srcLen - 1).
// Tap k of a record reads source sample base + k - C:
//
//   ns_BSpline  5 taps, C = 2  Keys cubic convolution, a = -0.75 (despite the
//                              name, not the cubic B-spline basis)
//   ns_Lanczos  7 taps, C = 3  three-lobe Lanczos, normalised to sum 1
//   ns_Bicubic  4 taps, C = 1  Keys cubic convolution, closed form per tap
//
// Destination sample i sits at source position
// p = max(0, ((i + 0.5) * srcLen) / dstLen - 0.5), in single precision. The
// kernel is never widened when shrinking; large reductions are the job of the
// boxed and summing pre-reductions. The tables depend only on the two lengths
// and are built once per axis and call, so kernel evaluation (two sines per
// Lanczos tap) costs (W' + H') * N evaluations per rescale, not one per pixel.
//
// calcWeights resizes the caller's vector to dstLen records (0 for dstLen <= 0)
// and fills every record. A srcLen below 1 has no samples to weigh: every
// record then gets zero weights, base 0 and nearEdge true. Thread-safe (no
// shared state); the weights are computed in the exact float operation order
// the rescalers' bit-exact results depend on (build with -ffp-contract=off).

#include <vector>

namespace Nuvel {
namespace DataStorage {

namespace ns_BSpline {
struct RescaleWeights {
    float weights[5];
    int base;
    bool nearEdge;
};
constexpr int kTaps = 5;
constexpr int kTapOffset = 2;
void calcWeights(std::vector<RescaleWeights>& table, int srcLen, int dstLen);
} // namespace ns_BSpline

namespace ns_Lanczos {
struct RescaleWeights {
    float weights[7];
    int base;
    bool nearEdge;
};
constexpr int kTaps = 7;
constexpr int kTapOffset = 3;
void calcWeights(std::vector<RescaleWeights>& table, int srcLen, int dstLen);
} // namespace ns_Lanczos

namespace ns_Bicubic {
struct RescaleWeights {
    float weights[4];
    int base;
    bool nearEdge;
};
constexpr int kTaps = 4;
constexpr int kTapOffset = 1;
void calcWeights(std::vector<RescaleWeights>& table, int srcLen, int dstLen);
} // namespace ns_Bicubic

} // namespace DataStorage
} // namespace Nuvel
