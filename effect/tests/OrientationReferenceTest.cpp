// The orientation stage against a slow reference written for reading: one
// function per step, every pixel computed on its own from clamped
// neighbours (no bands, no threads, no row pointers), the coarse grid built
// and expanded block by block. Only the Laplace solve is shared (it has its
// own test against a direct solve). Each value is the same
// single-precision expression evaluated in the same order, so the
// directions and the multiplier map must agree to the bit.

#include "effect/Multigrid.h"
#include "effect/detail/Orientation.h"
#include "effect/detail/Parallel.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

using namespace Nuvel;
using Nuvel::MatrixDynamic;
using namespace Nuvel::Effect;

namespace {

struct Grid
{
    int w = 0, h = 0;
    std::vector<float> v;
    Grid(int w_, int h_, float fill = 0.0f) : w(w_), h(h_), v(std::size_t(w_) * std::size_t(h_), fill) {}
    // Coordinates outside are moved to the nearest edge.
    float at(int x, int y) const
    {
        x = std::min(std::max(x, 0), w - 1);
        y = std::min(std::max(y, 0), h - 1);
        return v[std::size_t(y) * std::size_t(w) + std::size_t(x)];
    }
    float& operator()(int x, int y) { return v[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

struct SlowOrientation
{
    Grid dx, dy;
    std::vector<std::int8_t> multiplier;
    SlowOrientation(int w, int h) : dx(w, h), dy(w, h), multiplier(std::size_t(w) * std::size_t(h)) {}
};

SlowOrientation slowOrientation(float const* working, int w, int h, int left, int top, LineList const& lines,
                                int flatMultiplier, StdRand& fallback)
{
    GradientTaps const taps = gradientTaps();
    int const K = taps.count - 1;

    // Luminance.
    Grid Y(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float const* p = working + 3 * (std::size_t(y) * std::size_t(w) + std::size_t(x));
            Y(x, y) = 0.587f * p[1] + 0.299f * p[0] + 0.114f * p[2];
        }
    // Smoothed along x (A) and along y (B), then differentiated along the
    // same axis.
    Grid A(w, h), B(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = taps.g[0] * Y.at(x, y), b = taps.g[0] * Y.at(x, y);
            for (int k = 1; k <= K; ++k) {
                a += taps.g[k] * (Y.at(x + k, y) + Y.at(x - k, y));
                b += taps.g[k] * (Y.at(x, y + k) + Y.at(x, y - k));
            }
            A(x, y) = a;
            B(x, y) = b;
        }
    Grid gx(w, h), gy(w, h);
    SlowOrientation out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float ddx = 0.0f, ddy = 0.0f;
            for (int k = 1; k <= K; ++k) {
                ddx += taps.d[k] * (A.at(x - k, y) - A.at(x + k, y));
                ddy += taps.d[k] * (B.at(x, y - k) - B.at(x, y + k));
            }
            gx(x, y) = ddx;
            gy(x, y) = ddy;
            // Flat places (gradient under 2.4) get the larger strokes.
            out.multiplier[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                ddx * ddx + ddy * ddy < 5.76f ? std::int8_t(flatMultiplier) : std::int8_t(1);
        }

    // Constraints: the structure tensor summed over the 3 x 3 neighbourhood
    // (inside the image) at every edge pixel (gradient above 15).
    Grid m11(w, h), m12(w, h), m22(w, h);
    std::vector<unsigned char> fixed(std::size_t(w) * std::size_t(h), 0);
    auto isFixed = [&](int x, int y) -> unsigned char& { return fixed[std::size_t(y) * std::size_t(w) + std::size_t(x)]; };
    int edges = 0;
    float largest = 0.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!(gx(x, y) * gx(x, y) + gy(x, y) * gy(x, y) > 225.0f))
                continue;
            ++edges;
            isFixed(x, y) = 1;
            float s11 = 0.0f, s12 = 0.0f, s22 = 0.0f;
            for (int yy = y - 1; yy <= y + 1; ++yy)
                for (int xx = x - 1; xx <= x + 1; ++xx) {
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h)
                        continue;
                    s11 += gx(xx, yy) * gx(xx, yy);
                    s12 += gx(xx, yy) * gy(xx, yy);
                    s22 += gy(xx, yy) * gy(xx, yy);
                }
            m11(x, y) = s11;
            m12(x, y) = s12;
            m22(x, y) = s22;
            largest = std::max(largest, std::max(s11, std::max(std::fabs(s12), s22)));
        }
    // Almost no edges: twenty random diagonal constraints.
    if (edges <= 19)
        for (int i = 0; i < 20; ++i) {
            int const x = fallback() % w;
            int const y = fallback() % h;
            isFixed(x, y) = 1;
            m11(x, y) = 1.0f;
            m12(x, y) = -1.0f;
            m22(x, y) = 1.0f;
        }
    // Lines: the tensor of a gradient at right angles to the line, at the
    // strongest edge's size, over 5 x 5 windows every 4 pixels along it.
    for (auto const& line : lines) {
        float const lx = line.x2 - line.x1, ly = line.y2 - line.y1;
        float const len = std::sqrt(lx * lx + ly * ly);
        if (!(len > 0.0f))
            continue;
        float const ux = lx / len, uy = ly / len;
        int const n = int(len * 0.25f + 1.0f);
        float qx = line.x1, qy = line.y1;
        for (int i = 0; i < n; ++i, qx += lx / float(n), qy += ly / float(n)) {
            int const cx = int(std::trunc(qx)) - left, cy = int(std::trunc(qy)) - top;
            if (cx < 0 || cy < 0 || cx >= w || cy >= h)
                continue;
            for (int y = cy - 2; y <= cy + 2; ++y)
                for (int x = cx - 2; x <= cx + 2; ++x) {
                    if (x < 0 || y < 0 || x >= w || y >= h)
                        continue;
                    m11(x, y) = uy * uy * largest;
                    m12(x, y) = -ux * uy * largest;
                    m22(x, y) = ux * ux * largest;
                    isFixed(x, y) = 1;
                }
        }
    }

    // Each component: the mean of the fixed cells of every 3 x 3 block on
    // a coarse grid, the Laplace solve there, and back to the free cells of
    // the fine grid (block centre: its coarse value; others: two thirds of
    // it and one third of the neighbouring block's).
    int const cw = (w + 2) / 3, ch = (h + 2) / 3;
    for (Grid* m : {&m11, &m12, &m22}) {
        MatrixDynamic<float> coarse(cw, ch);
        MatrixDynamic<unsigned char> coarseFree(cw, ch);
        for (int by = 0; by < ch; ++by)
            for (int bx = 0; bx < cw; ++bx) {
                float sum = 0.0f;
                int count = 0;
                for (int y = 3 * by; y < std::min(3 * by + 3, h); ++y)
                    for (int x = 3 * bx; x < std::min(3 * bx + 3, w); ++x)
                        if (isFixed(x, y)) {
                            sum += (*m)(x, y);
                            ++count;
                        }
                coarse(bx, by) = count ? sum / float(count) : 0.0f;
                coarseFree(bx, by) = count ? 0 : 1;
            }
        FullMultiGridCycles(coarse, coarseFree, nullptr, 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (isFixed(x, y))
                    continue;
                int const bx = x / 3, by = y / 3, ox = x % 3 - 1, oy = y % 3 - 1;
                if (ox == 0 && oy == 0) {
                    (*m)(x, y) = coarse(bx, by);
                    continue;
                }
                int const nx = std::min(std::max(bx + ox, 0), cw - 1), ny = std::min(std::max(by + oy, 0), ch - 1);
                (*m)(x, y) = (2.0f * coarse(bx, by) + coarse(nx, ny)) / 3.0f;
            }
    }

    // Stroke direction: at right angles to the dominant gradient.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float const a = 2.0f * m12(x, y) + 0.0f;
            float const b = m11(x, y) - m22(x, y);
            float const theta = float(0.5 * std::atan2(double(a), double(b)));
            out.dx(x, y) = float(std::sin(double(theta)));
            out.dy(x, y) = float(-std::cos(double(theta)));
        }
    return out;
}

// Smooth shading, a bright disc, a dark bar and noise; `flat` gives a
// referencePicture with almost no edges.
std::vector<float> referencePicture(int w, int h, unsigned seed, bool flat)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> noise(-3.0f, 3.0f);
    std::vector<float> img(std::size_t(w) * std::size_t(h) * 3, 255.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = img.data() + 3 * (std::size_t(y) * std::size_t(w) + std::size_t(x));
            float v = 60.0f + 100.0f * float(x) / float(std::max(1, w)) + 40.0f * float(y) / float(std::max(1, h));
            if (!flat) {
                if ((x - w / 3) * (x - w / 3) + (y - h / 2) * (y - h / 2) < (h / 3) * (h / 3))
                    v = 230.0f;
                if (x > 2 * w / 3 && x < 2 * w / 3 + 4)
                    v = 20.0f;
                v += noise(rng);
            }
            p[0] = v;
            p[1] = std::min(255.0f, v * 0.8f + 10.0f);
            p[2] = 255.0f - v;
        }
    return img;
}

bool sameBits(float a, float b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

TEST(OrientationReference, DirectionsAndMultipliersEqualTheSlowReference)
{
    struct Row
    {
        char const* what;
        int w, h, left, top, multiplier;
        bool flat;
        LineList lines;
    };
    Row const rows[] = {
        {"edges", 47, 31, 0, 0, 3, false, {}},
        {"rectangle inside a plane, with lines", 40, 36, 100, 50, 4, false,
         {{105.0f, 60.0f, 135.0f, 80.0f}, {90.0f, 85.0f, 160.0f, 70.5f}, {120.0f, 40.0f, 121.0f, 100.0f}}},
        {"no edges: the fallback constraints", 30, 22, 0, 0, 2, true, {}},
        {"no edges, a line", 33, 33, 0, 0, 2, true, {{3.0f, 30.0f, 29.0f, 2.0f}}},
        {"one row", 50, 1, 0, 0, 3, false, {}},
        {"one column", 1, 40, 0, 0, 3, false, {}},
        {"smaller than a coarse block", 2, 2, 0, 0, 5, false, {}},
        {"taps wider than the picture", 9, 7, 0, 0, 3, false, {{0.0f, 0.0f, 8.0f, 6.0f}}},
        // Taller than several strips of the gradient pass: edges and a line
        // across the rows where one strip ends and the next begins.
        {"tall, across strips", 23, 150, 0, 0, 3, false, {{2.0f, 20.0f, 20.0f, 140.0f}}},
    };
    unsigned seed = 7;
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<float> const img = referencePicture(r.w, r.h, seed++, r.flat);
        StdRand fastFallback(1), slowFallback(1);
        OrientationResult fast;
        ASSERT_TRUE(orientationStage(img.data(), r.w, r.h, r.left, r.top, &r.lines, r.multiplier, fastFallback,
                                     nullptr, 1.0, fast));
        SlowOrientation const slow =
            slowOrientation(img.data(), r.w, r.h, r.left, r.top, r.lines, r.multiplier, slowFallback);
        int wrong = 0;
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x) {
                std::size_t const i = std::size_t(y) * std::size_t(r.w) + std::size_t(x);
                bool const same = sameBits(fast.dx(i), slow.dx.v[i]) && sameBits(fast.dy(i), slow.dy.v[i]) &&
                                  fast.multiplier[i] == slow.multiplier[i];
                if (!same && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": (" << fast.dx(i) << ", " << fast.dy(i) << ") x"
                                  << int(fast.multiplier[i]) << ", reference (" << slow.dx.v[i] << ", "
                                  << slow.dy.v[i] << ") x" << int(slow.multiplier[i]);
            }
        EXPECT_EQ(wrong, 0);
    }
}

namespace {

// Pages of [p, p + bytes) that have no memory of their own yet.
std::size_t pagesNotResident(void const* p, std::size_t bytes)
{
    std::size_t const page = std::size_t(::sysconf(_SC_PAGESIZE));
    auto const start = reinterpret_cast<std::uintptr_t>(p) / page * page;
    std::size_t const length = reinterpret_cast<std::uintptr_t>(p) + bytes - start;
    std::vector<unsigned char> resident((length + page - 1) / page);
    if (::mincore(reinterpret_cast<void*>(start), length, resident.data()) != 0)
        return resident.size();
    std::size_t missing = 0;
    for (unsigned char r : resident)
        missing += (r & 1) ? 0 : 1;
    return missing;
}

} // namespace

// With the canvas lent to it, the stage gives the field it gives in planes
// of its own, bit for bit, whatever the canvas's first bytes held (the
// median's padded copy is left there), and hands the canvas back zero with
// every page resident, as the angle's plane.
TEST(OrientationReference, TheStageInTheCanvasGivesTheSameFieldAndLeavesItZero)
{
    struct Row
    {
        char const* what;
        int w, h, multiplier;
        bool flat;
        LineList lines;
    };
    Row const rows[] = {
        {"edges and lines", 47, 31, 3, false, {{5.0f, 6.0f, 40.0f, 25.0f}, {0.0f, 30.0f, 46.0f, 1.0f}}},
        {"no edges: the fallback constraints", 30, 22, 2, true, {}},
        {"one row", 50, 1, 3, false, {}},
        {"one column", 1, 40, 3, false, {}},
        {"one pixel", 1, 1, 3, false, {}},
        {"tall, across strips", 23, 150, 3, false, {{2.0f, 20.0f, 20.0f, 140.0f}}},
        // Planes of several huge pages, and a canvas whose free part
        // starts within a page.
        {"larger than the mapped sizes", 703, 521, 3, false, {{10.0f, 10.0f, 690.0f, 500.0f}}},
    };
    unsigned seed = 11;
    for (Row const& r : rows) {
        std::vector<float> const img = referencePicture(r.w, r.h, seed++, r.flat);
        StdRand ownFallback(1);
        OrientationResult own;
        ASSERT_TRUE(orientationStage(img.data(), r.w, r.h, 0, 0, &r.lines, r.multiplier, ownFallback, nullptr, 1.0,
                                     own));
        int const ownNext = ownFallback();
        std::size_t const n = std::size_t(r.w) * std::size_t(r.h);
        for (int workers : {1, 3, 8}) {
            SCOPED_TRACE(testing::Message() << r.what << ", " << workers << " workers");
            ScopedWorkerCount const count(workers);
            PlaneBuffer<float> canvas(orientationCanvasFloats(r.w, r.h));
            auto* const bytes = reinterpret_cast<unsigned char*>(canvas.data());
            std::mt19937 fill(seed);
            for (std::size_t i = 0; i < orientationOverwrittenBytes(r.w, r.h); ++i)
                bytes[i] = static_cast<unsigned char>(fill());
            StdRand fallback(1);
            OrientationResult lent;
            ASSERT_TRUE(orientationStage(img.data(), r.w, r.h, 0, 0, &r.lines, r.multiplier, fallback, nullptr, 1.0,
                                         lent, canvas.data()));
            EXPECT_EQ(fallback(), ownNext);
            // Before any read: a read maps the zero page.
            EXPECT_EQ(pagesNotResident(canvas.data(), canvas.size() * sizeof(float)), 0u);
            EXPECT_EQ(pagesNotResident(lent.theta.data(), n * sizeof(float)), 0u);
            std::size_t nonZero = 0;
            for (std::size_t i = 0; i < canvas.size() * sizeof(float); ++i)
                nonZero += bytes[i] != 0;
            EXPECT_EQ(nonZero, 0u);
            ASSERT_EQ(lent.theta.size(), n);
            EXPECT_EQ(std::memcmp(lent.theta.data(), own.theta.data(), n * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(lent.multiplier.data(), own.multiplier.data(), n), 0);
        }
    }
}
