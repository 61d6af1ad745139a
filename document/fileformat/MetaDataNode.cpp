#include "document/fileformat/MetaDataNode.h"

#include <atomic>
#include <limits>
#include <utility>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// ---------------------------------------------------------------- children

namespace NodeTree {

namespace {
std::atomic<std::uint64_t> g_renameEpoch{0};
} // namespace

std::uint64_t RenameEpoch() { return g_renameEpoch.load(std::memory_order_relaxed); }
void NoteRename() { g_renameEpoch.fetch_add(1, std::memory_order_relaxed); }

template <class Handle>
NamedChildren<Handle>::~NamedChildren()
{
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_alive[i])
            --m_slots[i].node().holders;
}

template <class Handle>
void NamedChildren<Handle>::compact() const
{
    if (m_holes == 0)
        return;
    std::size_t to = 0;
    for (std::size_t from = 0; from < m_slots.size(); ++from)
        if (m_alive[from]) {
            if (to != from)
                m_slots[to] = std::move(m_slots[from]);
            ++to;
        }
    m_slots.resize(to);
    m_alive.assign(to, 1);
    m_holes = 0;
    reindex();
}

template <class Handle>
void NamedChildren<Handle>::reindex() const
{
    m_index.clear();
    m_index.reserve(m_live);
    m_duplicates = false;
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (!m_alive[i])
            continue;
        const QByteArray& name = m_slots[i].node().name;
        if (m_index.contains(name))
            m_duplicates = true;
        else
            m_index.insert(name, i);
    }
    m_epoch = RenameEpoch();
}

template <class Handle>
const Handle* NamedChildren<Handle>::at(int index) const
{
    if (index < 0 || index >= m_live)
        return nullptr;
    compact();
    return &m_slots[std::size_t(index)];
}

template <class Handle>
const Handle* NamedChildren<Handle>::find(const QByteArray& name) const
{
    if (m_epoch != RenameEpoch())
        reindex();
    const auto it = m_index.constFind(name);
    return it == m_index.constEnd() ? nullptr : &m_slots[it.value()];
}

template <class Handle>
void NamedChildren<Handle>::removeSlot(std::size_t slot)
{
    const QByteArray name = m_slots[slot].node().name;
    --m_slots[slot].node().holders;
    --m_live;
    if (slot + 1 == m_slots.size()) {
        m_slots.pop_back();
        m_alive.pop_back();
    } else {
        m_alive[slot] = 0;
        ++m_holes;
    }
    m_index.remove(name);
    if (m_duplicates) {
        // a later child of the same name becomes the first one
        for (std::size_t i = slot; i < m_slots.size(); ++i)
            if (m_alive[i] && m_slots[i].node().name == name) {
                m_index.insert(name, i);
                break;
            }
    }
    // holes never outnumber the children
    if (m_holes > std::size_t(m_live))
        compact();
}

template <class Handle>
void NamedChildren<Handle>::remove(const QByteArray& name)
{
    if (m_epoch != RenameEpoch())
        reindex();
    const auto it = m_index.constFind(name);
    if (it != m_index.constEnd())
        removeSlot(it.value());
}

template <class Handle>
void NamedChildren<Handle>::replaceOrAppend(const Handle& handle)
{
    const QByteArray& name = handle.node().name;
    remove(name);
    // the handle may have been the removed child: count it again
    ++handle.node().holders;
    m_slots.push_back(handle);
    m_alive.push_back(1);
    ++m_live;
    if (!m_index.contains(name))
        m_index.insert(name, m_slots.size() - 1);
    else
        m_duplicates = true;
}

template class NamedChildren<PDataNode>;
template class NamedChildren<PContainerNode>;

} // namespace NodeTree

// ---------------------------------------------------------------- data nodes

PDataNode::PDataNode() : d(std::make_shared<DataNode>()) {}

PDataNode::PDataNode(const QByteArray& name) : PDataNode() { d->name = name; }

PDataNode::PDataNode(const QByteArray& name, const QVariant& value) : PDataNode(name)
{
    d->values.append(value);
}

void PDataNode::SetName(const QByteArray& name)
{
    if (d->holders > 0 && d->name != name)
        NodeTree::NoteRename();
    d->name = name;
}

void PDataNode::SetValue(const QVariant& value)
{
    d->values.clear();
    d->values.append(value);
}

QVariant PDataNode::GetValue(int index) const
{
    if (index < 0 || index >= d->values.size())
        return QVariant();
    return d->values.at(index);
}

char PDataNode::GetCharValue(int i) const
{
    if (d->values.isEmpty())
        return 0;
    const QByteArray bytes = d->values.first().toByteArray();
    if (i < 0 || i >= bytes.size())
        return 0;
    return bytes.at(i);
}

// ---------------------------------------------------------------- containers

PContainerNode::PContainerNode() : d(std::make_shared<ContainerNode>()) {}

PContainerNode::PContainerNode(const QByteArray& name) : PContainerNode() { d->name = name; }

void PContainerNode::SetName(const QByteArray& name)
{
    if (d->holders > 0 && d->name != name)
        NodeTree::NoteRename();
    d->name = name;
}

bool PContainerNode::IsEmpty() const
{
    return d->dataNodes.empty() && d->containers.empty() && d->attributes.isEmpty();
}

PDataNode PContainerNode::GetDataNode(int index) const
{
    const PDataNode* n = d->dataNodes.at(index);
    return n ? *n : PDataNode();
}

PContainerNode PContainerNode::GetSubContainer(int index) const
{
    const PContainerNode* c = d->containers.at(index);
    return c ? *c : PContainerNode();
}

PDataNode PContainerNode::GetDataNode(const QByteArray& name) const
{
    const PDataNode* n = d->dataNodes.find(name);
    return n ? *n : PDataNode();
}

bool PContainerNode::HasDataNode(const QByteArray& name) const
{
    return d->dataNodes.find(name) != nullptr;
}

PContainerNode PContainerNode::GetSubContainer(const QByteArray& name) const
{
    const PContainerNode* c = d->containers.find(name);
    return c ? *c : PContainerNode();
}

PDataNode PContainerNode::GetDataNode(const QByteArray& attribute, const QVariant& value) const
{
    const PDataNode* n = d->dataNodes.findIf(
        [&](const PDataNode& node) { return node.HasAttribute(attribute) && node.GetAttribute(attribute) == value; });
    return n ? *n : PDataNode();
}

void PContainerNode::AddNode(const PDataNode& node)
{
    d->dataNodes.replaceOrAppend(node);
}

void PContainerNode::AddNode(const PContainerNode& node)
{
    d->containers.replaceOrAppend(node);
}

void PContainerNode::RemoveDataNode(const QByteArray& name)
{
    d->dataNodes.remove(name);
}

void PContainerNode::RemoveContainer(const QByteArray& name)
{
    d->containers.remove(name);
}

PContainerNode PContainerNode::FindContainer(const QByteArray& path) const
{
    int start = 0;
    while (start < path.size() && path[start] == '/')
        ++start;
    const int slash = path.indexOf('/', start);
    if (slash < 0)
        return GetSubContainer(path.mid(start));
    const PContainerNode first = GetSubContainer(path.mid(start, slash - start));
    return first.FindContainer(path.mid(slash + 1));
}

PContainerNode PContainerNode::TakeContainer(const QByteArray& name)
{
    PContainerNode c = GetSubContainer(name);
    if (c.IsEmpty()) {
        c.SetName(name);
        AddNode(c);
    }
    return c;
}

// ---------------------------------------------------------------- value types

MetaValueType MetaValueTypeOf(const QVariant& value)
{
    switch (value.userType()) {
#define NUVEL_METADATA_VALUE_TYPE_CASE(name, id)                                                                  \
    case id:                                                                                                       \
        return MetaValueType::name;
        NUVEL_METADATA_VALUE_TYPES(NUVEL_METADATA_VALUE_TYPE_CASE)
#undef NUVEL_METADATA_VALUE_TYPE_CASE
    default:
        return MetaValueType::Other;
    }
}

const std::vector<MetaSectionPlace>& MetaSectionPlaces()
{
    static const std::vector<MetaSectionPlace> places = {
#define NUVEL_METADATA_SECTION_ROW(name, path, value) {MetaSection::name, #name, path, value},
        NUVEL_METADATA_SECTIONS(NUVEL_METADATA_SECTION_ROW)
#undef NUVEL_METADATA_SECTION_ROW
    };
    return places;
}

const char* MetaValueTypeName(MetaValueType type)
{
    switch (type) {
#define NUVEL_METADATA_VALUE_TYPE_NAME(name, id)                                                                  \
    case MetaValueType::name:                                                                                      \
        return #name;
        NUVEL_METADATA_VALUE_TYPES(NUVEL_METADATA_VALUE_TYPE_NAME)
#undef NUVEL_METADATA_VALUE_TYPE_NAME
    case MetaValueType::Other:
        break;
    }
    return "Other";
}

// ---------------------------------------------------------------- conversions

void NodeContainerToMetaData(shared_ptr<MetaData>& metadata, PContainerNode root)
{
    if (!metadata)
        return;
    metadata.ExclusiveData();
    shared_ptr<MetaDataSection> section = metadata->rwGetSection("/");
    NodeContainerToMetaDataSection(*section, root);
}

void NodeContainerToMetaDataSection(MetaDataSection& section, PContainerNode container)
{
    if (container.IsEmpty())
        return;
    for (int i = 0; i < container.SubContainerCount(); ++i) {
        const PContainerNode sub = container.GetSubContainer(i);
        shared_ptr<MetaDataSection> target = section.rwGetSection(sub.GetName().constData());
        if (target)
            NodeContainerToMetaDataSection(*target, sub);
    }
    // (One pass over the section's entries for the whole container: a
    // directory of many entries converts in time proportional to them.)
    std::vector<std::pair<QByteArray, QVariant>> values;
    values.reserve(std::size_t(container.DataNodeCount()));
    for (int i = 0; i < container.DataNodeCount(); ++i) {
        const PDataNode node = container.GetDataNode(i);
        QVariant value;
        // (Rationals stored as 0/0, which the tag walk reads as 0 and names
        // by their places, TagsFileStruct::kUndefined, are no number here:
        // a save writes them as they were stored.)
        QVariantList stored = node.Values();
        if (node.HasAttribute("Undefined"))
            for (const QVariant& at : node.GetAttribute("Undefined").toList())
                if (at.toInt() >= 0 && at.toInt() < stored.size())
                    stored[at.toInt()] = std::numeric_limits<double>::quiet_NaN();
        if (stored.size() == 1)
            value = stored.first();
        else if (stored.size() > 1)
            value = QVariant(stored);
        values.emplace_back(node.GetName(), value);
    }
    section.SetValues(values);
}

void MetaDataToNodeContainer(PContainerNode root, const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return;
    MetaDataSectionToNodeContainer(root, metadata->GetSection("/"));
}

void MetaDataSectionToNodeContainer(PContainerNode container, const shared_ptr<MetaDataSection>& section)
{
    if (!section)
        return;
    for (int i = 0; i < int(section->Subsections().size()); ++i) {
        const shared_ptr<MetaDataSection> sub = section->Subsections()[size_t(i)];
        PContainerNode child(sub->Name());
        MetaDataSectionToNodeContainer(child, sub);
        container.AddNode(child);
    }
    for (int i = 0; i < int(section->Entries().size()); ++i) {
        const MetaDataSection::Entry& entry = section->Entries()[size_t(i)];
        PDataNode node(entry.name);
        if (qstrcmp(entry.value.typeName(), "QVariantList") == 0) {
            for (const QVariant& v : entry.value.toList())
                node.AddValue(v);
        } else {
            node.SetValue(entry.value);
        }
        container.AddNode(node);
    }
}

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
