#pragma once
// Base of the storage tests: every test must give back what it took.
//
// At the end of a test the uniform-tile cache drops the tiles that only it
// holds; then no tile descriptor, no data chunk and no swap block may be left.
// Limits changed by a test are restored.

#include "datastorage/SwapFile.h"
#include "datastorage/TileDataAllocator.h"
#include "datastorage/TileDescriptorPool.h"

#include <gtest/gtest.h>

namespace Nuvel {
namespace DataStorage {
namespace Testing {

// Drops the cached uniform tiles nobody else holds (no-op before the cache exists).
void dropCachedTiles();

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dropCachedTiles();
        ASSERT_EQ(TileDescriptorPool::instance()->liveCount(), 0u) << "a previous test leaked tiles";
    }
    void TearDown() override
    {
        dropCachedTiles();
        EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), 0u) << "tiles leaked";
        EXPECT_EQ(TileDescriptorPool::instance()->chunkCount(), 0u);
        EXPECT_EQ(TileDataAllocator::statistics().chunks, 0u) << "data chunks leaked";
        EXPECT_EQ(SwapFile::instance()->usedBlocks(), 0) << "swap blocks leaked";
        TileDataAllocator::setLimitBounds(TileDataAllocator::MinLimit, TileDataAllocator::MaxChunks);
        TileDataAllocator::setLimit(TileDataAllocator::MaxChunks);
        TileDescriptorPool::instance()->setLimits(TileDescriptorPool::DefaultDescriptorsPerChunk,
            TileDescriptorPool::DefaultMaxChunks);
    }
};

} // namespace Testing
} // namespace DataStorage
} // namespace Nuvel
