/*
 * Keeps a document's layers both as a tree, which visitors walk, and as a map from id to layer,
 * which lookups use. internalAddLayer updates the two together, so a layer put straight into a
 * group with Insert is visited but not found by FindLayer.
 */
#include "document/fileformat/DocumentModel.h"

#include <QUuid>

namespace Nuvel {
namespace Document {

// Entry and exit test the same flag in opposite ways, so a group is visited once, either before or
// after its children.
void LayerVisitor::EnterLayerGroup(const LayerGroup* group)
{
    if (visitGroupsOnEntry)
        VisitLayerGroup(group);
}

void LayerVisitor::ExitLayerGroup(const LayerGroup* group)
{
    if (!visitGroupsOnEntry)
        VisitLayerGroup(group);
}

void LayerVisitor::VisitLayerGroup(const LayerGroup* group) { UnhandledVisit(group); }

void Layer::UpdateThumbnail(const QImage& image, bool mask, const QString& tag) const
{
    (mask ? m_maskThumbnail : m_thumbnail) = image;
    m_thumbnailTag = tag.isEmpty() ? QUuid::createUuid().toString() : tag;
}

void LayerGroup::Accept(LayerVisitor* visitor) const
{
    if (visitor->stop)
        return;
    visitor->EnterLayerGroup(this);
    // With three children the order is 2, 1, 0, or 0, 1, 2 when forwardOrder is set. A stop raised
    // by a child ends the loop, but the group is still exited.
    const size_t n = m_children.size();
    for (size_t i = 0; i < n && !visitor->stop; ++i)
        m_children[visitor->forwardOrder ? i : n - 1 - i]->Accept(visitor);
    visitor->ExitLayerGroup(this);
}

void LayerGroup::Insert(unsigned position, const std::shared_ptr<Layer>& layer)
{
    // A position past the end appends: 9 in a group of two inserts at 2.
    const size_t at = std::min<size_t>(position, m_children.size());
    m_children.insert(m_children.begin() + long(at), layer);
}

DocumentData::DocumentData() : m_root(std::make_shared<LayerGroup>()) {}

unsigned DocumentData::internalAddLayer(std::shared_ptr<Layer>& layer, unsigned parent, unsigned position,
                                        eInsertMode)
{
    if (!layer)
        return 0;
    if (layer->Id() == 0)
        layer->SetId(m_nextId++);
    std::shared_ptr<LayerGroup> group = m_root;
    // An unknown parent id, or one that is not a group, falls back to the root.
    if (parent != 0)
        if (auto found = std::dynamic_pointer_cast<LayerGroup>(FindLayer(parent)))
            group = found;
    group->Insert(position, layer);
    m_layers[layer->Id()] = layer;
    return layer->Id();
}

std::shared_ptr<Layer> DocumentData::FindLayer(unsigned id) const
{
    const auto it = m_layers.find(id);
    return it == m_layers.end() ? nullptr : it->second;
}

void DocumentData::UpdateThumbnail(eThumbnailType, unsigned id, const QImage& image, const QString& tag) const
{
    if (id == 0)
        m_root->UpdateThumbnail(image, false, tag);
    else if (const auto layer = FindLayer(id))
        layer->UpdateThumbnail(image, false, tag);
}

QImage DocumentData::Thumbnail(unsigned id) const
{
    // The root is not in the map, so id 0 needs its own branch.
    if (id == 0)
        return m_root->Thumbnail(false);
    const auto layer = FindLayer(id);
    return layer ? layer->Thumbnail(false) : QImage();
}

std::shared_ptr<DocumentData> snapshots_t::CurrentState() const
{
    if (empty())
        return nullptr;
    // An index outside the list also selects the last snapshot, as 5 does with three snapshots.
    if (currentIndex < 0 || size_t(currentIndex) >= size())
        return back().state;
    return (*this)[size_t(currentIndex)].state;
}

} // namespace Document
} // namespace Nuvel
