#pragma once
// A layer without pixels whose adjustment the compositing applies to the
// image formed by the layers beneath it.

#include "document/Adjustment.h"
#include "document/Layer.h"
#include "document/ModelMembers.h"

namespace Nuvel {
namespace Document {

class AdjustLayer : public Layer {
    Q_OBJECT
public:
    AdjustLayer();
    AdjustLayer(const AdjustLayer& other);
    Scriptable* Clone() const override { return new AdjustLayer(*this); }
    // Exchanges the layer parts; each adjustment stays where it was.
    void swap(AdjustLayer& other) { Layer::swap(other); }

    QObject* MakePropertyUI(const void* context) const override;
    eLayerType LayerType() const override { return ltAdjust; }
    eLayerCaps LayerCaps() const override { return lcNone; }
    void Translate(const IPoint&, const ISize&, XFormStrategy) override {}
    void DoOpacityBounds(const IRect* changed) const override;
    void Accept(LayerVisitor* visitor) const override;

    const shared_ptr<Adjustment>& GetAdjustment() const { return m_adjustment; }
    void SetAdjustment(const shared_ptr<Adjustment>& adjustment) { m_adjustment = adjustment; }
    shared_ptr<Adjustment>& rwAdjustment() { return m_adjustment; }

private:
#define CORVANTA_ADJUST_LAYER_MEMBERS(X) X(shared_ptr<Adjustment>, m_adjustment, )
    CORVANTA_ADJUST_LAYER_MEMBERS(CORVANTA_DECLARE_MEMBER)
};

} // namespace Document
} // namespace Nuvel
