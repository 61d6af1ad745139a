#pragma once
// The process-wide pool of tile descriptors.
//
// Descriptors live in large chunks (by default 104,857 descriptors, 4 MiB,
// per chunk, at most 32 chunks: 3,355,424 tiles at once). A chunk is made when
// every existing one is full and deleted as soon as its last descriptor is
// returned. Beyond the limit, taking a descriptor throws
// std::logic_error("TileDescriptor limit reached") and changes nothing.
//
// Locking: the pool lock (shared while searching and taking, exclusive while
// adding or deleting a chunk) comes before a chunk's lock; no other storage
// lock is taken while either is held.
//
// The limits can be made small for tests with setLimits() while no
// descriptor is alive.

#include <shared_mutex>

#include <atomic>
#include <cstddef>
#include <mutex>

#include "base/SpinLock.h"

namespace Nuvel {
namespace DataStorage {

class TileDescriptor;

class TileDescriptorChunk {
public:
    explicit TileDescriptorChunk(unsigned capacity);
    ~TileDescriptorChunk();
    TileDescriptorChunk(const TileDescriptorChunk&) = delete;
    TileDescriptorChunk& operator=(const TileDescriptorChunk&) = delete;

    // Pops a free descriptor; the caller holds the lock and knows one is free.
    void* allocateElement();
    void freeElement(void* element);
    bool contains(const void* p) const;

    unsigned capacity() const { return capacity_; }
    unsigned freeCount() const { return freeCount_; }

    BriefMutex<std::mutex> lock;

private:
    struct FreeLink {
        FreeLink* next;
    };
    unsigned char* storage_;
    unsigned capacity_;
    unsigned freeCount_;
    unsigned untouched_;  // elements from here on were never handed out
    FreeLink* head_;      // elements handed back, the last first
};

class TileDescriptorPool {
public:
    static constexpr unsigned DefaultDescriptorsPerChunk = 104857;
    static constexpr unsigned DefaultMaxChunks = 32;

    static TileDescriptorPool* instance();

    // Raw memory for one descriptor.
    void* newTileDescriptor();
    void deleteTileDescriptor(void* descriptor);
    TileDescriptorChunk* findChunk(const void* descriptor) const;
    void printMap() const {}

    unsigned chunkCount() const;
    // Live descriptors over all chunks.
    std::size_t liveCount() const;

    // Test hook: smaller chunks and fewer of them. Refused (false) while any
    // descriptor is alive.
    bool setLimits(unsigned descriptorsPerChunk, unsigned maxChunks);
    unsigned descriptorsPerChunk() const { return perChunk_; }
    unsigned maxChunks() const { return maxChunks_; }

private:
    TileDescriptorPool() = default;

    // Shared for every new descriptor (see TileDataAllocator's list lock).
    mutable std::shared_mutex lock_;
    TileDescriptorChunk* chunks_[DefaultMaxChunks] = {};
    unsigned chunkCount_ = 0;
    unsigned perChunk_ = DefaultDescriptorsPerChunk;
    unsigned maxChunks_ = DefaultMaxChunks;
    std::atomic<std::size_t> live_ { 0 };
};

} // namespace DataStorage
} // namespace Nuvel
