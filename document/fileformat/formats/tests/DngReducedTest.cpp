// The reduced read of DNG raw images for thumbnails: which sensor sites
// fill each pixel, the output size of tiled images, black deltas, strips
// split between blocks, and damaged data.

#include "document/fileformat/FileFormatError.h"
#include "document/fileformat/formats/dng/DngFileStruct.h"
#include "document/fileformat/formats/tests/DngReadBack.h"
#include "document/fileformat/formats/tests/DngWriter.h"
#include "document/fileformat/formats/tests/Tools.h"

#include "datastorage/ProgressData.h"

#include <QBuffer>

#include <atomic>
#include <functional>

using namespace FormatTests;
using DngTesting::DngOptions;
using DngTesting::DngReadBack;
using DngTesting::DngWriter;
using Nuvel::DataStorage::PixelPlane;

namespace {

std::vector<std::uint16_t> ramp(const DngOptions& o, int top)
{
    std::vector<std::uint16_t> s(std::size_t(o.width) * o.height * o.samplesPerPixel);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::uint16_t((i * 7919 + (i / 13) * 31) % std::size_t(top + 1));
    return s;
}

const DataStorage::Channel kRgb[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                     DataStorage::chAlpha, DataStorage::chEnd};

std::vector<unsigned short> channel(const PixelPlane& plane, DataStorage::Channel id)
{
    std::vector<unsigned short> v(std::size_t(plane.width()) * plane.height());
    DataStorage::getData(*plane.channelReadOnly(id), IRect(0, 0, plane.width(), plane.height()), v.data(),
                         unsigned(plane.width() * sizeof(unsigned short)));
    return v;
}

} // namespace

TEST(DngReduced, MosaicPixelsTakeTheirBlocksSitesLessTheDeltas)
{
    // RGGB with even margins and deltas per column and row, strips of an
    // odd number of rows (blocks split between strips), uncompressed and
    // lossless JPEG: pixel (k, q) holds red from active site (2k, 2q),
    // green from (2k, 2q + 1) and blue from (2k + 1, 2q + 1).
    for (int compression : {1, 7}) {
        DngOptions o;
        o.width = 40;
        o.height = 30;
        o.bits = 12;
        o.compression = compression;
        o.rowsPerStrip = 5;
        o.activeArea = {2, 4, 28, 38}; // 26 rows, 34 columns
        o.whiteLevel = 4095;
        for (int x = 0; x < 34; ++x)
            o.blackDeltaH.push_back(x % 3);
        for (int y = 0; y < 26; ++y)
            o.blackDeltaV.push_back(y % 2 ? 5 : 0);
        const std::vector<std::uint16_t> s = ramp(o, 4095);
        DngReadBack f(DngWriter::write(s, o));
        PixelPlane plane;
        f.dng->ReadReducedImage<3, SensorColor, 2>(plane, DataStorage::ChannelSet(kRgb), nullptr);
        ASSERT_EQ(plane.width(), 17);
        ASSERT_EQ(plane.height(), 13);
        auto site = [&](int ax, int ay) {
            const int v = int(s[std::size_t(ay + 2) * o.width + std::size_t(ax + 4)]) - (ax % 3) - (ay % 2 ? 5 : 0);
            return unsigned(std::max(v, 0));
        };
        const auto r = channel(plane, DataStorage::chRed), g = channel(plane, DataStorage::chGreen),
                   b = channel(plane, DataStorage::chBlue);
        for (int q = 0; q < 13; ++q)
            for (int k = 0; k < 17; ++k) {
                const std::size_t i = std::size_t(q) * 17 + std::size_t(k);
                ASSERT_EQ(r[i], site(2 * k, 2 * q)) << "compression " << compression << " at " << k << "," << q;
                ASSERT_EQ(g[i], site(2 * k, 2 * q + 1)) << k << "," << q;
                ASSERT_EQ(b[i], site(2 * k + 1, 2 * q + 1)) << k << "," << q;
            }
    }
}

TEST(DngReduced, OneLargeStripIsReadInRunsWithBlocksSplitBetweenThem)
{
    // One uncompressed strip of 153 rows, read in runs of 64 rows on all
    // cores; the odd top margin puts the runs' first rows (stored rows 64
    // and 128) on the lower rows of blocks, which the runs put together.
    // RGGB from the active area's corner: pixel (k, q) holds red from
    // active site (2k, 2q), green from (2k, 2q + 1) (the lower row over the
    // upper) and blue from (2k + 1, 2q + 1). Packed 12-bit rows and 16-bit
    // words.
    for (int bits : {12, 16}) {
        DngOptions o;
        o.width = 60;
        o.height = 153;
        o.bits = bits;
        o.activeArea = {1, 0, 151, 60}; // 150 rows
        o.whiteLevel = 4095;
        const std::vector<std::uint16_t> s = ramp(o, 4095);
        DngReadBack f(DngWriter::write(s, o));
        ASSERT_EQ(f.dng->DataOffsets.size(), 1u);
        PixelPlane plane;
        f.dng->ReadReducedImage<3, SensorColor, 2>(plane, DataStorage::ChannelSet(kRgb), nullptr);
        ASSERT_EQ(plane.width(), 30);
        ASSERT_EQ(plane.height(), 75);
        auto site = [&](int ax, int ay) { return unsigned(s[std::size_t(ay + 1) * o.width + std::size_t(ax)]); };
        const auto r = channel(plane, DataStorage::chRed), g = channel(plane, DataStorage::chGreen),
                   b = channel(plane, DataStorage::chBlue);
        for (int q = 0; q < 75; ++q)
            for (int k = 0; k < 30; ++k) {
                const std::size_t i = std::size_t(q) * 30 + std::size_t(k);
                ASSERT_EQ(r[i], site(2 * k, 2 * q)) << bits << " bits at " << k << "," << q;
                ASSERT_EQ(g[i], site(2 * k, 2 * q + 1)) << bits << " bits at " << k << "," << q;
                ASSERT_EQ(b[i], site(2 * k + 1, 2 * q + 1)) << bits << " bits at " << k << "," << q;
            }
    }
}

TEST(DngReduced, DevelopmentInOnePassEqualsTheStepsOneByOne)
{
    // The reduced development runs linearization, white level, white
    // balance, colour transform and tone curve in one pass over red, green
    // and blue; it must give exactly what the steps give one after the
    // other, turned, alpha opaque. A hue and saturation map keeps the steps.
    struct Case {
        const char* name;
        int orientation;
        double black;
        bool hueSatMap;
    };
    const Case cases[] = {{"plain, black 300", 1, 300, false},
                          {"turned (6)", 6, 0, false},
                          {"with a hue and saturation map", 1, 300, true}};
    for (const Case& c : cases) {
        DngOptions o;
        o.width = 90;
        o.height = 70;
        o.bits = 14;
        o.whiteLevel = 16383;
        o.orientation = c.orientation;
        if (c.black)
            o.blackLevel = {c.black};
        if (c.hueSatMap) {
            o.mainLongs[50937] = {6, 2, 1}; // ProfileHueSatMapDims
            std::vector<float> map;
            for (int i = 0; i < 12; ++i)
                map.insert(map.end(), {float(i) * 3.0f, 1.0f + 0.05f * float(i), 1.0f - 0.02f * float(i)});
            o.mainFloats[50938] = map; // ProfileHueSatMapData1
        }
        const std::vector<std::uint16_t> s = ramp(o, 16383);
        DngReadBack steps(DngWriter::write(s, o));
        DngFileStruct& d = *steps.dng;
        PixelPlane a;
        d.ReadReducedImage<3, SensorColor, 2>(a, DataStorage::ChannelSet(kRgb), nullptr);
        a.dropChannel(DataStorage::chAlpha);
        d.Linearize(a, nullptr);
        d.FindWhiteLevelPerPixel(a);
        d.PreTransform();
        CameraSensor::SetWhiteBalance(a, d.WhiteBalance, nullptr);
        CameraSensor::Rotate(a, d.Orientation);
        d.Transform(a);
        if (a.hasChannel(DataStorage::chAlpha))
            a.dropChannel(DataStorage::chAlpha);
        CameraSensor::SetToneCurve(a, d.ToneCurve, nullptr);

        DngReadBack reduced(DngWriter::write(s, o));
        PixelPlane b;
        reduced.dng->DevelopReduced(b, nullptr);
        EXPECT_EQ(reduced.dng->Histograms, d.Histograms) << c.name;
        EXPECT_EQ(reduced.dng->AutoNeutral, d.AutoNeutral) << c.name;
        ASSERT_EQ(b.size(), a.size()) << c.name;
        for (DataStorage::Channel id : {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue})
            ASSERT_EQ(channel(b, id), channel(a, id)) << c.name << ": channel " << int(id);
        for (unsigned short v : channel(b, DataStorage::chAlpha))
            ASSERT_EQ(v, 65535) << c.name;
    }
}

TEST(DngReduced, TiledImagesGiveWholeBlocksPerTile)
{
    // Three samples per pixel: every pixel is the lower-right pixel of its
    // block. A tile gives (tile width / 2) columns and (tile length / 2)
    // rows, so odd tiles drop their last column or row.
    struct Case {
        int width, height, tileWidth, tileLength, outWidth, outHeight;
    };
    const Case cases[] = {
        {60, 40, 25, 16, 29, 20}, // 2 x 12 + 10 / 2 columns
        {60, 40, 20, 16, 30, 20},
        {60, 50, 32, 25, 30, 24}, // 2 x 12 + 0 rows
        {48, 48, 16, 16, 24, 24},
    };
    for (const Case& c : cases) {
        DngOptions o;
        o.width = c.width;
        o.height = c.height;
        o.samplesPerPixel = 3;
        o.bits = 16;
        o.tileWidth = c.tileWidth;
        o.tileLength = c.tileLength;
        o.compression = 7;
        o.whiteLevel = 65535;
        const std::vector<std::uint16_t> s = ramp(o, 65535);
        DngReadBack f(DngWriter::write(s, o));
        PixelPlane plane;
        f.dng->ReadReducedImage<3, SensorColor3, 2>(plane, DataStorage::ChannelSet(kRgb), nullptr);
        ASSERT_EQ(plane.width(), c.outWidth) << c.tileWidth;
        ASSERT_EQ(plane.height(), c.outHeight) << c.tileLength;
        const int perTileX = c.tileWidth / 2, perTileY = c.tileLength / 2;
        for (int ch = 0; ch < 3; ++ch) {
            const auto v = channel(plane, kRgb[ch]);
            for (int y = 0; y < c.outHeight; ++y)
                for (int x = 0; x < c.outWidth; ++x) {
                    const int sx = (x / perTileX) * c.tileWidth + 2 * (x % perTileX) + 1;
                    const int sy = (y / perTileY) * c.tileLength + 2 * (y % perTileY) + 1;
                    ASSERT_EQ(v[std::size_t(y) * c.outWidth + x], s[(std::size_t(sy) * o.width + sx) * 3 + ch])
                        << "tiles " << c.tileWidth << "x" << c.tileLength << " at " << x << "," << y;
                }
        }
    }
}

TEST(DngReduced, EightBitSamplesArriveUnscaled)
{
    DngOptions o;
    o.width = 8;
    o.height = 6;
    o.samplesPerPixel = 3;
    o.bits = 8;
    o.whiteLevel = 255;
    std::vector<std::uint16_t> s(8 * 6 * 3, 200);
    DngReadBack f(DngWriter::write(s, o));
    PixelPlane plane;
    f.dng->ReadReducedImage<3, SensorColor3, 2>(plane, DataStorage::ChannelSet(kRgb), nullptr);
    for (unsigned short v : channel(plane, DataStorage::chGreen))
        EXPECT_EQ(v, 200);
}

TEST(DngReduced, DamagedDataEndsStripsAndFailsTiles)
{
    // Lossless JPEG in strips of 8 rows: the third strip wiped. The rows
    // of the strips before it stay, the rows from it on are 0.
    DngOptions o;
    o.width = 32;
    o.height = 40;
    o.bits = 14;
    o.compression = 7;
    o.rowsPerStrip = 8;
    o.whiteLevel = 16383;
    std::vector<std::uint16_t> s = ramp(o, 16383);
    for (std::uint16_t& v : s)
        v = std::uint16_t(v | 1); // no zero sites
    DngReadBack f(DngWriter::write(s, o));
    ASSERT_EQ(f.dng->DataOffsets.size(), 5u);
    const unsigned at = f.dng->DataOffsets[2], count = f.dng->DataByteCounts[2];
    for (unsigned i = 0; i < count; ++i)
        f.bytes[int(at + i)] = 0;
    f.reopen();
    PixelPlane plane;
    f.dng->ReadReducedImage<3, SensorColor, 2>(plane, DataStorage::ChannelSet(kRgb), nullptr);
    ASSERT_EQ(plane.height(), 20);
    const auto r = channel(plane, DataStorage::chRed);
    for (int q = 0; q < 20; ++q)
        for (int k = 0; k < 16; ++k) {
            const unsigned expected = q < 8 ? s[std::size_t(2 * q) * 32 + std::size_t(2 * k)] : 0u;
            ASSERT_EQ(r[std::size_t(q) * 16 + std::size_t(k)], expected) << k << "," << q;
        }

    // The same in tiles: "Read error!".
    o.rowsPerStrip = 0;
    o.tileWidth = 16;
    o.tileLength = 16;
    DngReadBack t(DngWriter::write(s, o));
    const unsigned tileAt = t.dng->DataOffsets[3], tileCount = t.dng->DataByteCounts[3];
    for (unsigned i = 0; i < tileCount; ++i)
        t.bytes[int(tileAt + i)] = 0;
    t.reopen();
    try {
        PixelPlane tiles;
        t.dng->ReadReducedImage<3, SensorColor, 2>(tiles, DataStorage::ChannelSet(kRgb), nullptr);
        ADD_FAILURE() << "a damaged tile was read";
    } catch (const FileFormatError& e) {
        EXPECT_STREQ(e.what(), "Read error!");
    }
}

namespace {

// Cancelled by its owner as the read takes its `at`-th step.
class CancelAtStep : public DataStorage::ProgressData {
public:
    explicit CancelAtStep(int at) : m_at(at) {}
    void incStep() override
    {
        ProgressData::incStep();
        if (++m_steps >= m_at)
            setCanceled();
    }
    int steps() const { return m_steps.load(); }

private:
    int m_at;
    std::atomic<int> m_steps{0};
};

} // namespace

TEST(DngReduced, CancellingDuringTheReadStopsItAtTheNextRowOrTile)
{
    // Cancelled at the third step, after the read has started: the full
    // and the reduced read both stop with the user's word, a few steps in
    // (one per output row or tile; strips and tiles decode in parallel,
    // each may finish the row or tile it is in).
    const struct {
        const char* name;
        int tile, rowsPerStrip, compression;
        int reducedSteps; // of the whole reduced read
    } cases[] = {
        {"one strip", 0, 0, 1, 40},
        {"one lossless JPEG strip", 0, 0, 7, 40},
        {"strips of 10 rows", 0, 10, 1, 40},
        {"tiles of 16", 16, 0, 7, 30},
    };
    const DataStorage::Channel rgbIds[] = {DataStorage::chRed, DataStorage::chGreen, DataStorage::chBlue,
                                           DataStorage::chAlpha, DataStorage::chEnd};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DngOptions o;
        o.width = 80;
        o.height = 80;
        o.bits = 12;
        o.whiteLevel = 4095;
        o.tileWidth = o.tileLength = c.tile;
        o.rowsPerStrip = c.rowsPerStrip;
        o.compression = c.compression;
        DngReadBack f(DngWriter::write(ramp(o, 4095), o));
        const std::function<void(DataStorage::ProgressData*)> reads[] = {
            [&](DataStorage::ProgressData* p) {
                PixelPlane plane;
                f.dng->ReadImage(plane, p);
            },
            [&](DataStorage::ProgressData* p) {
                PixelPlane plane;
                f.dng->ReadReducedImage<3, SensorColor, 2>(plane, DataStorage::ChannelSet(rgbIds), p);
            },
        };
        for (int k = 0; k < 2; ++k) {
            SCOPED_TRACE(k ? "reduced" : "full");
            f.reopen();
            CancelAtStep progress(3);
            try {
                reads[k](&progress);
                ADD_FAILURE() << "not stopped";
            } catch (const FileFormatError& e) {
                EXPECT_EQ(e.message(), QStringLiteral("Canceled by user"));
            }
            if (k == 1) {
                EXPECT_LT(progress.steps(), c.reducedSteps);
            }
        }
    }
}
