/*
 * Checks a record of dirty channels, which holds a set of channel ids and the dirty regions behind
 * them. The tests treat the two as linked but separate: the colour ids share one region, ids such
 * as 13 to 16 have their own, and ids such as 17 and 20 can be listed with no region at all. Each
 * test builds fresh records, changes them, then compares the listed ids with the region areas,
 * because a change can alter one and leave the other. Returned flags report region changes, not
 * changes to the set.
 */
#include "datastorage/ChannelsDirty.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel::DataStorage;
using Nuvel::IRect;
using Region = Nuvel::Detail::tRegion<int>;

namespace {

// Keeps the order in which the set yields its ids, so comparing with a vector also checks
// iteration order. The expected lists in these tests are all ascending.
std::vector<int> dirtyIdsOf(const ChannelSet& s)
{
    std::vector<int> v;
    for (Channel c : s)
        v.push_back(c);
    return v;
}

Region regionOf(std::vector<IRect> rects)
{
    Region r;
    for (const IRect& x : rects)
        r.Include(x);
    return r;
}

} // namespace

TEST(ChannelsDirty, DefaultIsEmpty)
{
    const ChannelsDirty d;
    EXPECT_TRUE(d.channels().isEmpty());
    EXPECT_TRUE(d.TotalDirty().isEmpty());
    // Runs from -1 to 25, so lookup must give an empty region for negative ids and for ids without
    // a region.
    for (int id = -1; id < 26; ++id)
        EXPECT_TRUE(d[Channel(id)].isEmpty());
}

TEST(ChannelsDirty, ColourChannelsShareOneRegion)
{
    ChannelsDirty d;
    const IRect r(0, 0, 10, 10);
    EXPECT_TRUE(d.Include(chRed, r));
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({2}));
    EXPECT_EQ(d.TotalDirty().rects(), std::vector<IRect>({r}));
    EXPECT_FALSE(d.Include(chGreen, r)); // same area: unchanged, but Green is dirty now
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({2, 3}));
    EXPECT_EQ(&d[chRed], &d[chIndexed]);
    EXPECT_NE(&d[chRed], &d[chAlpha]);
}

TEST(ChannelsDirty, IdsWithoutRegion)
{
    ChannelsDirty d;
    const IRect r(0, 0, 4, 4);
    EXPECT_FALSE(d.Include(chUser0, r));
    EXPECT_FALSE(d.Include(chNone, r));
    // The rectangle has no width (3 to 3), so nothing is included and Red is not listed either.
    EXPECT_FALSE(d.Include(chRed, IRect(3, 3, 3, 9)));
    EXPECT_TRUE(d.channels().isEmpty());
    // Given as a set, id 17 is listed although no region can change, hence the false result. User0
    // given as a single channel above is not listed.
    EXPECT_FALSE(d.Include(ChannelSet(1u, 17), r));
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({17}));
    EXPECT_TRUE(d.TotalDirty().isEmpty());
    EXPECT_TRUE(d[chUser0].isEmpty());
    EXPECT_EQ(&d[chUser0], &d[chNone]);
}

TEST(ChannelsDirty, IncludeSetPerGroup)
{
    ChannelsDirty d;
    // The first constructor argument is the number of ids that follow. Two separate 2 x 2 squares
    // give area 8, read through Blue because it shares the region of id 2.
    EXPECT_TRUE(d.Include(ChannelSet(3u, 2, 13, 20), regionOf({{0, 0, 2, 2}, {10, 10, 12, 12}})));
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({2, 13, 20}));
    EXPECT_EQ(d[chBlue].area(), 8);
    EXPECT_EQ(d[chAlpha].area(), 8);
    EXPECT_TRUE(d[chMask].isEmpty());
    EXPECT_FALSE(d.Include(ChannelSet(), IRect(0, 0, 1, 1)));
}

TEST(ChannelsDirty, ClearOfOneColourIdClearsTheGroup)
{
    ChannelsDirty d;
    d.Include(chRed, IRect(0, 0, 5, 5));
    d.Include(chGreen, IRect(0, 0, 5, 5));
    d.Include(chAlpha, IRect(0, 0, 5, 5));
    ChannelsDirty e = d;
    // Clearing by single channel drops the whole colour group, so Green leaves the list with Red.
    d.clear(chRed);
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({13}));
    EXPECT_TRUE(d[chRed].isEmpty());

    // Clearing by set removes only the ids named in it, so Green stays listed with an empty
    // region.
    e.clear(ChannelSet(1u, 2));
    EXPECT_EQ(dirtyIdsOf(e.channels()), std::vector<int>({3, 13}));
    EXPECT_TRUE(e[chGreen].isEmpty()); // the shared region goes anyway
    EXPECT_EQ(e.channels().front(), chGreen);

    ChannelsDirty u;
    u.Include(ChannelSet(2u, 13, 20), IRect(0, 0, 1, 1));
    // Id 20 has no region, and clearing by set leaves it listed while 13 goes.
    u.clear(ChannelSet(2u, 13, 20));
    EXPECT_EQ(dirtyIdsOf(u.channels()), std::vector<int>({20}));
}

TEST(ChannelsDirty, ExcludingTheWholeAreaRemovesTheGroup)
{
    ChannelsDirty d;
    d.Include(ChannelSet(3u, 2, 3, 4), IRect(0, 0, 10, 10));
    d.Include(chMask, IRect(0, 0, 10, 10));
    EXPECT_TRUE(d.Exclude(chBlue, IRect(0, 0, 5, 10)));
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({2, 3, 4, 14}));
    // The first call took the left half and this one takes the right. Once the shared region is
    // empty, ids 2, 3 and 4 all leave the list.
    EXPECT_TRUE(d.Exclude(chBlue, IRect(5, 0, 10, 10)));
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({14}));
    EXPECT_FALSE(d.Exclude(chBlue, IRect(0, 0, 10, 10))); // not dirty any more
    EXPECT_FALSE(d.Exclude(chMask, IRect(3, 3, 3, 3)));
    // A region removed from itself.
    EXPECT_TRUE(d.Exclude(chMask, d[chMask]));
    EXPECT_TRUE(d.channels().isEmpty());
}

TEST(ChannelsDirty, ExcludeBySetAndByRecord)
{
    ChannelsDirty d;
    d.Include(ChannelSet(3u, 1, 13, 15), IRect(0, 0, 10, 10));
    EXPECT_FALSE(d.Exclude(ChannelSet(1u, 14), IRect(0, 0, 10, 10)));
    EXPECT_TRUE(d.Exclude(ChannelSet(2u, 1, 13), IRect(0, 0, 10, 10)));
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({15}));

    ChannelsDirty a, b;
    a.Include(ChannelSet(2u, 2, 16), IRect(0, 0, 10, 10));
    b.Include(ChannelSet(1u, 16), IRect(0, 0, 10, 5));
    b.Include(ChannelSet(1u, 3), IRect(0, 0, 10, 10)); // Green is not dirty in a
    // Channels are matched by id, not by shared region: a lists Red and b lists Green, so the
    // colour area stays 100. Only id 16 is in both, and it loses 50 of its 100.
    EXPECT_TRUE(a.Exclude(b));
    EXPECT_EQ(a[chRed].area(), 100);
    EXPECT_EQ(a[chExtra].area(), 50);
    ChannelsDirty self = a;
    EXPECT_TRUE(self.Exclude(self));
    EXPECT_TRUE(self.channels().isEmpty());
    EXPECT_FALSE(a.Exclude(ChannelsDirty()));
}

TEST(ChannelsDirty, SetReplacesRegions)
{
    ChannelsDirty d;
    d.Include(chRed, IRect(0, 0, 4, 4));
    d.Set(ChannelSet(1u, 13), IRect(10, 10, 20, 20));
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({2, 13}));
    EXPECT_EQ(d[chRed].rects(), std::vector<IRect>({{0, 0, 4, 4}}));
    EXPECT_EQ(d[chAlpha].rects(), std::vector<IRect>({{10, 10, 20, 20}}));
    d.Set(chRed, regionOf({{1, 1, 2, 2}}));
    EXPECT_EQ(d[chRed].rects(), std::vector<IRect>({{1, 1, 2, 2}}));
    // Setting an empty region unlists the channel instead of keeping it with nothing dirty.
    d.Set(chAlpha, Region());
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({2}));
    d.Set(ChannelSet(1u, 2), IRect());
    EXPECT_TRUE(d.channels().isEmpty());
    d.Set(chUser2, regionOf({{0, 0, 1, 1}}));
    EXPECT_TRUE(d.channels().isEmpty());
}

TEST(ChannelsDirty, ClipToRectangle)
{
    ChannelsDirty d;
    d.Include(ChannelSet(3u, 2, 13, 20), IRect(0, 0, 10, 10));
    d.Include(chMask, IRect(50, 50, 60, 60));
    d.ClipTo(IRect(5, 5, 40, 40));
    EXPECT_EQ(dirtyIdsOf(d.channels()), std::vector<int>({2, 13, 20}));
    EXPECT_EQ(d[chRed].rects(), std::vector<IRect>({{5, 5, 10, 10}}));
    // The mask lay wholly outside the clip and became empty, so 14 was dropped. Id 20 has no
    // region to test and stays until the clip itself is empty.
    EXPECT_TRUE(d[chMask].isEmpty());
    d.ClipTo(IRect(0, 0, 0, 0));
    EXPECT_TRUE(d.channels().isEmpty()); // user ids too
    EXPECT_TRUE(d.TotalDirty().isEmpty());

    ChannelsDirty one;
    one.Include(ChannelSet(2u, 2, 13), IRect(0, 0, 10, 10));
    one.ClipTo(chAlpha, IRect(20, 20, 30, 30));
    EXPECT_EQ(dirtyIdsOf(one.channels()), std::vector<int>({2}));
    // Gray is not listed, yet clipping through it cuts the region Red uses, leaving 2 x 2 = 4.
    one.ClipTo(chGray, IRect(2, 2, 4, 4));
    EXPECT_EQ(one[chRed].area(), 4);
    one.ClipTo(chRed, IRect());
    EXPECT_TRUE(one.channels().isEmpty());
}

TEST(ChannelsDirty, ClipToRecordTouchesOnlyChannelsDirtyInBoth)
{
    ChannelsDirty d;
    d.Include(ChannelSet(2u, 2, 13), IRect(0, 0, 10, 10));
    ChannelsDirty alphaOnly;
    alphaOnly.Include(chAlpha, IRect(0, 0, 5, 5));
    d.ClipTo(alphaOnly);
    EXPECT_EQ(d[chRed].area(), 100);
    EXPECT_EQ(d[chAlpha].area(), 25);
    // A record with nothing dirty clears everything, whereas one listing only Alpha left Red
    // alone.
    d.ClipTo(ChannelsDirty());
    EXPECT_TRUE(d.channels().isEmpty());
    EXPECT_TRUE(d[chRed].isEmpty());
}

TEST(ChannelsDirty, TotalDirty)
{
    ChannelsDirty d;
    d.Include(chGray, IRect(0, 0, 2, 2));
    ChannelSet alpha(1u, 13);
    EXPECT_TRUE(d.TotalDirty(alpha).isEmpty());
    d.Include(chSelection, IRect(2, 0, 4, 2));
    d.Include(chExtra, IRect(0, 2, 4, 4));
    // The three rectangles tile a 4 x 4 square without overlap: 4 + 4 + 8 = 16. Leaving out the
    // selection gives 12.
    EXPECT_EQ(d.TotalDirty().area(), 16);
    ChannelSet some(2u, 1, 16);
    EXPECT_EQ(d.TotalDirty(some).area(), 12);
    EXPECT_EQ(some, ChannelSet(2u, 1, 16));
    // Regions stay when a channel leaves the set by other means.
    d.clear(ChannelSet(1u, 15)); // clears the region too
    EXPECT_EQ(d.TotalDirty().area(), 12);
}

TEST(ChannelsDirty, CopiesAreIndependentAndSwapExchanges)
{
    ChannelsDirty a;
    a.Include(ChannelSet(2u, 2, 13), IRect(0, 0, 10, 10));
    ChannelsDirty b(a);
    b.Exclude(chRed, IRect(0, 0, 10, 10));
    b.Include(chMask, IRect(0, 0, 1, 1));
    EXPECT_EQ(dirtyIdsOf(a.channels()), std::vector<int>({2, 13}));
    EXPECT_EQ(a[chRed].area(), 100);
    EXPECT_TRUE(a[chMask].isEmpty());
    a.swap(b);
    EXPECT_EQ(dirtyIdsOf(a.channels()), std::vector<int>({13, 14}));
    EXPECT_EQ(dirtyIdsOf(b.channels()), std::vector<int>({2, 13}));
    EXPECT_EQ(b[chRed].area(), 100);
}
