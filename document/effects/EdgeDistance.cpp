/*
 * Computes, for a block of alpha samples, the squared distance to the contour where alpha crosses
 * a threshold. Compute classifies pixels, marks those touching the other side as contour, places a
 * subpixel contour point for each, and lets SpreadEdgeDistance lower the distances around it. The
 * mask holds 0 for the far side, 1 for the near side and 2 for contour pixels. Each pass relies on
 * the previous one being complete. Distances start at the squared band width and only decrease, so
 * that value means "at or beyond the band".
 */
#include "document/effects/EdgeDistance.h"

#include <algorithm>
#include <cmath>

namespace Nuvel {
namespace Document {
namespace EdgeDistance {

namespace {

inline int sign(int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

inline void keepMin(float* dist, int w, int cx, int cy, float ex, float ey, float& d2)
{
    const float ddx = float(cx) - ex, ddy = float(cy) - ey;
    // The distance is handed back even if the cell keeps a smaller value, because the caller uses
    // it to decide when to stop.
    d2 = ddx * ddx + ddy * ddy;
    float& cell = dist[cy * w + cx];
    if (d2 < cell)
        cell = d2;
}

} // namespace

void SpreadEdgeDistance(float* dist, int x, int y, int w, int tx, int ty, float ex, float ey, float limit)
{
    const int sx = sign(tx - x), sy = sign(ty - y);
    float d2 = 0.0f;
    // On a straight line the walk starts at the neighbour and includes the target: x = 5 and tx =
    // 8 visit 6, 7 and 8. A corner target clamped at the buffer's edge also ends up here, since
    // one step would be 0 and the loops below could not advance.
    if (x == tx || y == ty) {
        const int x0 = std::min(x + sx, tx), x1 = std::max(x + sx, tx);
        const int y0 = std::min(y + sy, ty), y1 = std::max(y + sy, ty);
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                keepMin(dist, w, cx, cy, ex, ey, d2);
        return;
    }
    for (int cx = x + sx;; cx += sx) {
        for (int cy = y + sy;; cy += sy) {
            keepMin(dist, w, cx, cy, ex, ey, d2);
            // Going further out in a column only increases the distance, so the column ends once
            // it passes the limit. The next column is still tried.
            if (d2 > limit || cy == ty)
                break;
        }
        if (cx == tx)
            break;
    }
}

// Returns false only when cancelled, in which case mask and dist are incomplete.
template <class T>
bool Compute(const T* alpha, unsigned char* mask, float* dist, int w, int h, float thr, int position, float s, int R,
             const std::atomic<int>& cancel)
{
    if (w <= 0 || h <= 0)
        return true;
    const float s2 = s * s;
    const bool knownPosition = position >= 0 && position <= 2;
    auto cancelled = [&cancel] { return cancel.load(std::memory_order_relaxed) != 0; };

    // 1. Mask and start value.
    for (int i = 0; i < w * h; ++i) {
        if (cancelled())
            return false;
        const float a = float(alpha[i]);
        // Position 2 inverts the test, so the band grows into the area below the threshold. With
        // thr = 25.5, alpha 25 is marked here and 26 is not.
        if (position == 2)
            mask[i] = a < thr ? 1 : 0;
        else if (knownPosition)
            mask[i] = a >= thr ? 1 : 0;
        dist[i] = s2;
    }
    // For an unknown position dist is filled but mask is never written, so it must not be read.
    if (!knownPosition)
        return true;

    // Beyond the buffer the alpha counts as 0. That is the far side for positions 0 and 1, so a
    // shape touching the border gets a contour there; for position 2 it is the near side, and the
    // border adds none.
    const unsigned char edge = position == 2 ? 1 : 0;
    auto at = [&](int x, int y) -> unsigned char {
        return x < 0 || y < 0 || x >= w || y >= h ? edge : mask[y * w + x];
    };
    // 2. Contour pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (cancelled())
                return false;
            unsigned char& m = mask[y * w + x];
            // Marking in place does not disturb later pixels, because neighbours are compared with
            // 0 and both 1 and 2 differ from it.
            if (m == 1 && (at(x - 1, y) == 0 || at(x + 1, y) == 0 || at(x, y - 1) == 0 || at(x, y + 1) == 0))
                m = 2;
        }

    auto sample = [&](int x, int y) -> float {
        return x < 0 || y < 0 || x >= w || y >= h ? 0.0f : float(alpha[y * w + x]);
    };
    auto diagonal = [&](int x, int y) -> unsigned char {
        // Beyond the buffer a diagonal reads as contour, which suppresses spreading in that
        // direction.
        return x < 0 || y < 0 || x >= w || y >= h ? 2 : mask[y * w + x];
    };
    // 3 and 4. Contour point and spreading, per contour pixel.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (cancelled())
                return false;
            if (mask[y * w + x] != 2)
                continue;
            const unsigned char L = at(x - 1, y), Rt = at(x + 1, y), U = at(x, y - 1), D = at(x, y + 1);
            const float a = float(alpha[y * w + x]);
            float dx = 0.0f, dy = 0.0f;
            // Interpolates where alpha crosses thr between this pixel and the neighbour on the far
            // side. With a = 200, a neighbour of 0 and thr = 25.5, dx is 174.5 / 200 = 0.8725. If
            // both or neither neighbour is on the far side, dx stays 0.
            if (L != 0 && Rt == 0)
                dx = (a - thr) / (a - sample(x + 1, y));
            else if (Rt != 0 && L == 0)
                dx = -(a - thr) / (a - sample(x - 1, y));
            if (U != 0 && D == 0)
                dy = (a - thr) / (a - sample(x, y + 1));
            else if (D != 0 && U == 0)
                dy = -(a - thr) / (a - sample(x, y - 1));
            // With crossings on both axes, the contour is taken as the line through them, and the
            // nearest point is the foot of the perpendicular from the pixel centre. For dx = dy =
            // 0.5 it is (0.25, 0.25).
            if (std::fabs(dx) > 1e-6f && std::fabs(dy) > 1e-6f) {
                const float q = dx * dx + dy * dy;
                const float fx = dx * dy * dy / q, fy = dx * dx * dy / q;
                dx = fx;
                dy = fy;
            }
            const float ex = float(x) + dx, ey = float(y) + dy;
            const unsigned char UL = diagonal(x - 1, y - 1), UR = diagonal(x + 1, y - 1);
            const unsigned char DL = diagonal(x - 1, y + 1), DR = diagonal(x + 1, y + 1);
            const int xl = std::max(x - R, 0), xr = std::min(x + R, w - 1);
            const int yu = std::max(y - R, 0), yd = std::min(y + R, h - 1);
            // A direction is skipped when a contour pixel already lies that way, since that
            // neighbour spreads its own, closer point. A diagonal needs all three adjoining pixels
            // free of contour.
            if (U != 2 && L != 2 && UL != 2)
                SpreadEdgeDistance(dist, x, y, w, xl, yu, ex, ey, s2);
            if (U != 2 && y > 0)
                SpreadEdgeDistance(dist, x, y, w, x, yu, ex, ey, s2);
            if (U != 2 && Rt != 2 && UR != 2)
                SpreadEdgeDistance(dist, x, y, w, xr, yu, ex, ey, s2);
            if (L != 2 && x > 0)
                SpreadEdgeDistance(dist, x, y, w, xl, y, ex, ey, s2);
            float& own = dist[y * w + x];
            // Spreading begins at the neighbours, so the contour pixel's own distance is set here.
            own = std::min(own, dx * dx + dy * dy);
            if (Rt != 2 && x + 1 <= w - 1)
                SpreadEdgeDistance(dist, x, y, w, xr, y, ex, ey, s2);
            if (D != 2 && L != 2 && DL != 2)
                SpreadEdgeDistance(dist, x, y, w, xl, yd, ex, ey, s2);
            if (D != 2 && y + 1 <= h - 1)
                SpreadEdgeDistance(dist, x, y, w, x, yd, ex, ey, s2);
            if (D != 2 && Rt != 2 && DR != 2)
                SpreadEdgeDistance(dist, x, y, w, xr, yd, ex, ey, s2);
        }
    return true;
}

// The template is defined in this source file, so each sample type used elsewhere needs an
// explicit instantiation to link.
template bool Compute<unsigned char>(const unsigned char*, unsigned char*, float*, int, int, float, int, float, int,
                                     const std::atomic<int>&);
template bool Compute<unsigned short>(const unsigned short*, unsigned char*, float*, int, int, float, int, float, int,
                                      const std::atomic<int>&);
template bool Compute<float>(const float*, unsigned char*, float*, int, int, float, int, float, int,
                             const std::atomic<int>&);

} // namespace EdgeDistance
} // namespace Document
} // namespace Nuvel
