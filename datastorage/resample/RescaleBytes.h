#pragma once
// Resampling of interleaved 8-bit pixel buffers in plain memory (no tiles,
// no colour management), used where a host rectangle and an application
// buffer differ in size.
//
// Buffers hold their rows without gaps: pixel (x, y) of a buffer of width W
// and S bytes per pixel starts at byte (y * W + x) * S. The destination is
// written in place and must hold dstW * dstH * dstS bytes; the source is
// only read. A width or height of 0 or less on either side writes nothing.
// Both functions are reentrant and run on the calling thread.

#include <cstdint>
#include <vector>

namespace Nuvel {

// The filter taps of one output column or row of rescaleBytes2: weights of
// the input samples base - 1 .. base + 2, and whether any of them lies
// outside the input (base < 2 or base + 2 >= the input size), in which case
// the indices are clamped to the input's edges.
struct RescaleWeights
{
    float w[4];
    std::int32_t base;
    bool edge;
};

// The taps for `outSize` outputs over `inSize` inputs (pixel centres at
// half-pixel offsets, cubic convolution kernel with a = -0.75).
std::vector<RescaleWeights> rescaleWeights(int outSize, int inSize);

// Resamples the first min(dstS, srcS, 16) bytes of every pixel; other
// destination bytes keep their values. Reductions below half the size on
// an axis first average boxes of floor(src / dst) pixels (cut at the right
// and bottom edges, rounded to nearest), then every size change runs the
// cubic convolution filter above; results are rounded half away from zero
// and held in 0..255.
void rescaleBytes2(std::uint8_t* dst, int dstW, int dstH, int dstS,
                   std::uint8_t const* src, int srcW, int srcH, int srcS);

// Smoother variant with the cubic B-spline kernel (4 x 4 taps, edges
// repeated) on bytes 0, 1 and 2 of every pixel; both pixel sizes must be at
// least 3. Results are rounded half away from zero, so a flat area keeps
// its value.
void rescaleBytes(std::uint8_t* dst, int dstW, int dstH, int dstS,
                  std::uint8_t const* src, int srcW, int srcH, int srcS);

} // namespace Nuvel
