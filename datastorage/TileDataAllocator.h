#pragma once
// Memory for the samples of every tile of the process.
//
// Samples live in slots of 1 MiB chunks, one bin of chunks per sample size
// (1 to 127 bytes; a chunk holds 1 MiB / (size * 4096) tiles: 256 for 8-bit,
// 128 for 16-bit, 64 for float, 32 for double samples). The number of chunks
// is capped (1536, 1.5 GiB of samples, unless CORVANTA_TILE_MEMORY_MB or
// setLimit gives another cap within 32..1536); at the cap a whole chunk is
// evicted, chosen by a clock (second-chance) sweep over the chunks that hold
// no locked tile: its changed tiles are saved to the swap file and it is
// reused. An evicted tile comes back, bit for bit, the next time it is
// locked. A chunk is deleted when its last tile goes; its 1 MiB buffer is
// kept in a small reserve (at most 64) for the next chunk rather than
// returned at once: a process whose heap hands such blocks back to the
// system (any but the editor, which keeps large blocks in its heap) would
// fault every page of a new image in again (three times the cost of
// filling fresh planes). The kept buffers count within the cap: chunks plus
// kept buffers never exceed it, so lowering the cap (setLimit) frees kept
// buffers as well as chunks.
//
// Only TileDescriptor calls this class. Errors: no evictable chunk throws
// std::logic_error("findPrey() failed") to whoever needed the slot (the
// descriptor's construction or a lock). A chunk whose changed tiles find no
// room in the swap file stays as it was and the sweep goes on to the next;
// when that leaves no victim, SwapFileFull is thrown instead (the disk is
// what failed). Any other failed swap transfer ends the process (SwapFile).
//
// Lock order: the list lock (shared for taking a slot and for reaching a
// tile's chunk, exclusive for every change of the chunk table, the clock
// hand or the bins) -> a chunk's mutex -> the swap file's mutex. Chunks are
// deleted only under the list lock held exclusively, and every path that
// reaches a chunk through an unpinned descriptor holds it shared, so a chunk
// is never freed under a thread that is about to lock it.

#include "base/SpinLock.h"
#include "datastorage/TileDescriptor.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Nuvel {
namespace DataStorage {

class SwapFile;

// A chunk's mutex: its holds are short (a slot, a lock count, a dirty mark)
// and taken again by the same thread on the eviction path.
using ChunkMutex = BriefMutex<std::recursive_mutex>;

// A link of a bin's circular list; a bin's head is a bare link that reads as
// having no free slot.
struct TileDataChunkLink {
    TileDataChunkLink* next = this;
    TileDataChunkLink* previous = this;
    unsigned freeSlots = 0;
};

class TileDataChunk : public TileDataChunkLink {
public:
    static constexpr unsigned Bytes = 1u << 20;
    static constexpr unsigned MaxSlots = 256;
    static constexpr uint16_t EndOfList = 0xFFFF;

    explicit TileDataChunk(unsigned bytesPerSample);
    ~TileDataChunk();
    TileDataChunk(const TileDataChunk&) = delete;
    TileDataChunk& operator=(const TileDataChunk&) = delete;

    // Makes every slot free for the current sample size.
    void init();
    unsigned slotCount() const { return Bytes / (bytesPerSample * unsigned(TileDescriptor::Samples)); }
    char* slotData(unsigned slot) const
    {
        return data + std::size_t(slot) * bytesPerSample * TileDescriptor::Samples;
    }

    char* data;
    unsigned bytesPerSample;
    unsigned heldLocks = 0;
    std::atomic<unsigned> dirtyTiles { 0 };
    std::atomic<uint8_t> recentlyUsed { 0 };
    ChunkMutex mutex;
    uint16_t freeHead = 0;
    uint16_t nextFree[MaxSlots];
    uint8_t dirty[MaxSlots];
    const TileDescriptor* owners[MaxSlots];
};

class TileDataAllocator {
public:
    // Bounds of the cap in chunks (MiB): the highest any cap may be (also
    // the cap a process starts with), the lowest setLimit goes to.
    static constexpr unsigned MaxChunks = 1536;
    static constexpr unsigned DefaultLimit = MaxChunks;
    static constexpr unsigned MinLimit = 32;
    static constexpr unsigned Bins = 128;

    // The cap a process starts with: the environment variable
    // CORVANTA_TILE_MEMORY_MB when it holds a cap (see parseLimit), else
    // DefaultLimit; within MinLimit..MaxChunks.
    static unsigned initialLimit();
    // A cap in MiB written as a decimal whole number from 1 (surrounding
    // blanks allowed); values past MaxChunks give MaxChunks. False for
    // anything else (empty, signs, fractions, trailing text, 0).
    static bool parseLimit(const char* text, unsigned* chunks);

    static void allocateTileData(const TileDescriptor* tile);
    static void tileLocked(const TileDescriptor* tile, TileDescriptor::TileLock kind);
    // True while any lock of either kind remains on the tile.
    static bool tileUnlocked(const TileDescriptor* tile, TileDescriptor::TileLock kind);
    static void tileChanged(const TileDescriptor* tile);
    static void tileDropped(const TileDescriptor* tile);
    // Saves a resident tile to its swap chain (made when missing).
    static bool dumpToSwap(const TileDescriptor* tile);

    // New chunk limit, clamped into the bounds (MinLimit..MaxChunks unless a
    // test changed them); evicts and deletes chunks above it while the sweep
    // finds victims (never below MinLimit chunks; a swap file too full for
    // any victim stops it: SwapFileFull is not thrown from here), then frees
    // the kept buffers that no longer fit beside the chunks.
    static void setLimit(unsigned chunks);
    static unsigned limit();

    // Test hook: lets setLimit go below MinLimit (bounds within 1..MaxChunks).
    static void setLimitBounds(unsigned lowest, unsigned highest);

    struct Statistics {
        unsigned chunks;
        unsigned limit;
        uint64_t chunksEvicted;
        uint64_t tilesSaved;
        uint64_t tilesRestored;
        unsigned reservedBuffers; // buffers of deleted chunks kept for reuse
    };
    static Statistics statistics();

    static SwapFile* swapFile();

    // Hands the buffers kept from deleted chunks (at most 64 MiB) back to
    // the global allocator. Done by itself when a new chunk finds no memory.
    static void releaseReserve();

private:
    struct State;
    static State& state();
    static TileDataChunk* allocate(const TileDescriptor* tile, bool pin);
    static void deallocateTileData(const TileDescriptor* tile);
    static int chunkNo(const State& s, const TileDataChunk* c);
    static bool bindSlot(TileDataChunk* c, const TileDescriptor* tile, uint16_t& slot);
    static void moveFullToBack(State& s, TileDataChunk* c);
    static bool saveDirties(State& s, TileDataChunk* c);
    static bool makeChunkFree(State& s, TileDataChunk* c);
    static TileDataChunk* preparePrey(State& s, std::unique_lock<ChunkMutex>& lock);
    static bool dropChunk(State& s, unsigned index);
    static void retire(State& s, TileDataChunk* c);
};

// Kept for callers that need a no-op with an int reference.
inline void fakeXX(int&) {}

} // namespace DataStorage
} // namespace Nuvel
