// Pixels between planes, levels and pyramids and caller buffers; fills.

#include "datastorage/PixelExchange.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// Runs the same round-trip, uniform-tile and fill checks on a plane, a single pyramid level and a
// whole pyramid, then adds two checks that only a pyramid can answer. A parameter of type
// ExchangeKind goes through doSet, doFill and doGet, which pick the container, so each test body
// is written once. Pixels enter and leave as caller buffers with a row stride in bytes. The
// containers hold R, G and B only, so an alpha value written is dropped and alpha always reads
// back opaque.
ChannelSet exchangeRgbSet() { return ChannelSet(3u, int(chRed), int(chGreen), int(chBlue)); }

// Entries are laid out in the order they are added, one byte each, so a pixel takes 4 bytes and a
// row of 100 pixels has a stride of 400.
PixelFormat rgba8()
{
    PixelFormat f;
    f.addChannel(chRed, -1);
    f.addChannel(chGreen, -1);
    f.addChannel(chBlue, -1);
    f.addChannel(chAlpha, -1);
    return f;
}

// The three containers, each of RGB 8-bit 100 x 70, behind one interface.
struct Containers {
    PixelPlane plane{exchangeRgbSet(), -1, ISize(100, 70), PixelPlane::ProfilePtr()};
    DataPyramid pyramid{exchangeRgbSet(), -1, ISize(100, 70), DataPyramid::ProfilePtr()};
    // A pyramid of its own for the level case, so writes to level 0 never touch the one tested as
    // a whole pyramid.
    DataPyramid host{exchangeRgbSet(), -1, ISize(100, 70), DataPyramid::ProfilePtr()};
    PyramidLevel& level() { return host.levels[0]; }
};

enum ExchangeKind { Plane, Level, Pyramid };
const char* kindName(ExchangeKind k) { return k == Plane ? "plane" : k == Level ? "level" : "pyramid"; }

// The stride s counts bytes, not pixels, and the buffer's first pixel stands for the rectangle's
// top left corner, even when that lies outside the container.
void doGet(Containers& c, ExchangeKind k, const IRect& r, void* b, unsigned s, const PixelFormat& f)
{
    if (k == Plane)
        getData(c.plane, r, b, s, f);
    else if (k == Level)
        getData(c.level(), r, b, s, f);
    else
        getData(c.pyramid, r, b, s, f);
}
void doSet(Containers& c, ExchangeKind k, const IRect& r, const void* b, unsigned s, const PixelFormat& f)
{
    if (k == Plane)
        setData(c.plane, r, b, s, f);
    else if (k == Level)
        setData(c.level(), r, b, s, f);
    else
        setData(c.pyramid, r, b, s, f);
}
void doFill(Containers& c, ExchangeKind k, const IRect& r, const void* p, const PixelFormat& f)
{
    if (k == Plane)
        fill(c.plane, r, p, f);
    else if (k == Level)
        fill(c.level(), r, p, f);
    else
        fill(c.pyramid, r, p, f);
}
// The level case takes the channel straight from the level's array, while the other two ask
// channelReadOnly. The pointer stays owned by the container.
const DataChannel* channelOf(Containers& c, ExchangeKind k, Channel id)
{
    return k == Plane ? c.plane.channelReadOnly(id) : k == Level ? c.host.levels[0].channels[id].get() : c.pyramid.channelReadOnly(id);
}

} // namespace

class TransferExchange : public Testing::StorageTest, public ::testing::WithParamInterface<ExchangeKind> {};

TEST_P(TransferExchange, RoundTripAndOpaqueAlphaAndClippedOffsets)
{
    Containers c;
    const ExchangeKind k = GetParam();
    std::vector<uint8_t> in(100 * 70 * 4);
    // Adding the row number i / 400 makes each row differ from the one above by 5201, which is 81
    // modulo 256. Without it the step would be 80 and the picture would repeat every 16 rows,
    // hiding a row offset error.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = uint8_t(i * 13 + i / 400);
    doSet(c, k, IRect(0, 0, 100, 70), in.data(), 400, rgba8());
    std::vector<uint8_t> out(in.size(), 7);
    doGet(c, k, IRect(0, 0, 100, 70), out.data(), 400, rgba8());
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], (i % 4 == 3) ? 255 : in[i]) << kindName(k) << " byte " << i;
    // A rectangle from (-10, -10): pixel (0, 0) at 10 pixels and 10 rows in;
    // the first ten rows and columns stay untouched.
    std::vector<uint8_t> win(30 * 30 * 4, 1);
    doGet(c, k, IRect(-10, -10, 20, 20), win.data(), 120, rgba8());
    EXPECT_EQ(win[10 * 120 + 10 * 4], in[0]);
    EXPECT_EQ(win[10 * 120 + 10 * 4 + 3], 255);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(win[size_t(y) * 120 + x * 4], 1);
    // Outside rectangles change nothing.
    std::vector<uint8_t> none(16, 3);
    doGet(c, k, IRect(200, 0, 202, 2), none.data(), 8, rgba8());
    doSet(c, k, IRect(-5, -5, -1, -1), none.data(), 8, rgba8());
    EXPECT_EQ(none, std::vector<uint8_t>(16, 3));
}

TEST_P(TransferExchange, UniformTilesStayUniformAndConvertOnce)
{
    Containers c;
    const ExchangeKind k = GetParam();
    std::vector<uint8_t> grey(64 * 64 * 4, 77);
    doSet(c, k, IRect(0, 0, 64, 64), grey.data(), 256, rgba8());
    // The 64 x 64 write covers exactly tile 0 with one value, so the tile must be held as uniform
    // although it came in as single pixels.
    EXPECT_TRUE(channelOf(c, k, chGreen)->isTileMonotone(0)) << kindName(k);
    // Read into a float format with a skip entry and a 16-bit alpha.
    struct Px {
        float g;
        uint8_t skip[2];
        uint16_t a;
    };
    PixelFormat f;
    f.addChannel(chGreen, -3);
    f.addChannel(chNone, 2);
    f.addChannel(chAlpha, -2);
    // The format must match the struct byte for byte: 4 for the float, 2 skipped, 2 for the 16-bit
    // alpha, 8 in all.
    ASSERT_EQ(f.pixelSize(), sizeof(Px));
    std::vector<Px> px(4, Px{0.f, {9, 9}, 0});
    // The four pixels straddle the tile border at x = 64: 62 and 63 are grey 77, 64 and 65 were
    // never written and read 0. Skipped bytes keep their 9, and alpha is full scale in both tiles.
    doGet(c, k, IRect(62, 0, 66, 1), px.data(), sizeof(Px) * 4, f);
    EXPECT_FLOAT_EQ(px[0].g, 77.f / 255.f);
    EXPECT_FLOAT_EQ(px[2].g, 0.f);
    EXPECT_EQ(px[1].skip[0], 9);
    EXPECT_EQ(px[3].a, 65535);
}

TEST_P(TransferExchange, FillRectRegionAndDirtyAreas)
{
    Containers c;
    const ExchangeKind k = GetParam();
    const uint8_t red[4] = {255, 0, 0, 128};
    doFill(c, k, IRect(0, 0, 100, 70), red, rgba8());
    std::vector<uint8_t> px(4);
    doGet(c, k, IRect(50, 50, 51, 51), px.data(), 4, rgba8());
    EXPECT_EQ(px, (std::vector<uint8_t>{255, 0, 0, 255})) << "no alpha channel appears";
    // Reaches past the container on purpose; only (90, 60, 100, 70) can be filled, and pixel (99,
    // 69) is its last corner.
    Nuvel::Detail::tRegion<int> region(IRect(90, 60, 200, 200));
    const uint8_t blue[4] = {0, 0, 255, 0};
    ChannelsDirty dirty;
    dirty.Include(chRed, IRect(0, 0, 2, 2));
    const uint8_t white[4] = {250, 251, 252, 0};
    if (k == Plane) {
        fill(c.plane, region, blue, rgba8());
        fill(c.plane, dirty, white, rgba8());
    } else if (k == Level) {
        fill(c.level(), region, blue, rgba8());
        fill(c.level(), dirty, white, rgba8());
    } else {
        fill(c.pyramid, region, blue, rgba8());
        fill(c.pyramid, dirty, white, rgba8());
    }
    doGet(c, k, IRect(99, 69, 100, 70), px.data(), 4, rgba8());
    EXPECT_EQ(px, (std::vector<uint8_t>{0, 0, 255, 255}));
    // Only red is dirty, but the colour region is filled for R, G and B.
    doGet(c, k, IRect(1, 1, 2, 2), px.data(), 4, rgba8());
    EXPECT_EQ(px, (std::vector<uint8_t>{250, 251, 252, 255}));
    // Right and bottom edges are exclusive, so (2, 2) is the first pixel outside the dirty square
    // and keeps the red of the first fill.
    doGet(c, k, IRect(2, 2, 3, 3), px.data(), 4, rgba8());
    EXPECT_EQ(px, (std::vector<uint8_t>{255, 0, 0, 255}));
}

// The kind's name becomes the test name's suffix, so kindName must give distinct names of letters
// and digits only.
INSTANTIATE_TEST_SUITE_P(Containers, TransferExchange, ::testing::Values(Plane, Level, Pyramid),
    [](const ::testing::TestParamInfo<ExchangeKind>& i) { return std::string(kindName(i.param)); });

class TransferExchangePyramid : public Testing::StorageTest {};

TEST_F(TransferExchangePyramid, WritesMarkTheChangeRegionAndReadsDeriveCoarserLevels)
{
    DataPyramid p(exchangeRgbSet(), -1, ISize(300, 200), DataPyramid::ProfilePtr());
    // Leaves changeRegion empty, so the check below sees the setData call alone.
    p.NotifyChanges();
    std::vector<uint8_t> in(4 * 4 * 4, 200);
    setData(p, IRect(130, 10, 134, 14), in.data(), 16, rgba8());
    // The 4 x 4 write is widened to its whole tile: x 130 lies in 128 to 192, y 10 in 0 to 64.
    EXPECT_EQ(p.changeRegion.rects(), std::vector<IRect>{IRect(128, 0, 192, 64)});
    std::vector<uint8_t> out(4);
    // Pixel (66, 6) of level 1 stands for (132, 12) to (133, 13) of level 0, all inside the
    // written square, so averaging still gives 200.
    getData(p.levels[1], IRect(66, 6, 67, 7), out.data(), 4, rgba8());
    EXPECT_EQ(out, (std::vector<uint8_t>{200, 200, 200, 255}));
}

TEST_F(TransferExchangePyramid, PaletteColoursForIndexes)
{
    DataPalette::shared_ptr_t pal(new DataPalette);
    pal.exclusiveData();
    pal.data()->count = 3;
    pal.data()->colors[0] = 0xff000000u;
    pal.data()->colors[1] = 0xff112233u;
    pal.data()->colors[2] = 0xff445566u;
    DataPyramid p(pal, ISize(100, 10), DataPyramid::ProfilePtr());
    const uint8_t one = 1, two = 2;
    p.channelWriteOnly(chIndexed)->fillRect(IRect(0, 0, 64, 10), &one);
    // Columns 0 to 63 hold a single index, while the next tile mixes 0 and 2, so both uniform and
    // mixed tiles go through the palette. Pixels never written keep index 0 and come out as colour
    // 0.
    p.channelWriteOnly(chIndexed)->fillRect(IRect(70, 5, 71, 6), &two);
    std::vector<uint32_t> out(100 * 10, 0);
    getData(p, IRect(0, 0, 100, 10), out.data(), 400, *pal.get());
    EXPECT_EQ(out[0], 0xff112233u);
    EXPECT_EQ(out[9 * 100 + 63], 0xff112233u);
    EXPECT_EQ(out[5 * 100 + 70], 0xff445566u);
    EXPECT_EQ(out[5 * 100 + 71], 0xff000000u);
}
