#include "datastorage/resample/FastBlur.h"

#include "datastorage/FloatToInt.h"
#include "datastorage/resample/ParallelFor.h"
#include "datastorage/resample/ProgressScope.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Nuvel {
namespace DataStorage {

using Detail::parallelFor;
using Detail::progressCancelled;
using Detail::progressEstimate;
using Detail::progressSteps;
using Detail::progressStepOrStop;
using Detail::ProgressScope;

namespace {

// Images at least this large are spread over the cores when no progress
// object asks for rows and columns to be counted one by one.
constexpr long kParallelPixels = 1L << 18;
// Columns of the vertical passes filtered side by side (reads whole rows).
constexpr int kLanes = 16;
// Longest extension of a line past its end (sigma above about 21845).
constexpr int32_t kMaxExtension = 1 << 16;

inline unsigned char storeRounded(float v) { return lowBits8(roundToInt32(v)); }

inline unsigned char storeClamped(double v)
{
    const int32_t r = roundToInt32(v);
    return static_cast<unsigned char>(r < 0 ? 0 : r > 255 ? 255 : r);
}

template <int N>
void copyChannel(int w, int h, const unsigned char* src, int srcStride, unsigned char* dst, int dstStride, int c)
{
    if (src == dst || w < 1 || h < 1)
        return;
    for (int y = 0; y < h; ++y) {
        const unsigned char* s = src + size_t(y) * srcStride + c;
        unsigned char* d = dst + size_t(y) * dstStride + c;
        for (int x = 0; x < w; ++x)
            d[size_t(x) * N] = s[size_t(x) * N];
    }
}

// Runs body(begin, end) over count items: item by item with a progress step
// (and a cancel test) after each when a progress object is given, else in
// parallel pieces when the image is large. Returns false when cancelled.
template <class Body>
bool runPass(int count, int itemsPerStep, bool parallel, ProgressData* progress, Body&& body)
{
    if (!progress) {
        if (parallel)
            parallelFor(count, 1, body);
        else
            body(0, count);
        return true;
    }
    for (int i = 0; i < count; ++i) {
        body(i, i + 1);
        for (int s = 0; s < itemsPerStep; ++s)
            if (!progressStepOrStop(progress))
                return false;
    }
    return true;
}

// ---- Recursive Gaussian (Young and van Vliet) ----

struct IirCoefficients {
    double B, b1, b2, b3;
};

IirCoefficients iirCoefficients(float sigmaF)
{
    const double sigma = sigmaF;
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double q2 = q * q, q3 = q2 * q;
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    const double b1 = 2.44413 * q + 2.85619 * q2 + 1.26661 * q3;
    const double b2 = -(1.4281 * q2 + 1.26661 * q3);
    const double b3 = 0.422205 * q3;
    IirCoefficients c;
    c.b1 = b1 / b0;
    c.b2 = b2 / b0;
    c.b3 = b3 / b0;
    c.B = 1 - (c.b1 + c.b2 + c.b3);
    return c;
}

// Filters `lanes` lines stored side by side (element i of lane j at
// buf[i * K + j]): n samples each, extended to total = n + e by repeating
// the last one, forward and then backward, in place. The result of a line
// is elements 0 .. n - 1. Each lane's arithmetic is that of a lone line.
template <int K>
void filterLines(double* buf, int lanes, int n, int total, const IirCoefficients& c)
{
    const double B = c.B, b1 = c.b1, b2 = c.b2, b3 = c.b3;
    const double s123 = b1 + b2 + b3, s23 = b2 + b3;
    double last[K];
    for (int j = 0; j < lanes; ++j)
        last[j] = buf[size_t(n - 1) * K + j];
    // Forward, starting as if the line continued to the left with x[0].
    for (int j = 0; j < lanes; ++j) {
        const double x0 = buf[j];
        buf[K + j] = B * buf[K + j] + s123 * x0;
        buf[2 * K + j] = B * buf[2 * K + j] + b1 * buf[K + j] + s23 * x0;
    }
    for (int i = 3; i < total; ++i) {
        double* y = buf + size_t(i) * K;
        if (i < n) {
            for (int j = 0; j < lanes; ++j)
                y[j] = B * y[j] + b1 * y[j - K] + b2 * y[j - 2 * K] + b3 * y[j - 3 * K];
        } else {
            for (int j = 0; j < lanes; ++j)
                y[j] = B * last[j] + b1 * y[j - K] + b2 * y[j - 2 * K] + b3 * y[j - 3 * K];
        }
    }
    // Backward, starting as if the line continued to the right with y[N-1].
    double* z = buf + size_t(total - 1) * K;
    for (int j = 0; j < lanes; ++j) {
        const double yl = z[j];
        z[j - K] = B * z[j - K] + s123 * yl;
        z[j - 2 * K] = B * z[j - 2 * K] + b1 * z[j - K] + s23 * yl;
    }
    for (int i = total - 4; i >= 0; --i) {
        double* zi = buf + size_t(i) * K;
        for (int j = 0; j < lanes; ++j)
            zi[j] = B * zi[j] + b1 * zi[j + K] + b2 * zi[j + 2 * K] + b3 * zi[j + 3 * K];
    }
}

template <int N>
void recursiveBlur(int w, int h, const unsigned char* src, int srcStride, unsigned char* dst, int dstStride,
                   const bool* mask, float* work, float sigma, ProgressData* progress)
{
    const IirCoefficients coeff = iirCoefficients(sigma);
    // The line extension; capped so that an absurd sigma cannot ask for
    // gigabytes of scratch lines (the filter has long settled by then).
    int32_t e = roundToInt32(3.0f * sigma);
    if (e < 0 || e > kMaxExtension)
        e = kMaxExtension;
    const int lineLen = std::max(w, h) + e;
    const bool parallel = !progress && long(w) * h >= kParallelPixels;
    const int blocks = (w + kLanes - 1) / kLanes;

    for (int c = 0; c < N; ++c) {
        if (!mask[c]) {
            copyChannel<N>(w, h, src, srcStride, dst, dstStride, c);
            progressSteps(progress, w + h);
            continue;
        }
        // Horizontal pass: source rows into the work buffer.
        bool go = runPass(h, 1, parallel, progress, [&](int y0, int y1) {
            std::unique_ptr<double[]> line(new double[size_t(lineLen)]());
            for (int y = y0; y < y1; ++y) {
                const unsigned char* s = src + size_t(y) * srcStride + c;
                for (int x = 0; x < w; ++x)
                    line[size_t(x)] = double(s[size_t(x) * N]);
                filterLines<1>(line.get(), 1, w, w + e, coeff);
                float* out = work + size_t(y) * w;
                for (int x = 0; x < w; ++x)
                    out[x] = float(line[size_t(x)]);
            }
        });
        if (!go)
            return;
        // Vertical pass: work buffer columns, kLanes side by side, into the
        // destination.
        auto filterBlock = [&](int b, double* lines) {
            const int x0 = b * kLanes;
            const int lanes = std::min(kLanes, w - x0);
            for (int y = 0; y < h; ++y) {
                const float* in = work + size_t(y) * w + x0;
                double* l = lines + size_t(y) * kLanes;
                for (int j = 0; j < lanes; ++j)
                    l[j] = double(in[j]);
            }
            filterLines<kLanes>(lines, lanes, h, h + e, coeff);
            return lanes;
        };
        auto columns = [&](int b0, int b1) {
            std::unique_ptr<double[]> lines(new double[size_t(h + e) * kLanes]());
            for (int b = b0; b < b1; ++b) {
                const int x0 = b * kLanes;
                const int lanes = filterBlock(b, lines.get());
                for (int y = 0; y < h; ++y) {
                    unsigned char* d = dst + size_t(y) * dstStride + size_t(x0) * N + c;
                    const double* l = lines.get() + size_t(y) * kLanes;
                    for (int j = 0; j < lanes; ++j)
                        d[size_t(j) * N] = storeClamped(l[j]);
                }
            }
        };
        if (progress) {
            // Each column is written, then counted: a cancel leaves the
            // columns after it as they were.
            std::unique_ptr<double[]> lines(new double[size_t(h + e) * kLanes]());
            for (int b = 0; b < blocks; ++b) {
                const int x0 = b * kLanes;
                const int lanes = filterBlock(b, lines.get());
                for (int j = 0; j < lanes; ++j) {
                    unsigned char* d = dst + size_t(x0 + j) * N + c;
                    for (int y = 0; y < h; ++y)
                        d[size_t(y) * dstStride] = storeClamped(lines[size_t(y) * kLanes + size_t(j)]);
                    if (!progressStepOrStop(progress))
                        return;
                }
            }
        } else if (parallel) {
            parallelFor(blocks, 1, columns);
        } else {
            columns(0, blocks);
        }
    }
}

} // namespace

namespace ns_FastBlur {

void BuildGaussKernel1D(std::vector<float>& kernel, float sigma, int maxSize)
{
    const int32_t n = roundToInt32(6.0f * sigma);
    int size = std::max(n == INT32_MIN ? 3 : n + 1, 3);
    size = std::min(size, maxSize);
    if (size % 2 == 0)
        ++size;
    if (size < 1)
        size = 1;
    kernel.assign(size_t(size), 0.0f);
    const int r = size / 2;
    kernel[size_t(r)] = 1.0f;
    if (size > 1) {
        const float c = 1.0f / (-2.0f * sigma * sigma);
        float sum = 1.0f;
        for (int i = 1; i <= r; ++i) {
            const float g = expf(float(i * i) * c);
            kernel[size_t(r - i)] = g;
            kernel[size_t(r + i)] = g;
            sum += 2.0f * g;
        }
        for (float& k : kernel)
            k /= sum;
    }
}

template <>
void Bluring_classic<unsigned char, unsigned char, 1>(int w, int h, const unsigned char* src, int srcStride,
                                                       unsigned char* dst, int dstStride, const bool* mask,
                                                       float* work, const std::vector<float>& kernel,
                                                       ProgressData* progress)
{
    constexpr int N = 1;
    ProgressScope scope(progress);
    progressEstimate(progress, w + h);
    if (w < 1 || h < 1 || kernel.empty())
        return;
    std::unique_ptr<float[]> own;
    if (!work) {
        own.reset(new float[size_t(w) * size_t(h)]());
        work = own.get();
    }
    const int r = int(kernel.size()) / 2;
    const float* k = kernel.data();
    const bool parallel = !progress && long(w) * h >= kParallelPixels;

    for (int c = 0; c < N; ++c) {
        if (!mask[c]) {
            copyChannel<N>(w, h, src, srcStride, dst, dstStride, c);
            progressSteps(progress, w + h);
            continue;
        }
        bool go = runPass(h, 1, parallel, progress, [&](int y0, int y1) {
            for (int y = y0; y < y1; ++y) {
                const unsigned char* s = src + size_t(y) * srcStride + c;
                float* out = work + size_t(y) * w;
                for (int x = 0; x < w; ++x) {
                    float acc = 0.0f, wsum = 0.0f;
                    const int a = std::max(0, x - r), b = std::min(w - 1, x + r);
                    for (int xi = a; xi <= b; ++xi) {
                        const float kw = k[xi - x + r];
                        acc += float(s[size_t(xi) * N]) * kw;
                        wsum += kw;
                    }
                    out[x] = acc / wsum;
                }
            }
        });
        if (!go)
            return;
        go = runPass(w, 1, parallel, progress, [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x) {
                for (int y = 0; y < h; ++y) {
                    float acc = 0.0f, wsum = 0.0f;
                    const int a = std::max(0, y - r), b = std::min(h - 1, y + r);
                    for (int yi = a; yi <= b; ++yi) {
                        const float kw = k[yi - y + r];
                        acc += work[size_t(yi) * w + x] * kw;
                        wsum += kw;
                    }
                    dst[size_t(y) * dstStride + size_t(x) * N + c] = storeRounded(acc / wsum);
                }
            }
        });
        if (!go)
            return;
    }
}

} // namespace ns_FastBlur

template <>
void Bluring_fast<unsigned char, unsigned char, 1>(int w, int h, const unsigned char* src, int srcStride,
                                                   unsigned char* dst, int dstStride, const bool* mask, float* work,
                                                   float sigma, ProgressData* progress, bool)
{
    constexpr int N = 1;
    if (!(sigma > 0.0f)) {
        // Includes NaN: no blur, a plain copy.
        if (src != dst && h > 0 && w > 0)
            for (int y = 0; y < h; ++y)
                std::memmove(dst + size_t(y) * dstStride, src + size_t(y) * srcStride, size_t(w) * N);
        return;
    }
    if (sigma < 0.5f || w < 4 || h < 4) {
        std::vector<float> kernel;
        ns_FastBlur::BuildGaussKernel1D(kernel, sigma, 255);
        ns_FastBlur::Bluring_classic<unsigned char, unsigned char, 1>(w, h, src, srcStride, dst, dstStride, mask,
                                                                      work, kernel, progress);
        return;
    }
    ProgressScope scope(progress);
    progressEstimate(progress, w + h);
    std::unique_ptr<float[]> own;
    if (!work) {
        own.reset(new float[size_t(w) * size_t(h)]());
        work = own.get();
    }
    recursiveBlur<N>(w, h, src, srcStride, dst, dstStride, mask, work, sigma, progress);
}

} // namespace DataStorage
} // namespace Nuvel
