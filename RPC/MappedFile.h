#pragma once
// The shared channel file, mapped into both processes.
//
// The master creates the file exclusively (O_CREAT|O_EXCL|O_NOFOLLOW, mode
// 0600) in the user's private runtime folder, gives it its length and maps
// it; the file is deleted when the master's MappedFile goes. The child opens
// the existing file by path (no create, no symlinks, must be a regular file
// of the same user) and maps its whole length. Failures throw
// std::runtime_error with a fixed text and leave no descriptor or mapping
// behind (the master's half-made file is deleted).

#include <cstddef>

namespace Nuvel {
namespace RPC {

class MappedFileImpl {
public:
  MappedFileImpl(const char* name, unsigned size);  // master: create and map
  explicit MappedFileImpl(const char* name);        // child: open and map
  ~MappedFileImpl();
  MappedFileImpl(const MappedFileImpl&) = delete;
  MappedFileImpl& operator=(const MappedFileImpl&) = delete;

  void cleanup();
  [[noreturn]] void cleanup_and_throw(const char* text);

  void* data() const { return addr_; }
  unsigned size() const { return size_; }
  void prefault() const;

private:
  char* name_ = nullptr;   // owned copy; creating side only
  int fd_ = -1;
  unsigned size_ = 0;
  void* addr_;             // MAP_FAILED until mapped
  bool owner_ = false;
};

class MappedFile {
public:
  explicit MappedFile(const char* name);       // child
  MappedFile(const char* name, unsigned size); // master
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  void* data() const { return impl_->data(); }
  unsigned size() const { return impl_->size(); }
  // Makes every page of the mapping present and writable now, so that the
  // transfers do not take a page fault for each page they first touch.
  // Best effort: a kernel without MADV_POPULATE_WRITE leaves the pages to
  // be faulted in as they are used.
  void prefault() const { impl_->prefault(); }

private:
  MappedFileImpl* impl_;
};

}  // namespace RPC
}  // namespace Nuvel
