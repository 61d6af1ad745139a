/*
 * Puts pictures from an image file, a decoded plane or a 16-bit PNM into one form, Rgb, and
 * measures how far two of them lie apart. A test loads both, uses cropTo where one is larger,
 * removes the exposure difference with fitGreen, then takes medianDeltaE for colour or psnr for
 * detail. fitGreen changes its first argument, so a picture to be fitted to several references
 * needs a fresh fit or a copy. Sizes are not checked: the first picture sets the loops, and the
 * second must cover it.
 */
#pragma once
// Helpers of the camera RAW development tests: the photograph the
// generated files are mosaiced from, planes and dcraw's pictures as linear
// RGB, and the comparisons (a green gain fit, median CIEDE2000 of 4 x 4
// box averages after a common sRGB encoding, PSNR against the truth).

#include "document/fileformat/formats/tests/Tools.h"

#include "base/Rect.h"
#include "datastorage/Channel.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace FormatTests {

// sRGB byte to linear light: 128 is 0.502 encoded and gives about 0.216.
inline double decode8(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double encode(double v)
{
    // Clipping comes first, so a sample that a gain pushed to 1.2 counts as plain white.
    v = std::min(std::max(v, 0.0), 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

struct Rgb {
    int width = 0, height = 0;
    std::vector<double> v; // linear, interleaved
    // The cast precedes the product, which keeps large pictures from overflowing int. Coordinates
    // are not checked.
    double at(int x, int y, int c) const { return v[(std::size_t(y) * width + x) * 3 + c]; }
};

// An unreadable file yields width 0 and no samples, which the caller has to test for.
inline Rgb photo()
{
    QImage image(QStringLiteral(CORVANTA_TEST_DATA "/dng/chelsea.png"));
    image = image.convertToFormat(QImage::Format_RGB888);
    Rgb r;
    r.width = image.width();
    r.height = image.height();
    for (int y = 0; y < r.height; ++y) {
        // Rows are fetched one by one because QImage pads them to 32-bit boundaries.
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < r.width * 3; ++x)
            r.v.push_back(decode8(line[x]));
    }
    return r;
}


// Float samples are kept as read, neither scaled nor clipped.
inline Rgb fromPlane(const DataStorage::PixelPlane& plane)
{
    Rgb r;
    r.width = plane.width();
    r.height = plane.height();
    r.v.resize(std::size_t(r.width) * r.height * 3);
    const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    std::vector<float> row(std::size_t(r.width));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < r.height; ++y) {
            DataStorage::getData(*plane.channelReadOnly(ids[c]), IRect(0, y, r.width, y + 1), row.data(),
                                 unsigned(r.width * sizeof(float)));
            for (int x = 0; x < r.width; ++x)
                r.v[(std::size_t(y) * r.width + x) * 3 + c] = row[std::size_t(x)];
        }
    return r;
}

// Samples are only scaled to 0..1; a tone curve already in the plane stays in, so the result is
// linear only if the plane was.
inline Rgb fromPlaneU16(const DataStorage::PixelPlane& plane)
{
    Rgb r;
    r.width = plane.width();
    r.height = plane.height();
    r.v.resize(std::size_t(r.width) * r.height * 3);
    const DataStorage::Channel ids[3] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue};
    std::vector<unsigned short> row(std::size_t(r.width));
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < r.height; ++y) {
            DataStorage::getData(*plane.channelReadOnly(ids[c]), IRect(0, y, r.width, y + 1), row.data(),
                                 unsigned(r.width * sizeof(unsigned short)));
            for (int x = 0; x < r.width; ++x)
                r.v[(std::size_t(y) * r.width + x) * 3 + c] = row[std::size_t(x)] / 65535.0;
        }
    return r;
}

inline Rgb fromPpm(const Pnm& p)
{
    Rgb r;
    r.width = p.width;
    r.height = p.height;
    // Two bytes make a sample, high byte first, so 8-bit data would be paired wrongly. The
    // unsigned casts stop bytes from 0x80 up from being sign-extended.
    for (int i = 0; i + 1 < p.data.size(); i += 2)
        r.v.push_back(((static_cast<unsigned char>(p.data[i]) << 8) | static_cast<unsigned char>(p.data[i + 1])) /
                      65535.0);
    return r;
}

// a scaled so that its green fits b's in the least-squares sense.
inline void fitGreen(Rgb& a, const Rgb& b)
{
    double ab = 0, aa = 0;
    // Index 1 in steps of 3 visits the greens; both pictures need the same width for the pairs to
    // match.
    for (std::size_t i = 1; i < a.v.size(); i += 3) {
        ab += a.v[i] * b.v[i];
        aa += a.v[i] * a.v[i];
    }
    // Greens 0.2, 0.4 against 0.3, 0.6 give 0.30 / 0.20 = 1.5. An all-black picture keeps gain 1
    // instead of dividing by zero.
    const double g = aa > 0 ? ab / aa : 1;
    // One gain for all three channels leaves a colour cast visible to the comparison.
    for (double& v : a.v)
        v *= g;
}

inline void lab(const double* rgb, double* out)
{
    // sRGB-encoded and decoded again: the comparison is made on what a
    // display shows.
    double l[3];
    for (int c = 0; c < 3; ++c) {
        const double e = encode(rgb[c]);
        l[c] = e <= 0.04045 ? e / 12.92 : std::pow((e + 0.055) / 1.055, 2.4);
    }
    // X and Z are divided by the D65 white, so equal RGB comes out with a and b near 0.
    const double X = (0.4124 * l[0] + 0.3576 * l[1] + 0.1805 * l[2]) / 0.95047;
    const double Y = 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    const double Z = (0.0193 * l[0] + 0.1192 * l[1] + 0.9505 * l[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    out[0] = 116 * f(Y) - 16;
    out[1] = 500 * (f(X) - f(Y));
    out[2] = 200 * (f(Y) - f(Z));
}

inline double deltaE2000(const double* p, const double* q)
{
    const double pi = 3.14159265358979323846;
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cm = (c1 + c2) / 2;
    // Stretches a for weak colours: by 1.5 at zero chroma, hardly at all at high chroma.
    const double g = 0.5 * (1 - std::sqrt(std::pow(cm, 7) / (std::pow(cm, 7) + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double cp1 = std::hypot(a1, p[2]), cp2 = std::hypot(a2, q[2]);
    auto hue = [&](double b, double a) {
        if (a == 0 && b == 0)
            return 0.0;
        double h = std::atan2(b, a) * 180 / pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    const double dL = q[0] - p[0], dC = cp2 - cp1;
    double dh = 0;
    // A grey has no hue, so its hue difference stays 0. Otherwise the short way round is taken:
    // 350 to 10 gives -340, then +20.
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180)
            dh -= 360;
        else if (dh < -180)
            dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(dh * pi / 360);
    const double Lm = (p[0] + q[0]) / 2, Cm = (cp1 + cp2) / 2;
    double Hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        // The mean hue also goes the short way: 350 and 20 give (370 - 360) / 2 = 5, 350 and 4
        // give (354 + 360) / 2 = 357.
        if (std::fabs(h1 - h2) <= 180)
            Hm = (h1 + h2) / 2;
        else
            Hm = (h1 + h2 + (h1 + h2 < 360 ? 360 : -360)) / 2;
    }
    const double T = 1 - 0.17 * std::cos((Hm - 30) * pi / 180) + 0.24 * std::cos(2 * Hm * pi / 180) +
                     0.32 * std::cos((3 * Hm + 6) * pi / 180) - 0.20 * std::cos((4 * Hm - 63) * pi / 180);
    const double dTheta = 30 * std::exp(-std::pow((Hm - 275) / 25, 2));
    const double Rc = 2 * std::sqrt(std::pow(Cm, 7) / (std::pow(Cm, 7) + std::pow(25.0, 7)));
    const double Sl = 1 + 0.015 * std::pow(Lm - 50, 2) / std::sqrt(20 + std::pow(Lm - 50, 2));
    const double Sc = 1 + 0.045 * Cm, Sh = 1 + 0.015 * Cm * T;
    const double Rt = -std::sin(2 * dTheta * pi / 180) * Rc;
    return std::sqrt(std::pow(dL / Sl, 2) + std::pow(dC / Sc, 2) + std::pow(dH / Sh, 2) +
                     Rt * (dC / Sc) * (dH / Sh));
}

// ΔE2000 of the 4 x 4 box averages, sorted.
inline std::vector<double> boxDeltaE(const Rgb& a, const Rgb& b)
{
    std::vector<double> d;
    // Only whole boxes count: a width of 451 leaves its last 3 columns out.
    for (int y = 0; y + 4 <= a.height; y += 4)
        for (int x = 0; x + 4 <= a.width; x += 4) {
            double pa[3] = {}, pb[3] = {};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    for (int c = 0; c < 3; ++c) {
                        // Averaging is done in linear light, before the conversion to Lab.
                        pa[c] += a.at(x + i, y + j, c) / 16;
                        pb[c] += b.at(x + i, y + j, c) / 16;
                    }
            double la[3], lb[3];
            lab(pa, la);
            lab(pb, lb);
            d.push_back(deltaE2000(la, lb));
        }
    std::sort(d.begin(), d.end());
    return d;
}

// Median ΔE2000 over 4 x 4 box averages.
inline double medianDeltaE(const Rgb& a, const Rgb& b)
{
    const std::vector<double> d = boxDeltaE(a, b);
    // For an even count this is the upper of the two middle values. At least one whole box is
    // needed.
    return d[d.size() / 2];
}

// PSNR of the sRGB-encoded pictures, four pixels of border left out.
inline double psnr(const Rgb& a, const Rgb& truth)
{
    double se = 0;
    std::size_t n = 0;
    for (int y = 4; y < a.height - 4; ++y)
        for (int x = 4; x < a.width - 4; ++x)
            for (int c = 0; c < 3; ++c) {
                const double d = encode(a.at(x, y, c)) - encode(truth.at(x, y, c));
                se += d * d;
                ++n;
            }
    // The peak is 1.0, so a mean square error of 0.0001 is 40 dB; equal pictures give infinity.
    // Both sides must exceed 8 pixels.
    return 10 * std::log10(1.0 / (se / double(n)));
}

inline Rgb cropTo(const Rgb& p, int w, int h)
{
    Rgb r;
    r.width = w;
    r.height = h;
    // Keeps the top left corner; w and h must not exceed the source, whose own width stays the row
    // step.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 3; ++x)
            r.v.push_back(p.v[std::size_t(y) * p.width * 3 + x]);
    return r;
}

} // namespace FormatTests
