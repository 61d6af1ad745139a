/*
 * Rasterises a brush tip into a grid of 16-bit coverage samples and reads it back at sub-pixel dab
 * positions. Brush and pen tips share build(), which evaluates the cells and measures the extent
 * of the non-zero ones; a spray tip only gets a sized grid, and its samples are left to the
 * generator callback. placeMask then turns a dab centre into an origin, a neighbour direction and
 * four weights for sample(), so the order is build, place, sample. Shape, aspect and angle are
 * read during the build, so later changes to them need a new one.
 */
#include "painting/MaskBuild.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace Nuvel {
namespace Document {
namespace Tool {

namespace {

// Falls from 1 at t = 0 to 0 at t = 1 with zero slope at both ends, so the soft band meets the
// full core and the empty outside without a crease.
inline float falloff(float t)
{
    return 2.0f * t * t * t - 3.0f * t * t + 1.0f;
}

inline uint16_t toSample(float coverage)
{
    // The clamp keeps the conversion to 16 bits from wrapping; a coverage of 0.5 becomes 32768.
    return uint16_t(std::lround(std::clamp(coverage, 0.0f, 1.0f) * 65535.0f));
}

} // namespace

void MaskBuild::build(float r1, float r2, bool pen)
{
    const float kRoot2 = 1.4142135f;
    // The corners of a turned rectangle reach up to sqrt(2) * r2 from the centre, so its grid must
    // be larger: r2 = 10 gives 24 cells a side, or 32 when turned.
    const float k = (!ellipse && angle != 0.0f) ? kRoot2 : 1.0f;
    const int s = int(std::lround(2.0f * k * r2)) + 4;
    width = height = s;
    data.assign(size_t(s) * size_t(s), 0);
    const float cx = s / 2.0f;
    const float cy = cx;

    const float a = aspect;
    // The shorter half-axis stays at least 1 pixel (or r2, if smaller), so a very flat tip does
    // not vanish. With r2 = 10, aspect 0.5 gives hw = 10 and hh = 5; aspect 2 swaps them.
    const float rB = std::max(std::min(r2, 1.0f), a > 1.0f ? r2 / a : a * r2);
    const float q = a > 1.0f ? r2 / rB : rB / r2;
    const float hw = q > 1.0f ? rB : r2;
    const float hh = q > 1.0f ? r2 : rB;
    const float f = std::sqrt(std::max(0.0f, r2 * r2 - rB * rB));
    const float f1x = q > 1.0f ? cx : cx - f, f1y = q > 1.0f ? cy - f : cy;
    const float f2x = q > 1.0f ? cx : cx + f, f2y = q > 1.0f ? cy + f : cy;
    const float sx = std::max(q, 1.0f);
    const float sy = q < 1.0f ? 1.0f / q : 1.0f;

    // Soft band (brush only).
    float w = r2 - r1;
    // About half a pixel's diagonal: cells whose centre is this close to the edge are
    // supersampled. Zero turns that off, because cells past the edge are skipped first. It depends
    // on the requested band, so it must be computed before w is widened.
    const float e = (!pen && r2 >= 1.0f && a * w <= 10.0f) ? 0.71f : 0.0f;
    // Even a hard brush gets a soft band: at aspect 1 with r1 = r2, a radius of 50 gets 2 pixels
    // and a radius of 5 gets 1.
    if (w < 2.0f && a * r2 >= 10.0f)
        w = 2.0f;
    else if (w < 1.0f)
        w = std::min(r2, 1.0f);
    const float r1e = r2 - w;
    const float ws = w * rB / r2;
    const float iw = hw - ws, ih = hh - ws;

    const float ca = std::cos(angle), sa = std::sin(angle);
    const bool turn = angle != 0.0f;
    auto rotate = [&](float x, float y, float& ox, float& oy) {
        if (!turn) {
            ox = x;
            oy = y;
            return;
        }
        const float dx = x - cx, dy = y - cy;
        ox = dx * ca - dy * sa + cx;
        oy = dy * ca + dx * sa + cy;
    };
    auto rho = [&](float x, float y) {
        // Stretching the short axis puts the ellipse's edge at r2 in every direction, so one
        // radius test serves all aspects.
        const float u = sx * (x - cx), v = sy * (y - cy);
        return std::sqrt(u * u + v * v);
    };
    auto ellipseCoverage = [&](float x, float y) {
        const float r = rho(x, y);
        if (r >= r2)
            return 0.0f;
        if (r <= r1e)
            return 1.0f;
        return falloff((r - r1e) / w);
    };
    // Distance to the inner rectangle (0 inside).
    auto rectDelta = [&](float x, float y) {
        const float ox = std::max(0.0f, std::fabs(x - cx) - iw);
        const float oy = std::max(0.0f, std::fabs(y - cy) - ih);
        if (ox > 0.0f && oy > 0.0f)
            return std::sqrt(ox * ox + oy * oy);
        return std::max(ox, oy);
    };
    auto rectCoverage = [&](float x, float y) {
        const float d = rectDelta(x, y);
        if (d <= 0.0f)
            return 1.0f;
        return d < ws ? falloff(d / ws) : 0.0f;
    };
    auto supersample = [&](int i, int j, bool ell) {
        float sum = 0.0f;
        for (int v = 0; v < 9; ++v)
            for (int u = 0; u < 9; ++u) {
                float x, y;
                // Each of the 81 sub-points is turned separately, so the average is also right for
                // a rotated tip.
                rotate(i + (u + 0.5f) / 9.0f, j + (v + 0.5f) / 9.0f, x, y);
                sum += ell ? ellipseCoverage(x, y) : rectCoverage(x, y);
            }
        return sum / 81.0f;
    };

    // Large tips compute only the upper rows. A half turn about the centre maps the tip onto
    // itself at any angle, so the rest is copied with both indices reversed; with s = 84, row 0
    // fills row 83.
    const bool mirror = r2 > 32.0f;
    const int rows = mirror ? (s + 1) / 2 : s;
    // The extent starts at the centre cell, so a mask with no covered cell still reports a content
    // size of 1 by 1.
    int minX = s / 2, maxX = s / 2, minY = s / 2, maxY = s / 2;
    auto grow = [&](int i, int j) {
        minX = std::min(minX, i);
        maxX = std::max(maxX, i);
        minY = std::min(minY, j);
        maxY = std::max(maxY, j);
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < s; ++i) {
            float x, y;
            rotate(i + 0.5f, j + 0.5f, x, y);
            uint16_t value = 0;
            if (pen) {
                if (ellipse) {
                    // On the ellipse's edge the distances to the two foci add up to twice the
                    // longer half-axis, which is r2.
                    const float d = std::hypot(x - f1x, y - f1y) + std::hypot(x - f2x, y - f2y);
                    if (d <= 2.0f * r2)
                        value = 65535;
                } else if (std::fabs(x - cx) <= hw && std::fabs(y - cy) <= hh) {
                    value = 65535;
                }
            } else if (ellipse) {
                const float d = 0.5f * (std::hypot(x - f1x, y - f1y) + std::hypot(x - f2x, y - f2y));
                if (d > r2 + e)
                    continue;
                value = toSample(d > r2 - e ? supersample(i, j, true) : ellipseCoverage(x, y));
            } else {
                const float ax = std::fabs(x - cx), ay = std::fabs(y - cy);
                if (ax > hw + e || ay > hh + e)
                    continue;
                value = toSample(ax > hw - e || ay > hh - e ? supersample(i, j, false) : rectCoverage(x, y));
            }
            if (value) {
                data[size_t(j) * size_t(s) + size_t(i)] = value;
                grow(i, j);
            }
        }
    }
    if (mirror) {
        for (int j = 0; j < s / 2; ++j)
            for (int i = 0; i < s; ++i) {
                const uint16_t v = data[size_t(j) * size_t(s) + size_t(i)];
                const int mi = s - 1 - i, mj = s - 1 - j;
                data[size_t(mj) * size_t(s) + size_t(mi)] = v;
                if (v)
                    grow(mi, mj);
            }
    }
    contentWidth = maxX - minX + 1;
    contentHeight = maxY - minY + 1;
    if (count > 0) {
        ++seed;
        // Reseeds the process-wide C generator, with a new seed for each build, so other users of
        // rand() are affected too.
        std::srand(seed);
    }
}

void MaskBuild::buildMaskForBrush(float r1, float r2)
{
    type = Brush;
    innerRadius = r1;
    outerRadius = r2;
    build(r1, r2, false);
}

void MaskBuild::buildMaskForPen(float radius)
{
    type = Pen;
    innerRadius = outerRadius = radius;
    build(radius, radius, true);
}

void MaskBuild::buildMaskForSpray(float radius)
{
    type = Spray;
    innerRadius = outerRadius = radius;
    const int s = int(std::lround(2.0f * radius + 0.5f)) + 4;
    width = height = s;
    // Unlike assign in build(), resize zeroes only the cells it adds.
    data.resize(size_t(s) * size_t(s), 0);
    contentWidth = contentHeight = s - 4;
}

void MaskBuild::placeMask(float x, float y)
{
    centerX = x;
    centerY = y;
    originX = int(std::floor(x));
    originY = int(std::floor(y));
    float fx = x - originX, fy = y - originY;
    // An even grid has its centre on a cell boundary, so the origin moves to the nearest whole
    // pixel and the remainder stays within half a pixel: x = 10.7 gives origin 11 and fx = -0.3.
    if (width % 2 == 0 && fx >= 0.5f) {
        originX += 1;
        fx -= 1.0f;
    }
    if (height % 2 == 0 && fy >= 0.5f) {
        originY += 1;
        fy -= 1.0f;
    }
    if (type == Pen) {
        // A pen reads a single sample with full weight, so its hard edge is never blended.
        stepX = stepY = 0;
        w00 = 10000;
        w01 = w10 = w11 = 0;
        return;
    }
    if (width % 2 == 1)
        fx -= 0.5f;
    if (height % 2 == 1)
        fy -= 0.5f;
    // The neighbour lies opposite to the shift: fx = -0.3 reads cell i with weight 0.7 and cell i
    // + 1 with 0.3.
    stepX = fx >= 0.0f ? -1 : 1;
    stepY = fy >= 0.0f ? -1 : 1;
    const int ax = int(std::lround(std::fabs(fx) * 10000.0f));
    const int ay = int(std::lround(std::fabs(fy) * 10000.0f));
    // The divisions truncate, so the weights never add up to more than 10000 and sample() cannot
    // exceed 65535.
    w00 = (10000 - ay) * (10000 - ax) / 10000;
    w01 = (10000 - ay) * ax / 10000;
    w10 = ay * (10000 - ax) / 10000;
    w11 = ay * ax / 10000;
    // Runs last, so the generator sees the finished origin, steps and weights.
    if (type == Spray && generator)
        generator(*this, fx, fy);
}

int MaskBuild::sample(int px, int py) const
{
    const int i = px - originX + width / 2;
    const int j = py - originY + height / 2;
    // Reads outside the grid count as empty samples (the grid's 2-sample
    // border of zeros makes this the same as reading the border).
    const int64_t sum = int64_t(at(i, j)) * w00 + int64_t(at(i + stepX, j)) * w01
        + int64_t(at(i, j + stepY)) * w10 + int64_t(at(i + stepX, j + stepY)) * w11 + 5000;
    return int(sum / 10000);
}

} // namespace Tool
} // namespace Document
} // namespace Nuvel
