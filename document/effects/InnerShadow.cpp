/*
 * Shades the inside of a shape with its own inverted alpha, displaced by the offset that distance
 * and angle give. An output pixel at x takes its mask value from the source at x minus the offset,
 * so Apply moves regions forward to find what to redraw and backward to find what to read.
 * EvalLayerDirty moves forward in the same way, with the parameters as stored. The mask is blurred
 * and choked in its own coordinates before it becomes the alpha of the colour fill.
 */
#include "document/effects/InnerShadow.h"

#include "document/effects/EffectSupport.h"

#include "datastorage/PixelFormat.h"

#include <QColor>

namespace Nuvel {
namespace Document {

using namespace EffectSupport;
using namespace DataStorage;

InnerShadow::EffectParams::EffectParams() : combiner(new LayerCombiner) {}

InnerShadow::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new LayerCombiner(*o.combiner) : nullptr), color(o.color), distance(o.distance), angle(o.angle), choke(o.choke), size(o.size)
{
}

InnerShadow::EffectParams& InnerShadow::EffectParams::operator=(const EffectParams& o)
{
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void InnerShadow::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    color.swap(o.color);
    std::swap(distance, o.distance);
    std::swap(angle, o.angle);
    std::swap(choke, o.choke);
    std::swap(size, o.size);
}

InnerShadow::InnerShadow() = default;

InnerShadow::InnerShadow(const InnerShadow& other) : LayerEffect(other), params(other.params) {}

void InnerShadow::swap(InnerShadow& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* InnerShadow::Clone() const { return new InnerShadow(*this); }

// The defaults, 10 pixels at 45 degrees, give 7.07 on both axes and so the offset (7, 7).
IPoint InnerShadow::Offset(const EffectParams& p) { return AngleOffset(p.distance, p.angle); }

void InnerShadow::RescaleParameters(float scale, EffectParams& p)
{
    // Only the pixel lengths follow the level; angle and choke mean the same at each scale. Both
    // may fall to 0, which leaves a shadow without offset or blur.
    p.distance = ScaleParameter(p.distance, scale, 0, 300);
    p.size = ScaleParameter(p.size, scale, 0, 300);
}

bool InnerShadow::IsEqualParameters(const LayerEffect* other) const
{
    // The kind must be tested before the cast below, which is unchecked.
    if (!LayerEffect::IsEqualParameters(other) || !isSameKind(other))
        return false;
    const EffectParams& o = static_cast<const InnerShadow*>(other)->params;
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.color.IsEqual(o.color, false) && params.distance == o.distance && params.angle == o.angle && params.choke == o.choke && params.size == o.size;
}

void InnerShadow::EvalLayerDirty(const Rect& clip, const ChannelSet& channels, ChannelsDirty& dirty) const
{
    const IPoint d = Offset(params);
    const Region reach = Clipped(Grown(Moved(dirty.TotalDirty(), d), params.size), clip);
    if (!reach.isEmpty())
        dirty.Include(channels.filter(cfColor), reach);
}

void InnerShadow::Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out,
                       Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const
{
    if (dirty.channels().count() == 0 || !SupportedAlpha(alpha))
        return;
    EffectParams p(params);
    RescaleParameters(scale, p);
    // Taken from the scaled copy: the stored distance would throw the shadow too far at a reduced
    // level.
    const IPoint d = Offset(p);
    const Rect extent = alpha.rect();

    // Only inside the content: the bounds stay as they are.
    const Region T = Clipped(dirty.TotalDirty(), bounds);
    // The changed area itself is redrawn along with the place where its shadow falls. With size 0
    // and offset (10, 0), a change at x 100 to 120 gives the output 100 to 130.
    const Region O = Clipped(Grown(Moved(T, d) | T, p.size), extent);
    // Going back by the offset finds the source: 90 to 120 in that example, so K.left is 90.
    const Region S = Grown(Moved(O, IPoint(-d.x, -d.y)), p.size);
    const Rect K = S.BoundsBox();
    if (K.isEmpty())
        return;
    // Mask column 0 holds source column 90, which belongs to output column 100. That is why K.left
    // and the offset are subtracted together here and added together in the final copy.
    const Region maskOut = Moved(O, IPoint(-(K.left + d.x), -(K.top + d.y)));

    // Beyond the plane counts as transparent, hence as full shadow once inverted.
    DataChannel* mask = PrepareMask(buffers, alpha, S, K);
    if (Cancelled(cancel))
        return;
    BlurMask(*mask, p.size, maskOut.BoundsBox(), K);
    if (Cancelled(cancel))
        return;
    Choke(*mask, maskOut, float(p.choke) * 0.01f, 0.01f, true);
    if (Cancelled(cancel))
        return;
    FillColour(out, O, p.color);
    if (Cancelled(cancel))
        return;
    CopyMaskToAlpha(out, *mask, maskOut, IPoint(K.left + d.x, K.top + d.y));
}

} // namespace Document
} // namespace Nuvel
