#include "StorageFixture.h"

#include "datastorage/DataChannel.h"
#include "datastorage/MonotoneCache.h"
#include "datastorage/TileDescriptorPool.h"

#include <gtest/gtest.h>

#include <algorithm>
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


// ---- Access: Keep against Overwrite ----

// A tile of u8 samples that is not uniform: sample i is (i * 7 + seed) & 255.
void writePattern(RW& w, int seed)
{
    uint8_t* p = w.samples<uint8_t>();
    for (int i = 0; i < TileDescriptor::Samples; ++i)
        p[i] = uint8_t(i * 7 + seed);
}

bool hasPattern(const void* data, int seed, int columns = 64, int rows = 64)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            if (p[y * 64 + x] != uint8_t((y * 64 + x) * 7 + seed))
                return false;
    return true;
}

struct AccessCase {
    const char* name;
    ISize size;     // channel size
    int index;      // tile opened
    bool shared;    // the tile is shared with a copy of the channel first
    RW::Access access;
    bool keepsSamples; // the cursor shows the former samples
};

class TileCursorAccessTest : public TileCursorTest, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(TileCursorAccessTest, SharedTilesBecomePrivateAndFormerSamplesAsStated)
{
    const AccessCase ac = GetParam();
    DataChannel c(ac.size, ChannelType_u8);
    {
        RW w(&c, ac.index);
        writePattern(w, 11);
    }
    DataChannel copy(c);
    const TileDescriptor* before = c.pointer_by_number(ac.index);
    if (!ac.shared)
        copy = DataChannel();
    {
        RW w(&c, ac.index, RW::Probe, ac.access);
        EXPECT_EQ(w.tile() != before, ac.shared) << ac.name << ": a shared tile is replaced, a private one kept";
        if (ac.keepsSamples) {
            EXPECT_TRUE(hasPattern(w.data(), 11)) << ac.name;
        }
        writePattern(w, 5); // the caller's promise: every sample
    }
    RO r(&c, ac.index);
    EXPECT_TRUE(hasPattern(r.data(), 5)) << ac.name;
    if (ac.shared) {
        RO old(&copy, ac.index);
        EXPECT_EQ(old.tile(), before) << ac.name;
        EXPECT_TRUE(hasPattern(old.data(), 11)) << ac.name << ": the other channel keeps its samples";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TileCursorAccessTest,
    ::testing::Values(AccessCase { "keep, shared interior", ISize(128, 128), 3, true, RW::Keep, true },
        AccessCase { "overwrite, shared interior", ISize(128, 128), 3, true, RW::Overwrite, false },
        AccessCase { "overwrite, shared edge tile", ISize(100, 100), 3, true, RW::Overwrite, true },
        AccessCase { "overwrite, private interior", ISize(128, 128), 0, false, RW::Overwrite, true },
        AccessCase { "keep, private edge", ISize(100, 100), 1, false, RW::Keep, true }));

TEST_F(TileCursorTest, OverwriteLeavesFreshMemoryUncleared)
{
    // Tile memory is handed out last-freed first: a tile written with a
    // pattern and freed gives its slot to the next tile. Keep clears it (the
    // channel's zero tile is copied); Overwrite leaves the pattern.
    for (RW::Access access : {RW::Keep, RW::Overwrite}) {
        const void* freed;
        {
            DataChannel scratch(ISize(64, 64), ChannelType_u8);
            RW w(&scratch, 0);
            writePattern(w, 99);
            freed = w.data();
        }
        DataChannel c(ISize(64, 64), ChannelType_u8);
        RW w(&c, 0, RW::Probe, access);
        if (w.data() != freed)
            GTEST_SKIP() << "the allocator did not hand out the freed slot again";
        if (access == RW::Keep) {
            const uint8_t* p = w.samples<uint8_t>();
            EXPECT_TRUE(std::all_of(p, p + TileDescriptor::Samples, [](uint8_t v) { return v == 0; }));
        } else {
            EXPECT_TRUE(hasPattern(w.data(), 99)) << "the zero tile was copied";
        }
        writePattern(w, 1);
    }
}

TEST_F(TileCursorTest, SetDataOverWholeAndPartTilesKeepsTheRestAndTheSharedCopy)
{
    // 3 x 2 tiles with an edge column; the rectangle covers tile 1 whole,
    // parts of tiles 0, 2 (edge), 3, 4 and 5.
    const int w = 170, h = 128;
    DataChannel c(ISize(w, h), ChannelType_u8);
    std::vector<uint8_t> first(size_t(w) * h);
    for (size_t i = 0; i < first.size(); ++i)
        first[i] = uint8_t(i * 13 + 1);
    setData(c, c.rect(), first.data(), unsigned(w));
    const DataChannel copy(c);
    const IRect rect(40, 0, 150, 70);
    std::vector<uint8_t> patch(size_t(rect.width()) * rect.height());
    for (size_t i = 0; i < patch.size(); ++i)
        patch[i] = uint8_t(i * 5 + 200);
    setData(c, rect, patch.data(), unsigned(rect.width()));

    std::vector<uint8_t> expect = first, got(first.size()), old(first.size());
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            expect[size_t(y) * w + x] = patch[size_t(y - rect.top) * rect.width() + (x - rect.left)];
    getData(c, c.rect(), got.data(), unsigned(w));
    getData(copy, copy.rect(), old.data(), unsigned(w));
    EXPECT_EQ(got, expect);
    EXPECT_EQ(old, first);
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
