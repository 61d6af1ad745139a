#pragma once
// The layer visitor that turns a document's layer tree into the scene
// graph's tree of nodes: one node per raster, artistic, text or adjustment layer and one
// group node per group with at least one node below it. Children are walked
// from the last to the first, so every node list starts with the bottom-most
// layer. The visitor gives the nodes no caches.
#include "document/LayerVisitor.h"
#include "document/scene/SceneNodes.h"

#include <vector>

namespace Nuvel {
namespace Document {
namespace Detail {

class BuildSceneGraph : public LayerVisitor {
public:
    // nodes: an empty vector that receives the top-level nodes.
    explicit BuildSceneGraph(std::vector<SmartPtr<cBaseNodeSG>>& nodes);
    ~BuildSceneGraph() override;

    void EnterLayerGroup(const LayerGroup* group) override;
    void ExitLayerGroup(const LayerGroup* group) override;
    void VisitAdjustLayer(const AdjustLayer* layer) override;
    void VisitRasterLayer(const RasterLayer* layer) override;
    void VisitArtisticLayer(const ArtisticLayer* layer) override;
    void VisitTextLayer(const TextLayer* layer) override;
    // Vector layers get no node.
    void VisitVectorLayer(const VectorLayer*) override {}

private:
    void append(cBaseNodeSG* node, int kind, const Layer* layer);

    std::vector<SmartPtr<cBaseNodeSG>>* target;
    SmartPtr<cBaseNodeSG> currentGroup;
    std::vector<SmartPtr<cBaseNodeSG>> groupStack;
};

} // namespace Detail
} // namespace Document
} // namespace Nuvel
