#pragma once
// A zero-filled buffer for one plane of a render (megabytes to a gigabyte).
//
// Taken straight from the system as anonymous memory: it comes zeroed (no
// fill pass) and is advised to use huge pages, which saves most of the page
// faults of a large render. Throws std::bad_alloc when the system refuses.
// Owned exclusively; movable, not copyable.
//
// A plane that is read before it is written (the canvas: coverage queries
// land on pixels no stroke has reached yet) is backed by the shared zero
// page until its first write, and that write then replaces the mapping and
// flushes the other threads' TLBs, under a page-table lock all workers
// want: such a plane is touched whole first (touch()), spread over the
// workers one huge page each.

#include "effect/detail/Parallel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include <sys/mman.h>

namespace Nuvel {
namespace Effect {

// Gives every page of [p, p + bytes) its memory now, on the workers, by
// writing a zero byte into each: only for memory nothing was written to
// yet (or whose bytes may be zeroed).
inline void touchPages(void* p, std::size_t bytes)
{
    if (bytes == 0)
        return;
    std::size_t const chunk = std::size_t(2) << 20, page = 4096;
    auto* const base = static_cast<unsigned char volatile*>(p);
    std::uintptr_t const start = reinterpret_cast<std::uintptr_t>(p);
    // Chunks aligned as the huge pages are: each worker faults its own.
    std::size_t const head = (chunk - start % chunk) % chunk;
    std::size_t const chunks = bytes <= head ? 1 : 1 + (bytes - head + chunk - 1) / chunk;
    // One write per page, at the page's first byte of the range.
    std::size_t const skew = start % page;
    parallelTasks(int(chunks), [&](int c) {
        std::size_t const first = c == 0 ? 0 : head + std::size_t(c - 1) * chunk;
        std::size_t const last = std::min(bytes, c == 0 ? head : first + chunk);
        if (first >= last)
            return;
        base[first] = 0;
        for (std::size_t i = first + page - (first + skew) % page; i < last; i += page)
            base[i] = 0;
    });
}

template <class T>
class PlaneBuffer
{
public:
    PlaneBuffer() = default;
    explicit PlaneBuffer(std::size_t count) { allocate(count); }
    ~PlaneBuffer() { release(); }
    PlaneBuffer(PlaneBuffer const&) = delete;
    PlaneBuffer& operator=(PlaneBuffer const&) = delete;
    PlaneBuffer(PlaneBuffer&& o) noexcept : m_data(o.m_data), m_count(o.m_count), m_bytes(o.m_bytes)
    {
        o.m_data = nullptr;
        o.m_count = o.m_bytes = 0;
    }
    PlaneBuffer& operator=(PlaneBuffer&& o) noexcept
    {
        if (this != &o) {
            release();
            m_data = o.m_data;
            m_count = o.m_count;
            m_bytes = o.m_bytes;
            o.m_data = nullptr;
            o.m_count = o.m_bytes = 0;
        }
        return *this;
    }

    // Replaces the contents with `count` zero elements.
    void allocate(std::size_t count)
    {
        release();
        if (count == 0)
            return;
        if (count > (std::size_t(-1) >> 1) / sizeof(T))
            throw std::bad_alloc();
        std::size_t const bytes = count * sizeof(T);
        void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        if (bytes >= (std::size_t(2) << 20))
            ::madvise(p, bytes, MADV_HUGEPAGE);
        m_data = static_cast<T*>(p);
        m_count = count;
        m_bytes = bytes;
    }
    // Gives every page of the plane its own memory now, on the workers. It
    // writes zeros: only for a plane nothing was written to yet.
    void touch() { touchPages(m_data, m_bytes); }

    void release()
    {
        if (m_data)
            ::munmap(m_data, m_bytes);
        m_data = nullptr;
        m_count = m_bytes = 0;
    }

    T* data() { return m_data; }
    T const* data() const { return m_data; }
    std::size_t size() const { return m_count; }
    T& operator[](std::size_t i) { return m_data[i]; }
    T const& operator[](std::size_t i) const { return m_data[i]; }

private:
    T* m_data = nullptr;
    std::size_t m_count = 0;
    std::size_t m_bytes = 0;
};

} // namespace Effect
} // namespace Nuvel
