#pragma once
// A vector allocator whose resize leaves new elements of trivial types as
// the memory holds them: a buffer that is written whole before it is read
// is not cleared first (a pass over its bytes, and its pages touched on
// one thread, saved). Constructions with arguments are as std::allocator's.
//
//   std::vector<unsigned char, Nuvel::UninitializedAllocator<unsigned char>> b;
//   b.resize(n);  // n bytes, not zeroed

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Nuvel {

template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Bytes a resize does not clear.
using UninitializedBytes = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

} // namespace Nuvel
