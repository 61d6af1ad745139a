#pragma once
// What a layer keeps of the compositing: its blend mode and opacity
// (LayerCombiner, shared between layers and states) and its "Blend If"
// ranges (LayerCombinerFilter, copy on write). The compositing code builds
// the blending on these; the layer only stores them.

#include "document/Scriptable.h"

#include "base/RefCounted.h"

namespace Nuvel {
namespace Document {

class LayerCombiner : public Scriptable {
    Q_OBJECT
public:
    LayerCombiner() { setObjectName(QStringLiteral("LayerCombiner")); }
    LayerCombiner(int blendMode, double opacity) : LayerCombiner()
    {
        m_blendMode = blendMode;
        m_opacity = opacity;
    }
    LayerCombiner(const LayerCombiner& other) = default;
    Scriptable* Clone() const override { return new LayerCombiner(*this); }

    int BlendMode() const { return m_blendMode; }
    void SetBlendMode(int mode) { m_blendMode = mode; }
    // 0 (transparent) to 1 (opaque).
    double Opacity() const { return m_opacity; }
    void SetOpacity(double opacity) { m_opacity = opacity; }

private:
    int m_blendMode = 0; // normal
    double m_opacity = 1.0;
};

// The "Blend If" ranges: for each blend channel, the range of this layer's
// and of the underlying samples that take part in blending.
class LayerCombinerFilter : public RefCounted<> {
public:
    struct Range {
        int channel = 0;
        double thisLow = 0, thisHigh = 1;
        double underlyingLow = 0, underlyingHigh = 1;
    };
    std::vector<Range> ranges;
};

} // namespace Document
} // namespace Nuvel
