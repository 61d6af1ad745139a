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
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include <sys/mman.h>

namespace Nuvel {
namespace Effect {

// A range of memory whose pages are to get their memory.
struct PageRange
{
    void* data;
    std::size_t bytes;
};

// The pages of some ranges of memory nothing was written to yet (or whose
// bytes may be zeroed), cut into chunks aligned as the huge pages are, so
// that tasks of a pool each fault their own: touch(c) writes a zero byte
// into every page of chunk c, or zeroes the whole chunk when `zero`.
class PageChunks
{
public:
    explicit PageChunks(std::vector<PageRange> ranges, bool zero = false) : m_ranges(std::move(ranges)), m_zero(zero)
    {
        m_first.reserve(m_ranges.size() + 1);
        m_first.push_back(0);
        for (PageRange const& r : m_ranges) {
            std::size_t const start = reinterpret_cast<std::uintptr_t>(r.data);
            std::size_t const head = (kChunk - start % kChunk) % kChunk;
            std::size_t const chunks =
                r.bytes == 0 ? 0 : (r.bytes <= head ? 1 : 1 + (r.bytes - head + kChunk - 1) / kChunk);
            m_first.push_back(m_first.back() + int(chunks));
        }
    }
    int count() const { return m_first.back(); }
    void touch(int c) const
    {
        std::size_t k = std::size_t(std::upper_bound(m_first.begin(), m_first.end(), c) - m_first.begin()) - 1;
        PageRange const& r = m_ranges[k];
        int const local = c - m_first[k];
        auto* const base = static_cast<unsigned char volatile*>(r.data);
        std::uintptr_t const start = reinterpret_cast<std::uintptr_t>(r.data);
        std::size_t const head = (kChunk - start % kChunk) % kChunk;
        std::size_t const first = local == 0 ? 0 : head + std::size_t(local - 1) * kChunk;
        std::size_t const last = std::min(r.bytes, local == 0 ? head : first + kChunk);
        if (first >= last)
            return;
        if (m_zero) {
            std::memset(static_cast<unsigned char*>(r.data) + first, 0, last - first);
            return;
        }
        // One write per page, at the page's first byte of the range.
        base[first] = 0;
        for (std::size_t i = first + kPage - (first + start % kPage) % kPage; i < last; i += kPage)
            base[i] = 0;
    }

private:
    static constexpr std::size_t kChunk = std::size_t(2) << 20;
    static constexpr std::size_t kPage = 4096;
    std::vector<PageRange> m_ranges;
    bool m_zero;
    std::vector<int> m_first; // first chunk of each range, then the count
};

// Gives every page of [p, p + bytes) its memory now, on the workers (see
// PageChunks).
inline void touchPages(void* p, std::size_t bytes)
{
    PageChunks const chunks({{p, bytes}});
    parallelTasks(chunks.count(), [&](int c) { chunks.touch(c); });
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
