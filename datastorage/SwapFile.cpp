/*
 * Hands out chains of file blocks and moves tile data between them and memory. Saving new data
 * takes blocks off the free list, links them, then walks the chain writing one block at a time;
 * restoring walks the same chain, and dropping threads it back into the free list. Chains and free
 * list share table_, in which a block's entry holds the number of the block after it. The methods
 * call one another with the mutex held, so it has to be recursive. The process's own file is
 * created after stale ones are cleared, and its removal at exit is registered right afterwards.
 */
#include "datastorage/SwapFile.h"

#include "datastorage/StorageShutdown.h"
#include "platform/Places.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace Nuvel {
namespace DataStorage {

SwapFileFull::SwapFileFull(int error)
    : std::runtime_error("not enough disk space for the swap file")
    , error_(error)
{
}

SwapFile::SwapFile(const QString& name) : name_(name)
{
    table_.push_back(0); // block 0 is reserved
    const QByteArray path = QFile::encodeName(name);
    fd_ = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        openError_ = errno;
        qCritical("SwapFile: cannot create %s: %s", path.constData(), std::strerror(openError_));
    }
}

SwapFile::~SwapFile()
{
    remove();
}

// Setting fd_ to -1 makes a second call, such as the destructor's after an explicit one, do
// nothing. An object whose creation failed also skips the unlink, so a file that already had this
// name is left alone.
void SwapFile::remove()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(QFile::encodeName(name_).constData());
    }
}

// Only the file is cut: table_ and the free list stay as they are, so block numbers keep their
// meaning and a later write simply extends the file again.
bool SwapFile::releaseSpaceWhenUnused()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (fd_ < 0 || usedBlocks() != 0)
        return false;
    return ::ftruncate(fd_, 0) == 0;
}

QString SwapFile::nameTemplate()
{
    return QStringLiteral("Nuvel-%1.swap");
}

void SwapFile::reserveBlocks(unsigned count)
{
    if (count == 0)
        return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The new entries form a run placed ahead of the old free list. With a fresh table (size 1,
    // freeHead_ -1) and count 16, t is 1, entries 1 to 15 hold 2 to 16, entry 16 holds -1, and
    // freeHead_ becomes 1.
    const int t = int(table_.size());
    for (unsigned i = 0; i + 1 < count; ++i)
        table_.push_back(t + int(i) + 1);
    table_.push_back(freeHead_);
    freeHead_ = t;
}

// Takes the head of the free list and hangs it behind previous, or starts a chain when previous is
// 0. previous must be the last block of its chain, because its link is overwritten.
int SwapFile::addBlock(int previous)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (freeHead_ < 1)
        reserveBlocks(16);
    const int block = freeHead_;
    freeHead_ = table_[size_t(block)];
    if (previous != 0)
        table_[size_t(previous)] = block;
    table_[size_t(block)] = -1;
    return block;
}

int SwapFile::allocBlock()
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (freeHead_ < 1)
        reserveBlocks(16);
    const int block = freeHead_;
    freeHead_ = table_[size_t(block)];
    return block;
}

// On a fresh table, 5000 bytes need two blocks: the chain is 1, 2, with table_[1] = 2 and
// table_[2] = -1, and freeHead_ moves to 3.
int SwapFile::allocateBlocks(unsigned size)
{
    if (size == 0)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const int n = blocksFor(size);
    const int first = addBlock(0);
    int previous = first;
    for (int i = 1; i < n; ++i)
        previous = addBlock(previous);
    return first;
}

int SwapFile::saveToSwap(const void* data, unsigned size)
{
    if (size == 0)
        return 0;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const int first = allocateBlocks(size);
    try {
        return saveToSwap(first, data, size) ? first : 0;
    } catch (const SwapFileFull&) {
        // The caller never receives first when this throws, so without the drop these blocks would
        // stay out of the free list for good.
        dropFromSwap(first, size);
        throw;
    }
}

bool SwapFile::saveToSwap(int first, const void* data, unsigned size)
{
    // Casting const away is sound here: with write set, transferChain only passes the data on to
    // saveBlock, which takes it as const.
    return transferChain(first, static_cast<char*>(const_cast<void*>(data)), size, true);
}

bool SwapFile::restoreFromSwap(int first, void* data, unsigned size)
{
    return transferChain(first, static_cast<char*>(data), size, false);
}

bool SwapFile::transferChain(int first, char* data, unsigned size, bool write)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int block = first;
    bool ok = true;
    for (unsigned done = 0; done < size; done += BlockSize) {
        // A chain shorter than the size would be an internal fault; stop
        // rather than write block 0 or read past the table.
        if (block < 1 || size_t(block) >= table_.size())
            qFatal("SwapFile: broken chain starting at block %d", first);
        // The last block carries just the remainder: 5000 bytes go as 4096 and then 904. A chain
        // must therefore be read with a size no larger than the one it was written with.
        const unsigned n = std::min(size - done, BlockSize);
        ok = (write ? saveBlock(block, data + done, n) : loadBlock(block, data + done, n)) && ok;
        block = table_[size_t(block)];
    }
    return ok;
}

bool SwapFile::dropFromSwap(int first, unsigned size)
{
    if (size == 0 && first == 0)
        return true;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The block numbers are collected before any link changes, since the relinking below
    // overwrites the entries this walk follows. The walk is bounded by size, not by the end mark
    // alone.
    std::vector<int> blocks;
    blocks.reserve(size_t(blocksFor(size)));
    int block = first;
    for (int i = 0, n = blocksFor(size); i < n && block >= 1 && size_t(block) < table_.size(); ++i) {
        blocks.push_back(block);
        block = table_[size_t(block)];
    }
    if (blocks.empty())
        return true;
    // Sorted blocks let the next chain run forward through the file. Dropping the chain 7, 3, 5
    // with freeHead_ at 9 gives 3, 5, 7, 9 and a new head of 3.
    std::sort(blocks.begin(), blocks.end());
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        table_[size_t(blocks[i])] = blocks[i + 1];
    table_[size_t(blocks.back())] = freeHead_;
    freeHead_ = blocks.front();
    return true;
}

bool SwapFile::saveBlock(int block, const char* data, unsigned size)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const unsigned n = std::min(size, BlockSize);
    // The cast has to come before the multiplication: in 32-bit unsigned arithmetic block 1048576
    // would wrap round to offset 0.
    const off_t offset = off_t(block) * BlockSize;
    size_t done = 0;
    // This value is reported when the file is not open, as the loop then never runs.
    int error = EBADF;
    while (fd_ >= 0 && done < n) {
        // pwrite may take fewer bytes than asked, so the loop carries on from done until the whole
        // block is written or an error stops it.
        const ssize_t r = ::pwrite(fd_, data + done, n - done, offset + off_t(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            error = r < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(r);
    }
    // Lack of room is the one failure a caller can survive, so it alone becomes an exception;
    // other errors end the process below.
    if (done != n && (error == ENOSPC || error == EDQUOT || error == EFBIG)) {
        qCritical("SwapFile::saveBlock, no room for %u bytes at offset %lld: %s", n, static_cast<long long>(offset),
            std::strerror(error));
        lastFullError_.store(error, std::memory_order_relaxed);
        fullWrites_.fetch_add(1, std::memory_order_relaxed);
        throw SwapFileFull(error);
    }
    if (done != n) {
        const QString message = QStringLiteral("SwapFile::saveBlock, error saving %1 bytes at offset %2: error = %3\n")
                                    .arg(n)
                                    .arg(qlonglong(offset))
                                    .arg(QString::fromLocal8Bit(std::strerror(error)));
        qFatal("%s", message.toLocal8Bit().constData());
    }
    return true;
}

// Mirrors saveBlock but never throws: a block that cannot be read in full ends the process,
// whatever the error.
bool SwapFile::loadBlock(int block, char* data, unsigned size)
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    const unsigned n = std::min(size, BlockSize);
    const off_t offset = off_t(block) * BlockSize;
    size_t done = 0;
    int error = EBADF;
    while (fd_ >= 0 && done < n) {
        const ssize_t r = ::pread(fd_, data + done, n - done, offset + off_t(done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0) {
            error = r < 0 ? errno : EIO; // 0: end of file, the block was never written
            break;
        }
        done += size_t(r);
    }
    if (done != n) {
        const QString message = QStringLiteral("SwapFile::loadBlock, error loading %1 bytes at offset %2: error = %3\n")
                                    .arg(n)
                                    .arg(qlonglong(offset))
                                    .arg(QString::fromLocal8Bit(std::strerror(error)));
        qFatal("%s", message.toLocal8Bit().constData());
    }
    return true;
}

// Returns -1 both at the end of a chain and for a number outside the table. For a block on the
// free list it gives the next free block.
int SwapFile::nextBlock(int block) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (block < 0 || size_t(block) >= table_.size())
        return -1;
    return table_[size_t(block)];
}

int SwapFile::chainLength(int first) const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int n = 0;
    // The bound on n ends the walk if the links form a loop; the result is then tableSize() + 1,
    // more than a sound chain can reach.
    for (int block = first; block > 0 && size_t(block) < table_.size() && n <= int(table_.size());
         block = table_[size_t(block)])
        ++n;
    return n;
}

void SwapFile::checkConsistency() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
}

int SwapFile::freeListHead() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return freeHead_;
}

int SwapFile::tableSize() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return int(table_.size());
}

// Counts by walking the whole free list, so the cost grows with it. After the first 16 blocks are
// reserved and two are taken, the table has 17 entries and 14 are free: 17 - 1 - 14 = 2.
int SwapFile::usedBlocks() const
{
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    int free = 0;
    for (int block = freeHead_; block > 0 && free < int(table_.size()); block = table_[size_t(block)])
        ++free;
    return int(table_.size()) - 1 - free;
}

namespace {

// The pid in a swap file name "Nuvel-<hex>.swap" or "Nuvel-<hex>-<n>.swap";
// 0 when the name carries none.
pid_t pidOfName(const char* name)
{
    static const char prefix[] = "Nuvel-";
    if (std::strncmp(name, prefix, sizeof prefix - 1) != 0)
        return 0;
    const char* p = name + sizeof prefix - 1;
    unsigned long long value = 0;
    int digits = 0;
    // Sixteen hexadecimal digits just fill 64 bits, so value cannot overflow; a seventeenth digit
    // makes the suffix test fail. "Nuvel-1f4-2.swap" yields 500.
    for (; std::isxdigit(static_cast<unsigned char>(*p)) && digits < 16; ++p, ++digits)
        value = value * 16 + unsigned(std::isdigit(static_cast<unsigned char>(*p)) ? *p - '0' : (*p | 0x20) - 'a' + 10);
    // kill() gives 0 and negative numbers a meaning of their own (process groups), so 0 and values
    // that would turn negative as a 32-bit pid are refused.
    if (digits == 0 || value == 0 || value > 0x7fffffffULL)
        return 0;
    if (*p == '-') {
        ++p;
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return 0;
        while (std::isdigit(static_cast<unsigned char>(*p)))
            ++p;
    }
    return std::strcmp(p, ".swap") == 0 ? pid_t(value) : 0;
}

} // namespace

int SwapFile::removeStaleFiles(const QString& folder)
{
    const QByteArray dirPath = QFile::encodeName(folder);
    DIR* dir = ::opendir(dirPath.constData());
    if (!dir)
        return 0;
    // Checking and unlinking relative to the open folder keeps both on the same directory even if
    // its path changes meanwhile. The descriptor belongs to dir and is closed with it.
    const int dirFd = ::dirfd(dir);
    const uid_t me = ::geteuid();
    int removed = 0;
    while (dirent* entry = ::readdir(dir)) {
        // A file carrying our own pid is kept too, since kill() finds this process running;
        // createProcessSwapFile steps round such a name.
        const pid_t pid = pidOfName(entry->d_name);
        if (pid <= 0)
            continue;
        // The owner is still running (or is another user's process we may
        // not signal): its swap file is in use.
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        struct stat st;
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISREG(st.st_mode) || st.st_uid != me)
            continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

namespace {

SwapFile* createProcessSwapFile()
{
    // The temporary folder by the rule for the variables that name a place:
    // the file is made before main(), before a program settles TMPDIR, so
    // it reads the rule itself (QDir::tempPath() took TMPDIR="rel" or " "
    // for a folder of the current folder, and " /tmp" for the root).
    const QString folder = QFile::decodeName(Places::placePath(Places::PlaceVariable::TempDir).c_str());
    SwapFile::removeStaleFiles(folder);
    const QString pid = QString::number(qulonglong(::getpid()), 16);
    // Another file of our pid can only be left by a process that died
    // without cleaning up and was not removable (another owner, a link):
    // never touch it, take the next free name instead.
    SwapFile* file = nullptr;
    // Pid 500 tries "Nuvel-1f4.swap", then "Nuvel-1f4-1.swap" and so on up to "-15". pidOfName
    // accepts both forms, so a later process can clear them.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString id = attempt == 0 ? pid : pid + QLatin1Char('-') + QString::number(attempt);
        const QString name = folder + QDir::separator() + SwapFile::nameTemplate().arg(id);
        // The failed attempt never opened its file, so deleting the object leaves the existing
        // file in place.
        delete file;
        file = new SwapFile(name);
        // Only a name already taken is worth another try; a missing folder or a lack of permission
        // would fail the same way under the next name. The object is returned even if it is not
        // open.
        if (file->isOpen() || file->openError() != EEXIST)
            break;
    }
    return file;
}

} // namespace

SwapFile* SwapFile::instance()
{
    // Never deleted: tiles released by other static destructors after ours
    // may still return their chains. The file itself goes at exit.
    static SwapFile* const file = [] {
        SwapFile* f = createProcessSwapFile();
        // This only registers the handler, which calls instance() at exit, when file is already
        // set. Calling instance() from inside this initialiser would re-enter it, which C++ leaves
        // undefined.
        registerStorageShutdown();
        return f;
    }();
    return file;
}

namespace {
// Make the swap file before main() runs.
SwapFile* const processSwapFile = SwapFile::instance();
} // namespace

} // namespace DataStorage
} // namespace Nuvel
