#include "datastorage/resample/RescaleBytes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Nuvel {

namespace {

// Cubic convolution kernel, a = -0.75, in the nested forms.
inline float cubicKernel(float t)
{
    t = std::fabs(t);
    if (t <= 1.0f)
        return ((1.25f * t - 2.25f) * t) * t + 1.0f;
    if (t < 2.0f)
        return ((t - 5.0f) * -0.75f * t - 6.0f) * t + 3.0f;
    return 0.0f;
}

// Cubic B-spline: (p(t+2) - 4 p(t+1) + 6 p(t) - 4 p(t-1)) / 6, p(u) = u^3 for u > 0.
inline float bspline(float t)
{
    auto p = [](float u) { return u > 0.0f ? u * u * u : 0.0f; };
    return (p(t + 2.0f) - 4.0f * p(t + 1.0f) + 6.0f * p(t) - 4.0f * p(t - 1.0f)) / 6.0f;
}

// Nearest integer, halves away from zero, held in 0..255 (NaN gives 0).
inline std::uint8_t toByte(float v)
{
    float const r = v < 0.0f ? v - 0.5f : v + 0.5f;
    if (r >= 255.0f)
        return 255;
    if (!(r >= 1.0f))
        return 0;
    return static_cast<std::uint8_t>(static_cast<int>(r));
}

// Averages boxes of fx x fy pixels (cut at the right and bottom edges) of
// the first `nb` bytes of each source pixel into a buffer of rw x rh pixels
// with nb bytes each (NB = 0: nb at run time).
template <int NB>
void boxReduce(std::vector<std::uint8_t>& out, int& rw, int& rh, std::uint8_t const* src, int srcW, int srcH,
               int srcS, int nbRuntime, int fx, int fy)
{
    int const nb = NB > 0 ? NB : nbRuntime;
    rw = (srcW + fx - 1) / fx;
    rh = (srcH + fy - 1) / fy;
    out.assign(std::size_t(rw) * std::size_t(rh) * std::size_t(nb), 0);
    std::vector<std::uint32_t> sums(std::size_t(rw) * std::size_t(nb));
    for (int by = 0; by < rh; ++by) {
        std::fill(sums.begin(), sums.end(), 0u);
        int const y0 = by * fy;
        int const y1 = std::min(y0 + fy, srcH);
        for (int y = y0; y < y1; ++y) {
            std::uint8_t const* p = src + std::size_t(y) * std::size_t(srcW) * std::size_t(srcS);
            for (int bx = 0; bx < rw; ++bx) {
                std::uint32_t* s = &sums[std::size_t(bx) * std::size_t(nb)];
                int const w = std::min(fx, srcW - bx * fx);
                for (int k = 0; k < w; ++k, p += srcS)
                    for (int c = 0; c < nb; ++c)
                        s[c] += p[c];
            }
        }
        std::uint8_t* o = &out[std::size_t(by) * std::size_t(rw) * std::size_t(nb)];
        for (int bx = 0; bx < rw; ++bx) {
            int const w = std::min(fx, srcW - bx * fx);
            std::uint32_t const n = std::uint32_t(w) * std::uint32_t(y1 - y0);
            for (int c = 0; c < nb; ++c)
                o[bx * nb + c] = std::uint8_t((sums[std::size_t(bx * nb + c)] + n / 2) / n);
        }
    }
}

// The span of taps with a weight other than 0 (taps of weight 0 add
// exactly nothing: a whole factor puts every sample at f = 0, one tap of
// four on each axis).
std::pair<int, int> tapSpan(RescaleWeights const& t)
{
    int first = 0, last = 3;
    while (first < 3 && t.w[first] == 0.0f)
        ++first;
    while (last > first && t.w[last] == 0.0f)
        --last;
    return std::pair<int, int>(first, last + 1);
}

// The tap span of every weight set.
std::vector<std::pair<int, int>> tapSpans(std::vector<RescaleWeights> const& w)
{
    std::vector<std::pair<int, int>> spans(w.size());
    for (std::size_t i = 0; i < w.size(); ++i)
        spans[i] = tapSpan(w[i]);
    return spans;
}

// The 4 x 4 cubic filter over an input of inW x inH pixels with inS bytes
// each, NB bytes processed (NB = 0: nb at run time).
template <int NB>
void cubicPass(std::uint8_t* dst, int dstW, int dstH, int dstS, std::uint8_t const* in, int inW, int inH, int inS,
               int nbRuntime)
{
    int const nb = NB > 0 ? NB : nbRuntime;
    std::vector<RescaleWeights> const wx = rescaleWeights(dstW, inW);
    std::vector<RescaleWeights> const wy = rescaleWeights(dstH, inH);
    auto const span = tapSpan;
    std::vector<std::pair<int, int>> const spanX = tapSpans(wx);
    std::size_t const inRow = std::size_t(inW) * std::size_t(inS);
    for (int y = 0; y < dstH; ++y) {
        RescaleWeights const& ry = wy[std::size_t(y)];
        auto const [j0, j1] = span(ry);
        std::uint8_t* out = dst + std::size_t(y) * std::size_t(dstW) * std::size_t(dstS);
        for (int x = 0; x < dstW; ++x, out += dstS) {
            RescaleWeights const& rx = wx[std::size_t(x)];
            auto const [k0, k1] = spanX[std::size_t(x)];
            float acc[16] = {};
            if (!ry.edge && !rx.edge && j1 - j0 == 4 && k1 - k0 == 4) {
                // All sixteen taps: fixed loops the compiler unrolls.
                std::uint8_t const* p0 = in + std::size_t(ry.base - 1) * inRow + std::size_t(rx.base - 1) * std::size_t(inS);
                for (int j = 0; j < 4; ++j) {
                    std::uint8_t const* p = p0 + std::size_t(j) * inRow;
                    for (int k = 0; k < 4; ++k, p += inS)
                        for (int c = 0; c < nb; ++c)
                            acc[c] += float(p[c]) * rx.w[k] * ry.w[j];
                }
            } else if (!ry.edge && !rx.edge) {
                std::uint8_t const* p0 = in + std::size_t(ry.base - 1) * inRow + std::size_t(rx.base - 1) * std::size_t(inS);
                for (int j = j0; j < j1; ++j) {
                    std::uint8_t const* p = p0 + std::size_t(j) * inRow + std::size_t(k0) * std::size_t(inS);
                    for (int k = k0; k < k1; ++k, p += inS)
                        for (int c = 0; c < nb; ++c)
                            acc[c] += float(p[c]) * rx.w[k] * ry.w[j];
                }
            } else {
                for (int j = j0; j < j1; ++j) {
                    int const sy = std::clamp(ry.base + j - 1, 0, inH - 1);
                    for (int k = k0; k < k1; ++k) {
                        int const sx = std::clamp(rx.base + k - 1, 0, inW - 1);
                        std::uint8_t const* p = in + std::size_t(sy) * inRow + std::size_t(sx) * std::size_t(inS);
                        for (int c = 0; c < nb; ++c)
                            acc[c] += float(p[c]) * rx.w[k] * ry.w[j];
                    }
                }
            }
            for (int c = 0; c < nb; ++c)
                out[c] = toByte(acc[c]);
        }
    }
}

using Float4 = float __attribute__((vector_size(16)));

// The first NB bytes at p as floats (lanes past NB zero).
template <int NB>
inline Float4 bytesAsFloats(std::uint8_t const* p)
{
#if defined(__SSE2__)
    if constexpr (NB == 4) {
        std::int32_t word;
        std::memcpy(&word, p, 4);
        const __m128i zero = _mm_setzero_si128();
        const __m128i v = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
        const __m128 f = _mm_cvtepi32_ps(v);
        Float4 r;
        std::memcpy(&r, &f, sizeof r);
        return r;
    }
#endif
    return Float4{float(p[0]), NB > 1 ? float(p[1]) : 0.0f, NB > 2 ? float(p[2]) : 0.0f, NB > 3 ? float(p[3]) : 0.0f};
}

// toByte of the first NB lanes into out. With SSE2: v + copysign(0.5, v)
// (the same sum as toByte's v - 0.5 or v + 0.5), held in 0..255 by max and
// min (maxps gives 0 for NaN, as toByte does) and truncated: for every input
// the byte toByte gives.
template <int NB>
inline void toBytes(Float4 const& acc, std::uint8_t* out)
{
#if defined(__SSE2__)
    __m128 x;
    std::memcpy(&x, &acc, sizeof x);
    const __m128 half = _mm_or_ps(_mm_and_ps(x, _mm_castsi128_ps(_mm_set1_epi32(int(0x80000000u)))), _mm_set1_ps(0.5f));
    const __m128 r = _mm_min_ps(_mm_max_ps(_mm_add_ps(x, half), _mm_setzero_ps()), _mm_set1_ps(255.0f));
    const __m128i i = _mm_cvttps_epi32(r);
    const __m128i w = _mm_packs_epi32(i, i);
    const std::uint32_t b = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(w, w)));
    if constexpr (NB == 4) {
        std::memcpy(out, &b, 4);
    } else {
        for (int c = 0; c < NB; ++c)
            out[c] = std::uint8_t(b >> (8 * c));
    }
#else
    for (int c = 0; c < NB; ++c)
        out[c] = toByte(acc[c]);
#endif
}

// M output rows (weights wy[0..M)) on the same four input rows, whose
// column products are rows[0..4), for output columns [xb, xe): each
// product is loaded once and added into the M sums, each sum with the
// steps of one row at a time.
template <int M, int NB>
void rowsAtOnce(RescaleWeights const* wy, Float4 const* const rows[4], std::vector<std::pair<int, int>> const& spanX,
                int xb, int xe, std::uint8_t* out, int dstW, int dstS)
{
    std::size_t const down = std::size_t(dstW) * std::size_t(dstS);
    for (int x = xb; x < xe; ++x, out += dstS) {
        auto const [k0, k1] = spanX[std::size_t(x)];
        Float4 acc[M];
        for (int i = 0; i < M; ++i)
            acc[i] = Float4{0.0f, 0.0f, 0.0f, 0.0f};
        if (k1 - k0 == 4) {
            for (int i = 0; i < M; ++i) {
                Float4 a = acc[i];
                for (int j = 0; j < 4; ++j) {
                    Float4 const* h = rows[j] + (x - xb) * 4;
                    float const w = wy[i].w[j];
                    for (int k = 0; k < 4; ++k)
                        a += h[k] * w;
                }
                acc[i] = a;
            }
        } else {
            for (int j = 0; j < 4; ++j) {
                Float4 const* h = rows[j] + (x - xb) * 4;
                for (int k = k0; k < k1; ++k)
                    for (int i = 0; i < M; ++i)
                        acc[i] += h[k] * wy[i].w[j];
            }
        }
        for (int i = 0; i < M; ++i)
            toBytes<NB>(acc[i], out + std::size_t(i) * down);
    }
}

// The same filter for up to four bytes a pixel, the bytes in the lanes of
// one vector. A tap's product sample x column weight depends on the input
// row and the output column only, so each input row's products are made
// once (in column blocks, kept for the four rows an output row reads) and
// every output sample adds its taps' products times the row weights, in
// the order and with the single-precision steps of cubicPass.
template <int NB>
void cubicPassLanes(std::uint8_t* dst, int dstW, int dstH, int dstS, std::uint8_t const* in, int inW, int inH,
                    int inS)
{
    using F4 = Float4;
    std::vector<RescaleWeights> const wx = rescaleWeights(dstW, inW);
    std::vector<RescaleWeights> const wy = rescaleWeights(dstH, inH);
    auto const span = tapSpan;
    std::vector<std::pair<int, int>> const spanX = tapSpans(wx);
    std::size_t const inRow = std::size_t(inW) * std::size_t(inS);
    constexpr int kBlock = 1024;
    // Products of four input rows (row r in slot r % 4) for one block of
    // output columns: slot, column in the block, tap.
    std::vector<F4> ring(std::size_t(4) * kBlock * 4);
    for (int xb = 0; xb < dstW; xb += kBlock) {
        int const xe = std::min(dstW, xb + kBlock);
        int ringRow[4] = {-1, -1, -1, -1};
        auto products = [&](int r) -> F4 const* {
            F4* h = ring.data() + std::size_t(r & 3) * kBlock * 4;
            if (ringRow[r & 3] == r)
                return h;
            ringRow[r & 3] = r;
            std::uint8_t const* row = in + std::size_t(r) * inRow;
            for (int x = xb; x < xe; ++x) {
                RescaleWeights const& rx = wx[std::size_t(x)];
                auto const [k0, k1] = spanX[std::size_t(x)];
                for (int k = k0; k < k1; ++k) {
                    int const sx = rx.edge ? std::clamp(rx.base + k - 1, 0, inW - 1) : rx.base + k - 1;
                    std::uint8_t const* p = row + std::size_t(sx) * std::size_t(inS);
                    h[(x - xb) * 4 + k] = bytesAsFloats<NB>(p) * rx.w[k];
                }
            }
            return h;
        };
        for (int y = 0; y < dstH; ++y) {
            RescaleWeights const& ry = wy[std::size_t(y)];
            auto const [j0, j1] = span(ry);
            F4 const* rows[4] = {};
            for (int j = j0; j < j1; ++j)
                rows[j] = products(ry.edge ? std::clamp(ry.base + j - 1, 0, inH - 1) : ry.base + j - 1);
            std::uint8_t* out = dst + (std::size_t(y) * std::size_t(dstW) + std::size_t(xb)) * std::size_t(dstS);
            // The next output rows on the same four input rows (all taps):
            // up to four rows at once, each product loaded once for them.
            int m = 1;
            if (j1 - j0 == 4)
                while (m < 4 && y + m < dstH && wy[std::size_t(y + m)].base == ry.base &&
                       wy[std::size_t(y + m)].edge == ry.edge &&
                       span(wy[std::size_t(y + m)]) == std::pair<int, int>(0, 4))
                    ++m;
            if (m == 4) {
                rowsAtOnce<4, NB>(wy.data() + y, rows, spanX, xb, xe, out, dstW, dstS);
                y += 3;
                continue;
            }
            if (m >= 2) {
                rowsAtOnce<2, NB>(wy.data() + y, rows, spanX, xb, xe, out, dstW, dstS);
                y += 1;
                continue;
            }
            for (int x = xb; x < xe; ++x, out += dstS) {
                auto const [k0, k1] = spanX[std::size_t(x)];
                F4 acc = {0.0f, 0.0f, 0.0f, 0.0f};
                if (j1 - j0 == 4 && k1 - k0 == 4) {
                    for (int j = 0; j < 4; ++j) {
                        F4 const* h = rows[j] + (x - xb) * 4;
                        float const w = ry.w[j];
                        for (int k = 0; k < 4; ++k)
                            acc += h[k] * w;
                    }
                } else {
                    for (int j = j0; j < j1; ++j) {
                        F4 const* h = rows[j] + (x - xb) * 4;
                        float const w = ry.w[j];
                        for (int k = k0; k < k1; ++k)
                            acc += h[k] * w;
                    }
                }
                toBytes<NB>(acc, out);
            }
        }
    }
}

} // namespace

std::vector<RescaleWeights> rescaleWeights(int outSize, int inSize)
{
    std::vector<RescaleWeights> taps(std::size_t(std::max(outSize, 0)));
    for (int i = 0; i < outSize; ++i) {
        float s = ((float(i) + 0.5f) * float(inSize)) / float(outSize) - 0.5f;
        if (s < 0.0f)
            s = 0.0f;
        RescaleWeights& t = taps[std::size_t(i)];
        t.base = static_cast<std::int32_t>(s);
        float const f = s - float(t.base);
        t.w[0] = cubicKernel(f + 1.0f);
        t.w[1] = cubicKernel(f);
        t.w[2] = cubicKernel(1.0f - f);
        t.w[3] = cubicKernel(2.0f - f);
        t.edge = t.base < 2 || t.base + 2 >= inSize;
    }
    return taps;
}

void rescaleBytes2(std::uint8_t* dst, int dstW, int dstH, int dstS, std::uint8_t const* src, int srcW, int srcH,
                   int srcS)
{
    if (dstW <= 0 || dstH <= 0 || srcW <= 0 || srcH <= 0 || dstS <= 0 || srcS <= 0)
        return;
    int const nb = std::min({dstS, srcS, 16});

    // Reductions below half the size: boxes first.
    std::uint8_t const* in = src;
    int inW = srcW, inH = srcH, inS = srcS;
    std::vector<std::uint8_t> reduced;
    if (dstW < srcW / 2 || dstH < srcH / 2) {
        int const fx = std::max(1, static_cast<int>(std::floor(float(srcW) / float(dstW))));
        int const fy = std::max(1, static_cast<int>(std::floor(float(srcH) / float(dstH))));
        if (fx > 1 || fy > 1) {
            switch (nb) {
            case 3: boxReduce<3>(reduced, inW, inH, src, srcW, srcH, srcS, nb, fx, fy); break;
            case 4: boxReduce<4>(reduced, inW, inH, src, srcW, srcH, srcS, nb, fx, fy); break;
            default: boxReduce<0>(reduced, inW, inH, src, srcW, srcH, srcS, nb, fx, fy); break;
            }
            in = reduced.data();
            inS = nb;
        }
    }

    switch (nb) {
    case 1: cubicPassLanes<1>(dst, dstW, dstH, dstS, in, inW, inH, inS); break;
    case 2: cubicPassLanes<2>(dst, dstW, dstH, dstS, in, inW, inH, inS); break;
    case 3: cubicPassLanes<3>(dst, dstW, dstH, dstS, in, inW, inH, inS); break;
    case 4: cubicPassLanes<4>(dst, dstW, dstH, dstS, in, inW, inH, inS); break;
    default: cubicPass<0>(dst, dstW, dstH, dstS, in, inW, inH, inS, nb); break;
    }
}

void rescaleBytes(std::uint8_t* dst, int dstW, int dstH, int dstS, std::uint8_t const* src, int srcW, int srcH,
                  int srcS)
{
    if (dstW <= 0 || dstH <= 0 || srcW <= 0 || srcH <= 0 || dstS < 3 || srcS < 3)
        return;
    for (int y = 0; y < dstH; ++y) {
        float sy = ((float(y) + 0.5f) * float(srcH)) / float(dstH) - 0.5f;
        if (sy < 0.0f)
            sy = 0.0f;
        int const iy = static_cast<int>(sy);
        float const fy = sy - float(iy);
        for (int x = 0; x < dstW; ++x) {
            float sx = ((float(x) + 0.5f) * float(srcW)) / float(dstW) - 0.5f;
            if (sx < 0.0f)
                sx = 0.0f;
            int const ix = static_cast<int>(sx);
            float const fx = sx - float(ix);
            float acc[3] = {0.0f, 0.0f, 0.0f};
            for (int j = -1; j <= 2; ++j) {
                float const wy = bspline(fy - float(j));
                int const row = std::clamp(iy + j, 0, srcH - 1);
                for (int k = -1; k <= 2; ++k) {
                    float const w = wy * bspline(float(k) - fx);
                    int const col = std::clamp(ix + k, 0, srcW - 1);
                    std::uint8_t const* p = src + (std::size_t(row) * std::size_t(srcW) + std::size_t(col)) * std::size_t(srcS);
                    for (int c = 0; c < 3; ++c)
                        acc[c] += float(p[c]) * w;
                }
            }
            std::uint8_t* out = dst + (std::size_t(y) * std::size_t(dstW) + std::size_t(x)) * std::size_t(dstS);
            for (int c = 0; c < 3; ++c)
                out[c] = toByte(acc[c]);
        }
    }
}

} // namespace Nuvel
