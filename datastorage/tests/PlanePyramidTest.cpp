// Pyramids of pixel planes with dirty records per level: level count and
// sizes, tile alignment and scaling of invalidated areas, packing of
// crowded regions, construction from other images and owner pointers.

#include "datastorage/DataPyramid.h"
#include "datastorage/PyramidPP.h"
#include "datastorage/PyramidScaledPP.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

using Area = Nuvel::Detail::tRegion<int>;

ChannelSet planePyramidRgb() { return ChannelSet(3u, int(chRed), int(chGreen), int(chBlue)); }
ChannelSet rgba() { return ChannelSet(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha)); }
ChannelSet only(Channel c) { return ChannelSet(1u, int(c)); }

PyramidPP rgbPyramid(int w, int h, int minSize = -1)
{
    return PyramidPP(rgba(), -1, ISize(w, h), PyramidPP::ProfilePtr(), minSize);
}

std::vector<IRect> planePyramidRectsOf(const Area& r) { return r.rects(); }

} // namespace

class PlanePyramid : public Testing::StorageTest {};

TEST_F(PlanePyramid, LevelCountsFollowSizeAndMinimumSize)
{
    const struct {
        int w, h, minSize;
        std::vector<ISize> sizes;
    } cases[] = {
        {4096, 3072, 256, {{4096, 3072}, {2048, 1536}, {1024, 768}, {512, 384}, {256, 192}}},
        {4096, 3072, 64, {{4096, 3072}, {2048, 1536}, {1024, 768}, {512, 384}, {256, 192}, {128, 96}, {64, 48}}},
        {4096, 3072, -1, {{4096, 3072}, {2048, 1536}, {1024, 768}, {512, 384}, {256, 192}, {128, 96}, {64, 48}}},
        {1000, 800, -1, {{1000, 800}, {500, 400}, {250, 200}, {125, 100}, {63, 50}}},
        {1000, 800, 5000, {{1000, 800}}},
        {0, 0, -1, {{64, 64}}},
    };
    for (const auto& c : cases) {
        PyramidPP p = rgbPyramid(c.w, c.h, c.minSize);
        EXPECT_EQ(p.minSize, c.minSize);
        ASSERT_EQ(p.levels.size(), c.sizes.size()) << c.w << "x" << c.h << " min " << c.minSize;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            const PyramidLevelPP& l = p.levels[i];
            EXPECT_EQ(l.plane.size(), c.sizes[i]) << i;
            EXPECT_EQ(l.owner, &p);
            EXPECT_EQ(l.level, int(i));
            EXPECT_EQ(l.plane.channelSet(cfAll), rgba());
            // A new level is dirty over its whole area for every channel.
            EXPECT_EQ(l.dirty.channels(), rgba());
            EXPECT_EQ(planePyramidRectsOf(l.dirty[chRed]), std::vector<IRect>{l.rect()});
            EXPECT_EQ(planePyramidRectsOf(l.dirty[chAlpha]), std::vector<IRect>{l.rect()});
            for (int g : l.packGrid)
                EXPECT_EQ(g, 64);
        }
    }
}

TEST_F(PlanePyramid, LevelChoiceForScaleAndSize)
{
    PyramidPP p = rgbPyramid(1000, 800); // 5 levels
    const struct {
        int size, level;
    } sizes[] = {{200, 2}, {2000, 0}, {10, 4}, {64, 3}};
    for (const auto& c : sizes)
        EXPECT_EQ(p.GetLevelForSize(c.size), c.level) << c.size;

    PyramidPP four = rgbPyramid(512, 512); // 4 levels
    ASSERT_EQ(four.levels.size(), 4u);
    const struct {
        double zoom;
        int level;
        double rest;
    } scales[] = {{0.3, 1, 0.6}, {0.25, 2, 1.0}, {0.2500005, 2, 1.000002}, {1.5, 0, 1.5}, {0.01, 3, 0.08}};
    for (const auto& c : scales) {
        double z = c.zoom;
        EXPECT_EQ(four.GetLevelForScale(z), c.level) << c.zoom;
        EXPECT_NEAR(z, c.rest, 1e-9) << c.zoom;
    }
    PyramidPP empty;
    EXPECT_EQ(empty.GetLevelForSize(10), 0);
    EXPECT_EQ(empty.profile().get(), nullptr);
    EXPECT_EQ(empty.pixelFormat(cfAll).count(), 0);
}

TEST_F(PlanePyramid, InvalidatedAreasAreTileAlignedAndScaledPerLevel)
{
    const struct {
        IRect r;
        IRect level0, level1, level4;
    } cases[] = {
        {IRect(10, 10, 20, 20), IRect(0, 0, 64, 64), IRect(0, 0, 32, 32), IRect(0, 0, 4, 4)},
        {IRect(990, 790, 1000, 800), IRect(960, 768, 1000, 800), IRect(480, 384, 500, 400), IRect(60, 48, 63, 50)},
        {IRect(-30, -30, 1, 1), IRect(0, 0, 64, 64), IRect(0, 0, 32, 32), IRect(0, 0, 4, 4)},
    };
    for (const auto& c : cases) {
        PyramidPP p = rgbPyramid(1000, 800);
        p.ClearDirty();
        p.InvalidateData(c.r, planePyramidRgb());
        EXPECT_EQ(planePyramidRectsOf(p.levels[0].dirty[chGreen]), std::vector<IRect>{c.level0});
        EXPECT_EQ(planePyramidRectsOf(p.levels[1].dirty[chGreen]), std::vector<IRect>{c.level1});
        EXPECT_EQ(planePyramidRectsOf(p.levels[4].dirty[chGreen]), std::vector<IRect>{c.level4});
        EXPECT_EQ(p.levels[2].dirty.channels(), planePyramidRgb());
        EXPECT_TRUE(p.levels[3].dirty[chAlpha].isEmpty()) << "alpha was not named";

        // The region form marks the same.
        PyramidPP q = rgbPyramid(1000, 800);
        q.ClearDirty();
        q.InvalidateData(Area(c.r), planePyramidRgb());
        for (size_t i = 0; i < q.levels.size(); ++i)
            EXPECT_EQ(planePyramidRectsOf(q.levels[i].dirty[chRed]), planePyramidRectsOf(p.levels[i].dirty[chRed])) << i;
    }
}

TEST_F(PlanePyramid, EmptyOutsideOrRepeatedInvalidationsChangeNothing)
{
    PyramidPP p = rgbPyramid(1000, 800);
    p.ClearDirty();
    p.levels[2].packGrid[4] = 256;
    p.InvalidateData(IRect(2000, 0, 2100, 50), planePyramidRgb());
    p.InvalidateData(IRect(10, 10, 10, 50), planePyramidRgb());
    p.InvalidateData(IRect(0, 0, 50, 50), ChannelSet());
    p.InvalidateData(Area(), planePyramidRgb());
    p.InvalidateData(ChannelSet());
    p.InvalidateData(ChannelsDirty());
    for (const PyramidLevelPP& l : p.levels)
        EXPECT_TRUE(l.dirty.isEmpty() && l.dirty.TotalDirty().isEmpty()) << l.level;
    EXPECT_EQ(p.levels[2].packGrid[4], 256) << "no packing ran";

    // A new area packs the changed levels (relaxing the grid); the same area
    // again changes nothing and packs nothing.
    p.InvalidateData(IRect(0, 0, 10, 10), planePyramidRgb());
    EXPECT_EQ(p.levels[2].packGrid[4], 128);
    p.InvalidateData(IRect(5, 5, 20, 20), planePyramidRgb());
    EXPECT_EQ(p.levels[2].packGrid[4], 128);
}

TEST_F(PlanePyramid, CrowdedRegionsArePackedOntoACoarserGrid)
{
    // Level 0 of a wide pyramid: 100 separate tiles, 128 pixels apart.
    PyramidPP p = rgbPyramid(12800, 64);
    p.ClearDirty();
    Area spots;
    for (int k = 0; k < 99; ++k)
        spots.Include(IRect(128 * k, 0, 128 * k + 1, 1));
    p.InvalidateData(spots, planePyramidRgb());
    EXPECT_EQ(p.levels[0].dirty[chRed].count(), 99) << "99 rectangles are not packed";
    EXPECT_EQ(p.levels[0].packGrid[4], 64);

    p.InvalidateData(IRect(128 * 99, 0, 128 * 99 + 1, 1), planePyramidRgb());
    const Area& packed = p.levels[0].dirty[chRed];
    EXPECT_EQ(p.levels[0].packGrid[4], 128);
    EXPECT_LT(packed.count(), 100);
    // Realigned to 128 within the former bounding box: the gaps are filled.
    EXPECT_EQ(packed.BoundsBox(), IRect(0, 0, 128 * 99 + 64, 64));
    EXPECT_EQ(packed.area(), int64_t(128 * 99 + 64) * 64);
    EXPECT_EQ(p.levels[0].packGrid[0], 64) << "the alpha grid is its own";

    // A level with a coarse grid and few rectangles relaxes by halves.
    PyramidLevelPP& l = p.levels[1];
    l.packGrid[4] = 256;
    l.PackDirty();
    EXPECT_EQ(l.packGrid[4], 128);
    l.PackDirty();
    EXPECT_EQ(l.packGrid[4], 64);
    l.PackDirty();
    EXPECT_EQ(l.packGrid[4], 64);
}

TEST_F(PlanePyramid, WholeChannelsAndDirtyRecordsPropagatePerGroup)
{
    PyramidPP p = rgbPyramid(1000, 800);
    p.ClearDirty();
    for (PyramidLevelPP& l : p.levels)
        for (int& g : l.packGrid)
            g = 512;
    p.InvalidateData(only(chAlpha));
    for (const PyramidLevelPP& l : p.levels) {
        EXPECT_EQ(l.dirty.channels(), only(chAlpha));
        EXPECT_EQ(planePyramidRectsOf(l.dirty[chAlpha]), std::vector<IRect>{l.rect()});
        EXPECT_EQ(l.packGrid[0], 64) << "alpha grid reset";
        EXPECT_EQ(l.packGrid[4], 512) << "colour grid kept";
    }
    p.ClearDirty();
    EXPECT_EQ(p.levels[1].packGrid[4], 512) << "ClearDirty keeps grids";

    // A dirty record: colour and alpha areas each reach the coarser levels in
    // their own group.
    ChannelsDirty d;
    d.Include(planePyramidRgb(), IRect(10, 10, 20, 20));
    d.Include(chAlpha, IRect(500, 300, 510, 310));
    p.InvalidateData(d);
    EXPECT_EQ(planePyramidRectsOf(p.levels[0].dirty[chBlue]), std::vector<IRect>{IRect(0, 0, 64, 64)});
    EXPECT_EQ(planePyramidRectsOf(p.levels[0].dirty[chAlpha]), std::vector<IRect>{IRect(448, 256, 512, 320)});
    EXPECT_EQ(planePyramidRectsOf(p.levels[2].dirty[chRed]), std::vector<IRect>{IRect(0, 0, 16, 16)});
    EXPECT_EQ(planePyramidRectsOf(p.levels[2].dirty[chAlpha]), std::vector<IRect>{IRect(112, 64, 128, 80)});
    EXPECT_EQ(p.levels[3].dirty.channels(), rgba());

    // Another pyramid's records are added level by level, as they are.
    PyramidPP q = rgbPyramid(1000, 800);
    q.ClearDirty();
    q.levels[1].dirty.Include(chMask, IRect(1, 2, 3, 4));
    p.InvalidateData(q);
    EXPECT_EQ(planePyramidRectsOf(p.levels[1].dirty[chMask]), std::vector<IRect>{IRect(1, 2, 3, 4)});
    EXPECT_TRUE(p.levels[1].dirty.channels().has(chMask));
    EXPECT_TRUE(p.levels[0].dirty[chMask].isEmpty());
}

TEST_F(PlanePyramid, ProfileAndPaletteChangesMarkEverything)
{
    PyramidPP p = rgbPyramid(300, 200);
    p.ClearDirty();
    p.levels[1].packGrid[4] = 256;
    PyramidPP::ProfilePtr profile(new CMM::cProfile);
    p.setProfile(profile);
    for (const PyramidLevelPP& l : p.levels) {
        EXPECT_EQ(l.plane.profile().get(), profile.get());
        EXPECT_EQ(l.dirty.channels(), rgba());
        EXPECT_EQ(planePyramidRectsOf(l.dirty[chRed]), std::vector<IRect>{l.rect()});
    }
    EXPECT_EQ(p.levels[1].packGrid[4], 64);
    // The same profile again still marks the whole pyramid.
    p.ClearDirty();
    p.setProfile(profile);
    EXPECT_EQ(planePyramidRectsOf(p.levels[2].dirty[chAlpha]), std::vector<IRect>{p.levels[2].rect()});
    EXPECT_EQ(p.profile().get(), profile.get());
}

TEST_F(PlanePyramid, BuiltFromAPlaneSharesItAtLevelZero)
{
    PixelPlane plane(planePyramidRgb(), -1, ISize(300, 200), PixelPlane::ProfilePtr(new CMM::cProfile));
    plane.addChannel(Channel(17), -1); // a user channel: carried, never tracked
    PyramidPP p(plane, 200);
    ASSERT_EQ(p.levels.size(), 2u); // 300x200, 150x100; 75x50 and 38x25 are dropped
    EXPECT_EQ(p.minSize, 200);
    for (Channel c : plane.channelSet(cfAll))
        EXPECT_EQ(p.levels[0].plane.channelReadOnly(c), plane.channelReadOnly(c)) << c;
    EXPECT_EQ(p.levels[1].plane.size(), ISize(150, 100));
    EXPECT_TRUE(p.levels[1].plane.hasChannel(Channel(17)));
    EXPECT_EQ(p.levels[1].plane.profile().get(), plane.profile().get());
    for (const PyramidLevelPP& l : p.levels) {
        EXPECT_EQ(l.dirty.channels(), planePyramidRgb());
        EXPECT_EQ(planePyramidRectsOf(l.dirty[chRed]), std::vector<IRect>{l.rect()});
    }

    // Assignment builds with minimum size -1: every level is kept.
    p = plane;
    EXPECT_EQ(p.minSize, -1);
    EXPECT_EQ(p.levels.size(), 4u);
    for (const PyramidLevelPP& l : p.levels)
        EXPECT_EQ(l.owner, &p);
}

TEST_F(PlanePyramid, IndexedImagesStayIndexedOnEveryLevel)
{
    PixelPlane::PalettePtr palette(new DataPalette);
    palette.data()->count = 2;
    palette.data()->colors[1] = 0xffff0000u;
    PixelPlane plane(palette, ISize(200, 130), PixelPlane::ProfilePtr());
    PyramidPP p(plane, -1);
    ASSERT_EQ(p.levels.size(), 3u);
    for (const PyramidLevelPP& l : p.levels) {
        EXPECT_TRUE(l.plane.hasChannel(chIndexed));
        EXPECT_EQ(l.plane.palette().get(), palette.get()) << l.level;
    }
}

TEST_F(PlanePyramid, BuiltFromOtherPyramids)
{
    DataPyramid data(planePyramidRgb(), -1, ISize(200, 150), DataPyramid::ProfilePtr(new CMM::cProfile));
    fillChannel(*data.channelWriteOnly(chRed), picture<unsigned char>(200, 150));
    PyramidPP fromData(data, -1);
    ASSERT_EQ(fromData.levels.size(), data.levels.size());
    for (Channel c : planePyramidRgb())
        EXPECT_EQ(fromData.levels[0].plane.channelReadOnly(c), data.levels[0].channels[c].get()) << c;
    EXPECT_EQ(fromData.profile().get(), data.profile().get());
    EXPECT_EQ(fromData.levels[1].plane.channelSet(cfAll), planePyramidRgb());

    PixelPlane plane(planePyramidRgb(), -2, ISize(300, 300), PixelPlane::ProfilePtr());
    PyramidScaledPP scaled(plane, 128);
    scaled.InvalidateData(IRect(0, 0, 10, 10), planePyramidRgb(), false);
    ASSERT_FALSE(scaled.levels[0].dirty.isEmpty());
    // A negative minimum size takes the scaled pyramid's; building consumes
    // the scaled pyramid's level-0 record.
    PyramidPP fromScaled(scaled, -1);
    EXPECT_EQ(fromScaled.minSize, 128);
    EXPECT_EQ(fromScaled.levels.size(), scaled.levels.size());
    EXPECT_TRUE(scaled.levels[0].dirty.isEmpty());
    EXPECT_EQ(fromScaled.levels[0].plane.channelReadOnly(chBlue), plane.channelReadOnly(chBlue));
    EXPECT_EQ(fromScaled.levels[1].plane.channelType(chNone), -2);

    DataPyramid none;
    PyramidPP empty(none, -1);
    EXPECT_TRUE(empty.levels.empty());
}

TEST_F(PlanePyramid, CopiesAndSwapsRepointTheirLevels)
{
    PyramidPP a = rgbPyramid(300, 200);
    a.ClearDirty();
    a.InvalidateData(IRect(0, 0, 1, 1), planePyramidRgb());
    PyramidPP b(a);
    for (const PyramidLevelPP& l : b.levels)
        EXPECT_EQ(l.owner, &b);
    EXPECT_EQ(b.levels[0].plane.channelReadOnly(chRed), a.levels[0].plane.channelReadOnly(chRed));
    EXPECT_EQ(planePyramidRectsOf(b.levels[1].dirty[chRed]), planePyramidRectsOf(a.levels[1].dirty[chRed]));
    // The copy's record is its own.
    b.ClearDirty();
    EXPECT_FALSE(a.levels[1].dirty.isEmpty());

    PyramidPP c = rgbPyramid(100, 100);
    c.swap(a);
    for (const PyramidLevelPP& l : a.levels)
        EXPECT_EQ(l.owner, &a);
    for (const PyramidLevelPP& l : c.levels)
        EXPECT_EQ(l.owner, &c);
    EXPECT_EQ(c.levels[0].plane.size(), ISize(300, 200));
    a = c;
    EXPECT_EQ(a.levels[0].owner, &a);
    a.SetEmpty();
    EXPECT_TRUE(a.levels.empty());
    EXPECT_EQ(a.minSize, -1);
}

TEST_F(PlanePyramid, DirtyRecordGrowthPacksEveryCoarserLevel)
{
    // The rectangle and region forms pack only the levels whose record
    // grew; a dirty record packs every coarser level once anything grew.
    PyramidPP p = rgbPyramid(1000, 800);
    p.ClearDirty();
    p.InvalidateData(IRect(0, 0, 1, 1), planePyramidRgb());
    // Level 4 already records its whole area: new areas do not grow it.
    p.levels[4].dirty.Include(planePyramidRgb(), p.levels[4].rect());
    for (PyramidLevelPP& l : p.levels)
        l.packGrid[4] = 256;
    p.InvalidateData(IRect(64, 0, 65, 1), planePyramidRgb());
    EXPECT_EQ(p.levels[1].packGrid[4], 128);
    EXPECT_EQ(p.levels[4].packGrid[4], 256) << "unchanged level not packed";

    for (PyramidLevelPP& l : p.levels)
        l.packGrid[4] = 256;
    ChannelsDirty d;
    d.Include(planePyramidRgb(), IRect(128, 0, 129, 1));
    p.InvalidateData(d);
    EXPECT_EQ(planePyramidRectsOf(p.levels[1].dirty[chRed]), std::vector<IRect>{IRect(0, 0, 96, 32)});
    for (size_t i = 1; i < p.levels.size(); ++i)
        EXPECT_EQ(p.levels[i].packGrid[4], 128) << i;
}
