/*
 * Runs the post filters, mostly on a 300 by 280 random picture, and compares the results byte for
 * byte. The fixture connects a source plane and a result pyramid to the filter; MakeData() then
 * writes a region into the pyramid's first level, and SurfaceMakeResult() over the whole picture
 * supplies the expected relief. Both are read into buffers of the same layout, one channel after
 * another, so a single index serves expected, old and new values. The random generators have fixed
 * seeds, so each run sees the same input.
 */
#include "effect/surface/PostFilter.h"
#include "effect/surface/SurfaceRelief.h"

#include "datastorage/ChannelSet.h"
#include "datastorage/DataPyramid.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace Nuvel::Surface;

namespace {

const Channel kRgba[4] = {chRed, chGreen, chBlue, chAlpha};

ChannelSet rgba()
{
    ChannelSet cs;
    for (Channel c : kRgba)
        cs.add(c);
    return cs;
}

// Fills the four channels one after another from one generator, with rows packed w bytes apart.
// Alpha stays in 128 to 255, while the colours use the full byte range.
PixelPlane makeSource(int w, int h)
{
    PixelPlane p(rgba(), ChannelType_u8, ISize(w, h), PixelPlane::ProfilePtr());
    std::mt19937 rng(5);
    std::vector<std::uint8_t> buf(size_t(w) * h);
    for (int c = 0; c < 4; ++c) {
        for (auto& b : buf)
            b = std::uint8_t(c == 3 ? 128 + rng() % 128 : rng() % 256);
        setData(*p.channelWriteOnly(kRgba[c]), p.rect(), buf.data(), unsigned(w));
    }
    return p;
}

// Needs a pyramid with at least one level. The byte of channel c at x, y lies at c * width *
// height + y * width + x, as in planePixels(), so the two outputs can be compared directly.
std::vector<std::uint8_t> levelPixels(const DataPyramid& p)
{
    const PyramidLevel& l = p.levels[0];
    std::vector<std::uint8_t> out(size_t(l.width()) * l.height() * 4);
    for (int c = 0; c < 4; ++c)
        getData(*l.channelReadOnly(l.rect(), kRgba[c]), l.rect(), out.data() + size_t(c) * l.width() * l.height(),
                unsigned(l.width()));
    return out;
}

std::vector<std::uint8_t> planePixels(const PixelPlane& p)
{
    std::vector<std::uint8_t> out(size_t(p.width()) * p.height() * 4);
    for (int c = 0; c < 4; ++c)
        getData(*p.channelReadOnly(kRgba[c]), p.rect(), out.data() + size_t(c) * p.width() * p.height(),
                unsigned(p.width()));
    return out;
}

QImage texture()
{
    QImage img(40, 30, QImage::Format_ARGB32);
    std::mt19937 rng(2);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const int v = int(rng() % 256);
            img.setPixel(x, y, qRgb(v, v, v));
        }
    return img;
}

} // namespace

// strips is the exact expected list, order included. Right and bottom edges are exclusive: one
// strip ends at 256 and the next begins there.
struct StripCase {
    IRect work;
    int threads;
    std::vector<IRect> strips;
};

class Strips : public ::testing::TestWithParam<StripCase> {};

TEST_P(Strips, AlongTheTileGrid)
{
    const StripCase c = GetParam();
    EXPECT_EQ(splitStrips(c.work, c.threads), c.strips);
}

// The cuts lie on multiples of 64. A width of 1000 touches 16 tiles: four threads get 4 each, and
// three get 6, 5 and 5, hence 384 and 704. The third row is taller than wide and is cut across its
// height; from 20 to 500 it touches 8 tiles, one per strip, so the first and last strips are
// shorter. An empty rectangle gives no strips.
INSTANTIATE_TEST_SUITE_P(
    Table, Strips,
    ::testing::Values(
        StripCase{IRect(0, 0, 1000, 300), 4,
                  {IRect(0, 0, 256, 300), IRect(256, 0, 512, 300), IRect(512, 0, 768, 300), IRect(768, 0, 1000, 300)}},
        StripCase{IRect(0, 0, 1000, 300), 3, {IRect(0, 0, 384, 300), IRect(384, 0, 704, 300), IRect(704, 0, 1000, 300)}},
        StripCase{IRect(10, 20, 100, 500), 8,
                  {IRect(10, 20, 100, 64), IRect(10, 64, 100, 128), IRect(10, 128, 100, 192), IRect(10, 192, 100, 256),
                   IRect(10, 256, 100, 320), IRect(10, 320, 100, 384), IRect(10, 384, 100, 448),
                   IRect(10, 448, 100, 500)}},
        StripCase{IRect(0, 0, 0, 0), 4, {}}));

class SurfacePostFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        source = makeSource(W, H);
        result = std::make_unique<DataPyramid>(rgba(), ChannelType_u8, ISize(W, H), PixelPlane::ProfilePtr());
        filter.ConnectData(source, *result);
        filter.option.canvas = true;
        filter.option.texture.image = texture();
        filter.option.distortion = 5.5f;
        filter.option.embossment = 0.5f;
    }
    static constexpr int W = 300, H = 280;
    PixelPlane source;
    std::unique_ptr<DataPyramid> result;
    // Declared last and so destroyed first: it holds pointers to source and result while
    // connected.
    SurfacePostFilter filter;
};

TEST_F(SurfacePostFilterTest, RegionGetsTheWholeImageReliefOnlyInside)
{
    PixelPlane whole(source);
    ASSERT_TRUE(SurfaceMakeResult(filter.option, IRect(0, 0, W, H), ISize(W, H), whole, nullptr));
    const auto expected = planePixels(whole);
    // Taken once, before all three thread counts, so bytes outside the region must survive every
    // call. Demanding equal bytes for 1, 3 and 8 threads also means that the cuts between strips
    // may leave no trace.
    const auto before = levelPixels(*result);
    for (int threads : {1, 3, 8}) {
        filter.threadsOverride = threads;
        Detail::tRegion<int> region(IRect(20, 30, 290, 270));
        ASSERT_TRUE(filter.MakeData(region));
        const auto got = levelPixels(*result);
        for (int c = 0; c < 4; ++c)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const size_t o = size_t(c) * W * H + size_t(y) * W + x;
                    const bool inside = x >= 20 && x < 290 && y >= 30 && y < 270;
                    ASSERT_EQ(got[o], inside ? expected[o] : before[o]) << threads << " " << x << "," << y;
                }
    }
}

TEST_F(SurfacePostFilterTest, DisabledCopiesTheSource)
{
    filter.option.canvas = false;
    ASSERT_TRUE(filter.MakeData(IRect(0, 0, W, H)));
    EXPECT_EQ(levelPixels(*result), planePixels(source));
}

TEST_F(SurfacePostFilterTest, RefusalsAndNoOps)
{
    const auto before = levelPixels(*result);
    // An empty region counts as done, while a result one column wider than the source is refused.
    // After DisconnectData() this filter reports success with nothing made, unlike BasePostFilter,
    // which then refuses. The single comparison at the end covers all these calls.
    EXPECT_TRUE(filter.MakeData(Detail::tRegion<int>()));
    DataPyramid other(rgba(), ChannelType_u8, ISize(W + 1, H), PixelPlane::ProfilePtr());
    filter.ConnectData(source, other);
    EXPECT_FALSE(filter.MakeData(IRect(0, 0, 10, 10)));
    filter.DisconnectData();
    EXPECT_TRUE(filter.MakeData(IRect(0, 0, 10, 10)));
    EXPECT_FALSE(filter.option.canvas);
    EXPECT_EQ(levelPixels(*result), before);
}

TEST_F(SurfacePostFilterTest, BaseFilterCopiesAndRefusesOutside)
{
    BasePostFilter base;
    base.ConnectData(source, *result);
    EXPECT_FALSE(base.MakeData(IRect(W + 5, 0, W + 10, 10)));
    base.SourceChanged();
    EXPECT_EQ(levelPixels(*result), planePixels(source));
}

TEST_F(SurfacePostFilterTest, DisconnectReleasesTheMapsAndResetsBothOptionCopies)
{
    ASSERT_TRUE(filter.MakeData(IRect(0, 0, W, H)));
    // The maps must exist at this point, or the zero sizes checked after DisconnectData() would
    // prove nothing.
    ASSERT_GT(filter.height_channel.size().width, 0);
    ASSERT_GT(filter.normal_plane.width(), 0);
    filter.DisconnectData();
    EXPECT_FALSE(filter.connected);
    EXPECT_EQ(filter.source, nullptr);
    EXPECT_EQ(filter.result, nullptr);
    EXPECT_EQ(filter.height_channel.size(), ISize(0, 0));
    EXPECT_EQ(filter.normal_plane.width(), 0);
    EXPECT_EQ(filter.work_plane.width(), 0);
    // Field by field, because two options with canvas off compare equal even when other fields
    // differ; the comparison after the loop could not see a leftover value.
    for (const SurfaceOption* o : {&filter.option, &filter.applied_option}) {
        EXPECT_FALSE(o->canvas);
        EXPECT_TRUE(o->texture.library);
        EXPECT_TRUE(o->texture.fileName.isEmpty());
        EXPECT_EQ(o->texture.scale, 0.0f);
        EXPECT_EQ(o->texture.mode, 0);
        EXPECT_TRUE(o->texture.image.isNull());
        EXPECT_EQ(o->lightX, 0.0);
        EXPECT_EQ(o->distortion, 0.0f);
    }
    EXPECT_TRUE(filter.option == filter.applied_option);
    // Connected again with the canvas on, the next result is made anew.
    filter.ConnectData(source, *result);
    filter.option.canvas = true;
    filter.option.texture.image = texture();
    filter.option.texture.scale = 1.0f;
    filter.option.texture.mode = 1;
    EXPECT_FALSE(filter.option == filter.applied_option);
    ASSERT_TRUE(filter.MakeData(IRect(0, 0, W, H)));
    EXPECT_GT(filter.height_channel.size().width, 0);
}

// With the texture kept, a call lights the region's bounding box grown by
// the integer part of distortion + 1, clipped to the image, into the working
// plane; everything else of the working plane is the result as it was.
TEST_F(SurfacePostFilterTest, WorkRectangleIsTheBoxPlusTheDistortionMargin)
{
    // This first call on one pixel builds the maps, so the cases below change the distortion
    // alone.
    ASSERT_TRUE(filter.MakeData(IRect(0, 0, 1, 1))) << "makes the texture";
    struct Case {
        float distortion;
        IRect region, work;
    };
    // For 12.5 the margin is the integer part of 13.5, so 13: the left edge 100 becomes 87 and the
    // right edge 150 becomes 163. Without distortion a margin of one pixel remains. In the last
    // two rows the margin is cut at the picture's border, so 280 + 4 stays 280.
    const Case cases[] = {
        {12.5f, IRect(100, 100, 150, 140), IRect(87, 87, 163, 153)},
        {0.0f, IRect(100, 100, 150, 140), IRect(99, 99, 151, 141)},
        {3.0f, IRect(0, 270, 40, 280), IRect(0, 266, 44, 280)},
        {12.5f, IRect(290, 0, 300, 5), IRect(277, 0, 300, 18)},
    };
    for (const Case& c : cases) {
        filter.option.distortion = c.distortion;
        PixelPlane whole(source);
        ASSERT_TRUE(SurfaceMakeResult(filter.option, IRect(0, 0, W, H), ISize(W, H), whole, nullptr));
        const auto expected = planePixels(whole);
        // Read anew for each case, since earlier cases have already written to the result and the
        // first two use the same region.
        const auto before = levelPixels(*result);
        ASSERT_TRUE(filter.MakeData(c.region));
        const auto work = planePixels(filter.work_plane);
        const auto got = levelPixels(*result);
        int lit = 0;
        for (int ch = 0; ch < 4; ++ch)
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const size_t o = size_t(ch) * W * H + size_t(y) * W + x;
                    const bool inWork = c.work.contains(IPoint(x, y));
                    const bool inRegion = c.region.contains(IPoint(x, y));
                    ASSERT_EQ(work[o], inWork ? expected[o] : before[o]) << c.distortion << " " << x << "," << y;
                    ASSERT_EQ(got[o], inRegion ? expected[o] : before[o]) << c.distortion << " " << x << "," << y;
                    lit += inWork && expected[o] != before[o];
                }
        // lit counts channel bytes, up to four per pixel. It must exceed the pixel count of the
        // work rectangle, 76 * 66 = 5016 in the first case, or the checks above could pass with
        // relief and old result nearly alike.
        EXPECT_GT(lit, c.work.width() * c.work.height()) << "the relief differs from the old result";
    }
}

// A result without levels (a pyramid not made yet) has no size: nothing is
// made, and nothing of it is read. Connected and not, both filters.
TEST_F(SurfacePostFilterTest, ResultWithoutLevelsMakesNothing)
{
    DataPyramid unmade;
    ASSERT_TRUE(unmade.levels.empty());
    BasePostFilter base;
    base.ConnectData(source, unmade);
    EXPECT_FALSE(base.MakeData(IRect(0, 0, 10, 10)));
    // These calls are checked by their effect alone: levels must stay empty.
    base.SourceChanged();
    base.SourceChanged(IRect(0, 0, W, H));
    EXPECT_TRUE(unmade.levels.empty());
    filter.ConnectData(source, unmade);
    EXPECT_FALSE(filter.MakeData(IRect(0, 0, 10, 10)));
    filter.SourceChanged();
    EXPECT_TRUE(unmade.levels.empty());
    base.DisconnectData();
    base.SourceChanged();
    EXPECT_FALSE(base.MakeData(IRect(0, 0, 10, 10)));
}

TEST_F(SurfacePostFilterTest, EmptySourceIsRefused)
{
    PixelPlane empty(rgba(), ChannelType_u8, ISize(0, 0), PixelPlane::ProfilePtr());
    DataPyramid none(rgba(), ChannelType_u8, ISize(0, 0), PixelPlane::ProfilePtr());
    filter.ConnectData(empty, none);
    EXPECT_FALSE(filter.MakeData(IRect(0, 0, 10, 10)));
    // A width alone does not make a picture: a source with zero rows is refused as well.
    PixelPlane row(rgba(), ChannelType_u8, ISize(W, 0), PixelPlane::ProfilePtr());
    filter.ConnectData(row, *result);
    EXPECT_FALSE(filter.MakeData(IRect(0, 0, 10, 10)));
    // One row or one column is a picture: it is filtered.
    for (const ISize size : {ISize(W, 1), ISize(1, H)}) {
        PixelPlane thin = makeSource(size.width, size.height);
        DataPyramid thinResult(rgba(), ChannelType_u8, size, PixelPlane::ProfilePtr());
        filter.ConnectData(thin, thinResult);
        EXPECT_TRUE(filter.MakeData(IRect(0, 0, size.width, size.height))) << size.width << " x " << size.height;
    }
}
