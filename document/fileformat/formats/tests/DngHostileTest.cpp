// DNG files whose values cannot be developed: each refused with a clear
// message before anything is sized by them, and the values that stay in
// range developed as before.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/FileFormatManager.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/dng/LossyJpegCodecs.h"
#include "document/fileformat/formats/tests/DngReadBack.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QProcess>
#include <QTemporaryDir>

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
        {"colour matrix of zeros", [](DngOptions& o) { o.colorMatrix1.assign(9, 0.0); },
         QStringLiteral("Damaged file! The colour matrix cannot tell colours apart.")},
        {"forward matrix whose rows sum to zero",
         [](DngOptions& o) { o.mainSRationals[50964] = {1, -1, 0, 0, 1, 0, 0, 0, 1}; }, damaged},
        // Pixel aspects that are no aspect, or would make a picture of
        // more than 65535 pixels a side, or of none.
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
        // A mosaic of one column or one row holds no whole colour pattern
        // (a size damaged to 1); dcraw refuses both.
        {"a mosaic one column wide", [](DngOptions& o) { o.width = 1; },
         QStringLiteral("Damaged file! The image of 1 x 30 sites is smaller than 2 x 2.")},
        {"a mosaic one row high", [](DngOptions& o) { o.height = 1; },
         QStringLiteral("Damaged file! The image of 40 x 1 sites is smaller than 2 x 2.")},
    };
    DngOptions base;
    base.width = 40;
    base.height = 30;
    // Scales that are no aspect, stored as FLOAT (a type the tag does not
    // have) or as a RATIONAL of a side beyond 65535: developed without
    // the scale (square pixels), and said.
    // (FLOAT values in the raw directory, which is IFD0 here.)
    const QString floatScale = QStringLiteral("The tag DefaultScale cannot be used (it is stored with the field type "
                                              "11 (FLOAT) and holds %1, which is no number the tag takes): the "
                                              "picture is developed without it.");
    const struct {
        const char* name;
        std::function<void(DngOptions&)> edit;
        QString said;
    } withoutScale[] = {
        {"negative default scale", [](DngOptions& o) { o.mainFloats[50718] = {-1.0f, 1.0f}; },
         QStringLiteral("The tag DefaultScale cannot be used (it holds -1, 1): the picture is developed without it.")},
        {"infinite default scale", [](DngOptions& o) { o.mainFloats[50718] = {1.0f, INFINITY}; }, floatScale.arg("inf")},
        {"NaN default scale", [](DngOptions& o) { o.mainFloats[50718] = {NAN, 1.0f}; }, floatScale.arg("nan")},
        {"huge default scale", [](DngOptions& o) { o.mainFloats[50718] = {1e30f, 1.0f}; },
         QStringLiteral("The tag DefaultScale cannot be used (it holds 1.00000001505e+30, 1): the picture is "
                        "developed without it.")},
        {"a scale of 65536", [](DngOptions& o) { o.defaultScale = {65536, 1.0}; },
         QStringLiteral("The tag DefaultScale cannot be used (it holds 65536, 1): the picture is developed without "
                        "it.")},
    };
    const Loaded square = develop(bytesOf(DngWriter::write(samples(base), base)));
    for (const auto& c : withoutScale) {
        SCOPED_TRACE(c.name);
        DngOptions o = base;
        c.edit(o);
        QBuffer buffer;
        const std::vector<unsigned char> file = DngWriter::write(samples(o), o);
        QByteArray bytes(reinterpret_cast<const char*>(file.data()), int(file.size()));
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatDng format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            << format.ErrorText().toStdString();
        EXPECT_EQ(plane.width(), square.width);
        EXPECT_EQ(format.LoadWarnings(), QStringList(c.said)) << format.LoadWarnings().join('|').toStdString();
    }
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
    // The smallest mosaic, 2 x 2, and a linear image of one column develop.
    for (const auto& size : {std::pair<int, int>{2, 2}, std::pair<int, int>{1, 30}}) {
        DngOptions small = base;
        small.width = size.first;
        small.height = size.second;
        if (size.first == 1)
            small.samplesPerPixel = 3;
        const Loaded s = develop(bytesOf(DngWriter::write(samples(small), small)));
        EXPECT_TRUE(s.ok) << size.first << " x " << size.second << ": " << s.error.toStdString();
    }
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

// Levels and colour tags that cannot describe a photograph, as mutations
// of one small 12-bit file: what the format rules out is refused with the
// reason, what it allows but makes a picture of little but white, black or
// one colour develops with a warning that says so, and values in range
// develop in silence.
TEST(DngHostile, LevelsAndColoursThatCannotDescribeAPhotograph)
{
    const QString refused = QStringLiteral("Damaged file! ");
    const QString nothingBetween = QStringLiteral("Damaged file! The white level %1 (tag WhiteLevel) is not above the black level %2 (tag BlackLevel).");
    const QString noColours = QStringLiteral("Damaged file! The colour matrix cannot tell colours apart.");
    const QString whitePoint = QStringLiteral("~lies outside the range of lights: the picture may come out in one colour.");
    const QString noLight = QStringLiteral(
        "The white balance leaves a colour plane almost no light: the picture may come out in one colour.");
    const QString flattened =
        QStringLiteral("The linearization table maps every sample to one level: the picture comes out in one colour.");
    const QString noEntries = QStringLiteral("The tag LinearizationTable cannot be used (it holds 0 values where 1 is "
                                             "needed): the picture is developed without it.");
    const QString sliver = QStringLiteral(
        "Only %1 of the %2 sample levels lie between the black and the white level: the picture may come out nearly "
        "white or black.");
    const QString oneColour = QStringLiteral(
        "The picture came out in one colour from sensor data that varies: the file's levels or colour tags "
        "may be damaged.");
    const struct {
        const char* name;
        std::function<void(DngOptions&)> edit;
        QString error;   // the refusal; empty: developed
        QString warning; // the load's warning (whole, or a part after '~'); empty: none
    } cases[] = {
        {"as made", [](DngOptions&) {}, QString(), QString()},
        // Levels (the format wants the white level above the black level,
        // and a raw white level is a value the samples can hold).
        {"white level 0", [](DngOptions& o) { o.whiteLevel = 0; }, nothingBetween.arg(0).arg(0), QString()},
        {"black level at the white level", [](DngOptions& o) { o.blackLevel = {4095}; },
         nothingBetween.arg(4095).arg(4095), QString()},
        {"black level above the white level", [](DngOptions& o) { o.blackLevel = {5000}; },
         nothingBetween.arg(4095).arg(5000), QString()},
        {"one plane's black level at the white level", [](DngOptions& o) { o.blackLevel = {100, 4095, 100}; },
         nothingBetween.arg(4095).arg(4095), QString()},
        {"white level above 12-bit samples", [](DngOptions& o) { o.whiteLevel = 16383; },
         refused + QStringLiteral("The white level 16383 (tag WhiteLevel) lies above the largest sample of 12 bits."), QString()},
        // The white level as the file stores it, judged and quoted so: on
        // 16-bit samples too (where holding it at 65535 would pass it).
        {"white level 4096 on 12-bit samples", [](DngOptions& o) { o.whiteLevel = 4096; },
         refused + QStringLiteral("The white level 4096 (tag WhiteLevel) lies above the largest sample of 12 bits."), QString()},
        {"white level 70000 on 12-bit samples", [](DngOptions& o) { o.whiteLevel = 70000; },
         refused + QStringLiteral("The white level 70000 (tag WhiteLevel) lies above the largest sample of 12 bits."), QString()},
        {"white level 65535 on 16-bit samples",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 65535;
         },
         QString(), QString()},
        {"white level 65536 on 16-bit samples",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 65536;
         },
         refused + QStringLiteral("The white level 65536 (tag WhiteLevel) lies above the largest sample of 16 bits."), QString()},
        {"white level 910180 over 14-bit data in 16-bit samples",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 910180;
         },
         refused + QStringLiteral("The white level 910180 (tag WhiteLevel) lies above the largest sample of 16 bits."), QString()},
        {"white level 255 on 8-bit samples",
         [](DngOptions& o) {
             o.bits = 8;
             o.whiteLevel = 255;
         },
         QString(), QString()},
        {"white level 256 on 8-bit samples",
         [](DngOptions& o) {
             o.bits = 8;
             o.whiteLevel = 256;
         },
         refused + QStringLiteral("The white level 256 (tag WhiteLevel) lies above the largest sample of 8 bits."), QString()},
        {"white level 255001 on 8-bit samples",
         [](DngOptions& o) {
             o.bits = 8;
             o.whiteLevel = 255001;
         },
         refused + QStringLiteral("The white level 255001 (tag WhiteLevel) lies above the largest sample of 8 bits."), QString()},
        {"white level 4294967295 on 16-bit samples",
         [](DngOptions& o) {
             o.bits = 16;
             o.overrides[50717] = {0xFFFFFFFFu};
         },
         refused + QStringLiteral("The white level 4294967295 (tag WhiteLevel) lies above the largest sample of 16 bits."), QString()},
        // Through a linearization table the white level is a level of the
        // table's 16-bit values.
        {"white level 65535 through a linearization table",
         [](DngOptions& o) {
             o.whiteLevel = 65535;
             for (int i = 0; i < 4096; ++i)
                 o.linearization.push_back(i * 16);
         },
         QString(), QString()},
        {"white level 65536 through a linearization table",
         [](DngOptions& o) {
             o.whiteLevel = 65536;
             for (int i = 0; i < 4096; ++i)
                 o.linearization.push_back(i * 16);
         },
         refused + QStringLiteral("The white level 65536 (tag WhiteLevel) lies above the largest sample of 16 bits."), QString()},
        // A black level beyond 16 bits is quoted as stored too.
        {"black level 70000 under a white level of 65535",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 65535;
             o.blackLevel = {70000};
         },
         nothingBetween.arg(65535).arg(70000), QString()},
        {"white level one above the black level", [](DngOptions& o) { o.blackLevel = {4094}; }, QString(),
         sliver.arg(1).arg(4095)},
        // A linearization table of no entries maps no sample to a level (a
        // reader takes the entry's field for one entry of 0): set aside by
        // its declaration, developed on the identity ramp, and said.
        {"8-bit samples, a linearization table of no entries",
         [](DngOptions& o) {
             o.bits = 8;
             o.whiteLevel = 255;
             o.overrides[50712] = {};
         },
         QString(), noEntries},
        {"8-bit samples, a linearization table of one entry",
         [](DngOptions& o) {
             o.bits = 8;
             o.whiteLevel = 255;
             o.linearization = {100};
         },
         QString(), flattened},
        {"8-bit samples, a linearization table of two entries",
         [](DngOptions& o) {
             o.bits = 8;
             o.whiteLevel = 255;
             o.linearization = {0, 255};
         },
         QString(), QString()},
        {"a linearization table of 4096 equal entries",
         [](DngOptions& o) { o.linearization.assign(4096, 3000); }, QString(), flattened},
        {"12-bit samples, a linearization table of no entries", [](DngOptions& o) { o.overrides[50712] = {}; },
         QString(), noEntries},
        {"BitsPerSample 16 over a lossless JPEG of 12 bits",
         [](DngOptions& o) {
             o.compression = 7;
             o.whiteLevel = -1;
             o.overrides[258] = {16};
         },
         refused + QStringLiteral("The white level 65535 (tag WhiteLevel) lies above the largest sample of 12 bits."), QString()},
        {"BitsPerSample 16 over a lossless JPEG of 12 bits, white level 4095",
         [](DngOptions& o) {
             o.compression = 7;
             o.overrides[258] = {16};
         },
         QString(), QString()},
        {"a lossless JPEG of 16 bits holding BitsPerSample 12",
         [](DngOptions& o) {
             o.compression = 7;
             o.bits = 16;
             o.overrides[258] = {12};
         },
         QString(), QString()},
        {"a linearization table beyond 12 bits",
         [](DngOptions& o) {
             o.whiteLevel = 60000;
             for (int i = 0; i < 4096; ++i)
                 o.linearization.push_back(i * 14);
         },
         QString(), QString()},
        // No 16-bit sample reaches an entry past the 65536th: a longer
        // table develops on its first 65536 (as dcraw and LibRaw take it),
        // whatever the entries past them hold.
        {"16-bit samples, a linearization table of 65536 entries",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 65535;
             for (int i = 0; i < 65536; ++i)
                 o.linearization.push_back(i);
         },
         QString(), QString()},
        {"16-bit samples, a linearization table of 65537 entries",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 65535;
             for (int i = 0; i < 65536; ++i)
                 o.linearization.push_back(i);
             o.linearization.push_back(0);
         },
         QString(), QString()},
        // Levels the format allows that leave a sliver of the samples
        // between black and white.
        {"white level 1 on 12-bit samples", [](DngOptions& o) { o.whiteLevel = 1; }, QString(), sliver.arg(1).arg(4095)},
        {"black level 5 below the white level", [](DngOptions& o) { o.blackLevel = {4090}; }, QString(),
         sliver.arg(5).arg(4095)},
        {"one plane's black level 15 below the white level", [](DngOptions& o) { o.blackLevel = {100, 4080, 100}; },
         QString(), sliver.arg(15).arg(4095)},
        // (Every sample lies below that black: a picture of one colour.)
        {"16 levels between black and white", [](DngOptions& o) { o.blackLevel = {4079}; }, QString(), oneColour},
        // Levels that take every sample, as stored, to black or white: a
        // picture of one colour, said from the samples as the file stores
        // them (they vary), not as they come out.
        {"black delta of 40000 on every row",
         [](DngOptions& o) { o.blackDeltaV.assign(std::size_t(o.height), 40000.0); }, QString(), oneColour},
        {"black delta of minus the white level on every column",
         [](DngOptions& o) { o.blackDeltaH.assign(std::size_t(o.width), -4095.0); }, QString(), oneColour},
        {"a linearization table below the black level",
         [](DngOptions& o) {
             o.blackLevel = {3000};
             o.linearization.assign(4096, 0);
             for (int i = 0; i < 4096; ++i)
                 o.linearization[std::size_t(i)] = 1000 + i % 7;
         },
         QString(), oneColour},
        {"black delta of 40000 on all rows but one",
         [](DngOptions& o) {
             o.blackDeltaV.assign(std::size_t(o.height), 40000.0);
             o.blackDeltaV[7] = 0.0;
         },
         QString(), QString()},
        // (The test data reaches 3686: the level that 1/256 of its samples
        // reach or pass.)
        {"white level 255 on 16-bit samples over data reaching 3686",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 255;
         },
         QString(), sliver.arg(255).arg(3686)},
        {"white level 460 on 16-bit samples over data reaching 3686",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 460;
         },
         QString(), sliver.arg(460).arg(3686)},
        {"white level 461 on 16-bit samples over data reaching 3686",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 461;
         },
         QString(), QString()},
        // Measured above the black level: 460 levels are an eighth of the
        // 3680 the data reaches above a black level of 6.
        {"460 levels over data reaching 3680 above black",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 466;
             o.blackLevel = {6};
         },
         QString(), QString()},
        {"459 levels over data reaching 3679 above black",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 466;
             o.blackLevel = {7};
         },
         QString(), sliver.arg(459).arg(3686)},
        {"461 levels over data reaching 3681 above black",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 466;
             o.blackLevel = {5};
         },
         QString(), QString()},
        {"a 10-bit sensor in 16-bit samples",
         [](DngOptions& o) {
             o.bits = 16;
             o.whiteLevel = 1023;
             o.blackLevel = {64};
         },
         QString(), QString()},
        {"white level 100 through a linearization table to 57330",
         [](DngOptions& o) {
             o.whiteLevel = 100;
             for (int i = 0; i < 4096; ++i)
                 o.linearization.push_back(i * 14);
         },
         QString(), sliver.arg(100).arg(3686 * 14)},
        {"8-bit samples, black level 240",
         [](DngOptions& o) {
             o.bits = 8;
             o.whiteLevel = 255;
             o.blackLevel = {240};
         },
         QString(), sliver.arg(15).arg(255)},
        {"8-bit samples, black level 16", [](DngOptions& o) {
             o.bits = 8;
             o.whiteLevel = 255;
             o.blackLevel = {16};
         },
         QString(), QString()},
        // Colours.
        {"colour matrix of rank 1",
         [](DngOptions& o) { o.colorMatrix1 = {0.5, 0.3, 0.2, 1.0, 0.6, 0.4, 0.25, 0.15, 0.1}; }, noColours, QString()},
        {"colour matrix of rank 2",
         [](DngOptions& o) { o.colorMatrix1 = {0.5, 0.3, 0.2, 0.1, 0.6, 0.4, 0.6, 0.9, 0.6}; }, noColours, QString()},
        {"analog balance of 0", [](DngOptions& o) { o.mainFloats[50727] = {1.0f, 0.0f, 1.0f}; },
         refused + QStringLiteral("An analog balance of 0 is no gain."), QString()},
        {"negative analog balance", [](DngOptions& o) { o.mainFloats[50727] = {1.0f, -2.0f, 1.0f}; },
         refused + QStringLiteral("An analog balance of -2 is no gain."), QString()},
        {"analog balance that leaves one plane", [](DngOptions& o) { o.mainFloats[50727] = {1e-9f, 1e-9f, 1.0f}; },
         noColours, QString()},
        {"analog balance of 0.001 on red", [](DngOptions& o) { o.mainFloats[50727] = {0.001f, 1.0f, 1.0f}; },
         QString(), whitePoint},
        {"colour matrix with one huge entry", [](DngOptions& o) { o.colorMatrix1[4] = 200000.0; }, QString(),
         whitePoint},
        {"as-shot neutral of 1000 to 1", [](DngOptions& o) { o.asShotNeutral = {1000.0, 1.0, 1.0}; }, QString(),
         whitePoint},
        // A white point in range whose balance leaves blue almost no light
        // (its row of the colour matrix nearly blind to the shot's white):
        // said as such, not as a white point out of range.
        {"colour matrix nearly blind in blue to a white of 5000 K",
         [](DngOptions& o) {
             o.asShotNeutral.clear();
             o.mainFloats[50729] = {0.3457f, 0.3585f};
             o.colorMatrix1[8] = -0.1559;
         },
         QString(), noLight},
        {"analog balance in range", [](DngOptions& o) { o.mainFloats[50727] = {1.1f, 1.0f, 0.9f}; }, QString(),
         QString()},
        // (The white point in range, every colour magenta: a matrix entry
        // 14 times its size.)
        {"colour matrix entry of 2.87 for 0.2028", [](DngOptions& o) { o.colorMatrix1[5] = 2.8652; }, QString(),
         QStringLiteral("The picture came out in one colour from sensor data that varies: the file's levels or "
                        "colour tags may be damaged.")},
        // Exposure.
        {"baseline exposure of +20 EV", [](DngOptions& o) { o.mainFloats[50730] = {20.0f}; }, QString(),
         QStringLiteral("The baseline exposure of 20 EV is extreme: the picture may come out nearly white or black.")},
        {"baseline exposure of -6 EV", [](DngOptions& o) { o.mainFloats[50730] = {-6.0f}; }, QString(),
         QStringLiteral("~The baseline exposure of -6 EV is extreme")},
        {"baseline exposure of +3000 EV", [](DngOptions& o) { o.mainFloats[50730] = {3000.0f}; }, QString(),
         QStringLiteral("~The baseline exposure of 3000 EV is extreme")},
        {"baseline exposure of +2 EV", [](DngOptions& o) { o.mainFloats[50730] = {2.0f}; }, QString(), QString()},
        // (An infinite FLOAT is not a number of the tag: set aside by its
        // declaration, where it was refused as "The baseline exposure is
        // not a number.")
        {"baseline exposure of an infinite FLOAT", [](DngOptions& o) { o.mainFloats[50730] = {INFINITY}; }, QString(),
         QStringLiteral("The tag BaselineExposure cannot be used (it is stored with the field type 11 (FLOAT) and "
                        "holds inf, which is no number the tag takes): the picture is developed without it.")},
    };
    DngOptions base;
    base.width = 40;
    base.height = 30;
    base.bits = 12;
    base.whiteLevel = 4095;
    auto matches = [](const QString& text, const QString& expected) {
        return expected.startsWith('~') ? text.contains(expected.mid(1)) : text == expected;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o = base;
        c.edit(o);
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(200 + (i * 37) % 3500);
        const QByteArray bytes = bytesOf(DngWriter::write(s, o));
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatDng format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        if (!c.error.isEmpty()) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(format.ErrorText(), c.error);
            // Refused by the tag reader, so by every entry.
            ImageInfoStruct info;
            buffer.seek(0);
            EXPECT_FALSE(format.GetImageInfo(&buffer, info));
            continue;
        }
        ASSERT_TRUE(ok) << format.ErrorText().toStdString();
        EXPECT_EQ(plane.width(), 40);
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(format.LoadWarnings().isEmpty()) << format.LoadWarnings().join('\n').toStdString();
        } else {
            ASSERT_EQ(format.LoadWarnings().size(), 1) << format.LoadWarnings().join('\n').toStdString();
            EXPECT_TRUE(matches(format.LoadWarnings().front(), c.warning))
                << format.LoadWarnings().front().toStdString();
        }
    }
    // Sensor data of one value makes a picture of one colour: nothing to say.
    const std::vector<std::uint16_t> flat(std::size_t(base.width) * std::size_t(base.height), 1500);
    QBuffer buffer;
    buffer.setData(bytesOf(DngWriter::write(flat, base)));
    buffer.open(QIODevice::ReadOnly);
    FileFormatDng format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    ASSERT_TRUE(format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
    EXPECT_TRUE(format.LoadWarnings().isEmpty()) << format.LoadWarnings().join('\n').toStdString();
}

// Tags stored with no values (a count of 0, which the format rules out;
// the tag engine reads the entry's field as one value): each that the
// development takes is refused with its name, whatever its field holds
// (here a value a reader taking the field would develop in silence); one
// that is only reported is taken as absent.
TEST(DngHostile, TagsOfNoValuesAreRefused)
{
    const struct {
        int tag;
        const char* name;
        std::uint32_t field;
        bool ifd0; // a tag of IFD0 (the colour tags), else of the raw directory
    } taken[] = {
        {274, "Orientation", 1, true},
        {50727, "AnalogBalance", 1, true},
        {50730, "BaselineExposure", 0, true},
        {50739, "ShadowScale", 1, true},
        {50879, "ColorimetricReference", 0, true},
        {50721, "ColorMatrix1", 1, true},
        {50722, "ColorMatrix2", 1, true},
        {50964, "ForwardMatrix1", 1, true},
        {50965, "ForwardMatrix2", 1, true},
        {50778, "CalibrationIlluminant1", 21, true},
        {50779, "CalibrationIlluminant2", 17, true},
        {50723, "CameraCalibration1", 1, true},
        {50724, "CameraCalibration2", 1, true},
        {50725, "ReductionMatrix1", 1, true},
        {50726, "ReductionMatrix2", 1, true},
        {50728, "AsShotNeutral", 1, true},
        {50729, "AsShotWhiteXY", 1, true},
        {50937, "ProfileHueSatMapDims", 2, true},
        {50938, "ProfileHueSatMapData1", 0, true},
        {50939, "ProfileHueSatMapData2", 0, true},
        {50981, "ProfileLookTableDims", 2, true},
        {50982, "ProfileLookTableData", 0, true},
        {254, "NewSubfileType", 0, false},
        {256, "ImageWidth", 40, false},
        {257, "ImageLength", 30, false},
        {50718, "DefaultScale", 1, false},
        {50829, "ActiveArea", 0, false},
        {50719, "DefaultCropOrigin", 0, false},
        {50720, "DefaultCropSize", 40, false},
        {262, "PhotometricInterpretation", 32803, false},
        {259, "Compression", 1, false},
        {277, "SamplesPerPixel", 1, false},
        {284, "PlanarConfiguration", 1, false},
        {339, "SampleFormat", 1, false},
        {258, "BitsPerSample", 12, false},
        {50717, "WhiteLevel", 4095, false},
        {50714, "BlackLevel", 256, false},
        {50713, "BlackLevelRepeatDim", 1, false},
        {50715, "BlackLevelDeltaH", 0, false},
        {50716, "BlackLevelDeltaV", 0, false},
        {33421, "CFARepeatPatternDIM", 2, false},
        {33422, "CFAPattern", 0x02010100, false},
        {50711, "CFALayout", 1, false},
        {273, "StripOffsets", 8, false},
        {279, "StripByteCounts", 1800, false},
        {278, "RowsPerStrip", 30, false},
        {322, "TileWidth", 16, false},
        {323, "TileLength", 16, false},
        {51008, "OpcodeList1", 0, false},
        {51009, "OpcodeList2", 0, false},
        {51022, "OpcodeList3", 0, false},
    };
    DngOptions base;
    base.width = 40;
    base.height = 30;
    base.bits = 12;
    base.whiteLevel = 4095;
    std::vector<std::uint16_t> s(std::size_t(base.width) * std::size_t(base.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(200 + (i * 37) % 3500);
    auto loadBytes = [&](const QByteArray& bytes, QStringList* warnings) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatDng format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        if (warnings)
            *warnings = format.LoadWarnings();
        // Refused by the tag reader, so by every entry.
        ImageInfoStruct info;
        buffer.seek(0);
        EXPECT_EQ(format.GetImageInfo(&buffer, info), ok);
        return ok ? QString() : format.ErrorText();
    };
    auto load = [&](const DngOptions& o, QStringList* warnings) {
        return loadBytes(bytesOf(DngWriter::write(s, o)), warnings);
    };
    // The same tags with values past the end of the file (beyond it, and
    // begun in it and ending past it): refused with the tag's name, where
    // the directory used to end there in silence. A tiled file and a file
    // of every colour tag, so that each tag is stored.
    DngOptions full = base;
    full.subIfd = true;
    full.colorMatrix2 = full.colorMatrix1;
    full.illuminant2 = 17;
    full.blackLevel = {256};
    full.blackRepeatDim = {1, 1};
    full.blackDeltaH.assign(40, 0.0);
    full.blackDeltaV.assign(30, 0.0);
    full.activeArea = {0, 0, 30, 40};
    full.defaultScale = {1.0, 1.0};
    ASSERT_EQ(loadBytes(bytesOf(DngWriter::write(s, full)), nullptr), QString());
    int pastEnd = 0;
    for (const auto& c : taken) {
        SCOPED_TRACE(c.name);
        DngOptions o = base;
        (c.ifd0 ? o.mainNoValues : o.noValues)[c.tag] = c.field;
        EXPECT_EQ(load(o, nullptr), QStringLiteral("Damaged file! The tag %1 has no values.").arg(QLatin1String(c.name)));
        for (const bool straddle : {false, true}) {
            std::vector<unsigned char> cut = DngWriter::write(s, full);
            if (PastEndTagValues(cut, c.tag, straddle) < 1)
                continue; // (a tag this file does not store)
            ++pastEnd;
            EXPECT_EQ(loadBytes(bytesOf(cut), nullptr),
                      QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.")
                          .arg(QLatin1String(c.name)))
                << straddle;
        }
    }
    EXPECT_GE(pastEnd, 2 * 20);
    // The type of the sub-directories and the pointer to them.
    for (const auto& c : std::vector<std::pair<int, const char*>>{{254, "NewSubfileType"}, {330, "SubIFDs"}}) {
        SCOPED_TRACE(c.second);
        std::vector<unsigned char> cut = DngWriter::write(s, full);
        ASSERT_GE(PastEndTagValues(cut, c.first, false), 1);
        EXPECT_EQ(loadBytes(bytesOf(cut), nullptr),
                  QStringLiteral("Damaged file! The values of the tag %1 lie past the end of the file.")
                      .arg(QLatin1String(c.second)));
    }
    // Tiles and their offsets, of a tiled file.
    for (int tag : {324, 325}) {
        SCOPED_TRACE(tag);
        DngOptions o = base;
        o.tileWidth = o.tileLength = 16;
        EXPECT_EQ(load(o, nullptr), QString());
        o.noValues[tag] = 8;
        EXPECT_EQ(load(o, nullptr), QStringLiteral("Damaged file! The tag %1 has no values.")
                                        .arg(QLatin1String(tag == 324 ? "TileOffsets" : "TileByteCounts")));
    }
    // Reported only: absent, the file develops, and a tag the reader
    // takes (every one but Software) is said by name; the entries after it
    // are read (the colour matrix among them: no warning of a file without
    // one).
    for (const auto& reported : std::vector<std::pair<int, const char*>>{{271, "Make"},
                                                                         {272, "Model"},
                                                                         {50736, "LensInfo"},
                                                                         {296, "ResolutionUnit"},
                                                                         {282, "XResolution"},
                                                                         {283, "YResolution"},
                                                                         {305, nullptr}}) {
        const int tag = reported.first;
        SCOPED_TRACE(tag);
        auto saysIt = [&](const QStringList& warnings) {
            if (!reported.second)
                return warnings.isEmpty();
            return warnings.size() == 1 &&
                   warnings[0].startsWith(QStringLiteral("The tag %1 cannot be used (").arg(QLatin1String(reported.second)));
        };
        DngOptions o = base;
        o.mainNoValues[tag] = 0x41424344;
        QStringList warnings;
        EXPECT_EQ(load(o, &warnings), QString());
        EXPECT_TRUE(saysIt(warnings)) << warnings.join('\n').toStdString();
        // Past the end of the file: absent too.
        std::vector<unsigned char> cut = DngWriter::write(s, base);
        if (PastEndTagValues(cut, tag, true) >= 1) {
            EXPECT_EQ(loadBytes(bytesOf(cut), &warnings), QString());
            EXPECT_TRUE(saysIt(warnings)) << warnings.join('\n').toStdString();
        }
    }
    // As made: developed in silence.
    QStringList warnings;
    EXPECT_EQ(load(base, &warnings), QString());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

// Tags of fewer values than their layout needs, one short of it refused,
// the count it needs developed; counts of no values are the test above's.
TEST(DngHostile, TagsOfTooFewValuesAreRefused)
{
    const QString shortOf = QStringLiteral("Damaged file! The tag %1 has %2 values where %3 are needed.");
    const struct {
        const char* name;
        std::function<void(DngOptions&)> edit;
        QString error; // empty: developed
    } cases[] = {
        {"ColorMatrix1 of 8", [](DngOptions& o) { o.colorMatrix1.pop_back(); }, shortOf.arg("ColorMatrix1").arg(8).arg(9)},
        {"ColorMatrix1 of 9", [](DngOptions&) {}, QString()},
        {"ColorMatrix1 of 10", [](DngOptions& o) { o.colorMatrix1.push_back(0.1); },
         shortOf.arg("ColorMatrix1").arg(10).arg(12)},
        // (Checked before: a matrix of two planes for a pattern of three
        // colours.)
        {"ColorMatrix1 of 6", [](DngOptions& o) { o.colorMatrix1.resize(6); }, QStringLiteral("Damaged file!")},
        // A matrix of four planes wants a neutral of four.
        {"ColorMatrix1 of 12",
         [](DngOptions& o) { o.colorMatrix1.insert(o.colorMatrix1.begin() + 3, {0.1, 0.8, 0.1}); },
         shortOf.arg("AsShotNeutral").arg(3).arg(4)},
        // (More values than planes: the neutral is left out, the measured
        // one stands in, as before.)
        {"AsShotNeutral of 4", [](DngOptions& o) { o.asShotNeutral = {0.5, 1.0, 0.7, 1.0}; }, QString()},
        {"ColorMatrix2 of 8",
         [](DngOptions& o) {
             o.colorMatrix2 = o.colorMatrix1;
             o.colorMatrix2.pop_back();
             o.illuminant2 = 17;
         },
         shortOf.arg("ColorMatrix2").arg(8).arg(9)},
        {"ColorMatrix2 of 9",
         [](DngOptions& o) {
             o.colorMatrix2 = o.colorMatrix1;
             o.illuminant2 = 17;
         },
         QString()},
        {"AnalogBalance of 2", [](DngOptions& o) { o.mainFloats[50727] = {1.0f, 1.0f}; },
         shortOf.arg("AnalogBalance").arg(2).arg(3)},
        {"AnalogBalance of 3", [](DngOptions& o) { o.mainFloats[50727] = {1.0f, 1.0f, 1.0f}; }, QString()},
        {"AsShotNeutral of 2", [](DngOptions& o) { o.asShotNeutral = {0.5, 1.0}; },
         shortOf.arg("AsShotNeutral").arg(2).arg(3)},
        {"AsShotNeutral of 3", [](DngOptions& o) { o.asShotNeutral = {0.5, 1.0, 0.7}; }, QString()},
        {"AsShotWhiteXY of 1",
         [](DngOptions& o) {
             o.asShotNeutral.clear();
             o.mainFloats[50729] = {0.3457f};
         },
         QString()}, // (developed without it, and said)
        {"AsShotWhiteXY of 2",
         [](DngOptions& o) {
             o.asShotNeutral.clear();
             o.mainFloats[50729] = {0.3457f, 0.3585f};
         },
         QString()},
        {"CFAPattern of 3 for a repeat of 2 x 2", [](DngOptions& o) { o.cfaBytes = {0, 1, 1}; },
         shortOf.arg("CFAPattern").arg(3).arg(4)},
        {"CFAPattern of 4 for a repeat of 2 x 2", [](DngOptions& o) { o.cfaBytes = {0, 1, 1, 2}; }, QString()},
        {"CFARepeatPatternDIM of 1", [](DngOptions& o) { o.cfaDims = {2}; },
         shortOf.arg("CFARepeatPatternDIM").arg(1).arg(2)},
        {"BlackLevelRepeatDim of 1",
         [](DngOptions& o) {
             o.blackRepeatDim = {1};
             o.blackLevel = {256};
         },
         QString()}, // (developed without it, and said)
        {"BlackLevelRepeatDim of 2",
         [](DngOptions& o) {
             o.blackRepeatDim = {1, 1};
             o.blackLevel = {256};
         },
         QString()},
        {"BlackLevel of 3 for a repeat of 2 x 2",
         [](DngOptions& o) {
             o.blackRepeatDim = {2, 2};
             o.blackLevel = {256, 256, 256};
         },
         shortOf.arg("BlackLevel").arg(3).arg(4)},
        {"BlackLevel of 4 for a repeat of 2 x 2",
         [](DngOptions& o) {
             o.blackRepeatDim = {2, 2};
             o.blackLevel = {256, 256, 256, 256};
         },
         QString()},
        {"BlackLevel of 1 for a repeat of 1 x 1", [](DngOptions& o) { o.blackLevel = {256}; }, QString()},
        {"ActiveArea of 3", [](DngOptions& o) { o.activeArea = {0, 0, 30}; }, shortOf.arg("ActiveArea").arg(3).arg(4)},
        {"ActiveArea of 4", [](DngOptions& o) { o.activeArea = {0, 0, 30, 40}; }, QString()},
        {"DefaultScale of 1", [](DngOptions& o) { o.defaultScale = {1.0}; }, QString()}, // (developed without it, and said)
        {"DefaultScale of 2", [](DngOptions& o) { o.defaultScale = {1.0, 1.0}; }, QString()},
        {"DefaultCropOrigin of 1", [](DngOptions& o) { o.overrides[50719] = {0}; },
         QString()}, // (developed without it, and said)
        {"DefaultCropOrigin of 2", [](DngOptions& o) { o.overrides[50719] = {0, 0}; }, QString()},
        {"DefaultCropSize of 1", [](DngOptions& o) { o.overrides[50720] = {40}; },
         QString()}, // (developed without it, and said)
        {"DefaultCropSize of 2", [](DngOptions& o) { o.overrides[50720] = {40, 30}; }, QString()},
        // Three samples per pixel: a depth for each.
        {"BitsPerSample of 2 for 3 samples",
         [](DngOptions& o) {
             o.samplesPerPixel = 3;
             o.overrides[258] = {12, 12};
         },
         shortOf.arg("BitsPerSample").arg(2).arg(3)},
        {"BitsPerSample of 3 for 3 samples", [](DngOptions& o) { o.samplesPerPixel = 3; }, QString()},
        // (One value stands for every plane; two take the first for all.)
        {"BlackLevel of 1 for 3 samples",
         [](DngOptions& o) {
             o.samplesPerPixel = 3;
             o.blackLevel = {256};
         },
         QString()},
        {"BlackLevel of 2 for 3 samples",
         [](DngOptions& o) {
             o.samplesPerPixel = 3;
             o.blackLevel = {256, 256};
         },
         QString()},
        {"BlackLevel of 3 for 3 samples",
         [](DngOptions& o) {
             o.samplesPerPixel = 3;
             o.blackLevel = {256, 256, 256};
         },
         QString()},
        // (Checked before: byte counts and offsets short of the strips.)
        {"StripByteCounts one short of the strips",
         [](DngOptions& o) {
             o.rowsPerStrip = 10;
             o.overrides[279] = {1}; // one count for three strips
         },
         shortOf.arg("StripByteCounts").arg(1).arg(3)},
    };
    DngOptions base;
    base.width = 40;
    base.height = 30;
    base.bits = 12;
    base.whiteLevel = 4095;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o = base;
        c.edit(o);
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height) * std::size_t(o.samplesPerPixel));
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = std::uint16_t(300 + (i * 37) % 3500);
        const Loaded r = develop(bytesOf(DngWriter::write(s, o)));
        EXPECT_EQ(r.ok, c.error.isEmpty()) << r.error.toStdString();
        if (!c.error.isEmpty())
            EXPECT_EQ(r.error, c.error) << r.error.toStdString();
        else
            EXPECT_EQ(r.width, 40) << r.error.toStdString();
    }
}

// The format manager hands a plane load's warnings to its caller as it
// does a document load's: LastWarnings after a load from a path and from a
// device, ShowWarning once when not silent; the next sound load and a
// failed one leave none.
TEST(DngHostile, TheManagerHandsAPlaneLoadsWarningsOn)
{
    DngOptions o;
    o.width = 40;
    o.height = 30;
    o.bits = 12;
    o.whiteLevel = 4095;
    std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(200 + (i * 37) % 3500);
    const QByteArray sound = bytesOf(DngWriter::write(s, o));
    o.mainFloats[50730] = {20.0f};
    const QByteArray extreme = bytesOf(DngWriter::write(s, o));
    const QStringList warning{QStringLiteral(
        "The baseline exposure of 20 EV is extreme: the picture may come out nearly white or black.")};
    QTemporaryDir dir;
    auto file = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const QString extremePath = file("extreme.dng", extreme), soundPath = file("sound.dng", sound),
                  cutPath = file("cut.dng", extreme.left(100));

    FileFormatManager manager(false, false, true, false, false);
    QSignalSpy shown(&manager, &FileFormatManager::ShowWarning);
    PixelPlane plane;
    shared_ptr<MetaData> metadata;
    ASSERT_TRUE(manager.LoadPlane(extremePath, plane, metadata, nullptr, nullptr))
        << manager.LastErrorText().toStdString();
    EXPECT_EQ(manager.LastWarnings(), warning);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(1).toString(), warning.front());
    ASSERT_TRUE(manager.LoadPlane(soundPath, plane, metadata, nullptr, nullptr));
    EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();
    ASSERT_TRUE(manager.LoadPlane(extremePath, plane, metadata, nullptr, nullptr));
    EXPECT_FALSE(manager.LoadPlane(cutPath, plane, metadata, nullptr, nullptr));
    EXPECT_TRUE(manager.LastWarnings().isEmpty()) << manager.LastWarnings().join('\n').toStdString();

    manager.SetSilentMode(true);
    QBuffer buffer;
    buffer.setData(extreme);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(manager.LoadPlane(&buffer, QStringLiteral("dng"), plane, metadata, nullptr, nullptr))
        << manager.LastErrorText().toStdString();
    EXPECT_EQ(manager.LastWarnings(), warning);
    EXPECT_EQ(shown.count(), 2); // silent: nothing more shown
}

// The levels judged against the outside decoders, on files that store
// them: dcraw takes a white level as stored (its "saturation"), which is
// the value refused and quoted here, not one held at 65535; a
// linearization table of one entry makes one value of every sample for
// dcraw and LibRaw alike (said here); one of no entries is one value for
// dcraw and no table for LibRaw (refused here); and 8-bit data in 16-bit
// samples (white level 255, black level 16) is read exactly by both and
// develops here in silence to the same picture as the data in 8-bit
// samples.
QString dcrawSays(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/dcraw"), {"-v", "-4", "-c", path});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << path.toStdString();
    return QString::fromLatin1(p.readAllStandardError());
}

// The samples of a P5 picture of 16 bits.
std::vector<std::uint16_t> pgmSamples(const QByteArray& bytes)
{
    const Pnm p = parsePnm(bytes);
    std::vector<std::uint16_t> v(std::size_t(p.data.size()) / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t((uchar(p.data[int(2 * i)]) << 8) | uchar(p.data[int(2 * i + 1)]));
    return v;
}

struct Developed {
    bool ok = false;
    QString error;
    QStringList warnings;
    std::vector<std::uint8_t> rgb;
};

Developed developFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    FileFormatDng format;
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    Developed d;
    d.ok = format.LoadPlane(&file, plane, profile, metadata, nullptr, nullptr);
    d.error = format.ErrorText();
    d.warnings = format.LoadWarnings();
    if (d.ok)
        d.rgb = FormatTests::samples(plane, {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue}, 2);
    return d;
}

TEST(DngHostile, LevelsAgainstDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({"/usr/bin/dcraw", "/usr/bin/unprocessed_raw"}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    DngOptions base;
    base.width = 40;
    base.height = 30;
    std::vector<std::uint16_t> data(std::size_t(base.width) * std::size_t(base.height));
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = std::uint16_t(16 + (i * 37) % 240); // 16 to 255
    auto write = [&](const char* name, const DngOptions& o, const std::vector<std::uint16_t>& s) {
        const QString path = dir->filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytesOf(DngWriter::write(s, o)));
        return path;
    };

    // White levels as stored: dcraw's saturation is the file's value.
    const struct {
        int bits;
        std::uint32_t white;
        const char* error; // empty: developed
    } whites[] = {
        {16, 65535, ""},
        {16, 65536, "Damaged file! The white level 65536 (tag WhiteLevel) lies above the largest sample of 16 bits."},
        {16, 910180, "Damaged file! The white level 910180 (tag WhiteLevel) lies above the largest sample of 16 bits."},
        {8, 255, ""},
        {8, 255001, "Damaged file! The white level 255001 (tag WhiteLevel) lies above the largest sample of 8 bits."},
    };
    std::vector<std::uint16_t> wide(data.size());
    for (std::size_t i = 0; i < data.size(); ++i)
        wide[i] = std::uint16_t(data[i] * 60); // 14-bit data
    for (const auto& c : whites) {
        SCOPED_TRACE(c.white);
        DngOptions o = base;
        o.bits = c.bits;
        o.whiteLevel = int(c.white);
        const QString path = write("white.dng", o, c.bits == 16 ? wide : data);
        EXPECT_TRUE(dcrawSays(path).contains(QStringLiteral("saturation %1,").arg(c.white)));
        const Developed d = developFile(path);
        EXPECT_EQ(d.ok, !*c.error);
        if (*c.error)
            EXPECT_EQ(d.error.toStdString(), c.error);
        else
            EXPECT_TRUE(d.warnings.isEmpty()) << d.warnings.join('\n').toStdString();
    }

    // Linearization tables of one entry and of none.
    auto references = [&](const QString& path, std::vector<std::uint16_t>& dcraw, std::vector<std::uint16_t>& libraw) {
        bool ok = false;
        dcraw = pgmSamples(runTool(QStringLiteral("/usr/bin/dcraw"), {"-D", "-4", "-t", "0", "-c", path}, &ok));
        EXPECT_TRUE(ok);
        runTool(QStringLiteral("/usr/bin/unprocessed_raw"), {path}, &ok, dir->path());
        EXPECT_TRUE(ok);
        QFile out(path + ".pgm");
        EXPECT_TRUE(out.open(QIODevice::ReadOnly));
        libraw = pgmSamples(out.readAll());
    };
    DngOptions o = base;
    o.bits = 8;
    o.whiteLevel = 255;
    o.linearization = {100};
    QString path = write("one-entry.dng", o, data);
    std::vector<std::uint16_t> dcraw, libraw;
    references(path, dcraw, libraw);
    EXPECT_EQ(dcraw, std::vector<std::uint16_t>(data.size(), 100));
    EXPECT_EQ(libraw, std::vector<std::uint16_t>(data.size(), 100));
    Developed d = developFile(path);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.warnings, QStringList(QStringLiteral(
                              "The linearization table maps every sample to one level: the picture comes out in one "
                              "colour.")));

    o.linearization.clear();
    o.overrides[50712] = {};
    path = write("no-entries.dng", o, data);
    references(path, dcraw, libraw);
    EXPECT_EQ(dcraw, std::vector<std::uint16_t>(data.size(), 0)); // the entry's field taken for one 0
    EXPECT_EQ(libraw, data);                                       // no table
    // (Developed without it, as LibRaw, and said.)
    d = developFile(path);
    ASSERT_TRUE(d.ok) << d.error.toStdString();
    EXPECT_EQ(d.warnings, QStringList(QStringLiteral("The tag LinearizationTable cannot be used (it holds 0 values "
                                                     "where 1 is needed): the picture is developed without "
                                                     "it.")));

    // 8-bit data in 16-bit samples.
    o = base;
    o.whiteLevel = 255;
    o.blackLevel = {16};
    o.bits = 16;
    const QString sixteen = write("sixteen.dng", o, data);
    o.bits = 8;
    const QString eight = write("eight.dng", o, data);
    references(sixteen, dcraw, libraw);
    EXPECT_EQ(dcraw, data);
    EXPECT_EQ(libraw, data);
    EXPECT_TRUE(dcrawSays(sixteen).contains(QStringLiteral("darkness 16, saturation 255,")));
    const Developed a = developFile(sixteen), b = developFile(eight);
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    EXPECT_TRUE(a.warnings.isEmpty()) << a.warnings.join('\n').toStdString();
    EXPECT_TRUE(b.warnings.isEmpty()) << b.warnings.join('\n').toStdString();
    // (Both on the scale of 16 bits, with the tone curve of 65536 entries:
    // the same picture, sample for sample.)
    ASSERT_EQ(a.rgb.size(), b.rgb.size());
    int worst = 0;
    for (std::size_t i = 0; i + 1 < a.rgb.size(); i += 2)
        worst = std::max(worst, std::abs(int(a.rgb[i] | a.rgb[i + 1] << 8) - int(b.rgb[i] | b.rgb[i + 1] << 8)));
    EXPECT_EQ(worst, 0) << "of 65535";
    EXPECT_TRUE(a.rgb == b.rgb);
}

// Data of a white level that 8 bits hold is developed on the scale of 16
// bits in whatever samples it is stored (the same tone curve of 65536
// entries and the same levels as in 8-bit samples); a white level beyond
// 8 bits, or one through the file's linearization table, keeps its own.
TEST(DngHostile, EightBitDataInWiderSamplesDevelopsOnTheSixteenBitScale)
{
    const struct {
        int bits;
        int white;
        double black;
        bool table;
        std::size_t curve;       // tone curve entries
        unsigned whiteLevel;     // the white level developed with
        unsigned short blackLevel;
    } cases[] = {
        {8, 255, 16, false, 65536, 65535, 4112},
        {16, 255, 16, false, 65536, 65535, 4112},
        {12, 255, 16, false, 65536, 65535, 4112},
        {16, 254, 16, false, 65536, 65535, 4128},
        {16, 256, 16, false, 257, 256, 16},
        {16, 1023, 64, false, 1024, 1023, 64},
        {8, 200, 0, false, 65536, 65535, 0},
        {16, 200, 0, false, 65536, 65535, 0},
        {8, 255, 16, true, 256, 255, 16},
        {16, 255, 16, true, 256, 255, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, white " << c.white << (c.table ? ", table" : ""));
        DngOptions o;
        o.width = 40;
        o.height = 30;
        o.bits = c.bits;
        o.whiteLevel = c.white;
        o.blackLevel = {c.black};
        if (c.table)
            for (int i = 0; i < 256; ++i)
                o.linearization.push_back(i);
        std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height), 100);
        DngReadBack r(DngWriter::write(s, o));
        EXPECT_EQ(r.dng->ToneCurve.size(), c.curve);
        EXPECT_EQ(unsigned(r.dng->WhiteLevel), c.whiteLevel);
        ASSERT_FALSE(r.dng->BlackLevel.empty());
        EXPECT_EQ(r.dng->BlackLevel[0], c.blackLevel);
    }
}

// The outside decoders develop a tag of no values in silence: dcraw takes
// its entry's field for one value (as the tag engine here reads it), so a
// white or black level the file gives no value for; LibRaw takes a black
// level of no values as none (black 0). The reader here refuses each with
// the tag's name.
TEST(DngHostile, TagsOfNoValuesAgainstDcrawAndLibRaw)
{
    ASSERT_TRUE(toolsPresent({"/usr/bin/dcraw", "/usr/bin/raw-identify"}));
    std::unique_ptr<QTemporaryDir> dir(workDir());
    DngOptions base;
    base.width = 40;
    base.height = 30;
    base.bits = 12;
    base.whiteLevel = 4095;
    base.blackLevel = {256};
    std::vector<std::uint16_t> s(std::size_t(base.width) * std::size_t(base.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(300 + (i * 37) % 3500);
    const struct {
        int tag;
        const char* name;
        std::uint32_t field;
        int darkness, saturation; // what dcraw develops with
        bool libRawBlack256;      // whether LibRaw gives the black level 256
    } cases[] = {
        {50717, "WhiteLevel", 3000, 256, 3000, true},
        {50714, "BlackLevel", 512, 512, 4095, false},
        {258, "BitsPerSample", 12, 256, 4095, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o = base;
        o.noValues[c.tag] = c.field;
        const QString path = dir->filePath(QStringLiteral("%1.dng").arg(QLatin1String(c.name)));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytesOf(DngWriter::write(s, o)));
        f.close();
        const QString dcraw = dcrawSays(path);
        bool ok = false;
        const QString libraw = QString::fromLatin1(runTool(QStringLiteral("/usr/bin/raw-identify"), {"-v", path}, &ok));
        EXPECT_TRUE(ok);
        // dcraw: the field's level, as a value of the file.
        EXPECT_TRUE(dcraw.contains(QStringLiteral("darkness %1, saturation %2,").arg(c.darkness).arg(c.saturation)))
            << dcraw.toStdString();
        // LibRaw: the black level of no values taken as none.
        EXPECT_EQ(libraw.contains(QStringLiteral("\nblack: 256\n")), c.libRawBlack256) << libraw.toStdString();
        const Developed d = developFile(path);
        EXPECT_FALSE(d.ok);
        EXPECT_EQ(d.error, QStringLiteral("Damaged file! The tag %1 has no values.").arg(QLatin1String(c.name)));
    }
}

} // namespace DngHostileTests


namespace DngHostileTests {

// A lossless-JPEG precision outside 2 to 16 bits is refused with its
// reason, where it was said as a file that ends early; the stream as
// made (12 bits) develops.
TEST(DngHostile, LosslessJpegPrecisionIsNamed)
{
    DngOptions o;
    o.width = 40;
    o.height = 30;
    o.bits = 12;
    o.whiteLevel = 4095;
    o.compression = 7;
    std::vector<std::uint16_t> s(std::size_t(o.width) * std::size_t(o.height));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(200 + (i * 37) % 3500);
    const QByteArray sound = bytesOf(DngWriter::write(s, o));
    const int sof = sound.indexOf(QByteArray("\xFF\xC3", 2));
    ASSERT_GT(sof, 0);
    const QString outside =
        QStringLiteral("Damaged file! The lossless JPEG precision of %1 bits lies outside 2 to 16.");
    for (const int p : {12, 1, 17, 255}) {
        SCOPED_TRACE(p);
        QByteArray bytes = sound;
        bytes[sof + 4] = char(p);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatDng format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        const bool ok = format.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr);
        EXPECT_EQ(ok ? QString() : format.ErrorText(), p == 12 ? QString() : outside.arg(p));
    }
}

} // namespace DngHostileTests
