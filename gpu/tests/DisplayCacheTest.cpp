// The display data cache: texel formats and layouts per colour space and
// shown channels, 8-bit conversion and ink inversion, sharing between
// views, invalidation.
#include "gpu/DisplayCache.h"
#include "gpu/tests/DisplayCacheTestUtil.h"

#include "datastorage/DataPyramid.h"
#include "datastorage/PixelExchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Nuvel {
namespace GPU {

using namespace Nuvel::DataStorage;
using namespace Nuvel::GPU::CacheTest;

namespace {

// What a texel byte is expected to hold.
enum Expect : int {
    ZeroByte = -100,   // a hidden channel
    OpaqueByte = -101, // missing alpha
    Untouched = -102,  // the ignored byte of X8R8G8B8
};

struct LayoutCase {
    const char* name;
    std::vector<Channel> pyramid; // channels of the image
    ChannelType type;
    std::vector<Channel> shown;   // what the view asks for
    eTexFormat format;
    std::vector<int> bytes;       // per texel byte: a channel id or an Expect
    bool inverted;                // ink channels shown inverted
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TexelLayout : public ::testing::TestWithParam<LayoutCase> {};

// The rectangle crosses a tile border in both directions and reaches past
// the level's right edge, so pieces of four tiles and the clipping are met.
TEST_P(TexelLayout, WritesEachChannelAtItsByte)
{
    const LayoutCase& c = GetParam();
    const ISize size(100, 90);
    auto pyramid = makePyramid(c.pyramid, c.type, size, nullptr);
    sCacheEntry::ptr_t entry(new sCacheEntry(pyramid.get(), channelSet(c.shown), nullptr));
    ASSERT_EQ(entry->texFormat, c.format);
    EXPECT_EQ(entry->mode, sCacheEntry::ModeDirect);
    const int texel = int(c.bytes.size());
    const Detail::RectT<int> r(50, 40, 110, 70);
    const int pitch = r.width() * texel + 3;
    std::vector<uint8_t> buf(size_t(pitch) * r.height(), 0xEE);
    ASSERT_TRUE(entry->GetData(0, r, buf.data(), unsigned(pitch)));
    int bad = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            for (int b = 0; b < texel; ++b) {
                const uint8_t got = buf[size_t((y - r.top) * pitch + (x - r.left) * texel + b)];
                int want;
                if (x >= size.width || c.bytes[size_t(b)] == Untouched)
                    want = 0xEE;
                else if (c.bytes[size_t(b)] == ZeroByte)
                    want = 0;
                else if (c.bytes[size_t(b)] == OpaqueByte)
                    want = 255;
                else {
                    const Channel ch = Channel(c.bytes[size_t(b)]);
                    want = expected8(c.type, sampleAt(c.type, indexIn(c.pyramid, ch), x, y),
                        c.inverted && ch >= chCyan && ch <= chBlack);
                }
                if (got != want && ++bad < 5)
                    ADD_FAILURE() << "texel (" << x << ", " << y << ") byte " << b << ": " << int(got) << " want "
                                  << want;
            }
    EXPECT_EQ(bad, 0);
}

const std::vector<Channel> kRGBIds = { chRed, chGreen, chBlue };
const std::vector<Channel> kRGBAIds = { chRed, chGreen, chBlue, chAlpha };
const std::vector<Channel> kCMYKIds = { chCyan, chMagenta, chYellow, chBlack };

INSTANTIATE_TEST_SUITE_P(DisplayCache, TexelLayout,
    ::testing::Values(
        LayoutCase{ "RGB8", kRGBIds, ChannelType_u8, kRGBIds, TEX_X8R8G8B8, { chBlue, chGreen, chRed, Untouched }, true },
        LayoutCase{ "RGBA8", kRGBAIds, ChannelType_u8, kRGBAIds, TEX_A8R8G8B8, { chBlue, chGreen, chRed, chAlpha }, true },
        LayoutCase{ "RGB16", kRGBIds, ChannelType_u16, kRGBIds, TEX_X8R8G8B8, { chBlue, chGreen, chRed, Untouched },
            true },
        LayoutCase{ "RGBAfloat", kRGBAIds, ChannelType_float, kRGBAIds, TEX_A8R8G8B8, { chBlue, chGreen, chRed, chAlpha },
            true },
        LayoutCase{ "RGB8RedOff", kRGBIds, ChannelType_u8, { chGreen, chBlue }, TEX_X8R8G8B8,
            { chBlue, chGreen, ZeroByte, Untouched }, true },
        LayoutCase{ "RGBA16GreenAndBlueOff", kRGBAIds, ChannelType_u16, { chRed, chAlpha }, TEX_A8L8, { chRed, chAlpha },
            true },
        LayoutCase{ "RGBA8BlueOff", kRGBAIds, ChannelType_u8, { chRed, chGreen, chAlpha }, TEX_A8R8G8B8,
            { ZeroByte, chGreen, chRed, chAlpha }, true },
        LayoutCase{ "RGB8GreenAlone", kRGBIds, ChannelType_u8, { chGreen }, TEX_L8, { chGreen }, true },
        LayoutCase{ "Gray8", { chGray }, ChannelType_u8, { chGray }, TEX_L8, { chGray }, true },
        LayoutCase{ "GrayA16", { chGray, chAlpha }, ChannelType_u16, { chGray }, TEX_A8L8, { chGray, chAlpha },
            true },
        LayoutCase{ "GrayShownAsRed", { chGray }, ChannelType_u8, { chRed }, TEX_L8, { chGray }, true },
        LayoutCase{ "CMYK8CyanAlone", kCMYKIds, ChannelType_u8, { chCyan }, TEX_L8, { chCyan }, true },
        LayoutCase{ "CMYK16BlackAlone", kCMYKIds, ChannelType_u16, { chBlack }, TEX_L8, { chBlack }, true },
        LayoutCase{ "CMYKAfloatMagentaAlone", { chCyan, chMagenta, chYellow, chBlack, chAlpha }, ChannelType_float,
            { chMagenta }, TEX_A8L8, { chMagenta, chAlpha }, true },
        LayoutCase{ "AlphaAlone", { chAlpha }, ChannelType_u8, {}, TEX_A8, { chAlpha }, true },
        LayoutCase{ "Mask16Alone", { chMask }, ChannelType_u16, {}, TEX_A8, { chMask }, true },
        LayoutCase{ "SecondExtraDropped", { chGray, chAlpha, chMask }, ChannelType_u8, { chGray }, TEX_A8L8,
            { chGray, chAlpha }, true }),
    [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

// An indexed image is read through its palette as 0xAARRGGBB words.
TEST(DisplayCache, IndexedThroughPalette)
{
    auto pyramid = makeIndexedPyramid(ISize(70, 70), nullptr);
    sCacheEntry::ptr_t entry(new sCacheEntry(pyramid.get(), channelSet({ chIndexed }), nullptr));
    EXPECT_EQ(entry->texFormat, TEX_A8R8G8B8);
    EXPECT_EQ(entry->mode, sCacheEntry::ModeDirect);
    std::vector<uint32_t> buf(70 * 70);
    ASSERT_TRUE(entry->GetData(0, Detail::RectT<int>(0, 0, 70, 70), buf.data(), 70 * 4));
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 70; ++x)
            ASSERT_EQ(buf[size_t(y * 70 + x)], pyramid->palette()->colors[indexAt(x, y)]) << x << "," << y;
}

// Uniform tiles take the one-value path; inks stay inverted there too.
TEST(DisplayCache, UniformTilesOfInksAreInverted)
{
    const ISize size(128, 64);
    for (ChannelType type : { ChannelType_u8, ChannelType_u16, ChannelType_float }) {
        DataPyramid pyramid(channelSet(kCMYKIds), type, size, nullptr);
        // Tile 0: 30 % yellow ink; tile 1 stays 0 ink.
        const double ink = 0.3;
        uint8_t raw[8] = {};
        if (type == ChannelType_u8)
            raw[0] = uint8_t(std::lround(ink * 255));
        else if (type == ChannelType_u16) {
            const uint16_t v = uint16_t(std::lround(ink * 65535));
            std::memcpy(raw, &v, 2);
        } else {
            const float v = float(ink);
            std::memcpy(raw, &v, 4);
        }
        pyramid.channelReadWrite(chYellow)->fillRect(Detail::RectT<int>(0, 0, 64, 64), raw);
        sCacheEntry::ptr_t entry(new sCacheEntry(&pyramid, channelSet({ chYellow }), nullptr));
        ASSERT_EQ(entry->texFormat, TEX_L8);
        std::vector<uint8_t> buf(128 * 64, 0);
        ASSERT_TRUE(entry->GetData(0, Detail::RectT<int>(0, 0, 128, 64), buf.data(), 128));
        const double stored = type == ChannelType_u8 ? std::lround(ink * 255)
            : type == ChannelType_u16                  ? std::lround(ink * 65535)
                                                       : double(float(ink));
        const int want = expected8(type, stored, true);
        EXPECT_EQ(buf[0], want) << "type " << type;
        EXPECT_EQ(buf[63 * 128 + 63], want) << "type " << type;
        EXPECT_EQ(buf[64], 255) << "no ink is white, type " << type;
        EXPECT_EQ(buf[127 + 63 * 128], 255);
    }
}

// Every 16-bit ink value: (65535 - v) / 257 rounded to nearest.
TEST(DisplayCache, SixteenBitInkRoundingAllValues)
{
    const ISize size(256, 256);
    DataPyramid pyramid(channelSet(kCMYKIds), ChannelType_u16, size, nullptr);
    std::vector<uint16_t> k(65536);
    for (int i = 0; i < 65536; ++i)
        k[size_t(i)] = uint16_t(i);
    PixelFormat f;
    f.addChannel(chBlack, ChannelType_u16);
    setData(pyramid, Detail::RectT<int>(0, 0, 256, 256), k.data(), 512, f);
    sCacheEntry::ptr_t entry(new sCacheEntry(&pyramid, channelSet({ chBlack }), nullptr));
    std::vector<uint8_t> buf(65536);
    ASSERT_TRUE(entry->GetData(0, Detail::RectT<int>(0, 0, 256, 256), buf.data(), 256));
    int bad = 0;
    for (int v = 0; v < 65536; ++v) {
        const int want = int(std::floor((65535 - v) / 257.0 + 0.5));
        if (buf[size_t(v)] != want && ++bad < 5)
            ADD_FAILURE() << "ink " << v << ": " << int(buf[size_t(v)]) << " want " << want;
    }
    EXPECT_EQ(bad, 0);
}

// Coarser levels are read from the pyramid's own reduced levels.
TEST(DisplayCache, ReadsTheRequestedLevel)
{
    auto pyramid = makePyramid(kRGBIds, ChannelType_u8, ISize(300, 200), nullptr);
    sCacheEntry::ptr_t entry(new sCacheEntry(pyramid.get(), channelSet(kRGBIds), nullptr));
    ASSERT_GE(pyramid->levels.size(), 3u);
    const PyramidLevel& lv = pyramid->levels[2];
    std::vector<uint8_t> want(size_t(lv.width()) * lv.height() * 4, 0xEE), got(want.size(), 0xEE);
    getData(lv, lv.rect(), want.data(), unsigned(lv.width() * 4), entry->displayFormat);
    ASSERT_TRUE(entry->GetData(2, lv.rect(), got.data(), unsigned(lv.width() * 4)));
    EXPECT_EQ(got, want);
    EXPECT_FALSE(entry->GetData(int(pyramid->levels.size()), lv.rect(), got.data(), 4));
    EXPECT_FALSE(entry->GetData(-1, lv.rect(), got.data(), 4));
}

// Channel sets that no texture can show: no format, no data, an invalid
// cache for the grid.
TEST(DisplayCache, UnsupportedChannelSets)
{
    auto twoColours = makePyramid({ chRed, chGreen }, ChannelType_u8, ISize(10, 10), nullptr);
    DataPyramid empty;
    for (DataPyramid* p : { twoColours.get(), &empty }) {
        DisplayCacheHolder holder;
        EXPECT_FALSE(holder.InitCache(p, channelSet({ chRed }), nullptr));
        ASSERT_TRUE(holder.Entry());
        EXPECT_EQ(holder.TextureFmt(), TEX_NONE);
        EXPECT_FALSE(holder.IsValidCache());
        EXPECT_FALSE(holder.DirectCopy());
        uint8_t buf[16];
        EXPECT_FALSE(holder.GetData(0, Detail::RectT<int>(0, 0, 2, 2), buf, 8));
        EXPECT_FALSE(holder.MarkPartialDirty(5));
    }
}

// Two views of one pyramid showing different single channels each read
// their own channel, whichever set its cache up last; equal sets share.
TEST(DisplayCacheSharing, SingleChannelViewsReadTheirOwnChannel)
{
    const int before = CacheEntryCount();
    auto pyramid = makePyramid(kRGBIds, ChannelType_u8, ISize(64, 64), nullptr);
    DisplayCacheHolder red, green, red2;
    ASSERT_TRUE(red.InitCache(pyramid.get(), channelSet({ chRed }), nullptr));
    ASSERT_TRUE(green.InitCache(pyramid.get(), channelSet({ chGreen }), nullptr));
    ASSERT_TRUE(red2.InitCache(pyramid.get(), channelSet({ chRed }), nullptr));
    EXPECT_NE(red.Entry(), green.Entry());
    EXPECT_EQ(red.Entry(), red2.Entry());
    EXPECT_EQ(CacheEntryCount(), before + 2);
    // Green sets up again after red.
    green.MarkInvalid(7);
    ASSERT_TRUE(green.InitCache(pyramid.get(), channelSet({ chGreen }), nullptr));
    uint8_t r[4], g[4];
    ASSERT_TRUE(red.GetData(0, Detail::RectT<int>(10, 20, 14, 21), r, 4));
    ASSERT_TRUE(green.GetData(0, Detail::RectT<int>(10, 20, 14, 21), g, 4));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[i], sampleAt(ChannelType_u8, 0, 10 + i, 20)) << i;
        EXPECT_EQ(g[i], sampleAt(ChannelType_u8, 1, 10 + i, 20)) << i;
    }
    // Letting go: the shared entry stays while another view holds it.
    red.ResetCacheEntry();
    EXPECT_EQ(CacheEntryCount(), before + 2);
    red2.ResetCacheEntry();
    EXPECT_EQ(CacheEntryCount(), before + 1);
    green.ResetCacheEntry();
    EXPECT_EQ(CacheEntryCount(), before);
}

// The cache is looked up only while marked invalid; a new stamp sets the
// shared entry up again.
TEST(DisplayCacheSharing, SetUpAgainOnlyWhenMarked)
{
    auto pyramid = makePyramid(kRGBIds, ChannelType_u8, ISize(64, 64), nullptr);
    DisplayCacheHolder a, b;
    ASSERT_TRUE(a.InitCache(pyramid.get(), channelSet(kRGBIds), nullptr));
    EXPECT_FALSE(a.IsMarkedInvalid());
    ASSERT_TRUE(b.InitCache(pyramid.get(), channelSet(kRGBIds), nullptr));
    ASSERT_EQ(a.Entry(), b.Entry());
    EXPECT_EQ(a.Entry()->stamp, 0);
    // Not marked: a different request changes nothing.
    EXPECT_TRUE(a.InitCache(pyramid.get(), channelSet({ chRed }), nullptr));
    EXPECT_EQ(a.Entry(), b.Entry());
    a.MarkInvalid(42);
    EXPECT_TRUE(a.IsMarkedInvalid());
    ASSERT_TRUE(a.InitCache(pyramid.get(), channelSet(kRGBIds), nullptr));
    EXPECT_EQ(a.Entry()->stamp, 42);
    EXPECT_TRUE(a.DirectCopy() == false); // RGB carries its codes even without a transform
    EXPECT_EQ(a.Entry()->sourceCode, CMM::RGB_8);
    EXPECT_EQ(a.Entry()->targetCode, CMM::BGR_8);
    // A holder that brings stamp 0 takes the entry as it is.
    b.MarkInvalid(0);
    ASSERT_TRUE(b.InitCache(pyramid.get(), channelSet(kRGBIds), nullptr));
    EXPECT_EQ(b.Entry()->stamp, 42);
}

// Direct reads follow the pyramid at once; a partial change marks nothing
// to convert in direct mode.
TEST(DisplayCacheInvalidation, DirectModeReadsCurrentPixels)
{
    auto pyramid = makePyramid(kRGBIds, ChannelType_u8, ISize(64, 64), nullptr);
    DisplayCacheHolder h;
    ASSERT_TRUE(h.InitCache(pyramid.get(), channelSet(kRGBIds), nullptr));
    const uint8_t px[3] = { 1, 2, 3 };
    PixelFormat f(channelSet(kRGBIds), ChannelType_u8);
    fill(*pyramid, Detail::RectT<int>(5, 5, 6, 6), px, f);
    QObject::connect(pyramid.get(), &DataPyramid::Updated, [&](int s) { EXPECT_TRUE(h.MarkPartialDirty(s)); });
    pyramid->NotifyChanges();
    uint8_t t[4];
    ASSERT_TRUE(h.GetData(0, Detail::RectT<int>(5, 5, 6, 6), t, 4));
    EXPECT_EQ(t[0], 3);
    EXPECT_EQ(t[1], 2);
    EXPECT_EQ(t[2], 1);
}

} // namespace

} // namespace GPU
} // namespace Nuvel
