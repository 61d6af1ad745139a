/*
 * Runs the PackBits and zlib row codecs through a BaseReadWrite stream that works on a byte array
 * in memory. A test installs a codec, sends rows through WriteEncoded or ReadDecoded, and compares
 * the raw bytes or the decoded values. Some inputs are hand-written hex or come from zlib's own
 * compress, so the decoders are not judged by their own encoders alone. After zlib data is
 * written, the codec must be flushed or dropped before the buffer is examined, because the data is
 * complete only then.
 */
#include "document/fileformat/BaseReadWrite.h"
#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/codecs/PackBitsCodec.h"
#include "document/fileformat/codecs/ZipCodec.h"

#include <QBuffer>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <vector>

using namespace Nuvel::Document::FileFormat;

namespace {

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }

// The stream points to the buffer and the buffer to the bytes, so the members stand in that order:
// destruction runs backwards, and a codec that still writes while it is destroyed with the stream
// finds the buffer alive. The buffer is opened in the constructor body, before a codec can be
// installed.
struct Memory {
    explicit Memory(const QByteArray& data = QByteArray(), unsigned short order = 0x4949)
        : bytes(data), stream(&buffer, order)
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
    }
    template <typename C> void use() { stream.SetCodec(std::make_shared<C>(&stream)); }
    QByteArray bytes;
    QBuffer buffer;
    BaseReadWrite stream;
};

// Encodes one row with a fresh codec. The count from WriteEncoded must be the bytes put out, not
// the row's length. An ASSERT would not compile here, since the function returns a value.
QByteArray packBits(const QByteArray& row)
{
    Memory m;
    m.use<Codecs::PackBitsCodec>();
    const int written = m.stream.WriteEncoded(reinterpret_cast<const unsigned char*>(row.constData()), row.size());
    EXPECT_EQ(written, m.buffer.data().size());
    return m.buffer.data();
}

} // namespace

struct PackBitsCase {
    const char* name;
    QByteArray row;
    QByteArray encoded;
};

class PackBitsEncode : public ::testing::TestWithParam<PackBitsCase> {};

// Decoding starts from the expected bytes rather than from the encoder's output, so a mistake made
// alike in both directions still shows.
TEST_P(PackBitsEncode, WritesExpectedRunsAndDecodesBack)
{
    const PackBitsCase& c = GetParam();
    EXPECT_EQ(packBits(c.row).toHex(), c.encoded.toHex());
    Memory m(c.encoded);
    m.use<Codecs::PackBitsCodec>();
    QByteArray row(c.row.size(), 0);
    EXPECT_EQ(m.stream.ReadDecoded(reinterpret_cast<unsigned char*>(row.data()), row.size()), c.row.size());
    EXPECT_EQ(row, c.row);
}

static QByteArray distinct(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += char(i);
    return b;
}

// A header n up to 7F is followed by n + 1 literal bytes; from 81 up it repeats the next byte 257
// - n times. Two cases pass the limit of 128 by a little: the run of 130 splits into 81 (128
// copies) and FF (2 copies), and the 129 distinct bytes into 7F (128 literals) and 00 (the last
// one).
INSTANTIATE_TEST_SUITE_P(
    Cases, PackBitsEncode,
    ::testing::Values(PackBitsCase{"repeat_then_literal", hex("01010203"), hex("FF01010203")},
                      PackBitsCase{"single", hex("07"), hex("0007")},
                      PackBitsCase{"run_of_130", QByteArray(130, char(0xAB)), hex("81ABFFAB")},
                      PackBitsCase{"literal_129", distinct(129), hex("7F") + distinct(128) + hex("00") + char(128)},
                      PackBitsCase{"literal_then_pair", hex("010203030304"), hex("010102FE030004")}),
    [](const ::testing::TestParamInfo<PackBitsCase>& i) { return std::string(i.param.name); });

TEST(PackBits, DecodeSkipsNoOpAndCutsRunsAtRowEnd)
{
    // 80 (no-op), literal of 4 with room for 3, then a byte that stays unread.
    Memory m(hex("80" "03AABBCCDD" "EE"));
    m.use<Codecs::PackBitsCodec>();
    unsigned char row[3];
    EXPECT_EQ(m.stream.ReadDecoded(row, 3), 3);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row), 3), hex("AABBCC"));
    EXPECT_EQ(m.stream.Position(), 5u); // DD and EE left in the stream

    Memory r(hex("F0" "11"));
    r.use<Codecs::PackBitsCodec>();
    unsigned char rep[4];
    EXPECT_EQ(r.stream.ReadDecoded(rep, 4), 4); // a run of 17 cut at 4
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(rep), 4), hex("11111111"));
}

TEST(PackBits, DataEndingEarlyIsReadError)
{
    // 05 promises six literal bytes and two follow; FE announces a run of three without the byte
    // to repeat.
    for (const char* data : {"", "05AABB", "FE"}) {
        Memory m(hex(data));
        m.use<Codecs::PackBitsCodec>();
        unsigned char row[6];
        try {
            m.stream.ReadDecoded(row, 6);
            FAIL() << data;
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.kind(), ErrorKind::ReadError) << data;
        }
    }
}

TEST(PackBits, WideRowsAreCodedInStreamOrder)
{
    Memory m(QByteArray(), 0x4D4D);
    m.use<Codecs::PackBitsCodec>();
    const unsigned short words[2] = {0x0102, 0x0102};
    m.stream.WriteEncoded(words, 2);
    // Runs are sought among bytes, not words: two equal words become 01 02 01 02, where no
    // neighbours match, so one literal of four results. The counts passed and returned are in
    // elements, here 2.
    EXPECT_EQ(m.buffer.data(), hex("03" "01020102"));
    m.stream.Seek(0);
    unsigned short back[2] = {};
    EXPECT_EQ(m.stream.ReadDecoded(back, 2), 2);
    EXPECT_EQ(back[0], 0x0102);
    EXPECT_EQ(back[1], 0x0102);

    Memory f(QByteArray(), 0x4D4D);
    f.use<Codecs::PackBitsCodec>();
    const float values[3] = {1.5f, -2.0f, 1e-20f};
    f.stream.WriteEncoded(values, 3);
    f.stream.Seek(0);
    float fb[3] = {};
    EXPECT_EQ(f.stream.ReadDecoded(fb, 3), 3);
    EXPECT_EQ(std::memcmp(values, fb, sizeof(values)), 0);
}

TEST(Zip, RoundTripOfSeveralRowsInOneStream)
{
    Memory m;
    m.use<Codecs::ZipCodec>();
    std::vector<unsigned char> rows(3 * 5000);
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<unsigned char>((i * 7) ^ (i >> 5));
    for (int r = 0; r < 3; ++r)
        m.stream.WriteEncoded(rows.data() + r * 5000, 5000);
    // Deflate holds output back, so the flush has to come before the buffer is read and before the
    // stream is moved back to its start.
    m.stream.GetCodec()->FlushData();
    // The data is one zlib stream that zlib itself reads back.
    std::vector<unsigned char> check(rows.size());
    uLongf size = uLongf(check.size());
    const QByteArray z = m.buffer.data();
    ASSERT_EQ(uncompress(check.data(), &size, reinterpret_cast<const Bytef*>(z.constData()), uLong(z.size())), Z_OK);
    EXPECT_EQ(check, rows);

    m.stream.Seek(0);
    // Decoding starts with a new codec, whose state must then last over three reads, because the
    // rows do not begin streams of their own.
    m.use<Codecs::ZipCodec>();
    std::vector<unsigned char> back(5000);
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(m.stream.ReadDecoded(back.data(), 5000), 5000);
        EXPECT_TRUE(std::equal(back.begin(), back.end(), rows.begin() + r * 5000));
    }
}

TEST(Zip, ShortStreamGivesWhatItHasThenZeroAndHandsBackTrailingBytes)
{
    const QByteArray plain("hello");
    QByteArray z(64, 0);
    uLongf zsize = uLongf(z.size());
    compress(reinterpret_cast<Bytef*>(z.data()), &zsize, reinterpret_cast<const Bytef*>(plain.constData()), 5);
    z.truncate(int(zsize));
    Memory m(z + "TAIL");
    m.use<Codecs::ZipCodec>();
    unsigned char row[10];
    EXPECT_EQ(m.stream.ReadDecoded(row, 10), 5);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row), 5), plain);
    EXPECT_EQ(m.stream.ReadDecoded(row, 10), 0);
    // Input that the codec fetched beyond the end of the zlib data has to be returned to the
    // stream, or this read would miss these bytes.
    EXPECT_EQ(m.stream.Read(4), QByteArray("TAIL"));
}

TEST(Zip, CorruptDataThrowsAndEmptyDataGivesZero)
{
    Memory bad(hex("78DAFFFFFFFFFFFF"));
    bad.use<Codecs::ZipCodec>();
    unsigned char row[16];
    EXPECT_THROW(bad.stream.ReadDecoded(row, 16), FileFormatError);

    Memory empty;
    empty.use<Codecs::ZipCodec>();
    EXPECT_EQ(empty.stream.ReadDecoded(row, 16), 0);
}

TEST(Zip, DestroyingTheCodecFinishesTheData)
{
    Memory m;
    m.use<Codecs::ZipCodec>();
    const unsigned char row[4] = {1, 2, 3, 4};
    m.stream.WriteEncoded(row, 4);
    // Memory keeps no pointer to the codec, so this drops the last reference and the destructor
    // runs.
    m.stream.SetCodec(nullptr); // back to pass-through: the deflate codec flushes
    unsigned char check[4];
    uLongf size = 4;
    const QByteArray z = m.buffer.data();
    ASSERT_EQ(uncompress(check, &size, reinterpret_cast<const Bytef*>(z.constData()), uLong(z.size())), Z_OK);
    EXPECT_EQ(std::memcmp(check, row, 4), 0);
}

// Each byte is added to the decoded one before it, modulo 256: 05, then 05 + 01 = 06, 06 + 01 =
// 07, and 07 + FE = 105, of which 05 stays.
TEST(ZipPred, ByteDifferencesAreSummed)
{
    const QByteArray diffs = hex("050101FE");
    QByteArray z(64, 0);
    uLongf zsize = uLongf(z.size());
    compress(reinterpret_cast<Bytef*>(z.data()), &zsize, reinterpret_cast<const Bytef*>(diffs.constData()), 4);
    z.truncate(int(zsize));
    Memory m(z);
    m.use<Codecs::ZipPredCodec>();
    unsigned char row[4];
    EXPECT_EQ(m.stream.ReadDecoded(row, 4), 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(row), 4), hex("05060705"));
}

template <typename Codec> std::vector<float> floatRoundTrip(const std::vector<float>& values, unsigned short order)
{
    Memory m(QByteArray(), order);
    m.use<Codec>();
    m.stream.WriteEncoded(values.data(), unsigned(values.size()));
    m.stream.GetCodec()->FlushData();
    m.stream.Seek(0);
    std::vector<float> back(values.size());
    EXPECT_EQ(m.stream.ReadDecoded(back.data(), unsigned(back.size())), int(back.size()));
    return back;
}

TEST(ZipPred, FloatAndWordRowsRoundTripInBothOrders)
{
    const std::vector<float> values = {0.0f, 1.0f, -3.25f, 1e10f, 7.5e-5f, 2.0f};
    for (unsigned short order : {0x4949, 0x4D4D}) {
        EXPECT_EQ(floatRoundTrip<Codecs::ZipPredCodec>(values, order), values) << order;
        // Plain deflate writes values but reads byte planes: not symmetric.
        EXPECT_NE(floatRoundTrip<Codecs::ZipCodec>(values, order), values) << order;

        Memory m(QByteArray(), order);
        m.use<Codecs::ZipPredCodec>();
        // The row falls from 10 to 9 and from 65535 to 0, so differences between neighbours go
        // below zero and must wrap to come back exactly.
        const unsigned short words[5] = {10, 9, 65535, 0, 300};
        m.stream.WriteEncoded(words, 5);
        m.stream.GetCodec()->FlushData();
        m.stream.Seek(0);
        unsigned short back[5] = {};
        EXPECT_EQ(m.stream.ReadDecoded(back, 5), 5);
        EXPECT_EQ(std::memcmp(words, back, sizeof(words)), 0) << order;
    }
}
