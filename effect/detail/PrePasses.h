#pragma once
// Pre-passes of the oil-stroke renderer: median simplification, prior colour
// correction, prior deformation, and the HSV conversions that the stroke
// colour variation shares.
//
// Images are w x h interleaved: RGBA 8-bit for the input copy, RGB float
// (three floats a pixel, nominally 0..255) for the working image.
// Every pass runs on all cores; the results do not depend on the number of
// threads. A pass returns false when it saw the cancel request.

#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/Progress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Nuvel {
namespace Effect {

struct OilstrOption;

struct Hsv
{
    float h; // degrees 0..360
    float s; // percent 0..100
    float v; // percent 0..100
};

Hsv RgbToHsv(float r, float g, float b);
void HsvToRgb(float h, float s, float v, float& r, float& g, float& b);

// Cubic Lagrange interpolation of an n x n grid at grid position (gx, gy).
float LagrangeSample(float const* grid, int n, float gx, float gy);

// Rows [first, first + count) of an RGBA 8-bit image w pixels wide: a
// pointer to them, either into the image itself or into `scratch` (room
// for `count` rows) once filled. Called from the pool's workers, several at
// once, each row once (the median reads its input in pieces side by side).
using RowSource = std::function<std::uint8_t const*(int first, int count, std::uint8_t* scratch)>;

// Memory a render lends the median: room for its padded copy of the input
// (used when it holds medianPaddedBytes(); bytes the next stage writes
// before it reads them), and ranges of fresh memory of the next stages, not
// overlapping the padded copy, whose pages get their memory on the workers
// that have no band of the median left.
struct MedianMemory
{
    std::uint8_t* paddedRoom = nullptr;
    std::size_t paddedRoomBytes = 0;
    std::vector<PageRange> touch;
};

// Bytes of the median's padded copy of a w x h input at radius r (0 when it
// makes none).
std::size_t medianPaddedBytes(int w, int h, int r);

// Median of the (2r + 1)^2 window of each colour channel, edges replicated,
// into the working image. Opens its own scope of `weight`. The input is
// read once, in bands of rows, into the filter's own padded copy.
bool medianPass(std::uint8_t const* input, float* working, int w, int h, int r, Progress* progress,
                double weight, MedianMemory const* memory = nullptr);
bool medianPass(RowSource const& input, float* working, int w, int h, int r, Progress* progress,
                double weight, MedianMemory const* memory = nullptr);

// Hue shift, saturation and luminance corrections (run only when one of the
// four values is non-zero).
bool colourCorrectionPass(float* working, int w, int h, OilstrOption const& o, Progress* progress,
                          double weight);
bool colourCorrectionNeeded(OilstrOption const& o);

// The smooth random warp of the whole source plane (W x H) seen through the
// rectangle at (left, top).
bool deformationPass(float* working, int w, int h, int left, int top, int W, int H,
                     OilstrOption const& o, Progress* progress, double weight);

} // namespace Effect
} // namespace Nuvel
