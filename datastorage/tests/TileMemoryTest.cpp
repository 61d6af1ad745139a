// Tile descriptors, their pool and the tile data allocator with eviction.

#include "FileSizeLimit.h"
#include "StorageFixture.h"

#include "datastorage/SwapFile.h"
#include "datastorage/TileDataAllocator.h"
#include "datastorage/TileDescriptor.h"
#include "datastorage/TileDescriptorPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

using Testing::StorageTest;

// Fills every byte of the tile from a seed, so that each tile differs.
void writePattern(const TileDescriptor& tile, unsigned seed)
{
    tile.lock(TileDescriptor::WriteLock);
    unsigned char* p = static_cast<unsigned char*>(tile.data());
    for (unsigned i = 0; i < tile.tileBytes(); ++i)
        p[i] = static_cast<unsigned char>(seed * 131 + i * 7 + (i >> 8));
    tile.markAsChanged();
    tile.unlock(TileDescriptor::WriteLock);
}

bool hasPattern(const TileDescriptor& tile, unsigned seed)
{
    tile.lock(TileDescriptor::ReadLock);
    const unsigned char* p = static_cast<const unsigned char*>(tile.data());
    bool same = true;
    for (unsigned i = 0; i < tile.tileBytes() && same; ++i)
        same = p[i] == static_cast<unsigned char>(seed * 131 + i * 7 + (i >> 8));
    tile.unlock(TileDescriptor::ReadLock);
    return same;
}

std::vector<TilePtr> makeTiles(int count, int bytesPerSample, unsigned seed = 0)
{
    std::vector<TilePtr> tiles;
    for (int i = 0; i < count; ++i) {
        tiles.emplace_back(new TileDescriptor(bytesPerSample));
        writePattern(*tiles.back(), seed + unsigned(i));
    }
    return tiles;
}

class TileMemoryTest : public StorageTest {};

TEST_F(TileMemoryTest, HandlesCountAndTheLastOneFrees)
{
    TilePtr a(new TileDescriptor(1));
    EXPECT_EQ(a->refCount(), 1u);
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 1u);
    {
        TilePtr b = a;
        TilePtr c;
        c = b;
        c = c; // self-assignment keeps the count
        EXPECT_EQ(a->refCount(), 3u);
    }
    EXPECT_EQ(a->refCount(), 1u);
    a.reset();
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 0u);
}

TEST_F(TileMemoryTest, LockedTileOutlivesItsLastHandleAndIsFreedOnce)
{
    TilePtr tile(new TileDescriptor(2));
    const TileDescriptor* raw = tile.get();
    raw->lock(TileDescriptor::ReadLock);
    raw->lock(TileDescriptor::WriteLock);
    tile.reset();
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 1u);
    EXPECT_EQ(raw->readLocks(), 1);
    raw->unlock(TileDescriptor::ReadLock);
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 1u);
    raw->unlock(TileDescriptor::WriteLock);
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 0u);
}

TEST_F(TileMemoryTest, PoolOpensChunksAndStopsAtItsLimit)
{
    ASSERT_TRUE(TileDescriptorPool::instance()->setLimits(4, 2));
    std::vector<TilePtr> tiles;
    for (int i = 0; i < 4; ++i)
        tiles.emplace_back(new TileDescriptor(1));
    EXPECT_EQ(TileDescriptorPool::instance()->chunkCount(), 1u);
    for (int i = 0; i < 4; ++i)
        tiles.emplace_back(new TileDescriptor(1));
    EXPECT_EQ(TileDescriptorPool::instance()->chunkCount(), 2u);
    EXPECT_FALSE(TileDescriptorPool::instance()->setLimits(8, 8)) << "limits change only while empty";
    try {
        TilePtr extra(new TileDescriptor(1));
        FAIL() << "a ninth descriptor was handed out";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "TileDescriptor limit reached");
    }
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 8u);
    // Emptying the first chunk deletes it at once.
    tiles.erase(tiles.begin(), tiles.begin() + 4);
    EXPECT_EQ(TileDescriptorPool::instance()->chunkCount(), 1u);
    tiles.clear();
    EXPECT_EQ(TileDescriptorPool::instance()->chunkCount(), 0u);
}

TEST_F(TileMemoryTest, FailedSlotBindingGivesTheDescriptorBack)
{
    EXPECT_THROW(TileDescriptor(0), std::logic_error);
    EXPECT_THROW(TilePtr(new TileDescriptor(128)), std::logic_error);
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 0u);
}

struct ChunkCase {
    int bytesPerSample;
    int tilesPerChunk;
};

class TileChunkTest : public TileMemoryTest, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(TileChunkTest, OneChunkHoldsOneMebibyteOfSamples)
{
    const ChunkCase c = GetParam();
    std::vector<TilePtr> tiles;
    for (int i = 0; i < c.tilesPerChunk; ++i)
        tiles.emplace_back(new TileDescriptor(c.bytesPerSample));
    EXPECT_EQ(TileDataAllocator::statistics().chunks, 1u);
    tiles.emplace_back(new TileDescriptor(c.bytesPerSample));
    EXPECT_EQ(TileDataAllocator::statistics().chunks, 2u);
    // Dropping the only tile of the second chunk deletes that chunk.
    tiles.pop_back();
    EXPECT_EQ(TileDataAllocator::statistics().chunks, 1u);
    // A freed slot of the full chunk is reused before a new chunk is made.
    tiles.erase(tiles.begin() + 3);
    tiles.emplace_back(new TileDescriptor(c.bytesPerSample));
    EXPECT_EQ(TileDataAllocator::statistics().chunks, 1u);
}

INSTANTIATE_TEST_SUITE_P(SampleSizes, TileChunkTest,
    ::testing::Values(ChunkCase { 1, 256 }, ChunkCase { 2, 128 }, ChunkCase { 3, 85 }, ChunkCase { 4, 64 },
        ChunkCase { 8, 32 }, ChunkCase { 127, 2 }));

TEST_F(TileMemoryTest, EvictedTilesComeBackBitExact)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(2);
    const auto before = TileDataAllocator::statistics();
    std::vector<TilePtr> tiles = makeTiles(3 * 256, 1);
    const auto after = TileDataAllocator::statistics();
    EXPECT_EQ(after.chunks, 2u);
    EXPECT_GE(after.chunksEvicted - before.chunksEvicted, 1u);
    EXPECT_GE(after.tilesSaved - before.tilesSaved, 256u);
    int resident = 0;
    for (const TilePtr& t : tiles)
        resident += t->isResident();
    EXPECT_LE(resident, 512);
    EXPECT_GT(SwapFile::instance()->usedBlocks(), 0);
    for (size_t i = 0; i < tiles.size(); ++i)
        ASSERT_TRUE(hasPattern(*tiles[i], unsigned(i))) << "tile " << i;
    EXPECT_GT(TileDataAllocator::statistics().tilesRestored, after.tilesRestored);
}

// A full disk under the swap file: the tile that needed the room fails with
// SwapFileFull, no tile loses its samples, and with room again every tile
// comes back.
TEST_F(TileMemoryTest, AFullSwapFileFailsTheNewTileAndLosesNothing)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(1);
    SwapFile* swap = SwapFile::instance();
    ASSERT_TRUE(swap->releaseSpaceWhenUnused());
    std::vector<TilePtr> tiles = makeTiles(256, 1); // one full chunk
    const auto before = TileDataAllocator::statistics();
    {
        // Room for 100 one-block tiles: the chunk's 256 do not fit.
        Testing::FileSizeLimit limit(101 * 4096);
        EXPECT_THROW(tiles.emplace_back(new TileDescriptor(1)), SwapFileFull);
        EXPECT_EQ(tiles.size(), 256u);
        EXPECT_EQ(TileDataAllocator::statistics().chunksEvicted, before.chunksEvicted);
        for (const TilePtr& t : tiles)
            ASSERT_TRUE(t->isResident());
    }
    // Room again: the next tile evicts the chunk; all come back bit-exact.
    tiles.emplace_back(new TileDescriptor(1));
    writePattern(*tiles.back(), 256);
    for (size_t i = 0; i < tiles.size(); ++i)
        ASSERT_TRUE(hasPattern(*tiles[i], unsigned(i))) << "tile " << i;
}

// Lowering the cap with a full swap file keeps the chunks it cannot save.
TEST_F(TileMemoryTest, LoweringTheCapOnAFullDiskKeepsTheChunks)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(4);
    ASSERT_TRUE(SwapFile::instance()->releaseSpaceWhenUnused());
    std::vector<TilePtr> tiles = makeTiles(3 * 256, 1);
    {
        Testing::FileSizeLimit limit(8 * 4096);
        TileDataAllocator::setLimit(1);
    }
    EXPECT_EQ(TileDataAllocator::limit(), 1u);
    EXPECT_EQ(TileDataAllocator::statistics().chunks, 3u);
    for (size_t i = 0; i < tiles.size(); ++i)
        ASSERT_TRUE(hasPattern(*tiles[i], unsigned(i))) << "tile " << i;
}

// Second chance: a chunk used since the sweep last looked at it is passed
// over once (its flag cleared) and taken on the next sweep that finds it
// unused. The hand stands on the last victim, so each sweep looks at the
// other chunk first.
TEST_F(TileMemoryTest, ARecentlyUsedChunkGetsASecondChance)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(2);
    std::vector<TilePtr> a = makeTiles(256, 1, 0);   // one chunk, used
    std::vector<TilePtr> b = makeTiles(256, 1, 500); // the other, used
    // Both used: the sweep clears both flags, then takes one of them.
    TilePtr fresh(new TileDescriptor(1)); // bound, never locked: its chunk stays unused
    ASSERT_NE(a[0]->isResident(), b[0]->isResident());
    std::vector<TilePtr>& kept = a[0]->isResident() ? a : b;
    // The chunk left over is used again: the sweep, which looks at it first,
    // passes it over and takes the unused one (fresh's).
    ASSERT_TRUE(hasPattern(*kept[3], kept == a ? 3 : 503));
    const auto before = TileDataAllocator::statistics();
    TilePtr wide(new TileDescriptor(2)); // another bin: a chunk must go
    EXPECT_EQ(TileDataAllocator::statistics().chunksEvicted, before.chunksEvicted + 1);
    EXPECT_FALSE(fresh->isResident()) << "the unused chunk was not the victim";
    for (const TilePtr& t : kept)
        ASSERT_TRUE(t->isResident()) << "the recently used chunk lost its second chance";
    // Nothing of it was used since that sweep cleared its flag: the next
    // sweep takes it.
    TilePtr wider(new TileDescriptor(4));
    for (const TilePtr& t : kept)
        ASSERT_FALSE(t->isResident());
    EXPECT_TRUE(wide->isResident());
    for (size_t i = 0; i < a.size(); ++i)
        ASSERT_TRUE(hasPattern(*a[i], unsigned(i))) << "tile " << i;
    for (size_t i = 0; i < b.size(); ++i)
        ASSERT_TRUE(hasPattern(*b[i], 500 + unsigned(i))) << "tile " << i;
}

// A chunk whose changed tiles find no room in the swap file is passed over:
// the sweep goes on and takes a chunk that needs no room (its tiles are
// clean), and nothing is lost.
TEST_F(TileMemoryTest, AFullSwapFilePassesOverTheChunkAndTheSweepGoesOn)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(2);
    SwapFile* swap = SwapFile::instance();
    ASSERT_TRUE(swap->releaseSpaceWhenUnused());
    // a chunk of clean tiles: saved once, so evicting it writes nothing;
    // then the changed ones, in the chunk the sweep looks at first
    std::vector<TilePtr> clean = makeTiles(256, 1, 700);
    for (const TilePtr& t : clean)
        ASSERT_TRUE(TileDataAllocator::dumpToSwap(t.get()));
    std::vector<TilePtr> dirty = makeTiles(256, 1, 0);
    const auto before = TileDataAllocator::statistics();
    {
        // room for what is already in the swap file and a few blocks more
        Testing::FileSizeLimit limit((swap->usedBlocks() + 4) * 4096);
        TilePtr extra(new TileDescriptor(2));
        EXPECT_TRUE(extra->isResident());
        EXPECT_EQ(TileDataAllocator::statistics().chunksEvicted, before.chunksEvicted + 1);
        for (const TilePtr& t : dirty)
            ASSERT_TRUE(t->isResident()) << "the chunk that could not be saved was taken";
        for (const TilePtr& t : clean)
            ASSERT_FALSE(t->isResident());
    }
    for (size_t i = 0; i < dirty.size(); ++i)
        ASSERT_TRUE(hasPattern(*dirty[i], unsigned(i))) << "tile " << i;
    for (size_t i = 0; i < clean.size(); ++i)
        ASSERT_TRUE(hasPattern(*clean[i], 700 + unsigned(i))) << "tile " << i;
}

TEST_F(TileMemoryTest, WiderSamplesUseChainsOfBlocks)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(1);
    std::vector<TilePtr> wide = makeTiles(32, 8, 100);
    std::vector<TilePtr> narrow = makeTiles(1, 1, 200); // evicts the 8-byte chunk
    EXPECT_FALSE(wide[0]->isResident());
    EXPECT_EQ(SwapFile::instance()->chainLength(wide[0]->swapChain()), 8);
    for (size_t i = 0; i < wide.size(); ++i)
        ASSERT_TRUE(hasPattern(*wide[i], 100 + unsigned(i)));
    EXPECT_FALSE(narrow[0]->isResident());
    EXPECT_TRUE(hasPattern(*narrow[0], 200));
}

TEST_F(TileMemoryTest, CleanTilesAreNotSavedAgain)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(1);
    std::vector<TilePtr> first = makeTiles(256, 1);
    std::vector<TilePtr> second = makeTiles(256, 1, 1000); // evicts the first chunk
    const uint64_t saved = TileDataAllocator::statistics().tilesSaved;
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_TRUE(hasPattern(*first[i], unsigned(i))); // evicts the second, restores the first
    EXPECT_EQ(TileDataAllocator::statistics().tilesSaved, saved + 256);
    for (size_t i = 0; i < second.size(); ++i)
        ASSERT_TRUE(hasPattern(*second[i], 1000 + unsigned(i))); // first chunk is clean now
    EXPECT_EQ(TileDataAllocator::statistics().tilesSaved, saved + 256);
}

TEST_F(TileMemoryTest, LockedChunksAreNeverEvicted)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(2);
    std::vector<TilePtr> first = makeTiles(256, 1);
    first[17]->lock(TileDescriptor::ReadLock);
    std::vector<TilePtr> more = makeTiles(2 * 256, 1, 300);
    EXPECT_TRUE(first[17]->isResident());
    EXPECT_TRUE(first[0]->isResident()) << "the whole chunk of a locked tile stays";
    first[17]->unlock(TileDescriptor::ReadLock);
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_TRUE(hasPattern(*first[i], unsigned(i)));
}

TEST_F(TileMemoryTest, NoEvictableChunkFailsTheAllocation)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(1);
    std::vector<TilePtr> tiles = makeTiles(256, 1);
    tiles[0]->lock(TileDescriptor::WriteLock);
    try {
        TilePtr extra(new TileDescriptor(1));
        FAIL() << "allocation succeeded with every chunk locked";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "findPrey() failed");
    }
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 256u);
    tiles[0]->unlock(TileDescriptor::WriteLock);
    TilePtr extra(new TileDescriptor(1)); // now the chunk can go
    EXPECT_FALSE(tiles[0]->isResident());
}

TEST_F(TileMemoryTest, SetLimitClampsAndShrinks)
{
    TileDataAllocator::setLimit(10);
    EXPECT_EQ(TileDataAllocator::limit(), 32u);
    TileDataAllocator::setLimit(5000);
    EXPECT_EQ(TileDataAllocator::limit(), 1536u);
    TileDataAllocator::setLimit(TileDataAllocator::MaxChunks + 1);
    EXPECT_EQ(TileDataAllocator::limit(), 1536u);
    std::vector<TilePtr> tiles = makeTiles(40 * 256, 1);
    EXPECT_EQ(TileDataAllocator::statistics().chunks, 40u);
    TileDataAllocator::setLimit(32);
    EXPECT_EQ(TileDataAllocator::statistics().chunks, 32u);
    for (size_t i = 0; i < tiles.size(); i += 97)
        ASSERT_TRUE(hasPattern(*tiles[i], unsigned(i)));
}

TEST_F(TileMemoryTest, DroppedTilesGiveBackTheirSwapChains)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(1);
    std::vector<TilePtr> first = makeTiles(64, 4);
    std::vector<TilePtr> second = makeTiles(1, 1); // evicts the float chunk
    EXPECT_EQ(SwapFile::instance()->usedBlocks(), 64 * 4);
    first.clear();
    EXPECT_EQ(SwapFile::instance()->usedBlocks(), 0);
}

TEST_F(TileMemoryTest, DumpedTileIsCleanWhenEvicted)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(1);
    std::vector<TilePtr> tiles = makeTiles(1, 2, 7);
    EXPECT_EQ(tiles[0]->swapChain(), 0);
    EXPECT_TRUE(TileDataAllocator::dumpToSwap(tiles[0].get()));
    EXPECT_EQ(SwapFile::instance()->chainLength(tiles[0]->swapChain()), 2);
    const uint64_t saved = TileDataAllocator::statistics().tilesSaved;
    std::vector<TilePtr> other = makeTiles(1, 1); // evicts the 16-bit chunk
    EXPECT_FALSE(tiles[0]->isResident());
    EXPECT_EQ(TileDataAllocator::statistics().tilesSaved, saved) << "already saved";
    EXPECT_TRUE(hasPattern(*tiles[0], 7));
}

// Monotone states.

struct UniformCase {
    int bytesPerSample;
    bool uniform;
    int differingSample; // -1: none
};

class TileUniformityTest : public TileMemoryTest, public ::testing::WithParamInterface<UniformCase> {
protected:
    // A tile in the pending state (2), as a write cursor leaves it.
    TilePtr pendingTile()
    {
        const UniformCase c = GetParam();
        TilePtr tile(new TileDescriptor(c.bytesPerSample));
        tile->lock(TileDescriptor::WriteLock);
        unsigned char* p = static_cast<unsigned char*>(tile->data());
        for (int i = 0; i < TileDescriptor::Samples * c.bytesPerSample; ++i)
            p[i] = static_cast<unsigned char>(0x40 + i % c.bytesPerSample);
        if (c.differingSample >= 0)
            p[c.differingSample * c.bytesPerSample + c.bytesPerSample - 1] ^= 1;
        tile->markAsChanged();
        tile->setMaybeMonotone();
        tile->unlock(TileDescriptor::WriteLock);
        return tile;
    }
};

TEST_P(TileUniformityTest, FullCheckSettlesThePendingState)
{
    const UniformCase c = GetParam();
    TilePtr tile = pendingTile();
    tile->lock(TileDescriptor::ReadLock);
    EXPECT_EQ(tile->checkMonotone(c.bytesPerSample), c.uniform);
    // checkMonotone leaves a failed tile pending.
    EXPECT_EQ(tile->rawMonotoneState(), c.uniform ? 1 : 2);
    tile->unlock(TileDescriptor::ReadLock);

    TilePtr again = pendingTile();
    EXPECT_EQ(again->monotoneState(), c.uniform ? 3 : 0);
    EXPECT_EQ(again->monotoneState(), c.uniform ? 1 : 0);
    if (c.uniform) {
        std::vector<unsigned char> value(size_t(c.bytesPerSample)), expected(size_t(c.bytesPerSample));
        for (int i = 0; i < c.bytesPerSample; ++i)
            expected[size_t(i)] = static_cast<unsigned char>(0x40 + i);
        again->getMonotoneValue(value.data());
        EXPECT_EQ(value, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, TileUniformityTest,
    ::testing::Values(UniformCase { 1, true, -1 }, UniformCase { 1, false, 1 }, UniformCase { 1, false, 4095 },
        UniformCase { 2, true, -1 }, UniformCase { 2, false, 1 }, UniformCase { 2, false, 2048 },
        UniformCase { 3, true, -1 }, UniformCase { 3, false, 4095 }, UniformCase { 4, true, -1 },
        UniformCase { 4, false, 100 }, UniformCase { 8, true, -1 }, UniformCase { 8, false, 4095 },
        UniformCase { 16, true, -1 }, UniformCase { 16, false, 1 }));

TEST_F(TileMemoryTest, PartialCheckLooksOnlyInsideTheRectangle)
{
    TilePtr tile(new TileDescriptor(2));
    tile->lock(TileDescriptor::WriteLock);
    uint16_t* p = static_cast<uint16_t*>(tile->data());
    for (int i = 0; i < TileDescriptor::Samples; ++i)
        p[i] = 9;
    p[40 * 64 + 40] = 1; // outside the 36 x 36 corner below
    struct Case {
        int left, top, right, bottom;
        bool uniform;
    } cases[] = {
        { 0, 0, 64, 64, false },
        { 0, 0, 36, 36, true },
        // Channel coordinates of a tile in the second tile column and row.
        { 64 + 41, 64, 128, 128, true },
        { 64 + 40, 64 + 40, 64 + 41, 64 + 41, true },
        { 64 + 39, 64 + 40, 64 + 41, 64 + 41, false },
        { 40, 0, 41, 64, false },
        { 10, 10, 10, 20, true }, // empty
        // Each edge exactly at the odd sample, and beside it; the other
        // edge of the pair elsewhere, so that one read for the other shows.
        { 0, 0, 40, 64, true },
        { 0, 0, 41, 64, false },
        { 0, 0, 64, 40, true },
        { 0, 0, 64, 41, false },
        { 41, 0, 64, 64, true },
        { 40, 0, 64, 64, false },
        { 0, 41, 64, 64, true },
        { 0, 40, 64, 64, false },
        { 0, 0, 41, 40, true },
        { 0, 0, 40, 41, true },
        { 0, 40, 40, 64, true },
        { 40, 0, 64, 40, true },
        { 40, 41, 64, 64, true },
        { 41, 40, 64, 64, true },
        // A right or bottom edge at the tile's end in channel coordinates.
        { 64, 64 + 41, 128, 128, true },
        { 64 + 41, 64 + 40, 128, 128, true },
        { 64, 64, 128, 128, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(tile->checkMonotone(2, c.left, c.top, c.right, c.bottom), c.uniform)
            << c.left << "," << c.top << "," << c.right << "," << c.bottom;
    // A tile known uniform answers without looking.
    tile->setMonotone(true);
    EXPECT_TRUE(tile->checkMonotone(2, 0, 0, 64, 64));
    tile->unlock(TileDescriptor::WriteLock);
}

// The buffers kept from deleted chunks for the next ones count within the
// cap: a new image takes them first, and a lowered cap frees them as well as
// chunks, so that chunks and kept buffers together never pass it.
TEST_F(TileMemoryTest, KeptBuffersCountWithinTheCap)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(100);
    TileDataAllocator::releaseReserve();
    const auto chunks = [] { return TileDataAllocator::statistics().chunks; };
    const auto kept = [] { return TileDataAllocator::statistics().reservedBuffers; };
    makeTiles(80 * 256, 1); // 80 chunks, deleted at once
    EXPECT_EQ(chunks(), 0u);
    EXPECT_EQ(kept(), 64u) << "at most 64 buffers are kept";
    {
        std::vector<TilePtr> tiles = makeTiles(40 * 256, 1);
        EXPECT_EQ(chunks(), 40u);
        EXPECT_EQ(kept(), 24u) << "the new chunks took kept buffers";
        TileDataAllocator::setLimit(50);
        EXPECT_EQ(chunks(), 40u);
        EXPECT_EQ(kept(), 10u) << "room for 10 beside 40 chunks";
        TileDataAllocator::setLimit(30); // evicts 10 chunks
        EXPECT_EQ(chunks(), 30u);
        EXPECT_EQ(kept(), 0u) << "the evicted chunks' buffers are not kept";
        for (size_t i = 0; i < tiles.size(); i += 101)
            ASSERT_TRUE(hasPattern(*tiles[i], unsigned(i)));
    }
    EXPECT_EQ(chunks(), 0u);
    EXPECT_EQ(kept(), 30u) << "deleted chunks keep their buffers up to the cap";
    TileDataAllocator::setLimit(8);
    EXPECT_EQ(kept(), 8u);
    TileDataAllocator::releaseReserve();
    EXPECT_EQ(kept(), 0u);
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
