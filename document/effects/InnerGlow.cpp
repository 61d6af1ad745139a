/*
 * Turns the layer's alpha into an inverted, blurred and hardened mask and lays it over a flat fill
 * of the glow colour. Apply scales a private copy of the parameters, then derives its regions
 * backwards: first the output to redraw, then the source which the blur needs around it, last the
 * same output in the mask's own coordinates. EvalLayerDirty must reach as far as that blur, so
 * both grow by size. Cancellation is tested between the passes.
 */
#include "document/effects/InnerGlow.h"

#include "document/effects/EffectSupport.h"

#include "datastorage/PixelFormat.h"

#include <QColor>

namespace Nuvel {
namespace Document {

using namespace EffectSupport;
using namespace DataStorage;

InnerGlow::EffectParams::EffectParams() : combiner(new LayerCombiner), color(QColor(Qt::red)) {}

InnerGlow::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new LayerCombiner(*o.combiner) : nullptr), color(o.color), choke(o.choke), range(o.range), size(o.size)
{
}

InnerGlow::EffectParams& InnerGlow::EffectParams::operator=(const EffectParams& o)
{
    // Copying before swapping leaves this object as it was if an allocation throws, and makes
    // self-assignment harmless.
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void InnerGlow::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    color.swap(o.color);
    std::swap(choke, o.choke);
    std::swap(range, o.range);
    std::swap(size, o.size);
}

InnerGlow::InnerGlow() = default;

InnerGlow::InnerGlow(const InnerGlow& other) : LayerEffect(other), params(other.params) {}

void InnerGlow::swap(InnerGlow& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* InnerGlow::Clone() const { return new InnerGlow(*this); }

void InnerGlow::RescaleParameters(float scale, EffectParams& p)
{
    p.size = ScaleParameter(p.size, scale, 1, 300);
}

bool InnerGlow::IsEqualParameters(const LayerEffect* other) const
{
    if (!LayerEffect::IsEqualParameters(other) || !isSameKind(other))
        return false;
    const EffectParams& o = static_cast<const InnerGlow*>(other)->params;
    // Combiners are compared by content because copies own separate ones. An effect without a
    // combiner equals nothing, itself included.
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.color.IsEqual(o.color, false) && params.choke == o.choke && params.range == o.range && params.size == o.size;
}

void InnerGlow::EvalLayerDirty(const Rect& clip, const ChannelSet& channels, ChannelsDirty& dirty) const
{
    const Region reach = Clipped(Grown(dirty.TotalDirty(), params.size), clip);
    if (!reach.isEmpty())
        dirty.Include(channels.filter(cfColor), reach);
}

void InnerGlow::Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out,
                       Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const
{
    if (dirty.channels().count() == 0 || !SupportedAlpha(alpha))
        return;
    EffectParams p(params);
    RescaleParameters(scale, p);
    const IPoint d(0, 0);
    const Rect extent = alpha.rect();

    // Only inside the content: the bounds stay as they are.
    const Region T = Clipped(dirty.TotalDirty(), bounds);
    // A changed source pixel affects results up to size away, and each result reads source up to
    // size away, hence two growths. With size 10, a change at x 120 to 130 redraws 110 to 140 and
    // reads 100 to 150.
    const Region O = Clipped(Grown(T, p.size), extent);
    const Region S = Grown(Moved(O, IPoint(-d.x, -d.y)), p.size);
    const Rect K = S.BoundsBox();
    if (K.isEmpty())
        return;
    // The mask starts at the corner of K. In the example above K.left is 100, so output column 110
    // is mask column 10, and the copy at the end adds the 100 back.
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
