#pragma once
// The pixel layer: one pixel plane shared copy-on-write between states (and
// tile by tile below that); its alpha channel gives its opacity bounds.

#include "document/Layer.h"
#include "document/ModelMembers.h"

namespace Nuvel {
namespace Document {

class RasterLayer : public Layer {
    Q_OBJECT
public:
    RasterLayer();
    RasterLayer(const RasterLayer& other);
    Scriptable* Clone() const override { return new RasterLayer(*this); }
    void swap(RasterLayer& other);

    eLayerType LayerType() const override { return ltRaster; }
    eLayerCaps LayerCaps() const override { return eLayerCaps(0xB); }
    void Translate(const IPoint& delta, const ISize& documentSize, XFormStrategy strategy) override;
    void Transform(const Layer* source, const sDocXForm& xform, const ISize& documentSize,
                   XFormStrategy strategy, DataStorage::ProgressData* progress) override;
    void DoOpacityBounds(const IRect* changed) const override;
    const PixelPlane& RasterPlane() const override;
    void ApplyMask() override;
    void Accept(LayerVisitor* visitor) const override;
    void InitValidation(const DocumentData* document) const override;

    const PlanePtr& Plane() const { return m_plane; }
    // A plane smaller than 1 x 1 leaves the layer without plane.
    void SetPlane(const PlanePtr& plane);
    // Marks the bounds stale; the caller makes the plane exclusive first.
    PlanePtr& rwPlane();

protected:
    PixelPlane* exclusiveRasterPlane() const override;

private:
#define CORVANTA_RASTER_LAYER_MEMBERS(X) X(PlanePtr, m_plane, )
    CORVANTA_RASTER_LAYER_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel
