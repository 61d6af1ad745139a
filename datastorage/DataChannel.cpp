/*
 * Stores a grid of samples as square tiles that channels share by reference: a slot is copied when
 * a write cursor opens a tile that has other holders, so copying a channel copies handles, not
 * samples. Readers and writers reach samples through cursors that lock one tile at a time and hand
 * it back in release() or done(). After writing, done() looks for tiles of one uniform value, and
 * coalesced() or done() exchanges them for cached ones, which lets later comparisons, fills and
 * copies work on handles or on a single value. The slots are guarded by a spin lock per channel,
 * taken even by const methods, since coalesced() may exchange a handle during a read. Area
 * functions clip to the channel, walk the tiles touched and treat each piece separately.
 */
#include "datastorage/DataChannel.h"

#include "datastorage/ConvertMemory.h"
#include "datastorage/FillBySample.h"
#include "datastorage/MonotoneCache.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>


namespace Nuvel {
namespace DataStorage {

namespace {

// Offsets inside a tile are taken as v & (S - 1), which equals v modulo S only while S is a power
// of two.
constexpr int S = DataChannel::TileSide;
const unsigned char zeroSample[128] = {};

// Holds the spin locks of one or two channels, two in address order.
class SpinGuard {
public:
    explicit SpinGuard(const DataChannel& a) : a_(&a), b_(nullptr) { a.lockTiles(); }
    // Two threads that swap a with b and b with a would deadlock if each locked its first argument
    // first; the address order makes both start with the same channel. std::less is used because
    // the built-in < gives no dependable order for pointers to unrelated objects. The same channel
    // given twice is locked once, with b_ null.
    SpinGuard(const DataChannel& a, const DataChannel& b)
        : a_(std::less<const DataChannel*>()(&a, &b) ? &a : &b)
        , b_(&a == &b ? nullptr : (a_ == &a ? &b : &a))
    {
        a_->lockTiles();
        if (b_)
            b_->lockTiles();
    }
    ~SpinGuard()
    {
        // Unlocks in the reverse order of locking.
        if (b_)
            b_->unlockTiles();
        a_->unlockTiles();
    }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    // a_ must stay declared before b_: members are initialized in this order, and the initializer
    // of b_ reads a_.
    const DataChannel* a_;
    const DataChannel* b_;
};

// Division that rounds toward minus infinity, where plain / rounds toward zero. For v = -1 it
// gives -((1 + S - 1) / S) = -1, for v = -S also -1, and for v = -S - 1 it gives -2.
int tileFloor(int v)
{
    return v >= 0 ? v / S : -((-v + S - 1) / S);
}

// Gives the exclusive end of a tile loop: 0 stays 0, 1 and S both give 1, and S + 1 gives 2.
int tileCeil(int v)
{
    return tileFloor(v + S - 1);
}

// The full square of the tile, which for the last column or row may reach past the channel;
// callers intersect it with rect() where that matters.
IRect tileRect(int tx, int ty)
{
    return IRect(tx * S, ty * S, tx * S + S, ty * S + S);
}

// Runs in the constructors' initializer lists, so a bad type throws before any tile exists. The
// stack buffers of 128 bytes used below for single samples hold one only while MaxOpaqueSampleSize
// is no greater than that.
unsigned checkedSampleSize(int type)
{
    const int size = sampleSize(type);
    if (size <= 0)
        throw std::runtime_error("DataChannel with element size = 0");
    if (size > DataChannel::MaxOpaqueSampleSize)
        throw std::runtime_error("DataChannel with element size = " + std::to_string(size) + " is not supported");
    return unsigned(size);
}

} // namespace

// Spin lock.

void DataChannel::lockTiles() const
{
    spin_.lock();
}

void DataChannel::unlockTiles() const
{
    spin_.unlock();
}

// Construction.

DataChannel::DataChannel() : type_(ChannelType_u8), bytesPerSample_(1) {}

// Negative sizes become 0 and leave the channel without tiles. The grid rounds up, so a width of S
// + 1 takes (S + 1 + S - 1) / S = 2 columns. grid_ is computed from size_, which must therefore be
// declared first.
DataChannel::DataChannel(const ISize& size, int type)
    : type_(type)
    , bytesPerSample_(checkedSampleSize(type))
    , size_(std::max(size.width, 0), std::max(size.height, 0))
    , grid_((size_.width + S - 1) / S, (size_.height + S - 1) / S)
{
    const int n = grid_.width * grid_.height;
    if (n <= 0)
        return;
    tiles_.resize(size_t(n));
    tileFill(0, nullptr);
    // All slots share the one tile made for slot 0, so a new channel costs one handle per slot; a
    // slot gets its own memory when it is first written through a cursor.
    for (int i = 1; i < n; ++i)
        tiles_[size_t(i)] = tiles_[0];
}

DataChannel::DataChannel(const DataChannel& other)
    : RefCounted<>(other)
    , type_(other.type_)
    , bytesPerSample_(other.bytesPerSample_)
    , size_(other.size_)
    , grid_(other.grid_)
{
    // The lock is needed although other is const: a concurrent read of other may exchange handles
    // in tiles_ through coalesced().
    SpinGuard guard(other);
    tiles_ = other.tiles_;
}

// Copies with a change of sample type. With equal types the tiles are shared; otherwise a uniform
// tile is converted as one sample and stays uniform, and the remaining tiles are converted sample
// by sample into new memory.
DataChannel::DataChannel(const DataChannel& other, int type)
    : RefCounted<>(other)
    , type_(type)
    , bytesPerSample_(checkedSampleSize(type))
    , size_(other.size_)
    , grid_(other.grid_)
{
    const int n = other.tileCount();
    tiles_.resize(size_t(n));
    if (type == other.type_) {
        SpinGuard guard(other);
        for (int i = 0; i < n; ++i)
            tiles_[size_t(i)] = other.coalesced(i);
        return;
    }
    unsigned char from[128];
    unsigned char to[128];
    for (int i = 0; i < n; ++i) {
        if (other.isTileMonotone(i)) {
            other.getTileMonotoneValue(i, from);
            // convertMemory writes nothing for a pair it can't convert, so the zeros set here are
            // then what fills the tile.
            std::memset(to, 0, sizeof to);
            convertMemory(to, from, type, other.type_, 1);
            tileFill(i, to);
            continue;
        }
        // The slot is still an empty handle after the resize, and the write cursor dereferences
        // it, so a tile must be put in before the cursor opens. As the tile has no other holder,
        // the cursor writes it in place.
        tiles_[size_t(i)] = allocTile();
        TileReadOnly source(&other, i);
        TileReadWrite target(this, i, TileReadWrite::Probe);
        // A pair of types without a conversion (typed and opaque samples)
        // leaves zeros, never the former content of the tile's memory.
        if (!convertMemory(target.data(), source.data(), type, other.type_, TileDescriptor::Samples))
            std::memset(target.data(), 0, size_t(bytesPerSample_) * TileDescriptor::Samples);
    }
}

DataChannel& DataChannel::operator=(const DataChannel& other)
{
    if (this != &other) {
        // The copy is made before anything changes, so a throw leaves this channel as it was. The
        // former tiles end up in the local copy and are released after swap() has let go of the
        // locks.
        DataChannel copy(other);
        swap(copy);
    }
    return *this;
}

DataChannel::~DataChannel() = default;

void DataChannel::swap(DataChannel& other)
{
    if (this == &other)
        return;
    SpinGuard guard(*this, other);
    std::swap(type_, other.type_);
    std::swap(bytesPerSample_, other.bytesPerSample_);
    std::swap(size_, other.size_);
    std::swap(grid_, other.grid_);
    tiles_.swap(other.tiles_);
}

// Builds a channel of the new size and, with keep, shares the old tiles that lie in both grids, so
// no samples are moved. Tiles beyond the old grid keep the initial fill.
void DataChannel::resize(const ISize& size, bool keep)
{
    DataChannel fresh(size, type_);
    if (keep) {
        SpinGuard guard(*this);
        const int across = std::min(grid_.width, fresh.grid_.width);
        const int down = std::min(grid_.height, fresh.grid_.height);
        for (int ty = 0; ty < down; ++ty)
            for (int tx = 0; tx < across; ++tx)
                fresh.tiles_[size_t(fresh.tileIndex(tx, ty))] = coalesced(tileIndex(tx, ty));
    }
    swap(fresh);
}

// True for a tile that lies partly outside the channel. With a width of S + 10 the second column
// is an edge; with a width of 2 * S no column is. Such tiles have a margin of samples that belong
// to no channel position, so whole-tile tests and overwrites must treat them apart.
bool DataChannel::isEdgeTile(int index) const
{
    if (grid_.width <= 0)
        return false;
    const int tx = index % grid_.width;
    const int ty = index / grid_.width;
    return (tx == grid_.width - 1 && size_.width % S != 0) || (ty == grid_.height - 1 && size_.height % S != 0);
}

// Tiles.

const TileDescriptor* DataChannel::pointer_by_number(int index) const
{
    SpinGuard guard(*this);
    // at() throws std::out_of_range for a bad index. The raw pointer carries no reference, so it
    // stays good only as long as something else holds the tile.
    return tiles_.at(size_t(index)).get();
}

// The caller must hold this channel's spin lock, and the returned reference is to the slot itself,
// so it must be used or copied before the lock is released. A tile found newly uniform is handed
// to the cache here, on first demand, not when it was written.
const TilePtr& DataChannel::coalesced(int index) const
{
    TilePtr& tile = tiles_[size_t(index)];
    if (tile->monotoneState() == TileDescriptor::NewlyMonotone)
        MonotoneCache::cacheMonotone(tile, int(bytesPerSample_));
    return tile;
}

// Returns a handle of its own, which keeps the tile alive after the lock is released.
TilePtr DataChannel::resolvedTile(int index) const
{
    SpinGuard guard(*this);
    return coalesced(index);
}

TilePtr DataChannel::allocTile() const
{
    return TilePtr(new TileDescriptor(int(bytesPerSample_)));
}

void DataChannel::tileCopy(int index, const DataChannel& source, int sourceIndex)
{
    // A tile of another sample size would be read and written past its end.
    if (source.bytesPerSample_ != bytesPerSample_) {
        qCritical("DataChannel::tileCopy: sample sizes differ (%u, %u)", bytesPerSample_, source.bytesPerSample_);
        return;
    }
    // The source's lock is taken and released inside resolvedTile before this channel's lock is
    // taken, so two are never held at once and no locking order is needed, even when source is
    // this channel.
    TilePtr tile = source.resolvedTile(sourceIndex);
    {
        SpinGuard guard(*this);
        tiles_[size_t(index)].swap(tile);
    }
    // The former tile is released here, outside the spin lock.
}

void DataChannel::tileFill(int index, const void* value)
{
    TilePtr tile;
    // The cached tile is fetched before the lock is taken, so the lock covers just the exchange of
    // two handles. The former tile leaves with the local handle, after the guard.
    MonotoneCache::getMonotone(tile, int(bytesPerSample_), value);
    SpinGuard guard(*this);
    tiles_[size_t(index)].swap(tile);
}

bool DataChannel::isTileMonotone(int index) const
{
    SpinGuard guard(*this);
    return coalesced(index)->rawMonotoneState() == TileDescriptor::Monotone;
}

// Meaningful for a uniform tile; the callers in this code ask isTileMonotone first.
void DataChannel::getTileMonotoneValue(int index, void* out) const
{
    SpinGuard guard(*this);
    coalesced(index)->getMonotoneValue(out);
}

// Compares handles, not samples: true means that each pair of slots holds the same tile, while
// false may also come from equal samples kept in separate tiles. Resolving uniform tiles first
// lets equal values meet in one cached tile.
bool DataChannel::fastIsClone(const DataChannel& other) const
{
    if (&other == this)
        return true;
    if (tileCount() != other.tileCount())
        return false;
    SpinGuard guard(*this, other);
    for (int i = 0, n = tileCount(); i < n; ++i)
        if (coalesced(i) != other.coalesced(i))
            return false;
    return true;
}

// Adds the full square of each slot whose handles differ, so the region may cover samples that are
// equal. Channels of different size count as different throughout.
void DataChannel::fastAddDifferences(const DataChannel& other, Detail::tRegion<int>& region) const
{
    if (&other == this)
        return;
    if (size_ != other.size_) {
        region.Include(rect());
        return;
    }
    // The region already covers the channel, and nothing could be added.
    if (region.count() == 1 && region.rects().front() == rect())
        return;
    {
        SpinGuard guard(*this, other);
        for (int ty = 0; ty < grid_.height; ++ty)
            for (int tx = 0; tx < grid_.width; ++tx) {
                const int i = tileIndex(tx, ty);
                if (coalesced(i) != other.coalesced(i))
                    region.Include(tileRect(tx, ty));
            }
    }
    // Squares of edge tiles reach past the channel; this cuts them off, together with any part the
    // caller's region had outside.
    region.ClipTo(rect());
}

// Areas.

void getData(const DataChannel& channel, const IRect& rect, void* buffer, unsigned stride)
{
    // Buffer offsets below are taken from rect, not from the clipped r, so the buffer keeps the
    // caller's layout and the parts outside the channel are left untouched. With rect.left = -5
    // the first sample read, at x = 0, goes 5 samples into its row.
    const IRect r = rect & channel.rect();
    if (rect.isEmpty() || r.isEmpty())
        return;
    const size_t e = channel.bytesPerSample();
    char* out = static_cast<char*>(buffer);
    // Index -1 opens no tile; the first switchTo does.
    DataChannel::TileReadOnly cursor(&channel, -1);
    for (int ty = tileFloor(r.top); ty < tileCeil(r.bottom); ++ty)
        for (int tx = tileFloor(r.left); tx < tileCeil(r.right); ++tx) {
            cursor.switchTo(channel.tileIndex(tx, ty));
            const char* tile = static_cast<const char*>(cursor.data());
            const IRect piece = r & tileRect(tx, ty);
            const size_t rowBytes = size_t(piece.width()) * e;
            for (int y = piece.top; y < piece.bottom; ++y)
                std::memcpy(out + size_t(y - rect.top) * stride + size_t(piece.left - rect.left) * e,
                    tile + (size_t(y & (S - 1)) * S + size_t(piece.left & (S - 1))) * e, rowBytes);
        }
}

void setData(DataChannel& channel, const IRect& rect, const void* buffer, unsigned stride)
{
    const IRect r = rect & channel.rect();
    if (rect.isEmpty() || r.isEmpty())
        return;
    const size_t e = channel.bytesPerSample();
    const char* in = static_cast<const char*>(buffer);
    // FullCheck tests each tile completely when the cursor leaves it, so uniform data from the
    // buffer ends up in shared cached tiles.
    DataChannel::TileReadWrite cursor(&channel, -1, DataChannel::TileReadWrite::FullCheck);
    for (int ty = tileFloor(r.top); ty < tileCeil(r.bottom); ++ty)
        for (int tx = tileFloor(r.left); tx < tileCeil(r.right); ++tx) {
            const IRect piece = r & tileRect(tx, ty);
            // A tile the rectangle covers whole is not copied before.
            cursor.setAccess(piece == tileRect(tx, ty) ? DataChannel::TileReadWrite::Overwrite
                                                       : DataChannel::TileReadWrite::Keep);
            // Must come after setAccess: opening the tile is what reads the access mode, when it
            // decides whether the old samples have to be copied.
            cursor.switchTo(channel.tileIndex(tx, ty));
            char* tile = static_cast<char*>(cursor.data());
            const size_t rowBytes = size_t(piece.width()) * e;
            for (int y = piece.top; y < piece.bottom; ++y)
                std::memcpy(tile + (size_t(y & (S - 1)) * S + size_t(piece.left & (S - 1))) * e,
                    in + size_t(y - rect.top) * stride + size_t(piece.left - rect.left) * e, rowBytes);
        }
    cursor.done();
}

void DataChannel::copy(const DataChannel& source, const IRect& sourceRect, const IPoint& destination)
{
    if (&source == this) {
        // Read from a snapshot (it shares every tile) so that overlapping
        // areas copy as they were before the call.
        const DataChannel snapshot(*this);
        // The snapshot holds a second reference to each tile, so the first write to a tile makes a
        // private copy and the snapshot goes on reading the old samples.
        copy(snapshot, sourceRect, destination);
        return;
    }
    IRect src = sourceRect;
    if (!src.isEmpty())
        src &= source.rect();
    if (src.isEmpty())
        return;
    // The shift comes from the unclipped rectangle, so clipping doesn't move the image. With
    // sourceRect.left = -10, right = 20 and destination.x = 0, dx is 10: the clipped source 0..20
    // lands at 10..30.
    const int dx = destination.x - sourceRect.left;
    const int dy = destination.y - sourceRect.top;
    const IRect dst = src.translated(dx, dy) & rect();
    if (dst.isEmpty())
        return;
    // Takes the destination's clipping back to the source, so the loops visit source tiles that
    // have something to deliver.
    src = dst.translated(-dx, -dy);

    const int de = int(bytesPerSample_);
    const int se = int(source.bytesPerSample_);
    // The tile grids coincide when both shifts are multiples of S, negative ones included.
    // Otherwise one source tile spreads over up to four destination tiles, which the inner loops
    // visit.
    const bool aligned = dx % S == 0 && dy % S == 0;
    unsigned char value[128];
    unsigned char converted[128];
    TileReadWrite target(this, -1, TileReadWrite::Probe);
    TileReadOnly reader(&source, -1);
    for (int sty = tileFloor(src.top); sty < tileCeil(src.bottom); ++sty)
        for (int stx = tileFloor(src.left); stx < tileCeil(src.right); ++stx) {
            const int sIndex = source.tileIndex(stx, sty);
            const IRect moved = tileRect(stx, sty).translated(dx, dy) & dst;
            if (moved.isEmpty())
                continue;
            for (int dty = tileFloor(moved.top); dty < tileCeil(moved.bottom); ++dty)
                for (int dtx = tileFloor(moved.left); dtx < tileCeil(moved.right); ++dtx) {
                    const IRect piece = moved & tileRect(dtx, dty);
                    if (piece.isEmpty())
                        continue;
                    const int dIndex = tileIndex(dtx, dty);
                    // A whole tile can be passed on as a handle; a partial piece must be written
                    // into the destination's tile so that its other samples survive.
                    if (aligned && de == se && piece.width() == S && piece.height() == S) {
                        // Closes the write cursor before a slot is exchanged behind it. done()
                        // also resets its index, so a later switchTo opens the slot anew.
                        target.done();
                        tileCopy(dIndex, source, sIndex);
                        continue;
                    }
                    target.switchTo(dIndex);
                    char* out = static_cast<char*>(target.data())
                        + (size_t(piece.top & (S - 1)) * S + size_t(piece.left & (S - 1))) * size_t(de);
                    // A uniform source tile is converted once and used as a fill, without being
                    // opened for reading.
                    if (source.isTileMonotone(sIndex)) {
                        source.getTileMonotoneValue(sIndex, value);
                        const unsigned char* fillValue = value;
                        if (source.type_ != type_) {
                            std::memset(converted, 0, sizeof converted);
                            convertMemory(converted, value, type_, source.type_, 1);
                            fillValue = converted;
                        }
                        fillBySample2D(out, fillValue, de, piece.width(), piece.height(), S * de);
                    } else {
                        reader.switchTo(sIndex);
                        const int sx = piece.left - dx;
                        const int sy = piece.top - dy;
                        const char* in = static_cast<const char*>(reader.data())
                            + (size_t(sy & (S - 1)) * S + size_t(sx & (S - 1))) * size_t(se);
                        convertMemory2D(out, in, type_, source.type_, piece.width(), piece.height(), de, se, S * de,
                            S * se);
                    }
                }
        }
}

// The region is in destination coordinates and offset is what source positions are moved by:
// r.left = 30 with offset.x = 10 reads from 20 and writes at 30. If both channels are the same
// one, each rectangle takes its own snapshot and so sees what earlier rectangles wrote.
void copy(DataChannel& destination, const Detail::tRegion<int>& region, const DataChannel& source,
    const IPoint& offset)
{
    for (const IRect& r : region) {
        IRect s = r.translated(-offset.x, -offset.y) & source.rect();
        if (s.isEmpty())
            continue;
        destination.copy(source, s, IPoint(s.left + offset.x, s.top + offset.y));
    }
}

// Here the region is in source coordinates, unlike in the overload above; r.left = 30 with
// offset.x = 10 reads from 30 and writes at 40. Clipping is left to the member copy.
void copy(DataChannel& destination, const DataChannel& source, const Detail::tRegion<int>& region,
    const IPoint& offset)
{
    for (const IRect& r : region)
        destination.copy(source, r, IPoint(r.left + offset.x, r.top + offset.y));
}

void DataChannel::fillRect(const IRect& rect, const void* value)
{
    // A null value stands for a sample of zero bytes.
    if (!value)
        value = zeroSample;
    IRect r = rect;
    if (!r.isEmpty())
        r &= this->rect();
    if (r.isEmpty())
        return;
    const int e = int(bytesPerSample_);
    unsigned char current[128];
    for (int ty = tileFloor(r.top); ty < tileCeil(r.bottom); ++ty)
        for (int tx = tileFloor(r.left); tx < tileCeil(r.right); ++tx) {
            const int index = tileIndex(tx, ty);
            // A tile that already holds this value is left alone, which keeps its handle and so
            // lets fastAddDifferences report no change for it.
            if (isTileMonotone(index)) {
                getTileMonotoneValue(index, current);
                if (std::memcmp(current, value, size_t(e)) == 0)
                    continue;
            }
            IRect extent = tileRect(tx, ty);
            // For the last column and row the tile is cut to the channel when the fill reaches
            // that far, so an edge tile whose visible part is covered can be replaced whole. With
            // a width of S + 10 and rect.right = S + 10, the extent ends at S + 10 rather than 2 *
            // S and passes the test below.
            if (tx == grid_.width - 1 && rect.right >= size_.width)
                extent.right = size_.width;
            if (ty == grid_.height - 1 && rect.bottom >= size_.height)
                extent.bottom = size_.height;
            if (rect.contains(extent)) {
                tileFill(index, value);
                continue;
            }
            const IRect piece = extent & r;
            TileReadWrite cursor(this, index, TileReadWrite::Probe);
            char* out = static_cast<char*>(cursor.data())
                + (size_t(piece.top & (S - 1)) * S + size_t(piece.left & (S - 1))) * size_t(e);
            fillBySample2D(out, value, e, piece.width(), piece.height(), S * e);
        }
}

// Tells whether the samples of rect inside the channel are all equal bit for bit, and gives that
// value in out. An area without samples yields true and leaves out untouched, so a caller can't
// take out as set from the result alone.
bool DataChannel::isMonotone(const IRect& rect, void* out) const
{
    IRect r = rect;
    if (!r.isEmpty())
        r &= this->rect();
    if (r.isEmpty())
        return true;
    const size_t e = bytesPerSample_;
    unsigned char reference[128];
    unsigned char value[128];
    bool haveReference = false;
    TileReadOnly cursor(this, -1);
    for (int ty = tileFloor(r.top); ty < tileCeil(r.bottom); ++ty)
        for (int tx = tileFloor(r.left); tx < tileCeil(r.right); ++tx) {
            const int index = tileIndex(tx, ty);
            if (isTileMonotone(index)) {
                // The first value found becomes the reference; later ones go to a second buffer to
                // be compared with it.
                getTileMonotoneValue(index, haveReference ? value : reference);
                if (haveReference && std::memcmp(value, reference, e) != 0)
                    return false;
                haveReference = true;
                continue;
            }
            const IRect inside = tileRect(tx, ty) & this->rect();
            // A tile not recorded as uniform whose visible part lies wholly in the rectangle
            // answers false without a look at its samples. Partly covered tiles are read, since
            // the covered part may still be uniform.
            if (r.contains(inside))
                return false;
            const IRect piece = inside & r;
            cursor.switchTo(index);
            const char* tile = static_cast<const char*>(cursor.data());
            const char* first = tile + (size_t(piece.top & (S - 1)) * S + size_t(piece.left & (S - 1))) * e;
            if (!haveReference) {
                std::memcpy(reference, first, e);
                haveReference = true;
            }
            for (int y = piece.top; y < piece.bottom; ++y) {
                const char* row = tile + (size_t(y & (S - 1)) * S + size_t(piece.left & (S - 1))) * e;
                for (int x = 0; x < piece.width(); ++x)
                    if (std::memcmp(row + size_t(x) * e, reference, e) != 0)
                        return false;
            }
        }
    if (out && haveReference)
        std::memcpy(out, reference, e);
    return true;
}

bool DataChannel::isMonotone(void* out) const
{
    return isMonotone(rect(), out);
}

// Each rectangle must be uniform and all must agree on one value. Rectangles outside the channel
// are skipped, because the call for them would return true without setting a value to compare.
bool DataChannel::isMonotone(const Detail::tRegion<int>& region, void* out) const
{
    const size_t e = bytesPerSample_;
    unsigned char first[128];
    unsigned char value[128];
    bool haveFirst = false;
    for (const IRect& r : region) {
        if ((r & rect()).isEmpty())
            continue;
        if (!isMonotone(r, haveFirst ? value : first))
            return false;
        if (haveFirst && std::memcmp(value, first, e) != 0)
            return false;
        haveFirst = true;
    }
    if (out && haveFirst)
        std::memcpy(out, first, e);
    return true;
}

// Read cursor.

DataChannel::TileReadOnly::TileReadOnly(const DataChannel* channel, int index) : channel_(channel), index_(index)
{
    if (valid())
        position();
    else
        index_ = -1;
}

DataChannel::TileReadOnly::TileReadOnly(const TileReadOnly& other)
    : channel_(other.channel_)
    , index_(other.index_)
{
    // The copy takes a read lock of its own, so either cursor can be released first. tile_ is set
    // after lock() has succeeded, and a throw leaves no lock to undo.
    if (other.tile_) {
        other.tile_->lock(TileDescriptor::ReadLock);
        tile_ = other.tile_;
        data_ = other.data_;
    }
}

DataChannel::TileReadOnly::TileReadOnly(TileReadOnly&& other) noexcept
    : channel_(other.channel_)
    , index_(other.index_)
    , data_(other.data_)
    , tile_(other.tile_)
{
    // The lock passes to the new cursor; clearing the source keeps its destructor from unlocking
    // the tile a second time.
    other.index_ = -1;
    other.data_ = nullptr;
    other.tile_ = nullptr;
}

DataChannel::TileReadOnly& DataChannel::TileReadOnly::operator=(const TileReadOnly& other)
{
    if (this == &other)
        return *this;
    // Locked before release(), so that when both cursors are on the same tile it doesn't become
    // unlocked in between.
    if (other.tile_)
        other.tile_->lock(TileDescriptor::ReadLock);
    release();
    channel_ = other.channel_;
    index_ = other.index_;
    tile_ = other.tile_;
    data_ = other.data_;
    return *this;
}

DataChannel::TileReadOnly::~TileReadOnly()
{
    release();
}

bool DataChannel::TileReadOnly::valid() const
{
    // The cast rejects negative indices with the same comparison: -1 becomes the largest unsigned
    // value.
    return channel_ && unsigned(index_) < unsigned(channel_->tileCount());
}

void DataChannel::TileReadOnly::release()
{
    if (tile_) {
        const TileDescriptor* tile = tile_;
        tile_ = nullptr;
        data_ = nullptr;
        tile->unlock(TileDescriptor::ReadLock);
    }
}

void DataChannel::TileReadOnly::position()
{
    // The slot is resolved and its tile locked under one hold of the spin lock, so no other thread
    // can exchange the tile between the two steps.
    SpinGuard guard(*channel_);
    try {
        const TilePtr& tile = channel_->coalesced(index_);
        tile->lock(TileDescriptor::ReadLock);
        tile_ = tile.get();
        data_ = tile_->data();
    } catch (...) {
        // Leaves the cursor empty, so release() has nothing to unlock.
        index_ = -1;
        tile_ = nullptr;
        data_ = nullptr;
        throw;
    }
}

void DataChannel::TileReadOnly::switchTo(int index)
{
    // A cursor already at this index keeps the tile it locked, even if the slot has been given
    // another one since.
    if (index == index_)
        return;
    release();
    index_ = index;
    if (valid())
        position();
    else
        index_ = -1;
}

void DataChannel::TileReadOnly::getMonotoneValue(void* out) const
{
    if (tile_)
        tile_->getMonotoneValue(out);
}

// Write cursor.

DataChannel::TileReadWrite::TileReadWrite(DataChannel* channel, int index, MonotoneStrategy strategy, Access access)
    : channel_(channel)
    , index_(index)
    , strategy_(strategy)
    , access_(access)
{
    if (valid())
        position();
    else
        index_ = -1;
}

DataChannel::TileReadWrite::TileReadWrite(const TileReadWrite& other)
    : channel_(other.channel_)
    , index_(other.index_)
    , strategy_(other.strategy_)
    , access_(other.access_)
{
    // Adds a second write lock to the tile. Whichever cursor finishes last finds the count at 1
    // and tests the tile for uniformity.
    if (other.tile_) {
        other.tile_->lock(TileDescriptor::WriteLock);
        tile_ = other.tile_;
        data_ = other.data_;
    }
}

DataChannel::TileReadWrite::TileReadWrite(TileReadWrite&& other) noexcept
    : channel_(other.channel_)
    , data_(other.data_)
    , tile_(other.tile_)
    , index_(other.index_)
    , strategy_(other.strategy_)
    , access_(other.access_)
{
    other.index_ = -1;
    other.data_ = nullptr;
    other.tile_ = nullptr;
}

DataChannel::TileReadWrite& DataChannel::TileReadWrite::operator=(const TileReadWrite& other)
{
    if (this == &other)
        return *this;
    if (other.tile_)
        other.tile_->lock(TileDescriptor::WriteLock);
    // Finishes the tile held so far with this cursor's own strategy, so it must run before the
    // members are overwritten.
    done();
    channel_ = other.channel_;
    index_ = other.index_;
    strategy_ = other.strategy_;
    access_ = other.access_;
    tile_ = other.tile_;
    data_ = other.data_;
    return *this;
}

DataChannel::TileReadWrite::~TileReadWrite()
{
    done();
}

bool DataChannel::TileReadWrite::valid() const
{
    return channel_ && unsigned(index_) < unsigned(channel_->tileCount());
}

// Opens the slot for writing, and loops until it holds a tile that no other channel shares.
// Cursors keep raw pointers and add no reference, so a second cursor on the same private tile also
// writes in place.
void DataChannel::TileReadWrite::position()
{
    for (;;) {
        TilePtr shared;
        {
            SpinGuard guard(*channel_);
            const TilePtr& slot = channel_->tiles_[size_t(index_)];
            if (slot->refCount() < 2) {
                // Private already: pinned and written in place.
                try {
                    slot->lock(TileDescriptor::WriteLock);
                } catch (...) {
                    index_ = -1;
                    tile_ = nullptr;
                    data_ = nullptr;
                    throw;
                }
                // Whatever was recorded about uniformity ends here, before the caller gets the
                // pointer; done() decides anew after the writes.
                slot->setMonotone(false);
                slot->markAsChanged();
                tile_ = slot.get();
                data_ = tile_->data();
                return;
            }
            shared = slot;
        }
        // Shared: the private copy is made without the channel's lock, so
        // that cursors on the channel's other tiles are not held up by its
        // allocation and first writes. The slot takes the copy only if it
        // still holds the shared tile; another cursor that made the tile
        // private meanwhile wins, and this one opens its tile as above.
        TilePtr fresh;
        try {
            fresh = privateCopy(shared);
        } catch (...) {
            index_ = -1;
            tile_ = nullptr;
            data_ = nullptr;
            throw;
        }
        // Declared after fresh and shared, so it is destroyed before them and the lock is released
        // before their handles are.
        SpinGuard guard(*channel_);
        TilePtr& slot = channel_->tiles_[size_t(index_)];
        // Comparing addresses is enough, because shared keeps the old tile alive and its address
        // can't be reused by a new one.
        if (slot.get() != shared.get()) {
            fresh->unlock(TileDescriptor::WriteLock);
            continue;
        }
        // The shared tile's handles (fresh and shared) are let go after
        // the lock.
        slot.swap(fresh);
        // The copy came write-locked and already marked as changed from privateCopy, so nothing is
        // left to do but point at it.
        tile_ = slot.get();
        data_ = tile_->data();
        return;
    }
}

// A write-locked private copy of the shared tile of this slot: its samples
// copied, filled from its value when it is uniform, or left undefined when
// the caller overwrites an interior tile whole.
TilePtr DataChannel::TileReadWrite::privateCopy(const TilePtr& shared) const
{
    TilePtr fresh = channel_->allocTile();
    fresh->lock(TileDescriptor::WriteLock);
    try {
        // An edge tile is filled even for Overwrite: the caller writes the part inside the
        // channel, and the margin would otherwise keep undefined samples.
        if (access_ == Overwrite && !channel_->isEdgeTile(index_)) {
            // The caller writes every sample: nothing to carry over.
        } else if (shared->rawMonotoneState() == TileDescriptor::Monotone) {
            unsigned char value[128];
            shared->getMonotoneValue(value);
            fillBySample(fresh->data(), value, shared->bytesPerSample(), TileDescriptor::Samples);
        } else {
            shared->lock(TileDescriptor::ReadLock);
            std::memcpy(fresh->data(), shared->data(), shared->tileBytes());
            shared->unlock(TileDescriptor::ReadLock);
        }
        fresh->setMonotone(false);
        fresh->markAsChanged();
    } catch (...) {
        // The slot has not received this tile yet, so its write lock must be given back here.
        fresh->unlock(TileDescriptor::WriteLock);
        throw;
    }
    return fresh;
}

void DataChannel::TileReadWrite::switchTo(int index)
{
    if (index == index_)
        return;
    done();
    index_ = index;
    if (valid())
        position();
    else
        index_ = -1;
}

// The cheap test of a written tile: its first and last 64 bytes (or a few
// samples for wide ones) against one sample near the end.
bool DataChannel::TileReadWrite::probe() const
{
    const unsigned char* p = static_cast<const unsigned char*>(data_);
    const int b = tile_->bytesPerSample();
    const size_t bytes = size_t(b) * TileDescriptor::Samples;
    if (b == 1 || b == 2 || b == 4) {
        // For widths 1, 2 and 4 the samples are compared as 32-bit words. The checks on w0 make
        // sure that the word itself repeats one sample: bytes 1 2 1 2 are refused for b = 1 but
        // accepted for b = 2.
        const unsigned char* last = p + bytes - 64;
        uint32_t w0;
        std::memcpy(&w0, last, 4);
        if (b == 1 && (last[1] != last[0] || last[2] != last[0] || last[3] != last[0]))
            return false;
        if (b == 2 && std::memcmp(last, last + 2, 2) != 0)
            return false;
        for (int i = 0; i < 16; ++i) {
            uint32_t a, c;
            std::memcpy(&a, last + 4 * i, 4);
            std::memcpy(&c, p + 4 * i, 4);
            if (a != w0 || c != w0)
                return false;
        }
        return true;
    }
    // The number of samples looked at on each end: 21 for b = 3, 8 for b = 8, and at least 3 for
    // wide samples, as with b = 64, where 64 / b is 1.
    const int k = std::max(64 / b, 3);
    const unsigned char* ref = p + size_t(TileDescriptor::Samples - k) * size_t(b);
    for (int i = 0; i < k; ++i)
        if (std::memcmp(ref + size_t(i) * size_t(b), ref, size_t(b)) != 0
            || std::memcmp(p + size_t(i) * size_t(b), ref, size_t(b)) != 0)
            return false;
    return true;
}

// Ends the write: tests the tile as the strategy asks, gives back the write lock and empties the
// cursor, so a repeated call does nothing.
void DataChannel::TileReadWrite::done()
{
    if (!tile_)
        return;
    const TileDescriptor* tile = tile_;
    DataChannel* channel = channel_;
    const int index = index_;
    // Must be computed before the members are cleared, since probe() reads data_ and tile_. Edge
    // tiles are left out because their last samples lie in the margin, outside the channel.
    const bool passes = strategy_ == Probe && tile->writeLocks() == 1 && !channel->isEdgeTile(index) && probe();
    tile_ = nullptr;
    data_ = nullptr;
    index_ = -1;

    const int b = int(channel->bytesPerSample_);
    // Only the last writer tests the tile.
    if (tile->writeLocks() != 1) {
        tile->unlock(TileDescriptor::WriteLock);
        return;
    }
    if (channel->isEdgeTile(index)) {
        const int tx = index % channel->grid_.width;
        const int ty = index / channel->grid_.width;
        const IRect inside = tileRect(tx, ty) & channel->rect();
        // Edge tiles are tested under any strategy, and within the channel's part alone, so values
        // in the margin can't hide a uniform tile.
        if (!tile->checkMonotone(b, inside)) {
            tile->unlock(TileDescriptor::WriteLock);
            return;
        }
        // The part inside the channel is uniform: share the cached tile of
        // that value (its margin holds the value too).
        unsigned char value[128];
        // The first sample of a tile in the grid lies inside the channel, even when the tile is an
        // edge, so it can stand for the uniform part.
        std::memcpy(value, tile->data(), size_t(b));
        TilePtr cached;
        try {
            MonotoneCache::getMonotone(cached, b, value);
        } catch (...) {
            // No memory for a new uniform tile: keep the written one.
        }
        SpinGuard guard(*channel);
        // The slot may have been given another tile while this one was being written, by tileFill
        // for instance; putting the cached tile there would then undo that change.
        const bool stillHere
            = unsigned(index) < channel->tiles_.size() && channel->tiles_[size_t(index)].get() == tile;
        tile->unlock(TileDescriptor::WriteLock);
        if (stillHere && cached)
            channel->tiles_[size_t(index)].swap(cached);
        return;
    }
    if (strategy_ == FullCheck) {
        tile->setMaybeMonotone();
        if (!tile->checkMonotone(b)) {
            tile->unlock(TileDescriptor::WriteLock);
            return;
        }
        SpinGuard guard(*channel);
        const bool stillHere
            = unsigned(index) < channel->tiles_.size() && channel->tiles_[size_t(index)].get() == tile;
        tile->unlock(TileDescriptor::WriteLock);
        if (stillHere) {
            try {
                // Runs after the write lock is returned but still under the spin lock, so the slot
                // checked above is the one exchanged.
                MonotoneCache::cacheMonotone(channel->tiles_[size_t(index)], b);
            } catch (...) {
                // The tile stays uniform and private; it is cached next time.
            }
        }
        return;
    }
    // Probe leaves just a mark, set while the write lock is still held; the exchange for a cached
    // tile waits until coalesced() next asks for the state.
    if (passes)
        tile->setMaybeMonotone();
    tile->unlock(TileDescriptor::WriteLock);
}

} // namespace DataStorage
} // namespace Nuvel
