// DNG files whose values cannot be developed: each refused with a clear
// message before anything is sized by them, and the values that stay in
// range developed as before.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/dng/LossyJpegCodecs.h"
#include "document/fileformat/formats/tests/DngReadBack.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <functional>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngReadBack;
using DngTesting::DngWriter;

// Helpers in a namespace of their own: batched builds compile this file
// together with others that have helpers of the same names.
namespace DngHostileTests {

QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

std::vector<std::uint16_t> samples(const DngOptions& o)
{
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * std::size_t(o.samplesPerPixel));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(2000 + (i * 37) % 20000);
    return s;
}

struct Loaded {
    bool ok = false;
    QString error;
    int width = 0;
};

Loaded develop(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    FileFormatDng format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    Loaded r;
    r.ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
    r.error = format.ErrorText();
    r.width = plane.width();
    return r;
}

TEST(DngHostile, ValuesThatCannotBeDevelopedAreRefused)
{
    const QString damaged = QStringLiteral("Damaged file!");
    const struct {
        const char* name;
        std::function<void(DngOptions&)> edit;
        QString error; // the whole message, or (starting with '~') a part of it
    } cases[] = {
        // Colour matrices that cannot be inverted: the white point and the
        // camera-to-PCS matrix have none.
        {"colour matrix of zeros", [](DngOptions& o) { o.colorMatrix1.assign(9, 0.0); }, damaged},
        {"forward matrix whose rows sum to zero",
         [](DngOptions& o) { o.mainFloats[50964] = {1, -1, 0, 0, 1, 0, 0, 0, 1}; }, damaged},
        // Pixel aspects that are no aspect, or would make a picture of
        // more than 65535 pixels a side, or of none.
        // (FLOAT values in the raw directory, which is IFD0 here.)
        {"negative default scale", [](DngOptions& o) { o.mainFloats[50718] = {-1.0f, 1.0f}; }, damaged},
        {"infinite default scale", [](DngOptions& o) { o.mainFloats[50718] = {1.0f, INFINITY}; }, damaged},
        {"NaN default scale", [](DngOptions& o) { o.mainFloats[50718] = {NAN, 1.0f}; }, damaged},
        {"huge default scale", [](DngOptions& o) { o.mainFloats[50718] = {1e30f, 1.0f}; }, damaged},
        {"default scale past a side of 65535", [](DngOptions& o) { o.defaultScale = {2000.0, 1.0}; }, damaged},
        {"default scale to nothing", [](DngOptions& o) { o.defaultScale = {1.0, 0.001}; }, damaged},
        // The stored raster is decoded whole (margins included): it passes
        // the pixel gate too, whatever the active area leaves.
        {"PackBits raster of 4 G pixels behind an 8 x 8 area",
         [](DngOptions& o) {
             o.compression = 32773;
             o.overrides[256] = {65535};
             o.overrides[257] = {65535};
             o.overrides[278] = {65535};
             o.activeArea = {0, 0, 8, 8};
         },
         QStringLiteral("~DNG stored image size")},
    };
    DngOptions base;
    base.width = 40;
    base.height = 30;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o = base;
        c.edit(o);
        const Loaded r = develop(bytesOf(DngWriter::write(samples(o), o)));
        EXPECT_FALSE(r.ok);
        if (c.error.startsWith('~'))
            EXPECT_TRUE(r.error.contains(c.error.mid(1))) << r.error.toStdString();
        else
            EXPECT_EQ(r.error, c.error);
    }
    // In range: developed, at the scaled size.
    DngOptions o = base;
    o.defaultScale = {1.5, 1.0};
    const Loaded r = develop(bytesOf(DngWriter::write(samples(o), o)));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.width, 60);
}

// A JPEG stream of w x h grey pixels, progressive (several scans) or not.
QByteArray jpegOf(int w, int h, bool progressive)
{
    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.scanLine(y)[x] = uchar((x * 7 + y * 3) & 255);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

// The frame header's size set to w x h.
QByteArray declared(QByteArray jpeg, int w, int h)
{
    for (int i = 0; i + 8 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && (uchar(jpeg[i + 1]) == 0xC0 || uchar(jpeg[i + 1]) == 0xC2)) {
            jpeg[i + 5] = char(h >> 8);
            jpeg[i + 6] = char(h & 255);
            jpeg[i + 7] = char(w >> 8);
            jpeg[i + 8] = char(w & 255);
            return jpeg;
        }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(DngHostile, LossyPiecesAreCheckedBeforeDecompressionStarts)
{
    const struct {
        const char* name;
        bool progressive;
        int w, h;              // declared by the stream
        unsigned row, rows;    // the piece's
        bool starts;
        const char* why;       // a part of the codec's message
    } cases[] = {
        {"the piece's frame", false, 64, 48, 64, 48, true, ""},
        {"the piece's frame, progressive", true, 64, 48, 64, 48, true, ""},
        {"wider than the piece", false, 60000, 48, 64, 48, false, "does not fit"},
        {"taller than the piece", false, 64, 60000, 64, 48, false, "does not fit"},
        {"shorter than the piece", false, 64, 40, 64, 48, false, "does not fit"},
        // A frame of its piece's size whose scans would need a
        // coefficient buffer beyond the reader limits.
        {"progressive frame beyond the limits", true, 60000, 60000, 60000, 60000, false, "coefficient"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stream = declared(jpegOf(64, 48, c.progressive), c.w, c.h);
        Codecs::TileLossyJpegCodec codec;
        codec.Expect(c.row, c.rows, c.rows);
        const bool started = codec.Reset(reinterpret_cast<const unsigned char*>(stream.constData()),
                                         std::size_t(stream.size()));
        EXPECT_EQ(started, c.starts) << codec.error().toStdString();
        if (!c.starts) {
            EXPECT_TRUE(codec.error().contains(QLatin1String(c.why))) << codec.error().toStdString();
        } else {
            std::vector<unsigned short> row(64);
            EXPECT_EQ(codec.DecodeRow(row.data(), 64), 64);
            EXPECT_NEAR(row[10], 70, 8); // (lossy)
        }
    }
}

TEST(DngHostile, ReducedReadOfTwoSamplePixelsTakesEachPixelsBlackDelta)
{
    // Two samples per pixel, unfolded into two sites: the reduced read takes
    // the first samples of two neighbouring pixels of the file, each less
    // the horizontal delta of its own pixel.
    DngOptions o;
    o.width = 16; // pixels of the file
    o.height = 8;
    o.samplesPerPixel = 2;
    o.cfa = {1, 0, 2, 1}; // G R / B G
    for (int k = 0; k < o.width; ++k)
        o.blackDeltaH.push_back(10.0 * k);
    const std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * 2, 2000);
    DngReadBack f(DngWriter::write(s, o));
    ASSERT_TRUE(f.dng->DualSample);
    const DataStorage::Channel ids[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                        DataStorage::chAlpha, DataStorage::chEnd};
    PixelPlane plane;
    f.dng->ReadReducedImage<3, SensorColorEXR, 4>(plane, DataStorage::ChannelSet(ids), nullptr);
    ASSERT_EQ(plane.width(), 8);
    ASSERT_EQ(plane.height(), 4);
    auto channel = [&](DataStorage::Channel id) {
        std::vector<unsigned short> v(std::size_t(plane.width()) * std::size_t(plane.height()));
        DataStorage::getData(*plane.channelReadOnly(id), plane.rect(), v.data(),
                             unsigned(plane.width() * int(sizeof(unsigned short))));
        return v;
    };
    const std::vector<unsigned short> red = channel(DataStorage::chRed), green = channel(DataStorage::chGreen),
                                      blue = channel(DataStorage::chBlue);
    for (int q = 0; q < plane.height(); ++q)
        for (int k = 0; k < plane.width(); ++k) {
            SCOPED_TRACE(k);
            const std::size_t i = std::size_t(q) * std::size_t(plane.width()) + std::size_t(k);
            // Red and green from pixel 2k + 1 (upper and lower row), blue
            // from pixel 2k of the lower row.
            EXPECT_EQ(red[i], 2000 - 10 * (2 * k + 1));
            EXPECT_EQ(green[i], 2000 - 10 * (2 * k + 1));
            EXPECT_EQ(blue[i], 2000 - 10 * (2 * k));
        }
}

} // namespace DngHostileTests
