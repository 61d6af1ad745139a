/*
 * Draws the halo from the layer's alpha, blurred and hardened without inversion, as the alpha of a
 * flat colour fill. Since the halo leaves the shape, Apply also enlarges the caller's bounds and
 * zeroes the pixels that a former, larger halo may have left outside them. ExpandSourceBounds and
 * EvalLayerDirty describe the same reach of size pixels, one for the source to supply and the
 * other for the area to redraw, and have to change together with Apply.
 */
#include "document/effects/OuterGlow.h"

#include "document/effects/EffectSupport.h"

#include "datastorage/PixelFormat.h"

#include <QColor>

namespace Nuvel {
namespace Document {

using namespace EffectSupport;
using namespace DataStorage;

OuterGlow::EffectParams::EffectParams() : combiner(new LayerCombiner), color(QColor(Qt::red)) {}

OuterGlow::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new LayerCombiner(*o.combiner) : nullptr), color(o.color), spread(o.spread), range(o.range), size(o.size)
{
}

OuterGlow::EffectParams& OuterGlow::EffectParams::operator=(const EffectParams& o)
{
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void OuterGlow::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    color.swap(o.color);
    std::swap(spread, o.spread);
    std::swap(range, o.range);
    std::swap(size, o.size);
}

OuterGlow::OuterGlow() = default;

OuterGlow::OuterGlow(const OuterGlow& other) : LayerEffect(other), params(other.params) {}

void OuterGlow::swap(OuterGlow& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* OuterGlow::Clone() const { return new OuterGlow(*this); }

void OuterGlow::RescaleParameters(float scale, EffectParams& p)
{
    // The lower limit of 1 keeps a halo at strongly reduced levels.
    p.size = ScaleParameter(p.size, scale, 1, 300);
}

bool OuterGlow::IsEqualParameters(const LayerEffect* other) const
{
    if (!LayerEffect::IsEqualParameters(other) || !isSameKind(other))
        return false;
    const EffectParams& o = static_cast<const OuterGlow*>(other)->params;
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.color.IsEqual(o.color, false) && params.spread == o.spread && params.range == o.range && params.size == o.size;
}

void OuterGlow::EvalLayerDirty(const Rect& clip, const ChannelSet& channels, ChannelsDirty& dirty) const
{
    const Region reach = Clipped(Grown(dirty.TotalDirty(), params.size), clip);
    // The channels go in unfiltered, because the halo changes alpha outside the shape as well as
    // colour.
    if (!reach.isEmpty())
        dirty.Include(channels, reach);
}

void OuterGlow::ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const
{
    EffectParams p(params);
    RescaleParameters(scale, p);
    // With size 10, a request for x 0 to 50 grows to -10 to 60 and is cut to 0 to 60 at the
    // level's edge.
    Rect r = requested.adjusted(-p.size, -p.size, p.size, p.size);
    if (!r.isEmpty())
        r &= levelRect;
    if (!r.isEmpty())
        needed = needed.isEmpty() ? r : (needed | r);
}

void OuterGlow::Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out,
                      Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const
{
    if (!SupportedAlpha(alpha))
        return;
    EffectParams p(params);
    RescaleParameters(scale, p);
    const Rect extent = alpha.rect();

    // The halo reaches size beyond the content (an empty rectangle may grow
    // into a non-empty one).
    Rect grown = bounds.adjusted(-p.size, -p.size, p.size, p.size);
    if (!grown.isEmpty())
        grown &= extent;
    // The bounds are set before the test for dirty channels, so the caller learns the halo's
    // extent even when nothing is redrawn.
    bounds = grown;

    if (dirty.channels().count() == 0)
        return;
    const Region total = dirty.TotalDirty();
    const Region reach = Grown(total, p.size);
    // Clipping to the grown bounds separates the live halo from the rest of the reach, which is
    // stale and cleared below. After content is erased, the old halo lies in that rest.
    const Region O = Clipped(reach, bounds);
    const Region S = Grown(O, p.size);
    const Rect K = S.BoundsBox();
    const Region maskOut = Moved(O, IPoint(-K.left, -K.top));

    DataChannel* mask = nullptr;
    // With no output left there is no mask to build, but the stale area must still be cleared, so
    // the method goes on with a null mask.
    if (!K.isEmpty()) {
        mask = PrepareMask(buffers, alpha, S, K);
        if (Cancelled(cancel))
            return;
        BlurMask(*mask, p.size, maskOut.BoundsBox(), K);
        if (Cancelled(cancel))
            return;
        // A spread of 50 is passed as 0.5.
        Choke(*mask, maskOut, float(p.spread) * 0.01f, 0.01f, false);
    }
    if (Cancelled(cancel))
        return;
    // Every channel of the stale area becomes 0.
    FillZero(out, Minus(Clipped(reach, extent), O), out.pixelFormat(cfAll));
    if (Cancelled(cancel))
        return;
    FillColour(out, O, p.color);
    // The null test covers the case where only clearing was needed.
    if (Cancelled(cancel) || !mask)
        return;
    CopyMaskToAlpha(out, *mask, maskOut, IPoint(K.left, K.top));
}

} // namespace Document
} // namespace Nuvel
