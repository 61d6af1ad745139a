#pragma once
// The process-wide cache of uniform tiles.
//
// One tile per distinct uniform value and sample size: every channel that
// holds a uniform tile of that value shares the cached descriptor, so a
// uniform tile costs one descriptor and one data slot however often it is
// used, and two uniform tiles compare by pointer. The cache holds one
// reference to each cached tile, which keeps its count at 2 or more while a
// channel holds it: channels therefore copy it before writing, and a cached
// tile is never written in place.
//
// Key of a value of b bytes: (v * 256 + b) mod 2^32, v being the 8-bit or
// 16-bit sample for b = 1 or 2, else the value's first (up to) four bytes as
// a little-endian number. Equal keys stay in insertion order; for b > 2 the
// values are compared as well.
//
// Threading: every function holds the cache's recursive mutex for its whole
// duration. It comes after the channels' spin locks and before the tile
// memory's locks. Exceptions of the tile memory (making a new uniform tile)
// propagate with the cache unchanged.

#include "datastorage/TileDescriptor.h"

#include <cstddef>
#include <map>

namespace Nuvel {
namespace DataStorage {

class cMonotoneCache {
public:
    struct CacheElement {
        int bytesPerSample;
        TilePtr tile;
    };

    // Entries are pruned (those only the cache holds) before an insertion
    // when this many or more exist.
    static constexpr std::size_t PruneAt = 101;

    static unsigned keyOf(int bytesPerSample, const void* value);

    bool Find(TilePtr& out, unsigned& key, int bytesPerSample, const void* value) const;
    void getMonotone(TilePtr& out, int bytesPerSample, const void* value);
    void cacheMonotone(TilePtr& tile, int bytesPerSample);
    int dropUnused();
    bool isExist(const TileDescriptor* tile) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::multimap<unsigned, CacheElement> entries_;
};

class MonotoneCache {
public:
    // out holds the uniform tile of value (null: zero), cached or newly made.
    static void getMonotone(TilePtr& out, int bytesPerSample, const void* value);
    // tile, known uniform, becomes the cached tile of its value (or is cached).
    static void cacheMonotone(TilePtr& tile, int bytesPerSample);
    // Removes the entries only the cache holds; returns how many.
    static int dropUnused();
    static bool isExist(const TileDescriptor* tile);
    static std::size_t size();
    // Process exit: drops every entry and the cache itself.
    static void shutdown();
};

} // namespace DataStorage
} // namespace Nuvel
