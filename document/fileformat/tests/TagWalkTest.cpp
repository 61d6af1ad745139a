// Entries of field type 13 (IFD) are values unless their tag points to a
// directory; and the work of one structure's walks is bounded by what the
// stream can hold, whatever counts and offsets its directories give.
#include "TiffBuilder.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>
#include <QSet>

#include <gtest/gtest.h>

using namespace Nuvel::Document::FileFormat;
using TestTiff::Builder;

namespace TagWalkTests {

// The engine, counting the entries it visits (SetDescription is called once
// for every entry read, by the walks and by the readers they call).
class CountingEngine : public TagsFileStruct {
public:
    using TagsFileStruct::TagsFileStruct;
    void SetDescription(PDataNode entry) override
    {
        ++visited;
        TagsFileStruct::SetDescription(entry);
    }
    unsigned long long visited = 0;
};

struct Walk {
    explicit Walk(const QByteArray& data) : bytes(data), engine(&buffer)
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray bytes;
    QBuffer buffer;
    CountingEngine engine;
    PContainerNode root;
};

// A tag that points to no directory, stored as IFD (13), keeps its value,
// as a LONG does; the tags that point to directories are followed whether
// stored as LONG or IFD.
TEST(TagWalk, AnIfdEntryIsItsValueUnlessItsTagPointsToADirectory)
{
    const struct {
        std::uint16_t tag;
        const char* name;
    } values[] = {{256, "ImageWidth"}, {273, "StripOffsets"}, {278, "RowsPerStrip"}, {262, "PhotometricInterpretation"},
                  {50717, "WhiteLevel"}, {0xF000, "Unknown (61440)"}};
    for (const auto& v : values) {
        for (std::uint16_t type : {4, 13}) {
            SCOPED_TRACE(testing::Message() << v.name << " type " << type);
            Builder b;
            const std::uint32_t elsewhere = b.ifd({b.entry(257, 3, 1, 7)});
            b.setFirst(b.ifd({b.entry(v.tag, type, 1, elsewhere), b.entry(258, 3, 1, 12)}));
            Walk w(b.bytes());
            ASSERT_TRUE(w.engine.ReadMetaData(w.root));
            const PContainerNode ifd0 = w.root.FindContainer("/TMP/IFD0");
            EXPECT_EQ(ifd0.SubContainerCount(), 0);
            ASSERT_TRUE(ifd0.HasDataNode(v.name));
            EXPECT_EQ(ifd0.GetDataNode(v.name).GetUIntValue(0), elsewhere);
            EXPECT_EQ(ifd0.GetDataNode("BitsPerSample").GetUIntValue(0), 12u);
            EXPECT_EQ(w.engine.visited, 2u); // the directory it names is not read
        }
    }
    for (std::uint16_t type : {4, 13}) {
        SCOPED_TRACE(type);
        Builder b;
        const std::uint32_t sub = b.ifd({b.entry(256, 3, 1, 5)});
        const std::uint32_t interop = b.ifd({b.entry(1, 2, 4, 0x383952)});
        const std::uint32_t exif = b.ifd({b.entry(40965, type, 1, interop), b.entry(0x8827, 3, 1, 100)});
        const std::uint32_t gps = b.ifd({b.entry(6, 3, 1, 9)});
        b.setFirst(b.ifd({b.entry(330, type, 1, sub), b.entry(34665, type, 1, exif), b.entry(34853, type, 1, gps)}));
        Walk w(b.bytes());
        ASSERT_TRUE(w.engine.ReadMetaData(w.root));
        const PContainerNode ifd0 = w.root.FindContainer("/TMP/IFD0");
        EXPECT_EQ(ifd0.GetSubContainer("SubIFD0").GetDataNode("ImageWidth").GetUIntValue(0), 5u);
        EXPECT_EQ(w.root.FindContainer("/EXIF").GetDataNode("ISOSpeedRatings").GetUIntValue(0), 100u);
        EXPECT_FALSE(w.root.FindContainer("/EXIF/Interoperability").IsEmpty());
        EXPECT_EQ(w.root.FindContainer("/GPS").GetDataNode("GPSAltitude").GetUIntValue(0), 9u);
        EXPECT_EQ(ifd0.DataNodeCount(), 0);
    }
}

// A text tag of an image directory stored with a type of numbers is set
// aside by name with its type (a reader that takes it refuses it); of a
// type of bytes it is read; the same tag number in the EXIF directory is
// no text tag there.
TEST(TagWalk, ATextTagOfNumbersIsSetAsideByName)
{
    Builder b;
    const std::uint32_t exif = b.ifd({b.entry(272, 4, 1, 7)});
    b.setFirst(b.ifd({b.entry(271, 13, 1, 5), b.entry(272, 7, 4, 0x41424344), b.entry(50708, 3, 1, 2),
                      b.entry(34665, 4, 1, exif)}));
    Walk w(b.bytes());
    ASSERT_TRUE(w.engine.ReadMetaData(w.root));
    const PContainerNode ifd0 = w.root.FindContainer("/TMP/IFD0");
    EXPECT_FALSE(ifd0.HasDataNode("Make"));
    EXPECT_FALSE(ifd0.HasDataNode("UniqueCameraModel"));
    ASSERT_TRUE(ifd0.HasDataNode("Model"));
    EXPECT_EQ(ifd0.GetDataNode("Model").GetByteArrayValue(0), QByteArray("DCBA"));
    const QVariantMap notText = ifd0.GetAttribute(TagsFileStruct::kNotText).toMap();
    EXPECT_EQ(notText.value(QStringLiteral("Make")).toInt(), 13);
    EXPECT_EQ(notText.value(QStringLiteral("UniqueCameraModel")).toInt(), 3);
    EXPECT_EQ(notText.size(), 2);
    try {
        TagsFileStruct::RefuseNoValues(ifd0, {"Model", "Make"});
        ADD_FAILURE() << "not refused";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Damaged file! The tag Make is stored with the field type 13, which does "
                                              "not hold text."));
    }
    TagsFileStruct::RefuseNoValues(ifd0, {"Model"});
    EXPECT_EQ(w.root.FindContainer("/EXIF").GetDataNode(0).GetUIntValue(0), 7u);
}

// A file whose directories are each read once but share their bytes (a
// SubIFDs entry of many offsets, each 12 bytes into one long directory)
// is read up to the budget, not once per offset: the entries visited stay
// within twice what the stream holds, and the walk says it stopped.
TEST(TagWalk, OverlappingDirectoriesAreReadWithinTheBudget)
{
    for (const int offsets : {1, 1000}) {
        SCOPED_TRACE(offsets);
        Builder b;
        std::vector<TestTiff::Entry> entries;
        for (int i = 0; i < 4000; ++i)
            entries.push_back(b.entry(std::uint16_t(0x9000 + i % 64), 3, 1, std::uint32_t(i)));
        const std::uint32_t big = b.ifd(entries);
        QByteArray list;
        // (The first the directory itself; each further one an entry's tag,
        // read as a count of about 37,000 entries, up to the stream's end.)
        for (int i = 0; i < offsets; ++i)
            list += b.u32(i == 0 ? big : big + 2 + 12u * std::uint32_t(i));
        const std::uint32_t at = b.append(list);
        b.setFirst(b.ifd({b.entry(330, 4, std::uint32_t(offsets), offsets == 1 ? big : at)}));
        Walk w(b.bytes());
        const std::uint64_t budget = w.engine.EntryBudget();
        EXPECT_EQ(budget, 2 * (std::uint64_t(b.bytes().size()) / 12) + TagsFileStruct::kEntryFloor);
        // (A walk past its budget refuses the structure: LimitExceeded.)
        bool read = false, refused = false;
        try {
            read = w.engine.ReadMetaData(w.root);
        } catch (const FileFormatError& e) {
            refused = e.kind() == ErrorKind::LimitExceeded;
        }
        EXPECT_LE(w.engine.visited, budget);
        EXPECT_EQ(read, offsets == 1);
        EXPECT_EQ(refused, offsets != 1);
        EXPECT_EQ(w.engine.BudgetSpent(), offsets != 1);
        if (offsets == 1) {
            EXPECT_EQ(w.engine.visited, 4001u);
        }
    }
}

// The budget's bound: a stream that is one directory of as many entries as
// it holds is read whole, however many; each entry beyond the budget ends
// the walk at once.
TEST(TagWalk, EveryEntryAStreamHoldsIsReadAndOneBeyondTheBudgetIsNot)
{
    Builder b;
    std::vector<TestTiff::Entry> entries;
    for (int i = 0; i < 20000; ++i)
        entries.push_back(b.entry(std::uint16_t(i), 3, 1, 1));
    b.setFirst(b.ifd(entries));
    Walk w(b.bytes());
    EXPECT_TRUE(w.engine.ReadMetaData(w.root));
    EXPECT_FALSE(w.engine.BudgetSpent());
    EXPECT_EQ(w.engine.visited, 20000u);
    EXPECT_EQ(w.engine.EntriesRead(), 20000u);

    // The same engine, read again past its budget (no reset): the entries
    // up to the budget are read, the next one refused.
    const std::uint64_t budget = w.engine.EntryBudget();
    w.engine.Seek(8 + 2);
    PDataNode e;
    unsigned long long n = w.engine.EntriesRead();
    try {
        for (; n < budget; ++n) {
            if (w.engine.Position() + 12 > std::uint64_t(b.bytes().size()))
                w.engine.Seek(8 + 2);
            w.engine.GetTiffTag(e, 0);
        }
    } catch (const FileFormatError&) {
        ADD_FAILURE() << "refused within the budget at " << n;
    }
    EXPECT_EQ(w.engine.EntriesRead(), budget);
    EXPECT_FALSE(w.engine.BudgetSpent());
    try {
        w.engine.GetTiffTag(e, 0);
        ADD_FAILURE() << "read beyond the budget";
    } catch (const FileFormatError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::LimitExceeded);
        EXPECT_EQ(error.message(), QStringLiteral("File too large: TIFF directory entries read is %1, the limit is %2")
                                       .arg(budget + 1)
                                       .arg(budget));
    }
    EXPECT_TRUE(w.engine.BudgetSpent());
}

// Every value of a SubIFDs entry is charged to the walk's budget, a
// repeat of an offset read before too (one count each: the first offset
// and the values; the sub-directory is read once). Three entries of one
// list of copies reach the budget of offsets: at it the file is read, one
// beyond it refused by that counter.
TEST(TagWalk, EveryOffsetOfASubIfdsEntryIsCharged)
{
    {
        Builder b;
        const std::uint32_t sub = b.ifd({b.entry(256, 3, 1, 5)});
        QByteArray list;
        for (int i = 0; i < 100000; ++i)
            list += b.u32(sub);
        const std::uint32_t at = b.append(list);
        b.setFirst(b.ifd({b.entry(330, 4, 100000, at)}));
        Walk w(b.bytes());
        ASSERT_TRUE(w.engine.ReadMetaData(w.root));
        EXPECT_EQ(w.engine.OffsetsFollowed(), 1u + 100000u);
        EXPECT_FALSE(w.engine.BudgetSpent());
        const PContainerNode ifd0 = w.root.FindContainer("/TMP/IFD0");
        EXPECT_EQ(ifd0.SubContainerCount(), 1);
        EXPECT_EQ(ifd0.GetSubContainer("SubIFD0").GetDataNode("ImageWidth").GetUIntValue(0), 5u);
        EXPECT_EQ(w.engine.visited, 2u);
    }
    const int kList = 10000;
    for (const int over : {-1, 0, 1}) {
        SCOPED_TRACE(over);
        Builder b;
        const std::uint32_t sub = b.ifd({b.entry(256, 3, 1, 5)});
        QByteArray list;
        for (int i = 0; i < kList; ++i)
            list += b.u32(sub);
        const std::uint32_t at = b.append(list);
        const std::uint32_t ifd0 =
            b.ifd({b.entry(330, 4, kList, at), b.entry(330, 4, kList, at), b.entry(330, 4, kList, at)});
        b.setFirst(ifd0);
        Walk probe(b.bytes());
        const std::uint64_t budget = probe.engine.OffsetBudget();
        EXPECT_EQ(budget, 2 * (std::uint64_t(b.bytes().size()) / 4) + TagsFileStruct::kEntryFloor);
        // (The first offset, two whole lists and the third's count.)
        const std::uint64_t target = budget + std::uint64_t(std::int64_t(over));
        const std::uint64_t third = target - 1 - 2 * kList;
        ASSERT_LE(third, std::uint64_t(kList));
        QByteArray bytes = b.bytes();
        for (int i = 0; i < 4; ++i)
            bytes[int(ifd0) + 2 + 24 + 4 + i] = char((third >> (8 * i)) & 0xFF);
        Walk w(bytes);
        if (over <= 0) {
            EXPECT_TRUE(w.engine.ReadMetaData(w.root));
            EXPECT_EQ(w.engine.OffsetsFollowed(), target);
            EXPECT_FALSE(w.engine.BudgetSpent());
            continue;
        }
        try {
            w.engine.ReadMetaData(w.root);
            ADD_FAILURE() << "read beyond the budget";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::LimitExceeded);
            EXPECT_EQ(e.message(), QStringLiteral("File too large: TIFF directory offsets followed is %1, the limit "
                                                  "is %2")
                                       .arg(budget + 1)
                                       .arg(budget));
        }
        EXPECT_TRUE(w.engine.BudgetSpent());
        EXPECT_EQ(w.engine.OffsetsFollowed(), budget + 1);
    }
}

// A maker note that absorbs its own failures (as the camera readers' do)
// and whose values spend the byte budget: the walk after it is refused by
// the counter that ran out, the value bytes, not the entries.
class NoteEngine : public CountingEngine {
public:
    using CountingEngine::CountingEngine;
    void ReadMakerNote(PContainerNode root, unsigned int offset, unsigned int) override
    {
        try {
            PContainerNode note = root.TakeContainer("MakerNote");
            ReadIFD(root, note, offset, "Note", 0);
        } catch (...) {
        }
    }
};

TEST(TagWalk, TheRefusalNamesTheCounterThatRanOut)
{
    Builder b;
    b.append(QByteArray(200000, 'x'));
    std::vector<TestTiff::Entry> values;
    for (int i = 0; i < 2000; ++i)
        values.push_back(b.entry(std::uint16_t(0x9000 + i), 1, 150000, 8));
    const std::uint32_t note = b.ifd(values);
    const std::uint32_t exif = b.ifd({b.entry(37500, 7, 12, note), b.entry(0x8827, 3, 1, 100)});
    b.setFirst(b.ifd({b.entry(34665, 4, 1, exif)}));
    QBuffer buffer;
    QByteArray bytes = b.bytes();
    buffer.setBuffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    NoteEngine engine(&buffer);
    PContainerNode root;
    try {
        engine.ReadMetaData(root);
        ADD_FAILURE() << "not refused";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::LimitExceeded);
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("File too large: TIFF value bytes read is ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(", the limit is %1").arg(engine.ByteBudget())))
            << e.message().toStdString();
    }
    EXPECT_TRUE(engine.BudgetSpent());
    EXPECT_LT(engine.EntriesRead(), engine.EntryBudget());
}

// A block embedded in another format (a JPEG's EXIF segment) joins the
// tree it is read into; one that spends the walks' budget leaves that tree
// as it was, and says why.
TEST(TagWalk, AnEmbeddedBlockBeyondTheBudgetLeavesTheTreeAsItWas)
{
    for (const int entries : {10, 40}) {
        SCOPED_TRACE(entries);
        Builder b;
        b.append(QByteArray(60000, 'x'));
        std::vector<TestTiff::Entry> values;
        for (int i = 0; i < entries; ++i)
            values.push_back(b.entry(std::uint16_t(0x9000 + i), 1, 59000, 8));
        values.push_back(b.entry(272, 2, 4, 0x00434241));
        b.setFirst(b.ifd(values));
        PContainerNode root;
        PContainerNode ifd0("IFD0");
        ifd0.AddNode(PDataNode("Make", QByteArray("ours")));
        ifd0.SetAttribute("IFD", 8);
        PContainerNode tmp("TMP");
        tmp.AddNode(ifd0);
        root.AddNode(tmp);
        QString leftOut;
        const bool read = TagsFileStruct::ReadEmbeddedBlock(b.bytes(), root, &leftOut);
        const PContainerNode after = root.FindContainer("/TMP/IFD0");
        EXPECT_EQ(after.GetDataNode("Make").GetByteArrayValue(0), QByteArray("ours"));
        EXPECT_EQ(after.GetAttribute("IFD").toInt(), 8);
        EXPECT_EQ(root.SubContainerCount(), 1);
        EXPECT_EQ(root.FindContainer("/TMP").SubContainerCount(), 1);
        if (entries == 10) {
            EXPECT_TRUE(read);
            EXPECT_TRUE(leftOut.isEmpty());
            EXPECT_EQ(after.DataNodeCount(), 1 + entries + 1);
            EXPECT_EQ(after.GetDataNode("Model").GetByteArrayValue(0), QByteArray("ABC\0", 4));
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_EQ(after.DataNodeCount(), 1);
        EXPECT_TRUE(leftOut.startsWith(QStringLiteral("The EXIF metadata was left out: File too large: TIFF value bytes "
                                                      "read is ")))
            << leftOut.toStdString();
    }
}

// Values read again and again (entries whose out-of-line values are the
// whole stream) are bounded by the byte budget in the same way.
TEST(TagWalk, ValuesReadAgainAreBoundedByTheByteBudget)
{
    Builder b;
    b.append(QByteArray(200000, 'x'));
    std::vector<TestTiff::Entry> entries;
    for (int i = 0; i < 2000; ++i)
        entries.push_back(b.entry(std::uint16_t(0x9000 + i), 1, 150000, 8));
    b.setFirst(b.ifd(entries));
    Walk w(b.bytes());
    EXPECT_THROW(w.engine.ReadMetaData(w.root), FileFormatError);
    EXPECT_TRUE(w.engine.BudgetSpent());
    EXPECT_LE(w.engine.ValueBytesRead(), w.engine.ByteBudget());
    EXPECT_LT(w.engine.visited, 2000u);
}

// Entries of a type the engine does not know, as many as a directory holds:
// each is named on its directory with its type.
TEST(TagWalk, EveryEntryOfAnUnknownTypeIsNamed)
{
    Builder b;
    std::vector<TestTiff::Entry> entries;
    for (int i = 0; i < 30000; ++i)
        entries.push_back(b.entry(std::uint16_t(0x8000 + i), std::uint16_t(i % 2 ? 99 : 14), 1, 0));
    b.setFirst(b.ifd(entries));
    Walk w(b.bytes());
    EXPECT_TRUE(w.engine.ReadMetaData(w.root));
    const PContainerNode ifd0 = w.root.FindContainer("/TMP/IFD0");
    const QVariantMap unknown = ifd0.GetAttribute(TagsFileStruct::kUnknownType).toMap();
    // (A few tags of the range share a name in the table, FlashEnergy of
    // TIFF/EP and of EXIF among them: each is named apart, by its number.)
    QSet<QByteArray> names;
    for (int i = 0; i < 30000; ++i) {
        PDataNode n;
        n.SetAttribute("Id", 0x8000 + i);
        w.engine.TagsFileStruct::SetDescription(n);
        names.insert(n.GetName());
    }
    EXPECT_LT(names.size(), 30000);
    EXPECT_EQ(unknown.size(), 30000);
    EXPECT_EQ(unknown.value(QStringLiteral("FlashEnergy#41483")).toInt(), 99);
    EXPECT_EQ(unknown.value(QStringLiteral("Unknown (32769)")).toInt(), 99);
    EXPECT_EQ(ifd0.DataNodeCount(), 0);
}

} // namespace TagWalkTests
