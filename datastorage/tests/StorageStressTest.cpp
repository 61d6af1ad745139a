// Several threads on shared channels with a small memory cap: sharing, copy
// on write, locking, uniform tiles and eviction to the swap file at once.
// Meant to run clean under the sanitizer build as well.

#include "StorageFixture.h"

#include "datastorage/DataChannel.h"
#include "datastorage/MonotoneCache.h"
#include "datastorage/SwapFile.h"
#include "datastorage/TileDataAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

constexpr int Threads = 4;
constexpr unsigned Cap = 3 * Threads;

class StorageStressTest : public Testing::StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        // 12 MiB of tile memory for the whole process: a thread pins at most
        // three tiles at a time (two while it allocates), so eviction always
        // finds an unpinned chunk.
        TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
        TileDataAllocator::setLimit(Cap);
    }
};

uint16_t patternValue(unsigned seed, int x, int y)
{
    return uint16_t(seed * 40503u + unsigned(x) * 2654435761u + unsigned(y) * 97u);
}

// Writes a whole channel tile by tile through write cursors.
void writeChannel(DataChannel& c, unsigned seed)
{
    DataChannel::TileReadWrite w(&c, -1);
    for (int ty = 0; ty < c.tilesDown(); ++ty)
        for (int tx = 0; tx < c.tilesAcross(); ++tx) {
            w.switchTo(c.tileIndex(tx, ty));
            uint16_t* p = w.samples<uint16_t>();
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    p[y * 64 + x] = patternValue(seed, tx * 64 + x, ty * 64 + y);
        }
}

// Reads the channel back through read cursors; returns the number of wrong samples.
int checkChannel(const DataChannel& c, unsigned seed)
{
    int wrong = 0;
    DataChannel::TileReadOnly r(&c, -1);
    for (int ty = 0; ty < c.tilesDown(); ++ty)
        for (int tx = 0; tx < c.tilesAcross(); ++tx) {
            r.switchTo(c.tileIndex(tx, ty));
            const uint16_t* p = r.samples<uint16_t>();
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x)
                    wrong += p[y * 64 + x] != patternValue(seed, tx * 64 + x, ty * 64 + y);
        }
    return wrong;
}

TEST_F(StorageStressTest, ChannelsFourTimesTheCapComeBackBitExact)
{
    const auto before = TileDataAllocator::statistics();
    // Read by every thread while they churn through their own channels.
    DataChannel shared(ISize(512, 512), ChannelType_u16);
    writeChannel(shared, 999);
    std::atomic<int> wrong { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            // 12 MiB of 16-bit samples per thread: four times the cap together.
            DataChannel own(ISize(3072, 2048), ChannelType_u16);
            for (unsigned round = 0; round < 3; ++round) {
                const unsigned seed = unsigned(t) * 10 + round;
                writeChannel(own, seed);
                wrong += checkChannel(shared, 999);
                wrong += checkChannel(own, seed);
            }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    const auto after = TileDataAllocator::statistics();
    EXPECT_LE(after.chunks, Cap);
    EXPECT_GT(after.chunksEvicted, before.chunksEvicted);
    EXPECT_GT(after.tilesRestored, before.tilesRestored);
    EXPECT_EQ(checkChannel(shared, 999), 0);
}

TEST_F(StorageStressTest, SharingLockingAndEvictionTogether)
{
    // The base alone is as large as the cap.
    const auto before = TileDataAllocator::statistics();
    const int W = 3072, H = 2048;
    DataChannel base(ISize(W, H), ChannelType_u16);
    std::vector<uint16_t> baseSamples(size_t(W) * H);
    for (size_t i = 0; i < baseSamples.size(); ++i)
        baseSamples[i] = uint16_t(i * 7 / 3);
    setData(base, base.rect(), baseSamples.data(), W * 2);

    // Written by all threads, each in its own tiles, while others copy it.
    DataChannel common(ISize(W, H), ChannelType_u8);
    const int commonTiles = common.tileCount();
    const int Iterations = 8;

    std::atomic<int> failures { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([&, t] {
            std::mt19937 rng(unsigned(t) + 1);
            for (int iteration = 0; iteration < Iterations; ++iteration) {
                // A private copy edited against a reference.
                DataChannel mine(base);
                std::vector<uint16_t> model = baseSamples;
                for (int edit = 0; edit < 6; ++edit) {
                    const int x0 = int(rng() % W), y0 = int(rng() % H);
                    const IRect r(x0, y0, std::min(W, x0 + 1 + int(rng() % 200)), std::min(H, y0 + 1 + int(rng() % 150)));
                    const uint16_t v = uint16_t(rng() % 4); // few values: uniform tiles meet in the cache
                    switch (rng() % 3) {
                    case 0:
                        mine.fillRect(r, &v);
                        break;
                    case 1: {
                        std::vector<uint16_t> buf(size_t(r.width()) * size_t(r.height()), v);
                        setData(mine, r, buf.data(), unsigned(r.width() * 2));
                        break;
                    }
                    default:
                        mine.copy(base, r.translated(-x0 / 2, 0), r.topLeft());
                        for (int y = r.top; y < r.bottom; ++y)
                            for (int x = r.left; x < r.right; ++x)
                                model[size_t(y) * W + size_t(x)] = baseSamples[size_t(y) * W + size_t(x - x0 / 2)];
                        continue;
                    }
                    for (int y = r.top; y < r.bottom; ++y)
                        std::fill_n(&model[size_t(y) * W + size_t(r.left)], r.width(), v);
                }
                std::vector<uint16_t> got(size_t(W) * H);
                getData(mine, mine.rect(), got.data(), W * 2);
                failures += got != model;

                // Own tiles of the common channel, and snapshots of all of it.
                for (int i = t; i < commonTiles; i += Threads) {
                    DataChannel::TileReadWrite w(&common, i, DataChannel::TileReadWrite::MonotoneStrategy(iteration % 2));
                    std::memset(w.data(), (iteration + t) % 3, 4096);
                    w.samples<uint8_t>()[iteration] = uint8_t(t);
                }
                DataChannel snapshot(common);
                uint8_t any;
                snapshot.isMonotone(&any);
            }
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
    // The base never saw a write of its copies.
    std::vector<uint16_t> got(size_t(W) * H);
    getData(base, base.rect(), got.data(), W * 2);
    EXPECT_EQ(got, baseSamples);
    EXPECT_GT(TileDataAllocator::statistics().chunksEvicted, before.chunksEvicted);
    // Each tile of the common channel holds its owner's last write.
    for (int i = 0; i < commonTiles; ++i) {
        DataChannel::TileReadOnly r(&common, i);
        const int t = i % Threads;
        const uint8_t fillValue = uint8_t((Iterations - 1 + t) % 3);
        const uint8_t* p = r.samples<uint8_t>();
        ASSERT_EQ(p[Iterations - 1], uint8_t(t)) << i;
        ASSERT_EQ(p[0], fillValue) << i;
        ASSERT_EQ(p[4095], fillValue) << i;
    }
}

// Cursors that open one shared tile at the same moment: the tile becomes
// private once, and every cursor writes into that one copy. Each cursor
// writes its own row; a cursor whose copy lost to another's would lose its
// row. The shared tile is the zero tile of a new channel (filled) or a
// written tile another channel holds too (copied), with whole-tile
// overwrites (no copy at all) as a third case.
TEST_F(StorageStressTest, CursorsOpeningOneSharedTileTogetherWriteIntoOneCopy)
{
    constexpr int Writers = 8;
    struct Case {
        const char* name;
        bool sharedWithAnother;
        DataChannel::TileReadWrite::Access access;
    };
    const Case cases[] = {
        { "zero tile of a new channel", false, DataChannel::TileReadWrite::Keep },
        { "tile held by another channel", true, DataChannel::TileReadWrite::Keep },
        { "tile held by another channel, overwritten", true, DataChannel::TileReadWrite::Overwrite },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 100; ++round) {
            DataChannel other(ISize(128, 128), ChannelType_u8);
            std::vector<uint8_t> pattern(128 * 128);
            for (size_t i = 0; i < pattern.size(); ++i)
                pattern[i] = uint8_t(i * 13 + 1);
            setData(other, other.rect(), pattern.data(), 128);
            DataChannel channel = c.sharedWithAnother ? DataChannel(other) : DataChannel(ISize(128, 128), ChannelType_u8);

            std::atomic<int> ready { 0 };
            std::vector<std::thread> threads;
            for (int t = 0; t < Writers; ++t)
                threads.emplace_back([&, t] {
                    ready.fetch_add(1);
                    while (ready.load() < Writers) {
                    }
                    DataChannel::TileReadWrite w(&channel, 0, DataChannel::TileReadWrite::Probe, c.access);
                    std::memset(w.samples<uint8_t>() + t * 64, 200 + t, 64);
                });
            for (std::thread& th : threads)
                th.join();

            std::vector<uint8_t> got(64 * 64);
            getData(channel, IRect(0, 0, 64, 64), got.data(), 64);
            for (int t = 0; t < Writers; ++t)
                ASSERT_EQ(std::count(got.begin() + t * 64, got.begin() + t * 64 + 64, uint8_t(200 + t)), 64)
                    << "round " << round << ", the row of cursor " << t;
            if (c.access == DataChannel::TileReadWrite::Keep) {
                for (int y = Writers; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        ASSERT_EQ(got[size_t(y * 64 + x)], c.sharedWithAnother ? pattern[size_t(y * 128 + x)] : 0)
                            << "round " << round << " at " << x << "," << y;
            }
            // The other channel's tile kept its samples.
            std::vector<uint8_t> theirs(128 * 128);
            getData(other, other.rect(), theirs.data(), 128);
            ASSERT_EQ(theirs, pattern) << "round " << round;
        }
    }
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
