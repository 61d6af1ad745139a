/*
 * Checks the process-wide store of uniform tiles: one shared tile per sample size and value, found
 * through a packed key. Tiles enter it in two ways, by asking for a value with getMonotone or by
 * handing over a finished uniform tile with cacheMonotone, which may swap the caller's handle.
 * Entries go when the cache is their only holder, either through dropUnused or when an insertion
 * finds more than 100 entries. The tests read exact cache sizes, live counts and reference counts,
 * so each must start with an empty cache.
 */
#include "StorageFixture.h"

#include "datastorage/MonotoneCache.h"
#include "datastorage/TileDescriptor.h"
#include "datastorage/TileDescriptorPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

class MonotoneCacheTest : public Testing::StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        // The cache is static and outlives a single test, so a leftover entry would spoil the
        // exact sizes checked below.
        ASSERT_EQ(MonotoneCache::size(), 0u);
    }
};

// A private uniform tile of value, as a write cursor leaves it after the full check.
TilePtr uniformTile(int bytesPerSample, const void* value)
{
    // The samples are written and the uniform flag is set while the write lock is held, so the
    // tile is complete when it is unlocked.
    TilePtr tile(new TileDescriptor(bytesPerSample));
    tile->lock(TileDescriptor::WriteLock);
    unsigned char* p = static_cast<unsigned char*>(tile->data());
    for (int i = 0; i < TileDescriptor::Samples; ++i)
        std::memcpy(p + i * bytesPerSample, value, size_t(bytesPerSample));
    tile->markAsChanged();
    tile->setMonotone(true);
    tile->unlock(TileDescriptor::WriteLock);
    return tile;
}

TEST_F(MonotoneCacheTest, NullValueIsTheZeroTile)
{
    for (int b : { 1, 2, 3, 4, 8, 16 }) {
        TilePtr a, z;
        const unsigned char zeros[16] = {};
        MonotoneCache::getMonotone(a, b, nullptr);
        MonotoneCache::getMonotone(z, b, zeros);
        EXPECT_EQ(a, z) << b;
        EXPECT_EQ(a->bytesPerSample(), b);
        EXPECT_EQ(a->rawMonotoneState(), TileDescriptor::Monotone);
        EXPECT_EQ(a->refCount(), 3u); // two handles and the cache
    }
}

TEST_F(MonotoneCacheTest, KeysAndValues)
{
    // The low byte of the key is the sample size and the value sits above it: 0x01 shifted by 8,
    // plus 1, is 0x101.
    EXPECT_EQ(cMonotoneCache::keyOf(1, "\x01"), 0x101u);
    EXPECT_EQ(cMonotoneCache::keyOf(1, "\x02"), 0x201u);
    const uint16_t s = 0x1234;
    EXPECT_EQ(cMonotoneCache::keyOf(2, &s), 0x123402u);
    // Only the three low bytes of a 4-byte value survive the shift.
    const uint32_t low = 0x00ABCDEF, high = 0x7FABCDEF;
    // Both keys come out as 0xABCDEF04, since the top byte 0x7F is shifted out.
    EXPECT_EQ(cMonotoneCache::keyOf(4, &low), cMonotoneCache::keyOf(4, &high));
    // A 3-byte value is read as 3 bytes, never 4.
    const unsigned char three[3] = { 1, 2, 3 };
    EXPECT_EQ(cMonotoneCache::keyOf(3, three), 0x03020103u);

    TilePtr one, two, lowTile, highTile;
    const unsigned char v1 = 1, v2 = 2;
    MonotoneCache::getMonotone(one, 1, &v1);
    MonotoneCache::getMonotone(two, 1, &v2);
    EXPECT_NE(one, two);
    MonotoneCache::getMonotone(lowTile, 4, &low);
    MonotoneCache::getMonotone(highTile, 4, &high);
    // These two values share a key, so a lookup must compare the whole value too; otherwise the
    // second request would return the first tile.
    EXPECT_NE(lowTile, highTile);
    uint32_t back = 0;
    highTile->getMonotoneValue(&back);
    EXPECT_EQ(back, high);
    TilePtr again;
    MonotoneCache::getMonotone(again, 4, &high);
    EXPECT_EQ(again, highTile);
    // Same bytes, other sample size: other tile.
    TilePtr wide;
    const unsigned char sixteen[16] = { 0xEF, 0xCD, 0xAB, 0x7F };
    MonotoneCache::getMonotone(wide, 16, sixteen);
    EXPECT_NE(wide, highTile);
    // The five are one, two, lowTile, highTile and wide. The repeated request for high added none.
    EXPECT_EQ(MonotoneCache::size(), 5u);
}

TEST_F(MonotoneCacheTest, FoundTileIsReplacedByTheCachedOne)
{
    const uint16_t v = 777;
    TilePtr cached;
    MonotoneCache::getMonotone(cached, 2, &v);
    TilePtr found = uniformTile(2, &v);
    // Counts both the cached tile and the equal one just built, so replacing the handle must lower
    // it by exactly one.
    const size_t live = TileDescriptorPool::instance()->liveCount();
    MonotoneCache::cacheMonotone(found, 2);
    EXPECT_EQ(found, cached);
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live - 1) << "the found tile was freed";

    // A value not cached yet: the tile itself becomes the cached one.
    const uint16_t w = 778;
    TilePtr fresh = uniformTile(2, &w);
    const TileDescriptor* raw = fresh.get();
    MonotoneCache::cacheMonotone(fresh, 2);
    EXPECT_EQ(fresh.get(), raw);
    EXPECT_TRUE(MonotoneCache::isExist(raw));
}

TEST_F(MonotoneCacheTest, PrunesOnlyFromOneHundredAndOneEntries)
{
    TilePtr held;
    const unsigned char keep = 255;
    MonotoneCache::getMonotone(held, 1, &keep);
    // The values 0 to 98 make 99 entries; with the held 255 the cache has 100.
    for (unsigned char v = 0; v < 99; ++v) {
        TilePtr t;
        MonotoneCache::getMonotone(t, 1, &v); // held only by the cache once t goes
    }
    EXPECT_EQ(MonotoneCache::size(), 100u);
    const unsigned char a = 200, b = 201;
    TilePtr ta = uniformTile(1, &a);
    MonotoneCache::cacheMonotone(ta, 1);
    EXPECT_EQ(MonotoneCache::size(), 101u) << "100 entries: nothing pruned";
    TilePtr tb = uniformTile(1, &b);
    MonotoneCache::cacheMonotone(tb, 1);
    // The check runs before the insertion. At 101 entries the 99 unheld tiles go, held and ta stay
    // because a handle still refers to them, and tb is added, which makes 3.
    EXPECT_EQ(MonotoneCache::size(), 3u) << "101 entries: every unheld entry pruned";
    EXPECT_TRUE(MonotoneCache::isExist(held.get()));
    EXPECT_TRUE(MonotoneCache::isExist(ta.get()));
    EXPECT_TRUE(MonotoneCache::isExist(tb.get()));
}

TEST_F(MonotoneCacheTest, DropUnusedReleasesTilesOnlyTheCacheHolds)
{
    TilePtr held;
    const double one = 1.0;
    MonotoneCache::getMonotone(held, 8, &one);
    {
        TilePtr t;
        MonotoneCache::getMonotone(t, 8, nullptr);
    }
    // One tile is held here; the zero tile lost its handle at the end of the block and lives only
    // through the cache.
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 2u);
    EXPECT_EQ(MonotoneCache::dropUnused(), 1);
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 1u);
    double back = 0;
    held->getMonotoneValue(&back);
    EXPECT_EQ(back, 1.0);
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
