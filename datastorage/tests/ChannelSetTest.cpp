/*
 * Checks the channel helpers, ChannelSet and ChannelList by comparing sets with plain lists of
 * ids. Most tests build a set with setOf, apply an operation and read the members back through
 * idsOf, which relies on the set's own iteration. First and last are checked separately, because
 * set equality does not cover them. The parameterised cases map channel combinations to colour
 * spaces, and the closing test runs the operators over the whole id range against lists built
 * without them.
 */
#include "datastorage/ChannelList.h"
#include "datastorage/ChannelSet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Nuvel::DataStorage;

namespace {

// Builds a set from ids in the given order, which matters when id 0 is among them.
ChannelSet setOf(std::vector<int> ids)
{
    std::vector<Channel> list;
    for (int i : ids)
        list.push_back(Channel(i));
    // The constructor gets a bare pointer and no length, so the list must end with chEnd; without
    // it the reading would run past the vector.
    list.push_back(chEnd);
    return ChannelSet(list.data());
}

// Keeps the order of iteration, so comparing with a sorted list also checks that members come out
// in ascending order.
std::vector<int> idsOf(const ChannelSet& s)
{
    std::vector<int> v;
    for (Channel c : s)
        v.push_back(c);
    return v;
}

} // namespace

TEST(Channel, NamesAndColourTest)
{
    EXPECT_STREQ(channelName(chNone), "(None)");
    EXPECT_STREQ(channelName(chGray), "Gray");
    EXPECT_STREQ(channelName(chIndexed), "Indexed");
    EXPECT_STREQ(channelName(chExtra), "Extra");
    EXPECT_STREQ(channelName(chUser0), "(UserType0)");
    EXPECT_STREQ(channelName(chUser7), "(UserType7)");
    // Ids run from 0 to 24, so 25 and -1 are the nearest wrong ones on either side; both yield a
    // text, not a null pointer.
    EXPECT_STREQ(channelName(Channel(25)), "(wrong channel id)");
    EXPECT_STREQ(channelName(Channel(-1)), "(wrong channel id)");
    EXPECT_FALSE(isColorChannel(chNone));
    EXPECT_FALSE(isColorChannel(chAlpha));
    EXPECT_FALSE(isColorChannel(Channel(-1)));
    EXPECT_TRUE(isColorChannel(chGray));
    EXPECT_TRUE(isColorChannel(chIndexed));
}

TEST(Channel, SampleSizes)
{
    EXPECT_EQ(sampleSize(ChannelType_u8), 1);
    EXPECT_EQ(sampleSize(ChannelType_u16), 2);
    EXPECT_EQ(sampleSize(ChannelType_float), 4);
    EXPECT_EQ(sampleSize(ChannelType_double), 8);
    // A positive code is not checked against the known types, so 3 gives three bytes. Zero and
    // negative codes give 0, never a negative size.
    EXPECT_EQ(sampleSize(3), 3);
    EXPECT_EQ(sampleSize(0), 0);
    EXPECT_EQ(sampleSize(-5), 0);
    EXPECT_EQ(sampleSize(-40), 0);
}

TEST(ChannelSet, RepeatedIdsCountOnce)
{
    // The first argument is the number of ids that follow, not an id.
    const ChannelSet s(3u, 5, 5, 6);
    EXPECT_EQ(s.count(), 2);
    EXPECT_EQ(s.front(), chCyan);
    EXPECT_EQ(s.back(), chMagenta);
    EXPECT_EQ(idsOf(s), std::vector<int>({5, 6}));
    // The cast selects the list constructor; a null list gives an empty set, and adding one below
    // changes nothing.
    EXPECT_TRUE(ChannelSet(static_cast<const Channel*>(nullptr)).isEmpty());
    ChannelSet t = s;
    t.addChannels(nullptr);
    EXPECT_EQ(t, s);
}

TEST(ChannelSet, IdZeroAndFirstDependOnInsertionOrder)
{
    // Adding 0 leaves first at 0, which still reads as unset, so the following 3 takes its place.
    // In the order 3, 0 the lower id 0 replaces the 3. set_front finds the lowest member afresh
    // and so gives 0 for either order.
    ChannelSet a(2u, 0, 3);
    EXPECT_EQ(a.front(), chGreen); // 0 stands for "unset" too
    EXPECT_EQ(idsOf(a), std::vector<int>({0, 3}));
    a.set_front();
    EXPECT_EQ(a.front(), chNone);
    ChannelSet b(2u, 3, 0);
    EXPECT_EQ(b.front(), chNone);
    // Without id 0, first and last are the lowest and highest ids in any order.
    ChannelSet down(3u, 13, 4, 2);
    EXPECT_EQ(down.front(), chRed);
    EXPECT_EQ(down.back(), chAlpha);
    EXPECT_EQ(idsOf(down), std::vector<int>({2, 4, 13}));
}

TEST(ChannelSet, RemovingMovesFirstAndLast)
{
    ChannelSet s = setOf({2, 3, 4, 13});
    s -= setOf({2});
    EXPECT_EQ(s.front(), chGreen);
    EXPECT_EQ(s.back(), chAlpha);
    s -= setOf({13});
    EXPECT_EQ(s.back(), chBlue);
    EXPECT_EQ(s.count(), 2);
    s -= setOf({3, 4});
    // An emptied set reports chNone at both ends, which is also id 0, so only the count tells it
    // from a set holding id 0.
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.front(), chNone);
    EXPECT_EQ(s.back(), chNone);

    // Both ends move inwards: first goes from 1 to 13 and last from 20 to 14.
    ChannelSet k = setOf({1, 13, 14, 20});
    k &= setOf({13, 14, 99});
    EXPECT_EQ(idsOf(k), std::vector<int>({13, 14}));
    EXPECT_EQ(k.front(), chAlpha);
    EXPECT_EQ(k.back(), chMask);
}

TEST(ChannelSet, UnionComparisonAndInclusion)
{
    ChannelSet s = setOf({4});
    s |= setOf({2, 13});
    EXPECT_EQ(idsOf(s), std::vector<int>({2, 4, 13}));
    EXPECT_EQ(s.front(), chRed);
    EXPECT_EQ(s.back(), chAlpha);
    // Equality ignores first and last.
    ChannelSet z(2u, 3, 0), z2(2u, 0, 3);
    z2.set_front();
    EXPECT_EQ(z, z2);
    // The empty set is contained in every set, itself included. Otherwise all requested channels
    // must be there: having 2 but not 3 is not enough.
    EXPECT_TRUE(s.hasChannels(ChannelSet()));
    EXPECT_TRUE(ChannelSet().hasChannels(ChannelSet()));
    EXPECT_TRUE(s.hasChannels(setOf({2, 13})));
    EXPECT_FALSE(s.hasChannels(setOf({2, 3})));
    EXPECT_FALSE(ChannelSet().hasChannels(setOf({1})));
}

TEST(ChannelSet, Filter)
{
    // Id 0 belongs to no group, so even cfAll drops it.
    const ChannelSet s = setOf({0, 2, 13, 16, 20});
    EXPECT_EQ(idsOf(s.filter(cfAlpha)), std::vector<int>({13, 16}));
    EXPECT_EQ(idsOf(s.filter(cfAll)), std::vector<int>({2, 13, 16, 20}));
    EXPECT_EQ(idsOf(s.filter(cfColor | cfAlpha)), std::vector<int>({2, 13, 16}));
    EXPECT_EQ(idsOf(s.filter(cfUser)), std::vector<int>({20}));
}

// The ids of a set with both answers expected for it: complete needs all channels of a space,
// incomplete accepts a part. Ids 2 and 3 alone give csNone and csRGB.
struct SpaceCase {
    std::vector<int> ids;
    ColorSpace complete;
    ColorSpace incomplete;
};

class ChannelSetSpace : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(ChannelSetSpace, ColourSpaceOfTheColourChannels)
{
    const auto& c = GetParam();
    const ChannelSet s = setOf(c.ids);
    EXPECT_EQ(s.colorSpace(), c.complete);
    EXPECT_EQ(s.incompleteColorSpace(), c.incomplete);
}

// Alpha, mask, user channels and id 0 do not affect the answer. Colour channels of two spaces rule
// out both answers, as with gray beside RGB in {1, 2, 3, 4}.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelSetSpace,
    ::testing::Values(SpaceCase{{2, 3, 4, 13, 17}, csRGB, csRGB}, SpaceCase{{2, 3}, csNone, csRGB},
                      SpaceCase{{1, 2, 3, 4}, csNone, csNone}, SpaceCase{{12, 13}, csIndexed, csIndexed},
                      SpaceCase{{13}, csNone, csNone}, SpaceCase{{}, csNone, csNone},
                      SpaceCase{{1, 14}, csGray, csGray}, SpaceCase{{5, 6, 7, 8}, csCMYK, csCMYK},
                      SpaceCase{{6}, csNone, csCMYK}, SpaceCase{{9, 10, 11, 0}, csLab, csLab},
                      SpaceCase{{9, 10, 11, 2}, csNone, csNone}, SpaceCase{{11}, csNone, csLab}));

TEST(ChannelSet, StandardChannels)
{
    EXPECT_EQ(idsOf(ChannelSet::standardChannels(csNone, true)), std::vector<int>());
    EXPECT_EQ(idsOf(ChannelSet::standardChannels(csGray, true)), std::vector<int>({1, 13}));
    EXPECT_EQ(idsOf(ChannelSet::standardChannels(csRGB, false)), std::vector<int>({2, 3, 4}));
    EXPECT_EQ(idsOf(ChannelSet::standardChannels(csCMYK, true)), std::vector<int>({5, 6, 7, 8, 13}));
    EXPECT_EQ(idsOf(ChannelSet::standardChannels(csLab, true)), std::vector<int>({9, 10, 11, 13}));
    // Indexed colour gets no alpha channel even when one is requested.
    EXPECT_EQ(idsOf(ChannelSet::standardChannels(csIndexed, true)), std::vector<int>({12}));
    EXPECT_TRUE(ChannelSet::standardChannels(ColorSpace(9), true).isEmpty());
    for (int cs = 1; cs <= 5; ++cs)
        EXPECT_EQ(ChannelSet::standardChannels(ColorSpace(cs), true).colorSpace(), ColorSpace(cs));
}

TEST(ChannelList, AscendingIdsAndBack)
{
    const ChannelSet s(4u, 13, 4, 2, 3);
    const ChannelList l(s);
    // Has to stop the test on failure, since the next line uses count as the length of a raw
    // range.
    ASSERT_EQ(l.count, 4);
    EXPECT_EQ(std::vector<int>(l.ids, l.ids + l.count), std::vector<int>({2, 3, 4, 13}));
    EXPECT_EQ(l.channelSet(), s);
    ChannelList none;
    // A count below zero is treated as an empty list.
    none.count = -3;
    EXPECT_TRUE(none.channelSet().isEmpty());
}

// Union, intersection and difference for every id from 0 to 24, the last
// user channel (24) and id 0 among them: each id alone on either side, with
// the other side holding every id or none, against a membership computed
// here; count and back follow.
TEST(ChannelSet, OperatorsReachEveryIdUpToTheLast)
{
    // Holds all 25 ids, 0 to 24, and serves both as input and as the expected result of the
    // unions.
    std::vector<int> every;
    for (int i = 0; i < kChannelCount; ++i)
        every.push_back(i);
    const ChannelSet all = setOf(every), none;
    ASSERT_EQ(all.count(), kChannelCount);
    for (int id = 0; id < kChannelCount; ++id) {
        // Adds the current id to any failure message of this round.
        SCOPED_TRACE(id);
        const ChannelSet one = setOf({id});
        std::vector<int> rest;
        for (int i = 0; i < kChannelCount; ++i)
            if (i != id)
                rest.push_back(i);

        const ChannelSet minusOne = all - one;
        EXPECT_EQ(idsOf(minusOne), rest);
        EXPECT_EQ(minusOne.count(), kChannelCount - 1);
        EXPECT_FALSE(minusOne.has(id));
        // Removing the last id, 24, must bring back down to 23; removing any other leaves it at
        // 24.
        EXPECT_EQ(int(minusOne.back()), id == kChannelCount - 1 ? kChannelCount - 2 : kChannelCount - 1);
        EXPECT_EQ(one - all, none);
        EXPECT_EQ(one - none, one);
        EXPECT_EQ((one - one).count(), 0);
        ChannelSet in = all;
        in -= one;
        EXPECT_EQ(in, minusOne) << "-=";

        // Both operand orders are tried, with the single id once on the right and once on the
        // left.
        EXPECT_EQ(idsOf(all & one), std::vector<int>({id}));
        EXPECT_EQ(idsOf(one & all), std::vector<int>({id}));
        EXPECT_EQ((minusOne & one).count(), 0);
        EXPECT_EQ(idsOf(minusOne | one), every);
        EXPECT_EQ(idsOf(one | minusOne), every);
        // Starting from an empty set, back must follow to the new id. For id 0 this equals the
        // unset value, so that round proves little here.
        EXPECT_EQ(int((none | one).back()), id);
        EXPECT_TRUE(all.hasChannels(one));
        EXPECT_FALSE(minusOne.hasChannels(one));
    }
}
