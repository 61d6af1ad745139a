/*
 * Renders a shifted, blurred and tinted copy of the layer's alpha. Offset turns distance and angle
 * into a pixel shift, which the dirty and source calculations apply in opposite directions. Apply
 * works backwards from the output area to the alpha it needs, builds a mask there, blurs and
 * chokes it, then writes colour followed by coverage. The mask has its own origin, so regions are
 * translated on the way in and back on the way out.
 */
#include "document/effects/DropShadow.h"

#include "document/effects/EffectSupport.h"

#include "datastorage/PixelFormat.h"

#include <QColor>

namespace Nuvel {
namespace Document {

using namespace EffectSupport;
using namespace DataStorage;

DropShadow::EffectParams::EffectParams() : combiner(new LayerCombiner) {}

DropShadow::EffectParams::EffectParams(const EffectParams& o)
    : combiner(o.combiner ? new LayerCombiner(*o.combiner) : nullptr), color(o.color), distance(o.distance),
      angle(o.angle), spread(o.spread), size(o.size)
{
}

DropShadow::EffectParams& DropShadow::EffectParams::operator=(const EffectParams& o)
{
    EffectParams copy(o);
    swap(copy);
    return *this;
}

void DropShadow::EffectParams::swap(EffectParams& o)
{
    std::swap(combiner, o.combiner);
    color.swap(o.color);
    std::swap(distance, o.distance);
    std::swap(angle, o.angle);
    std::swap(spread, o.spread);
    std::swap(size, o.size);
}

DropShadow::DropShadow() = default;

DropShadow::DropShadow(const DropShadow& other) : LayerEffect(other), params(other.params) {}

void DropShadow::swap(DropShadow& other)
{
    params.swap(other.params);
    LayerEffect::swap(other);
}

Scriptable* DropShadow::Clone() const { return new DropShadow(*this); }

IPoint DropShadow::Offset(const EffectParams& p) { return AngleOffset(p.distance, p.angle); }

void DropShadow::RescaleParameters(float scale, EffectParams& p)
{
    // Distance and size are lengths and shrink with the level; angle and spread do not depend on
    // resolution.
    p.distance = ScaleParameter(p.distance, scale, 0, 300);
    p.size = ScaleParameter(p.size, scale, 0, 300);
}

bool DropShadow::IsEqualParameters(const LayerEffect* other) const
{
    if (!LayerEffect::IsEqualParameters(other) || !isSameKind(other))
        return false;
    const EffectParams& o = static_cast<const DropShadow*>(other)->params;
    return params.combiner && o.combiner && params.combiner->IsEqualParameters(o.combiner.get()) &&
           params.color.IsEqual(o.color, false) && params.distance == o.distance && params.angle == o.angle &&
           params.spread == o.spread && params.size == o.size;
}

void DropShadow::EvalLayerDirty(const Rect& clip, const ChannelSet& channels, ChannelsDirty& dirty) const
{
    const IPoint d = Offset(params);
    // A change at a pixel shows up at its shifted position, spread by the blur, so the region is
    // moved first and then grown.
    const Region reach = Clipped(Grown(Moved(dirty.TotalDirty(), d), params.size), clip);
    if (!reach.isEmpty())
        dirty.Include(channels, reach);
}

void DropShadow::ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const
{
    EffectParams p(params);
    RescaleParameters(scale, p);
    const IPoint d = Offset(p);
    // The shadow at x comes from alpha around x - d, so the shift is undone here. With d.x = 7 and
    // size 6, a request for 100..200 needs 87..199.
    Rect r(requested.left - d.x - p.size, requested.top - d.y - p.size, requested.right - d.x + p.size,
           requested.bottom - d.y + p.size);
    if (!r.isEmpty())
        r &= levelRect;
    if (!r.isEmpty())
        needed = needed.isEmpty() ? r : (needed | r);
}

void DropShadow::Apply(const ChannelsDirty& dirty, const DataChannel& alpha, float scale, PixelPlane& out,
                       Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const
{
    if (!SupportedAlpha(alpha))
        return;
    EffectParams p(params);
    RescaleParameters(scale, p);
    const IPoint d = Offset(p);
    const Rect extent = alpha.rect();

    // The shadow of the content reaches beyond the bounds.
    Rect shadow(bounds.left + d.x - p.size, bounds.top + d.y - p.size, bounds.right + d.x + p.size,
                bounds.bottom + d.y + p.size);
    if (!shadow.isEmpty())
        shadow &= extent;
    // The union keeps the content's own bounds as well as the shadow's.
    if (!shadow.isEmpty())
        bounds = bounds.isEmpty() ? shadow : (bounds | shadow);

    const Region total = dirty.TotalDirty();
    if (total.isEmpty())
        return;
    const Region reach = Grown(Moved(total, d), p.size);
    // O is the output to redraw, S the alpha that feeds it including the blur margin, and K the
    // box the mask covers. maskOut is O in mask coordinates: with K.left = 87 and d.x = 7, output
    // column 100 is mask column 6.
    const Region O = Clipped(reach, bounds);
    const Region S = Grown(Moved(O, IPoint(-d.x, -d.y)), p.size);
    const Rect K = S.BoundsBox();
    const Region maskOut = Moved(O, IPoint(-(K.left + d.x), -(K.top + d.y)));

    // Stays null when no alpha is needed; stale pixels are still cleared below in that case.
    DataChannel* mask = nullptr;
    if (!K.isEmpty()) {
        if (Cancelled(cancel))
            return;
        mask = PrepareMask(buffers, alpha, S, K);
        BlurMask(*mask, p.size, maskOut.BoundsBox(), K);
        if (Cancelled(cancel))
            return;
        // Spread is a percentage, so 25 becomes 0.25. The choke comes after the blur because it
        // hardens the soft edge the blur made.
        Choke(*mask, maskOut, float(p.spread) * 0.01f, 0.01f, false);
    }
    if (Cancelled(cancel))
        return;

    // Stale shadow where the moved shadow no longer reaches.
    Region stale;
    // If the whole plane is dirty, everything is cleared, including remains beyond the current
    // reach. That area overlaps O, so the clearing must precede the colour and coverage writes or
    // it would erase the new shadow.
    if (total.count() == 1 && total.rects()[0] == extent)
        stale = total;
    else
        stale = Minus(Clipped(reach, extent), O);
    FillZero(out, stale, PixelFormat(AlphaOnly(), alpha.type()));

    if (Cancelled(cancel))
        return;
    FillColour(out, O, p.color);
    if (Cancelled(cancel) || !mask)
        return;
    // This origin reverses the translation used for maskOut.
    CopyMaskToAlpha(out, *mask, maskOut, IPoint(K.left + d.x, K.top + d.y));
}

} // namespace Document
} // namespace Nuvel
