// Rows at the bounds of the framework's comparisons and tables: each value
// exactly at a limit and on either side of it, both fields of every pair,
// and every row of the type tables through their public lookups.

#include "FakeFormat.h"

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/ReaderLimits.h"
#include "document/fileformat/TagTables.h"
#include "document/fileformat/TagsFileStruct.h"

#include "datastorage/PixelExchange.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

using namespace TestFormats;
using Nuvel::Document::FileFormat::ErrorKind;
using Nuvel::Document::FileFormat::FileFormatError;
using Nuvel::Document::FileFormat::ReaderLimits;
namespace FF = Nuvel::Document::FileFormat;

namespace {

ErrorKind kindOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileFormatError& e) {
        return e.kind();
    }
    return ErrorKind::Generic;
}

} // namespace

// ---------------------------------------------------------------- limits

struct PixelRow {
    std::uint64_t width, height;
    bool refused;
};

class PixelLimitRows : public ::testing::TestWithParam<PixelRow>
{
};

// Both sides of the pair count: one more row or one more column than the
// limit is refused, whichever side carries it.
TEST_P(PixelLimitRows, RefusedOnlyAboveTheLimit)
{
    const PixelRow& r = GetParam();
    const ReaderLimits limits;
    const ErrorKind k = kindOf([&] { limits.checkPixels(r.width, r.height, "image size"); });
    EXPECT_EQ(k == ErrorKind::LimitExceeded, r.refused) << r.width << " x " << r.height;
}

INSTANTIATE_TEST_SUITE_P(Rows, PixelLimitRows,
    ::testing::Values(PixelRow { 16384, 16384, false }, PixelRow { 16385, 16384, true },
        PixelRow { 16384, 16385, true }, PixelRow { 16383, 16384, false }, PixelRow { 16384, 16383, false },
        PixelRow { 1ull << 28, 1, false }, PixelRow { (1ull << 28) + 1, 1, true },
        PixelRow { 1, (1ull << 28) + 1, true }, PixelRow { 1, 1ull << 28, false },
        PixelRow { 1ull << 32, 1ull << 32, true }, // the product overflows 64 bits
        PixelRow { 0, 1ull << 40, false }));

TEST(ReaderLimitsBounds, AllocationOneBelowAtAndAbove)
{
    const ReaderLimits limits;
    EXPECT_NO_THROW(limits.checkAllocation(limits.maxAllocation - 1, "buffer"));
    EXPECT_NO_THROW(limits.checkAllocation(limits.maxAllocation, "buffer"));
    EXPECT_EQ(kindOf([&] { limits.checkAllocation(limits.maxAllocation + 1, "buffer"); }),
        ErrorKind::LimitExceeded);
}

TEST(ReaderLimitsBounds, SaturatedProductAtTheEdgeOf64Bits)
{
    const std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    // (2^32 - 1)(2^32 + 1) = 2^64 - 1 fits exactly; 2^32 * 2^32 does not.
    EXPECT_EQ(FF::mulSaturated(0xFFFFFFFFull, 0x100000001ull), top);
    EXPECT_EQ(FF::mulSaturated(0xFFFFFFFFull, 0x100000000ull), 0xFFFFFFFF00000000ull);
    EXPECT_EQ(FF::mulSaturated(1ull << 32, 1ull << 32), top);
    EXPECT_EQ(FF::mulSaturated(1ull << 63, 2), top);
    EXPECT_EQ(FF::mulSaturated(1ull << 62, 2), 1ull << 63);
    EXPECT_EQ(FF::mulSaturated(top, 1), top);
    EXPECT_EQ(FF::mulSaturated(top, 0), 0u);
}

// ---------------------------------------------------------------- type tables

struct MaskRow {
    unsigned mask;
    int written;
};

class WrittenTypeRows : public ::testing::TestWithParam<MaskRow>
{
};

TEST_P(WrittenTypeRows, EveryMaskOfTheTables)
{
    EXPECT_EQ(FF::WrittenType(GetParam().mask), GetParam().written) << std::hex << GetParam().mask;
}

INSTANTIATE_TEST_SUITE_P(Rows, WrittenTypeRows,
    ::testing::Values(MaskRow { 0x4000, FF::TIFF_DATETIME }, MaskRow { 0x2000, FF::TIFF_IFD },
        MaskRow { 0x1000, FF::TIFF_DOUBLE }, MaskRow { 0x800, FF::TIFF_FLOAT },
        MaskRow { 0x400, FF::TIFF_SRATIONAL }, MaskRow { 0x200, FF::TIFF_SLONG },
        MaskRow { 0x100, FF::TIFF_SSHORT }, MaskRow { 0x80, FF::TIFF_UNDEFINED },
        MaskRow { 0x40, FF::TIFF_SBYTE }, MaskRow { 0x20, FF::TIFF_RATIONAL },
        MaskRow { 0x18, FF::TIFF_LONG }, MaskRow { 0x10, FF::TIFF_LONG }, MaskRow { 0xA, FF::TIFF_SHORT },
        MaskRow { 0x8, FF::TIFF_SHORT }, MaskRow { 0x4, FF::TIFF_ASCII }, MaskRow { 0x2, FF::TIFF_BYTE },
        MaskRow { 0x0, 0 }, MaskRow { 0x1, 0 }, MaskRow { 0x6, 0 }, MaskRow { 0xC, 0 },
        MaskRow { 0x8000, 0 }));

struct PrivateRow {
    unsigned short tag;
    const char* name;
    int type;
    unsigned count;
};

class PrivateTableRows : public ::testing::TestWithParam<PrivateRow>
{
};

// The program's private directory: tag, field type and count of every row.
TEST_P(PrivateTableRows, RowAsDocumented)
{
    const PrivateRow& r = GetParam();
    const FF::TAG* row = FF::FindTag(FF::PrivateIFDtags, FF::PrivateIFDtagsCount, QByteArray(r.name));
    ASSERT_TRUE(row) << r.name;
    EXPECT_EQ(row->tag, r.tag) << r.name;
    EXPECT_EQ(row->types, 1u << r.type) << r.name;
    EXPECT_EQ(FF::WrittenType(row->types), r.type) << r.name;
    EXPECT_EQ(row->count, r.count) << r.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, PrivateTableRows,
    ::testing::Values(PrivateRow { 0xF001, "Description", FF::TIFF_ASCII, 0 },
        PrivateRow { 0xF002, "LayerName", FF::TIFF_UNDEFINED, 0 },
        PrivateRow { 0xF003, "LayerId", FF::TIFF_LONG, 1 },
        PrivateRow { 0xF004, "LayerOwnerId", FF::TIFF_LONG, 1 },
        PrivateRow { 0xF005, "LayerType", FF::TIFF_LONG, 1 },
        PrivateRow { 0xF006, "LayerState", FF::TIFF_LONG, 1 },
        PrivateRow { 0xF007, "LayerLocks", FF::TIFF_LONG, 1 },
        PrivateRow { 0xF008, "LayerBlendModeKey", FF::TIFF_LONG, 1 },
        PrivateRow { 0xF009, "LayerBlendChannels", FF::TIFF_BYTE, 0 },
        PrivateRow { 0xF00A, "LayerOpacity", FF::TIFF_RATIONAL, 1 },
        PrivateRow { 0xF00B, "LayerBlendSourceRange", FF::TIFF_BYTE, 4 },
        PrivateRow { 0xF00C, "LayerBlendDestinationRange", FF::TIFF_BYTE, 4 },
        PrivateRow { 0xF00D, "LayerSelected", FF::TIFF_LONG, 1 },
        PrivateRow { 0xF020, "ArtisticBackType", FF::TIFF_LONG, 1 },
        PrivateRow { 0xF021, "ArtisticTextureScale", FF::TIFF_RATIONAL, 1 },
        PrivateRow { 0xF022, "ArtisticTextureRough", FF::TIFF_RATIONAL, 1 },
        PrivateRow { 0xF023, "ArtisticColorOpacity", FF::TIFF_RATIONAL, 1 },
        PrivateRow { 0xF024, "ArtisticColorTrans", FF::TIFF_RATIONAL, 1 },
        PrivateRow { 0xF025, "ArtisticBackColor1", FF::TIFF_SRATIONAL, 5 },
        PrivateRow { 0xF026, "ArtisticBackColor2", FF::TIFF_SRATIONAL, 5 },
        PrivateRow { 0xF027, "ArtisticPaintColor", FF::TIFF_BYTE, 0 },
        PrivateRow { 0xF028, "ArtisticPaintBump", FF::TIFF_BYTE, 0 },
        PrivateRow { 0xF029, "ArtisticPaintDamp", FF::TIFF_BYTE, 0 },
        PrivateRow { 0xF02A, "ArtisticTextureBump", FF::TIFF_BYTE, 0 }));

TEST(PrivateTable, HoldsTheDocumentedRowsOnly)
{
    EXPECT_EQ(FF::PrivateIFDtagsCount, 24u);
    EXPECT_EQ(FF::FindTag(FF::PrivateIFDtags, FF::PrivateIFDtagsCount, "layername"), nullptr);
}

// ---------------------------------------------------------------- flattening onto white

namespace {

PixelPlane rgbaPlane(ChannelType type, ISize size)
{
    return PixelPlane(
        DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, true), type, size, ProfilePtr());
}

template <typename T> void fillChannel(PixelPlane& p, DataStorage::Channel id, T v)
{
    p.channelReadWrite(id)->fillRect(p.rect(), &v);
}

template <typename T> void putSample(PixelPlane& p, DataStorage::Channel id, int x, int y, T v)
{
    DataStorage::setData(*p.channelReadWrite(id), IRect(x, y, x + 1, y + 1), &v, sizeof(T));
}

template <typename T> T sampleAt(const PixelPlane& p, DataStorage::Channel id, int x, int y)
{
    T v {};
    DataStorage::getData(*p.channelReadOnly(id), IRect(x, y, x + 1, y + 1), &v, sizeof(T));
    return v;
}

} // namespace

struct FlattenRow {
    unsigned colour, alpha, expected; // c * a / M truncated, plus M - a
};

class FlattenEightBitRows : public ::testing::TestWithParam<FlattenRow>
{
};

TEST_P(FlattenEightBitRows, ColourOverWhiteTruncated)
{
    const FlattenRow& r = GetParam();
    PixelPlane plane = rgbaPlane(DataStorage::ChannelType_u8, ISize(3, 2));
    fillChannel<std::uint8_t>(plane, DataStorage::chRed, std::uint8_t(r.colour));
    fillChannel<std::uint8_t>(plane, DataStorage::chGreen, std::uint8_t(r.colour));
    fillChannel<std::uint8_t>(plane, DataStorage::chBlue, std::uint8_t(r.colour));
    fillChannel<std::uint8_t>(plane, DataStorage::chAlpha, 255);
    putSample<std::uint8_t>(plane, DataStorage::chAlpha, 2, 1, std::uint8_t(r.alpha));
    FileFormatBase::UniteWithWhite(plane);
    EXPECT_FALSE(plane.hasChannel(DataStorage::chAlpha));
    for (auto id : { DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue }) {
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, id, 2, 1), r.expected) << r.colour << " at " << r.alpha;
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, id, 0, 0), r.colour); // opaque: untouched
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, FlattenEightBitRows,
    ::testing::Values(FlattenRow { 100, 255, 100 }, FlattenRow { 100, 254, 100 }, FlattenRow { 100, 0, 255 },
        FlattenRow { 100, 1, 254 }, FlattenRow { 1, 128, 127 }, // 0.502 truncated to 0
        FlattenRow { 2, 128, 128 }, // 1.004
        FlattenRow { 255, 128, 255 }, FlattenRow { 0, 128, 127 }, FlattenRow { 254, 254, 254 }, // 253.0 + 1
        FlattenRow { 0, 254, 1 }));

TEST(FlattenSixteenBit, RowsAroundOpaqueAndTransparent)
{
    struct Row {
        unsigned colour, alpha, expected;
    };
    for (const Row r : { Row { 1000, 65535, 1000 }, Row { 1000, 65534, 1000 }, // 999.98 truncated, + 1
             Row { 1000, 0, 65535 }, Row { 1000, 1, 65534 }, Row { 1, 32768, 32767 },
             Row { 65535, 32768, 65535 } }) {
        PixelPlane plane = rgbaPlane(DataStorage::ChannelType_u16, ISize(1, 1));
        fillChannel<std::uint16_t>(plane, DataStorage::chRed, std::uint16_t(r.colour));
        fillChannel<std::uint16_t>(plane, DataStorage::chAlpha, std::uint16_t(r.alpha));
        FileFormatBase::UniteWithWhite(plane);
        EXPECT_EQ(sampleAt<std::uint16_t>(plane, DataStorage::chRed, 0, 0), r.expected)
            << r.colour << " " << r.alpha;
    }
}

// A tile whose alpha is one value all over is skipped only when that value is
// opaque: a uniformly transparent or nearly opaque tile is still flattened.
TEST(FlattenUniformTiles, OnlyAnOpaqueTileIsSkipped)
{
    for (const unsigned alpha : { 0u, 1u, 254u, 255u }) {
        PixelPlane plane = rgbaPlane(DataStorage::ChannelType_u8, ISize(130, 70)); // several tiles
        fillChannel<std::uint8_t>(plane, DataStorage::chRed, 10);
        fillChannel<std::uint8_t>(plane, DataStorage::chAlpha, std::uint8_t(alpha));
        const unsigned expected = 10 * alpha / 255 + (255 - alpha);
        FileFormatBase::UniteWithWhite(plane);
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, DataStorage::chRed, 0, 0), expected) << alpha;
        EXPECT_EQ(sampleAt<std::uint8_t>(plane, DataStorage::chRed, 129, 69), expected) << alpha;
    }
}

// ---------------------------------------------------------------- embedded images

namespace {

struct ImagesFixture {
    explicit ImagesFixture(const QByteArray& data)
        : bytes(data)
        , engine(&buffer)
    {
        buffer.setBuffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        root.AddNode(tmp);
    }
    std::vector<FF::TagsFileStruct::ImageData_t> list()
    {
        const auto l = engine.GetImageDataList(root);
        return std::vector<FF::TagsFileStruct::ImageData_t>(l.begin(), l.end());
    }
    QByteArray bytes;
    QBuffer buffer;
    FF::TagsFileStruct engine;
    PContainerNode root;
    PContainerNode tmp { "TMP" };
};

PContainerNode imageDirectory(const QByteArray& name, unsigned offset, std::initializer_list<PDataNode> nodes)
{
    PContainerNode c(name);
    c.SetAttribute("IFD", offset);
    for (const PDataNode& n : nodes)
        c.AddNode(n);
    return c;
}

// SOI, one segment of marker `marker` carrying a frame-like body of 50 x 40,
// then a baseline frame header of 16 x 12.
QByteArray jpegWithSegment(unsigned marker)
{
    QByteArray segment = QByteArray::fromHex("FF");
    segment.append(char(marker));
    segment.append(QByteArray::fromHex("000B08002800320101"
                                       "1100"));
    return QByteArray::fromHex("FFD8") + segment
        + QByteArray::fromHex("FFC0000B08000C0010010111"
                              "00"
                              "FFD9");
}

// The width and height that the thumbnail of a directory gets from `jpeg`
// placed at offset 100 (0 x 0 when the thumbnail is left out).
ISize thumbnailSize(const QByteArray& jpeg)
{
    ImagesFixture f(QByteArray(100, '\0') + jpeg + QByteArray(20, '\0'));
    f.tmp.AddNode(
        imageDirectory("IFD0", 8, { PDataNode("ImageWidth", 640u), PDataNode("ImageLength", 480u) }));
    f.tmp.AddNode(imageDirectory("IFD1", 40,
        { PDataNode("JPEGInterchangeFormat", 100u), PDataNode("JPEGInterchangeFormatLength", 30u) }));
    for (const auto& r : f.list())
        if (r.path == "/TMP/IFD1")
            return ISize(int(r.width), int(r.height));
    return ISize(0, 0);
}

} // namespace

// Every marker from C0 to CF: the frame headers give the size, the Huffman
// (C4), arithmetic-conditioning (CC) and reserved (C8) segments are stepped
// over to the frame header behind them.
TEST(ThumbnailFrameHeader, EveryMarkerFromC0ToCF)
{
    for (unsigned m = 0xC0; m <= 0xCF; ++m) {
        const bool frame = m != 0xC4 && m != 0xC8 && m != 0xCC;
        EXPECT_EQ(thumbnailSize(jpegWithSegment(m)), frame ? ISize(50, 40) : ISize(16, 12)) << std::hex << m;
    }
    // Markers on either side of the frame range are stepped over.
    EXPECT_EQ(thumbnailSize(jpegWithSegment(0xBF)), ISize(16, 12));
    EXPECT_EQ(thumbnailSize(jpegWithSegment(0xE0)), ISize(16, 12));
    EXPECT_EQ(thumbnailSize(jpegWithSegment(0xFE)), ISize(16, 12));
}

// Restart markers and TEM carry no length; the marker after them is read.
TEST(ThumbnailFrameHeader, MarkersWithoutLength)
{
    const QByteArray frame = QByteArray::fromHex("FFC0000B08000C0010010111"
                                                 "00"
                                                 "FFD9");
    for (unsigned m : { 0x01u, 0xD0u, 0xD7u }) {
        QByteArray jpeg = QByteArray::fromHex("FFD8FF");
        jpeg.append(char(m));
        EXPECT_EQ(thumbnailSize(jpeg + frame), ISize(16, 12)) << std::hex << m;
    }
    // D8 is not one of them: its two following bytes are taken as a length.
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFD80002") + frame), ISize(16, 12));
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFD8") + frame), ISize(0, 0));
    // Start of scan or end of image before any frame header: no size.
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFDA0002") + frame), ISize(0, 0));
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFD9") + frame), ISize(0, 0));
}

// Segment lengths: 2 is an empty segment, 1 is refused; a frame header needs
// at least 7 bytes (length, precision, height, width).
TEST(ThumbnailFrameHeader, LengthsAtTheirBounds)
{
    const QByteArray frame = QByteArray::fromHex("FFC0000B08000C0010010111"
                                                 "00"
                                                 "FFD9");
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFE00002") + frame), ISize(16, 12));
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFE00003AA") + frame), ISize(16, 12));
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFE00001") + frame), ISize(0, 0));
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFE00000") + frame), ISize(0, 0));
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFC00007080009000A")), ISize(10, 9));
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD8FFC00006080009000A")), ISize(0, 0));
    EXPECT_EQ(thumbnailSize(QByteArray::fromHex("FFD9FFC00007080009000A")), ISize(0, 0)); // no SOI
}

struct SubfileRow {
    const char* tag;
    int value;
    int expected;
};

class SubfileTypeRows : public ::testing::TestWithParam<SubfileRow>
{
};

// NewSubfileType as given (made positive); the old SubfileType 2 is a
// reduced image and every other value a page.
TEST_P(SubfileTypeRows, TypeOfTheRecord)
{
    const SubfileRow& r = GetParam();
    ImagesFixture f(QByteArray(64, '\0'));
    f.tmp.AddNode(imageDirectory("IFD0", 8,
        { PDataNode(r.tag, r.value), PDataNode("ImageWidth", 10u), PDataNode("ImageLength", 10u) }));
    const auto l = f.list();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].subfileType, r.expected) << r.tag << " " << r.value;
}

INSTANTIATE_TEST_SUITE_P(Rows, SubfileTypeRows,
    ::testing::Values(SubfileRow { "SubfileType", 1, 2 }, SubfileRow { "SubfileType", 2, 1 },
        SubfileRow { "SubfileType", 3, 2 }, SubfileRow { "NewSubfileType", 1, 1 },
        SubfileRow { "NewSubfileType", 4, 4 }, SubfileRow { "NewSubfileType", -1, 1 },
        SubfileRow { "NewSubfileType", 0, 2 })); // untyped first record

// An untyped record after the first becomes a page only when both its width
// and its height equal the first record's (none is larger, so the first
// stays first).
TEST(EmbeddedImagesPairs, UntypedRecordMatchesTheFirstOnBothSides)
{
    struct Row {
        unsigned width, height;
        int expected;
    };
    for (const Row r : { Row { 30, 20, 2 }, Row { 30, 19, 1 }, Row { 29, 20, 1 }, Row { 20, 30, 1 } }) {
        ImagesFixture f(QByteArray(64, '\0'));
        f.tmp.AddNode(imageDirectory("IFD0", 8,
            { PDataNode("NewSubfileType", 2), PDataNode("ImageWidth", 30u), PDataNode("ImageLength", 20u) }));
        f.tmp.AddNode(imageDirectory("IFD1", 9,
            { PDataNode("NewSubfileType", 1), PDataNode("ImageWidth", r.width),
                PDataNode("ImageLength", r.height) }));
        f.tmp.AddNode(imageDirectory(
            "IFD2", 10, { PDataNode("ImageWidth", r.width), PDataNode("ImageLength", r.height) }));
        const auto l = f.list();
        ASSERT_EQ(l.size(), 3u);
        for (const auto& rec : l)
            if (rec.path == "/TMP/IFD2") {
                EXPECT_EQ(rec.subfileType, r.expected) << r.width << " x " << r.height;
            }
    }
}

// Equal types go by area, as an unsigned 32-bit product: 70000 x 70000
// wraps to 605,032,704 and so comes after 30000 x 30000 (900,000,000).
TEST(EmbeddedImagesPairs, AreaOrderOfEqualTypes)
{
    struct Row {
        unsigned w1, h1, w2, h2;
        bool firstLeads;
    };
    for (const Row r :
        { Row { 10, 20, 20, 10, true }, Row { 10, 21, 20, 10, true }, Row { 10, 19, 20, 10, false },
            Row { 20, 11, 10, 20, true }, Row { 70000, 70000, 30000, 30000, false } }) {
        ImagesFixture f(QByteArray(64, '\0'));
        f.tmp.AddNode(imageDirectory("IFD0", 8,
            { PDataNode("NewSubfileType", 1), PDataNode("ImageWidth", r.w1),
                PDataNode("ImageLength", r.h1) }));
        f.tmp.AddNode(imageDirectory("IFD1", 9,
            { PDataNode("NewSubfileType", 1), PDataNode("ImageWidth", r.w2),
                PDataNode("ImageLength", r.h2) }));
        const auto l = f.list();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].path, r.firstLeads ? "/TMP/IFD0" : "/TMP/IFD1") << r.w1 << "x" << r.h1;
    }
}

// Pages go by number, and equal numbers on by area.
TEST(EmbeddedImagesPairs, PageNumbersThenArea)
{
    struct Row {
        unsigned page1, page2, side1, side2;
        bool firstLeads;
    };
    for (const Row r : { Row { 0, 1, 5, 50, true }, Row { 1, 0, 50, 5, false }, Row { 1, 1, 5, 50, false },
             Row { 1, 1, 50, 5, true } }) {
        ImagesFixture f(QByteArray(64, '\0'));
        f.tmp.AddNode(imageDirectory("IFD0", 8,
            { PDataNode("NewSubfileType", 2), PDataNode("PageNumber", r.page1),
                PDataNode("ImageWidth", r.side1), PDataNode("ImageLength", r.side1) }));
        f.tmp.AddNode(imageDirectory("IFD1", 9,
            { PDataNode("NewSubfileType", 2), PDataNode("PageNumber", r.page2),
                PDataNode("ImageWidth", r.side2), PDataNode("ImageLength", r.side2) }));
        const auto l = f.list();
        ASSERT_EQ(l.size(), 2u);
        EXPECT_EQ(l[0].path, r.firstLeads ? "/TMP/IFD0" : "/TMP/IFD1") << r.page1 << " " << r.page2;
    }
}

// A JPEG-compressed directory takes its offset from its first strip; any
// other compression keeps the directory's own offset.
TEST(EmbeddedImagesPairs, StripOffsetOnlyForJpegCompression)
{
    for (const int compression : { 5, 6, 7 }) {
        ImagesFixture f(QByteArray(64, '\0'));
        f.tmp.AddNode(imageDirectory("IFD0", 8,
            { PDataNode("Compression", compression), PDataNode("StripOffsets", 777u),
                PDataNode("ImageWidth", 4u), PDataNode("ImageLength", 3u) }));
        const auto l = f.list();
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].offset, compression == 6 ? 777u : 8u) << compression;
        EXPECT_EQ(l[0].width, 4u);
        EXPECT_EQ(l[0].height, 3u);
    }
}
