/*
 * Does the part of a scene node's work that is common to all kinds of layer: noting what changed,
 * caching the layer's pixels and mask at canvas size, and taking caches over from an older node.
 * Changes gather in pendingDirty, blendDirty and effectsDirty, through the Invalidate calls or
 * through RestoreDirty, which compares two states of a layer. During evaluation refreshBlending
 * and the SyncSource methods run before ApplyLocalDirty, which turns the marks into dirty areas
 * for the node's result and for the caller. Rendering then reads the caches and uses multiplyMask
 * to bring the mask into the alpha.
 */
#include "document/scene/SceneNodes.h"

#include "document/DocumentData.h"
#include "datastorage/Transfer.h"
#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace Document {
namespace Detail {

using namespace DataStorage;

// Rounds outwards, so no touched pixel is lost; the helpers are needed because integer division
// rounds negative edges towards zero. At level 2 the step is 4 and (5, -3, 9, 10) becomes (1, -1,
// 3, 3).
IRect ScaleRectToLevel(const IRect& r, int level)
{
    if (level <= 0 || r.isEmpty())
        return r;
    const int step = 1 << level;
    auto floorDiv = [step](int v) { return v >= 0 ? v / step : -((-v + step - 1) / step); };
    auto ceilDiv = [step](int v) { return v >= 0 ? (v + step - 1) / step : -((-v) / step); };
    return IRect(floorDiv(r.left), floorDiv(r.top), ceilDiv(r.right), ceilDiv(r.bottom));
}

namespace {

// A mask without any pixels counts as no mask, and a null layer is accepted.
bool hasMask(const Layer* l)
{
    return l && l->Mask() && l->Mask()->width() > 0 && l->Mask()->height() > 0;
}

PixelFormat maskFormat(ChannelType type)
{
    const Channel list[] = {chMask, chEnd};
    return PixelFormat(list, type);
}

void alignDirty(ChannelsDirty& d)
{
    for (int g = 0; g < 5; ++g)
        if (!d.group(g).isEmpty())
            d.group(g).AlignTo(64, false);
}

} // namespace

cBaseNodeSG::~cBaseNodeSG() = default;

// Level 0 of the result defines the canvas size, so this is empty until the node has been given
// levels.
IRect cBaseNodeSG::NodeRect() const
{
    return result.levels.empty() ? IRect() : IRect(result.levels[0].plane.size());
}

ChannelSet cBaseNodeSG::ResultChannels() const
{
    return result.levels.empty() ? ChannelSet() : result.levels[0].plane.channelSet(cfColor | cfAlpha);
}

cBaseNodeSG* cBaseNodeSG::LayerNode(unsigned id) const
{
    return layerId == id && layer ? const_cast<cBaseNodeSG*>(this) : nullptr;
}

bool cBaseNodeSG::Invalidate(const ChannelSet& channels, const IRect& rect)
{
    return pendingDirty.Include(channels, rect);
}

bool cBaseNodeSG::Invalidate(const ChannelSet& channels, const Region& region)
{
    return pendingDirty.Include(channels, region);
}

// An index of -1 means the blending changed. Any other index marks the effects as a whole, since
// effectsDirty keeps no record per effect.
void cBaseNodeSG::Invalidate(const ChannelSet& channels, int effectIndex)
{
    if (effectIndex == -1)
        blendDirty |= channels;
    else
        effectsDirty |= channels;
}

void cBaseNodeSG::UpdateInitLayerPtr()
{
    if (initLayer != layer)
        initLayer = layer;
}

// initLayer must receive the outgoing pointer before layer is looked up again by id. A node kept
// in place then has both states at hand for previousLayer.
void cBaseNodeSG::ReinitLayerPtrs(const DocumentData* document)
{
    initLayer = layer;
    layer = document ? document->GetLayer(layerId).get() : nullptr;
}

FilterPtr cBaseNodeSG::LayerCombinerFilter() const
{
    if (!layer)
        return FilterPtr();
    const FilterPtr& f = layer->CombinerFilter();
    if (f && !f->IsIdentity())
        return f;
    return FilterPtr();
}

// Copies the layer's blending state to where ApplyLocalDirty and BuildResult read it, so it has to
// run before them.
void cBaseNodeSG::refreshBlending()
{
    if (!layer) {
        combiner.reset();
        combinerFilter = FilterPtr();
        blendChannels.clear();
        maskEnabled = false;
        return;
    }
    combiner = layer->Combiner();
    combinerFilter = LayerCombinerFilter();
    blendChannels = layer->BlendChannels();
    // The mask channel among the blend channels is the switch for the mask, not a channel to
    // composite.
    maskEnabled = blendChannels.has(chMask);
    if (maskEnabled) {
        blendChannels.remove(chMask);
        blendChannels.set_front();
        blendChannels.set_back();
    }
}

// Brings maskCache up to date and reports the change in local as alpha dirt, since a mask acts
// through the alpha. Each way out after the first check clears chMask from pendingDirty, so a
// change is handled once.
void cBaseNodeSG::SyncSourceMask(ChannelsDirty& local)
{
    if (!pendingDirty.channels().has(chMask))
        return;
    const Layer* l = layer;
    if (!hasMask(l)) {
        if (!maskCache.levels.empty()) {
            local.Include(chAlpha, NodeRect());
            maskCache.SetEmpty();
            maskBounds = IRect(0, 0, 0, 0);
        }
        pendingDirty.clear(chMask);
        return;
    }
    if (result.levels.empty()) {
        pendingDirty.clear(chMask);
        return;
    }
    const DataChannel& mask = *l->Mask();
    const ISize size = NodeRect().size();
    const PixelFormat wanted = maskFormat(mask.type());
    if (!maskCache.levels.empty() && maskCache.levels[0].plane.size() == size &&
        maskCache.levels[0].plane.pixelFormat(cfAll) == wanted) {
        if (maskCache.profile())
            maskCache.setProfile(ProfilePtr());
    } else {
        maskCache = PyramidScaledPP(wanted, size, ProfilePtr(), SceneMinLevelSize);
        maskBounds = IRect(0, 0, 0, 0);
    }
    const IRect old = maskBounds;
    const IRect fresh = l->MaskOpacityBounds().translated(l->MaskOffset());
    // Outside its samples above 0 a mask is 0, its default colour: a mask
    // whose samples above 0 all lie off the canvas (or that has none) hides
    // the layer on the whole canvas. Such a mask is kept as one sample of 0.
    const IRect onCanvas = fresh & IRect(size);
    maskBounds = onCanvas.isEmpty() ? IRect(0, 0, 1, 1) : onCanvas;
    // Copied before pendingDirty is clipped to maskBounds: dirt outside the bounds is not fetched
    // from the mask, yet must still reach local.
    Region r = pendingDirty[chMask];
    DataChannel* cacheMask = maskCache.levels[0].plane.channelReadWrite(chMask);
    if (!old.isEmpty()) {
        Region t(old);
        t ^= Region(fresh);
        if (!t.isEmpty()) {
            r.Include(t);
            for (const IRect& rect : t)
                cacheMask->fillRect(rect, nullptr);
            pendingDirty.Exclude(chMask, t);
        }
    }
    local.Include(chAlpha, r);
    pendingDirty.ClipTo(chMask, maskBounds);
    if (!onCanvas.isEmpty() && pendingDirty.channels().has(chMask)) {
        Region m = pendingDirty[chMask];
        const IPoint off = l->MaskOffset();
        // The region is aligned to 64 just when the offset keeps both grids in step: (128, -64)
        // qualifies, (10, 0) does not.
        if (off.x % 64 == 0 && off.y % 64 == 0)
            m.AlignTo(64, false);
        copy(*cacheMask, m, mask, off);
    }
    pendingDirty.clear(chMask);
    maskCache.InvalidateData(r, maskCache.levels[0].plane.channelSet(cfAll), false);
}

// The counterpart of SyncSourceMask for the layer's pixels. dataCache holds them at canvas size,
// shifted by the layer offset and in the result's format, so BuildResult can read it without an
// offset.
void cBaseNodeSG::SyncSourceData(const PixelPlane& plane, ChannelsDirty& local)
{
    if (pendingDirty.isEmpty())
        return;
    if ((plane.width() < 1 || plane.height() < 1) && !dataCache.levels.empty()) {
        local.Include(dataCache.levels[0].plane.channelSet(cfColor | cfAlpha), dataBounds);
        pendingDirty = ChannelsDirty();
        dataCache.SetEmpty();
        dataBounds = IRect(0, 0, 0, 0);
        return;
    }
    if (result.levels.empty()) {
        pendingDirty = ChannelsDirty();
        return;
    }
    const ISize size = NodeRect().size();
    const PixelFormat format = result.pixelFormat(cfColor | cfAlpha);
    if (!dataCache.levels.empty() && dataCache.levels[0].plane.size() == size &&
        dataCache.levels[0].plane.pixelFormat(cfColor | cfAlpha) == format) {
        if (dataCache.profile() != result.profile())
            dataCache.setProfile(result.profile());
    } else {
        dataCache = PyramidScaledPP(format, size, result.profile(), SceneMinLevelSize);
        dataBounds = IRect(0, 0, 0, 0);
    }
    const IRect old = dataBounds;
    IRect fresh;
    const IPoint off = layer ? layer->Offset() : IPoint();
    // The opacity bounds are moved to canvas coordinates, then cut to the canvas. Bounds (0, 0,
    // 50, 50) with offset (-20, 10) on a 100 x 100 canvas give (0, 10, 30, 60).
    if (layer && plane.width() > 0 && plane.height() > 0)
        fresh = layer->OpacityBounds().translated(off);
    if (!fresh.isEmpty())
        fresh = fresh & IRect(size);
    dataBounds = fresh.isEmpty() ? IRect(0, 0, 0, 0) : fresh;
    ChannelsDirty d(pendingDirty);
    if (!old.isEmpty()) {
        Region t(old);
        t ^= Region(dataBounds);
        if (!t.isEmpty()) {
            d.Include(chAlpha, t);
            if (DataChannel* a = dataCache.levels[0].plane.channelReadWrite(chAlpha))
                for (const IRect& rect : t)
                    a->fillRect(rect, nullptr);
            pendingDirty.Exclude(chAlpha, t);
        }
    }
    local.Include(d);
    if (!dataBounds.isEmpty() && !pendingDirty.isEmpty()) {
        if (off.x % 64 == 0 && off.y % 64 == 0)
            alignDirty(pendingDirty);
        copy(dataCache.levels[0].plane, pendingDirty, plane, off);
    }
    pendingDirty = ChannelsDirty();
    dataCache.InvalidateData(d, false);
}

// Works on two sets: local is the area to rebuild in the node's own result, dirty the area the
// caller has to redraw. Needs current blending state and dataBounds.
void cBaseNodeSG::ApplyLocalDirty(ChannelsDirty& dirty, ChannelsDirty& local, bool parentVisible, bool)
{
    const bool now = layer && layer->IsCommonVisible() && parentVisible;
    if (visible != now) {
        visible = now;
        local.Include(ResultChannels(), dataBounds);
        if (!now) {
            dirty.Include(local);
            result.InvalidateData(local);
            return;
        }
    }
    // A node that stays hidden passes nothing on. Showing it later marks all result channels over
    // dataBounds, whatever was skipped in between.
    if (!visible)
        return;
    if (!blendDirty.isEmpty()) {
        ChannelSet c = blendDirty;
        // Mask and Dissolve are worked into the own alpha while a node is built, so a change to
        // either needs that alpha rebuilt along with the blend channels.
        if (c.has(chMask) || (combiner && combiner->Mode() == LayerCombiner::Dissolve)) {
            c = blendChannels;
            c.add(chAlpha);
        }
        local.Include(c, dataBounds);
        blendDirty.clear();
    }
    // The filter derives alpha from the planes' pixels, so dirt in a blend channel makes the alpha
    // there stale too.
    if (combinerFilter) {
        ChannelSet blend = blendChannels;
        local.Include(chAlpha, local.TotalDirty(blend));
    }
    bool changed = false;
    const bool allOff = layer->AllEffectsDisabled();
    if (allOff != effectsDisabled) {
        effectsDisabled = allOff;
        changed = true;
    }
    if (!effectsDisabled) {
        for (int p = 0; p < 3; ++p) {
            for (SmartPtr<cEffectNodeSG>& e : effects[p]) {
                shared_ptr<LayerEffect> found;
                for (const shared_ptr<LayerEffect>& le : layer->Effects())
                    if (le && le->GetLayerEffectType() == e->type) {
                        found = le;
                        break;
                    }
                if (!found) {
                    // The layer lost this kind: the entry shows nothing
                    // until the entries are rebuilt with the next tree.
                    e->effect.reset();
                    e->combiner.reset();
                    continue;
                }
                // disabled holds the state at the last evaluation. After a switch the cache's old
                // marks are dropped; changed puts the whole node into local, from which an enabled
                // effect's cache is marked again.
                if (found->IsDisabled() != e->disabled) {
                    e->disabled = !e->disabled;
                    e->cache.ClearDirty();
                    changed = true;
                }
                if (!e->disabled) {
                    e->effect = found;
                    e->combiner = found->ResultCombiner();
                } else {
                    e->effect.reset();
                    e->combiner.reset();
                }
            }
        }
    }
    if (changed)
        effectsDirty |= ResultChannels();
    if (!effectsDirty.isEmpty()) {
        local.Include(effectsDirty, NodeRect());
        effectsDirty.clear();
    }
    dirty.Include(local);
    if (!effectsDisabled) {
        const IRect nodeRect = NodeRect();
        // The cache is marked with the plain change first, then EvalLayerDirty works out how far
        // the effect carries it. An eOver effect is drawn into the node's own plane, so its reach
        // joins local and is seen by the effects after it; other priorities extend dirty alone.
        for (int p = 0; p < 3; ++p) {
            for (SmartPtr<cEffectNodeSG>& e : effects[p]) {
                if (local.isEmpty())
                    break;
                if (!e->effect)
                    continue;
                ChannelsDirty reach(local);
                e->cache.InvalidateData(reach);
                e->effect->EvalLayerDirty(nodeRect, blendChannels, reach);
                if (p == LayerEffect::eOver)
                    local.Include(reach);
                dirty.Include(reach);
            }
        }
    }
    result.InvalidateData(local);
}

void cBaseNodeSG::CreateCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile)
{
    if (initLayer != layer)
        initLayer = layer;
    result = PyramidPP(format, size, profile, SceneMinLevelSize);
    ChannelSet c = ResultChannels();
    if (hasMask(layer))
        c.add(chMask);
    pendingDirty.Include(c, NodeRect());
}

// Leaves the layer pointers alone, so previousLayer still tells the two states apart. It belongs
// before RestoreDirty, whose marks in pendingDirty would otherwise go to the old node.
void cBaseNodeSG::SwapWithOld(cBaseNodeSG* old)
{
    if (!old || old == this)
        return;
    result.swap(old->result);
    pendingDirty.swap(old->pendingDirty);
    std::swap(effectsDirty, old->effectsDirty);
    std::swap(blendDirty, old->blendDirty);
    std::swap(visible, old->visible);
    std::swap(effectsDisabled, old->effectsDisabled);
    maskCache.swap(old->maskCache);
    std::swap(maskBounds, old->maskBounds);
    dataCache.swap(old->dataCache);
    std::swap(dataBounds, old->dataBounds);
}

const Layer* cBaseNodeSG::previousLayer(const cBaseNodeSG* old) const
{
    return old == this ? initLayer.data() : old->layer.data();
}

// Marks what differs between the layer and its former state. The return value steers the caller: 0
// means go on and compare the content of your own kind, 1 that the mask or the whole node was
// marked, -1 that nothing was marked here.
int cBaseNodeSG::RestoreDirty(const cBaseNodeSG* old, bool moved)
{
    const Layer* l = layer;
    if (!old || !l)
        return -1;
    if (!old->initLayer || !old->layer) {
        if (moved && !hasMask(l))
            return -1;
        ChannelSet c = ResultChannels();
        if (hasMask(l))
            c.add(chMask);
        pendingDirty.Include(c, NodeRect());
        return 1;
    }
    const Layer* p = previousLayer(old);
    if (!p || l == p)
        return p ? -1 : 1;
    int r = -1;
    if (l->Mask().get() == p->Mask().get()) {
        r = -1;
    } else if (hasMask(l) && hasMask(p) && l->MaskOffset() == p->MaskOffset()) {
        // Differences come in mask coordinates: with offset (10, 20), one at (0, 0, 5, 5) is
        // marked at (10, 20, 15, 25).
        Region diff;
        l->Mask()->fastAddDifferences(*p->Mask(), diff);
        if (!diff.isEmpty()) {
            diff.translate(l->MaskOffset().x, l->MaskOffset().y);
            pendingDirty.Include(chMask, diff);
            r = 1;
        }
    } else {
        pendingDirty.Include(chMask, NodeRect());
        r = 1;
    }
    if (moved)
        return r;
    if (l->Offset() != p->Offset()) {
        pendingDirty.Include(ResultChannels(), NodeRect());
        return 0;
    }
    const LayerCombiner* lc = l->Combiner().get();
    const LayerCombiner* pc = p->Combiner().get();
    const bool combinersAgree = lc == pc || (lc && pc && lc->IsEqualParameters(pc));
    auto effective = [](const Layer* x) -> const Document::LayerCombinerFilter* {
        const FilterPtr& f = x->CombinerFilter();
        return f && !f->IsIdentity() ? f.get() : nullptr;
    };
    const Document::LayerCombinerFilter* lf = effective(l);
    const Document::LayerCombinerFilter* pf = effective(p);
    const bool filtersAgree = lf == pf || (lf && pf && lf->IsEqualParameters(pf));
    if (combinersAgree && filtersAgree) {
        // Marks the channels found in just one of the sets: {R, G} against {G, B} gives R and B. A
        // switched mask shows up as chMask, which ApplyLocalDirty looks for.
        if (l->BlendChannels() != p->BlendChannels())
            blendDirty |= (l->BlendChannels() - p->BlendChannels()) | (p->BlendChannels() - l->BlendChannels());
    } else {
        blendDirty |= ResultChannels();
    }
    bool effectsAgree = l->Effects().size() == p->Effects().size() &&
                        l->AllEffectsDisabled() == p->AllEffectsDisabled();
    for (size_t i = 0; effectsAgree && i < l->Effects().size(); ++i) {
        const LayerEffect* a = l->Effects()[i].get();
        const LayerEffect* b = p->Effects()[i].get();
        effectsAgree = a == b || (a && b && a->IsDisabled() == b->IsDisabled() && a->IsEqualParameters(b));
    }
    if (!effectsAgree)
        effectsDirty |= ResultChannels();
    return 0;
}

// Writes sourceAlpha times the mask into the alpha of own, within region. sourceAlpha may be that
// same alpha channel; a second call on it would then apply the mask twice. If the level, a channel
// or the operation is lacking, alpha stays as it was.
void cBaseNodeSG::multiplyMask(PixelPlane& own, const DataChannel& sourceAlpha, int level, const Region& region) const
{
    if (level < 0 || size_t(level) >= maskCache.levels.size() || region.isEmpty())
        return;
    const PyramidLevelScaledPP& ml = maskCache.levels[size_t(level)];
    const PixelPlane& mp = ml.ValidateData(region, ml.plane.channelSet(cfColor | cfAlpha));
    const DataChannel* m = mp.channelReadOnly(chMask);
    DataChannel* a = own.channelReadWrite(chAlpha);
    if (!m || !a)
        return;
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_mul(a->type(), sourceAlpha.type(), m->type());
    if (!op)
        return;
    DataProcessingResult res;
    res.channel = a;
    res.region = region;
    res.fillOutside = true;
    res.fillValue = 0;
    DataProcessingArgument x1;
    x1.channel = &sourceAlpha;
    DataProcessingArgument x2;
    x2.channel = m;
    DataProcessing(*op, res, x1, x2, nullptr);
}

} // namespace Detail
} // namespace Document
} // namespace Nuvel
