#pragma once
// Gaussian blur of 8-bit buffers held in plain caller memory.
//
// Bluring_fast blurs with the recursive Gaussian of Young and van Vliet
// (1995): a third-order filter run forward and backward along rows, then along
// columns, in double precision. Its cost per sample does not depend on sigma.
// Small sigmas (below 0.5) and tiny images (under 4 pixels in width or height)
// take the exact separable convolution, ns_FastBlur::Bluring_classic, with the
// kernel of ns_FastBlur::BuildGaussKernel1D.
//
// Buffers: width x height pixels of N interleaved channels, rows `stride` bytes
// apart; channel c of pixel (x, y) is byte y * stride + x * N + c. Source and
// destination may be the same buffer (in-place blur, equal strides). `mask`
// holds one bool per channel: true blurs it, false copies it unchanged.
// `work` is caller memory for width x height floats holding the horizontal
// pass; the classic path allocates its own when it is null, and so does the
// recursive path (a null pointer is accepted on every path).
//
// Progress: one isolated stage of width + height steps (a step per row of the
// horizontal pass and per column of the vertical pass); a set cancel flag ends
// the call after the current row or column. A cancel during the horizontal
// pass leaves the destination untouched, during the vertical pass the columns
// done so far are blurred. Without a progress object the rows and column
// blocks are spread over the machine's cores; the result is the same.
//
// Instances: <unsigned char, unsigned char, 1>.

#include <vector>

namespace Nuvel {
namespace DataStorage {

class ProgressData;

namespace ns_FastBlur {

// The normalised, symmetric 1-D Gaussian of odd length 2r + 1 (centre at r):
// size = min(max(round(6 sigma) + 1, 3), maxSize), made odd by adding one.
void BuildGaussKernel1D(std::vector<float>& kernel, float sigma, int maxSize);

// Exact convolution; the kernel is cut at the image edges and renormalised by
// the weights that remain. Results rounded half away from zero.
template <class S, class D, int N>
void Bluring_classic(int width, int height, const S* src, int srcStride, D* dst, int dstStride, const bool* mask,
                     float* work, const std::vector<float>& kernel, ProgressData* progress);

} // namespace ns_FastBlur

// sigma <= 0 copies the rows (when the buffers differ) and does nothing else.
// The trailing flag is accepted for callers and has no effect on this instance.
template <class S, class D, int N>
void Bluring_fast(int width, int height, const S* src, int srcStride, D* dst, int dstStride, const bool* mask,
                  float* work, float sigma, ProgressData* progress, bool);

} // namespace DataStorage
} // namespace Nuvel
