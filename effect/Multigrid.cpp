#include "effect/Multigrid.h"

#include "effect/detail/Parallel.h"
#include "effect/detail/ProgressAdapter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Effect {

namespace {

using Field = MatrixDynamic<float>;
using Mask = MatrixDynamic<unsigned char>;

bool coarsens(int w, int h)
{
    return w >= 7 && h >= 7;
}

// The right-hand side at cell x of a row: a zero right-hand side (the full
// multigrid's own cycles) is not read from memory. 0.0f + v is still added
// (it turns a negative zero into a positive one), so that every rounding
// is that of a field of zeros.
template <bool ZeroF>
inline float rhsAt(float const* fr, int x)
{
    if constexpr (ZeroF)
        return 0.0f;
    else
        return fr[x];
}

// f at cell x of `row` plus its neighbours in the grid (left and right in
// `row`, `up` and `down` null outside the grid), added in that order; `n`
// gets their number.
template <bool ZeroF>
inline float neighbourSum(float const* row, float const* up, float const* down, float const* fr, int x, int w,
                          int& n)
{
    float sum = rhsAt<ZeroF>(fr, x);
    n = 0;
    if (x > 0) { sum += row[x - 1]; ++n; }
    if (x + 1 < w) { sum += row[x + 1]; ++n; }
    if (up) { sum += up[x]; ++n; }
    if (down) { sum += down[x]; ++n; }
    return sum;
}

// Gauss-Seidel update of cell x of `row` from its neighbours.
template <bool ZeroF>
inline void relaxCell(float* row, float const* up, float const* down, float const* fr, unsigned char const* m,
                      int x, int w)
{
    if (!m[x])
        return;
    int n;
    float const sum = neighbourSum<ZeroF>(row, up, down, fr, x, w, n);
    if (n == 4)
        row[x] = sum * 0.25f;
    else if (n == 2)
        row[x] = sum * 0.5f;
    else if (n == 3)
        row[x] = sum / 3.0f;
    else if (n == 1)
        row[x] = sum;
    // n == 0: a single-cell grid has no equation to solve.
}

// Row y of the right-hand side, or null for a zero one.
inline float const* rhsRow(Field const* f, int y)
{
    return f ? f->row(y) : nullptr;
}

// `free` ? a : b without a branch (the mask's fixed cells lie anywhere).
inline float selectFree(unsigned char free, float a, float b)
{
    std::uint32_t const keep = 0u - std::uint32_t(free != 0);
    std::uint32_t ia, ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    std::uint32_t const bits = (ia & keep) | (ib & ~keep);
    float out;
    std::memcpy(&out, &bits, sizeof out);
    return out;
}

// Rows a sweep updates side by side (see RelaxRows).
int const kSkewedRows = 8;

// Gauss-Seidel update of the cells [x0, x1) of rows [y, y + R) with the
// result of updating them row by row; rows y - 1 and y + R lie in the grid.
// Each cell needs the new values of its left and upper neighbours: along a
// row that is a chain of dependent additions. So the R rows go side by side,
// each one cell behind the row above: in step t row r updates cell
// a - r (a = x0 + t), whose left neighbour (step t - 1 of the same row) and
// upper one (step t - 1 of the row above) are new and whose right and lower
// ones are still old, as in reading order. The rows' chains overlap in the
// processor instead of following one another. In a step the rows go from
// the last to the first, so that `left[r - 1]` still holds the upper
// neighbour of row r; the cells of the first and last columns of the grid
// take the general update.
template <int R, bool ZeroF>
void RelaxRows(Field& u, Field const* f, Mask const& mask, int x0, int x1, int y)
{
    int const w = u.width;
    float* c[R + 2];
    float const* fr[R];
    unsigned char const* m[R];
    for (int r = 0; r < R + 2; ++r)
        c[r] = u.row(y + r - 1);
    for (int r = 0; r < R; ++r) {
        fr[r] = rhsRow(f, y + r);
        m[r] = mask.row(y + r);
    }
    float left[R];
    for (int r = 0; r < R; ++r)
        left[r] = x0 > 0 ? c[r + 1][x0 - 1] : 0.0f;
    // Steps whose R cells all have four neighbours in the grid.
    int const a0 = std::max(x0, 1) + R - 1, a1 = std::min(x1, w - 1);
    auto generalStep = [&](int a) {
        for (int r = R - 1; r >= 0; --r) {
            int const x = a - r;
            if (x < x0 || x >= x1)
                continue;
            relaxCell<ZeroF>(c[r + 1], c[r], c[r + 2], fr[r], m[r], x, w);
            left[r] = c[r + 1][x];
        }
    };
    int a = x0;
    for (; a < std::min(a0, x1 + R - 1); ++a)
        generalStep(a);
    for (; a < a1; ++a) {
#pragma GCC unroll 8
        for (int r = R - 1; r >= 0; --r) {
            int const x = a - r;
            float* const row = c[r + 1];
            float const up = r > 0 ? left[r - 1] : c[0][x];
            float const sum = (((rhsAt<ZeroF>(fr[r], x) + left[r]) + row[x + 1]) + up) + c[r + 2][x];
            float const value = selectFree(m[r][x], sum * 0.25f, row[x]);
            row[x] = value;
            left[r] = value;
        }
    }
    for (; a < x1 + R - 1; ++a)
        generalStep(a);
}

// Gauss-Seidel update of the cells [x0, x1) of row y, cell after cell.
template <bool ZeroF>
void RelaxRow(Field& u, Field const* f, Mask const& mask, int x0, int x1, int y)
{
    int const w = u.width, h = u.height;
    float* row = u.row(y);
    float const* up = y > 0 ? u.row(y - 1) : nullptr;
    float const* down = y + 1 < h ? u.row(y + 1) : nullptr;
    float const* fr = rhsRow(f, y);
    unsigned char const* m = mask.row(y);
    for (int x = x0; x < x1; ++x)
        relaxCell<ZeroF>(row, up, down, fr, m, x, w);
}

// The rows of a sweep of the rows [y0, y1) in the order they are updated:
// the first row of the grid by itself, then groups of kSkewedRows rows side
// by side (RelaxRows) while the row below a group lies in the grid, then
// the rest row by row. `visit(y, rows)` gets each group or single row.
template <typename Visit>
void forEachSweepUnit(int h, int y0, int y1, Visit&& visit)
{
    int y = y0;
    if (y == 0 && y < y1)
        visit(y++, 1);
    for (; y + kSkewedRows <= std::min(y1, h - 1); y += kSkewedRows)
        visit(y, kSkewedRows);
    for (; y < y1; ++y)
        visit(y, 1);
}

template <bool ZeroF>
void RelaxUnit(Field& u, Field const* f, Mask const& mask, int x0, int x1, int y, int rows)
{
    if (rows == kSkewedRows)
        RelaxRows<kSkewedRows, ZeroF>(u, f, mask, x0, x1, y);
    else
        RelaxRow<ZeroF>(u, f, mask, x0, x1, y);
}

// Gauss-Seidel update of the cells [x0, x1) x [y0, y1) with the result of
// updating them row by row.
template <bool ZeroF>
void RelaxBlock(Field& u, Field const* f, Mask const& mask, int x0, int x1, int y0, int y1)
{
    forEachSweepUnit(u.height, y0, y1, [&](int y, int rows) { RelaxUnit<ZeroF>(u, f, mask, x0, x1, y, rows); });
}

// Blocks of the parallel sweep: rows of kRelaxRows cells cut into
// kRelaxColumns columns.
int const kRelaxRows = 32;
int const kRelaxColumns = 64;

// Whether a sweep of a w x h grid goes on the pool's workers.
bool sweepsOnThePool(int w, int h)
{
    int const bw = (w + kRelaxColumns - 1) / kRelaxColumns, bh = (h + kRelaxRows - 1) / kRelaxRows;
    return bw >= 3 && bh >= 3 && workerCount(bh, 1) > 1;
}

// One Gauss-Seidel sweep with the result of the sweep in reading order: a
// cell takes the new values of its left and upper neighbours and the old ones
// of its right and lower neighbours. The block rows are the pool's tasks,
// handed out top to bottom; each goes left to right, and its block c starts
// once the row above has ended its block c (new values above, and the old
// values of this row that the block above read are still untouched until
// then). One wake-up of the pool per sweep; a task waits only for a row
// claimed before it, which never waits for a later one.
template <bool ZeroF>
void RelaxOnThePool(Field& u, Field const* f, Mask const& mask)
{
    int const w = u.width, h = u.height;
    int const bw = (w + kRelaxColumns - 1) / kRelaxColumns, bh = (h + kRelaxRows - 1) / kRelaxRows;
    // Blocks ended in each block row.
    std::vector<std::atomic<int>> ended(static_cast<std::size_t>(bh));
    for (std::atomic<int>& e : ended)
        e.store(0, std::memory_order_relaxed);
    Nuvel::parallelFor(bh, [&](int by) {
        int const y0 = by * kRelaxRows, y1 = std::min(h, y0 + kRelaxRows);
        for (int bx = 0; bx < bw; ++bx) {
            if (by > 0) {
                std::atomic<int> const& above = ended[std::size_t(by - 1)];
                for (int spins = 0; above.load(std::memory_order_acquire) <= bx; ++spins)
                    if (spins >= 64)
                        std::this_thread::yield();
            }
            RelaxBlock<ZeroF>(u, f, mask, bx * kRelaxColumns, std::min(w, (bx + 1) * kRelaxColumns), y0, y1);
            ended[std::size_t(by)].store(bx + 1, std::memory_order_release);
        }
    });
}

void Relax(Field& u, Field const* f, Mask const& mask)
{
    if (!sweepsOnThePool(u.width, u.height)) {
        if (f)
            RelaxBlock<false>(u, f, mask, 0, u.width, 0, u.height);
        else
            RelaxBlock<true>(u, f, mask, 0, u.width, 0, u.height);
        return;
    }
    if (f)
        RelaxOnThePool<false>(u, f, mask);
    else
        RelaxOnThePool<true>(u, f, mask);
}

// Coarse cell free only when every fine cell of its window (fine cells 2 c
// to 2 c + 2 on each axis, within the grid) is free. Coarse rows in
// parallel: the windows' columns of each fine row are combined into the
// coarse row without branches.
Mask RestrictMask(Mask const& fine)
{
    int const w = fine.width, h = fine.height;
    int const cw = w / 2, ch = h / 2;
    Mask coarse;
    coarse.resizeForOverwrite(cw, ch);
    if (cw == 0 || ch == 0)
        return coarse;
    // Columns 2 c + 2 lie inside the grid for every c below `inner`.
    int const inner = std::min(cw, (w - 1) / 2);
    parallelBands(ch, [&](int first, int last) {
        for (int cy = first; cy < last; ++cy) {
            unsigned char* f = coarse.row(cy);
            std::fill(f, f + cw, 1);
            int const y1 = std::min(2 * cy + 2, h - 1);
            for (int y = 2 * cy; y <= y1; ++y) {
                unsigned char const* m = fine.row(y);
                for (int cx = 0; cx < inner; ++cx)
                    f[cx] &= (m[2 * cx] != 0) & (m[2 * cx + 1] != 0) & (m[2 * cx + 2] != 0);
                for (int cx = inner; cx < cw; ++cx)
                    f[cx] &= (m[2 * cx] != 0) & (m[2 * cx + 1] != 0) & (m[std::min(2 * cx + 2, w - 1)] != 0);
            }
        }
    });
    return coarse;
}

// Full-weighting factor (1-2-1 in each direction) of a fine cell.
inline float restrictWeight(int x, int y)
{
    return float((x & 1) ? 2 : 1) * float((y & 1) ? 2 : 1) / 16.0f;
}

inline float prolongWeight(int x, int y)
{
    return ((x & 1) ? 1.0f : 0.5f) * ((y & 1) ? 1.0f : 0.5f);
}

// Weighted average of `v` over the window of (cx, cy); onlyFixed limits it to
// the fixed fine cells.
float windowAverage(Field const& v, Mask const& mask, int cx, int cy, bool onlyFixed)
{
    if (!onlyFixed && 2 * cx + 2 < v.width && 2 * cy + 2 < v.height) {
        // A whole window: the same products and sums, in the same order;
        // the weights add up to exactly 1.
        float const* r0 = v.row(2 * cy) + 2 * cx;
        float const* r1 = v.row(2 * cy + 1) + 2 * cx;
        float const* r2 = v.row(2 * cy + 2) + 2 * cx;
        float sum = 0.0f;
        sum += 0.0625f * r0[0];
        sum += 0.125f * r0[1];
        sum += 0.0625f * r0[2];
        sum += 0.125f * r1[0];
        sum += 0.25f * r1[1];
        sum += 0.125f * r1[2];
        sum += 0.0625f * r2[0];
        sum += 0.125f * r2[1];
        sum += 0.0625f * r2[2];
        return sum;
    }
    int const x1 = std::min(2 * cx + 2, v.width - 1), y1 = std::min(2 * cy + 2, v.height - 1);
    float sum = 0.0f, weights = 0.0f;
    for (int y = 2 * cy; y <= y1; ++y)
        for (int x = 2 * cx; x <= x1; ++x) {
            if (onlyFixed && mask(x, y))
                continue;
            float const wgt = restrictWeight(x, y);
            sum += wgt * v(x, y);
            weights += wgt;
        }
    return weights > 0.0f ? sum / weights : 0.0f;
}

// Adds the coarse values with the prolongation weights into the fine cells of
// each window (only free fine cells when freeOnly). Fine rows in parallel; a
// cell receives its windows' values in the order of the coarse cells (row
// by row), as one pass over the coarse grid would add them: an even column
// 2 k the value of window k - 1, then of window k; an odd column 2 k + 1 that
// of window k.
void Prolongate(Field& u, Field const& coarse, Mask const& mask, bool freeOnly)
{
    int const w = u.width, cw = coarse.width;
    parallelBands(u.height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            // Coarse rows whose windows (fine rows 2 cy to 2 cy + 2) hold y.
            int const cyFirst = std::max(0, (y - 1) / 2), cyLast = std::min(y / 2, coarse.height - 1);
            float* out = u.row(y);
            unsigned char const* m = mask.row(y);
            float const even = prolongWeight(0, y), odd = prolongWeight(1, y);
            for (int cy = cyFirst; cy <= cyLast; ++cy) {
                float const* cr = coarse.row(cy);
                auto cell = [&](int x) {
                    if (freeOnly && !m[x])
                        return;
                    int const k = x / 2;
                    if (x & 1) {
                        if (k < cw)
                            out[x] += odd * cr[k];
                        return;
                    }
                    if (k >= 1 && k <= cw)
                        out[x] += even * cr[k - 1];
                    if (k < cw)
                        out[x] += even * cr[k];
                };
                // Columns 2 k and 2 k + 1 with both windows of an even column
                // in the grid: k from 1 to `inner` - 1.
                int const inner = std::max(1, std::min(cw, (w - 2) / 2 + 1));
                cell(0);
                if (w > 1)
                    cell(1);
                if (freeOnly) {
                    for (int k = 1; k < inner; ++k) {
                        float const e = (out[2 * k] + even * cr[k - 1]) + even * cr[k];
                        float const o = out[2 * k + 1] + odd * cr[k];
                        out[2 * k] = m[2 * k] ? e : out[2 * k];
                        out[2 * k + 1] = m[2 * k + 1] ? o : out[2 * k + 1];
                    }
                } else {
                    for (int k = 1; k < inner; ++k) {
                        out[2 * k] = (out[2 * k] + even * cr[k - 1]) + even * cr[k];
                        out[2 * k + 1] += odd * cr[k];
                    }
                }
                for (int x = std::max(2, 2 * inner); x < w; ++x)
                    cell(x);
            }
        }
    });
}

struct Scope
{
    explicit Scope(Progress* p) : p(p)
    {
        if (p)
            p->startIsolation();
    }
    ~Scope()
    {
        if (p)
            p->endIsolation();
    }
    void weight(double w, int estimate)
    {
        if (p) {
            p->setComplexity(w);
            p->setEstimate(estimate);
        }
    }
    void step()
    {
        if (p)
            p->addStep(1);
    }
    Progress* p;
};

// The residual of the cells 1 to x1 - 1 of a row with both neighbour rows:
// fixed cells get +0 through a mask of their bits, so that the loop runs in
// vector lanes (the rows do not overlap).
template <bool ZeroF>
void ResidualInner(float* __restrict out, float const* __restrict row, float const* __restrict up,
                   float const* __restrict down, float const* __restrict fr, unsigned char const* __restrict m,
                   int x1)
{
    for (int x = 1; x < x1; ++x) {
        float const sum = (((rhsAt<ZeroF>(fr, x) + row[x - 1]) + row[x + 1]) + up[x]) + down[x];
        float const value = sum - 4.0f * row[x];
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        bits &= 0u - std::uint32_t(m[x] != 0);
        std::memcpy(&out[x], &bits, sizeof bits);
    }
}

// Row y of the residual f + sum of the neighbours - n u of every free cell,
// 0 at the fixed cells.
template <bool ZeroF>
void ResidualRow(Field const& u, Field const* f, Mask const& mask, Field& r, int y)
{
    int const w = u.width, h = u.height;
    float const* row = u.row(y);
    float const* up = y > 0 ? u.row(y - 1) : nullptr;
    float const* down = y + 1 < h ? u.row(y + 1) : nullptr;
    float const* fr = rhsRow(f, y);
    unsigned char const* m = mask.row(y);
    float* out = r.row(y);
    auto general = [&](int x) {
        if (!m[x]) {
            out[x] = 0.0f;
            return;
        }
        int n;
        float const sum = neighbourSum<ZeroF>(row, up, down, fr, x, w, n);
        out[x] = sum - float(n) * row[x];
    };
    if (!up || !down || w < 3) {
        for (int x = 0; x < w; ++x)
            general(x);
        return;
    }
    general(0);
    ResidualInner<ZeroF>(out, row, up, down, fr, m, w - 1);
    general(w - 1);
}

// `sweeps` Gauss-Seidel sweeps of the whole grid one after the other, then
// (when `r` is given) the residual of the result, in one pass over the
// rows on this thread. The sweeps are fields of a few rows each apart: in
// step t sweep s updates the t - s th group of rows of forEachSweepUnit,
// the earlier sweeps first, and the residual follows the last sweep as one
// more. Sweep s + 1 reaches a group once sweep s has updated the group
// below it, and sweep s has read the group's rows before sweep s + 1
// changes them, so that every cell gets the values it gets when each
// sweep goes over the whole grid before the next begins. The rows in play
// stay in the cache instead of each sweep reading the grid from memory.
template <bool ZeroF>
void SweepsInOnePass(Field& u, Field const* f, Mask const& mask, int sweeps, Field* r)
{
    int const w = u.width, h = u.height;
    struct Unit
    {
        int y, rows;
    };
    std::vector<Unit> units;
    forEachSweepUnit(h, 0, h, [&](int y, int rows) { units.push_back({y, rows}); });
    int const count = int(units.size());
    int const passes = sweeps + (r ? 1 : 0);
    for (int t = 0; t < count + passes - 1; ++t)
        for (int s = 0; s < passes; ++s) {
            int const i = t - s;
            if (i < 0 || i >= count)
                continue;
            Unit const unit = units[std::size_t(i)];
            if (s < sweeps) {
                RelaxUnit<ZeroF>(u, f, mask, 0, w, unit.y, unit.rows);
                continue;
            }
            for (int y = unit.y; y < unit.y + unit.rows; ++y)
                ResidualRow<ZeroF>(u, f, mask, *r, y);
        }
}

// `sweeps` sweeps of u (Relax), then the residual of the result into r when
// it is given. A zero right-hand side is given as null.
void SweepsAndResidual(Field& u, Field const* f, Mask const& mask, int sweeps, Field* r)
{
    if (!sweepsOnThePool(u.width, u.height)) {
        if (f)
            SweepsInOnePass<false>(u, f, mask, sweeps, r);
        else
            SweepsInOnePass<true>(u, f, mask, sweeps, r);
        return;
    }
    for (int i = 0; i < sweeps; ++i)
        Relax(u, f, mask);
    if (!r)
        return;
    parallelBands(u.height, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            if (f)
                ResidualRow<false>(u, f, mask, *r, y);
            else
                ResidualRow<true>(u, f, mask, *r, y);
        }
    });
}

// The grids of one solve, finest first: each level's mask (level 0 is the
// caller's) and the scratch fields its V-cycles reuse, made once per solve
// instead of once per cycle.
struct Levels
{
    struct Level
    {
        Mask mask;
        Field residual;   // of this level's cycle
        Field rhs;        // the restricted residual from the level above
        Field correction; // this level's solution of it
        Field start;      // the full multigrid's first guess (below level 0)
    };

    explicit Levels(Mask const& finest) : top(finest)
    {
        levels.emplace_back();
        for (;;) {
            Mask const& m = mask(levels.size() - 1);
            if (!coarsens(m.width, m.height))
                break;
            Mask coarser = RestrictMask(m);
            levels.emplace_back();
            levels.back().mask = std::move(coarser);
        }
    }
    Mask const& mask(std::size_t l) const { return l == 0 ? top : levels[l].mask; }

    // Gives every level's fields their sizes, leaving them unset (the
    // caller zeroes them, see fields()). The full multigrid's own cycles
    // solve for a zero right-hand side, which is not held in memory.
    void size()
    {
        for (std::size_t l = 0; l < levels.size(); ++l) {
            Mask const& m = mask(l);
            Level& v = levels[l];
            if (coarsens(m.width, m.height))
                v.residual.resizeForOverwrite(m.width, m.height);
            if (l > 0) {
                v.rhs.resizeForOverwrite(m.width, m.height);
                v.correction.resizeForOverwrite(m.width, m.height);
                v.start.resizeForOverwrite(m.width, m.height);
            }
        }
    }
    // The memory of every field made by size().
    std::vector<PageRange> fields()
    {
        std::vector<PageRange> out;
        for (Level& v : levels)
            for (Field* f : {&v.residual, &v.rhs, &v.correction, &v.start})
                if (f->size() > 0)
                    out.push_back({f->data, f->size() * sizeof(float)});
        return out;
    }

    Mask const& top;
    std::vector<Level> levels;
};

// Sets v to a zero field of w x h (a quarter of the level above: a fill on
// this thread costs less than handing it out).
void ZeroField(Field& v, int w, int h)
{
    v.resizeForOverwrite(w, h);
    std::fill(v.data, v.data + v.size(), 0.0f);
}

// One V-cycle on level l; a null f is a zero right-hand side.
void VCycle(Levels& levels, std::size_t l, Field& u, Field const* f, Progress* progress)
{
    Scope scope(progress);
    Mask const& mask = levels.mask(l);
    int const w = u.width, h = u.height;
    bool const coarse = coarsens(w, h);
    double const share = coarse ? 0.3 : 0.0;

    // The pre-smoothing sweep and the residual of its result.
    scope.weight((1.0 - share) / 4.0, 1);
    Field* r = coarse ? &levels.levels[l].residual : nullptr;
    if (r)
        r->resizeForOverwrite(w, h);
    SweepsAndResidual(u, f, mask, 1, r);
    if (isCancelled(progress))
        return;
    scope.step();

    if (coarse) {
        Mask const& cmask = levels.mask(l + 1);
        Field& cf = levels.levels[l + 1].rhs;
        cf.resizeForOverwrite(cmask.width, cmask.height);
        parallelBands(cf.height, [&](int first, int last) {
            for (int cy = first; cy < last; ++cy)
                for (int cx = 0; cx < cf.width; ++cx)
                    cf(cx, cy) = cmask(cx, cy) ? windowAverage(*r, mask, cx, cy, false) : 0.0f;
        });
        Field& e = levels.levels[l + 1].correction;
        ZeroField(e, cmask.width, cmask.height);
        if (progress)
            progress->setComplexity(share);
        VCycle(levels, l + 1, e, &cf, progress);
        if (isCancelled(progress))
            return;
        Prolongate(u, e, mask, false);
    }

    // The three post-smoothing sweeps.
    scope.weight(3.0 * (1.0 - share) / 4.0, 3);
    SweepsAndResidual(u, f, mask, 3, nullptr);
    if (isCancelled(progress))
        return;
    for (int i = 0; i < 3; ++i)
        scope.step();
}

void FullMultiGridLevel(Levels& levels, std::size_t l, Field& u, Progress* progress, int cycles)
{
    Mask const& mask = levels.mask(l);
    int const w = u.width, h = u.height;
    Scope scope(progress);
    bool const coarse = coarsens(w, h);
    double const share = coarse ? 0.3 : 0.0;

    if (coarse) {
        Mask const& cmask = levels.mask(l + 1);
        Field& cu = levels.levels[l + 1].start;
        parallelBands(cu.height, [&](int first, int last) {
            for (int cy = first; cy < last; ++cy)
                for (int cx = 0; cx < cu.width; ++cx)
                    cu(cx, cy) = windowAverage(u, mask, cx, cy, !cmask(cx, cy));
        });
        if (progress)
            progress->setComplexity(share);
        FullMultiGridLevel(levels, l + 1, cu, progress, cycles);
        if (isCancelled(progress))
            return;
        parallelBands(h, [&](int first, int last) {
            for (int y = first; y < last; ++y)
                for (int x = 0; x < w; ++x)
                    if (mask(x, y))
                        u(x, y) = 0.0f;
        });
        Prolongate(u, cu, mask, true);
    }
    for (int i = 0; i < cycles; ++i) {
        if (progress)
            progress->setComplexity((1.0 - share) / double(cycles));
        VCycle(levels, l, u, nullptr, progress);
        if (isCancelled(progress))
            return;
    }
}

} // namespace

struct MultigridWork::Impl
{
    explicit Impl(Mask const& mask) : levels(mask) { levels.size(); }
    Levels levels;
};

void GaussSeidelSweep(Field& u, Field const& f, Mask const& mask)
{
    Relax(u, &f, mask);
}

void GaussSeidelSweeps(Field& u, Field const* f, Mask const& mask, int sweeps)
{
    SweepsAndResidual(u, f, mask, sweeps, nullptr);
}

void FullMultiGrid(Field& u, Mask const& mask, DataStorage::ProgressData* progress)
{
    if (!progress) {
        FullMultiGridCycles(u, mask, nullptr, 4);
        return;
    }
    ProgressAdapter adapter(progress);
    FullMultiGridCycles(u, mask, &adapter, 4);
}

void FullMultiGridCycles(Field& u, Mask const& mask, Progress* progress, int cycles, MultigridWork* work)
{
    if (u.width != mask.width || u.height != mask.height)
        u.resize(mask.width, mask.height);
    if (u.width == 0 || u.height == 0)
        return;
    if (work) {
        FullMultiGridLevel(work->m_impl->levels, 0, u, progress, cycles);
        return;
    }
    Levels levels(mask);
    levels.size();
    for (PageRange const& r : levels.fields())
        std::memset(r.data, 0, r.bytes);
    FullMultiGridLevel(levels, 0, u, progress, cycles);
}

MultigridWork::MultigridWork(MatrixDynamic<unsigned char> const& mask) : m_impl(std::make_unique<Impl>(mask)) {}

MultigridWork::~MultigridWork() = default;

std::vector<PageRange> MultigridWork::fields() const
{
    return m_impl->levels.fields();
}

} // namespace Effect
} // namespace Nuvel
