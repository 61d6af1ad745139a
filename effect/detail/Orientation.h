#pragma once
// The orientation stage of the oil-stroke renderer: from the working image
// and the user's stroke-direction lines to a unit stroke direction per pixel
// and the stroke multiplier map.
//
// Strokes run along strong edges (structure tensor of the luminance
// gradient) and along the lines (the tensor of a gradient at right angles to
// the line); elsewhere the three tensor components are interpolated by a
// multigrid Laplace solve on a grid reduced by three.

#include "effect/LineT.h"
#include "effect/MatrixDynamic.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/Progress.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace Effect {

class StdRand;

// The unit stroke direction (dx, dy) of the angle `theta` (radians).
inline float directionX(float theta) { return float(std::sin(double(theta))); }
inline float directionY(float theta) { return float(-std::cos(double(theta))); }

struct OrientationResult
{
    PlaneBuffer<float> theta;            // stroke direction per pixel, as an angle
    PlaneBuffer<std::int8_t> multiplier; // stroke multiplier per pixel

    float dx(std::size_t i) const { return directionX(theta[i]); }
    float dy(std::size_t i) const { return directionY(theta[i]); }
};

// Filter taps of the gradient: smoothing G[k] and derivative D[k].
struct GradientTaps
{
    int count = 0;
    float g[13];
    float d[13];
};
GradientTaps gradientTaps();

// The stage. `working` is the float RGB working image (w x h); the lines are
// in source-plane coordinates and (left, top) is the rectangle's origin.
// `fallback` draws the random fixed cells of a picture without edges.
// Returns false when cancelled. `weight` is the stage's share of the render.
bool orientationStage(float const* working, int w, int h, int left, int top, LineList const* lines,
                      int multiplier, StdRand& fallback, Progress* progress, double weight,
                      OrientationResult& out);

// Steps of the stage, for tests.
void ReduceByThree(MatrixDynamic<float> const& fine, MatrixDynamic<unsigned char> const& mask,
                   MatrixDynamic<float>& coarse, MatrixDynamic<unsigned char>& coarseMask);
void ExpandByThree(MatrixDynamic<float> const& coarse, MatrixDynamic<unsigned char> const& mask,
                   MatrixDynamic<float>& fine);

} // namespace Effect
} // namespace Nuvel
