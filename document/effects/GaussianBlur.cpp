/*
 * Runs the blur as two stages of one routine, TB_VPass, which filters columns and writes them
 * transposed, so that its second run over the intermediate float channel filters the source's rows
 * and turns the picture back. Bluring_CLT works out the area needed around rect, creates the
 * intermediate channel and two caches, and hands the caches to the stages in swapped roles. Within
 * a stage a strip is marked, read, filtered between two float buffers and written out before the
 * next begins. Tiles of a strip must be filtered in ascending order, since a running sum carries
 * over from one to the next. What outlives a call is the switch for the vector loops and the
 * remembered processor check.
 */
#include "document/effects/GaussianBlur.h"

#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#if defined(__SSE__) || defined(__x86_64__)
#include <cpuid.h>
#include <xmmintrin.h>
#define CORVANTA_BLUR_SSE 1
#endif

namespace Nuvel {
namespace DataStorage {
namespace ns_cltBlur {

namespace {

constexpr int kTile = 64;

// Integer division truncates towards zero, so negative coordinates take their own branch: -1 gives
// -((1 + 63) / 64) = -1 and -65 gives -2.
int floorTile(int v) { return v >= 0 ? v / kTile : -((-v + kTile - 1) / kTile); }
// The first tile boundary at or after v, in tiles: 65 gives 2, 64 gives 1, -1 gives 0 and -64
// gives -1.
int ceilTile(int v) { return v >= 0 ? (v + kTile - 1) / kTile : -((-v) / kTile); }
int roundUp4(int v) { return (v + 3) & ~3; }

std::atomic<bool>& vectorLoopsAllowed()
{
    static std::atomic<bool> allowed{true};
    return allowed;
}

// Per-strip marks and the memory of one blur call.
struct TB_AuxData {
    TB_IOData<float> accumulator;
    std::vector<unsigned char> uniformMarks;
    std::vector<unsigned char> settledMarks;
    std::vector<unsigned char> idleMarks;
    std::vector<float> uniformValues;
};

// T is the sample type of the channel on this cache's side of a stage. The input side uses A, B,
// conversion and aux; the output side uses conversion alone.
template <class T>
struct TB_Cache {
    TB_IOData<float> A;
    TB_IOData<float> B;
    TB_IOData<T> conversion;
    TB_AuxData aux;
    TB_Cache(int size, const IRect& bounds)
    {
        // The longer side counts because the stages filter along different axes: a strip is up to
        // the height of bounds long in the first and up to its width in the second.
        const int L = std::max(bounds.width(), bounds.height());
        // Room for 64 lanes of the longest strip, its length rounded up to 4 because the vector
        // loop writes whole blocks of four rows.
        const size_t count = size_t(kTile) * size_t(roundUp4(std::max(L, 1))) + 256;
        (void)size;
        A.reserve(count);
        B.reserve(count);
        conversion.reserve(count);
        aux.accumulator.reserve(count);
        // A strip of at most L rows has at most L / 64 + 1 tile rows, so the marks fit even when
        // the last one is partial.
        const size_t marks = size_t(std::max(L, 1)) / kTile + 2;
        aux.uniformMarks.assign(marks, 0);
        aux.settledMarks.assign(marks, 0);
        aux.idleMarks.assign(marks, 0);
        aux.uniformValues.assign(marks, 0.0f);
    }
};

// One stage: filters src along its columns and writes the result transposed:
// source sample (x, y) lands at destination (y + shiftX, x + shiftY).
struct StageArgs {
    const DataChannel* src;
    IRect proc;   // processing rectangle (source coordinates)
    IRect limits; // valid source data; edge replication outside
    DataChannel* dst;
    int shiftX;
    int shiftY;
    IRect write; // destination coordinates
    // The filter for the axis that runs down this stage's source: alg.y in the first stage, alg.x
    // in the second.
    const TB_AlgData* alg;
    ProgressData* progress;
    // Handed to fromFloat, where it changes float results only.
    bool clamp;
};

// Keeps a mark only if all entries within reach are marked too. Positions beyond the ends count as
// marked, which fits edge replication, where outside rows copy the edge row. With reach 1, 1 1 1 0
// 1 1 becomes 1 1 0 0 0 1. out must not be the same array as in, since later entries still read
// the earlier ones of in.
void ExpandMonotone(unsigned char* out, const unsigned char* in, int count, int reach)
{
    for (int i = 0; i < count; ++i) {
        unsigned char v = in[i];
        for (int j = std::max(0, i - reach); v && j <= std::min(count - 1, i + reach); ++j)
            if (!in[j])
                v = 0;
        out[i] = v;
    }
}

// Edge replication by index: rows outside the strip read its first or last row. This also covers a
// radius larger than the strip. len must be at least 1.
inline int clampRow(int i, int len) { return i < 0 ? 0 : (i >= len ? len - 1 : i); }

// One pass over one tile row of a strip, 64 lanes.
void TB_ProcessTile(const float* in, float* out, float* acc, const TB_AlgData& alg, int tile, int len, int stride,
                    bool last)
{
    // On entry acc must hold the filtered value of the row before the tile, per lane, and on
    // return it holds that of the tile's last row, ready for the next tile.
    const int r = alg.radius;
    const float alpha = alg.innerWeight;
    const float beta = alg.outerWeight;
    const int end = std::min(tile * kTile + kTile, len);
    for (int i = tile * kTile; i < end; ++i) {
        // Moving the window down one row adds one row and drops one from each box. With r = 2, row
        // 5 gains row 7 and loses row 2 in the outer box, and gains row 6 and loses row 3 in the
        // inner one.
        const float* ip = in + size_t(clampRow(i + r, len)) * kTile;
        const float* im = in + size_t(clampRow(i - r - 1, len)) * kTile;
        const float* ip1 = in + size_t(clampRow(i + r - 1, len)) * kTile;
        const float* im1 = in + size_t(clampRow(i - r, len)) * kTile;
        for (int k = 0; k < kTile; ++k) {
            // The grouping of these sums is part of the result in floating point. Changing it here
            // without the same change in TB_ProcessTile_SSE makes the two loops differ.
            const float t1 = beta * (ip[k] - im[k]);
            const float t2 = acc[k] + t1;
            acc[k] = t2 + alpha * (ip1[k] - im1[k]);
        }
        // The last pass stores lane k as a contiguous row of stride floats, so the strip leaves
        // already transposed; earlier passes keep 64 lanes per row as the next pass expects.
        if (last)
            for (int k = 0; k < kTile; ++k)
                out[i + size_t(k) * size_t(stride)] = acc[k];
        else
            std::memcpy(out + size_t(i) * kTile, acc, sizeof(float) * kTile);
    }
}

#ifdef CORVANTA_BLUR_SSE
// The same operations, four lanes at a time; in the last pass four rows of
// four lanes are written as one transposed 4 x 4 block.
void TB_ProcessTile_SSE(const float* in, float* out, float* acc, const TB_AlgData& alg, int tile, int len,
                        int stride, bool last)
{
    const int r = alg.radius;
    const __m128 va = _mm_set1_ps(alg.innerWeight);
    const __m128 vb = _mm_set1_ps(alg.outerWeight);
    const int begin = tile * kTile;
    const int end = std::min(begin + kTile, len);
    // Lanes are the outer loop so that four running sums stay in a register down the whole tile.
    // The aligned loads and stores rely on the 16 byte alignment of TB_IOData and on rows of 64
    // floats.
    for (int k = 0; k < kTile; k += 4) {
        __m128 a = _mm_load_ps(acc + k);
        if (!last) {
            for (int i = begin; i < end; ++i) {
                const __m128 t1 = _mm_mul_ps(vb, _mm_sub_ps(_mm_load_ps(in + size_t(clampRow(i + r, len)) * kTile + k),
                                                            _mm_load_ps(in + size_t(clampRow(i - r - 1, len)) * kTile + k)));
                const __m128 t2 = _mm_add_ps(a, t1);
                a = _mm_add_ps(t2, _mm_mul_ps(va, _mm_sub_ps(_mm_load_ps(in + size_t(clampRow(i + r - 1, len)) * kTile + k),
                                                             _mm_load_ps(in + size_t(clampRow(i - r, len)) * kTile + k))));
                _mm_store_ps(out + size_t(i) * kTile + k, a);
            }
        } else {
            // Tiles start at multiples of 64, so each block of four stays aligned. With len = 70
            // the last block covers rows 68 to 71, and the stride, rounded up to a multiple of 4,
            // leaves room for the two extra ones.
            for (int i = begin; i < end; i += 4) {
                __m128 rows[4];
                for (int j = 0; j < 4; ++j) {
                    const int row = i + j;
                    const __m128 t1 =
                        _mm_mul_ps(vb, _mm_sub_ps(_mm_load_ps(in + size_t(clampRow(row + r, len)) * kTile + k),
                                                  _mm_load_ps(in + size_t(clampRow(row - r - 1, len)) * kTile + k)));
                    const __m128 t2 = _mm_add_ps(a, t1);
                    const __m128 next = _mm_add_ps(
                        t2, _mm_mul_ps(va, _mm_sub_ps(_mm_load_ps(in + size_t(clampRow(row + r - 1, len)) * kTile + k),
                                                      _mm_load_ps(in + size_t(clampRow(row - r, len)) * kTile + k))));
                    // Rows past the strip's end land in the spare tail and
                    // must not move the accumulator the scalar loop keeps.
                    if (row < end)
                        a = next;
                    rows[j] = next;
                }
                _MM_TRANSPOSE4_PS(rows[0], rows[1], rows[2], rows[3]);
                for (int j = 0; j < 4; ++j)
                    _mm_store_ps(out + i + size_t(k + j) * size_t(stride), rows[j]);
            }
        }
        _mm_store_ps(acc + k, a);
    }
}
#endif

// Values keep the scale of their type: a byte of 200 becomes 200.0f, not a fraction of 1, and the
// intermediate channel holds them in that scale.
template <class T>
float toFloat(T v)
{
    return float(v);
}

template <class T>
T fromFloat(float v, bool clamp)
{
    // Nearest integer, halves away from zero, kept inside the type.
    const float rounded = v >= 0.0f ? std::trunc(v + 0.5f) : std::trunc(v - 0.5f);
    // Integer results are limited to 0..max whatever clamp says: for unsigned char 254.5 gives
    // 255, 300 gives 255 and -0.6 gives 0.
    const float top = float(std::numeric_limits<T>::max());
    return T(rounded <= 0.0f ? 0.0f : (rounded >= top ? top : rounded));
}

template <>
float fromFloat<float>(float v, bool clamp)
{
    if (!clamp)
        return v;
    // Limits to 0..1 without a branch: a is twice v, or 0 for negative v, and the next line halves
    // the smaller of a and 2. For v = 1.5, a = 3 and (3 + 2 - 1) / 4 = 1; for v = 0.25, a = 0.5
    // and (0.5 + 2 - 1.5) / 4 = 0.25.
    const float a = v + std::fabs(v);
    return (a + 2.0f - std::fabs(a - 2.0f)) / 4.0f;
}

// Reads source rows [top, top + rows) of the strip's columns into the
// float buffer (64 lanes per row, row 0 = strip row first).
template <class T>
void TB_ActuallyGetData(const DataChannel& src, const IRect& area, int stripLeft, int stripTop, float* buffer,
                        TB_Cache<T>& cache)
{
    if (area.isEmpty())
        return;
    float* first = buffer + size_t(area.top - stripTop) * kTile + (area.left - stripLeft);
    // Float samples go straight into the strip buffer; other types pass through the conversion
    // buffer, which has the same 64 samples per row.
    if (std::is_same<T, float>::value) {
        getData(src, area, first, kTile * sizeof(float));
        return;
    }
    T* conv = cache.conversion.data();
    getData(src, area, conv, kTile * sizeof(T));
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            first[size_t(y) * kTile + x] = toFloat(conv[size_t(y) * kTile + x]);
}

// Runs all passes of one axis over each strip that proc touches. Returns false only when progress
// was cancelled, in which case strips finished earlier have already been written to dst; an empty
// job returns true.
template <class TIn, class TOut>
bool TB_VPass(const StageArgs& s, TB_Cache<TIn>& inCache, TB_Cache<TOut>& outCache)
{
    const TB_AlgData& alg = *s.alg;
    const int tx0 = floorTile(s.proc.left), tx1 = ceilTile(s.proc.right);
    const int ty0 = floorTile(s.proc.top), ty1 = ceilTile(s.proc.bottom);
    // The strip is widened to whole tiles but cut at the valid data. With proc.top = 30 and
    // limits.top = 10 it starts at row 10, so its tile rows are 10..73 and so on and no longer
    // match the source's tiles.
    const int rowsTop = std::max(ty0 * kTile, s.limits.top);
    const int rowsBottom = std::min(ty1 * kTile, s.limits.bottom);
    const int len = rowsBottom - rowsTop;
    if (len <= 0 || tx1 <= tx0)
        return true;
    const int tileRows = (len + kTile - 1) / kTile;
    // Taken from the limits rather than from len, so it is never shorter than a strip and stays
    // within the size TB_Cache reserved.
    const int stride = roundUp4(s.limits.height());
    if (s.progress) {
        s.progress->startIsolation();
        if (s.progress->canceled()) {
            s.progress->endIsolation();
            return false;
        }
        s.progress->setEstimate(alg.passes * tileRows * (tx1 - tx0));
    }
#ifdef CORVANTA_BLUR_SSE
    // Read once per stage, so switching the vector loops on or off does not affect a stage that is
    // already running.
    const bool vector = VectorLoopsUsed();
#else
    const bool vector = false;
#endif
    // Uniform tile rows line up with the source's tiles only when the strip
    // starts on a tile boundary.
    const bool aligned = rowsTop % kTile == 0;
    TB_AuxData& aux = inCache.aux;
    float* A = inCache.A.data();
    float* B = inCache.B.data();
    float* acc = aux.accumulator.data();
    unsigned char* uniform = aux.uniformMarks.data();
    unsigned char* settled = aux.settledMarks.data();
    unsigned char* idle = aux.idleMarks.data();
    float* values = aux.uniformValues.data();
    bool ok = true;

    for (int tx = tx0; tx < tx1 && ok; ++tx) {
        const int stripLeft = tx * kTile;
        const int cx0 = std::max(stripLeft, s.limits.left);
        const int cx1 = std::min(stripLeft + kTile, s.limits.right);
        if (cx0 >= cx1)
            continue;
        // TB_GetData: marks, then the rows that need reading.
        bool anyMarked = false;
        for (int t = 0; t < tileRows; ++t) {
            uniform[t] = 0;
            const int srcTx = tx, srcTy = rowsTop / kTile + t;
            if (!aligned || srcTx < 0 || srcTy < 0 || srcTx >= s.src->tilesAcross() || srcTy >= s.src->tilesDown())
                continue;
            const int index = s.src->tileIndex(srcTx, srcTy);
            if (!s.src->isTileMonotone(index))
                continue;
            TIn v;
            s.src->getTileMonotoneValue(index, &v);
            const float value = toFloat(v);
            // Two neighbouring uniform tiles with different values form an edge that the blur must
            // soften. Leaving the second unmarked has it read as ordinary data and ensures that a
            // run of marked tiles has one single value.
            if (t > 0 && uniform[t - 1] && values[t - 1] != value)
                continue;
            uniform[t] = 1;
            values[t] = value;
            anyMarked = true;
        }
        // All 64 lanes are filtered even where the strip is narrower, so lanes that no read fills
        // get a defined value. They are not written to dst.
        if (cx0 > stripLeft || cx1 < stripLeft + kTile)
            std::fill(A, A + size_t(len) * kTile, 0.0f);
        if (!anyMarked) {
            std::fill(settled, settled + tileRows, 0);
            std::fill(idle, idle + tileRows, 0);
            TB_ActuallyGetData(*s.src, IRect(cx0, rowsTop, cx1, rowsBottom), stripLeft, rowsTop, A, inCache);
        } else {
            // A settled tile has only uniform tiles within the reach of all passes, so its result
            // is its own constant. An idle one also has only settled tiles within radiusTiles, so
            // its rows are not even filled in.
            ExpandMonotone(settled, uniform, tileRows, alg.reachTiles);
            ExpandMonotone(idle, settled, tileRows, alg.radiusTiles);
            for (int t = 0; t < tileRows; ++t) {
                const int r0 = t * kTile, r1 = std::min(r0 + kTile, len);
                if (uniform[t] && !idle[t])
                    std::fill(A + size_t(r0) * kTile, A + size_t(r1) * kTile, values[t]);
                else if (!uniform[t])
                    TB_ActuallyGetData(*s.src, IRect(cx0, rowsTop + r0, cx1, rowsTop + r1), stripLeft, rowsTop, A,
                                       inCache);
            }
        }

        // Three passes, ping-pong; the last writes transposed.
        float* in = A;
        float* out = B;
        for (int pass = 0; pass < alg.passes && ok; ++pass) {
            const bool last = pass == alg.passes - 1;
            bool started = false;
            for (int t = 0; t < tileRows; ++t) {
                // The running sum is not restarted after a settled stretch: there the window saw
                // one constant and the weights add up to 1, so acc already holds that constant
                // when filtering resumes.
                if (!settled[t]) {
                    if (!started) {
                        const int p0 = t * kTile;
                        const int r = alg.radius;
                        const float ab = alg.centerWeight;
                        for (int k = 0; k < kTile; ++k) {
                            // Builds the result for row p0 - 1, which the first step then moves to
                            // p0. Rows above p0 count as copies of row p0: at the strip's top by
                            // edge replication, after a settled tile because the rows on both
                            // sides are still equal. With r = 2, row p0 weighs 2 ab + beta here,
                            // plus ab from the loop, and row p0 + 1 weighs beta.
                            float sum = (float(r) * ab + alg.outerWeight) * in[size_t(p0) * kTile + k];
                            for (int q = p0; q <= p0 + r - 2; ++q)
                                sum += ab * in[size_t(clampRow(q, len)) * kTile + k];
                            sum += alg.outerWeight * in[size_t(clampRow(p0 + r - 1, len)) * kTile + k];
                            acc[k] = sum;
                        }
                        started = true;
                    }
#ifdef CORVANTA_BLUR_SSE
                    if (vector)
                        TB_ProcessTile_SSE(in, out, acc, alg, t, len, stride, last);
                    else
#endif
                        TB_ProcessTile(in, out, acc, alg, t, len, stride, last);
                } else if (!idle[t] && !last) {
                    // The buffers swap after each pass, so the constant has to be written again
                    // for the next pass, whose windows may reach into this tile. The last pass
                    // needs none, as settled tiles are filled directly in dst.
                    const int r0 = t * kTile, r1 = std::min(r0 + kTile, len);
                    std::fill(out + size_t(r0) * kTile, out + size_t(r1) * kTile, values[t]);
                }
                if (s.progress) {
                    // Settled tiles count as steps too, because the estimate covers every tile row
                    // of every pass.
                    s.progress->incStep();
                    if (s.progress->canceled())
                        ok = false;
                }
                if (!ok)
                    break;
            }
            std::swap(in, out);
        }
        if (!ok)
            break;
        const float* result = in; // the buffer the last pass wrote

        // TB_SetData: per tile row, the transposed destination block.
        TOut* conv = outCache.conversion.data();
        for (int t = 0; t < tileRows; ++t) {
            const int i0 = t * kTile, i1 = std::min(i0 + kTile, len);
            // Rows of the strip become columns of dst and lanes become rows. The block is then cut
            // to the write area, so a strip wider than requested changes nothing outside it.
            IRect target(rowsTop + i0 + s.shiftX, cx0 + s.shiftY, rowsTop + i1 + s.shiftX, cx1 + s.shiftY);
            target &= s.write;
            target &= s.dst->rect();
            if (target.isEmpty())
                continue;
            if (settled[t]) {
                // The constant takes the same rounding and limiting as filtered samples, so filled
                // and filtered tiles meet without a step.
                const TOut v = fromFloat<TOut>(values[t], s.clamp);
                s.dst->fillRect(target, &v);
                continue;
            }
            for (int yd = target.top; yd < target.bottom; ++yd) {
                const int lane = yd - s.shiftY - stripLeft;
                const float* row = result + size_t(lane) * size_t(stride);
                TOut* o = conv + size_t(yd - target.top) * kTile;
                for (int xd = target.left; xd < target.right; ++xd)
                    o[xd - target.left] = fromFloat<TOut>(row[xd - s.shiftX - rowsTop], s.clamp);
            }
            setData(*s.dst, target, conv, kTile * sizeof(TOut));
        }
    }
    if (s.progress)
        s.progress->endIsolation();
    return ok;
}

} // namespace

void TB_AlgData2D::MakeValues(float sigma, int n, TB_AlgData& d)
{
    const float s = sigma > 0.0f ? sigma : 0.0f;
    // The width a plain box would need for a variance of sigma^2 / n per pass, since a box of odd
    // width w has variance (w^2 - 1) / 12. The filter mixes the odd widths wl and wl + 2 around
    // it.
    const float w = std::sqrt(12.0f * s * s / float(n) + 1.0f);
    int wl = int(w);
    if (wl % 2 == 0)
        wl -= 1;
    const int wu = wl + 2;
    const float varL = float(wl * wl - 1) / 12.0f;
    const float varU = float(wu * wu - 1) / 12.0f;
    // For sigma = 2 and n = 3 the variance per pass is 1.333 and w = 4.12, so wl = 3 and wu = 5
    // with variances 0.667 and 2. That gives alpha = 0.1667, beta = 0.1 and radius 2, and the
    // weights sum to 3 * 0.1667 + 5 * 0.1 = 1. Sigma 0 gives alpha = 1, beta = 0 and radius 1,
    // which leaves the samples unchanged.
    const float alpha = (s * s / float(n) - varU) / ((varL - varU) * float(wl));
    const float beta = (1.0f - float(wl) * alpha) / float(wu);
    d.radius = (wl + 1) / 2;
    d.passes = n;
    d.innerWeight = alpha;
    d.outerWeight = beta;
    d.centerWeight = alpha + beta;
    d.radiusTiles = (d.radius - 1) / kTile + 1;
    // All passes together reach radius * n rows, rounded up to tiles: radius 20 with 3 passes
    // reaches 60 rows, one tile; radius 22 reaches 66 rows, two tiles.
    d.reachTiles = (d.radius * n - 1) / kTile + 1;
}

TB_AlgData2D::TB_AlgData2D(float sigmaX, float sigmaY, int n)
{
    MakeValues(sigmaX, n, x);
    MakeValues(sigmaY, n, y);
}

template <class T>
T* TB_IOData<T>::reserve(size_t count)
{
    if (count <= size_)
        return data_;
    // aligned_alloc wants a size that is a multiple of the alignment.
    const size_t bytes = ((count * sizeof(T)) + 15) & ~size_t(15);
    void* p = std::aligned_alloc(16, bytes);
    if (!p)
        throw std::bad_alloc();
    // The old block is released only after the new one exists, so a failed allocation throws and
    // leaves the array as it was.
    std::free(data_);
    data_ = static_cast<T*>(p);
    size_ = count;
    return data_;
}

template class TB_IOData<float>;
template class TB_IOData<unsigned char>;
template class TB_IOData<unsigned short>;

void cpuid(int regs[4], int leaf)
{
#ifdef CORVANTA_BLUR_SSE
    unsigned a = 0, b = 0, c = 0, d = 0;
    __cpuid(leaf, a, b, c, d);
    regs[0] = int(a);
    regs[1] = int(b);
    regs[2] = int(c);
    regs[3] = int(d);
#else
    // Reporting leaf 0 as the highest makes Check_SSEAvailable answer false on other processors.
    regs[0] = regs[1] = regs[2] = regs[3] = 0;
#endif
}

bool Check_SSEAvailable()
{
    int regs[4];
    cpuid(regs, 0);
    if (regs[0] < 1)
        return false;
    cpuid(regs, 1);
    return (regs[3] >> 25) & 1;
}

void SetVectorLoopsAllowed(bool allowed) { vectorLoopsAllowed().store(allowed); }

bool VectorLoopsUsed()
{
    static const bool available = Check_SSEAvailable();
    return available && vectorLoopsAllowed().load();
}

} // namespace ns_cltBlur

using namespace ns_cltBlur;

template <class T>
void Bluring_CLT(const DataChannel* src, DataChannel* dst, const Nuvel::Detail::PointT<float>& sigma, const IRect& rect,
                 const IRect& bounds, ProgressData* progress, bool clamp)
{
    if (!src || !dst || rect.isEmpty())
        return;
    // Written as a negated test so that a NaN sigma counts as no blur. If only one sigma is
    // positive both stages still run, and the other axis gets the filter that changes nothing.
    if (!(sigma.x > 0.0f) && !(sigma.y > 0.0f)) {
        if (dst != src)
            dst->copy(*src, rect, rect.topLeft());
        return;
    }
    const TB_AlgData2D alg(sigma.x, sigma.y, 3);
    // The area whose samples reach rect through all passes.
    const int64_t gx = int64_t(alg.x.radius) * alg.x.passes, gy = int64_t(alg.y.radius) * alg.y.passes;
    // Computed in 64 bits and limited to the int range, so a rect close to the limits does not
    // wrap around.
    auto grow = [](int v, int64_t d) { return int(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, v + d))); };
    IRect area(grow(rect.left, -gx), grow(rect.top, -gy), grow(rect.right, gx), grow(rect.bottom, gy));
    if (bounds.isEmpty())
        return;
    area &= bounds;
    // rect lies farther from the valid data than the blur reaches; dst is left untouched.
    if (area.isEmpty())
        return;
    // Matches what the first stage writes, whole tiles cut at bounds, so the intermediate channel
    // is filled completely before the second stage reads it. Parts of rect outside bounds are not
    // written.
    IRect widened(floorTile(area.left) * 64, floorTile(area.top) * 64, ceilTile(area.right) * 64,
                  ceilTile(area.bottom) * 64);
    widened &= bounds;
    DataChannel transposed(ISize(widened.height(), widened.width()), -3);

    TB_Cache<T> cacheT(0, bounds);
    TB_Cache<float> cacheF(0, bounds);
    if (progress)
        progress->startIsolation();
    bool ok = true;
    if (progress) {
        progress->setComplexity(0.5);
        ok = !progress->canceled();
    }
    if (ok) {
        // The shifts move the widened area to the origin of the transposed channel. clamp is off
        // here because it would cut the intermediate floats to 0..1, while those of integer
        // channels run up to 255 or 65535.
        StageArgs first{src, area, bounds, &transposed, -widened.top, -widened.left, transposed.rect(), &alg.y,
                        progress, false};
        ok = TB_VPass<T, float>(first, cacheT, cacheF);
    }
    if (ok && progress) {
        progress->setComplexity(0.5);
        ok = !progress->canceled();
    }
    if (ok) {
        // Reads only the transposed channel, which is why dst may be the source itself: no sample
        // of src is needed any more. The shifts undo those of the first stage, and writing is
        // limited to rect.
        StageArgs second{&transposed, transposed.rect(), transposed.rect(), dst, widened.left, widened.top, rect,
                         &alg.x, progress, clamp};
        TB_VPass<float, T>(second, cacheF, cacheT);
    }
    if (progress)
        progress->endIsolation();
}

template <class T>
void Bluring_CLT(const PixelPlane* src, PixelPlane* dst, const Nuvel::Detail::PointT<float>& sigma, const IRect& rect,
                 const ChannelSet& channels, const IRect& bounds, ProgressData* progress, bool clamp)
{
    if (!src || !dst)
        return;
    // At least 1, so that an empty set does not divide by zero below.
    const int count = std::max(1, channels.count());
    for (Channel c : channels) {
        if (!src->hasChannel(c) || !dst->hasChannel(c))
            continue;
        if (progress) {
            // Each channel gets an equal share of the progress. A cancellation seen here leaves
            // the remaining channels as they were.
            progress->setComplexity(1.0 / count);
            if (progress->canceled())
                return;
        }
        const DataChannel* from = src->channelReadOnly(c);
        DataChannel* to = dst->channelReadWrite(c);
        // Blurring a plane onto itself uses the writable channel on both sides, so the test for
        // src and dst being the same channel holds.
        if (src == dst)
            from = to;
        Bluring_CLT<T>(from, to, sigma, rect, bounds, progress, clamp);
    }
}

void BlurChannel(const DataChannel* src, DataChannel* dst, const Nuvel::Detail::PointT<float>& sigma, const IRect& rect,
                 const IRect& bounds, ProgressData* progress, bool clamp)
{
    // Channels of different sample types are not converted; the call returns without writing.
    if (!src || !dst || src->type() != dst->type())
        return;
    switch (src->type()) {
    case -1:
        Bluring_CLT<unsigned char>(src, dst, sigma, rect, bounds, progress, clamp);
        break;
    case -2:
        Bluring_CLT<unsigned short>(src, dst, sigma, rect, bounds, progress, clamp);
        break;
    case -3:
        Bluring_CLT<float>(src, dst, sigma, rect, bounds, progress, clamp);
        break;
    default:
        break;
    }
}

// The template bodies are in this source file, so a further sample type needs its own instance
// here, and one of TB_IOData as well, before other files can link to it.
#define CORVANTA_BLUR_INSTANCE(T)                                                                                      \
    template void Bluring_CLT<T>(const DataChannel*, DataChannel*, const Nuvel::Detail::PointT<float>&, const IRect&, \
                                 const IRect&, ProgressData*, bool);                                                   \
    template void Bluring_CLT<T>(const PixelPlane*, PixelPlane*, const Nuvel::Detail::PointT<float>&, const IRect&,   \
                                 const ChannelSet&, const IRect&, ProgressData*, bool);
CORVANTA_BLUR_INSTANCE(unsigned char)
CORVANTA_BLUR_INSTANCE(unsigned short)
CORVANTA_BLUR_INSTANCE(float)
#undef CORVANTA_BLUR_INSTANCE

} // namespace DataStorage
} // namespace Nuvel
