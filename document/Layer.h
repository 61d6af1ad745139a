#pragma once
// The base of every layer kind: identity and name, state and lock flags, the
// place of the layer's pixels in the document (offset), cached opacity
// bounds, an optional mask with its own offset and bounds, the blend
// settings, the layer effects and the thumbnails of layer and mask.
//
// A layer's pixels are addressed in raster coordinates (origin at the
// top-left sample of RasterPlane()); the offset places that origin in the
// document. The mask has its own origin, the mask offset. Cached bounds are
// in the raster's (mask's) own coordinates.
//
// Layers are shared between document states: make the pointer exclusive
// before any change. Caches (bounds, thumbnails) change inside const calls,
// so one layer is used by one thread at a time.

#include "document/LayerCombiner.h"
#include "document/ModelMembers.h"
#include "document/LayerEffect.h"
#include "document/Scriptable.h"
#include "document/ThumbnailList.h"
#include "document/sDocXForm.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "base/Point.h"
#include "base/Rect.h"

#include <QFlags>
#include <QImage>

#include <vector>

namespace Nuvel {
namespace DataStorage {
class ProgressData;
}
namespace Document {

class DocumentData;
class LayerVisitor;

// The state bits of a layer (ModelMembers.h: one list that the enum and the
// property table both read).
#define CORVANTA_LAYER_STATE_BITS(X) \
    X(lsVisible, 0x1) \
    X(lsMaskLinked, 0x2) \
    X(lsEffectsDisabled, 0x4) \
    X(lsMaskBoundsNotComputed, 0x8) \
    X(lsMaskBoundsStale, 0x10) \
    X(lsBoundsNotComputed, 0x20) \
    X(lsBoundsStale, 0x40)
enum eLayerState : uint32_t { CORVANTA_LAYER_STATE_BITS(CORVANTA_DECLARE_ENUMERATOR) };
Q_DECLARE_FLAGS(LayerState, eLayerState)

#define CORVANTA_LAYER_LOCK_BITS(X) \
    X(llPosition, 0x1) \
    X(llPixels, 0x2) \
    X(llTransparency, 0x4) \
    X(llAll, 0x10)
enum eLayerLocks : uint32_t { CORVANTA_LAYER_LOCK_BITS(CORVANTA_DECLARE_ENUMERATOR) };
Q_DECLARE_FLAGS(LayerLocks, eLayerLocks)

// The layer kinds, one per class of layer (LayerType()).
#define CORVANTA_LAYER_KINDS(X) \
    X(ltGroup, 0) \
    X(ltRaster, 1) \
    X(ltText, 3) \
    X(ltAdjust, 4) \
    X(ltVector, 5) \
    X(ltArtistic, 6)
enum eLayerType { CORVANTA_LAYER_KINDS(CORVANTA_DECLARE_ENUMERATOR) };

enum eLayerCaps : uint32_t {
    lcNone = 0,
    lcEditablePixels = 0x1,
    lcCap2 = 0x2,
    lcRasterizable = 0x4,
    lcCap8 = 0x8,
};

// How a move or transform re-places a raster: crop to the document; quick
// (moves: only the origin; transforms: fast interpolation); with quick in
// transforms, bilinear instead of nearest neighbour.
enum eXFormStrategy : uint32_t {
    xsCrop = 0x1,
    xsQuick = 0x2,
    xsBilinear = 0x800,
};
Q_DECLARE_FLAGS(XFormStrategy, eXFormStrategy)

using DataStorage::ChannelSet;
using DataStorage::DataChannel;
using DataStorage::PixelPlane;
using ChannelPtr = SharedPtr<DataChannel, CloneViaCopyConstructor>;
using PlanePtr = SharedPtr<PixelPlane, CloneViaCopyConstructor>;
using IPoint = Detail::PointT<int>;
using FilterPtr = SharedPtr<LayerCombinerFilter, CloneViaCopyConstructor>;

class Layer : public Scriptable {
    Q_OBJECT
public:
    static constexpr uint32_t InitialState = 0x2B;

    Layer();
    Layer(const Layer& other);
    void swap(Layer& other);

    virtual eLayerType LayerType() const = 0;
    virtual eLayerCaps LayerCaps() const = 0;
    // Own visibility bit set and a non-empty blend channel set.
    virtual bool IsVisible() const;
    // Moves the offset; the cached bounds stay (they are in raster coordinates).
    virtual void Translate(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy);
    virtual sDocXForm GetXForm(bool withOffset) const;
    virtual void Transform(const Layer* source, const sDocXForm& xform, const ISize& documentSize,
                           XFormStrategy strategy, DataStorage::ProgressData* progress);
    // Recomputes the opacity bounds (changed: raster area, null for all).
    virtual void DoOpacityBounds(const IRect* changed) const = 0;
    virtual const PixelPlane& RasterPlane() const;
    virtual void TranslateMask(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy);
    virtual sDocXForm GetMaskXForm(bool withOffset) const;
    virtual void TransformMask(const Layer* source, const sDocXForm& xform, const ISize& documentSize,
                               XFormStrategy strategy, DataStorage::ProgressData* progress);
    virtual void ApplyMask() {}
    virtual void SetCombiner(const shared_ptr<LayerCombiner>& combiner) { m_combiner = combiner; }
    virtual void SetBlendChannels(const ChannelSet& channels) { m_blendChannels = channels; }
    virtual void SetCombinerFilter(const FilterPtr& filter) { m_combinerFilter = filter; }
    virtual const shared_ptr<Layer>& GetChild(unsigned id) const;
    virtual shared_ptr<Layer>& rwGetChild(unsigned id);
    virtual void Accept(LayerVisitor* visitor) const;
    // Fits the layer to its document (placement, format, blend channels,
    // thumbnail tags). Skips a shared layer.
    virtual void InitValidation(const DocumentData* document) const;

    unsigned Id() const { return m_id; }
    void SetId(unsigned id) { m_id = id; }
    const QString& Name() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    LayerState State() const { return LayerState(m_state); }
    void SetState(LayerState state) { m_state = uint32_t(state); }
    LayerLocks Locks() const { return m_locks; }
    void SetLayerLocks(LayerLocks locks) { m_locks = locks; }
    void SetCommonVisible(bool on) { setBit(lsVisible, on); }
    bool IsCommonVisible() const { return m_state & lsVisible; }
    void SetMaskLinked(bool on) { setBit(lsMaskLinked, on); }
    bool IsMaskLinked() const { return m_state & lsMaskLinked; }
    void SetAllEffectsDisabled(bool on) { setBit(lsEffectsDisabled, on); }
    bool AllEffectsDisabled() const { return m_state & lsEffectsDisabled; }
    void Validation(const DocumentData* document) { InitValidation(document); }

    const IPoint& Offset() const { return m_offset; }
    void SetOffset(const IPoint& offset);
    const IRect& OpacityBounds() const;
    // The cached bounds as they stand, without bringing them up to date.
    const IRect& CachedOpacityBounds() const { return m_bounds; }
    void SetOpacityBounds(const IRect& bounds, bool clean) const;
    void SetDirtyOpacityBounds() const { m_state |= lsBoundsStale; }
    // The bounds computation over a given channel, for the kinds.
    void DoOpacityBounds(const DataChannel* alpha, const IRect* changed) const;

    const ChannelPtr& Mask() const { return m_mask; }
    void SetMask(const ChannelPtr& mask);
    ChannelPtr& rwMask();
    const IPoint& MaskOffset() const { return m_maskOffset; }
    void SetMaskOffset(const IPoint& offset);
    const IRect& MaskOpacityBounds() const;
    void SetMaskOpacityBounds(const IRect& bounds, bool clean) const;
    void SetDirtyMaskOpacityBounds() const { m_state |= lsMaskBoundsStale; }
    void DoMaskOpacityBounds(const IRect* changed) const;

    const shared_ptr<LayerCombiner>& Combiner() const { return m_combiner; }
    const ChannelSet& BlendChannels() const { return m_blendChannels; }
    const FilterPtr& CombinerFilter() const { return m_combinerFilter; }
    // Writable slots for copy-on-write editors (they make the layer
    // exclusive first).
    shared_ptr<LayerCombiner>& rwCombiner() { return m_combiner; }
    FilterPtr& rwCombinerFilter() { return m_combinerFilter; }
    // The effect slot at index; a shared empty slot for an index out of range.
    shared_ptr<LayerEffect>& rwEffect(int index);

    const std::vector<shared_ptr<LayerEffect>>& Effects() const { return m_effects; }
    int EffectsCount(LayerEffect::ePriority priority) const;
    int IndexOfEffect(const shared_ptr<LayerEffect>& effect) const;
    int AddEffect(const shared_ptr<LayerEffect>& effect, int index);
    void SetEffects(const std::vector<shared_ptr<LayerEffect>>& effects) { m_effects = effects; }

    // The rendered raster and its offset, for layers that can be rasterised.
    void Rasterize(PixelPlane& plane, IPoint& offset) const;

    void UpdateThumbnail(const QImage& image, bool mask, const QString& tag) const;
    bool GetThumbnail(QImage& image, bool mask, int size) const;
    QString GetThumbnailTag(bool mask) const;

protected:
    // A shared empty plane for kinds without raster.
    static const PixelPlane& EmptyPlane();
    void setBit(uint32_t bit, bool on)
    {
        if (on)
            m_state |= bit;
        else
            m_state &= ~bit;
    }
    ThumbnailList& thumbnails(bool mask) const { return mask ? m_maskThumbnails : m_thumbnails; }
    // The raster plane made this layer's own for a change in place (a plane
    // that other layers or states share is copied first, sharing its tiles);
    // null for kinds without a plane of their own. Const for the fitting,
    // which changes an unshared layer in place.
    virtual PixelPlane* exclusiveRasterPlane() const { return nullptr; }

private:
    // The members, in this order (ModelMembers.h).
#define CORVANTA_LAYER_MEMBERS(X) \
    X(unsigned, m_id, = 0) \
    X(QString, m_name, ) \
    X(mutable uint32_t, m_state, = InitialState) \
    X(LayerLocks, m_locks, ) \
    X(IPoint, m_offset, ) \
    X(mutable IRect, m_bounds, = IRect(0, 0, 0, 0)) \
    X(IPoint, m_maskOffset, ) \
    X(mutable IRect, m_maskBounds, = IRect(0, 0, 0, 0)) \
    X(ChannelPtr, m_mask, ) \
    X(shared_ptr<LayerCombiner>, m_combiner, ) \
    X(ChannelSet, m_blendChannels, ) \
    X(FilterPtr, m_combinerFilter, ) \
    X(std::vector<shared_ptr<LayerEffect>>, m_effects, ) \
    X(mutable ThumbnailList, m_thumbnails, ) \
    X(mutable ThumbnailList, m_maskThumbnails, )
    CORVANTA_LAYER_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel

Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::Document::LayerState)
Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::Document::LayerLocks)
Q_DECLARE_OPERATORS_FOR_FLAGS(Nuvel::Document::XFormStrategy)
