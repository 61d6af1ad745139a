#pragma once
// Process memory allocation on the C heap.
//
// The program Corvanta replaces the global operator new and delete
// (program/HostAwareNew.cpp, linked through the object library
// datastorage_new) so that every object comes from malloc with one
// out-of-memory behaviour: one critical log line
// "hostAwareAllocate( <size> ) : Out of Memory\n", then std::bad_alloc. The
// plug-in, which lives in the image editor's process, never replaces them.
//
// Code that wants a null result instead of an exception uses the functions
// below. Memory from any allocating form may be released by any freeing form:
// all use the one C heap. No state, no statistics, no lock: thread safety is
// that of malloc.

#include <cstddef>

namespace Nuvel {
namespace Host {

// malloc(size). On failure returns null, after logging the out-of-memory line
// unless quiet is set. Never throws.
void* hostAwareAllocate(size_t size, bool quiet = false) noexcept;
// free(pointer); null is accepted.
void hostAwareDeallocate(void* pointer) noexcept;
// Always 0: the allocator counts no bytes.
size_t hostAwareAllocatedBytes() noexcept;

namespace Detail {
// Logs the out-of-memory line for a request of size bytes. Formats into a
// stack buffer; an allocation failing while the line is being logged on the
// same thread is not reported again (no recursion). If the logger itself
// fails, the line goes to stderr with a plain write. Never throws.
void reportOutOfMemory(size_t size) noexcept;
} // namespace Detail

} // namespace Host
} // namespace Nuvel
