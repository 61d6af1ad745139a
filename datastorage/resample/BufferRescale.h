#pragma once
// Rescaling of interleaved 8-bit buffers.
//
// A buffer is w x h pixels of N interleaved bytes, rows tightly packed:
// channel c of pixel (x, y) is byte (y * w + x) * N + c (a 32-bit QImage
// qualifies: its rows are exactly 4w bytes). Channels are resampled
// independently; alpha is treated like any other channel (no premultiplying).
// Source and destination are distinct buffers; the destination is fully
// written unless the run is cancelled.
//
// rescaleBSpline is the entry point. It picks, from the sizes:
//   - the five-tap cubic kernel (Keys, a = -0.75; ns_BSpline weight tables)
//     when both sides shrink by less than two or grow;
//   - reduceBoxed alone when integer factors fx, fy land exactly on the
//     destination size;
//   - rescaleSumming alone when both sides shrink and the box does not fit;
//   - a summing pre-pass to the boxed size, then the kernel, when one side
//     shrinks by two or more while the other grows (shares 0.25 / 0.75).
// reduceBoxed averages fx x fy boxes (integer mean, halves up); boxes cut by
// the source's right and bottom edges average only the pixels they hold.
// rescaleSumming spreads every source pixel over the destination cells its
// footprint overlaps (area averaging), for reductions only.
//
// Float results become bytes by rounding half away from zero and clamping to
// 0..255. `clampFloat` has no effect on 8-bit buffers.
//
// Sizes below 1 (any of the four), a reduceBoxed factor below 1, and a
// rescaleSumming destination larger than its source do nothing; reduceBoxed
// leaves destination pixels whose box holds no source pixel as they were.
//
// Progress: each function runs in an isolated scope of the progress object
// (may be null) and polls its cancel flag per row: reduceBoxed counts dstH
// steps, rescaleSumming N x srcH, the kernel 2 x N x dstH. A cancelled run
// returns normally and leaves the destination partly written. Single-threaded
// with a progress object; without one the kernel passes use all cores (the
// result does not depend on it).
//
// Instances: N = 4 and N = 1, unsigned char.

namespace Nuvel {
namespace DataStorage {

class ProgressData;

template <class T, int N>
void rescaleBSpline(T* dst, int dstW, int dstH, const T* src, int srcW, int srcH, ProgressData* progress,
                    bool clampFloat);

template <class T, int N>
void rescaleSumming(T* dst, int dstW, int dstH, const T* src, int srcW, int srcH, ProgressData* progress,
                    bool clampFloat);

template <class T, int N>
void reduceBoxed(T* dst, int dstW, int dstH, const T* src, int srcW, int srcH, int fx, int fy,
                 ProgressData* progress);

} // namespace DataStorage
} // namespace Nuvel
