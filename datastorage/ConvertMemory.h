#pragma once
// Conversion of rows and blocks of samples between sample types, and
// blending of rows.
//
// Every move of samples between buffers of different sample type goes
// through these routines; the per-sample rule is that of SampleConversion.h.
// Equal typed codes copy bit for bit; equal opaque codes n copy n bytes per
// sample; any other pair (typed with opaque, two different opaque codes, 0,
// a code below -4) logs the critical message
// "can't convert memory for src type: %d, dst type: %d\n", writes nothing
// and returns false. A count, width or height of zero or less writes nothing
// and succeeds.
//
// Buffers belong to the caller; strides are in bytes and may be any value (a
// stride equal to the sample size means packed samples). Source and
// destination must not overlap. Stateless: any thread, disjoint buffers.
// The type pair and the packing are decided once per call, never per sample.

#include "datastorage/Channel.h"

namespace Nuvel {
namespace DataStorage {

// count samples, packed on both sides.
bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count);
// count samples, dstStride and srcStride bytes apart.
bool convertMemory(void* dst, const void* src, int dstType, int srcType, int count, int dstStride,
                   int srcStride);
// A block of width x height samples; sample (x, y) lies at
// base + y * rowStride + x * pixelStride on each side. Visited row by row.
bool convertMemory2D(void* dst, const void* src, int dstType, int srcType, int width, int height,
                     int dstPixelStride, int srcPixelStride, int dstRowStride, int srcRowStride);

// Blends packed source samples into packed destination samples with the
// factor k times the per-sample weight (weighted form) or k alone:
// d = d + (s - d) * k. k of zero or less (tested first) leaves dst unchanged
// and succeeds; differing or non-typed codes fail silently (false). Integer
// types use the integer factor K = round(k * max) and truncate each step
// toward d. k is meant to lie in (0, 1]; larger values are not clamped.
bool interpolateMemory(void* dst, const void* src, const void* weights, int dstType, int srcType, float k,
                       int count);
bool interpolateMemory(void* dst, const void* src, int dstType, int srcType, float k, int count);

} // namespace DataStorage
} // namespace Nuvel
