#pragma once
// Intrusive reference counting shared by images, channels, palettes, colour
// profiles, transforms and per-pixel operations.
//
// A new object, and a copy of one, has count 0 until a handle takes it; the
// last handle released deletes it on the releasing thread. Counts change only
// through atomic read-modify-write, so handles of one object may be copied and
// released on several threads at once. The objects themselves are not locked.

#include <atomic>
#include <cstdint>
#include <utility>

namespace Nuvel {

// Locking policy: every change of the count is atomic.
struct MultiThreadedLocks {};

template <class Locks = MultiThreadedLocks>
class RefCounted {
public:
    RefCounted() noexcept : refCount_(0) {}
    // Copying an object never copies its count.
    RefCounted(const RefCounted&) noexcept : refCount_(0) {}
    RefCounted& operator=(const RefCounted&) noexcept { return *this; }
    virtual ~RefCounted() = default;

    void addRef() const noexcept { refCount_.fetch_add(1, std::memory_order_relaxed); }
    // Returns true when this release brought the count to 0.
    bool releaseRef() const noexcept
    {
        return refCount_.fetch_sub(1, std::memory_order_acq_rel) == 1;
    }
    uint32_t refCount() const noexcept { return refCount_.load(std::memory_order_acquire); }

private:
    mutable std::atomic<uint32_t> refCount_;
};

// Plain shared handle. Comparison is by identity, never by content.
template <class T>
class SmartPtr {
public:
    using element_type = T;

    SmartPtr() noexcept : p_(nullptr) {}
    SmartPtr(std::nullptr_t) noexcept : p_(nullptr) {}
    SmartPtr(T* p) noexcept : p_(p) { acquire(p_); }
    SmartPtr(const SmartPtr& o) noexcept : p_(o.p_) { acquire(p_); }
    SmartPtr(SmartPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    SmartPtr(const SmartPtr<U>& o) noexcept : p_(o.get()) { acquire(p_); }
    ~SmartPtr() { release(p_); }

    // The new object is counted first, so self-assignment never frees it.
    SmartPtr& operator=(const SmartPtr& o) noexcept { reset(o.p_); return *this; }
    SmartPtr& operator=(SmartPtr&& o) noexcept
    {
        if (this != &o) {
            T* old = p_;
            p_ = o.p_;
            o.p_ = nullptr;
            release(old);
        }
        return *this;
    }
    SmartPtr& operator=(T* p) noexcept { reset(p); return *this; }

    void reset(T* p = nullptr) noexcept
    {
        acquire(p);
        T* old = p_;
        p_ = p;
        release(old);
    }

    T* get() const noexcept { return p_; }
    T* operator->() const noexcept { return p_; }
    T& operator*() const noexcept { return *p_; }
    explicit operator bool() const noexcept { return p_ != nullptr; }
    bool isNull() const noexcept { return p_ == nullptr; }

    friend bool operator==(const SmartPtr& a, const SmartPtr& b) noexcept { return a.p_ == b.p_; }
    friend bool operator!=(const SmartPtr& a, const SmartPtr& b) noexcept { return a.p_ != b.p_; }
    friend bool operator==(const SmartPtr& a, std::nullptr_t) noexcept { return a.p_ == nullptr; }
    friend bool operator!=(const SmartPtr& a, std::nullptr_t) noexcept { return a.p_ != nullptr; }

    void swap(SmartPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    static void acquire(T* p) noexcept
    {
        if (p)
            p->addRef();
    }
    static void release(T* p) noexcept
    {
        if (p && p->releaseRef())
            delete p;
    }
    T* p_;
};

template <class T>
void swap(SmartPtr<T>& a, SmartPtr<T>& b) noexcept { a.swap(b); }

// Clone policy of SharedPtr: a private copy through T's copy constructor.
struct CloneViaCopyConstructor {
    template <class T>
    static T* clone(const T& t) { return new T(t); }
};

// Copy-on-write handle: every write through it is preceded by exclusiveData().
template <class T, class Clone = CloneViaCopyConstructor>
class SharedPtr {
public:
    SharedPtr() noexcept = default;
    SharedPtr(std::nullptr_t) noexcept {}
    SharedPtr(T* p) noexcept : p_(p) {}
    SharedPtr(const SmartPtr<T>& p) noexcept : p_(p) {}

    // When shared, takes a private copy; the other handles keep the old object.
    void exclusiveData()
    {
        T* p = p_.get();
        if (p && p->refCount() > 1)
            p_ = SmartPtr<T>(Clone::clone(*p));
    }

    const T* get() const noexcept { return p_.get(); }
    const T* operator->() const noexcept { return p_.get(); }
    const T& operator*() const noexcept { return *p_; }
    // Write access; the caller has called exclusiveData().
    T* data() noexcept { return p_.get(); }
    const SmartPtr<T>& smartPtr() const noexcept { return p_; }
    explicit operator bool() const noexcept { return bool(p_); }

    friend bool operator==(const SharedPtr& a, const SharedPtr& b) noexcept { return a.p_ == b.p_; }
    friend bool operator!=(const SharedPtr& a, const SharedPtr& b) noexcept { return a.p_ != b.p_; }

private:
    SmartPtr<T> p_;
};

} // namespace Nuvel
