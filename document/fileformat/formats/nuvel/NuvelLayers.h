#pragma once
// The layer records of the layered document writer and the visitor that
// builds them from a document's layer tree.
//
// A record is a flat copy of what the writer needs of one layer; its
// pointer fields share the document's plane, mask, adjustment and effects
// (no pixels are copied), so the document may change meanwhile without
// changing what is written. The reader receives each layer header in the
// same shape.
//
// The visitor walks every group's children from last to first, so each
// group block lists its children in the reverse of the document's order;
// the reader inserts every child in front of the ones read before it and so
// rebuilds the document's order. Vector layers are not stored; artistic and
// text layers store their data, never their rendered pixels.

#include "document/ActiveLayers.h"
#include "document/Adjustment.h"
#include "document/ArtisticLayer.h"
#include "document/Layer.h"
#include "document/LayerEffect.h"
#include "document/LayerVisitor.h"
#include "document/TextLayer.h"

#include "base/Point.h"
#include "datastorage/ChannelSet.h"

#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct NuvelLayerStruct;

// Shared ownership of one layer record; a default-made handle holds a new
// record with the defaults.
class PNuvelLayerStruct {
public:
    PNuvelLayerStruct();
    NuvelLayerStruct* get() const { return m_p.get(); }
    NuvelLayerStruct* operator->() const { return m_p.get(); }
    NuvelLayerStruct& operator*() const { return *m_p; }

private:
    std::shared_ptr<NuvelLayerStruct> m_p;
};

struct NuvelLayerStruct {
    // The Blend If bytes of a layer without filter: this layer's range,
    // then the underlying layer's.
    static const unsigned char IdentityBlendIf[8];

    unsigned id = 0; // 0: the document's root group
    QString name;
    unsigned tag = 0; // TAGID of the layer's kind
    unsigned state = 1;
    unsigned locks = 0;
    IPoint offset;
    IPoint maskOffset;
    DataStorage::ChannelSet blendChannels;
    unsigned blendMode = 2;
    float opacity = 1.0f;
    unsigned char blendIf[8] = { 0, 0, 255, 255, 0, 0, 255, 255 };
    PlanePtr plane;
    shared_ptr<Adjustment> adjustment;
    // Adjustment layers as read: the stored kind code (adjustment type + 1,
    // 0 for none).
    unsigned adjustmentCode = 0;
    bool active = false;
    ChannelPtr mask;
    std::vector<PNuvelLayerStruct> children;
    std::vector<shared_ptr<LayerEffect>> effects;
    // The data of an artistic or a text layer (shared with the layer).
    ArtisticLayer::HolderPtr artisticData;
    TextLayer::HolderPtr textData;

    // Any Blend If byte differs from the identity.
    bool HasBlendIf() const;
};

class NuvelLayerVisitor : public LayerVisitor {
public:
    // The active layers are copied: the visitor may be made from a
    // temporary (a getter's return value) and outlive it.
    explicit NuvelLayerVisitor(const ActiveLayers& active);
    ~NuvelLayerVisitor() override;

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitAdjustLayer(const AdjustLayer* layer) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitTextLayer(const TextLayer* layer) override;

    // Fills the fields every kind has.
    void VisitLayer(PNuvelLayerStruct& record, const Layer* layer);

    // The record of the root group after the walk.
    const PNuvelLayerStruct& Root() const { return m_root; }

private:
    void append(const PNuvelLayerStruct& record);

    const ActiveLayers m_active;
    std::deque<std::vector<PNuvelLayerStruct>*> m_groups;
    PNuvelLayerStruct m_root;
};

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
