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
//
// Cost: a container indexes its children by name, so adding a node, finding
// one by name and removing one by name take constant time on average, and a
// reader that adds n nodes spends O(n) in the tree. Lookups by attribute
// value scan the children. Renaming a node while a container holds it stays
// correct (the containers re-index on their next lookup by name) but costs a
// pass over the children then: name a node before adding it.

#include "document/MetaData.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Nuvel {
namespace Document {
namespace FileFormat {

// The value types of the metadata: every type a reader stores in the tree
// (and so in the document's metadata, MetaDataSection's values), one
// QVariant type each. A value is one of these or a list (QVariantList) of
// them; rationals are doubles (0/0 the document's NaN, n/0 an infinity),
// text values of TIFF-structured files byte arrays with their terminating 0.
// This list is the one definition that every metadata writer's table and
// the tests of what a save keeps read: a type added here has no row in them
// until one is written, and the tests fail until then.
#define NUVEL_METADATA_VALUE_TYPES(X)                                                                             \
    X(Bool, QMetaType::Bool)                                                                                       \
    X(Int8, QMetaType::SChar)                                                                                      \
    X(UInt8, QMetaType::UChar)                                                                                     \
    X(Int16, QMetaType::Short)                                                                                     \
    X(UInt16, QMetaType::UShort)                                                                                   \
    X(Int32, QMetaType::Int)                                                                                       \
    X(UInt32, QMetaType::UInt)                                                                                     \
    X(Int64, QMetaType::LongLong)                                                                                  \
    X(UInt64, QMetaType::ULongLong)                                                                                \
    X(Float, QMetaType::Float)                                                                                     \
    X(Double, QMetaType::Double)                                                                                   \
    X(Bytes, QMetaType::QByteArray)                                                                                \
    X(Text, QMetaType::QString)                                                                                    \
    X(Character, QMetaType::QChar)                                                                                 \
    X(DateTime, QMetaType::QDateTime)                                                                              \
    X(Date, QMetaType::QDate)                                                                                      \
    X(Time, QMetaType::QTime)                                                                                      \
    X(Colour, QMetaType::QColor)                                                                                   \
    X(List, QMetaType::QVariantList)

// The texts of a picture's first directory ("/TMP/IFD0") that describe the
// picture (who made it, with what, of what) rather than its samples, as
// X(name, TIFF tag): what the TIFF writer copies into its first directory,
// and what makes a picture's metadata one a save that leaves it out says it
// of (FileFormatBase::CollectFeatures), as it does of EXIF.
#define NUVEL_IFD0_DESCRIPTION_TEXTS(X)                                                                           \
    X("DocumentName", 269)                                                                                         \
    X("ImageDescription", 270)                                                                                     \
    X("Make", 271)                                                                                                 \
    X("Model", 272)                                                                                                \
    X("Artist", 315)                                                                                               \
    X("HostComputer", 316)                                                                                         \
    X("Copyright", 33432)

// The sections of the metadata that files of other programs carry, by
// where they stand in the document's metadata: a section path and, for a
// section that is one value of another, that value's name (empty: every
// value of the section). Icc is the picture's colour profile, which the
// document keeps with its pixels (no path). The metadata writers' checks of
// what a save keeps walk this list, and so do their tests.
#define NUVEL_METADATA_SECTIONS(X)                                                                                \
    X(Exif, "/EXIF", "")                                                                                           \
    X(Gps, "/GPS", "")                                                                                             \
    X(Interoperability, "/EXIF/Interoperability", "")                                                              \
    X(MakerNote, "/EXIF", "MakerNote")                                                                             \
    X(Xmp, "/XMP", "XMP")                                                                                          \
    X(Iptc, "/IPTC", "")                                                                                           \
    X(Icc, "", "")

enum class MetaSection : int {
#define NUVEL_METADATA_SECTION_ENUM(name, path, value) name,
    NUVEL_METADATA_SECTIONS(NUVEL_METADATA_SECTION_ENUM)
#undef NUVEL_METADATA_SECTION_ENUM
};

struct MetaSectionPlace {
    MetaSection section;
    const char* name;  // "Exif"
    const char* path;  // "/EXIF"; empty for Icc
    const char* value; // "MakerNote"; empty: the whole section
};

// The rows of NUVEL_METADATA_SECTIONS in order.
const std::vector<MetaSectionPlace>& MetaSectionPlaces();

enum class MetaValueType : int {
#define NUVEL_METADATA_VALUE_TYPE_ENUM(name, id) name,
    NUVEL_METADATA_VALUE_TYPES(NUVEL_METADATA_VALUE_TYPE_ENUM)
#undef NUVEL_METADATA_VALUE_TYPE_ENUM
    Other, // a type outside the list (a program's own, a string list, a point)
};

constexpr int kMetaValueTypeCount = int(MetaValueType::Other);

// The list's type of a value; Other for a type the list lacks (and for an
// invalid QVariant).
MetaValueType MetaValueTypeOf(const QVariant& value);
// The name of a row of the list ("Int16"); "Other" for Other.
const char* MetaValueTypeName(MetaValueType type);

struct TreeNode {
    QMap<QByteArray, QVariant> attributes;
    QByteArray name;
    int holders = 0; // containers that hold this node
};

struct DataNode : TreeNode {
    QVariantList values;
};

class PDataNode;
class PContainerNode;

namespace NodeTree {

// Changes whenever a node that a container holds is renamed; a container
// whose index was built under another value rebuilds it before using it.
std::uint64_t RenameEpoch();
void NoteRename();

// The children of one kind of one container in the order they were added,
// indexed by name. A removal leaves a hole that the next positional access
// (or enough further holes) closes, so that a removal costs no shift of the
// children behind it.
template <class Handle>
class NamedChildren {
public:
    NamedChildren() = default;
    NamedChildren(const NamedChildren&) = delete;
    NamedChildren& operator=(const NamedChildren&) = delete;
    ~NamedChildren();

    int size() const { return m_live; }
    bool empty() const { return m_live == 0; }
    // The child at `index` in order; nullptr out of range.
    const Handle* at(int index) const;
    // The first child of that name; nullptr when there is none.
    const Handle* find(const QByteArray& name) const;
    // Removes the first child of the handle's name, then appends it.
    void replaceOrAppend(const Handle& handle);
    // Removes the first child of that name, when there is one.
    void remove(const QByteArray& name);
    // The first child in order for which `match` is true; nullptr when none.
    template <class Match>
    const Handle* findIf(Match&& match) const
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            if (m_alive[i] && match(m_slots[i]))
                return &m_slots[i];
        return nullptr;
    }

private:
    void compact() const;
    void reindex() const;
    void removeSlot(std::size_t slot);

    mutable std::vector<Handle> m_slots;
    mutable std::vector<char> m_alive;                 // 0 for a hole
    mutable QHash<QByteArray, std::size_t> m_index;    // name -> slot of the first child of that name
    mutable std::uint64_t m_epoch = 0;                 // RenameEpoch() when m_index was built
    mutable bool m_duplicates = false;                 // two children share a name (after a rename)
    mutable std::size_t m_holes = 0;
    int m_live = 0;
};

} // namespace NodeTree

struct ContainerNode : TreeNode {
    NodeTree::NamedChildren<PDataNode> dataNodes;
    NodeTree::NamedChildren<PContainerNode> containers;
};

class PDataNode {
public:
    PDataNode();                                             // a new empty node
    explicit PDataNode(const QByteArray& name);              // no value
    PDataNode(const QByteArray& name, const QVariant& value); // exactly one value

    const QByteArray& GetName() const { return d->name; }
    void SetName(const QByteArray& name);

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
    friend class NodeTree::NamedChildren<PDataNode>;
    TreeNode& node() const { return *d; }
    std::shared_ptr<DataNode> d;
};

class PContainerNode {
public:
    PContainerNode();
    explicit PContainerNode(const QByteArray& name);

    const QByteArray& GetName() const { return d->name; }
    void SetName(const QByteArray& name);

    void SetAttribute(const QByteArray& key, const QVariant& value) { d->attributes.insert(key, value); }
    QVariant GetAttribute(const QByteArray& key) const { return d->attributes.value(key); }
    const QMap<QByteArray, QVariant>& Attributes() const { return d->attributes; }

    int DataNodeCount() const { return d->dataNodes.size(); }
    int SubContainerCount() const { return d->containers.size(); }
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
    friend class NodeTree::NamedChildren<PContainerNode>;
    TreeNode& node() const { return *d; }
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
