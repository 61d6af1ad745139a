#pragma once
// Lookup tables along a natural cubic spline through control points in the
// unit square, and the ordering the tone-curve editor keeps its points in.
// The widget set's tone-curve editor and the camera RAW readers' tone
// curves use them; the names keep the widget set's namespace.

#include "base/Point.h"

#include <vector>

namespace Nuvel {
namespace GUI {

using Detail::PointT;

// True when a lies left of b (ascending x); the sort order of control
// points.
bool UDgreater(const PointT<float>& a, const PointT<float>& b);

// Fills entries 0..n-1 of `table` with m times the natural cubic spline
// through `points` (sorted by x, both coordinates in 0..1), evaluated at
// j / n for entry j, rounded half away from zero and limited to 0..m-1.
// Entries up to the first point's column hold its value, entries from the
// last point's column on hold the last point's value; two points give a
// straight line. The spline's second derivatives are solved in single
// precision without pivoting.
//
// `table` should already hold n entries; a shorter one is lengthened to n.
// Fewer than two points, n < 1 or m < 1 leave the table unchanged. Points
// sharing an x give no segment between them; values that cannot be
// computed (such points' neighbours) count as 0. Instances exist for
// unsigned char, unsigned short and unsigned int.
template <typename T>
void SplineFunc(const std::vector<PointT<float>>& points, std::vector<T>& table, int n, int m);

} // namespace GUI
} // namespace Nuvel
