/*
 * Answers for a layer without pixels, with zero bounds and an empty plane.
 */
#include "document/VectorLayer.h"

#include "document/LayerVisitor.h"

namespace Nuvel {
namespace Document {

VectorLayer::VectorLayer() { setObjectName(QStringLiteral("VectorLayer")); }

void VectorLayer::DoOpacityBounds(const IRect*) const { SetOpacityBounds(IRect(0, 0, 0, 0), true); }

const PixelPlane& VectorLayer::RasterPlane() const
{
    // Static because the caller gets a reference, which must outlive this call.
    static const PixelPlane empty;
    return empty;
}

void VectorLayer::Accept(LayerVisitor* visitor) const { visitor->VisitVectorLayer(this); }

} // namespace Document
} // namespace Nuvel
