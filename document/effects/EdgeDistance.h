#pragma once
// Distance to the contour of a layer's alpha, for every pixel of one window:
// the relief effects and the colour stroke measure their bands with it.
//
// Buffers cover the window row by row (index y * w + x, pixel centres at
// integer coordinates): the alpha samples (8-bit, 16-bit or float), a mask
// (0 outside, 1 inside, 2 contour pixel: inside next to outside) and the
// squared distance (float) to the nearest contour point found, at most s^2.
//
// thr is in sample units. position 2 makes the side below thr the inside;
// 0 and 1 the side at or above it. Beyond the window edge a straight
// neighbour counts as inside for position 2 and outside otherwise, a
// diagonal one as a contour pixel, and its sample as 0. Each contour pixel
// gets a sub-pixel contour point where the alpha, linear between pixel
// centres, crosses thr, and spreads its squared distance over at most R
// pixels in the directions no neighbouring contour pixel covers.

#include <atomic>

namespace Nuvel {
namespace Document {
namespace EdgeDistance {

// Steps 1-4 over the window; false when cancel was seen (the window is then
// abandoned). Other position values leave the mask unset.
template <class T>
bool Compute(const T* alpha, unsigned char* mask, float* dist, int w, int h, float thr, int position, float s, int R,
             const std::atomic<int>& cancel);

// Spreads the squared distance to (ex, ey) from contour pixel (x, y) toward
// the cell (tx, ty), keeping the smaller value in every visited cell. A
// straight direction fills the whole rectangle; a quadrant visits columns
// outward and leaves a column once a distance exceeds limit.
void SpreadEdgeDistance(float* dist, int x, int y, int w, int tx, int ty, float ex, float ey, float limit);

} // namespace EdgeDistance
} // namespace Document
} // namespace Nuvel
