// IPTC blocks at their bounds: extended length fields of 1 to 4 bytes (0 and
// 5 end the block), a block of exactly one dataset header, the two records
// read and a third skipped, and a dataset of exactly 32767 bytes written whole
// where one more is cut.

#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Nuvel::Document;
using namespace Nuvel::Document::FileFormat;

namespace {

PContainerNode parsed(const QByteArray& block)
{
    PContainerNode root;
    EXPECT_TRUE(TagsFileStruct::ParseIPTC(root, block));
    return root.GetSubContainer("IPTC");
}

// A caption (2:120) with an extended length field of `fieldSize` bytes
// giving 6, then an object name (2:5).
QByteArray extended(int fieldSize)
{
    QByteArray b = QByteArray::fromHex("1C0278");
    b += char(0x80 | (fieldSize >> 8));
    b += char(fieldSize & 0xFF);
    for (int i = 0; i < fieldSize; ++i)
        b += char(i + 1 == fieldSize ? 6 : 0);
    return b + "abcdef" + QByteArray::fromHex("1C02050004") + "name";
}

} // namespace

TEST(IptcBounds, ExtendedLengthFieldsOfOneToFourBytes)
{
    for (int fieldSize : { 1, 2, 3, 4 }) {
        const PContainerNode iptc = parsed(extended(fieldSize));
        EXPECT_EQ(iptc.GetDataNode("Caption").GetStringValue(0), QString("abcdef")) << fieldSize;
        EXPECT_EQ(iptc.GetDataNode("ObjectName").GetStringValue(0), QString("name")) << fieldSize;
    }
    for (int fieldSize : { 0, 5 }) {
        const PContainerNode iptc = parsed(extended(fieldSize));
        EXPECT_EQ(iptc.DataNodeCount(), 0) << fieldSize;
    }
}

// Five bytes make a dataset header (an empty caption); four are too few for
// one and are left alone.
TEST(IptcBounds, BlockOfExactlyOneHeader)
{
    const PContainerNode five = parsed(QByteArray::fromHex("1C02780000"));
    EXPECT_EQ(five.DataNodeCount(), 1);
    EXPECT_EQ(parsed(QByteArray::fromHex("1C027800")).DataNodeCount(), 0);
    // a dataset that ends exactly at the block's end, then a header of four bytes
    const PContainerNode exact
        = parsed(QByteArray::fromHex("1C02050002") + "ab" + QByteArray::fromHex("1C020500"));
    EXPECT_EQ(exact.GetDataNode("ObjectName").ValueCount(), 1);
    EXPECT_EQ(exact.GetDataNode("ObjectName").GetStringValue(0), QString("ab"));
}

// Records 1 and 2 are read; another record's datasets are stepped over.
TEST(IptcBounds, RecordsOneAndTwoOnly)
{
    const QByteArray block = QByteArray::fromHex("1C0305000378797A") + QByteArray::fromHex("1C00050001") + "q"
        + QByteArray::fromHex("1C02050004") + "name" + QByteArray::fromHex("1C015A0003")
        + QByteArray::fromHex("1B2547");
    const PContainerNode iptc = parsed(block);
    EXPECT_EQ(iptc.DataNodeCount(), 2);
    EXPECT_EQ(iptc.GetDataNode("ObjectName").GetStringValue(0), QString("name"));
    EXPECT_EQ(iptc.GetDataNode("Id", QVariant(0x1005Au)).GetByteArrayValue(0), QByteArray::fromHex("1B2547"));
}

TEST(IptcBounds, DatasetOf32767BytesIsWrittenWhole)
{
    for (const int size : { 32766, 32767, 32768 }) {
        auto metadata = shared_ptr<MetaData>(new MetaData);
        metadata->rwGetSection("IPTC")->SetValue("City", QString(size, 'c'));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        TagsFileStruct engine(&buffer, 0x4949);
        engine.WriteIPTC(metadata);
        // (after the character set 1:90, 8 bytes)
        const QByteArray out = buffer.data().mid(8);
        EXPECT_EQ(buffer.data().left(8), QByteArray("\x1c\x01\x5a\x00\x03\x1b%G", 8)) << size;
        const int kept = std::min(size, 32767);
        EXPECT_EQ(out.size(), 5 + kept) << size;
        EXPECT_EQ(uchar(out[3]) << 8 | uchar(out[4]), kept) << size;
        EXPECT_EQ(parsed(out).GetDataNode("City").GetStringValue(0).size(), kept) << size;
    }
}
