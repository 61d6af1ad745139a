// Data pyramids: level count and sizes, lazy derivation per tile and
// channel, invalidation when the base changes, moving the base level, the
// change region and the signals with their serial numbers.

#include "datastorage/DataPyramid.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"
#include "base/tests/DeathTestChildren.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

// Records each signal's serial and the change region seen inside the slot
// (direct connections: no event loop needed).
struct SignalLog {
    // The region is held by value, because the pyramid empties its own region after the signal.
    // The name points to a string literal and needs no owner.
    struct Entry {
        const char* name;
        int serial;
        Nuvel::Detail::tRegion<int> region;
    };
    std::vector<Entry> entries;

    // The slots keep a pointer to this log and a reference to the pyramid, and they are never
    // disconnected. The log must therefore stay in place, neither moved nor destroyed, for as long
    // as the pyramid sends signals.
    void watch(DataPyramid& p)
    {
        QObject::connect(&p, &DataPyramid::Updated, [this, &p](int s) { entries.push_back({"Updated", s, p.changeRegion}); });
        QObject::connect(&p, &DataPyramid::Recreated, [this, &p](int s) { entries.push_back({"Recreated", s, p.changeRegion}); });
        QObject::connect(&p, &DataPyramid::PaletteChanged,
            [this, &p](int s) { entries.push_back({"PaletteChanged", s, p.changeRegion}); });
        QObject::connect(&p, &DataPyramid::ProfileChanged,
            [this, &p](int s) { entries.push_back({"ProfileChanged", s, p.changeRegion}); });
    }
};

std::vector<IRect> pyramidRectsOf(const Nuvel::Detail::tRegion<int>& r) { return r.rects(); }

ChannelSet rgb() { return ChannelSet(3u, int(chRed), int(chGreen), int(chBlue)); }

} // namespace

class PyramidShape : public Testing::StorageTest {};

TEST_F(PyramidShape, LevelCounts)
{
    // Levels are added until both sides fit into 64. A width of 65 gives 65 and 33, so two levels;
    // 129 gives 129, 65 and 33, so three. 100000 needs eleven halvings to reach 49, which makes
    // twelve levels. An empty size has none.
    const struct {
        int w, h, levels;
    } cases[] = {{0, 0, 0}, {64, 64, 1}, {65, 1, 2}, {128, 128, 2}, {129, 1, 3}, {4096, 4096, 7}, {100000, 10, 12}};
    for (const auto& c : cases)
        EXPECT_EQ(CalcPyramidLevels(ISize(c.w, c.h)), c.levels) << c.w << "x" << c.h;
}

TEST_F(PyramidShape, LevelSizesHalveRoundingUp)
{
    DataPyramid p(rgb(), -1, ISize(1000, 600), DataPyramid::ProfilePtr());
    // Odd sides round up: 125x75 becomes 63x38, the first size that fits into 64 on both axes and
    // so the last level.
    const ISize want[] = {ISize(1000, 600), ISize(500, 300), ISize(250, 150), ISize(125, 75), ISize(63, 38)};
    ASSERT_EQ(p.levels.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p.levels[size_t(i)].size, want[i]) << i;
        // An empty rectangle touches no tile, so the channel and its size can be had without
        // deriving anything.
        EXPECT_EQ(p.levels[size_t(i)].channelReadOnly(IRect(), chGreen)->size(), want[i]);
        // The base level carries no masks because its data is the source and never derived. Any
        // other level has one word for each tile.
        EXPECT_EQ(p.levels[size_t(i)].validMasks.size(), i == 0 ? 0u : size_t(p.levels[size_t(i)].tilesAcross * p.levels[size_t(i)].tilesDown));
    }
    EXPECT_EQ(p.levels[0].channelSet(ChannelFilter(3)), rgb());
    EXPECT_EQ(p.levels[1].colorChannelType(), -1);
    EXPECT_FALSE(p.levels[1].hasChannel(chAlpha));
    // A size with a zero or negative side is replaced by 64x64, which gives a single level.
    for (ISize odd : {ISize(0, 100), ISize(-5, 5)}) {
        DataPyramid q(-2, odd);
        ASSERT_EQ(q.levels.size(), 1u);
        EXPECT_EQ(q.levels[0].size, ISize(64, 64));
        EXPECT_EQ(q.levels[0].channelType(chNone), -2);
    }
}

TEST_F(PyramidShape, LevelChoiceForScaleAndSize)
{
    DataPyramid p(rgb(), -1, ISize(1000, 600), DataPyramid::ProfilePtr());
    const struct {
        double zoom;
        int level;
        // The zoom still to be applied after the level is chosen. For 0.3, level 1 already halves,
        // so 0.6 is left; for 0.01 the coarsest level 4 reduces by 16 and 0.16 is left. At
        // 0.2500005 level 2 is still taken although the rest slightly exceeds 1.
        double rest;
    } scales[] = {{1.0, 0, 1.0}, {2.0, 0, 2.0}, {0.5, 1, 1.0}, {0.3, 1, 0.6}, {0.25, 2, 1.0},
        {0.2500005, 2, 1.000002}, {0.01, 4, 0.16}};
    for (const auto& c : scales) {
        // The call replaces its argument with the remaining zoom, so it needs a variable of its
        // own.
        double z = c.zoom;
        EXPECT_EQ(p.GetLevelForScale(z), c.level) << c.zoom;
        EXPECT_NEAR(z, c.rest, 1e-9) << c.zoom;
    }
    // The coarsest level whose longer side still reaches the size is taken. Level 3 is 125x75 and
    // serves 100 and 64, while level 4 with 63 just misses 64. For 10 the last level is used, and
    // for 2000, which no level reaches, level 0.
    const int sizes[][2] = {{100, 3}, {64, 3}, {10, 4}, {2000, 0}};
    for (const auto& s : sizes)
        EXPECT_EQ(p.GetLevelForSize(s[0]), s[1]) << s[0];
}

class PyramidDerivation : public Testing::StorageTest {};

TEST_F(PyramidDerivation, CoarserLevelsAreDerivedPerTileAndChannelWhenRead)
{
    DataPyramid p(rgb(), -1, ISize(1000, 600), DataPyramid::ProfilePtr());
    const auto pic = picture<unsigned char>(1000, 600);
    fillChannel(*p.channelWriteOnly(chRed), pic);
    PyramidLevel& l1 = p.levels[1];
    EXPECT_EQ(l1.validMasks[0], 0u);
    // The rectangle lies in tile 0, so that tile alone is derived, and for the requested channel
    // only.
    const DataChannel* red1 = l1.channelReadOnly(IRect(0, 0, 10, 10), chRed);
    // Tile 0 of level 1 holds red only; its neighbour was not touched.
    EXPECT_EQ(l1.validMasks[0], 1u << chRed);
    EXPECT_EQ(l1.validMasks[1], 0u);
    // The returned channel spans the whole level, so its rows are 500 samples long, while those of
    // the base picture are 1000.
    const auto half = readChannel<unsigned char>(*red1);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Pixel (x, y) of level 1 is the truncated average of the 2x2 base pixels that start
            // at (2x, 2y).
            const int a = pic[size_t(2 * y) * 1000 + 2 * x], b = pic[size_t(2 * y) * 1000 + 2 * x + 1];
            const int c = pic[size_t(2 * y + 1) * 1000 + 2 * x], d = pic[size_t(2 * y + 1) * 1000 + 2 * x + 1];
            ASSERT_EQ(half[size_t(y) * 500 + x], (a + b + c + d) >> 2) << x << "," << y;
        }
    // Sample 64 of the first row is the first one of tile 1, which nobody has read yet.
    EXPECT_EQ(half[64], 0) << "an underived tile keeps its blank samples";
    // Reading level 4 in full derives levels 1..3 where they feed it.
    p.levels[4].channelReadOnly(p.levels[4].rect(), chRed);
    EXPECT_EQ(p.levels[4].validMasks[0], 1u << chRed);
    // The derivation passes through level 2 for red only, so the green bit must stay clear there.
    EXPECT_EQ(p.levels[2].validMasks[0] & (1u << chGreen), 0u);
}

TEST_F(PyramidDerivation, BaseWritesInvalidateOnlyWhatWasDerived)
{
    DataPyramid p(rgb(), -1, ISize(1000, 600), DataPyramid::ProfilePtr());
    // The first write into a new base marks nothing in other levels.
    p.NotifyChanges();
    // The request for write access is what marks the area, even though no pixel is written here.
    // The rectangle is widened to the 64x64 tile that contains it.
    p.channelWriteOnly(IRect(10, 10, 20, 20), chRed);
    EXPECT_EQ(pyramidRectsOf(p.changeRegion), std::vector<IRect>{IRect(0, 0, 64, 64)});
    EXPECT_EQ(p.levels[1].validMasks[0], 0u);
    p.NotifyChanges();

    // Level 2 is made from level 1, so this one read leaves red derived in both levels. That gives
    // the write below something to invalidate.
    p.levels[2].channelReadOnly(p.levels[2].rect(), chRed);
    ASSERT_EQ(p.levels[1].validMasks[0], 1u << chRed);
    ASSERT_EQ(p.levels[2].validMasks[0], 1u << chRed);
    const unsigned char v = 200;
    // Tile 0 of the base feeds tile 0 of levels 1 and 2, so their red bits are cleared before the
    // new pixels are written.
    p.channelWriteOnly(IRect(10, 10, 20, 20), chRed)->fillRect(IRect(10, 10, 20, 20), &v);
    EXPECT_EQ(pyramidRectsOf(p.changeRegion), std::vector<IRect>{IRect(0, 0, 64, 64)});
    EXPECT_EQ(p.levels[1].validMasks[0], 0u);
    EXPECT_EQ(p.levels[2].validMasks[0], 0u);
    // Tile 1 of level 1 is made from base columns 128 to 255, which the write did not touch.
    EXPECT_EQ(p.levels[1].validMasks[1], 1u << chRed) << "other tiles stay derived";
    EXPECT_EQ(p.levels[3].validMasks[0], 0u);
    // Reading again shows the new data, reduced twice: 200 over 10x10 of
    // level 0 covers level 2's (3..4, 3..4) whole.
    const DataChannel* l2 = p.levels[2].channelReadOnly(IRect(0, 0, 10, 10), chRed);
    // Level 2 could not be rebuilt from an outdated level 1, so that tile was derived again on the
    // way.
    EXPECT_EQ(p.levels[1].validMasks[0], 1u << chRed);
    unsigned char out = 0;
    getData(*l2, IRect(3, 3, 4, 4), &out, 1);
    EXPECT_EQ(out, 200);
}

TEST_F(PyramidDerivation, FinerLevelsFollowAHigherBaseByNearest)
{
    DataPyramid p(ChannelSet(1u, int(chGray)), -1, ISize(256, 256), DataPyramid::ProfilePtr());
    // The base is now level 2 with 64x64 pixels, a single tile. The change region is still given
    // in level 0 coordinates and covers the full 256x256.
    p.SetBaseLevel(2, false);
    EXPECT_EQ(pyramidRectsOf(p.changeRegion), std::vector<IRect>{IRect(0, 0, 256, 256)});
    std::vector<unsigned char> base(64 * 64);
    // The values wrap at 256, yet horizontal neighbours differ by 7 and vertical ones by 192
    // modulo 256, so picking a neighbouring pixel would show.
    for (size_t i = 0; i < base.size(); ++i)
        base[i] = (unsigned char)(i * 7);
    setData(*p.channelWriteOnly(chGray), IRect(0, 0, 64, 64), base.data(), 64);
    const auto full = readChannel<unsigned char>(*p.levels[0].channelReadOnly(p.levels[0].rect(), chGray));
    // Both steps leave a remainder of 1 when divided by 4, so the samples visit all four offsets
    // within a 4x4 block on each axis. Pixel (13, 37) must equal base pixel (3, 9).
    for (int y = 0; y < 256; y += 37)
        for (int x = 0; x < 256; x += 13)
            ASSERT_EQ(full[size_t(y) * 256 + x], base[size_t(y / 4) * 64 + x / 4]) << x << "," << y;
    // A write of level 2 clears the touched words of levels 1 and 0.
    p.NotifyChanges();
    const unsigned char v = 9;
    // The base has one tile only, and at level 2 it stands for 256x256 pixels of level 0. The
    // small write therefore reports the whole image.
    p.channelWriteOnly(IRect(0, 0, 10, 10), chGray)->fillRect(IRect(0, 0, 10, 10), &v);
    EXPECT_EQ(pyramidRectsOf(p.changeRegion), std::vector<IRect>{IRect(0, 0, 256, 256)});
    EXPECT_EQ(p.levels[0].validMasks[0], 0u);
    EXPECT_EQ(p.levels[1].validMasks[0], 0u);
    // The new value has to come down from level 2, since the write cleared the masks of both finer
    // levels.
    const auto again = readChannel<unsigned char>(*p.levels[0].channelReadOnly(IRect(0, 0, 1, 1), chGray));
    EXPECT_EQ(again[0], 9);
}

TEST_F(PyramidDerivation, BaseOneReportsInLevelZeroCoordinates)
{
    DataPyramid p(ChannelSet(1u, int(chGray)), -1, ISize(512, 512), DataPyramid::ProfilePtr());
    p.SetBaseLevel(1, false);
    // Moving the base leaves a region over the whole image. It is sent off here so that the next
    // check sees the write alone.
    p.NotifyChanges();
    p.channelWriteOnly(IRect(0, 0, 10, 10), chGray);
    // One 64x64 tile of level 1 covers 128x128 pixels of level 0.
    EXPECT_EQ(pyramidRectsOf(p.changeRegion), std::vector<IRect>{IRect(0, 0, 128, 128)});
}

TEST_F(PyramidDerivation, KeepingDataWhenTheBaseMovesLeavesLevelZeroCurrent)
{
    DataPyramid p(ChannelSet(1u, int(chGray)), -1, ISize(512, 512), DataPyramid::ProfilePtr());
    fillChannel(*p.channelWriteOnly(chGray), picture<unsigned char>(512, 512));
    // With true the existing pixels survive. Level 0 is no longer the base and now needs masks,
    // and these must say that every tile is valid. Otherwise the next read would replace the full
    // picture with an enlargement of level 2.
    p.SetBaseLevel(2, true);
    const DataChannel* before = p.levels[0].channels[chGray].get();
    const std::vector<uint32_t> masks = p.levels[0].validMasks;
    for (uint32_t w : masks)
        EXPECT_EQ(w, 1u << chGray);
    p.levels[0].channelReadOnly(p.levels[0].rect(), chGray);
    // An unchanged pointer alone would not show that the samples survived, so the content is
    // compared as well.
    EXPECT_EQ(p.levels[0].channels[chGray].get(), before) << "nothing derived";
    EXPECT_EQ(readChannel<unsigned char>(*before), picture<unsigned char>(512, 512));
}

TEST_F(PyramidDerivation, UnsmoothedAndIndexedPyramidsPick)
{
    const std::vector<unsigned char> block{1, 2, 3, 4};
    // A width of 130 exceeds 64, so there is a level 1 to read even though the image is only two
    // rows high.
    DataPyramid smooth(ChannelSet(1u, int(chGray)), -1, ISize(130, 2), DataPyramid::ProfilePtr());
    DataPyramid sharp(ChannelSet(1u, int(chGray)), -1, ISize(130, 2), DataPyramid::ProfilePtr());
    sharp.setSmooth(0);
    DataPalette::shared_ptr_t pal(new DataPalette);
    DataPyramid indexed(pal, ISize(130, 2), DataPyramid::ProfilePtr());
    // With a new palette the pyramid does not smooth. An average of palette indices would be an
    // unrelated colour.
    EXPECT_EQ(indexed.isSmooth(), 0);
    const struct {
        DataPyramid* p;
        Channel c;
        unsigned char want;
    } cases[] = {{&smooth, chGray, 2}, {&sharp, chGray, 2}, {&indexed, chIndexed, 2}};
    for (const auto& c : cases) {
        setData(*c.p->channelWriteOnly(IRect(0, 0, 2, 2), c.c), IRect(0, 0, 2, 2), block.data(), 2);
        unsigned char out = 0;
        getData(*c.p->levels[1].channelReadOnly(IRect(0, 0, 1, 1), c.c), IRect(0, 0, 1, 1), &out, 1);
        EXPECT_EQ(out, c.want);
    }
    // 1, 2, 3, 4: the average truncates to 2, the pick keeps the top-right 2;
    // 1, 9, 9, 9 tells them apart.
    const std::vector<unsigned char> other{1, 9, 9, 9};
    for (DataPyramid* p : {&smooth, &sharp}) {
        setData(*p->channelWriteOnly(IRect(0, 0, 2, 2), chGray), IRect(0, 0, 2, 2), other.data(), 2);
        unsigned char out = 0;
        getData(*p->levels[1].channelReadOnly(IRect(0, 0, 1, 1), chGray), IRect(0, 0, 1, 1), &out, 1);
        // The average is (1 + 9 + 9 + 9) >> 2 = 7, while the pick takes the top-right 9.
        EXPECT_EQ(out, p == &smooth ? 7 : 9);
    }
}

TEST_F(PyramidDerivation, OutsideReadsDeriveNothingAndCopiesShareTiles)
{
    DataPyramid p(rgb(), -1, ISize(300, 200), DataPyramid::ProfilePtr());
    // A rectangle outside the level still returns the channel, but touches no tile. A channel that
    // the format lacks gives a null pointer, as the alpha request below shows.
    EXPECT_NE(p.levels[1].channelReadOnly(IRect(500, 500, 600, 600), chRed), nullptr);
    for (uint32_t w : p.levels[1].validMasks)
        EXPECT_EQ(w, 0u);
    EXPECT_EQ(p.levels[1].channelReadOnly(IRect(0, 0, 5, 5), chAlpha), nullptr);
    DataPyramid copy(p);
    EXPECT_NE(copy.levels[0].channels[chRed].get(), p.levels[0].channels[chRed].get());
    // The copy has channel objects of its own, but their tiles point to the same memory until one
    // side writes.
    EXPECT_EQ(copy.levels[0].channels[chRed]->pointer_by_number(0), p.levels[0].channels[chRed]->pointer_by_number(0));
    // Each level refers back to its pyramid. If the copied level kept the old owner, it would be
    // tied to the original and not to the copy.
    EXPECT_EQ(copy.levels[1].owner, &copy);
    // Writing the copy leaves the original alone.
    const unsigned char v = 50;
    copy.channelReadWrite(chRed)->fillRect(IRect(0, 0, 300, 200), &v);
    EXPECT_EQ(readChannel<unsigned char>(*p.levels[0].channels[chRed])[0], 0);
}

class PyramidSignals : public Testing::StorageTest {};

TEST_F(PyramidSignals, UpdatedCarriesTheRegionAndSerialsNeverZero)
{
    DataPyramid p(rgb(), -1, ISize(300, 200), DataPyramid::ProfilePtr());
    SignalLog log;
    log.watch(p);
    // The new pyramid still has its full area marked as changed, so this first call sends a signal
    // without any write.
    p.NotifyChanges();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(pyramidRectsOf(log.entries[0].region), std::vector<IRect>{IRect(0, 0, 300, 200)});
    EXPECT_TRUE(p.changeRegion.isEmpty());
    p.NotifyChanges(); // nothing changed: no signal, no serial drawn
    EXPECT_EQ(log.entries.size(), 1u);
    // The serial counter is shared by all pyramids, so its value depends on what ran before. The
    // test can only compare against the number just seen.
    const int before = log.entries[0].serial;
    p.channelWriteOnly(IRect(70, 0, 80, 10), chBlue);
    p.NotifyChanges();
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_EQ(log.entries[1].serial, before + 1);
    // Columns 70 to 80 lie in the second tile, which spans 64 to 128.
    EXPECT_EQ(pyramidRectsOf(log.entries[1].region), std::vector<IRect>{IRect(64, 0, 128, 64)});

    // The next serial is then 4294967295, which the slot receives as a negative int, hence the
    // cast below. The one after it would wrap to 0 and is moved on to 1.
    DataPyramid::setSerialCounter(4294967294u);
    p.NotifyProfileChanged();
    p.NotifyPaletteChanged();
    ASSERT_EQ(log.entries.size(), 4u);
    EXPECT_EQ(uint32_t(log.entries[2].serial), 4294967295u);
    EXPECT_EQ(log.entries[3].serial, 1);
}

TEST_F(PyramidSignals, SwapRecreatesBothWithOneSerial)
{
    DataPyramid a(rgb(), -1, ISize(300, 200), DataPyramid::ProfilePtr());
    DataPyramid b(-2, ISize(70, 70));
    SignalLog la, lb;
    la.watch(a);
    lb.watch(b);
    // Each pyramid reports the region of the content it has just received: a becomes 70x70 and b
    // 300x200. Both signals carry the same serial, as they describe one exchange.
    a.swap(b);
    ASSERT_EQ(la.entries.size(), 1u);
    ASSERT_EQ(lb.entries.size(), 1u);
    EXPECT_STREQ(la.entries[0].name, "Recreated");
    EXPECT_EQ(la.entries[0].serial, lb.entries[0].serial);
    EXPECT_EQ(pyramidRectsOf(la.entries[0].region), std::vector<IRect>{IRect(0, 0, 70, 70)});
    EXPECT_EQ(pyramidRectsOf(lb.entries[0].region), std::vector<IRect>{IRect(0, 0, 300, 200)});
    EXPECT_TRUE(a.changeRegion.isEmpty());
    EXPECT_TRUE(b.changeRegion.isEmpty());
    // The levels change places together with the content, so their owner pointers have to be set
    // anew on both sides.
    EXPECT_EQ(a.levels[0].owner, &a);
    EXPECT_EQ(b.levels[1].owner, &b);
    EXPECT_EQ(a.levels[0].channelType(chAlpha), -2);
}

TEST_F(PyramidSignals, ProfilePaletteAndResize)
{
    DataPalette::shared_ptr_t pal(new DataPalette);
    // The palette is shared between its holders, so a private copy is ensured before it is
    // written.
    pal.exclusiveData();
    pal.data()->count = 2;
    pal.data()->colors[1] = 0xff00ff;
    DataPyramid p(pal, ISize(100, 100), DataPyramid::ProfilePtr());
    SignalLog log;
    log.watch(p);
    // This is another object with equal content. Palettes are compared by value, so the pyramid
    // sends nothing and keeps the pointer it had.
    DataPalette::shared_ptr_t same(new DataPalette(*pal.get()));
    p.setPalette(same);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(p.palette().get(), pal.get());
    same.exclusiveData();
    // Now the content differs, which is enough for a signal. The flag also decides whether the
    // pyramid smooths, as isSmooth() shows below.
    same.data()->flag = 1;
    p.setPalette(same);
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_STREQ(log.entries[0].name, "PaletteChanged");
    EXPECT_EQ(p.isSmooth(), 1);

    CMM::cProfile::ptr_t prof(new CMM::cProfile);
    p.setProfile(prof);
    // Setting the same profile a second time must not signal, so the log grows by one entry for
    // the two calls.
    p.setProfile(prof);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_STREQ(log.entries[1].name, "ProfileChanged");

    // An unchanged size is left alone. The real change below rebuilds the levels but keeps the
    // channel and the profile.
    p.resize(ISize(100, 100), false);
    EXPECT_EQ(log.entries.size(), 2u);
    p.resize(ISize(200, 50), false);
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_STREQ(log.entries[2].name, "Recreated");
    EXPECT_EQ(p.levels[0].size, ISize(200, 50));
    EXPECT_TRUE(p.levels[0].hasChannel(chIndexed));
    EXPECT_EQ(p.profile().get(), prof.get());
}

TEST_F(PyramidSignals, CompatibilityWithProfiles)
{
    CMM::cProfile::ptr_t rgbProfile(new CMM::cProfile);
    CMM::cProfile::ptr_t gray(new CMM::cProfile);
    gray->SetColorSpace(CMM::icSigGrayData);
    // An empty pyramid accepts even the gray profile, and a missing profile suits the colour one.
    // An indexed pyramid counts as colour here, while one with alpha alone does not match an RGB
    // profile.
    DataPyramid empty;
    DataPyramid colour(rgb(), -1, ISize(10, 10), DataPyramid::ProfilePtr());
    DataPyramid alpha(-1, ISize(10, 10));
    DataPalette::shared_ptr_t pal(new DataPalette);
    DataPyramid indexed(pal, ISize(10, 10), DataPyramid::ProfilePtr());
    EXPECT_TRUE(isCompatible(empty, gray));
    EXPECT_TRUE(isCompatible(colour, DataPyramid::ProfilePtr()));
    EXPECT_TRUE(isCompatible(colour, rgbProfile));
    EXPECT_FALSE(isCompatible(colour, gray));
    EXPECT_TRUE(isCompatible(indexed, rgbProfile));
    EXPECT_FALSE(isCompatible(alpha, rgbProfile));
}

using PyramidFormatDeathTest = Testing::StorageTest;

// GoogleTest runs suites whose names end in DeathTest before the others. Each statement runs in a
// child process, which must end with an error output that matches the given text.
TEST_F(PyramidFormatDeathTest, FormatsThatCannotBeHeldEndTheProgram)
{
    const CorvantaTest::DeathTestChildren children; // what the children leave goes with it
    DataPalette::shared_ptr_t pal(new DataPalette);
    // A palette goes with an indexed channel, so a format with gray and a palette is refused when
    // the pyramid is initialised.
    EXPECT_DEATH(
        {
            PixelFormat f;
            f.addChannel(chGray, -1);
            DataPyramid p;
            p.Init(ISize(10, 10), f, pal, DataPyramid::ProfilePtr(), false);
        },
        "Unsupported ChannelId: 1 with palette");
    // The colour channels must share one type. Red sets it to -1, so green with -2 is refused.
    EXPECT_DEATH(
        {
            PixelFormat f;
            f.addChannel(chRed, -1);
            f.addChannel(chGreen, -2);
            DataPyramid p(f, ISize(10, 10), DataPyramid::ProfilePtr());
        },
        "Expected ChannelType: -1");
}
