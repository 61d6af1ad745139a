/*
 * Collects nodes into the caller's vector while the layer tree is walked, opening and closing
 * groups by swapping lists. Inside a group the caller's vector holds that group's children and the
 * group node holds the unfinished parent list, so the result is usable only once the walk has
 * ended. The group with id 0 gets no node, which puts its children at top level with parentId 0.
 */
#include "document/scene/BuildSceneGraph.h"

#include "document/AdjustLayer.h"
#include "document/ArtisticLayer.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/TextLayer.h"

namespace Nuvel {
namespace Document {
namespace Detail {

BuildSceneGraph::BuildSceneGraph(std::vector<SmartPtr<cBaseNodeSG>>& nodes)
    : LayerVisitor(false, false), target(&nodes)
{
}

BuildSceneGraph::~BuildSceneGraph() = default;

void BuildSceneGraph::append(cBaseNodeSG* node, int kind, const Layer* layer)
{
    node->kind = kind;
    node->parentId = currentGroup ? currentGroup->layerId : 0;
    node->layerId = layer->Id();
    node->initLayer = layer;
    node->layer = layer;
    target->push_back(SmartPtr<cBaseNodeSG>(node));
}

void BuildSceneGraph::EnterLayerGroup(const LayerGroup* group)
{
    if (group->Id() == 0)
        return;
    groupStack.push_back(currentGroup);
    cGroupLayerSG* node = new cGroupLayerSG;
    append(node, nkGroup, group);
    currentGroup = node;
    target->swap(node->children);
}

void BuildSceneGraph::ExitLayerGroup(const LayerGroup* group)
{
    if (group->Id() == 0 || !currentGroup || currentGroup->layerId != group->Id())
        return;
    cGroupLayerSG* node = static_cast<cGroupLayerSG*>(currentGroup.get());
    target->swap(node->children);
    const bool empty = node->children.empty();
    currentGroup = groupStack.back();
    groupStack.pop_back();
    // The group's node is last in the restored list, as nothing was added there since it was
    // entered. Inner groups close first, so a group holding only empty groups goes too.
    if (empty)
        target->pop_back();
}

void BuildSceneGraph::VisitAdjustLayer(const AdjustLayer* layer)
{
    append(new cAdjustLayerSG, nkAdjust, layer);
}

void BuildSceneGraph::VisitRasterLayer(const RasterLayer* layer)
{
    append(new cRasterLayerSG, nkRaster, layer);
}

void BuildSceneGraph::VisitArtisticLayer(const ArtisticLayer* layer)
{
    append(new cArtisticLayerSG, nkArtistic, layer);
}

void BuildSceneGraph::VisitTextLayer(const TextLayer* layer)
{
    append(new cTextLayerSG, nkText, layer);
}

} // namespace Detail
} // namespace Document
} // namespace Nuvel
