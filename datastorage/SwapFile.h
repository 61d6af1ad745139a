#pragma once
// The process's swap file: where the tile data allocator puts tiles it evicts.
//
// The file is a sequence of 4096-byte blocks with no header; block b lies at
// offset b * 4096 and block 0 is never handed out, so a chain number of 0
// means "no copy". A tile occupies a chain of blocks (one per byte of sample
// size) linked through a table kept only in memory; freed blocks go back on a
// free list and are reused lowest first. The file never shrinks.
//
// Naming and safety: the process's file is "Nuvel-<pid>.swap" (pid in
// lower-case hexadecimal) in the temporary folder, TMPDIR read by the rule
// for the variables that name a place (platform/Places.h; it is made before
// main(), before a program settles the variables). It is created exclusively
// (O_EXCL, O_NOFOLLOW, mode 0600) so that a planted file or link is never
// written through and other users cannot read the images in it. At start-up
// only swap files left by processes that no longer exist are removed: regular
// files owned by this user whose name carries a pid that kill(pid, 0) reports
// as gone. The process's file is removed at exit.
//
// Threading: every operation takes the file's recursive mutex, which is the
// last lock of the storage's lock order.
//
// Errors: a write that finds the disk (or the process's file-size limit)
// full throws SwapFileFull; the tile stays in memory, so nothing is lost and
// the caller's operation fails. Any other failed or short block transfer is
// fatal (qFatal): a lost tile cannot be recovered.

#include <QString>

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>

namespace Nuvel {
namespace DataStorage {

// No room for a tile in the swap file: ENOSPC, EDQUOT or EFBIG (the file-size
// limit, with SIGXFSZ ignored). Thrown from the writes of SwapFile and so from
// whatever needed the tile memory (a tile's creation or lock).
class SwapFileFull : public std::runtime_error {
public:
    explicit SwapFileFull(int error);
    int error() const { return error_; }

private:
    int error_;
};

class SwapFile {
public:
    static constexpr unsigned BlockSize = 4096;

    // Creates the file exclusively; a failed creation is logged (critical)
    // and the object stays usable for the block table, but every block
    // transfer then ends the process.
    explicit SwapFile(const QString& name);
    // Closes and removes the file.
    ~SwapFile();

    SwapFile(const SwapFile&) = delete;
    SwapFile& operator=(const SwapFile&) = delete;

    QString fileName() const { return name_; }
    bool isOpen() const { return fd_ >= 0; }
    // errno of the failed creation, 0 when the file is open.
    int openError() const { return openError_; }
    // How many writes found no room (each threw SwapFileFull): a caller
    // whose operation failed compares it with the count before, to say that
    // the disk of the swap file is full rather than what the failure became.
    unsigned fullWrites() const { return fullWrites_.load(std::memory_order_relaxed); }
    // The errno of the last such write (ENOSPC, EDQUOT or EFBIG), 0 before any.
    int lastFullError() const { return lastFullError_.load(std::memory_order_relaxed); }

    // New chain for size bytes holding data; 0 when size is 0. A full disk
    // throws SwapFileFull and gives the chain back.
    int saveToSwap(const void* data, unsigned size);
    // Overwrites the chain starting at first (made for the same size).
    bool saveToSwap(int first, const void* data, unsigned size);
    // Reads the chain starting at first.
    bool restoreFromSwap(int first, void* data, unsigned size);
    // Returns the ceil(size / 4096) blocks of the chain to the free list.
    bool dropFromSwap(int first, unsigned size);

    int addBlock(int previous);
    int allocBlock();
    int allocateBlocks(unsigned size);
    void reserveBlocks(unsigned count);
    bool saveBlock(int block, const char* data, unsigned size);
    bool loadBlock(int block, char* data, unsigned size);
    int nextBlock(int block) const;
    int chainLength(int first) const;
    void checkConsistency() const;
    void showChain(int) const {}

    // Diagnostics for tests and benchmarks.
    int freeListHead() const;
    int tableSize() const;
    // Blocks in chains (neither free nor block 0).
    int usedBlocks() const;

    // Closes and removes the file now (process exit).
    void remove();
    // Gives the disk space back when no block is in use: the file is cut to
    // nothing (it grows again with the next tile). Returns whether it was cut.
    bool releaseSpaceWhenUnused();

    // "Nuvel-%1.swap".
    static QString nameTemplate();
    // Removes the stale swap files in folder (see above); returns how many.
    static int removeStaleFiles(const QString& folder);
    // The process's swap file, made during static initialisation.
    static SwapFile* instance();

private:
    bool transferChain(int first, char* data, unsigned size, bool write);
    int blocksFor(unsigned size) const { return int((size + BlockSize - 1) / BlockSize); }

    mutable std::recursive_mutex mutex_;
    std::deque<int> table_;
    int freeHead_ = -1;
    int fd_ = -1;
    int openError_ = 0;
    std::atomic<unsigned> fullWrites_{0};
    std::atomic<int> lastFullError_{0};
    QString name_;
};

} // namespace DataStorage
} // namespace Nuvel
