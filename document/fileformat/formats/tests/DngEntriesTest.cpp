// The DNG format's entry points: what the metadata, image information and
// thumbnail-size questions answer before anything is developed, what the
// development and the raw load write beside the picture (format hint, size,
// preview, profile), their progress, and the opcode lists' planes on a
// four-colour camera.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/FileProfile.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/dng/FileFormatDng.h"
#include "document/fileformat/formats/tests/DngReadBack.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/PixelExchange.h"

#include <QBuffer>
#include <QImage>

#include <atomic>
#include <cstring>
#include <mutex>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngReadBack;
using DngTesting::DngWriter;

// Helpers in a namespace of their own: batched builds compile this file
// together with others that have helpers of the same names.
namespace DngEntriesTests {

QByteArray bytesOf(const std::vector<unsigned char>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

// A 40 x 30 RGGB mosaic, brighter to the right.
std::vector<std::uint16_t> ramp(const DngOptions& o)
{
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * std::size_t(o.samplesPerPixel));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t(((i / std::size_t(o.samplesPerPixel)) % std::size_t(o.width)) * 700 + 3000 +
                             (i % std::size_t(o.samplesPerPixel)) * 1000);
    return s;
}

DngOptions small()
{
    DngOptions o;
    o.width = 40;
    o.height = 30;
    return o;
}

struct Device {
    QByteArray bytes;
    QBuffer buffer;
    explicit Device(const QByteArray& b) : bytes(b)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
    }
};

QVariant value(const shared_ptr<MetaData>& metadata, const char* section, const char* key)
{
    const auto s = metadata->GetSection(section);
    return s ? s->GetValue(key) : QVariant();
}

// MapPolynomial of degree 0 (every sample becomes `value`) over the whole
// image, for `planes` planes from `plane`.
std::vector<unsigned char> constantOpcode(std::uint32_t plane, std::uint32_t planes, double value)
{
    std::vector<unsigned char> list;
    auto u32 = [&](std::uint32_t v) {
        for (int sh = 24; sh >= 0; sh -= 8)
            list.push_back(static_cast<unsigned char>(v >> sh));
    };
    u32(1);
    u32(8);
    u32(0x01030000);
    u32(0);
    u32(36 + 8);
    for (std::uint32_t v : {0u, 0u, 65535u, 65535u, plane, planes, 1u, 1u})
        u32(v);
    u32(0);
    std::uint64_t b;
    std::memcpy(&b, &value, 8);
    u32(std::uint32_t(b >> 32));
    u32(std::uint32_t(b));
    return list;
}

// Counts the steps and keeps the done fraction after each one.
class RecordingProgress : public DataStorage::ProgressData {
public:
    void incStep() override
    {
        ProgressData::incStep();
        std::lock_guard<std::mutex> guard(m_lock);
        ++m_steps;
        m_done.push_back(done());
    }
    int steps() const { return m_steps; }
    std::vector<double> doneValues() const { return m_done; }

private:
    mutable std::mutex m_lock;
    int m_steps = 0;
    std::vector<double> m_done;
};

TEST(DngEntries, MetadataAndImageInformationGiveTheDevelopedSize)
{
    const struct {
        int orientation;
        std::vector<double> scale;
        unsigned width, height; // developed
    } cases[] = {
        {1, {}, 40, 30}, {6, {}, 30, 40}, {1, {2.0, 1.0}, 80, 30}, {8, {2.0, 1.0}, 30, 80}, {3, {1.0, 0.5}, 40, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        DngOptions o = small();
        o.orientation = c.orientation;
        o.defaultScale = c.scale;
        const QByteArray bytes = bytesOf(DngWriter::write(ramp(o), o));
        FileFormatDng format;

        Device info(bytes);
        shared_ptr<MetaData> metadata(new MetaData);
        ASSERT_TRUE(format.LoadMetaInfo(&info.buffer, metadata)) << format.ErrorText().toStdString();
        EXPECT_EQ(value(metadata, "/TMP/FileHints", "FileFormat").toString(), QStringLiteral("DNG"));
        EXPECT_EQ(value(metadata, "/STD", "Width").toUInt(), c.width);
        EXPECT_EQ(value(metadata, "/STD", "Height").toUInt(), c.height);
        EXPECT_TRUE(value(metadata, "/STD", "XResolution").isValid());
        EXPECT_TRUE(value(metadata, "/STD", "ResolutionUnit").isValid());
        // The camera's record without the development's own values.
        EXPECT_EQ(value(metadata, "/TMP/FILTER_Raw", "Make").toString(), QStringLiteral("Corvanta"));
        EXPECT_EQ(value(metadata, "/TMP/FILTER_Raw", "Orientation").toInt(), c.orientation);
        EXPECT_FLOAT_EQ(value(metadata, "/TMP/FILTER_Raw", "WhiteBalance0").toFloat(), 1.0f);
        EXPECT_FALSE(value(metadata, "/TMP/FILTER_Raw", "ToneCurve").isValid());
        EXPECT_FALSE(value(metadata, "/TMP/FILTER_Raw", "ColorMatrix1").isValid());

        Device again(bytes);
        ImageInfoStruct ii;
        ii.channelType = 99; // left as it was
        ASSERT_TRUE(format.GetImageInfo(&again.buffer, ii));
        EXPECT_EQ(unsigned(ii.width), c.width);
        EXPECT_EQ(unsigned(ii.height), c.height);
        EXPECT_EQ(ii.bitsPerSample, 16);
        EXPECT_EQ(ii.samplesPerPixel, 1);
        EXPECT_EQ(ii.colorModel, 2);
        EXPECT_EQ(ii.channelType, 99);

        // The development ends at the same size and says so.
        Device load(bytes);
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> developed(new MetaData);
        ASSERT_TRUE(format.LoadPlane(&load.buffer, plane, profile, developed, nullptr, nullptr));
        EXPECT_EQ(unsigned(plane.width()), c.width);
        EXPECT_EQ(unsigned(plane.height()), c.height);
        EXPECT_EQ(value(developed, "/TMP/FileHints", "FileFormat").toString(), QStringLiteral("DNG"));
        EXPECT_EQ(value(developed, "/STD", "Width").toUInt(), c.width);
        EXPECT_EQ(value(developed, "/STD", "Height").toUInt(), c.height);
    }
}

TEST(DngEntries, ImageInformationGivesTheFilesBitsPerSample)
{
    for (int bits : {8, 12, 14, 16}) {
        SCOPED_TRACE(bits);
        DngOptions o = small();
        o.bits = bits;
        std::vector<std::uint16_t> s = ramp(o);
        for (std::uint16_t& v : s)
            v = std::uint16_t(v % (1u << bits));
        Device d(bytesOf(DngWriter::write(s, o)));
        FileFormatDng format;
        ImageInfoStruct ii;
        ASSERT_TRUE(format.GetImageInfo(&d.buffer, ii)) << format.ErrorText().toStdString();
        EXPECT_EQ(ii.bitsPerSample, bits);
        EXPECT_EQ(ii.samplesPerPixel, 1);
    }
}

TEST(DngEntries, ThumbnailSizesStartWithTheHalfSizeDevelopment)
{
    const struct {
        int orientation;
        std::vector<double> scale;
        std::list<Detail::SizeT<int>> sizes;
    } cases[] = {
        {1, {}, {{20, 15}, {32, 24}}},
        {6, {}, {{15, 20}, {24, 32}}},
        {8, {2.0, 1.0}, {{15, 40}, {24, 32}}},
        {1, {1.0, 0.5}, {{20, 7}, {32, 24}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        DngOptions o = small();
        o.orientation = c.orientation;
        o.defaultScale = c.scale;
        o.subIfd = true; // a 32 x 24 preview in IFD0
        o.previewSide = 32;
        o.previewHeight = 24;
        Device d(bytesOf(DngWriter::write(ramp(o), o)));
        FileFormatDng format;
        EXPECT_EQ(format.GetThumbnailSizes(&d.buffer), c.sizes);
    }
    // Without a preview: the half-size development alone.
    DngOptions o = small();
    Device d(bytesOf(DngWriter::write(ramp(o), o)));
    FileFormatDng format;
    EXPECT_EQ(format.GetThumbnailSizes(&d.buffer), (std::list<Detail::SizeT<int>>{{20, 15}}));
}

TEST(DngEntries, PreviewsOfNoSizeOrOver8192PixelsAreLeftOut)
{
    // A stored preview of no pixels has nothing to show, one of more than
    // 8192 pixels a side is no preview (a thumbnail is never made from
    // it): neither is offered, and a thumbnail comes from the reduced
    // development, as for a file without a preview; 8192 is offered.
    DngOptions plain = small();
    const QByteArray without = bytesOf(DngWriter::write(ramp(plain), plain));
    FileFormatDng format;
    QImage developed;
    {
        Device d(without);
        ASSERT_TRUE(format.LoadThumbnail(&d.buffer, developed, 160, nullptr));
    }
    const struct {
        int side, height;
        bool offered;
    } cases[] = {{0, 0, false}, {8193, 2, false}, {2, 8193, false}, {8192, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " x " << c.height);
        DngOptions o = small();
        o.subIfd = true;
        o.previewSide = c.side;
        o.previewHeight = c.height;
        const QByteArray bytes = bytesOf(DngWriter::write(ramp(o), o));
        std::list<Detail::SizeT<int>> sizes{{20, 15}};
        if (c.offered)
            sizes.push_back({c.side, c.height});
        Device d(bytes);
        EXPECT_EQ(format.GetThumbnailSizes(&d.buffer), sizes);
        Device t(bytes);
        QImage thumbnail;
        ASSERT_TRUE(format.LoadThumbnail(&t.buffer, thumbnail, 160, nullptr)) << format.ErrorText().toStdString();
        if (c.offered)
            EXPECT_NE(thumbnail, developed); // the stored grey
        else
            EXPECT_EQ(thumbnail, developed);
    }
}

TEST(DngEntries, TheDevelopmentHandsBackTheStoredPreview)
{
    DngOptions o = small();
    o.subIfd = true;
    o.previewSide = 32;
    o.previewHeight = 24;
    const QByteArray withPreview = bytesOf(DngWriter::write(ramp(o), o));
    DngOptions plain = small();
    const QByteArray without = bytesOf(DngWriter::write(ramp(plain), plain));
    FileFormatDng format;
    {
        Device d(withPreview);
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        QImage preview;
        ASSERT_TRUE(format.LoadPlane(&d.buffer, plane, profile, metadata, &preview, nullptr));
        EXPECT_EQ(plane.width(), 40);
        ASSERT_EQ(preview.size(), QSize(32, 24));
        EXPECT_NEAR(qGray(preview.pixel(16, 12)), 128, 12); // the file's grey, not the picture
    }
    {
        // No stored preview: the image stays as it was, the load succeeds.
        Device d(without);
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        QImage preview(5, 4, QImage::Format_RGB32);
        preview.fill(Qt::red);
        ASSERT_TRUE(format.LoadPlane(&d.buffer, plane, profile, metadata, &preview, nullptr));
        EXPECT_EQ(preview.size(), QSize(5, 4));
        EXPECT_EQ(preview.pixel(0, 0), QColor(Qt::red).rgb());
    }
}

TEST(DngEntries, TheRawLoadKeepsTheProfileAndNamesItsSize)
{
    DngOptions o = small();
    o.orientation = 6;
    o.defaultScale = {2.0, 1.0};
    const QByteArray bytes = bytesOf(DngWriter::write(ramp(o), o));
    FileFormatDng format;
    ImageInfoStruct info;
    info.colorModel = 1;
    PixelPlane::ProfilePtr mine = ImageProfile(info);
    ASSERT_TRUE(mine);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        Device d(ok ? bytes : bytes.left(bytes.size() / 2));
        PixelPlane plane;
        PixelPlane::ProfilePtr profile = mine;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_EQ(format.LoadRawData(&d.buffer, plane, profile, metadata, nullptr), ok);
        EXPECT_EQ(profile.get(), mine.get());
        if (!ok)
            continue;
        // The sensor's own size: neither scaled nor turned.
        EXPECT_EQ(plane.width(), 40);
        EXPECT_EQ(plane.height(), 30);
        EXPECT_EQ(value(metadata, "/TMP/FileHints", "FileFormat").toString(), QStringLiteral("DNG"));
        EXPECT_EQ(value(metadata, "/STD", "Width").toInt(), 40);
        EXPECT_EQ(value(metadata, "/STD", "Height").toInt(), 30);
        EXPECT_TRUE(value(metadata, "/TMP/FILTER_Raw", "ToneCurve").isValid());
    }
}

TEST(DngEntries, ReadersStepOncePerRowOrTile)
{
    const DataStorage::Channel rgbIds[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue, DataStorage::chAlpha,
                              DataStorage::chEnd};
    const DataStorage::ChannelSet rgb(rgbIds);
    const struct {
        const char* name;
        int tile, rowsPerStrip, compression;
        int full, reduced; // steps of the full and the reduced read
    } cases[] = {
        // (active area 26 rows: 13 output rows of the reduced read)
        {"strips of 5 rows", 0, 5, 1, 26, 13},
        {"one strip", 0, 0, 1, 26, 13},
        {"lossless JPEG strips", 0, 6, 7, 26, 13},
        {"tiles of 16", 16, 0, 1, 6, 6},
        {"lossless JPEG tiles", 16, 0, 7, 6, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o = small();
        o.activeArea = {2, 0, 28, 40};
        o.tileWidth = o.tileLength = c.tile;
        o.rowsPerStrip = c.rowsPerStrip;
        o.compression = c.compression;
        DngReadBack f(DngWriter::write(ramp(o), o));
        RecordingProgress full;
        PixelPlane plane;
        f.dng->ReadImage(plane, &full);
        EXPECT_EQ(full.steps(), c.full);
        f.reopen();
        RecordingProgress reduced;
        f.dng->ReadReducedImage<3, SensorColor, 2>(plane, rgb, &reduced);
        EXPECT_EQ(plane.height(), 13);
        EXPECT_EQ(reduced.steps(), c.reduced);
        // Cancelled: stopped with the user's word.
        f.reopen();
        RecordingProgress cancelled;
        cancelled.setCanceled();
        try {
            f.dng->ReadImage(plane, &cancelled);
            ADD_FAILURE() << "not stopped";
        } catch (const FileFormatError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Canceled by user"));
        }
    }
}

TEST(DngEntries, TheDevelopmentReportsInItsOwnScope)
{
    // The read is the first stage of the development's scope: its last
    // step leaves the bar at the read's share, 0.41 for a mosaic and 0.91
    // for a linear image, and no step passes the shares' sum.
    const struct {
        const char* name;
        int samples;
        std::vector<unsigned char> opcodes2; // takes the mosaic off the one-pass load
        double read, total;
    } cases[] = {
        {"mosaic, one pass", 1, {}, 0.41, 0.97},
        {"mosaic, step by step", 1, constantOpcode(5, 1, 0.5), 0.41, 0.97},
        {"linear", 3, {}, 0.91, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o = small();
        o.samplesPerPixel = c.samples;
        o.opcodeList2 = c.opcodes2;
        Device d(bytesOf(DngWriter::write(ramp(o), o)));
        FileFormatDng format;
        RecordingProgress progress;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        ASSERT_TRUE(format.LoadPlane(&d.buffer, plane, profile, metadata, nullptr, &progress));
        const std::vector<double> done = progress.doneValues();
        ASSERT_GE(done.size(), 30u);
        // Step 30 is the read's last (one per row).
        EXPECT_NEAR(done[29], c.read, 1e-6);
        for (double v : done)
            EXPECT_LE(v, c.total + 1e-6);
    }
    // Cancelled: false, and the user's word.
    DngOptions o = small();
    Device d(bytesOf(DngWriter::write(ramp(o), o)));
    FileFormatDng format;
    RecordingProgress cancelled;
    cancelled.setCanceled();
    PixelPlane plane;
    PixelPlane::ProfilePtr profile;
    shared_ptr<MetaData> metadata;
    EXPECT_FALSE(format.LoadPlane(&d.buffer, plane, profile, metadata, nullptr, &cancelled));
    EXPECT_EQ(format.ErrorText(), QStringLiteral("Canceled by user"));
}

TEST(DngEntries, OpcodePlanesAreTheFilesOnAFourColourCamera)
{
    // A four-sample linear image: its planes 1 and 2 are the plane's third
    // and second colour channels (green, cyan, magenta, yellow). List 1
    // (on the stored samples) and list 2 (after linearization) name the
    // same file plane, so they change the same channel.
    DngOptions o = small();
    o.samplesPerPixel = 4;
    o.colorMatrix1 = {0.2, 0.8, 0.1, -0.3, 0.9, 0.6, 0.7, 0.3, 0.5, 0.5, 0.9, -0.2};
    o.asShotNeutral = {0.6, 0.9, 1.0, 0.8};
    o.whiteLevel = 65535;
    const std::vector<std::uint16_t> s = ramp(o);
    const DataStorage::Channel gcmy[4] = {DataStorage::chGreen, DataStorage::chCyan, DataStorage::chMagenta,
                             DataStorage::chYellow};
    auto changed = [&](bool listOne, std::uint32_t filePlane) {
        DngOptions f = o;
        (listOne ? f.opcodeList1 : f.opcodeList2) = constantOpcode(filePlane, 1, 0.25);
        Device d(bytesOf(DngWriter::write(s, f)));
        FileFormatDng format;
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        EXPECT_TRUE(format.LoadRawData(&d.buffer, plane, profile, metadata, nullptr));
        std::vector<int> hit;
        for (int k = 0; k < 4; ++k) {
            std::vector<float> v(std::size_t(plane.width()) * std::size_t(plane.height()));
            DataStorage::getData(*plane.channelReadOnly(gcmy[k]), plane.rect(), v.data(),
                                 unsigned(plane.width() * int(sizeof(float))));
            bool all = true;
            for (float x : v)
                all = all && std::fabs(x - 0.25f) < 1e-4f;
            if (all)
                hit.push_back(k);
        }
        return hit;
    };
    for (std::uint32_t p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        static const int expected[4] = {0, 2, 1, 3};
        EXPECT_EQ(changed(true, p), std::vector<int>{expected[p]});
        EXPECT_EQ(changed(false, p), std::vector<int>{expected[p]});
    }
}

TEST(DngEntries, OpcodeListsActAsTheSamplesTheyMake)
{
    // On a four-sample linear image, list 1 or 2 setting file plane p to a
    // constant develops (full size and reduced) as the same file whose
    // stored plane p holds that value: the lists name the file's planes
    // at every stage, planes 1 and 2 being the plane's third and second.
    // (List 3 follows the demosaic, which a linear image has not.)
    DngOptions o = small();
    o.samplesPerPixel = 4;
    o.colorMatrix1 = {0.2, 0.8, 0.1, -0.3, 0.9, 0.6, 0.7, 0.3, 0.5, 0.5, 0.9, -0.2};
    o.asShotNeutral = {0.6, 0.9, 1.0, 0.8};
    o.whiteLevel = 65535;
    const std::vector<std::uint16_t> s = ramp(o);
    auto developed = [](const DngOptions& f, const std::vector<std::uint16_t>& samples) {
        const QByteArray bytes = bytesOf(DngWriter::write(samples, f));
        FileFormatDng format;
        Device full(bytes);
        PixelPlane plane;
        PixelPlane::ProfilePtr profile;
        shared_ptr<MetaData> metadata;
        EXPECT_TRUE(format.LoadPlane(&full.buffer, plane, profile, metadata, nullptr, nullptr));
        std::vector<unsigned short> v(std::size_t(plane.width()) * std::size_t(plane.height()) * 3);
        for (int k = 0; k < 3; ++k)
            DataStorage::getData(*plane.channelReadOnly(DataStorage::Channel(DataStorage::chRed + k)), plane.rect(),
                                 v.data() + std::size_t(k) * v.size() / 3,
                                 unsigned(plane.width() * int(sizeof(unsigned short))));
        Device reduced(bytes);
        QImage thumbnail;
        EXPECT_TRUE(format.LoadThumbnail(&reduced.buffer, thumbnail, 160, nullptr));
        return std::make_pair(v, thumbnail);
    };
    for (int list = 1; list <= 2; ++list)
        for (std::uint32_t p = 0; p < 4; ++p) {
            SCOPED_TRACE(testing::Message() << "list " << list << ", plane " << p);
            DngOptions f = o;
            // (List 1 maps to trunc(0.25 x 65535) = 16383, list 2 to the
            // linear value of 16383.)
            if (list == 1)
                f.opcodeList1 = constantOpcode(p, 1, 0.25);
            else
                f.opcodeList2 = constantOpcode(p, 1, 16383.0 / 65535.0);
            std::vector<std::uint16_t> made = s;
            for (std::size_t i = p; i < made.size(); i += 4)
                made[i] = 16383; // trunc(0.25 x 65535)
            const auto a = developed(f, s), b = developed(o, made);
            EXPECT_EQ(a.first, b.first);
            EXPECT_EQ(a.second, b.second);
        }
}

} // namespace DngEntriesTests
