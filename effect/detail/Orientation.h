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
#include "base/MatrixDynamic.h"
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
//
// `canvas`, when given, is a plane of orientationCanvasFloats(w, h) floats
// that the caller needs zero after the stage (the strokes' canvas), zero
// beyond its first orientationOverwrittenBytes(w, h) bytes (which may hold
// anything when the stage begins): the stage keeps its tensor planes and
// mask in it instead of memory of its own, gives its other pages their
// memory on the cores the solves leave idle, and hands it back zero, every
// page resident, as the angle's plane. When the stage is cancelled or
// throws, its contents are unspecified. Planes of `out` of the right size
// are kept (their pages may have memory already): the stage writes every
// element.
bool orientationStage(float const* working, int w, int h, int left, int top, LineList const* lines,
                      int multiplier, StdRand& fallback, Progress* progress, double weight,
                      OrientationResult& out, float* canvas = nullptr);

// The floats of the canvas plane above: four a pixel.
inline std::size_t orientationCanvasFloats(int w, int h) { return std::size_t(w) * std::size_t(h) * 4; }
// Bytes at the canvas plane's start that the stage writes before it reads
// them: a caller may keep data there until the stage begins.
inline std::size_t orientationOverwrittenBytes(int w, int h) { return std::size_t(w) * std::size_t(h) * 13; }

// Steps of the stage, for tests.
void ReduceByThree(MatrixBase<float> const& fine, MatrixBase<unsigned char> const& mask,
                   MatrixDynamic<float>& coarse, MatrixDynamic<unsigned char>& coarseMask);
void ExpandByThree(MatrixDynamic<float> const& coarse, MatrixBase<unsigned char> const& mask,
                   MatrixBase<float>& fine);

} // namespace Effect
} // namespace Nuvel
