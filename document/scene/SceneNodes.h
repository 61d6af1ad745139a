#pragma once
// The nodes of the scene graph: one per layer of a document's layer tree.
//
// A node keeps its layer's own composed result as a resolution pyramid with
// a dirty set per level, the layer's mask and pixels moved into document
// coordinates (maskCache, dataCache), and what changed since the last
// validation (pendingDirty, blendDirty, effectsDirty). All areas are in
// document pixels of level 0; level L halves width and height L times
// ((n + 1) / 2, at least 1).
//
// Calling order within one validation: any number of Invalidate calls (GUI
// thread); EvalDirty over the whole tree (GUI thread, no job running); then
// BuildResult per level (the validation job, on the worker or in place).
// BuildResult reads cancel after every step and ends at once on a non-zero
// value; the dirty sets of a level shrink only after the steps that rebuilt
// them, so a cancelled build is redone by the next one.
//
// Kinds (kind codes): group 0, adjustment 1, raster 2, artistic 3, text 4. An old node hands
// its caches to a new one only when layer id and kind agree.
// The model headers come first: inside Nuvel::Document they name
// Nuvel::Detail as Detail, which the namespace below would hide.
#include "document/DocumentData.h"
#include "document/AdjustLayer.h"
#include "document/Layer.h"
#include "document/LayerCombiner.h"
#include "document/LayerCombinerFilter.h"
#include "datastorage/ChannelsDirty.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PyramidPP.h"
#include "datastorage/PyramidScaledPP.h"
#include "base/RefCounted.h"

#include <QPointer>

#include <vector>

namespace Nuvel {
namespace Document {
class DocumentData;
namespace Detail {

using DataStorage::ChannelsDirty;
using DataStorage::PixelFormat;
using DataStorage::PyramidLevelPP;
using DataStorage::PyramidPP;
using DataStorage::PyramidScaledPP;
using Region = Nuvel::Detail::tRegion<int>;
using ProfilePtr = SmartPtr<CMM::cProfile>;

// Every pyramid of the scene graph keeps levels down to this size.
constexpr int SceneMinLevelSize = 512;

// A level-0 rectangle at level L: left and top divided by 2^L with the
// floor, right and bottom with the ceiling; unchanged at level 0 and when
// empty.
IRect ScaleRectToLevel(const IRect& r, int level);

// The cancel word of a composition: set by the GUI thread, polled by the
// building thread between steps (the effects poll the same word).
using Cancel = LayerEffect::Cancel;
inline bool IsCancelled(const Cancel& cancel)
{
    return cancel.load(std::memory_order_acquire) != 0;
}

enum eNodeKind { nkNone = -1, nkGroup = 0, nkAdjust = 1, nkRaster = 2, nkArtistic = 3, nkText = 4 };

// One layer effect of a node with its own cache: per level the rendered
// output and the source areas changed since it was last rendered there.
class cEffectNodeSG : public RefCounted<MultiThreadedLocks> {
public:
    cEffectNodeSG() = default;
    cEffectNodeSG(const cEffectNodeSG&) = delete;
    cEffectNodeSG& operator=(const cEffectNodeSG&) = delete;
    ~cEffectNodeSG() override;
    // Exchanges cache and disabled flag.
    void SwapWithOld(cEffectNodeSG* old);

    int type = LayerEffect::TypeCount;
    PyramidPP cache;
    bool disabled = false;
    shared_ptr<LayerEffect> effect;     // empty while disabled
    shared_ptr<LayerCombiner> combiner; // the effect's result combiner; empty while disabled
};
using EffectList = std::vector<SmartPtr<cEffectNodeSG>>;

class cBaseNodeSG : public RefCounted<MultiThreadedLocks> {
public:
    cBaseNodeSG() = default;
    cBaseNodeSG(const cBaseNodeSG&) = delete;
    cBaseNodeSG& operator=(const cBaseNodeSG&) = delete;
    ~cBaseNodeSG() override;

    // This node when it shows layer id and its layer lives; groups also
    // search their children.
    virtual cBaseNodeSG* LayerNode(unsigned id) const;
    // Record source changes; true when pendingDirty changed.
    virtual bool Invalidate(const ChannelSet& channels, const IRect& rect);
    virtual bool Invalidate(const ChannelSet& channels, const Region& region);
    // effectIndex -1: the layer's blending changed; any other: its effects.
    virtual void Invalidate(const ChannelSet& channels, int effectIndex);
    virtual void UpdateInitLayerPtr();
    virtual void ReinitLayerPtrs(const DocumentData* document);
    // Fresh caches (old null) or those of the node that showed this layer
    // before (old, possibly this node); shift is the change of position.
    virtual void InitCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile,
        cBaseNodeSG* old, int shift) = 0;
    virtual void EvalDirty(ChannelsDirty& dirty, bool parentVisible, bool first) = 0;
    // The source area that composing area at level needs (effects reach
    // beyond it); nothing without effects.
    virtual void ExpandEffectSourceBounds(int level, const IRect& area, IRect& out) const;
    virtual void SyncSourceMask(ChannelsDirty& local);
    virtual void SyncSourceData(const PixelPlane& plane, ChannelsDirty& local);
    virtual void BuildResult(PyramidLevelPP& target, const ChannelsDirty& dirty, bool first, IRect& bounds,
        const Cancel& cancel, Scriptable::BufferMgr& buffers) = 0;

    void ApplyLocalDirty(ChannelsDirty& dirty, ChannelsDirty& local, bool parentVisible, bool first);
    // The layer's Blend If filter unless both its ranges are the identity.
    FilterPtr LayerCombinerFilter() const;

    // Caches.
    void CreateCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile);
    // The effect entries for the layer's effects, taking over old's where
    // the effects of a priority kept their number and order.
    void InitEffectsCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile,
        cBaseNodeSG* old);
    // Renders and composes the enabled effects of the priorities from..to
    // for target's level; bounds grows by what they cover.
    void ApplyEffects(LayerEffect::ePriority from, LayerEffect::ePriority to, PyramidLevelPP& target,
        const ChannelsDirty& dirty, IRect& bounds, const Cancel& cancel, Scriptable::BufferMgr& buffers);
    void SwapWithOld(cBaseNodeSG* old);
    // -1 nothing changed, 0 the layer object changed and was compared in
    // full, 1 the whole node or the mask was marked.
    int RestoreDirty(const cBaseNodeSG* old, bool moved);

    // The rectangle (0, 0) to the size of result's level 0.
    IRect NodeRect() const;
    // Colour and alpha channels of result's level 0.
    ChannelSet ResultChannels() const;

    int kind = nkNone;
    unsigned parentId = 0;
    unsigned layerId = 0;
    QPointer<const Layer> initLayer;
    QPointer<const Layer> layer;
    PyramidPP result;
    ChannelsDirty pendingDirty;
    ChannelSet effectsDirty;
    ChannelSet blendDirty;
    bool visible = true;
    bool effectsDisabled = false;
    PyramidScaledPP maskCache;
    IRect maskBounds;
    PyramidScaledPP dataCache;
    IRect dataBounds;
    ChannelSet blendChannels;
    bool maskEnabled = false;
    shared_ptr<LayerCombiner> combiner;
    FilterPtr combinerFilter;
    // By priority: under the layer, over it, on top; in the layer's order.
    EffectList effects[3];

protected:
    // The previous layer during a take-over.
    const Layer* previousLayer(const cBaseNodeSG* old) const;
    // EvalDirty's refresh of combiner, filter and blend channels.
    void refreshBlending();
    // Multiplies own Alpha of level L by maskCache's Mask over region
    // (argument alpha taken from source); false when cancelled.
    void multiplyMask(DataStorage::PixelPlane& own, const DataStorage::DataChannel& sourceAlpha, int level,
        const Region& region) const;
};

// Nodes whose pixels come from the layer's raster plane.
class cBaseRasterLayerSG : public cBaseNodeSG {
public:
    void InitCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile, cBaseNodeSG* old,
        int shift) override;
    void EvalDirty(ChannelsDirty& dirty, bool parentVisible, bool first) override;
    void BuildResult(PyramidLevelPP& target, const ChannelsDirty& dirty, bool first, IRect& bounds,
        const Cancel& cancel, Scriptable::BufferMgr& buffers) override;
    void RestoreDirty(const cBaseRasterLayerSG* old);
};

class cRasterLayerSG final : public cBaseRasterLayerSG {
};

// Artistic layers: the raster rendered from the paint data.
class cArtisticLayerSG final : public cBaseRasterLayerSG {
};

// Text layers: the raster rendered from the text.
class cTextLayerSG final : public cBaseRasterLayerSG {
};

class cGroupLayerSG final : public cBaseNodeSG {
public:
    ~cGroupLayerSG() override;
    cBaseNodeSG* LayerNode(unsigned id) const override;
    void UpdateInitLayerPtr() override;
    void ReinitLayerPtrs(const DocumentData* document) override;
    void ExpandEffectSourceBounds(int level, const IRect& area, IRect& out) const override;
    void InitCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile, cBaseNodeSG* old,
        int shift) override;
    void EvalDirty(ChannelsDirty& dirty, bool parentVisible, bool first) override;
    void BuildResult(PyramidLevelPP& target, const ChannelsDirty& dirty, bool first, IRect& bounds,
        const Cancel& cancel, Scriptable::BufferMgr& buffers) override;
    void RestoreDirty(const cGroupLayerSG* old, bool moved);

    // Bottom-most child first.
    std::vector<SmartPtr<cBaseNodeSG>> children;
};

class cAdjustLayerSG final : public cBaseNodeSG {
public:
    ~cAdjustLayerSG() override;
    void InitCache(const PixelFormat& format, const ISize& size, const ProfilePtr& profile, cBaseNodeSG* old,
        int shift) override;
    void EvalDirty(ChannelsDirty& dirty, bool parentVisible, bool first) override;
    void BuildResult(PyramidLevelPP& target, const ChannelsDirty& dirty, bool first, IRect& bounds,
        const Cancel& cancel, Scriptable::BufferMgr& buffers) override;
    void RestoreDirty(const cAdjustLayerSG* old, bool moved);

    QPointer<const Adjustment> adjustment;
};

} // namespace Detail
} // namespace Document
} // namespace Nuvel
