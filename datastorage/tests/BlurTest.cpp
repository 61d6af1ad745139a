// Fast blur of 8-bit buffers: the Gaussian kernel, the exact convolution and
// the recursive filter, against plain references and OpenCV.

#include "ProgressRecorder.h"
#include "datastorage/resample/FastBlur.h"

#include "OutsideReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <vector>

using namespace Nuvel::DataStorage;
using Nuvel::DataStorage::ns_FastBlur::BuildGaussKernel1D;

namespace {

// One flag per channel, and these calls use a single channel. A true entry has the channel
// blurred, a false one has it copied unblurred, as MaskedChannelIsCopied checks.
const bool kBlur[1] = {true};
const bool kCopy[1] = {false};

// Blurs one packed channel (row stride equal to w) into a new buffer, with a caller-owned work
// buffer of w * h floats. Passing a progress object must not change the result.
std::vector<uint8_t> blurFast(const std::vector<uint8_t>& src, int w, int h, float sigma,
                              ProgressData* progress = nullptr)
{
    // The fill value matters: the cancel tests recognise pixels that were not written by finding 7
    // in them.
    std::vector<uint8_t> dst(src.size(), 7);
    std::vector<float> work(size_t(w) * h);
    Bluring_fast<unsigned char, unsigned char, 1>(w, h, src.data(), w, dst.data(), w, kBlur, work.data(), sigma,
                                                  progress, true);
    return dst;
}

// The recursive Gaussian written out line by line, as the reference for the
// blocked and threaded implementation.
void referenceLine(std::vector<double>& x, int n, int e, double B, double b1, double b2, double b3)
{
    // The line is lengthened by e copies of its last sample, so the backward pass starts beyond
    // the real end. The start-up lines below touch three samples at either end, so N must be at
    // least 3; the smallest recursive case, 4 samples with sigma 0.5, gives e = 2 and N = 6.
    const int N = n + e;
    std::vector<double> u(static_cast<size_t>(N)), y(static_cast<size_t>(N)), z(static_cast<size_t>(N));
    for (int i = 0; i < N; ++i)
        u[size_t(i)] = x[size_t(std::min(i, n - 1))];
    // Samples before the start count as equal to u[0], so the feedback terms that would reach back
    // past it are gathered on u[0]. As B + b1 + b2 + b3 is 1, a constant line stays constant from
    // its first sample.
    y[0] = u[0];
    y[1] = B * u[1] + (b1 + b2 + b3) * u[0];
    y[2] = B * u[2] + b1 * y[1] + (b2 + b3) * u[0];
    for (int i = 3; i < N; ++i)
        y[size_t(i)] = B * u[size_t(i)] + b1 * y[size_t(i - 1)] + b2 * y[size_t(i - 2)] + b3 * y[size_t(i - 3)];
    // The backward pass applies the same coefficients to y from the far end, which undoes the
    // shift of the forward pass. Values past the end count as y[N - 1].
    z[size_t(N - 1)] = y[size_t(N - 1)];
    z[size_t(N - 2)] = B * y[size_t(N - 2)] + (b1 + b2 + b3) * y[size_t(N - 1)];
    z[size_t(N - 3)] = B * y[size_t(N - 3)] + b1 * z[size_t(N - 2)] + (b2 + b3) * y[size_t(N - 1)];
    // This has to run downwards, since z[i] needs the three results after it.
    for (int i = N - 4; i >= 0; --i)
        z[size_t(i)] = B * y[size_t(i)] + b1 * z[size_t(i + 1)] + b2 * z[size_t(i + 2)] + b3 * z[size_t(i + 3)];
    // Only the n real samples go back; the extension is dropped.
    for (int i = 0; i < n; ++i)
        x[size_t(i)] = z[size_t(i)];
}

// Filters the rows first, then the columns of that result. Lines are computed in double but stored
// as float between the passes, and rounding to bytes happens once, at the end.
std::vector<uint8_t> referenceRecursive(const std::vector<uint8_t>& src, int w, int h, float sigmaF)
{
    const double sigma = sigmaF;
    // The square root formula serves small sigmas only: its argument turns negative above about
    // 3.72, well past the switch at 2.5. Sigma 1.5 gives q of about 0.769, sigma 10 gives about
    // 8.908.
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q * q + 0.422205 * q * q * q;
    const double b1 = (2.44413 * q + 2.85619 * q * q + 1.26661 * q * q * q) / b0;
    const double b2 = -(1.4281 * q * q + 1.26661 * q * q * q) / b0;
    const double b3 = 0.422205 * q * q * q / b0;
    // Chosen so that the four coefficients add up to 1, which keeps the mean level of the picture.
    const double B = 1 - (b1 + b2 + b3);
    const float e3 = 3.0f * sigmaF;
    // Three sigma rounded to the nearest integer: sigma 1.5 gives 4.5 + 0.5, so 5 extra samples.
    const int e = int(e3 + 0.5f);
    std::vector<float> work(size_t(w) * h);
    std::vector<double> line;
    for (int y = 0; y < h; ++y) {
        line.assign(src.begin() + long(y) * w, src.begin() + long(y + 1) * w);
        referenceLine(line, w, e, B, b1, b2, b3);
        for (int x = 0; x < w; ++x)
            work[size_t(y) * w + x] = float(line[size_t(x)]);
    }
    std::vector<uint8_t> out(src.size());
    for (int x = 0; x < w; ++x) {
        line.resize(size_t(h));
        for (int y = 0; y < h; ++y)
            line[size_t(y)] = work[size_t(y) * w + x];
        referenceLine(line, h, e, B, b1, b2, b3);
        for (int y = 0; y < h; ++y) {
            const double v = line[size_t(y)];
            // Halves round away from zero. The clamp comes before the narrowing because b2 is
            // negative, so the filter can overshoot, and 256 would wrap to 0 in a byte.
            int r = int(v < 0 ? v - 0.5 : v + 0.5);
            out[size_t(y) * w + x] = uint8_t(std::min(255, std::max(0, r)));
        }
    }
    return out;
}

// The exact convolution with the cut and renormalised kernel, in float.
std::vector<uint8_t> referenceClassic(const std::vector<uint8_t>& src, int w, int h, const std::vector<float>& k)
{
    // The kernel length is odd, so k[r] is the centre tap; 11 taps give r = 5.
    const int r = int(k.size()) / 2;
    std::vector<float> work(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float acc = 0, ws = 0;
            // At the borders the window is cut to the picture and the sum is divided by the
            // weights really used, so edges do not darken. With w = 3 and 31 taps (r = 15), x = 0
            // uses only taps 15 to 17.
            for (int xi = std::max(0, x - r); xi <= std::min(w - 1, x + r); ++xi) {
                acc += float(src[size_t(y) * w + xi]) * k[size_t(xi - x + r)];
                ws += k[size_t(xi - x + r)];
            }
            work[size_t(y) * w + x] = acc / ws;
        }
    std::vector<uint8_t> out(src.size());
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            float acc = 0, ws = 0;
            for (int yi = std::max(0, y - r); yi <= std::min(h - 1, y + r); ++yi) {
                acc += work[size_t(yi) * w + x] * k[size_t(yi - y + r)];
                ws += k[size_t(yi - y + r)];
            }
            // No clamp is needed here: a weighted mean of bytes with weights that are not negative
            // stays within 0..255.
            const float v = acc / ws;
            out[size_t(y) * w + x] = uint8_t(int(v < 0 ? v - 0.5f : v + 0.5f));
        }
    return out;
}

} // namespace

// One kernel request and the length expected from it. maxSize limits the number of taps, not the
// radius.
struct KernelCase {
    float sigma;
    int maxSize;
    size_t taps;
};

class BlurKernel : public ::testing::TestWithParam<KernelCase> {};

TEST_P(BlurKernel, SizeSymmetryAndSum)
{
    const KernelCase c = GetParam();
    // Starts with the wrong length and wrong values, so the builder has to replace both.
    std::vector<float> k(99, 5.0f);
    BuildGaussKernel1D(k, c.sigma, c.maxSize);
    ASSERT_EQ(k.size(), c.taps);
    const size_t r = k.size() / 2;
    for (size_t i = 0; i < r; ++i)
        EXPECT_EQ(k[i], k[k.size() - 1 - i]);
    // Taps may not fall on the way to the centre. With a single tap r is 0, both loops are empty,
    // and the sum below alone requires that tap to be 1.
    for (size_t i = 0; i < r; ++i)
        EXPECT_LE(k[i], k[i + 1]);
    EXPECT_NEAR(std::accumulate(k.begin(), k.end(), 0.0), 1.0, 1e-6);
}

// The lengths fit 2 * ceil(3 * sigma) + 1 until the limit cuts in: sigma 1.5 gives 11, while sigma
// 100 would give 601 and is held at 255. An even limit of 14 still yields the odd length 15, and a
// limit of zero or less leaves one tap.
INSTANTIATE_TEST_SUITE_P(Sizes, BlurKernel,
                         ::testing::Values(KernelCase{1.0f, 255, 7}, KernelCase{0.2f, 255, 3},
                                           KernelCase{0.45f, 255, 5}, KernelCase{100.0f, 255, 255},
                                           KernelCase{10.0f, 14, 15}, KernelCase{1.5f, 15, 11},
                                           KernelCase{2.0f, 0, 1}, KernelCase{2.0f, -4, 1}));

TEST(BlurKernel, OneSigmaMatchesTheGaussian)
{
    std::vector<float> k;
    BuildGaussKernel1D(k, 1.0f, 255);
    double sum = 0;
    // The kernel is cut at three sigma and renormalised, so the reference divides by the sum of
    // the same seven values, about 2.506, not by the integral of the bell. The centre tap is thus
    // about 0.399.
    for (int i = -3; i <= 3; ++i)
        sum += std::exp(-i * i / 2.0);
    for (int i = -3; i <= 3; ++i)
        EXPECT_NEAR(k[size_t(i + 3)], std::exp(-i * i / 2.0) / sum, 1e-7);
}

// Size and sigma together decide which algorithm is expected, see MatchesTheLineByLineReference.
struct PathCase {
    int w, h;
    float sigma;
};

class BlurPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(BlurPaths, UniformImageIsUnchanged)
{
    // Holds on both paths for the same reason, a total weight of 1: the convolution divides by its
    // weights, and the recursive coefficients add up to 1.
    const PathCase c = GetParam();
    const std::vector<uint8_t> src(size_t(c.w) * c.h, 173);
    EXPECT_EQ(blurFast(src, c.w, c.h, c.sigma), src);
}

TEST_P(BlurPaths, InPlaceEqualsSeparateBuffers)
{
    const PathCase c = GetParam();
    std::vector<uint8_t> img = OutsideReference::testPicture(c.w, c.h, 1, 3);
    // Must be computed before the in-place call, which overwrites img.
    const std::vector<uint8_t> expect = blurFast(img, c.w, c.h, c.sigma);
    std::vector<float> work(size_t(c.w) * c.h);
    Bluring_fast<unsigned char, unsigned char, 1>(c.w, c.h, img.data(), c.w, img.data(), c.w, kBlur, work.data(),
                                                  c.sigma, nullptr, true);
    EXPECT_EQ(img, expect);
}

TEST_P(BlurPaths, MatchesTheLineByLineReference)
{
    const PathCase c = GetParam();
    const std::vector<uint8_t> src = OutsideReference::testPicture(c.w, c.h, 1, 5);
    std::vector<uint8_t> expect;
    // Mirrors the expected choice of algorithm: the convolution for sigma below 0.5 or a side
    // below 4, the recursive filter otherwise. If that limit moves in the blur, it has to move
    // here too.
    if (c.sigma < 0.5f || c.w < 4 || c.h < 4) {
        std::vector<float> k;
        BuildGaussKernel1D(k, c.sigma, 255);
        expect = referenceClassic(src, c.w, c.h, k);
    } else {
        expect = referenceRecursive(src, c.w, c.h, c.sigma);
    }
    // Bytes are compared without tolerance, so a change of rounding, or of the precision kept
    // between the passes, can show up here.
    EXPECT_EQ(blurFast(src, c.w, c.h, c.sigma), expect);
    // The same with a progress object (rows and columns one by one).
    ProgressRecorder progress;
    EXPECT_EQ(blurFast(src, c.w, c.h, c.sigma, &progress), expect);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlurPaths,
                         ::testing::Values(PathCase{40, 30, 0.3f},   // classic: small sigma
                                           PathCase{3, 40, 5.0f},    // classic: narrow, 31 taps cut to 3
                                           PathCase{40, 3, 2.0f},    // classic: flat
                                           PathCase{4, 4, 0.5f},     // recursive at its lower bounds
                                           PathCase{37, 53, 1.5f},   // recursive, q from the small formula
                                           PathCase{600, 520, 10.0f} // recursive, threaded, several lane blocks
                                           ));

TEST(Blur, ZeroSigmaCopiesRowsOnly)
{
    // The stride exceeds the width, so columns 5 to 7 of each row are padding and must keep 0xEE.
    // The source bytes 0 to 23 are all different, which exposes a misplaced row.
    const int w = 5, h = 3, stride = 8;
    std::vector<uint8_t> src(stride * h), dst(stride * h, 0xEE);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = uint8_t(i);
    Bluring_fast<unsigned char, unsigned char, 1>(w, h, src.data(), stride, dst.data(), stride, kBlur, nullptr, 0.0f,
                                                  nullptr, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x)
            EXPECT_EQ(dst[size_t(y * stride + x)], x < w ? src[size_t(y * stride + x)] : 0xEE);
    // A negative sigma counts as no blur as well, and in place it leaves the buffer as it was.
    std::vector<uint8_t> same = src;
    Bluring_fast<unsigned char, unsigned char, 1>(w, h, same.data(), stride, same.data(), stride, kBlur, nullptr,
                                                  -1.0f, nullptr, true);
    EXPECT_EQ(same, src);
}

TEST(Blur, BrightPointFallsOffSymmetrically)
{
    const int w = 41, h = 41;
    std::vector<uint8_t> src(size_t(w) * h, 0);
    // The odd size puts the point exactly in the middle, with 20 pixels on every side, so the
    // borders are equally far away in all four directions.
    src[20 * w + 20] = 255;
    const std::vector<uint8_t> out = blurFast(src, w, h, 2.0f);
    auto at = [&](int x, int y) { return int(out[size_t(y) * w + x]); };
    EXPECT_GT(at(20, 20), 0);
    for (int d = 1; d < 8; ++d) {
        EXPECT_EQ(at(20 - d, 20), at(20 + d, 20)) << d;
        EXPECT_EQ(at(20, 20 - d), at(20, 20 + d)) << d;
        EXPECT_EQ(at(20 - d, 20), at(20, 20 - d)) << d;
        // Only the right-hand arm is checked for falling off; the equalities above carry the
        // result over to the other three.
        EXPECT_LE(at(20 + d, 20), at(20 + d - 1, 20)) << d;
    }
}

TEST(Blur, MaskedChannelIsCopied)
{
    const int w = 20, h = 10;
    const std::vector<uint8_t> src = OutsideReference::testPicture(w, h, 1);
    // One sigma for each path, as the 0.5 limit lies between them; a masked channel has to skip
    // both.
    for (float sigma : {0.3f, 3.0f}) {
        std::vector<uint8_t> dst(src.size(), 0);
        Bluring_fast<unsigned char, unsigned char, 1>(w, h, src.data(), w, dst.data(), w, kCopy, nullptr, sigma,
                                                      nullptr, true);
        EXPECT_EQ(dst, src) << sigma;
    }
}

TEST(Blur, NullWorkBufferIsAccepted)
{
    const int w = 30, h = 20;
    const std::vector<uint8_t> src = OutsideReference::testPicture(w, h, 1);
    std::vector<uint8_t> dst(src.size());
    Bluring_fast<unsigned char, unsigned char, 1>(w, h, src.data(), w, dst.data(), w, kBlur, nullptr, 4.0f, nullptr,
                                                  true);
    // The scratch buffer is optional, and leaving it out must not alter a single byte.
    EXPECT_EQ(dst, blurFast(src, w, h, 4.0f));
}

TEST(Blur, HugeSigmaStaysBounded)
{
    // Three sigma is 3e9 here, more than a 32-bit int can hold, so referenceRecursive with its
    // cast cannot supply the expectation. A uniform picture needs none, as it must come back
    // unchanged.
    const int w = 16, h = 16;
    const std::vector<uint8_t> src(size_t(w) * h, 90);
    EXPECT_EQ(blurFast(src, w, h, 1e9f), src);
}

TEST(Blur, RecursiveImpulseResponseIsAGaussianBell)
{
    // The recursive filter (Young and van Vliet, 1995 coefficients) keeps the
    // mean and spreads an impulse into a bell whose width is a little above
    // sigma: that version of the coefficients widens by about 17% at sigma
    // 1.5 and 11% at 4 (measured on the double-precision line filter).
    const int w = 121, h = 121;
    for (float sigma : {1.5f, 4.0f}) {
        std::vector<uint8_t> src(size_t(w) * h, 0);
        // A 5 by 5 block stands in for the impulse because one pixel would vanish in the rounding:
        // at sigma 4 its peak would be only about 255 / (2 * pi * 16) = 2.5 levels.
        for (int y = 58; y < 63; ++y)
            for (int x = 58; x < 63; ++x)
                src[size_t(y) * w + x] = 255;
        const std::vector<uint8_t> out = blurFast(src, w, h, sigma);
        double sum = 0, sxx = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double v = out[size_t(y) * w + x];
                sum += v;
                // Second moment along x about the centre column 60. The block's own columns lie at
                // -2 to 2, with mean square (4 + 1 + 0 + 1 + 4) / 5 = 2, the amount subtracted
                // below.
                sxx += v * (x - 60) * (x - 60);
            }
        // Tails below half a level round away: up to a few percent of the mass.
        EXPECT_NEAR(sum, 25 * 255, 25 * 255 * 0.06) << sigma;
        // Variance of the blurred 5-pixel box: 2 (the box) + sigma_eff^2.
        const double sigmaEff = std::sqrt(sxx / sum - 2.0);
        // For sigma 4 the accepted range is 3.8 to 5.0. The room above is wider because the filter
        // broadens the bell, while lost tails narrow it a little.
        EXPECT_GT(sigmaEff, sigma * 0.95) << sigma;
        EXPECT_LT(sigmaEff, sigma * 1.25) << sigma;
    }
}

TEST(Blur, ProgressCountsRowsAndColumns)
{
    const int w = 30, h = 20;
    const std::vector<uint8_t> src = OutsideReference::testPicture(w, h, 1);
    for (float sigma : {0.3f, 3.0f}) {
        ProgressRecorder progress;
        blurFast(src, w, h, sigma, &progress);
        // One step per row in the first pass and one per column in the second: 20 + 30 = 50.
        EXPECT_EQ(progress.counted, w + h) << sigma;
        EXPECT_EQ(progress.lastEstimate, w + h) << sigma;
        ProgressRecorder copied;
        std::vector<uint8_t> dst(src.size());
        Bluring_fast<unsigned char, unsigned char, 1>(w, h, src.data(), w, dst.data(), w, kCopy, nullptr, sigma,
                                                      &copied, true);
        // A copied channel reports its whole share in a single step of 50, so the total still
        // agrees with the estimate.
        EXPECT_EQ(copied.addSteps, std::vector<int>{w + h}) << sigma;
    }
}

TEST(Blur, CancelDuringTheHorizontalPassLeavesTheDestination)
{
    const int w = 30, h = 20;
    const std::vector<uint8_t> src = OutsideReference::testPicture(w, h, 1);
    for (float sigma : {0.3f, 3.0f}) {
        ProgressRecorder progress;
        // Five steps fall within the 20 rows of the horizontal pass, which must not write to the
        // destination, so every byte still holds the fill value 7.
        progress.cancelAfter(5);
        const std::vector<uint8_t> dst = blurFast(src, w, h, sigma, &progress);
        EXPECT_EQ(dst, std::vector<uint8_t>(src.size(), 7)) << sigma;
        EXPECT_EQ(progress.counted, 5);
    }
}

TEST(Blur, CancelDuringTheVerticalPassKeepsFinishedColumns)
{
    const int w = 40, h = 20;
    const std::vector<uint8_t> src = OutsideReference::testPicture(w, h, 1);
    for (float sigma : {0.3f, 3.0f}) {
        const std::vector<uint8_t> full = blurFast(src, w, h, sigma);
        ProgressRecorder progress;
        // The 20 rows use up the first 20 counts, and columns 0 to 2 bring the total to 23.
        progress.cancelAfter(h + 3); // three columns counted
        const std::vector<uint8_t> dst = blurFast(src, w, h, sigma, &progress);
        // The column after the third is written before its step finds the
        // cancel; every later column is untouched (also inside a block of
        // columns the recursive path filters together).
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(dst[size_t(y) * w + x], full[size_t(y) * w + x]) << sigma << " " << x;
            for (int x = 4; x < w; ++x)
                EXPECT_EQ(dst[size_t(y) * w + x], 7) << sigma << " " << x;
        }
        EXPECT_EQ(progress.counted, h + 3) << sigma;
    }
}
