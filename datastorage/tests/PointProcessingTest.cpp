/*
 * Drives the tile walkers over small rectangles and checks which tiles and points reach an
 * operation, and with what index, check value or border mask. Each operation passes itself to a
 * walker template as the first argument, hands over its position holders through holders(), and
 * receives its points in processPoint. processRectImpl runs the walk: it moves the holders to a
 * tile, then calls back with indices inside that 64 x 64 tile. The recording operations just log
 * these calls, while the two that write samples are checked by comparing the channel contents
 * afterwards.
 */
#include "ProgressRecorder.h"
#include "StorageFixture.h"

#include "datastorage/ChannelPositionHolders.h"
#include "datastorage/DataChannel.h"
#include "datastorage/PointProcessing.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

namespace Nuvel {
namespace DataStorage {
namespace {

class PointProcessingTest : public Testing::StorageTest {};

// Records every tile it is asked about and every point it gets.
template <class Progress>
class Recorder : public SimplePointProcessingT<Recorder<Progress>, Progress> {
public:
    explicit Recorder(const DataChannel* c) : holder(c) {}
    // std::tie yields references, so the walk moves this object's own holder. A tuple of copies
    // would leave the member unprepared.
    auto holders() { return std::tie(holder); }
    int checkTile(const IPoint& tile)
    {
        // Logged before the answer is given, so tiles also lists those that are then skipped.
        tiles.push_back(tile);
        return check;
    }
    template <int Check>
    void processPoint(unsigned index)
    {
        // The base class depends on Progress, so its members are found only through this->.
        points.push_back({ this->currentTile(), index });
        checks.push_back(Check);
    }

    RODataChannelPositionHolder holder;
    int check = 1;
    std::vector<IPoint> tiles;
    std::vector<std::pair<IPoint, unsigned>> points;
    std::vector<int> checks;
};

TEST_F(PointProcessingTest, TilesAndPointsOfARectangle)
{
    // 300 x 200 samples need 5 x 4 tiles of 64, hence 20 for the full rectangle below.
    DataChannel c(ISize(300, 200), ChannelType_u8);
    // Right and bottom are exclusive. 0..65 covers x = 0 to 64 and so touches a second tile with
    // one point; 63..65 in both directions puts one point in each of four tiles; 5..5 has no width
    // and must not visit a tile.
    struct Case {
        IRect rect;
        int tiles;
    } cases[] = {
        { IRect(10, 10, 20, 30), 1 },
        { IRect(0, 0, 65, 1), 2 },
        { IRect(63, 63, 65, 65), 4 },
        { IRect(0, 0, 300, 200), 20 },
        { IRect(5, 5, 5, 9), 0 },
    };
    for (const Case& k : cases) {
        Recorder<ProgressNoOp> op(&c);
        op.processRectImpl(k.rect, nullptr);
        EXPECT_EQ(int(op.tiles.size()), k.tiles);
        // Every point of the rectangle exactly once, with its tile and index.
        std::map<std::pair<int, int>, int> seen;
        for (const auto& p : op.points) {
            // An index runs row by row through the tile: index 65 in tile (1, 0) is column 1, row
            // 1, so the point is (65, 1).
            const int x = p.first.x * 64 + int(p.second % 64), y = p.first.y * 64 + int(p.second / 64);
            ++seen[{ x, y }];
        }
        // The size finds missing points; the loop below finds strays and points visited twice.
        EXPECT_EQ(seen.size(), size_t(std::max(0, k.rect.width() * k.rect.height())));
        for (const auto& s : seen) {
            EXPECT_TRUE(k.rect.contains(IPoint(s.first.first, s.first.second)));
            EXPECT_EQ(s.second, 1);
        }
    }
}

TEST_F(PointProcessingTest, CheckChoosesTheVariantAndZeroSkipsTheTile)
{
    DataChannel c(ISize(128, 64), ChannelType_u8);
    // 1 and 2 have a processPoint variant, 0 refuses the tile, and 5 is wanted but has no variant:
    // its holders move, yet no point is processed.
    for (int check : { 0, 1, 2, 5 }) {
        Recorder<ProgressIsolation> op(&c);
        op.check = check;
        ProgressRecorder progress;
        op.processRectImpl(IRect(0, 0, 128, 64), &progress);
        // 128 x 64 samples make two tiles, and the estimate is counted in tiles too.
        EXPECT_EQ(progress.counted, 2) << "a skipped tile still counts a step";
        EXPECT_EQ(progress.lastEstimate, 2);
        const bool processed = check == 1 || check == 2;
        EXPECT_EQ(op.points.size(), processed ? 2u * 4096 : 0u);
        EXPECT_EQ(op.holder.cursor().valid(), check != 0) << "holders move only for a wanted tile";
        for (int v : op.checks)
            ASSERT_EQ(v, check);
    }
}

TEST_F(PointProcessingTest, CancellationStopsAfterTheCurrentTile)
{
    DataChannel c(ISize(256, 64), ChannelType_u8);
    Recorder<ProgressIsolation> op(&c);
    ProgressRecorder progress;
    // The walk has four tiles to do. Cancelling at the first counted step must leave the other
    // three untouched.
    progress.cancelAfter(1);
    op.processRectImpl(IRect(0, 0, 256, 64), &progress);
    EXPECT_EQ(op.tiles.size(), 1u);
    EXPECT_EQ(op.points.size(), 4096u) << "the current tile is finished";

    Recorder<ProgressNoOp> quiet(&c);
    ProgressRecorder counted;
    // Canceled before the walk begins, and still one tile is visited: the flag takes effect after
    // a tile, not ahead of the first. ProgressNoOp leaves out the step counting but still heeds
    // cancellation.
    counted.setCanceled();
    quiet.processRectImpl(IRect(0, 0, 256, 64), &counted);
    EXPECT_EQ(quiet.tiles.size(), 1u);
    EXPECT_EQ(counted.counted, 0) << "no steps without isolation";
}

// dst(x, y) = 255 - src(x, y) on check 1, src on check 2 (odd tile columns).
class InvertOrCopy : public SimplePointProcessingT<InvertOrCopy, ProgressNoOp> {
public:
    InvertOrCopy(const DataChannel* s, DataChannel* d) : src(s), dst(d) {}
    auto holders() { return std::tie(src, dst); }
    // The choice is made once per tile and reaches processPoint as a compile-time constant, so the
    // point loop carries no test for it.
    int checkTile(const IPoint& tile) { return tile.x % 2 ? 2 : 1; }
    template <int Check>
    void processPoint(unsigned i)
    {
        const uint8_t v = src.samples<uint8_t>()[i];
        // Both holders stand on the same tile, so one index addresses the same point in the two
        // channels.
        dst.samples<uint8_t>()[i] = Check == 1 ? uint8_t(255 - v) : v;
    }
    RODataChannelPositionHolder src;
    RWDataChannelPositionHolder dst;
};

TEST_F(PointProcessingTest, OperationReadsOneChannelAndWritesAnother)
{
    const int W = 200, H = 130;
    DataChannel src(ISize(W, H), ChannelType_u8), dst(ISize(W, H), ChannelType_u8);
    std::vector<uint8_t> in(size_t(W) * H);
    // The fixed seed gives the same samples on each run.
    std::mt19937 rng(3);
    for (uint8_t& v : in)
        v = uint8_t(rng());
    setData(src, src.rect(), in.data(), W);
    // All four sides cut through tiles, so partly covered tiles must keep their outside points.
    const IRect r(30, 20, 190, 125);
    {
        InvertOrCopy op(&src, &dst);
        op.processRectImpl(r);
    }
    std::vector<uint8_t> out(size_t(W) * H);
    getData(dst, dst.rect(), out.data(), W);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint8_t v = in[size_t(y * W + x)];
            // Points outside r were never written and read as 0. Inside, x = 70 lies in tile
            // column 1 and is copied, while x = 130 lies in column 2 and is inverted.
            const uint8_t want = !r.contains(IPoint(x, y)) ? 0 : (x / 64) % 2 ? v : uint8_t(255 - v);
            ASSERT_EQ(out[size_t(y * W + x)], want) << x << "," << y;
        }
}

// Records the border masks of a neighbour walk.
class MaskRecorder : public PointProcessingWithNeighborsT<MaskRecorder, ProgressNoOp> {
public:
    explicit MaskRecorder(const DataChannel* c) : around(c) {}
    auto holders() { return std::tie(around); }
    template <bool OnBorder>
    void processPoint(unsigned index, BorderMask mask)
    {
        // OnBorder must agree with the mask for each point, so an operation may rely on a zero
        // mask in the false variant.
        EXPECT_EQ(OnBorder, mask != BorderMask());
        // In the expectations below, bit 1 stands for the top edge, 2 for the bottom, 4 for the
        // left and 8 for the right.
        masks[{ currentTile().x * 64 + int(index % 64), currentTile().y * 64 + int(index / 64) }] = int(mask);
        tileMasks[{ currentTile().x, currentTile().y }] = int(tileMask());
    }
    RODataChannelPosHolderWithNeighbors around;
    std::map<std::pair<int, int>, int> masks;
    std::map<std::pair<int, int>, int> tileMasks;
};

TEST_F(PointProcessingTest, NeighbourWalkBorderMasks)
{
    DataChannel c(ISize(200, 200), ChannelType_u8);
    {
        MaskRecorder op(&c);
        op.processRectImpl(IRect(5, 5, 6, 6));
        // A single point is on all four edges at once.
        EXPECT_EQ(op.masks.at({ 5, 5 }), 1 | 2 | 4 | 8);
    }
    {
        MaskRecorder op(&c);
        op.processRectImpl(IRect(5, 5, 7, 6));
        EXPECT_EQ(op.masks.at({ 5, 5 }), 1 | 2 | 4);
        EXPECT_EQ(op.masks.at({ 6, 5 }), 1 | 2 | 8);
    }
    {
        MaskRecorder op(&c);
        op.processRectImpl(IRect(10, 10, 13, 13));
        const int want[3][3] = { { 1 | 4, 1, 1 | 8 }, { 4, 0, 8 }, { 2 | 4, 2, 2 | 8 } };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(op.masks.at({ 10 + x, 10 + y }), want[y][x]) << x << "," << y;
    }
    {
        // One column, three rows: every point is on the right edge as well.
        MaskRecorder op(&c);
        op.processRectImpl(IRect(0, 0, 1, 3));
        EXPECT_EQ(op.masks.at({ 0, 0 }), 1 | 4 | 8);
        EXPECT_EQ(op.masks.at({ 0, 1 }), 4 | 8);
        EXPECT_EQ(op.masks.at({ 0, 2 }), 2 | 4 | 8);
    }
    {
        // Pieces end at tile edges; the tile mask tells where the range ends.
        MaskRecorder op(&c);
        op.processRectImpl(IRect(60, 60, 70, 70));
        // The range is cut at 64 into four pieces. Column 63 ends the left piece and column 64
        // begins the right one, so both get an edge bit in the middle of the range.
        EXPECT_EQ(op.masks.at({ 63, 61 }), 8);
        EXPECT_EQ(op.masks.at({ 64, 61 }), 4);
        // Tile (0, 0) holds the top left corner of the range and tile (1, 1) the bottom right one,
        // so each reports just the two sides where the range really ends.
        EXPECT_EQ(op.tileMasks.at({ 0, 0 }), 1 | 4);
        EXPECT_EQ(op.tileMasks.at({ 1, 1 }), 2 | 8);
        EXPECT_EQ(op.tileMasks.size(), 4u);
    }
}

TEST_F(PointProcessingTest, NeighbourHolderAtTheChannelEdges)
{
    DataChannel c(ISize(200, 130), ChannelType_u8); // 4 x 3 tiles
    RODataChannelPosHolderWithNeighbors h(&c);
    h.prepare(IPoint(0, 0));
    EXPECT_TRUE(h.centre().valid());
    EXPECT_FALSE(h.above().valid());
    EXPECT_FALSE(h.left().valid());
    // Tile indices run row by row with 4 tiles to a row: the tile below (0, 0) is 4, and (3, 2) is
    // 2 * 4 + 3 = 11.
    EXPECT_EQ(h.right().index(), 1);
    EXPECT_EQ(h.below().index(), 4);
    h.prepare(IPoint(3, 2));
    EXPECT_EQ(h.centre().index(), 11);
    EXPECT_EQ(h.above().index(), 7);
    EXPECT_EQ(h.left().index(), 10);
    EXPECT_FALSE(h.right().valid());
    EXPECT_FALSE(h.below().valid());
    // Plain row arithmetic would turn (5, 1) into 9, which is the existing tile (1, 2).
    h.prepare(IPoint(5, 1)); // outside: nothing wraps into the next row
    EXPECT_FALSE(h.centre().valid());
    EXPECT_FALSE(h.left().valid());
    h.prepare(IPoint(1, 1));
    EXPECT_EQ(h.centre().index(), 5);
    h.unprepare();
    EXPECT_FALSE(h.centre().valid());
    EXPECT_FALSE(h.below().valid());

    RODataChannelPositionHolder one(&c);
    // Column 4 is the first one past the end; unchecked it would become index 4, the start of the
    // next row.
    one.prepare(IPoint(4, 0));
    EXPECT_FALSE(one.cursor().valid());
    one.prepare(IPoint(3, 0));
    EXPECT_EQ(one.cursor().index(), 3);
    DataChannel other(ISize(10, 10), ChannelType_u8);
    // The old position belongs to the old channel: index 3 does not exist in a channel of one
    // tile, so the holder has to be prepared again.
    one.setChannel(&other);
    EXPECT_FALSE(one.cursor().valid());
    EXPECT_EQ(one.channel(), &other);
}

// dst(x, y) = src(x + 1, y), reading across tile edges through the neighbours.
class ShiftLeft : public PointProcessingWithNeighborsT<ShiftLeft, ProgressNoOp> {
public:
    ShiftLeft(const DataChannel* s, DataChannel* d) : src(s), dst(d) {}
    auto holders() { return std::tie(src, dst); }
    template <bool OnBorder>
    void processPoint(unsigned i, BorderMask)
    {
        uint8_t v;
        // Column 63 has its right neighbour in the next tile, at column 0 of the same row: i = 127
        // reads index 64 there. Where the channel has no tile to the right, the result is 0.
        if (i % 64 != 63)
            v = src.centre().samples<uint8_t>()[i + 1];
        else if (src.right().valid())
            v = src.right().samples<uint8_t>()[i - 63];
        else
            v = 0;
        dst.samples<uint8_t>()[i] = v;
    }
    RODataChannelPosHolderWithNeighbors src;
    RWDataChannelPositionHolder dst;
};

TEST_F(PointProcessingTest, NeighbourTilesAreReadAcrossEdges)
{
    const int W = 150, H = 70;
    DataChannel src(ISize(W, H), ChannelType_u8), dst(ISize(W, H), ChannelType_u8);
    std::vector<uint8_t> in(size_t(W) * H);
    // Adjacent samples differ by 13 modulo 256, so a copy without the shift would not pass.
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = uint8_t(i * 13 + 1);
    setData(src, src.rect(), in.data(), W);
    {
        ShiftLeft op(&src, &dst);
        // Stops at 128 although the channel goes on to 150, so x = 127 must fetch its value from
        // the third tile column.
        op.processRectImpl(IRect(0, 0, 128, H));
    }
    std::vector<uint8_t> out(size_t(W) * H);
    getData(dst, dst.rect(), out.data(), W);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(out[size_t(y * W + x)], in[size_t(y * W + x + 1)]) << x << "," << y;
}

} // namespace
} // namespace DataStorage
} // namespace Nuvel
