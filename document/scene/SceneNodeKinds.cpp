// The raster, group and adjustment nodes.
#include "document/scene/SceneNodes.h"

#include "document/DocumentData.h"
#include "datastorage/Transfer.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace Document {
namespace Detail {

using namespace DataStorage;

namespace {

// Zero in every channel of the set over the channel's region.
void fillZero(PixelPlane& plane, const ChannelsDirty& area)
{
    for (Channel c : area.channels().filter(cfColor | cfAlpha)) {
        if (!plane.hasChannel(c) || area[c].isEmpty())
            continue;
        DataChannel* ch = plane.channelReadWrite(c);
        for (const IRect& r : area[c])
            ch->fillRect(r & plane.rect(), nullptr);
    }
}

// Empty bounds are replaced by r, not joined with it, so their zero corner cannot pull the union
// to the origin: with r = (10, 10, 20, 20) the result is just r.
void widen(IRect& bounds, const IRect& r)
{
    if (r.isEmpty())
        return;
    bounds = bounds.isEmpty() ? r : (bounds | r);
}

// Source and destination are the same channel: the alpha is dissolved in place, with the opacity
// as master coefficient.
void dissolveAlpha(PixelPlane& own, const Region& area, float opacity)
{
    DataChannel* a = own.channelReadWrite(chAlpha);
    if (!a || area.isEmpty())
        return;
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_alpha_dissolve(a->type(), a->type(), 0);
    if (!op)
        return;
    op->SetMasterCoeff(opacity);
    DataProcessingResult res;
    res.channel = a;
    res.region = area;
    res.fillOutside = true;
    DataProcessingArgument x;
    x.channel = a;
    DataProcessing(*op, res, x, nullptr);
}

// The own plane composited into the target with the combiner, the own
// Alpha as coverage: over the whole area of `areas` within clip, in the
// blend channels that `requested` names (a set whose regions were cut
// still names every channel the caller asked for).
void compositeOwn(const shared_ptr<LayerCombiner>& combiner, const ChannelSet& blendChannels, PixelPlane& target,
    const ChannelsDirty& areas, const ChannelSet& requested, const IRect& clip, const PixelPlane& own)
{
    if (!combiner)
        return;
    // The areas of all channels are merged, so a channel is composited even where only another one
    // was dirty. An opacity of 0 draws nothing.
    Region area = areas.TotalDirty();
    area.ClipTo(clip);
    if (area.isEmpty())
        return;
    const ChannelSet channels = blendChannels & requested;
    if (combiner->OpacityCoeff() > 0 && !channels.isEmpty())
        combiner->Apply(target, area, own, IPoint(0, 0), channels, own.channelReadOnly(chAlpha), false);
}

// InitCache casts old to its own class without a check; pairing nodes of equal kind is what makes
// that cast valid.
bool sameKind(const cBaseNodeSG* a, const cBaseNodeSG* b)
{
    return a && b && a->kind == b->kind;
}

} // namespace

// ---- raster

void cBaseRasterLayerSG::InitCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile,
    cBaseNodeSG* old, int)
{
    InitEffectsCache(format, size, profile, old);
    if (!old) {
        CreateCache(format, size, profile);
        return;
    }
    // The swap comes first, since RestoreDirty adds its marks to pendingDirty, and they must end
    // up in this node beside the marks taken over. The change of position is ignored, as a raster
    // layer's pixels do not depend on what lies beneath.
    if (old != this)
        SwapWithOld(old);
    RestoreDirty(static_cast<const cBaseRasterLayerSG*>(old));
}

// Goes on where the base stops: when that returns 0, the pixels are compared channel by channel,
// so a small edit redraws a small area.
void cBaseRasterLayerSG::RestoreDirty(const cBaseRasterLayerSG* old)
{
    if (cBaseNodeSG::RestoreDirty(old, false) != 0)
        return;
    const Layer* prev = previousLayer(old);
    const Layer* cur = layer;
    if (!prev || !cur)
        return;
    const PixelPlane& now = cur->RasterPlane();
    const PixelPlane& before = prev->RasterPlane();
    // One and the same plane cannot show a difference; edits made inside it must arrive through
    // Invalidate.
    if (&now == &before)
        return;
    const IPoint off = cur->Offset();
    for (Channel c : now.channelSet(cfAll)) {
        const DataChannel* a = now.channelReadOnly(c);
        const DataChannel* b = before.channelReadOnly(c);
        if (!a)
            continue;
        Region diff;
        if (b)
            a->fastAddDifferences(*b, diff);
        else
            diff = a->rect(); // a channel the previous plane lacks is new everywhere
        if (!diff.isEmpty()) {
            // From plane to canvas coordinates. If the offset has changed, the base has already
            // marked the whole node.
            diff.translate(off.x, off.y);
            pendingDirty.Include(c, diff);
        }
    }
}

void cBaseRasterLayerSG::EvalDirty(ChannelsDirty& dirty, bool parentVisible, bool first)
{
    // The order is fixed: refreshBlending supplies what ApplyLocalDirty reads, and the mask is
    // synced before the data because SyncSourceData discards all of pendingDirty, including a
    // chMask mark.
    refreshBlending();
    ChannelsDirty local;
    SyncSourceMask(local);
    if (const Layer* l = layer)
        SyncSourceData(l->RasterPlane(), local);
    else
        pendingDirty = ChannelsDirty();
    ApplyLocalDirty(dirty, local, parentVisible, first);
}

void cBaseRasterLayerSG::BuildResult(PyramidLevelPP& target, const ChannelsDirty& dirty, bool, IRect& bounds,
    const Cancel& cancel, Scriptable::BufferMgr& buffers)
{
    // First rebuilds the stale part of the own plane from the caches, then draws the under
    // effects, the layer and the top effects into the target, in that order.
    if (!visible)
        return;
    const int L = target.level;
    if (L < 0 || size_t(L) >= result.levels.size())
        return;
    const IRect levelMask = ScaleRectToLevel(maskBounds, L);
    PyramidLevelPP& own = result.levels[size_t(L)];
    PixelPlane& ownPlane = own.plane;
    ChannelsDirty work(own.dirty);
    work.ClipTo(dirty);
    IRect layerRect = ScaleRectToLevel(dataBounds, L);
    const bool haveSource = size_t(L) < dataCache.levels.size();
    if (!work.isEmpty()) {
        if (!haveSource) {
            fillZero(ownPlane, work);
        } else {
            const PixelPlane& src = dataCache.levels[size_t(L)].ValidateData(work);
            // With an active mask the alpha is written as source alpha times mask and then dropped
            // from work; left there, it would be overwritten by the unmasked alpha in the copy
            // below. It is excluded from own.dirty here, because the final Exclude covers just
            // what remains in work.
            if (work.channels().has(chAlpha) && !levelMask.isEmpty() && maskEnabled && src.hasChannel(chAlpha)) {
                const Region alphaArea = work[chAlpha];
                multiplyMask(ownPlane, *src.channelReadOnly(chAlpha), L, alphaArea);
                if (IsCancelled(cancel))
                    return;
                if (!layerRect.isEmpty())
                    layerRect = layerRect & levelMask;
                own.dirty.Exclude(chAlpha, alphaArea);
                work.clear(chAlpha);
            }
            copy(ownPlane, work, src, IPoint(0, 0));
        }
        if (IsCancelled(cancel))
            return;
        const Region rebuilt = work.TotalDirty();
        if (combiner && combiner->Mode() == LayerCombiner::Dissolve) {
            dissolveAlpha(ownPlane, rebuilt, combiner->OpacityCoeff());
            if (IsCancelled(cancel))
                return;
        }
        // The filter is given target.plane as well as the own plane, so it has to run before the
        // layer itself is composited there.
        if (combinerFilter && ownPlane.hasChannel(chAlpha)) {
            combinerFilter->Apply(*ownPlane.channelReadWrite(chAlpha), rebuilt, ownPlane, IPoint(0, 0), target.plane,
                IPoint(0, 0));
            if (IsCancelled(cancel))
                return;
        }
    } else if (maskEnabled && !levelMask.isEmpty() && !layerRect.isEmpty()) {
        layerRect = layerRect & levelMask;
    }
    // eOver effects take their area from own.dirty, which is why work is excluded only afterwards.
    // They also receive layerRect by reference, the same bounds that clip the compositing and are
    // reported to the caller.
    ApplyEffects(LayerEffect::eUnder, LayerEffect::eOver, target, dirty, layerRect, cancel, buffers);
    if (IsCancelled(cancel))
        return;
    own.dirty.Exclude(work);
    // The whole requested area is composited, not just the rebuilt part: clean areas of the own
    // plane are needed in the target as well.
    compositeOwn(combiner, blendChannels, target.plane, dirty, dirty.channels(), layerRect, ownPlane);
    ApplyEffects(LayerEffect::eTop, LayerEffect::eTop, target, dirty, layerRect, cancel, buffers);
    if (IsCancelled(cancel))
        return;
    widen(bounds, layerRect);
}

// ---- group

cGroupLayerSG::~cGroupLayerSG() = default;

cBaseNodeSG* cGroupLayerSG::LayerNode(unsigned id) const
{
    if (layerId == id && layer)
        return const_cast<cGroupLayerSG*>(this);
    for (const SmartPtr<cBaseNodeSG>& c : children)
        if (cBaseNodeSG* n = c->LayerNode(id))
            return n;
    return nullptr;
}

void cGroupLayerSG::UpdateInitLayerPtr()
{
    if (initLayer == layer)
        return;
    initLayer = layer;
    for (const SmartPtr<cBaseNodeSG>& c : children)
        c->UpdateInitLayerPtr();
}

void cGroupLayerSG::ReinitLayerPtrs(const DocumentData* document)
{
    cBaseNodeSG::ReinitLayerPtrs(document);
    for (const SmartPtr<cBaseNodeSG>& c : children)
        c->ReinitLayerPtrs(document);
}

// A hidden group cuts off its subtree. A group without dirt of its own still asks the children,
// since the early return in the base ends just the base's part.
void cGroupLayerSG::ExpandEffectSourceBounds(int level, const IRect& area, IRect& out) const
{
    if (!visible)
        return;
    cBaseNodeSG::ExpandEffectSourceBounds(level, area, out);
    for (const SmartPtr<cBaseNodeSG>& c : children)
        c->ExpandEffectSourceBounds(level, area, out);
}

void cGroupLayerSG::InitCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile,
    cBaseNodeSG* old, int)
{
    InitEffectsCache(format, size, profile, old);
    if (!old) {
        for (SmartPtr<cBaseNodeSG>& c : children)
            c->InitCache(format, size, profile, nullptr, 0);
        CreateCache(format, size, profile);
        return;
    }
    bool changed = false;
    if (old == this) {
        for (SmartPtr<cBaseNodeSG>& c : children)
            c->InitCache(format, size, profile, c.get(), 0);
    } else {
        const cGroupLayerSG* oldGroup = static_cast<const cGroupLayerSG*>(old);
        changed = children.size() != oldGroup->children.size();
        for (size_t i = 0; i < children.size(); ++i) {
            cBaseNodeSG* match = nullptr;
            int shift = 0;
            // Children are matched by layer id among the old group's direct children, so one
            // brought in from another group starts with new caches, as does one whose kind has
            // changed. shift is the move in position: from ids 1, 2, 3 to 2, 1, 3 the shifts are
            // -1, 1 and 0.
            for (size_t j = 0; j < oldGroup->children.size(); ++j) {
                if (oldGroup->children[j]->layerId == children[i]->layerId) {
                    if (sameKind(oldGroup->children[j].get(), children[i].get())) {
                        match = oldGroup->children[j].get();
                        shift = int(i) - int(j);
                    }
                    break;
                }
            }
            children[i]->InitCache(format, size, profile, match, shift);
            if (shift != 0)
                changed = true;
        }
        SwapWithOld(old);
    }
    RestoreDirty(static_cast<const cGroupLayerSG*>(old), changed);
}

// The base compares properties of the layer and does not look at child nodes. A changed number or
// order of children therefore marks the result channels over the whole node, unless the base
// returned 1.
void cGroupLayerSG::RestoreDirty(const cGroupLayerSG* old, bool moved)
{
    const int r = cBaseNodeSG::RestoreDirty(old, moved);
    if (moved && r != 1)
        pendingDirty.Include(ResultChannels(), NodeRect());
}

void cGroupLayerSG::EvalDirty(ChannelsDirty& dirty, bool parentVisible, bool first)
{
    refreshBlending();
    ChannelsDirty local;
    SyncSourceMask(local);
    // A group has no source plane. Its children may draw anywhere, so the bounds are the whole
    // node and the pending marks go straight to local.
    dataBounds = NodeRect();
    local.Include(pendingDirty);
    pendingDirty = ChannelsDirty();
    // Has to precede the children, because it settles visible, which they receive as
    // parentVisible. Their dirt joins local afterwards, hence the second InvalidateData.
    ApplyLocalDirty(dirty, local, parentVisible, first);
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->EvalDirty(local, visible, i == 0);
    result.InvalidateData(local);
    dirty.Include(local);
}

void cGroupLayerSG::BuildResult(PyramidLevelPP& target, const ChannelsDirty& dirty, bool, IRect& bounds,
    const Cancel& cancel, Scriptable::BufferMgr& buffers)
{
    if (!visible)
        return;
    const int L = target.level;
    if (L < 0 || size_t(L) >= result.levels.size())
        return;
    const IRect levelMask = ScaleRectToLevel(maskBounds, L);
    PyramidLevelPP& own = result.levels[size_t(L)];
    PixelPlane& ownPlane = own.plane;
    ChannelsDirty work(own.dirty);
    work.ClipTo(dirty);
    IRect local;
    const bool passThrough = !combiner || combiner->Mode() == LayerCombiner::PassThrough;
    // A pass-through group without mask has no picture of its own: the children draw straight into
    // the target, and the own plane with its dirt is left alone.
    if (passThrough && !maskEnabled) {
        for (size_t i = 0; i < children.size() && !IsCancelled(cancel); ++i)
            children[i]->BuildResult(target, dirty, i == 0, local, cancel, buffers);
        if (IsCancelled(cancel))
            return;
    } else if (passThrough) {
        // With a mask, the group works on a copy of the backdrop. The children draw over it, the
        // mask is multiplied into the copy's alpha, and the copy is blended back with the group's
        // opacity, so the mask decides how much of the children's work reaches the target.
        copy(ownPlane, work, target.plane, IPoint(0, 0));
        if (IsCancelled(cancel))
            return;
        for (size_t i = 0; i < children.size() && !IsCancelled(cancel); ++i)
            children[i]->BuildResult(own, work, i == 0, local, cancel, buffers);
        if (IsCancelled(cancel))
            return;
        if (!local.isEmpty())
            local = local & levelMask;
        if (DataChannel* a = ownPlane.channelReadWrite(chAlpha))
            multiplyMask(ownPlane, *a, L, work[chAlpha]);
        if (IsCancelled(cancel))
            return;
        const float k = combiner ? combiner->OpacityCoeff() : 1.0f;
        PixelPlane& tp = target.plane;
        const ChannelType tc = tp.colorChannelType();
        const ChannelType ta = tp.channelType(chAlpha);
        const ChannelType oc = ownPlane.colorChannelType();
        const ChannelType oa = ownPlane.channelType(chAlpha);
        const ChannelSet channels = blendChannels & dirty.channels();
        // Colour is blended first, as it reads the target's alpha, which the alpha blend further
        // down overwrites.
        SmartPtr<BaseDataProcessing> blend = GetDataProcessing_blend(tc, tc, ta, oc, oa);
        if (blend && ta != 0 && oa != 0) {
            blend->SetMasterCoeff(k);
            for (Channel c : channels) {
                if (c > 12)
                    break;
                if (!tp.hasChannel(c) || !ownPlane.hasChannel(c))
                    continue; // a channel one of the planes lacks is left as it is
                DataProcessingResult res;
                res.channel = tp.channelReadWrite(c);
                res.region = work[c];
                DataProcessingArgument x1, a1, x2, a2;
                x1.channel = res.channel;
                a1.channel = tp.channelReadOnly(chAlpha);
                x2.channel = ownPlane.channelReadOnly(c);
                a2.channel = ownPlane.channelReadOnly(chAlpha);
                DataProcessing(*blend, res, x1, a1, x2, a2, nullptr);
                if (IsCancelled(cancel))
                    return;
            }
        }
        if (channels.has(chAlpha) && ta != 0 && oa != 0) {
            SmartPtr<BaseDataProcessing> ab = GetDataProcessing_alpha_blend(ta, ta, oa);
            if (ab) {
                ab->SetMasterCoeff(k);
                DataProcessingResult res;
                res.channel = tp.channelReadWrite(chAlpha);
                res.region = work[chAlpha];
                DataProcessingArgument x, y;
                x.channel = res.channel;
                y.channel = ownPlane.channelReadOnly(chAlpha);
                DataProcessing(*ab, res, x, y, nullptr);
            }
            if (IsCancelled(cancel))
                return;
        }
        // Excluded after the last cancel check, so an interrupted group is rebuilt from a new copy
        // of the backdrop.
        own.dirty.Exclude(work);
    } else {
        // A group that is not pass-through collects its children on a transparent plane. Without
        // the wipe they would be drawn over the result of the last build.
        if (!work.isEmpty())
            fillZero(ownPlane, work);
        for (size_t i = 0; i < children.size() && !IsCancelled(cancel); ++i)
            children[i]->BuildResult(own, work, i == 0, local, cancel, buffers);
        if (IsCancelled(cancel))
            return;
        if (!work.isEmpty()) {
            // The children's combined alpha is masked in place. This area was wiped and redrawn
            // above, so an earlier masking is not compounded.
            if (work.channels().has(chAlpha) && !levelMask.isEmpty() && maskEnabled) {
                const Region alphaArea = work[chAlpha];
                if (DataChannel* a = ownPlane.channelReadWrite(chAlpha))
                    multiplyMask(ownPlane, *a, L, alphaArea);
                if (IsCancelled(cancel))
                    return;
                if (!local.isEmpty())
                    local = local & levelMask;
                own.dirty.Exclude(chAlpha, alphaArea);
                work.clear(chAlpha);
            }
            if (combinerFilter && ownPlane.hasChannel(chAlpha)) {
                combinerFilter->Apply(*ownPlane.channelReadWrite(chAlpha), work.TotalDirty(), ownPlane, IPoint(0, 0),
                    target.plane, IPoint(0, 0));
                if (IsCancelled(cancel))
                    return;
            }
        } else if (maskEnabled && !levelMask.isEmpty() && !local.isEmpty()) {
            local = local & levelMask;
        }
        ApplyEffects(LayerEffect::eUnder, LayerEffect::eOver, target, dirty, local, cancel, buffers);
        if (IsCancelled(cancel))
            return;
        own.dirty.Exclude(work);
        compositeOwn(combiner, blendChannels, target.plane, dirty, dirty.channels(), local, ownPlane);
        ApplyEffects(LayerEffect::eTop, LayerEffect::eTop, target, dirty, local, cancel, buffers);
        if (IsCancelled(cancel))
            return;
    }
    widen(bounds, local);
}

// ---- adjustment

cAdjustLayerSG::~cAdjustLayerSG() = default;

void cAdjustLayerSG::InitCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile,
    cBaseNodeSG* old, int shift)
{
    if (!old) {
        CreateCache(format, size, profile);
        return;
    }
    if (old != this)
        SwapWithOld(old);
    // An adjustment reworks what lies beneath it, so, unlike a raster layer, it has to take a
    // change of position into account.
    RestoreDirty(static_cast<const cAdjustLayerSG*>(old), shift != 0);
}

namespace {

const Adjustment* adjustmentOf(const Layer* l)
{
    const AdjustLayer* a = dynamic_cast<const AdjustLayer*>(l);
    return a ? a->GetAdjustment().get() : nullptr;
}

} // namespace

// Zero from the base leads to a comparison of the two adjustments, where one missing on either
// side counts as a difference. A moved node has another backdrop, so it is marked as a whole where
// the base found nothing to mark.
void cAdjustLayerSG::RestoreDirty(const cAdjustLayerSG* old, bool moved)
{
    const int r = cBaseNodeSG::RestoreDirty(old, moved);
    bool whole = false;
    if (r == 0) {
        const Adjustment* now = adjustmentOf(layer);
        const Adjustment* before = adjustmentOf(previousLayer(old));
        // The base comparison of parameters knows no kinds (it calls every
        // two adjustments equal): an adjustment of another kind is redone.
        if (now != before)
            whole = !now || !before || now->Type() != before->Type() || !now->IsEqualParameters(before);
    } else if (r == -1 && moved) {
        whole = true;
    }
    if (whole)
        pendingDirty.Include(ResultChannels(), NodeRect());
}

void cAdjustLayerSG::EvalDirty(ChannelsDirty& dirty, bool parentVisible, bool first)
{
    const Adjustment* a = adjustmentOf(layer);
    if (adjustment.data() != a)
        adjustment = a;
    refreshBlending();
    // local starts with what the caller has gathered so far, because a change beneath the
    // adjustment changes its input. Raster and group nodes begin with an empty set instead.
    ChannelsDirty local(dirty);
    // Alpha dirt from the mask goes into pendingDirty itself. It survives there, as SyncSourceMask
    // clears just chMask, and joins local with the rest.
    SyncSourceMask(pendingDirty);
    dataBounds = NodeRect();
    local.Include(pendingDirty);
    pendingDirty = ChannelsDirty();
    ApplyLocalDirty(dirty, local, parentVisible, first);
}

void cAdjustLayerSG::BuildResult(PyramidLevelPP& target, const ChannelsDirty& dirty, bool, IRect& bounds,
    const Cancel& cancel, Scriptable::BufferMgr& buffers)
{
    // bounds is only read here: it clips the drawing to what the nodes before this one have
    // covered, and the adjustment adds no extent of its own.
    const Adjustment* adj = adjustment;
    if (!visible || !adj)
        return;
    const int L = target.level;
    if (L < 0 || size_t(L) >= result.levels.size())
        return;
    const IRect levelMask = ScaleRectToLevel(maskBounds, L);
    ChannelsDirty request(dirty);
    // Outside the mask the adjustment has no effect, so neither rebuilding nor compositing is
    // needed there.
    if (maskEnabled)
        request.ClipTo(levelMask);
    PyramidLevelPP& own = result.levels[size_t(L)];
    PixelPlane& ownPlane = own.plane;
    ChannelsDirty work(own.dirty);
    work.ClipTo(request);
    if (!work.isEmpty()) {
        const Region savedAlpha = work[chAlpha];
        const bool hadAlpha = work.channels().has(chAlpha);
        if (hadAlpha && !levelMask.isEmpty() && maskEnabled && target.plane.hasChannel(chAlpha)) {
            // The coverage is the backdrop's alpha times the mask, so the adjustment shows just
            // where something lies beneath.
            multiplyMask(ownPlane, *target.plane.channelReadOnly(chAlpha), L, savedAlpha);
            if (IsCancelled(cancel))
                return;
            own.dirty.Exclude(chAlpha, savedAlpha);
            work.clear(chAlpha);
        }
        // The backdrop is copied afresh because the adjustment changes the own plane in place.
        // Without the copy it would be applied to its own former output.
        copy(ownPlane, work, target.plane, IPoint(0, 0));
        if (IsCancelled(cancel))
            return;
        const Region rebuilt = work.TotalDirty();
        if (combiner && combiner->Mode() == LayerCombiner::Dissolve) {
            dissolveAlpha(ownPlane, rebuilt, combiner->OpacityCoeff());
            if (IsCancelled(cancel))
                return;
        }
        if (combinerFilter && ownPlane.hasChannel(chAlpha)) {
            combinerFilter->Apply(*ownPlane.channelReadWrite(chAlpha), rebuilt, ownPlane, IPoint(0, 0), target.plane,
                IPoint(0, 0));
            if (IsCancelled(cancel))
                return;
        }
        own.dirty.Exclude(work);
        // The alpha region taken out for the mask step is put back, so the adjustment is told the
        // full dirty set.
        if (hadAlpha)
            work.Set(chAlpha, savedAlpha);
        adj->Apply(work, ownPlane, buffers, nullptr);
        if (IsCancelled(cancel))
            return;
    }
    // The area is the request's, cut to the mask; the channels are all those
    // asked for, also those whose region lay wholly outside the mask.
    compositeOwn(combiner, blendChannels, target.plane, request, dirty.channels(), bounds, ownPlane);
}

} // namespace Detail
} // namespace Document
} // namespace Nuvel
