#pragma once
// Rescaling of channels, pixel planes and pyramids.
//
// rescaleBSpline, rescaleBicubic and rescaleLanczos bring a whole image to the
// size of the destination plane, channel by channel (ascending ids), with a
// separable interpolation kernel (weight tables: RescaleWeights.h):
//   rescaleBSpline  five-tap Keys cubic (a = -0.75), two passes (vertical, then
//                   horizontal) through a float intermediate channel;
//   rescaleLanczos  seven-tap three-lobe Lanczos, the same two passes;
//   rescaleBicubic  four-tap Keys cubic in one two-dimensional pass.
// They share one front end: a channel whose samples are all equal is filled
// with its value; when both sides shrink by two or more and integer box
// factors land exactly on the destination size, reduceBoxed does the work;
// when both shrink and the box does not fit, rescaleSumming does; when one
// side shrinks by two or more while the other grows, rescaleSumming first
// reduces a temporary to the boxed size (progress share 0.25) and the kernel
// goes on from there (0.75). Everything else goes straight to the kernel.
// Destination rows are processed in strips of 64 rows, each strip a task on
// the process's worker pool (base/ThreadPool.h), in batches of two strips
// per worker; memory stays bounded by one batch of destination strips and
// one strip of source (and float) rows per worker. Results do not depend on
// the number of workers.
//
// Arguments: the destination already has its final size and holds every
// channel to process with samples of T (unsigned char, unsigned short,
// float); it is never resized and must not be the source. Integer results
// are rounded half away from zero and clamped to the type's range; float
// results are kept, or clamped to [0, 1] with clampFloat. Channels whose
// sample type is not T, and channels the destination lacks, are skipped.
// Sizes below 1 on either side do nothing.
//
// Progress: optional; each call is one isolated scope. The kernels count one
// step per destination row and pass once a batch of strips is computed,
// polling the cancel flag between the steps (a batch whose steps meet the
// cancel is not written) and the call then returns normally,
// leaving what was written. Exceptions from the storage propagate after the
// scope is closed. Progress is only ever called on the caller's thread.

#include "datastorage/Channel.h"

namespace Nuvel {
namespace DataStorage {

class DataChannel;
class PixelPlane;
class ProgressData;

// Box means of fx x fy source samples into every destination sample:
// (sum + count / 2) / count for integer types, sum / count for float.
// Boxes cut by the source's right and bottom edges average the samples they
// hold; destination samples whose box lies wholly outside the source are left
// as they were. The destination has the source's type; factors below 1 do
// nothing. One step per destination tile; cancel polled after each tile.
template <class T>
void reduceBoxed(const DataChannel* source, DataChannel* destination, int fx, int fy, ProgressData* progress);

// Area-averaging reduction of every channel of the source (all groups for a
// plane, colour and alpha/extra for a pyramid) into the destination, which is
// no larger than the source in either axis (a larger one is left untouched).
// Uniform channels are filled. One step per destination tile and channel.
template <class T, class Source, class Destination>
void rescaleSumming(const Source& source, Destination& destination, ProgressData* progress, bool clampFloat);

template <class T, class Source, class Destination>
void rescaleBSpline(const Source* source, Destination* destination, ProgressData* progress, bool clampFloat);

template <class T, class Source, class Destination>
void rescaleBicubic(const Source* source, Destination* destination, ProgressData* progress, bool clampFloat);

template <class T, class Source, class Destination>
void rescaleLanczos(const Source* source, Destination* destination, ProgressData* progress, bool clampFloat);

} // namespace DataStorage
} // namespace Nuvel
