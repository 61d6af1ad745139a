#pragma once
// The stroke stage of the oil-stroke renderer: strokes laid along the
// direction field on a float canvas, a placement pass at random positions
// and a filling pass over what is still uncovered.
//
// Every stroke sees the canvas that the earlier ones left (candidate
// scores, the filling test, source-over blending), so strokes are decided
// one after the other; their painting is put off and done in bands on all
// cores while the next strokes are decided, each pixel receiving its dots
// in the sequential order. Where the placement's strokes lie deep (long and
// wide over flat fields), they are all painted together at its end, tile by
// tile, each pixel from the last dot that sets it outright. The canvas is
// the same to the bit for any number of bands and batches.

#include "effect/OilstrOption.h"
#include "effect/detail/Progress.h"

#include <cstdint>
#include <functional>

namespace Nuvel {
namespace Effect {

class StdRand;

// Quantities derived from the options and the source plane's size.
struct StrokeParams
{
    float s = 0;               // size scale (W + H) / 2000
    float p = 0;               // stroke scale s^1.5
    float lengthScale = 1;     // half-stroke length
    float thickness = 0.5f;    // base half-width
    float bristleContrast = 0; // bristle noise amplitude
    float curvature = 0;       // arc bend
    long long strokeCount = 0; // placement iterations
};
StrokeParams strokeParams(OilstrOption const& o, int w, int h, int W, int H);

struct StrokeInput
{
    float const* working;            // RGB float, w x h
    float const* theta;              // direction field: angles (directionX/Y)
    std::int8_t const* multiplier;   // stroke multiplier map
    int w;
    int h;
};

enum class StrokeOutcome { Done, Stopped, Cancelled };

// Paints onto `canvas` (RGBA float, w x h, zeroed by the caller). `frame`
// is called after placement iterations and filling strokes with the chance
// to show the canvas, whenever no worker is painting it (the caller limits
// the rate; the strokes of the last moments may not be painted yet).
// `bands` is the number of bands the pending strokes are painted in (0: one
// per core, 1: everything on this thread). `batchDots` is the number of
// dots decided before they are handed to the workers (0: the defaults, a
// smaller one for the filling pass's short strokes; tests set small
// batches). A stop or cancel in the filling pass leaves the canvas as the
// strokes laid so far paint it.
StrokeOutcome strokeStage(StrokeInput const& in, OilstrOption const& o, StrokeParams const& sp,
                          float* canvas, StdRand& rng, Progress* progress, double placementWeight,
                          double fillingWeight, std::function<void()> const& frame, int bands = 0,
                          long long batchDots = 0);

// For tests: called on the painting thread as each part (band) of a batch
// handed to the workers begins (`painted` false, before it copies any
// coverage aside) and once it is painted (true, before the parts that wait
// for it may start), with the batch's number (from 0 in each strokeStage
// call) and the part's index. Set while no strokeStage runs; null: none.
using BandObserver = void (*)(void* context, long long batch, int part, bool painted);
void setBandObserver(BandObserver observer, void* context);

// For tests: the parts of batches painted tile by tile from the newest
// dot back (the deep batches), by every strokeStage call so far.
long long deepPartsPainted();

// Canvas over white into 8-bit R, G, B (alpha bytes untouched).
void CanvasToRGBA8(float const* canvas, std::uint8_t* out, int w, int h);

// Per-stroke colour variation (three generators, each starting at 1).
struct ColorJitter
{
    int hue;
    float saturation;
    float luminance;
    std::uint32_t hueState = 1;
    std::uint32_t saturationState = 1;
    std::uint32_t luminanceState = 1;
};
void JitterColor(ColorJitter& j, float* rgb);

} // namespace Effect
} // namespace Nuvel
