/*
 * Lights a stroke's paint from its bristle heights and lays it over an output image.
 * makeVisualData checks the planes, then loads heights, paint and output band by band. Each
 * painted pixel goes through shadePaint for its lit colour and composePaint for the blend, and the
 * finished band is written back. The two pixel functions keep no state of their own.
 */
#include "painting/ReliefShading.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvel {

using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

const float* brushLight()
{
    // Computed once, about (-0.383, -0.663, 0.643): with y pointing down the light comes from the
    // upper left. The returned pointer stays valid for the whole run.
    static const float light[3] = {
        float(std::sin(50.0 * M_PI / 180.0) * std::cos(240.0 * M_PI / 180.0)),
        float(std::sin(50.0 * M_PI / 180.0) * std::sin(240.0 * M_PI / 180.0)),
        float(std::cos(50.0 * M_PI / 180.0)),
    };
    return light;
}

void shadePaint(const float* L, float gx, float gy, uint8_t& R, uint8_t& G, uint8_t& B)
{
    // Keeps flat paint exact. Without this exit the diffuse term would be 0.643 against the
    // neutral 0.65, and flat paint would darken by about 0.004.
    if (gx == 0.0f && gy == 0.0f)
        return;
    // The normal is (gx, gy, 1) scaled to unit length. For gx = -1, gy = 0 it leans left toward
    // the light: diffuse is about 0.725 and luminance gains 0.038. For gx = 1 diffuse is about
    // 0.184 and luminance loses 0.233.
    const float s = gx * gx + gy * gy + 1.0f;
    const float n = 1.0f / std::sqrt(s);
    const float nx = gx * n, ny = gy * n, nz = n;
    const float diffuse = nx * L[0] + ny * L[1] + nz * L[2];
    const float r = R / 255.0f, g = G / 255.0f, b = B / 255.0f;
    const float Y = 0.299f * r + 0.587f * g + 0.114f * b;
    const float Cb = -0.16874f * r - 0.33126f * g + 0.5f * b;
    const float Cr = 0.5f * r - 0.41869f * g - 0.08131f * b;
    float y = Y + (diffuse - 0.65f) * 0.5f;
    // The z part of the light reflected about the normal, which is how directly the reflection
    // meets the viewer. It is at most 1, and for y within 0..1 the cap below keeps the highlight
    // from passing 1 and gives black none.
    const float rho = 2.0f * diffuse * nz - L[2];
    if (rho > 0.0f)
        y += std::pow(rho, 32.0f) * std::min(1.0f - y, 0.8f * y);
    // Clamps before the conversion, since the changed luminance plus the unchanged chroma can
    // leave 0..1.
    auto out = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    R = out(y + 1.402f * Cr);
    G = out(y - 0.34414f * Cb - 0.71414f * Cr);
    B = out(y + 1.772f * Cb);
}

void composePaint(uint8_t as, const uint8_t* c, uint8_t& ad, uint8_t* cd)
{
    // Colours are not premultiplied, hence the division by the joint alpha ao, which cannot be 0
    // here because ad is not. With as = 128, ad = 255, c = 200 and cd = 100, ao is 255 and the
    // result is (25600 + 12700) / 255 = 150. Opaque paint or an empty output pixel simply takes
    // the paint.
    if (ad != 0 && as < 255) {
        const int ao = ad + as - (ad * as) / 255;
        for (int k = 0; k < 3; ++k)
            cd[k] = uint8_t(std::min(255, (c[k] * as + (cd[k] * ((255 - as) * ad)) / 255) / ao));
        ad = uint8_t(ao);
    } else {
        ad = as;
        for (int k = 0; k < 3; ++k)
            cd[k] = c[k];
    }
}

namespace {

bool isRgba8(const PixelPlane& p)
{
    for (DataStorage::Channel c : {DataStorage::chAlpha, DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
        if (!p.hasChannel(c) || p.channelType(c) != DataStorage::ChannelType_u8)
            return false;
    return true;
}

} // namespace

bool makeVisualData(const IRect& shadeRect, const float* light, const DataStorage::DataChannel& heights,
    const PixelPlane& paint, PixelPlane& out)
{
    if (!isRgba8(paint) || !isRgba8(out) || paint.size() != out.size() || heights.size() != out.size()
        || heights.type() != DataStorage::ChannelType_float)
        return false;
    const IRect area = shadeRect.intersected(out.rect());
    // Nothing to shade counts as success; false is kept for planes that do not fit.
    if (area.isEmpty())
        return true;
    // Band by band, so that the buffers hold a few rows whatever the
    // rectangle's height: each pixel reads only its own paint and output
    // and the heights around it, so the bands give the same pixels as one
    // pass over the whole rectangle.
    const int w = area.width();
    const PixelFormat format = PixelFormat::qrgbaFormat(); // B, G, R, A
    const IRect plane = out.rect();
    std::vector<float> h;
    std::vector<uint8_t> src, dst;
    for (int top = area.top; top < area.bottom; top += kShadeBandRows) {
        const IRect band(area.left, top, area.right, std::min(area.bottom, top + kShadeBandRows));
        // Heights of the band grown by one pixel, clipped to the plane.
        const IRect grown = IRect(band.left - 1, band.top - 1, band.right + 1, band.bottom + 1).intersected(plane);
        const int gw = grown.width();
        h.resize(size_t(gw) * size_t(grown.height()));
        DataStorage::getData(heights, grown, h.data(), unsigned(gw * sizeof(float)));
        src.resize(size_t(w) * size_t(band.height()) * 4);
        dst.resize(src.size());
        DataStorage::getData(paint, band, src.data(), unsigned(w * 4), format);
        DataStorage::getData(out, band, dst.data(), unsigned(w * 4), format);
        auto H = [&](int x, int y) { return h[size_t(y - grown.top) * size_t(gw) + size_t(x - grown.left)]; };
        for (int y = band.top; y < band.bottom; ++y) {
            for (int x = band.left; x < band.right; ++x) {
                const size_t i = (size_t(y - band.top) * size_t(w) + size_t(x - band.left)) * 4;
                const uint8_t as = src[i + 3];
                if (as == 0)
                    continue;
                const float hc = H(x, y);
                // Tested against the plane's edge, not the shaded rectangle's, so a pixel on the
                // rectangle's border still uses its real neighbours and partial updates match a
                // full one. H checks no bounds and relies on these tests.
                const float hl = x > plane.left ? H(x - 1, y) : hc;
                const float hr = x + 1 < plane.right ? H(x + 1, y) : hc;
                const float ht = y > plane.top ? H(x, y - 1) : hc;
                const float hb = y + 1 < plane.bottom ? H(x, y + 1) : hc;
                uint8_t R = src[i + 2], G = src[i + 1], B = src[i];
                shadePaint(light, hl - hr, ht - hb, R, G, B);
                const uint8_t c[3] = {R, G, B};
                uint8_t cd[3] = {dst[i + 2], dst[i + 1], dst[i]};
                uint8_t ad = dst[i + 3];
                composePaint(as, c, ad, cd);
                dst[i + 2] = cd[0];
                dst[i + 1] = cd[1];
                dst[i] = cd[2];
                dst[i + 3] = ad;
            }
        }
        // Writes the whole band; pixels without paint go back with the values just read from out.
        DataStorage::setData(out, band, dst.data(), unsigned(w * 4), format);
    }
    return true;
}

} // namespace Nuvel
