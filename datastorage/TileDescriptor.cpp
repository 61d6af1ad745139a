/*
 * Keeps one tile alive, resident and classified as uniform or not. Handles and locks count in the
 * same atomic word, so either kind of release can be the one that deletes the descriptor. Sample
 * memory belongs to TileDataAllocator, which a lock must reach before data() can be used.
 * Uniformity is settled lazily: a pending state is resolved by a scan when asked for, and small
 * uniform values are then answered without touching the samples.
 */
#include "datastorage/TileDescriptor.h"

#include "datastorage/TileDataAllocator.h"
#include "datastorage/TileDescriptorPool.h"

#include <cstring>

namespace Nuvel {
namespace DataStorage {

static_assert(sizeof(TileDescriptor) <= 40, "a descriptor should stay within 40 bytes");

void* TileDescriptor::operator new(std::size_t)
{
    return TileDescriptorPool::instance()->newTileDescriptor();
}

void TileDescriptor::operator delete(void* p, std::size_t)
{
    TileDescriptorPool::instance()->deleteTileDescriptor(p);
}

TileDescriptor::TileDescriptor(int bytesPerSample) : bytesPerSample_(uint8_t(bytesPerSample))
{
    // If this throws, the destructor does not run; operator delete still returns the element to
    // the pool.
    TileDataAllocator::allocateTileData(this);
}

TileDescriptor::~TileDescriptor()
{
    TileDataAllocator::tileDropped(this);
}

void TileDescriptor::unpin(uint64_t amount) const noexcept
{
    // fetch_sub returns the old word, so equality means it just reached zero. With one handle and
    // one lock (2^32 + 1), dropping the handle leaves 2^32, and the later unlock sees exactly
    // LockUnit and deletes.
    if (pins_.fetch_sub(amount, std::memory_order_acq_rel) == amount)
        delete const_cast<TileDescriptor*>(this);
}

void TileDescriptor::lock(TileLock kind) const
{
    // The pin keeps the descriptor alive even if its last handle goes while
    // the lock is being taken.
    pins_.fetch_add(LockUnit, std::memory_order_relaxed);
    try {
        TileDataAllocator::tileLocked(this, kind);
    } catch (...) {
        // May delete this descriptor, so no member may be used afterwards.
        unpin(LockUnit);
        throw;
    }
}

void TileDescriptor::unlock(TileLock kind) const
{
    // Must precede unpin, which may free the descriptor.
    TileDataAllocator::tileUnlocked(this, kind);
    unpin(LockUnit);
}

void* TileDescriptor::data() const
{
    TileDataChunk* c = chunk_.load(std::memory_order_acquire);
    return c ? c->slotData(slot_) : nullptr;
}

void TileDescriptor::markAsChanged() const
{
    TileDataAllocator::tileChanged(this);
}

void TileDescriptor::storeInlineValue() const
{
    if (bytesPerSample_ <= 4) {
        uint32_t v = 0;
        std::memcpy(&v, data(), 4);
        inlineValue_.store(v, std::memory_order_relaxed);
    }
}

void TileDescriptor::setMonotone(bool monotone) const
{
    if (monotone)
        storeInlineValue();
    // The release store follows the inline value, so a thread that reads Monotone with acquire
    // also sees that value.
    state_.store(monotone ? Monotone : NotMonotone, std::memory_order_release);
}

// All samples equal: every byte equals the byte one sample earlier.
bool TileDescriptor::fullCheck() const
{
    const unsigned char* p = static_cast<const unsigned char*>(data());
    const std::size_t b = bytesPerSample_;
    // The first word decides quickly for small samples.
    if (b == 1 && (p[1] != p[0] || p[2] != p[0] || p[3] != p[0]))
        return false;
    if (b == 2 && std::memcmp(p, p + 2, 2) != 0)
        return false;
    // Comparing the tile with itself shifted by one sample chains all samples together; for 2-byte
    // samples this covers 8190 bytes.
    return std::memcmp(p + b, p, (Samples - 1) * b) == 0;
}

bool TileDescriptor::checkMonotone(int) const
{
    const int s = state_.load(std::memory_order_acquire);
    if (s != MaybeMonotone)
        return s == Monotone;
    if (!fullCheck())
        return false;
    setMonotone(true);
    return true;
}

bool TileDescriptor::checkMonotone(int, int left, int top, int right, int bottom) const
{
    // Only Monotone settles the answer here: a tile that is not uniform can still have a uniform
    // rectangle.
    if (state_.load(std::memory_order_acquire) == Monotone)
        return true;
    if (right <= left || bottom <= top)
        return true;
    const std::size_t b = bytesPerSample_;
    // Masking right - 1 keeps an edge on the tile border from wrapping to 0: left 124, right 128
    // give x0 = 60, x1 = 64.
    const int x0 = left & 63, x1 = ((right - 1) & 63) + 1;
    const int y0 = top & 63, y1 = ((bottom - 1) & 63) + 1;
    if (x1 <= x0 || y1 <= y0)
        return true;
    const unsigned char* p = static_cast<const unsigned char*>(data());
    const unsigned char* first = p + (std::size_t(y0) * Side + std::size_t(x0)) * b;
    const std::size_t rowBytes = std::size_t(x1 - x0) * b;
    // First row: periodic with the sample size; other rows: equal to it.
    if (rowBytes > b && std::memcmp(first + b, first, rowBytes - b) != 0)
        return false;
    for (int y = y0 + 1; y < y1; ++y)
        if (std::memcmp(p + (std::size_t(y) * Side + std::size_t(x0)) * b, first, rowBytes) != 0)
            return false;
    return true;
}

int TileDescriptor::monotoneState() const
{
    const int s = state_.load(std::memory_order_acquire);
    if (s != MaybeMonotone)
        return s;
    lock(ReadLock);
    int result;
    if (fullCheck()) {
        setMonotone(true);
        // NewlyMonotone is only returned, never stored; later calls get Monotone.
        result = NewlyMonotone;
    } else {
        state_.store(NotMonotone, std::memory_order_release);
        result = NotMonotone;
    }
    unlock(ReadLock);
    return result;
}

void TileDescriptor::getMonotoneValue(void* out) const
{
    // No lock is needed here, so an evicted tile is not brought back; wider samples must be read
    // from the slot.
    if (bytesPerSample_ <= 4) {
        const uint32_t v = inlineValue_.load(std::memory_order_relaxed);
        std::memcpy(out, &v, bytesPerSample_);
        return;
    }
    lock(ReadLock);
    std::memcpy(out, data(), bytesPerSample_);
    unlock(ReadLock);
}

} // namespace DataStorage
} // namespace Nuvel
