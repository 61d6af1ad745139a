/*
 * Paints the dirty part of a layer in a single colour. The dirty region is clipped to the bounds,
 * its bounding box is widened to tile borders, and the colour is converted once to the output's
 * pixel format before the fill. The layer's alpha, the scale and the cancel flag take no part, so
 * the result depends on the region, the plane and the stored colour.
 */
#include "document/effects/ColorOverlay.h"

#include "datastorage/ChannelsDirty.h"
#include "datastorage/PixelExchange.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PixelPlane.h"

#include <QColor>

#include <vector>

namespace Nuvel {
namespace Document {

using namespace DataStorage;

ColorOverlay::EffectParams::EffectParams() : combiner(new LayerCombiner), color(QColor(Qt::red)) {}

ColorOverlay::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new LayerCombiner(*o.combiner) : nullptr), color(o.color)
{
}

ColorOverlay::EffectParams& ColorOverlay::EffectParams::operator=(const EffectParams& o)
{
    // The copy is built before anything is swapped, so an exception while copying leaves the
    // target as it was.
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void ColorOverlay::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    color.swap(o.color);
}

ColorOverlay::ColorOverlay() = default;

ColorOverlay::ColorOverlay(const ColorOverlay& other) : LayerEffect(other), params(other.params) {}

void ColorOverlay::swap(ColorOverlay& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* ColorOverlay::Clone() const { return new ColorOverlay(*this); }

bool ColorOverlay::IsEqualParameters(const LayerEffect* other) const
{
    if (!LayerEffect::IsEqualParameters(other) || !isSameKind(other))
        return false;
    const EffectParams& o = static_cast<const ColorOverlay*>(other)->params;
    // A missing combiner on either side counts as unequal, even when both are missing.
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.color.IsEqual(o.color, false);
}

void ColorOverlay::Apply(const ChannelsDirty& dirty, const DataChannel&, float, PixelPlane& out, Rect& bounds,
                         const Cancel&, BufferMgr&) const
{
    if (dirty.channels().count() == 0)
        return;
    Nuvel::Detail::tRegion<int> area = dirty.TotalDirty();
    area = bounds.isEmpty() ? Nuvel::Detail::tRegion<int>() : area & bounds;
    if (area.isEmpty())
        return;
    const Rect box = area.BoundsBox();
    const int T = DataChannel::TileSide;
    // Integer division truncates toward zero, so negative values need their own branch. With a
    // side of 64, down(-1) is -64, up(-1) is 0 and up(65) is 128.
    auto down = [T](int v) { return v >= 0 ? v / T * T : -((-v + T - 1) / T) * T; };
    auto up = [T](int v) { return v >= 0 ? (v + T - 1) / T * T : -((-v) / T) * T; };
    const Rect tiles(down(box.left), down(box.top), up(box.right), up(box.bottom));
    const PixelFormat format = out.pixelFormat(cfAll);
    if (format.isEmpty())
        return;
    std::vector<unsigned char> pixel(size_t(format.pixelSize()) + 64, 0);
    params.color.ConvertTo(format, out.profile(), pixel.data());
    // Rounding up can pass the plane's edge, hence the clip.
    fill(out, tiles & out.rect(), pixel.data(), format);
}

} // namespace Document
} // namespace Nuvel
