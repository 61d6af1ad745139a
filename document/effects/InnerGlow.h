#pragma once
// Inner glow: the inside of the layer's shape lit from its edges with one
// colour: the inner shadow's pipeline without the offset.
//
// Parameters (stored in this order): combiner, colour (red), choke 50
// (percent), range 0 (percent; kept, compared and stored, not used by the
// rendering), size 10 (pixels, 1..300). At a reduced level size is scaled
// and clamped to 1..300.

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class InnerGlow : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Inner Glow")
public:
    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange color;
        int choke = 50;
        int range = 0;
        int size = 10;

        EffectParams();
        // A deep copy: the copy gets its own combiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    InnerGlow();
    InnerGlow(const InnerGlow& other);
    void swap(InnerGlow& other);

    const EffectParams& Params() const { return params; }
    EffectParams& rwParams() { return params; }

    static void RescaleParameters(float scale, EffectParams& p);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return eOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void RescaleParameters(float scale) override { RescaleParameters(scale, params); }
    void EvalLayerDirty(const Rect& clip, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& dirty) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
               DataStorage::PixelPlane& out, Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.combiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() override { return params.combiner; }
    int GetLayerEffectType() const override { return tInnerGlow; }

private:
    EffectParams params;
};

} // namespace Document
} // namespace Nuvel
