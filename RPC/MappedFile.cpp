#include "RPC/MappedFile.h"

#include "RPC/RpcLog.h"
#include "RPC/RpcMsgPad.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace Nuvel {
namespace RPC {

MappedFileImpl::MappedFileImpl(const char* name, unsigned size)
    : name_(::strdup(name)), fd_(-1), size_(size), addr_(MAP_FAILED), owner_(true) {
  // Exclusive create, private to the user, never through a symlink.
  fd_ = ::open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    owner_ = false;  // the path is not ours: never delete it
    cleanup_and_throw("master open failed");
  }
  if (::access(name, F_OK) != 0) writeDebugLog("[MappedFileImpl] master: file not created!");
  // Give the file its length: one zero byte at offset `size`.
  const char zero = 0;
  if (::pwrite(fd_, &zero, 1, static_cast<off_t>(size)) != 1) cleanup_and_throw("master mmap failed");
  // The first page, which holds the header written next, is written here
  // (zeros, as the new file already reads): on ext4 the first write through
  // the mapping into a fresh file's hole costs about 2 ms (the block's
  // reservation), a write call a few microseconds.
  static const char firstPage[4096] = {};
  const size_t first = std::min<size_t>(sizeof firstPage, size);
  if (::pwrite(fd_, firstPage, first, 0) != static_cast<ssize_t>(first)) cleanup_and_throw("master mmap failed");
  addr_ = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (addr_ == MAP_FAILED) cleanup_and_throw("master mmap failed");
  writeDebugLog("[MappedFileImpl] master file created\n");
}

MappedFileImpl::MappedFileImpl(const char* name)
    : name_(nullptr), fd_(-1), size_(0), addr_(MAP_FAILED), owner_(false) {
  writeDebugLog("[MappedFileImpl] name=%s\n", name);
  fd_ = ::open(name, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd_ < 0) cleanup_and_throw("slave open failed");
  // The channel must be a regular file of this user that nobody else can open.
  struct stat st;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 077) != 0)
    cleanup_and_throw("slave open failed");
  off_t end = ::lseek(fd_, 0, SEEK_END);
  if (end < static_cast<off_t>(RpcMsgPad::HeaderSize) || end > 0x7fffffff)
    cleanup_and_throw("slave mmap failed");
  size_ = static_cast<unsigned>(end);
  writeDebugLog("[MappedFileImpl] before mmap\n");
  addr_ = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
  if (addr_ == MAP_FAILED) cleanup_and_throw("slave mmap failed");
  writeDebugLog("[MappedFileImpl] slave file created\n");
}

MappedFileImpl::~MappedFileImpl() { cleanup(); }

void MappedFileImpl::prefault() const {
#ifdef MADV_POPULATE_WRITE
  if (addr_ != MAP_FAILED && size_ > 0 && ::madvise(addr_, size_, MADV_POPULATE_WRITE) != 0)
    writeDebugLog("[MappedFileImpl] pages not made present in advance\n");
#endif
}

void MappedFileImpl::cleanup() {
  if (addr_ != MAP_FAILED) {
    ::munmap(addr_, size_);
    addr_ = MAP_FAILED;
  }
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    if (owner_ && name_) ::unlink(name_);
  }
  std::free(name_);
  name_ = nullptr;
}

void MappedFileImpl::cleanup_and_throw(const char* text) {
  cleanup();
  throw std::runtime_error(text);
}

MappedFile::MappedFile(const char* name) : impl_(new MappedFileImpl(name)) {}
MappedFile::MappedFile(const char* name, unsigned size) : impl_(new MappedFileImpl(name, size)) {}
MappedFile::~MappedFile() { delete impl_; }

}  // namespace RPC
}  // namespace Nuvel
