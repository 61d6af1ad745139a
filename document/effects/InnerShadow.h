#pragma once
// Inner shadow: the transparent surroundings of the layer's shape, moved by
// a distance in a direction, blurred and choked, shade the inside of the
// shape near its edges. The drop shadow's pipeline with an inverted mask;
// the result bounds never grow and no stale area is cleared.
//
// Parameters (stored in this order): combiner, colour (black), distance 10
// (pixels, 0..300), angle 45 (degrees), choke 0 (percent, hardens the
// inverted mask), size 0 (pixels, 0..300). At a reduced level distance and
// size are scaled and clamped to 0..300.

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class InnerShadow : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Inner Shadow")
public:
    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange color;
        int distance = 10;
        int angle = 45;
        int choke = 0;
        int size = 0;

        EffectParams();
        // A deep copy: the copy gets its own combiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    InnerShadow();
    InnerShadow(const InnerShadow& other);
    void swap(InnerShadow& other);

    const EffectParams& Params() const { return params; }
    EffectParams& rwParams() { return params; }

    // The offset of the parameters: (distance cos a, distance sin a), truncated.
    static IPoint Offset(const EffectParams& p);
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
    int GetLayerEffectType() const override { return tInnerShadow; }

private:
    EffectParams params;
};

} // namespace Document
} // namespace Nuvel
