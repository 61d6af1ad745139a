// Pyramids of pixel planes that derive their coarser levels when read:
// cell-by-cell validation through the levels, the dirty records it clears,
// invalidation with and without the base record, and the reduction chosen.

#include "datastorage/DataPyramid.h"
#include "datastorage/PyramidPP.h"
#include "datastorage/PyramidScaledPP.h"
#include "datastorage/ScaleData.h"

#include "ResampleTestSupport.h"
#include "StorageFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel;
using namespace Nuvel::DataStorage;
using namespace ResampleTest;

namespace {

using Area = Nuvel::Detail::tRegion<int>;

// The first argument is the number of channels that follow and has to agree with the list.
ChannelSet scaledRgb() { return ChannelSet(3u, int(chRed), int(chGreen), int(chBlue)); }
ChannelSet scaledRgba() { return ChannelSet(4u, int(chRed), int(chGreen), int(chBlue), int(chAlpha)); }

std::vector<IRect> scaledRectsOf(const Area& r) { return r.rects(); }

// Each channel is painted with its own seed, so a level that mixed up two channels would not match
// its reference.
PixelPlane scaledPaintedPlane(const ChannelSet& set, int w, int h)
{
    PixelPlane p(set, -1, ISize(w, h), PixelPlane::ProfilePtr());
    unsigned seed = 7;
    for (Channel c : set)
        fillChannel(*p.channelWriteOnly(c), picture<unsigned char>(w, h, seed++));
    return p;
}

// Reads what the plane holds at the moment. It does not validate, so a test can see stale samples
// of a coarser level.
unsigned char scaledAt(const PixelPlane& p, Channel c, int x, int y)
{
    unsigned char v = 0;
    getData(*p.channelReadOnly(c), IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

// Changes samples without touching any dirty record. The pyramid learns of the change through
// InvalidateData, which a test must call itself or leave out on purpose.
void put(PixelPlane& p, Channel c, const IRect& r, unsigned char v) { p.channelReadWrite(c)->fillRect(r, &v); }

// The whole-channel reduction of a channel, as the reference for the
// cell-by-cell derivation.
std::vector<unsigned char> reduced(const DataChannel& from, ScalingMethod method)
{
    // Sizes are halved rounding up and stay at least 1: 129 gives 65 and 1 gives 1. The odd last
    // column or row thus keeps a sample of its own.
    const ISize half(std::max(1, (from.width() + 1) / 2), std::max(1, (from.height() + 1) / 2));
    DataChannel to(half, from.type());
    EXPECT_TRUE(scaleData(method, &to, &from, to.rect(), from.rect()));
    return readChannel<unsigned char>(to);
}

} // namespace

class ScaledPlanePyramid : public Testing::StorageTest {};

TEST_F(ScaledPlanePyramid, ValidationComputesThroughTheLevelsAndClearsTheRecords)
{
    PixelPlane plane = scaledPaintedPlane(scaledRgb(), 256, 256);
    PyramidScaledPP p(plane, -1);
    ASSERT_EQ(p.levels.size(), 3u);
    // The given plane is complete, so level 0 starts without a record, while the derived levels
    // start dirty over their whole area.
    EXPECT_TRUE(p.levels[0].dirty.isEmpty());
    EXPECT_EQ(scaledRectsOf(p.levels[1].dirty[chRed]), std::vector<IRect>{IRect(0, 0, 128, 128)});

    // Only the coarsest level is asked for. It needs level 1, which must therefore be computed on
    // the way, and the returned plane is the level's own and not a copy.
    const PixelPlane& top = p.levels[2].ValidateData(IRect(0, 0, 64, 64), scaledRgb());
    EXPECT_EQ(&top, &p.levels[2].plane);
    // Both the region and the set of recorded channels have to be empty; a channel left behind
    // with an empty region would still be listed.
    for (const PyramidLevelScaledPP& l : p.levels)
        EXPECT_TRUE(l.dirty[chRed].isEmpty() && l.dirty.channels().isEmpty()) << l.level;
    for (Channel c : scaledRgb()) {
        const std::vector<unsigned char> one = reduced(*plane.channelReadOnly(c), HalfAverage);
        EXPECT_EQ(readChannel<unsigned char>(*p.levels[1].plane.channelReadOnly(c)), one) << c;
        // Level 2 is the reduction of the rounded level 1, not of the base directly. Its reference
        // is built from the expected level 1, so it does not depend on what the pyramid computed.
        DataChannel level1(ISize(128, 128), -1);
        fillChannel(level1, one);
        EXPECT_EQ(readChannel<unsigned char>(*top.channelReadOnly(c)), reduced(level1, HalfAverage)) << c;
    }
    // Level 0 was read, never written: it still shares the plane's channels.
    EXPECT_EQ(p.levels[0].plane.channelReadOnly(chGreen), plane.channelReadOnly(chGreen));

    // A change of (0, 0, 10, 10) is recorded tile-aligned and scaled.
    PixelPlane& base = p.levels[0].plane;
    put(base, chRed, IRect(0, 0, 10, 10), 250);
    put(base, chRed, IRect(200, 200, 256, 256), 3); // not invalidated
    p.InvalidateData(IRect(0, 0, 10, 10), scaledRgb(), false);
    EXPECT_EQ(scaledRectsOf(p.levels[0].dirty[chRed]), std::vector<IRect>{IRect(0, 0, 64, 64)});
    // The 10 x 10 change grows to the 64 x 64 tile of level 0, and that rectangle is then halved
    // per level: 32, then 16.
    EXPECT_EQ(scaledRectsOf(p.levels[1].dirty[chRed]), std::vector<IRect>{IRect(0, 0, 32, 32)});
    EXPECT_EQ(scaledRectsOf(p.levels[2].dirty[chRed]), std::vector<IRect>{IRect(0, 0, 16, 16)});
    // Writing through channelReadWrite separates a shared channel, so the pyramid can be edited
    // without altering the plane it was built from.
    EXPECT_NE(plane.channelReadOnly(chRed), base.channelReadOnly(chRed)) << "the source plane kept its data";

    // Reading (0, 0, 16, 16) of level 2 recomputes its one cell from all four
    // cells of level 1, dirty or not: the unrecorded change shows too.
    p.levels[2].ValidateData(IRect(0, 0, 16, 16), scaledRgb());
    EXPECT_EQ(scaledAt(p.levels[1].plane, chRed, 2, 2), 250);
    EXPECT_EQ(scaledAt(p.levels[1].plane, chRed, 120, 120), 3);
    EXPECT_EQ(scaledAt(p.levels[2].plane, chRed, 1, 1), 250);
    EXPECT_EQ(scaledAt(p.levels[2].plane, chRed, 60, 60), 3);
    for (const PyramidLevelScaledPP& l : p.levels)
        EXPECT_TRUE(l.dirty.channels().isEmpty()) << l.level;
}

TEST_F(ScaledPlanePyramid, WholeLevelsMatchTheWholeChannelReduction)
{
    // Odd sizes: cells scaledAt the right and bottom edges hold half blocks.
    const ISize sizes[] = {ISize(300, 170), ISize(129, 65), ISize(64, 200)};
    for (const ISize& size : sizes) {
        PixelPlane plane = scaledPaintedPlane(scaledRgba(), size.width, size.height);
        PyramidScaledPP p(plane, -1);
        std::vector<unsigned char> expected = readChannel<unsigned char>(*plane.channelReadOnly(chAlpha));
        // Each level is checked against the reduction of a copy of the level before it, which has
        // passed its own check by then. An error is so reported at the level where it arises.
        DataChannel::ptr_t previous(new DataChannel(*plane.channelReadOnly(chAlpha)));
        for (size_t i = 1; i < p.levels.size(); ++i) {
            const PixelPlane& l = p.levels[i].ValidateData(p.levels[i].rect(), scaledRgba());
            expected = reduced(*previous, HalfAverage);
            EXPECT_EQ(readChannel<unsigned char>(*l.channelReadOnly(chAlpha)), expected)
                << size.width << "x" << size.height << " level " << i;
            previous = DataChannel::ptr_t(new DataChannel(*l.channelReadOnly(chAlpha)));
        }
    }
}

TEST_F(ScaledPlanePyramid, RequestsThatMeetNoRecordComputeNothing)
{
    PixelPlane plane = scaledPaintedPlane(scaledRgb(), 256, 256);
    PyramidScaledPP p(plane, -1);
    p.levels[1].ValidateData(p.levels[1].rect(), scaledRgb());
    const unsigned char before = scaledAt(p.levels[1].plane, chGreen, 70, 70);
    const unsigned char redBefore = scaledAt(p.levels[1].plane, chRed, 5, 5);
    // The last check compares red with this old value; if it were 99 already, a recomputed sample
    // could not be told from a stale one.
    ASSERT_NE(redBefore, 99);
    put(p.levels[0].plane, chGreen, IRect(0, 0, 256, 256), 99);
    put(p.levels[0].plane, chRed, IRect(0, 0, 256, 256), 99);

    // The record is empty where asked: nothing computed, nothing removed.
    p.InvalidateData(IRect(0, 0, 1, 1), scaledRgb(), false);
    // The invalidated corner is (0, 0, 32, 32) on this level, and the request begins at 64, so it
    // misses the record. Green therefore stays stale despite the 99 beneath it, and the record
    // survives the request for clearing.
    p.levels[1].ValidateData(IRect(64, 64, 128, 128), chGreen, true);
    EXPECT_EQ(scaledAt(p.levels[1].plane, chGreen, 70, 70), before);
    EXPECT_EQ(scaledRectsOf(p.levels[1].dirty[chGreen]), std::vector<IRect>{IRect(0, 0, 32, 32)});

    // Level 0 computes nothing; with clearing it only shrinks its record.
    p.levels[0].ValidateData(IRect(0, 0, 64, 64), chGreen, false);
    EXPECT_EQ(scaledRectsOf(p.levels[0].dirty[chGreen]), std::vector<IRect>{IRect(0, 0, 64, 64)});
    p.levels[0].ValidateData(IRect(0, 0, 64, 64), chGreen, true);
    EXPECT_TRUE(p.levels[0].dirty.isEmpty());
    EXPECT_EQ(scaledAt(p.levels[0].plane, chGreen, 3, 3), 99);

    // Validating only some colour channels clears the shared colour record.
    p.levels[1].ValidateData(IRect(0, 0, 32, 32), ChannelSet(1u, int(chGreen)));
    EXPECT_TRUE(p.levels[1].dirty[chRed].isEmpty());
    EXPECT_EQ(scaledAt(p.levels[1].plane, chGreen, 5, 5), 99);
    EXPECT_EQ(scaledAt(p.levels[1].plane, chRed, 5, 5), redBefore);
}

TEST_F(ScaledPlanePyramid, DirtyRecordsValidateEachChannelOverItsOwnRegion)
{
    PixelPlane plane = scaledPaintedPlane(scaledRgba(), 256, 128);
    PyramidScaledPP p(plane, -1);
    // Validation works on const levels: reading through a const reference may still compute
    // samples and clear records.
    for (const PyramidLevelScaledPP& l : p.levels)
        l.ValidateData(l.rect(), scaledRgba());
    put(p.levels[0].plane, chRed, IRect(0, 0, 256, 128), 10);
    put(p.levels[0].plane, chAlpha, IRect(0, 0, 256, 128), 20);
    ChannelsDirty d;
    d.Include(chRed, IRect(0, 0, 10, 10));
    d.Include(chAlpha, IRect(200, 100, 210, 110));
    p.InvalidateData(d, true);
    EXPECT_TRUE(p.levels[0].dirty.isEmpty()) << "clearBase empties level 0's record";
    EXPECT_EQ(scaledRectsOf(p.levels[1].dirty[chRed]), std::vector<IRect>{IRect(0, 0, 32, 32)});
    // Alpha has a record apart from the colours. Its area grows to the tile (192, 64, 256, 128) of
    // level 0, which is halved here.
    EXPECT_EQ(scaledRectsOf(p.levels[1].dirty[chAlpha]), std::vector<IRect>{IRect(96, 32, 128, 64)});

    // The level's own record: each channel over its region, then cleared.
    const PyramidLevelScaledPP& l1 = p.levels[1];
    // The request and the record being cleared are the same object, so the regions have to be
    // taken from it before it is emptied.
    l1.ValidateData(l1.dirty);
    EXPECT_TRUE(l1.dirty.isEmpty());
    EXPECT_EQ(scaledAt(l1.plane, chRed, 5, 5), 10);
    EXPECT_EQ(scaledAt(l1.plane, chAlpha, 100, 40), 20);
    EXPECT_NE(scaledAt(l1.plane, chAlpha, 5, 5), 20) << "alpha was recomputed only in its own cells";
}

TEST_F(ScaledPlanePyramid, InvalidationWithAndWithoutTheBaseRecord)
{
    PixelPlane plane = scaledPaintedPlane(scaledRgb(), 300, 200);
    PyramidScaledPP p(plane, -1);
    for (const PyramidLevelScaledPP& l : p.levels)
        l.ValidateData(l.rect(), scaledRgb());

    p.InvalidateData(IRect(70, 0, 80, 10), scaledRgb(), true);
    EXPECT_TRUE(p.levels[0].dirty.isEmpty());
    // Columns 70 to 80 lie in the second tile, 64..128, which is 32..64 on this level. With
    // clearBase the change is passed on to the coarser levels without staying recorded on level 0.
    EXPECT_EQ(scaledRectsOf(p.levels[1].dirty[chRed]), std::vector<IRect>{IRect(32, 0, 64, 32)});

    // Recorded on level 0 first; the same area again marks no coarser level.
    p.InvalidateData(Area(IRect(70, 0, 80, 10)), scaledRgb(), false);
    // Emptying level 1 by hand exposes the shortcut: the next area lies in a tile level 0 has
    // already recorded, so nothing is passed on. This relies on the coarser levels still holding
    // whatever level 0 holds, and clearing one of them alone breaks that.
    p.levels[1].dirty = ChannelsDirty();
    p.InvalidateData(Area(IRect(65, 1, 66, 2)), scaledRgb(), false);
    EXPECT_TRUE(p.levels[1].dirty.isEmpty());
    p.InvalidateData(IRect(250, 150, 260, 160), scaledRgb(), false);
    // The area touches two tiles, columns 192..320 and rows 128..192. It is cut at the width of
    // 300 before halving, which gives 150 on the right instead of 160.
    EXPECT_EQ(scaledRectsOf(p.levels[1].dirty[chRed]), std::vector<IRect>{IRect(96, 64, 150, 96)});

    // Whole channels with clearBase: level 0 emptied, the coarser levels set.
    p.InvalidateData(ChannelSet(1u, int(chRed)), true);
    EXPECT_TRUE(p.levels[0].dirty.isEmpty());
    // Red alone was invalidated, yet green reports the whole level, because the colours share
    // their record.
    EXPECT_EQ(scaledRectsOf(p.levels[2].dirty[chGreen]), std::vector<IRect>{p.levels[2].rect()});
    p.InvalidateData(scaledRgb(), false);
    EXPECT_EQ(scaledRectsOf(p.levels[0].dirty[chBlue]), std::vector<IRect>{p.levels[0].rect()});

    // Empty and outside areas change nothing.
    PyramidScaledPP q(plane, -1);
    // The records are emptied first, so a wrong entry from any of the following calls would be
    // visible on its level.
    for (const PyramidLevelScaledPP& l : q.levels)
        l.ValidateData(l.rect(), scaledRgb());
    q.InvalidateData(IRect(400, 0, 500, 10), scaledRgb(), false);
    q.InvalidateData(IRect(5, 5, 5, 10), scaledRgb(), true);
    q.InvalidateData(Area(), scaledRgb(), false);
    q.InvalidateData(IRect(0, 0, 10, 10), ChannelSet(), false);
    q.InvalidateData(ChannelsDirty(), false);
    for (const PyramidLevelScaledPP& l : q.levels)
        EXPECT_TRUE(l.dirty.isEmpty()) << l.level;
}

TEST_F(ScaledPlanePyramid, IndexedLevelsPickAndOthersAverage)
{
    PixelPlane::PalettePtr palette(new DataPalette);
    palette.data()->count = 256;
    PixelPlane indexed(palette, ISize(130, 130), PixelPlane::ProfilePtr());
    fillChannel(*indexed.channelWriteOnly(chIndexed), picture<unsigned char>(130, 130, 5));
    PyramidScaledPP p(indexed, -1);
    ASSERT_EQ(p.levels.size(), 3u);
    EXPECT_EQ(p.palette().get(), palette.get());
    // Palette entries are numbers without an order, so a mean of two indices could name an
    // unrelated colour. Picking returns an index that occurs in the block.
    const PixelPlane& l1 = p.levels[1].ValidateData(p.levels[1].rect(), ChannelSet(1u, int(chIndexed)));
    EXPECT_EQ(readChannel<unsigned char>(*l1.channelReadOnly(chIndexed)),
        reduced(*indexed.channelReadOnly(chIndexed), HalfPick));

    // The same samples without a palette are averaged.
    PixelPlane gray(*indexed.channelReadOnly(chIndexed), chGray);
    PyramidScaledPP q(gray, -1);
    const PixelPlane& g1 = q.levels[1].ValidateData(q.levels[1].rect(), ChannelSet(1u, int(chGray)));
    EXPECT_EQ(readChannel<unsigned char>(*g1.channelReadOnly(chGray)),
        reduced(*indexed.channelReadOnly(chIndexed), HalfAverage));
}

TEST_F(ScaledPlanePyramid, ConstructionStatesProfilesAndCopies)
{
    PyramidScaledPP blank(scaledRgb(), -2, ISize(200, 100), PyramidScaledPP::ProfilePtr(), -1);
    EXPECT_EQ(scaledRectsOf(blank.levels[0].dirty[chRed]), std::vector<IRect>{IRect(0, 0, 200, 100)}) << "level 0 dirty";
    EXPECT_EQ(blank.levels[1].plane.channelType(chGreen), -2);

    PixelPlane plane = scaledPaintedPlane(scaledRgb(), 200, 100);
    PyramidPP pp(plane, -1);
    pp.minSize = 100;
    // Sample data and minSize are taken over, with the channel shared and not copied. The coarser
    // levels are not: they start dirty and are derived again here.
    PyramidScaledPP fromPP(pp, -1);
    EXPECT_EQ(fromPP.minSize, 100);
    EXPECT_TRUE(fromPP.levels[0].dirty.isEmpty()) << "the source's record is not taken";
    EXPECT_EQ(fromPP.levels[0].plane.channelReadOnly(chRed), plane.channelReadOnly(chRed));
    EXPECT_FALSE(fromPP.levels[1].dirty.isEmpty());

    DataPyramid data(scaledRgb(), -1, ISize(200, 100), DataPyramid::ProfilePtr());
    PyramidScaledPP fromData(data, -1);
    EXPECT_TRUE(fromData.levels[0].dirty.isEmpty());
    EXPECT_EQ(fromData.levels[0].plane.channelReadOnly(chRed), data.levels[0].channels[chRed].get());

    // Profiles and palettes change no record.
    PyramidScaledPP::ProfilePtr profile(new CMM::cProfile);
    fromPP.setProfile(profile);
    EXPECT_EQ(fromPP.profile().get(), profile.get());
    ASSERT_EQ(fromPP.levels.size(), 2u);
    // The profile reaches the planes of the levels too. It does not change samples, so nothing
    // needs recomputing.
    EXPECT_EQ(fromPP.levels[1].plane.profile().get(), profile.get());
    EXPECT_TRUE(fromPP.levels[0].dirty.isEmpty());

    // A copy's levels draw from the copy's finer levels.
    PyramidScaledPP copy(fromPP);
    // A level finds its finer neighbour through owner. Were the pointer copied as it is, the
    // copy's levels would read the original's samples and dangle once the original is gone.
    for (const PyramidLevelScaledPP& l : copy.levels)
        EXPECT_EQ(l.owner, &copy);
    put(copy.levels[0].plane, chRed, IRect(0, 0, 200, 100), 77);
    copy.levels[1].ValidateData(copy.levels[1].rect(), scaledRgb());
    // Level 1 of the original has not been computed before this, so it is derived now, after the
    // copy was painted with 77. A different sample shows that the two no longer share level 0.
    fromPP.levels[1].ValidateData(fromPP.levels[1].rect(), scaledRgb());
    EXPECT_EQ(scaledAt(copy.levels[1].plane, chRed, 10, 10), 77);
    EXPECT_NE(scaledAt(fromPP.levels[1].plane, chRed, 10, 10), 77);

    fromPP = plane;
    // Assigning a plane starts afresh: the 100 taken from the earlier pyramid is dropped, and the
    // rebuilt levels must point at the object assigned to.
    EXPECT_EQ(fromPP.minSize, -1);
    EXPECT_EQ(fromPP.levels[1].owner, &fromPP);
}
