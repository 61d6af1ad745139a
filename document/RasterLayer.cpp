#include "document/RasterLayer.h"

#include "document/LayerVisitor.h"

#include "datastorage/ops/DataProcessing.h"
#include "datastorage/ops/OpFactories.h"

namespace Nuvel {
namespace Document {

RasterLayer::RasterLayer() { setObjectName(QStringLiteral("RasterLayer")); }

RasterLayer::RasterLayer(const RasterLayer& other) : Layer(other), m_plane(other.m_plane) {}

void RasterLayer::swap(RasterLayer& other)
{
    Layer::swap(other);
    std::swap(m_plane, other.m_plane);
}

void RasterLayer::DoOpacityBounds(const IRect* changed) const
{
    if (m_plane && m_plane->width() >= 1 && m_plane->height() >= 1)
        Layer::DoOpacityBounds(m_plane->channelReadOnly(DataStorage::chAlpha), changed);
    else
        Layer::DoOpacityBounds(nullptr, nullptr);
}

const PixelPlane& RasterLayer::RasterPlane() const { return m_plane ? *m_plane : EmptyPlane(); }

void RasterLayer::Accept(LayerVisitor* visitor) const { visitor->VisitRasterLayer(this); }

void RasterLayer::SetPlane(const PlanePtr& plane)
{
    SetDirtyOpacityBounds();
    m_plane = plane;
    if (m_plane && (m_plane->width() < 1 || m_plane->height() < 1))
        m_plane = PlanePtr();
}

PlanePtr& RasterLayer::rwPlane()
{
    SetDirtyOpacityBounds();
    return m_plane;
}

PixelPlane* RasterLayer::exclusiveRasterPlane() const
{
    // The pixels stay as they are, so the cached bounds stay valid.
    PlanePtr& plane = const_cast<PlanePtr&>(m_plane);
    if (!plane)
        return nullptr;
    plane.exclusiveData();
    return plane.data();
}

void RasterLayer::ApplyMask()
{
    if (!m_plane || !Mask() || !m_plane->hasChannel(DataStorage::chAlpha))
        return;
    m_plane.exclusiveData();
    DataChannel* alpha = m_plane.data()->channelReadWrite(DataStorage::chAlpha);
    if (!alpha)
        return;
    const DataChannel& mask = *Mask();
    SmartPtr<DataStorage::BaseDataProcessing> op =
        DataStorage::GetDataProcessing_mul(alpha->type(), alpha->type(), mask.type());
    if (op) {
        DataStorage::DataProcessingResult result;
        result.channel = alpha;
        result.region = Detail::tRegion<int>(IRect(0, 0, m_plane->width(), m_plane->height()));
        result.fillOutside = true;
        result.fillValue = 0;
        DataStorage::DataProcessingArgument a, b;
        a.channel = alpha;
        b.channel = &mask;
        b.offset = MaskOffset() - Offset();
        DataStorage::DataProcessing(*op, result, a, b, nullptr);
    }
    SetDirtyOpacityBounds();
}

} // namespace Document
} // namespace Nuvel
