#include "document/fileformat/MetaDataNode.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

TEST(NodeTree, GettersOutOfRange)
{
    PDataNode n("n", QByteArray("ab"));
    n.AddValue(5);
    EXPECT_FALSE(n.GetValue(5).isValid());
    EXPECT_EQ(n.GetIntValue(5), 0);
    EXPECT_EQ(n.GetUCharValue(3), 0);
    EXPECT_EQ(n.GetCharValue(1), 'b');
    EXPECT_EQ(n.GetIntValue(1), 5);
    PDataNode empty;
    EXPECT_EQ(empty.GetCharValue(0), 0);
}

TEST(NodeTree, AddingReplacesAndMovesToTheEnd)
{
    PContainerNode c;
    c.AddNode(PDataNode("A", 1));
    c.AddNode(PDataNode("B", 2));
    c.AddNode(PDataNode("A", 3));
    ASSERT_EQ(c.DataNodeCount(), 2);
    EXPECT_EQ(c.GetDataNode(0).GetName(), "B");
    EXPECT_EQ(c.GetDataNode(1).GetIntValue(0), 3);
    c.AddNode(PContainerNode("A")); // a container may share a data node's name
    EXPECT_EQ(c.SubContainerCount(), 1);
    EXPECT_EQ(c.DataNodeCount(), 2);
    EXPECT_EQ(c.GetDataNode("a").GetName(), ""); // names are case-sensitive
    EXPECT_EQ(c.GetDataNode(QByteArray("X"), QVariant(1)).GetName(), "");
}

TEST(NodeTree, PathLookup)
{
    PContainerNode root;
    PContainerNode tmp("TMP");
    PContainerNode ifd0("IFD0");
    ifd0.AddNode(PDataNode("ImageWidth", 5));
    tmp.AddNode(ifd0);
    root.AddNode(tmp);
    for (const char* path : {"/TMP/IFD0", "TMP/IFD0", "//TMP//IFD0"})
        EXPECT_TRUE(root.FindContainer(path).SameNode(ifd0)) << path;
    const PContainerNode missing = root.FindContainer("/TMP/NOPE/IFD0");
    EXPECT_TRUE(missing.IsEmpty());
    EXPECT_EQ(tmp.SubContainerCount(), 1);
    EXPECT_TRUE(root.FindContainer("").IsEmpty());
    EXPECT_TRUE(root.FindContainer("///").IsEmpty());
    EXPECT_FALSE(root.FindContainer("").SameNode(root));
}

TEST(NodeTree, ConversionToMetadataAndBack)
{
    PContainerNode root;
    PContainerNode exif("EXIF");
    PDataNode three("Three", 1);
    three.AddValue(2);
    three.AddValue(3);
    exif.AddNode(three);
    exif.AddNode(PDataNode("One", QString("x")));
    exif.AddNode(PDataNode("Case", 1));
    exif.AddNode(PDataNode("CASE", 2));
    PContainerNode attrOnly("Attr");
    attrOnly.SetAttribute("IFD", 8);
    exif.AddNode(attrOnly);
    exif.AddNode(PContainerNode("Empty"));
    root.AddNode(exif);

    auto metadata = shared_ptr<MetaData>(new MetaData);
    auto shared = metadata; // conversion copies on write
    NodeContainerToMetaData(metadata, root);
    EXPECT_FALSE(shared->GetSection("EXIF"));
    const auto section = metadata->GetSection("/EXIF");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetValue("Three").toList().size(), 3);
    EXPECT_EQ(section->GetValue("One").toString(), "x");
    EXPECT_EQ(section->GetValue("case").toInt(), 2);
    EXPECT_EQ(int(section->Entries().size()), 3);
    ASSERT_TRUE(metadata->GetSection("/EXIF/Attr"));
    EXPECT_TRUE(metadata->GetSection("/EXIF/Attr")->Entries().empty());
    EXPECT_TRUE(metadata->GetSection("/EXIF/Empty"));

    metadata->rwGetSection("/EXIF")->SetValue("List1", QVariantList{7});
    PContainerNode back;
    MetaDataToNodeContainer(back, metadata);
    const PContainerNode e = back.GetSubContainer("EXIF");
    EXPECT_EQ(e.GetDataNode("Three").ValueCount(), 3);
    EXPECT_EQ(e.GetDataNode("One").ValueCount(), 1);
    EXPECT_EQ(e.GetDataNode("List1").ValueCount(), 1);
    EXPECT_EQ(e.SubContainerCount(), 2);
    MetaDataSectionToNodeContainer(back, nullptr); // nothing
}

// The container's children against an obvious model of the same rules (a
// vector scanned by name): adding removes the first child of that name and
// appends, removing takes the first of that name, lookups find the first.
// Renaming children that a container holds, and sharing a child between
// two containers, must keep every lookup right.
TEST(NodeTree, ChildrenFollowTheScannedModel)
{
    struct Model {
        std::vector<PDataNode> nodes;
        void add(const PDataNode& n)
        {
            remove(n.GetName());
            nodes.push_back(n);
        }
        void remove(const QByteArray& name)
        {
            for (auto it = nodes.begin(); it != nodes.end(); ++it)
                if (it->GetName() == name) {
                    nodes.erase(it);
                    return;
                }
        }
        const PDataNode* find(const QByteArray& name) const
        {
            for (const PDataNode& n : nodes)
                if (n.GetName() == name)
                    return &n;
            return nullptr;
        }
    };
    const int kNames = 12;
    auto nameOf = [](unsigned v) { return QByteArray("n") + QByteArray::number(v % kNames); };
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        PContainerNode c, other;
        Model model;
        unsigned state = seed;
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return (state >> 16) & 0x7fff;
        };
        for (int step = 0; step < 400; ++step) {
            const unsigned op = next() % 10;
            if (op < 5) {
                PDataNode n(nameOf(next()), int(step));
                c.AddNode(n);
                model.add(n);
                if (op == 0)
                    other.AddNode(n); // shared with a second container
            } else if (op < 7) {
                const QByteArray name = nameOf(next());
                c.RemoveDataNode(name);
                model.remove(name);
            } else if (op == 7 && !model.nodes.empty()) {
                // rename a child that the container holds
                PDataNode n = model.nodes[next() % model.nodes.size()];
                n.SetName(nameOf(next()));
            } else {
                // positional reads close the holes of removals
                for (int i = 0; i < c.DataNodeCount(); ++i)
                    ASSERT_TRUE(c.GetDataNode(i).SameNode(model.nodes[size_t(i)]));
            }
            ASSERT_EQ(c.DataNodeCount(), int(model.nodes.size()));
            for (int k = 0; k < kNames; ++k) {
                const QByteArray name = nameOf(unsigned(k));
                const PDataNode* expected = model.find(name);
                EXPECT_EQ(c.HasDataNode(name), expected != nullptr) << name.constData();
                if (expected) {
                    EXPECT_TRUE(c.GetDataNode(name).SameNode(*expected)) << name.constData();
                }
            }
        }
        for (int i = 0; i < c.DataNodeCount(); ++i)
            ASSERT_TRUE(c.GetDataNode(i).SameNode(model.nodes[size_t(i)]));
    }
}

TEST(NodeTree, ContainersFollowTheSameRules)
{
    PContainerNode root;
    PContainerNode a("A"), b("B"), a2("A");
    root.AddNode(a);
    root.AddNode(b);
    root.AddNode(a2);
    ASSERT_EQ(root.SubContainerCount(), 2);
    EXPECT_TRUE(root.GetSubContainer(0).SameNode(b));
    EXPECT_TRUE(root.GetSubContainer("A").SameNode(a2));
    // a held container renamed is found by its new name only
    b.SetName("C");
    EXPECT_TRUE(root.GetSubContainer("C").SameNode(b));
    EXPECT_TRUE(root.GetSubContainer("B").IsEmpty());
    EXPECT_FALSE(root.GetSubContainer("B").SameNode(b));
    root.RemoveContainer("C");
    ASSERT_EQ(root.SubContainerCount(), 1);
    EXPECT_TRUE(root.GetSubContainer(0).SameNode(a2));
    EXPECT_TRUE(root.TakeContainer("A").SameNode(a2));
    // a removed container can be added again
    root.AddNode(b);
    EXPECT_EQ(root.SubContainerCount(), 2);
    EXPECT_TRUE(root.FindContainer("/C").SameNode(b));
}

TEST(NodeTree, ManyChildrenOfDistinctNames)
{
    // what a file of many comments or text chunks makes; every one is kept
    const int n = 100000;
    PContainerNode c;
    for (int i = 0; i < n; ++i)
        c.AddNode(PDataNode(QByteArray::number(i), i));
    ASSERT_EQ(c.DataNodeCount(), n);
    EXPECT_EQ(c.GetDataNode(QByteArray::number(n - 1)).GetIntValue(0), n - 1);
    EXPECT_EQ(c.GetDataNode(n / 2).GetIntValue(0), n / 2);
    // re-adding every name in the same order keeps the order and the count
    for (int i = 0; i < n; ++i)
        c.AddNode(PDataNode(QByteArray::number(i), -i));
    ASSERT_EQ(c.DataNodeCount(), n);
    for (int i = 0; i < n; i += 9973)
        EXPECT_EQ(c.GetDataNode(i).GetIntValue(0), -i);
}
