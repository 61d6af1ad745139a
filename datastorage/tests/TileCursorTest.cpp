#include "StorageFixture.h"

#include "datastorage/DataChannel.h"
#include "datastorage/MonotoneCache.h"
#include "datastorage/TileDescriptorPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

using RW = DataChannel::TileReadWrite;
using RO = DataChannel::TileReadOnly;

class TileCursorTest : public Testing::StorageTest {};

const TileDescriptor* zeroTile(int bytesPerSample)
{
    TilePtr zero;
    MonotoneCache::getMonotone(zero, bytesPerSample, nullptr);
    return zero.get(); // the cache keeps it
}

TEST_F(TileCursorTest, CursorsOutsideTheGridHoldNothing)
{
    DataChannel c(ISize(100, 100), ChannelType_u8);
    for (int index : { -1, 4, 1000, -7 }) {
        RO r(&c, index);
        EXPECT_FALSE(r.valid());
        EXPECT_EQ(r.data(), nullptr);
        EXPECT_EQ(r.index(), -1);
        RW w(&c, index);
        EXPECT_FALSE(w.valid());
        EXPECT_EQ(w.data(), nullptr);
    }
    RO none(nullptr, 0);
    EXPECT_FALSE(none.valid());
    EXPECT_EQ(zeroTile(1)->readLocks() + zeroTile(1)->writeLocks(), 0);
}

TEST_F(TileCursorTest, FirstWriteMakesAPrivateZeroCopy)
{
    DataChannel c(ISize(256, 64), ChannelType_u16);
    const TileDescriptor* zero = zeroTile(2);
    {
        RW w(&c, 1);
        EXPECT_NE(w.tile(), zero);
        EXPECT_EQ(w.tile()->refCount(), 1u);
        const uint16_t* p = w.samples<uint16_t>();
        for (int i = 0; i < TileDescriptor::Samples; ++i)
            ASSERT_EQ(p[i], 0);
        w.samples<uint16_t>()[5] = 3;
    }
    EXPECT_EQ(c.pointer_by_number(0), zero);
    EXPECT_NE(c.pointer_by_number(1), zero);
    EXPECT_EQ(c.pointer_by_number(2), zero);
    EXPECT_EQ(c.pointer_by_number(3), zero);
    RO r(&c, 1);
    EXPECT_EQ(r.samples<uint16_t>()[5], 3);
}

struct StrategyCase {
    RW::MonotoneStrategy strategy;
    int stateAfterDone; // of the written tile before anyone asks
};

class TileCursorStrategyTest : public TileCursorTest, public ::testing::WithParamInterface<StrategyCase> {};

TEST_P(TileCursorStrategyTest, UniformInteriorTileEndsInTheCache)
{
    const StrategyCase sc = GetParam();
    DataChannel c(ISize(128, 128), ChannelType_u8);
    const TileDescriptor* written;
    {
        RW w(&c, 0, sc.strategy);
        std::memset(w.data(), 42, 4096);
        written = w.tile();
    }
    TilePtr cached;
    const uint8_t v = 42;
    if (sc.strategy == RW::Probe) {
        EXPECT_EQ(c.pointer_by_number(0), written);
        EXPECT_EQ(written->rawMonotoneState(), sc.stateAfterDone);
        EXPECT_FALSE(MonotoneCache::isExist(written));
        RO r(&c, 0); // the next query settles and shares it
    }
    MonotoneCache::getMonotone(cached, 1, &v);
    EXPECT_EQ(c.pointer_by_number(0), cached.get());
    EXPECT_EQ(cached->rawMonotoneState(), TileDescriptor::Monotone);
}

INSTANTIATE_TEST_SUITE_P(Strategies, TileCursorStrategyTest,
    ::testing::Values(StrategyCase { RW::Probe, TileDescriptor::MaybeMonotone },
        StrategyCase { RW::FullCheck, TileDescriptor::Monotone }));

struct DoneCase {
    const char* name;
    RW::MonotoneStrategy strategy;
    int odd;       // index of a differing byte, -1 none
    int stateAfter; // raw state right after done()
};

class TileCursorDoneTest : public TileCursorTest, public ::testing::WithParamInterface<DoneCase> {};

TEST_P(TileCursorDoneTest, StateTableOfAnInteriorTile)
{
    const DoneCase dc = GetParam();
    DataChannel c(ISize(128, 128), ChannelType_u8);
    const TileDescriptor* tile;
    {
        RW w(&c, 0, dc.strategy);
        std::memset(w.data(), 3, 4096);
        if (dc.odd >= 0)
            w.samples<uint8_t>()[dc.odd] = 4;
        tile = w.tile();
    }
    ASSERT_EQ(c.pointer_by_number(0), tile) << dc.name;
    EXPECT_EQ(tile->rawMonotoneState(), dc.stateAfter) << dc.name;
    EXPECT_FALSE(c.isTileMonotone(0)) << dc.name;
    EXPECT_EQ(tile->rawMonotoneState(), 0) << dc.name << ": settled by the query";
}

INSTANTIATE_TEST_SUITE_P(Table, TileCursorDoneTest,
    ::testing::Values(DoneCase { "probe misses the middle", RW::Probe, 2000, 2 },
        DoneCase { "probe sees the start", RW::Probe, 10, 0 }, DoneCase { "probe sees the end", RW::Probe, 4090, 0 },
        DoneCase { "full check", RW::FullCheck, 2000, 2 }));

TEST_F(TileCursorTest, EdgeTileUniformInsideTheChannelIsShared)
{
    DataChannel c(ISize(100, 100), ChannelType_u8);
    {
        RW w(&c, 3, RW::Probe);
        uint8_t* p = w.samples<uint8_t>();
        for (int i = 0; i < 4096; ++i)
            p[i] = uint8_t(i); // margin: anything
        for (int y = 0; y < 36; ++y)
            std::memset(p + y * 64, 77, 36);
    }
    TilePtr cached;
    const uint8_t v = 77;
    MonotoneCache::getMonotone(cached, 1, &v);
    EXPECT_EQ(c.pointer_by_number(3), cached.get());
    {
        RW w(&c, 1, RW::FullCheck);
        std::memset(w.data(), 77, 4096);
        w.samples<uint8_t>()[35] = 1; // inside the channel (x = 99)
    }
    RW twice(&c, 1);
    twice.done();
    RW again(twice); // a copy of a cursor on no tile holds nothing
    EXPECT_FALSE(again.valid());
    EXPECT_NE(c.pointer_by_number(1), cached.get());
    EXPECT_EQ(c.pointer_by_number(1)->rawMonotoneState(), 0);
}

TEST_F(TileCursorTest, OnlyTheLastOfTwoWritersTests)
{
    DataChannel c(ISize(128, 128), ChannelType_u8);
    RW first(&c, 0, RW::FullCheck);
    std::memset(first.data(), 9, 4096);
    RW second(&c, 0, RW::FullCheck);
    EXPECT_EQ(second.tile(), first.tile()) << "a private tile is shared by writers of its channel";
    EXPECT_EQ(first.tile()->writeLocks(), 2);
    const TileDescriptor* tile = first.tile();
    first.done();
    EXPECT_EQ(c.pointer_by_number(0), tile);
    EXPECT_EQ(tile->rawMonotoneState(), 0) << "no test by the first";
    first.done(); // twice: nothing
    second.done();
    TilePtr cached;
    const uint8_t v = 9;
    MonotoneCache::getMonotone(cached, 1, &v);
    EXPECT_EQ(c.pointer_by_number(0), cached.get());
}

TEST_F(TileCursorTest, CopiedCursorsHoldTheirOwnLocks)
{
    DataChannel c(ISize(64, 64), ChannelType_u8);
    {
        RW w(&c, 0);
        w.samples<uint8_t>()[0] = 1;
    }
    const TileDescriptor* tile = c.pointer_by_number(0);
    RO a(&c, 0);
    {
        RO b(a);
        EXPECT_EQ(b.data(), a.data());
        EXPECT_EQ(tile->readLocks(), 2);
        RO d;
        d = b;
        EXPECT_EQ(tile->readLocks(), 3);
        d = d;
        EXPECT_EQ(tile->readLocks(), 3);
        RO moved(std::move(d));
        EXPECT_EQ(tile->readLocks(), 3);
        EXPECT_EQ(d.data(), nullptr);
    }
    EXPECT_EQ(tile->readLocks(), 1);
    a.switchTo(0);
    EXPECT_EQ(tile->readLocks(), 1);
    a.switchTo(-1);
    EXPECT_EQ(tile->readLocks(), 0);
    EXPECT_FALSE(a.valid());
}

TEST_F(TileCursorTest, AssigningAWriteCursorFinishesItsFormerTile)
{
    DataChannel c(ISize(256, 64), ChannelType_u8);
    RW a(&c, 0, RW::FullCheck);
    std::memset(a.data(), 6, 4096);
    RW b(&c, 2);
    a = b; // tile 0 is let go with its full check
    TilePtr cached;
    const uint8_t v = 6;
    MonotoneCache::getMonotone(cached, 1, &v);
    EXPECT_EQ(c.pointer_by_number(0), cached.get());
    EXPECT_EQ(a.tile(), b.tile());
    EXPECT_EQ(b.tile()->writeLocks(), 2);
    EXPECT_EQ(a.monotoneStrategy(), RW::Probe);
}

TEST_F(TileCursorTest, ReplacedTileLivesUntilTheCursorLetsGo)
{
    DataChannel c(ISize(64, 64), ChannelType_u8);
    {
        RW w(&c, 0);
        std::memset(w.data(), 5, 4096);
        w.samples<uint8_t>()[100] = 6;
    }
    RO reader(&c, 0);
    const size_t live = TileDescriptorPool::instance()->liveCount();
    c.fillRect(c.rect(), nullptr); // the slot now holds the zero tile
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live) << "still read-locked";
    EXPECT_EQ(reader.samples<uint8_t>()[100], 6);
    reader.switchTo(-1);
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live - 1);
}

TEST_F(TileCursorTest, WideOpaqueSamplesProbeWholeSamples)
{
    DataChannel c(ISize(128, 128), 24);
    unsigned char sample[24];
    for (int i = 0; i < 24; ++i)
        sample[i] = uint8_t(i * 3 + 1);
    {
        RW w(&c, 0);
        unsigned char* p = static_cast<unsigned char*>(w.data());
        for (int i = 0; i < 4096; ++i)
            std::memcpy(p + i * 24, sample, 24);
    }
    EXPECT_TRUE(c.isTileMonotone(0));
    unsigned char back[24] = {};
    c.getTileMonotoneValue(0, back);
    EXPECT_EQ(std::memcmp(back, sample, 24), 0);
    unsigned char whole[24] = {};
    EXPECT_FALSE(c.isMonotone(whole));
    EXPECT_TRUE(c.isMonotone(IRect(0, 0, 64, 64), whole));
    EXPECT_EQ(std::memcmp(whole, sample, 24), 0);
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
