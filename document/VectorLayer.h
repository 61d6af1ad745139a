#pragma once
// A placeholder layer kind without content of its own: an empty raster and
// empty bounds; never moved or transformed.

#include "document/Layer.h"

namespace Nuvel {
namespace Document {

class VectorLayer : public Layer {
    Q_OBJECT
public:
    VectorLayer();
    VectorLayer(const VectorLayer& other) = default;
    Scriptable* Clone() const override { return new VectorLayer(*this); }
    void swap(VectorLayer& other) { Layer::swap(other); }

    eLayerType LayerType() const override { return ltVector; }
    eLayerCaps LayerCaps() const override { return eLayerCaps(0x6); }
    void DoOpacityBounds(const IRect* changed) const override;
    const PixelPlane& RasterPlane() const override;
    void Accept(LayerVisitor* visitor) const override;
};

} // namespace Document
} // namespace Nuvel
