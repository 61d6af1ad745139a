#pragma once
// Colour stroke: a band of one colour along the contour of the layer's
// opacity, inside it (position 0), centred on it (1) or outside it (2).
// The result is composed over the layer by a StrokeCombiner, which blends
// the stroke at full opacity and then sets the layer's alpha under the
// stroke to the stroke's opacity: where the stroke covers, the layer's own
// pixels are replaced.
//
// Parameters (stored in this order): combiner (a StrokeCombiner), colour
// (black), size 10 (pixels, 1..200), spare 100 (kept, not used), smooth 0
// (pixels, 0..50, blur of the band), border 10 (percent of full opacity:
// the contour's threshold), position 1. At a reduced level size and smooth
// are scaled and clamped.

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class ColorStroke : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Color Stroke")
public:
    // Blends like its mode at opacity 1, then alpha := m op + (1 - m) alpha
    // under the mask m (the stroke's coverage), op being its opacity. A
    // destination without alpha or a call without mask gets the blend only.
    class StrokeCombiner : public LayerCombiner {
    public:
        StrokeCombiner() = default;
        explicit StrokeCombiner(const LayerCombiner& other) : LayerCombiner(other) {}
        StrokeCombiner(const StrokeCombiner& other) : LayerCombiner(other) {}
        // A stroke combiner again, so that a copy made before a change keeps
        // setting the alpha.
        Scriptable* Clone() const override { return new StrokeCombiner(*this); }
        void Apply(DataStorage::PixelPlane& destination, const Nuvel::Detail::tRegion<int>& region,
                   const DataStorage::PixelPlane& source, const IPoint& offset, const DataStorage::ChannelSet& channels,
                   const DataStorage::DataChannel* mask, bool maskAtOffset) const override;
        // The alpha rule on 0..1 values.
        static float StrokeAlpha(float mask, float alpha, float opacity)
        {
            return mask * opacity + (1.0f - mask) * alpha;
        }
    };

    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange color;
        int size = 10;
        int spare = 100;
        int smooth = 0;
        int border = 10;
        int position = 1;

        EffectParams();
        // A deep copy: the copy gets its own StrokeCombiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    ColorStroke();
    ColorStroke(const ColorStroke& other);
    void swap(ColorStroke& other);

    const EffectParams& Params() const { return params; }
    EffectParams& rwParams() { return params; }

    static void RescaleParameters(float scale, EffectParams& p);
    // r = trunc(s) + smooth + 1, s = size, or (size + 1) / 2 centred.
    static int Reach(const EffectParams& p);

    Scriptable* Clone() const override;
    ePriority Priority() const override { return eOver; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void RescaleParameters(float scale) override { RescaleParameters(scale, params); }
    void EvalLayerDirty(const Rect& clip, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& dirty) const override;
    void ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
               DataStorage::PixelPlane& out, Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.combiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() override { return params.combiner; }
    int GetLayerEffectType() const override { return tColorStroke; }

private:
    EffectParams params;
};

} // namespace Document
} // namespace Nuvel
