#include "effect/detail/OilRender.h"

#include "effect/detail/Orientation.h"
#include "effect/detail/Parallel.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/PrePasses.h"
#include "effect/detail/Random.h"
#include "effect/detail/Strokes.h"

#include <chrono>
#include <cmath>
#include <vector>

#include <malloc.h>

namespace Nuvel {
namespace Effect {

namespace {

// Rows of the painting handed out at a time.
int const kOutputRows = 64;

// The render: input rows from `input`; the painting into `frame` when
// there is one (live frames go there too), else through `out`.
RenderOutcome render(RowSource const& input, std::uint8_t* frame, FrameRows* out, RenderGeometry const& g,
                     OilstrOption const& options, LineList const* lines, Progress* progress, FrameSink* live)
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
    // once corrected or warped); the canvas: R, G, B and coverage. Both
    // come from untouched pages. The orientation keeps its tensor planes in
    // the canvas and hands it back zero with all its pages resident: the
    // strokes read the canvas's coverage before they paint it, and a page
    // still mapped to the zero page would get its memory under the
    // painters' feet, one fault at a time.
    PlaneBuffer<float> working(n * 3);
    PlaneBuffer<float> canvas(n * 4);
    OrientationResult field;
    field.multiplier.allocate(n);

    // The median keeps its padded copy of the input at the canvas's start,
    // which the orientation overwrites before it reads it; the pages of the
    // rest of that part and the multiplier's, which the orientation's first
    // pass writes, get their memory on the workers that the median's last
    // bands leave idle. The orientation touches the canvas's other pages
    // while its solves run, and the angle's pages are left to the angle
    // pass: resident during the solves, they would raise the render's peak.
    {
        auto* const canvasBytes = reinterpret_cast<std::uint8_t*>(canvas.data());
        std::size_t const room = orientationOverwrittenBytes(w, h);
        std::size_t const padded = medianPaddedBytes(w, h, r);
        std::size_t const skip = padded <= room ? padded : 0;
        MedianMemory memory;
        memory.paddedRoom = canvasBytes;
        memory.paddedRoomBytes = room;
        memory.touch = {{canvasBytes + skip, room - skip}, {field.multiplier.data(), n}};
        if (!medianPass(input, working.data(), w, h, r, progress, weights[0], &memory))
            return RenderOutcome::Cancelled;
    }
    if (correct && !colourCorrectionPass(working.data(), w, h, o, progress, weights[1]))
        return RenderOutcome::Cancelled;
    if (deform && !deformationPass(working.data(), w, h, g.left, g.top, g.planeWidth, g.planeHeight, o,
                                   progress, weights[2]))
        return RenderOutcome::Cancelled;

    // The constraints of a picture without edges come from a generator of
    // their own, started like a fresh program's.
    StdRand fallback(1);
    if (!orientationStage(working.data(), w, h, g.left, g.top, lines, o.widthMultiplier, fallback, progress,
                          weights[3], field, canvas.data()))
        return RenderOutcome::Cancelled;
    // The stages so far freed megabytes of scratch (the orientation's
    // coarse grids and strips, on every worker) that the C library keeps in
    // its per-thread heaps: hand it back before the strokes fill up.
    ::malloc_trim(0);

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
    RenderOutcome const outcome = s == StrokeOutcome::Stopped ? RenderOutcome::Stopped : RenderOutcome::Done;

    if (frame) {
        CanvasToRGBA8(canvas.data(), frame, w, h);
        return isCancelled(progress) ? RenderOutcome::Cancelled : outcome;
    }
    if (isCancelled(progress))
        return RenderOutcome::Cancelled;
    // Only the canvas is needed from here on.
    working.release();
    field.theta.release();
    field.multiplier.release();
    // The painting goes out in bands of rows on the workers, each made in
    // room of its own: the rows' writer takes bands from several workers at
    // once.
    int const bands = (h + kOutputRows - 1) / kOutputRows;
    std::size_t const bandBytes = std::size_t(std::min(kOutputRows, h)) * std::size_t(w) * 4;
    parallelBands(
        bands,
        [&](int first, int last) {
            std::vector<std::uint8_t> room(bandBytes);
            for (int b = first; b < last; ++b) {
                int const y0 = b * kOutputRows;
                int const count = std::min(kOutputRows, h - y0);
                CanvasToRGBA8(canvas.data() + std::size_t(y0) * std::size_t(w) * 4, room.data(), w, count);
                out->write(y0, count, room.data());
            }
        },
        1);
    return outcome;
}

} // namespace

RenderOutcome renderOil(std::uint8_t* frame, RenderGeometry const& g, OilstrOption const& options,
                        LineList const* lines, Progress* progress, FrameSink* live)
{
    int const w = g.width;
    RowSource const input = [frame, w](int first, int, std::uint8_t*) {
        return frame + std::size_t(first) * std::size_t(w) * 4;
    };
    return render(input, frame, nullptr, g, options, lines, progress, live);
}

RenderOutcome renderOil(FrameRows& rows, RenderGeometry const& g, OilstrOption const& options,
                        LineList const* lines, Progress* progress)
{
    RowSource const input = [&rows](int first, int count, std::uint8_t* scratch) {
        rows.read(first, count, scratch);
        return static_cast<std::uint8_t const*>(scratch);
    };
    return render(input, nullptr, &rows, g, options, lines, progress, nullptr);
}

} // namespace Effect
} // namespace Nuvel
