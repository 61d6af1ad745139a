// Metadata blocks: sections, values of every stored type, lists, channel
// values sharing the tile dump.

#include "NuvelTestSupport.h"

#include "document/fileformat/formats/nuvel/NuvelMetaTypes.h"

#include "datastorage/DataChannel.h"
#include "document/MetaData.h"

#include <QColor>

using namespace NuvelTest;
using namespace Nuvel;
using namespace Nuvel::DataStorage;
using Nuvel::Document::MetaData;
using Nuvel::Document::MetaDataSection;

namespace {

typedef Document::shared_ptr<MetaData> MetaPtr;

// Writes a document body whose directory can list only the metadata block. The count WriteMetaData
// returns is also passed out through length, for a test that has to know whether anything was
// stored at all.
QByteArray WriteMetaDocument(const MetaPtr& meta, bool withExternal, long long* length = nullptr)
{
    return WriteBody([&](NuvelFileStruct& f) {
        const long long n = f.WriteMetaData(meta, withExternal);
        if (length)
            *length = n;
        // A count of 0 gets no directory entry, so ReadMetaDocument finds no TAG_META_INFO block
        // in such a document, returns an empty MetaData and sets read to false.
        Entries e;
        if (n != 0)
            e.emplace_back(TAG_META_INFO, n);
        return e;
    });
}

// Walks the directory and loads every TAG_META_INFO block into the same MetaData. The returned
// pointer is never null, even without such a block, so callers can ask for sections at once. read
// receives what ReadMetaData returned for the last such block, or false if there was none.
MetaPtr ReadMetaDocument(const QByteArray& bytes, bool* read = nullptr)
{
    Body body(bytes);
    MetaPtr meta(new MetaData());
    bool any = false;
    for (const auto& e : body.table)
        if (e.tag == TAG_META_INFO)
            any = body.window->OpenChild(e, body.base)->ReadMetaData(*body.dump, meta);
    if (read)
        *read = any;
    return meta;
}

// A missing section gives an invalid QVariant, so a comparison with the expected value fails as a
// plain test failure instead of dereferencing a null section.
QVariant ValueAt(const MetaPtr& meta, const char* section, const char* name)
{
    const auto& s = meta->GetSection(section);
    return s ? s->GetValue(name) : QVariant();
}

// A value block of a name, a type word, and raw value bytes.
QByteArray ValueBlockForMeta(const char* name, unsigned code, const QByteArray& values)
{
    // The block carries no length of its own; the directory entry written by the caller tells
    // where it ends. QByteArray(name) leaves out the closing 0 of the C string, so that is
    // appended by hand. Name "A", code 6 and value 01000000 give 41 00 06 00 01 00 00 00.
    QByteArray b(name);
    b.append('\0');
    PutU16(b, code);
    b += values;
    return b;
}

// A metadata block "/" with one section "S" holding the value blocks.
QByteArray SectionDocumentForMeta(const std::vector<QByteArray>& values)
{
    return WriteBody([&](NuvelFileStruct& f) {
        const long long start = f.Position();
        f.WriteByteArray("/");
        const long long sectionStart = f.Position();
        f.WriteByteArray("S");
        // An entry holds just a tag and a length, so entries are added in the order the blocks are
        // written, and the directory follows the blocks it lists.
        Entries inner;
        for (const QByteArray& v : values) {
            f.WriteBuffer(reinterpret_cast<const unsigned char*>(v.constData()), v.size());
            inner.emplace_back(TAG_META_VALUE, v.size());
        }
        f.WriteTagsTable(inner);
        // Taken after the inner directory is written, because a section's length covers its name,
        // its values and that directory. The length of the whole block is measured the same way,
        // from before "/" to after the outer directory.
        const long long sectionLength = f.Position() - sectionStart;
        f.WriteTagsTable({ { TAG_META_SECTION, sectionLength } });
        return Entries { { TAG_META_INFO, f.Position() - start } };
    });
}

} // namespace

TEST(NuvelMetaData, TreesOfEveryStoredTypeRoundTrip)
{
    MetaPtr meta(new MetaData());
    auto& s = meta->rwGetSection("/NUVEL");
    s->SetValue("Flag", true);
    s->SetValue("Letter", QVariant(QChar('A')));
    s->SetValue("Count", -42);
    // The integers are picked to show a lost width or sign: 4000000000 is above the largest signed
    // 32-bit value (2147483647), -5000000000 does not fit 32 bits, and 18000000000000000000 is
    // above the largest signed 64-bit value.
    s->SetValue("Unsigned", 4000000000u);
    s->SetValue("Big", QVariant(qlonglong(-5000000000ll)));
    s->SetValue("Huge", QVariant(qulonglong(18000000000000000000ull)));
    s->SetValue("Ratio", 0.125);
    s->SetValue("Bytes", QByteArray("a\x01z"));
    s->SetValue("Title", QStringLiteral("\u00c9t\u00e9"));
    s->SetValue("Colour", QColor(255, 0, 0, 128));
    s->SetValue("List", QVariantList { 1.5, 2.5 });
    // Only the deepest section gets a value; Inner has none of its own, yet the path through it
    // must still be found after reading.
    meta->rwGetSection("/NUVEL/Inner/Deep")->SetValue("Leaf", QStringLiteral("x"));
    meta->rwGetSection("/TEXT")->SetValue("Note", QStringLiteral("hello"));

    const QByteArray bytes = WriteMetaDocument(meta, false);
    // Saving the same metadata twice must give identical bytes, so the writer's output may not
    // depend on anything that changes between two calls.
    EXPECT_EQ(WriteMetaDocument(meta, false), bytes);
    bool read = false;
    const MetaPtr back = ReadMetaDocument(bytes, &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Flag"), QVariant(true));
    // The letter is compared through toInt(), 65 being the code of 'A', so this check does not
    // demand that the value comes back as a QChar.
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Letter").toInt(), 65);
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Count"), QVariant(-42));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Unsigned"), QVariant(4000000000u));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Big"), QVariant(qlonglong(-5000000000ll)));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Huge"), QVariant(qulonglong(18000000000000000000ull)));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Ratio"), QVariant(0.125));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Bytes"), QVariant(QByteArray("a\x01z")));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Title"), QVariant(QStringLiteral("\u00c9t\u00e9")));
    const QColor colour = ValueAt(back, "/NUVEL", "Colour").value<QColor>();
    EXPECT_EQ(colour.red(), 255);
    // Red has to be exact, while alpha may differ by one step after the trip through the stored
    // form.
    EXPECT_NEAR(colour.alpha(), 128, 1);
    EXPECT_EQ(ValueAt(back, "/NUVEL", "List").toList(), (QVariantList { 1.5, 2.5 }));
    EXPECT_EQ(ValueAt(back, "/NUVEL/Inner/Deep", "Leaf"), QVariant(QStringLiteral("x")));
    EXPECT_EQ(ValueAt(back, "/TEXT", "Note"), QVariant(QStringLiteral("hello")));
}

TEST(NuvelMetaData, SectionsAreChosenByName)
{
    {
        MetaPtr meta(new MetaData());
        meta->rwGetSection("/STD")->SetValue("Width", 5);
        meta->rwGetSection("/TMP")->SetValue("X", 1);
        // Starts at -1 so that the 0 expected below can only have come from the writer. /STD and
        // /TMP are not stored even with external sections switched on, which leaves nothing to
        // write.
        long long n = -1;
        WriteMetaDocument(meta, true, &n);
        EXPECT_EQ(n, 0);
    }
    MetaPtr meta(new MetaData());
    for (const char* name : { "/EXIF", "/IPTC", "/GPS", "/XMP", "/NUVEL", "/TEXT" })
        meta->rwGetSection(name)->SetValue("V", 1);
    // The camera and exchange sections follow the withExternal flag, while /NUVEL and /TEXT must
    // be present with either setting.
    for (bool external : { false, true }) {
        const MetaPtr back = ReadMetaDocument(WriteMetaDocument(meta, external));
        for (const char* name : { "/EXIF", "/IPTC", "/GPS", "/XMP" })
            EXPECT_EQ(bool(back->GetSection(name)), external) << name;
        EXPECT_TRUE(bool(back->GetSection("/NUVEL")));
        EXPECT_TRUE(bool(back->GetSection("/TEXT")));
    }
}

TEST(NuvelMetaData, ValuesWithoutAStoredFormAreLeftOut)
{
    // A type outside the metadata's value types (a string list) has no
    // stored form and is left out (the save says it: MetaDataValueStored);
    // a float and an empty list, which the first writer left out, are kept.
    MetaPtr meta(new MetaData());
    auto& s = meta->rwGetSection("/NUVEL");
    s->SetValue("Names", QStringList { "a", "b" });
    s->SetValue("Single", QVariant(1.5f));
    s->SetValue("Empty", QVariantList());
    s->SetValue("Kept", 3);
    EXPECT_FALSE(NuvelFileStruct::MetaDataValueStored(QStringList { "a", "b" }));
    // The answer for a list depends on its elements too: one string list inside makes the whole
    // list count as not stored, while a list without elements counts as stored.
    EXPECT_FALSE(NuvelFileStruct::MetaDataValueStored(QVariantList { 1, QStringList { "a" } }));
    EXPECT_TRUE(NuvelFileStruct::MetaDataValueStored(QVariantList()));
    const MetaPtr back = ReadMetaDocument(WriteMetaDocument(meta, false));
    // The section can be dereferenced directly because the other values set above keep it in the
    // document; only "Names" is dropped from it.
    EXPECT_FALSE(back->GetSection("/NUVEL")->IsExistValue("Names"));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Single"), QVariant(1.5f));
    // The type is checked as well as the value because QVariant converts between numeric types
    // when comparing, so a double 1.5 would pass the equality test above.
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Single").userType(), int(QMetaType::Float));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Empty").userType(), int(QMetaType::QVariantList));
    EXPECT_TRUE(ValueAt(back, "/NUVEL", "Empty").toList().isEmpty());
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Kept"), QVariant(3));
}

TEST(NuvelMetaData, ListsOfOneTypeKeepTheFirstFormAndOthersAreWrittenWhole)
{
    // Two values of one type: the first writer's list form, which its
    // readers read.
    {
        Writer w;
        const long long n = w.file->WriteMetaDataValue(MetaDataSection::Entry("L", QVariantList { 1, 7 }));
        const QByteArray bytes = w.take();
        EXPECT_EQ(n, bytes.size());
        // Read in pairs of bytes, low byte first: 4c00 is the name "L" with its 0, 0680 is 0x8006,
        // the list bit 0x8000 over code 6 for int, 0200 is a 16-bit count of 2, and the ints 1 and
        // 7 follow without codes of their own. That makes 14 bytes, which the returned count must
        // match.
        EXPECT_EQ(bytes.toHex(), QByteArray("4c00" "0680" "0200" "01000000" "07000000"));
    }
    // Values of two types: each with its own code (the first writer wrote
    // the string "7" as the int 7).
    {
        Writer w;
        const long long n = w.file->WriteMetaDataValue(MetaDataSection::Entry("L", QVariantList { 1, QStringLiteral("7") }));
        const QByteArray bytes = w.take();
        EXPECT_EQ(n, bytes.size());
        // 1900 is code 25, the mixed list, and its count of 2 takes 32 bits. Each element then
        // starts with its own code: 0600 before the int 1, and 0e00 (code 14, text) before
        // 37000000, which is the UTF-16 unit for "7" and a closing 0 unit.
        EXPECT_EQ(bytes.toHex(), QByteArray("4c00" "1900" "02000000" "0600" "01000000" "0e00" "37000000"));
    }
    MetaPtr meta(new MetaData());
    auto& s = meta->rwGetSection("/NUVEL");
    const QVariantList mixed { 1, QStringLiteral("7") };
    // A list of one value must come back as a list and not collapse into the bare number 2.5,
    // hence the check of its type below.
    const QVariantList one { 2.5 };
    // Puts a list inside a list, next to a byte array with a 0 in the middle. The explicit length
    // 3 is needed, since without it QByteArray would stop at that 0 and hold only "a".
    const QVariantList nested { QVariantList { 1, 2 }, QByteArray("a\0b", 3) };
    s->SetValue("Mixed", mixed);
    s->SetValue("One", one);
    s->SetValue("Nested", nested);
    const MetaPtr back = ReadMetaDocument(WriteMetaDocument(meta, false));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Mixed").toList(), mixed);
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Mixed").toList().at(1).userType(), int(QMetaType::QString));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "One").userType(), int(QMetaType::QVariantList));
    EXPECT_EQ(ValueAt(back, "/NUVEL", "One").toList(), one);
    EXPECT_EQ(ValueAt(back, "/NUVEL", "Nested").toList(), nested);
}

TEST(NuvelMetaData, HandMadeValueBlocksReadAsTheirTypes)
{
    // The same bytes appear under a signed and an unsigned code to tell the two apart: e9 is -23
    // under code 2 and 233 under code 3, and feff, low byte first, is -2 under code 4 and 65534
    // under code 5. 0000c03f is the float 1.5. The unknown code 28 stands before "After", so
    // reading that last value proves an unknown block is stepped over by its length.
    const QByteArray bytes = SectionDocumentForMeta({
        ValueBlockForMeta("Empty", 0x8000 | 11, QByteArray::fromHex("0000")),
        ValueBlockForMeta("Accent", 2, QByteArray::fromHex("e9")),
        ValueBlockForMeta("U8", 3, QByteArray::fromHex("e9")),
        ValueBlockForMeta("I16", 4, QByteArray::fromHex("feff")),
        ValueBlockForMeta("U16", 5, QByteArray::fromHex("feff")),
        ValueBlockForMeta("F", 10, QByteArray::fromHex("0000c03f")),
        ValueBlockForMeta("Unknown", 28, QByteArray::fromHex("01020304")),
        ValueBlockForMeta("After", 6, QByteArray::fromHex("05000000")),
    });
    const MetaPtr back = ReadMetaDocument(bytes);
    const auto& s = back->GetSection("/S");
    // Ends the test here if the section is missing, because s is dereferenced further down.
    ASSERT_TRUE(bool(s));
    EXPECT_EQ(ValueAt(back, "/S", "Accent"), QVariant(-23));
    EXPECT_EQ(ValueAt(back, "/S", "U8"), QVariant(233));
    EXPECT_EQ(ValueAt(back, "/S", "I16"), QVariant(-2));
    EXPECT_EQ(ValueAt(back, "/S", "U16"), QVariant(65534));
    EXPECT_FLOAT_EQ(ValueAt(back, "/S", "F").toFloat(), 1.5f);
    EXPECT_FALSE(s->IsExistValue("Unknown"));
    EXPECT_EQ(ValueAt(back, "/S", "After"), QVariant(5));
}

TEST(NuvelMetaData, SectionsOfOneNameAreMerged)
{
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        const long long start = f.Position();
        f.WriteByteArray("/");
        Entries outer;
        // Writes two sibling sections, both named "S", the first holding "A" and the second "B".
        // If the second replaced the first, "A" would be gone after reading.
        for (int k = 0; k < 2; ++k) {
            // Taken before the name is written, so that the entry's length covers the name, the
            // value and the section's own directory.
            const long long at = f.Position();
            f.WriteByteArray("S");
            const QByteArray v = ValueBlockForMeta(k ? "B" : "A", 6, QByteArray::fromHex("01000000"));
            f.WriteBuffer(reinterpret_cast<const unsigned char*>(v.constData()), v.size());
            f.WriteTagsTable({ { TAG_META_VALUE, v.size() } });
            outer.emplace_back(TAG_META_SECTION, f.Position() - at);
        }
        f.WriteTagsTable(outer);
        return Entries { { TAG_META_INFO, f.Position() - start } };
    });
    const MetaPtr back = ReadMetaDocument(bytes);
    EXPECT_TRUE(back->GetSection("/S")->IsExistValue("A"));
    EXPECT_TRUE(back->GetSection("/S")->IsExistValue("B"));
}

TEST(NuvelMetaData, AnEmptyBlockLeavesTheMetadataAlone)
{
    // The only value has an unknown code and is left out, so the section ends up with nothing in
    // it. No "/S" may then be created, and ReadMetaData must report that nothing was read.
    const QByteArray bytes = SectionDocumentForMeta({ ValueBlockForMeta("Unknown", 40, QByteArray()) });
    // Starts as true so that the false expected below has to come from ReadMetaDocument.
    bool read = true;
    const MetaPtr back = ReadMetaDocument(bytes, &read);
    EXPECT_FALSE(read);
    EXPECT_FALSE(bool(back->GetSection("/S")));
}

TEST(NuvelMetaData, ChannelValuesShareTheirTiles)
{
    // The channel spans two tiles and the fill touches just one corner, so the tiles differ in
    // content. The metadata holds a copy of this channel.
    DataChannel c(ISize(128, 64), ChannelType_u8);
    const uint8_t v = 3;
    c.fillRect(IRect(0, 0, 10, 10), &v);
    DataChannel::shared_ptr_t held(new DataChannel(c));
    MetaPtr meta(new MetaData());
    meta->rwGetSection("/NUVEL")->SetValue("Mask", QVariant::fromValue(held));
    // The channel goes out first and the metadata value after it. The count of 2 tiles once both
    // are written shows that the metadata value added none of its own; separate storage would give
    // 4.
    const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
        Entries e;
        e.emplace_back(TAG_CHANNEL, f.WriteDataChannel(c));
        e.emplace_back(TAG_META_INFO, f.WriteMetaData(meta, false));
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and so does not
        // compile in a lambda that returns Entries.
        EXPECT_EQ(f.TileCount(), 2u);
        return e;
    });
    Body body(bytes);
    DataChannel plain;
    // Both reads take their tiles from the same body.dump, which is what lets the two channels end
    // up with the same tiles in memory.
    body.child(TAG_CHANNEL)->ReadDataChannel(*body.dump, plain, nullptr);
    MetaPtr back(new MetaData());
    body.child(TAG_META_INFO)->ReadMetaData(*body.dump, back);
    const QVariant value = ValueAt(back, "/NUVEL", "Mask");
    // The type is confirmed before the value is unpacked, since value<>() on another type would
    // only give a null pointer.
    ASSERT_EQ(value.userType(), DataChannelMetaType());
    const DataChannel::shared_ptr_t read = value.value<DataChannel::shared_ptr_t>();
    ASSERT_TRUE(bool(read));
    EXPECT_EQ(read->size(), c.size());
    // Compares tile addresses and not pixels: equal contents in separate memory would fail, as the
    // tiles have to be shared after loading too.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(read->pointer_by_number(i), plain.pointer_by_number(i));
}

TEST(NuvelMetaData, HostileMetadataIsRefused)
{
    {
        // Sections nested 40 deep.
        const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
            const long long start = f.Position();
            f.WriteByteArray("/");
            // Innermost first: each level is a name, its child, a directory.
            QByteArray block;
            // Built from the inside out because each directory entry needs the finished length of
            // its child. An empty block marks the first pass, which makes the innermost section
            // and gives it the value; every later pass wraps the block made so far in another "D".
            for (int depth = 0; depth < 40; ++depth) {
                Writer w;
                w.file->WriteByteArray("D");
                w.file->WriteBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
                Entries e;
                if (!block.isEmpty())
                    e.emplace_back(TAG_META_SECTION, block.size());
                else {
                    const QByteArray v = ValueBlockForMeta("V", 6, QByteArray(4, 0));
                    w.file->WriteBuffer(reinterpret_cast<const unsigned char*>(v.constData()), v.size());
                    e.emplace_back(TAG_META_VALUE, v.size());
                }
                w.file->WriteTagsTable(e);
                block = w.take();
            }
            f.WriteBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
            f.WriteTagsTable({ { TAG_META_SECTION, block.size() } });
            return Entries { { TAG_META_INFO, f.Position() - start } };
        });
        EXPECT_EQ(ErrorOf([&] { ReadMetaDocument(bytes); }), "Damaged file!");
    }
    {
        // A list that announces more values than its block holds.
        const QByteArray bytes
            = SectionDocumentForMeta({ ValueBlockForMeta("Many", 0x8000 | 11, QByteArray::fromHex("ffff") + QByteArray(16, 0)) });
        EXPECT_EQ(ErrorOf([&] { ReadMetaDocument(bytes); }), "Damaged file!");
    }
}

// A list's count against the bytes its block holds, for every type code:
// n values of the type's smallest form (n its byte count) load, a count of
// n + 1 over the same bytes is damage (the count is checked before any
// value is read, never read beyond its block), and so is n - 1 (the last
// value would be dropped); codes outside the table are left out.
TEST(NuvelMetaData, ListCountsAgainstTheBytesOfEveryTypeCode)
{
    // Each row gives a type code and one value of it in the fewest bytes. That byte count n also
    // serves as the number of values, so a block holds n * n value bytes. For code 11, a double, n
    // is 8: 64 bytes hold exactly 8 values, a count of 9 would need 72, and a count of 7 leaves 8
    // bytes over.
    const struct {
        unsigned code;
        QByteArray smallest; // one value in its fewest bytes
    } rows[] = {
        { 1, QByteArray::fromHex("01") },
        { 2, QByteArray::fromHex("e9") },
        { 3, QByteArray::fromHex("e9") },
        { 4, QByteArray::fromHex("feff") },
        { 5, QByteArray::fromHex("feff") },
        { 6, QByteArray::fromHex("05000000") },
        { 7, QByteArray::fromHex("05000000") },
        { 8, QByteArray::fromHex("0500000000000000") },
        { 9, QByteArray::fromHex("0500000000000000") },
        { 10, QByteArray::fromHex("0000c03f") },
        { 11, QByteArray::fromHex("000000000000f83f") },
        { 13, QByteArray::fromHex("00") },
        { 14, QByteArray::fromHex("0000") },
        { 15, QByteArray::fromHex("0601") + QByteArray::fromHex("0000803f") },
        { 17, QByteArray::fromHex("00000000") },
        { 18, QByteArray::fromHex("00000000") },
        { 19, QByteArray::fromHex("00" "0000000000000000" "00000000" "00" "00000000") },
        { 20, QByteArray::fromHex("e9") },
        { 21, QByteArray::fromHex("e9") },
        { 22, QByteArray::fromHex("feff") },
        { 23, QByteArray::fromHex("feff") },
        { 24, QByteArray::fromHex("e900") },
        { 25, QByteArray::fromHex("00000000") },
        { 26, QByteArray::fromHex("0000000000000080") },
        { 27, QByteArray::fromHex("00000000") },
    };
    for (const auto& r : rows) {
        const unsigned n = unsigned(r.smallest.size());
        // No row is empty, so n is at least 1 and n - 1 can not wrap around. For the one-byte
        // types it is a count of 0 with a byte left over, which is damage as well.
        for (const unsigned count : { n - 1, n, n + 1 }) {
            SCOPED_TRACE(testing::Message() << "code " << r.code << " count " << count);
            QByteArray values;
            PutU16(values, count);
            for (unsigned i = 0; i < n; ++i)
                values += r.smallest;
            const QByteArray bytes = SectionDocumentForMeta({ ValueBlockForMeta("L", 0x8000 | r.code, values) });
            // Stays null when the read fails, so it is used only in the cases that are expected to
            // load.
            MetaPtr back;
            const QString error = ErrorOf([&] { back = ReadMetaDocument(bytes); });
            // (One text of the first writer is the rest of its block up to
            // its last 0, as that writer wrote a text holding a 0: a count
            // of 1 over two 0 units is the text of one 0.)
            const bool oneWholeText = r.code == 14 && count == 1;
            EXPECT_EQ(error, count == n || oneWholeText ? QString() : QStringLiteral("Damaged file!"));
            if (oneWholeText) {
                // The expected value is the bare text and not a list holding it, although the code
                // word carries the list bit.
                EXPECT_EQ(ValueAt(back, "/S", "L"), QVariant(QString(QChar(0))));
            }
            if (count == n) {
                ASSERT_TRUE(bool(back->GetSection("/S")));
                EXPECT_TRUE(back->GetSection("/S")->IsExistValue("L"));
            }
        }
    }
    // The codes beside the table: 0, 28 and the largest are left out.
    for (const unsigned code : { 0u, 28u, 0x7FFFu }) {
        SCOPED_TRACE(code);
        const QByteArray bytes = SectionDocumentForMeta(
            { ValueBlockForMeta("X", code, QByteArray::fromHex("01020304")), ValueBlockForMeta("After", 6, QByteArray::fromHex("05000000")) });
        MetaPtr back;
        // An ASSERT, because back is still null after a failed read and the next check
        // dereferences it.
        ASSERT_EQ(ErrorOf([&] { back = ReadMetaDocument(bytes); }), QString());
        EXPECT_FALSE(back->GetSection("/S")->IsExistValue("X"));
        EXPECT_EQ(ValueAt(back, "/S", "After"), QVariant(5));
    }
}

// Sections nest at most 32 deep (the first under the root is depth 1).
TEST(NuvelMetaData, SectionsNestAtMost32Deep)
{
    // Tests both sides of the limit: 32 levels must load and 33 must be refused. The sections are
    // built innermost first, so the value sits at the deepest level.
    for (const int levels : { 32, 33 }) {
        SCOPED_TRACE(levels);
        const QByteArray bytes = WriteBody([&](NuvelFileStruct& f) {
            const long long start = f.Position();
            f.WriteByteArray("/");
            QByteArray block;
            for (int depth = 0; depth < levels; ++depth) {
                Writer w;
                w.file->WriteByteArray("D");
                w.file->WriteBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
                Entries e;
                if (!block.isEmpty()) {
                    e.emplace_back(TAG_META_SECTION, block.size());
                } else {
                    const QByteArray v = ValueBlockForMeta("V", 6, QByteArray::fromHex("07000000"));
                    w.file->WriteBuffer(reinterpret_cast<const unsigned char*>(v.constData()), v.size());
                    e.emplace_back(TAG_META_VALUE, v.size());
                }
                w.file->WriteTagsTable(e);
                block = w.take();
            }
            f.WriteBuffer(reinterpret_cast<const unsigned char*>(block.constData()), block.size());
            f.WriteTagsTable({ { TAG_META_SECTION, block.size() } });
            return Entries { { TAG_META_INFO, f.Position() - start } };
        });
        MetaPtr back;
        const QString error = ErrorOf([&] { back = ReadMetaDocument(bytes); });
        EXPECT_EQ(error, levels <= 32 ? QString() : QStringLiteral("Damaged file!"));
        if (levels <= 32) {
            // The path repeats "/D" once for each level. Finding 7 there shows that the deepest
            // allowed section was read with its value and not merely tolerated.
            QByteArray path;
            for (int i = 0; i < levels; ++i)
                path += "/D";
            EXPECT_EQ(ValueAt(back, path.constData(), "V"), QVariant(7));
        }
    }
}

// A camera's byte arrays hold a 0 (ComponentsConfiguration 01 02 03 00,
// GPSVersionID 02 03 00 00): the first writer wrote them whole and then its
// 0, and its reader stopped at the first 0 and refused the rest of the
// block ("Damaged file!"). Such a block reads as the bytes it was written
// from; a block of the new form holds them with their length, and lists of
// them too.
TEST(NuvelMetaData, ByteArraysHoldingAZeroReadBackWhole)
{
    const QByteArray components = QByteArray::fromHex("01020300");
    const QByteArray version = QByteArray::fromHex("02030000");
    // These blocks imitate the older form, the raw content followed by one closing 0. The byte
    // array is 01 02 03 00 and then 00, and the text is the units A, 0, B, 0 and then a 0 unit.
    // Only the last 0 may be removed, so the zeros that belong to the content stay.
    const QByteArray written = SectionDocumentForMeta({
        ValueBlockForMeta("ComponentsConfiguration", 13, components + QByteArray(1, '\0')),
        ValueBlockForMeta("Text", 14, QByteArray::fromHex("41000000420000000000")),
    });
    MetaPtr back;
    ASSERT_EQ(ErrorOf([&] { back = ReadMetaDocument(written); }), QString());
    EXPECT_EQ(ValueAt(back, "/S", "ComponentsConfiguration"), QVariant(components));
    // The length 4 is passed because fromUtf16 would otherwise stop at the first 0 unit and give
    // just "A".
    EXPECT_EQ(ValueAt(back, "/S", "Text"), QVariant(QString::fromUtf16(u"A\0B\0", 4)));
    // (A block of the first writer that is not one value ending in its 0
    // is damage, as before: a list can not be told apart.)
    for (const QByteArray& block : { ValueBlockForMeta("C", 13, QByteArray::fromHex("01020304")),
                                     ValueBlockForMeta("C", 0x8000 | 13, QByteArray::fromHex("0200" "010002000300")) }) {
        // The first block ends in 04, so it lacks the closing 0. The second announces 2 values,
        // but cutting 01 00 02 00 03 00 at each 0 gives three, and nothing tells which 0 belongs
        // to a value.
        SCOPED_TRACE(block.toHex().constData());
        EXPECT_EQ(ErrorOf([&] { ReadMetaDocument(SectionDocumentForMeta({ block })); }), QStringLiteral("Damaged file!"));
    }

    MetaPtr meta(new MetaData());
    auto& exif = meta->rwGetSection("/EXIF");
    exif->SetValue("ComponentsConfiguration", components);
    exif->SetValue("Make", QByteArray("Canon\0", 6));
    exif->SetValue("Versions", QVariantList { version, QByteArray("ab") });
    meta->rwGetSection("/GPS")->SetValue("GPSVersionID", version);
    // The external sections must be switched on here, as /EXIF and /GPS are otherwise not written
    // and the checks below would find nothing.
    const QByteArray bytes = WriteMetaDocument(meta, true);
    ASSERT_EQ(ErrorOf([&] { back = ReadMetaDocument(bytes); }), QString());
    EXPECT_EQ(ValueAt(back, "/EXIF", "ComponentsConfiguration"), QVariant(components));
    EXPECT_EQ(ValueAt(back, "/EXIF", "Make"), QVariant(QByteArray("Canon\0", 6)));
    EXPECT_EQ(ValueAt(back, "/EXIF", "Versions").toList(), (QVariantList { version, QByteArray("ab") }));
    EXPECT_EQ(ValueAt(back, "/GPS", "GPSVersionID"), QVariant(version));
}

// The new codes' lengths and fields against their block: a length past the
// block, a day no date holds, a time of the day past its end, an unknown
// kind of time and an unknown code inside a mixed list are damage.
TEST(NuvelMetaData, NewValueFormsAreCheckedAgainstTheirBlocks)
{
    // Builds a date value field by field, low byte first: a valid flag, the Julian day in 8 bytes,
    // the milliseconds of the day in 4, the kind of time in 1 and the offset in seconds in 4, 18
    // bytes together. Signed fields are cast to unsigned before shifting so that a negative number
    // gives its plain bit pattern. 86399999 ms becomes ff 5b 26 05.
    auto dateBlock = [](quint8 valid, qint64 day, quint32 ms, quint8 kind, qint32 offset) {
        QByteArray v;
        v.append(char(valid));
        for (int i = 0; i < 8; ++i)
            v.append(char((quint64(day) >> (8 * i)) & 0xFF));
        for (int i = 0; i < 4; ++i)
            v.append(char((ms >> (8 * i)) & 0xFF));
        v.append(char(kind));
        for (int i = 0; i < 4; ++i)
            v.append(char((quint32(offset) >> (8 * i)) & 0xFF));
        return ValueBlockForMeta("D", 19, v);
    };
    const qint64 day = QDate(2024, 5, 6).toJulianDay();
    // Most rows come in pairs around a limit. A byte length of 3 fits its 3 bytes, while 4 runs
    // past them and 2 leaves one over. Text lengths count UTF-16 units, so 2 fits 4 bytes and 3
    // would need 6. A day has 86400000 ms, which makes 86399999 the last valid time, and an offset
    // must stay below 86400 seconds.
    const struct {
        const char* what;
        QByteArray block;
        bool damaged;
    } rows[] = {
        { "bytes of their length", ValueBlockForMeta("B", 17, QByteArray::fromHex("03000000" "010002")), false },
        { "bytes one past", ValueBlockForMeta("B", 17, QByteArray::fromHex("04000000" "010002")), true },
        { "bytes one short", ValueBlockForMeta("B", 17, QByteArray::fromHex("02000000" "010002")), true },
        { "text of its length", ValueBlockForMeta("T", 18, QByteArray::fromHex("02000000" "41000000")), false },
        { "text one past", ValueBlockForMeta("T", 18, QByteArray::fromHex("03000000" "41000000")), true },
        { "a date", dateBlock(1, day, 86399999u, 0, 0), false },
        { "the time at the day's end", dateBlock(1, day, 86400000u, 0, 0), true },
        { "a kind of time beyond 2", dateBlock(1, day, 0, 3, 0), true },
        { "an offset of a day", dateBlock(1, day, 0, 2, 86400), true },
        { "an offset below a day", dateBlock(1, day, 0, 2, 86399), false },
        { "no date", dateBlock(0, 0, 0, 0, 0), false },
        { "a mixed list", ValueBlockForMeta("M", 25, QByteArray::fromHex("01000000" "0600" "05000000")), false },
        { "a mixed list of an unknown code", ValueBlockForMeta("M", 25, QByteArray::fromHex("01000000" "1a00" "05000000")), true },
        { "a mixed list longer than its block", ValueBlockForMeta("M", 25, QByteArray::fromHex("02000000" "0600" "05000000")), true },
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        MetaPtr back;
        const QString error = ErrorOf([&] { back = ReadMetaDocument(SectionDocumentForMeta({ r.block })); });
        // A damaged row may be reported with either text, since a length or count that is too
        // large can also show up as a read past the end. A sound row must load without an error.
        if (r.damaged)
            EXPECT_TRUE(error == QStringLiteral("Damaged file!") || error == QStringLiteral("Read beyond of file!")) << error.toStdString();
        else
            EXPECT_EQ(error, QString());
    }
}
