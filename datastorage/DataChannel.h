#pragma once
// One channel of an image: width x height samples of one sample type, kept
// as a grid of 64 x 64-sample tiles.
//
// Tiles are shared, not copied: copying a channel, or copying whole aligned
// tiles between channels, makes the slots point at the same descriptors; a
// tile is copied only when a write cursor opens it while it is shared (copy
// on write per tile). Uniform tiles are shared process-wide through
// MonotoneCache: a new channel is a grid of references to one zero tile.
//
// Tile (tx, ty) covers 64*tx <= x < 64*tx + 64, 64*ty <= y < 64*ty + 64 and
// is entry tx + tilesAcross * ty; sample (x, y) is sample
// (y % 64) * 64 + x % 64 of that tile. Tiles of the last column/row of a size
// that is not a multiple of 64 carry a margin outside the image.
//
// Sample types (ChannelType): -1 u8, -2 u16, -3 float, -4 double, n > 0 an
// opaque sample of n bytes (at most 127). Type 0 (and any type without a
// sample size) throws std::runtime_error("DataChannel with element size = 0").
//
// Threads: the tile grid is guarded by a per-channel spin lock held only for
// short steps; samples are not guarded by it (tiles are pinned by their lock
// counts and written only when private). Lock order: a channel's spin lock,
// then the uniform-tile cache, then the tile memory. Operations that need two
// channels never hold both spin locks at once, except swap/fastIsClone/
// fastAddDifferences, which take them in address order.
//
// Errors: running out of descriptors or tile memory ("TileDescriptor limit
// reached", "findPrey() failed", std::bad_alloc) propagates; cursors and spin
// locks are released on the way; tiles already done stay done.

#include "datastorage/Channel.h"
#include "base/Point.h"
#include "base/Rect.h"
#include "base/Region.h"
#include "base/RefCounted.h"
#include "base/Size.h"
#include "base/SpinLock.h"
#include "datastorage/TileDescriptor.h"

#include <atomic>
#include <vector>

namespace Nuvel {
namespace DataStorage {

class DataChannel : public RefCounted<> {
public:
    typedef SmartPtr<DataChannel> ptr_t;
    typedef SharedPtr<DataChannel, CloneViaCopyConstructor> shared_ptr_t;

    static constexpr int TileSide = TileDescriptor::Side;
    static constexpr int MaxOpaqueSampleSize = 127;

    class TileReadOnly;
    class TileReadWrite;

    // Type -1, one byte per sample, size 0 x 0, no tiles.
    DataChannel();
    // All tiles share the zero tile of the sample size. Negative sizes count as 0.
    DataChannel(const ISize& size, int type);
    // Shares every tile of other.
    DataChannel(const DataChannel& other);
    // A copy converted to another sample type (sharing tiles when equal).
    DataChannel(const DataChannel& other, int type);
    DataChannel& operator=(const DataChannel& other);
    ~DataChannel() override;

    // Exchanges everything but the reference count and the lock.
    void swap(DataChannel& other);
    // New size; with keep the overlapping tiles are kept whole (their margin
    // included), all other tiles are zero.
    void resize(const ISize& size, bool keep);

    int type() const { return type_; }
    int elementSize() const { return int(bytesPerSample_); }
    unsigned bytesPerSample() const { return bytesPerSample_; }
    const ISize& size() const { return size_; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }
    IRect rect() const { return IRect(0, 0, size_.width, size_.height); }
    const ISize& tileGrid() const { return grid_; }
    int tilesAcross() const { return grid_.width; }
    int tilesDown() const { return grid_.height; }
    int tileCount() const { return grid_.width * grid_.height; }
    int tileIndex(int tx, int ty) const { return tx + grid_.width * ty; }
    // Whether tile index lies in the last column/row with a margin.
    bool isEdgeTile(int index) const;

    // Tiles.
    // The descriptor of a tile index; std::out_of_range beyond the grid.
    const TileDescriptor* pointer_by_number(int index) const;
    // Resolves one tile (folds a newly uniform tile into the cache) and
    // returns its handle. The caller holds the spin lock.
    const TilePtr& coalesced(int index) const;
    // A new descriptor of the sample size with a data slot, samples undefined.
    TilePtr allocTile() const;
    // This slot shares source's (resolved) descriptor; no samples are copied.
    // Refused (critical log, nothing changes) when the sample sizes differ.
    void tileCopy(int index, const DataChannel& source, int sourceIndex);
    // This slot becomes the cached uniform tile of value (null: zero).
    void tileFill(int index, const void* value);
    bool isTileMonotone(int index) const;
    void getTileMonotoneValue(int index, void* out) const;
    // Whether both channels hold the same descriptor in every slot.
    bool fastIsClone(const DataChannel& other) const;
    // Adds the tiles whose descriptors differ (clipped to the channel).
    void fastAddDifferences(const DataChannel& other, Nuvel::Detail::tRegion<int>& region) const;

    // Areas.
    // Copies sourceRect of source (this channel allowed) to destination,
    // converting sample types and sharing whole aligned tiles.
    void copy(const DataChannel& source, const IRect& sourceRect, const IPoint& destination);
    // Sets every sample of rect to value (null: zero).
    void fillRect(const IRect& rect, const void* value);
    // Whether all samples of rect are equal; their value to out when given.
    bool isMonotone(const IRect& rect, void* out) const;
    bool isMonotone(void* out) const;
    bool isMonotone(const Nuvel::Detail::tRegion<int>& region, void* out) const;

    // The spin lock over the tile grid (busy wait; held for short steps).
    void lockTiles() const;
    void unlockTiles() const;

private:
    friend class TileReadOnly;
    friend class TileReadWrite;

    // Resolves tile index under the spin lock and returns a handle to it.
    TilePtr resolvedTile(int index) const;

    int type_;
    unsigned bytesPerSample_;
    ISize size_;
    ISize grid_;
    mutable std::vector<TilePtr> tiles_;
    SpinLock spin_;
};

// Read cursor: pins one tile of a channel (read lock) and exposes its 4096
// samples, 64 per row. Belongs to one thread. Moving it (switchTo) lets go
// of the old tile first. A cursor on no tile has index -1 and null data.
class DataChannel::TileReadOnly {
public:
    TileReadOnly() = default;
    TileReadOnly(const DataChannel* channel, int index);
    TileReadOnly(const TileReadOnly& other);
    TileReadOnly(TileReadOnly&& other) noexcept;
    TileReadOnly& operator=(const TileReadOnly& other);
    ~TileReadOnly();

    void switchTo(int index);
    bool valid() const;
    void getMonotoneValue(void* out) const;

    const void* data() const { return data_; }
    template <class T>
    const T* samples() const
    {
        return static_cast<const T*>(data_);
    }
    const TileDescriptor* tile() const { return tile_; }
    int index() const { return index_; }
    const DataChannel* channel() const { return channel_; }

private:
    void position();
    void release();

    const DataChannel* channel_ = nullptr;
    int index_ = -1;
    const void* data_ = nullptr;
    const TileDescriptor* tile_ = nullptr;
};

// Write cursor: makes its tile private to the channel (copy on write) and
// pins it with a write lock. When it lets go of an interior tile it tests
// the tile for uniformity by its strategy: Probe looks at the first and last
// 64 bytes and leaves a passing tile pending (state 2) for the full check on
// the next query; FullCheck checks at once and shares a uniform tile through
// the cache. Edge tiles always get the full check of their part inside the
// channel. Several write cursors may hold one tile; only the last one to let
// go tests it.
//
// Access: how a shared tile becomes private when the cursor opens it. Keep
// copies its samples (fills them, for a uniform tile such as the zero tile
// of a new channel). Overwrite is the caller's promise to write every
// sample of the tile: a shared interior tile is then replaced by fresh
// memory whose samples are undefined, saving the copy or fill (and, for
// fresh memory, a first pass over its pages). Edge tiles are copied as with
// Keep, so their margin never shows undefined samples; a tile that is
// already private keeps its memory either way.
class DataChannel::TileReadWrite {
public:
    enum MonotoneStrategy { Probe = 0, FullCheck = 1 };
    enum Access { Keep = 0, Overwrite = 1 };

    TileReadWrite() = default;
    TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy = Probe, Access access = Keep);
    TileReadWrite(const TileReadWrite& other);
    TileReadWrite(TileReadWrite&& other) noexcept;
    TileReadWrite& operator=(const TileReadWrite& other);
    ~TileReadWrite();

    void switchTo(int index);
    // Lets go of the tile, testing it for uniformity; the cursor is then on
    // no tile. Doing it twice does nothing.
    void done();
    bool valid() const;
    bool isMonotone() const { return false; }
    void setMonotoneStrategy(MonotoneStrategy strategy) { strategy_ = strategy; }
    MonotoneStrategy monotoneStrategy() const { return strategy_; }
    // Applies to the tiles opened from then on (switchTo).
    void setAccess(Access access) { access_ = access; }
    Access access() const { return access_; }

    void* data() const { return data_; }
    template <class T>
    T* samples() const
    {
        return static_cast<T*>(data_);
    }
    const TileDescriptor* tile() const { return tile_; }
    int index() const { return index_; }
    DataChannel* channel() const { return channel_; }

private:
    void position();
    TilePtr privateCopy(const TilePtr& shared) const;
    bool probe() const;

    DataChannel* channel_ = nullptr;
    void* data_ = nullptr;
    const TileDescriptor* tile_ = nullptr;
    int index_ = -1;
    MonotoneStrategy strategy_ = Probe;
    Access access_ = Keep;
};

// Samples of rect (clipped to the channel) to/from a caller buffer, row by
// row, stride bytes apart, in the channel's own sample type. Buffer
// positions stay those of the requested rect: clipped parts are skipped.
void getData(const DataChannel& channel, const IRect& rect, void* buffer, unsigned stride);
void setData(DataChannel& channel, const IRect& rect, const void* buffer, unsigned stride);
// For each rectangle r of region (destination coordinates): source's r - offset
// clipped to source, copied to its own position + offset.
void copy(DataChannel& destination, const Nuvel::Detail::tRegion<int>& region, const DataChannel& source,
    const IPoint& offset);
// For each rectangle r of region (source coordinates): copied to r's top-left + offset.
void copy(DataChannel& destination, const DataChannel& source, const Nuvel::Detail::tRegion<int>& region,
    const IPoint& offset);

} // namespace DataStorage
} // namespace Nuvel
