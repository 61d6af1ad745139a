#pragma once
// Colour overlay: paints the layer in one colour. The result plane is
// filled with the colour (its opacity in the alpha) over whole 64 x 64
// tiles around the area to render, so those tiles become uniform tiles.
//
// Parameters (stored in this order): combiner, colour (red). No pixel
// parameters: nothing to rescale, no reach beyond the pixel.

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class ColorOverlay : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Color Overlay")
public:
    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange color;

        EffectParams();
        // A deep copy: the copy gets its own combiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    ColorOverlay();
    ColorOverlay(const ColorOverlay& other);
    void swap(ColorOverlay& other);

    const EffectParams& Params() const { return params; }
    EffectParams& rwParams() { return params; }

    static void RescaleParameters(float, EffectParams&) {}

    Scriptable* Clone() const override;
    ePriority Priority() const override { return eOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void RescaleParameters(float) override {}
    void EvalLayerDirty(const Rect&, const DataStorage::ChannelSet&, DataStorage::ChannelsDirty&) const override {}
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
               DataStorage::PixelPlane& out, Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.combiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() override { return params.combiner; }
    int GetLayerEffectType() const override { return tColorOverlay; }

private:
    EffectParams params;
};

} // namespace Document
} // namespace Nuvel
