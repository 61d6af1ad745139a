// The directory reader's entry forms at their bounds: byte-sized values of
// 4 in the entry and 5 out of line, shorts of 2 and 3, one long and two, and
// the field types 13 (read) and 14 (refused).

#include "TiffBuilder.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/TagsFileStruct.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Nuvel::Document::FileFormat;
using TestTiff::Builder;
using TestTiff::Entry;

namespace {

struct EntryRead {
    bool thrown = false;
    PDataNode node;
};

// The entry `make(b)` read from a little-endian stream.
EntryRead readOne(const std::function<Entry(Builder&)>& make)
{
    Builder b;
    const Entry e = make(b);
    const std::uint32_t at = b.ifd({ e });
    QByteArray bytes = b.bytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TagsFileStruct engine(&buffer);
    engine.byteOrder = 0x4949;
    engine.Seek(at + 2);
    EntryRead r;
    try {
        engine.GetTiffTag(r.node, 0);
    } catch (const FileFormatError&) {
        r.thrown = true;
    }
    return r;
}

} // namespace

// Four bytes sit in the entry; five are at the offset the entry gives.
TEST(TagReadBounds, ByteValuesFourInlineFiveOutOfLine)
{
    for (const std::uint16_t type : { 1, 2, 6, 7 }) {
        const EntryRead four = readOne([&](Builder& b) {
            return Entry { 0x9999, type, 4, QByteArray("wxyz") };
        });
        ASSERT_FALSE(four.thrown) << type;
        EXPECT_EQ(four.node.GetByteArrayValue(0), QByteArray("wxyz")) << type;
        EXPECT_FALSE(four.node.HasAttribute("Offset")) << type;
        const EntryRead five = readOne([&](Builder& b) {
            const std::uint32_t at = b.append("abcde");
            return b.entry(0x9999, type, 5, at);
        });
        ASSERT_FALSE(five.thrown) << type;
        EXPECT_EQ(five.node.GetByteArrayValue(0), QByteArray("abcde")) << type;
    }
}

TEST(TagReadBounds, ShortsTwoInlineThreeOutOfLine)
{
    const EntryRead two = readOne([](Builder& b) { return Entry { 0x9999, 3, 2, b.shorts(7, 65535) }; });
    ASSERT_EQ(two.node.ValueCount(), 2);
    EXPECT_EQ(two.node.GetIntValue(0), 7);
    EXPECT_EQ(two.node.GetIntValue(1), 65535);
    const EntryRead three = readOne([](Builder& b) {
        const std::uint32_t at = b.append(b.shorts(1, 2) + b.shorts(3));
        return b.entry(0x9999, 3, 3, at);
    });
    ASSERT_EQ(three.node.ValueCount(), 3);
    EXPECT_EQ(three.node.GetIntValue(0), 1);
    EXPECT_EQ(three.node.GetIntValue(2), 3);
    const EntryRead signedTwo = readOne([](Builder& b) {
        return Entry { 0x9999, 8, 2, b.shorts(0x8000, 0x7FFF) };
    });
    EXPECT_EQ(signedTwo.node.GetIntValue(0), -32768);
    EXPECT_EQ(signedTwo.node.GetIntValue(1), 32767);
}

TEST(TagReadBounds, LongsOneInlineTwoOutOfLine)
{
    for (const std::uint16_t type : { 4, 9, 13 }) {
        const EntryRead one = readOne([&](Builder& b) { return b.entry(0x9999, type, 1, 0xFFFFFFFEu); });
        ASSERT_EQ(one.node.ValueCount(), 1) << type;
        EXPECT_EQ(one.node.GetUIntValue(0), 0xFFFFFFFEu) << type;
        const EntryRead two = readOne([&](Builder& b) {
            const std::uint32_t at = b.append(b.u32(5) + b.u32(0x80000000u));
            return b.entry(0x9999, type, 2, at);
        });
        ASSERT_EQ(two.node.ValueCount(), 2) << type;
        EXPECT_EQ(two.node.GetUIntValue(0), 5u) << type;
        EXPECT_EQ(two.node.GetUIntValue(1), 0x80000000u) << type;
    }
    const EntryRead offset = readOne([](Builder& b) { return b.entry(0x9999, 4, 1, 1234); });
    EXPECT_EQ(offset.node.GetAttribute("Offset").toUInt(), 1234u);
}

// Types 1 to 13 are read; 0, 14 and above (BigTIFF's 16 to 18 among them)
// are marked, with no values, and not thrown: the directory goes on.
TEST(TagReadBounds, FieldTypesUpTo13)
{
    for (const std::uint16_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 99, 65535}) {
        const EntryRead r = readOne([&](Builder& b) { return b.entry(0x9999, type, 1, 0); });
        EXPECT_FALSE(r.thrown) << type;
        EXPECT_EQ(r.node.GetAttribute("Type").toInt(), type);
        const bool unknown = type == 0 || type >= 14;
        EXPECT_EQ(r.node.GetAttribute(TagsFileStruct::kUnknownType).toBool(), unknown) << type;
        EXPECT_EQ(r.node.ValueCount(), unknown ? 0 : 1) << type;
    }
}
