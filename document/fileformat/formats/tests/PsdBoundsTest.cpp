// PSD resources at their edges: the resolution pair read per axis from its
// own integer and fraction and written held between 0 and 65535; the
// resolution resource at the smallest size it needs; the thumbnail's sides
// listed only from 1 to 160 each, decoded only from the minimum asked up to
// 1024; its row bytes rounded up to whole words.

#include "document/fileformat/formats/jpeg/JpegFileStruct.h"
#include "document/fileformat/formats/psd/FileFormatPSD.h"
#include "document/fileformat/formats/psd/PsdFileStruct.h"
#include "Tools.h"

#include "datastorage/PixelExchange.h"

#include <QBuffer>

#include <vector>

using namespace FormatTests;

namespace {

QByteArray psdBe16(unsigned v)
{
    QByteArray d;
    d.append(char(v >> 8)).append(char(v));
    return d;
}

QByteArray psdBe32(quint32 v)
{
    return psdBe16(v >> 16) + psdBe16(v & 0xFFFF);
}

quint32 psdBe32At(const QByteArray& b, int at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData() + at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// An image resource section of one resource `id` holding `data`.
QByteArray resourceSection(unsigned id, const QByteArray& data)
{
    QByteArray r = QByteArray("8BIM") + psdBe16(id) + psdBe16(0) + psdBe32(quint32(data.size())) + data;
    if (data.size() & 1)
        r.append('\0');
    return psdBe32(quint32(r.size())) + r;
}

// Per axis its own integer and 1/65536 fraction; unit 1 per inch, another
// per centimetre (the values divided by 2.54); a resource shorter than 16
// bytes leaves 72 per inch.
TEST(PsdBounds, ResolutionIsReadPerAxis)
{
    const struct {
        unsigned xi, xf, xu, yi, yf, yu;
        int size; // the resource's stated size
        double wantX, wantY;
        unsigned wantUnit;
    } cases[] = {
        {72, 0x8000, 1, 150, 0x4000, 1, 16, 72.5, 150.25, 2},
        {150, 0x4000, 1, 72, 0x8000, 1, 16, 150.25, 72.5, 2},
        {0, 1, 1, 65535, 0xFFFF, 1, 16, 1 / 65536.0, 65535 + 65535 / 65536.0, 2},
        {254, 0, 2, 127, 0, 2, 16, 100, 50, 3},
        {254, 0, 2, 127, 0, 1, 16, 100, 50, 3}, // the first axis's unit decides
        {254, 0, 1, 127, 0, 2, 16, 254, 127, 2},
        {300, 0, 1, 300, 0, 1, 15, 72, 72, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xi << "+" << c.xf << " " << c.yi << "+" << c.yf << " size " << c.size);
        QByteArray data = psdBe16(c.xi) + psdBe16(c.xf) + psdBe16(c.xu) + psdBe16(3) + psdBe16(c.yi) + psdBe16(c.yf) + psdBe16(c.yu) +
                          psdBe16(3);
        data.truncate(c.size);
        QByteArray section = resourceSection(1005, data);
        QBuffer buffer(&section);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        PsdFileStruct psd(&buffer, 1);
        psd.xResolution = psd.yResolution = 72;
        psd.resolutionUnit = 2;
        PContainerNode root;
        ASSERT_TRUE(psd.ReadImageResources(0, root));
        EXPECT_DOUBLE_EQ(psd.xResolution, c.wantX);
        EXPECT_DOUBLE_EQ(psd.yResolution, c.wantY);
        EXPECT_EQ(psd.resolutionUnit, c.wantUnit);
    }
}

// Written per inch, each axis its own, truncated to 1/65536 and held
// between 0 and 65535.
TEST(PsdBounds, ResolutionIsWrittenHeldToTheField)
{
    const struct {
        double x, y;
        unsigned unit;
        quint32 wantX, wantY;
        unsigned wantUnit;
    } cases[] = {
        {72.5, 150.25, 2, 0x00488000u, 0x00964000u, 1},
        {150.25, 72.5, 2, 0x00964000u, 0x00488000u, 1},
        {65535, 65534, 2, 0xFFFF0000u, 0xFFFE0000u, 1},
        {65535.5, 1e9, 2, 0xFFFF0000u, 0xFFFF0000u, 1},
        {65535 - 1 / 65536.0, 1 / 65536.0, 2, 0xFFFEFFFFu, 0x00000001u, 1},
        {0, -1, 2, 0, 0, 1},
        {100, 50, 3, 0x00FE0000u, 0x007F0000u, 2},         // 254 and 127 per inch
        {25801, 25802, 3, 0xFFFE8A3Du, 0xFFFF0000u, 2},     // 65534.54 and 65537.08 per inch
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y << " unit " << c.unit);
        QByteArray out;
        QBuffer buffer(&out);
        ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
        PsdFileStruct psd(&buffer, 1);
        psd.xResolution = c.x;
        psd.yResolution = c.y;
        psd.resolutionUnit = c.unit;
        EXPECT_EQ(psd.WriteResolutionInfo(), 28);
        ASSERT_EQ(out.size(), 28);
        EXPECT_EQ(psdBe32At(out, 12), c.wantX);
        EXPECT_EQ(psdBe32At(out, 20), c.wantY);
        EXPECT_EQ(psdBe32At(out, 16) >> 16, c.wantUnit);
        EXPECT_EQ(psdBe32At(out, 24) >> 16, c.wantUnit);
    }
}

PixelPlane rgbPlane(int w, int h)
{
    PixelPlane plane(DataStorage::ChannelSet::standardChannels(DataStorage::csRGB, false),
                     DataStorage::ChannelType_u8, ISize(w, h), ProfilePtr());
    std::vector<unsigned char> v(std::size_t(w) * std::size_t(h) * 3);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<unsigned char>(i * 7);
    DataStorage::setData(plane, plane.rect(), v.data(), unsigned(w * 3), plane.pixelFormat(DataStorage::cfColor));
    return plane;
}

// The thumbnail keeps the picture's sides, the longer one at most 160, and
// its rows are counted in whole 4-byte words.
TEST(PsdBounds, ThumbnailSidesAndRowBytes)
{
    const struct {
        int w, h;
        unsigned wantW, wantH, rowBytes;
    } cases[] = {
        {4, 3, 4, 3, 12},   {5, 3, 5, 3, 16},       {6, 3, 6, 3, 20},       {7, 3, 7, 3, 24},
        {8, 3, 8, 3, 24},   {300, 200, 160, 107, 480}, {200, 300, 107, 160, 324}, {160, 161, 159, 160, 480},
        {161, 160, 160, 159, 480},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        QByteArray out;
        QBuffer buffer(&out);
        ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
        PsdFileStruct psd(&buffer, 1);
        psd.MakeThumbnail(rgbPlane(c.w, c.h));
        EXPECT_EQ(psd.thumbnailWidth, c.wantW);
        EXPECT_EQ(psd.thumbnailHeight, c.wantH);
        EXPECT_EQ(psd.thumbnailRowBytes, c.rowBytes);
        EXPECT_EQ(psd.thumbnailTotalSize, c.rowBytes * c.wantH);
    }
}

// A whole file of the plane, saved through the format.
QByteArray savedFile(const PixelPlane& plane)
{
    FileFormatPSD format;
    BaseCapsFlags caps;
    LostFeaturesFlags lost;
    const shared_ptr<MetaData> metadata;
    format.CollectFeatures(plane, plane.profile(), metadata, caps, lost);
    SaveOptionsPtr options =
        format.CreateNativeSaveOptions(DataStorage::csRGB, plane.colorChannelType(), plane.size(), caps, lost);
    format.FinalizeSaveOptions(options, plane, plane.profile(), metadata);
    format.ConvertDataToCaps(options);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    options->device = &buffer;
    EXPECT_TRUE(format.Save(options, nullptr)) << format.ErrorText().toStdString();
    return bytes;
}

// The listed sizes: the image's, and the thumbnail's when each of its sides
// lies from 1 to 160.
TEST(PsdBounds, ThumbnailIsListedOnlyWithSidesFromOneTo160)
{
    const QByteArray file = savedFile(rgbPlane(30, 20));
    const int at = file.indexOf(QByteArray("8BIM\x04\x0c", 6));
    ASSERT_GT(at, 0);
    const int data = at + 12; // format, width, height follow
    const struct {
        quint32 w, h;
        bool listed;
    } cases[] = {
        {30, 20, true},  {1, 1, true},   {160, 160, true}, {160, 1, true},  {1, 160, true},
        {0, 20, false},  {30, 0, false}, {161, 20, false}, {30, 161, false}, {0xFFFFFFFFu, 20, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        QByteArray bytes = file;
        bytes.replace(data + 4, 4, psdBe32(c.w));
        bytes.replace(data + 8, 4, psdBe32(c.h));
        QBuffer buffer(&bytes);
        FileFormatPSD format;
        const std::list<Detail::SizeT<int>> sizes = format.GetThumbnailSizes(&buffer);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.front().width, 30);
        EXPECT_EQ(sizes.front().height, 20);
        EXPECT_EQ(sizes.size(), c.listed ? 2u : 1u);
        if (c.listed && sizes.size() == 2) {
            EXPECT_EQ(sizes.back().width, int(c.w));
            EXPECT_EQ(sizes.back().height, int(c.h));
        }
    }
}

// The embedded JPEG is decoded when its longer side is at least the
// minimum asked and at most 1024, whichever side is the longer.
TEST(PsdBounds, EmbeddedThumbnailIsDecodedFromTheMinimumTo1024)
{
    const struct {
        int w, h;
        unsigned minimum;
        bool decoded;
    } cases[] = {
        {120, 80, 119, true},  {120, 80, 120, true},  {120, 80, 121, false}, {80, 120, 120, true},
        {80, 120, 121, false}, {1024, 8, 16, true},   {8, 1024, 16, true},   {1025, 8, 16, false},
        {8, 1025, 16, false},  {1024, 8, 1024, true}, {1, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " minimum " << c.minimum);
        std::vector<unsigned char> row(std::size_t(c.w) * 3, 90);
        QByteArray jpeg;
        {
            QBuffer out(&jpeg);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            Jpeg::WriteRgbThumbnail(&out, c.w, c.h, 80, [&](int) { return row.data(); });
        }
        QByteArray data = psdBe32(1) + psdBe32(quint32(c.w)) + psdBe32(quint32(c.h)) + psdBe32(quint32((c.w * 3 + 3) & ~3)) +
                          psdBe32(quint32(((c.w * 3 + 3) & ~3) * c.h)) + psdBe32(quint32(jpeg.size())) + psdBe16(24) +
                          psdBe16(1) + jpeg;
        QByteArray section = resourceSection(1036, data);
        QBuffer buffer(&section);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        PsdFileStruct psd(&buffer, 1);
        PContainerNode root;
        ASSERT_TRUE(psd.ReadImageResources(0, root));
        PixelPlane plane;
        EXPECT_EQ(psd.LoadThumbnail(plane, c.minimum, nullptr), c.decoded);
        if (c.decoded) {
            EXPECT_EQ(plane.width(), c.w);
            EXPECT_EQ(plane.height(), c.h);
        }
    }
}

} // namespace
