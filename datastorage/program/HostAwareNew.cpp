// The global allocation operators of the program Corvanta: every object comes
// from the C heap; a refused request logs one out-of-memory line and throws
// std::bad_alloc (the nothrow forms return null silently).
//
// Linked into the program only, through the object library datastorage_new,
// never into the plug-in: a shared library that defines these would replace
// the operators of the image editor's whole process.
//
// The aligned forms keep their library defaults, which pair aligned_alloc
// with free.

#include "datastorage/HostAwareAllocate.h"

#include <cstdlib>
#include <new>

namespace {

inline void* allocateOrThrow(std::size_t size)
{
    // malloc(0) may give null; a new-expression must get a unique pointer.
    void* p = std::malloc(size != 0 ? size : 1);
    if (!p) {
        Nuvel::Host::Detail::reportOutOfMemory(size);
        throw std::bad_alloc();
    }
    return p;
}

inline void* allocateOrNull(std::size_t size) noexcept { return std::malloc(size != 0 ? size : 1); }

} // namespace

void* operator new(std::size_t size) { return allocateOrThrow(size); }
void* operator new[](std::size_t size) { return allocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
