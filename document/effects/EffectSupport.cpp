/*
 * Shared building blocks for rendering layer effects: they scale parameters, prepare, blur and
 * harden a float scratch mask, and write colour and coverage into a result plane. An effect can
 * pass the mask from PrepareMask through BlurMask and Choke to CopyMaskToAlpha, while FillColour
 * sets the channels other than alpha. The functions keep no state of their own. PrepareMask shifts
 * layer coordinates by the box origin, so the last copy needs (box.left, box.top) as its offset to
 * return to the layer.
 */
#include "document/effects/EffectSupport.h"

#include "document/effects/GaussianBlur.h"

#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Nuvel {
namespace Document {
namespace EffectSupport {

using namespace DataStorage;

int ScaleParameter(int v, float scale, int lo, int hi)
{
    // The range is not applied on this path, so a v outside lo..hi is returned as it is.
    if (scale == 1.0f)
        return v;
    const float p = float(v) * scale;
    // For example 5 at scale 0.5 gives 2.5, becomes 3.0 and returns 3, while -5 returns -3. The
    // negated comparisons below also send a NaN product to lo.
    const float rounded = p < 0.0f ? p - 0.5f : p + 0.5f;
    // Products beyond the int range are clamped before truncation.
    if (!(rounded > float(lo)))
        return lo;
    if (!(rounded < float(hi)))
        return hi;
    return std::min(hi, std::max(lo, int(rounded)));
}

IPoint AngleOffset(int distance, int angle)
{
    // The cosine and sine are rounded to single precision, so that the right
    // angles give exact offsets (angle 180 moves by -distance, not one less).
    // The stores keep the compiler from folding the rounding away.
    const float a = float(angle) * 3.1415927f / 180.0f;
    volatile float c = float(std::cos(double(a)));
    volatile float s = float(std::sin(double(a)));
    const double dx = double(distance) * double(c);
    const double dy = double(distance) * double(s);
    return IPoint(int(dx), int(dy));
}

Region Clipped(const Region& r, const Rect& c)
{
    if (c.isEmpty())
        return Region();
    return r & c;
}

DataChannel* PrepareMask(LayerEffect::BufferMgr& buffers, const DataChannel& alpha, const Region& source,
                         const Rect& box)
{
    PixelPlane* plane = buffers.Get(QStringLiteral("tmp_pp"), ChannelType_float, box.size(), AlphaOnly());
    DataChannel* mask = plane->channelReadWrite(chAlpha);
    // Still in layer coordinates. It is not clipped to box, so box has to cover the part of source
    // that lies in the layer.
    const Region inside = Clipped(source, alpha.rect());
    Region outside(box);
    outside = Minus(outside, inside);
    outside.translate(-box.left, -box.top);
    for (const Rect& r : outside)
        mask->fillRect(r, nullptr);
    copy(*mask, alpha, inside, IPoint(-box.left, -box.top));
    return mask;
}

void BlurMask(DataChannel& mask, int size, const Rect& rect, const Rect& box)
{
    const float sigma = float(size) / 3.0f;
    Bluring_CLT<float>(&mask, &mask, Nuvel::Detail::PointT<float>(sigma, sigma), rect,
                       Rect(0, 0, box.width(), box.height()), nullptr, false);
}

float ChokeValue(float v, float factor, float threshold, bool invert)
{
    const float w = invert ? 1.0f - v : v;
    if (w <= threshold)
        return w;
    // Besides giving a hard edge, this keeps the division below from dividing by zero.
    if (factor == 1.0f)
        return 1.0f;
    const float u = (w - threshold) / (1.0f - factor) + threshold;
    // Branch-free clamp: a is twice max(u, 0), and the return takes half of min(a, 2). With factor
    // 0.5 and threshold 0.2, w = 0.5 gives u = 0.8, a = 1.6 and the result 0.8; u = 1.5 gives a =
    // 3 and 1.
    const float a = u + std::fabs(u);
    return (a + 2.0f - std::fabs(a - 2.0f)) * 0.25f;
}

// The operation does not settle when repeated, so a pixel covered by two rectangles of region
// would be hardened twice.
void Choke(DataChannel& mask, const Region& region, float factor, float threshold, bool invert)
{
    const int T = DataChannel::TileSide;
    for (Rect r : region) {
        r &= mask.rect();
        if (r.isEmpty())
            continue;
        for (int ty = r.top / T; ty <= (r.bottom - 1) / T; ++ty)
            for (int tx = r.left / T; tx <= (r.right - 1) / T; ++tx) {
                const int index = mask.tileIndex(tx, ty);
                const Rect tile(tx * T, ty * T, tx * T + T, ty * T + T);
                // Tiles that reach past the mask's edge fail the containment test, since r is
                // already clipped, and go pixel by pixel.
                if (r.contains(tile) && mask.isTileMonotone(index)) {
                    float v = 0.0f;
                    mask.getTileMonotoneValue(index, &v);
                    const float u = ChokeValue(v, factor, threshold, invert);
                    mask.tileFill(index, &u);
                    continue;
                }
                const Rect part = tile & r;
                DataChannel::TileReadWrite cursor(&mask, index);
                float* samples = cursor.samples<float>();
                for (int y = part.top; y < part.bottom; ++y) {
                    float* row = samples + (y - tile.top) * T;
                    for (int x = part.left; x < part.right; ++x)
                        row[x - tile.left] = ChokeValue(row[x - tile.left], factor, threshold, invert);
                }
            }
    }
}

void FillColour(PixelPlane& out, const Region& region, const ColorExchange& colour)
{
    if (region.isEmpty())
        return;
    PixelFormat format = out.pixelFormat(cfAll);
    // Without alpha in the format, the fill leaves the coverage in the plane as it was.
    format.removeChannel(chAlpha);
    if (format.isEmpty())
        return;
    std::vector<unsigned char> pixel(std::max<size_t>(format.pixelSize(), 8) + 64, 0);
    colour.ConvertTo(format, out.profile(), pixel.data());
    fill(out, region, pixel.data(), format);
}

void FillZero(PixelPlane& out, const Region& region, const PixelFormat& format)
{
    if (region.isEmpty() || format.isEmpty())
        return;
    std::vector<unsigned char> pixel(std::max<size_t>(format.pixelSize(), 8) + 64, 0);
    fill(out, region, pixel.data(), format);
}

void CopyMaskToAlpha(PixelPlane& out, const DataChannel& mask, const Region& region, const IPoint& offset)
{
    if (region.isEmpty() || !out.hasChannel(chAlpha))
        return;
    // Write access is requested only after the checks above, so an empty region leaves the plane
    // alone.
    DataChannel* alpha = out.channelReadWrite(chAlpha);
    copy(*alpha, mask, region, offset);
}

} // namespace EffectSupport
} // namespace Document
} // namespace Nuvel
