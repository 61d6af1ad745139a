/*
 * Keeps an ordered list of shared child layers and answers questions about the subtree by
 * recursion. Copying a group copies the pointers alone, so states share the children until
 * rwGetChild detaches the groups on the way to one layer. Lookups by id descend through nested
 * groups, while AddChild and UnlinkChild deal with direct children.
 */
#include "document/LayerGroup.h"

#include "document/LayerVisitor.h"

#include <algorithm>

namespace Nuvel {
namespace Document {

LayerGroup::LayerGroup() { setObjectName(QStringLiteral("LayerGroup")); }

LayerGroup::LayerGroup(const LayerGroup& other) : Layer(other), m_children(other.m_children) {}

void LayerGroup::swap(LayerGroup& other)
{
    Layer::swap(other);
    m_children.swap(other.m_children);
}

bool LayerGroup::IsVisible() const
{
    // A group without a visible child counts as invisible even when Layer::IsVisible is true; a
    // group of empty groups is therefore invisible too.
    if (!Layer::IsVisible())
        return false;
    return std::any_of(m_children.begin(), m_children.end(),
                       [](const shared_ptr<Layer>& child) { return child && child->IsVisible(); });
}

void LayerGroup::DoOpacityBounds(const IRect*) const { SetOpacityBounds(IRect(0, 0, 0, 0), true); }

const shared_ptr<Layer>& LayerGroup::GetChild(unsigned id) const
{
    for (const shared_ptr<Layer>& child : m_children) {
        if (!child)
            continue;
        if (child->Id() == id)
            return child;
        const shared_ptr<Layer>& found = child->GetChild(id);
        if (found)
            return found;
    }
    return EmptyPtr<Layer>();
}

shared_ptr<Layer>& LayerGroup::rwGetChild(unsigned id)
{
    for (shared_ptr<Layer>& child : m_children) {
        if (!child)
            continue;
        if (child->Id() == id)
            return child;
        // Probes read-only first, so a branch without the id stays shared. The child on the path
        // must be made exclusive before the descent, or the change would reach other states that
        // hold it. The slot finally returned is not detached here; that is left to the caller.
        if (child->GetChild(id)) {
            child.ExclusiveData();
            return child->rwGetChild(id);
        }
    }
    return Layer::rwGetChild(id);
}

void LayerGroup::Accept(LayerVisitor* visitor) const
{
    if (visitor->stop)
        return;
    visitor->EnterLayerGroup(this);
    const size_t n = m_children.size();
    for (size_t k = 0; k < n && !visitor->stop; ++k) {
        const shared_ptr<Layer>& child = m_children[visitor->childrenForward ? k : n - 1 - k];
        if (child)
            child->Accept(visitor);
    }
    // Runs even when a child has set stop, so a visitor that entered a group also leaves it.
    visitor->ExitLayerGroup(this);
}

int LayerGroup::AddChild(const shared_ptr<Layer>& child, unsigned siblingId, int mode)
{
    // Index 0 serves siblingId 0 and a sibling not found, whatever the mode. With children 5 and 7
    // and sibling 7, mode 0 gives 1 and mode 1 gives 2, the end.
    size_t at = 0;
    if (siblingId != 0)
        for (size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i] && m_children[i]->Id() == siblingId) {
                at = mode == 0 ? i : i + 1;
                break;
            }
    m_children.insert(m_children.begin() + at, child);
    return int(at);
}

shared_ptr<Layer> LayerGroup::UnlinkChild(unsigned id)
{
    for (auto it = m_children.begin(); it != m_children.end(); ++it)
        if (*it && (*it)->Id() == id) {
            shared_ptr<Layer> child = *it;
            m_children.erase(it);
            return child;
        }
    return shared_ptr<Layer>();
}

bool LayerGroup::HasLockedChildren(LayerLocks locks) const
{
    for (const shared_ptr<Layer>& child : m_children) {
        if (!child)
            continue;
        if (child->Locks() & locks)
            return true;
        if (child->LayerType() == ltGroup && static_cast<const LayerGroup*>(child.get())->HasLockedChildren(locks))
            return true;
    }
    return false;
}

bool LayerGroup::HasManyLayers() const
{
    if (m_children.empty())
        return false;
    if (m_children.size() >= 2)
        return true;
    // A lone child counts if it is a group with at least one entry, and its entries are not
    // examined: a group holding a group holding an empty group gives true.
    const shared_ptr<Layer>& only = m_children.front();
    return only && only->LayerType() == ltGroup && !static_cast<const LayerGroup*>(only.get())->m_children.empty();
}

IRect LayerGroup::ChildrenOpacityBounds() const
{
    IRect r(0, 0, 0, 0);
    for (const shared_ptr<Layer>& child : m_children) {
        if (!child || !child->IsVisible())
            continue;
        IRect b = child->LayerType() == ltGroup
                      ? static_cast<const LayerGroup*>(child.get())->ChildrenOpacityBounds()
                      : child->OpacityBounds();
        // A child group's result comes back less that group's offset, so adding the offset
        // restores document coordinates. A layer with x bounds 0 to 10 at offset 20 in a group at
        // offset 5 comes back as 15 to 25 and becomes 20 to 30 again.
        b = b.translated(child->Offset());
        if (!r.isEmpty()) {
            if (!b.isEmpty())
                r = r | b;
        } else {
            r = b;
        }
    }
    return r.translated(-Offset());
}

int LayerGroup::SubtreeDepth() const
{
    int depth = 0;
    for (const shared_ptr<Layer>& child : m_children)
        if (child && child->LayerType() == ltGroup)
            depth = std::max(depth, 1 + static_cast<const LayerGroup*>(child.get())->SubtreeDepth());
    return depth;
}

} // namespace Document
} // namespace Nuvel
