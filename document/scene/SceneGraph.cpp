/*
 * Keeps a tree of scene nodes in step with a document and decides how much of the cached composite
 * survives a change. BuildTree creates or re-points nodes, then InitCaches sizes the result
 * pyramid and hands old caches on. Invalidation marks nodes or the selection dirty and queues
 * Validate, which SG_DataPyramid and its siblings also call on access. state orders this: 0 after
 * Clear, 1 for a tree without nodes, 2 with nodes, 3 once caches are set up, and 4 falls back to 3
 * when work is due. Code that alters the node lists first stops or waits for the job context.
 */
#include "document/scene/SceneGraph.h"

#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/scene/BuildSceneGraph.h"
#include "datastorage/Transfer.h"

#include <QtGlobal>

#include <cmath>

namespace Nuvel {
namespace Document {
namespace Detail {

using namespace DataStorage;


cSceneGraph::cSceneGraph() : QObject(nullptr)
{
    // Queued, so Validate runs from the event loop after the caller has finished its changes, not
    // inside the call that asked for it.
    connect(this, &cSceneGraph::DeferredValidate, this, [this]() { Validate(); }, Qt::QueuedConnection);
    InitJobContext(this, SLOT(SignalFromWorkThread(int, const void*)), false, QThread::NormalPriority);
}

cSceneGraph::~cSceneGraph()
{
    // Connections go first so that the object's own signals no longer reach it, and the job
    // context is stopped before the nodes are released.
    disconnect(this, nullptr, this, nullptr);
    StopJobContext();
    thumbnailRequests.clear();
    nodes.clear();
}

// ---- shape of the composite

ChannelSet cSceneGraph::compositeChannels() const
{
    return result.levels.empty() ? ChannelSet() : result.levels[0].plane.channelSet(cfColor | cfAlpha);
}

ISize cSceneGraph::compositeSize() const
{
    return result.levels.empty() ? ISize(0, 0) : result.levels[0].plane.size();
}

PixelFormat cSceneGraph::compositeFormat() const
{
    return result.pixelFormat(cfColor | cfAlpha);
}

// ---- tree

namespace {

// The node kind a layer gets; nkNone for layers without a node.
int nodeKindOf(const Layer* layer)
{
    if (!layer)
        return nkNone;
    switch (layer->LayerType()) {
    case ltGroup: return nkGroup;
    case ltAdjust: return nkAdjust;
    case ltRaster: return nkRaster;
    case ltArtistic: return nkArtistic;
    case ltText: return nkText;
    default: return nkNone;
    }
}

// No node's layer in doc has another kind than the node (layers doc lacks
// are left to re-pointing, as before).
bool kindsAgree(const std::vector<SmartPtr<cBaseNodeSG>>& list, const DocumentData& doc)
{
    for (const SmartPtr<cBaseNodeSG>& n : list) {
        const Layer* l = doc.GetLayer(n->layerId).get();
        if (l && nodeKindOf(l) != n->kind)
            return false;
        if (n->kind == nkGroup && !kindsAgree(static_cast<const cGroupLayerSG*>(n.get())->children, doc))
            return false;
    }
    return true;
}

} // namespace

// Brings the tree in line with doc and returns flags for what changed. An unchanged root with
// matching size, format and profile takes a short path that looks only at selection and active
// layer; otherwise nodes are rebuilt, re-pointed or kept according to mode, and the caches follow.
int cSceneGraph::BuildTree(const shared_ptr<DocumentData>& doc, unsigned selectionId, const ActiveLayers& active,
    int mode)
{
    if (!doc || !doc->Root())
        return 0;
    // bmResetRoot is a flag on top of the mode: it defeats the short path and is removed so the
    // comparisons below see the plain mode.
    if (mode & bmResetRoot) {
        rootTag = nullptr;
        mode &= ~bmResetRoot;
    }
    if (mode != bmBuild && state < 2)
        mode = bmBuild;
    const unsigned newActive = active.layers.size() == 1 ? active.layers[0] : 0;
    const Selection* newSelection = doc->GetSelection(selectionId, false).get();
    const Selection* previous = activeSelection;
    int r = 0;
    // The root's address stands for the layer tree, so size, channels, channel type and profile
    // are compared separately: the existing pyramid must fit them.
    if (rootTag == doc->Root().get() && state > 2 && !result.levels.empty() &&
        result.levels[0].plane.size() == doc->Size() &&
        result.levels[0].plane.colorChannelType() == doc->ChannelType() &&
        compositeChannels() == doc->ChannelSet().filter(cfColor | cfAlpha) && result.profile() == doc->Profile()) {
        if (activeSelection.data() == newSelection) {
            r = 0;
        } else if (drawMode == dmSelection) {
            r = SetActiveSelection(newSelection);
        } else {
            activeSelectionId = selectionId;
            activeSelection = newSelection;
            r = InitSelection(doc->Size(), previous);
            if (state > 2)
                emitDeferredValidate();
        }
        if (drawMode == dmLayerChannel && activeLayerId != newActive)
            return r | SetActiveLayer(doc->GetLayer(newActive).get(), 0);
        return r;
    }
    rootTag = doc->Root().get();
    activeLayerId = newActive;
    activeLayer = doc->GetLayer(newActive).get();
    activeSelectionId = selectionId;
    activeSelection = newSelection;
    r = InitSelection(doc->Size(), previous);
    if (!selectionDirty.isEmpty() && state == 4)
        state = 3;
    // Declared out here because InitCaches, at the end, still takes caches from the replaced
    // nodes.
    std::vector<SmartPtr<cBaseNodeSG>> old;
    bool haveOld = false;
    if (mode == bmRepoint && !kindsAgree(nodes, *doc))
        mode = bmBuild; // a layer changed kind: its node is replaced, not re-pointed
    if (mode == bmRepoint) {
        SetEnableJobContext(false);
        for (SmartPtr<cBaseNodeSG>& n : nodes)
            n->ReinitLayerPtrs(doc.get());
    } else if (mode == bmBuild) {
        std::vector<SmartPtr<cBaseNodeSG>> fresh;
        fresh.reserve(nodes.size());
        {
            BuildSceneGraph visitor(fresh);
            doc->Root()->Accept(&visitor);
        }
        SetEnableJobContext(false);
        // With no nodes the pyramid is left alone; state 1 makes the next call build afresh.
        if (fresh.empty()) {
            nodes.clear();
            state = 1;
            return r;
        }
        old.swap(nodes);
        nodes.swap(fresh);
        haveOld = true;
        if (state < 3)
            state = 2;
        else if (state == 4)
            state = 3;
    }
    const PixelFormat format(doc->ChannelSet().filter(cfColor | cfAlpha), doc->ChannelType());
    // Passing nodes itself tells InitCaches that the tree was kept and that each node is its own
    // predecessor.
    r |= InitCaches(format, doc->Size(), doc->Profile(), haveOld ? &old : &nodes);
    return r;
}

// Fits the caches to the given format and size. A pyramid that already fits is kept, and is marked
// invalid as a whole only when the top-level order changed or there was nothing to carry over;
// otherwise the pyramid and the node caches start anew.
int cSceneGraph::InitCaches(const PixelFormat& format, const ISize& size, const ProfilePtr& profile,
    std::vector<SmartPtr<cBaseNodeSG>>* oldNodes)
{
    if (state < 2)
        return 0;
    SetEnableJobContext(false);
    // Taken before result may be replaced below: the working channels survive when the channel set
    // is unchanged, and otherwise reset to the full new set.
    const ChannelSet work = format.channels() == compositeChannels() ? workingChannels : format.channels();
    if (!result.levels.empty() && result.levels[0].plane.size() == size && result.pixelFormat(cfColor | cfAlpha) == format) {
        if (result.profile() != profile)
            result.setProfile(profile);
        state = 3;
        bool whole = false;
        if (!oldNodes || oldNodes->empty()) {
            for (SmartPtr<cBaseNodeSG>& n : nodes)
                n->InitCache(format, size, profile, nullptr, 0);
            whole = true;
        } else if (oldNodes == &nodes) {
            for (SmartPtr<cBaseNodeSG>& n : nodes)
                n->InitCache(format, size, profile, n.get(), 0);
        } else if (nodes.empty()) {
            whole = true;
        } else {
            // Top-level nodes are paired by layer id. From [1, 2, 3] to [1, 9, 2, 3], layer 2 goes
            // from index 1 to 2, so shift is 1 and the composite is invalid; swapping two
            // neighbours gives 1 and -1. Replacing a layer in place moves nothing, and its node
            // starts without a match.
            bool moved = nodes.size() != oldNodes->size();
            for (size_t i = 0; i < nodes.size(); ++i) {
                cBaseNodeSG* match = nullptr;
                int shift = 0;
                for (size_t j = 0; j < oldNodes->size(); ++j) {
                    if ((*oldNodes)[j]->layerId == nodes[i]->layerId) {
                        // Another kind means another node class, whose cache cannot be handed
                        // over; ids are taken as unique, so the search ends either way.
                        if ((*oldNodes)[j]->kind == nodes[i]->kind) {
                            match = (*oldNodes)[j].get();
                            shift = int(i) - int(j);
                        }
                        break;
                    }
                }
                nodes[i]->InitCache(format, size, profile, match, shift);
                if (shift != 0)
                    moved = true;
            }
            whole = moved;
        }
        if (resultBounds.size() != result.levels.size())
            resultBounds.assign(result.levels.size(), IRect());
        if (whole)
            result.InvalidateData(IRect(size), compositeChannels());
    } else {
        result = PyramidPP(format, size, profile, SceneMinLevelSize);
        resultBounds.assign(result.levels.size(), IRect());
        state = 3;
        for (SmartPtr<cBaseNodeSG>& n : nodes)
            n->InitCache(format, size, profile, nullptr, 0);
    }
    const int f = !work.isEmpty() && internalSetWorkingChannels(work) ? scWorkingChannels : 0;
    emitDeferredValidate();
    return f;
}

void cSceneGraph::Clear()
{
    SetEnableJobContext(false);
    state = 0;
    rootTag = nullptr;
    nodes.clear();
}

cBaseNodeSG* cSceneGraph::LayerNode(unsigned id) const
{
    for (const SmartPtr<cBaseNodeSG>& n : nodes)
        if (cBaseNodeSG* found = n->LayerNode(id))
            return found;
    return nullptr;
}

// list is both input and output: on success it points to the vector that directly holds the node,
// so callers can insert or erase at index. With nodes [10, 5 [11, 12]], looking for 12 gives group
// 5's children and index 1. On failure list and index are unchanged.
bool cSceneGraph::FindLayerNode(unsigned id, std::vector<SmartPtr<cBaseNodeSG>>*& list, int& index)
{
    std::vector<SmartPtr<cBaseNodeSG>>& v = *list;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i]->layerId == id) {
            index = int(i);
            return true;
        }
        if (v[i]->kind == nkGroup) {
            std::vector<SmartPtr<cBaseNodeSG>>* inner = &static_cast<cGroupLayerSG*>(v[i].get())->children;
            if (FindLayerNode(id, inner, index)) {
                list = inner;
                return true;
            }
        }
    }
    return false;
}

void cSceneGraph::UpdateInitLayerPtr()
{
    for (SmartPtr<cBaseNodeSG>& n : nodes)
        n->UpdateInitLayerPtr();
}

void cSceneGraph::UpdateLayersPtr(unsigned id, const Layer* layer, bool changed, const shared_ptr<DocumentData>& doc,
    int thumbFlags)
{
    if (state < 2)
        return;
    if (changed && doc) {
        std::vector<const LayerGroup*> groups;
        doc->GetParentsToLayer(id, groups, true);
        std::vector<std::pair<const Layer*, unsigned>> walk;
        walk.emplace_back(layer, id);
        for (const LayerGroup* g : groups)
            walk.emplace_back(g, g->Id());
        for (const auto& item : walk) {
            if (item.second == activeLayerId)
                activeLayer = item.first;
            std::vector<SmartPtr<cBaseNodeSG>>* list = &nodes;
            int index = 0;
            if (!FindLayerNode(item.second, list, index))
                continue;
            cBaseNodeSG* node = (*list)[size_t(index)].get();
            // A node that already has its layer ends the walk; the parents after it are taken to
            // be current.
            if (node->layer.data() == item.first)
                break;
            node->layer = item.first;
        }
        // Adopting the new root lets the next BuildTree take its short path; a cleared tag forces
        // the full one. A tag that was already cleared stays so.
        rootTag = rootTag && thumbFlags > 0 ? doc->Root().get() : nullptr;
    } else if (!changed && thumbFlags <= 0) {
        rootTag = nullptr;
    }
    GenLayersThumbnail(id, thumbFlags);
}

void cSceneGraph::UpdateSelectionPtr(unsigned id, const Selection* selection, bool changed,
    const shared_ptr<DocumentData>&, int thumbFlags)
{
    if (changed && id == activeSelectionId) {
        activeSelection = selection;
        if (thumbFlags == 0 && generateThumbnail)
            AddThumbnailInfo(ttSelection, id);
    }
}

// ---- invalidation

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels, const Region& region)
{
    // Below state 3 the nodes have no caches to invalidate, and setting those up queues a
    // validation anyway.
    if (state < 3 || channels.isEmpty() || region.isEmpty())
        return;
    if (cBaseNodeSG* n = LayerNode(id)) {
        n->Invalidate(channels, region);
        emitDeferredValidate();
    }
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels, const IRect& rect)
{
    if (state < 3 || channels.isEmpty() || rect.isEmpty())
        return;
    if (cBaseNodeSG* n = LayerNode(id)) {
        n->Invalidate(channels, rect);
        emitDeferredValidate();
    }
}

void cSceneGraph::InvalidateLayer(unsigned id, const ChannelSet& channels)
{
    if (state < 3 || channels.isEmpty())
        return;
    if (cBaseNodeSG* n = LayerNode(id)) {
        n->Invalidate(channels, n->NodeRect());
        emitDeferredValidate();
    }
}

void cSceneGraph::InvalidateLayerEffects(unsigned id, int effectIndex, const ChannelSet& channels)
{
    if (state < 3 || channels.isEmpty())
        return;
    if (cBaseNodeSG* n = LayerNode(id)) {
        n->Invalidate(channels, effectIndex);
        emitDeferredValidate();
    }
}

void cSceneGraph::InvalidateSelection(unsigned id, const Region& region)
{
    if (id != activeSelectionId || state < 3 || region.isEmpty())
        return;
    selectionDirty.Include(region);
    emitDeferredValidate();
}

void cSceneGraph::InvalidateSelection(unsigned id, const IRect& rect)
{
    if (id != activeSelectionId || state < 3 || rect.isEmpty())
        return;
    selectionDirty.Include(rect);
    emitDeferredValidate();
}

void cSceneGraph::InvalidateSelection(unsigned id)
{
    if (id != activeSelectionId || state < 3)
        return;
    selectionDirty = Region(selectionPyramid.levels.empty() ? IRect() : IRect(selectionPyramid.levels[0].size));
    emitDeferredValidate();
}

// ---- temporary layers

void cSceneGraph::insertVirtualNode(unsigned id, cBaseNodeSG* node, bool replace)
{
    std::vector<SmartPtr<cBaseNodeSG>>* list = &nodes;
    int index = 0;
    // Takes ownership before the lookup, so the node is freed when id is not found.
    SmartPtr<cBaseNodeSG> keep(node);
    if (!FindLayerNode(id, list, index))
        return;
    // Read while the old node is still in the list; with replace, the assignment below may free
    // it.
    node->parentId = (*list)[size_t(index)]->parentId;
    WaitEndProcessing();
    // Lists run from bottom to top, so index + 1 places the node directly above its layer. The
    // wait comes before this because inserting may reallocate the vector.
    if (replace)
        (*list)[size_t(index)] = keep;
    else
        list->insert(list->begin() + index + 1, keep);
    node->InitCache(compositeFormat(), compositeSize(), result.profile(), nullptr, 0);
}

// Shows virtualLayer directly above layer id until ClearVirtualLayer takes it out; if id is the
// active layer, it hands that role to the virtual one.
void cSceneGraph::PlaceVirtualLayer(unsigned id, const RasterLayer* virtualLayer)
{
    if (!virtualLayer)
        return;
    std::vector<SmartPtr<cBaseNodeSG>>* list = &nodes;
    int index = 0;
    if (!FindLayerNode(id, list, index))
        return;
    cRasterLayerSG* node = new cRasterLayerSG;
    node->kind = nkRaster;
    node->layerId = virtualLayer->Id();
    node->initLayer = virtualLayer;
    node->layer = virtualLayer;
    insertVirtualNode(id, node, false);
    if (id == activeLayerId) {
        activeLayerId = virtualLayer->Id();
        activeLayer = virtualLayer;
    }
    emitDeferredValidate();
}

// Relies on the virtual node following the one it was placed for: the entry before it gets the
// active role back and is invalidated. At index 0 there is no such entry, so nothing is done.
void cSceneGraph::ClearVirtualLayer(const RasterLayer* virtualLayer)
{
    if (!virtualLayer)
        return;
    std::vector<SmartPtr<cBaseNodeSG>>* list = &nodes;
    int index = 0;
    if (!FindLayerNode(virtualLayer->Id(), list, index) || index == 0)
        return;
    cBaseNodeSG* before = (*list)[size_t(index - 1)].get();
    const unsigned standsFor = before->layerId;
    if (activeLayer.data() == virtualLayer || activeLayerId == virtualLayer->Id()) {
        activeLayerId = before->layerId;
        activeLayer = before->layer.data();
    }
    WaitEndProcessing();
    list->erase(list->begin() + index);
    InvalidateLayer(standsFor, compositeChannels());
}

// Swaps a node for a raster node without touching the document. activeLayerId takes the given id,
// even where the new node carries a different id from the raster layer.
int cSceneGraph::ChangeNodeLayerToRasterLayer(unsigned id, const RasterLayer* rasterLayer)
{
    std::vector<SmartPtr<cBaseNodeSG>>* list = &nodes;
    int index = 0;
    if (!rasterLayer || !FindLayerNode(id, list, index))
        return 0;
    activeLayerId = id;
    if (id != 0)
        activeLayer = rasterLayer;
    cRasterLayerSG* node = new cRasterLayerSG;
    node->kind = nkRaster;
    node->layerId = rasterLayer->Id();
    node->initLayer = rasterLayer;
    node->layer = rasterLayer;
    insertVirtualNode(id, node, true);
    // The tree no longer mirrors the layer tree it was built from: the next
    // BuildTree must not take the shortcut for that root (undo hands the
    // same root back) but rebuild, so the layer's own kind gets its node.
    rootTag = nullptr;
    const bool changed = internalSetWorkingChannels(workingChannels);
    emitDeferredValidate();
    return changed ? scWorkingChannels : 0;
}

void cSceneGraph::SetProfile(const ProfilePtr& profile)
{
    if (state < 2 || profile == result.profile())
        return;
    SetEnableJobContext(false);
    result.setProfile(profile);
    if (state >= 3)
        emitDeferredValidate();
}

// ---- thumbnails

void cSceneGraph::AddThumbnailInfo(eThumbnailType type, unsigned id)
{
    // Duplicates are dropped, and a layer or mask request first makes sure that the document's own
    // entry, {ttLayer, 0}, is queued. On an empty list, (ttLayerMask, 7) adds {ttLayer, 0} and
    // {ttLayerMask, 7}; (ttLayer, 7) after it adds one entry.
    const sThumbnailInfo info{type, id};
    for (const sThumbnailInfo& t : thumbnailRequests)
        if (t == info)
            return;
    if (type == ttLayer || type == ttLayerMask) {
        const sThumbnailInfo document{ttLayer, 0};
        bool present = false;
        for (const sThumbnailInfo& t : thumbnailRequests)
            present = present || t == document;
        if (!present)
            thumbnailRequests.push_back(document);
        if (id == 0)
            return;
    }
    thumbnailRequests.push_back(info);
}

// Positive flags suppress thumbnails; otherwise the low two bits of the magnitude choose: -1 the
// layer, -2 its mask, -3 both, 0 or -4 the document alone.
void cSceneGraph::GenLayersThumbnail(unsigned id, int thumbFlags)
{
    if (thumbFlags > 0 || !generateThumbnail)
        return;
    const int a = std::abs(thumbFlags);
    if (!(a & 0x3)) {
        AddThumbnailInfo(ttLayer, 0);
        return;
    }
    if (a & 0x1)
        AddThumbnailInfo(ttLayer, id);
    if (a & 0x2)
        AddThumbnailInfo(ttLayerMask, id);
}

void cSceneGraph::GenOthersThumbnail(eThumbnailType, unsigned id)
{
    if (generateThumbnail)
        AddThumbnailInfo(ttSelection, id);
}

// ---- reading

DataPyramid& cSceneGraph::SG_DataPyramid()
{
    // Validated on access, so a reader need not wait for the queued call.
    Validate(false);
    return dataPyramid;
}

DataPyramid& cSceneGraph::SG_SelectionPyramid()
{
    Validate(false);
    return selectionPyramid;
}

DataPyramid& cSceneGraph::SG_ExtraPyramid()
{
    Validate(false);
    return extraPyramid;
}

// No validation here: the pyramid is returned as it stands. Draw modes other than dmComposite are
// read from extraPyramid.
DataPyramid& cSceneGraph::SG_ActivePyramid()
{
    return drawMode == dmComposite ? dataPyramid : extraPyramid;
}

} // namespace Detail
} // namespace Document
} // namespace Nuvel
