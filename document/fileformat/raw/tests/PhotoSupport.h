#pragma once
// A photograph as the ground truth of the demosaic tests: Chelsea the cat
// (Stefan van der Walt, CC0; the DNG tests' copy, see their SOURCES.md) in
// linear light, scaled by 0.8, and the PSNR of two pictures after a common
// sRGB encoding.

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace RawPhotoSupport {

// Interleaved float RGB.
struct Picture {
    int w = 0, h = 0;
    std::vector<float> v;
    float& at(int x, int y, int c) { return v[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3 + std::size_t(c)]; }
    float at(int x, int y, int c) const
    {
        return v[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3 + std::size_t(c)];
    }
};

inline double srgbDecode8(int v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline double srgbEncode(double v)
{
    v = std::min(std::max(v, 0.0), 1.0);
    return v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

inline Picture photo()
{
    QImage image(QStringLiteral(CORVANTA_RAW_PHOTO));
    image = image.convertToFormat(QImage::Format_RGB888);
    Picture p;
    p.w = image.width();
    p.h = image.height();
    p.v.resize(std::size_t(p.w) * std::size_t(p.h) * 3);
    for (int y = 0; y < p.h; ++y) {
        const uchar* line = image.constScanLine(y);
        for (int i = 0; i < p.w * 3; ++i)
            p.v[std::size_t(y) * std::size_t(p.w) * 3 + std::size_t(i)] = float(srgbDecode8(line[i]) * 0.8);
    }
    return p;
}

// PSNR over the pixels for which inside(x, y) holds.
template <class Inside>
double psnr(const Picture& a, const Picture& truth, Inside inside)
{
    double se = 0;
    std::size_t n = 0;
    for (int y = 0; y < truth.h; ++y)
        for (int x = 0; x < truth.w; ++x) {
            if (!inside(x, y))
                continue;
            for (int c = 0; c < 3; ++c) {
                const double d = srgbEncode(a.at(x, y, c)) - srgbEncode(truth.at(x, y, c));
                se += d * d;
                ++n;
            }
        }
    return 10 * std::log10(1.0 / (se / double(n)));
}

} // namespace RawPhotoSupport
