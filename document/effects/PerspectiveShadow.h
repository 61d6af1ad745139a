#pragma once
// Perspective shadow: the layer's content taken as an upright object
// standing on its lowest opaque row, cast onto the ground as a slanted
// shadow: projected from that foot line, foreshortened, sheared sideways,
// blurred more with distance from the foot (a recursive Gaussian with a
// per-row deviation) and faded toward its tip. Always renders the whole
// level.
//
// Parameters (stored in this order): combiner, colour (black), damp 50
// (percent of opacity lost at the tip), angle 135 (degrees), altitude 45
// (degrees, 1..89), spread 0 (kept, not used), smooth 10 (pixels, 0..100).
// At a reduced level smooth is scaled.
//
// Degenerate input renders no shadow (alpha 0 with the colour): content one
// row high, a level of one row, an angle whose projection is vertical
// (90, 270) or an altitude that makes it infinite (0, 90 and beyond).

#include "document/LayerEffect.h"

#include "colorstorage/ColorExchange.h"

namespace Nuvel {
namespace Document {

class PerspectiveShadow : public LayerEffect {
    Q_OBJECT
    Q_CLASSINFO("EffectName", "Perspective Shadow")
public:
    struct EffectParams {
        shared_ptr<LayerCombiner> combiner;
        DataStorage::ColorExchange color;
        int damp = 50;
        int angle = 135;
        int altitude = 45;
        int spread = 0;
        int smooth = 10;

        EffectParams();
        // A deep copy: the copy gets its own combiner.
        EffectParams(const EffectParams& other);
        EffectParams& operator=(const EffectParams& other);
        void swap(EffectParams& other);
    };

    PerspectiveShadow();
    PerspectiveShadow(const PerspectiveShadow& other);
    void swap(PerspectiveShadow& other);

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
    int GetLayerEffectType() const override { return tPerspectiveShadow; }

private:
    EffectParams params;
};

// The coefficients of the recursive Gaussian (Young and van Vliet) for a
// deviation; a negative deviation counts as 0 (no blur).
struct YvvCoefficients {
    float q, b0, c1, c2, c3, S, B;
    explicit YvvCoefficients(float sigma);
};

// The recursive Gaussian along the rows of a w x h float image with a
// deviation running linearly from sigmaTop (row 0) to sigmaBottom (row
// h - 1), then along the columns with sigmaV. src and dst may be the same;
// work1 holds w * h floats, work2 max(w, h). A line shorter than 3 samples
// is not filtered along it. clamp limits the results to 0..1.
void Bluring_fast_anisotropic(int w, int h, const float* src, float* dst, float sigmaV, float sigmaTop,
                              float sigmaBottom, float* work1, float* work2, bool clamp);

} // namespace Document
} // namespace Nuvel
