/*
 * Lights paint, background and texture as a relief seen from straight above. MakeTransitionColors
 * lays a two-colour diagonal gradient into a plane; MakeVisualData reads its target plane back as
 * the background, derives surface normals from the height field and the texture, shades with
 * ShadeColor and writes the blend into the same plane. The background therefore has to be complete
 * before MakeVisualData runs, and a second run over the same pixels would blend the paint in
 * again.
 */
#include "document/ArtisticShading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Nuvel {
namespace Document {

using DataStorage::DataChannel;
using DataStorage::PixelPlane;

// A unit vector towards the light, built once on first use. The angle named elevation is measured
// from the z axis, so a larger value lowers the light. The result is about (-0.38, -0.66, 0.64):
// with y growing downwards, it shines from the upper left.
const float* ArtisticLight()
{
    static const struct Light {
        float v[3];
        Light()
        {
            const float pi = 3.14159265358979f;
            const float elevation = 50.f * pi / 180.f;
            const float azimuth = 240.f * pi / 180.f;
            v[0] = std::sin(elevation) * std::cos(azimuth);
            v[1] = std::sin(elevation) * std::sin(azimuth);
            v[2] = std::cos(elevation);
        }
    } light;
    return light.v;
}

// Changes the luma and leaves the chroma alone, so apart from the final clamping the hue is kept.
// light and normal must have unit length, and rgb lies in 0..1. A flat normal gives d of about
// 0.643 and adds (0.643 - 0.6) * 0.5, about 0.021, so a grey of 128 comes out as 133.
void ShadeColor(const float* light, const float* normal, float* rgb)
{
    const float d = std::max(0.f, light[0] * normal[0] + light[1] * normal[1] + light[2] * normal[2]);
    // This is the z component of the light's mirror direction, 2 * d * normal - light, and so its
    // cosine with a viewer on the z axis.
    const float s = std::max(0.f, 2.f * d * normal[2] - light[2]);
    const float r = rgb[0], g = rgb[1], b = rgb[2];
    const float cb = -0.16874f * r - 0.33126f * g + 0.5f * b;
    float y = 0.299f * r + 0.587f * g + 0.114f * b + (d - 0.6f) * 0.5f;
    const float cr = 0.5f * r - 0.41869f * g - 0.08131f * b;
    if (s > 0)
        y = y + std::min(1.f - y, 0.8f * y) * std::pow(s, 32.f);
    rgb[0] = std::min(1.f, std::max(0.f, y + 1.402f * cr));
    rgb[1] = std::min(1.f, std::max(0.f, y - 0.34414f * cb - 0.71414f * cr));
    rgb[2] = std::min(1.f, std::max(0.f, y + 1.772f * cb));
}

namespace {

// Picks the three bytes by their position in the plane's format, so the channel order there does
// not matter; a channel the format lacks gives 0.
void colorToBytes(const DataStorage::ColorExchange& color, const PixelPlane& plane, uint8_t out[3])
{
    const DataStorage::PixelFormat format = plane.pixelFormat(DataStorage::cfAll);
    std::vector<uint8_t> pixel(std::max<uint32_t>(format.pixelSize(), 1), 0);
    color.ConvertTo(format, plane.profile(), pixel.data());
    const DataStorage::Channel ids[3] = { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue };
    for (int i = 0; i < 3; ++i) {
        const int position = format.indexOf(ids[i]);
        out[i] = position >= 0 ? pixel[format.offset(position)] : 0;
    }
}

// The visible part of rect in a plane of size.
IRect clipped(const IRect& rect, const ISize& size) { return rect.intersected(IRect(size)); }

// Floor division for tile indices of possibly negative coordinates.
int tileOf(int v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); }

std::vector<uint8_t> readBytes(const DataChannel* channel, const IRect& rect)
{
    std::vector<uint8_t> buffer(size_t(rect.width()) * size_t(rect.height()), 0);
    if (channel && !buffer.empty())
        DataStorage::getData(*channel, rect, buffer.data(), unsigned(rect.width()));
    return buffer;
}

} // namespace

// A positive transition moves the start of the ramp, a negative one moves its end. For a width of
// 102, 0.5 gives 50 to 101 and -0.25 gives 0 to 76.
MakeTransitionColors<unsigned char>::MakeTransitionColors(PixelPlane* target, const DataStorage::ColorExchange& colorA,
                                                          const DataStorage::ColorExchange& colorB, float transition)
    : m_target(target), m_width(target->width()), m_height(target->height())
{
    colorToBytes(colorA, *target, m_a);
    colorToBytes(colorB, *target, m_b);
    const float a = std::max(transition, 0.f);
    const float b = transition < 0 ? transition + 1.f : 1.f;
    m_startX = RoundHalfAway(float(m_width - 2) * a);
    m_endX = RoundHalfAway(float(m_width - 1) * b);
    m_startY = RoundHalfAway(float(m_height - 2) * a);
    m_endY = RoundHalfAway(float(m_height - 1) * b);
    // Keeps the span at least 1, since Run divides by it; a width of 1 with transition 0 would
    // otherwise start and end at 0.
    if (m_startX >= m_endX)
        m_startX = m_endX - 1;
    if (m_startY >= m_endY)
        m_startY = m_endY - 1;
    // Restarts the noise so that composing the same rectangle again can give the same pixels. Run
    // draws one number per pixel in tile order, so the pattern depends on the rectangle as well.
    std::srand(0);
}

void MakeTransitionColors<unsigned char>::Run(const IRect& rect)
{
    const IRect area = clipped(rect, m_target->size());
    if (area.isEmpty())
        return;
    const DataStorage::Channel ids[3] = { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue };
    DataChannel* channels[3];
    for (int c = 0; c < 3; ++c) {
        channels[c] = m_target->channelReadWrite(ids[c]);
        if (!channels[c])
            return;
    }
    const float spanX = float(m_endX - m_startX);
    const float spanY = float(m_endY - m_startY);
    // Tile by tile, as the tiles lie in the plane; each tile row by row.
    for (int ty = tileOf(area.top); ty * 64 < area.bottom; ++ty) {
        for (int tx = tileOf(area.left); tx * 64 < area.right; ++tx) {
            const IRect tile = IRect(tx * 64, ty * 64, tx * 64 + 64, ty * 64 + 64).intersected(area);
            if (tile.isEmpty())
                continue;
            const size_t n = size_t(tile.width()) * size_t(tile.height());
            std::vector<uint8_t> rgb[3] = { std::vector<uint8_t>(n), std::vector<uint8_t>(n), std::vector<uint8_t>(n) };
            size_t i = 0;
            for (int y = tile.top; y < tile.bottom; ++y) {
                const float fy = float(y - m_startY) / spanY;
                for (int x = tile.left; x < tile.right; ++x, ++i) {
                    const float fx = float(x - m_startX) / spanX;
                    // The mean of both ramps is clamped, not each one, so a pixel before the start
                    // in y can cancel its progress in x. With both ramps from 50 to 101, the pixel
                    // (101, 50) gives 0.5 and (101, 0) about 0.01.
                    const float s = std::min(1.f, std::max(0.f, (fx + fy) * 0.5f));
                    const int r = std::rand();
                    // Dithers by -0.4 to 0.4 of a level, which is below half a level: a value of
                    // 100.3 lands on 100 or 101, while an exact 100 stays 100. The three channels
                    // share one draw.
                    const float noise = float((r % 11) - 5) / 5.f * 0.4f;
                    for (int c = 0; c < 3; ++c) {
                        const float v = float(m_a[c]) * (1.f - s) + float(m_b[c]) * s + noise;
                        rgb[c][i] = uint8_t(std::min(255, std::max(0, RoundHalfAway(v))));
                    }
                }
            }
            for (int c = 0; c < 3; ++c)
                DataStorage::setData(*channels[c], tile, rgb[c].data(), unsigned(tile.width()));
        }
    }
}

// light, height and paint are kept by address, as is the texture in the other constructors, so
// they have to outlive Run.
MakeVisualData<unsigned char>::MakeVisualData(const IRect& clip, const float* light, const DataChannel& height,
                                              const PixelPlane& paint, PixelPlane* target)
    : m_clip(clip), m_light(light), m_paintPresent(true), m_height(&height), m_paint(&paint), m_target(target)
{
}

MakeVisualData<unsigned char>::MakeVisualData(const IRect& clip, const float* light, float textureScale,
                                              float textureRelief, const ISize& textureSize, const uint8_t* texture,
                                              PixelPlane* target)
    : m_clip(clip), m_light(light), m_scale(textureScale), m_relief(textureRelief), m_textureSize(textureSize),
      m_texture(texture), m_target(target)
{
}

MakeVisualData<unsigned char>::MakeVisualData(const IRect& clip, const float* light, float textureScale,
                                              float textureRelief, const ISize& textureSize, const uint8_t* texture,
                                              const DataChannel& height, const PixelPlane& paint, PixelPlane* target)
    : m_clip(clip), m_light(light), m_scale(textureScale), m_relief(textureRelief), m_textureSize(textureSize),
      m_texture(texture), m_paintPresent(true), m_height(&height), m_paint(&paint), m_target(target)
{
}

void MakeVisualData<unsigned char>::Run(const IRect& rect)
{
    const IRect area = clipped(rect, m_target->size()).intersected(m_clip);
    if (area.isEmpty())
        return;
    const bool texture = m_texture && m_textureSize.width > 0 && m_textureSize.height > 0;
    const bool textureRelief = texture && m_relief > 0;
    const int W = m_textureSize.width, H = m_textureSize.height;
    const auto T = [&](int col, int row) { return int(m_texture[size_t(row) * size_t(W) + size_t(col)]); };
    // Texture coordinate of an image coordinate, wrapped into 0..n-1.
    // A scale that is not a positive number (a damaged file) counts as 1.
    const float scale = (m_scale > 0 && std::isfinite(m_scale)) ? m_scale : 1.f;
    const auto wrap = [&](int v, int n) {
        const int t = RoundHalfAway(float(v) / scale);
        // The remainder keeps the sign of t, so negative ones are moved up by n: with scale 2 and
        // n 64, v = -2 gives t = -1 and texel 63.
        const int m = t % n;
        return m < 0 ? m + n : m;
    };

    DataChannel* out[4] = { m_target->channelReadWrite(DataStorage::chAlpha),
                            m_target->channelReadWrite(DataStorage::chRed),
                            m_target->channelReadWrite(DataStorage::chGreen),
                            m_target->channelReadWrite(DataStorage::chBlue) };
    for (DataChannel* c : out)
        if (!c)
            return;
    std::vector<uint8_t> target[4];
    for (int c = 0; c < 4; ++c)
        target[c] = readBytes(out[c], area);

    std::vector<uint8_t> paint[4];
    std::vector<float> heights;
    IRect heightRect;
    ISize heightSize;
    if (m_paintPresent) {
        const DataStorage::Channel ids[4] = { DataStorage::chAlpha, DataStorage::chRed, DataStorage::chGreen,
                                              DataStorage::chBlue };
        for (int c = 0; c < 4; ++c)
            paint[c] = readBytes(m_paint->channelReadOnly(ids[c]), area);
        heightSize = m_height->size();
        // One pixel more on each side, so slopes at the border of area use the true neighbours and
        // adjoining rectangles meet without seams. A height type other than -3 leaves the zeros,
        // which shade as flat.
        heightRect = IRect(area.left - 1, area.top - 1, area.right + 1, area.bottom + 1).intersected(IRect(heightSize));
        heights.assign(size_t(std::max(0, heightRect.width())) * size_t(std::max(0, heightRect.height())), 0.f);
        if (!heights.empty() && m_height->type() == -3)
            DataStorage::getData(*m_height, heightRect, heights.data(), unsigned(heightRect.width()) * 4u);
    }
    // Beyond the height field the centre value stands in, so the missing side adds no slope.
    const auto heightAt = [&](int x, int y, float centre) {
        if (x < heightRect.left || y < heightRect.top || x >= heightRect.right || y >= heightRect.bottom)
            return centre;
        return heights[size_t(y - heightRect.top) * size_t(heightRect.width()) + size_t(x - heightRect.left)];
    };

    const int stride = area.width();
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const size_t i = size_t(y - area.top) * size_t(stride) + size_t(x - area.left);
            const unsigned pa = m_paintPresent ? paint[0][i] : 0;
            const unsigned da = target[0][i];
            if (!texture && pa == 0)
                continue;
            float n1[3] = { 0, 0, 1 };
            if (textureRelief && (da > 0 || pa > 0)) {
                const int u = wrap(x, W), v = wrap(y, H);
                const int left = wrap(x - 1, W), right = wrap(x + 1, W);
                const int up = wrap(y - 1, H), down = wrap(y + 1, H);
                // Bright texels count as high, and the normal leans away from them. The neighbours
                // are one image pixel away, not one texel: at scale 4, x = 8 takes both sides from
                // column 2 and dx is 0. With a relief of 1, a difference of 255 equals nz and
                // tilts the normal by 45 degrees.
                const float dx = float(T(left, v) - T(right, v));
                const float dy = float(T(u, up) - T(u, down));
                const float nz = 255.f / m_relief;
                const float len2 = dx * dx + dy * dy + nz * nz;
                if (len2 >= 1e-5f) {
                    const float len = std::sqrt(len2);
                    n1[0] = dx / len;
                    n1[1] = dy / len;
                    n1[2] = nz / len;
                }
            }
            unsigned pc[3] = { 0, 0, 0 };
            if (pa > 0) {
                const float centre = heightAt(x, y, 0.f);
                const float hl = heightAt(x - 1, y, centre), hr = heightAt(x + 1, y, centre);
                const float hu = heightAt(x, y - 1, centre), hd = heightAt(x, y + 1, centre);
                float n2[3] = { hl - hr, hu - hd, 1.f };
                float len = std::sqrt(n2[0] * n2[0] + n2[1] * n2[1] + n2[2] * n2[2]);
                for (float& c : n2)
                    c /= len;
                if (textureRelief) {
                    // Adds the texture's deviation from straight up, so a flat texture changes
                    // nothing and flat paint takes on the texture's normal. The sum can shrink to
                    // nearly nothing, hence the fallback to straight up before dividing.
                    n2[0] += n1[0];
                    n2[1] += n1[1];
                    n2[2] += n1[2] - 1.f;
                    const float len2 = n2[0] * n2[0] + n2[1] * n2[1] + n2[2] * n2[2];
                    if (len2 < 1e-5f) {
                        n2[0] = n2[1] = 0;
                        n2[2] = 1;
                    } else {
                        len = std::sqrt(len2);
                        for (float& c : n2)
                            c /= len;
                    }
                }
                float rgb[3] = { paint[1][i] / 255.f, paint[2][i] / 255.f, paint[3][i] / 255.f };
                ShadeColor(m_light, n2, rgb);
                for (int c = 0; c < 3; ++c)
                    pc[c] = unsigned(RoundHalfAway(255.f * rgb[c]));
            }
            // Otherwise the paint is opaque or there is nothing beneath it, and the paint values
            // replace the pixel; with neither paint nor background that writes zeros.
            if (da > 0 && pa < 255) {
                unsigned bg[3] = { target[1][i], target[2][i], target[3][i] };
                if (texture) {
                    float rgb[3] = { bg[0] / 255.f, bg[1] / 255.f, bg[2] / 255.f };
                    ShadeColor(m_light, n1, rgb);
                    for (int c = 0; c < 3; ++c)
                        bg[c] = unsigned(RoundHalfAway(255.f * rgb[c]));
                }
                // Colours are not premultiplied, so the weighted sum is divided by outA, which is
                // at least da and thus nonzero. With da 255, pa 128, bg 100 and pc 200, outA is
                // 255, w is 32385, and (12700 + 25600) / 255 gives 150.
                const unsigned outA = da + pa - (da * pa) / 255;
                const unsigned w = (255 - pa) * da;
                target[0][i] = uint8_t(outA);
                for (int c = 0; c < 3; ++c) {
                    const unsigned v = ((bg[c] * w) / 255 + pc[c] * pa) / outA;
                    target[c + 1][i] = uint8_t(v >= 256 ? 255 : v);
                }
            } else {
                target[0][i] = uint8_t(pa);
                for (int c = 0; c < 3; ++c)
                    target[c + 1][i] = uint8_t(pc[c]);
            }
        }
    }
    // Pixels skipped in the loop go back with the values read at the start.
    for (int c = 0; c < 4; ++c)
        DataStorage::setData(*out[c], area, target[c].data(), unsigned(stride));
}

} // namespace Document
} // namespace Nuvel
