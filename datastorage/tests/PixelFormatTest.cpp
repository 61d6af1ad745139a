/*
 * Checks how PixelFormat packs the channels of one pixel: descriptor order, byte offsets, pixel
 * size, the lookup from id to position, and the common type, which is 0 when descriptors differ or
 * there are none. Formats are built from lists, sets and single additions, then changed by
 * skipping or removal and queried again. The helpers flatten a format or a channel set into plain
 * vectors, so one comparison covers the whole order. In the expected vectors 0 is chNone, 2 red, 3
 * green, 4 blue and 13 alpha.
 */
#include "datastorage/PixelFormat.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel::DataStorage;

namespace {

// The vectors run in parallel: entry i of each belongs to the descriptor at position i.
struct Layout {
    std::vector<int> channels;
    std::vector<int> types;
    std::vector<uint32_t> offsets;
};

// Walks positions, not ids, so repeated ids and skipped channels show up where they stand.
Layout layoutOf(const PixelFormat& f)
{
    Layout l;
    for (int i = 0; i < f.count(); ++i) {
        l.channels.push_back(f[i].channel);
        l.types.push_back(f[i].type);
        l.offsets.push_back(f.offset(i));
    }
    return l;
}

// Keeps the set's own iteration order, so comparing the result tests the order as well as the
// members.
std::vector<int> formatIdsOf(const ChannelSet& s)
{
    std::vector<int> v;
    for (Channel c : s)
        v.push_back(c);
    return v;
}

} // namespace

TEST(PixelFormat, EmptyFormat)
{
    const PixelFormat f;
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(f.pixelSize(), 0u);
    EXPECT_EQ(f.commonType(), 0);
    for (int id = -2; id < 27; ++id)
        EXPECT_EQ(f.indexOf(id), -1);
    EXPECT_EQ(PixelFormat(static_cast<const Channel*>(nullptr), ChannelType_u8), f);
}

TEST(PixelFormat, QtArgbLayout)
{
    const PixelFormat q = PixelFormat::qrgbaFormat();
    EXPECT_EQ(q.count(), 4);
    EXPECT_EQ(q.pixelSize(), 4u);
    EXPECT_EQ(q.commonType(), ChannelType_u8);
    EXPECT_EQ(layoutOf(q).offsets, std::vector<uint32_t>({0, 1, 2, 3}));
    EXPECT_EQ(q.indexOf(chBlue), 0);
    EXPECT_EQ(q.indexOf(chGreen), 1);
    EXPECT_EQ(q.indexOf(chRed), 2);
    EXPECT_EQ(q.indexOf(chAlpha), 3);
    EXPECT_EQ(q.indexOf(chGray), -1);
}

TEST(PixelFormat, MixedTypesArePackedWithoutAlignment)
{
    PixelFormat f;
    f.addChannel(chRed, ChannelType_u8);
    f.addChannel(chAlpha, ChannelType_float);
    // One byte of u8 plus four of float: the float starts at offset 1, so nothing may assume that
    // samples in a pixel are aligned.
    EXPECT_EQ(f.pixelSize(), 5u);
    EXPECT_EQ(layoutOf(f).offsets, std::vector<uint32_t>({0, 1}));
    EXPECT_EQ(f.commonType(), 0);
    f.addChannel(chRed, ChannelType_u16); // the id's index moves to the new one
    EXPECT_EQ(f.indexOf(chRed), 2);
    f.buildTables(); // the first descriptor of an id wins
    EXPECT_EQ(f.indexOf(chRed), 0);
    EXPECT_EQ(f.pixelSize(), 7u);
}

TEST(PixelFormat, FromSetInAscendingOrder)
{
    // The first argument counts the ids that follow. They come unsorted, the set yields them
    // sorted, and four u16 samples take 8 bytes.
    const PixelFormat f(ChannelSet(4u, 13, 2, 4, 3), ChannelType_u16);
    EXPECT_EQ(layoutOf(f).channels, std::vector<int>({2, 3, 4, 13}));
    EXPECT_EQ(f.pixelSize(), 8u);
    EXPECT_EQ(f.commonType(), ChannelType_u16);
}

TEST(PixelFormat, ListsAreNeitherTestedNorMerged)
{
    const Channel list[] = {chRed, chRed, chNone, chNone, chEnd};
    // chEnd closes the list and is not stored, so five entries give four descriptors; a lookup of
    // a repeated id finds its first position.
    const PixelFormat f(list, ChannelType_u8);
    EXPECT_EQ(f.count(), 4);
    EXPECT_EQ(f.indexOf(chRed), 0);
    EXPECT_EQ(f.indexOf(chNone), 2);
}

TEST(PixelFormat, SkipsKeepWidthAndOffsets)
{
    const PixelFormat q = PixelFormat::qrgbaFormat();
    // Alpha becomes chNone but keeps its type, so the byte at offset 3 still counts towards the
    // pixel size until withoutSkips drops it.
    const PixelFormat s = q.skipped(ChannelSet(1u, 13));
    EXPECT_EQ(s.pixelSize(), 4u);
    EXPECT_EQ(layoutOf(s).offsets, std::vector<uint32_t>({0, 1, 2, 3}));
    EXPECT_EQ(formatIdsOf(s.channels()), std::vector<int>({0, 2, 3, 4}));
    EXPECT_EQ(s.indexOf(chNone), 3);
    const PixelFormat w = s.withoutSkips();
    EXPECT_EQ(w.count(), 3);
    EXPECT_EQ(w.pixelSize(), 3u);

    const PixelFormat e = q.skippedAllExcept(ChannelSet(2u, 2, 13));
    EXPECT_EQ(layoutOf(e).channels, std::vector<int>({0, 0, 2, 13}));
    EXPECT_EQ(e.indexOf(chNone), 0);
}

TEST(PixelFormat, Removal)
{
    PixelFormat q = PixelFormat::qrgbaFormat();
    q.removeChannels(ChannelSet(1u, 4));
    EXPECT_EQ(layoutOf(q).channels, std::vector<int>({3, 2, 13}));
    EXPECT_EQ(layoutOf(q).offsets, std::vector<uint32_t>({0, 1, 2}));
    EXPECT_EQ(q.count(), 3);

    // The argument's type picks the meaning of removeChannel: a Channel is an id, an int is a
    // position. q.count() is 3, which is also green's id, yet green stays because position 3 is
    // past the end.
    const PixelFormat before = q;
    q.removeChannel(chCyan);
    q.removeChannel(-1);
    q.removeChannel(q.count());
    EXPECT_EQ(q, before);
    q.removeChannel(0); // position 0
    EXPECT_EQ(layoutOf(q).channels, std::vector<int>({2, 13}));
    q.removeChannel(chAlpha);
    EXPECT_EQ(layoutOf(q).channels, std::vector<int>({2}));
    EXPECT_EQ(q.pixelSize(), 1u);

    // Only the first descriptor of a repeated id goes.
    const Channel list[] = {chRed, chGreen, chRed, chEnd};
    PixelFormat r(list, ChannelType_u8);
    r.removeChannel(chRed);
    EXPECT_EQ(layoutOf(r).channels, std::vector<int>({3, 2}));
}

TEST(PixelFormat, ListsAreCutAtSixteen)
{
    std::vector<ChannelDescriptor> list;
    // Eight ids repeat over twenty entries; the first sixteen are kept and the last four dropped.
    for (int i = 0; i < 20; ++i)
        list.push_back({chUser0 + i % 8, ChannelType_u8});
    list.push_back({chEnd, 0});
    PixelFormat f;
    f.addChannels(list.data());
    EXPECT_EQ(f.count(), 16);
    EXPECT_EQ(f.pixelSize(), 16u);
    f.addChannel(chRed, ChannelType_u8); // full: refused
    EXPECT_EQ(f.count(), 16);
    EXPECT_EQ(f.indexOf(chRed), -1);
    f.addChannels(nullptr);
    EXPECT_EQ(f.count(), 16);
    std::vector<Channel> ids(20, chUser1);
    ids.push_back(chEnd);
    EXPECT_EQ(PixelFormat(ids.data(), ChannelType_u8).count(), 16);
}

TEST(PixelFormat, EqualityByDescriptors)
{
    PixelFormat a;
    a.addChannel(chRed, ChannelType_u8);
    a.addChannel(chGreen, ChannelType_u8);
    const Channel list[] = {chRed, chGreen, chEnd};
    EXPECT_EQ(a, PixelFormat(list, ChannelType_u8));
    PixelFormat b;
    b.addChannel(chRed, ChannelType_u8);
    b.addChannel(chGreen, ChannelType_u16);
    EXPECT_NE(a, b);
}

// One descriptor and the answer valid() must give for it.
struct ValidCase {
    int channel, type;
    bool valid;
};

class DescriptorValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(DescriptorValid, Rule)
{
    const auto c = GetParam();
    EXPECT_EQ(ChannelDescriptor(c.channel, c.type).valid(), c.valid) << c.channel << "," << c.type;
}

// Validity belongs to the pair, not to the id or the type alone: id 14 takes type -1 while 15 and
// 16 refuse it, and type 0 is refused for id 0 but accepted for id -1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DescriptorValid,
    ::testing::Values(ValidCase{13, -4, false}, ValidCase{12, -1, false}, ValidCase{17, 12, true},
                      ValidCase{0, 3, true}, ValidCase{0, 0, false}, ValidCase{1, -3, true},
                      ValidCase{11, -2, true}, ValidCase{14, -1, true}, ValidCase{2, 4, false},
                      ValidCase{15, -1, false}, ValidCase{16, -1, false}, ValidCase{-1, 0, true},
                      ValidCase{25, -1, false}, ValidCase{-2, -1, false}, ValidCase{24, -4, true}));

// The shared type holds only when every descriptor has it: for every length
// from 1 to 16 and every position, one descriptor of another type (the first,
// a middle one, the last) takes it away, through each entry that builds a
// format (a descriptor list, one channel after another, a removal that
// leaves the odd one last); the same list with no odd one keeps it.
TEST(PixelFormat, SharedTypeAsksEveryDescriptorUpToTheLast)
{
    for (int n = 1; n <= PixelFormat::kMaxChannels; ++n) {
        // An odd of -1 matches no position, so that round builds the uniform list.
        for (int odd = -1; odd < n; ++odd) {
            SCOPED_TRACE(::testing::Message() << n << " descriptors, other type at " << odd);
            // With n == 1 the odd descriptor is the only one, so its float is the shared type; in
            // a longer list it makes the answer 0.
            const ChannelType want = odd < 0 ? ChannelType_u16 : (n == 1 ? ChannelType_float : 0);
            std::vector<ChannelDescriptor> list;
            for (int i = 0; i < n; ++i)
                list.push_back({chUser0 + i % 8, i == odd ? ChannelType_float : ChannelType_u16});
            list.push_back({chEnd, 0});
            PixelFormat listed;
            listed.addChannels(list.data());
            EXPECT_EQ(listed.commonType(), want) << "addChannels";

            PixelFormat added;
            for (int i = 0; i < n; ++i)
                added.addChannel(Channel(list[size_t(i)].channel), list[size_t(i)].type);
            EXPECT_EQ(added.commonType(), want) << "addChannel";

            // One more descriptor of the shared type in front, then removed:
            // the rest is rebuilt with the odd one where it was.
            std::vector<ChannelDescriptor> longer(list);
            // The extra descriptor needs a free place: at sixteen the list would be cut and lose
            // its last entry, which may be the odd one.
            if (n < PixelFormat::kMaxChannels) {
                longer.insert(longer.begin(), ChannelDescriptor(chRed, ChannelType_u16));
                PixelFormat removed;
                removed.addChannels(longer.data());
                removed.removeChannel(0);
                EXPECT_EQ(removed.commonType(), want) << "removeChannel";
            }
        }
    }
    // Removing the odd one, wherever it is, gives the type back.
    for (int n = 2; n <= PixelFormat::kMaxChannels; ++n)
        for (int odd = 0; odd < n; ++odd) {
            std::vector<ChannelDescriptor> list;
            for (int i = 0; i < n; ++i)
                list.push_back({chUser0 + i % 8, i == odd ? ChannelType_u8 : ChannelType_float});
            list.push_back({chEnd, 0});
            PixelFormat f;
            f.addChannels(list.data());
            // An int removes by position. From position 8 on the ids repeat, so removal by id
            // would take the earlier descriptor instead.
            f.removeChannel(odd);
            EXPECT_EQ(f.commonType(), ChannelType_float) << n << " " << odd;
        }
}
