#include "effect/detail/OilRender.h"

#include "effect/detail/Orientation.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/PrePasses.h"
#include "effect/detail/Random.h"
#include "effect/detail/Strokes.h"

#include <chrono>
#include <cmath>
#include <vector>

namespace Nuvel {
namespace Effect {

RenderOutcome renderOil(std::uint8_t* frame, RenderGeometry const& g, OilstrOption const& options,
                        LineList const* lines, Progress* progress, FrameSink* live)
{
    // Values outside their ranges would divide by zero or overflow the
    // per-stroke buffers.
    OilstrOption const o = options.clamped();
    int const w = g.width, h = g.height;
    std::size_t const n = std::size_t(w) * std::size_t(h);
    StrokeParams const sp = strokeParams(o, w, h, g.planeWidth, g.planeHeight);
    int const r = int(float(o.region) * sp.s);

    // Stage weights, normalised.
    bool const correct = colourCorrectionNeeded(o);
    bool const deform = o.varying.deformAmount != 0;
    double weights[6] = {0.1, correct ? 0.05 : 0.0, deform ? 0.05 : 0.0, 0.2, 0.5, 0.1};
    double sum = 0.0;
    for (double wgt : weights)
        sum += wgt;
    for (double& wgt : weights)
        wgt /= sum;

    struct RenderScope
    {
        explicit RenderScope(Progress* p) : p(p) { if (p) p->startIsolation(); }
        ~RenderScope() { if (p) p->endIsolation(); }
        Progress* p;
    } renderScope(progress);

    // The working image: R, G, B floats (its values are not whole numbers
    // once corrected or warped); the canvas: R, G, B and coverage.
    PlaneBuffer<float> working(n * 3);
    PlaneBuffer<float> canvas(n * 4);

    if (!medianPass(frame, working.data(), w, h, r, progress, weights[0]))
        return RenderOutcome::Cancelled;
    if (correct && !colourCorrectionPass(working.data(), w, h, o, progress, weights[1]))
        return RenderOutcome::Cancelled;
    if (deform && !deformationPass(working.data(), w, h, g.left, g.top, g.planeWidth, g.planeHeight, o,
                                   progress, weights[2]))
        return RenderOutcome::Cancelled;

    OrientationResult field;
    // The constraints of a picture without edges come from a generator of
    // their own, started like a fresh program's.
    StdRand fallback(1);
    if (!orientationStage(working.data(), w, h, g.left, g.top, lines, o.widthMultiplier, fallback, progress,
                          weights[3], field))
        return RenderOutcome::Cancelled;

    using Clock = std::chrono::steady_clock;
    auto lastFrame = Clock::now();
    auto showFrame = [&]() {
        CanvasToRGBA8(canvas.data(), frame, w, h);
        live->show(frame, w, h);
        lastFrame = Clock::now();
    };
    if (live)
        showFrame();

    StdRand rng(0);
    StrokeInput const in{working.data(), field.theta.data(), field.multiplier.data(), w, h};
    std::function<void()> frameCheck;
    if (live)
        frameCheck = [&]() {
            if (Clock::now() - lastFrame > std::chrono::milliseconds(1000))
                showFrame();
        };
    StrokeOutcome const s = strokeStage(in, o, sp, canvas.data(), rng, progress, weights[4], weights[5], frameCheck);
    if (s == StrokeOutcome::Cancelled)
        return RenderOutcome::Cancelled;

    CanvasToRGBA8(canvas.data(), frame, w, h);
    if (isCancelled(progress))
        return RenderOutcome::Cancelled;
    return s == StrokeOutcome::Stopped ? RenderOutcome::Stopped : RenderOutcome::Done;
}

} // namespace Effect
} // namespace Nuvel
