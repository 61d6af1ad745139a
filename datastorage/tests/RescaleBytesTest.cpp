// The 8-bit buffer resamplers: the tap table, the box pre-reduction, the
// cases of equal size and empty sizes, pixel sizes, clipping, a slow
// reference of the filter in double precision, and OpenCV's resize
// (INTER_AREA for reductions, INTER_CUBIC for enlargements) run through
// Debian's python3-opencv at test time.
#include "datastorage/resample/RescaleBytes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using Nuvel::rescaleBytes;
using Nuvel::rescaleBytes2;
using Nuvel::rescaleWeights;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pseudo-random bytes (a fixed linear congruential sequence).
Bytes noise(int w, int h, int s, std::uint32_t seed = 1)
{
    Bytes b(std::size_t(w) * std::size_t(h) * std::size_t(s));
    for (auto& v : b) {
        seed = seed * 1664525u + 1013904223u;
        v = std::uint8_t(seed >> 24);
    }
    return b;
}

// A smooth picture: slow waves, different in every channel; `slow` divides
// their frequencies.
Bytes smooth(int w, int h, int s, double slow = 1)
{
    Bytes b(std::size_t(w) * std::size_t(h) * std::size_t(s));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < s; ++c) {
                double const v = 128 + 90 * std::sin((x * (0.021 + 0.007 * c) + y * 0.013) / slow) *
                                           std::cos((y * (0.017 + 0.005 * c) - x * 0.004) / slow);
                b[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(s) + std::size_t(c)] =
                    std::uint8_t(std::lround(v));
            }
    return b;
}

double cubicK(double t)
{
    t = std::fabs(t);
    if (t <= 1)
        return 1.25 * t * t * t - 2.25 * t * t + 1;
    if (t < 2)
        return -0.75 * t * t * t + 3.75 * t * t - 6 * t + 3;
    return 0;
}

// The resampler written plainly in double precision: boxes, then the 4 x 4
// cubic filter with repeated edges.
Bytes reference2(int dw, int dh, Bytes const& src, int sw, int sh, int s)
{
    Bytes in = src;
    int iw = sw, ih = sh;
    if (dw < sw / 2 || dh < sh / 2) {
        int const fx = std::max(1, sw / dw), fy = std::max(1, sh / dh);
        if (fx > 1 || fy > 1) {
            iw = (sw + fx - 1) / fx;
            ih = (sh + fy - 1) / fy;
            in.assign(std::size_t(iw * ih * s), 0);
            for (int by = 0; by < ih; ++by)
                for (int bx = 0; bx < iw; ++bx)
                    for (int c = 0; c < s; ++c) {
                        unsigned sum = 0, n = 0;
                        for (int y = by * fy; y < std::min(sh, (by + 1) * fy); ++y)
                            for (int x = bx * fx; x < std::min(sw, (bx + 1) * fx); ++x, ++n)
                                sum += src[std::size_t((y * sw + x) * s + c)];
                        in[std::size_t((by * iw + bx) * s + c)] = std::uint8_t((sum + n / 2) / n);
                    }
        }
    }
    Bytes out(std::size_t(dw * dh * s));
    for (int y = 0; y < dh; ++y) {
        double const sy = std::max(0.0, (y + 0.5) * ih / dh - 0.5);
        int const by = int(sy);
        double const fy = sy - by;
        for (int x = 0; x < dw; ++x) {
            double const sx = std::max(0.0, (x + 0.5) * iw / dw - 0.5);
            int const bx = int(sx);
            double const fx = sx - bx;
            for (int c = 0; c < s; ++c) {
                double acc = 0;
                for (int j = 0; j < 4; ++j)
                    for (int k = 0; k < 4; ++k) {
                        int const yy = std::clamp(by + j - 1, 0, ih - 1), xx = std::clamp(bx + k - 1, 0, iw - 1);
                        acc += in[std::size_t((yy * iw + xx) * s + c)] * cubicK(fx + 1 - k) * cubicK(fy + 1 - j);
                    }
                out[std::size_t((y * dw + x) * s + c)] = std::uint8_t(std::clamp(std::lround(acc), 0L, 255L));
            }
        }
    }
    return out;
}

// Largest difference between two buffers of the same layout, over pixels at
// least `margin` from every edge.
int maxDiff(Bytes const& a, Bytes const& b, int w, int h, int s, int margin = 0)
{
    int worst = 0;
    for (int y = margin; y < h - margin; ++y)
        for (int x = margin; x < w - margin; ++x)
            for (int c = 0; c < s; ++c) {
                std::size_t const i = (std::size_t(y) * std::size_t(w) + std::size_t(x)) * std::size_t(s) + std::size_t(c);
                worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
            }
    return worst;
}

Bytes run2(int dw, int dh, Bytes const& src, int sw, int sh, int s)
{
    Bytes out(std::size_t(dw * dh * s), 0);
    rescaleBytes2(out.data(), dw, dh, s, src.data(), sw, sh, s);
    return out;
}

} // namespace

TEST(RescaleBytes, TapsFollowTheCubicKernelAndMarkTheEdges)
{
    // Equal size: f = 0, weights 0, 1, 0, 0.
    for (auto const& t : rescaleWeights(9, 9)) {
        EXPECT_FLOAT_EQ(t.w[0], 0.0f);
        EXPECT_FLOAT_EQ(t.w[1], 1.0f);
        EXPECT_FLOAT_EQ(t.w[2], 0.0f);
        EXPECT_FLOAT_EQ(t.w[3], 0.0f);
    }
    // Doubling 8 -> 16: s = (x + 0.5) / 2 - 0.5 clamped at 0.
    auto const taps = rescaleWeights(16, 8);
    struct Case
    {
        int x, base;
        float f;
        bool edge;
    } const cases[] = {{0, 0, 0.0f, true},   {1, 0, 0.25f, true},  {4, 1, 0.75f, true},
                       {5, 2, 0.25f, false}, {11, 5, 0.25f, false}, {12, 5, 0.75f, false}, {13, 6, 0.25f, true}, {15, 7, 0.25f, true}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.x);
        auto const& t = taps[std::size_t(c.x)];
        EXPECT_EQ(t.base, c.base);
        EXPECT_EQ(t.edge, c.edge);
        EXPECT_NEAR(t.w[0], cubicK(c.f + 1), 1e-6);
        EXPECT_NEAR(t.w[1], cubicK(c.f), 1e-6);
        EXPECT_NEAR(t.w[2], cubicK(1 - c.f), 1e-6);
        EXPECT_NEAR(t.w[3], cubicK(2 - c.f), 1e-6);
        EXPECT_NEAR(t.w[0] + t.w[1] + t.w[2] + t.w[3], 1.0f, 1e-6);
    }
}

TEST(RescaleBytes, EqualSizeCopiesEveryPixel)
{
    for (int s : {1, 3, 4, 7}) {
        Bytes const src = noise(13, 9, s, unsigned(s));
        EXPECT_EQ(run2(13, 9, src, 13, 9, s), src) << s;
    }
}

TEST(RescaleBytes, EmptySizesWriteNothing)
{
    Bytes const src = noise(8, 8, 4);
    Bytes dst(64 * 4, 0xA5);
    struct Case
    {
        int dw, dh, sw, sh;
    } const cases[] = {{0, 8, 8, 8}, {8, 0, 8, 8}, {-3, 8, 8, 8}, {8, 8, 0, 8}, {8, 8, 8, -1}};
    for (auto const& c : cases) {
        rescaleBytes2(dst.data(), c.dw, c.dh, 4, src.data(), c.sw, c.sh, 4);
        rescaleBytes(dst.data(), c.dw, c.dh, 4, src.data(), c.sw, c.sh, 4);
        EXPECT_TRUE(std::all_of(dst.begin(), dst.end(), [](std::uint8_t v) { return v == 0xA5; }));
    }
}

TEST(RescaleBytes, WholeFactorReductionIsTheBoxAverage)
{
    // 1000 x 10 -> 100 x 10: boxes of 10 x 1, then the filter at f = 0.
    int const sw = 1000, sh = 10, s = 3;
    Bytes const src = noise(sw, sh, s, 7);
    Bytes const out = run2(100, 10, src, sw, sh, s);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 100; ++x)
            for (int c = 0; c < s; ++c) {
                unsigned sum = 0;
                for (int k = 0; k < 10; ++k)
                    sum += src[std::size_t((y * sw + x * 10 + k) * s + c)];
                ASSERT_EQ(out[std::size_t((y * 100 + x) * s + c)], (sum + 5) / 10) << x << "," << y << "," << c;
            }
}

TEST(RescaleBytes, CutBoxesAtTheEdges)
{
    // 7 x 7 -> 2 x 2: boxes of 3 x 3, the last column and row one pixel
    // wide, the corner a single pixel. A bright corner pixel shows up only
    // through the corner box.
    Bytes src(49, 10);
    src[48] = 250;
    Bytes const out = run2(2, 2, src, 7, 7, 1);
    EXPECT_EQ(out, reference2(2, 2, src, 7, 7, 1));
    EXPECT_GT(out[3], out[0]);
    // 5 x 5 -> 2 x 2 takes no boxes: one bright pixel in the middle of a
    // 3 x 3 box would average to 37; without boxes the filter reads it with
    // a cubic weight.
    Bytes five(25, 0);
    five[12] = 255;
    EXPECT_EQ(run2(2, 2, five, 5, 5, 1), reference2(2, 2, five, 5, 5, 1));
}

TEST(RescaleBytes, MatchesThePlainReference)
{
    struct Case
    {
        int sw, sh, dw, dh, s;
    } const cases[] = {{40, 30, 97, 61, 4}, {64, 48, 33, 29, 3}, {101, 77, 20, 9, 4},
                       {17, 50, 60, 11, 2}, {9, 9, 31, 31, 1},   {300, 7, 41, 7, 3}};
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " s" << c.s);
        Bytes const src = noise(c.sw, c.sh, c.s, unsigned(c.sw * 31 + c.dh));
        // Float and double sums may round a half differently.
        EXPECT_LE(maxDiff(run2(c.dw, c.dh, src, c.sw, c.sh, c.s), reference2(c.dw, c.dh, src, c.sw, c.sh, c.s),
                          c.dw, c.dh, c.s),
                  1);
    }
}

// The filter in single precision, one byte at a time, as the results are
// defined: boxes as above, then per output sample the taps of weight other
// than 0 in row-then-column order, each sample x column weight x row weight
// added to a float from 0, rounded half away from zero into 0..255.
Bytes plainFloat2(int dw, int dh, Bytes const& src, int sw, int sh, int s)
{
    Bytes in = src;
    int iw = sw, ih = sh;
    if (dw < sw / 2 || dh < sh / 2) {
        int const fx = std::max(1, sw / dw), fy = std::max(1, sh / dh);
        if (fx > 1 || fy > 1) {
            iw = (sw + fx - 1) / fx;
            ih = (sh + fy - 1) / fy;
            in.assign(std::size_t(iw * ih * s), 0);
            for (int by = 0; by < ih; ++by)
                for (int bx = 0; bx < iw; ++bx)
                    for (int c = 0; c < s; ++c) {
                        unsigned sum = 0, n = 0;
                        for (int y = by * fy; y < std::min(sh, (by + 1) * fy); ++y)
                            for (int x = bx * fx; x < std::min(sw, (bx + 1) * fx); ++x, ++n)
                                sum += src[std::size_t((y * sw + x) * s + c)];
                        in[std::size_t((by * iw + bx) * s + c)] = std::uint8_t((sum + n / 2) / n);
                    }
        }
    }
    auto const wx = Nuvel::rescaleWeights(dw, iw), wy = Nuvel::rescaleWeights(dh, ih);
    Bytes out(std::size_t(dw * dh * s));
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            for (int c = 0; c < s; ++c) {
                float acc = 0.0f;
                for (int j = 0; j < 4; ++j)
                    for (int k = 0; k < 4; ++k) {
                        if (wy[std::size_t(y)].w[j] == 0.0f || wx[std::size_t(x)].w[k] == 0.0f)
                            continue;
                        int const yy = std::clamp(wy[std::size_t(y)].base + j - 1, 0, ih - 1);
                        int const xx = std::clamp(wx[std::size_t(x)].base + k - 1, 0, iw - 1);
                        acc += float(in[std::size_t((yy * iw + xx) * s + c)]) * wx[std::size_t(x)].w[k] *
                               wy[std::size_t(y)].w[j];
                    }
                float const r = acc < 0.0f ? acc - 0.5f : acc + 0.5f;
                out[std::size_t((y * dw + x) * s + c)] = r >= 255.0f ? 255 : !(r >= 1.0f) ? 0 : std::uint8_t(int(r));
            }
    return out;
}

TEST(RescaleBytes, EqualsTheSingleprecisionFormExactly)
{
    // Enlargements (by 2 to 5 rows: output rows on the same input rows go
    // two and four at once), reductions with and without boxes, edges on
    // every side, widths across the filter's blocks of 1024 columns, 1 to 5
    // bytes.
    struct Case
    {
        int sw, sh, dw, dh, s;
    } const cases[] = {{40, 30, 97, 61, 4}, {64, 48, 33, 29, 3}, {101, 77, 20, 9, 4}, {17, 50, 60, 11, 2},
                       {9, 9, 31, 31, 1},   {300, 7, 41, 7, 3},  {130, 20, 523, 45, 4}, {700, 40, 1300, 37, 4},
                       {90, 60, 260, 90, 5}, {5, 4, 600, 3, 3},   {20, 10, 90, 50, 4},  {12, 8, 50, 41, 3}};
    for (auto const& c : cases) {
        Bytes const src = noise(c.sw, c.sh, c.s, unsigned(c.sw * 7 + c.dh));
        EXPECT_EQ(run2(c.dw, c.dh, src, c.sw, c.sh, c.s), plainFloat2(c.dw, c.dh, src, c.sw, c.sh, c.s))
            << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " s" << c.s;
    }
}

TEST(RescaleBytes, PixelSizesLimitTheBytesProcessed)
{
    // Source of 4 bytes, destination of 3: three bytes a pixel.
    Bytes const src4 = noise(12, 10, 4, 3);
    Bytes src3;
    for (std::size_t i = 0; i < src4.size(); ++i)
        if (i % 4 != 3)
            src3.push_back(src4[i]);
    Bytes dst3(25 * 17 * 3, 0);
    rescaleBytes2(dst3.data(), 25, 17, 3, src4.data(), 12, 10, 4);
    EXPECT_EQ(dst3, run2(25, 17, src3, 12, 10, 3));
    // Destination of 4, source of 3: the fourth byte keeps its value, also
    // through the boxes.
    for (int dw : {25, 3}) {
        Bytes dst4(std::size_t(dw) * 4 * 4, 0x5A);
        rescaleBytes2(dst4.data(), dw, 4, 4, src3.data(), 12, 10, 3);
        Bytes const want = run2(dw, 4, src3, 12, 10, 3);
        for (std::size_t p = 0; p < std::size_t(dw) * 4; ++p) {
            EXPECT_EQ(dst4[p * 4 + 3], 0x5A);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(dst4[p * 4 + std::size_t(c)], want[p * 3 + std::size_t(c)]);
        }
    }
}

TEST(RescaleBytes, OvershootAtHardEdgesIsClipped)
{
    // A black-to-white step enlarged: the cubic kernel over- and
    // undershoots; the bytes must saturate, not wrap.
    int const sw = 8, sh = 2, dw = 32;
    Bytes src(sw * sh, 0);
    for (int y = 0; y < sh; ++y)
        for (int x = 4; x < sw; ++x)
            src[std::size_t(y * sw + x)] = 255;
    Bytes const out = run2(dw, sh, src, sw, sh, 1);
    for (int x = 0; x < dw; ++x) {
        std::uint8_t const v = out[std::size_t(x)];
        if (x < 12) {
            EXPECT_LE(v, 2) << x;
        }
        if (x >= 20) {
            EXPECT_GE(v, 253) << x;
        }
    }
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[dw - 1], 255);
}

TEST(RescaleBytes, SplineVariantKeepsFlatAreasAndSmoothsSteps)
{
    for (std::uint8_t level : {std::uint8_t(1), std::uint8_t(128), std::uint8_t(255)}) {
        Bytes const flat(std::size_t(21 * 13 * 4), level);
        for (auto size : {std::pair<int, int>{50, 31}, {7, 5}}) {
            Bytes out(std::size_t(size.first * size.second * 4), 9);
            rescaleBytes(out.data(), size.first, size.second, 4, flat.data(), 21, 13, 4);
            for (std::size_t i = 0; i < out.size(); ++i)
                ASSERT_EQ(out[i], i % 4 == 3 ? 9 : level) << int(level) << " at " << i;
        }
    }
    // A step becomes a monotone ramp without overshoot.
    Bytes step(8 * 3, 0);
    for (int x = 4; x < 8; ++x)
        step[std::size_t(x * 3)] = 200;
    Bytes out(32 * 3, 0);
    rescaleBytes(out.data(), 32, 1, 3, step.data(), 8, 1, 3);
    for (int x = 1; x < 32; ++x)
        EXPECT_GE(out[std::size_t(x * 3)], out[std::size_t((x - 1) * 3)]) << x;
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[31 * 3], 200);
}

// Against OpenCV: reductions with INTER_AREA, enlargements with
// INTER_CUBIC, within one level on pixels away from the edges (OpenCV
// lets sample positions go below 0 at the first pixels, ours start at 0).
// Whole-factor reductions and enlargements are compared on noise. For a
// reduction by a factor that is not whole, the boxes of floor(factor)
// pixels and the cut last box put the samples up to about 1.5 source
// pixels away from the exact area average's, so those are compared on
// pictures whose slope stays below half a level a pixel.
TEST(RescaleBytes, AgreesWithOpenCvResize)
{
    struct Case
    {
        int sw, sh, dw, dh, s;
        bool enlarge;
        double slow; // 0: noise, else smooth(..., slow)
    } const cases[] = {
        {300, 200, 100, 50, 3, false, 0},   // whole factors 3 x 4: boxes only
        {400, 300, 100, 75, 4, false, 0},   // factor 4
        {320, 240, 101, 67, 3, false, 5},   // boxes of 3 then the filter
        {257, 193, 64, 64, 1, false, 5},    // boxes of 4 x 3, last ones one pixel
        {90, 60, 60, 40, 3, false, 1},      // factor 1.5: the filter alone
        {40, 30, 120, 90, 3, true, 0},      // x3
        {64, 48, 157, 91, 4, true, 0},
        {33, 21, 34, 50, 1, true, 0},
        {120, 80, 121, 80, 3, true, 0},
    };
    QString const python = QStringLiteral("/usr/bin/python3");
    QString const script = QStringLiteral(CORVANTA_SOURCE_DIR "/datastorage/tests/opencv_resize.py");
    ASSERT_TRUE(QFile::exists(python)) << "python3 with python3-opencv is needed (scripts/install-deps.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList args{script};
    std::vector<Bytes> sources;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Case const& c = cases[i];
        sources.push_back(c.slow > 0 ? smooth(c.sw, c.sh, c.s, c.slow) : noise(c.sw, c.sh, c.s, unsigned(i + 11)));
        QString const in = dir.filePath(QStringLiteral("in%1.raw").arg(i));
        QFile f(in);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<char const*>(sources.back().data()), qint64(sources.back().size()));
        f.close();
        args << in << dir.filePath(QStringLiteral("out%1.raw").arg(i)) << QString::number(c.sw)
             << QString::number(c.sh) << QString::number(c.s) << QString::number(c.dw) << QString::number(c.dh)
             << QLatin1String(c.enlarge ? "cubic" : "area");
    }
    QProcess proc;
    proc.start(python, args);
    ASSERT_TRUE(proc.waitForFinished(120000));
    ASSERT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Case const& c = cases[i];
        SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " -> " << c.dw << "x" << c.dh << " s" << c.s);
        QFile f(dir.filePath(QStringLiteral("out%1.raw").arg(i)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray const raw = f.readAll();
        ASSERT_EQ(std::size_t(raw.size()), std::size_t(c.dw * c.dh * c.s));
        Bytes const cv(raw.begin(), raw.end());
        Bytes const ours = run2(c.dw, c.dh, sources[i], c.sw, c.sh, c.s);
        int const scale = std::max((c.dw + c.sw - 1) / c.sw, (c.dh + c.sh - 1) / c.sh);
        int const margin = c.enlarge ? 2 * scale + 2 : 2;
        EXPECT_LE(maxDiff(ours, cv, c.dw, c.dh, c.s, margin), 1);
    }
}
