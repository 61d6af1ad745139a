/*
 * Checks how a metadata tree finds, creates, searches and deletes sections by path, and how a
 * section stores values with optional attributes. GetSection leaves the tree as it is, while
 * rwGetSection adds what a path lacks, so some tests count subsections afterwards to catch
 * unwanted additions. The later tests go through DocumentData, which shares the tree by handle and
 * derives its resolution from /STD.
 */
#include "document/DocumentData.h"
#include "document/MetaData.h"

#include <gtest/gtest.h>

#include <string>

using namespace Nuvel;
using namespace Nuvel::Document;

TEST(MetaDataTest, SectionsAreFoundIgnoringCaseAndBlanks)
{
    MetaData tree;
    const shared_ptr<MetaDataSection>& created = tree.rwGetSection("/STD");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Path(), QByteArray("/STD"));
    EXPECT_EQ(created->Name(), QByteArray("STD"));
    // The address is kept because the next lookups must return this very object, not another
    // section with equal contents.
    MetaDataSection* std = created.get();
    EXPECT_EQ(tree.rwGetSection("std").get(), std);
    EXPECT_EQ(tree.GetSection(" /Std/ ").get(), std);
    EXPECT_TRUE(tree.IsExistSection("STD"));
    EXPECT_EQ(std->Path(), QByteArray("/STD"));
    // rwGetSection creates what it cannot find, so a lookup that minded case would have added a
    // second section and given 2 here.
    EXPECT_EQ(tree.Root()->Subsections().size(), 1u);

    // The cast is needed because a braced list deduces one element type; a bare nullptr beside
    // string literals would not compile.
    for (const char* root : {static_cast<const char*>(nullptr), "", " / "})
        EXPECT_EQ(tree.GetSection(root).get(), tree.Root().get());
    EXPECT_FALSE(tree.DeleteSection("/"));
}

TEST(MetaDataTest, NestedSectionsAreCreatedAndDeleted)
{
    MetaData tree;
    // One call creates the missing parent as well.
    ASSERT_TRUE(tree.rwGetSection("/TMP/FileHints"));
    EXPECT_EQ(tree.GetSection("/TMP")->Path(), QByteArray("/TMP"));
    EXPECT_EQ(tree.GetSection("/TMP/FileHints")->Path(), QByteArray("/TMP/FileHints"));
    // Deleting a parent takes its subsections along; the repeat below returns false because
    // nothing is left to delete.
    EXPECT_TRUE(tree.DeleteSection("/TMP"));
    EXPECT_FALSE(tree.IsExistSection("/TMP/FileHints"));
    EXPECT_FALSE(tree.DeleteSection("/TMP"));
}

TEST(MetaDataTest, EmptyComponentsAndOverlongPathsAreRefused)
{
    MetaData tree;
    tree.rwGetSection("/STD");
    EXPECT_FALSE(tree.GetSection("/STD//X"));
    EXPECT_FALSE(tree.rwGetSection("/STD//X"));
    // A refused path must leave nothing half made, so neither call may add a child under /STD.
    EXPECT_EQ(tree.GetSection("/STD")->Subsections().size(), 0u);

    // Paths beyond the limit never reach a fixed buffer: they are refused.
    const std::string longName(MetaDataSection::MaxPathLength + 10, 'a');
    EXPECT_FALSE(tree.rwGetSection(longName.c_str()));
    EXPECT_FALSE(tree.GetSection(longName.c_str()));
    EXPECT_FALSE(tree.DeleteSection(longName.c_str()));
    // The limit is inclusive: a path of exactly MaxPathLength characters still works.
    const std::string atLimit(MetaDataSection::MaxPathLength, 'b');
    EXPECT_TRUE(tree.rwGetSection(atLimit.c_str()));
    EXPECT_TRUE(tree.IsExistSection(atLimit.c_str()));
}

TEST(MetaDataTest, ValuesReplaceByNameIgnoringCase)
{
    MetaDataSection section("/STD");
    // The result tells whether the name was already there, not whether the value changed: storing
    // 300 twice gives false, then true.
    EXPECT_FALSE(section.SetValue("XResolution", 300.0));
    EXPECT_TRUE(section.SetValue("XResolution", 300.0));
    EXPECT_TRUE(section.SetValue("xresolution", 72.0, QVariant(QStringLiteral("attr"))));
    ASSERT_EQ(section.Entries().size(), 1u);
    // Replacing under another spelling keeps the name as first written.
    EXPECT_EQ(section.Entries()[0].name, QByteArray("XResolution"));
    EXPECT_EQ(section.GetValue("XRESOLUTION").toDouble(), 72.0);
    EXPECT_EQ(section.GetAttribute("XResolution").toString(), QStringLiteral("attr"));
    // Setting a value without an attribute drops the one stored earlier.
    section.SetValue("XResolution", 96.0);
    EXPECT_FALSE(section.GetAttribute("XResolution").isValid());
    EXPECT_FALSE(section.GetValue("missing").isValid());
    // The pointer leads to the stored value itself, so a write through it shows up in GetValue.
    QVariant* value = section.rwGetValue("xResolution");
    ASSERT_NE(value, nullptr);
    *value = 120.0;
    EXPECT_EQ(section.GetValue("XResolution").toDouble(), 120.0);
    EXPECT_TRUE(section.DeleteValue("XResolution"));
    EXPECT_FALSE(section.DeleteValue("XResolution"));
}

TEST(MetaDataTest, SearchesFollowCreationOrder)
{
    MetaData tree;
    tree.rwGetSection("/STD")->SetValue("XResolution", 300.0);
    tree.rwGetSection("/EXIF")->SetValue("XResolution", 300.0);
    tree.rwGetSection("/TMP/IFD0");
    std::vector<QString> paths;
    // With false the search stops at the first match in creation order; with true it gathers the
    // later ones too.
    tree.FindByValueName("XResolution", paths, false);
    EXPECT_EQ(paths, std::vector<QString>({QStringLiteral("/STD")}));
    tree.FindByValueName("xresolution", paths, true);
    EXPECT_EQ(paths, std::vector<QString>({QStringLiteral("/STD"), QStringLiteral("/EXIF")}));
    // A search replaces what paths held: the two earlier results are gone. An empty name matches
    // nothing and still clears the vector.
    tree.FindBySection("IFD0", paths, true);
    EXPECT_EQ(paths, std::vector<QString>({QStringLiteral("/TMP/IFD0")}));
    tree.FindBySection("", paths, true);
    EXPECT_TRUE(paths.empty());
}

TEST(MetaDataTest, WritingThroughACopyLeavesTheOriginal)
{
    shared_ptr<MetaData> first(new MetaData);
    first->rwGetSection("/STD")->SetValue("Author", QStringLiteral("A"));
    shared_ptr<MetaData> second = first;
    // Both handles name one tree until this call gives second its own. The separation must reach
    // down to the sections, or "B" would show up in first.
    second.ExclusiveData();
    second->rwGetSection("/STD")->SetValue("Author", QStringLiteral("B"));
    EXPECT_EQ(first->GetSection("/STD")->GetValue("Author").toString(), QStringLiteral("A"));
    EXPECT_EQ(second->GetSection("/STD")->GetValue("Author").toString(), QStringLiteral("B"));
}

// An invalid QVariant leaves that value out of the section. The name becomes part of the test
// name, so it must consist of letters, digits or underscores.
struct DpiCase {
    const char* name;
    QVariant x, y, unit;
    double expectX, expectY;
};

class DpiTest : public ::testing::TestWithParam<DpiCase> {};

TEST_P(DpiTest, ResolutionFromStandardSection)
{
    const DpiCase& c = GetParam();
    DocumentData document;
    document.SetMetaData(shared_ptr<MetaData>(new MetaData));
    // The metadata has to be set first, since without it this call returns an empty handle.
    shared_ptr<MetaDataSection>& std = document.MetaData_rwGetSection("/STD");
    if (c.x.isValid())
        std->SetValue("XResolution", c.x);
    if (c.y.isValid())
        std->SetValue("YResolution", c.y);
    if (c.unit.isValid())
        std->SetValue("ResolutionUnit", c.unit);
    Detail::PointT<double> dpi = document.MetaData_GetDPI();
    EXPECT_DOUBLE_EQ(dpi.x, c.expectX);
    EXPECT_DOUBLE_EQ(dpi.y, c.expectY);
}

// Unit 3 scales by 2.54, so 100 becomes 254, while units 1 and 2 pass the numbers through. A
// missing unit gives 72 on both axes, and so does one bad axis: 100 and -5 yield 72 and 72, not
// 100 and 72. The test is for greater than zero, so 1e-300 still counts.
INSTANTIATE_TEST_SUITE_P(Cases, DpiTest,
                         ::testing::Values(DpiCase{"inch", 300.0, 300.0, 2, 300, 300},
                                           DpiCase{"centimetre", 100.0, 100.0, 3, 254, 254},
                                           DpiCase{"noUnit", 100.0, 100.0, QVariant(), 72, 72},
                                           DpiCase{"zero", 0.0, 100.0, 2, 72, 72},
                                           DpiCase{"negative", 100.0, -5.0, 2, 72, 72},
                                           // Each axis its own; the smallest resolutions either side of 0.
                                           DpiCase{"apart", 300.0, 150.0, 2, 300, 150},
                                           DpiCase{"apartCentimetre", 50.0, 100.0, 3, 127, 254},
                                           DpiCase{"unitOne", 300.0, 150.0, 1, 300, 150},
                                           DpiCase{"tinyX", 1e-300, 100.0, 2, 1e-300, 100},
                                           DpiCase{"zeroY", 100.0, 0.0, 2, 72, 72},
                                           DpiCase{"negativeX", -1e-300, 100.0, 2, 72, 72},
                                           DpiCase{"noX", QVariant(), 100.0, 2, 72, 72},
                                           DpiCase{"noY", 100.0, QVariant(), 2, 72, 72}),
                         [](const ::testing::TestParamInfo<DpiCase>& info) { return info.param.name; });

// Metadata with a section and no value of its own at the root is not
// empty; metadata with neither is.
TEST(MetaDataTest, OnlyASectionIsNotEmpty)
{
    DocumentData document;
    Document::shared_ptr<MetaData> metadata(new MetaData);
    document.SetMetaData(metadata);
    EXPECT_TRUE(document.MetaData_IsEmpty());
    // The section is added through the local handle after SetMetaData, so the change below is seen
    // only if the document shares this tree. The two assertions pin the state down: the subsection
    // alone must make it non-empty.
    ASSERT_TRUE(metadata->rwGetSection("/STD"));
    ASSERT_TRUE(metadata->Root()->Entries().empty());
    ASSERT_FALSE(metadata->Root()->Subsections().empty());
    EXPECT_FALSE(document.MetaData_IsEmpty());
}

TEST(MetaDataTest, DocumentWithoutMetadataAnswersSafely)
{
    DocumentData document;
    EXPECT_EQ(document.MetaData_Sections(), 0);
    EXPECT_TRUE(document.MetaData_IsEmpty());
    EXPECT_FALSE(document.MetaData_GetSection("/STD"));
    EXPECT_FALSE(document.MetaData_rwGetSection("/STD"));
    EXPECT_FALSE(document.MetaData_DeleteSection("/STD"));
    // The vector starts filled to show that a search without metadata leaves it untouched, unlike
    // a search in an existing tree, which replaces the contents.
    std::vector<QString> paths{QStringLiteral("kept")};
    document.MetaData_FindBySection("STD", paths, true);
    EXPECT_EQ(paths.size(), 1u);
    EXPECT_DOUBLE_EQ(document.MetaData_GetDPI().x, 72);
}
