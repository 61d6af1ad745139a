// The tile drivers: one template over the number of inputs serves the five
// public overloads.

#include "datastorage/ops/DataProcessing.h"

#include "datastorage/ConvertMemory.h"
#include "datastorage/DataChannel.h"
#include "datastorage/FillBySample.h"
#include "datastorage/BaseProgressData.h"

#include <QtGlobal>

#include <array>

namespace Nuvel {
namespace DataStorage {

namespace {

using IRect = Detail::RectT<int>;
using Size = BaseDataProcessing::Size;

// Runs one operation over a region of a tiled result channel, reading one to five input channels
// placed at offsets. Each public overload packs its arguments into an array for a temporary
// Driver, whose run() clips the region and visits the result tiles. doTile cuts a tile into blocks
// that stay inside one tile of every input, and doBlock lets the operation's hint choose between
// skipping, filling, copying and computing. The input cursors and the block list are shared
// between these steps and are renewed for each result tile.
constexpr int kSide = 64;

// Plain division truncates toward zero, which would put -1 in tile 0. Here -1 gives -(64 / 64) =
// -1, -64 gives -(127 / 64) = -1 and -65 gives -2.
int floorDiv64(int v) { return v >= 0 ? v / kSide : -((-v + kSide - 1) / kSide); }
// Gives the exclusive end of a tile range: 64 gives 1 and 65 gives 2.
int ceilDiv64(int v) { return -floorDiv64(-v); }

void checkType(const BaseDataProcessing& op, int index, int channelType)
{
    // Index 0 is the result and inputs count from 1. A mismatch ends the program through qFatal,
    // because Do casts the raw pointers to its own sample types.
    const int expected = op.ArgumentType(index);
    if (expected != channelType)
        qFatal("Different type of argument%d ( DataChannel: %d, Function: %d )\n", index, channelType, expected);
}

bool isCanceled(const BaseProgressData* progress) { return progress && progress->canceled(); }

// The N-pointer forms of the operation's calls.
template <int N>
int hintOf(const BaseDataProcessing& op, const std::array<const void*, N>& u)
{
    // The overload is picked at compile time. A null entry tells the operation that this input is
    // not known to be uniform.
    if constexpr (N == 1)
        return op.MonotoneHint(u[0]);
    else if constexpr (N == 2)
        return op.MonotoneHint(u[0], u[1]);
    else if constexpr (N == 3)
        return op.MonotoneHint(u[0], u[1], u[2]);
    else if constexpr (N == 4)
        return op.MonotoneHint(u[0], u[1], u[2], u[3]);
    else
        return op.MonotoneHint(u[0], u[1], u[2], u[3], u[4]);
}

// Unlike the hint pointers, the entries of x point at real samples for every input, uniform or
// not.
template <int N>
void doOf(const BaseDataProcessing& op, void* out, const std::array<const void*, N>& x, const Size& size, int tile)
{
    if constexpr (N == 1)
        op.Do(out, x[0], size, tile);
    else if constexpr (N == 2)
        op.Do(out, x[0], x[1], size, tile);
    else if constexpr (N == 3)
        op.Do(out, x[0], x[1], x[2], size, tile);
    else if constexpr (N == 4)
        op.Do(out, x[0], x[1], x[2], x[3], size, tile);
    else
        op.Do(out, x[0], x[1], x[2], x[3], x[4], size, tile);
}

// One driver call.
template <int N>
class Driver {
public:
    Driver(const BaseDataProcessing& op, DataProcessingResult& result,
           const std::array<const DataProcessingArgument*, N>& args, BaseProgressData* progress)
        : op_(op), result_(result), out_(*result.channel), args_(args), progress_(progress)
    {
    }

    void run()
    {
        if (isCanceled(progress_))
            return;
        checkType(op_, 0, out_.type());
        const Detail::tRegion<int>& region = result_.region;
        if (region.isEmpty())
            return;

        // The clipped box: the region's bounds inside the result and every
        // placed input.
        const IRect bounds = region.BoundsBox();
        // A sample can be computed only where the result and all inputs exist, so the rectangles
        // are intersected. An input of width 100 at offset 20 limits x to 20..120, right edge
        // exclusive.
        IRect clip = bounds & out_.rect();
        for (int i = 0; i < N; ++i) {
            const DataChannel& in = *args_[i]->channel;
            checkType(op_, i + 1, in.type());
            const Detail::PointT<int> o = args_[i]->offset;
            clip &= IRect(o.x, o.y, o.x + in.width(), o.y + in.height());
        }
        if (clip.isEmpty())
            return;

        // Works on a copy, since the caller's region is needed again to find the part outside the
        // clip.
        Detail::tRegion<int> working(region);
        const bool cut = !(clip == bounds);
        if (cut) {
            working.ClipTo(clip);
            if (working.isEmpty() || working.BoundsBox().isEmpty())
                return;
        }
        box_ = working.BoundsBox();

        // When every offset is a multiple of 64, input tile edges coincide with result tile edges
        // and no tile needs splitting.
        allAligned_ = true;
        for (int i = 0; i < N; ++i)
            allAligned_ = allAligned_ && args_[i]->offset.x % kSide == 0 && args_[i]->offset.y % kSide == 0;

        // Counts tiles per rectangle, just as the loop below steps. A rectangle from x = 10 to 130
        // spans tiles 0 to 2, so 3 across. A tile touched by two rectangles counts twice.
        if (progress_) {
            int estimate = 0;
            for (const IRect& r : working)
                estimate += (ceilDiv64(r.bottom) - floorDiv64(r.top)) * (ceilDiv64(r.right) - floorDiv64(r.left));
            progress_->setEstimate(estimate);
        }
        force_ = op_.ForceMonotoneHint();

        for (const IRect& r : working) {
            for (int ty = floorDiv64(r.top); ty < ceilDiv64(r.bottom); ++ty)
                for (int tx = floorDiv64(r.left); tx < ceilDiv64(r.right); ++tx) {
                    doTile(r, tx, ty);
                    if (progress_) {
                        // Stepped even for a tile that gave no blocks, so the steps agree with the
                        // estimate. Cancelling returns from run(), which also skips the outside
                        // fill.
                        progress_->incStep();
                        if (progress_->canceled())
                            return; // the cursors were released by doTile
                    }
                }
        }

        if (cut && result_.fillOutside) {
            // The fill value is held in type code -1 and is converted once to the result's type.
            alignas(8) unsigned char value[8] = {};
            if (!convertMemory(value, &result_.fillValue, out_.type(), -1, 1))
                return;
            Detail::tRegion<int> rest(region);
            // working lies within region, so the exclusive-or leaves exactly the samples that were
            // clipped away.
            rest ^= working;
            for (const IRect& r : rest)
                out_.fillRect(r, value);
        }
    }

private:
    // The input tile currently open. Tile -1 matches no real index, so the first block always
    // opens a cursor.
    struct Input {
        DataChannel::TileReadOnly cursor;
        int tile = -1;
        bool uniform = false;
    };

    void doTile(const IRect& r, int tx, int ty)
    {
        // Cursors live for one result tile.
        for (Input& in : inputs_)
            in = Input();
        tile_ = tx + ty * out_.tilesAcross();
        // Limits the tile to the working bounds, outside which an input may have no samples.
        const IRect cell = IRect(tx * kSide, ty * kSide, tx * kSide + kSide, ty * kSide + kSide) & box_;
        blockCount_ = 0;
        if (cell.isEmpty()) {
            // Nothing of the working box in this tile.
        } else if (allAligned_) {
            blocks_[blockCount_++] = cell;
        } else {
            split(cell);
        }
        for (int p = 0; p < blockCount_; ++p) {
            // The blocks were cut from the bounding box, so each is trimmed to the current
            // rectangle. This keeps samples in gaps of the region untouched.
            const IRect block = blocks_[p] & r;
            if (!block.isEmpty())
                doBlock(block);
        }
        // Releases the inputs before the next tile, and before run() can return on a cancel.
        for (int i = N - 1; i >= 0; --i)
            inputs_[i] = Input();
    }

    // Cuts a rectangle inside one result tile along the inputs' tile
    // boundaries, appending the blocks row band by row band, left to right.
    void split(const IRect& rect)
    {
        IRect block = rect;
        for (int i = 0; i < N; ++i) {
            const Detail::PointT<int> o = args_[i]->offset;
            // Finds the input tile that holds the rectangle's left edge, in result coordinates.
            // With rect.left 0 and offset -10 the tile spans -10..54, so the block ends at 54 and
            // the recursion continues from there.
            const int left = floorDiv64(rect.left - o.x) * kSide + o.x;
            const int top = floorDiv64(rect.top - o.y) * kSide + o.y;
            block &= IRect(left, top, left + kSide, top + kSide);
        }
        block &= box_;
        if (block.isEmpty() || blockCount_ >= int(blocks_.size()))
            return;
        blocks_[blockCount_++] = block;
        // The right remainder keeps this block's height and the lower one takes the full width, so
        // the pieces cover the rectangle without overlap.
        if (block.right < rect.right)
            split(IRect(block.right, block.top, rect.right, block.bottom));
        if (block.bottom < rect.bottom)
            split(IRect(rect.left, block.bottom, rect.right, rect.bottom));
    }

    // Address of result sample (x, y) inside an open result tile.
    unsigned char* outAt(void* tileData, int x, int y) const
    {
        // Masking with 63 gives the position within the tile: x = 70, y = 3 is sample 3 * 64 + 6 =
        // 198, scaled to bytes by the element size.
        return static_cast<unsigned char*>(tileData) + ((y & (kSide - 1)) * kSide + (x & (kSide - 1))) * out_.elementSize();
    }

    void doBlock(const IRect& block)
    {
        std::array<const void*, N> first {};
        std::array<const void*, N> uniform {};
        bool anyUniform = false;
        for (int i = 0; i < N; ++i) {
            const DataChannel& ch = *args_[i]->channel;
            // The clip keeps both coordinates at zero or above, so ordinary division and remainder
            // are enough below.
            const int ax = block.left - args_[i]->offset.x;
            const int ay = block.top - args_[i]->offset.y;
            const int index = (ay / kSide) * ch.tilesAcross() + ax / kSide;
            Input& in = inputs_[i];
            // Neighbouring blocks often share an input tile, so the cursor is reopened only when
            // the index changes.
            if (in.tile != index) {
                in.cursor = DataChannel::TileReadOnly(&ch, index);
                in.tile = index;
                in.uniform = in.cursor.tile()->monotoneState() != 0;
            } else if (&ch == &out_) {
                // An earlier block of this result tile may have written it.
                in.uniform = false;
            }
            first[i] = static_cast<const unsigned char*>(in.cursor.data()) +
                       ((ay % kSide) * kSide + ax % kSide) * ch.elementSize();
            uniform[i] = in.uniform ? first[i] : nullptr;
            anyUniform = anyUniform || in.uniform;
        }

        const int w = block.width();
        const int h = block.bottom - block.top;
        const bool whole = w == kSide && h == kSide;
        // Without a uniform input or a forced hint the operation is not asked, and Do runs in
        // whatever form its state holds.
        int code = 0;
        if (force_ || anyUniform)
            code = hintOf<N>(op_, uniform);

        if (code == -2)
            return;
        if (code == -1) {
            alignas(8) unsigned char value[8] = {};
            // Passes first, not uniform, so Do can read a sample from every input.
            doOf<N>(op_, value, first, Size(1, 1), tile_);
            fill(block, value, whole);
            return;
        }
        // Hint codes count inputs from 1 and the arrays from 0. Code 3 in a two-input call fails
        // this test and is computed.
        if (code >= 1 && code <= N) {
            copyInput(block, code - 1, first[code - 1], whole);
            return;
        }
        // 0, codes below -2 and codes naming an input this call does not
        // have: compute.
        const Size size = w == kSide ? Size(kSide * h, 1) : Size(w, h);
        DataChannel::TileReadWrite cursor(&out_, tile_, DataChannel::TileReadWrite::Probe);
        doOf<N>(op_, outAt(cursor.data(), block.left, block.top), first, size, tile_);
        cursor.done();
    }

    void fill(const IRect& block, const void* value, bool whole)
    {
        if (whole) {
            out_.tileFill(tile_, value);
            // A whole tile is replaced by one value without writing each sample.
            return;
        }
        DataChannel::TileReadWrite cursor(&out_, tile_, DataChannel::TileReadWrite::Probe);
        // The last argument is the distance between rows in bytes, which stays a full tile row for
        // narrow blocks.
        fillBySample2D(outAt(cursor.data(), block.left, block.top), value, out_.elementSize(), block.width(),
                       block.bottom - block.top, kSide * out_.elementSize());
        cursor.done();
    }

    void copyInput(const IRect& block, int k, const void* source, bool whole)
    {
        const DataChannel& ch = *args_[k]->channel;
        const Input& in = inputs_[k];
        // The input is the result itself, unshifted, so copying would write each sample onto
        // itself.
        if (&ch == &out_ && in.tile == tile_ && args_[k]->offset.x == 0 && args_[k]->offset.y == 0) {
            // The samples are already in place.
            DataChannel::TileReadWrite cursor(&out_, tile_, DataChannel::TileReadWrite::Probe);
            cursor.done();
            return;
        }
        if (in.uniform) {
            alignas(8) unsigned char value[8] = {};
            // One sample is converted and then spread. If the conversion is refused, the block is
            // not filled.
            if (!convertMemory(value, source, out_.type(), ch.type(), 1))
                return;
            fill(block, value, whole);
            return;
        }
        // A whole result block lies inside one input tile, so it covers that tile exactly. With
        // equal types the tile can be copied as a unit.
        if (whole && ch.type() == out_.type()) {
            out_.tileCopy(tile_, ch, in.tile);
            return;
        }
        DataChannel::TileReadWrite cursor(&out_, tile_, DataChannel::TileReadWrite::Probe);
        // Source and destination steps are given separately because the sample sizes may differ.
        convertMemory2D(outAt(cursor.data(), block.left, block.top), source, out_.type(), ch.type(), block.width(),
                        block.bottom - block.top, out_.elementSize(), ch.elementSize(), kSide * out_.elementSize(),
                        kSide * ch.elementSize());
        cursor.done();
    }

    const BaseDataProcessing& op_;
    DataProcessingResult& result_;
    DataChannel& out_;
    // Holds the pointers by value. The arguments they point to belong to the caller and must
    // outlive the run.
    const std::array<const DataProcessingArgument*, N> args_;
    BaseProgressData* progress_;

    IRect box_;
    bool allAligned_ = true;
    bool force_ = false;
    int tile_ = 0;
    std::array<Input, N> inputs_;
    // Each input adds at most one cut per axis inside a 64-sample tile, giving N + 1 bands each
    // way: 9 blocks for two inputs.
    std::array<IRect, (N + 1) * (N + 1)> blocks_;
    int blockCount_ = 0;
};

template <int N>
void drive(const BaseDataProcessing& op, DataProcessingResult& result,
           const std::array<const DataProcessingArgument*, N>& args, BaseProgressData* progress)
{
    // The driver lives for this call only, so no cursor or block list carries over to the next
    // one.
    Driver<N>(op, result, args, progress).run();
}

} // namespace

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    BaseProgressData* progress)
{
    // List order fixes the numbering: x1 is checked as argument 1 and named by hint code 1.
    drive<1>(op, result, {&x1}, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    const DataProcessingArgument& x2, BaseProgressData* progress)
{
    drive<2>(op, result, {&x1, &x2}, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    const DataProcessingArgument& x2, const DataProcessingArgument& x3, BaseProgressData* progress)
{
    drive<3>(op, result, {&x1, &x2, &x3}, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    const DataProcessingArgument& x2, const DataProcessingArgument& x3,
                    const DataProcessingArgument& x4, BaseProgressData* progress)
{
    drive<4>(op, result, {&x1, &x2, &x3, &x4}, progress);
}

void DataProcessing(const BaseDataProcessing& op, DataProcessingResult& result, const DataProcessingArgument& x1,
                    const DataProcessingArgument& x2, const DataProcessingArgument& x3,
                    const DataProcessingArgument& x4, const DataProcessingArgument& x5, BaseProgressData* progress)
{
    drive<5>(op, result, {&x1, &x2, &x3, &x4, &x5}, progress);
}

} // namespace DataStorage
} // namespace Nuvel
