#include "datastorage/TileDescriptorPool.h"

#include "datastorage/TileDescriptor.h"

#include <new>
#include <stdexcept>

namespace Nuvel {
namespace DataStorage {

TileDescriptorChunk::TileDescriptorChunk(unsigned capacity)
    : storage_(static_cast<unsigned char*>(::operator new(std::size_t(capacity) * sizeof(TileDescriptor))))
    , capacity_(capacity)
    , freeCount_(capacity)
    , untouched_(0)
    , head_(nullptr)
{
    static_assert(sizeof(TileDescriptor) >= sizeof(FreeLink), "free link must fit a descriptor");
}

TileDescriptorChunk::~TileDescriptorChunk()
{
    ::operator delete(storage_);
}

void* TileDescriptorChunk::allocateElement()
{
    // Returned elements first (the last returned first), then the chunk's
    // elements in array order: the order a list linking every element up
    // front would give, without writing the whole chunk (4 MiB) when it is
    // made.
    --freeCount_;
    if (FreeLink* link = head_) {
        head_ = link->next;
        return link;
    }
    return storage_ + std::size_t(untouched_++) * sizeof(TileDescriptor);
}

void TileDescriptorChunk::freeElement(void* element)
{
    FreeLink* link = new (element) FreeLink;
    link->next = head_;
    head_ = link;
    ++freeCount_;
}

bool TileDescriptorChunk::contains(const void* p) const
{
    const unsigned char* c = static_cast<const unsigned char*>(p);
    return c >= storage_ && c < storage_ + std::size_t(capacity_) * sizeof(TileDescriptor);
}

TileDescriptorPool* TileDescriptorPool::instance()
{
    // Never destroyed: tiles held by static objects may be released after
    // every other destructor ran. Chunks themselves go when they empty.
    static TileDescriptorPool* const pool = new TileDescriptorPool;
    return pool;
}

void* TileDescriptorPool::newTileDescriptor()
{
    for (;;) {
        {
            // The shared hold keeps the chosen chunk alive until the pop:
            // deleting a chunk needs the lock exclusively.
            std::shared_lock<std::shared_mutex> shared(lock_);
            for (unsigned i = 0; i < chunkCount_; ++i) {
                TileDescriptorChunk* chunk = chunks_[i];
                std::lock_guard<BriefMutex<std::mutex>> guard(chunk->lock);
                if (chunk->freeCount() != 0) {
                    live_.fetch_add(1, std::memory_order_relaxed);
                    return chunk->allocateElement();
                }
            }
        }
        std::unique_lock<std::shared_mutex> exclusive(lock_);
        // Another thread may have added a chunk or freed descriptors meanwhile.
        bool roomAppeared = false;
        for (unsigned i = 0; i < chunkCount_ && !roomAppeared; ++i) {
            std::lock_guard<BriefMutex<std::mutex>> guard(chunks_[i]->lock);
            roomAppeared = chunks_[i]->freeCount() != 0;
        }
        if (roomAppeared)
            continue;
        if (chunkCount_ >= maxChunks_)
            throw std::logic_error("TileDescriptor limit reached");
        TileDescriptorChunk* chunk = new TileDescriptorChunk(perChunk_);
        chunks_[chunkCount_++] = chunk;
        std::lock_guard<BriefMutex<std::mutex>> guard(chunk->lock);
        live_.fetch_add(1, std::memory_order_relaxed);
        return chunk->allocateElement();
    }
}

TileDescriptorChunk* TileDescriptorPool::findChunk(const void* descriptor) const
{
    std::shared_lock<std::shared_mutex> shared(lock_);
    for (unsigned i = 0; i < chunkCount_; ++i)
        if (chunks_[i]->contains(descriptor))
            return chunks_[i];
    return nullptr;
}

void TileDescriptorPool::deleteTileDescriptor(void* descriptor)
{
    if (!descriptor)
        return;
    bool emptied = false;
    {
        std::shared_lock<std::shared_mutex> shared(lock_);
        TileDescriptorChunk* chunk = nullptr;
        for (unsigned i = 0; i < chunkCount_ && !chunk; ++i)
            if (chunks_[i]->contains(descriptor))
                chunk = chunks_[i];
        if (!chunk)
            qFatal("TileDescriptorPool: descriptor %p does not belong to the pool", descriptor);
        std::lock_guard<BriefMutex<std::mutex>> guard(chunk->lock);
        chunk->freeElement(descriptor);
        emptied = chunk->freeCount() == chunk->capacity();
    }
    live_.fetch_sub(1, std::memory_order_relaxed);
    if (!emptied)
        return;
    // Delete every chunk found entirely free (checked again under the
    // exclusive lock: a descriptor may have been taken meanwhile).
    std::unique_lock<std::shared_mutex> exclusive(lock_);
    for (unsigned i = 0; i < chunkCount_;) {
        TileDescriptorChunk* chunk = chunks_[i];
        bool free;
        {
            std::lock_guard<BriefMutex<std::mutex>> guard(chunk->lock);
            free = chunk->freeCount() == chunk->capacity();
        }
        if (!free) {
            ++i;
            continue;
        }
        for (unsigned j = i + 1; j < chunkCount_; ++j)
            chunks_[j - 1] = chunks_[j];
        chunks_[--chunkCount_] = nullptr;
        delete chunk;
    }
}

unsigned TileDescriptorPool::chunkCount() const
{
    std::shared_lock<std::shared_mutex> shared(lock_);
    return chunkCount_;
}

std::size_t TileDescriptorPool::liveCount() const
{
    return live_.load(std::memory_order_acquire);
}

bool TileDescriptorPool::setLimits(unsigned descriptorsPerChunk, unsigned maxChunks)
{
    std::unique_lock<std::shared_mutex> exclusive(lock_);
    if (chunkCount_ != 0 || descriptorsPerChunk == 0 || maxChunks == 0 || maxChunks > DefaultMaxChunks)
        return false;
    perChunk_ = descriptorsPerChunk;
    maxChunks_ = maxChunks;
    return true;
}

} // namespace DataStorage
} // namespace Nuvel
