#pragma once
// One tile of 64 x 64 samples: the unit of sharing and of memory management.
//
// A descriptor is shared between channels through SmartPtr<TileDescriptor>
// (copy on write happens per tile, in the write cursor), pinned in memory by
// read and write locks while a cursor works on its samples, and knows where
// its samples live: in a slot of a tile data chunk while resident, and in a
// chain of swap-file blocks once a copy was saved there. It also records
// whether all 4096 samples are equal ("monotone") and keeps uniform values of
// up to 4 bytes inline.
//
// Samples: 4096 samples of bytesPerSample() bytes, row after row, 64 per row;
// sample (x, y) is at index y * 64 + x. data() is valid only while a lock is
// held (an unlocked tile may be evicted at any moment).
//
// Lifetime: the reference count and the number of held locks live together in
// one 64-bit atomic word. The descriptor is freed by whichever release (the
// last handle or the last unlock) brings that word to zero, exactly once even
// when both happen at the same moment on two threads.
//
// Locks are pins, not mutual exclusion: any number of read and write locks may
// be held at once. Writers get exclusion from copy on write.
//
// Descriptors come from TileDescriptorPool (operator new/delete), never from
// the heap one by one.

#include "base/Rect.h"
#include "base/RefCounted.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Nuvel {
namespace DataStorage {

class TileDataChunk;
class TileDataAllocator;

class TileDescriptor {
public:
    enum TileLock { ReadLock = 0, WriteLock = 1 };
    enum MonotoneState { NotMonotone = 0, Monotone = 1, MaybeMonotone = 2, NewlyMonotone = 3 };

    static constexpr int Side = 64;
    static constexpr int Samples = Side * Side;
    static constexpr uint16_t NoSlot = 0xFFFF;

    static void* operator new(std::size_t);
    static void operator delete(void* p, std::size_t);

    // Binds a data slot at once (TileDataAllocator); the samples are
    // undefined until written. Throws what the pool and allocator throw
    // ("TileDescriptor limit reached", "findPrey() failed", std::bad_alloc).
    explicit TileDescriptor(int bytesPerSample);
    // Releases the data slot and the swap chain.
    ~TileDescriptor();

    TileDescriptor(const TileDescriptor&) = delete;
    TileDescriptor& operator=(const TileDescriptor&) = delete;

    // Pins the tile, restoring it from the swap file when it was evicted.
    void lock(TileLock kind) const;
    // Releases one lock; frees the descriptor when it was the last pin.
    void unlock(TileLock kind) const;

    // Address of the samples; only while locked.
    void* data() const;
    // Marks the samples changed so that eviction saves them. Write lock held.
    void markAsChanged() const;

    // Uniformity. The caller of setMonotone/checkMonotone holds a lock.
    void setMonotone(bool monotone) const;
    // Marks the tile possibly uniform (state 2): the full check runs when
    // somebody next asks. The caller holds a lock.
    void setMaybeMonotone() const { state_.store(MaybeMonotone, std::memory_order_release); }
    // Full check: settles state 2 to 1 when all samples are equal (state
    // stays 2 otherwise); returns state == 1 for other states.
    bool checkMonotone(int bytesPerSample) const;
    // Partial check over [left, right) x [top, bottom), coordinates taken
    // modulo 64 (channel coordinates of a rectangle inside this tile work).
    bool checkMonotone(int bytesPerSample, int left, int top, int right, int bottom) const;
    bool checkMonotone(int bytesPerSample, const Nuvel::Detail::RectT<int>& rect) const
    {
        return checkMonotone(bytesPerSample, rect.left, rect.top, rect.right, rect.bottom);
    }
    // 0 or 1; settles a pending state by a full check under a read lock and
    // returns 3 when that check just found the tile uniform.
    int monotoneState() const;
    int rawMonotoneState() const { return state_.load(std::memory_order_acquire); }
    // The uniform value (bytesPerSample bytes); meaningful for uniform tiles.
    void getMonotoneValue(void* out) const;

    int bytesPerSample() const { return bytesPerSample_; }
    unsigned tileBytes() const { return unsigned(bytesPerSample_) * Samples; }

    // Counts (for tests and for copy-on-write decisions).
    uint32_t refCount() const { return uint32_t(pins_.load(std::memory_order_acquire)); }
    int readLocks() const { return readLocks_.load(std::memory_order_acquire); }
    int writeLocks() const { return writeLocks_.load(std::memory_order_acquire); }
    int swapChain() const { return swapChain_; }
    bool isResident() const { return chunk_.load(std::memory_order_acquire) != nullptr; }

    // Handle hooks for SmartPtr<TileDescriptor>. releaseRef frees the
    // descriptor itself when nothing pins it any more and always returns
    // false, so that SmartPtr never deletes a descriptor that is still locked.
    void addRef() const noexcept { pins_.fetch_add(1, std::memory_order_relaxed); }
    bool releaseRef() const noexcept
    {
        unpin(1);
        return false;
    }

private:
    friend class TileDataAllocator;

    static constexpr uint64_t LockUnit = uint64_t(1) << 32;

    void unpin(uint64_t amount) const noexcept;
    bool fullCheck() const;
    void storeInlineValue() const;

    // Low 32 bits: reference count; high 32 bits: read + write locks held.
    mutable std::atomic<uint64_t> pins_ { 0 };
    mutable std::atomic<TileDataChunk*> chunk_ { nullptr };
    mutable std::atomic<int32_t> readLocks_ { 0 };
    mutable std::atomic<int32_t> writeLocks_ { 0 };
    mutable int32_t swapChain_ = 0;
    mutable std::atomic<uint32_t> inlineValue_ { 0 };
    mutable uint16_t slot_ = NoSlot;
    mutable std::atomic<uint8_t> state_ { NotMonotone };
    uint8_t bytesPerSample_;
};

using TilePtr = SmartPtr<TileDescriptor>;

} // namespace DataStorage
} // namespace Nuvel
