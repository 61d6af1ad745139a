#pragma once
// The metadata node tree of the file framework's readers and writers.
//
// A reader fills a tree while it parses a file (TIFF directories, EXIF, GPS,
// IPTC, XMP, format headers) and hands it to the document metadata with one
// conversion; a writer turns the document metadata back into a tree. Unlike
// the document metadata, the tree keeps several values per entry in file
// order, per-node attributes (for a TIFF entry "Id", "Type", "Length",
// "Offset") and exact, case-sensitive names.
//
// PDataNode and PContainerNode are shared handles: copying one shares the
// node. A handle always holds a node; lookups that miss return a new empty
// node that is not attached to the tree. Nothing here throws. One thread at a
// time per tree.

#include "document/MetaData.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

struct TreeNode {
    QMap<QByteArray, QVariant> attributes;
    QByteArray name;
};

struct DataNode : TreeNode {
    QVariantList values;
};

class PDataNode;
class PContainerNode;

struct ContainerNode : TreeNode {
    std::vector<PDataNode> dataNodes;
    std::vector<PContainerNode> containers;
};

class PDataNode {
public:
    PDataNode();                                             // a new empty node
    explicit PDataNode(const QByteArray& name);              // no value
    PDataNode(const QByteArray& name, const QVariant& value); // exactly one value

    const QByteArray& GetName() const { return d->name; }
    void SetName(const QByteArray& name) { d->name = name; }

    void SetAttribute(const QByteArray& key, const QVariant& value) { d->attributes.insert(key, value); }
    QVariant GetAttribute(const QByteArray& key) const { return d->attributes.value(key); }
    bool HasAttribute(const QByteArray& key) const { return d->attributes.contains(key); }
    const QMap<QByteArray, QVariant>& Attributes() const { return d->attributes; }

    void AddValue(const QVariant& value) { d->values.append(value); }
    void SetValue(const QVariant& value);
    void ClearValues() { d->values.clear(); }
    int ValueCount() const { return d->values.size(); }
    const QVariantList& Values() const { return d->values; }
    QVariant GetValue(int index) const;

    QString GetStringValue(int index) const { return GetValue(index).toString(); }
    int GetIntValue(int index) const { return GetValue(index).toInt(); }
    unsigned int GetUIntValue(int index) const { return GetValue(index).toUInt(); }
    double GetDoubleValue(int index) const { return GetValue(index).toDouble(); }
    bool GetBoolValue(int index) const { return GetValue(index).toBool(); }
    QByteArray GetByteArrayValue(int index) const { return GetValue(index).toByteArray(); }
    // Byte i of the first value taken as a byte array; 0 out of range.
    char GetCharValue(int i) const;
    unsigned char GetUCharValue(int i) const { return static_cast<unsigned char>(GetCharValue(i)); }

    bool SameNode(const PDataNode& other) const { return d == other.d; }

private:
    std::shared_ptr<DataNode> d;
};

class PContainerNode {
public:
    PContainerNode();
    explicit PContainerNode(const QByteArray& name);

    const QByteArray& GetName() const { return d->name; }
    void SetName(const QByteArray& name) { d->name = name; }

    void SetAttribute(const QByteArray& key, const QVariant& value) { d->attributes.insert(key, value); }
    QVariant GetAttribute(const QByteArray& key) const { return d->attributes.value(key); }
    const QMap<QByteArray, QVariant>& Attributes() const { return d->attributes; }

    int DataNodeCount() const { return int(d->dataNodes.size()); }
    int SubContainerCount() const { return int(d->containers.size()); }
    // No data nodes, no sub-containers and no attributes (a new container).
    bool IsEmpty() const;

    PDataNode GetDataNode(int index) const;
    PContainerNode GetSubContainer(int index) const;
    PDataNode GetDataNode(const QByteArray& name) const;
    PContainerNode GetSubContainer(const QByteArray& name) const;
    PDataNode GetDataNode(const QByteArray& attribute, const QVariant& value) const;
    bool HasDataNode(const QByteArray& name) const;

    // Remove the first node of the same name, then append.
    void AddNode(const PDataNode& node);
    void AddNode(const PContainerNode& node);
    void RemoveDataNode(const QByteArray& name);
    void RemoveContainer(const QByteArray& name);

    // Sub-container at a '/'-separated path of exact names; a missing
    // component yields a new detached empty container.
    PContainerNode FindContainer(const QByteArray& path) const;

    // The named sub-container when it has content; otherwise a container of
    // that name newly added to this one (the readers' "take or create").
    PContainerNode TakeContainer(const QByteArray& name);

    bool SameNode(const PContainerNode& other) const { return d == other.d; }

private:
    std::shared_ptr<ContainerNode> d;
};

// Tree -> document metadata. `metadata` must exist; it is made exclusive.
void NodeContainerToMetaData(shared_ptr<MetaData>& metadata, PContainerNode root);
void NodeContainerToMetaDataSection(MetaDataSection& section, PContainerNode container);
// Document metadata -> tree.
void MetaDataToNodeContainer(PContainerNode root, const shared_ptr<MetaData>& metadata);
void MetaDataSectionToNodeContainer(PContainerNode container, const shared_ptr<MetaDataSection>& section);

} // namespace FileFormat
} // namespace Document
} // namespace Nuvel
