#pragma once
// Satin: a mask from two copies of the layer's shape, moved in opposite
// directions along an angle and blurred: full where the copies agree and
// dropping where they differ, or with invert the difference itself. Works
// in the alpha's own sample type; nothing outside the rendered area is
// cleared.
//
// Parameters (stored in this order): combiner, colour (black), distance 10
// (pixels, half the distance between the copies, 0..300), angle 45
// (degrees, 0..180), size 10 (pixels, 0..300; blur deviation size / 3),
// invert false. At a reduced level distance and size are scaled and
// clamped to 0..300.

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class Satin : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Satin")
public:
    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange color;
        int distance = 10;
        int angle = 45;
        int size = 10;
        bool invert = false;

        EffectParams();
        // A deep copy: the copy gets its own combiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    Satin();
    Satin(const Satin& other);
    void swap(Satin& other);

    const EffectParams& Params() const { return params; }
    EffectParams& rwParams() { return params; }

    // The offset of the parameters: (distance cos a, distance sin a), truncated.
    static IPoint Offset(const EffectParams& p);
    static void RescaleParameters(float scale, EffectParams& p);
    // The mask rule on two blurred samples: |a - b| with invert, else full
    // scale minus it (integers: larger minus smaller).
    template <class T>
    static T Combine(T a, T b, bool invert);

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
    int GetLayerEffectType() const override { return tSatin; }

private:
    EffectParams params;
};

} // namespace Document
} // namespace Nuvel
