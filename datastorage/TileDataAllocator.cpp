#include "datastorage/TileDataAllocator.h"

#include "datastorage/SwapFile.h"

#include <shared_mutex>

#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace Nuvel {
namespace DataStorage {

namespace {

// Buffers of deleted chunks kept for the next chunks. Handing memory back to
// the system and faulting it in again costs far more than the tiles' own
// work when images come and go (one page fault per 4 KiB), so up to
// ReserveBuffers buffers wait here instead. They count within the chunk
// limit: the chunks and the kept buffers together never exceed it (see
// TileDataAllocator::retire and trimReserve), so a lowered limit gives the
// memory back.
constexpr std::size_t ReserveBuffers = 64;

struct BufferReserve {
    std::mutex mutex;
    std::vector<char*> buffers;
};

BufferReserve& bufferReserve()
{
    static BufferReserve* const r = new BufferReserve; // never destroyed, like the chunks' users
    return *r;
}

char* takeBuffer()
{
    BufferReserve& r = bufferReserve();
    {
        std::lock_guard<std::mutex> guard(r.mutex);
        if (!r.buffers.empty()) {
            char* b = r.buffers.back();
            r.buffers.pop_back();
            return b;
        }
    }
    return static_cast<char*>(::operator new(TileDataChunk::Bytes));
}

// Keeps b while fewer than `room` buffers (and fewer than ReserveBuffers)
// are kept; frees it otherwise.
void giveBuffer(char* b, std::size_t room)
{
    BufferReserve& r = bufferReserve();
    {
        std::lock_guard<std::mutex> guard(r.mutex);
        if (r.buffers.size() < std::min(room, ReserveBuffers)) {
            r.buffers.push_back(b);
            return;
        }
    }
    ::operator delete(b);
}

// Frees kept buffers until at most `room` remain.
void trimReserve(std::size_t room)
{
    BufferReserve& r = bufferReserve();
    std::vector<char*> freed;
    {
        std::lock_guard<std::mutex> guard(r.mutex);
        while (r.buffers.size() > room) {
            freed.push_back(r.buffers.back());
            r.buffers.pop_back();
        }
    }
    for (char* b : freed)
        ::operator delete(b);
}

std::size_t reservedBuffers()
{
    BufferReserve& r = bufferReserve();
    std::lock_guard<std::mutex> guard(r.mutex);
    return r.buffers.size();
}

} // namespace

TileDataChunk::TileDataChunk(unsigned bytesPerSample)
    : data(takeBuffer())
    , bytesPerSample(bytesPerSample)
{
    init();
}

TileDataChunk::~TileDataChunk()
{
    ::operator delete(data); // null when retire() kept the buffer
}

void TileDataAllocator::releaseReserve()
{
    trimReserve(0);
}

void TileDataChunk::init()
{
    std::lock_guard<ChunkMutex> guard(mutex);
    heldLocks = 0;
    dirtyTiles.store(0, std::memory_order_relaxed);
    recentlyUsed.store(0, std::memory_order_relaxed);
    freeHead = 0;
    next = previous = this;
    freeSlots = slotCount();
    for (unsigned i = 0; i < MaxSlots; ++i) {
        nextFree[i] = uint16_t(i + 1 < freeSlots ? i + 1 : EndOfList);
        dirty[i] = 0;
        owners[i] = nullptr;
    }
}

struct TileDataAllocator::State {
    // Taken shared for every tile lock and slot: a reader-writer lock whose
    // shared holds stay one atomic step while other threads hold it shared
    // too (workers filling a plane together), also after a writer waited.
    std::shared_mutex listLock;
    TileDataChunk* chunks[MaxChunks] = {};
    // Changed under the list lock held exclusively; read without it by the
    // allocation's first look at the limit (checked again under the lock).
    std::atomic<unsigned> chunkCount { 0 };
    std::atomic<unsigned> chunkLimit { initialLimit() };
    std::atomic<unsigned> lowest { MinLimit };
    std::atomic<unsigned> highest { MaxChunks };
    TileDataChunkLink bins[Bins];
    unsigned clockHand = 0;
    // Serialises bringing one tile back from the swap file; striped by address.
    std::mutex restoreMutexes[64];
    std::atomic<uint64_t> chunksEvicted { 0 };
    std::atomic<uint64_t> tilesSaved { 0 };
    std::atomic<uint64_t> tilesRestored { 0 };

    std::mutex& restoreMutex(const void* tile)
    {
        return restoreMutexes[(reinterpret_cast<std::uintptr_t>(tile) >> 4) % 64];
    }
};

TileDataAllocator::State& TileDataAllocator::state()
{
    // Never destroyed: tiles may be released by static destructors that run
    // after ours. The list lock therefore exists before any allocation.
    static State* const s = new State;
    return *s;
}

namespace {

void unlink(TileDataChunkLink* c)
{
    c->previous->next = c->next;
    c->next->previous = c->previous;
    c->next = c->previous = c;
}

void linkFront(TileDataChunkLink& head, TileDataChunkLink* c)
{
    c->next = head.next;
    c->previous = &head;
    head.next->previous = c;
    head.next = c;
}

void linkBack(TileDataChunkLink& head, TileDataChunkLink* c)
{
    c->previous = head.previous;
    c->next = &head;
    head.previous->next = c;
    head.previous = c;
}

} // namespace

// Index of c in the chunk table, or -1. List lock held.
int TileDataAllocator::chunkNo(const State& s, const TileDataChunk* c)
{
    for (unsigned i = 0; i < s.chunkCount; ++i)
        if (s.chunks[i] == c)
            return int(i);
    return -1;
}

// Binds a free slot of c (its mutex held, a free slot present) to tile.
// With pin, the chunk counts a held lock at once and the tile's chunk is left
// unpublished: the caller fills the slot and publishes it. Returns whether
// the chunk is now full.
bool TileDataAllocator::bindSlot(TileDataChunk* c, const TileDescriptor* tile, uint16_t& slot)
{
    slot = c->freeHead;
    c->freeHead = c->nextFree[slot];
    c->nextFree[slot] = TileDataChunk::EndOfList;
    --c->freeSlots;
    c->owners[slot] = tile;
    c->dirty[slot] = 0;
    return c->freeSlots == 0;
}

// Moves a full chunk behind the chunks of its bin that have free slots.
// List lock held exclusively.
void TileDataAllocator::moveFullToBack(State& s, TileDataChunk* c)
{
    std::lock_guard<ChunkMutex> guard(c->mutex);
    if (c->freeSlots != 0 || c->next == c)
        return;
    unlink(c);
    linkBack(s.bins[c->bytesPerSample], c);
}

// Saves the changed tiles of c; c's mutex held.
bool TileDataAllocator::saveDirties(State& s, TileDataChunk* c)
{
    SwapFile* swap = SwapFile::instance();
    const unsigned n = c->slotCount();
    for (unsigned slot = 0; slot < n; ++slot) {
        if (!c->dirty[slot] || !c->owners[slot])
            continue;
        const TileDescriptor* tile = c->owners[slot];
        const unsigned size = c->bytesPerSample * unsigned(TileDescriptor::Samples);
        const int chain = tile->swapChain_;
        if (chain == 0) {
            const int first = swap->saveToSwap(c->slotData(slot), size);
            if (first == 0)
                return false;
            tile->swapChain_ = first;
        } else if (!swap->saveToSwap(chain, c->slotData(slot), size)) {
            return false;
        }
        c->dirty[slot] = 0;
        c->dirtyTiles.fetch_sub(1, std::memory_order_relaxed);
        s.tilesSaved.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
}

// Frees every slot of c, saving its changed tiles; c's mutex held.
bool TileDataAllocator::makeChunkFree(State& s, TileDataChunk* c)
{
    if (c->heldLocks > 0)
        return false;
    if (c->freeSlots == c->slotCount())
        return true;
    if (!saveDirties(s, c))
        return false;
    const unsigned n = c->slotCount();
    for (unsigned slot = 0; slot < n; ++slot) {
        const TileDescriptor* tile = c->owners[slot];
        if (!tile)
            continue;
        c->owners[slot] = nullptr;
        c->dirty[slot] = 0;
        c->nextFree[slot] = c->freeHead;
        c->freeHead = uint16_t(slot);
        ++c->freeSlots;
        tile->chunk_.store(nullptr, std::memory_order_release);
    }
    return true;
}

// The clock sweep: frees and unlinks a victim and returns it with its mutex
// locked (through lock). A chunk whose changed tiles find no room in the
// swap file is passed over and the sweep goes on; when no victim is found
// after such a chunk, SwapFileFull is thrown (the disk, not the locks, is
// what stopped it). List lock held exclusively.
TileDataChunk* TileDataAllocator::preparePrey(State& s, std::unique_lock<ChunkMutex>& lock)
{
    if (s.chunkCount == 0)
        return nullptr;
    // the chunks whose save failed in this sweep: not tried again
    std::vector<bool> saveFailed;
    bool full = false;
    int fullError = 0;
    for (unsigned step = 0; step < 3 * MaxChunks; ++step) {
        if (++s.clockHand >= s.chunkCount)
            s.clockHand = 0;
        if (!saveFailed.empty() && saveFailed[s.clockHand])
            continue;
        TileDataChunk* c = s.chunks[s.clockHand];
        std::unique_lock<ChunkMutex> guard(c->mutex);
        if (c->heldLocks > 0)
            continue;
        if (c->recentlyUsed.exchange(0, std::memory_order_relaxed))
            continue; // second chance
        bool freed = false;
        try {
            freed = makeChunkFree(s, c);
        } catch (const SwapFileFull& e) {
            full = true;
            fullError = e.error();
        }
        if (!freed) {
            if (saveFailed.empty())
                saveFailed.assign(s.chunkCount, false);
            saveFailed[s.clockHand] = true;
            continue;
        }
        unlink(c);
        s.chunksEvicted.fetch_add(1, std::memory_order_relaxed);
        lock = std::move(guard);
        return c;
    }
    if (full)
        throw SwapFileFull(fullError);
    return nullptr;
}

// Deletes chunk index i, which holds no tile. List lock held exclusively.
bool TileDataAllocator::dropChunk(State& s, unsigned i)
{
    if (i >= s.chunkCount)
        return false;
    TileDataChunk* c = s.chunks[i];
    {
        std::lock_guard<ChunkMutex> guard(c->mutex);
        if (c->freeSlots != c->slotCount())
            return false;
        unlink(c);
    }
    for (unsigned j = i + 1; j < s.chunkCount; ++j)
        s.chunks[j - 1] = s.chunks[j];
    s.chunks[--s.chunkCount] = nullptr;
    if (s.clockHand >= s.chunkCount)
        s.clockHand = 0;
    retire(s, c);
    return true;
}

// Deletes a chunk that is not in the table, keeping its buffer when the
// chunks and the kept buffers stay within the limit. List lock held
// exclusively.
void TileDataAllocator::retire(State& s, TileDataChunk* c)
{
    const unsigned limit = s.chunkLimit.load(std::memory_order_relaxed);
    giveBuffer(c->data, limit > s.chunkCount ? limit - s.chunkCount : 0);
    c->data = nullptr;
    delete c;
}

TileDataChunk* TileDataAllocator::allocate(const TileDescriptor* tile, bool pin)
{
    const unsigned b = unsigned(tile->bytesPerSample_);
    if (b == 0 || b >= Bins)
        throw std::logic_error("TileDataAllocator: unsupported sample size");
    State& s = state();
    TileDataChunkLink& bin = s.bins[b];
    uint16_t slot = 0;

    auto finish = [&](TileDataChunk* c) {
        tile->slot_ = slot;
        if (pin)
            ++c->heldLocks; // mutex held by the caller of finish
        else
            tile->chunk_.store(c, std::memory_order_release);
    };

    // Fast path: a free slot in the first chunk of the bin.
    for (int attempt = 0; attempt < 5; ++attempt) {
        TileDataChunk* full = nullptr;
        TileDataChunk* bound = nullptr;
        {
            std::shared_lock<std::shared_mutex> shared(s.listLock);
            if (bin.next == &bin)
                break;
            TileDataChunk* c = static_cast<TileDataChunk*>(bin.next);
            std::lock_guard<ChunkMutex> guard(c->mutex);
            if (c->freeSlots == 0)
                break;
            if (bindSlot(c, tile, slot))
                full = c;
            finish(c);
            bound = c;
        }
        if (full) {
            std::unique_lock<std::shared_mutex> exclusive(s.listLock);
            if (chunkNo(s, full) >= 0)
                moveFullToBack(s, full);
        }
        return bound;
    }

    // A new chunk while under the limit.
    if (s.chunkCount.load(std::memory_order_relaxed) < s.chunkLimit.load(std::memory_order_relaxed)) {
        TileDataChunk* c = nullptr;
        try {
            c = new TileDataChunk(b);
        } catch (const std::bad_alloc&) {
            releaseReserve();
        } catch (...) {
            qCritical("TileDataAllocator::allocateTileData() : exception catched\n");
        }
        if (c) {
            std::unique_lock<std::shared_mutex> exclusive(s.listLock);
            const unsigned limit = s.chunkLimit.load(std::memory_order_relaxed);
            if (s.chunkCount < limit && s.chunkCount < MaxChunks) {
                s.chunks[s.chunkCount++] = c;
                // A buffer that came fresh while others were kept (a race
                // with a deleted chunk): the kept ones make room.
                trimReserve(limit - s.chunkCount);
                std::lock_guard<ChunkMutex> guard(c->mutex);
                linkFront(bin, c);
                if (bindSlot(c, tile, slot)) {
                    unlink(c);
                    linkBack(bin, c);
                }
                finish(c);
                return c;
            }
            retire(s, c);
        }
    }

    // Eviction: the sweep and the reuse of its victim under one exclusive hold.
    std::unique_lock<std::shared_mutex> exclusive(s.listLock);
    // A slot may have come free in the bin meanwhile.
    if (bin.next != &bin) {
        TileDataChunk* c = static_cast<TileDataChunk*>(bin.next);
        std::lock_guard<ChunkMutex> guard(c->mutex);
        if (c->freeSlots != 0) {
            if (bindSlot(c, tile, slot)) {
                unlink(c);
                linkBack(bin, c);
            }
            finish(c);
            return c;
        }
    }
    std::unique_lock<ChunkMutex> victimLock;
    TileDataChunk* victim = preparePrey(s, victimLock);
    if (!victim) {
        qCritical("findPrey() failed\n");
        throw std::logic_error("findPrey() failed");
    }
    victim->bytesPerSample = b;
    victim->init();
    linkFront(bin, victim);
    if (bindSlot(victim, tile, slot)) {
        unlink(victim);
        linkBack(bin, victim);
    }
    finish(victim);
    return victim;
}

void TileDataAllocator::allocateTileData(const TileDescriptor* tile)
{
    allocate(tile, false);
}

void TileDataAllocator::tileLocked(const TileDescriptor* tile, TileDescriptor::TileLock kind)
{
    State& s = state();
    std::atomic<int32_t>& count = kind == TileDescriptor::ReadLock ? tile->readLocks_ : tile->writeLocks_;
    for (;;) {
        {
            std::shared_lock<std::shared_mutex> shared(s.listLock);
            TileDataChunk* c = tile->chunk_.load(std::memory_order_acquire);
            if (c) {
                std::lock_guard<ChunkMutex> guard(c->mutex);
                if (tile->chunk_.load(std::memory_order_relaxed) == c) {
                    ++c->heldLocks;
                    count.fetch_add(1, std::memory_order_acq_rel);
                    return;
                }
                continue; // evicted meanwhile
            }
        }
        // Not resident: one thread brings it back, the others wait here and
        // then find it resident.
        std::lock_guard<std::mutex> restoring(s.restoreMutex(tile));
        if (tile->chunk_.load(std::memory_order_acquire))
            continue;
        TileDataChunk* c = allocate(tile, true); // pinned: cannot be evicted while we read
        if (tile->swapChain_ != 0) {
            if (!SwapFile::instance()->restoreFromSwap(tile->swapChain_, c->slotData(tile->slot_), tile->tileBytes()))
                qCritical("TileDataAllocator::restoreTileData() failed\n");
            s.tilesRestored.fetch_add(1, std::memory_order_relaxed);
        }
        count.fetch_add(1, std::memory_order_acq_rel);
        tile->chunk_.store(c, std::memory_order_release);
        return;
    }
}

bool TileDataAllocator::tileUnlocked(const TileDescriptor* tile, TileDescriptor::TileLock kind)
{
    // The lock being released pins the chunk: no list lock needed.
    TileDataChunk* c = tile->chunk_.load(std::memory_order_acquire);
    std::atomic<int32_t>& count = kind == TileDescriptor::ReadLock ? tile->readLocks_ : tile->writeLocks_;
    std::atomic<int32_t>& other = kind == TileDescriptor::ReadLock ? tile->writeLocks_ : tile->readLocks_;
    c->recentlyUsed.store(1, std::memory_order_relaxed);
    const int32_t left = count.fetch_sub(1, std::memory_order_acq_rel) - 1;
    {
        std::lock_guard<ChunkMutex> guard(c->mutex);
        --c->heldLocks;
    }
    return left > 0 || other.load(std::memory_order_acquire) > 0;
}

void TileDataAllocator::tileChanged(const TileDescriptor* tile)
{
    TileDataChunk* c = tile->chunk_.load(std::memory_order_acquire);
    std::lock_guard<ChunkMutex> guard(c->mutex);
    if (!c->dirty[tile->slot_]) {
        c->dirty[tile->slot_] = 1;
        c->dirtyTiles.fetch_add(1, std::memory_order_relaxed);
    }
}

void TileDataAllocator::deallocateTileData(const TileDescriptor* tile)
{
    State& s = state();
    TileDataChunk* c = nullptr;
    bool hadFree = false;
    bool nowEmpty = false;
    for (;;) {
        std::shared_lock<std::shared_mutex> shared(s.listLock);
        c = tile->chunk_.load(std::memory_order_acquire);
        if (!c)
            return; // not resident: no slot to give back
        std::lock_guard<ChunkMutex> guard(c->mutex);
        if (tile->chunk_.load(std::memory_order_relaxed) != c)
            continue;
        hadFree = c->freeSlots > 0;
        tile->chunk_.store(nullptr, std::memory_order_release);
        const uint16_t slot = tile->slot_;
        c->owners[slot] = nullptr;
        if (c->dirty[slot]) {
            c->dirty[slot] = 0;
            c->dirtyTiles.fetch_sub(1, std::memory_order_relaxed);
        }
        c->nextFree[slot] = c->freeHead;
        c->freeHead = slot;
        ++c->freeSlots;
        nowEmpty = c->freeSlots == c->slotCount();
        break;
    }
    if (hadFree && !nowEmpty)
        return;
    std::unique_lock<std::shared_mutex> exclusive(s.listLock);
    const int index = chunkNo(s, c);
    if (index < 0)
        return;
    if (dropChunk(s, unsigned(index)))
        return;
    std::lock_guard<ChunkMutex> guard(c->mutex);
    // Was full and has one free slot now: ahead of the full chunks of its bin.
    if (c->freeSlots > 0 && c->next != c && c->previous->freeSlots == 0 && c->previous != &s.bins[c->bytesPerSample]) {
        unlink(c);
        linkFront(s.bins[c->bytesPerSample], c);
    }
}

void TileDataAllocator::tileDropped(const TileDescriptor* tile)
{
    deallocateTileData(tile);
    // The chain is read after the slot is gone: an eviction racing with the
    // drop may just have saved the tile and set its chain.
    if (tile->swapChain_ != 0) {
        SwapFile::instance()->dropFromSwap(tile->swapChain_, tile->tileBytes());
        tile->swapChain_ = 0;
    }
}

bool TileDataAllocator::dumpToSwap(const TileDescriptor* tile)
{
    State& s = state();
    std::shared_lock<std::shared_mutex> shared(s.listLock);
    TileDataChunk* c = tile->chunk_.load(std::memory_order_acquire);
    if (!c)
        return false;
    std::lock_guard<ChunkMutex> guard(c->mutex);
    if (tile->chunk_.load(std::memory_order_relaxed) != c)
        return false;
    SwapFile* swap = SwapFile::instance();
    const char* data = c->slotData(tile->slot_);
    bool ok;
    if (tile->swapChain_ == 0) {
        tile->swapChain_ = swap->saveToSwap(data, tile->tileBytes());
        ok = tile->swapChain_ != 0;
    } else {
        ok = swap->saveToSwap(tile->swapChain_, data, tile->tileBytes());
    }
    if (ok && c->dirty[tile->slot_]) {
        c->dirty[tile->slot_] = 0;
        c->dirtyTiles.fetch_sub(1, std::memory_order_relaxed);
    }
    return ok;
}

void TileDataAllocator::setLimit(unsigned chunks)
{
    State& s = state();
    const unsigned lowest = s.lowest.load();
    const unsigned limit = std::min(std::max(chunks, lowest), s.highest.load());
    std::unique_lock<std::shared_mutex> exclusive(s.listLock);
    while (s.chunkCount > limit && s.chunkCount > lowest) {
        std::unique_lock<ChunkMutex> victimLock;
        TileDataChunk* victim = nullptr;
        try {
            victim = preparePrey(s, victimLock);
        } catch (const SwapFileFull&) {
            break; // the chunks stay; the cap is lowered all the same
        }
        if (!victim)
            break;
        victimLock.unlock();
        dropChunk(s, unsigned(chunkNo(s, victim)));
    }
    s.chunkLimit.store(limit);
    // The kept buffers count within the new limit too.
    trimReserve(limit > s.chunkCount ? limit - s.chunkCount : 0);
}

bool TileDataAllocator::parseLimit(const char* text, unsigned* chunks)
{
    if (!text)
        return false;
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (!std::isdigit(static_cast<unsigned char>(*text)))
        return false;
    uint64_t value = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text)
        value = std::min<uint64_t>(value * 10 + unsigned(*text - '0'), MaxChunks + uint64_t(1));
    while (std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    if (*text != 0 || value == 0)
        return false;
    *chunks = unsigned(std::min<uint64_t>(value, MaxChunks));
    return true;
}

unsigned TileDataAllocator::initialLimit()
{
    unsigned chunks = 0;
    const char* text = std::getenv("CORVANTA_TILE_MEMORY_MB");
    if (!parseLimit(text, &chunks)) {
        if (text)
            qWarning("CORVANTA_TILE_MEMORY_MB=\"%s\" is not a size in MiB: the default is used", text);
        chunks = DefaultLimit;
    }
    return std::min(std::max(chunks, MinLimit), MaxChunks);
}

unsigned TileDataAllocator::limit()
{
    return state().chunkLimit.load();
}

void TileDataAllocator::setLimitBounds(unsigned lowest, unsigned highest)
{
    State& s = state();
    lowest = std::max(1u, std::min(lowest, MaxChunks));
    highest = std::max(lowest, std::min(highest, MaxChunks));
    s.lowest.store(lowest);
    s.highest.store(highest);
}

TileDataAllocator::Statistics TileDataAllocator::statistics()
{
    State& s = state();
    std::shared_lock<std::shared_mutex> shared(s.listLock);
    const unsigned reserved = unsigned(reservedBuffers());
    return Statistics { s.chunkCount, s.chunkLimit.load(), s.chunksEvicted.load(), s.tilesSaved.load(),
        s.tilesRestored.load(), reserved };
}

SwapFile* TileDataAllocator::swapFile()
{
    return SwapFile::instance();
}

} // namespace DataStorage
} // namespace Nuvel
