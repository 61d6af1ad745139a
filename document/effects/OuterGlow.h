#pragma once
// Outer glow: a soft halo of one colour around the layer's shape, in place.
// The drop shadow's mask pipeline without the offset.
//
// Parameters (stored in this order): combiner, colour (red), spread 50
// (percent, hardens the mask), range 0 (percent; kept, compared and stored,
// not used by the rendering), size 10 (pixels, 1..300; blur deviation
// size / 3). At a reduced level size is scaled and clamped to 1..300.

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class OuterGlow : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Outer Glow")
public:
    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange color;
        int spread = 50;
        int range = 0;
        int size = 10;

        EffectParams();
        // A deep copy: the copy gets its own combiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    OuterGlow();
    OuterGlow(const OuterGlow& other);
    void swap(OuterGlow& other);

    const EffectParams& Params() const { return params; }
    EffectParams& rwParams() { return params; }

    static void RescaleParameters(float scale, EffectParams& p);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return eUnder; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void RescaleParameters(float scale) override { RescaleParameters(scale, params); }
    void EvalLayerDirty(const Rect& clip, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& dirty) const override;
    void ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
               DataStorage::PixelPlane& out, Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.combiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() override { return params.combiner; }
    int GetLayerEffectType() const override { return tOuterGlow; }

private:
    EffectParams params;
};

} // namespace Document
} // namespace Nuvel
