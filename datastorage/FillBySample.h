#pragma once
// Filling of memory rows with copies of one sample, and gcd.
//
// Samples of 1, 2, 4 and 8 bytes are written with one store each; other
// sizes copy the sample's bytes each time. A count, width, height or sample
// size of zero or less writes nothing. sample must point to sampleSize bytes
// that do not overlap the destination. Stateless.

namespace Nuvel {

// count copies of the sample, packed.
void fillBySample(void* dst, const void* sample, int sampleSize, int count);
// height rows of width packed samples, row starts rowStride bytes apart (one
// run when rowStride equals width * sampleSize).
void fillBySample2D(void* dst, const void* sample, int sampleSize, int width, int height, int rowStride);
// height rows of width samples pixelStride bytes apart, row starts rowStride
// bytes apart.
void fillBySample2D(void* dst, const void* sample, int sampleSize, int width, int height, int pixelStride,
                    int rowStride);

// Greatest common divisor by Euclid's remainders; 0 when both are 0.
// Negative arguments are taken by their magnitude.
int gcd(int a, int b);

} // namespace Nuvel
