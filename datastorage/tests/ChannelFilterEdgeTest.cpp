// The channel filters at the edges of their groups: the first and last id
// of each group is selected by its own filter and by cfAll, by no other,
// through every public entry that filters (ChannelSet::filter,
// PixelPlane::channelSet and pixelFormat); ids outside 1..24 by none.

#include "datastorage/Channel.h"
#include "datastorage/ChannelSet.h"
#include "datastorage/PixelFormat.h"
#include "datastorage/PixelPlane.h"
#include "base/Size.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Nuvel::DataStorage;

namespace {

struct Edge {
    int id;
    ChannelFilter group;
};

// Each group's first and last id, and the ids beside the groups.
const Edge kEdges[] = {
    { 1, cfColor }, { 12, cfColor }, { 13, cfAlpha }, { 16, cfAlpha }, { 17, cfUser }, { 24, cfUser },
};

const ChannelFilter kFilters[] = { cfColor, cfAlpha, cfUser, ChannelFilter(cfColor | cfUser), cfAll };

} // namespace

TEST(ChannelFilterEdges, GroupOfEveryEdgeId)
{
    for (const Edge& e : kEdges)
        EXPECT_EQ(channelGroup(e.id), e.group) << e.id;
    for (int id : { -1, 0, 25, 26 })
        EXPECT_EQ(channelGroup(id), cfNone) << id;
}

TEST(ChannelFilterEdges, SetFilterSelectsEachGroupsEnds)
{
    std::vector<Channel> list;
    for (const Edge& e : kEdges)
        list.push_back(Channel(e.id));
    list.push_back(chEnd);
    const ChannelSet all(list.data());
    for (ChannelFilter f : kFilters) {
        const ChannelSet got = all.filter(f);
        for (const Edge& e : kEdges)
            EXPECT_EQ(got.has(e.id), (uint32_t(e.group) & uint32_t(f)) != 0) << "id " << e.id << " filter " << f;
    }
}

TEST(ChannelFilterEdges, PlaneSelectsEachGroupsEnds)
{
    PixelPlane plane(ChannelSet::standardChannels(csGray, false), ChannelType_u8, Nuvel::ISize(4, 3), PixelPlane::ProfilePtr());
    for (const Edge& e : kEdges)
        if (!plane.hasChannel(Channel(e.id)))
            plane.addChannel(Channel(e.id), ChannelType_u8);
    for (ChannelFilter f : kFilters) {
        const ChannelSet set = plane.channelSet(f);
        const PixelFormat format = plane.pixelFormat(f);
        for (const Edge& e : kEdges) {
            const bool want = (uint32_t(e.group) & uint32_t(f)) != 0;
            EXPECT_EQ(set.has(e.id), want) << "id " << e.id << " filter " << f;
            EXPECT_EQ(format.hasChannel(e.id), want) << "id " << e.id << " filter " << f;
        }
    }
}
