#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>
#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

QByteArray iptcHex(const char* text) { return QByteArray::fromHex(text); }

PContainerNode parse(const QByteArray& block)
{
    PContainerNode root;
    EXPECT_TRUE(TagsFileStruct::ParseIPTC(root, block));
    return root.GetSubContainer("IPTC");
}

QByteArray write(const shared_ptr<MetaData>& metadata, int* returned = nullptr)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TagsFileStruct engine(&buffer, 0x4949);
    const int n = engine.WriteIPTC(metadata);
    EXPECT_EQ(engine.byteOrder, 0x4949); // restored
    if (returned)
        *returned = n;
    return buffer.data();
}

QByteArray dataset(int record, int number, const QByteArray& data)
{
    QByteArray d;
    d += char(0x1C);
    d += char(record);
    d += char(number);
    d += char(data.size() >> 8);
    d += char(data.size() & 0xff);
    return d + data;
}

} // namespace

TEST(Iptc, EmptyOrTinyBlocksGiveAnEmptyContainer)
{
    for (const QByteArray& block : {QByteArray(), iptcHex("1C020500")}) {
        PContainerNode root;
        TagsFileStruct::ParseIPTC(root, block);
        EXPECT_EQ(root.SubContainerCount(), 1);
        EXPECT_EQ(root.GetSubContainer(0).GetName(), "IPTC");
        EXPECT_EQ(root.GetSubContainer(0).DataNodeCount(), 0);
    }
}

TEST(Iptc, RepeatedDatasetIsOneNodeAndWritesBackTheSame)
{
    const QByteArray block = iptcHex("1C0219000161" "1C0219000162");
    const PContainerNode iptc = parse(block + QByteArray(1, '\0'));
    ASSERT_EQ(iptc.DataNodeCount(), 1);
    const PDataNode k = iptc.GetDataNode("Keywords");
    ASSERT_EQ(k.ValueCount(), 2);
    EXPECT_EQ(k.GetStringValue(0), "a");
    EXPECT_EQ(k.GetStringValue(1), "b");
    EXPECT_EQ(k.GetAttribute("Id").toUInt(), 131097u);

    PContainerNode root;
    root.AddNode(iptc);
    auto metadata = shared_ptr<MetaData>(new MetaData);
    NodeContainerToMetaData(metadata, root);
    EXPECT_EQ(metadata->GetSection("IPTC")->GetValue("Keywords").toList().size(), 2);
    // (written in UTF-8, said first by the character set 1:90)
    int n = 0;
    EXPECT_EQ(write(metadata, &n), iptcHex("1C015A00031B2547") + block);
    EXPECT_EQ(n, 8 + block.size());
}

TEST(Iptc, CharacterSetDecidesTheDecoding)
{
    const QByteArray caption = QString::fromUtf8("Caf\xc3\xa9").toUtf8();
    const PContainerNode withSet = parse(iptcHex("1C015A00031B2547") + dataset(2, 120, caption));
    EXPECT_EQ(withSet.GetDataNode("CodeCharacterSet").GetByteArrayValue(0), iptcHex("1B2547"));
    EXPECT_EQ(withSet.GetDataNode("Caption").GetStringValue(0), QString::fromUtf8("Caf\xc3\xa9"));

    const PContainerNode without = parse(dataset(2, 120, caption));
    EXPECT_EQ(without.GetDataNode("Caption").GetStringValue(0), QString::fromLocal8Bit(caption));
}

// Texts outside ASCII are written in UTF-8 after 1:90 = ESC % G, whatever
// character set the block they came from had, and read back the same; one
// cut at the longest dataset is cut between characters.
TEST(Iptc, TextsAreWrittenInUtf8AfterTheCharacterSet)
{
    const QString cafe = QString::fromUtf8("Caf\xc3\xa9 lens"), city = QString::fromUtf8("Z\xc3\xbcrich");
    auto metadata = shared_ptr<MetaData>(new MetaData);
    metadata->rwGetSection("IPTC")->SetValue("Keywords", QVariantList{cafe, city});
    metadata->rwGetSection("IPTC")->SetValue("Caption", cafe);
    const QByteArray out = write(metadata);
    EXPECT_EQ(out, iptcHex("1C015A00031B2547") + dataset(2, 25, cafe.toUtf8()) + dataset(2, 25, city.toUtf8()) +
                       dataset(2, 120, cafe.toUtf8()));
    const PContainerNode back = parse(out);
    EXPECT_EQ(back.GetDataNode("Keywords").GetStringValue(0), cafe);
    EXPECT_EQ(back.GetDataNode("Keywords").GetStringValue(1), city);
    EXPECT_EQ(back.GetDataNode("Caption").GetStringValue(0), cafe);

    // 16383 two-byte characters and one more: the cut at 32767 bytes falls
    // inside the last character, which is left out whole (32766 bytes)
    auto longText = shared_ptr<MetaData>(new MetaData);
    longText->rwGetSection("IPTC")->SetValue("Caption", QString(16384, QChar(0xE9)));
    const QByteArray cut = write(longText);
    EXPECT_EQ(cut.mid(8, 5), dataset(2, 120, QByteArray(32766, 'x')).left(5));
    EXPECT_EQ(parse(cut).GetDataNode("Caption").GetStringValue(0), QString(16383, QChar(0xE9)));
}

TEST(Iptc, DatesTimesVersionsAndUnknowns)
{
    const PContainerNode iptc =
        parse(dataset(2, 0, iptcHex("0004")) + dataset(2, 55, "20240229") + dataset(2, 60, "134501+0100") +
              dataset(2, 6, "x") + dataset(1, 5, "dest") + dataset(3, 10, "skipped") + dataset(2, 105, "a\0b"));
    EXPECT_EQ(iptc.GetDataNode("RecordVersion").GetIntValue(0), 4);
    const PDataNode date = iptc.GetDataNode("DateCreated");
    EXPECT_EQ(date.GetValue(0).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(date.GetAttribute("Type").toInt(), 16);
    EXPECT_EQ(date.GetAttribute("Length").toInt(), 1);
    const PDataNode time = iptc.GetDataNode("TimeCreated");
    EXPECT_EQ(time.GetValue(0).toTime(), QTime(13, 45, 1));
    EXPECT_EQ(time.GetAttribute("Type").toInt(), 17);
    EXPECT_TRUE(iptc.HasDataNode("Unknown (131078)"));
    EXPECT_EQ(iptc.GetDataNode("Destination").ValueCount(), 0);
    EXPECT_EQ(iptc.GetDataNode("Headline").GetStringValue(0), "a");
    EXPECT_EQ(iptc.DataNodeCount(), 6);

    PContainerNode root;
    root.AddNode(iptc);
    auto metadata = shared_ptr<MetaData>(new MetaData);
    NodeContainerToMetaData(metadata, root);
    const QByteArray out = write(metadata);
    EXPECT_TRUE(out.contains(dataset(2, 55, "20240229")));
    EXPECT_TRUE(out.contains(dataset(2, 60, "134501+0000")));
    EXPECT_TRUE(out.contains(dataset(2, 0, iptcHex("0004"))));
    EXPECT_TRUE(out.contains(iptcHex("1C01050000"))); // a record-1 entry without value
    EXPECT_FALSE(out.contains(dataset(2, 6, "x")));
}

TEST(Iptc, LengthsBeyondTheBlockAndExtendedLengths)
{
    const PContainerNode cut = parse(iptcHex("1C02780064") + QByteArray(20, 'z'));
    EXPECT_EQ(cut.GetDataNode("Caption").GetStringValue(0), QString(20, 'z'));

    const PContainerNode ext = parse(iptcHex("1C02788004" "00000006") + "abcdef" + dataset(2, 5, "name"));
    EXPECT_EQ(ext.GetDataNode("Caption").GetStringValue(0), "abcdef");
    EXPECT_EQ(ext.GetDataNode("ObjectName").GetStringValue(0), "name");

    // An extended length field of 300 bytes ends the block instead.
    const PContainerNode odd = parse(iptcHex("1C0278812C") + QByteArray(300, 'q'));
    EXPECT_EQ(odd.DataNodeCount(), 0);

    // A version dataset cut at the block's end.
    PContainerNode root;
    EXPECT_THROW(TagsFileStruct::ParseIPTC(root, iptcHex("1C02000001" "05")), FileFormatError);
}

TEST(Iptc, WriterEdgeCases)
{
    auto none = shared_ptr<MetaData>(new MetaData);
    none->rwGetSection("/STD")->SetValue("Width", 3);
    int n = -1;
    EXPECT_TRUE(write(none, &n).isEmpty());
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(write(nullptr, &n).isEmpty());

    auto charset = shared_ptr<MetaData>(new MetaData);
    charset->rwGetSection("IPTC")->SetValue("codecharacterset", iptcHex("1B2547"));
    EXPECT_EQ(write(charset, &n), iptcHex("1C015A00031B2547"));
    EXPECT_EQ(n, 8);

    auto cased = shared_ptr<MetaData>(new MetaData);
    cased->rwGetSection("IPTC")->SetValue("keywords", QString("x"));
    cased->rwGetSection("IPTC")->SetValue("City", QString(40000, 'c'));
    const QByteArray out = write(cased);
    EXPECT_EQ(out.size(), 8 + 5 + 32767); // "keywords" is not written; the city is cut
    EXPECT_EQ(out.mid(8, 5), iptcHex("1C025A7FFF"));

    // a section of nothing the writer writes gets no block, not even 1:90
    auto unknown = shared_ptr<MetaData>(new MetaData);
    unknown->rwGetSection("IPTC")->SetValue("Unknown (131078)", QString("x"));
    EXPECT_TRUE(write(unknown, &n).isEmpty());
    EXPECT_EQ(n, 0);

    unsigned int id = 7;
    EXPECT_FALSE(GetIPTCId(MetaDataSection::Entry{"CodeCharacterSet", QVariant(), QVariant()}, id));
    EXPECT_EQ(id, 7u);
    EXPECT_TRUE(GetIPTCId(MetaDataSection::Entry{"Creator's jobtitle", QVariant(), QVariant()}, id));
    EXPECT_EQ(id, 0x20055u);
}

TEST(Iptc, MillionsOfTinyDatasetsStopAtTheLimit)
{
    QByteArray block;
    const QByteArray one = iptcHex("1C02190001") + "k";
    block.reserve(one.size() * 200000);
    for (int i = 0; i < 200000; ++i)
        block += one;
    const PContainerNode iptc = parse(block);
    EXPECT_EQ(iptc.GetDataNode("Keywords").ValueCount(), 65536);
}
