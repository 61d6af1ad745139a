/*
 * Shares one tile descriptor among all users of the same uniform value by means of a multimap
 * keyed on value and sample size. The static MonotoneCache functions take the mutex, obtain the
 * single cMonotoneCache, created on first use, and forward to it. cMonotoneCache does no locking
 * of its own, so it must be reached through them. Both ways of adding an entry call Find first and
 * reuse the key it computed, so a value already present is not added twice.
 */
#include "datastorage/MonotoneCache.h"

#include "datastorage/FillBySample.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace Nuvel {
namespace DataStorage {

namespace {

// Stands in for a null value, which getMonotone takes as a sample of zero bytes.
const unsigned char zeroValue[256] = {};

std::recursive_mutex& cacheMutex()
{
    // Never destroyed: the cache may be used by static destructors.
    static std::recursive_mutex* const m = new std::recursive_mutex;
    return *m;
}

std::atomic<cMonotoneCache*> cacheInstance { nullptr };

cMonotoneCache* cache()
{
    // The acquire load pairs with the release in the exchange below, so a thread that sees the
    // pointer also sees the constructed cache. If the exchange fails, it stores the published
    // pointer in c, which is then returned.
    cMonotoneCache* c = cacheInstance.load(std::memory_order_acquire);
    if (c)
        return c;
    cMonotoneCache* fresh = new cMonotoneCache;
    if (cacheInstance.compare_exchange_strong(c, fresh, std::memory_order_acq_rel))
        return fresh;
    delete fresh; // another thread published first
    return c;
}

} // namespace

unsigned cMonotoneCache::keyOf(int bytesPerSample, const void* value)
{
    uint32_t v = 0;
    if (bytesPerSample == 1) {
        v = *static_cast<const uint8_t*>(value);
    } else if (bytesPerSample == 2) {
        uint16_t s;
        std::memcpy(&s, value, 2);
        v = s;
    } else {
        // Never read beyond a sample shorter than four bytes.
        std::memcpy(&v, value, bytesPerSample < 4 ? std::size_t(bytesPerSample) : 4);
    }
    // The low byte carries the size: the value 200 gives 51201 as one byte and 51202 as two. For
    // longer samples the top byte of v is shifted out, so 0x01000000 and 0x02000000 both give key
    // 4 at four bytes, and Find must compare the values.
    return v * 256u + unsigned(bytesPerSample);
}

// Sets key on a hit and on a miss alike, since the callers insert under it; out changes only on a
// hit.
bool cMonotoneCache::Find(TilePtr& out, unsigned& key, int bytesPerSample, const void* value) const
{
    key = keyOf(bytesPerSample, value);
    auto range = entries_.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        const CacheElement& e = it->second;
        bool match;
        // The key of a one- or two-byte sample contains the whole value, so an equal key is
        // already a match.
        if (bytesPerSample <= 2) {
            match = true;
        } else if (bytesPerSample == 4) {
            uint32_t cached;
            e.tile->getMonotoneValue(&cached);
            match = std::memcmp(&cached, value, 4) == 0;
        } else {
            unsigned char cached[256];
            match = e.bytesPerSample == bytesPerSample;
            if (match) {
                e.tile->getMonotoneValue(cached);
                match = std::memcmp(cached, value, std::size_t(bytesPerSample)) == 0;
            }
        }
        if (match) {
            out = e.tile;
            return true;
        }
    }
    return false;
}

void cMonotoneCache::getMonotone(TilePtr& out, int bytesPerSample, const void* value)
{
    if (!value)
        value = zeroValue;
    unsigned key;
    if (Find(out, key, bytesPerSample, value))
        return;
    // The tile is filled, flagged uniform and unlocked before it enters the map, so an exception
    // on the way leaves no half-made entry behind.
    TilePtr tile(new TileDescriptor(bytesPerSample));
    tile->lock(TileDescriptor::WriteLock);
    fillBySample(tile->data(), value, bytesPerSample, TileDescriptor::Samples);
    tile->markAsChanged();
    tile->setMonotone(true);
    tile->unlock(TileDescriptor::WriteLock);
    entries_.emplace(key, CacheElement { bytesPerSample, tile });
    out = tile;
}

void cMonotoneCache::cacheMonotone(TilePtr& tile, int bytesPerSample)
{
    // The value is copied out first because a hit makes Find reassign tile, which may release the
    // caller's own descriptor. The local buffer limits samples to 256 bytes.
    unsigned char value[256];
    tile->getMonotoneValue(value);
    unsigned key;
    if (Find(tile, key, bytesPerSample, value))
        return;
    if (entries_.size() >= PruneAt)
        dropUnused();
    entries_.emplace(key, CacheElement { bytesPerSample, tile });
}

int cMonotoneCache::dropUnused()
{
    int removed = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A count of 1 is the map's own reference. Erasing invalidates the iterator, so the loop
        // continues from the one erase returns.
        if (it->second.tile->refCount() == 1) {
            it = entries_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// Compares descriptor addresses, not values, and walks the whole map.
bool cMonotoneCache::isExist(const TileDescriptor* tile) const
{
    for (const auto& entry : entries_)
        if (entry.second.tile.get() == tile)
            return true;
    return false;
}

void MonotoneCache::getMonotone(TilePtr& out, int bytesPerSample, const void* value)
{
    // The lock is taken before cache() is called, so shutdown cannot delete the object between
    // fetching the pointer and using it. The other functions follow the same order.
    std::lock_guard<std::recursive_mutex> lock(cacheMutex());
    cache()->getMonotone(out, bytesPerSample, value);
}

void MonotoneCache::cacheMonotone(TilePtr& tile, int bytesPerSample)
{
    std::lock_guard<std::recursive_mutex> lock(cacheMutex());
    cache()->cacheMonotone(tile, bytesPerSample);
}

int MonotoneCache::dropUnused()
{
    std::lock_guard<std::recursive_mutex> lock(cacheMutex());
    return cache()->dropUnused();
}

bool MonotoneCache::isExist(const TileDescriptor* tile)
{
    std::lock_guard<std::recursive_mutex> lock(cacheMutex());
    return cache()->isExist(tile);
}

std::size_t MonotoneCache::size()
{
    std::lock_guard<std::recursive_mutex> lock(cacheMutex());
    return cache()->size();
}

void MonotoneCache::shutdown()
{
    std::lock_guard<std::recursive_mutex> lock(cacheMutex());
    // The pointer is cleared before the delete, so a later call finds null and starts a new, empty
    // cache.
    cMonotoneCache* c = cacheInstance.exchange(nullptr, std::memory_order_acq_rel);
    if (c) {
        c->dropUnused();
        delete c; // tiles still held elsewhere live on with their holders
    }
}

} // namespace DataStorage
} // namespace Nuvel
