#pragma once
// The oil-stroke render of one rectangle on plain buffers: pre-passes,
// orientation field, strokes and the 8-bit result. The storage-facing
// renderer (CorvantaFilter) reads the rectangle into the frame, calls this,
// and writes the frame back.
//
// Deterministic: the same frame, geometry, options and lines give the same
// bytes on any thread and with any number of cores (all random draws come
// from generators local to the call).

#include "effect/LineT.h"
#include "effect/OilstrOption.h"
#include "effect/detail/Progress.h"

#include <cstdint>

namespace Nuvel {
namespace Effect {

struct RenderGeometry
{
    int width;        // w: the rectangle
    int height;       // h
    int left;         // the rectangle's origin in the source plane
    int top;
    int planeWidth;   // W, H: the whole source plane (sets the size scale)
    int planeHeight;
};

// Receives intermediate frames: the canvas over white in `frame`
// (w x h RGBA, alpha = the source's). The renderer calls it once before the
// first stroke and then at most once a second while it paints.
class FrameSink
{
public:
    virtual ~FrameSink() = default;
    virtual void show(std::uint8_t const* frame, int w, int h) = 0;
};

enum class RenderOutcome { Done, Stopped, Cancelled };

// `frame`: w x h RGBA 8-bit input; receives R, G, B of the painting (alpha
// untouched) unless the render was cancelled. Throws std::bad_alloc when
// memory runs out; the buffers are released on every exit.
RenderOutcome renderOil(std::uint8_t* frame, RenderGeometry const& g, OilstrOption const& options,
                        LineList const* lines, Progress* progress, FrameSink* live);

// The rectangle's rows in and out, for a render that holds no whole 8-bit
// frame: the input is read once into the median's own copy, the painting
// handed out in bands once the strokes are done.
class FrameRows
{
public:
    virtual ~FrameRows() = default;
    // Rows [first, first + count) of the input, RGBA 8-bit, w pixels a row.
    // Called from the pool's workers, several at once, each row once.
    virtual void read(int first, int count, std::uint8_t* rgba) = 0;
    // Rows [first, first + count) of the painting: R, G, B of each pixel
    // (the alpha bytes are unspecified). Called after the last read, from
    // the pool's workers, several at once, each row once; the buffer may be
    // changed.
    virtual void write(int first, int count, std::uint8_t* rgba) = 0;
};

// The same render (the same bytes) through `rows`, without live frames.
// Nothing is written when it is cancelled; a cancel that comes while the
// painting is being written does not stop the writing.
RenderOutcome renderOil(FrameRows& rows, RenderGeometry const& g, OilstrOption const& options,
                        LineList const* lines, Progress* progress);

} // namespace Effect
} // namespace Nuvel
