#include "datastorage/HostAwareAllocate.h"

#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace Nuvel {
namespace Host {

namespace {
// Set while this thread reports; an allocation failing inside the logger
// then only throws or returns null.
thread_local bool reporting = false;
} // namespace

void Detail::reportOutOfMemory(size_t size) noexcept
{
    if (reporting)
        return;
    reporting = true;
    char line[96];
    // The size in full (%zu): printing a size_t through %d is undefined.
    std::snprintf(line, sizeof line, "hostAwareAllocate( %zu ) : Out of Memory\n", size);
    try {
        qCritical("%s", line);
    } catch (...) {
        // The logger could not allocate either: write the line as it is.
        const ssize_t ignored = ::write(STDERR_FILENO, line, std::strlen(line));
        (void)ignored;
    }
    reporting = false;
}

void* hostAwareAllocate(size_t size, bool quiet) noexcept
{
    void* p = std::malloc(size);
    if (!p && !quiet)
        Detail::reportOutOfMemory(size);
    return p;
}

void hostAwareDeallocate(void* pointer) noexcept { std::free(pointer); }

size_t hostAwareAllocatedBytes() noexcept { return 0; }

} // namespace Host
} // namespace Nuvel
