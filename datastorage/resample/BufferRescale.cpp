/*
 * Rescales interleaved pixel buffers by three methods: whole-box averaging, area-weighted summing
 * and a separable five-tap kernel. rescaleBSpline is the entry that chooses between them: strong
 * reductions go to reduceBoxed or rescaleSumming outright, while one that shrinks one axis and
 * enlarges the other is first reduced into a temporary buffer and then finished by the kernel. The
 * kernel and the summing path handle one colour channel at a time through a float buffer that is
 * reused for the next channel. Cancelling makes a function return early with the destination
 * partly written, and since they return void, the caller has to ask the progress object.
 */
#include "datastorage/resample/BufferRescale.h"

#include "datastorage/resample/ParallelFor.h"
#include "datastorage/resample/ProgressScope.h"
#include "datastorage/resample/RescaleWeights.h"
#include "datastorage/resample/SampleRounding.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Nuvel {
namespace DataStorage {

using namespace Detail;

namespace {

// Kernel passes of at least this many output samples use all cores.
constexpr long kParallelSamples = 1L << 16;

// For len = 10, index -2 becomes 0 and 11 becomes 9, which repeats the edge sample; len must be at
// least 1.
inline int clampIndex(int i, int len) { return i < 0 ? 0 : i >= len ? len - 1 : i; }

// Runs rows 0 .. count - 1 of a pass: in parallel pieces without progress,
// else row by row with a step (and cancel test) after each. False: cancelled.
template <class Body>
bool rowPass(int count, long samples, ProgressData* progress, Body&& body)
{
    if (!progress) {
        // The body may run on several row ranges at once, so it must write nothing outside its own
        // rows. A 256 x 256 pass reaches the threshold of 65536, a 256 x 255 pass stays a single
        // call.
        if (samples >= kParallelSamples)
            parallelFor(count, 8, body);
        else
            body(0, count);
        return true;
    }
    for (int y = 0; y < count; ++y) {
        body(y, y + 1);
        if (!progressStepOrStop(progress))
            return false;
    }
    return true;
}

// The five-tap kernel from srcW x srcH to dstW x dstH, channel by channel:
// a column pass into F (srcW x dstH floats), then a row pass into dst.
template <int N>
void kernelRescale(unsigned char* dst, int dstW, int dstH, const unsigned char* src, int srcW, int srcH,
                   ProgressData* progress)
{
    // cols holds one entry per destination column and rows one per destination row; each entry
    // gives a centre index and the weights of the taps from base - 2 to base + 2.
    std::vector<ns_BSpline::RescaleWeights> cols, rows;
    ns_BSpline::calcWeights(cols, srcW, dstW);
    ns_BSpline::calcWeights(rows, srcH, dstH);
    std::vector<float> F(size_t(srcW) * size_t(dstH));
    const size_t srcRow = size_t(srcW) * N;

    for (int c = 0; c < N; ++c) {
        bool go = rowPass(dstH, long(srcW) * dstH, progress, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const ns_BSpline::RescaleWeights& r = rows[size_t(y)];
                const unsigned char* tap[5];
                for (int k = 0; k < 5; ++k) {
                    int row = r.base - 2 + k;
                    // Rows are clamped only when the flag is set, so nearEdge must be true for
                    // every entry whose taps leave the source; otherwise the pointer below would
                    // run outside the buffer.
                    if (r.nearEdge)
                        row = clampIndex(row, srcH);
                    tap[k] = src + size_t(row) * srcRow + c;
                }
                float* out = F.data() + size_t(y) * srcW;
                for (int x = 0; x < srcW; ++x) {
                    const size_t o = size_t(x) * N;
                    float v = 0.0f;
                    for (int k = 0; k < 5; ++k)
                        v += float(tap[k][o]) * r.weights[k];
                    out[x] = v;
                }
            }
        });
        // The row pass reads all of F, so it can start only once the column pass has finished;
        // stopping here leaves channel c of the destination untouched.
        if (!go)
            return;
        go = rowPass(dstH, long(dstW) * dstH, progress, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const float* in = F.data() + size_t(y) * srcW;
                unsigned char* out = dst + size_t(y) * dstW * N + c;
                for (int x = 0; x < dstW; ++x) {
                    const ns_BSpline::RescaleWeights& q = cols[size_t(x)];
                    float v = 0.0f;
                    if (q.nearEdge) {
                        for (int k = 0; k < 5; ++k)
                            v += in[clampIndex(q.base - 2 + k, srcW)] * q.weights[k];
                    } else {
                        const float* t = in + (q.base - 2);
                        for (int k = 0; k < 5; ++k)
                            v += t[k] * q.weights[k];
                    }
                    out[size_t(x) * N] = toSample<unsigned char>(v, false);
                }
            }
        });
        if (!go)
            return;
    }
}

} // namespace

template <class T, int N>
void reduceBoxed(T* dst, int dstW, int dstH, const T* src, int srcW, int srcH, int fx, int fy,
                 ProgressData* progress)
{
    ProgressScope scope(progress);
    progressEstimate(progress, dstH);
    if (dstW < 1 || dstH < 1 || srcW < 1 || srcH < 1 || fx < 1 || fy < 1)
        return;
    for (int y = 0; y < dstH; ++y) {
        const int64_t r0 = int64_t(y) * fy;
        // Boxes at the bottom and right edges are cut short: with srcW = 5 and fx = 2 the third
        // box holds just column 4 and is divided by its own smaller count.
        const int64_t r1 = std::min<int64_t>(r0 + fy, srcH);
        T* out = dst + size_t(y) * dstW * N;
        for (int x = 0; x < dstW && r0 < r1; ++x) {
            const int64_t c0 = int64_t(x) * fx;
            const int64_t c1 = std::min<int64_t>(c0 + fx, srcW);
            if (c0 >= c1)
                break; // boxes past the source's right edge hold nothing
            const uint64_t count = uint64_t(r1 - r0) * uint64_t(c1 - c0);
            for (int c = 0; c < N; ++c) {
                uint64_t sum = 0;
                for (int64_t r = r0; r < r1; ++r) {
                    const T* s = src + (size_t(r) * srcW + size_t(c0)) * N + c;
                    for (int64_t i = c0; i < c1; ++i, s += N)
                        sum += *s;
                }
                // Adding half the count rounds to nearest with halves going up: samples 1 and 2
                // give (3 + 1) / 2 = 2. The integer sum would drop fractions, so T has to be an
                // integer type.
                out[size_t(x) * N + c] = T((sum + count / 2) / count);
            }
        }
        if (!progressStepOrStop(progress))
            return;
    }
}

template <class T, int N>
void rescaleSumming(T* dst, int dstW, int dstH, const T* src, int srcW, int srcH, ProgressData* progress,
                    bool clampFloat)
{
    ProgressScope scope(progress);
    // Enlarging is refused because the split below spreads a source pixel over at most two
    // destination pixels per axis, which holds only while sx and sy do not exceed 1.
    if (dstW < 1 || dstH < 1 || srcW < 1 || srcH < 1 || dstW > srcW || dstH > srcH)
        return;
    const float sx = float(dstW) / float(srcW);
    const float sy = float(dstH) / float(srcH);
    std::vector<int> idxX(static_cast<size_t>(srcW)), idxY(static_cast<size_t>(srcH));
    std::vector<float> fracX(static_cast<size_t>(srcW)), fracY(static_cast<size_t>(srcH));
    for (int i = 0; i < srcW; ++i) {
        const float p = float(i) * sx;
        idxX[size_t(i)] = truncToInt32(p);
        // This is the share of source column i that falls into destination column idxX; the rest
        // goes to the next one. For 3 columns to 2, sx is 2/3 and the shares are 1, 0.5 and 1, so
        // column 1 is split evenly.
        fracX[size_t(i)] = std::min((float(idxX[size_t(i)] + 1) - p) / sx, 1.0f);
    }
    for (int j = 0; j < srcH; ++j) {
        const float p = float(j) * sy;
        idxY[size_t(j)] = truncToInt32(p);
        fracY[size_t(j)] = std::min((float(idxY[size_t(j)] + 1) - p) / sy, 1.0f);
    }
    progressEstimate(progress, N * srcH);
    const float area = sx * sy;
    std::vector<float> A(size_t(dstW) * size_t(dstH));

    for (int c = 0; c < N; ++c) {
        // The accumulator is shared by all channels, so sums left from the previous one must be
        // cleared.
        std::fill(A.begin(), A.end(), 0.0f);
        for (int j = 0; j < srcH; ++j) {
            const float b = fracY[size_t(j)];
            const int Y = idxY[size_t(j)];
            const bool below = Y + 1 < dstH;
            float* a0 = A.data() + size_t(Y) * dstW;
            float* a1 = below ? a0 + dstW : nullptr;
            const T* s = src + size_t(j) * srcW * N + c;
            for (int i = 0; i < srcW; ++i) {
                const float v = float(s[size_t(i) * N]);
                const float a = fracX[size_t(i)];
                const int X = idxX[size_t(i)];
                // In the last destination column there is no neighbour to take the remainder; it
                // is dropped instead of being written into the next row.
                const bool right = X + 1 < dstW;
                a0[X] += (v * a) * b;
                if (right)
                    a0[X + 1] += (v * (1.0f - a)) * b;
                if (below) {
                    a1[X] += (v * a) * (1.0f - b);
                    if (right)
                        a1[X + 1] += (v * (1.0f - a)) * (1.0f - b);
                }
            }
            if (progress) {
                progressStep(progress);
                if (progressCancelled(progress))
                    return;
            }
        }
        T* out = dst + c;
        const size_t n = size_t(dstW) * size_t(dstH);
        for (size_t k = 0; k < n; ++k)
            out[k * N] = toSample<T>(A[k] * area, clampFloat);
    }
}

template <class T, int N>
void rescaleBSpline(T* dst, int dstW, int dstH, const T* src, int srcW, int srcH, ProgressData* progress,
                    bool clampFloat)
{
    ProgressScope scope(progress);
    if (dstW < 1 || dstH < 1 || srcW < 1 || srcH < 1)
        return;
    const double preShare = (srcW / 2 > dstW || srcH / 2 > dstH) ? 0.25 : 0.0;
    // Declared at function level because src may point into it until the kernel has finished.
    std::vector<T> reduced;
    // Sizes that stay above half the source on both axes go straight to the kernel, as do
    // enlargements.
    if (!(srcW / 2 < dstW && srcH / 2 < dstH)) {
        const int fy = std::max(srcH / dstH, 1);
        const int fx = std::max(srcW / dstW, 1);
        if (fx >= 2 || fy >= 2) {
            const int rw = int((int64_t(srcW) + fx - 1) / fx);
            const int rh = int((int64_t(srcH) + fy - 1) / fy);
            // Rounded up, 100 to 50 gives fx = 2 and rw = 50, an exact box reduction. 100 to 30
            // gives fx = 3 and rw = 34, which misses the target and falls through to summing.
            if (rw == dstW && rh == dstH) {
                reduceBoxed<T, N>(dst, dstW, dstH, src, srcW, srcH, fx, fy, progress);
                return;
            }
            if (dstW <= srcW && dstH <= srcH) {
                rescaleSumming<T, N>(dst, dstW, dstH, src, srcW, srcH, progress, clampFloat);
                return;
            }
            // Reached only when one axis shrinks and the other grows: 100 x 20 to 30 x 40 is first
            // summed to 34 x 20, then the kernel takes it to 30 x 40.
            reduced.assign(size_t(rw) * size_t(rh) * N, T(0));
            progressComplexity(progress, preShare);
            rescaleSumming<T, N>(reduced.data(), rw, rh, src, srcW, srcH, progress, clampFloat);
            if (progressCancelled(progress))
                return;
            src = reduced.data();
            srcW = rw;
            srcH = rh;
        }
    }
    progressComplexity(progress, 1.0 - preShare);
    // The kernel makes two passes of dstH rows for each of the N channels, one step per row.
    progressEstimate(progress, 2 * N * dstH);
    // kernelRescale takes unsigned char buffers, so this template compiles for that sample type
    // alone.
    kernelRescale<N>(dst, dstW, dstH, src, srcW, srcH, progress);
}

// Callers in other files can link only to these instances, with one or four interleaved channels.
template void rescaleBSpline<unsigned char, 4>(unsigned char*, int, int, const unsigned char*, int, int,
                                               ProgressData*, bool);
template void rescaleBSpline<unsigned char, 1>(unsigned char*, int, int, const unsigned char*, int, int,
                                               ProgressData*, bool);
template void rescaleSumming<unsigned char, 4>(unsigned char*, int, int, const unsigned char*, int, int,
                                               ProgressData*, bool);
template void rescaleSumming<unsigned char, 1>(unsigned char*, int, int, const unsigned char*, int, int,
                                               ProgressData*, bool);
template void reduceBoxed<unsigned char, 4>(unsigned char*, int, int, const unsigned char*, int, int, int, int,
                                            ProgressData*);
template void reduceBoxed<unsigned char, 1>(unsigned char*, int, int, const unsigned char*, int, int, int, int,
                                            ProgressData*);

} // namespace DataStorage
} // namespace Nuvel
