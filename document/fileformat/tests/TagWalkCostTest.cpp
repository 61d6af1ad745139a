// The work a directory of many entries costs, counted (never timed): its
// entries turned into the document's metadata with a bounded number of name
// look-ups each, and the byte budget spent the same way by every walk.
#include "TiffBuilder.h"

#include "document/MetaData.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/MetaDataNode.h"
#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>
#include <QByteArray>
#include <QVariant>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;
using TestTiff::Builder;

namespace TagWalkCostTests {

struct Walk {
    explicit Walk(const QByteArray& data) : bytes(data), engine(&buffer)
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray bytes;
    QBuffer buffer;
    TagsFileStruct engine;
    PContainerNode root;
};

// A directory of 20,000 private SHORT entries (tags of no name, each its
// own) beside the usual ones: every entry reaches the document's metadata,
// and the conversion looks each name up a bounded number of times (a look-up
// through the entries read so far, for each entry, makes it 2 * 10^8).
TEST(TagWalkCost, ADirectoryOfManyEntriesConvertsWithBoundedLookUpsPerEntry)
{
    const int n = 20000;
    Builder b;
    std::vector<TestTiff::Entry> entries{b.entry(256, 3, 1, 64), b.entry(257, 3, 1, 48)};
    for (int i = 0; i < n; ++i)
        entries.push_back(b.entry(std::uint16_t(1000 + i), 3, 1, std::uint32_t(i & 0xFFFF)));
    b.setFirst(b.ifd(entries));
    Walk w(b.bytes());
    ASSERT_TRUE(w.engine.ReadMetaData(w.root));
    ASSERT_EQ(w.root.FindContainer("/TMP/IFD0").DataNodeCount(), n + 2);

    shared_ptr<MetaData> metadata = shared_ptr<MetaData>(new MetaData);
    const std::uint64_t before = MetaDataSection::NameComparisons();
    NodeContainerToMetaData(metadata, w.root);
    const std::uint64_t lookUps = MetaDataSection::NameComparisons() - before;
    EXPECT_LE(lookUps, 4u * std::uint64_t(n)) << "name look-ups for " << n << " entries";

    const auto& ifd0 = metadata->GetSection("/TMP/IFD0");
    ASSERT_TRUE(ifd0);
    EXPECT_EQ(int(ifd0->Entries().size()), n + 2);
    EXPECT_EQ(ifd0->GetValue("ImageWidth").toInt(), 64);
    EXPECT_EQ(ifd0->GetValue("Unknown (1000)").toInt(), 0);
    EXPECT_EQ(ifd0->GetValue("Unknown (20999)").toInt(), 19999);
}

// SetValues gives the section SetValue gives it one value at a time, names
// that differ in case only (ASCII and Latin-1, as qstricmp folds them) are
// one entry, the first spelling kept, attributes cleared; bytes qstricmp does
// not fold (the multiplication and division signs, sharp s, y with
// diaeresis) stay names of their own.
TEST(TagWalkCost, SetValuesIsSetValueOneByOne)
{
    const std::vector<QByteArray> existing{"Make", "model", QByteArray("\xC0ngle"), "Dup", "dup"};
    const std::vector<QByteArray> added{"MAKE", "Model", QByteArray("\xE0NGLE"), "New", "new", "NEW",
                                        QByteArray("a\xD7"), QByteArray("A\xF7"), QByteArray("\xDF"),
                                        QByteArray("\xFF"), QByteArray("\xDE"), QByteArray("\xFE"), "DUP", ""};
    MetaDataSection reference("/X"), bulk("/X");
    for (const QByteArray& name : existing) {
        reference.SetValue(name.constData(), QVariant(name), QVariant(7));
        bulk.SetValue(name.constData(), QVariant(name), QVariant(7));
    }
    std::vector<std::pair<QByteArray, QVariant>> values;
    int k = 0;
    for (const QByteArray& name : added) {
        reference.SetValue(name.constData(), QVariant(++k));
        values.emplace_back(name, QVariant(k));
    }
    bulk.SetValues(values);
    ASSERT_EQ(bulk.Entries().size(), reference.Entries().size());
    for (std::size_t i = 0; i < reference.Entries().size(); ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i << " " << reference.Entries()[i].name.toHex().constData());
        EXPECT_EQ(bulk.Entries()[i].name, reference.Entries()[i].name);
        EXPECT_EQ(bulk.Entries()[i].value, reference.Entries()[i].value);
        EXPECT_EQ(bulk.Entries()[i].attribute, reference.Entries()[i].attribute);
    }
    // (The cases the table is about, said outright.)
    EXPECT_EQ(bulk.GetValue("make").toInt(), 1);
    EXPECT_EQ(bulk.GetValue("new").toInt(), 6);
    EXPECT_FALSE(bulk.GetAttribute("Make").isValid());
    EXPECT_FALSE(bulk.GetAttribute("Dup").isValid());
}

// Entries whose values all lie at one offset: the walk reads values up to
// its byte budget and then refuses the structure (LimitExceeded), rather
// than reading each entry's values or handing back what it read so far.
TEST(TagWalkCost, ValuesSharedByManyEntriesSpendTheBudgetAndRefuse)
{
    Builder b;
    const std::uint32_t values = b.append(QByteArray(262144, 'v'));
    std::vector<TestTiff::Entry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back(b.entry(std::uint16_t(1000 + i), 1, 262144, values));
    b.setFirst(b.ifd(entries));
    Walk w(b.bytes());
    try {
        w.engine.ReadMetaData(w.root);
        FAIL() << "read";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::LimitExceeded);
        EXPECT_TRUE(e.message().contains(QStringLiteral("TIFF value bytes read"))) << e.message().toStdString();
    }
    EXPECT_TRUE(w.engine.BudgetSpent());
    EXPECT_LE(w.engine.ValueBytesRead(), w.engine.ByteBudget());
    EXPECT_LE(w.engine.EntriesRead(), 1 + w.engine.ByteBudget() / 262144);
}

} // namespace TagWalkCostTests
