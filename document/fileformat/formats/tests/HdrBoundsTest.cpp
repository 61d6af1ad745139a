// Radiance HDR at its bounds: the scanline sizes the reader takes, the
// decimation of the thumbnail on each side, the longest literal and run the
// row codec writes.

#include "Tools.h"
#include "document/fileformat/formats/hdr/FileFormatHDR.h"
#include "document/fileformat/formats/hdr/HdrCodecs.h"
#include "document/fileformat/formats/hdr/HdrFileStruct.h"

#include <string>

using namespace FormatTests;

namespace {

QByteArray radiance(const std::string& resolution, const QByteArray& scanlines = QByteArray())
{
    return QByteArray("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n") + QByteArray(resolution.c_str()) + "\n"
        + scanlines;
}

// LoadPlane's result and error kind.
std::pair<bool, ErrorKind> loadHdr(QByteArray bytes)
{
    FileFormatHDR format;
    QBuffer buffer(&bytes);
    PixelPlane plane;
    ProfilePtr profile;
    shared_ptr<MetaData> metadata(new MetaData);
    const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    return { ok, ok ? ErrorKind::Generic : format.LastErrorKind() };
}

QByteArray encodeComponents(const QByteArray& row)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    stream.SetCodec(std::make_shared<Codecs::NewRleCodec>(&stream));
    stream.WriteEncoded(reinterpret_cast<const unsigned char*>(row.constData()), unsigned(row.size()));
    return out;
}

QByteArray decodeComponents(QByteArray bytes, int n)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    BaseReadWrite stream(&buffer, 0x4D4D);
    stream.SetCodec(std::make_shared<Codecs::NewRleCodec>(&stream));
    QByteArray back(n, '\0');
    const int got = stream.ReadDecoded(reinterpret_cast<unsigned char*>(back.data()), unsigned(n));
    return got == n ? back : QByteArray();
}

} // namespace

struct SizeRow {
    const char* line;
    bool sizeRefused; // Unsupported image size
};

class HdrSizeRows : public ::testing::TestWithParam<SizeRow>
{
};

// Each side from 1 to 32767, in both the Y-first and the X-first forms (the
// second number is the width in one and the height in the other). A size the
// reader takes fails only later, on the scanlines the file lacks.
TEST_P(HdrSizeRows, SidesFromOneTo32767)
{
    const SizeRow& r = GetParam();
    const auto result = loadHdr(radiance(r.line));
    EXPECT_FALSE(result.first) << r.line;
    if (r.sizeRefused)
        EXPECT_EQ(result.second, ErrorKind::Unsupported) << r.line;
    else
        EXPECT_NE(result.second, ErrorKind::Unsupported) << r.line;
}

INSTANTIATE_TEST_SUITE_P(Rows, HdrSizeRows,
    ::testing::Values(SizeRow { "-Y 1 +X 32767", false }, SizeRow { "-Y 1 +X 32768", true },
        SizeRow { "-Y 32767 +X 1", false }, SizeRow { "-Y 32768 +X 1", true },
        SizeRow { "+X 32767 -Y 1", false }, SizeRow { "+X 32768 -Y 1", true },
        SizeRow { "+X 1 -Y 32767", false }, SizeRow { "+X 1 -Y 32768", true }, SizeRow { "-Y 1 +X 1", false },
        SizeRow { "-Y 1 +X 0", true }, SizeRow { "-Y 0 +X 1", true }, SizeRow { "+X 0 -Y 1", true },
        SizeRow { "+X 1 -Y 0", true }, SizeRow { "-X 1 +Y -1", true }));

// One pixel loads (the flat form of a scanline shorter than 8 pixels).
TEST(HdrSizeBounds, OnePixelLoads)
{
    EXPECT_TRUE(loadHdr(radiance("-Y 1 +X 1", QByteArray::fromHex("80808081"))).first);
}

struct DecimationRow {
    unsigned width, height, minSize, factor;
};

class HdrDecimationRows : public ::testing::TestWithParam<DecimationRow>
{
};

// The largest factor of 8, 4, 2 that leaves either side at least minSize,
// else 1.
TEST_P(HdrDecimationRows, FactorOnEachSide)
{
    const DecimationRow& r = GetParam();
    EXPECT_EQ(HdrFileStruct::DecimationFactor(r.width, r.height, r.minSize), r.factor)
        << r.width << " x " << r.height << " / " << r.minSize;
}

INSTANTIATE_TEST_SUITE_P(Rows, HdrDecimationRows,
    ::testing::Values(DecimationRow { 4096, 10, 512, 8 }, DecimationRow { 4095, 10, 512, 4 },
        DecimationRow { 10, 4096, 512, 8 }, DecimationRow { 10, 4095, 512, 4 },
        DecimationRow { 2048, 10, 512, 4 }, DecimationRow { 2047, 10, 512, 2 },
        DecimationRow { 10, 2047, 512, 2 }, DecimationRow { 1024, 1, 512, 2 },
        DecimationRow { 1023, 1, 512, 1 }, DecimationRow { 1, 1024, 512, 2 },
        DecimationRow { 1, 1023, 512, 1 }, DecimationRow { 4000, 100, 512, 4 },
        DecimationRow { 100, 4000, 512, 4 }));

struct LiteralRow {
    int distinct; // leading distinct values in component 0
    const char* codes; // the code bytes of component 0, values left out
};

// A literal holds at most 127 values: 127 are one code, 128 two (127 + 1).
// A run holds at most 127 too. Components 1 to 3 are flat.
TEST(HdrRowCodecBounds, LongestLiteralAndRun)
{
    struct Row {
        int width;
        bool distinct; // component 0: 0, 1, 2, ... or all 9
        std::vector<int> codes;
    };
    const Row rows[] = {
        { 126, true, { 126 } },
        { 127, true, { 127 } },
        { 128, true, { 127, 1 } },
        { 129, true, { 127, 2 } },
        { 254, true, { 127, 127 } },
        { 255, true, { 127, 127, 1 } },
        { 127, false, { 128 + 127 } },
        { 128, false, { 128 + 127, 1 } },
        { 129, false, { 128 + 127, 128 + 2 } },
        { 126, false, { 128 + 126 } },
    };
    for (const Row& r : rows) {
        QByteArray row(r.width * 4, char(5));
        for (int x = 0; x < r.width; ++x)
            row[x * 4] = char(r.distinct ? x : 9);
        const QByteArray out = encodeComponents(row);
        // walk component 0's codes
        std::vector<int> codes;
        int at = 4, covered = 0;
        while (covered < r.width && at < out.size()) {
            const int k = uchar(out[at]);
            codes.push_back(k);
            covered += k > 128 ? k - 128 : k;
            at += 1 + (k > 128 ? 1 : k);
        }
        EXPECT_EQ(codes, r.codes) << r.width << (r.distinct ? " distinct" : " equal");
        EXPECT_EQ(decodeComponents(out, r.width * 4), row) << r.width;
    }
}

// A count byte of exactly 128 is a literal of 128 in the reader, 129 a run of
// one; the writer never gives 128, the reader takes it.
TEST(HdrRowCodecBounds, ReaderCountsAt128And129)
{
    QByteArray literal = QByteArray::fromHex("02020080") + QByteArray(1, char(128));
    for (int i = 0; i < 128; ++i)
        literal.append(char(i));
    literal += QByteArray::fromHex("FF00"
                                   "8100"
                                   "FF00"
                                   "8100"
                                   "FF00"
                                   "8100");
    const QByteArray back = decodeComponents(literal, 128 * 4);
    ASSERT_EQ(back.size(), 128 * 4);
    for (int x = 0; x < 128; ++x) {
        EXPECT_EQ(uchar(back[x * 4]), x);
        EXPECT_EQ(uchar(back[x * 4 + 1]), 0);
    }
    QByteArray runOfOne = QByteArray::fromHex("02020001"
                                              "8107"
                                              "8108"
                                              "8109"
                                              "810A");
    EXPECT_EQ(decodeComponents(runOfOne, 4).toHex(), QByteArray("0708090a"));
}
