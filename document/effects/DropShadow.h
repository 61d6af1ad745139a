#pragma once
// Drop shadow: a soft, coloured copy of the layer's shape under the layer,
// moved by a distance in a direction. The mask pipeline (alpha into a float
// mask around the dirty area, blur, spread, colour and coverage into the
// result plane) is the one the glows and the inner shadow repeat.
//
// Parameters (stored in this order): combiner, colour (black), distance 10
// (pixels, 0..300), angle 45 (degrees from +x toward +y, down), spread 0
// (percent, hardens the mask), size 0 (pixels, 0..300; blur deviation
// size / 3). At a reduced level distance and size are scaled and clamped
// to 0..300; at full resolution they are used as stored.

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class DropShadow : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Drop Shadow")
public:
    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange color;
        int distance = 10;
        int angle = 45;
        int spread = 0;
        int size = 0;

        EffectParams();
        // A deep copy: the copy gets its own combiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    DropShadow();
    DropShadow(const DropShadow& other);
    void swap(DropShadow& other);

    const EffectParams& Params() const { return params; }
    EffectParams& rwParams() { return params; }

    // The offset of the parameters: (distance cos a, distance sin a), truncated.
    static IPoint Offset(const EffectParams& p);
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
    int GetLayerEffectType() const override { return tDropShadow; }

private:
    EffectParams params;
};

} // namespace Document
} // namespace Nuvel
