#include "datastorage/ProgressData.h"
#include "effect/Multigrid.h"
#include "effect/detail/Orientation.h"
#include "effect/detail/Parallel.h"
#include "effect/detail/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using Nuvel::MatrixDynamic;
using namespace Nuvel::Effect;

namespace {

// Direct solve of the same discrete Laplace system by Gaussian elimination
// with partial pivoting (double precision).
MatrixDynamic<double> directSolve(MatrixDynamic<float> const& u, MatrixDynamic<unsigned char> const& mask)
{
    int const w = u.width, h = u.height;
    std::vector<int> index(std::size_t(w) * std::size_t(h), -1);
    int n = 0;
    for (int i = 0; i < w * h; ++i)
        if (mask[std::size_t(i)])
            index[std::size_t(i)] = n++;
    std::vector<std::vector<double>> a(std::size_t(n), std::vector<double>(std::size_t(n) + 1, 0.0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int const row = index[std::size_t(y * w + x)];
            if (row < 0)
                continue;
            int const nb[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (auto const& p : nb) {
                if (p[0] < 0 || p[1] < 0 || p[0] >= w || p[1] >= h)
                    continue;
                a[std::size_t(row)][std::size_t(row)] += 1.0;
                int const col = index[std::size_t(p[1] * w + p[0])];
                if (col >= 0)
                    a[std::size_t(row)][std::size_t(col)] -= 1.0;
                else
                    a[std::size_t(row)][std::size_t(n)] += u(p[0], p[1]);
            }
        }
    for (int c = 0; c < n; ++c) {
        int piv = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[std::size_t(r)][std::size_t(c)]) > std::fabs(a[std::size_t(piv)][std::size_t(c)]))
                piv = r;
        std::swap(a[std::size_t(c)], a[std::size_t(piv)]);
        for (int r = 0; r < n; ++r) {
            if (r == c)
                continue;
            double const f = a[std::size_t(r)][std::size_t(c)] / a[std::size_t(c)][std::size_t(c)];
            for (int k = c; k <= n; ++k)
                a[std::size_t(r)][std::size_t(k)] -= f * a[std::size_t(c)][std::size_t(k)];
        }
    }
    MatrixDynamic<double> out(w, h);
    for (int i = 0; i < w * h; ++i) {
        int const r = index[std::size_t(i)];
        out[std::size_t(i)] = r < 0 ? double(u[std::size_t(i)])
                                    : a[std::size_t(r)][std::size_t(n)] / a[std::size_t(r)][std::size_t(r)];
    }
    return out;
}

// A flat grey picture: no edges at all.
std::vector<float> flatImage(int w, int h, float v = 128.0f)
{
    std::vector<float> img(std::size_t(w) * std::size_t(h) * 3, v);
    return img;
}

// A grey picture with one bright block in the top right corner: its edges
// set the strength of the line constraints.
std::vector<float> blockImage(int w, int h)
{
    auto img = flatImage(w, h);
    for (int y = 0; y < 12; ++y)
        for (int x = w - 12; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3 + std::size_t(c)] = 250.0f;
    return img;
}

} // namespace

TEST(Orientation, GradientTaps)
{
    GradientTaps const t = gradientTaps();
    ASSERT_EQ(t.count, 5);
    float const g[5] = {0.8940859f, 0.5174766f, 0.0955850f, 0.0051370f, 0.0000748f};
    float const d[5] = {0.0f, -0.6928071f, -0.1737772f, -0.0081910f, -0.0000860f};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(t.g[k], g[k], 5e-7) << k;
        EXPECT_NEAR(t.d[k], d[k], 5e-7) << k;
    }
}

struct SolveCase { int w, h, fixedPercent; unsigned seed; };
class MultigridTest : public ::testing::TestWithParam<SolveCase> {};

// The solver's answer against a direct solve of the same system. With
// enough cycles it converges to the solution (float rounding aside); the
// standard four cycles per level leave an error of a few percent of the
// boundary values' range (-100..100), since the coarse-grid correction is
// not scaled for the coarser spacing.
TEST_P(MultigridTest, AgreesWithDirectSolve)
{
    SolveCase const c = GetParam();
    std::mt19937 g(c.seed);
    MatrixDynamic<float> u(c.w, c.h);
    MatrixDynamic<unsigned char> mask(c.w, c.h);
    mask.fill(1);
    for (std::size_t i = 0; i < u.size(); ++i)
        if (int(g() % 100) < c.fixedPercent) {
            mask[i] = 0;
            u[i] = float(int(g() % 201) - 100);
        }
    mask[0] = 0;
    u[0] = 50.0f;
    MatrixDynamic<double> const expected = directSolve(u, mask);
    struct Run { int cycles; double bound; };
    for (Run run : {Run{4, 8.0}, Run{80, 0.01}}) {
        MatrixDynamic<float> solved = u;
        FullMultiGridCycles(solved, mask, nullptr, run.cycles);
        double worst = 0.0;
        for (std::size_t i = 0; i < u.size(); ++i) {
            if (!mask[i]) {
                ASSERT_EQ(solved[i], u[i]) << "fixed cell " << i << " changed";
            }
            worst = std::max(worst, std::fabs(double(solved[i]) - expected[i]));
        }
        EXPECT_LT(worst, run.bound) << c.w << "x" << c.h << ", " << run.cycles << " cycles";
    }
    MatrixDynamic<float> standard = u, four = u;
    FullMultiGrid(standard, mask, nullptr);
    FullMultiGridCycles(four, mask, nullptr, 4);
    for (std::size_t i = 0; i < u.size(); ++i)
        ASSERT_EQ(standard[i], four[i]);
}

INSTANTIATE_TEST_SUITE_P(Grids, MultigridTest,
                         ::testing::Values(SolveCase{4, 4, 20, 1}, SolveCase{6, 5, 15, 2}, SolveCase{9, 9, 10, 3},
                                           SolveCase{20, 15, 8, 4}, SolveCase{31, 26, 5, 5},
                                           SolveCase{32, 28, 30, 6}));

struct WorkerSolveCase { int w, h, fixedPercent, cycles; unsigned seed; };
class MultigridWorkersTest : public ::testing::TestWithParam<WorkerSolveCase> {};

// The sweeps run block by block on several workers; the solution must be
// the one of the sweeps in reading order (one worker) to the bit. Grids of
// several blocks per side (blocks of 32 rows by 64 columns, sides not
// multiples of them), a grid too narrow for blocks, a tall one with three
// block columns and a wide one with four block rows.
TEST_P(MultigridWorkersTest, SameBytesForAnyWorkerCount)
{
    WorkerSolveCase const c = GetParam();
    std::mt19937 g(c.seed);
    MatrixDynamic<float> u(c.w, c.h);
    MatrixDynamic<unsigned char> mask(c.w, c.h);
    mask.fill(1);
    for (std::size_t i = 0; i < u.size(); ++i)
        if (int(g() % 1000) < c.fixedPercent) {
            mask[i] = 0;
            u[i] = float(int(g() % 2001) - 1000) / 7.0f;
        }
    MatrixDynamic<float> one = u;
    {
        ScopedWorkerCount const workers(1);
        FullMultiGridCycles(one, mask, nullptr, c.cycles);
    }
    double moved = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i)
        moved += std::fabs(double(one[i]) - double(u[i]));
    ASSERT_GT(moved, 0.0) << "the solve changed nothing";
    for (int n : {3, 8}) {
        MatrixDynamic<float> many = u;
        ScopedWorkerCount const workers(n);
        FullMultiGridCycles(many, mask, nullptr, c.cycles);
        ASSERT_EQ(many.size(), one.size());
        EXPECT_EQ(std::memcmp(many.data, one.data, one.size() * sizeof(float)), 0) << n << " workers";
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, MultigridWorkersTest,
                         ::testing::Values(WorkerSolveCase{200, 200, 5, 4, 11}, WorkerSolveCase{451, 263, 2, 4, 12},
                                           WorkerSolveCase{450, 260, 40, 1, 13},
                                           WorkerSolveCase{130, 700, 3, 2, 14},
                                           WorkerSolveCase{100, 400, 5, 1, 15},
                                           WorkerSolveCase{700, 97, 10, 2, 16}));

namespace {

// One Gauss-Seidel sweep in reading order, cell after cell: the neighbours'
// values are added to f in the order left, right, up, down.
void readingOrderSweep(MatrixDynamic<float>& u, MatrixDynamic<float> const& f,
                       MatrixDynamic<unsigned char> const& mask)
{
    int const w = u.width, h = u.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!mask(x, y))
                continue;
            float sum = f(x, y);
            int n = 0;
            if (x > 0) { sum += u(x - 1, y); ++n; }
            if (x + 1 < w) { sum += u(x + 1, y); ++n; }
            if (y > 0) { sum += u(x, y - 1); ++n; }
            if (y + 1 < h) { sum += u(x, y + 1); ++n; }
            if (n == 4)
                u(x, y) = sum * 0.25f;
            else if (n == 2)
                u(x, y) = sum * 0.5f;
            else if (n == 3)
                u(x, y) = sum / 3.0f;
            else if (n == 1)
                u(x, y) = sum;
        }
}

} // namespace

struct SweepCase { int w, h, fixedPercent; bool fixedBlock; unsigned seed; };
class GaussSeidelSweepTest : public ::testing::TestWithParam<SweepCase> {};

// The solver's sweep updates several rows side by side and, on larger
// grids, blocks of rows on several workers; its bytes must be those of the
// sweep cell after cell. Sides around the rows updated together (8) and the
// blocks (32 rows by 64 columns), single rows and columns, free grids,
// scattered fixed cells and a fixed rectangle.
TEST_P(GaussSeidelSweepTest, EqualsTheSweepInReadingOrder)
{
    SweepCase const c = GetParam();
    std::mt19937 g(c.seed);
    MatrixDynamic<float> u(c.w, c.h), f(c.w, c.h);
    MatrixDynamic<unsigned char> mask(c.w, c.h);
    mask.fill(1);
    for (std::size_t i = 0; i < u.size(); ++i) {
        u[i] = float(int(g() % 2001) - 1000) / 9.0f;
        f[i] = float(int(g() % 201) - 100) / 13.0f;
        if (int(g() % 100) < c.fixedPercent)
            mask[i] = 0;
    }
    if (c.fixedBlock)
        for (int y = c.h / 4; y < c.h / 2; ++y)
            for (int x = c.w / 3; x < c.w / 2 + 1; ++x)
                mask(x, y) = 0;
    MatrixDynamic<float> expected = u;
    for (int s = 0; s < 3; ++s)
        readingOrderSweep(expected, f, mask);
    for (int n : {1, 2, 8}) {
        ScopedWorkerCount const workers(n);
        MatrixDynamic<float> swept = u;
        for (int s = 0; s < 3; ++s)
            GaussSeidelSweep(swept, f, mask);
        ASSERT_EQ(std::memcmp(swept.data, expected.data, expected.size() * sizeof(float)), 0)
            << c.w << "x" << c.h << ", " << n << " workers";
        MatrixDynamic<float> together = u;
        GaussSeidelSweeps(together, &f, mask, 3);
        ASSERT_EQ(std::memcmp(together.data, expected.data, expected.size() * sizeof(float)), 0)
            << c.w << "x" << c.h << ", three sweeps in one call, " << n << " workers";
    }
    // A zero right-hand side given as none: the bytes of sweeps with a
    // field of zeros, which turn a free cell among negative zeros into a
    // positive zero. The upper half holds negative zeros, its first row and
    // even columns fixed.
    MatrixDynamic<float> zero(c.w, c.h), withZeros = u;
    MatrixDynamic<unsigned char> zeroMask = mask;
    for (int y = 0; y < (c.h + 1) / 2; ++y)
        for (int x = 0; x < c.w; ++x) {
            withZeros(x, y) = -0.0f;
            if (y == 0 || x % 2 == 0)
                zeroMask(x, y) = 0;
        }
    MatrixDynamic<float> expectedZero = withZeros;
    for (int s = 0; s < 4; ++s)
        readingOrderSweep(expectedZero, zero, zeroMask);
    for (int n : {1, 8}) {
        ScopedWorkerCount const workers(n);
        MatrixDynamic<float> swept = withZeros;
        GaussSeidelSweeps(swept, nullptr, zeroMask, 4);
        ASSERT_EQ(std::memcmp(swept.data, expectedZero.data, expectedZero.size() * sizeof(float)), 0)
            << c.w << "x" << c.h << ", zero right-hand side, " << n << " workers";
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, GaussSeidelSweepTest,
                         ::testing::Values(SweepCase{1, 1, 0, false, 1}, SweepCase{2, 1, 0, false, 2},
                                           SweepCase{1, 12, 0, false, 3}, SweepCase{3, 3, 0, false, 4},
                                           SweepCase{9, 10, 10, false, 5}, SweepCase{10, 9, 0, false, 6},
                                           SweepCase{17, 19, 5, true, 7}, SweepCase{65, 33, 30, false, 8},
                                           SweepCase{193, 97, 5, true, 9}, SweepCase{200, 70, 0, false, 10},
                                           SweepCase{451, 263, 2, true, 11}));

// The solver's bytes on a few grids (FNV-1a of the solution's floats),
// recorded from the solver whose sweeps, residuals and transfers went cell
// by cell: faster forms of them must keep every rounding. Scattered fixed
// cells, a fixed rectangle, odd and even sides.
TEST(Multigrid, SolutionsKeepTheirBytes)
{
    struct Case { int w, h, fixedPercent; bool fixedBlock; unsigned seed; std::uint64_t hash; };
    Case const cases[] = {{31, 26, 5, false, 1, 0x93b3811b1e6ddea1ull},
                          {200, 70, 3, true, 2, 0x955e7d2d8514bf42ull},
                          {451, 263, 8, true, 3, 0x492a345eb9cc41dcull},
                          {97, 130, 30, false, 4, 0xb3312e3791affe1cull}};
    for (Case const& c : cases) {
        std::mt19937 g(c.seed);
        MatrixDynamic<float> u(c.w, c.h);
        MatrixDynamic<unsigned char> mask(c.w, c.h);
        mask.fill(1);
        for (std::size_t i = 0; i < u.size(); ++i)
            if (int(g() % 100) < c.fixedPercent) {
                mask[i] = 0;
                u[i] = float(int(g() % 2001) - 1000) / 7.0f;
            }
        if (c.fixedBlock)
            for (int y = c.h / 4; y < c.h / 2; ++y)
                for (int x = c.w / 3; x < c.w / 2 + 1; ++x) {
                    mask(x, y) = 0;
                    u(x, y) = 25.0f;
                }
        // One worker: the sweeps go over the grid in one pass; more: each
        // sweep of a large grid is shared out.
        for (int workers : {1, 4}) {
            ScopedWorkerCount const count(workers);
            MatrixDynamic<float> solved = u;
            FullMultiGridCycles(solved, mask, nullptr, 4);
            std::uint64_t hash = 1469598103934665603ull;
            auto const* bytes = reinterpret_cast<unsigned char const*>(solved.data);
            for (std::size_t i = 0; i < solved.size() * sizeof(float); ++i) {
                hash ^= bytes[i];
                hash *= 1099511628211ull;
            }
            EXPECT_EQ(hash, c.hash) << c.w << "x" << c.h << ", " << workers << " workers";
        }
    }
}

// A solve on working fields made beforehand and zeroed on several workers
// gives the solve's own bytes: grids that do not coarsen, odd sides, and
// fields over the size that is mapped from the system. The fields hold
// other bytes before they are zeroed, as reused memory would.
TEST(Multigrid, WorkMadeBeforehandGivesTheSameSolution)
{
    struct Case { int w, h; };
    Case const cases[] = {{6, 6}, {7, 30}, {31, 26}, {451, 263}, {1100, 1000}};
    for (Case const& c : cases) {
        std::mt19937 g(unsigned(c.w * 7 + c.h));
        MatrixDynamic<float> start(c.w, c.h);
        MatrixDynamic<unsigned char> mask(c.w, c.h);
        mask.fill(1);
        for (std::size_t i = 0; i < start.size(); ++i)
            if (g() % 20 == 0) {
                mask[i] = 0;
                start[i] = float(int(g() % 2001) - 1000) / 7.0f;
            }
        MatrixDynamic<float> own = start;
        FullMultiGridCycles(own, mask, nullptr, 4);
        for (int workers : {1, 4}) {
            SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << ", " << workers << " workers");
            ScopedWorkerCount const count(workers);
            MultigridWork work(mask);
            std::vector<PageRange> const fields = work.fields();
            EXPECT_EQ(fields.empty(), c.w < 7); // a grid too small to coarsen needs no fields
            for (PageRange const& r : fields)
                std::memset(r.data, 0xff, r.bytes);
            PageChunks const zeroes(fields, true);
            parallelTasks(zeroes.count(), [&](int i) { zeroes.touch(i); });
            MatrixDynamic<float> u = start;
            FullMultiGridCycles(u, mask, nullptr, 4, &work);
            EXPECT_EQ(std::memcmp(u.data, own.data, u.size() * sizeof(float)), 0);
        }
    }
}

TEST(Orientation, ReduceAndExpandByThree)
{
    MatrixDynamic<float> fine(7, 4);
    MatrixDynamic<unsigned char> mask(7, 4);
    mask.fill(1);
    mask(0, 0) = 0; fine(0, 0) = 3.0f;
    mask(2, 1) = 0; fine(2, 1) = 5.0f;
    mask(6, 3) = 0; fine(6, 3) = -2.0f;
    MatrixDynamic<float> coarse;
    MatrixDynamic<unsigned char> cmask;
    ReduceByThree(fine, mask, coarse, cmask);
    ASSERT_EQ(coarse.width, 3);
    ASSERT_EQ(coarse.height, 2);
    EXPECT_EQ(cmask(0, 0), 0);
    EXPECT_FLOAT_EQ(coarse(0, 0), 4.0f);
    EXPECT_EQ(cmask(1, 0), 1);
    EXPECT_EQ(coarse(1, 0), 0.0f);
    EXPECT_EQ(cmask(2, 1), 0);
    EXPECT_FLOAT_EQ(coarse(2, 1), -2.0f);

    for (std::size_t i = 0; i < coarse.size(); ++i)
        coarse[i] = float(i + 1);
    ExpandByThree(coarse, mask, fine);
    EXPECT_FLOAT_EQ(fine(0, 0), 3.0f); // fixed cells keep their values
    EXPECT_FLOAT_EQ(fine(4, 1), coarse(1, 0)); // block centre
    EXPECT_FLOAT_EQ(fine(3, 1), (2.0f * coarse(1, 0) + coarse(0, 0)) / 3.0f);
    EXPECT_FLOAT_EQ(fine(5, 2), (2.0f * coarse(1, 0) + coarse(2, 1)) / 3.0f); // diagonal neighbour
    EXPECT_FLOAT_EQ(fine(6, 0), (2.0f * coarse(2, 0) + coarse(1, 0)) / 3.0f);
    EXPECT_FLOAT_EQ(fine(1, 0), coarse(0, 0)); // neighbour clamped at the edge
}

struct LineCase { float x1, y1, x2, y2; float dx, dy; };
class LineSteering : public ::testing::TestWithParam<LineCase> {};

// One drawn line steers the strokes around it along the line, whichever
// way it was drawn.
TEST_P(LineSteering, StrokesFollowTheLine)
{
    LineCase const c = GetParam();
    int const w = 120, h = 90, left = 30, top = 20;
    auto const img = blockImage(w, h);
    LineList lines{{c.x1 + left, c.y1 + top, c.x2 + left, c.y2 + top}};
    StdRand fallback(1);
    OrientationResult r;
    ASSERT_TRUE(orientationStage(img.data(), w, h, left, top, &lines, 3, fallback, nullptr, 1.0, r));
    // Along the line and in a band of 6 pixels beside it.
    float const len = std::hypot(c.x2 - c.x1, c.y2 - c.y1);
    int checked = 0;
    for (float t = 0.1f; t <= 0.9f; t += 0.05f)
        for (float off : {-6.0f, 0.0f, 6.0f}) {
            float const px = c.x1 + t * (c.x2 - c.x1) - off * (c.y2 - c.y1) / len;
            float const py = c.y1 + t * (c.y2 - c.y1) + off * (c.x2 - c.x1) / len;
            std::size_t const i = std::size_t(int(py)) * std::size_t(w) + std::size_t(int(px));
            // |cos| of the angle between field and line: no orientation sign.
            float const along = std::fabs(r.dx(i) * c.dx + r.dy(i) * c.dy);
            EXPECT_GT(along, 0.97f) << "t " << t << " offset " << off;
            ++checked;
        }
    EXPECT_GT(checked, 0);
    // Flat places away from the block get the multiplier.
    EXPECT_EQ(r.multiplier[std::size_t(60) * std::size_t(w) + 20], 3);
}

INSTANTIATE_TEST_SUITE_P(Directions, LineSteering,
                         ::testing::Values(LineCase{10, 45, 110, 45, 1, 0}, LineCase{110, 45, 10, 45, 1, 0},
                                           LineCase{60, 5, 60, 85, 0, 1}, LineCase{20, 10, 100, 80, 0.7526f, 0.6585f}));

TEST(Orientation, ExactDirectionsOnTheStamps)
{
    int const w = 40, h = 40;
    auto const img = blockImage(w, h);
    struct Case { LineT<float> line; float dx, dy; };
    for (Case c : {Case{{5, 20, 35, 20}, 1.0f, 0.0f}, Case{{20, 35, 20, 5}, 0.0f, -1.0f}}) {
        LineList lines{c.line};
        StdRand fallback(1);
        OrientationResult r;
        ASSERT_TRUE(orientationStage(img.data(), w, h, 0, 0, &lines, 1, fallback, nullptr, 1.0, r));
        std::size_t const i = 20 * std::size_t(w) + 20;
        EXPECT_NEAR(r.dx(i), c.dx, 1e-6);
        EXPECT_NEAR(r.dy(i), c.dy, 1e-6);
    }
}

TEST(Orientation, StrokesRunAlongEdges)
{
    // Left half dark, right half bright: a vertical edge at x = 30.
    int const w = 60, h = 50;
    std::vector<float> img(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                img[(std::size_t(y) * w + std::size_t(x)) * 3 + std::size_t(c)] = x < 30 ? 40.0f : 220.0f;
    StdRand fallback(1);
    OrientationResult r;
    ASSERT_TRUE(orientationStage(img.data(), w, h, 0, 0, nullptr, 4, fallback, nullptr, 1.0, r));
    for (int y = 5; y < h - 5; ++y)
        for (int x : {10, 29, 30, 50}) {
            std::size_t const i = std::size_t(y) * w + std::size_t(x);
            EXPECT_GT(std::fabs(r.dy(i)), 0.99f) << x << "," << y;
        }
    EXPECT_EQ(r.multiplier[10 * std::size_t(w) + 30], 1); // on the edge
    EXPECT_EQ(r.multiplier[10 * std::size_t(w) + 5], 4);  // flat
}

TEST(Orientation, WithoutEdgesTheFallbackGivesTheDiagonal)
{
    int const w = 30, h = 30;
    auto const img = flatImage(w, h);
    StdRand fallback(1);
    OrientationResult r;
    ASSERT_TRUE(orientationStage(img.data(), w, h, 0, 0, nullptr, 2, fallback, nullptr, 1.0, r));
    for (std::size_t i = 0; i < r.theta.size(); ++i) {
        ASSERT_NEAR(r.dx(i), -0.70710678f, 1e-4);
        ASSERT_NEAR(r.dy(i), -0.70710678f, 1e-4);
    }
}

// Without any edge the line constraints have no strength: the stamps fix a
// zero tensor, whose direction is (0, -1).
TEST(Orientation, LinesOnAPictureWithoutEdgesFixZeroTensors)
{
    int const w = 40, h = 40;
    auto const img = flatImage(w, h);
    LineList lines{{5, 20, 35, 20}};
    StdRand fallback(1);
    OrientationResult r;
    ASSERT_TRUE(orientationStage(img.data(), w, h, 0, 0, &lines, 1, fallback, nullptr, 1.0, r));
    std::size_t const i = 20 * std::size_t(w) + 20;
    EXPECT_NEAR(r.dx(i), 0.0f, 1e-6);
    EXPECT_NEAR(r.dy(i), -1.0f, 1e-6);
}

TEST(Orientation, HostileLinesNeitherHangNorStamp)
{
    int const w = 50, h = 40;
    auto const img = blockImage(w, h);
    float const inf = std::numeric_limits<float>::infinity();
    LineList lines{
        {std::nanf(""), 1, 2, 3}, {0, 0, inf, 5}, {5, 5, 5, 5},
        {-3.0e37f, 7, 3.0e37f, 7},          // would take 10^37 stamps
        {1.0e30f, 1.0e30f, 2.0e30f, 2.0e30f}, // far away
        {-1.0e6f, 20, 1.0e6f, 20},          // long, horizontal through the rectangle
    };
    StdRand fallback(1);
    OrientationResult r;
    ASSERT_TRUE(orientationStage(img.data(), w, h, 0, 0, &lines, 1, fallback, nullptr, 1.0, r));
    std::size_t const i = 20 * std::size_t(w) + 25;
    EXPECT_NEAR(std::fabs(r.dx(i)), 1.0f, 1e-5); // the huge line still steers
    for (std::size_t k = 0; k < r.theta.size(); ++k)
        ASSERT_TRUE(std::isfinite(r.dx(k)) && std::isfinite(r.dy(k)));
}

// A line far longer than the picture is cut to the part near it first: one
// whose slope is a small fraction of a pixel over its length (each sign of
// each component below 0.1) is cut the same as an exactly level one.
TEST(Orientation, HugeLinesNearlyLevelOrUprightStillSteer)
{
    int const w = 50, h = 40;
    auto const img = blockImage(w, h);
    struct Case {
        LineT<float> line;
        bool level; // else upright
    };
    Case const cases[] = {
        {{-1.0e6f, 20.0f, 1.0e6f, 20.05f}, true},  {{1.0e6f, 20.05f, -1.0e6f, 20.0f}, true},
        {{-1.0e6f, 20.05f, 1.0e6f, 20.0f}, true},  {{25.0f, -1.0e6f, 25.05f, 1.0e6f}, false},
        {{25.05f, 1.0e6f, 25.0f, -1.0e6f}, false}, {{25.05f, -1.0e6f, 25.0f, 1.0e6f}, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.line.x1 << "," << c.line.y1 << " " << c.line.x2 << "," << c.line.y2);
        LineList lines{c.line};
        StdRand fallback(1);
        OrientationResult r;
        ASSERT_TRUE(orientationStage(img.data(), w, h, 0, 0, &lines, 1, fallback, nullptr, 1.0, r));
        std::size_t const i = 20 * std::size_t(w) + 25;
        EXPECT_NEAR(std::fabs(c.level ? r.dx(i) : r.dy(i)), 1.0f, 1e-4);
    }
}

TEST(Multigrid, ProgressObjectCountsAndCancels)
{
    MatrixDynamic<float> u(30, 20);
    MatrixDynamic<unsigned char> mask(30, 20);
    mask.fill(1);
    mask(3, 4) = 0;
    u(3, 4) = 9.0f;
    mask(25, 15) = 0;
    u(25, 15) = -9.0f;
    MatrixDynamic<float> plain = u, counted = u, cancelled = u;
    FullMultiGrid(plain, mask, nullptr);
    Nuvel::DataStorage::ProgressData progress;
    FullMultiGrid(counted, mask, &progress);
    for (std::size_t i = 0; i < u.size(); ++i)
        ASSERT_EQ(plain[i], counted[i]);
    EXPECT_NEAR(progress.done(), 1.0, 1e-6);

    Nuvel::DataStorage::ProgressData stop;
    stop.setCanceled();
    FullMultiGrid(cancelled, mask, &stop);
    EXPECT_EQ(cancelled(3, 4), 9.0f);
    bool differs = false;
    for (std::size_t i = 0; i < u.size(); ++i)
        differs = differs || cancelled[i] != plain[i];
    EXPECT_TRUE(differs); // ended after the first sweep
}
