/*
 * Checks the typed reads and writes of BaseReadWrite against bytes held in memory. Each test wraps
 * hex text in a MemoryStream with a byte-order mark, calls the stream and compares the values, the
 * element or byte counts, the position left behind and the kind of FileFormatError. The last tests
 * cover the tie between a stream and its codec, which point at each other.
 */
#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/codecs/PackBitsCodec.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Nuvel::Document::FileFormat;

namespace {

// Members are built in the order declared, so the buffer exists before the stream takes its
// address, and the stream is destroyed first, while its device is still alive.
struct MemoryStream {
    explicit MemoryStream(const QByteArray& data, unsigned short order, QIODevice::OpenMode mode = QIODevice::ReadOnly)
        : bytes(data), stream(&buffer, order)
    {
        // QBuffer ignores setBuffer() once it is open, so the array is attached first. The buffer
        // works on that array itself and not on a copy, so the struct has to keep it.
        buffer.setBuffer(&bytes);
        buffer.open(mode);
    }
    QByteArray bytes;
    QBuffer buffer;
    BaseReadWrite stream;
};

QByteArray streamHex(const char* text) { return QByteArray::fromHex(text); }

} // namespace

TEST(TypedStream, OnlyMotorolaMarkIsBigEndian)
{
    // 0x4D4C is one below the Motorola mark, so a test of the high byte alone would fail here.
    for (unsigned short order : {0, 0x4949, 0x1234, 0x4D4C}) {
        MemoryStream m(streamHex("01020304"), order);
        EXPECT_EQ(m.stream.byteOrder, 0x4949) << order;
        EXPECT_EQ(m.stream.ReadLong(), 0x04030201u) << order;
    }
    MemoryStream m(streamHex("01020304"), 0x4D4D);
    EXPECT_EQ(m.stream.ReadLong(), 0x01020304u);
}

TEST(TypedStream, ValuesOfEveryWidthInBothOrders)
{
    // 8 + 4 + 2 + 8 bytes, used up exactly by the four reads; the GetChar() after them is at the
    // end and throws.
    const QByteArray data = streamHex("3ff0000000000000" "40490fdb" "0102" "0102030405060708");
    MemoryStream be(data, 0x4D4D);
    EXPECT_EQ(be.stream.ReadDouble(), 1.0);
    EXPECT_FLOAT_EQ(be.stream.ReadFloat(), 3.14159274f);
    EXPECT_EQ(be.stream.ReadWord(), 0x0102);
    EXPECT_EQ(be.stream.ReadLongLong(), 0x0102030405060708ull);
    EXPECT_THROW(be.stream.GetChar(), FileFormatError);

    MemoryStream le(streamHex("0201"), 0x4949);
    EXPECT_EQ(le.stream.ReadWord(), 0x0102);
}

TEST(TypedStream, ShortElementBufferSwapsOnlyWholeElements)
{
    // Five bytes are two and a half elements: the result counts the two whole ones.
    MemoryStream m(streamHex("0102030405"), 0x4D4D);
    unsigned short buf[3] = {0xAAAA, 0xBBBB, 0xCCCC};
    EXPECT_EQ(m.stream.ReadBuffer(buf, 3), 2);
    EXPECT_EQ(buf[0], 0x0102);
    EXPECT_EQ(buf[1], 0x0304);
    EXPECT_EQ(buf[2] & 0xff, 0x05); // the odd byte lies as read, unswapped
}

TEST(TypedStream, Uint24BufferReversesEachSample)
{
    // Each three bytes are turned round in memory, 01 02 03 to 03 02 01, and value() takes the
    // first as the lowest, giving 0x010203.
    MemoryStream m(streamHex("010203040506"), 0x4D4D);
    uint24 buf[2];
    EXPECT_EQ(m.stream.ReadBuffer(buf, 2), 2);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buf), 6), streamHex("030201060504"));
    EXPECT_EQ(buf[0].value(), 0x010203u);
    EXPECT_EQ(buf[1].value(), 0x040506u);
}

TEST(TypedStream, PositionedReadRestoresPositionAndReportsErrors)
{
    MemoryStream m(streamHex("00112233"), 0x4D4D);
    // Position 1 is neither the start nor a place read below, so a position that was not restored
    // would show.
    m.stream.Seek(1);
    unsigned long long pos = 2;
    EXPECT_EQ(m.stream.ReadWord(pos), 0x2233);
    EXPECT_EQ(pos, 4u);
    EXPECT_EQ(m.stream.Position(), 1u);

    pos = 3; // the last byte: one byte short
    try {
        m.stream.ReadWord(pos);
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::ReadError);
        EXPECT_EQ(e.message(), QStringLiteral("Read error!"));
    }
    EXPECT_EQ(pos, 3u);
    EXPECT_EQ(m.stream.Position(), 1u);

    pos = 100; // a read-only buffer cannot seek there
    try {
        m.stream.ReadLong(pos);
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.kind(), ErrorKind::SeekError);
        EXPECT_EQ(e.message(), QStringLiteral("Seek error!"));
    }
    EXPECT_EQ(pos, 100u);

    unsigned char buf[4];
    // Buffer reads report trouble by their count and do not throw: 0 with pos unchanged when the
    // seek fails, and 2 of 4 with pos moved by 2 at the end.
    EXPECT_EQ(m.stream.ReadBuffer(buf, 4, pos), 0);
    EXPECT_EQ(pos, 100u);
    pos = 2;
    EXPECT_EQ(m.stream.ReadBuffer(buf, 4, pos), 2);
    EXPECT_EQ(pos, 4u);
    EXPECT_EQ(m.stream.Position(), 1u);
}

TEST(TypedStream, WritesInBothOrders)
{
    for (unsigned short order : {0x4949, 0x4D4D}) {
        MemoryStream m(QByteArray(), order, QIODevice::ReadWrite);
        const unsigned short words[2] = {0x0102, 0x0304};
        // Writing returns bytes, two words making 4, where ReadBuffer() returns elements.
        EXPECT_EQ(m.stream.WriteBuffer(words, 2), 4);
        EXPECT_EQ(m.stream.WriteBuffer(words, 0), 0);
        EXPECT_EQ(m.stream.WriteLong(0x0A0B0C0D), 4);
        // A C string is written with its closing zero, 61 62 00, and a null one writes nothing.
        m.stream.WriteBuffer("ab");
        m.stream.WriteBuffer(static_cast<const char*>(nullptr));
        const QByteArray expected =
            order == 0x4949 ? streamHex("02010403" "0D0C0B0A" "616200") : streamHex("01020304" "0A0B0C0D" "616200");
        EXPECT_EQ(m.buffer.data(), expected) << order;
    }
}

TEST(TypedStream, WriteToReadOnlyDeviceFails)
{
    MemoryStream m(streamHex("00"), 0x4949);
    EXPECT_THROW(m.stream.PutChar(1), FileFormatError);
    EXPECT_THROW(m.stream.WriteLong(1), FileFormatError);
}

TEST(TypedStream, ReadNeverAsksForMoreThanTheDeviceHolds)
{
    MemoryStream m(streamHex("0102"), 0x4949);
    EXPECT_EQ(m.stream.Read(1ll << 40), streamHex("0102"));
}

TEST(TypedStream, CopyGetsFreshPassThroughCodec)
{
    MemoryStream m(streamHex("0102030405"), 0x4D4D);
    m.stream.SetCodec(std::make_shared<Codecs::PackBitsCodec>(&m.stream));
    BaseReadWrite copy(m.stream);
    EXPECT_EQ(copy.byteOrder, 0x4D4D);
    EXPECT_NE(copy.GetCodec(), m.stream.GetCodec());
    // Taken as PackBits, the leading 01 would announce two literal bytes and the row would begin
    // with 02.
    unsigned char row[3];
    EXPECT_EQ(copy.ReadDecoded(row, 3), 3); // raw bytes, not PackBits
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row), 3), streamHex("010203"));
}

TEST(TypedStream, CodecOutlivingItsStreamIsDetached)
{
    std::shared_ptr<Codecs::BaseCodec> held;
    {
        MemoryStream m(streamHex("0102"), 0x4949);
        m.stream.SetCodec(std::make_shared<Codecs::PackBitsCodec>(&m.stream));
        held = m.stream.GetCodec();
    }
    // The stream has to clear this pointer when it goes, as a shared codec can live longer;
    // DecodeRow() then throws instead of reading through a dead stream.
    EXPECT_EQ(held->stream, nullptr);
    unsigned char row[2];
    EXPECT_THROW(held->DecodeRow(row, 2), FileFormatError);
}
