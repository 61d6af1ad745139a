/*
 * Turns a few control points into a lookup table of n integer levels. SplineFunc first fills the
 * flat ends, then draws either a straight line or, from three points on, cubic segments that use
 * the second derivatives solved by secondDerivatives. Every stored value passes through
 * limitValue, which keeps it in 0..m-1. The points must already be sorted by ascending x, the
 * order UDgreater defines.
 */
#include "base/SplineFunc.h"

#include <cmath>
#include <cstddef>

namespace Nuvel {
namespace GUI {

// Strict comparison, as std::sort requires: points with equal x count as equivalent, whatever
// their y.
bool UDgreater(const PointT<float>& a, const PointT<float>& b)
{
    return a.x < b.x;
}

namespace {
// Half away from zero, as std::round does.
long roundHalfAway(double v)
{
    return std::lround(v);
}

// v rounded and limited to 0..m-1; a value that is not finite counts as 0.
long limitValue(double v, int m)
{
    if (!std::isfinite(v))
        return 0;
    // Limited while still a double, because converting an out-of-range double to long is
    // undefined. With m = 256, 255.5 rounds to 256 and is stored as 255.
    double const r = std::round(v);
    if (r < 0.0)
        return 0;
    if (r > double(m - 1))
        return m - 1;
    return long(r);
}

// Second derivatives of the natural spline: the tridiagonal system of the
// inner points with M_0 = M_{N-1} = 0, by forward elimination and back
// substitution in single precision, without pivoting.
std::vector<float> secondDerivatives(const std::vector<PointT<float>>& p)
{
    std::size_t const count = p.size();
    std::vector<float> M(count, 0.0f);
    if (count < 3)
        return M;
    // Row r belongs to the inner point r + 1. For (0,0), (0.5,1), (1,0) there is one row: diag 1/3
    // and rhs -2 - 2 = -4, so M[1] is about -12.
    std::size_t const rows = count - 2;
    std::vector<float> diag(rows), upper(rows), rhs(rows);
    std::vector<float> lower(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t const i = r + 1;
        float const h0 = p[i].x - p[i - 1].x;
        float const h1 = p[i + 1].x - p[i].x;
        lower[r] = h0 / 6.0f;
        diag[r] = (p[i + 1].x - p[i - 1].x) / 3.0f;
        upper[r] = h1 / 6.0f;
        rhs[r] = (p[i + 1].y - p[i].y) / h1 - (p[i].y - p[i - 1].y) / h0;
    }
    for (std::size_t r = 1; r < rows; ++r) {
        float const f = lower[r] / diag[r - 1];
        diag[r] -= f * upper[r - 1];
        rhs[r] -= f * rhs[r - 1];
    }
    M[rows] = rhs[rows - 1] / diag[rows - 1];
    // The decrement sits in the test so that the unsigned r can count down to 0; with a single row
    // the body never runs.
    for (std::size_t r = rows - 1; r-- > 0;)
        M[r + 1] = (rhs[r] - upper[r] * M[r + 2]) / diag[r];
    return M;
}
} // namespace

template <typename T>
void SplineFunc(const std::vector<PointT<float>>& points, std::vector<T>& table, int n, int m)
{
    std::size_t const count = points.size();
    if (count < 2 || n < 1 || m < 1)
        return;
    if (table.size() < std::size_t(n))
        table.resize(std::size_t(n));

    auto column = [n](float x) { return roundHalfAway(double(x) * double(n - 1)); };
    auto level = [m](float y) { return roundHalfAway(double(y) * double(m - 1)); };
    auto clampIndex = [n](long i) { return i < 0 ? 0L : (i > n - 1 ? long(n - 1) : i); };

    // Flat ends.
    long const i0 = column(points.front().x);
    long const v0 = level(points.front().y);
    long const iL = column(points.back().x);
    long const vL = level(points.back().y);
    // The index is clamped but not skipped, so at least entry 0 is written here and at least entry
    // n-1 by the next loop.
    for (long j = 0; j <= clampIndex(i0); ++j)
        table[std::size_t(j)] = T(limitValue(double(v0), m));
    for (long j = clampIndex(iL); j < n; ++j)
        table[std::size_t(j)] = T(limitValue(double(vL), m));

    if (count == 2) {
        // Straight line from the first to the last column.
        for (long j = i0; j < iL; ++j) {
            if (j < 0 || j >= n)
                continue;
            double const k = double(j - i0);
            // With n = 5, m = 9 and points (0,0), (1,1), the line runs from column 0 to 4 and
            // level 0 to 8, so entry 1 gets 1 * 8 / 4 = 2. The loop runs only when i0 < iL, so the
            // divisor is never zero.
            double const v = double(v0) + double(roundHalfAway(k * double(vL - v0) / double(iL - i0)));
            table[std::size_t(j)] = T(limitValue(v, m));
        }
        return;
    }

    std::vector<float> const M = secondDerivatives(points);
    for (std::size_t s = 0; s + 1 < count; ++s) {
        long const a = column(points[s].x);
        long const b = column(points[s + 1].x);
        // Points that fall on the same column have no entries between them; this also keeps h = 0
        // out of the division below.
        if (a >= b)
            continue;
        float const xs = points[s].x, xe = points[s + 1].x;
        float const ys = points[s].y, ye = points[s + 1].y;
        float const h = xe - xs;
        float const Ms = M[s], Me = M[s + 1];
        // The end column is left to the next segment, or to the flat end after the last one.
        for (long j = a; j < b; ++j) {
            if (j < 0 || j >= n)
                continue;
            float const t = float(j) / float(n);
            float const A = xe - t;
            float const B = t - xs;
            // For the three points above, n = m = 256 and j = 64: t, A and B are 0.25, h is 0.5,
            // and the spline value 0.6875 times 256 gives 176.
            float const v = float(m) * (Ms * A * A * A + Me * B * B * B + A * (6.0f * ys - Ms * h * h) +
                                        B * (6.0f * ye - Me * h * h)) /
                            (6.0f * h);
            table[std::size_t(j)] = T(limitValue(double(v), m));
        }
    }
}

// The template's body is visible only in this file, so another element type needs its own line
// here to link.
template void SplineFunc<unsigned char>(const std::vector<PointT<float>>&, std::vector<unsigned char>&, int, int);
template void SplineFunc<unsigned short>(const std::vector<PointT<float>>&, std::vector<unsigned short>&, int, int);
template void SplineFunc<unsigned int>(const std::vector<PointT<float>>&, std::vector<unsigned int>&, int, int);

} // namespace GUI
} // namespace Nuvel
