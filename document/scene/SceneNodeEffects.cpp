// The effect entries of a node: taking them over between trees, keeping
// them pointed at the layer's effects, rendering and composing them.
#include "document/scene/SceneNodes.h"

#include "datastorage/ops/DataProcessing.h"

namespace Nuvel {
namespace Document {
namespace Detail {

using namespace DataStorage;

// The combiner was obtained from the effect's ResultCombiner, so it is released before the effect.
cEffectNodeSG::~cEffectNodeSG()
{
    combiner.reset();
    effect.reset();
}

// Takes the cache together with the disabled flag it was last evaluated under, so ApplyLocalDirty
// notices a switch since then. effect and combiner are not exchanged; ApplyLocalDirty sets them
// from the current layer.
void cEffectNodeSG::SwapWithOld(cEffectNodeSG* old)
{
    if (!old || old == this)
        return;
    cache.swap(old->cache);
    std::swap(disabled, old->disabled);
}

namespace {

// The pointers own nothing and hold only while the layer keeps its effects. Null entries are
// dropped, order is kept.
std::vector<const LayerEffect*> effectsOf(const Layer* l, int priority)
{
    std::vector<const LayerEffect*> list;
    if (l)
        for (const shared_ptr<LayerEffect>& e : l->Effects())
            if (e && e->Priority() == priority)
                list.push_back(e.get());
    return list;
}

// Entries start without effect and combiner; until ApplyLocalDirty fills them in, ApplyEffects
// skips them.
EffectList makeEffectNodes(const Layer* l, int priority)
{
    EffectList list;
    for (const LayerEffect* e : effectsOf(l, priority)) {
        cEffectNodeSG* n = new cEffectNodeSG;
        n->type = e->GetLayerEffectType();
        n->disabled = e->IsDisabled();
        list.push_back(SmartPtr<cEffectNodeSG>(n));
    }
    return list;
}

bool cacheFits(const PyramidPP& cache, const PixelFormat& format, const ISize& size)
{
    return !cache.levels.empty() && cache.levels[0].plane.size() == size &&
           cache.pixelFormat(cfColor | cfAlpha) == format;
}

} // namespace

void cBaseNodeSG::InitEffectsCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile,
    cBaseNodeSG* old)
{
    // Saves rendered effect caches where it can. Without old, the entries are built anew; with an
    // unchanged layer the old ones are taken as they are; otherwise each priority is compared and
    // its list either taken over or rebuilt.
    bool changed = false;
    const Layer* l = layer;
    auto freshCache = [&](cEffectNodeSG& e) {
        e.cache = PyramidPP(format, size, profile, SceneMinLevelSize);
        changed = true;
    };
    if (!old) {
        for (int p = 0; p < 3; ++p) {
            EffectList v = makeEffectNodes(l, p);
            if (v.empty() && effects[p].empty())
                continue;
            for (SmartPtr<cEffectNodeSG>& e : v) {
                if (cacheFits(e->cache, format, size)) {
                    if (e->cache.profile() != profile)
                        e->cache.setProfile(profile);
                } else {
                    freshCache(*e);
                }
            }
            if (!effects[p].empty())
                changed = true;
            effects[p].swap(v);
        }
    } else if (l && l == previousLayer(old)) {
        if (old != this)
            for (int p = 0; p < 3; ++p)
                effects[p].swap(old->effects[p]);
        return;
    } else {
        const Layer* prev = previousLayer(old);
        for (int p = 0; p < 3; ++p) {
            const std::vector<const LayerEffect*> now = effectsOf(l, p);
            const std::vector<const LayerEffect*> before = effectsOf(prev, p);
            bool rebuild = !prev || now.size() != before.size();
            if (!rebuild) {
                bool anyKept = now.empty();
                // A kind that stood earlier in the old list forces a rebuild: going from A, B to
                // B, A, the search for A at k = 1 stops at j = 0. At an unchanged position score
                // tells whether the effect survived. Just zero or nonzero matters, and a list
                // where none survived is rebuilt.
                for (size_t k = 0; k < now.size() && !rebuild; ++k) {
                    size_t j = 0;
                    while (j <= k && before[j]->GetLayerEffectType() != now[k]->GetLayerEffectType())
                        ++j;
                    if (j < k) {
                        rebuild = true;
                    } else if (j == k) {
                        int score = 0;
                        if (now[k] == before[k])
                            score = 1;
                        else if (now[k]->IsEqualParameters(before[k]))
                            score = now[k]->IsDisabled() == before[k]->IsDisabled() ? 2 : 4;
                        anyKept = anyKept || score != 0;
                    }
                }
                if (!rebuild && !anyKept)
                    rebuild = true;
            }
            if (!rebuild) {
                if (old != this)
                    effects[p].swap(old->effects[p]);
                continue;
            }
            EffectList v = makeEffectNodes(l, p);
            EffectList& olds = old->effects[p];
            if (v.size() != olds.size())
                changed = true;
            for (size_t k = 0; k < v.size(); ++k) {
                size_t j = 0;
                while (j < olds.size() && olds[j]->type != v[k]->type)
                    ++j;
                // A rebuilt entry still inherits the cache of the first old entry of its kind.
                // Another position counts as a change even so, because ApplyEffects draws the
                // entries in list order.
                if (j < olds.size()) {
                    v[k]->SwapWithOld(olds[j].get());
                    if (j != k)
                        changed = true;
                    if (!cacheFits(v[k]->cache, format, size))
                        freshCache(*v[k]);
                } else {
                    freshCache(*v[k]);
                }
            }
            effects[p].swap(v);
        }
    }
    // The format is asked because ResultChannels() is empty while the result has no levels, as on
    // a node's first InitCache.
    if (changed)
        effectsDirty |= format.channels();
}

void cBaseNodeSG::ApplyEffects(LayerEffect::ePriority from, LayerEffect::ePriority to, PyramidLevelPP& target,
    const ChannelsDirty& dirty, IRect& bounds, const Cancel& cancel, Scriptable::BufferMgr& buffers)
{
    // Renders the effects of the given priorities at the target's level and composites them. For
    // eOver it reads own.dirty, so the caller must run it before excluding the rebuilt area there.
    if (effectsDisabled)
        return;
    const int L = target.level;
    if (L < 0 || size_t(L) >= result.levels.size())
        return;
    PyramidLevelPP& own = result.levels[size_t(L)];
    // Tells the effects the size of this level relative to full size: 0.25 at level 2.
    const float scale = L <= 0 ? 1.0f : 1.0f / float(1 << L);
    for (int p = from; p <= to && !IsCancelled(cancel); ++p) {
        if (effects[p].empty())
            continue;
        Region area;
        ChannelSet channels;
        PixelPlane* destination = nullptr;
        // eOver effects go into the node's own plane but leave its alpha alone, so the layer keeps
        // its shape. The others go into the target, in the requested channels.
        if (p == LayerEffect::eOver) {
            area = own.dirty.TotalDirty();
            area.ClipTo(dirty.TotalDirty());
            channels = own.dirty.channels();
            channels.remove(chAlpha);
            destination = &own.plane;
        } else {
            area = dirty.TotalDirty();
            channels = dirty.channels();
            destination = &target.plane;
        }
        for (SmartPtr<cEffectNodeSG>& e : effects[p]) {
            if (IsCancelled(cancel))
                return;
            if (!e->effect || size_t(L) >= e->cache.levels.size())
                continue;
            // Read the layer's alpha afresh: an effect over the layer may
            // have written the own plane.
            const DataChannel* alpha = own.plane.channelReadOnly(chAlpha);
            if (!alpha)
                return;
            PyramidLevelPP& level = e->cache.levels[size_t(L)];
            // Just the stale part of the cached effect is rendered, while the compositing below
            // covers area in full. Dirt is excluded after the cancel check, so an interrupted
            // effect is rendered again next time.
            ChannelsDirty work(level.dirty);
            if (!work.isEmpty())
                work.ClipTo(dirty);
            e->effect->Apply(work, *alpha, scale, level.plane, bounds, cancel, buffers);
            if (IsCancelled(cancel))
                return;
            level.dirty.Exclude(work);
            if (e->combiner && !area.isEmpty() && !channels.isEmpty())
                e->combiner->Apply(*destination, area, level.plane, IPoint(0, 0), channels,
                    level.plane.channelReadOnly(chAlpha), false);
        }
    }
}

// A level without dirt asks for no extra source area. Otherwise each effect may enlarge out by
// what it has to read around area, at the level's scale.
void cBaseNodeSG::ExpandEffectSourceBounds(int level, const IRect& area, IRect& out) const
{
    if (!visible || effectsDisabled || level < 0 || size_t(level) >= result.levels.size() ||
        result.levels[size_t(level)].dirty.isEmpty())
        return;
    const IRect r = result.levels[size_t(level)].plane.rect();
    const float scale = level <= 0 ? 1.0f : 1.0f / float(1 << level);
    for (int p = 0; p < 3; ++p)
        for (const SmartPtr<cEffectNodeSG>& e : effects[p])
            if (e->effect)
                e->effect->ExpandSourceBounds(r, area, scale, out);
}

} // namespace Detail
} // namespace Document
} // namespace Nuvel
