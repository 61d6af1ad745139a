/*
 * Edits one document state whose layer tree, selections and metadata may be shared with copies of
 * it. A writer calls ExclusiveData on a shared pointer before changing the object behind it, so
 * other states keep what they had; for a nested group this runs from the root downwards. Ids tie
 * the parts together: 0 means none, and a layer or selection without an id gets one when it is
 * added. Lookups by id answer a miss with an empty pointer.
 */
#include "document/DocumentData.h"

#include <QtGlobal>

#include <algorithm>

namespace Nuvel {
namespace Document {

void FnMakeLayerId::UnhandledVisit(const Layer* layer)
{
    if (layer->Id() != 0)
        ids.push_back(layer->Id());
}

namespace {

// The smallest id of 1 or more missing from ids.
unsigned smallestFree(std::vector<unsigned> ids)
{
    // Sorting lets one pass find the first gap: 1, 2, 2, 4 moves the candidate to 2, then 3,
    // passes over the repeated 2 and stops at 4, giving 3.
    std::sort(ids.begin(), ids.end());
    unsigned candidate = 1;
    for (unsigned id : ids) {
        if (id > candidate)
            break;
        // At the largest id the candidate stays put, as adding 1 would wrap it to 0, which means
        // no id.
        if (id == candidate && candidate < UINT32_MAX)
            candidate = id + 1;
    }
    return candidate;
}

// Groups from the root down to the group of that id (1 for the root itself),
// 0 when no group has it.
int groupDepth(const LayerGroup& group, unsigned id, int depth)
{
    for (const shared_ptr<Layer>& child : group.Children()) {
        if (!child || child->LayerType() != ltGroup)
            continue;
        // Called on the root with depth 0, this gives 1 for a group directly below it. A match is
        // therefore at least 1, which leaves 0 free to mean not found.
        if (child->Id() == id)
            return depth + 1;
        int found = groupDepth(*static_cast<const LayerGroup*>(child.get()), id, depth + 1);
        if (found)
            return found;
    }
    return 0;
}

} // namespace

DocumentData::DocumentData()
    : m_channels(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true)), m_root(new LayerGroup)
{
    setObjectName(QStringLiteral("DocumentData"));
}

// The pointers are copied, not their objects, so both states share one tree until a writer makes
// its part exclusive. A new member must be added here and in swap too; left out here, it would
// start at its default in a clone.
DocumentData::DocumentData(const DocumentData& other)
    : Scriptable(other), m_channels(other.m_channels), m_type(other.m_type), m_profile(other.m_profile),
      m_size(other.m_size), m_metadata(other.m_metadata), m_root(other.m_root),
      m_activeLayers(other.m_activeLayers), m_selections(other.m_selections),
      m_activeSelection(other.m_activeSelection)
{
}

void DocumentData::swap(DocumentData& other)
{
    std::swap(m_channels, other.m_channels);
    std::swap(m_type, other.m_type);
    std::swap(m_profile, other.m_profile);
    std::swap(m_size, other.m_size);
    std::swap(m_metadata, other.m_metadata);
    std::swap(m_root, other.m_root);
    std::swap(m_activeLayers, other.m_activeLayers);
    m_selections.swap(other.m_selections);
    std::swap(m_activeSelection, other.m_activeSelection);
}

void DocumentData::SetChannelSet(const DataStorage::ChannelSet& channels)
{
    m_channels = channels.filter(DataStorage::cfColor | DataStorage::cfAlpha);
}

const shared_ptr<Layer>& DocumentData::GetLayer(unsigned id) const
{
    if (id == 0)
        return EmptyPtr<Layer>();
    return m_root->GetChild(id);
}

unsigned DocumentData::MakeLayerId() const
{
    // Nothing reserves the result: two calls with no add between them return the same id.
    FnMakeLayerId collect;
    m_root->Accept(&collect);
    return smallestFree(collect.ids);
}

unsigned DocumentData::internalAddLayer(shared_ptr<Layer>& layer, unsigned parentId, unsigned siblingId, int mode)
{
    if (!layer)
        return 0;
    if (layer->Id() == 0) {
        unsigned id = MakeLayerId();
        layer.ExclusiveData();
        layer->SetId(id);
    }
    if (m_activeLayers.layers.empty())
        m_activeLayers.layers.push_back(layer->Id());

    // Group levels the new item brings along: 0 for a plain layer, at least 1 for a group. With
    // the limit of 100, a parent at depth 100 still takes a plain layer (100 + 0) but refuses a
    // group (100 + 1 or more).
    const int below = layer->LayerType() == ltGroup ? 1 + static_cast<LayerGroup*>(layer.get())->SubtreeDepth() : 0;
    if (parentId == 0) {
        if (below > MaxGroupDepth) {
            qCritical("Layer groups nest deeper than %d\n", MaxGroupDepth);
            return 0;
        }
        m_root.ExclusiveData();
        m_root->AddChild(layer, siblingId, mode);
        return layer->Id();
    }
    const shared_ptr<Layer>& parent = m_root->GetChild(parentId);
    if (!parent || parent->LayerType() != ltGroup) {
        qCritical("ParentId(%d) isn't LayerGroup\n", int(parentId));
        return 0;
    }
    if (groupDepth(*m_root, parentId, 0) + below > MaxGroupDepth) {
        qCritical("Layer groups nest deeper than %d\n", MaxGroupDepth);
        return 0;
    }
    // The root must become exclusive before the group is looked up again, because parent may still
    // point into a tree shared with other states.
    m_root.ExclusiveData();
    shared_ptr<Layer>& group = m_root->rwGetChild(parentId);
    group.ExclusiveData();
    static_cast<LayerGroup*>(group.get())->AddChild(layer, siblingId, mode);
    return layer->Id();
}

unsigned DocumentData::MakeSelectionId() const
{
    if (m_selections.empty())
        return 1;
    // With one selection a neighbouring id is free without a search: 1 gives 2, while 5 gives 4,
    // so the result need not be the smallest free id.
    if (m_selections.size() == 1) {
        unsigned s = m_selections.front()->Id();
        return s <= 1 ? s + 1 : s - 1;
    }
    std::vector<unsigned> ids;
    for (const shared_ptr<Selection>& selection : m_selections)
        ids.push_back(selection->Id());
    return smallestFree(ids);
}

unsigned DocumentData::AddSelection(shared_ptr<Selection>& selection, unsigned siblingId, int mode)
{
    if (!selection)
        return 0;
    if (selection->Id() == 0) {
        unsigned id = MakeSelectionId();
        selection.ExclusiveData();
        selection->SetId(id);
    }
    // Index 0 also serves a siblingId that is 0 or unknown: the selection then goes to the front.
    // Otherwise mode 0 puts it before the sibling and other modes after it.
    size_t at = 0;
    if (siblingId != 0)
        for (size_t i = 0; i < m_selections.size(); ++i)
            if (m_selections[i]->Id() == siblingId) {
                at = mode == 0 ? i : i + 1;
                break;
            }
    m_selections.insert(m_selections.begin() + at, selection);
    return selection->Id();
}

shared_ptr<Selection> DocumentData::UnlinkSelection(unsigned id)
{
    for (auto it = m_selections.begin(); it != m_selections.end(); ++it)
        if ((*it)->Id() == id) {
            shared_ptr<Selection> removed = *it;
            m_selections.erase(it);
            return removed;
        }
    return shared_ptr<Selection>();
}

void DocumentData::SetActiveSelection(unsigned id)
{
    if (id == 0) {
        m_activeSelection = 0;
        return;
    }
    for (const shared_ptr<Selection>& selection : m_selections)
        if (selection->Id() == id) {
            m_activeSelection = id;
            return;
        }
}

// On a hit the reference points into m_selections, so it must not be kept across an add or an
// unlink.
const shared_ptr<Selection>& DocumentData::GetSelection(unsigned id, bool nonEmptyOnly) const
{
    if (id == 0)
        return EmptyPtr<Selection>();
    for (const shared_ptr<Selection>& selection : m_selections)
        if (selection->Id() == id) {
            if (nonEmptyOnly && (!selection->Raster() || selection->OpacityBounds().isEmpty()))
                return EmptyPtr<Selection>();
            return selection;
        }
    return EmptyPtr<Selection>();
}

int DocumentData::MetaData_Sections() const
{
    return m_metadata ? int(m_metadata->Root()->Subsections().size()) : 0;
}

const shared_ptr<MetaDataSection>& DocumentData::MetaData_Section(int index) const
{
    if (!m_metadata || index < 0 || index >= MetaData_Sections())
        return EmptyPtr<MetaDataSection>();
    return m_metadata->Root()->Subsections()[size_t(index)];
}

bool DocumentData::MetaData_IsEmpty() const
{
    if (!m_metadata)
        return true;
    const MetaDataSection& root = *m_metadata->Root();
    return root.Entries().empty() && root.Subsections().empty();
}

const shared_ptr<MetaDataSection>& DocumentData::MetaData_GetSection(const char* path) const
{
    return m_metadata ? m_metadata->GetSection(path) : EmptyPtr<MetaDataSection>();
}

shared_ptr<MetaDataSection>& DocumentData::MetaData_rwGetSection(const char* path)
{
    if (!m_metadata) {
        static shared_ptr<MetaDataSection> none;
        // Callers get a writable reference to this one static pointer and may have stored
        // something in it, so it is emptied before it is handed out again.
        none.reset();
        return none;
    }
    m_metadata.ExclusiveData();
    return m_metadata->rwGetSection(path);
}

bool DocumentData::MetaData_DeleteSection(const char* path)
{
    if (!m_metadata)
        return false;
    m_metadata.ExclusiveData();
    return m_metadata->DeleteSection(path);
}

bool DocumentData::MetaData_IsExistSection(const char* path) const
{
    return m_metadata && m_metadata->IsExistSection(path);
}

void DocumentData::MetaData_FindByValueName(const char* name, std::vector<QString>& paths, bool all) const
{
    if (m_metadata)
        m_metadata->FindByValueName(name, paths, all);
}

void DocumentData::MetaData_FindBySection(const char* name, std::vector<QString>& paths, bool all) const
{
    if (m_metadata)
        m_metadata->FindBySection(name, paths, all);
}

Detail::PointT<double> DocumentData::MetaData_GetDPI() const
{
    const Detail::PointT<double> fallback(72, 72);
    const shared_ptr<MetaDataSection>& standard = MetaData_GetSection("/STD");
    if (!standard || !standard->IsExistValue("XResolution") || !standard->IsExistValue("YResolution") ||
        !standard->IsExistValue("ResolutionUnit"))
        return fallback;
    double x = standard->GetValue("XResolution").toDouble();
    double y = standard->GetValue("YResolution").toDouble();
    // Testing for not greater than zero refuses NaN as well.
    if (!(x > 0) || !(y > 0))
        return fallback;
    // For unit 3 the values are multiplied by 2.54, the centimetres in an inch, so 100 becomes 254
    // per inch; other units pass unchanged.
    if (standard->GetValue("ResolutionUnit").toInt() == 3) {
        x *= 2.54;
        y *= 2.54;
    }
    return Detail::PointT<double>(x, y);
}

const ActiveLayers& SnapshotInfo::GetActiveLayers() const
{
    // A static value keeps the returned reference valid when there is no document.
    static const ActiveLayers none;
    return document ? document->GetActiveLayers() : none;
}

void SnapshotInfo::SetActiveLayers(const ActiveLayers& active) const
{
    // Nothing is made exclusive here, so other holders of this document see the new active layers
    // too.
    if (document)
        document->rwActiveLayers() = active;
}

} // namespace Document
} // namespace Nuvel
