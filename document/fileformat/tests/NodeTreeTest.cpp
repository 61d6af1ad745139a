#include "document/fileformat/MetaDataNode.h"

#include <gtest/gtest.h>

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
