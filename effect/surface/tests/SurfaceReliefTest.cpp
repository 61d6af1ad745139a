/*
 * Tests the relief that a texture puts on a pixel plane. The option's image becomes a grey sample,
 * the sample a map of heights, the heights relief vectors, and reliefRow lights the pixels with
 * those vectors. The tests compare fast or divided ways of doing this with a plain one and expect
 * equal bytes: parts against the whole, many workers against one, tile rows against a serial form,
 * four pixels at a time against one. Others cover cancelling, refusals and the small steps on the
 * way. Random data come from fixed seeds, so a failure repeats.
 */
#include "effect/surface/SurfaceRelief.h"

#include "effect/detail/Parallel.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PixelPlane.h"
#include "datastorage/ProgressData.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Surface;

namespace {

// Alpha comes last on purpose: the helpers use the index as the plane number in packed buffers,
// treat 3 as alpha, and drop alpha by stopping at 3.
const Channel kReliefRgba[4] = {chRed, chGreen, chBlue, chAlpha};

PixelPlane makePlane(int w, int h, unsigned seed, bool someTransparent)
{
    ChannelSet cs;
    for (Channel c : kReliefRgba)
        cs.add(c);
    PixelPlane p(cs, ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    // The same size and seed give the same pixels. Tests that need two equal planes with separate
    // storage build them by calling twice.
    std::mt19937 rng(seed);
    std::vector<std::uint8_t> buf(size_t(w) * h);
    for (int c = 0; c < 4; ++c) {
        for (size_t i = 0; i < buf.size(); ++i) {
            const int x = int(i % size_t(w)), y = int(i / size_t(w));
            // A slope that differs by channel plus noise of 0 to 39, wrapped to a byte, so that
            // swapped channels or shifted pixels change the result.
            buf[i] = std::uint8_t((x * (3 + c) + y * (5 + 2 * c) + int(rng() % 40)) & 0xFF);
            // Alpha replaces the value just made: 200 to 255, or 0 on the diagonals where x + y
            // divides by 11 if transparent pixels are wanted.
            if (c == 3)
                buf[i] = someTransparent && (x + y) % 11 == 0 ? 0 : std::uint8_t(200 + rng() % 56);
        }
        setData(*p.channelWriteOnly(kReliefRgba[c]), IRect(0, 0, w, h), buf.data(), unsigned(w));
    }
    return p;
}

// Packs the channels one after the other: sample (x, y) of channel c lies at c * w * h + y * w +
// x. All four channels must exist, as the pointers are used unchecked; samplesOf is the form for
// planes that lack one.
std::vector<std::uint8_t> pixels(const PixelPlane& p)
{
    const int w = p.width(), h = p.height();
    std::vector<std::uint8_t> out(size_t(w) * h * 4);
    for (int c = 0; c < 4; ++c)
        getData(*p.channelReadOnly(kReliefRgba[c]), IRect(0, 0, w, h), out.data() + size_t(c) * w * h, unsigned(w));
    return out;
}

QImage sampleImage(int w, int h, unsigned seed)
{
    QImage img(w, h, QImage::Format_ARGB32);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = int(rng() % 256);
            img.setPixel(x, y, qRgba(v, (v * 3) & 0xFF, 255 - v, 255));
        }
    return img;
}

// What is not set here, the light and the brightness among it, keeps the option's defaults.
SurfaceOption optionWith(int mode, float distortion, float scale, QImage const& image)
{
    SurfaceOption o;
    o.canvas = true;
    o.texture.mode = mode;
    o.texture.scale = scale;
    o.texture.image = image;
    o.distortion = distortion;
    o.embossment = 0.6f;
    return o;
}

} // namespace

// The sizes in the table are no multiples of 64, so the last tile of a row or column is cut.
struct PartitionCase {
    int mode;
    float distortion;
    float scale;
    int w, h;
};

class ReliefPartition : public ::testing::TestWithParam<PartitionCase> {};

TEST_P(ReliefPartition, AnyPartitionAnyOrderInParallelEqualsTheWhole)
{
    const PartitionCase c = GetParam();
    const SurfaceOption o = optionWith(c.mode, c.distortion, c.scale, sampleImage(90, 70, 5));
    const PixelPlane source = makePlane(c.w, c.h, 9, true);

    PixelPlane whole(source);
    ASSERT_TRUE(SurfaceMakeResult(o, IRect(0, 0, c.w, c.h), ISize(c.w, c.h), whole, nullptr));
    const std::vector<std::uint8_t> expected = pixels(whole);
    // Without a visible relief the comparisons below would pass for code that does nothing.
    ASSERT_NE(expected, pixels(source));

    // The maps are built once for the full image and shared by all partial updates; a part needs
    // the vectors of its place in the whole, not maps of its own.
    DataChannel height;
    PixelPlane normals;
    ASSERT_TRUE(SurfaceMakeTexture(o, ISize(c.w, c.h), height, normals, nullptr));

    std::mt19937 rng(17);
    for (int round = 0; round < 3; ++round) {
        // Cut the image into a random grid of rectangles, shuffled.
        std::vector<int> xs = {0, c.w}, ys = {0, c.h};
        // Three random cuts on each axis give up to 16 rectangles. A cut at 0 or two equal cuts
        // leave empty ones among them.
        for (int i = 0; i < 3; ++i) {
            xs.push_back(int(rng() % unsigned(c.w)));
            ys.push_back(int(rng() % unsigned(c.h)));
        }
        std::sort(xs.begin(), xs.end());
        std::sort(ys.begin(), ys.end());
        std::vector<IRect> parts;
        for (size_t j = 0; j + 1 < ys.size(); ++j)
            for (size_t i = 0; i + 1 < xs.size(); ++i)
                parts.emplace_back(xs[i], ys[j], xs[i + 1], ys[j + 1]);
        std::shuffle(parts.begin(), parts.end(), rng);

        PixelPlane result(source);
        // Asks for the channels for writing while one thread runs, before the workers write into
        // the plane they share.
        for (Channel ch : kReliefRgba)
            result.channelReadWrite(ch);
        // The last round hands over the uncut rectangles in shuffled order on one thread and
        // checks the return value; the threaded rounds judge by the pixels alone.
        if (round == 2) {
            for (const IRect& r : parts)
                ASSERT_TRUE(SurfaceUpdateResult(o, r, normals, source, result, nullptr));
        } else {
            // Rectangles of a grid may share tiles, so run them on threads
            // one tile-aligned band at a time: the bands run in parallel.
            std::vector<std::thread> threads;
            // Rounded up: a height of 140 gives (140 + 63) / 64 = 3 bands, the last of them cut to
            // 12 rows by the rectangles.
            const int bands = (c.h + 63) / 64;
            // The band number is captured by value because the loop changes it while threads run.
            // The rest is captured by reference and outlives the threads, which are joined below.
            for (int b = 0; b < bands; ++b)
                threads.emplace_back([&, b] {
                    for (const IRect& r : parts) {
                        // A rectangle that spans bands is split between threads, so no two threads
                        // write into the same tile row.
                        const IRect band = r & IRect(0, b * 64, c.w, b * 64 + 64);
                        if (!band.isEmpty())
                            SurfaceUpdateResult(o, band, normals, source, result, nullptr);
                    }
                });
            for (auto& t : threads)
                t.join();
        }
        EXPECT_EQ(pixels(result), expected) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ReliefPartition,
                         ::testing::Values(PartitionCase{0, 0.0f, 1.0f, 150, 140},
                                           PartitionCase{1, 7.5f, 1.0f, 200, 130},
                                           PartitionCase{1, 40.0f, 0.5f, 130, 200},
                                           PartitionCase{0, 3.0f, 2.0f, 97, 190}));

struct LightCase {
    double lx, ly;
    float brightness, embossment;
    // Example: light at -0.55, -0.55 has lz = 0.628, and (0.628 - 0.66) * 0.25 * 255 rounds to -2.
    int delta; // expected change of a grey 128 pixel on a flat texture
};

class ReliefLight : public ::testing::TestWithParam<LightCase> {};

TEST_P(ReliefLight, FlatTextureShiftsEveryChannel)
{
    const LightCase c = GetParam();
    // Equal heights have no gradient, so the vectors point straight up and only lz of the light
    // counts.
    QImage flat(8, 8, QImage::Format_ARGB32);
    flat.fill(qRgba(90, 90, 90, 255));
    SurfaceOption o = optionWith(0, 0.0f, 1.0f, flat);
    o.lightX = c.lx;
    o.lightY = c.ly;
    o.brightness = c.brightness;
    o.embossment = c.embossment;
    ChannelSet cs;
    for (Channel ch : kReliefRgba)
        cs.add(ch);
    PixelPlane p(cs, ChannelType_u8, ISize(20, 10), PixelPlane::ProfilePtr());
    const std::uint8_t grey = 128, opaque = 255;
    for (int i = 0; i < 3; ++i)
        p.channelWriteOnly(kReliefRgba[i])->fillRect(IRect(0, 0, 20, 10), &grey);
    p.channelWriteOnly(chAlpha)->fillRect(IRect(0, 0, 20, 10), &opaque);
    ASSERT_TRUE(SurfaceMakeResult(o, IRect(0, 0, 20, 10), ISize(20, 10), p, nullptr));
    const auto px = pixels(p);
    // 20 x 10 pixels are 200 samples a channel: 0 to 599 are the colours, 600 to 799 alpha, which
    // lighting must not change. Grey has no colour difference parts, so red, green and blue move
    // by the same amount.
    for (int i = 0; i < 600; ++i)
        ASSERT_EQ(px[size_t(i)], 128 + c.delta) << i;
    for (int i = 600; i < 800; ++i)
        ASSERT_EQ(px[size_t(i)], 255);
}

// s = lz for a flat texture; the change is (s - b) e 255, rounded.
INSTANTIATE_TEST_SUITE_P(Table, ReliefLight,
                         ::testing::Values(LightCase{0.0, 0.0, 1.0f, 0.25f, 0},        // s = b
                                           LightCase{-0.55, -0.55, 0.66f, 0.25f, -2}, // sqrt(0.395) = 0.628
                                           LightCase{0.0, 0.0, 0.5f, 0.4f, 51},       // (1 - 0.5) 0.4 255
                                           LightCase{1.0, 1.0, 0.2f, 1.0f, -51}));    // lz = 0

// The whole-image relief lights its rows on all cores: one worker and
// several give the same bytes, with and without distortion (which reads
// rows of other bands).
TEST(ReliefWorkers, OneWorkerAndSeveralGiveTheSameBytes)
{
    struct Case { int mode; float distortion; int w, h; };
    for (const Case c : {Case{0, 0.0f, 131, 97}, Case{1, 12.0f, 131, 97}, Case{2, 30.0f, 64, 150}}) {
        SCOPED_TRACE(c.mode);
        const SurfaceOption o = optionWith(c.mode, c.distortion, 1.0f, sampleImage(40, 30, 7));
        const PixelPlane source = makePlane(c.w, c.h, 3, true);
        // Starts from a fresh copy of the source on each call, so no run lights the result of
        // another.
        auto lit = [&](int workers) {
            Nuvel::Effect::ScopedWorkerCount const count(workers);
            PixelPlane p(source);
            EXPECT_TRUE(SurfaceMakeResult(o, IRect(0, 0, c.w, c.h), ISize(c.w, c.h), p, nullptr));
            return pixels(p);
        };
        const std::vector<std::uint8_t> one = lit(1);
        // Guards against a relief that changes nothing, for which any number of workers would
        // agree.
        ASSERT_NE(one, pixels(source));
        for (int n : {2, 3, 8})
            EXPECT_EQ(lit(n), one) << n << " workers";
    }
}

namespace {

// The whole-image relief as one thread does it: the plane read whole into
// byte planes, every row lit into a copy of them, each channel written
// back whole (a channel of another type through an 8-bit channel).
bool serialRelief(const SurfaceOption& o, const IRect& rect, const ISize& image, PixelPlane& plane)
{
    // The plane's size rules here and rect gives only its place in the image, so rect must be as
    // large as the plane.
    const int W = plane.width(), H = plane.height();
    std::vector<std::uint8_t> heights;
    if (!SurfaceHeights(o, rect, image, heights, nullptr))
        return false;
    std::vector<std::uint8_t> src(size_t(W) * H * 4);
    for (int c = 0; c < 4; ++c) {
        std::uint8_t* dst = src.data() + size_t(c) * W * H;
        const DataChannel* ch = plane.channelReadOnly(kReliefRgba[c]);
        // A missing colour reads as 0 and missing alpha as opaque; alpha 0 would leave the pixels
        // unlit.
        if (!ch)
            std::fill(dst, dst + size_t(W) * H, std::uint8_t(c == 3 ? 255 : 0));
        else
            getData(DataChannel(*ch, ChannelType_u8), IRect(0, 0, W, H), dst, unsigned(W));
    }
    // Starts as a copy because the colours of a transparent pixel are not written by the lighting
    // and must keep their old bytes.
    std::vector<std::uint8_t> out(src);
    const Lighting L(o);
    const size_t n = size_t(W) * H;
    // The area points at the unlit source, not at out. With distortion a pixel can read from other
    // rows, and those must not be lit already.
    const Area area{rect.left, rect.top, W, H, src.data(), src.data() + n, src.data() + 2 * n, src.data() + 3 * n};
    std::vector<float> vec(size_t(W) * 3);
    for (int y = 0; y < H; ++y) {
        // Heights are addressed by the plane's own rows, from 0, while reliefRow below takes image
        // coordinates, hence the rect offsets there only.
        reliefVectors(heights.data(), W, H, y, y + 1, vec.data(), vec.data() + W, vec.data() + 2 * W);
        const size_t row = size_t(y) * W;
        reliefRow(L, area, rect.left, rect.top + y, W, vec.data(), vec.data() + W, vec.data() + 2 * W,
                  out.data() + row, out.data() + n + row, out.data() + 2 * n + row, out.data() + 3 * n + row);
    }
    for (int c = 0; c < 4; ++c) {
        DataChannel* ch = plane.channelReadWrite(kReliefRgba[c]);
        // A channel that was missing is not added to the plane.
        if (!ch)
            continue;
        // Samples go back through 8 bits whatever the channel's type, so 16-bit and float channels
        // get the 256 levels of a byte, in unlit pixels too.
        DataChannel bytes(ch->size(), ChannelType_u8);
        setData(bytes, IRect(0, 0, W, H), out.data() + size_t(c) * n, unsigned(W));
        *ch = DataChannel(bytes, ch->type());
    }
    return true;
}

// Every channel of the plane, in its own sample type.
std::vector<std::vector<char>> samplesOf(const PixelPlane& p)
{
    std::vector<std::vector<char>> out;
    for (Channel id : kReliefRgba) {
        const DataChannel* ch = p.channelReadOnly(id);
        // An empty entry holds the place, so the later channels keep their index and a missing
        // channel never equals a present one.
        if (!ch) {
            out.emplace_back();
            continue;
        }
        // The stride is in bytes: 70 samples of two bytes make 140.
        const unsigned stride = unsigned(p.width()) * ch->bytesPerSample();
        out.emplace_back(size_t(stride) * p.height());
        getData(*ch, p.rect(), out.back().data(), stride);
    }
    return out;
}

// A plane with the channels asked for, of one sample type, from makePlane's
// pixels.
PixelPlane planeOf(int w, int h, int type, bool alpha)
{
    // Fixed seed: two calls with the same arguments give equal samples in separate planes, which
    // the tests of own tiles need.
    const PixelPlane bytes = makePlane(w, h, 21, true);
    ChannelSet cs;
    for (int c = 0; c < (alpha ? 4 : 3); ++c)
        cs.add(kReliefRgba[c]);
    PixelPlane p(cs, type, ISize(w, h), PixelPlane::ProfilePtr());
    for (int c = 0; c < (alpha ? 4 : 3); ++c)
        *p.channelWriteOnly(kReliefRgba[c]) = DataChannel(*bytes.channelReadOnly(kReliefRgba[c]), type);
    return p;
}

// Cancels its run after a number of rows.
class CancelAfter : public DataStorage::ProgressData {
public:
    explicit CancelAfter(int rows) : rows_(rows) {}
    // The base class counts first, so the progress itself stays right. Several threads may still
    // step after the limit is reached, hence the test for zero or less.
    void incStep() override
    {
        DataStorage::ProgressData::incStep();
        if (--rows_ <= 0)
            setCanceled(true);
    }

private:
    // Atomic because rows are lit on several threads that advance the same progress.
    std::atomic<int> rows_;
};

} // namespace

struct SerialCase {
    int mode;
    float distortion;
    int w, h;
    int type;
    bool alpha;
};

class ReliefAgainstSerial : public ::testing::TestWithParam<SerialCase> {};

// Tile rows lit on all cores and written as they are finished give the
// samples of the serial form, on sizes that cut tiles, without alpha and
// in 16-bit and float channels; the plane it was copied from keeps its own.
TEST_P(ReliefAgainstSerial, SameSamplesAsTheSerialForm)
{
    const SerialCase c = GetParam();
    const SurfaceOption o = optionWith(c.mode, c.distortion, 1.0f, sampleImage(40, 30, 11));
    const PixelPlane source = planeOf(c.w, c.h, c.type, c.alpha);
    const auto before = samplesOf(source);
    // The plane lies inside a larger image, 3 and 5 pixels from its corner with room to the right
    // and below. Code that mixes plane and image coordinates gives other samples here.
    const IRect rect(3, 5, 3 + c.w, 5 + c.h);
    const ISize image(c.w + 10, c.h + 9);
    PixelPlane expected(source);
    ASSERT_TRUE(serialRelief(o, rect, image, expected));
    for (int workers : {1, 8}) {
        for (bool own : {false, true}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, " << (own ? "own" : "shared") << " tiles");
            Nuvel::Effect::ScopedWorkerCount const count(workers);
            // A copy of source shares its tiles, and a plane built anew has its own. Both must end
            // with the same samples.
            PixelPlane lit = own ? planeOf(c.w, c.h, c.type, c.alpha) : PixelPlane(source);
            ASSERT_TRUE(SurfaceMakeResult(o, rect, image, lit, nullptr));
            // Lighting must not give a plane an alpha channel it did not have.
            EXPECT_EQ(lit.hasChannel(chAlpha), c.alpha);
            EXPECT_TRUE(samplesOf(lit) == samplesOf(expected));
        }
    }
    EXPECT_TRUE(samplesOf(source) == before);
}

// The sizes go for the edges of 64-pixel tiles: a single pixel, one row, one column, exactly 64,
// and one more than a multiple (257, 65, 129).
INSTANTIATE_TEST_SUITE_P(Table, ReliefAgainstSerial,
                         ::testing::Values(SerialCase{0, 0.0f, 1, 1, ChannelType_u8, true},
                                           SerialCase{1, 7.5f, 130, 200, ChannelType_u8, true},
                                           SerialCase{0, 3.0f, 257, 65, ChannelType_u8, false},
                                           SerialCase{2, 30.0f, 64, 129, ChannelType_u8, true},
                                           SerialCase{1, 40.0f, 200, 1, ChannelType_u8, true},
                                           SerialCase{0, 12.0f, 1, 150, ChannelType_u8, false},
                                           SerialCase{1, 5.0f, 97, 190, ChannelType_u16, true},
                                           SerialCase{0, 2.0f, 70, 66, ChannelType_u16, false},
                                           SerialCase{0, 9.0f, 66, 70, ChannelType_float, true}));

// A run cancelled while its rows are lit (tile rows already written among
// them) returns false and leaves the plane as it was, whether its tiles
// are shared with another plane or its own (written in place), in 8 and 16
// bits.
TEST(ReliefCancel, CancelledWhileLightingLeavesThePlane)
{
    const SurfaceOption o = optionWith(1, 6.0f, 1.0f, sampleImage(40, 30, 2));
    for (int type : {ChannelType_u8, ChannelType_u16}) {
        // 400 rows make seven tile rows, so a cancelled run can have finished some and not others.
        const PixelPlane source = planeOf(150, 400, type, true);
        const auto before = samplesOf(source);
        // Cancels at the first row, at 130, past two full tile rows of 64, and one row before the
        // end.
        for (int rows : {1, 130, 399}) {
            for (int workers : {1, 8}) {
                for (bool own : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "type " << type << ", " << rows << " rows, " << workers
                                                    << " workers, " << (own ? "own" : "shared") << " tiles");
                    Nuvel::Effect::ScopedWorkerCount const count(workers);
                    PixelPlane p = own ? planeOf(150, 400, type, true) : PixelPlane(source);
                    CancelAfter progress(rows);
                    EXPECT_FALSE(SurfaceMakeResult(o, p.rect(), p.size(), p, &progress));
                    // All samples are compared, so tile rows written before the cancellation must
                    // have been put back or never have reached the plane.
                    EXPECT_TRUE(samplesOf(p) == before);
                }
            }
        }
        EXPECT_TRUE(samplesOf(source) == before);
    }
}

TEST(ReliefDistortion, TransparentPixelWithoutDistortionStaysUnlit)
{
    QImage img = sampleImage(16, 16, 3);
    SurfaceOption o = optionWith(0, 0.0f, 1.0f, img);
    PixelPlane p = makePlane(30, 30, 4, true);
    const auto before = pixels(p);
    ASSERT_TRUE(SurfaceMakeResult(o, IRect(0, 0, 30, 30), ISize(30, 30), p, nullptr));
    const auto after = pixels(p);
    // 900 is 30 x 30, one channel, so alpha starts at 3 * 900. Both the zero alpha and the colours
    // hidden beneath it must stay.
    for (int i = 0; i < 900; ++i) {
        if (before[size_t(3 * 900 + i)] != 0)
            continue;
        EXPECT_EQ(after[size_t(3 * 900 + i)], 0);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(after[size_t(c * 900 + i)], before[size_t(c * 900 + i)]);
    }
}

TEST(ReliefRefusals, DisabledOrWithoutImageLeavesThePlane)
{
    PixelPlane p = makePlane(20, 20, 1, false);
    const auto before = pixels(p);
    SurfaceOption o = optionWith(0, 0.0f, 1.0f, sampleImage(8, 8, 1));
    // The two reasons to refuse are tried one at a time: first the stage is off with a good image,
    // then it is on without one.
    o.canvas = false;
    EXPECT_FALSE(SurfaceMakeResult(o, IRect(0, 0, 20, 20), ISize(20, 20), p, nullptr));
    o.canvas = true;
    o.texture.image = QImage();
    EXPECT_FALSE(SurfaceMakeResult(o, IRect(0, 0, 20, 20), ISize(20, 20), p, nullptr));
    DataChannel h;
    PixelPlane n;
    EXPECT_FALSE(SurfaceMakeTexture(o, ISize(20, 20), h, n, nullptr));
    // A refusal must not touch the plane, so the bytes are compared after all three calls.
    EXPECT_EQ(pixels(p), before);
}

// Cancels its run once a number of steps has been advanced, in single
// steps or several at a time.
class CancelAfterSteps : public DataStorage::ProgressData {
public:
    explicit CancelAfterSteps(int steps) : steps_(steps) {}
    void incStep() override
    {
        DataStorage::ProgressData::incStep();
        count(1);
    }
    // Overridden along with incStep so that steps count the same whether they come singly or in
    // bulk; a bulk step can take the counter below zero.
    void addStep(int n) override
    {
        DataStorage::ProgressData::addStep(n);
        count(n);
    }

private:
    void count(int n)
    {
        if ((steps_ -= n) <= 0)
            setCanceled(true);
    }
    std::atomic<int> steps_;
};

// The maps of a whole image of 4 x 3 tiles, cancelled before the build, in
// the height fill and in the relief vectors (the build advances a step a
// tile and looks after each row of tiles: a cancellation during the last
// row's step comes too late), and a generated texture cancelled while it
// is built: each gives false. Cancelled at the very end, the build is done.
TEST(TextureMapsCancel, EveryCheckStopsTheBuild)
{
    // Four tiles by three make 12 steps for the heights and 12 for the vectors, 24 in all.
    const ISize size(200, 150);
    for (const int mode : {0, 1, 2}) {
        const SurfaceOption o = optionWith(mode, 0.0f, 1.0f, sampleImage(70, 70, 3));
        {
            DataStorage::ProgressData progress;
            progress.setCanceled(true);
            DataChannel h;
            PixelPlane n;
            EXPECT_FALSE(SurfaceMakeTexture(o, size, h, n, &progress)) << mode;
        }
        // For modes 0 and 1, steps 1, 6 and 12 fall in the height fill, and 12 still stops the
        // build because the vectors follow. 13 is the first vector step, and 20 ends the last row
        // of tiles but one. Mode 2 generates its texture, so this count is not applied to it and
        // only the first step is tried.
        const std::vector<int> cancelAt = mode == 2 ? std::vector<int>{1} : std::vector<int>{1, 6, 12, 13, 20};
        for (const int steps : cancelAt) {
            CancelAfterSteps progress(steps);
            DataChannel h;
            PixelPlane n;
            EXPECT_FALSE(SurfaceMakeTexture(o, size, h, n, &progress)) << mode << " cancelled at step " << steps;
        }
        // Step 21 is the first of the last row of tiles, 24 - 4 + 1, after which nothing looks at
        // the cancellation. For mode 2 the limit is too high to be reached, so that run simply
        // completes.
        CancelAfterSteps late(mode == 2 ? 1 << 30 : 21);
        DataChannel h;
        PixelPlane n;
        EXPECT_TRUE(SurfaceMakeTexture(o, size, h, n, &late)) << mode;
        EXPECT_EQ(h.width(), size.width) << mode;
    }
}

// The texture image's size and scale, the size of the image it is laid on, and the sample size
// expected from them.
struct PrepCase {
    int iw, ih;
    float scale;
    int imageW, imageH;
    int sw, sh;
};

class SamplePreparation : public ::testing::TestWithParam<PrepCase> {};

TEST_P(SamplePreparation, Size)
{
    const PrepCase c = GetParam();
    SurfaceOption::TextureOption t;
    t.scale = c.scale;
    t.image = QImage(c.iw, c.ih, QImage::Format_ARGB32);
    t.image.fill(Qt::gray);
    Surface::Sample s;
    ASSERT_TRUE(Surface::prepareSample(t, ISize(c.imageW, c.imageH), s, nullptr));
    EXPECT_EQ(s.width, c.sw);
    EXPECT_EQ(s.height, c.sh);
    EXPECT_EQ(s.data.size(), size_t(c.sw) * c.sh);
}

// The rows fit this rule: scale the texture, cut it to one pixel more than the image, and keep at
// least one pixel. 2000 x 1500 at 0.5 is 1000 x 750 and is cut to 301 x 201 for an image of 300 x
// 200. 500 x 80 is cut in width only, as the axes are treated apart.
INSTANTIATE_TEST_SUITE_P(Table, SamplePreparation,
                         ::testing::Values(PrepCase{2000, 1500, 0.5f, 300, 200, 301, 201},
                                           PrepCase{100, 100, 1.0f, 250, 250, 100, 100},
                                           PrepCase{500, 80, 1.0f, 100, 1000, 101, 80},
                                           PrepCase{100, 60, 2.0f, 1000, 1000, 200, 120},
                                           // 4 pixels at 0.1 would be 0: widened to one pixel
                                           PrepCase{4, 3, 0.1f, 100, 100, 1, 1}));

TEST(SamplePreparation, GreyLaidOverWhite)
{
    // With alpha 0 only the white shows, whatever the colour. Opaque red weighs 11 / 32, which
    // gives 87 in integer division, and black at alpha 128 lets 127 of the white through.
    EXPECT_EQ(Surface::grayOverWhite(10, 200, 30, 0), 255);
    EXPECT_EQ(Surface::grayOverWhite(255, 0, 0, 255), (11 * 255) / 32);
    EXPECT_EQ(Surface::grayOverWhite(0, 0, 0, 128), (127 * 255) / 255);
}

TEST(SynthesisParams, BlockOverlapLevels)
{
    // Columns are the side of a square sample, block, overlap and levels. The blocks fit a quarter
    // of the side, but at least 64 and never more than the side: 300 gives 75, 100 is raised to
    // 64, and 40 stays 40. The overlap is a quarter of the block, with 62.5 becoming 63.
    const int table[][4] = {{300, 75, 19, 2}, {1000, 250, 63, 4}, {100, 64, 16, 2}, {40, 40, 10, 2}};
    for (const auto& r : table) {
        const Surface::SynthesisParams p = Surface::synthesisParams(r[0], r[0]);
        EXPECT_EQ(p.block, r[1]) << r[0];
        EXPECT_EQ(p.overlap, r[2]) << r[0];
        EXPECT_EQ(p.levels, r[3]) << r[0];
    }
}

TEST(HeightFill, MirroredAndSimpleRepetition)
{
    Surface::Sample s;
    s.width = 100;
    s.height = 3;
    // The largest value is 99 + 100 = 199, so nothing wraps and a value tells its column within a
    // row.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 100; ++x)
            s.data.push_back(std::uint8_t(x + 50 * y));
    std::vector<std::uint8_t> out(250 * 3);
    // Mode 1 turns every second copy round: column 100 repeats 99, column 199 is 0 again, and the
    // third copy starts forwards at 200.
    Surface::fillRepeat(s, 1, 0, 0, 250, 3, out.data());
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(out[size_t(x)], x);
        EXPECT_EQ(out[size_t(100 + x)], 99 - x);
    }
    EXPECT_EQ(out[200], 0);
    EXPECT_EQ(out[249], 49);
    // Mode 0 starts over instead, so column 100 equals column 0; the last check looks at the
    // second row of the output, which begins at 250.
    Surface::fillRepeat(s, 0, 0, 0, 250, 3, out.data());
    EXPECT_EQ(out[100], out[0]);
    EXPECT_EQ(out[250 + 100], out[250]);
}

TEST(ReliefVectors, FlatAreasPointUp)
{
    // Height 0 is the special case: its vector (0, 0, 4 * 0) has no length to divide by, and the
    // result must still be (0, 0, 1). Height 1 gives 4 / 4 = 1 without special care.
    for (int v : {0, 1, 200}) {
        std::vector<std::uint8_t> h(25, std::uint8_t(v));
        std::vector<float> n(75);
        Surface::reliefVectors(h.data(), 5, 5, 0, 5, n.data(), n.data() + 25, n.data() + 50);
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(n[size_t(i)], 0.0f);
            EXPECT_EQ(n[size_t(25 + i)], 0.0f);
            EXPECT_EQ(n[size_t(50 + i)], 1.0f);
        }
    }
}

namespace {

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3, where floor(v + 0.5)
// alone would give -2.
int roundHalfAway(float v) { return v < 0 ? -int(std::floor(-v + 0.5f)) : int(std::floor(v + 0.5f)); }

// One pixel at a time, as the lighting is written down: the reference for
// the rows lit four pixels at a time.
void referenceRow(const Lighting& L, const Area& area, int x, int y, int n, const float* nxs, const float* nys,
                  const float* nzs, std::uint8_t* ro, std::uint8_t* go, std::uint8_t* bo, std::uint8_t* ao)
{
    const int ax1 = area.x0 + area.w - 1, ay1 = area.y0 + area.h - 1;
    for (int k = 0; k < n; ++k) {
        // A position outside the area takes the nearest pixel on its edge.
        const int cx = std::clamp(x + k, area.x0, ax1), cy = std::clamp(y, area.y0, ay1);
        const size_t so = size_t(cy - area.y0) * area.w + size_t(cx - area.x0);
        int R = area.r[so], G = area.g[so], B = area.b[so];
        const int A = area.a[so];
        // A transparent pixel gets only its alpha written below; its colour bytes in the output
        // stay as the caller left them.
        if (A > 0) {
            // The light falling on the vector, with x and y subtracted; a surface turned away from
            // the light gets 0, not a negative amount.
            const float s = std::max(0.0f, nzs[k] * L.lz - nxs[k] * L.lx - nys[k] * L.ly);
            // When the light equals the brightness the pixel is passed through, which avoids the
            // rounding of a trip to Y, Cr, Cb and back.
            if (s != L.b) {
                // Only Y is shifted, so the colour differences survive. With s - b = 0.5 and e =
                // 0.4 the shift is 51. Results past 0 or 255 are clamped only after the way back
                // to red, green and blue.
                const float Y = 0.299f * R + 0.587f * G + 0.114f * B + (s - L.b) * L.e * 255.0f;
                const float Cr = 0.5f * R - 0.41869f * G - 0.08131f * B;
                const float Cb = -0.16874f * R - 0.33126f * G + 0.5f * B;
                R = roundHalfAway(Y + 1.402f * Cr);
                G = roundHalfAway(Y - 0.71414f * Cr - 0.34414f * Cb);
                B = roundHalfAway(Y + 1.772f * Cb);
            }
            ro[k] = std::uint8_t(std::clamp(R, 0, 255));
            go[k] = std::uint8_t(std::clamp(G, 0, 255));
            bo[k] = std::uint8_t(std::clamp(B, 0, 255));
        }
        ao[k] = std::uint8_t(A);
    }
}

} // namespace

// Rows without distortion, four pixels at a time where they lie inside the
// area and one at a time at its edges, against the reference: random
// pixels (transparent ones among them), vectors with zeros and flat ones
// where the light equals the brightness, an embossment that drives the
// colours past 0 and 255, rows that start left of and end right of the
// area, every length up to 23.
TEST(ReliefRows, FourAtATimeEqualsOneAtATime)
{
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const int aw = 19, ah = 3;
    std::vector<std::uint8_t> px(size_t(aw) * ah * 4);
    for (auto& v : px)
        v = std::uint8_t(rng() % 256);
    // Makes a third of the alpha samples zero, so groups of four often mix transparent and visible
    // pixels.
    for (size_t i = 3 * size_t(aw) * ah; i < px.size(); i += 3)
        px[i] = 0;
    const Area area{5, 7, aw, ah, px.data(), px.data() + aw * ah, px.data() + 2 * aw * ah, px.data() + 3 * aw * ah};
    SurfaceOption o;
    for (int trial = 0; trial < 400; ++trial) {
        // With both parts within 0.7 the sum of squares stays at or below 0.98, which leaves the
        // light a height above zero.
        o.lightX = unit(rng) * 0.7;
        o.lightY = unit(rng) * 0.7;
        o.embossment = trial % 3 == 0 ? 4.0f : 0.6f;
        Lighting L(o);
        // A flat vector then gives s = lz = b, the case that must leave colours exactly as they
        // are.
        L.b = trial % 5 == 0 ? L.lz : 0.5f;
        // x runs from 2 to 9 with the area starting at 5, and y from 6 to 10 with its rows at 7 to
        // 9. Up to 23 pixels from there also pass the right edge at 23.
        const int n = 1 + trial % 23, x = area.x0 - 3 + int(rng() % 8), y = area.y0 - 1 + int(rng() % 5);
        std::vector<float> vec(size_t(n) * 3);
        for (int k = 0; k < n; ++k) {
            const int kind = int(rng() % 4);
            // Half of the vectors are flat, (0, 0, 1), with a positive or a negative zero in x,
            // since the sign of a zero must not matter. The others are random and not of length 1.
            vec[size_t(k)] = kind == 0 ? 0.0f : kind == 1 ? -0.0f : unit(rng);
            vec[size_t(n + k)] = kind < 2 ? 0.0f : unit(rng);
            vec[size_t(2 * n + k)] = kind < 2 ? 1.0f : unit(rng);
        }
        std::vector<std::uint8_t> got(size_t(n) * 4), want(size_t(n) * 4);
        // Both outputs start with the same random bytes. Colours left unwritten under transparent
        // pixels then compare equal, and a write by only one of the two shows up.
        for (size_t i = 0; i < got.size(); ++i)
            got[i] = want[i] = std::uint8_t(rng() % 256);
        reliefRow(L, area, x, y, n, vec.data(), vec.data() + n, vec.data() + 2 * n, got.data(), got.data() + n,
                  got.data() + 2 * n, got.data() + 3 * n);
        referenceRow(L, area, x, y, n, vec.data(), vec.data() + n, vec.data() + 2 * n, want.data(), want.data() + n,
                     want.data() + 2 * n, want.data() + 3 * n);
        ASSERT_EQ(got, want) << "trial " << trial;
    }
}

// Relief vectors four columns at a time inside the row, one at a time near
// its ends, against the gradient written down per sample, on widths and
// heights that leave every remainder (flat areas included).
TEST(ReliefVectors, FourAtATimeEqualsOneAtATime)
{
    std::mt19937 rng(5);
    // The gradient reaches two columns to each side, so the small widths have few or no columns
    // where four at a time would fit.
    for (int W : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 64, 67}) {
        for (int H : {1, 2, 5}) {
            std::vector<std::uint8_t> h(size_t(W) * H);
            // Runs of 11 random heights alternate with runs of 11 zeros, so some samples have only
            // zeros around them and a vector without length.
            for (size_t i = 0; i < h.size(); ++i)
                h[i] = (i / 11) % 2 ? 0 : std::uint8_t(rng() % 256);
            // Positions beyond the border read the nearest sample on it, so a height of 1 has no
            // vertical gradient at all.
            auto at = [&](int x, int y) {
                return int(h[size_t(std::clamp(y, 0, H - 1)) * W + size_t(std::clamp(x, 0, W - 1))]);
            };
            std::vector<float> n(size_t(W) * H * 3);
            reliefVectors(h.data(), W, H, 0, H, n.data(), n.data() + W * H, n.data() + 2 * W * H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Neighbours at distance 1 weigh three times those at distance 2: heights that
                    // rise by 1 a column give 3 * 2 + 4 = 10. The z part is four times the height
                    // itself, so the same slope tilts the vector less on high ground.
                    const int gx = 3 * (at(x + 1, y) - at(x - 1, y)) + (at(x + 2, y) - at(x - 2, y));
                    const int gy = 3 * (at(x, y + 1) - at(x, y - 1)) + (at(x, y + 2) - at(x, y - 2));
                    const int gz = 4 * at(x, y);
                    const float len = std::sqrt(float(gx) * gx + float(gy) * gy + float(gz) * gz);
                    const size_t i = size_t(y) * W + x;
                    // Compared exactly, without tolerance, so the fast form has to round as this
                    // one does.
                    ASSERT_EQ(n[i], len == 0.0f ? 0.0f : gx / len) << W << "x" << H << " at " << x << "," << y;
                    ASSERT_EQ(n[size_t(W) * H + i], len == 0.0f ? 0.0f : gy / len);
                    ASSERT_EQ(n[2 * size_t(W) * H + i], len == 0.0f ? 1.0f : gz / len);
                }
        }
    }
}

// Heights made beforehand (on another thread, as the child makes them while
// the strokes are painted) give the pixels of heights made in place, in each
// mode and with a scaled sample; heights of another size are not used.
TEST(SurfaceHeights, MadeBeforehandGiveTheSamePixels)
{
    struct Case {
        int mode;
        float scale;
        int x, y, w, h;
    };
    const Case cases[] = {{0, 1.0f, 0, 0, 61, 47}, {1, 1.0f, 5, 3, 61, 47}, {2, 1.0f, 0, 0, 150, 120},
                          {2, 0.7f, 10, 20, 130, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " scale " << c.scale);
        const SurfaceOption o = optionWith(c.mode, 2.0f, c.scale, sampleImage(90, 70, 5));
        const PixelPlane source = makePlane(c.w, c.h, 9, true);
        const IRect rect(c.x, c.y, c.x + c.w, c.y + c.h);
        // Larger than the rectangle on the right and below, so that the heights depend on the
        // place in the image and not on the plane alone.
        const ISize image(c.x + c.w + 7, c.y + c.h + 5);
        PixelPlane inPlace(source);
        ASSERT_TRUE(SurfaceMakeResult(o, rect, image, inPlace, nullptr));

        std::vector<std::uint8_t> heights;
        // Joined at once: the heights must be complete before SurfaceMakeResult reads them through
        // the pointer.
        std::thread([&] { EXPECT_TRUE(SurfaceHeights(o, rect, image, heights, nullptr)); }).join();
        ASSERT_EQ(heights.size(), size_t(c.w) * c.h);
        PixelPlane made(source);
        ASSERT_TRUE(SurfaceMakeResult(o, rect, image, made, nullptr, &heights));
        EXPECT_EQ(pixels(made), pixels(inPlace));

        // Flat heights of the right size are used (no relief), of the
        // wrong size ignored (made in place).
        std::vector<std::uint8_t> flat(size_t(c.w) * c.h, 128);
        PixelPlane flatPlane(source);
        ASSERT_TRUE(SurfaceMakeResult(o, rect, image, flatPlane, nullptr, &flat));
        // The result differs, which shows that the given heights were used and not made again.
        EXPECT_NE(pixels(flatPlane), pixels(inPlace));
        // One byte too many is enough for the heights to be passed over; the call still succeeds
        // and makes its own.
        std::vector<std::uint8_t> wrong(size_t(c.w) * c.h + 1, 0);
        PixelPlane other(source);
        ASSERT_TRUE(SurfaceMakeResult(o, rect, image, other, nullptr, &wrong));
        EXPECT_EQ(pixels(other), pixels(inPlace));
    }
    // Without an image, and below with the stage off, there is nothing to make heights from, and
    // SurfaceHeights says so by returning false.
    SurfaceOption none = optionWith(2, 2.0f, 1.0f, QImage());
    std::vector<std::uint8_t> heights;
    EXPECT_FALSE(SurfaceHeights(none, IRect(0, 0, 20, 20), ISize(20, 20), heights, nullptr));
    none = optionWith(2, 2.0f, 1.0f, sampleImage(90, 70, 5));
    none.canvas = false;
    EXPECT_FALSE(SurfaceHeights(none, IRect(0, 0, 20, 20), ISize(20, 20), heights, nullptr));
}
