#pragma once
// Emboss, bevel and scarf: a lit relief along the contour of the layer's
// opacity, painted in a highlight and a shadow colour. One renderer with a
// position field: 0 the slope inside the contour (Bevel), 1 centred on it
// (Emboss), 2 outside it (Scarf). Composed on top of the layer.
//
// Rendering: the distance to the contour (EdgeDistance.h) in windows of at
// most 1024 x 1024 pixels plus margins, smoothed derivatives of the signed
// distance, a lighting formula giving highlight and shadow strengths in the
// alpha's own sample type, a blur of both (GaussianBlur.h) and a colouring
// step: where the highlight wins, the highlight colour with alpha
// (Hs - Ss) * hlOpacity / 100, elsewhere the shadow colour with alpha
// (Ss - Hs) * shOpacity / 100.
//
// Parameters (stored in this order): combiner, hlColor (white), shColor
// (black), hlOpacity 100, shOpacity 100 (percent), size 20 (pixels, 1..200),
// smooth 5 (pixels, 0..50), angle 45, altitude 50 (degrees), depth 50
// (1..150, steeper when larger), border 10 (percent of full opacity: the
// contour's threshold), position, spare 15 (kept, not used). At a reduced
// level size and smooth are scaled and clamped.

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class BaseEmboss : public LayerEffect {
    Q_OBJECT
public:
    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange hlColor;
        DataStorage::ColorExchange shColor;
        int hlOpacity = 100;
        int shOpacity = 100;
        int size = 20;
        int smooth = 5;
        int angle = 45;
        int altitude = 50;
        int depth = 50;
        int border = 10;
        int position = 1;
        int spare = 15;

        EffectParams();
        // A deep copy: the copy gets its own combiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    BaseEmboss();
    BaseEmboss(const BaseEmboss& other);
    void swap(BaseEmboss& other);

    const EffectParams& Params() const { return params; }
    EffectParams& rwParams() { return params; }

    static void RescaleParameters(float scale, EffectParams& p);
    // r = size + smooth + 2 sc + 1, sc = clamp(smooth, 2, 15): how far the
    // result reaches from a changed pixel.
    static int Reach(const EffectParams& p);

    ePriority Priority() const override { return eTop; }
    bool IsEqualParameters(const LayerEffect* other) const override;
    void RescaleParameters(float scale) override { RescaleParameters(scale, params); }
    void EvalLayerDirty(const Rect& clip, const DataStorage::ChannelSet& channels,
                        DataStorage::ChannelsDirty& dirty) const override;
    void ExpandSourceBounds(const Rect& levelRect, const Rect& requested, float scale, Rect& needed) const override;
    void Apply(const DataStorage::ChannelsDirty& dirty, const DataStorage::DataChannel& alpha, float scale,
               DataStorage::PixelPlane& out, Rect& bounds, const Cancel& cancel, BufferMgr& buffers) const override;
    shared_ptr<LayerCombiner> ResultCombiner() const override { return params.combiner; }
    shared_ptr<LayerCombiner>& rwResultCombiner() override { return params.combiner; }

protected:
    EffectParams params;
};

class Emboss : public BaseEmboss {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Emboss")
public:
    Emboss() = default;
    Emboss(const Emboss& other) = default;
    Scriptable* Clone() const override;
    int GetLayerEffectType() const override { return tEmboss; }
};

class Bevel : public BaseEmboss {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Bevel")
public:
    // The slope inside the contour (position 0).
    Bevel();
    Bevel(const Bevel& other) = default;
    Scriptable* Clone() const override;
    int GetLayerEffectType() const override { return tBevel; }
};

class Scarf : public BaseEmboss {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Scarf")
public:
    // The slope outside the contour (position 2).
    Scarf();
    Scarf(const Scarf& other) = default;
    Scriptable* Clone() const override;
    int GetLayerEffectType() const override { return tScarf; }
};

namespace EmbossDetail {
// The smoothed derivatives of the float field src over area (row by row,
// area's width): outX the x-derivative of the field smoothed along x, outY
// the y-derivative of the field smoothed along y, over region (image
// coordinates). n sets the smoothing (sigma n / 3). Returns the tap count.
int MakeGradXY(int n, const Nuvel::Detail::RectT<int>& area, const float* src, float* outX, float* outY,
               const Nuvel::Detail::tRegion<int>& region, LayerEffect::BufferMgr& buffers);
} // namespace EmbossDetail

} // namespace Document
} // namespace Nuvel
