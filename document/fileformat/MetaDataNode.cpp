#include "document/fileformat/MetaDataNode.h"

namespace Nuvel {
namespace Document {
namespace FileFormat {

// ---------------------------------------------------------------- data nodes

PDataNode::PDataNode() : d(std::make_shared<DataNode>()) {}

PDataNode::PDataNode(const QByteArray& name) : PDataNode() { d->name = name; }

PDataNode::PDataNode(const QByteArray& name, const QVariant& value) : PDataNode(name)
{
    d->values.append(value);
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

bool PContainerNode::IsEmpty() const
{
    return d->dataNodes.empty() && d->containers.empty() && d->attributes.isEmpty();
}

PDataNode PContainerNode::GetDataNode(int index) const
{
    if (index < 0 || index >= int(d->dataNodes.size()))
        return PDataNode();
    return d->dataNodes[size_t(index)];
}

PContainerNode PContainerNode::GetSubContainer(int index) const
{
    if (index < 0 || index >= int(d->containers.size()))
        return PContainerNode();
    return d->containers[size_t(index)];
}

PDataNode PContainerNode::GetDataNode(const QByteArray& name) const
{
    for (const PDataNode& n : d->dataNodes)
        if (n.GetName() == name)
            return n;
    return PDataNode();
}

bool PContainerNode::HasDataNode(const QByteArray& name) const
{
    for (const PDataNode& n : d->dataNodes)
        if (n.GetName() == name)
            return true;
    return false;
}

PContainerNode PContainerNode::GetSubContainer(const QByteArray& name) const
{
    for (const PContainerNode& c : d->containers)
        if (c.GetName() == name)
            return c;
    return PContainerNode();
}

PDataNode PContainerNode::GetDataNode(const QByteArray& attribute, const QVariant& value) const
{
    for (const PDataNode& n : d->dataNodes)
        if (n.HasAttribute(attribute) && n.GetAttribute(attribute) == value)
            return n;
    return PDataNode();
}

void PContainerNode::AddNode(const PDataNode& node)
{
    RemoveDataNode(node.GetName());
    d->dataNodes.push_back(node);
}

void PContainerNode::AddNode(const PContainerNode& node)
{
    RemoveContainer(node.GetName());
    d->containers.push_back(node);
}

void PContainerNode::RemoveDataNode(const QByteArray& name)
{
    for (auto it = d->dataNodes.begin(); it != d->dataNodes.end(); ++it)
        if (it->GetName() == name) {
            d->dataNodes.erase(it);
            return;
        }
}

void PContainerNode::RemoveContainer(const QByteArray& name)
{
    for (auto it = d->containers.begin(); it != d->containers.end(); ++it)
        if (it->GetName() == name) {
            d->containers.erase(it);
            return;
        }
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
    for (int i = 0; i < container.DataNodeCount(); ++i) {
        const PDataNode node = container.GetDataNode(i);
        QVariant value;
        if (node.ValueCount() == 1)
            value = node.GetValue(0);
        else if (node.ValueCount() > 1)
            value = QVariant(node.Values());
        section.SetValue(node.GetName().constData(), value);
    }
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
