// Diagonal sensors (SuperCCD and EXR planes, odd columns half a row lower),
// their turn onto square pixels, and six-by-six patterns: sizes, borders
// and invariants on small planes, a photograph seen through each sensor
// against the photograph itself, and each step against an independent
// numpy transcription (reference/*_reference.py, run with /usr/bin/python3).

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/raw/CameraSensor.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>

using namespace Nuvel;
using namespace Nuvel::Document::FileFormat;
using DataStorage::PixelPlane;

// Helpers and tests in a namespace of their own: batched builds compile
// this file together with others that have helpers of the same names.
namespace FujiSensorTests {

const DataStorage::Channel kRGB[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};

DataStorage::PixelFormat rgbFloat()
{
    return DataStorage::PixelFormat(DataStorage::ChannelSet(3, DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue),
                                    DataStorage::ChannelType_float);
}

// Interleaved float RGB pictures.
struct Rgb {
    int w = 0, h = 0;
    std::vector<float> v;
    float& at(int x, int y, int c) { return v[(std::size_t(y) * w + x) * 3 + c]; }
    float at(int x, int y, int c) const { return v[(std::size_t(y) * w + x) * 3 + c]; }
};

Rgb make(int w, int h)
{
    Rgb r;
    r.w = w;
    r.h = h;
    r.v.assign(std::size_t(w) * h * 3, 0.0f);
    return r;
}

PixelPlane toPlane(const Rgb& p)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false), DataStorage::ChannelType_float,
                     ISize(p.w, p.h), PixelPlane::ProfilePtr());
    DataStorage::setData(plane, plane.rect(), p.v.data(), unsigned(p.w * 3 * sizeof(float)), rgbFloat());
    return plane;
}

Rgb fromPlane(const PixelPlane& plane)
{
    Rgb r = make(plane.width(), plane.height());
    DataStorage::getData(plane, plane.rect(), r.v.data(), unsigned(r.w * 3 * sizeof(float)), rgbFloat());
    return r;
}

double decode8(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double encode(double v)
{
    v = std::min(std::max(v, 0.0), 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// The photograph in linear light (Chelsea the cat, CC0; see the DNG tests' data).
Rgb photo()
{
    QImage image(QStringLiteral(CORVANTA_RAW_PHOTO));
    image = image.convertToFormat(QImage::Format_RGB888);
    Rgb r = make(image.width(), image.height());
    for (int y = 0; y < r.h; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < r.w * 3; ++x)
            r.v[std::size_t(y) * r.w * 3 + x] = float(decode8(line[x]) * 0.8);
    }
    return r;
}

float bilinear(const Rgb& p, double x, double y, int c)
{
    const int x0 = std::min(int(x), p.w - 2), y0 = std::min(int(y), p.h - 2);
    const double fx = x - x0, fy = y - y0;
    return float((1 - fy) * ((1 - fx) * p.at(x0, y0, c) + fx * p.at(x0 + 1, y0, c)) +
                 fy * ((1 - fx) * p.at(x0, y0 + 1, c) + fx * p.at(x0 + 1, y0 + 1, c)));
}

// The photograph seen by a diagonal sensor: site (j, q) lies at j, 2q + (j
// mod 2) half rows, one half row being the photograph's pixel over sqrt 2.
Rgb diagonalView(const Rgb& p)
{
    const double s = std::sqrt(2.0);
    const int w = int((p.w - 1) * s) + 1, h = int(((p.h - 1) * s - 1) / 2) + 1;
    Rgb r = make(w, h);
    for (int q = 0; q < h; ++q)
        for (int j = 0; j < w; ++j)
            for (int c = 0; c < 3; ++c)
                r.at(j, q, c) = bilinear(p, j / s, (2 * q + (j & 1)) / s, c);
    return r;
}

using Colour = std::function<int(int x, int y)>;

// Each site keeps only its own colour's sample.
Rgb mosaicOf(const Rgb& full, const Colour& colour)
{
    Rgb r = make(full.w, full.h);
    for (int y = 0; y < full.h; ++y)
        for (int x = 0; x < full.w; ++x) {
            const int c = colour(x, y);
            r.at(x, y, c) = full.at(x, y, c);
        }
    return r;
}

// PSNR of the sRGB-encoded pictures over [b, w - b) x [b, h - b).
double psnr(const Rgb& a, const Rgb& truth, int b)
{
    double se = 0;
    std::size_t n = 0;
    for (int y = b; y < std::min(a.h, truth.h) - b; ++y)
        for (int x = b; x < std::min(a.w, truth.w) - b; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = encode(a.at(x, y, c)) - encode(truth.at(x, y, c));
                se += d * d;
                ++n;
            }
    return 10 * std::log10(1.0 / (se / double(n)));
}

// A plain interpolation of the missing colours on the diagonal lattice for
// comparison: the same colour's sites within two columns and one row,
// weighted by the inverse square of their distance.
Rgb plainDiagonal(const Rgb& m, const Colour& colour)
{
    Rgb r = make(m.w, m.h);
    for (int q = 0; q < m.h; ++q)
        for (int x = 0; x < m.w; ++x) {
            const int own = colour(x, q);
            for (int c = 0; c < 3; ++c) {
                if (c == own) {
                    r.at(x, q, c) = m.at(x, q, c);
                    continue;
                }
                double sum = 0, weight = 0;
                for (int dq = -2; dq <= 2; ++dq)
                    for (int dx = -3; dx <= 3; ++dx) {
                        const int xx = x + dx, qq = q + dq;
                        if (xx < 0 || qq < 0 || xx >= m.w || qq >= m.h || colour(xx, qq) != c)
                            continue;
                        const double dy = 2.0 * dq + (xx & 1) - (x & 1);
                        const double d2 = dx * dx + dy * dy;
                        sum += m.at(xx, qq, c) / d2;
                        weight += 1 / d2;
                    }
                r.at(x, q, c) = weight > 0 ? float(sum / weight) : 0.0f;
            }
        }
    return r;
}

QByteArray bytes(std::initializer_list<int> v)
{
    QByteArray b;
    for (int c : v)
        b.append(char(c));
    return b;
}

// SuperCCD patterns (4 x 4): green on the even or on the odd columns, red
// and blue alternating so that the diagonals form a Bayer arrangement.
const QByteArray kGreenEven = bytes({1, 0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0});
const QByteArray kGreenOdd = bytes({0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 2, 1, 2, 1, 0, 1});
// EXR (eight rows of two column pairs): green pairs in a checkerboard.
const QByteArray kExr = bytes({1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1, 1, 0, 2, 1});
// X-Trans.
const QByteArray kXTrans = bytes({1, 1, 0, 1, 1, 2, 1, 1, 2, 1, 1, 0, 2, 0, 1, 0, 2, 1,
                                  1, 1, 2, 1, 1, 0, 1, 1, 0, 1, 1, 2, 0, 2, 1, 2, 0, 1});

Colour colour2(const QByteArray& p)
{
    return [p](int x, int y) { return std::min(2, int(p[(y & 3) * 4 + (x & 3)])); };
}
Colour colourExr(const QByteArray& p)
{
    return [p](int x, int y) { return std::min(2, int(p[(y & 7) * 2 + ((x >> 1) & 1)])); };
}
Colour colour6(const QByteArray& p)
{
    return [p](int x, int y) { return std::min(2, int(p[(y % 6) * 6 + (x % 6)])); };
}

struct Case {
    const char* name;
    QByteArray pattern;
    Colour colour;
    void (*demosaic)(PixelPlane&, const QByteArray&, DataStorage::ProgressData*);
    int minW, minH;
};

std::vector<Case> cases()
{
    return {{"diagonal, green even", kGreenEven, colour2(kGreenEven), &CameraSensor::FujiDeMosaic, 4, 6},
            {"diagonal, green odd", kGreenOdd, colour2(kGreenOdd), &CameraSensor::FujiDeMosaic, 4, 6},
            {"EXR", kExr, colourExr(kExr), &CameraSensor::FujiDeMosaicEXR, 4, 6},
            {"six by six", kXTrans, colour6(kXTrans), &CameraSensor::FujiDeMosaic6x6, 6, 8}};
}


TEST(RawTurn45, SizesAndBorders)
{
    // W x sqrt(1/2) and H x sqrt(2), rounded: 4000 columns give 2828, 3000 rows 4243.
    PixelPlane wide = toPlane(make(4000, 6));
    CameraSensor::Turn45(wide, nullptr);
    EXPECT_EQ(wide.width(), 2828);
    EXPECT_EQ(wide.height(), 8);
    // A ramp down the rows (sample = plane row): the intermediate rows are
    // k / 2, which the cubic weights reproduce, so each output row shows
    // where it lies: rows 4240 to 4242 of 3000 plane rows at 5995.171875,
    // 5996.5859375 and 5998 (the last intermediate row alone), row 0 at 0.
    Rgb tallRows = make(10, 3000);
    for (int q = 0; q < 3000; ++q)
        for (int x = 0; x < 10; ++x)
            for (int c = 0; c < 3; ++c)
                tallRows.at(x, q, c) = float(q);
    PixelPlane tall = toPlane(tallRows);
    CameraSensor::Turn45(tall, nullptr);
    EXPECT_EQ(tall.width(), 7);
    EXPECT_EQ(tall.height(), 4243);
    const Rgb t = fromPlane(tall);
    for (int x = 0; x < 7; ++x)
        for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(t.at(x, 4240, c), 5995.171875f / 2, 2e-3f);
            ASSERT_NEAR(t.at(x, 4241, c), 5996.5859375f / 2, 2e-3f);
            ASSERT_NEAR(t.at(x, 4242, c), 2999.0f, 2e-3f);
            ASSERT_EQ(t.at(x, 0, c), 0.0f);
        }
    // A ramp across (sample = column): output column c lies at
    // c x (W - 2) / (W' - 1) + 1/2, the last one at W - 3/2.
    Rgb across = make(40, 8);
    for (int q = 0; q < 8; ++q)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 3; ++c)
                across.at(x, q, c) = float(x);
    PixelPlane ac = toPlane(across);
    CameraSensor::Turn45(ac, nullptr);
    ASSERT_EQ(ac.width(), 28);
    const Rgb at = fromPlane(ac);
    for (int c = 0; c < 26; ++c)
        ASSERT_NEAR(at.at(c, 3, 1), float(c) / (27.0f / 38.0f) + 0.5f, 1e-4f) << c;
    EXPECT_EQ(at.at(27, 3, 1), 38.5f);

    // Five rows: unchanged; six rows are turned.
    PixelPlane five = toPlane(make(20, 5));
    CameraSensor::Turn45(five, nullptr);
    EXPECT_EQ(five.width(), 20);
    EXPECT_EQ(five.height(), 5);
    EXPECT_FALSE(five.hasChannel(DataStorage::chAlpha));

    // A constant plane: the same constant, alpha present and 0, float samples.
    Rgb flat = make(33, 17);
    for (float& v : flat.v)
        v = 0.375f;
    PixelPlane f = toPlane(flat);
    CameraSensor::Turn45(f, nullptr);
    ASSERT_TRUE(f.hasChannel(DataStorage::chAlpha));
    EXPECT_EQ(f.channelType(DataStorage::Channel(0)), DataStorage::ChannelType_float);
    EXPECT_EQ(f.width(), 23);
    EXPECT_EQ(f.height(), 24);
    for (float v : fromPlane(f).v)
        ASSERT_NEAR(v, 0.375f, 1e-6f);
    std::vector<float> alpha(std::size_t(f.width()) * f.height(), 1.0f);
    DataStorage::getData(*f.channelReadOnly(DataStorage::chAlpha), f.rect(), alpha.data(), unsigned(f.width() * sizeof(float)));
    for (float a : alpha)
        ASSERT_EQ(a, 0.0f);

    // Corners: the first column and row take the mean of the first two
    // samples of row 0 exactly, the last column of row 0 the last two.
    std::mt19937 g(5);
    std::uniform_real_distribution<float> u(0, 1);
    Rgb noise = make(40, 30);
    for (float& v : noise.v)
        v = u(g);
    PixelPlane n = toPlane(noise);
    CameraSensor::Turn45(n, nullptr);
    const Rgb out = fromPlane(n);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(out.at(0, 0, c), (noise.at(0, 0, c) + noise.at(1, 0, c)) * 0.5f);
        EXPECT_FLOAT_EQ(out.at(out.w - 1, 0, c), (noise.at(38, 0, c) + noise.at(39, 0, c)) * 0.5f);
    }

    // A sharp edge: cubic undershoot is held at 0, overshoot passes.
    Rgb edge = make(40, 30);
    for (int q = 0; q < 30; ++q)
        for (int x = 0; x < 40; ++x)
            for (int c = 0; c < 3; ++c)
                edge.at(x, q, c) = x < 21 ? 0.0f : 1.0f;
    PixelPlane e = toPlane(edge);
    CameraSensor::Turn45(e, nullptr);
    const Rgb eo = fromPlane(e);
    EXPECT_EQ(*std::min_element(eo.v.begin(), eo.v.end()), 0.0f);
    EXPECT_GT(*std::max_element(eo.v.begin(), eo.v.end()), 1.01f);
}

TEST(RawTurn45, AlignsWithThePhotograph)
{
    const Rgb truth = photo();
    ASSERT_GT(truth.w, 0);
    PixelPlane plane = toPlane(diagonalView(truth));
    CameraSensor::Turn45(plane, nullptr);
    const Rgb turned = fromPlane(plane);
    EXPECT_NEAR(turned.w, truth.w, 3);
    EXPECT_NEAR(turned.h, truth.h, 3);
    // 8x reduced luminance of both, correlated over shifts of up to two
    // reduced pixels: the best match is no shift.
    auto reduce = [](const Rgb& p, int w, int h) {
        std::vector<double> r(std::size_t(w / 8) * (h / 8));
        for (int y = 0; y < h / 8 * 8; ++y)
            for (int x = 0; x < w / 8 * 8; ++x)
                r[std::size_t(y / 8) * (w / 8) + x / 8] += p.at(x, y, 0) + p.at(x, y, 1) + p.at(x, y, 2);
        return r;
    };
    const int w = std::min(truth.w, turned.w), h = std::min(truth.h, turned.h);
    const std::vector<double> a = reduce(truth, w, h), b = reduce(turned, w, h);
    const int rw = w / 8, rh = h / 8;
    double best = -1e30;
    int bx = 99, by = 99;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            double sab = 0, saa = 0, sbb = 0, ma = 0, mb = 0;
            int n = 0;
            for (int y = 2; y < rh - 2; ++y)
                for (int x = 2; x < rw - 2; ++x) {
                    ma += a[std::size_t(y) * rw + x];
                    mb += b[std::size_t(y + dy) * rw + x + dx];
                    ++n;
                }
            ma /= n;
            mb /= n;
            for (int y = 2; y < rh - 2; ++y)
                for (int x = 2; x < rw - 2; ++x) {
                    const double va = a[std::size_t(y) * rw + x] - ma, vb = b[std::size_t(y + dy) * rw + x + dx] - mb;
                    sab += va * vb;
                    saa += va * va;
                    sbb += vb * vb;
                }
            const double corr = sab / std::sqrt(saa * sbb);
            if (corr > best) {
                best = corr;
                bx = dx;
                by = dy;
            }
        }
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(by, 0);
    EXPECT_GT(best, 0.99);
    // Full resolution: the turned picture is the photograph again, within
    // what two resamplings cost.
    const double p = psnr(turned, truth, 4);
    EXPECT_GT(p, 30.0);
    std::printf("turn: correlation %.4f, PSNR %.2f dB against the photograph\n", best, p);
}

TEST(RawFujiDemosaic, Invariants)
{
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        // One row short of the minimum: unchanged.
        Rgb small = make(16, k.minH - 1);
        for (std::size_t i = 0; i < small.v.size(); ++i)
            small.v[i] = float(i % 11) * 0.05f;
        PixelPlane s = toPlane(small);
        k.demosaic(s, k.pattern, nullptr);
        EXPECT_EQ(fromPlane(s).v, small.v);

        // Uniform grey stays grey, borders included; the other channels'
        // samples are not read (they hold noise here).
        std::mt19937 g(7);
        std::uniform_real_distribution<float> u(0, 1);
        for (int h : {k.minH, 37}) {
            Rgb grey = make(29, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < 29; ++x)
                    for (int c = 0; c < 3; ++c)
                        grey.at(x, y, c) = c == k.colour(x, y) ? 0.4f : u(g);
            PixelPlane p = toPlane(grey);
            k.demosaic(p, k.pattern, nullptr);
            for (float v : fromPlane(p).v)
                ASSERT_NEAR(v, 0.4f, 1e-6f) << "height " << h;
        }

        // Noise: every site keeps its own sample; no negative values where
        // the method holds them at 0.
        Rgb noise = make(61, 75);
        for (float& v : noise.v)
            v = u(g);
        PixelPlane p = toPlane(mosaicOf(noise, k.colour));
        k.demosaic(p, k.pattern, nullptr);
        const Rgb out = fromPlane(p);
        const bool six = k.demosaic == &CameraSensor::FujiDeMosaic6x6;
        for (int y = 0; y < out.h; ++y)
            for (int x = 0; x < out.w; ++x) {
                const int own = k.colour(x, y);
                ASSERT_EQ(out.at(x, y, own), noise.at(x, y, own)) << x << "," << y;
                for (int c = 0; c < 3; ++c)
                    if (!six || own == 1) {
                        ASSERT_GE(out.at(x, y, c), 0.0f) << x << "," << y;
                    }
            }
    }
    // A smooth picture comes back close to itself (the borders' continuation
    // is cruder).
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        auto smooth = [](int x, int y, int c) { return 0.3 + 0.2 * std::sin(x * 0.05 + c) * std::cos(y * 0.04); };
        Rgb soft = make(130, 150);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 130; ++x)
                for (int c = 0; c < 3; ++c)
                    soft.at(x, y, c) = float(smooth(x, y, c));
        PixelPlane p = toPlane(mosaicOf(soft, k.colour));
        k.demosaic(p, k.pattern, nullptr);
        const Rgb out = fromPlane(p);
        double worst = 0;
        for (int y = 3; y < 147; ++y)
            for (int x = 3; x < 127; ++x)
                for (int c = 0; c < 3; ++c)
                    worst = std::max(worst, double(std::fabs(out.at(x, y, c) - soft.at(x, y, c))));
        EXPECT_LT(worst, 0.01);
    }
    // An odd width: the last columns of a smooth picture too. On the
    // diagonal layouts the right extension then copies red where the
    // pattern has blue (and back), which leaves the last columns cruder;
    // taking the pattern's colour at each place keeps them within 0.08
    // (the copied column's colour would give 0.13).
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        auto smooth = [](int x, int y, int c) { return 0.3 + 0.2 * std::sin(x * 0.05 + c) * std::cos(y * 0.04); };
        Rgb soft = make(131, 40);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 131; ++x)
                for (int c = 0; c < 3; ++c)
                    soft.at(x, y, c) = float(smooth(x, y, c));
        PixelPlane p = toPlane(mosaicOf(soft, k.colour));
        k.demosaic(p, k.pattern, nullptr);
        const Rgb out = fromPlane(p);
        for (int y = 3; y < 37; ++y)
            for (int x = 120; x < 131; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(out.at(x, y, c), soft.at(x, y, c), k.demosaic == &CameraSensor::FujiDeMosaic ? 0.08 : 0.05)
                        << x << "," << y << " channel " << c;
    }
    // The result does not depend on where the work is cut into pieces: a
    // plane and its lower part (cut at a multiple of every pattern's
    // period) agree away from the cut.
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        std::mt19937 g(11);
        std::uniform_real_distribution<float> u(0, 1);
        Rgb noise = make(50, 300);
        for (float& v : noise.v)
            v = u(g);
        const Rgb m = mosaicOf(noise, k.colour);
        Rgb lower = make(50, 300 - 24);
        std::copy(m.v.begin() + 24 * 50 * 3, m.v.end(), lower.v.begin());
        PixelPlane whole = toPlane(m), part = toPlane(lower);
        k.demosaic(whole, k.pattern, nullptr);
        k.demosaic(part, k.pattern, nullptr);
        const Rgb a = fromPlane(whole), b = fromPlane(part);
        for (int y = 10; y < b.h; ++y)
            for (int x = 0; x < 50; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(a.at(x, y + 24, c), b.at(x, y, c)) << x << "," << y;
    }
    // Likewise across: a wide plane and its part right of a cut (a multiple
    // of every period) agree right of the cut, up to the plane's edge.
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        std::mt19937 g(12);
        std::uniform_real_distribution<float> u(0, 1);
        const int W = 1300, H = 40, cut = 24;
        Rgb noise = make(W, H);
        for (float& v : noise.v)
            v = u(g);
        const Rgb m = mosaicOf(noise, k.colour);
        Rgb right = make(W - cut, H);
        for (int y = 0; y < H; ++y)
            for (int x = cut; x < W; ++x)
                for (int c = 0; c < 3; ++c)
                    right.at(x - cut, y, c) = m.at(x, y, c);
        PixelPlane whole = toPlane(m), part = toPlane(right);
        k.demosaic(whole, k.pattern, nullptr);
        k.demosaic(part, k.pattern, nullptr);
        const Rgb a = fromPlane(whole), b = fromPlane(part);
        for (int y = 0; y < H; ++y)
            for (int x = 10; x < b.w; ++x)
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(a.at(x + cut, y, c), b.at(x, y, c)) << x << "," << y;
    }
    // Six by six: missing colours at red and blue sites may be negative.
    std::mt19937 g(9);
    std::uniform_real_distribution<float> u(0, 1);
    Rgb noise = make(48, 48);
    for (float& v : noise.v)
        v = u(g) < 0.5f ? 0.0f : 1.0f;
    PixelPlane p = toPlane(mosaicOf(noise, colour6(kXTrans)));
    CameraSensor::FujiDeMosaic6x6(p, kXTrans, nullptr);
    const Rgb out = fromPlane(p);
    EXPECT_LT(*std::min_element(out.v.begin(), out.v.end()), 0.0f);
}

TEST(RawFujiDemosaic, RefusesUnusablePatterns)
{
    PixelPlane p = toPlane(make(24, 24));
    EXPECT_THROW(CameraSensor::FujiDeMosaic(p, kGreenEven.left(15), nullptr), FileFormatError);
    EXPECT_THROW(CameraSensor::FujiDeMosaicEXR(p, kExr.left(8), nullptr), FileFormatError);
    EXPECT_THROW(CameraSensor::FujiDeMosaic6x6(p, kXTrans.left(35), nullptr), FileFormatError);
    // Stripes: red sites without a green neighbour in their column.
    QByteArray stripes;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            stripes.append(char(c % 3 == 0 ? 0 : (c % 3 == 1 ? 1 : 2)));
    try {
        CameraSensor::FujiDeMosaic6x6(p, stripes, nullptr);
        ADD_FAILURE() << "a striped pattern was taken for six by six";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Damaged file!"));
    }
}

TEST(RawFujiDemosaic, PhotographThroughEachSensor)
{
    const Rgb truth = photo();
    ASSERT_GT(truth.w, 0);
    const Rgb diagonal = diagonalView(truth);
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        const bool six = k.demosaic == &CameraSensor::FujiDeMosaic6x6;
        const Rgb& full = six ? truth : diagonal;
        const Rgb m = mosaicOf(full, k.colour);
        PixelPlane p = toPlane(m);
        k.demosaic(p, k.pattern, nullptr);
        const Rgb ours = fromPlane(p);
        const double pOurs = psnr(ours, full, 4);
        if (six) {
            std::printf("%s: PSNR %.2f dB against the photograph\n", k.name, pOurs);
            EXPECT_GT(pOurs, 30.0);
            continue;
        }
        const Rgb plain = plainDiagonal(m, k.colour);
        const double pPlain = psnr(plain, full, 4);
        // The diagonal method gains over a plain interpolation; the EXR
        // pairs leave it less room.
        const bool exr = k.demosaic == &CameraSensor::FujiDeMosaicEXR;
        EXPECT_GT(pOurs, pPlain + (exr ? 0.1 : 1.0)) << pOurs << " vs plain interpolation " << pPlain;
        EXPECT_GT(pOurs, 30.0);
        // Turned onto square pixels: the photograph again.
        CameraSensor::Turn45(p, nullptr);
        const double pTurned = psnr(fromPlane(p), truth, 4);
        EXPECT_GT(pTurned, 28.0);
        std::printf("%s: PSNR %.2f dB on the sensor grid (plain interpolation %.2f), %.2f dB turned\n", k.name,
                    pOurs, pPlain, pTurned);
    }
}

TEST(RawFujiDemosaic, ProgressAndCancellation)
{
    Rgb noise = make(40, 90);
    std::mt19937 g(13);
    std::uniform_real_distribution<float> u(0, 1);
    for (float& v : noise.v)
        v = u(g);
    // A whole step counts as its caller's share of the progress.
    {
        PixelPlane p = toPlane(noise);
        DataStorage::ProgressData progress;
        CameraSensor::Turn45(p, &progress);
        EXPECT_NEAR(progress.done(), 1.0, 1e-9);
    }
    // Cancelled: "Canceled by user"; the turn leaves the plane as it was.
    {
        PixelPlane p = toPlane(noise);
        DataStorage::ProgressData progress;
        progress.setCanceled();
        try {
            CameraSensor::Turn45(p, &progress);
            ADD_FAILURE() << "the turn ran on";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Canceled by user"));
        }
        EXPECT_EQ(p.width(), 40);
        EXPECT_EQ(p.height(), 90);
        EXPECT_EQ(fromPlane(p).v, noise.v);
    }
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        PixelPlane p = toPlane(mosaicOf(noise, k.colour));
        DataStorage::ProgressData done;
        k.demosaic(p, k.pattern, &done);
        EXPECT_NEAR(done.done(), 1.0, 1e-9);
        DataStorage::ProgressData progress;
        progress.setCanceled();
        EXPECT_THROW(k.demosaic(p, k.pattern, &progress), FileFormatError);
    }
}

TEST(RawFujiDemosaic, KeepsTheSampleType)
{
    // A 16-bit sensor plane with alpha: demosaiced in its own type, alpha
    // untouched; the turn makes float samples from it.
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.name);
        PixelPlane p(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), DataStorage::ChannelType_u16,
                     ISize(30, 24), PixelPlane::ProfilePtr());
        std::vector<unsigned short> v(30 * 24);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 30; ++x)
                v[std::size_t(y) * 30 + x] = 20000;
        for (DataStorage::Channel id : kRGB)
            DataStorage::setData(*p.channelReadWrite(id), p.rect(), v.data(), 60);
        const std::vector<unsigned short> alpha(30 * 24, 1234);
        DataStorage::setData(*p.channelReadWrite(DataStorage::chAlpha), p.rect(), alpha.data(), 60);
        k.demosaic(p, k.pattern, nullptr);
        EXPECT_EQ(p.channelType(DataStorage::chRed), DataStorage::ChannelType_u16);
        std::vector<unsigned short> out(30 * 24);
        for (DataStorage::Channel id : kRGB) {
            DataStorage::getData(*p.channelReadOnly(id), p.rect(), out.data(), 60);
            EXPECT_EQ(out, v);
        }
        DataStorage::getData(*p.channelReadOnly(DataStorage::chAlpha), p.rect(), out.data(), 60);
        EXPECT_EQ(out, alpha);
        CameraSensor::Turn45(p, nullptr);
        EXPECT_EQ(p.channelType(DataStorage::chRed), DataStorage::ChannelType_float);
        const Rgb turned = fromPlane(p);
        for (float s : turned.v)
            ASSERT_NEAR(s, 20000.0f / 65535.0f, 1e-5f);
    }
}

} // namespace FujiSensorTests

namespace FujiSensorTests {

TEST(RawTurn45, EqualsAnIndependentTranscription)
{
    // The numpy transcription (reference/turn45_reference.py, whole arrays
    // in single precision) on noise planes of a few shapes, one of them
    // taller than a band of rows: the same floats.
    for (const ISize size : {ISize(23, 17), ISize(40, 30), ISize(131, 97)}) {
        std::mt19937 g(unsigned(size.width));
        std::uniform_real_distribution<float> u(0, 1);
        Rgb noise = make(size.width, size.height);
        for (float& v : noise.v)
            v = u(g);
        QTemporaryFile in;
        ASSERT_TRUE(in.open());
        const std::int32_t dims[2] = {noise.w, noise.h};
        in.write(reinterpret_cast<const char*>(dims), sizeof dims);
        in.write(reinterpret_cast<const char*>(noise.v.data()), qint64(noise.v.size() * sizeof(float)));
        in.flush();
        QProcess python;
        python.start("/usr/bin/python3",
                     {QString(CORVANTA_SOURCE_DIR) + "/document/fileformat/raw/tests/reference/turn45_reference.py",
                      in.fileName()});
        ASSERT_TRUE(python.waitForFinished(120000));
        const QByteArray theirs = python.readAllStandardOutput();
        ASSERT_GE(theirs.size(), 8) << "python3 with numpy must be installed: " << python.readAllStandardError().constData();
        std::int32_t tdims[2];
        std::memcpy(tdims, theirs.constData(), 8);
        PixelPlane p = toPlane(noise);
        CameraSensor::Turn45(p, nullptr);
        ASSERT_EQ(p.width(), tdims[0]);
        ASSERT_EQ(p.height(), tdims[1]);
        const Rgb ours = fromPlane(p);
        ASSERT_EQ(qint64(theirs.size()), qint64(8 + ours.v.size() * sizeof(float)));
        std::vector<float> t(ours.v.size());
        std::memcpy(t.data(), theirs.constData() + 8, t.size() * sizeof(float));
        for (std::size_t i = 0; i < t.size(); ++i)
            ASSERT_EQ(ours.v[i], t[i]) << size.width << " x " << size.height << " at " << i;
    }
}

} // namespace FujiSensorTests

namespace FujiSensorTests {

TEST(RawFujiDemosaic, EXREqualsAnIndependentTranscription)
{
    // The numpy transcription (reference/exr_reference.py: whole rows over
    // the extended plane, stage after stage) on a noise mosaic wider than a
    // window and taller than a band: the same floats.
    const int w = 600, h = 75;
    std::mt19937 g(21);
    std::uniform_real_distribution<float> u(0, 1);
    Rgb noise = make(w, h);
    for (float& v : noise.v)
        v = u(g);
    const Rgb m = mosaicOf(noise, colourExr(kExr));
    QTemporaryFile in;
    ASSERT_TRUE(in.open());
    in.write(kExr);
    const std::int32_t dims[2] = {w, h};
    in.write(reinterpret_cast<const char*>(dims), sizeof dims);
    in.write(reinterpret_cast<const char*>(m.v.data()), qint64(m.v.size() * sizeof(float)));
    in.flush();
    QProcess python;
    python.start("/usr/bin/python3",
                 {QString(CORVANTA_SOURCE_DIR) + "/document/fileformat/raw/tests/reference/exr_reference.py", in.fileName()});
    ASSERT_TRUE(python.waitForFinished(300000));
    const QByteArray theirs = python.readAllStandardOutput();
    ASSERT_EQ(qint64(theirs.size()), qint64(m.v.size() * sizeof(float)))
        << "python3 with numpy must be installed: " << python.readAllStandardError().constData();
    PixelPlane p = toPlane(m);
    CameraSensor::FujiDeMosaicEXR(p, kExr, nullptr);
    const Rgb ours = fromPlane(p);
    std::vector<float> t(ours.v.size());
    std::memcpy(t.data(), theirs.constData(), t.size() * sizeof(float));
    for (std::size_t i = 0; i < t.size(); ++i)
        ASSERT_EQ(ours.v[i], t[i]) << "pixel " << i / 3 % w << "," << i / 3 / w << " channel " << i % 3;
}

} // namespace FujiSensorTests

namespace FujiSensorTests {

TEST(RawFujiDemosaic, DiagonalEqualsAnIndependentTranscription)
{
    // The numpy transcription (reference/diagonal_reference.py: site by
    // site over the extended plane, stage after stage, with the top row's
    // rules) on noise mosaics of both layouts (one of odd width, one of
    // even), wider than a window and taller than a band: the same floats.
    for (const auto& run : {std::make_pair(kGreenEven, 581), std::make_pair(kGreenOdd, 590)}) {
        const QByteArray& pattern = run.first;
        {
            const int w = run.second;
            const int h = 70;
            std::mt19937 g(unsigned(w + pattern[0]));
            std::uniform_real_distribution<float> u(0, 1);
            Rgb noise = make(w, h);
            for (float& v : noise.v)
                v = u(g);
            const Rgb m = mosaicOf(noise, colour2(pattern));
            QTemporaryFile in;
            ASSERT_TRUE(in.open());
            in.write(pattern);
            const std::int32_t dims[2] = {w, h};
            in.write(reinterpret_cast<const char*>(dims), sizeof dims);
            in.write(reinterpret_cast<const char*>(m.v.data()), qint64(m.v.size() * sizeof(float)));
            in.flush();
            QProcess python;
            python.start("/usr/bin/python3",
                         {QString(CORVANTA_SOURCE_DIR) + "/document/fileformat/raw/tests/reference/diagonal_reference.py",
                          in.fileName()});
            ASSERT_TRUE(python.waitForFinished(300000));
            const QByteArray theirs = python.readAllStandardOutput();
            ASSERT_EQ(qint64(theirs.size()), qint64(m.v.size() * sizeof(float)))
                << "python3 with numpy must be installed: " << python.readAllStandardError().constData();
            PixelPlane p = toPlane(m);
            CameraSensor::FujiDeMosaic(p, pattern, nullptr);
            const Rgb ours = fromPlane(p);
            std::vector<float> t(ours.v.size());
            std::memcpy(t.data(), theirs.constData(), t.size() * sizeof(float));
            for (std::size_t i = 0; i < t.size(); ++i)
                ASSERT_EQ(ours.v[i], t[i]) << "width " << w << ", green " << (pattern[0] == 1 ? "even" : "odd")
                                           << ": pixel " << i / 3 % w << "," << i / 3 / w << " channel " << i % 3;
        }
    }
}

} // namespace FujiSensorTests

namespace FujiSensorTests {

TEST(RawFujiDemosaic, SixBySixEqualsAnIndependentTranscription)
{
    // The numpy transcription (reference/sixbysix_reference.py: site by
    // site over the extended plane, stage after stage) on a noise mosaic
    // wider than a window and taller than a band: the same floats.
    const int w = 590, h = 68;
    std::mt19937 g(23);
    std::uniform_real_distribution<float> u(0, 1);
    Rgb noise = make(w, h);
    for (float& v : noise.v)
        v = u(g);
    const Rgb m = mosaicOf(noise, colour6(kXTrans));
    QTemporaryFile in;
    ASSERT_TRUE(in.open());
    in.write(kXTrans);
    const std::int32_t dims[2] = {w, h};
    in.write(reinterpret_cast<const char*>(dims), sizeof dims);
    in.write(reinterpret_cast<const char*>(m.v.data()), qint64(m.v.size() * sizeof(float)));
    in.flush();
    QProcess python;
    python.start("/usr/bin/python3",
                 {QString(CORVANTA_SOURCE_DIR) + "/document/fileformat/raw/tests/reference/sixbysix_reference.py",
                  in.fileName()});
    ASSERT_TRUE(python.waitForFinished(300000));
    const QByteArray theirs = python.readAllStandardOutput();
    ASSERT_EQ(qint64(theirs.size()), qint64(m.v.size() * sizeof(float)))
        << "python3 with numpy must be installed: " << python.readAllStandardError().constData();
    PixelPlane p = toPlane(m);
    CameraSensor::FujiDeMosaic6x6(p, kXTrans, nullptr);
    const Rgb ours = fromPlane(p);
    std::vector<float> t(ours.v.size());
    std::memcpy(t.data(), theirs.constData(), t.size() * sizeof(float));
    for (std::size_t i = 0; i < t.size(); ++i)
        ASSERT_EQ(ours.v[i], t[i]) << "pixel " << i / 3 % w << "," << i / 3 / w << " channel " << i % 3;
}

} // namespace FujiSensorTests
