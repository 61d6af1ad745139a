#include "effect/detail/Orientation.h"

#include "effect/Multigrid.h"
#include "effect/detail/Parallel.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/Random.h"
#include "base/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace Nuvel {
namespace Effect {

GradientTaps gradientTaps()
{
    GradientTaps t;
    auto e = [](double a) { return std::exp(-a * a / 1.445); };
    for (int k = 0; k <= 12; ++k) {
        double const g = (e(k) + e(k - 0.5) + e(k + 0.5)) / 3.0;
        if (g < 1e-5)
            break;
        t.g[k] = float(g);
        t.d[k] = float(-k * e(k) / 0.7225);
        t.count = k + 1;
    }
    return t;
}

void ReduceByThree(MatrixBase<float> const& fine, MatrixBase<unsigned char> const& mask,
    MatrixDynamic<float>& coarse, MatrixDynamic<unsigned char>& coarseMask)
{
    int const w = fine.width, h = fine.height;
    int const cw = (w + 2) / 3, ch = (h + 2) / 3;
    // Every cell is written below, on all cores.
    coarse.resizeForOverwrite(cw, ch);
    coarseMask.resizeForOverwrite(cw, ch);
    parallelBands(ch, [&](int firstRow, int lastRow) {
        for (int cy = firstRow; cy < lastRow; ++cy)
            for (int cx = 0; cx < cw; ++cx) {
                float sum = 0.0f;
                int fixed = 0;
                int const x1 = std::min(3 * cx + 2, w - 1), y1 = std::min(3 * cy + 2, h - 1);
                for (int y = 3 * cy; y <= y1; ++y)
                    for (int x = 3 * cx; x <= x1; ++x)
                        if (!mask(x, y)) {
                            sum += fine(x, y);
                            ++fixed;
                        }
                coarseMask(cx, cy) = fixed ? 0 : 1;
                coarse(cx, cy) = fixed ? sum / float(fixed) : 0.0f;
            }
    });
}

void ExpandByThree(
    MatrixDynamic<float> const& coarse, MatrixBase<unsigned char> const& mask, MatrixBase<float>& fine)
{
    int const w = fine.width, h = fine.height;
    int const cw = coarse.width, ch = coarse.height;
    parallelBands(h, [&](int firstRow, int lastRow) {
        for (int y = firstRow; y < lastRow; ++y) {
            int const cy = y / 3, oy = y % 3 - 1;
            int const ny = std::min(std::max(cy + oy, 0), ch - 1);
            for (int x = 0; x < w; ++x) {
                if (!mask(x, y))
                    continue;
                int const cx = x / 3, ox = x % 3 - 1;
                if (ox == 0 && oy == 0) {
                    fine(x, y) = coarse(cx, cy);
                    continue;
                }
                int const nx = std::min(std::max(cx + ox, 0), cw - 1);
                fine(x, y) = (2.0f * coarse(cx, cy) + coarse(nx, ny)) / 3.0f;
            }
        }
    });
}

namespace {

// Rows a strip of the gradient pass paints (its scratch holds about five
// times as many rows of floats).
int const kStripRows = 32;

// Stamps one line's tensor into 5 x 5 windows along it.
void stampLine(LineT<float> const& line, int w, int h, int left, int top, float maxT,
               MatrixBase<float>& m11, MatrixBase<float>& m12, MatrixBase<float>& m22,
               MatrixBase<unsigned char>& mask)
{
    float x1 = line.x1, y1 = line.y1, x2 = line.x2, y2 = line.y2;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    if (x1 == x2 && y1 == y2)
        return;
    float const dxl = x2 - x1, dyl = y2 - y1;
    float const len = std::sqrt(dxl * dxl + dyl * dyl);
    if (!(len > 0.0f) || !std::isfinite(len))
        return;
    float const ux = dxl / len, uy = dyl / len;
    float const t11 = uy * uy * maxT, t12 = -ux * uy * maxT, t22 = ux * ux * maxT;

    // Stamp count: one per 4 pixels. A line far longer than the rectangle
    // could ever need (a huge coordinate from an outlines file) is cut to
    // the part near the rectangle first, so it cannot stall the render.
    double const limit = 8.0 * (double(w) + double(h) + 16.0);
    double const nD = double(len) * 0.25 + 1.0;
    if (nD > limit) {
        double const rx0 = left - 3.0, ry0 = top - 3.0, rx1 = left + w + 3.0, ry1 = top + h + 3.0;
        double t0 = 0.0, t1 = 1.0;
        double const p[4] = {-double(dxl), double(dxl), -double(dyl), double(dyl)};
        double const q[4] = {x1 - rx0, rx1 - x1, y1 - ry0, ry1 - y1};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0.0) {
                if (q[i] < 0.0)
                    return;
                continue;
            }
            double const r = q[i] / p[i];
            if (p[i] < 0.0)
                t0 = std::max(t0, r);
            else
                t1 = std::min(t1, r);
        }
        if (t0 > t1)
            return;
        LineT<float> const cut(float(x1 + t0 * dxl), float(y1 + t0 * dyl), float(x1 + t1 * dxl),
                                       float(y1 + t1 * dyl));
        float const cl = std::sqrt((cut.x2 - cut.x1) * (cut.x2 - cut.x1) + (cut.y2 - cut.y1) * (cut.y2 - cut.y1));
        if (!(double(cl) * 0.25 + 1.0 <= limit))
            return;
        x1 = cut.x1; y1 = cut.y1; x2 = cut.x2; y2 = cut.y2;
        if (x1 == x2 && y1 == y2)
            return;
    }
    float const sdx = x2 - x1, sdy = y2 - y1;
    float const slen = std::sqrt(sdx * sdx + sdy * sdy);
    int const n = int(slen * 0.25f + 1.0f);
    float const stepX = sdx / float(n), stepY = sdy / float(n);
    float qx = x1, qy = y1;
    for (int i = 0; i < n; ++i, qx += stepX, qy += stepY) {
        // trunc toward zero, as the stamp grid is defined
        float const tx = std::trunc(qx), ty = std::trunc(qy);
        if (!(tx - float(left) >= 0.0f && tx - float(left) < float(w) && ty - float(top) >= 0.0f &&
              ty - float(top) < float(h)))
            continue;
        int const ix = int(tx) - left, iy = int(ty) - top;
        for (int y = std::max(iy - 2, 0); y <= std::min(iy + 2, h - 1); ++y)
            for (int x = std::max(ix - 2, 0); x <= std::min(ix + 2, w - 1); ++x) {
                m11(x, y) = t11;
                m12(x, y) = t12;
                m22(x, y) = t22;
                mask(x, y) = 0;
            }
    }
}

} // namespace

bool orientationStage(float const* working, int w, int h, int left, int top, LineList const* lines,
                      int multiplier, StdRand& fallback, Progress* progress, double weight,
                      OrientationResult& out, float* canvas)
{
    ProgressScope stage(progress, weight, 0);
    std::size_t const n = std::size_t(w) * std::size_t(h);
    GradientTaps const taps = gradientTaps();
    int const K = taps.count - 1;
    std::atomic<bool> cancelled{false};

    // The caller may have given the two planes their pages already.
    if (out.multiplier.size() != n)
        out.multiplier.allocate(n);
    // The tensors (0 where no edge is) and the mask (1: free) are set row
    // by row by the bands of the gradient pass below, on all cores: in the
    // canvas when there is one (one after the other from its start), else
    // in planes of their own.
    MatrixDynamic<float> own11, own12, own22;
    MatrixDynamic<unsigned char> ownMask;
    MatrixRef<float> m11, m12, m22;
    MatrixRef<unsigned char> mask;
    if (canvas) {
        m11 = MatrixRef<float>(canvas, w, h);
        m12 = MatrixRef<float>(canvas + n, w, h);
        m22 = MatrixRef<float>(canvas + 2 * n, w, h);
        mask = MatrixRef<unsigned char>(reinterpret_cast<unsigned char*>(canvas + 3 * n), w, h);
    } else {
        own11.resizeForOverwrite(w, h);
        own12.resizeForOverwrite(w, h);
        own22.resizeForOverwrite(w, h);
        ownMask.resizeForOverwrite(w, h);
        m11 = MatrixRef<float>(own11.data, w, h);
        m12 = MatrixRef<float>(own12.data, w, h);
        m22 = MatrixRef<float>(own22.data, w, h);
        mask = MatrixRef<unsigned char>(ownMask.data, w, h);
    }
    long long edges = 0;
    float maxT = 0.0f;
    {
        // Luminance, its smoothing along each axis, the derivatives, the
        // flat-place multiplier and the edge constraints, strip by strip:
        // a strip computes the luminance and the smoothed rows its taps and
        // its 3 x 3 tensor windows reach, so that no whole-image plane of
        // them is held (a worker's scratch is about 160 rows).
        ProgressScope grad(progress, 0.1, h);
        std::mutex merge;
        std::int8_t const flat = std::int8_t(multiplier);
        parallelBands(h, [&](int first, int last) {
            std::size_t const rows0 = std::size_t(first) * std::size_t(w);
            std::size_t const rows1 = std::size_t(last) * std::size_t(w);
            std::fill(m11.data + rows0, m11.data + rows1, 0.0f);
            std::fill(m12.data + rows0, m12.data + rows1, 0.0f);
            std::fill(m22.data + rows0, m22.data + rows1, 0.0f);
            std::fill(mask.data + rows0, mask.data + rows1, std::uint8_t(1));
            std::vector<float> Y, A(std::size_t(w + 2 * K), 0.0f), PY(std::size_t(w + 2 * K), 0.0f), B, GX, GY;
            long long bandEdges = 0;
            float bandMax = 0.0f;
            for (int s0 = first; s0 < last; s0 += kStripRows) {
                int const s1 = std::min(last, s0 + kStripRows);
                // Rows [g0, g1) of the gradients, [b0, b1) of the vertical
                // smoothing, [y0, y1) of the luminance.
                int const g0 = std::max(s0 - 1, 0), g1 = std::min(s1 + 1, h);
                int const b0 = std::max(g0 - K, 0), b1 = std::min(g1 + K, h);
                int const y0 = std::max(b0 - K, 0), y1 = std::min(b1 + K, h);
                Y.resize(std::size_t(y1 - y0) * std::size_t(w));
                B.resize(std::size_t(b1 - b0) * std::size_t(w));
                GX.resize(std::size_t(g1 - g0) * std::size_t(w));
                GY.resize(GX.size());
                auto yRow = [&](int y) { return Y.data() + std::size_t(y - y0) * std::size_t(w); };
                auto bRow = [&](int y) { return B.data() + std::size_t(y - b0) * std::size_t(w); };
                for (int y = y0; y < y1; ++y) {
                    float const* p = working + std::size_t(y) * std::size_t(w) * 3;
                    float* yr = yRow(y);
                    for (int x = 0; x < w; ++x, p += 3)
                        yr[x] = 0.587f * p[1] + 0.299f * p[0] + 0.114f * p[2];
                }
                // Each tap is added to a whole row at a time, so the loops
                // run in vector lanes; every value still gets its terms in
                // the order of the taps. The rows along x are read through
                // copies with K replicated values at either end.
                for (int y = b0; y < b1; ++y) {
                    float const* yr = yRow(y);
                    float* br = bRow(y);
                    for (int x = 0; x < w; ++x)
                        br[x] = taps.g[0] * yr[x];
                    for (int k = 1; k <= K; ++k) {
                        float const* plus = yRow(std::min(y + k, h - 1));
                        float const* minus = yRow(std::max(y - k, 0));
                        float const gk = taps.g[k];
                        for (int x = 0; x < w; ++x)
                            br[x] += gk * (plus[x] + minus[x]);
                    }
                }
                auto padRow = [&](float const* row, float* padded) {
                    for (int i = 0; i < K; ++i) {
                        padded[i] = row[0];
                        padded[std::size_t(K + w + i)] = row[w - 1];
                    }
                    std::copy(row, row + w, padded + K);
                };
                for (int y = g0; y < g1; ++y) {
                    float const* yr = yRow(y);
                    padRow(yr, PY.data());
                    float const* py = PY.data() + K;
                    float* a = A.data() + K;
                    for (int x = 0; x < w; ++x)
                        a[x] = taps.g[0] * yr[x];
                    for (int k = 1; k <= K; ++k) {
                        float const gk = taps.g[k];
                        for (int x = 0; x < w; ++x)
                            a[x] += gk * (py[x + k] + py[x - k]);
                    }
                    for (int i = 0; i < K; ++i) {
                        A[std::size_t(i)] = a[0];
                        A[std::size_t(K + w + i)] = a[w - 1];
                    }
                    float* gxr = GX.data() + std::size_t(y - g0) * std::size_t(w);
                    float* gyr = GY.data() + std::size_t(y - g0) * std::size_t(w);
                    std::fill(gxr, gxr + w, 0.0f);
                    std::fill(gyr, gyr + w, 0.0f);
                    for (int k = 1; k <= K; ++k) {
                        float const dk = taps.d[k];
                        float const* above = bRow(std::max(y - k, 0));
                        float const* below = bRow(std::min(y + k, h - 1));
                        for (int x = 0; x < w; ++x) {
                            gxr[x] += dk * (a[x - k] - a[x + k]);
                            gyr[x] += dk * (above[x] - below[x]);
                        }
                    }
                }
                for (int y = s0; y < s1; ++y) {
                    float const* gxr = GX.data() + std::size_t(y - g0) * std::size_t(w);
                    float const* gyr = GY.data() + std::size_t(y - g0) * std::size_t(w);
                    std::int8_t* mr = out.multiplier.data() + std::size_t(y) * std::size_t(w);
                    for (int x = 0; x < w; ++x) {
                        mr[x] = gxr[x] * gxr[x] + gyr[x] * gyr[x] < 5.76f ? flat : std::int8_t(1);
                        if (!(gxr[x] * gxr[x] + gyr[x] * gyr[x] > 225.0f))
                            continue;
                        ++bandEdges;
                        mask(x, y) = 0;
                        float s11 = 0.0f, s12 = 0.0f, s22 = 0.0f;
                        for (int yy = std::max(y - 1, 0); yy <= std::min(y + 1, h - 1); ++yy) {
                            float const* gxw = GX.data() + std::size_t(yy - g0) * std::size_t(w);
                            float const* gyw = GY.data() + std::size_t(yy - g0) * std::size_t(w);
                            for (int xx = std::max(x - 1, 0); xx <= std::min(x + 1, w - 1); ++xx) {
                                s11 += gxw[xx] * gxw[xx];
                                s12 += gxw[xx] * gyw[xx];
                                s22 += gyw[xx] * gyw[xx];
                            }
                        }
                        m11(x, y) = s11;
                        m12(x, y) = s12;
                        m22(x, y) = s22;
                        bandMax = std::max(bandMax, std::max(s11, std::max(std::fabs(s12), s22)));
                    }
                }
                if (isCancelled(progress)) {
                    cancelled = true;
                    return;
                }
            }
            std::lock_guard<std::mutex> lock(merge);
            edges += bandEdges;
            maxT = std::max(maxT, bandMax);
        });
        grad.step(h);
        if (cancelled)
            return false;
    }

    // A picture without edges gets a few random diagonal constraints.
    if (edges <= 19) {
        for (int i = 0; i < 20; ++i) {
            int const x = fallback() % w;
            int const y = fallback() % h;
            mask(x, y) = 0;
            m11(x, y) = 1.0f;
            m12(x, y) = -1.0f;
            m22(x, y) = 1.0f;
        }
    }

    if (lines) {
        for (auto const& line : *lines)
            stampLine(line, w, h, left, top, maxT, m11, m12, m22, mask);
    }
    if (isCancelled(progress))
        return false;

    // The canvas's pages after the mask get their memory on the cores the
    // solves leave idle (when the caller has not given them memory yet).
    // The angle's plane gets its pages in the angle pass: resident during
    // the solves, beside their working fields, it would raise the peak.
    unsigned char* const rest = canvas ? reinterpret_cast<unsigned char*>(canvas + 3 * n) + n : nullptr;
    std::size_t const restBytes = canvas ? orientationCanvasFloats(w, h) * sizeof(float) - 13 * n : 0;
    auto const touchIdle = [&]() {
        if (rest)
            touchPages(rest, restBytes);
    };

    // The three components are independent: solve them side by side, each
    // on one thread (a sweep shared out on the pool took 3.5 to 5 times the
    // wall time of one thread's at 2 and 12 megapixels on 15 cores). Each
    // solve counts as 0.3 of the stage.
    {
        MatrixRef<float>* comps[3] = {&m11, &m12, &m22};
        CancelOnly cancelOnly(progress);
        // Each solve's grid and working fields are made first, on all
        // cores: made by the solve itself, their fresh pages would be
        // faulted in by its one thread.
        struct Solve
        {
            MatrixDynamic<float> coarse;
            MatrixDynamic<unsigned char> coarseMask;
            std::unique_ptr<MultigridWork> work;
        } solves[3];
        std::vector<PageRange> fields;
        for (int c = 0; c < 3; ++c) {
            ReduceByThree(*comps[c], mask, solves[c].coarse, solves[c].coarseMask);
            solves[c].work = std::make_unique<MultigridWork>(solves[c].coarseMask);
            for (PageRange const& r : solves[c].work->fields())
                fields.push_back(r);
        }
        PageChunks const zeroes(std::move(fields), true);
        parallelTasks(zeroes.count(), [&](int i) { zeroes.touch(i); });
        auto solve = [&](int c) {
            {
                ScopedSerial const serial;
                FullMultiGridCycles(solves[c].coarse, solves[c].coarseMask, progress ? &cancelOnly : nullptr, 4,
                                    solves[c].work.get());
            }
            ExpandByThree(solves[c].coarse, mask, *comps[c]);
        };
        if (workerCount(3, 1) <= 1) {
            for (int c = 0; c < 3; ++c)
                solve(c);
            touchIdle();
        } else {
            // The solves are handed out first, so three workers take them;
            // the others and this thread touch the pages meanwhile.
            PostedJob job = ThreadPool::instance().post(3, solve);
            touchIdle();
            job.wait();
        }
        for (int c = 0; c < 3; ++c) {
            ProgressScope solveScope(progress, 0.3, 1);
            solveScope.step();
        }
        if (isCancelled(progress))
            return false;
    }

    if (out.theta.size() != n)
        out.theta.allocate(n);
    // Direction at right angles to the dominant gradient, as its angle. The
    // tensors and the mask in the canvas are read for the last time here:
    // each band zeroes its rows of them after its angles.
    parallelBands(h, [&](int first, int last) {
        std::size_t const i0 = std::size_t(first) * std::size_t(w), i1 = std::size_t(last) * std::size_t(w);
        for (std::size_t i = i0; i < i1; ++i) {
            // + 0.0f: a negative zero (the line tensor of an axis-parallel
            // line) must not flip the direction's sign.
            float const a = 2.0f * m12[i] + 0.0f;
            float const b = m11[i] - m22[i];
            out.theta[i] = float(0.5 * std::atan2(double(a), double(b)));
        }
        if (canvas) {
            std::fill(m11.data + i0, m11.data + i1, 0.0f);
            std::fill(m12.data + i0, m12.data + i1, 0.0f);
            std::fill(m22.data + i0, m22.data + i1, 0.0f);
            std::fill(mask.data + i0, mask.data + i1, std::uint8_t(0));
        }
    });
    return true;
}

} // namespace Effect
} // namespace Nuvel
