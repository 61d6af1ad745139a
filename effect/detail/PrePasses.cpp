#include "effect/detail/PrePasses.h"

#include "effect/OilstrOption.h"
#include "effect/detail/Parallel.h"
#include "effect/detail/PlaneBuffer.h"
#include "effect/detail/Random.h"
#include "base/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nuvel {
namespace Effect {

Hsv RgbToHsv(float r, float g, float b)
{
    float const mx = std::max(r, std::max(g, b));
    float const mn = std::min(r, std::min(g, b));
    Hsv o{0.0f, 0.0f, mx / 2.55f};
    float const delta = mx - mn;
    if (delta > 0.0f) {
        o.s = delta / mx * 100.0f;
        if (std::fabs(r - mx) < 0.1f)
            o.h = 60.0f * (g - b) / delta;
        if (std::fabs(g - mx) < 0.1f)
            o.h = 120.0f + 60.0f * (b - r) / delta;
        if (std::fabs(b - mx) < 0.1f)
            o.h = 240.0f + 60.0f * (r - g) / delta;
    }
    if (o.h < 0.0f)
        o.h += 360.0f;
    if (o.h > 360.0f)
        o.h -= 360.0f;
    return o;
}

void HsvToRgb(float h, float s, float v, float& r, float& g, float& b)
{
    float hh = h / 60.0f;
    if (hh == 6.0f)
        hh = 0.0f;
    // trunc; a hue far outside 0..360 (not produced here) falls to the
    // last sector instead of overflowing.
    int const i = (hh >= 0.0f && hh < 8.0f) ? int(hh) : 5;
    float const f = hh - float(i);
    float const sv = s / 100.0f, vv = v / 100.0f;
    float const p = vv * (1.0f - sv);
    float const q = vv * (1.0f - f * sv);
    float const t = vv * (1.0f - (1.0f - f) * sv);
    switch (i) {
    case 0: r = vv; g = t; b = p; break;
    case 1: r = q; g = vv; b = p; break;
    case 2: r = p; g = vv; b = t; break;
    case 3: r = p; g = q; b = vv; break;
    case 4: r = t; g = p; b = vv; break;
    default: r = vv; g = p; b = q; break;
    }
    r *= 255.0f;
    g *= 255.0f;
    b *= 255.0f;
}

float LagrangeSample(float const* grid, int n, float gx, float gy)
{
    auto weights = [](float f, float* l) {
        l[0] = -f * (f - 1.0f) * (f - 2.0f) / 6.0f;
        l[1] = (f + 1.0f) * (f - 1.0f) * (f - 2.0f) / 2.0f;
        l[2] = -(f + 1.0f) * f * (f - 2.0f) / 2.0f;
        l[3] = (f + 1.0f) * f * (f - 1.0f) / 6.0f;
    };
    // Positions outside the grid (not produced by the warp) are held at its
    // border.
    float const limit = float(n - 1);
    if (!(gx >= 0.0f)) gx = 0.0f;
    if (!(gy >= 0.0f)) gy = 0.0f;
    if (gx > limit) gx = limit;
    if (gy > limit) gy = limit;
    int const ix = int(std::floor(gx));
    int const iy = int(std::floor(gy));
    float lx[4], ly[4];
    weights(gx - float(ix), lx);
    weights(gy - float(iy), ly);
    auto clampIndex = [n](int i) { return i < 0 ? 0 : (i > n - 1 ? n - 1 : i); };
    float sum = 0.0f;
    for (int j = 0; j < 4; ++j) {
        float const* row = grid + std::size_t(clampIndex(iy - 1 + j)) * std::size_t(n);
        float rv = 0.0f;
        for (int i = 0; i < 4; ++i)
            rv += lx[i] * row[clampIndex(ix - 1 + i)];
        sum += ly[j] * rv;
    }
    return sum;
}

// ---------------------------------------------------------------------------
// Median

namespace {

// Sliding 256-bin histogram with the running median m and the number of
// window values below m.
struct MedianWindow
{
    int hist[256];
    int m = 0;
    int below = 0;
    int rank = 1;

    void reset(int rank_)
    {
        std::memset(hist, 0, sizeof hist);
        m = 0;
        below = 0;
        rank = rank_;
    }
    void add(int v)
    {
        ++hist[v];
        if (v < m)
            ++below;
    }
    void remove(int v)
    {
        --hist[v];
        if (v < m)
            --below;
    }
    // Takes the k values leaving[i * stride] out of the window and the k
    // values entering[i * stride] in (m stays, so the order does not
    // matter). The count below m is kept in a register and changed without
    // branches: values near the median fall on either side at random.
    void slide(std::uint8_t const* leaving, std::uint8_t const* entering, std::ptrdiff_t stride, int k)
    {
        int b = below;
        int const mm = m;
        for (int i = 0; i < k; ++i) {
            int const out = leaving[i * stride], in = entering[i * stride];
            --hist[out];
            ++hist[in];
            b += int(in < mm) - int(out < mm);
        }
        below = b;
    }
    int median()
    {
        while (below >= rank) {
            --m;
            below -= hist[m];
        }
        while (below + hist[m] < rank) {
            below += hist[m];
            ++m;
        }
        return m;
    }
};

// Constant-time median (Perreault and Hebert): a histogram per column of
// the window, each updated by one value out and one in as the window moves
// down a row; the window's histogram moves right by adding the entering
// column's histogram and taking the leaving column's. Two levels: 16
// coarse bins (the high four bits) kept exact for the window at every
// step, and 256 fine bins of which the window keeps only the 16 of the
// coarse bin where the median lies up to date, brought forward from the
// column they were last valid at (or summed afresh when that was a
// window's width ago or more).
//
// A band is swept in strips of columns so that the column histograms of a
// strip (its columns plus 2r, 272 counts each) stay in the core's own
// cache: at 512 columns and r = 25, 306 KB of 16-bit counts (a whole
// 6000-pixel row's would be 3.3 MB; strips of 512 to 2048 columns measured
// the same on one core, 256 and 128 slower: each strip adds 2r columns).
// Counts are 16-bit while the window holds at most 65535 values (k <= 255),
// else 32-bit.

int const kMedianStrip = 512;

// From this radius on the constant-time windows are the faster.
int const kConstantRadius = 3;

#if defined(__SSE2__)
// The first of sixteen 16-bit counts at which their running sum reaches
// `need` (1 <= need <= their total), and in `before` the sum of the counts
// before it; without branches: the running sums of both halves by shifts,
// the lanes that reached `need` compared unsigned (need - sum saturates to
// zero there).
inline int findBin16(__m128i lo, __m128i hi, int need, int& before)
{
    lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 2));
    hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 2));
    lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 4));
    hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 4));
    lo = _mm_add_epi16(lo, _mm_slli_si128(lo, 8));
    hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 8));
    __m128i const last = _mm_shufflehi_epi16(lo, 0xFF);
    hi = _mm_add_epi16(hi, _mm_unpackhi_epi64(last, last));
    __m128i const n = _mm_set1_epi16(short(need));
    __m128i const zero = _mm_setzero_si128();
    __m128i const reachedLo = _mm_cmpeq_epi16(_mm_subs_epu16(n, lo), zero);
    __m128i const reachedHi = _mm_cmpeq_epi16(_mm_subs_epu16(n, hi), zero);
    int const mask = _mm_movemask_epi8(_mm_packs_epi16(reachedLo, reachedHi));
    int const i = __builtin_ctz(unsigned(mask));
    alignas(16) std::uint16_t sums[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(sums), lo);
    _mm_store_si128(reinterpret_cast<__m128i*>(sums + 8), hi);
    before = i > 0 ? int(sums[i - 1]) : 0;
    return i;
}
#endif

// Sixteen counts of the window being worked on: its coarse bins, or the
// fine bins of one coarse bin.
template <class T>
struct Counts16
{
    T counts[16];

    void clear() { std::fill(counts, counts + 16, T(0)); }
    void load(T const* p) { std::copy(p, p + 16, counts); }
    void store(T* p) const { std::copy(counts, counts + 16, p); }
    void add(T const* column)
    {
        for (int i = 0; i < 16; ++i)
            counts[i] = T(counts[i] + column[i]);
    }
    // Adds `in`, takes `out`.
    void slide(T const* in, T const* out)
    {
        for (int i = 0; i < 16; ++i)
            counts[i] = T(counts[i] + in[i] - out[i]);
    }
    // The first count at which the running sum reaches `need` (1 <= need
    // <= the total), and in `before` the sum of the counts before it.
    int find(int need, int& before) const
    {
        int sum = 0, i = 0;
        while (sum + int(counts[i]) < need)
            sum += counts[i++];
        before = sum;
        return i;
    }
};

#if defined(__SSE2__)
// The same held in two registers: kept out of memory, where every write of
// a column's counts (the same type) might change them.
template <>
struct Counts16<std::uint16_t>
{
    __m128i lo, hi;

    static __m128i at(std::uint16_t const* p, int half)
    {
        return _mm_loadu_si128(reinterpret_cast<__m128i const*>(p) + half);
    }
    void clear() { lo = hi = _mm_setzero_si128(); }
    void load(std::uint16_t const* p)
    {
        lo = at(p, 0);
        hi = at(p, 1);
    }
    void store(std::uint16_t* p) const
    {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p) + 1, hi);
    }
    void add(std::uint16_t const* column)
    {
        lo = _mm_add_epi16(lo, at(column, 0));
        hi = _mm_add_epi16(hi, at(column, 1));
    }
    void slide(std::uint16_t const* in, std::uint16_t const* out)
    {
        lo = _mm_sub_epi16(_mm_add_epi16(lo, at(in, 0)), at(out, 0));
        hi = _mm_sub_epi16(_mm_add_epi16(hi, at(in, 1)), at(out, 1));
    }
    int find(int need, int& before) const { return findBin16(lo, hi, need, before); }
};
#endif

// The column histograms of one strip and the window's histogram, reused
// over the strips and channels of a band.
template <class T>
struct StripHistograms
{
    std::vector<T> coarse; // 16 a column
    std::vector<T> fine;   // 256 a column
    T windowFine[256];
    int validAt[16];
};

// Rows [first, last) of channel `pad` (padded, pw wide) into every third
// float of `out` (the working image at channel c, w pixels a row); false
// when cancelled.
template <class T>
bool medianBandConstant(std::uint8_t const* pad, std::size_t pw, float* out, int w, int first, int last,
                        int r, StripHistograms<T>& s, Progress* progress)
{
    int const k = 2 * r + 1;
    int const rank = (k * k + 1) / 2;
    for (int sx0 = 0; sx0 < w; sx0 += kMedianStrip) {
        int const sw = std::min(kMedianStrip, w - sx0);
        int const ncol = sw + k - 1;
        T* const coarse = s.coarse.data();
        T* const fine = s.fine.data();
        std::fill(coarse, coarse + std::size_t(ncol) * 16, T(0));
        std::fill(fine, fine + std::size_t(ncol) * 256, T(0));
        // The columns over padded rows first .. first + k - 1.
        for (int y = first; y < first + k; ++y) {
            std::uint8_t const* row = pad + std::size_t(y) * pw + std::size_t(sx0);
            for (int i = 0; i < ncol; ++i) {
                int const v = row[i];
                ++fine[std::size_t(i) * 256 + std::size_t(v)];
                ++coarse[std::size_t(i) * 16 + std::size_t(v >> 4)];
            }
        }
        for (int y = first; y < last; ++y) {
            if (y > first) {
                // Every column of the strip moves down a row (in a pass of
                // its own: a vector read of a column's counts just after a
                // count's write there would wait for the write).
                std::uint8_t const* leaving = pad + std::size_t(y - 1) * pw + std::size_t(sx0);
                std::uint8_t const* entering = pad + std::size_t(y + k - 1) * pw + std::size_t(sx0);
                for (int i = 0; i < ncol; ++i) {
                    int const o = leaving[i], n = entering[i];
                    --fine[std::size_t(i) * 256 + std::size_t(o)];
                    ++fine[std::size_t(i) * 256 + std::size_t(n)];
                    --coarse[std::size_t(i) * 16 + std::size_t(o >> 4)];
                    ++coarse[std::size_t(i) * 16 + std::size_t(n >> 4)];
                }
            }
            Counts16<T> window;
            window.clear();
            for (int i = 0; i < k; ++i)
                window.add(coarse + std::size_t(i) * 16);
            for (int b = 0; b < 16; ++b)
                s.validAt[b] = -k;
            float* dst = out + (std::size_t(y) * std::size_t(w) + std::size_t(sx0)) * 3;
            for (int x = 0; x < sw; ++x) {
                if (x > 0)
                    window.slide(coarse + std::size_t(x + k - 1) * 16, coarse + std::size_t(x - 1) * 16);
                // The coarse bin holding the rank-th value, and the count
                // of values below it.
                int below = 0;
                int const b = window.find(rank, below);
                T* const seg = s.windowFine + b * 16;
                std::size_t const lane = std::size_t(b) * 16;
                int const since = s.validAt[b];
                Counts16<T> part;
                if (x - since >= k) {
                    part.clear();
                    for (int i = x; i < x + k; ++i)
                        part.add(fine + std::size_t(i) * 256 + lane);
                } else {
                    part.load(seg);
                    for (int j = since + 1; j <= x; ++j)
                        part.slide(fine + std::size_t(j + k - 1) * 256 + lane,
                                   fine + std::size_t(j - 1) * 256 + lane);
                }
                part.store(seg);
                s.validAt[b] = x;
                int inside = 0;
                int const v = part.find(rank - below, inside);
                dst[std::size_t(x) * 3] = float(b * 16 + v);
            }
            if (isCancelled(progress))
                return false;
        }
    }
    return true;
}

} // namespace

std::size_t medianPaddedBytes(int w, int h, int r)
{
    if (r <= 0)
        return 0;
    return 3 * (std::size_t(w) + 2 * std::size_t(r)) * (std::size_t(h) + 2 * std::size_t(r));
}

bool medianPass(std::uint8_t const* input, float* working, int w, int h, int r, Progress* progress, double weight,
                MedianMemory const* memory)
{
    RowSource const rows = [input, w](int first, int, std::uint8_t*) {
        return input + std::size_t(first) * std::size_t(w) * 4;
    };
    return medianPass(rows, working, w, h, r, progress, weight, memory);
}

bool medianPass(RowSource const& input, float* working, int w, int h, int r, Progress* progress, double weight,
                MedianMemory const* memory)
{
    // The next stages' fresh pages, touched once the median's bands are
    // handed out (or at the end).
    PageChunks const alongside(memory ? memory->touch : std::vector<PageRange>());
    auto const touchAll = [&]() {
        parallelTasks(alongside.count(), [&](int c) { alongside.touch(c); });
    };
    long long const estimate = 4LL * ((h + 2LL * r) + 2LL * r * h);
    ProgressScope scope(progress, weight, int(std::min<long long>(estimate, 2000000000LL)));
    if (r <= 0) {
        // The input is taken in bands of this many rows.
        int const bandRows = 128;
        PlaneBuffer<std::uint8_t> scratch(std::size_t(std::min(bandRows, h)) * std::size_t(w) * 4);
        for (int y0 = 0; y0 < h; y0 += bandRows) {
            int const count = std::min(bandRows, h - y0);
            std::uint8_t const* band = input(y0, count, scratch.data());
            std::size_t const n = std::size_t(count) * std::size_t(w);
            float* out = working + std::size_t(y0) * std::size_t(w) * 3;
            for (std::size_t i = 0; i < n; ++i) {
                out[3 * i + 0] = float(band[4 * i + 0]);
                out[3 * i + 1] = float(band[4 * i + 1]);
                out[3 * i + 2] = float(band[4 * i + 2]);
            }
        }
        touchAll();
        return !scope.cancelled();
    }
    int const k = 2 * r + 1;
    int const rank = (k * k + 1) / 2;
    int const pw = w + 2 * r, ph = h + 2 * r;
    // The three channels padded with replicated edges, side by side.
    std::size_t const plane = std::size_t(pw) * std::size_t(ph);
    // In the lent room when it is large enough, else in memory of its own.
    bool const lent = memory && memory->paddedRoom && memory->paddedRoomBytes >= 3 * plane;
    PlaneBuffer<std::uint8_t> ownPadded(lent ? 0 : 3 * plane);
    std::uint8_t* const padded = lent ? memory->paddedRoom : ownPadded.data();
    std::atomic<bool> cancelled { false };
    // Its pages get their memory on all workers first: else the bands of a
    // band of input rows fault them in one after the other.
    touchPages(padded, 3 * plane);

    // The input in pieces of rows, read through the row source and padded
    // on the workers: each band of pieces reads into room of its own, so
    // the source is called from several workers at once, for other rows.
    int const pieceRows = 32;
    int const pieces = (h + pieceRows - 1) / pieceRows;
    std::size_t const pieceBytes = std::size_t(std::min(pieceRows, h)) * std::size_t(w) * 4;
    parallelBands(
        pieces,
        [&](int firstPiece, int lastPiece) {
            std::unique_ptr<std::uint8_t[]> const room(new std::uint8_t[pieceBytes]);
            for (int piece = firstPiece; piece < lastPiece && !cancelled; ++piece) {
                int const y0 = piece * pieceRows;
                int const count = std::min(pieceRows, h - y0);
                std::uint8_t const* band = input(y0, count, room.get());
                for (int b = 0; b < count; ++b) {
                    int const sy = y0 + b;
                    std::uint8_t const* src = band + std::size_t(b) * std::size_t(w) * 4;
                    // Padded row sy + r, and the replicated rows above the
                    // first and below the last.
                    int const j0 = sy == 0 ? 0 : sy + r;
                    int const j1 = sy == h - 1 ? ph : sy + r + 1;
                    for (int j = j0; j < j1; ++j) {
                        std::uint8_t* dst[3];
                        for (int c = 0; c < 3; ++c)
                            dst[c] = padded + std::size_t(c) * plane + std::size_t(j) * std::size_t(pw);
                        for (int i = 0; i < pw; ++i) {
                            std::uint8_t const* px = src + std::size_t(std::min(std::max(i - r, 0), w - 1)) * 4;
                            dst[0][i] = px[0];
                            dst[1][i] = px[1];
                            dst[2][i] = px[2];
                        }
                    }
                }
                if (isCancelled(progress))
                    cancelled = true;
            }
        },
        1);
    scope.step(3 * ph);
    if (cancelled)
        return false;

    // Each band sweeps its rows in serpentine order with one window per
    // channel, the three channels of a row one after the other. A window's
    // cost varies with the picture, so there are many bands per worker (up
    // to sixteen, of at least 16 rows), each taken by the next worker that
    // comes free: the last bands, which run while other workers have none
    // left, are short. A band's first window costs k x k steps, as much as
    // a few of its pixels.
    auto const medianBand = [&](int first, int last) {
            if (first >= last)
                return;
            MedianWindow wins[3];
            for (int c = 0; c < 3; ++c) {
                MedianWindow& win = wins[c];
                win.reset(rank);
                std::uint8_t const* pad = padded + std::size_t(c) * plane;
                for (int y = first; y < first + k; ++y)
                    for (int x = 0; x < k; ++x)
                        win.add(int(pad[std::size_t(y) * std::size_t(pw) + std::size_t(x)]));
            }
            int x0 = 0;
            for (int y = first; y < last; ++y) {
                bool const leftToRight = ((y - first) & 1) == 0;
                int x = x0;
                for (int c = 0; c < 3; ++c) {
                    MedianWindow& win = wins[c];
                    std::uint8_t const* pad = padded + std::size_t(c) * plane;
                    x = x0;
                    auto cell = [&](int px, int py) {
                        return pad + std::size_t(py) * std::size_t(pw) + std::size_t(px);
                    };
                    std::ptrdiff_t const down = std::ptrdiff_t(pw);
                    if (y > first) {
                        // Move down: the top row of the window leaves, a new
                        // bottom row enters (window columns x .. x + k - 1).
                        win.slide(cell(x, y - 1), cell(x, y + k - 1), 1, k);
                    }
                    float* out = working + std::size_t(y) * std::size_t(w) * 3 + c;
                    for (int step = 0; step < w; ++step) {
                        if (step > 0) {
                            if (leftToRight) {
                                win.slide(cell(x, y), cell(x + k, y), down, k);
                                ++x;
                            } else {
                                win.slide(cell(x + k - 1, y), cell(x - 1, y), down, k);
                                --x;
                            }
                        }
                        out[std::size_t(x) * 3] = float(win.median());
                    }
                }
                x0 = x;
                if (isCancelled(progress)) {
                    cancelled = true;
                    return;
                }
            }
    };
    // The constant-time windows for larger radii, each band through its
    // three channels one after the other.
    auto const constantBand = [&](int first, int last) {
        if (first >= last)
            return;
        auto const run = [&](auto count) {
            using T = decltype(count);
            StripHistograms<T> hist;
            std::size_t const columns = std::size_t(std::min(kMedianStrip, w) + 2 * r);
            hist.coarse.resize(columns * 16);
            hist.fine.resize(columns * 256);
            for (int c = 0; c < 3; ++c)
                if (!medianBandConstant(padded + std::size_t(c) * plane, std::size_t(pw), working + c,
                                        w, first, last, r, hist, progress)) {
                    cancelled = true;
                    return;
                }
        };
        if (k <= 255)
            run(std::uint16_t());
        else
            run(std::uint32_t());
    };
    bool const constant = r >= kConstantRadius;
    int const workers = workerCount(h, 32);
    if (workers <= 1) {
        if (constant)
            constantBand(0, h);
        else
            medianBand(0, h);
        touchAll();
    } else {
        // The pages are touched by the workers that find no band left to
        // take: the last bands run on few of them. The sliding windows take
        // many short bands; the constant-time windows fewer, taller ones, a
        // band first filling the column histograms of k rows.
        int const pieces = constant ? std::min(4 * workers, h / 32) : std::min(16 * workers, h / 16);
        auto const piece = [&](int p) {
            int const first = int(std::int64_t(h) * p / pieces);
            int const last = int(std::int64_t(h) * (p + 1) / pieces);
            if (constant)
                constantBand(first, last);
            else
                medianBand(first, last);
        };
        auto const touchChunk = [&](int c) { alongside.touch(c); };
        PostedJob bands = ThreadPool::instance().post(pieces, piece);
        PostedJob touches;
        if (alongside.count() > 0)
            touches = ThreadPool::instance().post(alongside.count(), touchChunk);
        bands.wait();
        touches.wait();
    }
    scope.step(3 * 2 * r * h);
    if (cancelled)
        return false;
    return !scope.cancelled();
}

// ---------------------------------------------------------------------------
// Colour correction

bool colourCorrectionNeeded(OilstrOption const& o)
{
    return o.varying.imageHue != 0 || o.saturation != 0 || o.varying.imageSaturation != 0 ||
           o.varying.imageLuminance != 0;
}

bool colourCorrectionPass(float* working, int w, int h, OilstrOption const& o, Progress* progress,
                          double weight)
{
    ProgressScope scope(progress, weight, h);
    float const satAdj = float(o.saturation) / 100.0f + float(o.varying.imageSaturation) / 100.0f;
    float const lumAdj = float(o.varying.imageLuminance) / 100.0f;
    int const hueShift = o.varying.imageHue;
    std::atomic<bool> cancelled{false};

    parallelBands(h, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            float* p = working + std::size_t(y) * std::size_t(w) * 3;
            for (int x = 0; x < w; ++x, p += 3) {
                float r = p[0], g = p[1], b = p[2];
                if (satAdj != 0.0f || hueShift != 0) {
                    Hsv c = RgbToHsv(r, g, b);
                    if (c.s > 0.0f) {
                        if (hueShift != 0) {
                            c.h += float(hueShift);
                            if (c.h > 360.0f)
                                c.h -= 360.0f;
                            if (c.h < 0.0f)
                                c.h += 360.0f;
                        }
                        if (satAdj != 0.0f)
                            c.s = std::min(100.0f, c.s + satAdj * 0.02f * c.s * (100.0f - c.s));
                        if (c.s == 0.0f)
                            r = g = b = c.v * 2.55f;
                        else
                            HsvToRgb(c.h, c.s, c.v, r, g, b);
                    }
                }
                if (lumAdj != 0.0f) {
                    float* ch[3] = {&r, &g, &b};
                    for (float* cp : ch) {
                        float const x0 = *cp / 255.0f;
                        // Components pushed above 255 by a negative
                        // saturation correction would take the root of a
                        // negative number: hold them at 0.
                        float const y0 = lumAdj >= 0.0f ? std::sqrt(std::max(0.0f, x0)) * (1.0f - x0)
                                                        : x0 * std::sqrt(std::max(0.0f, 1.0f - x0));
                        *cp = (x0 + lumAdj * y0) * 255.0f;
                    }
                }
                p[0] = r;
                p[1] = g;
                p[2] = b;
            }
            if (isCancelled(progress)) {
                cancelled = true;
                return;
            }
        }
    }, 16);
    scope.step(h);
    return !cancelled && !scope.cancelled();
}

// ---------------------------------------------------------------------------
// Deformation

bool deformationPass(float* working, int w, int h, int left, int top, int W, int H,
                     OilstrOption const& o, Progress* progress, double weight)
{
    ProgressScope scope(progress, weight, 3 * h + 3);
    int const detail = o.varying.deformDetail;
    int const n = detail + 2;
    float const diag = std::sqrt(float(W) * float(W) + float(H) * float(H)) * 0.001f;
    float const amp = float(o.varying.deformAmount) * diag * (6.0f / float(detail));

    std::vector<float> g1(std::size_t(n) * std::size_t(n)), g2(g1.size());
    Lcg lcg(std::uint32_t(o.varying.deformRandom));
    for (std::size_t i = 0; i < g1.size(); ++i) {
        g1[i] = lcg.signedUnit() * amp;
        g2[i] = lcg.signedUnit() * amp;
    }
    float const cellX = float(W - 1) / float(detail - 1);
    float const cellY = float(H - 1) / float(detail - 1);

    // The three channels are warped with the same displacement, each from
    // its own unwarped copy: one copy of the whole image serves them all.
    PlaneBuffer<float> copy(std::size_t(w) * std::size_t(h) * 3);
    std::copy(working, working + copy.size(), copy.data());
    scope.step(3);
    if (scope.cancelled())
        return false;
    std::atomic<bool> cancelled{false};
    // A single column (row) has nowhere to move across: positions are held
    // at 0 and the neighbour across is the pixel itself.
    float const maxX = w > 1 ? float(w) - 1.01f : 0.0f, maxY = h > 1 ? float(h) - 1.01f : 0.0f;
    std::size_t const acrossX = w > 1 ? 3 : 0, acrossY = h > 1 ? std::size_t(w) * 3 : 0;
    parallelBands(h, [&](int first, int last) {
        for (int y = first; y < last; ++y) {
            float const gy = float(top + y) / cellY + 1.0f;
            float* out = working + std::size_t(y) * std::size_t(w) * 3;
            for (int x = 0; x < w; ++x) {
                float const gx = float(left + x) / cellX + 1.0f;
                float sx = float(x) + LagrangeSample(g1.data(), n, gx, gy);
                float sy = float(y) + LagrangeSample(g2.data(), n, gx, gy);
                sx = sx < 0.0f ? 0.0f : (sx > maxX ? maxX : sx);
                sy = sy < 0.0f ? 0.0f : (sy > maxY ? maxY : sy);
                if (!(sx == sx)) sx = 0.0f;
                if (!(sy == sy)) sy = 0.0f;
                int const ix = int(std::floor(sx));
                int const iy = int(std::floor(sy));
                float const fx = sx - float(ix), fy = sy - float(iy);
                float const* p00 = copy.data() + (std::size_t(iy) * std::size_t(w) + std::size_t(ix)) * 3;
                float const* p10 = p00 + acrossX;
                float const* p01 = p00 + acrossY;
                float const* p11 = p01 + acrossX;
                for (int c = 0; c < 3; ++c)
                    out[3 * x + c] = (1.0f - fx) * (1.0f - fy) * p00[c] + fx * (1.0f - fy) * p10[c] +
                                     (1.0f - fx) * fy * p01[c] + fx * fy * p11[c];
            }
            if (isCancelled(progress)) {
                cancelled = true;
                return;
            }
        }
    }, 16);
    scope.step(3 * h);
    return !cancelled && !scope.cancelled();
}

} // namespace Effect
} // namespace Nuvel
