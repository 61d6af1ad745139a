/*
 * Checks a sample channel stored as a grid of 64 x 64 tiles, where copies and uniform areas share
 * tiles until one of the sharers is written. Most tests fill a channel from a packed buffer or a
 * uniform fill, run one operation and read the samples back. Sharing is checked apart from the
 * samples, by comparing tile descriptor pointers and the pool's count of live descriptors. The
 * pool, the cache of uniform tiles and the allocator limits are reached through static calls and
 * are not owned by a channel, so a live count is compared with one taken just before the
 * operation.
 */
#include "StorageFixture.h"

#include "datastorage/DataChannel.h"
#include "datastorage/MonotoneCache.h"
#include "datastorage/TileDescriptorPool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

using Testing::StorageTest;

class DataChannelTest : public StorageTest {};

// The whole channel as a packed buffer.
template <class T>
std::vector<T> samplesOf(const DataChannel& c)
{
    std::vector<T> v(size_t(c.width()) * size_t(c.height()));
    // The last argument is the row stride in bytes, not samples: a u16 channel 130 wide passes
    // 260. Callers pick T to match the channel's sample type.
    getData(c, c.rect(), v.data(), unsigned(c.width() * sizeof(T)));
    return v;
}

template <class T>
void setSamples(DataChannel& c, const std::vector<T>& v)
{
    setData(c, c.rect(), v.data(), unsigned(c.width() * sizeof(T)));
}

// The seed fixes the sequence, so a failing test fails the same way on the next run. The cast
// keeps the low 8 bits of each 32-bit draw.
std::vector<uint8_t> randomSamples(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t& s : v)
        s = uint8_t(rng());
    return v;
}

// Collects descriptor addresses in a set, so slots that share a tile count once and size() gives
// the number of different tiles.
std::set<const TileDescriptor*> distinctTiles(const DataChannel& c)
{
    std::set<const TileDescriptor*> tiles;
    for (int i = 0; i < c.tileCount(); ++i)
        tiles.insert(c.pointer_by_number(i));
    return tiles;
}

// Finds the tile by dividing by 64 and the sample within it from the remainders. For (130, 70)
// that is tile (2, 1) and index 6 * 64 + 2 = 386. Opening the write cursor is what gives the
// channel a tile of its own when the slot holds a shared one; the cursor ends with the call.
void writeSample(DataChannel& c, int x, int y, uint8_t value)
{
    DataChannel::TileReadWrite w(&c, c.tileIndex(x / 64, y / 64));
    w.samples<uint8_t>()[(y % 64) * 64 + x % 64] = value;
}

TEST_F(DataChannelTest, NewChannelIsAGridOfTheZeroTile)
{
    DataChannel c(ISize(100, 100), ChannelType_u8);
    EXPECT_EQ(c.tileGrid(), ISize(2, 2));
    EXPECT_EQ(c.bytesPerSample(), 1u);
    TilePtr zero;
    // A null value asks the cache for the zero tile, here for samples of 1 byte.
    MonotoneCache::getMonotone(zero, 1, nullptr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c.pointer_by_number(i), zero.get());
    // A 2 x 2 grid has slots 0 to 3, so 4 is the first index past the end.
    EXPECT_THROW(c.pointer_by_number(4), std::out_of_range);
    uint8_t v = 99;
    EXPECT_TRUE(c.isMonotone(&v));
    EXPECT_EQ(v, 0);
    // A second channel of the same sample size shares the same zero tile.
    DataChannel d(ISize(1000, 10), ChannelType_u8);
    EXPECT_EQ(d.pointer_by_number(0), zero.get());
}

TEST_F(DataChannelTest, EmptyChannelsHaveNoTiles)
{
    // One side of zero or less is enough to leave the grid empty.
    for (ISize size : { ISize(0, 0), ISize(0, 50), ISize(50, 0), ISize(-5, 10) }) {
        DataChannel c(size, ChannelType_float);
        EXPECT_EQ(c.tileCount(), 0);
        float v = 7;
        // With no samples to disagree the answer is true, but the output keeps its old value. A
        // caller must not read it as a sample without knowing that the channel has a size.
        EXPECT_TRUE(c.isMonotone(&v));
        EXPECT_EQ(v, 7.0f) << "nothing written";
    }
    DataChannel d;
    EXPECT_EQ(d.type(), ChannelType_u8);
    EXPECT_EQ(d.tileCount(), 0);
}

TEST_F(DataChannelTest, TypesWithoutASupportedSampleSizeAreRefused)
{
    // 0 and -5 give an element size of zero and have a fixed message. 128 and 1000 lie above the
    // largest accepted opaque size, 127, and only the exception type is checked for them.
    for (int type : { 0, -5, 128, 1000 }) {
        try {
            DataChannel c(ISize(10, 10), type);
            FAIL() << "type " << type << " accepted";
        } catch (const std::runtime_error& e) {
            if (type == 0 || type == -5) {
                EXPECT_STREQ(e.what(), "DataChannel with element size = 0");
            }
        }
    }
    DataChannel u8(ISize(10, 10), ChannelType_u8);
    // The converting constructor must refuse a bad type just as the plain one does.
    EXPECT_THROW(DataChannel(u8, 0), std::runtime_error);
    DataChannel opaque(ISize(10, 10), 127);
    EXPECT_EQ(opaque.bytesPerSample(), 127u);
}

TEST_F(DataChannelTest, CopySharesEveryTileAndWritesCopyOneTile)
{
    DataChannel original(ISize(300, 200), ChannelType_u8);
    const auto pattern = randomSamples(300 * 200, 1);
    setSamples(original, pattern);
    DataChannel copy(original);
    EXPECT_TRUE(copy.fastIsClone(original));
    for (int i = 0; i < copy.tileCount(); ++i)
        EXPECT_EQ(copy.pointer_by_number(i), original.pointer_by_number(i));

    // Counted after the copy was made, so the difference below comes from the write alone.
    const size_t live = TileDescriptorPool::instance()->liveCount();
    // Adding 1 makes the new sample differ from the old one for every value, since 255 wraps to 0.
    writeSample(copy, 130, 70, uint8_t(pattern[70 * 300 + 130] + 1));
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live + 1) << "exactly one tile copied";
    EXPECT_FALSE(copy.fastIsClone(original));
    Nuvel::Detail::tRegion<int> diff;
    copy.fastAddDifferences(original, diff);
    ASSERT_EQ(diff.count(), 1);
    // The difference is reported as a whole tile: (130, 70) lies in tile (2, 1), which spans 128
    // to 192 across and 64 to 128 down.
    EXPECT_EQ(diff.rects()[0], IRect(128, 64, 192, 128));
    EXPECT_EQ(samplesOf<uint8_t>(original), pattern) << "the original never sees the copy's write";

    // And the other way round.
    writeSample(original, 299, 199, 0);
    EXPECT_EQ(samplesOf<uint8_t>(copy)[199 * 300 + 299], pattern[199 * 300 + 299]);
    Nuvel::Detail::tRegion<int> diff2;
    copy.fastAddDifferences(original, diff2);
    // The second write hit tile (4, 3), which does not touch tile (2, 1), so the region keeps two
    // rectangles.
    EXPECT_EQ(diff2.count(), 2);
}

TEST_F(DataChannelTest, AlignedCopySharesTilesAndUnalignedCopyWrites)
{
    DataChannel source(ISize(256, 256), ChannelType_u8);
    const auto pattern = randomSamples(256 * 256, 2);
    setSamples(source, pattern);

    DataChannel shared(ISize(256, 256), ChannelType_u8);
    const size_t live = TileDescriptorPool::instance()->liveCount();
    // Source corner, destination point and size are all multiples of 64, so the copy can pass on
    // tile pointers. Source tile (1, 1) lands on slot (0, 2), and (2, 2) on (1, 3).
    shared.copy(source, IRect(64, 64, 192, 192), IPoint(0, 128));
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live) << "no sample copied";
    EXPECT_EQ(shared.pointer_by_number(shared.tileIndex(0, 2)), source.pointer_by_number(source.tileIndex(1, 1)));
    EXPECT_EQ(shared.pointer_by_number(shared.tileIndex(1, 3)), source.pointer_by_number(source.tileIndex(2, 2)));

    DataChannel shifted(ISize(256, 256), ChannelType_u8);
    // One sample off the grid in both directions, so no source tile lines up with a destination
    // tile and the samples have to be written.
    shifted.copy(source, IRect(64, 64, 192, 192), IPoint(1, 129));
    const auto got = samplesOf<uint8_t>(shifted);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int sx = x - 1 + 64, sy = y - 129 + 64;
            // The copy would end at row 129 + 128 = 257, one past the channel, so its last row is
            // clipped.
            const bool inside = x >= 1 && x < 129 && y >= 129 && y < 257;
            ASSERT_EQ(got[size_t(y * 256 + x)], inside ? pattern[size_t(sy * 256 + sx)] : 0) << x << "," << y;
        }
    // The source is random all over and so holds no zero tile; the untouched slots of the
    // destination cannot match it by chance.
    for (int i = 0; i < shifted.tileCount(); ++i)
        for (int j = 0; j < source.tileCount(); ++j)
            ASSERT_NE(shifted.pointer_by_number(i), source.pointer_by_number(j));
}

TEST_F(DataChannelTest, CopyConvertsSampleTypes)
{
    DataChannel source(ISize(130, 70), ChannelType_u8);
    const uint8_t full = 255;
    source.fillRect(IRect(0, 0, 64, 64), &full); // a uniform tile
    std::vector<uint8_t> row(130);
    for (int x = 0; x < 130; ++x)
        row[size_t(x)] = uint8_t(x);
    // Row 65 belongs to the second row of tiles, so tile (0, 0) stays uniform for the check
    // further down.
    setData(source, IRect(0, 65, 130, 66), row.data(), 130);

    DataChannel wide(ISize(130, 70), ChannelType_u16);
    wide.copy(source, source.rect(), IPoint(0, 0));
    const auto got = samplesOf<uint16_t>(wide);
    EXPECT_EQ(got[0], 65535);
    EXPECT_EQ(got[63 * 130 + 63], 65535);
    EXPECT_EQ(got[64], 0);
    // Multiplying by 257 stretches 0..255 over 0..65535 exactly: 255 * 257 = 65535.
    for (int x = 0; x < 130; ++x)
        ASSERT_EQ(got[size_t(65 * 130 + x)], uint16_t(x * 257));
    EXPECT_TRUE(wide.isTileMonotone(0));

    DataChannel converted(source, ChannelType_float);
    EXPECT_EQ(converted.type(), ChannelType_float);
    const auto floats = samplesOf<float>(converted);
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_FLOAT_EQ(floats[65 * 130 + 51], 51.0f / 255.0f);
    // Asking for the type the source already has converts nothing and shares the tiles.
    DataChannel same(source, ChannelType_u8);
    EXPECT_TRUE(same.fastIsClone(source));
}

TEST_F(DataChannelTest, TilesOfAnotherSampleSizeAreNotShared)
{
    DataChannel narrow(ISize(64, 64), ChannelType_u8), wide(ISize(64, 64), ChannelType_u16);
    writeSample(narrow, 0, 0, 1);
    const TileDescriptor* before = wide.pointer_by_number(0);
    // A u8 tile in a u16 slot would be read with the wrong sample size, so the call leaves the
    // slot as it was.
    wide.tileCopy(0, narrow, 0);
    EXPECT_EQ(wide.pointer_by_number(0), before);
    EXPECT_EQ(wide.pointer_by_number(0)->bytesPerSample(), 2);

    // Typed to opaque samples has no conversion: zeros, not stale memory.
    DataChannel opaque(narrow, 1);
    EXPECT_EQ(opaque.bytesPerSample(), 1u);
    uint8_t v = 9;
    EXPECT_TRUE(opaque.isMonotone(&v));
    EXPECT_EQ(v, 0);
}

TEST_F(DataChannelTest, CopyWithinOneChannelReadsTheOldSamples)
{
    DataChannel c(ISize(200, 100), ChannelType_u8);
    const auto pattern = randomSamples(200 * 100, 3);
    setSamples(c, pattern);
    // Source and destination overlap. Copying row by row from the top would read rows that had
    // already been overwritten 3 rows earlier, so the result has to match the old pattern
    // everywhere.
    c.copy(c, IRect(0, 0, 150, 100), IPoint(10, 3));
    const auto got = samplesOf<uint8_t>(c);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool moved = x >= 10 && x < 160 && y >= 3;
            const uint8_t want = moved ? pattern[size_t((y - 3) * 200 + x - 10)] : pattern[size_t(y * 200 + x)];
            ASSERT_EQ(got[size_t(y * 200 + x)], want) << x << "," << y;
        }
}

TEST_F(DataChannelTest, RegionCopiesClipToTheSource)
{
    DataChannel source(ISize(100, 100), ChannelType_u8);
    const uint8_t v = 9;
    source.fillRect(source.rect(), &v);
    DataChannel dest(ISize(100, 100), ChannelType_u8);
    Nuvel::Detail::tRegion<int> region(IRect(40, 40, 60, 60));
    // In this overload the region is in destination coordinates and the point is subtracted to
    // find the source: 40 - 50 = -10.
    copy(dest, region, source, IPoint(50, 50)); // source area (-10..10): only 0..10 exists
    uint8_t value = 0;
    EXPECT_TRUE(dest.isMonotone(IRect(50, 50, 60, 60), &value));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(dest.isMonotone(IRect(40, 40, 50, 100), &value));
    EXPECT_EQ(value, 0);

    DataChannel dest2(ISize(100, 100), ChannelType_u8);
    // Here the region is in source coordinates and the point is added: 40 - 30 = 10 across and 40
    // + 5 = 45 down.
    copy(dest2, source, region, IPoint(-30, 5));
    EXPECT_TRUE(dest2.isMonotone(IRect(10, 45, 30, 65), &value));
    EXPECT_EQ(value, 9);
}

TEST_F(DataChannelTest, FillOfWholeTilesPointsAtTheCachedTile)
{
    DataChannel c(ISize(200, 130), ChannelType_u8);
    const uint8_t five = 5;
    c.fillRect(c.rect(), &five);
    // 200 x 130 needs 4 x 3 slots, the edge ones only partly inside the channel, and all twelve
    // hold the same tile.
    EXPECT_EQ(distinctTiles(c).size(), 1u);
    TilePtr cached;
    MonotoneCache::getMonotone(cached, 1, &five);
    EXPECT_EQ(c.pointer_by_number(0), cached.get());
    const size_t live = TileDescriptorPool::instance()->liveCount();
    c.fillRect(c.rect(), &five);
    EXPECT_EQ(c.pointer_by_number(0), cached.get());
    EXPECT_EQ(TileDescriptorPool::instance()->liveCount(), live);

    // A partial fill writes through a cursor and keeps the rest.
    const uint8_t seven = 7;
    c.fillRect(IRect(10, 10, 20, 20), &seven);
    uint8_t v = 0;
    EXPECT_TRUE(c.isMonotone(IRect(10, 10, 20, 20), &v));
    EXPECT_EQ(v, 7);
    // Column 9 still holds 5, so widening the rectangle by one sample makes it mixed.
    EXPECT_FALSE(c.isMonotone(IRect(9, 10, 20, 20), nullptr));
    // Only the slot under the small rectangle got its own tile; the other eleven still share the
    // cached one.
    EXPECT_EQ(distinctTiles(c).size(), 2u);
    // Filling beyond the channel is clipped.
    c.fillRect(IRect(-50, -50, 500, 500), nullptr);
    EXPECT_TRUE(c.isMonotone(&v));
    EXPECT_EQ(v, 0);
}

TEST_F(DataChannelTest, ResizeKeepsWholeTilesWithTheirMargin)
{
    DataChannel c(ISize(128, 128), ChannelType_u8);
    const auto pattern = randomSamples(128 * 128, 4);
    setSamples(c, pattern);
    // 100 still rounds up to two tiles a side, so samples 100 to 127 stay in the tile margin and
    // are visible again after growing to 200.
    c.resize(ISize(100, 100), true);
    EXPECT_EQ(c.tileGrid(), ISize(2, 2));
    c.resize(ISize(200, 200), true);
    EXPECT_EQ(c.tileGrid(), ISize(4, 4));
    const auto got = samplesOf<uint8_t>(c);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const uint8_t want = x < 128 && y < 128 ? pattern[size_t(y * 128 + x)] : 0;
            ASSERT_EQ(got[size_t(y * 200 + x)], want) << x << "," << y;
        }
    // Passing false drops the old samples, and even the part that fits in the new size reads as
    // zero.
    c.resize(ISize(50, 50), false);
    uint8_t v = 1;
    EXPECT_TRUE(c.isMonotone(&v));
    EXPECT_EQ(v, 0);
}

TEST_F(DataChannelTest, UniformityOverRectanglesAndRegions)
{
    DataChannel c(ISize(150, 150), ChannelType_float);
    const float one = 1.0f;
    c.fillRect(IRect(30, 30, 120, 120), &one);
    float v = 0;
    EXPECT_TRUE(c.isMonotone(IRect(30, 30, 120, 120), &v));
    EXPECT_EQ(v, 1.0f);
    EXPECT_TRUE(c.isMonotone(IRect(64, 64, 100, 100), &v));
    // Column 29 lies outside the filled area and holds 0 beside the 1s.
    EXPECT_FALSE(c.isMonotone(IRect(29, 30, 120, 120), &v));
    EXPECT_FALSE(c.isMonotone(&v));

    Nuvel::Detail::tRegion<int> region;
    region.Include(IRect(30, 30, 40, 40));
    region.Include(IRect(100, 100, 110, 110));
    region.Include(IRect(500, 500, 510, 510)); // outside: passed over
    EXPECT_TRUE(c.isMonotone(region, &v));
    EXPECT_EQ(v, 1.0f);
    region.Include(IRect(0, 0, 5, 5));
    EXPECT_FALSE(c.isMonotone(region, &v));
    // An empty region is uniform, as an empty channel is.
    EXPECT_TRUE(c.isMonotone(Nuvel::Detail::tRegion<int>(), &v));
}

TEST_F(DataChannelTest, BufferTransfersClipToTheChannel)
{
    DataChannel c(ISize(70, 70), ChannelType_u16);
    std::vector<uint16_t> in(100 * 100);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = uint16_t(i);
    // The rectangle reaches outside on every side; buffer positions follow it.
    setData(c, IRect(-10, -10, 90, 90), in.data(), 100 * 2);
    // The input values run from 0 to 9999, so 0xFFFF marks entries that getData left alone.
    std::vector<uint16_t> out(100 * 100, 0xFFFF);
    getData(c, IRect(-10, -10, 90, 90), out.data(), 100 * 2);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            // Buffer entry (10, 10) stands for channel sample (0, 0), so the 70 x 70 channel
            // covers entries 10 to 79 each way.
            const bool inside = x >= 10 && x < 80 && y >= 10 && y < 80;
            ASSERT_EQ(out[size_t(y * 100 + x)], inside ? in[size_t(y * 100 + x)] : 0xFFFF) << x << "," << y;
        }
}

TEST_F(DataChannelTest, AssignmentAndSwap)
{
    DataChannel a(ISize(100, 100), ChannelType_u8);
    const auto pattern = randomSamples(100 * 100, 5);
    setSamples(a, pattern);
    DataChannel b(ISize(10, 10), ChannelType_double);
    // Assignment replaces size, type and tiles together; the double channel becomes a u8 one.
    b = a;
    EXPECT_TRUE(b.fastIsClone(a));
    EXPECT_EQ(b.type(), ChannelType_u8);
    // Self-assignment must not let go of the tiles before taking them again. The self-swap below
    // is checked for the same kind of loss.
    b = b;
    EXPECT_TRUE(b.fastIsClone(a));
    DataChannel c(ISize(5, 5), ChannelType_u16);
    c.swap(b);
    EXPECT_EQ(b.type(), ChannelType_u16);
    EXPECT_EQ(samplesOf<uint8_t>(c), pattern);
    c.swap(c);
    EXPECT_EQ(samplesOf<uint8_t>(c), pattern);
}

TEST_F(DataChannelTest, OutOfTileMemoryLeavesTheChannelUsable)
{
    TileDataAllocator::setLimitBounds(1, TileDataAllocator::MaxChunks);
    TileDataAllocator::setLimit(1);
    DataChannel c(ISize(16 * 64, 16 * 64), ChannelType_u8); // 256 tiles
    // 255 private tiles and the zero tile fill the one chunk.
    for (int i = 0; i < 255; ++i)
        writeSample(c, (i % 16) * 64, (i / 16) * 64, uint8_t(i + 1));
    DataChannel::TileReadOnly pin(&c, 0); // no chunk can be evicted now
    try {
        // Slot 255 shares the zero tile, so writing needs a new tile, and the single chunk has no
        // room for it.
        DataChannel::TileReadWrite w(&c, 255);
        FAIL() << "a tile was allocated beyond the limit";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "findPrey() failed");
    }
    EXPECT_TRUE(c.isTileMonotone(255)) << "the slot still holds the zero tile";
    // The zero tile serves other slots and channels too, so the failed cursor must not leave its
    // write lock behind.
    EXPECT_EQ(c.pointer_by_number(255)->writeLocks(), 0);
    // Slot 7 was written with 7 + 1, so earlier samples outlive the failure.
    DataChannel::TileReadOnly r(&c, 7);
    EXPECT_EQ(r.samples<uint8_t>()[0], 8);
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
