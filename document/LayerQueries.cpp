#include "document/LayerQueries.h"

#include "document/DocumentData.h"

#include <algorithm>

namespace Nuvel {
namespace Document {

QString genThumbnailTag(const DocumentData* document, const Layer* layer)
{
    return QString::asprintf("%p:%p:%x", static_cast<const void*>(document), static_cast<const void*>(layer),
                             layer ? layer->Id() : 0u);
}

QString genThumbnailTag(const DocumentData* document, const Selection* selection)
{
    return QString::asprintf("%p:%p:%x", static_cast<const void*>(document), static_cast<const void*>(selection),
                             selection ? selection->Id() : 0u);
}

namespace Helpers {

void AncestorVisitor::UnhandledVisit(const Layer* layer)
{
    if (!stop && layer->Id() == targetId) {
        OnTarget(layer);
        stop = true;
    }
}

void AncestorVisitor::VisitLayerGroup(const LayerGroup* group)
{
    if (stop) {
        OnAncestor(group);
        return;
    }
    if (group->Id() == targetId && targetId != 0) {
        OnTarget(group);
        stop = true;
    }
}

void FindParentVisitor::OnAncestor(const LayerGroup* group)
{
    if (!parent)
        parent = group;
    if (parentId == 0)
        parentId = group->Id();
}

void GetPathToLayerVisitor::OnAncestor(const LayerGroup* group)
{
    if (group->Id() != 0)
        path.push_back(group->Id());
}

void CalcTotalLocks::OnAncestor(const LayerGroup* group)
{
    if (!parent)
        parent = group;
    if (group->Id() != 0)
        inherited |= group->Locks();
}

void CalcTotalVisible::OnAncestor(const LayerGroup* group)
{
    if (group->Id() != 0 && !group->IsCommonVisible())
        hiddenByGroup = true;
}

} // namespace Helpers

shared_ptr<LayerGroup> DocumentData::GetParentGroup(unsigned id) const
{
    if (id == 0)
        return shared_ptr<LayerGroup>();
    Helpers::FindParentVisitor find(id);
    m_root->Accept(&find);
    if (!find.stop || !find.parent)
        return shared_ptr<LayerGroup>();
    // A new counted pointer to the group the tree holds.
    return shared_ptr<LayerGroup>(const_cast<LayerGroup*>(find.parent));
}

void DocumentData::GetPathToLayer(unsigned id, std::vector<unsigned>& path, bool innermostFirst) const
{
    path.clear();
    if (id == 0)
        return;
    Helpers::GetPathToLayerVisitor walk(id);
    m_root->Accept(&walk);
    if (!walk.stop)
        return;
    path = walk.path;
    if (!innermostFirst)
        std::reverse(path.begin(), path.end());
}

void DocumentData::GetParentsToLayer(unsigned id, std::vector<const LayerGroup*>& groups, bool innermostFirst) const
{
    groups.clear();
    if (id == 0)
        return;
    Helpers::GetParentsToLayerVisitor walk(id);
    m_root->Accept(&walk);
    if (!walk.stop)
        return;
    groups = walk.groups;
    if (!innermostFirst)
        std::reverse(groups.begin(), groups.end());
}

const LayerGroup* DocumentData::DetailLayerLocks(unsigned id, LayerLocks& inherited, LayerLocks& own) const
{
    Helpers::CalcTotalLocks walk(id);
    if (id != 0)
        m_root->Accept(&walk);
    if (id == 0 || !walk.stop) {
        inherited = llAll;
        own = llAll;
        return nullptr;
    }
    inherited = walk.inherited;
    own = walk.own;
    return walk.parent;
}

LayerLocks DocumentData::TotalLayerLocks(unsigned id) const
{
    LayerLocks inherited, own;
    DetailLayerLocks(id, inherited, own);
    return inherited | own;
}

bool DocumentData::IsLayerVisible(unsigned id) const
{
    if (id == 0)
        return false;
    Helpers::CalcTotalVisible walk(id);
    m_root->Accept(&walk);
    return walk.stop && walk.ownVisible && !walk.hiddenByGroup;
}

void DocumentData::NormalizeActiveLayers(ActiveLayers& active, unsigned keepId) const
{
    std::vector<unsigned>& list = active.layers;
    if (list.empty())
        return;
    auto removeFirst = [&list](unsigned id) {
        auto it = std::find(list.begin(), list.end(), id);
        if (it != list.end())
            list.erase(it);
    };
    if (keepId != 0) {
        const LayerGroup* group = GetParentGroup(keepId).get();
        while (group && group->Id() != 0 && !list.empty()) {
            removeFirst(group->Id());
            group = GetParentGroup(group->Id()).get();
        }
    }
    std::vector<unsigned> drop;
    for (unsigned id : list) {
        const LayerGroup* group = GetParentGroup(id).get();
        while (group && group->Id() != 0) {
            if (std::find(list.begin(), list.end(), group->Id()) != list.end()) {
                if (std::find(drop.begin(), drop.end(), id) == drop.end())
                    drop.push_back(id);
                break;
            }
            group = GetParentGroup(group->Id()).get();
        }
    }
    for (unsigned id : drop)
        removeFirst(id);
    if (active.effects && list.size() != 1) {
        active.effects = false;
        active.effectIndices.clear();
    }
}

bool DocumentData::GetThumbnail(eThumbnailType kind, unsigned id, QImage& image, int size) const
{
    if (kind == ttLayer || kind == ttLayerMask) {
        const Layer* layer = id == 0 ? m_root.get() : GetLayer(id).get();
        return layer && layer->GetThumbnail(image, kind == ttLayerMask, size);
    }
    if (kind == ttSelection) {
        const shared_ptr<Selection>& selection = GetSelection(id, false);
        return selection && selection->GetThumbnail(image, size);
    }
    return false;
}

QString DocumentData::GetThumbnailTag(eThumbnailType kind, unsigned id) const
{
    if (kind == ttLayer || kind == ttLayerMask) {
        const Layer* layer = id == 0 ? m_root.get() : GetLayer(id).get();
        return layer ? layer->GetThumbnailTag(kind == ttLayerMask) : QString();
    }
    if (kind == ttSelection) {
        const shared_ptr<Selection>& selection = GetSelection(id, false);
        return selection ? selection->GetThumbnailTag() : QString();
    }
    return QString();
}

void DocumentData::UpdateThumbnail(eThumbnailType kind, unsigned id, const QImage& image, const QString& tag) const
{
    if (kind == ttLayer || kind == ttLayerMask) {
        const Layer* layer = id == 0 ? m_root.get() : GetLayer(id).get();
        if (layer)
            layer->UpdateThumbnail(image, kind == ttLayerMask, tag.isEmpty() ? genThumbnailTag(this, layer) : tag);
    } else if (kind == ttSelection) {
        const shared_ptr<Selection>& selection = GetSelection(id, false);
        if (selection)
            selection->UpdateThumbnail(image, tag.isEmpty() ? genThumbnailTag(this, selection.get()) : tag);
    }
}

} // namespace Document
} // namespace Nuvel
