/*
 * Checks that PixelPlane copies share their channels, and channels their tiles, until someone
 * writes. A plane copy first shares whole channel objects; asking for write access gives it its
 * own channel object that still shares the tiles, and writing a sample then copies the one tile it
 * lies in. The tests watch this through object pointers, tile pointers and the pool's count of
 * live descriptors. Others cover types, resizing, profiles, palettes and channel exchange, and the
 * last runs several threads over the memory limit. Tiles measure 64 x 64 samples, which explains
 * the tile counts and the rectangles expected from fastDifferent.
 */
#include "StorageFixture.h"

#include "datastorage/PixelPlane.h"
#include "datastorage/TileDataAllocator.h"
#include "datastorage/TileDescriptorPool.h"

#include "cmm/cProfile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

using ProfilePtr = PixelPlane::ProfilePtr;

class PixelPlaneTest : public Testing::StorageTest {};

// Makes a new object on every call, so two calls with the same space give profiles of equal
// content but different identity.
ProfilePtr profileOf(CMM::icColorSpaceSignature space)
{
    ProfilePtr p(new CMM::cProfile);
    p->SetColorSpace(space);
    return p;
}

// Takes the channel as const and reads a one-sample rectangle, so it fits a single byte and serves
// u8 channels only.
uint8_t sampleAt(const DataChannel& c, int x, int y)
{
    uint8_t v = 0;
    getData(c, IRect(x, y, x + 1, y + 1), &v, 1);
    return v;
}

// Writes into the channel it is handed. To keep the change out of other planes, callers get that
// channel from a write accessor first.
void setSampleAt(DataChannel& c, int x, int y, uint8_t v)
{
    setData(c, IRect(x, y, x + 1, y + 1), &v, 1);
}

TEST_F(PixelPlaneTest, CopyingAHundredMegapixelPlaneCopiesNoSample)
{
    // Every tile of the red channel is private and holds its own samples.
    DataChannel red(ISize(10000, 10000), ChannelType_u8);
    {
        // Writing the first and last sample (0 and 4095) of each tile makes it private. The inner
        // block ends this writer before the plane takes the channel.
        DataChannel::TileReadWrite w(&red, -1);
        for (int i = 0; i < red.tileCount(); ++i) {
            w.switchTo(i);
            w.samples<uint8_t>()[0] = uint8_t(i);
            w.samples<uint8_t>()[4095] = uint8_t(i + 1);
        }
    }
    PixelPlane plane(red, chRed);
    plane.addChannel(chGreen, ChannelType_u8);
    plane.addChannel(chBlue, ChannelType_u8);
    plane.addChannel(chAlpha, ChannelType_u8);
    ASSERT_EQ(plane.count(), 4);
    // 10000 / 64 is 156.25, so 157 tiles a side and 24649 in all, the last row and column only
    // partly covered by the image.
    ASSERT_EQ(red.tileCount(), 157 * 157);
    const size_t live = TileDescriptorPool::instance()->liveCount();
    ASSERT_GE(live, size_t(157 * 157));

    PixelPlane copy(plane);
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live);
    EXPECT_TRUE(copy.fastIsClone(plane));
    for (Channel id : { chRed, chGreen, chBlue, chAlpha })
        EXPECT_EQ(copy.channelReadOnly(id), plane.channelReadOnly(id)) << "channel objects shared";

    // Write access gives the copy its own channel object, still sharing every tile.
    DataChannel* mine = copy.channelReadWrite(chRed);
    ASSERT_NE(mine, plane.channelReadOnly(chRed));
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live);
    const DataChannel* theirs = plane.channelReadOnly(chRed);
    // Compares tile addresses, not samples: equal content in copied tiles would not be enough
    // here.
    for (int i = 0; i < mine->tileCount(); ++i)
        ASSERT_EQ(mine->pointer_by_number(i), theirs->pointer_by_number(i)) << i;
    EXPECT_EQ(copy.channelReadOnly(chGreen), plane.channelReadOnly(chGreen));

    // One written sample copies exactly one tile.
    const uint8_t before = sampleAt(*theirs, 5000, 5000);
    // The cast wraps 255 to 0, so the new value differs from the old one whatever that was.
    setSampleAt(*mine, 5000, 5000, uint8_t(before + 1));
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live + 1);
    EXPECT_EQ(sampleAt(*theirs, 5000, 5000), before);
    EXPECT_EQ(sampleAt(*mine, 5000, 5000), uint8_t(before + 1));
    Nuvel::Detail::tRegion<int> diff;
    copy.fastDifferent(plane, diff);
    ASSERT_EQ(diff.count(), 1);
    // 5000 / 64 is 78 whole tiles, so the written tile starts at 78 * 64 = 4992 and ends before
    // 5056 in both directions.
    EXPECT_EQ(diff.rects()[0], IRect(4992, 4992, 5056, 5056));

    // And the original's writes stay its own.
    setSampleAt(*plane.channelReadWrite(chRed), 0, 0, 200);
    // The channel objects are separate by now, but this tile is still shared, so the write has to
    // copy it. The copy keeps the 0 that the loop above stored as the first sample of tile 0.
    EXPECT_EQ(sampleAt(*copy.channelReadOnly(chRed), 0, 0), 0);
}

TEST_F(PixelPlaneTest, WriteAccessCopiesOnlySharedChannels)
{
    PixelPlane plane(PixelFormat::qrgbaFormat(), ISize(100, 80), ProfilePtr());
    DataChannel* first = plane.channelReadWrite(chRed);
    EXPECT_EQ(plane.channelReadWrite(chRed), first) << "sole holder keeps its channel";
    setSampleAt(*first, 3, 3, 9);

    // Write-only access of an unshared channel keeps its content.
    EXPECT_EQ(plane.channelWriteOnly(chRed), first);
    EXPECT_EQ(sampleAt(*first, 3, 3), 9);

    PixelPlane copy(plane);
    // The channel is shared now, so write-only access returns a new blank one of the same size and
    // type instead of copying content. The caller has to write every sample it wants to keep.
    DataChannel* blank = copy.channelWriteOnly(chRed);
    EXPECT_NE(blank, first);
    EXPECT_EQ(blank->size(), first->size());
    EXPECT_EQ(blank->type(), first->type());
    EXPECT_EQ(sampleAt(*blank, 3, 3), 0);

    PixelPlane part(plane);
    // With a rectangle smaller than the plane the old content is kept, as samples outside it would
    // otherwise be lost. Even (3, 3), inside the rectangle, still reads 9.
    DataChannel* kept = part.channelWriteOnly(IRect(0, 0, 50, 50), chRed);
    EXPECT_NE(kept, first);
    EXPECT_EQ(sampleAt(*kept, 3, 3), 9);
    EXPECT_NE(part.channelWriteOnly(part.rect(), chGreen), plane.channelReadOnly(chGreen));

    // Ids that name no channel and ids that are merely absent both give null, so callers must test
    // the pointer.
    EXPECT_EQ(plane.channelReadOnly(Channel(25)), nullptr);
    EXPECT_EQ(plane.channelReadWrite(Channel(-3)), nullptr);
    EXPECT_EQ(plane.channelReadOnly(chCyan), nullptr);
}

TEST_F(PixelPlaneTest, QtFormatPlane)
{
    PixelPlane plane(PixelFormat::qrgbaFormat(), ISize(10, 10), ProfilePtr());
    EXPECT_EQ(plane.count(), 4);
    EXPECT_EQ(plane.commonType(), ChannelType_u8);
    // chNone names no channel of this plane; asking for it gives the type the channels share.
    EXPECT_EQ(plane.channelType(chNone), ChannelType_u8);
    for (Channel id : { chRed, chGreen, chBlue, chAlpha })
        EXPECT_TRUE(plane.hasChannel(id));
    // The plane lists its channels by ascending id, so the blue-first order of the format it was
    // built from is not preserved.
    const PixelFormat f = plane.pixelFormat(cfAll);
    ASSERT_EQ(f.count(), 4);
    EXPECT_EQ(f[0].channel, chRed);
    EXPECT_EQ(f[1].channel, chGreen);
    EXPECT_EQ(f[2].channel, chBlue);
    EXPECT_EQ(f[3].channel, chAlpha);
    EXPECT_EQ(plane.channelSet(cfColor).count(), 3);
    EXPECT_EQ(plane.channelSet(cfAlpha).count(), 1);
    EXPECT_EQ(plane.tilesAcross(), 1);
    EXPECT_TRUE(plane.check());
}

TEST_F(PixelPlaneTest, CommonTypeFollowsTheChannels)
{
    PixelPlane plane(ChannelSet::standardChannels(csRGB, false), ChannelType_u16, ISize(70, 70), ProfilePtr());
    EXPECT_EQ(plane.commonType(), ChannelType_u16);
    plane.addChannel(chAlpha, ChannelType_u8);
    EXPECT_EQ(plane.commonType(), 0);
    EXPECT_EQ(plane.colorChannelType(), ChannelType_u16);
    EXPECT_EQ(plane.channelType(chAlpha), ChannelType_u8);
    plane.dropChannel(chAlpha);
    EXPECT_EQ(plane.commonType(), ChannelType_u16);
    EXPECT_EQ(plane.count(), 3);

    const DataChannel* red = plane.channelReadOnly(chRed);
    plane.addChannel(chRed, ChannelType_u16);
    EXPECT_EQ(plane.channelReadOnly(chRed), red) << "same type: nothing changes";
    const uint16_t full = 65535;
    setData(*plane.channelReadWrite(chRed), IRect(1, 1, 2, 2), &full, 2);
    // Adding an id that exists with another type converts the channel in place: 65535 becomes 1.0f
    // and the count stays 3. Red is now float beside u16 green and blue, so both shared types
    // become 0.
    plane.addChannel(chRed, ChannelType_float);
    EXPECT_EQ(plane.channelType(chRed), ChannelType_float);
    float converted = 0;
    getData(*plane.channelReadOnly(chRed), IRect(1, 1, 2, 2), &converted, 4);
    EXPECT_EQ(converted, 1.0f);
    EXPECT_EQ(plane.count(), 3);
    EXPECT_EQ(plane.commonType(), 0);
    EXPECT_EQ(plane.colorChannelType(), 0);

    for (Channel id : { chRed, chGreen, chBlue })
        plane.dropChannel(id);
    EXPECT_EQ(plane.count(), 0);
    EXPECT_EQ(plane.commonType(), 0);
}

TEST_F(PixelPlaneTest, SetDataTypeConvertsStandardChannels)
{
    PixelPlane plane(ChannelSet::standardChannels(csGray, true), ChannelType_u8, ISize(64, 64), ProfilePtr());
    const uint8_t full = 255;
    plane.channelReadWrite(chGray)->fillRect(IRect(0, 0, 10, 10), &full);
    EXPECT_TRUE(plane.setDataType(ChannelType_u16, true));
    EXPECT_EQ(plane.commonType(), ChannelType_u16);
    uint16_t v = 0;
    getData(*plane.channelReadOnly(chGray), IRect(0, 0, 1, 1), &v, 2);
    EXPECT_EQ(v, 65535);

    // With false as second argument the samples are not converted but blanked: the 255 painted
    // above is gone.
    EXPECT_TRUE(plane.setDataType(ChannelType_u8, false)) << "blank channels";
    EXPECT_EQ(sampleAt(*plane.channelReadOnly(chGray), 0, 0), 0);

    plane.addChannel(chUser0, 3);
    // A false result does not mean that nothing changed: gray has become float although chUser0
    // could not be converted.
    EXPECT_FALSE(plane.setDataType(ChannelType_float, true));
    EXPECT_EQ(plane.channelType(chUser0), 3) << "opaque samples are left alone";
    EXPECT_EQ(plane.channelType(chGray), ChannelType_float);
    // Blanking needs no conversion, so the same plane now succeeds.
    EXPECT_TRUE(plane.setDataType(ChannelType_u8, false));
}

TEST_F(PixelPlaneTest, ResizeKeepsOrBlanks)
{
    PixelPlane plane(PixelFormat::qrgbaFormat(), ISize(100, 100), ProfilePtr());
    setSampleAt(*plane.channelReadWrite(chBlue), 50, 60, 7);
    PixelPlane other(plane);
    plane.resize(ISize(300, 200), true);
    EXPECT_EQ(plane.size(), ISize(300, 200));
    // 300 / 64 is 4.7, rounded up to 5 tiles.
    EXPECT_EQ(plane.tilesAcross(), 5);
    EXPECT_TRUE(plane.check());
    EXPECT_EQ(sampleAt(*plane.channelReadOnly(chBlue), 50, 60), 7);
    EXPECT_EQ(other.size(), ISize(100, 100)) << "a copy is not resized";
    plane.resize(ISize(40, 40), false);
    EXPECT_EQ(plane.count(), 4);
    // Starts at 1 so that the 0 checked below must have been written by isMonotone.
    uint8_t v = 1;
    EXPECT_TRUE(plane.channelReadOnly(chBlue)->isMonotone(&v));
    EXPECT_EQ(v, 0);
    EXPECT_EQ(sampleAt(*other.channelReadOnly(chBlue), 50, 60), 7);
}

struct CompatCase {
    const char* name;
    ColorSpace planeSpace; // csNone: a plane with only an alpha channel
    CMM::icColorSpaceSignature profileSpace;
    bool compatible;
};

// Adds a parameter to the storage fixture, so each row below runs as a test of its own.
class PixelPlaneCompatTest : public PixelPlaneTest, public ::testing::WithParamInterface<CompatCase> {};

TEST_P(PixelPlaneCompatTest, ProfileColourSpace)
{
    const CompatCase c = GetParam();
    const ChannelSet channels = c.planeSpace == csNone ? ChannelSet(1u, int(chAlpha))
                                                       : ChannelSet::standardChannels(c.planeSpace, false);
    PixelPlane plane(channels, ChannelType_u8, ISize(8, 8), ProfilePtr());
    EXPECT_EQ(isCompatible(plane, profileOf(c.profileSpace)), c.compatible) << c.name;
    // A missing profile fits any of these planes, and a plane without channels fits any of these
    // profiles. A plane with only alpha is not empty in this sense and refuses RGB.
    EXPECT_TRUE(isCompatible(plane, ProfilePtr())) << c.name;
    EXPECT_TRUE(isCompatible(PixelPlane(), profileOf(c.profileSpace))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Spaces, PixelPlaneCompatTest,
    ::testing::Values(CompatCase { "rgb", csRGB, CMM::icSigRgbData, true },
        CompatCase { "rgb-cmyk", csRGB, CMM::icSigCmykData, false },
        CompatCase { "indexed-rgb", csIndexed, CMM::icSigRgbData, true },
        CompatCase { "gray", csGray, CMM::icSigGrayData, true }, CompatCase { "gray-rgb", csGray, CMM::icSigRgbData, false },
        CompatCase { "cmyk", csCMYK, CMM::icSigCmykData, true }, CompatCase { "lab", csLab, CMM::icSigLabData, true },
        CompatCase { "alpha only", csNone, CMM::icSigRgbData, false }));

TEST_F(PixelPlaneTest, ProfilesAndPalettesAreSharedByIdentity)
{
    const ProfilePtr rgb = profileOf(CMM::icSigRgbData);
    PixelPlane a(PixelFormat::qrgbaFormat(), ISize(64, 64), rgb);
    PixelPlane b(a);
    EXPECT_EQ(b.profile(), rgb);
    EXPECT_TRUE(a.fastIsClone(b));
    b.setProfile(profileOf(CMM::icSigRgbData)); // equal content, other object
    EXPECT_FALSE(a.fastIsClone(b));
    Nuvel::Detail::tRegion<int> region;
    a.fastDifferent(b, region);
    ASSERT_EQ(region.count(), 1);
    // A profile applies to all samples, so another profile object marks the whole grid as
    // different, here a single tile.
    EXPECT_EQ(region.rects()[0], IRect(0, 0, 64, 64));

    DataPalette::shared_ptr_t palette(new DataPalette);
    palette.data()->count = 2;
    palette.data()->colors[1] = 0xFF102030;
    PixelPlane indexed(palette, ISize(50, 50), ProfilePtr());
    EXPECT_TRUE(indexed.hasChannel(chIndexed));
    EXPECT_EQ(indexed.channelType(chIndexed), ChannelType_u8);
    DataPalette::shared_ptr_t same(new DataPalette(*palette.get()));
    indexed.setPalette(same);
    EXPECT_EQ(indexed.palette(), palette) << "equal content keeps the old palette";
    same.exclusiveData();
    // Colour 1 now differs from the palette the plane holds, so setPalette has to take the new
    // one.
    same.data()->colors[1] = 0xFF000000;
    indexed.setPalette(same);
    EXPECT_EQ(indexed.palette(), same);
}

TEST_F(PixelPlaneTest, ChannelSetsDifferInWholeGrid)
{
    PixelPlane a(PixelFormat::qrgbaFormat(), ISize(70, 10), ProfilePtr());
    PixelPlane b(a);
    b.dropChannel(chAlpha);
    Nuvel::Detail::tRegion<int> region;
    a.fastDifferent(b, region);
    ASSERT_EQ(region.count(), 1);
    // The region is made of whole tiles: 70 x 10 pixels need two tiles across and one down, hence
    // 128 x 64.
    EXPECT_EQ(region.rects()[0], IRect(0, 0, 128, 64));
    EXPECT_FALSE(a.fastIsClone(b));
    // The region still holds the rectangle from before; the call has to clear it, not add to it.
    a.fastDifferent(a, region);
    EXPECT_TRUE(region.isEmpty());

    SmartPtr<DataChannel> other(new DataChannel(ISize(70, 10), ChannelType_u8));
    // Taken before the swap, because afterwards `other` holds the plane's former green channel,
    // which b still shares.
    const DataChannel* raw = other.get();
    a.swapChannel(chGreen, other);
    EXPECT_EQ(a.channelReadOnly(chGreen), raw);
    EXPECT_EQ(other.get(), b.channelReadOnly(chGreen));

    PixelPlane c;
    c = a;
    // Self-assignment must not release the channels before taking them again.
    c = c;
    EXPECT_TRUE(c.fastIsClone(a));
    c.swap(b);
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(b.count(), 4);
}

TEST_F(PixelPlaneTest, PlanesBeyondTheCapComeBackFromSwapOnSeveralThreads)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(12); // 12 MiB
    // Read before the work, so the check at the end counts only evictions that happen from here
    // on.
    const auto before = TileDataAllocator::statistics();
    // 2048 x 1536 bytes are 3 MiB a channel, 12 MiB for four. Four threads together write 48 MiB
    // against a limit of 12, so tiles must leave memory and return.
    const int W = 2048, H = 1536;
    PixelPlane shared(PixelFormat::qrgbaFormat(), ISize(W, H), ProfilePtr());
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    // t is captured by value because the loop changes it while earlier threads run; the rest is
    // shared by reference.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            // Each thread's copy becomes 12 MiB of its own samples.
            PixelPlane mine(shared);
            std::vector<uint8_t> row(W), back(W);
            for (int round = 0; round < 2; ++round) {
                for (Channel id : { chRed, chGreen, chBlue, chAlpha }) {
                    DataChannel* c = mine.channelReadWrite(id);
                    for (int y = 0; y < H; ++y) {
                        // Thread, channel and round all enter the value, so a tile restored from
                        // the wrong one shows up. Red (2) in thread 1, round 1 starts with 14 + 11
                        // + 13 = 38.
                        for (int x = 0; x < W; ++x)
                            row[size_t(x)] = uint8_t(x * 3 + y * 5 + int(id) * 7 + t * 11 + round * 13);
                        setData(*c, IRect(0, y, W, y + 1), row.data(), W);
                    }
                }
                // Reading starts only after all four channels are written, which gives the first
                // ones time to be pushed out.
                for (Channel id : { chRed, chGreen, chBlue, chAlpha }) {
                    const DataChannel* c = mine.channelReadOnly(id);
                    for (int y = 0; y < H; ++y) {
                        getData(*c, IRect(0, y, W, y + 1), back.data(), W);
                        for (int x = 0; x < W; ++x)
                            wrong += back[size_t(x)] != uint8_t(x * 3 + y * 5 + int(id) * 7 + t * 11 + round * 13);
                    }
                }
            }
        });
    // The threads refer to `shared` and `wrong` on this stack, so they must end before the results
    // are read.
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(TileDataAllocator::statistics().chunksEvicted, before.chunksEvicted);
    // The source plane is still blank: the threads wrote only to tiles of their own.
    uint8_t v = 1;
    EXPECT_TRUE(shared.channelReadOnly(chRed)->isMonotone(&v));
    EXPECT_EQ(v, 0);
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
